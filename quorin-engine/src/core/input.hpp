// Raw input values of a solve, as requests, figure builders and the question reader give them.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "base/json.hpp"

namespace quorin {

// The JSON forms first, then the engine's own three.
enum class InputKind : std::uint8_t { Null, Bool, Number, String, Array, Object, Text, Int, Float };

class InputValue {
public:
    InputValue() = default;  // Null

    // A JSON value as it stands (a JSON number keeps its text, a JSON string stays String).
    static InputValue json_value(JsonValue v) { return InputValue(Storage(std::in_place_index<0>, std::move(v))); }
    static InputValue text(std::string s) { return InputValue(Storage(std::in_place_index<1>, std::move(s))); }
    static InputValue integer(std::int64_t n) { return InputValue(Storage(std::in_place_index<2>, n)); }
    static InputValue real(double x) { return InputValue(Storage(std::in_place_index<3>, x)); }
    // A float read from a number written as a whole number past 64 bits, which keeps what was
    // written for the messages that echo it.
    static InputValue real_written(double x, std::string written) {
        InputValue v = real(x);
        v.written_ = std::move(written);
        return v;
    }

    InputKind kind() const;
    bool is_json() const { return v_.index() == 0; }
    // Valid for the six JSON kinds.
    const JsonValue& json() const { return std::get<0>(v_); }
    // Valid for Text.
    const std::string& text_value() const { return std::get<1>(v_); }
    // Valid for Int.
    std::int64_t int_value() const { return std::get<2>(v_); }
    // Valid for Float.
    double float_value() const { return std::get<3>(v_); }
    // For Float: the number's text as written where the reader kept it, else empty.
    const std::string& written_text() const { return written_; }

    friend bool operator==(const InputValue& a, const InputValue& b);

private:
    using Storage = std::variant<JsonValue, std::string, std::int64_t, double>;
    explicit InputValue(Storage v) : v_(std::move(v)) {}
    Storage v_;
    std::string written_;
};

struct InputEntry {
    std::string name;
    InputValue value;
};

// A JSON string becomes Text, a number Int when its text is a signed 64-bit integer and
// Float otherwise (NaN when it does not read as a finite double); the rest stays JSON.
InputValue input_value_from_json(const JsonValue& v);
// The same, taking a list or an object over without copying it.
InputValue input_value_from_json(JsonValue&& v);

}  // namespace quorin
