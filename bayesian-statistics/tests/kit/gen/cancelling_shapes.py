#!/usr/bin/env python3
"""Writes cancelling_shapes.inc: requests of the beta-binomial and Dirichlet-multinomial
evidences, the beta divergence, the A/B comparison and the Poisson rate comparison whose shapes
are tiny, huge or both at once, so that the closed forms' log-gammas and digammas are of sizes
up to 1e310 (or lie beyond the doubles) where the answer is of order 1, or round a logarithm of
-1e-165 to 0. Each reference is the textbook formula in mpmath at two precisions, kept where
both agree to 1e-25.

    python3 cancelling_shapes.py > cancelling_shapes.inc
"""
import sys

import mpmath as mp

lg = mp.loggamma


def log_beta(x, y):
    return lg(x) + lg(y) - lg(x + y)


def beta_binomial_evidence(alpha, beta, successes, trials):
    k, n = successes, trials
    L = lg(n + 1) - lg(k + 1) - lg(n - k + 1) + log_beta(alpha + k, beta + n - k) - log_beta(alpha, beta)
    return {"marginal_likelihood": mp.exp(L), "log_marginal_likelihood": L}


def dirichlet_multinomial_evidence(alpha, counts):
    A, N = mp.fsum(alpha), mp.fsum(counts)
    L = (lg(N + 1) - mp.fsum(lg(c + 1) for c in counts) + lg(A) - lg(A + N)
         + mp.fsum(lg(x + c) - lg(x) for x, c in zip(alpha, counts)))
    return {"probability": mp.exp(L), "log_probability": L}


def kl_divergence_beta(alpha1, beta1, alpha2, beta2):
    a1, b1, a2, b2 = alpha1, beta1, alpha2, beta2
    return {"kl": log_beta(a2, b2) - log_beta(a1, b1) + (a1 - a2) * mp.digamma(a1) + (b1 - b2) * mp.digamma(b1)
            + (a2 - a1 + b2 - b1) * mp.digamma(a1 + b1)}


def ab_test_probability_beta(alpha_a, beta_a, alpha_b, beta_b):
    """P(B > A) for a whole alpha_b as the finite sum of Beta functions."""
    s = mp.fsum(mp.exp(log_beta(alpha_a + i, beta_a + beta_b) - mp.log(beta_b + i) - log_beta(1 + i, beta_b)
                       - log_beta(alpha_a, beta_a)) for i in range(int(alpha_b)))
    return {"prob_a_greater": 1 - s, "prob_b_greater": s}


def probability_rate_greater_gamma(shape1, rate1, shape2, rate2):
    """rate1 l1 / (rate1 l1 + rate2 l2) is Beta(shape1, shape2); l1 > l2 where it exceeds x."""
    x = rate1 / (rate1 + rate2)
    return {"prob_1_greater": mp.betainc(shape1, shape2, x, 1, regularized=True),
            "prob_2_greater": mp.betainc(shape1, shape2, 0, x, regularized=True)}


FORMS = {f.__name__: f for f in (beta_binomial_evidence, dirichlet_multinomial_evidence, kl_divergence_beta,
                                  ab_test_probability_beta, probability_rate_greater_gamma)}
WHOLE = {"successes", "trials", "alpha_b"}
LONG = ", ".join(["5e305"] * 300)

CASES = [
    # a tiny shape against 2^53 +- 1 trials on the other side: ln evidence of -1e-198 and -1e-14
    ("beta_binomial_evidence", {"alpha": "3e-200", "beta": "3.7", "successes": "0", "trials": "9007199254740993"}),
    ("beta_binomial_evidence", {"alpha": "6e-16", "beta": "0.25", "successes": "0", "trials": "9007199254740991"}),
    ("beta_binomial_evidence", {"alpha": "1e-200", "beta": "1e100", "successes": "0", "trials": "9007199254740993"}),
    ("beta_binomial_evidence", {"alpha": "2e-300", "beta": "5e-290", "successes": "9007199254740991",
                                "trials": "9007199254740991"}),
    # a tiny shape beside a huge one with all trials on the huge side; two huge shapes, k = n
    ("beta_binomial_evidence", {"alpha": "1e250", "beta": "1e-30", "successes": "1000", "trials": "1000"}),
    ("beta_binomial_evidence", {"alpha": "1e200", "beta": "3e190", "successes": "7", "trials": "7"}),
    # two huge shapes beside counts past 2^53, and data on one side far below its shape
    ("beta_binomial_evidence", {"alpha": "3e40", "beta": "3.0000000000001e40", "successes": "4000000000000000",
                                "trials": "9007199254740993"}),
    ("beta_binomial_evidence", {"alpha": "1e170", "beta": "2e250", "successes": "3000000000000000000",
                                "trials": "9223372036854775807"}),
    ("beta_binomial_evidence", {"alpha": "4e150", "beta": "1e220", "successes": "0", "trials": "9223372036854775807"}),
    ("beta_binomial_evidence", {"alpha": "2e-310", "beta": "5e140", "successes": "0", "trials": "7"}),
    ("beta_binomial_evidence", {"alpha": "1e280", "beta": "3e-100", "successes": "3", "trials": "3"}),
    # divergences: tiny second shapes nearly equal, tiny beside huge, subnormal, all huge
    ("kl_divergence_beta", {"alpha1": "2.5", "beta1": "1e-300", "alpha2": "1e50", "beta2": "1.0000001e-300"}),
    ("kl_divergence_beta", {"alpha1": "3e250", "beta1": "2", "alpha2": "0.5", "beta2": "1e-310"}),
    ("kl_divergence_beta", {"alpha1": "1e-315", "beta1": "1e-300", "alpha2": "1e-300", "beta2": "10"}),
    ("kl_divergence_beta", {"alpha1": "1e200", "beta1": "1e200", "alpha2": "1e-318", "beta2": "1e-200"}),
    ("kl_divergence_beta", {"alpha1": "1e-140", "beta1": "1e190", "alpha2": "1e-305", "beta2": "1e-250"}),
    ("kl_divergence_beta", {"alpha1": "1e230", "beta1": "1e270", "alpha2": "1e160", "beta2": "1e120"}),
    ("kl_divergence_beta", {"alpha1": "1e-320", "beta1": "1e-150", "alpha2": "1e-80", "beta2": "1e-80"}),
    ("kl_divergence_beta", {"alpha1": "4.7e-318", "beta1": "2.2e-315", "alpha2": "1.23e-320", "beta2": "1.3e-320"}),
    # Dirichlet-multinomial: tiny concentrations beside counts past 2^53 and huge concentrations
    ("dirichlet_multinomial_evidence", {"alpha": "1e-318, 1e-250", "counts": "30, 2000000000000000000"}),
    ("dirichlet_multinomial_evidence", {"alpha": "1e-300, 1e230", "counts": "5, 9007199254740993"}),
    ("dirichlet_multinomial_evidence", {"alpha": "1e220, 0.01, 1e-250", "counts": "100000000000, 5000000, 300"}),
    ("dirichlet_multinomial_evidence", {"alpha": "1e-200, 1e90", "counts": "1000, 9007199254740991"}),
    ("dirichlet_multinomial_evidence", {"alpha": LONG, "counts": ", ".join(["7", "100000"] * 150)}),
    # A/B: B all but a point mass at 1 (P(A > B) of 1e-310 to 1e-23); subnormal shapes; huge ones
    ("ab_test_probability_beta", {"alpha_a": "1.5", "beta_a": "2.5", "alpha_b": "3", "beta_b": "1e-310"}),
    ("ab_test_probability_beta", {"alpha_a": "1e250", "beta_a": "7.5", "alpha_b": "10", "beta_b": "1e-150"}),
    ("ab_test_probability_beta", {"alpha_a": "1e80", "beta_a": "2", "alpha_b": "40", "beta_b": "1e-25"}),
    ("ab_test_probability_beta", {"alpha_a": "2e220", "beta_a": "1e-318", "alpha_b": "1", "beta_b": "5e-320"}),
    ("ab_test_probability_beta", {"alpha_a": "5e230", "beta_a": "5e230", "alpha_b": "300", "beta_b": "1e110"}),
    ("ab_test_probability_beta", {"alpha_a": "3e-310", "beta_a": "2e-170", "alpha_b": "1", "beta_b": "0.75"}),
    # rate comparisons whose point rate1 / (rate1 + rate2), or its complement, is below the doubles
    ("probability_rate_greater_gamma", {"shape1": "1e-150", "rate1": "1e-300", "shape2": "1e160", "rate2": "1e260"}),
    ("probability_rate_greater_gamma", {"shape1": "1e-130", "rate1": "1e-130", "shape2": "2.5", "rate2": "1e240"}),
    ("probability_rate_greater_gamma", {"shape1": "1e-320", "rate1": "1e-200", "shape2": "1e150", "rate2": "1e148"}),
    ("probability_rate_greater_gamma", {"shape1": "1e160", "rate1": "1e260", "shape2": "1e-150", "rate2": "1e-300"}),
]


def value_of(name, text):
    if "," in text:
        return [mp.mpf(float(t)) for t in text.split(",")] if name == "alpha" else [mp.mpf(int(t)) for t in
                                                                                    text.split(",")]
    return mp.mpf(int(text)) if name in WHOLE else mp.mpf(float(text))


def evaluate(key, inputs, dps):
    with mp.workdps(dps):
        args = {k: value_of(k, v) for k, v in inputs.items()}
        return {k: +v for k, v in FORMS[key](**args).items()}


def json_text(inputs):
    return "{" + ",".join(f'"{k}":"{v}"' for k, v in inputs.items()) + "}"


def main():
    rows = []
    for key, inputs in CASES:
        what = "with " + ", ".join(f"{k} {v if len(v) < 60 else v[:40] + '...'}" for k, v in inputs.items())
        first, second = evaluate(key, inputs, 800), evaluate(key, inputs, 1200)
        for name, value in first.items():
            other = second[name]
            if abs(value - other) > mp.mpf(10) ** -25 * abs(other):
                sys.exit(f"{key} {what} {name}: the two precisions disagree")
            text = "HUGE_VAL" if abs(other) > sys.float_info.max else repr(float(other))
            rows.append(f'  {{"{key}", "{what}", R"({json_text(inputs)})", "{name}", -1, {text}}},')
    out = ["// Generated by cancelling_shapes.py (mpmath at 800 digits, confirmed at 1200); do not edit.",
           "// CANCELLING_ANSWER {capability, what, inputs, output, index, reference}"]
    out += ["#ifdef CANCELLING_ANSWER"] + rows + ["#endif"]
    print("\n".join(out))


if __name__ == "__main__":
    main()
