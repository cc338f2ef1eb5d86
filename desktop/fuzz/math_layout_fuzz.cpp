// libFuzzer target: any bytes read as a math node tree; a tree that validates is laid out in
// display and inline style, measured and painted with the program's fonts. Layout must never
// fail or crash on a valid tree, however deep or large.
#include <imgui.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/math_node.hpp"
#include "base/json.hpp"
#include "window/fonts.hpp"
#include "window/math/fonts.hpp"
#include "window/math/layout.hpp"

namespace {

const kalvor::MathFonts& fonts() {
    static const kalvor::MathFonts set = [] {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        kalvor::window::install_fonts(*io.Fonts);
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        io.DisplaySize = ImVec2(800, 600);
        io.DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        return kalvor::installed_math_fonts();
    }();
    return set;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kalvor::MathFonts& set = fonts();
    auto parsed = quorin::json_parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed) return 0;
    const auto fault = kalvor::validate_math_node(parsed.value);
    const auto measured = kalvor::measure_formula(set, parsed.value, 21.0f);
    // A refused tree is reported with the validator's words; a valid one is measured, or is empty.
    if (fault && (measured.ok() || measured.error() != *fault)) __builtin_trap();
    if (!fault && !measured.ok() && measured.error().rfind("empty or not finite: ", 0) != 0) __builtin_trap();
    if (measured.ok() && !(measured->width > 0.0f && std::isfinite(measured->ascent))) __builtin_trap();
    if (fault) return 0;
    const kalvor::MathContext context{set, IM_COL32_WHITE, IM_COL32_WHITE};
    for (bool display : {true, false}) {
        const float s = display ? 21.0f : 15.5f;
        kalvor::MathBox box = kalvor::layout_node(context, parsed.value, kalvor::MathStyle{s, s, display});
        ImDrawList list(ImGui::GetDrawListSharedData());
        list._ResetForNewFrame();
        list.PushClipRectFullScreen();
        list.PushTextureID(ImGui::GetIO().Fonts->TexID);
        kalvor::paint_formula_box(list, box.items, IM_COL32_WHITE, ImVec2(10, 40));
    }
    return 0;
}
