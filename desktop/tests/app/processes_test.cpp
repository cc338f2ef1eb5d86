// Helper programs: how they ended, their time limit, stop requests, their pipes and what they
// leave behind. The programs are small shell scripts.
#include "app/processes.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "test_files.hpp"

namespace kalvor::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::process_gone;
using test::read;
using test::TempDir;

Result<Ended> sh(const std::string& script, ChildStreams streams = {Stdio::Null, Stdio::Pipe, Stdio::Pipe},
                 WaitOptions options = {}) {
    return run_program({"/bin/sh", "-c", script}, streams, options);
}

TEST(Processes, ExitStatusOrSignal) {
    auto ok = sh("echo out; echo err >&2");
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->status.success());
    EXPECT_EQ(ok->out, "out\n");
    EXPECT_EQ(ok->err, "err\n");
    auto three = sh("exit 3");
    EXPECT_EQ(three->status.text(), "3");
    EXPECT_EQ(three->status.describe(), "exit status: 3");
    EXPECT_EQ(three->status.shell_status(), 3);
    auto killed = sh("kill -KILL $$");
    EXPECT_FALSE(killed->status.exited);
    EXPECT_EQ(killed->status.text(), "signal 9");
    EXPECT_EQ(killed->status.describe(), "signal: 9 (SIGKILL)");
    EXPECT_EQ(killed->status.shell_status(), 137);
    EXPECT_EQ(run_program({"/no/such/program"}, {}).error().message, "No such file or directory");
    // A word with a NUL would reach the program cut short ("/bin/sh\0x" ran /bin/sh): not run at all.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{std::string("/bin/sh\0x", 9), "-c", "exit 0"},
          std::vector<std::string>{"/bin/sh", "-c", std::string("exit 0\0; exit 3", 15)}})
        EXPECT_EQ(run_program(words, {}).error().message, "a word of its command line holds a NUL character");
    EXPECT_EQ(ExitStatus::from_wait_status(SIGSEGV | 0x80).describe(), "signal: 11 (SIGSEGV) (core dumped)");
}

TEST(Processes, TheChildLeadsItsOwnGroup) {
    auto ids = sh("echo $$ $(cut -d' ' -f5 /proc/$$/stat)");
    ASSERT_TRUE(ids);
    const auto blank = ids->out.find(' ');
    EXPECT_EQ(ids->out.substr(0, blank), ids->out.substr(blank + 1, ids->out.size() - blank - 2));
}

// The time limit ends the child and what it started; the pipes are not waited on beyond it.
TEST(Processes, ATimeLimitEndsTheWholeGroup) {
    TempDir t;
    WaitOptions options;
    options.limit = 300ms;
    const auto before = std::chrono::steady_clock::now();
    auto r = sh("sleep 1000 & echo $! > '" + (t.path / "child").string() + "'; wait",
                {Stdio::Null, Stdio::Pipe, Stdio::Pipe}, options);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->timed_out);
    EXPECT_FALSE(r->status.exited);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 10s);
    EXPECT_TRUE(process_gone(std::stoi(read(t.path / "child"))));
}

// A child that ends while a background child of its own still holds its pipes: what it wrote is
// kept, the background child is not waited for, and it does not outlive the wait.
TEST(Processes, AGrandchildHoldingThePipesIsNotWaitedFor) {
    TempDir t;
    auto r = sh("sleep 1000 & echo $! > '" + (t.path / "child").string() + "'; echo said; echo why >&2; exit 5");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->out, "said\n");
    EXPECT_EQ(r->err, "why\n");
    EXPECT_EQ(r->status.text(), "5");
    EXPECT_TRUE(process_gone(std::stoi(read(t.path / "child"))));
}

// A megabyte of input goes in while the output comes out, so neither side fills up and stalls.
TEST(Processes, InputAndOutputFlowTogether) {
    const std::string input(1 << 20, 'x');
    WaitOptions options;
    options.input = input;
    auto r = sh("cat", {Stdio::Pipe, Stdio::Pipe, Stdio::Null}, options);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->out.size(), input.size());
    EXPECT_EQ(r->input_error, 0);
    // A program that does not take its input: an error of the input, not a signal to this process.
    auto refused = sh("exec 0<&-; sleep 0.2", {Stdio::Pipe, Stdio::Null, Stdio::Null}, options);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->input_error, EPIPE);
}

TEST(Processes, StandardErrorKeepsItsEnd) {
    WaitOptions options;
    options.keep_error = 8;
    auto r = sh("printf 'aaaaaaaaaaaaaaaa\\nlast one' >&2", {Stdio::Null, Stdio::Null, Stdio::Pipe}, options);
    EXPECT_EQ(r->err, "last one");
}

// A stop request (SIGINT, SIGTERM, SIGHUP to this program) ends a helper at once, or is passed on
// to it with time to finish, or is left to the caller; the process itself is not ended by it.
TEST(Processes, StopRequests) {
    install_stop_signals();
    clear_stop_request();
    TempDir t;
    std::thread stopper([] {
        std::this_thread::sleep_for(200ms);
        ::kill(::getpid(), SIGTERM);
    });
    auto ended = sh("sleep 1000");
    stopper.join();
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->stopped_by, SIGTERM);
    EXPECT_EQ(stop_signal(), SIGTERM);
    EXPECT_EQ(stop_count(), 1u);

    // Passed on: the child hears the signal and ends in its own time.
    clear_stop_request();
    std::thread again([] {
        std::this_thread::sleep_for(300ms);
        ::kill(::getpid(), SIGTERM);
    });
    WaitOptions forward;
    forward.on_stop = OnStop::Forward;
    auto finished = sh("trap 'echo finishing; exit 7' TERM; while :; do sleep 0.05; done",
                       {Stdio::Null, Stdio::Pipe, Stdio::Null}, forward);
    again.join();
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->out, "finishing\n");
    EXPECT_EQ(finished->status.text(), "7");
    EXPECT_EQ(finished->stopped_by, 0);

    // Ignored: the wait goes on (a video being closed).
    WaitOptions ignore;
    ignore.on_stop = OnStop::Ignore;
    auto closed = sh("sleep 0.2; echo closed", {Stdio::Null, Stdio::Pipe, Stdio::Null}, ignore);
    EXPECT_EQ(closed->out, "closed\n");
    clear_stop_request();
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::signal(signal, SIG_DFL);
}

}  // namespace
}  // namespace kalvor::app
