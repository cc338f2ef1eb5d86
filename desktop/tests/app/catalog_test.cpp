/*
 * Checks the catalog of models from raw text to finished lookup. read_catalog turns JSON into
 * models or an error text, keep_models then reduces them to a given list of ids, and model_catalog
 * holds the built-in result that find_catalog_model and topic_of search. The first two are tried
 * on small texts made here, the last on the real built-in entry.
 */
#include "app/catalog.hpp"

#include <gtest/gtest.h>

#include <string>

#include "base/fault.hpp"

namespace kalvor {
namespace {

// Builds one well-formed model as JSON, so that a case need spell out just the part it changes.
// The text in more is placed between "version" and "topics" and must bring its own leading comma,
// as in R"(, "extra": [1])".
std::string model(const std::string& id, const std::string& topics = "[]", const std::string& more = "") {
    return R"({"id": ")" + id + R"(", "display": "D", "field": "F", "summary": "S", "version": "1")" + more +
           R"(, "topics": )" + topics + "}";
}

const std::string_view kIds[] = {"mine"};

TEST(Catalog, KeepsOnlyTheBuiltInModelsInOrder) {
    auto read = read_catalog("[" + model("other") + "," +
                             model("mine", R"([{"name": "T", "caps": [["a", "A", "procedure"]]}])") + "," +
                             model("third") + "," + model("mine") + "]");
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.models.size(), 4u);
    // Of four models the two named "mine" remain. A repeated id is not merged, and the one with a
    // topic still comes before the one without, which shows that the order is kept.
    auto kept = keep_models(std::move(read.models), kIds);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].topics.size(), 1u);
    EXPECT_EQ(kept[0].topics[0].caps[0].name, "A");
    EXPECT_TRUE(kept[1].topics.empty());
}

TEST(Catalog, FormatRules) {
    struct Case {
        const char* what;
        std::string text;
        bool reads;
    };
    // Unknown keys are allowed, but a wrong shape, a null where text belongs or a repeated key
    // makes the whole text fail. That holds even when the mistake is in a model that would not be
    // kept, as in the case with the model "o".
    const Case cases[] = {
        {"empty list", "[]", true},
        {"not a list", model("mine"), false},
        {"empty topics", "[" + model("mine") + "]", true},
        {"unknown keys", "[" + model("mine", R"([{"name": "T", "caps": [], "x": {}}])", R"(, "extra": [1])") + "]",
         true},
        {"ids as plain strings", "[" + model("mine", R"([{"name": "T", "caps": ["a"]}])") + "]", false},
        {"triple of two", "[" + model("mine", R"([{"name": "T", "caps": [["a", "A"]]}])") + "]", false},
        {"triple of four", "[" + model("mine", R"([{"name": "T", "caps": [["a", "A", "procedure", "x"]]}])") + "]",
         false},
        {"triple with a number", "[" + model("mine", R"([{"name": "T", "caps": [["a", 1, "procedure"]]}])") + "]",
         false},
        {"topic without caps", "[" + model("mine", R"([{"name": "T"}])") + "]", false},
        {"topic name null", "[" + model("mine", R"([{"name": null, "caps": []}])") + "]", false},
        {"another model without summary",
         "[" + model("mine") + R"(, {"id": "o", "display": "D", "field": "F", "version": "1", "topics": []}])", false},
        {"version null",
         R"([{"id": "m", "display": "D", "field": "F", "summary": "S", "version": null, "topics": []}])", false},
        {"key twice", "[" + model("mine", "[]", R"(, "id": "again")") + "]", false},
        {"trailing characters", "[] []", false},
    };
    for (const Case& c : cases) {
        auto read = read_catalog(c.text);
        EXPECT_EQ(read.error.empty(), c.reads) << c.what << ": " << read.error;
    }
}

TEST(Catalog, BuiltInEntry) {
    const auto& catalog = model_catalog();
    ASSERT_EQ(catalog.size(), 1u);
    const IndexModel& m = catalog[0];
    EXPECT_EQ(m.id, "bayesian_statistics");
    EXPECT_EQ(m.display, "Bayesian Statistics");
    EXPECT_EQ(m.field, "Mathematics & Statistics");
    EXPECT_EQ(m.version, "1.5.0");
    EXPECT_FALSE(m.summary.empty());
    EXPECT_EQ(m.topics.size(), 12u);
    EXPECT_EQ(m.capability_count(), 78u);
    // The count check above lets the test go on after a failure, so this one must stop it before
    // the first topic is indexed.
    ASSERT_FALSE(m.topics.empty());
    EXPECT_EQ(m.topics[0].name, "Bayes factors and model comparison");
    ASSERT_FALSE(m.topics[0].caps.empty());
    EXPECT_EQ(m.topics[0].caps[0].id, "bayes_factor_normal_mean");
    EXPECT_EQ(m.topics[0].caps[0].name, "Bayes factor for a normal mean (known variance)");
    EXPECT_EQ(m.topics[0].caps[0].kind, "procedure");
    // A repeated call returns the same object, so the pointer found by the lookup below can be
    // compared with an address in it.
    EXPECT_EQ(&model_catalog(), &catalog);
    EXPECT_EQ(find_catalog_model("bayesian_statistics"), &catalog[0]);
    // Ids are matched with regard to case, and a model or capability that is not found gives a
    // null pointer.
    EXPECT_EQ(find_catalog_model("Bayesian_statistics"), nullptr);
    ASSERT_NE(m.topic_of("gauss_hermite_rule"), nullptr);
    EXPECT_EQ(m.topic_of("gauss_hermite_rule")->name, "Information and quadrature for Bayesian computation");
    EXPECT_EQ(m.topic_of("no_such_capability"), nullptr);
}

}  // namespace
}  // namespace kalvor
