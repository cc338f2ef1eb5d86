/*
 * Builds the SVG text of the figures: panels of curves with shaded bands, grouped bar charts, heat
 * grids, truth tables and Karnaugh maps. Each drawing function appends elements to one string, and
 * since SVG paints in document order, the order of the calls decides what lies on top. In panels
 * and bar charts an axis is settled first, and axis_position then turns values into coordinates
 * inside a frame from 96 to 504 across and 44 to 278 down. The grids instead derive a cell size
 * from their row and column counts. Missing values are empty optionals, which leave a gap, a dash
 * or a plain cell.
 */
#include "figures/plot_panel.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "base/textspan.hpp"
#include "core/solve_context.hpp"
#include "runtime/number_text.hpp"

namespace quorin {

namespace {

// The four tables run in parallel: a curve's line, dots and legend swatch take the same index,
// modulo 4, so a fifth curve looks like the first. The literal 4 in the code below must match
// their length.
constexpr std::string_view kCurveClasses[] = {"quorinp-c", "quorinp-c2", "quorinp-c3", "quorinp-c4"};
constexpr std::string_view kDotClasses[] = {"quorinp-d", "quorinp-d2", "quorinp-d3", "quorinp-d4"};
constexpr std::string_view kSwatchClasses[] = {"quorinp-b", "quorinp-b2", "quorinp-b3", "quorinp-b4"};
constexpr std::string_view kBandClasses[] = {"quorinp-s", "quorinp-s2", "quorinp-s3", "quorinp-s4"};

// Gives a range without extent some width, so that a scale can be computed over it: 5 to 5 becomes
// 4.5 to 5.5, and 0 to 0 becomes -1 to 1. The test is written as !(lo < hi) so that a NaN end
// enters the branch too, though it stays NaN.
void widen_degenerate(double& lo, double& hi) {
    if (!(lo < hi) || !std::isfinite(hi - lo)) {
        const double d = lo == 0 ? 1.0 : 0.1 * std::fabs(lo);
        lo -= d;
        hi += d;
    }
}

}  // namespace

// Turns the points into the commands of an SVG path: M starts a stroke and L continues it. A
// missing or unplaceable point lifts the pen, so two points, a gap and one more point give M, L,
// M. The result is empty when no point can be drawn.
std::string curve_path_data(const std::vector<std::optional<std::pair<double, double>>>& points, const PlotAxis& x_axis,
                            const PlotAxis& y_axis) {
    std::string d;
    bool pen = false;
    bool drawn_before = false;
    double last_y = 0, last_py = 0;
    for (const auto& p : points) {
        // A logarithmic axis has no place for zero or less; the negated comparison also turns away
        // NaN.
        if (!p || (y_axis.log && !(p->second > 0)) || (x_axis.log && !(p->first > 0))) {
            pen = false;
            continue;
        }
        const double px = axis_position(x_axis, p->first);
        const double py = axis_position(y_axis, p->second);
        // On a linear axis, NaN and infinite values are caught only here, after the mapping;
        // without this they would put unusable numbers into the path.
        if (!std::isfinite(px) || !std::isfinite(py)) {
            pen = false;
            continue;
        }
        char cmd = pen ? 'L' : 'M';
        // A change of sign together with a jump of over 140.4, which is 0.6 of the frame's height
        // of 234, is taken for a pole, as in 1/x around 0. A new stroke starts there, since a line
        // would draw a false near-vertical stretch. A steep crossing with a smaller jump stays
        // joined, and so does one that passes through a sample of exactly 0.
        if (drawn_before && p->second * last_y < 0 && std::fabs(py - last_py) > 140.4) cmd = 'M';
        d += cmd;
        d += svg_num1(px);
        d += ',';
        d += svg_num1(py);
        d += ' ';
        pen = true;
        drawn_before = true;
        last_y = p->second;
        last_py = py;
    }
    // Every command leaves a blank behind it, so only the last one has to go; the check protects
    // pop_back, which is undefined on an empty string.
    if (!d.empty()) d.pop_back();
    return d;
}

// Lays the legend out from the frame's right edge towards the left. Walking the entries backwards
// keeps them in reading order, and with more than four named entries the last four are shown.
void push_legend(std::string& out, const std::vector<LegendEntry>& entries) {
    double x = 504;
    int drawn = 0;
    for (auto it = entries.rbegin(); it != entries.rend() && drawn < 4; ++it) {
        // An unnamed entry takes no room and does not count towards the four.
        if (it->name.empty()) continue;
        ++drawn;
        const std::string name = shorten_text(it->name, 22);
        // Reckons 7 units a character, plus 22 for the 12 wide swatch, the gap of 4 after it and 6
        // before the next entry. A first name of 5 characters takes 57, so its swatch stands at
        // 447 and its text at 463.
        x -= 7 * static_cast<double>(utf8_char_count(name)) + 22;
        out += "<rect class=\"" + it->cls + "\" x=\"" + svg_num1(x) +
               "\" y=\"28\" width=\"12\" height=\"10\"/><text class=\"quorinp-lt\" x=\"" + svg_num1(x + 16) +
               "\" y=\"37\">" + xml_escape(name) + "</text>";
    }
}

// The note starts at the frame's left edge on the legend's baseline, while push_legend grows from
// the right. The text goes in unescaped, so kTimeLimitNote has to be valid as SVG character data.
void push_time_limit_note(std::string& out) {
    out += "<text class=\"quorinp-lt\" x=\"96\" y=\"37\">";
    out += kTimeLimitNote;
    out += "</text>";
}

namespace {

// Where the band legend stands: its swatches' left edge and its last line's baseline.
struct BandLegendPlace {
    // The defaults are the lower left corner, 8 units in from the frame's left edge and its
    // bottom; an empty BandLegendPlace therefore serves as the fallback below.
    double x = 104, last_y = 270;
};

// The legend's stated place is the frame's lower left corner; when a curve passes there, the first
// of the other corners (upper left, lower right, upper right) that no curve passes through.
BandLegendPlace band_legend_place(const std::vector<std::string>& labels, std::size_t m,
                                  const std::vector<Curve>& curves, const PlotAxis& xa,
                                  const std::optional<PlotAxis>& ya) {
    // Without labels there is nothing to place, and without a y axis no curve is drawn that could
    // be in the way.
    if (m == 0 || !ya) return {};
    // The width is the widest label plus 16 for the swatch and its gap. The limit of 40 characters
    // must agree with the one in draw_bands, or the tested box would differ from the drawn legend.
    double width = 0;
    for (std::size_t k = 0; k < m; ++k)
        width = std::max(width, 16 + drawn_text_width("quorinp-lt", shorten_text(labels[k], 40)));
    const double height = 16.0 * static_cast<double>(m - 1) + 13;
    // The curves' drawn points, with four more along each segment.
    std::vector<std::pair<double, double>> drawn;
    for (const Curve& c : curves) {
        // The previous drawn point, when the line runs on from it.
        std::pair<double, double> last{};
        bool joined = false;
        for (const auto& p : c.points) {
            // Skips the same points as curve_path_data, so gaps stay open here too. The break at a
            // pole is not repeated: points along such a jump are tested as well, which can only
            // make a corner harder to accept.
            if (!p || (ya->log && !(p->second > 0)) || (xa.log && !(p->first > 0))) {
                joined = false;
                continue;
            }
            const std::pair<double, double> here{axis_position(xa, p->first), axis_position(*ya, p->second)};
            if (!std::isfinite(here.first) || !std::isfinite(here.second)) {
                joined = false;
                continue;
            }
            // Samples alone may lie on both sides of the legend while the line between them
            // crosses it. A segment from x 100 to 200 therefore adds points at 120, 140, 160 and
            // 180.
            if (joined)
                for (int t = 1; t <= 4; ++t)
                    drawn.emplace_back(last.first + (here.first - last.first) * t / 5,
                                       last.second + (here.second - last.second) * t / 5);
            drawn.push_back(here);
            last = here;
            joined = true;
        }
    }
    // Tests the legend's box with a small margin. For a single line at 270 the box reaches from
    // 256 to 277, which keeps it within the frame's bottom at 278.
    const auto clear = [&](const BandLegendPlace& at) {
        const double left = at.x - 4, right = at.x + width + 4;
        const double top = at.last_y - height - 4 + 3, bottom = at.last_y + 7;
        return std::none_of(drawn.begin(), drawn.end(), [&](const auto& q) {
            return q.first >= left && q.first <= right && q.second >= top && q.second <= bottom;
        });
    };
    // Ends the legend 8 units before the frame's right edge, but never starts it left of 104, so a
    // very wide legend falls back to the left position.
    const double right_x = std::max(104.0, 496 - width);
    const double top_y = 44 + 8 + height;
    // The order of the list is the order of preference. Without any drawn points the first corner
    // is clear at once.
    for (const BandLegendPlace& at : {BandLegendPlace{104, 270}, BandLegendPlace{104, top_y},
                                      BandLegendPlace{right_x, 270}, BandLegendPlace{right_x, top_y}})
        if (clear(at)) return at;
    // When curves pass through all four corners the legend goes to the lower left all the same.
    return {};
}

}  // namespace

namespace {

// The x axis over [x_lo, x_hi]: logarithmic where asked and possible, widened where degenerate,
// padded by 6% (or a factor 1.3 on a logarithmic axis) for one point or a discrete quantity.
PlotAxis panel_x_axis(double x_lo, double x_hi, bool discrete, bool log_x) {
    // A range that starts at zero or below, or has no extent, falls back to a linear axis. In the
    // logarithmic branch the ends therefore always differ, and padding there comes only from a
    // discrete quantity.
    const bool log = log_x && x_lo > 0 && x_hi > x_lo;
    const bool padded = x_lo == x_hi || discrete;
    PlotAxis xa{x_lo, x_hi, kFrameLeft, kFrameRight, log};
    if (log) {
        // The padding is a factor because equal distances on this axis are equal ratios: 1 to 10
        // becomes about 0.77 to 13.
        if (padded) {
            xa.lo /= 1.3;
            xa.hi *= 1.3;
        }
    } else {
        // Widening has to come before the padding, which is a share of the span and would be zero
        // for a single point. A point at 5 gives 4.5 to 5.5, then 4.44 to 5.56.
        widen_degenerate(xa.lo, xa.hi);
        if (padded) {
            const double m = 0.06 * (xa.hi - xa.lo);
            xa.lo -= m;
            xa.hi += m;
        }
    }
    return xa;
}

// The y axis over the curves' values and the marker's: logarithmic over more than three
// decades of positive values; otherwise linear, cut to the middle of the values (keeping the
// marker) where a few outliers would flatten the rest, and padded by 6%. None without values.
std::optional<PlotAxis> panel_y_axis(const std::vector<Curve>& curves,
                                     const std::optional<std::pair<double, double>>& marker) {
    std::vector<double> ys;
    for (const Curve& c : curves)
        for (const auto& p : c.points)
            if (p) ys.push_back(p->second);
    if (marker) ys.push_back(marker->second);
    // The caller takes the missing axis as the sign to stop after the bands and the empty axes.
    if (ys.empty()) return std::nullopt;
    // NaN stands for "no value yet": the first real number replaces it, and NaN values among the
    // data are passed over.
    double mn = NAN, mx = NAN;
    for (double y : ys) {
        if (std::isnan(y)) continue;
        if (std::isnan(mn) || y < mn) mn = y;
        if (std::isnan(mx) || y > mx) mx = y;
    }
    // The range runs from the frame's bottom to its top because y grows downwards in SVG.
    PlotAxis a{0, 1, kFrameBottom, kFrameTop, false};
    // Values from 0.01 to 100 span a ratio of 10000 and get a logarithmic axis from about 0.0077
    // to 130. A minimum of zero or below, or NaN, fails the first test and leads to the linear
    // axis.
    if (mn > 0 && mx / mn > 1000) {
        a.log = true;
        a.lo = mn / 1.3;
        a.hi = (mx > mn ? mx : 10 * mn) * 1.3;
        return a;
    }
    double lo = mn, hi = mx;
    // With fewer than ten values the tenths say too little, so the full range is kept. For 20
    // values, 0 to 18 and 1000, the marks are 2 and 18: the spread of 1000 exceeds 8 times 16, and
    // the axis is cut to 0 to 34.
    if (ys.size() >= 10) {
        std::vector<double> sorted = ys;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        const double q1 = sorted[n / 10];
        const double q9 = sorted[9 * n / 10];
        // Requiring q9 > q1 keeps a mostly constant curve from having its range cut down to
        // nothing around the constant.
        if (q9 > q1 && mx - mn > 8 * (q9 - q1)) {
            lo = std::max(mn, q1 - (q9 - q1));
            hi = std::min(mx, q9 + (q9 - q1));
            // Curve parts beyond a cut range are hidden by the clip in draw_curves, but the marker
            // is drawn outside that clip and so must lie within the axis.
            if (marker) {
                lo = std::min(lo, marker->second);
                hi = std::max(hi, marker->second);
            }
        }
    }
    widen_degenerate(lo, hi);
    const double m = 0.06 * (hi - lo);
    a.lo = lo - m;
    a.hi = hi + m;
    return a;
}

// A shaded band per run of equal verdicts, reaching halfway to the neighbouring samples, and
// the legend of the first four verdicts.
void draw_bands(std::string& out, const std::vector<BandSample>& bands, const std::vector<Curve>& curves,
                const PlotAxis& xa, const std::optional<PlotAxis>& ya) {
    // Holds the distinct verdicts in order of first appearance. A verdict's index picks its class,
    // so one that returns later gets the same shade again.
    std::vector<std::string> labels;
    auto label_index = [&](const std::string& l) {
        auto it = std::find(labels.begin(), labels.end(), l);
        if (it != labels.end()) return static_cast<std::size_t>(it - labels.begin());
        labels.push_back(l);
        return labels.size() - 1;
    };
    // Takes one run of equal labels per pass; a sample without a label draws nothing and ends the
    // run before it. The samples must come in rising x, since a band is drawn only when its right
    // edge lies beyond its left.
    for (std::size_t i = 0; i < bands.size();) {
        if (!bands[i].label) {
            ++i;
            continue;
        }
        const std::string& l = *bands[i].label;
        std::size_t j = i;
        while (j + 1 < bands.size() && bands[j + 1].label && *bands[j + 1].label == l) ++j;
        const std::size_t k = label_index(l);
        // Neighbouring bands meet without gap or overlap: samples at 0, 1, 2, 3 labelled a, a, b,
        // b give a band from 0 to 1.5 and one from 1.5 to 3. The outermost bands end at their own
        // samples.
        const double x0 = i == 0 ? bands[i].x : (bands[i].x + bands[i - 1].x) / 2;
        const double x1 = j + 1 == bands.size() ? bands[j].x : (bands[j].x + bands[j + 1].x) / 2;
        // Bands are drawn outside the curves' clip, so their edges are held to the frame here.
        const double px0 = std::max(axis_position(xa, x0), 96.0);
        const double px1 = std::min(axis_position(xa, x1), 504.0);
        // This also drops a band with a NaN edge and one of no width, such as from a lone sample.
        // Its verdict has already entered the labels and still appears in the legend.
        if (px1 > px0)
            out += "<rect class=\"" + std::string(kBandClasses[k % 4]) + "\" x=\"" + svg_num1(px0) +
                   "\" y=\"44\" width=\"" + svg_num1(px1 - px0) + "\" height=\"234\"/>";
        i = j + 1;
    }
    // A fifth verdict still gets its band, reusing the first shade, but no legend line.
    const std::size_t m = std::min<std::size_t>(4, labels.size());
    const BandLegendPlace legend = band_legend_place(labels, m, curves, xa, ya);
    for (std::size_t k = 0; k < m; ++k) {
        // Counts upwards from the last baseline, so three lines ending at 270 stand at 238, 254
        // and 270.
        const double y = legend.last_y - 16.0 * static_cast<double>(m - 1) + 16.0 * static_cast<double>(k);
        out += "<rect class=\"" + std::string(kBandClasses[k]) + "\" x=\"" + svg_num_plain(legend.x) + "\" y=\"" +
               svg_num1(y - 9) + "\" width=\"12\" height=\"10\"/><text class=\"quorinp-lt\" x=\"" +
               svg_num_plain(legend.x + 16) + "\" y=\"" + svg_num1(y) + "\">" +
               xml_escape(shorten_text(labels[k], 40)) + "</text>";
    }
}

// The curves inside the frame's clip, each with a dot per value where it has at most 12 of them
// or the quantity is discrete (at most 64 dots a curve).
void draw_curves(std::string& out, const std::vector<Curve>& curves, const PlotAxis& xa, const PlotAxis& ya,
                 bool discrete) {
    // The clip is needed because panel_y_axis may cut the axis short of the outliers. The id must
    // read the same in the definition and in the reference to it.
    out +=
        "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/></clipPath>"
        "<g clip-path=\"url(#CLIPID)\">";
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const Curve& c = curves[i];
        const std::string d = curve_path_data(c.points, xa, ya);
        if (!d.empty()) out += "<path class=\"" + std::string(kCurveClasses[i % 4]) + "\" d=\"" + d + "\"/>";
        // Counts the values present, including those that have no place on the axes, so the choice
        // for dots depends on the data and not on the scale.
        std::size_t present = 0;
        for (const auto& p : c.points)
            if (p) ++present;
        if (present > 12 && !discrete) continue;
        std::size_t taken = 0;
        for (const auto& p : c.points) {
            if (!p) continue;
            // The limit counts values looked at, not dots drawn. A discrete curve of 100 values
            // has dots on at most its first 64, while its line runs on.
            if (taken == 64) break;
            ++taken;
            if (ya.log && !(p->second > 0)) continue;
            // A point with no place on a logarithmic x axis has no dot either.
            const double px = axis_position(xa, p->first), py = axis_position(ya, p->second);
            if (!std::isfinite(px) || !std::isfinite(py)) continue;
            out += "<circle class=\"" + std::string(kDotClasses[i % 4]) + "\" cx=\"" + svg_num1(px) + "\" cy=\"" +
                   svg_num1(py) + "\" r=\"3\"/>";
        }
    }
    // What follows, the legend and the marker, must stay outside the group: the legend stands
    // above the frame and would be clipped away.
    out += "</g>";
}

// The marker's dot and its label, beside the dot where the label fits, else centred.
void draw_marker(std::string& out, std::pair<double, double> marker, std::string_view marker_label, const PlotAxis& xa,
                 const PlotAxis& ya) {
    const double px = axis_position(xa, marker.first);
    const double py = axis_position(ya, marker.second);
    if ((ya.log && !(marker.second > 0)) || !std::isfinite(px) || !std::isfinite(py)) return;
    // Reckons 9 units a character. A label of 10 characters needs 90: beside a dot at 300 it
    // starts at 310, while for a dot at 450 it would pass 504 and so ends at 440 instead.
    const std::string label = shorten_text(marker_label, 40);
    const double w = 9.0 * static_cast<double>(utf8_char_count(label));
    double x;
    std::string_view anchor;
    if (px + 10 + w <= 504) {
        x = px + 10;
        anchor = "start";
    } else if (px - 10 - w >= 96) {
        x = px - 10;
        anchor = "end";
    } else {
        // Reached when neither side has room, as with a label 360 wide on a dot at 300. The inner
        // std::max keeps the upper bound from falling below the lower one, which std::clamp
        // requires.
        x = std::clamp(300.0, 96 + w / 2, std::max(96 + w / 2, 504 - w / 2));
        anchor = "middle";
    }
    // Near the frame's top the label goes below the dot, so that it does not run into the line of
    // the legend: a dot at 60 has its label at 82, one at 100 at 90.
    const double y = py < 74 ? py + 22 : py - 10;
    out += "<circle class=\"quorinp-m\" cx=\"" + svg_num1(px) + "\" cy=\"" + svg_num1(py) +
           "\" r=\"6\"/><text class=\"quorinp-mt\" x=\"" + svg_num1(x) + "\" y=\"" + svg_num1(y) + "\" text-anchor=\"" +
           std::string(anchor) + "\">" + xml_escape(label) + "</text>";
}

}  // namespace

// Settles both axes first, then paints from back to front: bands, axes, curves, legend and the
// marker on top. Without any y value the bands and axes still come out, and the rest is skipped.
std::string plot_panel(const std::vector<Curve>& curves, const std::vector<BandSample>& bands, std::string_view x_label,
                       double x_lo, double x_hi, std::string_view y_label,
                       std::optional<std::pair<double, double>> marker, std::string_view marker_label,
                       std::string_view title, bool discrete, bool log_x) {
    std::string out;
    const PlotAxis xa = panel_x_axis(x_lo, x_hi, discrete, log_x);
    const std::optional<PlotAxis> ya = panel_y_axis(curves, marker);
    draw_bands(out, bands, curves, xa, ya);
    draw_axes(out, xa, ya, x_label, y_label, title);
    if (!ya) return out;
    draw_curves(out, curves, xa, *ya, discrete);
    // The legend serves to tell curves apart, so a single curve has none. The index here must
    // match the one in draw_curves for swatch and line to agree.
    if (curves.size() >= 2) {
        std::vector<LegendEntry> entries;
        for (std::size_t i = 0; i < curves.size(); ++i)
            entries.push_back(LegendEntry{curves[i].name, std::string(kSwatchClasses[i % 4])});
        push_legend(out, entries);
    }
    if (marker) draw_marker(out, *marker, marker_label, xa, *ya);
    return out;
}

namespace {

// The category labels under a bar chart: every k-th category's name, shortened to `chars`. Where
// neighbours would run into each other they alternate between two rows, and what still does not
// fit its room in a row is shortened further; each stays inside the picture.
struct CategoryLabels {
    // Has an entry for every category, empty where the name is left out; the centre of such a
    // category stays 0 and must not be used.
    std::vector<std::optional<std::string>> texts;
    std::vector<double> centres;
    int rows = 1;
};

// Tries one row, then two, then shortens the texts to their room. The step k must be at least 1,
// or the loop over the categories would not advance.
CategoryLabels category_labels(const std::vector<std::string>& categories, std::size_t k, double slot,
                               std::size_t chars) {
    constexpr double kGap = 6;
    const std::size_t n = categories.size();
    CategoryLabels out;
    out.texts.resize(n);
    out.centres.resize(n);
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < n; i += k) {
        shown.push_back(i);
        out.texts[i] = shorten_text(categories[i], chars);
    }
    const auto place = [&] {
        for (std::size_t i : shown) {
            const double w = drawn_text_width("quorinp-t", *out.texts[i]);
            // Centres the label under its slot, then shifts it so that its edges stay between 4
            // and 516. The result depends on the text's width, so it has to be computed anew after
            // any shortening.
            out.centres[i] = std::clamp(96 + (static_cast<double>(i) + 0.5) * slot, 4 + w / 2, 516 - w / 2);
        }
    };
    // Compares each shown label with the one `every` places before it: 1 tests direct neighbours,
    // 2 tests labels that share a row once they alternate.
    const auto apart = [&](std::size_t every) {
        for (std::size_t a = every; a < shown.size(); ++a) {
            const std::size_t i = shown[a - every], j = shown[a];
            const double half =
                (drawn_text_width("quorinp-t", *out.texts[i]) + drawn_text_width("quorinp-t", *out.texts[j])) / 2;
            if (out.centres[j] - out.centres[i] < half + kGap) return false;
        }
        return true;
    };
    place();
    if (apart(1)) return out;
    out.rows = 2;
    if (apart(2)) return out;
    // Labels in the same row lie 2 * k slots apart. With 20 categories the slot is 20.4 and k is
    // 2, which leaves 75.6 units after the gap.
    for (std::size_t i : shown) out.texts[i] = fitted_text("quorinp-t", *out.texts[i], 2 * k * slot - kGap);
    place();
    return out;
}

// The value axis of a bar chart over its first n categories: logarithmic over more than four
// decades of positive values, else linear from 0 (or below) padded by 6%; none when no bar
// has a value.
std::optional<PlotAxis> bar_value_axis(const std::vector<Series>& series, std::size_t n) {
    double mn = NAN, mx = NAN;
    bool any = false;
    for (const Series& se : series)
        for (std::size_t i = 0; i < se.values.size() && i < n; ++i) {
            if (!se.values[i]) continue;
            // Set before the NaN test, so a chart whose values are all NaN still gets an axis,
            // from -1.12 to 1.12, rather than none.
            any = true;
            const double v = *se.values[i];
            if (std::isnan(v)) continue;
            if (std::isnan(mn) || v < mn) mn = v;
            if (std::isnan(mx) || v > mx) mx = v;
        }
    if (n == 0 || !any) return std::nullopt;
    PlotAxis ya{0, 1, kFrameBottom, kFrameTop, false};
    if (mn > 0 && mx / mn > 10000) {
        ya.log = true;
        ya.lo = mn / 1.3;
        ya.hi = (mx > mn ? mx : 10 * mn) * 1.3;
    } else {
        // Zero is always part of the linear range because the bars grow from it: values 3 to 10
        // give 0 to 10, then -0.6 to 10.6 with the padding.
        double lo = std::isnan(mn) ? 0 : std::min(mn, 0.0);
        double hi = std::isnan(mx) ? 0 : std::max(mx, 0.0);
        widen_degenerate(lo, hi);
        const double m = 0.06 * (hi - lo);
        ya.lo = lo - m;
        ya.hi = hi + m;
    }
    return ya;
}

// A value label is centred on its bar, but kept inside the frame.
double value_label_x(double centre, const std::string& label) {
    // Keeps one unit away from the frame's sides. For a label wider than the frame the inner
    // std::max keeps the bounds in the order std::clamp needs.
    const double half = drawn_text_width("quorinp-bt", label) / 2;
    return std::clamp(centre, 97 + half, std::max(97 + half, 503 - half));
}

// The bars' geometry: a slot per category, bars of width bw side by side from the baseline.
struct BarLayout {
    // n counts the categories and s1 the series, at least 1; the baseline is a y coordinate in the
    // picture, not a value.
    std::size_t n = 0, s1 = 1;
    double slot = 0, bw = 0, baseline = 0;
    // Left edge of series j's bar in category i, with the group centred in its slot. Four
    // categories and two series give slots of 102 and bars of 39.78, so the first bars start at
    // 107.22 and 147.
    double left(std::size_t i, std::size_t j) const {
        return 96 + (static_cast<double>(i) + 0.5) * slot - static_cast<double>(s1) * bw / 2 +
               static_cast<double>(j) * bw;
    }
};

// Value labels, when the chart is small and no two of them would run into each other.
bool value_labels_fit(const std::vector<Series>& series, const PlotAxis& ya, const BarLayout& g,
                      const NumberTexts& texts) {
    // The product counts missing bars too; it also bounds the comparison of all pairs below.
    if (g.s1 * g.n > 16) return false;
    struct Box {
        double left, right, top, bottom;
    };
    std::vector<Box> boxes;
    for (std::size_t i = 0; i < g.n; ++i)
        for (std::size_t j = 0; j < series.size(); ++j) {
            const auto& vals = series[j].values;
            if (i >= vals.size() || !vals[i] || (ya.log && !(*vals[i] > 0))) continue;
            const double v = *vals[i];
            // Position and height repeat the reckoning in grouped_bar_chart. A change to one must
            // be made in the other, or the test would judge labels that stand elsewhere.
            const double cx =
                value_label_x(96 + (static_cast<double>(i) + 0.5) * g.slot - static_cast<double>(g.s1) * g.bw / 2 +
                                  (static_cast<double>(j) + 0.5) * g.bw,
                              texts.text(v));
            const double py = axis_position(ya, v), top = std::min(py, g.baseline);
            const double ly = std::max((v >= 0 || ya.log) ? top - 4 : top + std::fabs(g.baseline - py) + 13, 55.0);
            const double w = drawn_text_width("quorinp-bt", texts.text(v));
            boxes.push_back({cx - w / 2, cx + w / 2, ly - 10, ly});
        }
    // Two labels collide unless they are at least 2 units apart sideways or do not overlap in
    // height. A single collision drops the labels of the whole chart, so that no bar is left
    // unlabelled among labelled ones.
    for (std::size_t a = 0; a < boxes.size(); ++a)
        for (std::size_t b = a + 1; b < boxes.size(); ++b)
            if (!(boxes[a].right + 2 <= boxes[b].left || boxes[b].right + 2 <= boxes[a].left ||
                  boxes[a].bottom <= boxes[b].top || boxes[b].bottom <= boxes[a].top))
                return false;
    return true;
}

}  // namespace

// Settles the axis, the bar geometry and the category labels before drawing, since the number of
// label rows decides where the x title goes. The axes come first, then the bars with their labels,
// and the legend last.
std::string grouped_bar_chart(const std::vector<std::string>& categories, const std::vector<Series>& series,
                              const std::vector<std::size_t>& highlight, std::string_view x_label,
                              std::string_view y_label, std::string_view title, const NumberTexts* numbers) {
    const std::size_t n = categories.size();
    const std::optional<PlotAxis> axis = bar_value_axis(series, n);
    // Nothing at all is returned here, not even a title. As bar_value_axis gives no axis for zero
    // categories, the division by n below is sound.
    if (!axis) return "";
    const PlotAxis& ya = *axis;
    BarLayout g;
    g.n = n;
    g.s1 = std::max<std::size_t>(series.size(), 1);
    g.slot = 408.0 / static_cast<double>(n);
    // Leaves 22% of the slot free between groups. The cap of 60 matters in small charts: a single
    // bar would otherwise be 318 wide.
    g.bw = std::min(0.78 * g.slot / static_cast<double>(g.s1), 60.0);
    // A logarithmic axis has no zero, so its bars stand on the frame's bottom.
    g.baseline = ya.log ? 278.0 : axis_position(ya, 0.0);
    // The number of categories divided by 14 and rounded up, so at most 14 names are shown: 14
    // categories give 1, 15 give 2.
    const std::size_t k = std::max<std::size_t>((n + 13) / 14, 1);
    const std::size_t label_chars = n >= 9 ? 6 : 12;
    const CategoryLabels labels = category_labels(categories, k, g.slot, label_chars);
    std::string out;
    if (labels.rows == 2 && !x_label.empty()) {
        // The second row of category labels takes the x title's place; the title moves below it.
        draw_axes(out, std::nullopt, ya, "", y_label, title);
        out += "<text class=\"quorinp-l\" x=\"300.0\" y=\"334\" text-anchor=\"middle\">" +
               xml_escape(fitted_text("quorinp-l", shorten_text(x_label, 62), 432)) + "</text>";
    } else {
        draw_axes(out, std::nullopt, ya, x_label, y_label, title);
    }
    // A named local, so that the reference below stays valid when the caller passes no texts.
    const NumberTexts plain(4);
    const NumberTexts& texts = numbers ? *numbers : plain;
    const bool value_labels = value_labels_fit(series, ya, g, texts);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < series.size(); ++j) {
            const auto& vals = series[j].values;
            if (i >= vals.size() || !vals[i]) continue;
            const double v = *vals[i];
            if (ya.log && !(v > 0)) continue;
            const double x = g.left(i, j);
            const double py = axis_position(ya, v);
            const double top = std::min(py, g.baseline);
            const double h = std::fabs(g.baseline - py);
            std::string_view cls = kSwatchClasses[j % 4];
            // Highlighting works only with a single series; with several, the classes are already
            // needed to tell the series apart.
            if (series.size() == 1 && !highlight.empty())
                cls = std::find(highlight.begin(), highlight.end(), i) != highlight.end() ? "quorinp-b" : "quorinp-b4";
            // Taking one unit off the width separates adjoining bars, and the least height of 0.5
            // keeps a value of zero visible as a thin line.
            out += "<rect class=\"" + std::string(cls) + "\" x=\"" + svg_num1(x) + "\" y=\"" + svg_num1(top) +
                   "\" width=\"" + svg_num1(std::max(g.bw - 1, 1.0)) + "\" height=\"" + svg_num1(std::max(h, 0.5)) +
                   "\"/>";
            if (value_labels) {
                // A label stands above its bar, or below it for a negative value. The floor of 55
                // keeps its text under the frame's top edge at 44.
                double ly = (v >= 0 || ya.log) ? top - 4 : top + h + 13;
                ly = std::max(ly, 55.0);
                const std::string label = texts.text(v);
                out += "<text class=\"quorinp-bt\" x=\"" + svg_num1(value_label_x(x + g.bw / 2, label)) + "\" y=\"" +
                       svg_num1(ly) + "\" text-anchor=\"middle\">" + xml_escape(label) + "</text>";
            }
        }
        // i / k is the label's rank among those shown, and odd ranks go to the second row. This is
        // the alternation that category_labels assumed when it compared every second label.
        if (labels.texts[i])
            out += "<text class=\"quorinp-t\" x=\"" + svg_num1(labels.centres[i]) + "\" y=\"" +
                   (labels.rows == 2 && (i / k) % 2 == 1 ? "313" : "298") + "\" text-anchor=\"middle\">" +
                   xml_escape(*labels.texts[i]) + "</text>";
    }
    if (series.size() >= 2) {
        std::vector<LegendEntry> entries;
        for (std::size_t j = 0; j < series.size(); ++j)
            entries.push_back(LegendEntry{series[j].name, std::string(kSwatchClasses[j % 4])});
        push_legend(out, entries);
    }
    return out;
}

// ---- Grids ----

namespace {

std::string svg_num_short(double x) { return svg_num_plain(x); }

// std::to_chars ignores the locale, so the decimal separator is a point, as SVG requires; the
// values passed are opacities from 0.12 to 0.90.
std::string svg_num2(double x) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 2);
    return std::string(buf, r.ptr);
}

std::string svg_num0(double x) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 0);
    return std::string(buf, r.ptr);
}

const char* value_fill(double v) { return v == 0 ? "quorinp-b4" : "quorinp-b"; }

}  // namespace

// Shortens from the front, which keeps labels apart that differ only at the end: "feature_12" with
// n = 5 becomes ".._12". It steps by whole UTF-8 characters so that none is cut in two. For n
// below 2 only the two dots remain.
std::string tail_label(std::string_view text, std::size_t n) {
    const std::size_t chars = utf8_char_count(text);
    if (chars <= n) return std::string(text);
    const std::size_t keep = n >= 2 ? n - 2 : 0;
    std::size_t start = 0;
    for (std::size_t skipped = 0; skipped < chars - keep; ++skipped) start += utf8_char_at(text, start).len;
    return ".." + std::string(text.substr(start));
}

// Draws a matrix as square cells, with the sign shown by the class and the magnitude by the
// opacity. The first row sets the column count that the layout is based on.
std::string signed_heat_grid(const std::vector<std::vector<double>>& rows, const std::vector<std::string>& row_labels,
                             const std::vector<std::string>& column_labels, std::string_view title) {
    std::string out;
    plot_heading(out, title);
    if (rows.empty()) return out;
    const double c = static_cast<double>(rows.front().size());
    const double r = static_cast<double>(rows.size());
    double h = 70;
    // The cell's side is the largest that fits both ways, up to 70: 10 columns and 5 rows allow
    // 39.4 and 50.8, so 39.4 is taken.
    for (double q : {394 / c, 254 / r})
        if (!std::isnan(q)) h = std::min(h, q);
    // Centres the grid in the 394 units to the right of 110; the row labels need the space before
    // it.
    const double x0 = (394 - h * c) / 2 + 110;
    // Infinite values are left out, as one of them would push every other cell to the faintest
    // shade.
    double M = 0;
    for (const auto& row : rows)
        for (double v : row)
            if (std::isfinite(v)) M = std::max(M, std::fabs(v));
    const double fs = std::max(8.0, std::min(14.0, 0.32 * h));
    const double lf = std::max(8.0, std::min(12.0, 0.6 * h));
    const bool numbers = c * r <= 144;
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t k = 0; k < rows[i].size(); ++k) {
            const double v = rows[i][k];
            const double x = x0 + static_cast<double>(k) * h;
            const double y = 52 + static_cast<double>(i) * h;
            if (std::isfinite(v)) {
                // The offset of 0.12 keeps small values visible: the largest magnitude gets 0.90,
                // half of it 0.51 and zero 0.12. The test on M avoids 0 / 0 in a grid of zeros.
                const double o = M > 0 ? 0.78 * std::fabs(v) / M + 0.12 : 0.12;
                out += std::string("<rect class=\"") + (v < 0 ? "quorinp-hn" : "quorinp-hp") + "\" x=\"" + svg_num1(x) +
                       "\" y=\"" + svg_num1(y) + "\" width=\"" + svg_num1(h - 1) + "\" height=\"" + svg_num1(h - 1) +
                       "\" fill-opacity=\"" + svg_num2(o) + "\"/>";
                if (numbers)
                    out += "<text class=\"quorinp-ht\" x=\"" + svg_num1(x + h / 2) + "\" y=\"" +
                           svg_num1(y + h / 2 + 0.35 * fs) + "\" text-anchor=\"middle\" font-size=\"" + svg_num0(fs) +
                           "\">" + xml_escape(format_significant(v, 3)) + "</text>";
            } else {
                out += "<rect class=\"quorinp-f\" x=\"" + svg_num1(x) + "\" y=\"" + svg_num1(y) + "\" width=\"" +
                       svg_num1(h) + "\" height=\"" + svg_num1(h) + "\"/>";
            }
        }
    // Labels only every sr-th row, so at most 16 are written: 40 rows give a step of 3 and 14
    // labels.
    const std::size_t sr = std::max<std::size_t>(static_cast<std::size_t>(std::ceil(r / 16)), 1);
    for (std::size_t j = 0; j < row_labels.size(); j += sr)
        out += "<text class=\"quorinp-lt\" x=\"" + svg_num1(x0 - 5) + "\" y=\"" +
               svg_num1(52 + (static_cast<double>(j) + 0.5) * h + 4) + "\" text-anchor=\"end\" font-size=\"" +
               svg_num0(lf) + "\">" + xml_escape(shorten_text(row_labels[j], 10)) + "</text>";
    const std::size_t sc = std::max<std::size_t>(static_cast<std::size_t>(std::ceil(c / 16)), 1);
    // The characters that fit under the columns a label has to itself, at 7.5 units each: a cell
    // of 39.4 allows 5. Below 3 the limit is 2, where tail_label reduces a longer name to its
    // dots.
    double nl = std::floor(h * static_cast<double>(sc) / 7.5);
    if (nl < 3) nl = 2;
    nl = std::min(nl, 8.0);
    for (std::size_t k = 0; k < column_labels.size(); k += sc)
        out += "<text class=\"quorinp-lt\" x=\"" + svg_num1(x0 + (static_cast<double>(k) + 0.5) * h) + "\" y=\"" +
               svg_num1(52 + r * h + 15) + "\" text-anchor=\"middle\" font-size=\"" + svg_num0(lf) + "\">" +
               xml_escape(tail_label(column_labels[k], static_cast<std::size_t>(nl))) + "</text>";
    return out;
}

// Writes the lowest `width` bits, highest first: 5 in width 4 is "0101". Positions from 64 up are
// written as 0 without shifting, since such a shift is undefined.
std::string bits_text(std::uint64_t number, std::size_t width) {
    std::string out;
    for (std::size_t i = width; i-- > 0;) out += (i < 64 && (number >> i) & 1) ? '1' : '0';
    return out;
}

// One line for each of the 2^n assignments below a line of headings. Row r shows the bits of r
// under the variables, the first variable being the highest bit, so each column's values must be
// in that order.
std::string truth_table_grid(const std::vector<std::string>& variables, const std::vector<Series>& columns,
                             std::optional<std::size_t> highlight, std::string_view title) {
    const std::size_t n = variables.size();
    const std::size_t m = std::size_t{1} << n;
    const double rows = static_cast<double>(m + 1);
    const double cols = static_cast<double>(n + columns.size());
    // Three variables make 9 lines, which would allow 33.3 each and are held to 24, so the table
    // is 216 high and starts at 76. Five variables make 33 lines of about 9.
    const double rh = std::min(300 / rows, 24.0);
    const double cw = std::min(440 / cols, 72.0);
    const double H = rh * rows, W = cw * cols;
    const double y0 = (300 - H) / 2 + 34;
    const double x0 = (520 - W) / 2;
    const double fs = std::clamp(0.72 * rh, 8.0, 14.0);
    // Characters that fit a column at 6.8 units each, but at least 3: the full width of 72 holds
    // 10.
    const std::size_t k = std::max<std::size_t>(static_cast<std::size_t>(std::floor(cw / 6.8)), 3);
    const std::string font = svg_num_short(fs);
    std::string out;
    plot_heading(out, title);
    std::vector<std::string> headings = variables;
    for (const Series& s : columns) headings.push_back(s.name);
    for (std::size_t j = 0; j < headings.size(); ++j)
        out += "<text class=\"quorinp-bt\" x=\"" + svg_num1(x0 + (static_cast<double>(j) + 0.5) * cw) + "\" y=\"" +
               svg_num1(y0 + 0.72 * rh) + "\" text-anchor=\"middle\" font-size=\"" + font + "\">" +
               xml_escape(shorten_text(headings[j], k)) + "</text>";
    const double xs = x0 + static_cast<double>(n) * cw;
    out += "<line class=\"quorinp-g\" x1=\"" + svg_num1(xs) + "\" y1=\"" + svg_num1(y0) + "\" x2=\"" + svg_num1(xs) +
           "\" y2=\"" + svg_num1(y0 + H) + "\"/><line class=\"quorinp-g\" x1=\"" + svg_num1(x0) + "\" y1=\"" +
           svg_num1(y0 + rh) + "\" x2=\"" + svg_num1(x0 + W) + "\" y2=\"" + svg_num1(y0 + rh) + "\"/>";
    for (std::size_t r = 0; r < m; ++r) {
        const double yr = y0 + static_cast<double>(r + 1) * rh;
        const std::string base = svg_num1(yr + 0.72 * rh);
        const std::string bits = bits_text(r, n);
        for (std::size_t v = 0; v < n; ++v)
            out += "<text class=\"quorinp-t\" x=\"" + svg_num1(x0 + (static_cast<double>(v) + 0.5) * cw) + "\" y=\"" +
                   base + "\" text-anchor=\"middle\" font-size=\"" + font + "\">" + bits[v] + "</text>";
        for (std::size_t q = 0; q < columns.size(); ++q) {
            const double xq = xs + static_cast<double>(q) * cw;
            const auto& vals = columns[q].values;
            // A column may be shorter than the table; its missing rows get a dash, like empty
            // values.
            if (r < vals.size() && vals[r]) {
                const double v = *vals[r];
                out += std::string("<rect class=\"") + value_fill(v) + "\" x=\"" + svg_num1(xq + 3) + "\" y=\"" +
                       svg_num1(yr + 1) + "\" width=\"" + svg_num1(cw - 6) + "\" height=\"" + svg_num1(rh - 2) +
                       "\"/><text class=\"quorinp-bt\" x=\"" + svg_num1(xq + cw / 2) + "\" y=\"" + base +
                       "\" text-anchor=\"middle\" font-size=\"" + font + "\">" + xml_escape(format_significant(v, 4)) +
                       "</text>";
            } else {
                out += "<text class=\"quorinp-t\" x=\"" + svg_num1(xq + cw / 2) + "\" y=\"" + base +
                       "\" text-anchor=\"middle\" font-size=\"" + font + "\">-</text>";
            }
        }
        // Drawn after the row's cells so that it lies over them; an index beyond the last row
        // marks nothing.
        if (highlight && *highlight == r)
            out += "<rect class=\"quorinp-k\" x=\"" + svg_num1(x0 - 2) + "\" y=\"" + svg_num1(yr) + "\" width=\"" +
                   svg_num1(W + 4) + "\" height=\"" + svg_num1(rh) + "\"/>";
    }
    return out;
}

// Splits the variables into a first half for the rows and the rest for the columns, which get the
// extra one when the count is odd: three variables make 2 rows and 4 columns.
std::string karnaugh_grid(const std::vector<std::string>& variables, const std::vector<std::optional<double>>& values,
                          std::optional<std::size_t> highlight, std::string_view title) {
    const std::size_t n = variables.size();
    const std::size_t f = n / 2, g = n - f;
    const std::size_t R = std::size_t{1} << f, C = std::size_t{1} << g;
    const double s = std::min({380.0 / static_cast<double>(C), 240.0 / static_cast<double>(R), 48.0});
    const double fs = std::clamp(0.4 * s, 8.0, 14.0);
    const double w = static_cast<double>(C) * s;
    const double x0 = (380 - w) / 2 + 120;
    const std::string font = svg_num_short(fs);
    std::string out;
    plot_heading(out, title);
    std::vector<std::string> row_vars(variables.begin(), variables.begin() + static_cast<std::ptrdiff_t>(f));
    std::vector<std::string> col_vars(variables.begin() + static_cast<std::ptrdiff_t>(f), variables.end());
    out += "<text class=\"quorinp-l\" x=\"" + svg_num1(x0 + w / 2) + "\" y=\"48\" text-anchor=\"middle\">" +
           xml_escape(join_texts(col_vars, " ")) + "</text><text class=\"quorinp-l\" x=\"" + svg_num1(x0 - 40) +
           "\" y=\"" + svg_num1(68) + "\" text-anchor=\"end\">" + xml_escape(join_texts(row_vars, " ")) + "</text>";
    // i ^ (i / 2) is the Gray code, which orders four columns as 00, 01, 11, 10. Neighbours then
    // differ in one variable, as a Karnaugh map needs.
    for (std::size_t i = 0; i < C; ++i)
        out += "<text class=\"quorinp-lt\" x=\"" + svg_num1(x0 + (static_cast<double>(i) + 0.5) * s) + "\" y=\"" +
               svg_num1(68) + "\" text-anchor=\"middle\">" + bits_text(i ^ (i / 2), g) + "</text>";
    for (std::size_t d = 0; d < R; ++d) {
        const double e = 74 + static_cast<double>(d) * s;
        out += "<text class=\"quorinp-lt\" x=\"" + svg_num1(x0 - 6) + "\" y=\"" + svg_num1(e + s / 2 + 4) +
               "\" text-anchor=\"end\">" + bits_text(d ^ (d / 2), f) + "</text>";
        for (std::size_t j = 0; j < C; ++j) {
            const double x = x0 + static_cast<double>(j) * s;
            // Turns the cell's place back into the row number of the truth table, the row
            // variables being the high bits. With four variables, d = 2 and j = 3 give codes 11
            // and 10, hence 1110, or 14.
            const std::size_t r = ((d ^ (d / 2)) << g) + (j ^ (j / 2));
            if (r < values.size() && values[r]) {
                const double v = *values[r];
                out += std::string("<rect class=\"") + value_fill(v) + "\" x=\"" + svg_num1(x) + "\" y=\"" +
                       svg_num1(e) + "\" width=\"" + svg_num1(s - 2) + "\" height=\"" + svg_num1(s - 2) +
                       "\"/><text class=\"quorinp-bt\" x=\"" + svg_num1(x + s / 2 - 1) + "\" y=\"" +
                       svg_num1(e + s / 2 + 0.35 * fs) + "\" text-anchor=\"middle\" font-size=\"" + font + "\">" +
                       xml_escape(format_significant(v, 4)) + "</text>";
            } else {
                out += "<rect class=\"quorinp-f\" x=\"" + svg_num1(x) + "\" y=\"" + svg_num1(e) + "\" width=\"" +
                       svg_num1(s - 2) + "\" height=\"" + svg_num1(s - 2) + "\"/>";
            }
            // Cells are 2 units smaller than their pitch. The mark begins in the gap before its
            // cell and ends where the next cell begins, so cells painted later do not cover it.
            if (highlight && *highlight == r)
                out += "<rect class=\"quorinp-k\" x=\"" + svg_num1(x - 2) + "\" y=\"" + svg_num1(e - 2) +
                       "\" width=\"" + svg_num1(s + 2) + "\" height=\"" + svg_num1(s + 2) + "\"/>";
        }
    }
    return out;
}

}  // namespace quorin
