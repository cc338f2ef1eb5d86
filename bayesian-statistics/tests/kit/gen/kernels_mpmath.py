#!/usr/bin/env python3
"""Prints the high-precision tables of the kit's kernel tests (beta_test.cpp, gamma_test.cpp,
normal_test.cpp) from mpmath at 60 digits, each value rounded once to the nearest double and
written as Python's shortest repr. Run by hand when a table changes and paste the rows; the
tests never run Python.
"""
import mpmath as mp

mp.mp.dps = 60


def f(x):
    return repr(float(x))


def solve(cdf, p, lo, hi):
    """The x with cdf(x) = p, by bisection: slow but sure at any precision."""
    p = mp.mpf(p)
    for _ in range(600):
        mid = (lo + hi) / 2
        if cdf(mid) < p:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def beta_lower(a, b, x):
    return mp.betainc(a, b, 0, x, regularized=True)


def beta_upper(a, b, x):
    return mp.betainc(a, b, x, 1, regularized=True)


def student_t_cdf(t, nu):
    tail = mp.betainc(nu / 2, mp.mpf(1) / 2, 0, nu / (nu + t * t), regularized=True) / 2
    return tail if t < 0 else 1 - tail


TABLES = [
    ("LogBeta, MatchesHighPrecision",
     lambda a, b: [mp.log(mp.beta(a, b))],
     [("2, 3", "", "           // ln(1/12)"),
      ("1e-08, 1e-08", "", "     // tiny shapes"),
      ("1000000.0, 2000000.0", "", ""),
      ("0.5, 0.5", "", "        // ln(pi)"),
      ("1e-300, 1.0", "", "")]),
    ("RegularizedIncompleteBeta, BothTailsMatchHighPrecision",
     lambda a, b, x: [beta_lower(a, b, x), beta_upper(a, b, x)],
     [("2, 3, 0.4", "", ""),
      ("0.5, 0.5, 0.1", "", ""),
      ("2, 5, 0.9", "", "  // upper tail from the symmetric branch"),
      ("0.001, 0.001, 0.5", "", "                  // tiny shapes"),
      ("1000, 2000, 0.33", ", 1e-11", ""),
      ("2, 3, 1e-10", "", "            // x near 0"),
      ("2, 3, 0.9999999999", "", "  // x near 1: the small tail keeps its digits"),
      ("0.5, 50, 1e-08", "", ""),
      ("200, 0.5, 0.999", "", ""),
      ("0.01, 0.02, 0.3", "", ""),
      ("3000, 3000, 0.51", ", 1e-11", "  // huge shapes")]),
    ("BetaQuantile, MatchesHighPrecision",
     lambda p, a, b: [solve(lambda x: beta_lower(a, b, x), p, mp.mpf(0), mp.mpf(1))],
     [("0.5, 2, 3", ", 1e-14", ""),
      ("0.025, 2, 3", ", 1e-14", ""),
      ("0.975, 2, 3", ", 1e-14", ""),
      ("1e-10, 2, 3", ", 1e-12", "      // p near 0"),
      ("0.9999999999, 2, 3", ", 1e-14", "  // p near 1"),
      ("0.3, 0.01, 0.01", ", 1e-11", "  // tiny shapes: the quantile sits at the end"),
      ("0.05, 0.5, 0.5", ", 1e-13", ""),
      ("0.95, 1000.0, 2000.0", ", 1e-13", "  // huge shapes"),
      ("0.999999, 3, 0.5", ", 1e-15", ""),
      ("0.05, 1, 1", ", 1e-15", ""),
      ("0.3, 1, 3", ", 1e-14", "  // 1 - 0.7^(1/3)")]),
    ("RegularizedIncompleteGamma, BothTailsMatchHighPrecision",
     lambda a, x: [mp.gammainc(a, 0, x, regularized=True), mp.gammainc(a, x, mp.inf, regularized=True)],
     [("1, 1", "", ""),
      ("2, 3", "", "  // continued fraction at x = a + 1"),
      ("5, 20", "", ""),
      ("0.001, 0.5", ", 1e-11", "  // tiny shape; Q = 1 - P"),
      ("3, 1e-08", "", "                    // x near 0"),
      ("0.5, 1e-12", "", ""),
      ("100, 50", "", ""),
      ("2, 700", "", "  // far tail"),
      ("10000.0, 10100.0", ", 1e-10", "  // huge shape"),
      ("50, 49.5", "", ""),
      ("0.01, 30", "", "")]),
    ("GammaQuantile, MatchesHighPrecision",
     lambda p, a: [solve(lambda x: mp.gammainc(a, 0, x, regularized=True), p, mp.mpf(0), mp.mpf(10) ** 6)],
     [("0.5, 1.0", ", 1e-15", ""),
      ("0.9, 1.0", ", 1e-15", "   // the bracket doubles twice"),
      ("1e-10, 3.0", ", 1e-13", "  // p near 0"),
      ("0.975, 10000.0", ", 1e-13", "  // huge shape"),
      ("0.5, 0.01", ", 1e-11", "    // tiny shape"),
      ("0.999999, 2.0", ", 1e-13", "    // p near 1"),
      ("0.3, 100.0", ", 1e-14", ""),
      ("0.9, 100.0", ", 1e-14", ""),
      ("1e-06, 0.5", ", 1e-12", "")]),
    ("NormalQuantile, MatchesHighPrecision",
     lambda p: [mp.sqrt(2) * mp.erfinv(2 * p - 1)],
     [("0.975", ", 1e-15", ""),
      ("0.025", ", 1e-15", ""),
      ("1e-10", ", 1e-14", ""),
      ("0.9999999999999999", ", 1e-13", ""),
      ("0.6", ", 1e-14", "")]),
    ("StudentTQuantile, MatchesHighPrecision",
     lambda p, nu: [solve(lambda t: student_t_cdf(t, nu), p, -mp.mpf(10) ** 6, mp.mpf(10) ** 6)],
     [("0.975, 1.0", ", 1e-13", "  // Cauchy: tan(0.475 pi)"),
      ("0.975, 10.0", ", 1e-14", ""),
      ("1e-06, 3.0", ", 1e-12", ""),
      ("0.995, 2.5", ", 1e-13", ""),
      ("0.9, 200.0", ", 1e-13", "")]),
]

for name, compute, rows in TABLES:
    print("// TEST(%s)" % name)
    for inputs, after, comment in rows:
        # The inputs are the doubles the test passes, read exactly as C++ reads them.
        args = [mp.mpf(float(s)) for s in inputs.split(", ")]
        values = ", ".join(f(v) for v in compute(*args))
        print("      {%s, %s%s},%s" % (inputs, values, after, comment))
