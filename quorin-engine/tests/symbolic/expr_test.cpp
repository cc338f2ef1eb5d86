// Canonical sums, products, powers and function values, their printed forms and numeric
// values. Expected forms are worked by hand from the rules of the algebra (the stored order is
// this system's own, so a computer algebra system's printer cannot give them); the cases that
// SymPy prints the same way are in sympy_table_test.cpp.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "symbolic/expr.hpp"
#include "symbolic/reader.hpp"

namespace quorin {
namespace {

SymExpr X() { return SymExpr::symbol("x"); }
SymExpr Y() { return SymExpr::symbol("y"); }
SymExpr Z() { return SymExpr::symbol("z"); }
SymExpr n(long v) { return SymExpr::integer(v); }
SymExpr q(long a, long b) { return SymExpr::ratio(a, b); }
// Goes through the simplifying constructor, so the result may be a number, a product or another
// kind than Power. Use raw_pw when the test needs the power node itself.
SymExpr pw(const SymExpr& b, const SymExpr& e) { return sym_pow_rational(b, e); }
// Stores base and exponent as given, which lets a test hand the printer or the numeric evaluation
// a form that pw would fold, such as (-2)**3.
SymExpr raw_pw(const SymExpr& b, const SymExpr& e) { return SymExpr::raw_power(b, e); }
SymExpr fn(SymFn f, const SymExpr& x) { return sym_apply_function(f, x); }
std::string text(const SymExpr& x) { return sym_to_text(x); }

// Index 0 of the result holds the expression and index 1 the message. A refused text records a
// failure and yields undefined, so the calling test runs on instead of reading the wrong
// alternative.
SymExpr read(std::string_view s) {
    auto r = parse_sym_expr(s);
    if (r.index() != 0) {
        ADD_FAILURE() << s << ": " << std::get<1>(r);
        return SymExpr::undefined();
    }
    return std::get<0>(r);
}

// The stored list of a sum or product, as the texts of its items.
std::vector<std::string> items(const SymExpr& x) {
    std::vector<std::string> out;
    for (const SymExpr& i : x.items()) out.push_back(text(i));
    return out;
}

TEST(SymExprTest, SumsStoreTermsInExpressionOrder) {
    SymExpr s = sym_sum({pw(X(), n(2)), n(1), X()});
    ASSERT_TRUE(s.is(SymKind::Sum));
    // The stored order and the printed order differ: the number is stored first but printed last,
    // and the highest power is printed first. Tests of structure must therefore compare items, not
    // text.
    EXPECT_EQ(items(s), (std::vector<std::string>{"1", "x", "x**2"}));
    EXPECT_EQ(text(s), "x**2 + x + 1");
    // a Symbol sorts before a Product
    EXPECT_EQ(items(sym_sum({X(), sym_mul(n(2), Y())})), (std::vector<std::string>{"x", "2*y"}));
    // The kind decides before the name does: y is a bare symbol and so precedes the product 2*x,
    // although x comes before y in the alphabet.
    EXPECT_EQ(items(sym_sum({sym_mul(n(2), X()), Y()})), (std::vector<std::string>{"y", "2*x"}));
    // -(x - y) is y - x, stored [y, -x]
    SymExpr neg = sym_neg(sym_sub(X(), Y()));
    EXPECT_EQ(items(neg), (std::vector<std::string>{"y", "-x"}));
    // like terms merge
    SymExpr xy = sym_mul(X(), Y());
    // Terms with the same non-numeric part add their coefficients, 2 + 3 = 5. When the
    // coefficients cancel, as in x - x, the result is the number 0 and not an empty sum.
    EXPECT_TRUE(sym_eq(sym_add(sym_mul(n(2), xy), sym_mul(n(3), xy)), sym_mul(n(5), xy)));
    EXPECT_TRUE(sym_sub(X(), X()).is_zero());
    EXPECT_TRUE(sym_sum({}).is_zero());
}

TEST(SymExprTest, InfiniteAndUndefinedInSumsAndProducts) {
    const SymExpr zoo = SymExpr::complex_infinity(), nan = SymExpr::undefined();
    // One infinity absorbs the other terms, but two of them give undefined, since their difference
    // in direction is unknown. Undefined wins over infinity.
    EXPECT_TRUE(sym_sum({X(), zoo}).is(SymKind::ComplexInfinity));
    EXPECT_TRUE(sym_sum({zoo, zoo}).is(SymKind::Undefined));
    EXPECT_TRUE(sym_sum({nan, zoo}).is(SymKind::Undefined));
    EXPECT_TRUE(sym_product({n(0), zoo}).is(SymKind::Undefined));
    EXPECT_TRUE(sym_product({n(2), zoo}).is(SymKind::ComplexInfinity));
    EXPECT_TRUE(sym_product({n(0), X()}).is_zero());
    EXPECT_TRUE(sym_product({}).is_one());
    // A symbol over zero is taken as infinite with no question about the symbol's value; only a
    // literal 0 over 0 is undefined.
    EXPECT_TRUE(sym_div(X(), n(0)).is(SymKind::ComplexInfinity));
    EXPECT_TRUE(sym_div(n(0), n(0)).is(SymKind::Undefined));
}

TEST(SymExprTest, ProductsGroupLikeBases) {
    // 3 * 1/3 leaves the coefficient 1, which is dropped, and a product with a single factor left
    // becomes that factor. Either the same node or an equal one is accepted.
    EXPECT_TRUE(sym_product({n(3), q(1, 3), X()}).same_node(X()) || sym_eq(sym_product({n(3), q(1, 3), X()}), X()));
    // A number times a single sum is distributed over its terms, unlike the product of two sums
    // further down, which keeps its factors.
    EXPECT_EQ(text(sym_product({n(2), sym_add(X(), n(1))})), "2*x + 2");
    EXPECT_EQ(items(sym_product({n(2), sym_add(X(), n(1))})), (std::vector<std::string>{"2", "2*x"}));
    EXPECT_EQ(text(sym_product({n(-1), sym_add(X(), n(1))})), "-x - 1");
    const SymExpr half = q(1, 2);
    EXPECT_TRUE(sym_eq(sym_product({pw(X(), half), pw(X(), half)}), X()));
    // Equal bases add their exponents, 1/2 + 1/2 = 1, so numeric roots recombine into the exact
    // number 2.
    EXPECT_TRUE(sym_eq(sym_product({pw(n(2), half), pw(n(2), half)}), n(2)));
    // sums are not multiplied out; x + 1 sorts before x + 2 (1 before 2)
    SymExpr p = sym_product({sym_add(X(), n(2)), sym_add(X(), n(1))});
    ASSERT_TRUE(p.is(SymKind::Product));
    EXPECT_EQ(items(p), (std::vector<std::string>{"x + 1", "x + 2"}));
    EXPECT_EQ(text(sym_product({sym_add(X(), n(1)), sym_add(X(), n(1))})), "(x + 1)**2");
    EXPECT_EQ(text(sym_mul(X(), X())), "x**2");
    // The exponents 1 and -1 add to 0 and the factor vanishes. No condition that x is nonzero is
    // kept.
    EXPECT_TRUE(sym_mul(X(), pw(X(), n(-1))).is_one());
    EXPECT_TRUE(sym_div(X(), X()).is_one());
    EXPECT_TRUE(sym_neg(n(0)).is_zero());
    EXPECT_EQ(text(sym_product({fn(SymFn::Exp, X()), fn(SymFn::Exp, Y())})), "exp(x + y)");
    // The constant e joins in as an exponential with exponent 1, so e * e adds up to exp(2) and
    // not to a power e**2.
    EXPECT_EQ(text(sym_mul(SymExpr::e(), SymExpr::e())), "exp(2)");
}

TEST(SymExprTest, FreeSymbolsInWalkOrder) {
    SymExpr e = sym_add(sym_mul(Y(), X()), fn(SymFn::Sin, X()));
    // x occurs in both terms but is listed once, and it comes before y although y was the first
    // factor passed in.
    EXPECT_EQ(free_symbols(e), (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(is_constant(sym_add(SymExpr::pi(), n(2))));
    EXPECT_FALSE(is_constant(e));
}

TEST(SymPowerTest, ExactRationalPowers) {
    struct Case {
        long bn, bd, pn, pd;
        const char* expected;
    };
    // Worked by hand: q = floor(p), r = p - q, perfect powers taken out of the root.
    const Case cases[] = {
        {8, 1, 1, 2, "2*sqrt(2)"}, {12, 1, 1, 2, "2*sqrt(3)"},   {3, 4, 1, 2, "sqrt(3)/2"},
        {1, 2, 1, 2, "1/sqrt(2)"}, {2, 1, -1, 2, "sqrt(2)/2"},   {8, 1, 2, 3, "4"},
        {4, 1, -3, 2, "1/8"},      {2, 1, 3, 2, "2*sqrt(2)"},    {-2, 1, 3, 1, "-8"},
        {-1, 2, -2, 1, "4"},       {-8, 1, 1, 3, "(-8)**(1/3)"}, {-1, 1, 1, 2, "sqrt(-1)"},
        {0, 1, 0, 1, "1"},         {0, 1, -1, 1, "zoo"},         {0, 1, -1, 2, "zoo"},
        {0, 1, 1, 2, "0"},         {72, 1, 1, 3, "2*9**(1/3)"},  {27, 8, 2, 3, "9/4"},
        {2, 9, 1, 2, "sqrt(2)/3"}, {5, 1, 7, 3, "25*5**(1/3)"},
    };
    // Some rows traced: 5**(7/3) has q = 2 and r = 1/3, giving 25*5**(1/3). 2**(-1/2) has q = -1
    // and r = 1/2, giving 1/2 * sqrt(2). 72**(1/3) takes 8 out of 8 * 9, giving 2*9**(1/3). A
    // negative base under a fractional exponent is left as a power, even for (-8)**(1/3).
    for (const Case& c : cases) {
        SymExpr r = pw(q(c.bn, c.bd), q(c.pn, c.pd));
        EXPECT_EQ(text(r), c.expected) << c.bn << "/" << c.bd << " ** " << c.pn << "/" << c.pd;
    }
    // 2**(-1/2) is the product [1/2, sqrt(2)]; (1/2)**(1/2) is the power 2**(-1/2)
    EXPECT_TRUE(pw(n(2), q(-1, 2)).is(SymKind::Product));
    SymExpr p = pw(q(1, 2), q(1, 2));
    ASSERT_TRUE(p.is(SymKind::Power));
    EXPECT_EQ(text(p.exponent()), "-1/2");
}

TEST(SymPowerTest, PerfectPowerSplitAtTheTrialLimit) {
    // 2 * 100003**2: the prime is above the trial limit, so the whole stays inside the root
    EXPECT_EQ(text(sym_sqrt(n(20001200018))), "sqrt(20001200018)");
    // The same large prime does come out here, because the whole number is an exact square and no
    // factor has to be found by trial.
    EXPECT_EQ(text(sym_sqrt(n(100003L * 100003L))), "100003");
    // 360 is 2**3 * 3**2 * 5. One 2 and one 3 leave the square root as 6, and 2 * 5 = 10 stays
    // inside; 6**2 * 10 gives 360 again.
    auto [out, in] = perfect_power_split(mpz_class(2 * 2 * 2 * 3 * 3 * 5), 2);
    EXPECT_EQ(out, 6);
    EXPECT_EQ(in, 10);
}

TEST(SymPowerTest, SpecialBasesAndExponents) {
    const SymExpr zoo = SymExpr::complex_infinity(), nan = SymExpr::undefined();
    EXPECT_TRUE(pw(zoo, n(0)).is_one());
    // Exponent 0 turns even infinity into 1, but not undefined, which stays undefined.
    EXPECT_TRUE(pw(nan, n(0)).is(SymKind::Undefined));
    EXPECT_TRUE(pw(zoo, n(-2)).is_zero());
    EXPECT_TRUE(pw(zoo, n(2)).is(SymKind::ComplexInfinity));
    // With an unknown exponent the outcome cannot be chosen: the lines above give 0 for -2 and
    // infinity for 2. A base of 0 with a symbolic exponent is kept as a power instead.
    EXPECT_TRUE(pw(zoo, X()).is(SymKind::Undefined));
    EXPECT_TRUE(pw(n(0), X()).is(SymKind::Power));
    EXPECT_EQ(text(pw(SymExpr::e(), X())), "exp(x)");
    EXPECT_TRUE(pw(n(1), X()).is_one());
}

TEST(SymPowerTest, PowersOfPowersProductsAndAbs) {
    const SymExpr half = q(1, 2);
    struct Case {
        SymExpr value;
        const char* expected;
    };
    const Case cases[] = {
        {pw(pw(X(), n(2)), n(3)), "x**6"},
        {pw(pw(X(), n(2)), half), "Abs(x)"},
        {pw(pw(X(), n(4)), half), "x**2"},
        {pw(pw(X(), n(6)), half), "Abs(x)**3"},
        {pw(pw(SymExpr::pi(), n(2)), half), "sqrt(pi**2)"},
        {pw(sym_mul(n(2), X()), n(2)), "4*x**2"},
        {pw(sym_mul(n(2), X()), half), "sqrt(2*x)"},
        {pw(fn(SymFn::Exp, X()), n(2)), "exp(2*x)"},
        {pw(fn(SymFn::Abs, X()), n(-2)), "x**(-2)"},
        {pw(sym_add(X(), n(1)), n(2)), "(x + 1)**2"},
        {pw(sym_mul(X(), Y()), n(-1)), "1/(x*y)"},
    };
    // An integer outer exponent multiplies the inner one, 2 * 3 = 6. A square root of an even
    // power halves it and needs Abs only when the half is odd: x**4 gives x**2, while x**6 gives
    // Abs(x)**3, because x**3 would be negative for negative x. An integer power also reaches into
    // 2*x, giving 4*x**2, but a square root leaves the product whole.
    for (const Case& c : cases) EXPECT_EQ(text(c.value), c.expected);
}

TEST(SymPowerTest, BigExponentsStaySymbolic) {
    // beyond 64 bits, and a root degree of 2**32
    SymExpr big = SymExpr::rational(ExactNumber(mpz_class("18446744073709551616")));
    // The exponent is 2**64, one more than an unsigned 64-bit integer can hold, so it must be kept
    // as an exact number and never narrowed.
    EXPECT_TRUE(pw(n(2), big).is(SymKind::Power));
    SymExpr root = SymExpr::rational(ExactNumber(mpz_class(1), mpz_class("4294967296")));
    EXPECT_TRUE(pw(n(2), root).is(SymKind::Power));
    // An exact result beyond the size limit stays a power instead of asking for a huge
    // integer; nested powers each within the reader's limit cannot pile up either.
    EXPECT_TRUE(pw(n(3), n(1'000'000)).is(SymKind::Power));
    // These two lines pin the edge: 2**65536 is still computed as an integer, and one more in the
    // exponent leaves the power unevaluated.
    EXPECT_TRUE(pw(n(2), n(65536)).is_rational());
    EXPECT_TRUE(pw(n(2), n(65537)).is(SymKind::Power));
    // Each exponent is only 64, but together they multiply to 64**3 = 262144, and 9**262144 would
    // need over 800,000 bits. The limit has to hold for the combined result, not for each step's
    // exponent.
    SymExpr nested = read("((9^64)^64)^64");
    EXPECT_FALSE(nested.is_rational());
    SymExpr deeper = read("(((((9^64)^64)^64)^64)^64)^64");
    EXPECT_FALSE(deeper.is_rational());
    // Grouping equal bases adds the exponents, so two factors that are each within the limit reach
    // 80000 and pass it. The sum must be measured again before evaluating.
    SymExpr grouped = sym_mul(raw_pw(n(2), n(40000)), raw_pw(n(2), n(40000)));
    EXPECT_TRUE(grouped.is(SymKind::Power));
    EXPECT_EQ(text(grouped.exponent()), "80000");
    // Bases 1 and -1 never grow, so they are evaluated whatever the exponent's size; for -1 the
    // exponent's parity decides, and an odd one gives -1.
    EXPECT_EQ(pw(q(1, 1), n(1'000'000'000)).is_one(), true);
    EXPECT_EQ(text(pw(n(-1), n(1'000'000'001))), "-1");
}

TEST(SymFunctionTest, ExactValuesAndSymmetries) {
    const SymExpr pi = SymExpr::pi();
    // Evaluates f at (a/b)*pi, so at(SymFn::Sin, 2, 3) is sin(2*pi/3).
    auto at = [&](SymFn f, long a, long b) { return text(fn(f, sym_mul(q(a, b), pi))); };
    EXPECT_EQ(at(SymFn::Sin, 1, 1), "0");
    EXPECT_EQ(at(SymFn::Cos, 1, 1), "-1");
    EXPECT_EQ(at(SymFn::Sin, -1, 2), "-1");
    EXPECT_EQ(at(SymFn::Cos, 1, 3), "1/2");
    EXPECT_EQ(at(SymFn::Sin, 2, 3), "sqrt(3)/2");
    EXPECT_EQ(at(SymFn::Cos, 3, 4), "-sqrt(2)/2");
    // At a pole the function value is complex infinity rather than undefined; cot(0) and csc(pi)
    // follow the same rule.
    EXPECT_EQ(at(SymFn::Tan, 1, 2), "zoo");
    EXPECT_EQ(text(fn(SymFn::Cot, n(0))), "zoo");
    EXPECT_EQ(at(SymFn::Csc, 1, 1), "zoo");
    EXPECT_EQ(at(SymFn::Tan, 1, 4), "1");
    EXPECT_EQ(at(SymFn::Tan, 1, 6), "sqrt(3)/3");
    // An angle without a tabulated value stays a call, but the symmetry still applies: the next
    // line moves the minus sign out of sine.
    EXPECT_EQ(at(SymFn::Sin, 1, 5), "sin(pi/5)");
    EXPECT_EQ(at(SymFn::Sin, -1, 5), "-sin(pi/5)");
    EXPECT_EQ(text(fn(SymFn::Cos, sym_neg(X()))), "cos(x)");
    EXPECT_EQ(text(fn(SymFn::Sin, sym_neg(X()))), "-sin(x)");
    // The argument 1 - x is rewritten as -(x - 1), and since sine is odd the minus moves in front.
    // This way sin(1 - x) and sin(x - 1) share one inner form.
    EXPECT_EQ(text(fn(SymFn::Sin, sym_sub(n(1), X()))), "-sin(x - 1)");
    const SymExpr zoo = SymExpr::complex_infinity();
    // Sine and the exponential have no single value at complex infinity and become undefined,
    // while log and Abs stay infinite there.
    EXPECT_TRUE(fn(SymFn::Sin, zoo).is(SymKind::Undefined));
    EXPECT_TRUE(fn(SymFn::Exp, zoo).is(SymKind::Undefined));
    EXPECT_TRUE(fn(SymFn::Log, zoo).is(SymKind::ComplexInfinity));
    EXPECT_TRUE(fn(SymFn::Abs, zoo).is(SymKind::ComplexInfinity));
    EXPECT_TRUE(fn(SymFn::Log, n(0)).is(SymKind::ComplexInfinity));
    EXPECT_EQ(text(fn(SymFn::Abs, q(-3, 4))), "3/4");
    EXPECT_EQ(text(fn(SymFn::Abs, sym_neg(X()))), "Abs(x)");
    EXPECT_EQ(text(fn(SymFn::Abs, fn(SymFn::Abs, X()))), "Abs(x)");
    EXPECT_EQ(text(fn(SymFn::Abs, pw(X(), n(2)))), "x**2");
    // Abs disappears around an even power but stays around an odd one. The text is Abs(x**3), not
    // the Abs(x)**3 that a square root of x**6 gives, so the two forms do not compare as the same
    // text.
    EXPECT_EQ(text(fn(SymFn::Abs, pw(X(), n(3)))), "Abs(x**3)");
    // That pi is positive is not used here, just as sqrt(pi**2) above stays unsimplified.
    EXPECT_EQ(text(fn(SymFn::Abs, pi)), "Abs(pi)");
    EXPECT_EQ(text(fn(SymFn::Acos, n(2))), "acos(2)");
    // Arccosine is neither even nor odd, so the minus sign stays inside, unlike for sine and
    // cosine.
    EXPECT_EQ(text(fn(SymFn::Acos, sym_neg(X()))), "acos(-x)");
    EXPECT_EQ(text(fn(SymFn::Log, fn(SymFn::Exp, X()))), "x");
    EXPECT_EQ(text(fn(SymFn::Log, n(-2))), "log(-2)");
}

TEST(SymPrintTest, StoredFormsAndTheirTexts) {
    const SymExpr half = q(1, 2);
    struct Case {
        SymExpr value;
        const char* expected;
    };
    // Built raw where the table names a stored form, so the printer alone is tested.
    const Case cases[] = {
        {SymExpr::raw_sum({n(1), X(), raw_pw(X(), n(2))}), "x**2 + x + 1"},
        {SymExpr::raw_sum({n(-3), SymExpr::raw_product({n(2), X()})}), "2*x - 3"},
        {SymExpr::raw_sum({X(), SymExpr::raw_product({n(-1), Y()})}), "x - y"},
        {SymExpr::raw_sum({n(1), SymExpr::raw_product({n(-1), X()})}), "-x + 1"},
        {SymExpr::raw_sum({n(-1), SymExpr::raw_product({n(-1), X()})}), "-x - 1"},
        {SymExpr::raw_product({half, X()}), "x/2"},
        {SymExpr::raw_product({q(-3, 4), X()}), "-3*x/4"},
        {SymExpr::raw_product({n(2), raw_pw(X(), n(-1))}), "2/x"},
        {SymExpr::raw_product({half, X(), raw_pw(Y(), n(-1))}), "x/(2*y)"},
        {SymExpr::raw_product({raw_pw(X(), n(-1)), raw_pw(Y(), n(-1))}), "1/(x*y)"},
        {SymExpr::raw_product({n(-1), raw_pw(X(), n(-1))}), "-1/x"},
        {SymExpr::raw_product({Y(), raw_pw(X(), n(-2))}), "y/x**2"},
        {SymExpr::raw_product({X(), Z(), raw_pw(Y(), n(2))}), "x*z*y**2"},
        {SymExpr::raw_product({n(2), X(), SymExpr::raw_sum({n(1), X()})}), "2*x*(x + 1)"},
        {SymExpr::raw_product({half, raw_pw(n(2), half)}), "sqrt(2)/2"},
        {SymExpr::raw_product({q(1, 4), SymExpr::pi()}), "pi/4"},
        {raw_pw(X(), n(-1)), "1/x"},
        {raw_pw(SymExpr::raw_sum({n(1), X()}), n(-1)), "1/(x + 1)"},
        {raw_pw(n(2), q(-1, 2)), "1/sqrt(2)"},
        {raw_pw(X(), n(-2)), "x**(-2)"},
        {raw_pw(X(), q(1, 3)), "x**(1/3)"},
        {raw_pw(SymExpr::raw_sum({n(1), X()}), n(2)), "(x + 1)**2"},
        {raw_pw(SymExpr::raw_product({n(2), X()}), half), "sqrt(2*x)"},
        {raw_pw(n(-8), q(1, 3)), "(-8)**(1/3)"},
        {raw_pw(half, X()), "(1/2)**x"},
        {raw_pw(X(), SymExpr::raw_sum({n(1), Y()})), "x**(y + 1)"},
        {raw_pw(X(), SymExpr::raw_function(SymFn::Sin, Y())), "x**(sin(y))"},
        {raw_pw(n(2), SymExpr::pi()), "2**pi"},
        {SymExpr::raw_function(SymFn::Exp, n(2)), "exp(2)"},
        {q(-1, 2), "-1/2"},
        {n(3), "3"},
        {SymExpr::complex_infinity(), "zoo"},
        {SymExpr::undefined(), "nan"},
    };
    // A product is split into numerator and denominator: [1/2, x, y**(-1)] prints as x/(2*y), with
    // parentheses because two factors fall below the line. A lone x**(-2) prints as a power, but
    // beside a factor y it becomes y/x**2. Exponents that are sums, fractions or function calls
    // get parentheses, while pi does not.
    for (const Case& c : cases) EXPECT_EQ(text(c.value), c.expected);
}

TEST(SymNumericTest, ValuesAndFailures) {
    const auto none = no_symbol_values();
    auto value = [&](const SymExpr& e) { return sym_to_f64(e, none); };
    // No symbol has a value in this table, so any x still present in the expression makes the
    // evaluation fail with NoValue.
    EXPECT_EQ(value(X()).failure, NumericFailure::NoValue);
    EXPECT_EQ(value(raw_pw(n(-4), q(1, 2))).failure, NumericFailure::NotReal);
    // A negative base with a fractional exponent is refused as not real even for 1/3, where a real
    // cube root of -8 exists. Whole exponents, as on the next line, are fine.
    EXPECT_EQ(value(raw_pw(n(-8), q(1, 3))).failure, NumericFailure::NotReal);
    EXPECT_EQ(value(raw_pw(n(-2), n(3))).value, -8.0);
    // pi - pi has already merged to the exact 0, so this is 0**(-1). Here a division by zero is
    // reported just as NoValue; numeric_value_with below names it.
    EXPECT_EQ(value(raw_pw(sym_sub(SymExpr::pi(), SymExpr::pi()), n(-1))).failure, NumericFailure::NoValue);
    EXPECT_EQ(value(raw_pw(SymExpr::pi(), SymExpr::rational(ExactNumber(mpz_class(1) << 40)))).failure,
              NumericFailure::NoValue);
    auto big = value(raw_pw(SymExpr::pi(), n(1000)));
    ASSERT_TRUE(big.ok());
    // Overflow is not a failure for this whole exponent: ok() holds and the value is infinite, so
    // ok() alone does not promise a finite number. The exponents 2**40 and 2001/2 do fail.
    EXPECT_EQ(big.value, std::numeric_limits<double>::infinity());
    EXPECT_EQ(value(raw_pw(SymExpr::pi(), q(2001, 2))).failure, NumericFailure::NoValue);
    // 2**2000 is exact but beyond the range of a double, and here that is a failure instead of
    // infinity.
    EXPECT_EQ(value(SymExpr::rational(ExactNumber(mpz_class(1) << 2000))).failure, NumericFailure::NoValue);
    // x - x merges to 0 before the logarithm is built, so the missing value of x is not the cause:
    // log(0) itself has no value under sym_to_f64.
    EXPECT_EQ(value(SymExpr::raw_function(SymFn::Log, sym_sub(X(), X()))).failure, NumericFailure::NoValue);
    EXPECT_EQ(value(SymExpr::raw_function(SymFn::Log, n(-1))).failure, NumericFailure::NotReal);
    EXPECT_EQ(value(SymExpr::raw_function(SymFn::Asin, n(2))).failure, NumericFailure::NotReal);
    // fn already folds tan(pi/2) to complex infinity, which has no numeric value.
    EXPECT_EQ(value(fn(SymFn::Tan, sym_mul(q(1, 2), SymExpr::pi()))).failure, NumericFailure::NoValue);
    // N's evaluation tells a division by zero apart and gives log(0) as -inf
    EXPECT_EQ(numeric_value_with(SymExpr::raw_function(SymFn::Csc, n(0)), none).failure,
              NumericFailure::DivisionByZero);
    EXPECT_EQ(numeric_value_with(SymExpr::raw_function(SymFn::Log, n(0)), none).value,
              -std::numeric_limits<double>::infinity());
    EXPECT_EQ(numeric_value_with(sym_mul(n(2), SymExpr::pi()), none).value, 6.283185307179586);
}

}  // namespace
}  // namespace quorin
