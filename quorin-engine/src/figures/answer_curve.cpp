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

struct SweepPoint {
    double x = 0;
    std::vector<std::optional<double>> values;
    std::optional<std::string> verdict;

    bool answered() const {
        return verdict || std::any_of(values.begin(), values.end(), [](const auto& v) { return v.has_value(); });
    }
};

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
    if (unit.empty() || unit == "1") return "";
    return " " + unit;
}

bool near_value(double x, double v) { return std::fabs(x - v) <= 1e-12 * std::max(std::fabs(v), 1e-300); }

class CurveBuilder {
public:
    CurveBuilder(EvalBudget& budget, const AnswerContext& ctx, const SweepSpec& spec)
        : budget_(budget), ctx_(ctx), spec_(spec) {}

    std::vector<SweepPoint> points;
    std::vector<double> too_long;

    void add_entered() { points.push_back(point_from(spec_.value, spec_, ctx_.outputs)); }

    // Sweep mode: one x value.
    void visit(double x) {
        if (std::any_of(points.begin(), points.end(), [&](const SweepPoint& p) { return p.x == x; })) return;
        if (std::find(too_long.begin(), too_long.end(), x) != too_long.end()) return;
        if (near_value(x, spec_.value)) {
            points.push_back(point_from(x, spec_, ctx_.outputs));
            return;
        }
        if (budget_refuses(budget_)) return;
        evaluate(x);
    }

    void evaluate(double x) {
        auto answer = budgeted_solve(budget_, inputs_with_sweep_value(ctx_.request_inputs, spec_, x));
        if (answer) {
            points.push_back(point_from(x, spec_, resolve_with_inputs(*budget_.engine, budget_.key, *answer)));
        } else if (budget_.last_hit_limit) {
            too_long.push_back(x);
        } else {
            SweepPoint p;
            p.x = x;
            p.values.assign(spec_.plotted.size(), std::nullopt);
            points.push_back(std::move(p));
        }
    }

    std::size_t answered_count() const {
        return static_cast<std::size_t>(
            std::count_if(points.begin(), points.end(), [](const SweepPoint& p) { return p.answered(); }));
    }

private:
    EvalBudget& budget_;
    const AnswerContext& ctx_;
    const SweepSpec& spec_;
};

}  // namespace

std::optional<FigurePiece> answer_curve_figure(EvalBudget& budget, const AnswerContext& ctx, const SweepSpec& spec,
                                               std::size_t points_wanted) {
    if (spec.plotted.empty() && !spec.verdict) return std::nullopt;
    const double v = spec.value;
    CurveBuilder b(budget, ctx, spec);

    // 1-3. x values and their answers.
    if (spec.scan) {
        b.add_entered();
        const std::size_t max_tries = 4 * std::max<std::size_t>(points_wanted, 24);
        std::size_t tries = 0;
        bool stop = false;
        for (int k = 1; k <= 400 && !stop; ++k) {
            for (double x : {v - k, v + k}) {
                if ((spec.lower && x < *spec.lower) || (spec.upper && x > *spec.upper)) continue;
                if (b.answered_count() > 15 || tries >= max_tries || budget_refuses(budget)) {
                    stop = true;
                    break;
                }
                ++tries;
                b.evaluate(x);
            }
        }
    } else {
        const std::vector<double> xs = sweep_values(spec, std::max<std::size_t>(points_wanted, 3));
        for (std::size_t i : bisection_order(xs.size())) b.visit(xs[i]);
        // 4. One refinement pass where only a narrow part of the range answers.
        const bool real = !spec.integer && !spec.step && !spec.preset;
        if (real) {
            std::sort(b.points.begin(), b.points.end(), [](const auto& p, const auto& q) { return p.x < q.x; });
            const std::size_t answered = b.answered_count();
            const std::uint64_t r = remaining_evaluations(budget);
            if (answered > 0 && b.points.size() > 2 * answered && r >= 8) {
                const std::size_t m = static_cast<std::size_t>(
                    std::min<std::uint64_t>(std::max<std::uint64_t>(std::min<std::uint64_t>(r, 8), r / 2), 25));
                std::size_t first = b.points.size(), last = 0;
                for (std::size_t i = 0; i < b.points.size(); ++i)
                    if (b.points[i].answered()) {
                        first = std::min(first, i);
                        last = i;
                    }
                const double low = first > 0 ? b.points[first - 1].x : b.points.front().x;
                const double high = last + 1 < b.points.size() ? b.points[last + 1].x : b.points.back().x;
                for (std::size_t j = 1; j < m; ++j)
                    b.visit(low + static_cast<double>(j) * (high - low) / static_cast<double>(m));
            }
        }
    }

    // 5. In x order.
    std::sort(b.points.begin(), b.points.end(), [](const auto& p, const auto& q) { return p.x < q.x; });

    // 6. Acceptance.
    const std::size_t answered = b.answered_count();
    const bool discrete = spec.integer || spec.step.has_value();
    if (answered < (discrete ? 2u : 3u)) return std::nullopt;
    std::vector<std::string> labels;
    double lo_y = NAN, hi_y = NAN;
    for (const SweepPoint& p : b.points) {
        if (!p.answered()) continue;
        if (p.verdict && std::find(labels.begin(), labels.end(), *p.verdict) == labels.end())
            labels.push_back(*p.verdict);
        for (const auto& y : p.values) {
            if (!y) continue;
            if (std::isnan(lo_y) || *y < lo_y) lo_y = *y;
            if (std::isnan(hi_y) || *y > hi_y) hi_y = *y;
        }
    }
    const bool shading = labels.size() >= 2 && labels.size() <= 4;
    const bool flat = std::isnan(lo_y) || hi_y - lo_y <= 1e-12 * std::max(std::fabs(hi_y), std::fabs(lo_y));
    if (flat && !shading) return std::nullopt;

    // 7. x range and the kept points.
    double x_lo = INFINITY, x_hi = -INFINITY;
    for (const SweepPoint& p : b.points)
        if (p.answered()) {
            x_lo = std::min(x_lo, p.x);
            x_hi = std::max(x_hi, p.x);
        }
    if (!std::isnan(v)) {
        x_lo = std::min(x_lo, v);
        x_hi = std::max(x_hi, v);
    }
    std::vector<const SweepPoint*> kept;
    for (const SweepPoint& p : b.points)
        if (p.x >= x_lo && p.x <= x_hi) kept.push_back(&p);

    // 8. Series.
    std::vector<Curve> curves;
    if (!flat) {
        for (std::size_t k = 0; k < spec.plotted.size(); ++k) {
            Curve c;
            c.name = ref_short_name(spec.plotted[k]);
            std::size_t present = 0;
            for (const SweepPoint* p : kept) {
                if (k < p->values.size() && p->values[k]) {
                    c.points.emplace_back(std::pair{p->x, *p->values[k]});
                    ++present;
                } else {
                    c.points.emplace_back(std::nullopt);
                }
            }
            if (present >= 2) curves.push_back(std::move(c));
        }
    }
    // 9. Shading.
    std::vector<BandSample> bands;
    if (shading)
        for (const SweepPoint* p : kept) bands.push_back(BandSample{p->x, p->verdict});

    // 10. Marker.
    std::optional<double> y0;
    if (!spec.plotted.empty()) y0 = plotted_output_value(ctx.outputs, spec.plotted.front());
    std::optional<std::pair<double, double>> marker;
    if (!flat && y0) marker = std::pair{v, *y0};

    // 11. y-axis label.
    std::string y_label;
    if (!spec.plotted.empty() && !curves.empty()) {
        const OutputRef& first = spec.plotted.front();
        const AnswerOutput* entry = nullptr;
        for (const AnswerOutput& o : ctx.outputs)
            if (o.name == first.name) {
                entry = &o;
                break;
            }
        if (spec.plotted.size() == 1 || curves.size() == 1) {
            y_label = plotted_output_label(ctx.outputs, first);
            if (utf8_char_count(y_label) >= 35) {
                y_label = ref_short_name(first);
                if (entry && !entry->unit.empty() && entry->unit != "1") y_label += " (" + entry->unit + ")";
            }
        } else if (first.element || !entry || entry->unit.empty() || entry->unit == "1") {
            y_label = "Value";
        } else {
            y_label = "Value (" + entry->unit + ")";
        }
    }

    // 12-13. x-axis label and marker label.
    const std::string short_name = input_short_name(spec);
    const std::string out_name = spec.plotted.empty() ? std::string() : ref_short_name(spec.plotted.front());
    std::string marker_label;
    if (flat || !y0)
        marker_label = "your " + short_name + " = " + format_significant(v, 4);
    else
        marker_label =
            out_name + " = " + format_significant(*y0, 4) + " at " + short_name + " = " + format_significant(v, 4);

    FigurePiece piece;
    piece.body = plot_panel(curves, bands, x_axis_label(spec), x_lo, x_hi, y_label, marker, marker_label,
                            ctx.answer_label, discrete, spec.log);

    // 15. Title.
    std::string quantity;
    if (!flat && !spec.plotted.empty())
        quantity = plotted_output_label(ctx.outputs, spec.plotted.front());
    else
        quantity = output_label_by_name(ctx.outputs, spec.verdict.value_or(""));
    const std::string quantity_plain = drop_parenthetical(quantity);
    piece.title = capitalise_first(shorten_text(quantity_plain, 60)) + " as " +
                  lowercase_first(shorten_text(spec.label, 50)) + " varies";

    // 16. Caption.
    const std::string unit = unit_part(spec.unit);
    std::string caption = capitalise_first(quantity_plain) + " as " + short_name + " runs from " +
                          format_significant(x_lo, 4) + " to " + format_significant(x_hi, 4) + unit +
                          ", every other input as you entered it (" + std::to_string(answered) + " solutions).";
    const std::size_t unanswered = static_cast<std::size_t>(
        std::count_if(kept.begin(), kept.end(), [](const SweepPoint* p) { return !p->answered(); }));
    if (unanswered > 0)
        caption += " Values in this range where the inputs admit no answer (" + std::to_string(unanswered) + " of " +
                   std::to_string(kept.size()) + ") are left out.";
    const std::size_t slow = static_cast<std::size_t>(
        std::count_if(b.too_long.begin(), b.too_long.end(), [&](double x) { return x >= x_lo && x <= x_hi; }));
    if (slow > 0)
        caption += " " + std::to_string(slow) + " value" + (slow == 1 ? "" : "s") +
                   " that would take too long to compute here " + (slow == 1 ? "is" : "are") + " left out.";
    if (!flat && y0)
        caption += " Marked: your " + short_name + " = " + format_significant(v, 4) + unit + " gives " + out_name +
                   " = " + format_significant(*y0, 4) + ".";
    if (shading)
        caption += " Shaded by " + lowercase_first(output_label_by_name(ctx.outputs, spec.verdict.value_or(""))) +
                   ": " + join_texts(labels, ", ") + ".";
    piece.caption = std::move(caption);
    return piece;
}

}  // namespace quorin
