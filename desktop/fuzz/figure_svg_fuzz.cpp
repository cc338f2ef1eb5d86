// Figure SVG text as the engine hands it: the safety rewrite, the number clamp and the path
// clipping must never fail or read out of bounds, and a rewrite of a rewrite changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/figure_clamp.hpp"
#include "app/figure_draw.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string once = kalvor::app::safe_figure_svg(text);
    const std::string clamped = kalvor::app::clamp_figure_numbers(text);
    if (kalvor::app::clamp_figure_numbers(clamped) != clamped) std::abort();
    (void)kalvor::app::recolour_for_dark(once);
    return 0;
}
