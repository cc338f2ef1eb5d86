// Input coercion: every input type with its notations and every message, in tables.
// Some readings look odd and are meant: "1,2,3" as an integer is 123, "1,000" in a vector is
// two elements, "A-B x" is an edge from "A-B" to "x".
#include "core/coerce.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/number_text.hpp"
#include "runtime/regex.hpp"

namespace quorin {
namespace {

// Short builders keep the tables readable. The kind of value matters as much as its content: T("1
// 2") is a vector, while the JSON string "1 2" is not.
InputValue T(std::string s) { return InputValue::text(std::move(s)); }
InputValue I(std::int64_t n) { return InputValue::integer(n); }
InputValue F(double x) { return InputValue::real(x); }
// A JSON value as it stands (numbers keep their text, strings stay JSON strings).
InputValue J(std::string_view text) {
    // Keeps the parsed JSON unconverted, unlike R below. A parse failure is reported with EXPECT
    // because the fatal ASSERT macros need a function that returns void.
    JsonParsed p = json_parse(text);
    EXPECT_TRUE(p) << text;
    return InputValue::json_value(p.value);
}
// A JSON value as a request delivers it.
InputValue R(std::string_view text) { return input_value_from_json(json_parse(text).value); }

// Writes each double with float_repr, so whole numbers keep their ".0" and a row shows that the
// element was read as a double: 1 comes out as 1.0.
std::string floats(const std::vector<double>& xs) {
    std::string out = "[";
    for (std::size_t k = 0; k < xs.size(); ++k) out += (k ? ", " : "") + float_repr(xs[k]);
    return out + "]";
}

// Turns a typed value into a string that names its alternative, so a table compares the type and
// the content at once. The numbers in std::get follow the order of the variant's alternatives and
// have to change together with it.
std::string describe(const TypedInput& t) {
    switch (t.tag()) {
        case TypedInputTag::Number: return "Number(" + float_repr(std::get<0>(t.value)) + ")";
        case TypedInputTag::Integer: return "Integer(" + int_to_decimal(std::get<1>(t.value)) + ")";
        case TypedInputTag::Text: return "Text(" + str_repr(std::get<2>(t.value)) + ")";
        // Written with Python's capitals, True and False, like the booleans in the messages.
        case TypedInputTag::Boolean: return std::get<3>(t.value) ? "Boolean(True)" : "Boolean(False)";
        case TypedInputTag::Vector: return "Vector(" + floats(std::get<4>(t.value)) + ")";
        case TypedInputTag::Matrix: {
            std::string out = "Matrix([";
            const auto& rows = std::get<5>(t.value);
            // The separator goes before every row but the first, so an empty matrix would print as
            // "Matrix([])".
            for (std::size_t k = 0; k < rows.size(); ++k) out += (k ? ", " : "") + floats(rows[k]);
            return out + "])";
        }
        case TypedInputTag::Edges: {
            std::string out = "Edges([";
            const auto& edges = std::get<6>(t.value);
            for (std::size_t k = 0; k < edges.size(); ++k) {
                // For k = 0 only the bracket is added; later edges get ", (" so that the list
                // reads like Python tuples.
                out += k ? ", (" : "(";
                out += str_repr(edges[k].first) + ", " + str_repr(edges[k].second);
                // The weight is optional. Without one the tuple has two parts, ('A', 'B'), so an
                // edge with no weight cannot be mistaken for an edge of weight 0.0.
                if (edges[k].weight) out += ", " + float_repr(*edges[k].weight);
                out += ")";
            }
            return out + "])";
        }
    }
    // Reached only if the tag matches no case above. The odd text then fails the comparison
    // instead of passing unseen.
    return "?";
}

// "ok: <typed>", the message itself, or "<shape>" for a failure without a message.
std::string outcome_of(const CoerceResult& r) {
    // A failure may carry no message, so the optional is tested before it is read. "<shape>" keeps
    // that outcome apart from an empty message.
    if (r) return describe(r.value());
    if (r.error().message) return *r.error().message;
    return "<shape>";
}

// The symbol "x" is fixed because every message in these tables starts with it. No limit, bound or
// choice is set, so a case gets only the rules it adds itself.
InputDecl decl(std::string type) {
    InputDecl d;
    d.symbol = "x";
    d.type = std::move(type);
    return d;
}

struct Case {
    InputDecl decl;
    InputValue value;
    std::string expected;
};

// Every row takes the same path: coerce_input, then outcome_of, then a comparison of strings. A
// failing row does not stop the ones after it.
void run(const std::vector<Case>& cases) {
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        // The index and the value are added to a failure, since the rows have no names. Two rows
        // can share a value and differ in the declaration, which is why the index is needed.
        SCOPED_TRACE("case " + std::to_string(k) + ": " + input_value_text(c.value));
        EXPECT_EQ(outcome_of(coerce_input(c.decl, c.value)), c.expected);
    }
}

// An InputBound pairs the number used for comparing with the text shown in the message: {0.5,
// "0.5"} gives "must be at least 0.5". Either side may be absent, and both bounds are inclusive,
// as 1 with a minimum of 1 shows.
InputDecl with_bounds(std::optional<InputBound> lo, std::optional<InputBound> hi) {
    InputDecl d = decl("integer");
    d.min = std::move(lo);
    d.max = std::move(hi);
    return d;
}

// Sets the limits for any type. For a vector they act at different moments: the upper one before
// the elements are read, the lower one after, so "1 b" with a minimum of 3 reports 'b' and not the
// length.
InputDecl with_lengths(std::string type, std::optional<std::uint64_t> lo, std::optional<std::uint64_t> hi) {
    InputDecl d = decl(std::move(type));
    d.min_length = lo;
    d.max_length = hi;
    return d;
}

// Type names are matched exactly, capitals included. "number" is refused although a typed value
// can hold a Number, and the type is judged before the value, since "3" would read well.
TEST(Coerce, UnknownTypes) {
    run({
        {decl("number"), T("3"), "x: unknown input type 'number'"},
        {decl(""), T("3"), "x: unknown input type ''"},
        {decl("Integer"), T("3"), "x: unknown input type 'Integer'"},
    });
}

// Plain digits are read as a 64-bit integer, so 9223372036854775807 comes out exact. Other texts
// and real values go through a double and pass only when whole and no larger than
// 9007199254740992, which is 2 to the 53rd; the next even number is refused. Twenty nines fit
// neither way, so they get the "written exactly" message. A blank is no separator: "2 5" fails
// where "1,2,3" reads. The JSON number 1e400 overflows and is reported as nan.
TEST(Coerce, Integer) {
    run({
        {decl("integer"), I(-12), "Integer(-12)"},
        {decl("integer"), T("\u22123"), "Integer(-3)"},
        {decl("integer"), T("+7"), "Integer(7)"},
        {decl("integer"), T(" 42 "), "Integer(42)"},
        {decl("integer"), T("-0"), "Integer(0)"},
        // Separators may stand anywhere after the first digit: "1,2,3" is 123 on purpose.
        {decl("integer"), T("1,000"), "Integer(1000)"},
        {decl("integer"), T("1_000"), "Integer(1000)"},
        {decl("integer"), T("1,2,3"), "Integer(123)"},
        {decl("integer"), T("1,"), "Integer(1)"},
        {decl("integer"), T("9223372036854775807"), "Integer(9223372036854775807)"},
        {decl("integer"), T("-9223372036854775808"), "Integer(-9223372036854775808)"},
        {decl("integer"), T("99999999999999999999"),
         "x: expected a whole number written exactly, got '99999999999999999999'"},
        // Other texts go through the double.
        {decl("integer"), T("3.0"), "Integer(3)"},
        {decl("integer"), T("1e3"), "Integer(1000)"},
        {decl("integer"), T("3.5"), "x: expected a whole number written exactly, got '3.5'"},
        {decl("integer"), T("2 5"), "x: '2 5' is not a number"},
        {decl("integer"), T("inf"), "x: 'inf' is not a finite number"},
        {decl("integer"), T("abc"), "x: 'abc' is not a number"},
        {decl("integer"), T("_1"), "x: '_1' is not a number"},
        {decl("integer"), T(""), "x: '' is not a number"},
        {decl("integer"), F(4.0), "Integer(4)"},
        {decl("integer"), F(9007199254740992.0), "Integer(9007199254740992)"},
        {decl("integer"), F(9007199254740994.0), "x: expected a whole number written exactly, got 9007199254740994.0"},
        {decl("integer"), F(-2.5), "x: expected a whole number written exactly, got -2.5"},
        {decl("integer"), J("true"), "x: expected a whole number, got True"},
        {decl("integer"), J("7"), "Integer(7)"},
        {decl("integer"), J("7.0"), "Integer(7)"},
        {decl("integer"), J("7.5"), "x: expected a whole number written exactly, got 7.5"},
        {decl("integer"), J("1e400"), "x: nan is not a number"},
        {decl("integer"), J("null"), "x: None is not a number"},
        {decl("integer"), J("[1]"), "x: [1] is not a number"},
        // Bounds compare as doubles and show the number with six significant digits.
        {with_bounds(InputBound{1.0, "1"}, std::nullopt), I(0), "x: must be at least 1, got 0"},
        {with_bounds(InputBound{1.0, "1"}, std::nullopt), I(1), "Integer(1)"},
        {with_bounds(std::nullopt, InputBound{10.0, "10"}), T("1,234,567"), "x: must be at most 10, got 1.23457e+06"},
        {with_bounds(InputBound{0.5, "0.5"}, InputBound{3.0, "3"}), T("3"), "Integer(3)"},
        {with_bounds(InputBound{0.5, "0.5"}, InputBound{3.0, "3"}), T("0"), "x: must be at least 0.5, got 0"},
    });
}

TEST(Coerce, TextAndChoice) {
    // A choice is compared after trimming and without regard to case, and the result is the
    // declared spelling: " MINIMAX REGRET " gives 'minimax regret'. A mere beginning such as "max"
    // does not match.
    InputDecl choice = decl("choice");
    choice.choices = {"maximin", "minimax regret"};
    InputDecl accented = decl("choice");
    accented.choices = {"Bayes", "\u00c9COLE"};
    // An integer is compared by its text, so 2 finds the choice "2". The result is a Text, never
    // an Integer.
    InputDecl digits = decl("choice");
    digits.choices = {"1", "2"};
    run({
        {with_lengths("text", 3, std::nullopt), T("h\u00e9\u00e9"), "Text('h\u00e9\u00e9')"},
        {with_lengths("text", 3, std::nullopt), T("h\u00e9"), "x: needs at least 3 entries, got 2"},
        {with_lengths("text", std::nullopt, 2), T("abc"), "x: allows at most 2 entries, got 3"},
        {decl("text"), T(""), "Text('')"},
        {decl("text"), I(3), "x: expected text, got 3"},
        {decl("text"), F(2.5), "x: expected text, got 2.5"},
        {decl("text"), J("[1, \"a\"]"), "x: expected text, got [1, 'a']"},
        {decl("text"), J("{\"k\": null}"), "x: expected text, got {'k': None}"},
        // A JSON string built by a caller is taken without the length check.
        {with_lengths("text", 5, std::nullopt), J("\"ab\""), "Text('ab')"},
        {choice, T(" MINIMAX REGRET "), "Text('minimax regret')"},
        {choice, T("Maximin"), "Text('maximin')"},
        {choice, T("max"), "x: one of maximin, minimax regret; got 'max'"},
        {choice, I(3), "x: one of maximin, minimax regret; got 3"},
        {accented, T("\u00e9cole"), "Text('\u00c9COLE')"},
        {accented, T("bayes"), "Text('Bayes')"},
        {digits, I(2), "Text('2')"},
        {decl("choice"), T("a"), "x: one of ; got 'a'"},
    });
}

// Texts are trimmed and read without regard to case, but only a few words count: "yes" and "1" do,
// "y" and "on" do not. A number has to be the integer 0 or 1; the real 1.0 is refused although it
// is equal in value.
TEST(Coerce, Boolean) {
    run({
        {decl("boolean"), J("true"), "Boolean(True)"},
        {decl("boolean"), J("false"), "Boolean(False)"},
        {decl("boolean"), T("True"), "Boolean(True)"},
        {decl("boolean"), T(" yes "), "Boolean(True)"},
        {decl("boolean"), T(" TRUE "), "Boolean(True)"},
        {decl("boolean"), T("1"), "Boolean(True)"},
        {decl("boolean"), I(1), "Boolean(True)"},
        {decl("boolean"), T("no"), "Boolean(False)"},
        {decl("boolean"), T("False"), "Boolean(False)"},
        {decl("boolean"), I(0), "Boolean(False)"},
        {decl("boolean"), T("y"), "x: expected true or false, got 'y'"},
        {decl("boolean"), T("on"), "x: expected true or false, got 'on'"},
        {decl("boolean"), I(2), "x: expected true or false, got 2"},
        {decl("boolean"), F(1.0), "x: expected true or false, got 1.0"},
        {decl("boolean"), J("null"), "x: expected true or false, got None"},
    });
}

// Text is cut at commas, semicolons and blanks, and empty pieces drop out, so "1,,2" has two
// elements. Brackets go only as a pair: in "[1, 2" the opening one stays and spoils the first
// element. An element of a JSON list is not cut again, so "1,5" there is the number 15. An object
// stands for its keys, which is why {"a": 1} fails on 'a'. A lone number or JSON string is no list
// and gives "<shape>".
TEST(Coerce, Vector) {
    run({
        {decl("vector"), T("[1, 2, 3]"), "Vector([1.0, 2.0, 3.0])"},
        {decl("vector"), T("1 2 3"), "Vector([1.0, 2.0, 3.0])"},
        {decl("vector"), T("[1;2;3]"), "Vector([1.0, 2.0, 3.0])"},
        {decl("vector"), T("1,,2"), "Vector([1.0, 2.0])"},
        {decl("vector"), T("1\u00a02\t3\n4"), "Vector([1.0, 2.0, 3.0, 4.0])"},
        {decl("vector"), T("1 \u22122"), "Vector([1.0, -2.0])"},
        {decl("vector"), T("1,000"), "Vector([1.0, 0.0])"},
        {decl("vector"), T("1_000 2e-3"), "Vector([1000.0, 0.002])"},
        {decl("vector"), T(""), "Vector([])"},
        {decl("vector"), T("[]"), "Vector([])"},
        {decl("vector"), T("[1, 2"), "x: '[1' is not a number"},
        {decl("vector"), T("1, a"), "x: 'a' is not a number"},
        {decl("vector"), T("1 inf"), "x: 'inf' is not a finite number"},
        {decl("vector"), T("nan"), "x: 'nan' is not a finite number"},
        {decl("vector"), I(5), "<shape>"},
        {decl("vector"), F(5.0), "<shape>"},
        {decl("vector"), J("\"1 2\""), "<shape>"},
        {decl("vector"), J("[1, 2.5, \"3\", \"1,5\"]"), "Vector([1.0, 2.5, 3.0, 15.0])"},
        {decl("vector"), J("[1, null]"), "x: None is not a number"},
        {decl("vector"), J("[true]"), "x: expected a number, got True"},
        {decl("vector"), J("[[1]]"), "x: [1] is not a number"},
        {decl("vector"), J("[1e400]"), "x: nan is not a finite number"},
        {decl("vector"), J("{\"a\": 1}"), "x: 'a' is not a number"},
        {with_lengths("vector", 2, std::nullopt), T("7"), "x: needs at least 2 entries, got 1"},
        {with_lengths("vector", std::nullopt, 2), T("1 2 3"), "x: allows at most 2 entries, got 3"},
        {with_lengths("vector", 1, 2), T("1 2"), "Vector([1.0, 2.0])"},
        // Elements are read before the length is checked.
        {with_lengths("vector", 3, std::nullopt), T("1 b"), "x: 'b' is not a number"},
    });
}

TEST(Coerce, Matrix) {
    // Many notations have to give this one matrix, so it is written once and the rows of the table
    // differ only in the input.
    const std::string two_by_two = "Matrix([[1.0, 2.0], [3.0, 4.0]])";
    // One message covers unequal rows, no rows at all and a row without entries: "", "[[]]" and
    // "[[1, 2], [3]]" all end here.
    const std::string rect = "x: expected a rectangular matrix (rows of equal length)";
    // Text rows are separated by brackets or by semicolons, and an empty piece between semicolons
    // is skipped. The two do not mix inside outer brackets: "[[1, 2]; [3, 4]]" leaves '2]' as an
    // element. A JSON row given as a string is taken character by character, so "12" is the row 1,
    // 2.
    run({
        {decl("matrix"), T("[[1, 2], [3, 4]]"), two_by_two},
        {decl("matrix"), T("[[1,2],[3,4]]"), two_by_two},
        {decl("matrix"), T("[[1 2] [3 4]]"), two_by_two},
        {decl("matrix"), T(" [[1, 2],\n  [3, 4]] "), two_by_two},
        {decl("matrix"), T("1 2; 3 4"), two_by_two},
        {decl("matrix"), T("1 2; ; 3 4"), two_by_two},
        {decl("matrix"), T("[1 2]; [3 4]"), two_by_two},
        {decl("matrix"), R("[[1, 2], [3, 4]]"), two_by_two},
        {decl("matrix"), R("[\"12\", \"34\"]"), two_by_two},
        {decl("matrix"), R("[[\"1\", 2], [3, \"4\"]]"), two_by_two},
        {decl("matrix"), T("1 2 3"), "Matrix([[1.0, 2.0, 3.0]])"},
        {decl("matrix"), T("[[1, 2]; [3, 4]]"), "x: '2]' is not a number"},
        {decl("matrix"), T("[[1, 2], [3]]"), rect},
        {decl("matrix"), T(""), rect},
        {decl("matrix"), T("[[]]"), rect},
        {decl("matrix"), R("[]"), rect},
        {decl("matrix"), R("[[]]"), rect},
        {decl("matrix"), R("[[1, 2], [3]]"), rect},
        {decl("matrix"), R("[[1, \"a\"]]"), "x: 'a' is not a number"},
        // Elements are read before the shape is checked.
        {decl("matrix"), R("[[1], [2, true]]"), "x: expected a number, got True"},
        {decl("matrix"), I(5), "<shape>"},
        {decl("matrix"), R("[1, 2]"), "<shape>"},
        // Length limits do not apply to matrices.
        {with_lengths("matrix", 5, 1), T("1 2; 3 4"), two_by_two},
    });
}

// An edge in text is "u-v" or "u v" with an optional number last, and edges are separated by
// commas or semicolons. A JSON edge is a list of two or three parts. Weights are given for all
// edges or for none, in both forms.
TEST(Coerce, Edges) {
    const std::string two_weighted = "Edges([('A', 'B', 4.0), ('B', 'C', 2.0)])";
    run({
        {decl("edges"), T("A-B 4, B-C 2"), two_weighted},
        {decl("edges"), T("A\u2013B 4; B\u2013C 2"), two_weighted},
        {decl("edges"), T("A - B 4"), "Edges([('A', 'B', 4.0)])"},
        {decl("edges"), T("A B 4; B C 2"), two_weighted},
        {decl("edges"), T(" A-B 4 ; ; B-C 2 "), two_weighted},
        {decl("edges"), T("A-B, B-C"), "Edges([('A', 'B'), ('B', 'C')])"},
        {decl("edges"), T("A-B -1.5"), "Edges([('A', 'B', -1.5)])"},
        {decl("edges"), T("A-B 4e2"), "Edges([('A', 'B', 400.0)])"},
        {decl("edges"), T("A-B \u22122"), "Edges([('A', 'B', -2.0)])"},
        {decl("edges"), T("A-B\u22122"), "Edges([('A', 'B\u22122')])"},
        {decl("edges"), T("A-B x"), "Edges([('A-B', 'x')])"},
        {decl("edges"), T("\u00e9t\u00e9-hiver 1"), "Edges([('\u00e9t\u00e9', 'hiver', 1.0)])"},
        {decl("edges"), T(""), "Edges([])"},
        {decl("edges"), T("A-B 4, B-C"), "x: give a weight for every edge or for none"},
        {decl("edges"), T("A-B-C"), "x: cannot read the edge 'A-B-C'; write 'A-B 4' or 'A B 4'"},
        {decl("edges"), T("A"), "x: cannot read the edge 'A'; write 'A-B 4' or 'A B 4'"},
        {decl("edges"), T("A B C D"), "x: cannot read the edge 'A B C D'; write 'A-B 4' or 'A B 4'"},
        {decl("edges"), T("A-B 1.2.3"), "x: '1.2.3' is not a number"},
        {decl("edges"), R("[[\"A\", \"B\", 4], [\"B\", \"C\", 2]]"), two_weighted},
        {decl("edges"), R("[[\"A\", \"B\"], [\"B\", \"C\"]]"), "Edges([('A', 'B'), ('B', 'C')])"},
        {decl("edges"), R("[\"AB\", \"BC\"]"), "Edges([('A', 'B'), ('B', 'C')])"},
        {decl("edges"), R("[[1, 2]]"), "Edges([('1', '2')])"},
        {decl("edges"), R("[[1.5, null]]"), "Edges([('1.5', 'None')])"},
        {decl("edges"), R("[[\" A \", \"B\", \"3\"]]"), "Edges([('A', 'B', 3.0)])"},
        {decl("edges"), R("[[\"A\"]]"), "x: each edge is (u, v) or (u, v, weight); got ['A']"},
        {decl("edges"), R("[[\"A\", \"B\", 1, 2]]"), "x: each edge is (u, v) or (u, v, weight); got ['A', 'B', 1, 2]"},
        {decl("edges"), R("[\"ABCD\"]"), "x: each edge is (u, v) or (u, v, weight); got ['A', 'B', 'C', 'D']"},
        {decl("edges"), R("[[\" \", \"B\"]]"), "x: an edge needs two node names; got [' ', 'B']"},
        {decl("edges"), R("[[\"A\", \"B\", \"w\"]]"), "x: 'w' is not a number"},
        {decl("edges"), R("[[\"A\", \"B\", true]]"), "x: expected a number, got True"},
        {decl("edges"), R("[[\"A\", \"B\", 1], [\"B\", \"C\"]]"), "x: give a weight for every edge or for none"},
        {decl("edges"), I(3), "<shape>"},
        {decl("edges"), R("[1]"), "<shape>"},
        {with_lengths("edges", 1, std::nullopt), T(""), "x: needs at least 1 entries, got 0"},
        {with_lengths("edges", std::nullopt, 1), T("A-B, B-C"), "x: allows at most 1 entries, got 2"},
    });
}

TEST(Coerce, DescriptionsInPythonNotation) {
    // As in Python's repr, a text with an apostrophe is put in double quotes, so nothing needs
    // escaping.
    EXPECT_EQ(input_value_text(T("it's")), "\"it's\"");
    EXPECT_EQ(input_value_text(F(1e22)), "1e+22");
    EXPECT_EQ(input_value_text(F(-0.0)), "-0.0");
    // Integers keep their form while other numbers are shown as doubles: 2.50 becomes 2.5 and -3e2
    // becomes -300.0.
    EXPECT_EQ(json_value_text(json_parse(R"({"a": [1, 2.50, -3e2, "b", true, null]})").value),
              "{'a': [1, 2.5, -300.0, 'b', True, None]}");
    // The integer is too large for 64 bits and is shown as the nearest double, with 17 significant
    // digits.
    EXPECT_EQ(json_value_text(json_parse("123456789012345678901").value), "1.2345678901234568e+20");
    // A plain text comes back bare, but a JSON string keeps its quotes, so the two kinds stay
    // apart here as well.
    EXPECT_EQ(input_value_as_text(T("abc")), "abc");
    EXPECT_EQ(input_value_as_text(J("\"abc\"")), "'abc'");
    // The list form of an object is its keys in the order written, not sorted: 'b' stays before
    // 'a'.
    auto keys = input_list_form(J(R"({"b": 1, "a": 2})"));
    // Fatal on purpose, since the next line dereferences keys.
    ASSERT_TRUE(keys);
    EXPECT_EQ(input_values_text(*keys), "['b', 'a']");
    // A text has no list form, even when it looks like one; its brackets are read by the coercion
    // of each type.
    EXPECT_FALSE(input_list_form(T("[1]")));
}

TEST(Coerce, EdgePatternsAreCompiledOncePerThread) {
    (void)coerce_input(decl("edges"), T("A-B 1"));
    // Taken after the first edge input, which may compile patterns. Earlier tests in the same
    // process can have filled the cache too, so the test compares two sizes and expects no fixed
    // number.
    std::size_t after_first = re_cache_size();
    (void)coerce_input(decl("edges"), T("A B 1; C-D 2"));
    // The second input uses the blank notation, the dash notation and two edges. An unchanged size
    // shows that neither another notation nor another edge adds a pattern.
    EXPECT_EQ(re_cache_size(), after_first);
}

}  // namespace
}  // namespace quorin
