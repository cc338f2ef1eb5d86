// What information and risk are worth: the expected value of sample information of an
// imperfect test, and certainty equivalents of a lottery under logarithmic and
// exponential utility.
#include <cmath>
#include <optional>
#include <vector>

#include "kit/double_double.hpp"
#include "kit/double_kernels.hpp"
#include "procedures/entry.hpp"
#include "procedures/procedures.hpp"
#include "runtime/math.hpp"

namespace bayes {

using namespace kit;

namespace {

constexpr const char* kUtilityOutOfRange =
    "the expected utility lies beyond the range of numbers: the outcomes reach too far below "
    "zero for this risk tolerance";

// E[x] - CE is never negative for a concave utility (Jensen's inequality); where the
// two agree to the last bits the difference of their roundings may come out as a tiny
// negative number, which is reported as the exact 0 it stands for.
V risk_premium(const V& expected_value, const V& certainty_equivalent) {
    V premium = expected_value - certainty_equivalent;
    return premium < V(0) ? V(0.0) : premium;
}

// e^u - 1 - u without the cancellation of its three terms near 0.
double expm1mx(double u) {
    if (!(std::fabs(u) < 0.5)) return std::expm1(u) - u;
    double term = 0.5 * u * u, sum = 0.0;
    for (int k = 3; k < 60; ++k) {
        sum += term;
        if (std::fabs(term) <= 1e-17 * sum) break;
        term *= u / k;
    }
    return sum;
}

// Whether E[x] - CE, formed from two rounded numbers, may have lost its digits: a premium
// below 1e-2 of the larger keeps no more than the rounding of either.
bool premium_cancels(const V& expected_value, const V& certainty_equivalent, const V& premium) {
    const double scale =
        std::fmax(std::fabs(expected_value.float_value()), std::fabs(certainty_equivalent.float_value()));
    return std::isfinite(scale) && !(premium.float_value() > 1e-2 * scale);
}

constexpr int kPremiumShift = 600;

// The outcome of the largest probability (the first on a tie): the centre from which the
// spread is measured. Differences from an outcome are exact where they are small, and from
// the most probable one the square of the mean difference stays below the mean square.
double pivot_outcome(const std::vector<V>& x, const std::vector<V>& p) {
    size_t k = 0;
    for (size_t i = 1; i < p.size(); ++i) {
        if (p[k].float_value() < p[i].float_value()) k = i;
    }
    return x[k].float_value();
}

// E[x] - exp(E[ln x]) near the centre c: with e_i = x_i / c - 1 and
// T = sum p_i (ln(1 + e_i) - e_i) <= 0, m = sum p_i e_i, the premium is -c (T + (e^(T + m) - 1 - (T + m))),
// which holds for any c; c is an outcome, so that no rounding of the expected value enters. T is summed 2^600
// above its size so that the products of tiny probabilities and tiny terms do not underflow.
std::optional<double> log_utility_premium(const std::vector<V>& x, const std::vector<V>& p, double c) {
    if (!(c > 0.0) || !std::isfinite(c)) return std::nullopt;
    kernels::spend(12 * x.size());
    const double log_c = std::log(c);
    std::vector<V> scaled_terms, shares;
    for (size_t i = 0; i < x.size(); ++i) {
        const double pi = p[i].float_value(), xi = x[i].float_value();
        if (!(pi > 0.0)) continue;
        const double e = (xi - c) / c;
        const double g = std::fabs(e) < 0.5 ? kernels::log1pmx(e) : (std::log(xi) - log_c) - e;
        scaled_terms.push_back(V(pi * std::ldexp(g, kPremiumShift)));
        shares.push_back(V(pi * e));
    }
    // The probabilities may miss 1 by up to 1e-9: with P = sum p_i the certainty equivalent is
    // c^P e^(m + T), which adds (P - 1) (ln c - 1) to T + h; P - 1 is summed exactly.
    std::vector<V> ps;
    for (const V& pi : p) ps.push_back(pi);
    ps.push_back(V(-1.0));
    const double short_of_one = fsum(ps).float_value();
    const double scaled_t = fsum(scaled_terms).float_value();
    const double t = std::ldexp(scaled_t, -kPremiumShift);
    const double u = short_of_one * log_c + fsum(shares).float_value() + t;
    const double inner =
        (scaled_t + std::ldexp(expm1mx(u), kPremiumShift)) + std::ldexp(short_of_one * (log_c - 1.0), kPremiumShift);
    int exponent = 0;
    const double mantissa = std::frexp(c, &exponent);
    const double premium = -std::ldexp(mantissa * inner, exponent - kPremiumShift);
    if (!std::isfinite(premium)) return std::nullopt;
    // Below 0 only where the probabilities miss 1 (never for a concave utility): 0, as the
    // plain difference is reported.
    if (!(premium > 0.0)) return 0.0;
    return premium;
}

// E[x] - CE under exponential utility near the centre c: with b_i = (c - x_i) / R,
// H = sum p_i (e^b_i - 1 - b_i) >= 0 and m = sum p_i b_i, the premium is
// R (H + ln(1 + m + H) - (m + H)) where H is small and R (ln sum p_i e^b_i - m) otherwise;
// c is again an outcome.
std::optional<double> exponential_utility_premium(const std::vector<V>& x, const std::vector<V>& p, const V& probs,
                                                  double c, double R) {
    if (!std::isfinite(c)) return std::nullopt;
    kernels::spend(12 * x.size());
    std::vector<V> b, spread, shares;
    for (size_t i = 0; i < x.size(); ++i) {
        const double bi = (c - x[i].float_value()) / R;
        if (!std::isfinite(bi)) return std::nullopt;
        b.push_back(V(bi));
        const double pi = p[i].float_value();
        if (!(pi > 0.0)) continue;
        spread.push_back(V(pi * expm1mx(bi)));
        shares.push_back(V(pi * bi));
    }
    const double H = fsum(spread).float_value();
    const double m = fsum(shares).float_value();
    double premium;
    if (H <= 1.0) {
        premium = R * (H + kernels::log1pmx(m + H));
    } else {
        premium = R * (log_sum_exp(V::list(std::move(b)), probs).float_value() - m);
    }
    if (!std::isfinite(premium)) return std::nullopt;
    if (!(premium > 0.0)) return 0.0;
    return premium;
}

V require_lottery(const V& outcomes, const V& probabilities, V* p) {
    V x = require_number_list(outcomes, "the outcomes", V(), 2);
    *p = require_probability_vector(probabilities, "the probabilities", len(x));
    return x;
}

V weighted_sum(const std::vector<V>& x, const std::vector<V>& p) {
    std::vector<V> terms;
    terms.reserve(x.size());
    for (size_t i = 0; i < x.size(); ++i) terms.push_back(x[i] * p[i]);
    return fsum(terms);
}

struct SampleInformation {
    double evsi, ev_with;
    size_t now;                   // the action chosen without the test
    std::vector<long long> best;  // the action chosen after each signal, 0 where it cannot occur
};

// The value of the test from the joint probabilities r_s p_s without dividing by P(signal):
// the best action after a signal maximises sum_s u(a, s) r_s p_s, and the signal adds that
// sum's excess over the action chosen now. The joints are exact and the sums good to 31
// digits, so that expected values of nearly equal actions and payoffs that cancel within
// a row keep the digits the rounded posterior and its expected values lose. Nothing where a
// term leaves the double range (the plain sums then stand).
std::optional<SampleInformation> sample_information_exactly(const V& P, const std::vector<V>& prior,
                                                            const std::vector<V>& signals) {
    using kernels::DoubleDouble;
    // Payoffs and priors are scaled by powers of two that bring the largest of each to 2^450, so
    // that the products of tiny priors, likelihoods and payoffs stay normal doubles and none
    // overflows; the sums are scaled back at the end.
    // (Only the states of positive prior count: payoffs of the others never enter a sum.)
    double largest_u = 0.0, largest_p = 0.0;
    const size_t states = prior.size();
    for (const V& x : prior) {
        if (!x.is_float()) return std::nullopt;
        largest_p = std::fmax(largest_p, std::fabs(x.float_value()));
    }
    std::vector<std::vector<double>> u;
    for (const V& row : P.items()) {
        std::vector<double> r;
        for (const V& x : row.items()) {
            if (!x.is_float()) return std::nullopt;
            if (prior[r.size()].float_value() > 0.0) largest_u = std::fmax(largest_u, std::fabs(x.float_value()));
            r.push_back(x.float_value());
        }
        u.push_back(std::move(r));
    }
    if (!std::isfinite(largest_u) || !(largest_p > 0.0)) return std::nullopt;
    const int ku = largest_u > 0.0 ? 450 - std::ilogb(largest_u) : 0, kp = 450 - std::ilogb(largest_p);
    for (auto& row : u)
        for (double& x : row) x = std::ldexp(x, ku);
    auto scaled_prior = [&](size_t s) { return std::ldexp(prior[s].float_value(), kp); };
    kernels::spend(4 * u.size() * states * (signals.size() + 1));
    auto greater = [](const DoubleDouble& a, const DoubleDouble& b) {
        return a.hi > b.hi || (a.hi == b.hi && a.lo > b.lo);
    };
    auto finite = [](const DoubleDouble& a) { return std::isfinite(a.hi) && std::isfinite(a.lo); };
    // Sum over the states of u(a, s) w_s for weights given exactly as pairs of doubles.
    auto score = [&](size_t a, const std::vector<DoubleDouble>& w) {
        DoubleDouble sum(0.0);
        for (size_t s = 0; s < states; ++s)
            if (w[s].hi != 0.0) sum = sum + DoubleDouble(u[a][s]) * w[s];
        return sum;
    };
    auto best_of = [&](const std::vector<DoubleDouble>& w, DoubleDouble* value) -> std::optional<size_t> {
        size_t best = 0;
        *value = score(0, w);
        if (!finite(*value)) return std::nullopt;
        for (size_t a = 1; a < u.size(); ++a) {
            DoubleDouble v = score(a, w);
            if (!finite(v)) return std::nullopt;
            if (greater(v, *value)) {
                best = a;
                *value = v;
            }
        }
        return best;
    };
    std::vector<DoubleDouble> weights;
    for (size_t s = 0; s < states; ++s) weights.emplace_back(scaled_prior(s));
    DoubleDouble ev_now;
    auto now = best_of(weights, &ev_now);
    if (!now) return std::nullopt;
    SampleInformation out{0.0, 0.0, *now, {}};
    DoubleDouble with(0.0), gain(0.0);
    for (const V& row : signals) {
        std::vector<V> r = row.items();
        std::vector<DoubleDouble> joint;
        bool possible = false;
        for (size_t s = 0; s < states; ++s) {
            if (!r[s].is_float()) return std::nullopt;
            joint.push_back(kernels::exact_product(r[s].float_value(), scaled_prior(s)));
            possible = possible || joint.back().hi > 0.0;
        }
        if (!possible) {
            out.best.push_back(0);
            continue;
        }
        DoubleDouble top;
        auto b = best_of(joint, &top);
        if (!b) return std::nullopt;
        out.best.push_back(static_cast<long long>(*b) + 1);
        with = with + top;
        gain = gain + (top - score(*now, joint));
    }
    out.evsi = std::ldexp(gain.hi + gain.lo, -(ku + kp));
    out.ev_with = std::ldexp(with.hi + with.lo, -(ku + kp));
    if (!std::isfinite(out.evsi) || !std::isfinite(out.ev_with)) return std::nullopt;
    // Every gain is at least 0 (the signal's best action is at least as good as the one chosen now).
    if (out.evsi < 0.0) out.evsi = 0.0;
    return out;
}

}  // namespace

PyResult expected_value_of_sample_information(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V payoffs = d["payoffs"], priors = d["priors"], likelihoods = d["likelihoods"];
        auto [P, p] = check_decision_table(payoffs, priors, "the payoff matrix");
        V L = require_matrix(likelihoods, "the likelihood matrix", V(), len(p));
        std::vector<V> prior = p.items();
        std::vector<V> signals = L.items();
        for (size_t s = 0; s < prior.size(); ++s) {
            V j(static_cast<long long>(s));
            std::vector<V> column;
            bool negative = false;
            for (const V& row : signals) {
                V entry = row[j];
                if (entry < V(0)) negative = true;
                column.push_back(entry);
            }
            if (negative || V(1e-9) < abs(fsum(column) - V(1))) {
                raise_value("each column of the likelihood matrix (P(signal | state)) must sum to 1");
            }
        }
        V ev = expected_value_per_action(P, p);
        V a0 = index_of_best(ev, V(1));
        V ev_now = ev[a0];
        std::vector<V> with_terms, best_actions, signal_probabilities, gains;
        for (const V& row : signals) {
            std::vector<V> r = row.items();
            std::vector<V> joint;
            for (size_t s = 0; s < prior.size(); ++s) joint.push_back(r[s] * prior[s]);
            signal_probabilities.push_back(fsum(joint));
        }
        V evsi, ev_with;
        if (auto exact = sample_information_exactly(P, prior, signals)) {
            evsi = V(exact->evsi);
            ev_with = V(exact->ev_with);
            ev_now = ev[V(static_cast<long long>(exact->now))];
            for (long long best : exact->best) best_actions.emplace_back(best);
        } else {
            // Terms beyond the double range: the posterior expected values of each signal.
            for (size_t z = 0; z < signals.size(); ++z) {
                std::vector<V> r = signals[z].items();
                const V& pz = signal_probabilities[z];
                if (pz <= V(0)) {
                    best_actions.push_back(V(0));
                    continue;
                }
                std::vector<V> posterior;
                for (size_t s = 0; s < prior.size(); ++s) posterior.push_back((r[s] * prior[s]) / pz);
                V evs = expected_value_per_action(P, V::list(std::move(posterior)));
                V b = index_of_best(evs, V(1));
                best_actions.push_back(b + V(1));
                with_terms.push_back(pz * evs[b]);
                gains.push_back(pz * (evs[b] - evs[a0]));
            }
            evsi = fsum(gains);
            ev_with = fsum(with_terms);
        }
        return V::dict({{"evsi", evsi},
                        {"ev_with_information", ev_with},
                        {"ev_without_information", ev_now},
                        {"signal_probabilities", V::list(std::move(signal_probabilities))},
                        {"best_action_per_signal", V::list(std::move(best_actions))}});
    });
}

PyResult certainty_equivalent_log_utility(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V outcomes = d["outcomes"], probabilities = d["probabilities"];
        V probs;
        std::vector<V> x = require_lottery(outcomes, probabilities, &probs).items();
        std::vector<V> p = probs.items();
        bool positive = true;
        for (const V& xi : x) positive = positive && V(0) < xi;
        if (!positive) raise_value("logarithmic utility needs positive outcomes (wealth levels)");
        std::vector<V> terms;
        for (size_t i = 0; i < x.size(); ++i) terms.push_back(p[i] * log(x[i]));
        V e = fsum(terms);
        bool floats = true;
        V largest(0.0);
        for (size_t i = 0; i < x.size(); ++i) {
            floats = floats && x[i].is_float() && p[i].is_float();
            largest = vmax(largest, abs(terms[i]));
        }
        if (floats && abs(e) < V(1e-8) * largest) {
            // The logarithms cancel (outcomes whose weighted product is near 1): their rounding
            // is all that is left; at 31 digits it is not.
            kernels::spend(40 * x.size());
            kernels::DoubleDouble sum(0.0);
            for (size_t i = 0; i < x.size(); ++i) {
                sum = sum + kernels::DoubleDouble(p[i].float_value()) *
                                kernels::log_dd(kernels::DoubleDouble(x[i].float_value()));
            }
            e = V(sum.hi + sum.lo);
        }
        V ev = weighted_sum(x, p);
        V ce = exp(e);
        V premium = risk_premium(ev, ce);
        if (premium_cancels(ev, ce, premium)) {
            if (auto near = log_utility_premium(x, p, pivot_outcome(x, p))) premium = V(*near);
        }
        return V::dict({{"expected_log_utility", e},
                        {"certainty_equivalent", ce},
                        {"risk_premium", premium},
                        {"expected_value", ev}});
    });
}

// The exponential-utility answer from L = ln E[e^(-x/R)] and the certainty equivalent, its
// premium taken apart where E[x] - CE cancels.
static V exponential_utility_answer(const std::vector<V>& x, const std::vector<V>& p, const V& probs, const V& R,
                                    const V& ev, const V& ce, const V& L) {
    PyResult em1 = quorin::math_call("expm1", L.py());
    if (!em1.ok() && em1.error().kind == quorin::PyErrorKind::Overflow) raise_value(kUtilityOutOfRange);
    const V u = -unwrap(std::move(em1));
    V premium = risk_premium(ev, ce);
    if (premium_cancels(ev, ce, premium)) {
        if (auto near = exponential_utility_premium(x, p, probs, pivot_outcome(x, p), R.float_value())) {
            premium = V(*near);
        }
    }
    return V::dict(
        {{"expected_utility", u}, {"certainty_equivalent", ce}, {"risk_premium", premium}, {"expected_value", ev}});
}

// The exponential-utility answer where some outcome / risk tolerance lies beyond the doubles
// (1e243 against 5e-128): that outcome's e^(-x/R) is 0 however far beyond, and the others are
// taken from the least outcome c of positive probability,
//   CE = c - R ln sum p_i e^(-(x_i - c)/R),
// whose largest term is p_c: the certainty equivalent of an ordinary size although c / R may
// itself be beyond the doubles (the expected utility then 1).
static V far_above_the_risk_tolerance(const std::vector<V>& x, const std::vector<V>& p, const V& probs, const V& R) {
    std::optional<V> least;
    for (size_t i = 0; i < x.size(); ++i)
        if (V(0) < p[i] && (!least || x[i] < *least)) least = x[i];
    const V c = *least;
    std::vector<V> shifted;
    for (const V& xi : x) shifted.push_back(-((xi - c) / R));
    const V spread = log_sum_exp(V::list(std::move(shifted)), probs);
    return exponential_utility_answer(x, p, probs, R, weighted_sum(x, p), c - R * spread, spread - c / R);
}

PyResult certainty_equivalent_exponential_utility(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V outcomes = d["outcomes"], probabilities = d["probabilities"];
        V risk_tolerance = d["risk_tolerance"];
        V probs;
        std::vector<V> x = require_lottery(outcomes, probabilities, &probs).items();
        std::vector<V> p = probs.items();
        V R = require_positive(risk_tolerance, "the risk tolerance");
        // A lottery that pays one amount for certain is worth that amount whatever the risk
        // tolerance, also where amount / risk tolerance lies beyond the doubles (the utility is
        // then 1 - e^-inf = 1).
        std::optional<V> sure;
        bool one_amount = true;
        // (ended at the first other amount: a long lottery is rarely one amount)
        for (size_t i = 0; i < x.size() && one_amount; ++i) {
            if (!(V(0) < p[i])) continue;
            if (!sure) {
                sure = x[i];
            } else {
                one_amount = x[i] == *sure;
            }
        }
        if (sure && one_amount && (V(0) < *sure || isfinite(*sure / R))) {
            V ev = weighted_sum(x, p);
            return V::dict({{"expected_utility", -math("expm1", -(*sure / R))},
                            {"certainty_equivalent", *sure},
                            {"risk_premium", V(0.0)},
                            {"expected_value", ev}});
        }
        std::vector<V> a;
        for (const V& xi : x) a.push_back((-xi) / R);
        // E[exp(-x/R)] must stay within the double range for the expected utility to exist
        // as a number; a lottery whose loss is hundreds of risk tolerances deep leaves it.
        bool beyond = false;
        for (size_t i = 0; i < x.size(); ++i) {
            if (V(0) < p[i] && !isfinite(a[i])) {
                if (V(0) < a[i]) raise_value(kUtilityOutOfRange);
                beyond = true;
            }
        }
        if (beyond) return far_above_the_risk_tolerance(x, p, probs, R);
        V L = log_sum_exp(V::list(a), probs);
        V ev = weighted_sum(x, p);
        bool tiny = true, moderate = true;
        for (size_t i = 0; i < x.size(); ++i) {
            if (!(V(0) < p[i])) continue;
            tiny = tiny && abs(a[i]) < V(1e-20);
            moderate = moderate && a[i] < V(700);
        }
        if (tiny) {
            // Every x / R below 1e-20: CE = EV - Var(x) / (2R), the next term 1e-20 of the last;
            // the logarithm of sum p e^(-x/R) would round the premium away.
            // The spread from the most probable outcome c, Var = E[(x - c)^2] - E[x - c]^2: from
            // the rounded expected value it would count that rounding, as large as a spread of
            // a unit in the last place.
            V root = sqrt(V(2) * R);
            const V centre(pivot_outcome(x, p));
            std::vector<V> spread, shift;
            for (size_t i = 0; i < x.size(); ++i) {
                V d = (x[i] - centre) / root;
                spread.push_back(p[i] * pow(d, V(2)));
                shift.push_back(p[i] * d);
            }
            V premium = vmax(V(0.0), fsum(spread) - pow(fsum(shift), V(2)));
            V ce = ev - premium;
            return V::dict({{"expected_utility", -math("expm1", -(ce / R))},
                            {"certainty_equivalent", ce},
                            {"risk_premium", premium},
                            {"expected_value", ev}});
        }
        if (moderate && abs(L) < V(1e-5)) {
            // ln(1 + y) with y = sum p (e^(-x/R) - 1): ln of a sum near 1 keeps only its rounding.
            std::vector<V> y;
            for (size_t i = 0; i < x.size(); ++i) {
                if (V(0) < p[i]) y.push_back(p[i] * math("expm1", a[i]));
            }
            L = log1p(fsum(y));
        }
        return exponential_utility_answer(x, p, probs, R, ev, (-R) * L, L);
    });
}

}  // namespace bayes
