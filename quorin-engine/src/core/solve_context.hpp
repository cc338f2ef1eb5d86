// What figure builders are given: the inputs of the solve typed as the capability declares
// them, and further solves (the same capability with changed inputs, sweeps, another
// capability) under one cap per figure request. No operation fails: each gives nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/engine.hpp"
#include "core/input.hpp"
#include "core/solve.hpp"

namespace quorin {

// A numeric input a builder has already read.
struct NumberInput {
    std::string name;
    double value;
};

// A numeric override: the input's name and its new value.
using NumberOverride = std::pair<std::string, double>;

inline constexpr std::size_t kFigureSolveCap = 400;

struct SolveContext {
    // Everything but the two counts is borrowed for the duration of one figures call.
    const Engine& engine;
    std::string_view key;
    const std::vector<InputEntry>& inputs;
    const Answer& answer;
    std::optional<std::string_view> target;
    // Further solves made so far: it only grows, so the cap bounds the whole figure request.
    std::size_t solves = 0;
    std::size_t max_solves = kFigureSolveCap;
    // Asked before every further solve: true refuses it as the cap does (the request has had its
    // time, or nobody wants its figures any more). None refuses nothing.
    std::function<bool()> refuse_more;
    // Solves refused by refuse_more (not by the cap). Once it refuses it goes on refusing, so a
    // figure finished while this is above 0 is the one whose work was cut short.
    mutable std::size_t cut_solves = 0;

    SolveContext(const Engine& engine, std::string_view key, const std::vector<InputEntry>& inputs,
                 const Answer& answer, std::optional<std::string_view> target, std::size_t max_solves = kFigureSolveCap)
        : engine(engine), key(key), inputs(inputs), answer(answer), target(target), max_solves(max_solves) {}

    // The request's inputs with the overrides applied in order (an existing name keeps its
    // place, a new one is appended), solved again with the request's target; only a
    // "SOLVED" answer is given.
    std::optional<Answer> solve_again_with(const std::vector<InputEntry>& overrides);
    // The same with numeric overrides; a value that is not finite gives nothing at once,
    // without spending a solve.
    std::optional<Answer> solve_again_with_numbers(const std::vector<NumberOverride>& overrides);
    // Another capability, with exactly these inputs and no target.
    std::optional<Answer> solve_other(std::string_view other_key, const std::vector<InputEntry>& inputs);
    // (x, y) for every x whose solve gives a finite output; in x order.
    std::vector<std::pair<double, double>> sweep_output(std::string_view input, const std::vector<double>& xs,
                                                        std::string_view output);

    // Whether the request's figures should stop here, for drawing as for solving: its time is up,
    // or nobody wants them any more. Unlike a refused solve, the count of solves plays no part.
    bool figures_stopped() const { return refuse_more && refuse_more(); }

    // The request's input coerced to its declaration; nothing when either is missing or the
    // value does not coerce.
    std::optional<TypedInput> typed_input(std::string_view name) const;
    std::optional<std::string> input_text(std::string_view name) const;
    std::optional<std::vector<double>> input_vector(std::string_view name) const;
    std::optional<std::vector<std::vector<double>>> input_matrix(std::string_view name) const;

private:
    // Whether a further solve would be made; asked before the inputs are copied for it, since a
    // long list costs more to copy than a refusal.
    bool may_solve() const;
    std::optional<Answer> counted_solve(std::string_view solve_key, const std::vector<InputEntry>& solve_inputs,
                                        const std::optional<std::string>& solve_target);
};

// A finite number output of an answer: from its values entries when it has any, else its
// single value when solved_for (or target) is the name.
std::optional<double> answer_number(const Answer& answer, std::string_view name);
// A non-empty list output whose every item is a finite number.
std::optional<std::vector<double>> answer_number_list(const std::vector<ValueEntry>& values, std::string_view name);
bool has_finite_input(const std::vector<NumberInput>& inputs, std::string_view name);

// " Your inputs: a = 1, b = (list)." for the first eight inputs; empty without inputs.
std::string your_inputs_text(const std::vector<InputEntry>& inputs);
std::optional<std::string> display_text_of_input(const InputValue& value);
// At most n characters (n >= 3): a longer text is cut to n - 3 characters and "...".
std::string shorten_text(std::string_view text, std::size_t n);
std::vector<InputEntry> clone_inputs(const std::vector<InputEntry>& inputs);
InputValue clone_input_value(const InputValue& value);

}  // namespace quorin
