# The log densities of the table in ../extreme_shapes_test.cpp, with mpmath at 50 digits.
from mpmath import mp, mpf, log, loggamma, beta as B
mp.dps = 50
def beta_ld(a, b, x):
    a, b, x = mpf(float(a)), mpf(float(b)), mpf(float(x))  # at the doubles the test passes
    return (a - 1) * log(x) + (b - 1) * log(1 - x) - log(B(a, b))
def gamma_ld(k, r, x):
    k, r, x = mpf(float(k)), mpf(float(r)), mpf(float(x))
    return k * log(r) + (k - 1) * log(x) - r * x - loggamma(k)
for a, b, x in [("1e-6", "1e-6", "0.0025"), ("2", "3", "0.3"), ("1e-4", "1e-4", "0.5"), ("1e12", "3", "0.999999999997")]:
    print("beta", a, b, x, mp.nstr(beta_ld(a, b, x), 17))
for k, r, x in [("1e-6", "1", "1e-3"), ("50", "2", "20"), ("1e8", "1e8", "1.0001"), ("1e12", "1", "1000000500000")]:
    print("gamma", k, r, x, mp.nstr(gamma_ld(k, r, x), 17))
