/*
 * Checks how a capability is turned into a form with one row per input or variable, and the
 * helpers for paths, titles, topics and filtering search hits. open_capability_record takes just
 * an id and fills the rows from the built-in model and its worked example. build_capability_form
 * is handed the engine, the document entry and the ids directly, which lets the formula case run
 * on a small engine made in the test. Several expected values are texts of the built-in document
 * and pack, so a change there must be carried over here.
 */
#include "app/capability_form.hpp"

#include <gtest/gtest.h>

#include <string>

#include "app/model_doc.hpp"
#include "lib.hpp"

namespace kalvor {
namespace {

// Keeps the order of the rows, so comparing the result also fixes the order in which they are
// shown.
std::vector<std::string> row_names(const CapabilityForm& form) {
    std::vector<std::string> names;
    for (const InputRow& r : form.rows) names.push_back(r.name);
    return names;
}

TEST(CapabilityForm, FromTheWorkedExample) {
    // The example lists "payoffs" and "criterion" but not the optional "optimism".
    const auto form = open_capability_record("decision_criteria_under_uncertainty");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->capability, "decision_criteria_under_uncertainty");
    EXPECT_EQ(form->model, "bayesian_statistics");
    EXPECT_FALSE(form->is_formula);
    EXPECT_FALSE(form->target);
    EXPECT_FALSE(form->opened_target);
    EXPECT_EQ(row_names(*form), (std::vector<std::string>{"payoffs", "criterion", "optimism"}));
    const InputRow& criterion = form->rows[1];
    EXPECT_EQ(criterion.input_type, "choice");
    EXPECT_EQ(criterion.choices,
              (std::vector<std::string>{"maximin", "maximax", "laplace", "minimax regret", "hurwicz"}));
    EXPECT_EQ(criterion.value, "maximin");
    EXPECT_EQ(form->rows[0].input_type, "matrix");
    EXPECT_EQ(form->rows[0].value, "[[100, -20], [40, 30], [60, 10]]");
    // An optional input missing from the example still gets a row, with an empty value and its
    // unit filled in, so that the user can supply it.
    const InputRow& optimism = form->rows[2];
    EXPECT_EQ(optimism.value, "");
    EXPECT_EQ(optimism.unit, "1");
    EXPECT_FALSE(optimism.required);
    EXPECT_TRUE(criterion.required);
    for (const InputRow& r : form->rows) {
        EXPECT_EQ(r.kind_unit, "1");
        EXPECT_TRUE(r.unitless());
        EXPECT_EQ(r.unit, "1");  // every worked example leaves the unit empty: the kind's
        // The opening value and unit are also kept as the example's own, so on a fresh form the
        // two pairs are equal.
        EXPECT_EQ(r.example_value, r.value);
        EXPECT_EQ(r.example_unit, r.unit);
        EXPECT_FALSE(r.meaning.empty());
    }
    // An unknown id and an empty one both give no form, not an empty form.
    EXPECT_FALSE(open_capability_record("no_such_capability"));
    EXPECT_FALSE(open_capability_record(""));
}

TEST(CapabilityForm, EveryCapabilityOpens) {
    const ModelData& data = model_data(*builtin_model_index("bayesian_statistics"));
    // Each example entry must arrive in the row of the same symbol with its text unchanged. Rows
    // without an example entry are not looked at here.
    for (const auto& [id, cap] : data.caps) {
        const auto form = open_capability_record(id);
        ASSERT_TRUE(form) << id;
        for (const auto& [symbol, entry] : cap.example) {
            const InputRow* row = form->find_row(symbol);
            ASSERT_TRUE(row) << id << " " << symbol;
            EXPECT_EQ(row->value, entry.value) << id << " " << symbol;
        }
    }
}

// A formula capability, which the built-in model has none of, through a small engine.
TEST(CapabilityForm, FormulaCapability) {
    quorin::Engine engine;
    // "length" is the one kind this engine knows. The variable "A" uses "area_kind", which is left
    // out on purpose to show that the form still opens, with an empty kind unit and a meaning made
    // from the kind's name.
    engine.kinds["length"] = {"length", "m", {}, false};
    quorin::Relation rel;
    rel.key = "area";
    rel.lhs = "A";
    rel.quantities = {{"A", "area_kind", "plain", "any", "", std::nullopt},
                      {"w", "length", "plain", "any", "width", std::nullopt},
                      {"h", "length", "plain", "any", "height", quorin::QuantityDefault{1.0, "m", {}, {}}}};
    engine.formulas.push_back(rel);
    CapData cap;
    cap.example["w"] = {"3", "cm"};
    // An empty unit in the example is filled in: "h" opens in "m", which is both its kind's unit
    // and its default's, whereas "w" keeps the "cm" it was given.
    cap.example["h"] = {"2", ""};
    cap.target = "w";
    auto form = build_capability_form(engine, &cap, "area", "m1");
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->is_formula);
    EXPECT_EQ(form->target, "w");
    EXPECT_EQ(form->opened_target, "w");
    ASSERT_EQ(form->rows.size(), 3u);
    EXPECT_EQ(form->rows[0].meaning, "area kind");  // no description: the kind's name
    EXPECT_EQ(form->rows[0].kind_unit, "");         // a kind the table lacks
    EXPECT_EQ(form->rows[1].unit, "cm");
    EXPECT_EQ(form->rows[2].unit, "m");
    EXPECT_TRUE(form->rows[1].required);
    // The default value given to "h" is what makes it optional; "w" has none and is required.
    EXPECT_FALSE(form->rows[2].required);
    EXPECT_EQ(form->rows[2].input_type, "number");

    cap.target = "nothing";
    form = build_capability_form(engine, &cap, "area", "m1");
    EXPECT_EQ(form->target, "A");  // a suggestion that names no variable: the primary quantity
    // Without a document entry the form is still built from the engine alone. There is no
    // suggested target, so the primary quantity "A" is used, and there are no example values to
    // put in the rows.
    form = build_capability_form(engine, nullptr, "area", "m1");
    EXPECT_EQ(form->target, "A");
    EXPECT_EQ(form->rows[1].value, "");
}

TEST(CapabilityPath, Splitting) {
    EXPECT_EQ(split_capability_path("m/c"), (std::pair<std::string_view, std::string_view>{"m", "c"}));
    // The split is at the first slash, so later slashes belong to the capability. An empty model
    // part is accepted, but a text without a slash gives no result.
    EXPECT_EQ(split_capability_path("m/c/d"), (std::pair<std::string_view, std::string_view>{"m", "c/d"}));
    EXPECT_EQ(split_capability_path("/c"), (std::pair<std::string_view, std::string_view>{"", "c"}));
    EXPECT_FALSE(split_capability_path("model"));
    EXPECT_EQ(capability_path("m", "c"), "m/c");
}

TEST(HitsWithInputs, Filter) {
    // The second hit has a known key under another model and the third an unknown key under the
    // right model. Neither can match an input name, so at most the first and last hits survive a
    // filter.
    const std::vector<SearchHit> hits = {make_search_hit("bayesian_statistics", "rule_of_succession", "", 1, ""),
                                         make_search_hit("other_model", "rule_of_succession", "", 1, ""),
                                         make_search_hit("bayesian_statistics", "no_such", "", 1, ""),
                                         make_search_hit("bayesian_statistics", "beta_binomial_posterior", "", 1, "")};
    auto keys = [](const std::vector<SearchHit>& v) {
        std::vector<std::string> out;
        for (const SearchHit& h : v) out.push_back(h.model_id + "/" + h.key);
        return out;
    };
    // No names means no filtering: even the hits whose inputs cannot be found are kept.
    EXPECT_EQ(hits_with_inputs(hits, {}).size(), 4u);
    // Names match without regard to case, and a hit must have all of them. The hits that remain
    // keep their order.
    const std::vector<std::string> both = {"SUCCESSES", "Trials"};
    EXPECT_EQ(keys(hits_with_inputs(hits, both)),
              (std::vector<std::string>{"bayesian_statistics/rule_of_succession",
                                        "bayesian_statistics/beta_binomial_posterior"}));
    // One name that is not an input is enough to drop a hit, although "successes" alone would
    // match.
    const std::vector<std::string> one_unknown = {"successes", "nothing"};
    EXPECT_TRUE(hits_with_inputs(hits, one_unknown).empty());
    const std::vector<std::string> alpha = {"alpha"};
    EXPECT_EQ(keys(hits_with_inputs(hits, alpha)),
              (std::vector<std::string>{"bayesian_statistics/beta_binomial_posterior"}));
}

TEST(CapabilityForm, TitleAndTopic) {
    const ModelData& data = model_data(*builtin_model_index("bayesian_statistics"));
    EXPECT_EQ(capability_title("rule_of_succession", data.find_cap("rule_of_succession")),
              "Laplace's rule of succession");
    // With no document entry the title is made from the id, with spaces for underscores.
    EXPECT_EQ(capability_title("some_thing_else", nullptr), "some thing else");
    EXPECT_EQ(capability_topic("bayes_factor_normal_mean"), "Bayes factors and model comparison");
    EXPECT_EQ(capability_topic("no_such"), "");
}

}  // namespace
}  // namespace kalvor
