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

constexpr float kProportionalSizes[] = {11.5f, 13.0f, 14.5f, 15.5f, 18.0f, 22.0f, 24.0f, 30.0f};
constexpr float kMonospaceSizes[] = {13.0f, 15.5f};
constexpr float kBoldSizes[] = {11.5f, 13.0f, 14.5f, 15.5f, 18.0f, 22.0f, 24.0f, 30.0f};
constexpr float kMathSizes[] = {15.5f, 21.0f};
// A size within this much above a baked one is drawn from it rather than from the next.
constexpr float kSizeSlack = 0.75f;
constexpr float kBodySize = 15.5f;

std::map<std::pair<FontFamily, float>, ImFont*>& installed() {
    static std::map<std::pair<FontFamily, float>, ImFont*> fonts;
    return fonts;
}

}  // namespace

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
        0x0020, 0x024F,  // Latin, Latin-1, Latin Extended-A and B
        0x0370, 0x03FF,  // Greek
        0x2000, 0x206F,  // punctuation: dashes, quotes, ellipsis, primes
        0x2070, 0x209F,  // super- and subscripts
        0x20AC, 0x20AC,  // euro
        0x2100, 0x214F,  // letter-like symbols
        0x2190, 0x21FF,  // arrows
        0x2200, 0x22FF,  // mathematical operators
        0x2300, 0x23FF,  // technical: ceilings, floors, brackets
        0x25A0, 0x25FF,  // geometric shapes
        0x2600, 0x26FF,  // sun and moon of the theme switch
        0x2700, 0x27BF,  // check and close marks
        0x27E8, 0x27EB,  // angle brackets
        0,
    };
    return ranges;
}

void install_fonts(ImFontAtlas& atlas) {
    auto& fonts = installed();
    fonts.clear();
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
                                                  static_cast<int>(data.size()), size, &cfg, font_glyph_ranges());
            }
            fonts[{family, size}] = font;
        }
    }
}

void install_fonts(ImGuiIO& io) {
    io.Fonts->Clear();
    install_fonts(*io.Fonts);
    io.FontDefault = font_for(FontFamily::Proportional, kBodySize);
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
