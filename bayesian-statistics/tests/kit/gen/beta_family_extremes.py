#!/usr/bin/env python3
"""Writes beta_family_extremes.inc: requests of the beta family whose inputs meet at their
extremes together, each output with its reference from the closed forms that edge_sweep.py uses:
the predictive and the point-null factor at huge and tiny shapes (where the predictive is all but
binomial), quantiles of tiny shapes (the mass gathered at 0 and 1, the median of equal shapes at
1/2), a standard deviation next to its largest value, shapes a unit of the last place past 1,
shapes near the largest double, divergences of nearly equal distributions and of shapes hundreds
of orders of magnitude apart, log evidences of -1e6 from huge counts and shapes, and comparisons
whose probabilities are 0 and 1 to every double.

Every reference is evaluated at two precisions (60 and 120 digits for the forms the edge sweep
counts as special, 800 and 1600 for the others, whose log-gammas of 1e-200 cancel to 1e-213) and
kept only where the two agree to 1e-30 relative; a third evaluation at four times the first must
agree too. A reference beyond the range of doubles is written kOverflow (the test takes a
refusal as too extreme, or a null output, for it).

REFUSED are requests the program refuses, with the text its message must hold.

    python3 beta_family_extremes.py > beta_family_extremes.inc
"""
import sys
from pathlib import Path

import mpmath as mp

sys.path.insert(0, str(Path(__file__).resolve().parent))
import edge_sweep as es  # noqa: E402

# The quantiles of tiny shapes: the tails near their plateau differ from it by a shape's size
# times a logarithm, so they are bisected with as many more digits as the smaller shape has zeros
# after the point (a median of two shapes of 1e-300 is 1/2 only at 320 digits and more).
plain_beta_q = es.cf.beta_q


def beta_q(a, b, p):
    small = min(a, b)
    extra = int(-mp.log10(small)) + 20 if small < 1 else 0
    with mp.workdps(mp.mp.dps + extra):
        return +plain_beta_q(a, b, p)


es.cf.beta_q = beta_q

# (capability, inputs as typed)
CASES = [
    # the predictive at huge shapes, where it is the binomial of the mean to within m / (a + b)
    ("beta_binomial_predictive", {"alpha": "1e15", "beta": "1e15", "future_trials": "3", "future_successes": "0"}),
    ("beta_binomial_predictive", {"alpha": "1e20", "beta": "1e18", "future_trials": "1", "future_successes": "1"}),
    ("beta_binomial_predictive", {"alpha": "1e300", "beta": "1e300", "future_trials": "10", "future_successes": "4"}),
    ("beta_binomial_predictive", {"alpha": "1e16", "beta": "3", "future_trials": "5", "future_successes": "5"}),
    ("beta_binomial_predictive", {"alpha": "2", "beta": "1e18", "future_trials": "4", "future_successes": "0"}),
    ("beta_binomial_predictive", {"alpha": "1e17", "beta": "1e15", "future_trials": "20", "future_successes": "19"}),
    ("beta_binomial_predictive", {"alpha": "1e200", "beta": "3e200", "future_trials": "1000",
                                  "future_successes": "250"}),
    ("beta_binomial_predictive", {"alpha": "1e300", "beta": "1e-300", "future_trials": "3", "future_successes": "3"}),
    # the point-null factor with a prior of huge or tiny shapes
    ("bayes_factor_point_null_binomial", {"successes": "9", "trials": "74", "p0": "0.01", "alpha": "1e18",
                                          "beta": "1"}),
    ("bayes_factor_point_null_binomial", {"successes": "0", "trials": "1000", "p0": "1e-300", "alpha": "1e-200",
                                          "beta": "1e16"}),
    ("bayes_factor_point_null_binomial", {"successes": "65", "trials": "74", "p0": "0.99", "alpha": "1",
                                          "beta": "1e18"}),
    ("bayes_factor_point_null_binomial", {"successes": "0", "trials": "5", "p0": "0.3", "alpha": "1e-300",
                                          "beta": "1"}),
    ("bayes_factor_point_null_binomial", {"successes": "3", "trials": "1000000", "p0": "1e-6", "alpha": "2.5",
                                          "beta": "1e15"}),
    ("bayes_factor_point_null_binomial", {"successes": "9", "trials": "74", "p0": "0.9", "alpha": "1e18",
                                          "beta": "2.5"}),
    ("bayes_factor_point_null_binomial", {"successes": "2", "trials": "7", "p0": "0.5", "alpha": "1e-200",
                                          "beta": "1e-200"}),
    # quantiles of tiny shapes: the mass at the two ends, the median of equal shapes at 1/2
    ("beta_credible_interval", {"alpha": "1e-15", "beta": "1e-15", "level": "0.9"}),
    ("beta_credible_interval", {"alpha": "1e-300", "beta": "1e-300", "level": "0.9"}),
    ("beta_credible_interval", {"alpha": "1e-320", "beta": "1e-320", "level": "0.5"}),
    ("beta_credible_interval", {"alpha": "0.7", "beta": "0.7", "level": "0.9"}),
    ("beta_credible_interval", {"alpha": "0.3", "beta": "0.3", "level": "0.99"}),
    ("beta_credible_interval", {"alpha": "0.01", "beta": "0.01", "level": "0.9"}),
    ("beta_credible_interval", {"alpha": "1e-15", "beta": "2e-15", "level": "0.9"}),
    ("beta_credible_interval", {"alpha": "2e-15", "beta": "1e-15", "level": "0.9"}),
    ("beta_credible_interval", {"alpha": "1e-5", "beta": "3e-5", "level": "0.5"}),
    ("beta_credible_interval", {"alpha": "0.001", "beta": "0.002", "level": "0.95"}),
    ("beta_credible_interval", {"alpha": "0.05", "beta": "0.02", "level": "0.2"}),
    ("beta_credible_interval", {"alpha": "1e-200", "beta": "0.5", "level": "0.9"}),
    ("beta_credible_interval", {"alpha": "0.5", "beta": "1e-200", "level": "0.9"}),
    ("beta_binomial_credible_interval", {"alpha": "1e-15", "beta": "1e-15", "successes": "0", "trials": "0",
                                         "level": "0.9"}),
    # a standard deviation next to its largest value
    ("beta_prior_from_mean_sd", {"mean": "0.3", "sd": "0.45825756949558394"}),
    ("beta_prior_from_mean_sd", {"mean": "0.5", "sd": "0.49999999999999994"}),
    ("beta_prior_from_mean_sd", {"mean": "0.1", "sd": "0.3"}),
    ("beta_prior_from_mean_sd", {"mean": "0.9999999999999999", "sd": "1.0536712127723505e-08"}),
    ("beta_prior_from_mean_sd", {"mean": "1e-300", "sd": "9.999999999999999e-151"}),
    ("beta_prior_from_mean_sd", {"mean": "1e-300", "sd": "1e-200"}),
    # shapes a unit of the last place past 1, and near the largest double
    ("laplace_approximation_beta", {"alpha": "1.0000000000000004", "beta": "1.0000000000000002"}),
    ("laplace_approximation_beta", {"alpha": "1e308", "beta": "1e308"}),
    ("laplace_approximation_beta", {"alpha": "1.0000000000000002", "beta": "1e300"}),
    ("laplace_approximation_beta", {"alpha": "3", "beta": "1.0000000000000002", "level": "0.5"}),
    ("map_beta_binomial", {"alpha": "1e308", "beta": "1e308", "successes": "0", "trials": "0"}),
    ("map_beta_binomial", {"alpha": "1.7e308", "beta": "1e308", "successes": "5", "trials": "10"}),
    ("map_beta_binomial", {"alpha": "1.0000000000000004", "beta": "1.0000000000000002", "successes": "0",
                           "trials": "0"}),
    # divergences of shapes far apart and of nearly equal distributions
    ("kl_divergence_beta", {"alpha1": "1e282", "beta1": "1e-259", "alpha2": "1e-193", "beta2": "1e-300"}),
    ("kl_divergence_beta", {"alpha1": "1e-300", "beta1": "1e-300", "alpha2": "1e-300", "beta2": "2e-300"}),
    ("kl_divergence_beta", {"alpha1": "2", "beta1": "3", "alpha2": "2.0000000000000004", "beta2": "3"}),
    ("kl_divergence_normal", {"mean1": "0", "sd1": "1e-300", "mean2": "0", "sd2": "1.0000000001e-300"}),
    ("kl_divergence_normal", {"mean1": "0", "sd1": "1e300", "mean2": "0", "sd2": "1.0000000001e300"}),
    ("kl_divergence_normal", {"mean1": "0", "sd1": "1", "mean2": "0", "sd2": "1.0000000000000002"}),
    ("kl_divergence_normal", {"mean1": "1e-300", "sd1": "1e-300", "mean2": "2e-300", "sd2": "1e-300"}),
    ("kl_divergence_normal", {"mean1": "0", "sd1": "1e-300", "mean2": "1", "sd2": "1e300"}),
    # log evidences of about -1e6 from huge shapes and counts: the evidence itself is 0
    ("beta_binomial_evidence", {"alpha": "1e20", "beta": "1e18", "successes": "1000000", "trials": "2000000"}),
    ("dirichlet_multinomial_evidence", {"alpha": "1e20, 1e18", "counts": "1000000, 1000000"}),
    # comparisons whose probabilities are 0 and 1 to every double
    ("ab_test_probability_beta", {"alpha_a": "1.5", "beta_a": "1000000", "alpha_b": "1000", "beta_b": "1"}),
    ("ab_test_probability_beta", {"alpha_a": "1000000", "beta_a": "1.5", "alpha_b": "2", "beta_b": "1000000"}),
]

# Requests refused, with the text their message holds.
REFUSED = [
    ("beta_prior_from_mean_sd", {"mean": "0.5", "sd": "0.5"}, "the variance must be smaller than mean x (1 - mean)"),
    ("beta_prior_from_mean_sd", {"mean": "0.3", "sd": "1e-300"}, "the prior standard deviation is too small"),
]


def main():
    answers, refusals = [], []
    for key, inputs in CASES:
        digits = 60 if key in es.SPECIAL else 800
        first = es.evaluate(key, inputs, digits)
        second = es.evaluate(key, inputs, 2 * digits)
        third = es.evaluate(key, inputs, 4 * digits)
        for name, value in first.items():
            if value is None:
                continue
            es.agree(value, second[name], f"{key} {inputs} {name}")
            es.agree(second[name], third[name], f"{key} {inputs} {name} (third)")
            answers.append(f'  {{"{key}", R"({es.json_text(inputs)})", "{name}", {es.fmt(value)}}},')
    for key, inputs, part in REFUSED:
        refusals.append(f'  {{"{key}", R"({es.json_text(inputs)})", "{part}"}},')
    out = ["// Generated by beta_family_extremes.py (closed forms in mpmath at two precisions, checked at a",
           "// third); do not edit. BETA_FAMILY_ANSWER {capability, inputs, output, reference};",
           "// BETA_FAMILY_REFUSAL {capability, inputs, message part}"]
    out += ["#ifdef BETA_FAMILY_ANSWER"] + answers + ["#endif", "#ifdef BETA_FAMILY_REFUSAL"] + refusals + ["#endif"]
    print("\n".join(out))


if __name__ == "__main__":
    main()
