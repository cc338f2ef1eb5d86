"""Expected numbers of the Bayes' theorem, total-probability and discrete-posterior figures
(odds_figures_test.cpp). Run once with mpmath; the printed values are pasted into the tests."""
from mpmath import mp, mpf, nstr

mp.dps = 30


def g4(x):
    return nstr(x, 4, strip_zeros=True)


# Unit square of Bayes' theorem: p_a 0.3, P(B|A) 0.8, P(B|not A) 0.1.
pa, ba, bn = mpf("0.3"), mpf("0.8"), mpf("0.1")
xa, ha, hn = 60 + 400 * pa, 220 * ba, 220 * bn
print("A rect", 60, 280 - ha, xa - 60, ha)
print("not-A rect", xa, 280 - hn, 460 - xa, hn)
print("not-A product label y", max(274 - hn, min(284 - hn / 2, 274)))
pb = pa * ba + (1 - pa) * bn
print("P(B)", g4(pb), "P(A|B)", g4(pa * ba / pb), "P(notA|B)", g4((1 - pa) * bn / pb))

# Discrete posterior fed back six times: priors [0.5, 0.3, 0.2], likelihoods [0.1, 0.4, 0.7].
priors = [mpf("0.5"), mpf("0.3"), mpf("0.2")]
lik = [mpf("0.1"), mpf("0.4"), mpf("0.7")]
post = priors
for step in range(1, 7):
    joint = [p * l for p, l in zip(post, lik)]
    post = [j / sum(joint) for j in joint]
    print("step", step, [g4(p) for p in post])
