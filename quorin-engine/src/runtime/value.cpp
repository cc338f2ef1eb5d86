/*
 * Builds, compares, converts, iterates and prints values by switching on their tag. Constructors
 * wrap a new block, whose count starts at 1, in a handle that takes over that reference.
 * Comparison and printing recurse through nested containers, while slicing and snapshot iteration
 * share one step that copies the items out. Reads of lists, sets and dicts hold a SharedAccess
 * guard, so changing the container during the read is a fault; tuples and strs carry no such
 * state. Symbolic values go to the hook table and mpf values to the mpf functions.
 */
#include "runtime/value.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "runtime/fraction.hpp"
#include "runtime/mpf.hpp"
#include "runtime/number_text.hpp"
#include "runtime/sym_hooks.hpp"

namespace quorin {

// ---------------------------------------------------------------------------------------------
// Names, errors

const char* py_type_name(PyTag tag) {
    switch (tag) {
        case PyTag::None: return "NoneType";
        case PyTag::Bool: return "bool";
        case PyTag::Int:
        case PyTag::BigInt: return "int";
        case PyTag::Float: return "float";
        case PyTag::Complex: return "complex";
        case PyTag::Fraction: return "Fraction";
        case PyTag::Str: return "str";
        case PyTag::List: return "list";
        case PyTag::Tuple: return "tuple";
        case PyTag::Dict: return "dict";
        case PyTag::Set: return "set";
        case PyTag::Function: return "function";
        case PyTag::Pattern: return "re.Pattern";
        case PyTag::Match: return "re.Match";
        case PyTag::Sym: return "Expr";
        case PyTag::Poly: return "Poly";
        case PyTag::Mpf: return "mpf";
    }
    // Reached only by a tag number outside the enumeration. Without a default label, compilers can
    // warn when a new tag has no case.
    return "object";
}

const char* py_error_kind_name(PyErrorKind kind) {
    switch (kind) {
        case PyErrorKind::Value: return "Value";
        case PyErrorKind::ZeroDivision: return "ZeroDivision";
        case PyErrorKind::Overflow: return "Overflow";
        case PyErrorKind::Type: return "Type";
        case PyErrorKind::Key: return "Key";
        case PyErrorKind::Index: return "Index";
        case PyErrorKind::Unsupported: return "Unsupported";
        case PyErrorKind::Other: return "Other";
    }
    return "Other";
}

// The three kinds listed print as their bare name, and text() drops whatever their message holds.
bool PyError::has_message() const {
    return kind != PyErrorKind::ZeroDivision && kind != PyErrorKind::Overflow && kind != PyErrorKind::Index;
}

// A Type error with message a"b gives Type("a\"b"), while an Overflow error gives just Overflow.
std::string PyError::text() const {
    std::string out = py_error_kind_name(kind);
    if (!has_message()) return out;
    out += "(\"";
    for (char ch : message) {
        // As a signed char, a UTF-8 byte from 0x80 up would be negative and pass the c < 32 test
        // below, so it would be escaped.
        unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default:
                // Control bytes become two hex digits, so byte 1 gives \x01 and 127 gives \x7f.
                // Bytes from 128 up are copied unchanged, which keeps UTF-8 sequences whole.
                if (c < 32 || c == 127)
                    out += fmt::format("\\x{:02x}", c);
                else
                    out.push_back(ch);
        }
    }
    out += "\")";
    return out;
}

PyError work_limit_error() { return PyError::unsupported("work limit"); }
PyError beyond_64_bits_error() { return PyError::unsupported("an integer beyond 64 bits"); }
PyError unsupported_operand(std::string_view op) {
    return PyError::type(fmt::format("unsupported operand for {}", op));
}

// ---------------------------------------------------------------------------------------------
// Blocks and constructors

PyList::PyList(std::vector<PyValue> v) : items(std::move(v)) {}
// The block destructors are defined here because PyValue is still incomplete where the header
// declares the blocks, and destroying their vectors needs the full type.
PyList::~PyList() = default;
PyTuple::PyTuple(std::vector<PyValue> v) : items(std::move(v)) {}
PyTuple::~PyTuple() = default;
PyDict::PyDict(std::vector<std::pair<PyValue, PyValue>> v) : pairs(std::move(v)) {}
PyDict::~PyDict() = default;

PyValue py_str_from(std::string_view text) { return py_str_owned(std::string(text)); }

PyValue py_str_owned(std::string text) {
    // The length must be read before the text is moved away. It becomes the second payload word,
    // which str() uses as the size of its view, so the block's text must keep this length.
    std::uint64_t n = text.size();
    return PyValue::from_block(PyTag::Str, new StrBlock(std::move(text)), n);
}

PyValue new_list(std::vector<PyValue> items) { return PyValue::from_block(PyTag::List, new PyList(std::move(items))); }

// A set uses the same block type as a list and differs only in its tag, which is why list() serves
// both. No duplicate check is made here.
PyValue new_set_unchecked(std::vector<PyValue> items) {
    return PyValue::from_block(PyTag::Set, new PyList(std::move(items)));
}

PyValue new_dict(std::vector<std::pair<PyValue, PyValue>> pairs) {
    return PyValue::from_block(PyTag::Dict, new PyDict(std::move(pairs)));
}

PyValue new_tuple(std::vector<PyValue> items) {
    return PyValue::from_block(PyTag::Tuple, new PyTuple(std::move(items)));
}

PyValue list_from_floats(std::span<const double> xs) {
    std::vector<PyValue> items;
    items.reserve(xs.size());
    for (double x : xs) items.push_back(PyValue::from_f64(x));
    return new_list(std::move(items));
}

PyValue new_function(PyCallFn call) { return PyValue::from_block(PyTag::Function, new FunctionBlock(std::move(call))); }

PyValue new_bigint_block(BigInt n) { return PyValue::from_block(PyTag::BigInt, new BigIntBlock(std::move(n))); }

// ---------------------------------------------------------------------------------------------
// Truth, 64-bit integers

bool py_truthy(const PyValue& v) {
    switch (v.tag()) {
        case PyTag::None: return false;
        case PyTag::Bool:
        case PyTag::Int: return v.int_value() != 0;
        // A BigInt holds only values outside the 64-bit range, so it cannot be zero.
        case PyTag::BigInt: return true;
        case PyTag::Float: return v.float_value() != 0.0;  // NaN is true
        case PyTag::Complex: return v.complex_re() != 0.0 || v.complex_im() != 0.0;
        case PyTag::Fraction: return sgn(v.fraction()) != 0;
        case PyTag::Str: return !v.str().empty();
        case PyTag::List:
        case PyTag::Set: {
            SharedAccess read(v.list().access);
            return !v.list().items.empty();
        }
        case PyTag::Tuple: return !v.tuple().items.empty();
        case PyTag::Dict: {
            SharedAccess read(v.dict().access);
            return !v.dict().pairs.empty();
        }
        case PyTag::Sym:
        case PyTag::Poly: return sym_value_truthy(v);
        case PyTag::Mpf: return mpf_truthy(v.block_as<MpfBlock>().value);
        case PyTag::Function:
        case PyTag::Pattern:
        case PyTag::Match: return true;
    }
    return true;
}

// There is no conversion from float, so even 2.0 gives the Type error.
PyExpected<std::int64_t> py_as_i64(const PyValue& v) {
    if (v.is_small_int()) return v.int_value();
    if (v.tag() == PyTag::BigInt) return beyond_64_bits_error();
    return PyError::type("an integer is required");
}

// ---------------------------------------------------------------------------------------------
// Equality

namespace {

bool is_real_scalar(PyTag t) { return t == PyTag::Bool || t == PyTag::Int || t == PyTag::BigInt || t == PyTag::Float; }

// Stops at the first unequal pair. Callers hold the access guards of lists; this function takes
// none for the outer sequences.
bool seq_eq(const std::vector<PyValue>& x, const std::vector<PyValue>& y) {
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (!py_eq(x[i], y[i])) return false;
    return true;
}

bool contains_eq(const std::vector<PyValue>& items, const PyValue& item) {
    for (const PyValue& x : items)
        if (py_eq(x, item)) return true;
    return false;
}

}  // namespace

// The order of the tests matters: each branch relies on the earlier ones having taken their tags.
// Unlike kinds that no branch accepts compare unequal and raise no error.
bool py_eq(const PyValue& a, const PyValue& b) {
    const PyTag ta = a.tag(), tb = b.tag();
    if (ta == PyTag::Float && tb == PyTag::Float) return a.float_value() == b.float_value();
    if (ta == PyTag::None || tb == PyTag::None) return ta == tb;
    if (ta == PyTag::Str && tb == PyTag::Str) return a.same_block(b) || a.str() == b.str();
    if (ta == PyTag::List && tb == PyTag::List) {
        // Sharing a block does not settle the answer: the items are still compared, so a list that
        // holds a NaN is unequal to itself.
        if (a.same_block(b)) {
            SharedAccess ra(a.list().access);
            return seq_eq(a.list().items, a.list().items);
        }
        SharedAccess ra(a.list().access), rb(b.list().access);
        return seq_eq(a.list().items, b.list().items);
    }
    if (ta == PyTag::Tuple && tb == PyTag::Tuple) return seq_eq(a.tuple().items, b.tuple().items);
    if (ta == PyTag::Set && tb == PyTag::Set) {
        // If both handles share one block the counter simply rises to 2, since shared guards may
        // overlap.
        SharedAccess ra(a.list().access), rb(b.list().access);
        const auto& x = a.list().items;
        const auto& y = b.list().items;
        // Items within a set are pairwise distinct, so equal sizes and every item of x found in y
        // are enough. The search is linear, making the whole test quadratic in the size.
        if (x.size() != y.size()) return false;
        for (const PyValue& item : x)
            if (!contains_eq(y, item)) return false;
        return true;
    }
    if (ta == PyTag::Poly || tb == PyTag::Poly || ta == PyTag::Sym || tb == PyTag::Sym) {
        // An mpf operand must be taken out first, because the equality hook expects neither side
        // to be one.
        if (ta == PyTag::Mpf || tb == PyTag::Mpf) return mpf_compare(a, b) == PyOrdering::Equal;
        return sym_values_equal(a, b);
    }
    if (ta == PyTag::Mpf || tb == PyTag::Mpf) return mpf_compare(a, b) == PyOrdering::Equal;
    if (ta == PyTag::Dict && tb == PyTag::Dict) {
        SharedAccess ra(a.dict().access), rb(b.dict().access);
        const auto& x = a.dict().pairs;
        const auto& y = b.dict().pairs;
        // Pair order does not count: {1: 2, 3: 4} equals {3: 4, 1: 2}. With equal sizes and
        // distinct keys, one direction of search is enough.
        if (x.size() != y.size()) return false;
        for (const auto& [k, v] : x) {
            bool found = false;
            for (const auto& [k2, v2] : y) {
                if (py_eq(k, k2) && py_eq(v, v2)) {
                    found = true;
                    break;
                }
            }
            if (!found) return false;
        }
        return true;
    }
    if (ta == PyTag::Complex || tb == PyTag::Complex) {
        auto x = py_as_complex(a);
        auto y = py_as_complex(b);
        // When one side has no complex form, control falls through. A str then fails the
        // real-scalar test, and a BigInt too large for a double reaches compare_exact, which
        // refuses the complex side; both end as unequal.
        if (x && y) return x->re == y->re && x->im == y->im;
    }
    // Compared as exact rationals, so Fraction(1, 3) differs from the float nearest to it, though
    // converting the fraction to double could make them look equal. An error or an unordered NaN
    // counts as unequal.
    if (ta == PyTag::BigInt || tb == PyTag::BigInt || ta == PyTag::Fraction || tb == PyTag::Fraction) {
        auto c = compare_exact(a, b);
        return c.ok() && *c == PyOrdering::Equal;
    }
    // Mixed pairs such as a str and an int, or a list and a tuple, end here.
    if (!is_real_scalar(ta) || !is_real_scalar(tb)) return false;
    if (a.is_small_int() && b.is_small_int()) return a.int_value() == b.int_value();
    auto x = py_as_f64(a);
    auto y = py_as_f64(b);
    if (!x.ok() || !y.ok()) return false;
    return *x == *y;
}

// ---------------------------------------------------------------------------------------------
// Exact values and conversions

PyExpected<ExactNumber> float_to_exact(double x) {
    // A rational can represent neither NaN nor infinity, so both must be refused before GMP
    // converts the double. A finite 0.5 gives exactly 1/2.
    if (std::isnan(x)) return PyError::value("cannot convert NaN to integer ratio");
    if (std::isinf(x)) return PyError::overflow();
    ExactNumber q;
    mpq_set_d(q.get_mpq_t(), x);  // exact: every finite double is a dyadic rational
    return q;
}

// Floats are left out even though finite ones have an exact value; callers that accept them use
// float_to_exact.
std::optional<ExactNumber> exact_rational_of(const PyValue& v) {
    switch (v.tag()) {
        case PyTag::Bool:
        case PyTag::Int: return ExactNumber(BigInt(static_cast<long>(v.int_value())));
        case PyTag::BigInt: return ExactNumber(v.bigint());
        case PyTag::Fraction: return v.fraction();
        default: return std::nullopt;
    }
}

PyExpected<PyOrdering> compare_exact(const PyValue& a, const PyValue& b) {
    // Infinities are settled by sign before any conversion, since float_to_exact refuses them. One
    // operand is required to be a BigInt or Fraction, so both cannot be infinite.
    if (b.is_float() && std::isinf(b.float_value()))
        return b.float_value() > 0 ? PyOrdering::Less : PyOrdering::Greater;
    if (a.is_float() && std::isinf(a.float_value()))
        return a.float_value() > 0 ? PyOrdering::Greater : PyOrdering::Less;
    ExactNumber x, y;
    // Both sides go through the same steps, and the first NaN or non-number ends the comparison.
    for (int side = 0; side < 2; ++side) {
        const PyValue& v = side == 0 ? a : b;
        ExactNumber& out = side == 0 ? x : y;
        if (v.is_float()) {
            if (std::isnan(v.float_value())) return PyOrdering::Unordered;
            // Reading the result unchecked relies on the tests above: infinities have returned
            // already and NaN on the previous line, leaving only finite doubles.
            out = *float_to_exact(v.float_value());
        } else if (auto q = exact_rational_of(v)) {
            out = std::move(*q);
        } else {
            return unsupported_operand("<");
        }
    }
    int c = cmp(x, y);
    return c < 0 ? PyOrdering::Less : c > 0 ? PyOrdering::Greater : PyOrdering::Equal;
}

PyExpected<double> py_as_f64(const PyValue& v) {
    switch (v.tag()) {
        case PyTag::Float: return v.float_value();
        case PyTag::Bool:
        case PyTag::Int: return static_cast<double>(v.int_value());
        case PyTag::BigInt: {
            double d = bigint_to_f64(v.bigint());
            // A magnitude too large for a double arrives as infinity and is reported as Overflow,
            // so callers never take it for a real infinity.
            if (std::isinf(d)) return PyError::overflow();
            return d;
        }
        case PyTag::Fraction: return exact_to_f64(v.fraction());
        case PyTag::Sym: return sym_value_to_f64(v);
        case PyTag::Mpf: return mpf_to_f64(v.block_as<MpfBlock>().value);
        // Complex values end here even when their imaginary part is zero, and so do polynomials.
        default: return PyError::type("a number is required");
    }
}

// Any failure of the real conversion, including overflow, becomes an empty result and its error is
// dropped. Real values get an imaginary part of 0.0.
std::optional<PyComplex> py_as_complex(const PyValue& v) {
    if (v.tag() == PyTag::Complex) return PyComplex{v.complex_re(), v.complex_im()};
    switch (v.tag()) {
        case PyTag::Bool:
        case PyTag::Int:
        case PyTag::BigInt:
        case PyTag::Float:
        case PyTag::Fraction:
        case PyTag::Mpf:
        case PyTag::Sym: {
            auto d = py_as_f64(v);
            if (!d.ok()) return std::nullopt;
            return PyComplex{*d, 0.0};
        }
        default: return std::nullopt;
    }
}

// ---------------------------------------------------------------------------------------------
// Items, iteration, membership, slices

namespace {

std::vector<PyValue> str_chars(std::string_view s) {
    std::vector<PyValue> out;
    // The byte count is an upper bound on the number of characters.
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        // UTF-8 continuation bytes have the top bits 10, so j moves past them to the next
        // character. For the bytes C3 A9 41, the first piece is C3 A9 and the second is 41.
        std::size_t j = i + 1;
        while (j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) ++j;
        out.push_back(py_str_from(s.substr(i, j - i)));
        i = j;
    }
    return out;
}

}  // namespace

// Returns handles copied into a new vector, so the guard is released before the caller uses them
// and later changes to the container do not affect the result. A dict yields its keys in stored
// order.
PyExpected<std::vector<PyValue>> collect_items(const PyValue& v) {
    switch (v.tag()) {
        case PyTag::Str: return str_chars(v.str());
        case PyTag::List:
        case PyTag::Set: {
            SharedAccess read(v.list().access);
            return std::vector<PyValue>(v.list().items);
        }
        case PyTag::Tuple: return std::vector<PyValue>(v.tuple().items);
        case PyTag::Dict: {
            SharedAccess read(v.dict().access);
            std::vector<PyValue> keys;
            keys.reserve(v.dict().pairs.size());
            for (const auto& kv : v.dict().pairs) keys.push_back(kv.first);
            return keys;
        }
        default: return PyError::type("object is not iterable");
    }
}

PyExpected<PyIter> py_iter(const PyValue& v) {
    PyIter it;
    // A list keeps a handle to itself instead of a copy, which also keeps its block alive during
    // the iteration.
    if (v.tag() == PyTag::List) {
        it.list_ = v;
        return it;
    }
    PY_TRY(it.items_, collect_items(v));
    return it;
}

std::optional<PyValue> PyIter::next() {
    if (list_.tag() == PyTag::List) {
        PyList& l = list_.list();
        // The guard lasts for this one call, so the list may be changed between steps. The size is
        // tested anew each time, which also covers a list that has shrunk.
        SharedAccess read(l.access);
        std::size_t i = pos_++;
        if (i < l.items.size()) return l.items[i];
        return std::nullopt;
    }
    // The snapshot belongs to this iterator and each slot is visited once, so the item can be
    // moved out.
    if (pos_ < items_.size()) return std::move(items_[pos_++]);
    return std::nullopt;
}

PyExpected<bool> py_contains(const PyValue& container, const PyValue& item) {
    if (container.tag() == PyTag::Str) {
        if (item.tag() != PyTag::Str) return PyError::type("a str is required");
        // A byte search suffices, because in valid UTF-8 a match cannot start inside a character.
        // The empty str is found in every str.
        return container.str().find(item.str()) != std::string_view::npos;
    }
    if (container.tag() == PyTag::Dict) {
        SharedAccess read(container.dict().access);
        for (const auto& kv : container.dict().pairs)
            if (py_eq(kv.first, item)) return true;
        return false;
    }
    // Works on a copy, so no guard on the container is held while py_eq runs.
    PY_TRY(std::vector<PyValue> items, collect_items(container));
    for (const PyValue& x : items)
        if (py_eq(x, item)) return true;
    return false;
}

// Missing bounds mean the whole range. With 5 items, start -3 becomes 2 and stop -1 becomes 4,
// selecting positions 2 and 3; a start of -9 becomes -4 and is clamped to 0.
PyResult py_slice(const PyValue& v, std::optional<std::int64_t> start, std::optional<std::int64_t> stop) {
    // For a str the items are characters, so the bounds count characters and not bytes.
    PY_TRY(std::vector<PyValue> items, collect_items(v));
    const std::int64_t n = static_cast<std::int64_t>(items.size());
    std::int64_t lo = 0, hi = n;
    if (start) {
        // Only a negative bound has n added, so the sum cannot overflow.
        lo = *start < 0 ? *start + n : *start;
        lo = std::clamp<std::int64_t>(lo, 0, n);
    }
    if (stop) {
        hi = *stop < 0 ? *stop + n : *stop;
        hi = std::clamp<std::int64_t>(hi, 0, n);
    }
    std::vector<PyValue> part;
    // Crossed bounds, such as start 4 and stop 2, leave the part empty; without the test the
    // iterator range would run backwards.
    if (lo < hi) part.assign(std::make_move_iterator(items.begin() + lo), std::make_move_iterator(items.begin() + hi));
    if (v.tag() == PyTag::Str) {
        std::string text;
        for (const PyValue& c : part) text += c.str();
        return py_str_owned(std::move(text));
    }
    if (v.tag() == PyTag::Tuple) return new_tuple(std::move(part));
    // Lists arrive here, and so do sets and dicts, whose slice is a list of items or keys.
    return new_list(std::move(part));
}

// Takes the sign bit of y, so a y of -0.0 makes the result negative: 3 and -0.0 give -3.0.
PyResult math_copysign(const PyValue& x, const PyValue& y) {
    PY_TRY(double a, py_as_f64(x));
    PY_TRY(double b, py_as_f64(y));
    return PyValue::from_f64(std::copysign(a, b));
}

// ---------------------------------------------------------------------------------------------
// Text forms

namespace {

// The caller holds the guard for a list or set while the items are printed, as nested values are
// formatted by recursion.
void append_joined(std::string& out, const std::vector<PyValue>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ", ";
        out += py_repr(items[i]);
    }
}

std::string complex_repr(double re, double im) {
    std::string i = complex_part_text(im);
    // Only a positive zero real part is left out. Since -0.0 == 0.0, the sign bit is needed to
    // keep a negative zero visible.
    if (re == 0.0 && !std::signbit(re)) return i + "j";
    // A minus sign already separates the parts, so a plus is added only without one: part texts 1
    // and -2 join as (1-2j).
    std::string s = i[0] == '-' ? i : "+" + i;
    return "(" + complex_part_text(re) + s + "j)";
}

}  // namespace

std::string py_repr(const PyValue& v) {
    switch (v.tag()) {
        case PyTag::None: return "None";
        case PyTag::Bool: return v.bool_value() ? "True" : "False";
        case PyTag::Int: return int_to_decimal(v.int_value());
        case PyTag::BigInt: {
            auto text = bigint_to_decimal(v.bigint());
            // If the decimal conversion is refused, the text gives the size in bits instead, so
            // printing still succeeds.
            if (text.ok()) return std::move(text).value();
            return fmt::format("<int of {} bits>", bigint_bit_length(v.bigint()));
        }
        case PyTag::Float: return float_repr(v.float_value());
        case PyTag::Complex: return complex_repr(v.complex_re(), v.complex_im());
        case PyTag::Fraction:
            return fmt::format("Fraction({}, {})", bigint_to_decimal_unlimited(v.fraction().get_num()),
                               bigint_to_decimal_unlimited(v.fraction().get_den()));
        case PyTag::Str: return str_repr(v.str());
        case PyTag::List: {
            SharedAccess read(v.list().access);
            std::string out = "[";
            append_joined(out, v.list().items);
            return out + "]";
        }
        case PyTag::Tuple: {
            const auto& items = v.tuple().items;
            // The trailing comma distinguishes a tuple of one item from a parenthesised value:
            // (1,) and not (1).
            if (items.size() == 1) return "(" + py_repr(items[0]) + ",)";
            std::string out = "(";
            append_joined(out, items);
            return out + ")";
        }
        case PyTag::Dict: {
            SharedAccess read(v.dict().access);
            std::string out = "{";
            bool first = true;
            for (const auto& [k, x] : v.dict().pairs) {
                if (!first) out += ", ";
                first = false;
                out += py_repr(k);
                out += ": ";
                out += py_repr(x);
            }
            return out + "}";
        }
        case PyTag::Set: {
            SharedAccess read(v.list().access);
            // An empty pair of braces is the text of an empty dict, so an empty set needs its own
            // form.
            if (v.list().items.empty()) return "set()";
            std::string out = "{";
            append_joined(out, v.list().items);
            return out + "}";
        }
        case PyTag::Function: return "<function>";
        case PyTag::Pattern:
        // The cast requires every block tagged Pattern or Match to derive from PyForeignBlock.
        case PyTag::Match: return static_cast<const PyForeignBlock*>(v.block())->repr_text();
        case PyTag::Sym:
        case PyTag::Poly: return sym_value_text(v);
        // The value passes through a double, so the text shows no more than double precision.
        case PyTag::Mpf: return "mpf('" + float_repr(mpf_to_f64(v.block_as<MpfBlock>().value)) + "')";
    }
    return "";
}

// Differs from py_repr only for a str, returned without quotes, and a Fraction: 3/4 prints as 3/4
// and a denominator of 1 is dropped. Items inside containers still use py_repr, so a str in a list
// keeps its quotes.
std::string py_str(const PyValue& v) {
    if (v.tag() == PyTag::Str) return std::string(v.str());
    if (v.tag() == PyTag::Fraction) {
        const ExactNumber& q = v.fraction();
        if (q.get_den() == 1) return bigint_to_decimal_unlimited(q.get_num());
        return bigint_to_decimal_unlimited(q.get_num()) + "/" + bigint_to_decimal_unlimited(q.get_den());
    }
    return py_repr(v);
}

}  // namespace quorin
