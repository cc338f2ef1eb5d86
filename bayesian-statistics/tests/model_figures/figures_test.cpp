// The model's own figures of the first table, checked by their texts: slugs, kinds, titles,
// headlines, captions and the nested solves they spend.
#include "model_figures/capability_figures.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_figures/figure_fixture.hpp"
#include "model_figures/pieces.hpp"

namespace {

using namespace bayes::figure_test::prelude;

// The request solved is beta_credible_interval in all cases, so the answer would be good enough to
// draw from. Only the context's key differs, by case, by a space or entirely, which pins the empty
// result on the key comparison.
TEST(ModelFiguresDispatch, ExactIdsOnly) {
    const char* others[] = {"rule_of_succession",
                            "Beta_credible_interval",
                            " beta_credible_interval",
                            "beta_credible_interval ",
                            "not an id",
                            "",
                            "normal_normal_summary"};
    for (const char* key : others) {
        auto s = solve_request("beta_credible_interval", R"({"alpha": 2, "beta": 3})", key);
        EXPECT_TRUE(capability_figures(*s->context).empty()) << "'" << key << "'";
        // An unknown key must be turned away before nested solves are made, not after.
        EXPECT_EQ(s->context->solves, 0u);
    }
}

// Beta(1, 1) is uniform, so its quantile at p is p itself. A 90 % interval leaves 0.05 in each
// tail, which gives [0.05, 0.95] and the median 0.5 without a table.
TEST(BetaIntervalFigure, HeadlineWithAndWithoutLevel) {
    auto with = draw("beta_credible_interval", R"({"alpha": 1, "beta": 1, "level": 0.9})");
    ASSERT_EQ(with.figures.size(), 1u);
    const Figure& f = with.figures[0];
    EXPECT_EQ(f.slug, "beta-credible-interval-density");
    EXPECT_EQ(f.kind, "density");
    EXPECT_EQ(f.title, "Equal-tailed credible interval of a Beta density");
    EXPECT_TRUE(has(f.svg, "viewBox=\"0 0 520 340\""));
    EXPECT_TRUE(has(f.svg, ">90 % interval [0.05, 0.95]<"));
    EXPECT_TRUE(has(f.svg, ">median 0.5<"));
    EXPECT_TRUE(f.caption.starts_with(
        "The Beta(1, 1) density, drawn from the model's quantiles at about 60 cumulative probabilities (the "
        "probability of each small interval divided by its width). Shaded: the computed 90 % equal-tailed credible "
        "interval [0.05, 0.95], the same probability left in each tail; dashed: the computed median 0.5."))
        << f.caption;
    // The caption speaks of about 60 cumulative probabilities while 30 solves are spent, because
    // one equal-tailed interval supplies two quantiles, its lower and its upper end.
    EXPECT_EQ(with.solves, 30u);

    auto without = draw("beta_credible_interval", R"({"alpha": 1, "beta": 1})");
    ASSERT_EQ(without.figures.size(), 1u);
    // With no level in the request the headline carries no percentage, although the ends are those
    // of 95 %: 0.025 is left in each tail.
    EXPECT_TRUE(has(without.figures[0].svg, ">interval [0.025, 0.975]<"));
    EXPECT_TRUE(has(without.figures[0].caption, "Shaded: the computed equal-tailed credible interval ["));

    auto gamma = draw("gamma_credible_interval", R"({"shape": 2, "rate": 1, "level": 0.9})");
    ASSERT_EQ(gamma.figures.size(), 1u);
    EXPECT_EQ(gamma.figures[0].title, "Equal-tailed credible interval of a gamma density");
    EXPECT_TRUE(gamma.figures[0].caption.starts_with("The Gamma(2, 1) density"));
    EXPECT_TRUE(has(gamma.figures[0].svg, ">λ<"));
}

// The level decides whether the equal-tailed interval is drawn for comparison. It costs one solve
// on top of the 30 for the curve, so the count is 31 with a level and 30 without.
TEST(BetaHdiFigure, EqualTailedVerticalsOnlyWithALevel) {
    auto with = draw("beta_hdi", R"({"alpha": 2, "beta": 5, "level": 0.9})");
    ASSERT_EQ(with.figures.size(), 1u);
    EXPECT_EQ(with.solves, 31u);
    EXPECT_TRUE(has(with.figures[0].caption, "The Beta(2, 5) density at level 0.9, drawn"));
    EXPECT_TRUE(has(with.figures[0].caption, " Dashed verticals: the equal-tailed interval ["));
    EXPECT_TRUE(has(with.figures[0].svg, ">equal-tailed<"));

    auto without = draw("beta_hdi", R"({"alpha": 2, "beta": 5})");
    ASSERT_EQ(without.figures.size(), 1u);
    EXPECT_EQ(without.solves, 30u);
    EXPECT_TRUE(has(without.figures[0].caption, "so no shorter interval holds the same probability. Your inputs"))
        << without.figures[0].caption;
    // The text is searched without its opening bracket, so a label that merely ends in these words
    // would fail the test as well.
    EXPECT_FALSE(has(without.figures[0].svg, "equal-tailed<"));
}

// The first row comes from the answer already at hand, so the solves are one fewer than the
// labels: five rows take 4, four rows take 3. Rows multiply the given counts, 7/50 by 2, 4, 8 and
// 16, or 10/40 by 4 at each step. With no data there is nothing to multiply, and the rows go from
// 0/0 to 5/10 and on by fours.
TEST(IntervalRowFigures, RowsOfMoreData) {
    const struct {
        const char* key;
        const char* inputs;
        std::vector<std::string> labels;
        std::size_t solves;
    } cases[] = {
        {"jeffreys_interval",
         R"({"successes": 7, "trials": 50, "level": 0.95})",
         {"7/50", "14/100", "28/200", "56/400", "112/800"},
         4},
        {"beta_binomial_credible_interval",
         R"({"alpha": 1, "beta": 1, "successes": 0, "trials": 0, "level": 0.9})",
         {"0/0", "5/10", "20/40", "80/160", "320/640"},
         4},
        {"beta_binomial_credible_interval",
         R"({"alpha": 1, "beta": 1, "successes": 10, "trials": 40})",
         {"10/40", "40/160", "160/640", "640/2560"},
         3},
        {"beta_binomial_credible_interval",
         R"({"alpha": 1, "beta": 1, "successes": 3, "trials": 10})",
         {"3/10", "12/40", "48/160", "192/640"},
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.inputs);
        auto d = draw(c.key, c.inputs);
        ASSERT_EQ(d.figures.size(), 1u);
        EXPECT_EQ(d.figures[0].kind, "intervals");
        EXPECT_EQ(d.solves, c.solves);
        // The angle brackets make the label match the whole text of an element; a bare 5/10 would
        // also be found inside 5/100.
        for (const std::string& l : c.labels) EXPECT_TRUE(has(d.figures[0].svg, ">" + l + "<")) << l;
        EXPECT_EQ(count_of(d.figures[0].svg, "class=\"quorinp-c2\""), 3u);  // one highlighted row
    }
}

// Jeffreys intervals of 7 of 50 and its multiples (gen/figure_values.py).
TEST(IntervalRowFigures, JeffreysRowTexts) {
    // The proportion stays 0.14 in all rows, so only the amount of data changes. The width falls
    // from about 0.190 at 7/50 to 0.048 at 112/800, close to the fourfold narrowing that sixteen
    // times the data should bring.
    auto d = draw("jeffreys_interval", R"({"successes": 7, "trials": 50, "level": 0.95})");
    ASSERT_EQ(d.figures.size(), 1u);
    EXPECT_TRUE(has(d.figures[0].caption,
                    "Jeffreys 95 % intervals for a proportion, starting from the counts given (7 of 50) and "
                    "multiplying both by 2, 4, 8 and 16; intervals and posterior means (dots) computed by the model: "
                    "7/50 [0.06487, 0.2553]; 14/100 [0.08257, 0.2179]; 28/200 [0.0972, 0.1931]; "
                    "56/400 [0.1086, 0.1766]; 112/800 [0.1173, 0.1653]."))
        << d.figures[0].caption;
    EXPECT_TRUE(has(d.figures[0].svg, ">95 % Jeffreys intervals<"));
}

// The prior Beta(2, 2) with 7 successes and 3 failures becomes Beta(9, 5), whose mean is 9/14 =
// 0.6429. This capability yields two figures, and their order matters here because the density is
// read at index 0 and the grid at index 1.
TEST(BetaPosteriorFigures, DensityAndGridOfMeans) {
    auto d = draw("beta_binomial_posterior", R"({"alpha": 2, "beta": 2, "successes": 7, "trials": 10})");
    ASSERT_EQ(d.figures.size(), 2u);
    // Kept as a sum to show the two budgets: 61 solves for the density and one for each of the 6
    // by 6 cells of the grid. The next test relies on the same split.
    EXPECT_EQ(d.solves, 61u + 36u);
    EXPECT_EQ(d.figures[0].slug, "beta-binomial-posterior-density");
    EXPECT_EQ(d.figures[0].title, "Beta prior and posterior after 7 successes in 10 trials");
    EXPECT_TRUE(has(d.figures[0].svg, ">posterior Beta(9, 5), mean 0.6429<"));
    // With s = 0 and f = 5 the mean is 2/9 = 0.2222, with s = 5 and f = 0 it is 7/9 = 0.7778, and
    // with no data 2/4 = 0.5. These are the three numbers the caption quotes.
    const Figure& grid = d.figures[1];
    EXPECT_EQ(grid.slug, "beta-binomial-posterior-heatmap");
    EXPECT_EQ(grid.kind, "heatmap");
    EXPECT_TRUE(has(grid.svg, "viewBox=\"0 0 520 334\""));  // 6 rows of 38.33 + 104
    EXPECT_EQ(count_of(grid.svg, "<rect class=\"quorinp-hp\""), 36u);
    // Means (2 + s) / (4 + s + f), by hand.
    EXPECT_TRUE(grid.caption.starts_with(
        "The posterior mean of a success probability under a Beta(2, 2) prior after s successes (rows, 0 to 5) and f "
        "failures (columns, 0 to 5), each cell computed by the model: from 0.2222 after 5 failures to 0.7778 after 5 "
        "successes, 0.5 with no data."))
        << grid.caption;
}

// The two figures must not depend on each other. One half starves the grid of solves, the other
// takes away a value the density needs, and in both the remaining figure still has to appear.
TEST(BetaPosteriorFigures, EitherFigureAlone) {
    const char* inputs = R"({"alpha": 2, "beta": 2, "successes": 7, "trials": 10})";
    // Solves enough for the density only: the grid loses cells and is dropped whole.
    auto s = solve_request("beta_binomial_posterior", inputs);
    // Moving the counter forward leaves 96 solves. The density is built first and takes 61, so the
    // grid is left with 35, exactly one short of its 36 cells. A change in either cost must be
    // carried over to this line.
    s->context->solves = s->context->max_solves - 61 - 35;
    auto figures = capability_figures(*s->context);
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_EQ(figures[0].kind, "density");
    // Without the posterior sd the density is not drawn, and spends nothing; the grid is.
    auto t = solve_request("beta_binomial_posterior", inputs);
    std::erase_if(t->answer.values, [](const quorin::ValueEntry& e) { return e.name == "posterior_sd"; });
    figures = capability_figures(*t->context);
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_EQ(figures[0].kind, "heatmap");
    // Exactly 36 shows that the missing value is noticed before the density's 61 solves are begun.
    // A check made after them would give 97.
    EXPECT_EQ(t->context->solves, 36u);
}

// Under the uniform Beta(1, 1) the part above 0.3 is 0.7. For Beta(2, 2) the probability above
// 0.999 is about 3e-6, so the threshold lies beyond the last point of the curve and there is no
// area left to shade, yet the figure is still drawn.
TEST(BetaTailFigure, ThresholdAboveTheCurveShadesNothing) {
    auto d = draw("beta_posterior_tail_probability", R"({"alpha": 1, "beta": 1, "threshold": 0.3})");
    ASSERT_EQ(d.figures.size(), 1u);
    EXPECT_EQ(d.solves, 121u);
    // The quote after the class name is part of the search. It ends the name, so longer class
    // names that begin the same way do not match.
    EXPECT_TRUE(has(d.figures[0].svg, "quorinp-s\""));
    EXPECT_TRUE(has(d.figures[0].caption, "Shaded: the computed P(θ > 0.3) = 0.7 (P(θ < 0.3) = 0.3)."));
    auto high = draw("beta_posterior_tail_probability", R"({"alpha": 2, "beta": 2, "threshold": 0.999})");
    ASSERT_EQ(high.figures.size(), 1u);
    EXPECT_FALSE(has(high.figures[0].svg, "quorinp-s\""));
    // Here the curve is the posterior Beta(4, 2), but the caption has to name the prior and the
    // data it came from.
    auto data = draw("beta_posterior_tail_probability",
                     R"({"alpha": 1, "beta": 1, "threshold": 0.5, "successes": 3, "trials": 4})");
    ASSERT_EQ(data.figures.size(), 1u);
    EXPECT_TRUE(has(data.figures[0].caption, "from a Beta(1, 1) prior after 3 successes in 4 trials, drawn"));
}

// The mode of Beta(9, 5) is 8/12 = 0.6667, the observed share 7/10 and the mean 9/14 = 0.6429, so
// the three markers differ and a mix-up would show. On the gamma side the counts sum to 12 over 3
// observations, which takes Gamma(2, 1) to Gamma(14, 4).
TEST(MapFigures, BetaAndGammaSides) {
    auto beta = draw("map_beta_binomial", R"({"alpha": 2, "beta": 2, "successes": 7, "trials": 10})");
    ASSERT_EQ(beta.figures.size(), 1u);
    EXPECT_EQ(beta.solves, 31u);
    EXPECT_EQ(beta.figures[0].title, "MAP, maximum likelihood and posterior mean (Beta)");
    EXPECT_TRUE(has(beta.figures[0].caption, "The posterior Beta(9, 5) for a Beta(2, 2) prior and 7 successes in 10"));
    EXPECT_TRUE(has(beta.figures[0].svg, ">MAP 0.6667, MLE 0.7, mean 0.6429<"));
    auto gamma = draw("map_gamma_poisson", R"({"shape": 2, "rate": 1, "counts": "3, 5, 4"})");
    ASSERT_EQ(gamma.figures.size(), 1u);
    EXPECT_EQ(gamma.solves, 31u);
    EXPECT_EQ(gamma.figures[0].title, "MAP, maximum likelihood and posterior mean (gamma)");
    EXPECT_TRUE(
        has(gamma.figures[0].caption, "The posterior Gamma(14, 4) for a Gamma(2, 1) prior and the counts 3, 5, 4"));
}

// The solves are counts drawn times distributions compared. Twelve trials have 13 possible counts,
// and two priors make 26; k = 0 to 15 under two rates makes 32. Long ranges are thinned: 120
// trials have 121 possible counts but take 62 solves, and k = 0 to 100 under two rates takes 122,
// not 202. The paired cases also cover a given distribution equal to the usual comparison, where
// another one must be chosen so that the two differ.
TEST(CountFigures, ComparisonsAndCounts) {
    const struct {
        const char* key;
        const char* inputs;
        const char* text;  // in the caption
        std::size_t solves;
    } cases[] = {
        {"beta_binomial_evidence", R"({"alpha": 1, "beta": 1, "successes": 3, "trials": 12})",
         "under the given Beta(1, 1) prior and a Beta(5, 5) prior for comparison", 26},
        {"beta_binomial_evidence", R"({"alpha": 5, "beta": 5, "successes": 3, "trials": 12})",
         "under the given Beta(5, 5) prior and a Beta(1, 1) prior for comparison", 26},
        {"beta_binomial_predictive", R"({"alpha": 8, "beta": 4, "future_trials": 4, "future_successes": 2})",
         "for the given Beta(8, 4) belief and, for comparison, a Beta(1, 1) one", 10},
        {"beta_binomial_predictive", R"({"alpha": 4, "beta": 8, "future_trials": 4, "future_successes": 2})",
         "for the given Beta(4, 8) belief and, for comparison, a Beta(8, 4) one", 10},
        {"bayes_factor_binomial_simple", R"({"successes": 1, "trials": 1, "p0": 0.5, "p1": 0.8})",
         "The Bayes factor of the simple hypotheses p = 0.8 against p = 0.5 for 2 counts of successes in 1 trials", 2},
        {"bayes_factor_point_null_binomial", R"({"successes": 7, "trials": 120, "p0": 0.5})",
         "a Beta alternative against the point null p = 0.5 for 62 counts of successes in 120 trials", 62},
        {"gamma_poisson_predictive", R"({"shape": 1, "rate": 1, "events": 0})",
         "for the given Gamma(1, 1) rate and, for comparison, a Gamma(10, 2) rate, k = 0 to 15", 32},
        {"gamma_poisson_predictive", R"({"shape": 10, "rate": 2, "events": 3})",
         "for the given Gamma(10, 2) rate and, for comparison, a Gamma(1, 1) rate, k = 0 to 16", 34},
        {"gamma_poisson_predictive", R"({"shape": 1, "rate": 1, "events": 100})", "k = 0 to 100", 122},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.inputs);
        auto d = draw(c.key, c.inputs);
        ASSERT_EQ(d.figures.size(), 1u);
        EXPECT_EQ(d.figures[0].kind, "stems");
        EXPECT_TRUE(has(d.figures[0].caption, c.text)) << d.figures[0].caption;
        EXPECT_EQ(d.solves, c.solves);
    }
}

// One success in one trial gives the ratio p1/p0 = 1 + 2e-14. Its logarithm is rounding noise to a
// reader, so the text must be a plain 0 and not 8.7e-15.
TEST(CountFigures, TinyLogBayesFactorIsWrittenZero) {
    // log10(1 + 2e-14) is about 8.7e-15.
    auto d =
        draw("bayes_factor_binomial_simple", R"({"successes": 1, "trials": 1, "p0": 0.5, "p1": 0.50000000000001})");
    ASSERT_EQ(d.figures.size(), 1u);
    // The words after the 0 matter: they rule out a longer number such as 0.001 that starts with
    // the same digit.
    EXPECT_TRUE(has(d.figures[0].svg, ">log10 BF10 = 0 at k = 1<")) << d.figures[0].svg;
    EXPECT_TRUE(has(d.figures[0].caption, "k = 1: log10 BF10 = 0."));
}

// A marker is expected when the results are all of one sign, such as 2 positives or 3 negatives. A
// mixed sequence of 2 positives and 1 negative gets none, which the null pointer stands for. The
// cost is 10 solves in all three cases.
TEST(CountFigures, SequentialMarkers) {
    const struct {
        const char* inputs;
        const char* marker;
    } cases[] = {
        {R"({"prevalence": 0.01, "sensitivity": 0.9, "specificity": 0.95, "positives": 2, "negatives": 0})",
         ">2 positive<"},
        {R"({"prevalence": 0.01, "sensitivity": 0.9, "specificity": 0.95, "positives": 0, "negatives": 3})",
         ">3 negative<"},
        {R"({"prevalence": 0.01, "sensitivity": 0.9, "specificity": 0.95, "positives": 2, "negatives": 1})", nullptr},
    };
    for (const auto& c : cases) {
        auto d = draw("sequential_test_posterior", c.inputs);
        ASSERT_EQ(d.figures.size(), 1u) << c.inputs;
        EXPECT_EQ(d.solves, 10u);
        if (c.marker)
            EXPECT_TRUE(has(d.figures[0].svg, c.marker)) << c.inputs;
        else
            EXPECT_FALSE(has(d.figures[0].svg, "quorinp-m\"")) << c.inputs;
    }
}

// The x of the document where the first band of a class starts, and where it ends.
std::pair<double, double> band_ends(const std::string& svg, std::string_view cls) {
    // The head ends with the M of the path data, so the text right after it is the x of the
    // starting point.
    const std::string head = "<path class=\"" + std::string(cls) + "\" d=\"M";
    const std::size_t at = svg.find(head);
    // A missing band gives -1 for both ends, far from the pixels the caller expects, so the
    // caller's comparison fails without a separate check.
    if (at == std::string::npos) return {-1, -1};
    // std::stod stops at the first character that cannot belong to the number, so it reads x and
    // leaves the rest. For a path like "M96 300 L504 300 Z" the result is 96 here and 504 below.
    const double first = std::stod(svg.substr(at + head.size()));
    const std::size_t close = svg.find('Z', at);
    // Searching backwards from the closing Z finds the last line segment of this band and not one
    // from a later path. Its x is taken as the right end, so the outline has to finish there.
    const std::size_t last_move = svg.rfind(" L", close);
    const double last = std::stod(svg.substr(last_move + 2));
    return {first, last};
}

// Mean 0.3 and sd 0.1 give alpha + beta = 0.3 × 0.7 / 0.01 - 1 = 20, hence alpha = 6 and beta =
// 14. The band should run from 0.3 - 0.1 to 0.3 + 0.1, and the test checks this in pixels.
TEST(BetaComparisonFigures, PriorShadesMeanPlusMinusSd) {
    auto prior = draw("beta_prior_from_mean_sd", R"({"mean": 0.3, "sd": 0.1})");
    ASSERT_EQ(prior.figures.size(), 1u);
    // The x axis runs over the density's own points; shading from 0.2 to 0.4 on it.
    auto curve = bayes::figs::beta_density_points(*prior.solved->context, 6, 14);
    ASSERT_TRUE(curve);
    // The axis starts and ends at the outermost points of the density, not at 0 and 1, so its
    // range has to be taken from the same points the figure uses.
    const double lo = curve->front().first, hi = curve->back().first;
    // The plot area begins at x = 96 and is 408 wide, so it ends at 504 within the 520 wide
    // picture. Different margins in the figure would need the same change here.
    auto pixel = [&](double x) { return 96 + (x - lo) / (hi - lo) * 408; };
    const auto [from, to] = band_ends(prior.figures[0].svg, "quorinp-s");
    // The tolerance admits coordinates written to one decimal, which can be off by 0.05, with a
    // little room for floating-point error.
    EXPECT_NEAR(from, pixel(0.2), 0.051);
    EXPECT_NEAR(to, pixel(0.4), 0.051);
}

// Four comparisons of Beta curves, mainly told apart by their headlines and solve counts. The
// Laplace case runs twice because the dots for the exact interval, and the one solve they cost,
// depend on a level being given.
TEST(BetaComparisonFigures, PriorLaplaceDivergenceAndAbTest) {
    auto prior = draw("beta_prior_from_mean_sd", R"({"mean": 0.3, "sd": 0.1})");
    ASSERT_EQ(prior.figures.size(), 1u);
    EXPECT_TRUE(has(prior.figures[0].svg, ">mean 0.3<"));
    EXPECT_TRUE(has(prior.figures[0].svg, ">alpha = 6, beta = 14<"));
    EXPECT_EQ(prior.solves, 30u);

    auto laplace = draw("laplace_approximation_beta", R"({"alpha": 3, "beta": 3})");
    ASSERT_EQ(laplace.figures.size(), 1u);
    EXPECT_EQ(laplace.solves, 60u);
    EXPECT_FALSE(has(laplace.figures[0].caption, "dots:"));
    EXPECT_FALSE(has(laplace.figures[0].svg, "r=\"5\""));
    auto laplace_level = draw("laplace_approximation_beta", R"({"alpha": 3, "beta": 3, "level": 0.95})");
    ASSERT_EQ(laplace_level.figures.size(), 1u);
    EXPECT_EQ(laplace_level.solves, 61u);
    EXPECT_TRUE(has(laplace_level.figures[0].caption, "; dots: the exact equal-tailed interval [0.1466, 0.8534]."))
        << laplace_level.figures[0].caption;

    auto kl = draw("kl_divergence_beta", R"({"alpha1": 2, "beta1": 1, "alpha2": 1, "beta2": 1})");
    ASSERT_EQ(kl.figures.size(), 1u);
    EXPECT_EQ(kl.solves, 61u);
    // KL(Beta(2,1) ‖ Beta(1,1)) = ln 2 − 1/2; the other way ln(1/2) + 1.
    EXPECT_TRUE(has(kl.figures[0].svg, ">KL(P‖Q) = 0.1931, KL(Q‖P) = 0.3069 nats<")) << kl.figures[0].svg;

    auto ab = draw("ab_test_probability_beta", R"({"alpha_a": 1, "beta_a": 1, "alpha_b": 1, "beta_b": 1})");
    ASSERT_EQ(ab.figures.size(), 1u);
    EXPECT_TRUE(has(ab.figures[0].svg, ">A: Beta(1, 1)<"));
    EXPECT_TRUE(has(ab.figures[0].svg, ">B: Beta(1, 1)<"));
    // Two identical distributions make the probability exactly one half by symmetry. The
    // greater-than sign is searched in its escaped form because the text sits inside XML.
    EXPECT_TRUE(has(ab.figures[0].svg, ">P(pB &gt; pA) = 0.5<"));
}

// There is a row for the first count, the first two and so on, and the row of all counts comes
// from the answer, so the solves are one fewer than the rows. Short series are filled up with the
// data repeated: one count gets 2x and 4x, four counts also get both, five get only 2x for six
// rows in all. Twelve counts show the first ten steps and then "all 12", with no repeats.
TEST(GammaFigures, RowsAsCountsArrive) {
    const struct {
        const char* counts;
        std::vector<std::string> labels;
        std::size_t solves;
    } cases[] = {
        {"3", {"first 1", "2x repeated", "4x repeated"}, 2},
        {"3, 5, 4, 6, 2", {"first 1", "first 2", "first 3", "first 4", "first 5", "2x repeated"}, 5},
        {"3, 5, 4, 6", {"first 1", "first 2", "first 3", "first 4", "2x repeated", "4x repeated"}, 5},
        {"1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12",
         {"first 1", "first 2", "first 3", "first 4", "first 5", "first 6", "first 7", "first 8", "first 9", "first 10",
          "all 12"},
         10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counts);
        // The counts travel as one JSON string with commas in it, not as an array, so the list is
        // pasted between quotes.
        auto d = draw("gamma_poisson_credible_interval",
                      std::string(R"({"shape": 1, "rate": 1, "counts": ")") + c.counts + "\"}");
        ASSERT_EQ(d.figures.size(), 1u);
        EXPECT_EQ(d.solves, c.solves);
        for (const std::string& l : c.labels) EXPECT_TRUE(has(d.figures[0].svg, ">" + l + "<")) << l;
        // Each row prints one interval that opens with a bracket, so this count catches surplus
        // rows, which the search for the expected labels would miss.
        EXPECT_EQ(count_of(d.figures[0].svg, ">[") - 0, c.labels.size());
        EXPECT_TRUE(d.figures[0].caption.starts_with("Credible intervals for a Poisson rate under a Gamma(1, 1)"));
    }
    auto level = draw("gamma_poisson_credible_interval", R"({"shape": 1, "rate": 1, "counts": "0", "level": 0.9})");
    ASSERT_EQ(level.figures.size(), 1u);
    EXPECT_TRUE(has(level.figures[0].svg, ">90 % credible intervals for the rate<"));
}

// The counts 3, 5 and 4 add 12 to the shape and 3 to the rate: Gamma(14, 4) with mean 14/4 = 3.5.
// The two rates compared at the end have the same distribution, so the probability is 0.5 by
// symmetry.
TEST(GammaFigures, PosteriorAndComparison) {
    auto poisson = draw("gamma_poisson_posterior", R"({"shape": 2, "rate": 1, "counts": "3, 5, 4"})");
    ASSERT_EQ(poisson.figures.size(), 1u);
    EXPECT_EQ(poisson.solves, 61u);
    EXPECT_EQ(poisson.figures[0].title, "Gamma prior and posterior for a Poisson rate");
    EXPECT_TRUE(has(poisson.figures[0].caption,
                    "updated with the Poisson counts 3, 5, 4: the computed posterior has "
                    "shape 14 and rate 4, mean 3.5."));
    auto exponential = draw("gamma_exponential_posterior", R"({"shape": 2, "rate": 1, "times": "0.5, 1.2, 0.8"})");
    ASSERT_EQ(exponential.figures.size(), 1u);
    EXPECT_EQ(exponential.figures[0].title, "Gamma prior and posterior for an exponential rate");
    EXPECT_TRUE(has(exponential.figures[0].caption, "the waiting times 0.5, 1.2, 0.8"));

    auto rates = draw("probability_rate_greater_gamma", R"({"shape1": 5, "rate1": 1, "shape2": 5, "rate2": 1})");
    ASSERT_EQ(rates.figures.size(), 1u);
    EXPECT_EQ(rates.solves, 60u);
    EXPECT_TRUE(has(rates.figures[0].svg, ">λ1: Gamma(5, 1)<"));
    EXPECT_TRUE(has(rates.figures[0].svg, ">P(λ1 &gt; λ2) = 0.5<"));
}

// For the first case prior and data have precision 1 each, so the posterior has precision 2, mean
// 1.2/2 = 0.6 and sd 1/√2 = 0.7071. The other cases check how the caption words its inputs: a
// sample mean with n in place of raw data, and an interval with a percentage only when a level is
// given.
TEST(NormalFigures, CurvesCaptionsAndZeroSd) {
    auto posterior = draw("normal_normal_posterior", R"({"prior_mean": 0, "prior_sd": 1, "sigma": 1, "data": "1.2"})");
    ASSERT_EQ(posterior.figures.size(), 1u);
    EXPECT_EQ(posterior.solves, 91u);
    EXPECT_TRUE(has(posterior.figures[0].svg, ">prior<"));
    EXPECT_TRUE(has(posterior.figures[0].svg, ">data<"));
    EXPECT_TRUE(has(posterior.figures[0].caption,
                    "combined with the data 1.2 of known σ = 1: the computed posterior "
                    "mean 0.6 and sd 0.7071"));

    auto predictive =
        draw("normal_posterior_predictive",
             R"({"prior_mean": 0, "prior_sd": 1, "sigma": 2, "sample_mean": 1, "n": 4, "threshold": 0.5})");
    ASSERT_EQ(predictive.figures.size(), 1u);
    EXPECT_EQ(predictive.solves, 121u);
    EXPECT_TRUE(has(predictive.figures[0].caption, "sample mean 1 from n = 4)"));

    auto nig =
        draw("normal_inverse_gamma_posterior", R"({"mu0": 0, "kappa0": 1, "alpha0": 2, "beta0": 2, "data": "1, -1"})");
    ASSERT_EQ(nig.figures.size(), 1u);
    EXPECT_EQ(nig.solves, 28u);
    EXPECT_TRUE(has(nig.figures[0].caption, "Shaded: the computed interval ["));
    auto nig_level = draw("normal_inverse_gamma_posterior",
                          R"({"mu0": 0, "kappa0": 1, "alpha0": 2, "beta0": 2, "data": "1, -1", "level": 0.9})");
    ASSERT_EQ(nig_level.figures.size(), 1u);
    EXPECT_TRUE(has(nig_level.figures[0].caption, "Shaded: the computed 90 % interval ["));

    auto kl = draw("kl_divergence_normal", R"({"mean1": 0, "sd1": 1, "mean2": 1, "sd2": 1})");
    ASSERT_EQ(kl.figures.size(), 1u);
    EXPECT_EQ(kl.solves, 91u);
    // Both given standard deviations are 1, so the figure adds a third curve with the second one
    // doubled to 2. The caption then has to report the divergences for that added curve too.
    EXPECT_TRUE(has(kl.figures[0].svg, ">N2' sd 2<"));
    // By hand: KL(N(0, 1) ‖ N(1, 4)) = ln 2 + 2/8 − 1/2, KL(N(1, 4) ‖ N(0, 1)) = −ln 2 + 5/2 − 1/2.
    EXPECT_TRUE(has(kl.figures[0].caption,
                    " With the second standard deviation doubled to 2 (N2'): KL(1‖2) = 0.4431, "
                    "KL(2‖1) = 1.307."))
        << kl.figures[0].caption;
}

// Both requests are solved with valid spreads first, so the rest of the answer is complete and the
// zero is the one thing that can keep the figure from being drawn.
TEST(NormalFigures, NoDensityWithoutASpread) {
    // The normal curves need sd > 0; a zero sd would be refused by the capability itself, so
    // the builder is handed such an input directly.
    auto s = solve_request("kl_divergence_normal", R"({"mean1": 0, "sd1": 1, "mean2": 1, "sd2": 1})");
    s->answer.si = {{"mean1", 0}, {"sd1", 0}, {"mean2", 1}, {"sd2", 1}};
    EXPECT_TRUE(capability_figures(*s->context).empty());
    auto p = solve_request("normal_normal_posterior", R"({"prior_mean": 0, "prior_sd": 1, "sigma": 1, "data": "1.2"})");
    // Only the prior's spread is set to zero; sigma keeps its value. One curve without a density
    // must be enough to drop the whole figure.
    for (auto& [name, v] : p->answer.si)
        if (name == "prior_sd") v = 0;
    EXPECT_TRUE(capability_figures(*p->context).empty());
}

// The rule for the given n is read from the answer and costs nothing, so 40 nodes, drawn alone,
// take no solves. A small n is shown beside larger rules: for n = 1 those of 2 and 4 nodes, one
// solve each.
TEST(MeasurementFigures, GaussHermiteRules) {
    auto forty = draw("gauss_hermite_rule", R"({"n": 40})");
    ASSERT_EQ(forty.figures.size(), 1u);
    EXPECT_EQ(forty.solves, 0u);
    EXPECT_TRUE(forty.figures[0].caption.starts_with("Gauss-Hermite rules with 40 nodes (the n given"));
    EXPECT_TRUE(has(forty.figures[0].svg, ">40 nodes<"));
    auto one = draw("gauss_hermite_rule", R"({"n": 1})");
    ASSERT_EQ(one.figures.size(), 1u);
    EXPECT_EQ(one.solves, 2u);
    EXPECT_TRUE(one.figures[0].caption.starts_with("Gauss-Hermite rules with 1, 2, 4 nodes"));
    // Rules of the standard normal weight (by hand: He2 has the nodes ±1, each of weight 1/2).
    EXPECT_TRUE(has(one.figures[0].caption,
                    "(n = 1: largest node 0, largest weight 1; n = 2: largest node 1, largest weight 0.5; n = 4:"))
        << one.figures[0].caption;
    EXPECT_TRUE(has(one.figures[0].svg, ">n = 4<"));
    // The rule of n is drawn last, on top.
    EXPECT_GT(one.figures[0].svg.rfind("quorinp-d\""), one.figures[0].svg.rfind("quorinp-d3\""));
}

// Fifteen inputs are more than the figure shows. It stops after x12 but must keep the row of the
// result, while the caption still lists all the inputs. The sum is 15 × 16 / 2 = 120.
TEST(MeasurementFigures, RowsReferencesAndCaptions) {
    std::string values, uncertainties;
    for (int i = 1; i <= 15; ++i) {
        values += (i > 1 ? ", " : "") + std::to_string(i);
        // The std::string is needed because the conditional gives a plain character pointer, and
        // two of those cannot be added.
        uncertainties += (i > 1 ? ", " : "") + std::string("0.5");
    }
    auto sum = draw("uncertainty_sum", R"({"values": ")" + values + R"(", "uncertainties": ")" + uncertainties + "\"}");
    ASSERT_EQ(sum.figures.size(), 1u);
    EXPECT_TRUE(has(sum.figures[0].svg, ">x12<"));
    EXPECT_FALSE(has(sum.figures[0].svg, ">x13<"));
    EXPECT_TRUE(has(sum.figures[0].svg, ">y<"));
    EXPECT_TRUE(has(sum.figures[0].caption, "the inputs 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 with"));
    EXPECT_TRUE(has(sum.figures[0].caption, "0.5, 0.5, 0.5, each drawn as value ± uncertainty"));
    EXPECT_FALSE(has(sum.figures[0].svg, "class=\"quorinp-c4\""));  // no reference line
    EXPECT_TRUE(has(sum.figures[0].svg, ">y = 120 ± 1.936<"));      // 0.5 √15

    // The coefficients change the result to 10 - 4 = 6, while the uncertainties still add in
    // squares whatever the sign: √(0.09 + 0.16) = 0.5.
    auto coefficients =
        draw("uncertainty_sum", R"({"values": "10, 4", "uncertainties": "0.3, 0.4", "coefficients": "1, -1"})");
    ASSERT_EQ(coefficients.figures.size(), 1u);
    EXPECT_TRUE(has(coefficients.figures[0].caption, "uncertainties 0.3, 0.4 and coefficients 1, -1, each drawn"));
    EXPECT_TRUE(has(coefficients.figures[0].caption, "the computed y = 6 ± 0.5."));

    auto one =
        solve_request("inverse_variance_weighted_mean", R"({"values": "5.1, 4.9", "uncertainties": "0.1, 0.1"})");
    // Takes the ratio out of a solved answer to reach the wording for an undefined one. The figure
    // itself and its reference line must survive this.
    std::erase_if(one->answer.values, [](const quorin::ValueEntry& e) { return e.name == "birge_ratio"; });
    auto without_birge = capability_figures(*one->context);
    ASSERT_EQ(without_birge.size(), 1u);
    EXPECT_TRUE(has(without_birge[0].caption, "Birge ratio not defined."));
    EXPECT_TRUE(has(without_birge[0].svg, "class=\"quorinp-c4\""));
    auto two = draw("inverse_variance_weighted_mean", R"({"values": "5.1, 4.9", "uncertainties": "0.1, 0.1"})");
    ASSERT_EQ(two.figures.size(), 1u);
    EXPECT_TRUE(has(two.figures[0].caption, "The 2 measurements 5.1, 4.9 with standard uncertainties 0.1, 0.1"));
    // The weighted mean is 5, and both values lie one uncertainty away from it, so χ² = 1 + 1 = 2.
    // With one degree of freedom the Birge ratio is √2 = 1.414.
    EXPECT_TRUE(has(two.figures[0].caption, "Computed χ² = 2, Birge ratio 1.414."));

    auto strata =
        draw("stratified_sampling_estimate",
             R"({"weights": "0.5, 0.3, 0.2", "means": "10, 20, 30", "sds": "2, 5, 3", "sizes": "30, 20, 10"})");
    ASSERT_EQ(strata.figures.size(), 1u);
    for (const char* l : {">stratum 1<", ">stratum 2<", ">stratum 3<", ">estimate<"})
        EXPECT_TRUE(has(strata.figures[0].svg, l)) << l;
    // The interval of the first stratum is 10 ± 2, its mean and sd as given. It is not divided by
    // the root of the 30 samples, which would give a much narrower row.
    EXPECT_TRUE(has(strata.figures[0].svg, ">[8, 12]<"));  // mean ± sd
}

TEST(MeasurementFigures, StrataOfAnotherLength) {
    // The capability refuses weights of another length, so the builder is handed them directly.
    auto s = solve_request("stratified_sampling_estimate",
                           R"({"weights": "0.6, 0.4", "means": "10, 20", "sds": "2, 5", "sizes": "30, 20"})");
    // Replacing the inputs after the solve leaves the answer and context of the valid request in
    // place. Three weights against two means cannot be paired into rows, so no figure is expected.
    s->inputs = bayes::figure_test::inputs_of(
        R"({"weights": "0.6, 0.3, 0.1", "means": "10, 20", "sds": "2, 5", "sizes": "30, 20"})");
    EXPECT_TRUE(capability_figures(*s->context).empty());
    s->inputs = bayes::figure_test::inputs_of(
        R"({"weights": "0.6, 0.4", "means": "10, 20", "sds": "2, 5", "sizes": "30, 20, 10"})");
    // A third size does not prevent the figure, unlike a third weight. The lengths that must agree
    // are therefore not those of all four lists.
    EXPECT_EQ(capability_figures(*s->context).size(), 1u);
}

}  // namespace
