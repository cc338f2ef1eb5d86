/*
 * Pins down the JSON parser, its value type and its writers by comparing exact texts. Most tests
 * run a local table through json_parse, whose result converts to true when a value was read and
 * otherwise carries an error with a message and a position. Numbers keep the text they were
 * written in, so a parsed document can be written back unchanged, and conversion to a number type
 * happens only when a reader asks for it. Further tests cover nesting depth and output built in
 * code, and the last one checks bytes linked into the program.
 */
#include "base/json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "resources/embed_fixture.hpp"

namespace quorin {
namespace {

// Texts that must come back from parse + compact write byte for byte.
TEST(Json, RoundTripKeepsTextsAndOrder) {
    // Each text is already in the writer's own form: no blanks, short escapes where they exist,
    // lower-case hex digits. The long integer, "1e400", "-0" and "2.50" would change if they
    // passed through a double, and the repeated key "k" must survive as two members.
    const char* cases[] = {
        "123456789012345678901234567890",
        "1e400",
        "-0.0",
        "2.50",
        "-0",
        "1E+2",
        "0.000001e-7",
        "[1.0,2.00,3e0]",
        R"({"z":1,"a":2,"m":3})",
        R"({"b":{"y":[],"x":{}},"a":null})",
        R"({"k":1,"k":2})",
        R"(["é√θ","\"\\","\n\t\r\b\f","\u0001\u001f"])",
        "true",
        "false",
        "null",
        R"("")",
    };
    for (const char* text : cases) {
        JsonParsed p = json_parse(text);
        // The streamed part is evaluated only when the assertion fails, so the error is not read
        // after a successful parse.
        ASSERT_TRUE(p) << text << ": " << p.error->message();
        EXPECT_EQ(json_write(p.value), text);
    }
}

TEST(Json, EscapesAreNormalisedOnWrite) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {R"("\/")", R"("/")"},
        {R"("\u00e9")", "\"\xc3\xa9\""},
        {R"("\ud83d\ude00")", "\"\xf0\x9f\x98\x80\""},
        {R"("\u007f")", "\"\x7f\""},
        {R"("\u0000")", R"("\u0000")"},
        {R"("\u001F")", R"("\u001f")"},
        {" [ 1 , { \"a\" : 2 } ] ", R"([1,{"a":2}])"},
    };
    for (const auto& c : cases) {
        JsonParsed p = json_parse(c.in);
        ASSERT_TRUE(p) << c.in;
        EXPECT_EQ(json_write(p.value), c.out) << c.in;
    }
}

TEST(Json, NumberReaders) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> i64;
        std::optional<std::uint64_t> count;
        std::optional<double> f64;
    };
    // An empty optional means that the reader refuses the text. 9223372036854775808 is 2^63, one
    // above the int64 range but still a valid count; 2^64 fits neither. "7.0" and "1e2" have whole
    // values, yet the integer readers go by the notation and refuse them. A double that overflows
    // is refused, but "1e-400" underflows to 0.0 and is accepted.
    const Case cases[] = {
        {"7", 7, 7u, 7.0},
        {"-9223372036854775808", INT64_MIN, std::nullopt, -9223372036854775808.0},
        {"9223372036854775808", std::nullopt, 9223372036854775808u, 9223372036854775808.0},
        {"18446744073709551616", std::nullopt, std::nullopt, 18446744073709551616.0},
        {"7.0", std::nullopt, std::nullopt, 7.0},
        {"1e2", std::nullopt, std::nullopt, 100.0},
        {"-3", -3, std::nullopt, -3.0},
        {"-0", 0, 0u, -0.0},
        {"1e400", std::nullopt, std::nullopt, std::nullopt},
        {"-1e400", std::nullopt, std::nullopt, std::nullopt},
        {"1e-400", std::nullopt, std::nullopt, 0.0},
        {"0.1", std::nullopt, std::nullopt, 0.1},
        {"2.50", std::nullopt, std::nullopt, 2.5},
    };
    for (const auto& c : cases) {
        JsonParsed p = json_parse(c.text);
        ASSERT_TRUE(p) << c.text;
        EXPECT_EQ(p.value.as_i64(), c.i64) << c.text;
        EXPECT_EQ(p.value.as_count(), c.count) << c.text;
        EXPECT_EQ(p.value.as_f64(), c.f64) << c.text;
        EXPECT_EQ(p.value.text(), c.text);
    }
    // The table cannot show the sign, because -0.0 == 0.0 holds.
    EXPECT_TRUE(std::signbit(*json_parse("-0.0").value.as_f64()));
    // A string of digits is not converted to a number.
    EXPECT_FALSE(json_parse(R"("7")").value.as_f64());
}

TEST(Json, ObjectLookupAndOrder) {
    JsonParsed p = json_parse(R"({"b":1,"a":2,"b":3})");
    ASSERT_TRUE(p);
    ASSERT_NE(p.value.find("b"), nullptr);
    // With a repeated key the first member wins, though the later one stays in the object and is
    // counted by position.
    EXPECT_EQ(p.value.find("b")->text(), "1");
    EXPECT_EQ(p.value.position("a"), 1u);
    EXPECT_EQ(p.value.find("c"), nullptr);
    EXPECT_FALSE(p.value.position("c"));

    JsonValue o = JsonValue::object();
    o.add("zeta", JsonValue::number(1));
    o.add("alpha", JsonValue::string("x"));
    // Replacing a value keeps the member's place, so "zeta" is still written first; set with a new
    // key appends it.
    o.set("zeta", JsonValue::boolean(true));
    o.set("mid", JsonValue::null());
    EXPECT_EQ(json_write(o), R"({"zeta":true,"alpha":"x","mid":null})");
}

TEST(Json, PrettyWriter) {
    JsonParsed p = json_parse(R"({"a":[1,2.50],"b":{},"c":[],"d":{"e":"f"}})");
    ASSERT_TRUE(p);
    // Empty containers stay on one line, numbers keep their text, and no newline follows the last
    // brace.
    EXPECT_EQ(
        json_write_pretty(p.value),
        "{\n  \"a\": [\n    1,\n    2.50\n  ],\n  \"b\": {},\n  \"c\": [],\n  \"d\": {\n    \"e\": \"f\"\n  }\n}");
    JsonParsed back = json_parse(json_write_pretty(p.value));
    ASSERT_TRUE(back);
    EXPECT_EQ(back.value, p.value);
}

TEST(Json, SyntaxErrorsWithLineAndColumn) {
    struct Case {
        // A std::string because one case holds a NUL byte, where a plain C string would end; that
        // case passes its length, 5, explicitly.
        std::string text;
        const char* message;
    };
    // Lines and columns start at 1. Input that ends too early is reported one past its last
    // character, so "nul" gives column 4; otherwise the position is mostly that of the offending
    // character, as with the "2" in "[1 2]". A lone surrogate is reported at the backslash that
    // starts its escape. In the row with two accented letters the "x" is the 8th character but the
    // 10th byte.
    const Case cases[] = {
        {"", "EOF while parsing a value at line 1 column 1"},
        {"   ", "EOF while parsing a value at line 1 column 4"},
        {"nul", "EOF while parsing a value at line 1 column 4"},
        {"nulx", "expected value at line 1 column 4"},
        {"[1,2", "EOF while parsing a list at line 1 column 5"},
        {"[1 2]", "expected `,` or `]` at line 1 column 4"},
        {"[1,]", "trailing comma at line 1 column 4"},
        {"{\"a\":1,}", "trailing comma at line 1 column 8"},
        {"{\"a\" 1}", "expected `:` at line 1 column 6"},
        {"{a:1}", "key must be a string at line 1 column 2"},
        {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
        {"{\"a\":1", "EOF while parsing an object at line 1 column 7"},
        {"\"abc", "EOF while parsing a string at line 1 column 5"},
        {"1 2", "trailing characters at line 1 column 3"},
        {"{}\n\n  x", "trailing characters at line 3 column 3"},
        {"[\n1,\n\n  01]", "invalid number at line 4 column 4"},
        {"-", "EOF while parsing a value at line 1 column 2"},
        {"-a", "invalid number at line 1 column 2"},
        {"1.", "EOF while parsing a value at line 1 column 3"},
        {"1.e5", "invalid number at line 1 column 3"},
        {"1e+", "EOF while parsing a value at line 1 column 4"},
        {".5", "expected value at line 1 column 1"},
        {"+1", "expected value at line 1 column 1"},
        {"NaN", "expected value at line 1 column 1"},
        {"Infinity", "expected value at line 1 column 1"},
        {"[\"a\tb\"]", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 4"},
        {"\"\\x\"", "invalid escape at line 1 column 3"},
        {"\"\\u12g4\"", "invalid escape at line 1 column 6"},
        {"\"\\ud800\"", "lone leading surrogate in hex escape at line 1 column 2"},
        {"\"\\ud800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 2"},
        {"\"\\udc00\"", "lone trailing surrogate in hex escape at line 1 column 2"},
        // columns count characters, not bytes
        {"[\"\xc3\xa9\xc3\xa9\", x]", "expected value at line 1 column 8"},
        {"\"\xff\"", "invalid UTF-8 at line 1 column 2"},
        {"\"\xc3\"", "invalid UTF-8 at line 1 column 2"},
        {"\"\xc0\xaf\"", "invalid UTF-8 at line 1 column 2"},          // overlong "/"
        {"\"\xed\xa0\x80\"", "invalid UTF-8 at line 1 column 2"},      // encoded surrogate
        {"\"\xf4\x90\x80\x80\"", "invalid UTF-8 at line 1 column 2"},  // above U+10FFFF
        {std::string("\"a\0b\"", 5),
         "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
    };
    for (const auto& c : cases) {
        JsonParsed p = json_parse(c.text);
        // Has to stop the test when the parse succeeds, since the next line reads the error.
        ASSERT_FALSE(p) << c.text;
        EXPECT_EQ(p.error->message(), c.message) << c.text;
    }
}

TEST(Json, DepthLimit) {
    std::string ok(kJsonMaxDepth, '[');
    ok += std::string(kJsonMaxDepth, ']');
    EXPECT_TRUE(json_parse(ok));

    std::string deep(kJsonMaxDepth + 1, '[');
    deep += std::string(kJsonMaxDepth + 1, ']');
    JsonParsed p = json_parse(deep);
    ASSERT_FALSE(p);
    EXPECT_EQ(p.error->description, "recursion limit exceeded");
    // The error points at the first bracket beyond the limit, not at the end of the text.
    EXPECT_EQ(p.error->column, kJsonMaxDepth + 1);

    // Far past the limit must still be an error, not a stack overflow.
    std::string hostile(1'000'000, '[');
    EXPECT_FALSE(json_parse(hostile));
    std::string objects;
    for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
    EXPECT_FALSE(json_parse(objects));
}

TEST(Json, WriterEscapesStringsBuiltInCode) {
    JsonValue v = JsonValue::array({JsonValue::string("quote\" back\\ nl\n tab\t bell\x07"),
                                    JsonValue::string("\xe2\x80\xa8 stays raw"), JsonValue::number_text("2.50"),
                                    JsonValue::number(-5)});
    EXPECT_EQ(json_write(v), "[\"quote\\\" back\\\\ nl\\n tab\\t bell\\u0007\",\"\xe2\x80\xa8 stays raw\",2.50,-5]");
}

TEST(Json, ObjectWriterWritesMembersInOrderWithTheWritersEscapes) {
    std::string out = "[";
    // The writer appends to the string it is given and puts the commas between members itself. The
    // chain does not call close(), yet the brace must be there before the next comma is added: the
    // object is complete once the statement, and with it the temporary writer, ends. Keys are
    // escaped like values, while raw copies its text as it is.
    JsonObjectWriter(out)
        .text("name", "tab\there \"q\"")
        .raw("n", "2.50")
        .value("list", JsonValue::array({JsonValue::boolean(true), JsonValue::null()}))
        .text("ctl\x01", "\x1f");
    out += ",";
    // An explicit close() writes one brace only, and an object without members comes out as "{}".
    JsonObjectWriter(out).close();
    out += "]";
    EXPECT_EQ(out,
              "[{\"name\":\"tab\\there \\\"q\\\"\",\"n\":2.50,\"list\":[true,null],"
              "\"ctl\\u0001\":\"\\u001f\"},{}]");
    EXPECT_TRUE(json_parse(out));
}

TEST(Json, NumberTextGrammar) {
    for (const char* good : {"0", "-0", "1.5", "1e5", "1E-5", "-12.5e+3", "123456789012345678901234567890"})
        EXPECT_TRUE(json_is_number_text(good)) << good;
    // The whole text has to match: no leading zero or plus, digits on both sides of a point, at
    // least one exponent digit, and no trailing blank.
    for (const char* bad : {"", "-", "01", "1.", ".1", "1e", "+1", "1 ", "inf", "0x10", "1.5.2"})
        EXPECT_FALSE(json_is_number_text(bad)) << bad;
}

TEST(EmbeddedResource, BytesAreLinkedIn) {
    auto bytes = resource_embed_fixture();
    // The bytes include 0x00 and 0xff, so the length has to come from the resource and not from a
    // search for a terminator.
    const unsigned char expected[] = {'K', 'A', 'L', 'V', 'O', 'R', 0x00, 0x01, 0xff, '\n'};
    // Stops the test on a different size, which would let the loop index past the expected array.
    ASSERT_EQ(bytes.size(), sizeof expected);
    for (std::size_t i = 0; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], expected[i]) << i;
    // Goes through data() because index size() lies outside the range itself; the extra NUL is not
    // counted in the size.
    EXPECT_EQ(bytes.data()[bytes.size()], 0) << "a NUL follows the bytes";
}

}  // namespace
}  // namespace quorin
