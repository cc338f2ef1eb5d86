// One swept quantity of the generic figures, and writing a new value of it back into the
// request's inputs in the form the input had (a number with its unit, an integer, one entry of
// a vector or matrix, a number inside a longer text).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/engine.hpp"
#include "core/input.hpp"
#include "figures/answer_texts.hpp"

namespace quorin {

struct SweepSpec {
    bool element = false;   // an entry of a vector or matrix input
    std::size_t index = 0;  // the entry, row-major for a matrix
    std::optional<double> lower;
    std::optional<double> upper;
    std::optional<double> step;
    bool matrix = false;
    std::size_t columns = 0;
    std::string input;
    // For a number inside a text input: the text and the byte range of the number.
    std::optional<std::string> source;
    std::size_t source_begin = 0;
    std::size_t source_end = 0;
    std::string request_unit;  // written back after a new value of a number input
    std::string unit;          // shown with the quantity
    std::string label;
    std::string label2;
    std::vector<double> values;  // all entries of the vector or matrix
    std::vector<OutputRef> plotted;
    std::optional<std::string> verdict;
    std::optional<std::vector<double>> preset;
    double value = 0;
    bool integer = false;
    bool wide = false;
    bool log = false;
    bool scan = false;
};

// The request's inputs with the swept quantity set to x (a text value); the others copied.
std::vector<InputEntry> inputs_with_sweep_value(const std::vector<InputEntry>& inputs, const SweepSpec& spec, double x);
// The request's inputs with one input's value replaced by a text.
std::vector<InputEntry> inputs_with_text(const std::vector<InputEntry>& inputs, std::string_view name,
                                         std::string_view text);
// The leading number of a text and what follows it ("3.5 kg" -> 3.5, "kg"); none without a
// number, for an unreadable one, or when an expression follows ("5 * x").
std::optional<std::pair<double, std::string>> number_and_unit(std::string_view text);
// False when a number input's whole value names a node of a graph input.
bool keep_sweep_candidate(const std::vector<std::string>& node_names, const std::vector<InputDecl>& declared,
                          const SweepSpec& spec);

// ---- Sweep arithmetic ----

// The interval swept around the entered value (steps, log, wide, integer or plain rules),
// narrowed to the bounds and never empty.
std::pair<double, double> sweep_range(const SweepSpec& spec);
// The ascending x values of a sweep of about n points; the entered value always among them.
std::vector<double> sweep_values(const SweepSpec& spec, std::size_t n);
// 0, n-1, then midpoints breadth first: a budget that runs out early still spans the range.
std::vector<std::size_t> bisection_order(std::size_t n);
// "n", "w[3]", "A[2,3]", "the number in text".
std::string input_short_name(const SweepSpec& spec);
// The input's label capitalised and shortened to 52 characters, with " (unit)".
std::string x_axis_label(const SweepSpec& spec);
// n prefix lengths of a text of `chars` characters: all when count >= chars, else spread evenly.
std::vector<std::size_t> prefix_lengths(std::size_t chars, std::size_t count);

}  // namespace quorin
