#!/usr/bin/env python3
"""Writes normal_uncertainty_extremes.inc: requests to the normal-model and uncertainty capabilities
whose products, squares or precisions leave the range of doubles on the way to an ordinary answer
(a vague prior of sd 1e200, a coefficient of 1e-200 beside an uncertainty of 1e200, a power-law
product whose partial products under- or overflow in one order and not in another, a subnormal
uncertainty, variances near 1e-600), each output with its reference from the closed forms that
edge_sweep.py uses.

Every reference is evaluated at two precisions (200 and 400 digits for the forms the edge sweep
counts as special, 800 and 1600 for the others) and checked at a third, four times the first; the
case is kept only where they agree to 1e-30 relative. A reference beyond the range of doubles is
written kOverflow: the test takes a null output (or a refusal as too extreme) for it.

    python3 normal_uncertainty_extremes.py > normal_uncertainty_extremes.inc
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import combined_extremes as ce  # noqa: E402
import edge_sweep as es  # noqa: E402

NORMAL = {"prior_mean": "0", "prior_sd": "1e200", "sigma": "1", "sample_mean": "2", "n": "10"}

# (capability, inputs as typed)
CASES = [
    # vague and sharp priors: squares and precisions outside the doubles, an ordinary posterior
    ("normal_normal_summary", NORMAL),
    ("normal_normal_summary", dict(NORMAL, prior_sd="1e300", sigma="2", n="4", level="0.9")),
    ("normal_normal_summary", dict(NORMAL, prior_sd="1e-200", prior_mean="3")),
    ("normal_normal_summary", dict(NORMAL, prior_sd="1e-160", sigma="1e-160", prior_mean="1", sample_mean="3",
                                   n="3")),
    ("normal_normal_summary", dict(NORMAL, prior_sd="1e200", sigma="1e200", prior_mean="1e308",
                                   sample_mean="-1e308", n="1")),
    ("normal_normal_summary", dict(NORMAL, prior_sd="1e150", sigma="1e-10", prior_mean="1e300", sample_mean="0",
                                   n="1")),
    ("normal_normal_summary", dict(NORMAL, prior_sd="3e-170", sigma="5e-170", prior_mean="-1", sample_mean="1",
                                   n="9007199254740993")),
    ("normal_normal_summary", dict(NORMAL, level="1e-200")),
    ("normal_normal_posterior", {"prior_mean": "0", "prior_sd": "1", "sigma": "1e-160", "data": "1.2"}),
    ("normal_normal_posterior", {"prior_mean": "0", "prior_sd": "1", "sigma": "1e-154",
                                 "data": "1, 2, 3, 4, 5, 6, 7, 8, 9, 10"}),
    ("normal_normal_posterior", {"prior_mean": "0", "prior_sd": "1e-170", "sigma": "1", "data": "1"}),
    ("normal_normal_posterior", {"prior_mean": "5", "prior_sd": "1e300", "sigma": "1e300", "data": "1, 3"}),
    ("normal_normal_posterior", {"prior_mean": "5", "prior_sd": "1e-300", "sigma": "1e-300", "data": "1"}),
    ("normal_posterior_predictive", dict(NORMAL, threshold="2.5")),
    ("normal_posterior_predictive", dict(NORMAL, prior_sd="1e-200", sigma="2", sample_mean="1", n="4",
                                         threshold="0")),
    ("normal_posterior_predictive", dict(NORMAL, sigma="1e200", prior_sd="1", threshold="1e200")),
    ("normal_posterior_predictive", dict(NORMAL, sigma="1e-300", prior_sd="1e-300", prior_mean="1",
                                         sample_mean="1", threshold="1.0000000000000002")),
    # a coefficient's square, or an uncertainty's, outside the doubles
    ("uncertainty_linear_correlated", {"values": "1.0", "uncertainties": "1e200", "correlation": "[[1.0]]",
                                       "coefficients": "1e-200"}),
    ("uncertainty_linear_correlated", {"values": "1, 2", "uncertainties": "1e200, 1e-200",
                                       "correlation": "[[1, 0.5], [0.5, 1]]", "coefficients": "1e-200, 1e200"}),
    ("uncertainty_linear_correlated", {"values": "1, 2", "uncertainties": "1e300, 1e300",
                                       "correlation": "[[1, 0.25], [0.25, 1]]", "coefficients": "1e10, 1e10"}),
    ("uncertainty_linear_correlated", {"values": "1, 2", "uncertainties": "3e-170, 1e-170",
                                       "correlation": "[[1, -0.5], [-0.5, 1]]", "coefficients": "1e-160, 2e-160"}),
    ("uncertainty_linear_correlated", {"values": "1, 2", "uncertainties": "1e-320, 1e-318",
                                       "correlation": "[[1, 0], [0, 1]]", "coefficients": "1e300, 1e300"}),
    # partial products that leave the doubles in one order and not in another
    ("uncertainty_power_law", {"coefficient": "1", "values": "1e-200, 1e-200, 1e200", "exponents": "1, 1, 1",
                               "uncertainties": "1e-210, 1e-210, 1e190"}),
    ("uncertainty_power_law", {"coefficient": "1", "values": "1e200, 1e-200, 1e-200", "exponents": "1, 1, 1",
                               "uncertainties": "1e190, 1e-210, 1e-210"}),
    ("uncertainty_power_law", {"coefficient": "1e-300", "values": "1e200, 1e200", "exponents": "1, 1",
                               "uncertainties": "1, 1"}),
    ("uncertainty_power_law", {"coefficient": "3", "values": "1e300, 1e-300", "exponents": "2, 3",
                               "uncertainties": "1e299, 1e-302"}),
    ("uncertainty_power_law", {"coefficient": "1", "values": "1e300, 2", "exponents": "1e200, 1",
                               "uncertainties": "1e-290, 0.1"}),
    ("uncertainty_power_law", {"coefficient": "2", "values": "1.0000000001, 7", "exponents": "1e13, -300",
                               "uncertainties": "1e-12, 0.01"}),
    ("uncertainty_power_law", {"coefficient": "1e300", "values": "1e-300, 1e-300", "exponents": "1, 1",
                               "uncertainties": "1e-301, 0"}),
    # a reciprocal, or a quotient's term, beyond the doubles on the way
    ("uncertainty_function", {"x": "1e-310", "ux": "1e-300", "function": "ln"}),
    ("uncertainty_function", {"x": "5e-324", "ux": "1e-310", "function": "log10"}),
    ("uncertainty_product_quotient", {"a": "1e-200", "ua": "0", "b": "1e200", "ub": "1e308"}),
    ("uncertainty_product_correlated", {"a": "1e-200", "ua": "1e-100", "b": "1e200", "ub": "1e300",
                                        "rho": "0.5"}),
    # subnormal components and tiny coverage masses
    ("welch_satterthwaite_expanded_uncertainty", {"uncertainties": "1e-318", "dof": "10"}),
    ("welch_satterthwaite_expanded_uncertainty", {"uncertainties": "1e-318, 2e-318", "dof": "5, 7",
                                                  "level": "0.9"}),
    ("welch_satterthwaite_expanded_uncertainty", {"uncertainties": "1, 2", "dof": "5, 7", "level": "1e-200"}),
    # Sobol variances outside the doubles with ordinary indices
    ("sobol_indices_g_function", {"a": "1e293"}),
    ("sobol_indices_g_function", {"a": "1e300, 1e300, 2e300"}),
    ("sobol_indices_g_function", {"a": "1e160, 1e170"}),
    ("sobol_indices_interaction_model", {"a1": "1e-311", "a2": "1e-311", "a12": "1e-311", "mean1": "0",
                                         "sd1": "1", "mean2": "0", "sd2": "1"}),
    ("sobol_indices_interaction_model", {"a1": "0", "a2": "0", "a12": "1", "mean1": "1e-200", "sd1": "1e-200",
                                         "mean2": "1e-200", "sd2": "1e-200"}),
    ("sobol_indices_interaction_model", {"a1": "1e200", "a2": "1e200", "a12": "1", "mean1": "0", "sd1": "1e200",
                                         "mean2": "0", "sd2": "1e200"}),
    ("sobol_indices_interaction_model", {"a1": "1", "a2": "2", "a12": "1e200", "mean1": "1e-250", "sd1": "1e-100",
                                         "mean2": "1e-250", "sd2": "1e-100"}),
    # a normal-mean factor whose r = n tau^2 / sigma^2 or z^2 leaves the doubles
    ("bayes_factor_normal_mean", {"sample_mean": "-4.7", "n": "11", "sigma": "1.3e137", "mu0": "0",
                                  "prior_sd": "2.9e-310"}),
    ("bayes_factor_normal_mean", {"sample_mean": "3e200", "n": "4", "sigma": "1e200", "mu0": "0",
                                  "prior_sd": "1e195"}),
    ("bayes_factor_normal_mean", {"sample_mean": "2e-300", "n": "9007199254740993", "sigma": "1e-300", "mu0": "0",
                                  "prior_sd": "1e-310"}),
    ("bayes_factor_normal_mean", {"sample_mean": "2", "n": "10", "sigma": "1", "mu0": "0", "prior_sd": "1e200"}),
    # a fourth power below the doubles that still dominates the Welch sum, and a subnormal coverage factor
    ("welch_satterthwaite_expanded_uncertainty", {"uncertainties": "1e90, 20", "dof": "1e200, 1e-196",
                                                  "level": "0.95"}),
    ("welch_satterthwaite_expanded_uncertainty", {"uncertainties": "3e200", "dof": "1e200", "level": "1e-320"}),
    ("welch_satterthwaite_expanded_uncertainty", {"uncertainties": "1, 2", "dof": "0.5, 3", "level": "2e-322"}),
    # a constant of 1e-189 beside a spread of 1e-299
    ("polynomial_of_normal_moments", {"coefficients": "1e-189, 0, 0, 0, -8.5", "mean": "0", "sd": "1e-75"}),
    # a main effect the interaction nearly undoes
    ("sobol_indices_interaction_model", {"a1": "0", "a2": "9.416096449681128e-84", "a12": "-1.0000000000000004",
                                         "mean1": "9.416096449681122e-84", "sd1": "1e-99", "mean2": "1",
                                         "sd2": "1e99"}),
    # ratios of means whose parts under- or overflow
    ("probability_rate_greater_gamma", {"shape1": "1e-200", "rate1": "1e200", "shape2": "2e-200",
                                        "rate2": "1e200"}),
    ("probability_rate_greater_gamma", {"shape1": "3", "rate1": "1.5e308", "shape2": "3", "rate2": "1.5e308"}),
]


def main():
    answers = []
    for key, inputs in CASES:
        digits = 200 if key in es.SPECIAL else 800
        first = ce.evaluate(key, inputs, digits)
        second = ce.evaluate(key, inputs, 2 * digits)
        third = ce.evaluate(key, inputs, 4 * digits)
        for name, value in first.items():
            es.agree(value, second[name], f"{key} {inputs} {name}")
            es.agree(second[name], third[name], f"{key} {inputs} {name} (third)")
            items = ce.flat(value)
            if isinstance(items, list):
                for i, x in enumerate(items):
                    answers.append(f'  {{"{key}", R"({es.json_text(inputs)})", "{name}", {i}, {es.fmt(x)}}},')
            else:
                answers.append(f'  {{"{key}", R"({es.json_text(inputs)})", "{name}", -1, {es.fmt(value)}}},')
    out = ["// Generated by normal_uncertainty_extremes.py (closed forms in mpmath at two precisions, checked at a",
           "// third); do not edit. {capability, inputs, output, index, reference}"]
    print("\n".join(out + answers))


if __name__ == "__main__":
    main()
