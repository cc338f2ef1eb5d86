#include "recording/ffmpeg.hpp"

#include <sys/stat.h>

#include <cstdlib>

#include "automation/text.hpp"
#include "recording/process.hpp"
#include "recording/text_util.hpp"

namespace kalvor::recording {

std::optional<std::string> find_ffmpeg() {
    if (const char* env = std::getenv("KALVOR_FFMPEG"); env && *env) {
        struct stat st;
        if (::stat(env, &st) == 0) {
            std::string path = env;
            if (path.find('/') == std::string::npos) path = "./" + path;
            return path;
        }
    }
    auto run = run_child({"ffmpeg", "-version"}, SpawnPlan{});
    if (run && run->status.success()) return std::string("ffmpeg");
    return std::nullopt;
}

std::string last_line(std::string_view text) {
    text = trim(text);
    const std::size_t nl = text.find_last_of('\n');
    if (nl != std::string_view::npos) text = trim(text.substr(nl + 1));
    return std::string(text);
}

Result<std::string> run_ffmpeg(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    auto run = run_child(argv, SpawnPlan{Stdio::Null, Stdio::Null, Stdio::Pipe});
    if (!run) return Failure{"could not start ffmpeg: " + run.error().message};
    const std::string err = lossy_utf8(run->err);
    if (!run->status.success()) return Failure{"ffmpeg failed (" + run->status.text() + "): " + last_line(err)};
    return err;
}

}  // namespace kalvor::recording
