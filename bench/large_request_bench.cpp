// Requests of about 10 MB through the JSON solve of the built-in model: the time of one, and the
// time and peak memory of a fresh process's first answer (counters first_ms and peak_MB, measured
// in a child that the benchmark forks, so the peak includes the request text the parent holds).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "core/request.hpp"
#include "lib.hpp"

namespace {

constexpr std::size_t kTenMegabytes = 10'000'000;

// A list written `count` times as `element`, comma separated, inside a normal_normal_posterior request.
std::string data_request(const std::string& element, bool as_text) {
    std::string list;
    list.reserve(kTenMegabytes + element.size());
    while (list.size() < kTenMegabytes) {
        if (!list.empty()) list += ',';
        list += element;
    }
    const std::string data = as_text ? "\"" + list + "\"" : "[" + list + "]";
    return R"({"key":"normal_normal_posterior","inputs":{"prior_mean":0,"prior_sd":1,"sigma":1,"data":)" + data + "}}";
}

std::string request_of(int kind) {
    switch (kind) {
        case 0: return data_request("0.123456789", false);  // 900,000 numbers: read, then refused by the list limit
        case 1: return data_request("1", false);            // 5,000,000 numbers: refused before reading
        default: return data_request("1", true);            // one text of 5,000,000 numbers: refused when counted
    }
}

// A fresh process's first answer to `request`: its time in ms and the process's peak resident
// memory in MB, measured in a child (an answer after others reuses memory already mapped).
struct FirstAnswer {
    double ms = -1.0;
    double peak_mb = -1.0;
};

FirstAnswer first_answer_in_child(const std::string& request) {
    FirstAnswer out;
    int fds[2];
    if (pipe(fds) != 0) return out;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const quorin::Engine& engine = bayes::model_engine();
        const auto start = std::chrono::steady_clock::now();
        const std::string answer = quorin::solve_json(engine, request);
        FirstAnswer measured;
        measured.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        measured.peak_mb = answer.empty() ? -1.0 : static_cast<double>(usage.ru_maxrss) / 1024.0;
        (void)!write(fds[1], &measured, sizeof measured);
        _exit(0);
    }
    close(fds[1]);
    if (read(fds[0], &out, sizeof out) != sizeof out) out = FirstAnswer{};
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return out;
}

void BM_LargeRequest(benchmark::State& state) {
    const quorin::Engine& engine = bayes::model_engine();
    const std::string request = request_of(static_cast<int>(state.range(0)));
    const std::string answer = quorin::solve_json(engine, request);
    state.SetLabel(answer.substr(0, std::min<std::size_t>(answer.find(",\"value\""), 120)));
    for (auto _ : state) {
        std::string out = quorin::solve_json(engine, request);
        benchmark::DoNotOptimize(out);
    }
    state.counters["request_MB"] = static_cast<double>(request.size()) / 1e6;
    const FirstAnswer first = first_answer_in_child(request);
    state.counters["first_ms"] = first.ms;
    state.counters["peak_MB"] = first.peak_mb;
}
BENCHMARK(BM_LargeRequest)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
