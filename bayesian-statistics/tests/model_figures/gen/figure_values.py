# Expected numbers of the model-figure tests, from mpmath (run: python3 figure_values.py).
import mpmath as mp

mp.mp.dps = 40


def beta_quantile(a, b, p):
    lo, hi = mp.mpf(0), mp.mpf(1)
    for _ in range(200):  # bisection: slow and sure
        mid = (lo + hi) / 2
        if mp.betainc(a, b, 0, mid, regularized=True) < p:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def g4(x):
    return format(float(x), ".4g")


# Jeffreys 95 % intervals of 7 of 50 and its multiples: Beta(s + 1/2, n - s + 1/2).
rows = []
for m in (1, 2, 4, 8, 16):
    s, n = 7 * m, 50 * m
    a, b = mp.mpf(s) + 0.5, mp.mpf(n - s) + 0.5
    rows.append(f"{s}/{n} [{g4(beta_quantile(a, b, 0.025))}, {g4(beta_quantile(a, b, 0.975))}]")
print("; ".join(rows))

# The exact 95 % equal-tailed interval of Beta(3, 3).
print(g4(beta_quantile(3, 3, 0.025)), g4(beta_quantile(3, 3, 0.975)))
