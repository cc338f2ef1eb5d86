/*
 * Runs regular expressions written in Python's syntax on PCRE2. Translator rewrites a pattern
 * piece by piece into PCRE2 syntax, re_compile builds four differently anchored forms of the
 * result, and a per-thread cache keeps the finished pattern under its original text and flags.
 * Matching goes through run, which borrows per-thread match memory and copies the offsets out into
 * a ReMatch; splitting and substitution build on find_all_matches. Spans are byte offsets into
 * UTF-8 text, while the start position given to re_exec counts characters. Failures come back as
 * ReError values, so a result has to be tested before use.
 */
#include "runtime/regex.hpp"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <unicode/uchar.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <unordered_map>

#include "base/textspan.hpp"

namespace quorin {

// Sole owner of one compiled PCRE2 program. Pass it by pointer or reference: a copy would free the
// same code twice. Freeing a null code is harmless.
struct ReCode {
    pcre2_code* code = nullptr;
    ~ReCode() { pcre2_code_free(code); }
};

// Gives the matching functions the four compiled forms. It dereferences the pointers, so the
// pattern must have come complete out of re_compile and must outlive the returned reference.
struct ReAccess {
    static const ReCode& search(const CompiledPattern& p) { return *p.search_; }
    static const ReCode& match(const CompiledPattern& p) { return *p.match_; }
    static const ReCode& full(const CompiledPattern& p) { return *p.full_; }
    static const ReCode& end(const CompiledPattern& p) { return *p.end_; }
};

// Defined here because ReCode is only a complete type in this file, and delete needs the complete
// type to run its destructor.
CompiledPattern::~CompiledPattern() {
    delete search_;
    delete match_;
    delete full_;
    delete end_;
}

// Linear scan over the named groups; an unknown name gives nullopt, which re_expand_template turns
// into an error.
std::optional<std::uint32_t> CompiledPattern::group_index(std::string_view name) const {
    for (const auto& [n, g] : group_names_)
        if (n == name) return g;
    return std::nullopt;
}

namespace {

// Puts the re.error prefix on the message, so callers pass only the bare text.
ReError re_error(std::string_view what) { return ReError{ReError::Kind::Other, "re.error: " + std::string(what)}; }

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_octal(char c) { return c >= '0' && c <= '7'; }
// Returns -1 for a non-hex character, which hex_digits and incomplete use as their stop signal.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
// UTF-8 continuation bytes have the bit form 10xxxxxx; any other byte starts a character.
bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length in bytes of the UTF-8 character starting at s[i] (1 for a stray byte).
std::size_t char_len(std::string_view s, std::size_t i) {
    std::size_t j = i + 1;
    while (j < s.size() && is_continuation(static_cast<unsigned char>(s[j]))) ++j;
    return j - i;
}

// The braces stop digits that follow from joining the number, and the escaped form keeps a
// metacharacter literal: code point 0x2e gives \x{2e}, which matches a dot and not any character.
std::string hex_escape(std::uint32_t cp) {
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, cp, 16);
    return "\\x{" + std::string(buf, r.ptr) + "}";
}

// The characters that Python's str.isspace() adds to PCRE2's Unicode \s.
constexpr std::string_view kExtraSpace = "\\x{1c}-\\x{1f}";

// Saved when a group opens and popped at its closing parenthesis, because inline flags set inside
// a group end with it.
struct Frame {
    std::uint32_t group = 0;  // capturing group number, 0 for other groups
    bool multiline = false;   // state to restore when the group closes
    bool verbose = false;
};

// Single pass over the pattern that copies what both syntaxes share, rewrites what differs and
// refuses what Python does not accept, so that PCRE2-only constructs do not slip through. It
// tracks just enough state (flags, open groups, names) to make those choices; much of the
// remaining syntax checking is left to pcre2_compile.
class Translator {
public:
    Translator(std::string_view p, std::int64_t flags)
        : p_(p), multiline_(flags & kReMultiline), verbose_(flags & kReVerbose) {}

    // Good for one call per object, since the output is moved out. Each step consumes at least one
    // byte or returns an error, so the loop ends.
    ReResult<ReTranslation> run() {
        while (i_ < p_.size()) {
            if (auto e = step()) return *e;
        }
        // A verbose comment running to the end would swallow the anchors wrapped around
        // the pattern; a newline closes it and is itself ignored.
        if (verbose_) out_ += '\n';
        return ReTranslation{std::move(out_), ascii_};
    }

private:
    std::string_view p_;
    // Byte index of the next unread character. A handler must advance it past exactly what it has
    // written out.
    std::size_t i_ = 0;
    std::string out_;
    bool in_class_ = false;
    // This and verbose_ must mirror the flags PCRE2 will have in force at the same point, because
    // the translation of $, blanks and # depends on them.
    bool multiline_;
    bool verbose_;
    // Set by a global (?a). It changes how \s and \S are written and is returned so that
    // re_compile can leave out PCRE2_UCP.
    bool ascii_ = false;
    bool at_start_ = true;  // nothing but global flag groups (and verbose blanks) read so far
    // Number of capturing groups opened so far, counted from the left as PCRE2 does, so it is also
    // the number of the newest group.
    std::uint32_t groups_ = 0;
    // True while the group's closing parenthesis has not been reached; a back reference to such a
    // group is refused.
    std::vector<bool> open_;  // by group number
    // Runs parallel to name_groups_: the name at index k belongs to the group number at index k.
    std::vector<std::string> names_;
    std::vector<std::uint32_t> name_groups_;
    std::vector<Frame> stack_;

    // Yields a NUL past the end so that lookahead needs no bounds check. A pattern may itself
    // contain a NUL, so use has() where the end must be told apart.
    char at(std::size_t k) const { return k < p_.size() ? p_[k] : '\0'; }
    bool has(std::size_t k) const { return k < p_.size(); }
    // Takes the whole UTF-8 character, so that an error message does not end in half of one.
    std::string char_at(std::size_t k) const { return has(k) ? std::string(p_.substr(k, char_len(p_, k))) : ""; }

    // Handles one construct at i_ and returns an error or nothing. The order of the tests matters:
    // class state comes first, since blanks, # and parentheses are ordinary characters inside
    // brackets.
    std::optional<ReError> step() {
        char c = p_[i_];
        if (in_class_) return class_step(c);
        if (verbose_ && (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')) {
            // Blanks are copied, not dropped, because PCRE2 skips them too under x. They leave
            // at_start_ alone, so a global flag group may still follow.
            out_ += c;
            ++i_;
            return std::nullopt;
        }
        if (verbose_ && c == '#') {
            // The comment is copied whole so that a parenthesis or bracket inside it is not taken
            // for syntax. Ending it at LF agrees with the newline set in CompileContext; otherwise
            // both sides would disagree on where the pattern resumes.
            std::size_t nl = p_.find('\n', i_);
            std::size_t stop = nl == std::string_view::npos ? p_.size() : nl + 1;
            out_.append(p_.substr(i_, stop - i_));
            i_ = stop;
            return std::nullopt;
        }
        // Must come before at_start_ is cleared, since open_group decides for itself whether the
        // group still counts as the start.
        if (c == '(') return open_group();
        at_start_ = false;
        switch (c) {
            case '\\': return escape(false);
            case '$':
                // Without m, the end is either the very end or just before a final newline: in
                // "a\n" it matches at offsets 1 and 2.
                out_ += multiline_ ? "$" : "(?:\\z|(?=\\n\\z))";
                ++i_;
                return std::nullopt;
            case '[':
                out_ += '[';
                ++i_;
                if (at(i_) == '^') {
                    out_ += '^';
                    ++i_;
                }
                // A bracket right after [ or [^ is a member, not the end. It has to be consumed
                // here, before in_class_ is set, or class_step would close the class at once: []a]
                // becomes [\]a].
                if (at(i_) == ']') {
                    out_ += "\\]";
                    ++i_;
                }
                in_class_ = true;
                return std::nullopt;
            case '{': repetition(); return std::nullopt;
            case '}':
                // A closing brace seen here is literal, since repetition() consumes the brace of a
                // real quantifier itself.
                out_ += "\\}";
                ++i_;
                return std::nullopt;
            case ')':
                // Restores the flags that held outside the group. An unmatched parenthesis has no
                // frame but is still written, and PCRE2 reports it when the bare search form is
                // compiled.
                if (!stack_.empty()) {
                    Frame f = stack_.back();
                    stack_.pop_back();
                    multiline_ = f.multiline;
                    verbose_ = f.verbose;
                    if (f.group) open_[f.group] = false;
                }
                out_ += ')';
                ++i_;
                return std::nullopt;
            default:
                out_ += c;
                ++i_;
                return std::nullopt;
        }
    }

    std::optional<ReError> class_step(char c) {
        switch (c) {
            case '\\': return escape(true);
            // Escaped because PCRE2 would read [: inside a class as the start of a POSIX class.
            // [[:alpha:]] becomes [\[:alpha:]], a class of single characters followed by a literal
            // bracket.
            case '[': out_ += "\\["; break;
            case ']':
                out_ += ']';
                in_class_ = false;
                break;
            default: out_ += c;
        }
        ++i_;
        return std::nullopt;
    }

    // {n}, {n,}, {n,m} and {,m} repeat; anything else is a literal brace.
    void repetition() {
        std::size_t close = p_.find('}', i_ + 1);
        if (close != std::string_view::npos) {
            std::string_view inner = p_.substr(i_ + 1, close - i_ - 1);
            std::size_t comma = inner.find(',');
            // Without a comma, comma is npos and lo takes the whole inner text.
            std::string_view lo = inner.substr(0, comma);
            std::string_view hi = comma == std::string_view::npos ? std::string_view() : inner.substr(comma + 1);
            auto digits = [](std::string_view s) {
                return !s.empty() && std::all_of(s.begin(), s.end(), [](char d) { return is_ascii_digit(d); });
            };
            bool ok = comma == std::string_view::npos
                          ? digits(lo)
                          : (digits(lo) && (hi.empty() || digits(hi))) || (lo.empty() && digits(hi));
            if (ok) {
                out_ += '{';
                // An omitted lower bound is written out as zero, so {,3} becomes {0,3}.
                if (lo.empty()) out_ += '0';
                out_.append(inner);
                out_ += '}';
                i_ = close + 1;
                return;
            }
        }
        // Only the opening brace is consumed; the text after it goes through step() as usual, so
        // {a} ends up as \{a\}.
        out_ += "\\{";
        ++i_;
    }

    // Call it before changing any flag for the new group, because the frame must hold the outer
    // state. Group 0 means non-capturing and is not entered in open_.
    void push(std::uint32_t group) {
        stack_.push_back(Frame{group, multiline_, verbose_});
        if (group) {
            // Slot 0 stays unused so that group numbers index the vector directly.
            if (open_.size() <= group) open_.resize(group + 1, false);
            open_[group] = true;
        }
    }

    std::optional<std::uint32_t> named_group(std::string_view name) const {
        for (std::size_t k = 0; k < names_.size(); ++k)
            if (names_[k] == name) return name_groups_[k];
        return std::nullopt;
    }

    std::optional<ReError> open_group() {
        // Also keeps PCRE2 verbs such as (*ACCEPT) from reaching the library.
        if (at(i_ + 1) == '*') return re_error("nothing to repeat");
        if (at(i_ + 1) != '?') {
            at_start_ = false;
            ++groups_;
            push(groups_);
            out_ += '(';
            ++i_;
            return std::nullopt;
        }
        if (!has(i_ + 2)) return re_error("unexpected end of pattern");
        char e = p_[i_ + 2];
        switch (e) {
            case ':':
            case '=':
            case '!':
            case '>':
                at_start_ = false;
                // Each of these openers is three characters long, means the same to PCRE2 and
                // captures nothing, so it is copied with a frame but no group number.
                push(0);
                out_.append(p_.substr(i_, 3));
                i_ += 3;
                return std::nullopt;
            case '<': {
                char f = at(i_ + 3);
                // Only the lookbehinds (?<= and (?<! pass. PCRE2 would also take (?<name>, but
                // Python spells that (?P<name>.
                if (f != '=' && f != '!') {
                    if (!has(i_ + 3)) return re_error("unexpected end of pattern");
                    return re_error("unknown extension ?<" + char_at(i_ + 3));
                }
                at_start_ = false;
                push(0);
                out_.append(p_.substr(i_, 4));
                i_ += 4;
                return std::nullopt;
            }
            case 'P': return python_group();
            case '#': {
                std::size_t close = p_.find(')', i_);
                if (close == std::string_view::npos) return re_error("missing ), unterminated comment");
                // The comment is copied up to its first closing parenthesis. No frame is pushed,
                // as that parenthesis is consumed here, and at_start_ stays as it was.
                out_.append(p_.substr(i_, close + 1 - i_));
                i_ = close + 1;
                return std::nullopt;
            }
            case '(': {
                // This parenthesis ends the condition, as in (?(1)a|b). It is copied here so that
                // step() does not pop a frame for it; the frame pushed below belongs to the
                // parenthesis that ends the whole conditional.
                std::size_t close = p_.find(')', i_ + 3);
                if (close == std::string_view::npos) return re_error("missing ), unterminated name");
                at_start_ = false;
                push(0);
                out_.append(p_.substr(i_, close + 1 - i_));
                i_ = close + 1;
                return std::nullopt;
            }
            default:
                if (std::string_view("aiLmsux-").find(e) != std::string_view::npos) return flag_group();
                return re_error("unknown extension ?" + char_at(i_ + 2));
        }
    }

    std::optional<ReError> python_group() {
        char f = at(i_ + 3);
        if (f == '<') {
            std::size_t close = p_.find('>', i_ + 4);
            if (close == std::string_view::npos) return re_error("missing >, unterminated name");
            std::string name(p_.substr(i_ + 4, close - i_ - 4));
            if (name.empty()) return re_error("missing group name");
            // The error names the number this group would have received, hence groups_ + 1; the
            // counter itself is raised only after the checks pass.
            if (auto prev = named_group(name))
                return re_error("redefinition of group name '" + name + "' as group " + std::to_string(groups_ + 1) +
                                "; was group " + std::to_string(*prev));
            at_start_ = false;
            ++groups_;
            names_.push_back(name);
            name_groups_.push_back(groups_);
            push(groups_);
            out_ += "(?P<" + name + ">";
            i_ = close + 1;
            return std::nullopt;
        }
        if (f == '=') {
            std::size_t close = p_.find(')', i_ + 4);
            if (close == std::string_view::npos) return re_error("missing ), unterminated name");
            std::string name(p_.substr(i_ + 4, close - i_ - 4));
            if (name.empty()) return re_error("missing group name");
            auto g = named_group(name);
            if (!g) return re_error("unknown group name '" + name + "'");
            // open_ has an entry for *g because push() created it when the named group was opened.
            if (open_[*g]) return re_error("cannot refer to an open group");
            at_start_ = false;
            // The reference is written with its closing parenthesis, so it needs no frame.
            out_ += "(?P=" + name + ")";
            i_ = close + 1;
            return std::nullopt;
        }
        if (!has(i_ + 3)) return re_error("unexpected end of pattern");
        return re_error("unknown extension ?P" + char_at(i_ + 3));
    }

    // (?aiLmsux) at the start of the pattern, or (?aiLmsux-imsx:...) anywhere.
    std::optional<ReError> flag_group() {
        std::size_t k = i_ + 2;
        std::string on, off;
        bool minus = false;
        auto flag_letter = [](char c) { return std::string_view("aiLmsux").find(c) != std::string_view::npos; };
        while (has(k) && flag_letter(p_[k])) (on += p_[k], ++k);
        // After a minus sign only the scoped form with a colon is valid; the flag minus selects
        // the matching error text further down.
        if (at(k) == '-') {
            minus = true;
            ++k;
            while (has(k) && flag_letter(p_[k])) (off += p_[k], ++k);
            if (off.empty()) return re_error("missing flag");
        }
        if (!has(k)) return re_error("missing -, : or )");
        char end = p_[k];
        if (end != ')' && end != ':') return re_error(minus ? "missing :" : "missing -, : or )");
        if (on.find('L') != std::string::npos || off.find('L') != std::string::npos)
            return re_error("bad inline flags: cannot use 'L' flag with a str pattern");
        if (off.find_first_of("au") != std::string::npos)
            return re_error("bad inline flags: cannot turn off flags 'a', 'u' and 'L'");
        if (on.find('a') != std::string::npos && on.find('u') != std::string::npos)
            return re_error("bad inline flags: flags 'a', 'u' and 'L' are incompatible");
        auto kept = [](const std::string& s) {
            std::string r;
            for (char c : s)
                if (c != 'a' && c != 'u') r += c;
            return r;
        };
        if (end == ')') {
            if (minus) return re_error("missing :");
            // Flags apply to the whole pattern, and here they take effect only from this point on,
            // so nothing that matches may come before them.
            if (!at_start_) return re_error("global flags not at the start of the expression");
            if (on.find('a') != std::string::npos) ascii_ = true;
            if (on.find('m') != std::string::npos) multiline_ = true;
            if (on.find('x') != std::string::npos) verbose_ = true;
            // The letters a and u are Python's own and are dropped. If nothing else is left, as in
            // (?u), no text is written at all.
            std::string letters = kept(on);
            if (!letters.empty()) out_ += "(?" + letters + ")";
            i_ = k + 1;
            return std::nullopt;
        }
        // PCRE2 10.42 has no scoped ASCII mode.
        if (on.find('a') != std::string::npos)
            return re_error("the scoped ASCII flag (?a:...) is not supported; put (?a) at the start of the pattern");
        at_start_ = false;
        // The frame is pushed before the loops below change the flags; otherwise the closing
        // parenthesis would restore the inner values.
        push(0);
        for (char c : on) {
            if (c == 'm') multiline_ = true;
            if (c == 'x') verbose_ = true;
        }
        for (char c : off) {
            if (c == 'm') multiline_ = false;
            if (c == 'x') verbose_ = false;
        }
        std::string letters = kept(on);
        // With u alone the result is a plain (?: group. A flag both set and cleared ends up off,
        // since the off letters are handled last.
        out_ += "(?" + letters;
        if (!off.empty()) out_ += "-" + off;
        out_ += ":";
        i_ = k + 1;
        return std::nullopt;
    }

    // Reads exactly `count` hex digits after position k; nothing when they are not all there.
    std::optional<std::uint32_t> hex_digits(std::size_t k, std::size_t count) const {
        std::uint32_t v = 0;
        for (std::size_t j = 0; j < count; ++j) {
            int h = hex_value(at(k + j));
            // at() yields NUL past the end, which is no hex digit, so a pattern that ends early
            // fails here. Eight digits at most are asked for, and these just fit in 32 bits.
            if (h < 0 || !has(k + j)) return std::nullopt;
            v = v * 16 + static_cast<std::uint32_t>(h);
        }
        return v;
    }

    // Builds the message from the backslash sequence up to the last valid digit: for \x4g it reads
    // incomplete escape \x4.
    std::string incomplete(std::size_t from, std::size_t max_digits) const {
        std::size_t k = from;
        while (k < from + max_digits && has(k) && hex_value(p_[k]) >= 0) ++k;
        return "incomplete escape \\" + std::string(p_.substr(i_ + 1, k - i_ - 1));
    }

    // Rewrites one backslash sequence for use inside or outside a class. A case that breaks out of
    // the switch reaches the final checks, where any letter not accepted above is an error; this
    // keeps out PCRE2 escapes such as \K and \Q.
    std::optional<ReError> escape(bool in_class) {
        if (!has(i_ + 1)) return re_error("bad escape (end of pattern)");
        char d = p_[i_ + 1];
        // Writes the text and skips the given number of pattern bytes, counting the backslash.
        auto emit = [&](std::string_view text, std::size_t consumed) {
            out_.append(text);
            i_ += consumed;
            return std::nullopt;
        };
        switch (d) {
            case 'Z':
                if (in_class) break;
                // Python's \Z matches only at the very end. That is \z in PCRE2, where \Z would
                // also match before a final newline.
                return emit("\\z", 2);
            case 'A':
            case 'B':
                // Assertions have no meaning in a class, so there they fall through to the bad
                // escape error.
                if (in_class) break;
                return emit(p_.substr(i_, 2), 2);
            // In a class \b is the backspace character, code 8; elsewhere it is the word boundary.
            case 'b': return emit(in_class ? "\\x{8}" : "\\b", 2);
            case 'd':
            case 'D':
            case 'w':
            case 'W':
            case 'a':
            case 'f':
            case 'n':
            case 'r':
            case 't': return emit(p_.substr(i_, 2), 2);
            // PCRE2 reads \v as any vertical white space, so the single character has to be
            // written by its code.
            case 'v': return emit("\\x{b}", 2);
            case 's':
                if (ascii_) return emit("\\s", 2);
                // The extra range has no brackets of its own: inside a class it simply joins the
                // members, and outside one the line below adds the brackets.
                if (in_class) return emit("\\s" + std::string(kExtraSpace), 2);
                return emit("[\\s" + std::string(kExtraSpace) + "]", 2);
            case 'S':
                // Inside a class PCRE2 cannot subtract the extra blanks from \S; they are rare.
                if (ascii_ || in_class) return emit("\\S", 2);
                return emit("[^\\s" + std::string(kExtraSpace) + "]", 2);
            case 'x': {
                auto v = hex_digits(i_ + 2, 2);
                if (!v) return re_error(incomplete(i_ + 2, 2));
                return emit(hex_escape(*v), 4);
            }
            case 'u': {
                auto v = hex_digits(i_ + 2, 4);
                if (!v) return re_error(incomplete(i_ + 2, 4));
                return emit(hex_escape(*v), 6);
            }
            case 'U': {
                auto v = hex_digits(i_ + 2, 8);
                if (!v) return re_error(incomplete(i_ + 2, 8));
                // Checked before hex_escape so that the message shows the escape as it was
                // written, all ten characters of it.
                if (*v > 0x10FFFF) return re_error("bad escape " + std::string(p_.substr(i_, 10)));
                return emit(hex_escape(*v), 10);
            }
            case 'N': return named_char();
            default: break;
        }
        // Digits mean different things by place: inside a class they can only be an octal
        // character, outside one they may also refer to a group.
        if (is_ascii_digit(d)) return in_class ? class_octal() : digits_escape();
        if (is_ascii_letter(d)) return re_error("bad escape \\" + std::string(1, d));
        // Punctuation and non-ASCII characters stand for themselves.
        out_ += '\\';
        // For a non-ASCII character this writes only its first byte; the remaining bytes are
        // copied unchanged by the following steps.
        out_ += d;
        i_ += 2;
        return std::nullopt;
    }

    // Resolves \N{...} through ICU's character names: \N{LATIN SMALL LETTER A} becomes \x{61}. The
    // lookup uses an upper-case copy, while an error shows the name as written.
    std::optional<ReError> named_char() {
        if (at(i_ + 2) != '{') return re_error("missing {");
        std::size_t close = p_.find('}', i_ + 3);
        if (close == std::string_view::npos)
            return re_error(has(i_ + 3) ? "missing }, unterminated name" : "missing character name");
        std::string name(p_.substr(i_ + 3, close - i_ - 3));
        if (name.empty()) return re_error("missing character name");
        std::string upper = name;
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        UErrorCode status = U_ZERO_ERROR;
        UChar32 cp = u_charFromName(U_UNICODE_CHAR_NAME, upper.c_str(), &status);
        if (U_FAILURE(status)) {
            // The status must be reset first, because ICU functions return at once when handed a
            // failed status. The second lookup covers formal aliases.
            status = U_ZERO_ERROR;
            cp = u_charFromName(U_CHAR_NAME_ALIAS, upper.c_str(), &status);
        }
        if (U_FAILURE(status) || cp < 0) return re_error("undefined character name '" + name + "'");
        out_ += hex_escape(static_cast<std::uint32_t>(cp));
        i_ = close + 1;
        return std::nullopt;
    }

    // Converts the octal digits in [from, to), which the caller has already checked. \012 gives 10
    // and is written \x{a}; \400 gives 256, above the limit of 255, and is refused.
    std::optional<ReError> octal_value(std::size_t from, std::size_t to) {
        std::uint32_t v = 0;
        for (std::size_t k = from; k < to; ++k) v = v * 8 + static_cast<std::uint32_t>(p_[k] - '0');
        if (v > 0377)
            return re_error("octal escape value \\" + std::string(p_.substr(from, to - from)) +
                            " outside of range 0-0o377");
        out_ += hex_escape(v);
        i_ = to;
        return std::nullopt;
    }

    // Inside a class a backslash and digits are an octal escape; 8 and 9 are refused.
    std::optional<ReError> class_octal() {
        std::size_t k = i_ + 1;
        if (!is_octal(p_[k])) return re_error("bad escape \\" + std::string(1, p_[k]));
        // At most three digits belong to the escape, and a further one is a separate member of the
        // class.
        std::size_t end = k + 1;
        while (end < k + 3 && has(end) && is_octal(p_[end])) ++end;
        return octal_value(k, end);
    }

    // \0 and three octal digits are characters; one or two digits refer to a group.
    std::optional<ReError> digits_escape() {
        std::size_t k = i_ + 1;
        if (p_[k] == '0') {
            // The leading zero counts as one of the three digits, so \0123 is the character \012
            // followed by a literal 3.
            std::size_t end = k + 1;
            while (end < k + 3 && has(end) && is_octal(p_[end])) ++end;
            return octal_value(k, end);
        }
        std::size_t end = k + 1;
        if (has(end) && is_ascii_digit(p_[end])) {
            // Three octal digits win over a group reference: \123 is 83, written \x{53}, whereas
            // \129 is group 12 followed by a literal 9.
            if (is_octal(p_[k]) && is_octal(p_[end]) && has(end + 1) && is_octal(p_[end + 1]))
                return octal_value(k, end + 2);
            ++end;
        }
        std::uint32_t group = 0;
        for (std::size_t j = k; j < end; ++j) group = group * 10 + static_cast<std::uint32_t>(p_[j] - '0');
        // Only groups already opened to the left count. The check also keeps the index into open_
        // within its size.
        if (group > groups_) return re_error("invalid group reference " + std::to_string(group));
        if (open_[group]) return re_error("cannot refer to an open group");
        // \g{n} cannot be misread as an octal escape or as a longer group number.
        out_ += "\\g{" + std::to_string(group) + "}";
        i_ = end;
        return std::nullopt;
    }
};

// ---- per-thread engine state ----

struct MatchState {
    // Carries the resource limits and is reused for every match on this thread.
    pcre2_match_context* context = nullptr;
    pcre2_match_data* data = nullptr;
    // Capacity of data in offset pairs; zero until the first match.
    std::uint32_t pairs = 0;

    MatchState() {
        context = pcre2_match_context_create(nullptr);
        // The default heap limit is 20 GB; a runaway pattern must fail long before that.
        pcre2_set_heap_limit(context, 64 * 1024);  // KiB
        // Bounds the backtracking work of one match. Exceeding it makes pcre2_match return a
        // negative code, which run() reports as an error and not as no match.
        pcre2_set_match_limit(context, 10'000'000);
    }
    ~MatchState() {
        pcre2_match_data_free(data);
        pcre2_match_context_free(context);
    }
    // One pair more than the groups is needed, because pair 0 holds the whole match. The block
    // only grows, and growing replaces it, so a pointer from an earlier call must not be kept.
    pcre2_match_data* for_groups(std::uint32_t groups) {
        if (groups + 1 > pairs) {
            pcre2_match_data_free(data);
            pairs = std::max<std::uint32_t>(groups + 1, 16);
            data = pcre2_match_data_create(pairs, nullptr);
        }
        return data;
    }
};

// Per thread because matching writes into this memory. The next match on the thread overwrites the
// result, so run() copies the offsets before it returns.
MatchState& match_state() {
    thread_local MatchState state;
    return state;
}

std::string pcre2_message(int code) {
    PCRE2_UCHAR buf[256];
    int n = pcre2_get_error_message(code, buf, sizeof buf);
    // A negative length means the code is unknown or the text did not fit the buffer; the bare
    // number is given instead.
    if (n < 0) return "error " + std::to_string(code);
    return std::string(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
}

// Owns its text, since a cache entry outlives the string a caller compiled from.
struct CacheKey {
    std::string text;
    std::int64_t flags;
};
// Borrowed form of the key, so that a cache hit copies no pattern text.
struct CacheLookup {
    std::string_view text;
    std::int64_t flags;
};
struct CacheHash {
    using is_transparent = void;
    // Forwards to the lookup overload, because a stored key and a borrowed one with equal contents
    // must hash alike or find() would miss.
    std::size_t operator()(const CacheKey& k) const { return (*this)(CacheLookup{k.text, k.flags}); }
    std::size_t operator()(const CacheLookup& k) const {
        return std::hash<std::string_view>{}(k.text) ^ (static_cast<std::size_t>(k.flags) * 0x9E3779B97F4A7C15ull);
    }
};
struct CacheEq {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        // Flags are compared first as the cheaper test; both key types are viewed as string_view,
        // so stored and borrowed keys mix freely.
        return a.flags == b.flags && std::string_view(a.text) == std::string_view(b.text);
    }
};
using RegexCache = std::unordered_map<CacheKey, PatternRef, CacheHash, CacheEq>;

// One cache per thread, so no lock is needed and a pattern is compiled once for each thread that
// uses it.
RegexCache& regex_cache() {
    thread_local RegexCache cache;
    return cache;
}

// Python's line ending is LF alone, whatever default the library was built with.
struct CompileContext {
    pcre2_compile_context* ctx = pcre2_compile_context_create(nullptr);
    CompileContext() { pcre2_set_newline(ctx, PCRE2_NEWLINE_LF); }
    ~CompileContext() { pcre2_compile_context_free(ctx); }
};

// Compiles one anchored form. The caller owns the returned ReCode; on failure only PCRE2's message
// is passed on, not the offset, which would refer to the translated text.
ReResult<ReCode*> compile_form(const std::string& text, bool ascii) {
    thread_local CompileContext context;
    int code = 0;
    PCRE2_SIZE offset = 0;
    // ALT_CIRCUMFLEX: a multi-line ^ also matches after a final newline, as in Python.
    std::uint32_t options = PCRE2_UTF | PCRE2_ALT_CIRCUMFLEX | (ascii ? 0u : PCRE2_UCP);
    pcre2_code* c =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), options, &code, &offset, context.ctx);
    if (!c) return re_error(pcre2_message(code));
    auto* rc = new ReCode;
    rc->code = c;
    return rc;
}

// Runs one form; the spans are filled for group 0 and every group. Nothing on no match.
ReResult<std::optional<ReMatch>> run(const CompiledPattern& p, const ReCode& form, std::string_view subject,
                                     std::size_t start, std::uint32_t options) {
    MatchState& st = match_state();
    // Sized by the pattern's group count, so the offsets of every group fit.
    pcre2_match_data* md = st.for_groups(p.group_count());
    int rc = pcre2_match(form.code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), start, options, md,
                         st.context);
    if (rc == PCRE2_ERROR_NOMATCH) return std::optional<ReMatch>();
    // Any other negative code is a real failure, such as invalid UTF-8 in the subject or an
    // exceeded limit.
    if (rc < 0) return re_error(pcre2_message(rc));
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
    ReMatch m;
    m.spans.resize(p.group_count() + 1);
    for (std::uint32_t g = 0; g <= p.group_count(); ++g) {
        // A group that took no part in the match keeps the default span, which differs from a
        // group that matched the empty string.
        if (ov[2 * g] == PCRE2_UNSET) continue;
        m.spans[g].start = static_cast<std::int64_t>(ov[2 * g]);
        m.spans[g].end = static_cast<std::int64_t>(ov[2 * g + 1]);
    }
    return std::optional<ReMatch>(std::move(m));
}

}  // namespace

// Writes the flags as an inline group, for instance (?im), or as nothing when none is set.
std::string re_flag_prefix(std::int64_t flags) {
    std::string letters;
    if (flags & kReIgnoreCase) letters += 'i';
    if (flags & kReMultiline) letters += 'm';
    if (flags & kReDotAll) letters += 's';
    if (flags & kReVerbose) letters += 'x';
    return letters.empty() ? letters : "(?" + letters + ")";
}

ReResult<ReTranslation> re_translate(std::string_view pattern, std::int64_t flags) {
    return Translator(pattern, flags).run();
}

// Returns the cached pattern or builds and stores a new one. Errors are not cached, so a bad
// pattern is translated again on each call.
ReResult<PatternRef> re_compile(std::string_view pattern, std::int64_t flags) {
    RegexCache& cache = regex_cache();
    if (auto it = cache.find(CacheLookup{pattern, flags}); it != cache.end()) return it->second;
    constexpr std::int64_t kKnown = kReIgnoreCase | kReMultiline | kReDotAll | kReVerbose;
    // Flags the translator does not handle are refused rather than ignored, and being an error
    // they do not get into the cache.
    if (flags & ~kKnown) return ReError{ReError::Kind::Unsupported, "re flags " + std::to_string(flags)};
    auto tr = re_translate(pattern, flags);
    if (!tr) return tr.error();
    const std::string prefix = re_flag_prefix(flags);
    const std::string& P = tr->text;
    std::shared_ptr<CompiledPattern> cp(new CompiledPattern);
    // The inner (?:...) keeps an alternation together: a|b becomes \A(?:a|b)\z, where plain
    // \Aa|b\z would anchor each side only once. Having \z in the pattern also lets a full match
    // backtrack, so a|ab matches all of "ab".
    const std::string texts[4] = {prefix + P, prefix + "\\A(?:" + P + ")", prefix + "\\A(?:" + P + ")\\z",
                                  prefix + "(?:" + P + ")\\z"};
    ReCode** slots[4] = {&cp->search_, &cp->match_, &cp->full_, &cp->end_};
    // The bare form goes first so that unbalanced parentheses fail there. A pattern such as a)(?:b
    // would otherwise become valid inside the wrapper. Each form is stored in cp at once, so its
    // destructor frees it if a later one fails.
    for (int k = 0; k < 4; ++k) {
        auto c = compile_form(texts[k], tr->ascii);
        if (!c) return c.error();
        *slots[k] = *c;
    }
    // The wrappers add no capturing groups, so counts and names read from the bare form hold for
    // all four.
    pcre2_code* code = cp->search_->code;
    std::uint32_t count = 0, name_count = 0, entry_size = 0;
    PCRE2_SPTR table = nullptr;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &count);
    pcre2_pattern_info(code, PCRE2_INFO_NAMECOUNT, &name_count);
    pcre2_pattern_info(code, PCRE2_INFO_NAMEENTRYSIZE, &entry_size);
    pcre2_pattern_info(code, PCRE2_INFO_NAMETABLE, &table);
    for (std::uint32_t k = 0; k < name_count; ++k) {
        PCRE2_SPTR entry = table + static_cast<std::size_t>(k) * entry_size;
        // A name table entry starts with the group number in two bytes, high byte first, followed
        // by the zero-terminated name: bytes 1 and 2 give 256 + 2 = 258.
        std::uint32_t number = (static_cast<std::uint32_t>(entry[0]) << 8) | entry[1];
        cp->group_names_.emplace_back(reinterpret_cast<const char*>(entry + 2), number);
    }
    // PCRE2 lists names alphabetically; sorting by number restores the order in which the groups
    // open in the pattern.
    std::sort(cp->group_names_.begin(), cp->group_names_.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });
    cp->group_count_ = count;
    cp->pattern_ = std::string(pattern);
    cp->flags_ = flags;
    cp->translated_ = P;
    PatternRef ref = cp;
    // The key is the pattern as the caller wrote it, not the translation, because lookups happen
    // before translating.
    cache.insert_or_assign(CacheKey{std::string(pattern), flags}, ref);
    return ref;
}

std::size_t re_cache_size() { return regex_cache().size(); }

std::optional<ReKind> re_kind_from_name(std::string_view name) {
    if (name == "match") return ReKind::Match;
    if (name == "search") return ReKind::Search;
    if (name == "fullmatch") return ReKind::Fullmatch;
    return std::nullopt;
}

// Converts a byte offset to a character position by counting the bytes that start a character. In
// "aéb", offset 3 gives 2, since é takes two bytes. Offsets outside the text are clamped to its
// ends.
std::int64_t re_char_position(std::string_view text, std::int64_t byte_offset) {
    std::size_t b =
        static_cast<std::size_t>(std::clamp<std::int64_t>(byte_offset, 0, static_cast<std::int64_t>(text.size())));
    std::int64_t n = 0;
    for (std::size_t k = 0; k < b; ++k) n += !is_continuation(static_cast<unsigned char>(text[k]));
    return n;
}

// Inverse of re_char_position: two characters into "aéb" is 1 + 2 = byte 3. A negative count gives
// 0 and a count past the end gives the text's length.
std::int64_t re_byte_offset(std::string_view text, std::int64_t chars) {
    std::size_t k = 0;
    for (std::int64_t c = 0; c < chars && k < text.size(); ++c) k += char_len(text, k);
    return static_cast<std::int64_t>(k);
}

ReResult<std::optional<ReMatch>> re_exec(const CompiledPattern& p, ReKind kind, std::string_view subject,
                                         std::int64_t pos) {
    // The whole subject is still passed on with s as the start offset, so lookbehinds see the text
    // before s and ^ does not treat s as the beginning.
    std::size_t s = pos <= 0 ? 0 : static_cast<std::size_t>(re_byte_offset(subject, pos));
    // Only at offset 0 can the forms that begin with \A be used, because \A matches nowhere but at
    // the start of the subject.
    if (s == 0) {
        const ReCode& form = kind == ReKind::Search  ? ReAccess::search(p)
                             : kind == ReKind::Match ? ReAccess::match(p)
                                                     : ReAccess::full(p);
        return run(p, form, subject, 0, 0);
    }
    // A match or fullmatch from s must begin at s: anchoring the search there is the same
    // as taking the first match at or after s and refusing it when it starts later.
    if (kind == ReKind::Search) return run(p, ReAccess::search(p), subject, s, 0);
    const ReCode& form = kind == ReKind::Fullmatch ? ReAccess::end(p) : ReAccess::search(p);
    return run(p, form, subject, s, PCRE2_ANCHORED);
}

// Collects matches from left to right without overlap. An empty match directly at the end of the
// previous one is dropped: a* on "ab" gives [0,1), skips the empty match at 1 and adds the empty
// one at 2.
ReResult<std::vector<ReMatch>> find_all_matches(const CompiledPattern& p, std::string_view subject) {
    std::vector<ReMatch> all;
    const ReCode& form = ReAccess::search(p);
    const std::size_t n = subject.size();
    std::size_t pos = 0;
    // Unset before the first match, so an empty match at offset 0 is kept.
    std::optional<std::size_t> last_end;
    std::uint32_t options = 0;
    while (pos <= n) {
        auto r = run(p, form, subject, pos, options);
        if (!r) return r.error();
        // The first call checked the subject's UTF-8 from the start to the end.
        options = PCRE2_NO_UTF_CHECK;
        if (!r->has_value()) break;
        ReMatch& m = **r;
        std::size_t b = static_cast<std::size_t>(m.spans[0].start);
        std::size_t e = static_cast<std::size_t>(m.spans[0].end);
        std::size_t next = e;
        if (b == e) {
            // After an empty match the search must move on or it would find the same one forever.
            // It moves by a whole character, since a start inside one is not allowed with the UTF
            // check off; at the end, n + 1 stops the loop.
            next = e < n ? e + char_len(subject, e) : n + 1;
            if (last_end && *last_end == e) {
                pos = next;
                continue;
            }
        }
        last_end = e;
        pos = next;
        all.push_back(std::move(m));
    }
    return all;
}

// Returns the text between matches with the captured groups placed in between: splitting "a1b" on
// (\d) gives a, 1, b. A group that did not take part yields nullopt, so positions in the list stay
// regular.
ReResult<std::vector<std::optional<std::string>>> re_split_text(const CompiledPattern& p, std::string_view subject,
                                                                std::int64_t maxsplit) {
    auto all = find_all_matches(p, subject);
    if (!all) return all.error();
    std::vector<std::optional<std::string>> pieces;
    std::size_t last = 0;
    std::int64_t splits = 0;
    for (const ReMatch& m : *all) {
        // A maxsplit of 0 means no limit. With a limit, the remaining matches stay unsplit in the
        // last piece.
        if (maxsplit > 0 && splits >= maxsplit) break;
        std::size_t b = static_cast<std::size_t>(m.spans[0].start);
        pieces.emplace_back(std::string(subject.substr(last, b - last)));
        for (std::size_t g = 1; g < m.spans.size(); ++g) {
            const ReSpan& s = m.spans[g];
            if (s.matched())
                pieces.emplace_back(std::string(
                    subject.substr(static_cast<std::size_t>(s.start), static_cast<std::size_t>(s.end - s.start))));
            else
                pieces.emplace_back(std::nullopt);
        }
        last = static_cast<std::size_t>(m.spans[0].end);
        ++splits;
    }
    // Added even when empty, so a subject without a match comes back as one piece.
    pieces.emplace_back(std::string(subject.substr(last)));
    return pieces;
}

// Appends the template to out with its escapes and group references filled in. The match must come
// from the same pattern, because group numbers are checked against p and then index m.spans. On an
// error, out may already hold part of the text.
std::optional<ReError> re_expand_template(const CompiledPattern& p, std::string_view t, std::string_view subject,
                                          const ReMatch& m, std::string& out) {
    // A group that exists but did not take part in the match adds nothing and is no error.
    auto append_group = [&](std::uint64_t g, std::string_view as_written) -> std::optional<ReError> {
        if (g > p.group_count()) return re_error("invalid group reference " + std::string(as_written));
        const ReSpan& s = m.spans[g];
        if (s.matched())
            out.append(subject.substr(static_cast<std::size_t>(s.start), static_cast<std::size_t>(s.end - s.start)));
        return std::nullopt;
    };
    std::size_t i = 0;
    const std::size_t n = t.size();
    while (i < n) {
        std::size_t bs = t.find('\\', i);
        if (bs == std::string_view::npos) {
            out.append(t.substr(i));
            break;
        }
        out.append(t.substr(i, bs - i));
        i = bs;
        if (i + 1 == n) {
            out += '\\';
            break;
        }
        char d = t[i + 1];
        if (is_ascii_digit(d)) {
            std::uint64_t g = static_cast<std::uint64_t>(d - '0');
            std::size_t len = 2;
            // At most two digits form the number, so \123 means group 12 followed by a literal 3.
            if (i + 2 < n && is_ascii_digit(t[i + 2])) {
                g = g * 10 + static_cast<std::uint64_t>(t[i + 2] - '0');
                len = 3;
            }
            if (auto e = append_group(g, std::to_string(g))) return e;
            i += len;
            continue;
        }
        if (d == 'g') {
            std::size_t gt = t.find('>', i);
            if (gt == std::string_view::npos) return re_error("missing >");
            if (gt < i + 3) return re_error("missing <");
            std::string_view ref = t.substr(i + 3, gt - (i + 3));
            // A plus sign is accepted before a number only; the name lookup below uses the
            // reference as written.
            std::string_view digits = ref.starts_with('+') ? ref.substr(1) : ref;
            bool number =
                !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return is_ascii_digit(c); });
            if (number) {
                std::size_t nz = digits.find_first_not_of('0');
                std::string_view sig = nz == std::string_view::npos ? std::string_view("0") : digits.substr(nz);
                std::uint64_t g = 0;
                // Leading zeros are already gone, and 18 digits always fit in 64 bits. A longer
                // number is replaced by the largest value, which exceeds any group count and so
                // gives the usual invalid reference error.
                bool big = sig.size() > 18;
                if (!big) std::from_chars(sig.data(), sig.data() + sig.size(), g);
                if (auto e = append_group(big ? ~0ull : g, sig)) return e;
            } else {
                auto g = p.group_index(ref);
                if (!g) return re_error("unknown group name '" + std::string(ref) + "'");
                if (auto e = append_group(*g, ref)) return e;
            }
            i = gt + 1;
            continue;
        }
        switch (d) {
            case '\\': out += '\\'; break;
            case 'a': out += '\a'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'v': out += '\v'; break;
            default:
                if (is_ascii_letter(d)) return re_error("bad escape \\" + std::string(1, d));
                // Punctuation and non-ASCII characters keep their backslash.
                out += '\\';
                // Only the backslash is consumed; the character after it is copied with the plain
                // text of the next round.
                i += 1;
                continue;
        }
        i += 2;
    }
    return std::nullopt;
}

// Joins the unmatched stretches of the subject with the template expanded anew for each match. The
// first template error ends the call and discards the partial output.
ReResult<std::string> re_sub_text(const CompiledPattern& p, std::string_view templ, std::string_view subject) {
    auto all = find_all_matches(p, subject);
    if (!all) return all.error();
    std::string out;
    std::size_t last = 0;
    for (const ReMatch& m : *all) {
        std::size_t b = static_cast<std::size_t>(m.spans[0].start);
        out.append(subject.substr(last, b - last));
        if (auto e = re_expand_template(p, templ, subject, m, out)) return *e;
        last = static_cast<std::size_t>(m.spans[0].end);
    }
    // Adds the text after the last match, or the whole subject when nothing matched.
    out.append(subject.substr(last));
    return out;
}

}  // namespace quorin
