#include "window/math/fonts.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>

#include <fmt/format.h>

#include "app/math_node.hpp"
#include "resources/dejavu_sans.hpp"
#include "resources/dejavu_sans_bold.hpp"
#include "resources/dejavu_sans_mono.hpp"
#include "resources/dejavu_serif.hpp"
#include "resources/dejavu_serif_bold.hpp"
#include "resources/dejavu_serif_italic.hpp"
#include "resources/liberation_sans.hpp"
#include "resources/liberation_sans_bold.hpp"
#include "resources/noto_sans_mono.hpp"
#include "window/math/layout.hpp"

namespace kalvor {

namespace {

// What the formulas and pages show: Latin, Greek, punctuation (primes, ellipsis, double bar),
// letter-like symbols, arrows, the mathematical operators, ceilings and floors, the small
// triangles of menus, angle brackets. The toolkit keeps 16-bit characters only.
const ImWchar kGlyphRanges[] = {
    0x0020, 0x017F,  // Basic Latin, Latin-1, Latin Extended-A
    0x0370, 0x03FF,  // Greek
    0x2000, 0x209F,  // General Punctuation, super- and subscripts
    0x20AC, 0x20AC,  // euro sign
    0x2100, 0x21FF,  // Letterlike Symbols, Number Forms, Arrows
    0x2200, 0x23FF,  // Mathematical Operators, Miscellaneous Technical
    0x25A0, 0x25FF,  // Geometric Shapes
    0x27E8, 0x27E9,  // angle brackets
    0xFFFD, 0xFFFD,  // replacement character
    0,
};

enum class Face { Ui, UiBold, UiMono, Sans, Bold, Mono, Serif, SerifIt, SerifBf, ToolkitDefault };

struct FaceFile {
    const char* name;
    std::span<const unsigned char> data;
};

FaceFile face_file(Face face) {
    switch (face) {
        case Face::Ui: return {"ui", resource_liberation_sans()};
        case Face::UiBold: return {"ui-bold", resource_liberation_sans_bold()};
        case Face::UiMono: return {"ui-mono", resource_noto_sans_mono()};
        case Face::Sans: return {"sans", resource_dejavu_sans()};
        case Face::Bold: return {"bold", resource_dejavu_sans_bold()};
        case Face::Mono: return {"mono", resource_dejavu_sans_mono()};
        case Face::Serif: return {"serif", resource_dejavu_serif()};
        case Face::SerifIt: return {"serif-it", resource_dejavu_serif_italic()};
        case Face::SerifBf: return {"serif-bf", resource_dejavu_serif_bold()};
        case Face::ToolkitDefault: break;
    }
    return {"default", {}};
}

// One family: the first face makes the font, the others fill in only the glyphs it lacks.
ImFont* add_family(ImFontAtlas& atlas, std::initializer_list<Face> faces, float size) {
    ImFont* font = nullptr;
    bool merge = false;
    for (Face face : faces) {
        ImFontConfig config;
        config.MergeMode = merge;
        config.SizePixels = size;
        config.OversampleH = 2;
        config.OversampleV = 1;
        if (face == Face::ToolkitDefault) {
            ImFont* added = atlas.AddFontDefault(&config);
            font = font ? font : added;
        } else {
            const FaceFile file = face_file(face);
            std::snprintf(config.Name, sizeof config.Name, "%s", file.name);
            // The faces are built into the program: the atlas must neither free nor keep a copy.
            config.FontDataOwnedByAtlas = false;
            ImFont* added = atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(file.data.data()),
                                                       static_cast<int>(file.data.size()), size, &config, kGlyphRanges);
            font = font ? font : added;
        }
        merge = true;
    }
    return font;
}

}  // namespace

FontSet install_fonts(ImGuiIO& io, float raster_scale) {
    ImFontAtlas& atlas = *io.Fonts;
    atlas.Clear();
    using F = Face;
    FontSet set;
    // The atlas order is what installed_fonts reads back.
    set.proportional = add_family(atlas, {F::Ui, F::Sans, F::ToolkitDefault}, kProportionalRasterSize * raster_scale);
    set.monospace =
        add_family(atlas, {F::UiMono, F::Mono, F::ToolkitDefault, F::Sans}, kMonospaceRasterSize * raster_scale);
    set.bold = add_family(atlas, {F::UiBold, F::Bold, F::Sans, F::Ui, F::ToolkitDefault}, kBoldRasterSize * raster_scale);
    const float math = kMathRasterSize * raster_scale;
    set.math = add_family(atlas, {F::Serif, F::Ui, F::Sans, F::ToolkitDefault}, math);
    set.math_it = add_family(atlas, {F::SerifIt, F::Serif, F::Ui, F::Sans, F::ToolkitDefault}, math);
    set.math_bf = add_family(atlas, {F::SerifBf, F::Serif, F::Ui, F::Sans, F::ToolkitDefault}, math);
    io.FontDefault = set.proportional;
    return set;
}

FontSet installed_fonts(const ImFontAtlas& atlas) {
    if (atlas.Fonts.Size != 6 || atlas.ConfigData.Size == 0 || std::strcmp(atlas.ConfigData[0].Name, "ui") != 0) {
        return {};
    }
    return {atlas.Fonts[0], atlas.Fonts[1], atlas.Fonts[2], atlas.Fonts[3], atlas.Fonts[4], atlas.Fonts[5]};
}

std::string shortest_float_text(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    return std::string(buffer, end);
}

quorin::Expected<FormulaExtent, std::string> measure_formula(const MathFonts& fonts, const quorin::JsonValue& tree,
                                                             float size) {
    if (auto fault = validate_math_node(tree)) return *fault;
    const MathContext context{fonts, IM_COL32_WHITE, IM_COL32_WHITE};
    const MathBox box = layout_node(context, tree, MathStyle{size, size, true});
    if (!std::isfinite(box.width) || !std::isfinite(box.ascent) || !std::isfinite(box.descent) || box.width <= 0.0f) {
        return fmt::format("empty or not finite: {} x {}+{}", shortest_float_text(box.width),
                           shortest_float_text(box.ascent), shortest_float_text(box.descent));
    }
    return FormulaExtent{box.width, box.ascent, box.descent};
}

}  // namespace kalvor
