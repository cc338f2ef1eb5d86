// Script files: the steps of an unattended run, with optional settings for the window and for
// recording the run to a video.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/files.hpp"
#include "automation/action_readers.hpp"
#include "automation/result.hpp"
#include "automation/step.hpp"
#include "base/json.hpp"

namespace kalvor {

struct RecordOptions {
    std::string file;
    std::uint32_t fps = 30;
    float hold = 1.2f;  // seconds held after a step that gives no time of its own, 0 to 600
    bool pointer = true;
    bool frames = false;  // PNG frames and a frame list instead of piping to the encoder

    friend bool operator==(const RecordOptions&, const RecordOptions&) = default;
};

struct Script {
    std::vector<Step> steps;                     // in file order, comments left out
    std::optional<WindowSize> size;              // points
    std::optional<std::string> theme;            // as written, ASCII letters lower-cased
    std::optional<std::string> renderer;         // as written
    std::optional<float> scale;                  // 0.5 to 4
    std::optional<quorin::JsonValue> narration;  // unparsed, for the narration settings reader
    std::optional<RecordOptions> record;
};

inline constexpr float kMinScale = 0.5f;
inline constexpr float kMaxScale = 4.0f;

// A JSON list of steps, or an object with "steps" and options. Reads nothing but its argument.
// A step that does not read is named by its place in the list, comments counted.
Result<Script> load_script(std::string_view text);
// A setting or file name among a script's options ("size", "theme", "renderer", "record") that
// holds a NUL byte would be taken for a shorter one: "\"renderer\" holds a NUL character".
app::Done refuse_nul_in_options(const quorin::JsonValue& script);

}  // namespace kalvor
