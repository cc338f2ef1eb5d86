#!/usr/bin/env python3
"""Checks the solved-case tables of odds_test.cpp, bayes_theorem_test.cpp, weighted_mean_test.cpp and
dirichlet_test.cpp against the closed forms, evaluated in mpmath at 40 digits and rounded to the 12 significant digits the procedures
keep (an infinity where the closed form divides by zero). Reads the tables out of the C++ files;
prints one line per case and exits 1 on a difference. Run by hand: the tests never run Python.
"""
import re
import sys
from pathlib import Path

import mpmath as mp

mp.mp.dps = 40
HERE = Path(__file__).resolve().parent.parent


def g12(x):
    if x in (mp.inf, -mp.inf):
        return float(x)
    return float("%.12g" % float(mp.nstr(mp.mpf(x), 30)))


# --- the closed forms, one per entry: inputs (mpf or lists of mpf) to a dict of outputs
def probability_to_odds(probability):
    p = probability
    return {"odds": p / (1 - p), "odds_against": (1 - p) / p, "log_odds": mp.log(p / (1 - p))}


def odds_to_probability(odds):
    return {"probability": odds / (1 + odds), "complement": 1 / (1 + odds)}


def posterior_from_likelihood_ratio(prior, likelihood_ratio):
    prior_odds = prior / (1 - prior)
    post = prior_odds * likelihood_ratio
    return {"posterior": post / (1 + post), "prior_odds": prior_odds, "posterior_odds": post}


def likelihood_ratios(sensitivity, specificity):
    lrp = sensitivity / (1 - specificity)
    lrn = (1 - sensitivity) / specificity
    return {"lr_positive": lrp, "lr_negative": lrn, "diagnostic_odds_ratio": lrp / lrn if lrn else mp.inf}


def bayes_theorem(p_a, p_b_given_a, p_b_given_not_a):
    p_b = p_b_given_a * p_a + p_b_given_not_a * (1 - p_a)
    post = p_b_given_a * p_a / p_b
    return {"p_a_given_b": post, "p_b": p_b, "p_not_a_given_b": 1 - post}


def total_probability(priors, conditionals):
    joint = [p * c for p, c in zip(priors, conditionals)]
    return {"p_b": mp.fsum(joint), "joint": joint}


def discrete_bayes_posterior(priors, likelihoods):
    joint = [p * l for p, l in zip(priors, likelihoods)]
    evidence = mp.fsum(joint)
    post = [j / evidence for j in joint]
    best = max(range(len(post)), key=lambda i: (post[i], -i))
    return {"posterior": post, "evidence": evidence, "map_hypothesis": best + 1, "map_probability": post[best]}


def diagnostic_test_predictive_values(prevalence, sensitivity, specificity):
    tp = sensitivity * prevalence
    fp = (1 - specificity) * (1 - prevalence)
    tn = specificity * (1 - prevalence)
    fn = (1 - sensitivity) * prevalence
    ppv = tp / (tp + fp)
    npv = tn / (tn + fn)
    return {"ppv": ppv, "npv": npv, "p_positive": tp + fp, "false_discovery_rate": 1 - ppv,
            "false_omission_rate": 1 - npv}


def sequential_test_posterior(prevalence, sensitivity, specificity, positives, negatives=0):
    odds = prevalence / (1 - prevalence)
    for _ in range(int(positives)):
        if 1 - specificity == 0:
            odds = mp.inf
            break
        odds *= sensitivity / (1 - specificity)
    for _ in range(int(negatives)):
        odds *= (1 - sensitivity) / specificity
    # The entry works in log odds and calls odds beyond e^700 infinite (318 positives at 9 to 1
    # stay below, 319 do not).
    if odds == mp.inf or mp.log(odds) > 700:
        return {"posterior": 1, "posterior_odds": mp.inf}
    return {"posterior": odds / (1 + odds), "posterior_odds": odds}


def inverse_variance_weighted_mean(values, uncertainties):
    w = [1 / u ** 2 for u in uncertainties]
    mean = mp.fsum(x * wi for x, wi in zip(values, w)) / mp.fsum(w)
    chi = mp.fsum((x - mean) ** 2 * wi for x, wi in zip(values, w))
    return {"weighted_mean": mean, "uncertainty": 1 / mp.sqrt(mp.fsum(w)), "chi_square": chi,
            "birge_ratio": mp.sqrt(chi / (len(values) - 1))}


def dirichlet_multinomial_posterior(alpha, counts):
    post = [a + n for a, n in zip(alpha, counts)]
    total = mp.fsum(post)
    return {"post_alpha": post, "posterior_means": [a / total for a in post],
            "posterior_variances": [a * (total - a) / (total ** 2 * (total + 1)) for a in post]}


def dirichlet_multinomial_evidence(alpha, counts):
    """P(counts) with the multinomial coefficient: n!/prod(n_j!) B(alpha + n)/B(alpha)."""
    a, n = mp.fsum(alpha), mp.fsum(counts)
    log_p = (mp.loggamma(n + 1) - mp.fsum(mp.loggamma(c + 1) for c in counts) + mp.loggamma(a) - mp.loggamma(a + n)
             + mp.fsum(mp.loggamma(x + c) - mp.loggamma(x) for x, c in zip(alpha, counts)))
    return {"probability": mp.exp(log_p), "log_probability": log_p}


FORMS = {f.__name__: f for f in [dirichlet_multinomial_posterior, dirichlet_multinomial_evidence,
                                 inverse_variance_weighted_mean, probability_to_odds, odds_to_probability, posterior_from_likelihood_ratio,
                                 likelihood_ratios, bayes_theorem, total_probability, discrete_bayes_posterior,
                                 diagnostic_test_predictive_values, sequential_test_posterior]}


# --- reading the tables: {"name", entry, {inputs}, {outputs}} inside run_solved({...})
def blocks(text, start):
    """The balanced {...} groups that follow `start`, top level only."""
    out, depth, begin, i = [], 0, None, start
    while i < len(text):
        c = text[i]
        if c == '"':
            i = text.index('"', i + 1)
        elif c == "{":
            if depth == 0:
                begin = i
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 0:
                out.append(text[begin:i + 1])
            if depth < 0:
                return out
        elif c == ")" and depth == 0:
            return out
        i += 1
    return out


def number(token):
    token = token.strip()
    if token == "kInf":
        return mp.inf
    return mp.mpf(token)


def value(text):
    text = text.strip()
    m = re.fullmatch(r"V\((.*)\)", text, re.S)
    if m:
        return number(m.group(1))
    m = re.fullmatch(r"floats\(\{(.*)\}\)", text, re.S)
    if m:
        return [number(x) for x in m.group(1).split(",")]
    raise ValueError(text)


def cases(path):
    text = path.read_text()
    for m in re.finditer(r"run_solved\(\{", text):
        for case in blocks(text, m.end() - 1)[0:1]:
            for item in blocks(case, 1):
                head = re.match(r'\{\s*"([^"]+)",\s*([a-z_0-9]+),', item, re.S)
                if not head or head.group(2) not in FORMS:
                    continue
                parts = blocks(item, head.end())
                inputs = {k: value(v) for k, v in re.findall(r'\{"(\w+)",\s*((?:V|floats)\((?:[^()]|\([^()]*\))*\))\}',
                                                            parts[0])}
                outputs = {}
                for k, v in re.findall(r'\{"(\w+)",\s*([-0-9.e]+|kInf)\}', parts[1]):
                    outputs[k] = number(v)
                for k, v in re.findall(r'List\("(\w+)",\s*\{([^}]*)\}\)', parts[1]):
                    outputs[k] = [number(x) for x in v.split(",")]
                for k, v in re.findall(r'Int\("(\w+)",\s*(\d+)\)', parts[1]):
                    outputs[k] = int(v)
                yield head.group(1), head.group(2), inputs, outputs


def main():
    bad = 0
    for name in ["odds_test.cpp", "bayes_theorem_test.cpp", "weighted_mean_test.cpp", "dirichlet_test.cpp"]:
        for label, entry, inputs, outputs in cases(HERE / name):
            got = FORMS[entry](**inputs)
            for key, want in outputs.items():
                have = got[key]
                if isinstance(want, list):
                    ok = [g12(h) for h in have] == [float(w) for w in want]
                elif isinstance(want, int):
                    ok = have == want
                else:
                    ok = g12(have) == float(want)
                bad += not ok
                print("%-4s %s: %s %s" % ("ok" if ok else "DIFF", name, label, key))
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
