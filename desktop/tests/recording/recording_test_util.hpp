// Shared helpers of the recording tests: a private folder, an environment variable set for one
// test, a stand-in ffmpeg that logs its arguments, and synthetic window pictures.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "automation/picture.hpp"

namespace kalvor::recording::testing {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        std::string t = (fs::temp_directory_path() / "kalvor-rec-XXXXXX").string();
        path = ::mkdtemp(t.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path operator/(const std::string& name) const { return path / name; }
};

class EnvVar {
public:
    EnvVar(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

inline std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void write_text(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// The smallest file that reads as a whole MP4: an "ftyp", a "moov" and an "mdat" box, the index
// holding `tag` so that two such files can be told apart.
inline std::string whole_mp4(const std::string& tag = "") {
    auto box = [](const std::string& type, const std::string& body) {
        const std::size_t n = 8 + body.size();
        std::string b{static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
                      static_cast<char>(n)};
        return b + type + body;
    };
    return box("ftyp", std::string("isom\0\0\2\0", 8)) + box("moov", tag) + box("mdat", "pict");
}

// A stand-in for ffmpeg: logs one argument a line to <dir>/argv.txt, counts the bytes it is
// given into <dir>/bytes.txt once its input ends, leaves a whole MP4 (whole_mp4()) at its last
// argument when that names one, and exits with `status`.
inline fs::path fake_ffmpeg(const fs::path& dir, int status = 0, const std::string& err_text = "") {
    const fs::path script = dir / "fake-ffmpeg";
    write_text(dir / "whole.mp4", whole_mp4());
    std::string body = "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + (dir / "argv.txt").string() + "'\n";
    body += "wc -c | tr -d ' ' > '" + (dir / "bytes.txt").string() + "'\n";
    body += "for last; do :; done\ncase \"$last\" in *.mp4) cp '" + (dir / "whole.mp4").string() +
            "' \"$last\";; esac\n";
    if (!err_text.empty()) body += "printf '%s' '" + err_text + "' >&2\n";
    body += "exit " + std::to_string(status) + "\n";
    write_text(script, body);
    ::chmod(script.c_str(), 0755);
    return script;
}

inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// A picture of one colour.
inline RgbaImage solid(std::uint32_t w, std::uint32_t h, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                       std::uint8_t a = 255) {
    RgbaImage img;
    img.width = w;
    img.height = h;
    img.rgba.resize(img.byte_size());
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = r;
        img.rgba[i + 1] = g;
        img.rgba[i + 2] = b;
        img.rgba[i + 3] = a;
    }
    return img;
}

// Grey steps across, so that a zoom or a scale shows in the pixels.
inline RgbaImage gradient(std::uint32_t w, std::uint32_t h) {
    RgbaImage img = solid(w, h, 0, 0, 0);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 255 / std::max<std::uint32_t>(w - 1, 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / std::max<std::uint32_t>(h - 1, 1));
            p[2] = 128;
        }
    return img;
}

inline const std::uint8_t* pixel(const std::vector<std::uint8_t>& frame, std::uint32_t width, std::uint32_t x,
                                 std::uint32_t y) {
    return &frame[(static_cast<std::size_t>(y) * width + x) * 4];
}

}  // namespace kalvor::recording::testing
