// Multiple-precision binary floats (tag 17). Arithmetic with one runs at 117 bits and gives an
// ordinary float; conversions of other kinds to mpf use 64 bits.
#pragma once

#include <optional>
#include <string_view>

#include <mpfr.h>

#include "runtime/value.hpp"

namespace quorin {

inline constexpr mpfr_prec_t kMpfConvertBits = 64;
inline constexpr mpfr_prec_t kMpfWorkBits = 117;

// An owned MPFR number.
class Mpf {
public:
    explicit Mpf(mpfr_prec_t bits = kMpfConvertBits) { mpfr_init2(x_, bits); }
    Mpf(const Mpf& o) {
        mpfr_init2(x_, mpfr_get_prec(o.x_));
        mpfr_set(x_, o.x_, MPFR_RNDN);
    }
    Mpf& operator=(const Mpf& o) {
        if (this != &o) {
            mpfr_set_prec(x_, mpfr_get_prec(o.x_));
            mpfr_set(x_, o.x_, MPFR_RNDN);
        }
        return *this;
    }
    Mpf(Mpf&& o) noexcept : Mpf(o) {}
    ~Mpf() { mpfr_clear(x_); }
    mpfr_ptr get() { return x_; }
    mpfr_srcptr get() const { return x_; }

private:
    mpfr_t x_;
};

struct MpfBlock final : PyBlock {
    Mpf value;
    explicit MpfBlock(Mpf v) : value(std::move(v)) {}
};

PyValue mpf_value(Mpf m);
// mpf value from a double (exact at 64 bits).
PyValue mpf_from_f64(double x);
// The number nearest to a decimal text at the given precision; none when it does not parse.
std::optional<Mpf> mpf_from_decimal(std::string_view text, mpfr_prec_t bits);
// Another kind as an mpf at 64 bits; none for kinds that do not convert.
std::optional<Mpf> mpf_to_value(const PyValue& v);
double mpf_to_f64(const Mpf& m);
bool mpf_truthy(const Mpf& m);
PyOrdering mpf_compare(const PyValue& a, const PyValue& b);
// The mpf step of + - * / **: nothing when no operand is an mpf or either is complex.
std::optional<PyResult> mpf_binop(const PyValue& a, const PyValue& b, std::string_view op);

}  // namespace quorin
