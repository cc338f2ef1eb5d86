/*
 * Lets the value runtime print, compare, negate and compute with exact expressions and
 * one-variable polynomials. The runtime reaches this code through one constant table of functions,
 * which sym_value and poly_value install before they wrap a result. Operands are unwrapped into
 * expressions or coefficient lists, the arithmetic is done on those, and the outcome is wrapped
 * again. Operators try coefficient arithmetic first when a polynomial takes part and fall back to
 * expressions where it does not apply. A polynomial with symbolic_coeffs set is read from there,
 * so that pointer has to be tested before coeffs is used.
 */
#include "symbolic/values.hpp"

#include <cmath>
#include <limits>

#include "runtime/number_text.hpp"
#include "runtime/sym_hooks.hpp"
#include "symbolic/rewrite.hpp"

namespace quorin {

namespace {

std::string value_text(const PyValue& v) {
    if (v.tag() == PyTag::Sym) return sym_to_text(sym_of(v));
    const Poly& p = poly_of(v);
    return "Poly(" + sym_to_text(poly_value_expr(p)) + ", " + p.generator + ", domain='QQ')";
}

bool value_truthy(const PyValue& v) {
    if (v.tag() == PyTag::Sym) return !sym_of(v).is_zero();
    const Poly& p = poly_of(v);
    // Symbolic coefficients can form a non-empty list and still add up to zero, so the expression
    // decides. Rational coefficients need no such step: an empty list is the zero polynomial.
    if (p.symbolic_coeffs) return !poly_value_expr(p).is_zero();
    return !p.coeffs.empty();
}

bool same_symbolic_coeffs(const Poly& a, const Poly& b) {
    // With one list missing the polynomials differ. With both missing the answer is true, which
    // leaves the verdict to the comparison of coeffs in values_equal.
    if (!a.symbolic_coeffs || !b.symbolic_coeffs) return !a.symbolic_coeffs && !b.symbolic_coeffs;
    const auto& x = *a.symbolic_coeffs;
    const auto& y = *b.symbolic_coeffs;
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (!sym_eq(x[i], y[i])) return false;
    return true;
}

bool values_equal(const PyValue& a, const PyValue& b) {
    if (a.tag() == PyTag::Poly && b.tag() == PyTag::Poly) {
        const Poly& p = poly_of(a);
        const Poly& q = poly_of(b);
        return p.generator == q.generator && p.coeffs == q.coeffs && same_symbolic_coeffs(p, q);
    }
    // A polynomial never equals a number or a plain expression, even one of the same mathematical
    // value.
    if (a.tag() == PyTag::Poly || b.tag() == PyTag::Poly) return false;
    auto x = py_to_exact(a);
    auto y = py_to_exact(b);
    // Both sides are compared as exact expressions, so the float 0.5 equals a symbolic 1/2. An
    // operand without an exact form, such as NaN, equals nothing.
    return x && y && sym_eq(*x, *y);
}

PyExpected<double> value_to_f64(const PyValue& v) {
    if (v.tag() == PyTag::Poly) return PyError::type("a number is required");
    NumericResult r = sym_to_f64(sym_of(v), no_symbol_values());
    if (!r.ok()) return PyError::type("Cannot convert expression to float");
    return r.value;
}

PyResult value_neg(const PyValue& v) {
    if (v.tag() == PyTag::Sym) return sym_value(sym_neg(sym_of(v)));
    const Poly& p = poly_of(v);
    if (p.symbolic_coeffs) {
        // The negated list is built apart because the old one sits behind a shared pointer and may
        // belong to other values too. The rational list of the result stays empty.
        auto c = std::make_shared<std::vector<SymExpr>>();
        for (const SymExpr& x : *p.symbolic_coeffs) c->push_back(sym_neg(x));
        return poly_value(Poly{{}, p.generator, std::move(c)});
    }
    return poly_value(poly_neg(p));
}

std::optional<ExactNumber> value_exact_rational(const PyValue& v) {
    if (v.tag() == PyTag::Sym && sym_of(v).is_rational()) return sym_of(v).value();
    return std::nullopt;
}

PyResult value_binop(const PyValue& a, const PyValue& b, std::string_view op) { return sym_operator(a, b, op); }

PyResult value_method(const PyValue& receiver, std::string_view name, std::span<const PyValue> args) {
    if (receiver.tag() == PyTag::Sym) return sym_method(receiver, name, args);
    return poly_method(receiver, name, args);
}

// The entries are positional and must follow the order of the fields in SymHooks. The table has
// static storage, so its address stays valid for the whole run and install_symbolic can compare it
// to tell whether these hooks are in place.
constexpr SymHooks kSymbolicHooks{
    value_text, value_truthy, values_equal, value_to_f64, value_neg, value_binop, value_method, value_exact_rational,
};

}  // namespace

void install_symbolic() {
    // Read first: a store on every new value would bounce the line between threads.
    if (&sym_hooks() != &kSymbolicHooks) install_sym_hooks(&kSymbolicHooks);
}

PyValue sym_value(SymExpr x) {
    install_symbolic();
    return PyValue::from_block(PyTag::Sym, new SymBlock(std::move(x)));
}

PyValue poly_value(Poly p) {
    install_symbolic();
    return PyValue::from_block(PyTag::Poly, new PolyBlock(std::move(p)));
}

SymExpr poly_value_expr(const Poly& p) {
    if (!p.symbolic_coeffs) return poly_to_expr(p);
    std::vector<SymExpr> terms;
    const SymExpr g = SymExpr::symbol(p.generator);
    const auto& c = *p.symbolic_coeffs;
    // The index is the exponent, lowest first: {sqrt(2), 0, 3} over x stands for sqrt(2)*x**0 +
    // 0*x**1 + 3*x**2.
    for (std::size_t i = 0; i < c.size(); ++i)
        terms.push_back(sym_product({c[i], sym_pow_rational(g, SymExpr::integer(static_cast<long>(i)))}));
    return sym_sum(std::move(terms));
}

std::optional<SymExpr> py_to_exact(const PyValue& v) {
    switch (v.tag()) {
        case PyTag::Bool:
        case PyTag::Int: return SymExpr::integer(v.int_value());
        case PyTag::BigInt: return SymExpr::rational(ExactNumber(v.bigint()));
        case PyTag::Fraction: return SymExpr::rational(v.fraction());
        case PyTag::Float: {
            // Infinity and NaN are not rational numbers, so they have no exact form.
            if (!std::isfinite(v.float_value())) return std::nullopt;
            auto q = float_to_exact(v.float_value());
            if (!q) return std::nullopt;
            return SymExpr::rational(std::move(q).value());
        }
        case PyTag::Sym: return sym_of(v);
        default: return std::nullopt;
    }
}

PyExpected<SymExpr> to_sym_expr(const PyValue& v) {
    if (v.tag() == PyTag::Poly) return poly_value_expr(poly_of(v));
    if (auto x = py_to_exact(v)) return std::move(*x);
    return PyError::type("cannot use " + std::string(py_type_name(v.tag())) + " as an expression");
}

std::optional<Poly> poly_coeffs_of(std::string_view g, const PyValue& v) {
    if (v.tag() == PyTag::Poly) {
        // Symbolic coefficients do not take part in polynomial arithmetic: such an operand
        // goes the symbolic road, where they are kept.
        if (poly_of(v).symbolic_coeffs) return std::nullopt;
        // Returned whatever its generator is: g is not compared here, so the caller has to
        // establish first that the generators agree, as sym_operator does.
        return poly_of(v);
    }
    auto x = py_to_exact(v);
    if (!x) return std::nullopt;
    auto p = poly_from_expr(*x, g);
    if (p.index() != 0) return std::nullopt;
    return std::get<0>(std::move(p));
}

PyExpected<std::string> variable_name_of(const PyValue& v) {
    if (v.tag() == PyTag::Str) return std::string(v.str());
    if (v.tag() == PyTag::Sym && sym_of(v).is(SymKind::Symbol)) return sym_of(v).name();
    return PyError::type("a variable is expected");
}

PyExpected<PyValue> first_argument(std::span<const PyValue> args, std::string_view function) {
    if (args.empty()) return PyError::type("sympy." + std::string(function) + "() missing an argument");
    return args[0];
}

PyError type_error(std::string_view text) { return PyError::type(std::string(text)); }
PyError poly_without_generator_error() { return PyError::unsupported("Poly without a generator"); }
PyError eval_needs_point_error() { return PyError::type("eval() needs a point"); }
PyError sign_unsupported_error() { return PyError::unsupported("sign"); }

// ---------------------------------------------------------------------------------------------
// Operators

PyResult sym_operator(const PyValue& a, const PyValue& b, std::string_view op) {
    // Refusing unknown operators here lets the last return of this function stand for ** without a
    // test.
    if (op != "+" && op != "-" && op != "*" && op != "/" && op != "**") return unsupported_operand(op);
    SymExpr x, y;
    if (a.tag() == PyTag::Poly || b.tag() == PyTag::Poly) {
        const std::string g = a.tag() == PyTag::Poly ? poly_of(a).generator : poly_of(b).generator;
        // Polynomials in different generators are no polynomial in either: their sum or
        // product is taken as expressions, not coefficient by coefficient.
        const bool same_generator =
            a.tag() != PyTag::Poly || b.tag() != PyTag::Poly || poly_of(a).generator == poly_of(b).generator;
        if (!same_generator) {
            // symbolic road below
        } else if (op == "+" || op == "-" || op == "*") {
            auto p = poly_coeffs_of(g, a);
            // If either side has no rational coefficients over g, none of the returns below is
            // taken and the operation is done on expressions, so the result is a Sym and not a
            // Poly.
            auto q = p ? poly_coeffs_of(g, b) : std::nullopt;
            if (p && q) {
                if (op == "+") return poly_value(poly_add(*p, q->coeffs));
                if (op == "-") return poly_value(poly_add(*p, poly_neg(*q).coeffs));
                // A product beyond the degree limit stays a symbolic product.
                if (p->coeffs.size() + q->coeffs.size() <= kMaxPolyDegree + 2)
                    return poly_value(poly_mul(*p, q->coeffs));
            }
        } else if (op == "**" && a.tag() == PyTag::Poly && !poly_of(a).symbolic_coeffs) {
            auto e = py_to_exact(b);
            // The order matters: the value is compared as an integer only once it is known to be
            // one, and the upper bound is checked before the narrowing below. A float exponent of
            // 2.0 passes as the exact integer 2.
            if (e && e->is_integer() && sgn(e->value()) >= 0 && e->value() <= kMaxPolyPower) {
                const Poly& p = poly_of(a);
                const unsigned long n = e->value().get_num().get_ui();
                // The zero polynomial has no entries; without this case size() - 1 would wrap
                // around to a huge degree.
                const std::size_t degree = p.coeffs.empty() ? 0 : p.coeffs.size() - 1;
                if (degree * n <= kMaxPolyDegree) return poly_value(poly_pow(p, static_cast<std::uint32_t>(n)));
            }
        }
        // Division with a polynomial always arrives here, as do differing generators, symbolic
        // coefficients and results past the limits.
        PY_TRY(x, to_sym_expr(a));
        PY_TRY(y, to_sym_expr(b));
    } else {
        auto ex = py_to_exact(a);
        auto ey = py_to_exact(b);
        if (!ex || !ey) return unsupported_operand(op);
        x = std::move(*ex);
        y = std::move(*ey);
    }
    if (op == "+") return sym_value(sym_add(x, y));
    if (op == "-") return sym_value(sym_sub(x, y));
    if (op == "*") return sym_value(sym_mul(x, y));
    // A zero divisor is caught before sym_div and gives complex infinity instead of an error.
    if (op == "/") return sym_value(y.is_zero() ? SymExpr::complex_infinity() : sym_div(x, y));
    return sym_value(sym_pow_rational(x, y));
}

// ---------------------------------------------------------------------------------------------
// Methods

namespace {

// Compares whole nodes: in a sum whose items are x, y and z, y is found but x + y is not, because
// no single node equals it.
bool occurs_in(const SymExpr& t, const SymExpr& e) {
    if (sym_eq(e, t)) return true;
    switch (e.kind()) {
        case SymKind::Sum:
        case SymKind::Product:
            for (const SymExpr& part : e.items())
                if (occurs_in(t, part)) return true;
            return false;
        case SymKind::Power: return occurs_in(t, e.base()) || occurs_in(t, e.exponent());
        case SymKind::Function: return occurs_in(t, e.arg());
        default: return false;
    }
}

PyExpected<Substitution> substitution_of(const PyValue& key, const PyValue& value) {
    PY_TRY(std::string name, variable_name_of(key));
    PY_TRY(SymExpr replacement, to_sym_expr(value));
    return Substitution{std::move(name), std::move(replacement)};
}

}  // namespace

PyExpected<std::vector<Substitution>> substitutions_from_pairs(std::span<const std::pair<PyValue, PyValue>> pairs) {
    std::vector<Substitution> out;
    out.reserve(pairs.size());
    for (const auto& [k, v] : pairs) {
        PY_TRY(Substitution s, substitution_of(k, v));
        out.push_back(std::move(s));
    }
    return out;
}

PyResult sym_method(const PyValue& receiver, std::string_view name, std::span<const PyValue> args) {
    const SymExpr& e = sym_of(receiver);
    if (name == "has") {
        for (const PyValue& a : args)
            if (a.tag() == PyTag::Sym && occurs_in(sym_of(a), e)) return py_bool(true);
        return py_bool(false);
    }
    if (name == "subs") {
        if (args.empty()) return PyError::type(".subs() missing an argument");
        std::vector<Substitution> subs;
        if (args.size() == 1) {
            if (args[0].tag() != PyTag::Dict) return PyError::type("subs() arguments");
            // Copied first: converting a key or value runs no code, but the dict stays
            // readable for anything that might.
            std::vector<std::pair<PyValue, PyValue>> pairs;
            {
                SharedAccess read(args[0].dict().access);
                pairs = args[0].dict().pairs;
            }
            PY_TRY(subs, substitutions_from_pairs(pairs));
        } else {
            PY_TRY(Substitution s, substitution_of(args[0], args[1]));
            subs.push_back(std::move(s));
        }
        return sym_value(substitute_symbols(e, subs));
    }
    if (name == "diff") {
        std::vector<PyValue> all;
        all.reserve(args.size() + 1);
        // The module function takes the expression first, so e.diff(x) becomes diff(e, x).
        all.push_back(receiver);
        all.insert(all.end(), args.begin(), args.end());
        return sym_call("diff", all);
    }
    if (name == "evalf") return sym_call("N", std::span<const PyValue>(&receiver, 1));
    if (name == "expand") return sym_value(expand_expr(e));
    return PyError::unsupported("expression method ." + std::string(name));
}

PyResult poly_method(const PyValue& receiver, std::string_view name, std::span<const PyValue> args) {
    const Poly& p = poly_of(receiver);
    // Has to come first: the methods below read coeffs, which does not hold the coefficients of
    // such a polynomial.
    if (p.symbolic_coeffs) {
        if (name == "degree") return py_int(static_cast<std::int64_t>(p.symbolic_coeffs->size()) - 1);
        return PyError::unsupported("method ." + std::string(name) + " of a polynomial with irrational coefficients");
    }
    if (name == "degree") {
        // The zero polynomial has degree minus infinity, so the result is a float here and an int
        // otherwise.
        if (p.coeffs.empty()) return py_float(-std::numeric_limits<double>::infinity());
        return py_int(static_cast<std::int64_t>(p.coeffs.size()) - 1);
    }
    if (name == "monic") return poly_value(poly_monic(p));
    if (name == "diff") return poly_value(poly_diff(p));
    if (name == "eval") {
        if (args.empty()) return eval_needs_point_error();
        // A rational point of another type is evaluated exactly and gives a Sym. A Float is kept
        // out of that branch although it may have an exact form, so a float point gives a float
        // result.
        if (args[0].tag() != PyTag::Float) {
            auto x = py_to_exact(args[0]);
            if (x && x->is_rational()) return sym_value(SymExpr::rational(horner_exact(p.coeffs, x->value())));
        }
        PY_TRY(double x, py_as_f64(args[0]));
        double r = 0.0;
        // Horner's scheme from the highest coefficient down: {1, 0, 3} at 2.0 runs through 3, 6
        // and 13. An empty list leaves 0.0.
        for (std::size_t i = p.coeffs.size(); i-- > 0;) {
            double c = exact_to_f64(p.coeffs[i]);
            // A coefficient too large for a double makes the result NaN, since the remaining steps
            // carry the NaN through.
            if (std::isinf(c)) c = std::numeric_limits<double>::quiet_NaN();
            r = c + x * r;
        }
        return py_float(r);
    }
    return PyError::unsupported("polynomial method ." + std::string(name));
}

}  // namespace quorin
