// Sweep inputs: write-back in each input form, reading a number and a unit, sweep arithmetic.
#include "figures/sweep.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "figures_test_util.hpp"

namespace quorin {
namespace {

using figures_test::text_input;

// Runs the write-back and returns the text of the first entry whose name matches the spec. The
// marker string keeps a missing name distinct from an entry that holds empty text.
std::string swept_text(const SweepSpec& spec, double x, std::vector<InputEntry> inputs) {
    const auto changed = inputs_with_sweep_value(inputs, spec, x);
    for (const InputEntry& e : changed)
        if (e.name == spec.input) return e.value.text_value();
    return "<absent>";
}

TEST(SweepInputs, WriteBackInEachForm) {
    const std::vector<InputEntry> inputs = {text_input("m", "5 kg"), text_input("n", "3"),
                                            InputEntry{"v", InputValue::json_value(json_parse("[1, 2, 3]").value)},
                                            text_input("M", "1 2; 3 4"), text_input("t", "choose 12 items")};
    // Scalar form: the number is written in shortest form and the requested unit follows after one
    // space. With an empty unit there is no trailing space, so 1e-5 becomes exactly "1e-05".
    SweepSpec number;
    number.input = "m";
    number.request_unit = "kg";
    EXPECT_EQ(swept_text(number, 7.25, inputs), "7.25 kg");
    number.request_unit = "";
    EXPECT_EQ(swept_text(number, 1e-5, inputs), "1e-05");

    // Integer inputs round halves away from zero, so 6.5 gives 7 and -6.5 gives -7; rounding
    // halves to even would give 6 and -6. NaN has no integer value and is written as 0.
    SweepSpec integer;
    integer.input = "n";
    integer.integer = true;
    EXPECT_EQ(swept_text(integer, 6.5, inputs), "7");
    EXPECT_EQ(swept_text(integer, -6.5, inputs), "-7");
    EXPECT_EQ(swept_text(integer, NAN, inputs), "0");

    // Element form: the whole vector is rebuilt from values with only the zero-based index
    // replaced, and the JSON input comes back as comma-separated text. Whole numbers keep a ".0"
    // here, unlike in the scalar integer form.
    SweepSpec vector;
    vector.input = "v";
    vector.element = true;
    vector.index = 1;
    vector.values = {1, 2, 3};
    EXPECT_EQ(swept_text(vector, 9, inputs), "1.0, 9.0, 3.0");

    // The matrix is stored flat by rows, so index 3 with 2 columns is row 3 / 2 = 1, column 3 % 2
    // = 1: the last cell, where 4 becomes 0.5. Spaces separate columns and semicolons separate
    // rows.
    SweepSpec matrix;
    matrix.input = "M";
    matrix.element = true;
    matrix.matrix = true;
    matrix.columns = 2;
    matrix.index = 3;
    matrix.values = {1, 2, 3, 4};
    EXPECT_EQ(swept_text(matrix, 0.5, inputs), "1.0 2.0; 3.0 0.5");

    // The number sits inside a sentence, and source_begin and source_end bound it as a half-open
    // range. "choose " takes positions 0 to 6, so [7, 9) covers "12" and the text around it must
    // survive unchanged.
    SweepSpec inside;
    inside.input = "t";
    inside.source = "choose 12 items";
    inside.source_begin = 7;
    inside.source_end = 9;
    EXPECT_EQ(swept_text(inside, 15, inputs), "choose 15 items");

    // The other inputs are copied, in order; an unknown name changes nothing and adds nothing.
    const auto changed = inputs_with_sweep_value(inputs, integer, 4);
    // The size is asserted first because the lines below index into the result.
    ASSERT_EQ(changed.size(), inputs.size());
    EXPECT_EQ(changed[0].value, inputs[0].value);
    EXPECT_EQ(changed[2].value, inputs[2].value);
    SweepSpec unknown;
    unknown.input = "nope";
    const auto same = inputs_with_sweep_value(inputs, unknown, 4);
    ASSERT_EQ(same.size(), inputs.size());
    for (std::size_t i = 0; i < same.size(); ++i) EXPECT_EQ(same[i].value, inputs[i].value);
}

// The want field is empty when the text must be rejected. An accepted text gives the number and
// the trimmed rest as its unit, which is an empty string when nothing follows. An exponent counts
// only if digits follow the e, so "2e" reads as 2 with unit "e". Underflow is accepted as 0
// ("1e-400"), while overflow ("1e999") is rejected. U+2212 works as a minus sign.
TEST(SweepInputs, NumberAndUnit) {
    struct Case {
        const char* text;
        std::optional<std::pair<double, std::string>> want;
    } cases[] = {
        {"  3.5 kg ", std::pair{3.5, std::string("kg")}},
        {"-2e3 m", std::pair{-2000.0, std::string("m")}},
        {"+4", std::pair{4.0, std::string()}},
        {"\u22127 s", std::pair{-7.0, std::string("s")}},
        {"2e", std::pair{2.0, std::string("e")}},
        {"2e+", std::pair{2.0, std::string("e+")}},
        {".5", std::pair{0.5, std::string()}},
        {"5.", std::pair{5.0, std::string()}},
        {"12 cm^2", std::pair{12.0, std::string("cm^2")}},
        {"1e-400", std::pair{0.0, std::string()}},
        {".", std::nullopt},
        {"abc", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1e999", std::nullopt},
        {"5 * x", std::nullopt},
        {"3 (a)", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(number_and_unit(c.text), c.want) << c.text;
}

// A candidate is dropped when its input is declared "number" and its value matches a node name: 2
// equals node "2". The same value under an "integer" declaration is kept, and so are 2.5 and 7,
// which name no node.
TEST(SweepInputs, GraphNodeNumbersAreNotSwept) {
    std::vector<InputDecl> decls(2);
    decls[0].symbol = "source";
    decls[0].type = "number";
    decls[1].symbol = "count";
    decls[1].type = "integer";
    SweepSpec s;
    s.value = 2;
    s.input = "source";
    const std::vector<std::string> nodes = {"1", "2", "3"};
    EXPECT_FALSE(keep_sweep_candidate(nodes, decls, s));
    s.input = "count";
    EXPECT_TRUE(keep_sweep_candidate(nodes, decls, s));
    s.input = "source";
    s.value = 2.5;
    EXPECT_TRUE(keep_sweep_candidate(nodes, decls, s));
    s.value = 7;
    EXPECT_TRUE(keep_sweep_candidate(nodes, decls, s));
}

// Builds a spec with only name, value and integer flag set, leaving the remaining fields at their
// defaults so that each test changes just the setting it is about.
SweepSpec spec_of(double v, bool integer = false) {
    SweepSpec s;
    s.input = "x";
    s.value = v;
    s.integer = integer;
    return s;
}

TEST(SweepArithmetic, Ranges) {
    struct Case {
        SweepSpec spec;
        double lo, hi;
    };
    SweepSpec stepped = spec_of(2);
    stepped.step = 0.5;
    SweepSpec logged = spec_of(5);
    logged.log = true;
    SweepSpec wide0 = spec_of(0);
    wide0.wide = true;
    SweepSpec pinned = spec_of(2);
    pinned.lower = 1;
    pinned.upper = 1;
    SweepSpec pinned_int = spec_of(2, true);
    pinned_int.upper = 0;
    // Plain reals extend 75% of the magnitude each way, so 2 gives 2 - 1.5 to 2 + 1.5, and zero
    // falls back to plus or minus 1. A step of 0.5 spans eight steps each way, 2 - 4 to 2 + 4. The
    // log form goes a factor of ten each way. A limit never cuts off the current value: with both
    // limits at 1 and value 2, the range is 1 to 2.
    const Case cases[] = {
        {spec_of(3, true), 0, 7},
        {spec_of(-3, true), -7, 1},
        {spec_of(0, true), 0, 4},
        {spec_of(12, true), -8, 32},
        {spec_of(9, true), 2, 16},
        {spec_of(2), 0.5, 3.5},
        {spec_of(-2), -3.5, -0.5},
        {spec_of(0), -1, 1},
        {stepped, -2, 6},
        {logged, 0.5, 50},
        {wide0, -3, 3},
        {pinned, 1, 2},
        {pinned_int, 0, 4},
    };
    for (const Case& c : cases) {
        const auto [lo, hi] = sweep_range(c.spec);
        EXPECT_DOUBLE_EQ(lo, c.lo) << c.spec.value;
        EXPECT_DOUBLE_EQ(hi, c.hi) << c.spec.value;
    }
}

TEST(SweepArithmetic, Values) {
    struct Case {
        SweepSpec spec;
        std::size_t n;
        std::vector<double> xs;
    };
    SweepSpec stepped = spec_of(2);
    stepped.step = 0.5;
    SweepSpec logged = spec_of(5);
    logged.log = true;
    SweepSpec wide0 = spec_of(0);
    wide0.wide = true;
    SweepSpec preset = spec_of(10);
    preset.preset = std::vector<double>{7, NAN, 13};
    // The count n is a target, not an exact size. Integers use a whole stride: -7 to 1 holds nine
    // integers, too many for 8, so the stride becomes 2 and five values remain. The current value
    // must be among the results, so wide0 gains a 0 between -1 and 1. The preset list loses its
    // NaN and gains 10 in sorted position.
    const Case cases[] = {
        {spec_of(3, true), 8, {0, 1, 2, 3, 4, 5, 6, 7}},
        {spec_of(-3, true), 8, {-7, -5, -3, -1, 1}},
        {spec_of(0, true), 8, {0, 1, 2, 3, 4}},
        {spec_of(12, true), 9, {-8, -3, 2, 7, 12, 17, 22, 27, 32}},
        {spec_of(2), 5, {0.5, 1.25, 2.0, 2.75, 3.5}},
        {spec_of(0), 5, {-1, -0.5, 0, 0.5, 1}},
        {stepped, 4, {1, 1.5, 2, 2.5, 3}},
        {logged, 5, {0.5, 0.5 * std::sqrt(10.0), 5, 5 * std::sqrt(10.0), 50}},
        {wide0, 4, {-3, -1, 0, 1, 3}},
        {preset, 5, {7, 10, 13}},
    };
    for (const Case& c : cases) {
        const auto xs = sweep_values(c.spec, c.n);
        ASSERT_EQ(xs.size(), c.xs.size()) << c.spec.value;
        for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.xs[i], 1e-12) << c.spec.value << " #" << i;
    }
    // An even count puts 7.3 between the two middle grid points, so it is inserted as a seventh
    // value.
    EXPECT_EQ(sweep_values(spec_of(7.3), 6).size(), 7u);
    // With room for 31 points the full range of -2 to 6 at step 0.5 is used, which is 8 / 0.5 + 1
    // = 17 values; the count does not make the step finer.
    SweepSpec big_step = spec_of(2);
    big_step.step = 0.5;
    const auto seventeen = sweep_values(big_step, 31);
    ASSERT_EQ(seventeen.size(), 17u);
    EXPECT_EQ(seventeen.front(), -2);
    EXPECT_EQ(seventeen.back(), 6);
}

// The order visits both ends first, then the midpoints of ever smaller gaps, so a partly finished
// sweep already spans the range. For 9 points that is 0 and 8, then 4, then 2 and 6, then the odd
// indices.
TEST(SweepArithmetic, BisectionOrderAndNames) {
    EXPECT_EQ(bisection_order(0), std::vector<std::size_t>{});
    EXPECT_EQ(bisection_order(1), std::vector<std::size_t>{0});
    EXPECT_EQ(bisection_order(5), (std::vector<std::size_t>{0, 4, 2, 1, 3}));
    EXPECT_EQ(bisection_order(9), (std::vector<std::size_t>{0, 8, 4, 2, 6, 1, 3, 5, 7}));
    // Whatever the size, the order must be a permutation: sorting it has to give back 0 to n - 1
    // with no index lost or repeated.
    for (std::size_t n : {2u, 3u, 17u, 41u}) {
        auto order = bisection_order(n);
        std::sort(order.begin(), order.end());
        ASSERT_EQ(order.size(), n);
        for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(order[i], i);
    }

    // Displayed indices are one-based: index 2 shows as 3, and flat index 5 with 3 columns is row
    // 1, column 2, shown as [2,3]. A column count of 0 is handled as a single column, giving
    // [6,1].
    SweepSpec w = spec_of(1);
    w.input = "w";
    w.element = true;
    w.index = 2;
    EXPECT_EQ(input_short_name(w), "w[3]");
    w.input = "A";
    w.matrix = true;
    w.columns = 3;
    w.index = 5;
    EXPECT_EQ(input_short_name(w), "A[2,3]");
    w.columns = 0;
    EXPECT_EQ(input_short_name(w), "A[6,1]");
    SweepSpec t = spec_of(12, true);
    t.input = "text";
    t.source = "12 items";
    EXPECT_EQ(input_short_name(t), "the number in text");

    // Only the first letter of the label is capitalised. The unit "1" stands for a dimensionless
    // quantity and is left out of the axis text.
    SweepSpec labelled = spec_of(1);
    labelled.label = "posterior mean of the group";
    labelled.unit = "kg";
    EXPECT_EQ(x_axis_label(labelled), "Posterior mean of the group (kg)");
    labelled.unit = "1";
    EXPECT_EQ(x_axis_label(labelled), "Posterior mean of the group");

    // Every length is listed when the total fits the limit; otherwise the lengths are thinned
    // evenly, keeping 1 and the total. For 10 with a limit of 4 the stride is 9 / 3 = 3.
    EXPECT_EQ(prefix_lengths(12, 40).size(), 12u);
    EXPECT_EQ(prefix_lengths(100, 40).size(), 40u);
    EXPECT_EQ(prefix_lengths(100, 40).front(), 1u);
    EXPECT_EQ(prefix_lengths(100, 40).back(), 100u);
    EXPECT_EQ(prefix_lengths(10, 4), (std::vector<std::size_t>{1, 4, 7, 10}));
}

}  // namespace
}  // namespace quorin
