// Budgeted arithmetic through the value runtime: the cost of one + or * on two floats,
// as the model's procedures pay it (work unit, tag tests, the result value).
#include <benchmark/benchmark.h>

#include "runtime/value.hpp"

namespace {

using quorin::PyResult;
using quorin::PyValue;

// Times one runtime operation per iteration. float_chain takes the operation as a template
// argument and feeds each result back as the next left operand, so an iteration depends on the one
// before it; a failed operation stops the run with an error. The int and mixed additions build the
// same kind of chain, while the comparison counts true results on fixed operands. DoNotOptimize on
// the final value keeps the compiler from dropping the work.
template <PyResult (*Op)(const PyValue&, const PyValue&)>
void float_chain(benchmark::State& state, double start, double step) {
    PyValue acc = quorin::py_float(start);
    const PyValue x = quorin::py_float(step);
    for (auto _ : state) {
        PyResult r = Op(acc, x);
        if (!r.ok()) [[unlikely]] {
            state.SkipWithError("operation failed");
            break;
        }
        acc = std::move(r).value();
    }
    benchmark::DoNotOptimize(acc);
    state.SetItemsProcessed(state.iterations());
}

void BM_FloatAdd(benchmark::State& state) { float_chain<quorin::py_add>(state, 0.0, 1.0); }
// The factor stays just above 1 so that the product grows slowly: about 2.72 after ten million
// iterations, and past the range of a double only after some seven billion.
void BM_FloatMul(benchmark::State& state) { float_chain<quorin::py_mul>(state, 1.0, 1.0000001); }
void BM_FloatLt(benchmark::State& state) {
    const PyValue a = quorin::py_float(1.0), b = quorin::py_float(2.0);
    std::int64_t trues = 0;
    for (auto _ : state) {
        PyResult r = quorin::py_lt(a, b);
        // The && reads the value only when the comparison succeeded.
        trues += r.ok() && r.value().bool_value();
    }
    benchmark::DoNotOptimize(trues);
    state.SetItemsProcessed(state.iterations());
}
void BM_IntAdd(benchmark::State& state) {
    PyValue acc = quorin::py_int(0);
    const PyValue one = quorin::py_int(1);
    for (auto _ : state) {
        PyResult r = quorin::py_add(acc, one);
        acc = std::move(r).value();
    }
    benchmark::DoNotOptimize(acc);
    state.SetItemsProcessed(state.iterations());
}
// A mixed int and float operand takes the general path.
void BM_MixedAdd(benchmark::State& state) {
    PyValue acc = quorin::py_float(0.0);
    const PyValue one = quorin::py_int(1);
    for (auto _ : state) {
        PyResult r = quorin::py_add(acc, one);
        acc = std::move(r).value();
    }
    benchmark::DoNotOptimize(acc);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_FloatAdd);
BENCHMARK(BM_FloatMul);
BENCHMARK(BM_FloatLt);
BENCHMARK(BM_IntAdd);
BENCHMARK(BM_MixedAdd);

}  // namespace

BENCHMARK_MAIN();
