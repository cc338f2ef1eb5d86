// The covariance ellipses before and after a linear map: the ellipse geometry (by hand from the
// Cholesky factor) and the figure of the worked example and of the shapes it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "model_figures/capability_figures.hpp"
#include "model_figures/figure_fixture.hpp"
#include "model_figures/pieces.hpp"

namespace {

using namespace bayes::figure_test::prelude;

TEST(CovarianceEllipse, PointsFromTheCholeskyFactor) {
    auto e = bayes::figs::ellipse_points({{4, 0}, {0, 1}});
    ASSERT_TRUE(e);
    ASSERT_EQ(e->size(), 73u);
    EXPECT_DOUBLE_EQ(e->front().first, 2);
    EXPECT_DOUBLE_EQ(e->front().second, 0);
    EXPECT_NEAR((*e)[18].first, 0, 1e-15);  // a quarter turn
    EXPECT_DOUBLE_EQ((*e)[18].second, 1);
    EXPECT_NEAR(e->back().first, 2, 1e-15);
    EXPECT_NEAR(e->back().second, 0, 1e-15);

    // Unequal off-diagonal entries are averaged: s = 0.5, so l21 = 0.5 and l22 = sqrt(0.75).
    auto tilted = bayes::figs::ellipse_points({{1, 0.4}, {0.6, 1}});
    ASSERT_TRUE(tilted);
    EXPECT_DOUBLE_EQ(tilted->front().first, 1);
    EXPECT_DOUBLE_EQ(tilted->front().second, 0.5);
    EXPECT_DOUBLE_EQ((*tilted)[18].second, std::sqrt(0.75) + 0.5 * std::cos(M_PI / 2));

    for (const std::vector<std::vector<double>>& refused : {std::vector<std::vector<double>>{{1, 1}, {1, 1}},
                                                            {{0, 0}, {0, 1}},
                                                            {{-1, 0}, {0, 1}},
                                                            {{1, 0}},
                                                            {{1}, {0, 1}}})
        EXPECT_FALSE(bayes::figs::ellipse_points(refused));

    EXPECT_EQ(bayes::figs::largest_abs_coordinate({}, {}), 0);
    EXPECT_EQ(bayes::figs::largest_abs_coordinate({{-3, 1}}, {{NAN, 2}}), 3);
}

TEST(CovarianceEllipse, RowsFromJson) {
    auto rows = bayes::figs::json_number_rows(quorin::json_parse(R"([[1, "2.5", "x", true, null], []])").value);
    ASSERT_TRUE(rows);
    EXPECT_EQ(*rows, (std::vector<std::vector<double>>{{1, 2.5}, {}}));
    EXPECT_FALSE(bayes::figs::json_number_rows(quorin::json_parse("[[1], 2]").value));
    EXPECT_FALSE(bayes::figs::json_number_rows(quorin::json_parse("{}").value));
    EXPECT_TRUE(bayes::figs::json_number_rows(quorin::json_parse("[]").value)->empty());
}

TEST(CovarianceEllipse, WorkedExampleAndRefusedShapes) {
    auto s = solve_request("covariance_propagation_linear",
                           R"({"matrix": [[1, 1], [1, -1]], "covariance": [[0.04, 0.01], [0.01, 0.09]]})");
    ASSERT_EQ(s->answer.outcome, "SOLVED");
    auto figures = capability_figures(*s->context);
    ASSERT_EQ(figures.size(), 1u);
    const Figure& f = figures[0];
    EXPECT_EQ(f.slug, "covariance-propagation-linear-ellipses");
    EXPECT_EQ(f.kind, "ellipses");
    EXPECT_EQ(f.title, "Uncertainty ellipses before and after a linear map");
    EXPECT_TRUE(bayes::figure_test::well_formed_svg(f.svg));
    EXPECT_TRUE(bayes::figure_test::rasterises(f.svg));
    for (const char* text : {">output uncertainties 0.3873, 0.3317<", ">input Σ<", ">output A Σ Aᵀ<",
                             ">± uncertainties<", ">First component<", ">Second component<"})
        EXPECT_TRUE(has(f.svg, text)) << text;
    EXPECT_TRUE(f.caption.starts_with(
        "Linear propagation of a covariance: the input covariance [[0.04, 0.01], [0.01, 0.09]] through the matrix A = "
        "[[1, 1], [1, -1]] gives the computed output covariance [[0.15, -0.05], [-0.05, 0.11]] and uncertainties "
        "0.3873, 0.3317 (green bars along the axes)."))
        << f.caption;
    EXPECT_EQ(s->context->solves, 0u);

    const char* refused[] = {
        R"({"matrix": [[1, 1], [1, -1]], "covariance": [[1, 1], [1, 1]]})",  // singular input
        R"({"matrix": [[1, 0, 0], [0, 1, 0], [0, 0, 1]], "covariance": [[1, 0, 0], [0, 1, 0], [0, 0, 1]]})",
        R"({"matrix": [[1, 1]], "covariance": [[1, 0], [0, 1]]})",          // one output
        R"({"matrix": [[1, 1], [1, 1]], "covariance": [[1, 0], [0, 1]]})",  // singular output
    };
    for (const char* inputs : refused) {
        auto r = solve_request("covariance_propagation_linear", inputs);
        if (r->answer.outcome != "SOLVED") continue;
        EXPECT_TRUE(capability_figures(*r->context).empty()) << inputs;
    }
}

}  // namespace
