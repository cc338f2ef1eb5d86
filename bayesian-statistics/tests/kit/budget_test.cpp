// The work budget as the kit's kernels spend it: units per kernel, and a procedure ended by an
// exhausted budget.
#include <gtest/gtest.h>

#include "kit/kit.hpp"
#include "kit/test_util.hpp"
#include "procedures/procedures.hpp"

namespace bayes {
namespace {

template <class F>
std::uint64_t units_spent(F&& f) {
    std::uint64_t before = quorin::work_budget().counter;
    f();
    return quorin::work_budget().counter - before;
}

TEST(KitWorkBudget, UnitsOfTheKernels) {
    // 15 units before the fraction, 8 to start it, 36 per iteration, 3 after; the
    // iteration counts (1, 3 and 5) come from an independent trace of the fraction.
    EXPECT_EQ(units_spent([] { kit::regularized_incomplete_beta(V(1.0), V(1.0), V(0.3)); }), 62u);
    EXPECT_EQ(units_spent([] { kit::regularized_incomplete_beta(V(2.0), V(3.0), V(0.4)); }), 134u);
    EXPECT_EQ(units_spent([] { kit::regularized_incomplete_beta(V(0.5), V(0.5), V(0.1)); }), 206u);
    // The ends cost their comparisons only.
    EXPECT_EQ(units_spent([] { kit::regularized_incomplete_beta(V(2.0), V(3.0), V(0.0)); }), 2u);
    EXPECT_EQ(units_spent([] { kit::mean_of_list(V::list({V(1.0), V(2.0)})); }), 1u);
    // One comparison per item, one for the minimum length, the subtraction and the test.
    EXPECT_EQ(units_spent([] { kit::require_probability_vector(V::list({V(0.25), V(0.25), V(0.5)}), "p", V()); }), 6u);
    EXPECT_EQ(units_spent([] { kit::require_matrix(V::list({V::list({V(1)})}), "m", V(), V()); }), 0u);
}

TEST(KitWorkBudget, ExhaustedBudgetEndsTheProcedure) {
    quorin::WorkBudget& budget = quorin::work_budget();
    budget.limit = budget.counter + 100;
    budget.exhausted = false;
    PyResult r = beta_hdi(V::dict({{"alpha", V(2.0)}, {"beta", V(2.0)}}).py());
    bool exhausted = budget.exhausted;
    budget.limit = std::numeric_limits<std::uint64_t>::max();
    budget.exhausted = false;
    EXPECT_EQ(kit_test::error_text(r), "Unsupported(\"work limit\")");
    EXPECT_TRUE(exhausted);
}
}  // namespace
}  // namespace bayes
