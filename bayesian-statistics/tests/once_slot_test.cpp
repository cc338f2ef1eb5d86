#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "once_slot.hpp"

namespace {

TEST(OnceSlot, RacingThreadsShareOneValueMadeOnce) {
    for (int round = 0; round < 20; ++round) {
        bayes::OnceSlot<int> slot;
        std::atomic<int> made{0};
        std::atomic<bool> go{false};
        std::vector<const int*> seen(8);
        std::vector<std::thread> threads;
        for (std::size_t t = 0; t < seen.size(); ++t) {
            threads.emplace_back([&, t] {
                while (!go.load()) std::this_thread::yield();
                seen[t] = &slot.get([&] {
                    ++made;
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    return std::make_unique<int>(42);
                });
            });
        }
        go = true;
        for (auto& th : threads) th.join();
        EXPECT_EQ(made.load(), 1);
        for (const int* p : seen) {
            EXPECT_EQ(p, seen[0]);
            EXPECT_EQ(*p, 42);
        }
    }
}

TEST(OnceSlot, AFailedInitialisationIsTriedAgain) {
    bayes::OnceSlot<int> slot;
    int calls = 0;
    auto failing = [&]() -> std::unique_ptr<int> {
        ++calls;
        throw std::runtime_error("broken");
    };
    EXPECT_THROW(slot.get(failing), std::runtime_error);
    EXPECT_THROW(slot.get(failing), std::runtime_error);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(slot.get([] { return std::make_unique<int>(7); }), 7);
    EXPECT_EQ(slot.get(failing), 7);  // ready now: the initialiser is not run again
    EXPECT_EQ(calls, 2);
}

TEST(OnceSlot, AThreadThatWaitedOnAFailureInitialisesItself) {
    bayes::OnceSlot<int> slot;
    std::atomic<bool> first_started{false};
    std::thread first([&] {
        EXPECT_THROW(slot.get([&]() -> std::unique_ptr<int> {
            first_started = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            throw std::runtime_error("broken");
        }),
                     std::runtime_error);
    });
    while (!first_started.load()) std::this_thread::yield();
    // Blocks while the first thread initialises, then finds the slot empty and fills it.
    int second_calls = 0;
    const int& v = slot.get([&] {
        ++second_calls;
        return std::make_unique<int>(5);
    });
    first.join();
    EXPECT_EQ(v, 5);
    EXPECT_EQ(second_calls, 1);
}

}  // namespace
