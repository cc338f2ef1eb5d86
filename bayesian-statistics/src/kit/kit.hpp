// The procedure kit: input checks with their messages, the result cleaner and the
// numeric kernels every procedure of the model stands on.
//
// Two faces of the same code:
//  - `bayes::kit::` takes and returns `V` and throws `PyFail` on the first runtime
//    error or refusal; procedure bodies written over the façade call these.
//  - `bayes::` (further below) takes `PyValue`s and returns `PyResult`, for callers
//    that work on plain runtime values.
// Every + - * / < <= inside goes through the value runtime and spends the thread's
// work budget.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "kit/double_double.hpp"
#include "kit/v.hpp"

namespace bayes {

// (P(X <= x), P(X > x)), the small tail computed directly.
using TailPair = std::pair<V, V>;

namespace kit {

// The refusal of inputs whose arithmetic leaves the double range after every check passed.
inline constexpr const char* kOutOfRangeMessage =
    "the inputs are too extreme to compute with: an intermediate value lies outside the range "
    "of floating-point numbers";
// The refusal of a result whose terms cancel beyond what even 31-digit arithmetic resolves.
inline constexpr const char* kCancellationMessage =
    "the inputs are too extreme to compute with: their terms cancel beyond the precision of "
    "floating-point numbers";
// The same refusal with the inputs that make the terms cancel named.
inline constexpr const char* kCountsCancelMessage =
    "the inputs are too extreme to compute with: alpha and beta together with the number of trials give "
    "terms that cancel beyond the precision of floating-point numbers";
template <class Compute>
double naming_the_inputs(const char* message, Compute&& compute) {
    try {
        return compute();
    } catch (PyFail& fail) {
        if (fail.error.kind == quorin::PyErrorKind::Value && fail.error.message == kCancellationMessage) {
            raise_value(message);
        }
        throw;
    }
}

// --- whole numbers past 2^53: the reader keeps them exact, and so must the sums they enter
// A whole number (an int or a big int) as an unevaluated sum of two doubles, exact to 2^106.
kernels::DoubleDouble whole_dd(const V& k);
// The float nearest x + k for a float x and a whole number k, rounded once: float(k) + x
// rounds k first, so that beta + (n - k) and (beta + n) - k part by units past 2^53.
V plus_whole(const V& x, const V& k);

// --- result cleaner and list helpers
V clean_result(const V& x);
V mean_of_list(const V& values);
// 2^-e for the largest magnitude 2^(e-1) <= |v| < 2^e of finite floats (1 where any value is
// not one, or all are 0): scaling by it is exact, so that squares neither underflow nor
// overflow while every result that stayed in range keeps its last digit.
V power_of_two_scale(const std::vector<V>& values);
// sqrt(fsum(t^2)) computed on the terms scaled by power_of_two_scale, as hypot does.
V root_sum_squares(const std::vector<V>& terms);

// --- scalar checks; `description` names the input in the user's words
V require_finite(const V& x, std::string_view description);
V require_positive(const V& x, std::string_view description);
V require_whole_number(const V& x, std::string_view description, int minimum);
V require_probability(const V& x, std::string_view description, bool strict);
V credibility_level(const V& level);
struct SuccessesTrials {
    V alpha, beta, successes, trials;
};
SuccessesTrials require_successes_trials(const V& alpha, const V& beta, const V& successes, const V& trials);

// --- list and matrix checks; `expected` and the counts are None or an int
V require_number_list(const V& values, std::string_view description, const V& expected, int minimum);
V require_probability_vector(const V& values, std::string_view description, const V& expected);
V require_matrix(const V& rows, std::string_view description, const V& row_count, const V& column_count);

// --- bisection solver (safeguarded Newton) for callables; the kit's own quantiles use
// the double kernels of double_kernels.hpp
V bisection_solve(const V& tails, const V& density, const V& p, const V& lo, const V& hi, const V& x0);

// --- Beta function and incomplete beta
V tiny_constant();
V log_beta(const V& a, const V& b);
TailPair regularized_incomplete_beta(const V& a, const V& b, const V& x, const V& y = V());
V incomplete_beta_fraction(const V& a, const V& b, const V& x);
V beta_quantile(const V& p, const V& a, const V& b);
// x with P(X > x) = q: an upper tail given directly keeps its digits (0.5 * (1 - c) is
// exact where 1 - 0.5 * (1 + c) is not).
V beta_upper_quantile(const V& q, const V& a, const V& b);
V beta_pdf(const V& x, const V& a, const V& b);

// --- log-sum-exp; weights None (or empty) means all 1.0
V log_sum_exp(const V& values, const V& weights = V());

// --- incomplete gamma and Gamma quantile (rate 1)
TailPair regularized_incomplete_gamma(const V& a, const V& x);
V gamma_log_density(const V& x, const V& a);
V gamma_pdf(const V& x, const V& a);
V gamma_quantile(const V& p, const V& a);
V gamma_upper_quantile(const V& q, const V& a);

// --- normal and Student t
V half_log_two_pi();
V sqrt2_constant();
V normal_pdf(const V& x);
TailPair normal_cdf(const V& x);
V normal_quantile(const V& p);
V student_t_pdf(const V& x, const V& nu);
TailPair student_t_cdf(const V& x, const V& nu);
V student_t_quantile(const V& p, const V& nu);
// The half-width of the central interval of mass c (the quantile at (1 + c) / 2, formed
// without rounding (1 + c) / 2), 0 < c < 1.
V normal_central_quantile(const V& c);
V student_t_central_quantile(const V& c, const V& nu);

// --- decision-table helpers
std::pair<V, V> check_decision_table(const V& matrix, const V& probabilities, std::string_view description);
V expected_value_per_action(const V& rows, const V& probabilities);
// The sum of a_i b_i over the first n pairs, rounded once (one work unit a product).
V exact_dot(const std::vector<V>& a, const std::vector<V>& b, size_t n);
V index_of_best(const V& values, const V& sign);
std::vector<V> range_list(long long start, long long stop, long long step = 1);

// --- callable values of the runtime over the kernels above (for code that hands
// distributions around as values, as the figures do)
V beta_cdf_closure(const V& a, const V& b);
V beta_pdf_closure(const V& a, const V& b);
V gamma_cdf_closure(const V& a);
V gamma_pdf_closure(const V& a);
V normal_cdf_closure();
V normal_pdf_closure();
V student_t_cdf_closure(const V& nu);
V student_t_pdf_closure(const V& nu);

}  // namespace kit

}  // namespace bayes
