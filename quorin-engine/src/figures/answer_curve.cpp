// The answer curve: the capability re-solved along one swept quantity, coarse to fine.
#include <algorithm>
#include <cmath>

#include "base/textspan.hpp"
#include "core/solve_context.hpp"
#include "figures/generic.hpp"
#include "figures/plot_panel.hpp"
#include "runtime/number_text.hpp"

namespace quorin {

namespace {

// The outcome at one x. A point with neither a value nor a verdict is still recorded: it says that
// the inputs admit no answer there, and it shows as a gap in the curve.
struct SweepPoint {
    double x = 0;
    // Parallel to the plotted outputs of the spec: entry k belongs to spec.plotted[k], and is
    // empty when that output has no value here.
    std::vector<std::optional<double>> values;
    std::optional<std::string> verdict;

    bool answered() const {
        return verdict || std::any_of(values.begin(), values.end(), [](const auto& v) { return v.has_value(); });
    }
};

// Adds one entry per plotted output even when it is empty, because series finds a curve's values
// by index. The verdict is the text of the first output with the wanted name.
SweepPoint point_from(double x, const SweepSpec& spec, const std::vector<AnswerOutput>& outputs) {
    SweepPoint p;
    p.x = x;
    for (const OutputRef& ref : spec.plotted) p.values.push_back(plotted_output_value(outputs, ref));
    if (spec.verdict)
        for (const AnswerOutput& o : outputs)
            if (o.name == *spec.verdict) {
                p.verdict = short_value_text(o.value);
                break;
            }
    return p;
}

std::string unit_part(const std::string& unit) {
    // A unit of "1" marks a plain number and is not printed; otherwise the leading space lets the
    // caller append the result directly to the figure.
    if (unit.empty() || unit == "1") return "";
    return " " + unit;
}

// The tolerance is relative: around 5 it is 5e-12. The tiny floor keeps it above zero when v is 0,
// and a NaN v is near nothing.
bool near_value(double x, double v) { return std::fabs(x - v) <= 1e-12 * std::max(std::fabs(v), 1e-300); }

// Collects the points of one curve, by sweep or by scan. Each x that is tried ends in one of three
// places: points, with or without an answer, too_long, or the count not_computed. The object keeps
// references, so the budget, context and spec must outlive it, and points stay in the order of
// solving until sort_by_x is called.
class CurveBuilder {
public:
    CurveBuilder(EvalBudget& budget, const AnswerContext& ctx, const SweepSpec& spec)
        : budget_(budget), ctx_(ctx), spec_(spec) {}

    std::vector<SweepPoint> points;
    std::vector<double> too_long;
    // Counts the solves that the budget did run, whatever came of them; together with not_computed
    // it gives the total named in the caption.
    std::size_t solves = 0;
    // Values that the budget refused to solve: no answer of the capability, and not drawn.
    std::size_t not_computed = 0;

    // The entered value already has its outputs in the context, so this point costs no solve.
    void add_entered() { points.push_back(point_from(spec_.value, spec_, ctx_.outputs)); }

    // Sweep mode: one x value.
    void visit(double x) {
        // The comparison is exact, which is enough to skip a value that the refinement computes
        // again to the same double.
        if (std::any_of(points.begin(), points.end(), [&](const SweepPoint& p) { return p.x == x; })) return;
        if (std::find(too_long.begin(), too_long.end(), x) != too_long.end()) return;
        // Close to the entered value the known outputs are used again, which saves a solve and
        // keeps the curve in line with the marker.
        if (near_value(x, spec_.value)) {
            points.push_back(point_from(x, spec_, ctx_.outputs));
            return;
        }
        evaluate(x);
    }

    void evaluate(double x) {
        // A refusal is recognised by the counter standing still, so it has to be read before the
        // call.
        const std::uint64_t solves_before = budget_.evaluations;
        auto answer = budgeted_solve(budget_, inputs_with_sweep_value(ctx_.request_inputs, spec_, x));
        if (budget_.evaluations == solves_before) {
            ++not_computed;
            return;
        }
        ++solves;
        if (answer) {
            points.push_back(point_from(x, spec_, resolve_with_inputs(*budget_.engine, budget_.key, *answer)));
        } else if (budget_.last_hit_limit) {
            // Running into the limit says nothing about whether an answer exists, so the value is
            // kept apart from the points without an answer and the caption reports it separately.
            too_long.push_back(x);
        } else {
            SweepPoint p;
            p.x = x;
            // The empty entries keep the values as long as the plotted list, as in point_from.
            p.values.assign(spec_.plotted.size(), std::nullopt);
            points.push_back(std::move(p));
        }
    }

    std::size_t answered_count() const {
        return static_cast<std::size_t>(
            std::count_if(points.begin(), points.end(), [](const SweepPoint& p) { return p.answered(); }));
    }

    // Whole steps out from the entered value on both sides, until 16 answers or the tries run out.
    // Once the budget refuses, each try that could still have answered counts as not computed.
    void scan(std::size_t points_wanted) {
        const double v = spec_.value;
        add_entered();
        // The limit is at least 96 tries, and 160 when 40 points are wanted. It ends a scan in
        // which few values answer.
        const std::size_t max_tries = 4 * std::max<std::size_t>(points_wanted, 24);
        std::size_t tries = 0;
        for (int k = 1; k <= 400; ++k) {
            // Going out alternately keeps the points centred on the entered value. From 5 with a
            // lower bound of 1 the order is 4, 6, 3, 7, 2, 8, 1, 9, and then 10, 11 and so on
            // upwards.
            for (double x : {v - k, v + k}) {
                // Values outside the bounds are passed over without using up a try, so a bound on
                // one side leaves more tries for the other.
                if ((spec_.lower && x < *spec_.lower) || (spec_.upper && x > *spec_.upper)) continue;
                // The entered point counts too when it has an answer. Adding the refused values
                // ends the scan soon after the budget runs out, instead of going through all 400
                // steps.
                if (answered_count() + not_computed > 15 || tries >= max_tries) return;
                ++tries;
                evaluate(x);
            }
        }
    }

    // The sweep's values in bisection order, then, for a real quantity, one refinement pass.
    void sweep(std::size_t points_wanted) {
        const std::vector<double> xs = sweep_values(spec_, std::max<std::size_t>(points_wanted, 3));
        // Bisection order spreads the early solves over the range, so a budget that runs out
        // halfway still leaves a coarse curve instead of only its left end.
        for (std::size_t i : bisection_order(xs.size())) visit(xs[i]);
        // Integer, stepped and preset sweeps are not refined, because the values in between that
        // refine computes need not be allowed ones.
        if (!spec_.integer && !spec_.step && !spec_.preset) refine();
    }

    // Where only a narrow part of the range answers, more values across that part.
    void refine() {
        // The neighbours of the answered part are looked up by index below, which needs the points
        // in order of x.
        sort_by_x();
        const std::size_t answered = answered_count();
        const std::uint64_t r = remaining_evaluations(budget_);
        // Refining is worth it only when fewer than half of the points answer, at least one does,
        // and 8 or more evaluations remain.
        if (answered == 0 || points.size() <= 2 * answered || r < 8) return;
        // As r is at least 8 here, this is half of the remaining evaluations held between 8 and
        // 25: r = 10 gives 8, r = 30 gives 15 and r = 100 gives 25.
        const std::size_t m = static_cast<std::size_t>(
            std::min<std::uint64_t>(std::max<std::uint64_t>(std::min<std::uint64_t>(r, 8), r / 2), 25));
        std::size_t first = points.size(), last = 0;
        for (std::size_t i = 0; i < points.size(); ++i)
            if (points[i].answered()) {
                first = std::min(first, i);
                last = i;
            }
        // The span reaches out to the unanswered neighbour on each side, since the edge of the
        // answering part lies somewhere between the two. Both ends are copied before the loop,
        // because visit adds to points.
        const double low = first > 0 ? points[first - 1].x : points.front().x;
        const double high = last + 1 < points.size() ? points[last + 1].x : points.back().x;
        // Only inner values are visited, as both ends are already known: with m = 8 between 2 and
        // 10 these are 3, 4 and so on up to 9. They land at the end of points, so the caller has
        // to sort again.
        for (std::size_t j = 1; j < m; ++j) visit(low + static_cast<double>(j) * (high - low) / static_cast<double>(m));
    }

    void sort_by_x() {
        std::sort(points.begin(), points.end(), [](const auto& p, const auto& q) { return p.x < q.x; });
    }

private:
    EvalBudget& budget_;
    const AnswerContext& ctx_;
    const SweepSpec& spec_;
};

// One curve per plotted output over the kept points, with a gap where a point has no value;
// a curve of fewer than two values is left out.
std::vector<Curve> series(const SweepSpec& spec, const std::vector<const SweepPoint*>& kept) {
    std::vector<Curve> curves;
    for (std::size_t k = 0; k < spec.plotted.size(); ++k) {
        Curve c;
        c.name = ref_short_name(spec.plotted[k]);
        std::size_t present = 0;
        for (const SweepPoint* p : kept) {
            if (k < p->values.size() && p->values[k]) {
                c.points.emplace_back(std::pair{p->x, *p->values[k]});
                ++present;
            } else {
                // The empty entry keeps the gap in place; leaving it out would join the neighbours
                // by a line across a range without an answer.
                c.points.emplace_back(std::nullopt);
            }
        }
        if (present >= 2) curves.push_back(std::move(c));
    }
    return curves;
}

// The y axis' label: the one curve's output label (its short name and unit when that is long),
// else "Value" with the unit the curves share.
std::string y_axis_label(const AnswerContext& ctx, const SweepSpec& spec, const std::vector<Curve>& curves) {
    if (spec.plotted.empty() || curves.empty()) return "";
    const OutputRef& first = spec.plotted.front();
    const AnswerOutput* entry = nullptr;
    for (const AnswerOutput& o : ctx.outputs)
        if (o.name == first.name) {
            entry = &o;
            break;
        }
    if (spec.plotted.size() == 1 || curves.size() == 1) {
        std::string label = plotted_output_label(ctx.outputs, first);
        // From 35 characters on, the label gives way to the short name, with the unit added unless
        // it is missing or "1".
        if (utf8_char_count(label) >= 35) {
            label = ref_short_name(first);
            if (entry && !entry->unit.empty() && entry->unit != "1") label += " (" + entry->unit + ")";
        }
        return label;
    }
    // Without a usable unit, or when the first plotted output is a single element, the label stays
    // general.
    if (first.element || !entry || entry->unit.empty() || entry->unit == "1") return "Value";
    return "Value (" + entry->unit + ")";
}

// What the figure drew, for its title and caption.
struct CurveDrawn {
    // These point into CurveBuilder::points, so that vector must not grow or be sorted once they
    // are taken.
    std::vector<const SweepPoint*> kept;
    std::vector<std::string> labels;  // the verdicts met, in order
    double x_lo = 0, x_hi = 0;
    std::size_t answered = 0;
    bool flat = false;
    bool shading = false;
    std::optional<double> y0;  // the first plotted output at the entered value
};

std::string curve_caption(const AnswerContext& ctx, const SweepSpec& spec, const CurveBuilder& b, const CurveDrawn& d,
                          const std::string& quantity_plain) {
    const double v = spec.value;
    const std::string short_name = input_short_name(spec);
    const std::string unit = unit_part(spec.unit);
    std::string caption = capitalise_first(quantity_plain) + " as " + short_name + " runs from " +
                          format_significant(d.x_lo, 4) + " to " + format_significant(d.x_hi, 4) + unit +
                          ", every other input as you entered it (" + std::to_string(d.answered) + " solutions).";
    // Only kept points are counted, so the numbers describe the x range that is drawn and not
    // everything that was tried.
    const std::size_t unanswered = static_cast<std::size_t>(
        std::count_if(d.kept.begin(), d.kept.end(), [](const SweepPoint* p) { return !p->answered(); }));
    // With 12 solves and 3 refusals the text says "after 12 of the 15 computations" and that 3
    // values are left out.
    if (b.not_computed > 0)
        caption +=
            " The work stopped at the time limit after " + std::to_string(b.solves) + " of the " +
            std::to_string(b.solves + b.not_computed) + " computations, and " +
            (b.not_computed == 1 ? std::string("the value not computed is left out")
                                 : "the " + std::to_string(b.not_computed) + " values not computed are left out") +
            ".";
    if (unanswered > 0)
        caption += " Values in this range where the inputs admit no answer (" + std::to_string(unanswered) + " of " +
                   std::to_string(d.kept.size()) + ") are left out.";
    // Slow values are not among the points, so they are filtered by the drawn range here.
    const std::size_t slow = static_cast<std::size_t>(
        std::count_if(b.too_long.begin(), b.too_long.end(), [&](double x) { return x >= d.x_lo && x <= d.x_hi; }));
    if (slow > 0)
        caption += " " + std::to_string(slow) + " value" + (slow == 1 ? "" : "s") +
                   " that would take too long to compute here " + (slow == 1 ? "is" : "are") + " left out.";
    // y0 is set only when something is plotted, so taking the first plotted output is valid here.
    if (!d.flat && d.y0)
        caption += " Marked: your " + short_name + " = " + format_significant(v, 4) + unit + " gives " +
                   ref_short_name(spec.plotted.front()) + " = " + ctx.numbers.text(*d.y0) + ".";
    if (d.shading)
        caption += " Shaded by " + lowercase_first(output_label_by_name(ctx.outputs, spec.verdict.value_or(""))) +
                   ": " + join_texts(d.labels, ", ") + ".";
    return caption;
}

}  // namespace

std::optional<FigurePiece> answer_curve_figure(EvalBudget& budget, const AnswerContext& ctx, const SweepSpec& spec,
                                               std::size_t points_wanted) {
    if (spec.plotted.empty() && !spec.verdict) return std::nullopt;
    const double v = spec.value;
    CurveBuilder b(budget, ctx, spec);
    if (spec.scan)
        b.scan(points_wanted);
    else
        b.sweep(points_wanted);
    // The labels below are gathered from left to right and the curves are drawn in this order; the
    // pointers in kept also need a vector that no longer changes.
    b.sort_by_x();

    // Enough answers, and either a curve that moves or verdicts to shade.
    CurveDrawn d;
    d.answered = b.answered_count();
    const bool discrete = spec.integer || spec.step.has_value();
    // Two answers are enough where x takes separate values, while a continuous curve needs three.
    if (d.answered < (discrete ? 2u : 3u)) return std::nullopt;
    // NaN stands for "no value yet", so it remains when only verdicts were found.
    double lo_y = NAN, hi_y = NAN;
    for (const SweepPoint& p : b.points) {
        if (!p.answered()) continue;
        if (p.verdict && std::find(d.labels.begin(), d.labels.end(), *p.verdict) == d.labels.end())
            d.labels.push_back(*p.verdict);
        for (const auto& y : p.values) {
            if (!y) continue;
            if (std::isnan(lo_y) || *y < lo_y) lo_y = *y;
            if (std::isnan(hi_y) || *y > hi_y) hi_y = *y;
        }
    }
    // Fewer than two different verdicts leave nothing to tell apart, and more than four turn the
    // shading off.
    d.shading = d.labels.size() >= 2 && d.labels.size() <= 4;
    // Flat means no values at all or a spread within rounding: at a size of 1000, a difference up
    // to 1e-9. A flat result is drawn only for its shading.
    d.flat = std::isnan(lo_y) || hi_y - lo_y <= 1e-12 * std::max(std::fabs(hi_y), std::fabs(lo_y));
    if (d.flat && !d.shading) return std::nullopt;

    // The x range spans the answered points and the entered value.
    d.x_lo = INFINITY;
    d.x_hi = -INFINITY;
    for (const SweepPoint& p : b.points)
        if (p.answered()) {
            d.x_lo = std::min(d.x_lo, p.x);
            d.x_hi = std::max(d.x_hi, p.x);
        }
    // The entered value is included even if it has no answer, so that the marker falls inside the
    // axis; a NaN would spoil the range and is passed over.
    if (!std::isnan(v)) {
        d.x_lo = std::min(d.x_lo, v);
        d.x_hi = std::max(d.x_hi, v);
    }
    // Unanswered points between the ends are kept for their gaps, while those beyond the ends are
    // dropped.
    for (const SweepPoint& p : b.points)
        if (p.x >= d.x_lo && p.x <= d.x_hi) d.kept.push_back(&p);

    // A flat result passes no curves, so the panel gets the bands alone.
    const std::vector<Curve> curves = d.flat ? std::vector<Curve>{} : series(spec, d.kept);
    std::vector<BandSample> bands;
    if (d.shading)
        for (const SweepPoint* p : d.kept) bands.push_back(BandSample{p->x, p->verdict});
    if (!spec.plotted.empty()) d.y0 = plotted_output_value(ctx.outputs, spec.plotted.front());
    std::optional<std::pair<double, double>> marker;
    // The marker needs both coordinates; without it the label below names only the entered x.
    if (!d.flat && d.y0) marker = std::pair{v, *d.y0};

    const std::string short_name = input_short_name(spec);
    const std::string out_name = spec.plotted.empty() ? std::string() : ref_short_name(spec.plotted.front());
    std::string marker_label;
    if (d.flat || !d.y0)
        marker_label = "your " + short_name + " = " + format_significant(v, 4);
    else
        marker_label =
            out_name + " = " + ctx.numbers.text(*d.y0) + " at " + short_name + " = " + format_significant(v, 4);

    FigurePiece piece;
    piece.body = plot_panel(curves, bands, x_axis_label(spec), d.x_lo, d.x_hi, y_axis_label(ctx, spec, curves), marker,
                            marker_label, ctx.answer_label, discrete, spec.log);
    if (b.not_computed > 0) push_time_limit_note(piece.body);
    std::string quantity;
    // A flat figure gets this far only with shading, so its title and caption name the verdict
    // instead of a plotted output.
    if (!d.flat && !spec.plotted.empty())
        quantity = plotted_output_label(ctx.outputs, spec.plotted.front());
    else
        quantity = output_label_by_name(ctx.outputs, spec.verdict.value_or(""));
    const std::string quantity_plain = drop_parenthetical(quantity);
    piece.title = capitalise_first(shorten_text(quantity_plain, 60)) + " as " +
                  lowercase_first(shorten_text(spec.label, 50)) + " varies";
    piece.caption = curve_caption(ctx, spec, b, d, quantity_plain);
    return piece;
}

}  // namespace quorin
