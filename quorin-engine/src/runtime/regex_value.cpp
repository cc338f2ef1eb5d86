/*
 * Puts the regular-expression engine behind PyValue: compiled patterns and matches become blocks,
 * engine errors become PyError, and None stands for no match or for a group that took no part. A
 * call passes the subject's UTF-8 text to re_exec, re_split_text or find_all_matches, and the
 * spans that come back stay in bytes inside a MatchRecord, beside the subject. They turn into
 * characters when a program asks for start, end, span or the repr. The methods that take a group
 * resolve it through group_of_key, so they accept the same keys.
 */
#include "runtime/regex_value.hpp"

#include "runtime/number_text.hpp"

namespace quorin {

namespace {

// s must have taken part in the match: an unmatched span holds -1, which as std::size_t lies far
// past the end of the text and would make substr throw. Both callers test matched() first.
PyValue str_of_span(const MatchRecord& m, const ReSpan& s) {
    std::string_view t = m.subject_text();
    return py_str_from(t.substr(static_cast<std::size_t>(s.start), static_cast<std::size_t>(s.end - s.start)));
}

// The group number that a key selects: an int in range, or the name of a group.
// A bool is not an int here.
std::optional<std::uint32_t> group_of_key(const MatchRecord& m, const PyValue& key) {
    if (key.is(PyTag::Int)) {
        std::int64_t g = key.int_value();
        // The bounds are those of spans: with two groups there are three spans, so keys 0, 1 and 2
        // pass while -1 and 3 give nothing. Callers index spans with the result unchecked.
        if (g < 0 || g > static_cast<std::int64_t>(m.group_count())) return std::nullopt;
        return static_cast<std::uint32_t>(g);
    }
    if (key.is(PyTag::Str)) {
        for (const auto& [name, g] : m.group_names)
            if (name == key.str()) return g;
    }
    return std::nullopt;
}

}  // namespace

std::string PatternBlock::repr_text() const { return "re.compile(" + str_repr(pattern->pattern()) + ")"; }

std::string MatchRecord::repr_text() const {
    std::string_view t = subject_text();
    const ReSpan& s = spans[0];
    // The spans are bytes but the repr shows characters: a match of "a" in "éa" covers bytes 2 to
    // 3 and prints as span=(1, 2).
    return "<re.Match object; span=(" + std::to_string(re_char_position(t, s.start)) + ", " +
           std::to_string(re_char_position(t, s.end)) + "), match=" +
           str_repr(t.substr(static_cast<std::size_t>(s.start), static_cast<std::size_t>(s.end - s.start))) + ">";
}

PyError re_py_error(const ReError& e) {
    return e.kind == ReError::Kind::Unsupported ? PyError::unsupported(e.message) : PyError::other(e.message);
}

PyValue pattern_value(PatternRef p) { return PyValue::from_block(PyTag::Pattern, new PatternBlock(std::move(p))); }

PyResult py_re_compile(std::string_view pattern, std::int64_t flags) {
    auto p = re_compile(pattern, flags);
    if (!p) return re_py_error(p.error());
    return pattern_value(std::move(*p));
}

// Both pattern accessors return references into what v holds, so v must outlive their use. To keep
// the pattern longer, copy the PatternRef, which shares ownership.
const CompiledPattern& pattern_of(const PyValue& v) { return *v.block_as<PatternBlock>().pattern; }
const PatternRef& pattern_ref_of(const PyValue& v) { return v.block_as<PatternBlock>().pattern; }
const MatchRecord& match_of(const PyValue& v) { return v.block_as<MatchRecord>(); }

// The record copies the spans and group names, so it needs nothing from p afterwards. subject must
// be the str that m was found in, since the spans are byte offsets into it.
PyValue make_match_record(const CompiledPattern& p, const PyValue& subject, const ReMatch& m) {
    auto* r = new MatchRecord;
    r->spans = m.spans;
    r->group_names = p.group_names();
    r->subject = subject;
    return PyValue::from_block(PyTag::Match, r);
}

PyResult pattern_match_call(const CompiledPattern& p, ReKind kind, const PyValue& subject, std::int64_t pos) {
    auto r = re_exec(p, kind, subject.str(), pos);
    if (!r) return re_py_error(r.error());
    // r has two layers: the outer one fails when the engine reports an error, the optional inside
    // is empty when the subject did not match, which is a normal result.
    if (!r->has_value()) return py_none();
    return make_match_record(p, subject, **r);
}

PyResult pattern_match_call(const CompiledPattern& p, std::string_view kind, const PyValue& subject, std::int64_t pos) {
    auto k = re_kind_from_name(kind);
    if (!k) return PyError::unsupported("re." + std::string(kind));
    return pattern_match_call(p, *k, subject, pos);
}

PyResult pattern_split(const CompiledPattern& p, const PyValue& subject, std::int64_t maxsplit) {
    auto pieces = re_split_text(p, subject.str(), maxsplit);
    if (!pieces) return re_py_error(pieces.error());
    std::vector<PyValue> items;
    items.reserve(pieces->size());
    // A missing piece is a group that took no part in its match and becomes None; an empty piece
    // stays an empty str.
    for (auto& piece : *pieces) items.push_back(piece ? py_str_owned(std::move(*piece)) : py_none());
    return new_list(std::move(items));
}

// The matches are collected before the first replacement, so a repl function cannot change which
// stretches are replaced. With no match the text comes back before repl is looked at, so neither
// its type nor its template is checked then.
PyResult pattern_sub(const CompiledPattern& p, const PyValue& repl, const PyValue& subject) {
    std::string_view text = subject.str();
    auto all = find_all_matches(p, text);
    if (!all) return re_py_error(all.error());
    if (all->empty()) return py_str_from(text);
    const bool is_template = repl.is(PyTag::Str);
    if (!is_template && !repl.is(PyTag::Function)) return PyError::type("repl must be a str or a function");
    std::string out;
    std::size_t last = 0;
    for (const ReMatch& m : *all) {
        std::size_t b = static_cast<std::size_t>(m.spans[0].start);
        // last is the end of the previous match, so this copies the untouched text in between. For
        // \d+ on "a1b22" the spans are 1-2 and 3-5: "a" and "b" are copied here, and the tail
        // after the loop is empty.
        out.append(text.substr(last, b - last));
        if (is_template) {
            if (auto e = re_expand_template(p, repl.str(), text, m, out)) return re_py_error(*e);
        } else {
            PyValue arg = make_match_record(p, subject, m);
            PyResult r = repl.function()(std::span<const PyValue>(&arg, 1));
            // An error from the function ends the whole call, and the text built so far is
            // dropped.
            if (!r) return std::move(r).error();
            out += r->is(PyTag::Str) ? std::string(r->str()) : py_str(*r);
        }
        last = static_cast<std::size_t>(m.spans[0].end);
    }
    out.append(text.substr(last));
    return py_str_owned(std::move(out));
}

PyResult match_group(const MatchRecord& m, const PyValue& key) {
    auto g = group_of_key(m, key);
    if (!g) return PyError::index();
    const ReSpan& s = m.spans[*g];
    if (!s.matched()) return py_none();
    return str_of_span(m, s);
}

PyResult match_call(const MatchRecord& m, std::string_view name, std::span<const PyValue> args) {
    if (name == "group") {
        if (args.empty()) return match_group(m, py_int(0));
        if (args.size() == 1) return match_group(m, args[0]);
        std::vector<PyValue> items;
        items.reserve(args.size());
        for (const PyValue& a : args) {
            PyResult r = match_group(m, a);
            // One bad key fails the whole call, even when earlier keys gave a text.
            if (!r) return r;
            items.push_back(std::move(r).value());
        }
        return new_tuple(std::move(items));
    }
    if (name == "groups") {
        PyValue dflt = args.empty() ? py_none() : args[0];
        std::vector<PyValue> items;
        items.reserve(m.group_count());
        // Starts at 1 because span 0 is the whole match, which groups() leaves out. A pattern
        // without groups gives an empty tuple.
        for (std::uint32_t g = 1; g <= m.group_count(); ++g)
            items.push_back(m.spans[g].matched() ? str_of_span(m, m.spans[g]) : dflt);
        return new_tuple(std::move(items));
    }
    if (name == "start" || name == "end" || name == "span") {
        auto g = group_of_key(m, args.empty() ? py_int(0) : args[0]);
        if (!g) return PyError::index();
        const ReSpan& s = m.spans[*g];
        std::int64_t start = -1, end = -1;
        if (s.matched()) {
            start = re_char_position(m.subject_text(), s.start);
            // Counting goes on from start, so the text before the match is scanned once. In "éab"
            // bytes 2 to 4 give start 1 and end 1 + 2 = 3. A group that took no part keeps -1 for
            // both.
            end = start + re_char_position(m.subject_text().substr(static_cast<std::size_t>(s.start)), s.end - s.start);
        }
        if (name == "start") return py_int(start);
        if (name == "end") return py_int(end);
        return new_tuple({py_int(start), py_int(end)});
    }
    return PyError::unsupported("Match." + std::string(name));
}

}  // namespace quorin
