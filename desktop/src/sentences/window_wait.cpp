/*
 * Recognizes two kinds of command, resizing the window and waiting, and judges whether a sentence
 * reads as a question. Both recognizers answer not_mine until a clause fits their shape; once it
 * fits, they return a planned action or a refusal with a message. looks_like_question works on a
 * whole word list instead of a clause, and screen words rule it out before anything else is
 * weighed. All of them compare the lower forms of words that were already cut, so a size written
 * as 1600x1000 arrives as three words.
 */
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "automation/action_readers.hpp"
#include "base/utf8.hpp"
#include "sentences/numbers.hpp"
#include "sentences/phrases.hpp"
#include "sentences/recognizers.hpp"

namespace kalvor {

namespace {

constexpr std::string_view kResizeWords[] = {"size", "resize", "window"};
constexpr std::string_view kWaitWords[] = {"pause", "wait", "hold"};
constexpr std::string_view kMinuteWords[] = {"min", "mins", "minute", "minutes"};
constexpr std::string_view kScreenWords[] = {
    "tab",    "app",    "menu",   "mode",   "page",   "theme",   "click",      "button",
    "window", "screen", "scroll", "figure", "search", "sidebar", "screenshot", "navigation",
};
constexpr std::string_view kOpeners[] = {
    "a",    "is",    "an",    "if",    "how",    "why",     "can",     "what",     "find",      "when",
    "does", "which", "solve", "given", "derive", "compute", "explain", "estimate", "calculate", "determine",
};

// One leading plus is allowed, then ASCII digits only. The limit is tested after each digit, so
// the 64-bit sum cannot overflow however long the word is: 4294967295 is read, 4294967296 gives
// nothing.
std::optional<std::uint32_t> whole_number(std::string_view word) {
    if (word.empty()) return std::nullopt;
    std::string_view digits = word[0] == '+' ? word.substr(1) : word;
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > UINT32_MAX) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

bool holds_letter(std::string_view word) {
    for (std::size_t i = 0; i < word.size();) {
        const quorin::Utf8Char c = quorin::utf8_char_at(word, i);
        // ASCII is tested by range and is_letter is asked only from 0xAA up, so digits and
        // punctuation never count as letters.
        if ((c.cp >= 'a' && c.cp <= 'z') || (c.cp >= 'A' && c.cp <= 'Z') || (c.cp >= 0xAA && is_letter(c.cp)))
            return true;
        i += c.len;
    }
    return false;
}

}  // namespace

RecognizerOutcome recognize_resize(const Clause& clause) {
    if (!has_any_word(clause, kResizeWords)) return RecognizerOutcome::not_mine();
    std::vector<std::uint32_t> numbers;
    for (const SentenceWord& w : clause)
        if (const std::optional<std::uint32_t> n = whole_number(w.lower)) numbers.push_back(*n);
    // Exactly two whole numbers and an "x" or "by" are needed, so "resize the window to 1600" is
    // left for others. The first number becomes the width, the second the height.
    if (numbers.size() != 2 || !(has_word(clause, "x") || has_word(clause, "by"))) return RecognizerOutcome::not_mine();
    const Result<WindowSize> size = parse_size(std::to_string(numbers[0]) + "x" + std::to_string(numbers[1]));
    if (!size) return RecognizerOutcome::refuse(size.error().message);
    return RecognizerOutcome::plan(Action::Resize{size->width, size->height});
}

RecognizerOutcome recognize_wait(const Clause& clause) {
    if (!has_any_word(clause, kWaitWords)) return RecognizerOutcome::not_mine();
    // "wait" alone, or waiting until done, has no duration and becomes a wait for idle.
    if (clause.size() == 1 || find_phrase(clause, "until done") || find_phrase(clause, "until it is done"))
        return RecognizerOutcome::plan(Action::WaitIdle{});
    for (std::size_t p = 0; p < clause.size(); ++p) {
        const std::optional<NumberPhrase> phrase = read_number_phrase(clause, p);
        if (!phrase) continue;
        double factor = 0;
        if (!phrase->unit || *phrase->unit == "s") {
            factor = 1000;
            // Minutes have no unit text of their own, so the word after the number decides.
            const std::size_t next = p + phrase->words;
            // "wait 2 minutes" gives 2 x 60000 = 120000 ms, while "wait 2" counts as seconds and
            // gives 2000.
            if (!phrase->unit && next < clause.size() && is_one_of(clause[next].lower, kMinuteWords)) factor = 60000;
        } else if (*phrase->unit == "ms") {
            factor = 1;
        } else {
            return RecognizerOutcome::not_mine();
        }
        const double ms = phrase->value * factor;
        // Written as a negated range so that a NaN, which fails both comparisons, is refused
        // before the cast to an integer.
        if (!(ms >= 0 && ms <= static_cast<double>(kMaxWaitMs)))
            return RecognizerOutcome::refuse("a wait is at most 10 minutes");
        return RecognizerOutcome::plan(Action::Wait{static_cast<std::uint64_t>(std::round(ms))});
    }
    return RecognizerOutcome::not_mine();
}

bool looks_like_question(const std::vector<SentenceWord>& words) {
    if (has_any_word(words, kScreenWords)) return false;
    bool quantity = has_word(words, "=");
    for (std::size_t p = 0; p < words.size() && !quantity; ++p) {
        const std::optional<NumberPhrase> phrase = read_number_phrase(words, p);
        quantity = phrase && phrase->unit && *phrase->unit != "%";
    }
    const bool opener = !words.empty() && is_one_of(words[0].lower, kOpeners);
    std::size_t letters = 0;
    for (const SentenceWord& w : words)
        if (holds_letter(w.written)) ++letters;
    // A quantity needs only three words with letters, an opening word or a question mark needs
    // four, so short commands such as "find R1" do not pass.
    if ((quantity && letters >= 3) || (opener && letters >= 4)) return true;
    return has_word(words, "?") && letters >= 4;
}

}  // namespace kalvor
