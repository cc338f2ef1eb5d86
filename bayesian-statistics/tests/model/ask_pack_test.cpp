// The model pack's documented questions, read back through the question reader and solved.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ask/ask.hpp"
#include "ask/forms.hpp"
#include "ask/search.hpp"
#include "base/json.hpp"
#include "core/engine.hpp"
#include "core/pack.hpp"
#include "lib.hpp"

namespace {

using quorin::JsonValue;

// The model's own Engine, with its compute function installed.
const quorin::Engine& model() { return bayes::model_engine(); }

// A string member comes back without quotes and other kinds as JSON text, so a JSON null reads as
// "null" while a missing key reads as "absent". The tests rely on that difference when they
// compare a target with "null".
std::string text(const JsonValue& reply, const char* key) {
    const JsonValue* v = reply.find(key);
    return v && v->is_string() ? v->text() : std::string(v ? quorin::json_write(*v) : "absent");
}

// Every expected input is read with an agreeing value, and nothing else is read.
void expect_inputs(const JsonValue& reply, const JsonValue& expected, const std::string& q) {
    const JsonValue* got = reply.find("inputs");
    // A fatal assertion here leaves only this helper, so the calling test goes on to its next
    // question with the failure recorded.
    ASSERT_TRUE(got && got->is_object()) << q;
    // Equal sizes together with the loop below, which finds each expected name, rule out extra
    // inputs; the loop alone would miss them.
    EXPECT_EQ(got->size(), expected.size()) << q << "\n" << quorin::json_write(*got);
    for (const auto& [name, value] : expected.members()) {
        const JsonValue* v = got->find(name);
        // Fatal because the next check dereferences v.
        ASSERT_TRUE(v) << q << ": " << name;
        EXPECT_TRUE(quorin::values_agree(value, *v, false))
            << q << ": " << name << " read " << quorin::json_write(*v) << ", documented " << quorin::json_write(value);
    }
}

TEST(PackQuestions, CountsAndShapes) {
    const auto& e = model();
    // The third counter takes each outcome that is neither SOLVED nor INVALID_INPUT, so a new kind
    // of outcome would show up as a wrong count for needs.
    std::size_t answered = 0, invalid = 0, needs = 0;
    for (const auto& f : e.forms) {
        const std::string outcome = f.find("outcome")->text();
        std::vector<std::string> members;
        for (const auto& [k, v] : f.members()) members.push_back(k);
        if (outcome == "SOLVED") {
            ++answered;
            // Comparing vectors fixes the order of the members as well as their names, so a form
            // with "q" ahead of "key" fails here.
            EXPECT_EQ(members, (std::vector<std::string>{"key", "q", "inputs", "outcome", "checks"}))
                << quorin::json_write(f);
        } else {
            EXPECT_EQ(members, (std::vector<std::string>{"q", "outcome"})) << quorin::json_write(f);
            EXPECT_EQ(f.size(), 2u) << quorin::json_write(f);
            (outcome == "INVALID_INPUT" ? invalid : needs)++;
        }
    }
    // The three counts below add up to this total (197 + 77 + 18 = 292), so adding a form to the
    // pack means changing the total and one of them.
    EXPECT_EQ(e.forms.size(), 292u);
    EXPECT_EQ(answered, 197u);
    EXPECT_EQ(invalid, 77u);
    EXPECT_EQ(needs, 18u);
    for (const auto& c : e.procedures) {
        EXPECT_FALSE(c.templates.empty()) << c.key;
        // TheModelEngineIsTheOneAskedAndSearched takes the first question of the first procedure,
        // which needs this list to be non-empty.
        EXPECT_FALSE(c.questions.empty()) << c.key;
    }
    // every form of the pack parses into the index
    EXPECT_EQ(quorin::capability_index_for(e)->forms.size(), e.forms.size());
}

// The result each documented question asks for, read off the question by hand (form_targets.json);
// every other answered form names none, and its answer leads with the primary result.
std::map<std::string, std::string> asked_results() {
    std::ifstream in(BAYES_FORM_TARGETS, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const auto parsed = quorin::json_parse(bytes.str());
    std::map<std::string, std::string> targets;
    if (!parsed || !parsed.value.is_array()) {
        // The ASSERT macros need a function returning void, so this records a plain failure and
        // hands back an empty map, which then also fails the caller's size check.
        ADD_FAILURE() << BAYES_FORM_TARGETS << " is not a JSON array";
        return targets;
    }
    // A question listed twice keeps its last target and takes one slot, so a duplicate row lowers
    // the size that the caller compares with 91.
    for (const auto& row : parsed.value.items()) targets[row.find("q")->text()] = row.find("target")->text();
    return targets;
}

TEST(PackQuestions, EveryDocumentedFormIsReadBack) {
    const auto& e = model();
    const auto targets = asked_results();
    EXPECT_EQ(targets.size(), 91u);
    std::size_t solved = 0, checks_solved = 0, refused_by_capability = 0;
    for (const auto& f : e.forms) {
        const std::string q = f.find("q")->text();
        const std::string outcome = f.find("outcome")->text();
        JsonValue reply = quorin::ask_question(e, q);
        // Refused forms are held to this too: a documented refusal must come from matching the
        // form, not from some other reading of the words.
        EXPECT_EQ(text(reply, "reading"), "form") << q << "\n" << quorin::json_write(reply);
        if (outcome != "SOLVED") {
            // For a refusal only the reading and the outcome are compared; the capability is
            // merely counted, since it may or may not be named.
            EXPECT_EQ(text(reply, "outcome"), outcome) << q;
            // an invalid variant of an answered form is refused by that capability's own checks
            if (reply.find("capability")->is_string()) ++refused_by_capability;
            continue;
        }
        const std::string key = f.find("key")->text();
        EXPECT_EQ(text(reply, "capability"), key) << q << "\n" << quorin::json_write(reply);
        expect_inputs(reply, *f.find("inputs"), q);
        const auto asked = targets.find(q);
        // A question without a row in the targets must carry an explicit null target. Leaving the
        // member out gives "absent" and fails.
        EXPECT_EQ(text(reply, "target"), asked == targets.end() ? "null" : asked->second) << q;
        // every procedure of the model is written: each documented form and check solves
        if (text(reply, "outcome") == "SOLVED") ++solved;
        EXPECT_EQ(text(reply, "outcome"), "SOLVED") << q << "\n" << quorin::json_write(reply);
        // Each check is a question of its own with its own inputs, and it must reach the same
        // capability as its parent form. Its target is not compared.
        for (const auto& check : f.find("checks")->items()) {
            const std::string cq = check.find("q")->text();
            JsonValue r = quorin::ask_question(e, cq);
            EXPECT_EQ(text(r, "capability"), key) << cq << "\n" << quorin::json_write(r);
            expect_inputs(r, *check.find("inputs"), cq);
            if (text(r, "outcome") == "SOLVED") ++checks_solved;
            EXPECT_EQ(text(r, "outcome"), "SOLVED") << cq << "\n" << quorin::json_write(r);
        }
    }
    std::cout << "[ pack forms ] " << solved << " answered forms and " << checks_solved << " checks solved; "
              << refused_by_capability << " documented refusals given by the capability itself\n";
    // The totals go into the test report as properties and are not asserted; a form that fails to
    // solve is already reported by the expectations in the loop.
    RecordProperty("answered_forms_solved", static_cast<int>(solved));
    RecordProperty("checks_solved", static_cast<int>(checks_solved));
}

// Every example question reads as its own capability, but for those that a documented form refuses
// without naming one (a covariance matrix that is not positive semi-definite, a missing input).
TEST(PackQuestions, ExampleQuestionsReadAsTheirCapability) {
    const auto& e = model();
    std::set<std::string> refused_by_form;
    for (const auto& f : e.forms)
        if (!f.find("key") && f.find("outcome")->text() != "SOLVED") refused_by_form.insert(f.find("q")->text());
    for (const auto& c : e.procedures)
        for (const auto& q : c.questions) {
            // The match is on the exact question text, so an example worded even slightly
            // differently from the refusing form is still tested.
            if (refused_by_form.contains(q)) continue;
            JsonValue reply = quorin::ask_question(e, q);
            // Only the capability is compared here, so an example that is read correctly but left
            // needing input passes.
            EXPECT_EQ(text(reply, "capability"), c.key) << q << "\n" << quorin::json_write(reply);
        }
}

// The model document's example questions, one per capability: 73 are answered as their own
// capability; the other five are left needing input by the stated reading too.
TEST(PackQuestions, TheModelDocumentsExampleQuestionsAreAnswered) {
    const auto doc = quorin::json_parse(bayes::model_document_json());
    ASSERT_TRUE(doc);
    // This points into doc, which therefore has to outlive the loop below.
    const JsonValue* caps = doc.value.find("caps");
    ASSERT_TRUE(caps && caps->is_object());
    std::set<std::string> unanswered;
    std::size_t answered = 0;
    for (const auto& [key, cap] : caps->members()) {
        const std::string q = cap.find("question")->text();
        const JsonValue reply = quorin::ask_question(model(), q);
        // Both conditions count: a question solved under another capability's key lands in the
        // unanswered set, and the set comparison below then names it.
        if (text(reply, "outcome") == "SOLVED" && text(reply, "capability") == key)
            ++answered;
        else
            unanswered.insert(key);
    }
    EXPECT_EQ(answered, 73u);
    EXPECT_EQ(unanswered,
              (std::set<std::string>{"normal_normal_posterior", "normal_normal_summary", "normal_posterior_predictive",
                                     "posterior_model_probabilities", "sequential_test_posterior"}));
}

TEST(PackQuestions, ThreadsReadTheSharedIndexAlike) {
    const auto& e = model();
    std::vector<std::string> questions;
    for (const auto& f : e.forms) questions.push_back(f.find("q")->text());
    std::vector<std::string> alone;
    // The reference replies are produced on this thread before any worker starts, so they are free
    // of interference.
    for (const auto& q : questions) alone.push_back(quorin::json_write(quorin::ask_question(e, q)));
    // Sized before the threads start, so the outer vector never reallocates under them. Each
    // worker appends only to its own element, which is why no lock is needed.
    std::vector<std::vector<std::string>> got(4);
    {
        // A jthread joins when destroyed, so the end of this block waits for all four workers.
        // Without the block, the comparison below would read got while it is still being filled.
        std::vector<std::jthread> threads;
        for (std::size_t t = 0; t < got.size(); ++t)
            threads.emplace_back([&, t] {
                // The slot number t is captured by value because the loop goes on changing it; the
                // questions and the engine are shared by reference.
                for (const auto& q : questions) got[t].push_back(quorin::json_write(quorin::ask_question(e, q)));
            });
    }
    for (const auto& g : got) {
        // Fatal, so that the indexing below stays within both vectors.
        ASSERT_EQ(g.size(), alone.size());
        for (std::size_t k = 0; k < g.size(); ++k) EXPECT_EQ(g[k], alone[k]) << questions[k];
    }
}

TEST(PackQuestions, TheModelEngineIsTheOneAskedAndSearched) {
    const auto& e = model();
    EXPECT_EQ(quorin::process_engine(), &e);
    // Comparing addresses shows that both calls share one index object; two equal copies would
    // fail.
    EXPECT_EQ(quorin::capability_index().get(), quorin::capability_index_for(e).get());
    const std::string q = e.procedures.front().questions.front();
    // The overload without an engine must give the same reply, byte for byte, as the one handed
    // the model's engine.
    EXPECT_EQ(quorin::json_write(quorin::ask_question(q)), quorin::json_write(quorin::ask_question(e, q)));
    std::string hit = quorin::search_capabilities("energy", 1);
    EXPECT_EQ(hit.front(), '[');
    EXPECT_NE(quorin::search_capabilities("beta credible interval", 1).find("\"key\":\"beta_credible_interval\""),
              std::string::npos);
}

TEST(PackQuestions, SearchFindsEveryCapabilityByItsName) {
    const auto& e = model();
    auto index = quorin::capability_index_for(e);
    for (const auto& c : e.procedures) {
        std::string out = quorin::search_index(*index, c.name, 1);
        // The closing quote is part of the searched text, so a longer key that merely starts with
        // c.key does not count as a hit.
        EXPECT_NE(out.find("\"key\":\"" + c.key + "\""), std::string::npos) << c.name << "\n" << out;
    }
}

}  // namespace
