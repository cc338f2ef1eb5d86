/*
 * Runs relations from a small test pack through formula_branch and checks the complete Answer:
 * outcome, message, value, SI inputs, echoed inputs and assumptions. One engine is built before
 * the first test and shared by the whole suite, and run() looks up a relation in it by key.
 * Refusals are held in one table with their exact wording, so a change to a message has to be made
 * there too. The later tests follow solved answers, defaults, temperature differences and the
 * route through solve().
 */
#include "core/formula_branch.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/formula_packs.hpp"

namespace quorin {
namespace {

using test::form;

// The order of the pairs is kept, and repeated names stay as separate entries. Tests rely on both,
// since the answer lists its inputs in the order given.
std::vector<InputEntry> texts(std::initializer_list<std::pair<const char*, const char*>> items) {
    std::vector<InputEntry> out;
    for (const auto& [name, text] : items) out.push_back(InputEntry{name, InputValue::text(text)});
    return out;
}

// GoogleTest creates a new fixture object for each test, so the engine has to be static to outlive
// them.
class FormulaBranch : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. The tests share the result, so changing a
    // relation here can affect several of them.
    static void SetUpTestSuite() {
        // Variants of one relation need their own keys, since tests look them up by key. The
        // variants differ in one point: a failed dimension check, a default value, a default
        // written as text with spaces around it, or a default in a unit that cannot be read.
        const std::string relations[] = {
            test::speed_relation(),
            test::speed_relation("speed_unchecked", false),
            test::square_relation("sq", "any"),
            test::exp_relation("grow", 1, "any"),
            test::exp_relation("shrink", -1, "nonnegative"),
            test::difference_relation(),
            test::warming_relation(),
            test::warming_relation("warm_default", R"({"value": 5, "unit": "°C"})"),
            test::weight_relation("weight", R"({"value": 9.80665, "unit": "m/s^2"})"),
            test::weight_relation("weight_std", R"({"value": " 9.80665 ", "unit": "m/s^2",
                                                   "assumption": "standard gravity"})"),
            test::weight_relation("weight_bad_unit", R"({"value": 9.80665, "unit": "furlong"})"),
            R"({"key": "cancel", "name": "Forms", "equation": "x = log1p of -1", "lhs": "x", "order": ["x"],
                "symbols": {"x": {"kind": "number"}},
                "forms": {"x": [)" +
                form(R"({"f": "log1p", "a": [{"n": -1}]})") + R"(]},
                "residual_terms": [], "residual_bounded": [], "dimensions_consistent": true})",
        };
        std::string joined;
        // The pack loader gets the relations as one comma-separated string. The comma goes in
        // front of each one but the first, because JSON allows no trailing comma.
        for (const auto& r : relations) joined += (joined.empty() ? "" : ",") + r;
        // The suite owns this object through a raw pointer and frees it in TearDownTestSuite.
        engine_ = new Engine(test::load_test_pack(joined));
    }
    static void TearDownTestSuite() {
        delete engine_;
        engine_ = nullptr;
    }
    // Leaving out the target lets the branch work out the unknown from the inputs that are
    // missing.
    static Answer run(const std::string& key, const std::vector<InputEntry>& inputs,
                      std::optional<std::string> target = std::nullopt) {
        return formula_branch(*engine_, test::relation_of(*engine_, key), inputs, target);
    }
    static Engine* engine_;
};

Engine* FormulaBranch::engine_ = nullptr;

TEST_F(FormulaBranch, RefusalsAndTheirMessages) {
    // This list names a quantity by its kind (d is a length), while the NEEDS_INPUT messages use
    // its description (d is a distance). The two wordings are deliberately distinct in the
    // expected texts.
    const char* speeds = "d (length, m), t (time, s), v (speed, m/s)";
    // An empty target stands for a call without one, which differs from naming the quantity that
    // would be found anyway.
    struct Case {
        const char* key;
        std::vector<InputEntry> inputs;
        std::optional<std::string> target;
        const char* outcome;
        std::string message;
    };
    // With d alone given, v is the left-hand side and becomes the target, so t is the one input
    // asked for. A bad value is echoed in the user's unit, -0.5 min and not -30 s. Sizes out of
    // range print a power of ten rounded down: e^1000 is 10^434.3, shown as 1e434, and e^-740 is
    // 10^-321.4, shown as 1e-322. In the last rows the gap 2.5e-12 is about 11000 times the
    // spacing of doubles near 1, leaving some digits, while 3.6e-15 is about 16 times that
    // spacing.
    const Case cases[] = {
        {"speed",
         texts({{"x", "1"}}),
         {},
         "INVALID_INPUT",
         std::string("'x' is not an input of speed. It takes: ") + speeds + "."},
        {"speed", texts({{"d", "5 s"}}), {}, "INVALID_INPUT", "d is a length: its unit must be like m, not 's'."},
        {"speed",
         texts({{"d", "abc"}}),
         {},
         "INVALID_INPUT",
         "cannot read d='abc': give a number and a unit of length (e.g. '3 m')."},
        {"speed",
         texts({{"d", "3 furlong"}}),
         {},
         "INVALID_INPUT",
         "cannot read d='3 furlong': give a number and a unit of length (e.g. '3 m')."},
        {"speed", texts({{"d", "10"}, {"t", "2"}, {"v", "5"}}), "v", "INVALID_INPUT",
         "v is given as an input and asked for as the target."},
        // the target is resolved like an input name: "speed" is the kind of v
        {"speed", texts({{"d", "10"}, {"t", "2"}, {"v", "5"}}), "speed", "INVALID_INPUT",
         "v is given as an input and asked for as the target."},
        {"speed", texts({{"d", "10"}, {"t", "2"}}), "w", "INVALID_INPUT",
         std::string("target 'w' is not a quantity of speed. It has: ") + speeds + "."},
        {"speed",
         texts({{"d", "10"}, {"t", "2"}, {"v", "5"}}),
         {},
         "INVALID_INPUT",
         "every quantity of speed is given; leave out the one to compute (or pass target=)."},
        {"speed",
         texts({{"d", "10"}}),
         {},
         "NEEDS_INPUT",
         "speed needs t (time, s). Example: solve('speed', d='... m', t='... s')."},
        // two missing, none of them the left-hand side: nothing to aim at
        {"speed",
         texts({{"v", "10"}}),
         {},
         "NEEDS_INPUT",
         "speed needs d (distance, m), t (time, s). Example: solve('speed', d='... m', t='... s')."},
        {"speed", texts({{"d", "10"}}), "t", "NEEDS_INPUT",
         "speed needs v (speed, m/s). Example: solve('speed', d='... m', v='... m/s')."},
        {"weight_bad_unit",
         texts({{"m", "2"}}),
         {},
         "NEEDS_INPUT",
         "weight_bad_unit needs g (acceleration, m/s^2). Example: solve('weight_bad_unit', m='... kg', g='... "
         "m/s^2')."},
        // the solver's outcomes, prefixed with the relation's name
        {"speed",
         texts({{"d", "10 m"}, {"t", "-1 s"}}),
         {},
         "INVALID_INPUT",
         "Average speed: time (t) must be greater than zero, but it was given as -1 s. Check this input."},
        {"speed",
         texts({{"d", "10"}, {"t", "-0.5 min"}}),
         {},
         "INVALID_INPUT",
         "Average speed: time (t) must be greater than zero, but it was given as -0.5 min. Check this input."},
        {"speed",
         texts({{"v", "-3"}, {"t", "2"}}),
         {},
         "INVALID_INPUT",
         "Average speed: with these inputs, distance (d) would come out as -6 m, which is impossible: it must be "
         "greater than zero. These inputs cannot all hold at once: check each value and its unit."},
        {"sq",
         texts({{"a", "4"}}),
         {},
         "AMBIGUOUS",
         "Square: these inputs allow 2 values of number (x): 2, -2. The formula alone cannot choose between them; "
         "use a capability or a condition that tells them apart."},
        {"sq",
         texts({{"a", "-4"}}),
         {},
         "INVALID_INPUT",
         "Square: with these inputs, no real value of number (x) satisfies the formula (it would need, for example, "
         "the square root or logarithm of a negative number, or a division by zero). These inputs cannot all hold at "
         "once: check each value and its unit."},
        {"grow",
         texts({{"k", "1000"}}),
         {},
         "OUT_OF_SCOPE",
         "Growth: with these inputs, size (y) comes out at about 1e434 m, larger than the largest number this program "
         "can represent (about 1e308)."},
        {"grow",
         texts({{"k", "-740"}}),
         {},
         "OUT_OF_SCOPE",
         "Growth: with these inputs, size (y) comes out at about 1e-322 m, smaller than the smallest number this "
         "program can represent (about 1e-308): it is effectively zero."},
        {"shrink",
         texts({{"k", "1000"}}),
         {},
         "INVALID_INPUT",
         "Growth: with these inputs, size (y) would come out at about -1e434 m, which is impossible: it must be zero "
         "or more. These inputs cannot all hold at once: check each value and its unit."},
        {"cancel",
         {},
         {},
         "OUT_OF_SCOPE",
         "Forms: with these inputs number (x) cannot be computed reliably: nearly equal quantities cancel in the "
         "formula and no digit of the result survives in double precision. Check each value and its unit."},
        // cancellation: about 3 digits survive, then none
        {"diff",
         texts({{"a", "1.0000000000025"}, {"b", "1"}}),
         {},
         "OUT_OF_SCOPE",
         "Difference: with these inputs only about 3 significant digits of gap (d) are certain (nearly equal "
         "quantities cancel in the formula): gap \u2248 2.5e-12 m. Give the inputs with more significant digits, or "
         "check that they are not almost equal by mistake."},
        {"diff",
         texts({{"a", "1.0000000000000036"}, {"b", "1"}}),
         {},
         "OUT_OF_SCOPE",
         "Difference: with these inputs gap (d) cannot be computed reliably: nearly equal quantities cancel in the "
         "formula. Give the inputs with more significant digits, or check that they are not almost equal by "
         "mistake."},
    };
    // Expectations do not stop the loop, so one run reports each row that is off; the expected
    // message identifies it.
    for (const auto& c : cases) {
        Answer a = run(c.key, c.inputs, c.target);
        EXPECT_EQ(a.outcome, c.outcome) << c.message;
        EXPECT_EQ(a.message, c.message);
        // A refusal carries no number in value, even where the message quotes an approximate one,
        // such as the gap of 2.5e-12.
        EXPECT_FALSE(a.value.has_value()) << c.message;
    }
}

TEST_F(FormulaBranch, RefusalsAfterSolvingNameTheTarget) {
    Answer a = run("sq", texts({{"a", "4"}}));
    // Once the solver has run, the refusal still says which quantity was sought and with which SI
    // inputs. The target field stays empty, unlike in a solved answer, so a caller has to read
    // solved_for here.
    EXPECT_EQ(a.solved_for, "x");
    // Asserted, not expected, because the next lines index the vector.
    ASSERT_EQ(a.si.size(), 1u);
    EXPECT_EQ(a.si[0].first, "a");
    EXPECT_EQ(a.si[0].second, 4.0);
    EXPECT_FALSE(a.target.has_value());
    // refusals before solving carry nothing but the outcome and message
    Answer b = run("speed", texts({{"x", "1"}}));
    EXPECT_FALSE(b.solved_for.has_value());
    EXPECT_TRUE(b.si.empty());
}

TEST_F(FormulaBranch, SolvedAnswerInFull) {
    Answer a = run("speed", texts({{"d", "10 km"}, {"t", "2 h"}}));
    EXPECT_EQ(a.outcome, "SOLVED");
    EXPECT_EQ(a.message, "");
    // Computed in SI units: 10000 m / 7200 s.
    EXPECT_EQ(a.value, 1.3888888888888888);
    ASSERT_EQ(a.si.size(), 2u);
    EXPECT_EQ(a.si[0], (std::pair<std::string, double>("d", 10000.0)));
    EXPECT_EQ(a.si[1], (std::pair<std::string, double>("t", 7200.0)));
    // A single result goes in value; the plural field stays empty.
    EXPECT_TRUE(a.values.empty());
    EXPECT_EQ(a.phrase, "speed");
    EXPECT_EQ(a.assumptions, (std::vector<std::string>{"constant speed", "the situation is: straight line"}));
    EXPECT_EQ(a.name, "Average speed");
    EXPECT_EQ(a.equation, "v = d / t");
    ASSERT_EQ(a.given.size(), 2u);
    EXPECT_EQ(a.given[0].name, "d");
    EXPECT_EQ(a.given[0].unit, "m");
    // The echoed input pairs the SI value and unit with the text as it was typed: 10000 and m
    // beside "10 km".
    EXPECT_EQ(a.given[0].value, 10000.0);
    EXPECT_EQ(a.given[0].text, "10 km");
    EXPECT_EQ(a.given[1].text, "2 h");
    EXPECT_EQ(a.unit, "m/s");
    EXPECT_EQ(a.solved_for, "v");
    EXPECT_EQ(a.target, "v");
}

TEST_F(FormulaBranch, InputsByKindDescriptionAndRepeat) {
    // "distance" is d's description; a repeated name keeps its first place, with the later value
    Answer a = run("speed", texts({{"distance", "1 km"}, {"t", "10"}, {"d", "20"}}));
    EXPECT_EQ(a.outcome, "SOLVED");
    // The later d = 20 wins, giving 20 / 10 = 2; with the first entry, 1 km, it would be 100.
    EXPECT_EQ(a.value, 2.0);
    // Three entries were passed, but two of them name d, so two quantities remain.
    ASSERT_EQ(a.si.size(), 2u);
    EXPECT_EQ(a.si[0], (std::pair<std::string, double>("d", 20.0)));
    // A bare number is echoed with the unit it was taken to have, so the reader can see the
    // assumption.
    EXPECT_EQ(a.given[0].text, "20 m");
    // bare numbers take the kind's unit; Int and Float inputs too
    Answer b = run("speed", {InputEntry{"d", InputValue::integer(9)}, InputEntry{"t", InputValue::real(4.5)}});
    EXPECT_EQ(b.outcome, "SOLVED");
    EXPECT_EQ(b.value, 2.0);
}

TEST_F(FormulaBranch, DifferenceKindsTakeNoOffset) {
    Answer a = run("warm", texts({{"T1", "20 °C"}, {"dT", "5 °C"}}));
    EXPECT_EQ(a.outcome, "SOLVED");
    ASSERT_EQ(a.si.size(), 2u);
    // A temperature is shifted to kelvin, 20 + 273.15.
    EXPECT_EQ(a.si[0].second, 293.15);
    // A difference is scaled but not shifted: 5 °C stays 5 K. With the offset it would be 278.15,
    // and the sum below 571.3 in place of 298.15.
    EXPECT_EQ(a.si[1].second, 5.0);
    EXPECT_EQ(a.value, 298.15);
    EXPECT_EQ(a.unit, "K");
    // a default difference in degrees Celsius is a difference too
    Answer b = run("warm_default", texts({{"T1", "20 °C"}}));
    EXPECT_EQ(b.outcome, "SOLVED");
    ASSERT_EQ(b.si.size(), 2u);
    // The default is converted by the same rule as a typed input and joins the SI list after it.
    EXPECT_EQ(b.si[1], (std::pair<std::string, double>("dT", 5.0)));
    EXPECT_EQ(b.value, 298.15);
}

TEST_F(FormulaBranch, Defaults) {
    Answer a = run("weight", texts({{"m", "2"}}));
    EXPECT_EQ(a.outcome, "SOLVED");
    // m = 2 times the default g: 2 * 9.80665.
    EXPECT_EQ(a.value, 19.6133);
    ASSERT_EQ(a.given.size(), 2u);
    EXPECT_EQ(a.given[1].name, "g");
    EXPECT_EQ(a.given[1].unit, "m/s^2");
    // This default has no assumption text, so nothing follows the prefix, and the assumptions list
    // falls back to "default g".
    EXPECT_EQ(a.given[1].text, "default: ");
    EXPECT_EQ(a.assumptions, (std::vector<std::string>{"default g"}));
    ASSERT_EQ(a.si.size(), 2u);
    EXPECT_EQ(a.si[1], (std::pair<std::string, double>("g", 9.80665)));

    Answer b = run("weight_std", texts({{"m", "2"}}));
    // The default is the string " 9.80665 " here; the spaces are ignored and the result is the
    // same as from the number.
    EXPECT_EQ(b.value, 19.6133);
    // The assumption text given with the default is used in both places, after the prefix and in
    // the assumptions list.
    EXPECT_EQ(b.given[1].text, "default: standard gravity");
    EXPECT_EQ(b.assumptions, (std::vector<std::string>{"standard gravity"}));

    // a given value replaces the default, and a default is never used for the target
    Answer c = run("weight", texts({{"m", "2"}, {"g", "10"}}));
    EXPECT_EQ(c.value, 20.0);
    // The given g is used, 2 * 10, so the default's assumption must go too; keeping it would
    // describe a value that played no part.
    EXPECT_TRUE(c.assumptions.empty());
    // g has a default but is the target, so it is solved from the other two: 30 / 2 = 15. Filling
    // in the default first would leave nothing to solve for.
    Answer d = run("weight", texts({{"m", "2"}, {"F", "30"}}), "g");
    EXPECT_EQ(d.outcome, "SOLVED");
    EXPECT_EQ(d.value, 15.0);
}

// The inputs are valid and would give 10 / 4 = 2.5, but the relation is marked as dimensionally
// inconsistent. The value is held back while the remaining fields are filled as for a solved
// answer, and the empty message means a caller has to go by the outcome.
TEST_F(FormulaBranch, InconsistentDimensionsAreNotShown) {
    Answer a = run("speed_unchecked", texts({{"d", "10"}, {"t", "4"}}));
    EXPECT_EQ(a.outcome, "INTERNAL_ERROR");
    EXPECT_EQ(a.message, "");
    EXPECT_FALSE(a.value.has_value());
    EXPECT_EQ(a.si.size(), 2u);
    EXPECT_EQ(a.given.size(), 2u);
    EXPECT_EQ(a.phrase, "speed");
    EXPECT_EQ(a.name, "Average speed");
    EXPECT_EQ(a.unit, "m/s");
    EXPECT_EQ(a.solved_for, "v");
    EXPECT_EQ(a.target, "v");
}

TEST_F(FormulaBranch, SolveReachesTheBranchWithItsTarget) {
    // Enters through the public solve() to show that key, inputs and target reach the branch. d is
    // the missing quantity: 3 km/h for 1200 s is 1000 m.
    Answer a = solve(*engine_, "speed", texts({{"v", "3 km/h"}, {"t", "20 min"}}), std::nullopt);
    EXPECT_EQ(a.outcome, "SOLVED");
    // Compared with a tolerance because 3 / 3.6 has no exact double.
    EXPECT_NEAR(*a.value, 1000.0, 1e-9);
    EXPECT_EQ(a.solved_for, "d");
    // The target t is taken as unknown and not asked for, so d alone is missing.
    Answer b = solve(*engine_, "speed", texts({{"v", "3"}}), "t");
    EXPECT_EQ(b.outcome, "NEEDS_INPUT");
    EXPECT_EQ(b.message, "speed needs d (distance, m). Example: solve('speed', d='... m', v='... m/s').");
    // Keys are case-sensitive: "Speed" does not find "speed", and the refusal comes before the
    // empty input list matters.
    Answer c = solve(*engine_, "Speed", {}, std::nullopt);
    EXPECT_EQ(c.message, "unknown capability 'Speed'");
}

TEST_F(FormulaBranch, QuantityList) {
    // Both kinds are shown in kelvin, so the kind's name is what tells a temperature from a
    // temperature difference.
    EXPECT_EQ(quantity_list_text(test::relation_of(*engine_, "warm"), *engine_),
              "T1 (temperature, K), dT (temperature difference, K), T2 (temperature, K)");
}

}  // namespace
}  // namespace quorin
