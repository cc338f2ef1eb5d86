// The outputs of a solved answer as the generic figures see them, and the texts that name
// and state them in titles, axis labels and captions.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.hpp"
#include "core/engine.hpp"
#include "core/solve.hpp"
#include "runtime/number_text.hpp"

namespace quorin {

// One output of a solved answer.
struct AnswerOutput {
    std::string name;
    std::string unit;  // "1" means dimensionless
    std::string meaning;
    JsonValue value;
};

// A plotted quantity: a number output, or one element of a list output.
struct OutputRef {
    std::string name;
    std::optional<std::size_t> element;
    friend bool operator==(const OutputRef&, const OutputRef&) = default;
};

// The outputs of the solved answer of a capability: one per values entry for a procedure
// (with the meaning of the capability's output of that name), else the reported quantity.
std::vector<AnswerOutput> resolve_with_inputs(const Engine& engine, std::string_view key, const Answer& answer);
// Every item a JSON number that reads as a finite double; none otherwise.
std::optional<std::vector<double>> json_number_list(const std::vector<JsonValue>& items);
// "yes"/"no" for a boolean, a string of 1 to 48 characters itself; none otherwise.
std::optional<std::string> short_value_text(const JsonValue& value);
// "mean = 2.5 kg", "z = 1 + 2i", "x = [1, 2, 3, 4, ...] m", "significant = yes"; none for
// values that have no short form.
std::optional<std::string> output_line(const AnswerOutput& output);
// The same with the texts of the answer's numbers (answer_number_texts).
std::optional<std::string> output_line(const AnswerOutput& output, const NumberTexts& numbers);
// The texts of every finite number of the outputs (inside lists and objects too) at 4 significant
// digits, or as many more as tell apart those that differ.
NumberTexts answer_number_texts(const std::vector<AnswerOutput>& outputs);
// The same for the values of a solved answer (its single value when it has no values entries).
NumberTexts answer_number_texts(const Answer& answer);
std::optional<double> plotted_output_value(const std::vector<AnswerOutput>& outputs, const OutputRef& ref);
// "Posterior mean (kg)", "Weights, entry 3".
std::string plotted_output_label(const std::vector<AnswerOutput>& outputs, const OutputRef& ref);
// "name" or "name[3]" (the element counted from 1).
std::string ref_short_name(const OutputRef& ref);

// A complex number written as {"re": x, "im": y} with finite parts.
std::optional<std::pair<double, double>> complex_from_json(const JsonValue& value);
// "1.5" or "1 + 2i" / "1 - 2i", each part with 4 significant digits.
std::string complex_text(double re, double im);

// ---- Label texts ----

// First character by its full upper-case mapping ("éclair" -> "Éclair").
std::string capitalise_first(std::string_view text);
// First character lowered unless the first word is one letter or not a capitalised word
// ("CPU load", "pH" and "A value" stay).
std::string lowercase_first(std::string_view text);
// A title or caption begins as a sentence does: its first character upper-cased when its first
// word is an ordinary lower-case word of two letters or more ("credible intervals ...",
// "post-test probability ..."); a symbol or formula ("p", "kappa0 + n", "x^n") stays as it is.
std::string sentence_start(std::string_view text);
// "Posterior mean (kg)" -> "Posterior mean"; unchanged without a trailing " (...)".
std::string drop_parenthetical(std::string_view text);
// "{Text}, as computed" for a text that begins with "the ", else "The computed {text}".
std::string computed_value_phrase(std::string_view text);
// The meaning of the named output, else its name; empty when no output has the name.
std::string output_label_by_name(const std::vector<AnswerOutput>& outputs, std::string_view name);
// "uniform: 0.5", "jeffreys: no answer" for the choices [from, to); a choice marked in
// `not_computed` (its solve was cut by the time limit) reads "haldane: not computed".
std::vector<std::string> choice_value_texts(const std::vector<std::string>& choices,
                                            const std::vector<std::optional<double>>& results, std::size_t from,
                                            std::size_t to, const std::vector<bool>& not_computed = {});

}  // namespace quorin
