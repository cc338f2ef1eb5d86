// Gauss-Hermite quadrature for expectations under a standard normal: the nodes are the
// eigenvalues of the Jacobi matrix of the probabilists' Hermite polynomials (implicit QL
// with shifts), polished by Newton's method on He_n, with weights n! / (n^2 He_{n-1}^2).
#include "procedures/entry.hpp"
#include "procedures/procedures.hpp"
#include "runtime/builtins.hpp"
#include "runtime/math.hpp"

namespace bayes {

using namespace kit;

namespace {

// Builds a table of nodes and weights from a dictionary holding the node count n. The count is
// checked first, then a matrix with zero diagonal and off-diagonal sqrt(k) goes to the eigenvalue
// solver, whose sorted results are refined one by one and turned into weights. A last pass forces
// exact mirror symmetry and relies on that sorting, since it pairs positions i and n - 1 - i.
constexpr int kMaxNodes = 40;
constexpr int kMaxSweeps = 100;

V hypot(const V& x, const V& y) {
    PyValue args[2] = {x.py(), y.py()};
    return unwrap(quorin::math_hypot(args));
}

V copysign(const V& x, const V& y) { return unwrap(quorin::math_copysign(x.py(), y.py())); }

}  // namespace

// Runs He_{k+1} = x He_k - k He_{k-1} upward and returns He_n with He_{n-1}, which also gives the
// derivative n He_{n-1}. For n = 3 and x = 2 the values run 1, 2, 3, 2, so the result is {2, 3}.
std::pair<V, V> hermite_pair(long long n, const V& x) {
    V p0(1.0), p1 = x;
    if (n == 0) return {V(1.0), V(0.0)};
    for (long long k = 1; k < n; ++k) {
        V next = x * p1 - V(k) * p0;
        p0 = p1;
        p1 = next;
    }
    return {p1, p0};
}

V symmetric_tridiagonal_eigen(const V& diag, const V& off) {
    std::vector<V> d = diag.items();
    std::vector<V> e = off.items();
    // The sweep writes e[i + 1] up to index n - 1, one past the given off-diagonal.
    e.push_back(V(0.0));
    const long long n = static_cast<long long>(d.size());
    for (long long l = 0; l < n; ++l) {
        int sweeps = 0;
        for (;;) {
            long long m = l;
            while (m < n - 1) {
                V dd = abs(d[m]) + abs(d[m + 1]);
                // An off-diagonal too small to change its neighbours' sum counts as zero; if that
                // happens at m == l, d[l] has converged.
                if (abs(e[m]) + dd == dd) break;
                ++m;
            }
            if (m == l) break;
            if (++sweeps > kMaxSweeps) raise(PyError::other("ArithmeticError"));
            V g = (d[l + 1] - d[l]) / (V(2.0) * e[l]);
            V r = hypot(g, V(1.0));
            // Giving r the sign of g keeps the divisor at least 1 in magnitude.
            g = (d[m] - d[l]) + e[l] / (g + copysign(r, g));
            V s(1.0), c(1.0), p(0.0);
            bool underflow = false;
            for (long long i = m - 1; l <= i; --i) {
                V f = s * e[i];
                V b = c * e[i];
                r = hypot(f, g);
                e[i + 1] = r;
                // Dividing by r is impossible here, so the pending shift p is undone and the
                // search for a split restarts.
                if (r == V(0.0)) {
                    d[i + 1] = d[i + 1] - p;
                    e[m] = V(0.0);
                    underflow = true;
                    break;
                }
                s = f / r;
                c = g / r;
                g = d[i + 1] - p;
                r = (d[i] - g) * s + (V(2.0) * c) * b;
                p = s * r;
                d[i + 1] = g + p;
                g = c * r - b;
            }
            if (underflow) continue;
            d[l] = d[l] - p;
            e[l] = g;
            e[m] = V(0.0);
        }
    }
    return unwrap(quorin::builtin_sorted(V::list(std::move(d)).py(), false));
}

V gauss_hermite_rule_body(const V& count) {
    V n_value = require_whole_number(count, "the number of nodes", 1);
    if (V(kMaxNodes) < n_value) raise_value("at most 40 nodes");
    const long long n = n_value.as_i64();
    std::vector<V> diag(static_cast<size_t>(n), V(0.0));
    std::vector<V> off;
    for (long long k = 1; k < n; ++k) off.push_back(sqrt(V(k)));
    V eig = symmetric_tridiagonal_eigen(V::list(std::move(diag)), V::list(std::move(off)));
    std::vector<V> nodes, weights;
    for (V x : eig.items()) {
        for (int round = 0; round < 3; ++round) {
            auto [p, q] = hermite_pair(n, x);
            if (q == V(0)) break;
            x = x - p / (n_value * q);
        }
        // x may have moved since the last evaluation, and the weight needs He_{n-1} at the final
        // node. For n = 2, x = 1 it is 2 / (4 * 1) = 0.5.
        auto [p, q] = hermite_pair(n, x);
        nodes.push_back(x);
        if (1 < n) {
            V log_scale = lgamma(n_value + V(1)) - V(2) * log(n_value);
            weights.push_back(exp(log_scale - V(2) * log(abs(q))));
        } else {
            weights.push_back(V(1.0));
        }
    }
    for (long long i = 0; i < n / 2; ++i) {
        long long j = n - 1 - i;
        V h = V(0.5) * (nodes[j] - nodes[i]);
        V w = V(0.5) * (weights[i] + weights[j]);
        nodes[i] = -h;
        nodes[j] = h;
        weights[i] = w;
        weights[j] = w;
    }
    // The pairing loop skips the middle node of an odd rule, which is zero by symmetry.
    if (n % 2 != 0) nodes[n / 2] = V(0.0);
    return V::dict({{"nodes", V::list(std::move(nodes))}, {"weights", V::list(std::move(weights))}});
}

PyResult gauss_hermite_rule(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V n = d["n"];
        return gauss_hermite_rule_body(n);
    });
}

}  // namespace bayes
