/*
 * Reads the parts that follow a verb in the one-line form (words, quoted texts, times, sizes,
 * picks) and writes some of them back as words. The parse functions trim the white space around
 * their text and return either a value within its range or a Failure whose message says what to
 * write instead; parse_seconds returns an empty optional, because text_with_seconds uses it to try
 * whether a last word is a time. Choosing a figure or similar item takes two steps: parse_pick
 * decides between number and title, and choose_item later finds it among the titles on screen. The
 * functions share no state.
 */
#include "automation/action_readers.hpp"

#include <cmath>

#include "automation/text.hpp"
#include "base/textspan.hpp"
#include "base/utf8.hpp"

namespace kalvor {

namespace {

bool ends_with(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The byte offset of the first white-space character, or the size of the text.
std::size_t first_white(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const quorin::Utf8Char c = quorin::utf8_char_at(text, i);
        if (quorin::is_unicode_white_space(c.cp)) return i;
        i += c.len;
    }
    return text.size();
}

// The last white-space character: its offset and its length; offset npos when there is none.
quorin::Utf8Char last_white(std::string_view text, std::size_t& offset) {
    // Scans forward by whole characters and remembers the latest hit, so a blank of several bytes
    // is never split. The caller needs the length as well as the offset to step over such a blank.
    offset = std::string_view::npos;
    quorin::Utf8Char found{0, 0};
    for (std::size_t i = 0; i < text.size();) {
        const quorin::Utf8Char c = quorin::utf8_char_at(text, i);
        if (quorin::is_unicode_white_space(c.cp)) offset = i, found = c;
        i += c.len;
    }
    return found;
}

}  // namespace

// Adds the quotes only; a quote inside the text is not escaped.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    out += text;
    out += '"';
    return out;
}

std::string Pick::text() const { return is_number() ? std::to_string(number()) : title(); }

// Splits off the first word and returns it with the rest, whose leading blanks are removed so that
// the next call can start on it. A quoted part counts as one word: "my plot.png" 30 gives my
// plot.png and 30. Empty text gives an empty Word.
Word take_word(std::string_view text) {
    text = quorin::trim_start_unicode_white_space(text);
    if (text.empty()) return {};
    if (text.front() == '"') {
        const std::size_t close = text.find('"', 1);
        // Without a closing quote this is no quoted part, and the text is read below as an
        // ordinary word that keeps its opening quote.
        if (close != std::string_view::npos)
            return {text.substr(1, close - 1), quorin::trim_start_unicode_white_space(text.substr(close + 1))};
    }
    const std::size_t end = first_white(text);
    return {text.substr(0, end), quorin::trim_start_unicode_white_space(text.substr(end))};
}

// Reads a text with an optional time behind it. Unquoted, the last word is the time only if it
// reads as one: Look here 3s gives "Look here" and 3, while Chapter 5 stays whole because 5 has no
// unit. A text that really ends in such a word has to be quoted.
Result<TextWithSeconds> text_with_seconds(std::string_view text) {
    text = quorin::trim_unicode_white_space(text);
    if (text.empty()) return TextWithSeconds{};
    if (text.front() == '"') {
        const std::size_t close = text.find('"', 1);
        if (close == std::string_view::npos) return Failure{"the text has no closing quote"};
        TextWithSeconds out{std::string(text.substr(1, close - 1)), std::nullopt};
        const std::string_view after = quorin::trim_unicode_white_space(text.substr(close + 1));
        if (after.empty()) return out;
        // After a closing quote only a time can follow, so anything else is an error here, whereas
        // in the unquoted form it would be part of the text.
        out.seconds = parse_seconds(after);
        if (!out.seconds) return Failure{quoted(after) + ": write the time as 3s or 1500ms"};
        return out;
    }
    std::size_t at = 0;
    const quorin::Utf8Char white = last_white(text, at);
    // A single word is always text, even "3s", since there would be nothing left for the time to
    // belong to.
    if (at == std::string_view::npos) return TextWithSeconds{std::string(text), std::nullopt};
    if (const std::optional<float> seconds = parse_seconds(text.substr(at + white.len)))
        return TextWithSeconds{std::string(quorin::trim_unicode_white_space(text.substr(0, at))), seconds};
    return TextWithSeconds{std::string(text), std::nullopt};
}

Result<std::string> required_text(std::string_view text, std::string_view what) {
    text = quorin::trim_unicode_white_space(text);
    if (text.empty()) return Failure{"give " + std::string(what)};
    return std::string(text);
}

// The unit is required: "1500ms" gives 1.5, "3s" gives 3 and a bare "3" gives nothing.
std::optional<float> parse_seconds(std::string_view text) {
    const std::string t = ascii_lower(quorin::trim_unicode_white_space(text));
    if (t.empty()) return std::nullopt;
    std::optional<float> value;
    // "ms" has to be tried before "s", because "1500ms" ends in "s" as well and would leave
    // "1500m" as the number.
    if (ends_with(t, "ms")) {
        value = read_float(std::string_view(t).substr(0, t.size() - 2));
        if (value) *value /= 1000.0f;
    } else if (ends_with(t, "s")) {
        value = read_float(std::string_view(t).substr(0, t.size() - 1));
    }
    // The finite test is what stops a NaN, for which both comparisons are false.
    if (!value || !std::isfinite(*value) || *value < 0 || *value > kMaxSeconds) return std::nullopt;
    return value;
}

// Unlike parse_seconds, a bare number is accepted and means milliseconds: "500" and "500ms" give
// 500, "2s" gives 2 * 1000 = 2000.
Result<std::uint64_t> parse_wait(std::string_view text) {
    const std::string t = ascii_lower(quorin::trim_unicode_white_space(text));
    std::string_view number = t;
    double factor = 1;
    if (ends_with(t, "ms")) {
        number.remove_suffix(2);
    } else if (ends_with(t, "s")) {
        number.remove_suffix(1);
        factor = 1000;
    }
    const std::optional<double> value = read_double(quorin::trim_unicode_white_space(number));
    // The limit is compared in milliseconds, after the factor, and before the cast, since
    // converting a double too large for the integer type is undefined. A NaN fails the first
    // comparison.
    if (value && *value >= 0 && *value * factor <= static_cast<double>(kMaxWaitMs))
        return static_cast<std::uint64_t>(std::round(*value * factor));
    return Failure{quoted(text) + ": wait idle, or a time such as 500, 500ms or 2s (at most 10 minutes)"};
}

Result<std::uint32_t> parse_fps(std::string_view text) {
    std::string_view t = quorin::trim_unicode_white_space(text);
    while (ends_with(t, "fps")) t.remove_suffix(3);
    // Trimmed again because "30 fps" leaves "30 " once the unit is gone.
    t = quorin::trim_unicode_white_space(t);
    const std::optional<std::uint64_t> fps = read_unsigned(t);
    // The range is checked on the 64-bit value, so a huge number cannot wrap into a valid rate
    // when it is narrowed.
    if (fps && *fps >= 1 && *fps <= kMaxFps) return static_cast<std::uint32_t>(*fps);
    return Failure{quoted(text) + ": frames a second, 1 to 120"};
}

Result<WindowSize> parse_size(std::string_view text) {
    const std::string_view t = quorin::trim_unicode_white_space(text);
    const std::size_t x = t.find_first_of("xX");
    // Built before the checks because a missing "x" and an unreadable number give the same
    // message.
    const Failure shape{quoted(text) + ": write the size as WIDTHxHEIGHT, e.g. 1600x1000"};
    if (x == std::string_view::npos) return shape;
    const std::optional<float> width = read_float(quorin::trim_unicode_white_space(t.substr(0, x)));
    const std::optional<float> height = read_float(quorin::trim_unicode_white_space(t.substr(x + 1)));
    if (!width || !height) return shape;
    // Written so that a NaN fails too.
    if (*width >= 640 && *width <= 7680 && *height >= 480 && *height <= 4320) return WindowSize{*width, *height};
    return Failure{plain_number(*width) + "x" + plain_number(*height) +
                   ": the window is between 640x480 and 7680x4320"};
}

Result<TabName> parse_tab(std::string_view text) {
    const std::string t = ascii_lower(quorin::trim_unicode_white_space(text));
    if (t == "input" || t == "inputs") return TabName::Inputs;
    if (t == "figure" || t == "figures") return TabName::Figures;
    if (t == "explanation" || t == "meaning" || t == "details" || t == "what this means") return TabName::Explanation;
    return Failure{quoted(t) + ": use inputs, figures or explanation"};
}

Result<ThemeMode> parse_theme(std::string_view text) {
    const std::string t = ascii_lower(quorin::trim_unicode_white_space(text));
    // No word at all means toggle, so the verb can stand alone.
    if (t.empty() || t == "toggle") return ThemeMode::Toggle;
    if (t == "light") return ThemeMode::Light;
    if (t == "dark") return ThemeMode::Dark;
    return Failure{quoted(t) + ": use dark, light or toggle"};
}

Result<NavMode> parse_show(std::string_view text) {
    const std::string t = ascii_lower(quorin::trim_unicode_white_space(text));
    if (t.empty() || t == "toggle") return NavMode::Toggle;
    if (t == "show" || t == "on" || t == "open" || t == "true") return NavMode::Show;
    if (t == "hide" || t == "off" || t == "close" || t == "false") return NavMode::Hide;
    return Failure{quoted(t) + ": use show, hide or toggle"};
}

Result<std::string> parse_scroll_region(std::string_view text) {
    static constexpr std::string_view kRegions[] = {"navigation", "home", "model", "answer", "inputs", "explanation"};
    const std::string t = ascii_lower(quorin::trim_unicode_white_space(text));
    // Collects the names passed so far; only when none matches has the loop gone through the whole
    // list, and the message then shows all of them.
    std::string names;
    for (std::string_view region : kRegions) {
        if (t == region) return t;
        if (!names.empty()) names += ", ";
        names += region;
    }
    return Failure{quoted(text) + " does not scroll: use one of " + names};
}

Result<ScrollAmount> parse_scroll_amount(std::string_view text) {
    const std::string t = ascii_lower(quorin::trim_unicode_white_space(text));
    // The words are fixed steps of 300 points; negative values scroll up.
    if (t == "up") return ScrollAmount::by(-300);
    if (t == "down") return ScrollAmount::by(300);
    if (t == "top") return ScrollAmount::top();
    if (t == "bottom" || t == "end") return ScrollAmount::bottom();
    if (const std::optional<float> points = read_float(t); points && std::isfinite(*points))
        return ScrollAmount::by(*points);
    return Failure{quoted(t) + ": give points (positive scrolls down), top or bottom"};
}

Result<Pick> parse_pick(std::string_view text) {
    const std::string_view t = quorin::trim_unicode_white_space(text);
    if (t.empty()) return Failure{"give a number (from 1) or words of a title"};
    // Digits are tried first, so a title made of digits alone cannot be picked by its words. "2"
    // is the second item, "energy 2" is a title.
    if (const std::optional<std::uint64_t> n = read_unsigned(t)) {
        if (*n == 0) return Failure{"numbers count from 1"};
        return Pick::number(*n);
    }
    return Pick::title(std::string(t));
}

Result<std::size_t> choose_item(const Pick& pick, const std::vector<std::string>& titles) {
    if (pick.is_number()) {
        const std::uint64_t n = pick.number();
        // Testing for at least 1 first keeps n - 1 from wrapping around at 0. With three titles, 3
        // gives index 2 and 4 is refused.
        if (n >= 1 && n - 1 < titles.size()) return static_cast<std::size_t>(n - 1);
        return Failure{"there is no number " + std::to_string(n) + ": " + std::to_string(titles.size()) + " on screen"};
    }
    const std::string wanted = unicode_lower(pick.title());
    std::vector<std::string> lowered;
    lowered.reserve(titles.size());
    for (const std::string& title : titles) lowered.push_back(unicode_lower(title));
    // A whole title wins over a partial one, wherever it stands: with "Energy levels" and "Energy"
    // on screen, "energy" gives index 1, although the first title contains the word too.
    for (std::size_t i = 0; i < lowered.size(); ++i)
        if (lowered[i] == wanted) return i;
    const std::vector<std::string_view> words = collect_split(wanted);
    // The words may stand in any order and match inside longer words, so "level energy" finds
    // "Energy levels". The first title that holds them all is taken, even if later ones do too.
    for (std::size_t i = 0; i < lowered.size(); ++i) {
        bool all = true;
        for (std::string_view word : words) all = all && lowered[i].find(word) != std::string::npos;
        if (all) return i;
    }
    return Failure{"nothing titled " + quoted(pick.title()) + " on screen"};
}

// The leading blank is part of the suffix, so callers append it directly and an absent time adds
// nothing.
std::string seconds_suffix(std::optional<float> seconds) {
    if (!seconds) return {};
    return " " + plain_number(*seconds) + "s";
}

// Lets take_word read a name with blanks back as one word.
std::string quote_if_blank(std::string_view text) {
    if (has_white(text)) return quoted(text);
    return std::string(text);
}

std::string_view tab_word(TabName tab) {
    switch (tab) {
        case TabName::Inputs: return "inputs";
        case TabName::Figures: return "figures";
        case TabName::Explanation: return "explanation";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new enumerator has no word.
    return "inputs";
}

std::string_view theme_word(ThemeMode mode) {
    switch (mode) {
        case ThemeMode::Light: return "light";
        case ThemeMode::Dark: return "dark";
        case ThemeMode::Toggle: return "toggle";
    }
    return "toggle";
}

std::string_view nav_word(NavMode mode) {
    switch (mode) {
        case NavMode::Hide: return "hide";
        case NavMode::Show: return "show";
        case NavMode::Toggle: return "toggle";
    }
    return "toggle";
}

}  // namespace kalvor
