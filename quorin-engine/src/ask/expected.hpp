// "The posterior expected value of σ²": an expected value named by a capability that speaks only
// of means.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "ask/tokens.hpp"

namespace quorin {

struct Capability;

struct SaidAsMean {
    std::vector<Token> tokens;          // the question with each "expected value" said as "mean"
    std::vector<std::size_t> original;  // the position in the question of each token
};

SaidAsMean expected_value_as_mean(const Capability& capability, const std::vector<Token>& tokens);

}  // namespace quorin
