// Control lines from another program: any byte stream is cut into lines, and every line is
// either a step or one clear message.
#include "automation/control_channel.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "automation/run.hpp"

namespace kalvor {
namespace {

// Cuts a whole input with one LineSplitter. feed hands over the lines that a newline ends, and
// finish, called last, gives what stands after the final newline, if anything. That is how
// "compute" without a newline still becomes a line.
std::vector<ControlMessage> split(std::string_view input, std::size_t limit = kMaxControlLine) {
    LineSplitter splitter(limit);
    std::vector<ControlMessage> out;
    splitter.feed(input, [&](ControlMessage m) {
        out.push_back(std::move(m));
        return true;
    });
    if (auto last = splitter.finish()) out.push_back(std::move(*last));
    return out;
}

TEST(ControlLines, Splitting) {
    using K = ControlMessage::Kind;
    struct Case {
        std::string input;
        std::vector<std::pair<K, std::string>> lines;
    };
    // One carriage return before the newline belongs to the line end and goes with it; a second
    // one stays, so "a\r\r\n" gives "a\r". Empty and blank lines are delivered as they stand, but
    // an empty input gives no message at all. A line with bad bytes costs only itself: "home"
    // after it is read as usual.
    const Case cases[] = {
        {"home\r\ncompute\n", {{K::Line, "home"}, {K::Line, "compute"}}},
        {"compute", {{K::Line, "compute"}}},
        {"\n   \n", {{K::Line, ""}, {K::Line, "   "}}},
        {"", {}},
        {"a\r\r\n", {{K::Line, "a\r"}}},
        {"bad \xff line\nhome\n", {{K::Unreadable, "the line is not valid UTF-8"}, {K::Line, "home"}}},
        {"\xed\xa0\x80\n", {{K::Unreadable, "the line is not valid UTF-8"}}},  // a surrogate
        {"caf\xc3\xa9\n", {{K::Line, "caf\xc3\xa9"}}},
    };
    for (const Case& c : cases) {
        auto got = split(c.input);
        // An assertion, because the loop below uses one index for both lists.
        ASSERT_EQ(got.size(), c.lines.size()) << c.input;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].kind, c.lines[i].first) << c.input;
            EXPECT_EQ(got[i].text, c.lines[i].second) << c.input;
        }
    }
}

TEST(ControlLines, OverLongLineIsOneErrorAndReadingGoesOn) {
    // 40 bytes against a limit of 16. The rest of the long line has to be skipped up to its
    // newline, or its remaining bytes would come out as further messages and the count would not
    // be 2.
    auto got = split(std::string(40, 'x') + "\nhome\n", 16);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].kind, ControlMessage::Kind::Unreadable);
    // The number in this message does not follow the limit of 16 passed above.
    EXPECT_EQ(got[0].text, "the line is longer than 1048576 bytes");
    EXPECT_EQ(got[1].text, "home");
}

TEST(ControlLines, Steps) {
    struct Case {
        std::string line;
        // Compared whole with the action's text when ok is true; otherwise only the start of the
        // error message has to match.
        std::string action_or_error;
        bool ok;
    };
    const Case cases[] = {
        {"home", "home", true},
        {"\"home\"", "home", true},
        {"{\"action\": \"wait\", \"ms\": 10}", "wait 10", true},
        {"{\"action\": \"wait\", \"ms\": 99999999}", "", false},
        {"{\"action\": 5}", "", false},
        {"{not json", "not valid JSON: ", false},
        {"fly to the moon", "", false},
    };
    for (const Case& c : cases) {
        auto step = read_control_step(c.line);
        // An assertion, because the branches below read either the step or the error, and only one
        // of them is there.
        ASSERT_EQ(static_cast<bool>(step), c.ok) << c.line;
        if (c.ok)
            EXPECT_EQ(action_text(step->action), c.action_or_error);
        else
            EXPECT_TRUE(step.error().message.starts_with(c.action_or_error)) << step.error().message;
    }
}

TEST(ControlLines, ThreadDeliversLinesThenTheEnd) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    auto channel = std::make_shared<ControlChannel>();
    // Atomic, since the callback may count on the input's thread while the test runs on this one.
    std::atomic<int> wakes{0};
    start_control_input(
        channel, [&] { ++wakes; }, fds[0]);
    const char input[] = "home\r\ncompute";
    // The size less one leaves out the string's closing NUL, so 13 bytes go in. Closing the write
    // end then gives the reader its end of file, which releases "compute" and after it the End
    // message.
    ASSERT_EQ(::write(fds[1], input, sizeof input - 1), static_cast<ssize_t>(sizeof input - 1));
    ::close(fds[1]);
    std::vector<ControlMessage> got;
    // If End never arrives, the loop gives up after ten seconds and the count below fails, instead
    // of the test hanging.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto m = channel->try_receive()) {
            got.push_back(*m);
            if (m->kind == ControlMessage::Kind::End) break;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    ::close(fds[0]);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].text, "home");
    EXPECT_EQ(got[1].text, "compute");
    EXPECT_EQ(got[2].kind, ControlMessage::Kind::End);
    EXPECT_GE(wakes.load(), 3);
}

}  // namespace
}  // namespace kalvor
