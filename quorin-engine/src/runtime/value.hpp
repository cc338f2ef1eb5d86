// The engine's dynamic value: a Python-compatible tagged value with shared, reference-counted
// blocks for everything that is not a scalar, and the error and result types of the runtime.
//
// Values belong to one thread: reference counts and access states are plain integers.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gmpxx.h>

#include "base/fault.hpp"
#include "base/result.hpp"
#include "runtime/error.hpp"

namespace quorin {

// The numbers are fixed: other modules switch on them and list them by number.
enum class PyTag : std::uint8_t {
    None = 0,
    Bool = 1,
    Int = 2,
    BigInt = 3,
    Float = 4,
    Complex = 5,
    Fraction = 6,
    Str = 7,
    List = 8,
    Tuple = 9,
    Dict = 10,
    Set = 11,
    Function = 12,
    Pattern = 13,
    Match = 14,
    Sym = 15,
    Poly = 16,
    Mpf = 17,
};

// Python's type name of a tag ("NoneType", "int", "float", "re.Pattern", ...).
const char* py_type_name(PyTag tag);

// ---------------------------------------------------------------------------------------------
// Shared blocks

struct PyBlock {
    std::uint32_t refs = 1;
    PyBlock() = default;
    PyBlock(const PyBlock&) = delete;
    PyBlock& operator=(const PyBlock&) = delete;
    virtual ~PyBlock() = default;
};

// Blocks of the kinds whose payload lives in another module (patterns, matches): they give
// their own text form. The symbolic kinds are reached through the symbolic services instead.
struct PyForeignBlock : PyBlock {
    virtual std::string repr_text() const = 0;
};

class PyValue;
class PyResult;

// Shared access (a read) raises the counter for its duration; exclusive access (a change)
// takes it from 0 to -1. A read during a change or a change during a read is a broken invariant.
class SharedAccess {
public:
    explicit SharedAccess(std::int32_t& state) : state_(state) {
        if (state_ < 0) internal_fault("a container was read while it was being changed");
        ++state_;
    }
    ~SharedAccess() { --state_; }
    SharedAccess(const SharedAccess&) = delete;
    SharedAccess& operator=(const SharedAccess&) = delete;

private:
    std::int32_t& state_;
};

class ExclusiveAccess {
public:
    explicit ExclusiveAccess(std::int32_t& state) : state_(state) {
        if (state_ != 0) internal_fault("a container was changed while it was being read");
        state_ = -1;
    }
    ~ExclusiveAccess() { state_ = 0; }
    ExclusiveAccess(const ExclusiveAccess&) = delete;
    ExclusiveAccess& operator=(const ExclusiveAccess&) = delete;

private:
    std::int32_t& state_;
};

struct BigIntBlock final : PyBlock {
    BigInt value;
    explicit BigIntBlock(BigInt v) : value(std::move(v)) {}
};

struct FractionBlock final : PyBlock {
    ExactNumber value;
    explicit FractionBlock(ExactNumber v) : value(std::move(v)) {}
};

struct StrBlock final : PyBlock {
    std::string text;
    explicit StrBlock(std::string t) : text(std::move(t)) {}
};

// The block of a list (tag 8) and of a set (tag 11).
struct PyList final : PyBlock {
    std::int32_t access = 0;
    std::vector<PyValue> items;
    explicit PyList(std::vector<PyValue> v);
    ~PyList() override;
};

struct PyTuple final : PyBlock {
    std::vector<PyValue> items;
    explicit PyTuple(std::vector<PyValue> v);
    ~PyTuple() override;
};

struct PyDict final : PyBlock {
    std::int32_t access = 0;
    std::vector<std::pair<PyValue, PyValue>> pairs;
    explicit PyDict(std::vector<std::pair<PyValue, PyValue>> v);
    ~PyDict() override;
};

// The call operation of a callable value: it reads the arguments and copies what it keeps.
using PyCallFn = std::function<PyResult(std::span<const PyValue>)>;

struct FunctionBlock final : PyBlock {
    PyCallFn call;
    explicit FunctionBlock(PyCallFn f) : call(std::move(f)) {}
};

// ---------------------------------------------------------------------------------------------
// The value

class PyValue {
public:
    PyValue() noexcept : a_(0), tag_(PyTag::None), b_(0) {}
    PyValue(const PyValue& o) noexcept : a_(o.a_), tag_(o.tag_), b_(o.b_) {
        if (is_shared()) ++block()->refs;
    }
    PyValue(PyValue&& o) noexcept : a_(o.a_), tag_(o.tag_), b_(o.b_) { o.tag_ = PyTag::None; }
    PyValue& operator=(const PyValue& o) noexcept {
        if (o.is_shared()) ++o.block()->refs;
        PyBlock* old = is_shared() ? block() : nullptr;
        tag_ = o.tag_;
        a_ = o.a_;
        b_ = o.b_;
        if (old) release(old);
        return *this;
    }
    PyValue& operator=(PyValue&& o) noexcept {
        if (this != &o) {
            PyBlock* old = is_shared() ? block() : nullptr;
            tag_ = o.tag_;
            a_ = o.a_;
            b_ = o.b_;
            o.tag_ = PyTag::None;
            if (old) release(old);
        }
        return *this;
    }
    ~PyValue() {
        if (is_shared()) release(block());
    }
    void swap(PyValue& o) noexcept {
        std::swap(tag_, o.tag_);
        std::swap(a_, o.a_);
        std::swap(b_, o.b_);
    }

    static PyValue none() noexcept { return PyValue(); }
    static PyValue from_bool(bool b) noexcept { return PyValue(PyTag::Bool, b ? 1u : 0u, 0); }
    static PyValue from_i64(std::int64_t i) noexcept { return PyValue(PyTag::Int, static_cast<std::uint64_t>(i), 0); }
    static PyValue from_f64(double d) noexcept { return PyValue(PyTag::Float, std::bit_cast<std::uint64_t>(d), 0); }
    static PyValue from_complex(double re, double im) noexcept {
        return PyValue(PyTag::Complex, std::bit_cast<std::uint64_t>(re), std::bit_cast<std::uint64_t>(im));
    }
    // Takes over one reference to the block; `extra` is the second payload word (the byte
    // length of a str).
    static PyValue from_block(PyTag tag, PyBlock* block, std::uint64_t extra = 0) noexcept {
        return PyValue(tag, reinterpret_cast<std::uintptr_t>(block), extra);
    }

    PyTag tag() const noexcept { return tag_; }
    bool is(PyTag t) const noexcept { return tag_ == t; }
    bool is_none() const noexcept { return tag_ == PyTag::None; }
    bool is_float() const noexcept { return tag_ == PyTag::Float; }
    bool is_int() const noexcept { return tag_ == PyTag::Int; }
    // bool or int (a bool counts 0 or 1)
    bool is_small_int() const noexcept { return tag_ == PyTag::Int || tag_ == PyTag::Bool; }
    bool is_shared() const noexcept { return (kSharedMask >> static_cast<unsigned>(tag_)) & 1u; }

    // Payload accessors; each requires the matching tag.
    bool bool_value() const noexcept { return a_ != 0; }
    std::int64_t int_value() const noexcept { return static_cast<std::int64_t>(a_); }  // bool and int
    double float_value() const noexcept { return std::bit_cast<double>(a_); }
    double complex_re() const noexcept { return std::bit_cast<double>(a_); }
    double complex_im() const noexcept { return std::bit_cast<double>(b_); }
    PyBlock* block() const noexcept { return reinterpret_cast<PyBlock*>(static_cast<std::uintptr_t>(a_)); }
    template <class T>
    T& block_as() const noexcept {
        return *static_cast<T*>(block());
    }
    const BigInt& bigint() const noexcept { return block_as<BigIntBlock>().value; }
    const ExactNumber& fraction() const noexcept { return block_as<FractionBlock>().value; }
    std::string_view str() const noexcept { return {block_as<StrBlock>().text.data(), static_cast<std::size_t>(b_)}; }
    PyList& list() const noexcept { return block_as<PyList>(); }  // list or set
    PyTuple& tuple() const noexcept { return block_as<PyTuple>(); }
    PyDict& dict() const noexcept { return block_as<PyDict>(); }
    const PyCallFn& function() const noexcept { return block_as<FunctionBlock>().call; }

    // Whether two handles share one block (Python identity for the shared kinds).
    bool same_block(const PyValue& o) const noexcept { return is_shared() && o.is_shared() && a_ == o.a_; }

private:
    PyValue(PyTag tag, std::uint64_t a, std::uint64_t b) noexcept : a_(a), tag_(tag), b_(b) {}

    // None, Bool, Int, Float and Complex are inline; every other tag holds a block.
    static constexpr std::uint32_t kSharedMask = ~((1u << 0) | (1u << 1) | (1u << 2) | (1u << 4) | (1u << 5));
// GCC 12 follows moved-from handles into this path and warns about a block it cannot see.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
    static void release(PyBlock* b) noexcept {
        if (--b->refs == 0) delete b;
    }
#pragma GCC diagnostic pop

    // Two payload words: the value of a scalar (a double as its bits), or the block's address
    // and, for a str, its length in bytes. The tag sits between them so that the compiler
    // copies the words one by one: a result written as one word and read back as a 16-byte
    // pair would stall store forwarding on every arithmetic step.
    std::uint64_t a_;
    PyTag tag_;
    std::uint64_t b_;
};

static_assert(sizeof(PyValue) == 24);

// Success with a value, or a PyError.
class PyResult {
public:
    PyResult(PyValue v) noexcept : value_(std::move(v)) {}                    // NOLINT: implicit by design
    PyResult(PyError e) : error_(std::make_unique<PyError>(std::move(e))) {}  // NOLINT

    bool ok() const noexcept { return !error_; }
    explicit operator bool() const noexcept { return ok(); }
    const PyValue& value() const& noexcept { return value_; }
    PyValue&& value() && noexcept { return std::move(value_); }
    const PyValue& operator*() const& noexcept { return value_; }
    const PyValue* operator->() const noexcept { return &value_; }
    const PyError& error() const& noexcept { return *error_; }
    PyError&& error() && noexcept { return std::move(*error_); }

private:
    PyValue value_;
    std::unique_ptr<PyError> error_;
};

// Propagation inside the runtime: `PY_TRY(auto x, py_add(a, b));` declares x from a
// successful result and returns the error otherwise (from a function returning PyResult or
// PyExpected).
#define PY_TRY_CONCAT2(a, b) a##b
#define PY_TRY_CONCAT(a, b) PY_TRY_CONCAT2(a, b)
#define PY_TRY(decl, expr)                                                                                  \
    auto&& PY_TRY_CONCAT(py_try_, __LINE__) = (expr);                                                       \
    if (!PY_TRY_CONCAT(py_try_, __LINE__).ok()) return std::move(PY_TRY_CONCAT(py_try_, __LINE__)).error(); \
    decl = std::move(PY_TRY_CONCAT(py_try_, __LINE__)).value()

// ---------------------------------------------------------------------------------------------
// Constructors, copies, truth, 64-bit integers

inline PyValue py_none() { return PyValue::none(); }
inline PyValue py_bool(bool b) { return PyValue::from_bool(b); }
inline PyValue py_int(std::int64_t i) { return PyValue::from_i64(i); }
inline PyValue py_float(double d) { return PyValue::from_f64(d); }
inline PyValue py_complex(double re, double im) { return PyValue::from_complex(re, im); }
PyValue py_str_from(std::string_view text);
// Takes the text over without copying.
PyValue py_str_owned(std::string text);
PyValue new_list(std::vector<PyValue> items);
PyValue new_set_unchecked(std::vector<PyValue> items);  // callers guarantee no two items are equal
PyValue new_dict(std::vector<std::pair<PyValue, PyValue>> pairs);
PyValue new_tuple(std::vector<PyValue> items);
PyValue list_from_floats(std::span<const double> xs);
PyValue new_function(PyCallFn call);
// A big-int value that the caller knows lies outside the 64-bit range (see bigint_to_value).
PyValue new_bigint_block(BigInt n);
inline PyValue py_clone(const PyValue& v) { return v; }

bool py_truthy(const PyValue& v);
// bool 0/1, int; big int: Unsupported "an integer beyond 64 bits"; others Type "an integer is required".
PyExpected<std::int64_t> py_as_i64(const PyValue& v);

// ---------------------------------------------------------------------------------------------
// Equality, conversions and iteration

enum class PyOrdering : std::int8_t { Less = -1, Equal = 0, Greater = 1, Unordered = 2 };

bool py_eq(const PyValue& a, const PyValue& b);
// At least one operand a big int or a Fraction; Type "unsupported operand for <" for a non-number.
PyExpected<PyOrdering> compare_exact(const PyValue& a, const PyValue& b);
PyExpected<ExactNumber> float_to_exact(double x);
std::optional<ExactNumber> exact_rational_of(const PyValue& v);
PyExpected<double> py_as_f64(const PyValue& v);
struct PyComplex {
    double re = 0.0, im = 0.0;
};
std::optional<PyComplex> py_as_complex(const PyValue& v);
PyExpected<std::vector<PyValue>> collect_items(const PyValue& v);

// One iteration: live over a list (items appended meanwhile are visited), or over a snapshot.
class PyIter {
public:
    std::optional<PyValue> next();

private:
    friend PyExpected<PyIter> py_iter(const PyValue& v);
    PyValue list_;  // the list of a live iterator; None for a snapshot
    std::vector<PyValue> items_;
    std::size_t pos_ = 0;
};
PyExpected<PyIter> py_iter(const PyValue& v);
inline std::optional<PyValue> iter_next(PyIter& it) { return it.next(); }

PyExpected<bool> py_contains(const PyValue& container, const PyValue& item);
PyResult py_slice(const PyValue& v, std::optional<std::int64_t> start, std::optional<std::int64_t> stop);
PyResult math_copysign(const PyValue& x, const PyValue& y);

// ---------------------------------------------------------------------------------------------
// Text forms

std::string py_repr(const PyValue& v);
std::string py_str(const PyValue& v);
inline std::string py_str_text(const PyValue& v) { return py_str(v); }

// ---------------------------------------------------------------------------------------------
// The per-thread work budget

struct WorkBudget {
    std::uint64_t limit = std::numeric_limits<std::uint64_t>::max();  // the maximum: unlimited
    std::uint64_t counter = 0;                                        // never reset
    bool exhausted = false;
};

inline constinit thread_local WorkBudget t_work_budget{};

inline WorkBudget& work_budget() noexcept { return t_work_budget; }

// Spends one unit; false (and the exhausted flag set) when the limit is passed.
inline bool spend_work_unit() noexcept {
    WorkBudget& b = t_work_budget;
    if (++b.counter > b.limit) [[unlikely]] {
        b.exhausted = true;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Arithmetic operators. Each of + - * / < <= spends one unit first.

// The general paths, after the unit is spent.
PyResult py_add_slow(const PyValue& a, const PyValue& b);
PyResult py_sub_slow(const PyValue& a, const PyValue& b);
PyResult py_mul_slow(const PyValue& a, const PyValue& b);
PyResult py_truediv_slow(const PyValue& a, const PyValue& b);
PyResult py_lt_slow(const PyValue& a, const PyValue& b);
PyResult py_le_slow(const PyValue& a, const PyValue& b);

inline PyResult py_add(const PyValue& a, const PyValue& b) {
    if (!spend_work_unit()) [[unlikely]]
        return work_limit_error();
    if (a.tag() == PyTag::Float && b.tag() == PyTag::Float) return PyValue::from_f64(a.float_value() + b.float_value());
    if (a.tag() == PyTag::Int && b.tag() == PyTag::Int) {
        std::int64_t r;
        if (!__builtin_add_overflow(a.int_value(), b.int_value(), &r)) return PyValue::from_i64(r);
    }
    return py_add_slow(a, b);
}

inline PyResult py_sub(const PyValue& a, const PyValue& b) {
    if (!spend_work_unit()) [[unlikely]]
        return work_limit_error();
    if (a.tag() == PyTag::Float && b.tag() == PyTag::Float) return PyValue::from_f64(a.float_value() - b.float_value());
    if (a.tag() == PyTag::Int && b.tag() == PyTag::Int) {
        std::int64_t r;
        if (!__builtin_sub_overflow(a.int_value(), b.int_value(), &r)) return PyValue::from_i64(r);
    }
    return py_sub_slow(a, b);
}

inline PyResult py_mul(const PyValue& a, const PyValue& b) {
    if (!spend_work_unit()) [[unlikely]]
        return work_limit_error();
    if (a.tag() == PyTag::Float && b.tag() == PyTag::Float) return PyValue::from_f64(a.float_value() * b.float_value());
    if (a.tag() == PyTag::Int && b.tag() == PyTag::Int) {
        std::int64_t r;
        if (!__builtin_mul_overflow(a.int_value(), b.int_value(), &r)) return PyValue::from_i64(r);
    }
    return py_mul_slow(a, b);
}

inline PyResult py_truediv(const PyValue& a, const PyValue& b) {
    if (!spend_work_unit()) [[unlikely]]
        return work_limit_error();
    if (a.tag() == PyTag::Float && b.tag() == PyTag::Float && b.float_value() != 0.0)
        return PyValue::from_f64(a.float_value() / b.float_value());
    return py_truediv_slow(a, b);
}

inline PyResult py_lt(const PyValue& a, const PyValue& b) {
    if (!spend_work_unit()) [[unlikely]]
        return work_limit_error();
    if (a.tag() == PyTag::Float && b.tag() == PyTag::Float)
        return PyValue::from_bool(a.float_value() < b.float_value());
    if (a.tag() == PyTag::Int && b.tag() == PyTag::Int) return PyValue::from_bool(a.int_value() < b.int_value());
    return py_lt_slow(a, b);
}

inline PyResult py_le(const PyValue& a, const PyValue& b) {
    if (!spend_work_unit()) [[unlikely]]
        return work_limit_error();
    if (a.tag() == PyTag::Float && b.tag() == PyTag::Float)
        return PyValue::from_bool(a.float_value() <= b.float_value());
    if (a.tag() == PyTag::Int && b.tag() == PyTag::Int) return PyValue::from_bool(a.int_value() <= b.int_value());
    return py_le_slow(a, b);
}

// container[key] = value; the container's block is changed in place. Success gives None.
PyResult py_setitem(const PyValue& container, const PyValue& key, PyValue value);

// The integer representation rule: a value in the signed 64-bit range is an int.
PyValue bigint_to_value(BigInt n);
// As bigint_to_value, but Unsupported "an integer beyond 64 bits" beyond 4,194,304 bits.
PyResult capped_bigint_value(BigInt n);
inline constexpr std::size_t kMaxIntegerBits = 4194304;
std::optional<BigInt> py_as_bigint(const PyValue& v);

// The symbolic step of the operators: nothing when no operand is symbolic.
std::optional<PyResult> sym_binop(const PyValue& a, const PyValue& b, std::string_view op);

// ---------------------------------------------------------------------------------------------
// Ordering

// Three-way ordering with Python's rules for mixed kinds; spends nothing.
PyExpected<PyOrdering> py_compare(const PyValue& a, const PyValue& b);
bool set_is_subset(const PyList& s, const PyList& t);

// ---------------------------------------------------------------------------------------------
// Powers, modulo, floor division and negation (no work units)

PyResult py_pow(const PyValue& a, const PyValue& b);
PyResult py_mod(const PyValue& a, const PyValue& b);
PyResult py_floordiv(const PyValue& a, const PyValue& b);
PyResult py_neg(const PyValue& a);

struct FloatDivmod {
    double quotient;
    double modulo;
};
PyExpected<FloatDivmod> float_divmod(double x, double y);
PyResult float_pow(double x, double y);
PyResult complex_pow(PyComplex z, PyComplex w);
PyResult bigint_pow(const BigInt& base, std::uint64_t e);

}  // namespace quorin
