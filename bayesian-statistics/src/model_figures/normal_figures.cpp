// Figures of the normal-model capabilities: every density is differenced from the model's own
// quantiles, tail probabilities or interval limits.
#include <algorithm>
#include <cmath>

#include "model_figures/builders.hpp"
#include "model_figures/pieces.hpp"

namespace bayes::figs {

namespace {
constexpr double kHeight = 340;
}  // namespace

// Draws prior, data and posterior as three normal curves on one panel. The data curve comes from
// solving the same model again under a prior so wide that its posterior is practically the
// likelihood alone. A missing input, output or curve gives no figure at all. The note string
// collects a sentence for each distribution whose quantiles collapse, and goes on the end of the
// caption.
Slot normal_posterior_figure(SolveContext& context) {
    std::string note;
    auto prior_mean = number_input(context, "prior_mean"), prior_sd = number_input(context, "prior_sd");
    auto sigma = number_input(context, "sigma");
    auto mean = output(context, "posterior_mean"), sd = output(context, "posterior_sd");
    if (!prior_mean || !prior_sd || !sigma || !mean || !sd) return std::nullopt;
    // The width adds both absolute values, so it dwarfs prior and data spread alike and opposite
    // signs cannot cancel: prior_sd 2 and sigma 3 give 5e9.
    auto flat = context.solve_again_with_numbers({{"prior_sd", (std::fabs(*prior_sd) + std::fabs(*sigma)) * 1e9}});
    if (!flat) return std::nullopt;
    auto data_mean = quorin::answer_number(*flat, "posterior_mean"),
         data_sd = quorin::answer_number(*flat, "posterior_sd");
    if (!data_mean || !data_sd) return std::nullopt;
    auto prior = normal_density_points(context, *prior_mean, *prior_sd, &note);
    if (!prior) return std::nullopt;
    auto data_curve = normal_density_points(context, *data_mean, *data_sd, &note);
    if (!data_curve) return std::nullopt;
    auto posterior = normal_density_points(context, *mean, *sd, &note);
    if (!posterior) return std::nullopt;
    auto plot = density_panel({&*prior, &*data_curve, &*posterior}, {}, "Mean μ",
                              "posterior mean " + f4(*mean) + ", sd " + f4(*sd));
    if (!plot) return std::nullopt;
    plot_named_curves(*plot, {{"prior", *prior}, {"data", *data_curve}, {"posterior", *posterior}});
    auto data = context.input_vector("data");
    if (!data) return std::nullopt;
    const std::string caption =
        "A normal prior for a mean (mean " + f4(*prior_mean) + ", sd " + f4(*prior_sd) + ") combined with the data " +
        vector_text(*data) + " of known σ = " + f4(*sigma) + ": the computed posterior mean " + f4(*mean) + " and sd " +
        f4(*sd) +
        " lie between prior and data, the posterior narrower than both. The data curve is the model's posterior under "
        "a prior a billion times wider (mean " +
        f4(*data_mean) + ", sd " + f4(*data_sd) + "); each curve is drawn from the model's normal quantiles.";
    return quorin::make_figure(context, "density", "Normal prior, data and posterior for a mean", kHeight,
                               caption + note, quorin::finish_plot(*plot));
}

// Draws the predictive density by differencing: the threshold is swept over mean ± 4 sd,
// prob_below at each threshold gives the cumulative curve, and the slope between neighbours gives
// the density. The area above the request's own threshold is then shaded.
Slot normal_predictive_figure(SolveContext& context) {
    auto mean = output(context, "predictive_mean"), sd = output(context, "predictive_sd");
    auto threshold = number_input(context, "threshold");
    auto above = output(context, "prob_above"), below = output(context, "prob_below");
    // Written as a negated comparison, the last test turns away a NaN sd as well as zero or a
    // negative one; with sd 0 all the thresholds would coincide.
    if (!mean || !sd || !threshold || !above || !below || !(*sd > 0)) return std::nullopt;
    const double lo = *mean - 4 * *sd, hi = *mean + 4 * *sd;
    std::vector<double> grid;
    // For mean 0 and sd 1 this runs from -4 to 4 in steps of 8/120, about 0.067. Each point is
    // computed from i, so rounding does not build up along the grid.
    for (int i = 0; i <= 120; ++i) grid.push_back(lo + (hi - lo) * i / 120);
    auto cumulative = context.sweep_output("threshold", grid, "prob_below");
    if (cumulative.size() < 40) return std::nullopt;
    const Points density = density_from_cdf(cumulative);
    auto plot = density_panel({&density}, {}, "Next observation x", "P(x > " + f4(*threshold) + ") = " + f4(*above));
    if (!plot || density.empty()) return std::nullopt;
    // The band starts at the threshold or, when that lies left of the curve, at the first density
    // point, because clip_curve takes the height outside the curve as 0. With mean 0 and sd 1 the
    // last density point is near 3.97, so a threshold of 5 leaves nothing to shade.
    if (density.back().first > *threshold)
        quorin::plot_band(*plot, clip_curve(density, std::max(*threshold, density.front().first), density.back().first),
                          "quorinp-s");
    quorin::plot_line(*plot, density, "quorinp-c");
    quorin::plot_vline(*plot, "quorinp-c4", "c = " + f4(*threshold), *threshold);
    auto prior_mean = number_input(context, "prior_mean"), prior_sd = number_input(context, "prior_sd");
    auto sigma = number_input(context, "sigma"), sample_mean = number_input(context, "sample_mean");
    auto n = input_whole_number(context, "n");
    if (!prior_mean || !prior_sd || !sigma || !sample_mean || !n) return std::nullopt;
    const std::string caption =
        "The posterior predictive distribution of the next observation (prior mean " + f4(*prior_mean) + ", prior sd " +
        f4(*prior_sd) + ", σ = " + f4(*sigma) + ", sample mean " + f4(*sample_mean) +
        " from n = " + std::to_string(*n) +
        "), drawn from the model's P(x < c) at 121 thresholds (differenced); computed predictive "
        "mean " +
        f4(*mean) + ", sd " + f4(*sd) + ". Shaded: P(x > " + f4(*threshold) + ") = " + f4(*above) + " (P(x < " +
        f4(*threshold) + ") = " + f4(*below) + ").";
    return quorin::make_figure(context, "density", "Posterior predictive density with a threshold", kHeight, caption,
                               quorin::finish_plot(*plot));
}

// Rebuilds the marginal density of the mean from the model's own intervals. Solving again at a
// level L gives two quantiles, the lower limit at (1 - L)/2 and the upper at (1 + L)/2; sorted by
// probability and differenced they give the curve. It re-solves the same request with another
// level, where interval_quantiles calls a separate capability.
Slot normal_inverse_gamma_figure(SolveContext& context) {
    auto mu_n = output(context, "mu_n"), kappa_n = output(context, "kappa_n");
    auto alpha_n = output(context, "alpha_n"), beta_n = output(context, "beta_n");
    auto lower = output(context, "lower"), upper = output(context, "upper");
    if (!mu_n || !kappa_n || !alpha_n || !beta_n || !lower || !upper) return std::nullopt;
    std::vector<double> levels;
    for (int i = 1; i <= 24; ++i) levels.push_back(i / 25.0);
    for (double l : {0.97, 0.98, 0.99, 0.995}) levels.push_back(l);
    // The marginal is a Student t symmetric about mu_n, so mu_n serves as its median without a
    // solve.
    Points quantiles{{0.5, *mu_n}};
    for (double level : levels) {
        auto a = context.solve_again_with_numbers({{"level", level}});
        if (!a) continue;
        auto lo = quorin::answer_number(*a, "lower"), hi = quorin::answer_number(*a, "upper");
        if (!lo || !hi) continue;
        quantiles.emplace_back((1 - level) / 2, *lo);
        quantiles.emplace_back((1 + level) / 2, *hi);
    }
    // The pairs arrive working outwards from the middle, 0.48 and 0.52 first, while differencing
    // needs rising probabilities.
    std::stable_sort(quantiles.begin(), quantiles.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // With the median counted, 20 quantiles take at least ten solved levels, since nine give only
    // 19.
    if (quantiles.size() < 20) return std::nullopt;
    // This must come before differencing: density_from_quantiles skips a falling step silently,
    // which would hide contradictory limits. Equal neighbours pass and are skipped there.
    for (std::size_t i = 1; i < quantiles.size(); ++i)
        if (quantiles[i].second < quantiles[i - 1].second) return std::nullopt;
    const Points density = density_from_quantiles(quantiles);
    // The interval limits also stretch the axis, as the requested level can lie beyond the widest
    // swept one, for example 0.999 against 0.995.
    auto plot = density_panel({&density}, {*lower, *upper}, "Mean μ",
                              "μn = " + f4(*mu_n) + ", interval " + interval_text(*lower, *upper));
    if (!plot) return std::nullopt;
    quorin::plot_band(*plot, clip_curve(density, *lower, *upper), "quorinp-s");
    quorin::plot_line(*plot, density, "quorinp-c");
    auto mu0 = number_input(context, "mu0"), kappa0 = number_input(context, "kappa0");
    auto alpha0 = number_input(context, "alpha0"), beta0 = number_input(context, "beta0");
    auto data = context.input_vector("data");
    if (!mu0 || !kappa0 || !alpha0 || !beta0 || !data) return std::nullopt;
    // The level is optional here: without it the caption says just "interval". percent_text ends
    // in a space, so the prefix joins on directly.
    auto level = number_input(context, "level");
    const std::string prefix = level ? percent_text(*level) : std::string();
    const std::string caption =
        "The marginal posterior of the mean under a normal-inverse-gamma prior (μ0 = " + f4(*mu0) +
        ", κ0 = " + f4(*kappa0) + ", α0 = " + f4(*alpha0) + ", β0 = " + f4(*beta0) + ") and the data " +
        vector_text(*data) + ": computed μn = " + f4(*mu_n) + ", κn = " + f4(*kappa_n) + ", αn = " + f4(*alpha_n) +
        ", βn = " + f4(*beta_n) +
        ". Its density is drawn from the model's interval limits at about 30 levels (differenced). Shaded: the "
        "computed " +
        prefix + "interval " + interval_text(*lower, *upper) + ".";
    return quorin::make_figure(context, "density", "Marginal posterior of a normal mean with unknown variance", kHeight,
                               caption, quorin::finish_plot(*plot));
}

// Draws the two normal densities with both divergences in the heading. A third curve, the second
// normal with its standard deviation doubled, shows how the divergences react; it is an extra, so
// when its solve or its quantiles fail the figure is drawn without it.
Slot kl_normal_figure(SolveContext& context) {
    std::string note;
    auto mean1 = number_input(context, "mean1"), sd1 = number_input(context, "sd1");
    auto mean2 = number_input(context, "mean2"), sd2 = number_input(context, "sd2");
    auto kl12 = output(context, "kl_1_to_2"), kl21 = output(context, "kl_2_to_1");
    if (!mean1 || !sd1 || !mean2 || !sd2 || !kl12 || !kl21) return std::nullopt;
    std::optional<double> kl12d, kl21d;
    if (auto doubled = context.solve_again_with_numbers({{"sd2", 2 * *sd2}})) {
        kl12d = quorin::answer_number(*doubled, "kl_1_to_2");
        kl21d = quorin::answer_number(*doubled, "kl_2_to_1");
    }
    auto n1 = normal_density_points(context, *mean1, *sd1, &note);
    if (!n1) return std::nullopt;
    auto n2 = normal_density_points(context, *mean2, *sd2, &note);
    if (!n2) return std::nullopt;
    std::optional<Points> n2d;
    if (kl12d) n2d = normal_density_points(context, *mean2, 2 * *sd2, &note);
    // The panel takes pointers into the optionals above, so those must outlive the density_panel
    // call, and n2d must be set before its address is taken.
    std::vector<const Points*> curves{&*n1, &*n2};
    std::vector<NamedCurve> named{{"N1 = N(" + f4(*mean1) + ", " + f4(*sd1) + "²)", *n1},
                                  {"N2 = N(" + f4(*mean2) + ", " + f4(*sd2) + "²)", *n2}};
    if (n2d) {
        curves.push_back(&*n2d);
        named.push_back({"N2' sd " + f4(2 * *sd2), *n2d});
    }
    auto plot = density_panel(curves, {}, "x", "KL(1‖2) = " + f4(*kl12) + ", KL(2‖1) = " + f4(*kl21));
    if (!plot) return std::nullopt;
    plot_named_curves(*plot, named);
    std::string doubling;
    if (kl12d && kl21d && n2d)
        doubling = " With the second standard deviation doubled to " + f4(2 * *sd2) +
                   " (N2'): KL(1‖2) = " + f4(*kl12d) + ", KL(2‖1) = " + f4(*kl21d) + ".";
    const std::string caption = "The normal densities N1 = N(" + f4(*mean1) + ", " + f4(*sd1) + "²) and N2 = N(" +
                                f4(*mean2) + ", " + f4(*sd2) +
                                "²), drawn from the model's normal quantiles at about 60 cumulative probabilities. "
                                "Computed divergences in nats: KL(1‖2) = " +
                                f4(*kl12) + ", KL(2‖1) = " + f4(*kl21) + "." + doubling;
    return quorin::make_figure(context, "density", "Normal densities and their divergences", kHeight, caption + note,
                               quorin::finish_plot(*plot));
}

}  // namespace bayes::figs
