// Units of measure: unit texts ("km/h", "kg·m/s²", "°C") read into a factor to SI, an offset
// and exact dimension exponents over eight base dimensions.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace quorin {

// Base dimensions, in this order everywhere.
enum class BaseDim : std::uint8_t { Mass, Length, Time, Current, Temperature, Amount, Luminosity, Angle };
inline constexpr std::size_t kBaseDims = 8;

// An exact exponent p/q, always reduced: q > 0, gcd(|p|, q) = 1, zero is 0/1.
struct Exponent {
    std::int64_t p = 0;
    std::int64_t q = 1;
    friend bool operator==(const Exponent&, const Exponent&) = default;
};

// Reduced p/q; nothing when q is 0 or the reduced fraction leaves the signed 64-bit range.
std::optional<Exponent> make_exponent(__int128 p, __int128 q);
std::optional<Exponent> exponent_add(Exponent a, Exponent b);
std::optional<Exponent> exponent_sub(Exponent a, Exponent b);
std::optional<Exponent> exponent_mul(Exponent a, Exponent b);

using Dimension = std::array<Exponent, kBaseDims>;

// An SI value is v * factor + offset; a difference takes v * factor alone.
struct UnitScale {
    Dimension exponents{};
    double factor = 1.0;
    double offset = 0.0;
};

// One entry of the unit symbol table.
struct UnitDef {
    std::array<std::int64_t, kBaseDims> exponents{};
    double factor = 1.0;
    bool prefixable = false;
};

enum class UnitTokenKind : std::uint8_t { LParen, RParen, Star, Slash, One, Power, Word };

struct UnitToken {
    UnitTokenKind kind;
    std::string text;  // the word, or the power token with its "^"
};

// The tokens of one unit text, with the text as the caller gave it (for "not a unit: {}").
struct UnitTokens {
    std::vector<UnitToken> tokens;
    std::string_view source;
};

Result<UnitScale> parse_unit(std::string_view text);
// The recursive reader: expression := factor { ("*" | "/") factor }.
Result<UnitScale> parse_unit_expr(const UnitTokens& tokens, std::size_t& position);
std::optional<UnitDef> lookup_unit_symbol(std::string_view symbol);
// An integer ("-2"), a decimal ("1.5" is 3/2) or a fraction ("3/-6" is -1/2).
std::optional<Exponent> parse_exponent(std::string_view text);

}  // namespace quorin
