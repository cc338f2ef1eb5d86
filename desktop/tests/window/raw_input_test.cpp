#include "window/raw_input.hpp"

#include <gtest/gtest.h>

namespace {

using namespace kalvor::window;

RawInput busy_frame() {
    RawInput in;
    in.events = {{InputKind::Key, 1},           {InputKind::Screenshot, 2}, {InputKind::PointerButton, 3},
                 {InputKind::Text, 4},          {InputKind::Screenshot, 5}, {InputKind::MouseWheel, 6},
                 {InputKind::WindowFocused, 7}, {InputKind::Paste, 8}};
    in.modifiers = {true, true, true, true};
    in.hovered_files = {"/tmp/a.json"};
    in.dropped_files = {"/tmp/b.json"};
    return in;
}

std::vector<std::pair<InputKind, std::size_t>> events_of(const RawInput& in) {
    std::vector<std::pair<InputKind, std::size_t>> out;
    for (const InputEvent& e : in.events) out.emplace_back(e.kind, e.source);
    return out;
}

TEST(RawInputHook, AutomationKeepsOnlyScreenshotReplies) {
    RawInput in = busy_frame();
    filter_raw_input(true, in);
    const std::vector<std::pair<InputKind, std::size_t>> expected{
        {InputKind::Screenshot, 2}, {InputKind::Screenshot, 5}, {InputKind::PointerGone, 0}};
    EXPECT_EQ(events_of(in), expected);
    EXPECT_EQ(in.modifiers, Modifiers{});
    EXPECT_TRUE(in.hovered_files.empty());
    EXPECT_TRUE(in.dropped_files.empty());

    RawInput quiet;  // a frame without input still takes the pointer out
    filter_raw_input(true, quiet);
    EXPECT_EQ(events_of(quiet), (std::vector<std::pair<InputKind, std::size_t>>{{InputKind::PointerGone, 0}}));
}

TEST(RawInputHook, InteractiveWindowGetsEverything) {
    RawInput in = busy_frame();
    const RawInput before = busy_frame();
    filter_raw_input(false, in);
    EXPECT_EQ(events_of(in), events_of(before));
    EXPECT_EQ(in.modifiers, before.modifiers);
    EXPECT_EQ(in.hovered_files, before.hovered_files);
    EXPECT_EQ(in.dropped_files, before.dropped_files);
}

}  // namespace
