// The numeric kernels as the interval procedures use them: highest-density and
// equal-tailed intervals through their entries (checks, solve, result cleaner), and the
// quantiles alone. bench/hdi_peer.py times the same cases with scipy;
// bench/compare_hdi.sh runs both in one go.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/double_kernels.hpp"
#include "entry_cases.hpp"
#include "kit/kit.hpp"
#include "procedures/procedures.hpp"

namespace {

using bayes::V;
using bench_entries::Args;
using bench_entries::Entry;
using bench_entries::floats;

// Times three groups of work: interval entries on fixed arguments, single kernel calls, and a
// table of extreme requests. The first two are registered at namespace scope before main starts,
// while main registers the table through run_extreme and then runs the lot. Loops build their
// arguments inside the timed region, except for the result cleaner, whose input is made once.
ENTRY_CASE(beta_hdi_2_2_0_5, beta_hdi, {"alpha", V(2.0)}, {"beta", V(2.0)}, {"level", V(0.5)});
// Mean 30 / 120 = 0.25 and standard deviation sqrt(0.25 * 0.75 / 121), about 0.039.
ENTRY_CASE(beta_hdi_30_90_0_95, beta_hdi, {"alpha", V(30.0)}, {"beta", V(90.0)}, {"level", V(0.95)});
// Same mean of 0.25 with ten times the weight: the standard deviation falls to sqrt(0.1875 /
// 1201), about 0.0125, so the solve has to find a much narrower peak.
ENTRY_CASE(beta_hdi_300_900_0_95, beta_hdi, {"alpha", V(300.0)}, {"beta", V(900.0)}, {"level", V(0.95)});
// The density peaks at (5 - 1) / 2 = 2 and is skewed, so the highest-density interval differs from
// the equal-tailed one.
ENTRY_CASE(gamma_hdi_5_0_95, gamma_hdi, {"shape", V(5.0)}, {"rate", V(2.0)}, {"level", V(0.95)});
ENTRY_CASE(gamma_hdi_50_0_95, gamma_hdi, {"shape", V(50.0)}, {"rate", V(1.0)}, {"level", V(0.95)});
// An equal-tailed interval at level 0.95 leaves (1 - 0.95) / 2 = 0.025 on each side, so it needs
// two quantiles and no search for equal densities.
ENTRY_CASE(beta_credible_interval_3_9_0_95, beta_credible_interval, {"alpha", V(3.0)}, {"beta", V(9.0)},
           {"level", V(0.95)});
ENTRY_CASE(gamma_credible_interval_3_0_9, gamma_credible_interval, {"shape", V(3.0)}, {"rate", V(0.5)},
           {"level", V(0.9)});
// Extreme arguments: tiny shapes, tails near 1e-300, levels within 1e-12 of 1.
ENTRY_CASE(gamma_credible_interval_0_01_0_9, gamma_credible_interval, {"shape", V(0.01)}, {"rate", V(1.0)},
           {"level", V(0.9)});
// Each tail holds 5e-13. Doubles just below 1 are about 1.1e-16 apart, so 1 - level recovers 1e-12
// to only about four digits.
ENTRY_CASE(beta_credible_interval_1e6_1e6_1m1e_12, beta_credible_interval, {"alpha", V(1e6)}, {"beta", V(1e6)},
           {"level", V(1.0 - 1e-12)});
// With alpha just above 1 the mode is 0.001 / 4.001, about 0.00025. The density climbs from zero
// to its peak in that sliver, which crowds the lower end of the interval against 0.
ENTRY_CASE(beta_hdi_1_001_5_0_95, beta_hdi, {"alpha", V(1.001)}, {"beta", V(5.0)}, {"level", V(0.95)});
// The peak density is about 1 / (1000 * sqrt(2 pi)) = 4e-4, so the interval is only about 1e-12 /
// 4e-4 = 2.5e-9 wide. Doubles near 1e6 are about 1.2e-10 apart, which leaves some twenty of them
// between the ends.
ENTRY_CASE(gamma_hdi_1e6_1e_12, gamma_hdi, {"shape", V(1e6)}, {"rate", V(1.0)}, {"level", V(1e-12)});

// The lower tail point of a 0.95 interval, since (1 - 0.95) / 2 = 0.025, on the shapes of the
// 300/900 case above. DoNotOptimize keeps the compiler from dropping the unused result.
void BM_beta_quantile_300_900(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(bayes::kit::beta_quantile(V(0.025), V(300.0), V(900.0)));
}
BENCHMARK(BM_beta_quantile_300_900)->Unit(benchmark::kMicrosecond);

// Takes a probability and a shape but no rate; a quantile for another rate is this one divided by
// that rate.
void BM_gamma_quantile_50(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(bayes::kit::gamma_quantile(V(0.025), V(50.0)));
}
BENCHMARK(BM_gamma_quantile_50)->Unit(benchmark::kMicrosecond);

// The answer is near -37.05. The small probability has to be used directly, because 1 - 1e-300
// rounds to exactly 1.
void BM_normal_quantile_1e_300(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(bayes::kit::normal_quantile(V(1e-300)));
}
BENCHMARK(BM_normal_quantile_1e_300)->Unit(benchmark::kMicrosecond);

void BM_clean_result(benchmark::State& state) {
    // Built outside the loop so that only the cleaning is timed. The width agrees with the ends:
    // 0.48372365932301 - 0.0405551664084123 = 0.4431684929145977.
    V result =
        V::dict({{"lower", V(0.0405551664084123)}, {"upper", V(0.48372365932301)}, {"width", V(0.4431684929145977)}});
    for (auto _ : state) benchmark::DoNotOptimize(bayes::kit::clean_result(result));
}
BENCHMARK(BM_clean_result)->Unit(benchmark::kMicrosecond);

// Extreme but valid requests (shapes 1e-3 to 1e15, tails to 1e-300, levels within
// 1e-16 of 1 and down to 1e-12): each is answered or refused with a message (a Value
// error); an internal failure marks the case as an error.
struct ExtremeCase {
    // Becomes the part of the benchmark name after "BM_extreme/", so it should be unique for a
    // filter to pick out one case.
    const char* name;
    Entry entry;
    // Argument names paired with values; run_extreme turns them into the dict the entry receives.
    Args args;
};

// The loop measures refusals as well as answers, so a short time may mean that the request was
// turned down early.
void run_extreme(benchmark::State& state, const ExtremeCase& c) {
    for (auto _ : state) {
        // The dict is rebuilt for every call, and its cost is part of the figure.
        quorin::PyResult r = c.entry(V::dict(c.args).py());
        // The error is read only once ok() has returned false, so the order of the two tests
        // matters.
        if (!r.ok() && r.error().kind != quorin::PyErrorKind::Value) state.SkipWithError("internal failure");
        benchmark::DoNotOptimize(r);
    }
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid throughout.
const std::vector<ExtremeCase>& extreme_cases() {
    // Some values sit at the edge of what a double can hold: 5e-324 is the smallest positive one,
    // and 1.0 - 1e-16 rounds to 1 - 2^-53, the largest below 1. In the point-null row the expected
    // count is 0.3 * 1e12 = 3e11 with a standard deviation near 458,000, so the extra 500,000
    // successes put the data about 1.1 deviations from the null.
    static const std::vector<ExtremeCase> cases = {
        {"beta_ci/1e-3/1e-3/0.95",
         bayes::beta_credible_interval,
         {{"alpha", V(1e-3)}, {"beta", V(1e-3)}, {"level", V(0.95)}}},
        {"beta_ci/0.01/1/0.9",
         bayes::beta_credible_interval,
         {{"alpha", V(0.01)}, {"beta", V(1.0)}, {"level", V(0.9)}}},
        {"beta_ci/1e10/1e10/0.95",
         bayes::beta_credible_interval,
         {{"alpha", V(1e10)}, {"beta", V(1e10)}, {"level", V(0.95)}}},
        {"beta_ci/1e13/1e13/0.95",
         bayes::beta_credible_interval,
         {{"alpha", V(1e13)}, {"beta", V(1e13)}, {"level", V(0.95)}}},
        {"beta_ci/1e15/3e15/1-1e-16",
         bayes::beta_credible_interval,
         {{"alpha", V(1e15)}, {"beta", V(3e15)}, {"level", V(1.0 - 1e-16)}}},
        {"beta_hdi/1.001/5/0.95", bayes::beta_hdi, {{"alpha", V(1.001)}, {"beta", V(5.0)}, {"level", V(0.95)}}},
        {"beta_hdi/1e6/1e6/1e-12", bayes::beta_hdi, {{"alpha", V(1e6)}, {"beta", V(1e6)}, {"level", V(1e-12)}}},
        {"beta_hdi/1e10/3e10/0.95", bayes::beta_hdi, {{"alpha", V(1e10)}, {"beta", V(3e10)}, {"level", V(0.95)}}},
        {"beta_hdi/2/2/1-1e-12", bayes::beta_hdi, {{"alpha", V(2.0)}, {"beta", V(2.0)}, {"level", V(1.0 - 1e-12)}}},
        {"gamma_ci/5e-324/0.95",
         bayes::gamma_credible_interval,
         {{"shape", V(5e-324)}, {"rate", V(1.0)}, {"level", V(0.95)}}},
        {"beta_ci/5e-324/1/0.95",
         bayes::beta_credible_interval,
         {{"alpha", V(5e-324)}, {"beta", V(1.0)}, {"level", V(0.95)}}},
        {"gamma_ci/1e-3/0.95",
         bayes::gamma_credible_interval,
         {{"shape", V(1e-3)}, {"rate", V(1.0)}, {"level", V(0.95)}}},
        {"gamma_ci/0.01/0.9",
         bayes::gamma_credible_interval,
         {{"shape", V(0.01)}, {"rate", V(1.0)}, {"level", V(0.9)}}},
        {"gamma_ci/1e8/1-1e-12",
         bayes::gamma_credible_interval,
         {{"shape", V(1e8)}, {"rate", V(1.0)}, {"level", V(1.0 - 1e-12)}}},
        {"gamma_ci/1e12/0.95",
         bayes::gamma_credible_interval,
         {{"shape", V(1e12)}, {"rate", V(1.0)}, {"level", V(0.95)}}},
        {"gamma_ci/1e15/0.95",
         bayes::gamma_credible_interval,
         {{"shape", V(1e15)}, {"rate", V(1.0)}, {"level", V(0.95)}}},
        {"gamma_hdi/1.001/0.95", bayes::gamma_hdi, {{"shape", V(1.001)}, {"rate", V(1.0)}, {"level", V(0.95)}}},
        {"gamma_hdi/1e6/1e-12", bayes::gamma_hdi, {{"shape", V(1e6)}, {"rate", V(1.0)}, {"level", V(1e-12)}}},
        {"gamma_hdi/1e8/0.95", bayes::gamma_hdi, {{"shape", V(1e8)}, {"rate", V(1.0)}, {"level", V(0.95)}}},
        {"gamma_hdi/2/1-1e-12", bayes::gamma_hdi, {{"shape", V(2.0)}, {"rate", V(1.0)}, {"level", V(1.0 - 1e-12)}}},
        {"jeffreys/5e8/1e9/0.95",
         bayes::jeffreys_interval,
         {{"successes", V(500000000)}, {"trials", V(1000000000)}, {"level", V(0.95)}}},
        {"jeffreys/1/1e9/1-1e-12",
         bayes::jeffreys_interval,
         {{"successes", V(1)}, {"trials", V(1000000000)}, {"level", V(1.0 - 1e-12)}}},
        {"evidence/3e8/1e9",
         bayes::beta_binomial_evidence,
         {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"successes", V(300000000)}, {"trials", V(1000000000)}}},
        // the classes of results that keep their digits only in a form of their own
        {"beta_ci/0.5/1e15/0.95", bayes::beta_credible_interval, {{"alpha", V(0.5)}, {"beta", V(1e15)}}},
        {"welch/1.5,2.5/1-1e-12",
         bayes::welch_satterthwaite_expanded_uncertainty,
         {{"uncertainties", floats({1.0, 1.0})}, {"dof", floats({1.5, 2.5})}, {"level", V(1.0 - 1e-12)}}},
        {"dirichlet_evidence/1e9,0,5e8",
         bayes::dirichlet_multinomial_evidence,
         {{"alpha", floats({1.0, 1.0, 1.0})}, {"counts", floats({1e9, 0.0, 5e8})}}},
        {"bf_normal/prior_sd_1e-150",
         bayes::bayes_factor_normal_mean,
         {{"sample_mean", V(1e-4)}, {"n", V(1000000000)}, {"sigma", V(1.0)}, {"mu0", V(0.0)}, {"prior_sd", V(1e-150)}}},
        {"kl_normal/means_1e-12_apart",
         bayes::kl_divergence_normal,
         {{"mean1", V(0.0)}, {"sd1", V(1.0)}, {"mean2", V(1e-12)}, {"sd2", V(1.0)}}},
        {"diagnostic/1e-300",
         bayes::diagnostic_test_predictive_values,
         {{"prevalence", V(1e-300)}, {"sensitivity", V(0.99)}, {"specificity", V(0.95)}}},
        {"bf_point_null/3e11/1e12",
         bayes::bayes_factor_point_null_binomial,
         {{"successes", V(300000500000)},
          {"trials", V(1000000000000)},
          {"p0", V(0.3)},
          {"alpha", V(2.0)},
          {"beta", V(5.0)}}},
        {"bf_simple/5e11/1e12",
         bayes::bayes_factor_binomial_simple,
         {{"successes", V(500000000000)}, {"trials", V(1000000000000)}, {"p0", V(0.4999999)}, {"p1", V(0.5000001)}}},
        {"evidence/0.3/0.7/3e11/1e12",
         bayes::beta_binomial_evidence,
         {{"alpha", V(0.3)}, {"beta", V(0.7)}, {"successes", V(300000000000)}, {"trials", V(1000000000000)}}},
        {"kl_beta/1e10/2e10",
         bayes::kl_divergence_beta,
         {{"alpha1", V(1e10)}, {"beta1", V(2e10)}, {"alpha2", V(1.00001e10)}, {"beta2", V(2e10)}}},
        {"bb_predictive/2/3/1e6/4e5",
         bayes::beta_binomial_predictive,
         {{"alpha", V(2.0)}, {"beta", V(3.0)}, {"future_trials", V(1000000)}, {"future_successes", V(400000)}}},
        {"gp_predictive/1e12/1e12/2",
         bayes::gamma_poisson_predictive,
         {{"shape", V(1e12)}, {"rate", V(1e12)}, {"events", V(2)}}},
        {"ab/1e10/3e10/3/5",
         bayes::ab_test_probability_beta,
         {{"alpha_a", V(1e10)}, {"beta_a", V(3e10)}, {"alpha_b", V(3)}, {"beta_b", V(5.0)}}},
    };
    return cases;
}

}  // namespace

int main(int argc, char** argv) {
    // Registration has to finish before RunSpecifiedBenchmarks, which runs only what is registered
    // by then.
    for (const ExtremeCase& c : extreme_cases()) {
        // The joined name is a temporary that dies with this statement; the library keeps its own
        // copy of it and of the case.
        benchmark::RegisterBenchmark((std::string("BM_extreme/") + c.name).c_str(), run_extreme, c)
            ->Unit(benchmark::kMicrosecond);
    }
    // Reads the library's flags, such as the filter, and removes them from argv, so it has to
    // precede the run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
