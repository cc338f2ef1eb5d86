// The plot panel: a line chart body in the fixed frame, with its y range chosen from the data
// (logarithmic when the values span more than three decades, outliers trimmed), labelled
// bands along x, dots where the data are sparse, a legend and one marked point.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "figures/kit.hpp"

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

std::string plot_panel(const std::vector<Curve>& curves, const std::vector<BandSample>& bands,
                       std::string_view x_label, double x_lo, double x_hi, std::string_view y_label,
                       std::optional<std::pair<double, double>> marker, std::string_view marker_label,
                       std::string_view title, bool discrete, bool log_x);
// One series of a bar chart: a value (or none) per category, in category order.
struct Series {
    std::string name;
    std::vector<std::optional<double>> values;
};

// Bars of every series over the categories (a logarithmic y axis past four decades, value
// labels on small charts, the highlighted categories of a one-series chart in the first colour
// and the others grey). Empty without a category or a present value.
std::string grouped_bar_chart(const std::vector<std::string>& categories, const std::vector<Series>& series,
                              const std::vector<std::size_t>& highlight, std::string_view x_label,
                              std::string_view y_label, std::string_view title);

// Path data of one curve; a jump across a pole (opposite signs more than 140.4 units apart)
// starts a new run.
std::string curve_path_data(const std::vector<std::optional<std::pair<double, double>>>& points,
                            const PlotAxis& x_axis, const PlotAxis& y_axis);
// Up to four items (the last four named), right-aligned above the frame.
void push_legend(std::string& out, const std::vector<LegendEntry>& entries);

}  // namespace quorin
