// Figures of the gamma-rate capabilities (their interval, HDI and MAP twins share the Beta
// builders): priors and posteriors, intervals as counts arrive, predictive counts.
#include <cmath>
#include <limits>

#include "model_figures/builders.hpp"
#include "model_figures/pieces.hpp"

namespace bayes::figs {

namespace {
constexpr double kHeight = 340;

}  // namespace

// Serves two capabilities, Poisson counts and exponential waiting times, which differ here only in
// the data vector read and in the wording. The prior comes from the inputs and the posterior from
// the solved answer, and both are turned into curves by the same helper. If a needed piece is
// missing there is no figure.
Slot gamma_posterior_figure(SolveContext& context) {
    // Both density calls receive this same string, and whatever it holds at the end closes the
    // caption.
    std::string note;
    auto shape = number_input(context, "shape"), rate = number_input(context, "rate");
    auto ps = output(context, "post_shape"), pr = output(context, "post_rate"),
         mean = output(context, "posterior_mean");
    if (!shape || !rate || !ps || !pr || !mean) return std::nullopt;
    auto prior = gamma_density_points(context, *shape, *rate, &note);
    if (!prior) return std::nullopt;
    auto posterior = gamma_density_points(context, *ps, *pr, &note);
    if (!posterior) return std::nullopt;
    // The 0.95 is fixed here and the caption states 95 %; the two numbers have to change together.
    auto interval = equal_tailed_interval(context, Family::Gamma, *ps, *pr, 0.95);
    if (!interval) return std::nullopt;
    // Any key other than the Poisson one is read as waiting times, so a further capability sent
    // here would need its own case.
    const bool poisson = context.key == "gamma_poisson_posterior";
    auto data = context.input_vector(poisson ? "counts" : "times");
    if (!data) return std::nullopt;
    const std::string data_text = (poisson ? "the Poisson counts " : "the waiting times ") + vector_text(*data);
    const std::string word = poisson ? "a Poisson rate" : "an exponential rate";
    auto plot = density_panel({&*prior, &*posterior}, {}, "Rate λ",
                              "posterior " + gamma_text(*ps, *pr) + ", mean " + f4(*mean));
    if (!plot) return std::nullopt;
    // The shaded area is cut from the posterior's own curve at the interval's bounds, so its upper
    // edge follows the line drawn next.
    quorin::plot_band(*plot, clip_curve(*posterior, interval->first, interval->second), "quorinp-s2");
    plot_named_curves(
        *plot, {{"prior " + gamma_text(*shape, *rate), *prior}, {"posterior " + gamma_text(*ps, *pr), *posterior}});
    quorin::plot_vline(*plot, "quorinp-c4", "mean " + f4(*mean), *mean);
    const std::string caption =
        "A gamma prior (shape " + f4(*shape) + ", rate " + f4(*rate) + ") updated with " + data_text +
        ": the computed posterior has shape " + f4(*ps) + " and rate " + f4(*pr) + ", mean " + f4(*mean) +
        ". Densities drawn from the model's quantiles at about 60 cumulative probabilities (the probability of each "
        "small interval divided by its width). Shaded: the posterior 95 % equal-tailed interval " +
        interval_text(interval->first, interval->second) + ".";
    return quorin::make_figure(context, "density", "Gamma prior and posterior for " + word, kHeight, caption + note,
                               quorin::finish_plot(*plot));
}

// Shows how the credible interval changes with the amount of data: rows for the first j counts,
// then for the data repeated. Apart from the row for the data as given, each row is a nested solve
// with only the counts replaced.
Slot gamma_poisson_intervals_figure(SolveContext& context) {
    auto counts = context.input_vector("counts");
    auto lower = output(context, "lower"), upper = output(context, "upper");
    if (!counts || counts->empty() || !lower || !upper) return std::nullopt;
    const std::size_t n = counts->size();
    std::vector<IntervalRow> rows;
    // At most ten prefixes are shown. For n = 3 the rows are "first 1" and "first 2" from nested
    // solves and "first 3" from the answer at hand; for n = 25 all ten are nested solves.
    for (std::size_t j = 1; j <= std::min<std::size_t>(n, 10); ++j) {
        const std::string label = "first " + std::to_string(j);
        // The full data has already been solved, so its row takes the given bounds without another
        // solve. Its last field is true, which sets it apart from the comparison rows.
        if (j == n) {
            rows.push_back({label, *lower, *upper, std::nullopt, true});
            continue;
        }
        std::vector<double> prefix(counts->begin(), counts->begin() + static_cast<std::ptrdiff_t>(j));
        auto a = context.solve_again_with({InputEntry{"counts", vector_input_value(prefix)}});
        // A prefix the model cannot solve loses only its own row; the rest of the figure goes on.
        if (!a) continue;
        auto lo = quorin::answer_number(*a, "lower"), hi = quorin::answer_number(*a, "upper");
        if (lo && hi) rows.push_back({label, *lo, *hi, std::nullopt, false});
    }
    // With more than ten counts the loop above never reaches j == n, so the row for the full data
    // is added here. For n up to ten it is already there, and adding it again would show it twice.
    if (n > 10) rows.push_back({"all " + std::to_string(n), *lower, *upper, std::nullopt, true});
    for (std::size_t times : {2u, 4u}) {
        // The limit is tested before each repetition and keeps the row list short: four counts
        // give four rows, then five with the 2x row and six with the 4x row, whereas ten counts
        // already fill the figure.
        if (rows.size() > 5) break;
        std::vector<double> repeated;
        // Appends the whole sequence each time, so counts 3, 5 become 3, 5, 3, 5: more data at an
        // unchanged average.
        for (std::size_t t = 0; t < times; ++t) repeated.insert(repeated.end(), counts->begin(), counts->end());
        auto a = context.solve_again_with({InputEntry{"counts", vector_input_value(repeated)}});
        if (!a) continue;
        auto lo = quorin::answer_number(*a, "lower"), hi = quorin::answer_number(*a, "upper");
        if (lo && hi) rows.push_back({std::to_string(times) + "x repeated", *lo, *hi, std::nullopt, false});
    }
    auto level = number_input(context, "level");
    // A missing level only leaves the percentage out of the heading and the caption; it does not
    // cost the figure.
    const std::string prefix = level ? percent_text(*level) : std::string();
    auto body = interval_rows_body(rows, "Rate λ", prefix + "credible intervals for the rate", std::nullopt);
    if (!body) return std::nullopt;
    auto shape = number_input(context, "shape"), rate = number_input(context, "rate");
    if (!shape || !rate) return std::nullopt;
    const std::string caption = prefix + "credible intervals for a Poisson rate under a " + gamma_text(*shape, *rate) +
                                " prior as the counts " + vector_text(*counts) +
                                " arrive (the first j counts), then the same counts observed again (repeated twice "
                                "and four times), each computed by the model: " +
                                join(interval_row_texts(rows), "; ") + ".";
    return quorin::make_figure(context, "intervals", "Rate interval narrowing as counts arrive", kHeight, caption,
                               *body);
}

// Solves the predictive probability at a series of counts, for the given gamma and for a second
// one as comparison. The marked stem and the predictive moments come from the answer at hand, not
// from the nested solves.
Slot gamma_poisson_predictive_figure(SolveContext& context) {
    auto shape = number_input(context, "shape"), rate = number_input(context, "rate");
    auto events = input_whole_number(context, "events");
    auto p = output(context, "probability"), mean = output(context, "predictive_mean");
    auto variance = output(context, "predictive_variance");
    if (!shape || !rate || !events || !p || !mean || !variance) return std::nullopt;
    // The comparison is gamma with shape 10 and rate 2, unless exactly that was given; then it is
    // shape 1 and rate 1, so the two series never describe the same distribution.
    const bool given_is_10_2 = *shape == 10 && *rate == 2;
    const double cs = given_is_10_2 ? 1 : 10, cr = given_is_10_2 ? 1 : 2;
    // Four standard deviations above the mean. With mean 5 and variance 7.5 this is 5 + 4 x 2.739
    // = 15.95, rounded up to 16.
    const double bound = std::ceil(*mean + 4 * std::sqrt(*variance));
    std::int64_t kmax = 0;
    // Converting NaN or an out-of-range double to an integer is undefined in C++, so those cases
    // are settled before the cast. The literal 9223372036854775807.0 rounds to 2^63, the first
    // double that no longer fits, hence the >= in the next test.
    if (std::isnan(bound))
        kmax = 0;
    else if (bound >= 9223372036854775807.0)
        kmax = std::numeric_limits<std::int64_t>::max();
    else if (bound <= -9223372036854775808.0)
        kmax = std::numeric_limits<std::int64_t>::min();
    else
        kmax = static_cast<std::int64_t>(bound);
    // Keeps the axis between 15 and 60 counts, so a narrow distribution still has room and a wide
    // one does not call for hundreds of solves.
    kmax = std::min<std::int64_t>(std::max<std::int64_t>(kmax, 15), 60);
    // Has to follow the clamp: a given count of 100 raises the end to 100, so the marked count
    // still lies within the axis.
    if (*events > kmax) kmax = *events;
    StemSeries given{gamma_text(*shape, *rate), {}}, other{gamma_text(cs, cr), {}};
    for (std::int64_t k : count_grid(kmax, *events)) {
        // Only the count is replaced here, so shape and rate stay as given; the second solve
        // replaces all three. A failed solve leaves out its own stem in its own series.
        if (auto a = context.solve_again_with({int_input("events", k)}))
            if (auto v = quorin::answer_number(*a, "probability"))
                given.points.emplace_back(static_cast<double>(k), *v);
        if (auto a =
                context.solve_again_with({int_input("events", k), float_input("shape", cs), float_input("rate", cr)}))
            if (auto v = quorin::answer_number(*a, "probability"))
                other.points.emplace_back(static_cast<double>(k), *v);
    }
    const std::string es = std::to_string(*events);
    auto body =
        stems_chart_body({given, other}, "Events in the next period", "Probability", "P(k = " + es + ") = " + f4(*p),
                         StemMarker{static_cast<double>(*events), *p, "k = " + es});
    if (!body) return std::nullopt;
    const std::string caption =
        "The negative-binomial predictive distribution of next-period counts for the given " +
        gamma_text(*shape, *rate) + " rate and, for comparison, a " + gamma_text(cs, cr) + " rate, k = 0 to " +
        std::to_string(kmax) + ", each probability computed by the model. Marked: the count given, P(k = " + es +
        ") = " + f4(*p) + " (predictive mean " + f4(*mean) + ", variance " + f4(*variance) + ").";
    return quorin::make_figure(context, "stems", "Predictive distribution of next-period counts", kHeight, caption,
                               *body);
}

// Draws the two gamma densities on one panel. The probability that the first rate is larger is the
// model's own output, not measured from the curves, so the resolution of the drawing has no effect
// on it.
Slot rate_greater_figure(SolveContext& context) {
    std::string note;
    auto s1 = number_input(context, "shape1"), r1 = number_input(context, "rate1");
    auto s2 = number_input(context, "shape2"), r2 = number_input(context, "rate2");
    auto greater = output(context, "prob_1_greater"), ratio = output(context, "rate_ratio_mean");
    if (!s1 || !r1 || !s2 || !r2 || !greater || !ratio) return std::nullopt;
    auto first = gamma_density_points(context, *s1, *r1, &note);
    if (!first) return std::nullopt;
    auto second = gamma_density_points(context, *s2, *r2, &note);
    if (!second) return std::nullopt;
    auto plot = density_panel({&*first, &*second}, {}, "Rate λ", "P(λ1 > λ2) = " + f4(*greater));
    if (!plot) return std::nullopt;
    // The names λ1 and λ2 tie the curves to the heading P(λ1 > λ2); swapping the two entries
    // without their labels would reverse what the reader sees.
    plot_named_curves(*plot, {{"λ1: " + gamma_text(*s1, *r1), *first}, {"λ2: " + gamma_text(*s2, *r2), *second}});
    const std::string caption = "Two gamma posteriors for rates (" + gamma_text(*s1, *r1) + " and " +
                                gamma_text(*s2, *r2) +
                                "), each density drawn from the model's quantiles at about 60 cumulative "
                                "probabilities. Computed: P(λ1 > λ2) = " +
                                f4(*greater) + ", and the ratio of the posterior means " + f4(*ratio) + ".";
    return quorin::make_figure(context, "density", "Which of two rates is larger", kHeight, caption + note,
                               quorin::finish_plot(*plot));
}

}  // namespace bayes::figs
