/*
 * Checks how a running solve can start further solves through its SolveContext: again with changed
 * inputs, on another procedure, or as a sweep over one input. These nested solves share one
 * counter, ctx.solves, which stops at 400, and a refuse_more hook can stop them sooner. A Fixture
 * ties a context to its own inputs and a placeholder answer, on top of one engine loaded from the
 * JSON pack below. The later tests cover reading declared inputs by type, picking numbers out of
 * answers, the short texts that show inputs to a user, and cloning of inputs.
 */
#include "core/solve_context.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/pack.hpp"

namespace quorin {
namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Procedures computed by the engine from their output expressions, so that no model is needed:
// "double" gives y = 2 x for x > 0, "sum" gives s = a + b, "triple" gives y = 3 x.
const char* kPack = R"({"kinds": {"number": {"dim": [], "unit": "1"}}, "relations": [], "procedures": [
  {"key": "double", "name": "Double", "method": "y = 2 x", "primary": "y",
   "inputs": [{"symbol": "x", "kind": "number", "meaning": "the value", "type": "number"},
              {"symbol": "n", "kind": "number", "meaning": "a count", "type": "integer", "required": false},
              {"symbol": "v", "kind": "number", "meaning": "a list", "type": "vector", "required": false},
              {"symbol": "M", "kind": "number", "meaning": "a table", "type": "matrix", "required": false},
              {"symbol": "c", "kind": "number", "meaning": "a colour", "type": "choice",
               "choices": ["red", "blue"], "required": false}],
   "outputs": [{"symbol": "y", "kind": "number", "meaning": "twice x", "expr": {"*": [{"n": 2}, {"s": "x"}]}}],
   "conditions": [{"text": "x > 0", "diff": {"s": "x"}, "op": ">"}],
   "equations": [], "native": false},
  {"key": "sum", "name": "Sum", "method": "s = a + b", "primary": "s",
   "inputs": [{"symbol": "a", "kind": "number", "meaning": "first", "type": "number"},
              {"symbol": "b", "kind": "number", "meaning": "second", "type": "number"}],
   "outputs": [{"symbol": "s", "kind": "number", "meaning": "the sum", "expr": {"+": [{"s": "a"}, {"s": "b"}]}}],
   "native": false},
  {"key": "triple", "name": "Triple", "method": "y = 3 x", "primary": "y",
   "inputs": [{"symbol": "x", "kind": "number", "meaning": "the value", "type": "number"}],
   "outputs": [{"symbol": "y", "kind": "number", "meaning": "thrice x", "expr": {"*": [{"n": 3}, {"s": "x"}]}}],
   "native": false}
]})";

// The engine is loaded on first use and then shared by the tests. It lives until the program ends,
// so a context may hold on to it for as long as it likes.
const Engine& engine() {
    static const Engine e = [] {
        Result<Engine> r = load_pack(kPack);
        // Throwing leaves the static uninitialised, so a broken pack fails each test that asks for
        // the engine, with the loader's message, instead of handing out a half-built engine.
        if (!r) throw std::runtime_error("test pack: " + r.error().message);
        return std::move(r).value();
    }();
    return e;
}

InputEntry text_input(const char* name, const char* text) { return InputEntry{name, InputValue::text(text)}; }

// No answer and an answer without that output both come back as nullopt, so comparing the result
// with a number checks both at once.
std::optional<double> y_of(const std::optional<Answer>& a, const char* name = "y") {
    if (!a) return std::nullopt;
    return answer_number(*a, name);
}

// Members are initialised in the order they are declared, and ctx is built from inputs and answer,
// so ctx has to stay last. The constructor passes the member inputs to it because the parameter
// has already been moved from.
struct Fixture {
    std::vector<InputEntry> inputs;
    Answer answer = answer_with_message("SOLVED", "");
    SolveContext ctx;
    Fixture(const char* key, std::vector<InputEntry> in)
        : inputs(std::move(in)), ctx(engine(), key, inputs, answer, std::nullopt) {}
};

// x = -1 breaks the condition x > 0, so the 400 solves in the loop fail, and each still uses up
// one of the 400 allowed. A failing solve costs work too, so counting successes alone would not
// bound the total.
TEST(SolveContext, NestedSolvesAreCappedWhateverFailedBefore) {
    Fixture f("double", {text_input("x", "1")});
    for (int i = 0; i < 400; ++i) EXPECT_FALSE(f.ctx.solve_again_with_numbers({{"x", -1.0}}));
    EXPECT_EQ(f.ctx.solves, 400u);
    // the 401st would succeed, but the cap is spent
    EXPECT_FALSE(f.ctx.solve_again_with_numbers({{"x", 2.0}}));
    // The cap is shared: solves spent on "double" also leave nothing for "triple". A refused call
    // does not raise the counter, which stays at 400.
    EXPECT_FALSE(f.ctx.solve_other("triple", {text_input("x", "2")}));
    EXPECT_EQ(f.ctx.solves, 400u);
}

// Pins the boundary from below. After 399 failures the 400th solve still runs and gives 3 * 2 = 6,
// and the next one is refused.
TEST(SolveContext, TheLastSolveUnderTheCapStillCounts) {
    Fixture f("double", {text_input("x", "1")});
    for (int i = 0; i < 399; ++i) f.ctx.solve_again_with_numbers({{"x", -1.0}});
    EXPECT_EQ(y_of(f.ctx.solve_other("triple", {text_input("x", "2")})), 6.0);
    EXPECT_FALSE(f.ctx.solve_again_with_numbers({{"x", 2.0}}));
}

// Once the context refuses further solves (its time is up, or its work is no longer wanted),
// every kind of nested solve gives nothing and none is counted, as past the cap.
TEST(SolveContext, RefusedSolvesCostNothing) {
    Fixture f("double", {text_input("x", "1")});
    bool refuse = false;
    // The flag is captured by reference, so flipping it later takes effect on the next nested
    // solve without setting the hook again.
    f.ctx.refuse_more = [&] { return refuse; };
    EXPECT_EQ(y_of(f.ctx.solve_again_with_numbers({{"x", 3.0}})), 6.0);
    refuse = true;
    EXPECT_FALSE(f.ctx.solve_again_with_numbers({{"x", 2.0}}));
    EXPECT_FALSE(f.ctx.solve_again_with({text_input("x", "2")}));
    EXPECT_FALSE(f.ctx.solve_other("triple", {text_input("x", "2")}));
    EXPECT_TRUE(f.ctx.sweep_output("x", {1, 2, 3}, "y").empty());
    // The one counted solve is the successful one made before the flag was flipped; the four
    // refused calls added nothing.
    EXPECT_EQ(f.ctx.solves, 1u);
    // A sweep stops where the refusals begin.
    Fixture sweep("double", {text_input("x", "1")});
    // The hook reads the counter of the context it belongs to and refuses once two solves are
    // done. The sweep therefore returns the points for x = 1 and x = 2 and drops 3 and 4, instead
    // of failing as a whole.
    sweep.ctx.refuse_more = [&] { return sweep.ctx.solves >= 2; };
    EXPECT_EQ(sweep.ctx.sweep_output("x", {1, 2, 3, 4}, "y"), (std::vector<std::pair<double, double>>{{1, 2}, {2, 4}}));
    EXPECT_EQ(sweep.ctx.solves, 2u);
}

// Overrides are checked for finiteness before a solve is counted, so a caller that computes a bad
// number does not pay for it from the cap.
TEST(SolveContext, NonFiniteNumbersCostNothing) {
    Fixture f("double", {text_input("x", "1")});
    EXPECT_FALSE(f.ctx.solve_again_with_numbers({{"x", kNan}}));
    EXPECT_FALSE(f.ctx.solve_again_with_numbers({{"x", kInf}}));
    // One non-finite override rejects the whole set, even though x is fine and n is optional.
    EXPECT_FALSE(f.ctx.solve_again_with_numbers({{"x", 3.0}, {"n", -kInf}}));
    EXPECT_EQ(f.ctx.solves, 0u);
    EXPECT_EQ(y_of(f.ctx.solve_again_with_numbers({{"x", 3.0}})), 6.0);
    EXPECT_EQ(f.ctx.solves, 1u);
}

// An override replaces the value of an input in place, and a name not yet present goes to the end.
// The order is visible because the answer's si list follows the order of the inputs.
TEST(SolveContext, OverridesKeepPlacesAndAppendNewNames) {
    struct Case {
        std::vector<InputEntry> inputs;
        std::vector<NumberOverride> overrides;
        std::vector<std::pair<std::string, double>> si;
    };
    // In the last row the inputs start as b = 1. Override a = 5 is appended, b = 7 replaces b
    // where it stands, and the second a overwrites the first, which leaves b = 7, a = 6. For a
    // repeated name the last value wins.
    const Case cases[] = {
        {{text_input("b", "1"), text_input("a", "2")}, {{"a", 5.0}}, {{"b", 1.0}, {"a", 5.0}}},
        {{text_input("b", "1")}, {{"a", 5.0}}, {{"b", 1.0}, {"a", 5.0}}},
        {{text_input("b", "1")}, {{"a", 5.0}, {"b", 7.0}, {"a", 6.0}}, {{"b", 7.0}, {"a", 6.0}}},
    };
    for (const auto& c : cases) {
        std::vector<InputEntry> inputs = c.inputs;
        Fixture f("sum", inputs);
        auto a = f.ctx.solve_again_with_numbers(c.overrides);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->si, c.si);
        // the context's own inputs are untouched
        EXPECT_EQ(f.inputs.size(), c.inputs.size());
    }
    // raw overrides, too
    Fixture f("sum", {text_input("a", "1"), text_input("b", "2")});
    // These overrides are unparsed entries, so the text is read like a request's own: 1 + 1/4 =
    // 1.25. The context's a = 1 is kept, and the output of this procedure is s, not y.
    EXPECT_EQ(y_of(f.ctx.solve_again_with({text_input("b", "1/4")}), "s"), 1.25);
    // a refused solve gives nothing but still counts
    EXPECT_FALSE(f.ctx.solve_again_with({text_input("b", "many")}));
    EXPECT_EQ(f.ctx.solves, 2u);
}

TEST(SolveContext, SolveOtherUsesOnlyItsOwnInputs) {
    Fixture f("double", {text_input("x", "10")});
    // The result shows which x was used: 3 * 2 = 6, where the context's own x = 10 would have
    // given 30.
    EXPECT_EQ(y_of(f.ctx.solve_other("triple", {text_input("x", "2")})), 6.0);
    // the context's x is not carried over
    EXPECT_FALSE(f.ctx.solve_other("triple", {}));
    // An unknown key gives nothing but is counted like a real solve, which makes three solves for
    // the three calls here.
    EXPECT_FALSE(f.ctx.solve_other("no_such_key", {text_input("x", "2")}));
    EXPECT_EQ(f.ctx.solves, 3u);
}

TEST(SolveContext, Sweeps) {
    Fixture f("double", {text_input("x", "1")});
    // Of the five values, NaN and infinity are skipped before a solve is made, and -1 is solved
    // but fails x > 0. That is three counted solves and two points, so a point's index in the
    // result is not its index in the input.
    auto pts = f.ctx.sweep_output("x", {kNan, -1, 1, kInf, 2.5}, "y");
    EXPECT_EQ(pts, (std::vector<std::pair<double, double>>{{1, 2}, {2.5, 5}}));
    EXPECT_EQ(f.ctx.solves, 3u);
    // an output the answer does not have gives no points
    EXPECT_TRUE(f.ctx.sweep_output("x", {1, 2}, "z").empty());

    // With 500 values and a cap of 400, the sweep returns the points it could afford instead of
    // nothing, and they are the first 400 in order.
    Fixture big("double", {text_input("x", "1")});
    std::vector<double> xs;
    for (int i = 1; i <= 500; ++i) xs.push_back(i);
    auto many = big.ctx.sweep_output("x", xs, "y");
    EXPECT_EQ(big.ctx.solves, 400u);
    ASSERT_EQ(many.size(), 400u);
    for (std::size_t i = 0; i < many.size(); ++i) {
        // Exact comparison is fine here, since whole numbers of this size and their doubles are
        // represented exactly.
        EXPECT_EQ(many[i].first, double(i + 1));
        EXPECT_EQ(many[i].second, 2.0 * double(i + 1));
    }
    // The big sweep has used up its context, so even a single further value gives no point.
    EXPECT_TRUE(big.ctx.sweep_output("x", {1}, "y").empty());
}

// Reading a typed input needs a declaration in the procedure and an entry in the request, and the
// text must coerce to the declared type. When one of these fails the accessor returns nothing and
// does not throw.
TEST(SolveContext, TypedInputs) {
    Fixture f("double", {text_input("x", "1"), text_input("n", "3"), text_input("v", "1, 2.5, -3"),
                         text_input("M", "[[1, 2], [3, 4]]"), text_input("c", "red"), text_input("zz", "1")});
    auto n = f.ctx.typed_input("n");
    ASSERT_TRUE(n);
    EXPECT_EQ(n->tag(), TypedInputTag::Integer);
    // A single integer is also readable as a vector of one number, while the choice c below is
    // refused by the same accessor.
    EXPECT_EQ(f.ctx.input_vector("n"), (std::vector<double>{3.0}));
    EXPECT_EQ(f.ctx.input_vector("v"), (std::vector<double>{1.0, 2.5, -3.0}));
    EXPECT_EQ(f.ctx.input_matrix("M"), (std::vector<std::vector<double>>{{1, 2}, {3, 4}}));
    EXPECT_EQ(f.ctx.input_text("c"), "red");
    // wrong kinds for the accessor
    EXPECT_FALSE(f.ctx.input_text("n"));
    // A flat list is not promoted to a matrix of one row.
    EXPECT_FALSE(f.ctx.input_matrix("v"));
    EXPECT_FALSE(f.ctx.input_vector("c"));
    // number inputs are read by the solve, not coerced
    EXPECT_FALSE(f.ctx.typed_input("x"));
    // a name the capability does not declare, though the request has it
    EXPECT_FALSE(f.ctx.typed_input("zz"));

    // declared but left out
    Fixture e("double", {text_input("x", "1")});
    // An optional input that was not given reads as nothing, the same as one that does not coerce,
    // so a caller cannot tell the two apart by the accessor alone.
    EXPECT_FALSE(e.ctx.typed_input("n"));
    EXPECT_FALSE(e.ctx.input_vector("v"));

    // values that do not coerce
    Fixture g("double", {text_input("x", "1"), text_input("n", "2.5"), text_input("c", "green"), text_input("M", "[]"),
                         text_input("v", "1, x")});
    // One unreadable member rejects the whole list; the leading 1 is not returned on its own.
    EXPECT_FALSE(g.ctx.input_vector("v"));
    // A matrix without rows counts as unreadable, not as an empty matrix.
    EXPECT_FALSE(g.ctx.input_matrix("M"));
    // n is declared as an integer, and 2.5 is refused instead of being rounded. Likewise "green"
    // below is not among the declared choices red and blue.
    EXPECT_FALSE(g.ctx.typed_input("n"));
    EXPECT_FALSE(g.ctx.input_text("c"));

    // formula capabilities and unknown keys have no declarations to read
    Fixture h("no_such_key", {text_input("n", "3")});
    EXPECT_FALSE(h.ctx.typed_input("n"));
}

TEST(SolveContext, AnswerNumbers) {
    Answer with_values = answer_with_message("SOLVED", "");
    // The single value 9 disagrees on purpose with the entries for y. The named entries are
    // consulted first, and the first of the two y entries wins, so the result is 4.
    with_values.value = 9.0;
    with_values.solved_for = "y";
    with_values.values = {
        ValueEntry{"y", JsonValue::number_text("4"), ""},
        ValueEntry{"big", JsonValue::number_text("1e400"), ""},
        ValueEntry{"list", JsonValue::array({JsonValue::number_text("1"), JsonValue::number_text("2.5")}), ""},
        ValueEntry{"y", JsonValue::number_text("5"), ""},
    };
    EXPECT_EQ(answer_number(with_values, "y"), 4.0);
    // 1e400 is a valid JSON number but overflows a double, so it is treated as no number.
    EXPECT_FALSE(answer_number(with_values, "big"));
    EXPECT_FALSE(answer_number(with_values, "list"));
    EXPECT_FALSE(answer_number(with_values, "z"));

    // With no named entries, the single value is used when the asked name equals solved_for or
    // target. Another name gets nothing, so the value is not passed off as a different quantity.
    Answer single = answer_with_message("SOLVED", "");
    single.value = 2.5;
    single.solved_for = "v";
    single.target = "w";
    EXPECT_EQ(answer_number(single, "v"), 2.5);
    EXPECT_EQ(answer_number(single, "w"), 2.5);
    EXPECT_FALSE(answer_number(single, "u"));
    single.value = kInf;
    EXPECT_FALSE(answer_number(single, "v"));
    single.value.reset();
    EXPECT_FALSE(answer_number(single, "v"));

    struct Case {
        const char* json;
        std::optional<std::vector<double>> list;
    };
    // A list is taken whole or not at all: a text, a nested list or an overflowing member rejects
    // it. An empty list also gives nothing, so a caller that gets a list can rely on at least one
    // member.
    const Case lists[] = {
        {"[1, 2.5, -3e2]", std::vector<double>{1, 2.5, -300}},
        {"[]", std::nullopt},
        {R"([1, "x"])", std::nullopt},
        {"[1, 1e400]", std::nullopt},
        {"[[1]]", std::nullopt},
        {"4", std::nullopt},
    };
    for (const auto& c : lists) {
        std::vector<ValueEntry> values{ValueEntry{"q", json_parse(c.json).value, ""}};
        EXPECT_EQ(answer_number_list(values, "q"), c.list) << c.json;
        EXPECT_FALSE(answer_number_list(values, "other")) << c.json;
    }

    // The name a appears twice, and the later NaN does not hide the earlier finite 1.0. A name
    // with just a NaN counts the same as an absent one.
    std::vector<NumberInput> numbers{{"a", 1.0}, {"b", kNan}, {"a", kNan}};
    EXPECT_TRUE(has_finite_input(numbers, "a"));
    EXPECT_FALSE(has_finite_input(numbers, "b"));
    EXPECT_FALSE(has_finite_input(numbers, "c"));
}

TEST(SolveContext, DisplayTexts) {
    struct Case {
        InputValue value;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {InputValue::text("3 m"), "3 m"},
        {InputValue::integer(-7), "-7"},
        {InputValue::real(0.1), "0.1"},
        {InputValue::real(2.0), "2.0"},
        {InputValue::real(1e16), "1e+16"},
        {InputValue::real(std::numeric_limits<double>::infinity()), "(not finite)"},
        {InputValue::real(std::nan("")), "(not finite)"},
        {InputValue::json_value(JsonValue::boolean(true)), "true"},
        {InputValue::json_value(JsonValue::boolean(false)), "false"},
        {InputValue::json_value(JsonValue::string("word")), "word"},
        {InputValue::json_value(JsonValue::null()), std::nullopt},
        {InputValue::json_value(JsonValue::number_text("5")), std::nullopt},
        {InputValue::json_value(JsonValue::array({JsonValue::number_text("5")})), std::nullopt},
        {InputValue::json_value(JsonValue::object()), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(display_text_of_input(c.value), c.text);

    struct Short {
        const char* text;
        std::size_t n;
        const char* out;
    };
    // The limit n counts characters, not bytes: five two-byte letters fit into 5. A longer text
    // keeps n - 3 characters plus three dots. In the first row 28 - 3 = 25 characters are kept, of
    // which the last two are blanks, and these are trimmed before the dots are added.
    const Short shorts[] = {
        {"Twenty-four characters!  and t", 28, "Twenty-four characters!..."},
        {"exactly twenty-eight chars!!", 28, "exactly twenty-eight chars!!"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 5, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 4, "\xC3\xA9..."},
        {"abcd", 3, "..."},
        {"", 3, ""},
    };
    for (const auto& s : shorts) EXPECT_EQ(shorten_text(s.text, s.n), s.out) << s.text;

    EXPECT_EQ(your_inputs_text({}), "");
    std::vector<InputEntry> ten;
    // Ten entries are given but the expected sentence ends at k7, so the list stops after eight
    // inputs without saying that more exist.
    for (int i = 0; i < 10; ++i) ten.push_back(InputEntry{"k" + std::to_string(i), InputValue::integer(i)});
    ten[1].value = InputValue::json_value(JsonValue::array());
    // The value is cut to 28 characters, 25 of text and three dots, so one long input cannot crowd
    // out the others.
    ten[2].value = InputValue::text("a very long text that goes on and on");
    EXPECT_EQ(your_inputs_text(ten),
              " Your inputs: k0 = 0, k1 = (list), k2 = a very long text that goe..., k3 = 3, k4 = 4, k5 = 5, "
              "k6 = 6, k7 = 7.");
}

TEST(SolveContext, ClonesAreDeep) {
    std::vector<InputEntry> inputs{text_input("a", "1"),
                                   InputEntry{"b", InputValue::json_value(json_parse("[1,[2]]").value)}};
    std::vector<InputEntry> copy = clone_inputs(inputs);
    // The originals are changed after the copy is made. If the clone shared a name or a nested
    // JSON array with them, the expectations below would see the change.
    inputs[0].name = "changed";
    inputs[1].value = InputValue::integer(3);
    EXPECT_EQ(copy[0].name, "a");
    EXPECT_EQ(json_write(copy[1].value.json()), "[1,[2]]");
    EXPECT_TRUE(clone_input_value(copy[1].value) == copy[1].value);
}

}  // namespace
}  // namespace quorin
