// Highest-density intervals and quantiles where their limits share nearly all their digits:
// levels down to the subnormals, shapes from 1e6 to past 1e300, a huge shape beside a far
// larger one, two tiny shapes whose end masses nearly balance the tail; and the number of Monte
// Carlo draws at subnormal spreads. References from gen/interval_extremes.py (mpmath).
#include <cmath>

#include <gtest/gtest.h>

#include "kit/double_kernels.hpp"
#include "kit/kit.hpp"
#include "procedures/procedures.hpp"

namespace bayes {
namespace {

using kit::kernels::Interval;

// 1e-10 relative, or within the subnormal granule where the reference lies among them.
void expect_near(double actual, double expected) {
    if (std::fabs(expected) < 1e-300) {
        EXPECT_NEAR(actual, expected, 1e-300);
        return;
    }
    EXPECT_NEAR(actual, expected, 1e-10 * std::fabs(expected))
        << "relative error " << std::fabs(actual - expected) / std::fabs(expected);
}

void expect_interval(const Interval& got, double lower, double upper, double width) {
    expect_near(got.lower, lower);
    expect_near(got.upper, upper);
    expect_near(got.width, width);
    EXPECT_LE(got.lower, got.upper);
}

struct BetaIntervalCase {
    double a, b, c, lower, upper, width;
};

// The mode from a - 1 and b - 1 (their sum rounds away shapes within 1e-15 of 1), the curvature
// and the density at the mode without overflow where the mode lies near 1e-200, and the width
// of a subnormal level kept.
TEST(IntervalExtremes, TinyLevelBetaIntervalsSitOnTheMode) {
    const BetaIntervalCase cases[] = {
#define TINY_LEVEL_BETA_HDI
#include "gen/interval_extremes.inc"
#undef TINY_LEVEL_BETA_HDI
    };
    for (const BetaIntervalCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b << ", " << c.c);
        expect_interval(kit::kernels::beta_hdi(c.a, c.b, c.c), c.lower, c.upper, c.width);
    }
}

// Past shapes of 1e6 the limits agree in more digits than the width has: the width comes from the
// expansion about the mode, not from their difference.
TEST(IntervalExtremes, HugeBetaShapesKeepTheWidth) {
    const BetaIntervalCase cases[] = {
#define HUGE_BETA_HDI
#include "gen/interval_extremes.inc"
#undef HUGE_BETA_HDI
    };
    for (const BetaIntervalCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b << ", " << c.c);
        expect_interval(kit::kernels::beta_hdi(c.a, c.b, c.c), c.lower, c.upper, c.width);
    }
}

struct QuantileCase {
    double tail, a, b;
    bool lower;
    double expected;
};

V quantile_of(const QuantileCase& c) {
    return c.lower ? kit::beta_quantile(V(c.tail), V(c.a), V(c.b)) : kit::beta_upper_quantile(V(c.tail), V(c.a), V(c.b));
}

// A shape past 1e8 beside one at least 1e10 times larger, where neither the incomplete gamma of
// the limit nor the Beta's own tails settle.
TEST(IntervalExtremes, LopsidedBetaQuantilesFromTheGammaLimit) {
    const QuantileCase cases[] = {
#define LOPSIDED_BETA_QUANTILE
#include "gen/interval_extremes.inc"
#undef LOPSIDED_BETA_QUANTILE
    };
    for (const QuantileCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tail << ", " << c.a << ", " << c.b << (c.lower ? " lower" : " upper"));
        expect_near(quantile_of(c).float_value(), c.expected);
    }
}

// Two tiny shapes and a tail next to the mass at one end: the quantile moves with the tail's
// 20th digit.
TEST(IntervalExtremes, TinyShapeQuantilesNearAnEndMass) {
    const QuantileCase cases[] = {
#define TINY_SHAPE_BETA_QUANTILE
#include "gen/interval_extremes.inc"
#undef TINY_SHAPE_BETA_QUANTILE
    };
    for (const QuantileCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tail << ", " << c.a << ", " << c.b << (c.lower ? " lower" : " upper"));
        expect_near(quantile_of(c).float_value(), c.expected);
    }
}

// The width of the standard gamma's interval may be subnormal where the rate's quotient is not.
TEST(IntervalExtremes, TinyLevelGammaIntervalsKeepTheirWidthAcrossTheRate) {
    struct Case {
        double a, rate, c, lower, upper, width;
    } cases[] = {
#define TINY_LEVEL_GAMMA_HDI
#include "gen/interval_extremes.inc"
#undef TINY_LEVEL_GAMMA_HDI
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.rate << ", " << c.c);
        expect_interval(kit::kernels::gamma_hdi(c.a, c.c, c.rate), c.lower, c.upper, c.width);
    }
}

// ln Gamma of the shape overflows, though the quantiles of such a shape are ordinary.
TEST(IntervalExtremes, GammaShapesPastTheLogGammaRange) {
    const double a = 3.17293771843635e+305;
    EXPECT_EQ(kit::gamma_quantile(V(0.5), V(a)).float_value(), a);  // a - 1/3 + 8 / (405 a)
    PyResult r = gamma_poisson_credible_interval(
        V::dict({{"shape", V(a)}, {"rate", V(17.708607890665263)}, {"counts", V::list({V(0)})},
                 {"level", V(6.874909128118489e-109)}})
            .py());
    ASSERT_TRUE(r.ok());
    expect_near(V(r.value())["lower"].float_value(), a / 18.708607890665263);
}

TEST(IntervalExtremes, MonteCarloDrawsFromSubnormalSpreads) {
    struct Case {
        double sigma, half_width, level, draws;
    } cases[] = {
#define MONTE_CARLO_DRAWS
#include "gen/interval_extremes.inc"
#undef MONTE_CARLO_DRAWS
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sigma << ", " << c.half_width << ", " << c.level);
        PyResult r = monte_carlo_sample_size(
            V::dict({{"sigma", V(c.sigma)}, {"half_width", V(c.half_width)}, {"level", V(c.level)}}).py());
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(to_float(V(r.value())["draws"]).float_value(), c.draws);
    }
}

}  // namespace
}  // namespace bayes
