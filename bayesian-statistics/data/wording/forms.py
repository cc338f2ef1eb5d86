# Documented question forms written with common notation: Beta(a, b), Gamma(shape, rate), "95%".
# A slot is written {name=value} (a number), {name%=95} (a percentage: the input gets 0.95), and a
# parenthesised group of slots "({alpha=12}, {beta=30})" is one list token whose elements are read.
import itertools, re

BETA = ["Beta({alpha=12}, {beta=30})", "a Beta({alpha=12}, {beta=30})", "a Beta({alpha=12}, {beta=30}) distribution",
        "the Beta({alpha=12}, {beta=30}) distribution", "a Beta({alpha=12}, {beta=30}) posterior",
        "the Beta({alpha=12}, {beta=30}) posterior"]
GAMMA = ["Gamma({shape=4}, {rate=2})", "a Gamma({shape=4}, {rate=2})", "a Gamma({shape=4}, {rate=2}) distribution",
         "the Gamma({shape=4}, {rate=2}) distribution", "a Gamma({shape=4}, {rate=2}) posterior",
         "Gamma(shape {shape=4}, rate {rate=2})", "a Gamma(shape {shape=4}, rate {rate=2}) distribution"]

def interval_forms(key, nouns, objects, with_level=True):
    out = []
    for noun, obj, prep in itertools.product(nouns, objects, ["of", "for"]):
        out.append((key, f"{noun} {prep} {obj}"))
        if with_level:
            out.append((key, f"{{level%=90}}% {noun} {prep} {obj}"))
    return out

FORMS = []
FORMS += interval_forms("beta_credible_interval", ["credible interval", "equal-tailed interval", "equal-tailed credible interval"], BETA)
FORMS += interval_forms("beta_hdi", ["HDI", "highest density interval", "highest-density interval"], BETA)
FORMS += interval_forms("gamma_credible_interval", ["credible interval", "equal-tailed interval", "equal-tailed credible interval"], GAMMA)
FORMS += interval_forms("gamma_hdi", ["HDI", "highest density interval", "highest-density interval"], GAMMA)
FORMS += [("laplace_approximation_beta", f"{pre} {obj}") for pre, obj in itertools.product(
    ["Laplace approximation of", "Laplace approximation for", "normal approximation of", "normal approximation to",
     "mode of the Laplace approximation of", "Laplace sd of", "standard deviation of the Laplace approximation of"], BETA)]
FORMS += [("laplace_approximation_beta", f"{{level%=90}}% {noun} {obj}") for noun, obj in itertools.product(
    ["Laplace interval for", "Laplace interval of", "interval of the Laplace approximation of", "Laplace approximate interval for"], BETA)]


# Conjugate updates with a prior written in notation.
PRIOR_BETA = ["Beta({alpha=2}, {beta=3}) prior", "a Beta({alpha=2}, {beta=3}) prior", "prior Beta({alpha=2}, {beta=3})"]
for prior, tail in itertools.product(PRIOR_BETA, [
        ("beta_binomial_posterior", "posterior mean with {pre} and {successes=7} successes in {trials=20} trials"),
        ("beta_binomial_posterior", "posterior with {pre} and {successes=7} successes in {trials=20} trials"),
        ("beta_binomial_posterior", "posterior with {pre} and {successes=7} successes out of {trials=20} trials"),
        ("beta_binomial_posterior", "posterior with {pre} after {successes=7} successes in {trials=20} trials"),
        ("beta_binomial_credible_interval", "{level%=90}% credible interval with {pre} and {successes=7} successes in {trials=20} trials"),
        ("beta_binomial_credible_interval", "credible interval with {pre} and {successes=7} successes in {trials=20} trials"),
        ("map_beta_binomial", "MAP estimate with {pre} and {successes=7} successes in {trials=20} trials"),
        ("beta_binomial_evidence", "marginal likelihood of {successes=7} successes in {trials=20} trials under {pre}"),
        ]):
    key, text = tail
    FORMS.append((key, text.replace("{pre}", prior)))
PRIOR_GAMMA = ["Gamma({shape=3}, {rate=2}) prior", "a Gamma({shape=3}, {rate=2}) prior", "prior Gamma({shape=3}, {rate=2})"]
for prior, (key, text) in itertools.product(PRIOR_GAMMA, [
        ("gamma_poisson_posterior", "posterior mean of the Poisson rate with {pre} and counts {counts=[4, 6, 5]}"),
        ("gamma_poisson_posterior", "posterior of the Poisson rate with {pre} and counts {counts=[4, 6, 5]}"),
        ("gamma_poisson_credible_interval", "{level%=90}% credible interval for the Poisson rate with {pre} and counts {counts=[4, 6, 5]}"),
        ("map_gamma_poisson", "MAP estimate of the Poisson rate with {pre} and counts {counts=[4, 6, 5]}"),
        ("gamma_exponential_posterior", "posterior mean of the exponential rate with {pre} and waiting times {times=[0.5, 1.2, 0.8]}"),
        ]):
    FORMS.append((key, text.replace("{pre}", prior)))

FORMS += [("kl_divergence_beta", f"{noun} {a} Beta({{alpha1=2}}, {{beta1=5}}) {b} Beta({{alpha2=3}}, {{beta2=4}})")
          for noun, (a, b) in itertools.product(["KL divergence", "Kullback-Leibler divergence", "relative entropy"],
                                                [("from", "to"), ("between", "and")])]
FORMS += [("ab_test_probability_beta", t) for t in [
    "probability that B beats A with posteriors Beta({alpha_a=30}, {beta_a=70}) and Beta({alpha_b=40}, {beta_b=60})",
    "probability that B is better than A with posteriors Beta({alpha_a=30}, {beta_a=70}) and Beta({alpha_b=40}, {beta_b=60})",
    "A/B test with A ~ Beta({alpha_a=30}, {beta_a=70}) and B ~ Beta({alpha_b=40}, {beta_b=60})",
]]
FORMS += [("dirichlet_multinomial_posterior", t) for t in [
    "posterior means with a Dirichlet{alpha=(1, 1, 1)} prior and counts {counts=[12, 7, 3]}",
    "posterior means with a Dirichlet{alpha=(1, 1, 1)} prior and counts {counts=(12, 7, 3)}",
    "Dirichlet{alpha=(1, 1, 1)} prior and counts {counts=(12, 7, 3)}: posterior means",
]]
# Halton points by their ordinal ("the 7th point"), which the tokenizer cuts into 7 and "th".
for suffix, idx in (("th", 7), ("st", 21), ("nd", 22), ("rd", 23)):
    for tail in ("in {dimension=3} dimensions", "in dimension {dimension=3}"):
        FORMS.append(("halton_point", f"{{index={idx}}}{suffix} point of the Halton sequence {tail}"))
        FORMS.append(("halton_point", f"{{index={idx}}}{suffix} Halton point {tail}"))
for tail in ("in {dimension=3} dimensions", "in dimension {dimension=3}"):
    FORMS.append(("halton_point", f"Halton point number {{index=7}} {tail}"))
    FORMS.append(("halton_point", f"Halton point with index {{index=7}} {tail}"))
# "<setup>: what is the <result>?" for the notation capabilities.
for obj in ("Beta({alpha=12}, {beta=30})", "a Beta({alpha=12}, {beta=30}) posterior"):
    for setup, asked in (("Laplace approximation of", ["mode", "Laplace sd", "standard deviation"]),
                         ("normal approximation to", ["mode", "standard deviation"])):
        for a in asked:
            FORMS.append(("laplace_approximation_beta", f"{setup} {obj}: what is the {a}"))
        FORMS.append(("laplace_approximation_beta", f"{setup} {obj}: what is the {{level%=90}}% interval"))
