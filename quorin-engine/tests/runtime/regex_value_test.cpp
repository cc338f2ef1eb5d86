// re.Pattern and re.Match values: positions in characters, Match methods and their errors,
// sub with a function, and the text forms.
#include "runtime/regex_value.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorin {
namespace {

// Compiles with flags 0. The check is an EXPECT because the fatal ASSERT macros of GoogleTest
// cannot be used in a function that returns a value.
PyValue compile(std::string_view pattern) {
    PyResult r = py_re_compile(pattern, 0);
    EXPECT_TRUE(r) << r.error().text();
    return r.value();
}

// The repr of a result, or "<Kind>" / "<Kind: message>" for an error.
std::string show(const PyResult& r) {
    // Success and failure end up as one string, so a table can expect either. Values print as
    // their repr, and the angle brackets mark errors.
    if (r) return py_repr(*r);
    std::string out = "<" + std::string(py_error_kind_name(r.error().kind));
    // An error without a message shows its kind alone, as in <Index>; with one it reads like
    // <Value: nope>.
    if (!r.error().message.empty()) out += ": " + r.error().message;
    return out + ">";
}

// Runs a method by name on a value that must hold a Match, so callers rule out None first. The
// default is an empty argument list.
std::string call(const PyValue& m, std::string_view name, std::vector<PyValue> args = {}) {
    return show(match_call(match_of(m), name, args));
}

struct MatchRow {
    const char* pattern;
    const char* kind;
    const char* subject;
    // Counted in characters, not bytes. Values outside the subject are allowed and are part of
    // what the rows test.
    std::int64_t pos;
    const char* expected;  // repr of the span, or None
};

// Start positions are clamped: for "abc", -5 acts as 0 and 7 as 3, the end, where an empty pattern
// still matches. In "aéé😀" the emoji is character 3 although it starts at byte 5, so a span in
// bytes would fail. A fullmatch from 1 must reach the end, so "bc" matches and "b" does not.
TEST(PyreValue, MatchKindsAndStartPositions) {
    const MatchRow rows[] = {
        {"b", "search", "abc", 0, "(1, 2)"},     {"b", "match", "abc", 0, "None"},
        {"b", "match", "abc", 1, "(1, 2)"},      {"b", "fullmatch", "abc", 1, "None"},
        {"bc", "fullmatch", "abc", 1, "(1, 3)"}, {"a", "match", "abc", -5, "(0, 1)"},
        {"", "match", "abc", 7, "(3, 3)"},       {"x", "search", "éx", 0, "(1, 2)"},
        {"é+", "search", "aéé😀", 1, "(1, 3)"},   {"😀", "search", "aéé😀", 3, "(3, 4)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.pattern) + " " + row.kind + " " + row.subject);
        PyValue p = compile(row.pattern);
        PyResult m = pattern_match_call(pattern_of(p), row.kind, py_str_from(row.subject), row.pos);
        ASSERT_TRUE(m) << m.error().text();
        // Finding nothing is a successful result that holds None, so it is told apart after the
        // error check and before match_of is used.
        if (m->is_none()) {
            EXPECT_STREQ(row.expected, "None");
        } else {
            EXPECT_EQ(call(*m, "span"), row.expected);
        }
    }
}

// In "xaé" group 1 matches at character 1, while the optional groups 2 and 3 take no part. Those
// give None from group, the given default from groups, and -1 as positions. A bool or float is not
// taken as a group number, and True gives an Index error even though group 1 exists.
TEST(PyreValue, MatchMethods) {
    PyValue p = compile("(?P<first>a)(b)?(?P<third>c)?");
    PyValue m = pattern_match_call(pattern_of(p), ReKind::Search, py_str_from("xaé"), 0).value();
    ASSERT_TRUE(m.is(PyTag::Match));
    struct Row {
        const char* method;
        std::vector<PyValue> args;
        const char* expected;
    } rows[] = {
        {"group", {}, "'a'"},
        {"group", {py_int(0)}, "'a'"},
        {"group", {py_int(1), py_int(2)}, "('a', None)"},
        {"group", {py_str_from("first")}, "'a'"},
        {"group", {py_bool(true)}, "<Index>"},
        {"group", {py_int(4)}, "<Index>"},
        {"group", {py_int(-1)}, "<Index>"},
        {"group", {py_str_from("nope")}, "<Index>"},
        {"group", {py_int(1), py_int(9)}, "<Index>"},
        {"group", {py_float(1.0)}, "<Index>"},
        {"groups", {}, "('a', None, None)"},
        {"groups", {py_str_from("-")}, "('a', '-', '-')"},
        {"start", {}, "1"},
        {"end", {}, "2"},
        {"span", {py_int(1)}, "(1, 2)"},
        {"span", {py_int(2)}, "(-1, -1)"},
        {"start", {py_str_from("third")}, "-1"},
        {"end", {py_int(3)}, "-1"},
        {"span", {py_bool(false)}, "<Index>"},
        {"pos", {}, "<Unsupported: Match.pos>"},
        {"expand", {py_str_from("x")}, "<Unsupported: Match.expand>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.method);
        EXPECT_EQ(call(m, row.method, row.args), row.expected);
    }
    // Subscription is group().
    EXPECT_EQ(show(match_group(match_of(m), py_int(1))), "'a'");
    EXPECT_EQ(py_repr(m), "<re.Match object; span=(1, 2), match='a'>");
    EXPECT_EQ(py_repr(p), "re.compile('(?P<first>a)(b)?(?P<third>c)?')");
    PyValue none = compile("x");
    // The é before the match takes two bytes but one character, so the span starts at 1. The
    // pattern has no groups, which makes groups() an empty tuple.
    PyValue plain = pattern_match_call(pattern_of(none), ReKind::Search, py_str_from("éx"), 0).value();
    EXPECT_EQ(call(plain, "groups"), "()");
    EXPECT_EQ(py_repr(plain), "<re.Match object; span=(1, 2), match='x'>");
}

TEST(PyreValue, SplitGivesStrAndNone) {
    PyValue p = compile("(a)|(b)");
    // Each match adds both groups to the pieces, with None for the alternative that did not match:
    // a gives 'a', None and b gives None, 'b'.
    EXPECT_EQ(show(pattern_split(pattern_of(p), py_str_from("xaybz"), 0)), "['x', 'a', None, 'y', None, 'b', 'z']");
    PyValue comma = compile(",");
    EXPECT_EQ(show(pattern_split(pattern_of(comma), py_str_from("a,b,,c"), 1)), "['a', 'b,,c']");
    // A negative limit splits everywhere, as 0 does above, while 1 stops after the first comma.
    EXPECT_EQ(show(pattern_split(pattern_of(comma), py_str_from("a,b,,c"), -3)), "['a', 'b', '', 'c']");
}

TEST(PyreValue, SubWithTemplateFunctionAndOtherRepl) {
    PyValue p = compile("(a)(b)?");
    // The second match has no group 2, and the template puts an empty text there, giving [a].
    EXPECT_EQ(show(pattern_sub(pattern_of(p), py_str_from("[\\1\\2]"), py_str_from("ab a"))), "'[ab] [a]'");

    // A function gets one Match per match; a non-str result is inserted as its str text.
    std::vector<std::string> seen;
    // The callback holds a reference to seen, so seen must outlive the calls made through f.
    PyValue f = new_function([&seen](std::span<const PyValue> args) -> PyResult {
        seen.push_back(py_repr(args[0]));
        // Returns 10 for the first match and 20 for the second, so the result also shows the order
        // of the calls.
        return py_int(static_cast<std::int64_t>(seen.size()) * 10);
    });
    PyValue digits = compile("\\d");
    EXPECT_EQ(show(pattern_sub(pattern_of(digits), f, py_str_from("a1é2"))), "'a10é20'");
    ASSERT_EQ(seen.size(), 2u);
    // In "a1é2" the 2 is character 3, so the Match given to a callback counts characters too.
    EXPECT_EQ(seen[1], "<re.Match object; span=(3, 4), match='2'>");

    // An error returned by the callback becomes the result of the whole substitution, and no
    // partial text is given.
    PyValue failing = new_function([](std::span<const PyValue>) -> PyResult { return PyError::value("nope"); });
    EXPECT_EQ(show(pattern_sub(pattern_of(digits), failing, py_str_from("a1"))), "<Value: nope>");

    // repl is only looked at when something matches.
    EXPECT_EQ(show(pattern_sub(pattern_of(digits), py_int(3), py_str_from("abc"))), "'abc'");
    EXPECT_EQ(show(pattern_sub(pattern_of(digits), py_int(3), py_str_from("a1"))),
              "<Type: repl must be a str or a function>");
    // Template errors surface at the first match.
    EXPECT_EQ(show(pattern_sub(pattern_of(digits), py_str_from("\\g<zz>"), py_str_from("a1"))),
              "<Other: re.error: unknown group name 'zz'>");
}

TEST(PyreValue, CompileErrorsAsPyErrors) {
    EXPECT_EQ(show(py_re_compile("a", 1)), "<Unsupported: re flags 1>");
    EXPECT_EQ(show(py_re_compile("a\\", 0)), "<Other: re.error: bad escape (end of pattern)>");
    EXPECT_EQ(show(py_re_compile("(a", 0)), "<Other: re.error: missing closing parenthesis>");
    // A runaway search is an Other error, not a hang.
    PyValue p = compile("(a+)+$");
    // The nested repeats can divide 40 letters a in exponentially many ways, and the final b makes
    // every one of them fail at $. The match limit ends that search with an error.
    EXPECT_EQ(show(pattern_match_call(pattern_of(p), ReKind::Search, py_str_from(std::string(40, 'a') + "b"), 0)),
              "<Other: re.error: match limit exceeded>");
}

}  // namespace
}  // namespace quorin
