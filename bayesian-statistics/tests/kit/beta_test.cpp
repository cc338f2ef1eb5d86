// Tests of src/kit/beta.cpp.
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

TEST(LogBeta, MatchesHighPrecision) {
    struct Case {
        double a, b, expected;
    } cases[] = {
        {2, 3, -2.4849066497880004},        // ln(1/12)
        {1e-08, 1e-08, 19.11382792451231},  // tiny shapes
        {1000000.0, 2000000.0, -1909548.290968533},
        {0.5, 0.5, 1.1447298858494002},  // ln(pi)
        {1e-300, 1.0, 690.7755278982137},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        expect_close(kit::log_beta(V(c.a), V(c.b)), c.expected, 1e-14);
    }
    // An int pair works through the runtime's promotion.
    expect_close(kit::log_beta(V(2), V(3)), -2.4849066497880004, 1e-15);
}

// The prefactor exp(a ln x + b ln(1 - x) - ln B(a, b)) carries a relative error of about
// the size of its exponent times 2^-53, so huge shapes are held to a looser bound.
TEST(RegularizedIncompleteBeta, BothTailsMatchHighPrecision) {
    struct Case {
        double a, b, x, lower, upper;
        double tolerance = 1e-12;
    } cases[] = {
        {2, 3, 0.4, 0.5248, 0.47519999999999996},
        {0.5, 0.5, 0.1, 0.20483276469913345, 0.7951672353008665},
        {2, 5, 0.9, 0.999945, 5.499999999999994e-05},  // upper tail from the symmetric branch
        {0.001, 0.001, 0.5, 0.5, 0.5},                 // tiny shapes
        {1000, 2000, 0.33, 0.3506326761341834, 0.6493673238658165, 1e-11},
        {2, 3, 1e-10, 5.9999999992e-20, 1.0},               // x near 0
        {2, 3, 0.9999999999, 1.0, 4.0000009925845344e-30},  // x near 1: the small tail keeps its digits
        {0.5, 50, 1e-08, 0.0007958922438760519, 0.9992041077561239},
        {200, 0.5, 0.999, 0.5272441070252352, 0.47275589297476484},
        {0.01, 0.02, 0.3, 0.6611784272511073, 0.3388215727488927},
        {3000, 3000, 0.51, 0.9393432364706524, 0.0606567635293476, 1e-11},  // huge shapes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b << ", " << c.x);
        auto [lower, upper] = kit::regularized_incomplete_beta(V(c.a), V(c.b), V(c.x));
        expect_close(lower, c.lower, c.tolerance);
        expect_close(upper, c.upper, c.tolerance);
    }
}

TEST(RegularizedIncompleteBeta, EndsAreExact) {
    struct Case {
        double x;
        double lower, upper;
    } cases[] = {{0.0, 0.0, 1.0}, {-0.5, 0.0, 1.0}, {1.0, 1.0, 0.0}, {1.5, 1.0, 0.0}};
    for (const Case& c : cases) {
        auto [lower, upper] = kit::regularized_incomplete_beta(V(2.0), V(3.0), V(c.x));
        EXPECT_EQ(lower.float_value(), c.lower);
        EXPECT_EQ(upper.float_value(), c.upper);
    }
    // A given complement at or below 0 wins once x > 0.
    auto [lower, upper] = kit::regularized_incomplete_beta(V(2.0), V(3.0), V(0.3), V(0.0));
    EXPECT_EQ(lower.float_value(), 1.0);
    EXPECT_EQ(upper.float_value(), 0.0);
}

TEST(RegularizedIncompleteBeta, UniformIsIdentity) {
    for (double x : {0.001, 0.25, 0.5, 0.75, 0.999}) {
        auto [lower, upper] = kit::regularized_incomplete_beta(V(1), V(1), V(x));
        expect_close(lower, x, 1e-15);
        expect_close(upper, 1 - x, 1e-15);
    }
}

TEST(RegularizedIncompleteBeta, NanFailsAfterTheFullFraction) {
    PyResult r = run([] { return kit::regularized_incomplete_beta(V(2.0), V(3.0), V(std::nan(""))).first; });
    EXPECT_EQ(error_text(r), "Other(\"ArithmeticError\")");
}

TEST(BetaQuantile, MatchesHighPrecision) {
    struct Case {
        double p, a, b, expected, tolerance;
    } cases[] = {
        {0.5, 2, 3, 0.38572756813238956, 1e-14},
        {0.025, 2, 3, 0.06758598648854296, 1e-14},
        {0.975, 2, 3, 0.8058795503167566, 1e-14},
        {1e-10, 2, 3, 4.082494015808333e-06, 1e-12},      // p near 0
        {0.9999999999, 2, 3, 0.9997075768387249, 1e-14},  // p near 1
        {0.3, 0.01, 0.01, 6.428119935718613e-23, 1e-11},  // tiny shapes: the quantile sits at the end
        {0.05, 0.5, 0.5, 0.006155829702431137, 1e-13},
        {0.95, 1000.0, 2000.0, 0.3475508647307177, 1e-13},  // huge shapes
        {0.999999, 3, 0.5, 0.9999999999997156, 1e-15},
        {0.05, 1, 1, 0.05, 1e-15},
        {0.3, 1, 3, 0.11209599825739928, 1e-14},  // 1 - 0.7^(1/3)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p << ", " << c.a << ", " << c.b);
        expect_close(kit::beta_quantile(V(c.p), V(c.a), V(c.b)), c.expected, c.tolerance);
    }
}

TEST(BetaQuantile, EndsAndNan) {
    EXPECT_EQ(kit::beta_quantile(V(0.0), V(2), V(3)).float_value(), 0.0);
    EXPECT_EQ(kit::beta_quantile(V(-1.0), V(2), V(3)).float_value(), 0.0);
    EXPECT_EQ(kit::beta_quantile(V(1.0), V(2), V(3)).float_value(), 1.0);
    EXPECT_EQ(kit::beta_quantile(V(2.0), V(2), V(3)).float_value(), 1.0);
    // NaN takes neither end test; the solver drives the point to the upper end.
    expect_close(kit::beta_quantile(V(std::nan("")), V(2), V(3)), 1.0, 2e-16);
    // p = 1e-300: the quantile (4.0824829046386e-151, mpmath) to full precision.
    expect_close(kit::beta_quantile(V(1e-300), V(2), V(3)), 4.0824829046386302e-151, 1e-13);
}

TEST(BetaPdf, InsideAndAtTheEnds) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double x, a, b, expected;
    } cases[] = {
        {0.4, 2, 3, 1.728}, {0.0, 1, 3, 3.0},  {1.0, 2, 1, 2.0},   {0.0, 0.5, 2, inf},
        {1.0, 2, 2, 0.0},   {-1.0, 1, 3, 3.0}, {2.0, 2, 0.5, inf}, {-0.5, 2, 2, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.a << ", " << c.b);
        expect_close(kit::beta_pdf(V(c.x), V(c.a), V(c.b)), c.expected, 1e-14);
    }
}
}  // namespace
}  // namespace bayes
