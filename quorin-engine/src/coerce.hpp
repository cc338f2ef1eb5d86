// Reading one raw input into the form its declaration names: whole numbers, texts and
// choices, booleans, vectors, matrices and graph edges, or a refusal that names the input.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine.hpp"
#include "input.hpp"
#include "json.hpp"

namespace quorin {

// The value does not have the shape the type needs; the caller words the message.
struct CoerceShapeFailure {};

// A TypedInput, a refusal with its message ("x: ..."), or a shape failure.
class CoerceResult {
public:
    CoerceResult(TypedInput v) : v_(std::in_place_index<0>, std::move(v)) {}
    CoerceResult(Failure f) : v_(std::in_place_index<1>, std::move(f.message)) {}
    CoerceResult(CoerceShapeFailure) : v_(std::in_place_index<2>) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    bool has_message() const { return v_.index() == 1; }
    bool is_shape_failure() const { return v_.index() == 2; }
    const TypedInput& value() const& { return std::get<0>(v_); }
    TypedInput&& value() && { return std::get<0>(std::move(v_)); }
    const std::string& message() const { return std::get<1>(v_); }

private:
    std::variant<TypedInput, std::string, std::monostate> v_;
};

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

}  // namespace quorin
