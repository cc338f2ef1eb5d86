// libFuzzer target: any text given to the JSON reader gives a value or an error with a
// position; a value it reads is written back, compactly and indented, and each writing reads
// back as the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    quorin::JsonParsed parsed = quorin::json_parse(text);
    if (!parsed) {
        if (parsed.error->line == 0 || parsed.error->column == 0 || parsed.error->message().empty()) std::abort();
        return 0;
    }
    for (const std::string& written : {quorin::json_write(parsed.value), quorin::json_write_pretty(parsed.value)}) {
        quorin::JsonParsed again = quorin::json_parse(written);
        if (!again || !(again.value == parsed.value)) std::abort();
    }
    return 0;
}
