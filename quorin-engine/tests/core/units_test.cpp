/*
 * Checks how unit text becomes a scale factor, a list of rational exponents over the base
 * dimensions and an additive offset, and how bad text is refused with an exact message. Tables of
 * cases feed parameterised tests: one body calls parse_unit and compares the parts of the result,
 * a second compares the error message, and a third checks parse_exponent on its own. Plain tests
 * then cover the length limit, the overflow rules of the exponent arithmetic and the symbol table
 * beneath the parser. Cases share no state, so rows can be added or reordered freely.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/units.hpp"

namespace quorin {
namespace {

// Flattens the exponents into one string, so a table row can state a whole dimension and a
// mismatch prints readably. The denominator is left out when it is 1: exponents 0, 1/2, 0 begin
// the text as "0 1/2 0".
std::string dim_text(const Dimension& d) {
    std::string out;
    for (const Exponent& e : d) {
        // Testing for empty output puts the separator between entries only; a leading or trailing
        // space would break the exact string comparison.
        if (!out.empty()) out += ' ';
        out += std::to_string(e.p);
        if (e.q != 1) out += "/" + std::to_string(e.q);
    }
    return out;
}

// One accepted spelling with its expected reading. The dims string must follow the base order
// given beside the field, with single spaces and fractions in lowest terms, because it is compared
// as text.
struct UnitCase {
    const char* text;
    double factor;
    const char* dims;  // kg m s A K mol cd rad
    double offset;
};

class UnitReads : public ::testing::TestWithParam<UnitCase> {};

TEST_P(UnitReads, FactorExponentsAndOffset) {
    const UnitCase& c = GetParam();
    auto u = parse_unit(c.text);
    // The fatal form of the check ends the case here on a parse failure, before the lines below
    // read through a result that holds no value.
    ASSERT_TRUE(u.ok()) << c.text << ": " << u.error().message;
    // The comparison is exact, without a tolerance, so the order of floating-point steps in the
    // parser matters. That is why cm^3 expects 1.0000000000000002e-06 while mL expects 1e-06,
    // although both name the same volume.
    EXPECT_EQ(u->factor, c.factor) << c.text;
    EXPECT_EQ(dim_text(u->exponents), c.dims) << c.text;
    EXPECT_EQ(u->offset, c.offset) << c.text;
}

// Operators group from the left: "kg/m*s" is (kg/m)*s, which leaves s at +1, and "m/s/s" gives s
// at -2. Factors multiply through, so "mA*h" is 0.001 * 3600 = 3.6 and "rpm" is 2π/60. Case
// matters, as Mm and mm differ by 1e9. Both code points for micro, U+00B5 and U+03BC, give the
// same result. An offset survives parentheses, so "(°C)" still carries 273.15.
INSTANTIATE_TEST_SUITE_P(
    Table, UnitReads,
    ::testing::Values(
        UnitCase{"km/h", 0.2777777777777778, "0 1 -1 0 0 0 0 0", 0},
        UnitCase{"kg\u00B7m/s\u00B2", 1, "1 1 -2 0 0 0 0 0", 0}, UnitCase{"kg*m/s**2", 1, "1 1 -2 0 0 0 0 0", 0},
        UnitCase{"kg\u22C5m\u00B3", 1, "1 3 0 0 0 0 0 0", 0}, UnitCase{"s^\u22121", 1, "0 0 -1 0 0 0 0 0", 0},
        UnitCase{"m^0.5", 1, "0 1/2 0 0 0 0 0 0", 0}, UnitCase{"m^(1/2)", 1, "0 1/2 0 0 0 0 0 0", 0},
        UnitCase{"m^( -3 / 2 )", 1, "0 -3/2 0 0 0 0 0 0", 0}, UnitCase{"(m^2)^0.5", 1, "0 1 0 0 0 0 0 0", 0},
        UnitCase{"ft^2", 0.09290304, "0 2 0 0 0 0 0 0", 0},
        UnitCase{"cm^3", 1.0000000000000002e-06, "0 3 0 0 0 0 0 0", 0}, UnitCase{"m ^2", 1, "0 2 0 0 0 0 0 0", 0},
        UnitCase{"kg/m*s", 1, "1 -1 1 0 0 0 0 0", 0}, UnitCase{"m/s/s", 1, "0 1 -2 0 0 0 0 0", 0},
        UnitCase{"\u00B0C", 1, "0 0 0 0 1 0 0 0", 273.15}, UnitCase{"degC", 1, "0 0 0 0 1 0 0 0", 273.15},
        UnitCase{"(\u00B0C)", 1, "0 0 0 0 1 0 0 0", 273.15}, UnitCase{"K", 1, "0 0 0 0 1 0 0 0", 0},
        UnitCase{"deg", 0.017453292519943295, "0 0 0 0 0 0 0 1", 0},
        UnitCase{"\u00B0", 0.017453292519943295, "0 0 0 0 0 0 0 1", 0},
        UnitCase{"rev", 6.283185307179586, "0 0 0 0 0 0 0 1", 0},
        UnitCase{"rpm", 0.10471975511965977, "0 0 -1 0 0 0 0 1", 0}, UnitCase{"Hz", 1, "0 0 -1 0 0 0 0 0", 0},
        UnitCase{"1/s", 1, "0 0 -1 0 0 0 0 0", 0}, UnitCase{"1", 1, "0 0 0 0 0 0 0 0", 0},
        UnitCase{"%", 0.01, "0 0 0 0 0 0 0 0", 0}, UnitCase{"kcal", 4184, "1 2 -2 0 0 0 0 0", 0},
        UnitCase{"Cal", 4184, "1 2 -2 0 0 0 0 0", 0}, UnitCase{"mbar", 100, "1 -1 -2 0 0 0 0 0", 0},
        UnitCase{"kWh", 3600000, "1 2 -2 0 0 0 0 0", 0}, UnitCase{"mL", 1e-06, "0 3 0 0 0 0 0 0", 0},
        UnitCase{"\u00B5s", 1e-06, "0 0 1 0 0 0 0 0", 0}, UnitCase{"\u03BCs", 1e-06, "0 0 1 0 0 0 0 0", 0},
        UnitCase{"us", 1e-06, "0 0 1 0 0 0 0 0", 0}, UnitCase{"k\u03A9", 1000, "1 2 -3 -2 0 0 0 0", 0},
        UnitCase{"kohm", 1000, "1 2 -3 -2 0 0 0 0", 0}, UnitCase{"Mm", 1e6, "0 1 0 0 0 0 0 0", 0},
        UnitCase{"mm", 1e-3, "0 1 0 0 0 0 0 0", 0}, UnitCase{"ms", 1e-3, "0 0 1 0 0 0 0 0", 0},
        UnitCase{"mi", 1609.344, "0 1 0 0 0 0 0 0", 0}, UnitCase{"mi/h", 0.44704, "0 1 -1 0 0 0 0 0", 0},
        UnitCase{"mph", 0.44704, "0 1 -1 0 0 0 0 0", 0}, UnitCase{"mmHg", 133.322387415, "1 -1 -2 0 0 0 0 0", 0},
        UnitCase{"min", 60, "0 0 1 0 0 0 0 0", 0}, UnitCase{"mol", 1, "0 0 0 0 0 1 0 0", 0},
        UnitCase{"cd", 1, "0 0 0 0 0 0 1 0", 0}, UnitCase{"GeV", 1.6021766339999998e-10, "1 2 -2 0 0 0 0 0", 0},
        UnitCase{"mg", 1e-6, "1 0 0 0 0 0 0 0", 0}, UnitCase{"kg", 1, "1 0 0 0 0 0 0 0", 0},
        UnitCase{"  km  ", 1000, "0 1 0 0 0 0 0 0", 0}, UnitCase{"\u2003m\u3000", 1, "0 1 0 0 0 0 0 0", 0},
        UnitCase{"mA*h", 3.6, "0 0 1 1 0 0 0 0", 0}));

// One refused spelling. The message is matched in full, so rewording an error in the parser means
// changing these rows too.
struct UnitErrorCase {
    const char* text;
    const char* message;
};

class UnitErrors : public ::testing::TestWithParam<UnitErrorCase> {};

TEST_P(UnitErrors, Message) {
    const UnitErrorCase& c = GetParam();
    auto u = parse_unit(c.text);
    // Stops the case if the text was accepted, since there would then be no error for the next
    // line to read.
    ASSERT_FALSE(u.ok()) << c.text;
    EXPECT_EQ(u.error().message, c.message);
}

// Several rows fix which error wins: "°C*xyz" reports the unknown symbol rather than the offset,
// and "m/xyz*s" names only the part that failed. Syntax errors quote the input as given, so " m]"
// keeps its leading space. Knowing a symbol does not make it prefixable: h and kg are read, kh and
// mkg are not. In the nested power, 999999999 squared is about 1e18 and still fits in 64 bits; the
// third factor overflows. In "m^9223372036854775807*m" it is the final addition of 1 that does.
INSTANTIATE_TEST_SUITE_P(
    Table, UnitErrors,
    ::testing::Values(UnitErrorCase{"", "empty or oversized unit"}, UnitErrorCase{"   ", "empty or oversized unit"},
                      UnitErrorCase{"\u00B0C/s", "an offset unit cannot be combined with another unit"},
                      UnitErrorCase{"K*\u00B0C", "an offset unit cannot be combined with another unit"},
                      UnitErrorCase{"\u00B0C^2", "an offset unit cannot be raised to a power"},
                      UnitErrorCase{"(degC)^2", "an offset unit cannot be raised to a power"},
                      UnitErrorCase{"\u00B0C*xyz", "unknown unit: xyz"}, UnitErrorCase{"10", "not a unit: 10"},
                      UnitErrorCase{"1.5", "not a unit: 1.5"}, UnitErrorCase{"1m", "not a unit: 1m"},
                      UnitErrorCase{"1_m", "not a unit: 1_m"}, UnitErrorCase{"m2", "not a unit: m2"},
                      UnitErrorCase{"2 m", "not a unit: 2 m"}, UnitErrorCase{"N m", "not a unit: N m"},
                      UnitErrorCase{"m^2^3", "not a unit: m^2^3"}, UnitErrorCase{"(m", "unbalanced parenthesis"},
                      UnitErrorCase{"((m)", "unbalanced parenthesis"}, UnitErrorCase{"m)", "not a unit: m)"},
                      UnitErrorCase{")", "not a unit: )"}, UnitErrorCase{"*m", "not a unit: *m"},
                      UnitErrorCase{"m/", "not a unit: m/"}, UnitErrorCase{"^2", "not a unit: ^2"},
                      UnitErrorCase{"s\u207B\u00B9", "not a unit: s\u207B\u00B9"},
                      UnitErrorCase{"m^(1/0)", "not a unit: m^(1/0)"}, UnitErrorCase{"m^(0.5)", "not a unit: m^(0.5)"},
                      UnitErrorCase{"m^ 2", "not a unit: m^ 2"}, UnitErrorCase{"m^+2", "not a unit: m^+2"},
                      UnitErrorCase{"m^(1/-2)", "not a unit: m^(1/-2)"}, UnitErrorCase{"m^", "not a unit: m^"},
                      UnitErrorCase{"m^(", "not a unit: m^("}, UnitErrorCase{"m^2.", "not a unit: m^2."},
                      UnitErrorCase{" m]", "not a unit:  m]"}, UnitErrorCase{"kCal", "unknown unit: kCal"},
                      UnitErrorCase{"mdeg", "unknown unit: mdeg"}, UnitErrorCase{"kh", "unknown unit: kh"},
                      UnitErrorCase{"kt", "unknown unit: kt"}, UnitErrorCase{"mkg", "unknown unit: mkg"},
                      UnitErrorCase{"Ohm", "unknown unit: Ohm"}, UnitErrorCase{"KG", "unknown unit: KG"},
                      UnitErrorCase{"sec", "unknown unit: sec"}, UnitErrorCase{"psi", "unknown unit: psi"},
                      UnitErrorCase{"\u00B0F", "unknown unit: \u00B0F"}, UnitErrorCase{"degF", "unknown unit: degF"},
                      UnitErrorCase{"\u00B5", "unknown unit: \u00B5"}, UnitErrorCase{"m/xyz*s", "unknown unit: xyz"},
                      // Exponents that leave 64 bits are refused, not wrapped.
                      UnitErrorCase{"((m^999999999)^999999999)^999999999",
                                    "not a unit: ((m^999999999)^999999999)^999999999"},
                      UnitErrorCase{"m^9223372036854775807*m", "not a unit: m^9223372036854775807*m"},
                      UnitErrorCase{"m^99999999999999999999", "not a unit: m^99999999999999999999"},
                      UnitErrorCase{"\xff", "not a unit: \xff"}));

TEST(UnitLength, SixtyCharactersAfterNormalisationAreTheLimit) {
    // "m*" repeated gives 59 characters before the final "m".
    std::string sixty;
    for (int i = 0; i < 29; ++i) sixty += "m*";
    // Ending in "mm" reaches 60 with a valid symbol; one more "m*" would leave a dangling operator
    // and fail for syntax instead of length.
    sixty += "mm";
    ASSERT_EQ(sixty.size(), 60u);
    EXPECT_TRUE(parse_unit(sixty).ok());
    // The 61st character must produce the length message, not a complaint about the symbol "mmm".
    EXPECT_EQ(parse_unit(sixty + "m").error().message, "empty or oversized unit");

    // Each "²" counts as the two characters "^2" it becomes.
    std::string squares = "(((((((((((((((((((m\u00B2)\u00B2)\u00B2)\u00B2)\u00B2)\u00B2)\u00B2)\u00B2)\u00B2)\u00B2)";
    // The resulting exponent would be 2^19, far inside 64 bits, so length is the only reason for
    // refusal. A count taken before normalisation would see 58 characters and let the text
    // through.
    std::string tail = "\u00B2)\u00B2)\u00B2)\u00B2)\u00B2)\u00B2)\u00B2)\u00B2)\u00B2)";
    // 19 "(" + "m" + 19 times "^2)" = 77 characters after normalisation, 58 before.
    EXPECT_EQ(parse_unit(squares + tail).error().message, "empty or oversized unit");

    // Multi-byte letters count once each: 30 "Ω*" pairs minus the last "*" is 59 characters.
    std::string ohms;
    for (int i = 0; i < 30; ++i) ohms += "\u03A9*";
    // Drops the trailing operator, which would be a syntax error. Removing one byte is enough
    // because "*" is ASCII. In UTF-8 the remaining text is 89 bytes, so a limit counted in bytes
    // would refuse it.
    ohms.pop_back();
    EXPECT_TRUE(parse_unit(ohms).ok());
}

TEST(UnitLength, DeepNestingIsReadWithinTheLimit) {
    // 29 opening and 29 closing parentheses around one letter make 59 characters, about the
    // deepest nesting the limit permits.
    std::string text(29, '(');
    text += "m";
    text += std::string(29, ')');
    auto u = parse_unit(text);
    ASSERT_TRUE(u.ok()) << u.error().message;
    EXPECT_EQ(dim_text(u->exponents), "0 1 0 0 0 0 0 0");
}

// Expected outcome of reading an exponent as p/q in lowest terms with a positive q. When ok is
// false, p and q are not looked at and the rows simply hold zeros.
struct ExponentCase {
    const char* text;
    bool ok;
    std::int64_t p;
    std::int64_t q;
};

class ExponentReads : public ::testing::TestWithParam<ExponentCase> {};

TEST_P(ExponentReads, Value) {
    const ExponentCase& c = GetParam();
    auto e = parse_exponent(c.text);
    ASSERT_EQ(e.has_value(), c.ok) << c.text;
    if (c.ok) {
        EXPECT_EQ(e->p, c.p) << c.text;
        EXPECT_EQ(e->q, c.q) << c.text;
    }
}

// Decimals become reduced fractions: "-0.25" is -25/100, hence -1/4, and "3/-6" moves its sign to
// the numerator. Eighteen decimals need a denominator of 10^18, which fits in 64 bits; nineteen
// need 10^19, which does not. INT64_MIN is readable, but dividing it by -1 would give 2^63 and is
// refused. This reader is looser than the exponent syntax inside a unit: "+4", "2." and "3/-6"
// pass here, while "m^+2", "m^2." and "m^(1/-2)" are errors.
INSTANTIATE_TEST_SUITE_P(Table, ExponentReads,
                         ::testing::Values(ExponentCase{"2", true, 2, 1}, ExponentCase{" -3 ", true, -3, 1},
                                           ExponentCase{"+4", true, 4, 1}, ExponentCase{"0", true, 0, 1},
                                           ExponentCase{"1.5", true, 3, 2}, ExponentCase{"-0.25", true, -1, 4},
                                           ExponentCase{".5", true, 1, 2}, ExponentCase{"2.", true, 2, 1},
                                           ExponentCase{"0.000000000000000001", true, 1, 1000000000000000000},
                                           ExponentCase{"0.0000000000000000001", false, 0, 0},
                                           ExponentCase{"1/2", true, 1, 2}, ExponentCase{"3/-6", true, -1, 2},
                                           ExponentCase{"-4/-6", true, 2, 3}, ExponentCase{" 1 / 3 ", true, 1, 3},
                                           ExponentCase{"0/7", true, 0, 1}, ExponentCase{"1/0", false, 0, 0},
                                           ExponentCase{"1.5/2", false, 0, 0}, ExponentCase{"1/2/3", false, 0, 0},
                                           ExponentCase{"-9223372036854775808", true, INT64_MIN, 1},
                                           ExponentCase{"9223372036854775808", false, 0, 0},
                                           ExponentCase{"-9223372036854775808/-1", false, 0, 0},
                                           ExponentCase{"m", false, 0, 0}, ExponentCase{"", false, 0, 0},
                                           ExponentCase{".", false, 0, 0}, ExponentCase{"+-1", false, 0, 0},
                                           ExponentCase{"1e3", false, 0, 0}));

TEST(ExponentArithmetic, ReducesAndRefusesOverflow) {
    // The parentheses around the expected Exponent keep the preprocessor from splitting the macro
    // argument at the comma in the braces.
    EXPECT_EQ(exponent_add({1, 2}, {1, 3}), (Exponent{5, 6}));
    // Zero has a single form, 0/1, so 0/2 must be reduced for cancelled dimensions to compare
    // equal.
    EXPECT_EQ(exponent_sub({1, 2}, {1, 2}), (Exponent{0, 1}));
    EXPECT_EQ(exponent_mul({-2, 3}, {3, 4}), (Exponent{-1, 2}));
    EXPECT_FALSE(exponent_add({INT64_MAX, 1}, {1, 1}).has_value());
    EXPECT_FALSE(exponent_mul({INT64_MAX, 1}, {2, 1}).has_value());
    // A large operand alone is no reason to refuse; only a result outside 64 bits is.
    EXPECT_EQ(exponent_add({INT64_MAX, 1}, {-1, 1}), (Exponent{INT64_MAX - 1, 1}));
}

TEST(UnitSymbols, TableIsExactBytes) {
    auto cal = lookup_unit_symbol("cal");
    ASSERT_TRUE(cal.has_value());
    // The small calorie takes prefixes, which is how "kcal" reaches 1000 * 4.184 = 4184, the same
    // factor as "Cal".
    EXPECT_EQ(cal->factor, 4.184);
    EXPECT_TRUE(cal->prefixable);
    auto big_cal = lookup_unit_symbol("Cal");
    ASSERT_TRUE(big_cal.has_value());
    // This flag matches the refusal of "kCal" as an unknown unit in the error table.
    EXPECT_FALSE(big_cal->prefixable);
    EXPECT_FALSE(lookup_unit_symbol("ohms").has_value());
    // parse_unit still reads "deg", so a lookup here cannot tell whether a word is a valid unit.
    EXPECT_FALSE(lookup_unit_symbol("deg").has_value());  // a special word, not a symbol
    EXPECT_TRUE(lookup_unit_symbol("\u03A9").has_value());
}

}  // namespace
}  // namespace quorin
