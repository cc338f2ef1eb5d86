// The figures entry: reading the request, finding the solve's answer in the thread's slot,
// the model's figures first, and the reply's JSON form.
#include "figures/entry.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <stdexcept>
#include <thread>

#include "core/pack.hpp"
#include "core/request.hpp"
#include "core/solve_context.hpp"
#include "figures_test_util.hpp"

namespace quorin {
namespace {

// "tag": n = the number of letters of a word; "refuse" answers every request INVALID_INPUT.
// Every compute call is counted, whichever thread makes it.
std::atomic<int> g_computes{0};

// Runs the figures entry from request text to JSON reply against a tiny engine whose compute
// function counts its calls. A solve leaves its answer in a slot of the calling thread, and a
// figures request with the same cache key on that thread reuses it, which shows as a count that
// does not move. A second engine adds a model figures function that records the context it was
// given and returns figures made to meet the entry's filters. The request tests read the parsed
// fields directly and need no engine.
const char* kEntryPack = R"pack({"kinds": {"number": {"dim": [], "unit": "1"}}, "relations": [],
 "procedures": [
  {"key": "tag", "name": "Tag", "method": "n = len(word)", "primary": "n", "native": true,
   "inputs": [{"symbol": "word", "kind": "number", "meaning": "a word", "type": "text"}],
   "outputs": [{"symbol": "n", "kind": "number", "meaning": "letters in the word"}]},
  {"key": "refuse", "name": "Refuse", "method": "no", "primary": "n", "native": true,
   "inputs": [{"symbol": "word", "kind": "number", "meaning": "a word", "type": "text"}],
   "outputs": [{"symbol": "n", "kind": "number", "meaning": "nothing"}]}]})pack";

// The count goes up before the key is looked at, so a refused call counts as well. The word can be
// read as a string without a check because the pack declares that input as text.
void entry_compute(ComputeOutcome& out, std::string_view key, const ProcedureInputs& in) {
    ++g_computes;
    if (key != "tag") {
        out = ComputeOutcome::invalid_input("never");
        return;
    }
    const auto& word = std::get<std::string>(in.at("word").value);
    // For the ASCII words used here the length in bytes is the number of letters, so "ab" gives 2.
    out = ComputeOutcome::outputs({{"n", JsonValue::number(static_cast<std::int64_t>(word.size()))}}, 0.0);
}

// What the model's figures function was last given, and figures that test the entry's rules.
struct SeenContext {
    std::string key;
    std::size_t inputs = 0;
    // The default is a value no test expects, so reading 0 later proves that the figures function
    // ran and wrote it.
    std::size_t solves = 99;
    std::size_t max_solves = 0;
};
// Being per thread, this shows the context only if the figures function ran on the thread that
// made the request, and it needs no lock.
thread_local SeenContext g_seen;

// Notes the context first, then returns seven figures whatever the request was. Two of them show
// numbers that are not finite and five are acceptable, one more than the four that are kept, so a
// single reply exercises both the filter and the limit.
std::vector<Figure> entry_model_figures(SolveContext& ctx) {
    g_seen = {std::string(ctx.key), ctx.inputs.size(), ctx.solves, ctx.max_solves};
    std::vector<Figure> out;
    // The second and third bodies hold a non-finite number, one as text and one in an attribute.
    // The fourth holds quotation marks, a backslash and a non-ASCII letter that must survive the
    // JSON form.
    const char* bodies[] = {
        "<rect/>", "<text>NaN</text>", "<text x=\"inf\"/>", "<text y=\"1\">\"quoted\" \\ é</text>", "<rect/>",
        "<rect/>", "<rect/>"};
    // The bound must match the number of bodies above. The index goes into the kind and title, so
    // a test can tell which figures were kept.
    for (int i = 0; i < 7; ++i)
        out.push_back(make_figure(ctx, "m" + std::to_string(i), "Model \"" + std::to_string(i) + "\"", 340,
                                  "Line one.\nLine two.", bodies[i]));
    return out;
}

// Both engines are built on the first call and live until the program ends, so the returned
// reference stays valid in the thread started below. They differ only in the figures function.
const Engine& entry_engine(bool with_figures) {
    static const Engine plain = [] {
        auto r = load_pack(kEntryPack);
        if (!r) throw std::runtime_error("entry test pack: " + r.error().message);
        Engine e = std::move(r).value();
        e.compute = &entry_compute;
        return e;
    }();
    static const Engine drawing = [] {
        // The pack needs no check here: the first engine is always built before this one, and a
        // pack that fails to load has already thrown there with its message.
        Engine e = load_pack(kEntryPack).value();
        e.compute = &entry_compute;
        e.figures = &entry_model_figures;
        return e;
    }();
    return with_figures ? drawing : plain;
}

TEST(FiguresJson, EveryTextGetsAnArray) {
    // The drawing engine is used on purpose, since it returns figures for a good request. An empty
    // array therefore means the request was turned away, be it for broken JSON, text after the
    // object, an unknown key, a refused solve or a missing input.
    const char* texts[] = {"",
                           "{}",
                           "[1,2]",
                           "7",
                           "\"tag\"",
                           "not json",
                           "{\"key\": \"tag\"",
                           "{\"key\": \"tag\", \"inputs\": {\"word\": \"ab\"}} x",
                           "{\"key\": \"nothing\", \"inputs\": {\"word\": \"ab\"}}",
                           "{\"key\": \"refuse\", \"inputs\": {\"word\": \"ab\"}}",
                           "{\"key\": \"tag\", \"inputs\": {}}",
                           "{\"key\": 5, \"inputs\": {\"word\": \"ab\"}}"};
    for (const char* text : texts) EXPECT_EQ(figures_json(entry_engine(true), text), "[]") << text;
    // White space may follow the object.
    EXPECT_NE(figures_json(entry_engine(true), "{\"key\": \"tag\", \"inputs\": {\"word\": \"ab\"}} \n"), "[]");
}

TEST(FigureRequest, BudgetKeys) {
    // A member with an unusable value counts as absent and does not fail the request. A budget
    // must be written as a plain non-negative integer: 2^64 - 1 is accepted, one more is dropped
    // and not clamped, and "5.0", "5e0" and "-0" are dropped too. "ms" must be positive and
    // finite. Only a literal false turns the clock off.
    struct Case {
        const char* members;
        std::optional<std::uint64_t> budget;
        std::optional<double> ms;
        bool clock;
    } cases[] = {
        {"", std::nullopt, std::nullopt, true},
        {"\"budget\": 0", 0, std::nullopt, true},
        {"\"budget\": 1000", 1000, std::nullopt, true},
        {"\"budget\": 18446744073709551615", std::numeric_limits<std::uint64_t>::max(), std::nullopt, true},
        {"\"budget\": 18446744073709551616", std::nullopt, std::nullopt, true},
        {"\"budget\": 5.0", std::nullopt, std::nullopt, true},
        {"\"budget\": 5e0", std::nullopt, std::nullopt, true},
        {"\"budget\": \"5\"", std::nullopt, std::nullopt, true},
        {"\"budget\": -5", std::nullopt, std::nullopt, true},
        {"\"budget\": -0", std::nullopt, std::nullopt, true},
        {"\"ms\": 1.5", std::nullopt, 1.5, true},
        {"\"ms\": 2", std::nullopt, 2.0, true},
        {"\"ms\": 0", std::nullopt, std::nullopt, true},
        {"\"ms\": -3", std::nullopt, std::nullopt, true},
        {"\"ms\": 1e400", std::nullopt, std::nullopt, true},
        {"\"ms\": \"2\"", std::nullopt, std::nullopt, true},
        {"\"clock\": false", std::nullopt, std::nullopt, false},
        {"\"clock\": true", std::nullopt, std::nullopt, true},
        {"\"clock\": \"false\"", std::nullopt, std::nullopt, true},
        {"\"clock\": 0", std::nullopt, std::nullopt, true},
        {"\"budget\": 7, \"ms\": 3, \"clock\": false", 7, 3.0, false},
    };
    for (const Case& c : cases) {
        // The comma is added only when there are members, because a trailing comma would make the
        // JSON invalid.
        std::string text = std::string("{\"key\": \"tag\"") + (*c.members ? ", " : "") + c.members + "}";
        auto r = read_figure_request(text);
        ASSERT_TRUE(r) << text;
        EXPECT_EQ(r->budget, c.budget) << text;
        EXPECT_EQ(r->ms, c.ms) << text;
        EXPECT_EQ(r->clock, c.clock) << text;
        EXPECT_EQ(r->key, "tag");
    }
}

TEST(FigureRequest, KeyAndTargetOfTheWrongTypeAreAbsent) {
    // Three members of the wrong type still give a readable request, with an empty key, no target
    // and no inputs.
    auto r = read_figure_request(R"({"key": ["tag"], "target": 3, "inputs": "word"})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->key, "");
    EXPECT_FALSE(r->target);
    EXPECT_TRUE(r->inputs.empty());
    r = read_figure_request(R"({"key": "tag", "target": "n"})");
    EXPECT_EQ(r->target, "n");
}

TEST(FigureRequest, InputsAsAnObjectOrAsPairs) {
    auto object = read_figure_request(R"({"inputs": {"a": "1", "b": 2}})");
    // The pair form must give the same names, values and order as the object form.
    auto pairs = read_figure_request(R"({"inputs": [["a", "1"], ["b", 2]]})");
    ASSERT_TRUE(object && pairs);
    ASSERT_EQ(object->inputs.size(), 2u);
    ASSERT_EQ(pairs->inputs.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(object->inputs[i].name, pairs->inputs[i].name);
        EXPECT_EQ(object->inputs[i].value, pairs->inputs[i].value);
    }
    // A JSON number stays a number; it is not turned into the text "2".
    EXPECT_EQ(pairs->inputs[1].value.kind(), InputKind::Int);

    // Items of other shapes still count as inputs, with no name or no value.
    auto odd = read_figure_request(R"({"inputs": [["a"], 5, [3, "x"], [], ["c", "1", "extra"]]})");
    ASSERT_TRUE(odd);
    // Odd items are kept and not skipped, so five items give five inputs and later ones do not
    // move up.
    ASSERT_EQ(odd->inputs.size(), 5u);
    EXPECT_EQ(odd->inputs[0].name, "a");
    EXPECT_EQ(odd->inputs[0].value.kind(), InputKind::Null);
    EXPECT_EQ(odd->inputs[1].name, "");
    EXPECT_EQ(odd->inputs[1].value.kind(), InputKind::Null);
    // The name 3 is not a string and is dropped, but the value beside it is still read.
    EXPECT_EQ(odd->inputs[2].name, "");
    EXPECT_EQ(odd->inputs[2].value, InputValue::text("x"));
    EXPECT_EQ(odd->inputs[3].value.kind(), InputKind::Null);
    // Elements after the second are ignored.
    EXPECT_EQ(odd->inputs[4].name, "c");
    EXPECT_EQ(odd->inputs[4].value, InputValue::text("1"));
}

TEST(FigureRequest, OnlyTheFirst64InputsAreUsed) {
    std::string object = "{\"inputs\": {", pairs = "{\"inputs\": [";
    for (int i = 0; i < 70; ++i) {
        const std::string name = "i" + std::to_string(i);
        // The inner brackets matter: they build a std::string first, since two plain character
        // pointers cannot be added.
        object += (i ? "," : "") + ("\"" + name + "\": " + std::to_string(i));
        pairs += (i ? "," : "") + ("[\"" + name + "\", " + std::to_string(i) + "]");
    }
    object += "}}";
    pairs += "]}";
    for (const std::string& text : {object, pairs}) {
        auto r = read_figure_request(text);
        ASSERT_TRUE(r);
        // The six inputs past the limit are dropped from the end without failing the request, in
        // both forms.
        ASSERT_EQ(r->inputs.size(), 64u);
        EXPECT_EQ(r->inputs.front().name, "i0");
        EXPECT_EQ(r->inputs.back().name, "i63");
    }
}

TEST(FigureRequest, TheCacheKeyLeavesTheBudgetKeysOut) {
    const std::string solve = R"({"key": "tag", "inputs": {"word": "ab"}, "target": "n"})";
    const std::string with_budget = R"({"budget": 3, "key": "tag", "ms": 2, "inputs": {"word": "ab"},
                                       "clock": false, "target": "n"})";
    // The expected key is computed from the parsed solve request, because a figures request can
    // find a stored answer only if both sides build the same key.
    const std::string expected = make_request_cache_key(json_parse(solve).value);
    EXPECT_EQ(read_figure_request(solve)->cache_key, expected);
    EXPECT_EQ(read_figure_request(with_budget)->cache_key, expected);
    // Fixing the literal text catches a change that would alter both sides alike. The key is an
    // array in fixed order, so neither member order nor white space in the request affects it.
    EXPECT_EQ(expected, R"(["tag",{"word":"ab"},"n"])");
    // Absent members become null, so the array has three places even for an empty request.
    EXPECT_EQ(read_figure_request("{}")->cache_key, "[null,null,null]");
}

// With a budget of 0 a hit leaves one evaluation to the figures and a miss spends it on the
// request's own solve; a word without numbers gives no sweep either way.
TEST(FiguresJson, TheSolvedAnswerIsReusedOnTheSameThreadOnly) {
    const Engine& engine = entry_engine(false);
    const std::string solve = R"({"key": "tag", "inputs": {"word": "ab"}})";
    // This solve fills the slot of the current thread, so it has to come before the requests that
    // are expected to reuse it.
    ASSERT_TRUE(solve_json(engine, solve).starts_with(R"({"outcome":"SOLVED")"));
    for (const char* text :
         {R"({"key": "tag", "inputs": {"word": "ab"}})", R"({"key": "tag", "inputs": {"word": "ab"}, "budget": 0})",
          R"({"key": "tag", "ms": 2, "clock": false, "inputs": {"word": "ab"}})"}) {
        // The counter is shared by the tests in this program, so only the difference around a call
        // means anything.
        const int before = g_computes;
        figures_json(engine, text);
        EXPECT_EQ(g_computes - before, 0) << text;
    }

    int fresh_thread_computes = 0;
    // The new thread starts with an empty slot and has to solve for itself. It is joined at once,
    // which makes its result safe to read below.
    std::thread([&] {
        const int before = g_computes;
        figures_json(engine, R"({"key": "tag", "inputs": {"word": "ab"}, "budget": 0})");
        fresh_thread_computes = g_computes - before;
    }).join();
    EXPECT_EQ(fresh_thread_computes, 1);

    // Another solve on the thread replaces the slot: the first request now misses.
    ASSERT_TRUE(solve_json(engine, R"({"key": "tag", "inputs": {"word": "abc"}})").starts_with(R"({"outcome":"S)"));
    // Read after the solve of "abc", so the one computation counted is the repeated solve of "ab".
    const int before = g_computes;
    figures_json(engine, R"({"key": "tag", "inputs": {"word": "ab"}, "budget": 0})");
    EXPECT_EQ(g_computes - before, 1);
}

TEST(FiguresJson, ModelFiguresComeFirstThroughTheContext) {
    const Engine& engine = entry_engine(true);
    const std::string reply = figures_json(engine, R"({"key": "tag", "inputs": {"word": "ab"}})");
    EXPECT_EQ(g_seen.key, "tag");
    EXPECT_EQ(g_seen.inputs, 1u);
    EXPECT_EQ(g_seen.solves, 0u);
    // The request names no budget, so the limit is the default of 400 that applies while the clock
    // is on.
    EXPECT_EQ(g_seen.max_solves, 400u);

    JsonParsed parsed = json_parse(reply);
    ASSERT_TRUE(parsed) << reply;
    ASSERT_TRUE(parsed.value.is_array());
    const auto& items = parsed.value.items();
    // Figures 1 and 2 show a number that is not finite; of the rest the first four are kept.
    const char* slugs[] = {"tag-m0", "tag-m3", "tag-m4", "tag-m5"};
    // At least four, not exactly four, because other figures may follow those of the model.
    ASSERT_GE(items.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(items[i].find("slug")->text(), slugs[i]);
    for (const JsonValue& item : items) {
        ASSERT_TRUE(item.is_object());
        // The five members are compared by position as well as name, so their order is part of the
        // reply's form.
        ASSERT_EQ(item.members().size(), 5u);
        const char* names[] = {"slug", "kind", "title", "svg", "caption"};
        for (std::size_t k = 0; k < 5; ++k) {
            EXPECT_EQ(item.members()[k].first, names[k]);
            EXPECT_TRUE(item.members()[k].second.is_string());
        }
    }
    // The texts come back unchanged: quotation marks, backslashes, line breaks, non-ASCII.
    EXPECT_EQ(items[1].find("title")->text(), "Model \"3\"");
    EXPECT_NE(items[1].find("svg")->text().find("\"quoted\" \\ é"), std::string::npos);
    // Only the start is compared, which leaves room for text after the model's own caption.
    EXPECT_TRUE(items[1].find("caption")->text().starts_with("Line one.\nLine two."));
    // Compact: no blank or line break between tokens, so a line break only appears escaped.
    EXPECT_EQ(reply.find('\n'), std::string::npos);
    EXPECT_TRUE(reply.starts_with("[{\"slug\":\"tag-m0\",\"kind\":\"m0\",\"title\":"));
}

TEST(FiguresJson, ObjectAndPairInputsGiveTheSameFigures) {
    const Engine& engine = entry_engine(true);
    EXPECT_EQ(figures_json(engine, R"({"key": "tag", "inputs": {"word": "hello"}})"),
              figures_json(engine, R"({"key": "tag", "inputs": [["word", "hello"]]})"));
}

TEST(FiguresListJson, EmptyAndEscaped) {
    EXPECT_EQ(figures_list_json({}), "[]");
    // The fields are filled by position, in the same order as they appear in the JSON. The caption
    // ends in a single backslash, which has to come out doubled so that it does not escape the
    // closing quotation mark.
    Figure f{"s", "k", "t\"", "<svg a=\"1\"/>", "c\\"};
    EXPECT_EQ(figures_list_json({f}),
              R"([{"slug":"s","kind":"k","title":"t\"","svg":"<svg a=\"1\"/>","caption":"c\\"}])");
}

}  // namespace
}  // namespace quorin
