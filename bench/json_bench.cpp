// Parse and write throughput of the JSON module on a document shaped like the model pack.
#include <benchmark/benchmark.h>

#include <string>

#include "base/json.hpp"

namespace {

// Builds one synthetic document of repeated capability entries and times parsing it and writing it
// back, both reported as bytes per second. The entries mix nested objects, arrays, strings,
// numbers, booleans and nulls, so the figures do not rest on one kind of value. Both benchmarks
// share the text that document() keeps.
std::string pack_shaped_document(std::size_t target_bytes) {
    std::string doc = R"({"distribution":"bayesian-statistics-kalvor","version":"1.5.0","model":"bayesian_statistics",)"
                      R"("kinds":[{"name":"number","unit":"1","dims":[0,0,0,0,0,0,0,0]}],"terms":{},"procedures":[)";
    // The size is tested before each entry, so entries stay whole and the text ends somewhat past
    // the target.
    for (int i = 0; doc.size() < target_bytes; ++i) {
        if (i) doc += ',';
        std::string id = "capability_" + std::to_string(i);
        doc +=
            R"({"key":")" + id + R"(","name":"Beta-binomial posterior update number )" + std::to_string(i) +
            R"(","method":"conjugate update of a Beta prior with binomial data","primary":"posterior_mean","inputs":[)";
        for (int k = 0; k < 3; ++k) {
            if (k) doc += ',';
            // In a raw string the backslashes stay in the text, so the parser meets escaped quotes
            // here.
            doc +=
                R"({"symbol":"alpha_)" + std::to_string(k) +
                R"(","kind":"number","meaning":"prior successes plus one, a positive shape \"alpha\"","type":"number",)"
                R"("required":true,"min":0,"min_length":1,"choices":[]})";
        }
        // This part brings in characters outside ASCII, an exponent, and an integer of 20 digits
        // that is too large for a signed 64-bit value.
        doc +=
            R"(],"outputs":[{"symbol":"posterior_mean","meaning":"posterior mean","expr":null},)"
            R"({"symbol":"posterior_sd","meaning":"posterior standard deviation é√θ","expr":null}],)"
            R"("conditions":[],"equations":[],"keywords":[],"assumptions":["independent trials","fixed n"],)"
            R"("structured_example":{"alpha":"2","beta":"3","successes":"7","trials":"10","level":0.95,"weights":[0.25,0.5,1e-3,12345678901234567890]},)"
            R"("topic":"conjugate priors","native":true,"templates":[],"questions":["What is the posterior?"]})";
    }
    doc += R"(],"relations":[],"labels":{},"forms":[],"skipped":[]})";
    return doc;
}

const std::string& document() {
    // Built on the first call and kept, so the building is done before either timed loop starts.
    static const std::string doc = pack_shaped_document(340 * 1024);
    return doc;
}

void BM_JsonParse(benchmark::State& state) {
    const std::string& doc = document();
    for (auto _ : state) {
        // The parsed tree is destroyed at the end of each iteration, so freeing it is timed too.
        quorin::JsonParsed p = quorin::json_parse(doc);
        benchmark::DoNotOptimize(p);
        if (!p) state.SkipWithError("parse failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_JsonParse);

void BM_JsonWrite(benchmark::State& state) {
    // Parsed once outside the loop, so only the writing is measured.
    quorin::JsonParsed p = quorin::json_parse(document());
    std::string out;
    for (auto _ : state) {
        // Clearing keeps the string's capacity, so iterations after the first do not pay for
        // growing it again.
        out.clear();
        quorin::json_write_to(out, p.value);
        benchmark::DoNotOptimize(out.data());
    }
    // Counts the bytes written, which may differ from the length of the source text.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_JsonWrite);

}  // namespace

BENCHMARK_MAIN();
