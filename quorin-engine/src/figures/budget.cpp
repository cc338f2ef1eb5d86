/*
 * Meters the solves behind one figures request by count, work units and time. A budget is made
 * first and then passed to budgeted_solve, which asks budget_refuses before it counts and runs a
 * solve. The first solve, or the cost handed over for a reused one, sets first_cost, from which
 * the work cap and the later allowances are derived. Later solves set a temporary limit on the
 * shared work counter and add what they used to the budget's totals. The estimate of remaining
 * solves reads those same totals, so a caller can ask whether a figure fits before starting it.
 */
#include "figures/budget.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/value.hpp"

namespace quorin {

namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) { return a > kMax - b ? kMax : a + b; }

bool heavy_with_ms(const EvalBudget& b) { return b.has_ms && b.first_done && b.first_cost >= 20000; }

}  // namespace

EvalBudget make_eval_budget(const Engine& engine, std::string key, std::optional<std::string> target,
                            std::optional<std::uint64_t> budget, std::optional<double> ms, bool clock) {
    EvalBudget b;
    b.engine = &engine;
    b.key = std::move(key);
    b.target = std::move(target);
    // A NaN, infinite, zero or negative time leaves has_ms false, so work_cap divides by ms only
    // when it is positive and finite.
    if (ms && std::isfinite(*ms) && *ms > 0) {
        b.has_ms = true;
        b.ms = *ms;
    }
    b.clock = clock;
    std::uint64_t cap = budget ? *budget : (clock ? 400 : 120);
    cap = std::min<std::uint64_t>(cap, 400);
    if (cap == 0) cap = 1;
    b.max_evaluations = cap;
    b.started = b.now();
    return b;
}

// Neither evaluations nor charged_work changes here: the reused answer sets the unit of cost
// without using up part of the caps.
void reuse_first_solve(EvalBudget& budget, std::uint64_t work) {
    budget.first_done = true;
    budget.first_cost = std::max(work, kMinFirstCost);
}

void restart_clock(EvalBudget& budget) { budget.started = budget.now(); }

std::uint64_t evaluation_cap(const EvalBudget& b) { return heavy_with_ms(b) ? 400 : b.max_evaluations; }

// With a time given, the cap is first_cost times 450 / ms, the factor held to 400: cost 20000 at 9
// ms gives 50 times, or 1,000,000 units. Without one it is one and a half first costs per
// evaluation: 2000 x 400 x 3 / 2 = 1,200,000.
std::uint64_t work_cap(const EvalBudget& b) {
    if (b.has_ms) {
        const double factor = std::min(450.0 / b.ms, 400.0);
        const double cap = static_cast<double>(b.first_cost) * factor;
        if (!(cap > 0)) return 0;  // negative or NaN
        // Converting a double of 2^64 or more to a 64-bit integer is undefined, so such a cap
        // saturates before the cast.
        if (cap >= 18446744073709551616.0) return kMax;
        return static_cast<std::uint64_t>(cap);
    }
    constexpr std::uint64_t kOverflowCap = 9'223'372'036'854'775'807ULL;
    std::uint64_t product;
    if (__builtin_mul_overflow(b.first_cost, b.max_evaluations, &product)) return kOverflowCap;
    if (__builtin_mul_overflow(product, std::uint64_t{3}, &product)) return kOverflowCap;
    return product >> 1;
}

std::int64_t elapsed_micros(const EvalBudget& b) {
    const auto d = b.now() - b.started;
    if (d.count() < 0) return 0;
    return std::chrono::duration_cast<std::chrono::microseconds>(d).count();
}

bool budget_refuses(const EvalBudget& b) {
    if (b.stopped && b.stopped()) return true;
    if (b.evaluations >= evaluation_cap(b)) return true;
    // Before the first solve first_cost is 0 and so is the work cap, which would refuse the very
    // solve that sets it; hence the first_done test.
    if (b.first_done && b.charged_work >= work_cap(b)) return true;
    if (b.clock && elapsed_micros(b) >= kClockLimitMicros) return true;
    return false;
}

std::optional<Answer> budgeted_solve(EvalBudget& b, const std::vector<InputEntry>& inputs) {
    // Cleared ahead of the refusal, so a refused call does not carry the flag of the solve before
    // it. Callers tell a refusal by evaluations staying the same.
    b.last_hit_limit = false;
    if (budget_refuses(b)) return std::nullopt;
    b.evaluations += 1;
    WorkBudget& wb = work_budget();
    const std::uint64_t w0 = wb.counter;
    Answer answer;
    if (!b.first_done) {
        answer = solve(*b.engine, b.key, inputs, b.target);
        const std::uint64_t delta = wb.counter - w0;
        b.first_cost = std::max(delta, kMinFirstCost);
        b.charged_work = b.first_cost;
        b.first_done = true;
    } else {
        const std::uint64_t cap = work_cap(b);
        const std::uint64_t remaining = cap > b.charged_work ? cap - b.charged_work : 0;
        // The larger of one and a half first costs and an eighth of the cap, but no more than what
        // is left. With first cost 2000 and cap 1,200,000 that is 150,000; once 1,100,000 is
        // charged, it shrinks to 100,000.
        std::uint64_t allowance = std::max(b.first_cost + b.first_cost / 2, cap / 8);
        allowance = std::min(allowance, remaining);
        allowance = std::max<std::uint64_t>(allowance, 1);
        wb.limit = saturating_add(w0, allowance);
        wb.exhausted = false;
        // The limit must never outlive this solve, whatever leaves it.
        struct Restore {
            WorkBudget& wb;
            ~Restore() { wb.limit = kMax; }
        } restore{wb};
        answer = solve(*b.engine, b.key, inputs, b.target);
        wb.limit = kMax;
        b.last_hit_limit = wb.exhausted;
        const std::uint64_t delta = wb.counter - w0;
        b.charged_work = saturating_add(b.charged_work, delta);
        b.limited_work = saturating_add(b.limited_work, delta);
        b.limited_count += 1;
        wb.exhausted = false;
        // A solve cut by its limit gives no answer, yet its work has been charged above.
        if (b.last_hit_limit) return std::nullopt;
    }
    if (answer.outcome != outcome::kSolved) return std::nullopt;
    return answer;
}

std::uint64_t remaining_evaluations(const EvalBudget& b) {
    if (b.stopped && b.stopped()) return 0;
    const std::uint64_t cap = evaluation_cap(b);
    std::uint64_t result = b.evaluations >= cap ? 0 : cap - b.evaluations;
    if (b.first_done) {
        std::uint64_t avg = b.first_cost;
        if (b.limited_count > 0) avg = std::max<std::uint64_t>(b.limited_work / b.limited_count, 1);
        const std::uint64_t wc = work_cap(b);
        const std::uint64_t left = wc > b.charged_work ? wc - b.charged_work : 0;
        result = std::min(result, left / std::max<std::uint64_t>(avg, 1));
    }
    if (b.clock) {
        const std::int64_t m = elapsed_micros(b);
        if (m >= kClockLimitMicros) return 0;
        if (b.evaluations > 0) {
            // Average time per solve so far: 10 solves in 50,000 microseconds make 5,000 each, so
            // the 200,000 left allow 40 more.
            const std::uint64_t per = std::max<std::uint64_t>(1, static_cast<std::uint64_t>(m) / b.evaluations);
            result = std::min(result, static_cast<std::uint64_t>(kClockLimitMicros - m) / per);
        }
    }
    return result;
}

}  // namespace quorin
