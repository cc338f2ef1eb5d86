// Job threads are counted while they run, so that the program does not destroy its static objects
// under one when it ends (a window closed by a stop signal while the search index was still being
// built read a freed table of the question reader).
#include "app/jobs.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace kalvor::app {
namespace {

TEST(JobThreads, CountedUntilTheirWorkEnds) {
    const std::size_t before = running_job_threads();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> started;
    ASSERT_TRUE(start_job_thread([&started, released] {
        started.set_value();
        released.wait();
    }));
    started.get_future().wait();
    EXPECT_EQ(running_job_threads(), before + 1);
    release.set_value();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (running_job_threads() != before && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(running_job_threads(), before);
}

}  // namespace
}  // namespace kalvor::app
