/*
 * Cuts cue texts into short timed entries, working on decoded code points so that lengths and cuts
 * do not depend on UTF-8 byte counts. subtitle_entries hands each cue to entries_of, which evens
 * out the white space, splits the text ever more finely where it is too long, joins small
 * neighbours again and then assigns times. Cues are handled one by one in their given order, so
 * text never moves from one cue to another.
 */
#include "recording/subtitles.hpp"

#include "base/utf8.hpp"

namespace kalvor::recording {

namespace {

std::string encode(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) quorin::utf8_append(out, c);
    return out;
}

std::u32string trimmed(std::u32string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && is_white_space(s[a])) ++a;
    while (b > a && is_white_space(s[b - 1])) --b;
    return std::u32string(s.substr(a, b - a));
}

std::vector<std::u32string> words_of(std::u32string_view s) {
    std::vector<std::u32string> words;
    std::u32string cur;
    for (char32_t c : s) {
        if (is_white_space(c)) {
            if (!cur.empty()) words.push_back(std::move(cur));
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) words.push_back(std::move(cur));
    return words;
}

// The white space test keeps marks inside numbers and names whole: "3.5 m. Go" splits at "." into
// "3.5 m." and "Go". Text after the last mark becomes a piece too.
std::vector<std::u32string> split_marks32(std::u32string_view text, std::u32string_view marks) {
    std::vector<std::u32string> pieces;
    std::u32string cur;
    auto keep = [&] {
        auto t = trimmed(cur);
        if (!t.empty()) pieces.push_back(std::move(t));
        cur.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        cur.push_back(text[i]);
        if (marks.find(text[i]) != std::u32string_view::npos && (i + 1 == text.size() || is_white_space(text[i + 1])))
            keep();
    }
    keep();
    return pieces;
}

// Fills each line with as many words as fit. A single word longer than the limit is not cut and
// becomes an oversized piece of its own.
void wrap_words(const std::u32string& part, std::vector<std::u32string>& pieces) {
    std::u32string line;
    for (auto& w : words_of(part)) {
        if (!line.empty() && line.size() + 1 + w.size() <= subtitle_limit) {
            line += U' ';
            line += w;
        } else {
            if (!line.empty()) pieces.push_back(std::move(line));
            line = w;
        }
    }
    if (!line.empty()) pieces.push_back(std::move(line));
}

void entries_of(const Cue& cue, std::vector<SubtitleEntry>& out) {
    std::u32string norm;
    for (auto& w : words_of(quorin::utf8_decode(cue.text))) {
        if (!norm.empty()) norm += U' ';
        norm += w;
    }
    // A cue with blank text also ends here, giving one entry with empty text and the cue's full
    // time.
    if (norm.size() <= subtitle_limit) {
        out.push_back({encode(norm), cue.start, cue.end});
        return;
    }
    std::vector<std::u32string> pieces;
    for (auto& sentence : split_marks32(norm, U".!?")) {
        if (sentence.size() <= subtitle_limit) {
            pieces.push_back(std::move(sentence));
            continue;
        }
        for (auto& part : split_marks32(sentence, U",;:")) {
            if (part.size() <= subtitle_limit)
                pieces.push_back(std::move(part));
            else
                wrap_words(part, pieces);
        }
    }
    // Joins neighbours while they fit, counting the blank between them: pieces of 50, 30 and 20
    // characters become 81 and 20, since 81 + 1 + 20 is over 84.
    std::vector<std::u32string> merged;
    for (auto& p : pieces) {
        if (!merged.empty() && merged.back().size() + 1 + p.size() <= subtitle_limit) {
            merged.back() += U' ';
            merged.back() += p;
        } else {
            merged.push_back(std::move(p));
        }
    }
    // Pieces of 60 and 40 characters in a cue from 10 to 20 s meet at 10 + 60 * 10 / 100 = 16 s.
    // The last piece takes cue.end itself, so rounding leaves no gap. The total is above zero
    // because no piece is empty.
    double total = 0;
    for (auto& m : merged) total += static_cast<double>(m.size());
    double before = 0, start = cue.start;
    for (std::size_t k = 0; k < merged.size(); ++k) {
        before += static_cast<double>(merged[k].size());
        const double end = k + 1 == merged.size() ? cue.end : cue.start + before * (cue.end - cue.start) / total;
        out.push_back({encode(merged[k]), start, end});
        start = end;
    }
}

}  // namespace

// No-break spaces such as U+00A0 count as well, so words joined by one can be separated and the
// character becomes a plain blank in an entry.
bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0d) || c == 0x20 || c == 0x85 || c == 0xa0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f || c == 0x3000;
}

std::vector<std::string> split_at_marks(std::string_view text, std::u32string_view marks) {
    std::vector<std::string> out;
    for (auto& p : split_marks32(quorin::utf8_decode(text), marks)) out.push_back(encode(p));
    return out;
}

std::vector<SubtitleEntry> subtitle_entries(const std::vector<Cue>& cues) {
    std::vector<SubtitleEntry> out;
    for (const auto& cue : cues) entries_of(cue, out);
    return out;
}

}  // namespace kalvor::recording
