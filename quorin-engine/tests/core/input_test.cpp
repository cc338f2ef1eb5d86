/*
 * Checks how parsed JSON turns into an InputValue, and how values built directly behave. The
 * helper parses a text and converts the result, and the tests then look at the kind before reading
 * the matching payload. Numbers go through a table that fixes the border between Int and Float;
 * the other tests cover texts, containers, equality and copies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/input.hpp"

namespace quorin {
namespace {

InputValue from(const std::string& json) {
    auto parsed = json_parse(json);
    // A non-fatal check, since the fatal macros cannot be used in a function that returns a value.
    EXPECT_TRUE(parsed) << json;
    return input_value_from_json(parsed.value);
}

// Only the field that matches the kind is compared: i for Int, f otherwise. A NaN in f means the
// result must be NaN.
struct NumberCase {
    const char* json;
    InputKind kind;
    std::int64_t i;
    double f;
};

class RawNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(RawNumbers, IntOrFloat) {
    const NumberCase& c = GetParam();
    const InputValue v = from(c.json);
    ASSERT_EQ(v.kind(), c.kind) << c.json;
    if (c.kind == InputKind::Int) {
        // Integers are compared as integers, because a double cannot hold INT64_MAX exactly.
        EXPECT_EQ(v.int_value(), c.i) << c.json;
    } else if (std::isnan(c.f)) {
        // NaN is unequal to itself, so EXPECT_EQ on the doubles would fail here.
        EXPECT_TRUE(std::isnan(v.float_value())) << c.json;
    } else {
        EXPECT_EQ(v.float_value(), c.f) << c.json;
    }
}

// The written form decides the kind: "3.0" and "1e2" are Float although whole. An integer one past
// INT64_MAX becomes a Float, overflow gives NaN instead of infinity, and underflow gives 0.
INSTANTIATE_TEST_SUITE_P(
    Table, RawNumbers,
    ::testing::Values(NumberCase{"7", InputKind::Int, 7, 0}, NumberCase{"-0", InputKind::Int, 0, 0},
                      NumberCase{"7.5", InputKind::Float, 0, 7.5}, NumberCase{"3.0", InputKind::Float, 0, 3.0},
                      NumberCase{"1e2", InputKind::Float, 0, 100.0},
                      NumberCase{"-9223372036854775808", InputKind::Int, INT64_MIN, 0},
                      NumberCase{"9223372036854775807", InputKind::Int, INT64_MAX, 0},
                      NumberCase{"9223372036854775808", InputKind::Float, 0, 9223372036854775808.0},
                      NumberCase{"123456789012345678901234567890", InputKind::Float, 0, 1.2345678901234568e+29},
                      NumberCase{"1e400", InputKind::Float, 0, NAN}, NumberCase{"-1e400", InputKind::Float, 0, NAN},
                      NumberCase{"1e-400", InputKind::Float, 0, 0.0}));

TEST(RawInputs, StringsBecomeTextAndTheRestStaysJson) {
    const InputValue s = from(R"("7")");
    ASSERT_EQ(s.kind(), InputKind::Text);
    EXPECT_EQ(s.text_value(), "7");

    EXPECT_EQ(from("null").kind(), InputKind::Null);
    const InputValue b = from("true");
    ASSERT_EQ(b.kind(), InputKind::Bool);
    EXPECT_TRUE(b.json().as_bool());

    // An array keeps its JSON elements, numbers with their written text.
    const InputValue a = from(R"([1.50, "x", [2e0]])");
    ASSERT_EQ(a.kind(), InputKind::Array);
    EXPECT_EQ(a.json().items()[0].text(), "1.50");
    EXPECT_EQ(a.json().items()[1].kind(), JsonKind::String);
    EXPECT_EQ(a.json().items()[2].items()[0].text(), "2e0");

    const InputValue o = from(R"({"b": 1, "a": 2})");
    ASSERT_EQ(o.kind(), InputKind::Object);
    // Members keep their written order, so "b" stays ahead of "a".
    EXPECT_EQ(o.json().members()[0].first, "b");
}

TEST(RawInputs, OtherProducersMayUseEveryForm) {
    EXPECT_EQ(InputValue().kind(), InputKind::Null);
    EXPECT_EQ(InputValue::json_value(JsonValue::number_text("2.0")).kind(), InputKind::Number);
    EXPECT_EQ(InputValue::json_value(JsonValue::string("s")).kind(), InputKind::String);
    EXPECT_EQ(InputValue::text("s").kind(), InputKind::Text);
    EXPECT_EQ(InputValue::integer(3).kind(), InputKind::Int);
    EXPECT_EQ(InputValue::real(0.5).kind(), InputKind::Float);
    // The same characters as Text and as a JSON string are different values.
    EXPECT_NE(InputValue::text("s"), InputValue::json_value(JsonValue::string("s")));
    // Equality here treats two NaNs as equal, unlike a plain comparison of doubles.
    EXPECT_EQ(InputValue::real(NAN), InputValue::real(NAN));

    // Entries are plain owned data: a copy does not share its texts.
    InputEntry entry{"x", InputValue::text("abc")};
    InputEntry copy = entry;
    entry.value = InputValue::integer(1);
    EXPECT_EQ(copy.value.text_value(), "abc");
}

}  // namespace
}  // namespace quorin
