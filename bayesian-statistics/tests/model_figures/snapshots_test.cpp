// One small whole-document snapshot per kind of the model's figures, so that a change of the
// drawing shows up in review. Rewrite them with KALVOR_UPDATE_SNAPSHOTS=1 after a deliberate
// change, and look at the difference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "model_figures/capability_figures.hpp"
#include "model_figures/figure_fixture.hpp"

namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(ModelFigureSnapshots, OnePerKind) {
    const struct {
        const char* name;
        const char* key;
        const char* inputs;
        std::size_t figure;
    } cases[] = {
        {"density", "beta_credible_interval", R"({"alpha": 2, "beta": 3, "level": 0.9})", 0},
        {"intervals", "uncertainty_sum", R"({"values": "10, 4", "uncertainties": "0.3, 0.4"})", 0},
        {"stems", "bayes_factor_binomial_simple", R"({"successes": 1, "trials": 2, "p0": 0.5, "p1": 0.8})", 0},
        {"heatmap", "beta_binomial_posterior", R"({"alpha": 1, "beta": 1, "successes": 1, "trials": 2})", 1},
    };
    const bool update = std::getenv("KALVOR_UPDATE_SNAPSHOTS") != nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = bayes::figure_test::solve_request(c.key, c.inputs);
        const auto figures = bayes::capability_figures(*s->context);
        ASSERT_GT(figures.size(), c.figure);
        EXPECT_EQ(figures[c.figure].kind, c.name);
        const std::string path = std::string(BAYES_FIGURE_SNAPSHOTS) + "/" + c.name + ".svg";
        if (update) {
            std::ofstream(path, std::ios::binary) << figures[c.figure].svg;
            continue;
        }
        EXPECT_EQ(figures[c.figure].svg, read_file(path)) << "rewrite with KALVOR_UPDATE_SNAPSHOTS=1 if intended";
    }
}

}  // namespace
