// One JSON solve of each capability whose kernels carry inputs that are extreme together,
// first on an ordinary request (its structured example: the paths every user takes) and then
// on the extreme request (the scaled, exact and cancellation-free paths).
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "entry_cases.hpp"

namespace {

using bench_entries::solve;

// Turns each row of kCases into two benchmarks that run the same solve loop, one on the row's
// ordinary request and one on its extreme request, so the two times for a key can be compared
// directly. This function joins a key and an inputs object into one JSON request by plain
// concatenation. Nothing is escaped, so a key must hold no quote or backslash and the inputs must
// already be a complete JSON object. The text is built at registration and stays outside the
// measured time.
std::string request(const char* key, const char* inputs) {
    return std::string(R"({"key":")") + key + R"(","inputs":)" + inputs + "}";
}

// (name, ordinary request, extreme request)
const std::vector<std::pair<const char*, std::pair<const char*, const char*>>> kCases = {
    {"posterior_model_probabilities",
     {R"({"log_evidences":"-1, -2, -3","priors":"0.2, 0.3, 0.5"})",
      R"({"log_evidences":"1e300, 1e300, -1e300","priors":"0.3, 0.7, 5e-10"})"}},
    {"polynomial_of_normal_moments",
     {R"({"coefficients":"1, 2, 3","mean":"0.5","sd":"1"})",
      R"({"coefficients":"0.01, -0.2, 1","mean":"0.1","sd":"1e-6"})"}},
    {"normal_normal_summary",
     {R"({"prior_mean":"0","prior_sd":"1","sigma":"2","sample_mean":"1","n":"4"})",
      R"({"prior_mean":"3.2e-206","prior_sd":"3.1e88","sigma":"1e100","sample_mean":"0","n":"4"})"}},
    {"covariance_propagation_linear",
     {R"({"matrix":"[[1, 1], [1, -1]]","covariance":"[[0.04, 0.01], [0.01, 0.09]]"})",
      R"({"matrix":"[[9.5e191], [5.5e-119]]","covariance":"[[4.6e-214]]"})"}},
    {"dirichlet_multinomial_posterior",
     {R"({"alpha":"1, 1, 1","counts":"10, 5, 3"})", R"({"alpha":"2.4e-86, 5.1e-108","counts":"0, 0"})"}},
    {"certainty_equivalent_log_utility",
     {R"({"outcomes":"100, 400","probabilities":"0.5, 0.5"})",
      R"({"outcomes":"1000000, 1000000.001","probabilities":"0.5, 0.5"})"}},
    {"certainty_equivalent_exponential_utility",
     {R"({"outcomes":"1000, 0","probabilities":"0.5, 0.5","risk_tolerance":"500"})",
      R"({"outcomes":"1000000, 1000000.001","probabilities":"0.5, 0.5","risk_tolerance":"1000"})"}},
    {"stratified_sampling_estimate",
     {R"({"weights":"0.2, 0.3, 0.5","means":"10, 12, 15","sds":"2, 3, 4","sizes":"20, 30, 50"})",
      R"({"weights":"0.1, 0.9","means":"1e17, -1.1111111111111112e16","sds":"1, 1","sizes":"10, 10"})"}},
    {"importance_sampling_estimate",
     {R"({"values":"1, 2, 3","target_density":"0.2, 0.5, 0.3","proposal_density":"0.3, 0.3, 0.4"})",
      R"({"values":"1e17, -1.1111111111111112e16","target_density":"0.1, 0.9","proposal_density":"1, 1"})"}},
    {"bayes_factor_normal_mean",
     {R"({"sample_mean":"101.2","n":"50","sigma":"10","mu0":"100","prior_sd":"5"})",
      R"({"sample_mean":"0","n":"1","sigma":"1e10","mu0":"0","prior_sd":"1"})"}},
    {"uncertainty_product_quotient",
     {R"({"a":"10","ua":"0.1","b":"5","ub":"0.2"})", R"({"a":"1e-160","ua":"1e-170","b":"1e-170","ub":"1e-180"})"}},
    {"inverse_variance_weighted_mean",
     {R"({"values":"10.1, 9.9, 10.3","uncertainties":"0.1, 0.2, 0.3"})",
      R"({"values":"1, 1","uncertainties":"1e-170, 1e-170"})"}},
    {"kl_divergence_normal",
     {R"({"mean1":"0","sd1":"1","mean2":"1","sd2":"2"})",
      R"({"mean1":"0","sd1":"1e-170","mean2":"0","sd2":"2e-170"})"}},
    {"uncertainty_power",
     {R"({"x":"2","ux":"0.1","exponent":"3"})", R"({"x":"1e-100","ux":"1e-110","exponent":"-3"})"}},
    {"uncertainty_power_law",
     {R"({"coefficient":"2","values":"3, 4","exponents":"2, -1","uncertainties":"0.1, 0.2"})",
      R"({"coefficient":"1","values":"1e-170, 1e170","exponents":"2, 2","uncertainties":"1e-180, 1e160"})"}},
    {"treatment_threshold",
     {R"({"loss_fp":"1","loss_fn":"9","probability":"0.15"})",
      R"({"loss_fp":"1","loss_fn":"2","probability":"0.3333333333333333"})"}},
};

}  // namespace

// The cases are registered at run time because their names come from the table. Registration has
// to be finished before RunSpecifiedBenchmarks, which runs only what it finds registered.
int main(int argc, char** argv) {
    for (const auto& [key, requests] : kCases) {
        // The prefix groups the runs, so a filter such as BM_Ordinary/ selects one half of the
        // table and a bare key selects both halves of one case. The library copies the name, so
        // the temporary string may end with the statement.
        benchmark::RegisterBenchmark((std::string("BM_Ordinary/") + key).c_str(), solve, request(key, requests.first))
            ->Unit(benchmark::kMicrosecond);
        // The inputs are chosen by magnitude. An uncertainty of 1e-170 squares to 1e-340, below
        // the smallest double, and gives zero if squared directly. In the stratified case 0.1 *
        // 1e17 and 0.9 * -1.1111111111111112e16 are both about 1e16 in size with opposite signs,
        // so nearly everything cancels in the sum.
        benchmark::RegisterBenchmark((std::string("BM_Extreme/") + key).c_str(), solve, request(key, requests.second))
            ->Unit(benchmark::kMicrosecond);
    }
    // Reads the benchmark flags, such as the filter and the output format, out of argv, so it must
    // come before the run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
