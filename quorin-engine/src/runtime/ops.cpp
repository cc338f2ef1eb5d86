// Arithmetic operators, ordering, powers, modulo, floor division and negation.
#include <cmath>
#include <limits>

#include "runtime/fraction.hpp"
#include "runtime/mpf.hpp"
#include "runtime/number_text.hpp"
#include "runtime/sym_hooks.hpp"
#include "runtime/value.hpp"

namespace quorin {

namespace {

// Bool counts as an integer, as in Python, where True works as 1.
bool is_int_kind(PyTag t) { return t == PyTag::Bool || t == PyTag::Int || t == PyTag::BigInt; }
// Kinds that turn into a rational with no rounding. The operators dereference exact_rational_of
// without a check once both operands pass this test, so a kind added here must be one it can
// convert.
bool is_exact_kind(PyTag t) { return is_int_kind(t) || t == PyTag::Fraction; }
// bool, int, big int, float or mpf
bool is_real_kind(PyTag t) { return is_int_kind(t) || t == PyTag::Float || t == PyTag::Mpf; }
// Sets and lists may be mixed in a subtraction because both are read through list().
bool is_set_or_list(PyTag t) { return t == PyTag::List || t == PyTag::Set; }

// The cast picks GMP's constructor for long, so long must be 64 bits wide for the value to
// survive.
BigInt big_of(std::int64_t i) { return BigInt(static_cast<long>(i)); }

// An int with a float, either order: the commonest mixed case of the procedures (2 * x).
bool int_and_float(const PyValue& a, const PyValue& b, double& x, double& y) {
    // x and y keep the order of a and b, so the caller can subtract or divide with them. They are
    // set only when the answer is true. A Bool with a float is not taken here and goes on to the
    // general real-number branch.
    if (a.tag() == PyTag::Float && b.tag() == PyTag::Int) {
        x = a.float_value();
        y = static_cast<double>(b.int_value());
        return true;
    }
    if (a.tag() == PyTag::Int && b.tag() == PyTag::Float) {
        x = static_cast<double>(a.int_value());
        y = b.float_value();
        return true;
    }
    return false;
}

// An empty result means that neither mpf_binop nor sym_binop took the pair and the caller goes on
// with its own branches. A filled one is final, even when it holds an error.
std::optional<PyResult> special_operands(const PyValue& a, const PyValue& b, std::string_view op) {
    if (auto r = mpf_binop(a, b, op)) return r;
    return sym_binop(a, b, op);
}

// a Fraction with a float: both as floats
bool fraction_with_float(const PyValue& a, const PyValue& b) {
    return (a.tag() == PyTag::Fraction && b.tag() == PyTag::Float) ||
           (a.tag() == PyTag::Float && b.tag() == PyTag::Fraction);
}

// Anything but a Fraction passes through unchanged. After both operands go through here no
// Fraction is left, so an operator that calls itself again with the results cannot come back to
// the same branch. By the contract of ratio_to_f64, a Fraction beyond the double range becomes
// infinite.
PyValue exact_to_float_value(const PyValue& v) {
    if (v.tag() == PyTag::Fraction) return PyValue::from_f64(exact_to_f64(v.fraction()));
    return v;
}

// The plain product formula: (1+2i)(3+4i) gives 3-8 and 4+6, so -5+10i.
PyComplex complex_mul(PyComplex x, PyComplex y) { return {x.re * y.re - x.im * y.im, x.re * y.im + x.im * y.re}; }

// Scales by the larger part of the divisor, so that c*c + d*d, which could overflow or vanish for
// a quotient of ordinary size, is never formed. For (1+2i)/(3+4i), r = 0.75 and t = 6.25, which
// gives 2.75/6.25 = 0.44 and 0.5/6.25 = 0.08.
PyExpected<PyComplex> complex_div(PyComplex a, PyComplex b) {
    const double c = b.re, d = b.im;
    if (std::fabs(c) < std::fabs(d)) {
        const double r = c / d;
        const double t = c * r + d;
        return PyComplex{(a.re * r + a.im) / t, (a.im * r - a.re) / t};
    }
    // For ordinary numbers |c| >= |d| holds here, so a zero c means that the whole divisor is
    // zero.
    if (c == 0.0) return PyError::zero_division();
    const double r = d / c;
    const double t = c + d * r;
    return PyComplex{(a.re + a.im * r) / t, (a.im - a.re * r) / t};
}

// Keeps the items of a that equal nothing in b, in their order in a and each once. The result is a
// set even for two lists: [3, 1, 3, 2] - [2] gives the set of 3 and 1. Every item is compared one
// by one, so the time grows with the product of the sizes.
PyResult list_difference(const PyValue& a, const PyValue& b) {
    std::vector<PyValue> left, right;
    {
        // Each operand is copied under its own short lock. The two locks are never held together,
        // and the comparisons below run on the copies with neither held.
        SharedAccess ra(a.list().access);
        left = a.list().items;
    }
    {
        SharedAccess rb(b.list().access);
        right = b.list().items;
    }
    std::vector<PyValue> out;
    for (PyValue& x : left) {
        bool drop = false;
        for (const PyValue& y : right)
            if (py_eq(x, y)) {
                drop = true;
                break;
            }
        // A second pass against what was already kept drops repeats within a, so the first
        // occurrence wins and new_set_unchecked receives no two equal items.
        if (!drop)
            for (const PyValue& y : out)
                if (py_eq(x, y)) {
                    drop = true;
                    break;
                }
        if (!drop) out.push_back(std::move(x));
    }
    return new_set_unchecked(std::move(out));
}

// A zero or negative count gives an empty list, as in Python. The early return also keeps a
// negative n from becoming a huge size in the cast below.
std::vector<PyValue> repeat_items(const std::vector<PyValue>& items, std::int64_t n) {
    std::vector<PyValue> out;
    if (n <= 0) return out;
    out.reserve(items.size() * static_cast<std::size_t>(n));
    for (std::int64_t k = 0; k < n; ++k) out.insert(out.end(), items.begin(), items.end());
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Integers

PyValue bigint_to_value(BigInt n) {
    // Brings a result that fits 64 bits back to a plain Int, so that a value has one form
    // whichever way it was computed: 2^63 - 1 reached by a big subtraction is an Int again. New
    // integer results should pass through here.
    if (mpz_fits_slong_p(n.get_mpz_t())) return PyValue::from_i64(mpz_get_si(n.get_mpz_t()));
    return new_bigint_block(std::move(n));
}

// The limit applied is kMaxIntegerBits, not 64 bits, and a number of exactly that many bits is
// still accepted. Sums and differences skip this check and go straight to bigint_to_value.
PyResult capped_bigint_value(BigInt n) {
    if (bigint_bit_length(n) > kMaxIntegerBits) return beyond_64_bits_error();
    return bigint_to_value(std::move(n));
}

// Widens a Bool, Int or BigInt and gives none for the rest. The operators rely on that: a big int
// with a float finds one side empty and falls through to the float branch.
std::optional<BigInt> py_as_bigint(const PyValue& v) {
    if (v.is_small_int()) return big_of(v.int_value());
    if (v.tag() == PyTag::BigInt) return v.bigint();
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// + - * /

PyResult py_add_slow(const PyValue& a, const PyValue& b) {
    double x, y;
    if (int_and_float(a, b, x, y)) return PyValue::from_f64(x + y);
    // The mpf and symbolic hooks must come before the tests on kinds below, since is_real_kind
    // also accepts an mpf and would turn it into a double.
    if (auto r = special_operands(a, b, "+")) return std::move(*r);
    const PyTag ta = a.tag(), tb = b.tag();
    if (a.is_small_int() && b.is_small_int()) {
        std::int64_t r;
        // The builtin reports overflow instead of running into undefined signed arithmetic.
        // 9223372036854775807 + 1 fails here and is computed again as a big int.
        if (!__builtin_add_overflow(a.int_value(), b.int_value(), &r)) return PyValue::from_i64(r);
        return bigint_to_value(big_of(a.int_value()) + b.int_value());
    }
    if (ta == PyTag::BigInt || tb == PyTag::BigInt) {
        auto x = py_as_bigint(a), y = py_as_bigint(b);
        if (x && y) return bigint_to_value(*x + *y);
    }
    if (ta == PyTag::Complex || tb == PyTag::Complex) {
        // When one side has no complex form, the branch is left without an error and the later
        // ones decide.
        auto x = py_as_complex(a), y = py_as_complex(b);
        if (x && y) return PyValue::from_complex(x->re + y->re, x->im + y->im);
    }
    if ((ta == PyTag::Fraction || tb == PyTag::Fraction) && is_exact_kind(ta) && is_exact_kind(tb))
        return fraction_value(*exact_rational_of(a) + *exact_rational_of(b));
    if (fraction_with_float(a, b)) return py_add(exact_to_float_value(a), exact_to_float_value(b));
    // Pairs such as True + 0.5 or a big int with a float arrive here. The conversions can fail,
    // and PY_TRY then returns their error in place of a sum.
    if (is_real_kind(ta) && is_real_kind(tb)) {
        PY_TRY(double x, py_as_f64(a));
        PY_TRY(double y, py_as_f64(b));
        return PyValue::from_f64(x + y);
    }
    if (ta == PyTag::Str && tb == PyTag::Str) {
        std::string s;
        s.reserve(a.str().size() + b.str().size());
        s += a.str();
        s += b.str();
        return py_str_owned(std::move(s));
    }
    if (ta == PyTag::List && tb == PyTag::List) {
        std::vector<PyValue> items;
        {
            // The first lock ends with this block, before the second is taken, so adding a list to
            // itself does not hold its lock twice.
            SharedAccess ra(a.list().access);
            items = a.list().items;
        }
        SharedAccess rb(b.list().access);
        items.insert(items.end(), b.list().items.begin(), b.list().items.end());
        return new_list(std::move(items));
    }
    if (ta == PyTag::Tuple && tb == PyTag::Tuple) {
        // Tuples are read without an access guard, unlike lists.
        std::vector<PyValue> items = a.tuple().items;
        items.insert(items.end(), b.tuple().items.begin(), b.tuple().items.end());
        return new_tuple(std::move(items));
    }
    return unsupported_operand("+");
}

PyResult py_sub_slow(const PyValue& a, const PyValue& b) {
    double x, y;
    if (int_and_float(a, b, x, y)) return PyValue::from_f64(x - y);
    if (auto r = special_operands(a, b, "-")) return std::move(*r);
    const PyTag ta = a.tag(), tb = b.tag();
    // Any mix of sets and lists is settled here and yields a set. In a list operand the order and
    // the repeats matter only for the order of the result.
    if (is_set_or_list(ta) && is_set_or_list(tb)) return list_difference(a, b);
    if (a.is_small_int() && b.is_small_int()) {
        std::int64_t r;
        if (!__builtin_sub_overflow(a.int_value(), b.int_value(), &r)) return PyValue::from_i64(r);
        return bigint_to_value(big_of(a.int_value()) - b.int_value());
    }
    if (ta == PyTag::BigInt || tb == PyTag::BigInt) {
        auto x = py_as_bigint(a), y = py_as_bigint(b);
        if (x && y) return bigint_to_value(*x - *y);
    }
    if (ta == PyTag::Complex || tb == PyTag::Complex) {
        auto x = py_as_complex(a), y = py_as_complex(b);
        if (x && y) return PyValue::from_complex(x->re - y->re, x->im - y->im);
    }
    if ((ta == PyTag::Fraction || tb == PyTag::Fraction) && is_exact_kind(ta) && is_exact_kind(tb))
        return fraction_value(*exact_rational_of(a) - *exact_rational_of(b));
    if (fraction_with_float(a, b)) return py_sub(exact_to_float_value(a), exact_to_float_value(b));
    if (is_real_kind(ta) && is_real_kind(tb)) {
        PY_TRY(double x, py_as_f64(a));
        PY_TRY(double y, py_as_f64(b));
        return PyValue::from_f64(x - y);
    }
    return unsupported_operand("-");
}

PyResult py_mul_slow(const PyValue& a, const PyValue& b) {
    double x, y;
    if (int_and_float(a, b, x, y)) return PyValue::from_f64(x * y);
    if (auto r = special_operands(a, b, "*")) return std::move(*r);
    const PyTag ta = a.tag(), tb = b.tag();
    if (a.is_small_int() && b.is_small_int()) {
        std::int64_t r;
        if (!__builtin_mul_overflow(a.int_value(), b.int_value(), &r)) return PyValue::from_i64(r);
        // The product of two 64-bit integers has at most 127 bits, so the cap on size needs no
        // test here.
        return bigint_to_value(big_of(a.int_value()) * b.int_value());
    }
    if (ta == PyTag::BigInt || tb == PyTag::BigInt) {
        auto x = py_as_bigint(a), y = py_as_bigint(b);
        if (x && y) {
            // Refuse before multiplying when the product surely passes the cap.
            if (sgn(*x) != 0 && sgn(*y) != 0 && bigint_bit_length(*x) + bigint_bit_length(*y) > kMaxIntegerBits + 1)
                return beyond_64_bits_error();
            // A product of an m-bit and an n-bit number has m+n-1 or m+n bits: 4*4 = 16 has 5 and
            // 7*7 = 49 has 6. The early test therefore rejects only certain cases, and the
            // borderline ones are measured here after multiplying.
            return capped_bigint_value(*x * *y);
        }
    }
    if (ta == PyTag::Complex || tb == PyTag::Complex) {
        auto x = py_as_complex(a), y = py_as_complex(b);
        if (x && y) {
            PyComplex p = complex_mul(*x, *y);
            return PyValue::from_complex(p.re, p.im);
        }
    }
    if ((ta == PyTag::Fraction || tb == PyTag::Fraction) && is_exact_kind(ta) && is_exact_kind(tb))
        return fraction_value(*exact_rational_of(a) * *exact_rational_of(b));
    if (fraction_with_float(a, b)) return py_mul(exact_to_float_value(a), exact_to_float_value(b));
    // The count may stand on either side but must be an Int; a Bool or a big int does not match.
    // Zero and negative counts give an empty text.
    if ((ta == PyTag::Str && tb == PyTag::Int) || (ta == PyTag::Int && tb == PyTag::Str)) {
        const PyValue& s = ta == PyTag::Str ? a : b;
        const std::int64_t n = (ta == PyTag::Int ? a : b).int_value();
        std::string out;
        if (n > 0) {
            out.reserve(s.str().size() * static_cast<std::size_t>(n));
            for (std::int64_t k = 0; k < n; ++k) out += s.str();
        }
        return py_str_owned(std::move(out));
    }
    if ((ta == PyTag::List && tb == PyTag::Int) || (ta == PyTag::Int && tb == PyTag::List)) {
        const PyValue& l = ta == PyTag::List ? a : b;
        const std::int64_t n = (ta == PyTag::Int ? a : b).int_value();
        // The lock is held until the items have been copied by repeat_items.
        SharedAccess read(l.list().access);
        return new_list(repeat_items(l.list().items, n));
    }
    if (is_real_kind(ta) && is_real_kind(tb)) {
        PY_TRY(double x, py_as_f64(a));
        PY_TRY(double y, py_as_f64(b));
        return PyValue::from_f64(x * y);
    }
    return unsupported_operand("*");
}

PyResult py_truediv_slow(const PyValue& a, const PyValue& b) {
    if (double x, y; int_and_float(a, b, x, y)) {
        // The comparison also matches -0.0, so both zeros raise the error instead of giving an
        // infinity.
        if (y == 0.0) return PyError::zero_division();
        return PyValue::from_f64(x / y);
    }
    if (auto r = special_operands(a, b, "/")) return std::move(*r);
    const PyTag ta = a.tag(), tb = b.tag();
    if (ta == PyTag::Complex || tb == PyTag::Complex) {
        auto x = py_as_complex(a), y = py_as_complex(b);
        if (x && y) {
            PY_TRY(PyComplex q, complex_div(*x, *y));
            return PyValue::from_complex(q.re, q.im);
        }
    }
    if ((ta == PyTag::Fraction || tb == PyTag::Fraction) && is_exact_kind(ta) && is_exact_kind(tb)) {
        // The divisor is built and tested first because GMP must not be given a zero to divide by.
        ExactNumber y = *exact_rational_of(b);
        if (sgn(y) == 0) return PyError::zero_division();
        return fraction_value(*exact_rational_of(a) / y);
    }
    if (fraction_with_float(a, b)) return py_truediv(exact_to_float_value(a), exact_to_float_value(b));
    if (ta == PyTag::BigInt || tb == PyTag::BigInt) {
        auto x = py_as_bigint(a), y = py_as_bigint(b);
        if (x && y) {
            if (sgn(*y) == 0) return PyError::zero_division();
            BigInt num = *x, den = *y;
            // ratio_to_f64 requires a positive denominator, so the sign moves to the numerator: 7
            // / -2 is passed on as -7 / 2.
            if (sgn(den) < 0) {
                num = -num;
                den = -den;
            }
            // The quotient is rounded once from the exact integers. Converting each side first
            // would fail for 10^400 / 10^399, whose answer is 10 though neither number fits a
            // double. An infinite answer means that the quotient itself is too large.
            double q = ratio_to_f64(num, den);
            if (std::isinf(q)) return PyError::overflow();
            return PyValue::from_f64(q);
        }
    }
    // Two small ints also divide here, as floats, so 7 / 2 gives 3.5. The divisor is converted and
    // tested first, so division by zero is reported before any failure to convert a.
    if (is_real_kind(ta) && is_real_kind(tb)) {
        PY_TRY(double y, py_as_f64(b));
        if (y == 0.0) return PyError::zero_division();
        PY_TRY(double x, py_as_f64(a));
        return PyValue::from_f64(x / y);
    }
    return unsupported_operand("/");
}

// ---------------------------------------------------------------------------------------------
// Item assignment

PyResult py_setitem(const PyValue& container, const PyValue& key, PyValue value) {
    if (container.tag() == PyTag::List) {
        // A big int is a valid kind of index but can never be within a list, so it gets its own
        // error rather than the type error below.
        if (key.tag() == PyTag::BigInt) return beyond_64_bits_error();
        if (!key.is_small_int()) return PyError::type("an integer is required");
        PyList& l = container.list();
        ExclusiveAccess change(l.access);
        std::int64_t i = key.int_value();
        const std::int64_t n = static_cast<std::int64_t>(l.items.size());
        // Negative indexes count from the end. With 3 items, -1 becomes 2, while -4 becomes -1 and
        // is refused by the range test.
        if (i < 0) i += n;
        if (i < 0 || i >= n) return PyError::index();
        PyValue old = std::move(l.items[static_cast<std::size_t>(i)]);
        l.items[static_cast<std::size_t>(i)] = std::move(value);
        return PyValue::none();
    }
    if (container.tag() == PyTag::Dict) {
        PyDict& d = container.dict();
        std::optional<std::size_t> found;
        {
            SharedAccess read(d.access);
            // Pairs are searched in order by py_eq, so a lookup costs time in proportion to the
            // size of the dict.
            for (std::size_t i = 0; i < d.pairs.size(); ++i)
                if (py_eq(d.pairs[i].first, key)) {
                    found = i;
                    break;
                }
        }
        PyValue old;
        {
            ExclusiveAccess change(d.access);
            if (found) {
                old = std::move(d.pairs[*found].second);
                // Only the value is replaced. The pair keeps its place and the key it was first
                // stored with, even when the new key is an equal value of another kind. A new key
                // goes to the end.
                d.pairs[*found].second = std::move(value);
            } else {
                d.pairs.emplace_back(key, std::move(value));
            }
        }
        return PyValue::none();  // the old value is released after the change is complete
    }
    return PyError::type("object does not support item assignment");
}

// ---------------------------------------------------------------------------------------------
// Ordering

bool set_is_subset(const PyList& s, const PyList& t) {
    // Takes no locks itself, so the caller must hold access to both sides. An empty s is a subset
    // of anything.
    for (const PyValue& x : s.items) {
        bool found = false;
        for (const PyValue& y : t.items)
            if (py_eq(x, y)) {
                found = true;
                break;
            }
        if (!found) return false;
    }
    return true;
}

namespace {

// Only the sign of c counts, so the result of a string comparison can be passed in whatever its
// size.
PyOrdering order_of(int c) { return c < 0 ? PyOrdering::Less : c > 0 ? PyOrdering::Greater : PyOrdering::Equal; }

// NaN has no place in an order, so it is an error here, whereas float_test answers false for it.
PyExpected<PyOrdering> float_order(double x, double y) {
    if (std::isnan(x) || std::isnan(y)) return PyError::unsupported("nan");
    return x < y ? PyOrdering::Less : x > y ? PyOrdering::Greater : PyOrdering::Equal;
}

// The first pair that differs decides, and without one the shorter sequence is less: [1, 3] is
// above [1, 2, 9], and [1, 2] is below [1, 2, 0]. Testing equality first lets equal items without
// an order, such as complex numbers, be passed over without an error.
PyExpected<PyOrdering> sequence_order(const PyValue& a, const PyValue& b) {
    PY_TRY(std::vector<PyValue> x, collect_items(a));
    PY_TRY(std::vector<PyValue> y, collect_items(b));
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < n; ++i)
        if (!py_eq(x[i], y[i])) return py_compare(x[i], y[i]);
    return order_of(x.size() < y.size() ? -1 : x.size() > y.size() ? 1 : 0);
}

// The float test of < and <=: any NaN gives false.
PyResult float_test(const PyValue& a, const PyValue& b, bool or_equal) {
    PY_TRY(double x, py_as_f64(a));
    PY_TRY(double y, py_as_f64(b));
    return PyValue::from_bool(or_equal ? x <= y : x < y);
}

bool both_sets(const PyValue& a, const PyValue& b) { return a.tag() == PyTag::Set && b.tag() == PyTag::Set; }
// Exactly one side is a set. Such a pair has no order, and < and <= refuse it.
bool one_set(const PyValue& a, const PyValue& b) { return (a.tag() == PyTag::Set) != (b.tag() == PyTag::Set); }

}  // namespace

// Gives Less, Equal or Greater, or an error; Unordered is never returned, which lets callers test
// for a single outcome. Sets are refused here because inclusion is only a partial order, and
// py_lt_slow and py_le_slow settle them before calling.
PyExpected<PyOrdering> py_compare(const PyValue& a, const PyValue& b) {
    const PyTag ta = a.tag(), tb = b.tag();
    // Small ints are compared as integers because doubles would merge neighbours such as
    // 9007199254740992 and 9007199254740993.
    if (a.is_small_int() && b.is_small_int())
        return order_of(a.int_value() < b.int_value() ? -1 : a.int_value() > b.int_value() ? 1 : 0);
    if (ta == PyTag::Mpf || tb == PyTag::Mpf) {
        PyOrdering o = mpf_compare(a, b);
        if (o == PyOrdering::Unordered) return PyError::unsupported("nan or not a number");
        return o;
    }
    if (ta == PyTag::Sym || tb == PyTag::Sym) {
        PY_TRY(double x, py_as_f64(a));
        PY_TRY(double y, py_as_f64(b));
        return float_order(x, y);
    }
    // These kinds must be taken before the conversion to doubles at the end, where 2^64 and 2^64 +
    // 1 would round to the same value and count as equal.
    if (ta == PyTag::BigInt || tb == PyTag::BigInt || ta == PyTag::Fraction || tb == PyTag::Fraction) {
        PY_TRY(PyOrdering o, compare_exact(a, b));
        if (o == PyOrdering::Unordered) return PyError::unsupported("nan");
        return o;
    }
    auto real = [](PyTag t) { return t == PyTag::Bool || t == PyTag::Int || t == PyTag::Float; };
    if (!real(ta) || !real(tb)) {
        if (ta == PyTag::Str && tb == PyTag::Str) {
            int c = a.str().compare(b.str());  // char_traits<char> compares as unsigned char
            return order_of(c);
        }
        // Both sides must be of the same kind; a list with a tuple is a type error, as in Python.
        if ((ta == PyTag::List && tb == PyTag::List) || (ta == PyTag::Tuple && tb == PyTag::Tuple))
            return sequence_order(a, b);
        return PyError::type("'<' not supported");
    }
    PY_TRY(double x, py_as_f64(a));
    PY_TRY(double y, py_as_f64(b));
    return float_order(x, y);
}

PyResult py_lt_slow(const PyValue& a, const PyValue& b) {
    if (both_sets(a, b)) {
        SharedAccess ra(a.list().access), rb(b.list().access);
        // Strict inclusion needs both tests: {1} < {1, 2} is true and {1} < {1} is false. For two
        // sets that share nothing, < is false in both directions.
        return PyValue::from_bool(set_is_subset(a.list(), b.list()) && !set_is_subset(b.list(), a.list()));
    }
    if (one_set(a, b)) return unsupported_operand("<");
    const PyTag ta = a.tag(), tb = b.tag();
    // An unordered pair gives false here, while py_compare would make it an error.
    if (ta == PyTag::Mpf || tb == PyTag::Mpf) return PyValue::from_bool(mpf_compare(a, b) == PyOrdering::Less);
    auto scalar = [](PyTag t) {
        return t == PyTag::Bool || t == PyTag::Int || t == PyTag::BigInt || t == PyTag::Float;
    };
    if (scalar(ta) && scalar(tb)) {
        // Floats with floats or small ints use the plain float test, so a NaN gives false. Pairs
        // with a big int go to py_compare to avoid rounding, and so do two small ints.
        const bool use_float = (a.is_small_int() && tb == PyTag::Float) || (ta == PyTag::Float && tb != PyTag::BigInt);
        if (use_float) return float_test(a, b, false);
    }
    PY_TRY(PyOrdering o, py_compare(a, b));
    return PyValue::from_bool(o == PyOrdering::Less);
}

PyResult py_le_slow(const PyValue& a, const PyValue& b) {
    if (both_sets(a, b)) {
        SharedAccess ra(a.list().access), rb(b.list().access);
        return PyValue::from_bool(set_is_subset(a.list(), b.list()));
    }
    if (one_set(a, b)) return unsupported_operand("<=");
    const PyTag ta = a.tag(), tb = b.tag();
    // As in <, a big int on either side is left to py_compare, as are two small ints.
    if (is_real_kind(ta) && is_real_kind(tb)) {
        bool use_float;
        if (a.is_small_int())
            use_float = tb == PyTag::Float || tb == PyTag::Mpf;
        else if (ta == PyTag::BigInt)
            use_float = false;
        else
            use_float = tb != PyTag::BigInt;  // a float or an mpf
        if (use_float) return float_test(a, b, true);
    }
    PY_TRY(PyOrdering o, py_compare(a, b));
    // Testing for "not Greater" is enough because py_compare has already turned NaN into an error,
    // so only Less and Equal remain.
    return PyValue::from_bool(o != PyOrdering::Greater);
}

// ---------------------------------------------------------------------------------------------
// Powers

PyResult bigint_pow(const BigInt& base, std::uint64_t e) {
    const std::size_t n = bigint_bit_length(base);
    // The order of these tests matters. A zero exponent comes first, so 0 ** 0 is 1. A one-bit
    // base is 1 or -1 and must be settled before the division below, where per would be 0.
    if (e == 0) return PyValue::from_i64(1);
    if (n == 0) return PyValue::from_i64(0);
    if (n == 1) return PyValue::from_i64(sgn(base) < 0 && (e & 1u) ? -1 : 1);
    // An n-bit base is at least 2^(n-1), so the power has more than (n-1)*e bits. For base 10, n
    // is 4 and per is 3, which allows exponents up to 1398101. This is a lower bound, so an
    // accepted power may still be somewhat longer than the cap. Dividing the cap keeps (n-1)*e
    // from overflowing.
    const std::uint64_t per = n - 1;
    if (e > kMaxIntegerBits / per) return beyond_64_bits_error();  // (n - 1) * e > 4,194,304
    BigInt r;
    mpz_pow_ui(r.get_mpz_t(), base.get_mpz_t(), static_cast<unsigned long>(e));
    return bigint_to_value(std::move(r));
}

PyResult complex_pow(PyComplex z, PyComplex w) {
    const double a = z.re, b = z.im, c = w.re, d = w.im;
    PyComplex result;
    // Whole real exponents up to 100 in size use repeated squaring, which avoids the rounding of
    // sines and cosines: (1+i) ** 2 gives exactly 2i. Other exponents use the polar form below.
    if (d == 0.0 && std::trunc(c) == c && std::fabs(c) <= 100.0) {
        const long k = static_cast<long>(c);
        unsigned long m = static_cast<unsigned long>(k < 0 ? -k : k);
        PyComplex r{1.0, 0.0}, p = z;
        while (m) {
            if (m & 1u) r = complex_mul(r, p);
            m >>= 1;
            // The last round squares p once more than needed. An overflow there does no harm,
            // since r is not touched again.
            p = complex_mul(p, p);
        }
        if (k < 0) {
            // A negative exponent inverts the finished power, so a zero base ends in complex_div's
            // division error.
            PY_TRY(r, complex_div(PyComplex{1.0, 0.0}, r));
        }
        result = r;
    } else if (c == 0.0 && d == 0.0) {
        result = {1.0, 0.0};
    } else if (a == 0.0 && b == 0.0) {
        // Zero has a power only for a positive real exponent. A negative or complex one is
        // reported as division by zero, as in Python.
        if (c < 0.0 || d != 0.0) return PyError::zero_division();
        result = {0.0, 0.0};
    } else {
        // Polar form: with length v and angle at, the result has length v^c / e^(at*d) and angle
        // at*c + d*ln(v). A zero base was handled above, so the logarithm never sees 0.
        const double v = std::hypot(a, b);
        double len = std::pow(v, c);
        const double at = std::atan2(b, a);
        double phase = at * c;
        if (d != 0.0) {
            len = len / std::exp(at * d);
            phase = phase + d * std::log(v);
        }
        result = {len * std::cos(phase), len * std::sin(phase)};
    }
    // Overflow is reported only when all inputs were finite. An infinity or NaN passed in may show
    // up in the result.
    if (std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
        (!std::isfinite(result.re) || !std::isfinite(result.im)))
        return PyError::overflow();
    return PyValue::from_complex(result.re, result.im);
}

PyResult float_pow(double x, double y) {
    // The order of these tests follows Python: anything to the power 0 is 1, even NaN, so this
    // comes before the NaN tests. Likewise 1 to the power NaN is 1.
    if (y == 0.0) return PyValue::from_f64(1.0);
    if (std::isnan(x)) return PyValue::from_f64(x);
    if (std::isnan(y)) return PyValue::from_f64(x == 1.0 ? 1.0 : std::numeric_limits<double>::quiet_NaN());
    // std::pow would return an infinity here, where Python raises an error.
    if (std::isfinite(y) && x == 0.0 && y < 0.0) return PyError::zero_division();
    // A negative base with a fractional exponent has no real power, and std::pow would give NaN.
    // The answer becomes complex: -8.0 ** (1/3) with the base taken as negative gives about 1 +
    // 1.732i.
    if (std::isfinite(y) && x < 0.0 && std::trunc(y) != y) return complex_pow({x, 0.0}, {y, 0.0});
    const double r = std::pow(x, y);
    // Only finite inputs can overflow; an infinite base keeps its infinite power.
    if (std::isfinite(x) && std::isfinite(y) && std::isinf(r)) return PyError::overflow();
    return PyValue::from_f64(r);
}

namespace {

PyResult small_int_pow(std::int64_t a, std::int64_t b) {
    // A negative exponent gives a float, so 2 ** -1 is 0.5. Zero is refused first.
    if (b < 0) {
        if (a == 0) return PyError::zero_division();
        return float_pow(static_cast<double>(a), static_cast<double>(b));
    }
    // Powers of -1, 0 and 1 stay small for any exponent, so they are answered before the limit on
    // b.
    if (a == -1) return PyValue::from_i64((b & 1) ? -1 : 1);
    if (a == 0) return PyValue::from_i64(b == 0 ? 1 : 0);
    if (a == 1) return PyValue::from_i64(1);
    // From here |a| is at least 2, so such an exponent would need more than 2^32 bits, far above
    // the cap.
    if (b >= (std::int64_t{1} << 32)) return beyond_64_bits_error();
    std::int64_t r = 1, p = a;
    std::uint64_t e = static_cast<std::uint64_t>(b);
    while (e) {
        if (e & 1u) {
            // Repeated squaring: for 3 ** 5, r becomes 3, p goes to 9 and 81, and r ends as 243.
            // On overflow r holds a wrapped value, so the work starts again in big ints from the
            // original a and b.
            if (__builtin_mul_overflow(r, p, &r)) return bigint_pow(big_of(a), static_cast<std::uint64_t>(b));
        }
        e >>= 1;
        // The test of e skips the squaring after the last bit, which could overflow although the
        // result fits: 2 ** 32 ends with p = 2^32, whose square is 2^64.
        if (e && __builtin_mul_overflow(p, p, &p)) return bigint_pow(big_of(a), static_cast<std::uint64_t>(b));
    }
    return PyValue::from_i64(r);
}

}  // namespace

PyResult py_pow(const PyValue& a, const PyValue& b) {
    if (auto r = special_operands(a, b, "**")) return std::move(*r);
    const PyTag ta = a.tag(), tb = b.tag();
    if (ta == PyTag::Complex || tb == PyTag::Complex) {
        auto x = py_as_complex(a), y = py_as_complex(b);
        if (x && y) return complex_pow(*x, *y);
    }
    // A whole exponent, given as an int or as a Fraction with denominator 1, becomes n and keeps
    // the power of an exact base exact. Any other exponent leads to floats: 4 ** Fraction(1, 2) is
    // 2.0.
    if (ta == PyTag::Fraction || tb == PyTag::Fraction) {
        std::int64_t n;
        if (b.is_small_int()) {
            n = b.int_value();
        } else if (tb == PyTag::Fraction && b.fraction().get_den() == 1) {
            if (!mpz_fits_slong_p(b.fraction().get_num_mpz_t())) return beyond_64_bits_error();
            n = mpz_get_si(b.fraction().get_num_mpz_t());
        } else {
            if (is_exact_kind(ta) || ta == PyTag::Float || ta == PyTag::Mpf) {
                PY_TRY(double x, py_as_f64(a));
                PY_TRY(double y, py_as_f64(b));
                return float_pow(x, y);
            }
            return unsupported_operand("**");
        }
        if (is_int_kind(ta)) {
            // With a whole Fraction as exponent the call is repeated with a plain Int, so it takes
            // the integer route. A negative n stays exact: 2 ** Fraction(-2) is 1/4, while 2 ** -2
            // is the float 0.25.
            if (n >= 0) return py_pow(a, PyValue::from_i64(n));
            PY_TRY(ExactNumber q, exact_pow_int(*exact_rational_of(a), n));
            return fraction_value(std::move(q));
        }
        if (ta == PyTag::Fraction) {
            PY_TRY(ExactNumber q, exact_pow_int(a.fraction(), n));
            return fraction_value(std::move(q));
        }
        if (ta == PyTag::Float || ta == PyTag::Mpf) {
            PY_TRY(double x, py_as_f64(a));
            PY_TRY(double y, py_as_f64(b));
            return float_pow(x, y);
        }
        return unsupported_operand("**");
    }
    if (a.is_small_int() && b.is_small_int()) return small_int_pow(a.int_value(), b.int_value());
    if (ta == PyTag::BigInt || tb == PyTag::BigInt) {
        auto x = py_as_bigint(a), y = py_as_bigint(b);
        if (x && y) {
            if (sgn(*y) < 0) {
                PY_TRY(double fx, py_as_f64(a));
                PY_TRY(double fy, py_as_f64(b));
                return float_pow(fx, fy);
            }
            // Bases 0, 1 and -1 are settled before the size test because they accept an exponent
            // of any length. For -1 only its parity matters.
            if (sgn(*x) == 0) return PyValue::from_i64(0);
            if (*x == 1) return PyValue::from_i64(1);
            if (*x == -1) return PyValue::from_i64(mpz_odd_p(y->get_mpz_t()) ? -1 : 1);
            // mpz_export writes as many words as the number needs, and e has room for one, so
            // longer exponents must be refused first.
            if (bigint_bit_length(*y) > 64) return beyond_64_bits_error();
            std::uint64_t e = 0;
            mpz_export(&e, nullptr, -1, sizeof e, 0, 0, y->get_mpz_t());
            return bigint_pow(*x, e);
        }
    }
    if (is_real_kind(ta) && is_real_kind(tb)) {
        PY_TRY(double x, py_as_f64(a));
        PY_TRY(double y, py_as_f64(b));
        return float_pow(x, y);
    }
    return unsupported_operand("**");
}

// ---------------------------------------------------------------------------------------------
// Modulo and floor division

PyExpected<FloatDivmod> float_divmod(double x, double y) {
    if (y == 0.0) return PyError::zero_division();
    // fmod gives a remainder with the sign of x, while Python wants the sign of y. For -7.0 and
    // 2.0, m is -1 and q is -3; the signs differ, so they become 1 and -4.
    double m = std::fmod(x, y);
    double q = (x - m) / y;
    if (m != 0.0) {
        if ((y < 0.0) != (m < 0.0)) {
            m += y;
            q -= 1.0;
        }
    } else {
        // A zero remainder takes the sign of the divisor, so 4.0 % -2.0 is -0.0.
        m = std::copysign(0.0, y);
    }
    double f;
    if (q != 0.0) {
        f = std::floor(q);
        // q should be whole but the division may leave it slightly off. When it lies just below an
        // integer, floor would lose 1, and this step restores it.
        if (q - f > 0.5) f += 1.0;
    } else {
        // A zero quotient keeps the sign of the true quotient, so -0.0 // 3.0 is -0.0.
        f = std::copysign(0.0, x / y);
    }
    return FloatDivmod{f, m};
}

namespace {

PyResult mod_or_floordiv(const PyValue& a, const PyValue& b, bool floordiv) {
    const PyTag ta = a.tag(), tb = b.tag();
    if (a.is_small_int() && b.is_small_int()) {
        const std::int64_t x = a.int_value(), y = b.int_value();
        if (y == 0) return PyError::zero_division();
        // The quotient 2^63 does not fit 64 bits, and C++ leaves both / and % undefined for this
        // pair, so it must be caught before either is computed.
        if (x == std::numeric_limits<std::int64_t>::min() && y == -1)
            return floordiv ? bigint_to_value(-big_of(x)) : PyValue::from_i64(0);
        std::int64_t q = x / y, r = x % y;
        // C++ rounds toward zero and Python rounds down. For 7 and -2, C++ gives q = -3 and r = 1;
        // the signs of r and y differ, so the results become -4 and -1.
        if (r != 0 && ((r < 0) != (y < 0))) {
            r += y;
            q -= 1;
        }
        return PyValue::from_i64(floordiv ? q : r);
    }
    if (ta == PyTag::BigInt || tb == PyTag::BigInt) {
        auto x = py_as_bigint(a), y = py_as_bigint(b);
        if (x && y) {
            if (sgn(*y) == 0) return PyError::zero_division();
            BigInt r;
            // GMP's fdiv functions already round down, so no correction of the sign is needed
            // here.
            if (floordiv)
                mpz_fdiv_q(r.get_mpz_t(), x->get_mpz_t(), y->get_mpz_t());
            else
                mpz_fdiv_r(r.get_mpz_t(), x->get_mpz_t(), y->get_mpz_t());
            return bigint_to_value(std::move(r));
        }
    }
    if ((ta == PyTag::Fraction || tb == PyTag::Fraction) && is_exact_kind(ta) && is_exact_kind(tb)) {
        ExactNumber x = *exact_rational_of(a), y = *exact_rational_of(b);
        if (sgn(y) == 0) return PyError::zero_division();
        // The quotient is floored exactly and the remainder follows from it. For -7/2 and 2 the
        // quotient is -7/4, the floor is -2 and the remainder is -7/2 + 4 = 1/2.
        BigInt f = exact_floor(x / y);
        if (floordiv) return bigint_to_value(std::move(f));
        return fraction_value(x - y * ExactNumber(f));
    }
    if (fraction_with_float(a, b)) return mod_or_floordiv(exact_to_float_value(a), exact_to_float_value(b), floordiv);
    if (is_real_kind(ta) && is_real_kind(tb)) {
        PY_TRY(double x, py_as_f64(a));
        PY_TRY(double y, py_as_f64(b));
        PY_TRY(FloatDivmod qm, float_divmod(x, y));
        return PyValue::from_f64(floordiv ? qm.quotient : qm.modulo);
    }
    return unsupported_operand(floordiv ? "//" : "%");
}

}  // namespace

PyResult py_mod(const PyValue& a, const PyValue& b) { return mod_or_floordiv(a, b, false); }
PyResult py_floordiv(const PyValue& a, const PyValue& b) { return mod_or_floordiv(a, b, true); }

// ---------------------------------------------------------------------------------------------
// Negation

PyResult py_neg(const PyValue& a) {
    switch (a.tag()) {
        // The result is an Int, as in Python: -True is -1.
        case PyTag::Bool: return PyValue::from_i64(-a.int_value());
        case PyTag::Int:
            // The lowest 64-bit integer has no positive counterpart of that width, so its
            // negation, 2^63, becomes a big int. The BigInt case below is the reverse: negating
            // 2^63 brings back an Int.
            if (a.int_value() == std::numeric_limits<std::int64_t>::min())
                return bigint_to_value(-big_of(a.int_value()));
            return PyValue::from_i64(-a.int_value());
        case PyTag::BigInt: return bigint_to_value(-a.bigint());
        case PyTag::Float: return PyValue::from_f64(-a.float_value());
        case PyTag::Complex: return PyValue::from_complex(-a.complex_re(), -a.complex_im());
        case PyTag::Fraction: return fraction_value(-a.fraction());
        case PyTag::Sym:
        case PyTag::Poly: return sym_value_neg(a);
        case PyTag::Mpf: return PyValue::from_f64(-mpf_to_f64(a.block_as<MpfBlock>().value));
        default: return unsupported_operand("unary -");
    }
}

}  // namespace quorin
