// Designed samples: points of the Halton low-discrepancy sequence and the stratified
// estimate of a mean with its standard error.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "kit/double_kernels.hpp"
#include "procedures/entry.hpp"
#include "procedures/procedures.hpp"
#include "runtime/builtins.hpp"
#include "runtime/math_f64.hpp"

namespace bayes {

using namespace kit;

namespace {

V floordiv(const V& a, const V& b) { return unwrap(quorin::py_floordiv(a.py(), b.py())); }
V mod(const V& a, const V& b) { return unwrap(quorin::py_mod(a.py(), b.py())); }

// sqrt(sum_h (w_h s_h)^2 / n_h), each term kept as a mantissa in [1/16, 1) times 2^e, so that
// neither a product nor its square leaves the doubles on the way.
double scaled_root_of_terms(const std::vector<V>& w, const std::vector<V>& s, const std::vector<V>& n) {
    std::vector<double> mantissas;
    std::vector<long long> exponents;
    long long top = std::numeric_limits<long long>::min();
    for (size_t h = 0; h < w.size(); ++h) {
        int ew = 0, es = 0, en = 0;
        const double mw = std::frexp(w[h].float_value(), &ew), ms = std::frexp(s[h].float_value(), &es);
        const double mn = std::frexp(n[h].float_value(), &en);
        const double product = mw * ms;
        mantissas.push_back(product * product / mn);
        exponents.push_back(2LL * (ew + es) - en);
        if (product != 0.0) top = std::max(top, exponents.back());
    }
    if (top == std::numeric_limits<long long>::min()) return 0.0;
    if (top % 2 != 0) ++top;  // an even power, whose root is exact
    std::vector<double> shifted;
    for (size_t h = 0; h < mantissas.size(); ++h)
        shifted.push_back(std::ldexp(mantissas[h], static_cast<int>(std::max(exponents[h] - top, -4000LL))));
    const double sum = quorin::fsum_f64(shifted.data(), shifted.size());
    return std::ldexp(std::sqrt(sum), static_cast<int>(std::clamp(top / 2, -5000LL, 5000LL)));
}

}  // namespace

V first_primes() {
    thread_local const V primes = [] {
        std::vector<V> items;
        for (int p : {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61, 67, 71}) {
            items.emplace_back(p);
        }
        return V::list(std::move(items));
    }();
    return primes;
}

V radical_inverse(V i, const V& b) {
    // The digits are gathered into one exact fraction and divided once, so no rounding
    // accumulates from digit to digit.
    V num(0), den(1);
    while (V(0) < i) {
        V q = floordiv(i, b);
        V r = mod(i, b);
        i = q;
        num = num * b + r;
        den = den * b;
    }
    return num / den;
}

PyResult halton_point(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V index = d["index"], dimension = d["dimension"];
        V i = require_whole_number(index, "the index", 0);
        V dim = require_whole_number(dimension, "the dimension", 1);
        V primes = first_primes();
        V count = len(primes);
        if (count < dim) raise_value("dimension must be at most " + format(count, ""));
        if (pow(V(10), V(7)) < i) raise_value("index must be at most 10,000,000");
        V bases = unwrap(quorin::py_slice(primes.py(), std::nullopt, dim.as_i64()));
        std::vector<V> point, floats;
        for (const V& b : bases.items()) point.push_back(radical_inverse(i, b));
        for (const V& b : bases.items()) floats.push_back(to_float(b));
        return V::dict({{"point", V::list(std::move(point))}, {"bases", V::list(std::move(floats))}});
    });
}

PyResult stratified_sampling_estimate(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V weights = d["weights"], means = d["means"], sds = d["sds"], sizes = d["sizes"];
        V W = require_probability_vector(weights, "the stratum weights", V());
        V H = len(W);
        V M = require_number_list(means, "the stratum means", H, 1);
        V S = require_number_list(sds, "the stratum standard deviations", H, 1);
        V N = require_number_list(sizes, "the stratum sample sizes", H, 1);
        std::vector<V> w = W.items(), m = M.items(), s = S.items(), n = N.items();
        bool valid = true;
        for (const V& sh : s) valid = valid && !(sh < V(0));
        if (valid) {
            for (const V& nh : n) valid = valid && !(nh < V(1)) && nh == to_int(nh);
        }
        if (!valid) raise_value("standard deviations must be >= 0 and sample sizes whole numbers >= 1");
        std::vector<V> products;
        for (size_t h = 0; h < w.size(); ++h) products.push_back(w[h] * m[h]);
        V estimate = fsum(products);
        if (isfinite(estimate)) {
            // Each product's rounding error joins the sum as a term of its own (exact through
            // fma), so that strata whose shares cancel leave their exact sum, not their roundings.
            for (size_t h = 0; h < w.size(); ++h) {
                products.push_back(V(std::fma(w[h].float_value(), m[h].float_value(), -products[h].float_value())));
            }
            kernels::spend(w.size());
            estimate = fsum(products);
        }
        auto root_of_terms = [&](const V& factor) {
            std::vector<V> terms;
            for (size_t h = 0; h < w.size(); ++h) terms.push_back(pow((w[h] * s[h]) * factor, V(2)) / n[h]);
            return sqrt(fsum(terms));
        };
        PyResult plain = guarded([&] { return root_of_terms(V(1.0)); });
        // Squares below the smallest double leave 0 or a few subnormal digits of an error that is
        // itself a normal number: the scaled sum below keeps them.
        bool underflowed = false;
        if (plain.ok() && plain.value().float_value() < 2.2250738585072014e-154) {
            for (size_t h = 0; h < w.size(); ++h) underflowed = underflowed || (w[h] * s[h]).float_value() != 0.0;
        }
        V standard_error;
        if (plain.ok() && !underflowed) {
            standard_error = V(plain.value());
        } else if (underflowed || plain.error().kind == quorin::PyErrorKind::Overflow) {
            // A product W_h s_h above about 1.3e154 overflows when squared, though the standard
            // error may not, and one below the normal doubles (or factors whose product is) keeps
            // few digits or none: each term is taken as a mantissa and a power of two, summed
            // relative to the largest, and the root is scaled back.
            standard_error = V(scaled_root_of_terms(w, s, n));
        } else {
            raise(std::move(plain).error());
        }
        if (!isfinite(estimate) || !isfinite(standard_error)) {
            raise_value(
                "the estimate lies beyond the range of numbers: the stratum means or standard deviations are too "
                "large");
        }
        return V::dict({{"estimate", estimate}, {"standard_error", standard_error}});
    });
}

}  // namespace bayes
