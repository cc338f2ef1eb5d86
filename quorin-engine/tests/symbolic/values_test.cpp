// Symbolic values as the value runtime sees them: operators, equality, text, numbers and
// methods reach the algebra through the runtime's own operations, and the module functions
// decode their arguments. Expected values are worked by hand (and match SymPy's where SymPy
// has the same function).
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "runtime/builtins.hpp"
#include "runtime/fraction.hpp"
#include "runtime/methods.hpp"
#include "runtime/value.hpp"
#include "symbolic/values.hpp"

namespace quorin {
namespace {

// Reads text through the module function S, the same way in as a caller of the runtime has. A
// failure is recorded without stopping the test, and a default value stands in for the result.
PyValue S(std::string_view text) {
    const PyValue arg = py_str_from(text);
    PyResult r = sym_call("S", std::span<const PyValue>(&arg, 1));
    EXPECT_TRUE(r.ok()) << text;
    return r.ok() ? *r : PyValue();
}

// For calls that must succeed. The error text is asked for only when there is an error, since the
// message is built from whichever side the result holds.
PyValue call(std::string_view name, std::vector<PyValue> args) {
    PyResult r = sym_call(name, args);
    EXPECT_TRUE(r.ok()) << name << ": " << (r.ok() ? "" : r.error().text());
    return r.ok() ? *r : PyValue();
}

// The counterpart of call for arguments that must be refused. An unexpected success is reported
// with its repr, and the default error lets the caller's comparison go on.
PyError call_error(std::string_view name, std::vector<PyValue> args) {
    PyResult r = sym_call(name, args);
    EXPECT_FALSE(r.ok()) << name << " gave " << (r.ok() ? py_repr(*r) : "");
    return r.ok() ? PyError{} : r.error();
}

// Goes through the runtime's call_method, so the dispatch on the receiver's kind is tested
// together with the method itself.
PyValue method(const PyValue& receiver, std::string_view name, std::vector<PyValue> args = {}) {
    PyResult r = call_method(receiver, name, args);
    EXPECT_TRUE(r.ok()) << name << ": " << (r.ok() ? "" : r.error().text());
    return r.ok() ? *r : PyValue();
}

PyError method_error(const PyValue& receiver, std::string_view name, std::vector<PyValue> args = {}) {
    PyResult r = call_method(receiver, name, args);
    EXPECT_FALSE(r.ok()) << name << " gave " << (r.ok() ? py_repr(*r) : "");
    return r.ok() ? PyError{} : r.error();
}

// Turns a failure into text beginning with "error", so one string comparison covers both outcomes
// of an operator and a mismatch shows what came back.
std::string repr(const PyResult& r) { return r.ok() ? py_repr(*r) : "error " + r.error().text(); }

// The generator is passed as a str, which Poly accepts in place of a symbol.
PyValue poly(std::string_view text, std::string_view g = "x") { return call("Poly", {S(text), py_str_from(g)}); }

TEST(SymValueTest, OperatorsOfTheRuntimeReachTheAlgebra) {
    const PyValue x = S("x");
    EXPECT_EQ(repr(py_add(x, py_int(1))), "x + 1");
    EXPECT_EQ(repr(py_sub(py_int(1), x)), "-x + 1");
    // A numeric factor is spread over a sum at once: 2*(x + 1) becomes 2*x + 2. A symbolic factor
    // is not, as the product with y + 1 in the polynomial tests shows.
    EXPECT_EQ(repr(py_mul(py_int(2), py_add(x, py_int(1)).value())), "2*x + 2");
    EXPECT_EQ(repr(py_truediv(x, py_int(2))), "x/2");
    EXPECT_EQ(repr(py_pow(x, py_int(2))), "x**2");
    // One symbolic operand is enough, on either side: the int 8 is taken into the algebra and its
    // cube root comes out exactly as 2.
    EXPECT_EQ(repr(py_pow(py_int(8), S("1/3"))), "2");
    EXPECT_EQ(repr(py_neg(x)), "-x");
    // a float operand counts by its exact value
    EXPECT_EQ(repr(py_add(x, py_float(0.5))), "x + 1/2");
    // The double nearest to 0.1 is 3602879701896397 / 2**55, and that ratio is kept rather than
    // rounded to 1/10.
    EXPECT_EQ(repr(py_mul(S("1"), py_float(0.1))), "3602879701896397/36028797018963968");
    // division by the rational zero, whatever the dividend
    EXPECT_EQ(repr(py_truediv(x, py_int(0))), "zoo");
    EXPECT_EQ(repr(py_truediv(S("0"), py_int(0))), "zoo");
    // operands with no exact form
    EXPECT_EQ(repr(py_add(x, py_str_from("a"))), "error Type(\"unsupported operand for +\")");
    // NaN equals no rational, so it is refused with the same error as a str instead of spreading
    // through the sum.
    EXPECT_EQ(repr(py_add(x, py_float(NAN))), "error Type(\"unsupported operand for +\")");
    EXPECT_FALSE(py_mod(x, py_int(2)).ok());
}

TEST(SymValueTest, EqualityTruthTextAndNumbers) {
    EXPECT_TRUE(py_eq(S("2"), py_int(2)));
    EXPECT_TRUE(py_eq(S("1/2"), py_float(0.5)));
    // Both sums reach the same canonical order, so the order in which the terms were added does
    // not matter to equality.
    EXPECT_TRUE(py_eq(S("x + 1"), py_add(py_int(1), S("x")).value()));
    EXPECT_FALSE(py_eq(S("x"), S("y")));
    // A str may name a variable as an argument of diff or subs, but it does not compare equal to
    // the symbol.
    EXPECT_FALSE(py_eq(S("x"), py_str_from("x")));
    EXPECT_FALSE(py_truthy(S("x - x")));
    EXPECT_TRUE(py_truthy(S("x")));
    EXPECT_EQ(py_repr(S("sqrt(8)")), "2*sqrt(2)");
    EXPECT_EQ(py_str(S("x/(2y)")), "x/(2*y)");
    auto f = py_as_f64(S("2pi"));
    ASSERT_TRUE(f.ok());
    // The comparison is exact, not within a tolerance: the conversion must give this very double.
    EXPECT_EQ(*f, 6.283185307179586);
    EXPECT_EQ(py_as_f64(S("x + 1")).error(), PyError::type("Cannot convert expression to float"));
    // The square root of a negative number has no real value, so it fails with the same error as
    // an expression with a free symbol.
    EXPECT_EQ(py_as_f64(S("sqrt(-2)")).error(), PyError::type("Cannot convert expression to float"));
    // ordering goes through the numeric value
    EXPECT_TRUE(py_lt(S("sqrt(2)"), py_float(1.5)).value().bool_value());
    // int() of a rational is exact, never through a double
    EXPECT_EQ(repr(builtin_int(S("10^30 + 1/2"))), "1000000000000000000000000000000");
    // The conversion cuts towards zero: -3.5 gives -3, where rounding down would give -4.
    EXPECT_EQ(repr(builtin_int(S("-7/2"))), "-3");
    // An irrational value has no exact ratio to cut; 6.283... gives 6.
    EXPECT_EQ(repr(builtin_int(S("2pi"))), "6");
    EXPECT_EQ(repr(builtin_float(S("1/4"))), "0.25");
}

TEST(SymValueTest, ToSymExprAndVariables) {
    auto x = to_sym_expr(py_bool(true));
    ASSERT_TRUE(x.ok());
    EXPECT_EQ(sym_to_text(*x), "1");
    EXPECT_EQ(sym_to_text(to_sym_expr(py_float(0.1)).value()), "3602879701896397/36028797018963968");
    EXPECT_EQ(to_sym_expr(py_float(NAN)).error(), PyError::type("cannot use float as an expression"));
    EXPECT_EQ(to_sym_expr(py_str_from("x")).error(), PyError::type("cannot use str as an expression"));
    EXPECT_EQ(to_sym_expr(py_none()).error(), PyError::type("cannot use NoneType as an expression"));
    // A polynomial converts to its plain expression, and the generator is dropped.
    EXPECT_EQ(sym_to_text(to_sym_expr(poly("x")).value()), "x");
    EXPECT_EQ(variable_name_of(S("x")).value(), "x");
    // A variable must be a bare symbol; the product 2*x contains one but does not name one.
    EXPECT_EQ(variable_name_of(S("2x")).error(), PyError::type("a variable is expected"));
    EXPECT_EQ(variable_name_of(py_int(2)).error(), PyError::type("a variable is expected"));
}

TEST(SymModuleTest, FunctionsByName) {
    EXPECT_EQ(py_repr(call("S", {py_int(3)})), "3");
    EXPECT_EQ(py_repr(call("S", {py_float(0.1)})), "3602879701896397/36028797018963968");
    EXPECT_EQ(call_error("S", {py_str_from("")}), PyError::value("the expression is missing or too long"));
    EXPECT_EQ(call_error("S", {py_str_from(std::string(301, 'x'))}),
              PyError::value("the expression is missing or too long"));
    const PyValue p = poly("x^2 + 1");
    // A polynomial passes through S unchanged. The check is on the shared block, which is stricter
    // than equality: a rebuilt equal polynomial would fail it.
    EXPECT_TRUE(call("S", {p}).same_block(p));
    EXPECT_EQ(py_repr(call("N", {S("2pi")})), "6.283185307179586");
    // N answers nan for an expression with a free symbol, where py_as_f64 returns an error. A
    // value that is not real gives a complex nan instead.
    EXPECT_EQ(py_repr(call("N", {S("x")})), "nan");
    EXPECT_EQ(py_repr(call("N", {S("sqrt(-2)")})), "(nan+nanj)");
    EXPECT_EQ(py_repr(call("N", {py_int(3)})), "3.0");
    EXPECT_EQ(py_repr(call("N", {p})), "nan");
    EXPECT_EQ(py_repr(call("sqrt", {py_int(4)})), "2");
    EXPECT_EQ(py_repr(call("sin", {S("pi/6")})), "1/2");
    EXPECT_EQ(py_repr(call("Abs", {py_int(-3)})), "3");
    // Names are matched with their case: sqrt is known, Sqrt is not, and the error repeats the
    // name as it was given.
    EXPECT_EQ(call_error("Sqrt", {py_int(4)}), PyError::unsupported("sympy.Sqrt"));
    EXPECT_EQ(call_error("gamma", {py_int(4)}), PyError::unsupported("sympy.gamma"));
    EXPECT_EQ(call_error("sin", {py_str_from("x")}), PyError::type("cannot use str as an expression"));
}

TEST(SymModuleTest, SignAndProd) {
    EXPECT_EQ(py_repr(call("sign", {py_float(-2.5)})), "-1");
    EXPECT_EQ(py_repr(call("sign", {py_int(0)})), "0");
    // The sign of a constant follows from its value: pi - 4 is about -0.86.
    EXPECT_EQ(py_repr(call("sign", {S("pi - 4")})), "-1");
    // Two kinds of refusal are kept apart: an expression whose sign cannot be settled is
    // unsupported, while a str or a polynomial is a type error.
    EXPECT_EQ(call_error("sign", {S("x")}), PyError::unsupported("sign"));
    EXPECT_EQ(call_error("sign", {py_str_from("x")}), PyError::type("sign() of this value"));
    EXPECT_EQ(call_error("sign", {poly("x")}), PyError::type("sign() of this value"));
    EXPECT_EQ(py_repr(call("prod", {new_list({})})), "1");
    EXPECT_EQ(py_repr(call("prod", {new_list({py_int(2), py_int(3)})})), "6");
    // Float factors are taken exactly, so 0.5 * 0.5 gives the rational 1/4 and not the float 0.25.
    EXPECT_EQ(py_repr(call("prod", {new_list({py_float(0.5), py_float(0.5)})})), "1/4");
    EXPECT_EQ(call_error("prod", {py_int(5)}), PyError::type("object is not iterable"));
    EXPECT_EQ(call_error("prod", {}), PyError::type("sympy.prod() missing an argument"));
}

TEST(SymModuleTest, DiffArgumentsAndCounts) {
    const PyValue x3 = S("x^3");
    const PyValue x = S("x");
    struct Case {
        std::vector<PyValue> args;
        const char* expected;
    };
    // After the expression come variables, or one variable and a count. A float count is cut to a
    // whole number, so 2.7 differentiates x**3 twice and gives 6*x; a negative or NaN count leaves
    // the expression as it is. With x and then y, the product x*y goes to y and then to 1.
    const Case cases[] = {
        {{x3, x}, "3*x**2"},
        {{x3, x, py_int(2)}, "6*x"},
        {{x3, x, py_int(4)}, "0"},
        {{x3, x, py_int(0)}, "x**3"},
        {{x3, x, py_float(2.7)}, "6*x"},
        {{x3, x, py_int(-1)}, "x**3"},
        {{x3, x, py_float(NAN)}, "x**3"},
        {{S("xy"), x, S("y")}, "1"},
        {{S("xy"), py_str_from("x")}, "y"},
        {{S("xy"), x, py_str_from("y")}, "1"},
        {{S("2^x"), x}, "2**x*log(2)"},
        {{call("Abs", {x}), x}, "x/Abs(x)"},
        {{S("log(x)"), x}, "1/x"},
        {{S("sin(x)"), S("y")}, "0"},
        // the order is bounded by the degree of a polynomial: no work beyond it
        {{x3, x, py_int(1'000'000'000'000'000'000)}, "0"},
        {{x3, x, py_float(1e300)}, "0"},
        {{S("exp(x)"), x, py_int(50)}, "exp(x)"},
    };
    for (const Case& c : cases) EXPECT_EQ(py_repr(call("diff", c.args)), c.expected);
    EXPECT_EQ(call_error("diff", {}), PyError::type("sympy.diff() missing an argument"));
    EXPECT_EQ(call_error("diff", {x}), PyError::type("diff() needs a variable"));
    // A count may not stand directly after the expression; a variable has to come first.
    EXPECT_EQ(call_error("diff", {x, py_int(2)}), PyError::type("a variable is expected"));
    // A bool is not taken as a count here, although to_sym_expr accepts one as the number 1.
    EXPECT_EQ(call_error("diff", {x, x, py_bool(true)}), PyError::type("a variable is expected"));
    // The expression itself must not be a str: the text is not parsed, even though the variable
    // may be given by name.
    EXPECT_EQ(call_error("diff", {py_str_from("x"), x}), PyError::type("cannot use str as an expression"));
    // an order that no degree bounds is refused, not worked through
    EXPECT_EQ(call_error("diff", {S("sin(x)"), x, py_float(1e18)}),
              PyError::value("the order of a derivative is limited to 64"));
    // Four derivatives bring sin back to itself, through cos, -sin and -cos.
    EXPECT_EQ(py_repr(call("diff", {S("sin(x)"), x, py_int(4)})), "sin(x)");
    // nested functions grow with every order: the work stops at a size, with a message
    const PyValue nested = S("log(x^2cot(log(x^4cot(x^7+1)/+1)-ex^7+1)/+1)-ez");
    // Order 7 is well under the limit of 64, so it is the size of the intermediate result that
    // stops this one. Order 2 of the same expression, checked next, still succeeds.
    EXPECT_EQ(call_error("diff", {nested, x, py_int(7)}), PyError::value("the derivative is too large to work out"));
    EXPECT_EQ(call("diff", {nested, x, py_int(2)}).tag(), PyTag::Sym);
}

TEST(SymMethodTest, ExpressionMethods) {
    const PyValue e = S("x + y");
    EXPECT_TRUE(method(e, "has", {S("x")}).bool_value());
    EXPECT_FALSE(method(e, "has", {S("z")}).bool_value());
    // A str does not name a symbol for has, in contrast to subs and diff: the answer is false, not
    // an error.
    EXPECT_FALSE(method(e, "has", {py_str_from("x")}).bool_value());
    EXPECT_FALSE(method(e, "has").bool_value());
    // The search goes into the arguments of functions.
    EXPECT_TRUE(method(S("sin(x)"), "has", {S("x")}).bool_value());
    // subs: simultaneous, dict order, a str names the symbol
    const PyValue x = S("x"), y = S("y");
    // The swap shows that the replacements are simultaneous. One after the other, x - 2*y would
    // become -y and then -x.
    EXPECT_EQ(py_repr(method(S("x - 2y"), "subs", {new_dict({{x, y}, {y, x}})})), "y - 2*x");
    EXPECT_EQ(py_repr(method(S("x^2 + 1"), "subs", {x, py_int(2)})), "5");
    EXPECT_EQ(py_repr(method(S("sin(x)"), "subs", {py_str_from("x"), S("pi/2")})), "1");
    // The str and the symbol are different dict keys for the same variable, and the earlier entry
    // wins, giving 1 and not 2.
    EXPECT_EQ(py_repr(method(S("x"), "subs", {new_dict({{py_str_from("x"), py_int(1)}, {x, py_int(2)}})})), "1");
    EXPECT_EQ(py_repr(method(S("1/x"), "subs", {x, py_int(0)})), "zoo");
    // Replacing a symbol that does not occur leaves the expression as it is and is no error.
    EXPECT_EQ(py_repr(method(S("x + y"), "subs", {S("z"), py_int(1)})), "x + y");
    EXPECT_EQ(method_error(e, "subs"), PyError::type(".subs() missing an argument"));
    // A single argument has to be a dict. With two arguments, the first must be a variable and the
    // second something that converts to an expression.
    EXPECT_EQ(method_error(e, "subs", {py_int(2)}), PyError::type("subs() arguments"));
    EXPECT_EQ(method_error(e, "subs", {py_int(2), py_int(3)}), PyError::type("a variable is expected"));
    EXPECT_EQ(method_error(e, "subs", {x, py_str_from("a")}), PyError::type("cannot use str as an expression"));
    // expand, diff, evalf
    EXPECT_EQ(py_repr(method(S("(x + 1)^2"), "expand")), "x**2 + 2*x + 1");
    // Fractional and negative powers of a sum are left whole, while a positive whole power is
    // multiplied out, also inside the argument of a function.
    EXPECT_EQ(py_repr(method(S("(x + 1)^(1/2)"), "expand")), "sqrt(x + 1)");
    EXPECT_EQ(py_repr(method(S("(x + 1)^-2"), "expand")), "(x + 1)**(-2)");
    EXPECT_EQ(py_repr(method(S("sin((x + 1)^2)"), "expand")), "sin(x**2 + 2*x + 1)");
    EXPECT_EQ(py_repr(method(S("x*y"), "expand")), "x*y");
    EXPECT_EQ(py_repr(method(S("x^3"), "diff", {x})), "3*x**2");
    EXPECT_EQ(method_error(S("x"), "diff"), PyError::type("diff() needs a variable"));
    // The requested 5 digits do not shorten the result: the full double comes back.
    EXPECT_EQ(py_repr(method(S("2pi"), "evalf", {py_int(5)})), "6.283185307179586");
    EXPECT_EQ(method_error(e, "simplify"), PyError::unsupported("expression method .simplify"));
}

TEST(SymMethodTest, ExpansionStaysBounded) {
    // (x + 1)**65 is beyond the exponent that expand multiplies out; a power whose expansion
    // would have more terms than the limit stays a power.
    const PyValue x1 = py_add(S("x"), py_int(1)).value();
    EXPECT_EQ(py_repr(method(py_pow(x1, py_int(65)).value(), "expand")), "(x + 1)**65");
    // Five terms to the power 64 would give C(68, 4) = 814,385 terms, although the exponent itself
    // is one that expand accepts.
    EXPECT_EQ(py_repr(method(S("(x+y+z+t+1)^64"), "expand")), "(t + x + y + z + 1)**64");
    // 2145 terms, but some 137,000 products on the way
    EXPECT_EQ(py_repr(method(S("(x+y+1)^64"), "expand")), "(x + y + 1)**64");
    // With 231 terms this power is multiplied out. Setting x and y to 1 adds up the coefficients,
    // so the result must be 3**20 = 3486784401.
    const PyValue big = method(S("(x + y + 1)^20"), "expand");
    EXPECT_EQ(py_repr(call("N", {method(big, "subs", {new_dict({{S("x"), py_int(1)}, {S("y"), py_int(1)}})})})),
              "3486784401.0");
}

TEST(SymPolyTest, ValuesMethodsAndOperators) {
    const PyValue p = poly("x^2 + 1");
    EXPECT_EQ(py_repr(p), "Poly(x**2 + 1, x, domain='QQ')");
    EXPECT_EQ(py_repr(method(p, "degree")), "2");
    EXPECT_EQ(py_repr(method(p, "eval", {py_int(2)})), "5");
    // The kind of the point decides the kind of the result: an int gives an exact symbolic 5, a
    // float gives the float 5.0.
    EXPECT_EQ(method(p, "eval", {py_int(2)}).tag(), PyTag::Sym);
    EXPECT_EQ(py_repr(method(p, "eval", {py_float(2.0)})), "5.0");
    EXPECT_EQ(py_repr(method(p, "eval", {py_int(3)})), "10");
    EXPECT_EQ(method_error(p, "eval"), PyError::type("eval() needs a point"));
    EXPECT_EQ(method_error(p, "eval", {py_str_from("a")}), PyError::type("a number is required"));
    // The point must have a numeric value, so a free symbol is refused with the error of the float
    // conversion.
    EXPECT_EQ(method_error(p, "eval", {S("y")}), PyError::type("Cannot convert expression to float"));
    EXPECT_EQ(method_error(p, "roots"), PyError::unsupported("polynomial method .roots"));
    EXPECT_EQ(py_repr(method(poly("2x^2 + 4"), "monic")), "Poly(x**2 + 2, x, domain='QQ')");
    // A polynomial knows its generator, so diff needs no variable here, unlike the expression
    // method of the same name.
    EXPECT_EQ(py_repr(method(poly("x^3 + x"), "diff")), "Poly(3*x**2 + 1, x, domain='QQ')");
    // the zero polynomial
    const PyValue zero = poly("0");
    EXPECT_EQ(py_repr(method(zero, "degree")), "-inf");
    EXPECT_EQ(py_repr(method(zero, "monic")), "Poly(0, x, domain='QQ')");
    EXPECT_EQ(py_repr(method(zero, "eval", {py_int(2)})), "0");
    EXPECT_EQ(py_repr(method(zero, "eval", {py_float(2.5)})), "0.0");
    EXPECT_FALSE(py_truthy(zero));
    // A nonzero constant has degree 0, which keeps it apart from the zero polynomial.
    EXPECT_EQ(py_repr(method(poly("5"), "degree")), "0");
    EXPECT_EQ(py_repr(method(poly("5"), "diff")), "Poly(0, x, domain='QQ')");
    // operators keep polynomials where both operands are polynomials in x
    EXPECT_EQ(py_repr(py_add(p, py_float(0.5)).value()), "Poly(x**2 + 3/2, x, domain='QQ')");
    EXPECT_EQ(py_repr(py_mul(p, poly("x - 1")).value()), "Poly(x**3 - x**2 + x - 1, x, domain='QQ')");
    // A plain expression that is a polynomial in the same generator is taken in as one, so the
    // result remains a polynomial.
    EXPECT_EQ(py_repr(py_sub(p, S("x")).value()), "Poly(x**2 - x + 1, x, domain='QQ')");
    EXPECT_EQ(py_repr(py_neg(p).value()), "Poly(-x**2 - 1, x, domain='QQ')");
    EXPECT_EQ(py_repr(py_pow(poly("x + 1"), py_int(2)).value()), "Poly(x**2 + 2*x + 1, x, domain='QQ')");
    EXPECT_EQ(py_repr(py_pow(p, py_int(0)).value()), "Poly(1, x, domain='QQ')");
    // A bool and a float with a whole value both count as whole exponents.
    EXPECT_TRUE(py_eq(py_pow(p, py_bool(true)).value(), p));
    EXPECT_TRUE(py_eq(py_pow(p, py_float(1.0)).value(), p));
    // Where the power is too high, the exponent is not whole, or the other operand is no
    // polynomial in x, the operator falls back to a plain expression instead of failing. Division
    // gives an expression even when the divisor is the number 2.
    EXPECT_EQ(py_pow(p, py_int(513)).value().tag(), PyTag::Sym);
    EXPECT_EQ(py_pow(p, py_float(2.5)).value().tag(), PyTag::Sym);
    EXPECT_EQ(py_add(p, S("sin(x)")).value().tag(), PyTag::Sym);
    EXPECT_EQ(py_truediv(p, py_int(2)).value().tag(), PyTag::Sym);
    // A polynomial and the expression with the same terms are different values to equality.
    EXPECT_FALSE(py_eq(p, S("x^2 + 1")));
    // polynomials in different generators combine as expressions
    EXPECT_EQ(py_repr(py_add(poly("x"), poly("y", "y")).value()), "x + y");
    // The fallback product is not multiplied out, so the sum stays in parentheses.
    EXPECT_EQ(py_repr(py_mul(poly("x"), poly("y + 1", "y")).value()), "x*(y + 1)");
    // a polynomial over another generator keeps its coefficients
    EXPECT_EQ(py_repr(call("Poly", {p, py_str_from("y")})), "Poly(y**2 + 1, y, domain='QQ')");
    // The additional argument 7 has no effect on the result.
    EXPECT_EQ(py_repr(call("Poly", {S("x^2"), S("x"), py_int(7)})), "Poly(x**2, x, domain='QQ')");
}

TEST(SymPolyTest, ConstructionFailuresAndSymbolicCoefficients) {
    EXPECT_EQ(call_error("Poly", {}), PyError::type("sympy.Poly() missing an argument"));
    EXPECT_EQ(call_error("Poly", {S("x")}), PyError::unsupported("Poly without a generator"));
    EXPECT_EQ(call_error("Poly", {S("x"), py_int(1)}), PyError::type("a variable is expected"));
    // A fractional power, a function of the generator and a negative power each keep the
    // expression from being a polynomial in x.
    for (const char* text : {"x^(1/2)", "sin(x)", "x^-1"})
        EXPECT_EQ(call_error("Poly", {S(text), py_str_from("x")}), PyError::other("PolynomialError")) << text;
    EXPECT_EQ(py_repr(method(poly("x^64"), "degree")), "64");
    const PyValue x512 = py_pow(S("x"), py_int(512)).value();
    // Degree 512 is still accepted; the next power, 513, is refused below with the same error as
    // an expression that is no polynomial.
    EXPECT_EQ(py_repr(method(call("Poly", {x512, py_str_from("x")}), "degree")), "512");
    const PyValue x513 = py_pow(S("x"), py_int(513)).value();
    EXPECT_EQ(call_error("Poly", {x513, py_str_from("x")}), PyError::other("PolynomialError"));
    // With x as the generator, y belongs to the coefficient of x, so x*y + 1 has degree 1.
    const PyValue yx = poly("xy + 1");
    EXPECT_EQ(py_repr(method(yx, "degree")), "1");
    EXPECT_EQ(method_error(yx, "monic"),
              PyError::unsupported("method .monic of a polynomial with irrational coefficients"));
    EXPECT_EQ(py_repr(yx), "Poly(x*y + 1, x, domain='QQ')");
    // Arithmetic on a polynomial with symbolic coefficients gives a plain expression: the result
    // prints without the Poly wrapper.
    EXPECT_EQ(py_repr(py_add(yx, py_int(1)).value()), "x*y + 2");
    // sin(y) does not contain the generator, so it is a constant of degree 0, whereas sin(x) is
    // refused above.
    EXPECT_EQ(py_repr(method(poly("sin(y)"), "degree")), "0");
    // symbolic coefficients of a high power grow as unexpanded products: refused past a size
    EXPECT_EQ(call_error("Poly", {S("2(9^6ze+x+115)^64+x+11"), py_str_from("x")}), PyError::other("PolynomialError"));
    // A small power with a symbolic coefficient is still worked out: (z*x + 1)**3 has degree 3 in
    // x.
    EXPECT_EQ(py_repr(method(poly("(zx + 1)^3"), "degree")), "3");
    // Symbolic coefficients that cancel leave the zero polynomial, with its degree of -inf.
    EXPECT_EQ(py_repr(method(poly("2y - 2y"), "degree")), "-inf");
}

TEST(SymHooksTest, ValuesAreMadeOnlyWithTheHooksInstalled) {
    // The runtime's defaults refuse symbolic operands; every symbolic value is made through
    // sym_value, which installs the algebra first.
    const PyValue x = sym_value(SymExpr::symbol("x"));
    EXPECT_EQ(py_repr(x), "x");
    EXPECT_EQ(repr(py_add(x, x)), "2*x");
}

}  // namespace
}  // namespace quorin
