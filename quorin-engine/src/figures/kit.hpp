// The figure kit: the Figure record, the self-contained SVG document that wraps every
// drawing, and the plot (axes, ticks, marks, labels, legend) and canvas that figure builders
// draw on. Everything here writes markup as text and never fails: points without a finite
// place on an axis, empty texts and degenerate ranges simply draw less.
//
// Markup conventions shared by every operation:
// - documents are 520 units wide; a chart's frame runs from x 96 to 504 and y 44 to 278;
// - computed coordinates are written with one decimal (`svg_num1`), whole constants and the
//   document height in their plain form (`svg_num_plain`);
// - numbers shown to the reader have 4 significant digits (`format_significant`);
// - every text placed in the markup goes through `xml_escape`;
// - a body may hold the placeholder "CLIPID", which `svg_head` replaces by the document's
//   own clip id, so that several figures on one page keep separate clip paths.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorin {

struct SolveContext;

// One figure handed to the desktop.
struct Figure {
    std::string slug;     // identifier within the answer ("beta-credible-interval-density")
    std::string kind;     // sort of figure: "density", "curve", "bars", ...
    std::string title;    // plain text
    std::string svg;      // the complete SVG document
    std::string caption;  // plain text, sentences
};

// ---- Texts and numbers of the markup ----

// & < > " escaped (in that order, so "&" is never escaped twice); the apostrophe is kept.
std::string xml_escape(std::string_view text);
// Fixed point with one decimal, rounded from the exact double, ties to even ("-0.0" kept);
// "NaN", "inf", "-inf" for non-finite values.
std::string svg_num1(double x);
// Shortest round-trip text in positional notation; a whole number has no point ("340").
std::string svg_num_plain(double x);

// The style sheet every document carries inline: 32 rules of "quorinp-" classes.
std::string_view figure_style_sheet();

// The whole SVG document: the svg element (viewBox 0 0 520 H, with H the height rounded
// half away from zero), the style sheet, the escaped title and description, and the body
// with every "CLIPID" replaced by `id` + "-k".
std::string svg_head(std::string_view id, std::string_view title, std::string_view description, double height,
                     std::string_view body);

// A model figure of the capability being answered: slug "{key with - for _}-{kind}", document
// id "quorinm-{slug}", and a caption that gains the SI clause (" In SI units: x = 1235 m.")
// unless it already shows the answer's 4-digit value, then " Your inputs: ...".
Figure make_figure(const SolveContext& context, std::string_view kind, std::string_view title, double height,
                   std::string_view caption, std::string_view body);

// ---- Plot and axes ----

inline constexpr double kFrameLeft = 96;
inline constexpr double kFrameRight = 504;
inline constexpr double kFrameTop = 44;
inline constexpr double kFrameBottom = 278;

// One axis: the data range [lo, hi] mapped onto the document coordinates [pixel_lo, pixel_hi].
struct PlotAxis {
    double lo = 0;
    double hi = 1;
    double pixel_lo = 0;
    double pixel_hi = 1;
    bool log = false;
};

// The document coordinate of a value; not clamped. Not finite when the value has no place
// (a logarithmic axis and a value that is not positive, or a NaN).
double axis_position(const PlotAxis& axis, double v);

// The rectangle a text takes in document units, as the program's faces draw it.
struct TextBox {
    double left = 0, top = 0, right = 0, bottom = 0;
    // Whether the two share more than a hair's breadth.
    bool meets(const TextBox& other) const;
};

// A chart while it is built: the axes markup and three layers of marks. `under` and `marks`
// are clipped to the frame by `finish_plot`; `top` is drawn last and not clipped. `texts` holds
// the boxes of the texts placed on `top`, so that a later one can keep off them.
struct Plot {
    std::string axes;
    std::string under;
    std::string marks;
    std::string top;
    PlotAxis x;
    PlotAxis y;
    std::vector<TextBox> texts;
};

// A chart with both axes drawn. A degenerate linear range is widened (by 1 around 0, else by
// a tenth of |lo|); `pad` adds 6 % of the width on each side (a logarithmic x range is
// divided and multiplied by 1.3). A logarithmic x range with lo <= 0 starts a decade below hi.
Plot new_plot(std::string_view x_label, std::string_view y_label, std::string_view heading, double x_lo, double x_hi,
              double y_lo, double y_hi, bool log_x, bool pad);
// A chart with one row per category, the first at the top: the x axis, the frame, the titles
// and the category names (shortened to 11 characters) right-aligned at x 90.
Plot new_category_plot(const std::vector<std::string>& categories, std::string_view x_label, std::string_view heading,
                       double x_lo, double x_hi, bool pad);

// Grid lines and tick labels of the given axes, the frame, the axis titles (x shortened to 62
// characters, y to 34 and rotated) and the heading; every text fitted inside the picture, and the
// x tick labels thinned out where they would run into each other. For builders that lay out their
// own frame.
void draw_axes(std::string& out, const std::optional<PlotAxis>& x_axis, const std::optional<PlotAxis>& y_axis,
               std::string_view x_label, std::string_view y_label, std::string_view heading);
// Tick values: a 1-2-5 step giving about five intervals (at most 12 ticks) on a linear axis;
// whole decades (at most 6, every s-th decade) on a logarithmic one, or the geometric middle
// when no power of ten lies inside.
std::vector<double> tick_values(const PlotAxis& axis);
// The ticks' labels: 4 significant digits, or as many more as neighbouring ticks need to read apart
// (a range of 1e12 ± 4e6 would label every tick "1e+12").
std::vector<std::string> tick_labels(const std::vector<double>& values);
// The heading text at the top left (class "quorinp-mt"), shortened to end inside the picture;
// nothing for an empty heading.
void plot_heading(std::string& out, std::string_view heading);
// Whether plot_heading writes the heading whole.
bool heading_fits(std::string_view heading);
// The figure body: axes, the clip path "CLIPID", the clipped group of under and marks, top.
std::string finish_plot(const Plot& plot);

// ---- Marks (data coordinates; points without a position are left out) ----

using PlotPoint = std::pair<double, double>;

// A polyline; a gap in the data starts a new "M" run. Layer: marks.
void plot_line(Plot& plot, const std::vector<PlotPoint>& points, std::string_view cls);
// A dashed segment (stroke-dasharray "6 4"). Layer: marks.
void plot_dashed_line(Plot& plot, PlotPoint from, PlotPoint to, std::string_view cls);
// The area between the curve and y = 0. Layer: under.
void plot_band(Plot& plot, const std::vector<PlotPoint>& points, std::string_view cls);
// A closed polygon: fill to under, outline to marks; an empty class draws nothing of its part.
void plot_area(Plot& plot, const std::vector<PlotPoint>& points, std::string_view fill_class,
               std::string_view outline_class);
// A circle; the radius is in document units. Layer: marks.
void plot_circle(Plot& plot, std::string_view cls, double x, double y, double radius);
// A stem from y = 0 to each point with a dot at the point. Layer: marks.
void plot_stems(Plot& plot, const std::vector<PlotPoint>& points, std::string_view cls);
// A dashed vertical line across the frame (line to marks) with an optional label at its top
// (to top), placed right of the line unless it would pass the frame.
void plot_vline(Plot& plot, std::string_view cls, std::string_view label, double x);

// ---- Labels, markers, legend ----

// One legend entry: its text and the class of its colour swatch.
struct LegendItem {
    std::string text;
    std::string_view cls;
};

// Estimated width of a text in a class: 7.9 units a character for "quorinp-vt", the monospace
// face's 9.03 at the 15 units of "quorinp-mt", 7.2 for every other class.
double estimated_text_width(std::string_view cls, std::string_view text);
// The width of a text as the program draws it: its built-in faces (DejaVu Sans, Sans Bold and Sans
// Mono) at the size and weight that the style sheet gives the class (12-unit sans without one).
double drawn_text_width(std::string_view cls, std::string_view text);
// The text itself when it is drawn at most `width` wide; else shortened as `shorten_text` does, to
// the most characters that fit (at least its "...").
std::string fitted_text(std::string_view cls, std::string_view text, double width);
// The same for any face: `advance` gives a character's width and `fits` whether a summed width
// fits. Each character is measured once, so a text of any length costs one pass.
std::string cut_to_fit(std::string_view text, const std::function<double(char32_t)>& advance,
                       const std::function<bool(double)>& fits);

// A text at a data point shifted by (dx, dy), moved back inside x 98..502 and y 57..274.
void plot_label(Plot& plot, std::string_view anchor, std::string_view cls, std::string_view text, double x, double y,
                double dx, double dy);
// Where `plot_label` would put that text; none when it would draw nothing.
std::optional<TextBox> plot_label_box(const Plot& plot, std::string_view anchor, std::string_view cls,
                                      std::string_view text, double x, double y, double dx, double dy);
// Whether a box meets none of the texts placed on the plot.
bool free_of_texts(const Plot& plot, const TextBox& box);
// A marker circle at a data point with its label 10 units right of it and 9 higher (left of
// it when it would pass x 504); when a text placed before is there, the label takes the other
// side, or goes below the marker.
void plot_marker(Plot& plot, std::string_view label, double x, double y);
// Up to four items (the last four with text), right-aligned in the strip above the frame.
void legend_entry(Plot& plot, const std::vector<LegendItem>& items);

// ---- Canvas: free drawing without axes ----

struct Canvas {
    std::string markup;
    double width = 520;
    double height = 340;  // at least 18
};

// A text at a document position, moved back inside 4 units from the sides and y 14..height-4.
void place_label(Canvas& canvas, std::string_view anchor, std::string_view cls, std::string_view text, double x,
                 double y);
// A faint box with a rounded outline, 110 units high from y 70.
void value_box(Canvas& canvas, double x, double width);

struct Segment {
    double x1, y1, x2, y2;
};
// A straight grey stroke between two document points.
void plot_outline(std::string& out, const Segment& segment);
void push_text(std::string& out, std::string_view text);

}  // namespace quorin
