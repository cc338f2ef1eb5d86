// Shared by the typesetter's tests: the program's fonts in a GUI context with no renderer, trees
// from JSON text, and the expected widths of texts from the font files (font_advances.inc).
#pragma once

#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "base/utf8.hpp"
#include "window/fonts.hpp"
#include "window/math/box.hpp"
#include "window/math/fonts.hpp"
#include "window/math/layout.hpp"

namespace kalvor::math_test {

#include "font_advances.inc"

struct TestFonts {
    ImGuiContext* context = nullptr;
    MathFonts math;
};

// One context for the whole test program, built on first use and never destroyed; each use makes
// it current again, since other tests may create contexts of their own.
inline const TestFonts& test_fonts() {
    static const TestFonts made = [] {
        TestFonts t;
        ImGuiContext* previous = ImGui::GetCurrentContext();
        t.context = ImGui::CreateContext();
        ImGui::SetCurrentContext(t.context);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        window::install_fonts(*io.Fonts);
        t.math = installed_math_fonts();
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        io.DisplaySize = ImVec2(800, 600);
        io.DeltaTime = 1.0f / 60.0f;
        // As the window's renderers do: a long draw list goes on past 65,536 vertices.
        io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
        ImGui::NewFrame();
        ImGui::SetCurrentContext(previous);
        return t;
    }();
    ImGui::SetCurrentContext(made.context);
    return made;
}

inline MathContext test_context() {
    return MathContext{test_fonts().math, IM_COL32(10, 20, 30, 255), IM_COL32(40, 50, 60, 255)};
}

inline quorin::JsonValue tree(std::string_view json) {
    auto parsed = quorin::json_parse(json);
    EXPECT_TRUE(parsed) << json;
    return std::move(parsed.value);
}

inline MathBox lay(std::string_view json, float size = 20.0f, bool display = true, float base = 0.0f) {
    return layout_node(test_context(), tree(json), MathStyle{size, base > 0.0f ? base : size, display});
}

// The size at which the family's font that draws this size was prepared.
inline double prepared_size(std::string_view family, double size) {
    const ImFont* font = test_fonts().math.pick(family, static_cast<float>(size));
    EXPECT_NE(font, nullptr) << family;
    return font ? font->FontSize : 1.0;
}

// Width of a text in a family at a size, from the advances read out of the font files: each
// advance whole pixels at the prepared size, scaled to the size drawn.
inline double font_width(std::string_view family, std::string_view text, double size) {
    const double prepared = prepared_size(family, size);
    double total = 0.0;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = quorin::utf8_next(text, i);
        bool found = false;
        for (const FontAdvance& a : kFontAdvances) {
            if (a.family == family && a.c == c) {
                total += std::floor(a.per_size * prepared + 0.5);
                found = true;
                break;
            }
        }
        EXPECT_TRUE(found) << "no advance for U+" << std::hex << static_cast<unsigned>(c) << " in " << family;
    }
    return total * size / prepared;
}

// Where the toolkit puts a run's top-left corner above its baseline.
inline double font_baseline(std::string_view family, double size) {
    const double prepared = prepared_size(family, size);
    for (const FontAscent& a : kFontAscents) {
        if (a.family == family) return std::floor(a.per_size * prepared + 1) * size / prepared;
    }
    ADD_FAILURE() << family;
    return 0.0;
}

inline std::vector<MathText> texts_of(const MathBox& box) {
    std::vector<MathText> out;
    for (const MathItem& item : box.items) {
        if (const auto* t = std::get_if<MathText>(&item)) out.push_back(*t);
    }
    return out;
}

template <class T>
std::vector<T> shapes_of(const MathBox& box) {
    std::vector<T> out;
    for (const MathItem& item : box.items) {
        if (const auto* t = std::get_if<T>(&item)) out.push_back(*t);
    }
    return out;
}

// The baseline of a text run laid out in a family, from its top-left corner.
inline double baseline_of(const MathText& t, std::string_view family) {
    return t.pos.y + font_baseline(family, t.size);
}

// Single-precision layout against double-precision expectations.
inline constexpr double kTol = 2e-4;

}  // namespace kalvor::math_test
