// solve and its procedure branch against a small engine built here, with a compute
// function written for the tests; and the request and answer JSON around them.
#include "core/solve.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "core/coerce.hpp"
#include "core/py_json.hpp"
#include "core/request.hpp"

namespace quorin {
namespace {

// What the test compute function saw and what it answers.
struct ComputeProbe {
    int calls = 0;
    std::vector<std::string> seen;  // the input names it was given, sorted
    // Handed back by test_compute with its outputs. It keeps its value between solves, so a test
    // that changes it has to set it back to 0, or later solves on the thread would fail their
    // check.
    double residual = 0.0;
};
// Each thread has its own probe, so a test can read what the compute function recorded only on the
// thread that ran the solve.
thread_local ComputeProbe probe;

// Stands in for the model behind native procedures. It knows two keys, list_first and beta_mean,
// and two special alpha values that force the failure paths. It is a plain function without
// captures, which is why its settings and records travel through probe.
void test_compute(ComputeOutcome& out, std::string_view key, const ProcedureInputs& inputs) {
    ++probe.calls;
    // Cleared on each call, so seen describes the latest solve and not a mixture of several.
    probe.seen.clear();
    for (const auto& [name, _] : inputs) probe.seen.push_back(name);
    // Sorting makes the expected list independent of the order in which the input map is walked.
    std::sort(probe.seen.begin(), probe.seen.end());
    if (key == "list_first") {
        out = ComputeOutcome::outputs(
            {{"lo", json_f64(0.25)}, {"interval", JsonValue::array({json_f64(0.25), json_f64(0.75)})}}, probe.residual);
        return;
    }
    // needs_many is native too and would end up here, but its test cases stop earlier because
    // required inputs were not given.
    if (key != "beta_mean") {
        out = ComputeOutcome::internal_failure();
        return;
    }
    // at() would throw for an absent name. Both inputs are declared required, so solve answers
    // NEEDS_INPUT before the compute function is called without them.
    double a = std::get<0>(inputs.at("alpha").value);
    double b = std::get<0>(inputs.at("beta").value);
    // The text returned here reaches the user behind the procedure's name, as "Beta mean: alpha:
    // unlucky."
    if (a == 13) {
        out = ComputeOutcome::invalid_input("alpha: unlucky");
        return;
    }
    // Forces a failure that is not the user's fault. Unlike alpha = 13 it carries no text, and
    // solve answers with its general internal error message.
    if (a == 666) {
        out = ComputeOutcome::internal_failure();
        return;
    }
    // For alpha = 2 and beta = 3 the mean is 2 / 5 = 0.4, the value most tests below expect.
    out = ComputeOutcome::outputs({{"mean", json_f64(a / (a + b))}, {"count", JsonValue::number(3)}}, probe.residual);
}

// The defaults describe a required plain number. Mind the order of the last arguments: type says
// how the text is read, while kind gives the quantity and so the units.
InputDecl input(std::string symbol, std::string meaning, std::string type = "number", bool required = true,
                std::string kind = "number") {
    InputDecl d;
    d.symbol = std::move(symbol);
    d.meaning = std::move(meaning);
    d.type = std::move(type);
    d.required = required;
    d.kind = std::move(kind);
    return d;
}

// With an expression the engine computes the output itself; without one the value has to come from
// the compute function.
OutputDecl output(std::string symbol, std::string meaning, std::string kind = "number",
                  std::optional<Expr> expr = std::nullopt) {
    OutputDecl d;
    d.symbol = std::move(symbol);
    d.kind = std::move(kind);
    d.meaning = std::move(meaning);
    d.expr = std::move(expr);
    return d;
}

QuantityKind kind(std::string name, std::string unit, BaseDim dim, bool difference = false) {
    QuantityKind k;
    k.name = std::move(name);
    k.unit = std::move(unit);
    // One base dimension gets the exponent 1 and the others keep their default, which is enough
    // for the simple kinds used here.
    k.dim[static_cast<std::size_t>(dim)] = Exponent{1, 1};
    k.difference = difference;
    return k;
}

// Builds a new engine on each call, so a test can alter its own copy. Several procedures start as
// copies of an earlier one and inherit whatever is not overwritten, so a change to beta or twice
// also reaches the procedures derived from them.
Engine make_engine() {
    Engine e;
    e.model = "test";
    e.kinds["number"] = QuantityKind{"number", "1", {}, false};
    e.kinds["length"] = kind("length", "m", BaseDim::Length);
    e.kinds["temperature"] = kind("temperature", "K", BaseDim::Temperature);
    // It shares unit and dimension with temperature and differs in the flag alone. That flag
    // decides whether 20 °C is read as 293.15 K or as a step of 20 K.
    e.kinds["temperature_difference"] = kind("temperature_difference", "K", BaseDim::Temperature, true);

    Capability beta;
    beta.key = "beta_mean";
    beta.name = "Beta mean";
    beta.method = "conjugate update";
    beta.primary = "mean";
    InputDecl label = input("label", "a label", "choice", false);
    // The mixed letter case is deliberate: the request text SHORT has to match and be reported as
    // Short.
    label.choices = {"Short", "long"};
    // The order of this list shows up in results: the message for an unknown input names them in
    // this order, and given lists the text inputs in it. n is of type number but of kind integer,
    // which brings in the whole-number check.
    beta.inputs = {input("alpha", "prior alpha"),
                   input("beta", "prior beta"),
                   label,
                   input("counts", "observed counts", "vector", false),
                   input("n", "draws", "number", false, "integer"),
                   input("note", "a note", "text", false)};
    beta.outputs = {output("mean", "posterior mean"), output("count", "number of things")};
    beta.conditions = {ConditionDecl{"alpha > 0", Expr::symbol("alpha"), ">"}};
    beta.assumptions = {"a beta prior", "independent draws"};
    beta.structured_example = "solve('beta_mean', alpha=2, beta=3)";
    beta.native = true;

    // Copied from beta, so it stays native and keeps the method text "conjugate update", which the
    // JSON test expects as its equation. Conditions and assumptions are cleared, and without
    // assumptions that member is left out of the JSON.
    Capability list_first = beta;
    list_first.key = "list_first";
    list_first.name = "Interval";
    // The primary is the second output and holds a list. This separates what solve takes from the
    // primary output from what it takes from the first one.
    list_first.primary = "interval";
    list_first.inputs = {input("alpha", "prior alpha")};
    list_first.outputs = {output("lo", "lower end", "length"), output("interval", "the interval", "length")};
    list_first.conditions = {};
    list_first.assumptions = {};

    Capability many;
    many.key = "needs_many";
    many.name = "Needs many";
    many.primary = "y";
    // b is optional, so the message about needed inputs must skip it even though it stands between
    // a and c.
    many.inputs = {input("a", "first"), input("b", "second", "number", false), input("c", "third"),
                   input("d", "fourth")};
    many.outputs = {output("y", "result")};
    many.structured_example = "solve('needs_many', a=1, c=3, d=4)";
    many.native = true;

    // Computed by the engine from the pack's expressions.
    Capability twice;
    twice.key = "twice";
    twice.name = "Twice";
    twice.method = "doubling";
    twice.primary = "y";
    // Just d enters the expression. t and dt are there to compare the two ways of reading a
    // temperature, and v to provoke the refusal of vector inputs in a procedure that is not
    // native.
    twice.inputs = {
        input("d", "a distance", "number", true, "length"), input("t", "a temperature", "number", false, "temperature"),
        input("dt", "a warming", "number", false, "temperature_difference"), input("v", "a vector", "vector", false)};
    twice.outputs = {output("y", "twice the distance", "length", Expr::product({Expr::number(2), Expr::symbol("d")}))};
    // The equation is checked against the computed value afterwards. Here it agrees with the
    // output expression; the procedure "wrong" replaces it with one that does not.
    twice.equations = {EquationDecl{Expr::symbol("y"), Expr::product({Expr::number(2), Expr::symbol("d")})}};

    // The equations are cleared below because y = 2 d, inherited from twice, would not hold for
    // the new output. tiny, zero and never are copied from root and so start without equations as
    // well.
    Capability root = twice;
    root.key = "root";
    root.name = "Root";
    root.outputs = {output("y", "root", "number", Expr::power(Expr::symbol("d"), Expr::number(0.5)))};
    root.equations = {};
    Capability tiny = root;
    tiny.key = "tiny";
    tiny.name = "Tiny";
    // 1e-320 is below the smallest normal double and is stored with reduced precision, so
    // multiplying by d = 1 gives a result that solve must refuse as too small.
    tiny.outputs = {output("y", "tiny", "number", Expr::product({Expr::symbol("d"), Expr::number(1e-320)}))};
    Capability zero = root;
    zero.key = "zero";
    zero.name = "Zero";
    // The counterpart to tiny: an exact zero is a proper result and must not be mistaken for an
    // underflow.
    zero.outputs = {output("y", "zero", "number", Expr::product({Expr::symbol("d"), Expr::number(0)}))};
    Capability never = root;
    never.key = "never";
    never.name = "Never";
    never.outputs = {output("y", "one", "number", Expr::number(1))};
    // A condition with "==" is not met even by d = 0, which the refusals below expect.
    never.conditions = {ConditionDecl{"d == 0", Expr::symbol("d"), "=="}};
    Capability wrong = twice;
    wrong.key = "wrong";
    wrong.name = "Wrong";
    // The expression gives y = 2 d while the equation asks for y = 3 d. For d = 1 that is 2
    // against 3, so the result has to be withheld.
    wrong.equations = {EquationDecl{Expr::symbol("y"), Expr::product({Expr::number(3), Expr::symbol("d")})}};

    // The list takes copies, so changes to the local capabilities have to be made above this line.
    e.procedures = {beta, list_first, many, twice, root, tiny, zero, never, wrong};
    e.compute = test_compute;
    return e;
}

// Shared by the tests and const, so no test can change it for the others. A test that needs a
// different engine calls make_engine itself.
const Engine& engine() {
    static const Engine e = make_engine();
    return e;
}

// Takes a vector of pairs and not a map, because order and repeated names matter to solve and some
// tests depend on both. The vector is a copy, so moving the values out of it leaves the caller's
// table intact.
std::vector<InputEntry> entries(std::vector<std::pair<std::string, InputValue>> pairs) {
    std::vector<InputEntry> out;
    for (auto& [n, v] : pairs) out.push_back(InputEntry{n, std::move(v)});
    return out;
}
InputValue T(std::string s) { return InputValue::text(std::move(s)); }

struct MessageCase {
    const char* key;
    std::vector<std::pair<std::string, InputValue>> inputs;
    const char* outcome;
    const char* message;
};

// Solves each row without a target and compares outcome and message as whole texts, so a change of
// wording has to be made in these tables too.
void run(const std::vector<MessageCase>& cases) {
    for (const auto& c : cases) {
        // The checks sit in one shared loop; the trace names the row that failed.
        SCOPED_TRACE(c.message);
        Answer a = solve(engine(), c.key, entries(c.inputs), std::nullopt);
        EXPECT_EQ(a.outcome, c.outcome);
        EXPECT_EQ(a.message, c.message);
    }
}

// Keys are compared as given, without folding letter case or trimming blanks, and the message
// quotes the key unchanged so that stray blanks can be seen.
TEST(Solve, LookupIsExact) {
    run({
        {"Beta_mean", {}, "INVALID_INPUT", "unknown capability 'Beta_mean'"},
        {" beta_mean ", {}, "INVALID_INPUT", "unknown capability ' beta_mean '"},
        {"", {}, "INVALID_INPUT", "unknown capability ''"},
    });
    Answer a = solve(engine(), "nope", {}, std::nullopt);
    // No procedure was found, so there is nothing to report a name, phrase or unit from, and those
    // members stay empty.
    EXPECT_FALSE(a.value || a.unit || a.solved_for || a.target);
    EXPECT_TRUE(a.si.empty() && a.values.empty() && a.phrase.empty() && a.name.empty());
}

TEST(Solve, SolvedAnswerCarriesEverything) {
    probe.residual = 0.0;
    // One input is a text and the other an integer; both end up as plain numbers and give 2 / (2 +
    // 3) = 0.4.
    Answer a = solve(engine(), "beta_mean", entries({{"alpha", T("2")}, {"beta", InputValue::integer(3)}}),
                     std::string("count"));
    ASSERT_EQ(a.outcome, "SOLVED") << a.message;
    EXPECT_EQ(a.message, "");
    ASSERT_TRUE(a.value);
    // Exact equality is right here: 2.0 / 5.0 rounds to the same double as the literal 0.4.
    EXPECT_EQ(*a.value, 0.4);
    // The target plays no part: the primary output is reported.
    EXPECT_EQ(a.solved_for, "mean");
    EXPECT_EQ(a.target, "mean");
    EXPECT_EQ(a.unit, "");  // the kind "number" has no unit
    EXPECT_EQ(a.phrase, "posterior mean");
    EXPECT_EQ(a.name, "Beta mean");
    EXPECT_EQ(a.equation, "conjugate update");
    EXPECT_EQ(a.assumptions, (std::vector<std::string>{"a beta prior", "independent draws"}));
    ASSERT_EQ(a.si.size(), 2u);
    EXPECT_EQ(a.si[0], (std::pair<std::string, double>{"alpha", 2.0}));
    ASSERT_EQ(a.values.size(), 2u);
    EXPECT_EQ(a.values[0].name, "mean");
    // The count was returned as an integer number and is written as 3, not 3.0, so the JSON value
    // from the compute function is passed on as it is.
    EXPECT_EQ(json_write(a.values[1].value), "3");
    // Optional inputs that are absent are not handed to the model.
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"alpha", "beta"}));
}

// The largest accepted residual is 1e-9 itself, and the very next double above it is refused. NaN
// compares false with everything, so the check has to ask whether the residual is within the
// limit; asking whether it exceeds the limit would let NaN through.
TEST(Solve, ResidualBoundary) {
    struct Row {
        double residual;
        const char* outcome;
    } rows[] = {
        {0.0, "SOLVED"},
        {1e-9, "SOLVED"},
        {std::nextafter(1e-9, 1.0), "INTERNAL_ERROR"},
        {std::numeric_limits<double>::quiet_NaN(), "INTERNAL_ERROR"},
        {std::numeric_limits<double>::infinity(), "INTERNAL_ERROR"},
    };
    for (const Row& row : rows) {
        probe.residual = row.residual;
        // The note is a text input: it appears in given, which has three entries, but not in si,
        // which holds the two numbers.
        Answer a = solve(engine(), "beta_mean", entries({{"alpha", T("2")}, {"beta", T("3")}, {"note", T("hi")}}),
                         std::nullopt);
        EXPECT_EQ(a.outcome, row.outcome) << row.residual;
        if (a.outcome == "SOLVED") continue;
        EXPECT_EQ(a.message, "I computed a value but it did not pass the checks, so I am not showing it.");
        // A failed check withholds the results, the single value as well as the list of outputs.
        // What describes the question stays filled in, so the user can still see what was asked.
        EXPECT_FALSE(a.value);
        EXPECT_TRUE(a.values.empty());
        EXPECT_EQ(a.si.size(), 2u);
        EXPECT_EQ(a.given.size(), 3u);
        EXPECT_EQ(a.phrase, "posterior mean");
        EXPECT_EQ(a.assumptions.size(), 2u);
        EXPECT_EQ(a.name, "Beta mean");
        EXPECT_EQ(a.equation, "conjugate update");
        EXPECT_EQ(a.unit, "");
        EXPECT_EQ(a.solved_for, "mean");
        EXPECT_EQ(a.target, "mean");
    }
    // The last row left an infinite residual behind, which would make later solves on this thread
    // fail.
    probe.residual = 0.0;
}

TEST(Solve, ListPrimaryAndFirstOutputPhrase) {
    Answer a = solve(engine(), "list_first", entries({{"alpha", T("1")}}), std::nullopt);
    ASSERT_EQ(a.outcome, "SOLVED");
    // The primary output is a list, so there is no single number to report. The solve still
    // succeeds, and the numbers are found in values.
    EXPECT_FALSE(a.value);
    // The phrase is that of the first declared output, lo, although the primary output is
    // interval.
    EXPECT_EQ(a.phrase, "lower end");
    EXPECT_EQ(a.unit, "m");
    ASSERT_EQ(a.values.size(), 2u);
    EXPECT_EQ(a.values[1].unit, "m");
    EXPECT_EQ(json_write(a.values[1].value), "[0.25,0.75]");
}

TEST(Solve, GivenListsNumbersThenTexts) {
    // The inputs are given as note, beta, label, alpha. Numbers come first in request order, so
    // beta precedes alpha; the texts follow in declaration order, so label precedes note.
    Answer a =
        solve(engine(), "beta_mean",
              entries({{"note", T("n1")}, {"beta", T("3")}, {"label", T("SHORT")}, {"alpha", T("2")}}), std::nullopt);
    ASSERT_EQ(a.outcome, "SOLVED") << a.message;
    ASSERT_EQ(a.given.size(), 4u);
    EXPECT_EQ(a.given[0].name, "beta");
    EXPECT_EQ(a.given[0].value, 3.0);
    EXPECT_EQ(a.given[1].name, "alpha");
    // Text inputs in declaration order, the choice with its declared letter case.
    EXPECT_EQ(a.given[2].name, "label");
    EXPECT_EQ(a.given[2].text, "Short");
    // A text input has no number, which is marked by NaN. NaN is not equal to itself, so it has to
    // be tested with isnan.
    EXPECT_TRUE(std::isnan(a.given[2].value));
    EXPECT_EQ(a.given[3].name, "note");
}

// These readings are stated on purpose and pinned here: "2 5" is 25, "inf/1" is accepted
// while "inf" is refused.
TEST(SolveProcedure, NumberReading) {
    // An empty expected value means the input is refused. Booleans count as 1 and 0, but a number
    // or string still wrapped as a JSON value is refused, while the integer and real forms of an
    // input are accepted.
    struct Row {
        InputValue value;
        std::optional<double> expected;
    } rows[] = {
        {T("1/3"), 1.0 / 3.0},
        {T("1 / 4"), 0.25},
        {T("1e-3"), 1e-3},
        {T("1E3"), 1000.0},
        {T("2 5"), 25.0},  // blanks vanish wherever they stand
        {T("\u00a0-2.5\t"), -2.5},
        {T(".5"), 0.5},
        {T("5."), 5.0},
        {T("+4"), 4.0},
        {T("inf/1"), std::numeric_limits<double>::infinity()},  // the words are read around a slash
        {T("-Infinity/2"), -std::numeric_limits<double>::infinity()},
        {T("inf"), std::nullopt},  // but a letter refuses a plain text
        {T("nan"), std::nullopt},
        {T("3 m"), std::nullopt},
        {T("1,5"), std::nullopt},
        {T(""), std::nullopt},
        {T("   "), std::nullopt},
        {T("1/0"), std::nullopt},
        {T("1/"), std::nullopt},
        {T("/2"), std::nullopt},
        {T("1e"), std::nullopt},
        {T("1_000"), std::nullopt},
        {T("0x10"), std::nullopt},
        {T("\u00e9"), std::nullopt},
        {T("\u0663"), std::nullopt},  // a digit of another script is no decimal digit here
        {InputValue::integer(7), 7.0},
        {InputValue::real(2.5), 2.5},
        {InputValue::json_value(JsonValue::boolean(true)), 1.0},
        {InputValue::json_value(JsonValue::boolean(false)), 0.0},
        {InputValue::json_value(JsonValue::null()), std::nullopt},
        {InputValue::json_value(JsonValue::number_text("3")), std::nullopt},
        {InputValue::json_value(JsonValue::string("3")), std::nullopt},
        {InputValue::json_value(JsonValue::array()), std::nullopt},
    };
    for (const Row& row : rows) {
        auto got = read_plain_number(row.value);
        // This must stop the test on a mismatch, because the comparison below dereferences both
        // optionals.
        ASSERT_EQ(got.has_value(), row.expected.has_value()) << input_value_text(row.value);
        if (got) {
            EXPECT_EQ(*got, *row.expected) << input_value_text(row.value);
        }
    }
}

// The longest leading number is split off and the rest becomes the unit; if nothing is left, the
// default passed as second argument is used. In "1e" the exponent has no digits, so the number is
// 1 and the unit "e". In "3.5.2 s" the number ends before the second point, which leaves ".2 s".
// Whether the unit exists is not decided at this step.
TEST(SolveProcedure, ValueWithUnit) {
    struct Row {
        const char* text;
        std::optional<double> value;
        const char* unit;
    } rows[] = {
        {"2.5e3 km/h", 2500.0, "km/h"}, {"-4", -4.0, "m"},        {"  7m ", 7.0, "m"},       {"1e", 1.0, "e"},
        {"3.5.2 s", 3.5, ".2 s"},       {"+.5 kg", 0.5, "kg"},    {"   ", std::nullopt, ""}, {"-", std::nullopt, ""},
        {".", std::nullopt, ""},        {"km", std::nullopt, ""},
    };
    for (const Row& row : rows) {
        auto got = value_with_unit(T(row.text), "m");
        ASSERT_EQ(got.has_value(), row.value.has_value()) << row.text;
        // Refused rows carry an empty unit as filler, so the comparisons below are skipped for
        // them.
        if (!got) continue;
        EXPECT_EQ(got->first, *row.value) << row.text;
        EXPECT_EQ(got->second, row.unit) << row.text;
    }
    EXPECT_EQ(value_with_unit(InputValue::integer(3), "K")->second, "K");
    // A boolean is refused here although read_plain_number takes it as 1: a quantity with a unit
    // cannot be true or false.
    EXPECT_FALSE(value_with_unit(InputValue::json_value(JsonValue::boolean(true)), "K"));
}

TEST(SolveProcedure, RefusalsAndTheirMessages) {
    // Reading errors come before absent inputs: alpha = '1/0' is reported although beta was not
    // given either. Messages about a single input's text start with the input's name, while later
    // refusals, such as a failed condition or one from the compute function, start with the
    // procedure's name.
    run({
        {"beta_mean",
         {{"zz", T("1")}},
         "INVALID_INPUT",
         "'zz' is not an input of beta_mean. It takes: alpha (prior alpha), beta (prior beta), label (a label), "
         "counts (observed counts), n (draws), note (a note)."},
        {"beta_mean", {{"alpha", T("1/0")}}, "INVALID_INPUT", "alpha='1/0' is not a number."},
        {"beta_mean", {{"alpha", T("inf")}}, "INVALID_INPUT", "alpha='inf' is not a number."},
        {"beta_mean",
         {{"alpha", InputValue::json_value(JsonValue::null())}},
         "INVALID_INPUT",
         "alpha=None is not a number."},
        {"beta_mean",
         {{"alpha", T("2")}, {"beta", T("3")}, {"label", T("medium")}},
         "INVALID_INPUT",
         "label: one of Short, long; got 'medium'."},
        {"beta_mean", {{"counts", T("1, a")}}, "INVALID_INPUT", "counts: 'a' is not a number."},
        {"beta_mean", {{"counts", InputValue::integer(5)}}, "INVALID_INPUT", "counts: expected a vector, got 5."},
        {"twice", {{"v", T("1 2")}}, "INVALID_INPUT", "v: a vector input is not supported by this build."},
        // The first failing input decides; later ones are not examined.
        {"beta_mean", {{"alpha", T("x")}, {"zz", T("1")}}, "INVALID_INPUT", "alpha='x' is not a number."},
        {"needs_many",
         {{"c", T("1")}},
         "NEEDS_INPUT",
         "needs_many needs a, d (first; fourth). Example: solve('needs_many', a=1, c=3, d=4)."},
        {"needs_many",
         {},
         "NEEDS_INPUT",
         "needs_many needs a, c, d (first; third; fourth). Example: solve('needs_many', a=1, c=3, d=4)."},
        {"beta_mean",
         {{"alpha", T("2")}, {"beta", T("3")}, {"n", T("2.5")}},
         "INVALID_INPUT",
         "Beta mean: n must be a whole number."},
        {"beta_mean",
         {{"alpha", T("-1")}, {"beta", T("3")}},
         "INVALID_INPUT",
         "Beta mean: the condition alpha > 0 does not hold for these inputs."},
        {"never", {{"d", T("0")}}, "INVALID_INPUT", "Never: the condition d == 0 does not hold for these inputs."},
        {"beta_mean", {{"alpha", T("13")}, {"beta", T("3")}}, "INVALID_INPUT", "Beta mean: alpha: unlucky."},
        {"beta_mean",
         {{"alpha", T("666")}, {"beta", T("3")}},
         "INTERNAL_ERROR",
         "Internal error: this is a defect in the engine, not a property of your question. Please report it with "
         "the question."},
    });
    // An infinity is a whole number; NaN is not.
    Answer inf =
        solve(engine(), "beta_mean", entries({{"alpha", T("2")}, {"beta", T("3")}, {"n", T("inf/1")}}), std::nullopt);
    EXPECT_EQ(inf.outcome, "SOLVED") << inf.message;
    Answer refused = solve(engine(), "beta_mean", entries({{"alpha", T("13")}, {"beta", T("3")}}), std::nullopt);
    // The refusal came from the compute function, after the inputs had been read, so the answer
    // still lists both numbers and the output that was sought.
    EXPECT_EQ(refused.si.size(), 2u);
    EXPECT_EQ(refused.solved_for, "mean");
}

TEST(SolveProcedure, RepeatedNamesKeepTheFirstPosition) {
    // alpha is given as 1 and later as 2. It keeps its first place ahead of beta but takes the
    // later value, so the mean is 2 / 5 = 0.4; with the first value it would be 1 / 4 = 0.25.
    Answer a =
        solve(engine(), "beta_mean", entries({{"alpha", T("1")}, {"beta", T("3")}, {"alpha", T("2")}}), std::nullopt);
    ASSERT_EQ(a.outcome, "SOLVED");
    ASSERT_EQ(a.si.size(), 2u);
    EXPECT_EQ(a.si[0], (std::pair<std::string, double>{"alpha", 2.0}));
    EXPECT_EQ(*a.value, 0.4);
}

TEST(SolveProcedure, NoComputeFunction) {
    // A separate engine is built because the shared one is const and other tests need its compute
    // function.
    Engine e = make_engine();
    // A native procedure without a compute function has to end in an error answer and not in a
    // call through an empty function.
    e.compute = nullptr;
    Answer a = solve(e, "beta_mean", entries({{"alpha", T("1")}, {"beta", T("3")}}), std::nullopt);
    EXPECT_EQ(a.outcome, "INTERNAL_ERROR");
}

TEST(SolveProcedure, UnitsOfKinds) {
    struct Row {
        std::vector<std::pair<std::string, InputValue>> inputs;
        const char* outcome;
        const char* message;
        // The expected value of d in metres. The refused rows hold 0 as filler, which the loop
        // does not read.
        double d_si;
    } rows[] = {
        {{{"d", T("2.5 km")}}, "SOLVED", "", 2500.0},
        {{{"d", T("3")}}, "SOLVED", "", 3.0},
        {{{"d", InputValue::integer(4)}}, "SOLVED", "", 4.0},
        {{{"d", T("3 s")}}, "INVALID_INPUT", "d is a length: its unit must be like m, not 's'.", 0},
        {{{"d", T("abc")}},
         "INVALID_INPUT",
         "cannot read d='abc': give a number and a unit of length (e.g. '3 m').",
         0},
        {{{"d", T("3 furlongs")}},
         "INVALID_INPUT",
         "cannot read d='3 furlongs': give a number and a unit of length (e.g. '3 m').",
         0},
        {{{"d", T("1")}, {"t", T("x")}},
         "INVALID_INPUT",
         "cannot read t='x': give a number and a unit of temperature (e.g. '3 K').",
         0},
    };
    // A known unit of the wrong dimension, as in '3 s', is told which unit fits, while an unknown
    // unit such as furlongs gets the same message as a text that holds no number.
    for (const Row& row : rows) {
        Answer a = solve(engine(), "twice", entries(row.inputs), std::nullopt);
        EXPECT_EQ(a.outcome, row.outcome) << row.message;
        EXPECT_EQ(a.message, row.message);
        if (a.outcome == "SOLVED") {
            // Inputs are converted to the kind's unit before the expression is evaluated: 2.5 km
            // becomes 2500, and y = 2 d gives 5000 in metres.
            EXPECT_EQ(a.si[0].second, row.d_si);
            EXPECT_EQ(*a.value, 2 * row.d_si);
            EXPECT_EQ(a.unit, "m");
        }
    }
    // A temperature takes the offset, a temperature difference the factor alone.
    Answer a = solve(engine(), "twice", entries({{"d", T("1")}, {"t", T("20 \u00b0C")}, {"dt", T("20 \u00b0C")}}),
                     std::nullopt);
    ASSERT_EQ(a.outcome, "SOLVED") << a.message;
    // Adding 273.15 may round, so the comparison allows a few units in the last place. The
    // difference on the next line has a factor of 1 and no offset, and is exact.
    EXPECT_DOUBLE_EQ(a.si[1].second, 293.15);
    EXPECT_EQ(a.si[2].second, 20.0);
    // given reports the unit after conversion, so a temperature entered in °C is listed in K.
    EXPECT_EQ(a.given[1].unit, "K");
}

TEST(SolveProcedure, OutputsFromExpressions) {
    // The double nearest to 1e-320 is slightly smaller, about 9.9999e-321, and the message for
    // tiny gives the size as 1e-321. The row for "wrong" gets the same text as a residual that is
    // too large.
    run({
        {"root", {{"d", T("-4")}}, "INVALID_INPUT", "Root: y has no real value for these inputs."},
        {"tiny",
         {{"d", T("1")}},
         "INVALID_INPUT",
         "Tiny: with these inputs, y comes out at about 1e-321, smaller than the smallest number this program can "
         "represent (about 1e-308): it is effectively zero."},
        {"wrong",
         {{"d", T("1")}},
         "INTERNAL_ERROR",
         "I computed a value but it did not pass the checks, so I am not showing it."},
    });
    // -5 times 0 is negative zero in floating-point arithmetic; the answer must show a plain 0.0
    // and count as solved.
    Answer zero = solve(engine(), "zero", entries({{"d", T("-5")}}), std::nullopt);
    ASSERT_EQ(zero.outcome, "SOLVED") << zero.message;
    EXPECT_EQ(json_write(zero.values[0].value), "0.0");
    Answer root = solve(engine(), "root", entries({{"d", T("2.25")}}), std::nullopt);
    ASSERT_EQ(root.outcome, "SOLVED");
    // 2.25 and 1.5 are exact in binary, so the root can be compared without a tolerance.
    EXPECT_EQ(*root.value, 1.5);
}

// ---- request and answer JSON ----

TEST(SolveJson, AnswerMembersInOrder) {
    probe.residual = 0.0;
    // The target "x" names no output. It is ignored, and the answer reports "mean" as its target.
    std::string out = solve_json(engine(), R"({"key":"beta_mean","inputs":{"alpha":"2","beta":"3"},"target":"x"})");
    // The whole text is compared, so the order of the members and the form of the numbers belong
    // to what is pinned here.
    EXPECT_EQ(out, R"({"outcome":"SOLVED","message":"","value":0.4,"unit":"","solved_for":"mean",)"
                   R"("si":[["alpha",2.0],["beta",3.0]],"values":[["mean",0.4,""],["count",3,""]],"target":"mean",)"
                   R"("phrase":"posterior mean","assumptions":["a beta prior","independent draws"],"name":"Beta mean",)"
                   R"("equation":"conjugate update"})");
    // Without assumptions the member is left out; a list primary writes a null value.
    EXPECT_EQ(solve_json(engine(), R"({"key":"list_first","inputs":{"alpha":1e-7}})"),
              R"({"outcome":"SOLVED","message":"","value":null,"unit":"m","solved_for":"interval",)"
              R"("si":[["alpha",1e-7]],"values":[["lo",0.25,"m"],["interval",[0.25,0.75],"m"]],)"
              R"("target":"interval","phrase":"lower end","name":"Interval","equation":"conjugate update"})");
    // When no procedure was found the answer shrinks to four members: value and unit are written
    // as null, and the others are left out.
    EXPECT_EQ(solve_json(engine(), R"({"key":"nope"})"),
              R"({"outcome":"INVALID_INPUT","message":"unknown capability 'nope'","value":null,"unit":null})");
}

TEST(SolveJson, Envelopes) {
    // A request that is JSON but no object, or whose key is no text, is treated as having an empty
    // key. Inputs given as a plain string count as none at all, a list member that is not a pair
    // gives an empty name, and a pair without its second half gives the value None.
    struct Row {
        const char* request;
        const char* answer;
    } rows[] = {
        {"two words", R"({"outcome":"UNRECOGNIZED_FORMAT","message":"not a JSON request: )"},
        {"", R"({"outcome":"UNRECOGNIZED_FORMAT","message":"not a JSON request: )"},
        {R"({"key":"beta_mean"} x)", R"({"outcome":"UNRECOGNIZED_FORMAT","message":"not a JSON request: )"},
        {"[1, 2]", R"({"outcome":"INVALID_INPUT","message":"unknown capability ''","value":null,"unit":null})"},
        {"42", R"({"outcome":"INVALID_INPUT","message":"unknown capability ''","value":null,"unit":null})"},
        {R"({"key":7})", R"({"outcome":"INVALID_INPUT","message":"unknown capability ''","value":null,"unit":null})"},
        {R"({"key":"beta_mean","inputs":["x"]})",
         R"({"outcome":"INVALID_INPUT","message":"'' is not an input of beta_mean. It takes: alpha (prior alpha), )"
         R"(beta (prior beta), label (a label), counts (observed counts), n (draws), note (a note).","value":null,"unit":null})"},
        {R"({"key":"beta_mean","inputs":"alpha=2"})",
         R"({"outcome":"NEEDS_INPUT","message":"beta_mean needs alpha, beta (prior alpha; prior beta). )"
         R"(Example: solve('beta_mean', alpha=2, beta=3).","value":null,"unit":null})"},
        {R"({"key":"beta_mean","inputs":[["alpha"]]})",
         R"({"outcome":"INVALID_INPUT","message":"alpha=None is not a number.","value":null,"unit":null})"},
    };
    for (const Row& row : rows) {
        std::string out = solve_json(engine(), row.request);
        // The beginning is compared for each row, because the message for broken JSON goes on with
        // details from the parser that are not pinned. Rows that end in a closing brace hold the
        // complete answer and are compared in full below.
        EXPECT_TRUE(out.starts_with(row.answer)) << row.request << "\n" << out;
        if (std::string(row.answer).ends_with("}")) {
            EXPECT_EQ(out, row.answer);
        }
    }
    // The unrecognised answer has exactly two members.
    JsonParsed p = json_parse(solve_json(engine(), "two words"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p.value.size(), 2u);
}

// Inputs may come as an object or as a list of pairs, and both must lead to the same text,
// including the order of si.
TEST(SolveJson, ObjectAndArrayOfPairsGiveTheSameAnswer) {
    std::string a = solve_json(engine(), R"({"key":"beta_mean","inputs":{"alpha":"2","beta":3,"label":"long"}})");
    std::string b = solve_json(engine(), R"({"key":"beta_mean","inputs":[["alpha","2"],["beta",3],["label","long"]]})");
    EXPECT_EQ(a, b);
    // Two identical refusals would also be equal, so this makes sure the compared answers are
    // solved ones.
    EXPECT_TRUE(a.starts_with(R"({"outcome":"SOLVED")")) << a;
}

TEST(SolveJson, NumbersInTheAnswer) {
    // 1e-300 km is 1e-297 m and y is twice that. Such small results are still normal doubles, so
    // they are not refused as too small, and they are written with an exponent.
    std::string out = solve_json(engine(), R"({"key":"twice","inputs":{"d":"1e-300 km"}})");
    EXPECT_TRUE(out.starts_with(R"({"outcome":"SOLVED","message":"","value":2e-297,"unit":"m")")) << out;
    EXPECT_NE(out.find(R"("si":[["d",1e-297]])"), std::string::npos) << out;
}

// The cache key is the JSON text of a list with three members: key, inputs and target. Other
// members such as budget or ms are dropped, because requests that differ just in those ask the
// same question.
TEST(SolveJson, RequestCacheKey) {
    auto key = [](std::string_view text) { return make_request_cache_key(json_parse(text).value); };
    EXPECT_EQ(key(R"({"inputs": {"n": "3"}, "key": "k"})"), R"(["k",{"n":"3"},null])");
    // Numbers keep the text they were sent with, so 1.50 and 1.5 would give different keys. That
    // costs at most a second solve and cannot return a wrong answer.
    EXPECT_EQ(key(R"({"key":"k","inputs":{"a":1.50},"target":"t","budget":9})"), R"(["k",{"a":1.50},"t"])");
    EXPECT_EQ(key(R"({"key":"k","inputs":{"a":1,"b":2}})"), key(R"({"key":"k","inputs":{"a":1,"b":2},"ms":5})"));
    // The order of the inputs is part of the key, since the answer's si list follows it and the
    // two answers would differ.
    EXPECT_NE(key(R"({"key":"k","inputs":{"a":1,"b":2}})"), key(R"({"key":"k","inputs":{"b":2,"a":1}})"));
    EXPECT_EQ(key(R"({"key":"k","target":null})"), key(R"({"key":"k"})"));
    // A request that is no object still gets a key, with null in the three places.
    EXPECT_EQ(key("[1]"), "[null,null,null]");
}

// solve_json keeps its latest solved answer in a slot together with the request's cache key, and
// cached_solved_answer returns it when the key matches. The steps below build on each other, since
// each call may change the slot the next expectation reads.
TEST(SolveJson, SolvedAnswerSlot) {
    probe.residual = 0.0;
    const std::string solved = R"({"key":"beta_mean","inputs":{"alpha":"2","beta":"3"}})";
    const std::string solved_key = make_request_cache_key(json_parse(solved).value);
    (void)solve_json(engine(), solved);
    auto hit = cached_solved_answer(solved_key);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->first.outcome, "SOLVED");
    EXPECT_EQ(*hit->first.value, 0.4);
    // The key is compared as an exact text; one blank at the end is already a miss.
    EXPECT_FALSE(cached_solved_answer(solved_key + " "));
    // A text that is not JSON leaves the slot as it was.
    (void)solve_json(engine(), "two words");
    EXPECT_TRUE(cached_solved_answer(solved_key));
    // Extra members do not take part in the key.
    EXPECT_TRUE(cached_solved_answer(make_request_cache_key(
        json_parse(R"({"budget":3,"key":"beta_mean","inputs":{"alpha":"2","beta":"3"}})").value)));
    // Each thread has its own slot.
    bool seen_elsewhere = true;
    // The thread is joined before the flag is read, so there is no race on it. The flag starts as
    // true, so the test passes only if the thread ran and found its own slot empty.
    std::thread([&] { seen_elsewhere = cached_solved_answer(solved_key).has_value(); }).join();
    EXPECT_FALSE(seen_elsewhere);
    // A failing solve empties the slot.
    (void)solve_json(engine(), R"({"key":"beta_mean","inputs":{"alpha":"2"}})");
    // beta was left out, so the request ended in NEEDS_INPUT. Unlike a text that is not JSON, such
    // a request clears the slot.
    EXPECT_FALSE(cached_solved_answer(solved_key));
    // A later solved request replaces it.
    (void)solve_json(engine(), solved);
    (void)solve_json(engine(), R"({"key":"beta_mean","inputs":{"alpha":"1","beta":"1"}})");
    // There is room for one answer: the second solved request has pushed out the first.
    EXPECT_FALSE(cached_solved_answer(solved_key));
    EXPECT_TRUE(cached_solved_answer(R"(["beta_mean",{"alpha":"1","beta":"1"},null])"));
}

// Hostile and malformed texts all get an answer JSON.
TEST(SolveJson, EveryTextGetsAnAnswer) {
    // A parser that recurses without a depth limit would run out of stack on this many open
    // brackets.
    std::string deep(100000, '[');
    // Besides broken bytes and odd shapes, the list holds numbers that overflow a double, a whole
    // number beyond 64 bits and an enormous unit exponent. The outcome of each is left open; what
    // counts is that an answer comes back.
    const std::string texts[] = {
        deep,
        "\xff\xfe",
        R"({"key":"beta_mean","inputs":{"alpha":"\u0000","beta":1e999999}})",
        R"({"key":"beta_mean","inputs":{"counts":[[[[[]]]]],"alpha":2,"beta":3}})",
        R"({"key":"beta_mean","inputs":{"label":{"a":[1,{"b":null}]},"alpha":2,"beta":3}})",
        R"({"key":"beta_mean","inputs":[[],[1,2],[null,"x"],{"a":1}]})",
        R"({"key":"beta_mean","inputs":{"alpha":"2","beta":"3","n":"99999999999999999999999/1"}})",
        R"({"key":"twice","inputs":{"d":"1e400 km"}})",
        R"({"key":"twice","inputs":{"d":"5 km^999999999999"}})",
        "{\"key\":\"beta_mean\",\"inputs\":{\"note\":\"\xc3\"}}",
    };
    for (const std::string& t : texts) {
        std::string out;
        // The failure message shows at most 80 bytes of the request, since the nested one is
        // 100000 characters long.
        EXPECT_NO_THROW(out = solve_json(engine(), t)) << t.substr(0, 80);
        // The answer has to be valid JSON even when it quotes parts of a malformed request.
        JsonParsed p = json_parse(out);
        ASSERT_TRUE(p) << out;
        ASSERT_TRUE(p.value.find("outcome")) << out;
    }
}

}  // namespace
}  // namespace quorin

namespace quorin {
namespace {

// A name may be resolved by the quantity's own name, its kind, kind/role, a label of the engine or
// its description. Each row is aimed at one of these routes or at a case where none fits.
TEST(Solve, ResolveQuantityName) {
    auto q = [](std::string name, std::string kind, std::string role, std::string desc) {
        Quantity x;
        x.name = std::move(name);
        x.kind = std::move(kind);
        x.role = std::move(role);
        x.desc = std::move(desc);
        return x;
    };
    // v and v0 share a kind and differ in role, which makes "velocity" alone ambiguous. d has an
    // empty description, which an empty name must not match.
    const std::vector<Quantity> qs = {q("v", "velocity", "plain", "Speed of the car"),
                                      q("v0", "velocity", "initial", "initial speed"),
                                      q("t", "time", "plain", "elapsed time"), q("d", "length", "plain", "")};
    Engine labelled;
    // "width" points to a role that no quantity here has. A label then falls back to the kind
    // alone and finds d, whereas an explicit kind/role such as velocity/x has no such fallback.
    labelled.labels = {{"starting speed", {"velocity", "initial"}},
                       {"duration", {"time", "plain"}},
                       {"width", {"length", "wide"}},
                       {"pace", {"velocity", "plain"}}};
    // An engine without labels shows which names depend on them: "initial speed" is still found
    // through the description, but "duration" no longer resolves.
    Engine bare;
    // Letter case and outer blanks are ignored for kinds, and underscores count as blanks in
    // labels, so " Time " gives t and "Starting_Speed" gives v0. In "velocity/" the empty role is
    // read as plain, which gives v.
    struct Row {
        const Engine* engine;
        const char* given;
        const char* expected;  // empty: nothing
    } rows[] = {
        {&labelled, "v0", "v0"},
        {&labelled, "time", "t"},
        {&labelled, " Time ", "t"},
        {&labelled, "velocity", ""},  // two quantities of that kind, no label, no description
        {&labelled, "velocity/initial", "v0"},
        {&labelled, "velocity/", "v"},
        {&labelled, "velocity/x", ""},
        {&labelled, "time/plain", "t"},
        {&labelled, "Time/plain", ""},  // kind/role is compared as given
        {&labelled, "starting speed", "v0"},
        {&labelled, "Starting_Speed", "v0"},
        {&labelled, "duration", "t"},
        {&labelled, "width", "d"},  // no quantity with that role: any role of the kind
        {&labelled, "pace", "v"},
        {&labelled, "speed of the car", "v"},
        {&labelled, "", ""},
        {&bare, "initial speed", "v0"},
        {&bare, "duration", ""},
    };
    for (const Row& row : rows) {
        auto r = resolve_quantity_name(qs, *row.engine, row.given);
        // No result is turned into an empty text for the comparison, which is unambiguous because
        // each quantity above has a name.
        EXPECT_EQ(r.value_or(""), row.expected) << "'" << row.given << "'";
    }
}

}  // namespace
}  // namespace quorin
