// Figures of the Beta capabilities and, through the three shared builders, of their gamma
// twins: densities from the model's quantiles, intervals as data grow, posterior means.
#include <cmath>
#include <limits>

#include "model_figures/builders.hpp"
#include "model_figures/pieces.hpp"

namespace bayes::figs {

namespace {

// Builds the chart and caption of each Beta capability, three of them with builders that also
// serve gamma capabilities. A builder reads inputs and computed outputs from the SolveContext and
// returns nullopt when one it needs is absent. Where the given answer is not enough, it asks the
// model again: other inputs, another capability, a threshold sweep, or the density helpers. Most
// then set up a panel, add band, curves and marks, and hand the finished plot to make_figure; the
// rest pass rows, stems or a grid to a body function. The context is the only thing the builders
// share, and the captions quote the values drawn.
constexpr double kHeight = 340;

// What tells a Beta builder from its gamma twin.
struct FamilySide {
    // The family selects both the density helper in density_of and the wording in family_text, so
    // the curve and its caption cannot name different distributions.
    Family family;
    std::string_view p1, p2;  // parameter inputs
    std::string_view x_label;
    std::string_view word;  // in titles
};

// The capability key decides the family. The MAP capability for counts is named in full because
// its key starts with "map_", not "gamma_". Every other key reads as Beta, so a new gamma
// capability that uses a shared builder must match this test, or its inputs would be looked up as
// "alpha" and "beta" and the builder would find none.
FamilySide side_of(const SolveContext& context) {
    if (context.key.starts_with("gamma_") || context.key == "map_gamma_poisson")
        return {Family::Gamma, "shape", "rate", "λ", "gamma"};
    return {Family::Beta, "alpha", "beta", "θ", "Beta"};
}

// The helper gets the address of the caller's note, and the shared builders put that note after
// the caption. A nullopt from here makes them give up the figure.
std::optional<Points> density_of(SolveContext& context, Family family, double a, double b, std::string* note) {
    return family == Family::Beta ? beta_density_points(context, a, b, note)
                                  : gamma_density_points(context, a, b, note);
}

std::string family_text(Family family, double a, double b) {
    return family == Family::Beta ? beta_text(a, b) : gamma_text(a, b);
}

// Callers join the result straight onto the next word, as in prefix + "interval ", so any space
// between the two has to come from percent_text. Without a level the prefix is empty and the
// wording still reads correctly.
std::string prefix_of(const SolveContext& context) {
    auto level = number_input(context, "level");
    return level ? percent_text(*level) : std::string();
}

// m × a, when it fits.
std::optional<std::int64_t> times(std::int64_t m, std::int64_t a) {
    std::int64_t r;
    // The builtin returns true when the exact product does not fit in 64 bits. A plain signed
    // multiplication would be undefined behaviour there. For example 16 × 2^60 is 2^64, which does
    // not fit, so the caller gets nullopt.
    if (__builtin_mul_overflow(m, a, &r)) return std::nullopt;
    return r;
}

std::int64_t rounded_count(double x) {
    if (std::isnan(x)) return 0;
    x = std::round(x);
    // As a double this literal is 2^63, one more than the largest int64. The test must therefore
    // be >=, since 2^63 itself does not fit and casting it would be undefined. The lower bound,
    // -2^63, is exact and equals the smallest int64, so returning min there loses nothing.
    if (x >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (x <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(x);
}

}  // namespace

// Serves both families: side_of supplies the input names, axis label and wording. The limits and
// the median come from the given answer, and only the curve needs further work by the model.
Slot credible_interval_figure(SolveContext& context) {
    std::string note;
    const FamilySide side = side_of(context);
    auto a = number_input(context, side.p1), b = number_input(context, side.p2);
    auto lower = output(context, "lower"), upper = output(context, "upper"), median = output(context, "median");
    if (!a || !b || !lower || !upper || !median) return std::nullopt;
    auto points = density_of(context, side.family, *a, *b, &note);
    if (!points) return std::nullopt;
    const std::string prefix = prefix_of(context);
    // The limits go to the panel along with the curve. &*points is the address of the value held
    // in the optional, so points has to stay alive and unchanged during the call.
    auto plot =
        density_panel({&*points}, {*lower, *upper}, side.x_label, prefix + "interval " + interval_text(*lower, *upper));
    if (!plot) return std::nullopt;
    // The band is cut from the same points that draw the curve, so the shading follows the line as
    // drawn rather than a separately evaluated density.
    quorin::plot_band(*plot, clip_curve(*points, *lower, *upper), "quorinp-s");
    quorin::plot_line(*plot, *points, "quorinp-c");
    quorin::plot_vline(*plot, "quorinp-c4", "median " + f4(*median), *median);
    const std::string title = "Equal-tailed credible interval of a " + std::string(side.word) + " density";
    const std::string caption =
        "The " + family_text(side.family, *a, *b) +
        " density, drawn from the model's quantiles at about 60 cumulative probabilities (the probability of each "
        "small interval divided by its width). Shaded: the computed " +
        prefix + "equal-tailed credible interval " + interval_text(*lower, *upper) +
        ", the same probability left in each tail; dashed: the computed median " + f4(*median) + ".";
    return quorin::make_figure(context, "density", title, kHeight, caption + note, quorin::finish_plot(*plot));
}

// Draws the computed highest-density interval and, when a level is known, sets the equal-tailed
// interval of the same distribution and level beside it. The comparison is optional: without it
// the figure still appears.
Slot hdi_figure(SolveContext& context) {
    std::string note;
    const FamilySide side = side_of(context);
    auto a = number_input(context, side.p1), b = number_input(context, side.p2);
    auto lower = output(context, "lower"), upper = output(context, "upper"), width = output(context, "width");
    if (!a || !b || !lower || !upper || !width) return std::nullopt;
    auto points = density_of(context, side.family, *a, *b, &note);
    if (!points) return std::nullopt;
    auto level = number_input(context, "level");
    std::optional<std::pair<double, double>> eq;
    // eq stays empty when there is no level. The two dashed verticals and the closing clause of
    // the caption both depend on it, so they appear or vanish together.
    if (level) eq = equal_tailed_interval(context, side.family, *a, *b, *level);
    // Limits that need many digits to read apart leave no room for the interval's full name.
    std::string heading = "highest-density interval " + interval_text(*lower, *upper);
    if (!quorin::heading_fits(heading)) heading = "interval " + interval_text(*lower, *upper);
    auto plot = density_panel({&*points}, {*lower, *upper}, side.x_label, heading);
    if (!plot) return std::nullopt;
    quorin::plot_band(*plot, clip_curve(*points, *lower, *upper), "quorinp-s");
    quorin::plot_line(*plot, *points, "quorinp-c");
    // The heights at both ends are read off the drawn points, so the chord joins the curve as
    // drawn. How level it looks therefore depends on the quantile-based points as well as on the
    // computed limits.
    quorin::plot_dashed_line(*plot, {*lower, curve_value_at(*points, *lower)},
                             {*upper, curve_value_at(*points, *upper)}, "quorinp-c3");
    if (eq) {
        // Only the upper line carries a label; the lower one gets an empty text, so a single
        // "equal-tailed" stands for the pair.
        quorin::plot_vline(*plot, "quorinp-c4", "", eq->first);
        quorin::plot_vline(*plot, "quorinp-c4", "equal-tailed", eq->second);
    }
    const std::string title = "Highest-density against equal-tailed interval (" + std::string(side.word) + ")";
    const std::string caption =
        "The " + family_text(side.family, *a, *b) + " density" + (level ? at_level_text(*level) : std::string()) +
        ", drawn from the model's quantiles at about 60 cumulative probabilities (the probability of each small "
        "interval divided by its width). Shaded: the computed highest-density interval " +
        interval_text(*lower, *upper) + ", width " + f4(*width) +
        "; the density is equal at both ends (dashed chord), so no shorter interval holds the same probability." +
        (eq ? equal_tailed_note(eq->first, eq->second) : std::string());
    return quorin::make_figure(context, "density", title, kHeight, caption + note, quorin::finish_plot(*plot));
}

// Shows how the interval tightens when the proportion stays fixed and the data grow. Counts of 3
// in 10 give the rows 3/10, 6/20, 12/40, 24/80 and 48/160. A row that overflows, fails to solve or
// lacks an output is left out, and the others are kept.
Slot jeffreys_figure(SolveContext& context) {
    auto s = input_whole_number(context, "successes"), n = input_whole_number(context, "trials");
    if (!s || !n) return std::nullopt;
    std::vector<IntervalRow> rows;
    for (std::int64_t m : {1, 2, 4, 8, 16}) {
        auto ms = times(m, *s), mn = times(m, *n);
        if (!ms || !mn) continue;
        // nested is declared outside the branch below because answer may point into it. It has to
        // live until the outputs have been read at the end of this pass.
        std::optional<Answer> nested;
        const Answer* answer = &context.answer;
        // The row for m = 1 is the answer already at hand, so it is not solved again. The other
        // rows change both counts and keep the remaining inputs, such as the level.
        if (m != 1) {
            nested = context.solve_again_with({int_input("successes", *ms), int_input("trials", *mn)});
            if (!nested) continue;
            answer = &*nested;
        }
        auto lower = quorin::answer_number(*answer, "lower"), upper = quorin::answer_number(*answer, "upper");
        auto mean = quorin::answer_number(*answer, "posterior_mean");
        if (!lower || !upper || !mean) continue;
        // The last field marks the row of the counts actually given, which here is the one with m
        // = 1.
        rows.push_back({std::to_string(*ms) + "/" + std::to_string(*mn), *lower, *upper, *mean, m == 1});
    }
    const std::string prefix = prefix_of(context);
    auto body = interval_rows_body(rows, "Proportion p", prefix + "Jeffreys intervals", std::nullopt);
    if (!body) return std::nullopt;
    const std::string caption = "Jeffreys " + prefix + "intervals for a proportion, starting from the counts given (" +
                                std::to_string(*s) + " of " + std::to_string(*n) +
                                ") and multiplying both by 2, 4, 8 and 16; intervals and posterior means (dots) "
                                "computed by the model: " +
                                join(interval_row_texts(rows), "; ") + ".";
    return quorin::make_figure(context, "intervals", "Jeffreys intervals for the same proportion with more data",
                               kHeight, caption, *body);
}

// The first row is the given answer; the later rows keep the observed share while the number of
// trials grows. Unlike the Jeffreys figure, small samples are scaled from a base of 10 trials, so
// the success counts have to be rounded.
Slot beta_binomial_intervals_figure(SolveContext& context) {
    auto s = input_whole_number(context, "successes"), n = input_whole_number(context, "trials");
    auto lower = output(context, "lower"), upper = output(context, "upper");
    if (!s || !n || !lower || !upper) return std::nullopt;
    // With no trials there is no observed share, so 0.5 stands in and the division by zero is
    // avoided. The caption quotes this same share.
    const double share = *n > 0 ? static_cast<double>(*s) / static_cast<double>(*n) : 0.5;
    // Ten or fewer trials start from 10, larger samples from their own size. With 2 successes in 3
    // trials the added rows are 7/10, 27/40, 107/160 and 427/640; with 20 trials they have 80, 320
    // and 1280, because the row with 20 is skipped below.
    const std::int64_t base = *n >= 11 ? *n : 10;
    std::vector<IntervalRow> rows;
    rows.push_back({std::to_string(*s) + "/" + std::to_string(*n), *lower, *upper, std::nullopt, true});
    for (std::int64_t m : {1, 4, 16, 64}) {
        auto t = times(m, base);
        // A row with the given number of trials would repeat the first one. This happens at m = 1
        // whenever n is 10 or more. A product that overflows is skipped in the same test.
        if (!t || *t == *n) continue;
        // The count is rounded to a whole number, so a row's own share can differ slightly from
        // the one in the caption: 7/10 stands for 0.6667. The products are formed in double, which
        // rounded_count then brings back into range.
        const std::int64_t k = rounded_count(static_cast<double>(*t) * share);
        auto a = context.solve_again_with({int_input("successes", k), int_input("trials", *t)});
        if (!a) continue;
        auto lo = quorin::answer_number(*a, "lower"), hi = quorin::answer_number(*a, "upper");
        if (!lo || !hi) continue;
        rows.push_back({std::to_string(k) + "/" + std::to_string(*t), *lo, *hi, std::nullopt, false});
    }
    const std::string prefix = prefix_of(context);
    auto body = interval_rows_body(rows, "Success probability θ", prefix + "credible intervals", std::nullopt);
    if (!body) return std::nullopt;
    // The prior is needed for the caption alone, but its absence still drops the figure, because
    // both values are dereferenced just below.
    auto alpha = number_input(context, "alpha"), beta = number_input(context, "beta");
    if (!alpha || !beta) return std::nullopt;
    // Without a level the sentence opens with "The"; with one, the level text takes that place.
    const std::string caption =
        (prefix.empty() ? std::string("The ") : prefix) +
        "equal-tailed credible intervals for a success probability "
        "under a " +
        beta_text(*alpha, *beta) + " prior: first the counts given (" + std::to_string(*s) + " of " +
        std::to_string(*n) + "), then the same share " + f4(share) +
        " in ever more trials, each interval computed by the model: " + join(interval_row_texts(rows), "; ") +
        ". Four times the data roughly halves the width.";
    return quorin::make_figure(context, "intervals", "Credible intervals narrowing as trials accumulate", kHeight,
                               caption, *body);
}

// Prior parameters come from the inputs and posterior parameters from the outputs, so the update
// itself is not repeated here. Both curves and the shaded interval must be available, or there is
// no figure.
Slot beta_posterior_density_figure(SolveContext& context) {
    std::string note;
    auto alpha = number_input(context, "alpha"), beta = number_input(context, "beta");
    auto s = input_whole_number(context, "successes"), n = input_whole_number(context, "trials");
    auto pa = output(context, "post_alpha"), pb = output(context, "post_beta");
    auto mean = output(context, "posterior_mean"), sd = output(context, "posterior_sd");
    if (!alpha || !beta || !s || !n || !pa || !pb || !mean || !sd) return std::nullopt;
    auto prior = beta_density_points(context, *alpha, *beta, &note);
    if (!prior) return std::nullopt;
    auto posterior = beta_density_points(context, *pa, *pb, &note);
    if (!posterior) return std::nullopt;
    // The level is the constant 0.95, not an input, and the caption spells out "95 %". Changing
    // one means changing the other. A failure here gives up the whole figure, whereas the Laplace
    // and highest-density figures go on without their extra interval.
    auto interval = beta_interval_at_level(context, *pa, *pb, 0.95);
    if (!interval) return std::nullopt;
    auto plot = density_panel({&*prior, &*posterior}, {}, "Success probability θ",
                              "posterior " + beta_text(*pa, *pb) + ", mean " + f4(*mean));
    if (!plot) return std::nullopt;
    quorin::plot_band(*plot, clip_curve(*posterior, interval->first, interval->second), "quorinp-s2");
    plot_named_curves(
        *plot, {{"prior " + beta_text(*alpha, *beta), *prior}, {"posterior " + beta_text(*pa, *pb), *posterior}});
    quorin::plot_vline(*plot, "quorinp-c4", "mean " + f4(*mean), *mean);
    const std::string title =
        "Beta prior and posterior after " + std::to_string(*s) + " successes in " + std::to_string(*n) + " trials";
    const std::string caption =
        "A " + beta_text(*alpha, *beta) + " prior updated with " + std::to_string(*s) + " successes in " +
        std::to_string(*n) + " trials: the posterior " + beta_text(*pa, *pb) + " with mean " + f4(*mean) +
        " and standard deviation " + f4(*sd) + ". Shaded: its 95 % equal-tailed credible interval " +
        interval_text(interval->first, interval->second) +
        ". Both densities are drawn from the model's quantiles at about 60 cumulative probabilities (the probability "
        "of each small interval divided by its width).";
    return quorin::make_figure(context, "density", title, kHeight, caption + note, quorin::finish_plot(*plot));
}

// Solves the capability 36 times, once per cell, with the given prior kept and the counts
// replaced. Under a Beta(1, 1) prior the posterior mean is (1 + s) / (2 + s + f), so the cells
// named in the caption would be 1/7 after 5 failures, 6/7 after 5 successes and 1/2 with no data.
Slot beta_posterior_mean_grid_figure(SolveContext& context) {
    auto alpha = number_input(context, "alpha"), beta = number_input(context, "beta");
    if (!alpha || !beta) return std::nullopt;
    std::vector<std::vector<double>> grid(6);
    for (std::int64_t s = 0; s <= 5; ++s)
        for (std::int64_t f = 0; f <= 5; ++f) {
            // The column counts failures while the capability takes trials, hence the sum: row 2,
            // column 3 asks for 2 successes in 5 trials.
            auto a = context.solve_again_with({int_input("successes", s), int_input("trials", s + f)});
            // One failed cell ends the figure. Skipping it would shift the later cells of the row
            // to the left, and the caption reads grid[0][5], which would then not exist.
            if (!a) return std::nullopt;
            auto mean = quorin::answer_number(*a, "posterior_mean");
            if (!mean) return std::nullopt;
            grid[static_cast<std::size_t>(s)].push_back(*mean);
        }
    std::vector<std::string> labels = {"0", "1", "2", "3", "4", "5"};
    MatrixPanel panel{"rows: successes, columns: failures", grid, std::pair{labels, labels}, true};
    auto body = matrix_panels_body({panel}, "posterior mean, prior " + beta_text(*alpha, *beta));
    if (!body) return std::nullopt;
    const std::string caption =
        "The posterior mean of a success probability under a " + beta_text(*alpha, *beta) +
        " prior after s successes (rows, 0 to 5) and f failures (columns, 0 to 5), each cell computed by the model: "
        "from " +
        f4(grid[0][5]) + " after 5 failures to " + f4(grid[5][0]) + " after 5 successes, " + f4(grid[0][0]) +
        " with no data.";
    // The body is a pair: first is the drawing and second its height, which is used here in place
    // of kHeight.
    return quorin::make_figure(context, "heatmap", "Posterior mean for every count of successes and failures",
                               body->second, caption, body->first);
}

// Draws the posterior without its parameters: the model's P(θ < c) is swept over many thresholds
// and the differences give the density. The two probabilities in the caption are the computed
// outputs, not areas measured on the chart.
Slot beta_tail_figure(SolveContext& context) {
    auto c = number_input(context, "threshold");
    auto above = output(context, "prob_above"), below = output(context, "prob_below");
    if (!c || !above || !below) return std::nullopt;
    std::vector<double> grid;
    // Gives 121 evenly spaced thresholds from 0.0025 to 0.9975, about 0.0083 apart, with i = 60 at
    // 0.5. The ends 0 and 1 are never asked for. The caption states the number 121, so it has to
    // follow any change to this loop.
    for (int i = 0; i <= 120; ++i) grid.push_back(0.0025 + (0.9975 - 0.0025) * i / 120);
    auto cumulative = context.sweep_output("threshold", grid, "prob_below");
    // The sweep may return fewer points than were asked for. Up to 81 may be lacking; with fewer
    // than 40 left there is no figure.
    if (cumulative.size() < 40) return std::nullopt;
    const Points density = density_from_cdf(cumulative);
    auto plot = density_panel({&density}, {}, "Success probability θ", "P(θ > " + f4(*c) + ") = " + f4(*above));
    // The emptiness test has to come before front() and back() are read, which would be undefined
    // on an empty vector.
    if (!plot || density.empty()) return std::nullopt;
    const double first = density.front().first, last = density.back().first;
    // Shading needs some curve to the right of the threshold. If the threshold lies at or past the
    // last point, or the last point is NaN, the comparison is false and no band is drawn, while
    // the curve and the line at c still are.
    if (last > *c) {
        // The band starts at the threshold, or at the first point of the curve when the threshold
        // lies to the left of it. A NaN first point falls back to the threshold.
        const double from = std::isnan(first) ? *c : std::max(*c, first);
        quorin::plot_band(*plot, clip_curve(density, from, last), "quorinp-s");
    }
    quorin::plot_line(*plot, density, "quorinp-c");
    quorin::plot_vline(*plot, "quorinp-c4", "c = " + f4(*c), *c);
    // The counts are optional here: without both of them data stays empty and the caption names
    // just the prior.
    std::string data;
    auto s = input_whole_number(context, "successes"), n = input_whole_number(context, "trials");
    if (s && n) data = " after " + std::to_string(*s) + " successes in " + std::to_string(*n) + " trials";
    auto alpha = number_input(context, "alpha"), beta = number_input(context, "beta");
    if (!alpha || !beta) return std::nullopt;
    const std::string caption = "The posterior of a success probability from a " + beta_text(*alpha, *beta) + " prior" +
                                data +
                                ", drawn from the model's P(θ < c) at 121 values of c (differenced). Shaded: the "
                                "computed P(θ > " +
                                f4(*c) + ") = " + f4(*above) + " (P(θ < " + f4(*c) + ") = " + f4(*below) + ").";
    return quorin::make_figure(context, "density", "Posterior probability above a threshold", kHeight, caption,
                               quorin::finish_plot(*plot));
}

// Compares three point estimates on one posterior curve. The estimates come from the given answer,
// but the curve needs the posterior's parameters, which the posterior capability of the matching
// family supplies.
Slot map_figure(SolveContext& context) {
    std::string note;
    auto map = output(context, "map"), mle = output(context, "mle"), mean = output(context, "posterior_mean");
    if (!map || !mle || !mean) return std::nullopt;
    const FamilySide side = side_of(context);
    std::optional<double> pa, pb;
    std::string data;
    // This test must agree with side_of. Any key other than "map_beta_binomial" takes the count
    // branch here, while side_of calls a key Beta unless it knows it as gamma. A new MAP key
    // therefore has to be handled in both places, or gamma parameters would be drawn as a Beta
    // density.
    if (context.key == "map_beta_binomial") {
        auto alpha = number_input(context, "alpha"), beta = number_input(context, "beta");
        auto s = input_whole_number(context, "successes"), n = input_whole_number(context, "trials");
        if (!alpha || !beta || !s || !n) return std::nullopt;
        // The other capability has its own inputs, so the prior and the counts are all passed
        // explicitly under the names it uses.
        auto post =
            context.solve_other("beta_binomial_posterior", {float_input("alpha", *alpha), float_input("beta", *beta),
                                                            int_input("successes", *s), int_input("trials", *n)});
        if (!post) return std::nullopt;
        pa = quorin::answer_number(*post, "post_alpha");
        pb = quorin::answer_number(*post, "post_beta");
        data = "a " + beta_text(*alpha, *beta) + " prior and " + std::to_string(*s) + " successes in " +
               std::to_string(*n) + " trials";
    } else {
        auto counts = context.input_vector("counts");
        auto shape = number_input(context, "shape"), rate = number_input(context, "rate");
        if (!counts || !shape || !rate) return std::nullopt;
        auto post =
            context.solve_other("gamma_poisson_posterior", {float_input("shape", *shape), float_input("rate", *rate),
                                                            InputEntry{"counts", vector_input_value(*counts)}});
        if (!post) return std::nullopt;
        pa = quorin::answer_number(*post, "post_shape");
        pb = quorin::answer_number(*post, "post_rate");
        data = "a " + gamma_text(*shape, *rate) + " prior and the counts " + vector_text(*counts);
    }
    // Both branches only assign pa and pb, so this one check covers a posterior answer that lacks
    // either parameter, whichever family it came from.
    if (!pa || !pb) return std::nullopt;
    auto points = density_of(context, side.family, *pa, *pb, &note);
    if (!points) return std::nullopt;
    // The maximum-likelihood estimate ignores the prior and can lie far from the curve, so it is
    // given to the panel too. With a Beta(50, 50) prior and 10 successes in 10 trials it is 1,
    // while the posterior Beta(60, 50) centres near 0.55.
    auto plot = density_panel({&*points}, {*mle}, side.x_label,
                              "MAP " + f4(*map) + ", MLE " + f4(*mle) + ", mean " + f4(*mean));
    if (!plot) return std::nullopt;
    quorin::plot_line(*plot, *points, "quorinp-c");
    // The three lines have no labels of their own and are named by the legend below. The class
    // endings pair up: c with b, c3 with b3, c2 with b2. Changing one of a pair would attach a
    // name to the wrong line.
    quorin::plot_vline(*plot, "quorinp-c", "", *map);
    quorin::plot_vline(*plot, "quorinp-c3", "", *mle);
    quorin::plot_vline(*plot, "quorinp-c2", "", *mean);
    quorin::legend_entry(*plot, {{"MAP", "quorinp-b"}, {"MLE", "quorinp-b3"}, {"mean", "quorinp-b2"}});
    const std::string title = "MAP, maximum likelihood and posterior mean (" + std::string(side.word) + ")";
    const std::string caption =
        "The posterior " + family_text(side.family, *pa, *pb) + " for " + data +
        " (posterior parameters from the model's posterior capability), its density drawn from the model's quantiles "
        "at about 60 cumulative probabilities. Dashed: the computed MAP " +
        f4(*map) + " (the peak), maximum-likelihood estimate " + f4(*mle) + " and posterior mean " + f4(*mean) + ".";
    return quorin::make_figure(context, "density", title, kHeight, caption + note, quorin::finish_plot(*plot));
}

// ---- Counts and Bayes factors ----

Slot beta_binomial_evidence_figure(SolveContext& context) {
    auto alpha = number_input(context, "alpha"), beta = number_input(context, "beta");
    auto k = input_whole_number(context, "successes"), n = input_whole_number(context, "trials");
    auto ml = output(context, "marginal_likelihood");
    if (!alpha || !beta || !k || !n || !ml) return std::nullopt;
    // The comparison prior is Beta(5, 5), unless that is the given prior; then it is Beta(1, 1),
    // so that the two series never show the same prior twice.
    const double c = (*alpha == 5 && *beta == 5) ? 1 : 5;
    StemSeries given{beta_text(*alpha, *beta), {}}, other{beta_text(c, c), {}};
    for (std::int64_t x : count_grid(*n, *k)) {
        // The first solve changes only the success count and keeps the given prior; the second
        // also replaces alpha and beta. Each series skips its own failed points, so the two may
        // end up with different lengths.
        if (auto a = context.solve_again_with({int_input("successes", x)}))
            if (auto v = quorin::answer_number(*a, "marginal_likelihood"))
                given.points.emplace_back(static_cast<double>(x), *v);
        if (auto a =
                context.solve_again_with({int_input("successes", x), float_input("alpha", c), float_input("beta", c)}))
            if (auto v = quorin::answer_number(*a, "marginal_likelihood"))
                other.points.emplace_back(static_cast<double>(x), *v);
    }
    const std::string ks = std::to_string(*k), ns = std::to_string(*n);
    auto body = stems_chart_body({given, other}, "k, successes in " + ns + " trials", "Marginal likelihood",
                                 "evidence " + f4(*ml) + " at k = " + ks,
                                 StemMarker{static_cast<double>(*k), *ml, "k = " + ks});
    if (!body) return std::nullopt;
    const std::string caption = "The marginal likelihood (evidence) of k successes in " + ns +
                                " trials for every k, under the given " + beta_text(*alpha, *beta) + " prior and a " +
                                beta_text(c, c) +
                                " prior for comparison; each value computed by the model. Marked: the count given, "
                                "k = " +
                                ks + ", evidence " + f4(*ml) + ".";
    return quorin::make_figure(context, "stems", "Evidence of every success count under two priors", kHeight, caption,
                               *body);
}

Slot beta_binomial_predictive_figure(SolveContext& context) {
    auto alpha = number_input(context, "alpha"), beta = number_input(context, "beta");
    auto m = input_whole_number(context, "future_trials"), k = input_whole_number(context, "future_successes");
    auto p = output(context, "probability"), mean = output(context, "predictive_mean");
    if (!alpha || !beta || !m || !k || !p || !mean) return std::nullopt;
    // Same idea as in the evidence figure: the comparison is Beta(8, 4), or Beta(1, 1) when 8 and
    // 4 were given. Both values must match, so a given Beta(8, 3) is still compared with Beta(8,
    // 4).
    const bool given_is_8_4 = *alpha == 8 && *beta == 4;
    const double ca = given_is_8_4 ? 1 : 8, cb = given_is_8_4 ? 1 : 4;
    StemSeries given{beta_text(*alpha, *beta), {}}, other{beta_text(ca, cb), {}};
    // The number of future trials stays as given; only the success count moves along the grid,
    // with alpha and beta replaced as well for the second series.
    for (std::int64_t x : count_grid(*m, *k)) {
        if (auto a = context.solve_again_with({int_input("future_successes", x)}))
            if (auto v = quorin::answer_number(*a, "probability"))
                given.points.emplace_back(static_cast<double>(x), *v);
        if (auto a = context.solve_again_with(
                {int_input("future_successes", x), float_input("alpha", ca), float_input("beta", cb)}))
            if (auto v = quorin::answer_number(*a, "probability"))
                other.points.emplace_back(static_cast<double>(x), *v);
    }
    const std::string ks = std::to_string(*k), ms = std::to_string(*m);
    auto body = stems_chart_body({given, other}, "Successes in " + ms + " future trials", "Probability",
                                 "P(k = " + ks + ") = " + f4(*p) + ", mean " + f4(*mean),
                                 StemMarker{static_cast<double>(*k), *p, "k = " + ks});
    if (!body) return std::nullopt;
    const std::string caption = "The beta-binomial predictive distribution of the number of successes in " + ms +
                                " future trials, for the given " + beta_text(*alpha, *beta) +
                                " belief and, for comparison, a " + beta_text(ca, cb) +
                                " one; each probability computed by the model. Marked: the count given, P(k = " + ks +
                                ") = " + f4(*p) + " (predictive mean " + f4(*mean) + ").";
    return quorin::make_figure(context, "stems", "Predictive distribution of future successes", kHeight, caption,
                               *body);
}

// Serves both the two-point and the point-null Bayes factor, which share the output name and
// differ in their hypotheses. On the log10 scale 1 means the data favour H1 ten to one and -2
// means they favour H0 a hundred to one.
Slot bayes_factor_counts_figure(SolveContext& context) {
    auto k = input_whole_number(context, "successes"), n = input_whole_number(context, "trials");
    auto v = output(context, "log10_bf10");
    if (!k || !n || !v) return std::nullopt;
    // Values closer to zero than 1e-12 are shown as exactly 0, so a rounding residue such as
    // -3e-17 does not appear as a tiny or negative factor. The same rule is applied to the given
    // value and to the series, which keeps the marker and its stem in agreement.
    auto shown = [](double y) { return std::fabs(y) < 1e-12 ? 0.0 : y; };
    const double given = shown(*v);
    StemSeries series{"", {}};
    for (std::int64_t x : count_grid(*n, *k))
        if (auto a = context.solve_again_with({int_input("successes", x)}))
            if (auto y = quorin::answer_number(*a, "log10_bf10"))
                series.points.emplace_back(static_cast<double>(x), shown(*y));
    if (series.points.size() < 2) return std::nullopt;
    auto p0 = number_input(context, "p0");
    if (!p0) return std::nullopt;
    std::string hypotheses, title;
    // Only the capability with two simple hypotheses has a p1 to read. Every other key is
    // described as a Beta alternative against a point null, so a new kind of test needs its own
    // branch here.
    if (context.key == "bayes_factor_binomial_simple") {
        auto p1 = number_input(context, "p1");
        if (!p1) return std::nullopt;
        hypotheses = "the simple hypotheses p = " + f4(*p1) + " against p = " + f4(*p0);
        title = "Bayes factor of two simple hypotheses for every count";
    } else {
        hypotheses = "a Beta alternative against the point null p = " + f4(*p0);
        title = "Point-null Bayes factor for every count";
    }
    const std::string ks = std::to_string(*k), ns = std::to_string(*n);
    auto body = stems_chart_body({series}, "k, successes in " + ns + " trials", "log10 Bayes factor (H1 over H0)",
                                 "log10 BF10 = " + f4(given) + " at k = " + ks,
                                 StemMarker{static_cast<double>(*k), given, "k = " + ks});
    if (!body) return std::nullopt;
    const std::string caption = "The Bayes factor of " + hypotheses + " for " + std::to_string(series.points.size()) +
                                " counts of successes in " + ns +
                                " trials, as log10 of the computed factor (above 0 favours H1, below 0 favours H0). "
                                "Marked: the count given, k = " +
                                ks + ": log10 BF10 = " + f4(given) + ".";
    return quorin::make_figure(context, "stems", title, kHeight, caption, *body);
}

// Shows how evidence builds up when all results agree. By Bayes' rule with independent tests,
// prevalence 0.01, sensitivity 0.9 and specificity 0.95 give about 0.15 after one positive and
// 0.77 after two, as each positive multiplies the odds by 0.9 / 0.05 = 18.
Slot sequential_test_figure(SolveContext& context) {
    auto posterior = output(context, "posterior");
    auto p = input_whole_number(context, "positives");
    if (!posterior || !p) return std::nullopt;
    // A missing negative count reads as 0, whereas a missing positive count has already ended the
    // figure.
    const std::int64_t n = input_whole_number(context, "negatives").value_or(0);
    StemSeries pos{"after k positives", {}}, neg{"after k negatives", {}};
    for (std::int64_t k = 1; k <= 5; ++k) {
        // The opposite count is set to 0 explicitly. Left out, it would keep its given value and
        // the curve would mix both kinds of result.
        if (auto a = context.solve_again_with({int_input("positives", k), int_input("negatives", 0)}))
            if (auto v = quorin::answer_number(*a, "posterior")) pos.points.emplace_back(static_cast<double>(k), *v);
        if (auto a = context.solve_again_with({int_input("positives", 0), int_input("negatives", k)}))
            if (auto v = quorin::answer_number(*a, "posterior")) neg.points.emplace_back(static_cast<double>(k), *v);
    }
    std::optional<StemMarker> marker;
    // The given result gets a marker only if it lies on one of the two series: one count is 0 and
    // the other from 1 to 5. Three positives are marked at x = 3 and two negatives at x = 2.25,
    // the marker for negatives being set a quarter to the right of its count. Mixed results, or
    // none at all, appear in the heading and caption only.
    if (n == 0 && *p >= 1 && *p <= 5)
        marker = StemMarker{static_cast<double>(*p), *posterior, std::to_string(*p) + " positive"};
    else if (*p == 0 && n >= 1 && n <= 5)
        marker = StemMarker{static_cast<double>(n) + 0.25, *posterior, std::to_string(n) + " negative"};
    const std::string ps = std::to_string(*p), ns = std::to_string(n);
    auto body = stems_chart_body({pos, neg}, "Number of results k", "Probability of the condition",
                                 ps + " positive, " + ns + " negative: " + f4(*posterior), marker);
    if (!body) return std::nullopt;
    auto prevalence = number_input(context, "prevalence"), sensitivity = number_input(context, "sensitivity");
    auto specificity = number_input(context, "specificity");
    if (!prevalence || !sensitivity || !specificity) return std::nullopt;
    // Takes just the probabilities for the caption. A failed solve left no point, so its value is
    // absent from the list and the later ones move up.
    auto values = [](const StemSeries& s) {
        std::vector<double> out;
        for (const auto& pt : s.points) out.push_back(pt.second);
        return out;
    };
    const std::string caption = "Repeated diagnostic tests with prevalence " + f4(*prevalence) + ", sensitivity " +
                                f4(*sensitivity) + " and specificity " + f4(*specificity) +
                                ": the model's posterior probability of the condition after k = 1 to 5 positive "
                                "results (" +
                                vector_text(values(pos)) + ") and after 1 to 5 negative results (" +
                                vector_text(values(neg)) + "). For the results given (" + ps + " positive, " + ns +
                                " negative): " + f4(*posterior) + ".";
    return quorin::make_figure(context, "stems", "Probability of the condition after repeated tests", kHeight, caption,
                               *body);
}

// ---- Priors, approximations and comparisons ----

Slot beta_prior_figure(SolveContext& context) {
    std::string note;
    auto mean = number_input(context, "mean"), sd = number_input(context, "sd");
    auto alpha = output(context, "alpha"), beta = output(context, "beta"), size = output(context, "prior_sample_size");
    if (!mean || !sd || !alpha || !beta || !size) return std::nullopt;
    auto points = beta_density_points(context, *alpha, *beta, &note);
    if (!points) return std::nullopt;
    auto plot = density_panel({&*points}, {}, "θ", "alpha = " + f4(*alpha) + ", beta = " + f4(*beta));
    if (!plot || points->empty()) return std::nullopt;
    const double first = points->front().first, last = points->back().first;
    // The band is limited to the stretch the curve covers. With mean 0.1 and standard deviation
    // 0.15 the lower end would be -0.05, outside the range of a Beta, so the band starts at the
    // first point instead. A NaN end point leaves that side unlimited.
    const double a = std::isnan(first) ? *mean - *sd : std::max(*mean - *sd, first);
    const double b = std::isnan(last) ? *mean + *sd : std::min(*mean + *sd, last);
    quorin::plot_band(*plot, clip_curve(*points, a, b), "quorinp-s");
    quorin::plot_line(*plot, *points, "quorinp-c");
    quorin::plot_vline(*plot, "quorinp-c4", "mean " + f4(*mean), *mean);
    const std::string caption = "The Beta prior with the stated mean " + f4(*mean) + " and standard deviation " +
                                f4(*sd) + ": the computed alpha = " + f4(*alpha) + ", beta = " + f4(*beta) +
                                " (prior sample size " + f4(*size) +
                                "), its density drawn from the model's quantiles at about 60 cumulative "
                                "probabilities. Shaded: mean ± one standard deviation.";
    return quorin::make_figure(context, "density", "Beta prior matched to a mean and standard deviation", kHeight,
                               caption + note, quorin::finish_plot(*plot));
}

// Sets the exact Beta density against the normal that approximates it at the mode. The normal
// itself has no bounds, so near 0 or 1 its tail and its interval can run past the range in which
// the Beta density lives.
Slot laplace_figure(SolveContext& context) {
    std::string note;
    auto alpha = number_input(context, "alpha"), beta = number_input(context, "beta");
    auto mode = output(context, "mode"), sd = output(context, "laplace_sd");
    auto lower = output(context, "lower"), upper = output(context, "upper");
    if (!alpha || !beta || !mode || !sd || !lower || !upper) return std::nullopt;
    auto exact = beta_density_points(context, *alpha, *beta, &note);
    if (!exact) return std::nullopt;
    auto approximation = normal_density_points(context, *mode, *sd, &note);
    if (!approximation) return std::nullopt;
    std::optional<std::pair<double, double>> eq;
    // The exact interval is an extra: without a level, or if it cannot be computed, the circles
    // and their caption clause are left out and the rest of the figure stands.
    if (auto level = number_input(context, "level")) eq = beta_interval_at_level(context, *alpha, *beta, *level);
    auto plot = density_panel({&*exact, &*approximation}, {}, "θ", "mode " + f4(*mode) + ", Laplace sd " + f4(*sd));
    if (!plot) return std::nullopt;
    plot_named_curves(*plot, {{beta_text(*alpha, *beta), *exact}, {"Laplace normal", *approximation}});
    quorin::plot_vline(*plot, "quorinp-c4", "", *lower);
    quorin::plot_vline(*plot, "quorinp-c4", "Laplace interval", *upper);
    if (eq) {
        // The exact limits are circles on the Beta curve, not verticals, which tells them apart
        // from the dashed Laplace limits. Their height is read from the drawn points.
        quorin::plot_circle(*plot, "quorinp-d", eq->first, curve_value_at(*exact, eq->first), 5);
        quorin::plot_circle(*plot, "quorinp-d", eq->second, curve_value_at(*exact, eq->second), 5);
    }
    const std::string caption =
        "The " + beta_text(*alpha, *beta) +
        " density (from the model's quantiles at about 60 cumulative probabilities, differenced) against its Laplace "
        "approximation, a normal density with the computed mode " +
        f4(*mode) + " and standard deviation " + f4(*sd) + ". Dashed verticals: the computed Laplace interval " +
        interval_text(*lower, *upper) + (eq ? exact_interval_clause(eq->first, eq->second) : std::string()) + ".";
    return quorin::make_figure(context, "density", "Laplace approximation against the exact Beta density", kHeight,
                               caption + note, quorin::finish_plot(*plot));
}

Slot kl_beta_figure(SolveContext& context) {
    std::string note;
    auto a1 = number_input(context, "alpha1"), b1 = number_input(context, "beta1");
    auto a2 = number_input(context, "alpha2"), b2 = number_input(context, "beta2");
    auto kl = output(context, "kl");
    if (!a1 || !b1 || !a2 || !b2 || !kl) return std::nullopt;
    // Exchanging the two parameter pairs makes the same capability return the divergence in the
    // other direction. The two differ in general: for P = Beta(1, 1) and Q = Beta(2, 2) they are
    // about 0.208 and 0.125 nats.
    auto swapped = context.solve_again_with_numbers({{"alpha1", *a2}, {"beta1", *b2}, {"alpha2", *a1}, {"beta2", *b1}});
    if (!swapped) return std::nullopt;
    auto kl_swapped = quorin::answer_number(*swapped, "kl");
    if (!kl_swapped) return std::nullopt;
    auto p = beta_density_points(context, *a1, *b1, &note);
    if (!p) return std::nullopt;
    auto q = beta_density_points(context, *a2, *b2, &note);
    if (!q) return std::nullopt;
    auto plot = density_panel({&*p, &*q}, {}, "θ", "KL(P‖Q) = " + f4(*kl) + ", KL(Q‖P) = " + f4(*kl_swapped) + " nats");
    if (!plot) return std::nullopt;
    plot_named_curves(*plot, {{"P = " + beta_text(*a1, *b1), *p}, {"Q = " + beta_text(*a2, *b2), *q}});
    const std::string caption = "The densities P = " + beta_text(*a1, *b1) + " and Q = " + beta_text(*a2, *b2) +
                                ", each drawn from the model's quantiles at about 60 cumulative probabilities. "
                                "Computed: KL(P‖Q) = " +
                                f4(*kl) + " nats and, with the two swapped, KL(Q‖P) = " + f4(*kl_swapped) +
                                " nats; the divergence is not symmetric.";
    return quorin::make_figure(context, "density", "Two Beta densities and their divergences", kHeight, caption + note,
                               quorin::finish_plot(*plot));
}

// In the local names the last letter is the group: aa and ba belong to A, ab and bb to B. Both
// probabilities are read from the answer; neither is derived from the other or from the overlap of
// the drawn curves.
Slot ab_test_figure(SolveContext& context) {
    std::string note;
    auto aa = number_input(context, "alpha_a"), ba = number_input(context, "beta_a");
    auto ab = number_input(context, "alpha_b"), bb = number_input(context, "beta_b");
    auto a_greater = output(context, "prob_a_greater"), b_greater = output(context, "prob_b_greater");
    if (!aa || !ba || !ab || !bb || !a_greater || !b_greater) return std::nullopt;
    auto a = beta_density_points(context, *aa, *ba, &note);
    if (!a) return std::nullopt;
    auto b = beta_density_points(context, *ab, *bb, &note);
    if (!b) return std::nullopt;
    auto plot = density_panel({&*a, &*b}, {}, "Conversion rate p", "P(pB > pA) = " + f4(*b_greater));
    if (!plot) return std::nullopt;
    plot_named_curves(*plot, {{"A: " + beta_text(*aa, *ba), *a}, {"B: " + beta_text(*ab, *bb), *b}});
    const std::string caption = "The posteriors " + beta_text(*aa, *ba) + " for A and " + beta_text(*ab, *bb) +
                                " for B, each density drawn from the model's quantiles at about 60 cumulative "
                                "probabilities (the probability of each small interval divided by its width). "
                                "Computed: P(pB > pA) = " +
                                f4(*b_greater) + ", P(pA > pB) = " + f4(*a_greater) + ".";
    return quorin::make_figure(context, "density", "Two conversion-rate posteriors and the chance B beats A", kHeight,
                               caption + note, quorin::finish_plot(*plot));
}

}  // namespace bayes::figs
