// Explanation templates: texts with {in:NAME}, {out:NAME}, {val:NAME} and {unit:NAME}
// placeholders, filled from the inputs and outputs of an answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "runtime/number_text.hpp"

namespace quorin {

enum class PlaceholderKind : std::uint8_t { In, Out, Val, Unit };

struct Placeholder {
    PlaceholderKind kind;
    std::string_view name;
    // Bytes from just after the "{" up to and including the closing "}".
    std::size_t length;
};

// Reads a placeholder from the text that follows a "{"; nothing when the text does not
// start one in the exact form KIND ":" NAME "}".
std::optional<Placeholder> read_placeholder(std::string_view after_brace);

// Fills every placeholder of the template from a context {"inputs": {...}, "outputs": {...}}
// whose entries are {"value": ..., "unit": ...}. A template with any placeholder that
// cannot be filled gives nothing, never a text with a hole in it.
std::optional<std::string> fill_explanation(std::string_view tmpl, const JsonValue& context);

// One JSON value in words: numbers at 6 significant digits (integers as written),
// booleans as yes/no, lists in brackets, complex {"re","im"} as "a + bi".
std::optional<std::string> explain_value_text(const JsonValue& value);
// The same with the texts of numbers shown together with it (explain_number_texts).
std::optional<std::string> explain_value_text(const JsonValue& value, const NumberTexts& numbers);
// The texts, at 6 significant digits or as many more as tell them apart, of the numbers of values
// shown together (one answer's outputs); integers keep their own text and are left out.
NumberTexts explain_number_texts(const std::vector<const JsonValue*>& values);

}  // namespace quorin
