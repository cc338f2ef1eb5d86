// Odds and likelihood ratios: odds of a probability and back, the post-test probability
// from a likelihood ratio, and the likelihood ratios of a diagnostic test.
#include "procedures/entry.hpp"
#include "procedures/overflow.hpp"
#include "procedures/procedures.hpp"

namespace bayes {

using namespace kit;

// Posterior probability, odds and complement from prior odds times a ratio. Where the
// product passes the largest double the odds are infinite; the probability is then 1
// (not infinity over infinity) and the complement keeps its value, computed from the
// reciprocals.
PosteriorFromOdds posterior_from_odds(const V& prior_odds, const V& ratio) {
    V post = prior_odds * ratio;
    if (!isfinite(post)) return {V(1.0), post, (V(1.0) / prior_odds) / ratio};
    return {post / (V(1.0) + post), post, V(1.0) / (V(1.0) + post)};
}

PyResult probability_to_odds(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V probability = d["probability"];
        V p = require_probability(probability, "the probability", true);
        return V::dict(
            {{"odds", p / (V(1.0) - p)}, {"odds_against", (V(1.0) - p) / p}, {"log_odds", log(p) - log1p(-p)}});
    });
}

PyResult odds_to_probability(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V odds = d["odds"];
        V o = require_finite(odds, "the odds");
        if (o < V(0)) raise_value("odds must not be negative");
        return V::dict({{"probability", o / (V(1.0) + o)}, {"complement", V(1.0) / (V(1.0) + o)}});
    });
}

PyResult posterior_from_likelihood_ratio(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V prior_in = d["prior"], ratio_in = d["likelihood_ratio"];
        V prior = require_probability(prior_in, "the pre-test probability", true);
        V ratio = require_finite(ratio_in, "the likelihood ratio");
        if (ratio < V(0)) raise_value("a likelihood ratio must not be negative");
        V prior_odds = prior / (V(1.0) - prior);
        PosteriorFromOdds post = posterior_from_odds(prior_odds, ratio);
        return V::dict(
            {{"posterior", post.probability}, {"prior_odds", prior / (V(1.0) - prior)}, {"posterior_odds", post.odds}});
    });
}

PyResult likelihood_ratios(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V sensitivity = d["sensitivity"], specificity = d["specificity"];
        V se = require_probability(sensitivity, "sensitivity", false);
        V sp = require_probability(specificity, "specificity", false);
        if (V(1) <= sp || V(1) <= se || sp <= V(0)) {
            raise_value("sensitivity and specificity must be below 1 (and specificity above 0) for finite ratios");
        }
        V lr_positive = se / (V(1.0) - sp);
        V lr_negative = (V(1.0) - se) / sp;
        return V::dict({{"lr_positive", lr_positive},
                        {"lr_negative", lr_negative},
                        {"diagnostic_odds_ratio", lr_positive / lr_negative}});
    });
}

}  // namespace bayes
