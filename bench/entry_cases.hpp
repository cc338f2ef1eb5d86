// Timing the model's procedures through their entries (checks, computation, result cleaner) and
// through the JSON solve, the two paths the benches of the kernels share.
#pragma once

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/request.hpp"
#include "kit/kit.hpp"
#include "lib.hpp"

namespace bench_entries {

using bayes::V;
using Entry = quorin::PyResult (*)(quorin::PyValue);
using Args = std::vector<std::pair<std::string_view, V>>;

// Offers two timed loops over a procedure: run_entry calls an entry function directly with a dict
// of values, while solve starts from request text and so adds the JSON work on both sides.
// ENTRY_CASE writes and registers a run_entry benchmark, and floats builds list arguments for it.
inline V floats(std::initializer_list<double> xs) {
    std::vector<V> items;
    for (double x : xs) items.emplace_back(x);
    return V::list(std::move(items));
}

inline void run_entry(benchmark::State& state, Entry entry, const Args& args) {
    for (auto _ : state) {
        // The dict is built anew in each iteration, so its construction is part of the measured
        // time.
        quorin::PyResult r = entry(V::dict(args).py());
        if (!r.ok()) state.SkipWithError("the entry failed");
        benchmark::DoNotOptimize(r);
    }
}

// The request is taken by value, so a registered benchmark can keep its own copy of the text.
inline void solve(benchmark::State& state, std::string request) {
    const quorin::Engine& engine = bayes::model_engine();
    for (auto _ : state) {
        std::string out = quorin::solve_json(engine, request);
        benchmark::DoNotOptimize(out);
    }
}

}  // namespace bench_entries

// The arguments are variadic because the commas inside braced name and value pairs would otherwise
// split them into separate macro parameters.
#define ENTRY_CASE(label, entry, ...)                                                                            \
    void BM_##label(benchmark::State& state) {                                                                   \
        bench_entries::run_entry(state, bayes::entry, bench_entries::Args{__VA_ARGS__});                         \
    }                                                                                                            \
    BENCHMARK(BM_##label)->Unit(benchmark::kMicrosecond)
