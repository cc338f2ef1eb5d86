#!/usr/bin/env python3
"""Writes combined_extremes.inc: requests in which several inputs are extreme together (huge
log evidences beside small priors, tiny and huge numbers whose products leave the double range
on the way to an ordinary answer, sums of products and differences that cancel, products and
quotients of tiny numbers), each output with its reference from the closed forms that
edge_sweep.py uses.

Every reference is evaluated at two precisions (200 and 400 digits for the forms the edge sweep
counts as special, 800 and 1600 for the others: a risk premium 1e-32 of the expected value needs
more than the sweep's 60) and the case is kept only where
the two agree to 1e-30 relative; a third evaluation at four times the first precision must then
agree with them too. A reference beyond the range of doubles is written kOverflow (the test takes
a refusal of the request as too extreme, or a null output, for it).

DECISIONS are outputs that are texts; REFUSED are requests the program refuses, with the text
the message must hold (the input's name).

    python3 combined_extremes.py > combined_extremes.inc
"""
import sys
from fractions import Fraction
from pathlib import Path

import mpmath as mp

sys.path.insert(0, str(Path(__file__).resolve().parent))
import edge_sweep as es  # noqa: E402

# (capability, inputs as typed)
CASES = [
    # a log prior beside a huge log evidence
    ("posterior_model_probabilities", {"log_evidences": "1e300, 1e300, -1e300", "priors": "0.3, 0.7, 5e-10"}),
    ("posterior_model_probabilities", {"log_evidences": "-1e300, -1e300", "priors": "0.25, 0.75"}),
    ("posterior_model_probabilities", {"log_evidences": "1e17, 1e17, 1e17", "priors": "0.2, 0.3, 0.5"}),
    ("posterior_model_probabilities", {"log_evidences": "1e300, 1e300", "priors": "1e-300, 1"}),
    # an intermediate that under- or overflows on the way to an ordinary answer
    ("polynomial_of_normal_moments", {"coefficients": "1.9e105, -9.2e-61, 2.5e193", "mean": "5.7e-9", "sd": "2.1e-14"}),
    ("polynomial_of_normal_moments", {"coefficients": "1e-200, 1e-200, 1e-200", "mean": "1e-100", "sd": "1e-100"}),
    ("normal_normal_summary", {"prior_mean": "3.2e-206", "prior_sd": "3.1e88", "sigma": "1e100", "sample_mean": "0",
                               "n": "4"}),
    ("normal_normal_summary", {"prior_mean": "1e300", "prior_sd": "1e-10", "sigma": "1", "sample_mean": "1",
                               "n": "1"}),
    ("normal_normal_posterior", {"prior_mean": "3.2e-206", "prior_sd": "3.1e88", "sigma": "1e100", "data": "0, 0"}),
    ("normal_posterior_predictive", {"prior_mean": "-2.5e-250", "prior_sd": "1e100", "sigma": "1e120",
                                     "sample_mean": "0", "n": "3", "threshold": "0"}),
    ("covariance_propagation_linear", {"matrix": "[[9.5e191], [5.5e-119]]", "covariance": "[[4.6e-214]]"}),
    ("covariance_propagation_linear", {"matrix": "[[1e200, 1e-200], [1e-150, 1e150]]",
                                       "covariance": "[[1e-300, 1e-301], [1e-301, 1e-250]]"}),
    ("dirichlet_multinomial_posterior", {"alpha": "2.4e-86, 5.1e-108", "counts": "0, 0"}),
    ("dirichlet_multinomial_posterior", {"alpha": "1e-200, 2e-200, 3e-200", "counts": "0, 0, 0"}),
    ("dirichlet_multinomial_posterior", {"alpha": "1e300, 1e-300", "counts": "0, 5"}),
    ("inverse_variance_weighted_mean", {"values": "10.1, 9.9", "uncertainties": "1e170, 2e170"}),
    ("stratified_sampling_estimate", {"weights": "0.5, 0.5", "means": "1e-170, 2e-170", "sds": "1e-170, 3e-170",
                                      "sizes": "10, 20"}),
    ("inverse_variance_weighted_mean", {"values": "2.1748817221704052e-271, 3.6880897862615784e-266",
                                        "uncertainties": "999999.9999999956, 999999.9999999983"}),
    ("inverse_variance_weighted_mean", {"values": "3.71276518280747e+154, 67.47806146540394",
                                        "uncertainties": "1000000.0000000027, 91.45301947631746"}),
    ("polynomial_of_normal_moments", {"coefficients": "1, 1e-300, 0, 1e-300", "mean": "1e150", "sd": "1"}),
    ("uncertainty_power", {"x": "8e112", "ux": "5e197", "exponent": "-3"}),
    ("sobol_indices_linear_model", {"coefficients": "1e-170, 2e-170, 0", "sds": "1e-170, 3e-171, 1"}),
    ("uncertainty_power", {"x": "8.5e100", "ux": "8.5e-125", "exponent": "-3"}),
    # sums of products and differences that cancel
    ("inverse_variance_weighted_mean", {"values": "3.4165220696089017e-156, 999999.9999999956",
                                        "uncertainties": "999999.9999999964, 7.742256298274197e-116"}),
    ("certainty_equivalent_exponential_utility", {"outcomes": "1.459594082973468e-113, 1.4595940829734683e-113",
                                                  "probabilities": "0.5, 0.5", "risk_tolerance": "76.5"}),
    ("certainty_equivalent_exponential_utility", {"outcomes": "1000000, 1000000.0000000001, 1000000.0000000001",
                                                  "probabilities": "0.3, 0.2, 0.5", "risk_tolerance": "5e252"}),
    ("certainty_equivalent_log_utility", {"outcomes": "1e300, 1.0000000000000002e300, 1e300",
                                          "probabilities": "0.25, 0.25, 0.5"}),
    ("certainty_equivalent_log_utility", {"outcomes": "1000000, 1000000.001", "probabilities": "0.5, 0.5"}),
    ("certainty_equivalent_log_utility", {"outcomes": "1e300, 1.0000000000000002e300", "probabilities": "0.5, 0.5"}),
    ("certainty_equivalent_log_utility", {"outcomes": "1, 1.0000000000000002, 0.9999999999999999",
                                          "probabilities": "0.25, 0.5, 0.25"}),
    ("certainty_equivalent_log_utility", {"outcomes": "1e300, 1e-300", "probabilities": "0.999999999999, 1e-12"}),
    ("certainty_equivalent_exponential_utility", {"outcomes": "1000000, 1000000.001", "probabilities": "0.5, 0.5",
                                                  "risk_tolerance": "1000"}),
    ("certainty_equivalent_exponential_utility", {"outcomes": "1e200, 1.0000000000000002e200",
                                                  "probabilities": "0.5, 0.5", "risk_tolerance": "1e190"}),
    ("certainty_equivalent_exponential_utility", {"outcomes": "1e15, 1e15, 1.000000000000001e15",
                                                  "probabilities": "0.2, 0.3, 0.5", "risk_tolerance": "5"}),
    ("stratified_sampling_estimate", {"weights": "0.1, 0.9", "means": "1e17, -1.1111111111111112e16",
                                      "sds": "1, 1", "sizes": "10, 10"}),
    ("stratified_sampling_estimate", {"weights": "0.3, 0.3, 0.4", "means": "1e20, -1e20, 3",
                                      "sds": "1, 2, 3", "sizes": "5, 5, 5"}),
    ("importance_sampling_estimate", {"values": "1e17, -1.1111111111111112e16", "target_density": "0.1, 0.9",
                                      "proposal_density": "1, 1"}),
    ("importance_sampling_estimate", {"values": "3.857142857142857e16, -1e16", "target_density": "0.1, 0.9",
                                      "proposal_density": "0.3, 0.7"}),
    ("bayes_factor_normal_mean", {"sample_mean": "0", "n": "1", "sigma": "1e10", "mu0": "0", "prior_sd": "1"}),
    ("bayes_factor_normal_mean", {"sample_mean": "2e10", "n": "1", "sigma": "1e10", "mu0": "0", "prior_sd": "3"}),
    ("polynomial_of_normal_moments", {"coefficients": "0.01, -0.2, 1", "mean": "0.1", "sd": "1e-6"}),
    ("polynomial_of_normal_moments", {"coefficients": "1, -2, 1", "mean": "1", "sd": "1e-8"}),
    # products and quotients of tiny numbers
    ("uncertainty_product_quotient", {"a": "1e-160", "ua": "1e-170", "b": "1e-170", "ub": "1e-180"}),
    ("uncertainty_product_correlated", {"a": "1e-160", "ua": "1e-170", "b": "1e-170", "ub": "1e-180",
                                        "rho": "0.5"}),
    ("uncertainty_product_quotient", {"a": "1e200", "ua": "1e190", "b": "1e250", "ub": "1e240"}),
    ("inverse_variance_weighted_mean", {"values": "1, 1", "uncertainties": "1e-170, 1e-170"}),
    ("inverse_variance_weighted_mean", {"values": "2.5, 2.5, 2.5", "uncertainties": "1e-170, 2e-170, 1e160"}),
    ("kl_divergence_normal", {"mean1": "0", "sd1": "1e-170", "mean2": "1e-170", "sd2": "2e-170"}),
    ("uncertainty_power", {"x": "1e-100", "ux": "1e-110", "exponent": "-3"}),
    ("uncertainty_power_law", {"coefficient": "1", "values": "1e-170, 1e170", "exponents": "2, 2",
                               "uncertainties": "1e-180, 1e160"}),
    # a threshold compared with the probability exactly
    ("treatment_threshold", {"loss_fp": "1", "loss_fn": "2", "probability": "0.3333333333333333"}),
    ("treatment_threshold", {"loss_fp": "1", "loss_fn": "3", "probability": "0.25"}),
    ("treatment_threshold", {"loss_fp": "1e-300", "loss_fn": "1e300", "probability": "1e-600"}),
    ("treatment_threshold", {"loss_fp": "3", "loss_fn": "7", "probability": "0.3"}),
    ("treatment_threshold", {"loss_fp": "1e308", "loss_fn": "1.5e308", "probability": "0.4"}),
]

# Requests refused, with the text their message holds: whole numbers past the 64 bits the reader
# keeps exactly.
REFUSED = [
    ("bayes_factor_binomial_simple", {"successes": "1", "trials": "9223372036854775808", "p0": "0.5", "p1": "0.6"},
     "trials: "),
    ("beta_binomial_posterior", {"alpha": "1", "beta": "1", "successes": "1", "trials": "1e19"}, "trials: "),
]


def evaluate(key, inputs, dps):
    with mp.workdps(dps):
        args = es.arguments(key, inputs)
        if key == "treatment_threshold":
            # exact rationals of the numbers as written (the shortest decimal of each double read):
            # the decision turns on the last digit
            fp, fn, p = (Fraction(repr(float(inputs[k]))) for k in ("loss_fp", "loss_fn", "probability"))
            t = fp / (fp + fn)
            decision = "treat" if p > t else "do not treat" if p < t else "indifferent"
            return {"threshold": mp.mpf(t.numerator) / t.denominator, "decision": decision}
        return es.FORMS[key](**args)


def flat(value):
    """Items of a list output, or of a matrix output row by row."""
    if isinstance(value, list) and value and isinstance(value[0], list):
        return [x for row in value for x in row]
    return value


def main():
    answers, decisions, refusals = [], [], []
    for key, inputs in CASES:
        digits = 200 if key in es.SPECIAL else 800
        first = evaluate(key, inputs, digits)
        second = evaluate(key, inputs, 2 * digits)
        third = evaluate(key, inputs, 4 * digits)
        for name, value in first.items():
            if isinstance(value, str):
                if value != second[name] or value != third[name]:
                    sys.exit(f"{key} {inputs} {name}: the precisions disagree")
                decisions.append(f'  {{"{key}", R"({es.json_text(inputs)})", "{name}", "{value}"}},')
                continue
            es.agree(value, second[name], f"{key} {inputs} {name}")
            es.agree(second[name], third[name], f"{key} {inputs} {name} (third)")
            items = flat(value)
            if isinstance(items, list):
                for i, x in enumerate(items):
                    answers.append(f'  {{"{key}", R"({es.json_text(inputs)})", "{name}", {i}, {es.fmt(x)}}},')
            else:
                answers.append(f'  {{"{key}", R"({es.json_text(inputs)})", "{name}", -1, {es.fmt(value)}}},')
    for key, inputs, part in REFUSED:
        refusals.append(f'  {{"{key}", R"({es.json_text(inputs)})", "{part}"}},')
    out = ["// Generated by combined_extremes.py (closed forms in mpmath at two precisions, checked at a third);",
           "// do not edit. COMBINED_ANSWER {capability, inputs, output, index, reference};",
           "// COMBINED_DECISION {capability, inputs, output, text}; COMBINED_REFUSAL {capability, inputs, message part}"]
    out += ["#ifdef COMBINED_ANSWER"] + answers + ["#endif", "#ifdef COMBINED_DECISION"] + decisions + ["#endif"]
    out += ["#ifdef COMBINED_REFUSAL"] + refusals + ["#endif"]
    print("\n".join(out))


if __name__ == "__main__":
    main()
