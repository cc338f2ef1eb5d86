// re.Pattern and re.Match values: the regular-expression layer of pyre.hpp seen through
// PyValue, with Python's positions in characters.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/regex.hpp"
#include "runtime/value.hpp"

namespace quorin {

// The payload of a re.Pattern value (tag 13).
struct PatternBlock final : PyForeignBlock {
    PatternRef pattern;
    explicit PatternBlock(PatternRef p) : pattern(std::move(p)) {}
    std::string repr_text() const override;
};

// The payload of a re.Match value (tag 14): the spans of every group in bytes, the pattern's
// group names and the subject str.
struct MatchRecord final : PyForeignBlock {
    std::vector<ReSpan> spans;
    std::vector<std::pair<std::string, std::uint32_t>> group_names;
    PyValue subject;
    std::string repr_text() const override;

    std::uint32_t group_count() const { return static_cast<std::uint32_t>(spans.size() - 1); }
    std::string_view subject_text() const { return subject.str(); }
};

// The error of the value runtime for a failure of the regular-expression layer.
PyError re_py_error(const ReError& e);

// re.compile(pattern, flags) as a value (through the per-thread cache).
PyResult py_re_compile(std::string_view pattern, std::int64_t flags);
PyValue pattern_value(PatternRef p);
// Valid for a re.Pattern value.
const CompiledPattern& pattern_of(const PyValue& v);
const PatternRef& pattern_ref_of(const PyValue& v);
// Valid for a re.Match value.
const MatchRecord& match_of(const PyValue& v);

// pattern.match/search/fullmatch(subject, pos): a re.Match value, None, or an error.
// `subject` is a str value; pos counts characters.
PyResult pattern_match_call(const CompiledPattern& p, ReKind kind, const PyValue& subject, std::int64_t pos);
// The same with the kind as its method name ("match", "search" or "fullmatch").
PyResult pattern_match_call(const CompiledPattern& p, std::string_view kind, const PyValue& subject, std::int64_t pos);
// pattern.split(subject, maxsplit): a new list of str and None.
PyResult pattern_split(const CompiledPattern& p, const PyValue& subject, std::int64_t maxsplit);
// pattern.sub(repl, subject) with repl a template str or a function of one Match.
PyResult pattern_sub(const CompiledPattern& p, const PyValue& repl, const PyValue& subject);

// A new re.Match value for one engine match of `p` on the str value `subject`.
PyValue make_match_record(const CompiledPattern& p, const PyValue& subject, const ReMatch& m);
// match[key] and match.group(key).
PyResult match_group(const MatchRecord& m, const PyValue& key);
// Every method call on a re.Match value.
PyResult match_call(const MatchRecord& m, std::string_view name, std::span<const PyValue> args);

}  // namespace quorin
