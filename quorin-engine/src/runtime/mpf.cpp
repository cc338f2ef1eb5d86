/*
 * Converts runtime values to MPFR numbers and does comparison and arithmetic when an mpf is
 * involved. Both operands pass through mpf_to_value first, so the operations see only MPFR
 * numbers; mpf_binop then computes directly or hands powers to mpf_power, and mpf_to_f64 rounds
 * the outcome to a double. Decimal parsing and general powers call use_mpf_constants beforehand,
 * so that the caches MPFR fills are released with the thread.
 */
#include "runtime/mpf.hpp"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "runtime/number_text.hpp"

namespace quorin {

namespace {

// MPFR keeps the constants of decimal conversion and general powers (log 2, pi, ...) in caches
// local to each thread; this releases them when the thread ends, since job threads come and go.
struct MpfConstants {
    MpfConstants() = default;
    MpfConstants(const MpfConstants&) = delete;
    MpfConstants& operator=(const MpfConstants&) = delete;
    ~MpfConstants() { mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE); }
};

void use_mpf_constants() {
    // Constructed on a thread's first pass through here, which is what schedules the destructor
    // for that thread's end. Code that may fill the caches must call this, or they would outlive
    // the thread.
    thread_local MpfConstants constants;
    (void)constants;
}

}  // namespace

PyValue mpf_value(Mpf m) { return PyValue::from_block(PyTag::Mpf, new MpfBlock(std::move(m))); }

PyValue mpf_from_f64(double x) {
    Mpf m(kMpfConvertBits);
    mpfr_set_d(m.get(), x, MPFR_RNDN);
    return mpf_value(std::move(m));
}

std::optional<Mpf> mpf_from_decimal(std::string_view text, mpfr_prec_t bits) {
    use_mpf_constants();
    Mpf m(bits);
    // MPFR reads up to a terminating NUL, which a string_view does not promise, hence the copy.
    std::string t(text);
    if (mpfr_set_str(m.get(), t.c_str(), 10, MPFR_RNDN) != 0) return std::nullopt;
    return m;
}

std::optional<Mpf> mpf_to_value(const PyValue& v) {
    Mpf m(kMpfConvertBits);
    switch (v.tag()) {
        case PyTag::Bool:
        case PyTag::Int: mpfr_set_si(m.get(), v.int_value(), MPFR_RNDN); return m;
        // Larger integers can lose low bits at this precision: 2^64 + 1 needs 65 bits and becomes
        // 2^64.
        case PyTag::BigInt: mpfr_set_z(m.get(), v.bigint().get_mpz_t(), MPFR_RNDN); return m;
        case PyTag::Float: mpfr_set_d(m.get(), v.float_value(), MPFR_RNDN); return m;
        case PyTag::Fraction: {
            Mpf d(kMpfConvertBits);
            // Numerator, denominator and quotient are each rounded, so the result can differ
            // slightly from the exact ratio rounded once.
            mpfr_set_z(m.get(), v.fraction().get_num_mpz_t(), MPFR_RNDN);
            mpfr_set_z(d.get(), v.fraction().get_den_mpz_t(), MPFR_RNDN);
            mpfr_div(m.get(), m.get(), d.get(), MPFR_RNDN);
            return m;
        }
        // An existing mpf keeps its own precision instead of being cut to the conversion width.
        case PyTag::Mpf: return v.block_as<MpfBlock>().value;
        default: return std::nullopt;
    }
}

double mpf_to_f64(const Mpf& m) { return mpfr_get_d(m.get(), MPFR_RNDN); }

bool mpf_truthy(const Mpf& m) { return !mpfr_zero_p(m.get()); }

PyOrdering mpf_compare(const PyValue& a, const PyValue& b) {
    auto x = mpf_to_value(a);
    auto y = mpf_to_value(b);
    // NaN must be caught before mpfr_cmp, which returns 0 for it and would make it look equal.
    if (!x || !y || mpfr_nan_p(x->get()) || mpfr_nan_p(y->get())) return PyOrdering::Unordered;
    int c = mpfr_cmp(x->get(), y->get());
    return c < 0 ? PyOrdering::Less : c > 0 ? PyOrdering::Greater : PyOrdering::Equal;
}

namespace {

PyResult mpf_power(const Mpf& base, const Mpf& e) {
    Mpf r(kMpfWorkBits);
    mpfr_srcptr b = base.get();
    mpfr_srcptr x = e.get();
    if (mpfr_integer_p(x)) {
        double t = mpfr_get_d(x, MPFR_RNDN);
        // The bound keeps the cast to long in range and the loop below to at most 30 rounds, as
        // 1e9 is less than 2^30.
        if (std::fabs(t) < 1e9) {
            long n = static_cast<long>(t);
            if (mpfr_zero_p(b) && n < 0) return PyError::zero_division();
            // Repeated multiplication at the working precision.
            Mpf p(kMpfWorkBits);
            mpfr_set(p.get(), b, MPFR_RNDN);
            mpfr_set_ui(r.get(), 1, MPFR_RNDN);
            unsigned long k = static_cast<unsigned long>(n < 0 ? -n : n);
            // Walks the exponent's bits from the lowest, with p holding successive squares. For 5,
            // binary 101, r takes b, skips b^2, then takes b^4, giving b^5. Exponent 0 leaves r at
            // 1.
            while (k) {
                if (k & 1u) mpfr_mul(r.get(), r.get(), p.get(), MPFR_RNDN);
                k >>= 1;
                if (k) mpfr_sqr(p.get(), p.get(), MPFR_RNDN);
            }
            if (n < 0) mpfr_ui_div(r.get(), 1, r.get(), MPFR_RNDN);
            return PyValue::from_f64(mpf_to_f64(r));
        }
    }
    const char* complex_power = "a complex power (mpc) of a negative mpf";
    // Only non-integer, infinite, NaN or very large exponents get this far; small integer powers
    // of negative bases were answered above.
    if (mpfr_inf_p(b) && mpfr_sgn(b) < 0) return PyError::unsupported(complex_power);
    if (mpfr_number_p(b) && !mpfr_zero_p(b) && mpfr_sgn(b) < 0) return PyError::unsupported(complex_power);
    if (mpfr_zero_p(b)) {
        // Tested ahead of mpfr_sgn, which has no sign to report for a NaN.
        if (mpfr_nan_p(x)) return PyValue::from_f64(0.0);
        if (mpfr_sgn(x) < 0) return PyError::zero_division();
        if (mpfr_zero_p(x)) return PyValue::from_f64(1.0);
        return PyValue::from_f64(0.0);
    }
    use_mpf_constants();
    mpfr_pow(r.get(), b, x, MPFR_RNDN);
    return PyValue::from_f64(mpf_to_f64(r));
}

}  // namespace

// An empty optional means the operation does not belong here, while a PyResult holding an error
// means it does and has failed; callers must keep the two apart.
std::optional<PyResult> mpf_binop(const PyValue& a, const PyValue& b, std::string_view op) {
    if (a.tag() != PyTag::Mpf && b.tag() != PyTag::Mpf) return std::nullopt;
    if (a.tag() == PyTag::Complex || b.tag() == PyTag::Complex) return std::nullopt;
    auto x = mpf_to_value(a);
    auto y = mpf_to_value(b);
    if (!x || !y) return PyResult(PyError::type(fmt::format("unsupported operand type(s) for {}", op)));
    Mpf r(kMpfWorkBits);
    if (op == "+") {
        mpfr_add(r.get(), x->get(), y->get(), MPFR_RNDN);
    } else if (op == "-") {
        mpfr_sub(r.get(), x->get(), y->get(), MPFR_RNDN);
    } else if (op == "*") {
        mpfr_mul(r.get(), x->get(), y->get(), MPFR_RNDN);
    } else if (op == "/") {
        // Checked by hand because MPFR would return an infinity or NaN instead of failing.
        if (mpfr_zero_p(y->get())) return PyResult(PyError::zero_division());
        mpfr_div(r.get(), x->get(), y->get(), MPFR_RNDN);
    } else {
        return mpf_power(*x, *y);
    }
    return PyResult(PyValue::from_f64(mpf_to_f64(r)));
}

}  // namespace quorin
