// The model's figures function is installed in its Engine, and the engine's figures entry
// reaches it with the request's context.
#include "model_figures/capability_figures.hpp"

#include <gtest/gtest.h>

#include "core/request.hpp"
#include "figures/entry.hpp"
#include "lib.hpp"

namespace {

using namespace quorin;

TEST(ModelFiguresSlot, InstalledInTheModelsEngine) {
    const Engine& engine = bayes::model_engine();
    EXPECT_EQ(engine.figures, &bayes::capability_figures);
}

TEST(ModelFiguresSlot, UnknownIdsGiveNoFigures) {
    const Engine& engine = bayes::model_engine();
    const std::vector<InputEntry> inputs;
    const Answer answer;
    for (const char* key : {"rule_of_succession", "Beta_credible_interval", "beta_credible_interval ", "", "nothing"}) {
        SolveContext context(engine, key, inputs, answer, std::nullopt);
        EXPECT_TRUE(bayes::capability_figures(context).empty()) << key;
        EXPECT_EQ(context.solves, 0u);
    }
}

}  // namespace
