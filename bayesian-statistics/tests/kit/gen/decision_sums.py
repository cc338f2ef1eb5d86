#!/usr/bin/env python3
"""Writes decision_sums.inc: requests of the decision and screening procedures whose sums of
products, mixtures and differences cancel (expected values of rows whose large payoffs nearly
balance, the gains of a test over nearly equal actions, a Hurwicz mixture of payoffs of opposite
sign, elementary effects of opposite sign, a control nearly uncorrelated with the outputs), each
output with its reference from the textbook forms that edge_sweep.py uses, at the inputs as the
doubles the program reads.

Every reference is evaluated at 800 and 1600 digits and kept only where the two agree to 1e-30
relative, and checked at 3200.

REFUSED are requests the program refuses as too extreme, with the texts the message must hold:
the name of an input that takes the arithmetic out of the doubles, or the whole number as written.

    python3 decision_sums.py > decision_sums.inc
"""
import sys
from pathlib import Path

import mpmath as mp

sys.path.insert(0, str(Path(__file__).resolve().parent))
import edge_sweep as es  # noqa: E402

# (capability, inputs as typed)
CASES = [
    # rows whose large payoffs nearly cancel under the probabilities
    ("expected_value_decision", {"payoffs": "[[9e16, 1, -1e16], [1.5, 1.5, 1.5]]", "probabilities": "0.1, 0.0, 0.9"}),
    ("expected_value_decision", {"payoffs": "[[3e16, 1, -1e16], [0.5, 0.5, 0.5]]", "probabilities": "0.1, 0.6, 0.3"}),
    ("expected_value_decision", {"payoffs": "[[1e300, -1e300], [1e-300, 1e-300]]", "probabilities": "0.7, 0.3"}),
    ("bayes_action_minimum_expected_loss", {"losses": "[[3e16, 2, -1e16], [1, 1, 1]]",
                                            "probabilities": "0.1, 0.6, 0.3"}),
    ("bayes_action_minimum_expected_loss", {"losses": "[[0.1, 0.2, -0.3], [0.7, -0.1, -0.6]]",
                                            "probabilities": "0.3, 0.3, 0.4"}),
    ("expected_value_of_perfect_information", {"payoffs": "[[3e16, -1e16], [1, 1]]", "probabilities": "0.1, 0.9"}),
    ("expected_value_of_perfect_information", {"payoffs": "[[0.1, 0.7], [0.3, 0.3]]", "probabilities": "0.3, 0.7"}),
    # the gains of a test over actions whose expected values nearly agree
    ("expected_value_of_sample_information", {"payoffs": "[[9e16, -1e16], [1, 1]]", "priors": "0.1, 0.9",
                                              "likelihoods": "[[0.6, 0.2], [0.4, 0.8]]"}),
    ("expected_value_of_sample_information", {"payoffs": "[[0.3, 0.1], [0.1, 0.3]]", "priors": "0.5, 0.5",
                                              "likelihoods": "[[0.7, 0.3], [0.3, 0.7]]"}),
    ("expected_value_of_sample_information", {"payoffs": "[[1e17, -3e16, 7], [2, 2, 2]]",
                                              "priors": "0.1, 0.3, 0.6",
                                              "likelihoods": "[[0.9, 0.1, 0.5], [0.1, 0.9, 0.5]]"}),
    # a Hurwicz mixture of payoffs of opposite sign
    ("decision_criteria_under_uncertainty", {"payoffs": "[[7e16, -3e16], [1, 2]]", "criterion": "hurwicz",
                                             "optimism": "0.3"}),
    ("decision_criteria_under_uncertainty", {"payoffs": "[[0.7, -0.3], [0.1, 0.2]]", "criterion": "hurwicz",
                                             "optimism": "0.3"}),
    ("decision_criteria_under_uncertainty", {"payoffs": "[[1e300, -1e-300], [5, 5]]", "criterion": "hurwicz",
                                             "optimism": "1e-310"}),
    # elementary effects of opposite sign, and nearly equal effects
    ("morris_elementary_effects", {"outputs": "[[0, 0.1], [0.3, 0.2]]", "delta": "0.1"}),
    ("morris_elementary_effects", {"outputs": "[[0, 1e17], [0, 1.0000000000000002e17], [0, 1.0000000000000003e17]]",
                                   "delta": "0.1"}),
    ("morris_elementary_effects", {"outputs": "[[1, 3e16, 5], [2, -1e16, 0.1], [0.5, 0.7, 0.9]]", "delta": "0.3"}),
    # expected values that round alike though one action is better; joints below the normal doubles
    ("expected_value_of_perfect_information", {"payoffs": "[[34.61720599527324, 2.8501564053371274e+41, "
                                               "1.366318317767e-312], [34.61720599527325, 2.8501564053371278e+41, "
                                               "1.36631831776e-312]]",
                                               "probabilities": "9.99999900663795e-08, 0.698534190026963, "
                                               "0.30146570997304695"}),
    ("expected_value_decision", {"payoffs": "[[1, 2.8501564053371274e+41], [0, 2.8501564053371278e+41]]",
                                 "probabilities": "0.3, 0.7"}),
    ("expected_value_of_sample_information", {"payoffs": "[[-6.711223489299843e+236, 0.0, 2.7373906927093e-310], "
                                              "[-6.711223489299843e+236, 0.0, 2.7373906927092e-310]]",
                                              "priors": "1.8755e-320, 2.220446049250313e-16, 0.9999999999999998",
                                              "likelihoods": "[[0.4233068843293581, 9.99999902884241e-08, "
                                              "0.5641292468110928], [9.99999900663795e-08, 0.49999994289328037, "
                                              "0.4358706531889172], [0.5766930156706519, 0.4999999571067294, "
                                              "9.99999900663795e-08]]"}),
    ("discrete_bayes_posterior", {"priors": "1.0, 3.2006815947348515e-162",
                                  "likelihoods": "1.215935e-318, 1.574785482043257e-160"}),
    ("discrete_bayes_posterior", {"priors": "0.5, 0.5", "likelihoods": "1e-200, 3e-200"}),
    # a crossing whose quotient rounds to an end of (0, 1), and its value there
    ("break_even_probability", {"payoffs": "[[-8.648292058608964e-140, -2.3243357010792574e+60], "
                                           "[-8.64829205860896e-140, -2.3243357010792578e+60]]"}),
    ("break_even_probability", {"payoffs": "[[1.0000000000000004, 8.271370789595309e+157], "
                                           "[5.9725e-318, 8.27137078959531e+157]]"}),
    # a quantile below the normal doubles; a lottery that pays one amount for certain
    ("monte_carlo_sample_size", {"sigma": "1.0000000000000004", "half_width": "1.5391775939121752e-145",
                                 "level": "2e-323"}),
    ("certainty_equivalent_exponential_utility", {"outcomes": "2.1948144035883736e+280, 2.35160914805766e+251",
                                                  "probabilities": "1.0, 0.0", "risk_tolerance": "8.4e-323"}),
    ("monte_carlo_integration", {"values": "-3.667188949577e-312, -6.3484077554e-314",
                                 "lower": "1.1580864988336427e-297", "upper": "1.158086498833643e-297"}),
    # a control nearly uncorrelated with the outputs, a correction that nearly cancels the mean
    ("control_variate_estimate", {"y": "0.1, 0.2, 0.3, 0.4", "c": "0.4, 0.1, 0.1, 0.4", "control_mean": "0.3"}),
    ("control_variate_estimate", {"y": "1e8, 1, 2, 3", "c": "0.1, 0.2, 0.7, 0.3", "control_mean": "0.3"}),
    # values over the whole double range: a correction that cancels the mean to 1e-174 of its size
    ("control_variate_estimate", {"y": "-0.08097118407101955, 6.461988814840764e+182, 0.08097118407101958, "
                                       "-3.117299963119801e-268, 1.4342174134905895e-241",
                                  "c": "0.0809711840710196, 3.1460286455623245e+175, 0.0, -2.4449996616098906e-175, "
                                       "-2.734213091e-314",
                                  "control_mean": "16.04459316634015"}),
]

# (capability, inputs as typed, texts the message must hold)
REFUSED = [
    ("gamma_credible_interval", {"shape": "1e300", "rate": "1e-300"}, ["shape", "rate"]),
    ("uncertainty_power", {"x": "3", "ux": "0.1", "exponent": "700"}, ["exponent"]),
    ("bayes_factor_binomial_simple", {"successes": "1", "trials": 9223372036854775808, "p0": "0.5", "p1": "0.6"},
     ["trials: ", "9223372036854775808"]),
    ("beta_binomial_posterior", {"alpha": "1", "beta": "1", "successes": "1", "trials": -9223372036854775809},
     ["trials: ", "-9223372036854775809"]),
]


def evaluate(key, inputs, dps):
    with mp.workdps(dps):
        return es.FORMS[key](**es.arguments(key, inputs))


def flat(value):
    """Items of a list output, or of a matrix output row by row."""
    if isinstance(value, list) and value and isinstance(value[0], list):
        return [x for row in value for x in row]
    return value


def json_text(inputs):
    """The inputs as a JSON object: texts as strings, whole numbers as JSON numbers written out."""
    return "{" + ",".join(f'"{k}":{v}' if isinstance(v, int) else f'"{k}":"{v}"' for k, v in inputs.items()) + "}"


def main():
    answers, refusals = [], []
    for key, inputs in CASES:
        first, second, third = (evaluate(key, inputs, d) for d in (800, 1600, 3200))
        for name, value in first.items():
            es.agree(value, second[name], f"{key} {inputs} {name}")
            es.agree(second[name], third[name], f"{key} {inputs} {name} (third)")
            items = flat(value)
            if isinstance(items, list):
                for i, x in enumerate(items):
                    answers.append(f'  {{"{key}", R"({json_text(inputs)})", "{name}", {i}, {es.fmt(x)}}},')
            else:
                answers.append(f'  {{"{key}", R"({json_text(inputs)})", "{name}", -1, {es.fmt(value)}}},')
    for key, inputs, parts in REFUSED:
        texts = ", ".join(f'"{p}"' for p in parts)
        refusals.append(f'  {{"{key}", R"({json_text(inputs)})", {{{texts}}}}},')
    out = ["// Generated by decision_sums.py (textbook forms in mpmath at two precisions, checked at a third);",
           "// do not edit. DECISION_SUMS_ANSWER {capability, inputs, output, index, reference};",
           "// DECISION_SUMS_REFUSAL {capability, inputs, {texts the message holds}}"]
    out += ["#ifdef DECISION_SUMS_ANSWER"] + answers + ["#endif", "#ifdef DECISION_SUMS_REFUSAL"] + refusals
    out += ["#endif"]
    print("\n".join(out))


if __name__ == "__main__":
    main()
