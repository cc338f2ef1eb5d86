#!/usr/bin/env python3
"""Writes interval_extremes.inc: references for the highest-density intervals and quantiles at
the corners where their limits share nearly all their digits (levels down to the subnormals,
shapes from 1e6 to past 1e300, a huge shape beside a far larger one, two tiny shapes whose end
masses nearly balance the tail), and for the number of Monte Carlo draws at subnormal spreads.

Independent of the code under test: the tiny-level intervals from the density at the mode
(log-gammas at 700 digits), the huge shapes by quadrature of the density in units of its spread
about the mode (normalised by its own integral), the tiny shapes from the hypergeometric form
of the incomplete beta.

    python3 interval_extremes.py 3 > interval_extremes.inc     (3 worker processes)
"""
import multiprocessing
import sys

import mpmath as mp

mp.mp.dps = 40
F = lambda s: mp.mpf(float(s))  # noqa: E731  the double a request's text parses to


def bisect(f, lo, hi, steps=130):
    """Root of an increasing f on [lo, hi]."""
    for _ in range(steps):
        mid = (lo + hi) / 2
        if f(mid) < 0:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def beta_log_density_at_mode(a, b):
    with mp.workdps(700):
        a, b = mp.mpf(a), mp.mpf(b)
        mode = (a - 1) / (a + b - 2)
        v = mp.loggamma(a + b) - mp.loggamma(a) - mp.loggamma(b) + (a - 1) * mp.log(mode) + (b - 1) * mp.log1p(-mode)
        return +v, +mode


def tiny_level_beta_hdi(a, b, c):
    """A level far below 1e-20 sits on the mode: width c / f(mode)."""
    lf, mode = beta_log_density_at_mode(a, b)
    w = c / mp.exp(lf)
    return mode - w / 2, mode + w / 2, w


def tiny_level_gamma_hdi(a, rate, c):
    m = a - 1
    lf = (a - 1) * mp.log(m) - m - mp.loggamma(a)
    w = c / mp.exp(lf)
    return (m - w / 2) / rate, (m + w / 2) / rate, w / rate


def log1pmx(t):
    """ln(1 + t) - t, from its series where t is small (the difference would cancel)."""
    if abs(t) > mp.mpf(10) ** -3:
        return mp.log1p(t) - t
    total, power, k = mp.mpf(0), t, 1
    while True:
        k += 1
        power *= -t
        term = power / k
        total += term
        if abs(term) <= mp.mpf(10) ** -45 * abs(total):
            return total


class Local:
    """Beta(A + 1, B + 1) in units of its spread about the mode: x = M + s y, density
    proportional to exp(A ln(1 + s y / M) + B ln(1 - s y / (1 - M)))."""

    def __init__(self, a, b):
        self.A, self.B = a - 1, b - 1
        n = self.A + self.B
        self.M = self.A / n
        self.s = mp.sqrt(self.A * self.B / n ** 3)
        self.left = max(-self.M / self.s * (1 - mp.mpf(10) ** -30), mp.mpf(-90))
        self.right = min((1 - self.M) / self.s * (1 - mp.mpf(10) ** -30), mp.mpf(90))
        self.total = self.integral(self.left, self.right)

    def psi(self, y):
        # A u = B v: the linear terms of the two logarithms cancel exactly and are left out
        return self.A * log1pmx(self.s * y / self.M) + self.B * log1pmx(-self.s * y / (1 - self.M))

    def integral(self, lo, hi):
        points = [lo] + [p for p in (-40, -10, -3, 0, 3, 10, 40) if lo < p < hi] + [hi]
        return mp.quad(lambda y: mp.exp(self.psi(y)), points)

    def hdi(self, c):
        def ends(h):
            lo = bisect(lambda y: self.psi(y) - h, self.left, 0)
            hi = bisect(lambda y: h - self.psi(y), 0, self.right)
            return lo, hi

        def excess(h):  # falls as the height rises
            lo, hi = ends(h)
            return c - self.integral(lo, hi) / self.total

        h = bisect(excess, mp.mpf(-3000), mp.mpf(0), steps=100)
        lo, hi = ends(h)
        return self.M + self.s * lo, self.M + self.s * hi, self.s * (hi - lo)

    def quantile(self, tail, lower):
        if lower:
            y = bisect(lambda y: self.integral(self.left, y) / self.total - tail, self.left, self.right)
        else:
            y = bisect(lambda y: tail - self.integral(y, self.right) / self.total, self.left, self.right)
        return self.M + self.s * y


def tiny_shape_beta_quantile(tail, a, b, lower):
    """The incomplete beta as x^a (1 - x)^b 2F1(a + b, 1; a + 1; x) / (a B(a, b)), solved in ln x
    (lower tail) or ln(1 - x) (upper)."""
    with mp.workdps(80):
        def cdf(x, a, b):
            return x ** a * (1 - x) ** b / (a * mp.beta(a, b)) * mp.hyp2f1(a + b, 1, a + 1, x)
        if lower:
            u = bisect(lambda u: cdf(mp.exp(u), a, b) - tail, mp.mpf(-700), mp.mpf(-1e-30))
            return +mp.exp(u)
        u = bisect(lambda u: cdf(mp.exp(u), b, a) - tail, mp.mpf(-700), mp.mpf(-1e-30))
        return +(1 - mp.exp(u))


def monte_carlo_draws(sigma, half_width, level):
    z = mp.sqrt(2) * mp.erfinv(level)
    return mp.ceil((z * sigma / half_width) ** 2)


def num(x):
    return repr(float(x))


def huge_row(case):
    a, b, c = case
    lo, hi, w = Local(F(a), F(b)).hdi(F(c))
    return "{%s, %s, %s, %s, %s, %s}," % (a, b, c, num(lo), num(hi), num(w))


def lopsided_row(case):
    t, a, b, lower = case
    x = Local(F(a), F(b)).quantile(F(t), lower)
    return "{%s, %s, %s, %s, %s}," % (t, a, b, "true" if lower else "false", num(x))


def main(workers):
    out = ["// Generated by interval_extremes.py; do not edit."]
    out.append("#ifdef TINY_LEVEL_BETA_HDI")
    # (the mode from a - 1 and b - 1, a density past 1e190 at a mode of 1e-206, subnormal levels)
    for a, b, c in [("1.0000000000000007", "1.0000000000000004", "9.859793058813342e-223"),
                    ("1.0000000000000013", "1.0000000000000016", "5e-324"),
                    ("1.0000000000118767", "1.000000000000001", "6.970367855562536e-309"),
                    ("1.0000000000000009", "1.1859692493835185e+190", "1.43965997972526e-310"),
                    ("1.0729836177539986", "1.6586724438214455e+164", "2.5e-323"),
                    ("10.390720496403286", "1.910441816450679e+190", "7.77866922093063e-38"),
                    ("2.086678391010791e+166", "1.0030561857233347", "1.833064229313257e-35"),
                    ("7.665300971194412e+282", "1.4636816712952694e+252", "1e-30"),
                    ("3", "5", "1e-25")]:
        lo, hi, w = tiny_level_beta_hdi(F(a), F(b), F(c))
        out.append("{%s, %s, %s, %s, %s, %s}," % (a, b, c, num(lo), num(hi), num(w)))
    out.append("#endif")
    huge = [("1000001", "3000001", "0.95"), ("2000001", "700000000001", "0.999999999999999"),
            ("1000000001", "1000000001", "0.5"),
            ("1.0658262081646729e+40", "4.014189490270273e+113", "0.4080945510176634"),
            ("1.2611883295074234e+158", "1.261188329507424e+158", "0.49999999999999994"),
            ("1.911238830319017e+246", "9.563581884173509e+237", "0.8689625141083305"),
            ("1.9487772531424784e+119", "3.4718970575902e+262", "0.9999999999999997")]
    # a huge shape beside one at least 1e10 times larger: tail, a, b, lower tail?, quantile
    lopsided = [("1.5e-16", "9007199254740991", "5.268365164540749e+307", True),
                ("1.5e-16", "9007199254740991", "5.268365164540749e+307", False),
                ("0.5", "9.223372036854775807e18", "2.531347143281268e+203", True),
                ("0.025", "3e9", "1e30", False)]
    with multiprocessing.Pool(workers) as pool:
        huge_rows = pool.map(huge_row, huge)
        lopsided_rows = pool.map(lopsided_row, lopsided)
    out.append("#ifdef HUGE_BETA_HDI")
    out += huge_rows
    out.append("#endif")
    out.append("#ifdef LOPSIDED_BETA_QUANTILE")
    out += lopsided_rows
    out.append("#endif")
    out.append("#ifdef TINY_SHAPE_BETA_QUANTILE")
    # two tiny shapes and a tail next to the mass of one end
    for t, a, b, lower in [("0.5", "5.021026362657507e-12", "5.021026363948766e-12", True),
                           ("0.3333333333333333", "2e-10", "1e-10", True),
                           ("0.25", "1e-9", "3e-9", False),
                           ("0.37", "0.0005", "0.0003", True)]:
        x = tiny_shape_beta_quantile(F(t), F(a), F(b), lower)
        out.append("{%s, %s, %s, %s, %s}," % (t, a, b, "true" if lower else "false", num(x)))
    out.append("#endif")
    out.append("#ifdef TINY_LEVEL_GAMMA_HDI")
    for a, rate, c in [("115.6605008217244", "4.057316443280511e-263", "1e-323"), ("40", "1e-100", "1e-320"),
                       ("40", "1", "1e-320")]:
        lo, hi, w = tiny_level_gamma_hdi(F(a), F(rate), F(c))
        out.append("{%s, %s, %s, %s, %s, %s}," % (a, rate, c, num(lo), num(hi), num(w)))
    out.append("#endif")
    out.append("#ifdef MONTE_CARLO_DRAWS")
    for s, h, c in [("1.2446e-319", "7e-323", "0.9999999999999994"), ("3e-310", "1e-311", "0.95")]:
        out.append("{%s, %s, %s, %s}," % (s, h, c, num(monte_carlo_draws(F(s), F(h), F(c)))))
    out.append("#endif")
    print("\n".join(out))


if __name__ == "__main__":
    main(int(sys.argv[1]) if len(sys.argv) > 1 else 1)
