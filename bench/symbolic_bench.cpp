// The symbolic algebra on typical work: reading and printing an expression, multiplying out
// (x + 1)**20, and differentiating a sum of 40 terms.
#include <benchmark/benchmark.h>

#include <string>

#include "symbolic/reader.hpp"

namespace {

using quorin::SymExpr;

SymExpr read(const std::string& text) { return std::get<SymExpr>(quorin::parse_sym_expr(text)); }

void BM_ReadTypicalExpression(benchmark::State& state) {
    const std::string text = "3x^2 sin(2x) + e^(-x/2) - sqrt(x^2 + 1)/(x + 4)";
    for (auto _ : state) benchmark::DoNotOptimize(quorin::parse_sym_expr(text));
}
BENCHMARK(BM_ReadTypicalExpression);

void BM_PrintTypicalExpression(benchmark::State& state) {
    const SymExpr e = read("3x^2 sin(2x) + e^(-x/2) - sqrt(x^2 + 1)/(x + 4)");
    for (auto _ : state) benchmark::DoNotOptimize(quorin::sym_to_text(e));
}
BENCHMARK(BM_PrintTypicalExpression);

void BM_ExpandPowerOfSum(benchmark::State& state) {
    const SymExpr e = read("(x + 1)^20");
    for (auto _ : state) benchmark::DoNotOptimize(quorin::expand_expr(e));
}
BENCHMARK(BM_ExpandPowerOfSum);

void BM_DifferentiateFortyTerms(benchmark::State& state) {
    // 40 different terms, each a product or a function of x (built without the reader's
    // size limit, which is about the text, not the algebra).
    std::vector<SymExpr> terms;
    const SymExpr x = SymExpr::symbol("x");
    for (long k = 1; k <= 40; ++k) {
        const SymExpr kx = quorin::sym_mul(SymExpr::integer(k), x);
        switch (k % 4) {
            case 0: terms.push_back(quorin::sym_pow(x, SymExpr::integer(k))); break;
            case 1: terms.push_back(quorin::sym_apply_function(quorin::SymFn::Sin, kx)); break;
            case 2: terms.push_back(quorin::sym_mul(kx, quorin::sym_apply_function(quorin::SymFn::Exp, kx))); break;
            default:
                terms.push_back(
                    quorin::sym_apply_function(quorin::SymFn::Log, quorin::sym_add(kx, SymExpr::integer(1))));
        }
    }
    const SymExpr e = quorin::sym_sum(terms);
    for (auto _ : state) benchmark::DoNotOptimize(quorin::sym_diff(e, "x"));
}
BENCHMARK(BM_DifferentiateFortyTerms);

}  // namespace

BENCHMARK_MAIN();
