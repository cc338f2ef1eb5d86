/*
 * Supplies the shared parts of the figures: reading numbers from a solved request, turning them
 * into text, and drawing densities, interval rows, stems and matrix heat maps. Density curves come
 * from the model: a sweep of credible levels gives quantiles and differencing neighbours gives the
 * density, with the closed formula stepping in where quantiles coincide. Number texts mostly go
 * through f4, which follows the thread's current AnswerNumbersInForce, so that guard has to exist
 * before captions are built if they are to use the answer's own texts. Failure travels as an empty
 * optional, which callers check before drawing.
 */
#include "model_figures/pieces.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

#include "base/json.hpp"
#include "base/utf8.hpp"
#include "figures/answer_texts.hpp"
#include "kit/double_kernels.hpp"
#include "runtime/number_text.hpp"

namespace bayes::figs {

using quorin::JsonValue;
using quorin::TypedInputTag;

namespace {

bool is_whole_and_finite(double x) { return std::isfinite(x) && std::floor(x) == x; }

// Saturating, 0 for a NaN.
std::int64_t to_int64(double x) {
    if (std::isnan(x)) return 0;
    // As a double this literal rounds up to 2^63, one past the largest 64-bit integer, so >=
    // catches the first value that does not fit. Casting such a value would be undefined
    // behaviour.
    if (x >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (x <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(x);
}

// The 30 credibility levels of a quantile sweep; i / 25 is the double nearest 0.04 i.
std::vector<double> sweep_levels() {
    std::vector<double> levels;
    for (int i = 1; i <= 24; ++i) levels.push_back(i / 25.0);
    for (double l : {0.97, 0.98, 0.99, 0.995, 0.999, 0.9999}) levels.push_back(l);
    return levels;
}

// The three tables run in parallel: one index means the same colour slot for a line, its legend
// swatch and its stems, so an entry added to one belongs in all.
constexpr std::string_view kCurveClasses[] = {"quorinp-c", "quorinp-c2", "quorinp-c3", "quorinp-c4"};
constexpr std::string_view kSwatchClasses[] = {"quorinp-b", "quorinp-b2", "quorinp-b3", "quorinp-b4"};
constexpr std::string_view kStemClasses[] = {"quorinp-d", "quorinp-d2", "quorinp-d3", "quorinp-d4"};

}  // namespace

// ---- Reading the solved request ----

std::optional<double> number_input(const SolveContext& context, std::string_view name) {
    // The first entry with the name decides: if it is infinite or NaN the search ends with no
    // value.
    for (const auto& [n, v] : context.answer.si)
        if (n == name) return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
    return std::nullopt;
}

std::optional<double> output(const SolveContext& context, std::string_view name) {
    return quorin::answer_number(context.answer, name);
}

// Returns an input as an integer whether it was typed as one or as a whole number. An input
// without a typed value is looked up among the solved numbers; one typed as anything else gives
// nothing.
std::optional<std::int64_t> input_whole_number(const SolveContext& context, std::string_view name) {
    auto typed = context.typed_input(name);
    if (typed && typed->tag() == TypedInputTag::Integer) return std::get<std::int64_t>(typed->value);
    // Number inputs are not coerced by typed_input; the solve has already read them.
    std::optional<double> x;
    if (typed && typed->tag() == TypedInputTag::Number)
        x = std::get<double>(typed->value);
    else if (!typed)
        x = number_input(context, name);
    // The bound lies just under 2^63, about 9.223e18, so the cast below is defined. 5.0 passes as
    // 5, while 5.5 is refused.
    if (!x || !is_whole_and_finite(*x) || std::fabs(*x) >= 9.2e18) return std::nullopt;
    return static_cast<std::int64_t>(*x);
}

InputValue vector_input_value(const std::vector<double>& numbers) {
    std::vector<JsonValue> items;
    items.reserve(numbers.size());
    // JSON has no NaN or infinity, so such an item becomes null.
    for (double x : numbers)
        items.push_back(std::isfinite(x) ? JsonValue::number_text(quorin::float_repr(x)) : JsonValue::null());
    return InputValue::json_value(JsonValue::array(std::move(items)));
}

InputEntry float_input(std::string_view name, double x) { return InputEntry{std::string(name), InputValue::real(x)}; }
InputEntry int_input(std::string_view name, std::int64_t n) {
    return InputEntry{std::string(name), InputValue::integer(n)};
}

// ---- Texts ----

namespace {
// The numbers of the answer whose figure is being drawn on this thread, when one is.
thread_local const quorin::NumberTexts* answer_numbers = nullptr;
}  // namespace

// While this object lives, f4 on this thread takes its texts from this answer. The thread's
// pointer refers to the member texts_, so the object must stay in place and be destroyed on the
// thread that made it.
AnswerNumbersInForce::AnswerNumbersInForce(const SolveContext& context)
    : texts_(quorin::answer_number_texts(context.answer)), previous_(answer_numbers) {
    answer_numbers = &texts_;
}

// Restores the outer guard's texts, or null when there was none, so nested guards have to end in
// reverse order.
AnswerNumbersInForce::~AnswerNumbersInForce() { answer_numbers = previous_; }

// Without a guard in force a number is simply given to four significant digits.
std::string f4(double x) { return answer_numbers ? answer_numbers->text(x) : quorin::format_significant(x, 4); }

std::string percent_text(double p) { return f4(100 * p) + " % "; }

std::string beta_text(double a, double b) { return "Beta(" + f4(a) + ", " + f4(b) + ")"; }

std::string gamma_text(double shape, double rate) { return "Gamma(" + f4(shape) + ", " + f4(rate) + ")"; }

std::string at_level_text(double level) { return " at level " + f4(level); }

std::pair<std::string, std::string> distinct_texts(double a, double b) {
    const quorin::NumberTexts pair({a, b}, 4, answer_numbers);
    return {pair.text(a), pair.text(b)};
}

std::string interval_text(double lower, double upper) {
    const auto [l, u] = distinct_texts(lower, upper);
    return "[" + l + ", " + u + "]";
}

std::string equal_tailed_note(double lower, double upper) {
    return " Dashed verticals: the equal-tailed interval " + interval_text(lower, upper) +
           " at the same level, from the model's credible-interval capability.";
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

std::string vector_text(const std::vector<double>& values) {
    std::vector<std::string> parts;
    parts.reserve(values.size());
    for (double x : values) parts.push_back(f4(x));
    return join(parts, ", ");
}

std::optional<std::pair<double, double>> relative_uncertainties(Answer answer) {
    auto product = quorin::answer_number(answer, "product");
    if (!product) return std::nullopt;
    auto u_product = quorin::answer_number(answer, "u_product");
    if (!u_product) return std::nullopt;
    auto quotient = quorin::answer_number(answer, "quotient");
    if (!quotient) return std::nullopt;
    auto u_quotient = quorin::answer_number(answer, "u_quotient");
    if (!u_quotient) return std::nullopt;
    // Relative uncertainty has no meaning at zero and the division would fail. The absolute value
    // keeps the ratio from turning negative with the product: u 0.5 on -20 gives 0.025.
    if (*product == 0 || *quotient == 0) return std::nullopt;
    return std::pair{*u_product / std::fabs(*product), *u_quotient / std::fabs(*quotient)};
}

// ---- Densities ----

std::optional<Points> interval_quantiles(SolveContext& context, std::string_view capability,
                                         const std::vector<InputEntry>& inputs) {
    // Turns equal-tailed intervals into quantiles: the limits at level L are the quantiles at (1 -
    // L)/2 and (1 + L)/2, so 0.9 gives those at 0.05 and 0.95. Thirty levels and one median make
    // at most 61 points. Levels that fail are skipped; the checks at the end decide whether the
    // rest make a curve.
    Points points;
    bool first = true;
    for (double level : sweep_levels()) {
        std::vector<InputEntry> with_level = inputs;
        with_level.push_back(float_input("level", level));
        auto answer = context.solve_other(capability, with_level);
        // The flag is taken before a failed solve can skip the rest, so the median is asked of the
        // first level alone. If that solve fails, the curve goes without a median.
        const bool first_level = first;
        first = false;
        if (!answer) continue;
        auto lower = quorin::answer_number(*answer, "lower");
        auto upper = quorin::answer_number(*answer, "upper");
        if (lower && upper) {
            points.emplace_back((1 - level) * 0.5, *lower);
            points.emplace_back((1 + level) * 0.5, *upper);
        }
        if (first_level)
            if (auto median = quorin::answer_number(*answer, "median")) points.emplace_back(0.5, *median);
    }
    if (points.size() < 2) return std::nullopt;
    std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Points kept;
    // Two points at practically the same probability would give a step of zero height when
    // differenced. The sort is stable, so the point that was added first survives.
    for (const auto& p : points)
        if (kept.empty() || !(std::fabs(p.first - kept.back().first) < 1e-12)) kept.push_back(p);
    // Counted after duplicates are dropped; it takes ten solved levels to reach 20.
    if (kept.size() < 20) return std::nullopt;
    // Quantiles that fall as the probability rises contradict each other, so no curve is returned.
    // Equal ones pass, and quantiles_collapse picks them up later.
    for (std::size_t i = 1; i < kept.size(); ++i)
        if (kept[i].second < kept[i - 1].second) return std::nullopt;
    return kept;
}

// The density between two quantiles is the probability step over the distance, placed at the
// midpoint: 1.0 at 0.48 and 1.1 at 0.50 give height 0.2 at 1.05. Pairs at the same x are skipped,
// as they would divide by zero.
Points density_from_quantiles(const Points& quantiles) {
    Points out;
    for (std::size_t i = 1; i < quantiles.size(); ++i) {
        const auto [p1, x1] = quantiles[i - 1];
        const auto [p2, x2] = quantiles[i];
        if (x1 < x2) out.emplace_back((x1 + x2) * 0.5, (p2 - p1) / (x2 - x1));
    }
    return out;
}

// The same differencing with x as the grid: 0.50 at 0 and 0.54 at 0.1 give height 0.4 at 0.05. A
// drop within 1e-12 counts as rounding and becomes 0; a larger one leaves a gap in the points.
Points density_from_cdf(const Points& cumulative) {
    Points out;
    for (std::size_t i = 1; i < cumulative.size(); ++i) {
        const auto [x1, f1] = cumulative[i - 1];
        const auto [x2, f2] = cumulative[i];
        if (x1 < x2 && f2 >= f1 - 1e-12) out.emplace_back((x1 + x2) / 2, std::max((f2 - f1) / (x2 - x1), 0.0));
    }
    return out;
}

bool quantiles_collapse(const Points& quantiles) {
    for (std::size_t i = 1; i < quantiles.size(); ++i)
        if (!(quantiles[i].second > quantiles[i - 1].second)) return true;
    return false;
}

// Samples a density between two finite ends from its logarithm, which keeps large normalising
// constants from overflowing before they cancel. Points that come out non-finite are dropped.
std::optional<Points> density_from_formula(double lo, double hi, const std::function<double(double)>& log_density) {
    // Fewer doubles than this across the range draw steps of rounding, not a shape.
    constexpr double kFewestSteps = 1000;
    // The spacing of doubles is measured at the end of larger magnitude, where it is coarsest.
    // With that end at 1 it is about 2.2e-16, so the range must span at least 2.2e-13.
    const double magnitude = std::max(std::fabs(lo), std::fabs(hi));
    if (!(hi > lo) || !std::isfinite(hi - lo) ||
        hi - lo < kFewestSteps * (std::nextafter(magnitude, INFINITY) - magnitude))
        return std::nullopt;
    Points out;
    for (int i = 0; i < kFormulaPoints; ++i) {
        // Midpoints of equal cells: a density unbounded at an end of the range is never taken there.
        const double x = lo + (hi - lo) * ((i + 0.5) / kFormulaPoints);
        const double y = std::exp(log_density(x));
        if (std::isfinite(x) && std::isfinite(y)) out.emplace_back(x, y);
    }
    // Four points are the least density_panel accepts for a lone curve, and a density that
    // underflows to zero everywhere would draw nothing but the axis.
    if (out.size() < 4 || std::none_of(out.begin(), out.end(), [](const auto& p) { return p.second > 0; }))
        return std::nullopt;
    return out;
}

namespace {

std::string collapse_note(const std::string& distribution) {
    return " The model's quantiles of " + distribution + " collapse onto a few values, so its density is drawn from " +
           "its formula at " + std::to_string(kFormulaPoints) + " points instead.";
}

// Quantiles differenced, or, where they collapse, the density's formula over their range.
std::optional<Points> density_curve(const std::optional<Points>& quantiles, double lo, double hi,
                                    const std::function<double(double)>& log_density, const std::string& distribution,
                                    std::string* note) {
    if (!quantiles) return std::nullopt;
    if (!quantiles_collapse(*quantiles)) return density_from_quantiles(*quantiles);
    // The formula is drawn over the span of the quantiles, cut to the distribution's support, so
    // an infinite lo or hi simply leaves the outermost quantile as the end.
    auto drawn = density_from_formula(std::max(lo, quantiles->front().second), std::min(hi, quantiles->back().second),
                                      log_density);
    // The sentence names the distribution, so searching for it keeps two curves of the same
    // distribution from adding it twice. Callers without a caption to extend may pass a null note.
    if (drawn && note && note->find(collapse_note(distribution)) == std::string::npos)
        *note += collapse_note(distribution);
    return drawn;
}

}  // namespace

// log1p(-x) keeps precision for small x, where 1 - x would round. Meant for x strictly between 0
// and 1, which the midpoints in density_from_formula provide. Beta(2, 2) at 0.5 gives log 1.5.
double beta_log_density(double alpha, double beta, double x) {
    return (alpha - 1) * std::log(x) + (beta - 1) * std::log1p(-x) - kit::kernels::log_beta(alpha, beta);
}

double gamma_log_density(double shape, double rate, double x) {
    const double y = rate * x;
    // For small shapes the textbook form is accurate enough: shape 1, rate 2 at x = 0.5 gives log
    // 2 - 1, a density of 0.736. lgamma_r returns the sign through its argument instead of a
    // global, so threads do not share it; gamma is positive for a positive shape, so the sign is
    // ignored.
    if (shape < 10) {
        int sign;
        return std::log(rate) + (shape - 1) * std::log(y) - y - ::lgamma_r(shape, &sign);
    }
    // For large shapes the terms above are huge and nearly cancel, losing digits. Writing y as
    // shape * (1 + t) and expanding the gamma function by Stirling's formula cancels them on
    // paper, leaving log(1 + t) - t, which is small near the peak.
    const double t = (y - shape) / shape;
    return std::log(rate) - 0.5 * std::log(2 * std::numbers::pi * shape) + shape * kit::kernels::log1pmx(t) -
           std::log1p(t) - kit::kernels::stirling_correction(shape);
}

std::optional<Points> beta_density_points(SolveContext& context, double alpha, double beta, std::string* note) {
    auto q =
        interval_quantiles(context, "beta_credible_interval", {float_input("alpha", alpha), float_input("beta", beta)});
    return density_curve(
        q, 0, 1, [&](double x) { return beta_log_density(alpha, beta, x); }, beta_text(alpha, beta), note);
}

std::optional<Points> gamma_density_points(SolveContext& context, double shape, double rate, std::string* note) {
    auto q = interval_quantiles(context, "gamma_credible_interval",
                                {float_input("shape", shape), float_input("rate", rate)});
    return density_curve(
        q, 0, INFINITY, [&](double x) { return gamma_log_density(shape, rate, x); }, gamma_text(shape, rate), note);
}

// Gets quantiles of a plain normal out of the normal-normal model: one observation equal to the
// prior mean, with a sigma a billion times sd, adds about 1e-18 of the prior's precision. The
// posterior is then N(mean, sd²) to double precision. A zero, negative or NaN sd gives no curve.
std::optional<Points> normal_density_points(SolveContext& context, double mean, double sd, std::string* note) {
    if (!(sd > 0)) return std::nullopt;
    auto q = interval_quantiles(context, "normal_normal_summary",
                                {float_input("prior_mean", mean), float_input("prior_sd", sd),
                                 float_input("sigma", 1e9 * sd), float_input("sample_mean", mean), int_input("n", 1)});
    return density_curve(
        q, -INFINITY, INFINITY,
        [&](double x) {
            const double z = (x - mean) / sd;
            return -0.5 * z * z - std::log(sd) - 0.5 * std::log(2 * std::numbers::pi);
        },
        "N(" + f4(mean) + ", " + f4(sd) + "²)", note);
}

namespace {
std::optional<std::pair<double, double>> interval_of(const std::optional<Answer>& answer) {
    if (!answer) return std::nullopt;
    auto lower = quorin::answer_number(*answer, "lower");
    auto upper = quorin::answer_number(*answer, "upper");
    if (!lower || !upper) return std::nullopt;
    return std::pair{*lower, *upper};
}
}  // namespace

std::optional<std::pair<double, double>> beta_interval_at_level(SolveContext& context, double alpha, double beta,
                                                                double level) {
    return interval_of(
        context.solve_other("beta_credible_interval",
                            {float_input("alpha", alpha), float_input("beta", beta), float_input("level", level)}));
}

// p1 and p2 are alpha and beta for the Beta family, and shape and rate otherwise.
std::optional<std::pair<double, double>> equal_tailed_interval(SolveContext& context, Family family, double p1,
                                                               double p2, double level) {
    if (family == Family::Beta) return beta_interval_at_level(context, p1, p2, level);
    return interval_of(context.solve_other(
        "gamma_credible_interval", {float_input("shape", p1), float_input("rate", p2), float_input("level", level)}));
}

bool values_decrease(const Points& points) {
    for (std::size_t i = 1; i < points.size(); ++i)
        if (points[i - 1].second > points[i].second) return true;
    return false;
}

// Interpolates linearly between neighbours and gives 0 outside the curve, so the points must be
// sorted by x. Points (0, 1) and (2, 3) give 1.5 at x = 0.5. Where two points share x the first
// height is taken, which avoids dividing by zero.
double curve_value_at(const Points& points, double x) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        const auto [x1, y1] = points[i - 1];
        const auto [x2, y2] = points[i];
        if (x1 <= x && x <= x2) return x1 == x2 ? y1 : y1 + (y2 - y1) * (x - x1) / (x2 - x1);
    }
    return 0;
}

Points clip_curve(const Points& points, double a, double b) {
    Points out;
    out.emplace_back(a, curve_value_at(points, a));
    for (const auto& p : points)
        if (a < p.first && p.first < b) out.push_back(p);
    out.emplace_back(b, curve_value_at(points, b));
    return out;
}

// ---- Density panel and named curves ----

std::optional<Plot> density_panel(const std::vector<const Points*>& curves, const std::vector<double>& extra_x,
                                  std::string_view x_label, std::string_view heading) {
    // All curves share one pair of axes, so the extent is gathered over them together. Non-finite
    // coordinates are ignored, and extra_x can widen the x axis without drawing anything.
    std::vector<double> xs;
    double ymax = -std::numeric_limits<double>::infinity();
    bool any_y = false;
    for (const Points* c : curves)
        for (const auto& [x, y] : *c) {
            if (std::isfinite(x)) xs.push_back(x);
            if (std::isfinite(y)) {
                any_y = true;
                ymax = std::max(ymax, y);
            }
        }
    for (double x : extra_x)
        if (std::isfinite(x)) xs.push_back(x);
    if (xs.size() <= 3 || !any_y) return std::nullopt;
    double lo = *std::min_element(xs.begin(), xs.end());
    double hi = *std::max_element(xs.begin(), xs.end());
    if (!(hi > lo)) return std::nullopt;
    if (!std::isfinite(hi - lo)) {
        const double d = lo == 0 ? 1 : 0.1 * std::fabs(lo);
        lo -= d;
        hi += d;
    }
    // The axis starts at 0 and needs a positive top; 12 % is left above the highest peak, so 0.4
    // gives 0.448.
    if (!(ymax > 0)) return std::nullopt;
    return quorin::new_plot(x_label, "Probability density", heading, lo, hi, 0, 1.12 * ymax, false, false);
}

// Colours go by position and repeat from the fifth curve on. A single curve gets no legend.
void plot_named_curves(Plot& plot, const std::vector<NamedCurve>& curves) {
    for (std::size_t i = 0; i < curves.size(); ++i) quorin::plot_line(plot, curves[i].points, kCurveClasses[i % 4]);
    if (curves.size() < 2) return;
    std::vector<quorin::LegendItem> items;
    for (std::size_t i = 0; i < curves.size(); ++i) items.push_back({curves[i].name, kSwatchClasses[i % 4]});
    quorin::legend_entry(plot, items);
}

// ---- Interval rows ----

std::optional<std::string> interval_rows_body(const std::vector<IntervalRow>& rows, std::string_view x_label,
                                              std::string_view heading, std::optional<double> reference) {
    if (rows.empty() || rows.size() > 14) return std::nullopt;
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    // NaN is passed over, but an infinite end is let through on purpose: it makes the extent
    // infinite and is caught by the check below.
    auto take = [&](double v) {
        if (std::isnan(v)) return;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    };
    for (const IntervalRow& r : rows) {
        take(r.lower);
        take(r.upper);
    }
    if (reference) take(*reference);
    // An infinite end has no place on the axis either.
    if (!(hi > lo) || !std::isfinite(hi - lo)) return std::nullopt;
    std::vector<std::string> labels;
    for (const IntervalRow& r : rows) labels.push_back(r.label);
    Plot plot = quorin::new_category_plot(labels, x_label, heading, lo, hi, true);
    if (reference) quorin::plot_vline(plot, "quorinp-c4", "", *reference);
    // Whether a label's box would lie on a row's interval or its whisker caps.
    const double cap = std::fabs(quorin::axis_position(plot.y, 0.18) - quorin::axis_position(plot.y, 0.0));
    const auto on_an_interval = [&](const quorin::TextBox& box) {
        for (std::size_t j = 0; j < rows.size(); ++j) {
            const double ry = quorin::axis_position(plot.y, static_cast<double>(j));
            const double x0 = quorin::axis_position(plot.x, rows[j].lower);
            const double x1 = quorin::axis_position(plot.x, rows[j].upper);
            const quorin::TextBox bar{std::min(x0, x1) - 2, ry - 2, std::max(x0, x1) + 2, ry + 2};
            const quorin::TextBox left_cap{x0 - 2, ry - cap - 1, x0 + 2, ry + cap + 1};
            const quorin::TextBox right_cap{x1 - 2, ry - cap - 1, x1 + 2, ry + cap + 1};
            if (box.meets(bar) || box.meets(left_cap) || box.meets(right_cap)) return true;
        }
        return false;
    };
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const IntervalRow& r = rows[k];
        const double y = static_cast<double>(k);
        const std::string_view bar = r.emphasised ? "quorinp-c2" : "quorinp-c";
        const std::string_view dot = r.emphasised ? "quorinp-d2" : "quorinp-d";
        // Row k lies at height k on the category axis. The caps reach 0.18 of a row to each side,
        // the same 0.18 from which cap was measured, so the two must change together.
        quorin::plot_line(plot, {{r.lower, y}, {r.upper, y}}, bar);
        quorin::plot_line(plot, {{r.lower, y - 0.18}, {r.lower, y + 0.18}}, bar);
        quorin::plot_line(plot, {{r.upper, y - 0.18}, {r.upper, y + 0.18}}, bar);
        if (r.point) quorin::plot_circle(plot, dot, *r.point, y, 4.5);
        // Above the interval, clear of its whisker caps; else after its upper end, before its
        // lower end or below it, whichever keeps off the other texts and intervals. Rows too
        // close for any keep their numbers in the caption only.
        const std::string text = interval_text(r.lower, r.upper);
        struct Place {
            std::string_view anchor;
            double x, dx, dy;
        };
        const double mid = (r.lower + r.upper) * 0.5;
        const double above = -std::max(9.0, cap + 4);
        for (const Place& p : {Place{"middle", mid, 0, above}, Place{"start", r.upper, 8, 4.5},
                               Place{"end", r.lower, -8, 4.5}, Place{"middle", mid, 0, cap + 14}}) {
            const auto box = quorin::plot_label_box(plot, p.anchor, "quorinp-vt", text, p.x, y, p.dx, p.dy);
            // Labels are placed row by row, so earlier rows have first claim on the space, while
            // on_an_interval looks at all rows, including those not drawn yet.
            if (box && quorin::free_of_texts(plot, *box) && !on_an_interval(*box)) {
                quorin::plot_label(plot, p.anchor, "quorinp-vt", text, p.x, y, p.dx, p.dy);
                break;
            }
        }
    }
    return quorin::finish_plot(plot);
}

std::vector<std::string> interval_row_texts(const std::vector<IntervalRow>& rows) {
    std::vector<std::string> out;
    for (const IntervalRow& r : rows) out.push_back(r.label + " " + interval_text(r.lower, r.upper));
    return out;
}

std::string exact_interval_clause(double lower, double upper) {
    return "; dots: the exact equal-tailed interval " + interval_text(lower, upper);
}

std::string coefficients_clause(const std::vector<double>& numbers) {
    return " and coefficients " + vector_text(numbers);
}

std::string not_defined_text() { return "not defined"; }

// ---- Stems ----

std::optional<std::string> stems_chart_body(const std::vector<StemSeries>& series, std::string_view x_label,
                                            std::string_view y_label, std::string_view heading,
                                            const std::optional<StemMarker>& marker) {
    std::size_t count = 0;
    const double inf = std::numeric_limits<double>::infinity();
    double xmin = inf, xmax = -inf, ymin = inf, ymax = -inf;
    for (const StemSeries& s : series)
        for (const auto& [x, y] : s.points) {
            ++count;
            if (!std::isnan(x)) xmin = std::min(xmin, x), xmax = std::max(xmax, x);
            if (!std::isnan(y)) ymin = std::min(ymin, y), ymax = std::max(ymax, y);
        }
    if (count < 2) return std::nullopt;
    // Without a finite extent on either axis there is nothing to place.
    if (!std::isfinite(xmin) || !std::isfinite(xmax) || !std::isfinite(ymin) || !std::isfinite(ymax))
        return std::nullopt;
    // The minimum of 0.6 keeps the outer stems off the plot's edge and leaves some width when all
    // x are equal. A span of 10 gets 0.6, one of 100 gets 4.
    const double span = xmax - xmin;
    const double pad = std::max(0.04 * span, 0.6);
    double top, bottom;
    // Values that are all zero have no height of their own, so the axis runs around them from -1
    // to 1. Otherwise 0 is brought into the range, as the stems need their baseline.
    if (ymin == 0 && ymax - ymin == 0) {
        top = 1;
        bottom = -1;
    } else {
        top = std::max(ymax, 0.0);
        bottom = std::min(ymin, 0.0);
    }
    const double w = (top - bottom) * 0.08;
    // Without negative values the axis starts exactly at 0; values up to 0.5 then run from 0 to
    // 0.54.
    const double y_lo = bottom < 0 ? bottom - w : 0.0;
    const double y_hi = top + w + 1e-300;
    Plot plot = quorin::new_plot(x_label, y_label, heading, xmin - pad, xmax + pad, y_lo, y_hi, false, false);
    double shift = 0;
    // Series sharing the same x are set side by side, each moved by 0.6 of the average spacing,
    // held between 0.05 and 0.25. Eight points over a span of 3 give 0.225.
    if (series.size() >= 2) shift = std::clamp(span / static_cast<double>(count) * 0.6, 0.05, 0.25);
    for (std::size_t k = 0; k < series.size() && k < 4; ++k) {
        if (series[k].points.empty()) continue;
        Points moved = series[k].points;
        for (auto& p : moved) p.first += static_cast<double>(k) * shift;
        quorin::plot_stems(plot, moved, kStemClasses[k]);
    }
    if (series.size() >= 2)
        quorin::legend_entry(plot, {{series[0].label, "quorinp-b"}, {series[1].label, "quorinp-b2"}});
    if (ymin < 0 && ymax > 0) quorin::plot_line(plot, {{xmin - pad, 0.0}, {xmax + pad, 0.0}}, "quorinp-c4");
    if (marker) quorin::plot_marker(plot, marker->label, marker->x, marker->y);
    return quorin::finish_plot(plot);
}

// Gives the counts at which to evaluate something over 0 to n: each one up to n = 60, beyond that
// 61 evenly spaced and rounded ones, so n = 100 begins 0, 2, 3, 5 and ends at 100. A negative n
// gives an empty list.
std::vector<std::int64_t> count_grid(std::int64_t n, std::int64_t k) {
    std::vector<std::int64_t> out;
    if (n < 0) return out;
    if (n <= 60) {
        for (std::int64_t i = 0; i <= n; ++i) out.push_back(i);
    } else {
        for (int i = 0; i <= 60; ++i) out.push_back(to_int64(std::round(i * static_cast<double>(n) / 60)));
    }
    // The count of interest is added if rounding passed it by, so a mark at k falls on a grid
    // point; the list is sorted again to stay ascending. A k outside 0 to n is ignored.
    if (0 <= k && k <= n && std::find(out.begin(), out.end(), k) == out.end()) {
        out.push_back(k);
        std::sort(out.begin(), out.end());
    }
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// ---- Matrix heat-map panels ----

std::optional<std::pair<std::string, double>> matrix_panels_body(const std::vector<MatrixPanel>& panels,
                                                                 std::string_view headline) {
    // Panels with no rows or an empty first row are left out. A single non-finite entry, or a
    // total size too big for readable cells, drops the whole figure. Returns the markup with its
    // height, which depends on the tallest matrix.
    std::vector<const MatrixPanel*> kept;
    for (const MatrixPanel& p : panels)
        if (!p.rows.empty() && !p.rows.front().empty()) kept.push_back(&p);
    if (kept.empty()) return std::nullopt;
    std::size_t rmax = 0, ctotal = 0;
    std::vector<std::size_t> cols;
    for (const MatrixPanel* p : kept) {
        rmax = std::max(rmax, p->rows.size());
        std::size_t c = 0;
        for (const auto& row : p->rows) {
            c = std::max(c, row.size());
            for (double v : row)
                if (!std::isfinite(v)) return std::nullopt;
        }
        cols.push_back(c);
        ctotal += c;
    }
    if (rmax > 16 || ctotal > 24) return std::nullopt;
    const double k = static_cast<double>(kept.size());
    const double gap = 30 * (k - 1);
    // The largest square cell that fits the width left after the gaps and the height of 230, and
    // at most 64. Two 3 by 3 panels would allow 446/6 = 74.3 and 76.7, so they get 64 and a height
    // of 296.
    const double cell = std::min({(476 - gap) / static_cast<double>(ctotal), 230 / static_cast<double>(rmax), 64.0});
    double total_width = 0;
    for (std::size_t c : cols) total_width += static_cast<double>(c) * cell;
    const double height = static_cast<double>(rmax) * cell + 80 + 24;
    const double font = std::clamp(0.3 * cell, 8.0, 13.0);

    std::vector<std::string> titles;
    bool crowded = false;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const MatrixPanel& p = *kept[i];
        titles.push_back(p.labels ? p.name : p.name + " (" + (p.computed ? "computed" : "input") + ")");
        // Estimates the title's width at 7.2 per character against the panel and most of the gap
        // beside it. Characters are counted rather than bytes, as names may hold Greek letters. If
        // one title is too wide, every second one moves to a lower line.
        if (static_cast<double>(quorin::utf8_char_count(titles.back())) * 7.2 >
            static_cast<double>(cols[i]) * cell + 26)
            crowded = true;
    }

    quorin::Canvas canvas;
    canvas.height = height;
    if (!headline.empty())
        canvas.markup += "<text class=\"quorinp-mt\" x=\"16\" y=\"20\">" + quorin::xml_escape(headline) + "</text>";
    // Centres the row of panels and shifts it by 34 to leave room for the row labels on the left.
    double x0 = (476 - (gap + total_width)) / 2 + 34;
    const double first_x = x0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const MatrixPanel& p = *kept[i];
        const double w = static_cast<double>(cols[i]) * cell;
        quorin::place_label(canvas, "middle", p.computed ? "quorinp-vt" : "quorinp-bt", titles[i], x0 + w / 2,
                            crowded && i % 2 == 1 ? 56 : 40);
        for (std::size_t c = 0; c < cols[i]; ++c) {
            std::string label = p.labels && c < p.labels->second.size() ? p.labels->second[c] : std::to_string(c + 1);
            quorin::place_label(canvas, "middle", "quorinp-lt", label, x0 + (static_cast<double>(c) + 0.5) * cell, 74);
        }
        if (i == 0)
            for (std::size_t r = 0; r < p.rows.size(); ++r) {
                std::string label = p.labels && r < p.labels->first.size() ? p.labels->first[r] : std::to_string(r + 1);
                quorin::place_label(canvas, "end", "quorinp-lt", label, first_x - 6,
                                    80 + (static_cast<double>(r) + 0.5) * cell + 4);
            }
        // Each panel is shaded against its own largest entry, from 0.08 for zero to 0.55 for that
        // entry, so shades cannot be compared between panels. The sign picks the class, not the
        // opacity.
        double m = 0;
        for (const auto& row : p.rows)
            for (double v : row) m = std::max(m, std::fabs(v));
        for (std::size_t r = 0; r < p.rows.size(); ++r)
            for (std::size_t c = 0; c < p.rows[r].size(); ++c) {
                const double v = p.rows[r][c];
                const double x = x0 + static_cast<double>(c) * cell;
                const double y = 80 + static_cast<double>(r) * cell;
                const double opacity = m > 0 ? 0.08 + 0.47 * std::fabs(v) / m : 0.08;
                char buf[64];
                std::snprintf(buf, sizeof buf, "%.2f", opacity);
                canvas.markup += std::string("<rect class=\"") + (v < 0 ? "quorinp-hn" : "quorinp-hp") + "\" x=\"" +
                                 quorin::svg_num1(x) + "\" y=\"" + quorin::svg_num1(y) + "\" width=\"" +
                                 quorin::svg_num1(cell - 1.5) + "\" height=\"" + quorin::svg_num1(cell - 1.5) +
                                 "\" fill-opacity=\"" + buf + "\"/>";
                // An entry below 1e-12 of the panel's largest is treated as rounding residue and
                // written as 0.
                const double shown = std::fabs(v) < m * 1e-12 ? 0.0 : v;
                // Tries fewer digits until the text fits, estimating 7.9 per character at font
                // size 13. A cell of 64 with that font holds seven characters. If even two digits
                // are too wide, the cell stays without a number.
                for (unsigned digits : {4u, 3u, 2u}) {
                    const std::string text = quorin::format_significant(shown, digits);
                    if (static_cast<double>(text.size()) * 7.9 * font / 13 > cell - 2) continue;
                    std::snprintf(buf, sizeof buf, "%.0f", font);
                    canvas.markup += "<text class=\"quorinp-ht\" x=\"" + quorin::svg_num1(x + cell / 2) + "\" y=\"" +
                                     quorin::svg_num1(y + cell / 2 + 0.35 * font) +
                                     "\" text-anchor=\"middle\" font-size=\"" + buf + "\">" + quorin::xml_escape(text) +
                                     "</text>";
                    break;
                }
            }
        // The same 30 as in gap, or the panels would drift off centre.
        x0 += w + 30;
    }
    return std::pair{std::move(canvas.markup), height};
}

}  // namespace bayes::figs
