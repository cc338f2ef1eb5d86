// The generic figures: up to four figures for any solved capability, drawn from nothing but
// its declared inputs, its answer and fresh solves with changed inputs (a curve of the answer
// while one input varies, bars for each choice, figures of text inputs), all under one
// evaluation budget per request. `auto_figures` puts them after the model's own figures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine.hpp"
#include "core/input.hpp"
#include "core/solve.hpp"
#include "figures/answer_texts.hpp"
#include "figures/budget.hpp"
#include "figures/kit.hpp"
#include "figures/sweep.hpp"

namespace quorin {

inline constexpr std::size_t kMaxGenericFigures = 4;
inline constexpr std::size_t kMaxModelFigures = 4;

// What a generic builder draws: a body for a 520 x 340 document, before it becomes a Figure.
struct FigurePiece {
    std::string title;
    std::string body;
    std::string caption;
};

// Wraps a piece as the next generic figure ("{slug_base}-live-{n}", document id
// "quorinr-{slug_base}-{n}", caption followed by inputs_text); dropped once four are there.
void push_generic_figure(std::string_view inputs_text, std::string_view slug_base, std::vector<Figure>& figures,
                         std::string_view kind, std::optional<FigurePiece> piece);

// What every generic builder receives.
struct AnswerContext {
    std::vector<AnswerOutput> outputs;
    std::string primary;
    std::vector<OutputRef> plotted;  // at most 4
    std::string answer_label;        // at most 64 characters
    // The texts of the outputs' numbers, apart where they differ (answer_number_texts).
    NumberTexts numbers{4};
    std::optional<std::string> verdict;
    std::vector<InputDecl> inputs;  // declared, in declaration order
    std::vector<InputEntry> request_inputs;
    // The unit text of each declared input, by position in `inputs`.
    std::vector<std::string> input_units;
};

// The declared inputs of a capability as the generic builders read them (a formula's
// variables become number inputs, bounded below by 0 when their sign says so), with units.
void declared_inputs(const Engine& engine, std::string_view key, std::vector<InputDecl>& decls,
                     std::vector<std::string>& units);
// Outputs, plotted outputs, answer label and verdict of a solved answer; nothing when the
// answer has no outputs.
std::optional<AnswerContext> make_answer_context(const Engine& engine, std::string_view key, const Answer& answer,
                                                 const std::vector<InputEntry>& request_inputs);

// The quantities a figure may sweep, in order, cut to the budget.
std::vector<SweepSpec> sweep_candidates(const AnswerContext& context, const EvalBudget& budget);
// Probes each candidate with trial values, drops those the answer ignores, sets how each is
// swept and ranks them by how strongly the answer reacts.
std::vector<SweepSpec> probe_candidates(const AnswerContext& context, EvalBudget& budget,
                                        std::vector<SweepSpec> candidates);

// The answer while one quantity varies, every other input as entered.
std::optional<FigurePiece> answer_curve_figure(EvalBudget& budget, const AnswerContext& context, const SweepSpec& spec,
                                               std::size_t points);
// The points asked of the first and the second answer curve for r evaluations left.
std::size_t first_curve_points(std::uint64_t r);
std::size_t second_curve_points(std::uint64_t r);

// The answer for every choice of the first choice or boolean input whose answers differ.
std::optional<FigurePiece> choice_bars_figure(EvalBudget& budget, const AnswerContext& context);
// How far each letter of a text input moved in a text output of the same length.
std::optional<FigurePiece> letter_shifts_figure(const AnswerContext& context);
// The answer for growing prefixes of the first text input.
std::optional<FigurePiece> prefix_sweep_figure(EvalBudget& budget, const AnswerContext& context);
// The answer over the prefixes of two text inputs.
std::optional<FigurePiece> prefix_grid_figure(EvalBudget& budget, const AnswerContext& context);
// Bars of the answer for every genotype of every gene of the last of two genotype inputs, and
// the grid over the genotypes of the first gene of the first two.
std::vector<FigurePiece> genotype_figure(EvalBudget& budget, const AnswerContext& context);
// The first matrix output as a grid of signed cells.
std::optional<FigurePiece> matrix_output_figure(const AnswerContext& context);
// The answer for every assignment of true and false to the variables of an assignment list
// or of up to three boolean formulas in text inputs: a truth table, or a Karnaugh map past 4.
std::optional<FigurePiece> truth_table_figure(EvalBudget& budget, const AnswerContext& context);

// The solve of the request that the figures entry found in the thread's solved-answer slot.
struct CachedSolve {
    Answer answer;
    std::uint64_t work = 0;
};

// The model's figures (at most four sound ones) followed by at most four generic figures.
// Never fails: a request that cannot be answered gives an empty list.
std::vector<Figure> auto_figures(const Engine& engine, std::string_view key, const std::vector<InputEntry>& inputs,
                                 const std::optional<std::string>& target, std::optional<std::uint64_t> budget,
                                 std::optional<double> ms, bool clock, std::optional<CachedSolve> solved,
                                 const FigureWork& work = {});

}  // namespace quorin
