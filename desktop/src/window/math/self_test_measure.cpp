/*
 * Prepares an ImGui context with a built font atlas and an open frame, then returns a function
 * that yields a formula's layout error, or nothing on success.
 */
#include "window/math/self_test_measure.hpp"

#include <imgui.h>

#include <memory>

#include "window/fonts.hpp"
#include "window/math/fonts.hpp"

namespace kalvor {

FormulaMeasure make_self_test_formula_measure() {
    ImGui::SetCurrentContext(ImGui::CreateContext());
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    window::install_fonts(*io.Fonts);
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // Asking for the pixels builds the atlas, which NewFrame and the measuring need.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    io.DisplaySize = ImVec2(1400, 900);
    io.DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    // Shared ownership keeps the fonts alive in each copy of the returned function.
    auto fonts = std::make_shared<const MathFonts>(installed_math_fonts());
    return [fonts](const quorin::JsonValue& tree, float size) -> std::optional<std::string> {
        auto extent = measure_formula(*fonts, tree, size);
        if (!extent) return extent.error();
        return std::nullopt;
    };
}

}  // namespace kalvor
