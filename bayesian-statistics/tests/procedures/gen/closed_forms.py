#!/usr/bin/env python3
"""Checks the solved-case tables of the procedure tests (FILES below) against closed forms and
high-precision integrals, evaluated in mpmath at 40 digits from the textbook definitions and
rounded to the 12 significant digits the procedures keep (an infinity where the closed form
divides by zero or leaves the range of doubles). Reads the tables out of the C++ files; prints one
line per output and exits 1 on a difference. Run by hand, optionally naming test files: the
tests never run Python.
"""
import re
import sys
from fractions import Fraction
from pathlib import Path

import mpmath as mp

mp.mp.dps = 40
HERE = Path(__file__).resolve().parent.parent


def g12(x):
    if x in (mp.inf, -mp.inf):
        return float(x)
    return float("%.12g" % float(mp.nstr(mp.mpf(x), 30)))


# --- the closed forms, one per entry: inputs (mpf or lists of mpf) to a dict of outputs
def probability_to_odds(probability):
    p = probability
    return {"odds": p / (1 - p), "odds_against": (1 - p) / p, "log_odds": mp.log(p / (1 - p))}


def odds_to_probability(odds):
    return {"probability": odds / (1 + odds), "complement": 1 / (1 + odds)}


def posterior_from_likelihood_ratio(prior, likelihood_ratio):
    prior_odds = prior / (1 - prior)
    post = prior_odds * likelihood_ratio
    return {"posterior": post / (1 + post), "prior_odds": prior_odds, "posterior_odds": post}


def likelihood_ratios(sensitivity, specificity):
    lrp = sensitivity / (1 - specificity)
    lrn = (1 - sensitivity) / specificity
    return {"lr_positive": lrp, "lr_negative": lrn, "diagnostic_odds_ratio": lrp / lrn if lrn else mp.inf}


def bayes_theorem(p_a, p_b_given_a, p_b_given_not_a):
    p_b = p_b_given_a * p_a + p_b_given_not_a * (1 - p_a)
    post = p_b_given_a * p_a / p_b
    return {"p_a_given_b": post, "p_b": p_b, "p_not_a_given_b": 1 - post}


def total_probability(priors, conditionals):
    joint = [p * c for p, c in zip(priors, conditionals)]
    return {"p_b": mp.fsum(joint), "joint": joint}


def discrete_bayes_posterior(priors, likelihoods):
    joint = [p * l for p, l in zip(priors, likelihoods)]
    evidence = mp.fsum(joint)
    post = [j / evidence for j in joint]
    best = max(range(len(post)), key=lambda i: (post[i], -i))
    return {"posterior": post, "evidence": evidence, "map_hypothesis": best + 1, "map_probability": post[best]}


def diagnostic_test_predictive_values(prevalence, sensitivity, specificity):
    tp = sensitivity * prevalence
    fp = (1 - specificity) * (1 - prevalence)
    tn = specificity * (1 - prevalence)
    fn = (1 - sensitivity) * prevalence
    ppv = tp / (tp + fp)
    npv = tn / (tn + fn)
    return {"ppv": ppv, "npv": npv, "p_positive": tp + fp, "false_discovery_rate": 1 - ppv,
            "false_omission_rate": 1 - npv}


def sequential_test_posterior(prevalence, sensitivity, specificity, positives, negatives=0):
    odds = prevalence / (1 - prevalence)
    for _ in range(int(positives)):
        if 1 - specificity == 0:
            odds = mp.inf
            break
        odds *= sensitivity / (1 - specificity)
    for _ in range(int(negatives)):
        odds *= (1 - sensitivity) / specificity
    # The entry works in log odds and calls odds beyond e^700 infinite (318 positives at 9 to 1
    # stay below, 319 do not).
    if odds == mp.inf or mp.log(odds) > 700:
        return {"posterior": 1, "posterior_odds": mp.inf}
    return {"posterior": odds / (1 + odds), "posterior_odds": odds}


def inverse_variance_weighted_mean(values, uncertainties):
    w = [1 / u ** 2 for u in uncertainties]
    mean = mp.fsum(x * wi for x, wi in zip(values, w)) / mp.fsum(w)
    chi = mp.fsum((x - mean) ** 2 * wi for x, wi in zip(values, w))
    return {"weighted_mean": mean, "uncertainty": 1 / mp.sqrt(mp.fsum(w)), "chi_square": chi,
            "birge_ratio": mp.sqrt(chi / (len(values) - 1))}


def dirichlet_multinomial_posterior(alpha, counts):
    post = [a + n for a, n in zip(alpha, counts)]
    total = mp.fsum(post)
    return {"post_alpha": post, "posterior_means": [a / total for a in post],
            "posterior_variances": [a * (total - a) / (total ** 2 * (total + 1)) for a in post]}


def dirichlet_multinomial_evidence(alpha, counts):
    """P(counts) with the multinomial coefficient: n!/prod(n_j!) B(alpha + n)/B(alpha)."""
    a, n = mp.fsum(alpha), mp.fsum(counts)
    log_p = (mp.loggamma(n + 1) - mp.fsum(mp.loggamma(c + 1) for c in counts) + mp.loggamma(a) - mp.loggamma(a + n)
             + mp.fsum(mp.loggamma(x + c) - mp.loggamma(x) for x, c in zip(alpha, counts)))
    return {"probability": mp.exp(log_p), "log_probability": log_p}


# --- helpers for the families below: distributions evaluated from their definitions
def z_of(p):
    """Standard normal quantile."""
    return mp.sqrt(2) * mp.erfinv(2 * p - 1)


def phi(x):
    return mp.ncdf(x)


def bisect(f, lo, hi, steps=100):
    """The root of an increasing or decreasing f in [lo, hi], to 2^-steps of the bracket."""
    rising = f(hi) > f(lo)
    for _ in range(steps):
        mid = (lo + hi) / 2
        if (f(mid) < 0) == rising:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def invert(cdf, p, lo, hi):
    """The x in [lo, hi] with cdf(x) = p."""
    return bisect(lambda x: cdf(x) - p, lo, hi)


def beta_cdf(a, b, x):
    return mp.betainc(a, b, 0, x, regularized=True)


def beta_q(a, b, p):
    return invert(lambda x: beta_cdf(a, b, x), p, mp.mpf(0), mp.mpf(1))


def gamma_cdf(shape, x):
    return mp.gammainc(shape, 0, x, regularized=True)


def gamma_q(shape, p):
    hi = mp.mpf(1)
    while gamma_cdf(shape, hi) < p:
        hi *= 2
    return invert(lambda x: gamma_cdf(shape, x), p, mp.mpf(0), hi)


def t_cdf(nu, t):
    tail = mp.betainc(nu / 2, mp.mpf(1) / 2, 0, nu / (nu + t * t), regularized=True) / 2
    return 1 - tail if t > 0 else tail


def t_q(nu, p):
    return invert(lambda x: t_cdf(nu, x), p, mp.mpf(-1000), mp.mpf(1000))


def hdi(pdf, cdf, quantile, level, lower_end):
    """The shortest interval of mass `level`: equal density at both ends. The lower end lies
    between lower_end and the (1 - level) quantile."""
    def gap(lo):
        return pdf(quantile(cdf(lo) + level)) - pdf(lo)
    lo = bisect(gap, lower_end, quantile(1 - level), steps=70)
    hi = quantile(cdf(lo) + level)
    return {"lower": lo, "upper": hi, "width": hi - lo}


def beta_pdf(a, b, x):
    return x ** (a - 1) * (1 - x) ** (b - 1) / mp.beta(a, b)


def gamma_pdf(shape, x):
    return x ** (shape - 1) * mp.exp(-x) / mp.gamma(shape)


def mean_var_sd(mean, var):
    return {"posterior_mean": mean, "posterior_variance": var, "posterior_sd": mp.sqrt(var)}


def bf_outputs(log_bf10, with_bf01=True):
    """Bayes factor outputs from log BF10 at even prior odds (doubles overflow past 1.8e308)."""
    bf = mp.exp(log_bf10)
    out = {"bf10": bf, "log10_bf10": log_bf10 / mp.log(10), "posterior_h1": bf / (1 + bf)}
    if with_bf01:
        out["bf01"] = 1 / bf
    return out


# --- beta-binomial (beta_binomial_test.cpp)
def beta_binomial_posterior(alpha, beta, successes, trials):
    a, b = alpha + successes, beta + trials - successes
    return {"post_alpha": a, "post_beta": b, **mean_var_sd(a / (a + b), a * b / ((a + b) ** 2 * (a + b + 1)))}


def beta_binomial_evidence(alpha, beta, successes, trials):
    """P(k of n) = C(n, k) B(alpha + k, beta + n - k) / B(alpha, beta)."""
    p = mp.binomial(trials, successes) * mp.beta(alpha + successes, beta + trials - successes) / mp.beta(alpha, beta)
    return {"marginal_likelihood": p, "log_marginal_likelihood": mp.log(p)}


def map_beta_binomial(alpha, beta, successes, trials):
    return {"map": (alpha + successes - 1) / (alpha + beta + trials - 2),
            "mle": successes / trials if trials else None,
            "posterior_mean": (alpha + successes) / (alpha + beta + trials)}


def beta_binomial_pmf(a, b, m, j):
    return mp.binomial(m, j) * mp.beta(a + j, b + m - j) / mp.beta(a, b)


def beta_binomial_predictive(alpha, beta, future_trials, future_successes):
    m, j = int(future_trials), int(future_successes)
    at_most = mp.fsum(beta_binomial_pmf(alpha, beta, m, i) for i in range(j + 1))
    return {"probability": beta_binomial_pmf(alpha, beta, m, j), "prob_at_most": at_most, "prob_more": 1 - at_most,
            "predictive_mean": m * alpha / (alpha + beta)}


def beta_posterior_tail_probability(alpha, beta, threshold, successes=0, trials=0):
    below = beta_cdf(alpha + successes, beta + trials - successes, threshold)
    return {"prob_above": 1 - below, "prob_below": below}


def ab_test_probability_beta(alpha_a, beta_a, alpha_b, beta_b):
    """S = P(p_B > p_A) = integral of f_A(x) (1 - I_x(alpha_b, beta_b)) over (0, 1)."""
    s = mp.quad(lambda x: beta_pdf(alpha_a, beta_a, x) * (1 - beta_cdf(alpha_b, beta_b, x)), [0, 0.5, 1])
    return {"prob_a_greater": 1 - s, "prob_b_greater": s}


def rule_of_succession(successes, trials):
    return {"p_next": (successes + 1) / (trials + 2), "mle": successes / trials if trials else None}


# --- credible intervals (credible_intervals_test.cpp): equal tails, highest density, Jeffreys
def beta_credible_interval(alpha, beta, level=mp.mpf("0.95")):
    return {"lower": beta_q(alpha, beta, (1 - level) / 2), "upper": beta_q(alpha, beta, (1 + level) / 2),
            "median": beta_q(alpha, beta, mp.mpf(1) / 2)}


def beta_binomial_credible_interval(alpha, beta, successes, trials, level=mp.mpf("0.95")):
    a, b = alpha + successes, beta + trials - successes
    return {"post_alpha": a, "post_beta": b, "lower": beta_q(a, b, (1 - level) / 2),
            "upper": beta_q(a, b, (1 + level) / 2)}


def gamma_credible_interval(shape, rate, level=mp.mpf("0.95")):
    return {"lower": gamma_q(shape, (1 - level) / 2) / rate, "upper": gamma_q(shape, (1 + level) / 2) / rate,
            "median": gamma_q(shape, mp.mpf(1) / 2) / rate}


def gamma_poisson_credible_interval(shape, rate, counts, level=mp.mpf("0.95")):
    s, r = shape + mp.fsum(counts), rate + len(counts)
    return {"post_shape": s, "post_rate": r, "lower": gamma_q(s, (1 - level) / 2) / r,
            "upper": gamma_q(s, (1 + level) / 2) / r}


def beta_hdi(alpha, beta, level=mp.mpf("0.95")):
    return hdi(lambda x: beta_pdf(alpha, beta, x), lambda x: beta_cdf(alpha, beta, x),
               lambda p: beta_q(alpha, beta, p), level, mp.mpf(0))


def gamma_hdi(shape, rate, level=mp.mpf("0.95")):
    out = hdi(lambda x: gamma_pdf(shape, x), lambda x: gamma_cdf(shape, x), lambda p: gamma_q(shape, p), level,
              mp.mpf(0))
    return {k: v / rate for k, v in out.items()}


def jeffreys_interval(successes, trials, level=mp.mpf("0.95")):
    a, b = successes + mp.mpf(1) / 2, trials - successes + mp.mpf(1) / 2
    return {"lower": 0 if successes == 0 else beta_q(a, b, (1 - level) / 2),
            "upper": 1 if successes == trials else beta_q(a, b, (1 + level) / 2),
            "posterior_mean": a / (trials + 1)}


# --- posterior approximation and prior elicitation (approximation_test.cpp)
def laplace_approximation_beta(alpha, beta, level=mp.mpf("0.95")):
    mode = (alpha - 1) / (alpha + beta - 2)
    sd = mp.sqrt(mode * (1 - mode) / (alpha + beta - 2))
    z = z_of((1 + level) / 2)
    return {"mode": mode, "laplace_sd": sd, "lower": mode - z * sd, "upper": mode + z * sd}


def beta_prior_from_mean_sd(mean, sd):
    k = mean * (1 - mean) / sd ** 2 - 1
    return {"alpha": mean * k, "beta": (1 - mean) * k, "prior_sample_size": k}


# --- Bayes factors (bayes_factors_test.cpp)
def bayes_factor_binomial_simple(successes, trials, p0, p1):
    k, n = successes, trials
    return bf_outputs(k * mp.log(p1 / p0) + (n - k) * mp.log((1 - p1) / (1 - p0)), with_bf01=False)


def bayes_factor_point_null_binomial(successes, trials, p0, alpha=1, beta=1):
    """Beta(alpha, beta) under H1 against p = p0: B(alpha + k, beta + n - k) / B(alpha, beta) / p0^k (1-p0)^(n-k)."""
    k, n = successes, trials
    log_m1 = mp.log(mp.beta(alpha + k, beta + n - k)) - mp.log(mp.beta(alpha, beta))
    return bf_outputs(log_m1 - k * mp.log(p0) - (n - k) * mp.log(1 - p0))


def bayes_factor_normal_mean(sample_mean, n, sigma, mu0, prior_sd):
    """The sample mean's density under N(mu0, sigma^2/n + prior_sd^2) over that under N(mu0, sigma^2/n)."""
    v0, v1 = sigma ** 2 / n, sigma ** 2 / n + prior_sd ** 2
    d2 = (sample_mean - mu0) ** 2
    return bf_outputs(mp.log(mp.sqrt(v0 / v1)) - d2 / (2 * v1) + d2 / (2 * v0))


def posterior_from_bayes_factor(bayes_factor, prior=mp.mpf("0.5")):
    odds = bayes_factor * prior / (1 - prior)
    return {"posterior": odds / (1 + odds), "posterior_odds": odds, "posterior_h0": 1 / (1 + odds)}


def posterior_model_probabilities(log_evidences, priors=None):
    priors = priors or [1] * len(log_evidences)
    w = [p * mp.exp(l) for l, p in zip(log_evidences, priors)]
    post = [x / mp.fsum(w) for x in w]
    best = max(range(len(post)), key=lambda i: (post[i], -i))
    return {"posterior": post, "best_model": best + 1, "best_probability": post[best]}


# --- gamma-Poisson and gamma-exponential (gamma_poisson_test.cpp)
def gamma_poisson_posterior(shape, rate, counts):
    s, r = shape + mp.fsum(counts), rate + len(counts)
    return {"post_shape": s, "post_rate": r, **mean_var_sd(s / r, s / r ** 2)}


def gamma_poisson_predictive(shape, rate, events):
    """Negative binomial: Gamma(k + a) / (Gamma(a) k!) (r / (r + 1))^a (1 / (r + 1))^k."""
    def pmf(k):
        return mp.exp(mp.loggamma(k + shape) - mp.loggamma(shape) - mp.loggamma(k + 1)
                      + shape * mp.log(rate / (rate + 1)) - k * mp.log(rate + 1))
    k = int(events)
    return {"probability": pmf(k), "prob_at_most": mp.fsum(pmf(i) for i in range(k + 1)),
            "predictive_mean": shape / rate, "predictive_variance": shape * (rate + 1) / rate ** 2}


def map_gamma_poisson(shape, rate, counts):
    s, n = mp.fsum(counts), len(counts)
    return {"map": (shape + s - 1) / (rate + n), "mle": s / n, "posterior_mean": (shape + s) / (rate + n)}


def gamma_exponential_posterior(shape, rate, times):
    s, r = shape + len(times), rate + mp.fsum(times)
    return {"post_shape": s, "post_rate": r, **mean_var_sd(s / r, s / r ** 2)}


def probability_rate_greater_gamma(shape1, rate1, shape2, rate2):
    """P(l1 > l2) = integral of f2(y) P(l1 > y) dy, each rate a gamma."""
    p = mp.quad(lambda y: rate2 * gamma_pdf(shape2, rate2 * y) * (1 - gamma_cdf(shape1, rate1 * y)), [0, 1, 5, mp.inf])
    return {"prob_1_greater": p, "prob_2_greater": 1 - p, "rate_ratio_mean": (shape1 / rate1) / (shape2 / rate2)}


# --- normal models (normal_models_test.cpp)
def normal_update(prior_mean, prior_sd, sigma, sample_mean, n):
    precision = 1 / prior_sd ** 2 + n / sigma ** 2
    mean = (prior_mean / prior_sd ** 2 + n * sample_mean / sigma ** 2) / precision
    return mean, 1 / precision, (1 / prior_sd ** 2) / precision


def normal_posterior_predictive(prior_mean, prior_sd, sigma, sample_mean, n, threshold):
    mean, var, _ = normal_update(prior_mean, prior_sd, sigma, sample_mean, n)
    sd = mp.sqrt(var + sigma ** 2)
    below = phi((threshold - mean) / sd)
    return {"predictive_mean": mean, "predictive_sd": sd, "prob_above": 1 - below, "prob_below": below}


def normal_normal_summary(prior_mean, prior_sd, sigma, sample_mean, n, level=mp.mpf("0.95")):
    mean, var, shrink = normal_update(prior_mean, prior_sd, sigma, sample_mean, n)
    z = z_of((1 + level) / 2)
    return {"posterior_mean": mean, "posterior_sd": mp.sqrt(var), "lower": mean - z * mp.sqrt(var),
            "upper": mean + z * mp.sqrt(var), "shrinkage": shrink}


def normal_normal_posterior(prior_mean, prior_sd, sigma, data):
    mean, var, _ = normal_update(prior_mean, prior_sd, sigma, mp.fsum(data) / len(data), len(data))
    return {"posterior_mean": mean, "posterior_sd": mp.sqrt(var), "posterior_variance": var}


def normal_inverse_gamma_posterior(mu0, kappa0, alpha0, beta0, data, level=mp.mpf("0.95")):
    """The conjugate update; the interval is for mu, a Student t with 2 alpha_n degrees of freedom."""
    n = len(data)
    xbar = mp.fsum(data) / n
    kn, an = kappa0 + n, alpha0 + mp.mpf(n) / 2
    mun = (kappa0 * mu0 + n * xbar) / kn
    bn = beta0 + mp.fsum((x - xbar) ** 2 for x in data) / 2 + kappa0 * n * (xbar - mu0) ** 2 / (2 * kn)
    half = t_q(2 * an, (1 + level) / 2) * mp.sqrt(bn / (an * kn))
    return {"mu_n": mun, "kappa_n": kn, "alpha_n": an, "beta_n": bn,
            "sigma2_mean": bn / (an - 1) if an > 1 else None, "lower": mun - half, "upper": mun + half}


# --- divergences (divergence_test.cpp)
def kl_divergence_normal(mean1, sd1, mean2, sd2):
    def kl(m1, s1, m2, s2):
        return mp.log(s2 / s1) + (s1 ** 2 + (m1 - m2) ** 2) / (2 * s2 ** 2) - mp.mpf(1) / 2
    return {"kl_1_to_2": kl(mean1, sd1, mean2, sd2), "kl_2_to_1": kl(mean2, sd2, mean1, sd1)}


def kl_divergence_beta(alpha1, beta1, alpha2, beta2):
    a1, b1, a2, b2 = alpha1, beta1, alpha2, beta2
    return {"kl": mp.log(mp.beta(a2, b2)) - mp.log(mp.beta(a1, b1)) + (a1 - a2) * mp.digamma(a1)
            + (b1 - b2) * mp.digamma(b1) + (a2 - a1 + b2 - b1) * mp.digamma(a1 + b1)}


# --- decisions (decisions_test.cpp): payoff and loss rows are actions, columns states
def first_best(scores, better):
    best = 0
    for i, x in enumerate(scores):
        if better(x, scores[best]):
            best = i
    return best


def expected_value_decision(payoffs, probabilities):
    ev = [mp.fsum(a * p for a, p in zip(row, probabilities)) for row in payoffs]
    best = first_best(ev, lambda x, y: x > y)
    return {"expected_values": ev, "best_action": best + 1, "best_expected_value": ev[best]}


def bayes_action_minimum_expected_loss(losses, probabilities):
    el = [mp.fsum(a * p for a, p in zip(row, probabilities)) for row in losses]
    best = first_best(el, lambda x, y: x < y)
    return {"expected_losses": el, "bayes_action": best + 1, "bayes_risk": el[best]}


def expected_value_of_perfect_information(payoffs, probabilities):
    best = expected_value_decision(payoffs, probabilities)["best_expected_value"]
    perfect = mp.fsum(p * max(row[j] for row in payoffs) for j, p in enumerate(probabilities))
    return {"evpi": perfect - best, "ev_with_perfect_information": perfect, "best_expected_value": best}


def decision_criteria_under_uncertainty(payoffs, criterion, optimism=mp.mpf("0.5")):
    states = range(len(payoffs[0]))
    if criterion == "maximin":
        scores = [min(row) for row in payoffs]
    elif criterion == "maximax":
        scores = [max(row) for row in payoffs]
    elif criterion == "laplace":
        scores = [mp.fsum(row) / len(row) for row in payoffs]
    elif criterion == "hurwicz":
        scores = [optimism * max(row) + (1 - optimism) * min(row) for row in payoffs]
    else:  # minimax regret: the largest shortfall from the best action in each state
        top = [max(row[j] for row in payoffs) for j in states]
        scores = [max(top[j] - row[j] for j in states) for row in payoffs]
        best = first_best(scores, lambda x, y: x < y)
        return {"scores": scores, "best_action": best + 1, "criterion_value": scores[best]}
    best = first_best(scores, lambda x, y: x > y)
    return {"scores": scores, "best_action": best + 1, "criterion_value": scores[best]}


def treatment_threshold(loss_fp, loss_fn, probability=None):
    t = loss_fp / (loss_fp + loss_fn)
    decision = None if probability is None else (
        "treat" if probability > t else "do not treat" if probability < t else "indifferent")
    return {"threshold": t, "decision": decision}


def break_even_probability(payoffs):
    """Two actions, two states, p the probability of the first state: where the lines cross."""
    (a, b), (c, d) = payoffs
    p = (d - b) / ((a - b) - (c - d))
    return {"break_even": p, "preferred_above": 1 if a - b > c - d else 2,
            "expected_value_at_break_even": p * a + (1 - p) * b}


# --- the value of information and utility (information_value_test.cpp); likelihood rows are
# signals, columns states
def expected_value_of_sample_information(payoffs, priors, likelihoods):
    without = expected_value_decision(payoffs, priors)["best_expected_value"]
    signal_p, best_per_signal, total = [], [], []
    for row in likelihoods:
        joint = [l * p for l, p in zip(row, priors)]
        signal_p.append(mp.fsum(joint))
        if signal_p[-1] == 0:
            best_per_signal.append(0)
            continue
        values = [mp.fsum(a * j for a, j in zip(action, joint)) for action in payoffs]
        best = first_best(values, lambda x, y: x > y)
        best_per_signal.append(best + 1)
        total.append(values[best])
    with_info = mp.fsum(total)
    return {"evsi": with_info - without, "ev_with_information": with_info, "ev_without_information": without,
            "signal_probabilities": signal_p, "best_action_per_signal": best_per_signal}


def certainty_equivalent_log_utility(outcomes, probabilities):
    eu = mp.fsum(p * mp.log(x) for x, p in zip(outcomes, probabilities) if p)
    ev = mp.fsum(p * x for x, p in zip(outcomes, probabilities))
    return {"expected_log_utility": eu, "certainty_equivalent": mp.exp(eu), "risk_premium": ev - mp.exp(eu),
            "expected_value": ev}


def certainty_equivalent_exponential_utility(outcomes, probabilities, risk_tolerance):
    """u(x) = 1 - exp(-x / R); an outcome of probability 0 adds nothing. CE solves u(CE) = EU,
    with 1 - EU summed as it stands so that an EU within 1e-40 of 1 keeps its digits."""
    r = risk_tolerance
    terms = [(x, p) for x, p in zip(outcomes, probabilities) if p]
    shortfall = (1 - mp.fsum(p for _, p in terms)) + mp.fsum(p * mp.exp(-x / r) for x, p in terms)
    eu = 1 - shortfall
    ce = -r * mp.log(shortfall)
    ev = mp.fsum(p * x for x, p in zip(outcomes, probabilities))
    return {"expected_utility": eu, "certainty_equivalent": ce, "risk_premium": ev - ce, "expected_value": ev}


# --- Monte Carlo (monte_carlo_test.cpp)
def sample_sd(xs):
    m = mp.fsum(xs) / len(xs)
    return mp.sqrt(mp.fsum((x - m) ** 2 for x in xs) / (len(xs) - 1))


def monte_carlo_integration(values, lower, upper):
    n = len(values)
    return {"estimate": (upper - lower) * mp.fsum(values) / n,
            "standard_error": (upper - lower) * sample_sd(values) / mp.sqrt(n), "n": n}


def monte_carlo_sample_size(sigma, half_width, level=mp.mpf("0.95")):
    """n = (z sigma / E)^2 rounded up, where a value past a whole number by at most 1e-9 keeps it."""
    z = z_of((1 + level) / 2)
    return {"draws": int(mp.ceil((z * sigma / half_width) ** 2 - mp.mpf("1e-9"))), "z": z,
            "standard_error_target": half_width / z}


def importance_sampling_estimate(values, target_density, proposal_density):
    w = [t / q for t, q in zip(target_density, proposal_density)]
    return {"estimate": mp.fsum(wi * f for wi, f in zip(w, values)) / mp.fsum(w),
            "unnormalized_estimate": mp.fsum(wi * f for wi, f in zip(w, values)) / len(values),
            "effective_sample_size": mp.fsum(w) ** 2 / mp.fsum(wi ** 2 for wi in w)}


def control_variate_estimate(y, c, control_mean):
    """Y - b (C - mu) with b = cov(Y, C) / var(C); variance_reduction is the variance left, 1 - rho^2."""
    n = len(y)
    my, mc = mp.fsum(y) / n, mp.fsum(c) / n
    cov = mp.fsum((a - my) * (b - mc) for a, b in zip(y, c))
    vc, vy = mp.fsum((b - mc) ** 2 for b in c), mp.fsum((a - my) ** 2 for a in y)
    b = cov / vc if vc else 0
    return {"estimate": my - b * (mc - control_mean), "coefficient": b, "plain_estimate": my,
            "variance_reduction": 1 - cov ** 2 / (vc * vy) if vc and vy else 1}


# --- Morris screening (morris_test.cpp): each row a one-at-a-time path through k + 1 points
def morris_elementary_effects(outputs, delta):
    effects = list(zip(*[[(row[i + 1] - row[i]) / delta for i in range(len(row) - 1)] for row in outputs]))
    return {"mu": [mp.fsum(e) / len(e) for e in effects], "mu_star": [mp.fsum(abs(x) for x in e) / len(e) for e in effects],
            "sigma": [sample_sd(e) for e in effects]}


# --- sampling (sampling_test.cpp)
PRIMES = [2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61, 67, 71]


def halton_point(index, dimension):
    def radical_inverse(i, base):
        x, scale = Fraction(0), Fraction(1, base)
        while i:
            i, digit = divmod(i, base)
            x += digit * scale
            scale /= base
        return x
    bases = PRIMES[:int(dimension)]
    return {"point": [mp.mpf(radical_inverse(int(index), b).numerator) / radical_inverse(int(index), b).denominator
                      for b in bases], "bases": bases}


def stratified_sampling_estimate(weights, means, sds, sizes):
    return {"estimate": mp.fsum(w * m for w, m in zip(weights, means)),
            "standard_error": mp.sqrt(mp.fsum(w ** 2 * s ** 2 / n for w, s, n in zip(weights, sds, sizes)))}


# --- variance-based sensitivity (sobol_test.cpp): indices from the variance decompositions
def sobol_indices_linear_model(coefficients, sds):
    parts = [(c * s) ** 2 for c, s in zip(coefficients, sds)]
    v = mp.fsum(parts)
    return {"first_order": [p / v for p in parts], "variance": v}


def sobol_indices_ishigami(a, b):
    """sin x1 + a sin^2 x2 + b x3^4 sin x1 on U(-pi, pi)^3."""
    pi = mp.pi
    v1 = (1 + b * pi ** 4 / 5) ** 2 / 2
    v2 = a ** 2 / 8
    v13 = 8 * b ** 2 * pi ** 8 / 225
    v = v1 + v2 + v13
    return {"S1": v1 / v, "S2": v2 / v, "S3": 0, "ST1": (v1 + v13) / v, "ST2": v2 / v, "ST3": v13 / v, "variance": v}


def sobol_indices_interaction_model(a1, a2, a12, mean1, sd1, mean2, sd2):
    """a1 X1 + a2 X2 + a12 X1 X2 with independent normal X1, X2."""
    v1 = (a1 + a12 * mean2) ** 2 * sd1 ** 2
    v2 = (a2 + a12 * mean1) ** 2 * sd2 ** 2
    v12 = a12 ** 2 * sd1 ** 2 * sd2 ** 2
    v = v1 + v2 + v12
    return {"S1": v1 / v, "S2": v2 / v, "S12": v12 / v, "ST1": (v1 + v12) / v, "ST2": (v2 + v12) / v, "variance": v}


def sobol_indices_g_function(a):
    """prod (|4 X_i - 2| + a_i) / (1 + a_i) on U(0, 1)^k: V_i = 1 / (3 (1 + a_i)^2)."""
    vi = [1 / (3 * (1 + x) ** 2) for x in a]
    v = mp.fprod(1 + x for x in vi) - 1
    total = [vi[i] * mp.fprod(1 + x for j, x in enumerate(vi) if j != i) / v for i in range(len(vi))]
    return {"first_order": [x / v for x in vi], "total_order": total, "variance": v}


# --- uncertainty of functions, products and sums (uncertainty_*_test.cpp): first-order
# propagation u(f) = |f'(x)| u(x) unless named exact
DERIVATIVES = {"exp": (mp.exp, mp.exp), "ln": (mp.log, lambda x: 1 / x), "log10": (mp.log10, lambda x: 1 / (x * mp.log(10))),
               "sqrt": (mp.sqrt, lambda x: 1 / (2 * mp.sqrt(x))), "sin": (mp.sin, mp.cos), "cos": (mp.cos, lambda x: -mp.sin(x)),
               "tan": (mp.tan, lambda x: 1 / mp.cos(x) ** 2), "reciprocal": (lambda x: 1 / x, lambda x: -1 / x ** 2)}


def uncertainty_function(x, ux, function):
    f, df = DERIVATIVES[function]
    return {"value": f(x), "uncertainty": abs(df(x)) * ux}


def type_b_standard_uncertainty(half_width, distribution):
    divisor = mp.sqrt({"rectangular": 3, "triangular": 6, "arcsine": 2}[distribution])
    return {"standard_uncertainty": half_width / divisor, "divisor": divisor}


def lognormal_propagation(mu, sigma):
    s2 = sigma ** 2
    return {"exact_mean": mp.exp(mu + s2 / 2), "exact_sd": mp.sqrt(mp.expm1(s2) * mp.exp(2 * mu + s2)),
            "first_order_mean": mp.exp(mu), "first_order_sd": mp.exp(mu) * sigma}


def normal_raw_moment(k, m, s):
    """E X^k for X ~ N(m, s^2): sum over even j of C(k, j) m^(k-j) s^j (j - 1)!!."""
    return mp.fsum(mp.binomial(k, j) * m ** (k - j) * s ** j * mp.fac2(j - 1) for j in range(0, k + 1, 2))


def polynomial_of_normal_moments(coefficients, mean, sd):
    c = coefficients
    ex = mp.fsum(ci * normal_raw_moment(i, mean, sd) for i, ci in enumerate(c))
    ex2 = mp.fsum(ci * cj * normal_raw_moment(i + j, mean, sd) for i, ci in enumerate(c) for j, cj in enumerate(c))
    return {"mean": ex, "variance": ex2 - ex ** 2, "sd": mp.sqrt(max(ex2 - ex ** 2, 0))}


def uncertainty_product_correlated(a, ua, b, ub, rho=0):
    """Variances below zero from cancellation are taken as 0."""
    up2 = (b * ua) ** 2 + (a * ub) ** 2 + 2 * rho * (b * ua) * (a * ub)
    da, db = ua / b, a * ub / b ** 2
    uq2 = da ** 2 + db ** 2 - 2 * rho * da * db
    return {"product": a * b, "u_product": mp.sqrt(max(up2, 0)), "quotient": a / b, "u_quotient": mp.sqrt(max(uq2, 0))}


def uncertainty_product_quotient(a, ua, b, ub):
    return uncertainty_product_correlated(a, ua, b, ub)


def uncertainty_power(x, ux, exponent):
    value = x ** exponent
    u = abs(exponent * x ** (exponent - 1)) * ux if exponent else mp.mpf(0)
    return {"value": value, "uncertainty": u, "relative_uncertainty": u / abs(value) if value else None}


def uncertainty_power_law(coefficient, values, exponents, uncertainties):
    value = coefficient * mp.fprod(x ** p for x, p in zip(values, exponents))
    rel = mp.sqrt(mp.fsum((p * u / x) ** 2 for x, p, u in zip(values, exponents, uncertainties)))
    return {"value": value, "uncertainty": abs(value) * rel, "relative_uncertainty": rel}


def product_of_normals_exact_moments(mean_x, sd_x, mean_y, sd_y):
    first = (mean_x * sd_y) ** 2 + (mean_y * sd_x) ** 2
    return {"exact_mean": mean_x * mean_y, "exact_sd": mp.sqrt(first + (sd_x * sd_y) ** 2), "first_order_sd": mp.sqrt(first)}


def welch_satterthwaite_expanded_uncertainty(uncertainties, dof, level=mp.mpf("0.95")):
    uc = mp.sqrt(mp.fsum(u ** 2 for u in uncertainties))
    nu = uc ** 4 / mp.fsum(u ** 4 / n for u, n in zip(uncertainties, dof))
    k = t_q(nu, (1 + level) / 2)
    return {"combined_uncertainty": uc, "effective_dof": nu, "coverage_factor": k, "expanded_uncertainty": k * uc}


def uncertainty_linear_correlated(values, uncertainties, correlation, coefficients=None):
    c = coefficients or [1] * len(values)
    var = mp.fsum(c[i] * c[j] * uncertainties[i] * uncertainties[j] * correlation[i][j]
                  for i in range(len(c)) for j in range(len(c)))
    return {"value": mp.fsum(ci * x for ci, x in zip(c, values)), "uncertainty": mp.sqrt(max(var, 0))}


def uncertainty_sum(values, uncertainties, coefficients=None):
    identity = [[1 if i == j else 0 for j in range(len(values))] for i in range(len(values))]
    return uncertainty_linear_correlated(values, uncertainties, identity, coefficients)


def covariance_propagation_linear(matrix, covariance):
    """A Sigma A^T and the square roots of its diagonal."""
    rows = [[mp.fsum(a[i] * covariance[i][j] * b[j] for i in range(len(a)) for j in range(len(b))) for b in matrix]
            for a in matrix]
    return {"output_covariance": rows, "uncertainties": [mp.sqrt(rows[i][i]) for i in range(len(rows))]}


FORMS = {name: f for name, f in list(globals().items())
         if callable(f) and getattr(f, "__module__", None) == __name__ and not name.startswith("_")}


# --- reading the tables: {"name", entry, {inputs}, {outputs}} inside run_solved({...})
def blocks(text, start):
    """The balanced {...} groups that follow `start`, top level only."""
    out, depth, begin, i = [], 0, None, start
    while i < len(text):
        c = text[i]
        if c == '"':
            i = text.index('"', i + 1)
        elif c == "{":
            if depth == 0:
                begin = i
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 0:
                out.append(text[begin:i + 1])
            if depth < 0:
                return out
        elif c == ")" and depth == 0:
            return out
        i += 1
    return out


def number(token):
    token = token.strip()
    if token == "kInf":
        return mp.inf
    if token == "std::nextafter(1.0, 0.0)":
        return 1 - mp.mpf(2) ** -53
    m = re.fullmatch(r"(.+) ([-+]) (.+)", token)  # written out in the table, e.g. 0.5 + 5e-10
    if m:
        return number(m.group(1)) + (1 if m.group(2) == "+" else -1) * number(m.group(3))
    return mp.mpf(token)


def value(text, names=None):
    """An argument as the tables write it: V(x), V::str("t"), floats({...}), matrix({{...}, ...}),
    or the name of a V defined earlier in the test (`V worked = matrix(...);`)."""
    text = text.strip()
    m = re.fullmatch(r"V\((.*)\)", text, re.S)
    if m:
        return number(m.group(1))
    m = re.fullmatch(r'V::str\("([^"]*)"\)', text)
    if m:
        return m.group(1)
    m = re.fullmatch(r"floats\(\{(.*)\}\)", text, re.S)
    if m:
        return [number(x) for x in m.group(1).split(",")]
    m = re.fullmatch(r"V::list\(\{(.*)\}\)", text, re.S)
    if m:
        return [value(x) for x in re.findall(r"V\([^()]*\)", m.group(1))]
    m = re.fullmatch(r"matrix\(\{(.*)\}\)", text, re.S)
    if m:
        return [[number(x) for x in row.split(",")] for row in re.findall(r"\{([^{}]*)\}", m.group(1))]
    if names is not None and text in names:
        return value(names[text])
    raise ValueError(text)


ARGUMENT = r'\{"(\w+)",\s*((?:V|V::list|floats|matrix)\((?:[^()]|\([^()]*\))*\)|V::str\("[^"]*"\)|[a-z_]\w*)\}'


# The tests' small argument builders (`fx(2.5, 0.05, "ln")`), by the keys they fill in order.
HELPERS = {"inter": ["a1", "a2", "a12", "mean1", "sd1", "mean2", "sd2"], "g": ["a"],
           "fx": ["x", "ux", "function"], "tb": ["half_width", "distribution"], "poly": ["coefficients", "mean", "sd"],
           "abq": ["a", "ua", "b", "ub"], "abqr": ["a", "ua", "b", "ub", "rho"]}


def helper_arguments(name, text):
    items = re.findall(r'\{[^{}]*\}|"[^"]*"|[^,\s][^,]*', text)
    out = {}
    for key, item in zip(HELPERS[name], items):
        item = item.strip()
        out[key] = (item.strip('"') if item.startswith('"') else
                    [number(x) for x in item.strip("{}").split(",")] if item.startswith("{") else number(item))
    return out


def cases(path):
    text = re.sub(r"//[^\n]*", "", path.read_text())  # comments may hold unbalanced brackets
    names = dict(re.findall(r"\bV (\w+) = (.*?);", text, re.S))
    # run_solved({...}), a std::vector<SolvedCase> or a local Case array
    for m in re.finditer(r"run_solved\(\s*\{|SolvedCase> cases = \{|Case cases\[\] = \{", text):
        for case in blocks(text, m.end() - 1)[0:1]:
            for item in blocks(case, 1):
                head = re.match(r'\{\s*"([^"]+)",\s*([a-z_0-9]+),', item, re.S)
                if not head:
                    continue
                call = re.match(r"\s*(\w+)\(((?:[^()]|\([^()]*\))*)\),", item[head.end():])
                if call and call.group(1) in HELPERS:
                    inputs = helper_arguments(call.group(1), call.group(2))
                    parts = [None] + blocks(item, head.end() + call.end())
                else:
                    parts = blocks(item, head.end())
                    inputs = {k: value(v, names) for k, v in re.findall(ARGUMENT, parts[0])}
                outputs = {}
                for k, v in re.findall(r'\{"(\w+)",\s*([-0-9.e+]+|kInf)\}', parts[1]):
                    outputs[k] = number(v)
                for k in re.findall(r'\{"(\w+)",\s*std::nullopt\}|None\("(\w+)"\)', parts[1]):
                    outputs[k[0] or k[1]] = None
                for k, v in re.findall(r'Text\("(\w+)",\s*"([^"]*)"\)', parts[1]):
                    outputs[k] = v
                for k, v in re.findall(r'(?:List|Ints)\("(\w+)",\s*\{([^}]*)\}\)', parts[1]):
                    outputs[k] = [number(x) for x in v.split(",")]
                for k, v in re.findall(r'Rows\("(\w+)",\s*\{(.*?)\}\)', parts[1], re.S):
                    outputs[k] = [[number(x) for x in row.split(",")] for row in re.findall(r"\{([^{}]*)\}", v)]
                for k, v in re.findall(r'Int\("(\w+)",\s*(\d+)\)', parts[1]):
                    outputs[k] = int(v)
                unread = set(re.findall(r'"(\w+)",', parts[1])) - set(outputs)
                if unread:
                    raise ValueError("%s: %s: outputs not read: %s" % (path.name, head.group(1), sorted(unread)))
                yield head.group(1), head.group(2), inputs, outputs


# The test files and the family each one's tables are checked as (named above each table).
FILES = [("odds_test.cpp", "odds"), ("bayes_theorem_test.cpp", "Bayes' theorem"),
         ("weighted_mean_test.cpp", "weighted mean"), ("dirichlet_test.cpp", "Dirichlet"),
         ("beta_binomial_test.cpp", "beta-binomial"), ("credible_intervals_test.cpp", "credible intervals"),
         ("approximation_test.cpp", "approximation"), ("bayes_factors_test.cpp", "Bayes factors"),
         ("gamma_poisson_test.cpp", "gamma-Poisson"), ("normal_models_test.cpp", "normal models"),
         ("divergence_test.cpp", "divergences"), ("decisions_test.cpp", "decisions"),
         ("information_value_test.cpp", "value of information"), ("monte_carlo_test.cpp", "Monte Carlo"),
         ("morris_test.cpp", "Morris"), ("sampling_test.cpp", "sampling"), ("sobol_test.cpp", "Sobol indices"),
         ("uncertainty_functions_test.cpp", "uncertainty"), ("uncertainty_products_test.cpp", "uncertainty"),
         ("uncertainty_sums_test.cpp", "uncertainty")]


def agrees(want, have):
    if want is None or have is None:
        return want is None and have is None
    if isinstance(want, list):
        return len(want) == len(have) and all(agrees(w, h) for w, h in zip(want, have))
    if isinstance(want, (int, str)):
        return have == want
    if want == 0:  # an exact zero the closed form reaches only to its working precision
        return abs(have) < mp.mpf(10) ** -30
    return g12(have) == float(want)


# Outputs where the entry's double arithmetic, within its stated accuracy, lands on the other side
# of a 12-digit rounding midpoint than the exact value; the test keeps the entry's value.
KNOWN = {("bayes_factors_test.cpp", "point null 60 of 100", "log10_bf10"):
         "exact -0.03950554455425169 lies 0.17 units of the 13th digit past the midpoint"}


def welch_rows():
    """uncertainty_products_test.cpp's Welch table: combined uncertainty and degrees of freedom to
    12 digits, coverage factor and expanded uncertainty to the 5e-9 the test allows."""
    text = (HERE / "uncertainty_products_test.cpp").read_text()
    table = text[text.index("const Welch welch[] = {"):]
    table = table[:table.index("};")]
    bad = 0
    for u, nu, rest in re.findall(r"\{\{([^}]*)\}, \{([^}]*)\}, ([^{}]*)\}", table):
        level, combined, dof, k, expanded = [mp.mpf(x) for x in rest.split(",")]
        got = welch_satterthwaite_expanded_uncertainty([mp.mpf(x) for x in u.split(",")],
                                                       [mp.mpf(x) for x in nu.split(",")], level)
        checks = [("combined_uncertainty", agrees(combined, got["combined_uncertainty"])),
                  ("effective_dof", agrees(dof, got["effective_dof"])),
                  ("coverage_factor", abs(got["coverage_factor"] / k - 1) <= 5e-9),
                  ("expanded_uncertainty", abs(got["expanded_uncertainty"] / expanded - 1) <= 5e-9)]
        for key, ok in checks:
            bad += not ok
            print("%-4s uncertainty_products_test.cpp: Welch %s %s" % ("ok" if ok else "DIFF", u, key))
    return bad


def main():
    only = set(sys.argv[1:])
    bad = unchecked = 0
    if not only or "uncertainty_products_test.cpp" in only:
        bad += welch_rows()
    for name, family in FILES:
        if only and name not in only:
            continue
        for label, entry, inputs, outputs in cases(HERE / name):
            if entry not in FORMS:
                unchecked += 1
                print("none %s: %s (%s has no form here)" % (name, label, entry))
                continue
            got = FORMS[entry](**inputs)
            for key, want in outputs.items():
                ok = agrees(want, got[key])
                known = not ok and (name, label, key) in KNOWN
                bad += not ok and not known
                print("%-4s %s: %s %s" % ("ok" if ok else "KNOWN" if known else "DIFF", name, label, key)
                      + ("" if ok else "  table %s, closed form %s" % (want, mp.nstr(got[key], 15) if not isinstance(got[key], list) else [mp.nstr(x, 15) for x in got[key]])))
    print("%d differences, %d rows without a form" % (bad, unchecked))
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
