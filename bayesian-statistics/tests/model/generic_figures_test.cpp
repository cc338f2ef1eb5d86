// The engine's generic figures of every capability's worked example: within the evaluation
// budget, at most four, each a well-formed SVG document that shows no non-finite number.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <string>
#include <vector>

#include "base/json.hpp"
#include "core/request.hpp"
#include "figures/generic.hpp"
#include "lib.hpp"
#include "structured_example.hpp"
#include "svg_check.hpp"

namespace {

using namespace quorin;

TEST(GenericFiguresOfTheModel, EveryWorkedExample) {
    const Engine& engine = bayes::model_engine();
    std::size_t capabilities = 0, with_figures = 0;
    std::vector<std::string> without;
    for (const Capability& c : engine.procedures) {
        auto request = bayes::structured_example_request(c.structured_example);
        if (!request) continue;
        SCOPED_TRACE(c.key);
        ++capabilities;
        const std::string answer = solve_json(engine, *request);
        ASSERT_TRUE(answer.starts_with(R"({"outcome":"SOLVED")")) << answer;
        const JsonValue parsed = json_parse(*request).value;
        std::vector<InputEntry> inputs;
        if (const JsonValue* in = parsed.find("inputs"); in && in->is_object())
            for (const auto& [name, value] : in->members())
                inputs.push_back(InputEntry{name, input_value_from_json(value)});
        auto slot = cached_solved_answer(make_request_cache_key(parsed));
        ASSERT_TRUE(slot);
        // The clock is off so that a slow machine draws the same figures; the evaluation cap
        // is then 120 solves.
        const auto figures = auto_figures(engine, c.key, inputs, std::nullopt, std::nullopt, std::nullopt, false,
                                          CachedSolve{std::move(slot->first), slot->second});
        std::size_t generic = 0;
        for (const Figure& f : figures) {
            SCOPED_TRACE(f.slug);
            EXPECT_TRUE(well_formed_svg(f.svg));
            EXPECT_EQ(f.svg.find("NaN"), std::string::npos);
            EXPECT_EQ(f.svg.find("inf\""), std::string::npos);
            EXPECT_EQ(f.svg.find("=\"inf"), std::string::npos);
            EXPECT_EQ(f.svg.find("=\"-inf"), std::string::npos);
            if (f.slug.find("-live-") != std::string::npos) ++generic;
        }
        EXPECT_LE(generic, 4u);
        if (generic > 0)
            ++with_figures;
        else
            without.push_back(c.key);
    }
    EXPECT_EQ(capabilities, engine.procedures.size());
    std::string list;
    for (const std::string& k : without) list += " " + k;
    RecordProperty("capabilities_without_generic_figures", list);
    std::printf("generic figures for %zu of %zu worked examples; none for:%s\n", with_figures, capabilities,
                list.c_str());
}

}  // namespace
