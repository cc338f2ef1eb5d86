/*
 * Turns one raw input into the typed value its declaration asks for, or into a refusal.
 * coerce_input picks a reader by the declared type; the vector, matrix and edge readers first
 * break text or JSON into elements or rows, and read_number_element turns the numbers among them
 * into finite doubles. A refusal carries a message that starts with the declared symbol, while a
 * CoerceShapeFailure carries none and leaves the wording to the caller. The functions that write
 * values in Python's notation serve those messages, with long input cut by echoed. Nothing is kept
 * between calls.
 */
#include "core/coerce.hpp"
#include "base/utf8.hpp"

#include <charconv>
#include <cmath>

#include "core/solve_context.hpp"
#include "runtime/number_text.hpp"
#include "runtime/regex.hpp"
#include "runtime/str_text.hpp"

namespace quorin {

namespace {

// Takes three bytes in UTF-8, so it has to be searched for and skipped as a string and cannot be
// compared with a single char.
constexpr std::string_view kUnicodeMinus = "\u2212";

std::string trim(std::string_view s) { return text_strip(s, std::nullopt, true, true); }

// `from` must not be empty: an empty one would be found at i again and again without moving i, and
// the loop would not end.
std::string replace_all(std::string_view s, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t i = 0;
    while (true) {
        std::size_t k = s.find(from, i);
        if (k == std::string_view::npos) break;
        out.append(s.substr(i, k - i));
        out.append(to);
        i = k + from.size();
    }
    out.append(s.substr(i));
    return out;
}

// Works byte by byte, so `chars` must be ASCII. The bytes of a longer UTF-8 character are all 0x80
// or above and therefore pass through untouched.
std::string remove_chars(std::string_view s, std::string_view chars) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (chars.find(c) == std::string_view::npos) out += c;
    return out;
}

// One Text per character, not per byte, with the bytes copied as they stand. This is how a string
// given in place of a row or an edge is taken apart: "12" becomes "1" and "2".
std::vector<InputValue> characters_of(std::string_view s) {
    std::vector<InputValue> out;
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t start = i;
        utf8_next(s, i);
        out.push_back(InputValue::text(std::string(s.substr(start, i - start))));
    }
    return out;
}

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k) out.append(sep);
        out.append(parts[k]);
    }
    return out;
}

// The readers return this directly, since CoerceResult, Result<double> and std::optional<Failure>
// can each be made from a Failure.
Failure fail(std::string message) { return Failure{std::move(message)}; }

// The unit of `count` is up to the caller: characters for a text, elements for a vector, edges for
// an edge list. A limit that is not declared is not checked.
std::optional<Failure> check_length(const InputDecl& decl, std::uint64_t count) {
    if (decl.min_length && count < *decl.min_length)
        return fail(decl.symbol + ": needs at least " + std::to_string(*decl.min_length) + " entries, got " +
                    std::to_string(count));
    if (decl.max_length && count > *decl.max_length)
        return fail(decl.symbol + ": allows at most " + std::to_string(*decl.max_length) + " entries, got " +
                    std::to_string(count));
    return std::nullopt;
}

// Calls `piece` with each piece of a vector's text: optional outer brackets, then white
// space, "," and ";" separate the pieces.
template <class F>
void for_each_vector_piece(std::string_view text, F&& piece) {
    // The trimmed copy needs a name of its own, because v and the pieces handed to the callback
    // point into it. A callback that keeps a piece must copy it, as vector_pieces does.
    std::string t = trim(text);
    std::string_view v = t;
    if (v.size() >= 2 && v.front() == '[' && v.back() == ']') v = v.substr(1, v.size() - 2);
    std::size_t i = 0, start = 0;
    // Empty pieces are dropped, so neighbouring separators count as one: "1, 2;;3" gives "1", "2"
    // and "3", and a text of separators alone gives nothing.
    auto flush = [&](std::size_t end) {
        if (end > start) piece(v.substr(start, end - start));
    };
    while (i < v.size()) {
        std::size_t at = i;
        char32_t c = utf8_next(v, i);
        if (c == ',' || c == ';' || is_py_white_space(c)) {
            flush(at);
            start = i;
        }
    }
    flush(v.size());
}

std::vector<InputValue> vector_pieces(std::string_view text) {
    std::vector<InputValue> out;
    for_each_vector_piece(text, [&](std::string_view p) { out.push_back(InputValue::text(std::string(p))); });
    return out;
}

// Uses the same splitter as vector_pieces, so the count equals the size of that list, but no
// InputValue is built for it.
std::uint64_t count_vector_pieces(std::string_view text) {
    std::uint64_t n = 0;
    for_each_vector_piece(text, [&](std::string_view) { ++n; });
    return n;
}

// Over the limit before any element is read, so that an enormous list costs no more than
// counting it.
std::optional<Failure> check_max_length(const InputDecl& decl, std::uint64_t count) {
    if (decl.max_length && count > *decl.max_length)
        return fail(decl.symbol + ": allows at most " + std::to_string(*decl.max_length) + " entries, got " +
                    std::to_string(count));
    return std::nullopt;
}

// `columns` holds one entry count for each row, and the first row over the limit is the one
// reported. Whether the rows agree in length is left to coerce_matrix, once the elements are read.
std::optional<Failure> check_matrix_size(const InputDecl& decl, std::uint64_t rows,
                                         const std::vector<std::uint64_t>& columns) {
    if (decl.max_rows && rows > *decl.max_rows)
        return fail(decl.symbol + ": allows at most " + std::to_string(*decl.max_rows) + " rows, got " +
                    std::to_string(rows));
    if (decl.max_columns) {
        for (std::uint64_t c : columns)
            if (c > *decl.max_columns)
                return fail(decl.symbol + ": allows at most " + std::to_string(*decl.max_columns) +
                            " entries in a row, got " + std::to_string(c));
    }
    return std::nullopt;
}

// ---- integer ----

bool looks_whole(std::string_view t) {
    std::size_t i = 0;
    if (t.starts_with("+") || t.starts_with("-"))
        i = 1;
    else if (t.starts_with(kUnicodeMinus))
        i = kUnicodeMinus.size();
    // A digit must follow the optional sign directly, so "-", ",5" and an empty text are not whole
    // numbers here.
    if (i >= t.size() || t[i] < '0' || t[i] > '9') return false;
    for (; i < t.size(); ++i) {
        char c = t[i];
        // Commas and underscores may stand anywhere after the first digit. A point or an exponent
        // ends the match, and coerce_integer then reads the text as a double instead.
        if (!((c >= '0' && c <= '9') || c == ',' || c == '_')) return false;
    }
    return true;
}

// Tries the exact 64-bit ways first and goes through a double only when none applies. A large
// whole number thus keeps all its digits, where a double would round it.
CoerceResult coerce_integer(const InputDecl& decl, const InputValue& value) {
    auto not_exact = [&] {
        return fail(decl.symbol + ": expected a whole number written exactly, got " + echoed_input_text(value));
    };
    std::int64_t n = 0;
    bool have = false;
    switch (value.kind()) {
        case InputKind::Int:
            n = value.int_value();
            have = true;
            break;
        case InputKind::Bool: return fail(decl.symbol + ": expected a whole number, got " + echoed_input_text(value));
        case InputKind::Number:
            // A JSON number with no 64-bit integer form leaves `have` false and is tried as a
            // double below.
            if (auto i = value.json().as_i64()) {
                n = *i;
                have = true;
            }
            break;
        case InputKind::Text: {
            std::string t = trim(value.text_value());
            if (looks_whole(t)) {
                std::string digits = remove_chars(replace_all(t, kUnicodeMinus, "-"), ",_");
                std::string_view d = digits;
                // std::from_chars accepts a leading minus but not a plus, so the plus has to go
                // first.
                if (d.starts_with('+')) d.remove_prefix(1);
                auto [ptr, ec] = std::from_chars(d.data(), d.data() + d.size(), n);
                // A text such as "99999999999999999999" looks whole but overflows 64 bits. It is
                // refused here and not passed on to the double path, which would round it.
                if (ec != std::errc() || ptr != d.data() + d.size()) return not_exact();
                have = true;
            }
            break;
        }
        default: break;
    }
    if (!have) {
        auto x = read_number_element(value, decl.symbol);
        if (!x) return fail(x.error().message);
        double v = *x;
        // "3.0" passes as 3 and "2.5" is refused. Above 2^53 a double no longer holds every whole
        // number, so the value could already be a rounded one; the bound also keeps the cast below
        // within the range of int64.
        if (v != std::trunc(v) || std::fabs(v) > 9007199254740992.0) return not_exact();
        n = static_cast<std::int64_t>(v);
    }
    const double nd = static_cast<double>(n);
    if (decl.min && decl.min->value > nd)
        return fail(decl.symbol + ": must be at least " + decl.min->text + ", got " + format_significant(nd, 6));
    if (decl.max && nd > decl.max->value)
        return fail(decl.symbol + ": must be at most " + decl.max->text + ", got " + format_significant(nd, 6));
    return TypedInput::integer(n);
}

// ---- text, choice, boolean ----

CoerceResult coerce_text(const InputDecl& decl, const InputValue& value) {
    switch (value.kind()) {
        case InputKind::Text: {
            const std::string& t = value.text_value();
            // The length limits of a text count characters, not bytes: "é" written as one
            // character is two bytes long but counts as 1.
            if (auto f = check_length(decl, utf8_char_count(t))) return *f;
            return TypedInput::text(t);
        }
        case InputKind::String: return TypedInput::text(value.json().text());
        default: return fail(decl.symbol + ": expected text, got " + echoed_input_text(value));
    }
}

CoerceResult coerce_choice(const InputDecl& decl, const InputValue& value) {
    // Numbers are compared by their written form, so the integer 3 matches a choice spelled "3".
    std::string word = text_lower(trim(input_value_as_text(value)));
    // The result is the choice as declared, not as typed: with "Left" declared, " LEFT " yields
    // "Left". If two choices differ only in case, the first one wins.
    for (const std::string& choice : decl.choices)
        if (text_lower(choice) == word) return TypedInput::text(choice);
    return fail(decl.symbol + ": one of " + join(decl.choices, ", ") + "; got " + echoed_input_text(value));
}

CoerceResult coerce_boolean(const InputDecl& decl, const InputValue& value) {
    if (value.kind() == InputKind::Bool) return TypedInput::boolean(value.json().as_bool());
    // Goes by the written form, so the integers 1 and 0 work like the words. Any other number,
    // such as 2, is refused.
    std::string word = text_lower(trim(input_value_as_text(value)));
    if (word == "1" || word == "yes" || word == "true") return TypedInput::boolean(true);
    if (word == "0" || word == "no" || word == "false") return TypedInput::boolean(false);
    return fail(decl.symbol + ": expected true or false, got " + echoed_input_text(value));
}

// ---- vector, matrix ----

CoerceResult coerce_vector(const InputDecl& decl, const InputValue& value) {
    std::vector<double> out;
    if (value.kind() == InputKind::Text) {
        // Splits the text twice, first only to count, so that a list over the limit is refused
        // before its elements are stored.
        if (auto f = check_max_length(decl, count_vector_pieces(value.text_value()))) return *f;
        for (const InputValue& e : vector_pieces(value.text_value())) {
            auto x = read_number_element(e, decl.symbol);
            if (!x) return fail(x.error().message);
            out.push_back(*x);
        }
    } else if (value.kind() == InputKind::Array) {
        // Read in place: a long JSON list is not copied element by element first.
        const std::vector<JsonValue>& items = value.json().items();
        if (auto f = check_max_length(decl, items.size())) return *f;
        out.reserve(items.size());
        for (const JsonValue& e : items) {
            auto x = read_number_element(input_value_from_json(e), decl.symbol);
            if (!x) return fail(x.error().message);
            out.push_back(*x);
        }
    } else {
        // Of the kinds left here only a JSON object has a list form, and its keys become the
        // elements. A single number has none and is a shape failure.
        auto list = input_list_form(value);
        if (!list) return CoerceShapeFailure{};
        if (auto f = check_max_length(decl, list->size())) return *f;
        for (const InputValue& e : *list) {
            auto x = read_number_element(e, decl.symbol);
            if (!x) return fail(x.error().message);
            out.push_back(*x);
        }
    }
    // The minimum is checked only now, so an unreadable element is reported before a list that is
    // too short.
    if (auto f = check_length(decl, out.size())) return *f;
    return TypedInput::vector(std::move(out));
}

// Whether the brackets of a matrix text written "[[1, 2], [3, 4]]" close in order and no
// deeper than two levels.
bool balanced_matrix_brackets(std::string_view t) {
    int depth = 0;
    for (char c : t) {
        if (c == '[') {
            // Level 1 is the matrix and level 2 a row, so a third level would be a list inside a
            // row.
            if (++depth > 2) return false;
        } else if (c == ']') {
            // Catches a closing bracket that comes before its opening one, which the final test
            // for depth 0 alone would miss, as in "][".
            if (--depth < 0) return false;
        } else if (depth == 0 && !is_py_white_space(static_cast<unsigned char>(c)) && c != ',') {
            // Outside the outer brackets only white space and commas may stand, so "[[1, 2]] 3" is
            // refused.
            return false;
        }
    }
    return depth == 0;
}

// Row texts of a matrix written "[[1, 2], [3, 4]]": split at "]" followed by optional white
// space, at most one ",", optional white space and "[".
std::vector<std::string> bracket_rows(std::string_view inner) {
    std::vector<std::string> rows;
    std::size_t start = 0, i = 0;
    // Returns the first position at or after k that holds no white space, or the end of the text.
    // It moves by whole characters, because white space can be longer than one byte.
    auto skip_white = [&](std::size_t k) {
        while (k < inner.size()) {
            std::size_t j = k;
            if (!is_py_white_space(utf8_next(inner, j))) break;
            k = j;
        }
        return k;
    };
    // In "1, 2], [3, 4" the "]" is at 4, the comma at 5 and the "[" at 7. The first row is
    // therefore bytes 0 to 3, and the next one starts at 8.
    while (i < inner.size()) {
        if (inner[i] == ']') {
            std::size_t k = skip_white(i + 1);
            if (k < inner.size() && inner[k] == ',') k = skip_white(k + 1);
            if (k < inner.size() && inner[k] == '[') {
                rows.emplace_back(inner.substr(start, i - start));
                start = i = k + 1;
                continue;
            }
        }
        ++i;
    }
    // The last row has no "]" and "[" after it, so it is added here. An empty text gives one empty
    // row, which coerce_matrix drops.
    rows.emplace_back(inner.substr(start));
    return rows;
}

CoerceResult coerce_matrix(const InputDecl& decl, const InputValue& value) {
    std::vector<std::vector<InputValue>> rows;
    if (value.kind() == InputKind::Text) {
        std::string t = trim(value.text_value());
        std::vector<std::string> row_texts;
        if (std::string_view(t).starts_with("[[")) {
            // Has to come before the outer brackets are cut off, since the cut takes any run of
            // them and would hide a missing or surplus one.
            if (!balanced_matrix_brackets(t)) return fail(decl.symbol + ": the brackets of the matrix do not match");
            // Cuts all brackets at both ends: "[[1, 2], [3, 4]]" becomes "1, 2], [3, 4", the form
            // bracket_rows expects. A text of brackets alone, such as "[[]]", has no such position
            // and becomes empty.
            std::size_t b = t.find_first_not_of("[]");
            std::size_t e = t.find_last_not_of("[]");
            std::string_view inner =
                b == std::string::npos ? std::string_view() : std::string_view(t).substr(b, e + 1 - b);
            row_texts = bracket_rows(inner);
        } else {
            // Without "[[" the rows are separated by semicolons, so "1 2; 3 4" gives two rows of
            // two entries.
            std::size_t start = 0;
            while (true) {
                std::size_t semi = t.find(';', start);
                row_texts.push_back(t.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
                if (semi == std::string::npos) break;
                start = semi + 1;
            }
        }
        // A closing semicolon, as in "1 2; 3 4;", leaves an empty last row, which would otherwise
        // make the matrix look uneven.
        std::erase_if(row_texts, [](const std::string& r) { return trim(r).empty(); });
        std::vector<std::uint64_t> columns;
        for (const std::string& r : row_texts) columns.push_back(count_vector_pieces(r));
        if (auto f = check_matrix_size(decl, row_texts.size(), columns)) return *f;
        for (const std::string& r : row_texts) rows.push_back(vector_pieces(r));
    } else if (value.kind() == InputKind::Array) {
        // The rows are sized and shaped in place before any is copied.
        const std::vector<JsonValue>& list = value.json().items();
        std::vector<std::uint64_t> columns;
        columns.reserve(list.size());
        for (const JsonValue& row : list) {
            // These counts must match the rows built below: a string gives one entry per character
            // and an object one per key.
            if (row.is_string())
                columns.push_back(characters_of(row.text()).size());
            else if (row.is_array() || row.is_object())
                columns.push_back(row.size());
            else
                return CoerceShapeFailure{};
        }
        if (auto f = check_matrix_size(decl, list.size(), columns)) return *f;
        rows.reserve(list.size());
        for (const JsonValue& row : list) {
            if (row.is_string()) {
                rows.push_back(characters_of(row.text()));
            } else if (row.is_array()) {
                std::vector<InputValue> r;
                r.reserve(row.items().size());
                for (const JsonValue& e : row.items()) r.push_back(input_value_from_json(e));
                rows.push_back(std::move(r));
            } else {
                // The counting loop has let through only strings, arrays and objects, so this row
                // is an object and has a list form.
                rows.push_back(*input_list_form(input_value_from_json(row)));
            }
        }
    } else {
        auto list = input_list_form(value);
        if (!list) return CoerceShapeFailure{};
        for (const InputValue& row : *list) {
            if (row.kind() == InputKind::Text) {
                rows.push_back(characters_of(row.text_value()));
                continue;
            }
            auto items = input_list_form(row);
            if (!items) return CoerceShapeFailure{};
            rows.push_back(std::move(*items));
        }
    }
    std::vector<std::vector<double>> out;
    out.reserve(rows.size());
    for (const auto& row : rows) {
        std::vector<double> r;
        r.reserve(row.size());
        for (const InputValue& e : row) {
            auto x = read_number_element(e, decl.symbol);
            if (!x) return fail(x.error().message);
            r.push_back(*x);
        }
        out.push_back(std::move(r));
    }
    // An empty matrix or an empty first row is refused too, so a matrix that gets through has at
    // least one row and one column.
    bool rectangular = !out.empty() && !out[0].empty();
    // Comparing with the first row is enough: [[1, 2], [3]] has lengths 2 and 1 and fails.
    for (const auto& r : out) rectangular = rectangular && r.size() == out[0].size();
    if (!rectangular) return fail(decl.symbol + ": expected a rectangular matrix (rows of equal length)");
    return TypedInput::matrix(std::move(out));
}

// ---- edges ----

constexpr std::string_view kEdgeSeparator = "[;,]\\s*";
// Group 1 and 2 are the node names and group 3 the optional weight. Names may contain neither
// white space nor a dash, so the dash between them is unambiguous. A dash may be a hyphen or
// U+2013.
constexpr std::string_view kEdgeDashForm =
    "\\s*([^\\s\\-\u2013]+)\\s*[-\u2013]\\s*([^\\s\\-\u2013]+)(?:\\s+([-+\u2212]?[\\d.]+(?:[eE][-+]?\\d+)?))?\\s*";
// Has the same three groups, but white space parts the names, which may then contain dashes: "x-1
// y-2" joins the nodes "x-1" and "y-2".
constexpr std::string_view kEdgeBlankForm = "\\s*(\\S+)\\s+(\\S+)(?:\\s+([-+\u2212]?[\\d.]+(?:[eE][-+]?\\d+)?))?\\s*";

// The edge rows of an edge text; a shape failure when the regular expressions fail.
std::variant<std::vector<std::vector<InputValue>>, Failure, CoerceShapeFailure> edge_rows_of_text(
    const InputDecl& decl, std::string_view text) {
    auto sep = re_compile(kEdgeSeparator, 0);
    auto dash = re_compile(kEdgeDashForm, 0);
    auto blank = re_compile(kEdgeBlankForm, 0);
    if (!sep || !dash || !blank) return CoerceShapeFailure{};
    std::string t = trim(text);
    auto pieces = re_split_text(**sep, t, 0);
    if (!pieces) return CoerceShapeFailure{};
    std::vector<std::vector<InputValue>> rows;
    for (const auto& piece : *pieces) {
        // The separator has no groups, so every piece is a text.
        const std::string& p = piece.value();
        std::string trimmed = trim(p);
        // A separator at the end, or two in a row, leaves a blank piece, which is not an edge.
        if (trimmed.empty()) continue;
        std::optional<ReMatch> m;
        // The dash form must be tried first. The blank form also matches "A-B 4", but as an edge
        // from "A-B" to "4" without a weight.
        for (const PatternRef* form : {&*dash, &*blank}) {
            auto r = re_exec(**form, ReKind::Fullmatch, p, 0);
            // A failed run of the expression is a shape failure, while a run that finds no match
            // moves on to the next form.
            if (!r) return CoerceShapeFailure{};
            if (r->has_value()) {
                m = std::move(**r);
                break;
            }
        }
        if (!m)
            return Failure{decl.symbol + ": cannot read the edge " + str_repr(echoed(trimmed)) +
                           "; write 'A-B 4' or 'A B 4'"};
        std::vector<InputValue> row;
        // Span 0 is the whole match, so the names start at 1. A missing weight leaves its group
        // unmatched and is skipped, which makes the row two entries long instead of three.
        for (std::size_t g = 1; g < m->spans.size(); ++g) {
            const ReSpan& s = m->spans[g];
            if (s.matched())
                row.push_back(InputValue::text(
                    p.substr(static_cast<std::size_t>(s.start), static_cast<std::size_t>(s.end - s.start))));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Text and JSON are both brought to rows of two or three values first, so the checks on names,
// weights and length below apply to either source.
CoerceResult coerce_edges(const InputDecl& decl, const InputValue& value) {
    std::vector<std::vector<InputValue>> rows;
    if (value.kind() == InputKind::Text) {
        auto r = edge_rows_of_text(decl, value.text_value());
        if (std::holds_alternative<Failure>(r)) return std::get<Failure>(std::move(r));
        if (std::holds_alternative<CoerceShapeFailure>(r)) return CoerceShapeFailure{};
        rows = std::get<0>(std::move(r));
    } else {
        auto list = input_list_form(value);
        if (!list) return CoerceShapeFailure{};
        for (const InputValue& e : *list) {
            if (e.kind() == InputKind::Text) {
                // A Text in place of a pair is read character by character: "AB" is the edge from
                // A to B, and "AB4" gives it the weight 4.
                rows.push_back(characters_of(e.text_value()));
                continue;
            }
            auto items = input_list_form(e);
            if (!items) return CoerceShapeFailure{};
            rows.push_back(std::move(*items));
        }
    }
    std::vector<Edge> edges;
    edges.reserve(rows.size());
    std::size_t weighted = 0;
    for (const auto& row : rows) {
        if (row.size() != 2 && row.size() != 3)
            return fail(decl.symbol + ": each edge is (u, v) or (u, v, weight); got " + input_values_text(row));
        // Names are kept as trimmed text, so the number 1 and the text " 1 " name the same node.
        Edge edge{trim(input_value_as_text(row[0])), trim(input_value_as_text(row[1])), std::nullopt};
        if (edge.first.empty() || edge.second.empty())
            return fail(decl.symbol + ": an edge needs two node names; got " + input_values_text(row));
        if (row.size() == 3) {
            auto w = read_number_element(row[2], decl.symbol);
            if (!w) return fail(w.error().message);
            edge.weight = *w;
            ++weighted;
        }
        edges.push_back(std::move(edge));
    }
    // Either no edge has a weight or all have one, so what uses the result need not handle a
    // mixture. An empty list passes here and is left to the length check.
    if (weighted != 0 && weighted != edges.size())
        return fail(decl.symbol + ": give a weight for every edge or for none");
    if (auto f = check_length(decl, edges.size())) return *f;
    return TypedInput::edges(std::move(edges));
}

}  // namespace

std::string json_value_text(const JsonValue& v) {
    switch (v.kind()) {
        case JsonKind::Null: return "None";
        case JsonKind::Bool: return v.as_bool() ? "True" : "False";
        case JsonKind::Number: {
            // The integer form is tried first, so that a whole number is written with all its
            // digits and does not pass through a double.
            if (auto i = v.as_i64()) return int_to_decimal(*i);
            if (auto d = v.as_f64()) return float_repr(*d);
            return "nan";
        }
        case JsonKind::String: return str_repr(v.text());
        case JsonKind::Array: {
            std::vector<std::string> parts;
            for (const JsonValue& e : v.items()) parts.push_back(json_value_text(e));
            return "[" + join(parts, ", ") + "]";
        }
        case JsonKind::Object: {
            std::vector<std::string> parts;
            for (const auto& [k, e] : v.members()) parts.push_back(str_repr(k) + ": " + json_value_text(e));
            return "{" + join(parts, ", ") + "}";
        }
    }
    // Each case above returns, so this is reached only by a kind that has no case. It also gives
    // the function a return on every path.
    return "None";
}

std::string input_value_text(const InputValue& value) {
    switch (value.kind()) {
        case InputKind::Text: return str_repr(value.text_value());
        case InputKind::Int: return int_to_decimal(value.int_value());
        case InputKind::Float:
            // A number that still has its written form is shown that way, so a message quotes it
            // as the user gave it. Otherwise the text is made from the double.
            return value.written_text().empty() ? float_repr(value.float_value()) : value.written_text();
        default: return json_value_text(value.json());
    }
}

namespace {

// json_value_text written into `out`, stopping once `out` is longer than `limit` bytes.
void append_value_text(std::string& out, const JsonValue& v, std::size_t limit) {
    // The size is tested between values and not inside one, so the text can pass the limit by the
    // last key or single value written.
    if (out.size() > limit) return;
    switch (v.kind()) {
        case JsonKind::Array:
        case JsonKind::Object: {
            const bool array = v.is_array();
            out += array ? '[' : '{';
            for (std::size_t k = 0; k < v.size(); ++k) {
                if (out.size() > limit) return;
                if (k) out += ", ";
                if (array) {
                    append_value_text(out, v.items()[k], limit);
                } else {
                    out += str_repr(v.members()[k].first);
                    out += ": ";
                    append_value_text(out, v.members()[k].second, limit);
                }
            }
            out += array ? ']' : '}';
            return;
        }
        default: out += json_value_text(v);
    }
}

}  // namespace

std::string echoed(std::string_view text) { return shorten_text(text, kEchoChars); }

std::string echoed_input_text(const InputValue& value) {
    if (!value.is_json()) return echoed(input_value_text(value));
    std::string out;
    // Stopping past this many bytes leaves more than kEchoChars characters even if each takes 4
    // bytes, so shorten_text still receives a text that is over its limit and a huge JSON value is
    // not written out in full.
    append_value_text(out, value.json(), 4 * kEchoChars + 4);  // a character has at most 4 bytes
    return echoed(out);
}

std::string input_values_text(std::span<const InputValue> values) {
    std::vector<std::string> parts;
    parts.reserve(values.size());
    for (const InputValue& v : values) parts.push_back(input_value_text(v));
    return "[" + join(parts, ", ") + "]";
}

// Only a Text loses its quotes; a JSON string still comes back in the quoted form of
// input_value_text.
std::string input_value_as_text(const InputValue& value) {
    if (value.kind() == InputKind::Text) return value.text_value();
    return input_value_text(value);
}

std::optional<std::vector<InputValue>> input_list_form(const InputValue& value) {
    switch (value.kind()) {
        case InputKind::Array: {
            std::vector<InputValue> out;
            out.reserve(value.json().items().size());
            for (const JsonValue& e : value.json().items()) out.push_back(input_value_from_json(e));
            return out;
        }
        // As when a Python dict is iterated, only the keys count and the values are ignored.
        case InputKind::Object: {
            std::vector<InputValue> out;
            out.reserve(value.json().members().size());
            for (const auto& m : value.json().members()) out.push_back(InputValue::text(m.first));
            return out;
        }
        default: return std::nullopt;
    }
}

Result<double> read_number_element(const InputValue& value, std::string_view name) {
    auto not_number = [&] { return fail(std::string(name) + ": " + echoed_input_text(value) + " is not a number"); };
    double x = 0.0;
    switch (value.kind()) {
        case InputKind::Text:
        case InputKind::String: {
            const std::string& raw = value.kind() == InputKind::Text ? value.text_value() : value.json().text();
            auto d = parse_float_text(remove_chars(replace_all(raw, kUnicodeMinus, "-"), ","));
            if (!d) return not_number();
            x = *d;
            break;
        }
        case InputKind::Int: x = static_cast<double>(value.int_value()); break;
        case InputKind::Float: x = value.float_value(); break;
        case InputKind::Number: {
            auto d = value.json().as_f64();
            if (!d) return not_number();
            x = *d;
            break;
        }
        // Has its own case so that true and false are not taken for 1 and 0.
        case InputKind::Bool: return fail(std::string(name) + ": expected a number, got " + echoed_input_text(value));
        default: return not_number();
    }
    // One test for all sources, so the elements of vectors and matrices and the weights of edges
    // are finite and need no further check for NaN or infinity.
    if (!std::isfinite(x)) return fail(std::string(name) + ": " + echoed_input_text(value) + " is not a finite number");
    return x;
}

CoerceResult coerce_input(const InputDecl& decl, const InputValue& value) {
    const std::string& type = decl.type;
    if (type == "text") return coerce_text(decl, value);
    if (type == "choice") return coerce_choice(decl, value);
    if (type == "boolean") return coerce_boolean(decl, value);
    if (type == "integer") return coerce_integer(decl, value);
    if (type == "vector") return coerce_vector(decl, value);
    if (type == "matrix") return coerce_matrix(decl, value);
    if (type == "edges") return coerce_edges(decl, value);
    // A type name with no reader is refused with a message, not as a shape failure, since no form
    // of the value could satisfy it.
    return fail(decl.symbol + ": unknown input type " + str_repr(type));
}

}  // namespace quorin
