#!/usr/bin/env python3
"""Writes combined_sweep.inc: for every capability of the model, requests in which several inputs
are drawn at once from the extreme classes (tiny, huge, subnormal, nearly equal to another input,
next to a bound of the input, whole numbers at 2^53 - 1, 2^53 + 1 and 2^63 - 1, long lists, and
log-uniform over the whole double range), so that each input's extremes meet the others'. The
draws are seeded per capability and stay within what the capability's input checks accept; the
few drawn outside on purpose are listed with the refusal they must meet.

Each output's reference comes from the closed forms of edge_sweep.py in mpmath, evaluated at two
precisions (60 and 120 digits for the forms on special functions, 800 and 1600 for the others);
an output whose two values disagree beyond 1e-30 relative gets no row, nor does a request without
a reference within the time allowed. A reference beyond the doubles is written kOverflow.

    python3 combined_sweep.py 3 > combined_sweep.inc

(3 worker processes; the references are kept between runs in /tmp/combined_sweep.pkl, or where
COMBINED_SWEEP_CACHE names.)

    python3 combined_sweep.py --open LOG [FAILURES]

reads the test's report of failing requests (run with COMBINED_SWEEP_VERBOSE=1) from LOG and
writes the open list, combined_sweep_open.inc, and optionally a report of them by family.
"""
import functools
import math
import multiprocessing
import os
import pickle
import random
import signal
import sys
from fractions import Fraction
from pathlib import Path

import mpmath as mp

sys.path.insert(0, str(Path(__file__).resolve().parent))
import edge_sweep as es  # noqa: E402

es.LIST_INPUTS.add("conditionals")
DRAWS = int(os.environ.get("COMBINED_SWEEP_DRAWS", "50"))
SEED = "combined-sweep-1"
TIME_LIMIT = int(os.environ.get("COMBINED_SWEEP_SECONDS", "60"))
EPS = 2.0 ** -52
TWO53 = 2 ** 53
INT_BOUNDS = [TWO53 - 1, TWO53 + 1, 2 ** 63 - 1]
DBL_MAX = sys.float_info.max


def num(x):
    return repr(float(x))


def ulps(x, k):
    """x moved k units in the last place (toward +inf for k > 0)."""
    for _ in range(abs(k)):
        x = math.nextafter(x, math.inf if k > 0 else -math.inf)
    return x


class Draw:
    """The extreme classes of one request; numbers drawn so far are kept so that a later input
    may be drawn nearly equal to one of them."""

    def __init__(self, rng):
        self.rng = rng
        self.pool = []

    def choice(self, xs):
        return self.rng.choice(xs)

    def log10u(self, lo, hi):
        return 10.0 ** self.rng.uniform(lo, hi)

    def keep(self, x):
        if x != 0 and math.isfinite(x):
            self.pool.append(abs(x))
        return x

    def near(self, fallback):
        if not self.pool:
            return fallback()
        x = self.choice(self.pool)
        if self.rng.random() < 0.6:
            return ulps(x, self.choice([-3, -2, -1, 1, 2, 3]))
        y = x * (1 + self.choice([-1, 1]) * self.log10u(-15, -8))
        return y if 0 < y <= DBL_MAX else x

    def pos(self, kinds=("tiny", "huge", "sub", "log", "log", "near", "ordinary", "one")):
        k = self.choice(kinds)
        if k == "tiny":
            x = self.log10u(-307, -100)
        elif k == "huge":
            x = min(self.log10u(100, 308.25), DBL_MAX)
        elif k == "sub":
            x = max(self.log10u(-323.3, -308), 5e-324)
        elif k == "log":
            x = min(max(self.log10u(-323.3, 308.25), 5e-324), DBL_MAX)
        elif k == "near":
            x = self.near(lambda: self.log10u(-323, 308))
        elif k == "one":
            x = ulps(1.0, self.choice([-4, -2, -1, 1, 2, 4]))
        else:
            x = self.log10u(-2, 2)
        return self.keep(x)

    def real(self, zero=True):
        if zero and self.rng.random() < 0.08:
            return 0.0
        return self.choice([-1, 1]) * self.pos()

    def above_one(self):
        """A shape above 1: next to 1, a little above it, huge or anything between."""
        k = self.choice(["ulp", "small", "huge", "log", "near", "ordinary"])
        if k == "ulp":
            x = ulps(1.0, self.rng.randint(1, 6))
        elif k == "small":
            x = 1 + self.log10u(-15, -1)
        elif k == "huge":
            x = min(self.log10u(100, 308.25), DBL_MAX)
        elif k == "log":
            x = 1 + self.log10u(-15, 308)
        elif k == "near":
            x = self.near(lambda: 1 + self.log10u(-3, 3))
        else:
            x = 1 + self.log10u(-2, 2)
        x = min(x, DBL_MAX)
        return self.keep(x if x > 1 else ulps(1.0, 1))

    def prob(self, closed=False):
        """A probability strictly between 0 and 1 (or also 0 and 1 themselves when closed)."""
        k = self.choice(["zero_ulps", "sub", "tiny", "one_ulps", "one_tiny", "ordinary", "log", "near", "half"]
                        + (["end"] if closed else []))
        if k == "zero_ulps":
            x = self.rng.randint(1, 5) * 5e-324
        elif k == "sub":
            x = max(self.log10u(-323.3, -308), 5e-324)
        elif k == "tiny":
            x = self.log10u(-300, -10)
        elif k == "one_ulps":
            x = 1 - self.rng.randint(1, 5) * 2.0 ** -53
        elif k == "one_tiny":
            x = 1 - self.log10u(-15.5, -3)
        elif k == "log":
            x = self.log10u(-323.3, -0.0001)
        elif k == "near" and self.pool:
            x = self.near(lambda: 0.5)
        elif k == "half":
            x = ulps(0.5, self.choice([-2, -1, 0, 1, 2]))
        elif k == "end":
            x = self.choice([0.0, 1.0])
        else:
            x = self.rng.uniform(0.01, 0.99)
        if not closed and not 0 < x < 1:
            x = self.rng.uniform(0.01, 0.99)
        if closed and not 0 <= x <= 1:
            x = 0.5
        return self.keep(x)

    def level(self):
        return self.prob()

    def whole(self, lo=0, hi=2 ** 63 - 1):
        k = self.choice(["small", "bound", "bound", "log", "mid"])
        if k == "small":
            x = self.rng.randint(0, 20)
        elif k == "bound":
            x = self.choice(INT_BOUNDS)
        elif k == "log":
            x = int(10 ** self.rng.uniform(0, 18.96))
        else:
            x = self.rng.randint(0, 10 ** 6)
        return min(max(x, lo), hi)

    def count_pair(self, min_trials=0):
        """Successes and trials: each from the whole-number classes, successes at most trials."""
        n = max(self.whole(), min_trials)
        k = self.choice(["zero", "all", "near_all", "whole", "half"])
        if k == "zero":
            s = 0
        elif k == "all":
            s = n
        elif k == "near_all":
            s = max(n - self.rng.randint(1, 5), 0)
        elif k == "half":
            s = n // 2
        else:
            s = min(self.whole(), n)
        return s, n

    def length(self):
        return self.choice([1, 2, 2, 3, 3, 4, 5, 8]) if self.rng.random() > 0.08 else self.rng.randint(500, 4000)

    def prob_vector(self, n):
        """n probabilities that sum to 1 within 1e-9: extreme ones, the rest making up the sum."""
        while True:
            if n == 1:
                return [1.0]
            xs = [self.prob() for _ in range(n - 1)]
            if self.rng.random() < 0.5:
                xs = [x * self.log10u(-300, 0) if self.rng.random() < 0.5 else x for x in xs]
            total = math.fsum(xs)
            if total >= 1:
                xs = [x / (total * 1.0000001) for x in xs]
            last = 1 - math.fsum(xs)
            out = xs + [last]
            self.rng.shuffle(out)
            if all(x >= 0 for x in out) and abs(math.fsum(out) - 1) <= 1e-9:
                return [float(num(x)) for x in out]

    def matrix(self, rows, cols, entry=None):
        entry = entry or self.real
        m = [[entry() for _ in range(cols)] for _ in range(rows)]
        for i in range(1, rows):  # rows nearly equal to an earlier one, whose differences cancel
            if self.rng.random() < 0.35:
                m[i] = [ulps(x, self.choice([-2, -1, 0, 1, 2])) if x else x for x in m[self.rng.randrange(i)]]
        return m


def mtext(m):
    return "[" + ", ".join("[" + ", ".join(num(x) for x in row) + "]" for row in m) + "]"


def ltext(xs):
    return ", ".join(num(x) if isinstance(x, float) else str(x) for x in xs)


def long_text(d, kind):
    """A long list written in the "@N:a,b,c" form both sides expand."""
    n = d.rng.randint(500, 4000)
    items = [kind() for _ in range(d.rng.randint(1, 3))]
    return f"@{n}:" + ",".join(num(x) if isinstance(x, float) else str(x) for x in items), n, items


def floats(d, n, kind):
    return [kind() for _ in range(n)]


# --- one drawer per capability: a Draw to the inputs as typed, or None to draw again

def shapes_pos(d, *names):
    return {k: num(d.pos()) for k in names}


def draw_ab(d):
    out = shapes_pos(d, "alpha_a", "beta_a", "beta_b")
    out["alpha_b"] = str(d.choice([1, 2, 3, d.rng.randint(1, 50), d.rng.randint(1, 2000)]))
    return {"alpha_a": out["alpha_a"], "beta_a": out["beta_a"], "alpha_b": out["alpha_b"], "beta_b": out["beta_b"]}


def draw_decision_table(d, name="payoffs", probs="probabilities"):
    r, c = d.rng.randint(2, 4), d.rng.randint(2, 4)
    return {name: mtext(d.matrix(r, c)), probs: ltext(d.prob_vector(c))}


def draw_bf_simple(d):
    s, n = d.count_pair(1)
    return {"successes": str(s), "trials": str(n), "p0": num(d.prob()), "p1": num(d.prob())}


def draw_bf_normal(d):
    return {"sample_mean": num(d.real()), "n": str(d.whole(1)), "sigma": num(d.pos()), "mu0": num(d.real()),
            "prior_sd": num(d.pos())}


def draw_bf_point(d):
    s, n = d.count_pair(1)
    out = {"successes": str(s), "trials": str(n), "p0": num(d.prob())}
    if d.rng.random() < 0.8:
        out.update(alpha=num(d.pos()), beta=num(d.pos()))
    return out


def draw_bayes_theorem(d):
    return {"p_a": num(d.prob()), "p_b_given_a": num(d.prob()), "p_b_given_not_a": num(d.prob())}


def draw_beta_counts(d, level=False):
    s, n = d.count_pair()
    out = {"alpha": num(d.pos()), "beta": num(d.pos()), "successes": str(s), "trials": str(n)}
    if level:
        out["level"] = num(d.level())
    return out


def draw_bb_predictive(d):
    m = d.choice([1, 2, 3, d.rng.randint(1, 30), d.rng.randint(1, 1000)])
    j = d.choice([0, m, m // 2, d.rng.randint(0, m)])
    return {"alpha": num(d.pos()), "beta": num(d.pos()), "future_trials": str(m), "future_successes": str(j)}


def draw_beta_ci(d):
    return {"alpha": num(d.pos()), "beta": num(d.pos()), "level": num(d.level())}


def draw_beta_hdi(d):
    return {"alpha": num(d.above_one()), "beta": num(d.above_one()), "level": num(d.level())}


def draw_beta_tail(d):
    out = {"alpha": num(d.pos()), "beta": num(d.pos()), "threshold": num(d.prob())}
    if d.rng.random() < 0.7:
        s, n = d.count_pair()
        out.update(successes=str(s), trials=str(n))
    return out


def draw_beta_prior(d):
    m = d.prob()
    bound = math.sqrt(m * (1 - m))
    k = d.choice(["bound", "bound", "tiny", "log", "ordinary"])
    if k == "bound":
        sd = ulps(bound, -d.rng.randint(1, 6))
    elif k == "tiny":
        sd = bound * d.log10u(-300, -5)
    elif k == "log":
        sd = bound * d.log10u(-320, 0)
    else:
        sd = bound * d.rng.uniform(0.01, 0.99)
    exact_m, exact_sd = Fraction(m), Fraction(sd)
    while sd > 0 and exact_sd ** 2 >= exact_m * (1 - exact_m):  # the check holds exactly
        sd = ulps(sd, -1)
        exact_sd = Fraction(sd)
    if not sd > 0:
        return None
    return {"mean": num(m), "sd": num(sd)}


def draw_break_even(d):
    m = d.matrix(2, 2)
    (a, b), (c, e) = [[Fraction(x) for x in row] for row in m]
    den = (a - b) - (c - e)
    if den == 0:
        return None
    p = (e - b) / den
    # strictly inside (0, 1) both exactly and as the double nearest: a crossing within rounding
    # of an end is no break-even point the answer could tell from that end
    if not (0 < p < 1 and 0 < float(p) < 1):
        return None
    return {"payoffs": mtext(m)}


def outcome_list(d, kind):
    n = d.rng.randint(2, 5)
    return [kind() for _ in range(n)]


def draw_ce_exp(d):
    xs = outcome_list(d, d.real)
    return {"outcomes": ltext(xs), "probabilities": ltext(d.prob_vector(len(xs))), "risk_tolerance": num(d.pos())}


def draw_ce_log(d):
    if d.rng.random() < 0.08:
        n = d.rng.randint(500, 3000)
        return {"outcomes": f"@{n}:" + ",".join(num(d.pos()) for _ in range(2)), "probabilities": f"@{n}*{num(1 / n)}"}
    xs = outcome_list(d, d.pos)
    return {"outcomes": ltext(xs), "probabilities": ltext(d.prob_vector(len(xs)))}


def draw_control_variate(d):
    if d.rng.random() < 0.1:
        n = d.rng.randint(500, 3000)
        y = [d.real() for _ in range(3)]
        c = [d.real() for _ in range(2)]
        if len(set(y)) < 2 or len(set(c)) < 2:
            return None
        return {"y": f"@{n}:" + ltext(y).replace(" ", ""), "c": f"@{n}:" + ltext(c).replace(" ", ""),
                "control_mean": num(d.real())}
    n = d.rng.randint(3, 6)
    y, c = [d.real() for _ in range(n)], [d.real() for _ in range(n)]
    if len(set(y)) < 2 or len(set(c)) < 2:
        return None
    return {"y": ltext(y), "c": ltext(c), "control_mean": num(d.real())}


def draw_covariance(d):
    k = d.rng.randint(1, 3)
    r = d.rng.randint(1, 3)
    variances = [d.pos() for _ in range(k)]
    cov = [[variances[i] if i == j else 0.0 for j in range(k)] for i in range(k)]
    if k == 2 and d.rng.random() < 0.6:
        rho = d.rng.uniform(-0.9, 0.9)
        off = float(num(rho * math.sqrt(variances[0]) * math.sqrt(variances[1])))
        if Fraction(off) ** 2 > Fraction(variances[0]) * Fraction(variances[1]):
            off = 0.0
        cov[0][1] = cov[1][0] = off
    return {"matrix": mtext(d.matrix(r, k)), "covariance": mtext(cov)}


def draw_criteria(d):
    r, c = d.rng.randint(2, 4), d.rng.randint(2, 4)
    out = {"payoffs": mtext(d.matrix(r, c)),
           "criterion": d.choice(["maximin", "maximax", "laplace", "minimax regret", "hurwicz", "hurwicz"])}
    if out["criterion"] == "hurwicz":
        out["optimism"] = num(d.prob(closed=True))
    return out


def draw_diagnostic(d):
    return {"prevalence": num(d.prob()), "sensitivity": num(d.prob()), "specificity": num(d.prob())}


def draw_dirichlet(d):
    if d.rng.random() < 0.08:
        n = d.rng.randint(500, 3000)
        return {"alpha": f"@{n}:" + ",".join(num(d.pos()) for _ in range(2)),
                "counts": f"@{n}:" + ",".join(str(d.whole(0, 10 ** 6)) for _ in range(3))}
    k = d.rng.randint(2, 5)
    return {"alpha": ltext([d.pos() for _ in range(k)]), "counts": ltext([d.whole() for _ in range(k)])}


def draw_discrete_bayes(d):
    k = d.rng.randint(2, 5)
    likes = [0.0 if d.rng.random() < 0.1 else d.pos() for _ in range(k)]
    priors = d.prob_vector(k)
    if not any(p > 0 and l > 0 for p, l in zip(priors, likes)):
        return None
    return {"priors": ltext(priors), "likelihoods": ltext(likes)}


def draw_evsi(d):
    r, c, s = d.rng.randint(2, 3), d.rng.randint(2, 3), d.rng.randint(2, 3)
    columns = [d.prob_vector(s) for _ in range(c)]
    likes = [[columns[j][i] for j in range(c)] for i in range(s)]
    return {"payoffs": mtext(d.matrix(r, c)), "priors": ltext(d.prob_vector(c)), "likelihoods": mtext(likes)}


def draw_gamma_ci(d):
    return {"shape": num(d.pos()), "rate": num(d.pos()), "level": num(d.level())}


def draw_gamma_exp(d):
    if d.rng.random() < 0.08:
        n = d.rng.randint(500, 3000)
        times = f"@{n}:" + ",".join(num(d.pos()) for _ in range(2))
    else:
        times = ltext([d.pos() for _ in range(d.rng.randint(1, 4))])
    return {"shape": num(d.pos()), "rate": num(d.pos()), "times": times}


def draw_gamma_hdi(d):
    return {"shape": num(d.above_one()), "rate": num(d.pos()), "level": num(d.level())}


def counts_text(d):
    if d.rng.random() < 0.08:
        n = d.rng.randint(500, 3000)
        return f"@{n}:" + ",".join(str(d.whole(0, 10 ** 9)) for _ in range(2))
    return ltext([d.whole() for _ in range(d.rng.randint(1, 4))])


def draw_gp_ci(d):
    return {"shape": num(d.pos()), "rate": num(d.pos()), "counts": counts_text(d), "level": num(d.level())}


def draw_gp_posterior(d):
    return {"shape": num(d.pos()), "rate": num(d.pos()), "counts": counts_text(d)}


def draw_gp_predictive(d):
    return {"shape": num(d.pos()), "rate": num(d.pos()),
            "events": str(d.choice([0, 1, 2, d.rng.randint(0, 30), d.rng.randint(0, 2000)]))}


def draw_gauss_hermite(d):
    return {"n": str(d.rng.randint(1, 40))}


def draw_halton(d):
    index = d.choice([0, 1, 10 ** 7, 10 ** 7 - 1, 2 ** d.rng.randint(0, 23), d.rng.randint(0, 10 ** 7)])
    return {"index": str(min(index, 10 ** 7)), "dimension": str(d.rng.randint(1, 20))}


def draw_importance(d):
    n = d.rng.randint(2, 5)
    target = [0.0 if d.rng.random() < 0.1 else d.pos() for _ in range(n)]
    if not any(target):
        return None
    return {"values": ltext([d.real() for _ in range(n)]), "target_density": ltext(target),
            "proposal_density": ltext([d.pos() for _ in range(n)])}


def draw_ivw(d):
    if d.rng.random() < 0.08:
        n = d.rng.randint(500, 3000)
        return {"values": f"@{n}:" + ",".join(num(d.real()) for _ in range(2)),
                "uncertainties": f"@{n}:" + ",".join(num(d.pos()) for _ in range(2))}
    n = d.rng.randint(2, 5)
    return {"values": ltext([d.real() for _ in range(n)]), "uncertainties": ltext([d.pos() for _ in range(n)])}


def draw_jeffreys(d):
    s, n = d.count_pair(1)
    return {"successes": str(s), "trials": str(n), "level": num(d.level())}


def draw_kl_beta(d):
    return {k: num(d.pos()) for k in ("alpha1", "beta1", "alpha2", "beta2")}


def draw_kl_normal(d):
    return {"mean1": num(d.real()), "sd1": num(d.pos()), "mean2": num(d.real()), "sd2": num(d.pos())}


def draw_laplace(d):
    return {"alpha": num(d.above_one()), "beta": num(d.above_one()), "level": num(d.level())}


def draw_lr(d):
    return {"sensitivity": num(d.prob()), "specificity": num(d.prob())}


def draw_lognormal(d):
    mu = d.choice([d.real(), d.rng.uniform(-700, 700), -d.pos()])
    sigma = d.choice([d.pos(), d.log10u(-320, 1.4), math.sqrt(max(700 - mu, 1e-300)) if mu < 700 else 1.0])
    if not sigma > 0 or Fraction(mu) + Fraction(sigma) ** 2 > 700:
        return None
    return {"mu": num(mu), "sigma": num(sigma)}


def draw_map_bb(d):
    out = draw_beta_counts(d)
    a, b, s, n = (Fraction(float(out[k])) if k in ("alpha", "beta") else Fraction(int(out[k]))
                  for k in ("alpha", "beta", "successes", "trials"))
    if not (a + s > 1 and b + n - s > 1):
        return None
    return out


def draw_map_gp(d):
    out = draw_gp_posterior(d)
    counts = es.expand(out["counts"])
    if not Fraction(float(out["shape"])) + sum(int(c) for c in counts) > 1:
        return None
    return out


def draw_mc_integration(d):
    lo = d.real()
    hi = d.choice([d.real(), ulps(lo, d.rng.randint(1, 4)), lo + d.pos()])
    if not (math.isfinite(hi) and hi > lo):
        return None
    if d.rng.random() < 0.08:
        n = d.rng.randint(500, 3000)
        values = f"@{n}:" + ",".join(num(d.real()) for _ in range(3))
    else:
        values = ltext([d.real() for _ in range(d.rng.randint(2, 5))])
    return {"values": values, "lower": num(lo), "upper": num(hi)}


def draw_mc_size(d):
    return {"sigma": num(d.pos()), "half_width": num(d.pos()), "level": num(d.level())}


def draw_morris(d):
    r, k = d.rng.randint(2, 4), d.rng.randint(2, 4)
    return {"outputs": mtext(d.matrix(r, k)), "delta": num(d.pos())}


def data_text(d):
    if d.rng.random() < 0.08:
        n = d.rng.randint(500, 3000)
        return f"@{n}:" + ",".join(num(d.real()) for _ in range(2))
    return ltext([d.real() for _ in range(d.rng.randint(1, 4))])


def draw_nig(d):
    return {"mu0": num(d.real()), "kappa0": num(d.pos()), "alpha0": num(d.pos()), "beta0": num(d.pos()),
            "data": data_text(d), "level": num(d.level())}


def draw_nn_posterior(d):
    return {"prior_mean": num(d.real()), "prior_sd": num(d.pos()), "sigma": num(d.pos()), "data": data_text(d)}


def draw_nn_summary(d):
    return {"prior_mean": num(d.real()), "prior_sd": num(d.pos()), "sigma": num(d.pos()),
            "sample_mean": num(d.real()), "n": str(d.whole(1)), "level": num(d.level())}


def draw_npp(d):
    return {"prior_mean": num(d.real()), "prior_sd": num(d.pos()), "sigma": num(d.pos()),
            "sample_mean": num(d.real()), "n": str(d.whole(1)), "threshold": num(d.real())}


def draw_odds(d):
    return {"odds": num(0.0 if d.rng.random() < 0.05 else d.pos())}


def draw_polynomial(d):
    return {"coefficients": ltext([d.real() for _ in range(d.rng.randint(1, 7))]), "mean": num(d.real()),
            "sd": num(d.pos())}


def draw_post_bf(d):
    out = {"bayes_factor": num(d.pos())}
    if d.rng.random() < 0.85:
        out["prior"] = num(d.prob())
    return out


def draw_post_lr(d):
    return {"prior": num(d.prob()), "likelihood_ratio": num(0.0 if d.rng.random() < 0.05 else d.pos())}


def draw_pmp(d):
    if d.rng.random() < 0.08:
        n = d.rng.randint(500, 3000)
        return {"log_evidences": f"@{n}:" + ",".join(num(d.real()) for _ in range(3))}
    n = d.rng.randint(2, 5)
    out = {"log_evidences": ltext([d.real() for _ in range(n)])}
    if d.rng.random() < 0.7:
        out["priors"] = ltext(d.prob_vector(n))
    return out


def draw_rate_greater(d):
    return {k: num(d.pos()) for k in ("shape1", "rate1", "shape2", "rate2")}


def draw_p_to_odds(d):
    return {"probability": num(d.prob())}


def draw_product_normals(d):
    return {"mean_x": num(d.real()), "sd_x": num(d.pos()), "mean_y": num(d.real()), "sd_y": num(d.pos())}


def draw_succession(d):
    s, n = d.count_pair()
    return {"successes": str(s), "trials": str(n)}


def draw_sequential(d):
    pos_, neg = d.choice([0, 1, 2, d.rng.randint(0, 100), d.rng.randint(0, 100000)]), \
        d.choice([0, 1, d.rng.randint(0, 100), d.rng.randint(0, 100000)])
    if pos_ + neg == 0:
        pos_ = 1
    out = {"prevalence": num(d.prob()), "sensitivity": num(d.prob()), "specificity": num(d.prob()),
           "positives": str(pos_)}
    if neg or d.rng.random() < 0.5:
        out["negatives"] = str(neg)
    return out


def draw_g_function(d):
    if d.rng.random() < 0.08:
        n = d.rng.randint(500, 3000)
        return {"a": f"@{n}:" + ",".join(num(d.pos()) for _ in range(2))}
    return {"a": ltext([0.0 if d.rng.random() < 0.15 else d.pos() for _ in range(d.rng.randint(1, 5))])}


def draw_interaction(d):
    out = {"a1": num(d.real()), "a2": num(d.real()), "a12": num(d.real()), "mean1": num(d.real()),
           "sd1": num(d.pos()), "mean2": num(d.real()), "sd2": num(d.pos())}
    a1, a2, a12, m1, s1, m2, s2 = (Fraction(float(out[k])) for k in ("a1", "a2", "a12", "mean1", "sd1", "mean2", "sd2"))
    if (a1 + a12 * m2) == 0 and (a2 + a12 * m1) == 0 and a12 == 0:
        return None
    return out


def draw_ishigami(d):
    return {"a": num(d.real()), "b": num(d.real())}


def draw_sobol_linear(d):
    if d.rng.random() < 0.08:
        n = d.rng.randint(500, 3000)
        return {"coefficients": f"@{n}:" + ",".join(num(d.real(False)) for _ in range(2)),
                "sds": f"@{n}:" + ",".join(num(d.pos()) for _ in range(2))}
    n = d.rng.randint(2, 5)
    cs = [d.real() for _ in range(n)]
    if not any(cs):
        return None
    return {"coefficients": ltext(cs), "sds": ltext([d.pos() for _ in range(n)])}


def draw_stratified(d):
    n = d.rng.randint(2, 4)
    return {"weights": ltext(d.prob_vector(n)), "means": ltext([d.real() for _ in range(n)]),
            "sds": ltext([0.0 if d.rng.random() < 0.1 else d.pos() for _ in range(n)]),
            "sizes": ltext([d.whole(1) for _ in range(n)])}


def draw_total(d):
    n = d.rng.randint(1, 5)
    return {"priors": ltext(d.prob_vector(n)), "conditionals": ltext([d.prob(closed=True) for _ in range(n)])}


def draw_treatment(d):
    fp, fn = d.pos(), d.pos()
    out = {"loss_fp": num(fp), "loss_fn": num(fn)}
    k = d.choice(["none", "near", "near", "any"])
    if k == "near":
        t = fp / (fp + fn) if math.isfinite(fp + fn) else fp / 2 / (fp / 2 + fn / 2)
        if 0 <= t <= 1:
            out["probability"] = num(min(max(ulps(t, d.rng.randint(-2, 2)), 0.0), 1.0))
    elif k == "any":
        out["probability"] = num(d.prob(closed=True))
    return out


def draw_type_b(d):
    return {"half_width": num(d.pos()), "distribution": d.choice(["rectangular", "triangular", "arcsine"])}


def draw_u_function(d):
    f = d.choice(["exp", "ln", "log10", "sqrt", "sin", "cos", "tan", "reciprocal"])
    if f in ("ln", "log10", "sqrt"):
        x = d.pos()
    elif f == "exp":
        x = d.choice([d.real(), d.rng.uniform(-745, 709), -d.pos()])
    else:
        x = d.real(zero=False)
    return {"x": num(x), "ux": num(d.pos()), "function": f}


def draw_u_linear(d):
    n = d.rng.randint(1, 3)
    if n == 2:
        rho = d.choice([1.0, -1.0, 0.0, d.rng.uniform(-1, 1), ulps(1.0, -1)])
        corr = [[1.0, rho], [rho, 1.0]]
    elif n == 3:
        rho = d.rng.uniform(-0.45, 0.95)
        corr = [[1.0 if i == j else rho for j in range(3)] for i in range(3)]
    else:
        corr = [[1.0]]
    out = {"values": ltext([d.real() for _ in range(n)]), "uncertainties": ltext([d.pos() for _ in range(n)]),
           "correlation": mtext(corr)}
    if d.rng.random() < 0.7:
        out["coefficients"] = ltext([d.real() for _ in range(n)])
    return out


def draw_u_power(d):
    p = d.choice([float(d.rng.randint(-5, 5)), d.real(), d.rng.uniform(-3, 3), d.pos()])
    x = d.real(zero=False)
    if p != int(p) if math.isfinite(p) else True:
        x = abs(x)
    return {"x": num(x), "ux": num(0.0 if d.rng.random() < 0.05 else d.pos()), "exponent": num(p)}


def draw_u_power_law(d):
    n = d.rng.randint(1, 4)
    return {"coefficient": num(d.real()), "values": ltext([d.pos() for _ in range(n)]),
            "exponents": ltext([d.choice([float(d.rng.randint(-3, 3)), d.rng.uniform(-3, 3), d.real()])
                                for _ in range(n)]),
            "uncertainties": ltext([0.0 if d.rng.random() < 0.1 else d.pos() for _ in range(n)])}


def draw_u_product_corr(d):
    return {"a": num(d.real()), "ua": num(d.pos()), "b": num(d.real(zero=False)), "ub": num(d.pos()),
            "rho": num(d.choice([1.0, -1.0, 0.0, d.rng.uniform(-1, 1), ulps(1.0, -1), -ulps(1.0, -1)]))}


def draw_u_product(d):
    return {"a": num(d.real()), "ua": num(d.pos()), "b": num(d.real(zero=False)), "ub": num(d.pos())}


def draw_u_sum(d):
    if d.rng.random() < 0.08:
        n = d.rng.randint(500, 3000)
        return {"values": f"@{n}:" + ",".join(num(d.real()) for _ in range(2)),
                "uncertainties": f"@{n}:" + ",".join(num(d.pos()) for _ in range(2))}
    n = d.rng.randint(1, 4)
    out = {"values": ltext([d.real() for _ in range(n)]), "uncertainties": ltext([d.pos() for _ in range(n)])}
    if d.rng.random() < 0.7:
        out["coefficients"] = ltext([d.real() for _ in range(n)])
    return out


def draw_welch(d):
    n = d.rng.randint(1, 4)
    return {"uncertainties": ltext([d.pos() for _ in range(n)]), "dof": ltext([d.pos() for _ in range(n)]),
            "level": num(d.level())}


DRAWERS = {
    "ab_test_probability_beta": draw_ab,
    "bayes_action_minimum_expected_loss": lambda d: draw_decision_table(d, "losses"),
    "bayes_factor_binomial_simple": draw_bf_simple,
    "bayes_factor_normal_mean": draw_bf_normal,
    "bayes_factor_point_null_binomial": draw_bf_point,
    "bayes_theorem": draw_bayes_theorem,
    "beta_binomial_credible_interval": lambda d: draw_beta_counts(d, level=True),
    "beta_binomial_evidence": draw_beta_counts,
    "beta_binomial_posterior": draw_beta_counts,
    "beta_binomial_predictive": draw_bb_predictive,
    "beta_credible_interval": draw_beta_ci,
    "beta_hdi": draw_beta_hdi,
    "beta_posterior_tail_probability": draw_beta_tail,
    "beta_prior_from_mean_sd": draw_beta_prior,
    "break_even_probability": draw_break_even,
    "certainty_equivalent_exponential_utility": draw_ce_exp,
    "certainty_equivalent_log_utility": draw_ce_log,
    "control_variate_estimate": draw_control_variate,
    "covariance_propagation_linear": draw_covariance,
    "decision_criteria_under_uncertainty": draw_criteria,
    "diagnostic_test_predictive_values": draw_diagnostic,
    "dirichlet_multinomial_evidence": draw_dirichlet,
    "dirichlet_multinomial_posterior": draw_dirichlet,
    "discrete_bayes_posterior": draw_discrete_bayes,
    "expected_value_decision": draw_decision_table,
    "expected_value_of_perfect_information": draw_decision_table,
    "expected_value_of_sample_information": draw_evsi,
    "gamma_credible_interval": draw_gamma_ci,
    "gamma_exponential_posterior": draw_gamma_exp,
    "gamma_hdi": draw_gamma_hdi,
    "gamma_poisson_credible_interval": draw_gp_ci,
    "gamma_poisson_posterior": draw_gp_posterior,
    "gamma_poisson_predictive": draw_gp_predictive,
    "gauss_hermite_rule": draw_gauss_hermite,
    "halton_point": draw_halton,
    "importance_sampling_estimate": draw_importance,
    "inverse_variance_weighted_mean": draw_ivw,
    "jeffreys_interval": draw_jeffreys,
    "kl_divergence_beta": draw_kl_beta,
    "kl_divergence_normal": draw_kl_normal,
    "laplace_approximation_beta": draw_laplace,
    "likelihood_ratios": draw_lr,
    "lognormal_propagation": draw_lognormal,
    "map_beta_binomial": draw_map_bb,
    "map_gamma_poisson": draw_map_gp,
    "monte_carlo_integration": draw_mc_integration,
    "monte_carlo_sample_size": draw_mc_size,
    "morris_elementary_effects": draw_morris,
    "normal_inverse_gamma_posterior": draw_nig,
    "normal_normal_posterior": draw_nn_posterior,
    "normal_normal_summary": draw_nn_summary,
    "normal_posterior_predictive": draw_npp,
    "odds_to_probability": draw_odds,
    "polynomial_of_normal_moments": draw_polynomial,
    "posterior_from_bayes_factor": draw_post_bf,
    "posterior_from_likelihood_ratio": draw_post_lr,
    "posterior_model_probabilities": draw_pmp,
    "probability_rate_greater_gamma": draw_rate_greater,
    "probability_to_odds": draw_p_to_odds,
    "product_of_normals_exact_moments": draw_product_normals,
    "rule_of_succession": draw_succession,
    "sequential_test_posterior": draw_sequential,
    "sobol_indices_g_function": draw_g_function,
    "sobol_indices_interaction_model": draw_interaction,
    "sobol_indices_ishigami": draw_ishigami,
    "sobol_indices_linear_model": draw_sobol_linear,
    "stratified_sampling_estimate": draw_stratified,
    "total_probability": draw_total,
    "treatment_threshold": draw_treatment,
    "type_b_standard_uncertainty": draw_type_b,
    "uncertainty_function": draw_u_function,
    "uncertainty_linear_correlated": draw_u_linear,
    "uncertainty_power": draw_u_power,
    "uncertainty_power_law": draw_u_power_law,
    "uncertainty_product_correlated": draw_u_product_corr,
    "uncertainty_product_quotient": draw_u_product,
    "uncertainty_sum": draw_u_sum,
    "welch_satterthwaite_expanded_uncertainty": draw_welch,
}

# Requests of the same classes met by hand before the sweep was drawn, kept beside its draws.
KNOWN = [
    ("beta_binomial_predictive", {"alpha": "1e15", "beta": "1e15", "future_trials": "3", "future_successes": "0"}),
    ("beta_binomial_predictive", {"alpha": "1e20", "beta": "1e18", "future_trials": "1", "future_successes": "1"}),
    ("bayes_factor_point_null_binomial", {"successes": "9", "trials": "74", "p0": "0.01", "alpha": "1e18", "beta": "1"}),
    ("bayes_factor_point_null_binomial", {"successes": "0", "trials": "1000", "p0": "1e-300", "alpha": "1e-200",
                                          "beta": "1e16"}),
    ("kl_divergence_normal", {"mean1": "0", "sd1": "1e-300", "mean2": "0", "sd2": "1.0000000001e-300"}),
    ("beta_credible_interval", {"alpha": "1e-15", "beta": "1e-15", "level": "0.9"}),
    ("laplace_approximation_beta", {"alpha": "1.0000000000000004", "beta": "1.0000000000000002"}),
    ("uncertainty_linear_correlated", {"values": "1.0", "uncertainties": "1e200", "correlation": "[[1.0]]",
                                       "coefficients": "1e-200"}),
    ("map_beta_binomial", {"alpha": "1e308", "beta": "1e308", "successes": "3", "trials": "7"}),
    ("normal_normal_summary", {"prior_mean": "0", "prior_sd": "1e200", "sigma": "1", "sample_mean": "2", "n": "10"}),
    ("kl_divergence_beta", {"alpha1": "1e282", "beta1": "1e-259", "alpha2": "1e-193", "beta2": "1e-300"}),
    ("uncertainty_function", {"x": "1e-310", "ux": "1e-300", "function": "ln"}),
    ("sobol_indices_g_function", {"a": "1e293"}),
    ("uncertainty_power_law", {"coefficient": "1", "values": "1e-200, 1e-200, 1e200", "exponents": "1, 1, 1",
                               "uncertainties": "0, 0, 0"}),
    ("uncertainty_power_law", {"coefficient": "1", "values": "1e200, 1e-200, 1e-200", "exponents": "1, 1, 1",
                               "uncertainties": "0, 0, 0"}),
]

# Requests drawn outside the checks on purpose, with a text their refusal must hold (the input).
REFUSED = [
    ("beta_binomial_posterior", {"alpha": "1e-300", "beta": "1e300", "successes": "9223372036854775807",
                                 "trials": "9223372036854775808"}, "trials"),
    ("bayes_factor_point_null_binomial", {"successes": "9007199254740993", "trials": "9007199254740992",
                                          "p0": "1e-300"}, "successes cannot exceed trials"),
    ("expected_value_decision", {"payoffs": "[[1e300, -1e300], [5e-324, 0.0]]", "probabilities": "0.5, 0.500000001"},
     "the state probabilities must sum to 1"),
    ("beta_prior_from_mean_sd", {"mean": "1e-300", "sd": "2e-150"}, "the variance must be smaller than mean x (1 - mean)"),
]

# The words a refusal may name an input by, beside its symbol (and the symbol with spaces).
ALIASES = {
    "successes": ["the number of successes"], "trials": ["the number of trials"], "level": ["the credibility level"],
    "prior_sd": ["the prior standard deviation"], "n": ["the sample size", "the number of nodes"],
    "sample_mean": ["the sample mean"], "prior_mean": ["the prior mean"], "threshold": ["the threshold"],
    "shape": ["the shape", "the prior shape"], "rate": ["the rate", "the prior rate"],
    "losses": ["the loss matrix"], "probabilities": ["the probabilities", "the state probabilities"],
    "payoffs": ["the payoff matrix"],
    "priors": ["the prior probabilities", "the state probabilities", "the probabilities of the partition",
               "the prior model probabilities"],
    "likelihoods": ["the likelihoods", "the likelihood matrix"], "outcomes": ["the outcomes"],
    "risk_tolerance": ["the risk tolerance"], "y": ["the outputs"], "c": ["the control values"],
    "control_mean": ["the known control mean"], "matrix": ["the sensitivity matrix"],
    "covariance": ["the covariance matrix"], "optimism": ["the optimism coefficient"],
    "prevalence": ["the pre-test probability"], "counts": ["the counts"],
    "alpha": ["the prior concentrations", "concentrations"], "times": ["the observed times", "observations"],
    "events": ["the number of events"], "index": ["the index"], "dimension": ["the dimension"],
    "values": ["the function values", "the measurements", "the values"],
    "target_density": ["the target densities", "target and proposal densities"],
    "proposal_density": ["the proposal densities", "proposal densities"],
    "mean1": ["the means"], "mean2": ["the means"], "sd1": ["standard deviations"], "sd2": ["standard deviations"],
    "mean_x": ["the means"], "mean_y": ["the means"], "sd_x": ["standard deviations"], "sd_y": ["standard deviations"],
    "uncertainties": ["the uncertainties", "the uncertainty components"], "half_width": ["the half-width"],
    "outputs": ["the model outputs"], "delta": ["the step delta"], "data": ["the data"],
    "coefficients": ["the coefficients"], "mean": ["the mean", "the prior mean"],
    "sd": ["the standard deviation", "the prior standard deviation"],
    "bayes_factor": ["the Bayes factor", "a Bayes factor"],
    "prior": ["the prior probability", "the pre-test probability"],
    "likelihood_ratio": ["the likelihood ratio", "a likelihood ratio"],
    "log_evidences": ["the log marginal likelihoods", "the log evidences"],
    "probability": ["the probability"], "positives": ["the number of positive results"],
    "negatives": ["the number of negative results"], "a": ["the parameters a_i", "G-function parameters", "u(a)"],
    "b": ["u(b)"], "ua": ["u(a)"], "ub": ["u(b)"], "ux": ["u(x)"], "x": ["this x"], "rho": ["the correlation"],
    "sds": ["the input standard deviations", "the stratum standard deviations"], "weights": ["the stratum weights"],
    "means": ["the stratum means"], "sizes": ["the stratum sample sizes"],
    "conditionals": ["the conditional probabilities"], "loss_fp": ["the loss of a false positive"],
    "loss_fn": ["the loss of a false negative"], "correlation": ["the correlation matrix"],
    "exponent": ["the exponent"], "exponents": ["the exponents"], "coefficient": ["the coefficient"],
    "dof": ["the degrees of freedom"], "future_trials": ["the number of future trials"],
    "future_successes": ["the number of future successes"],
}

# Outputs that are probabilities (checked within [0, 1], and to 1e-12 absolute below 1e-3), and
# outputs that lie in [0, 1] without being probabilities of an event (checked within it).
PROBABILITIES = {
    "ab_test_probability_beta": {"prob_a_greater", "prob_b_greater"},
    "bayes_factor_binomial_simple": {"posterior_h1"}, "bayes_factor_normal_mean": {"posterior_h1"},
    "bayes_factor_point_null_binomial": {"posterior_h1"},
    "bayes_theorem": {"p_a_given_b", "p_b", "p_not_a_given_b"},
    "beta_binomial_evidence": {"marginal_likelihood"},
    "beta_binomial_predictive": {"probability", "prob_at_most", "prob_more"},
    "beta_posterior_tail_probability": {"prob_above", "prob_below"},
    "diagnostic_test_predictive_values": {"ppv", "npv", "p_positive", "false_discovery_rate", "false_omission_rate"},
    "dirichlet_multinomial_evidence": {"probability"},
    "discrete_bayes_posterior": {"posterior", "map_probability"},
    "expected_value_of_sample_information": {"signal_probabilities"},
    "gamma_poisson_predictive": {"probability", "prob_at_most"},
    "normal_posterior_predictive": {"prob_above", "prob_below"},
    "odds_to_probability": {"probability", "complement"},
    "posterior_from_bayes_factor": {"posterior", "posterior_h0"},
    "posterior_from_likelihood_ratio": {"posterior"},
    "posterior_model_probabilities": {"posterior", "best_probability"},
    "probability_rate_greater_gamma": {"prob_1_greater", "prob_2_greater"},
    "sequential_test_posterior": {"posterior"},
    "total_probability": {"p_b", "joint"},
}
UNIT = {
    "beta_binomial_credible_interval": {"lower", "upper"}, "beta_credible_interval": {"lower", "upper", "median"},
    "beta_hdi": {"lower", "upper", "width"}, "jeffreys_interval": {"lower", "upper", "posterior_mean"},
    "laplace_approximation_beta": {"mode"}, "map_beta_binomial": {"map", "mle", "posterior_mean"},
    "rule_of_succession": {"p_next", "mle"}, "beta_binomial_posterior": {"posterior_mean"},
    "dirichlet_multinomial_posterior": {"posterior_means"}, "break_even_probability": {"break_even"},
    "treatment_threshold": {"threshold"}, "control_variate_estimate": {"variance_reduction"},
    "sobol_indices_g_function": {"first_order", "total_order"},
    "sobol_indices_interaction_model": {"S1", "S2", "S12", "ST1", "ST2"},
    "sobol_indices_ishigami": {"S1", "S2", "S3", "ST1", "ST2", "ST3"}, "sobol_indices_linear_model": {"first_order"},
}

# Whole-number outputs that pick the best of several scores: kept only where the best score
# leads the next by more than 1e-12 of itself (a closer race is settled by rounding, not truth).
PICKS = {
    "expected_value_decision": ("best_action", "expected_values", max),
    "bayes_action_minimum_expected_loss": ("bayes_action", "expected_losses", min),
    "decision_criteria_under_uncertainty": ("best_action", "scores", None),
    "discrete_bayes_posterior": ("map_hypothesis", "posterior", max),
    "posterior_model_probabilities": ("best_model", "posterior", max),
}


def clear_lead(scores, pick):
    if len(scores) < 2:
        return True
    ordered = sorted(scores, reverse=pick is max)
    return abs(ordered[0] - ordered[1]) > mp.mpf(10) ** -12 * max(abs(ordered[0]), abs(ordered[1]))


def sequential_test_posterior(prevalence, sensitivity, specificity, positives, negatives=0):
    """The odds form in closed form; odds past e^700 count as infinite, as the capability states."""
    log_odds = (mp.log(prevalence) - mp.log1p(-prevalence) + positives * (mp.log(sensitivity) - mp.log1p(-specificity))
                + negatives * (mp.log1p(-sensitivity) - mp.log(specificity)))
    if log_odds > 700:
        return {"posterior": mp.mpf(1), "posterior_odds": mp.inf}
    odds = mp.exp(log_odds)
    return {"posterior": 1 / (1 + 1 / odds), "posterior_odds": odds}



# --- forms of edge_sweep.py that the combined extremes take past their corners, mended here

HUGE = es.HUGE_SHAPE


def both_huge_cdf(a, b, x):
    """Beta(a, b) with both shapes past 1e15: its Cornish-Fisher expansion about the normal, whose
    next term is of order 1 / min(a, b), far below 1e-9 of the quantiles' distance from the mean."""
    n = a + b
    mean, sd = a / n, mp.sqrt(a * b / (n * n * (n + 1)))
    skew = 2 * (b - a) * mp.sqrt(n + 1) / ((n + 2) * mp.sqrt(a * b))
    w = (x - mean) / sd
    return es.phi(w - skew * (w * w - 1) / 6)


def both_huge_q(a, b, p):
    n = a + b
    mean, sd = a / n, mp.sqrt(a * b / (n * n * (n + 1)))
    skew = 2 * (b - a) * mp.sqrt(n + 1) / ((n + 2) * mp.sqrt(a * b))
    z = es.cf.z_of(p)
    return mean + sd * (z + skew * (z * z - 1) / 6)


plain_beta_cdf, plain_beta_q = es.beta_cdf, es.beta_q


# -B ln(1 - X) ~ Gamma(s) (B = the huge shape + (s - 1) / 2) holds to about (s / B)^2: past the
# edge sweep's bound of 1e6 on the small shape s, wherever s is below 1e-10 of the huge one.
def lopsided(small, huge):
    return huge >= HUGE and (small < es.SMALL_SHAPE or small <= mp.mpf(10) ** -10 * huge)


def beta_cdf(a, b, x):
    if a >= HUGE and b >= HUGE and not (lopsided(a, b) or lopsided(b, a)):
        return both_huge_cdf(a, b, x)
    if lopsided(a, b):
        return mp.gammainc(a, 0, -(b + (a - 1) / 2) * mp.log1p(-x), regularized=True)
    if lopsided(b, a):
        return mp.gammainc(b, -(a + (b - 1) / 2) * mp.log(x), mp.inf, regularized=True)
    untrusted(a, b)
    return plain_beta_cdf(a, b, x)


def untrusted(a, b):
    """mpmath's incomplete beta answers shapes both past 1e6 wrongly at both precisions alike
    (P(X > 0.1) of Beta(9e17, 7e208) as 1): no reference there but from the limits above."""
    if min(a, b) >= es.SMALL_SHAPE:
        raise ValueError("no form holds for these shapes")


def beta_q(a, b, p):
    if a >= HUGE and b >= HUGE and not (lopsided(a, b) or lopsided(b, a)):
        return both_huge_q(a, b, p)
    if lopsided(a, b):
        return -mp.expm1(-es.gamma_q(a, p) / (b + (a - 1) / 2))
    if lopsided(b, a):
        return mp.exp(-es.gamma_q(b, 1 - p) / (a + (b - 1) / 2))
    untrusted(a, b)
    return plain_beta_q(a, b, p)


def spare(*shapes):
    """Digits to spare for log-gammas of these shapes (of size 7e310 at 1e308)."""
    top = max(abs(x) for x in shapes)
    return 10 + int(mp.log10(top * mp.log(top))) if top > 10 ** 6 else 0


@functools.lru_cache(maxsize=4096)
def log_beta_at(a, b, dps):
    with mp.workdps(dps + spare(a, b)):
        return +(mp.loggamma(a) + mp.loggamma(b) - mp.loggamma(a + b))


def log_beta(a, b):
    return log_beta_at(a, b, mp.mp.dps)


def beta_sf(a, b, x):
    """P(X > x) for X ~ Beta(a, b), from the tail's own end: 1 - x is never formed where it
    rounds to 1 at the working precision. Where (a + b) x is tiny, I_x(a, b) is
    x^a (1 - x)^b / (a B(a, b)) (1 + (a + b) x / (a + 1) + ...) and the tail is its complement
    through expm1."""
    if a >= HUGE and b >= HUGE and not (lopsided(a, b) or lopsided(b, a)):
        return 1 - both_huge_cdf(a, b, x)
    if lopsided(a, b):
        return mp.gammainc(a, -(b + (a - 1) / 2) * mp.log1p(-x), mp.inf, regularized=True)
    if lopsided(b, a):
        return mp.gammainc(b, 0, -(a + (b - 1) / 2) * mp.log(x), regularized=True)
    if (a + b) * x < mp.mpf(10) ** -(mp.mp.dps + 10):
        return -mp.expm1(a * mp.log(x) + b * mp.log1p(-x) - mp.log(a) - log_beta(a, b))
    untrusted(a, b)
    with mp.workdps(mp.mp.dps + 40):
        return +(1 - mp.betainc(a, b, 0, x, regularized=True))


def beta_pdf(a, b, x):
    if not 0 < x < 1:
        return mp.mpf(0)
    lb = log_beta(a, b)
    with mp.workdps(mp.mp.dps + spare(a, b)):
        return +mp.exp((a - 1) * mp.log(x) + (b - 1) * mp.log1p(-x) - lb)


def gamma_pdf(shape, x):
    if not x > 0:
        return mp.mpf(0)
    with mp.workdps(mp.mp.dps + spare(shape, x)):
        return +mp.exp((shape - 1) * mp.log(x) - x - mp.loggamma(shape))


es.beta_pdf, es.gamma_pdf = beta_pdf, gamma_pdf
es.cf.beta_pdf, es.cf.gamma_pdf = beta_pdf, gamma_pdf


es.beta_cdf, es.beta_q = beta_cdf, beta_q
es.cf.beta_cdf, es.cf.beta_q = beta_cdf, beta_q


def beta_posterior_tail_probability(alpha, beta, threshold, successes=0, trials=0):
    a, b = alpha + successes, beta + (trials - successes)
    return {"prob_above": beta_sf(a, b, threshold), "prob_below": beta_cdf(a, b, threshold)}


def probability_rate_greater_gamma(shape1, rate1, shape2, rate2):
    """W = rate1 l1 / (rate1 l1 + rate2 l2) is Beta(shape1, shape2) and l1 > l2 exactly where
    W > x = rate1 / (rate1 + rate2); each tail from the end of x it lies nearer."""
    x, xc = rate1 / (rate1 + rate2), rate2 / (rate1 + rate2)
    if x <= xc:
        above, below = beta_sf(shape1, shape2, x), beta_cdf(shape1, shape2, x)
    else:
        above, below = beta_cdf(shape2, shape1, xc), beta_sf(shape2, shape1, xc)
    return {"prob_1_greater": above, "prob_2_greater": below, "rate_ratio_mean": (shape1 / rate1) / (shape2 / rate2)}


def gamma_poisson_predictive(shape, rate, events):
    """The negative binomial walked by its exact ratios: P(i) = (r / (r + 1))^a
    prod_(t < i) (a + t) / (r + 1) / i!, with ln(r / (r + 1)) = -ln(1 + 1 / r); the log-gamma form
    loses every digit to a shape of 1e250 at these precisions."""
    k = int(events)
    log_p = -shape * mp.log1p(1 / rate)
    terms = []
    for i in range(k + 1):
        terms.append(mp.exp(log_p))
        log_p += mp.log((shape + i) / (rate + 1)) - mp.log(i + 1)
    return {"probability": terms[k], "prob_at_most": mp.fsum(terms),
            "predictive_mean": shape / rate, "predictive_variance": shape * (rate + 1) / rate ** 2}


def t_central(nu, level):
    """The half-width t of the central t interval of mass level, from the incomplete beta:
    P(|T| > t) = I_x(nu / 2, 1 / 2) with x = nu / (nu + t^2), solved in ln x (or, for a level
    below 1/2, in ln(1 - x) from I_(1 - x)(1 / 2, nu / 2) = level), so that neither a tiny nu
    nor a level near 0 or 1 is rounded away. Past nu = 1e15, Cornish-Fisher's series."""
    if nu >= HUGE:  # the central normal quantile from erfinv keeps a tiny level's digits
        z = mp.sqrt(2) * mp.erfinv(level)
        return z + (z ** 3 + z) / (4 * nu) + (5 * z ** 5 + 16 * z ** 3 + 3 * z) / (96 * nu ** 2)
    half = mp.mpf(1) / 2
    if level <= half:
        a, b, target = half, nu / 2, level
    else:
        a, b, target = nu / 2, half, 1 - level
    log_target = mp.log(target)
    # ln I_y(a, b) = a ln y - ln(a B(a, b)) + O(y): the start of the bracket
    guess = (log_target + mp.log(a) + mp.log(mp.beta(a, b))) / a
    if guess < -10 ** 5:
        return mp.inf if level > half else mp.mpf(0)

    def f(u):
        return mp.log(mp.betainc(a, b, 0, mp.exp(u), regularized=True)) - log_target
    lo = min(guess, mp.mpf(-1)) * 2 - 50
    while f(lo) > 0:
        lo *= 2
    hi = mp.mpf(0)
    for _ in range(int(mp.mp.prec * 1.2) + 40):
        mid = (lo + hi) / 2
        if f(mid) < 0:
            lo = mid
        else:
            hi = mid
    u = (lo + hi) / 2
    if level <= half:  # u = ln y, y = t^2 / (nu + t^2)
        return mp.sqrt(nu * mp.exp(u) / -mp.expm1(u))
    return mp.sqrt(nu * -mp.expm1(u) / mp.exp(u))  # u = ln x


es.t_central = t_central


def tiny_mass_holds(out, log_pdf, left):
    """The tiny-mass interval (symmetric about the mode) only where it lies inside the support
    and the density is flat across it to 1e-28 of itself."""
    if not out["lower"] > left:
        return False
    mode = (out["lower"] + out["upper"]) / 2
    top = log_pdf(mode)
    return all(abs(log_pdf(x) - top) < mp.mpf(10) ** -28 for x in (out["lower"], out["upper"]))


plain_tiny_mass_hdi = es.tiny_mass_hdi


def beta_hdi(alpha, beta, level=mp.mpf("0.95")):
    """edge_sweep's form, with shapes both past 1e15 taken as the normal about the mode (the
    interval moves by order 1 / shape of its width), the tiny-mass interval only where the
    mode's density is held at the working precision, and the width of the lopsided limit
    formed as one difference rather than two."""
    if alpha >= HUGE and beta >= HUGE and not (lopsided(alpha, beta) or lopsided(beta, alpha)):
        n = alpha + beta
        sd = mp.sqrt(alpha * beta / (n * n * (n + 1)))
        mode, half = (alpha - 1) / (n - 2), mp.sqrt(2) * mp.erfinv(level) * sd
        return {"lower": mode - half, "upper": mode + half, "width": 2 * half}
    if level < mp.mpf(10) ** -20 and alpha < HUGE and beta < HUGE:
        log_pdf = lambda x: mp.log(beta_pdf(alpha, beta, x)) if 0 < x < 1 else -mp.inf  # noqa: E731
        out = plain_tiny_mass_hdi(log_pdf, (alpha - 1) / (alpha + beta - 2), level)
        if tiny_mass_holds(out, log_pdf, 0):
            return out
    if alpha > beta and alpha >= HUGE:
        m = beta_hdi(beta, alpha, level)
        return {"lower": 1 - m["upper"], "upper": 1 - m["lower"], "width": m["width"]}
    if beta >= HUGE:
        g = gamma_hdi(alpha, mp.mpf(1), level)
        big = beta + (alpha - 1) / 2
        lo, hi = -mp.expm1(-g["lower"] / big), -mp.expm1(-g["upper"] / big)
        return {"lower": lo, "upper": hi, "width": mp.exp(-g["lower"] / big) * -mp.expm1(-g["width"] / big)}
    untrusted(alpha, beta)
    return es.hdi_by_height(lambda x: mp.log(beta_pdf(alpha, beta, x)) if 0 < x < 1 else -mp.inf,
                            lambda x: beta_cdf(alpha, beta, x), lambda x: beta_cdf(beta, alpha, 1 - x),
                            (alpha - 1) / (alpha + beta - 2), mp.mpf(0), mp.mpf(1), level)


def gamma_hdi(shape, rate, level=mp.mpf("0.95")):
    out = None
    if level < mp.mpf(10) ** -20:
        log_pdf = lambda x: mp.log(gamma_pdf(shape, x)) if x > 0 else -mp.inf  # noqa: E731
        out = plain_tiny_mass_hdi(log_pdf, shape - 1, level)
        if not tiny_mass_holds(out, log_pdf, 0):
            out = None
    if out is None and shape >= HUGE:
        z = es.cf.z_of((1 + level) / 2) * mp.sqrt(shape - 1)
        out = {"lower": shape - 1 - z, "upper": shape - 1 + z, "width": 2 * z}
    if out is None:
        right = shape + 200 * mp.sqrt(shape) + 2000
        out = es.hdi_by_height(lambda x: (shape - 1) * mp.log(x) - x - mp.loggamma(shape) if x > 0 else -mp.inf,
                               lambda x: mp.gammainc(shape, 0, x, regularized=True),
                               lambda x: mp.gammainc(shape, x, mp.inf, regularized=True),
                               shape - 1, mp.mpf(0), right, level)
    return {k: v / rate for k, v in out.items()}


FORMS = dict(es.FORMS, sequential_test_posterior=sequential_test_posterior,
             beta_posterior_tail_probability=beta_posterior_tail_probability,
             probability_rate_greater_gamma=probability_rate_greater_gamma,
             gamma_poisson_predictive=gamma_poisson_predictive, beta_hdi=beta_hdi, gamma_hdi=gamma_hdi)


def draw_requests(key):
    rng = random.Random(f"{SEED}:{key}")
    seen, out, tries = set(), [], 0
    while len(out) < DRAWS and tries < 40 * DRAWS:
        tries += 1
        if key == "gauss_hermite_rule" and len(out) >= 40:
            break
        inputs = DRAWERS[key](Draw(rng))
        if inputs is None:
            continue
        text = es.json_text(inputs)
        if text in seen:
            continue
        seen.add(text)
        out.append(inputs)
    return out


class Late(Exception):
    pass


def on_alarm(*_):
    raise Late()


def agree(a, b, what):
    """es.agree, with two values that both lie far beyond the doubles, on one side, agreeing: the
    table writes them kOverflow whatever their digits."""
    if isinstance(a, list):
        for x, y in zip(a, b):
            agree(x, y, what)
        return
    if (isinstance(a, (mp.mpf, int)) and isinstance(b, (mp.mpf, int)) and min(abs(a), abs(b)) > 2 * mp.mpf(DBL_MAX)
            and (a > 0) == (b > 0)):
        return
    es.agree(a, b, what)


# Probability lists the checks accept when they sum to 1 within 1e-9: an output that moves by
# more than 1e-10 of itself when they are scaled to sum to 1 exactly turns on that slack, not on
# the question, and gets no row.
SUM_TO_ONE = {"bayes_action_minimum_expected_loss": ["probabilities"], "expected_value_decision": ["probabilities"],
              "expected_value_of_perfect_information": ["probabilities"],
              "certainty_equivalent_exponential_utility": ["probabilities"],
              "certainty_equivalent_log_utility": ["probabilities"], "discrete_bayes_posterior": ["priors"],
              "expected_value_of_sample_information": ["priors"], "posterior_model_probabilities": ["priors"],
              "stratified_sampling_estimate": ["weights"], "total_probability": ["priors"]}


def scaled(key, args):
    for name in SUM_TO_ONE.get(key, []):
        if name in args:
            total = mp.fsum(args[name])
            args[name] = [x / total for x in args[name]]
    if key == "expected_value_of_sample_information":
        rows = args["likelihoods"]
        sums = [mp.fsum(row[j] for row in rows) for j in range(len(rows[0]))]
        args["likelihoods"] = [[x / sums[j] for j, x in enumerate(row)] for row in rows]
    return args


def evaluate(key, inputs, dps, exact_sums=False):
    with mp.workdps(dps):
        args = es.arguments(key, inputs)
        if exact_sums:
            args = scaled(key, args)
        if key == "treatment_threshold":
            # exact rationals of the doubles read: the decision turns on the last bit
            fp, fn = Fraction(float(inputs["loss_fp"])), Fraction(float(inputs["loss_fn"]))
            t = fp / (fp + fn)
            out = {"threshold": mp.mpf(t.numerator) / t.denominator}
            if "probability" in inputs:
                p = Fraction(float(inputs["probability"]))
                out["decision"] = "treat" if p > t else "do not treat" if p < t else "indifferent"
            return out
        return FORMS[key](**args)


def flat(value):
    if isinstance(value, list) and value and isinstance(value[0], list):
        return [x for row in value for x in row]
    return value


def samples(n):
    return sorted({0, 1, n // 2, n - 2, n - 1}) if n > 6 else range(n)


def reference(job):
    """(key, inputs) -> (answer rows, decision rows, note)."""
    key, inputs = job
    signal.signal(signal.SIGALRM, on_alarm)
    signal.alarm(TIME_LIMIT)
    try:
        digits = 60 if key in es.SPECIAL else 800
        first = evaluate(key, inputs, digits)
        second = evaluate(key, inputs, 2 * digits)
        for name, value in first.items():
            if not isinstance(value, str):
                agree(flat(value), flat(second[name]), f"{key} {name}")
            elif value != second[name]:
                raise ValueError(f"{name}: the precisions disagree")
    except Late:
        return [], [], f"NOREF {key} {es.json_text(inputs)}: no reference within {TIME_LIMIT} s"
    except Exception as e:  # noqa: BLE001
        return [], [], f"NOREF {key} {es.json_text(inputs)}: {type(e).__name__} {str(e)[:200]}"
    finally:
        signal.alarm(0)
    text = es.json_text(inputs)
    answers, decisions = [], []
    pick = PICKS.get(key)
    slack = {}
    if key in SUM_TO_ONE:
        try:
            signal.alarm(TIME_LIMIT)
            exact = evaluate(key, inputs, 60 if key in es.SPECIAL else 800, exact_sums=True)
        except Exception as e:  # noqa: BLE001
            return [], [], f"NOREF {key} {text}: with exact sums: {type(e).__name__} {str(e)[:200]}"
        finally:
            signal.alarm(0)
        slack = {name: flat(v) for name, v in exact.items()}

    def moves(name, i, x):
        if name not in slack or isinstance(x, str) or x is None:
            return False
        y = slack[name][i] if i >= 0 else slack[name]
        if y is None or isinstance(y, str):
            return False
        return abs(x - y) > mp.mpf(10) ** -10 * max(abs(x), abs(y)) and max(abs(x), abs(y)) > mp.mpf(10) ** -300
    try:
        for name, value in first.items():
            if value is None and name in ("decision",):
                continue
            if isinstance(value, str):
                decisions.append(f'  {{"{key}", R"({text})", "{name}", "{value}"}},')
                continue
            if pick and name == pick[0]:
                how = pick[2] or (min if inputs.get("criterion") == "minimax regret" else max)
                if not clear_lead(first[pick[1]], how):
                    continue
            kind = 2 if name in PROBABILITIES.get(key, ()) else 1 if name in UNIT.get(key, ()) else 0
            items = flat(value)
            if isinstance(items, list):
                if key == "expected_value_of_sample_information" and name == "best_action_per_signal":
                    continue  # a tie between actions within a signal is settled by rounding
                for i in samples(len(items)):
                    if moves(name, i, items[i]):
                        continue
                    answers.append(f'  {{"{key}", R"({text})", "{name}", {i}, {es.fmt(items[i])}, {kind}}},')
            elif not moves(name, -1, value):
                answers.append(f'  {{"{key}", R"({text})", "{name}", -1, {es.fmt(value)}, {kind}}},')
    except (ValueError, TypeError) as e:
        return [], [], f"NOREF {key} {text}: {type(e).__name__} {str(e)[:200]}"
    return answers, decisions, f"{key} {text}"


CACHE_FILE = os.environ.get("COMBINED_SWEEP_CACHE", "/tmp/combined_sweep.pkl")


PACK = Path(__file__).resolve().parents[3] / "data" / "model-pack.json"


def names_row(key):
    """The capability's title (which its messages begin with, and which names no input) and the
    words naming its inputs."""
    import json
    with open(PACK) as f:
        title = next(p["name"] for p in json.load(f)["procedures"] if p["key"] == key)
    symbols = set()
    for _, inputs in ((k, i) for k, i in JOBS if k == key):
        symbols.update(inputs)
    words = []
    for s in sorted(symbols):
        words += [s, s.replace("_", " ")] + ALIASES.get(s, [])
    return f'  {{"{key}", R"({title})", "{"|".join(dict.fromkeys(words))}"}},'


JOBS = []


def main():
    global JOBS
    workers = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    only = os.environ.get("COMBINED_SWEEP_ONLY")
    keys = sorted(DRAWERS) if not only else only.split(",")
    JOBS = [(key, inputs) for key in keys for inputs in draw_requests(key) + [i for k, i in KNOWN if k == key]]
    cache = {}
    if os.path.exists(CACHE_FILE):
        with open(CACHE_FILE, "rb") as f:
            cache = pickle.load(f)
    # a reference that failed for a reason other than time is sought again (its form may be mended)
    cache = {k: v for k, v in cache.items() if not v[2].startswith("NOREF") or "no reference within" in v[2]}
    todo = [j for j in JOBS if (j[0], es.json_text(j[1])) not in cache]
    print(f"{len(JOBS)} requests, {len(todo)} to evaluate", file=sys.stderr)
    with multiprocessing.Pool(workers) as pool:
        for n, (job, result) in enumerate(zip(todo, pool.imap(reference, todo, chunksize=1))):
            cache[(job[0], es.json_text(job[1]))] = result
            if result[2].startswith("NOREF"):
                print(result[2][:300], file=sys.stderr)
            if n % 100 == 99:
                print(f"{n + 1} evaluated", file=sys.stderr)
                with open(CACHE_FILE, "wb") as f:
                    pickle.dump(cache, f)
    with open(CACHE_FILE, "wb") as f:
        pickle.dump(cache, f)
    answers, decisions, missing = [], [], 0
    for job in JOBS:
        rows, texts, note = cache[(job[0], es.json_text(job[1]))]
        answers += rows
        decisions += texts
        missing += note.startswith("NOREF")
    refusals = [f'  {{"{key}", R"({es.json_text(inputs)})", "{part}"}},' for key, inputs, part in REFUSED]
    names = [names_row(key) for key in keys]
    out = ["// Generated by combined_sweep.py (closed forms in mpmath at two precisions); do not edit.",
           "// SWEEP_ANSWER {capability, inputs, output, index, reference, kind (0 any number, 1 within [0, 1],",
           "// 2 a probability)}; SWEEP_DECISION {capability, inputs, output, text};",
           "// SWEEP_REFUSAL {capability, inputs, message part}; SWEEP_NAMES {capability, title, the words naming its inputs}"]
    for section, rows in (("SWEEP_ANSWER", answers), ("SWEEP_DECISION", decisions), ("SWEEP_REFUSAL", refusals),
                          ("SWEEP_NAMES", names)):
        out += [f"#ifdef {section}"] + rows + ["#endif"]
    print("\n".join(out))
    print(f"{len(JOBS)} requests, {missing} without a reference", file=sys.stderr)


FAMILIES = [
    ("beta family", ["ab_test", "bayes_factor", "beta_", "jeffreys", "laplace", "map_", "kl_divergence",
                     "dirichlet", "rule_of_succession"]),
    ("normal/uncertainty family", ["normal_", "uncertainty_", "propagation", "sobol", "welch", "inverse_variance",
                                   "gamma_", "probability_rate", "polynomial_of_normal", "product_of_normals",
                                   "type_b"]),
    ("decision family", ["bayes_action", "break_even", "decision_criteria", "expected_value", "treatment",
                         "certainty_equivalent", "monte_carlo", "control_variate", "importance_sampling",
                         "stratified", "morris", "odds", "posterior_from", "likelihood_ratios", "bayes_theorem",
                         "total_probability", "discrete_bayes", "diagnostic", "sequential", "posterior_model"]),
]


def family_of(key):
    for name, parts in FAMILIES:
        if any(key.startswith(p) or p in key for p in parts):
            return name
    return "named to nobody"


def failing(log_path):
    """(capability, inputs, what is wrong) of every failing request the test reported."""
    out = []
    with open(log_path) as f:
        for line in f:
            if line.startswith("SWEEP-FAIL\t"):
                _, key, inputs, detail = (line.rstrip("\n").split("\t") + [""])[:4]
                out.append((key, inputs, detail))
    return sorted(set(out))


def failure_class(detail):
    """What kind of failure the test's words describe."""
    if detail.startswith("refused, although"):
        return "plain answer refused"
    if detail.startswith("refused without naming"):
        return "refusal names no input"
    if ": 0, reference" in detail or ": -0, reference" in detail:
        return "silent zero"
    if "null, reference" in detail or "expected null" in detail:
        return "null or missing"
    if "SOLVED" not in detail and "outcome" in detail:
        return "internal failure"
    return "wrong number"


def write_open(log_path, open_path):
    """The open list from the test's report: one line per failing request, sorted by capability."""
    with open(open_path, "w") as f:
        f.write("// Requests of combined_sweep.inc still answered wrongly or refused without cause, one a line,\n"
                "// sorted by capability: delete a request's line once it is mended.\n")
        for key, inputs, _ in failing(log_path):
            f.write(f'{{"{key}", R"({inputs})"}},\n')


def write_failures(log_path, inc_path, out_path):
    """Per family and capability, each failing request with the program's answer and the references."""
    import re
    refs = {}
    row = re.compile(r'  \{"(\w+)", R"\((.*)\)", "(\w+)", (-?\d+), ([^,]+), \d\},$')
    with open(inc_path) as f:
        for line in f:
            m = row.match(line.rstrip("\n"))
            if m:
                key, inputs, name, index, value = m.groups()
                refs.setdefault((key, inputs), []).append(f"{name}{'' if index == '-1' else '[' + index + ']'} = {value}")
    by_family = {}
    for key, inputs, detail in failing(log_path):
        by_family.setdefault(family_of(key), {}).setdefault(key, []).append((inputs, detail))
    lines = ["Failing requests of the combined sweep (bayesian-statistics/tests/kit/gen/combined_sweep.inc),",
             "by family and capability: inputs, what the program gives, the references (mpmath).",
             "Classes: wrong number; silent zero (0 where the reference is not); plain answer refused (every",
             "output an ordinary double); refusal names no input (some output beyond the doubles, but the",
             "message names none of the request's inputs); null or missing.",
             "Once a request holds, the test prints it as \"now right\": delete its line from",
             "combined_sweep_open.inc. To list what still fails: run the test with COMBINED_SWEEP_VERBOSE=1",
             "into LOG, then python3 combined_sweep.py --open LOG REPORT.", ""]
    with open(log_path) as f:  # the test's summary: requests, right, null, refused naming the input, open
        table = [line.rstrip("\n") for line in f if re.match(r"^(capability|\w+)\s+(requests|\d+)\s", line)]
    lines += table + [""]
    for family in [f for f, _ in FAMILIES] + ["named to nobody"]:
        lines.append(f"{family}:")
        for key, items in sorted(by_family.get(family, {}).items()):
            counts = {}
            for _, detail in items:
                c = failure_class(detail)
                counts[c] = counts.get(c, 0) + 1
            lines.append(f"  {key}: " + ", ".join(f"{n} {c}" for c, n in sorted(counts.items())))
    lines.append("")
    for family in [f for f, _ in FAMILIES] + ["named to nobody"]:
        if family not in by_family:
            continue
        lines.append(f"=== {family}")
        for key, items in sorted(by_family[family].items()):
            lines.append(f"--- {key}: {len(items)} failing")
            for inputs, detail in items:
                lines += [f"  {inputs}", f"    [{failure_class(detail)}] program: {detail}",
                          f"    reference: {'; '.join(refs.get((key, inputs), ['(none)']))}"]
        lines.append("")
    with open(out_path, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "--open":
        here = Path(__file__).resolve().parent
        write_open(sys.argv[2], str(here / "combined_sweep_open.inc"))
        if len(sys.argv) > 3:
            write_failures(sys.argv[2], str(here / "combined_sweep.inc"), sys.argv[3])
    else:
        main()
