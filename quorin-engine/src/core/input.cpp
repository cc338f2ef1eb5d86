/*
 * Tells which kind an InputValue holds, compares two of them, and turns JSON into the forms a
 * solve reads. The variant's index, 0 for JSON, then text, integer and float, drives both outer
 * switches, so a change to the order of Storage must be carried into them.
 */
#include "core/input.hpp"

#include <cmath>
#include <limits>
#include <string_view>

namespace quorin {

InputKind InputValue::kind() const {
    switch (v_.index()) {
        case 0:
            switch (json().kind()) {
                case JsonKind::Null: return InputKind::Null;
                case JsonKind::Bool: return InputKind::Bool;
                case JsonKind::Number: return InputKind::Number;
                case JsonKind::String: return InputKind::String;
                case JsonKind::Array: return InputKind::Array;
                case JsonKind::Object: return InputKind::Object;
            }
            break;
        case 1: return InputKind::Text;
        case 2: return InputKind::Int;
        default: break;
    }
    return InputKind::Float;
}

bool operator==(const InputValue& a, const InputValue& b) {
    if (a.v_.index() != b.v_.index()) return false;
    switch (a.v_.index()) {
        case 0: return a.json() == b.json();
        case 1: return a.text_value() == b.text_value();
        case 2: return a.int_value() == b.int_value();
        default: {
            const double x = a.float_value();
            const double y = b.float_value();
            // NaN marks a number that could not be read, so two of them count as equal; the
            // written text is not compared.
            return x == y || (std::isnan(x) && std::isnan(y));
        }
    }
}

namespace {

// Digits with an optional sign: a whole number written exactly, however long.
bool written_as_whole_number(std::string_view t) {
    if (t.starts_with('-')) t.remove_prefix(1);
    if (t.empty()) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

InputValue input_value_from_json(const JsonValue& v) {
    switch (v.kind()) {
        case JsonKind::Number:
            if (auto n = v.as_i64()) return InputValue::integer(*n);
            // Reached only past 64 bits: 9223372036854775808 is one too large for an Int and
            // becomes a Float with its digits kept, while 1e30 takes the plain path below.
            if (written_as_whole_number(v.text()))
                return InputValue::real_written(v.as_f64().value_or(std::numeric_limits<double>::quiet_NaN()),
                                                v.text());
            // as_f64 answers only finite doubles; an overflow or a failed reading is NaN.
            return InputValue::real(v.as_f64().value_or(std::numeric_limits<double>::quiet_NaN()));
        case JsonKind::String: return InputValue::text(v.text());
        default: return InputValue::json_value(v);
    }
}

InputValue input_value_from_json(JsonValue&& v) {
    // Only lists and objects are moved; the rest goes through the copying overload, so both
    // overloads give equal results.
    if (v.is_array() || v.is_object()) return InputValue::json_value(std::move(v));
    return input_value_from_json(static_cast<const JsonValue&>(v));
}

}  // namespace quorin
