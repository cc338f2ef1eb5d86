// Helpers shared by the decision procedures: validating a decision table with its state
// probabilities, expected values per action, and the index of the best value.
#include <cmath>

#include "kit/kit.hpp"
#include "kit/double_kernels.hpp"
#include "runtime/builtins.hpp"
#include "runtime/math_f64.hpp"

namespace bayes::kit {

std::pair<V, V> check_decision_table(const V& matrix, const V& probabilities, std::string_view description) {
    // The table is validated first: a bad table is reported even when the probabilities are bad too.
    V rows = require_matrix(matrix, description, V(), V());
    V states = len(rows[V(0)]);
    V probs = require_probability_vector(probabilities, "the state probabilities", states);
    return {rows, probs};
}

V exact_dot(const std::vector<V>& a, const std::vector<V>& b, size_t n) {
    // Each product is its rounded value and that rounding's error, exact through fma, so that
    // the one rounding left is the sum's: rounded products of opposite signs that cancel would
    // leave their roundings as the answer.
    // Floats whose products are finite: summed as doubles, one work unit a product.
    std::vector<double> terms;
    terms.reserve(2 * n);
    bool plain = true;
    for (size_t i = 0; i < n && plain; ++i) {
        if (!a[i].is_float() || !b[i].is_float()) {
            plain = false;
            break;
        }
        const double x = a[i].float_value(), y = b[i].float_value(), p = x * y;
        plain = std::isfinite(p);
        terms.push_back(p);
        const double error = std::fma(x, y, -p);
        if (error != 0.0) terms.push_back(error);
    }
    if (plain) {
        const double sum = quorin::fsum_f64(terms.data(), terms.size());
        if (std::isfinite(sum)) {
            kernels::spend(n);
            return V(sum);
        }
    }
    std::vector<V> parts;
    parts.reserve(2 * n);
    for (size_t i = 0; i < n; ++i) {
        V p = a[i] * b[i];
        if (p.is_float() && a[i].is_float() && b[i].is_float() && std::isfinite(p.float_value())) {
            const double error = std::fma(a[i].float_value(), b[i].float_value(), -p.float_value());
            if (error != 0.0) parts.emplace_back(error);
        }
        parts.push_back(std::move(p));
    }
    return fsum(parts);
}

V expected_value_per_action(const V& rows, const V& probabilities) {
    std::vector<V> probs = probabilities.items();
    std::vector<V> out;
    for (const V& row : rows.items()) {
        std::vector<V> entries = row.items();
        size_t n = entries.size() < probs.size() ? entries.size() : probs.size();
        out.push_back(exact_dot(entries, probs, n));
    }
    return V::list(std::move(out));
}

V index_of_best(const V& values, const V& sign) {
    long long n = len(values).as_i64();
    V indices = V::list(range_list(0, n, 1));
    // The key of an index is sign * values[i]; the runtime's max keeps the first index
    // on a tie, and a NaN key neither replaces the held index nor is replaced.
    V key(quorin::new_function([sign, values](std::span<const PyValue> args) -> PyResult {
        V i = args.empty() ? V() : V(args[0]);
        return guarded([&] { return sign * values[i]; });
    }));
    return unwrap(quorin::max_with_key(indices.py(), key.py()));
}

std::vector<V> range_list(long long start, long long stop, long long step) {
    std::vector<V> out;
    long long i = start;
    // Stops before a step would leave the 64-bit range as well as at `stop`.
    while (step > 0 ? i < stop : step < 0 && i > stop) {
        out.emplace_back(i);
        if (__builtin_add_overflow(i, step, &i)) break;
    }
    return out;
}

}  // namespace bayes::kit
