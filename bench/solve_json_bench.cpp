// One request through solve_json with a trivial compute function: parse, read the inputs,
// coerce, check, compute, remember the solved answer and write the answer JSON.
#include <benchmark/benchmark.h>

#include <string>

#include "core/engine.hpp"
#include "core/py_json.hpp"
#include "core/request.hpp"

namespace {

using namespace quorin;

// Builds a small engine with one capability and times solve_json on one fixed request to it.
// make_engine declares the inputs and outputs through two helpers and installs this function as
// the engine's compute step, which reads only alpha and beta: 2 and 3 give a mean of 2 / 5 = 0.4.
// The interval is constant, so the arithmetic here adds almost nothing to the measured time.
void trivial_compute(ComputeOutcome& out, std::string_view, const ProcedureInputs& inputs) {
    double a = std::get<0>(inputs.at("alpha").value);
    double b = std::get<0>(inputs.at("beta").value);
    out = ComputeOutcome::outputs(
        {{"mean", json_f64(a / (a + b))}, {"interval", JsonValue::array({json_f64(0.1), json_f64(0.9)})}}, 0.0);
}

InputDecl input(std::string symbol, std::string type, bool required = true) {
    InputDecl d;
    d.symbol = std::move(symbol);
    d.kind = "number";
    d.meaning = "the " + d.symbol;
    d.type = std::move(type);
    d.required = required;
    return d;
}

OutputDecl output(std::string symbol, std::string meaning) {
    OutputDecl d;
    d.symbol = std::move(symbol);
    d.kind = "number";
    d.meaning = std::move(meaning);
    return d;
}

Engine make_engine() {
    Engine e;
    // The map key must match the kind that input and output set on their declarations.
    e.kinds["number"] = QuantityKind{"number", "1", {}, false};
    Capability c;
    c.key = "beta_binomial_update";
    c.name = "Beta-binomial posterior";
    c.method = "conjugate update";
    c.primary = "mean";
    c.inputs = {input("alpha", "number"),   input("beta", "number"),         input("successes", "integer"),
                input("trials", "integer"), input("level", "number", false), input("weights", "vector", false)};
    c.outputs = {output("mean", "posterior mean"), output("interval", "credible interval")};
    c.assumptions = {"independent trials", "fixed number of trials"};
    c.structured_example = "solve('beta_binomial_update', alpha=2, beta=3, successes=7, trials=10)";
    c.native = true;
    e.procedures.push_back(std::move(c));
    e.compute = trivial_compute;
    return e;
}

void BM_SolveJson(benchmark::State& state) {
    const Engine engine = make_engine();
    // The key and input names must match make_engine. Every value is sent as text, so the number,
    // integer and vector types all need converting.
    const std::string request =
        R"({"key":"beta_binomial_update","inputs":{"alpha":"2","beta":"3","successes":"7","trials":"10",)"
        R"("level":"0.95","weights":"0.25, 0.5, 0.25"},"target":"mean"})";
    std::string probe = solve_json(engine, request);
    // One solve before the loop proves that the request is answered; otherwise the benchmark would
    // time an error reply. The reply itself becomes the error message.
    if (!probe.starts_with(R"({"outcome":"SOLVED")")) state.SkipWithError(probe.c_str());
    for (auto _ : state) {
        std::string out = solve_json(engine, request);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_SolveJson);

}  // namespace

BENCHMARK_MAIN();
