/*
 * Checks how a set of scored readings of a question turns into one reply: solved, ambiguous, in
 * need of input, or out of scope. A small engine is loaded from a JSON pack of six capabilities,
 * with its computation replaced by a fixed answer, so the outcome depends on scores, targets,
 * inputs and meanings. The choose helper sorts the readings, ranks the capabilities and calls
 * choose_reading; the parameterized cases and two single tests look at the reply's members as JSON
 * text. The last two tests cover the sort order and the comparisons of asked quantity and input
 * signature.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ask/choose.hpp"
#include "core/engine.hpp"
#include "core/pack.hpp"

using namespace quorin;

namespace {

// Every capability answers its primary output with 1.5.
void fixture_compute(ComputeOutcome& out, std::string_view capability, const ProcedureInputs&) {
    // Has to agree with the output symbols given in the fixture pack, where rate_c is the one
    // capability that answers "rate".
    const std::string symbol = capability == "rate_c" ? "rate" : "mean";
    out = ComputeOutcome::outputs({OutputRecord{symbol, JsonValue::number_text("1.5")}}, 0.0);
}

std::string capability(const std::string& key, const std::string& name, const std::string& input_type,
                       const std::string& output, const std::string& meaning) {
    // The arguments are pasted into the JSON without escaping, so they must not contain quotes or
    // backslashes. The input type sets capabilities apart by signature, and the output's meaning
    // supplies the words of the asked quantity.
    return R"({"key": ")" + key + R"(", "name": ")" + name + R"(", "method": "m", "primary": ")" + output +
           R"(", "native": true, "inputs": [{"symbol": "x", "kind": "number", "meaning": "the x", "type": ")" +
           input_type + R"("}], "outputs": [{"symbol": ")" + output + R"(", "kind": "number", "meaning": ")" + meaning +
           R"("}]})";
}

// a, b, d, e take one number and ask for a posterior mean; v takes a vector; rate_c asks for a rate.
const Engine& fixture() {
    static const Engine engine = [] {
        std::string pack = R"({"kinds": {"number": {"dim": ["0","0","0","0","0","0","0","0"], "unit": "1"}},
          "relations": [], "model": "choice fixture", "version": "1", "forms": [], "procedures": [)" +
                           capability("a", "Alpha", "number", "mean", "posterior mean") + "," +
                           capability("b", "Beta", "number", "mean", "posterior mean") + "," +
                           capability("d", "Delta", "number", "mean", "posterior mean of the rate") + "," +
                           capability("e", "Epsilon", "number", "mean", "prior mean") + "," +
                           capability("rate_c", "Rate", "number", "rate", "posterior rate") + "," +
                           capability("v", "Vee", "vector", "mean", "posterior mean") + "]}";
        auto r = load_pack(pack);
        // An EXPECT is used because a fatal assertion returns without a value, which a lambda that
        // returns an Engine does not allow.
        EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message);
        Engine e = std::move(r).value();
        e.compute = fixture_compute;
        return e;
    }();
    return engine;
}

Reading reading(const std::string& key, float score, const char* target, bool complete = true) {
    Reading r;
    r.key = key;
    r.score = score;
    // A null target leaves the field unset, which is how a reading that names no quantity is
    // built.
    if (target) r.target = target;
    if (complete) {
        // The value has to suit the capability's declared type: v takes a vector and gets an array
        // of one number, the others get a plain number. An incomplete reading lists x under needs
        // instead.
        r.inputs.push_back(
            InputEntry{"x", key == "v" ? InputValue::json_value(JsonValue::array({JsonValue::number_text("2.0")}))
                                       : InputValue::real(2.0)});
    } else {
        r.needs.push_back("x");
    }
    return r;
}

std::string member(const JsonValue& reply, const char* key) {
    const JsonValue* v = reply.find(key);
    // A JSON string would come with its quotes, so the bare word absent cannot be mistaken for a
    // member that holds that text.
    return v ? json_write(*v) : "absent";
}

JsonValue choose(std::vector<Reading> readings, const std::vector<std::string>& notes = {}) {
    const Engine& e = fixture();
    auto index = capability_index_for(e);
    sort_readings(readings);
    std::vector<ScoredEntry> ranked;
    // Each capability gets the same score in index order, so the ranking favours none. It matters
    // when there are no readings to draw alternatives from.
    for (std::size_t k = 0; k < index->entries.size(); ++k) ranked.push_back({k, 1.0f});
    return choose_reading(*index, e, readings, ranked, notes);
}

// The expected members are JSON text, which is why strings in the table carry their own quotes.
struct ChoiceCase {
    const char* what;
    std::vector<Reading> readings;
    const char* outcome;
    const char* capability;
    const char* alternatives;  // the "alternatives" member as JSON, or "absent"
    const char* message;       // the "message" member as JSON
    bool answered;             // whether the reply holds "answer"
};

class Choice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(Choice, DecidesTheReply) {
    const ChoiceCase& c = GetParam();
    JsonValue r = choose(c.readings);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(member(r, "outcome"), c.outcome);
    EXPECT_EQ(member(r, "capability"), c.capability);
    EXPECT_EQ(member(r, "alternatives"), c.alternatives);
    EXPECT_EQ(member(r, "message"), c.message);
    // Tests the presence of an answer and not its value: an ambiguous reply must not carry one.
    EXPECT_EQ(r.find("answer") != nullptr, c.answered);
    EXPECT_EQ(member(r, "reading"), R"("reader")");
}

INSTANTIATE_TEST_SUITE_P(
    AskChoose, Choice,
    ::testing::Values(ChoiceCase{"a single complete reading is solved",
                                 {reading("a", 10, "mean")},
                                 R"("SOLVED")",
                                 R"("a")",
                                 "absent",
                                 R"("Alpha.")",
                                 true},
                      ChoiceCase{"8.4 x 1.2 reaches 10: the two compete",
                                 {reading("a", 10, "mean"), reading("rate_c", 8.4f, "rate")},
                                 R"("AMBIGUOUS")",
                                 R"("a")",
                                 R"([{"capability":"rate_c","name":"Rate"}])",
                                 R"("This question can be read by several capabilities (a, rate_c): choose one.")",
                                 false},
                      ChoiceCase{"8 x 1.2 stays below 10 and the outputs differ: the first is answered",
                                 {reading("a", 10, "mean"), reading("rate_c", 8, "rate")},
                                 R"("SOLVED")",
                                 R"("a")",
                                 "absent",
                                 R"("Alpha.")",
                                 true},
                      ChoiceCase{"8 x 2 reaches 10 and the target is the same: a rival",
                                 {reading("a", 10, "mean"), reading("b", 8, "mean")},
                                 R"("AMBIGUOUS")",
                                 R"("a")",
                                 R"([{"capability":"b","name":"Beta"}])",
                                 R"("This question can be read by several capabilities (a, b): choose one.")",
                                 false},
                      ChoiceCase{"4.9 x 2 stays below 10 even with the same target",
                                 {reading("a", 10, "mean"), reading("b", 4.9f, "mean")},
                                 R"("SOLVED")",
                                 R"("a")",
                                 "absent",
                                 R"("Alpha.")",
                                 true},
                      ChoiceCase{"an incomplete reading half again as strong as the complete one competes",
                                 {reading("rate_c", 15, "rate", false), reading("v", 10, "mean")},
                                 R"("AMBIGUOUS")",
                                 R"("rate_c")",
                                 R"([{"capability":"v","name":"Vee"}])",
                                 R"("This could be Rate or Vee: choose one.")",
                                 false},
                      ChoiceCase{"an incomplete reading at 14 over 10 with other input shapes does not",
                                 {reading("rate_c", 14, "rate", false), reading("v", 10, "mean")},
                                 R"("SOLVED")",
                                 R"("v")",
                                 "absent",
                                 R"("Vee.")",
                                 true},
                      ChoiceCase{"a weaker incomplete reading with the same inputs and asked quantity competes",
                                 {reading("b", 11, "mean", false), reading("a", 10, "mean")},
                                 R"("AMBIGUOUS")",
                                 R"("b")",
                                 R"([{"capability":"a","name":"Alpha"}])",
                                 R"("This could be Beta or Alpha: choose one.")",
                                 false},
                      ChoiceCase{"same inputs but another asked quantity: the complete one is answered",
                                 {reading("e", 11, "mean", false), reading("a", 10, "mean")},
                                 R"("SOLVED")",
                                 R"("a")",
                                 "absent",
                                 R"("Alpha.")",
                                 true},
                      ChoiceCase{"a second reading of the best's own key is no competitor",
                                 {reading("a", 20, "mean", false), reading("a", 10, "mean")},
                                 R"("SOLVED")",
                                 R"("a")",
                                 "absent",
                                 R"("Alpha.")",
                                 true}));

TEST(AskChoose, EveryReadingIncomplete) {
    // The second reading of a must not show up as an alternative to the first. That leaves five
    // other keys, and v, the weakest, falls to the limit of four.
    JsonValue r =
        choose({reading("a", 10, "mean", false), reading("a", 9, "mean", false), reading("b", 8, "mean", false),
                reading("d", 7, "mean", false), reading("e", 6, "mean", false), reading("rate_c", 5, "rate", false),
                reading("v", 4, "mean", false)});
    EXPECT_EQ(member(r, "outcome"), R"("NEEDS_INPUT")");
    EXPECT_EQ(member(r, "capability"), R"("a")");
    EXPECT_EQ(member(r, "needs"), R"(["x"])");
    // other keys than the first, at most four
    EXPECT_EQ(member(r, "alternatives"),
              R"([{"capability":"b","name":"Beta"},{"capability":"d","name":"Delta"},)"
              R"({"capability":"e","name":"Epsilon"},{"capability":"rate_c","name":"Rate"}])");
}

TEST(AskChoose, NoReadingIsOutOfScope) {
    // With no readings the alternatives come from the ranked capabilities: the first four of six,
    // so rate_c and v are cut off.
    JsonValue r = choose({});
    EXPECT_EQ(member(r, "outcome"), R"("OUT_OF_SCOPE")");
    EXPECT_EQ(
        member(r, "message"),
        R"("No capability of this model reads this question. Search the capabilities, or use a documented example.")");
    EXPECT_EQ(member(r, "alternatives"), R"([{"capability":"a","name":"Alpha"},{"capability":"b","name":"Beta"},)"
                                         R"({"capability":"d","name":"Delta"},{"capability":"e","name":"Epsilon"}])");
    // Notes are joined with a semicolon inside parentheses; the reply without notes above has no
    // parentheses at all.
    r = choose({}, {"a list of values", "the asked quantity is not named"});
    EXPECT_EQ(
        member(r, "message"),
        R"("No capability of this model reads this question (a list of values; the asked quantity is not named). )"
        R"(Search the capabilities, or use a documented example.")");
}

TEST(AskChoose, SortIsByScoreThenKeyBytes) {
    // The score 2 puts b first, and the four ties follow by byte value: B (0x42) comes before a
    // (0x61), a before its longer forms, and a_b before ab because the underscore (0x5F) is below
    // b (0x62).
    std::vector<Reading> rs{reading("ab", 1, nullptr), reading("b", 2, nullptr), reading("a", 1, nullptr),
                            reading("a_b", 1, nullptr), reading("B", 1, nullptr)};
    sort_readings(rs);
    std::vector<std::string> keys;
    for (const auto& r : rs) keys.push_back(r.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "B", "a", "a_b", "ab"}));
}

TEST(AskChoose, AskedQuantityWordsAndSignatures) {
    const Engine& e = fixture();
    auto index = capability_index_for(e);
    // The meaning of d is "posterior mean of the rate", yet the expected words stop before "of",
    // so d asks for the same quantity as a and b.
    EXPECT_EQ(asked_quantity_words(e.procedures, reading("d", 1, "mean")),
              (std::vector<std::string>{"posterior", "mean"}));
    // There is no asked quantity without a target, with a target that is not an output of the
    // capability, or with an unknown key.
    EXPECT_EQ(asked_quantity_words(e.procedures, reading("d", 1, nullptr)), std::nullopt);
    EXPECT_EQ(asked_quantity_words(e.procedures, reading("d", 1, "other")), std::nullopt);
    EXPECT_EQ(asked_quantity_words(e.procedures, reading("nowhere", 1, "mean")), std::nullopt);
    // Outputs play no part in the signature: rate_c is listed with the others although it answers
    // a rate.
    EXPECT_EQ(keys_with_input_signature(*index, e.procedures[0].inputs),
              (std::vector<std::string>{"a", "b", "d", "e", "rate_c"}));
    // The input of v has the same symbol and kind as the others, so its vector type alone sets it
    // apart.
    EXPECT_EQ(keys_with_input_signature(*index, e.procedures[5].inputs), (std::vector<std::string>{"v"}));
}

}  // namespace
