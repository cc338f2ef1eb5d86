/*
 * Finds the ffmpeg program and runs it to its end, turning the outcome into a result with a short
 * error text. A caller gets the program from find_ffmpeg, builds arguments with
 * quiet_ffmpeg_arguments and ffmpeg_path_argument, then hands both to one of the two runners.
 * run_ffmpeg is built on run_ffmpeg_program and also turns a failing exit status into a failure.
 * No state is kept between calls.
 */
#include "recording/ffmpeg.hpp"

#include <sys/stat.h>

#include <cstdlib>

#include "app/processes.hpp"
#include "automation/text.hpp"
#include "base/textspan.hpp"
#include "recording/text_util.hpp"

namespace kalvor::recording {

std::optional<std::string> find_ffmpeg() {
    // An empty variable counts as unset, and a path that does not exist falls through to the PATH
    // lookup below.
    if (const char* env = std::getenv("KALVOR_FFMPEG"); env && *env) {
        struct stat st;
        if (::stat(env, &st) == 0) {
            std::string path = env;
            if (path.find('/') == std::string::npos) path = "./" + path;
            return path;
        }
    }
    auto run = app::run_program({"ffmpeg", "-version"}, {});
    if (run && run->status.success()) return std::string("ffmpeg");
    return std::nullopt;
}

std::string last_line(std::string_view text) {
    text = quorin::trim_unicode_white_space(text);
    // The end is already trimmed, so a closing line break does not count: "a\nb\n" gives "b". Text
    // without a line break is kept whole.
    const std::size_t nl = text.find_last_of('\n');
    if (nl != std::string_view::npos) text = quorin::trim_unicode_white_space(text.substr(nl + 1));
    return std::string(text);
}

std::vector<std::string> quiet_ffmpeg_arguments(std::vector<std::string> rest) {
    std::vector<std::string> args{"-y", "-hide_banner", "-loglevel", "error"};
    args.insert(args.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
    return args;
}

std::string ffmpeg_path_argument(const std::filesystem::path& path) {
    std::string text = path_text(path);
    if (!text.empty() && text.front() == '-') text = "./" + text;
    return text;
}

Result<Ran> run_ffmpeg_program(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    // The files it writes are what this program finishes, also when it is being stopped.
    app::WaitOptions wait;
    wait.on_stop = app::OnStop::Ignore;
    // Standard error is piped because the failure texts are taken from it; the null input keeps
    // ffmpeg from waiting for keys.
    auto run = app::run_program(argv, {app::Stdio::Null, app::Stdio::Null, app::Stdio::Pipe}, wait);
    if (!run) return Failure{"could not start ffmpeg: " + run.error().message};
    return Ran{run->status.success(), run->status.text(), lossy_utf8(run->err)};
}

Result<std::string> run_ffmpeg(const std::string& program, const std::vector<std::string>& args) {
    auto run = run_ffmpeg_program(program, args);
    if (!run) return Failure{run.error().message};
    if (!run->success) return Failure{"ffmpeg failed (" + run->status + "): " + last_line(run->err)};
    return std::move(run->err);
}

}  // namespace kalvor::recording
