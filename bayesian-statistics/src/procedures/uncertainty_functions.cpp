// Uncertainty carried through a named function of one variable, Type B standard
// uncertainties of a stated half-width, exact versus first-order moments of exp(X),
// and the exact moments of a polynomial of a normal variable.
#include <cmath>
#include <string>

#include <gmpxx.h>
#include <mpfr.h>

#include "kit/double_kernels.hpp"
#include "procedures/entry.hpp"
#include "procedures/overflow.hpp"
#include "procedures/procedures.hpp"
#include "runtime/builtins.hpp"
#include "runtime/math.hpp"

namespace bayes {

using namespace kit;

namespace {

V str_list(std::initializer_list<const char*> names) {
    std::vector<V> items;
    for (const char* name : names) items.push_back(V::str(name));
    return V::list(std::move(items));
}

bool contains(const V& list, const V& item) {
    for (const V& x : list.items())
        if (x == item) return true;
    return false;
}

bool is_name(const V& function, const char* name) { return function == V::str(name); }

// E[Z^k] of the standard normal as an exact integer.
long long normal_moment_integer(long long k) {
    if (k % 2 != 0) return 0;
    long long out = 1;
    for (long long f = k - 1; f > 0; f -= 2) out *= f;
    return out;
}

// Whether the moments computed in doubles may be off by more than 1e-11 of themselves: a
// sum whose terms cancel (the mean or the variance of a polynomial flat at its mean, such as
// (X - mu)^2 at mu), or a term or product that left the range of doubles. The bound is the sum
// of the terms' magnitudes, each rounded a few times.
bool needs_exact_moments(const std::vector<V>& c, const std::vector<V>& b, const V& m, const std::vector<V>& d,
                         const V& v, const V& mu, const V& s) {
    constexpr double kSmallest = 2.2250738585072014e-308;
    const size_t n = c.size();
    std::vector<double> size_b(n, 0.0);
    double size_m = 0.0;
    for (size_t j = 0; j < n; ++j) {
        for (size_t k = j; k < n; ++k) {
            double comb = 1.0;
            for (size_t i = 0; i < j; ++i) comb = comb * static_cast<double>(k - i) / static_cast<double>(i + 1);
            size_b[j] += std::fabs(c[k].float_value()) * comb *
                         std::pow(std::fabs(mu.float_value()), static_cast<double>(k - j)) *
                         std::pow(s.float_value(), static_cast<double>(j));
        }
        size_m += size_b[j] * static_cast<double>(normal_moment_integer(static_cast<long long>(j)));
    }
    double size_v = 0.0;
    std::vector<double> size_d(n);
    double size_d0 = 0.0;
    for (size_t j = 1; j < n; ++j)
        size_d0 += size_b[j] * static_cast<double>(normal_moment_integer(static_cast<long long>(j)));
    for (size_t j = 0; j < n; ++j) size_d[j] = j == 0 ? size_d0 : size_b[j];
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            size_v += size_d[i] * size_d[j] * static_cast<double>(normal_moment_integer(static_cast<long long>(i + j)));
    const double mean = std::fabs(m.float_value()), variance = v.float_value();
    for (const V& x : b)
        if (!std::isfinite(x.float_value())) return true;
    for (const V& x : d)
        if (!std::isfinite(x.float_value())) return true;
    if (!std::isfinite(size_m) || !std::isfinite(size_v) || !std::isfinite(mean) || !std::isfinite(variance))
        return true;
    // 1e3 times the terms' size over the result: a few roundings of each then stay below 1e-12.
    if (size_m > 0.0 && !(size_m < 1e3 * mean && mean >= kSmallest * 1e16)) return true;
    if (size_v > 0.0 && !(size_v < 1e3 * variance && variance >= kSmallest * 1e16)) return true;
    return false;
}

// The same moments in exact rational arithmetic from the doubles given, each output rounded
// once; a variance beyond the largest double is positive infinity (null in the answer).
V exact_polynomial_moments(const std::vector<V>& c, const V& mu_in, const V& s_in) {
    const size_t n = c.size();
    kernels::spend(40 * n * n);
    const mpq_class mu(mu_in.float_value()), s(s_in.float_value());
    std::vector<mpq_class> b(n);
    for (size_t j = 0; j < n; ++j) {
        mpz_class comb;
        for (size_t k = j; k < n; ++k) {
            mpz_bin_uiui(comb.get_mpz_t(), k, j);
            mpq_class term = mpq_class(c[k].float_value()) * mpq_class(comb);
            for (size_t e = j; e < k; ++e) term *= mu;
            for (size_t e = 0; e < j; ++e) term *= s;
            b[j] += term;
        }
    }
    mpq_class m;
    for (size_t j = 0; j < n; ++j) m += b[j] * static_cast<long>(normal_moment_integer(static_cast<long long>(j)));
    std::vector<mpq_class> d = b;
    d[0] -= m;
    mpq_class v;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            v += d[i] * d[j] * static_cast<long>(normal_moment_integer(static_cast<long long>(i + j)));
    auto rounded = [](const mpq_class& q) {
        mpfr_t x;
        mpfr_init2(x, 53);
        mpfr_set_q(x, q.get_mpq_t(), MPFR_RNDN);
        const double out = mpfr_get_d(x, MPFR_RNDN);
        mpfr_clear(x);
        return out;
    };
    mpfr_t root;
    mpfr_init2(root, 160);
    mpfr_set_q(root, v.get_mpq_t(), MPFR_RNDN);
    mpfr_sqrt(root, root, MPFR_RNDN);
    const double sd = mpfr_get_d(root, MPFR_RNDN);
    mpfr_clear(root);
    return V::dict({{"mean", V(rounded(m))}, {"variance", V(rounded(v))}, {"sd", V(sd)}});
}

// exp(x) for the named function, refused where it leaves the float range: the value
// itself would be unrepresentable, so there is no answer to give.
V exp_in_range(const V& x) {
    V e = exp_or_infinity(x);
    if (!isfinite(e)) {
        raise_value("exp(x) lies beyond the floating-point range: x must not exceed about 709.78");
    }
    return e;
}

// A rule: a callable value of no arguments that gives the pair (f(x), f'(x)).
template <class F>
V rule(F f) {
    return V(quorin::new_function([f](std::span<const PyValue>) -> PyResult {
        return guarded([&] {
            auto [value, derivative] = f();
            return V::tuple({value, derivative});
        });
    }));
}

// The derivative rules at x, keyed by the names of function_names, in its order.
V rule_table(const V& x) {
    using Pair = std::pair<V, V>;
    return V::dict({
        {"exp", rule([x] {
             return Pair{exp_in_range(x), exp_in_range(x)};
         })},
        {"ln", rule([x] {
             return Pair{log(x), V(1) / x};
         })},
        {"log10", rule([x] {
             return Pair{math("log10", x), V(1) / (x * log(V(10)))};
         })},
        {"sqrt", rule([x] {
             return Pair{sqrt(x), V(0.5) / sqrt(x)};
         })},
        {"sin", rule([x] {
             return Pair{math("sin", x), math("cos", x)};
         })},
        {"cos", rule([x] {
             return Pair{math("cos", x), -math("sin", x)};
         })},
        {"tan", rule([x] {
             return Pair{math("tan", x), V(1) / pow(math("cos", x), V(2))};
         })},
        {"reciprocal", rule([x] {
             return Pair{V(1) / x, V(-1) / pow(x, V(2))};
         })},
    });
}

// 1/x and its uncertainty u(x)/x^2 where x^2 leaves the normal float range: divided by x
// twice the uncertainty stays exact to rounding, while -1/x^2 would overflow, underflow or
// divide by zero. Refused only where the answer itself is beyond the float range.
V reciprocal_far_from_one(const V& x, const V& ux) {
    V value = V(1) / x;
    if (!isfinite(value)) raise_value("1/x lies beyond the floating-point range at this x");
    V uncertainty = abs((ux / x) / x);
    if (!isfinite(uncertainty)) {
        raise_value("the uncertainty of 1/x lies beyond the floating-point range at this x");
    }
    return V::dict({{"value", value}, {"uncertainty", uncertainty}});
}

V distribution_table(const V& name) {
    V table = V::dict({{"rectangular", sqrt(V(3))}, {"triangular", sqrt(V(6))}, {"arcsine", sqrt(V(2))}});
    return table[name];
}

}  // namespace

V function_names() {
    thread_local const V names = str_list({"exp", "ln", "log10", "sqrt", "sin", "cos", "tan", "reciprocal"});
    return names;
}

V distribution_names() {
    thread_local const V names = str_list({"rectangular", "triangular", "arcsine"});
    return names;
}

V uncertainty_function_body(const V& x_in, const V& ux_in, const V& function) {
    V x = require_finite(x_in, "x");
    V ux = require_nonnegative(ux_in, "u(x)");
    if ((is_name(function, "ln") || is_name(function, "log10") || is_name(function, "sqrt")) && x <= V(0)) {
        raise_value(format(function, "") + " needs x > 0");
    }
    if (is_name(function, "reciprocal") && x == V(0)) raise_value("1/x needs x != 0");
    if (is_name(function, "tan") && abs(math("cos", x)) < V(1e-12)) {
        raise_value("tan is undefined at this x");
    }
    V names = function_names();
    if (!contains(names, function)) {
        std::string message = "function must be one of ";
        bool first = true;
        for (const V& name : names.items()) {
            if (!first) message += ", ";
            message += format(name, "");
            first = false;
        }
        raise_value(std::move(message));
    }
    if (is_name(function, "reciprocal") && !(V(1e-150) < abs(x) && abs(x) < V(1e150))) {
        return reciprocal_far_from_one(x, ux);
    }
    V chosen = rule_table(x)[function];
    std::vector<V> pair = unwrap(quorin::py_call(chosen.py(), {})).items();
    const V& value = pair[0];
    const V& derivative = pair[1];
    if ((is_name(function, "ln") || is_name(function, "log10")) && !isfinite(derivative)) {
        // 1/x beyond the largest double for a subnormal x although u(x)/x need not be.
        V relative = ux / x;
        return V::dict({{"value", value}, {"uncertainty", is_name(function, "ln") ? relative : relative / log(V(10))}});
    }
    return V::dict({{"value", value}, {"uncertainty", abs(derivative) * ux}});
}

static V polynomial_moments_in_doubles(const std::vector<V>& c, const V& mu, const V& s);

V polynomial_of_normal_moments_body(const V& coefficients, const V& mean, const V& sd) {
    V c_list = require_number_list(coefficients, "the coefficients", V(), 1);
    if (V(7) < len(c_list)) raise_value("at most degree 6 (7 coefficients)");
    V mu = require_finite(mean, "the mean");
    V s = require_positive(sd, "the standard deviation");
    std::vector<V> c = c_list.items();
    // A power of the mean beyond the largest double (mu^3 at 1e165) although the moments are
    // not: the exact computation, which has no range to leave.
    PyResult plain = guarded([&] { return polynomial_moments_in_doubles(c, mu, s); });
    if (!plain.ok() && plain.error().kind == quorin::PyErrorKind::Overflow) return exact_polynomial_moments(c, mu, s);
    return unwrap(std::move(plain));
}

static V polynomial_moments_in_doubles(const std::vector<V>& c, const V& mu, const V& s) {
    const long long n = static_cast<long long>(c.size());
    std::vector<V> b;
    for (long long j = 0; j < n; ++j) {
        std::vector<V> terms;
        for (long long k = j; k < n; ++k) {
            V comb = unwrap(quorin::math_comb(V(k).py(), V(j).py()));
            terms.push_back(((c[k] * comb) * pow(mu, V(k - j))) * pow(s, V(j)));
        }
        b.push_back(fsum(terms));
    }
    std::vector<V> mean_terms;
    for (long long j = 0; j < n; ++j) mean_terms.push_back(b[j] * standard_normal_moment(j));
    V m = fsum(mean_terms);
    std::vector<V> d = b;
    // b0 - m is minus the other terms of m, without b0: a constant of 1e-189 beside a spread of
    // 1e-297 leaves nothing of it in b0 - m.
    std::vector<V> spread_terms;
    for (long long j = 1; j < n; ++j) spread_terms.push_back(b[j] * standard_normal_moment(j));
    d[0] = spread_terms.empty() ? V(0.0) : -fsum(spread_terms);
    std::vector<V> variance_terms, scaled_terms;
    V scale = power_of_two_scale(d);  // the sd from terms whose products do not underflow
    for (long long i = 0; i < n; ++i)
        for (long long j = 0; j < n; ++j) {
            variance_terms.push_back((d[i] * d[j]) * standard_normal_moment(i + j));
            scaled_terms.push_back(((d[i] * scale) * (d[j] * scale)) * standard_normal_moment(i + j));
        }
    V v = fsum(variance_terms);
    if (needs_exact_moments(c, b, m, d, v, mu, s)) return exact_polynomial_moments(c, mu, s);
    return V::dict(
        {{"mean", m}, {"variance", vmax(V(0.0), v)}, {"sd", sqrt(vmax(V(0.0), fsum(scaled_terms))) / scale}});
}

V standard_normal_moment(long long k) {
    if (k % 2 != 0) return V(0.0);
    if (k == 0) return V(1.0);
    return to_float(unwrap(quorin::math_prod(V::list(kit::range_list(k - 1, 0LL, -2LL)).py())));
}

PyResult uncertainty_function(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V x = d["x"], ux = d["ux"], function = d["function"];
        return uncertainty_function_body(x, ux, function);
    });
}

PyResult type_b_standard_uncertainty(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V half_width = d["half_width"], distribution = d["distribution"];
        V a = require_positive(half_width, "the half-width");
        if (!contains(distribution_names(), distribution)) {
            raise_value("distribution must be rectangular, triangular or arcsine");
        }
        V divisor = distribution_table(distribution);
        return V::dict({{"standard_uncertainty", a / divisor}, {"divisor", divisor}});
    });
}

PyResult lognormal_propagation(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V mu_in = d["mu"], sigma_in = d["sigma"];
        V mu = require_finite(mu_in, "mu");
        V sigma = require_positive(sigma_in, "sigma");
        if (V(700) < mu + sigma * sigma) raise_value("the result overflows");
        V exact_sd;
        PyResult growth = quorin::math_call("expm1", (sigma * sigma).py());
        if (sigma < V(1e-150)) {
            // sigma^2 underflows: sqrt(e^t - 1) e^(t/2) = sigma (1 + O(sigma^2)), far inside a double.
            exact_sd = sigma * exp(mu);
        } else if (growth.ok()) {
            exact_sd = sqrt(V(std::move(growth).value())) * exp(mu + (sigma * sigma) / V(2));
        } else if (growth.error().kind == quorin::PyErrorKind::Overflow) {
            // e^(sigma^2) - 1 alone leaves the float range while mu is negative enough for the
            // product to stay inside it: sqrt(e^t - 1) e^(mu + t/2) = e^(mu + t + log1p(-e^-t)/2).
            V t = sigma * sigma;
            exact_sd = exp((mu + t) + log1p(-exp(-t)) / V(2));
        } else {
            raise(std::move(growth).error());
        }
        return V::dict({{"exact_mean", exp(mu + (sigma * sigma) / V(2))},
                        {"exact_sd", exact_sd},
                        {"first_order_mean", exp(mu)},
                        {"first_order_sd", exp(mu) * sigma}});
    });
}

PyResult polynomial_of_normal_moments(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V coefficients = d["coefficients"], mean = d["mean"], sd = d["sd"];
        return polynomial_of_normal_moments_body(coefficients, mean, sd);
    });
}

}  // namespace bayes
