// Figures of the decision-analysis capabilities: expected loss or payoff of every action over
// the state probability, the decision tables as heat maps, the five criteria side by side, the
// value of information, the break-even point and the certainty equivalent on the utility curve.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "figures/plot_panel.hpp"
#include "model_figures/builders.hpp"
#include "model_figures/pieces.hpp"
#include "runtime/number_text.hpp"

namespace bayes::figs {

namespace {
constexpr double kHeight = 340;
// The expected-loss lines and the criteria table give no figure for a table with more actions than
// this.
constexpr std::size_t kMostActions = 6;
// Each grid point costs one nested solve, so raising this eats into the request's limit of solves.
constexpr std::size_t kStateGrid = 41;
// Solves may fail at single grid points and leave gaps; below this many successes the curve is
// dropped altogether.
constexpr std::size_t kLeastPoints = 10;

using Matrix = std::vector<std::vector<double>>;

std::vector<double> state_grid() { return quorin::value_grid(kStateGrid, false, 0, 1); }

// Sets both state probabilities from the first, so that they sum to one: p = 0.3 gives 0.3 and
// 0.7. This is why the sweeps need exactly two states.
InputEntry probabilities_at(double p) { return InputEntry{"probabilities", vector_input_value({p, 1 - p})}; }

std::optional<std::vector<double>> list_output(const Answer& answer, std::string_view name) {
    return quorin::answer_number_list(answer.values, name);
}

// A table whose actions are rows over exactly two states, as the probability sweeps need.
bool two_state_table(const Matrix& m) { return !m.empty() && m.front().size() == 2; }

// Stacks a list into a matrix one column wide, {3, 5} becoming [[3], [5]], so that a value per
// action can stand as rows like the actions of the input table.
Matrix as_column(const std::vector<double>& values) {
    Matrix column;
    for (double v : values) column.push_back({v});
    return column;
}

// Compares without regard to case, for ASCII letters only and independent of the locale. The
// length test comes first, so the index is valid in both texts.
bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

// Gets the utility of x from the model itself: a lottery that pays x on both halves has expected
// utility 0.5 u(x) + 0.5 u(x) = u(x). Each call runs one nested solve and gives nothing when that
// fails, so callers decide whether the point may be missing.
std::optional<double> sure_outcome_utility(SolveContext& context, std::string_view output_name, double x) {
    auto a = context.solve_again_with({InputEntry{"outcomes", vector_input_value({x, x})},
                                       InputEntry{"probabilities", vector_input_value({0.5, 0.5})}});
    if (!a) return std::nullopt;
    return quorin::answer_number(*a, output_name);
}
}  // namespace

std::string matrix_text(const Matrix& rows) {
    std::vector<std::string> parts;
    for (const auto& row : rows) parts.push_back("[" + vector_text(row) + "]");
    return "[" + join(parts, ", ") + "]";
}

// Builds each row with vector_input_value, so a matrix's numbers are encoded exactly like those of
// a vector input.
InputValue matrix_input_value(const Matrix& rows) {
    std::vector<quorin::JsonValue> items;
    for (const auto& row : rows) items.push_back(vector_input_value(row).json());
    return InputValue::json_value(quorin::JsonValue::array(std::move(items)));
}

// Starts with " and" because evsi_bars_figure appends it inside its caption's sentence, just
// before the full stop.
std::string evsi_bound_clause(double with_perfect, double evpi) {
    return " and, from the model's perfect-information capability, " + f4(with_perfect) + " (EVPI = " + f4(evpi) +
           "): sample information is worth at most the perfect kind";
}

// Appends to out each vector of k non-negative whole numbers that sums to n, the first component
// falling from n to 0. For n = 2 and k = 2 that is (2, 0), (1, 1), (0, 2). The number of vectors
// is C(n + k - 1, k - 1), so n = 10 with k = 4 already gives 286. The partial vector is a shared
// prefix, left as it was found on return.
void enumerate_count_vectors(std::int64_t n, std::int64_t k, std::vector<double>& partial,
                             std::vector<std::vector<double>>& out) {
    // The last component takes whatever remains, which makes the sum exact without a test.
    if (k <= 1) {
        partial.push_back(static_cast<double>(n));
        out.push_back(partial);
        partial.pop_back();
        return;
    }
    for (std::int64_t first = n; first >= 0; --first) {
        partial.push_back(static_cast<double>(first));
        enumerate_count_vectors(n - first, k - 1, partial, out);
        // Takes the component off again so that the next value of first extends the same prefix.
        partial.pop_back();
    }
}

// Solves the same capability again over a grid of state probabilities and draws one line per
// action plus the best value, then marks the request's own answer. The marked numbers come from
// the answer, since the given probability needn't lie on the grid.
Slot expected_loss_figure(SolveContext& context) {
    // Picks the names of inputs and outputs for both capabilities served here; a key other than
    // this one is read as the payoff form.
    const bool loss = context.key == "bayes_action_minimum_expected_loss";
    const std::string_view list_name = loss ? "expected_losses" : "expected_values";
    const std::string_view action_name = loss ? "bayes_action" : "best_action";
    const std::string_view value_name = loss ? "bayes_risk" : "best_expected_value";
    const std::string y_label = loss ? "Expected loss" : "Expected payoff";

    auto table = context.input_matrix(loss ? "losses" : "payoffs");
    auto probabilities = context.input_vector("probabilities");
    if (!table || !probabilities || !two_state_table(*table) || probabilities->size() != 2 ||
        table->size() > kMostActions)
        return std::nullopt;
    auto list = list_output(context.answer, list_name);
    auto action = output(context, action_name), value = output(context, value_name);
    if (!list || !action || !value) return std::nullopt;

    const std::size_t n = table->size();
    std::vector<quorin::NamedCurve> curves;
    for (std::size_t a = 1; a <= n; ++a) curves.push_back({"action " + std::to_string(a), {}});
    quorin::NamedCurve best{loss ? "Bayes risk" : "best value", {}};
    for (double p : state_grid()) {
        auto solved = context.solve_again_with({probabilities_at(p)});
        // A failed solve leaves out one grid point rather than the figure.
        if (!solved) continue;
        auto values = list_output(*solved, list_name);
        auto v = quorin::answer_number(*solved, value_name);
        // Tested before anything is pushed, so the lines keep equal lengths and the count of best
        // points below stands for all of them.
        if (!values || !v || values->size() != n) continue;
        for (std::size_t a = 0; a < n; ++a) curves[a].points.emplace_back(p, (*values)[a]);
        best.points.emplace_back(p, *v);
    }
    if (best.points.size() < kLeastPoints) return std::nullopt;
    // Must come last, because the caption identifies the best value as the last line.
    curves.push_back(std::move(best));

    const double given = probabilities->front();
    const std::string headline = "action " + f4(*action) + " at P(state 1) = " + f4(given) + ": " + f4(*value);
    auto body = quorin::series_plot(curves, "Probability of state 1", y_label, headline, std::pair{given, *value},
                                    "p = " + f4(given), false);
    if (body.empty()) return std::nullopt;
    const std::string caption =
        y_label + " of each action of the table " + matrix_text(*table) +
        " (rows: actions, columns: states) as the probability of state 1 runs from 0 to 1, each of the 41 points "
        "computed by the model; the last line is the " +
        (loss ? "smallest (the Bayes risk)" : "best action's value") + ". Marked: the probabilities given, " +
        vector_text(*probabilities) + ": computed " + std::string(list_name) + " " + vector_text(*list) + ", " +
        (loss ? "Bayes" : "best") + " action " + f4(*action) + " with " + f4(*value) + ".";
    return quorin::make_figure(context, "lines",
                               loss ? "Expected loss of each action and the Bayes action"
                                    : "Expected payoff of each action against the state probability",
                               kHeight, caption, body);
}

// Collects heat-map panels and a text summary in a branch chosen by the key, then draws them
// together. A missing input or output gives up the whole figure, with one exception: the panel of
// Morris statistics, which may be left out alone.
Slot decision_matrix_figure(SolveContext& context) {
    std::vector<MatrixPanel> panels;
    std::string headline, summary, title;
    // Adds a matrix of the request under its own input name and reports whether it was there, so
    // that calls can be chained in a condition.
    auto input_panel = [&](std::string_view name) {
        auto m = context.input_matrix(name);
        if (!m) return false;
        panels.push_back({std::string(name), *m, std::nullopt, false});
        return true;
    };
    // Does the same for a list in the answer, shown as one column. The last field marks the panel
    // as computed, which the caption repeats beside its name.
    auto computed_panel = [&](std::string_view name) {
        auto list = list_output(context.answer, name);
        if (!list) return false;
        panels.push_back({std::string(name), as_column(*list), std::nullopt, true});
        return true;
    };
    if (context.key == "expected_value_of_sample_information") {
        // The order of these calls is the order of the panels, and evaluation stops at the first
        // one that is missing.
        if (!input_panel("payoffs") || !input_panel("likelihoods") || !computed_panel("signal_probabilities"))
            return std::nullopt;
        auto evsi = output(context, "evsi"), with = output(context, "ev_with_information"),
             without = output(context, "ev_without_information");
        auto priors = context.input_vector("priors");
        if (!evsi || !with || !without || !priors) return std::nullopt;
        headline = "EVSI = " + f4(*evsi);
        summary = "evsi = " + f4(*evsi) + ", ev_with_information = " + f4(*with) +
                  ", ev_without_information = " + f4(*without) + "; priors given: " + vector_text(*priors);
        title = "Expected value of sample information: the matrices";
    } else if (context.key != "bayes_action_minimum_expected_loss" && context.key != "expected_value_decision") {
        // Morris screening: the trajectory outputs, and the three computed lists as rows when they line up.
        auto outputs = context.input_matrix("outputs");
        auto mu = list_output(context.answer, "mu"), mu_star = list_output(context.answer, "mu_star"),
             sigma = list_output(context.answer, "sigma");
        if (!outputs || !mu || !mu_star || !sigma) return std::nullopt;
        panels.push_back({"outputs", *outputs, std::nullopt, false});
        // The three lists become the rows of one matrix, so they need equal lengths. When they
        // differ, this panel is left out while the summary still gives their values.
        if (mu->size() == mu_star->size() && mu->size() == sigma->size())
            panels.push_back({"mu, mu_star, sigma", {*mu, *mu_star, *sigma}, std::nullopt, true});
        auto delta = number_input(context, "delta");
        if (!delta) return std::nullopt;
        headline = "mu* = " + vector_text(*mu_star);
        summary = "mu = " + vector_text(*mu) + ", mu_star = " + vector_text(*mu_star) +
                  ", sigma = " + vector_text(*sigma) + "; delta given: " + f4(*delta);
        title = "Morris elementary-effects screening: the matrices";
    } else {
        const bool loss = context.key == "bayes_action_minimum_expected_loss";
        const std::string action_name = loss ? "bayes_action" : "best_action";
        const std::string value_name = loss ? "bayes_risk" : "best_expected_value";
        if (!input_panel(loss ? "losses" : "payoffs") || !computed_panel(loss ? "expected_losses" : "expected_values"))
            return std::nullopt;
        auto action = output(context, action_name), value = output(context, value_name);
        auto probabilities = context.input_vector("probabilities");
        if (!action || !value || !probabilities) return std::nullopt;
        headline =
            (loss ? "Bayes action " : "best action ") + f4(*action) + (loss ? ", risk " : ", value ") + f4(*value);
        summary = action_name + " = " + f4(*action) + ", " + value_name + " = " + f4(*value) +
                  "; probabilities given: " + vector_text(*probabilities);
        title = loss ? "Bayes action: the loss table and the expected losses"
                     : "Best action by expected value: the payoff table and the expected values";
    }
    // The result pairs the drawing with its height, which depends on the panels, so this figure
    // doesn't use the fixed height of the others.
    auto body = matrix_panels_body(panels, headline);
    if (!body) return std::nullopt;
    std::vector<std::string> names;
    for (const MatrixPanel& p : panels) names.push_back(p.name + (p.computed ? " (computed)" : " (input)"));
    const std::string caption =
        "The matrices as heat maps (rows and columns numbered; each cell shaded by its magnitude, negative values in "
        "the second colour; each panel shaded by its own largest magnitude): " +
        join(names, "; ") + ". Computed with them: " + summary + ".";
    return quorin::make_figure(context, "matrix", title, body->second, caption, body->first);
}

// Solves the request again under each of five criteria, the requested one included, and sets the
// scores side by side, one row per criterion. A criterion that fails to solve loses its row only.
Slot criteria_table_figure(SolveContext& context) {
    auto payoffs = context.input_matrix("payoffs");
    auto criterion = context.input_text("criterion");
    if (!payoffs || !criterion || payoffs->size() > kMostActions) return std::nullopt;
    // The Hurwicz row is drawn whichever criterion was asked for, so it needs a weight even when
    // the request gives none; 0.5 weighs best and worst alike.
    const double alpha = number_input(context, "optimism").value_or(0.5);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> summary;
    std::optional<std::size_t> outlined;
    for (std::string_view c : {"maximin", "maximax", "laplace", "minimax regret", "hurwicz"}) {
        std::vector<InputEntry> overrides{InputEntry{"criterion", InputValue::text(std::string(c))}};
        const bool hurwicz = c == "hurwicz";
        // Only the Hurwicz solve sets the optimism; the other four override the criterion alone.
        if (hurwicz) overrides.push_back(float_input("optimism", alpha));
        auto solved = context.solve_again_with(overrides);
        if (!solved) continue;
        auto scores = list_output(*solved, "scores");
        auto best = quorin::answer_number(*solved, "best_action");
        if (!scores || !best) continue;
        std::vector<std::string> row{hurwicz ? "hurwicz " + f4(alpha) : std::string(c)};
        for (double s : *scores) row.push_back(f4(s));
        row.push_back(f4(*best));
        summary.push_back(std::string(c) + ": action " + f4(*best));
        // Read before the row is pushed, so it is the index this row will get. Counting rows
        // rather than criteria matters when one was skipped: without maximin, laplace is row 1,
        // not row 2.
        if (same_letters(*criterion, c)) outlined = rows.size();
        rows.push_back(std::move(row));
    }
    // A comparison needs at least two rows.
    if (rows.size() < 2) return std::nullopt;
    std::vector<std::string> headings{"criterion"};
    // With the label in front and the best action behind, a row has two more cells than there are
    // actions, and the headings must match that.
    for (std::size_t a = 1; a <= payoffs->size(); ++a) headings.push_back("action " + std::to_string(a));
    headings.push_back("best");
    auto table = quorin::score_table_panel(headings, rows, outlined, "criterion given: " + *criterion);
    if (table.body.empty()) return std::nullopt;
    const std::string caption = "The score of each action of the payoff table " + matrix_text(*payoffs) +
                                " under five criteria (Hurwicz optimism " + f4(alpha) +
                                "), every score computed by the model; the regret row is minimised, the others "
                                "maximised. Best action: " +
                                join(summary, "; ") + ". Outlined: the criterion given.";
    return quorin::make_figure(context, "table", "Action scores under five decision criteria", table.height, caption,
                               table.body);
}

// Draws the expected payoff with and without knowledge of the state and shades the gap. With
// payoffs [[100, 0], [40, 40]] and p = 0.5, knowing the state is worth 0.5 * 100 + 0.5 * 40 = 70,
// the best fixed action 50, so the gap there is 20.
Slot evpi_figure(SolveContext& context) {
    auto payoffs = context.input_matrix("payoffs");
    auto probabilities = context.input_vector("probabilities");
    if (!payoffs || !probabilities || !two_state_table(*payoffs) || probabilities->size() != 2) return std::nullopt;
    auto evpi = output(context, "evpi"), with = output(context, "ev_with_perfect_information"),
         without = output(context, "best_expected_value");
    if (!evpi || !with || !without) return std::nullopt;
    Points with_curve, without_curve;
    for (double p : state_grid()) {
        auto solved = context.solve_again_with({probabilities_at(p)});
        if (!solved) continue;
        auto w = quorin::answer_number(*solved, "ev_with_perfect_information");
        auto b = quorin::answer_number(*solved, "best_expected_value");
        // Both values or neither: the shaded region below relies on the two curves having the same
        // p values.
        if (!w || !b) continue;
        with_curve.emplace_back(p, *w);
        without_curve.emplace_back(p, *b);
    }
    if (with_curve.size() < kLeastPoints) return std::nullopt;
    // Starts from the marked value so that the axis covers it even if the grid has gaps.
    double lo = *with, hi = *with;
    for (const Points* c : {&with_curve, &without_curve})
        for (const auto& [x, y] : *c) lo = std::min(lo, y), hi = std::max(hi, y);
    const double given = probabilities->front();
    Plot plot = quorin::new_plot("Probability of state 1", "Expected payoff",
                                 "EVPI = " + f4(*evpi) + " at p = " + f4(given), 0, 1, lo, hi, false, true);
    Points region = with_curve;
    // Runs along the upper curve from left to right and back along the lower one from right to
    // left. Without the reversal the outline would cross itself.
    region.insert(region.end(), without_curve.rbegin(), without_curve.rend());
    quorin::plot_area(plot, region, "quorinp-s", "");
    quorin::plot_line(plot, with_curve, "quorinp-c");
    quorin::plot_line(plot, without_curve, "quorinp-c2");
    // This upright segment at the given probability spans from the value without information to
    // the value with it, so its length is the EVPI.
    quorin::plot_line(plot, {{given, *without}, {given, *with}}, "quorinp-c3");
    quorin::plot_circle(plot, "quorinp-d", given, *with, 4.5);
    quorin::plot_marker(plot, f4(*without) + " to " + f4(*with), given, *without);
    quorin::legend_entry(plot, {{"with perfect information", "quorinp-b"}, {"without", "quorinp-b2"}});
    const std::string caption =
        "For the payoff table " + matrix_text(*payoffs) +
        ": the expected payoff with perfect information about the state and the best expected payoff without it, "
        "over the probability of state 1 (41 computations each); the shaded gap is the expected value of perfect "
        "information. Marked: the probabilities given, " +
        vector_text(*probabilities) + ", computed values " + f4(*with) + " and " + f4(*without) +
        ", EVPI = " + f4(*evpi) + ".";
    return quorin::make_figure(context, "band", "Value of perfect information across state probabilities", kHeight,
                               caption, quorin::finish_plot(plot));
}

// Sets the payoff without information beside the payoff with the sample, and adds perfect
// information as a third bar when the model can compute it.
Slot evsi_bars_figure(SolveContext& context) {
    auto evsi = output(context, "evsi"), with = output(context, "ev_with_information"),
         without = output(context, "ev_without_information");
    auto payoffs = context.input_matrix("payoffs");
    auto priors = context.input_vector("priors");
    if (!evsi || !with || !without || !payoffs || !priors) return std::nullopt;
    // Needed for the caption alone, yet the figure is dropped without it.
    auto likelihoods = context.input_matrix("likelihoods");
    if (!likelihoods) return std::nullopt;
    std::vector<std::string> categories{"no information", "sample information"};
    std::vector<double> values{*without, *with};
    std::string tail;
    // The other capability calls the state weights probabilities, so the priors are passed under
    // that name.
    auto perfect = context.solve_other("expected_value_of_perfect_information",
                                       {InputEntry{"payoffs", matrix_input_value(*payoffs)},
                                        InputEntry{"probabilities", vector_input_value(*priors)}});
    if (perfect) {
        auto w = quorin::answer_number(*perfect, "ev_with_perfect_information");
        auto e = quorin::answer_number(*perfect, "evpi");
        // Bar and caption clause are added together; if either number is missing the tail stays
        // empty and the caption still reads as a whole sentence.
        if (w && e) {
            categories.push_back("perfect information");
            values.push_back(*w);
            tail = evsi_bound_clause(*w, *e);
        }
    }
    // Index 1 is the sample-information bar with two bars or three, because the optional one is
    // appended after it.
    auto body = quorin::bar_chart(categories, values, {1}, "", "Expected payoff", "EVSI = " + f4(*evsi));
    if (body.empty()) return std::nullopt;
    const std::string caption = "For the payoff table " + matrix_text(*payoffs) + ", priors " + vector_text(*priors) +
                                " and a signal with likelihoods " + matrix_text(*likelihoods) +
                                ": the computed expected payoff without information " + f4(*without) +
                                ", with the sample information " + f4(*with) + " (EVSI = " + f4(*evsi) + ")" + tail +
                                ".";
    return quorin::make_figure(context, "bars", "Value of sample against perfect information", kHeight, caption, body);
}

// Draws both actions' expected payoffs over p and marks where they cross. For payoffs [[100, 0],
// [40, 40]] the lines are 100p and 40, which meet at p = 0.4 with value 40.
Slot break_even_figure(SolveContext& context) {
    auto payoffs = context.input_matrix("payoffs");
    auto at = output(context, "break_even"), above = output(context, "preferred_above"),
         value = output(context, "expected_value_at_break_even");
    if (!payoffs || !at || !above || !value || payoffs->size() != 2 || payoffs->front().size() != 2)
        return std::nullopt;
    std::vector<quorin::NamedCurve> curves{{"action 1", {}}, {"action 2", {}}};
    for (double p : state_grid()) {
        // The lines come from the expected-value capability, which needs the payoffs handed over
        // with each p.
        auto solved = context.solve_other("expected_value_decision",
                                          {InputEntry{"payoffs", matrix_input_value(*payoffs)}, probabilities_at(p)});
        if (!solved) continue;
        auto values = list_output(*solved, "expected_values");
        if (!values || values->size() != 2) continue;
        curves[0].points.emplace_back(p, (*values)[0]);
        curves[1].points.emplace_back(p, (*values)[1]);
    }
    // Both lines gain their points together, so counting the first covers the second.
    if (curves[0].points.size() < kLeastPoints) return std::nullopt;
    auto body = quorin::series_plot(curves, "Probability of state 1", "Expected payoff",
                                    "break-even p = " + f4(*at) + ", value " + f4(*value), std::pair{*at, *value},
                                    "p = " + f4(*at), false);
    if (body.empty()) return std::nullopt;
    const std::string caption =
        "The two actions of the payoff table " + matrix_text(*payoffs) +
        ": their expected payoffs over the probability of state 1 (from the model's expected-value capability, 41 "
        "values of p) cross at the computed break-even probability " +
        f4(*at) + ", where both are worth " + f4(*value) + "; action " + f4(*above) + " is preferred above it.";
    return quorin::make_figure(context, "lines", "Break-even probability between two actions", kHeight, caption, body);
}

// Draws the utility curve from solves of sure outcomes and places the lottery on it. With log
// utility and even odds on 1 and 100, the expected utility is 0.5 ln 100 = 2.303, the certainty
// equivalent 10, the expected value 50.5 and the premium 40.5.
Slot certainty_equivalent_figure(SolveContext& context) {
    const bool log_form = context.key == "certainty_equivalent_log_utility";
    const std::string_view utility_name = log_form ? "expected_log_utility" : "expected_utility";
    auto outcomes = context.input_vector("outcomes"), probabilities = context.input_vector("probabilities");
    auto eu = output(context, utility_name), ce = output(context, "certainty_equivalent"),
         premium = output(context, "risk_premium"), ev = output(context, "expected_value");
    // The test for an empty list must precede minmax_element, whose iterators are dereferenced
    // below.
    if (!outcomes || outcomes->empty() || !probabilities || !eu || !ce || !premium || !ev) return std::nullopt;
    std::string utility_text = "ln x";
    if (!log_form) {
        auto tolerance = number_input(context, "risk_tolerance");
        if (!tolerance) return std::nullopt;
        utility_text = "1 - exp(-x/" + f4(*tolerance) + ")";
    }
    const auto [lo_it, hi_it] = std::minmax_element(outcomes->begin(), outcomes->end());
    const double lo = *lo_it, hi = *hi_it;
    // Equal outcomes leave no width for the x axis, so a lottery without spread gets no figure.
    if (!(hi > lo)) return std::nullopt;
    const double pad = 0.05 * (hi - lo);
    double from = lo - pad;
    // The logarithm needs x above 0, which padding could break. Outcomes 10 and 210 give a pad of
    // 10 and a left end of 0, so half the smallest outcome, 5, is used instead; 1e-9 is the last
    // resort.
    if (log_form) from = std::max({lo - pad, 0.5 * lo, 1e-9});
    const double to = hi + pad;
    // The difference of two huge outcomes can overflow to infinity, which would spoil the grid.
    if (!std::isfinite(from) || !std::isfinite(to) || !(to > from)) return std::nullopt;
    Points curve;
    // One solve per grid value. With the two chord ends and a dot per outcome, a lottery of three
    // outcomes asks for 61 + 2 + 3 = 66.
    for (double x : quorin::value_grid(61, false, from, to))
        if (auto u = sure_outcome_utility(context, utility_name, x)) curve.emplace_back(x, *u);
    if (curve.size() < kLeastPoints) return std::nullopt;
    // Unlike a point of the curve, neither end of the chord can be spared, so a failure here drops
    // the figure.
    auto u_lo = sure_outcome_utility(context, utility_name, lo), u_hi = sure_outcome_utility(context, utility_name, hi);
    if (!u_lo || !u_hi) return std::nullopt;
    double y_lo = curve.front().second, y_hi = y_lo;
    for (const auto& [x, y] : curve) y_lo = std::min(y_lo, y), y_hi = std::max(y_hi, y);
    Plot plot = quorin::new_plot("Outcome x", "Utility", "CE = " + f4(*ce) + ", risk premium " + f4(*premium), from, to,
                                 y_lo, y_hi, false, true);
    quorin::plot_line(plot, curve, "quorinp-c");
    quorin::plot_dashed_line(plot, {lo, *u_lo}, {hi, *u_hi}, "quorinp-c4");
    for (double x : *outcomes)
        if (auto u = sure_outcome_utility(context, utility_name, x)) quorin::plot_circle(plot, "quorinp-d4", x, *u, 4);
    // Runs level at the expected utility from the certainty equivalent to the expected value, so
    // its length is the risk premium.
    quorin::plot_line(plot, {{*ce, *eu}, {*ev, *eu}}, "quorinp-c3");
    quorin::plot_circle(plot, "quorinp-d2", *ce, *eu, 5);
    quorin::plot_label(plot, "end", "quorinp-vt", "CE " + f4(*ce), *ce, *eu, -8, -8);
    quorin::plot_marker(plot, "EV " + f4(*ev), *ev, *eu);
    const std::string caption =
        "A lottery with outcomes " + vector_text(*outcomes) + " and probabilities " + vector_text(*probabilities) +
        ": the utility " + utility_text +
        " is drawn from the model's expected utility of a sure outcome at 61 values. The computed expected utility " +
        f4(*eu) + " sits on the chord (dashed) at the expected value " + f4(*ev) +
        "; the sure amount with the same utility is the computed certainty equivalent " + f4(*ce) +
        ", and the gap is the computed risk premium " + f4(*premium) + ".";
    return quorin::make_figure(context, "utility", "Certainty equivalent and risk premium on the utility curve",
                               kHeight, caption, quorin::finish_plot(plot));
}

}  // namespace bayes::figs
