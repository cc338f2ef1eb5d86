// The engine's pack reader over the built-in model pack.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/json.hpp"
#include "core/pack.hpp"
#include "lib.hpp"

namespace {

// Loads the pack with quorin::load_pack and checks the result: single fields first, then the one
// quantity kind, then a pass over the procedures that tallies their inputs. The load is tested
// with ASSERT because the lines after it reach into the engine, which is there only when ok()
// holds.
TEST(BuiltInPack, ReadsIntoTheEngine) {
    auto engine = quorin::load_pack(bayes::model_pack_json());
    ASSERT_TRUE(engine.ok()) << engine.error().message;
    EXPECT_EQ(engine->model, "bayesian_statistics");
    EXPECT_EQ(engine->distribution, "bayesian-statistics-kalvor");
    EXPECT_EQ(engine->version, "1.5.0");
    EXPECT_EQ(engine->procedures.size(), 78u);
    EXPECT_TRUE(engine->formulas.empty());
    // The question forms come over unchanged, as many as the pack holds.
    auto raw = quorin::json_parse(bayes::model_pack_json());
    // The form count to expect is read from the same JSON, so adding forms to the pack needs no
    // edit here.
    ASSERT_TRUE(raw);
    EXPECT_EQ(engine->forms.size(), raw.value.find("forms")->size());
    EXPECT_TRUE(engine->labels.empty());
    EXPECT_TRUE(engine->terms.is_object());
    EXPECT_EQ(engine->compute, nullptr);
    EXPECT_EQ(engine->figures, nullptr);

    ASSERT_EQ(engine->kinds.size(), 1u);
    const quorin::QuantityKind& number = engine->kinds.at("number");
    EXPECT_EQ(number.unit, "1");
    EXPECT_FALSE(number.difference);
    for (const quorin::Exponent& e : number.dim) EXPECT_EQ(e, (quorin::Exponent{0, 1}));

    std::size_t inputs = 0, required = 0, with_min = 0, with_min_length = 0;
    std::map<std::string, int> types;
    for (const quorin::Capability& c : engine->procedures) {
        EXPECT_TRUE(c.native) << c.key;
        EXPECT_FALSE(c.primary.empty()) << c.key;
        for (const quorin::OutputDecl& o : c.outputs) EXPECT_FALSE(o.expr.has_value()) << c.key;
        for (const quorin::InputDecl& in : c.inputs) {
            ++inputs;
            required += in.required;
            with_min += in.min.has_value();
            with_min_length += in.min_length.has_value();
            ++types[in.type];
            if (in.min) {
                EXPECT_TRUE(in.min->text == "0" || in.min->text == "1") << c.key << " " << in.symbol;
            }
        }
    }
    EXPECT_EQ(inputs, 243u);
    EXPECT_EQ(required, 220u);
    EXPECT_EQ(with_min, 29u);
    EXPECT_EQ(with_min_length, 51u);
    // The counts by type add up to the input total: 149 + 51 + 29 + 11 + 3 = 243. A pack change
    // that adds one vector input must raise both figures, and with_min_length as well if that
    // input declares a minimum length.
    EXPECT_EQ(types, (std::map<std::string, int>{
                         {"number", 149}, {"vector", 51}, {"integer", 29}, {"matrix", 11}, {"choice", 3}}));
}

}  // namespace
