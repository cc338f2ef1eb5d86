// Substitution, expansion and differentiation: walks that rebuild every changed node with the
// canonical constructors.
#include <algorithm>
#include <cmath>

#include "symbolic/expr.hpp"
#include "symbolic/rewrite.hpp"

namespace quorin {

// All replacements happen at once, because a replacement is not searched again: x to y together
// with y to x swaps the two. When a name occurs twice in subs, the first entry wins. Parents are
// rebuilt from their new children by the constructors, so they are simplified for the substituted
// values.
SymExpr substitute_symbols(const SymExpr& x, std::span<const Substitution> subs) {
    switch (x.kind()) {
        case SymKind::Symbol:
            for (const Substitution& s : subs)
                if (s.name == x.name()) return s.replacement;
            return x;
        case SymKind::Sum:
        case SymKind::Product: {
            std::vector<SymExpr> items;
            items.reserve(x.items().size());
            for (const SymExpr& t : x.items()) items.push_back(substitute_symbols(t, subs));
            return x.is(SymKind::Sum) ? sym_sum(std::move(items)) : sym_product(std::move(items));
        }
        case SymKind::Power:
            return sym_pow_rational(substitute_symbols(x.base(), subs), substitute_symbols(x.exponent(), subs));
        case SymKind::Function: return sym_apply_function(x.function(), substitute_symbols(x.arg(), subs));
        default: return x;
    }
}

namespace {

std::size_t term_count(const SymExpr& x) { return x.is(SymKind::Sum) ? x.items().size() : 1; }

// An upper bound of the number of terms of (a sum of k terms)**n multiplied out: C(n + k - 1, k - 1).
double power_term_bound(std::size_t k, std::size_t n) {
    // lgamma(m + 1) is log(m!), so this is (n + k - 1)! / (n! (k - 1)!), taken in logarithms
    // because the factorials themselves would soon overflow a double. For k = 2 and n = 3 it is 24
    // / (6 * 1) = 4, the terms of (a + b)**3. k must be at least 1.
    return std::exp(std::lgamma(static_cast<double>(n + k)) - std::lgamma(static_cast<double>(n + 1)) -
                    std::lgamma(static_cast<double>(k)));
}

}  // namespace

// Multiplies two operands term by term; anything that is not a sum counts as a single term. The
// terms themselves are not expanded, so callers pass operands that already are. The spans only
// borrow from a and b.
SymExpr expand_mul(const SymExpr& a, const SymExpr& b) {
    std::span<const SymExpr> ta = a.is(SymKind::Sum) ? a.items() : std::span<const SymExpr>(&a, 1);
    std::span<const SymExpr> tb = b.is(SymKind::Sum) ? b.items() : std::span<const SymExpr>(&b, 1);
    // Above the limit the product stays unexpanded: 100 by 50 terms is still multiplied out, 100
    // by 51 is not.
    if (static_cast<double>(ta.size()) * static_cast<double>(tb.size()) > kMaxExpandTerms) return sym_mul(a, b);
    std::vector<SymExpr> products;
    products.reserve(ta.size() * tb.size());
    for (const SymExpr& x : ta)
        for (const SymExpr& y : tb) products.push_back(sym_product({x, y}));
    return sym_sum(std::move(products));
}

// Expands the children first and then the node itself, so expand_mul receives operands that are
// already expanded. Where a limit is exceeded the node keeps its factored form, which is still an
// equal expression.
SymExpr expand_expr(const SymExpr& x) {
    switch (x.kind()) {
        case SymKind::Sum: {
            std::vector<SymExpr> terms;
            terms.reserve(x.items().size());
            for (const SymExpr& t : x.items()) terms.push_back(expand_expr(t));
            return sym_sum(std::move(terms));
        }
        case SymKind::Product: {
            SymExpr running = SymExpr::integer(1);
            for (const SymExpr& f : x.items()) running = expand_mul(running, expand_expr(f));
            return running;
        }
        case SymKind::Power: {
            SymExpr base = expand_expr(x.base());
            // The exponent is used as it stands; only the base is expanded.
            const SymExpr& p = x.exponent();
            // The range guarantees that the conversion to an unsigned integer below fits. Zero,
            // negative, fractional and symbolic exponents keep the power form over the expanded
            // base.
            if (base.is(SymKind::Sum) && p.is_integer() && p.value() >= 1 && p.value() <= 64) {
                const std::size_t n = p.value().get_num().get_ui();
                // Multiplying out one factor at a time makes k * C(n + k - 1, k) products in all
                // (k terms in the base); both that and the size of the result are bounded.
                const std::size_t k = term_count(base);
                // power_term_bound(k + 1, n - 1) is C(n + k - 1, k). For k = 3 and n = 2 the work
                // is 3 * C(4, 3) = 12: 3 products for 1 * base, then 9 for base * base.
                const double work = static_cast<double>(k) * power_term_bound(k + 1, n - 1);
                // Neither bound covers the other. Three terms to the power 64 give at most C(66,
                // 2) = 2145 terms, but take 3 * C(66, 3) = 137280 products, so that power is left
                // alone.
                if (power_term_bound(k, n) <= kMaxExpandTerms && work <= kMaxExpandProducts) {
                    SymExpr running = SymExpr::integer(1);
                    for (std::size_t i = 0; i < n; ++i) running = expand_mul(running, base);
                    return running;
                }
            }
            return sym_pow_rational(base, p);
        }
        case SymKind::Function: return sym_apply_function(x.function(), expand_expr(x.arg()));
        default: return x;
    }
}

// ---------------------------------------------------------------------------------------------
// Differentiation

namespace {

SymExpr fn(SymFn f, const SymExpr& u) { return sym_apply_function(f, u); }
SymExpr num(long n) { return SymExpr::integer(n); }
SymExpr pow_of(const SymExpr& b, const SymExpr& e) { return sym_pow_rational(b, e); }

// Gives only the outer derivative, taken at u; sym_diff multiplies it by the derivative of u.
SymExpr derivative_of_function(SymFn f, const SymExpr& u) {
    const SymExpr half_neg = SymExpr::ratio(-1, 2);
    switch (f) {
        case SymFn::Sin: return fn(SymFn::Cos, u);
        case SymFn::Cos: return sym_neg(fn(SymFn::Sin, u));
        case SymFn::Tan: return sym_sum({num(1), pow_of(fn(SymFn::Tan, u), num(2))});
        case SymFn::Sec: return sym_product({fn(SymFn::Sec, u), fn(SymFn::Tan, u)});
        case SymFn::Csc: return sym_neg(sym_product({fn(SymFn::Cot, u), fn(SymFn::Csc, u)}));
        case SymFn::Cot: return sym_neg(sym_sum({num(1), pow_of(fn(SymFn::Cot, u), num(2))}));
        // This is (1 - u**2)**(-1/2); the arccosine below is its negative.
        case SymFn::Asin: return pow_of(sym_sum({num(1), sym_neg(pow_of(u, num(2)))}), half_neg);
        case SymFn::Acos: return sym_neg(pow_of(sym_sum({num(1), sym_neg(pow_of(u, num(2)))}), half_neg));
        case SymFn::Atan: return pow_of(sym_sum({num(1), pow_of(u, num(2))}), num(-1));
        case SymFn::Sinh: return fn(SymFn::Cosh, u);
        case SymFn::Cosh: return fn(SymFn::Sinh, u);
        case SymFn::Tanh: return sym_sum({num(1), sym_neg(pow_of(fn(SymFn::Tanh, u), num(2)))});
        case SymFn::Exp: return fn(SymFn::Exp, u);
        case SymFn::Log: return pow_of(u, num(-1));
        // The sign of u written as u / |u|: for u = -3 it is -3 / 3 = -1.
        case SymFn::Abs: return sym_product({u, pow_of(fn(SymFn::Abs, u), num(-1))});
    }
    return SymExpr::undefined();
}

}  // namespace

// Applies the sum, product, power and chain rules recursively. Every symbol other than x counts as
// a constant, and an infinite or undefined part has an undefined derivative.
SymExpr sym_diff(const SymExpr& e, std::string_view x) {
    switch (e.kind()) {
        case SymKind::Symbol: return num(e.name() == x ? 1 : 0);
        case SymKind::Rational:
        case SymKind::Pi:
        case SymKind::E: return num(0);
        case SymKind::ComplexInfinity:
        case SymKind::Undefined: return SymExpr::undefined();
        case SymKind::Sum: {
            std::vector<SymExpr> terms;
            terms.reserve(e.items().size());
            for (const SymExpr& t : e.items()) terms.push_back(sym_diff(t, x));
            return sym_sum(std::move(terms));
        }
        case SymKind::Product: {
            auto f = e.items();
            std::vector<SymExpr> terms;
            // Product rule: each round replaces factor j by its derivative and keeps the others.
            // For 3*x the round of the 3 is skipped and the round of the x gives 3 * 1.
            for (std::size_t j = 0; j < f.size(); ++j) {
                SymExpr d = sym_diff(f[j], x);
                if (d.is_zero()) continue;
                std::vector<SymExpr> factors;
                factors.reserve(f.size());
                for (std::size_t i = 0; i < f.size(); ++i)
                    if (i != j) factors.push_back(f[i]);
                factors.push_back(std::move(d));
                terms.push_back(sym_product(std::move(factors)));
            }
            // With only constant factors the list is empty here, so sym_sum has to accept an empty
            // list.
            return sym_sum(std::move(terms));
        }
        case SymKind::Power: {
            const SymExpr& u = e.base();
            const SymExpr& v = e.exponent();
            SymExpr du = sym_diff(u, x);
            SymExpr dv = sym_diff(v, x);
            // The exponent depends on x, so the general rule applies: u**v * (v' * log(u) + v * u'
            // / u). For x**x this is x**x * (log(x) + 1).
            if (!dv.is_zero()) {
                return sym_product(
                    {pow_of(u, v), sym_sum({sym_product({dv, fn(SymFn::Log, u)}), sym_div(sym_product({v, du}), u)})});
            }
            // A constant exponent needs only v * u**(v - 1) * u', which avoids a logarithm of u
            // and a division by u; x**3 gives 3 * x**2.
            return sym_product({v, pow_of(u, sym_sum({v, num(-1)})), du});
        }
        case SymKind::Function: {
            SymExpr du = sym_diff(e.arg(), x);
            // An argument free of x ends here, before the outer derivative is built.
            if (du.is_zero()) return num(0);
            return sym_product({derivative_of_function(e.function(), e.arg()), du});
        }
    }
    return SymExpr::undefined();
}

// The result may exceed the true degree, since nothing is expanded or cancelled: (x + 1)**2 - x**2
// gives 2, though its degree is 1. A double is used because written exponents can exceed any
// integer type.
std::optional<double> polynomial_degree_bound(const SymExpr& e, std::string_view x) {
    switch (e.kind()) {
        case SymKind::Symbol: return e.name() == x ? 1.0 : 0.0;
        case SymKind::Sum:
        case SymKind::Product: {
            double d = 0;
            for (const SymExpr& t : e.items()) {
                auto dt = polynomial_degree_bound(t, x);
                if (!dt) return std::nullopt;
                // Degrees add in a product and the largest counts in a sum: x**2 * (x + 1) gives 2
                // + 1 = 3.
                d = e.is(SymKind::Sum) ? std::max(d, *dt) : d + *dt;
            }
            return d;
        }
        case SymKind::Power: {
            auto db = polynomial_degree_bound(e.base(), x);
            if (!db) return std::nullopt;
            // This must come before the integer test, which would reject constants such as
            // 2**(1/2).
            if (*db == 0 && !contains_symbol(e.exponent(), x)) return 0.0;
            const SymExpr& p = e.exponent();
            // Negative, fractional and symbolic exponents, as in 1/x or 2**x, do not make a
            // polynomial.
            if (!p.is_integer() || sgn(p.value()) < 0) return std::nullopt;
            return *db * p.value().get_d();
        }
        case SymKind::Function:
            if (contains_symbol(e.arg(), x)) return std::nullopt;
            return 0.0;
        default: return 0.0;
    }
}

namespace {

// One counter is shared by the whole recursion, and each caller stops once it passes the limit. At
// most limit + 1 nodes are visited, even when shared parts make the full tree enormous.
void count_nodes(const SymExpr& x, std::size_t limit, std::size_t& n) {
    if (++n > limit) return;
    switch (x.kind()) {
        case SymKind::Sum:
        case SymKind::Product:
            for (const SymExpr& t : x.items()) {
                count_nodes(t, limit, n);
                if (n > limit) return;
            }
            return;
        case SymKind::Power:
            count_nodes(x.base(), limit, n);
            if (n <= limit) count_nodes(x.exponent(), limit, n);
            return;
        case SymKind::Function: count_nodes(x.arg(), limit, n); return;
        default: return;
    }
}

}  // namespace

std::size_t tree_size(const SymExpr& x, std::size_t limit) {
    std::size_t n = 0;
    count_nodes(x, limit, n);
    return std::min(n, limit + 1);
}

std::optional<SymExpr> repeated_derivative(SymExpr e, std::string_view x, std::uint64_t count) {
    for (std::uint64_t i = 0; i < count; ++i) {
        // The size is measured from the second step on; the derivative of the last step is
        // returned without being measured.
        if (i > 0 && tree_size(e, kMaxDerivativeNodes) > kMaxDerivativeNodes) return std::nullopt;
        SymExpr d = sym_diff(e, x);
        // This keeps a huge count cheap. x**3 gives 3x**2, 6x, 6 and 0; the fifth step finds 0
        // again and stops, however large count is.
        if (sym_eq(d, e)) break;  // 0, Undefined, exp(x): nothing changes any more
        e = std::move(d);
    }
    return e;
}

}  // namespace quorin
