// The numeric kernels against values computed independently at high precision
// (mpmath, 60 digits), at their hard points: tiny and huge shapes, x near 0 and 1,
// p near 0 and 1.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "kit/kit.hpp"
#include "kit_test_util.hpp"

namespace bayes {
namespace {

using kit_test::expect_close;
using kit_test::error_text;
using kit_test::run;

TEST(LogBeta, MatchesHighPrecision) {
  struct Case {
    double a, b, expected;
  } cases[] = {
      {2, 3, -2.4849066497880004},           // ln(1/12)
      {1e-08, 1e-08, 19.11382792451231},     // tiny shapes
      {1000000.0, 2000000.0, -1909548.290968533},
      {0.5, 0.5, 1.1447298858494002},        // ln(pi)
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
      {0.001, 0.001, 0.5, 0.5, 0.5},                  // tiny shapes
      {1000, 2000, 0.33, 0.3506326761341834, 0.6493673238658165, 1e-11},
      {2, 3, 1e-10, 5.9999999992e-20, 1.0},            // x near 0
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
  PyResult r = run([] {
    return kit::regularized_incomplete_beta(V(2.0), V(3.0), V(std::nan(""))).first;
  });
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
  // For p = 1e-300 (true quantile about 4.1e-151) each iteration only halves the point:
  // the 400-iteration limit ends the solve far above the quantile, without an error.
  double tiny = kit::beta_quantile(V(1e-300), V(2), V(3)).float_value();
  EXPECT_GT(tiny, 1e-125);
  EXPECT_LT(tiny, 1e-118);
}

TEST(BetaPdf, InsideAndAtTheEnds) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double x, a, b, expected;
  } cases[] = {
      {0.4, 2, 3, 1.728}, {0.0, 1, 3, 3.0}, {1.0, 2, 1, 2.0},   {0.0, 0.5, 2, inf},
      {1.0, 2, 2, 0.0},   {-1.0, 1, 3, 3.0}, {2.0, 2, 0.5, inf}, {-0.5, 2, 2, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.a << ", " << c.b);
    expect_close(kit::beta_pdf(V(c.x), V(c.a), V(c.b)), c.expected, 1e-14);
  }
}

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
      {3, 1e-08, 1.666666654166667e-25, 1.0},                    // x near 0
      {0.5, 1e-12, 1.1283791670951364e-06, 0.9999988716208329},
      {100, 50, 3.200065324585125e-10, 0.9999999996799934},
      {2, 700, 1.0, 6.911633257175599e-302},  // far tail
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
      {0.5, 1.0, 0.6931471805599453, 1e-15},
      {0.9, 1.0, 2.302585092994046, 1e-15},   // the bracket doubles twice
      {1e-10, 3.0, 0.0008436105624847275, 1e-13},  // p near 0
      {0.975, 10000.0, 10196.941824999883, 1e-13},  // huge shape
      {0.5, 0.01, 4.465535018910355e-31, 1e-11},    // tiny shape
      {0.999999, 2.0, 16.68842079082944, 1e-13},    // p near 1
      {0.3, 100.0, 94.52429935888071, 1e-14},
      {0.9, 100.0, 113.01052385984448, 1e-14},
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

TEST(NormalQuantile, MatchesHighPrecision) {
  struct Case {
    double p, expected, tolerance;
  } cases[] = {
      {0.975, 1.9599639845400538, 1e-15},
      {0.025, -1.9599639845400543, 1e-15},
      {1e-10, -6.361340902404057, 1e-14},
      {0.9999999999999999, 8.209536151601387, 1e-13},
      {0.6, 0.2533471031357997, 1e-14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p);
    expect_close(kit::normal_quantile(V(c.p)), c.expected, c.tolerance);
  }
  EXPECT_EQ(kit::normal_quantile(V(0.5)).float_value(), 0.0);
}

// Far in the tail each Newton step from the right moves by about 1/|x|, so for
// p = 1e-300 (true quantile -37.0470962993612) the 400 iterations end short of it: the
// value reached is returned, not an error.
TEST(NormalQuantile, IterationLimitIsNotAnError) {
  V z = kit::normal_quantile(V(1e-300));
  ASSERT_TRUE(z.is_float());
  EXPECT_LT(z.float_value(), -20.0);
  EXPECT_GT(z.float_value(), -37.0470962993612);
}

TEST(NormalQuantile, RefusesProbabilitiesOutsideTheOpenInterval) {
  for (double p : {0.0, 1.0, -0.5, 1.5, std::nan("")}) {
    EXPECT_EQ(error_text(run([&] { return kit::normal_quantile(V(p)); })),
              "Value(\"a probability strictly between 0 and 1 is required\")");
    EXPECT_EQ(error_text(run([&] { return kit::student_t_quantile(V(p), V(3.0)); })),
              "Value(\"a probability strictly between 0 and 1 is required\")");
  }
}

TEST(StudentTQuantile, MatchesHighPrecision) {
  struct Case {
    double p, nu, expected, tolerance;
  } cases[] = {
      {0.975, 1.0, 12.706204736174694, 1e-13},  // Cauchy: tan(0.475 pi)
      {0.975, 10.0, 2.2281388519862744, 1e-14},
      {1e-06, 3.0, -103.29946778041935, 1e-12},
      {0.995, 2.5, 7.163728138948783, 1e-13},
      {0.9, 200.0, 1.2857987939948012, 1e-13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p << ", " << c.nu);
    expect_close(kit::student_t_quantile(V(c.p), V(c.nu)), c.expected, c.tolerance);
  }
  EXPECT_EQ(kit::student_t_quantile(V(0.5), V(4.0)).float_value(), 0.0);
  expect_close(kit::student_t_pdf(V(0.0), V(1.0)), 0.3183098861837907, 1e-15);
  auto [lo, hi] = kit::normal_cdf(V(-40.0));
  EXPECT_EQ(lo.float_value(), 0.0);
  EXPECT_EQ(hi.float_value(), 1.0);
}

TEST(LogSumExp, StableAndWeighted) {
  auto list = [](std::initializer_list<double> xs) {
    std::vector<V> items;
    for (double x : xs) items.emplace_back(x);
    return V::list(std::move(items));
  };
  const double inf = std::numeric_limits<double>::infinity();
  expect_close(kit::log_sum_exp(list({0.0, 0.0})), 0.6931471805599453, 1e-15);
  expect_close(kit::log_sum_exp(list({1000.0, 1000.0})), 1000.6931471805599, 1e-15);
  expect_close(kit::log_sum_exp(list({1.0, 2.0, 3.0})), 3.40760596444438, 1e-14);
  expect_close(kit::log_sum_exp(list({0.0, std::log(3.0)}), list({0.5, 0.5})), 0.6931471805599453,
               1e-15);
  EXPECT_EQ(kit::log_sum_exp(list({-inf, 0.0})).float_value(), 0.0);
  // A weight of zero or below drops the pair even when its value is the largest.
  expect_close(kit::log_sum_exp(list({5.0, 0.0, 0.0}), list({0.0, 1.0, 1.0})), 0.6931471805599453,
               1e-15);
  expect_close(kit::log_sum_exp(list({5.0, 0.0, 0.0}), list({-1.0, 1.0, 1.0})), 0.6931471805599453,
               1e-15);
  // An empty weights list is the same as none.
  expect_close(kit::log_sum_exp(list({0.0, 0.0}), list({})), 0.6931471805599453, 1e-15);
  EXPECT_TRUE(std::isnan(kit::log_sum_exp(list({inf, 0.0})).float_value()));
  EXPECT_EQ(kit_test::error_kind(run([&] { return kit::log_sum_exp(list({})); })), "Value");
}

}  // namespace
}  // namespace bayes
