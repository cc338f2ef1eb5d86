"""Expected numbers of the sweep, field, Dirichlet and normal-summary figure tests
(sweep_figures_test.cpp, field_figures_test.cpp, dirichlet_figures_test.cpp), worked out
with mpmath independently of the model. Run: python3 sweep_values.py"""
from fractions import Fraction
from math import comb

from mpmath import mp, mpf, nstr, sqrt, log10, binomial, gamma, rf, fac

mp.dps = 40


def sig4(x):
    return nstr(mpf(x), 4, strip_zeros=True, min_fixed=-4, max_fixed=6)


def posterior(prior, ratio):
    return prior * ratio / (prior * ratio + 1 - prior)


# Likelihood ratios 0.9 / 0.8: LR+ = 4.5. In exact arithmetic 0.29 and 0.31 are equally near 0.3, and the
# earlier point wins the tie.
grid = [Fraction(1, 100) + k * Fraction(98, 100) / 49 for k in range(50)]
near = min(grid, key=lambda p: abs(p - Fraction(3, 10)))
print('likelihood ratios marker', sig4(mpf(near.numerator) / near.denominator), 'to',
      sig4(posterior(mpf(near.numerator) / near.denominator, mpf('4.5'))))

# Fields over the prior (0.02 .. 0.98) and a ratio r/10 .. 10 r: posterior range of the cells.
for name, prior, r in [('bayes factor 3', 0.5, 3), ('bayes factor 6', 0.5, 6), ('likelihood ratio 6', 0.2, 6)]:
    r = mpf(r)
    print(name, 'grid', sig4(r / 10), 'to', sig4(10 * r), 'cells', sig4(posterior(mpf('0.02'), r / 10)), 'to',
          sig4(posterior(mpf('0.98'), 10 * r)), 'given', sig4(posterior(mpf(prior), r)))

# Polynomial 1 + 2x + 3x^2 of N(m, s^2): Var = (2 s + 6 m s)^2 + 18 s^4, over s = 0.1 .. 10 (geometric), m = -1 .. 1.
ss = [mpf('0.1') * mpf(100) ** (mpf(k) / 14) for k in range(15)]
ms = [-1 + mpf(k) / 7 for k in range(15)]
var = [(2 * s + 6 * m * s) ** 2 + 18 * s ** 4 for s in ss for m in ms]
print('polynomial variance', sig4(min(var)), 'to', sig4(max(var)), 'log shaded', max(var) / min(var) > 1000)

# Monte Carlo with values 1, 3 (mean 2): estimate 2 (b - a) for b = 1 .. 3, a = -1 .. 1; b = a is refused.
bs = [1 + mpf(k) / 7 for k in range(15)]
est = [2 * (b - a) for b in bs for a in ms if b > a]
print('monte carlo estimate', sig4(min(est)), 'to', sig4(max(est)), 'cells', len(est))

# Normal summary: sizes round(N^(k/16)), N = max(2n, 100), with n added.
for n in (4, 5, 10, 1000):
    big = max(2 * n, 100)
    sizes = sorted({int(mp.floor(mpf(big) ** (mpf(k) / 16) + mpf('0.5'))) for k in range(17)} | {n})
    print('normal summary n =', n, len(sizes), 'sizes', sizes)

# Coverage factor degrees of freedom 2 * 500^(j / 13), halves away from zero.
print('dof', [int(mp.floor(2 * mpf(500) ** (mpf(j) / 13) + mpf('0.5'))) for j in range(14)])
print('t 0.975 with 10 dof', sig4(mp.findroot(lambda t: mp.betainc(5, mpf('0.5'), 0, 10 / (10 + t * t), regularized=True) / 2 - mpf('0.025'), 2.2)))

# Count vectors: C(n + k - 1, k - 1).
for n, k in [(3, 3), (12, 4), (7, 3), (8, 3), (4, 4), (5, 4), (12, 2)]:
    print('count vectors n =', n, 'k =', k, comb(n + k - 1, k - 1))


# Dirichlet-multinomial probability of counts under alpha.
def dm(counts, alpha):
    n = sum(counts)
    a0 = sum(alpha)
    p = fac(n) / rf(a0, n)
    for c, a in zip(counts, alpha):
        p *= rf(a, c) / fac(c)
    return p


print('dirichlet (1,1,1) every vector of 3', sig4(dm([2, 1, 0], [1, 1, 1])), 'under (4,4,4): 300',
      sig4(dm([3, 0, 0], [4, 4, 4])), '111', sig4(dm([1, 1, 1], [4, 4, 4])))

# Dirichlet posterior (1,1,1) + (10,5,3): means and whisker geometry on the category plot.
post = [mpf(11), mpf(6), mpf(4)]
a0 = sum(post)
means = [a / a0 for a in post]
variances = [a * (a0 - a) / (a0 ** 2 * (a0 + 1)) for a in post]
reach = max(m + 2 * sqrt(v) for m, v in zip(means, variances))
hi = mpf('1.12') * reach
print('dirichlet means', [sig4(m) for m in means], 'variances', [sig4(v) for v in variances])
print('bar 1 width px', nstr(408 * means[0] / hi, 6), 'row 0 top', nstr(44 + mpf('0.2') / 3 * 234, 6),
      'height', nstr(mpf('0.6') / 3 * 234, 6))
many = [mpf(10) ** 6 * c + 1 for c in (10, 5, 3)]
print('million-fold means', [sig4(c / sum(many)) for c in many])

# Lognormal sigma ranges: hi = max(1.5 sigma, 1.5), lo = hi / 30.
for s in (0.2, 0.5, 1, 2, 4):
    hi = max(1.5 * mpf(s), mpf('1.5'))
    print('lognormal sigma', s, sig4(hi / 30), 'to', sig4(hi))
