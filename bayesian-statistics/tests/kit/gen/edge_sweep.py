#!/usr/bin/env python3
"""Writes edge_sweep.inc: every capability of the model with each numeric input moved to the
edges of what it accepts (1e-300 and 1e300 for positive numbers, probabilities within one
double of 0 and 1, whole numbers past 2^53, lists at their longest), the other inputs kept at
the worked example, and each output's reference from the closed forms of
../../procedures/gen/closed_forms.py in mpmath.

Every reference is evaluated twice, at 60 and 120 digits (800 and 1600 for the forms without
special functions), and a case whose two values disagree beyond 1e-30 relative gets no row (the
script ends with a failure status then). Some of closed_forms.py's forms are replaced below by
ones that keep their digits at these edges (limits for huge shapes, logarithms for tiny ones,
counts subtracted before a tiny beta joins them). Inputs are the texts a person types; the
references read them as the doubles they become, and whole numbers as the exact integers the
reader keeps. A list input may be written "@N*x" (N copies of x) or "@N:a,b,c" (N items cycling
through a, b, c); the test expands both the same way.

REFUSED lists the edges the program refuses with a message that names the input and the range
it holds; OPEN the edges it still answers wrongly or refuses without naming the input, written
to their own section. A reference beyond the range of doubles is written as kOverflow: the test
takes a refusal of the inputs as too extreme, or an infinite (null) output, for it.

    EDGE_SWEEP_CACHE=/tmp/edge_sweep.pkl python3 edge_sweep.py 3 > edge_sweep.inc

(3 worker processes; the optional cache keeps the references between runs.)
"""
import multiprocessing
import os
import pickle
import signal
import sys
from pathlib import Path

import mpmath as mp

sys.path.insert(0, str(Path(__file__).resolve().parent.parent.parent / "procedures" / "gen"))
import closed_forms as cf  # noqa: E402

TINY, BIG = "1e-300", "1e300"
NEAR1 = "0.9999999999999999"
PAST53 = "9007199254740993"
POS = [TINY, BIG]
REAL = ["-1e300", BIG, TINY]
PROB = [TINY, NEAR1]


def he(n, x):
    p0, p1 = mp.mpf(1), x
    if n == 0:
        return p0
    for k in range(1, n):
        p0, p1 = p1, x * p1 - k * p0
    return p1


def gauss_hermite_rule(n):
    """Nodes: eigenvalues of the Jacobi matrix of He_n, polished by Newton steps; weights
    n! / (n He_{n-1}(x))^2, for the standard normal weight."""
    n = int(n)
    if n == 1:
        return {"nodes": [mp.mpf(0)], "weights": [mp.mpf(1)]}
    J = mp.matrix(n, n)
    for k in range(1, n):
        J[k - 1, k] = J[k, k - 1] = mp.sqrt(k)
    nodes = []
    for x in sorted(mp.eigsy(J, eigvals_only=True)):
        for _ in range(8):
            x = x - he(n, x) / (n * he(n - 1, x))
        nodes.append(x)
    return {"nodes": nodes, "weights": [mp.factorial(n) / (n * he(n - 1, x)) ** 2 for x in nodes]}


def ab_test_probability_beta(alpha_a, beta_a, alpha_b, beta_b):
    """P(B > A) for a whole alpha_b: the finite sum over i < alpha_b of
    B(alpha_a + i, beta_a + beta_b) / ((beta_b + i) B(1 + i, beta_b) B(alpha_a, beta_a))."""
    def log_beta(x, y):
        return mp.loggamma(x) + mp.loggamma(y) - mp.loggamma(x + y)

    with mp.workdps(mp.mp.dps + 700):  # 1 - s keeps its digits where s is within 1e-300 of 1
        s = mp.fsum(mp.exp(log_beta(alpha_a + i, beta_a + beta_b) - mp.log(beta_b + i) - log_beta(1 + i, beta_b)
                           - log_beta(alpha_a, beta_a)) for i in range(int(alpha_b)))
        return {"prob_a_greater": 1 - s, "prob_b_greater": s}


# Past 1e15 a shape leaves the series of mpmath's incomplete functions unsettled within minutes;
# there the limits hold far below 1e-20 relative at the edges swept: Gamma(a) by its
# Cornish-Fisher expansion (the next term is of order 1 / a), and Beta(a, b) with one shape s
# small and the other huge by -B ln(1 - X) ~ Gamma(s), B = (the huge one) + (s - 1) / 2, good to
# order 1 / B^2.
HUGE_SHAPE = mp.mpf(10) ** 15
SMALL_SHAPE = mp.mpf(10) ** 6
plain_gamma_q, plain_bisect = cf.gamma_q, cf.bisect


def bisect(f, lo, hi, steps=100):
    """cf.bisect, after a first phase that halves ln x where the bracket starts at 0, so that a
    root far below the bracket's size keeps its relative digits."""
    rising = f(hi) > f(lo)
    if lo == 0 and hi > 0:
        a, b = mp.log(hi) - 2000, mp.log(hi)
        if (f(mp.exp(a)) < 0) != rising:
            return mp.mpf(0)  # below e^-2000 of the bracket: 0 to every double
        for _ in range(40):
            mid = (a + b) / 2
            if (f(mp.exp(mid)) < 0) == rising:
                a = mid
            else:
                b = mid
        lo, hi = mp.exp(a), mp.exp(b)
    return plain_bisect(f, lo, hi, steps)


def gamma_q(shape, p):
    if shape < HUGE_SHAPE:
        return plain_gamma_q(shape, p)
    z = cf.z_of(p)
    return shape + z * mp.sqrt(shape) + (z * z - 1) / 3 + (z ** 3 - 7 * z) / (36 * mp.sqrt(shape))


def beta_cdf(a, b, x):
    if b >= HUGE_SHAPE and a < SMALL_SHAPE:
        return mp.gammainc(a, 0, -(b + (a - 1) / 2) * mp.log1p(-x), regularized=True)
    if a >= HUGE_SHAPE and b < SMALL_SHAPE:
        return mp.gammainc(b, -(a + (b - 1) / 2) * mp.log(x), mp.inf, regularized=True)
    return mp.betainc(a, b, 0, x, regularized=True)


def beta_q(a, b, p):
    if b >= HUGE_SHAPE and a < SMALL_SHAPE:
        return -mp.expm1(-gamma_q(a, p) / (b + (a - 1) / 2))
    if a >= HUGE_SHAPE and b < SMALL_SHAPE:
        return mp.exp(-gamma_q(b, 1 - p) / (a + (b - 1) / 2))
    return cf.invert(lambda x: beta_cdf(a, b, x), p, mp.mpf(0), mp.mpf(1))


def beta_pdf(a, b, x):
    if not 0 < x < 1:
        return mp.mpf(0)
    return mp.exp((a - 1) * mp.log(x) + (b - 1) * mp.log1p(-x) - (mp.loggamma(a) + mp.loggamma(b) - mp.loggamma(a + b)))


def gamma_pdf(shape, x):
    if not x > 0:
        return mp.mpf(0)
    return mp.exp((shape - 1) * mp.log(x) - x - mp.loggamma(shape))


def phi(x):
    if x < -10 ** 6:  # mpmath's erfc fails past this; the normal tail's leading term suffices
        return mp.exp(-x * x / 2 - mp.log(-x) - mp.log(2 * mp.pi) / 2)
    if x > 10 ** 6:
        return mp.mpf(1)
    return mp.erfc(-x / mp.sqrt(2)) / 2


plain_t_q = cf.t_q


def t_q(nu, p):
    """Past 1e4 degrees of freedom, the Cornish-Fisher series of the t quantile in 1 / nu (its
    fifth term is below 1e-18 of the quantile)."""
    if nu < 10 ** 4:
        return plain_t_q(nu, p)
    z = cf.z_of(p)
    return (z + (z ** 3 + z) / (4 * nu) + (5 * z ** 5 + 16 * z ** 3 + 3 * z) / (96 * nu ** 2)
            + (3 * z ** 7 + 19 * z ** 5 + 17 * z ** 3 - 15 * z) / (384 * nu ** 3)
            + (79 * z ** 9 + 776 * z ** 7 + 1482 * z ** 5 - 1920 * z ** 3 - 945 * z) / (92160 * nu ** 4))


def t_central(nu, level):
    """The half-width of the central t interval of mass level. Below 1e-20 the density is flat
    across it: level = 2 t f(0) (1 - (nu + 1) t^2 / (6 nu)) with f(0) = 1 / (sqrt(nu) B(1/2, nu / 2)),
    so t = (level / 2) sqrt(nu) B(1/2, nu / 2) to far below 1e-30, where (1 + level) / 2 would
    round to 1/2 at any working precision."""
    if level < mp.mpf(10) ** -20:
        return level / 2 * mp.sqrt(nu) * mp.beta(mp.mpf(1) / 2, nu / 2)
    return t_q(nu, (1 + level) / 2)


def normal_inverse_gamma_posterior(mu0, kappa0, alpha0, beta0, data, level=mp.mpf("0.95")):
    out = cf.normal_inverse_gamma_posterior(mu0, kappa0, alpha0, beta0, data, mp.mpf("0.5"))
    half = t_central(2 * out["alpha_n"], level) * mp.sqrt(out["beta_n"] / (out["alpha_n"] * out["kappa_n"]))
    return dict(out, lower=out["mu_n"] - half, upper=out["mu_n"] + half)


def welch_satterthwaite_expanded_uncertainty(uncertainties, dof, level=mp.mpf("0.95")):
    out = cf.welch_satterthwaite_expanded_uncertainty(uncertainties, dof, mp.mpf("0.5"))
    k = t_central(out["effective_dof"], level)
    return dict(out, coverage_factor=k, expanded_uncertainty=k * out["combined_uncertainty"])


def root(f, lo, hi, steps=120):
    """The root of a monotone f in [lo, hi] by bisection (in ln x first where lo is 0)."""
    return bisect(f, lo, hi, steps)


def hdi_by_height(log_pdf, cdf, upper_cdf, mode, left, right, level):
    """The highest-density interval as the set where the density exceeds a height h: its two
    ends solve ln f = ln h on each side of the mode, and ln h is bisected until the mass between
    them is the level (the mass falls as h rises)."""
    top = log_pdf(mode)

    def ends(log_h):
        lo = root(lambda x: log_pdf(x) - log_h, left, mode) if log_pdf(left) < log_h else left
        hi = root(lambda x: log_pdf(x) - log_h, mode, right) if log_pdf(right) < log_h else right
        return lo, hi

    def mass(log_h):
        lo, hi = ends(log_h)
        return 1 - cdf(lo) - upper_cdf(hi)

    log_h = root(lambda y: mass(y) - level, top - 2000, top, steps=100)
    lo, hi = ends(log_h)
    return {"lower": lo, "upper": hi, "width": hi - lo}


def tiny_mass_hdi(log_pdf, mode, level):
    """An interval of mass far below 1e-20 sits on the mode: width level / f(mode)."""
    w = level / mp.exp(log_pdf(mode))
    return {"lower": mode - w / 2, "upper": mode + w / 2, "width": w}


def beta_hdi(alpha, beta, level=mp.mpf("0.95")):
    if level < mp.mpf(10) ** -20:
        return tiny_mass_hdi(lambda x: mp.log(beta_pdf(alpha, beta, x)), (alpha - 1) / (alpha + beta - 2), level)
    if alpha > beta and alpha >= HUGE_SHAPE:  # the mirror image of Beta(beta, alpha)'s interval
        m = beta_hdi(beta, alpha, level)
        return {"lower": 1 - m["upper"], "upper": 1 - m["lower"], "width": m["width"]}
    if beta >= HUGE_SHAPE:  # -B ln(1 - X) is Gamma(alpha) to order 1 / B^2
        g = gamma_hdi(alpha, mp.mpf(1), level)
        big = beta + (alpha - 1) / 2
        lo, hi = -mp.expm1(-g["lower"] / big), -mp.expm1(-g["upper"] / big)
        return {"lower": lo, "upper": hi, "width": hi - lo}
    return hdi_by_height(lambda x: mp.log(beta_pdf(alpha, beta, x)) if 0 < x < 1 else -mp.inf,
                         lambda x: beta_cdf(alpha, beta, x), lambda x: beta_cdf(beta, alpha, 1 - x),
                         (alpha - 1) / (alpha + beta - 2), mp.mpf(0), mp.mpf(1), level)


def gamma_hdi(shape, rate, level=mp.mpf("0.95")):
    """Of the standard Gamma, divided by the rate; a huge shape's interval is the normal one on
    the mode (its limits move by O(1), 1e-20 of themselves at the shapes swept)."""
    if level < mp.mpf(10) ** -20:
        out = tiny_mass_hdi(lambda x: mp.log(gamma_pdf(shape, x)), shape - 1, level)
    elif shape >= HUGE_SHAPE:
        z = cf.z_of((1 + level) / 2) * mp.sqrt(shape - 1)
        out = {"lower": shape - 1 - z, "upper": shape - 1 + z, "width": 2 * z}
    else:
        right = shape + 200 * mp.sqrt(shape) + 2000
        out = hdi_by_height(lambda x: (shape - 1) * mp.log(x) - x - mp.loggamma(shape) if x > 0 else -mp.inf,
                            lambda x: mp.gammainc(shape, 0, x, regularized=True),
                            lambda x: mp.gammainc(shape, x, mp.inf, regularized=True),
                            shape - 1, mp.mpf(0), right, level)
    return {k: v / rate for k, v in out.items()}


def probability_rate_greater_gamma(shape1, rate1, shape2, rate2):
    """With U = rate1 l1 and W = rate2 l2 standard gammas, B = U / (U + W) is Beta(shape1, shape2)
    and l1 > l2 exactly where B > rate1 / (rate1 + rate2); each tail from its own end."""
    above = beta_cdf(shape2, shape1, rate2 / (rate1 + rate2))
    below = beta_cdf(shape1, shape2, rate1 / (rate1 + rate2))
    return {"prob_1_greater": above, "prob_2_greater": below, "rate_ratio_mean": (shape1 / rate1) / (shape2 / rate2)}


def monte_carlo_sample_size(sigma, half_width, level=mp.mpf("0.95")):
    z = mp.sqrt(2) * mp.erfinv(level)  # the central quantile, kept for a tiny level
    return {"draws": int(mp.ceil((z * sigma / half_width) ** 2 - mp.mpf("1e-9"))), "z": z,
            "standard_error_target": half_width / z}


def sobol_indices_g_function(a):
    vi = [1 / (3 * (1 + x) ** 2) for x in a]
    log_p = mp.fsum(mp.log1p(x) for x in vi)
    v = mp.expm1(log_p)
    p = mp.exp(log_p)
    return {"first_order": [x / v for x in vi], "total_order": [x * p / (1 + x) / v for x in vi], "variance": v}


def posterior_model_probabilities(log_evidences, priors=None):
    priors = priors or [1] * len(log_evidences)
    top = max(log_evidences)
    w = [p * mp.exp(l - top) for l, p in zip(log_evidences, priors)]
    total = mp.fsum(w)
    post = [x / total for x in w]
    best = max(range(len(post)), key=lambda i: (post[i], -i))
    return {"posterior": post, "best_model": best + 1, "best_probability": post[best]}


def uncertainty_sum(values, uncertainties, coefficients=None):
    c = coefficients or [1] * len(values)
    return {"value": mp.fsum(ci * x for ci, x in zip(c, values)),
            "uncertainty": mp.sqrt(mp.fsum((ci * u) ** 2 for ci, u in zip(c, uncertainties)))}


def bf_outputs(log_bf10, with_bf01=True):
    out = {"bf10": mp.exp(log_bf10), "log10_bf10": log_bf10 / mp.log(10), "posterior_h1": 1 / (1 + mp.exp(-log_bf10))}
    if with_bf01:
        out["bf01"] = mp.exp(-log_bf10)
    return out


cf.bf_outputs = bf_outputs

# The closed forms write beta + trials - successes, which a tiny beta does not survive at any
# working precision: the counts are subtracted first here.
def beta_binomial_posterior(alpha, beta, successes, trials):
    a, b = alpha + successes, beta + (trials - successes)
    return {"post_alpha": a, "post_beta": b, **cf.mean_var_sd(a / (a + b), a * b / ((a + b) ** 2 * (a + b + 1)))}


def beta_binomial_credible_interval(alpha, beta, successes, trials, level=mp.mpf("0.95")):
    a, b = alpha + successes, beta + (trials - successes)
    return {"post_alpha": a, "post_beta": b, "lower": beta_q(a, b, (1 - level) / 2), "upper": beta_q(a, b, (1 + level) / 2)}


def beta_binomial_evidence(alpha, beta, successes, trials):
    def log_beta(x, y):
        return mp.loggamma(x) + mp.loggamma(y) - mp.loggamma(x + y)
    L = (mp.loggamma(trials + 1) - mp.loggamma(successes + 1) - mp.loggamma(trials - successes + 1)
         + log_beta(alpha + successes, beta + (trials - successes)) - log_beta(alpha, beta))
    return {"marginal_likelihood": mp.exp(L), "log_marginal_likelihood": L}


def beta_posterior_tail_probability(alpha, beta, threshold, successes=0, trials=0):
    a, b = alpha + successes, beta + (trials - successes)
    return {"prob_above": beta_cdf(b, a, 1 - threshold), "prob_below": beta_cdf(a, b, threshold)}


def bayes_factor_point_null_binomial(successes, trials, p0, alpha=1, beta=1):
    def log_beta(x, y):
        return mp.loggamma(x) + mp.loggamma(y) - mp.loggamma(x + y)
    k, n = successes, trials
    log_m1 = log_beta(alpha + k, beta + (n - k)) - log_beta(alpha, beta)
    return bf_outputs(log_m1 - k * mp.log(p0) - (n - k) * mp.log1p(-p0))


def beta_binomial_predictive(alpha, beta, future_trials, future_successes):
    """The terms walked by their exact ratios (m - i)(a + i) / ((i + 1)(b + m - i - 1)) from
    prod (b + t) / (a + b + t): the log-beta form loses every digit to a shape of 1e300 at 60
    digits. The upper tail is summed as it stands."""
    a, b, m, j = alpha, beta, int(future_trials), int(future_successes)
    term = mp.fprod((b + t) / (a + b + t) for t in range(m))
    terms = []
    for i in range(m + 1):
        terms.append(term)
        if i < m:
            term = term * (m - i) * (a + i) / ((i + 1) * (b + (m - i - 1)))
    return {"probability": terms[j], "prob_at_most": mp.fsum(terms[:j + 1]), "prob_more": mp.fsum(terms[j + 1:]),
            "predictive_mean": m * a / (a + b)}


def expected_value_of_sample_information(payoffs, priors, likelihoods):
    """cf's form with the evsi summed as the gains of each signal's best action over the action
    best without it: the same number where each state's likelihoods sum to 1, and never below 0
    where, as floats, they miss it by a unit (0.3 + 0.7)."""
    out = cf.expected_value_of_sample_information(payoffs, priors, likelihoods)
    default = cf.expected_value_decision(payoffs, priors)["best_action"] - 1
    gains = []
    for row in likelihoods:
        joint = [l * p for l, p in zip(row, priors)]
        values = [mp.fsum(a * j for a, j in zip(action, joint)) for action in payoffs]
        gains.append(max(values) - values[default])
    out["evsi"] = mp.fsum(gains)
    return out


# A shape of 1e300 makes the closed forms' log-gammas and digammas (a1 - a2) psi(a1) of size 7e302
# cancel to a result of size 1e3: they are evaluated 700 digits above the working precision.
def kl_divergence_beta(alpha1, beta1, alpha2, beta2):
    with mp.workdps(mp.mp.dps + 700):
        return {k: +v for k, v in cf.kl_divergence_beta(alpha1, beta1, alpha2, beta2).items()}


def dirichlet_multinomial_evidence(alpha, counts):
    with mp.workdps(mp.mp.dps + 700):
        return {k: +v for k, v in cf.dirichlet_multinomial_evidence(alpha, counts).items()}


def map_beta_binomial(alpha, beta, successes, trials):
    a, b = alpha + successes, beta + (trials - successes)
    return {"map": (a - 1) / (a + b - 2), "mle": successes / trials if trials else None, "posterior_mean": a / (a + b)}
cf.bisect, cf.gamma_q, cf.beta_cdf, cf.beta_q, cf.beta_pdf, cf.gamma_pdf, cf.phi, cf.t_q = (
    bisect, gamma_q, beta_cdf, beta_q, beta_pdf, gamma_pdf, phi, t_q)
OWN = dict(beta_binomial_posterior=beta_binomial_posterior,
           beta_binomial_credible_interval=beta_binomial_credible_interval,
           beta_binomial_evidence=beta_binomial_evidence, beta_posterior_tail_probability=beta_posterior_tail_probability,
           bayes_factor_point_null_binomial=bayes_factor_point_null_binomial, map_beta_binomial=map_beta_binomial,
           beta_binomial_predictive=beta_binomial_predictive, kl_divergence_beta=kl_divergence_beta,
           dirichlet_multinomial_evidence=dirichlet_multinomial_evidence,
           expected_value_of_sample_information=expected_value_of_sample_information,
           beta_hdi=beta_hdi, gamma_hdi=gamma_hdi, probability_rate_greater_gamma=probability_rate_greater_gamma,
           monte_carlo_sample_size=monte_carlo_sample_size, sobol_indices_g_function=sobol_indices_g_function,
           posterior_model_probabilities=posterior_model_probabilities, uncertainty_sum=uncertainty_sum,
           normal_inverse_gamma_posterior=normal_inverse_gamma_posterior,
           welch_satterthwaite_expanded_uncertainty=welch_satterthwaite_expanded_uncertainty)

FORMS = dict(cf.FORMS, **OWN, gauss_hermite_rule=gauss_hermite_rule, ab_test_probability_beta=ab_test_probability_beta)

# (capability, worked example, {input: edges}, kinds of the integer inputs)
SPEC = [
    ("ab_test_probability_beta", {"alpha_a": "1", "beta_a": "1", "alpha_b": "1", "beta_b": "1"},
     {"alpha_a": POS, "beta_a": POS, "alpha_b": ["1000"], "beta_b": POS}),
    ("bayes_action_minimum_expected_loss", {"losses": "[[0, 10], [5, 0]]", "probabilities": "0.3, 0.7"},
     {"losses": ["[[0, 1e300], [1e-300, 0]]", "[[-1e300, 1e300], [1e300, -1e300]]"],
      "probabilities": ["1e-300, 1"]}),
    ("bayes_factor_binomial_simple", {"successes": "1", "trials": "1", "p0": "0.5", "p1": "0.8"},
     {"successes": ["0"], "trials": [PAST53], "p0": PROB, "p1": PROB}),
    ("bayes_factor_normal_mean", {"sample_mean": "0", "n": "1", "sigma": "1", "mu0": "0", "prior_sd": "1"},
     {"sample_mean": ["1e-300", "1e-150"], "n": [PAST53], "sigma": POS, "mu0": ["1e-300"], "prior_sd": POS}),
    ("bayes_factor_point_null_binomial", {"successes": "1", "trials": "1", "p0": "0.5"},
     {"trials": [PAST53], "p0": PROB, "alpha": POS, "beta": POS}),
    ("bayes_theorem", {"p_a": "0.3", "p_b_given_a": "0.8", "p_b_given_not_a": "0.1"},
     {"p_a": PROB, "p_b_given_a": PROB, "p_b_given_not_a": PROB}),
    ("beta_binomial_credible_interval", {"alpha": "1", "beta": "1", "successes": "0", "trials": "0", "level": "0.9"},
     {"alpha": POS, "beta": POS, "trials": [PAST53], "level": PROB}),
    ("beta_binomial_evidence", {"alpha": "1", "beta": "1", "successes": "3", "trials": "12"},
     {"alpha": POS, "beta": POS, "trials": [PAST53]}),
    ("beta_binomial_posterior", {"alpha": "2", "beta": "2", "successes": "7", "trials": "10"},
     {"alpha": POS, "beta": POS, "trials": [PAST53]}),
    ("beta_binomial_predictive", {"alpha": "1", "beta": "1", "future_trials": "4", "future_successes": "2"},
     {"alpha": POS, "beta": POS, "future_trials": ["100000"]}),
    ("beta_credible_interval", {"alpha": "1", "beta": "1", "level": "0.9"},
     {"alpha": POS, "beta": POS, "level": PROB}),
    ("beta_hdi", {"alpha": "2", "beta": "2", "level": "0.5"},
     {"alpha": ["1.0000000000000002", "1e20", BIG], "beta": ["1.0000000000000002", "1e20", BIG],
      "level": PROB}),
    ("beta_posterior_tail_probability", {"alpha": "1", "beta": "1", "threshold": "0.3"},
     {"alpha": POS, "beta": POS, "threshold": PROB, "trials": [PAST53]}),
    ("beta_prior_from_mean_sd", {"mean": "0.3", "sd": "0.1"}, {"mean": PROB, "sd": [TINY]}),
    ("break_even_probability", {"payoffs": "[[100, -20], [40, 30]]"},
     {"payoffs": ["[[1e300, -1e300], [1e-300, 1e-300]]", "[[1e-300, 0], [0, 1e-300]]"]}),
    ("certainty_equivalent_exponential_utility", {"outcomes": "1000, 0", "probabilities": "0.5, 0.5",
                                                  "risk_tolerance": "500"},
     {"outcomes": ["1e300, 0", "1e-300, 0"], "probabilities": ["1e-300, 1"], "risk_tolerance": POS}),
    ("certainty_equivalent_log_utility", {"outcomes": "100, 400", "probabilities": "0.5, 0.5"},
     {"outcomes": ["1e300, 1e-300"], "probabilities": ["0.25, 0.75"]}),
    ("control_variate_estimate", {"y": "1, 2, 3", "c": "1, 2, 3", "control_mean": "2.5"},
     {"y": ["1e300, 2e300, 3e300"], "c": ["1e-300, 3e-300, 2e-300"],
      "control_mean": REAL}),
    ("covariance_propagation_linear", {"matrix": "[[1, 1], [1, -1]]", "covariance": "[[0.04, 0.01], [0.01, 0.09]]"},
     {"matrix": ["[[1e150, 1], [1, -1e-150]]"], "covariance": ["[[1e-300, 0], [0, 1e300]]"]}),
    ("decision_criteria_under_uncertainty", {"payoffs": "[[100, -20], [40, 30], [60, 10]]", "criterion": "hurwicz",
                                             "optimism": "0.5"},
     {"payoffs": ["[[1e300, -1e300], [1e-300, 0]]"], "optimism": PROB}),
    ("diagnostic_test_predictive_values", {"prevalence": "0.01", "sensitivity": "0.9", "specificity": "0.95"},
     {"prevalence": PROB, "sensitivity": PROB, "specificity": PROB}),
    ("dirichlet_multinomial_evidence", {"alpha": "1, 1, 1", "counts": "2, 1, 0"},
     {"alpha": ["1e-300, 1, 1", "1e300, 1, 1"], "counts": [PAST53 + ", 1, 0"]}),
    ("dirichlet_multinomial_posterior", {"alpha": "1, 1, 1", "counts": "10, 5, 3"},
     {"alpha": ["1e-300, 1, 1", "1e300, 1, 1"], "counts": [PAST53 + ", 5, 3"]}),
    ("discrete_bayes_posterior", {"priors": "0.5, 0.3, 0.2", "likelihoods": "0.1, 0.4, 0.7"},
     {"priors": ["1e-300, 0.5, 0.5"], "likelihoods": ["1e-300, 1e-300, 1e-300", "1e300, 1, 1"]}),
    ("expected_value_decision", {"payoffs": "[[100, -20], [40, 30]]", "probabilities": "0.4, 0.6"},
     {"payoffs": ["[[1e300, -1e300], [1e-300, 1e-300]]"], "probabilities": ["1e-300, 1"]}),
    ("expected_value_of_perfect_information", {"payoffs": "[[100, -20], [40, 30]]", "probabilities": "0.4, 0.6"},
     {"payoffs": ["[[1e300, -1e300], [1e-300, 1e-300]]"], "probabilities": ["1e-300, 1"]}),
    ("expected_value_of_sample_information", {"payoffs": "[[100, -20], [40, 30]]", "priors": "0.4, 0.6",
                                              "likelihoods": "[[0.8, 0.3], [0.2, 0.7]]"},
     {"payoffs": ["[[1e300, -1e300], [1e-300, 1e-300]]"], "priors": ["1e-300, 1"],
      "likelihoods": ["[[1e-300, 0.3], [1, 0.7]]"]}),
    ("gamma_credible_interval", {"shape": "1", "rate": "1", "level": "0.9"},
     {"shape": POS, "rate": POS, "level": PROB}),
    ("gamma_exponential_posterior", {"shape": "2", "rate": "1", "times": "0.5, 1.2, 0.8"},
     {"shape": POS, "rate": POS, "times": ["1e300, 1e-300"]}),
    ("gamma_hdi", {"shape": "5", "rate": "2", "level": "0.95"},
     {"shape": ["1.0000000000000002", "1e20", BIG], "rate": POS, "level": PROB}),
    ("gamma_poisson_credible_interval", {"shape": "1", "rate": "1", "counts": "0", "level": "0.9"},
     {"shape": POS, "rate": POS, "counts": [PAST53], "level": PROB}),
    ("gamma_poisson_posterior", {"shape": "2", "rate": "1", "counts": "3, 5, 4"},
     {"shape": POS, "rate": POS, "counts": [PAST53 + ", 5, 4"]}),
    ("gamma_poisson_predictive", {"shape": "1", "rate": "1", "events": "0"},
     {"shape": POS, "rate": POS, "events": ["20000"]}),
    ("gauss_hermite_rule", {"n": "2"}, {"n": ["1", "40"]}),
    ("halton_point", {"index": "5", "dimension": "3"}, {"index": ["0", "10000000"], "dimension": ["20"]}),
    ("importance_sampling_estimate", {"values": "0, 1", "target_density": "0.5, 0.5", "proposal_density": "0.25, 0.75"},
     {"values": ["1e300, -1e300"], "target_density": ["1e-300, 1e300"],
      "proposal_density": ["1e-300, 1e300"]}),
    ("inverse_variance_weighted_mean", {"values": "5.1, 4.9", "uncertainties": "0.1, 0.1"},
     {"values": ["1e300, -1e300"], "uncertainties": ["1e-300, 1e-300", "1e150, 1e150"]}),
    ("jeffreys_interval", {"successes": "7", "trials": "50", "level": "0.95"},
     {"trials": [PAST53], "level": PROB}),
    ("kl_divergence_beta", {"alpha1": "2", "beta1": "1", "alpha2": "1", "beta2": "1"},
     {"alpha1": POS, "beta1": POS, "alpha2": POS, "beta2": POS}),
    ("kl_divergence_normal", {"mean1": "0", "sd1": "1", "mean2": "1", "sd2": "1"},
     {"mean1": REAL, "sd1": POS, "mean2": REAL, "sd2": POS}),
    ("laplace_approximation_beta", {"alpha": "3", "beta": "3", "level": "0.95"},
     {"alpha": ["1.0000000000000002", BIG], "beta": ["1.0000000000000002", BIG], "level": PROB}),
    ("likelihood_ratios", {"sensitivity": "0.9", "specificity": "0.8"},
     {"sensitivity": PROB, "specificity": PROB}),
    ("lognormal_propagation", {"mu": "0", "sigma": "1"}, {"mu": ["-700", "700", TINY], "sigma": [TINY, "26"]}),
    ("map_beta_binomial", {"alpha": "2", "beta": "2", "successes": "7", "trials": "10"},
     {"alpha": [BIG], "beta": [BIG], "trials": [PAST53]}),
    ("map_gamma_poisson", {"shape": "2", "rate": "1", "counts": "3, 5, 4"},
     {"shape": [BIG], "rate": POS, "counts": [PAST53 + ", 5, 4"]}),
    ("monte_carlo_integration", {"values": "1, 3", "lower": "0", "upper": "2"},
     {"values": ["1e300, -1e300", "1e-300, 3e-300"], "lower": ["-1e300", TINY], "upper": [BIG]}),
    ("monte_carlo_sample_size", {"sigma": "10", "half_width": "0.5", "level": "0.95"},
     {"sigma": [TINY, "1e6"], "half_width": ["1e-6", BIG], "level": PROB}),
    ("morris_elementary_effects", {"outputs": "[[1, 3, 4], [2, 3, 7], [0, 1, 1]]", "delta": "0.5"},
     {"outputs": ["[[1e300, -1e300, 0], [0, 1e-300, 0]]"], "delta": POS}),
    ("normal_inverse_gamma_posterior", {"mu0": "0", "kappa0": "1", "alpha0": "2", "beta0": "2", "data": "1, -1",
                                        "level": "0.95"},
     {"mu0": REAL, "kappa0": POS, "alpha0": POS, "beta0": POS, "data": ["1e150, -1e150"],
      "level": PROB}),
    ("normal_normal_posterior", {"prior_mean": "0", "prior_sd": "1", "sigma": "1", "data": "1.2"},
     {"prior_mean": REAL, "prior_sd": POS, "sigma": POS, "data": ["1e300"]}),
    ("normal_normal_summary", {"prior_mean": "0", "prior_sd": "1", "sigma": "2", "sample_mean": "1", "n": "4",
                               "level": "0.95"},
     {"prior_mean": REAL, "prior_sd": POS, "sigma": POS, "sample_mean": REAL, "n": [PAST53], "level": PROB}),
    ("normal_posterior_predictive", {"prior_mean": "0", "prior_sd": "1", "sigma": "2", "sample_mean": "1", "n": "4",
                                     "threshold": "0.5"},
     {"prior_mean": REAL, "prior_sd": POS, "sigma": POS, "sample_mean": REAL, "n": [PAST53], "threshold": REAL}),
    ("odds_to_probability", {"odds": "3"}, {"odds": POS}),
    ("polynomial_of_normal_moments", {"coefficients": "1, 2, 3", "mean": "0", "sd": "1"},
     {"coefficients": ["1e150, 1e-150", "@7:1,0.5"], "mean": [TINY, "1e10"], "sd": [TINY, "1e10"]}),
    ("posterior_from_bayes_factor", {"bayes_factor": "6", "prior": "0.5"},
     {"bayes_factor": POS, "prior": PROB}),
    ("posterior_from_likelihood_ratio", {"prior": "0.2", "likelihood_ratio": "6"},
     {"prior": PROB, "likelihood_ratio": POS}),
    ("posterior_model_probabilities", {"log_evidences": "-1, -1"},
     {"log_evidences": ["-1e300, 1e300", "1e-300, 0"]}),
    ("probability_rate_greater_gamma", {"shape1": "5", "rate1": "1", "shape2": "5", "rate2": "1"},
     {"shape1": POS, "rate1": POS, "shape2": POS, "rate2": POS}),
    ("probability_to_odds", {"probability": "0.2"}, {"probability": PROB}),
    ("product_of_normals_exact_moments", {"mean_x": "0", "sd_x": "1", "mean_y": "0", "sd_y": "1"},
     {"mean_x": REAL, "sd_x": POS, "mean_y": REAL, "sd_y": POS}),
    ("rule_of_succession", {"successes": "7", "trials": "10"}, {"trials": [PAST53]}),
    ("sequential_test_posterior", {"prevalence": "0.01", "sensitivity": "0.9", "specificity": "0.95",
                                   "positives": "2", "negatives": "0"},
     {"prevalence": PROB, "sensitivity": PROB, "specificity": PROB, "positives": ["100000"],
      "negatives": ["100000"]}),
    ("sobol_indices_g_function", {"a": "0"}, {"a": [TINY, BIG]}),
    ("sobol_indices_interaction_model", {"a1": "0", "a2": "0", "a12": "1", "mean1": "0", "sd1": "1", "mean2": "0",
                                         "sd2": "1"},
     {"a1": ["1e100"], "a12": ["1e-100"], "mean1": ["1e100"], "sd1": ["1e-100", "1e100"]}),
    ("sobol_indices_ishigami", {"a": "7", "b": "0.1"}, {"a": [TINY, "1e150"], "b": [TINY, "1e150"]}),
    ("sobol_indices_linear_model", {"coefficients": "1, 1", "sds": "3, 4"},
     {"coefficients": ["1e150, 1e-150"], "sds": ["1e-150, 1e150"]}),
    ("stratified_sampling_estimate", {"weights": "0.6, 0.4", "means": "10, 20", "sds": "2, 5", "sizes": "30, 20"},
     {"weights": ["1e-300, 1"], "means": ["1e300, -1e300"], "sds": ["1e-300, 1e150"], "sizes": [PAST53 + ", 1"]}),
    ("total_probability", {"priors": "0.5, 0.3, 0.2", "conditionals": "0.01, 0.02, 0.05"},
     {"priors": ["1e-300, 0.5, 0.5"], "conditionals": ["1e-300, 1e-300, 1"]}),
    ("treatment_threshold", {"loss_fp": "1", "loss_fn": "9", "probability": "0.15"},
     {"loss_fp": POS, "loss_fn": POS, "probability": PROB}),
    ("type_b_standard_uncertainty", {"half_width": "0.5", "distribution": "rectangular"},
     {"half_width": POS}),
    ("uncertainty_function", {"x": "2.5", "ux": "0.05", "function": "ln"}, {"x": POS, "ux": POS}),
    ("uncertainty_linear_correlated", {"values": "10, 20", "uncertainties": "0.3, 0.4",
                                       "correlation": "[[1, 0.5], [0.5, 1]]", "coefficients": "1, 1"},
     {"values": ["1e300, -1e300", "1e-300, 1e-300"], "uncertainties": ["1e-300, 1e-300", "1e150, 1e150"],
      "coefficients": ["1e150, 1e-150"]}),
    ("uncertainty_power", {"x": "3", "ux": "0.1", "exponent": "2"},
     {"x": POS, "ux": POS, "exponent": ["1e-300", "300"]}),
    ("uncertainty_power_law", {"coefficient": "0.5", "values": "2, 3", "exponents": "1, 2",
                               "uncertainties": "0.02, 0.06"},
     {"coefficient": POS, "values": ["1e100, 1e-100"], "exponents": ["1e-300, 2"],
      "uncertainties": ["1e-300, 1e-300"]}),
    ("uncertainty_product_correlated", {"a": "1", "ua": "0.1", "b": "1", "ub": "0.1", "rho": "1"},
     {"a": ["1e150", TINY], "ua": [TINY, "1e150"], "b": ["1e150", TINY], "ub": [TINY, "1e150"],
      "rho": ["-1", "1e-300"]}),
    ("uncertainty_product_quotient", {"a": "12", "ua": "0.3", "b": "4", "ub": "0.2"},
     {"a": ["1e150", TINY], "ua": [TINY, "1e150"], "b": ["1e150", TINY], "ub": [TINY, "1e150"]}),
    ("uncertainty_sum", {"values": "10, 4", "uncertainties": "0.3, 0.4", "coefficients": "1, -1"},
     {"values": ["1e300, -1e300"], "uncertainties": ["1e-300, 1e-300", "1e150, 1e150"],
      "coefficients": ["1e150, 1e-150"]}),
    ("welch_satterthwaite_expanded_uncertainty", {"uncertainties": "1", "dof": "10", "level": "0.95"},
     {"uncertainties": [TINY, "1e75"], "dof": ["1", "1e300"], "level": PROB}),
]

# Whole requests beside the single-input edges: the two named shapes of a beta past 2^53 and
# the counts that move together.
EXTRA = [
    # lists at their longest, with their partner lists as long
    ("certainty_equivalent_log_utility", {"outcomes": "@50000:1,2,3,4", "probabilities": "@50000*0.00002"}),
    ("control_variate_estimate", {"y": "@20000:1,2,4", "c": "@20000:1,3,2", "control_mean": "2.5"}),
    ("dirichlet_multinomial_evidence", {"alpha": "@10000*1", "counts": "@10000:0,1,2"}),
    ("dirichlet_multinomial_posterior", {"alpha": "@10000*1", "counts": "@10000:0,1,2"}),
    ("importance_sampling_estimate", {"values": "@50000:0,1", "target_density": "@50000:1,2",
                                      "proposal_density": "@50000:2,1"}),
    ("inverse_variance_weighted_mean", {"values": "@100000:1,2", "uncertainties": "@100000:1,3"}),
    ("sobol_indices_linear_model", {"coefficients": "@50000:1,2", "sds": "@50000:3,4"}),
    ("total_probability", {"priors": "@100000*0.00001", "conditionals": "@100000:0.1,0.2"}),
    ("uncertainty_sum", {"values": "@100000:1,2", "uncertainties": "@100000:1,2"}),
    ("gamma_exponential_posterior", {"shape": "2", "rate": "1", "times": "@100000:0.5,1.5"}),
    ("gamma_poisson_posterior", {"shape": "2", "rate": "1", "counts": "@100000:0,1,2"}),
    ("gamma_poisson_credible_interval", {"shape": "1", "rate": "1", "counts": "@100000*0", "level": "0.9"}),
    ("map_gamma_poisson", {"shape": "2", "rate": "1", "counts": "@100000:0,1,2"}),
    ("monte_carlo_integration", {"values": "@100000:1,2,4", "lower": "0", "upper": "2"}),
    ("normal_normal_posterior", {"prior_mean": "0", "prior_sd": "1", "sigma": "1", "data": "@100000:1,2"}),
    ("normal_inverse_gamma_posterior", {"mu0": "0", "kappa0": "1", "alpha0": "2", "beta0": "2",
                                        "data": "@100000:1,-1", "level": "0.95"}),
    ("posterior_model_probabilities", {"log_evidences": "@50000:-1,-2"}),
    ("sobol_indices_g_function", {"a": "@50000:0,1,99"}),
    ("welch_satterthwaite_expanded_uncertainty", {"uncertainties": "@100000:1,2", "dof": "@100000:10,20"}),
    # whole numbers past 2^53 that move together
    ("beta_binomial_evidence", {"alpha": "1", "beta": "1", "successes": PAST53, "trials": "9007199254740995"}),
    ("bayes_factor_point_null_binomial", {"successes": PAST53, "trials": "9007199254740995", "p0": "0.999"}),
    ("bayes_factor_binomial_simple", {"successes": PAST53, "trials": "9007199254740995", "p0": "0.5",
                                      "p1": "0.9999999999999999"}),
    ("beta_posterior_tail_probability", {"alpha": "1", "beta": "1", "threshold": "0.9999999999999999",
                                         "successes": PAST53, "trials": "9007199254740995"}),
    ("beta_binomial_posterior", {"alpha": "1", "beta": "1", "successes": PAST53, "trials": "9007199254740995"}),
    ("beta_binomial_posterior", {"alpha": "0.5", "beta": "0.5", "successes": PAST53, "trials": "9007199254740995"}),
    ("beta_binomial_credible_interval", {"alpha": "1", "beta": "1", "successes": PAST53,
                                         "trials": "9007199254740995"}),
    ("map_beta_binomial", {"alpha": "2", "beta": "2", "successes": PAST53, "trials": "9007199254740995"}),
    ("rule_of_succession", {"successes": PAST53, "trials": "9007199254740995"}),
    ("jeffreys_interval", {"successes": PAST53, "trials": "9007199254740995"}),
    # a vanishing shape with the other inputs away from 1, and huge shapes whose log-gammas cancel
    ("ab_test_probability_beta", {"alpha_a": "1e-300", "beta_a": "2", "alpha_b": "3", "beta_b": "1.5"}),
    ("beta_posterior_tail_probability", {"alpha": "1e-5", "beta": "1", "threshold": "0.3"}),
    ("beta_posterior_tail_probability", {"alpha": "1", "beta": "1e-20", "threshold": "0.8"}),
    ("beta_binomial_posterior", {"alpha": "1e-300", "beta": "1e-300", "successes": "0", "trials": "0"}),
    ("beta_binomial_posterior", {"alpha": "1e200", "beta": "3e200", "successes": "7", "trials": "10"}),
    ("kl_divergence_beta", {"alpha1": "1e300", "beta1": "1", "alpha2": "2e300", "beta2": "1"}),
    ("dirichlet_multinomial_evidence", {"alpha": "1e300, 1e300, 1", "counts": "2, 1, 3"}),
    ("beta_hdi", {"alpha": "1e20", "beta": "2"}),
    ("beta_hdi", {"alpha": "1e308", "beta": "2"}),
    ("beta_hdi", {"alpha": "2", "beta": "1e20"}),
    ("beta_hdi", {"alpha": "1e6", "beta": "2"}),
]

# Edges the program refuses, with the text its message holds (the input and the range):
# (capability, edge) -> message part.
REFUSED = {
    ("beta_prior_from_mean_sd", "mean 0.9999999999999999"): "the variance must be smaller than mean x (1 - mean)",
    ("beta_prior_from_mean_sd", "mean 1e-300"): "the variance must be smaller than mean x (1 - mean)",
    ("beta_prior_from_mean_sd", "sd 1e-300"): "the prior standard deviation is too small",
    # The capability's own bound: mu + sigma^2 at most 700, refused with its own words.
    ("lognormal_propagation", "mu 700"): "the result overflows",
}
# Edges the program still answers wrongly, or refuses without naming the input: written to their
# own section, which a disabled test checks. (capability, edge) -> what is wrong.
OPEN = {
}

INTEGER_INPUTS = {"successes", "trials", "n", "future_trials", "future_successes", "events", "index", "dimension",
                  "positives", "negatives"}
CHOICES = {"criterion", "distribution", "function"}
MATRICES = {"losses", "payoffs", "covariance", "matrix", "likelihoods", "outputs", "correlation"}
DBL_MAX = mp.mpf("1.7976931348623157e308")


def expand(text):
    """The items of a list text, with the "@N*x" and "@N:a,b" forms spelled out."""
    if text.startswith("@"):
        count, rest = text[1:].replace("*", ":", 1).split(":", 1)
        items = [t.strip() for t in rest.split(",")]
        return [items[i % len(items)] for i in range(int(count))]
    return [t.strip() for t in text.split(",")]


def read(name, text):
    """The value the procedure receives for an input text, exactly."""
    if name in CHOICES:
        return text
    if name in MATRICES and text.startswith("[["):
        rows = text.strip()[1:-1].strip()
        return [[mp.mpf(float(x)) for x in row.split(",")] for row in rows[1:-1].split("], [")]
    if name in INTEGER_INPUTS:
        return mp.mpf(int(text))
    items = expand(text)
    if len(items) == 1 and not text.startswith("@") and name not in LIST_INPUTS:
        return mp.mpf(float(items[0]))
    return [mp.mpf(float(x)) if "e" in x or "." in x else mp.mpf(int(x)) for x in items]


LIST_INPUTS = {"probabilities", "outcomes", "y", "c", "alpha", "counts", "priors", "likelihoods", "times", "values",
               "target_density", "proposal_density", "uncertainties", "dof", "data", "coefficients", "log_evidences",
               "a", "sds", "weights", "means", "sizes", "exponents"}
# Inputs named like a list input that are single numbers in these capabilities.
SCALAR_IN = {("beta_binomial_credible_interval", "alpha"), ("beta_binomial_evidence", "alpha"),
             ("beta_binomial_posterior", "alpha"), ("beta_binomial_predictive", "alpha"),
             ("beta_credible_interval", "alpha"), ("beta_hdi", "alpha"), ("beta_posterior_tail_probability", "alpha"),
             ("laplace_approximation_beta", "alpha"), ("map_beta_binomial", "alpha"),
             ("bayes_factor_point_null_binomial", "alpha"), ("sobol_indices_ishigami", "a"),
             ("uncertainty_product_correlated", "a"), ("uncertainty_product_quotient", "a")}


def arguments(key, inputs):
    out = {}
    for name, text in inputs.items():
        if (key, name) in SCALAR_IN:
            out[name] = mp.mpf(float(text))
        else:
            out[name] = read(name, text)
    return out


# The forms built on incomplete beta and gamma functions, quantiles and long sums of special
# functions are evaluated at 60 and 120 digits; every other form at 800 and 1600, so that sums of
# 1e300 and 1e-300 and differences of nearly equal terms keep their digits.
SPECIAL = {"ab_test_probability_beta", "beta_binomial_credible_interval", "beta_binomial_predictive",
           "beta_credible_interval", "beta_hdi", "beta_posterior_tail_probability", "dirichlet_multinomial_evidence",
           "gamma_credible_interval", "gamma_hdi", "gamma_poisson_credible_interval", "gamma_poisson_predictive",
           "gauss_hermite_rule", "jeffreys_interval", "kl_divergence_beta", "normal_inverse_gamma_posterior",
           "posterior_model_probabilities", "probability_rate_greater_gamma", "certainty_equivalent_log_utility", "sobol_indices_g_function",
           "welch_satterthwaite_expanded_uncertainty"}


class Late(Exception):
    pass


def on_alarm(*_):
    raise Late()


def evaluate(key, inputs, dps):
    with mp.workdps(dps):
        return FORMS[key](**arguments(key, inputs))


def agree(a, b, what):
    if isinstance(a, list):
        for x, y in zip(a, b):
            agree(x, y, what)
        return
    if a is None or isinstance(a, (str, int)):
        if a != b:
            raise ValueError(f"{what}: {a} against {b}")
        return
    scale = max(abs(a), abs(b))
    if scale != 0 and abs(a - b) > mp.mpf(10) ** -30 * scale and scale > mp.mpf(10) ** -330:
        raise ValueError(f"{what}: 60 and 120 digits disagree: {mp.nstr(a, 40)} against {mp.nstr(b, 40)}")


def fmt(x):
    if x is None:
        return "kNull"
    if mp.isnan(x):
        raise ValueError("a reference is not a number")
    if abs(x) > DBL_MAX:
        return "kOverflow" if x > 0 else "-kOverflow"
    return repr(float(x))


def json_text(inputs):
    return "{" + ",".join(f'"{k}":"{v}"' for k, v in inputs.items()) + "}"


def samples(values):
    n = len(values)
    return sorted({0, n // 2, n - 1}) if n > 3 else range(n)


def cases():
    for key, base, edges in SPEC:
        for name, values in edges.items():
            for edge in values:
                inputs = dict(base)
                inputs[name] = edge
                what = f"{name} {edge if len(edge) < 40 else edge[:37] + '...'}"
                yield key, what, inputs, (key, what)
    for key, inputs in EXTRA:
        what = "together " + ", ".join(f"{k} {v}" for k, v in inputs.items())
        yield key, what, inputs, (key, what)


def reference(case):
    """The table's lines for one case, and a note for the log."""
    key, what, inputs, tag = case
    if tag in REFUSED:
        return [], [f'  {{"{key}", "{what}", R"({json_text(inputs)})", "{REFUSED[tag]}"}},'], [], f"{key} {what}: refused"
    lines, note = CACHE[tag] if tag in CACHE else evaluated(case)
    if tag in OPEN and lines:
        return [], [], lines, f"{key} {what}: open"
    return lines, [], [], note


def evaluated(case):
    key, what, inputs, tag = case
    signal.signal(signal.SIGALRM, on_alarm)
    signal.alarm(300)
    try:
        digits = 60 if key in SPECIAL else 800
        first = evaluate(key, inputs, digits)
        second = evaluate(key, inputs, 2 * digits)
        for name, value in first.items():
            if not isinstance(value, str):
                agree(value, second[name], f"{key} {what} {name}")
    except Late:
        return [], f"NOREF {key} {what}: no reference within five minutes"
    except Exception as e:  # noqa: BLE001
        return [], f"NOREF {key} {what}: {type(e).__name__} {e}"
    finally:
        signal.alarm(0)
    answers = []
    try:
        for name, value in first.items():
            if isinstance(value, str):
                continue
            if isinstance(value, list):
                if value and isinstance(value[0], list):
                    continue  # matrix outputs are checked through their diagonal's square roots
                for i in samples(value):
                    answers.append(f'  {{"{key}", "{what}", R"({json_text(inputs)})", "{name}", {i}, {fmt(value[i])}}},')
            else:
                answers.append(f'  {{"{key}", "{what}", R"({json_text(inputs)})", "{name}", -1, {fmt(value)}}},')
    except ValueError as e:
        return [], f"NOREF {key} {what}: {e}"
    return answers, f"{key} {what}"


# Where EDGE_SWEEP_CACHE names a file, the references of earlier runs are kept there (a pickle),
# so that moving a case between the sections does not compute it again.
CACHE_FILE = os.environ.get("EDGE_SWEEP_CACHE")
CACHE = {}
if CACHE_FILE and os.path.exists(CACHE_FILE):
    with open(CACHE_FILE, "rb") as f:
        CACHE = pickle.load(f)


def main():
    workers = int(sys.argv[1]) if len(sys.argv) > 1 else 2
    if CACHE_FILE:
        with multiprocessing.Pool(workers) as pool:
            todo = [c for c in cases() if c[3] not in CACHE and c[3] not in REFUSED]
            for case, result in zip(todo, pool.imap(evaluated, todo)):
                CACHE[case[3]] = result
        with open(CACHE_FILE, "wb") as f:
            pickle.dump(CACHE, f)
    answers, refusals, opened, missing = [], [], [], 0
    with multiprocessing.Pool(workers) as pool:
        for lines, refused, still_open, note in pool.imap(reference, list(cases())):
            answers += lines
            refusals += refused
            opened += still_open
            missing += note.startswith("NOREF")
            print(note, file=sys.stderr)
    out = ["// Generated by edge_sweep.py (closed forms in mpmath at 60 digits, confirmed at 120);",
           "// do not edit. EDGE_ANSWER {capability, edge, inputs, output, index, reference};",
           "// EDGE_REFUSAL {capability, edge, inputs, message part}; EDGE_OPEN as EDGE_ANSWER"]
    out += ["#ifdef EDGE_ANSWER"] + answers + ["#endif", "#ifdef EDGE_REFUSAL"] + refusals + ["#endif"]
    out += ["#ifdef EDGE_OPEN"] + opened + ["#endif"]
    print("\n".join(out))
    if missing:
        sys.exit(f"{missing} cases without a reference")


if __name__ == "__main__":
    main()
