// The evaluation budget: caps, work allowances and the clock, worked by hand.
#include "figures/budget.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "figures_test_util.hpp"

namespace quorin {
namespace {

using figures_test::engine;
using figures_test::text_input;

std::vector<InputEntry> cost_inputs(double work, double x = 1) {
    return {text_input("x", float_repr(x)), text_input("w", float_repr(work))};
}

// A clock that moves only when a test moves it.
EvalBudget::Clock::time_point g_now{};
EvalBudget::Clock::time_point fake_now() { return g_now; }

EvalBudget budget_with(std::optional<std::uint64_t> count, std::optional<double> ms, bool clock) {
    EvalBudget b = make_eval_budget(engine(), "cost", std::nullopt, count, ms, clock);
    b.now = &fake_now;
    restart_clock(b);
    return b;
}

TEST(EvalBudget, MaxEvaluationsFromTheRequest) {
    struct Case {
        std::optional<std::uint64_t> budget;
        bool clock;
        std::uint64_t max;
    } cases[] = {{std::nullopt, true, 400}, {std::nullopt, false, 120}, {0, true, 1}, {1000, true, 400}, {7, false, 7},
                 {400, false, 400}};
    for (const Case& c : cases)
        EXPECT_EQ(budget_with(c.budget, std::nullopt, c.clock).max_evaluations, c.max)
            << (c.budget ? *c.budget : 999) << " " << c.clock;
}

TEST(EvalBudget, DefaultCapsAndAllowance) {
    EvalBudget b = budget_with(std::nullopt, std::nullopt, true);
    ASSERT_TRUE(budgeted_solve(b, cost_inputs(150)));
    EXPECT_TRUE(b.first_done);
    EXPECT_EQ(b.first_cost, 2000u);  // a cheap first solve still sets room for 2000 units
    EXPECT_EQ(b.charged_work, 2000u);
    EXPECT_EQ(work_cap(b), 600u * 2000u);
    EXPECT_EQ(evaluation_cap(b), 400u);
    // The allowance is the work cap / 8 = 150,000 units, well above 1.5 first costs.
    EXPECT_TRUE(budgeted_solve(b, cost_inputs(140000)));
    EXPECT_FALSE(b.last_hit_limit);
    EXPECT_FALSE(budgeted_solve(b, cost_inputs(160000)));
    EXPECT_TRUE(b.last_hit_limit);
    EXPECT_GE(b.charged_work, 2000u + 140000u + 150000u);  // the failed solve's work still counts
    EXPECT_EQ(b.limited_count, 2u);
    EXPECT_EQ(work_budget().limit, std::numeric_limits<std::uint64_t>::max());
    EXPECT_FALSE(work_budget().exhausted);
}

TEST(EvalBudget, ClockOffCaps) {
    EvalBudget b = budget_with(std::nullopt, std::nullopt, false);
    reuse_first_solve(b, 10000);
    EXPECT_EQ(b.max_evaluations, 120u);
    EXPECT_EQ(work_cap(b), 180u * 10000u);
}

TEST(EvalBudget, BudgetZeroAllowsOneSolve) {
    EvalBudget b = budget_with(0, std::nullopt, true);
    EXPECT_TRUE(budgeted_solve(b, cost_inputs(0)));
    EXPECT_FALSE(budgeted_solve(b, cost_inputs(0)));
    EXPECT_EQ(b.evaluations, 1u);
    EXPECT_EQ(remaining_evaluations(b), 0u);
}

TEST(EvalBudget, MsScalesTheWorkCap) {
    EvalBudget b = budget_with(10, 1.5, true);
    reuse_first_solve(b, 30000);
    EXPECT_EQ(evaluation_cap(b), 400u);  // heavy capability with "ms": the count cap is lifted to 400
    EXPECT_EQ(work_cap(b), 9000000u);    // 30,000 x min(450 / 1.5, 400)
    EvalBudget light = budget_with(10, 1.5, true);
    reuse_first_solve(light, 19999);
    EXPECT_EQ(evaluation_cap(light), 10u);
    EvalBudget tiny = budget_with(std::nullopt, 0.5, true);
    reuse_first_solve(tiny, 2000);
    EXPECT_EQ(work_cap(tiny), 800000u);  // 450 / 0.5 = 900 is held at 400
}

TEST(EvalBudget, ReusedAnswerMakesTheFirstSolveLimited) {
    EvalBudget b = budget_with(std::nullopt, std::nullopt, true);
    reuse_first_solve(b, 500);
    EXPECT_EQ(b.first_cost, 2000u);
    EXPECT_EQ(b.charged_work, 0u);
    EXPECT_TRUE(budgeted_solve(b, cost_inputs(10)));
    EXPECT_EQ(b.limited_count, 1u);
    EXPECT_EQ(b.evaluations, 1u);
}

TEST(EvalBudget, WorkCapRefusesOnceSpent) {
    EvalBudget b = budget_with(4, std::nullopt, false);  // cap 2000 x 4 x 3 / 2 = 12,000
    ASSERT_TRUE(budgeted_solve(b, cost_inputs(0)));
    EXPECT_EQ(work_cap(b), 12000u);
    // allowance = max(3000, 1500) = 3000, at most the 10,000 left
    EXPECT_TRUE(budgeted_solve(b, cost_inputs(2900)));
    EXPECT_FALSE(budgeted_solve(b, cost_inputs(3100)));
    EXPECT_TRUE(b.last_hit_limit);
    EXPECT_GE(b.charged_work, 2000u + 2900u + 3000u);
    EXPECT_TRUE(budgeted_solve(b, cost_inputs(0)));
    EXPECT_FALSE(budgeted_solve(b, cost_inputs(0)));  // the fifth evaluation passes the count cap
}

TEST(EvalBudget, AnswerThatIsNotSolvedCountsButGivesNothing) {
    EvalBudget b = make_eval_budget(engine(), "gate", std::nullopt, std::nullopt, std::nullopt, false);
    EXPECT_FALSE(budgeted_solve(b, {text_input("x", "1")}));
    EXPECT_EQ(b.evaluations, 1u);
    EXPECT_FALSE(b.last_hit_limit);
    auto answer = budgeted_solve(b, {text_input("x", "3.5")});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, "SOLVED");
}

TEST(EvalBudget, TheClockRunsOut) {
    EvalBudget b = budget_with(std::nullopt, std::nullopt, true);
    ASSERT_TRUE(budgeted_solve(b, cost_inputs(0)));
    g_now += std::chrono::microseconds(100000);
    // 1 evaluation in 100 ms: 150 ms left allow one more
    EXPECT_EQ(remaining_evaluations(b), 1u);
    g_now += std::chrono::microseconds(149999);
    EXPECT_FALSE(budget_refuses(b));
    g_now += std::chrono::microseconds(1);
    EXPECT_EQ(remaining_evaluations(b), 0u);
    EXPECT_TRUE(budget_refuses(b));
    EXPECT_FALSE(budgeted_solve(b, cost_inputs(0)));
    EXPECT_EQ(b.evaluations, 1u);

    EvalBudget off = budget_with(std::nullopt, std::nullopt, false);
    g_now += std::chrono::seconds(10);
    EXPECT_TRUE(budgeted_solve(off, cost_inputs(0)));

    // A clock that reads earlier than the start counts as no time passed.
    EvalBudget back = budget_with(std::nullopt, std::nullopt, true);
    g_now -= std::chrono::seconds(5);
    EXPECT_EQ(elapsed_micros(back), 0);
    EXPECT_FALSE(budget_refuses(back));
}

// Work nobody wants any more: once `stopped` says so, every solve is refused and none is left,
// whatever the other limits allow.
TEST(EvalBudget, StoppedWorkIsRefused) {
    EvalBudget b = budget_with(std::nullopt, std::nullopt, false);
    bool stop = false;
    b.stopped = [&] { return stop; };
    ASSERT_TRUE(budgeted_solve(b, cost_inputs(0)));
    EXPECT_EQ(remaining_evaluations(b), 119u);
    stop = true;
    EXPECT_TRUE(budget_refuses(b));
    EXPECT_EQ(remaining_evaluations(b), 0u);
    EXPECT_FALSE(budgeted_solve(b, cost_inputs(0)));
    EXPECT_EQ(b.evaluations, 1u);
}

TEST(EvalBudget, RemainingByCountAndWork) {
    EvalBudget b = budget_with(std::nullopt, std::nullopt, false);
    EXPECT_EQ(remaining_evaluations(b), 120u);
    ASSERT_TRUE(budgeted_solve(b, cost_inputs(0)));
    EXPECT_EQ(remaining_evaluations(b), 119u);  // work: (360,000 - 2,000) / 2,000 = 179
    ASSERT_TRUE(budgeted_solve(b, cost_inputs(40000)));
    // average limited cost is just over 40,000: (360,000 - 42,000 - ...) / 40,000... = 7
    EXPECT_EQ(remaining_evaluations(b), 7u);
}

}  // namespace
}  // namespace quorin
