/*
 * Checks how a typed question turns into a reading or a refusal, and how a value is split from its
 * unit. Most tests hand read_question fixed JSON replies and search results through
 * QuestionServices, so its branches are reached without the real model; the last test uses the
 * built-in one. A reply whose capability is a string, even an empty one, gives a reading, and the
 * other replies tried here give a refusal with the closest capabilities. The text search supplies
 * a reading's score, while the hit search stands in when a refused reply has no alternatives.
 */
#include "app/question.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kalvor {
namespace {

using quorin::JsonValue;

JsonValue parse(std::string_view text) {
    // A text that does not parse fails the running test but does not stop it, so the caller still
    // receives whatever value the parser left.
    quorin::JsonParsed p = quorin::json_parse(text);
    EXPECT_TRUE(p) << text;
    return std::move(p.value);
}

TEST(ValueAndUnitText, Strings) {
    struct Case {
        const char* text;
        const char* value;
        const char* unit;
    };
    // The split falls at the first blank after trimming, and only if the word before it passes as
    // a number: "3 kg per s" would give "3" and "kg per s", but "1e kg" stays whole because its
    // exponent has no digits. The check is loose about dots, so "1.5.2" passes, yet it wants a
    // digit, so "." and "-" do not. No-break and ideographic spaces count as blanks.
    const Case cases[] = {
        {"3 kg", "3", "kg"},
        {"  -2.5e3   m/s  ", "-2.5e3", "m/s"},
        {"+5 kg", "+5", "kg"},
        {"3kg", "3kg", ""},
        {"1e kg", "1e kg", ""},
        {"1e5 kg", "1e5", "kg"},
        {"1E-2 s", "1E-2", "s"},
        {". kg", ". kg", ""},
        {"3", "3", ""},
        {"3   ", "3", ""},
        {"3\u00a0kg", "3", "kg"},
        {"3\u3000kg per s", "3", "kg per s"},
        {"1.5.2 x", "1.5.2", "x"},
        {"- kg", "- kg", ""},
        {"abc", "abc", ""},
        {"", "", ""},
        {"  ", "", ""},
    };
    for (const Case& c : cases) {
        const auto [value, unit] = value_and_unit_text(JsonValue::string(c.text));
        EXPECT_EQ(value, c.value) << '\'' << c.text << '\'';
        EXPECT_EQ(unit, c.unit) << '\'' << c.text << '\'';
    }
}

TEST(ValueAndUnitText, OtherValues) {
    // Numbers keep their spelling, so "1.50" is not shortened. A flat array is joined with ", "
    // and its strings are not trimmed; null is empty on its own but spelled out inside an array.
    // One nested array or object turns the whole value into compact JSON instead.
    const std::pair<const char*, const char*> cases[] = {
        {"null", ""},
        {"true", "true"},
        {"false", "false"},
        {"1.50", "1.50"},
        {"-0", "-0"},
        {"1E+3", "1E+3"},
        {R"([1, "a", true])", "1, a, true"},
        {R"([null, 2.0, " b "])", "null, 2.0,  b "},
        {"[]", ""},
        {"[[1, 2], [3, 4]]", "[[1,2],[3,4]]"},
        {R"([1, {"a": 1}])", R"([1,{"a":1}])"},
        {R"({"a": [1, 2]})", R"({"a":[1,2]})"},
    };
    for (const auto& [json, value] : cases) {
        const auto [v, unit] = value_and_unit_text(parse(json));
        EXPECT_EQ(v, value) << json;
        EXPECT_EQ(unit, "") << json;
    }
}

// Services that answer with a fixed reply and fixed search results.
QuestionServices fake(std::string reply, std::string search_text = "[]", std::vector<SearchHit> closest = {}) {
    QuestionServices s;
    // The lambdas capture by value, since they are called after this function's parameters are
    // gone.
    s.ask = [reply](std::string_view) { return parse(reply); };
    s.search_text = [search_text](std::string_view, std::size_t limit) {
        // The limit is checked on each call: 20 results to look for the score in, against 6 for
        // the closest list below.
        EXPECT_EQ(limit, 20u);
        return search_text;
    };
    s.search_hits = [closest](std::string_view, std::size_t limit) {
        EXPECT_EQ(limit, 6u);
        return closest;
    };
    return s;
}

std::vector<std::string> keys(const std::vector<SearchHit>& hits) {
    std::vector<std::string> out;
    for (const SearchHit& h : hits) out.push_back(h.key);
    return out;
}

TEST(ReadQuestion, BlankQuestion) {
    QuestionServices s = fake("{}");
    // A blank question, here including a no-break space, must be refused before the engine is
    // reached, so this service fails the test when called.
    s.ask = [](std::string_view) -> JsonValue {
        ADD_FAILURE() << "the engine was asked";
        return {};
    };
    const auto r = read_question(" \t\u00a0", s);
    ASSERT_TRUE(std::holds_alternative<QuestionRefusal>(r));
    EXPECT_EQ(std::get<QuestionRefusal>(r).message, "Type a question, e.g. one of the worked examples.");
    EXPECT_TRUE(std::get<QuestionRefusal>(r).closest.empty());
}

TEST(ReadQuestion, Reading) {
    // One reply covers several rules of precedence: the request's inputs win over the outer ones,
    // the catalog's name wins over the engine's, and the number among the needs is dropped.
    const auto r = read_question("  question  ",
                                 fake(R"({
        "capability": "rule_of_succession", "name": "Engine name", "outcome": "SOLVED", "message": "m",
        "request": {"inputs": {"trials": "10", "successes": 7, "w": "3 kg"}, "target": "p_next"},
        "inputs": {"ignored": 1},
        "needs": ["a", 3, "b"], "answer": {"value": 1},
        "alternatives": [{"capability": "rule_of_succession"}, {"capability": "x", "name": "X"},
                         {"capability": "x"}, {"name": "no capability"}, {"capability": "y"}, {"capability": "c3"},
                         {"capability": "c4"}, {"capability": "c5"}, {"capability": "c6"}, {"capability": "c7"}]
    })",
                                      R"([{"key":"other","score":5},{"key":"rule_of_succession","score":0.123}])"));
    ASSERT_TRUE(std::holds_alternative<QuestionReading>(r));
    const QuestionReading& q = std::get<QuestionReading>(r);
    EXPECT_EQ(q.capability.key, "rule_of_succession");
    EXPECT_EQ(q.capability.name, "Laplace's rule of succession");  // the catalog's
    EXPECT_FALSE(q.capability.topic.empty());
    // The score is found by key, not by position: the first search result scores 5 but belongs to
    // another capability.
    EXPECT_EQ(q.capability.score, 0.123f);
    // Numbers become text, and "3 kg" is split as in the tests above.
    EXPECT_EQ(q.inputs, (std::vector<ReadInput>{{"trials", "10", ""}, {"successes", "7", ""}, {"w", "3", "kg"}}));
    EXPECT_EQ(q.target, "p_next");
    // Ten alternatives are given. The reading's own capability, the second "x" and the entry
    // without a capability drop out, which leaves seven; the limit of six then cuts "c7".
    EXPECT_EQ(keys(q.alternatives), (std::vector<std::string>{"x", "y", "c3", "c4", "c5", "c6"}));
    EXPECT_EQ(q.alternatives[0].name, "X");
    EXPECT_EQ(q.alternatives[0].score, 0.0f);
    EXPECT_EQ(q.outcome, "SOLVED");
    EXPECT_EQ(q.message, "m");
    EXPECT_EQ(q.needs, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(q.answered);
}

TEST(ReadQuestion, ReadingDetails) {
    struct Case {
        const char* what;
        const char* reply;
        bool answered;
        std::vector<std::string> inputs;
        float score;
    };
    // A reading counts as answered when the answer is not null and the outcome is not AMBIGUOUS,
    // so an answer of 0 with no outcome still counts. The outer inputs are used when the request
    // is absent or its inputs are not an object.
    const Case cases[] = {
        {"empty capability still reads", R"({"capability": ""})", false, {}, 0.0f},
        {"reply inputs without a request", R"({"capability": "k", "inputs": {"a": 1}})", false, {"a"}, 0.0f},
        {"request inputs not an object",
         R"({"capability": "k", "request": {"inputs": [1]}, "inputs": {"b": 2}})",
         false,
         {"b"},
         0.0f},
        {"answer null", R"({"capability": "k", "answer": null, "outcome": "SOLVED"})", false, {}, 0.0f},
        {"ambiguous with an answer", R"({"capability": "k", "answer": 1, "outcome": "AMBIGUOUS"})", false, {}, 0.0f},
        {"no outcome with an answer", R"({"capability": "k", "answer": 0})", true, {}, 0.0f},
    };
    for (const Case& c : cases) {
        // The score is a word instead of a number, so it reads as 0 even where the key matches.
        const auto r = read_question("q", fake(c.reply, R"([{"key":"k","score":"high"}])"));
        ASSERT_TRUE(std::holds_alternative<QuestionReading>(r)) << c.what;
        const QuestionReading& q = std::get<QuestionReading>(r);
        EXPECT_EQ(q.answered, c.answered) << c.what;
        std::vector<std::string> names;
        for (const ReadInput& in : q.inputs) names.push_back(in.name);
        EXPECT_EQ(names, c.inputs) << c.what;
        EXPECT_EQ(q.capability.score, c.score) << c.what;
    }
    // Search text that does not read counts as no results.
    const auto r = read_question("q", fake(R"({"capability": "k"})", "{broken"));
    EXPECT_EQ(std::get<QuestionReading>(r).capability.score, 0.0f);
}

TEST(ReadQuestion, Refusals) {
    const std::vector<SearchHit> searched = {make_search_hit("bayesian_statistics", "s1", "", 1, ""),
                                             make_search_hit("bayesian_statistics", "s2", "", 1, "")};
    const std::string fixed =
        "No model reads this question. Try other words, use a worked example's wording, or search on the left.";
    struct Case {
        const char* what;
        const char* reply;
        std::string message;
        std::vector<std::string> closest;
    };
    // The engine's message is shown only for an AMBIGUOUS outcome and only if it is not empty;
    // otherwise the fixed text appears. The closest list comes from the alternatives, cut to six,
    // and from the search only when there are none. Unlike in a reading, repeats are kept, as "a",
    // "a", "b" shows.
    const Case cases[] = {
        {"ambiguous with a message",
         R"({"capability": null, "outcome": "AMBIGUOUS", "message": "Which one?",
             "alternatives": [{"capability": "a"}, {"capability": "a"}, {"capability": "b"}]})",
         "Which one?",
         {"a", "a", "b"}},
        {"ambiguous without a message",
         R"({"outcome": "AMBIGUOUS", "alternatives": [{"capability": "a"}]})",
         fixed,
         {"a"}},
        {"ambiguous with an empty message",
         R"({"outcome": "AMBIGUOUS", "message": "", "alternatives": [{"capability": "a"}]})",
         fixed,
         {"a"}},
        {"another outcome's message is not shown",
         R"({"outcome": "OUT_OF_SCOPE", "message": "no", "alternatives": [{"capability": "a"}]})",
         fixed,
         {"a"}},
        {"capability a number", R"({"capability": 3})", fixed, {"s1", "s2"}},
        {"no alternatives: the search's", R"({"outcome": "AMBIGUOUS", "message": "M"})", "M", {"s1", "s2"}},
        {"nine alternatives: six",
         R"({"alternatives": [{"capability": "1"}, {"capability": "2"}, {"capability": "3"}, {"capability": "4"},
             {"capability": "5"}, {"capability": "6"}, {"capability": "7"}, {"capability": "8"}, {"capability": "9"}]})",
         fixed,
         {"1", "2", "3", "4", "5", "6"}},
    };
    for (const Case& c : cases) {
        const auto r = read_question("q", fake(c.reply, "[]", searched));
        ASSERT_TRUE(std::holds_alternative<QuestionRefusal>(r)) << c.what;
        EXPECT_EQ(std::get<QuestionRefusal>(r).message, c.message) << c.what;
        EXPECT_EQ(keys(std::get<QuestionRefusal>(r).closest), c.closest) << c.what;
    }
}

TEST(ReadQuestion, BuiltInModel) {
    // No services are passed, so the default ones answer.
    const auto r = read_question(
        "After 7 successes in 10 trials, what is the probability that the next trial succeeds by "
        "Laplace's rule of succession?");
    ASSERT_TRUE(std::holds_alternative<QuestionReading>(r));
    const QuestionReading& q = std::get<QuestionReading>(r);
    EXPECT_EQ(q.capability.key, "rule_of_succession");
    // Only the sign is checked, because the exact score depends on the real search.
    EXPECT_GT(q.capability.score, 0.0f);
    EXPECT_EQ(q.outcome, "SOLVED");
    EXPECT_TRUE(q.answered);
    const auto refused = read_question("what is the colour of the sky on mars at noon");
    // Either result is accepted for this question; a refusal must still have a message and at most
    // six suggestions.
    if (const auto* refusal = std::get_if<QuestionRefusal>(&refused)) {
        EXPECT_FALSE(refusal->message.empty());
        EXPECT_LE(refusal->closest.size(), 6u);
    }
}

}  // namespace
}  // namespace kalvor
