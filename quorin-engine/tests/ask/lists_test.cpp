/*
 * Checks two functions on JSON lists: one reads bracketed text into a list or refuses it, the
 * other decides whether two JSON values agree as numbers or nested lists of numbers. Each has a
 * table of rows and a single parameterized test body, so a new case needs just a new row. Parsed
 * lists are compared as compact JSON text, while agreement is a plain true or false on two parsed
 * values.
 */
#include <gtest/gtest.h>

#include <string>

#include "ask/lists.hpp"
#include "ask/test_util.hpp"
#include "base/json.hpp"

using namespace quorin;

namespace {

// Writes no blanks, so the same string serves as the input and as the expected compact JSON:
// numbers(3) gives "[1,1,1]". The first element has k == 0 and so gets no comma before it.
std::string numbers(int count) {
    std::string s = "[";
    for (int k = 0; k < count; ++k) s += k ? ",1" : "1";
    return s + "]";
}

struct ListCase {
    const char* name;
    std::string text;
    std::string list;  // compact JSON, or "none"
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the same namespace as
// ListCase.
void PrintTo(const ListCase& c, std::ostream* os) { ask_test::print_case_name(c.name, os); }

class ParseListText : public ::testing::TestWithParam<ListCase> {};

TEST_P(ParseListText, Reads) {
    auto v = parse_list_text(GetParam().text);
    // A refusal becomes "none", which no JSON list can be written as, so a refused text stays
    // distinct from an empty list "[]". Comparing text also pins how numbers are written: "-3e2"
    // keeps its form, while "+1" comes back as "1.0".
    EXPECT_EQ(v ? json_write(*v) : std::string("none"), GetParam().list);
}

// Limits are tested from both sides: three levels and 2000 numbers pass, four levels and 2001
// numbers do not. A single trailing comma is accepted, but a doubled one is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseListText,
    ::testing::Values(
        ListCase{"round brackets", "(0.2, 0.8)", "[0.2,0.8]"}, ListCase{"square brackets", "[0.2, 0.8]", "[0.2,0.8]"},
        ListCase{"one number in round brackets", "(5)", "[5]"},
        ListCase{"round brackets inside blanks", " \u3000( 1 , 2 )\t", "[1,2]"},
        ListCase{"three levels", "[[[1]]]", "[[[1]]]"}, ListCase{"four levels", "[[[[1]]]]", "none"},
        ListCase{"2000 numbers", numbers(2000), numbers(2000)}, ListCase{"2001 numbers", numbers(2001), "none"},
        ListCase{"JSON as written", "[1, 2.5, -3e2]", "[1,2.5,-3e2]"},
        ListCase{"a comma before the bracket", "[1 , 2,]", "[1,2]"},
        ListCase{"a matrix", "[[1, 2], [3, 4]]", "[[1,2],[3,4]]"}, ListCase{"a word", "[1, two]", "none"},
        ListCase{"a semicolon", "[1; 2]", "none"}, ListCase{"signs and points beyond JSON", "[+1, .5]", "[1.0,0.5]"},
        ListCase{"empty", "[]", "[]"}, ListCase{"empty round brackets", "()", "[]"},
        ListCase{"a text element", "[1, \"a\"]", "none"}, ListCase{"no brackets", "1, 2", "none"},
        ListCase{"two commas", "[1,, 2]", "none"}, ListCase{"no closing bracket", "[1, 2", "none"},
        ListCase{"not a decimal", "[1e, 2]", "none"}, ListCase{"infinite", "[1e999, 2,]", "none"},
        ListCase{"text after the list", "[1, 2] x", "none"}));

struct AgreeCase {
    const char* a;  // JSON texts
    const char* b;
    bool agree;
};

void PrintTo(const AgreeCase& c, std::ostream* os) { ask_test::print_case_name(std::string(c.a) + " " + c.b, os); }

class NumberListsAgree : public ::testing::TestWithParam<AgreeCase> {};

TEST_P(NumberListsAgree, Compares) {
    auto a = json_parse(GetParam().a);
    auto b = json_parse(GetParam().b);
    // Stops the case when a row's text is not valid JSON; otherwise a typo could pass as an
    // expected false. The 1e400 row must therefore parse and get its false from the comparison.
    ASSERT_FALSE(a.error || b.error);
    EXPECT_EQ(number_lists_agree(a.value, b.value), GetParam().agree);
}

// The first two rows bracket the tolerance near 1: a difference of 1e-10 agrees, one of 1e-5 does
// not. Nesting must match too, and equal objects still do not agree because they are not numbers
// or lists.
INSTANTIATE_TEST_SUITE_P(Cases, NumberListsAgree,
                         ::testing::Values(AgreeCase{"1.0", "1.0000000001", true}, AgreeCase{"1.0", "1.00001", false},
                                           AgreeCase{"[1, 2]", "[1, 2, 3]", false},
                                           AgreeCase{"[[1, 2]]", "[[1.0, 2e0]]", true},
                                           AgreeCase{"[1, [2]]", "[1, 2]", false}, AgreeCase{"[]", "[]", true},
                                           AgreeCase{"0", "0", true}, AgreeCase{"-0.0", "0", true},
                                           AgreeCase{"\"1\"", "1", false}, AgreeCase{"1e400", "1e400", false},
                                           AgreeCase{"{\"a\": 1}", "{\"a\": 1}", false}));

}  // namespace
