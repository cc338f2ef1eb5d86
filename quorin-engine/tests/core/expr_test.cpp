/*
 * Checks how JSON expression trees are read, evaluated, bounded for rounding error and analysed
 * for magnitude, sign and reliability. The small helpers at the top run JSON text through the
 * parser, then expr_from_json, then the evaluator, and hand back a value or an error message, so a
 * test can compare plain doubles and strings. Malformed nodes, evaluated values and Lambert W
 * references are held in parameter tables; the remaining tests cover cases that need several
 * assertions on one expression. Doubles are mostly compared exactly, so a change in the order of
 * arithmetic can fail a test by one last bit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/json.hpp"
#include "core/expr.hpp"

namespace quorin {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// A failed read is recorded but does not stop the test: the caller gets a NaN number node instead.
// NaN equals nothing, itself included, so a later equality check on its value fails too and does
// not pass by accident.
Expr read(const std::string& text) {
    auto parsed = json_parse(text);
    EXPECT_TRUE(parsed) << text;
    auto e = expr_from_json(parsed.value);
    EXPECT_TRUE(e.ok()) << text << ": " << (e.ok() ? "" : e.error().message);
    return e.ok() ? *e : Expr::number(std::nan(""));
}

// The text must still be valid JSON, because the message wanted is the expression reader's and not
// the parser's. A node that reads without error yields "(read)", which matches none of the
// expected messages and shows up clearly in the failure output.
std::string read_error(const std::string& text) {
    auto parsed = json_parse(text);
    EXPECT_TRUE(parsed) << text;
    auto e = expr_from_json(parsed.value);
    return e.ok() ? std::string("(read)") : e.error().message;
}

// With no values given, a symbol in the text is an evaluation error. After a failure both parts
// are NaN, so the caller's comparisons fail as well.
Complex eval(const std::string& text, const QuantityValues& values = {}) {
    auto v = eval_complex(read(text), values);
    EXPECT_TRUE(v.ok()) << text << ": " << (v.ok() ? "" : v.error().message);
    return v.ok() ? *v : Complex{std::nan(""), std::nan("")};
}

// Reading goes through read(), so a malformed text fails there instead of passing for an
// evaluation error. Success yields "(evaluated)", which cannot be mistaken for one of the expected
// messages.
std::string eval_error(const std::string& text, const QuantityValues& values = {}) {
    auto v = eval_complex(read(text), values);
    return v.ok() ? std::string("(evaluated)") : v.error().message;
}

TEST(ExprRead, NodeKinds) {
    Expr pi = read(R"({"k": "pi"})");
    EXPECT_EQ(pi.kind, ExprKind::Number);
    EXPECT_EQ(pi.x, 3.141592653589793);
    EXPECT_EQ(read(R"({"k": "e"})").x, 2.718281828459045);

    Expr sym = read(R"({"k": 1, "s": "x"})");  // a non-string constant passes on to the next key
    EXPECT_EQ(sym.kind, ExprKind::Symbol);
    EXPECT_EQ(sym.name, "x");

    Expr q = read(R"({"q": [1, 3]})");
    EXPECT_EQ(q.kind, ExprKind::Rational);
    EXPECT_EQ(q.x, 1);
    EXPECT_EQ(q.y, 3);
    // Two entries that are not numbers still make a rational: the numerator falls back to 0 and
    // the denominator to 1, giving 0/1. The length is checked more strictly, as a one-entry list
    // is refused with "bad list" in the table below.
    Expr q0 = read(R"({"q": ["a", null]})");
    EXPECT_EQ(q0.x, 0);
    EXPECT_EQ(q0.y, 1);
    EXPECT_EQ(read(R"({"q": 5, "n": 2})").kind, ExprKind::Number);  // "n" comes first
    // A "q" that holds no list is passed over like the non-string "k" above, and the symbol key is
    // tried next.
    EXPECT_EQ(read(R"({"q": 5, "s": "y"})").kind, ExprKind::Symbol);

    // 1e999 is beyond the range of a double. Inside a complex it reads as 0 and leaves the other
    // part intact, while the same literal under "n" is refused with "bad number".
    Expr c = read(R"({"c": [1e999, 2]})");
    EXPECT_EQ(c.kind, ExprKind::Complex);
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, 2);

    // With three entries the last two count: x is the base, 2 the exponent, and the leading 7 is
    // dropped. A single entry is refused with "bad power".
    Expr pw = read(R"({"^": [{"n": 7}, {"s": "x"}, {"n": 2}]})");
    ASSERT_EQ(pw.kind, ExprKind::Power);
    EXPECT_EQ(pw.base().name, "x");
    EXPECT_EQ(pw.exponent().x, 2);

    // The second argument chooses the branch while reading: -1 selects the lower function and 0
    // the principal one. The branch node stays among the children, hence a size of 2, so code that
    // walks the children meets it as well.
    Expr lower = read(R"({"f": "LambertW", "a": [{"s": "x"}, {"n": -1}]})");
    EXPECT_EQ(lower.func, ExprFunc::LambertWLower);
    EXPECT_EQ(lower.children.size(), 2u);
    EXPECT_EQ(read(R"({"f": "LambertW", "a": [{"s": "x"}, {"n": 0}]})").func, ExprFunc::LambertW);
    // The branch is compared as a number, so -1.0 selects the same branch as -1; 0.5 and 2 are
    // refused in the table below.
    EXPECT_EQ(read(R"({"f": "LambertW", "a": [{"s": "x"}, {"n": -1.0}]})").func, ExprFunc::LambertWLower);
    EXPECT_EQ(read(R"({"f": "Abs", "a": [{"n": -2}]})").func, ExprFunc::Abs);
}

struct ReadErrorCase {
    const char* json;
    const char* message;
};

class ExprReadErrors : public ::testing::TestWithParam<ReadErrorCase> {};

// The JSON text is streamed into the failure because the generated test names carry just an index.
TEST_P(ExprReadErrors, Message) { EXPECT_EQ(read_error(GetParam().json), GetParam().message) << GetParam().json; }

// An error inside a list comes up unchanged: the unknown constant in the second term of a sum
// gives the same message as it does alone. Several rows pin the key order too, such as {"f":
// "sin"}, which without its "a" is no call at all and ends as an unknown node.
INSTANTIATE_TEST_SUITE_P(
    Table, ExprReadErrors,
    ::testing::Values(
        ReadErrorCase{"3", "an expression node must be an object"},
        ReadErrorCase{"null", "an expression node must be an object"}, ReadErrorCase{"{}", "unknown expression node"},
        ReadErrorCase{R"({"k": 1})", "unknown expression node"}, ReadErrorCase{R"({"n": 1e999})", "bad number"},
        ReadErrorCase{R"({"n": "1"})", "bad number"}, ReadErrorCase{R"({"k": "tau"})", "unknown constant tau"},
        ReadErrorCase{R"({"c": 1})", "bad complex"}, ReadErrorCase{R"({"s": 1})", "bad symbol"},
        ReadErrorCase{R"({"+": {}})", "bad list"},
        ReadErrorCase{R"({"*": [{"n": 1}, 2]})", "an expression node must be an object"},
        ReadErrorCase{R"({"+": [{"s": "x"}, {"k": "tau"}]})", "unknown constant tau"},
        ReadErrorCase{R"({"^": [{"n": 2}]})", "bad power"}, ReadErrorCase{R"({"^": 2})", "bad list"},
        ReadErrorCase{R"({"f": "Sin", "a": [{"n": 1}]})", "unsupported function Sin"},
        ReadErrorCase{R"({"f": 3, "a": [{"n": 1}]})", "unsupported function "},
        ReadErrorCase{R"({"f": "sin"})", "unknown expression node"},
        ReadErrorCase{R"({"a": []})", "unknown expression node"}, ReadErrorCase{R"({"f": "sin", "a": {}})", "bad list"},
        ReadErrorCase{R"({"f": "LambertW", "a": [{"s": "x"}, {"n": 2}]})", "unsupported LambertW branch 2"},
        ReadErrorCase{R"({"f": "LambertW", "a": [{"s": "x"}, {"n": 0.5}]})", "unsupported LambertW branch 0.5"},
        ReadErrorCase{R"({"f": "LambertW", "a": [{"s": "x"}, {"n": 1e20}]})",
                      "unsupported LambertW branch 100000000000000000000"},
        ReadErrorCase{R"({"f": "LambertW", "a": [{"s": "x"}, {"s": "k"}]})", "bad LambertW branch"},
        ReadErrorCase{R"({"f": "LambertW", "a": [{"s": "x"}, 5]})", "bad LambertW branch"},
        ReadErrorCase{R"({"f": "LambertW", "a": [{"s": "x"}, {"n": "-1"}]})", "bad LambertW branch"},
        ReadErrorCase{R"({"f": "LambertW", "a": [{"s": "x"}, {"n": -1}, {"n": 0}]})", "bad LambertW arguments"},
        ReadErrorCase{R"({"f": "LambertW", "a": []})", "bad LambertW arguments"},
        ReadErrorCase{R"({"f": "LambertW", "a": {"n": 1}})", "bad LambertW arguments"},
        // Arity the data never has: a call without arguments and a short rational or complex.
        ReadErrorCase{R"({"f": "sin", "a": []})", "bad list"}, ReadErrorCase{R"({"q": [1]})", "bad list"},
        ReadErrorCase{R"({"c": [1]})", "bad complex"}));

struct EvalCase {
    const char* json;
    double re;
    double im;
};

class ExprEval : public ::testing::TestWithParam<EvalCase> {};

// The comparison is exact, with x = 2 and y = -3 available to the table's rows; a zero of either
// sign passes, since 0.0 == -0.0. Two rows are easy to misjudge: (-8)^(1/3) is the principal root
// 1 + 1.732i and not -2, and log(10^400) is 400 * ln 10 = 921.034 although 10^400 itself
// overflows.
TEST_P(ExprEval, Value) {
    const EvalCase& c = GetParam();
    const Complex v = eval(c.json, {{"x", 2.0}, {"y", -3.0}});
    EXPECT_EQ(v.re, c.re) << c.json;
    EXPECT_EQ(v.im, c.im) << c.json;
}

// Expectations: CPython's math and cmath, or the same complex formulas written with Python floats.
INSTANTIATE_TEST_SUITE_P(
    Table, ExprEval,
    ::testing::Values(EvalCase{R"({"^": [{"n": 8}, {"q": [1, 3]}]})", 2.0, 0.0},
                      EvalCase{R"({"^": [{"n": 8}, {"q": [-1, 3]}]})", 0.5, 0.0},
                      EvalCase{R"({"^": [{"n": -8}, {"q": [1, 3]}]})", 1.0, 1.732050807568877},
                      EvalCase{R"({"^": [{"n": -8}, {"n": 2}]})", 64.0, 0.0},
                      EvalCase{R"({"^": [{"n": 0}, {"n": -1}]})", kInf, 0.0},
                      EvalCase{R"({"^": [{"n": 0}, {"n": 0.5}]})", 0.0, 0.0},
                      EvalCase{R"({"^": [{"n": -1}, {"n": 0.5}]})", 6.123233995736766e-17, 1.0},
                      EvalCase{R"({"f": "log", "a": [{"^": [{"n": 10}, {"n": 400}]}]})", 921.0340371976183, 0.0},
                      EvalCase{R"({"f": "log", "a": [{"n": -1}]})", 0.0, 3.141592653589793},
                      EvalCase{R"({"f": "log1p", "a": [{"n": -2}]})", 0.0, 3.141592653589793},
                      EvalCase{R"({"f": "log1p", "a": [{"n": 1e-20}]})", 1e-20, 0.0},
                      EvalCase{R"({"f": "expm1", "a": [{"n": 1e-20}]})", 1e-20, 0.0},
                      EvalCase{R"({"f": "sinh", "a": [{"c": [1, 5]}]})", 1.1752011936438014, 0.0},
                      EvalCase{R"({"f": "Abs", "a": [{"c": [3, -4]}]})", 5.0, 0.0},
                      EvalCase{R"({"f": "exp", "a": [{"c": [0, 3.141592653589793]}]})", -1.0, 1.2246467991473532e-16},
                      EvalCase{R"({"f": "asin", "a": [{"n": 2}]})", 1.5707963267948966, -1.3169578969248168},
                      EvalCase{R"({"f": "acos", "a": [{"n": 0.5}]})", 1.0471975511965979, 0.0},
                      EvalCase{R"({"f": "atan", "a": [{"n": 1}]})", 0.7853981633974483, 0.0},
                      EvalCase{R"({"+": []})", 0.0, 0.0}, EvalCase{R"({"*": []})", 1.0, 0.0},
                      EvalCase{R"({"+": [{"s": "x"}, {"s": "y"}, {"c": [0, 1]}]})", -1.0, 1.0},
                      EvalCase{R"({"*": [{"s": "x"}, {"c": [0, 1]}, {"c": [0, 1]}]})", -2.0, 0.0},
                      // A real product step keeps 0 * infinity out of the imaginary part.
                      EvalCase{R"({"*": [{"n": 1e300}, {"n": 1e300}, {"n": 2}]})", kInf, 0.0},
                      EvalCase{R"({"f": "LambertW", "a": [{"n": 1}]})", 0.5671432904097838, 0.0},
                      EvalCase{R"({"f": "LambertW", "a": [{"c": [1, 1e-13]}]})", 0.5671432904097838, 0.0},
                      EvalCase{R"({"f": "LambertW", "a": [{"n": -0.1}, {"n": -1}]})", -3.577152063957297, 0.0}));

// Sharing the name ExprEval with the table is allowed: GoogleTest registers the parameterised rows
// as Table/ExprEval, so the two suites stay apart.
TEST(ExprEval, Failures) {
    EXPECT_EQ(eval_error(R"({"s": "x"})"), "no value for x");
    EXPECT_EQ(eval_error(R"({"+": [{"n": 1}, {"s": "v"}]})", {{"x", 1}}), "no value for v");
    EXPECT_EQ(eval_error(R"({"f": "atan", "a": [{"c": [1, 1]}]})"), "complex atan");
    // An imaginary part of 1e-11 is refused, whereas the table accepts 1e-13 as rounding noise and
    // returns the real result. The cut-off lies between the two.
    EXPECT_EQ(eval_error(R"({"f": "LambertW", "a": [{"c": [1, 1e-11]}]})"), "LambertW of a complex number");
    EXPECT_EQ(eval_error(R"({"f": "LambertW", "a": [{"n": -1}]})"), "LambertW below -1/e has no real value");
    EXPECT_EQ(eval_error(R"({"f": "LambertW", "a": [{"n": 1}, {"n": -1}]})"),
              "the lower branch of LambertW is real only for -1/e <= x < 0");
    // JSON has no NaN literal, so it comes in through a symbol's value. The error arises in the
    // argument of sin and must come out unchanged.
    EXPECT_EQ(eval_error(R"({"f": "sin", "a": [{"f": "LambertW", "a": [{"s": "nan"}]}]})", {{"nan", std::nan("")}}),
              "LambertW of NaN");
}

// The default tolerance of 4e-16 is a little under two machine epsilons (2.2e-16), relative to w.
// A row may widen it, as the one next to the branch point does.
struct LambertCase {
    double x;
    bool lower;
    double w;
    double tolerance = 4e-16;  // relative
};

class LambertW : public ::testing::TestWithParam<LambertCase> {};

// References from mpmath.lambertw at 40 digits, rounded to the nearest double.
TEST_P(LambertW, MatchesReference) {
    const LambertCase& c = GetParam();
    auto w = lambert_w(c.x, c.lower);
    // Stops the test here on an error, because the next line dereferences the result.
    ASSERT_TRUE(w.ok()) << c.x << ": " << w.error().message;
    // The allowance scales with the reference: for x = 10 it is 1.7455 * 4e-16, about 7e-16.
    EXPECT_NEAR(*w, c.w, std::fabs(c.w) * c.tolerance) << c.x;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LambertW,
    ::testing::Values(LambertCase{1, false, 0.5671432904097838}, LambertCase{-0.1, true, -3.577152063957297},
                      LambertCase{10, false, 1.7455280027406994}, LambertCase{2.5, false, 0.958586356728703},
                      LambertCase{-0.3, false, -0.4894022271802149}, LambertCase{-0.3, true, -1.7813370234216277},
                      LambertCase{1e300, false, 684.2472086297608}, LambertCase{-1e-5, true, -14.163600815810183},
                      // Near -1/e the residual w e^w - x cancels: the iteration's own tolerance is far wider there.
                      LambertCase{-0.367879, false, -0.9984521037807476, 1e-13}));

TEST(LambertW, BranchPointAndLimits) {
    const double minus_inv_e = -0.36787944117144233;  // -1/e rounded
    // The branches meet at w = -1. The rounded -1/e has to give exactly -1 on both, and not the
    // "below -1/e" error that a tiny rounding difference could cause.
    EXPECT_EQ(*lambert_w(minus_inv_e, false), -1.0);
    EXPECT_EQ(*lambert_w(minus_inv_e, true), -1.0);
    EXPECT_EQ(*lambert_w(0.0, false), 0.0);
    // The lower branch falls to minus infinity as x rises to 0, so 0 itself has no value there,
    // while the principal branch gives 0.
    EXPECT_FALSE(lambert_w(0.0, true).ok());
    EXPECT_EQ(*lambert_w(kInf, false), kInf);
    EXPECT_EQ(lambert_w(-kInf, false).error().message, "LambertW below -1/e has no real value");
    // NaN is reported as such even on the lower branch, ahead of that branch's own range message.
    EXPECT_EQ(lambert_w(std::nan(""), true).error().message, "LambertW of NaN");
}

TEST(ExprBounded, ValuesAndBounds) {
    const double eps = 2.220446049250313e-16;
    auto sum = eval_expr(read(R"({"+": []})"), {});
    ASSERT_TRUE(sum.ok());
    EXPECT_EQ(sum->re, 0);
    EXPECT_EQ(sum->err, 0);
    auto product = eval_expr(read(R"({"*": []})"), {});
    ASSERT_TRUE(product.ok());
    EXPECT_EQ(product->re, 1);
    // An empty product is 1 with a bound of one eps, in contrast to the empty sum, which is 0 with
    // no error.
    EXPECT_EQ(product->err, eps);

    auto n = eval_expr(read(R"({"n": -4})"), {});
    // A literal carries a bound of eps times its modulus, here |-4| * eps.
    EXPECT_EQ(n->err, 4 * eps);
    // Sum: the terms' bounds plus eps times the sum of their moduli.
    auto s = eval_expr(read(R"({"+": [{"n": 1}, {"n": -3}]})"), {});
    EXPECT_EQ(s->re, -2);
    // That is 4 eps from the terms and 4 eps from the addition, 8 eps in total for a result of -2;
    // the moduli 1 and 3 add up although the signs differ.
    EXPECT_EQ(s->err, (eps + 3 * eps) + eps * 4);
    // A power of a base whose interval reaches zero, with a negative exponent, is unbounded.
    auto unbounded = eval_expr(read(R"({"^": [{"n": 0}, {"n": -1}]})"), {});
    // The base 0 has a bound of 0, so its interval is the single point zero, and that is enough.
    EXPECT_EQ(unbounded->err, kInf);
    // A zero factor adds its bound times the other moduli.
    auto zero = eval_expr(read(R"({"*": [{"s": "z"}, {"n": 2}]})"), {{"z", 0.0}});
    EXPECT_EQ(zero->re, 0);
    EXPECT_EQ(zero->err, 0);
    auto call = eval_expr(read(R"({"f": "sin", "a": [{"n": 0}]})"), {});
    EXPECT_EQ(call->err, 0);
    auto failed = eval_expr(read(R"({"f": "atan", "a": [{"c": [0, 1]}]})"), {});
    EXPECT_EQ(failed.error().message, "complex atan");
}

TEST(ExprAnalyses, MagnitudeAndSignOfOverflowingProducts) {
    Expr big = read(R"({"*": [{"n": 1e200}, {"n": 1e200}]})");
    EXPECT_EQ(eval(R"({"*": [{"n": 1e200}, {"n": 1e200}]})").re, kInf);
    // The logarithms are added, 200 + 200, so the magnitude is known although the product itself
    // evaluates to infinity.
    EXPECT_EQ(log10_magnitude(big, {}), 400.0);
    EXPECT_EQ(sign_of(big, {}), 1.0);

    EXPECT_EQ(log10_magnitude(read(R"({"+": [{"n": 1e300}, {"n": 1}]})"), {}), 300.0);
    // An empty sum is 0, which has no logarithm; an empty product is 1, whose logarithm is 0.
    EXPECT_FALSE(log10_magnitude(read(R"({"+": []})"), {}).has_value());
    EXPECT_EQ(log10_magnitude(read(R"({"*": []})"), {}), 0.0);
    EXPECT_EQ(sign_of(read(R"({"*": []})"), {}), 1.0);

    // A sum that overflows is dominated by one term: its magnitude and sign are that term's.
    Expr dominated = read(R"({"+": [{"n": -1}, {"*": [{"n": -1e200}, {"n": 1e200}]}]})");
    EXPECT_EQ(log10_magnitude(dominated, {}), 400.0);
    EXPECT_EQ(sign_of(dominated, {}), -1.0);
    // Two terms of equal magnitude decide nothing once the sum overflows.
    Expr tied = read(R"({"+": [{"*": [{"n": 1e200}, {"n": 1e200}]}, {"*": [{"n": -1e200}, {"n": 1e200}]}]})");
    // The terms are +1e400 and -1e400: neither dominates, and their difference cannot be formed in
    // doubles.
    EXPECT_FALSE(log10_magnitude(tied, {}).has_value());
    EXPECT_FALSE(sign_of(tied, {}).has_value());

    // 2302.585092994046 is 1000 * ln 10, so dividing by ln 10 gives 1000 up to the last bit, which
    // is pinned here.
    EXPECT_EQ(log10_magnitude(read(R"({"f": "exp", "a": [{"n": 2302.585092994046}]})"), {}), 1000.0000000000001);
    EXPECT_EQ(sign_of(read(R"({"f": "exp", "a": [{"n": 5000}]})"), {}), 1.0);
    EXPECT_EQ(log10_magnitude(read(R"({"^": [{"n": 10}, {"n": 500}]})"), {}), 500.0);
    // An odd integer exponent keeps the sign of a negative base (-8) and an even one drops it
    // (16). With 0.5 the result is not real and has no sign.
    EXPECT_EQ(sign_of(read(R"({"^": [{"n": -2}, {"n": 3}]})"), {}), -1.0);
    EXPECT_EQ(sign_of(read(R"({"^": [{"n": -2}, {"n": 4}]})"), {}), 1.0);
    EXPECT_FALSE(sign_of(read(R"({"^": [{"n": -2}, {"n": 0.5}]})"), {}).has_value());
    EXPECT_FALSE(sign_of(read(R"({"n": 0})"), {}).has_value());
}

TEST(ExprAnalyses, ReliabilityAndLog1p) {
    // Value and bound are both 0 here, so a strict comparison of the two, 0 < 0, would wrongly
    // reject an exact zero.
    EXPECT_TRUE(error_within_half(read(R"({"n": 0})"), {}));
    // Overflow alone does not make an expression unreliable: 1e400 is out of range, yet its size
    // and sign are certain. A symbol without a value does, and gives false instead of an error.
    EXPECT_TRUE(is_reliable(read(R"({"*": [{"n": 1e200}, {"n": 1e200}]})"), {}));
    EXPECT_FALSE(is_reliable(read(R"({"s": "missing"})"), {}));
    EXPECT_TRUE(is_reliable(read(R"({"f": "exp", "a": [{"n": 5000}]})"), {}));
    EXPECT_TRUE(is_reliable(read(R"({"^": [{"n": 10}, {"n": 500}]})"), {}));

    // The search has to go down through the exponent and the argument of sin to find the call.
    EXPECT_TRUE(contains_log1p(read(R"({"^": [{"n": 2}, {"f": "sin", "a": [{"f": "log1p", "a": [{"s": "x"}]}]}]})")));
    EXPECT_FALSE(contains_log1p(read(R"({"f": "log", "a": [{"s": "x"}]})")));
}

TEST(ExprAnalyses, ResidualAtLeavesTheCallersValuesAlone) {
    const std::vector<Expr> terms{read(R"({"s": "x"})"), read(R"({"n": -2})")};
    const QuantityValues values{{"x", 10.0}};
    // x is taken as 2 for this call in place of the 10 in values, so the terms add up to 2 - 2 =
    // 0.
    auto r = residual_at(terms, values, "x", 2.0);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->first, 0.0);
    EXPECT_EQ(values.at("x"), 10.0);
    EXPECT_EQ(residual_at({}, values, "x", 1.0), std::make_pair(0.0, 0.0));
    // No result comes back when a term is complex, a symbol has no value, or a term overflows, as
    // 1e308 * 10 does below.
    EXPECT_FALSE(residual_at({read(R"({"c": [1, 1]})")}, values, "x", 1.0).has_value());
    EXPECT_FALSE(residual_at({read(R"({"s": "y"})")}, values, "x", 1.0).has_value());
    EXPECT_FALSE(residual_at({read(R"({"n": 1e308})"), read(R"({"*": [{"n": 1e308}, {"n": 10}]})")}, values, "x", 1.0)
                     .has_value());
}

}  // namespace
}  // namespace quorin
