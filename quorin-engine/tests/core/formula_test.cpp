#include "core/formula.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/formula_packs.hpp"

namespace quorin {
namespace {

using test::form;

// A relation of one quantity x whose forms are given; with no residual terms every
// finite real candidate passes the acceptance test, so the form handling shows alone.
std::string forms_relation(const std::string& key, const std::string& forms, const std::string& x_sign = "any") {
    return R"({"key": ")" + key + R"(", "name": "Forms", "equation": "x = ...", "lhs": "x", "order": ["x"],
        "symbols": {"x": {"kind": "number", "sign": ")" +
           x_sign + R"("}},
        "forms": {"x": [)" +
           forms + R"(]},
        "residual_terms": [], "residual_bounded": [], "dimensions_consistent": true})";
}

// x^2 = a solved from a fixed starting value, so that Newton polishing has work to do.
std::string start_relation(const std::string& key, const std::string& start) {
    return R"({"key": ")" + key + R"(", "name": "Start", "equation": "x**2 = a", "lhs": "x", "order": ["x", "a"],
        "symbols": {"x": {"kind": "number"}, "a": {"kind": "number"}},
        "forms": {"x": [)" +
           form(R"({"n": )" + start + "}") + R"(]},
        "residual_terms": [{"^": [{"s": "x"}, {"n": 2}]}, {"*": [{"n": -1}, {"s": "a"}]}],
        "residual_bounded": [{"s": "a"}], "dimensions_consistent": true})";
}

std::string list_text(const std::vector<double>& xs) {
    std::string out = "[";
    for (std::size_t i = 0; i < xs.size(); ++i) out += (i ? ", " : "") + fmt::format("{}", xs[i]);
    return out + "]";
}

// The outcome in one line, its doubles in shortest round-trip form; a Solved bound is left out.
std::string describe(const FormulaOutcome& o) {
    using O = FormulaOutcome;
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, O::InputBreaksSign>)
                return fmt::format("InputBreaksSign({}, {})", v.value, v.quantity);
            else if constexpr (std::is_same_v<T, O::RootsBreakSign>)
                return fmt::format("RootsBreakSign({}, {})", v.target, list_text(v.roots));
            else if constexpr (std::is_same_v<T, O::NoRealRoot>)
                return fmt::format("NoRealRoot({})", v.target);
            else if constexpr (std::is_same_v<T, O::SeveralRoots>)
                return fmt::format("SeveralRoots({}, {})", v.target, list_text(v.roots));
            else if constexpr (std::is_same_v<T, O::BeyondRange>)
                return fmt::format("BeyondRange({}, {})", v.log10_magnitude, v.target);
            else if constexpr (std::is_same_v<T, O::NoDigitSurvives>)
                return fmt::format("NoDigitSurvives({})", v.target);
            else if constexpr (std::is_same_v<T, O::BeyondRangeWrongSign>)
                return fmt::format("BeyondRangeWrongSign({}, {}, {})", v.sign, v.log10_magnitude, v.target);
            else
                return fmt::format("Solved({})", v.value);
        },
        o.v);
}

class FormulaSolver : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::string relations[] = {
            test::speed_relation(),
            test::square_relation("sq", "any"),
            test::square_relation("sqp", "positive"),
            test::square_relation("sqn", "nonnegative"),
            test::exp_relation("grow", 1, "any"),
            test::exp_relation("growp", 1, "positive"),
            test::exp_relation("shrink", -1, "nonnegative"),
            forms_relation("dup", form(R"({"n": 1})") + ", " + form(R"({"n": 1.0000005})")),
            forms_relation("two", form(R"({"n": 1})") + ", " + form(R"({"n": 1.01})")),
            // the variant is better determined than the main expression (2 eps against 1 eps)
            forms_relation("better", R"({"form": {"+": [{"n": 1.5}, {"n": 0.50000001}]},
                                         "variants": [{"n": 2.00000002}], "terms": [], "bounded_terms": []})"),
            // equal relative bounds keep the main expression
            forms_relation("equal", R"({"form": {"n": 2}, "variants": [{"n": 3}], "terms": [], "bounded_terms": []})"),
            forms_relation("imag_big", form(R"({"c": [2, 1e-8]})")),
            forms_relation("imag_small", form(R"({"c": [2, 1e-10]})")),
            // 1e-17 computed with an error bound of about 4e-16: cannot be told from zero
            forms_relation("tiny", form(R"({"+": [{"n": 0.5}, {"n": -0.5}, {"n": 1e-17}]})")),
            forms_relation("tinyp", form(R"({"+": [{"n": 0.5}, {"n": -0.5}, {"n": 1e-17}]})"), "positive"),
            forms_relation("log1p", form(R"({"f": "log1p", "a": [{"n": -1}]})")),
            // the main expression overflows: the alt, else the first finite variant, stands in
            forms_relation("alt", R"({"form": {"f": "exp", "a": [{"n": 1000}]}, "alt": {"n": 5},
                                      "variants": [{"n": 7}], "terms": [], "bounded_terms": []})"),
            forms_relation("variant", R"({"form": {"f": "exp", "a": [{"n": 1000}]},
                                          "variants": [{"n": 7}], "terms": [], "bounded_terms": []})"),
            // a main expression that fails to evaluate drops the whole form
            forms_relation("fails", R"({"form": {"s": "nowhere"}, "variants": [{"n": 3}], "terms": [],
                                        "bounded_terms": []})"),
            start_relation("near", "1.4142"),
            start_relation("far", "1.5"),
        };
        std::string joined;
        for (const auto& r : relations) joined += (joined.empty() ? "" : ",") + r;
        engine_ = new Engine(test::load_test_pack(joined));
    }
    static void TearDownTestSuite() {
        delete engine_;
        engine_ = nullptr;
    }
    static const Relation& rel(const std::string& key) { return test::relation_of(*engine_, key); }
    static Engine* engine_;
};

Engine* FormulaSolver::engine_ = nullptr;

TEST_F(FormulaSolver, Outcomes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* relation;
        const char* target;
        QuantityValues values;
        const char* outcome;
    };
    const Case cases[] = {
        {"speed", "v", {{"d", 10}, {"t", 4}}, "Solved(2.5)"},
        {"speed", "d", {{"v", 3}, {"t", 2}}, "Solved(6)"},
        // a known value against its sign word, before anything is evaluated
        {"speed", "v", {{"d", 10}, {"t", -1}}, "InputBreaksSign(-1, t)"},
        {"speed", "v", {{"d", 10}, {"t", 0}}, "InputBreaksSign(0, t)"},
        {"speed", "v", {{"d", -5}, {"t", -1}}, "InputBreaksSign(-5, d)"},
        // a NaN passes the sign check but gives no root
        {"speed", "v", {{"d", nan}, {"t", 2}}, "NoRealRoot(v)"},
        // the only root breaks the target's sign word
        {"speed", "d", {{"v", -3}, {"t", 2}}, "RootsBreakSign(d, [-6])"},
        {"shrink", "y", {{"k", 1}}, "RootsBreakSign(y, [-2.718281828459045])"},
        // two forms, two roots; a sign word keeps one of them
        {"sq", "x", {{"a", 4}}, "SeveralRoots(x, [2, -2])"},
        {"sqp", "x", {{"a", 4}}, "Solved(2)"},
        {"sqn", "x", {{"a", 4}}, "Solved(2)"},
        {"sq", "a", {{"x", -3}}, "Solved(9)"},
        // the square root of a negative number is complex
        {"sq", "x", {{"a", -4}}, "NoRealRoot(x)"},
        // beyond the range of a double, known in log space
        {"grow", "y", {{"k", 1000}}, "BeyondRange(434.2944819032518, y)"},
        {"grow", "y", {{"k", -740}}, "BeyondRange(-321.3767964174015, y)"},
        {"growp", "y", {{"k", -1000}}, "BeyondRange(-434.2944819032518, y)"},
        {"grow", "y", {{"k", -1000}}, "Solved(0)"},
        {"shrink", "y", {{"k", 1000}}, "BeyondRangeWrongSign(-1, 434.2944819032518, y)"},
        // roots closer than 1e-6 are one root
        {"dup", "x", {}, "Solved(1)"},
        {"two", "x", {}, "SeveralRoots(x, [1, 1.01])"},
        {"better", "x", {}, "Solved(2.00000002)"},
        {"equal", "x", {}, "Solved(2)"},
        {"imag_big", "x", {}, "NoRealRoot(x)"},
        {"imag_small", "x", {}, "Solved(2)"},
        {"tiny", "x", {}, "Solved(0)"},
        {"tinyp", "x", {}, "RootsBreakSign(x, [0])"},
        {"log1p", "x", {}, "NoDigitSurvives(x)"},
        {"alt", "x", {}, "Solved(5)"},
        {"variant", "x", {}, "Solved(7)"},
        {"fails", "x", {}, "NoRealRoot(x)"},
        // no forms for the target
        {"dup", "y", {}, "NoRealRoot(y)"},
        // a start too far from the root is not polished, and the residual rejects it
        {"far", "x", {{"a", 2}}, "NoRealRoot(x)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describe(solve_formula_for(rel(c.relation), c.target, c.values)), c.outcome)
            << c.relation << " for " << c.target;
    }
}

TEST_F(FormulaSolver, ErrorBounds) {
    // a constant's own bound: one unit of rounding
    auto dup = std::get<FormulaOutcome::Solved>(solve_formula_for(rel("dup"), "x", {}).v);
    EXPECT_EQ(dup.error_bound, 2.220446049250313e-16);
    // the sum's bound, two units of rounding, is larger than the value it carries
    auto tiny = std::get<FormulaOutcome::Solved>(solve_formula_for(rel("tiny"), "x", {}).v);
    EXPECT_EQ(tiny.value, 0.0);
    EXPECT_GT(tiny.error_bound, 1e-17);
    EXPECT_LT(tiny.error_bound, 1e-15);
    // an underflow to an exact zero carries no error
    auto zero = std::get<FormulaOutcome::Solved>(solve_formula_for(rel("grow"), "y", {{"k", -1000}}).v);
    EXPECT_EQ(zero.error_bound, 0.0);
    auto speed = std::get<FormulaOutcome::Solved>(solve_formula_for(rel("speed"), "v", {{"d", 10}, {"t", 4}}).v);
    EXPECT_GT(speed.error_bound, 0.0);
    EXPECT_LT(speed.error_bound, 1e-14);
}

TEST_F(FormulaSolver, NewtonPolishesAStartingValue) {
    auto out = solve_formula_for(rel("near"), "x", {{"a", 2}});
    ASSERT_TRUE(std::holds_alternative<FormulaOutcome::Solved>(out.v)) << describe(out);
    auto s = std::get<FormulaOutcome::Solved>(out.v);
    EXPECT_NEAR(s.value, 1.4142135623730951, 4.5e-16);
    EXPECT_LT(s.error_bound, 1e-14);
}

TEST_F(FormulaSolver, RelativeResidual) {
    struct Case {
        QuantityValues values;
        std::optional<double> residual;
    };
    const Case cases[] = {
        {{{"d", 10}, {"t", 4}, {"v", 2.5}}, 0.0},
        // |3 - 2.5| over the larger of 3 + 2.5 and 3
        {{{"d", 10}, {"t", 4}, {"v", 3}}, 0.09090909090909091},
        {{{"d", 10}, {"t", 4}}, std::nullopt},
        {{{"d", 10}, {"t", 0}, {"v", 1}}, std::nullopt},
    };
    for (const auto& c : cases) {
        auto r = relative_residual(rel("speed"), c.values);
        ASSERT_EQ(r.has_value(), c.residual.has_value());
        if (r) {
            EXPECT_EQ(r->first, *c.residual);
        }
    }
    // nothing to measure against gives (0, 0)
    auto empty = relative_residual(rel("dup"), {{"x", 1}});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->first, 0.0);
    EXPECT_EQ(empty->second, 0.0);
}

TEST_F(FormulaSolver, FindQuantity) {
    EXPECT_EQ(find_quantity(rel("speed"), "t")->kind, "time");
    EXPECT_EQ(find_quantity(rel("speed"), "T"), nullptr);
}

}  // namespace
}  // namespace quorin
