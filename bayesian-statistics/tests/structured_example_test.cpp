// Every capability of the built-in model answers its own structured example through the
// JSON solve: the example's call text is read into a request and must come back SOLVED.
// Capabilities whose procedure is still a placeholder are counted and left out, so the
// test grows as procedures land.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/json.hpp"
#include "core/request.hpp"
#include "lib.hpp"
#include "structured_example.hpp"

namespace {

TEST(StructuredExamples, CallTextsBecomeRequests) {
    EXPECT_EQ(bayes::structured_example_request(
                  "solve('morris_elementary_effects', outputs='[[1, 3, 4], [2, 3, 7]]', delta=0.5)"),
              R"({"key":"morris_elementary_effects","inputs":{"outputs":"[[1, 3, 4], [2, 3, 7]]","delta":"0.5"}})");
    EXPECT_EQ(bayes::structured_example_request("solve('uncertainty_sum', values='10, 4', note='say \"hi\"')"),
              R"({"key":"uncertainty_sum","inputs":{"values":"10, 4","note":"say \"hi\""}})");
    // A control character in a value is escaped, so the request stays one valid JSON text.
    const auto controls = bayes::structured_example_request(
        "solve('k', note='a\tb\x01"
        "c', n=1)");
    ASSERT_TRUE(controls);
    EXPECT_EQ(*controls, R"({"key":"k","inputs":{"note":"a\tb\u0001c","n":"1"}})");
    EXPECT_TRUE(quorin::json_parse(*controls)) << *controls;
    EXPECT_FALSE(bayes::structured_example_request("solve('x', a=[1, 2)"));
    EXPECT_FALSE(bayes::structured_example_request("compute('x', a=1)"));
    EXPECT_FALSE(bayes::structured_example_request("solve('x', a)"));
}

TEST(StructuredExamples, EveryWrittenCapabilitySolvesItsExample) {
    const quorin::Engine& engine = bayes::model_engine();
    ASSERT_EQ(engine.procedures.size(), 78u);
    int written = 0;
    for (const quorin::Capability& c : engine.procedures) {
        SCOPED_TRACE(c.structured_example);
        const bayes::CapabilityRow* row = bayes::find_capability_row(c.key);
        ASSERT_NE(row, nullptr);
        if (!bayes::procedure_written(*row)) continue;
        ++written;
        auto request = bayes::structured_example_request(c.structured_example);
        ASSERT_TRUE(request);
        EXPECT_NE(request->find("{\"key\":\"" + c.key + "\""), std::string::npos);
        const std::string answer = quorin::solve_json(engine, *request);
        auto parsed = quorin::json_parse(answer);
        ASSERT_TRUE(parsed) << answer;
        const quorin::JsonValue* outcome = parsed.value.find("outcome");
        ASSERT_TRUE(outcome) << answer;
        EXPECT_EQ(outcome->text(), "SOLVED") << answer;
    }
    std::printf("structured examples solved: %d of 78 capabilities written\n", written);
    EXPECT_EQ(written, 78);
}

}  // namespace
