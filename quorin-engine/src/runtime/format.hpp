// Python's format(value, spec) and the format fields of message texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/value.hpp"

namespace quorin {

struct FormatSpec {
    std::string fill = " ";        // one character (UTF-8)
    std::optional<char> align;     // '<', '>', '=', '^'
    char sign = '-';               // '+', '-' or ' '
    bool alternate = false;        // '#'
    bool zero = false;             // '0' before the width
    std::uint64_t width = 0;       // at most kMaxFormatWidth
    std::optional<char> grouping;  // ',' or '_'
    std::optional<std::uint64_t> precision;
    std::string type;  // at most one character
};

inline constexpr std::uint64_t kMaxFormatWidth = 1048576;

PyExpected<std::string> py_format(const PyValue& v, std::string_view spec);
// [[fill]align][sign][z][#][0][width][grouping][.precision][type]; none when invalid.
std::optional<FormatSpec> parse_format_spec(std::string_view spec);
// An integer in an integer form; none when the format specification is no integer form (the caller
// then formats the number as a float).
std::optional<PyExpected<std::string>> format_int_spec(const BigInt& n, std::string_view spec);
std::string format_float_spec(double x, std::string_view spec);
std::string pad_aligned(const FormatSpec& f, std::string_view sign, std::string_view prefix, std::string_view body,
                        char default_align);
// "," between groups of three digits of the first run of digits (after an optional "-").
std::string group_thousands(std::string_view text);

}  // namespace quorin
