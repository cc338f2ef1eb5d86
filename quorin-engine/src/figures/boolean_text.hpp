// Reading truth assignments ("p = true, q = 0") and small boolean formulas ("p and not q")
// out of text inputs, without evaluating them. Both refuse texts over 400 bytes and more than
// six variables, which bounds a truth table to 64 rows.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorin {

inline constexpr std::size_t kBooleanTextMaxBytes = 400;
inline constexpr std::size_t kBooleanMaxVariables = 6;

// One "name = value" pair; the value word is the byte range [value_start, value_end).
struct Assignment {
    std::string name;
    std::size_t value_start = 0;
    std::size_t value_end = 0;
};

struct VariableOccurrence {
    std::size_t start = 0;
    std::size_t end = 0;
    std::string name;
};

struct FormulaReading {
    std::vector<std::string> variables;           // distinct, in byte order
    std::vector<VariableOccurrence> occurrences;  // in text order
};

// Pairs separated by blanks, commas or semicolons; "=" or ":"; values true, false, 1, 0, t, f
// in any case; distinct names. None for anything else.
std::optional<std::vector<Assignment>> assignment_list(std::string_view text);
// Variables, the constants 0 1 true false, parentheses and logical operators (symbols and the
// words and, or, not, xor, iff, nor, nand, xnor, implies); at least one operator and one variable.
std::optional<FormulaReading> formula_variables(std::string_view text);

}  // namespace quorin
