// The installed font families and measuring whole formulas, including every one of the model.
#include <functional>
#include <limits>
#include <map>
#include <set>

#include "app/model_doc.hpp"
#include "window/math/math_test_util.hpp"

namespace kalvor {
namespace {

using namespace math_test;

// Formulas are measured without being drawn, and the tests pin both the resulting sizes and the
// exact messages for trees that cannot be measured. Font choice is tested on its own: the prepared
// sizes of a family, the fallback between families, and the fallback between faces for single
// glyphs. The last test joins the two over the built-in model, measuring its formulas and
// conditions while collecting their characters by font family. It then looks each collected
// character up in the fonts that would set it.
TEST(MeasureFormula, SizesAndMessages) {
    const MathFonts fonts = test_fonts().math;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* json;
        float size;
        const char* error;  // null: measured
    } cases[] = {
        {R"(["g",[]])", 21, "empty or not finite: 0 x 0+0"},
        {R"(["n",""])", 21, "empty or not finite: 0 x 11.34+0.42"},
        {R"(["s",-1])", 21, "empty or not finite: -21 x 0+0"},
        {R"(["q"])", 21, "unknown node q with 0 arguments"},
        {R"(["n"])", 21, "n: text"},
        {R"("x")", 21, "not a node: \"x\""},
        {R"(["g",[["i","x"],["f",["n","1"],["x",1]]]])", 21, "unknown node x with 1 arguments"},
        {R"(["s",1])", inf, "empty or not finite: inf x 0+0"},
        // The toolkit measures no width at a size that is not a number; the extents carry it.
        {R"(["n","1"])", nan, "empty or not finite: 0 x NaN+NaN"},
        {R"(["s",1.0])", 21, nullptr},
        {R"(["n","1"])", 21, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Malformed trees are refused with a message naming the node, even one nested in a
        // fraction. A well-formed tree can still fail on its size, like the empty n text: extents
        // 0.54 * 21 = 11.34 and 0.02 * 21 = 0.42, but width 0.
        const auto measured = measure_formula(fonts, tree(c.json), c.size);
        if (c.error) {
            // Asserted, as error() on the next line is meaningful just for a failed result.
            ASSERT_FALSE(measured.ok());
            EXPECT_EQ(measured.error(), c.error);
        } else {
            ASSERT_TRUE(measured.ok()) << measured.error();
        }
    }
    const auto space = measure_formula(fonts, tree(R"(["s",1.0])"), 21);
    // A positive width is enough to be accepted; a lone space has no height at all.
    EXPECT_EQ(space->width, 21.0f);
    EXPECT_EQ(space->ascent, 0.0f);
    EXPECT_EQ(space->descent, 0.0f);
    const auto one = measure_formula(fonts, tree(R"(["n","1"])"), 21);
    EXPECT_NEAR(one->width, font_width("math", "1", 21), kTol * 21);
    // A digit rises 0.74 of the size, and 0.74 * 21 = 15.54.
    EXPECT_NEAR(one->ascent, 15.54, kTol);
    EXPECT_NEAR(one->descent, 0.42, kTol);
}

TEST(MeasureFormula, ShortestFloatTexts) {
    EXPECT_EQ(shortest_float_text(0.0f), "0");
    // The product is formed in single precision, as in the size messages, and must print without a
    // tail of rounding digits.
    EXPECT_EQ(shortest_float_text(0.02f * 21.0f), "0.42");
    EXPECT_EQ(shortest_float_text(11.34f), "11.34");
    EXPECT_EQ(shortest_float_text(0.1f), "0.1");
    EXPECT_EQ(shortest_float_text(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(shortest_float_text(-std::numeric_limits<float>::infinity()), "-inf");
}

TEST(MathFontsPick, TheSmallestPreparedAtLeastAsLargeElseTheLargest) {
    const MathFonts& fonts = test_fonts().math;
    for (const auto* family : {&fonts.prose, &fonts.math, &fonts.math_it, &fonts.math_bf}) {
        ASSERT_FALSE(family->empty());
        // Sizes must rise strictly within a family. The checks below rely on it when they treat
        // front() as the smallest font and back() as the largest.
        for (std::size_t i = 1; i < family->size(); ++i) EXPECT_LT((*family)[i - 1]->FontSize, (*family)[i]->FontSize);
    }
    const auto& math = fonts.math;
    // A prepared size equal to the request is taken as it is, not passed over for the next larger
    // one.
    EXPECT_EQ(fonts.pick("math", math.front()->FontSize), math.front());
    EXPECT_EQ(fonts.pick("math", 1.0f), math.front());
    EXPECT_EQ(fonts.pick("math", 1000.0f), math.back());
    // No prepared size compares as at least NaN, so the search finds nothing and ends at the
    // largest, as it does for 1000.
    EXPECT_EQ(fonts.pick("math", std::nanf("")), math.back());
    // An unknown family name falls back to math and not to null.
    EXPECT_EQ(fonts.pick("other", 10.0f), fonts.pick("math", 10.0f));
    EXPECT_EQ(fonts.pick("prose", 10.0f), fonts.prose.front());
    // A set without fonts yields null, so code that picks from one must be ready for that.
    EXPECT_EQ(MathFonts{}.pick("math", 10.0f), nullptr);
}

TEST(MathFontsPick, FamiliesFallBackFaceByFace) {
    const MathFonts& set = test_fonts().math;
    // Each family's first face sets its Latin letters; the serif faces differ in width.
    struct Width {
        const char* family;
        const char* text;
    } widths[] = {{"math", "x"}, {"math-it", "x"}, {"math-bf", "x"}, {"prose", "i"}, {"math", "∑"}, {"math-it", "θ"}};
    for (const Width& w : widths) {
        SCOPED_TRACE(w.text);
        // FLT_MAX lifts the width limit and 0 turns wrapping off, so the text is measured as one
        // line.
        EXPECT_NEAR(set.pick(w.family, 20)->CalcTextSizeA(20, FLT_MAX, 0, w.text).x, font_width(w.family, w.text, 20),
                    kTol * 20);
    }
    // Symbols that the first face lacks come from a later one: a Greek letter in the italic
    // family, the menu triangle in the interface family (Liberation has none; DejaVu Sans has).
    struct Glyph {
        const char* family;
        ImWchar c;
    } glyphs[] = {
        {"math-it", u'θ'}, {"math", u'∑'},  {"math", u'⌈'},    {"math", u'′'},    {"prose", u'▾'},
        {"prose", u'≤'},   {"prose", u'€'}, {"math-bf", u'∑'}, {"math-it", u'∏'},
    };
    for (const Glyph& g : glyphs) {
        SCOPED_TRACE(g.family);
        // The ordinary lookup would return the fallback glyph for a missing character and hide the
        // gap; this one returns null.
        EXPECT_NE(set.pick(g.family, 20)->FindGlyphNoFallback(g.c), nullptr) << "U+" << std::hex << g.c;
    }
}

// Every character of every formula of the built-in model must have a glyph in the family that
// sets it, or the page would show the toolkit's '?' in its place.
void collect_texts(const quorin::JsonValue& node, std::map<std::string, std::set<char32_t>>& by_family) {
    // The items are read before the array check, and strings and numbers are walked further down,
    // so this relies on items() being usable and empty for values that are not arrays.
    const auto& items = node.items();
    if (!node.is_array() || items.empty() || !items[0].is_string()) return;
    const std::string& tag = items[0].text();
    auto add = [&](const std::string& family, const std::string& text) {
        // The loop has no step of its own: utf8_next moves i past the character it decodes.
        for (std::size_t i = 0; i < text.size();) by_family[family].insert(quorin::utf8_next(text, i));
    };
    if (tag.size() == 1 && std::string_view("nopr").find(tag[0]) != std::string_view::npos)
        add("math", items[1].text());
    if (tag == "i") add("math-it", items[1].text());
    if (tag == "k") add("math-bf", items[1].text());
    if (tag == "t") add("prose", items[1].text());
    if (tag == "L") add("math", items[1].text());
    // A node starts with its tag, a string, while a row of nodes starts with an array. That one
    // difference tells a child node from a list of them.
    auto is_node = [](const quorin::JsonValue& v) {
        return v.is_array() && !v.items().empty() && v.items()[0].is_string();
    };
    // Starts at 1 to skip the tag. An argument that is text or a number is no node and has no
    // items, so it falls through without effect.
    for (std::size_t i = 1; i < items.size(); ++i) {
        if (is_node(items[i])) {
            collect_texts(items[i], by_family);
            continue;
        }
        for (const auto& element : items[i].items()) {  // a row, or a matrix's rows
            if (is_node(element)) {
                collect_texts(element, by_family);
            } else {
                // Here the element is a matrix row and its items are cells. Cells that are no
                // nodes are turned away by the check at the top of the function.
                for (const auto& cell : element.items()) collect_texts(cell, by_family);
            }
        }
    }
}

TEST(MeasureFormula, EveryFormulaAndConditionOfTheModel) {
    const ModelData& model = model_data(*builtin_model_index("bayesian_statistics"));
    // Tied to the model's content: adding or removing an entry means changing this count and the
    // one for measured formulas near the end.
    ASSERT_EQ(model.caps.size(), 78u);
    const MathFonts fonts = test_fonts().math;
    // Sets keep one copy of each character per family, so the glyph check does not repeat itself
    // for every formula.
    std::map<std::string, std::set<char32_t>> chars;
    int formulas = 0, conditions = 0;
    for (const auto& [id, cap] : model.caps) {
        // Asserted because the value is dereferenced next; an entry without a formula stops the
        // whole test.
        ASSERT_TRUE(cap.math.has_value()) << id;
        const auto measured = measure_formula(fonts, *cap.math, 21.0f);
        EXPECT_TRUE(measured.ok()) << id << ": " << (measured.ok() ? "" : measured.error());
        formulas += measured.ok();
        collect_texts(*cap.math, chars);
        for (const auto& cond : cap.cond_math) {
            // Conditions may have no formula; those are skipped and not counted.
            if (!cond) continue;
            // Conditions are measured at 15.5 and formulas at 21, the sizes the fitting tests
            // start from as well.
            const auto m = measure_formula(fonts, *cond, 15.5f);
            EXPECT_TRUE(m.ok()) << id << ": " << (m.ok() ? "" : m.error());
            conditions += m.ok();
            collect_texts(*cond, chars);
        }
    }
    EXPECT_EQ(formulas, 78);
    EXPECT_GT(conditions, 90);
    const MathFonts& set = test_fonts().math;
    for (const auto& [name, cs] : chars) {
        for (char32_t c : cs) {
            // Different sizes can pick different prepared fonts, and a glyph present in one is no
            // proof for another, so the lookup is repeated at three sizes.
            for (float size : {10.5f, 15.5f, 21.0f}) {
                EXPECT_NE(set.pick(name, size)->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr)
                    << name << " lacks U+" << std::hex << static_cast<unsigned>(c);
            }
        }
    }
}

}  // namespace
}  // namespace kalvor
