/*
 * Carries out calls of methods by name on runtime values. Control enters at call_method, which
 * picks a family by the receiver's tag; the family then compares the name against those it knows,
 * checks the arguments and hands the work to text, container, symbolic or pattern helpers.
 * Failures travel back as PyError results, and PY_TRY returns them to the caller at once, so the
 * code after it can rely on a checked value. A name or receiver kind that no branch accepts ends
 * in an unsupported error, distinct from the type errors given for bad arguments.
 */
#include "runtime/methods.hpp"
#include "base/utf8.hpp"

#include <optional>
#include <string>
#include <vector>

#include "runtime/regex_value.hpp"
#include "runtime/str_text.hpp"
#include "runtime/sym_hooks.hpp"

namespace quorin {
namespace {

PyError unsupported_method(std::string_view prefix, std::string_view name) {
    return PyError::unsupported(std::string(prefix) + std::string(name));
}

// Argument i as text: Type "missing argument" when absent, "a str is required" when not a str.
PyExpected<std::string_view> str_arg(std::span<const PyValue> args, std::size_t i) {
    if (i >= args.size()) return PyError::type("missing argument");
    if (args[i].tag() != PyTag::Str) return PyError::type("a str is required");
    return args[i].str();
}

PyValue str_list(std::vector<std::string> pieces) {
    std::vector<PyValue> items;
    items.reserve(pieces.size());
    for (auto& p : pieces) items.push_back(py_str_from(std::move(p)));
    return new_list(std::move(items));
}

// The start of find, index and count: None is 0; past the end means nothing to search.
PyExpected<std::int64_t> search_start(std::span<const PyValue> args, std::int64_t n) {
    // args[0] is the substring, so the start sits at args[1]. Both s and n count characters, not
    // bytes.
    if (args.size() < 2 || args[1].is_none()) return std::int64_t{0};
    PY_TRY(std::int64_t s, py_as_i64(args[1]));
    // The clamp is n + 1 rather than n so that a start past the end stays distinct from a start at
    // the end: with n = 3, 3 stays 3 while 10 becomes 4.
    if (s >= 0) return std::min(s, n + 1);
    // Negative starts count from the end and stop at 0: with n = 5, -2 becomes 3 and -9 becomes 0.
    // Only negative s gets here, so n + s cannot overflow.
    return std::max<std::int64_t>(n + s, 0);
}

PyResult strip_method(std::string_view text, std::span<const PyValue> args, bool left, bool right) {
    // Left unset when no argument was passed, which text_strip can tell apart from a str that
    // happens to be empty.
    std::optional<std::string_view> chars;
    if (!args.empty()) {
        PY_TRY(std::string_view c, str_arg(args, 0));
        chars = c;
    }
    return py_str_from(text_strip(text, chars, left, right));
}

PyResult justify_method(std::string_view text, std::span<const PyValue> args, Justify how) {
    if (args.empty()) return PyError::type("width");
    PY_TRY(std::int64_t width, py_as_i64(args[0]));
    std::string_view fill;
    if (args.size() > 1) {
        if (args[1].tag() != PyTag::Str) return PyError::type("a str is required");
        fill = args[1].str();
    }
    return py_str_from(text_justify(text, width, fill, how));
}

PyResult search_method(std::string_view text, std::span<const PyValue> args, std::string_view name) {
    PY_TRY(std::string_view sub, str_arg(args, 0));
    // Counted in characters because the start argument is a character position; a byte length
    // would misplace negative starts in text with multi-byte characters.
    const std::int64_t n = static_cast<std::int64_t>(utf8_char_count(text));
    PY_TRY(std::int64_t start, search_start(args, n));
    if (name == "count") return py_int(text_count(text, sub, start));
    const std::int64_t pos = text_find(text, sub, start);
    // find and index share one search and differ only here: find passes the negative position on
    // as its result, index turns it into an error.
    if (pos < 0 && name == "index") return PyError::value("substring not found");
    return py_int(pos);
}

PyResult join_method(std::string_view sep, std::span<const PyValue> args) {
    if (args.empty()) return PyError::type("join");
    PY_TRY(std::vector<PyValue> items, collect_items(args[0]));
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The check runs while the text is being built, so a wrong item late in the list just
        // drops the partial result. The separator goes before each item but the first: "-" with a
        // and b gives "a-b", and a single item gets none.
        if (items[i].tag() != PyTag::Str) return PyError::type("a str is required");
        if (i > 0) out += sep;
        out += items[i].str();
    }
    return py_str_from(std::move(out));
}

// match, search, split and sub of a compiled pattern; the work is the regular-expression layer's.
PyResult pattern_method(const PyValue& receiver, std::string_view name, std::span<const PyValue> args) {
    const bool is_find = name == "match" || name == "search";
    // The name is settled before the arguments are counted, so an unknown name reports unsupported
    // even when called with nothing.
    if (!is_find && name != "split" && name != "sub") return unsupported_method("re.", name);
    // sub takes the replacement first and the subject second, the others take the subject first;
    // args[needed - 1] is therefore the subject in both layouts.
    const std::size_t needed = name == "sub" ? 2 : 1;
    if (args.size() < needed) return PyError::type(std::string(name) + "()");
    const PyValue& subject = args[needed - 1];
    if (subject.tag() != PyTag::Str) return PyError::type("a str is required");
    const CompiledPattern& p = pattern_of(receiver);
    if (name == "sub") return pattern_sub(p, args[0], subject);
    // The optional number after the subject stays 0 when absent. sub has already returned, so it
    // applies to match, search and split.
    std::int64_t n = 0;
    if (args.size() > 1) {
        PY_TRY(n, py_as_i64(args[1]));
    }
    if (is_find) return pattern_match_call(p, name, subject, n);
    return pattern_split(p, subject, n);
}

}  // namespace

PyExpected<PyValue> method_arg(std::span<const PyValue> args, std::size_t i, std::string_view name) {
    if (i >= args.size()) return PyError::type(std::string(name) + "() missing an argument");
    return args[i];
}

PyResult str_method(const PyValue& receiver, std::string_view name, std::span<const PyValue> args) {
    // A view into the receiver's own text, valid only while the receiver lives; the branches below
    // build new values from it.
    const std::string_view text = receiver.str();
    if (name == "join") return join_method(text, args);
    if (name == "find" || name == "index" || name == "count") return search_method(text, args, name);
    if (name == "upper") return py_str_from(text_upper(text));
    if (name == "lower") return py_str_from(text_lower(text));
    if (name == "title") return py_str_from(text_title(text));
    if (name == "strip") return strip_method(text, args, true, true);
    if (name == "lstrip") return strip_method(text, args, true, false);
    if (name == "rstrip") return strip_method(text, args, false, true);
    if (name == "split") {
        // No argument selects splitting on white space, a separate routine from splitting on a
        // given separator.
        if (args.empty()) return str_list(text_split_white(text));
        PY_TRY(std::string_view sep, str_arg(args, 0));
        return str_list(text_split_sep(text, sep));
    }
    if (name == "zfill") {
        if (args.empty()) return PyError::type("zfill");
        PY_TRY(std::int64_t width, py_as_i64(args[0]));
        return py_str_from(text_zfill(text, width));
    }
    if (name == "ljust") return justify_method(text, args, Justify::Left);
    if (name == "rjust") return justify_method(text, args, Justify::Right);
    if (name == "center") return justify_method(text, args, Justify::Center);
    return unsupported_method("str.", name);
}

PyResult call_method(const PyValue& receiver, std::string_view name, std::span<const PyValue> args) {
    switch (receiver.tag()) {
        case PyTag::Str: return str_method(receiver, name, args);
        case PyTag::List: return list_method(receiver, name, args);
        case PyTag::Tuple: return tuple_method(receiver, name, args);
        case PyTag::Dict: return dict_method(receiver, name, args);
        case PyTag::Set: return set_method(receiver, name, args);
        case PyTag::Sym:
        case PyTag::Poly: return sym_value_method(receiver, name, args);
        case PyTag::Pattern: return pattern_method(receiver, name, args);
        case PyTag::Match: return match_call(match_of(receiver), name, args);
        default: return unsupported_method("method .", name);
    }
}

}  // namespace quorin
