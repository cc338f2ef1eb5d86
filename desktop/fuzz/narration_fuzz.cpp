// libFuzzer target: a script's narration object is read into settings or refused with a message.
// The input is the object's JSON text, then optionally a NUL byte and the text of the
// pronunciation file that the object may name; the environment is empty and piper is missing, so
// nothing outside the process is touched.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/utf8.hpp"
#include "recording/narration_settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string_view object = input.substr(0, nul);
    const std::string file = nul == std::string_view::npos ? std::string("{}") : std::string(input.substr(nul + 1));

    const kalvor::recording::NarrationWorld world{
        [](const char*) -> std::optional<std::string> { return std::nullopt; },
        [](const std::filesystem::path& p) { return p.native().size() % 2 == 0; },
        [&](const std::filesystem::path&) -> kalvor::Result<std::string> { return file; },
        []() { return false; },
    };
    quorin::JsonParsed parsed = quorin::json_parse(object);
    if (!parsed) return 0;
    auto settings = kalvor::recording::parse_narration(parsed.value, "/scripts", world);
    if (!settings) {
        if (settings.error().message.empty()) std::abort();
        return 0;
    }
    if (settings->pad < 0 || settings->pad > 5) std::abort();
    if (settings->loudness && (*settings->loudness < -40 || *settings->loudness > -5)) std::abort();
    if (settings->command && settings->command->empty()) std::abort();
    if (!settings->command && !settings->reason) std::abort();
    // No name that settings hand to the system holds a NUL.
    auto no_nul = [](std::string_view t) {
        if (t.find('\0') != std::string_view::npos) std::abort();
    };
    if (settings->command)
        for (const std::string& word : *settings->command) no_nul(word);
    if (settings->cache) no_nul(settings->cache->native());
    no_nul(settings->voice_name);
    const auto& list = settings->pronunciations;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].written.empty()) std::abort();
        if (i > 0 && quorin::utf8_char_count(list[i - 1].written) < quorin::utf8_char_count(list[i].written))
            std::abort();
    }
    return 0;
}
