// Methods called by name: dispatch texts, str methods on Unicode text, and the
// list, tuple, dict and set families changing their receiver in place.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/builtins.hpp"
#include "runtime/methods.hpp"
#include "runtime/regex_value.hpp"

namespace quorin {
namespace {

// Checks the methods that call_method runs by name, and the exact texts of their errors. A row of
// a table holds a receiver, a method name, arguments and one expected string; run() sends it
// through call() to the dispatcher and show() turns the result into text to compare. Calls that
// change their receiver need a second look, so those tests read the receiver again afterwards,
// through the same handle or a copy of it. The regular expression tests at the end compile a
// pattern first, since both its methods and the match it yields are then used as receivers.
PyValue s(std::string_view t) { return py_str_from(t); }
// Gives a new list on each use, so a row that pops from its receiver or clears it cannot disturb
// another row.
PyValue ints(std::initializer_list<std::int64_t> xs) {
    std::vector<PyValue> v;
    for (auto x : xs) v.push_back(py_int(x));
    return new_list(std::move(v));
}
// Elements go in as written, and callers here pass distinct values. The expected texts rely on
// that order: set_of({1, 2, 3}) shows as {1, 2, 3}, and its pop gives 1.
PyValue set_of(std::initializer_list<std::int64_t> xs) {
    std::vector<PyValue> v;
    for (auto x : xs) v.push_back(py_int(x));
    return new_set_unchecked(std::move(v));
}
// Too large for a 64-bit integer, so it reaches the error for positions and widths that do not
// fit, which an ordinary py_int cannot.
PyValue big() { return bigint_to_value(BigInt("1180591620717411303424")); }  // 2**70

std::string show(const PyResult& r) {
    if (!r.ok()) return "error " + r.error().text();
    return std::string(py_type_name(r->tag())) + " " + py_repr(*r);
}

// The argument vector is taken by value, so the tables keep their own vectors. The receiver is a
// handle: changes made by the method land in the block that the caller's PyValue refers to.
PyResult call(const PyValue& recv, std::string_view name, std::vector<PyValue> args = {}) {
    return call_method(recv, name, args);
}

// One call and its outcome. The receiver is not looked at again, so a row cannot tell whether a
// method changed it; the Mutation tables do that.
struct Case {
    PyValue receiver;
    const char* name;
    std::vector<PyValue> args;
    const char* expected;  // type and repr, or "error " and the error text
};

// EXPECT_EQ lets the loop go on after a mismatch, so one run lists every failing row. The receiver
// in the message is printed after the call, so for a mutating method it shows the changed
// contents.
void run(const std::vector<Case>& cases) {
    for (const auto& c : cases)
        EXPECT_EQ(show(call(c.receiver, c.name, c.args)), c.expected) << py_repr(c.receiver) << "." << c.name;
}

// Positions count characters and not UTF-8 bytes: "l" in "héllo" is at 2 although é takes two
// bytes. A negative start counts from the end, so -3 on "abcabc" starts at 3 and finds "b" at 4.
// An empty needle matches at the end but not past it: start 3 on "abc" gives 3, start 4 gives -1,
// and count gives 4 without a start but 0 from 4.
TEST(StrMethods, Table) {
    // For center, an odd surplus goes left when the width is odd and right when it is even: "ab"
    // in 5 gets two spaces before and one after, "abc" in 6 gets one before and two after. A fill
    // of several characters uses its first, and an empty one falls back to a space. zfill keeps
    // the sign in front, so "-42" in 6 becomes "-00042". The "\x1f" literal is split from "a"
    // because a hex escape would otherwise swallow the letter as a further digit.
    run({
        {s("a b"), "upper", {py_int(1)}, "str 'A B'"},  // surplus arguments are ignored
        {s("straße"), "upper", {}, "str 'STRASSE'"},
        {s("ὈΔΥΣΣΕΎΣ"), "lower", {}, "str 'ὀδυσσεύς'"},
        {s("hello  wORLD"), "title", {}, "str 'Hello  World'"},
        {s("ß"), "title", {}, "str 'SS'"},
        {s("  a\tb  \n"), "split", {}, "list ['a', 'b']"},
        {s(""), "split", {}, "list []"},
        {s("a,,b"), "split", {s(",")}, "list ['a', '', 'b']"},
        {s("a,b"), "split", {s(","), py_int(1)}, "list ['a', 'b']"},  // maxsplit is not read
        {s("ab"), "split", {s("")}, "list ['', 'a', 'b', '']"},
        {s("a b"), "split", {py_none()}, "error Type(\"a str is required\")"},
        {s("xxhixx"), "strip", {s("x")}, "str 'hi'"},
        {s("\x1f"
           "a"),
         "strip",
         {},
         "str '\\x1fa'"},
        {s("\u00a0a\u3000"), "strip", {}, "str 'a'"},
        {s("  a  "), "lstrip", {}, "str 'a  '"},
        {s("  a  "), "rstrip", {}, "str '  a'"},
        {s("abc"), "strip", {py_int(1)}, "error Type(\"a str is required\")"},
        {s("h\u00e9llo"), "find", {s("l")}, "int 2"},
        {s("abc"), "find", {s(""), py_int(3)}, "int 3"},
        {s("abc"), "find", {s(""), py_int(4)}, "int -1"},
        {s("abcabc"), "find", {s("b"), py_int(-3)}, "int 4"},
        {s("abc"), "find", {s("b"), py_none()}, "int 1"},
        {s("abc"), "find", {s("b"), py_bool(true)}, "int 1"},
        {s("abc"), "count", {s("")}, "int 4"},
        {s("abc"), "count", {s(""), py_int(4)}, "int 0"},
        {s("aaaa"), "count", {s("aa")}, "int 2"},
        {s("abcabc"), "count", {s("bc"), py_int(-4)}, "int 1"},
        {s("abc"), "index", {s("z")}, "error Value(\"substring not found\")"},
        {s("abc"), "index", {s("a"), py_int(9)}, "error Value(\"substring not found\")"},
        {s("abc"), "index", {s("c")}, "int 2"},
        {s("abc"), "find", {}, "error Type(\"missing argument\")"},
        {s("abc"), "find", {py_int(1)}, "error Type(\"a str is required\")"},
        {s("abc"), "find", {s("a"), py_float(1.0)}, "error Type(\"an integer is required\")"},
        {s("abc"), "find", {s("a"), big()}, "error Unsupported(\"an integer beyond 64 bits\")"},
        {s("ab"), "center", {py_int(5)}, "str '  ab '"},
        {s("abc"), "center", {py_int(6)}, "str ' abc  '"},
        {s("ab"), "center", {py_int(7), s("é")}, "str 'éééabéé'"},
        {s("ab"), "ljust", {py_int(4), s("*-")}, "str 'ab**'"},
        {s("ab"), "rjust", {py_int(4), s("")}, "str '  ab'"},
        {s("ab"), "ljust", {py_int(-3)}, "str 'ab'"},
        {s("ab"), "ljust", {}, "error Type(\"width\")"},
        {s("ab"), "ljust", {big()}, "error Unsupported(\"an integer beyond 64 bits\")"},
        {s("ab"), "rjust", {py_int(4), py_int(0)}, "error Type(\"a str is required\")"},
        {s("-42"), "zfill", {py_int(6)}, "str '-00042'"},
        {s("+7"), "zfill", {py_int(1)}, "str '+7'"},
        {s("7"), "zfill", {py_bool(true)}, "str '7'"},
        {s("7"), "zfill", {}, "error Type(\"zfill\")"},
        {s("-"), "join", {s("abc")}, "str 'a-b-c'"},
        {s(", "), "join", {new_list({s("a"), py_int(1)})}, "error Type(\"a str is required\")"},
        {s(""), "join", {}, "error Type(\"join\")"},
        {s("-"), "join", {py_int(5)}, "error Type(\"object is not iterable\")"},
        {s("x"), "replace", {s("a"), s("b")}, "error Unsupported(\"str.replace\")"},
        {s("x"), "Upper", {}, "error Unsupported(\"str.Upper\")"},
    });
}

// Lowering "abc" changes nothing, which makes it the case where handing back the receiver would be
// tempting. The test pins that a separate block comes back even so.
TEST(StrMethods, ResultIsANewBlock) {
    PyValue t = s("abc");
    PyResult r = call(t, "lower");
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r->same_block(t));
}

// The prefix depends on the receiver: a set is named, as in "method set.sort", while list, tuple,
// dict, float and None give only "method ." and the name. The long name must appear whole, so the
// text may not be cut to a fixed length.
TEST(MethodDispatch, UnsupportedTexts) {
    run({
        {ints({1}), "sort", {}, "error Unsupported(\"method .sort\")"},
        {py_float(1.0), "is_integer", {}, "error Unsupported(\"method .is_integer\")"},
        {py_none(), "x", {}, "error Unsupported(\"method .x\")"},
        {set_of({1}), "sort", {}, "error Unsupported(\"method set.sort\")"},
        {new_tuple({py_int(1)}), "append", {py_int(2)}, "error Unsupported(\"method .append\")"},
        {new_dict({}), "index", {py_int(2)}, "error Unsupported(\"method .index\")"},
        {new_dict({}),
         "a_very_long_method_name_that_nobody_has",
         {},
         "error Unsupported(\"method .a_very_long_method_name_that_nobody_has\")"},
    });
}

// The calls build on each other, so their order matters: each expected text is the state left by
// the calls before it.
TEST(ListMethods, ChangeTheReceiverInPlace) {
    PyValue l = ints({1, 2, 3});
    // Copying a PyValue shares the block. Reading through the copy shows that the list itself was
    // changed; a method that gave l a new block would leave alias with the old contents.
    PyValue alias = l;
    EXPECT_EQ(show(call(l, "pop")), "int 3");
    EXPECT_EQ(py_repr(alias), "[1, 2]");
    EXPECT_EQ(show(call(l, "append", {py_int(9)})), "NoneType None");
    EXPECT_EQ(py_repr(alias), "[1, 2, 9]");
    // The failed call must not touch the list; the next repr, built from [1, 2, 9], would show it.
    EXPECT_EQ(show(call(l, "append")), "error Type(\"append() missing an argument\")");
    // The list is both source and target. The elements to add have to be fixed before the list
    // grows, or the loop would keep finding the ones it has just appended; three elements become
    // exactly six.
    EXPECT_EQ(show(call(l, "extend", {l})), "NoneType None");
    EXPECT_EQ(py_repr(l), "[1, 2, 9, 1, 2, 9]");
    EXPECT_EQ(show(call(l, "extend", {py_int(1)})), "error Type(\"object is not iterable\")");
    EXPECT_EQ(show(call(l, "clear")), "NoneType None");
    EXPECT_EQ(py_repr(alias), "[]");
}

TEST(ListMethods, Table) {
    // pop looks for emptiness before it reads the index: an empty list with "x" gives Index, while
    // [1] with 1.0 gives the type error. Searching goes by equality across number types, so
    // counting 1 in [1, 1.0, True, "1"] gives 3, with only the string left out.
    run({
        {ints({1, 2, 3}), "pop", {py_int(-1)}, "int 3"},
        {ints({1, 2, 3}), "pop", {py_int(0)}, "int 1"},
        {ints({1, 2, 3}), "pop", {py_int(3)}, "error Index"},
        {ints({1, 2, 3}), "pop", {py_int(-4)}, "error Index"},
        {ints({}), "pop", {}, "error Index"},
        {ints({}), "pop", {s("x")}, "error Index"},
        {ints({1}), "pop", {py_float(1.0)}, "error Type(\"an integer is required\")"},
        {ints({1, 2, 1}), "index", {py_float(1.0)}, "int 0"},
        {ints({1, 2}), "index", {py_int(3)}, "error Value(\"3 is not in list\")"},
        {new_list({py_int(1), py_float(1.0), py_bool(true), s("1")}), "count", {py_int(1)}, "int 3"},
        {ints({1}), "remove", {py_int(5)}, "error Value(\"list.remove(x): x not in list\")"},
        {ints({1}), "count", {}, "error Type(\"count() missing an argument\")"},
        {ints({1, 2}), "copy", {}, "list [1, 2]"},
    });
    // Adds to a call the repr of the receiver afterwards, which is compared for failing calls too,
    // so an error that leaves a half-made change is caught.
    struct Mutation {
        PyValue receiver;
        const char* name;
        std::vector<PyValue> args;
        const char* result;
        const char* after;
    };
    // insert clamps its position: -10 goes to the front and 99 to the end, while -1 lands before
    // the last element. Lists also answer to add and update, which append only values not already
    // equal to an element: update with [2, 2, 1, 3] on [1] gives [1, 2, 3], and adding 2 to [1, 2]
    // changes nothing.
    const std::vector<Mutation> mutations = {
        {ints({1, 2}), "insert", {py_int(-10), py_int(0)}, "NoneType None", "[0, 1, 2]"},
        {ints({1, 2}), "insert", {py_int(99), py_int(3)}, "NoneType None", "[1, 2, 3]"},
        {ints({1, 2}), "insert", {py_int(-1), py_int(7)}, "NoneType None", "[1, 7, 2]"},
        {ints({1, 2}), "insert", {py_int(1)}, "error Type(\"insert() missing an argument\")", "[1, 2]"},
        {ints({1, 2}), "insert", {s("a"), py_int(1)}, "error Type(\"an integer is required\")", "[1, 2]"},
        {ints({1, 2, 1}), "remove", {py_int(1)}, "NoneType None", "[2, 1]"},
        {ints({1, 2}), "add", {py_int(2)}, "NoneType None", "[1, 2]"},
        {ints({1, 2}), "add", {py_float(3.0)}, "NoneType None", "[1, 2, 3.0]"},
        {ints({1}), "update", {ints({2, 2, 1, 3})}, "NoneType None", "[1, 2, 3]"},
        {ints({1}), "update", {py_int(2)}, "error Type(\"object is not iterable\")", "[1]"},
        {ints({1, 2, 3}), "pop", {py_int(1)}, "int 2", "[1, 3]"},
    };
    for (const auto& m : mutations) {
        // This line runs the call, so it has to stay ahead of the check of the receiver. The table
        // being const does not hinder the change, which happens in the shared block behind the
        // handle.
        EXPECT_EQ(show(call(m.receiver, m.name, m.args)), m.result) << m.name;
        EXPECT_EQ(py_repr(m.receiver), m.after) << m.name;
    }
}

TEST(TupleMethods, IndexAndCount) {
    // One tuple can serve all the rows because index and count only read it. The number 1.0 equals
    // both 1s, hence the count of 2.
    PyValue t = new_tuple({py_int(1), s("a"), py_int(1)});
    run({
        {t, "index", {s("a")}, "int 1"},
        {t, "index", {s("b")}, "error Value(\"'b' is not in list\")"},
        {t, "count", {py_float(1.0)}, "int 2"},
        {t, "count", {}, "error Type(\"count() missing an argument\")"},
    });
}

TEST(DictMethods, Table) {
    // Builds a new dict for each row, since pop would take entries away from a shared one. The
    // keys mix a string and an integer so that lookups by an equal number can be tried.
    auto make = [] { return new_dict({{s("a"), py_int(1)}, {py_int(1), s("one")}}); };
    // Equal numbers are the same key, so 1.0 finds the entry stored under 1. A missing key gives
    // None or the default from get, but from pop it is an error unless a default is passed. keys,
    // values and items come back as lists in insertion order.
    run({
        {make(), "get", {s("a")}, "int 1"},
        {make(), "get", {s("z")}, "NoneType None"},
        {make(), "get", {s("z"), py_float(0.5)}, "float 0.5"},
        {make(), "get", {py_float(1.0)}, "str 'one'"},
        {make(), "get", {}, "error Type(\"get() missing an argument\")"},
        {make(), "keys", {}, "list ['a', 1]"},
        {make(), "values", {}, "list [1, 'one']"},
        {make(), "items", {}, "list [('a', 1), (1, 'one')]"},
        {make(), "copy", {}, "dict {'a': 1, 1: 'one'}"},
        {make(), "pop", {s("z")}, "error Key(\"'z'\")"},
        {make(), "pop", {s("z"), py_int(0)}, "int 0"},
        {make(),
         "update",
         {new_list({new_tuple({s("b"), py_int(2)})})},
         "error Unsupported(\"dict.update with a non-dict\")"},
    });
    PyValue d = make();
    EXPECT_EQ(show(call(d, "pop", {s("a")})), "int 1");
    EXPECT_EQ(py_repr(d), "{1: 'one'}");
    PyValue e = new_dict({{s("a"), py_int(1)}, {s("c"), py_int(3)}});
    // An existing key takes the new value but keeps its place, and new keys go to the end: "a"
    // stays first with 10, "c" is untouched and "b" follows.
    EXPECT_EQ(show(call(e, "update", {new_dict({{s("a"), py_int(10)}, {s("b"), py_int(2)}})})), "NoneType None");
    EXPECT_EQ(py_repr(e), "{'a': 10, 'c': 3, 'b': 2}");
    // Here the dict is read and written at once. Every key is already present, so neither the
    // order nor a value may change.
    EXPECT_EQ(show(call(e, "update", {e})), "NoneType None");
    EXPECT_EQ(py_repr(e), "{'a': 10, 'c': 3, 'b': 2}");
    // keys() is a snapshot: a later assignment does not reach it.
    PyResult keys = call(e, "keys");
    ASSERT_TRUE(py_setitem(e, s("new"), py_int(0)).ok());
    EXPECT_EQ(py_repr(*keys), "['a', 'c', 'b']");
    EXPECT_EQ(show(call(e, "clear")), "NoneType None");
    EXPECT_EQ(py_repr(e), "{}");
}

// Results keep the receiver's order and then add new elements in argument order; a string argument
// counts as its characters, so "ab" adds 'a' and 'b'. Repeats in an argument count once:
// symmetric_difference of {1, 2, 3} with [4, 3, 4, 5] drops 3 and adds a single 4. The two rows
// passing 5 to pop and to an unknown name pin an order: arguments are read as iterables before the
// name is refused, so the unknown name is reported only when no argument fails first.
TEST(SetMethods, Table) {
    const PyValue ab = s("ab");
    run({
        {set_of({1, 2}), "union", {new_list({py_int(3), py_int(1), py_int(3)}), ab}, "set {1, 2, 3, 'a', 'b'}"},
        {set_of({1, 2, 3}), "intersection", {}, "set {1, 2, 3}"},
        {set_of({1, 2, 3}), "intersection", {ints({3, 2}), ints({2, 3, 4})}, "set {2, 3}"},
        {set_of({1, 2, 3}), "difference", {ints({2}), ints({3})}, "set {1}"},
        {set_of({1, 2, 3}), "symmetric_difference", {ints({4, 3, 4, 5})}, "set {1, 2, 4, 5}"},
        {set_of({}), "issubset", {s("x")}, "bool True"},
        {set_of({1, 2}), "issubset", {ints({2, 1, 0})}, "bool True"},
        {set_of({1, 2}), "issubset", {ints({2})}, "bool False"},
        {set_of({1}), "issuperset", {ints({})}, "bool True"},
        {set_of({1}), "issuperset", {ints({1, 2})}, "bool False"},
        {set_of({1, 2}), "isdisjoint", {ints({3})}, "bool True"},
        {set_of({1, 2}), "isdisjoint", {ints({3, 2})}, "bool False"},
        {set_of({1}), "issubset", {}, "error Type(\"issubset() missing an argument\")"},
        {set_of({1}), "pop", {py_int(5)}, "error Type(\"object is not iterable\")"},
        {set_of({1}), "frobnicate", {py_int(5)}, "error Type(\"object is not iterable\")"},
        {set_of({1}), "frobnicate", {}, "error Unsupported(\"method set.frobnicate\")"},
        {set_of({}), "pop", {}, "error Key(\"'pop from an empty set'\")"},
        {set_of({1}), "remove", {s("x")}, "error Key(\"'x'\")"},
        {set_of({1}), "add", {}, "error Type(\"add() missing an argument\")"},
        {set_of({1, 2}), "copy", {}, "set {1, 2}"},
    });
}

TEST(SetMethods, MutationsInPlace) {
    // As for lists, the receiver is read again after the call, since most of these methods return
    // None and their effect is visible only there.
    struct Mutation {
        PyValue receiver;
        const char* name;
        std::vector<PyValue> args;
        const char* result;
        const char* after;
    };
    // Membership goes by equality: adding 2.0 to {2} keeps the stored 2, and discarding 1.0
    // removes 1. A missing element is ignored by discard, whereas remove reports a key error.
    // intersection_update with [3, 1] leaves {1, 3}, in the receiver's order and not the
    // argument's.
    const std::vector<Mutation> mutations = {
        {set_of({1, 2, 3}), "pop", {}, "int 1", "{2, 3}"},
        {set_of({2}), "add", {py_float(2.0)}, "NoneType None", "{2}"},
        {set_of({2}), "add", {py_int(4)}, "NoneType None", "{2, 4}"},
        {set_of({1, 2}), "discard", {s("x")}, "NoneType None", "{1, 2}"},
        {set_of({1, 2}), "discard", {py_float(1.0)}, "NoneType None", "{2}"},
        {set_of({1, 2}), "remove", {py_int(2)}, "NoneType None", "{1}"},
        {set_of({1, 2}),
         "update",
         {new_list({py_int(3), py_int(1), py_int(3)}), s("ab")},
         "NoneType None",
         "{1, 2, 3, 'a', 'b'}"},
        {set_of({1, 2, 3}), "difference_update", {ints({2}), ints({3})}, "NoneType None", "{1}"},
        {set_of({1, 2, 3}), "intersection_update", {ints({3, 1})}, "NoneType None", "{1, 3}"},
        {set_of({1, 2}), "clear", {}, "NoneType None", "set()"},
    };
    for (const auto& m : mutations) {
        EXPECT_EQ(show(call(m.receiver, m.name, m.args)), m.result) << m.name;
        EXPECT_EQ(py_repr(m.receiver), m.after) << m.name;
    }
    PyValue x = set_of({1, 2});
    // The set is its own argument from here on. update has nothing to add, and difference_update
    // has to remove every element although it empties the very set it takes them from; stepping
    // through it while erasing could skip some.
    EXPECT_EQ(show(call(x, "update", {x})), "NoneType None");
    EXPECT_EQ(py_repr(x), "{1, 2}");
    EXPECT_EQ(show(call(x, "issubset", {x})), "bool True");
    EXPECT_EQ(show(call(x, "difference_update", {x})), "NoneType None");
    EXPECT_EQ(py_repr(x), "set()");
}

}  // namespace
}  // namespace quorin

namespace quorin {
namespace {

TEST(PatternMethods, HandOverToTheRegularExpressionLayer) {
    // Group 1 holds the digits and group 2, also named w, the word after the dash; the rows refer
    // to the groups both ways.
    PyResult compiled = py_re_compile("(\\d+)-(?P<w>\\w+)", 0);
    ASSERT_TRUE(compiled.ok()) << compiled.error().text();
    const PyValue p = *compiled;
    // match is tied to its starting position, so "x 12-ab" gives None. split puts the groups
    // between the pieces: around "1-b" and "2-d" it gives 'a ', '1', 'b', ' c ', '2', 'd' and an
    // empty tail, and with a limit of 1 the rest ' c 2-d' stays whole.
    run({
        {p, "match", {s("x 12-ab")}, "NoneType None"},
        {p, "split", {s("a 1-b c 2-d")}, "list ['a ', '1', 'b', ' c ', '2', 'd', '']"},
        {p, "split", {s("a 1-b c 2-d"), py_int(1)}, "list ['a ', '1', 'b', ' c 2-d']"},
        {p, "sub", {s("\\2"), s("1-a 2-b"), py_int(1)}, "str 'a b'"},  // no count: a third argument is not read
        {p, "search", {}, "error Type(\"search()\")"},
        {p, "sub", {s("x")}, "error Type(\"sub()\")"},
        {p, "sub", {s("x"), py_int(5)}, "error Type(\"a str is required\")"},
        {p, "split", {py_int(5)}, "error Type(\"a str is required\")"},
        {p, "split", {s("a"), py_float(1.0)}, "error Type(\"an integer is required\")"},
        {p, "match", {s("a"), big()}, "error Unsupported(\"an integer beyond 64 bits\")"},
        {p, "fullmatch", {s("1-a")}, "error Unsupported(\"re.fullmatch\")"},
    });
    // Starting at position 2, where "12-ab" begins, the same text matches that gave None from the
    // start.
    PyResult m = call(p, "match", {s("x 12-ab"), py_int(2)});
    ASSERT_TRUE(m.ok());
    // The checks below use the value as a match, so the test stops here if it is anything else.
    ASSERT_EQ(m->tag(), PyTag::Match);
    // A re.Match receiver goes to the match operations, subscription included.
    EXPECT_EQ(show(call(*m, "group", {py_int(1)})), "str '12'");
    // Subscription takes a group's name as well as its number, and 0 stands for the whole match.
    EXPECT_EQ(show(py_getitem(*m, s("w"))), "str 'ab'");
    EXPECT_EQ(show(py_getitem(*m, py_int(0))), "str '12-ab'");
}

}  // namespace
}  // namespace quorin
