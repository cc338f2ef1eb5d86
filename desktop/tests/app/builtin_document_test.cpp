// The built-in model document and catalog against the model pack and the engine: the program
// must never ship a document that reads to nothing, or texts that disagree with what is computed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "app/catalog.hpp"
#include "app/math_node.hpp"
#include "app/model_doc.hpp"
#include "ask/ask.hpp"
#include "base/json.hpp"
#include "core/explain.hpp"
#include "core/request.hpp"
#include "lib.hpp"

namespace kalvor {
namespace {

using quorin::JsonValue;

std::string_view document_text() { return bayes::builtin_models()[0].document; }

// The document is parsed once, on the first call, and the result is shared by the tests that
// follow. A reading error is recorded as a failure in whichever test calls first. The value then
// falls back to an empty ModelData, so a later loop over its caps runs zero times and checks
// nothing; look at the first failure before the rest.
const ModelData& strict_document() {
    static const ModelData data = [] {
        auto read = read_model_document(document_text());
        EXPECT_TRUE(read.data) << read.error;
        return read.data.value_or(ModelData{});
    }();
    return data;
}

// Kept in a static because find() and items() hand out pointers and references into this tree,
// which the tests hold while they walk the procedures. The parse result is taken without a check,
// so a pack that does not parse shows up at the first lookup.
const JsonValue& pack() {
    static const JsonValue value = quorin::json_parse(bayes::model_pack_json()).value;
    return value;
}

const std::vector<JsonValue>& procedures() { return pack().find("procedures")->items(); }

// Ids that have no explanation text. The count test compares membership here with a missing
// explanation for equality, so it fails both when an unlisted id lacks one and when a listed id
// gains one. The numbers must stay in step: 78 capabilities less these 5 give the 73 explanations
// expected below.
const std::set<std::string> kWithoutExplanation = {"beta_binomial_credible_interval", "gauss_hermite_rule",
                                                   "probability_rate_greater_gamma", "rule_of_succession",
                                                   "sobol_indices_interaction_model"};

TEST(BuiltInDocument, ReadsWithTheStatedCounts) {
    const ModelData& d = strict_document();
    EXPECT_EQ(d.id, "bayesian_statistics");
    EXPECT_EQ(d.dist, "bayesian-statistics-kalvor");
    EXPECT_EQ(d.display, "Bayesian Statistics");
    EXPECT_EQ(d.version, "1.5.0");
    EXPECT_EQ(d.caps.size(), 78u);
    EXPECT_EQ(d.explain.size(), 73u);
    int with_trees = 0;
    for (const auto& [id, cap] : d.caps) {
        // cond_math holds optional trees, one slot per condition, so a capability can have slots
        // and still no tree. It counts once however many trees it has, since adding the bool adds
        // 0 or 1.
        bool any = false;
        for (const auto& tree : cap.cond_math) any = any || tree.has_value();
        with_trees += any;
        EXPECT_EQ(cap.kind, "procedure") << id;
        EXPECT_FALSE(cap.target) << id;
        EXPECT_FALSE(cap.purpose.empty()) << id;
        EXPECT_FALSE(cap.eq.empty()) << id;
        EXPECT_FALSE(cap.question.empty()) << id;
        EXPECT_EQ(d.find_explain(id) == nullptr, kWithoutExplanation.count(id) == 1) << id;
        for (const auto& [symbol, entry] : cap.example) EXPECT_EQ(entry.unit, "") << id << " " << symbol;
    }
    EXPECT_EQ(with_trees, 59);

    // The program's own silent reader finds the same document.
    auto index = builtin_model_index("bayesian_statistics");
    ASSERT_TRUE(index);
    EXPECT_EQ(model_data(*index).caps.size(), 78u);
    // Comparing addresses, not contents, shows that a second call returns the same object and does
    // not build a new one.
    EXPECT_EQ(&model_data(*index), &model_data(*index));
    // The beginning of an id is not accepted as the id.
    EXPECT_FALSE(builtin_model_index("bayesian"));
}

TEST(BuiltInDocument, AgreesWithThePackBothWays) {
    const ModelData& d = strict_document();
    // Gathers the keys seen while going from pack to document, so that the last loop can go the
    // other way and find document entries the pack does not have.
    std::set<std::string> pack_keys;
    for (const JsonValue& p : procedures()) {
        const std::string& key = p.find("key")->text();
        pack_keys.insert(key);
        const CapData* cap = d.find_cap(key);
        ASSERT_NE(cap, nullptr) << key << " has no document entry";
        EXPECT_EQ(cap->name, p.find("name")->text()) << key;
        const auto& outputs = p.find("outputs")->items();
        // This has to stop the test on a mismatch, because the loop below indexes both output
        // lists with one counter. It also means that outputs must come in the pack's order.
        ASSERT_EQ(cap->outputs.size(), outputs.size()) << key;
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            EXPECT_EQ(cap->outputs[i].symbol, outputs[i].find("symbol")->text()) << key;
            EXPECT_FALSE(cap->outputs[i].meaning.empty()) << key;
        }
        std::set<std::string> inputs;
        for (const JsonValue& in : p.find("inputs")->items()) {
            const std::string& symbol = in.find("symbol")->text();
            inputs.insert(symbol);
            const JsonValue* required = in.find("required");
            // An input counts as required unless the pack says false outright: a missing
            // "required", or one that is not a boolean, is treated as true. The worked example may
            // therefore leave out an input only where the pack marks it optional.
            if (required == nullptr || !required->is_bool() || required->as_bool()) {
                EXPECT_TRUE(cap->example.count(symbol)) << key << ": the worked example lacks " << symbol;
            }
        }
        // The reverse check: a symbol in the example that the procedure does not take, such as a
        // misspelt one, fails here.
        for (const auto& [symbol, entry] : cap->example) EXPECT_TRUE(inputs.count(symbol)) << key << " " << symbol;
    }
    for (const auto& [id, cap] : d.caps) EXPECT_TRUE(pack_keys.count(id)) << id << " is not in the pack";
}

TEST(BuiltInDocument, AgreesWithTheCatalogBothWays) {
    const ModelData& d = strict_document();
    const IndexModel* m = find_catalog_model("bayesian_statistics");
    ASSERT_NE(m, nullptr);
    std::vector<std::string> catalog_order;
    for (const IndexTopic& t : m->topics) {
        for (const CatalogCapability& c : t.caps) {
            catalog_order.push_back(c.id);
            const CapData* cap = d.find_cap(c.id);
            ASSERT_NE(cap, nullptr) << c.id << " is in the catalog but not in the document";
            EXPECT_EQ(c.name, cap->name);
            EXPECT_EQ(c.kind, cap->kind);
        }
    }
    // Each catalog id was found in the document above, so equal counts together with no repeated
    // id mean that the two hold the same set. Either check alone would let a repeated id hide a
    // missing one.
    EXPECT_EQ(catalog_order.size(), d.caps.size());
    EXPECT_EQ(std::set<std::string>(catalog_order.begin(), catalog_order.end()).size(), catalog_order.size());

    // The document's own topics (never read by the program) list the same ids in the same order.
    auto raw = quorin::json_parse(document_text());
    ASSERT_TRUE(raw);
    std::vector<std::string> document_order;
    std::size_t topic = 0;
    for (const JsonValue& t : raw.value.find("topics")->items()) {
        // Guards the index on the next line, which also moves on to the next topic, when the
        // document lists more topics than the catalog.
        ASSERT_LT(topic, m->topics.size());
        EXPECT_EQ(t.find("name")->text(), m->topics[topic++].name);
        for (const JsonValue& id : t.find("caps")->items()) document_order.push_back(id.text());
    }
    EXPECT_EQ(document_order, catalog_order);
    EXPECT_EQ(raw.value.find("field")->text(), m->field);
    EXPECT_EQ(raw.value.find("summary")->text(), m->summary);
}

TEST(BuiltInDocument, RuleOfSuccessionAsStated) {
    const CapData* cap = strict_document().find_cap("rule_of_succession");
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->name, "Laplace's rule of succession");
    EXPECT_EQ(cap->kind, "procedure");
    ASSERT_EQ(cap->eq.size(), 1u);
    EXPECT_EQ(cap->eq[0].text, "P(next success) = (k+1)/(n+2)");
    EXPECT_EQ(cap->eq[0].style, 0);
    ASSERT_EQ(cap->conditions.size(), 2u);
    EXPECT_EQ(cap->conditions[0].text(), "0 <= k <= n");
    EXPECT_EQ(cap->conditions[1].text(), "uniform Beta(1, 1) prior");
    // The trees run parallel to the conditions by index. The second condition is plain words and
    // has no tree, yet it keeps an empty slot, so the size is 2 and not 1.
    ASSERT_EQ(cap->cond_math.size(), 2u);
    EXPECT_TRUE(cap->cond_math[0]);
    EXPECT_FALSE(cap->cond_math[1]);
    ASSERT_EQ(cap->outputs.size(), 2u);
    EXPECT_EQ(cap->outputs[0].symbol, "p_next");
    EXPECT_EQ(cap->outputs[1].symbol, "mle");
    EXPECT_EQ(cap->outputs[0].unit, "");
    EXPECT_EQ(cap->outputs[1].unit, "");
    EXPECT_EQ(cap->question, "Rule of succession: 7 successes in 10 trials. Probability the next trial is a success?");
    ASSERT_EQ(cap->example.size(), 2u);
    // Example values are held as text, not numbers. With k = 7 and n = 10 the formula above gives
    // (7+1)/(10+2) = 8/12, about 0.667.
    EXPECT_EQ(cap->example.at("successes").value, "7");
    EXPECT_EQ(cap->example.at("trials").value, "10");
    EXPECT_EQ(strict_document().find_explain("rule_of_succession"), nullptr);

    // The formula checked above is a single piece. This one shows that a formula can be split into
    // consecutive pieces with different styles: "BF" in style 0, then "10" in style 2.
    const CapData* bf = strict_document().find_cap("bayes_factor_point_null_binomial");
    ASSERT_NE(bf, nullptr);
    ASSERT_GE(bf->eq.size(), 2u);
    EXPECT_EQ(bf->eq[0].text, "BF");
    EXPECT_EQ(bf->eq[0].style, 0);
    EXPECT_EQ(bf->eq[1].text, "10");
    EXPECT_EQ(bf->eq[1].style, 2);
}

TEST(BuiltInDocument, EveryFormulaAndConditionTreeValidates) {
    for (const auto& [id, cap] : strict_document().caps) {
        ASSERT_TRUE(cap.math) << id;
        ASSERT_TRUE(cap.math->is_array() && !cap.math->items().empty()) << id;
        EXPECT_EQ(cap.math->items()[0].text(), "g") << id;
        // The validator returns a message when something is wrong and no value when the tree is
        // good. Turning no value into "" and comparing with "" makes a failing test print the
        // message itself.
        EXPECT_EQ(validate_math_node(*cap.math).value_or(""), "") << id;
        // A capability may have no condition trees at all, but once it has a list, the list needs
        // a slot for each condition or the indexes would no longer match.
        if (!cap.cond_math.empty()) {
            EXPECT_EQ(cap.cond_math.size(), cap.conditions.size()) << id;
        }
        for (const auto& tree : cap.cond_math) {
            if (tree) {
                EXPECT_EQ(validate_math_node(*tree).value_or(""), "") << id;
            }
        }
        for (const JsonValue& c : cap.conditions) EXPECT_TRUE(c.is_string()) << id;
    }
}

// The value of a worked-example text as the explanation context sees it: whole numbers and
// decimals as numbers, anything else (lists, words) as text.
JsonValue context_value(const std::string& text) {
    // Steps over one leading sign. An empty text or a lone "-" leaves start at the end, so number
    // begins as false and the text comes back as a string, without text[start] being read below.
    std::size_t start = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    bool number = start < text.size();
    for (std::size_t i = start; i < text.size(); ++i) {
        number = number && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.');
    }
    // A leading plus is dropped and a minus kept: "+3" becomes 3 and "-0.5" stays -0.5. A text
    // such as ".5" remains a string because of its first character, and so does "1e5", since the
    // letter is neither a digit nor a point.
    if (number && text[start] != '.') return JsonValue::number_text(text[0] == '+' ? text.substr(1) : text);
    return JsonValue::string(text);
}

// Takes each pack procedure through the whole path: the worked example becomes a JSON request, the
// engine's answer must be SOLVED, and the example's inputs and the answer's outputs together form
// the context that fills both explanation templates. The assertions end the test at the first
// failing procedure, so later ones are then not tried.
TEST(BuiltInDocument, WorkedExamplesSolveAndEveryTemplateFills) {
    const quorin::Engine& engine = bayes::model_engine();
    // Setting this variable prints the filled texts to stderr for reading; it does not change what
    // passes.
    const bool show = std::getenv("KALVOR_SHOW_EXPLANATIONS") != nullptr;
    for (const JsonValue& p : procedures()) {
        const std::string& key = p.find("key")->text();
        const CapData* cap = strict_document().find_cap(key);
        ASSERT_NE(cap, nullptr) << key;
        JsonValue inputs = JsonValue::object();
        JsonValue context_inputs = JsonValue::object();
        for (const JsonValue& in : p.find("inputs")->items()) {
            const std::string& symbol = in.find("symbol")->text();
            auto it = cap->example.find(symbol);
            // Inputs the example leaves out are not sent at all, so the engine must solve without
            // them.
            if (it == cap->example.end()) continue;
            // The engine gets the value as text, just as the document writes it, while the context
            // below gets it as a number where it reads as one.
            inputs.add(symbol, JsonValue::string(it->second.value));
            JsonValue entry = JsonValue::object();
            entry.add("value", context_value(it->second.value));
            entry.add("unit", JsonValue::string(""));
            context_inputs.add(symbol, std::move(entry));
        }
        JsonValue request = JsonValue::object();
        request.add("key", JsonValue::string(key));
        request.add("inputs", std::move(inputs));
        request.add("target", JsonValue::null());
        auto answer = quorin::json_parse(quorin::solve_json(engine, quorin::json_write(request)));
        ASSERT_TRUE(answer) << key;
        ASSERT_EQ(answer.value.find("outcome")->text(), "SOLVED")
            << key << ": " << answer.value.find("message")->text();

        const Explain* explain = strict_document().find_explain(key);
        // A procedure without an explanation has still been solved by this point; just the
        // template part is skipped.
        if (explain == nullptr) continue;
        JsonValue outputs = JsonValue::object();
        for (const JsonValue& row : answer.value.find("values")->items()) {
            JsonValue entry = JsonValue::object();
            // An answer row is an array with the symbol first, then the value and the unit.
            entry.add("value", row.items()[1]);
            entry.add("unit", row.items()[2]);
            outputs.add(row.items()[0].text(), std::move(entry));
        }
        JsonValue context = JsonValue::object();
        context.add("inputs", std::move(context_inputs));
        context.add("outputs", std::move(outputs));
        for (const auto* tmpl : {&explain->standard, &explain->short_text}) {
            // The assertion must come before the template is used: in **tmpl the first star
            // follows the pointer and the second opens the optional.
            ASSERT_TRUE(tmpl->has_value()) << key << ": both templates are written";
            auto filled = quorin::fill_explanation(**tmpl, context);
            EXPECT_TRUE(filled) << key << ": " << **tmpl;
            if (show && filled) std::cerr << key << ": " << *filled << "\n";
        }
    }
}

TEST(BuiltInDocument, ExampleQuestionsReadAsTheirOwnCapability) {
    const quorin::Engine& engine = bayes::model_engine();
    for (const auto& [id, cap] : strict_document().caps) {
        // The question shown for a capability has to lead back to that same capability when asked
        // as free text. A reply without a capability is compared as "", so it fails with the
        // question in the message.
        JsonValue reply = quorin::ask_question(engine, cap.question);
        const JsonValue* read = reply.find("capability");
        EXPECT_EQ(read != nullptr ? read->text() : "", id) << cap.question;
    }
}

}  // namespace
}  // namespace kalvor
