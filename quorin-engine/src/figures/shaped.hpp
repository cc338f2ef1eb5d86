// Generic figures of answers and inputs of a particular shape: networks of edges, points and
// vectors in the plane, complex numbers, lists of values, objects of named numbers, plain
// numbers of one unit, a category answer over two inputs, and growing prefixes of texts.
// Each builder knows no capability; it gives none when the shapes it draws are absent.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.hpp"
#include "figures/budget.hpp"
#include "figures/generic.hpp"
#include "figures/sweep.hpp"

namespace quorin {

// ---- Small readers and texts ----

// Doubles of the values when every one is a JSON number that reads as finite; none otherwise.
std::optional<std::vector<double>> finite_numbers_from_values(const std::vector<JsonValue>& values);
// The number a text starts with ("-2.5 kg" -> -2.5, "kg"; the minus sign U+2212 counts), and
// the trimmed rest, which must not start an expression. None otherwise.
std::optional<std::pair<double, std::string>> leading_number(std::string_view text);
// "Label (unit)" -> "Label"; unchanged without a trailing " (...)".
std::string strip_unit_suffix(std::string_view text);
// The axis label of an answer value: its meaning (or name), capitalised and shortened to 48
// characters, ", entry k" for an entry, and " (unit)" when it has one.
std::string value_axis_label(const std::vector<AnswerOutput>& values, std::string_view name,
                             std::optional<std::size_t> entry = std::nullopt);
// "The computed posterior mean", "The posterior mean, as computed".
std::string value_title(std::string_view label);
// "w" or "w[1]" (the entry counted from 1).
std::string entry_label(std::string_view name, std::optional<std::size_t> entry);

// The frame of a figure in the plane: one unit as long across as up, every value in view.
struct PlaneFrame {
    PlotAxis x;
    PlotAxis y;
    double px(double v) const { return axis_position(x, v); }
    double py(double v) const { return axis_position(y, v); }
};
PlaneFrame plane_frame(const std::vector<double>& xs, const std::vector<double>& ys);

// ---- Graph ----

// The network of an edges input, or of an answer value named with "edge", with the nodes the
// answer names filled and those the other inputs name ringed.
std::optional<FigurePiece> graph_figure(const AnswerContext& context);

// ---- Points and vectors ----

// A matrix of 1 to 40 rows of 1 to 40 finite numbers, all rows of one length.
std::optional<std::vector<std::vector<double>>> matrix_of_value(const JsonValue& value);
// The rows of a two-column matrix input as points (coloured by a label list), or else the
// two-entry vectors of the inputs and the answer as arrows from the origin.
std::optional<FigurePiece> vectors_figure(const AnswerContext& context);

// ---- Complex numbers ----

struct ComplexTrace {
    std::string name;
    std::vector<std::pair<double, double>> numbers;
};
struct ComplexPoint {
    std::string name;
    double re = 0;
    double im = 0;
};
// {"re": x, "im": y} with finite parts, or a finite number as (x, 0).
std::optional<std::pair<double, double>> complex_value_of(const JsonValue& value);
// "1 + 2i", "0.5 - 0.25i", "3".
std::string complex_number_text(double re, double im);
// The traces as paths, the points as markers with their values, a dashed unit circle on request.
std::string complex_plane_figure(const std::vector<ComplexTrace>& traces, const std::vector<ComplexPoint>& points,
                                 bool circle, std::string_view title);
// How many sweep values the complex-plane figure asks for with r evaluations left (2 to 31).
std::size_t complex_sweep_points(std::uint64_t r);
// The complex values of the answer in the plane, each traced while the first ranked quantity
// is swept (its solves spent from the budget even when the figure is not filed).
std::optional<FigurePiece> complex_candidate(EvalBudget& budget, const AnswerContext& context,
                                             const std::vector<SweepSpec>& ranked);

// ---- Lists and numbers of the answer ----

// Lists of 2 to 400 finite numbers drawn against a rising list, or entry by entry.
std::optional<FigurePiece> value_against_figure(const AnswerContext& context);
// Bars of the numbered members of the first object value with at least `minimum` of them.
std::optional<FigurePiece> named_numbers_figure(const AnswerContext& context, std::size_t minimum);
// Bars of the answer's plain numbers of the most common unit, when there are `minimum` of them.
std::optional<FigurePiece> side_by_side_figure(const AnswerContext& context, std::size_t minimum);

// ---- A category answer over two inputs ----

// The list itself when it has at most n items, else n items spread evenly over it.
std::vector<double> thin_evenly(const std::vector<double>& values, std::size_t n);
// "Meaning (unit)" of a swept quantity.
std::string sweep_axis_label(const SweepSpec& spec);
// The meaning of the first answer value of that name, else the name.
std::string value_meaning(const std::vector<AnswerOutput>& values, std::string_view name);
// The yes/no or short text of the first answer value of that name.
std::optional<std::string> category_of_value(const std::vector<AnswerOutput>& values,
                                             const std::optional<std::string>& name);
// The grid side of the answer map for the evaluations left; 0 when the map does not fit.
std::size_t answer_map_side(std::uint64_t evaluations_left);
// Cells coloured by the category that the answer gives for each pair of values of x and y.
std::optional<FigurePiece> answer_map_figure(EvalBudget& budget, const AnswerContext& context, const SweepSpec& x,
                                             const SweepSpec& y);

// ---- Prefixes of texts ----

struct PrefixText {
    std::string name;
    std::string text;
};
// Up to `count` text inputs of 3 to 400 letters and blanks, in request order.
std::vector<PrefixText> prefix_text_inputs(const AnswerContext& context, std::size_t count);
// Labels of the prefixes of these lengths, shortened from the front to 6 characters.
std::vector<std::string> prefix_labels(const std::vector<std::size_t>& lengths, std::string_view text);

}  // namespace quorin
