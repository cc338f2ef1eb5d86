// Bayes' theorem and conditional probability: an event and its complement, the law of
// total probability, a posterior over discrete hypotheses, and diagnostic tests.
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "procedures/entry.hpp"
#include "procedures/overflow.hpp"
#include "procedures/procedures.hpp"

namespace bayes {

using namespace kit;

V sequential_test_posterior_body(const V& prevalence, const V& sensitivity, const V& specificity, const V& positives,
                                 const V& negatives) {
    V pi = require_probability(prevalence, "prevalence", true);
    V se = require_probability(sensitivity, "sensitivity", false);
    V sp = require_probability(specificity, "specificity", false);
    V k = require_whole_number(positives, "the number of positive results", 0);
    V m = require_whole_number(negatives, "the number of negative results", 0);
    if (k + m < V(1)) raise_value("at least one test result is needed");

    V L = log(pi) - log1p(-pi);
    struct Results {
        V count, given_condition, given_no_condition;
    };
    const Results entries[] = {{k, se, V(1.0) - sp}, {m, V(1.0) - se, sp}};
    // Every kind of result given is examined before the answer is settled: positives that
    // only the condition can produce together with negatives that only its absence can
    // produce are impossible under both statuses, whichever comes first.
    bool impossible_with_condition = false;
    bool impossible_without = false;
    for (const Results& r : entries) {
        if (r.count == V(0)) continue;
        bool c0 = r.given_condition <= V(0.0);
        bool n0 = r.given_no_condition <= V(0.0);
        if (c0 && n0) raise_value("this result is impossible with these values");
        impossible_with_condition = impossible_with_condition || c0;
        impossible_without = impossible_without || n0;
        if (!c0 && !n0) {
            // Each likelihood ratio's logarithm from the inputs themselves, a complement through
            // log1p: Se = 1 - 2^-53 against 1 - Sp = 1 - 1e-16 gives -1.1e-17, where the rounded
            // complement would give 0.
            V log_ratio = &r == &entries[0] ? log(se) - log1p(-sp) : log1p(-se) - log(sp);
            L = L + r.count * log_ratio;
        }
    }
    if (impossible_with_condition && impossible_without) {
        raise_value("this result is impossible with these values");
    }
    if (impossible_with_condition) return V::dict({{"posterior", V(0.0)}, {"posterior_odds", V(0.0)}});
    if (impossible_without) {
        return V::dict({{"posterior", V(1.0)}, {"posterior_odds", positive_infinity()}});
    }
    V odds = L < V(700) ? exp(L) : positive_infinity();
    V posterior = -V(700) < L ? V(1.0) / (V(1.0) + exp(-L)) : V(0.0);
    return V::dict({{"posterior", posterior}, {"posterior_odds", odds}});
}

PyResult bayes_theorem(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V p_a = d["p_a"], p_b_given_a = d["p_b_given_a"], p_b_given_not_a = d["p_b_given_not_a"];
        V a = require_probability(p_a, "P(A)", false);
        V b = require_probability(p_b_given_a, "P(B|A)", false);
        V c = require_probability(p_b_given_not_a, "P(B|not A)", false);
        V joint_a = a * b;
        V not_a = V(1.0) - a;
        V joint_not_a = not_a * c;
        V pb = joint_a + joint_not_a;
        V first, second;
        bool formed = false;
        // Joints below the normal doubles keep few digits (or none): the shares are formed on the
        // likelihoods scaled by 2^1000, which changes neither.
        if (pb < V(0x1p-960) && b.is_float() && c.is_float()) {
            const V scale(0x1p1000);
            V bs = b * scale, cs = c * scale;
            V total = a * bs + not_a * cs;
            if (V(0.0) < total) {
                first = (a * bs) / total;
                second = ((V(1.0) - a) * cs) / total;
                formed = true;
            }
        }
        if (!formed) {
            if (pb <= V(0.0)) raise_value("P(B) is 0: B cannot occur, so P(A|B) is undefined");
            first = (a * b) / pb;
            second = ((V(1.0) - a) * c) / pb;
        }
        return V::dict({{"p_a_given_b", first}, {"p_b", pb}, {"p_not_a_given_b", second}});
    });
}

PyResult total_probability(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V priors_in = d["priors"], conditionals_in = d["conditionals"];
        V priors = require_probability_vector(priors_in, "the probabilities of the partition", V());
        V conditionals = require_number_list(conditionals_in, "the conditional probabilities", len(priors), 1);
        bool bad = false;
        for (const V& c : conditionals.items()) {
            bool inside = V(0.0) <= c && c <= V(1.0);
            bad = !inside || bad;
        }
        if (bad) raise_value("the conditional probabilities must be between 0 and 1");
        std::vector<V> ps = priors.items(), cs = conditionals.items();
        std::vector<V> joint;
        for (size_t i = 0; i < ps.size() && i < cs.size(); ++i) joint.push_back(ps[i] * cs[i]);
        V pb = fsum(joint);
        return V::dict({{"p_b", pb}, {"joint", V::list(std::move(joint))}});
    });
}

namespace {

// The products p_i l_i scaled by 2^k, with the power k: nothing where a value is not a float.
std::optional<std::pair<std::vector<V>, int>> scaled_joints(const std::vector<V>& ps, const std::vector<V>& ls) {
    double largest_p = 0.0, largest_l = 0.0;
    for (size_t i = 0; i < ps.size() && i < ls.size(); ++i) {
        if (!ps[i].is_float() || !ls[i].is_float()) return std::nullopt;
        largest_p = std::fmax(largest_p, ps[i].float_value());
        largest_l = std::fmax(largest_l, ls[i].float_value());
    }
    if (!(largest_p > 0.0) || !(largest_l > 0.0)) return std::nullopt;
    const int kp = 450 - std::ilogb(largest_p), kl = 450 - std::ilogb(largest_l);
    std::vector<V> joint;
    for (size_t i = 0; i < ps.size() && i < ls.size(); ++i)
        joint.emplace_back(std::ldexp(ps[i].float_value(), kp) * std::ldexp(ls[i].float_value(), kl));
    return std::pair{std::move(joint), kp + kl};
}

}  // namespace

PyResult discrete_bayes_posterior(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V priors_in = d["priors"], likelihoods_in = d["likelihoods"];
        V priors = require_probability_vector(priors_in, "the prior probabilities", V());
        V likelihoods = require_number_list(likelihoods_in, "the likelihoods", len(priors), 1);
        bool negative = false;
        for (const V& l : likelihoods.items()) negative = (l < V(0)) || negative;
        if (negative) raise_value("the likelihoods must not be negative");
        std::vector<V> ps = priors.items(), ls = likelihoods.items();
        std::vector<V> joint;
        for (size_t i = 0; i < ps.size() && i < ls.size(); ++i) joint.push_back(ps[i] * ls[i]);
        V evidence = fsum(joint);
        V shared = evidence;
        // Products below the normal doubles keep few digits (and underflow to 0 below 5e-324), and
        // densities may multiply past the largest double: there the joints are formed on priors
        // and likelihoods scaled by powers of two that bring the largest of each to 2^450, and
        // the evidence is scaled back.
        const double e = evidence.is_float() ? evidence.float_value() : 1.0;
        if (!(e > 0x1p-960) || !std::isfinite(e)) {
            if (auto scaled = scaled_joints(ps, ls)) {
                joint = std::move(scaled->first);
                shared = fsum(joint);
                evidence = V(std::ldexp(shared.float_value(), -scaled->second));
            }
        }
        if (!(V(0) < shared)) {
            raise_value("the evidence is 0: no hypothesis gives the observation a positive probability");
        }
        std::vector<V> posterior;
        for (const V& j : joint) posterior.push_back(j / shared);
        // The first index is the initial best; a later one wins only when strictly greater.
        size_t best = 0;
        for (size_t i = 1; i < posterior.size(); ++i) {
            if (posterior[best] < posterior[i]) best = i;
        }
        V best_probability = posterior[best];
        return V::dict({{"posterior", V::list(std::move(posterior))},
                        {"evidence", evidence},
                        {"map_hypothesis", V(static_cast<long long>(best + 1))},
                        {"map_probability", best_probability}});
    });
}

PyResult diagnostic_test_predictive_values(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V prevalence = d["prevalence"], sensitivity = d["sensitivity"], specificity = d["specificity"];
        V pi = require_probability(prevalence, "prevalence", false);
        V se = require_probability(sensitivity, "sensitivity", false);
        V sp = require_probability(specificity, "specificity", false);
        V true_positive = pi * se;
        V healthy = V(1.0) - pi;
        V false_positive_rate = V(1.0) - sp;
        V p_positive = true_positive + healthy * false_positive_rate;
        V p_negative = V(1.0) - p_positive;
        // A complement near 0 taken as 1 minus a number near 1 keeps none of its digits
        // (a prevalence of 1e-300 gives a false omission rate of 0.0): below 1e-3 each is
        // formed as its own product instead, the rates' complements being exact.
        const V near_one(0.999);
        if (near_one < p_positive) p_negative = pi * (V(1.0) - se) + healthy * sp;
        if (p_positive <= V(0.0) || p_negative <= V(0.0)) {
            raise_value(
                "a positive (or negative) result is impossible with these values: a predictive value is "
                "undefined");
        }
        V ppv = (pi * se) / p_positive;
        V npv = ((V(1.0) - pi) * sp) / p_negative;
        V false_discovery = near_one < ppv ? (healthy * false_positive_rate) / p_positive : V(1.0) - ppv;
        V false_omission = near_one < npv ? (pi * (V(1.0) - se)) / p_negative : V(1.0) - npv;
        // Probabilities of a result below the normal doubles keep few digits of their terms: the
        // shares are formed on the prevalence and its complement's terms scaled by 2^1000.
        const V tiny(0x1p-960), scale(0x1p1000);
        if (p_positive < tiny) {
            V with = (pi * scale) * se, without = healthy * (false_positive_rate * scale);
            V total = with + without;
            if (V(0.0) < total) {
                ppv = with / total;
                false_discovery = without / total;
            }
        }
        if (p_negative < tiny) {
            V missed = (pi * scale) * (V(1.0) - se), cleared = healthy * (sp * scale);
            V total = missed + cleared;
            if (V(0.0) < total) {
                npv = cleared / total;
                false_omission = missed / total;
            }
        }
        return V::dict({{"ppv", ppv},
                        {"npv", npv},
                        {"p_positive", p_positive},
                        {"false_discovery_rate", false_discovery},
                        {"false_omission_rate", false_omission}});
    });
}

PyResult sequential_test_posterior(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V prevalence = d["prevalence"], sensitivity = d["sensitivity"], specificity = d["specificity"];
        V positives = d["positives"];
        V negatives = d.get("negatives", V(0));
        return sequential_test_posterior_body(prevalence, sensitivity, specificity, positives, negatives);
    });
}

}  // namespace bayes
