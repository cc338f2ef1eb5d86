/*
 * Checks how an explanation template becomes text: a placeholder is recognised after its opening
 * brace, its value is looked up in a JSON context of inputs and outputs, and the value is written
 * in a short form. The tables test these steps first one by one and then together through
 * fill_explanation. An absent optional means that no text can be given, and it spreads from a
 * nested value to the whole result. The last two tests cover numbers that would look alike at six
 * digits: they are given to explain_number_texts as a group, and the result is passed along when
 * each one is written.
 */
#include "core/explain.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorin {
namespace {

// The parse is checked here so that a typing error in a table shows up as such and not as a wrong
// explanation.
JsonValue parse(const char* text) {
    JsonParsed p = json_parse(text);
    EXPECT_TRUE(p) << text;
    return p.value;
}

TEST(ExplainValueText, ByKindOfValue) {
    struct Case {
        const char* json;
        // Absent and empty differ: null has no text at all, while the JSON string "" has the empty
        // one.
        std::optional<std::string> text;
    };
    // A null inside a list or an object takes the text from the whole value. The integer -0 is
    // shown as 0, but -0.0 keeps its sign. An object with exactly the keys re and im, in either
    // order, is a complex number; the sign between its parts is that of im, so -2 gives "1 - 2i"
    // and -0.0 gives "1 - 0i". Both parts have to be numbers.
    const Case cases[] = {
        {"null", std::nullopt},
        {"true", "yes"},
        {"false", "no"},
        // integers are shown as written, whatever their size
        {"1234567", "1234567"},
        {"123456789012345678901234567890", "123456789012345678901234567890"},
        {"-0", "0"},
        {"-12", "-12"},
        // any other number: 6 significant digits in the general format
        {"1234567.0", "1.23457e+06"},
        {"2.5", "2.5"},
        {"0.30000000000000004", "0.3"},
        {"123456.5", "123456"},  // ties to even
        {"1e-7", "1e-07"},
        {"1E2", "100"},
        {"-2.5e-05", "-2.5e-05"},
        {"-0.0", "-0"},
        {"1e400", "inf"},
        {"-1e400", "-inf"},
        {R"("10")", "10"},
        {R"("")", ""},
        {R"([1, true, "a"])", "[1, yes, a]"},
        {"[1, null]", std::nullopt},
        {"[]", "[]"},
        {"[[1, 2.50], [3]]", "[[1, 2.5], [3]]"},
        {R"({"a": 1})", "{a: 1}"},
        {R"({"a": 1, "b": [false]})", "{a: 1, b: [no]}"},
        {R"({"a": null})", std::nullopt},
        {"{}", "{}"},
        // complex numbers
        {R"({"re": 1, "im": -2})", "1 - 2i"},
        {R"({"re": 1, "im": 0})", "1 + 0i"},
        {R"({"im": 0.5, "re": 1234567})", "1.23457e+06 + 0.5i"},
        {R"({"re": 1, "im": -0.0})", "1 - 0i"},
        {R"({"re": 1, "im": "x"})", std::nullopt},
        {R"({"re": null, "im": 1})", std::nullopt},
        // three keys is an ordinary object
        {R"({"re": 1, "im": 2, "z": 3})", "{re: 1, im: 2, z: 3}"},
        {R"({"re": 1, "x": 2})", "{re: 1, x: 2}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(explain_value_text(parse(c.json)), c.text) << c.json;
    }
}

TEST(ExplainPlaceholder, ReadsOnlyTheExactForm) {
    struct Case {
        // The text starts just after the opening brace, which the caller has already passed.
        const char* after_brace;
        bool found;
        PlaceholderKind kind;
        const char* name;
        // Counts from after the opening brace up to and including the closing one: "in:n}" is 5. A
        // caller can skip that many characters to go on behind the placeholder.
        std::size_t length;
    };
    const Case cases[] = {
        {"in:n} rest", true, PlaceholderKind::In, "n", 5},
        {"out:mean_2}", true, PlaceholderKind::Out, "mean_2", 11},
        {"val:_x}", true, PlaceholderKind::Val, "_x", 7},
        {"unit:m}", true, PlaceholderKind::Unit, "m", 7},
        {"in:}", false, {}, "", 0},
        {"in:2a}", false, {}, "", 0},
        {"in:a b}", false, {}, "", 0},
        {" in:a}", false, {}, "", 0},
        {"IN:a}", false, {}, "", 0},
        {"in:a", false, {}, "", 0},
        {"x}", false, {}, "", 0},
        {"in:é}", false, {}, "", 0},
        {"in:a:b}", false, {}, "", 0},
        // the kind runs to the first colon, however far away
        {"x} and {in:n}", false, {}, "", 0},
    };
    for (const auto& c : cases) {
        auto p = read_placeholder(c.after_brace);
        // Fatal, because a wrong answer here would make the reads of *p below invalid. Rows
        // without a placeholder stop at the continue, so their kind, name and length are mere
        // fillers.
        ASSERT_EQ(p.has_value(), c.found) << c.after_brace;
        if (!p) continue;
        EXPECT_EQ(p->kind, c.kind) << c.after_brace;
        EXPECT_EQ(p->name, c.name) << c.after_brace;
        EXPECT_EQ(p->length, c.length) << c.after_brace;
    }
}

TEST(ExplainFill, Templates) {
    struct Case {
        const char* tmpl;
        const char* context;
        std::optional<std::string> text;
    };
    // The unit "1" marks a plain number: it is not written after the value, and {unit:m} has no
    // text for it.
    const char* mean = R"({"outputs": {"m": {"value": 2.5, "unit": "1"}}})";
    const char* mean_kg = R"({"outputs": {"m": {"value": 2.5, "unit": "kg"}}})";
    // "m" stands in both maps with different values, which shows where each kind looks: {val:m}
    // finds the output 0.125, {in:m} the input 7. The units here are empty, null or missing, and
    // none of them adds anything to the text.
    const char* both = R"({"inputs": {"n": {"value": "10", "unit": ""}, "m": {"value": 7}},
                          "outputs": {"m": {"value": 0.125, "unit": null}, "p": {"value": true}}})";
    // Without outputs, {val:m} and {unit:m} fall back to the input, while {out:m} fails.
    const char* input_only = R"({"inputs": {"m": {"value": 3, "unit": "s"}}})";
    // Braces that form no placeholder are copied as they stand. In "{{in:n}}" the first brace is
    // plain text and reading starts again at the second, which gives "{10}".
    const Case cases[] = {
        {"The mean is {out:m}.", mean, "The mean is 2.5."},
        {"The mean is {out:m}.", mean_kg, "The mean is 2.5 kg."},
        {"{val:m} in {unit:m}", mean_kg, "2.5 kg in kg"},
        {"{unit:m}", mean, std::nullopt},
        {"{val:q}", mean, std::nullopt},
        {"{out:m}", input_only, std::nullopt},
        {"{val:m}", input_only, "3 s"},
        {"{in:m}", input_only, "3 s"},
        {"{unit:m}", input_only, "s"},
        // outputs are searched before inputs
        {"{val:m} and {in:m}", both, "0.125 and 7"},
        {"n = {in:n}; p: {out:p}", both, "n = 10; p: yes"},
        // a failure anywhere empties the whole result
        {"{in:n} then {out:zz}", both, std::nullopt},
        {"{x} and {in:n}", both, "{x} and 10"},
        {"{in:} {in:2a} {in:a b} { in:a} {IN:a} {in:n}", both, "{in:} {in:2a} {in:a b} { in:a} {IN:a} 10"},
        {"{{in:n}}", both, "{10}"},
        {"plain text: no braces", "null", "plain text: no braces"},
        {"", "{}", ""},
        {"trailing {", "{}", "trailing {"},
        {"a } b : c", "{}", "a } b : c"},
        // missing or mistyped maps count as empty
        {"{in:n}", R"({"inputs": [1]})", std::nullopt},
        {"{out:m}", R"({"outputs": {"m": 5}})", std::nullopt},
        {"{out:m}", R"({"outputs": {"m": {"unit": "kg"}}})", std::nullopt},
        {"{out:m}", R"({"outputs": {"m": {"value": null}}})", std::nullopt},
        // a unit that is not a string is written as compact JSON
        {"{out:m}", R"({"outputs": {"m": {"value": 1, "unit": [1, 2]}}})", "1 [1,2]"},
        {"{out:m}", R"({"outputs": {"m": {"value": [1.5, 2], "unit": "m"}}})", "[1.5, 2] m"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fill_explanation(c.tmpl, parse(c.context)), c.text) << c.tmpl << " with " << c.context;
    }
}

TEST(ExplainValueText, NumbersOfOneAnswerReadApart) {
    // The outputs of Gamma(1e12, 1)'s highest-density interval and of a Laplace approximation near
    // 1; an integer keeps its text and is no part of the group.
    const JsonValue lower = parse("999998040000.0"), upper = parse("1000001960000.0"), width = parse("3920000.0");
    // At six digits the upper limit would read 1e+12. Within the group it gets a seventh digit,
    // 1.000002e+12, while the other two keep their short form.
    const NumberTexts hdi = explain_number_texts({&lower, &upper, &width});
    EXPECT_EQ(explain_value_text(lower, hdi), "9.99998e+11");
    EXPECT_EQ(explain_value_text(upper, hdi), "1.000002e+12");
    EXPECT_EQ(explain_value_text(width, hdi), "3.92e+06");
    // Without the group the same number falls back to six digits, so the extra digit comes from
    // hdi alone.
    EXPECT_EQ(explain_value_text(upper), "1e+12");

    const JsonValue limits = parse("[0.999999999994, 1.0]"), mode = parse(R"({"re": 0.999999999998, "im": 0})"),
                    count = parse("999999999999");
    // Numbers inside a list or a complex value join the group as well, and a null pointer in the
    // list is accepted. At six digits 0.999999999994 and 0.999999999998 would both read 1.
    const NumberTexts near_one = explain_number_texts({&limits, &mode, &count, nullptr});
    EXPECT_EQ(explain_value_text(limits, near_one), "[0.999999999994, 1]");
    EXPECT_EQ(explain_value_text(mode, near_one), "0.999999999998 + 0i");
    EXPECT_EQ(explain_value_text(count, near_one), "999999999999");
}

TEST(ExplainFill, NumbersOfOneAnswerReadApart) {
    const JsonValue context = parse(R"({"inputs": {"shape": {"value": 1e12}},
        "outputs": {"lower": {"value": 999998040000.0}, "upper": {"value": 1000001960000.0},
                    "width": {"value": 3920000.0}}})");
    // No group is passed in: the filling finds the numbers that need more digits by itself.
    // Otherwise the shape and the upper limit would both read 1e+12 in one sentence.
    EXPECT_EQ(fill_explanation("Gamma({in:shape}): [{out:lower}, {out:upper}], of width {out:width}.", context),
              "Gamma(1e+12): [9.99998e+11, 1.000002e+12], of width 3.92e+06.");
}

}  // namespace
}  // namespace quorin
