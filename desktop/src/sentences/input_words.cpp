/*
 * Works out which input a group of words means, by its symbol or by the words of its meaning. The
 * sentence and the meaning are both reduced by word_stem, so differences of case, plural ending
 * and word tail don't prevent a match. resolve_input tries symbols first and meanings second, and
 * returns an input, no input or a message when several fit. The remaining helpers list the symbols
 * and judge whether a word looks like one.
 */
#include "sentences/input_words.hpp"

#include <algorithm>

#include "automation/text.hpp"
#include "base/utf8.hpp"
#include "base/textspan.hpp"

namespace kalvor {

namespace {

constexpr std::string_view kStopWords[] = {
    "the",     "a",  "an",   "of", "for",  "to",   "my",    "this",  "that",  "its",   "it's", "please", "value",
    "me",      "on", "in",   "at", "is",   "be",   "and",   "now",   "input", "field", "box",  "number", "parameter",
    "setting", "so", "with", "by", "some", "just", "again", "there", "here",  "your",  "one",
};

bool has_letter_or_digit(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const quorin::Utf8Char c = quorin::utf8_char_at(text, i);
        if (is_letter_or_digit(c.cp)) return true;
        i += c.len;
    }
    return false;
}

bool contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

}  // namespace

// Strips punctuation from both ends, lower-cases, drops one final "s" and keeps the first six
// characters, so "Temperatures," and "temperature" both become "temper". Words of up to three
// bytes and words in "ss" keep their ending, as "gas" and "mass" do. Text without a letter or
// digit gives an empty stem, which callers must skip.
std::string word_stem(std::string_view text) {
    std::vector<char32_t> chars = text_chars(text);
    std::size_t from = 0;
    std::size_t to = chars.size();
    while (from < to && !is_letter_or_digit(chars[from])) ++from;
    while (to > from && !is_letter_or_digit(chars[to - 1])) --to;
    std::string inner;
    for (std::size_t i = from; i < to; ++i) quorin::utf8_append(inner, chars[i]);
    std::string lower = unicode_lower(inner);
    if (lower.size() > 3 && lower.back() == 's' && lower[lower.size() - 2] != 's') lower.pop_back();
    return std::string(quorin::utf8_first_chars(lower, 6));
}

std::vector<std::string> content_words(const std::vector<SentenceWord>& words) {
    std::vector<std::string> out;
    for (const SentenceWord& w : words)
        if (!is_one_of(w.lower, kStopWords) && has_letter_or_digit(w.lower)) out.push_back(w.lower);
    return out;
}

std::vector<std::string> sentence_stems(const std::vector<SentenceWord>& words) {
    std::vector<std::string> out;
    for (const std::string& word : content_words(words)) {
        std::size_t start = 0;
        // Splits at hyphens so that "heat-flow" gives "heat" and "flow", just as text_stems splits
        // a meaning. On the last part dash is npos, and substr cuts the oversized length to the
        // end of the word.
        for (;;) {
            const std::size_t dash = word.find('-', start);
            std::string stem = word_stem(std::string_view(word).substr(start, dash - start));
            if (!stem.empty()) out.push_back(std::move(stem));
            if (dash == std::string::npos) break;
            start = dash + 1;
        }
    }
    return out;
}

// Breaks at every character that is not a letter or digit, so "Flow rate (m3/s)" gives flow, rate,
// m3 and s. Unlike sentence_stems it keeps stop words.
std::vector<std::string> text_stems(std::string_view text) {
    std::vector<std::string> out;
    std::string run;
    auto flush = [&] {
        if (!run.empty()) {
            std::string stem = word_stem(run);
            if (!stem.empty()) out.push_back(std::move(stem));
        }
        run.clear();
    };
    for (std::size_t i = 0; i < text.size();) {
        const quorin::Utf8Char c = quorin::utf8_char_at(text, i);
        if (is_letter_or_digit(c.cp)) {
            run.append(text.substr(i, c.len));
        } else {
            flush();
        }
        i += c.len;
    }
    // The last run has no separator after it and would be lost without this.
    flush();
    return out;
}

// The result may point into inputs, so that vector must outlive it and stay unmodified while it is
// in use.
InputResolution resolve_input(const std::vector<PlannedInput>& inputs, const std::vector<SentenceWord>& words) {
    if (inputs.empty() || words.empty()) return NoInput{};
    const std::vector<std::string> stems = sentence_stems(words);

    for (const SentenceWord& w : words) {
        for (const PlannedInput& input : inputs) {
            // One-letter symbols are compared as written, which keeps "T" and "t" apart; longer
            // ones ignore case.
            const bool match = input.symbol.size() == 1
                                   ? w.written == input.symbol
                                   : !input.symbol.empty() && w.lower == unicode_lower(input.symbol);
            if (!match) continue;
            const std::string symbol_stem = word_stem(input.symbol);
            const std::vector<std::string> meaning = text_stems(input.meaning);
            // The other words must agree with the symbol's meaning. With T meaning temperature,
            // "temperature T" fits but "pressure T" gives NoInput at once. "inputs" and "values"
            // aren't stop words, and their stems are allowed here.
            for (const std::string& s : stems)
                if (s != symbol_stem && s != "input" && s != "value" && !contains(meaning, s)) return NoInput{};
            return &input;
        }
    }

    // Without stems the test below would hold for every input.
    if (stems.empty()) return NoInput{};
    std::vector<const PlannedInput*> candidates;
    std::vector<const PlannedInput*> exact;
    for (const PlannedInput& input : inputs) {
        const std::vector<std::string> meaning = text_stems(input.meaning);
        bool all = true;
        for (const std::string& s : stems) all = all && contains(meaning, s);
        if (!all) continue;
        candidates.push_back(&input);
        if (meaning == stems) exact.push_back(&input);
    }
    if (candidates.empty()) return NoInput{};
    if (candidates.size() == 1) return candidates.front();
    // Of several candidates, one whose meaning has exactly these stems in this order wins: "flow"
    // picks "flow" over "flow rate".
    if (exact.size() == 1) return exact.front();
    std::string list;
    for (const PlannedInput* c : candidates) {
        if (!list.empty()) list += ", ";
        list += c->symbol + " (" + c->meaning + ")";
    }
    return InputMessage{"\"" + join_written(words) + "\" fits more than one input: " + list +
                        "; name it by its symbol"};
}

std::string join_symbols(const std::vector<PlannedInput>& inputs) {
    std::string out;
    for (const PlannedInput& input : inputs) {
        if (!out.empty()) out += ", ";
        out += input.symbol;
    }
    return out;
}

// Accepts a single word of at most six bytes that has a digit or consists of two or more capitals
// A to Z. "T1" and "NTU" qualify; "speed" and a lone "T" don't.
bool looks_like_symbol(const std::vector<SentenceWord>& words) {
    if (words.size() != 1) return false;
    const std::string& s = words[0].written;
    if (s.empty() || s.size() > 6) return false;
    bool digit = false;
    bool capitals = true;
    for (char c : s) {
        if (quorin::is_ascii_digit(c)) digit = true;
        if (!(c >= 'A' && c <= 'Z')) capitals = false;
    }
    return digit || (s.size() >= 2 && capitals);
}

}  // namespace kalvor
