// What the engine itself adds to a figure request: a sweep that spends the whole cap of 400
// nested solves (with a trivial compute function, so the model's own work is left out), and
// one formula solve through the numeric solver.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/engine.hpp"
#include "core/pack.hpp"
#include "core/solve.hpp"
#include "core/solve_context.hpp"

namespace {

using namespace quorin;

// Times the engine on a tiny model built in place: one relation for the formula solve and one
// native procedure for the sweep. The engine calls this function for the procedure's numbers, and
// it does no more than one division, so the sweep time is nearly all the engine's own. Shapes 2
// and 3 give 2 / 5, written as 0.400000. Both benchmarks build their engine before the timed loop.
void trivial_compute(ComputeOutcome& out, std::string_view, const ProcedureInputs& inputs) {
    double a = std::get<0>(inputs.at("alpha").value);
    double b = std::get<0>(inputs.at("beta").value);
    out = ComputeOutcome::outputs({{"mean", JsonValue::number_text(std::to_string(a / (a + b)))}}, 0.0);
}

// The relation v = d / t is stored twice: solved for v as d * t^-1, and as a residual v - d * t^-1
// that is zero when the three values agree.
Engine make_engine() {
    const char* pack = R"pack({"kinds": {"number": {"dim": [], "unit": "1"},
        "length": {"dim": ["0", "1"], "unit": "m"}, "time": {"dim": ["0", "0", "1"], "unit": "s"},
        "speed": {"dim": ["0", "1", "-1"], "unit": "m/s"}},
      "relations": [{"key": "speed", "name": "Average speed", "equation": "v = d / t", "lhs": "v",
        "order": ["d", "t", "v"],
        "symbols": {"d": {"kind": "length", "sign": "positive"}, "t": {"kind": "time", "sign": "positive"},
                    "v": {"kind": "speed"}},
        "forms": {"v": [{"form": {"*": [{"s": "d"}, {"^": [{"s": "t"}, {"n": -1}]}]}, "terms": [],
                         "bounded_terms": []}]},
        "residual_terms": [{"s": "v"}, {"*": [{"n": -1}, {"s": "d"}, {"^": [{"s": "t"}, {"n": -1}]}]}],
        "residual_bounded": [{"s": "v"}], "dimensions_consistent": true}],
      "procedures": [{"key": "beta_mean", "name": "Beta mean", "method": "a / (a + b)", "primary": "mean",
        "inputs": [{"symbol": "alpha", "kind": "number", "meaning": "first shape", "type": "number"},
                   {"symbol": "beta", "kind": "number", "meaning": "second shape", "type": "number"}],
        "outputs": [{"symbol": "mean", "kind": "number", "meaning": "posterior mean"}],
        "native": true}]})pack";
    Result<Engine> r = load_pack(pack);
    // A pack that does not load stops the program with the loader's message, since neither
    // benchmark can run without an engine.
    if (!r) throw std::runtime_error(r.error().message);
    Engine e = std::move(r).value();
    // The pack text can only mark the procedure as native; the function that computes it is
    // attached here, before the engine is used.
    e.compute = trivial_compute;
    return e;
}

void BM_SweepFullCap(benchmark::State& state) {
    const Engine engine = make_engine();
    const std::vector<InputEntry> inputs{{"alpha", InputValue::text("2")}, {"beta", InputValue::text("3")}};
    // The base answer is solved once outside the loop, and each context starts from it.
    const Answer answer = solve(engine, "beta_mean", inputs, std::nullopt);
    std::vector<double> xs;
    // 500 points from 0.01 to 5.00, more than the cap of 400, so it is the cap and not the list
    // that ends the sweep.
    for (int i = 1; i <= 500; ++i) xs.push_back(0.01 * i);
    for (auto _ : state) {
        // A new context for each iteration lets every sweep start with its whole allowance of
        // solves.
        SolveContext ctx(engine, "beta_mean", inputs, answer, std::nullopt);
        auto points = ctx.sweep_output("alpha", xs, "mean");
        if (points.size() != 400) state.SkipWithError("the sweep did not spend the cap");
        benchmark::DoNotOptimize(points.data());
    }
}
BENCHMARK(BM_SweepFullCap)->Unit(benchmark::kMillisecond);

void BM_FormulaSolve(benchmark::State& state) {
    const Engine engine = make_engine();
    // The units differ from the pack's metres and seconds, so reading and converting them is part
    // of the timed work: 10000 m / 7200 s is about 1.389 m/s.
    const std::vector<InputEntry> inputs{{"d", InputValue::text("10 km")}, {"t", InputValue::text("2 h")}};
    for (auto _ : state) {
        Answer a = solve(engine, "speed", inputs, std::nullopt);
        if (a.outcome != outcome::kSolved) state.SkipWithError(a.message.c_str());
        benchmark::DoNotOptimize(a.value);
    }
}
BENCHMARK(BM_FormulaSolve)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
