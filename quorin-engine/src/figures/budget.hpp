// The evaluation budget of one figures request: every re-solve behind a generic figure goes
// through `budgeted_solve`, which meters evaluations, runtime work units and wall time.
//
// The first solve fixes the unit of cost (first_cost, at least 2000 work units). Later solves
// run under a per-solve work allowance on the thread's WorkBudget; the whole request is bound
// by an evaluation cap (at most 400), a work cap, and 250 ms of wall clock while the clock is on.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/engine.hpp"
#include "core/input.hpp"
#include "core/solve.hpp"

namespace quorin {

inline constexpr std::uint64_t kMinFirstCost = 2000;
inline constexpr std::int64_t kClockLimitMicros = 250'000;
// The model's own figures get the same quarter second, counted from the start of the request:
// a nested solve with a long list can take a good part of a second, and 400 of them would keep
// the window waiting for minutes.
inline constexpr std::int64_t kModelFiguresClockMicros = 250'000;

// What bounds the work of a figures request besides the request's own keys.
struct FigureWork {
    // Asked before every further solve, the model's and the generic builders' alike; once it
    // gives true, every further solve is refused (a newer computation has replaced this one).
    std::function<bool()> stopped;
    // While the request's clock is on, a nested solve of the model's figures is refused once the
    // request has run this long.
    std::int64_t model_clock_micros = kModelFiguresClockMicros;
};

struct EvalBudget {
    using Clock = std::chrono::steady_clock;

    bool has_ms = false;
    double ms = 0;
    bool first_done = false;
    std::uint64_t first_cost = 0;
    Clock::time_point started = Clock::now();
    const Engine* engine = nullptr;
    std::string key;
    std::optional<std::string> target;
    std::uint64_t evaluations = 0;
    std::uint64_t max_evaluations = 400;
    std::uint64_t limited_work = 0;
    std::uint64_t limited_count = 0;
    std::uint64_t charged_work = 0;
    bool last_hit_limit = false;
    bool clock = true;
    // Where the time is read; tests replace it to run the clock out without sleeping.
    Clock::time_point (*now)() = &Clock::now;
    // True once the request's figures are no longer wanted: every later solve is refused.
    std::function<bool()> stopped;
};

// A budget for one request: max_evaluations is `budget` when given (0 counts as 1, at most
// 400), else 400 with the clock on and 120 with it off.
EvalBudget make_eval_budget(const Engine& engine, std::string key, std::optional<std::string> target,
                            std::optional<std::uint64_t> budget, std::optional<double> ms, bool clock);
// The request's own answer came from the solved-answer slot: its cost becomes the first cost.
void reuse_first_solve(EvalBudget& budget, std::uint64_t work);
// Starts the wall clock again (the time limit covers the generic figures only).
void restart_clock(EvalBudget& budget);

std::uint64_t evaluation_cap(const EvalBudget& budget);
// Meaningful once first_done.
std::uint64_t work_cap(const EvalBudget& budget);
// Whole microseconds since started; 0 when the clock reads earlier.
std::int64_t elapsed_micros(const EvalBudget& budget);
// Whether the next budgeted_solve would be refused without solving.
bool budget_refuses(const EvalBudget& budget);

// The budget's capability solved with these inputs and its target; the answer only when
// "SOLVED" and within every limit.
std::optional<Answer> budgeted_solve(EvalBudget& budget, const std::vector<InputEntry>& inputs);
// How many more solves the limits would allow, estimated from the costs so far.
std::uint64_t remaining_evaluations(const EvalBudget& budget);

}  // namespace quorin
