// The plot panel: a line chart body in the fixed frame, with its y range chosen from the data
// (logarithmic when the values span more than three decades, outliers trimmed), labelled
// bands along x, dots where the data are sparse, a legend and one marked point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "figures/kit.hpp"
#include "runtime/number_text.hpp"

namespace quorin {

// A named curve; a missing point breaks it.
struct Curve {
    std::string name;
    std::vector<std::optional<std::pair<double, double>>> points;
};

// One sample along x of the shaded bands; consecutive samples with the same label form a band.
struct BandSample {
    double x = 0;
    std::optional<std::string> label;
};

struct LegendEntry {
    std::string name;
    std::string cls;
};

std::string plot_panel(const std::vector<Curve>& curves, const std::vector<BandSample>& bands, std::string_view x_label,
                       double x_lo, double x_hi, std::string_view y_label,
                       std::optional<std::pair<double, double>> marker, std::string_view marker_label,
                       std::string_view title, bool discrete, bool log_x);
// One series of a bar chart: a value (or none) per category, in category order.
struct Series {
    std::string name;
    std::vector<std::optional<double>> values;
};

// Bars of every series over the categories (a logarithmic y axis past four decades, value
// labels on small charts, the highlighted categories of a one-series chart in the first colour
// and the others grey). Empty without a category or a present value. The value labels have 4
// significant digits, or the texts of `numbers` when the bars are an answer's numbers.
std::string grouped_bar_chart(const std::vector<std::string>& categories, const std::vector<Series>& series,
                              const std::vector<std::size_t>& highlight, std::string_view x_label,
                              std::string_view y_label, std::string_view title,
                              const NumberTexts* numbers = nullptr);

// A table of numbers as square cells coloured by sign and shaded by size (numbers written
// when there are at most 144 cells), row labels at the left and column labels underneath.
std::string signed_heat_grid(const std::vector<std::vector<double>>& rows, const std::vector<std::string>& row_labels,
                             const std::vector<std::string>& column_labels, std::string_view title);
// The text itself when it has at most n characters, else ".." and its last n - 2 characters.
std::string tail_label(std::string_view text, std::size_t n);

// A truth table: the variables' bits and each output column's values per row (row r has
// variable k true when bit n-1-k of r is set), the highlighted row framed.
std::string truth_table_grid(const std::vector<std::string>& variables, const std::vector<Series>& columns,
                             std::optional<std::size_t> highlight, std::string_view title);
// A Karnaugh map of the values by row index: the first n/2 variables on the rows, the others
// on the columns, both in Gray-code order.
std::string karnaugh_grid(const std::vector<std::string>& variables, const std::vector<std::optional<double>>& values,
                          std::optional<std::size_t> highlight, std::string_view title);
// The low `width` bits of a number, most significant first ("110" for 6 and 3).
std::string bits_text(std::uint64_t number, std::size_t width);

// Path data of one curve; a jump across a pole (opposite signs more than 140.4 units apart)
// starts a new run.
std::string curve_path_data(const std::vector<std::optional<std::pair<double, double>>>& points, const PlotAxis& x_axis,
                            const PlotAxis& y_axis);
// Up to four items (the last four named), right-aligned above the frame.
void push_legend(std::string& out, const std::vector<LegendEntry>& entries);
// Above the frame's left end, on the legend's line: the figure's work was cut by the request's time
// limit, so what is missing was never computed.
void push_time_limit_note(std::string& out);
inline constexpr std::string_view kTimeLimitNote = "stopped at the time limit";

// ---- The chart kit: ready-made panels for the model's own figures ----

// One series of bars, every value present (the highlighted categories in the first colour and
// the others grey when the list is not empty).
std::string bar_chart(const std::vector<std::string>& categories, const std::vector<double>& values,
                      const std::vector<std::size_t>& highlight, std::string_view x_label, std::string_view y_label,
                      std::string_view title);
// n points from lo to hi, both ends included: geometric when asked and both ends are positive,
// else evenly spaced.
std::vector<double> value_grid(std::size_t n, bool geometric, double lo, double hi);
// Cells shaded by value over ascending x and y coordinates (grid[i][j] at x[i], y[j]; a
// missing value leaves its cell empty), the axes over them, a ring at the marker and the
// shading's range as a legend. Empty without two coordinates each way or a present value.
std::string heatmap_panel(const std::vector<double>& xs, const std::vector<double>& ys,
                          const std::vector<std::vector<std::optional<double>>>& grid, double marker_x, double marker_y,
                          std::string_view x_label, std::string_view y_label, std::string_view title, bool log_x,
                          bool log_y);
// A named list of (x, y) pairs; a pair that is not finite breaks the curve.
struct NamedCurve {
    std::string name;
    std::vector<std::pair<double, double>> points;
};
// The curves over the range of their finite x (and the marker's), as a plot panel. Empty
// without a finite x.
std::string series_plot(const std::vector<NamedCurve>& curves, std::string_view x_label, std::string_view y_label,
                        std::string_view title, std::optional<std::pair<double, double>> marker,
                        std::string_view marker_label, bool log_x);
// A table of texts: headings, then rows (a label and one text per further column), one row
// highlighted. The body and the height it needs.
struct ScoreTable {
    std::string body;
    double height = 0;
};
ScoreTable score_table_panel(const std::vector<std::string>& headings,
                             const std::vector<std::vector<std::string>>& rows, std::optional<std::size_t> highlight,
                             std::string_view title);

}  // namespace quorin
