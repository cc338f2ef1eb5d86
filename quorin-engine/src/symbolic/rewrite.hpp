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
// ... or when multiplying out a whole power would take more products than this in all.
inline constexpr double kMaxExpandProducts = 50000;

// Derivatives of higher order than this are refused unless the expression is a polynomial in
// the variable of lower degree (its higher derivatives are then 0).
inline constexpr std::uint64_t kMaxDerivativeOrder = 64;

// An upper bound of the degree of e in x when e is a polynomial in x, else none.
std::optional<double> polynomial_degree_bound(const SymExpr& e, std::string_view x);

// Repeated derivatives of composite functions grow geometrically; no step starts from an
// expression of more nodes than this (counted as a tree, shared parts each time they occur).
inline constexpr std::size_t kMaxDerivativeNodes = 5000;

// The number of nodes of x as a tree, counted up to `limit` (a larger tree gives limit + 1).
std::size_t tree_size(const SymExpr& x, std::size_t limit);

// The count-th derivative, stopping early once a derivative no longer changes; none when a
// step would start from more than kMaxDerivativeNodes nodes.
std::optional<SymExpr> repeated_derivative(SymExpr e, std::string_view x, std::uint64_t count);

}  // namespace quorin
