// The numeric formula solver: finds one quantity of a formula capability from the others,
// by evaluating its solved forms, polishing each value as a root of the relation's residual,
// checking sign words and proving the root against the residual.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/engine.hpp"
#include "core/expr.hpp"

namespace quorin {

struct FormulaOutcome {
    // A known value breaks its quantity's sign word.
    struct InputBreaksSign {
        double value;
        std::string quantity;
    };
    // Roots exist, but every one breaks the target's sign word.
    struct RootsBreakSign {
        std::string target;
        std::vector<double> roots;
    };
    // No form gave a real root.
    struct NoRealRoot {
        std::string target;
    };
    // More than one distinct root passed every test.
    struct SeveralRoots {
        std::string target;
        std::vector<double> roots;
    };
    // The value lies beyond the range of a double; its decimal logarithm is known.
    struct BeyondRange {
        double log10_magnitude;
        std::string target;
    };
    // Cancellation leaves no reliable digit.
    struct NoDigitSurvives {
        std::string target;
    };
    // A value beyond the range whose sign breaks the target's sign word.
    struct BeyondRangeWrongSign {
        double sign;  // +1.0 or -1.0
        double log10_magnitude;
        std::string target;
    };
    // Exactly one root.
    struct Solved {
        double value;
        double error_bound;  // may be +infinity
    };

    std::variant<InputBreaksSign, RootsBreakSign, NoRealRoot, SeveralRoots, BeyondRange, NoDigitSurvives,
                 BeyondRangeWrongSign, Solved>
        v;
};

// Solves the relation for the target from the known values (SI units). Never fails: every
// difficulty is an outcome.
FormulaOutcome solve_formula_for(const Relation& relation, std::string_view target, const QuantityValues& values);

// (relative residual, relative error bound) of the relation at the values; nothing when a
// residual term cannot be evaluated finitely.
std::optional<std::pair<double, double>> relative_residual(const Relation& relation, const QuantityValues& values);

// The first quantity of the relation with exactly this name.
const Quantity* find_quantity(const Relation& relation, std::string_view name);

}  // namespace quorin
