// Uncertainty of linear combinations: independent sums, correlated combinations, and
// linear propagation of a whole covariance matrix, with the covariance check they share.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "procedures/entry.hpp"
#include "procedures/procedures.hpp"

namespace bayes {

using namespace kit;

namespace {

std::vector<V> ones(const V& n) { return std::vector<V>(static_cast<size_t>(n.as_i64()), V(1.0)); }

constexpr double kSmallestNormal = 2.2250738585072014e-308;

// Whether c_i c_j, u_i s and c_i u_i stay normal doubles (or are 0 from a 0 factor): a
// coefficient of 1e-200 beside an uncertainty of 1e200 has a square that underflows although
// the contribution c u = 1 does not.
bool contributions_in_range(const std::vector<V>& c, const std::vector<V>& u, const std::vector<V>& contributions,
                            const V& scale) {
    auto kept = [](double x, bool nonzero) {
        return std::isfinite(x) && (!nonzero || std::fabs(x) >= kSmallestNormal);
    };
    const double s = scale.float_value();
    for (size_t i = 0; i < c.size(); ++i) {
        const double ci = c[i].float_value(), ui = u[i].float_value();
        if (!kept(contributions[i].float_value(), ci != 0.0 && ui != 0.0) || !kept(ui * s, ui != 0.0)) return false;
        for (size_t j = 0; j < c.size(); ++j) {
            const double cj = c[j].float_value();
            if (!kept(ci * cj, ci != 0.0 && cj != 0.0)) return false;
        }
    }
    return true;
}

// sqrt(sum c_i c_j u_i u_j r_ij) from the contributions c_i u_i written as a mantissa times a
// power of two: each mantissa product below 1 in size, the largest exponent joined back last.
// A root beyond the largest double is infinite (null in the answer), one below the smallest 0.
double scaled_correlated_root(const std::vector<V>& c, const std::vector<V>& u, const std::vector<std::vector<V>>& r) {
    const size_t size = c.size();
    std::vector<double> mantissa(size);
    std::vector<int> exponent(size);
    int top = std::numeric_limits<int>::min();
    for (size_t i = 0; i < size; ++i) {
        int ec = 0, eu = 0;
        const double mc = std::frexp(c[i].float_value(), &ec), mu = std::frexp(u[i].float_value(), &eu);
        mantissa[i] = mc * mu;
        exponent[i] = ec + eu;
        if (mantissa[i] != 0.0) top = std::max(top, exponent[i]);
    }
    if (top == std::numeric_limits<int>::min()) return 0.0;
    std::vector<V> t(size), terms;
    for (size_t i = 0; i < size; ++i) t[i] = V(std::ldexp(mantissa[i], exponent[i] - top));
    for (size_t i = 0; i < size; ++i)
        for (size_t j = 0; j < size; ++j) terms.push_back((t[i] * t[j]) * r[i][j]);
    const double variance = std::fmax(0.0, fsum(terms).float_value());
    return std::ldexp(std::sqrt(variance), top);
}

}  // namespace

V require_covariance_matrix(const V& matrix, std::string_view description) {
    auto refuse = [&](const char* tail) { raise_value(std::string(description) + tail); };
    std::vector<V> rows = matrix.items();
    std::vector<std::vector<V>> S;
    for (const V& row : rows) S.push_back(row.items());
    V n = len(matrix);
    const size_t size = S.size();
    bool not_square = false;
    for (const V& row : rows) not_square = (!(len(row) == n)) || not_square;
    if (not_square) refuse(" must be square");

    std::vector<V> diagonal;
    for (size_t i = 0; i < size; ++i) diagonal.push_back(abs(S[i][i]));
    V scale = vmax(V(1.0), vmax(V::list(diagonal)));

    for (size_t i = 0; i < size; ++i) {
        for (size_t j = 0; j < i; ++j) {
            if (V(1e-12) * scale < abs(S[i][j] - S[j][i])) refuse(" must be symmetric");
        }
    }

    // Cholesky factorisation that lets zero pivots through: a semi-definite matrix has
    // them, and the entries below such a pivot must then vanish.
    std::vector<std::vector<V>> L(size, std::vector<V>(size, V(0.0)));
    for (size_t j = 0; j < size; ++j) {
        std::vector<V> squares;
        for (size_t k = 0; k < j; ++k) squares.push_back(pow(L[j][k], V(2)));
        V d = S[j][j] - fsum(squares);
        if (d < (-V(1e-12)) * scale) refuse(" must be positive semi-definite");
        L[j][j] = sqrt(vmax(d, V(0.0)));
        for (size_t i = j + 1; i < size; ++i) {
            std::vector<V> products;
            for (size_t k = 0; k < j; ++k) products.push_back(L[i][k] * L[j][k]);
            V r = S[i][j] - fsum(products);
            if (V(1e-15) * scale < L[j][j]) {
                L[i][j] = r / L[j][j];
            } else if (V(1e-9) * scale < abs(r)) {
                refuse(" must be positive semi-definite");
            }
        }
    }
    return matrix;
}

V uncertainty_sum_body(const V& values, const V& uncertainties, const V& coefficients) {
    V x = require_number_list(values, "the values", V(), 1);
    V u = require_number_list(uncertainties, "the uncertainties", len(x), 1);
    V c = coefficients.is_none() ? V::list(ones(len(x)))
                                 : require_number_list(coefficients, "the coefficients", len(x), 1);
    std::vector<V> xs = x.items(), us = u.items(), cs = c.items();
    bool negative = false;
    for (const V& ui : us) negative = (ui < V(0)) || negative;
    if (negative) raise_value("standard uncertainties must not be negative");
    std::vector<V> terms, contributions;
    for (size_t i = 0; i < xs.size(); ++i) terms.push_back(cs[i] * xs[i]);
    for (size_t i = 0; i < us.size(); ++i) contributions.push_back(cs[i] * us[i]);
    return V::dict({{"value", fsum(terms)}, {"uncertainty", root_sum_squares(contributions)}});
}

V uncertainty_linear_correlated_body(const V& values, const V& uncertainties, const V& correlation,
                                     const V& coefficients) {
    V x = require_number_list(values, "the values", V(), 1);
    V n = len(x);
    V u = require_number_list(uncertainties, "the uncertainties", n, 1);
    V c = coefficients.is_none() ? V::list(ones(n)) : require_number_list(coefficients, "the coefficients", n, 1);
    V R = require_matrix(correlation, "the correlation matrix", n, n);
    std::vector<V> xs = x.items(), us = u.items(), cs = c.items();
    std::vector<std::vector<V>> r;
    for (const V& row : R.items()) r.push_back(row.items());
    const size_t size = xs.size();

    bool negative = false;
    for (const V& ui : us) negative = (ui < V(0)) || negative;
    if (negative) raise_value("uncertainties must not be negative");
    const char* form = "a correlation matrix has ones on the diagonal and entries between -1 and 1";
    bool off_diagonal = false;
    for (size_t i = 0; i < size; ++i) off_diagonal = (V(1e-12) < abs(r[i][i] - V(1))) || off_diagonal;
    if (off_diagonal) raise_value(form);
    bool too_large = false;
    for (const auto& row : r)
        for (const V& entry : row) too_large = (V(1) < abs(entry)) || too_large;
    if (too_large) raise_value(form);
    require_covariance_matrix(R, "the correlation matrix");

    // Uncertainties scaled by a power of two, so that their products do not underflow.
    std::vector<V> contributions;
    for (size_t i = 0; i < size; ++i) contributions.push_back(cs[i] * us[i]);
    V scale = power_of_two_scale(contributions);
    std::vector<V> products;
    for (size_t i = 0; i < size; ++i) products.push_back(cs[i] * xs[i]);
    V value = fsum(products);
    if (!contributions_in_range(cs, us, contributions, scale)) {
        return V::dict({{"value", value}, {"uncertainty", V(scaled_correlated_root(cs, us, r))}});
    }
    std::vector<V> terms;
    for (size_t i = 0; i < size; ++i)
        for (size_t j = 0; j < size; ++j)
            terms.push_back((((cs[i] * cs[j]) * (us[i] * scale)) * (us[j] * scale)) * r[i][j]);
    V variance = fsum(terms);
    return V::dict({{"value", value}, {"uncertainty", sqrt(vmax(V(0.0), variance)) / scale}});
}

V covariance_propagation_linear_body(const V& matrix, const V& covariance) {
    V A_in = require_matrix(matrix, "the sensitivity matrix", V(), V());
    std::vector<std::vector<V>> A;
    for (const V& row : A_in.items()) A.push_back(row.items());
    const size_t p = A.size(), m = A[0].size();
    V sigma_in =
        require_matrix(covariance, "the covariance matrix", V(static_cast<long long>(m)), V(static_cast<long long>(m)));
    require_covariance_matrix(sigma_in, "the covariance matrix");
    std::vector<std::vector<V>> S;
    for (const V& row : sigma_in.items()) S.push_back(row.items());

    // The products run on A D^-1 E and D S D with powers of two: D brings the diagonal of the
    // covariance near 1 and E each row of A near 1, so that no product underflows or overflows
    // on the way to an entry that is itself in range (A = [[1e192], [5e-119]] with S = [[5e-214]]
    // would otherwise lose one mirrored entry to 0 and halve the other). Where nothing leaves the
    // range the scaled products are exactly the plain ones times a power of two.
    std::vector<int> half_exponent(m, 0), row_exponent(p, 0);
    for (size_t k = 0; k < m; ++k) {
        const double diagonal = std::fabs(S[k][k].float_value());
        if (diagonal > 0.0) half_exponent[k] = std::ilogb(diagonal) / 2;
    }
    for (size_t i = 0; i < p; ++i) {
        int top = std::numeric_limits<int>::min();
        for (size_t k = 0; k < m; ++k) {
            const double a = A[i][k].float_value();
            if (a != 0.0) top = std::max(top, std::ilogb(a) + half_exponent[k]);
        }
        row_exponent[i] = top == std::numeric_limits<int>::min() ? 0 : top;
    }
    std::vector<std::vector<V>> As(p, std::vector<V>(m)), Ss(m, std::vector<V>(m));
    for (size_t i = 0; i < p; ++i)
        for (size_t k = 0; k < m; ++k)
            As[i][k] = V(std::ldexp(A[i][k].float_value(), half_exponent[k] - row_exponent[i]));
    for (size_t k = 0; k < m; ++k)
        for (size_t l = 0; l < m; ++l)
            Ss[k][l] = V(std::ldexp(S[k][l].float_value(), -half_exponent[k] - half_exponent[l]));

    std::vector<std::vector<V>> B(p, std::vector<V>(m));
    for (size_t i = 0; i < p; ++i)
        for (size_t j = 0; j < m; ++j) {
            std::vector<V> terms;
            for (size_t k = 0; k < m; ++k) terms.push_back(As[i][k] * Ss[k][j]);
            B[i][j] = fsum(terms);
        }
    std::vector<std::vector<V>> Y(p, std::vector<V>(p));
    for (size_t i = 0; i < p; ++i)
        for (size_t j = 0; j < p; ++j) {
            std::vector<V> terms;
            for (size_t k = 0; k < m; ++k) terms.push_back(B[i][k] * As[j][k]);
            Y[i][j] = fsum(terms);
        }
    // Each mirrored entry was rounded on its own: make the result exactly symmetric.
    for (size_t i = 0; i < p; ++i)
        for (size_t j = 0; j < i; ++j) {
            V a = V(0.5) * (Y[i][j] + Y[j][i]);
            Y[i][j] = a;
            Y[j][i] = a;
        }
    std::vector<V> rows, uncertainties;
    for (size_t i = 0; i < p; ++i) {
        uncertainties.push_back(V(std::ldexp(sqrt(vmax(V(0.0), Y[i][i])).float_value(), row_exponent[i])));
        std::vector<V> row;
        for (size_t j = 0; j < p; ++j)
            row.push_back(V(std::ldexp(Y[i][j].float_value(), row_exponent[i] + row_exponent[j])));
        rows.push_back(V::list(std::move(row)));
    }
    return V::dict(
        {{"output_covariance", V::list(std::move(rows))}, {"uncertainties", V::list(std::move(uncertainties))}});
}

PyResult uncertainty_sum(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V values = d["values"], uncertainties = d["uncertainties"];
        V coefficients = d.get("coefficients", V());
        return uncertainty_sum_body(values, uncertainties, coefficients);
    });
}

PyResult uncertainty_linear_correlated(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V values = d["values"], uncertainties = d["uncertainties"], correlation = d["correlation"];
        V coefficients = d.get("coefficients", V());
        return uncertainty_linear_correlated_body(values, uncertainties, correlation, coefficients);
    });
}

PyResult covariance_propagation_linear(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V matrix = d["matrix"], covariance = d["covariance"];
        return covariance_propagation_linear_body(matrix, covariance);
    });
}

}  // namespace bayes
