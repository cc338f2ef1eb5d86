// Python regular expressions on top of PCRE2: translation of Python's syntax, the per-thread
// pattern cache, and matching, iteration, splitting and template substitution on texts.
// Positions inside this layer are UTF-8 byte offsets; re_char_position/re_byte_offset convert
// to and from the character positions that programs see.
//
// Where this layer differs from Python 3.11's re, on purpose:
//  - iteration (split, sub, the list of matches) skips an empty match that begins where the
//    previous match ended, and moves on one character after an empty match;
//  - templates read \0 as the whole match, refuse \b, and copy a trailing backslash;
//  - a{,} is literal text;
//  - a search that backtracks past PCRE2's match limit fails with "re.error: match limit
//    exceeded" (one that needs more than 64 MiB of backtracking memory with "re.error: heap
//    limit exceeded") instead of running on;
//  - the scoped ASCII flag (?a:...) is refused (PCRE2 10.42 has none), group names are limited
//    to 32 bytes, and look-behind accepts alternatives of different fixed widths.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/result.hpp"

namespace quorin {

// Python's flag values; no other bit is accepted.
inline constexpr std::int64_t kReIgnoreCase = 2;
inline constexpr std::int64_t kReMultiline = 8;
inline constexpr std::int64_t kReDotAll = 16;
inline constexpr std::int64_t kReVerbose = 64;

// A failure of the regular-expression layer. Unsupported is only the refused flag word;
// everything else is Other with a message that already reads "re.error: ...".
struct ReError {
    enum class Kind : std::uint8_t { Unsupported, Other };
    Kind kind = Kind::Other;
    std::string message;
};

template <class T>
using ReResult = Expected<T, ReError>;

struct ReCode;  // one compiled PCRE2 form

// A pattern compiled into its four anchored forms; immutable once made.
class CompiledPattern {
public:
    CompiledPattern(const CompiledPattern&) = delete;
    CompiledPattern& operator=(const CompiledPattern&) = delete;
    ~CompiledPattern();

    const std::vector<std::pair<std::string, std::uint32_t>>& group_names() const { return group_names_; }
    const std::string& pattern() const { return pattern_; }
    std::int64_t flags() const { return flags_; }
    std::uint32_t group_count() const { return group_count_; }
    // The group number of a name, or nothing.
    std::optional<std::uint32_t> group_index(std::string_view name) const;
    // The translated pattern handed to PCRE2 (without prefix and anchors), for diagnostics.
    const std::string& translated() const { return translated_; }

private:
    CompiledPattern() = default;
    friend ReResult<std::shared_ptr<const CompiledPattern>> re_compile(std::string_view, std::int64_t);
    friend struct ReAccess;

    ReCode* search_ = nullptr;
    ReCode* match_ = nullptr;
    ReCode* full_ = nullptr;
    ReCode* end_ = nullptr;
    std::vector<std::pair<std::string, std::uint32_t>> group_names_;
    std::string pattern_;
    std::int64_t flags_ = 0;
    std::uint32_t group_count_ = 0;
    std::string translated_;
};

using PatternRef = std::shared_ptr<const CompiledPattern>;

// Compiles through the calling thread's cache: a second call with the same text and flags
// returns the same pattern without compiling.
ReResult<PatternRef> re_compile(std::string_view pattern, std::int64_t flags);
// Number of entries in the calling thread's cache (for tests).
std::size_t re_cache_size();

// Python's syntax turned into PCRE2's; exposed for tests. `ascii` reports a global (?a).
struct ReTranslation {
    std::string text;
    bool ascii = false;
};
ReResult<ReTranslation> re_translate(std::string_view pattern, std::int64_t flags);
// The inline flag group for a flag word: (?imsx) letters, or empty.
std::string re_flag_prefix(std::int64_t flags);

// Byte span of one group; start < 0 when the group did not take part.
struct ReSpan {
    std::int64_t start = -1;
    std::int64_t end = -1;
    bool matched() const { return start >= 0; }
};

// One match: group 0 (the whole match) first, then every group of the pattern.
struct ReMatch {
    std::vector<ReSpan> spans;
};

enum class ReKind : std::uint8_t { Match, Search, Fullmatch };
std::optional<ReKind> re_kind_from_name(std::string_view name);

// Python's pattern.match/search/fullmatch(subject, pos) with pos in characters. The search
// always runs over the whole subject, so look-behind sees the text before pos.
ReResult<std::optional<ReMatch>> re_exec(const CompiledPattern& p, ReKind kind, std::string_view subject,
                                         std::int64_t pos);

// Successive matches of the search form. After an empty match the next search starts one
// character later, and an empty match that begins where the previous match ended is skipped.
ReResult<std::vector<ReMatch>> find_all_matches(const CompiledPattern& p, std::string_view subject);

// Python's split: pieces of text between matches, with the groups' texts in between
// (nothing for a group that did not take part). maxsplit <= 0 means no limit.
ReResult<std::vector<std::optional<std::string>>> re_split_text(const CompiledPattern& p, std::string_view subject,
                                                                std::int64_t maxsplit);

// Appends the expansion of a replacement template (\1, \g<name>, \n ...) for one match.
std::optional<ReError> re_expand_template(const CompiledPattern& p, std::string_view templ, std::string_view subject,
                                          const ReMatch& m, std::string& out);

// Python's sub with a template replacing every match.
ReResult<std::string> re_sub_text(const CompiledPattern& p, std::string_view templ, std::string_view subject);

// Characters in the first `byte_offset` bytes of a UTF-8 text.
std::int64_t re_char_position(std::string_view text, std::int64_t byte_offset);
// Bytes taken by the first `chars` characters; the text's length when it has fewer.
std::int64_t re_byte_offset(std::string_view text, std::int64_t chars);

}  // namespace quorin
