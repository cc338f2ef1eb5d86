// Double-level kernels of the math module: the one-argument functions with
// Python's domain and range rules, Python's own gamma and lgamma, the accurate
// aggregates (fsum, vector norm) and exact comb. Nothing here knows PyValue;
// pymath.cpp and pymath_aggregates.cpp wrap these for values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <gmpxx.h>

namespace quorin {

// How a double-level math function ended. Domain is Python's
// "math domain error"; Overflow is its range error.
enum class MathStatus { Ok, Domain, Overflow };

struct MathF64 {
    MathStatus status = MathStatus::Ok;
    double value = 0.0;
};

// The one-argument float functions of the math module by name (sqrt, exp,
// ..., gamma, lgamma, fabs, radians, degrees). floor/ceil/trunc and the
// is* predicates are not here: their results are not floats. Unknown name:
// std::nullopt.
std::optional<MathF64> math_f64_by_name(std::string_view name, double x);

// Whether `name` is one of the float-valued names math_f64_by_name knows.
bool is_math_f64_name(std::string_view name);

// The kernel math_f64_by_name runs for `name`, or null: for callers that resolve a
// name once and call the kernel many times.
using MathF64Fn = MathF64 (*)(double);
MathF64Fn math_f64_function(std::string_view name);

MathF64 math_gamma(double x);
MathF64 math_lgamma(double x);
double math_sinpi(double x);
double math_lanczos_sum(double a);

// log, log2 or log10 of a positive integer too large for a double:
// frexp-style split into a mantissa in [0.5, 1) and a bit exponent.
// which: 0 natural, 1 base 2, 2 base 10. Caller checks the sign.
double bigint_log(const mpz_class& v, int which);

// Exactly rounded sum of doubles (Shewchuk partials, as Python's fsum, but
// infinities and NaN take the ordinary steps and never raise).
double fsum_f64(const double* xs, std::size_t n);

// Accurately scaled Euclidean norm of non-negative values; `v` may be scaled
// in place. `max` is the largest value (never a NaN).
double vector_norm(double* v, std::size_t n, bool nan_seen, double max);

// comb(n, k) for 0 <= k, 0 <= n. Small results come back in `small`,
// others in `big`; TooBig when the result is refused as beyond the limits.
enum class CombStatus { Small, Big, TooBig };
struct CombResult {
    CombStatus status = CombStatus::Small;
    std::int64_t small = 0;
    mpz_class big;
};
CombResult comb_u64(std::int64_t n, std::int64_t k);

// Exact integer value of a finite integral double.
mpz_class mpz_from_integral_double(double t);

}  // namespace quorin
