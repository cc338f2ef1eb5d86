/*
 * Carries out text operations on UTF-8 strings: case mapping through ICU, splitting, stripping,
 * searching, counting and padding. Positions and widths are given and returned in characters while
 * the work is done on bytes; text_byte_offset and utf8_char_count convert between the two. Input
 * must be valid UTF-8, because searches compare raw bytes and rely on hits falling on character
 * boundaries. The state kept between calls is one ICU case map per thread. A failure in ICU or an
 * oversized padded result ends in internal_fault, not in an error value.
 */
#include "runtime/str_text.hpp"
#include "base/utf8.hpp"

#include <unicode/ucasemap.h>
#include <unicode/utf8.h>

#include <memory>

#include "base/fault.hpp"

namespace quorin {
namespace {

struct CaseMapCloser {
    void operator()(UCaseMap* m) const { ucasemap_close(m); }
};

// Each thread opens its map on first use and keeps it until the thread ends. The returned pointer
// is borrowed from that thread's unique_ptr, so callers must not close it.
UCaseMap* root_case_map() {
    // Root locale: the full mappings of the Unicode standard, no language tailoring.
    thread_local std::unique_ptr<UCaseMap, CaseMapCloser> map = [] {
        UErrorCode err = U_ZERO_ERROR;
        UCaseMap* m = ucasemap_open("", 0, &err);
        if (U_FAILURE(err) || !m) internal_fault("ICU case map could not be opened");
        return std::unique_ptr<UCaseMap, CaseMapCloser>(m);
    }();
    return map.get();
}

using CaseFn = std::int32_t (*)(const UCaseMap*, char*, std::int32_t, const char*, std::int32_t, UErrorCode*);

std::string case_map(std::string_view s, CaseFn fn) {
    if (s.empty()) return {};
    if (s.size() > static_cast<std::size_t>(INT32_MAX / 3)) internal_fault("text too long for case mapping");
    // A character's full mapping is at most three characters, each at most as long in UTF-8.
    std::string out(s.size() * 3 + 4, '\0');
    UErrorCode err = U_ZERO_ERROR;
    std::int32_t n = fn(root_case_map(), out.data(), static_cast<std::int32_t>(out.size()), s.data(),
                        static_cast<std::int32_t>(s.size()), &err);
    // On overflow ICU returns the length it needed, so the second call gets a buffer of just that
    // size. This leaves no room for a closing NUL, which ICU reports as a warning, and U_FAILURE
    // does not count warnings.
    if (err == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(static_cast<std::size_t>(n), '\0');
        err = U_ZERO_ERROR;
        n = fn(root_case_map(), out.data(), n, s.data(), static_cast<std::int32_t>(s.size()), &err);
    }
    if (U_FAILURE(err)) internal_fault("ICU case mapping failed");
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// Widened texts are built in one piece; past this size the request is treated as a failed
// allocation (a fatal fault) rather than left to exhaust the machine's memory.
constexpr std::uint64_t kMaxTextBytes = std::uint64_t{1} << 31;

// Tests fill_chars * fill_bytes + rest against the limit by division, because the product itself
// could wrap. The first test keeps the subtraction from wrapping, and fill_bytes must not be 0.
// With rest 5 and a 3-byte fill, up to 2147483643 / 3 = 715827881 fill characters pass.
void check_result_size(std::uint64_t fill_chars, std::uint64_t fill_bytes, std::uint64_t rest) {
    if (rest >= kMaxTextBytes || fill_chars > (kMaxTextBytes - rest) / fill_bytes) internal_fault("text too long");
}

}  // namespace

bool is_py_white_space(char32_t c) {
    if (c >= 0x09 && c <= 0x0D) return true;
    if (c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680) return true;
    if (c >= 0x2000 && c <= 0x200A) return true;
    return c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string text_upper(std::string_view s) { return case_map(s, ucasemap_utf8ToUpper); }
std::string text_lower(std::string_view s) { return case_map(s, ucasemap_utf8ToLower); }

// A word here is what lies between two U+0020 spaces; other white space does not start a new one.
// Runs of spaces survive, since an empty piece adds nothing but its space is still written: "ab
// cD" becomes "Ab  Cd".
std::string text_title(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t start = 0;
    while (true) {
        std::size_t sp = s.find(' ', start);
        std::string_view piece = s.substr(start, sp == std::string_view::npos ? std::string_view::npos : sp - start);
        if (!piece.empty()) {
            std::size_t i = 0;
            // i ends just after the first character, whatever its byte length, so the cut cannot
            // split a multi-byte character. The upper-case form may be longer than the original:
            // "ß" becomes "SS".
            utf8_next(piece, i);
            out += text_upper(piece.substr(0, i));
            out += text_lower(piece.substr(i));
        }
        if (sp == std::string_view::npos) break;
        out += ' ';
        start = sp + 1;
    }
    return out;
}

// Pieces open at the first character that is not white space and close at the next one that is, so
// runs and ends produce no empty pieces: " a  b " gives "a" and "b", and a blank text gives an
// empty vector.
std::vector<std::string> text_split_white(std::string_view s) {
    std::vector<std::string> out;
    std::size_t i = 0;
    std::size_t piece_start = 0;
    bool in_piece = false;
    while (i < s.size()) {
        std::size_t at = i;
        char32_t c = utf8_next(s, i);
        if (is_py_white_space(c)) {
            if (in_piece) out.emplace_back(s.substr(piece_start, at - piece_start));
            in_piece = false;
        } else if (!in_piece) {
            in_piece = true;
            piece_start = at;
        }
    }
    if (in_piece) out.emplace_back(s.substr(piece_start));
    return out;
}

// Hits are taken left to right without overlap and empty pieces are kept: "a,,b" on "," gives "a",
// "", "b". An empty sep turns "ab" into "", "a", "b", "".
std::vector<std::string> text_split_sep(std::string_view s, std::string_view sep) {
    std::vector<std::string> out;
    if (sep.empty()) {
        // Matches at every character boundary, the two ends included.
        out.emplace_back();
        std::size_t i = 0;
        while (i < s.size()) {
            std::size_t at = i;
            utf8_next(s, i);
            out.emplace_back(s.substr(at, i - at));
        }
        out.emplace_back();
        return out;
    }
    std::size_t start = 0;
    while (true) {
        std::size_t hit = s.find(sep, start);
        if (hit == std::string_view::npos) break;
        out.emplace_back(s.substr(start, hit - start));
        start = hit + sep.size();
    }
    // start is at most s.size(), even when the text ends in sep, so substr is valid and yields the
    // closing empty piece. A text without sep comes back whole.
    out.emplace_back(s.substr(start));
    return out;
}

// A missing chars means white space, while a present but empty chars gives an empty set and strips
// nothing. Comparison is by code point, so a multi-byte character is removed whole or not at all.
std::string text_strip(std::string_view s, const std::optional<std::string_view>& chars, bool left, bool right) {
    std::vector<char32_t> set;
    if (chars) {
        std::size_t i = 0;
        while (i < chars->size()) set.push_back(utf8_next(*chars, i));
    }
    auto strip_it = [&](char32_t c) {
        if (!chars) return is_py_white_space(c);
        for (char32_t d : set)
            if (d == c) return true;
        return false;
    };
    std::size_t b = 0, e = s.size();
    if (left) {
        while (b < e) {
            std::size_t i = b;
            // i is a scratch position: b moves on once the character is known to be stripped, so
            // the first one kept stays in the result.
            if (!strip_it(utf8_next(s, i))) break;
            b = i;
        }
    }
    if (right) {
        // Stops at b, where the left pass ended, so a text that is stripped entirely gives an
        // empty string and e - b cannot wrap.
        while (e > b) {
            const Utf8Char c = utf8_char_before(s, e);
            if (!strip_it(c.cp)) break;
            e -= c.len;
        }
    }
    return std::string(s.substr(b, e - b));
}

// Walks character by character, so the cost grows with pos. A pos past the end gives the text's
// length; in "aéb" pos 2 gives byte 3.
std::size_t text_byte_offset(std::string_view s, std::size_t pos) {
    std::size_t i = 0;
    for (std::size_t k = 0; k < pos && i < s.size(); ++k) utf8_next(s, i);
    return i;
}

std::string_view text_first_char(std::string_view s) {
    if (s.empty()) return s;
    std::size_t i = 0;
    utf8_next(s, i);
    return s.substr(0, i);
}

std::int64_t text_find(std::string_view s, std::string_view sub, std::int64_t start) {
    const std::size_t n = utf8_char_count(s);
    if (start < 0) start = 0;
    // A start equal to n passes: an empty sub is found there and gives n, while one position
    // further gives -1.
    if (static_cast<std::uint64_t>(start) > n) return -1;
    std::size_t from = text_byte_offset(s, static_cast<std::size_t>(start));
    // UTF-8 is self-synchronising: a byte match of valid text starts on a character boundary.
    std::size_t hit = s.find(sub, from);
    if (hit == std::string_view::npos) return -1;
    // Turns the byte hit back into characters by counting just the stretch after start. For "c" in
    // "aébc" from 1, from is 1 and hit is 4; the bytes between hold "é" and "b", so the result is
    // 1 + 2 = 3.
    return start + static_cast<std::int64_t>(utf8_char_count(s.substr(from, hit - from)));
}

std::int64_t text_count(std::string_view s, std::string_view sub, std::int64_t start) {
    const std::size_t n = utf8_char_count(s);
    if (start < 0) start = 0;
    if (static_cast<std::uint64_t>(start) > n) return 0;
    // An empty sub matches at each boundary from start to the end: "abc" from 1 gives 3 - 1 + 1 =
    // 3. The loop below could not handle it, as from would stop advancing.
    if (sub.empty()) return static_cast<std::int64_t>(n) - start + 1;
    std::size_t from = text_byte_offset(s, static_cast<std::size_t>(start));
    std::int64_t count = 0;
    while (true) {
        std::size_t hit = s.find(sub, from);
        if (hit == std::string_view::npos) break;
        ++count;
        // Continues after the whole hit, so overlapping occurrences are not counted: "aa" occurs
        // once in "aaa".
        from = hit + sub.size();
    }
    return count;
}

std::string text_justify(std::string_view s, std::int64_t width, std::string_view fill, Justify how) {
    const std::int64_t n = static_cast<std::int64_t>(utf8_char_count(s));
    if (width <= n) return std::string(s);
    const std::int64_t f = width - n;
    // Just the first character of fill is used, and an empty fill means a space, so ch has at
    // least one byte, as check_result_size needs.
    std::string_view ch = fill.empty() ? std::string_view(" ") : text_first_char(fill);
    std::int64_t left = 0;
    switch (how) {
        case Justify::Left: left = 0; break;
        case Justify::Right: left = f; break;
        // When the padding is odd, the spare character goes left for an odd width and right for an
        // even one: "ab" in 5 gets 2 left and 1 right, "abc" in 6 gets 1 left and 2 right.
        case Justify::Center: left = f / 2 + ((f & 1) && (width & 1) ? 1 : 0); break;
    }
    const std::int64_t right = f - left;
    // Must come before the reserve below, which would otherwise ask for the oversized buffer.
    check_result_size(static_cast<std::uint64_t>(f), ch.size(), s.size());
    std::string out;
    out.reserve(s.size() + static_cast<std::size_t>(f) * ch.size());
    for (std::int64_t k = 0; k < left; ++k) out += ch;
    out += s;
    for (std::int64_t k = 0; k < right; ++k) out += ch;
    return out;
}

std::string text_zfill(std::string_view s, std::int64_t width) {
    const std::int64_t n = static_cast<std::int64_t>(utf8_char_count(s));
    if (width <= n) return std::string(s);
    check_result_size(static_cast<std::uint64_t>(width - n), 1, s.size());
    std::string out;
    std::string_view body = s;
    // A leading sign stays in front of the zeros. It is already counted in n, so "-5" at width 4
    // gets two zeros and becomes "-005".
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        out += s[0];
        body = s.substr(1);
    }
    out.append(static_cast<std::size_t>(width - n), '0');
    out += body;
    return out;
}

}  // namespace quorin
