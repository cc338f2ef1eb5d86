// The built-in model answering requests end to end: engine solve, compute dispatch, procedure,
// runner and residual check.
#include <gtest/gtest.h>

#include <string>

#include "base/json.hpp"
#include "core/request.hpp"
#include "lib.hpp"

namespace {

quorin::JsonValue answer(std::string_view request) {
    auto parsed = quorin::json_parse(quorin::solve_json(bayes::model_engine(), request));
    EXPECT_TRUE(parsed) << parsed.error->message();
    return parsed.value;
}

std::string text(const quorin::JsonValue& o, std::string_view key) {
    const quorin::JsonValue* v = o.find(key);
    return v ? v->text() : std::string("(absent)");
}

TEST(ModelSolve, ASolvedRequestCarriesThePrimaryOutput) {
    auto a = answer(R"({"key":"beta_hdi","inputs":{"alpha":"2","beta":"2","level":"0.5"}})");
    EXPECT_EQ(text(a, "outcome"), "SOLVED") << quorin::json_write(a);
    EXPECT_EQ(text(a, "value"), "0.326351822333") << quorin::json_write(a);
}

TEST(ModelSolve, AProceduresValueErrorIsInvalidInputUnderTheCapabilitysName) {
    auto a = answer(R"({"key":"beta_hdi","inputs":{"alpha":"1","beta":"2"}})");
    EXPECT_EQ(text(a, "outcome"), "INVALID_INPUT") << quorin::json_write(a);
    EXPECT_EQ(text(a, "message"),
              "Highest-density interval of a beta distribution: the highest-density interval is computed for "
              "unimodal Beta with alpha > 1 and beta > 1.");
}

}  // namespace
