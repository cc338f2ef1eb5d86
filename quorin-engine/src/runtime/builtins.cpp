/*
 * Carries out Python's built-in operations on PyValue operands, mostly by switching on the
 * operand's tag. Failures travel back as a PyError inside the result, and PY_TRY hands a failed
 * step's error straight to the caller. The functions that take an iterable first gather it with
 * collect_items and then work on that vector. Reads of list, set and dict contents here happen
 * under SharedAccess, while py_iadd takes ExclusiveAccess because it grows its target in place.
 * Sorting cannot stop midway, so SortState carries a comparison failure out to builtin_sorted.
 */
#include "runtime/builtins.hpp"
#include "base/utf8.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "runtime/fraction.hpp"
#include "runtime/math_f64.hpp"
#include "runtime/mpf.hpp"
#include "runtime/number_text.hpp"
#include "runtime/regex_value.hpp"
#include "runtime/str_text.hpp"
#include "runtime/sym_hooks.hpp"

namespace quorin {
namespace {

// A key or index: bool and int count, a big int is refused, anything else is no integer.
PyExpected<std::int64_t> index_of(const PyValue& key) { return py_as_i64(key); }

// Position i of a sequence of n items after Python's one negative wrap; none when outside.
std::optional<std::size_t> wrap_index(std::int64_t i, std::size_t n) {
    // With n = 3, -1 becomes 2 and is accepted, while -4 becomes -1 and is refused by the next
    // line. The sign test there has to come before the unsigned cast, which would turn a negative
    // into a huge number.
    if (i < 0) i += static_cast<std::int64_t>(n);
    if (i < 0 || static_cast<std::uint64_t>(i) >= n) return std::nullopt;
    return static_cast<std::size_t>(i);
}

// Checks the text by hand before GMP sees it: an optional sign, then digits with single
// underscores between them. "-1_000" leaves the body "1_000" and the digits "1000", and the sign
// is put back at the end. "_1", "1_" and "1__0" are refused.
PyResult int_from_text(const PyValue& v) {
    std::string_view s = v.str();
    const std::string t = text_strip(s, std::nullopt, true, true);
    std::string_view body = t;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) body.remove_prefix(1);
    bool valid =
        !body.empty() && body.front() != '_' && body.back() != '_' && body.find("__") == std::string_view::npos;
    for (char c : body)
        if (!((c >= '0' && c <= '9') || c == '_')) valid = false;
    // The message quotes the value as it was passed in, not the stripped text.
    if (!valid) return PyError::value("invalid literal for int() with base 10: " + py_repr(v));
    std::string digits;
    bool negative = !t.empty() && t[0] == '-';
    for (char c : body)
        if (c != '_') digits += c;
    // Underscores and the sign are already gone, so they don't count towards the limit, but
    // leading zeros do. The test comes before set_str, so an overlong text is never converted.
    if (digits.size() > kIntMaxStrDigits)
        return PyError::value("Exceeds the limit (" + std::to_string(kIntMaxStrDigits) +
                              " digits) for integer string conversion: value has " + std::to_string(digits.size()) +
                              " digits; use sys.set_int_max_str_digits() to increase the limit");
    // A valid body is not empty and does not start with an underscore, so there is at least one
    // digit to parse.
    BigInt n;
    n.set_str(digits, 10);
    if (negative) n = -n;
    return bigint_to_value(std::move(n));
}

// NaN and the infinities have no integer value and must be turned away before float_to_int, which
// expects a finite integral double. The fraction is dropped towards zero: -2.7 gives -2.
PyResult int_from_f64(double d) {
    if (std::isnan(d)) return PyError::value("cannot convert float NaN to integer");
    if (std::isinf(d)) return PyError::overflow();
    return float_to_int(std::trunc(d));
}

// mpz_tdiv_q rounds towards zero, as int() does: -7/2 gives -3, where a floor would give -4. The
// denominator of an ExactNumber is positive, so the sign comes from the numerator alone.
PyValue truncated_ratio(const ExactNumber& q) {
    BigInt t;
    mpz_tdiv_q(t.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t());
    return bigint_to_value(std::move(t));
}

// Stable merge sort whose comparison may fail: a failed comparison counts as
// "not less" and the last failure is remembered.
struct SortState {
    // Stays empty while comparisons succeed. A later failure overwrites an earlier one, and the
    // sort still runs to its end.
    std::optional<PyError> error;
    bool less(const PyValue& a, const PyValue& b) {
        auto r = py_compare(a, b);
        if (!r.ok()) {
            error = r.error();
            return false;
        }
        // Only a definite Less counts; any other ordering leaves the pair as it stands.
        return r.value() == PyOrdering::Less;
    }
};

// Sorts the half-open range [lo, hi) of v. The merge writes tmp at the same indices as v, so tmp
// must be at least as long as v; lo must not exceed hi, because the difference is unsigned.
void merge_sort(std::vector<PyValue>& v, std::vector<PyValue>& tmp, std::size_t lo, std::size_t hi, SortState& st) {
    if (hi - lo <= 1) return;
    // Short ranges are sorted by insertion, swapping an item left while it is strictly less than
    // its neighbour, so equal items never pass each other. A range of 40 splits into 20 and 20,
    // then into tens that end here.
    if (hi - lo <= 16) {
        for (std::size_t i = lo + 1; i < hi; ++i) {
            std::size_t j = i;
            while (j > lo && st.less(v[j], v[j - 1])) {
                v[j].swap(v[j - 1]);
                --j;
            }
        }
        return;
    }
    std::size_t mid = lo + (hi - lo) / 2;
    merge_sort(v, tmp, lo, mid, st);
    merge_sort(v, tmp, mid, hi, st);
    std::size_t i = lo, j = mid, k = lo;
    while (i < mid && j < hi) {
        // Take from the right only when strictly less: equal items keep their order.
        if (st.less(v[j], v[i]))
            tmp[k++] = std::move(v[j++]);
        else
            tmp[k++] = std::move(v[i++]);
    }
    while (i < mid) tmp[k++] = std::move(v[i++]);
    while (j < hi) tmp[k++] = std::move(v[j++]);
    // The merged run goes back into v, since the enclosing call merges from v and expects both
    // halves there.
    for (std::size_t m = lo; m < hi; ++m) v[m] = std::move(tmp[m]);
}

}  // namespace

// The bound 9.2e18 lies just under 2^63 (about 9.223e18), so the cast cannot overflow. Larger
// magnitudes go through an exact big integer. The caller must have removed any fraction, NaN or
// infinity.
PyValue float_to_int(double t) {
    if (std::fabs(t) < 9.2e18) return py_int(static_cast<std::int64_t>(t));
    return bigint_to_value(mpz_from_integral_double(t));
}

PyResult py_call(const PyValue& callee, std::span<const PyValue> args) {
    if (callee.tag() != PyTag::Function) return PyError::type("object is not callable");
    // Keep the block alive for the call even if the callee drops the last other handle.
    PyValue keep = callee;
    return keep.function()(args);
}

PyResult py_getitem(const PyValue& obj, const PyValue& key) {
    switch (obj.tag()) {
        case PyTag::Str: {
            PY_TRY(std::int64_t i, index_of(key));
            std::string_view s = obj.str();
            // Positions count characters while substr needs bytes, so the index is wrapped first
            // and converted afterwards. In "aéb", index 2 starts at byte 3 because é takes two
            // bytes.
            auto pos = wrap_index(i, utf8_char_count(s));
            if (!pos) return PyError::index();
            std::size_t b = text_byte_offset(s, *pos);
            return py_str_from(text_first_char(s.substr(b)));
        }
        case PyTag::List: {
            PY_TRY(std::int64_t i, index_of(key));
            PyList& l = obj.list();
            // Held until the result has been built from the element, so a writer cannot move the
            // items meanwhile. The key is converted before access is taken.
            SharedAccess read(l.access);
            auto pos = wrap_index(i, l.items.size());
            if (!pos) return PyError::index();
            return l.items[*pos];
        }
        case PyTag::Tuple: {
            PY_TRY(std::int64_t i, index_of(key));
            const PyTuple& t = obj.tuple();
            auto pos = wrap_index(i, t.items.size());
            if (!pos) return PyError::index();
            return t.items[*pos];
        }
        case PyTag::Dict: {
            PyDict& d = obj.dict();
            SharedAccess read(d.access);
            // Lookup is a linear scan with py_eq rather than hashing, so its cost grows with the
            // dict and the first equal key wins.
            for (const auto& [k, v] : d.pairs)
                if (py_eq(k, key)) return v;
            return PyError::key(py_repr(key));
        }
        case PyTag::Match: return match_group(match_of(obj), key);
        default: return PyError::type("object is not subscriptable");
    }
}

PyResult builtin_len(const PyValue& x) {
    switch (x.tag()) {
        case PyTag::Str: return py_int(static_cast<std::int64_t>(utf8_char_count(x.str())));
        // A set is read through the same list() accessor as a list, so the two tags share one
        // branch.
        case PyTag::List:
        case PyTag::Set: {
            SharedAccess read(x.list().access);
            return py_int(static_cast<std::int64_t>(x.list().items.size()));
        }
        case PyTag::Tuple: return py_int(static_cast<std::int64_t>(x.tuple().items.size()));
        case PyTag::Dict: {
            SharedAccess read(x.dict().access);
            return py_int(static_cast<std::int64_t>(x.dict().pairs.size()));
        }
        default: return PyError::type("object has no len()");
    }
}

// Differing tags settle the answer first, so True is not 1 even though the two compare equal.
bool py_is(const PyValue& a, const PyValue& b) {
    if (a.tag() != b.tag()) return false;
    switch (a.tag()) {
        case PyTag::None: return true;
        case PyTag::Bool: return a.bool_value() == b.bool_value();
        // Equal ints are identical only from -5 to 256: 256 is 256 holds, 257 is 257 does not.
        case PyTag::Int: return a.int_value() == b.int_value() && a.int_value() >= -5 && a.int_value() <= 256;
        case PyTag::Str:
        case PyTag::List:
        case PyTag::Tuple:
        case PyTag::Dict:
        case PyTag::Set: return a.same_block(b);
        default: return false;
    }
}

PyResult builtin_abs(const PyValue& x) {
    switch (x.tag()) {
        case PyTag::Bool: return py_int(x.bool_value() ? 1 : 0);
        case PyTag::Int: {
            std::int64_t v = x.int_value();
            // Negating the smallest int64 would overflow, so this one value is widened first and
            // 2^63 comes back as a big int.
            if (v == INT64_MIN) return bigint_to_value(-BigInt(static_cast<long>(v)));
            return py_int(v < 0 ? -v : v);
        }
        case PyTag::BigInt: return bigint_to_value(BigInt(abs(x.bigint())));
        case PyTag::Float: return py_float(std::fabs(x.float_value()));
        case PyTag::Complex: {
            double re = x.complex_re(), im = x.complex_im();
            // Infinity is tested before NaN, so a number with one infinite and one NaN part has
            // the absolute value infinity.
            if (std::isinf(re) || std::isinf(im)) return py_float(HUGE_VAL);
            if (std::isnan(re) || std::isnan(im)) return py_float(std::nan(""));
            double v[2] = {std::fabs(re), std::fabs(im)};
            double r = vector_norm(v, 2, false, std::max(v[0], v[1]));
            // Both parts are finite by now, so an infinite norm means the result doesn't fit a
            // double.
            if (std::isinf(r)) return PyError::overflow();
            return py_float(r);
        }
        case PyTag::Fraction: return fraction_value(ExactNumber(abs(x.fraction())));
        case PyTag::Mpf: return py_float(std::fabs(mpf_to_f64(x.block_as<MpfBlock>().value)));
        default: return unsupported_operand("abs");
    }
}

PyResult builtin_int(const PyValue& x) {
    switch (x.tag()) {
        case PyTag::Bool: return py_int(x.bool_value() ? 1 : 0);
        case PyTag::Int:
        case PyTag::BigInt: return x;
        case PyTag::Float: return int_from_f64(x.float_value());
        case PyTag::Fraction: return truncated_ratio(x.fraction());
        case PyTag::Sym: {
            // An exact rational value is truncated directly. Only without one does the value pass
            // through a double, which could round it to a neighbouring integer.
            if (auto q = sym_value_rational(x)) return truncated_ratio(*q);
            PY_TRY(double d, py_as_f64(x));
            return int_from_f64(d);
        }
        case PyTag::Mpf: {
            PY_TRY(double d, py_as_f64(x));
            return int_from_f64(d);
        }
        case PyTag::Str: return int_from_text(x);
        default: return unsupported_operand("int");
    }
}

PyResult builtin_float(const PyValue& x) {
    if (x.tag() == PyTag::Str) {
        auto d = parse_float_text(x.str());
        if (!d) return PyError::value("could not convert string to float: " + py_repr(x));
        return py_float(*d);
    }
    PY_TRY(double d, py_as_f64(x));
    return py_float(d);
}

// A single argument is taken as the iterable and several are the candidates themselves. Calling
// with no arguments also ends in the empty-sequence error.
PyResult builtin_min_max(std::span<const PyValue> args, bool is_max) {
    std::vector<PyValue> candidates;
    if (args.size() == 1) {
        PY_TRY(candidates, collect_items(args[0]));
    } else {
        candidates.assign(args.begin(), args.end());
    }
    if (candidates.empty())
        return PyError::value(is_max ? "max() arg is an empty sequence" : "min() arg is an empty sequence");
    std::size_t best = 0;
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        // The operands swap so that both directions ask for a strict "less". A tie leaves best
        // alone and the earliest of equal candidates is returned: max(1, 1.0) gives 1. Unlike in
        // the sort, the first failed comparison ends the search.
        PyResult r = is_max ? py_lt(candidates[best], candidates[i]) : py_lt(candidates[i], candidates[best]);
        if (!r.ok()) return std::move(r).error();
        if (r.value().bool_value()) best = i;
    }
    return std::move(candidates[best]);
}

// Calls key_fn once per candidate, in order, and keeps the best key beside its index so that it is
// never computed again. An empty iterable is reported before a key that cannot be called.
PyResult max_with_key(const PyValue& iterable, const PyValue& key_fn) {
    PY_TRY(std::vector<PyValue> candidates, collect_items(iterable));
    if (candidates.empty()) return PyError::value("max() arg is an empty sequence");
    if (key_fn.tag() != PyTag::Function) return PyError::type("object is not callable");
    std::size_t best = 0;
    PyValue best_key;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        PY_TRY(PyValue k, py_call(key_fn, std::span<const PyValue>(&candidates[i], 1)));
        // The first key has nothing to be compared with, so it just becomes the best.
        if (i == 0) {
            best_key = std::move(k);
            continue;
        }
        PY_TRY(PyValue less, py_lt(best_key, k));
        // Only a strictly greater key replaces the best, so the earliest of equal keys wins.
        if (less.bool_value()) {
            best = i;
            best_key = std::move(k);
        }
    }
    return std::move(candidates[best]);
}

PyResult builtin_sorted(const PyValue& iterable, bool reverse) {
    PY_TRY(std::vector<PyValue> items, collect_items(iterable));
    SortState st;
    std::vector<PyValue> tmp(items.size());
    merge_sort(items, tmp, 0, items.size(), st);
    // The order in items means nothing after a failed comparison, so the error is returned before
    // a list is made of it.
    if (st.error) return std::move(*st.error);
    if (reverse) std::reverse(items.begin(), items.end());
    return new_list(std::move(items));
}

// Every argument is collected in full before the first row is built. Rows stop at the shortest
// column: lengths 3 and 2 give two tuples.
PyResult builtin_zip(std::span<const PyValue> args) {
    std::vector<std::vector<PyValue>> columns;
    columns.reserve(args.size());
    for (const PyValue& a : args) {
        PY_TRY(std::vector<PyValue> items, collect_items(a));
        columns.push_back(std::move(items));
    }
    // With no arguments n stays 0 and the result is an empty list.
    std::size_t n = 0;
    if (!columns.empty()) {
        n = columns[0].size();
        for (const auto& c : columns) n = std::min(n, c.size());
    }
    std::vector<PyValue> rows;
    rows.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::vector<PyValue> row;
        row.reserve(columns.size());
        for (const auto& c : columns) row.push_back(c[i]);
        rows.push_back(new_tuple(std::move(row)));
    }
    return new_list(std::move(rows));
}

PyResult py_iadd(const PyValue& target, const PyValue& other) {
    if (target.tag() == PyTag::List && (other.tag() == PyTag::List || other.tag() == PyTag::Tuple)) {
        // Collected first, so that `a += a` doubles the list once.
        PY_TRY(std::vector<PyValue> items, collect_items(other));
        PyList& l = target.list();
        // Write access begins only once the new items are in hand, so just the appends run under
        // it.
        ExclusiveAccess write(l.access);
        for (auto& it : items) l.items.push_back(std::move(it));
        // The same list is handed back, so other handles to it see the added items too.
        return target;
    }
    return py_add(target, other);
}

}  // namespace quorin
