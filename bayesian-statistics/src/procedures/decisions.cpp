// Decision tables and thresholds: expected-value and Bayes actions, the value of perfect
// information, criteria without probabilities, the treatment threshold and the
// break-even probability of two actions.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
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

// Appends the rounding error of the product a * b (exact through fma) to a list of terms that
// an exact sum will add, where the product is finite.
void add_product_error(std::vector<V>& terms, const V& a, const V& b) {
    if (!a.is_float() || !b.is_float()) return;
    const double x = a.float_value(), y = b.float_value(), p = x * y;
    if (!std::isfinite(p)) return;
    const double error = std::fma(x, y, -p);
    if (error != 0.0) terms.emplace_back(error);
}

// The index of the best expected value (sign 1 the largest, -1 the smallest) where rounded
// expected values tie: two sums that round to the same double may still differ, and the action
// chosen is the one whose exact sum is best (the first on an exact tie). The sums are carried
// to 31 digits on the table scaled by a power of two, so that products of tiny probabilities
// and payoffs do not underflow.
V best_of_exact(const V& rows, const V& probs, const V& scores, const V& best, int sign) {
    std::vector<V> score_list = scores.items();
    const size_t chosen = static_cast<size_t>(best.as_i64());
    std::vector<size_t> tied;
    for (size_t i = 0; i < score_list.size(); ++i)
        if (i != chosen && score_list[i] == score_list[chosen]) tied.push_back(i);
    if (tied.empty() || !score_list[chosen].is_float() || !std::isfinite(score_list[chosen].float_value())) return best;
    std::vector<V> row_list = rows.items(), p = probs.items();
    std::vector<double> pv;
    for (const V& x : p) {
        if (!x.is_float()) return best;
        pv.push_back(x.float_value());
    }
    kernels::spend(4 * pv.size() * (tied.size() + 1));
    tied.push_back(chosen);
    std::sort(tied.begin(), tied.end());
    // Entries and probabilities are scaled by powers of two that bring the largest of each to
    // 2^450: their products neither overflow nor fall below the normal doubles.
    double largest_u = 0.0, largest_p = 0.0;
    for (double x : pv) largest_p = std::fmax(largest_p, std::fabs(x));
    for (size_t i : tied) {
        std::vector<V> entries = row_list[i].items();
        for (size_t s = 0; s < entries.size() && s < pv.size(); ++s)
            if (entries[s].is_float() && pv[s] > 0.0)
                largest_u = std::fmax(largest_u, std::fabs(entries[s].float_value()));
    }
    if (!(largest_u > 0.0) || !(largest_p > 0.0) || !std::isfinite(largest_u)) return best;
    const int ku = 450 - std::ilogb(largest_u), kp = 450 - std::ilogb(largest_p);
    auto exact = [&](size_t i, kernels::DoubleDouble* out) {
        std::vector<V> entries = row_list[i].items();
        kernels::DoubleDouble sum(0.0);
        for (size_t s = 0; s < pv.size() && s < entries.size(); ++s) {
            if (!entries[s].is_float()) return false;
            if (pv[s] == 0.0) continue;  // a state that cannot occur adds nothing
            sum = sum + kernels::exact_product(std::ldexp(entries[s].float_value(), ku), std::ldexp(pv[s], kp));
        }
        *out = sum;
        return std::isfinite(sum.hi) && std::isfinite(sum.lo);
    };
    kernels::DoubleDouble top;
    if (!exact(chosen, &top)) return best;
    size_t pick = chosen;
    bool first = true;
    for (size_t i : tied) {
        kernels::DoubleDouble v;
        if (!exact(i, &v)) return best;
        const kernels::DoubleDouble d = v - top;
        if (first || (sign > 0 ? d.hi > 0.0 : d.hi < 0.0)) {
            pick = i;
            top = v;
            first = false;
        }
    }
    return V(static_cast<long long>(pick));
}

// The common expected value of two actions at their crossing, (b u11 + a u12) / (a + b) with
// a = u11 - u21 and b = u22 - u12, in exact rationals: the quotient p rounds (to 1 itself where
// one slope is 1e200 times the other), p u11 + (1 - p) u12 at the rounded p can miss the
// crossing's value entirely, and the two products may cancel to far below their size.
std::optional<double> value_at_crossing(const V& u11, const V& u12, const V& u21, const V& u22) {
    if (!u11.is_float() || !u12.is_float() || !u21.is_float() || !u22.is_float()) return std::nullopt;
    kernels::spend(24);
    const mpq_class x11(u11.float_value()), x12(u12.float_value()), x21(u21.float_value()), x22(u22.float_value());
    const mpq_class a = x11 - x21, b = x22 - x12;
    const mpq_class denominator = a + b;
    if (sgn(denominator) == 0) return std::nullopt;
    const mpq_class q = (b * x11 + a * x12) / denominator;
    const double value = q.get_d();
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// Whether the crossing in doubles keeps its digits: every payoff 0 or within 1e-150 .. 1e150 in
// size, the slopes' difference at least 1e-3 of their sizes, and the crossing at least 1e-3
// from either end.
bool held_in_doubles(const V& u11, const V& u12, const V& u21, const V& u22, const V& numerator,
                     const V& denominator, const V& p) {
    for (const V* u : {&u11, &u12, &u21, &u22}) {
        if (!u->is_float()) return false;
        const double x = std::fabs(u->float_value());
        if (x != 0.0 && !(x > 1e-150 && x < 1e150)) return false;
    }
    if (!numerator.is_float() || !denominator.is_float() || !p.is_float()) return false;
    const double slopes = std::fabs(u11.float_value() - u12.float_value()) +
                          std::fabs(u21.float_value() - u22.float_value());
    const double pv = p.float_value();
    return std::fabs(denominator.float_value()) >= 1e-3 * slopes && pv > 1e-3 && pv < 1.0 - 1e-3;
}

// (u22 - u12) / ((u11 - u21) + (u22 - u12)) in exact rationals, where it lies in [0, 1].
std::optional<double> crossing_exactly(const V& u11, const V& u12, const V& u21, const V& u22) {
    if (!u11.is_float() || !u12.is_float() || !u21.is_float() || !u22.is_float()) return std::nullopt;
    kernels::spend(12);
    const mpq_class a = mpq_class(u11.float_value()) - mpq_class(u21.float_value());
    const mpq_class b = mpq_class(u22.float_value()) - mpq_class(u12.float_value());
    const mpq_class denominator = a + b;
    if (sgn(denominator) == 0) return std::nullopt;
    const double p = mpq_class(b / denominator).get_d();
    if (!(p >= 0.0 && p <= 1.0)) return std::nullopt;
    return p;
}

// alpha * best + (1 - alpha) * worst with one rounding: the products and 1 - alpha exact as
// pairs of doubles, so that a mixture of payoffs of opposite sign that nearly cancel keeps its
// digits.
V hurwicz_mixture(const V& alpha, const V& best, const V& worst) {
    V plain = alpha * best + (V(1) - alpha) * worst;
    if (!plain.is_float() || !std::isfinite(plain.float_value()) || !alpha.is_float() || !best.is_float() ||
        !worst.is_float())
        return plain;
    const double a = alpha.float_value(), hi = best.float_value(), lo = worst.float_value();
    const kernels::DoubleDouble rest = kernels::exact_difference(1.0, a);
    const kernels::DoubleDouble terms[] = {kernels::exact_product(a, hi), kernels::exact_product(rest.hi, lo),
                                           kernels::exact_product(rest.lo, lo)};
    std::vector<V> parts;
    for (const kernels::DoubleDouble& t : terms) {
        if (!std::isfinite(t.hi) || !std::isfinite(t.lo)) return plain;
        parts.emplace_back(t.hi);
        parts.emplace_back(t.lo);
    }
    return fsum(parts);
}

}  // namespace

PyResult expected_value_decision(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V payoffs = d["payoffs"], probabilities = d["probabilities"];
        auto [rows, probs] = check_decision_table(payoffs, probabilities, "the payoff matrix");
        V scores = expected_value_per_action(rows, probs);
        V best = best_of_exact(rows, probs, scores, index_of_best(scores, V(1)), 1);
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
        V best = best_of_exact(rows, probs, scores, index_of_best(scores, V(-1)), -1);
        return V::dict({{"expected_losses", scores}, {"bayes_action", best + V(1)}, {"bayes_risk", scores[best]}});
    });
}

PyResult expected_value_of_perfect_information(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V payoffs = d["payoffs"], probabilities = d["probabilities"];
        auto [rows, probs] = check_decision_table(payoffs, probabilities, "the payoff matrix");
        V scores = expected_value_per_action(rows, probs);
        V best = best_of_exact(rows, probs, scores, index_of_best(scores, V(1)), 1);
        std::vector<V> row_list = rows.items();
        std::vector<V> p = probs.items();
        V best_row = rows[best];
        std::vector<V> with_terms, regret_terms;
        for (size_t s = 0; s < p.size(); ++s) {
            V j(static_cast<long long>(s));
            V m = column_max(row_list, j);
            V u = best_row[j];
            with_terms.push_back(m * p[s]);
            add_product_error(with_terms, m, p[s]);
            // The expected regret of the chosen action: non-negative term by term.
            V regret = m - u;
            // Payoffs of opposite sign near the top of the double range: their difference
            // overflows, though its share under P(s) may not.
            if (isfinite(regret)) {
                regret_terms.push_back(p[s] * regret);
                add_product_error(regret_terms, p[s], regret);
                // The regret's own rounding, carried under its probability.
                if (m.is_float() && u.is_float()) {
                    const double lost = kernels::exact_difference(m.float_value(), u.float_value()).lo;
                    if (lost != 0.0) {
                        V share = p[s] * V(lost);
                        add_product_error(regret_terms, p[s], V(lost));
                        regret_terms.push_back(std::move(share));
                    }
                }
            } else {
                regret_terms.push_back(p[s] * m - p[s] * best_row[j]);
            }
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
                scores.push_back(hurwicz_mixture(alpha, vmax(row), vmin(row)));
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
        // The exact signs decide: a crossing strictly inside whose quotient rounds to 0 or 1
        // (a slope 1e300 times the other) is still the break-even point, at that rounding.
        if (!crosses_inside || !(V(0) <= p && p <= V(1))) {
            raise_value(
                "one action is at least as good for every probability: there is no break-even point "
                "in (0, 1)");
        }
        // The crossing b / (a + b) itself, rounded once: the slopes u11 - u12 and u21 - u22 round
        // before their difference is taken, which cancels where the two actions nearly agree.
        // Exact rationals are needed only where the doubles may have lost digits: slopes that
        // cancel, a crossing near an end, payoffs far from 1 in size.
        const bool doubtful = !held_in_doubles(u11, u12, u21, u22, numerator, denominator, p);
        if (doubtful) {
            if (auto exact = crossing_exactly(u11, u12, u21, u22)) p = V(*exact);
        }
        V preferred = V(2) - V(V(0) < u11 - u21 ? 1 : 0);
        V value = p * u11 + (V(1) - p) * u12;
        // Both lines pass through the crossing: where the first's terms cancel, the second's
        // may not.
        V first = vmax(abs(p * u11), abs((V(1) - p) * u12));
        V second = vmax(abs(p * u21), abs((V(1) - p) * u22));
        if (abs(value) < V(1e-8) * first && second < first) value = p * u21 + (V(1) - p) * u22;
        if (doubtful || !(abs(value) > V(1e-3) * first)) {
            if (auto exact = value_at_crossing(u11, u12, u21, u22)) value = V(*exact);
        }
        return V::dict({{"break_even", p}, {"preferred_above", preferred}, {"expected_value_at_break_even", value}});
    });
}

}  // namespace bayes
