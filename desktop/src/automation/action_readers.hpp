// The small readers of action arguments (words, quoted words, times, frame rates, window sizes,
// keywords, scroll targets, number-or-title picks) and the two writers the one-line form uses.
// Each reader gives a value or one message in the lower-case style of automation messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/question.hpp"
#include "automation/result.hpp"

namespace kalvor {

enum class TabName : std::uint8_t { Inputs, Figures, Explanation };
enum class ThemeMode : std::uint8_t { Light, Dark, Toggle };
enum class NavMode : std::uint8_t { Hide, Show, Toggle };

struct ScrollAmount {
    enum class Kind : std::uint8_t { By, Top, Bottom };
    Kind kind = Kind::By;
    float points = 0;  // only for By; positive scrolls down

    static ScrollAmount by(float points) { return {Kind::By, points}; }
    static ScrollAmount top() { return {Kind::Top, 0}; }
    static ScrollAmount bottom() { return {Kind::Bottom, 0}; }
    friend bool operator==(const ScrollAmount&, const ScrollAmount&) = default;
};

// A figure or a reading named by its number (from 1) or by words of its title.
class Pick {
public:
    static Pick number(std::uint64_t n) { return Pick(n); }
    static Pick title(std::string words) { return Pick(std::move(words)); }

    bool is_number() const { return v_.index() == 0; }
    std::uint64_t number() const { return std::get<0>(v_); }
    const std::string& title() const { return std::get<1>(v_); }
    // The number, or the title words.
    std::string text() const;

    friend bool operator==(const Pick&, const Pick&) = default;

private:
    explicit Pick(std::uint64_t n) : v_(n) {}
    explicit Pick(std::string t) : v_(std::move(t)) {}
    std::variant<std::uint64_t, std::string> v_;
};

struct WindowSize {
    float width = 0;
    float height = 0;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// The longest wait an action may ask for: 10 minutes.
inline constexpr std::uint64_t kMaxWaitMs = 600'000;
// Times in seconds (captions, titles, holds) lie between 0 and this.
inline constexpr float kMaxSeconds = 600;
inline constexpr std::uint32_t kMaxFps = 120;
// Texts that are laid out or spoken are limited where they are read, so that none can keep the
// window or a recording busy for minutes: a question or a search (as long as a sentence), a
// caption or a title card's text, and a narration.
inline constexpr std::size_t kMaxCaptionBytes = 1'000;
inline constexpr std::size_t kMaxNarrationBytes = 10'000;

struct Word {
    std::string_view word;
    std::string_view rest;  // leading white space removed
};

struct TextWithSeconds {
    std::string text;
    std::optional<float> seconds;
};

// The first word of the text: up to white space, or between double quotes (no escapes).
Word take_word(std::string_view text);
// A text with an optional trailing time ("Welcome 3s", "\"Welcome\" 3s"); a lone word is never a time.
Result<TextWithSeconds> text_with_seconds(std::string_view text);
// The trimmed text, or "give {what}" when it is empty.
Result<std::string> required_text(std::string_view text, std::string_view what);
// "3s", "1.5s", "1500ms": seconds from 0 to 600; nothing for anything else.
std::optional<float> parse_seconds(std::string_view text);
// Milliseconds: "500", "500ms", "2s"; at most 10 minutes; halves rounded away from zero.
Result<std::uint64_t> parse_wait(std::string_view text);
// Frames a second, 1 to 120, with an optional trailing "fps".
Result<std::uint32_t> parse_fps(std::string_view text);
// "WIDTHxHEIGHT", from 640x480 to 7680x4320.
Result<WindowSize> parse_size(std::string_view text);
Result<TabName> parse_tab(std::string_view text);
Result<ThemeMode> parse_theme(std::string_view text);
Result<NavMode> parse_show(std::string_view text);
Result<std::string> parse_scroll_region(std::string_view text);
Result<ScrollAmount> parse_scroll_amount(std::string_view text);
Result<Pick> parse_pick(std::string_view text);
// The index (from 0) of the item on screen that the pick names: by number, by the whole title,
// then by the first title that holds every word; case is ignored.
Result<std::size_t> choose_item(const Pick& pick, const std::vector<std::string>& titles);
// The text between double quotes, as messages show what was written.
std::string quoted(std::string_view text);

// "" when absent, else " 3s", " 1.5s".
std::string seconds_suffix(std::optional<float> seconds);
// The text inside double quotes when it holds white space; otherwise unchanged.
std::string quote_if_blank(std::string_view text);

// The names the one-line form writes for the keywords.
std::string_view tab_word(TabName tab);
std::string_view theme_word(ThemeMode mode);
std::string_view nav_word(NavMode mode);

}  // namespace kalvor
