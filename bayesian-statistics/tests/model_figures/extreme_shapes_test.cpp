// Every density figure of a shaped distribution at the smallest and the largest shapes its
// capability accepts, and what it draws there: the model's quantiles differenced, the density's
// formula where those quantiles collapse onto a few values (Beta(1e-6, 1e-6) was drawn as a flat
// trapezoid, its true density U-shaped), or no figure where neither can show a shape. Its ticks and
// its heading's limits always read apart ("1e+12" on every tick of a gamma density of shape 1e12).
// KALVOR_FIGURE_PNG_DIR=<folder> keeps each drawing as a PNG to look at.
#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <string>
#include <vector>

#include "model_figures/figure_fixture.hpp"

namespace {

using namespace bayes::figure_test::prelude;

enum class Draws { Quantiles, Formula, Nothing };

struct Extreme {
    const char* key;
    const char* inputs;
    Draws draws;
};

constexpr const char* kFormulaNote = "so its density is drawn from its formula at 200 points instead.";

// The texts of the elements of one class, in document order, with their x and y attributes.
struct Text {
    std::string x, y, content;
};
std::vector<Text> texts_of_class(const std::string& svg, const std::string& cls) {
    std::vector<Text> out;
    const std::regex element("<text class=\"" + cls + "\" x=\"([^\"]*)\" y=\"([^\"]*)\"[^>]*>([^<]*)</text>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element); it != std::sregex_iterator(); ++it)
        out.push_back({(*it)[1], (*it)[2], (*it)[3]});
    return out;
}

// The vertices of the first path of a class, in pixels.
std::vector<std::pair<double, double>> path_of_class(const std::string& svg, const std::string& cls) {
    std::vector<std::pair<double, double>> out;
    const std::string start = "<path class=\"" + cls + "\" d=\"";
    const auto at = svg.find(start);
    if (at == std::string::npos) return out;
    const auto end = svg.find('"', at + start.size());
    const std::string d = svg.substr(at + start.size(), end - at - start.size());
    const std::regex step("[ML]([-0-9.]+),([-0-9.]+)");
    for (auto it = std::sregex_iterator(d.begin(), d.end(), step); it != std::sregex_iterator(); ++it)
        out.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
    return out;
}

// Neighbouring tick labels of each axis differ, and a heading's "[a, b]" does not read "[a, a]".
void expect_readable(const Figure& f) {
    // x tick labels stand at y = 298, y tick labels at x = 90.
    std::vector<std::string> x, y;
    for (const Text& t : texts_of_class(f.svg, "quorinp-t")) (t.y == "298" ? x : y).push_back(t.content);
    for (const auto* labels : {&x, &y})
        for (std::size_t i = 1; i < labels->size(); ++i)
            EXPECT_NE((*labels)[i], (*labels)[i - 1]) << "ticks of " << f.slug;
    for (const Text& h : texts_of_class(f.svg, "quorinp-mt")) {
        std::smatch m;
        if (std::regex_search(h.content, m, std::regex("\\[([^,\\]]+), ([^\\]]+)\\]"))) {
            EXPECT_NE(m[1].str(), m[2].str()) << h.content;
        }
    }
}

std::string name_of(const Extreme& c) {
    std::string name = std::string(c.key) + "-" + c.inputs;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '.') ch = '_';
    return name;
}

// Shapes at their extremes: the smallest and the largest that each capability answers, among 5e-324,
// 1e-300, 1e-100, ..., 1, 1 + 2^-52, 1e6, 1e12, ..., 1e300 and the largest double.
const Extreme kExtremes[] = {
    {"beta_credible_interval", R"({"alpha": 5e-324, "beta": 5e-324})", Draws::Formula},
    {"beta_credible_interval", R"({"alpha": 1e20, "beta": 1e20})", Draws::Quantiles},
    {"beta_credible_interval", R"({"alpha": 1e12, "beta": 3})", Draws::Formula},
    {"beta_hdi", R"({"alpha": 1.0000000000000002, "beta": 1.0000000000000002})", Draws::Quantiles},
    {"beta_hdi", R"({"alpha": 1e30, "beta": 1e30})", Draws::Nothing},
    {"beta_binomial_posterior", R"({"alpha": 5e-324, "beta": 5e-324, "successes": 3, "trials": 10})", Draws::Formula},
    {"beta_binomial_posterior",
     R"({"alpha": 1.7976931348623157e308, "beta": 1.7976931348623157e308, "successes": 3, "trials": 10})",
     Draws::Nothing},
    {"map_beta_binomial", R"({"alpha": 5e-324, "beta": 5e-324, "successes": 3, "trials": 10})", Draws::Quantiles},
    {"map_beta_binomial",
     R"({"alpha": 1.7976931348623157e308, "beta": 1.7976931348623157e308, "successes": 3, "trials": 10})",
     Draws::Nothing},
    {"beta_prior_from_mean_sd", R"({"mean": 0.5, "sd": 0.4999999})", Draws::Formula},
    {"beta_prior_from_mean_sd", R"({"mean": 0.5, "sd": 1e-100})", Draws::Nothing},
    {"laplace_approximation_beta", R"({"alpha": 1.0000000000000002, "beta": 1.0000000000000002})", Draws::Quantiles},
    {"laplace_approximation_beta", R"({"alpha": 1.7976931348623157e308, "beta": 1.7976931348623157e308})",
     Draws::Nothing},
    {"laplace_approximation_beta", R"({"alpha": 1e12, "beta": 3})", Draws::Formula},
    {"kl_divergence_beta", R"({"alpha1": 1e-300, "beta1": 1e-300, "alpha2": 2, "beta2": 2})", Draws::Formula},
    {"kl_divergence_beta", R"({"alpha1": 1e-4, "beta1": 1e-4, "alpha2": 2, "beta2": 2})", Draws::Formula},
    {"kl_divergence_beta", R"({"alpha1": 1e15, "beta1": 1e15, "alpha2": 2, "beta2": 2})", Draws::Quantiles},
    {"ab_test_probability_beta", R"({"alpha_a": 5e-324, "beta_a": 5e-324, "alpha_b": 2, "beta_b": 2})", Draws::Formula},
    {"ab_test_probability_beta", R"({"alpha_a": 1e12, "beta_a": 1e12, "alpha_b": 2, "beta_b": 2})", Draws::Quantiles},
    {"beta_posterior_tail_probability", R"({"alpha": 1e-320, "beta": 1e-320, "threshold": 0.5})", Draws::Nothing},
    {"beta_posterior_tail_probability", R"({"alpha": 1e6, "beta": 1e6, "threshold": 0.5})", Draws::Quantiles},
    {"gamma_credible_interval", R"({"shape": 5e-324, "rate": 1})", Draws::Nothing},
    {"gamma_credible_interval", R"({"shape": 1e300, "rate": 1})", Draws::Nothing},
    {"gamma_hdi", R"({"shape": 1.0000000000000002, "rate": 1})", Draws::Quantiles},
    {"gamma_hdi", R"({"shape": 1e12, "rate": 1})", Draws::Quantiles},
    {"gamma_hdi", R"({"shape": 1.7976931348623157e308, "rate": 1})", Draws::Nothing},
    {"gamma_poisson_posterior", R"({"shape": 5e-324, "rate": 1, "counts": [0]})", Draws::Nothing},
    {"gamma_poisson_posterior", R"({"shape": 1.7976931348623157e308, "rate": 1, "counts": [0]})", Draws::Nothing},
    {"gamma_exponential_posterior", R"({"shape": 5e-324, "rate": 1, "times": [1]})", Draws::Nothing},
    {"gamma_exponential_posterior", R"({"shape": 1.7976931348623157e308, "rate": 1, "times": [1]})", Draws::Nothing},
    {"map_gamma_poisson", R"({"shape": 1.0000000000000002, "rate": 1, "counts": [0]})", Draws::Quantiles},
    {"map_gamma_poisson", R"({"shape": 1.7976931348623157e308, "rate": 1, "counts": [0]})", Draws::Nothing},
    {"probability_rate_greater_gamma", R"({"shape1": 5e-324, "rate1": 1, "shape2": 2, "rate2": 1})", Draws::Nothing},
    {"probability_rate_greater_gamma", R"({"shape1": 1.7976931348623157e308, "rate1": 1, "shape2": 2, "rate2": 1})",
     Draws::Nothing},
    {"normal_normal_posterior", R"({"prior_mean": 0, "prior_sd": 1e-100, "sigma": 1, "data": [1]})", Draws::Quantiles},
    {"normal_normal_posterior", R"({"prior_mean": 0, "prior_sd": 1e100, "sigma": 1, "data": [1]})", Draws::Quantiles},
    {"kl_divergence_normal", R"({"mean1": 0, "sd1": 1e-100, "mean2": 0, "sd2": 1})", Draws::Quantiles},
    {"kl_divergence_normal", R"({"mean1": 0, "sd1": 1e100, "mean2": 0, "sd2": 1})", Draws::Quantiles},
};

TEST(ExtremeShapes, EveryDensityFigureDrawsItsShapeOrNothing) {
    for (const Extreme& c : kExtremes) {
        SCOPED_TRACE(std::string(c.key) + " " + c.inputs);
        const Drawn d = draw(c.key, c.inputs);
        std::vector<const Figure*> densities;
        for (const Figure& f : d.figures) {
            expect_readable(f);
            bayes::figure_test::save_png_if_asked(f.svg, name_of(c) + "-" + f.slug);
            if (f.kind == "density") densities.push_back(&f);
        }
        if (c.draws == Draws::Nothing) {
            EXPECT_TRUE(densities.empty());
            continue;
        }
        EXPECT_EQ(densities.size(), 1u);
        if (densities.size() == 1) {
            EXPECT_EQ(has(densities[0]->caption, kFormulaNote), c.draws == Draws::Formula) << densities[0]->caption;
        }
    }
}

// The shapes the issue saw drawn wrong, drawn right.
TEST(ExtremeShapes, AVanishingBetaShapeIsDrawnUShaped) {
    const Drawn d = draw("beta_credible_interval", R"({"alpha": 1e-6, "beta": 1e-6})");
    ASSERT_EQ(d.figures.size(), 1u);
    const auto curve = path_of_class(d.figures[0].svg, "quorinp-c");
    ASSERT_EQ(curve.size(), 200u);
    // Pixels grow downwards: both ends stand far above the middle, the two halves mirror each other.
    const double middle = curve[100].second;
    EXPECT_LT(curve.front().second, middle - 100);
    EXPECT_LT(curve.back().second, middle - 100);
    for (std::size_t i = 0; i < 100; ++i) EXPECT_NEAR(curve[i].second, curve[199 - i].second, 0.11) << i;
    EXPECT_TRUE(has(d.figures[0].caption, "The model's quantiles of Beta(1e-06, 1e-06) collapse onto a few values"));

    const Drawn kl = draw("kl_divergence_beta", R"({"alpha1": 1e-4, "beta1": 1e-4, "alpha2": 2, "beta2": 2})");
    ASSERT_EQ(kl.figures.size(), 1u);
    const auto p = path_of_class(kl.figures[0].svg, "quorinp-c");
    ASSERT_EQ(p.size(), 200u);  // not one straight line
    EXPECT_LT(p.front().second, p[100].second);
    EXPECT_LT(p.back().second, p[100].second);
}

TEST(ExtremeShapes, TicksAndHeadingOfAHugeShapeReadApart) {
    const Drawn gamma = draw("gamma_hdi", R"({"shape": 1e12, "rate": 1})");
    ASSERT_EQ(gamma.figures.size(), 1u);
    const auto headings = texts_of_class(gamma.figures[0].svg, "quorinp-mt");
    ASSERT_EQ(headings.size(), 1u);
    // 1e+12 put the upper limit 2e6 above the lower beside their width 3.92e6; the full name of the
    // interval leaves no room for the digits that place it.
    EXPECT_EQ(headings[0].content, "interval [9.99998e+11, 1.000002e+12]");
    std::vector<std::string> x;
    for (const Text& t : texts_of_class(gamma.figures[0].svg, "quorinp-t"))
        if (t.y == "298") x.push_back(t.content);
    ASSERT_GE(x.size(), 2u);
    for (std::size_t i = 1; i < x.size(); ++i) EXPECT_NE(x[i], x[i - 1]);

    const Drawn laplace = draw("laplace_approximation_beta", R"({"alpha": 1e12, "beta": 3})");
    ASSERT_EQ(laplace.figures.size(), 1u);
    std::vector<std::string> lx;
    for (const Text& t : texts_of_class(laplace.figures[0].svg, "quorinp-t"))
        if (t.y == "298") lx.push_back(t.content);
    ASSERT_GE(lx.size(), 2u);
    for (std::size_t i = 1; i < lx.size(); ++i) EXPECT_NE(lx[i], lx[i - 1]);
    EXPECT_NE(lx.front(), "1");
}

}  // namespace
