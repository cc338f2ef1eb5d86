// Figures of Bayes' theorem and its relatives: the theorem as areas of a unit square, total
// probability as a sum of joint probabilities, and posteriors over discrete hypotheses.
#include <cmath>
#include <string>
#include <vector>

#include "figures/plot_panel.hpp"
#include "model_figures/builders.hpp"
#include "model_figures/pieces.hpp"

namespace bayes::figs {

namespace {
// Limits the bars taken from the answer; in the total-probability chart the P(B) bar comes on top
// of them, so 13 can be drawn.
constexpr std::size_t kMostBars = 12;
constexpr std::size_t kMostLines = 6;
// Counts the first posterior, already in the answer, so at most five more solves follow. The
// updating caption spells out six steps in words and digits and has to change along with it.
constexpr int kUpdatingSteps = 6;

std::vector<std::string> numbered_labels(std::string_view prefix, std::size_t n) {
    std::vector<std::string> labels;
    for (std::size_t i = 1; i <= n; ++i) labels.push_back(std::string(prefix) + std::to_string(i));
    return labels;
}

void rect(std::string& out, std::string_view cls, const std::string& x, const std::string& y, const std::string& w,
          const std::string& h) {
    out += "<rect class=\"";
    out += cls;
    out += "\" x=\"" + x + "\" y=\"" + y + "\" width=\"" + w + "\" height=\"" + h + "\"/>";
}

bool probability(double p) { return p >= 0 && p <= 1; }

// The kit's list reader already refuses empty lists and non-finite items.
std::optional<std::vector<double>> finite_list(const Answer& answer, std::string_view name) {
    return quorin::answer_number_list(answer.values, name);
}
}  // namespace

// Builds the SVG by hand. The unit square is stretched to 400 by 220, from (60, 60) to (460, 280):
// widths stand for P(A) and P(not A), shaded heights for P(B | A) and P(B | not A), so the shaded
// areas stand in the same ratio as the joint probabilities.
Slot bayes_theorem_figure(SolveContext& context) {
    auto p_a = number_input(context, "p_a"), b_a = number_input(context, "p_b_given_a"),
         b_n = number_input(context, "p_b_given_not_a");
    auto a_b = output(context, "p_a_given_b"), p_b = output(context, "p_b"), n_b = output(context, "p_not_a_given_b");
    if (!p_a || !b_a || !b_n || !a_b || !p_b || !n_b) return std::nullopt;
    // Values outside 0 to 1 would give rectangles of negative size or ones that stick out of the
    // square.
    if (!probability(*p_a) || !probability(*b_a) || !probability(*b_n)) return std::nullopt;

    // With P(A) = 0.25, P(B | A) = 0.8 and P(B | not A) = 0.1 the divide is at 160 and the heights
    // are 176 and 22. The areas 17600 and 6600 make 24200 of 88000, which is P(B) = 0.275, and A's
    // share is 0.727.
    const double xa = 60 + 400 * *p_a, ha = 220 * *b_a, hn = 220 * *b_n;
    quorin::Canvas canvas;
    canvas.height = 330;
    std::string& out = canvas.markup;
    out += "<text class=\"quorinp-mt\" x=\"16\" y=\"20\">";
    quorin::push_text(out, "P(A | B) = " + f4(*a_b));
    out += "</text>";
    rect(out, "quorinp-ka", "60", "60", "400", "220");
    using quorin::svg_num1;
    // SVG y grows downwards, so an area standing on the bottom edge at 280 starts its own height
    // above it. Later shapes paint over earlier ones, hence the second full-size rectangle and the
    // divide come after the shading.
    rect(out, "quorinp-b", svg_num1(60), svg_num1(280 - ha), svg_num1(xa - 60), svg_num1(ha));
    rect(out, "quorinp-b2", svg_num1(xa), svg_num1(280 - hn), svg_num1(460 - xa), svg_num1(hn));
    rect(out, "quorinp-f", "60", "60", "400", "220");
    quorin::plot_outline(out, {xa, 60, xa, 280});

    quorin::place_label(canvas, "middle", "quorinp-lt", "A: " + f4(*p_a), (60 + xa) / 2, 52);
    quorin::place_label(canvas, "middle", "quorinp-lt", "not A: " + f4(1 - *p_a), (xa + 460) / 2, 52);
    // A product label needs a strip wider than 70, which for A means P(A) above 0.175; in a
    // narrower one it could run over the divide.
    if (xa - 60 > 70)
        quorin::place_label(canvas, "middle", "quorinp-vt", f4(*p_a) + " × " + f4(*b_a), (60 + xa) / 2, 284 - ha / 2);
    // For a low area the middle would drop the label onto the bottom edge, so the baseline is held
    // at 274: a height of 22 gives 273, one of 10 gives 274 instead of 279.
    if (460 - xa > 70)
        quorin::place_label(canvas, "middle", "quorinp-vt", f4(1 - *p_a) + " × " + f4(*b_n), (xa + 460) / 2,
                            std::max(274 - hn, std::min(284 - hn / 2, 274.0)));
    quorin::place_label(canvas, "middle", "quorinp-vt",
                        "P(B) = " + f4(*p_b) + "; share inside A: P(A | B) = " + f4(*a_b), 260, 310);

    const std::string caption =
        "Bayes' theorem as areas in the unit square, to scale: the width splits the population into A (P(A) = " +
        f4(*p_a) + ") and not A; the shaded heights are P(B | A) = " + f4(*b_a) + " and P(B | not A) = " + f4(*b_n) +
        ". The shaded areas together are the computed P(B) = " + f4(*p_b) +
        "; the share of it inside A is the computed P(A | B) = " + f4(*a_b) + " (P(not A | B) = " + f4(*n_b) + ").";
    return quorin::make_figure(context, "area", "Bayes' theorem as areas of a unit square", 330, caption,
                               canvas.markup);
}

// Shows each joint probability as a bar and P(B) as the last one. Both come from the answer; the
// priors and conditionals are needed just for the caption.
Slot total_probability_figure(SolveContext& context) {
    auto priors = context.input_vector("priors"), conditionals = context.input_vector("conditionals");
    auto p_b = output(context, "p_b");
    auto joint = finite_list(context.answer, "joint");
    if (!priors || !conditionals || !p_b || !joint || joint->empty() || joint->size() > kMostBars) return std::nullopt;
    auto categories = numbered_labels("B and A", joint->size());
    // P(B) is appended to a copy, so joint keeps its size, which is also the index of the P(B) bar
    // to highlight: with three joints they are bars 0 to 2 and P(B) is bar 3.
    std::vector<double> values = *joint;
    categories.push_back("P(B)");
    values.push_back(*p_b);
    auto body = quorin::bar_chart(categories, values, {joint->size()}, "", "Probability", "P(B) = " + f4(*p_b));
    if (body.empty()) return std::nullopt;
    const std::string caption = "The law of total probability for priors " + vector_text(*priors) +
                                " and conditionals P(B | A_i) = " + vector_text(*conditionals) +
                                ": the computed joint probabilities " + vector_text(*joint) +
                                " and their sum, the computed P(B) = " + f4(*p_b) + " (highlighted).";
    return quorin::make_figure(context, "bars", "Total probability as a sum of joint probabilities", 340, caption,
                               body);
}

Slot discrete_posterior_bars_figure(SolveContext& context) {
    auto priors = context.input_vector("priors");
    auto posterior = finite_list(context.answer, "posterior");
    if (!priors || !posterior || priors->empty() || priors->size() != posterior->size() || priors->size() > kMostBars)
        return std::nullopt;
    auto map_h = output(context, "map_hypothesis"), map_p = output(context, "map_probability");
    auto likelihoods = context.input_vector("likelihoods");
    auto evidence = output(context, "evidence");
    if (!map_h || !map_p || !likelihoods || !evidence) return std::nullopt;
    const std::size_t n = priors->size();
    std::vector<quorin::Series> series{{"prior", {}}, {"posterior", {}}};
    for (std::size_t i = 0; i < n; ++i) {
        series[0].values.emplace_back((*priors)[i]);
        series[1].values.emplace_back((*posterior)[i]);
    }
    // map_h is printed as the model gives it while the bars are labelled from H1, so the two agree
    // only if the model counts from 1.
    const std::string headline = "most probable: H" + f4(*map_h) + " with " + f4(*map_p);
    auto body = quorin::grouped_bar_chart(numbered_labels("H", n), series, {}, "Hypothesis", "Probability", headline);
    if (body.empty()) return std::nullopt;
    const std::string caption = "Bayes' rule over " + std::to_string(n) + " hypotheses with priors " +
                                vector_text(*priors) + " and likelihoods " + vector_text(*likelihoods) +
                                ": the computed posterior probabilities " + vector_text(*posterior) + " (evidence " +
                                f4(*evidence) + "); the most probable hypothesis is H" + f4(*map_h) + " with " +
                                f4(*map_p) + ".";
    return quorin::make_figure(context, "bars", "Prior and posterior over the hypotheses", 340, caption, body);
}

Slot discrete_posterior_updating_figure(SolveContext& context) {
    auto priors = context.input_vector("priors");
    auto likelihoods = context.input_vector("likelihoods");
    if (!priors || !likelihoods || priors->empty() || priors->size() > kMostLines) return std::nullopt;
    for (double p : *priors)
        if (!std::isfinite(p)) return std::nullopt;
    const std::size_t n = priors->size();
    auto last = finite_list(context.answer, "posterior");
    if (!last || last->size() != n) return std::nullopt;
    std::vector<quorin::NamedCurve> curves;
    // Position 0 holds the prior and 1 the answer's own posterior, so the loop below starts at
    // step 2.
    for (std::size_t i = 0; i < n; ++i)
        curves.push_back({"H" + std::to_string(i + 1), {{0.0, (*priors)[i]}, {1.0, (*last)[i]}}});
    for (int step = 2; step <= kUpdatingSteps; ++step) {
        auto a = context.solve_again_with({InputEntry{"priors", vector_input_value(*last)}});
        if (!a) break;
        auto next = finite_list(*a, "posterior");
        if (!next) break;
        // A list of another length cannot be matched to the curves by index.
        if (next->size() != n) return std::nullopt;
        for (std::size_t i = 0; i < n; ++i) curves[i].points.emplace_back(step, (*next)[i]);
        last = std::move(next);
    }
    auto body = quorin::series_plot(curves, "Number of observations", "Posterior probability",
                                    "the posterior fed back as prior", std::nullopt, "", false);
    if (body.empty()) return std::nullopt;
    const std::string caption =
        "Repeated updating over " + std::to_string(n) + " hypotheses with priors " + vector_text(*priors) +
        " and likelihoods " + vector_text(*likelihoods) +
        ": the posterior of each step fed back as the next prior, six steps, every probability computed by the "
        "model (after 6 steps: " +
        vector_text(*last) + ").";
    return quorin::make_figure(context, "lines", "Posterior over hypotheses after repeated observations", 340, caption,
                               body);
}

}  // namespace bayes::figs
