/*
 * Feeds handmade input to the window's two input steps and checks what comes out. The first group
 * passes one frame of mixed input through filter_raw_input, which changes the frame in place, once
 * with automation on and once with it off. The second group cuts a queue of native events into
 * frames by calling events_for_one_frame on what is left until nothing remains, then compares the
 * sizes of the pieces. The last test asks pressed_again which key, if any, has to be pressed anew
 * at the start of such a piece. The queue tests are tables, so a new rule is covered by adding a
 * row.
 */
#include "window/raw_input.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace kalvor::window;

// Each event carries a different source number, 1 to 8, so a test can tell which events survived
// and in what order, even between two of the same kind. The modifiers and both file lists are
// filled too, since clearing them could not be noticed if they began empty.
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

// Reduces the events to pairs of kind and source, which compare with the standard operators and
// keep their order, so the comparison also fails on a reordered list.
std::vector<std::pair<InputKind, std::size_t>> events_of(const RawInput& in) {
    std::vector<std::pair<InputKind, std::size_t>> out;
    for (const InputEvent& e : in.events) out.emplace_back(e.kind, e.source);
    return out;
}

TEST(RawInputHook, AutomationKeepsOnlyScreenshotReplies) {
    RawInput in = busy_frame();
    filter_raw_input(true, in);
    // The screenshot events keep their sources 2 and 5 and their order. PointerGone is not in
    // busy_frame: the filter adds it after them, with source 0.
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
    // Built by a second call because the filter works in place; a reference to the filtered frame
    // would compare it with itself.
    const RawInput before = busy_frame();
    filter_raw_input(false, in);
    EXPECT_EQ(events_of(in), events_of(before));
    EXPECT_EQ(in.modifiers, before.modifiers);
    EXPECT_EQ(in.hovered_files, before.hovered_files);
    EXPECT_EQ(in.dropped_files, before.dropped_files);
}

// A native queue the shell collected while one slow frame was drawn, split into the frames that
// see it: the number of events each frame takes. Key codes are SDL's scancodes.
constexpr int kA = 4, kB = 5, kH = 11, kX = 27, kOne = 30, kSeven = 36, kReturn = 40, kBackspace = 42;
constexpr int kHome = 74, kEnd = 77, kDown = 81, kUp = 82, kCtrl = 224, kShift = 225;

// The fields after the key are, in order: down, modifier, repeat. Here repeat stays at its
// default, while the helper for repeats below sets it and leaves modifier false.
QueuedInput modifier(int key, bool down) { return {QueuedInput::Kind::Key, key, down, true}; }
QueuedInput repeat(int key) { return {QueuedInput::Kind::Key, key, true, false, true}; }
QueuedInput button(bool down) { return {QueuedInput::Kind::Button, 0, down}; }
QueuedInput other() { return {}; }

// Returns how many events each successive frame takes; the sizes add up to the length of the
// queue. The span looks into the by-value parameter, so it stays valid until the function returns.
// An empty queue never enters the loop and gives an empty list.
std::vector<std::size_t> frames_of(std::vector<QueuedInput> queue) {
    std::vector<std::size_t> frames;
    std::span<const QueuedInput> rest(queue);
    while (!rest.empty()) {
        const std::size_t n = events_for_one_frame(rest);
        // The empty list also serves as the failure result: it differs from the expected sizes of
        // each row whose queue has events, so the test fails instead of hanging.
        if (n == 0) return {};  // a frame that takes nothing would never end
        frames.push_back(n);
        rest = rest.subspan(n);
    }
    return frames;
}

// The release of one key may share a frame with the press of another, but not with a new press of
// the same key. For Up, Up, Down the frames are: Up down; Up up; Up down; Up up with Down down;
// Down up. That gives 1, 1, 1, 2, 1.
TEST(KeysOfASlowFrame, EveryKeyIsSeenDownInOneFrameAndUpInALaterOne) {
    using Q = QueuedInput;
    struct Case {
        std::string what;
        std::vector<QueuedInput> queue;
        std::vector<std::size_t> frames;
    };
    // To read a row, cut its queue by the sizes given. For End and then 7, sizes 1, 3, 1 mean End
    // down; then End up, 7 down and its text; then 7 up. Text stays with its own press here, but
    // when End is still held from the same frame, the text of 7 waits for the next one. A button
    // may go down and up within one frame, unlike a key.
    const std::vector<Case> cases = {
        {"nothing", {}, {}},
        {"End held over the frame", {Q::press(kEnd)}, {1}},
        {"End pressed and released, then 7 typed",
         {Q::press(kEnd), Q::release(kEnd), Q::press(kSeven), Q::text(), Q::release(kSeven)},
         {1, 3, 1}},
        {"two letters typed",
         {Q::press(kA), Q::text(), Q::release(kA), Q::press(kB), Q::text(), Q::release(kB)},
         {2, 3, 1}},
        {"a letter held until it repeats: each repeat a press of its own frame",
         {Q::press(kX), Q::text(), repeat(kX), Q::text(), repeat(kX), Q::text(), Q::release(kX)},
         {2, 2, 2, 1}},
        // The display library's report of Backspace released and pressed again within 2 ms.
        {"Backspace typed twice within 2 ms, then X",
         {Q::press(kBackspace), repeat(kBackspace), Q::release(kBackspace), Q::press(kX), Q::text(), Q::release(kX)},
         {1, 1, 3, 1}},
        {"a repeat that follows no press", {repeat(kBackspace), Q::release(kBackspace)}, {1, 1}},
        {"the repeat of a held modifier never ends a frame",
         {modifier(kShift, true), {QueuedInput::Kind::Key, kShift, true, true, true}, Q::press(kA), Q::text()},
         {4}},
        {"text of a key pressed while another is held waits",
         {Q::press(kEnd), Q::press(kSeven), Q::text(), Q::release(kSeven), Q::release(kEnd)},
         {2, 3}},
        {"Ctrl+A then Backspace",
         {modifier(kCtrl, true), Q::press(kA), Q::release(kA), modifier(kCtrl, false), Q::press(kBackspace),
          Q::release(kBackspace)},
         {2, 3, 1}},
        {"Shift held before End reaches End", {modifier(kShift, true), Q::press(kEnd), Q::release(kEnd)}, {2, 1}},
        {"Shift pressed after End waits", {Q::press(kEnd), modifier(kShift, true), Q::release(kEnd)}, {1, 2}},
        {"Shift pressed after text waits", {Q::press(kA), Q::text(), modifier(kShift, true)}, {2, 1}},
        {"one key twice", {Q::press(kHome), Q::release(kHome), Q::press(kHome), Q::release(kHome)}, {1, 1, 1, 1}},
        {"Up, Up, Down",
         {Q::press(kUp), Q::release(kUp), Q::press(kUp), Q::release(kUp), Q::press(kDown), Q::release(kDown)},
         {1, 1, 1, 2, 1}},
        {"Enter, then a new question begins",
         {Q::press(kReturn), Q::release(kReturn), Q::press(kH), Q::text(), Q::release(kH)},
         {1, 3, 1}},
        {"a click, then typing", {button(true), button(false), Q::press(kOne), Q::text(), Q::release(kOne)}, {2, 2, 1}},
        {"typing, then a click", {Q::press(kOne), Q::text(), Q::release(kOne), button(true), button(false)}, {2, 3}},
        {"other events never end a frame", {other(), Q::press(kA), other(), Q::text(), other(), Q::release(kA)}, {5, 1}},
    };
    // The row's name is printed on failure, and EXPECT_EQ lets the remaining rows run.
    for (const Case& c : cases) EXPECT_EQ(frames_of(c.queue), c.frames) << c.what;
}

// The toolkit must see a key pressed anew when a frame begins with its repeat (it never saw the
// key go up); a modifier's repeat, a fresh press and a repeat later in the frame do not count.
TEST(KeysOfASlowFrame, ARepeatBeginningAFrameIsPressedAgain) {
    using Q = QueuedInput;
    struct Case {
        std::string what;
        std::vector<QueuedInput> frame;
        std::optional<int> key;
    };
    // Only the first event of the frame decides. A repeat of X followed by its text gives X, while
    // the same two events with the text first give no key. The held Shift has both the modifier
    // and the repeat flag set, and the modifier flag wins.
    const std::vector<Case> cases = {
        {"nothing", {}, std::nullopt},
        {"a repeat of Backspace", {repeat(kBackspace)}, kBackspace},
        {"a repeat of X with its text", {repeat(kX), Q::text()}, kX},
        {"a fresh press", {Q::press(kX), Q::text()}, std::nullopt},
        {"a held Shift", {{QueuedInput::Kind::Key, kShift, true, true, true}}, std::nullopt},
        {"text first", {Q::text(), repeat(kX)}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(pressed_again(c.frame), c.key) << c.what;
}

}  // namespace
