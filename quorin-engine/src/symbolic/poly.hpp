// Polynomials in one named generator with exact rational coefficients.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "symbolic/expr.hpp"

namespace quorin {

// Item i is the coefficient of generator**i; never ends with a zero.
using PolyCoeffs = std::vector<ExactNumber>;

struct Poly {
    PolyCoeffs coeffs;
    std::string generator;
    // Present only for a polynomial whose coefficients are not all rational; `coeffs` is then empty.
    std::shared_ptr<const std::vector<SymExpr>> symbolic_coeffs;
};

// No polynomial is built beyond this degree: the cost of multiplying out grows with the square
// of the degree, and a few chained powers would otherwise reach billions of steps.
inline constexpr std::size_t kMaxPolyDegree = 4096;
// The largest whole power that a polynomial is raised to as a polynomial.
inline constexpr std::uint32_t kMaxPolyPower = 512;

std::optional<std::vector<SymExpr>> coeff_list_of(const SymExpr& x, std::string_view generator);
std::vector<SymExpr> coeff_list_mul(const std::vector<SymExpr>& a, const std::vector<SymExpr>& b);

enum class PolyFailure { NotPolynomial, SymbolicCoefficient };
std::variant<Poly, PolyFailure> poly_from_expr(const SymExpr& x, std::string_view generator);
Poly poly_from_coeffs(PolyCoeffs coeffs, std::string_view generator);

Poly poly_add(const Poly& p, std::span<const ExactNumber> other);
Poly poly_mul(const Poly& p, std::span<const ExactNumber> other);
Poly poly_neg(const Poly& p);
Poly poly_monic(const Poly& p);
Poly poly_diff(const Poly& p);
Poly poly_pow(const Poly& p, std::uint32_t n);
ExactNumber horner_exact(std::span<const ExactNumber> coeffs, const ExactNumber& x);

SymExpr poly_to_expr(std::span<const ExactNumber> coeffs, std::string_view generator);
inline SymExpr poly_to_expr(const Poly& p) { return poly_to_expr(p.coeffs, p.generator); }

}  // namespace quorin
