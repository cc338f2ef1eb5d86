/*
 * Turns the "narration" object of a script into NarrationSettings, and gives the checks and path
 * helpers that this needs. parse_narration refuses NUL bytes first, then reads the plain values,
 * the pronunciation list and the cache folder, and last builds the command line, either from the
 * script's own "command" or from a Piper program and a voice. Malformed input ends in a Failure,
 * while a program or voice that cannot be found still gives settings, with a reason in place of a
 * command. Files, environment and PATH are reached through NarrationWorld, so a caller can replace
 * them. narration_for_run adds a cache folder when nothing else chose one.
 */
#include "recording/narration_settings.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "app/files.hpp"
#include "app/processes.hpp"
#include "automation/text.hpp"
#include "base/utf8.hpp"
#include "recording/text_util.hpp"

namespace kalvor::recording {

using quorin::JsonValue;

namespace {

// Takes the result of find() as it is: a missing key, a value of another type and an infinite
// number all read as none.
std::optional<double> finite_number(const JsonValue* v) {
    if (!v || !v->is_number()) return std::nullopt;
    auto d = v->as_f64();
    if (!d || !std::isfinite(*d)) return std::nullopt;
    return d;
}

// The pointer leads into the object and lasts no longer than it does. A value that is not text
// reads as missing, so callers go on to their next source.
const std::string* text_of(const JsonValue& object, std::string_view key) {
    const JsonValue* v = object.find(key);
    return v && v->is_string() ? &v->text() : nullptr;
}

}  // namespace

// Built once, on the first call, and shared by every caller that passes no world of its own.
const NarrationWorld& real_world() {
    static const NarrationWorld world{
        [](const char* name) -> std::optional<std::string> {
            const char* v = std::getenv(name);
            // A variable that is set but empty still counts as given.
            if (!v) return std::nullopt;
            return std::string(v);
        },
        [](const std::filesystem::path& p) {
            struct stat st;
            // stat follows links, so a link whose target is gone counts as not there. A folder
            // counts as there.
            return ::stat(p.c_str(), &st) == 0;
        },
        [](const std::filesystem::path& p) { return app::read_text_file(p, {kMaxPronunciationFile}); },
        []() {
            app::WaitOptions wait;
            // The limit keeps a program that hangs from holding up the settings for longer than
            // ten seconds.
            wait.limit = std::chrono::seconds(10);
            return static_cast<bool>(app::run_program({"piper", "--help"}, {}, wait));
        },
    };
    return world;
}

// Relative names belong to the script's folder, not the working directory: "voices/a.onnx" in a
// script under /s is /s/voices/a.onnx.
std::filesystem::path resolve_script_path(const std::filesystem::path& script_folder, const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    return script_folder / path;
}

std::string voice_name_of(const std::filesystem::path& voice) {
    if (!has_file_name(voice)) return "";
    // The stem loses one extension and the loop takes off what remains: "amy.onnx.onnx" becomes
    // "amy.onnx", then "amy".
    std::string name = file_stem_text(voice);
    while (name.size() >= 5 && name.compare(name.size() - 5, 5, ".onnx") == 0) name.resize(name.size() - 5);
    return name;
}

// Takes a list of pairs or an object, and gives both the same order. The first malformed entry
// fails the whole list.
Result<std::vector<Pronunciation>> read_pronunciations(const JsonValue& value) {
    std::vector<Pronunciation> list;
    if (value.is_array()) {
        for (const JsonValue& entry : value.items()) {
            if (!entry.is_array() || entry.size() != 2 || !entry.items()[0].is_string() ||
                !entry.items()[1].is_string())
                return Failure{"each entry is [\"written\", \"spoken\"]"};
            list.push_back({entry.items()[0].text(), entry.items()[1].text()});
        }
    } else if (value.is_object()) {
        for (const auto& [name, spoken] : value.members()) {
            // Members starting with an underscore are passed over before their type is checked, so
            // they may hold notes of any kind.
            if (!name.empty() && name[0] == '_') continue;
            if (!spoken.is_string()) return Failure{"\"" + name + "\": the spoken form is text"};
            list.push_back({name, spoken.text()});
        }
    } else {
        return Failure{"a pronunciation list is an object {\"written\": \"spoken\"}"};
    }
    std::erase_if(list, [](const Pronunciation& p) { return p.written.empty(); });
    std::stable_sort(list.begin(), list.end(), [](const Pronunciation& a, const Pronunciation& b) {
        // Length is counted in characters, not bytes, so accented letters do not move an entry
        // forward. "Kalvor UI" with 9 comes before "Kalvor" with 6; equal lengths go by byte
        // order, and repeated written forms stay in the order given.
        const std::size_t la = quorin::utf8_char_count(a.written), lb = quorin::utf8_char_count(b.written);
        if (la != lb) return la > lb;
        return a.written < b.written;
    });
    return list;
}

Status refuse_nul_in_narration(const JsonValue& narration) {
    // Not an error here: parse_narration rejects a value that is not an object with its own
    // message.
    if (!narration.is_object()) return done();
    for (const char* key : {"pronunciations", "cache", "voice_name", "piper", "voice"})
        if (const std::string* text = text_of(narration, key))
            if (auto st = refuse_nul(std::string("\"") + key + "\"", *text); !st) return st;
    if (const JsonValue* command = narration.find("command"); command && command->is_array())
        for (const JsonValue& item : command->items())
            if (item.is_string())
                if (auto st = refuse_nul("a word of \"command\"", item.text()); !st) return st;
    return done();
}

Result<NarrationSettings> parse_narration(const std::optional<JsonValue>& value,
                                          const std::filesystem::path& script_folder, const NarrationWorld& world) {
    // Must live as long as n, which refers to it when no value is given.
    const JsonValue empty = JsonValue::object();
    const JsonValue& n = value ? *value : empty;
    if (!n.is_object())
        return Failure{"\"narration\" is an object: {\"piper\": ..., \"voice\": ..., \"pronunciations\": ...}"};
    if (auto st = refuse_nul_in_narration(n); !st) return Failure{st.error().message};

    NarrationSettings s;
    if (const JsonValue* pad = n.find("pad")) {
        auto d = finite_number(pad);
        // A pad that is present has to be a number: null or text fails and does not fall back to
        // the default.
        if (!d || *d < 0 || *d > 5) return Failure{"\"pad\" is 0 to 5 seconds"};
        s.pad = static_cast<float>(*d);
    }
    if (const JsonValue* loud = n.find("loudness")) {
        // Null and false both switch normalisation off; true goes on to the number check and fails
        // there.
        if (loud->is_null() || (loud->is_bool() && !loud->as_bool())) {
            s.loudness.reset();
        } else {
            auto d = finite_number(loud);
            if (!d || *d < -40 || *d > -5) return Failure{"\"loudness\" is -40 to -5 LUFS, or false"};
            s.loudness = static_cast<float>(*d);
        }
    }
    // A pronunciation file wins over the inline "pronunciation" list, which is then not read at
    // all.
    if (const std::string* file = text_of(n, "pronunciations")) {
        const std::filesystem::path path = resolve_script_path(script_folder, *file);
        auto text = world.read_file(path);
        if (!text) return Failure{"could not read " + path_text(path) + ": " + text.error().message};
        quorin::JsonParsed parsed = quorin::json_parse(*text);
        if (!parsed) return Failure{path_text(path) + ": " + parsed.error->message()};
        auto list = read_pronunciations(parsed.value);
        if (!list) return Failure{list.error().message};
        s.pronunciations = std::move(*list);
    } else if (const JsonValue* inline_list = n.find("pronunciation")) {
        auto list = read_pronunciations(*inline_list);
        if (!list) return Failure{list.error().message};
        s.pronunciations = std::move(*list);
    }
    if (const std::string* cache = text_of(n, "cache")) {
        s.cache = resolve_script_path(script_folder, *cache);
    } else if (auto env = world.getenv("KALVOR_TTS_CACHE")) {
        // A folder from the environment is taken as written, so a relative one depends on the
        // working directory, unlike the script's own.
        s.cache = std::filesystem::path(*env);
    }

    // The script's own command line ends the search: Piper and the voice are neither looked for
    // nor checked.
    if (const JsonValue* command = n.find("command"); command && command->is_array()) {
        std::vector<std::string> line;
        for (const JsonValue& item : command->items())
            if (item.is_string()) line.push_back(item.text());
        if (line.empty())
            return Failure{"\"command\" is a list: the program and its arguments, with {wav} for the file"};
        const std::string* voice_name = text_of(n, "voice_name");
        s.voice_name = voice_name ? *voice_name : line.front();
        s.command = std::move(line);
        return s;
    }

    std::optional<std::filesystem::path> program;
    if (const std::string* piper = text_of(n, "piper"))
        program = resolve_script_path(script_folder, *piper);
    else if (auto env = world.getenv("KALVOR_PIPER"))
        program = std::filesystem::path(*env);
    std::optional<std::filesystem::path> voice;
    if (const std::string* v = text_of(n, "voice"))
        voice = resolve_script_path(script_folder, *v);
    else if (auto env = world.getenv("KALVOR_PIPER_VOICE"))
        voice = std::filesystem::path(*env);

    if (program) {
        // A program that was named but is missing is not replaced by one from the PATH; the reason
        // tells which path was tried.
        if (!world.exists(*program)) {
            s.reason = "the Piper program " + path_text(*program) + " is not there";
            return s;
        }
    } else if (world.piper_on_path()) {
        // The bare name leaves the lookup on the PATH to the moment the program is run.
        program = std::filesystem::path("piper");
    } else {
        s.reason =
            "no text-to-speech program was found (\"piper\" in the script's narration, KALVOR_PIPER, or piper on "
            "the PATH)";
        return s;
    }
    if (!voice) {
        s.reason = "no voice is given (\"voice\" in the script's narration, or KALVOR_PIPER_VOICE)";
        return s;
    }
    if (!world.exists(*voice)) {
        s.reason = "the voice " + path_text(*voice) + " is not there";
        return s;
    }

    std::vector<std::string> line{path_text(*program), "--model", path_text(*voice),
                                  "--output_file",     "{wav}",   "--quiet"};
    // The fixed order of these options keeps the command line, and with it speech_digest, the same
    // however the script orders its keys. Values that are not finite numbers are left out.
    for (const char* key : {"length_scale", "noise_scale", "noise_w", "speaker", "sentence_silence"}) {
        if (auto d = finite_number(n.find(key))) {
            line.push_back(std::string("--") + key);
            line.push_back(plain_number(*d));
        }
    }
    const std::string* voice_name = text_of(n, "voice_name");
    s.voice_name = voice_name ? *voice_name : voice_name_of(*voice);
    s.command = std::move(line);
    return s;
}

Result<NarrationSettings> narration_for_run(const std::optional<JsonValue>& value,
                                            const std::filesystem::path& script_folder,
                                            const std::filesystem::path& out_folder, const NarrationWorld& world) {
    auto s = parse_narration(value, script_folder, world);
    // Only fills a gap: a folder from the script or the environment stays. An empty out folder
    // means the working directory.
    if (s && !s->cache) s->cache = (out_folder.empty() ? std::filesystem::path(".") : out_folder) / "tts-cache";
    return s;
}

}  // namespace kalvor::recording
