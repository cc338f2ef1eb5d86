// Decision tables and thresholds: expected-value and Bayes actions, the value of perfect
// information, criteria without probabilities, the treatment threshold and the
// break-even probability of two actions.
#include <charconv>
#include <string>
#include <string_view>
#include <tuple>

#include <gmpxx.h>

#include "kit/double_kernels.hpp"
#include "procedures/entry.hpp"
#include "procedures/procedures.hpp"
#include "runtime/builtins.hpp"

namespace bayes {

using namespace kit;

namespace {

// The largest entry of column `j` over all rows, taken in row order.
V column_max(const std::vector<V>& rows, const V& j) {
    std::vector<V> column;
    column.reserve(rows.size());
    for (const V& row : rows) column.push_back(row[j]);
    return vmax(V::list(std::move(column)));
}

V criterion_names() {
    thread_local const V names =
        V::list({V::str("maximin"), V::str("maximax"), V::str("laplace"), V::str("minimax regret"), V::str("hurwicz")});
    return names;
}

V vmin(const V& iterable) { return unwrap(quorin::builtin_min_max({&iterable.py(), 1}, false)); }

// The sign of p - a / (a + b) for finite doubles, a and b positive, computed exactly.
// A double as the shortest decimal that reads back to it: the number the user wrote, so that
// 0.3 against losses 3 and 7 is the threshold itself, not the binary double just below it.
mpq_class as_written(double x) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific).ptr;
    const std::string_view written(text, static_cast<std::size_t>(end - text));
    const std::size_t e = written.find('e');
    std::string digits;
    long decimals = 0;
    bool after_point = false;
    for (char c : written.substr(0, e)) {
        if (c == '.') {
            after_point = true;
        } else {
            digits += c;
            if (after_point) ++decimals;
        }
    }
    const long exponent = std::stol(std::string(written.substr(e + 1))) - decimals;
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(exponent < 0 ? -exponent : exponent));
    mpq_class value{mpz_class(digits)};
    if (exponent < 0) {
        value /= power;
    } else {
        value *= power;
    }
    return value;
}

int exact_sign_against_share(double p, double a, double b) {
    mpq_class left = as_written(p), sum = as_written(a);
    sum += as_written(b);
    left *= sum;
    return cmp(left, as_written(a));
}

}  // namespace

PyResult expected_value_decision(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V payoffs = d["payoffs"], probabilities = d["probabilities"];
        auto [rows, probs] = check_decision_table(payoffs, probabilities, "the payoff matrix");
        V scores = expected_value_per_action(rows, probs);
        V best = index_of_best(scores, V(1));
        return V::dict(
            {{"expected_values", scores}, {"best_action", best + V(1)}, {"best_expected_value", scores[best]}});
    });
}

PyResult bayes_action_minimum_expected_loss(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V losses = d["losses"], probabilities = d["probabilities"];
        auto [rows, probs] = check_decision_table(losses, probabilities, "the loss matrix");
        V scores = expected_value_per_action(rows, probs);
        V best = index_of_best(scores, V(-1));
        return V::dict({{"expected_losses", scores}, {"bayes_action", best + V(1)}, {"bayes_risk", scores[best]}});
    });
}

PyResult expected_value_of_perfect_information(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V payoffs = d["payoffs"], probabilities = d["probabilities"];
        auto [rows, probs] = check_decision_table(payoffs, probabilities, "the payoff matrix");
        V scores = expected_value_per_action(rows, probs);
        V best = index_of_best(scores, V(1));
        std::vector<V> row_list = rows.items();
        std::vector<V> p = probs.items();
        V best_row = rows[best];
        std::vector<V> with_terms, regret_terms;
        for (size_t s = 0; s < p.size(); ++s) {
            V j(static_cast<long long>(s));
            V m = column_max(row_list, j);
            with_terms.push_back(m * p[s]);
            // The expected regret of the chosen action: non-negative term by term.
            V regret = m - best_row[j];
            // Payoffs of opposite sign near the top of the double range: their difference
            // overflows, though its share under P(s) may not.
            regret_terms.push_back(isfinite(regret) ? p[s] * regret : p[s] * m - p[s] * best_row[j]);
        }
        return V::dict({{"evpi", fsum(regret_terms)},
                        {"ev_with_perfect_information", fsum(with_terms)},
                        {"best_expected_value", scores[best]}});
    });
}

V decision_criteria_under_uncertainty_body(const V& payoffs, const V& criterion, const V& optimism) {
    V rows = require_matrix(payoffs, "the payoff matrix", V(), V());
    V names = criterion_names();
    bool known = false;
    std::vector<std::string> texts;
    for (const V& name : names.items()) {
        known = known || name == criterion;
        texts.push_back(format(name, ""));
    }
    if (!known) {
        std::string joined;
        for (size_t i = 0; i < texts.size(); ++i) joined += (i ? ", " : "") + texts[i];
        raise_value("criterion must be one of " + joined);
    }
    std::string which = format(criterion, "");
    std::vector<V> row_list = rows.items();
    V alpha;
    if (which == "hurwicz") {
        if (optimism.is_none()) {
            raise_value("the Hurwicz criterion needs the optimism coefficient alpha (0 to 1)");
        }
        alpha = require_probability(optimism, "the optimism coefficient", false);
    }
    std::vector<V> scores;
    V sign(1);
    if (which == "minimax regret") {
        sign = V(-1);
        size_t columns = row_list[0].items().size();
        std::vector<V> maxima;
        for (size_t j = 0; j < columns; ++j) {
            maxima.push_back(column_max(row_list, V(static_cast<long long>(j))));
        }
        for (const V& row : row_list) {
            std::vector<V> entries = row.items();
            std::vector<V> regrets;
            for (size_t j = 0; j < columns; ++j) regrets.push_back(maxima[j] - entries[j]);
            scores.push_back(vmax(V::list(std::move(regrets))));
        }
        for (const V& score : scores) {
            if (!isfinite(score)) {
                raise_value(
                    "a regret lies beyond the range of numbers: the payoffs are too far apart (more than about "
                    "1.8e308)");
            }
        }
    } else {
        for (const V& row : row_list) {
            if (which == "maximin") {
                scores.push_back(vmin(row));
            } else if (which == "maximax") {
                scores.push_back(vmax(row));
            } else if (which == "laplace") {
                scores.push_back(fsum(row) / len(row));
            } else {
                scores.push_back(alpha * vmax(row) + (V(1) - alpha) * vmin(row));
            }
        }
    }
    V score_list = V::list(std::move(scores));
    V best = index_of_best(score_list, sign);
    return V::dict({{"scores", score_list}, {"best_action", best + V(1)}, {"criterion_value", score_list[best]}});
}

PyResult decision_criteria_under_uncertainty(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V payoffs = d["payoffs"], criterion = d["criterion"];
        V optimism = d.get("optimism", V());
        return decision_criteria_under_uncertainty_body(payoffs, criterion, optimism);
    });
}

PyResult treatment_threshold(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V loss_fp = d["loss_fp"], loss_fn = d["loss_fn"];
        V probability = d.get("probability", V());
        V fp = require_positive(loss_fp, "the loss of a false positive");
        V fn = require_positive(loss_fn, "the loss of a false negative");
        V threshold = fp / (fp + fn);
        // Losses near the largest double: their sum overflows, half of each does not.
        if (!isfinite(fp + fn)) threshold = (V(0.5) * fp) / (V(0.5) * fp + V(0.5) * fn);
        V decision;
        if (!probability.is_none()) {
            V p = require_probability(probability, "the probability of the condition", false);
            // Against L_FP / (L_FP + L_FN) itself, not its rounding: p (L_FP + L_FN) <=> L_FP in
            // exact rationals, so that 0.3333333333333333 lies below the threshold of losses 1
            // and 2 although it equals the rounded quotient.
            // The quotient is off by at most two roundings: away from it the doubles decide.
            const double pv = p.float_value(), tv = threshold.float_value();
            const double margin = 1e-15 * tv + 1e-322;
            const int order = pv > tv + margin   ? 1
                              : pv < tv - margin ? -1
                                                 : exact_sign_against_share(pv, fp.float_value(), fn.float_value());
            kernels::spend(3);
            if (order > 0) {
                decision = V::str("treat");
            } else if (order < 0) {
                decision = V::str("do not treat");
            } else {
                decision = V::str("indifferent");
            }
        }
        return V::dict({{"threshold", threshold}, {"decision", decision}});
    });
}

PyResult break_even_probability(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V payoffs = d["payoffs"];
        V rows = require_matrix(payoffs, "the payoff matrix", V(2), V(2));
        V u11 = rows[V(0)][V(0)], u12 = rows[V(0)][V(1)];
        V u21 = rows[V(1)][V(0)], u22 = rows[V(1)][V(1)];
        auto crossing = [](const V& u11, const V& u12, const V& u21, const V& u22) {
            V d1 = u11 - u12;
            V d2 = u21 - u22;
            V denominator = d1 - d2;
            if (denominator == V(0)) {
                raise_value("the two actions' expected values never cross (parallel lines)");
            }
            return std::pair{u22 - u12, denominator};
        };
        auto [numerator, denominator] = crossing(u11, u12, u21, u22);
        if (!isfinite(numerator) || !isfinite(denominator)) {
            // Payoffs near the top of the double range: the slopes overflow. A quarter of each
            // payoff is exact and gives the same crossing.
            V q(0.25);
            std::tie(numerator, denominator) = crossing(q * u11, q * u12, q * u21, q * u22);
        }
        V p = numerator / denominator;
        // The lines cross strictly inside (0, 1) exactly when each action is better in one
        // state: the crossing is b / (a + b) with a = u11 - u21 and b = u22 - u12, and the
        // signs of these differences of doubles are exact. Rounding of the slopes can put
        // the computed crossing just inside (0, 1) when the true one is at an end.
        V a = u11 - u21;
        V b = u22 - u12;
        bool crosses_inside = (V(0) < a && V(0) < b) || (a < V(0) && b < V(0));
        if (!(V(0) < p && p < V(1)) || !crosses_inside) {
            raise_value(
                "one action is at least as good for every probability: there is no break-even point "
                "in (0, 1)");
        }
        V preferred = V(2) - V(V(0) < u11 - u21 ? 1 : 0);
        V value = p * u11 + (V(1) - p) * u12;
        // Both lines pass through the crossing: where the first's terms cancel, the second's
        // may not.
        V first = vmax(abs(p * u11), abs((V(1) - p) * u12));
        V second = vmax(abs(p * u21), abs((V(1) - p) * u22));
        if (abs(value) < V(1e-8) * first && second < first) value = p * u21 + (V(1) - p) * u22;
        return V::dict({{"break_even", p}, {"preferred_above", preferred}, {"expected_value_at_break_even", value}});
    });
}

}  // namespace bayes
