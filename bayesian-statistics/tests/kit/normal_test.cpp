// Tests of src/kit/normal.cpp.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "kit/kit.hpp"
#include "kit/test_util.hpp"

namespace bayes {
namespace {

using kit_test::error_text;
using kit_test::expect_close;
using kit_test::run;

// Each reference belongs to the double nearest the written p, which is why 0.975 and 0.025 differ
// in their last digits: 0.975 is stored slightly low and 0.025 slightly high.
TEST(NormalQuantile, MatchesHighPrecision) {
    struct Case {
        double p, expected, tolerance;
    } cases[] = {
        {0.975, 1.9599639845400538, 1e-15}, {0.025, -1.9599639845400543, 1e-15},
        {1e-10, -6.361340902404057, 1e-14}, {0.9999999999999999, 8.209536151601387, 1e-13},
        {0.6, 0.2533471031357997, 1e-14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p);
        expect_close(kit::normal_quantile(V(c.p)), c.expected, c.tolerance);
    }
    // The median must come out as exactly zero, where a relative tolerance would mean nothing.
    EXPECT_EQ(kit::normal_quantile(V(0.5)).float_value(), 0.0);
}

// Far in the tail the solve runs on ln Phi: p = 1e-300 and the smallest subnormal
// (mpmath).
TEST(NormalQuantile, FarTail) {
    expect_close(kit::normal_quantile(V(1e-300)), -37.047096299361201, 1e-14);
    expect_close(kit::normal_quantile(V(5e-324)), -38.467405617144346, 1e-13);
}

TEST(NormalQuantile, RefusesProbabilitiesOutsideTheOpenInterval) {
    // NaN compares false with everything, so a test for p <= 0 or p >= 1 alone would let it
    // through. Both endpoints are listed because their quantiles are infinite.
    for (double p : {0.0, 1.0, -0.5, 1.5, std::nan("")}) {
        EXPECT_EQ(error_text(run([&] { return kit::normal_quantile(V(p)); })),
                  "Value(\"a probability strictly between 0 and 1 is required\")");
        // Three degrees of freedom are valid, so p alone causes this error.
        EXPECT_EQ(error_text(run([&] { return kit::student_t_quantile(V(p), V(3.0)); })),
                  "Value(\"a probability strictly between 0 and 1 is required\")");
    }
}

TEST(StudentTQuantile, MatchesHighPrecision) {
    struct Case {
        double p, nu, expected, tolerance;
    } cases[] = {
        {0.975, 1.0, 12.706204736174694, 1e-13},  // Cauchy: tan(0.475 pi)
        {0.975, 10.0, 2.2281388519862744, 1e-14}, {1e-06, 3.0, -103.29946778041935, 1e-12},
        {0.995, 2.5, 7.163728138948783, 1e-13},   {0.9, 200.0, 1.2857987939948012, 1e-13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p << ", " << c.nu);
        expect_close(kit::student_t_quantile(V(c.p), V(c.nu)), c.expected, c.tolerance);
    }
    EXPECT_EQ(kit::student_t_quantile(V(0.5), V(4.0)).float_value(), 0.0);
    // With one degree of freedom the density at zero is 1/pi.
    expect_close(kit::student_t_pdf(V(0.0), V(1.0)), 0.3183098861837907, 1e-15);
    // The lower tail at -40 is about 4e-350, under the smallest subnormal of about 4.9e-324, so it
    // rounds to zero and the upper tail to one.
    auto [lo, hi] = kit::normal_cdf(V(-40.0));
    EXPECT_EQ(lo.float_value(), 0.0);
    EXPECT_EQ(hi.float_value(), 1.0);
}
}  // namespace
}  // namespace bayes
