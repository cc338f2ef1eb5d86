// Values to and from the engine: result values as JSON, coerced inputs as values, and the
// number text of doubles in JSON.
#include "core/py_json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "runtime/fraction.hpp"
#include "runtime/mpf.hpp"

namespace quorin {
namespace {

// Converts the value to JSON and writes it in one step, so each expectation pins both the
// conversion and the writer.
std::string j(const PyValue& v) { return json_write(py_to_json(v)); }

TEST(PyToJson, Scalars) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(j(py_none()), "null");
    EXPECT_EQ(j(py_bool(true)), "true");
    // The lowest 64-bit integer is spelled as -max - 1 because 9223372036854775808 does not fit a
    // signed long long before the minus is applied.
    EXPECT_EQ(j(py_int(-9223372036854775807LL - 1)), "-9223372036854775808");
    EXPECT_EQ(j(py_float(std::nan(""))), "null");
    EXPECT_EQ(j(py_float(inf)), "null");
    EXPECT_EQ(j(py_float(-inf)), "null");
    EXPECT_EQ(j(py_float(0.1)), "0.1");
    // py_to_json drops the sign of a negative zero, also inside a complex value, while
    // json_f64_text further down keeps it.
    EXPECT_EQ(j(py_float(-0.0)), "0.0");
    EXPECT_EQ(j(py_float(3.0)), "3.0");
    EXPECT_EQ(j(py_complex(1.0, std::nan(""))), R"({"re":1.0,"im":null})");
    EXPECT_EQ(j(py_complex(-0.0, 2.5)), R"({"re":0.0,"im":2.5})");
    // An exact fraction is written as its nearest double, so 1/3 loses its exactness here.
    EXPECT_EQ(j(fraction_value(ExactNumber(1, 3))), "0.3333333333333333");
    EXPECT_EQ(j(mpf_from_f64(0.5)), "0.5");
    EXPECT_EQ(j(py_str_from("\u00e9\"")), "\"\u00e9\\\"\"");
    EXPECT_EQ(j(new_function([](std::span<const PyValue>) -> PyResult { return py_none(); })), "null");
}

TEST(PyToJson, BigIntegersKeepTheirDigits) {
    BigInt two_100;
    mpz_ui_pow_ui(two_100.get_mpz_t(), 2, 100);
    EXPECT_EQ(j(bigint_to_value(two_100)), "1267650600228229401496703205376");
    // 10^5000 has 5001 digits, past the length that is still written, and becomes null instead of
    // a shortened number.
    BigInt ten_5000;
    mpz_ui_pow_ui(ten_5000.get_mpz_t(), 10, 5000);
    EXPECT_EQ(j(bigint_to_value(ten_5000)), "null");
    BigInt big_4300;
    mpz_ui_pow_ui(big_4300.get_mpz_t(), 10, 4299);  // 4300 digits: still written
    // The limit counts digits, not characters: 4300 digits and the minus sign give 4301.
    EXPECT_EQ(j(bigint_to_value(-big_4300)).size(), 4301u);
}

TEST(PyToJson, Containers) {
    EXPECT_EQ(j(new_tuple({py_int(1), py_str_from("a")})), R"([1,"a"])");
    // Set members come out in the order they are stored; nothing sorts them.
    EXPECT_EQ(j(new_set_unchecked({py_int(2), py_int(1)})), "[2,1]");
    EXPECT_EQ(j(new_list({new_list({}), py_float(1.5)})), "[[],1.5]");
    EXPECT_EQ(j(new_dict({})), "{}");
    // Keys are their str texts; a later key with the same text keeps the first position.
    EXPECT_EQ(
        j(new_dict(
            {{py_int(1), py_str_from("a")}, {py_str_from("x"), py_none()}, {py_str_from("1"), py_str_from("b")}})),
        R"({"1":"b","x":null})");
    // Key texts follow Python's str, hence None and True instead of JSON's null and true.
    EXPECT_EQ(j(new_dict({{py_float(0.5), py_int(1)}, {py_none(), py_int(2)}, {py_bool(true), py_int(3)}})),
              R"({"0.5":1,"None":2,"True":3})");
}

// Comparing repr texts also checks the type: a number input must give the float 2.0, an integer
// input the int -3.
TEST(TypedInputToPy, EveryKind) {
    EXPECT_EQ(py_repr(typed_input_to_py(TypedInput::number(2.0))), "2.0");
    EXPECT_EQ(py_repr(typed_input_to_py(TypedInput::integer(-3))), "-3");
    EXPECT_EQ(py_repr(typed_input_to_py(TypedInput::text("it's"))), "\"it's\"");
    EXPECT_EQ(py_repr(typed_input_to_py(TypedInput::boolean(false))), "False");
    EXPECT_EQ(py_repr(typed_input_to_py(TypedInput::vector({}))), "[]");
    EXPECT_EQ(py_repr(typed_input_to_py(TypedInput::vector({1.0, 2.5}))), "[1.0, 2.5]");
    EXPECT_EQ(py_repr(typed_input_to_py(TypedInput::matrix({{1.0, 2.0}, {3.0, 4.0}}))), "[[1.0, 2.0], [3.0, 4.0]]");
    // An edge without a weight becomes a pair, not a triple ending in None.
    EXPECT_EQ(py_repr(typed_input_to_py(TypedInput::edges({Edge{"A", "B", 4.0}, Edge{"B", "C", std::nullopt}}))),
              "[('A', 'B', 4.0), ('B', 'C')]");
}

// The rows around the switch of notation matter most: 1e-5 and 1e15 are written out in full, 1e-7
// and 1e16 with an exponent.
TEST(JsonF64Text, FormsAndRoundTrip) {
    struct Row {
        double x;
        const char* text;
    } rows[] = {
        {1.0, "1.0"},
        {0.25, "0.25"},
        {1e-7, "1e-7"},
        {1e-5, "0.00001"},
        {1.5e-5, "0.000015"},
        {123.456, "123.456"},
        {1e15, "1000000000000000.0"},
        {1e16, "1e16"},
        {1.5e300, "1.5e300"},
        {-2.5, "-2.5"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e308"},
        {0.1 + 0.2, "0.30000000000000004"},
        {-0.0, "-0.0"},
        {0.0, "0.0"},
    };
    for (const Row& row : rows) EXPECT_EQ(json_f64_text(row.x), row.text) << row.x;
    EXPECT_EQ(json_write(json_f64(std::nan(""))), "null");
    // Every text reads back as the same double and is a JSON number.
    std::mt19937_64 gen(12345);
    // Random bit patterns spread over the whole exponent range, which uniformly drawn doubles
    // would not. The fixed seed makes a failure repeatable.
    for (int k = 0; k < 20000; ++k) {
        std::uint64_t bits = gen();
        double x;
        std::memcpy(&x, &bits, sizeof x);
        // Patterns with all exponent bits set are infinities or NaNs and have no number text.
        if (!std::isfinite(x)) continue;
        std::string t = json_f64_text(x);
        ASSERT_TRUE(json_is_number_text(t)) << t;
        // Since -0.0 == 0.0, this comparison cannot see a lost sign of zero; the table row for
        // -0.0 does that.
        ASSERT_EQ(std::strtod(t.c_str(), nullptr), x) << t;
    }
}

}  // namespace
}  // namespace quorin
