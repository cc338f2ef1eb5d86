// libFuzzer target: any bytes on standard input are cut into control lines, split at every
// position the reads may fall on; every line is one step or one message, never a crash, and the
// lines come out the same however the bytes arrive.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "automation/control_channel.hpp"
#include "automation/text.hpp"
#include "base/textspan.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto collect = [&](std::size_t chunk) {
        kalvor::LineSplitter splitter(64);
        std::vector<kalvor::ControlMessage> out;
        auto emit = [&](kalvor::ControlMessage m) {
            out.push_back(std::move(m));
            return true;
        };
        for (std::size_t i = 0; i < text.size(); i += chunk) splitter.feed(text.substr(i, chunk), emit);
        if (auto last = splitter.finish()) out.push_back(std::move(*last));
        return out;
    };
    const auto whole = collect(size ? size : 1);
    const auto bytewise = collect(1);
    if (whole.size() != bytewise.size()) std::abort();
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (whole[i].kind != bytewise[i].kind || whole[i].text != bytewise[i].text) std::abort();
        if (whole[i].kind == kalvor::ControlMessage::Kind::Unreadable && whole[i].text.empty()) std::abort();
        if (whole[i].kind != kalvor::ControlMessage::Kind::Line) continue;
        const std::string_view line = quorin::trim_unicode_white_space(whole[i].text);
        if (line.empty()) continue;
        const auto step = kalvor::read_control_step(line);
        if (!step && step.error().message.empty()) std::abort();
    }
    return 0;
}
