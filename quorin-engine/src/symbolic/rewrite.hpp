// Limits and helpers of expansion and repeated differentiation.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "symbolic/expr.hpp"

namespace quorin {

// expand leaves a product or power as it is when multiplying it out could give more terms
// than this: the work and the memory of one expansion stay bounded.
inline constexpr double kMaxExpandTerms = 5000;

// Derivatives of higher order than this are refused unless the expression is a polynomial in
// the variable of lower degree (its higher derivatives are then 0).
inline constexpr std::uint64_t kMaxDerivativeOrder = 64;

// An upper bound of the degree of e in x when e is a polynomial in x, else none.
std::optional<double> polynomial_degree_bound(const SymExpr& e, std::string_view x);

// The count-th derivative, stopping early once a derivative no longer changes.
SymExpr repeated_derivative(SymExpr e, std::string_view x, std::uint64_t count);

}  // namespace quorin
