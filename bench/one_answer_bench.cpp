// A whole process that answers one request: start, build the model's engine, solve, print, exit.
// The benchmark starts this same program as a child (with --child) and waits for it, so the
// figure includes loading the program and its libraries. A bare child that exits at once is
// measured beside it, to tell the program's own start from the engine's share.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/request.hpp"
#include "lib.hpp"

extern char** environ;

namespace {

const char* const kRequest = R"({"key":"beta_credible_interval","inputs":{"alpha":3,"beta":9,"level":0.95}})";

std::string g_self;

void run_child(benchmark::State& state, const char* mode) {
    for (auto _ : state) {
        pid_t pid = 0;
        char* argv[] = {g_self.data(), const_cast<char*>(mode), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid, g_self.c_str(), &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("could not start the child");
            break;
        }
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0) {}
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the child failed");
            break;
        }
    }
}

void BM_ProcessOneAnswer(benchmark::State& state) { run_child(state, "--child"); }
BENCHMARK(BM_ProcessOneAnswer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProcessBareStart(benchmark::State& state) { run_child(state, "--bare"); }
BENCHMARK(BM_ProcessBareStart)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--bare") == 0) return 0;
    if (argc == 2 && std::strcmp(argv[1], "--child") == 0) {
        const std::string answer = quorin::solve_json(bayes::model_engine(), kRequest);
        std::fputs(answer.c_str(), stdout);
        return answer.find("\"SOLVED\"") == std::string::npos ? 1 : 0;
    }
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return 2;
    g_self.assign(self, static_cast<std::size_t>(n));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
