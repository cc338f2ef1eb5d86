/*
 * Turns a formula tree into a flat list of drawing items and paints that list. layout_node reads a
 * node's tag and either sets a text run itself or passes the node to the layout function for its
 * construct; fences and matrices, for example, call back into layout_node for their contents and
 * merge the boxes with append_box. Sizes travel down the tree in MathStyle, while widths and
 * extents come back up in the boxes. Positions stay relative to the baseline's start until
 * paint_formula_box adds the origin, so one layout can be painted again elsewhere.
 */
#include "window/math/box.hpp"

#include <unicode/uchar.h>

#include <cfloat>
#include <cmath>
#include <string_view>

#include "app/math_node.hpp"
#include "base/utf8.hpp"
#include "window/math/layout.hpp"

namespace kalvor {

using quorin::JsonValue;

namespace {

// Digits and capitals are missing here because layout_text_run tests for them itself.
constexpr std::u32string_view kTall = U"bdfhklt()[]{}|/∑∏∫√‖⌊⌋⌈⌉ℓ∂";
constexpr std::u32string_view kDeep = U"gjpqyβγζημξρφχψ()[]{}|/,;∫⌊⌋";

void raise(float& extent, float candidate) {
    // Extents only grow: a candidate that is smaller, negative or NaN leaves the current value as
    // it was.
    if (!std::isnan(candidate) && candidate > extent) extent = candidate;
}

ImVec2 moved(ImVec2 p, float dx, float dy) { return {p.x + dx, p.y + dy}; }

bool finite(ImVec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// A formula laid out at a size that is not a number has no place on screen; the toolkit's
// painter would turn such coordinates into integers.
bool paintable(const MathItem& item) {
    // The last branch takes whatever the earlier ones did not, which today is MathRing alone; a
    // new kind of item needs its own branch here, in append_box and in paint_formula_box.
    return std::visit(
        [](const auto& it) {
            using T = std::decay_t<decltype(it)>;
            if constexpr (std::is_same_v<T, MathText>) {
                return finite(it.pos) && std::isfinite(it.size);
            } else if constexpr (std::is_same_v<T, MathRect>) {
                return finite(it.min) && finite(it.max);
            } else if constexpr (std::is_same_v<T, MathPolyline>) {
                for (ImVec2 p : it.points) {
                    if (!finite(p)) return false;
                }
                return std::isfinite(it.stroke);
            } else if constexpr (std::is_same_v<T, MathDisc>) {
                return finite(it.centre) && std::isfinite(it.radius);
            } else {
                return finite(it.centre) && std::isfinite(it.radius) && std::isfinite(it.stroke);
            }
        },
        item);
}

const std::string& text_arg(const std::vector<JsonValue>& items, std::size_t i) {
    // Static because the result is a reference, which must outlive the call when the argument is
    // absent or not text.
    static const std::string kEmpty;
    return i < items.size() && items[i].is_string() ? items[i].text() : kEmpty;
}

const JsonValue* node_arg(const std::vector<JsonValue>& items, std::size_t i) {
    // An argument left out and one given as null look the same to the caller, so a big operator
    // can have its second limit without its first.
    return i < items.size() && !items[i].is_null() ? &items[i] : nullptr;
}

// Counts only the required arguments after the tag; the optional ones, such as a fraction's bar or
// a radical's second argument, are tested where they are used. An unknown tag needs none here and
// ends as an empty box in layout_node's switch.
std::size_t arguments_needed(char tag) {
    switch (tag) {
        case '_':
        case '^':
        case 'f':
        case 'a': return 2;
        case 'd': return 3;
        case 'q':
        case 'L':
        case 'm': return 1;
        default: return 0;
    }
}

}  // namespace

const ImFont* MathFonts::pick(std::string_view glyph_class, float size) const {
    const auto& family = glyph_class == "prose"     ? prose
                         : glyph_class == "math-it" ? math_it
                         : glyph_class == "math-bf" ? math_bf
                                                    : math;
    // Relies on the family running from small to large: with 16, 24 and 32 prepared, a run at 20
    // takes 24, and one at 40 falls through to 32.
    for (const ImFont* font : family) {
        if (font->FontSize >= size) return font;
    }
    return family.empty() ? nullptr : family.back();
}

void append_box(MathBox& target, MathBox&& source, float dx, float dy) {
    for (MathItem& item : source.items) {
        std::visit(
            [&](auto& it) {
                using T = std::decay_t<decltype(it)>;
                if constexpr (std::is_same_v<T, MathText>) {
                    it.pos = moved(it.pos, dx, dy);
                } else if constexpr (std::is_same_v<T, MathRect>) {
                    it.min = moved(it.min, dx, dy);
                    it.max = moved(it.max, dx, dy);
                } else if constexpr (std::is_same_v<T, MathPolyline>) {
                    for (ImVec2& p : it.points) p = moved(p, dx, dy);
                } else {
                    it.centre = moved(it.centre, dx, dy);
                }
            },
            item);
        target.items.push_back(std::move(item));
    }
    source.items.clear();
    // y grows downward, so a negative dy lifts the source: ascent 10 and descent 2 moved by -5 ask
    // for 15 above the baseline and -3 below, and the second leaves the target's descent alone.
    raise(target.ascent, source.ascent - dy);
    raise(target.descent, source.descent + dy);
}

JsonValue make_row_node(std::vector<JsonValue> items) {
    return JsonValue::array({JsonValue::string("g"), JsonValue::array(std::move(items))});
}

void paint_formula_box(ImDrawList& painter, const std::vector<MathItem>& items, ImU32 colour, ImVec2 origin) {
    for (const MathItem& item : items) {
        if (!paintable(item)) continue;
        if (const auto* t = std::get_if<MathText>(&item)) {
            // A run laid out without a font still has its item, and so does an empty text; both
            // are passed over here.
            if (t->text.empty() || t->font == nullptr) continue;
            painter.AddText(t->font, t->size, moved(t->pos, origin.x, origin.y), t->colour ? t->colour : colour,
                            t->text.data(), t->text.data() + t->text.size());
        } else if (const auto* r = std::get_if<MathRect>(&item)) {
            painter.AddRectFilled(moved(r->min, origin.x, origin.y), moved(r->max, origin.x, origin.y), colour);
        } else if (const auto* p = std::get_if<MathPolyline>(&item)) {
            if (!(p->stroke > 0.0f) || p->points.size() < 2) continue;
            // The points are copied because the items are const and must keep their baseline
            // coordinates for the next painting.
            std::vector<ImVec2> points;
            points.reserve(p->points.size());
            for (ImVec2 q : p->points) points.push_back(moved(q, origin.x, origin.y));
            painter.AddPolyline(points.data(), static_cast<int>(points.size()), colour, ImDrawFlags_None, p->stroke);
        } else if (const auto* d = std::get_if<MathDisc>(&item)) {
            painter.AddCircleFilled(moved(d->centre, origin.x, origin.y), d->radius, colour);
        } else if (const auto* c = std::get_if<MathRing>(&item)) {
            if (!(c->stroke > 0.0f)) continue;
            painter.AddCircle(moved(c->centre, origin.x, origin.y), c->radius, colour, 0, c->stroke);
        }
    }
}

MathBox layout_text_run(const MathContext& context, std::string_view text, std::string_view glyph_class, float size,
                        ImU32 colour) {
    const ImFont* font = context.fonts.pick(glyph_class, size);
    MathBox box;
    // Distance from the run's top to its baseline; this estimate stands when there is no font or
    // no text. Otherwise the font's rounded ascent is scaled: an ascent of 14.6 in a 16 point font
    // gives 15 * 12 / 16 = 11.25 for a run at 12.
    float baseline = 0.93f * size;
    if (font != nullptr && font->FontSize > 0.0f) {
        box.width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
        // The toolkit sets a glyph's top from the font's ascent rounded at its own raster size.
        if (!text.empty()) baseline = std::round(font->Ascent) * (size / font->FontSize);
    }
    bool tall = false;
    bool deep = false;
    // utf8_next moves i past the character it reads, so the loop has no step of its own.
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = quorin::utf8_next(text, i);
        tall = tall || (c >= U'0' && c <= U'9') || u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_UPPERCASE) ||
               kTall.find(c) != std::u32string_view::npos;
        deep = deep || kDeep.find(c) != std::u32string_view::npos;
    }
    // The extents come from the kinds of characters, not from the font's glyph boxes, so they are
    // the same whichever font was picked. At size 20, "x" gets 10.8 above and 0.4 below the
    // baseline, "B" 14.8 and 0.4, "y" 10.8 and 4.4.
    box.ascent = (tall ? 0.74f : 0.54f) * size;
    box.descent = (deep ? 0.22f : 0.02f) * size;
    box.items.emplace_back(MathText{ImVec2(0.0f, -baseline), font, size, colour, std::string(text)});
    return box;
}

MathBox layout_node(const MathContext& context, const JsonValue& node, const MathStyle& style) {
    const auto& items = node.items();
    if (!node.is_array() || items.empty() || !items[0].is_string()) return {};
    const std::string& tag = items[0].text();
    const float s = style.size;
    // Validated trees always have their arguments; anything short of them is not a node we know.
    const std::size_t n = items.size() - 1;
    // The one tag of two characters, so it must be handled before the length test below. Its
    // arguments are the base, then the script that "_" takes, then the one that "^" takes.
    if (tag == "^_") return n == 3 ? layout_scripts(context, items[1], &items[2], &items[3], style) : MathBox{};
    if (tag.size() != 1) return {};
    // Keeps the direct indexing in the cases below within the array; cases that need no argument
    // go through text_arg or test the count themselves.
    if (n < arguments_needed(tag[0])) return {};
    switch (tag[0]) {
        case 'n':
        case 'o':
        case 'p':
        case 'r': return layout_text_run(context, text_arg(items, 1), "math", s, context.math_colour);
        case 'i': {
            const std::string& text = text_arg(items, 1);
            MathBox box = layout_text_run(context, text, "math-it", s, context.math_colour);
            // Counts characters, not bytes, so a single Greek letter qualifies although it takes
            // two bytes in UTF-8.
            box.single_letter = quorin::utf8_char_count(text) == 1;
            return box;
        }
        case 'k': return layout_text_run(context, text_arg(items, 1), "math-bf", s, context.math_colour);
        case 't': return layout_text_run(context, text_arg(items, 1), "prose", 0.94f * s, context.prose_colour);
        case 's': {
            MathBox box;
            const auto em = items.size() > 1 ? items[1].as_f64() : std::nullopt;
            // A space is a box with width and no items: 0.5 em at size 21 is 10.5 points. A
            // missing or non-numeric amount gives zero width.
            box.width = static_cast<float>(em.value_or(0.0)) * s;
            return box;
        }
        case 'g': {
            static const std::vector<JsonValue> kEmptyRow;
            return layout_row(context, n >= 1 ? items[1].items() : kEmptyRow, style);
        }
        case '_': return layout_scripts(context, items[1], &items[2], nullptr, style);
        case '^': return layout_scripts(context, items[1], nullptr, &items[2], style);
        case 'f':
            return layout_fraction(context, items[1], items[2],
                                   fraction_has_bar(items.size() > 3 ? &items[3] : nullptr), style);
        case 'q': return layout_radical(context, items[1], items.size() > 2 ? &items[2] : nullptr, style);
        case 'a': return layout_accent(context, text_arg(items, 1), items[2], style);
        case 'L':
            return layout_big_operator(context, text_arg(items, 1), node_arg(items, 2), node_arg(items, 3), style);
        case 'd': return layout_fence(context, text_arg(items, 1), text_arg(items, 2), items[3], style);
        case 'm': {
            // Both branches as views: a std::string common type would leave the view dangling.
            const std::string_view alignment =
                items.size() > 4 && items[4].is_string() ? std::string_view(items[4].text()) : std::string_view("c");
            return layout_matrix(context, items[1], text_arg(items, 2), text_arg(items, 3), alignment, style);
        }
        default: return {};
    }
}

}  // namespace kalvor
