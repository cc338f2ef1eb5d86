// libFuzzer target: the renderer file's avoid lines and renderer names over any bytes. Whatever
// the file holds, the order of attempts must hold every default renderer exactly once, the
// requested one first.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/renderer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kalvor::app;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto avoid = parse_avoid_list(text);
    for (RendererId id : avoid) {
        if (renderer_short_name(id).empty()) std::abort();
    }
    const auto requested = parse_renderer_name(text);
    if (requested && parse_renderer_name(renderer_short_name(*requested)) != requested) std::abort();
    const RendererOrder plan = renderer_order(requested, avoid);
    const auto& order = plan.order;
    for (RendererId id : {RendererId::Vulkan, RendererId::Gl, RendererId::GlDirect}) {
        if (std::count(order.begin(), order.end(), id) != 1) std::abort();
    }
    if (requested && order.front() != *requested) std::abort();
    if (order.size() != (requested == RendererId::Dx12 ? 4u : 3u)) std::abort();
    if (!start_log_line(order).starts_with("start ")) std::abort();
    return 0;
}
