// The Dirichlet-multinomial model: the conjugate posterior of category probabilities
// and the marginal probability of a count vector.
#include <cmath>
#include <optional>
#include <vector>

#include "kit/double_double.hpp"
#include "kit/double_kernels.hpp"
#include "procedures/entry.hpp"
#include "procedures/overflow.hpp"
#include "procedures/procedures.hpp"

namespace bayes {

using namespace kit;

DirichletInputs require_dirichlet_inputs(const V& concentrations, const V& counts) {
    V c = require_number_list(concentrations, "the prior concentrations", V(), 2);
    V m = len(c);
    V n = require_number_list(counts, "the counts", m, 1);
    bool bad = false;
    for (const V& v : c.items()) bad = (v <= V(0)) || bad;  // all are compared first
    if (bad) raise_value("Dirichlet concentrations must be positive");
    for (const V& v : n.items()) {
        bool flag = v < V(0);
        if (!flag) flag = !(to_int(v) == v);
        bad = flag || bad;
    }
    if (bad) raise_value("counts must be whole numbers >= 0");
    return {c, n};
}

namespace {

using kernels::DoubleDouble;

// What a log evidence may carry: beyond e^-745, where the evidence is 0 whatever its last
// digits, 1e-11 of itself, so that an ordinary log evidence of -1e6 from log-gammas of 1e20 is
// answered instead of refused.
double evidence_log_tolerance(double log_value) {
    return std::fabs(log_value) > 745.0 ? 1e-11 * std::fabs(log_value) : kernels::log_result_tolerance(log_value);
}

// The same from log-betas, whose large terms cancel analytically (with a concentration of
// 1e300 the log-gammas are of size 7e302): ln N + ln B(A, N) - sum over n_j > 0 of
// (ln n_j + ln B(a_j, n_j)). Nothing where its bound of error exceeds what the result may carry.
std::optional<double> log_evidence_from_log_betas(const std::vector<double>& alphas, const std::vector<double>& counts,
                                                  const DoubleDouble& A, const DoubleDouble& N) {
    constexpr double kEps = 1.1102230246251565e-16;
    if (!(N.hi > 0.0)) return std::nullopt;
    const kernels::Bounded whole = kernels::log_beta_bounded(A, N);
    const double log_n = std::log(N.hi) + N.lo / N.hi;
    // each logarithm good to a unit, each partial sum rounded once
    double value = log_n + whole.value;
    double error = whole.error + kEps * (std::fabs(log_n) + std::fabs(value));
    for (std::size_t j = 0; j < alphas.size() && j < counts.size(); ++j) {
        if (!(counts[j] > 0.0)) continue;
        const kernels::Bounded part = kernels::log_beta_bounded(alphas[j], counts[j]);
        const double log_count = std::log(counts[j]);
        const double partial = value - log_count;
        value = partial - part.value;
        error += part.error + kEps * (std::fabs(log_count) + std::fabs(partial) + std::fabs(value));
    }
    if (!(std::isfinite(value) && error <= evidence_log_tolerance(value))) return std::nullopt;
    return value;
}

// The same where every concentration of a non-zero count is at least 10, from the rises of the
// log-gammas, whose terms of size a ln a cancel analytically (D as in log_gamma_rise_remainder):
//   ln N! - sum ln n_j! + sum n_j ln(a_j / A) + sum D(a_j, n_j) - D(A, N),
// the factorials and the logarithms of the shares in double-double (a share within 1e-9 of 1
// times a count of 5e5). Concentrations of 1e228 and 1e220 with counts of 5e5 and 3 give -22.3,
// where the log-betas of size 2.6e8 keep none of its digits.
std::optional<double> log_evidence_from_rises(const std::vector<double>& alphas, const std::vector<double>& counts,
                                              const DoubleDouble& A, const DoubleDouble& N) {
    constexpr double kEps = 1.1102230246251565e-16;
    if (!(A.hi >= 10.0 && std::isfinite(A.hi) && N.hi > 0.0)) return std::nullopt;
    kernels::CancellingSum sum;
    sum.add_log_gamma(N + DoubleDouble(1.0));
    double rises = 0.0, size = 0.0, error = 0.0;
    for (std::size_t j = 0; j < alphas.size() && j < counts.size(); ++j) {
        if (!(counts[j] > 0.0)) continue;
        if (!(alphas[j] >= 10.0)) return std::nullopt;
        kernels::spend(40);
        sum.add_log_gamma(kernels::exact_sum(counts[j], 1.0), -1.0);
        sum.add(-(DoubleDouble(counts[j]) * kernels::log_ratio_dd(A, DoubleDouble(alphas[j]))));
        const kernels::Bounded d = kernels::log_gamma_rise_remainder(alphas[j], counts[j]);
        rises += d.value;
        size += std::fabs(d.value);
        error += d.error;
    }
    const kernels::Bounded whole = kernels::log_gamma_rise_remainder(A.hi, N.hi);
    rises -= whole.value;
    size += std::fabs(whole.value);
    // the rounding of A moves D(A, N) by about (N / A)^2 |lo| / 2
    error += whole.error + (N.hi / A.hi) * (N.hi / A.hi) * std::fabs(A.lo);
    sum.add(DoubleDouble(rises));
    const double value = sum.total().value();
    error += sum.error_bound() + 2.0 * kEps * (size + std::fabs(rises));
    if (!(std::isfinite(value) && error <= evidence_log_tolerance(value))) return std::nullopt;
    return value;
}

// ln N! - sum ln n_j! + ln Gamma(A) - ln Gamma(A + N) + sum (ln Gamma(a_j + n_j) - ln Gamma(a_j)),
// every argument exact and every log-gamma in double-double (from the log-betas where only
// they hold it), into `out`; false (and nothing computed) where the sum in doubles,
// `in_doubles`, is already good to 1e-11.
bool log_evidence_in_double_double(const std::vector<double>& alphas, const std::vector<double>& counts,
                                   double in_doubles, double& out) {
    DoubleDouble A, N;
    for (double a : alphas) A = A + DoubleDouble(a);
    for (double n : counts) N = N + DoubleDouble(n);
    double rounding = kernels::log_gamma_rounding({N + DoubleDouble(1.0), A, A + N});
    for (std::size_t j = 0; j < alphas.size() && j < counts.size(); ++j) {
        rounding += kernels::log_gamma_rounding(
            {kernels::exact_sum(counts[j], 1.0), kernels::exact_sum(alphas[j], counts[j]), alphas[j]});
    }
    if (rounding <= evidence_log_tolerance(in_doubles)) return false;
    kernels::CancellingSum sum;
    sum.add_log_gamma(N + DoubleDouble(1.0));
    sum.add_log_gamma(A);
    sum.add_log_gamma(A + N, -1.0);
    for (std::size_t j = 0; j < alphas.size() && j < counts.size(); ++j) {
        if (alphas[j] == 1.0) continue;  // ln Gamma(1 + n_j) - ln n_j! - ln Gamma(1) is 0
        sum.add_log_gamma(kernels::exact_sum(counts[j], 1.0), -1.0);
        sum.add_log_gamma(kernels::exact_sum(alphas[j], counts[j]));
        sum.add_log_gamma(alphas[j], -1.0);
    }
    std::optional<double> otherwise = log_evidence_from_log_betas(alphas, counts, A, N);
    if (!otherwise) otherwise = log_evidence_from_rises(alphas, counts, A, N);
    out = kernels::settled_log(sum, evidence_log_tolerance(sum.total().hi), otherwise);
    return true;
}

}  // namespace

PyResult dirichlet_multinomial_posterior(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V alpha = d["alpha"], counts = d["counts"];
        auto [a, n] = require_dirichlet_inputs(alpha, counts);
        std::vector<V> as = a.items(), ns = n.items();
        std::vector<V> p;
        for (size_t j = 0; j < as.size() && j < ns.size(); ++j) p.push_back(as[j] + ns[j]);
        V S = fsum(p);
        std::vector<V> means, variances;
        for (const V& pj : p) means.push_back(pj / S);
        // S - p_j cancels where p_j holds most of S (at most one j does): there it is the sum
        // of the others. Where S^2 or a product leaves the normal range, the variance is taken
        // from the shares p_j / S instead, which stay in it.
        const V half = V(0.5) * S;
        const V denominator = (S * S) * (S + V(1));
        const bool denominator_normal = isfinite(denominator) && V(2.2250738585072014e-308) <= denominator;
        for (size_t j = 0; j < p.size(); ++j) {
            const V& pj = p[j];
            V rest = S - pj;
            if (half < pj) {
                std::vector<V> others;
                for (size_t i = 0; i < p.size(); ++i) {
                    if (i != j) others.push_back(p[i]);
                }
                rest = fsum(others);
            }
            V numerator = pj * rest;
            const bool numerator_normal = isfinite(numerator) && V(2.2250738585072014e-308) <= numerator;
            if (denominator_normal && (numerator_normal || rest == V(0.0))) {
                variances.push_back(numerator / denominator);
            } else {
                variances.push_back(((pj / S) * (rest / S)) / (S + V(1)));
            }
        }
        return V::dict({{"post_alpha", V::list(p)},
                        {"posterior_means", V::list(std::move(means))},
                        {"posterior_variances", V::list(std::move(variances))}});
    });
}

PyResult dirichlet_multinomial_evidence(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V alpha = d["alpha"], counts = d["counts"];
        auto [a, n] = require_dirichlet_inputs(alpha, counts);
        V N = fsum(n);
        V A = fsum(a);
        std::vector<V> log_factorials;
        for (const V& nj : n.items()) log_factorials.push_back(lgamma(nj + V(1)));
        // The log of the multinomial coefficient N! / (n_1! ... n_k!).
        V u = lgamma(N + V(1)) - fsum(log_factorials);
        V v = u + lgamma(A);
        V w = v - lgamma(A + N);
        std::vector<V> as = a.items(), ns = n.items();
        std::vector<V> ratios;
        for (size_t j = 0; j < as.size() && j < ns.size(); ++j) {
            ratios.push_back(lgamma(as[j] + ns[j]) - lgamma(as[j]));
        }
        V L = w + fsum(ratios);
        // Where the log-gammas are so large (or their arguments so rounded) that their sum
        // cannot be held to 1e-11, it is carried in double-double instead.
        std::vector<double> alpha_values, count_values;
        for (const V& aj : as) alpha_values.push_back(to_float(aj).float_value());
        for (const V& nj : ns) count_values.push_back(to_float(nj).float_value());
        double carried = 0.0;
        if (log_evidence_in_double_double(alpha_values, count_values, L.float_value(), carried)) L = V(carried);
        return V::dict({{"probability", exp(L)}, {"log_probability", L}});
    });
}

}  // namespace bayes
