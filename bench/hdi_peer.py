#!/usr/bin/python3
"""The peer of kernels_bench: the highest-density and equal-tailed intervals as a user
would write them with scipy.stats (brentq over ppf and pdf), timed per solve.

    python3 bench/hdi_peer.py            # prints one line per case: name, median us
"""
import statistics
import sys
import timeit

from scipy import optimize, stats


def beta_hdi(a, b, c):
    def g(t):
        return stats.beta.pdf(stats.beta.ppf(t + c, a, b), a, b) - stats.beta.pdf(stats.beta.ppf(t, a, b), a, b)
    t = optimize.brentq(g, 0.0, 1.0 - c)
    return stats.beta.ppf(t, a, b), stats.beta.ppf(t + c, a, b)


def gamma_hdi(a, c):
    def g(t):
        return stats.gamma.pdf(stats.gamma.ppf(t + c, a), a) - stats.gamma.pdf(stats.gamma.ppf(t, a), a)
    t = optimize.brentq(g, 0.0, 1.0 - c)
    return stats.gamma.ppf(t, a), stats.gamma.ppf(t + c, a)


def beta_interval(a, b, c):
    return stats.beta.ppf([(1 - c) / 2, (1 + c) / 2, 0.5], a, b)


def gamma_interval(a, c):
    return stats.gamma.ppf([(1 - c) / 2, (1 + c) / 2, 0.5], a)


CASES = [
    ("beta_hdi/2/2/0.5", lambda: beta_hdi(2.0, 2.0, 0.5)),
    ("beta_hdi/30/90/0.95", lambda: beta_hdi(30.0, 90.0, 0.95)),
    ("beta_hdi/300/900/0.95", lambda: beta_hdi(300.0, 900.0, 0.95)),
    ("gamma_hdi/5/0.95", lambda: gamma_hdi(5.0, 0.95)),
    ("gamma_hdi/50/0.95", lambda: gamma_hdi(50.0, 0.95)),
    ("beta_credible_interval/3/9/0.95", lambda: beta_interval(3.0, 9.0, 0.95)),
    ("gamma_credible_interval/3/0.9", lambda: gamma_interval(3.0, 0.9)),
]


def main():
    wanted = sys.argv[1:]
    for name, fn in CASES:
        if wanted and not any(w in name for w in wanted):
            continue
        fn()
        timer = timeit.Timer(fn)
        number, _ = timer.autorange()
        runs = [t / number * 1e6 for t in timer.repeat(repeat=7, number=number)]
        print(f"{name:40s} {statistics.median(runs):10.1f} us")


if __name__ == "__main__":
    main()
