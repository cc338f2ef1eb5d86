// Plot, axes and ticks; marks; labels, markers, legend and canvas texts.
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <optional>

#include "base/textspan.hpp"
#include "base/utf8.hpp"
#include "core/solve_context.hpp"
#include "figures/face_widths.hpp"
#include "figures/kit.hpp"
#include "runtime/number_text.hpp"
#include "runtime/str_text.hpp"

namespace quorin {

// Interpolates between the two document coordinates. pixel_lo may be the larger one, as on a y
// axis running from 278 up to 44. A range of 0 to 10 on 96 to 504 puts 5 at 300; on a logarithmic
// range of 1 to 100 the value 10 lies halfway. Non-finite results are passed on for the caller to
// test.
double axis_position(const PlotAxis& a, double v) {
    double t;
    if (a.log)
        t = (std::log10(v) - std::log10(a.lo)) / (std::log10(a.hi) - std::log10(a.lo));
    else
        t = (v - a.lo) / (a.hi - a.lo);
    return a.pixel_lo + t * (a.pixel_hi - a.pixel_lo);
}

namespace {

// Any anchor other than "end" or "middle", the empty one included, counts as the start, which is
// also what SVG assumes without the attribute.
double left_edge(std::string_view anchor, double x, double w) {
    if (anchor == "end") return x - w;
    if (anchor == "middle") return x - w / 2;
    return x;
}

// The box of a text written at (x, y) in a class: the face's ascent and descent around the
// baseline, its drawn width from the anchor.
TextBox text_box(std::string_view anchor, std::string_view cls, std::string_view text, double x, double y) {
    // The 14 and 15 repeat sizes from face_of and must stay in step with them. At size 13 a
    // baseline at y 58 gives a box from 47.86 to 60.86.
    const double size = cls == "quorinp-t" ? 14 : (cls == "quorinp-l" || cls == "quorinp-mt") ? 15 : 13;
    const double w = drawn_text_width(cls, text);
    const double left = left_edge(anchor, x, w);
    return {left, y - 0.78 * size, left + w, y + 0.22 * size};
}

struct Range {
    double lo, hi;
};

Range prepare_linear(double lo, double hi, bool pad) {
    // Written as a negation so that a NaN bound also enters this branch. Equal bounds of 5 become
    // 4.5 to 5.5, and padding then widens them to 4.44 to 5.56.
    if (!(lo < hi) || !std::isfinite(hi - lo)) {
        const double m = lo == 0 ? 1.0 : std::fabs(lo) * 0.1;
        lo -= m;
        hi += m;
    }
    if (pad) {
        const double m2 = (hi - lo) * 0.06;
        lo -= m2;
        hi += m2;
    }
    return {lo, hi};
}

Range prepare_log(double lo, double hi, bool pad) {
    // The lower bound is mended first because the next line measures the upper one against it. A
    // range of 0 to 100 becomes 10 to 100, and 5 to 5 becomes 5 to 50.
    if (!(lo > 0)) lo = hi / 10;
    if (!(hi > lo)) hi = 10 * lo;
    // Dividing and multiplying by the same factor adds an equal distance at both ends of a
    // logarithmic axis.
    if (pad) return {lo / 1.3, hi * 1.3};
    return {lo, hi};
}

// Converting a double outside the range of int is undefined in C++, and the logarithm of a zero
// bound is minus infinity, so exponents are brought into range before the cast.
int saturating_int(double x) {
    if (std::isnan(x)) return 0;
    if (x >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (x <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(x);
}

// 10^k by repeated squaring, as the tick values must be exact powers where doubles allow.
double power_of_ten(int k) {
    const bool negative = k < 0;
    // The wider type is needed because negating the smallest int would overflow an int.
    long long e = negative ? -static_cast<long long>(k) : k;
    double result = 1.0, base = 10.0;
    while (e > 0) {
        // Each set bit of the exponent multiplies in the matching square: for 5, binary 101, the
        // result takes 10 and then 10000. A negative exponent is computed as a positive one and
        // inverted at the end, so there is just one division.
        if (e & 1) result *= base;
        base *= base;
        e >>= 1;
    }
    return negative ? 1.0 / result : result;
}

// The content is escaped here, so callers pass raw text; escaping it beforehand would show the
// entities to the reader. The class, the anchor and the coordinates are written as they come.
void text_element(std::string& out, std::string_view cls, const std::string& x, const std::string& y,
                  std::string_view anchor, std::string_view content) {
    out += "<text class=\"";
    out += cls;
    out += "\" x=\"";
    out += x;
    out += "\" y=\"";
    out += y;
    out += '"';
    if (!anchor.empty()) {
        out += " text-anchor=\"";
        out += anchor;
        out += '"';
    }
    out += '>';
    out += xml_escape(content);
    out += "</text>";
}

// px and py are written even when the result is false, so a caller may use them only after a true
// result.
bool has_position(const Plot& p, double x, double y, double& px, double& py) {
    px = axis_position(p.x, x);
    py = axis_position(p.y, y);
    return std::isfinite(px) && std::isfinite(py);
}

// Leaves a blank after each point as the separator. Open paths remove the last one with
// trim_trailing_blank, while closed ones put their Z after it.
void path_step(std::string& d, char cmd, double px, double py) {
    d += cmd;
    d += svg_num1(px);
    d += ',';
    d += svg_num1(py);
    d += ' ';
}

void trim_trailing_blank(std::string& d) {
    while (!d.empty() && d.back() == ' ') d.pop_back();
}

// plot_dashed_line inserts an attribute at a fixed offset from the start of this element, so the
// opening characters must not change without it.
void path_element(std::string& out, std::string_view cls, std::string_view d) {
    out += "<path class=\"";
    out += cls;
    out += "\" d=\"";
    out += d;
    out += "\"/>";
}

}  // namespace

std::vector<double> tick_values(const PlotAxis& axis) {
    std::vector<double> ticks;
    if (axis.log) {
        // The exponents of the first whole decade inside the range and of the last one. For 2 to 8
        // they are 1 and 0, which means that no power of ten lies inside.
        const int g = saturating_int(std::ceil(std::log10(axis.lo)));
        const int f = saturating_int(std::floor(std::log10(axis.hi)));
        // Computed in long long because the difference of two saturated exponents would overflow
        // an int.
        const long long span = static_cast<long long>(f) - g + 1;
        const long long d = span >= 2 ? span : 1;
        // Rounds up a sixth of the number of decades: six or fewer show every decade, and 13 show
        // every third, which gives five ticks.
        const long long s = std::max<long long>(1, (d + 5) / 6);
        if (f < g) {
            // The geometric middle: a range of 2 to 8 gets the single tick 4.
            ticks.push_back(std::sqrt(axis.hi / axis.lo) * axis.lo);
            return ticks;
        }
        for (long long k = g; k <= f && ticks.size() < 6; k += s) ticks.push_back(power_of_ten(static_cast<int>(k)));
        return ticks;
    }
    const double w = axis.hi - axis.lo;
    // A width that is zero, negative, infinite or NaN has no usable step, so the lower bound is
    // the only tick.
    if (!(w > 0) || !std::isfinite(w)) {
        ticks.push_back(axis.lo);
        return ticks;
    }
    // A fifth of the width is rounded to 1, 2, 5 or 10 times a power of ten. For 3 to 47 it is
    // 8.8, which becomes a step of 10 and gives the ticks 10, 20, 30 and 40.
    const double raw = w / 5;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    const double r = raw / p;
    const double mult = r < 1.5 ? 1 : r < 3 ? 2 : r < 7 ? 5 : 10;
    const double step = p * mult;
    const double first = std::ceil(axis.lo / step) * step;
    // Repeated addition gathers rounding errors. This tolerance keeps a last tick that lands just
    // above the upper bound and turns a value that misses zero by a hair into exactly 0.
    const double eps = 1e-9 * step;
    const double limit = axis.hi + eps;
    double v = first;
    // The cap also ends the loop when the step is too small, next to a large v, for the addition
    // to change v at all.
    while (v <= limit && ticks.size() < 12) {
        ticks.push_back(std::fabs(v) < eps ? 0.0 : v);
        v += step;
    }
    return ticks;
}

// Texts keep this far from the picture's sides.
constexpr double kTextMargin = 4;
// The same 520 units as the document's width. Headings start at x 96, which leaves them 420 units
// up to the right margin.
constexpr double kPictureWidth = 520;

namespace {
constexpr double kHeadingRoom = kPictureWidth - kTextMargin - kFrameLeft;
}  // namespace

void plot_heading(std::string& out, std::string_view heading) {
    if (heading.empty()) return;
    text_element(out, "quorinp-mt", "96", "20", "", fitted_text("quorinp-mt", heading, kHeadingRoom));
}

// Makes the same fitting call as plot_heading, so the two cannot disagree; an empty heading counts
// as fitting.
bool heading_fits(std::string_view heading) { return fitted_text("quorinp-mt", heading, kHeadingRoom) == heading; }

namespace {

// The x tick labels: each moved back inside the picture, and only every k-th shown, the smallest k
// that keeps neighbouring labels apart. Gives each tick its label's centre, or none.
std::vector<std::optional<double>> x_label_places(const std::vector<std::pair<double, std::string>>& ticks) {
    constexpr double kGap = 6;
    std::vector<double> centre, width;
    for (const auto& [X, label] : ticks) {
        const double w = drawn_text_width("quorinp-t", label);
        width.push_back(w);
        // std::clamp needs its lower bound not to exceed the upper one, which holds for labels up
        // to 512 units wide.
        centre.push_back(std::clamp(X, kTextMargin + w / 2, kPictureWidth - kTextMargin - w / 2));
    }
    // Tries showing every label, then every second one, and so on, comparing only labels that
    // would both be shown. Ticks 81.6 apart with labels 100 wide need 106, so step 1 fails and
    // step 2, with 163.2 between them, is taken. If no step works, only the first label remains.
    std::size_t step = 1;
    for (; step < ticks.size(); ++step) {
        bool apart = true;
        for (std::size_t i = step; i < ticks.size() && apart; i += step)
            apart = std::fabs(centre[i] - centre[i - step]) >= (width[i] + width[i - step]) / 2 + kGap;
        if (apart) break;
    }
    // Places left empty mean that the tick keeps its grid line but gets no label.
    std::vector<std::optional<double>> places(ticks.size());
    for (std::size_t i = 0; i < ticks.size(); i += step) places[i] = centre[i];
    return places;
}

}  // namespace

std::vector<std::string> tick_labels(const std::vector<double>& values) {
    std::vector<std::string> labels;
    // More digits are tried until neighbours differ: 1234.1 and 1234.2 read alike at 4 digits and
    // apart at 5. The loop stops at 17 because that many digits tell any two doubles apart.
    for (unsigned digits = 4; digits <= 17; ++digits) {
        labels.clear();
        for (double v : values) labels.push_back(format_significant(v, digits));
        bool apart = true;
        // Equal neighbouring values may share a label; without this exception they would push
        // every label to 17 digits.
        for (std::size_t i = 1; i < labels.size() && apart; ++i)
            apart = labels[i] != labels[i - 1] || values[i] == values[i - 1];
        if (apart) break;
    }
    return labels;
}

void draw_axes(std::string& out, const std::optional<PlotAxis>& x_axis, const std::optional<PlotAxis>& y_axis,
               std::string_view x_label, std::string_view y_label, std::string_view heading) {
    if (x_axis) {
        std::vector<double> values;
        std::vector<double> positions;
        for (double v : tick_values(*x_axis)) {
            // A logarithmic range reaching below the smallest double has ticks that underflow to 0.
            const double X = axis_position(*x_axis, v);
            if (std::isfinite(X)) {
                // values and positions grow together, so the same index means the same tick in
                // both, and later in labels and places.
                values.push_back(v);
                positions.push_back(X);
            }
        }
        const std::vector<std::string> labels = tick_labels(values);
        std::vector<std::pair<double, std::string>> ticks;
        for (std::size_t i = 0; i < values.size(); ++i) ticks.emplace_back(positions[i], labels[i]);
        const std::vector<std::optional<double>> places = x_label_places(ticks);
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            // The grid line stands at the tick's true position, while the label may have been
            // moved inwards to stay inside the picture.
            const std::string xs = svg_num1(ticks[i].first);
            out += "<line class=\"quorinp-g\" x1=\"" + xs + "\" y1=\"44\" x2=\"" + xs + "\" y2=\"278\"/>";
            if (places[i]) text_element(out, "quorinp-t", svg_num1(*places[i]), "298", "middle", ticks[i].second);
        }
    }
    // The lowest tick written above the frame takes the top of the y title's room.
    bool base_written = false;
    if (y_axis) {
        std::vector<double> values;
        for (double v : tick_values(*y_axis))
            if (std::isfinite(axis_position(*y_axis, v))) values.push_back(v);
        std::vector<std::string> labels = tick_labels(values);
        // Labels that need more digits than the room left of the frame holds (it ends at the y title)
        // are written as differences from the lowest tick, which is written once above them.
        constexpr double kYLabelRoom = 90 - 22;
        double widest = 0;
        for (const std::string& label : labels) widest = std::max(widest, drawn_text_width("quorinp-t", label));
        // The room is 68 units, and a character of this class takes about 8.4, so a label of nine
        // characters is too wide. Ticks 1000000, 1000000.5 and 1000001 are then labelled 0, 0.5
        // and 1 under the base +1000000. At least two ticks are needed for differences to say
        // anything.
        if (widest > kYLabelRoom && values.size() >= 2) {
            base_written = true;
            // Copied before labels is replaced below; a reference would not survive the
            // assignment.
            const std::string base = labels.front();
            std::vector<double> differences;
            for (double v : values) differences.push_back(v - values.front());
            labels = tick_labels(differences);
            labels.front() = "0";
            // The plus sign marks the base as something to be added; a negative base already
            // carries its own sign.
            text_element(out, "quorinp-t", "90", "38", "end", values.front() < 0 ? base : "+" + base);
        }
        for (std::size_t i = 0; i < values.size(); ++i) {
            const double Y = axis_position(*y_axis, values[i]);
            const std::string ys = svg_num1(Y);
            out += "<line class=\"quorinp-g\" x1=\"96\" y1=\"" + ys + "\" x2=\"504\" y2=\"" + ys + "\"/>";
            text_element(out, "quorinp-t", "90", svg_num1(Y + 5), "end", labels[i]);
        }
    }
    // Written after the grid lines so that the frame is painted over their ends.
    out += "<rect class=\"quorinp-f\" x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>";
    // Both titles are centred: each may take twice its room to the nearer side of the picture.
    if (!x_label.empty())
        text_element(out, "quorinp-l", svg_num1(300), "326", "middle",
                     fitted_text("quorinp-l", shorten_text(x_label, 62), 2 * (kPictureWidth - kTextMargin - 300)));
    if (!y_label.empty()) {
        // The title turns about the point (16, 161), and 161 is the middle of the frame between 44
        // and 278.
        out += "<text class=\"quorinp-l\" transform=\"translate(16," + svg_num1(161) +
               ") rotate(-90)\" text-anchor=\"middle\">";
        // With a base written, the title may reach no higher than the frame and gets 234 units of
        // length; otherwise it gets 314.
        const double top = base_written ? 44 : kTextMargin;
        out += xml_escape(fitted_text("quorinp-l", shorten_text(y_label, 34), 2 * (161 - top)));
        out += "</text>";
    }
    plot_heading(out, heading);
}

Plot new_plot(std::string_view x_label, std::string_view y_label, std::string_view heading, double x_lo, double x_hi,
              double y_lo, double y_hi, bool log_x, bool pad) {
    Plot p;
    // Only the x range can be logarithmic here; the y range is prepared as a linear one whatever
    // log_x says.
    const Range xr = log_x ? prepare_log(x_lo, x_hi, pad) : prepare_linear(x_lo, x_hi, pad);
    const Range yr = prepare_linear(y_lo, y_hi, pad);
    p.x = PlotAxis{xr.lo, xr.hi, kFrameLeft, kFrameRight, log_x};
    // The document coordinates are swapped, bottom first, because SVG's y grows downwards and
    // larger values must appear higher up.
    p.y = PlotAxis{yr.lo, yr.hi, kFrameBottom, kFrameTop, false};
    draw_axes(p.axes, p.x, p.y, x_label, y_label, heading);
    return p;
}

Plot new_category_plot(const std::vector<std::string>& categories, std::string_view x_label, std::string_view heading,
                       double x_lo, double x_hi, bool pad) {
    Plot p;
    const Range xr = prepare_linear(x_lo, x_hi, pad);
    p.x = PlotAxis{xr.lo, xr.hi, kFrameLeft, kFrameRight, false};
    // Counts as one row when there are no categories, which keeps the range from being empty and
    // the division below from being by zero.
    const double n = categories.empty() ? 1.0 : static_cast<double>(categories.size());
    // Row i is centred on the data value i, so builders place a row's marks at y = i. Here the
    // axis runs from the top down. With three rows, row 0 is centred at 83, half of 78 units below
    // the frame's top.
    double lo = -0.5, hi = n - 0.5;
    if (!(hi > lo)) {
        lo = -0.55;
        hi = hi + 0.05;
    }
    p.y = PlotAxis{lo, hi, kFrameTop, kFrameBottom, false};
    draw_axes(p.axes, p.x, std::nullopt, x_label, "", heading);
    for (std::size_t i = 0; i < categories.size(); ++i) {
        // The same centre as the y axis gives for the value i, lowered by 4.5 because the text is
        // placed by its baseline.
        const double y = (static_cast<double>(i) + 0.5) / n * 234 + 44 + 4.5;
        text_element(p.axes, "quorinp-lt", svg_num1(90), svg_num1(y), "end", shorten_text(categories[i], 11));
    }
    return p;
}

// The order of the parts is the painting order: axes at the bottom, then under and marks inside
// the clipped group, and top over everything. The plot itself is not changed.
std::string finish_plot(const Plot& plot) {
    std::string out;
    out.reserve(plot.axes.size() + plot.under.size() + plot.marks.size() + plot.top.size() + 160);
    out += plot.axes;
    out +=
        "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/></clipPath>"
        "<g clip-path=\"url(#CLIPID)\">";
    out += plot.under;
    out += plot.marks;
    out += "</g>";
    out += plot.top;
    return out;
}

// ---- Marks ----

void plot_line(Plot& plot, const std::vector<PlotPoint>& points, std::string_view cls) {
    std::string d;
    // False means that the next point starts a new run. Points A, B, a NaN, C and D give a move to
    // A, a line to B, a move to C and a line to D, so the gap is not bridged.
    bool pen = false;
    for (const auto& [x, y] : points) {
        double px, py;
        if (!std::isfinite(x) || !std::isfinite(y) || !has_position(plot, x, y, px, py)) {
            pen = false;
            continue;
        }
        path_step(d, pen ? 'L' : 'M', px, py);
        pen = true;
    }
    // Without a single point to place, nothing is added to marks; plot_dashed_line relies on this
    // to tell whether an element was written.
    if (d.empty()) return;
    trim_trailing_blank(d);
    path_element(plot.marks, cls, d);
}

void plot_dashed_line(Plot& plot, PlotPoint from, PlotPoint to, std::string_view cls) {
    const std::size_t before = plot.marks.size();
    plot_line(plot, {from, to}, cls);
    if (plot.marks.size() == before) return;
    // plot_line has added exactly one path element, starting at this offset. Five characters
    // further on, its tag name has just ended, and that is where the attribute belongs.
    plot.marks.insert(before + 5, " stroke-dasharray=\"6 4\"");
}

void plot_band(Plot& plot, const std::vector<PlotPoint>& points, std::string_view cls) {
    std::vector<std::pair<double, double>> kept;
    for (const auto& [x, y] : points) {
        double px, py;
        // Points without a position are dropped and their neighbours joined directly, unlike in
        // plot_line, where they break the curve.
        if (std::isfinite(x) && std::isfinite(y) && has_position(plot, x, y, px, py)) kept.emplace_back(px, py);
    }
    if (kept.size() < 2) return;
    // The base line may lie far outside the frame: for a y range of 5 to 10 it falls at 512. The
    // clipping in finish_plot cuts the area off at the frame.
    const double base = axis_position(plot.y, 0.0);
    if (!std::isfinite(base)) return;  // y = 0 has no place on a logarithmic axis
    std::string d;
    path_step(d, 'M', kept.front().first, base);
    for (const auto& [px, py] : kept) path_step(d, 'L', px, py);
    path_step(d, 'L', kept.back().first, base);
    d += 'Z';
    path_element(plot.under, cls, d);
}

void plot_area(Plot& plot, const std::vector<PlotPoint>& points, std::string_view fill_class,
               std::string_view outline_class) {
    std::string d;
    std::size_t kept = 0;
    for (const auto& [x, y] : points) {
        double px, py;
        if (!has_position(plot, x, y, px, py)) continue;
        path_step(d, kept == 0 ? 'M' : 'L', px, py);
        ++kept;
    }
    // Fewer than three points enclose no area, so neither the fill nor the outline is drawn.
    if (kept < 3) return;
    d += 'Z';
    if (!fill_class.empty()) path_element(plot.under, fill_class, d);
    if (!outline_class.empty()) path_element(plot.marks, outline_class, d);
}

void plot_circle(Plot& plot, std::string_view cls, double x, double y, double radius) {
    double px, py;
    if (!has_position(plot, x, y, px, py)) return;
    plot.marks += "<circle class=\"";
    plot.marks += cls;
    plot.marks += "\" cx=\"" + svg_num1(px) + "\" cy=\"" + svg_num1(py) + "\" r=\"" + svg_num1(radius) + "\"/>";
}

void plot_stems(Plot& plot, const std::vector<PlotPoint>& points, std::string_view cls) {
    for (const auto& [x, y] : points) {
        double px, py, bx, by;
        // A stem needs both its tip and its foot. On a logarithmic y axis the foot at 0 has no
        // position, so no stem is drawn there.
        if (!has_position(plot, x, y, px, py) || !has_position(plot, x, 0.0, bx, by)) continue;
        const std::string X = svg_num1(px);
        plot.marks += "<line class=\"quorinp-k\" x1=\"" + X + "\" y1=\"" + svg_num1(by) + "\" x2=\"" + X + "\" y2=\"" +
                      svg_num1(py) + "\"/>";
        // Follows the line in the markup so that the dot is painted over the end of the stem.
        plot.marks += "<circle class=\"";
        plot.marks += cls;
        plot.marks += "\" cx=\"" + X + "\" cy=\"" + svg_num1(py) + "\" r=\"3.6\"/>";
    }
}

void plot_vline(Plot& plot, std::string_view cls, std::string_view label, double x) {
    const double X = axis_position(plot.x, x);
    // Half a unit of tolerance keeps a line that falls on the frame's edge and is moved slightly
    // off it by rounding.
    if (!std::isfinite(X) || X > 504.5 || X < 95.5) return;
    const std::string xs = svg_num1(X);
    plot.marks += "<path class=\"";
    plot.marks += cls;
    plot.marks += "\" stroke-dasharray=\"6 4\" d=\"M" + xs + ",44 L" + xs + ",278\"/>";
    if (label.empty()) return;
    // The estimated right end of the label, not its width. Ten characters at X 430 would end at
    // 508, beyond the frame, so the label goes to the left of the line, ending at 425.
    const double w = X + 6 + 7.2 * static_cast<double>(utf8_char_count(label));
    const std::string_view anchor = w <= 504 ? "start" : "end";
    const double lx = w <= 504 ? X + 5 : X - 5;
    text_element(plot.top, "quorinp-lt", svg_num1(lx), svg_num1(58), anchor, label);
    // Recorded so that markers placed later can keep off this label.
    plot.texts.push_back(text_box(anchor, "quorinp-lt", label, lx, 58));
}

// ---- Labels, markers, legend, canvas ----

double estimated_text_width(std::string_view cls, std::string_view text) {
    // The monospace face is 0.602 of its size wide: 7.9 fits the 13 units of "quorinp-vt", and the
    // 15 units of marker texts and headings need their own.
    const double advance = cls == "quorinp-vt" ? 7.9 : cls == "quorinp-mt" ? 9.03 : 7.2;
    // Characters are counted, not bytes, so an accented letter in UTF-8 takes the width of one
    // character.
    return advance * static_cast<double>(utf8_char_count(text));
}

namespace {

struct Face {
    std::string_view cls;
    double size;
    bool mono, bold;
};

// The style sheet's sizes; "quorinp-ht" and text without a class take the document's 12.
Face face_of(std::string_view cls) {
    static constexpr Face kFaces[] = {
        {"quorinp-t", 14, true, false},  {"quorinp-l", 15, false, true},   {"quorinp-mt", 15, true, true},
        {"quorinp-bt", 13, false, true}, {"quorinp-lt", 13, false, false}, {"quorinp-vt", 13, true, false},
        {"quorinp-ht", 12, true, false},
    };
    // A class missing from the table keeps these values: 12 units, proportional and not bold.
    Face face{"", 12, false, false};
    for (const Face& f : kFaces)
        if (f.cls == cls) face = f;
    return face;
}

// A character's advance in the face's font units (kUnitsPerEm to the em).
double advance_units(const Face& face, char32_t cp) {
    // Each character has the same width in the monospace face, so neither of the tables is needed.
    if (face.mono) return face_widths::kMono;
    // Printable ASCII is looked up directly, with the blank at index 0.
    if (cp >= 32 && cp < 127) return (face.bold ? face_widths::kSansBoldAscii : face_widths::kSansAscii)[cp - 32];
    const auto* end = std::end(face_widths::kOther);
    // The binary search requires kOther to be sorted by ascending code point; an entry out of
    // order might not be found.
    const auto* it = std::lower_bound(std::begin(face_widths::kOther), end, cp,
                                      [](const face_widths::OtherWidth& o, char32_t c) { return o.code_point < c; });
    // A character the table lacks counts as wide as an "M".
    return it != end && it->code_point == cp ? (face.bold ? it->bold : it->sans) : (face.bold ? 2038 : 1767);
}

double units_to_width(const Face& face, double units) { return units / face_widths::kUnitsPerEm * face.size; }

}  // namespace

double drawn_text_width(std::string_view cls, std::string_view text) {
    const Face face = face_of(cls);
    double units = 0;
    // utf8_next moves i past the character it reads, which is why the loop has no step of its own.
    for (std::size_t i = 0; i < text.size();) units += advance_units(face, utf8_next(text, i));
    return units_to_width(face, units);
}

std::string cut_to_fit(std::string_view text, const std::function<double(char32_t)>& advance,
                       const std::function<bool(double)>& fits) {
    // A cut keeps k characters, less trailing white space, and adds "...". The kept width never
    // shrinks as k grows, so the cuts that fit are the shortest ones: one pass measures every
    // character once and remembers the longest cut that still fits.
    const double dots = 3 * advance(U'.');
    // whole is the width of everything read so far, and kept the same up to the last character
    // that is not white space, since a cut drops trailing blanks.
    double whole = 0, kept = 0;
    std::size_t chars = 0, longest_cut = 0;
    bool cuts_fit = true;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = utf8_next(text, i);
        const double a = advance(cp);
        whole += a;
        ++chars;
        // Once a cut is too wide, longer cuts need no test, but whole must still be summed to the
        // end. The full text can fit where a cut with dots does not: ten characters of 10 units
        // fit a width of 100, while eight of them plus 30 for the dots do not.
        if (!cuts_fit) continue;
        if (!is_py_white_space(cp)) kept = whole;
        if (fits(kept + dots))
            longest_cut = chars;
        else
            cuts_fit = false;
    }
    if (fits(whole)) return std::string(text);
    // A cut keeps at most all but four characters (one that kept more would be no shorter than
    // the text), and at least none: "..." alone.
    const std::size_t keep = chars >= 4 ? std::min(longest_cut, chars - 4) : 0;
    // shorten_text counts the three dots in its limit. Ten characters of 10 units in a width of 95
    // give a longest cut of 6, hence a limit of 9: six characters and the dots.
    return keep == 0 ? std::string("...") : shorten_text(text, keep + 3);
}

std::string fitted_text(std::string_view cls, std::string_view text, double width) {
    const Face face = face_of(cls);
    // Widths are summed in font units and scaled only for the comparison, the same arithmetic as
    // in drawn_text_width, so the two agree on whether a text fits.
    return cut_to_fit(
        text, [&face](char32_t cp) { return advance_units(face, cp); },
        [&face, width](double units) { return units_to_width(face, units) <= width; });
}

bool TextBox::meets(const TextBox& o) const {
    constexpr double kHair = 0.5;
    // The boxes must overlap by more than half a unit both across and down; boxes that only touch
    // do not meet.
    return std::min(right, o.right) - std::max(left, o.left) > kHair &&
           std::min(bottom, o.bottom) - std::max(top, o.top) > kHair;
}

namespace {

// Where plot_label writes a text: the anchor point after the Part's shift and clamp.
struct LabelPlace {
    double x, y;
};

std::optional<LabelPlace> label_place(const Plot& plot, std::string_view anchor, std::string_view cls,
                                      std::string_view text, double x, double y, double dx, double dy) {
    double px, py;
    if (text.empty() || !has_position(plot, x, y, px, py)) return std::nullopt;
    const double X = px + dx, Y = py + dy;
    const double w = estimated_text_width(cls, text);
    const double left = left_edge(anchor, X, w);
    double shift = 0;
    // The left side is tested first, so a text wider than the 404 units available starts at 98 and
    // runs over on the right. A text 50 wide starting at 480 would end at 530 and is moved back by
    // 28.
    if (left < 98)
        shift = 98 - left;
    else if (left + w > 502)
        shift = 502 - (left + w);
    return LabelPlace{X + shift, std::min(std::max(Y, 57.0), 274.0)};
}

}  // namespace

void plot_label(Plot& plot, std::string_view anchor, std::string_view cls, std::string_view text, double x, double y,
                double dx, double dy) {
    const auto at = label_place(plot, anchor, cls, text, x, y, dx, dy);
    if (!at) return;
    text_element(plot.top, cls, svg_num1(at->x), svg_num1(at->y), anchor, text);
    // The shift above used the estimated width, whereas the stored box takes the drawn width at
    // the final place, which is what later overlap tests need.
    plot.texts.push_back(text_box(anchor, cls, text, at->x, at->y));
}

std::optional<TextBox> plot_label_box(const Plot& plot, std::string_view anchor, std::string_view cls,
                                      std::string_view text, double x, double y, double dx, double dy) {
    // Goes through the same placement as plot_label, so a caller can test a position first and
    // then draw at exactly that place.
    const auto at = label_place(plot, anchor, cls, text, x, y, dx, dy);
    if (!at) return std::nullopt;
    return text_box(anchor, cls, text, at->x, at->y);
}

bool free_of_texts(const Plot& plot, const TextBox& box) {
    return std::none_of(plot.texts.begin(), plot.texts.end(), [&](const TextBox& t) { return t.meets(box); });
}

void plot_marker(Plot& plot, std::string_view label, double x, double y) {
    double px, py;
    if (!has_position(plot, x, y, px, py)) return;
    plot.top += "<circle class=\"quorinp-m\" cx=\"" + svg_num1(px) + "\" cy=\"" + svg_num1(py) + "\" r=\"6\"/>";
    // Prefers the right side and changes to the left when the estimated label would pass the
    // frame's right edge.
    const bool right = px + 10 + estimated_text_width("quorinp-mt", label) <= 504;
    struct Side {
        std::string_view anchor;
        double dx, dy;
    };
    // The stated side first; then the other side, then below the marker, on either side.
    const Side sides[] = {{right ? "start" : "end", right ? 10.0 : -10.0, -9},
                          {right ? "end" : "start", right ? -10.0 : 10.0, -9},
                          {right ? "start" : "end", right ? 10.0 : -10.0, 22},
                          {right ? "end" : "start", right ? -10.0 : 10.0, 22}};
    const TextBox circle{px - 6, py - 6, px + 6, py + 6};
    for (const Side& side : sides) {
        const auto box = plot_label_box(plot, side.anchor, "quorinp-mt", label, x, y, side.dx, side.dy);
        // The marker's own circle is tested too, because moving a label back inside the frame can
        // push it over the marker. An empty label has no box, so no side is accepted and only the
        // circle is drawn.
        if (box && free_of_texts(plot, *box) && !box->meets(circle)) {
            plot_label(plot, side.anchor, "quorinp-mt", label, x, y, side.dx, side.dy);
            return;
        }
    }
    // When every side is taken, the label is still written on the preferred side, overlapping
    // something, so that it is not lost.
    plot_label(plot, sides[0].anchor, "quorinp-mt", label, x, y, sides[0].dx, sides[0].dy);
}

void legend_entry(Plot& plot, const std::vector<LegendItem>& items) {
    double x = 504;
    int drawn = 0;
    // Goes from the last item to the first while x moves left, so the items read in their given
    // order from left to right. Empty texts are skipped without counting towards the four.
    for (auto it = items.rbegin(); it != items.rend() && drawn < 4; ++it) {
        if (it->text.empty()) continue;
        ++drawn;
        const std::string t = shorten_text(it->text, 22);
        // Each entry takes 7 units a character plus 30 for the swatch and the gaps. For a
        // three-character text in the rightmost place, the swatch stands at 453 and the text at
        // 469.
        x -= 7 * static_cast<double>(utf8_char_count(t)) + 30;
        plot.top += "<rect class=\"";
        plot.top += it->cls;
        plot.top += "\" x=\"" + svg_num1(x) + "\" y=\"28\" width=\"12\" height=\"10\"/>";
        text_element(plot.top, "quorinp-lt", svg_num1(x + 16), "37", "", t);
        plot.texts.push_back(text_box("start", "quorinp-lt", t, x + 16, 37));
    }
}

void place_label(Canvas& canvas, std::string_view anchor, std::string_view cls, std::string_view text, double x,
                 double y) {
    if (text.empty()) return;
    const double w = estimated_text_width(cls, text);
    const double left = left_edge(anchor, x, w);
    double shift = 0;
    if (left < 4)
        shift = 4 - left;
    else if (left + w > canvas.width - 4)
        shift = (canvas.width - 4) - (left + w);
    // The lower limit is applied last and would win over the upper one; a canvas at least 18 units
    // high keeps the two from crossing.
    const double yy = std::min(std::max(y, 14.0), canvas.height - 4);
    text_element(canvas.markup, cls, svg_num1(x + shift), svg_num1(yy), anchor, text);
}

void value_box(Canvas& canvas, double x, double width) {
    const std::string xs = svg_num1(x), ws = svg_num1(width);
    // The fill comes first so that the outline is painted over it.
    canvas.markup += "<rect class=\"quorinp-ka\" x=\"" + xs + "\" y=\"70.0\" width=\"" + ws + "\" height=\"110.0\"/>";
    canvas.markup +=
        "<rect class=\"quorinp-k\" x=\"" + xs + "\" y=\"70.0\" width=\"" + ws + "\" height=\"110.0\" rx=\"4\"/>";
}

void plot_outline(std::string& out, const Segment& s) {
    std::string d;
    path_step(d, 'M', s.x1, s.y1);
    path_step(d, 'L', s.x2, s.y2);
    trim_trailing_blank(d);
    path_element(out, "quorinp-k", d);
}

// Appends the text exactly as given. Unlike text_element it escapes nothing, so it takes finished
// markup.
void push_text(std::string& out, std::string_view text) { out += text; }

}  // namespace quorin
