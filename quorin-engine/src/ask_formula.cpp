// The formula reader.
#include "ask_formula.hpp"

namespace quorin {

FormulaReadings read_formulas(const CapabilityIndex&, const Engine&, const std::vector<Token>&,
                              const std::vector<ScoredEntry>&) {
    return {};
}

}  // namespace quorin
