// The built-in model pack: its shape and the totals the engine and the question reader rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "dispatch.hpp"
#include "lib.hpp"

namespace {

using quorin::JsonValue;

const JsonValue& pack() {
    static const JsonValue value = [] {
        auto parsed = quorin::json_parse(bayes::model_pack_json());
        if (!parsed) ADD_FAILURE() << parsed.error->message();
        return parsed.value;
    }();
    return value;
}

const std::vector<JsonValue>& procedures() { return pack().find("procedures")->items(); }

std::string text_of(const JsonValue& object, std::string_view key) {
    const JsonValue* v = object.find(key);
    return v && v->is_string() ? v->text() : std::string();
}

TEST(ModelPack, TopLevelIdentityAndEmptyMembers) {
    const JsonValue& p = pack();
    ASSERT_TRUE(p.is_object());
    EXPECT_EQ(text_of(p, "model"), "bayesian_statistics");
    EXPECT_EQ(text_of(p, "distribution"), "bayesian-statistics-kalvor");
    EXPECT_EQ(text_of(p, "version"), "1.5.0");

    const JsonValue* kinds = p.find("kinds");
    ASSERT_TRUE(kinds && kinds->is_object());
    ASSERT_EQ(kinds->size(), 1u);
    const JsonValue* number = kinds->find("number");
    ASSERT_TRUE(number);
    EXPECT_EQ(text_of(*number, "unit"), "1");
    ASSERT_TRUE(number->find("difference") && number->find("difference")->is_bool());
    EXPECT_FALSE(number->find("difference")->as_bool());
    const JsonValue* dim = number->find("dim");
    ASSERT_TRUE(dim && dim->is_array());
    ASSERT_EQ(dim->size(), 8u);
    for (const JsonValue& d : dim->items()) EXPECT_EQ(d.text(), "0");

    for (const char* key : {"relations", "skipped", "forms"}) {
        ASSERT_TRUE(p.find(key) && p.find(key)->is_array()) << key;
    }
    EXPECT_EQ(p.find("relations")->size(), 0u);
    EXPECT_EQ(p.find("skipped")->size(), 0u);
    ASSERT_TRUE(p.find("labels") && p.find("labels")->is_object());
    EXPECT_EQ(p.find("labels")->size(), 0u);

    const JsonValue* terms = p.find("terms");
    ASSERT_TRUE(terms && terms->is_object());
    std::vector<std::string> term_keys;
    for (const auto& [k, v] : terms->members()) {
        term_keys.push_back(k);
        EXPECT_EQ(v.size(), 0u) << k;
    }
    EXPECT_EQ(term_keys, (std::vector<std::string>{"context", "implied", "kind_tags", "refine", "role_default_tags",
                                                   "sign", "unsupported"}));
}

TEST(ModelPack, EveryProcedureHasTheFifteenKeysAndAKnownTopic) {
    static const std::vector<std::string> keys = {
        "key",     "name",       "method",    "primary",     "inputs",
        "outputs", "conditions", "equations", "assumptions", "structured_example",
        "topic",   "keywords",   "templates", "questions",   "native"};
    static const std::set<std::string> topics = {"Bayes factors and model comparison",
                                                 "Bayes' theorem and conditional probability",
                                                 "conjugate priors",
                                                 "credible intervals",
                                                 "decision analysis",
                                                 "information and quadrature for Bayesian computation",
                                                 "Monte Carlo estimation",
                                                 "odds and likelihood ratios",
                                                 "posterior approximation",
                                                 "prior elicitation",
                                                 "sensitivity analysis",
                                                 "uncertainty propagation"};

    ASSERT_EQ(procedures().size(), 78u);
    std::set<std::string> seen_topics;
    std::set<std::string> seen_keys;
    for (const JsonValue& c : procedures()) {
        const std::string key = text_of(c, "key");
        SCOPED_TRACE(key);
        EXPECT_TRUE(seen_keys.insert(key).second);
        std::vector<std::string> have;
        for (const auto& [k, v] : c.members()) have.push_back(k);
        EXPECT_EQ(have, keys);

        EXPECT_FALSE(text_of(c, "name").empty());
        EXPECT_FALSE(text_of(c, "method").empty());
        EXPECT_TRUE(c.find("native")->is_bool() && c.find("native")->as_bool());
        for (const char* empty : {"conditions", "equations"}) {
            EXPECT_TRUE(c.find(empty)->is_array() && c.find(empty)->size() == 0) << empty;
        }
        EXPECT_TRUE(c.find("keywords")->is_array() && c.find("keywords")->size() == 0);
        EXPECT_TRUE(c.find("assumptions")->is_array() && c.find("assumptions")->size() > 0);
        EXPECT_EQ(text_of(c, "structured_example").rfind("solve('" + key + "', ", 0), 0u);

        const std::string topic = text_of(c, "topic");
        EXPECT_TRUE(topics.count(topic)) << topic;
        seen_topics.insert(topic);

        bool primary_found = false;
        for (const JsonValue& o : c.find("outputs")->items()) {
            std::vector<std::string> members;
            for (const auto& [k, v] : o.members()) members.push_back(k);
            EXPECT_EQ(members, (std::vector<std::string>{"symbol", "kind", "meaning", "expr"}));
            EXPECT_EQ(text_of(o, "kind"), "number");
            EXPECT_FALSE(text_of(o, "meaning").empty());
            ASSERT_TRUE(o.find("expr"));
            EXPECT_TRUE(o.find("expr")->is_null());
            primary_found |= text_of(o, "symbol") == text_of(c, "primary");
        }
        EXPECT_TRUE(primary_found) << "primary " << text_of(c, "primary");
    }
    EXPECT_EQ(seen_topics.size(), topics.size());
}

TEST(ModelPack, InputTotals) {
    std::size_t inputs = 0, required = 0, with_min = 0, with_min_length = 0;
    std::map<std::string, std::size_t> types;
    for (const JsonValue& c : procedures()) {
        for (const JsonValue& in : c.find("inputs")->items()) {
            SCOPED_TRACE(text_of(c, "key") + "." + text_of(in, "symbol"));
            ++inputs;
            const JsonValue* req = in.find("required");
            ASSERT_TRUE(req && req->is_bool());
            required += req->as_bool();
            const std::string type = text_of(in, "type");
            ++types[type];
            EXPECT_EQ(text_of(in, "kind"), "number");
            EXPECT_FALSE(text_of(in, "meaning").empty());

            if (const JsonValue* min = in.find("min")) {
                ++with_min;
                EXPECT_EQ(type, "integer");
                // Written as an integer, so that messages show "0", not "0.0".
                auto v = min->as_i64();
                ASSERT_TRUE(v);
                EXPECT_TRUE(*v == 0 || *v == 1);
            } else {
                EXPECT_NE(type, "integer");
            }
            if (const JsonValue* min_length = in.find("min_length")) {
                ++with_min_length;
                EXPECT_EQ(type, "vector");
                auto v = min_length->as_count();
                ASSERT_TRUE(v);
                EXPECT_GE(*v, 1u);
                EXPECT_LE(*v, 3u);
            } else {
                EXPECT_NE(type, "vector");
            }
            const JsonValue* choices = in.find("choices");
            EXPECT_EQ(choices != nullptr && choices->size() > 0, type == "choice");
            // Only what the pack reader reads: no other names or roles beside the meaning.
            static const std::set<std::string> known = {"symbol",     "kind",       "meaning",  "required",
                                                        "type",       "choices",    "min",      "max",
                                                        "min_length", "max_length", "max_rows", "max_columns"};
            for (const auto& [k, v] : in.members()) EXPECT_TRUE(known.count(k)) << k;
        }
    }
    EXPECT_EQ(inputs, 243u);
    EXPECT_EQ(required, 220u);
    EXPECT_EQ(with_min, 29u);
    EXPECT_EQ(with_min_length, 51u);
    EXPECT_EQ(types, (std::map<std::string, std::size_t>{
                         {"number", 149}, {"vector", 51}, {"integer", 29}, {"matrix", 11}, {"choice", 3}}));
}

TEST(ModelPack, ChoicesAreTheWordsTheProceduresCompare) {
    std::map<std::string, std::vector<std::string>> got;
    for (const JsonValue& c : procedures())
        for (const JsonValue& in : c.find("inputs")->items())
            if (const JsonValue* choices = in.find("choices"))
                for (const JsonValue& w : choices->items())
                    got[text_of(c, "key") + "." + text_of(in, "symbol")].push_back(w.text());
    EXPECT_EQ(
        got,
        (std::map<std::string, std::vector<std::string>>{
            {"decision_criteria_under_uncertainty.criterion",
             {"maximin", "maximax", "laplace", "minimax regret", "hurwicz"}},
            {"type_b_standard_uncertainty.distribution", {"rectangular", "triangular", "arcsine"}},
            {"uncertainty_function.function", {"exp", "ln", "log10", "sqrt", "sin", "cos", "tan", "reciprocal"}}}));
}

TEST(ModelPack, DeclaredInputsAreTheDispatchRows) {
    auto table = bayes::capability_table();
    ASSERT_EQ(procedures().size(), table.size());
    for (const JsonValue& c : procedures()) {
        const std::string key = text_of(c, "key");
        SCOPED_TRACE(key);
        const bayes::CapabilityRow* row = bayes::find_capability_row(key);
        ASSERT_NE(row, nullptr);
        std::vector<std::string> declared, passed;
        for (const JsonValue& in : c.find("inputs")->items()) declared.push_back(text_of(in, "symbol"));
        for (std::string_view n : row->inputs) passed.emplace_back(n);
        EXPECT_EQ(declared, passed);
    }
}

}  // namespace
