/*
 * Turns the text of a script file into a Script, or into a Failure that says what is wrong.
 * load_script parses the JSON and accepts either a bare list of steps or an object; for an object,
 * read_options fills in the settings before the steps are looked at. Each list item that is not a
 * comment then goes through parse_step. The first failure ends the load, so a caller gets a whole
 * Script or none.
 */
#include "automation/script.hpp"

#include <algorithm>
#include <cmath>

#include "app/files.hpp"
#include "automation/text.hpp"
#include "base/textspan.hpp"

namespace kalvor {

using quorin::JsonValue;

namespace {

// Only a string can be a comment, and leading white space is skipped, so "  # intro" is one. An
// empty or blank string is not, and goes on to parse_step.
bool is_comment(const JsonValue& step) {
    if (!step.is_string()) return false;
    const std::string_view t = quorin::trim_start_unicode_white_space(step.text());
    return !t.empty() && t.front() == '#';
}

// A bare string sets only the file name and leaves the other defaults. In an object, "file",
// "hold", "pointer" and "frames" are passed over when their type is wrong, while any "fps" goes to
// parse_fps and can fail.
Result<RecordOptions> read_record(const JsonValue& v) {
    RecordOptions options;
    if (v.is_string()) {
        options.file = v.text();
        return options;
    }
    if (!v.is_object()) return Failure{"\"record\" is a file name or {\"file\": ..., \"fps\": ...}"};
    if (const JsonValue* file = v.find("file"); file && file->is_string()) options.file = file->text();
    if (const JsonValue* fps = v.find("fps")) {
        // parse_fps takes text, so the value is written back as JSON first, whatever its type.
        Result<std::uint32_t> read = parse_fps(quorin::json_write(*fps));
        if (!read) return read.error();
        options.fps = *read;
    }
    if (const JsonValue* hold = v.find("hold"); hold && hold->is_number()) {
        const double seconds = read_double(hold->text()).value_or(0);
        // Out-of-range values are clamped here, not refused: -3 becomes 0 and 900 becomes 600. A
        // step's own "hold" is stricter and fails in parse_step.
        options.hold = static_cast<float>(std::clamp(seconds, 0.0, static_cast<double>(kMaxSeconds)));
    }
    if (const JsonValue* pointer = v.find("pointer"); pointer && pointer->is_bool())
        options.pointer = pointer->as_bool();
    if (const JsonValue* frames = v.find("frames"); frames && frames->is_bool()) options.frames = frames->as_bool();
    return options;
}

// The options, in the order in which their failures are reported.
std::optional<Failure> read_options(const JsonValue& v, Script& script) {
    // Runs before the other checks, so a NUL in "record" is reported ahead of a bad "size".
    if (auto st = refuse_nul_in_options(v); !st) return st.error();
    if (const JsonValue* size = v.find("size"); size && size->is_string()) {
        Result<WindowSize> read = parse_size(size->text());
        if (!read) return read.error();
        script.size = *read;
    }
    if (const JsonValue* theme = v.find("theme"); theme && theme->is_string()) {
        Result<ThemeMode> read = parse_theme(theme->text());
        if (!read) return read.error();
        // parse_theme only validates here; the script keeps the text, not the parsed mode.
        script.theme = ascii_lower(theme->text());
    }
    if (const JsonValue* renderer = v.find("renderer"); renderer && renderer->is_string())
        script.renderer = renderer->text();
    if (const JsonValue* narration = v.find("narration")) script.narration = *narration;
    if (const JsonValue* record = v.find("record")) {
        Result<RecordOptions> read = read_record(*record);
        if (!read) return read.error();
        script.record = *read;
    }
    if (const JsonValue* scale = v.find("scale")) {
        const std::optional<double> value = scale->is_number() ? read_double(scale->text()) : std::nullopt;
        // The isfinite test matters for NaN, which would pass both range comparisons.
        if (!value || !std::isfinite(*value) || *value < kMinScale || *value > kMaxScale)
            return Failure{"\"scale\" is a number from 0.5 to 4 (1.5 draws the interface half as large again)"};
        script.scale = static_cast<float>(*value);
    }
    return std::nullopt;
}

}  // namespace

app::Done refuse_nul_in_options(const JsonValue& script) {
    for (const char* key : {"size", "theme", "renderer", "record"}) {
        const JsonValue* option = script.is_object() ? script.find(key) : nullptr;
        // Covers both forms of "record": the plain string and the object's "file".
        const JsonValue* text = option && option->is_object() ? option->find("file") : option;
        if (text && text->is_string())
            if (auto st = app::refuse_nul(std::string("\"") + key + "\"", text->text()); !st) return st;
    }
    return std::monostate{};
}

Result<Script> load_script(std::string_view text) {
    const quorin::JsonParsed parsed = quorin::json_parse(text);
    if (!parsed) return Failure{"the script is not valid JSON: " + parsed.error->message()};
    const JsonValue& root = parsed.value;

    Script script;
    // Points into parsed, which must stay alive until the loop below ends.
    const JsonValue* steps = nullptr;
    if (root.is_array()) {
        steps = &root;
    } else if (root.is_object()) {
        if (std::optional<Failure> failure = read_options(root, script)) return *failure;
        steps = root.find("steps");
        if (!steps || !steps->is_array()) return Failure{"the script has no \"steps\" list"};
    } else {
        return Failure{"a script is a list of actions or an object with \"steps\""};
    }

    // A step is named by its place in the list, comments counted, so that the number finds it in
    // the file.
    script.steps.reserve(steps->items().size());
    std::size_t number = 0;
    for (const JsonValue& item : steps->items()) {
        // Counted before the comment test: in ["# intro", 5] the failure reads "step 2: ...".
        ++number;
        if (is_comment(item)) continue;
        Result<Step> step = parse_step(item);
        if (!step) return Failure{"step " + std::to_string(number) + ": " + step.error().message};
        script.steps.push_back(std::move(step).value());
    }
    return script;
}

}  // namespace kalvor
