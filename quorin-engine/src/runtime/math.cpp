/*
 * Carries math calls from values to the double-level kernels and back: arguments are converted
 * with py_as_f64, the kernel runs, and its status becomes a float or a Python error. Integers and
 * fractions leave that path where a double would lose digits or overflow, as in rounding and in
 * logarithms of huge integers. The aggregates stop at the first item that fails to convert or
 * multiply.
 */
#include "runtime/math.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "runtime/builtins.hpp"
#include "runtime/math_f64.hpp"

namespace quorin {
namespace {

PyError domain_error() { return PyError::value("math domain error"); }

PyResult from_status(const MathF64& r) {
    switch (r.status) {
        case MathStatus::Domain: return domain_error();
        case MathStatus::Overflow: return PyError::overflow();
        case MathStatus::Ok: break;
    }
    return py_float(r.value);
}

enum class Rounding { None, Floor, Ceil, Trunc };

Rounding rounding_of(std::string_view name) {
    if (name == "floor") return Rounding::Floor;
    if (name == "ceil") return Rounding::Ceil;
    if (name == "trunc") return Rounding::Trunc;
    return Rounding::None;
}

// The results 0, 1 and 2 are the codes bigint_log takes as its second argument; -1 means the name
// is no logarithm.
int log_base_of(std::string_view name) {
    if (name == "log") return 0;
    if (name == "log2") return 1;
    if (name == "log10") return 2;
    return -1;
}

// Divides exactly, without a double: -7/2 gives -4 for Floor and -3 for Ceil and Trunc.
PyValue round_exact(const ExactNumber& q, Rounding how) {
    BigInt r;
    switch (how) {
        case Rounding::Floor: mpz_fdiv_q(r.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t()); break;
        case Rounding::Ceil: mpz_cdiv_q(r.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t()); break;
        default: mpz_tdiv_q(r.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t()); break;
    }
    return bigint_to_value(std::move(r));
}

PyResult round_f64(double d, Rounding how) {
    // NaN and the infinities have no integer value, and Python reports them with different errors.
    if (std::isnan(d)) return PyError::value("cannot convert float NaN to integer");
    if (std::isinf(d)) return PyError::overflow();
    switch (how) {
        case Rounding::Floor: return float_to_int(std::floor(d));
        case Rounding::Ceil: return float_to_int(std::ceil(d));
        default: return float_to_int(std::trunc(d));
    }
}

}  // namespace

PyResult math_call(std::string_view name, const PyValue& x) {
    const Rounding rounding = rounding_of(name);
    if (x.tag() == PyTag::BigInt) {
        if (rounding != Rounding::None) return x;
        const int base = log_base_of(name);
        if (base >= 0) {
            auto d = py_as_f64(x);
            // Only a failed conversion takes this route; a big integer that fits a double goes on
            // to the ordinary kernel below.
            if (!d.ok() && d.error().kind == PyErrorKind::Overflow) {
                // bigint_log leaves the sign to its caller.
                if (sgn(x.bigint()) < 0) return domain_error();
                return py_float(bigint_log(x.bigint(), base));
            }
        }
    }
    if (x.tag() == PyTag::Fraction && rounding != Rounding::None) return round_exact(x.fraction(), rounding);

    PY_TRY(double d, py_as_f64(x));
    if (rounding != Rounding::None) {
        // Returns x rather than a rounded d, because d may have lost digits: 2**53 + 1 becomes
        // 2**53 as a double.
        if (x.tag() == PyTag::Int) return x;
        return round_f64(d, rounding);
    }
    if (name == "isnan") return py_bool(std::isnan(d));
    if (name == "isinf") return py_bool(std::isinf(d));
    if (name == "isfinite") return py_bool(std::isfinite(d));
    if (auto r = math_f64_by_name(name, d)) return from_status(*r);
    return PyError::unsupported("math." + std::string(name));
}

PyResult math_comb(const PyValue& n_value, const PyValue& k_value) {
    PY_TRY(std::int64_t n, py_as_i64(n_value));
    PY_TRY(std::int64_t k, py_as_i64(k_value));
    // Both signs must be settled before comb_u64, which casts its arguments to unsigned. When both
    // are negative, the error names n.
    if (n < 0) return PyError::value("n must be a non-negative integer");
    if (k < 0) return PyError::value("k must be a non-negative integer");
    CombResult r = comb_u64(n, k);
    switch (r.status) {
        case CombStatus::Small: return py_int(r.small);
        case CombStatus::Big: return capped_bigint_value(std::move(r.big));
        case CombStatus::TooBig: break;
    }
    return beyond_64_bits_error();
}

PyResult math_fsum(const PyValue& iterable) {
    PY_TRY(std::vector<PyValue> items, collect_items(iterable));
    std::vector<double> xs;
    xs.reserve(items.size());
    for (const PyValue& it : items) {
        PY_TRY(double d, py_as_f64(it));
        xs.push_back(d);
    }
    // An empty iterable gives 0.0.
    return py_float(fsum_f64(xs.data(), xs.size()));
}

PyResult math_prod(const PyValue& iterable) {
    PY_TRY(std::vector<PyValue> items, collect_items(iterable));
    PyValue acc = py_int(1);
    for (const PyValue& it : items) {
        // Multiplying values rather than doubles leaves the number type to py_mul. An empty
        // iterable gives the int 1.
        PY_TRY(PyValue next, py_mul(acc, it));
        acc = std::move(next);
    }
    return acc;
}

PyResult math_hypot(std::span<const PyValue> args) {
    std::vector<double> v;
    v.reserve(args.size());
    double max = 0.0;
    bool nan_seen = false;
    for (const PyValue& a : args) {
        PY_TRY(double d, py_as_f64(a));
        // vector_norm expects magnitudes.
        d = std::fabs(d);
        v.push_back(d);
        // A NaN fails this comparison, so max stays a number and the NaN is reported through
        // nan_seen. vector_norm needs both, since an infinity outranks a NaN.
        if (d > max) max = d;
        if (std::isnan(d)) nan_seen = true;
    }
    return py_float(vector_norm(v.data(), v.size(), nan_seen, max));
}

}  // namespace quorin
