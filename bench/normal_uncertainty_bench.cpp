// One JSON solve of each normal-model and uncertainty capability whose kernels carry scaled
// (mantissa and power of two) forms, on an ordinary request, the path every user takes.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "entry_cases.hpp"

namespace {

using bench_entries::solve;

// Joins each capability key with its inputs to make a request, and registers that request with the
// shared solve runner under the key's name. The inputs are complete JSON objects whose numbers,
// lists and matrices are written as text, so reading that text is part of the work. The table is
// filled before main starts and does not change.
const std::vector<std::pair<const char*, const char*>> kCases = {
    {"normal_normal_summary", R"({"prior_mean":"0","prior_sd":"1","sigma":"2","sample_mean":"1","n":"4"})"},
    {"normal_normal_posterior", R"({"prior_mean":"10","prior_sd":"2","sigma":"3","data":"12, 9, 14"})"},
    {"normal_posterior_predictive",
     R"({"prior_mean":"0","prior_sd":"1","sigma":"2","sample_mean":"1","n":"4","threshold":"0.5"})"},
    {"uncertainty_linear_correlated",
     R"({"values":"10, 20","uncertainties":"0.3, 0.4","correlation":"[[1, 0.5], [0.5, 1]]","coefficients":"1, 1"})"},
    {"uncertainty_power_law",
     R"({"coefficient":"0.5","values":"2, 3","exponents":"1, 2","uncertainties":"0.02, 0.06"})"},
    {"uncertainty_product_quotient", R"({"a":"12","ua":"0.3","b":"4","ub":"0.2"})"},
    {"uncertainty_function", R"({"x":"2.5","ux":"0.05","function":"ln"})"},
    {"welch_satterthwaite_expanded_uncertainty", R"({"uncertainties":"0.1, 0.2","dof":"10, 5","level":"0.95"})"},
    {"sobol_indices_g_function", R"({"a":"0, 1, 4.5, 9"})"},
    {"sobol_indices_interaction_model",
     R"({"a1":"1","a2":"2","a12":"0.5","mean1":"0","sd1":"1","mean2":"1","sd2":"2"})"},
    {"probability_rate_greater_gamma", R"({"shape1":"20","rate1":"10","shape2":"30","rate2":"12"})"},
};

}  // namespace

int main(int argc, char** argv) {
    for (const auto& [key, inputs] : kCases) {
        // Key and inputs are pasted in without escaping, so a row needs a plain key and valid
        // JSON. The g-function row gives {"key":"sobol_indices_g_function","inputs":{"a":"0, 1,
        // 4.5, 9"}}.
        const std::string request = std::string(R"({"key":")") + key + R"(","inputs":)" + inputs + "}";
        benchmark::RegisterBenchmark((std::string("BM_Ordinary/") + key).c_str(), solve, request)
            ->Unit(benchmark::kMicrosecond);
    }
    // Takes the library's flags out of argv before the run, which then applies any filter to the
    // names registered above.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
