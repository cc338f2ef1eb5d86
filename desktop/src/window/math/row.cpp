// Rows: nodes side by side on one baseline, with all of the typesetter's automatic spacing.
#include <unicode/uchar.h>

#include <array>
#include <string>
#include <string_view>

#include "base/utf8.hpp"
#include "window/math/layout.hpp"

namespace kalvor {

using quorin::JsonValue;

namespace {

// An operator made of exactly one of these loses its gaps when it is unary; other operator texts
// keep theirs in any position.
constexpr std::u32string_view kInfix = U"+−·×÷±∓∩∪∖∧∨⊕⊗⊙∘∗∙⊔";
// Kinds that get a word space between themselves and a function name. "close" comes from kind_of,
// so it matches a preceding bracket.
constexpr std::array<std::string_view, 12> kOperandKinds = {"close", "^_", "^", "_", "a", "d",
                                                            "f",     "g",  "i", "k", "n", "q"};

bool is_node(const JsonValue& v) { return v.is_array() && !v.items().empty() && v.items()[0].is_string(); }

// Falls back to a static empty string, so the returned reference stays valid when the node has no
// text.
const std::string& node_text(const JsonValue& node) {
    static const std::string kEmpty;
    const auto& items = node.items();
    return items.size() > 1 && items[1].is_string() ? items[1].text() : kEmpty;
}

bool is_operand_kind(std::string_view kind) {
    for (std::string_view k : kOperandKinds) {
        if (k == kind) return true;
    }
    return false;
}

bool single_infix(std::string_view text) {
    if (text.empty()) return false;
    std::size_t i = 0;
    const char32_t c = quorin::utf8_next(text, i);
    return i == text.size() && kInfix.find(c) != std::u32string_view::npos;
}

// Function names such as "ln" or "Beta": two or more letters, set off from operands by a word space.
bool is_word(const std::string& tag, std::string_view text) {
    if (tag != "r") return false;
    std::size_t count = 0;
    // utf8_next advances i, so count is in characters, not bytes. "ln" passes with 2, "x" fails
    // with 1, and "x2" fails at the digit.
    for (std::size_t i = 0; i < text.size(); ++count) {
        if (!u_hasBinaryProperty(static_cast<UChar32>(quorin::utf8_next(text, i)), UCHAR_ALPHABETIC)) return false;
    }
    return count >= 2;
}

// A view of a literal or of `tag`, which lives as long as the row it was read from.
std::string_view kind_of(const std::string& tag, std::string_view text) {
    if (tag == "r") {
        if (text == "(" || text == "[" || text == "{") return "open";
        if (text == ")" || text == "]" || text == "}") return "close";
    }
    return tag;
}

}  // namespace

// Moves a pen position x along the baseline. The gaps depend on the kind of the preceding node,
// kept in previous, and for words also on the node that follows.
MathBox layout_row(const MathContext& context, const std::vector<JsonValue>& row, const MathStyle& style) {
    const float s = style.size;
    // Parts of a display fraction have display off but keep the full size, so the size test still
    // gives them full gaps.
    const bool full_spacing = style.size >= 0.99f * style.base_size || style.display;
    MathBox box;
    float x = 0.0f;
    std::string_view previous;  // empty: nothing yet
    for (std::size_t i = 0; i < row.size(); ++i) {
        const JsonValue& node = row[i];
        // Skipped entries leave previous alone, so they don't affect the spacing around them.
        if (!is_node(node)) continue;
        const std::string& tag = node.items()[0].text();
        const std::string& text = node_text(node);
        if (tag == "o") {
            const bool unary =
                previous.empty() || previous == "open" || previous == "o" || previous == "p" || previous == "s";
            // At s = 20 a binary plus gets 4.4 on each side, a leading minus 0, and an operator
            // outside kInfix 5.6. Without full spacing these shrink to 0.6 of that.
            const float factor = single_infix(text) ? (unary ? 0.0f : 0.22f) : 0.28f;
            const float gap = factor * s * (full_spacing ? 1.0f : 0.6f);
            x += gap;
            MathBox op = layout_text_run(context, text, "math", s, context.math_colour);
            const float w = op.width;
            append_box(box, std::move(op), x, 0.0f);
            x += w + gap;
            previous = "o";
            continue;
        }
        const bool word = is_word(tag, text);
        if (word && is_operand_kind(previous)) x += 0.2f * s;
        MathBox child = layout_node(context, node, style);
        const float w = child.width;
        append_box(box, std::move(child), x, 0.0f);
        x += w;
        if (tag == "p") x += 0.17f * s;
        // This tests the next node's raw tag, not its kind_of, so a "(" tagged "r" follows the
        // word with no gap.
        if (word && i + 1 < row.size() && is_node(row[i + 1]) && is_operand_kind(row[i + 1].items()[0].text())) {
            x += 0.2f * s;
        }
        previous = kind_of(tag, text);
    }
    box.width = x;
    return box;
}

}  // namespace kalvor
