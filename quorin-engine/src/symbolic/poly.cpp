/*
 * Turns symbolic expressions into coefficient lists, lowest power first, and does exact polynomial
 * arithmetic on them. coeff_list_of recurses through sums, products and whole powers and
 * multiplies lists with coeff_list_mul; poly_from_expr then accepts the list only if its items are
 * all rational. Results of the arithmetic pass through poly_from_coeffs, which trims zeros at the
 * end, so the zero polynomial is an empty list and the last item of any other is its nonzero
 * leading coefficient. poly_to_expr leads back to an expression.
 */
#include "symbolic/poly.hpp"

#include <algorithm>

#include "symbolic/rewrite.hpp"

namespace quorin {

namespace {

// Drops zeros from the high end only: {1, 0, 2, 0} becomes {1, 0, 2}, and a list of zeros becomes
// empty.
void trim(PolyCoeffs& c) {
    while (!c.empty() && sgn(c.back()) == 0) c.pop_back();
}

bool all_rational(const std::vector<SymExpr>& a) {
    return std::all_of(a.begin(), a.end(), [](const SymExpr& x) { return x.is_rational(); });
}

// Symbolic coefficients multiply as unexpanded products of sums, whose trees grow
// geometrically with a power; past this many nodes in all the expression counts as no
// polynomial.
constexpr std::size_t kMaxCoeffNodes = 20000;

// Rational lists are exempt, since their items are single numbers and do not grow as trees. For
// the others the count stops as soon as the total passes the limit.
bool too_large(const std::vector<SymExpr>& list) {
    if (all_rational(list)) return false;
    std::size_t total = 0;
    for (const SymExpr& c : list) {
        total += tree_size(c, kMaxCoeffNodes);
        if (total > kMaxCoeffNodes) return true;
    }
    return false;
}

}  // namespace

std::vector<SymExpr> coeff_list_mul(const std::vector<SymExpr>& a, const std::vector<SymExpr>& b) {
    // Both lists need at least one item, or this size is wrong and can wrap around. Lists of 3 and
    // 2 items (degrees 2 and 1) give 4 items, degree 3.
    const std::size_t n = a.size() + b.size() - 1;
    if (all_rational(a) && all_rational(b)) {
        // The same sums and products as below, without building a node for each step.
        std::vector<ExactNumber> out(n, ExactNumber(0));
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (sgn(a[i].value()) == 0) continue;
            for (std::size_t j = 0; j < b.size(); ++j) out[i + j] += a[i].value() * b[j].value();
        }
        std::vector<SymExpr> r;
        r.reserve(n);
        for (auto& q : out) r.push_back(SymExpr::rational(std::move(q)));
        return r;
    }
    std::vector<SymExpr> out(n, SymExpr::integer(0));
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j) out[i + j] = sym_sum({out[i + j], sym_product({a[i], b[j]})});
    return out;
}

std::optional<std::vector<SymExpr>> coeff_list_of(const SymExpr& x, std::string_view g) {
    // Whatever is free of g is a constant here, even a function such as sin(y). The cases below
    // therefore see only expressions that contain g, and a function of g ends in the default case.
    if (!contains_symbol(x, g)) return std::vector<SymExpr>{x};
    switch (x.kind()) {
        case SymKind::Symbol: return std::vector<SymExpr>{SymExpr::integer(0), SymExpr::integer(1)};
        case SymKind::Sum: {
            std::vector<SymExpr> acc{SymExpr::integer(0)};
            for (const SymExpr& t : x.items()) {
                auto l = coeff_list_of(t, g);
                if (!l) return std::nullopt;
                // Terms may differ in degree, so the list grows to the longest one. Cancelled high
                // terms stay as zeros; trimming is left to poly_from_coeffs.
                if (l->size() > acc.size()) acc.resize(l->size(), SymExpr::integer(0));
                for (std::size_t i = 0; i < l->size(); ++i) acc[i] = sym_sum({acc[i], (*l)[i]});
            }
            return acc;
        }
        case SymKind::Product: {
            std::vector<SymExpr> acc{SymExpr::integer(1)};
            for (const SymExpr& f : x.items()) {
                auto l = coeff_list_of(f, g);
                if (!l) return std::nullopt;
                // The degree of the product, since each list is one longer than its degree.
                // Testing it before the multiplication avoids the work for a result that would be
                // refused.
                if (acc.size() + l->size() - 2 > kMaxPolyDegree) return std::nullopt;
                acc = coeff_list_mul(acc, *l);
                if (too_large(acc)) return std::nullopt;
            }
            return acc;
        }
        case SymKind::Power: {
            const SymExpr& e = x.exponent();
            // The range check comes first because get_ui below would drop the sign and the high
            // bits of an exponent that does not fit.
            if (!e.is_integer() || sgn(e.value()) < 0 || e.value() > 512) return std::nullopt;
            const unsigned long n = e.value().get_num().get_ui();
            auto base = coeff_list_of(x.base(), g);
            if (!base) return std::nullopt;
            // Degree 10 with exponent 500 would give 5000, above kMaxPolyDegree, and is refused
            // before any multiplication.
            if ((base->size() - 1) * n > kMaxPolyDegree) return std::nullopt;
            std::vector<SymExpr> acc{SymExpr::integer(1)};
            // Multiplying by the base one step at a time lets too_large stop the growth of
            // symbolic coefficients early.
            for (unsigned long i = 0; i < n; ++i) {
                acc = coeff_list_mul(acc, *base);
                if (too_large(acc)) return std::nullopt;
            }
            return acc;
        }
        default: return std::nullopt;
    }
}

// The two failures differ: sin(x) in x is NotPolynomial, while x*y in x gives the list {0, y} and
// fails as SymbolicCoefficient.
std::variant<Poly, PolyFailure> poly_from_expr(const SymExpr& x, std::string_view g) {
    auto list = coeff_list_of(x, g);
    if (!list) return PolyFailure::NotPolynomial;
    PolyCoeffs c;
    c.reserve(list->size());
    for (const SymExpr& item : *list) {
        if (!item.is_rational()) return PolyFailure::SymbolicCoefficient;
        c.push_back(item.value());
    }
    return poly_from_coeffs(std::move(c), g);
}

Poly poly_from_coeffs(PolyCoeffs coeffs, std::string_view g) {
    trim(coeffs);
    return Poly{std::move(coeffs), std::string(g), nullptr};
}

Poly poly_add(const Poly& p, std::span<const ExactNumber> other) {
    PolyCoeffs c = p.coeffs;
    if (other.size() > c.size()) c.resize(other.size(), ExactNumber(0));
    for (std::size_t i = 0; i < other.size(); ++i) c[i] += other[i];
    return poly_from_coeffs(std::move(c), p.generator);
}

Poly poly_mul(const Poly& p, std::span<const ExactNumber> other) {
    // An empty list is the zero polynomial. Without this return the size below would be one too
    // small, or wrap around for two empty lists.
    if (p.coeffs.empty() || other.empty()) return poly_from_coeffs({}, p.generator);
    PolyCoeffs c(p.coeffs.size() + other.size() - 1, ExactNumber(0));
    for (std::size_t i = 0; i < p.coeffs.size(); ++i)
        for (std::size_t j = 0; j < other.size(); ++j) c[i + j] += p.coeffs[i] * other[j];
    return poly_from_coeffs(std::move(c), p.generator);
}

Poly poly_neg(const Poly& p) {
    PolyCoeffs c = p.coeffs;
    for (auto& q : c) q = -q;
    return poly_from_coeffs(std::move(c), p.generator);
}

Poly poly_monic(const Poly& p) {
    if (p.coeffs.empty()) return poly_from_coeffs({}, p.generator);
    // Needs trimmed coefficients: the last one is then nonzero and can be inverted. {4, 2} becomes
    // {2, 1}.
    const ExactNumber inv = 1 / p.coeffs.back();
    PolyCoeffs c = p.coeffs;
    for (auto& q : c) q *= inv;
    return poly_from_coeffs(std::move(c), p.generator);
}

Poly poly_diff(const Poly& p) {
    if (p.coeffs.size() < 2) return poly_from_coeffs({}, p.generator);
    PolyCoeffs c(p.coeffs.size() - 1);
    // Each coefficient moves down one place, times its old exponent: {5, 3, 2}, which is 5 + 3x +
    // 2x**2, becomes {3, 4}.
    for (std::size_t i = 0; i + 1 < p.coeffs.size(); ++i) c[i] = p.coeffs[i + 1] * static_cast<unsigned long>(i + 1);
    return poly_from_coeffs(std::move(c), p.generator);
}

Poly poly_pow(const Poly& p, std::uint32_t n) {
    // Exact arithmetic: squaring gives the same coefficients as n multiplications, in far
    // fewer steps.
    Poly result = poly_from_coeffs({ExactNumber(1)}, p.generator);
    Poly square = p;
    while (n) {
        if (n & 1u) result = poly_mul(result, square.coeffs);
        n >>= 1;
        // Skipped after the last bit, where the square would be the largest one and go unused.
        if (n) square = poly_mul(square, square.coeffs);
    }
    return result;
}

// Horner's scheme from the highest coefficient down: {1, 2, 3} at x = 2 gives 3, then 8, then 17.
// An empty list gives 0.
ExactNumber horner_exact(std::span<const ExactNumber> coeffs, const ExactNumber& x) {
    ExactNumber r(0);
    for (std::size_t i = coeffs.size(); i-- > 0;) r = r * x + coeffs[i];
    return r;
}

SymExpr poly_to_expr(std::span<const ExactNumber> coeffs, std::string_view g) {
    std::vector<SymExpr> terms;
    const SymExpr generator = SymExpr::symbol(g);
    for (std::size_t i = 0; i < coeffs.size(); ++i) {
        if (sgn(coeffs[i]) == 0) continue;
        // No special case is needed for low powers: sym_pow_rational gives 1 for exponent 0 and
        // the bare symbol for exponent 1.
        terms.push_back(sym_product(
            {SymExpr::rational(coeffs[i]), sym_pow_rational(generator, SymExpr::integer(static_cast<long>(i)))}));
    }
    return sym_sum(std::move(terms));
}

}  // namespace quorin
