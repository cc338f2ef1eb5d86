/*
 * Feeds small JSON trees to the math node validator and compares the fault message it returns, or
 * its absence, with a table. A node is an array that starts with its tag and goes on with its
 * arguments, and the table sets accepted shapes beside refused ones. A second test validates
 * fractions first and then asks whether their optional third argument hides the bar.
 */
#include "app/math_node.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kalvor {
namespace {

// A parse fault is recorded without ending the test: gtest's ASSERT macros need a void function,
// and this one returns a value.
quorin::JsonValue json(const std::string& text) {
    auto parsed = quorin::json_parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed.value;
}

// The trees are raw strings with the delimiter j, because some hold a closing bracket followed by
// a quote, which would end a plain raw string.
struct Case {
    const char* tree;
    const char* fault;  // empty: valid
};

// Each message the validator can give, and the shapes next to each boundary.
const Case kCases[] = {
    {R"j(["q"])j", "unknown node q with 0 arguments"},
    {R"j(["q", ["i", "x"]])j", ""},
    {R"j(["q", ["i", "x"], ["n", "3"]])j", ""},
    {R"j(["q", ["i", "x"], 3])j", "not a node: 3"},
    {R"j(["n"])j", "n: text"},
    {R"j(["n", 5])j", "n: text"},
    {R"j(["t", " and ", "ignored", 1])j", ""},
    {R"j(["x", 1])j", "unknown node x with 1 arguments"},
    {R"j([])j", "not a node: []"},
    {R"j("x")j", R"j(not a node: "x")j"},
    {R"j([5, "x"])j", R"j(not a node: [5,"x"])j"},
    {R"j({"g": []})j", R"j(not a node: {"g":[]})j"},
    {R"j(["^_", ["i", "b"], ["n", "0"]])j", "unknown node ^_ with 2 arguments"},
    {R"j(["^_", ["i", "b"], ["n", "0"], ["i", "k"]])j", ""},
    {R"j(["^^", ["i", "a"], ["i", "b"], ["i", "c"]])j", "unknown node ^^ with 3 arguments"},
    {R"j(["gg", []])j", "unknown node gg with 1 arguments"},
    {R"j(["_", ["i", "x"]])j", "unknown node _ with 1 arguments"},
    {R"j(["^", ["i", "x"], ["n", "2"], ["n", "3"]])j", "unknown node ^ with 3 arguments"},
    {R"j(["L", "∑", null, null])j", ""},
    {R"j(["L", "∑"])j", "unknown node L with 1 arguments"},
    {R"j(["L", 5, null, null])j", "L: text"},
    {R"j(["L", "∑", ["i", "i"], "n"])j", R"j(not a node: "n")j"},
    {R"j(["s", "wide"])j", "s: em"},
    {R"j(["s"])j", "s: em"},
    {R"j(["s", 1e400])j", "s: em"},
    {R"j(["s", 0.25])j", ""},
    {R"j(["g", "x"])j", "g: row"},
    {R"j(["g"])j", "g: row"},
    {R"j(["g", []])j", ""},
    {R"j(["g", [["i", "x"], ["o"]]])j", "o: text"},
    {R"j(["f", ["i", "a"], ["i", "b"], 0])j", ""},
    {R"j(["f", ["i", "a"], ["i", "b"], 0, "extra"])j", ""},
    {R"j(["f", ["i", "a"]])j", "unknown node f with 1 arguments"},
    {R"j(["a", "hat", ["i", "p"]])j", ""},
    {R"j(["a", 1, ["i", "p"]])j", "a: text"},
    {R"j(["a", "hat"])j", "unknown node a with 1 arguments"},
    {R"j(["d", "(", ")", ["i", "x"]])j", ""},
    {R"j(["d", "(", null, ["i", "x"]])j", "d: text"},
    {R"j(["m", [], "(", ")"])j", ""},
    {R"j(["m", [[["i", "x"], ["n", "1"]], [["n", "0"]]], "[", "]", "lc"])j", ""},
    {R"j(["m", [["i", "x"]], "(", ")"])j", R"j(not a node: "i")j"},
    {R"j(["m", [[["i", "x"]]], "(", 5])j", "m: text"},
    {R"j(["m", "rows", "(", ")"])j", "m: rows"},
    {R"j(["m", [5], "(", ")"])j", "m: row"},
    {R"j(["m", [], "("])j", "unknown node m with 2 arguments"},
    // the first fault in depth-first, argument order
    {R"j(["g", [["f", ["g", [["i", "a"], ["s"]]], ["x"]]]])j", "s: em"},
    {R"j(["g", [["i", "a"], ["_", ["i", "x"], ["q"]], ["n"]]])j", "unknown node q with 0 arguments"},
};

// A wrong number of arguments is often reported like an unknown tag, counted without the tag: L
// with just its sign has 1. Some nodes accept extra arguments, as t and f do, while ^ with three
// is refused. The first fault met is the one reported, so an s without its number inside f is
// named before the unknown x after it.
TEST(MathNode, ValidatorMessages) {
    for (const Case& c : kCases) {
        auto fault = validate_math_node(json(c.tree));
        if (*c.fault == '\0') {
            EXPECT_FALSE(fault) << c.tree << " gave " << fault.value_or("");
        } else {
            EXPECT_EQ(fault.value_or("(valid)j"), c.fault) << c.tree;
        }
    }
}

TEST(MathNode, FractionBarHiddenOnlyByTheIntegerZero) {
    struct Bar {
        const char* fraction;
        bool bar;
    };
    // The written form counts, not the value: 0 and -0 are integers and hide the bar, while 0.0
    // and 0e0 equal zero but keep it.
    const Bar cases[] = {
        {R"j(["f", ["i", "a"], ["i", "b"]])j", true},      {R"j(["f", ["i", "a"], ["i", "b"], 0])j", false},
        {R"j(["f", ["i", "a"], ["i", "b"], -0])j", false}, {R"j(["f", ["i", "a"], ["i", "b"], 0.0])j", true},
        {R"j(["f", ["i", "a"], ["i", "b"], 0e0])j", true}, {R"j(["f", ["i", "a"], ["i", "b"], "0"])j", true},
        {R"j(["f", ["i", "a"], ["i", "b"], 1])j", true},   {R"j(["f", ["i", "a"], ["i", "b"], null])j", true},
    };
    for (const Bar& c : cases) {
        auto tree = json(c.fraction);
        ASSERT_FALSE(validate_math_node(tree)) << c.fraction;
        const auto& items = tree.items();
        // Index 0 is the tag, so the third argument is items[3]; a fraction without it passes
        // nullptr and keeps its bar.
        EXPECT_EQ(fraction_has_bar(items.size() > 3 ? &items[3] : nullptr), c.bar) << c.fraction;
    }
}

}  // namespace
}  // namespace kalvor
