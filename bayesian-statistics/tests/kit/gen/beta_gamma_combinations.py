#!/usr/bin/env python3
"""Writes beta_gamma_combinations.inc: the capabilities built on the Beta and Gamma kernels with
several inputs extreme together (shapes up to 1e15 on both sides, vanishing shapes beside huge
ones or thresholds near 0, counts up to 1e18, nearly equal distributions, log factors near 0),
each output's reference from mpmath, in the form of edge_sweep.inc.

Every reference is evaluated at two precisions (60 and 120 digits, or 800 and 1600 for the forms
without special functions) exactly as edge_sweep.py does, and checked once more at a third
(90 digits, or 1200): a case whose values disagree beyond 1e-30 relative gets no row and the
script ends with a failure status.

Where mpmath's incomplete beta does not settle (both shapes above 1e4 near the mean: its
hypergeometric series runs out of terms) the tails come from the density integrated by
quadrature on the tail's own side, out to where it is below e^-300 of its value at the point,
and the quantiles from Newton's steps on those tails. The forms that loop once per count (the
sequential test) are written in closed form.

    BETA_GAMMA_CACHE=/tmp/beta_gamma.pkl python3 beta_gamma_combinations.py 3 > beta_gamma_combinations.inc

(3 worker processes; the optional cache keeps the references between runs.)
"""
import multiprocessing
import os
import pickle
import signal
import sys
from pathlib import Path

import mpmath as mp

sys.path.insert(0, str(Path(__file__).resolve().parent))
import edge_sweep as es  # noqa: E402

cf = es.cf
QUAD_SHAPE = 10 ** 4
plain_beta_cdf = es.beta_cdf


def log_beta(a, b):
    return mp.loggamma(a) + mp.loggamma(b) - mp.loggamma(a + b)


def beta_small_tail(a, b, x):
    """(lower, upper) of Beta(a, b) at x, the tail away from the mean by quadrature."""
    lb = log_beta(a, b)
    s = a + b
    mean = a / s
    sd = mp.sqrt(a * b / (s * s * (s + 1)))

    def density(t):
        if not 0 < t < 1:
            return mp.mpf(0)
        return mp.exp((a - 1) * mp.log(t) + (b - 1) * mp.log1p(-t) - lb)

    z = abs(x - mean) / sd
    scale = sd / max(1, z)
    # quarter steps of the decay's scale out to 16 of them, then doubling: tanh-sinh on each piece
    steps = [mp.mpf(j) / 4 for j in range(65)] + [mp.mpf(2) ** k for k in range(5, 12)]
    if x >= mean:
        points = [x + scale * k for k in steps if x + scale * k < 1] + [mp.mpf(1)]
        small = mp.quad(density, points)
        return 1 - small, small
    points = [x - scale * k for k in steps if x - scale * k > 0] + [mp.mpf(0)]
    small = mp.quad(density, points[::-1])
    return small, 1 - small


def beta_cdf(a, b, x):
    if min(a, b) >= QUAD_SHAPE and 0 < x < 1:
        return beta_small_tail(a, b, x)[0]
    return plain_beta_cdf(a, b, x)


def beta_q(a, b, p):
    """Newton's steps on the log of the smaller tail, from the normal approximation."""
    if min(a, b) < QUAD_SHAPE:
        return plain_beta_q(a, b, p)
    lower = p <= mp.mpf(1) / 2
    target = p if lower else 1 - p
    s = a + b
    mean, sd = a / s, mp.sqrt(a * b / (s * s * (s + 1)))
    x = mean + cf.z_of(p) * sd
    lb = log_beta(a, b)
    for _ in range(60):
        lo, up = beta_small_tail(a, b, x)
        tail = lo if lower else up
        f = mp.exp((a - 1) * mp.log(x) + (b - 1) * mp.log1p(-x) - lb)
        step = (tail - target) / f if lower else (target - tail) / f
        x -= step
        if abs(step) < mp.mpf(10) ** (-(mp.mp.dps // 2) - 5) * x:
            break  # the next step would be of the order of this one's square
    return x


plain_beta_q = es.beta_q
es.beta_cdf, es.beta_q = beta_cdf, beta_q
cf.beta_cdf, cf.beta_q = beta_cdf, beta_q


def beta_hdi(alpha, beta, level=mp.mpf("0.95")):
    """Of two huge equal shapes the interval is the central one."""
    if alpha == beta and alpha >= QUAD_SHAPE:
        lo, hi = beta_q(alpha, beta, (1 - level) / 2), beta_q(alpha, beta, (1 + level) / 2)
        return {"lower": lo, "upper": hi, "width": hi - lo}
    return es.beta_hdi(alpha, beta, level)


def sequential_test_posterior(prevalence, sensitivity, specificity, positives, negatives=0):
    log_odds = (mp.log(prevalence) - mp.log(1 - prevalence) + positives * (mp.log(sensitivity) - mp.log(1 - specificity))
                + negatives * (mp.log(1 - sensitivity) - mp.log(specificity)))
    return {"posterior": 1 / (1 + mp.exp(-log_odds)), "posterior_odds": mp.exp(log_odds)}


def ab_test_probability_beta(alpha_a, beta_a, alpha_b, beta_b):
    """P(B > A) summed by the terms' ratios (a_a + i)(b_b + i) / ((a_a + b_a + b_b + i)(1 + i))
    from B(a_a, b_a + b_b) / B(a_a, b_a), and P(A > B) likewise with the roles swapped where a_a
    is whole (1 - s keeps no digits below 1e-60)."""
    def b_greater(a_a, b_a, a_b, b_b):
        term = mp.exp(log_beta(a_a, b_a + b_b) - log_beta(a_a, b_a))
        total = mp.mpf(0)
        s = a_a + b_a + b_b
        for i in range(int(a_b)):
            total += term
            term *= (a_a + i) * (b_b + i) / ((s + i) * (1 + i))
        return total

    def moment(j, m):
        """E[B^j (1 - B)^m] of Beta(alpha_b, beta_b), as a product of exact ratios."""
        out = mp.mpf(1)
        for i in range(j):
            out *= (alpha_b + i) / (alpha_b + beta_b + i)
        for i in range(m):
            out *= (beta_b + i) / (alpha_b + beta_b + j + i)
        return out

    if alpha_a == int(alpha_a) and beta_a == int(beta_a) and alpha_a + beta_a <= 50:
        # a long sum beside whole shapes of A: P(A < B) = E[I_B(a_a, b_a)], I a polynomial
        n = int(alpha_a + beta_a) - 1
        with mp.workdps(mp.mp.dps + 700):
            b = mp.fsum(mp.binomial(n, j) * moment(j, n - j) for j in range(int(alpha_a), n + 1))
            return {"prob_a_greater": +(1 - b), "prob_b_greater": +b}
    with mp.workdps(mp.mp.dps + 700):  # log-betas of a shape of 1e300 are of size 7e302
        b = b_greater(alpha_a, beta_a, alpha_b, beta_b)
        a = b_greater(alpha_b, beta_b, alpha_a, beta_a) if alpha_a == int(alpha_a) else 1 - b
        return {"prob_a_greater": +a, "prob_b_greater": +b}


def beta_posterior_tail_probability(alpha, beta, threshold, successes=0, trials=0):
    """1 - threshold keeps its digits only past the threshold's own exponent: a threshold of
    1e-100 beside a shape of 1e-200 needs some 300 digits more."""
    a, b = alpha + successes, beta + (trials - successes)
    extra = 0 if min(a, b) >= QUAD_SHAPE else 400
    with mp.workdps(mp.mp.dps + extra):
        return {"prob_above": +beta_cdf(b, a, 1 - threshold), "prob_below": +beta_cdf(a, b, threshold)}


OWN = dict(beta_hdi=beta_hdi, beta_posterior_tail_probability=beta_posterior_tail_probability, sequential_test_posterior=sequential_test_posterior,
           ab_test_probability_beta=ab_test_probability_beta)
FORMS = dict(es.FORMS, **OWN)
es.FORMS = FORMS

E18 = "1000000000000000000"
# (capability, inputs), grouped by what the inputs stress together.
CASES = [
    # log likelihood ratios of probabilities within a unit of 0 and 1, over 1e15 results
    ("sequential_test_posterior", {"prevalence": "0.5", "sensitivity": "0.9999999999999999", "specificity": "1e-16",
                                   "positives": "1000000000000000"}),
    ("sequential_test_posterior", {"prevalence": "0.3", "sensitivity": "1e-16", "specificity": "0.9999999999999999",
                                   "positives": "0", "negatives": "1000000000000000"}),
    ("sequential_test_posterior", {"prevalence": "0.5", "sensitivity": "0.9999999999999998", "specificity": "3e-16",
                                   "positives": "100000000000000", "negatives": "0"}),
    # log factors near 0: huge priors centred on p0 (their log-gammas cancel to 1 / alpha)
    ("bayes_factor_point_null_binomial", {"successes": "5", "trials": "10", "p0": "0.5", "alpha": "1e14",
                                          "beta": "1e14"}),
    ("bayes_factor_point_null_binomial", {"successes": "5", "trials": "10", "p0": "0.5", "alpha": "1e10",
                                          "beta": "1e10"}),
    ("bayes_factor_point_null_binomial", {"successes": "1", "trials": "2", "p0": "0.5", "alpha": "1e15",
                                          "beta": "1e15"}),
    ("bayes_factor_point_null_binomial", {"successes": "3", "trials": "12", "p0": "0.25", "alpha": "1e12",
                                          "beta": "3e12"}),
    ("bayes_factor_point_null_binomial", {"successes": "7", "trials": "10", "p0": "0.5", "alpha": "1e8",
                                          "beta": "1e8"}),
    # counts up to 1e18 against small priors
    ("bayes_factor_point_null_binomial", {"successes": "500000000000000000", "trials": E18, "p0": "0.5"}),
    ("bayes_factor_point_null_binomial", {"successes": "300000000000000000", "trials": E18, "p0": "0.3",
                                          "alpha": "2", "beta": "5"}),
    ("bayes_factor_point_null_binomial", {"successes": "3", "trials": E18, "p0": "0.5", "alpha": "1e-10",
                                          "beta": "3"}),
    ("bayes_factor_point_null_binomial", {"successes": "999999999999999995", "trials": E18, "p0": "0.5",
                                          "alpha": "0.5", "beta": "0.5"}),
    ("beta_binomial_evidence", {"alpha": "1e-10", "beta": "1e6", "successes": "500000000000000000", "trials": E18}),
    ("beta_binomial_evidence", {"alpha": "3", "beta": "1e10", "successes": "3", "trials": E18}),
    ("beta_binomial_evidence", {"alpha": "1", "beta": "1", "successes": "500000000000000000", "trials": E18}),
    ("beta_binomial_evidence", {"alpha": "0.5", "beta": "0.5", "successes": "300000000000000000", "trials": E18}),
    ("beta_binomial_evidence", {"alpha": "2", "beta": "3", "successes": "7", "trials": E18}),
    ("beta_binomial_evidence", {"alpha": "1e15", "beta": "1e15", "successes": "5", "trials": "10"}),
    # tails of a vanishing shape: beside a huge one, and at a threshold near 0
    ("beta_posterior_tail_probability", {"alpha": "1e-10", "beta": "1e5", "threshold": "1e-5"}),
    ("beta_posterior_tail_probability", {"alpha": "1e-10", "beta": "3", "threshold": "0.2"}),
    ("beta_posterior_tail_probability", {"alpha": "1e-80", "beta": "2", "threshold": "1e-5"}),
    ("beta_posterior_tail_probability", {"alpha": "1e-200", "beta": "0.5", "threshold": "1e-100"}),
    ("beta_posterior_tail_probability", {"alpha": "1e-279", "beta": "1", "threshold": "0.001"}),
    ("beta_posterior_tail_probability", {"alpha": "2", "beta": "1e-90", "threshold": "0.99999"}),
    ("probability_rate_greater_gamma", {"shape1": "1e-10", "rate1": "1", "shape2": "1e5", "rate2": "1e5"}),
    # tails of huge shapes, and of a huge count beside a vanishing prior
    ("beta_posterior_tail_probability", {"alpha": "1e-10", "beta": "1e10", "threshold": "0.99999999",
                                         "successes": "999999999999999995", "trials": E18}),
    ("beta_posterior_tail_probability", {"alpha": "1e12", "beta": "1e12", "threshold": "0.5000001"}),
    ("beta_posterior_tail_probability", {"alpha": "1e15", "beta": "3e15", "threshold": "0.2500000001"}),
    ("beta_posterior_tail_probability", {"alpha": "1e7", "beta": "2e7", "threshold": "0.33"}),
    ("beta_posterior_tail_probability", {"alpha": "3e9", "beta": "1e6", "threshold": "0.99969"}),
    ("probability_rate_greater_gamma", {"shape1": "1e15", "rate1": "1", "shape2": "1.0000001e15", "rate2": "1"}),
    ("probability_rate_greater_gamma", {"shape1": "1e8", "rate1": "1e8", "shape2": "1e8", "rate2": "1.0001e8"}),
    ("probability_rate_greater_gamma", {"shape1": "3e9", "rate1": "2", "shape2": "1e9", "rate2": "0.6666"}),
    ("probability_rate_greater_gamma", {"shape1": "1e12", "rate1": "1", "shape2": "1e12", "rate2": "1.000001"}),
    # intervals of huge shapes
    ("beta_credible_interval", {"alpha": "1e12", "beta": "3e12", "level": "0.95"}),
    ("beta_credible_interval", {"alpha": "1e15", "beta": "1e15", "level": "0.95"}),
    ("beta_credible_interval", {"alpha": "1e9", "beta": "1e7", "level": "0.99"}),
    ("beta_credible_interval", {"alpha": "1e6", "beta": "2e6", "level": "0.5"}),
    ("beta_credible_interval", {"alpha": "1e10", "beta": "3e10", "level": "0.9999999999"}),
    ("beta_binomial_credible_interval", {"alpha": "1", "beta": "1", "successes": "250000000000000000",
                                         "trials": E18, "level": "0.9"}),
    ("beta_hdi", {"alpha": "1e12", "beta": "1e12", "level": "0.999999999999999"}),
    ("beta_hdi", {"alpha": "1e15", "beta": "1e15", "level": "0.95"}),
    ("beta_hdi", {"alpha": "1e8", "beta": "1e8", "level": "0.5"}),
    # nearly equal distributions
    ("kl_divergence_beta", {"alpha1": "2", "beta1": "3", "alpha2": "2.000000000001", "beta2": "3"}),
    ("kl_divergence_beta", {"alpha1": "0.5", "beta1": "0.5", "alpha2": "0.5", "beta2": "0.50000001"}),
    ("kl_divergence_beta", {"alpha1": "100", "beta1": "200", "alpha2": "100.0000001", "beta2": "199.9999999"}),
    ("kl_divergence_beta", {"alpha1": "1e6", "beta1": "1e6", "alpha2": "1000000.001", "beta2": "1e6"}),
    # the A/B sum: a vanishing P(A > B), and a huge beta_b beside a long sum
    ("ab_test_probability_beta", {"alpha_a": "1", "beta_a": "1e300", "alpha_b": "3", "beta_b": "1"}),
    ("ab_test_probability_beta", {"alpha_a": "2", "beta_a": "1e200", "alpha_b": "1", "beta_b": "1e-5"}),
    ("ab_test_probability_beta", {"alpha_a": "1e-300", "beta_a": "1e300", "alpha_b": "1", "beta_b": "1"}),
    ("ab_test_probability_beta", {"alpha_a": "1e-300", "beta_a": "1e300", "alpha_b": "3", "beta_b": "1"}),
    ("ab_test_probability_beta", {"alpha_a": "1e-20", "beta_a": "1e300", "alpha_b": "1", "beta_b": "1"}),
    ("ab_test_probability_beta", {"alpha_a": "1e-20", "beta_a": "2", "alpha_b": "3", "beta_b": "1e-300"}),
    ("ab_test_probability_beta", {"alpha_a": "1", "beta_a": "1", "alpha_b": "1000000", "beta_b": "1e300"}),
    ("ab_test_probability_beta", {"alpha_a": "3", "beta_a": "2", "alpha_b": "500000", "beta_b": "1e250"}),
]


def cases():
    for key, inputs in CASES:
        what = "with " + ", ".join(f"{k} {v}" for k, v in inputs.items())
        yield key, what, inputs, (key, what)


def on_alarm(*_):
    raise es.Late()


def evaluated(case):
    """edge_sweep's two precisions, and the third check."""
    key, what, inputs, tag = case
    lines, note = es.evaluated(case)
    if not lines:
        return lines, note
    signal.signal(signal.SIGALRM, on_alarm)
    signal.alarm(600)
    try:
        digits = 60 if key in es.SPECIAL else 800
        first = es.evaluate(key, inputs, digits)
        third = es.evaluate(key, inputs, digits * 3 // 2)
        for name, value in first.items():
            if not isinstance(value, str):
                es.agree(value, third[name], f"{key} {what} {name} (third)")
    except es.Late:
        return [], f"NOREF {key} {what}: no third check within ten minutes"
    except Exception as e:  # noqa: BLE001
        return [], f"NOREF {key} {what}: {type(e).__name__} {e}"
    finally:
        signal.alarm(0)
    return lines, note


es.SPECIAL |= {"sequential_test_posterior"}


CACHE_FILE = os.environ.get("BETA_GAMMA_CACHE")


def main():
    workers = int(sys.argv[1]) if len(sys.argv) > 1 else 2
    cache = {}
    if CACHE_FILE and os.path.exists(CACHE_FILE):
        with open(CACHE_FILE, "rb") as f:
            cache = pickle.load(f)
    todo = [c for c in cases() if c[3] not in cache or cache[c[3]][1].startswith("NOREF")]
    with multiprocessing.Pool(workers) as pool:
        for case, result in zip(todo, pool.imap(evaluated, todo)):
            cache[case[3]] = result
            print(result[1], file=sys.stderr)
            if CACHE_FILE:
                with open(CACHE_FILE, "wb") as f:
                    pickle.dump(cache, f)
    answers, missing = [], 0
    for case in cases():
        lines, note = cache[case[3]]
        answers += lines
        missing += note.startswith("NOREF")
    out = ["// Generated by beta_gamma_combinations.py (mpmath at 60 digits, confirmed at 120 and 90);",
           "// do not edit. COMBINATION_ANSWER {capability, inputs, inputs, output, index, reference}"]
    out += ["#ifdef COMBINATION_ANSWER"] + answers + ["#endif"]
    print("\n".join(out))
    if missing:
        sys.exit(f"{missing} cases without a reference")


if __name__ == "__main__":
    main()
