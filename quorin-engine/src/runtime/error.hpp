// The runtime's numbers and errors: what the number texts need without the value type.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include <gmpxx.h>

#include "base/result.hpp"

namespace quorin {

using BigInt = mpz_class;
// Always in lowest terms with a positive denominator (gmpxx keeps it canonical).
using ExactNumber = mpq_class;

enum class PyErrorKind : std::uint8_t {
    Value = 0,
    ZeroDivision = 1,
    Overflow = 2,
    Type = 3,
    Key = 4,
    Index = 5,
    Unsupported = 6,
    Other = 7,
};

struct PyError {
    PyErrorKind kind = PyErrorKind::Other;
    std::string message;  // empty for ZeroDivision, Overflow and Index

    static PyError value(std::string m) { return {PyErrorKind::Value, std::move(m)}; }
    static PyError zero_division() { return {PyErrorKind::ZeroDivision, {}}; }
    static PyError overflow() { return {PyErrorKind::Overflow, {}}; }
    static PyError type(std::string m) { return {PyErrorKind::Type, std::move(m)}; }
    static PyError key(std::string m) { return {PyErrorKind::Key, std::move(m)}; }
    static PyError index() { return {PyErrorKind::Index, {}}; }
    static PyError unsupported(std::string m) { return {PyErrorKind::Unsupported, std::move(m)}; }
    static PyError other(std::string m) { return {PyErrorKind::Other, std::move(m)}; }

    bool has_message() const;
    // Diagnostic form: the kind's name, and for kinds with a message the message as a quoted
    // literal in parentheses: Type("object is not iterable").
    std::string text() const;

    friend bool operator==(const PyError&, const PyError&) = default;
};

const char* py_error_kind_name(PyErrorKind kind);

// Frequently used errors.
PyError work_limit_error();                        // Unsupported "work limit"
PyError beyond_64_bits_error();                    // Unsupported "an integer beyond 64 bits"
PyError unsupported_operand(std::string_view op);  // Type "unsupported operand for {op}"

// A value or an error, for operations that produce something other than a PyValue.
template <class T>
using PyExpected = Expected<T, PyError>;

}  // namespace quorin
