// Reading one raw input into the form its declaration names: whole numbers, texts and
// choices, booleans, vectors, matrices and graph edges, or a refusal that names the input.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/json.hpp"
#include "core/engine.hpp"
#include "core/input.hpp"

namespace quorin {

// The value does not have the shape the type needs; the caller words the message.
struct CoerceShapeFailure {};

// Why an input was refused: its message ("x: ..."), or none for a shape failure.
struct CoerceFailure {
    CoerceFailure(Failure f) : message(std::move(f.message)) {}  // NOLINT: implicit by design
    CoerceFailure(CoerceShapeFailure) {}                         // NOLINT
    bool is_shape_failure() const { return !message; }
    std::optional<std::string> message;
};

using CoerceResult = Expected<TypedInput, CoerceFailure>;

CoerceResult coerce_input(const InputDecl& decl, const InputValue& value);

// One element of a vector, matrix row or edge weight; the failure is the whole message.
Result<double> read_number_element(const InputValue& value, std::string_view name);

// The value as a list, when it is list-like (a JSON array, or the keys of a JSON object).
std::optional<std::vector<InputValue>> input_list_form(const InputValue& value);

// The value as a word to compare (a Text without quotes).
std::string input_value_as_text(const InputValue& value);
// The value described in messages, in Python's notation ('abc', 3, 2.5, None, [1, 2]).
std::string input_value_text(const InputValue& value);
// A list of values described as "[a, b]".
std::string input_values_text(std::span<const InputValue> values);
// A JSON value in Python's notation.
std::string json_value_text(const JsonValue& value);

// Texts from a request are echoed in messages at most this many characters long, so that a
// huge name or value does not come back whole.
inline constexpr std::size_t kEchoChars = 60;
// A text from the request as a message shows it, shortened with "...".
std::string echoed(std::string_view text);
// input_value_text shortened the same way, without writing out a long list first.
std::string echoed_input_text(const InputValue& value);

}  // namespace quorin
