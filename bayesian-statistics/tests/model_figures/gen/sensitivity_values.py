"""Expected numbers of the Monte Carlo, propagation and sensitivity figure tests, worked out
independently with mpmath. Run: python3 sensitivity_values.py"""
from mpmath import mp, mpf, sqrt, pi, log

mp.dps = 30


def s4(x):
    # As the figures write numbers: 4 significant digits of the double, ties to even.
    return format(float(x), ".4g")


def radical_inverse(i, base):
    f, r = mpf(1), mpf(0)
    while i:
        f /= base
        r += f * (i % base)
        i //= base
    return r


print("halton index 5:", s4(radical_inverse(5, 2)), s4(radical_inverse(5, 3)))
print("halton index 500 (outside 1..128):", s4(radical_inverse(500, 2)), s4(radical_inverse(500, 3)))
print("halton index 0:", s4(radical_inverse(0, 2)), s4(radical_inverse(0, 3)))
print("halton index 16:", s4(radical_inverse(16, 2)), s4(radical_inverse(16, 3)))

# Control variate, y = c = 1, 2, 3: coefficient cov(y, c)/var(c) = 1, plain mean 2,
# estimate at the known mean m: 2 - 1 * (2 - m); the line over m is the identity shifted by 0.
print("control variate estimate at 2.5:", s4(mpf(2) + 1 * (mpf('2.5') - 2)))
# x extent [1, 3]: pad 0.2, line from 0.8 to 3.2 in 20 steps.
print("control variate line ends:", s4(mpf('0.8')), s4(mpf('3.2')))

# Importance sampling, values 0, 1, p = 0.5, 0.5, q = 0.25, 0.75: w = 2, 2/3.
w = [mpf(2), mpf(2) / 3]
print("IS estimate", s4((w[0] * 0 + w[1] * 1) / sum(w)), "unnormalised", s4((w[0] * 0 + w[1] * 1) / 2),
      "ESS", s4(sum(w) ** 2 / sum(x * x for x in w)))

# Sobol indices of a linear model: shares a_i^2 s_i^2 / sum.
def linear(cs, ss):
    parts = [(c * s) ** 2 for c, s in zip(cs, ss)]
    v = sum(parts)
    return [s4(p / v) for p in parts], s4(v)


print("linear [1,1],[3,4]:", linear([1, 1], [3, 4]), "with x3:", linear([1, 1, 2], [3, 4, mpf('1.5')]))
print("linear [2,1,0.5],[1,2,4]:", linear([2, 1, mpf('0.5')], [1, 2, 4]),
      "with x4:", linear([2, 1, mpf('0.5'), 2], [1, 2, 4, mpf('1.5')]))

# Ishigami with a = 7, b = 0.1 (inputs uniform on [-pi, pi]).
a, b = mpf(7), mpf('0.1')
V1 = mpf(1) / 2 * (1 + b * pi ** 4 / 5) ** 2
V2 = a ** 2 / 8
V13 = b ** 2 * pi ** 8 * (mpf(1) / 18 - mpf(1) / 50)
V = V1 + V2 + V13
print("ishigami S:", s4(V1 / V), s4(V2 / V), 0, "ST:", s4((V1 + V13) / V), s4(V2 / V), s4(V13 / V), "V:", s4(V))

# Interaction model y = a1 x1 + a2 x2 + a12 x1 x2, x1 ~ N(m1, s1^2), x2 ~ N(m2, s2^2).
def interaction(a1, a2, a12, m1, s1, m2, s2):
    v1 = (a1 + a12 * m2) ** 2 * s1 ** 2
    v2 = (a2 + a12 * m1) ** 2 * s2 ** 2
    v12 = a12 ** 2 * s1 ** 2 * s2 ** 2
    v = v1 + v2 + v12
    return [s4(x) for x in (v1 / v, v2 / v, v12 / v, (v1 + v12) / v, (v2 + v12) / v, v)]


print("interaction 1,2,0.5,0,1,1,0.5:", interaction(1, 2, mpf('0.5'), 0, 1, 1, mpf('0.5')))

# G-function: V_i = 1/(3 (1 + a_i)^2), V = prod(1 + V_i) - 1.
def g_function(avals):
    vi = [1 / (3 * (1 + mpf(x)) ** 2) for x in avals]
    prod = mpf(1)
    for v in vi:
        prod *= 1 + v
    V = prod - 1
    first = [v / V for v in vi]
    total = [v * (prod / (1 + v)) / V for v in vi]
    return [s4(x) for x in first], [s4(x) for x in total], s4(V)


print("g-function [0, 0]:", g_function([0, 0]))
print("g-function [0, 1, 9, 99]:", g_function([0, 1, 9, 99]))

# Morris, outputs [[1, 3, 4], [2, 3, 7], [0, 1, 1]], delta 0.5: EE_ij = (y_{i,j+1} - y_ij) / delta.
rows = [[1, 3, 4], [2, 3, 7], [0, 1, 1]]
ee = [[mpf(r[j + 1] - r[j]) / mpf('0.5') for j in range(2)] for r in rows]
for j in range(2):
    col = [e[j] for e in ee]
    mu = sum(col) / 3
    mu_star = sum(abs(x) for x in col) / 3
    sigma = sqrt(sum((x - mu) ** 2 for x in col) / 2)
    print("morris input", j + 1, "mu", s4(mu), "mu*", s4(mu_star), "sigma", s4(sigma))

# Power law y = 0.5 x1^1 x2^2 at 2, 3 with u 0.02, 0.06: relative contributions |p_i| u_i / x_i.
r1, r2 = mpf('0.02') / 2, 2 * mpf('0.06') / 3
y = mpf('0.5') * 2 * 9
print("power law alone:", s4(r1), s4(r2), "together", s4(sqrt(r1 ** 2 + r2 ** 2)), "y", s4(y),
      "u", s4(y * sqrt(r1 ** 2 + r2 ** 2)))
# Three inputs: values 1, 2, 4, exponents 1, -1, 0.5, uncertainties 0.1, 0.1, 0.2.
rs = [mpf('0.1') / 1, mpf('0.1') / 2, mpf('0.5') * mpf('0.2') / 4]
print("power law three inputs alone:", [s4(x) for x in rs], "together", s4(sqrt(sum(x * x for x in rs))))

# Product and quotient a = 12 +- 0.3, b = 4 +- 0.2.
ra, rb = mpf('0.3') / 12, mpf('0.2') / 4
print("product/quotient relative: a", s4(ra), "b", s4(rb), "both", s4(sqrt(ra ** 2 + rb ** 2)),
      "u_product", s4(48 * sqrt(ra ** 2 + rb ** 2)), "u_quotient", s4(3 * sqrt(ra ** 2 + rb ** 2)))

# Slope figures: grid x +- 4 u in 60 steps.
print("power grid:", s4(3 - 4 * mpf('0.1')), "to", s4(3 + 4 * mpf('0.1')), "f = 9 +- ", s4(2 * 3 * mpf('0.1')))
print("ln example f:", s4(log(mpf('2.5'))), "u", s4(mpf('0.05') / mpf('2.5')))
# ln at x = 0.2, u = 0.1: grid from -0.2 to 0.6 in steps of 1/75; the first positive value is k = 16 (0.01333).
step = mpf('0.8') / 60
k = next(k for k in range(61) if -mpf('0.2') + step * k > 0)
print("ln 0.2 first answered k:", k, "x:", s4(-mpf('0.2') + step * k), "points:", 61 - k)
