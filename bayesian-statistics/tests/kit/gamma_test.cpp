// Tests of src/kit/gamma.cpp.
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

// As for the incomplete beta, the prefactor's exponent bounds the accuracy for huge
// shapes; and the tail formed as 1 minus the other cannot keep more relative digits
// than that difference allows.
TEST(RegularizedIncompleteGamma, BothTailsMatchHighPrecision) {
    struct Case {
        double a, x, p, q;
        double tolerance = 1e-12;
    } cases[] = {
        {1, 1, 0.6321205588285577, 0.36787944117144233},
        {2, 3, 0.8008517265285442, 0.19914827347145578},  // continued fraction at x = a + 1
        {5, 20, 0.9999830552560699, 1.6944743930067385e-05},
        {0.001, 0.5, 0.9994399333435292, 0.0005600666564707498, 1e-11},  // tiny shape; Q = 1 - P
        {3, 1e-08, 1.666666654166667e-25, 1.0},                          // x near 0
        {0.5, 1e-12, 1.1283791670951364e-06, 0.9999988716208329},
        {100, 50, 3.200065324585125e-10, 0.9999999996799934},
        {2, 700, 1.0, 6.911633257175599e-302},                               // far tail
        {10000.0, 10100.0, 0.8413487504471796, 0.15865124955282037, 1e-10},  // huge shape
        {50, 49.5, 0.49052780120162587, 0.5094721987983741},
        {0.01, 30, 1.0, 3.144913227075796e-17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.x);
        auto [p, q] = kit::regularized_incomplete_gamma(V(c.a), V(c.x));
        expect_close(p, c.p, c.tolerance);
        expect_close(q, c.q, c.tolerance);
    }
    auto [p, q] = kit::regularized_incomplete_gamma(V(2), V(-1));
    EXPECT_EQ(p.float_value(), 0.0);
    EXPECT_EQ(q.float_value(), 1.0);
}

TEST(GammaQuantile, MatchesHighPrecision) {
    struct Case {
        double p, a, expected, tolerance;
    } cases[] = {
        {0.5, 1.0, 0.6931471805599453, 1e-15},       {0.9, 1.0, 2.302585092994046, 1e-15},  // the bracket doubles twice
        {1e-10, 3.0, 0.0008436105624847275, 1e-13},                                         // p near 0
        {0.975, 10000.0, 10196.941824999883, 1e-13},                                        // huge shape
        {0.5, 0.01, 4.465535018910355e-31, 1e-11},                                          // tiny shape
        {0.999999, 2.0, 16.68842079082944, 1e-13},                                          // p near 1
        {0.3, 100.0, 94.52429935888071, 1e-14},      {0.9, 100.0, 113.01052385984448, 1e-14},
        {1e-06, 0.5, 7.853981633978594e-13, 1e-12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p << ", " << c.a);
        expect_close(kit::gamma_quantile(V(c.p), V(c.a)), c.expected, c.tolerance);
    }
    EXPECT_EQ(kit::gamma_quantile(V(0.0), V(3.0)).float_value(), 0.0);
    EXPECT_EQ(kit::gamma_quantile(V(-0.1), V(3.0)).float_value(), 0.0);
}

TEST(GammaPdf, ZeroOutsideTheSupport) {
    EXPECT_EQ(kit::gamma_pdf(V(0.0), V(2.0)).float_value(), 0.0);
    EXPECT_EQ(kit::gamma_pdf(V(-1.0), V(2.0)).float_value(), 0.0);
    expect_close(kit::gamma_pdf(V(1.0), V(1.0)), 0.36787944117144233, 1e-15);
}
}  // namespace
}  // namespace bayes
