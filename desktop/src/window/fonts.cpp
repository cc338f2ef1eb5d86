#include "window/fonts.hpp"

#include <array>
#include <map>
#include <utility>
#include <vector>

#include "resources/dejavu_sans.hpp"
#include "resources/dejavu_sans_bold.hpp"
#include "resources/dejavu_sans_mono.hpp"
#include "resources/dejavu_serif.hpp"
#include "resources/dejavu_serif_bold.hpp"
#include "resources/dejavu_serif_italic.hpp"
#include "resources/liberation_sans.hpp"
#include "resources/liberation_sans_bold.hpp"
#include "resources/noto_sans_mono.hpp"

namespace kalvor::window {
namespace {

using FaceData = std::span<const unsigned char> (*)();

// Each family's faces in order: a glyph missing from one face comes from the next.
std::vector<FaceData> faces_of(FontFamily family) {
    const std::vector<FaceData> proportional{resource_liberation_sans, resource_dejavu_sans};
    std::vector<FaceData> out;
    switch (family) {
        case FontFamily::Proportional: return proportional;
        case FontFamily::Monospace: return {resource_noto_sans_mono, resource_dejavu_sans_mono, resource_dejavu_sans};
        case FontFamily::Bold:
            out = {resource_liberation_sans_bold, resource_dejavu_sans_bold, resource_dejavu_sans};
            break;
        case FontFamily::Math: out = {resource_dejavu_serif}; break;
        case FontFamily::MathItalic: out = {resource_dejavu_serif_italic, resource_dejavu_serif}; break;
        case FontFamily::MathBold: out = {resource_dejavu_serif_bold, resource_dejavu_serif}; break;
    }
    out.insert(out.end(), proportional.begin(), proportional.end());
    return out;
}

// The sizes the pages draw at; with the slack below, 12 comes from 11.5, 14 and 15 from 14.5, 16
// from 15.5. Each baked font costs start-up time, so there are no more than needed.
constexpr float kProportionalSizes[] = {11.5f, 13.0f, 14.5f, 15.5f};
constexpr float kMonospaceSizes[] = {13.5f, 15.0f};
constexpr float kBoldSizes[] = {11.5f, 13.0f, 14.5f, 16.0f, 18.0f, 24.0f};
constexpr float kMathSizes[] = {15.5f, 21.0f};
// A size within this much above a baked one is drawn from it rather than from the next.
constexpr float kSizeSlack = 0.75f;

const ImFontAtlas* g_installed_atlas = nullptr;

std::map<std::pair<FontFamily, float>, ImFont*>& installed() {
    static std::map<std::pair<FontFamily, float>, ImFont*> fonts;
    return fonts;
}

// Every symbol where formulas and values are set; titles and headings need only text.
bool full_symbols(FontFamily family, float size) {
    if (family == FontFamily::Bold) return false;
    return size <= 21.0f;
}

}  // namespace

const ImWchar* ranges_for(FontFamily family, float size) {
    return full_symbols(family, size) ? font_glyph_ranges() : font_text_ranges();
}

std::span<const float> font_sizes(FontFamily family) {
    switch (family) {
        case FontFamily::Proportional: return kProportionalSizes;
        case FontFamily::Monospace: return kMonospaceSizes;
        case FontFamily::Bold: return kBoldSizes;
        default: return kMathSizes;
    }
}

const ImWchar* font_glyph_ranges() {
    static const ImWchar ranges[] = {
        0x0020, 0x017F,                  // Latin, Latin-1, Latin Extended-A
        0x0370, 0x03FF,                  // Greek
        0x2010, 0x205E,                  // dashes, quotes, ellipsis, primes
        0x2070, 0x209F,                  // super- and subscripts
        0x20A0, 0x20BF,                  // currency signs, for payoffs in euros and the like
        0x2100, 0x214F,                  // letter-like symbols
        0x2190, 0x21FF,                  // arrows
        0x2200, 0x22FF,                  // mathematical operators
        0x2308, 0x230B,                  // ceilings and floors
        0x239B, 0x23AD,                  // pieces of tall brackets
        0x25A0, 0x25CF,                  // squares, triangles, circles
        0x2600, 0x2600,                  // sun and moon of the theme switch
        0x263E, 0x263E, 0x2630, 0x2630,  // the menu mark
        0x2713, 0x2718,                  // check and close marks
        0x27E8, 0x27EB,                  // angle brackets
        0,
    };
    return ranges;
}

const ImWchar* font_text_ranges() {
    static const ImWchar ranges[] = {
        0x0020, 0x017F,  // Latin, Latin-1, Latin Extended-A
        0x0370, 0x03FF,  // Greek
        0x2010, 0x205E,  // dashes, quotes, ellipsis, primes
        0x2070, 0x209F,  // super- and subscripts
        0x20A0, 0x20BF,  // currency signs
        0x2190, 0x2193,  // arrows
        0x2211, 0x221E,  // sum, minus, root, infinity
        0x2248, 0x2248,  // almost equal
        0x2260, 0x2265,  // not equal, less and greater or equal
        0x2600, 0x2600, 0x263E, 0x263E, 0x2630, 0x2630, 0x2713, 0x2718, 0,
    };
    return ranges;
}

void install_fonts(ImFontAtlas& atlas) {
    auto& fonts = installed();
    fonts.clear();
    g_installed_atlas = &atlas;
    constexpr FontFamily kFamilies[] = {FontFamily::Proportional, FontFamily::Monospace,  FontFamily::Bold,
                                        FontFamily::Math,         FontFamily::MathItalic, FontFamily::MathBold};
    for (FontFamily family : kFamilies) {
        const std::vector<FaceData> faces = faces_of(family);
        for (float size : font_sizes(family)) {
            ImFont* font = nullptr;
            for (std::size_t i = 0; i < faces.size(); ++i) {
                const auto data = faces[i]();
                ImFontConfig cfg;
                cfg.FontDataOwnedByAtlas = false;  // the bytes are part of the program
                cfg.MergeMode = i > 0;
                cfg.OversampleH = 1;
                cfg.OversampleV = 1;
                cfg.PixelSnapH = true;
                font = atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(data.data()),
                                                  static_cast<int>(data.size()), size, &cfg, ranges_for(family, size));
            }
            fonts[{family, size}] = font;
        }
    }
}

void install_fonts(ImGuiIO& io) {
    // The shell may have baked them already, while the window was being made.
    if (g_installed_atlas != io.Fonts || !io.Fonts->IsBuilt()) {
        io.Fonts->Clear();
        install_fonts(*io.Fonts);
    }
    io.FontDefault = font_for(FontFamily::Proportional, kBodyFontSize);
}

FontFamily family_of(Face face) {
    switch (face) {
        case Face::Bold: return FontFamily::Bold;
        case Face::Mono: return FontFamily::Monospace;
        case Face::Regular: break;
    }
    return FontFamily::Proportional;
}

ImFont* font_for(Face face, float size) { return font_for(family_of(face), size); }

ImFont* font_for(FontFamily family, float size) {
    const auto& fonts = installed();
    ImFont* best = nullptr;
    ImFont* largest = nullptr;
    for (const auto& [key, font] : fonts) {
        if (key.first != family) continue;
        largest = font;
        if (best == nullptr && key.second >= size - kSizeSlack) best = font;
    }
    if (largest == nullptr) return ImGui::GetCurrentContext() != nullptr ? ImGui::GetFont() : nullptr;
    return best != nullptr ? best : largest;
}

}  // namespace kalvor::window
