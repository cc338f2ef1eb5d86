#include "window/fonts.hpp"

#include <imgui.h>

#include <array>
#include <span>

#include "resources/dejavu_sans.hpp"
#include "resources/dejavu_sans_bold.hpp"
#include "resources/dejavu_sans_mono.hpp"
#include "resources/liberation_sans.hpp"
#include "resources/liberation_sans_bold.hpp"

namespace kalvor::window {

namespace {

constexpr std::array<float, 5> kSizes{13.0f, 15.5f, 18.0f, 24.0f, 30.0f};
constexpr int kFaces = 3;
std::array<std::array<ImFont*, kSizes.size()>, kFaces> g_fonts{};

// Latin, Greek and the symbols the pages and formulas show; the rest is never drawn.
const ImWchar kMainRanges[] = {0x0020, 0x024F, 0x0370, 0x03FF, 0x2000, 0x206F, 0x2070, 0x209F,
                               0x2100, 0x214F, 0x2190, 0x21FF, 0x2200, 0x22FF, 0x2300, 0x23FF,
                               0x25A0, 0x25FF, 0x2600, 0x26FF, 0x2700, 0x27BF, 0};

ImFont* add(ImGuiIO& io, std::span<const unsigned char> main, std::span<const unsigned char> fallback, float size) {
    ImFontConfig cfg;
    cfg.FontDataOwnedByAtlas = false;  // the bytes are part of the program
    cfg.OversampleH = 2;
    cfg.OversampleV = 1;
    void* data = const_cast<unsigned char*>(main.data());
    ImFont* font = io.Fonts->AddFontFromMemoryTTF(data, static_cast<int>(main.size()), size, &cfg, kMainRanges);
    // Glyphs the main face lacks (☰ ✕ ☾ ☀ and many symbols) come from DejaVu.
    ImFontConfig merge = cfg;
    merge.MergeMode = true;
    void* extra = const_cast<unsigned char*>(fallback.data());
    io.Fonts->AddFontFromMemoryTTF(extra, static_cast<int>(fallback.size()), size, &merge, kMainRanges);
    return font;
}

}  // namespace

void install_fonts(ImGuiIO& io) {
    io.Fonts->Clear();
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
        g_fonts[0][i] = add(io, ::resource_liberation_sans(), ::resource_dejavu_sans(), kSizes[i]);
        g_fonts[1][i] = add(io, ::resource_liberation_sans_bold(), ::resource_dejavu_sans_bold(), kSizes[i]);
        g_fonts[2][i] = add(io, ::resource_dejavu_sans_mono(), ::resource_dejavu_sans(), kSizes[i]);
    }
    // The body face at 15.5 points is what the toolkit's own widgets use.
    io.FontDefault = g_fonts[0][1];
}

ImFont* font_for(Face face, float size) {
    auto& row = g_fonts[static_cast<int>(face)];
    if (!row[0]) return ImGui::GetFont();
    for (std::size_t i = 0; i < kSizes.size(); ++i)
        if (kSizes[i] >= size - 0.75f) return row[i];
    return row.back();
}

}  // namespace kalvor::window
