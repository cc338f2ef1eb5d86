#!/usr/bin/env python3
"""Writes extreme_requests.inc: requests at the edges of the double range, each output with its
50-digit mpmath reference. Every reference is computed twice, by two independent methods (a
different formula, a different mpmath routine, or a numerical integral instead of a special
function), and the script stops if the two disagree beyond 1e-30 relative.

    python3 extreme_requests.py > extreme_requests.inc

Inputs are written as the texts a person types; the references use exactly the doubles those
texts read as.
"""
import sys

import mpmath as mp

import kernel_references as kr

DPS = 50
mp.mp.dps = DPS


def num(text):
    """The double a text reads as, exactly."""
    return mp.mpf(float(text))


def agree(first, second, what):
    """The first value, after checking that the second method gives it too."""
    first, second = mp.mpf(first), mp.mpf(second)
    scale = max(abs(first), abs(second))
    if scale != 0 and abs(first - second) > mp.mpf(10) ** -30 * scale:
        sys.exit(f"{what}: the two methods disagree: {mp.nstr(first, 40)} against {mp.nstr(second, 40)}")
    return first


def at(dps, f, *args):
    with mp.workdps(dps):
        return f(*args)


# ----------------------------------------------------------------------------- quantiles

def beta_lower_quad(a, b, x):
    """I_x(a, b) as an integral: t = x s^(1/a) turns it into a smooth integrand on [0, 1]."""
    lb = mp.loggamma(a) + mp.loggamma(b) - mp.loggamma(a + b)
    f = lambda s: mp.exp((b - 1) * mp.log1p(-x * s ** (1 / a)))
    return mp.exp(a * mp.log(x) - mp.log(a) - lb) * mp.quad(f, [0, mp.mpf(1) / 2, 1])


def beta_upper_quad(a, b, x):
    """1 - I_x(a, b) as an integral over (x, x + 400 / b) for a huge b: the density falls by e in
    each 1 / b, so what lies beyond is below e^-400 of the tail."""
    lb = mp.loggamma(a) + mp.loggamma(b) - mp.loggamma(a + b)
    f = lambda t: mp.exp((a - 1) * mp.log(t) + (b - 1) * mp.log1p(-t) - lb)
    return mp.quad(f, [x + k / (b - 1) for k in range(0, 401, 10)])


def solve_near(f, target, start):
    """x near start with ln f(x) = ln target, by the secant method of mpmath on ln x."""
    lt = mp.log(target)
    g = lambda z: mp.log(f(mp.exp(z))) - lt
    z0 = mp.log(start)
    z = mp.findroot(g, (z0, z0 + mp.mpf(10) ** -6), solver="secant", tol=mp.mpf(10) ** (-2 * DPS))
    return mp.exp(z)


def beta_quantile_bisect(tail, a, b, lower):
    """The quantile by bisection on ln I_x(a, b) (or ln I_(1-x)(b, a)) in ln x, bracketed around
    the Gamma(a) quantile over b: near 1 the hypergeometric series of a huge b does not settle."""
    g = kr.gamma_quantile(tail, a, not lower)
    centre = mp.log(g / b)
    lt = mp.log(tail)
    if lower:
        f = lambda z: mp.log(mp.betainc(a, b, 0, mp.exp(z), regularized=True)) - lt
    else:
        f = lambda z: lt - mp.log(mp.betainc(b, a, 0, -mp.expm1(z), regularized=True))
    return mp.exp(kr.bisect(f, centre - 3, min(centre + 3, mp.mpf(-1e-30))))


def beta_quantile_pair(tail, a, b, lower):
    """(betainc by bisection, integral by the secant method) at 50 and 60 digits."""
    first = beta_quantile_bisect(tail, a, b, lower)
    tail_at = (lambda x: beta_lower_quad(a, b, x)) if lower else (lambda x: beta_upper_quad(a, b, x))
    second = at(60, solve_near, tail_at, tail, first)
    return agree(first, second, f"beta quantile {tail} {a} {b}")


def t_upper_quad(t, nu):
    """P(T > t) as an integral over (0, 1]: x = t / u, or, for nu < 1, x = t v^(-1 / nu), which
    takes the tail's power law x^-(nu + 1) out of the integrand."""
    c = mp.exp(mp.loggamma((nu + 1) / 2) - mp.loggamma(nu / 2)) / mp.sqrt(nu * mp.pi)
    density = lambda x: c * (1 + x * x / nu) ** (-(nu + 1) / 2)
    if nu < 1:
        f = lambda v: density(t * v ** (-1 / nu)) * t / nu * v ** (-1 / nu - 1) if v > 0 else mp.mpf(0)
    else:
        f = lambda u: density(t / u) * t / (u * u) if u > 0 else mp.mpf(0)
    return mp.quad(f, [0, mp.mpf(1) / 4, 1])


def t_quantile_bisect(q, nu):
    """t >= 0 with P(T > t) = q by bisection on betainc. For a huge nu the hypergeometric series
    of I_w(nu / 2, 1 / 2) near w = 1 does not settle; its complement 1 - I_(1 - w)(1 / 2, nu / 2) is
    taken there instead, at 80 digits for the digits that the difference loses."""
    if nu < 10000:
        return kr.student_t_quantile(q, nu)
    lq = mp.log(q)

    def f(z):
        with mp.workdps(80):
            t2 = mp.exp(2 * z)
            upper = (1 - mp.betainc(mp.mpf(1) / 2, nu / 2, 0, t2 / (nu + t2), regularized=True)) / 2
            return lq - mp.log(upper)

    return mp.exp(kr.bisect(f, mp.mpf(-5), mp.mpf(5)))


def t_quantile_pair(q, nu):
    first = t_quantile_bisect(q, nu)
    second = at(60, solve_near, lambda t: t_upper_quad(t, nu), q, first)
    return agree(first, second, f"t quantile {q} {nu}")


# ----------------------------------------------------------------------------- capabilities

def credible_interval(a, b, c):
    m = (1 - c) / 2
    return [beta_quantile_pair(m, a, b, True), beta_quantile_pair(m, a, b, False),
            beta_quantile_pair(mp.mpf(1) / 2, a, b, True)]


def welch(us, dofs, level):
    S = mp.fsum(u * u for u in us)
    D = mp.fsum(u ** 4 / v for u, v in zip(us, dofs))
    nu = S * S / D
    k = t_quantile_pair((1 - level) / 2, nu)
    return [mp.sqrt(S), nu, k, k * mp.sqrt(S)]


def log_gamma_sum(plus, minus):
    return mp.fsum(mp.loggamma(x) for x in plus) - mp.fsum(mp.loggamma(x) for x in minus)


def log_gamma_product(plus, minus):
    """The same sum from the gamma values themselves (mpmath's gammaprod), at 90 digits."""
    with mp.workdps(90):
        return mp.log(mp.gammaprod(list(plus), list(minus)))


def dirichlet_evidence(alpha, counts):
    A, N = mp.fsum(alpha), mp.fsum(counts)
    plus = [N + 1, A] + [a + n for a, n in zip(alpha, counts)]
    minus = [A + N] + [n + 1 for n in counts] + list(alpha)
    with mp.workdps(80):
        first = log_gamma_sum(plus, minus)
    L = agree(first, log_gamma_product(plus, minus), "dirichlet evidence")
    return [mp.exp(L), L]


def normal_bf(xbar, n, sigma, mu0, tau):
    """ln BF10 = z^2 r / (2 (1 + r)) - ln(1 + r) / 2, r = n tau^2 / sigma^2; and, at 800 digits,
    the ratio of the two marginal densities of the sample mean."""
    r = n * tau * tau / (sigma * sigma)
    z2 = n * (xbar - mu0) ** 2 / (sigma * sigma)
    L = z2 * r / (2 * (1 + r)) - mp.log1p(r) / 2

    def marginal_ratio():
        se2 = sigma * sigma / n
        log_n = lambda x, m, v: -(x - m) ** 2 / (2 * v) - mp.log(2 * mp.pi * v) / 2
        return log_n(xbar, mu0, tau * tau + se2) - log_n(xbar, mu0, se2)

    L = agree(L, at(800, marginal_ratio), "normal Bayes factor")
    return [mp.exp(L), mp.exp(-L), L / mp.log(10), 1 / (1 + mp.exp(-L))]


def kl_normal(m1, s1, m2, s2):
    def direct(ma, sa, mb, sb):
        return mp.log(sb / sa) + (sa * sa + (ma - mb) ** 2) / (2 * sb * sb) - mp.mpf(1) / 2

    def split(ma, sa, mb, sb):
        # (r^2 - 1 - ln r^2) / 2 + d^2 / 2: two terms that cannot cancel
        r2 = (sa / sb) ** 2
        return (r2 - 1 - mp.log(r2)) / 2 + ((ma - mb) / sb) ** 2 / 2

    return [agree(at(150, direct, m1, s1, m2, s2), at(DPS, split, m1, s1, m2, s2), "kl normal"),
            agree(at(150, direct, m2, s2, m1, s1), at(DPS, split, m2, s2, m1, s1), "kl normal")]


def diagnostic(pi, se, sp):
    pos = pi * se + (1 - pi) * (1 - sp)
    neg = pi * (1 - se) + (1 - pi) * sp
    ppv = pi * se / pos
    npv = (1 - pi) * sp / neg
    fdr = (1 - pi) * (1 - sp) / pos
    fomr = pi * (1 - se) / neg
    # the same from the odds: ppv = 1 / (1 + (1 - pi)(1 - sp) / (pi se)), and so on
    odds = lambda x, y: 1 / (1 + y / x)
    return [agree(ppv, odds(pi * se, (1 - pi) * (1 - sp)), "ppv"),
            agree(npv, odds((1 - pi) * sp, pi * (1 - se)), "npv"),
            agree(pos, 1 - neg, "p positive"),
            agree(fdr, odds((1 - pi) * (1 - sp), pi * se), "fdr"),
            agree(fomr, odds(pi * (1 - se), (1 - pi) * sp), "for")]


def log_beta(a, b):
    return mp.loggamma(a) + mp.loggamma(b) - mp.loggamma(a + b)


def log_beta_90(a, b):
    with mp.workdps(90):
        return mp.log(mp.beta(a, b))


def bf_outputs(L, with_bf01):
    out = [mp.exp(L)] + ([mp.exp(-L)] if with_bf01 else []) + [L / mp.log(10), 1 / (1 + mp.exp(-L))]
    return out


def point_null_bf(k, n, p0, a, b):
    def L(lb, log):
        return lb(a + k, b + n - k) - lb(a, b) - k * log(p0) - (n - k) * log(1 - p0)

    with mp.workdps(80):
        first = L(log_beta, mp.log)
    with mp.workdps(90):
        second = L(log_beta_90, mp.log)
    return bf_outputs(agree(first, second, "point null"), True)


def simple_bf(k, n, p0, p1):
    with mp.workdps(80):  # the terms are n times larger than the factor's logarithm
        first = k * (mp.log(p1) - mp.log(p0)) + (n - k) * (mp.log1p(-p1) - mp.log1p(-p0))
    with mp.workdps(120):
        second = mp.log((p1 / p0) ** k * ((1 - p1) / (1 - p0)) ** (n - k))
    return bf_outputs(agree(first, second, "simple"), False)


def bb_evidence(a, b, k, n):
    with mp.workdps(80):
        first = log_gamma_sum([n + 1], [k + 1, n - k + 1]) + log_beta(a + k, b + n - k) - log_beta(a, b)
    with mp.workdps(90):
        second = mp.log(mp.binomial(n, k)) + log_beta_90(a + k, b + n - k) - log_beta_90(a, b)
    L = agree(first, second, "evidence")
    return [mp.exp(L), L]


def kl_beta(a1, b1, a2, b2):
    def closed(lb, psi):
        return (lb(a2, b2) - lb(a1, b1) + (a1 - a2) * psi(a1) + (b1 - b2) * psi(b1)
                + (a2 - a1 + b2 - b1) * psi(a1 + b1))

    with mp.workdps(90):
        # the digamma as the derivative of log-gamma, numerically
        second = closed(log_beta_90, lambda x: mp.diff(mp.loggamma, x))
    with mp.workdps(80):
        first = closed(log_beta, mp.digamma)
    return [agree(first, second, "kl beta")]


def tail_probability(a, b, x):
    """(P(X > x), P(X <= x)) of Beta(a, b): betainc, and the integrals of the density."""
    above = agree(mp.betainc(b, a, 0, 1 - x, regularized=True), at(60, beta_upper_quad, a, b, x), "above")
    below = agree(mp.betainc(a, b, 0, x, regularized=True), at(60, beta_lower_quad, a, b, x), "below")
    return [above, below]


def jeffreys(k, n, c):
    a, b = k + mp.mpf(1) / 2, n - k + mp.mpf(1) / 2
    m = (1 - c) / 2
    return [beta_quantile_pair(m, a, b, True), beta_quantile_pair(m, a, b, False), a / (a + b)]


def binomial_interval(a, b, k, n, c):
    A, B = a + k, b + n - k
    m = (1 - c) / 2
    return [A, B, beta_quantile_pair(m, A, B, True), beta_quantile_pair(m, A, B, False)]


def gamma_poisson_predictive(a, b, k):
    """P(X = k) and P(X <= k) of the negative binomial: log-gammas and a sum of the terms; and
    binomial coefficients with powers, and the incomplete beta I_(b / (b + 1))(a, k + 1)."""
    def log_pmf(j):
        return mp.loggamma(a + j) - mp.loggamma(a) - mp.loggamma(j + 1) + a * mp.log(b / (b + 1)) - j * mp.log(b + 1)

    with mp.workdps(80):
        first = [mp.exp(log_pmf(k)), mp.fsum(mp.exp(log_pmf(j)) for j in range(int(k) + 1))]
    with mp.workdps(90):
        p = b / (b + 1)
        second = [mp.binomial(a + k - 1, k) * p ** a * (1 - p) ** k,
                  mp.betainc(a, k + 1, 0, p, regularized=True)]
    return [agree(first[0], second[0], "nb pmf"), agree(first[1], second[1], "nb cdf"), a / b, a * (b + 1) / (b * b)]


def beta_binomial_predictive(a, b, m, j):
    def terms(log_beta_of, log_choose):
        return [mp.exp(log_choose(i) + log_beta_of(a + i, b + m - i) - log_beta_of(a, b)) for i in range(int(m) + 1)]

    with mp.workdps(80):
        first = terms(log_beta, lambda i: log_gamma_sum([m + 1], [i + 1, m - i + 1]))
    with mp.workdps(90):
        second = terms(log_beta_90, lambda i: mp.log(mp.binomial(m, i)))
    outs = []
    for t in (first, second):
        low, high = mp.fsum(t[:int(j) + 1]), mp.fsum(t[int(j) + 1:])
        outs.append([t[int(j)], low / (low + high), high / (low + high)])
    return [agree(x, y, "beta-binomial predictive") for x, y in zip(*outs)] + [m * a / (a + b)]


def ab_test(aa, ba, ab, bb):
    """P(A > B) and P(B > A) at 150 digits: the sum over i < alpha_b with log-gammas, and with
    mpmath's beta; where alpha_a is whole, P(A > B) also as the same sum over i < alpha_a with
    A and B swapped."""
    def b_greater(aa, ba, ab, bb, lb):
        return mp.fsum(mp.exp(lb(aa + i, ba + bb) - mp.log(bb + i) - lb(1 + i, bb) - lb(aa, ba))
                       for i in range(int(ab)))

    with mp.workdps(150):
        s = b_greater(aa, ba, ab, bb, log_beta)
        s2 = b_greater(aa, ba, ab, bb, lambda x, y: mp.log(mp.beta(x, y)))
        a_greater = agree(1 - s, 1 - s2, "ab test")
        if aa == int(aa) and aa <= 1000:
            a_greater = agree(a_greater, b_greater(ab, bb, aa, ba, log_beta), "ab test swapped")
        return [a_greater, agree(s, s2, "ab test")]


# ----------------------------------------------------------------------------- the table

def cases():
    """(what, capability, inputs as texts, outputs in order, function of the doubles)."""
    ci = ["lower", "upper", "median"]
    ws = ["combined_uncertainty", "effective_dof", "coverage_factor", "expanded_uncertainty"]
    bf4 = ["bf10", "bf01", "log10_bf10", "posterior_h1"]
    bf3 = ["bf10", "log10_bf10", "posterior_h1"]
    ev = ["marginal_likelihood", "log_marginal_likelihood"]
    dt = ["ppv", "npv", "p_positive", "false_discovery_rate", "false_omission_rate"]

    def lst(text):
        return [num(t) for t in text.split(",")]

    out = []
    # A beta quantiles with a huge second shape
    for a, b, c in [("0.5", "1e15", "0.95"), ("3", "1e12", "0.99"), ("0.01", "1e9", "0.9"),
                    ("2", "1e8", "0.999999999999"), ("1", "1e13", "0.5")]:
        out.append(("a beta quantile with a huge second shape", "beta_credible_interval",
                    {"alpha": a, "beta": b, "level": c}, ci,
                    lambda a=a, b=b, c=c: credible_interval(num(a), num(b), num(c))))
    # B Student t quantiles far in the tail
    for us, dofs, level in [("1, 1", "1.5, 2.5", "0.999999999999"), ("1", "3.7", "0.9999999999999999"),
                            ("2, 0.5", "1, 50", "0.9999999"), ("1", "0.2", "0.99"),
                            ("1", "1000000000", "0.999999999999")]:
        out.append(("a Student t quantile far in the tail", "welch_satterthwaite_expanded_uncertainty",
                    {"uncertainties": us, "dof": dofs, "level": level}, ws,
                    lambda us=us, dofs=dofs, level=level: welch(lst(us), lst(dofs), num(level))))
    # C log-gamma differences of huge counts and concentrations
    for alpha, counts in [("1, 1, 1", "1000000000, 0, 500000000"), ("0.5, 0.5", "1000000000000, 300000000000"),
                          ("10000000000, 20000000000, 30000000000", "1, 2, 3"),
                          ("2.5, 1, 0.3", "123456789, 987654321, 5")]:
        out.append(("log-gamma differences of huge arguments", "dirichlet_multinomial_evidence",
                    {"alpha": alpha, "counts": counts}, ["probability", "log_probability"],
                    lambda alpha=alpha, counts=counts: dirichlet_evidence(lst(alpha), lst(counts))))
    # D a normal Bayes factor within a hair of 1
    for m, n, s, mu0, tau in [("0.0001", "1000000000", "1", "0", "1e-150"), ("0.5", "1000000", "1", "0", "1e-100"),
                              ("0.3", "100", "1", "0", "1e-8"), ("2.5", "10", "3", "1", "1e150")]:
        out.append(("a Bayes factor near 1", "bayes_factor_normal_mean",
                    {"sample_mean": m, "n": n, "sigma": s, "mu0": mu0, "prior_sd": tau}, bf4,
                    lambda m=m, n=n, s=s, mu0=mu0, tau=tau: normal_bf(num(m), num(n), num(s), num(mu0), num(tau))))
    # E divergences of nearly equal normals
    for m1, s1, m2, s2 in [("0", "1", "1e-12", "1"), ("0", "1", "0", "1.000000001"),
                           ("100000000", "3", "100000000.0001", "3"), ("5", "1e-10", "5", "1.0000001e-10")]:
        out.append(("divergence of nearly equal normals", "kl_divergence_normal",
                    {"mean1": m1, "sd1": s1, "mean2": m2, "sd2": s2}, ["kl_1_to_2", "kl_2_to_1"],
                    lambda m1=m1, s1=s1, m2=m2, s2=s2: kl_normal(num(m1), num(s1), num(m2), num(s2))))
    # F a tiny prevalence (or complement) times a rate
    for pi, se, sp in [("1e-300", "0.99", "0.95"), ("0.9999999999999999", "0.99", "0.95"),
                       ("0.01", "0.999999999999", "0.9"), ("0.3", "0.8", "0.9999999999999")]:
        out.append(("a predictive value near 0 or 1", "diagnostic_test_predictive_values",
                    {"prevalence": pi, "sensitivity": se, "specificity": sp}, dt,
                    lambda pi=pi, se=se, sp=sp: diagnostic(num(pi), num(se), num(sp))))
    # G huge counts and shapes in Bayes factors, evidences and divergences
    for k, n, p0, a, b in [("500000000", "1000000000", "0.5", "1", "1"),
                           ("300000500000", "1000000000000", "0.3", "2", "5"),
                           ("300021", "1000000", "0.3", "0.5", "0.5"),
                           ("123456789", "1000000000", "0.1234", "1000", "7000")]:
        out.append(("a point-null Bayes factor with huge counts", "bayes_factor_point_null_binomial",
                    {"successes": k, "trials": n, "p0": p0, "alpha": a, "beta": b}, bf4,
                    lambda k=k, n=n, p0=p0, a=a, b=b: point_null_bf(num(k), num(n), num(p0), num(a), num(b))))
    # log-gammas of 4e19 in a factor of moderate size, and a divergence of 2.5e-16 beside log-gammas
    # of 3e16: from the expansions whose terms are of the result's own size
    out.append(("a point-null factor of 1e18 trials", "bayes_factor_point_null_binomial",
                {"successes": "500000000000000000", "trials": "1000000000000000000", "p0": "0.5"}, bf4,
                lambda: point_null_bf(num("500000000000000000"), num("1000000000000000000"), num("0.5"), num("1"),
                                      num("1"))))
    out.append(("nearly equal betas of shapes 1e15", "kl_divergence_beta",
                {"alpha1": "1e15", "beta1": "1e15", "alpha2": "1000000000000001", "beta2": "1e15"}, ["kl"],
                lambda: kl_beta(num("1e15"), num("1e15"), num("1000000000000001"), num("1e15"))))
    for k, n, p0, p1 in [("300000000", "1000000000", "0.3", "0.30001"),
                         ("500000000000", "1000000000000", "0.4999999", "0.5000001"),
                         ("3000", "10000", "0.29", "0.31")]:
        out.append(("a simple Bayes factor with huge counts", "bayes_factor_binomial_simple",
                    {"successes": k, "trials": n, "p0": p0, "p1": p1}, bf3,
                    lambda k=k, n=n, p0=p0, p1=p1: simple_bf(num(k), num(n), num(p0), num(p1))))
    for a, b, k, n in [("2", "3", "400000000", "1000000000"), ("0.3", "0.7", "300000000000", "1000000000000"),
                       ("10000000000", "30000000000", "3", "10"), ("1000000000", "1000000000", "500000000", "1000000000"),
                       ("1", "1", "300000000", "1000000000")]:
        out.append(("a beta-binomial evidence with huge counts or shapes", "beta_binomial_evidence",
                    {"alpha": a, "beta": b, "successes": k, "trials": n}, ev,
                    lambda a=a, b=b, k=k, n=n: bb_evidence(num(a), num(b), num(k), num(n))))
    for a1, b1, a2, b2 in [("10000000000", "20000000000", "10000100000", "20000000000"),
                           ("100000000", "100000000", "100000001", "100000000"),
                           ("1000000000000", "5", "1000000000000", "6"), ("3", "1000000000", "2", "1000000007")]:
        out.append(("a beta divergence with huge shapes", "kl_divergence_beta",
                    {"alpha1": a1, "beta1": b1, "alpha2": a2, "beta2": b2}, ["kl"],
                    lambda a1=a1, b1=b1, a2=a2, b2=b2: kl_beta(num(a1), num(b1), num(a2), num(b2))))
    # around them: the other Beta procedures of huge shapes, predictive counts and the A/B test
    for a1, b1, a2, b2 in [("0.5", "0.5", "0.5000001", "0.5"), ("2", "3", "2.000001", "3"),
                           ("100", "100", "100.001", "100")]:
        out.append(("a divergence of nearly equal betas", "kl_divergence_beta",
                    {"alpha1": a1, "beta1": b1, "alpha2": a2, "beta2": b2}, ["kl"],
                    lambda a1=a1, b1=b1, a2=a2, b2=b2: kl_beta(num(a1), num(b1), num(a2), num(b2))))
    out.append(("a Bayes factor near 1", "bayes_factor_normal_mean",
                {"sample_mean": "0.3", "n": "10", "sigma": "1", "mu0": "0", "prior_sd": "0.001"}, bf4,
                lambda: normal_bf(num("0.3"), num("10"), num("1"), num("0"), num("0.001"))))
    for a, b, x in [("0.5", "1e15", "2.5e-15"), ("3", "1e12", "3e-11")]:
        out.append(("a beta tail with a huge second shape", "beta_posterior_tail_probability",
                    {"alpha": a, "beta": b, "threshold": x}, ["prob_above", "prob_below"],
                    lambda a=a, b=b, x=x: tail_probability(num(a), num(b), num(x))))
    out.append(("a beta quantile with a huge second shape", "jeffreys_interval",
                {"successes": "3", "trials": "1000000000000", "level": "0.95"}, ["lower", "upper", "posterior_mean"],
                lambda: jeffreys(num("3"), num("1e12"), num("0.95"))))
    out.append(("a beta quantile with a huge second shape", "beta_binomial_credible_interval",
                {"alpha": "1", "beta": "1", "successes": "2", "trials": "1000000000000", "level": "0.99"},
                ["post_alpha", "post_beta", "lower", "upper"],
                lambda: binomial_interval(num("1"), num("1"), num("2"), num("1e12"), num("0.99"))))
    for a, b, k in [("1e12", "1e12", "2"), ("3e8", "1e8", "3")]:
        out.append(("a predictive count with a huge shape", "gamma_poisson_predictive",
                    {"shape": a, "rate": b, "events": k},
                    ["probability", "prob_at_most", "predictive_mean", "predictive_variance"],
                    lambda a=a, b=b, k=k: gamma_poisson_predictive(num(a), num(b), num(k))))
    for a, b, m, j in [("1e10", "3e10", "10", "3"), ("2", "3", "20000", "8000")]:
        out.append(("a predictive count with huge shapes or trials", "beta_binomial_predictive",
                    {"alpha": a, "beta": b, "future_trials": m, "future_successes": j},
                    ["probability", "prob_at_most", "prob_more", "predictive_mean"],
                    lambda a=a, b=b, m=m, j=j: beta_binomial_predictive(num(a), num(b), num(m), num(j))))
    for aa, ba, ab, bb in [("1e10", "3e10", "3", "5"), ("3", "200", "200", "30")]:
        out.append(("an A/B probability with huge shapes or far from 1/2", "ab_test_probability_beta",
                    {"alpha_a": aa, "beta_a": ba, "alpha_b": ab, "beta_b": bb}, ["prob_a_greater", "prob_b_greater"],
                    lambda aa=aa, ba=ba, ab=ab, bb=bb: ab_test(num(aa), num(ba), num(ab), num(bb))))
    return out


def refusals():
    """(what, capability, inputs, why): requests whose answer doubles cannot hold to 1e-10, even
    with 31-digit intermediates; each must be refused as too extreme."""
    out = []
    # P(A > B) near 1e-87 as 1 - P(B > A), alpha_a not whole: 87 digits would be needed
    a_greater = ab_test(num("3.5"), num("200"), num("200"), num("30"))[0]
    assert a_greater < 1e-80
    out.append(("P(A > B) of 1e-87 beside alpha_a 3.5", "ab_test_probability_beta",
                {"alpha_a": "3.5", "beta_a": "200", "alpha_b": "200", "beta_b": "30"}))
    return out


def json_text(inputs):
    return "{" + ",".join(f'"{k}":"{v}"' for k, v in inputs.items()) + "}"


def main():
    out = ["// Generated by extreme_requests.py (mpmath, 50 digits, each value confirmed by a second",
           "// method); do not edit. EXTREME_ANSWER {what, capability, inputs, output, reference};",
           "// EXTREME_REFUSAL {what, capability, inputs}", "#ifdef EXTREME_ANSWER"]
    for what, key, inputs, names, f in cases():
        values = f()
        for name, value in zip(names, values):
            out.append(f'  {{"{what}", "{key}", R"({json_text(inputs)})", "{name}", {kr.fmt(value)}}},')
    out += ["#endif", "#ifdef EXTREME_REFUSAL"]
    for what, key, inputs in refusals():
        out.append(f'  {{"{what}", "{key}", R"({json_text(inputs)})"}},')
    out.append("#endif")
    print("\n".join(out))


if __name__ == "__main__":
    main()
