// The kit's quantiles and highest-density intervals against 50-digit references at
// ordinary and extreme arguments (gen/kernel_references.py writes the table): tiny
// and large shapes, tails from 1e-300 up, levels within 1e-12 of 1.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kit/double_double.hpp"
#include "kit/double_kernels.hpp"
#include "kit/kit.hpp"
#include "kit/test_util.hpp"
#include "procedures/procedures.hpp"

namespace bayes {
namespace {

using kit_test::expect_close;
using kit_test::value_error;

constexpr double kRelative = 1e-10;

// ln B(a, b) where lgamma(a) + lgamma(b) - lgamma(a + b) would cancel digits away: its
// error stays at a few units of the last place of the result.
TEST(KernelReferences, LogBeta) {
    struct Case {
        double a, b, expected;
    } cases[] = {
#define LOG_BETA
#include "gen/kernel_references.inc"
#undef LOG_BETA
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        expect_close(kit::log_beta(V(c.a), V(c.b)), c.expected, 1e-14);
    }
}

TEST(KernelReferences, BetaQuantile) {
    struct Case {
        double tail, a, b;
        bool lower;
        double expected;
    } cases[] = {
#define BETA_QUANTILE
#include "gen/kernel_references.inc"
#undef BETA_QUANTILE
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tail << ", " << c.a << ", " << c.b << (c.lower ? " lower" : " upper"));
        V x = c.lower ? kit::beta_quantile(V(c.tail), V(c.a), V(c.b))
                      : kit::beta_upper_quantile(V(c.tail), V(c.a), V(c.b));
        expect_close(x, c.expected, kRelative);
    }
}

// Shapes from 1e8 on, where the incomplete gamma's series and fraction stop converging (near
// 2e8) and the expansions in 1 / sqrt(a) take over, hold to a few units of the last place, from
// tails of 1e-300 to the median (gen/huge_gamma_references.py sums the tails in mpmath).
TEST(KernelReferences, GammaQuantile) {
    struct Case {
        double tail, a;
        bool lower;
        double expected;
    };
    const std::vector<Case> ordinary = {
#define GAMMA_QUANTILE
#include "gen/kernel_references.inc"
#undef GAMMA_QUANTILE
    };
    const std::vector<Case> huge_shape = {
#define HUGE_GAMMA_QUANTILE
#include "gen/huge_gamma_references.inc"
#undef HUGE_GAMMA_QUANTILE
    };
    for (const auto& [cases, relative] : {std::pair{&ordinary, kRelative}, std::pair{&huge_shape, 1e-15}}) {
        for (const Case& c : *cases) {
            SCOPED_TRACE(testing::Message() << c.tail << ", " << c.a << (c.lower ? " lower" : " upper"));
            V x = c.lower ? kit::gamma_quantile(V(c.tail), V(c.a)) : kit::gamma_upper_quantile(V(c.tail), V(c.a));
            expect_close(x, c.expected, relative);
        }
    }
}

TEST(KernelReferences, NormalQuantile) {
    struct Case {
        double p, expected;
    } cases[] = {
#define NORMAL_QUANTILE
#include "gen/kernel_references.inc"
#undef NORMAL_QUANTILE
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p);
        expect_close(kit::normal_quantile(V(c.p)), c.expected, 1e-14);
        // the upper quantile by symmetry, exact where 1 - p is
        if (c.p >= 1e-16) expect_close(kit::kernels::normal_quantile(1.0 - c.p, c.p), -c.expected, 1e-14);
    }
}

TEST(KernelReferences, StudentTQuantile) {
    struct Case {
        double q, nu, expected;
    } cases[] = {
#define STUDENT_T_QUANTILE
#include "gen/kernel_references.inc"
#undef STUDENT_T_QUANTILE
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.q << ", " << c.nu);
        expect_close(kit::kernels::student_t_quantile(1.0 - c.q, c.q, c.nu), c.expected, kRelative);
        expect_close(kit::kernels::student_t_quantile(c.q, 1.0 - c.q, c.nu), -c.expected, kRelative);
    }
}

TEST(KernelReferences, HighestDensityIntervals) {
    struct BetaCase {
        double a, b, c, lower, upper;
    } beta_cases[] = {
#define BETA_HDI
#include "gen/kernel_references.inc"
#undef BETA_HDI
    };
    for (const BetaCase& c : beta_cases) {
        SCOPED_TRACE(testing::Message() << "beta " << c.a << ", " << c.b << ", " << c.c);
        kit::kernels::Interval hdi = kit::kernels::beta_hdi(c.a, c.b, c.c);
        expect_close(hdi.lower, c.lower, kRelative);
        expect_close(hdi.upper, c.upper, kRelative);
    }
    struct GammaCase {
        double a, c, lower, upper;
    } gamma_cases[] = {
#define GAMMA_HDI
#include "gen/kernel_references.inc"
#undef GAMMA_HDI
    };
    for (const GammaCase& c : gamma_cases) {
        SCOPED_TRACE(testing::Message() << "gamma " << c.a << ", " << c.c);
        kit::kernels::Interval hdi = kit::kernels::gamma_hdi(c.a, c.c);
        expect_close(hdi.lower, c.lower, kRelative);
        expect_close(hdi.upper, c.upper, kRelative);
    }
}

// The double-double logarithm, log-gamma and digamma to 30 digits of their largest term.
TEST(KernelReferences, DoubleDouble) {
    struct Case {
        double x, log_hi, log_lo, lgamma_hi, lgamma_lo, psi_hi, psi_lo;
    } cases[] = {
#define DOUBLE_DOUBLE
#include "gen/kernel_references.inc"
#undef DOUBLE_DOUBLE
    };
    using kit::kernels::DoubleDouble;
    auto expect_dd = [](const DoubleDouble& got, double hi, double lo, double scale, const char* what) {
        double error = (got.hi - hi) + (got.lo - lo);
        EXPECT_LE(std::fabs(error), 2e-30 * std::max({std::fabs(hi), scale, 1e-300})) << what;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x);
        expect_dd(kit::kernels::log_dd(c.x), c.log_hi, c.log_lo, 1.0, "ln");
        // below 32 the recurrence cancels terms of about 100
        expect_dd(kit::kernels::lgamma_dd(c.x), c.lgamma_hi, c.lgamma_lo, 100.0, "ln Gamma");
        expect_dd(kit::kernels::digamma_dd(c.x), c.psi_hi, c.psi_lo, 1.0, "psi");
        // e^(ln x) gives x back to 31 digits
        expect_dd(kit::kernels::exp_dd(DoubleDouble(c.log_hi, c.log_lo)), c.x, 0.0, 0.0, "exp");
    }
}

// Two ends where one tail is tiny, each tail to 1e-12 relative, with the logarithm of the small
// one, and the same of the mirror image Beta(b, a) at 1 - x. Near the small shape's end of a huge
// shape both tails come from the Gamma limit (the fraction in the complement kept only about
// 1e-16 / x of its digits). With a vanishing shape nearly all the mass lies on one side of the
// switch point between the two fractions: the small tail beyond it comes from its own fraction
// (as 1 minus the other it kept 1e-14 / tail of its digits, and came out negative for a shape of
// 1e-300).
TEST(KernelReferences, BetaTailsWhereOneTailIsTiny) {
    struct Case {
        double a, b, x, lower, upper;
    };
    const std::vector<Case> huge_shape = {
#define BETA_TAILS_HUGE_SHAPE
#include "gen/kernel_references.inc"
#undef BETA_TAILS_HUGE_SHAPE
    };
    const std::vector<Case> vanishing_shape = {
#define BETA_TAILS_VANISHING_SHAPE
#include "gen/kernel_references.inc"
#undef BETA_TAILS_VANISHING_SHAPE
    };
    for (const auto* cases : {&huge_shape, &vanishing_shape}) {
        for (const Case& c : *cases) {
            SCOPED_TRACE(testing::Message() << c.a << ", " << c.b << ", " << c.x);
            const bool lower_small = c.lower < c.upper;
            kit::kernels::Tails t = kit::kernels::Beta(c.a, c.b).tails(c.x, 1.0 - c.x);
            expect_close(t.lower, c.lower, 1e-12);
            expect_close(t.upper, c.upper, 1e-12);
            expect_close(lower_small ? t.log_lower : t.log_upper, std::log(lower_small ? c.lower : c.upper), 1e-12);
            kit::kernels::Tails m = kit::kernels::Beta(c.b, c.a).tails(1.0 - c.x, c.x);
            expect_close(m.upper, c.lower, 1e-12);
            expect_close(m.lower, c.upper, 1e-12);
            expect_close(lower_small ? m.log_upper : m.log_lower, std::log(lower_small ? c.lower : c.upper), 1e-12);
        }
    }
}

// Past shapes of about 1e154 the fraction's terms overflow. Where the tail then lies below the
// smallest double it is 0 and the other 1; at the mean it stays refused.
TEST(KernelReferences, BetaTailsBeyondTheDoubles) {
    struct Case {
        double a, b, x;
        bool lower_vanishes;
    } cases[] = {{1e300, 1, 0.3, true}, {1, 1e300, 0.3, false}, {1e200, 1e200, 0.3, true}, {1e200, 1e200, 0.7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b << ", " << c.x);
        kit::kernels::Tails t = kit::kernels::Beta(c.a, c.b).tails(c.x, 1.0 - c.x);
        EXPECT_EQ(c.lower_vanishes ? t.lower : t.upper, 0.0);
        EXPECT_EQ(c.lower_vanishes ? t.upper : t.lower, 1.0);
        EXPECT_LT(c.lower_vanishes ? t.log_lower : t.log_upper, -745.0);
    }
    // At the mean of two equal shapes of 1e200 the asymptotic expansion holds: a half each.
    kit::kernels::Tails middle = kit::kernels::Beta(1e200, 1e200).tails(0.5, 0.5);
    EXPECT_DOUBLE_EQ(middle.lower, 0.5);
    EXPECT_DOUBLE_EQ(middle.upper, 0.5);
}

// psi(x + y) - psi(x) to a few units of its last place, also where the two digammas agree in
// all their digits (x of 1e300 and y of 1, or y of 1e-300).
TEST(KernelReferences, DigammaRise) {
    struct Case {
        double x, y, expected;
    } cases[] = {
#define DIGAMMA_RISE
#include "gen/kernel_references.inc"
#undef DIGAMMA_RISE
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        expect_close(kit::kernels::digamma_rise(c.x, c.y), c.expected, 1e-14);
    }
}

// ln B(x, y) of arguments rounded to a double (1e300 + 3, 2^53 + 1) lies within the bound the
// kernel gives, and that bound is near the result's last place.
TEST(KernelReferences, LogBetaOfRoundedArguments) {
    struct Case {
        double x_hi, x_lo, y_hi, y_lo, expected;
    } cases[] = {
#define LOG_BETA_ROUNDED
#include "gen/kernel_references.inc"
#undef LOG_BETA_ROUNDED
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x_hi << " + " << c.x_lo << ", " << c.y_hi << " + " << c.y_lo);
        const kit::kernels::Bounded got = kit::kernels::log_beta_bounded({c.x_hi, c.x_lo}, {c.y_hi, c.y_lo});
        EXPECT_LE(std::fabs(got.value - c.expected), got.error);
        EXPECT_LE(got.error, 1e-13 * std::max(1.0, std::fabs(c.expected)));
    }
}

// Answers that used to come back many orders of magnitude off.
TEST(KernelReferences, ExtremeAnswersOfTheProcedures) {
    // Beta(0.01, 1) has F(x) = x^0.01: the lower limit at level 0.9 is p^100 with
    // p = 0.5 * (1 - 0.9) = 0.04999999999999999 (mpmath).
    PyResult beta = beta_credible_interval(V::dict({{"alpha", V(0.01)}, {"beta", V(1.0)}, {"level", V(0.9)}}).py());
    ASSERT_TRUE(beta.ok());
    expect_close(V(beta.value())["lower"], 7.888609052209943e-131, 1e-11);
    // At the smallest shape every quantile lies far below the smallest double (for
    // Beta(a, 1) the upper limit is 0.975^(1 / a)): all three limits are 0, at once.
    PyResult tiny[] = {gamma_credible_interval(V::dict({{"shape", V(5e-324)}, {"rate", V(1.0)}}).py()),
                       beta_credible_interval(V::dict({{"alpha", V(5e-324)}, {"beta", V(1.0)}}).py())};
    for (const PyResult& r : tiny) {
        ASSERT_TRUE(r.ok());
        for (const char* key : {"lower", "upper", "median"}) EXPECT_EQ(V(r.value())[key].float_value(), 0.0);
    }
    // Beta(5e8 + 1, 5e8 + 1) is symmetric about 1/2.
    auto [lower, upper] = kit::regularized_incomplete_beta(V(5e8 + 1), V(5e8 + 1), V(0.5));
    expect_close(lower, 0.5, 1e-10);
    expect_close(upper, 0.5, 1e-10);
    // The mass outside an interval at level 1 - 1e-12 is 5e-13 on each side, not
    // 1 - 0.5 * (1 + c) = 5.00044e-13: for the uniform the limits are the masses.
    PyResult uniform =
        beta_credible_interval(V::dict({{"alpha", V(1.0)}, {"beta", V(1.0)}, {"level", V(1.0 - 1e-12)}}).py());
    ASSERT_TRUE(uniform.ok());
    expect_close(V(uniform.value())["lower"], 0.5 * (1.0 - (1.0 - 1e-12)), 1e-11);
    // (the cleaned upper limit is 1.0 to 12 digits; the kernel's keeps the mass)
    double mass = 0.5 * (1.0 - (1.0 - 1e-12));
    expect_close(1.0 - kit::beta_upper_quantile(V(mass), V(1.0), V(1.0)).float_value(), mass, 3e-4);
}

// Huge shapes: symmetric and asymptotic values that need no reference table, and the
// refusal where the fractions cannot give 1e-10.
TEST(KernelReferences, HugeShapes) {
    // Every count is equally likely under a uniform prior: the evidence is 1 / (n + 1).
    PyResult evidence = beta_binomial_evidence(
        V::dict({{"alpha", V(1.0)}, {"beta", V(1.0)}, {"successes", V(300000000)}, {"trials", V(1000000000)}}).py());
    ASSERT_TRUE(evidence.ok());
    expect_close(V(evidence.value())["marginal_likelihood"], 1.0 / (1e9 + 1.0), 1e-11);
    // Symmetric Beta: the median is 1/2.
    expect_close(kit::beta_quantile(V(0.5), V(1e10), V(1e10)), 0.5, 1e-10);
    // Gamma median a - 1/3 + 8 / (405 a) + O(1 / a^2).
    expect_close(kit::gamma_quantile(V(0.5), V(1e8)), 1e8 - 1.0 / 3 + 8 / (405 * 1e8), 1e-14);
    // Past the shapes the series and the fraction can reach, the Cornish-Fisher limits: the
    // 2.5% and 97.5% points are a + z sqrt(a) + (z^2 - 1) / 3 + O(1 / sqrt(a)).
    const double z = 1.959963984540054;
    expect_close(kit::gamma_quantile(V(0.025), V(1e12)), 1e12 - z * 1e6 + (z * z - 1) / 3, 1e-15);
    expect_close(kit::gamma_upper_quantile(V(0.025), V(1e12)), 1e12 + z * 1e6 + (z * z - 1) / 3, 1e-15);
    EXPECT_TRUE(gamma_credible_interval(V::dict({{"shape", V(1e12)}, {"rate", V(1.0)}}).py()).ok());
    // Where the fraction would lose the digits, the asymptotic expansion: the symmetric interval
    // is 1/2 -+ z sd up to terms of order z^3 sd / (a + b), 1e-20 here.
    PyResult symmetric = beta_credible_interval(V::dict({{"alpha", V(1e13)}, {"beta", V(1e13)}}).py());
    ASSERT_TRUE(symmetric.ok());
    const double sd = std::sqrt(0.25 / (2e13 + 1.0));
    expect_close(V(symmetric.value())["lower"], 0.5 - z * sd, 1e-11);
    expect_close(V(symmetric.value())["upper"], 0.5 + z * sd, 1e-11);
    // Far from the mean the fraction is short, and huge shapes are answered.
    kit::kernels::Interval hdi = kit::kernels::beta_hdi(1e13, 3e13, 0.95);
    expect_close(hdi.lower, 0.25 - 1.959963984540054 * std::sqrt(0.25 * 0.75 / 4e13), 1e-8);
}

// Highest-density intervals of gamma shapes from 1e8, from the expansions in 1 / sqrt(a), up to
// the largest level below 1, to a few units of the last place (gen/huge_gamma_references.py).
TEST(KernelReferences, HugeGammaShapes) {
    struct Interval {
        double a, c, lower, upper, width;
    } intervals[] = {
#define HUGE_GAMMA_HDI
#include "gen/huge_gamma_references.inc"
#undef HUGE_GAMMA_HDI
    };
    for (const Interval& c : intervals) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.c);
        kit::kernels::Interval hdi = kit::kernels::gamma_hdi(c.a, c.c);
        expect_close(hdi.lower, c.lower, 1e-15);
        expect_close(hdi.upper, c.upper, 1e-15);
        expect_close(hdi.width, c.width, 1e-14);
    }
}

TEST(KernelReferences, CentralQuantilesAtBothEnds) {
    // z with P(|Z| <= z) = c: c sqrt(pi / 2) (1 + pi c^2 / 24) for tiny c; the tail
    // quantile of (1 - c) / 2 near 1 (mpmath).
    expect_close(kit::kernels::normal_central_quantile(1e-12), 1.2533141373155e-12, 1e-12);
    expect_close(kit::kernels::normal_central_quantile(0.95), 1.959963984540054, 1e-15);
    expect_close(kit::kernels::normal_central_quantile(1.0 - 1e-12), 7.130506848171324, 1e-4);
    // Student t with nu = 1 (Cauchy): t = tan(pi c / 2).
    expect_close(kit::kernels::student_t_central_quantile(1e-9, 1.0), std::tan(M_PI * 1e-9 / 2), 1e-12);
    expect_close(kit::kernels::student_t_central_quantile(0.95, 1.0), 12.706204736174694, 1e-13);
    // A mass whose t^2 / (nu + t^2) lies below the doubles: the flat density's c / (2 f(0)).
    expect_close(kit::kernels::student_t_central_quantile(1e-300, 1.0), M_PI / 2 * 1e-300, 1e-15);
}

}  // namespace
}  // namespace bayes
