// Curves of outputs while one input runs over a range, every point a nested solve, with the
// inputs the user gave marked.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "model_figures/pieces.hpp"
#include "model_figures/sweeps.hpp"

namespace bayes::figs {

using Curve = quorin::NamedCurve;

namespace {

// Carries what one family of curves needs from its plan function to sweep_figure, which does the
// drawing. A plan function returns nullopt when a value it wants to plot or quote is missing, so a
// plan that arrives has its caption complete, though its curves may still have too few points.
struct Plan {
    std::vector<Curve> curves;
    std::string x_label;
    std::string y_label;
    std::string heading;
    // The point of the user's own inputs, or for likelihood ratios a chosen grid point. Empty
    // means nothing is marked; sweep_figure also empties it when a coordinate is not finite.
    std::optional<std::pair<double, double>> mark;
    std::string mark_label;
    // Set by the prevalence and the degrees-of-freedom plans, whose x values span several powers
    // of ten and must be above zero.
    bool log_x = false;
    std::string title;
    std::string caption;
};

// A failed solve or a value that is not finite leaves a gap in the grid instead of ending the
// sweep; sweep_figure decides later whether enough points remain.
void add_point(Curve& curve, double x, std::optional<double> y) {
    if (y && std::isfinite(*y)) curve.points.emplace_back(x, *y);
}

// Takes the two ratios from the answer at hand and feeds them to another model for 50 pre-test
// values, two nested solves per value. The user states no pre-test probability here, so the mark
// has to be chosen from the computed points.
std::optional<Plan> likelihood_ratios_plan(SolveContext& context) {
    auto lr_pos = output(context, "lr_positive"), lr_neg = output(context, "lr_negative");
    if (!lr_pos || !lr_neg) return std::nullopt;
    Curve positive{"after a positive result", {}}, negative{"after a negative result", {}};
    for (double p : quorin::value_grid(50, false, 0.01, 0.99)) {
        add_point(positive, p, posterior_after_likelihood_ratio(context, p, *lr_pos));
        add_point(negative, p, posterior_after_likelihood_ratio(context, p, *lr_neg));
    }
    Plan plan;
    // Picks the computed point whose pre-test value lies nearest 0.3. This must happen before the
    // curve is moved into the plan; if no point was computed, the mark stays empty and the label
    // and caption leave it out.
    for (const auto& point : positive.points)
        if (!plan.mark || std::fabs(point.first - 0.3) < std::fabs(plan.mark->first - 0.3)) plan.mark = point;
    // Without a test the probability stays as it was, so two end points draw the diagonal. With
    // two points this curve cannot by itself meet the three-point minimum of sweep_figure.
    plan.curves = {std::move(positive), std::move(negative), Curve{"no test", {{0.01, 0.01}, {0.99, 0.99}}}};
    plan.heading = "LR+ = " + f4(*lr_pos) + ", LR- = " + f4(*lr_neg);
    plan.mark_label = plan.mark ? pair_text(plan.mark->first, plan.mark->second) : "";
    // Sensitivity, specificity and the odds ratio go into the caption alone, yet a missing one
    // still cancels the plan.
    auto sensitivity = number_input(context, "sensitivity"), specificity = number_input(context, "specificity");
    if (!sensitivity || !specificity) return std::nullopt;
    auto odds_ratio = output(context, "diagnostic_odds_ratio");
    if (!odds_ratio) return std::nullopt;
    plan.caption =
        "How far a test result moves a probability: the computed likelihood ratios of a test with sensitivity " +
        f4(*sensitivity) + " and specificity " + f4(*specificity) + " (LR+ = " + f4(*lr_pos) +
        ", LR- = " + f4(*lr_neg) + ", diagnostic odds ratio " + f4(*odds_ratio) +
        ") turned into post-test probabilities by the model's posterior-from-likelihood-ratio capability at 50 "
        "pre-test values." +
        (plan.mark ? pretest_mark_sentence(plan.mark->first, plan.mark->second) : "");
    plan.x_label = "Pre-test probability";
    plan.y_label = "Post-test probability";
    plan.title = "Pre-test to post-test probability for both results";
    return plan;
}

// Plots the probability of the first model against the difference of the two log evidences, once
// with the priors given and once with 0.8 and 0.2. The posterior depends on the evidences through
// their difference, so moving one of them is enough.
std::optional<Plan> model_probabilities_plan(SolveContext& context) {
    auto evidences = context.input_vector("log_evidences");
    // With three or more models a single difference would not describe the evidences.
    if (!evidences || evidences->size() != 2) return std::nullopt;
    auto posterior = quorin::answer_number_list(context.answer.values, "posterior");
    if (!posterior) return std::nullopt;
    // Priors may be absent; the curve is then named for equal priors, and the plan goes on.
    auto priors = context.input_vector("priors");
    const double l1 = (*evidences)[0], l2 = (*evidences)[1];
    // Log evidences far apart overflow the difference that the mark and the caption show.
    if (!std::isfinite(l1 - l2)) return std::nullopt;
    Curve given{priors ? priors_label(*priors) : equal_priors_label(), {}};
    Curve leaning{"priors 0.8, 0.2", {}};
    // The first entry of the list belongs to model 1. A failed solve or a missing list becomes
    // nullopt, which add_point skips.
    auto first_posterior = [](const std::optional<quorin::Answer>& answer) -> std::optional<double> {
        if (!answer) return std::nullopt;
        auto list = quorin::answer_number_list(answer->values, "posterior");
        if (!list) return std::nullopt;
        return list->front();
    };
    for (double d : quorin::value_grid(49, false, -6, 6)) {
        // The second evidence stays as given and the first is set d above it: with l2 = -10 and d
        // = 2 the model gets -8 and -10. No priors are sent here, while the leaning curve replaces
        // them as well.
        const InputEntry shifted{"log_evidences", vector_input_value({l2 + d, l2})};
        add_point(given, d, first_posterior(context.solve_again_with({shifted})));
        add_point(
            leaning, d,
            first_posterior(context.solve_again_with({InputEntry{"log_evidences", vector_input_value({l2 + d, l2})},
                                                      InputEntry{"priors", vector_input_value({0.8, 0.2})}})));
    }
    // The answer's list reader already refuses an empty list.
    const double p1 = posterior->front();
    Plan plan;
    plan.heading = "P(model 1) = " + f4(p1);
    // The mark is not held to the swept range: evidences of -100 and -110 put it at 10, beyond the
    // curves' end at 6.
    plan.mark = std::pair{l1 - l2, p1};
    plan.mark_label = "difference " + f4(l1 - l2);
    // The caption reads the name of the given curve, so it has to be built before that curve is
    // moved into the plan.
    plan.caption =
        "The posterior probability of model 1 of two as the difference of their natural-log evidences runs from -6 "
        "to 6, for " +
        given.name + " and for priors 0.8, 0.2, every value computed by the model. Marked: the log evidences given, " +
        vector_text(*evidences) + " (difference " + f4(l1 - l2) + "), give " + f4(p1) + ".";
    plan.curves = {std::move(given), std::move(leaning)};
    plan.x_label = "Log evidence of model 1 minus model 2";
    plan.y_label = "Posterior probability of model 1";
    plan.title = "Posterior model probability against the evidence difference";
    return plan;
}

// One sweep over prevalence yields both predictive values, with the mark placed on the positive
// one.
std::optional<Plan> predictive_values_plan(SolveContext& context) {
    auto q = number_input(context, "prevalence");
    auto ppv = output(context, "ppv"), npv = output(context, "npv");
    if (!q || !ppv || !npv) return std::nullopt;
    // The range starts at 0.001 or at a tenth of the given prevalence, whichever is smaller, so a
    // rare condition stays inside it: 0.2 starts at 0.001, 0.0005 at 0.00005. The floor of 1e-6
    // keeps the start above zero for the log axis even at prevalence 0.
    const double lo = std::max(std::min(*q / 10, 0.001), 1e-6);
    auto [positive, negative] =
        two_output_sweep(context, "prevalence", quorin::value_grid(41, true, lo, 0.999), "ppv", "npv");
    // The sweep names its curves after the outputs it read; these names replace them for the
    // reader.
    positive.name = "positive predictive value";
    negative.name = "negative predictive value";
    Plan plan;
    plan.curves = {std::move(positive), std::move(negative)};
    plan.heading = "PPV = " + f4(*ppv) + ", NPV = " + f4(*npv);
    plan.mark = std::pair{*q, *ppv};
    plan.mark_label = "prevalence " + f4(*q);
    auto sensitivity = number_input(context, "sensitivity"), specificity = number_input(context, "specificity");
    if (!sensitivity || !specificity) return std::nullopt;
    auto p_positive = output(context, "p_positive");
    if (!p_positive) return std::nullopt;
    plan.caption = "Positive and negative predictive values of a test with sensitivity " + f4(*sensitivity) +
                   " and specificity " + f4(*specificity) + " over prevalences from " + f4(lo) +
                   " to 0.999, each computed by the model: a positive result means little when the condition is "
                   "rare. Marked: prevalence " +
                   f4(*q) + ", computed PPV " + f4(*ppv) + " (NPV " + f4(*npv) + ", P(positive) = " + f4(*p_positive) +
                   ").";
    plan.x_label = "Prevalence";
    plan.y_label = "Predictive value";
    plan.log_x = true;
    plan.title = "Predictive values of a test against prevalence";
    return plan;
}

// Compares the exact and the linearised sd as σ varies, and marks the given σ on the exact curve.
std::optional<Plan> lognormal_plan(SolveContext& context) {
    auto sigma = number_input(context, "sigma");
    auto exact = output(context, "exact_sd"), first = output(context, "first_order_sd");
    if (!sigma || !exact || !first) return std::nullopt;
    // The range reaches half as far again as the given σ, but at least to 1.5, so that the curves
    // have room to part. For σ = 0.5 it runs from 0.05 to 1.5, for σ = 2 from 0.1 to 3. Starting
    // at hi / 30 leaves out σ = 0.
    const double hi = std::max(1.5 * *sigma, 1.5), lo = hi / 30;
    auto [a, b] =
        two_output_sweep(context, "sigma", quorin::value_grid(41, false, lo, hi), "exact_sd", "first_order_sd");
    a.name = "exact";
    b.name = "first order";
    Plan plan;
    plan.curves = {std::move(a), std::move(b)};
    plan.heading = "exact " + f4(*exact) + ", first order " + f4(*first);
    plan.mark = std::pair{*sigma, *exact};
    plan.mark_label = "σ = " + f4(*sigma);
    // The mean and the two computed means are wanted for the caption; they do not change the
    // curves.
    auto mu = number_input(context, "mu");
    auto exact_mean = output(context, "exact_mean"), first_mean = output(context, "first_order_mean");
    if (!mu || !exact_mean || !first_mean) return std::nullopt;
    plan.caption = "The standard deviation of Y = exp(X) for normal X with mean μ = " + f4(*mu) + " as σ runs from " +
                   f4(lo) + " to " + f4(hi) +
                   ": exact and first-order (linearised) values, each computed by the model; they agree for small σ "
                   "and part as it grows. Marked: σ = " +
                   f4(*sigma) + ": exact " + f4(*exact) + ", first order " + f4(*first) + " (means " + f4(*exact_mean) +
                   " and " + f4(*first_mean) + ").";
    plan.x_label = "σ of X";
    plan.y_label = "Standard deviation of exp(X)";
    plan.title = "Exact against linearised uncertainty of exp(X)";
    return plan;
}

// Sweeps the correlation over its full range from -1 to 1, so the given value needs no part in
// choosing the grid. The mark sits on the curve of the product; the quotient at the same ρ is
// given in the heading and caption.
std::optional<Plan> correlated_product_plan(SolveContext& context) {
    auto rho = number_input(context, "rho");
    auto u_product = output(context, "u_product"), u_quotient = output(context, "u_quotient");
    if (!rho || !u_product || !u_quotient) return std::nullopt;
    auto [a, b] = two_output_sweep(context, "rho", quorin::value_grid(41, false, -1, 1), "u_product", "u_quotient");
    a.name = "u(a·b)";
    b.name = "u(a/b)";
    Plan plan;
    plan.curves = {std::move(a), std::move(b)};
    plan.heading = "u(a·b) = " + f4(*u_product) + ", u(a/b) = " + f4(*u_quotient);
    plan.mark = std::pair{*rho, *u_product};
    plan.mark_label = "ρ = " + f4(*rho);
    // These inputs share the letters a and b with the curves above, hence the prefixed variable
    // names.
    auto va = number_input(context, "a"), ua = number_input(context, "ua"), vb = number_input(context, "b"),
         ub = number_input(context, "ub");
    if (!va || !ua || !vb || !ub) return std::nullopt;
    plan.caption = "Uncertainties of the product and the quotient of a = " + f4(*va) + " ± " + f4(*ua) +
                   " and b = " + f4(*vb) + " ± " + f4(*ub) +
                   " as their correlation runs from -1 to 1, each computed by the model: positive correlation "
                   "inflates the product's uncertainty and cancels the quotient's. Marked: ρ = " +
                   f4(*rho) + ": u(a·b) = " + f4(*u_product) + ", u(a/b) = " + f4(*u_quotient) + ".";
    plan.x_label = "Correlation ρ";
    plan.y_label = "Standard uncertainty";
    plan.title = "Product and quotient uncertainty against correlation";
    return plan;
}

// The range is scaled to the given sd of X, which is why that input must be positive before
// anything else is computed.
std::optional<Plan> product_of_normals_plan(SolveContext& context) {
    auto s = number_input(context, "sd_x");
    // Written as a negated comparison so that NaN is turned away too, along with zero and negative
    // values.
    if (!s || !(*s > 0)) return std::nullopt;
    auto exact = output(context, "exact_sd"), first = output(context, "first_order_sd");
    if (!exact || !first) return std::nullopt;
    // An sd of 2 gives a range from 0.12 to 6, with the given value a third of the way to its
    // upper end.
    const double lo = 0.06 * *s, hi = 3 * *s;
    // A finite but huge sd can overflow when tripled, and no grid can be laid up to infinity.
    if (!std::isfinite(hi)) return std::nullopt;
    auto [a, b] =
        two_output_sweep(context, "sd_x", quorin::value_grid(41, false, lo, hi), "exact_sd", "first_order_sd");
    a.name = "exact";
    b.name = "first order";
    Plan plan;
    plan.curves = {std::move(a), std::move(b)};
    plan.heading = "exact " + f4(*exact) + ", first order " + f4(*first);
    plan.mark = std::pair{*s, *exact};
    plan.mark_label = "sd of X = " + f4(*s);
    auto mean_x = number_input(context, "mean_x"), mean_y = number_input(context, "mean_y"),
         sd_y = number_input(context, "sd_y");
    if (!mean_x || !mean_y || !sd_y) return std::nullopt;
    plan.caption = "The standard deviation of the product of independent normals X (mean " + f4(*mean_x) +
                   ") and Y (mean " + f4(*mean_y) + ", sd " + f4(*sd_y) + ") as the sd of X runs from " + f4(lo) +
                   " to " + f4(hi) +
                   ": exact and first-order values, each computed by the model. Marked: the sd of X given, " + f4(*s) +
                   ": exact " + f4(*exact) + ", first order " + f4(*first) + ".";
    plan.x_label = "Standard deviation of X";
    plan.y_label = "Standard deviation of X·Y";
    plan.title = "Exact against first-order uncertainty of a product";
    return plan;
}

// 2 * 500^(j/13), rounded half away from zero.
constexpr double kDegreesOfFreedom[] = {2, 3, 5, 8, 14, 22, 35, 57, 92, 148, 238, 384, 620, 1000};

// Draws k against the degrees of freedom for two levels. Each point solves the model again with
// the combined uncertainty as its single component: by the Welch-Satterthwaite formula the
// effective degrees of freedom are then those of that component, so the x value is set directly.
std::optional<Plan> coverage_factor_plan(SolveContext& context) {
    auto u = output(context, "combined_uncertainty"), dof = output(context, "effective_dof"),
         k = output(context, "coverage_factor");
    if (!u || !dof || !k) return std::nullopt;
    // The level is an optional input; 0.95 stands in when it is absent, in the curves as well as
    // in the caption.
    const double level = number_input(context, "level").value_or(0.95);
    // The comparison curve uses 0.99, unless that is the given level, in which case it uses 0.95.
    // The tolerance keeps a level that differs from 0.99 by rounding from being drawn twice.
    const double other = std::fabs(level - 0.99) < 1e-9 ? 0.95 : 0.99;
    Plan plan;
    // Two levels at 14 values each make 28 nested solves. A solve that fails costs its own point
    // and no more.
    for (double l : {level, other}) {
        Curve curve{"level " + f4(l), {}};
        for (double n : kDegreesOfFreedom) {
            auto a = context.solve_again_with({InputEntry{"uncertainties", vector_input_value({*u})},
                                               InputEntry{"dof", vector_input_value({n})}, float_input("level", l)});
            if (a) add_point(curve, n, quorin::answer_number(*a, "coverage_factor"));
        }
        plan.curves.push_back(std::move(curve));
    }
    auto expanded = output(context, "expanded_uncertainty");
    if (!expanded) return std::nullopt;
    plan.heading = "k = " + f4(*k) + ", U = " + f4(*expanded);
    // Should the effective degrees of freedom be infinite, sweep_figure drops this mark and draws
    // the curves without it.
    plan.mark = std::pair{*dof, *k};
    plan.mark_label = "ν = " + f4(*dof);
    plan.caption =
        "The coverage factor k that turns a combined standard uncertainty into an expanded one, against the degrees "
        "of freedom (14 values from 2 to 1000, levels " +
        f4(level) + " and " + f4(other) +
        "; each computed by the model): few degrees of freedom need a large k. Marked: the inputs given, " + f4(*dof) +
        " effective degrees of freedom: k = " + f4(*k) + ", expanded uncertainty " + f4(*expanded) + ".";
    plan.x_label = "Effective degrees of freedom";
    plan.y_label = "Coverage factor k";
    plan.log_x = true;
    plan.title = "Coverage factor against degrees of freedom";
    return plan;
}

// Chooses the plan by the model's key. The coverage factor plan takes whatever is left, so a new
// model needs a test before the last line.
std::optional<Plan> sweep_plan(SolveContext& context) {
    const std::string_view key = context.key;
    if (key == "likelihood_ratios") return likelihood_ratios_plan(context);
    if (key == "posterior_model_probabilities") return model_probabilities_plan(context);
    if (key == "diagnostic_test_predictive_values") return predictive_values_plan(context);
    if (key == "lognormal_propagation") return lognormal_plan(context);
    if (key == "uncertainty_product_correlated") return correlated_product_plan(context);
    if (key == "product_of_normals_exact_moments") return product_of_normals_plan(context);
    return coverage_factor_plan(context);
}

}  // namespace

// Runs the model once per grid value and reads both outputs from the same answer, so 41 values
// cost 41 solves rather than 82. The curves come back in the order of the two output names, and
// the callers rename them for display.
std::pair<quorin::NamedCurve, quorin::NamedCurve> two_output_sweep(SolveContext& context, std::string_view input,
                                                                   const std::vector<double>& grid,
                                                                   std::string_view first, std::string_view second) {
    Curve a{std::string(first), {}}, b{std::string(second), {}};
    for (double v : grid) {
        auto answer = context.solve_again_with_numbers({{std::string(input), v}});
        // A failed solve skips the value for both curves, whereas one missing output drops the
        // point from its own curve alone. The two can therefore differ in length.
        if (!answer) continue;
        add_point(a, v, quorin::answer_number(*answer, first));
        add_point(b, v, quorin::answer_number(*answer, second));
    }
    return {std::move(a), std::move(b)};
}

// Asks a different model than the one being drawn, so the conversion from prior to posterior is
// not repeated here. A failure returns nullopt, which the sweep over pre-test values passes over.
std::optional<double> posterior_after_likelihood_ratio(SolveContext& context, double prior, double ratio) {
    auto answer = context.solve_other("posterior_from_likelihood_ratio",
                                      {float_input("prior", prior), float_input("likelihood_ratio", ratio)});
    if (!answer) return std::nullopt;
    return quorin::answer_number(*answer, "posterior");
}

// Used as a curve's name and also inside the caption after the word "for", so the text has to read
// well in both places.
std::string priors_label(const std::vector<double>& priors) { return "priors " + vector_text(priors); }
std::string equal_priors_label() { return "equal priors"; }
// For the likelihood ratio mark the first number is the pre-test and the second the post-test
// probability.
std::string pair_text(double a, double b) { return f4(a) + " to " + f4(b); }
// Begins with a space because it is appended straight after the full stop of the caption.
std::string pretest_mark_sentence(double pretest, double posttest) {
    return " Marked: pre-test " + f4(pretest) + " becomes " + f4(posttest) + " after a positive result.";
}

// Turns the plan for the model's key into a finished figure. It returns nullopt if the plan is
// missing, the curves are too short or the plot comes back empty, and a mark that is not finite is
// merely removed.
std::optional<Figure> sweep_figure(SolveContext& context) {
    auto plan = sweep_plan(context);
    if (!plan) return std::nullopt;
    // One curve with three points is enough; the others may be shorter or empty and are still
    // handed to the plot.
    bool enough = false;
    for (const Curve& c : plan->curves) enough = enough || c.points.size() >= 3;
    if (!enough) return std::nullopt;
    // A marked point off every finite place would stretch the axis without end.
    if (plan->mark && !(std::isfinite(plan->mark->first) && std::isfinite(plan->mark->second))) plan->mark.reset();
    auto body = quorin::series_plot(plan->curves, plan->x_label, plan->y_label, plan->heading, plan->mark,
                                    plan->mark_label, plan->log_x);
    if (body.empty()) return std::nullopt;
    return quorin::make_figure(context, "curves", plan->title, 340, plan->caption, body);
}

}  // namespace bayes::figs
