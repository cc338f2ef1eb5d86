// Stand-ins of the course tests: an ffmpeg that makes frames for the course pictures.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

#include "recording_test_util.hpp"

namespace kalvor::recording::testing {

// A stand-in ffmpeg: appends its arguments (one a line, then "--") to calls.txt and copies a
// prepared frame of the asked scale to its last argument. It fails on call number `fail_at`
// (counted from 1) with two error lines, or writes no frame on call `silent_at`.
inline fs::path picture_ffmpeg(const TempDir& dir, int fail_at = 0, int silent_at = 0) {
    write_png(dir / "big.png", solid(1280, 720, 20, 120, 200));
    write_png(dir / "small.png", solid(384, 216, 200, 60, 30));
    const std::string d = dir.path.string();
    std::string body = "#!/bin/sh\n";
    body += "n=$(( $(cat '" + d + "/count' 2>/dev/null || echo 0) + 1 )); echo $n > '" + d + "/count'\n";
    body +=
        "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + d + "/calls.txt'; echo -- >> '" + d + "/calls.txt'\n";
    body += "if [ $n = " + std::to_string(fail_at) +
            " ]; then printf 'first\\nframe %s failed\\n\\n\\n' $n >&2; exit 1; fi\n";
    body += "if [ $n = " + std::to_string(silent_at) + " ]; then exit 0; fi\n";
    body += "for last; do :; done\n";
    // A contact sheet's one run writes "-frames:v" files through a numbered pattern.
    body += "prev=; for a; do [ \"$prev\" = -frames:v ] && frames=$a; prev=$a; done\n";
    body += "case \"$last\" in *%02d*) i=0; while [ $i -lt $frames ]; do cp '" + d +
            "/small.png' \"$(printf \"$last\" $i)\"; i=$((i + 1)); done; exit 0;; esac\n";
    body += "case \"${12}\" in scale=1280:720*) cp '" + d + "/big.png' \"$last\";; *) cp '" + d +
            "/small.png' \"$last\";; esac\n";
    const fs::path script = dir / "ffmpeg";
    write_text(script, body);
    ::chmod(script.c_str(), 0755);
    return script;
}

inline std::vector<std::vector<std::string>> calls(const TempDir& dir) {
    std::vector<std::vector<std::string>> out(1);
    for (const auto& line : lines_of(read_text(dir / "calls.txt"))) {
        if (line == "--")
            out.emplace_back();
        else
            out.back().push_back(line);
    }
    out.pop_back();
    return out;
}

}  // namespace kalvor::recording::testing
