/*
 * Parses JSON text into a tree of JsonValue and writes such a tree back, compact or indented. The
 * parser is a recursive descent over one moving pointer; the first fault is recorded, each level
 * returns false, and run() turns the place of the fault into a line and column. A number is kept
 * as its source text through parsing, comparing and writing, and is converted only when as_i64,
 * as_count or as_f64 asks for it. Object members live in a list in their written order, so a
 * lookup is a linear search and repeated keys survive.
 */
#include "base/json.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/textspan.hpp"

namespace quorin {

JsonValue JsonValue::boolean(bool b) {
    JsonValue v;
    v.kind_ = JsonKind::Bool;
    v.bool_ = b;
    return v;
}

// Copies the whole tree below, since the children are held by a unique_ptr. A value without
// children stays without them, so copying it allocates no child storage.
JsonValue::JsonValue(const JsonValue& other)
    : kind_(other.kind_),
      bool_(other.bool_),
      text_(other.text_),
      children_(other.children_ ? std::make_unique<JsonChildren>(*other.children_) : nullptr) {}

JsonValue& JsonValue::operator=(const JsonValue& other) {
    // The copy is finished before the old content goes. A value can therefore be assigned from one
    // of its own descendants, and a copy that throws leaves the target as it was.
    if (this != &other) *this = JsonValue(other);
    return *this;
}

// The children are destroyed along with their owner, level by level, so the stack used here grows
// with the nesting of the tree.
JsonValue::~JsonValue() = default;

// The text is not checked, and the writers put it out as it stands. A caller with text from
// elsewhere should test it with json_is_number_text first, or the output may not be JSON.
JsonValue JsonValue::number_text(std::string text) {
    JsonValue v;
    v.kind_ = JsonKind::Number;
    v.text_ = std::move(text);
    return v;
}

// Going through text keeps every digit of a 64-bit integer; 9007199254740993, for example, would
// be rounded as a double.
JsonValue JsonValue::number(std::int64_t n) { return number_text(std::to_string(n)); }
JsonValue JsonValue::number(std::uint64_t n) { return number_text(std::to_string(n)); }

JsonValue JsonValue::string(std::string s) {
    JsonValue v;
    v.kind_ = JsonKind::String;
    v.text_ = std::move(s);
    return v;
}

JsonValue JsonValue::array(std::vector<JsonValue> items) {
    JsonValue v;
    v.kind_ = JsonKind::Array;
    v.items() = std::move(items);
    return v;
}

JsonValue JsonValue::object(std::vector<JsonMember> members) {
    JsonValue v;
    v.kind_ = JsonKind::Object;
    v.members() = std::move(members);
    return v;
}

namespace {

// True for digits with an optional minus sign before them. The empty text and a lone "-" are
// refused, and so are "2.0" and "1e3", although their values are whole. Leading zeros are not
// refused here.
bool is_integer_text(std::string_view s) {
    std::size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

}  // namespace

// Gives a value only for a number written as an integer that fits: 9223372036854775807 is read,
// one more is out of range and gives nullopt.
std::optional<std::int64_t> JsonValue::as_i64() const {
    if (kind_ != JsonKind::Number || !is_integer_text(text_)) return std::nullopt;
    std::int64_t n = 0;
    auto [p, ec] = std::from_chars(text_.data(), text_.data() + text_.size(), n);
    if (ec != std::errc() || p != text_.data() + text_.size()) return std::nullopt;
    return n;
}

std::optional<std::uint64_t> JsonValue::as_count() const {
    if (kind_ != JsonKind::Number || !is_integer_text(text_)) return std::nullopt;
    // A minus sign has to be dealt with before the conversion, because from_chars does not accept
    // one for an unsigned type.
    if (text_[0] == '-') {
        // "-0" is a count of zero; any other negative is not a count.
        if (text_.find_first_not_of('0', 1) == std::string::npos) return 0;
        return std::nullopt;
    }
    std::uint64_t n = 0;
    auto [p, ec] = std::from_chars(text_.data(), text_.data() + text_.size(), n);
    if (ec != std::errc() || p != text_.data() + text_.size()) return std::nullopt;
    return n;
}

std::optional<double> JsonValue::as_f64() const {
    if (kind_ != JsonKind::Number) return std::nullopt;
    double d = 0;
    auto [p, ec] = std::from_chars(text_.data(), text_.data() + text_.size(), d);
    if (ec == std::errc() && p == text_.data() + text_.size()) {
        // from_chars also reads words such as "inf" and "nan", which unchecked text from
        // number_text could contain; they count as no value.
        if (!std::isfinite(d)) return std::nullopt;
        return d;
    }
    // "1e400" becomes infinity in strtod and gives no value, while "1e-400" becomes zero or a
    // number next to it and is returned.
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves both overflow and underflow unset; strtod tells them apart
        // (the text is a validated JSON number, so the locale's decimal point cannot differ).
        d = std::strtod(text_.c_str(), nullptr);
        if (!std::isfinite(d)) return std::nullopt;
        return d;
    }
    return std::nullopt;
}

// With repeated keys the first one wins: in {"a":1,"a":2} the result for "a" is 1. The pointer
// refers into the member list, so adding a member can make it invalid.
const JsonValue* JsonValue::find(std::string_view key) const {
    for (const auto& m : members())
        if (m.first == key) return &m.second;
    return nullptr;
}

JsonValue* JsonValue::find(std::string_view key) {
    for (auto& m : members())
        if (m.first == key) return &m.second;
    return nullptr;
}

std::optional<std::size_t> JsonValue::position(std::string_view key) const {
    for (std::size_t i = 0; i < members().size(); ++i)
        if (members()[i].first == key) return i;
    return std::nullopt;
}

// An existing key keeps its place and gets the new value; a new key goes to the end. Where a key
// is repeated, only its first member changes.
void JsonValue::set(std::string key, JsonValue v) {
    if (JsonValue* existing = find(key)) {
        *existing = std::move(v);
        return;
    }
    members().emplace_back(std::move(key), std::move(v));
}

bool operator==(const JsonValue& a, const JsonValue& b) {
    if (a.kind_ != b.kind_) return false;
    switch (a.kind_) {
        case JsonKind::Null: return true;
        case JsonKind::Bool: return a.bool_ == b.bool_;
        // Numbers are compared as written, so 1 and 1.0 are different values here, as are 100 and
        // 1e2.
        case JsonKind::Number:
        case JsonKind::String: return a.text_ == b.text_;
        case JsonKind::Array: return a.items() == b.items();
        // The members are compared in order, so two objects with the same members in a different
        // order are not equal.
        case JsonKind::Object: return a.members() == b.members();
    }
    return false;
}

std::string JsonError::message() const {
    return description + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

// Applies the JSON number grammar to the whole text: no plus sign in front, no leading zeros, and
// at least one digit after a point or an exponent mark.
bool json_is_number_text(std::string_view s) {
    std::size_t i = 0, n = s.size();
    if (i < n && s[i] == '-') ++i;
    if (i >= n) return false;
    // A leading zero stands alone. For "01" the index stops at 1, no later part matches, and the
    // final test fails because text is left over.
    if (s[i] == '0') {
        ++i;
    } else if (s[i] >= '1' && s[i] <= '9') {
        while (i < n && s[i] >= '0' && s[i] <= '9') ++i;
    } else {
        return false;
    }
    if (i < n && s[i] == '.') {
        ++i;
        if (i >= n || s[i] < '0' || s[i] > '9') return false;
        while (i < n && s[i] >= '0' && s[i] <= '9') ++i;
    }
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        if (i >= n || s[i] < '0' || s[i] > '9') return false;
        while (i < n && s[i] >= '0' && s[i] <= '9') ++i;
    }
    return i == n;
}

// ---------------------------------------------------------------------------------------------
// Parser

class JsonParser {
public:
    explicit JsonParser(std::string_view text)
        : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {}

    // Accepts exactly one value with optional white space around it. After a fault the returned
    // value may be partly filled, so the caller must look at the error before using it.
    JsonParsed run() {
        JsonParsed out;
        skip_ws();
        if (p_ == end_) {
            fail("EOF while parsing a value", p_);
        } else if (parse_value(out.value, 0)) {
            skip_ws();
            if (p_ != end_) fail("trailing characters", p_);
        }
        if (failed_) out.error = make_error();
        return out;
    }

private:
    const char* begin_;
    // The next unread byte. The text need not end with a zero byte, so a read has to be preceded
    // by a comparison with end_.
    const char* p_;
    const char* end_;
    bool failed_ = false;
    const char* error_at_ = nullptr;
    const char* error_text_ = "";
    // One list per nesting level, reused by every container at that level: a container's
    // elements gather there and move into a vector of exactly their number, so a large document
    // costs one allocation per container instead of a chain of growing ones.
    std::vector<std::vector<JsonValue>> item_scratch_;
    std::vector<std::vector<JsonMember>> member_scratch_;

    // Prepares the list for one nesting level. Clearing it keeps its capacity, which is what lets
    // later containers at the same level reuse the memory. The outermost container has depth 1, so
    // level 0 stays unused.
    template <typename T>
    static void scratch(std::vector<std::vector<T>>& levels, std::size_t depth) {
        if (levels.size() <= depth) levels.resize(depth + 1);
        levels[depth].clear();
    }

    // Moves the gathered elements into a vector reserved for their number. The gathering list is
    // emptied but keeps its capacity for the next container at that level.
    template <typename T>
    static void settle(std::vector<T>& out, std::vector<T>& gathered) {
        out.reserve(gathered.size());
        for (T& element : gathered) out.push_back(std::move(element));
        gathered.clear();
    }

    // Only the first fault is kept, as the one nearest to the cause. The result is always false,
    // so a caller can report and leave in one statement.
    bool fail(const char* text, const char* at) {
        if (!failed_) {
            failed_ = true;
            error_text_ = text;
            error_at_ = at;
        }
        return false;
    }

    JsonError make_error() const {
        // Line and column are counted only when a fault is reported, so the good path pays nothing.
        JsonError e;
        e.description = error_text_;
        std::size_t line = 1, column = 1;
        for (const char* q = begin_; q < error_at_ && q < end_; ++q) {
            unsigned char c = static_cast<unsigned char>(*q);
            if (c == '\n') {
                ++line;
                column = 1;
            } else if ((c & 0xC0) != 0x80) {
                ++column;
            }
        }
        e.line = line;
        e.column = column;
        return e;
    }

    void skip_ws() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\t' || *p_ == '\r')) ++p_;
    }

    // Compares byte by byte so that the fault points at the first wrong one: "nulx" is reported at
    // the "x". What follows the word is not looked at here; in "nullx" the "x" is left for the
    // caller to refuse.
    bool literal(const char* word, std::size_t len) {
        for (std::size_t i = 0; i < len; ++i) {
            if (p_ + i == end_) return fail("EOF while parsing a value", end_);
            if (p_[i] != word[i]) return fail("expected value", p_ + i);
        }
        p_ += len;
        return true;
    }

    // `depth` is the number of containers around this value, and a container passes its own depth
    // on to its elements. `v` must be a new value, since parse_string appends to its text. The
    // kind is set before the content is read, so after a fault `v` can have a kind without its
    // content.
    bool parse_value(JsonValue& v, std::size_t depth) {
        if (p_ == end_) return fail("EOF while parsing a value", p_);
        switch (*p_) {
            case 'n': v.kind_ = JsonKind::Null; return literal("null", 4);
            case 't':
                v.kind_ = JsonKind::Bool;
                v.bool_ = true;
                return literal("true", 4);
            case 'f':
                v.kind_ = JsonKind::Bool;
                v.bool_ = false;
                return literal("false", 5);
            case '"': v.kind_ = JsonKind::String; return parse_string(v.text_);
            case '[': return parse_array(v, depth + 1);
            case '{': return parse_object(v, depth + 1);
            default:
                if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) return parse_number(v);
                return fail("expected value", p_);
        }
    }

    // Follows the same grammar as json_is_number_text but reports where and how the text departs
    // from it. It stops at the first byte that cannot belong to the number and leaves that byte to
    // the caller.
    bool parse_number(JsonValue& v) {
        const char* start = p_;
        if (*p_ == '-') {
            ++p_;
            if (p_ == end_) return fail("EOF while parsing a value", p_);
        }
        if (*p_ == '0') {
            ++p_;
            // "01" is refused at the "1"; without this test it would be read as 0 and the fault
            // would be put down to whatever should follow.
            if (p_ != end_ && is_ascii_digit(*p_)) return fail("invalid number", p_);
        } else if (is_ascii_digit(*p_)) {
            while (p_ != end_ && is_ascii_digit(*p_)) ++p_;
        } else {
            return fail("invalid number", p_);
        }
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            if (p_ == end_) return fail("EOF while parsing a value", p_);
            if (!is_ascii_digit(*p_)) return fail("invalid number", p_);
            while (p_ != end_ && is_ascii_digit(*p_)) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_) return fail("EOF while parsing a value", p_);
            if (!is_ascii_digit(*p_)) return fail("invalid number", p_);
            while (p_ != end_ && is_ascii_digit(*p_)) ++p_;
        }
        v.kind_ = JsonKind::Number;
        // The source text is kept unchanged, so "1.50" is written back as "1.50" and a long number
        // loses no digits.
        v.text_.assign(start, p_);
        return true;
    }

    static int hex_value(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Reads the four hex digits after "\u"; p_ is at the first digit.
    bool hex4(unsigned& out) {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            if (p_ == end_) return fail("EOF while parsing a string", p_);
            int h = hex_value(*p_);
            if (h < 0) return fail("invalid escape", p_);
            // Each digit moves the earlier ones up by four bits: for "00e9" the steps are 0, 0, 14
            // and 14 * 16 + 9 = 233.
            out = out * 16 + static_cast<unsigned>(h);
            ++p_;
        }
        return true;
    }

    // Length of the valid UTF-8 sequence at p (lead byte >= 0x80), or 0 when it is not valid.
    std::size_t utf8_sequence(const char* p) const {
        // A position past the end reads as 0, which is not a continuation byte, so a sequence cut
        // off by the end of the text is invalid and nothing beyond the text is read.
        auto at = [&](std::size_t i) -> unsigned { return p + i < end_ ? static_cast<unsigned char>(p[i]) : 0u; };
        unsigned c = at(0);
        auto cont = [&](std::size_t i) { return (at(i) & 0xC0) == 0x80; };
        // The lead bytes C0 and C1 could only start overlong forms, so the range begins at C2.
        // They and a stray continuation byte fall through to the final 0.
        if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
        if (c >= 0xE0 && c <= 0xEF) {
            unsigned c1 = at(1);
            if (c == 0xE0 && c1 < 0xA0) return 0;   // overlong
            if (c == 0xED && c1 >= 0xA0) return 0;  // surrogate
            return (cont(1) && cont(2)) ? 3 : 0;
        }
        if (c >= 0xF0 && c <= 0xF4) {
            unsigned c1 = at(1);
            if (c == 0xF0 && c1 < 0x90) return 0;   // overlong
            if (c == 0xF4 && c1 >= 0x90) return 0;  // above U+10FFFF
            return (cont(1) && cont(2) && cont(3)) ? 4 : 0;
        }
        return 0;
    }

    // Expects p_ at the opening quote and leaves it after the closing one. The decoded text is
    // appended to `s`, so `s` must be empty on entry.
    bool parse_string(std::string& s) {
        ++p_;  // opening quote
        for (;;) {
            // Plain ASCII is copied in one piece up to the next byte that needs attention: a
            // quote, a backslash, a control character or the start of a longer UTF-8 sequence.
            const char* run = p_;
            while (p_ != end_) {
                unsigned char c = static_cast<unsigned char>(*p_);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
                ++p_;
            }
            s.append(run, p_);
            if (p_ == end_) return fail("EOF while parsing a string", p_);
            unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c < 0x20) return fail("control character (\\u0000-\\u001F) found while parsing a string", p_);
            if (c >= 0x80) {
                std::size_t n = utf8_sequence(p_);
                if (n == 0) return fail("invalid UTF-8", p_);
                s.append(p_, n);
                p_ += n;
                continue;
            }
            // backslash
            ++p_;
            if (p_ == end_) return fail("EOF while parsing a string", p_);
            // p_ is now past the escape letter, which is why an unknown escape is reported at p_ -
            // 1.
            char e = *p_++;
            switch (e) {
                case '"': s.push_back('"'); break;
                case '\\': s.push_back('\\'); break;
                case '/': s.push_back('/'); break;
                case 'b': s.push_back('\b'); break;
                case 'f': s.push_back('\f'); break;
                case 'n': s.push_back('\n'); break;
                case 'r': s.push_back('\r'); break;
                case 't': s.push_back('\t'); break;
                case 'u': {
                    // The place of the backslash, two bytes back, so that a surrogate fault points
                    // at the start of the escape and not at its digits.
                    const char* esc = p_ - 2;
                    unsigned cp;
                    if (!hex4(cp)) return false;
                    if (cp >= 0xDC00 && cp <= 0xDFFF) return fail("lone trailing surrogate in hex escape", esc);
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        // A leading surrogate must be followed at once by a second escape. Text
                        // that ends right here is reported as cut off; anything else in this place
                        // leaves the surrogate alone.
                        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') {
                            if (p_ == end_) return fail("EOF while parsing a string", p_);
                            return fail("lone leading surrogate in hex escape", esc);
                        }
                        p_ += 2;
                        unsigned lo;
                        if (!hex4(lo)) return false;
                        if (lo < 0xDC00 || lo > 0xDFFF) return fail("lone leading surrogate in hex escape", esc);
                        // Joins the two halves, ten bits from each: D83D and DE00 give 0x10000 +
                        // (0x3D << 10) + 0x200 = 0x1F600.
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                    }
                    utf8_append(s, static_cast<char32_t>(cp));
                    break;
                }
                default: return fail("invalid escape", p_ - 1);
            }
        }
    }

    bool parse_array(JsonValue& v, std::size_t depth) {
        // Bounds the recursion, and with it the stack that a hostile or broken text can use.
        // Exactly kJsonMaxDepth nested containers are accepted; the next one is refused at its
        // opening bracket.
        if (depth > kJsonMaxDepth) return fail("recursion limit exceeded", p_);
        v.kind_ = JsonKind::Array;
        ++p_;
        skip_ws();
        if (p_ == end_) return fail("EOF while parsing a list", p_);
        // An empty array returns before a gathering list is prepared. Testing here also means that
        // a closing bracket needs no handling as the start of a value.
        if (*p_ == ']') {
            ++p_;
            return true;
        }
        scratch(item_scratch_, depth);
        for (;;) {
            // The level's vector is looked up again after each value: a deeper level may grow
            // the list of levels and move it. Its elements stay where they are.
            item_scratch_[depth].emplace_back();
            if (!parse_value(item_scratch_[depth].back(), depth)) return false;
            skip_ws();
            if (p_ == end_) return fail("EOF while parsing a list", p_);
            if (*p_ == ']') {
                ++p_;
                settle(v.items(), item_scratch_[depth]);
                return true;
            }
            if (*p_ != ',') return fail("expected `,` or `]`", p_);
            ++p_;
            skip_ws();
            // Checked here so that the message names the comma; parse_value would only say that it
            // expected a value. Text that ends after the comma is left for parse_value to report.
            if (p_ != end_ && *p_ == ']') return fail("trailing comma", p_);
        }
    }

    // Works like parse_array with a key and a colon before each value. A repeated key is not
    // refused: its members are all kept, in written order.
    bool parse_object(JsonValue& v, std::size_t depth) {
        if (depth > kJsonMaxDepth) return fail("recursion limit exceeded", p_);
        v.kind_ = JsonKind::Object;
        ++p_;
        skip_ws();
        if (p_ == end_) return fail("EOF while parsing an object", p_);
        if (*p_ == '}') {
            ++p_;
            return true;
        }
        scratch(member_scratch_, depth);
        for (;;) {
            // Reached with nothing left when the text ends after the opening brace's white space
            // was skipped or after a comma.
            if (p_ == end_) return fail("EOF while parsing an object", p_);
            if (*p_ != '"') return fail("key must be a string", p_);
            member_scratch_[depth].emplace_back(
                std::string(), JsonValue());  // explicit: clang 14 cannot default-construct the pair here
            // This reference stays valid while the value is parsed: nested containers gather at
            // deeper levels, and growing the list of levels moves the vectors without moving their
            // elements.
            JsonMember& m = member_scratch_[depth].back();
            if (!parse_string(m.first)) return false;
            skip_ws();
            if (p_ == end_) return fail("EOF while parsing an object", p_);
            if (*p_ != ':') return fail("expected `:`", p_);
            ++p_;
            skip_ws();
            if (!parse_value(m.second, depth)) return false;
            skip_ws();
            if (p_ == end_) return fail("EOF while parsing an object", p_);
            if (*p_ == '}') {
                ++p_;
                settle(v.members(), member_scratch_[depth]);
                return true;
            }
            if (*p_ != ',') return fail("expected `,` or `}`", p_);
            ++p_;
            skip_ws();
            if (p_ != end_ && *p_ == '}') return fail("trailing comma", p_);
        }
    }
};

JsonParsed json_parse(std::string_view text) { return JsonParser(text).run(); }

// ---------------------------------------------------------------------------------------------
// Writers

void json_write_string(std::string& out, std::string_view s) {
    static const char hex[] = "0123456789abcdef";
    out.push_back('"');
    // The start of the bytes not yet copied. Text without special characters is appended in one
    // piece, and each escape first flushes what came before it.
    std::size_t run = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // Bytes of 0x80 and above pass through unchanged, so the output is valid UTF-8 only if the
        // input was. The slash is not escaped either.
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(s.data() + run, i - run);
        run = i + 1;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                out += "\\u00";
                out.push_back(hex[c >> 4]);
                out.push_back(hex[c & 15]);
        }
    }
    // Copies what follows the last escape, or the whole string when there was none.
    out.append(s.data() + run, s.size() - run);
    out.push_back('"');
}

// Appends to `out` without clearing it, which lets the recursion build the whole text in one
// string. No white space is written between the parts.
void json_write_to(std::string& out, const JsonValue& v) {
    switch (v.kind()) {
        case JsonKind::Null: out += "null"; break;
        case JsonKind::Bool: out += v.as_bool() ? "true" : "false"; break;
        case JsonKind::Number: out += v.text(); break;
        case JsonKind::String: json_write_string(out, v.text()); break;
        case JsonKind::Array: {
            out.push_back('[');
            bool first = true;
            for (const auto& item : v.items()) {
                if (!first) out.push_back(',');
                first = false;
                json_write_to(out, item);
            }
            out.push_back(']');
            break;
        }
        case JsonKind::Object: {
            out.push_back('{');
            bool first = true;
            for (const auto& [key, value] : v.members()) {
                if (!first) out.push_back(',');
                first = false;
                json_write_string(out, key);
                out.push_back(':');
                json_write_to(out, value);
            }
            out.push_back('}');
            break;
        }
    }
}

std::string json_write(const JsonValue& v) {
    std::string out;
    json_write_to(out, v);
    return out;
}

namespace {

// `indent` is the nesting level of this value, at two spaces a level. Its children go one level
// deeper and the closing bracket returns to its own level. The first line is not indented here,
// because the caller has already placed the text where the value begins.
void write_pretty(std::string& out, const JsonValue& v, std::size_t indent) {
    auto newline = [&](std::size_t level) {
        out.push_back('\n');
        out.append(level * 2, ' ');
    };
    switch (v.kind()) {
        case JsonKind::Array:
            // An empty container stays on one line instead of opening and closing around nothing.
            if (v.items().empty()) {
                out += "[]";
                return;
            }
            out.push_back('[');
            for (std::size_t i = 0; i < v.items().size(); ++i) {
                if (i) out.push_back(',');
                newline(indent + 1);
                write_pretty(out, v.items()[i], indent + 1);
            }
            newline(indent);
            out.push_back(']');
            return;
        case JsonKind::Object:
            if (v.members().empty()) {
                out += "{}";
                return;
            }
            out.push_back('{');
            for (std::size_t i = 0; i < v.members().size(); ++i) {
                if (i) out.push_back(',');
                newline(indent + 1);
                json_write_string(out, v.members()[i].first);
                out += ": ";
                write_pretty(out, v.members()[i].second, indent + 1);
            }
            newline(indent);
            out.push_back('}');
            return;
        // Values without children look the same in both styles, so the compact writer handles
        // them.
        default: json_write_to(out, v);
    }
}

}  // namespace

std::string json_write_pretty(const JsonValue& v) {
    std::string out;
    write_pretty(out, v, 0);
    return out;
}

}  // namespace quorin
