// Value placement: values written with their symbol, free numbers placed by the words around
// them, choices by their names, and the assembly of the reading with its check on optional
// inputs. Each table runs one small engine whose capabilities show one rule each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ask/index.hpp"
#include "ask/lists.hpp"
#include "ask/place.hpp"
#include "ask/test_util.hpp"
#include "core/engine.hpp"
#include "core/pack.hpp"

using namespace quorin;

namespace {

const char* const kPlacementPack = R"({
  "model": "placement", "version": "1", "relations": [],
  "kinds": {"number": {"dim": ["0","0","0","0","0","0","0","0"], "unit": "1"},
            "velocity": {"dim": ["0","1","-1","0","0","0","0","0"], "unit": "m/s"}},
  "procedures": [
    {"key": "symbols_demo", "name": "Symbol demo", "method": "direct",
     "inputs": [{"symbol": "alpha", "kind": "number", "meaning": "prior alpha", "type": "number"},
                {"symbol": "beta", "kind": "number", "meaning": "prior beta", "type": "number"},
                {"symbol": "n", "kind": "number", "meaning": "number of trials", "type": "integer"},
                {"symbol": "rate", "kind": "number", "meaning": "failure rate", "required": false},
                {"symbol": "v", "kind": "velocity", "meaning": "speed", "type": "number"},
                {"symbol": "x", "kind": "widget", "meaning": "x value", "type": "number"},
                {"symbol": "criterion", "kind": "number", "meaning": "decision criterion", "type": "choice",
                 "required": false, "choices": ["maximin", "maximax", "minimax regret"]},
                {"symbol": "label", "kind": "number", "meaning": "label", "type": "text", "required": false},
                {"symbol": "probabilities", "kind": "number", "meaning": "probabilities", "type": "vector",
                 "required": false}],
     "outputs": [{"symbol": "post", "kind": "number", "meaning": "posterior value"}]},
    {"key": "theta_demo", "name": "Theta demo", "method": "direct",
     "inputs": [{"symbol": "theta", "kind": "number", "meaning": "angle theta", "type": "number"}],
     "outputs": [{"symbol": "t", "kind": "number", "meaning": "tangent"}]},
    {"key": "normal_update", "name": "Normal update", "method": "conjugate",
     "inputs": [{"symbol": "mu0", "kind": "number", "meaning": "prior mean", "type": "number"},
                {"symbol": "tau0", "kind": "number", "meaning": "prior variance", "type": "number"}],
     "outputs": [{"symbol": "post_mean", "kind": "number", "meaning": "posterior mean"}]},
    {"key": "shape_pair", "name": "Shape pair", "method": "direct",
     "inputs": [{"symbol": "a", "kind": "number", "meaning": "shape parameter", "type": "number"},
                {"symbol": "b", "kind": "number", "meaning": "shape parameter", "type": "number"}],
     "outputs": [{"symbol": "m", "kind": "number", "meaning": "mode"}]},
    {"key": "binomial_count", "name": "Binomial count", "method": "direct",
     "inputs": [{"symbol": "n", "kind": "number", "meaning": "number of trials", "type": "integer"}],
     "outputs": [{"symbol": "mle", "kind": "number", "meaning": "estimate"}]},
    {"key": "rates", "name": "Rates", "method": "direct",
     "inputs": [{"symbol": "r", "kind": "number", "meaning": "success rate", "type": "number"},
                {"symbol": "c", "kind": "number", "meaning": "coverage percent", "type": "number"}],
     "outputs": [{"symbol": "q", "kind": "number", "meaning": "quality"}]},
    {"key": "lone_value", "name": "Lone value", "method": "direct",
     "inputs": [{"symbol": "x", "kind": "number", "meaning": "observation value", "type": "number"}],
     "outputs": [{"symbol": "y", "kind": "number", "meaning": "square root"}]},
    {"key": "lone_named", "name": "Lone named", "method": "direct",
     "inputs": [{"symbol": "s", "kind": "number", "meaning": "shape", "type": "number"}],
     "outputs": [{"symbol": "y", "kind": "number", "meaning": "square root"}]},
    {"key": "lone_count", "name": "Lone count", "method": "direct",
     "inputs": [{"symbol": "k", "kind": "number", "meaning": "value", "type": "integer"}],
     "outputs": [{"symbol": "y", "kind": "number", "meaning": "factorial"}]},
    {"key": "travel", "name": "Travel", "method": "direct",
     "inputs": [{"symbol": "v", "kind": "velocity", "meaning": "travel speed", "type": "number"}],
     "outputs": [{"symbol": "d", "kind": "number", "meaning": "distance"}]},
    {"key": "decide", "name": "Decide", "method": "direct",
     "inputs": [{"symbol": "criterion", "kind": "number", "meaning": "decision criterion", "type": "choice",
                 "required": false, "choices": ["maximin", "maximax", "minimax regret"]},
                {"symbol": "form", "kind": "number", "meaning": "data form", "type": "choice",
                 "required": false, "choices": ["counts", "proportions"]},
                {"symbol": "scale", "kind": "number", "meaning": "scale", "type": "choice",
                 "required": false, "choices": ["rate", "rates"]},
                {"symbol": "sides", "kind": "number", "meaning": "sides", "type": "choice",
                 "required": false, "choices": ["two-sided", "less", "---"]}],
     "outputs": [{"symbol": "choice", "kind": "number", "meaning": "decision"}]}
  ]})";

struct Fixture {
    Engine engine;
    CapabilityIndex index;

    explicit Fixture(const std::string& pack) : engine(load(pack)), index(build_capability_index(engine)) {}

    static Engine load(const std::string& text) {
        auto r = load_pack(text);
        EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message);
        return std::move(r).value();
    }

    const Capability& capability(std::string_view key) const {
        const Capability* c = find_capability(engine.procedures, key);
        EXPECT_NE(c, nullptr) << key;
        return *c;
    }
};

const Fixture& placement_fixture() {
    static const Fixture f(kPlacementPack);
    return f;
}

// Float 2 as "2.0", Int 20 as "#20", Text as 'quoted', a JSON value as its compact text.
std::string value_text(const InputValue& v) {
    switch (v.kind()) {
        case InputKind::Float: return shortest_positional(v.float_value());
        case InputKind::Int: return "#" + std::to_string(v.int_value());
        case InputKind::Text: return "'" + v.text_value() + "'";
        default: return json_write(v.json());
    }
}

std::string entries_text(const std::vector<InputEntry>& entries) {
    std::string out;
    for (const auto& e : entries) out += (out.empty() ? "" : " ") + e.name + "=" + value_text(e.value);
    return out;
}

std::string placed_text(const PlacedValues& placed) {
    std::vector<InputEntry> sorted;
    for (const auto& [symbol, value] : placed) sorted.push_back({symbol, value});
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return entries_text(sorted);
}

std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& t : texts) out += (out.empty() ? "" : " ") + t;
    return out;
}

// "X" for a used token, "." for a free one.
std::string used_text(const std::vector<bool>& used) {
    std::string out;
    for (bool u : used) out += u ? 'X' : '.';
    return out;
}

struct Placement {
    std::vector<Token> tokens;
    QuestionShape shape;
    CapabilityWords words;
    PlacementState state;

    Placement(const Fixture& f, std::string_view key, std::string_view question)
        : tokens(tokenize_text(question)),
          shape(read_question_shape(tokens)),
          words(capability_words_of(f.engine, f.capability(key))),
          state{f.index, f.engine, f.capability(key), tokens, shape, words, std::vector<bool>(tokens.size(), false),
                {},      {}} {
        state.reading.key = std::string(key);
    }

    // The stages that place values, and the assembly. The list stage is left out: these
    // capabilities have no list inputs and the questions write no groups, so it has nothing to do.
    Reading values() {
        place_symbol_values(state);
        place_numbers(state);
        place_choices(state);
        assemble_reading(state);
        return state.reading;
    }
};

// ---- values written with their symbol ----

struct SymbolCase {
    const char* question;
    const char* placed;
    std::vector<std::string> doubts;
    std::size_t unread;
    const char* used;
};

void PrintTo(const SymbolCase& c, std::ostream* os) { *os << c.question; }

class SymbolValues : public testing::TestWithParam<SymbolCase> {};

TEST_P(SymbolValues, PlacesWhatTheSymbolTies) {
    const SymbolCase& c = GetParam();
    Placement run(placement_fixture(), "symbols_demo", c.question);
    place_symbol_values(run.state);
    EXPECT_EQ(placed_text(run.state.placed_values), c.placed);
    EXPECT_EQ(run.state.reading.doubts, c.doubts);
    EXPECT_EQ(run.state.reading.unread, c.unread);
    EXPECT_EQ(used_text(run.state.used_tokens), c.used);
}

const SymbolCase kSymbolCases[] = {
    {"alpha = 2, beta = 3", "alpha=2.0 beta=3.0", {}, 0, "XXX.XXX"},
    {"n: 20", "n=20.0", {}, 0, "XXX"},  // a Float, even for an integer input
    {"N = 20", "n=20.0", {}, 0, "XXX"},
    // ... unless the double is not the number written: then the exact whole number, or nothing
    {"n = 9007199254740992", "n=9007199254740992.0", {}, 0, "XXX"},
    {"n = 9007199254740993", "n=#9007199254740993", {}, 0, "XXX"},
    {"n = -9223372036854775808", "n=-9223372036854775808.0", {}, 0, "XXX"},
    {"n = 9223372036854775807", "n=#9223372036854775807", {}, 0, "XXX"},
    {"n = 4503599627370496.5", "", {}, 0, "..."},
    {"n = 1e-400", "", {}, 0, "..."},
    // coercion refuses these with its own message
    {"n = 20.5", "n=20.5", {}, 0, "XXX"},
    {"n = 1e20", "n=100000000000000000000.0", {}, 0, "XXX"},
    {"alpha = -2.5", "alpha=-2.5", {}, 0, "XXX"},
    {"alpha = 2 and alpha = 4", "alpha=4.0", {"alpha is given twice"}, 0, "XXX.XXX"},
    {"rate = 5 %", "rate=0.05", {}, 0, "XXXX"},
    {"rate = 5", "rate=5.0", {}, 0, "XXX"},
    // a dimensioned kind takes the number with its unit, and nothing without one
    {"v = 3 m/s", "v='3 m/s'", {}, 0, "XXXXXX"},
    {"v = 3", "", {"v needs a unit of its kind"}, 0, "..."},
    {"v = 3 kg", "", {"v needs a unit of its kind"}, 0, "...."},
    // a kind the engine does not hold counts as pure
    {"x = 3 kg", "", {"x is a pure number, but a unit is written after it"}, 0, "...."},
    {"x = 3 %", "x=0.03", {}, 0, "XXXX"},
    // words for choice and text inputs, only when they stand alone
    {"criterion = maximin.", "criterion='maximin'", {}, 0, "XXX."},
    {"Criterion: Maximin", "criterion='Maximin'", {}, 0, "XXX"},
    {"criterion = maximin regret", "", {"criterion is written as an expression this reader does not read"}, 0, "...."},
    {"criterion = maximax and label = draft", "criterion='maximax' label='draft'", {}, 0, "XXX.XXX"},
    {"alpha = beta", "", {}, 0, "..."},
    // groups for list inputs only
    {"probabilities = [0.2, 0.8]", "probabilities=[0.2,0.8]", {}, 0, "XXX"},
    {"alpha = [1, 2]", "", {}, 0, "..."},
    {"label = 7", "", {}, 0, "..."},
    // another capability's input: its value is unread here
    {"theta = 3", "", {}, 1, "..X"},
    {"theta = big", "", {}, 0, "..."},
    {"gamma = 3", "", {}, 0, "..."},
    {"alpha =", "", {}, 0, ".."},
    {"alpha 2", "", {}, 0, ".."},
};

INSTANTIATE_TEST_SUITE_P(Table, SymbolValues, testing::ValuesIn(kSymbolCases),
                         [](const auto& info) { return std::to_string(info.index); });

// ---- free numbers and choices, through the value stages and the assembly ----

struct ReadCase {
    const char* key;
    const char* question;
    const char* inputs;  // in declared order
    const char* needs;
    std::vector<std::string> doubts;
    std::size_t unread;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.key << ": " << c.question; }

class ReadValues : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadValues, PlacesNumbersAndChoices) {
    const ReadCase& c = GetParam();
    Placement run(placement_fixture(), c.key, c.question);
    const Reading r = run.values();
    EXPECT_EQ(entries_text(r.inputs), c.inputs);
    EXPECT_EQ(joined(r.needs), c.needs);
    EXPECT_EQ(r.doubts, c.doubts);
    EXPECT_EQ(r.unread, c.unread);
}

const ReadCase kNumberCases[] = {
    // the words before each number decide
    {"normal_update", "prior mean 2 and prior variance 3", "mu0=2.0 tau0=3.0", "", {}, 0},
    {"normal_update", "prior variance 3 and prior mean 2", "mu0=2.0 tau0=3.0", "", {}, 0},
    {"normal_update", "a prior variance of 3, prior mean 2", "mu0=2.0 tau0=3.0", "", {}, 0},
    // a number after its symbol that the symbol stage left is still read by its words
    {"normal_update",
     "prior mean 2, tau0 = 3 kg",
     "mu0=2.0",
     "tau0",
     {"tau0 is a pure number, but a unit is written after it"},
     1},
    // words of a result: the number is placed, and the doubt says so
    {"normal_update",
     "the mean of the posterior is 4",
     "mu0=4.0",
     "tau0",
     {"the words before 4 describe a result, not mu0"},
     0},
    // named as the result, it is left out
    {"normal_update",
     "the posterior mean is 4",
     "",
     "mu0 tau0",
     {"the word 'posterior' said with 4 is not read, as it names another quantity of this capability than mu0"},
     1},
    // the same words for two inputs: no score wins by the factor 1.5, nothing is guessed
    {"shape_pair", "shape parameter 2 and shape parameter 3", "", "a b", {}, 2},
    // integer inputs take whole numbers, exactly as written
    {"binomial_count", "with 20 trials", "n=#20", "", {}, 0},
    {"binomial_count", "with 2e3 trials", "n=#2000", "", {}, 0},
    {"binomial_count", "with 2.50e1 trials", "n=#25", "", {}, 0},
    {"binomial_count", "with 2.5 trials", "", "n", {}, 1},
    // a percentage that no input takes is named, not only counted
    {"binomial_count", "with 20 % trials", "", "n", {"'20 %' is a percentage that no input left to fill takes"}, 1},
    {"binomial_count", "with 9007199254740993 trials", "n=#9007199254740993", "", {}, 0},
    {"binomial_count", "with 9223372036854775807 trials", "n=#9223372036854775807", "", {}, 0},
    {"binomial_count", "with -9223372036854775808 trials", "n=#-9223372036854775808", "", {}, 0},
    // never clamped to the 64-bit range, never rounded to a whole double
    {"binomial_count", "with 100000000000000000000 trials", "", "n", {}, 1},
    {"binomial_count", "with 9223372036854775808 trials", "", "n", {}, 1},
    {"binomial_count", "with 1e19 trials", "", "n", {}, 1},
    {"binomial_count", "with 4503599627370496.5 trials", "", "n", {}, 1},
    {"binomial_count", "with 1e-400 trials", "", "n", {}, 1},
    // percent: a fraction unless the input's meaning speaks of percent
    {"rates", "success rate 5 % and coverage percent 90 %", "r=0.05 c=90.0", "", {}, 0},
    // dimensioned kinds need a unit that fits
    {"travel", "at a travel speed of 3 m/s", "v='3 m/s'", "", {}, 0},
    {"travel", "at a travel speed of 3", "", "v", {}, 1},
    {"travel", "at a travel speed of 3 kg", "", "v", {}, 1},
    // the lone number goes to the lone missing input when nothing speaks against it
    {"lone_value", "compute for 16", "x=16.0", "", {}, 0},
    {"lone_value", "compute for 7 %", "x=0.07", "", {}, 0},
    {"lone_value", "compute x^2 for 3", "x=3.0", "", {}, 0},
    {"lone_value", "compute for 16 kg", "", "x", {}, 1},
    {"lone_value", "the square root is 16", "", "x", {}, 1},
    {"lone_value", "compute for 16 and 25", "", "x", {}, 2},
    {"lone_named", "compute for 16", "", "s", {}, 1},  // the meaning names a quantity
    {"lone_count", "compute for 12", "k=#12", "", {}, 0},
    {"lone_count", "compute for 2.5", "", "k", {}, 1},
    {"lone_count", "compute for 100000000000000000000", "", "k", {}, 1},
    // nothing stated
    {"normal_update", "what is the posterior mean?", "", "mu0 tau0", {}, 0},
    // an input placed by its symbol is not offered to the number stage again
    {"binomial_count", "n = 20 with 30 trials", "n=20.0", "", {}, 1},
};

INSTANTIATE_TEST_SUITE_P(Numbers, ReadValues, testing::ValuesIn(kNumberCases),
                         [](const auto& info) { return std::to_string(info.index); });

const ReadCase kChoiceCases[] = {
    {"decide", "use minimax regret", "criterion='minimax regret'", "", {}, 0},
    {"decide", "use the maximin rule", "criterion='maximin'", "", {}, 0},
    {"decide", "maximin or maximax", "", "", {"several values of criterion are written"}, 0},
    // folded words find a plural choice from a singular word
    {"decide", "maximax with count data", "criterion='maximax' form='counts'", "", {}, 0},
    // the exact words decide first: folded, both rate and rates would match
    {"decide", "compare rates", "scale='rates'", "", {}, 0},
    {"decide", "compare rate", "scale='rate'", "", {}, 0},
    {"decide", "both rate and rates", "", "", {"several values of scale are written"}, 0},
    {"decide", "a two-sided test", "sides='two-sided'", "", {}, 0},
    // written with its symbol first: the choice stage leaves it
    {"decide", "criterion = maximax; maximin is tempting", "criterion='maximax'", "", {}, 0},
    {"decide", "nothing to choose", "", "", {}, 0},
};

INSTANTIATE_TEST_SUITE_P(Choices, ReadValues, testing::ValuesIn(kChoiceCases),
                         [](const auto& info) { return std::to_string(info.index); });

// ---- whole numbers exactly as written ----

TEST(ExactWholeNumber, ReadsTheWrittenDigitsNotTheDouble) {
    struct Case {
        const char* raw;
        std::optional<std::int64_t> whole;
    };
    const Case cases[] = {
        {"20", 20},
        {"+7", 7},
        {"-0.0", 0},
        {"0e999999999999", 0},
        {"1.20e1", 12},
        {"120e-1", 12},
        {"1.000", 1},
        {"1e18", 1'000'000'000'000'000'000},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"1e19", std::nullopt},
        {"12.5", std::nullopt},
        {"125e-1", std::nullopt},
        {"5e-999999999999", std::nullopt},
        {".5", std::nullopt},
        {"1e", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(exact_whole_number(c.raw), c.whole) << c.raw;
}

// ---- the whole placement ----

TEST(PlaceValues, InputsFollowTheDeclaredOrder) {
    const Fixture& f = placement_fixture();
    const auto tokens = tokenize_text("beta = 3, v = 2 m/s, alpha = 2 and 20 trials");
    const Reading r =
        place_values(f.index, f.engine, f.capability("symbols_demo"), tokens, read_question_shape(tokens));
    EXPECT_EQ(r.key, "symbols_demo");
    EXPECT_EQ(entries_text(r.inputs), "alpha=2.0 beta=3.0 n=#20 v='2 m/s'");
    EXPECT_EQ(joined(r.needs), "x");
    EXPECT_EQ(r.unread, 0u);
    EXPECT_EQ(r.score, 0.0f);
}

TEST(PlaceValues, ChangesNoneOfItsArguments) {
    const Fixture& f = placement_fixture();
    const auto tokens = tokenize_text("prior mean 2 and prior variance 3");
    const auto copy = tokens;
    const QuestionShape shape = read_question_shape(tokens);
    const Reading a = place_values(f.index, f.engine, f.capability("normal_update"), tokens, shape);
    const Reading b = place_values(f.index, f.engine, f.capability("normal_update"), tokens, shape);
    EXPECT_EQ(entries_text(a.inputs), entries_text(b.inputs));
    ASSERT_EQ(tokens.size(), copy.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) EXPECT_EQ(tokens[i].raw, copy[i].raw);
}

// A question that states nothing: every required input is needed and only the judging stages
// (asked output, other capabilities' words, neighbours, asked quantity) add doubts.
TEST(PlaceValues, NothingStated) {
    struct Case {
        const char* key;
        const char* question;
        const char* needs;
        std::vector<std::string> doubts;
    };
    const Case cases[] = {
        // "Shape pair" takes the same two number inputs
        {"normal_update",
         "what is the posterior mean?",
         "mu0 tau0",
         {"the question does not say 'normal', which tells this capability from Shape pair"}},
        {"travel", "what is the distance?", "v", {}},
        {"travel",
         "Suppose it moves.",
         "v",
         {"the question does not name a result this capability gives",
          "the question does not say which quantity it asks for"}},
    };
    const Fixture& f = placement_fixture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        const auto tokens = tokenize_text(c.question);
        const Reading r = place_values(f.index, f.engine, f.capability(c.key), tokens, read_question_shape(tokens));
        EXPECT_TRUE(r.inputs.empty());
        EXPECT_EQ(joined(r.needs), c.needs);
        EXPECT_EQ(r.unread, 0u);
        EXPECT_EQ(r.doubts, c.doubts);
    }
}

// ---- optional inputs the question speaks of ----

// Sixteen capabilities: "interval" and fifteen fillers. "fifteen" is a word of 15 of them,
// "sixteen" of all 16, "credibility" of "interval" alone.
std::string optional_pack() {
    std::string procedures = R"(
    {"key": "interval", "name": "Interval", "method": "direct",
     "inputs": [{"symbol": "alpha", "kind": "number", "meaning": "prior alpha", "type": "number"},
                {"symbol": "level", "kind": "number", "meaning": "credibility level", "required": false},
                {"symbol": "width", "kind": "number", "meaning": "credibility width"},
                {"symbol": "tail", "kind": "number", "meaning": "credibility tail", "type": "choice",
                 "required": false, "choices": ["upper", "lower"]},
                {"symbol": "few", "kind": "number", "meaning": "fifteen", "required": false},
                {"symbol": "many", "kind": "number", "meaning": "sixteen", "required": false},
                {"symbol": "size", "kind": "number", "meaning": "observation size", "required": false}],
     "outputs": [{"symbol": "lo", "kind": "number", "meaning": "bound"}]})";
    for (int k = 0; k < 15; ++k) {
        const std::string words = k < 14 ? "fifteen sixteen" : "sixteen";
        procedures += R"(,
    {"key": "filler_)" +
                      std::to_string(k) + R"(", "name": "Filler", "method": "direct",
     "inputs": [{"symbol": "z", "kind": "number", "meaning": ")" +
                      words + R"(", "type": "number"}],
     "outputs": [{"symbol": "w", "kind": "number", "meaning": "sample"}]})";
    }
    return R"({"model": "optional", "version": "1", "relations": [],
      "kinds": {"number": {"dim": ["0","0","0","0","0","0","0","0"], "unit": "1"}},
      "procedures": [)" +
           procedures + "]}";
}

struct OptionalCase {
    const char* question;
    const char* needs;
    std::vector<std::string> doubts;
};

void PrintTo(const OptionalCase& c, std::ostream* os) { *os << c.question; }

class OptionalInputs : public testing::TestWithParam<OptionalCase> {};

TEST_P(OptionalInputs, DoubtWhenTheQuestionSpeaksOfAnOptionalInputLeftOut) {
    static const Fixture f(optional_pack());
    ASSERT_EQ(f.index.entries.size(), 16u);
    const OptionalCase& c = GetParam();
    Placement run(f, "interval", c.question);
    const Reading r = run.values();
    EXPECT_EQ(joined(r.needs), c.needs);
    EXPECT_EQ(r.doubts, c.doubts);
}

const OptionalCase kOptionalCases[] = {
    // one doubt per input, naming the first such word of its meaning; a required input only
    // goes to needs, a choice input gets nothing
    {"alpha = 2 at high credibility level",
     "width",
     {"the question mentions 'credibility' of the optional input level, which is not read"}},
    {"alpha = 2 with level = 0.9 and credibility", "width", {}},
    {"level = 0.9, width = 1", "alpha", {}},
    // held by 15 capabilities: rare enough; by 16: not
    {"fifteen and sixteen",
     "alpha width",
     {"the question mentions 'fifteen' of the optional input few, which is not read"}},
    {"sixteen", "alpha width", {}},
    // a data-set word never counts, even a rare one
    {"one observation", "alpha width", {}},
};

INSTANTIATE_TEST_SUITE_P(Table, OptionalInputs, testing::ValuesIn(kOptionalCases),
                         [](const auto& info) { return std::to_string(info.index); });

// A percentage is a share: a share's input takes one, a ratio of two quantities or a transform of one
// never, and a plain quantity may.
TEST(PlaceValues, APercentageIsAShare) {
    struct Case {
        const char* meaning;
        const char* type;
        bool takes;
    };
    for (const auto& c :
         {Case{"prior probability of H1", "number", true}, Case{"P(positive|condition)", "number", true},
          Case{"Bayes factor BF10 in favour of H1 (> 0)", "number", false},
          Case{"likelihood ratio (>= 0)", "number", false}, Case{"odds in favour", "number", false},
          Case{"target half-width (> 0)", "number", false},
          Case{"threshold c, strictly between 0 and 1", "number", true}, Case{"number of trials", "integer", false}}) {
        InputDecl input;
        input.meaning = c.meaning;
        input.type = c.type;
        EXPECT_EQ(takes_a_percentage(input), c.takes) << c.meaning;
    }
}

}  // namespace
