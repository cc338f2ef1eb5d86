/*
 * Checks the replies an engine gives to a question, mostly as written JSON, so that null, number
 * spelling and member order count as well as the values. Two ways in are covered: ask_question
 * takes the question's text and matches it against the documented forms the engine was built with,
 * while reading_reply takes a Reading that is already filled in and skips that matching. Nearly
 * all the engines compute with fixture_compute, whose few fixed results let a test predict the
 * outcome. Engines are built inside each test, so the tests share only constants and can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ask/ask.hpp"
#include "base/fault.hpp"
#include "core/engine.hpp"
#include "core/pack.hpp"
#include "test_util.hpp"

using namespace quorin;

namespace {

// "k" doubles x and refuses a negative x; "k2" answers nothing (no compute for it).
void fixture_compute(ComputeOutcome& out, std::string_view capability, const ProcedureInputs& inputs) {
    // The engine knows "k2" by name, which lets it appear among alternatives and own a form, but
    // solving it ends here as an internal failure.
    if (capability != "k") {
        out = ComputeOutcome::internal_failure();
        return;
    }
    // std::get throws when the value holds another type, so x has to arrive as a real; a question
    // that says "x = 5" is read as 5.0.
    double x = std::get<double>(inputs.at("x").value);
    if (x < 0) {
        out = ComputeOutcome::invalid_input("x must not be negative");
        return;
    }
    // Zero gives 0.0 and every positive x gives 10.0, so x = 2 and x = 5 have the same answer. A
    // test that must tell two readings apart has to compare their inputs, not the value. The
    // number is passed as text, and the tests expect that spelling in the reply.
    out = ComputeOutcome::outputs({OutputRecord{"mean", JsonValue::number_text(x == 0 ? "0.0" : "10.0")}}, 0.0);
}

// The forms are JSON objects separated by commas, without enclosing brackets, which is why tests
// can append ", {...}" to kAnswered. An empty string gives an engine with no documented questions,
// enough for tests that call reading_reply directly.
Engine fixture_engine(const std::string& forms) { return ask_test::kay_engine(forms, "fixture", fixture_compute); }

// The question and its check differ only in the value of x, and the form reads other values too:
// "Kay of x = 5?" gives x = 5.0. Many tests below rely on this, so a change to the wording or the
// check affects them as well.
const char* kAnswered = R"({"key": "k", "q": "Kay of x = 2", "inputs": {"x": 2.0}, "outcome": "SOLVED",
                            "checks": [{"q": "Kay of x = 3", "inputs": {"x": 3.0}}]})";

// Keeps the members in the order the object holds them, so comparing the result with a list checks
// order and completeness together.
std::vector<std::string> keys(const JsonValue& o) {
    std::vector<std::string> out;
    for (const auto& [k, v] : o.members()) out.push_back(k);
    return out;
}

// The result is JSON text, so an expected string carries its own quotes. A missing member gives
// the bare word absent, which differs from a member that is present but null and from the JSON
// string "absent".
std::string text_of(const JsonValue& reply, const char* key) {
    const JsonValue* v = reply.find(key);
    return v ? json_write(*v) : "absent";
}

using Keys = std::vector<std::string>;

// Comparing the whole text fixes the member order, and shows that capability and target are
// written as null and inputs as an empty object rather than left out.
TEST(AskReply, ShortReply) {
    EXPECT_EQ(json_write(short_reply("INVALID_INPUT", "The question is too long to read.")),
              R"({"outcome":"INVALID_INPUT","capability":null,"inputs":{},"target":null,)"
              R"("message":"The question is too long to read."})");
}

// Only memory running out is answered with a reply of its own: an internal fault goes on to the
// caller, whose question job says that reading the question stopped unexpectedly.
TEST(AskReply, AnInternalFaultReachesTheCaller) {
    // The question has to match the answered form, otherwise the compute function would not be
    // reached and nothing would be thrown.
    Engine e = ask_test::kay_engine(kAnswered, "faulty", [](ComputeOutcome&, std::string_view, const ProcedureInputs&) {
        internal_fault("a broken invariant");
    });
    EXPECT_THROW(ask_question(e, "Kay of x = 5?"), InternalFault);
}

TEST(AskReply, Limits) {
    Engine e = fixture_engine(kAnswered);
    auto outcome_message = [&](const std::string& q) {
        auto r = ask_question(e, q);
        return text_of(r, "outcome") + " " + text_of(r, "message");
    };
    // One character over the limit, so the boundary itself is tested; the 2,000 letters below are
    // the largest length that passes.
    EXPECT_EQ(outcome_message(std::string(2001, 'a')),
              R"("INVALID_INPUT" "The question is longer than 2000 characters.")");
    // characters, not bytes: 2,000 Greek letters pass the first limit
    std::string greek;
    // Each letter takes two bytes in UTF-8, so the string is 4,000 bytes long and would be refused
    // if bytes were counted.
    for (int k = 0; k < 2000; ++k) greek += "\u03b1";
    EXPECT_EQ(text_of(ask_question(e, greek), "outcome"), R"("UNRECOGNIZED_FORMAT")");
    std::string many;
    // 400 times two is 800 characters, well under 2,000, so this refusal comes from a different
    // limit and has its own message.
    for (int k = 0; k < 400; ++k) many += "x ";
    EXPECT_EQ(outcome_message(many), R"("INVALID_INPUT" "The question is too long to read.")");
    EXPECT_EQ(outcome_message(" \t "),
              R"("UNRECOGNIZED_FORMAT" "Type a question, e.g. one of the documented examples.")");
    const char* none =
        R"("UNRECOGNIZED_FORMAT" "No capability of this model matches these words. Search the capabilities or )"
        R"(use one of the documented examples.")";
    // A question of common words alone gets the same reply as one with unknown words, whereas the
    // blank question above has a message of its own.
    EXPECT_EQ(outcome_message("what is the"), none);
    EXPECT_EQ(outcome_message("zebra crossing"), none);
}

TEST(AskReply, AnsweredForm) {
    Engine e = fixture_engine(kAnswered);
    JsonValue r = ask_question(e, "Kay of x = 5?");
    // The exact list also shows that neither "needs" nor "alternatives" is written when the
    // reading is complete and nothing competes with it.
    EXPECT_EQ(keys(r), (Keys{"capability", "name", "kind", "inputs", "target", "request", "reading", "outcome",
                             "message", "answer"}));
    EXPECT_EQ(text_of(r, "capability"), R"("k")");
    EXPECT_EQ(text_of(r, "name"), R"("Kay")");
    EXPECT_EQ(text_of(r, "kind"), R"("procedure")");
    EXPECT_EQ(text_of(r, "inputs"), R"({"x":5.0})");
    EXPECT_EQ(text_of(r, "target"), R"("mean")");  // the name names what it computes
    EXPECT_EQ(text_of(r, "request"), R"({"key":"k","inputs":{"x":5.0},"target":null})");
    EXPECT_EQ(text_of(r, "reading"), R"("form")");
    EXPECT_EQ(text_of(r, "outcome"), R"("SOLVED")");
    EXPECT_EQ(text_of(r, "message"), R"("Kay.")");
    const JsonValue& a = *r.find("answer");
    auto ak = keys(a);
    // Stops the test here if there are fewer than four members, because the next line builds a
    // range from the first four.
    ASSERT_GE(ak.size(), 4u);
    EXPECT_EQ(Keys(ak.begin(), ak.begin() + 4), (Keys{"outcome", "message", "value", "unit"}));
    EXPECT_EQ(text_of(a, "value"), "10.0");
    // an answer's optional members come in their fixed order
    Keys order{"outcome", "message", "value",  "unit",        "solved_for", "si",
               "values",  "target",  "phrase", "assumptions", "name",       "equation"};
    // Walks the answer's members and requires their positions in the list above never to go back.
    // Optional members may be missing: outcome, message, value, unit, target gives positions 0, 1,
    // 2, 3, 7 and passes, while target before unit would fail. A member not in the list stops the
    // test, so a new one must be added there in its place.
    std::size_t last = 0;
    for (const auto& k : ak) {
        auto it = std::find(order.begin(), order.end(), k);
        ASSERT_NE(it, order.end()) << k;
        std::size_t pos = static_cast<std::size_t>(it - order.begin());
        EXPECT_GE(pos, last) << k;
        last = pos;
    }
}

// Three readings go straight to reading_reply. The first two are incomplete, one through needs and
// an unplaced value, the other through a doubt, and get a message that says why; the third has
// nothing open and is handed to the engine.
TEST(AskReply, IncompleteReading) {
    Engine e = fixture_engine("");
    Reading r;
    r.key = "k";
    r.needs = {"a", "b"};
    // Counts a value that was stated but not placed; it appears in the message as a number, not
    // among the needs.
    r.unread = 1;
    JsonValue reply = reading_reply(e, r, "reader", {});
    EXPECT_EQ(keys(reply), (Keys{"capability", "name", "kind", "inputs", "target", "request", "reading", "outcome",
                                 "needs", "message"}));
    EXPECT_EQ(text_of(reply, "outcome"), R"("NEEDS_INPUT")");
    EXPECT_EQ(text_of(reply, "needs"), R"(["a","b"])");
    EXPECT_EQ(text_of(reply, "message"),
              R"("This looks like Kay, but the question could not be read completely (it needs: a, b; 1 stated )"
              R"(value(s) could not be placed). Check the inputs and solve it from the form.")");

    Reading d;
    // Nothing is needed and nothing is unread here, so the doubt alone makes the reading
    // incomplete. The needs member is still written, as an empty list.
    d.key = "k";
    d.doubts = {"the word 'not' changes the meaning in a way this reader does not read"};
    // x is given twice on purpose: the later 2.5 replaces 1, but x stays ahead of y.
    d.inputs = {InputEntry{"x", InputValue::integer(1)}, InputEntry{"y", InputValue::text("t")},
                InputEntry{"x", InputValue::real(2.5)}};
    d.target = "mean";
    reply = reading_reply(e, d, "reader", alternative_entries(e, {"k2"}));
    EXPECT_EQ(text_of(reply, "needs"), "[]");
    EXPECT_EQ(text_of(reply, "inputs"), R"({"x":2.5,"y":"t"})");  // first place, last value
    EXPECT_EQ(text_of(reply, "request"), R"({"key":"k","inputs":{"x":2.5,"y":"t"},"target":null})");
    EXPECT_EQ(text_of(reply, "alternatives"), R"([{"capability":"k2","name":"Kay two"}])");
    EXPECT_EQ(text_of(reply, "message"),
              R"("This looks like Kay, but the question could not be read completely (the word 'not' changes )"
              R"(the meaning in a way this reader does not read). Check the inputs and solve it from the form.")");

    // a key the engine does not hold: empty name and kind, the engine's refusal passed on
    Reading u;
    u.key = "nope";
    reply = reading_reply(e, u, "reader", {});
    EXPECT_EQ(text_of(reply, "name"), R"("")");
    EXPECT_EQ(text_of(reply, "kind"), R"("")");
    EXPECT_NE(text_of(reply, "outcome"), R"("SOLVED")");
    EXPECT_TRUE(reply.find("answer"));
}

// The answered form also reads x = -2 and x = 0, so each of those questions matches both it and an
// unanswered form. Which reply comes out depends on whether the question is verbatim and on
// whether solving gives the documented outcome: -2 is refused by fixture_compute as documented, 0
// is solved although INVALID_INPUT is documented.
TEST(AskReply, FormStageMixedOutcomes) {
    Engine e = fixture_engine(std::string(kAnswered) + R"(, {"q": "Kay of x = -2", "outcome": "INVALID_INPUT"},
                                                           {"q": "Kay of x = 0", "outcome": "INVALID_INPUT"})");
    // solving the answered reading gives the documented outcome: its full reply
    JsonValue r = ask_question(e, "Kay of x = -2");
    EXPECT_EQ(text_of(r, "outcome"), R"("INVALID_INPUT")");
    EXPECT_EQ(text_of(r, "capability"), R"("k")");
    EXPECT_EQ(text_of(r, "inputs"), R"({"x":-2.0})");
    // solving gives SOLVED: the verbatim unanswered question is "not answered"
    r = ask_question(e, "Kay of x = 0");
    EXPECT_EQ(json_write(r), R"({"outcome":"INVALID_INPUT","capability":null,"inputs":{},"target":null,)"
                             R"("message":"This documented question is not answered by the package: see the )"
                             R"(capability's guide for what it computes.","reading":"form"})");
    // verbatim neither: the forms disagree
    r = ask_question(e, "kay of x = 0");
    EXPECT_EQ(json_write(r), R"({"outcome":"AMBIGUOUS","capability":null,"inputs":{},"target":null,)"
                             R"("message":"This question matches documented questions of different capabilities, )"
                             R"(or reads its values differently: choose one.",)"
                             R"("alternatives":[{"capability":"k","name":"Kay"}],"reading":"form"})");
    // only the answered form matches
    EXPECT_EQ(text_of(ask_question(e, "Kay of x = 0.0"), "outcome"), R"("SOLVED")");
}

TEST(AskReply, FormStageUnansweredAndDisagreeing) {
    Engine one = fixture_engine(R"({"q": "What is Kay?", "outcome": "INVALID_INPUT"})");
    // Differs from the documented question in its capital and question mark, and still matches.
    JsonValue r = ask_question(one, "what is Kay");
    EXPECT_EQ(text_of(r, "outcome"), R"("INVALID_INPUT")");
    EXPECT_EQ(text_of(r, "reading"), R"("form")");
    EXPECT_EQ(keys(r), (Keys{"outcome", "capability", "inputs", "target", "message", "reading"}));

    Engine two = fixture_engine(R"({"q": "What is Kay?", "outcome": "INVALID_INPUT"},
                                   {"q": "What is Kay?", "outcome": "NEEDS_INPUT"})");
    // Both forms match word for word but document different outcomes. Neither has a key, so there
    // is no capability to offer as an alternative.
    r = ask_question(two, "What is Kay?");
    EXPECT_EQ(text_of(r, "outcome"), R"("AMBIGUOUS")");
    EXPECT_EQ(text_of(r, "alternatives"), "[]");

    // two answered forms of one capability that read different values
    Engine same = fixture_engine(std::string(kAnswered) + R"(, {"key": "k", "q": "Kay of x = 2", "outcome": "SOLVED",
        "inputs": {"x": 2.0, "y": 1}, "checks": [{"q": "Kay of x = 3", "inputs": {"x": 3.0, "y": 1}}]})");
    // One form reads x = 7 and the other x = 7 with y = 1. The same capability with different
    // inputs is still ambiguous, and it is listed once, not once per form.
    r = ask_question(same, "Kay of x = 7");
    EXPECT_EQ(text_of(r, "outcome"), R"("AMBIGUOUS")");
    EXPECT_EQ(text_of(r, "alternatives"), R"([{"capability":"k","name":"Kay"}])");

    // a verbatim question decides when every verbatim form agrees, whatever else matches
    Engine verbatim =
        fixture_engine(std::string(kAnswered) + R"(, {"key": "k2", "q": "Kay of x = 2", "outcome": "SOLVED",
        "inputs": {"x": 2.0}})");
    r = ask_question(verbatim, "Kay of x = 2");
    EXPECT_EQ(text_of(r, "outcome"), R"("AMBIGUOUS")");  // two verbatim forms of different capabilities
    // The k2 form has no checks and does not read 4 in place of its 2, so there is no second
    // reading to disagree.
    r = ask_question(verbatim, "Kay of x = 4");
    EXPECT_EQ(text_of(r, "capability"), R"("k")");  // only the form with a slot reads it
}

// One row of the table at the end. Rows are filled by position, so a field that is added or moved
// must be changed in every row too.
struct ReplyCase {
    const char* name;
    const char* key;
    bool with_target;
    std::vector<std::string> alternatives;
    Keys keys;         // of the reply, in order
    const char* kind;  // the members as JSON
    const char* request;
    // A null pointer here switches the test to comparing the reply's outcome and message with the
    // answer's, and the message field is then not read.
    const char* outcome;  // as JSON, or nothing for the engine's own refusal
    const char* message;
    Keys answer_keys;   // leading keys of "answer"
    // When true, the unit must also be null.
    bool only_those;    // and no further keys
    const char* value;  // the answer's "value" as JSON
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReplyCase; without it, a failing case would be printed as raw bytes instead of by name.
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class ReadingReply : public ::testing::TestWithParam<ReplyCase> {};

// Every row gets the same single input, x = 2.0, with no needs or doubts, so each reading counts
// as complete and its reply must hold an answer.
TEST_P(ReadingReply, Builds) {
    const ReplyCase& c = GetParam();
    Engine e = fixture_engine("");
    Reading r;
    r.key = c.key;
    r.inputs = {InputEntry{"x", InputValue::real(2.0)}};
    if (c.with_target) r.target = "mean";
    JsonValue reply = reading_reply(e, r, "reader", alternative_entries(e, c.alternatives));
    EXPECT_EQ(keys(reply), c.keys);
    EXPECT_EQ(text_of(reply, "kind"), c.kind);
    EXPECT_EQ(text_of(reply, "target"), c.with_target ? R"("mean")" : "null");
    EXPECT_EQ(text_of(reply, "request"), c.request);
    EXPECT_EQ(text_of(reply, "reading"), R"("reader")");
    const JsonValue* answer = reply.find("answer");
    // Ends the test when the member is missing, since the pointer is dereferenced below.
    ASSERT_TRUE(answer);
    if (c.outcome) {
        EXPECT_EQ(text_of(reply, "outcome"), c.outcome);
        EXPECT_EQ(text_of(reply, "message"), c.message);
    } else {
        // whatever the engine reports is passed on unchanged
        EXPECT_NE(text_of(reply, "outcome"), R"("SOLVED")");
        EXPECT_EQ(text_of(reply, "outcome"), text_of(*answer, "outcome"));
        EXPECT_EQ(text_of(reply, "message"), text_of(*answer, "message"));
    }
    const Keys ak = keys(*answer);
    // Guards the iterator arithmetic on the next line, which would run past the end if the answer
    // had fewer keys than expected.
    ASSERT_GE(ak.size(), c.answer_keys.size());
    EXPECT_EQ(Keys(ak.begin(), ak.begin() + static_cast<std::ptrdiff_t>(c.answer_keys.size())), c.answer_keys);
    if (c.only_those) {
        EXPECT_EQ(ak.size(), c.answer_keys.size());
        EXPECT_EQ(text_of(*answer, "unit"), "null");
    }
    EXPECT_EQ(text_of(*answer, "value"), c.value);
}

// The order for a complete reading without alternatives. With alternatives the extra member stands
// between reading and outcome, so that row spells out its own list.
const Keys kSolvedKeys{"capability", "name",    "kind",    "inputs",  "target",
                       "request",    "reading", "outcome", "message", "answer"};

INSTANTIATE_TEST_SUITE_P(AskReply, ReadingReply,
                         ::testing::Values(
                             // a procedure's request has no target even when the reply names the asked output
                             ReplyCase{"complete_procedure",
                                       "k",
                                       true,
                                       {},
                                       kSolvedKeys,
                                       R"("procedure")",
                                       R"({"key":"k","inputs":{"x":2.0},"target":null})",
                                       R"("SOLVED")",
                                       R"("Kay.")",
                                       Keys{"outcome", "message", "value", "unit"},
                                       false,
                                       "10.0"},
                             ReplyCase{"alternatives_after_reading",
                                       "k",
                                       false,
                                       {"k2"},
                                       Keys{"capability", "name", "kind", "inputs", "target", "request", "reading",
                                            "alternatives", "outcome", "message", "answer"},
                                       R"("procedure")",
                                       R"({"key":"k","inputs":{"x":2.0},"target":null})",
                                       R"("SOLVED")",
                                       R"("Kay.")",
                                       Keys{"outcome", "message", "value", "unit"},
                                       false,
                                       "10.0"},
                             // an answer without a value or unit: both null, and none of the optional keys
                             ReplyCase{"unknown_capability",
                                       "nope",
                                       true,
                                       {},
                                       kSolvedKeys,
                                       R"("")",
                                       R"({"key":"nope","inputs":{"x":2.0},"target":null})",
                                       nullptr,
                                       nullptr,
                                       Keys{"outcome", "message", "value", "unit"},
                                       true,
                                       "null"}));

}  // namespace
