// The Dirichlet-multinomial model: the conjugate posterior of category probabilities
// and the marginal probability of a count vector.
#include <cmath>
#include <limits>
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

// t(a, n) = ln Gamma(a + n) - ln Gamma(a) - ln n! for a concentration below 10, with a bound on
// its error: ln(a / n) to first order for a tiny a, free of the terms of size n ln n that its
// log-gammas carry: from n = 10 on as (a - 1) ln(n + 1) + D(n + 1, a - 1) - ln Gamma(a), D as in
// log_gamma_rise_remainder. A count past 2^53 is rounded to n.hi; its slope (a - 1) / n bounds that.
kernels::Bounded small_share(double a, const DoubleDouble& n) {
    constexpr double kEps = 1.1102230246251565e-16;
    const double nv = n.hi;
    if (nv == 0.0 || a == 1.0) return {0.0, 0.0};
    if (nv < 10.0) {
        const kernels::Bounded rise = kernels::log_gamma_rise(a, nv);
        const double factorial = kernels::lgamma(nv + 1.0);
        const double value = rise.value - factorial;
        return {value, rise.error + 4.0 * kEps * (std::fabs(factorial) + std::fabs(value))};
    }
    const DoubleDouble n1 = n + DoubleDouble(1.0);
    const kernels::Bounded d = kernels::log_gamma_rise_remainder(n1.hi, a - 1.0);
    const double lead = (a - 1.0) * std::log(n1.hi);
    const double own = kernels::lgamma(a);
    const double value = (lead + d.value) - own;
    return {value, d.error + 4.0 * kEps * (std::fabs(lead) + std::fabs(own) + std::fabs(value)) +
                       2.0 * (std::fabs(n1.lo) + std::fabs(n.lo)) * std::fabs(a - 1.0) / nv};
}

// The log evidence as sum over j of t(a_j, n_j) - t(A, N), t as in small_share, each share
// formed where it holds: concentrations below 10 (a tiny one beside a count of 2^63 gives
// ln(a / n)) alone, and those from 10 on, whose log-gammas of size a ln a would cancel against
// those of A, with A's as
//   sum over them of (n_j ln(a_j / A) + D(a_j, n_j) - ln n_j!) - M ln A - D(A, N) + ln N!,
// M the counts of the small ones; the factorials and logarithms in double-double. Nothing where
// its bound of error exceeds what the result may carry.
std::optional<double> log_evidence_split(const std::vector<double>& alphas, const std::vector<DoubleDouble>& counts,
                                         const DoubleDouble& A) {
    constexpr double kEps = 1.1102230246251565e-16;
    DoubleDouble N;
    for (const DoubleDouble& n : counts) N = N + n;
    if (!(N.hi > 0.0) || !std::isfinite(A.hi) || !std::isfinite(N.hi)) return std::nullopt;
    kernels::CancellingSum sum;
    double plain = 0.0, size = 0.0, error = 0.0;
    auto add_plain = [&](const kernels::Bounded& x, double sign) {
        plain += sign * x.value;
        size += std::fabs(x.value);
        error += x.error;
    };
    if (A.hi < 10.0) {
        for (std::size_t j = 0; j < alphas.size() && j < counts.size(); ++j) {
            kernels::spend(20);
            add_plain(small_share(alphas[j], counts[j]), 1.0);
        }
        add_plain(small_share(A.hi, N), -1.0);
        // the rounding of A moves t(A, N) by |A.lo| (psi(A + N) - psi(A))
        error += std::fabs(A.lo) / A.hi + std::fabs(A.lo) * std::log1p(N.hi / A.hi);
    } else {
        DoubleDouble small_counts;
        for (std::size_t j = 0; j < alphas.size() && j < counts.size(); ++j) {
            kernels::spend(40);
            const double a = alphas[j];
            const DoubleDouble& n = counts[j];
            if (!(n.hi > 0.0)) continue;
            if (a < 10.0) {
                add_plain(small_share(a, n), 1.0);
                small_counts = small_counts + n;
                continue;
            }
            sum.add_log_gamma(n + DoubleDouble(1.0), -1.0);
            sum.add(-(n * kernels::log_ratio_dd(A, DoubleDouble(a))));
            add_plain(kernels::log_gamma_rise_remainder(a, n.hi), 1.0);
            error += std::fabs(n.lo) * (n.hi / a + 1.0 / a);
        }
        if (small_counts.hi > 0.0) sum.add(-(small_counts * kernels::log_dd(A)));
        sum.add_log_gamma(N + DoubleDouble(1.0));
        add_plain(kernels::log_gamma_rise_remainder(A.hi, N.hi), -1.0);
        // the rounding of A and N in D(A, N): its slopes are below (N / A)^2 and N / A
        error += (N.hi / A.hi) * (N.hi / A.hi) * std::fabs(A.lo) + (N.hi / A.hi + 1.0 / A.hi) * std::fabs(N.lo);
    }
    sum.add(DoubleDouble(plain));
    const double value = sum.total().value();
    error += sum.error_bound() + 4.0 * kEps * (size + std::fabs(plain));
    if (!(std::isfinite(value) && error <= evidence_log_tolerance(value))) return std::nullopt;
    return value;
}

// ln N! - sum ln n_j! + ln Gamma(A) - ln Gamma(A + N) + sum (ln Gamma(a_j + n_j) - ln Gamma(a_j)),
// every argument exact and every log-gamma in double-double (from the log-betas where only
// they hold it), into `out`; false (and nothing computed) where the sum in doubles,
// `in_doubles`, is already good to 1e-11.
bool log_evidence_in_double_double(const std::vector<double>& alphas, const std::vector<double>& counts,
                                   const std::vector<DoubleDouble>& exact_counts, double in_doubles, double& out) {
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
    if (!otherwise) otherwise = log_evidence_split(alphas, exact_counts, A);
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
        const DirichletInputs inputs = require_dirichlet_inputs(alpha, counts);
        const V &a = inputs.concentrations, &n = inputs.counts;
        std::vector<V> as = a.items(), ns = n.items();
        // (a log-gamma beyond the doubles, of a total concentration of 1e307, is left to the
        // forms below, which do without it)
        const PyResult plain = guarded([&] {
            V N = fsum(n);
            V A = fsum(a);
            std::vector<V> log_factorials;
            for (const V& nj : ns) log_factorials.push_back(lgamma(nj + V(1)));
            // The log of the multinomial coefficient N! / (n_1! ... n_k!).
            V u = lgamma(N + V(1)) - fsum(log_factorials);
            V v = u + lgamma(A);
            V w = v - lgamma(A + N);
            std::vector<V> ratios;
            for (size_t j = 0; j < as.size() && j < ns.size(); ++j) {
                ratios.push_back(lgamma(as[j] + ns[j]) - lgamma(as[j]));
            }
            return w + fsum(ratios);
        });
        if (!plain.ok() && quorin::work_budget().exhausted) raise(plain.error());
        V L = plain.ok() ? V(plain.value()) : V(std::numeric_limits<double>::quiet_NaN());
        // Where the log-gammas are so large (or their arguments so rounded) that their sum
        // cannot be held to 1e-11, it is carried in double-double instead.
        std::vector<double> alpha_values, count_values;
        for (const V& aj : as) alpha_values.push_back(to_float(aj).float_value());
        for (const V& nj : ns) count_values.push_back(to_float(nj).float_value());
        std::vector<DoubleDouble> exact_counts;
        for (const V& nj : ns) exact_counts.push_back(whole_dd(nj));
        double carried = 0.0;
        bool is_carried = false;
        const PyResult in_double_double = guarded([&] {
            is_carried =
                log_evidence_in_double_double(alpha_values, count_values, exact_counts, L.float_value(), carried);
            return V(0);
        });
        if (!in_double_double.ok()) {
            // the plain sum's own refusal where it had one and nothing else holds the evidence
            if (!plain.ok() && !quorin::work_budget().exhausted) raise(plain.error());
            raise(in_double_double.error());
        }
        if (is_carried) L = V(carried);
        return V::dict({{"probability", exp(L)}, {"log_probability", L}});
    });
}

}  // namespace bayes
