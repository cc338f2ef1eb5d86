// The decision, Monte Carlo, sampling, quadrature and divergence entries called with
// argument dicts: worked examples and stated cases, the quoted refusals in their order,
// the tiny impossible values the plain arithmetic would show, and extreme inputs that
// must end in an answer or a clear refusal. Expected numbers are closed forms or
// high-precision values (mpmath, fractions) rounded to the 12 digits answers carry.
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "kit_test_util.hpp"
#include "procedures/procedures.hpp"

namespace bayes {
namespace {

using kit_test::floats;
using kit_test::matrix;

using kit_test::error_kind;
using kit_test::error_text;
using kit_test::value_error;

using kit_test::Args;
using kit_test::Entry;
using kit_test::RefusedCase;
using kit_test::run_refused;

// An expected output: a float, an int, a text, a list of floats or ints, or None.
struct Output {
  const char* key;
  // Set for Float and Int outputs, where expect_outputs dereferences it, and left empty for the
  // other kinds. An Int travels as a double and is cast back for the comparison, which is exact up
  // to 2^53; the largest integer in these tables is 10616.
  std::optional<double> value;
  // Holds the elements for both Floats and Ints; the kind decides which type each element of the
  // answer must have.
  std::vector<double> list = {};
  // Float is the default so that a bare pair such as {"evpi", 24.0} in a table means a float
  // output. The other kinds are made by the helpers below, which fill the fields that
  // expect_outputs reads for that kind.
  enum Kind { Float, Int, Ints, Floats, Text, None } kind = Float;
  // Stored without quotes; expect_outputs adds them before it compares.
  const char* text = nullptr;
};

Output Int(const char* key, long long v) { return {key, static_cast<double>(v), {}, Output::Int}; }
Output List(const char* key, std::vector<double> v) { return {key, std::nullopt, std::move(v), Output::Floats}; }
Output Ints(const char* key, std::vector<double> v) { return {key, std::nullopt, std::move(v), Output::Ints}; }
Output Text(const char* key, const char* t) { return {key, std::nullopt, {}, Output::Text, t}; }
// Expects the key to be present with the value None. Leaving the key out of the answer is a
// different result and fails on the entry count.
Output None(const char* key) { return {key, std::nullopt, {}, Output::None}; }

// Compares without a tolerance: the expected literal must parse to the very double the answer
// holds. The type is checked first, so an integer 5 does not pass for 5.0. A fatal failure here
// returns from this helper alone, and the caller goes on to the next output.
void expect_float(const V& v, double expected, const char* key) {
  ASSERT_TRUE(v.is_float()) << key << " = " << format(v, "r");
  EXPECT_EQ(v.float_value(), expected) << key << " = " << format(v, "r");
  // 0.0 and -0.0 compare equal in the line above, so the sign is checked apart; an answer of -0.0
  // where 0.0 is expected fails here.
  EXPECT_EQ(std::signbit(v.float_value()), std::signbit(expected)) << key << " = " << format(v, "r");
}

// Walks the answer's entries and the expected outputs side by side, so the order of the keys is
// part of what is tested, not just their presence. An ASSERT in this body abandons the remaining
// outputs of the case, while an EXPECT lets them be reported too.
void expect_outputs(const PyResult& r, const std::vector<Output>& outputs) {
  // Comparing the text instead of a flag puts the refusal's message into the failure report when a
  // case that should solve is refused.
  ASSERT_EQ(error_text(r), "ok");
  std::vector<std::pair<V, V>> items = V(r.value()).dict_items();
  // Fatal, because the loop below indexes items by the positions of outputs and would read past
  // the end of a shorter answer.
  ASSERT_EQ(items.size(), outputs.size());
  for (size_t i = 0; i < outputs.size(); ++i) {
    const Output& o = outputs[i];
    EXPECT_EQ(format(items[i].first, ""), o.key);
    const V& v = items[i].second;
    switch (o.kind) {
      case Output::Float:
        expect_float(v, *o.value, o.key);
        break;
      case Output::Int:
        ASSERT_TRUE(v.is_int()) << o.key << " = " << format(v, "r");
        EXPECT_EQ(v.as_i64(), static_cast<long long>(*o.value)) << o.key;
        break;
      case Output::Text:
        // The "r" format of a text carries its single quotes, so they are added to the expected
        // side. This also tells the text 'None' from the value None.
        EXPECT_EQ(format(v, "r"), std::string("'") + o.text + "'") << o.key;
        break;
      case Output::None:
        EXPECT_TRUE(v.is_none()) << o.key << " = " << format(v, "r");
        break;
      case Output::Floats:
      case Output::Ints: {
        ASSERT_TRUE(v.is_list()) << o.key;
        std::vector<V> got = v.items();
        // Fatal for the same reason as the entry count: o.list is indexed by the positions of got.
        ASSERT_EQ(got.size(), o.list.size()) << o.key;
        for (size_t j = 0; j < got.size(); ++j) {
          if (o.kind == Output::Ints) {
            // The type is checked per element, so an action list answered as [1.0, 2.0] fails
            // where [1, 2] is expected.
            ASSERT_TRUE(got[j].is_int()) << o.key << "[" << j << "] = " << format(got[j], "r");
            EXPECT_EQ(got[j].as_i64(), static_cast<long long>(o.list[j])) << o.key;
          } else {
            expect_float(got[j], o.list[j], o.key);
          }
        }
        break;
      }
    }
  }
}

// One row of a table: the entry to call, its arguments and the complete answer in key order. An
// output left out of the row makes the case fail, since expect_outputs compares the number of
// entries.
struct SolvedCase {
  const char* name;
  Entry entry;
  Args args;
  std::vector<Output> outputs;
};

// Runs each case twice and checks the first answer against the table and the second against the
// first. The argument dict is built anew from c.args for each call, so the two calls do not share
// one dict object.
void run_solved(const std::vector<SolvedCase>& cases) {
  for (const SolvedCase& c : cases) {
    // Adds the case name to failures reported in the helpers, whose own line numbers are the same
    // for every row.
    SCOPED_TRACE(c.name);
    PyResult first = c.entry(V::dict(c.args).py());
    expect_outputs(first, c.outputs);
    // The runner's second run must agree to the last bit.
    PyResult second = c.entry(V::dict(c.args).py());
    // Must hold before second.value() is read below.
    ASSERT_TRUE(second.ok());
    // Comparing the "r" text of the whole dicts covers keys, order, types and values at once,
    // without knowing which outputs the entry gives.
    EXPECT_EQ(format(V(first.value()), "r"), format(V(second.value()), "r"));
  }
}

// The opening of a refusal that ends with the offending sum and a closing bracket. Probabilities
// 0.4 and 0.4 complete it with "0.8)".
const char* kSumTo1 = "the state probabilities must sum to 1 (they sum to ";

// Actions are numbered from 1 and a tie goes to the first: payoffs {1, 2} and {2, 1} at equal odds
// both score 1.5, and action 1 is expected. The case with sum 1 + 5e-10 shows that probabilities
// within the tolerance are used as given, not rescaled: 2 * 0.5 + 2 * (0.5 + 5e-10) = 2.000000001.
TEST(DecisionEntries, StatedCases) {
  V worked = matrix({{100, -20}, {40, 30}});
  // The third row makes the criteria disagree. The worst entries are -20, 30 and 10, so maximin
  // takes action 2; the best are 100, 40 and 60, so maximax takes action 1; the averages are 40,
  // 35 and 35, so laplace takes action 1. Hurwicz with optimism 0 and 1 must repeat the first two
  // sets of scores.
  V three = matrix({{100, -20}, {40, 30}, {60, 10}});
  // Regret is taken per column: for {5, 1, 0} and {3, 3, 3} the column bests are 5, 3, 3, the
  // largest regrets are 3 and 2, and action 2 wins. Hurwicz at 0.6 scores 0.6 * 100 + 0.4 * -20 =
  // 52. The treatment threshold is fp / (fp + fn), so losses 1 and 9 give 0.1. Without a
  // probability the decision is None. An optimism of 1.7 is accepted when the criterion does not
  // use it.
  run_solved({
      {"ev worked", expected_value_decision, {{"payoffs", worked}, {"probabilities", floats({0.4, 0.6})}},
       {List("expected_values", {28.0, 34.0}), Int("best_action", 2), {"best_expected_value", 34.0}}},
      {"ev three states", expected_value_decision,
       {{"payoffs", matrix({{5, 1, 0}, {3, 3, 3}})}, {"probabilities", floats({0.2, 0.5, 0.3})}},
       {List("expected_values", {1.5, 3.0}), Int("best_action", 2), {"best_expected_value", 3.0}}},
      {"ev tie", expected_value_decision, {{"payoffs", matrix({{1, 2}, {2, 1}})}, {"probabilities", floats({0.5, 0.5})}},
       {List("expected_values", {1.5, 1.5}), Int("best_action", 1), {"best_expected_value", 1.5}}},
      {"ev sum within 1e-9", expected_value_decision,
       {{"payoffs", matrix({{2, 2}})}, {"probabilities", floats({0.5, 0.5 + 5e-10})}},
       {List("expected_values", {2.000000001}), Int("best_action", 1), {"best_expected_value", 2.000000001}}},
      {"bayes worked", bayes_action_minimum_expected_loss,
       {{"losses", matrix({{0, 10}, {5, 0}})}, {"probabilities", floats({0.3, 0.7})}},
       {List("expected_losses", {7.0, 1.5}), Int("bayes_action", 2), {"bayes_risk", 1.5}}},
      {"bayes three states", bayes_action_minimum_expected_loss,
       {{"losses", matrix({{0, 4, 8}, {2, 2, 2}})}, {"probabilities", floats({0.5, 0.3, 0.2})}},
       {List("expected_losses", {2.8, 2.0}), Int("bayes_action", 2), {"bayes_risk", 2.0}}},
      {"bayes tie", bayes_action_minimum_expected_loss,
       {{"losses", matrix({{1, 2}, {2, 1}})}, {"probabilities", floats({0.5, 0.5})}},
       {List("expected_losses", {1.5, 1.5}), Int("bayes_action", 1), {"bayes_risk", 1.5}}},
      {"evpi worked", expected_value_of_perfect_information, {{"payoffs", worked}, {"probabilities", floats({0.4, 0.6})}},
       {{"evpi", 24.0}, {"ev_with_perfect_information", 58.0}, {"best_expected_value", 34.0}}},
      {"evpi three states", expected_value_of_perfect_information,
       {{"payoffs", matrix({{5, 1, 0}, {3, 3, 3}})}, {"probabilities", floats({0.2, 0.5, 0.3})}},
       {{"evpi", 0.4}, {"ev_with_perfect_information", 3.4}, {"best_expected_value", 3.0}}},
      {"evpi one action", expected_value_of_perfect_information,
       {{"payoffs", matrix({{3, 7}})}, {"probabilities", floats({0.5, 0.5})}},
       {{"evpi", 0.0}, {"ev_with_perfect_information", 5.0}, {"best_expected_value", 5.0}}},
      {"evpi dominant action", expected_value_of_perfect_information,
       {{"payoffs", matrix({{4, 9}, {1, 2}})}, {"probabilities", floats({0.25, 0.75})}},
       {{"evpi", 0.0}, {"ev_with_perfect_information", 7.75}, {"best_expected_value", 7.75}}},
      {"maximin worked", decision_criteria_under_uncertainty, {{"payoffs", three}, {"criterion", V::str("maximin")}},
       {List("scores", {-20.0, 30.0, 10.0}), Int("best_action", 2), {"criterion_value", 30.0}}},
      {"maximax", decision_criteria_under_uncertainty, {{"payoffs", three}, {"criterion", V::str("maximax")}},
       {List("scores", {100.0, 40.0, 60.0}), Int("best_action", 1), {"criterion_value", 100.0}}},
      {"laplace", decision_criteria_under_uncertainty, {{"payoffs", three}, {"criterion", V::str("laplace")}},
       {List("scores", {40.0, 35.0, 35.0}), Int("best_action", 1), {"criterion_value", 40.0}}},
      {"minimax regret", decision_criteria_under_uncertainty,
       {{"payoffs", matrix({{5, 1, 0}, {3, 3, 3}})}, {"criterion", V::str("minimax regret")}},
       {List("scores", {3.0, 2.0}), Int("best_action", 2), {"criterion_value", 2.0}}},
      {"hurwicz 0.6", decision_criteria_under_uncertainty,
       {{"payoffs", worked}, {"criterion", V::str("hurwicz")}, {"optimism", V(0.6)}},
       {List("scores", {52.0, 36.0}), Int("best_action", 1), {"criterion_value", 52.0}}},
      {"hurwicz 0 is maximin", decision_criteria_under_uncertainty,
       {{"payoffs", three}, {"criterion", V::str("hurwicz")}, {"optimism", V(0)}},
       {List("scores", {-20.0, 30.0, 10.0}), Int("best_action", 2), {"criterion_value", 30.0}}},
      {"hurwicz 1 is maximax", decision_criteria_under_uncertainty,
       {{"payoffs", three}, {"criterion", V::str("hurwicz")}, {"optimism", V(1)}},
       {List("scores", {100.0, 40.0, 60.0}), Int("best_action", 1), {"criterion_value", 100.0}}},
      {"optimism ignored", decision_criteria_under_uncertainty,
       {{"payoffs", three}, {"criterion", V::str("maximin")}, {"optimism", V(1.7)}},
       {List("scores", {-20.0, 30.0, 10.0}), Int("best_action", 2), {"criterion_value", 30.0}}},
      {"laplace tie", decision_criteria_under_uncertainty,
       {{"payoffs", matrix({{1, 3}, {3, 1}})}, {"criterion", V::str("laplace")}},
       {List("scores", {2.0, 2.0}), Int("best_action", 1), {"criterion_value", 2.0}}},
      {"regret tie", decision_criteria_under_uncertainty,
       {{"payoffs", matrix({{1, 3}, {3, 1}})}, {"criterion", V::str("minimax regret")}},
       {List("scores", {2.0, 2.0}), Int("best_action", 1), {"criterion_value", 2.0}}},
      {"regret one action", decision_criteria_under_uncertainty,
       {{"payoffs", matrix({{4, 1}})}, {"criterion", V::str("minimax regret")}},
       {List("scores", {0.0}), Int("best_action", 1), {"criterion_value", 0.0}}},
      {"threshold worked", treatment_threshold, {{"loss_fp", V(1.0)}, {"loss_fn", V(9.0)}, {"probability", V(0.15)}},
       {{"threshold", 0.1}, Text("decision", "treat")}},
      {"threshold no p", treatment_threshold, {{"loss_fp", V(20.0)}, {"loss_fn", V(80.0)}},
       {{"threshold", 0.2}, None("decision")}},
      {"threshold below", treatment_threshold, {{"loss_fp", V(1.0)}, {"loss_fn", V(9.0)}, {"probability", V(0.05)}},
       {{"threshold", 0.1}, Text("decision", "do not treat")}},
      {"indifferent", treatment_threshold, {{"loss_fp", V(1.0)}, {"loss_fn", V(3.0)}, {"probability", V(0.25)}},
       {{"threshold", 0.25}, Text("decision", "indifferent")}},
      // The comparison uses the unrounded third, which lies above its 12-digit text.
      {"third", treatment_threshold, {{"loss_fp", V(1.0)}, {"loss_fn", V(2.0)}, {"probability", V(0.333333333333)}},
       {{"threshold", 0.333333333333}, Text("decision", "do not treat")}},
      {"p 0", treatment_threshold, {{"loss_fp", V(1.0)}, {"loss_fn", V(2.0)}, {"probability", V(0)}},
       {{"threshold", 0.333333333333}, Text("decision", "do not treat")}},
      {"p 1", treatment_threshold, {{"loss_fp", V(1.0)}, {"loss_fn", V(2.0)}, {"probability", V(1)}},
       {{"threshold", 0.333333333333}, Text("decision", "treat")}},
      {"break-even worked", break_even_probability, {{"payoffs", worked}},
       {{"break_even", 0.454545454545}, Int("preferred_above", 1), {"expected_value_at_break_even", 34.5454545455}}},
      {"break-even 0.25", break_even_probability, {{"payoffs", matrix({{50, 0}, {20, 10}})}},
       {{"break_even", 0.25}, Int("preferred_above", 1), {"expected_value_at_break_even", 12.5}}},
      {"break-even 0.5", break_even_probability, {{"payoffs", matrix({{0, 10}, {10, 0}})}},
       {{"break_even", 0.5}, Int("preferred_above", 2), {"expected_value_at_break_even", 5.0}}},
  });
}

// Several rows carry two faults at once, and the expected message fixes which check runs first.
// Losses of -1 and -1 with probability 2 must name the false positive; with a valid false-positive
// loss, the false negative must be named before the probability. Reordering the checks in an entry
// changes these messages even though the input is still refused.
TEST(DecisionEntries, Refusals) {
  V worked = matrix({{100, -20}, {40, 30}});
  // Rows of two and one numbers. It is paired with a probability argument of 7.0 and with an
  // unknown criterion, so the shape of the matrix must be checked before either of them.
  V ragged = V::list({floats({1, 2}), floats({3})});
  const char* no_cross =
      "one action is at least as good for every probability: there is no break-even point in (0, 1)";
  // Equal slopes, whether the lines are apart or the same. The rows {0.3, 0.1} and {0.2, 0.0} do
  // not belong here: both slopes read 0.2 in decimal, but 0.3 - 0.1 and 0.2 differ as doubles, so
  // the lines cross far outside (0, 1) and the other message is expected.
  const char* parallel = "the two actions' expected values never cross (parallel lines)";
  // The string joined from kSumTo1 is a temporary that lives until this whole call ends, so its
  // c_str() must not be kept in a table that outlives the statement. The probabilities 1.2 and
  // -0.2 add up to 1, which leaves the sign check as the one that can refuse them. Criterion names
  // must match exactly: a capital letter or a doubled blank is refused.
  run_refused({
      {"not a matrix", expected_value_decision, {{"payoffs", V(3.0)}, {"probabilities", floats({1})}},
       "the payoff matrix must be a matrix (rows of numbers)"},
      {"loss not a matrix", bayes_action_minimum_expected_loss, {{"losses", V::list({})}, {"probabilities", floats({1})}},
       "the loss matrix must be a matrix (rows of numbers)"},
      {"nan entry", expected_value_decision,
       {{"payoffs", matrix({{1, std::nan("")}})}, {"probabilities", floats({0.5, 0.5})}},
       "the payoff matrix must be a finite number"},
      {"ragged before probabilities", expected_value_decision, {{"payoffs", ragged}, {"probabilities", V(7.0)}},
       "the payoff matrix must be rectangular"},
      {"probabilities not list", expected_value_decision, {{"payoffs", worked}, {"probabilities", V(0.5)}},
       "the state probabilities must be a list of numbers"},
      {"no probabilities", expected_value_decision, {{"payoffs", worked}, {"probabilities", floats({})}},
       "the state probabilities needs at least 1 values"},
      {"count", expected_value_decision,
       {{"payoffs", matrix({{1, 2, 3}})}, {"probabilities", floats({0.5, 0.5})}},
       "the state probabilities must have 3 values (one per entry of the other list)"},
      {"negative before sum", expected_value_decision, {{"payoffs", worked}, {"probabilities", floats({1.2, -0.2})}},
       "the state probabilities must not be negative"},
      {"sum 0.8", expected_value_decision, {{"payoffs", worked}, {"probabilities", floats({0.4, 0.4})}},
       (std::string(kSumTo1) + "0.8)").c_str()},
      {"sum 1.2", expected_value_of_perfect_information, {{"payoffs", worked}, {"probabilities", floats({0.3, 0.9})}},
       "the state probabilities must sum to 1 (they sum to 1.2)"},
      {"criterion case", decision_criteria_under_uncertainty, {{"payoffs", worked}, {"criterion", V::str("Maximin")}},
       "criterion must be one of maximin, maximax, laplace, minimax regret, hurwicz"},
      {"criterion blanks", decision_criteria_under_uncertainty,
       {{"payoffs", worked}, {"criterion", V::str("minimax  regret")}},
       "criterion must be one of maximin, maximax, laplace, minimax regret, hurwicz"},
      {"matrix before criterion", decision_criteria_under_uncertainty,
       {{"payoffs", ragged}, {"criterion", V::str("nope")}}, "the payoff matrix must be rectangular"},
      {"hurwicz without alpha", decision_criteria_under_uncertainty,
       {{"payoffs", worked}, {"criterion", V::str("hurwicz")}},
       "the Hurwicz criterion needs the optimism coefficient alpha (0 to 1)"},
      {"hurwicz alpha bool", decision_criteria_under_uncertainty,
       {{"payoffs", worked}, {"criterion", V::str("hurwicz")}, {"optimism", V::boolean(true)}},
       "the optimism coefficient must be a finite number"},
      {"hurwicz alpha 1.5", decision_criteria_under_uncertainty,
       {{"payoffs", worked}, {"criterion", V::str("hurwicz")}, {"optimism", V(1.5)}},
       "the optimism coefficient must be a probability between 0 and 1"},
      {"fp -1", treatment_threshold, {{"loss_fp", V(-1.0)}, {"loss_fn", V(-1.0)}, {"probability", V(2.0)}},
       "the loss of a false positive must be positive"},
      {"fp 0", treatment_threshold, {{"loss_fp", V(0)}, {"loss_fn", V(1.0)}}, "the loss of a false positive must be positive"},
      {"fp nan", treatment_threshold, {{"loss_fp", V(std::nan(""))}, {"loss_fn", V(1.0)}},
       "the loss of a false positive must be a finite number"},
      {"fn", treatment_threshold, {{"loss_fp", V(1.0)}, {"loss_fn", V(0.0)}, {"probability", V(2.0)}},
       "the loss of a false negative must be positive"},
      {"p text", treatment_threshold, {{"loss_fp", V(1.0)}, {"loss_fn", V(1.0)}, {"probability", V::str("x")}},
       "the probability of the condition must be a finite number"},
      {"p 1.5", treatment_threshold, {{"loss_fp", V(1.0)}, {"loss_fn", V(1.0)}, {"probability", V(1.5)}},
       "the probability of the condition must be a probability between 0 and 1"},
      {"crossing below 0", break_even_probability, {{"payoffs", matrix({{100, 50}, {40, 30}})}}, no_cross},
      {"crossing at 1", break_even_probability, {{"payoffs", matrix({{10, 0}, {10, 5}})}}, no_cross},
      {"parallel", break_even_probability, {{"payoffs", matrix({{10, 0}, {20, 10}})}}, parallel},
      {"coinciding", break_even_probability, {{"payoffs", matrix({{3, 1}, {3, 1}})}}, parallel},
      {"parallel test is exact", break_even_probability, {{"payoffs", matrix({{0.3, 0.1}, {0.2, 0.0}})}}, no_cross},
      {"3 x 3", break_even_probability, {{"payoffs", matrix({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}})}},
       "the payoff matrix must have 2 rows"},
      {"2 x 3", break_even_probability, {{"payoffs", matrix({{1, 2, 3}, {4, 5, 6}})}},
       "the payoff matrix must have 2 columns"},
  });
}

// The plain arithmetic puts the crossing of [[0.1, 0.3], [0.1, 0.7]] at the double just
// below 1 and would answer "1", though the lines meet exactly at 1 (action 2 is never
// worse): it is refused like any crossing at an end.
TEST(DecisionEntries, BreakEvenAtAnEndByRoundingIsRefused) {
  // The two lines are 0.3 - 0.2p and 0.7 - 0.6p, which meet where 0.4p = 0.4. Both rows hold the
  // same double 0.1 for the first state, so the meeting point at p = 1 is exact and not a matter
  // of rounding.
  EXPECT_EQ(value_error(break_even_probability(V::dict({{"payoffs", matrix({{0.1, 0.3}, {0.1, 0.7}})}}).py())),
            "one action is at least as good for every probability: there is no break-even point in (0, 1)");
}

// Payoffs of opposite sign near the top of the double range: differences overflow.
TEST(DecisionEntries, PayoffsNearTheEndsOfTheDoubleRange) {
  // The difference of the two entries in a column is 2e308, above the largest double of about
  // 1.8e308, although each entry and each answer below is representable.
  V wide = matrix({{1e308, -1e308}, {-1e308, 1e308}});
  V half = floats({0.5, 0.5});
  // Each action averages 1e308 and -1e308 to 0, while the best entry of each state is 1e308, so
  // perfect information is worth 1e308. The lines cross at 0.5 by symmetry, and action 1 gains as
  // the first state becomes likelier.
  run_solved({
      {"evpi", expected_value_of_perfect_information, {{"payoffs", wide}, {"probabilities", half}},
       {{"evpi", 1e308}, {"ev_with_perfect_information", 1e308}, {"best_expected_value", 0.0}}},
      {"break-even", break_even_probability, {{"payoffs", wide}},
       {{"break_even", 0.5}, Int("preferred_above", 1), {"expected_value_at_break_even", 0.0}}},
  });
  // Here the score itself would be 2e308, so no rearranged arithmetic can give an answer, and a
  // refusal with the reason is expected in place of infinity.
  run_refused({{"regret", decision_criteria_under_uncertainty,
                {{"payoffs", wide}, {"criterion", V::str("minimax regret")}},
                "a regret lies beyond the range of numbers: the payoffs are too far apart (more than about 1.8e308)"}});
}

// An absent required key surfaces as a Key error, not a Value error. The runner turns just Value
// errors into invalid input, so this one ends as an internal failure. An optional key behaves
// differently: treatment_threshold without a probability still answers, with the decision None.
TEST(DecisionEntries, MissingRequiredInputIsAnInternalFailure) {
  EXPECT_EQ(error_kind(expected_value_decision(V::dict({{"payoffs", matrix({{1, 2}})}}).py())), "Key");
  EXPECT_EQ(error_kind(treatment_threshold(V::dict({{"loss_fp", V(1.0)}}).py())), "Key");
}

// An exact test, the identity matrix, must reach the value of perfect information, 24; a single
// signal that is certain in both states must be worth 0. A signal with an all-zero row has
// probability 0 and gets action 0, which cannot be mistaken for a real action because those start
// at 1.
TEST(InformationValueEntries, StatedCases) {
  // Likelihood rows are signals and columns are states. With the likelihoods {0.8, 0.3} and {0.2,
  // 0.7}, signal 1 has joint weights 0.32 and 0.18, giving 28.4 for action 1 against 18.2; signal
  // 2 has 0.08 and 0.42, giving 15.8 for action 2 against -0.4. The sum is 44.2, which is 10.2
  // above the 34 reached without a signal.
  V worked = matrix({{100, -20}, {40, 30}});
  V priors = floats({0.4, 0.6});
  // Under log utility the certainty equivalent is the weighted geometric mean: sqrt(100 * 400) =
  // 200 against an expected 250 leaves a premium of 50. Under exponential utility with tolerance
  // 500, outcomes 1000 and 0 give E[exp(-x/R)] = (e^-2 + 1) / 2 = 0.567668; the utility is 1 minus
  // that, and the equivalent is -500 ln 0.567668 = 283.11.
  run_solved({
      {"evsi worked", expected_value_of_sample_information,
       {{"payoffs", worked}, {"priors", priors}, {"likelihoods", matrix({{0.8, 0.3}, {0.2, 0.7}})}},
       {{"evsi", 10.2}, {"ev_with_information", 44.2}, {"ev_without_information", 34.0},
        List("signal_probabilities", {0.5, 0.5}), Ints("best_action_per_signal", {1, 2})}},
      {"evsi 2", expected_value_of_sample_information,
       {{"payoffs", matrix({{50, -10}, {0, 0}})}, {"priors", floats({0.5, 0.5})},
        {"likelihoods", matrix({{0.9, 0.2}, {0.1, 0.8}})}},
       {{"evsi", 1.5}, {"ev_with_information", 21.5}, {"ev_without_information", 20.0},
        List("signal_probabilities", {0.55, 0.45}), Ints("best_action_per_signal", {1, 2})}},
      {"perfect test", expected_value_of_sample_information,
       {{"payoffs", worked}, {"priors", priors}, {"likelihoods", matrix({{1, 0}, {0, 1}})}},
       {{"evsi", 24.0}, {"ev_with_information", 58.0}, {"ev_without_information", 34.0},
        List("signal_probabilities", {0.4, 0.6}), Ints("best_action_per_signal", {1, 2})}},
      {"impossible signal", expected_value_of_sample_information,
       {{"payoffs", worked}, {"priors", priors}, {"likelihoods", matrix({{0.8, 0.3}, {0.2, 0.7}, {0, 0}})}},
       {{"evsi", 10.2}, {"ev_with_information", 44.2}, {"ev_without_information", 34.0},
        List("signal_probabilities", {0.5, 0.5, 0.0}), Ints("best_action_per_signal", {1, 2, 0})}},
      {"all tied", expected_value_of_sample_information,
       {{"payoffs", matrix({{10, 10}, {10, 10}})}, {"priors", priors}, {"likelihoods", matrix({{0.8, 0.3}, {0.2, 0.7}})}},
       {{"evsi", 0.0}, {"ev_with_information", 10.0}, {"ev_without_information", 10.0},
        List("signal_probabilities", {0.5, 0.5}), Ints("best_action_per_signal", {1, 1})}},
      {"one signal", expected_value_of_sample_information,
       {{"payoffs", worked}, {"priors", priors}, {"likelihoods", matrix({{1, 1}})}},
       {{"evsi", 0.0}, {"ev_with_information", 34.0}, {"ev_without_information", 34.0},
        List("signal_probabilities", {1.0}), Ints("best_action_per_signal", {2})}},
      {"ce log worked", certainty_equivalent_log_utility,
       {{"outcomes", floats({100, 400})}, {"probabilities", floats({0.5, 0.5})}},
       {{"expected_log_utility", 5.29831736655}, {"certainty_equivalent", 200.0}, {"risk_premium", 50.0},
        {"expected_value", 250.0}}},
      {"ce log three", certainty_equivalent_log_utility,
       {{"outcomes", floats({50, 100, 200})}, {"probabilities", floats({0.25, 0.5, 0.25})}},
       {{"expected_log_utility", 4.60517018599}, {"certainty_equivalent", 100.0}, {"risk_premium", 12.5},
        {"expected_value", 112.5}}},
      {"ce exp worked", certainty_equivalent_exponential_utility,
       {{"outcomes", floats({1000, 0})}, {"probabilities", floats({0.5, 0.5})}, {"risk_tolerance", V(500.0)}},
       {{"expected_utility", 0.432332358382}, {"certainty_equivalent", 283.109584758},
        {"risk_premium", 216.890415242}, {"expected_value", 500.0}}},
      {"ce exp three", certainty_equivalent_exponential_utility,
       {{"outcomes", floats({200, 50, -100})}, {"probabilities", floats({0.3, 0.5, 0.2})}, {"risk_tolerance", V(250.0)}},
       {{"expected_utility", 0.157470994698}, {"certainty_equivalent", 42.8367974224},
        {"risk_premium", 22.1632025776}, {"expected_value", 65.0}}},
      {"ce exp sure", certainty_equivalent_exponential_utility,
       {{"outcomes", floats({1000, 0})}, {"probabilities", floats({1, 0})}, {"risk_tolerance", V(500.0)}},
       {{"expected_utility", 0.864664716763}, {"certainty_equivalent", 1000.0}, {"risk_premium", 0.0},
        {"expected_value", 1000.0}}},
  });
}

// A sure lottery has no risk premium; E[x] - exp(E[ln x]) of [100, 100] comes out as
// about -4.3e-14 from the roundings of ln and exp, a negative premium no concave utility
// can have.
TEST(InformationValueEntries, SureLotteryHasZeroRiskPremium) {
  // The premium is compared exactly and with its sign, so a tiny negative remainder fails, and so
  // does -0.0. The exponential case is the harder one: its utility 1 - exp(-100/7) lies close to
  // 1, yet the certainty equivalent must still come back as exactly 100.
  run_solved({
      {"log", certainty_equivalent_log_utility, {{"outcomes", floats({100, 100})}, {"probabilities", floats({0.5, 0.5})}},
       {{"expected_log_utility", 4.60517018599}, {"certainty_equivalent", 100.0}, {"risk_premium", 0.0},
        {"expected_value", 100.0}}},
      {"log 3", certainty_equivalent_log_utility,
       {{"outcomes", floats({3, 3, 3})}, {"probabilities", floats({0.2, 0.3, 0.5})}},
       {{"expected_log_utility", 1.09861228867}, {"certainty_equivalent", 3.0}, {"risk_premium", 0.0},
        {"expected_value", 3.0}}},
      {"exponential", certainty_equivalent_exponential_utility,
       {{"outcomes", floats({100, 100})}, {"probabilities", floats({0.5, 0.5})}, {"risk_tolerance", V(7.0)}},
       {{"expected_utility", 0.999999375125}, {"certainty_equivalent", 100.0}, {"risk_premium", 0.0},
        {"expected_value", 100.0}}},
  });
}

// For sample information the order is payoffs, then priors, then likelihoods. The first rows pass
// 1.0 as the likelihoods, which is no matrix, and still expect the message about the payoffs or
// the priors.
TEST(InformationValueEntries, Refusals) {
  V worked = matrix({{100, -20}, {40, 30}});
  V priors = floats({0.4, 0.6});
  // One message serves both faults of a column. The entries 0.8 and 0.3 sum to 1.1; the entries
  // 1.2 and -0.2 sum to 1 but are no probabilities, so testing the sum alone would let them
  // through.
  const char* columns = "each column of the likelihood matrix (P(signal | state)) must sum to 1";
  V half = floats({0.5, 0.5});
  // Priors of 0.5 and 0.5 + 1e-7 miss the 1e-9 tolerance, but the sum is printed with few digits,
  // so the refusal reads "they sum to 1"; that text is expected as it stands. A wealth of 0 is
  // refused like a negative one because its logarithm is not finite. The risk tolerance must be a
  // number, so the text "5" is not converted.
  run_refused({
      {"evsi payoffs", expected_value_of_sample_information,
       {{"payoffs", V::list({floats({1}), floats({1, 2})})}, {"priors", priors}, {"likelihoods", V(1.0)}},
       "the payoff matrix must be rectangular"},
      {"evsi prior count", expected_value_of_sample_information,
       {{"payoffs", worked}, {"priors", floats({0.2, 0.3, 0.5})}, {"likelihoods", V(1.0)}},
       "the state probabilities must have 2 values (one per entry of the other list)"},
      {"evsi prior sum hidden by 6 digits", expected_value_of_sample_information,
       {{"payoffs", worked}, {"priors", floats({0.5, 0.5 + 1e-7})}, {"likelihoods", V(1.0)}},
       "the state probabilities must sum to 1 (they sum to 1)"},
      {"evsi likelihood not matrix", expected_value_of_sample_information,
       {{"payoffs", worked}, {"priors", priors}, {"likelihoods", V(1.0)}},
       "the likelihood matrix must be a matrix (rows of numbers)"},
      {"evsi likelihood inf", expected_value_of_sample_information,
       {{"payoffs", worked}, {"priors", priors}, {"likelihoods", matrix({{INFINITY, 0}})}},
       "the likelihood matrix must be a finite number"},
      {"evsi likelihood columns", expected_value_of_sample_information,
       {{"payoffs", worked}, {"priors", priors}, {"likelihoods", matrix({{0.8, 0.3, 0}, {0.2, 0.7, 1}})}},
       "the likelihood matrix must have 2 columns"},
      {"evsi column sum", expected_value_of_sample_information,
       {{"payoffs", worked}, {"priors", priors}, {"likelihoods", matrix({{0.8, 0.3}, {0.3, 0.7}})}}, columns},
      {"evsi column negative", expected_value_of_sample_information,
       {{"payoffs", worked}, {"priors", priors}, {"likelihoods", matrix({{1.2, 0.3}, {-0.2, 0.7}})}}, columns},
      {"outcomes not list", certainty_equivalent_log_utility, {{"outcomes", V(1.0)}, {"probabilities", half}},
       "the outcomes must be a list of numbers"},
      {"one outcome", certainty_equivalent_log_utility, {{"outcomes", floats({1})}, {"probabilities", half}},
       "the outcomes needs at least 2 values"},
      {"three outcomes", certainty_equivalent_exponential_utility,
       {{"outcomes", floats({1, 2, 3})}, {"probabilities", half}, {"risk_tolerance", V(1.0)}},
       "the probabilities must have 3 values (one per entry of the other list)"},
      {"probabilities sum", certainty_equivalent_log_utility,
       {{"outcomes", floats({1, 2})}, {"probabilities", floats({0.5, 0.6})}},
       "the probabilities must sum to 1 (they sum to 1.1)"},
      {"negative wealth", certainty_equivalent_log_utility, {{"outcomes", floats({-100, 400})}, {"probabilities", half}},
       "logarithmic utility needs positive outcomes (wealth levels)"},
      {"zero wealth", certainty_equivalent_log_utility, {{"outcomes", floats({0, 400})}, {"probabilities", half}},
       "logarithmic utility needs positive outcomes (wealth levels)"},
      {"R -5", certainty_equivalent_exponential_utility,
       {{"outcomes", floats({1, 2})}, {"probabilities", half}, {"risk_tolerance", V(-5.0)}},
       "the risk tolerance must be positive"},
      {"R 0", certainty_equivalent_exponential_utility,
       {{"outcomes", floats({1, 2})}, {"probabilities", half}, {"risk_tolerance", V(0)}},
       "the risk tolerance must be positive"},
      {"R text", certainty_equivalent_exponential_utility,
       {{"outcomes", floats({1, 2})}, {"probabilities", half}, {"risk_tolerance", V::str("5")}},
       "the risk tolerance must be a finite number"},
  });
}

// Where E[exp(-x/R)] leaves the double range the expected utility has no value to show;
// the lottery is refused with the reason instead of failing inside the arithmetic.
TEST(InformationValueEntries, UtilityBeyondTheDoubleRangeIsRefused) {
  // Expected when outcome / tolerance is far below zero. At -1000 / 1 the ratio is an ordinary
  // number, but exp(1000) is not representable, since the exponential leaves the doubles near
  // 709.8.
  const char* deep =
      "the expected utility lies beyond the range of numbers: the outcomes reach too far below zero for "
      "this risk tolerance";
  // Expected when the ratio itself overflows upwards: 1e300 / 1e-300 would be 1e600. The same
  // overflow with a negative outcome takes the other message, so the sign of the outcome decides
  // which reason is given.
  const char* ratio =
      "the outcomes are too large against the risk tolerance: outcome / risk tolerance lies beyond the "
      "range of numbers";
  V half = floats({0.5, 0.5});
  run_refused({
      {"loss of 1000 R", certainty_equivalent_exponential_utility,
       {{"outcomes", floats({-1000, 0})}, {"probabilities", half}, {"risk_tolerance", V(1.0)}}, deep},
      {"ratio overflows negative", certainty_equivalent_exponential_utility,
       {{"outcomes", floats({-1e300, 0})}, {"probabilities", half}, {"risk_tolerance", V(1e-300)}}, deep},
      {"ratio overflows positive", certainty_equivalent_exponential_utility,
       {{"outcomes", floats({1e300, 2e300})}, {"probabilities", half}, {"risk_tolerance", V(1e-300)}}, ratio},
  });
  // An outcome of probability 0 takes no part, however far out it lies.
  run_solved({{"zero-probability outcome", certainty_equivalent_exponential_utility,
               {{"outcomes", floats({-1e300, 5})}, {"probabilities", floats({0, 1})}, {"risk_tolerance", V(1e-300)}},
               {{"expected_utility", 1.0}, {"certainty_equivalent", 5.0}, {"risk_premium", 0.0},
                {"expected_value", 5.0}}}});
}

// The integral is the width times the mean, with the standard error taken from the n - 1 variance:
// values 1 and 3 on [0, 2] give 2 * 2 = 4 and 2 * sqrt(2) / sqrt(2) = 2. The draws are (z * sigma
// / half_width)^2 as a whole number: 39.199^2 = 1536.6 is expected as 1537, while a requirement of
// about 4e-10 draws is expected as 0. An absent level must give the same answer as 0.95.
TEST(MonteCarloEntries, StatedCases) {
  // Importance weights are target / proposal: 0.5 / 0.25 = 2 and 0.5 / 0.75 = 0.667. The estimate
  // divides by their sum, 0.667 / 2.667 = 0.25, the unnormalized one by the count, 0.667 / 2 =
  // 0.333, and the effective size is 2.667^2 / 4.444 = 1.6. For control variates,
  // variance_reduction holds the share of variance that remains, 1 - r^2: with r = -0.5 it is
  // 0.75, and with a perfect control it is 0.
  run_solved({
      {"integral worked", monte_carlo_integration, {{"values", floats({1, 3})}, {"lower", V(0)}, {"upper", V(2)}},
       {{"estimate", 4.0}, {"standard_error", 2.0}, Int("n", 2)}},
      {"integral 4", monte_carlo_integration,
       {{"values", floats({1.2, 0.8, 1.9, 1.4})}, {"lower", V(0.0)}, {"upper", V(2.0)}},
       {{"estimate", 2.65}, {"standard_error", 0.457347424467}, Int("n", 4)}},
      {"integral 1..4", monte_carlo_integration, {{"values", floats({3, 5, 4, 6})}, {"lower", V(1.0)}, {"upper", V(4.0)}},
       {{"estimate", 13.5}, {"standard_error", 1.9364916731}, Int("n", 4)}},
      {"equal values", monte_carlo_integration, {{"values", floats({2, 2})}, {"lower", V(0.0)}, {"upper", V(1.0)}},
       {{"estimate", 2.0}, {"standard_error", 0.0}, Int("n", 2)}},
      {"draws worked", monte_carlo_sample_size, {{"sigma", V(10.0)}, {"half_width", V(0.5)}, {"level", V(0.95)}},
       {Int("draws", 1537), {"z", 1.95996398454}, {"standard_error_target", 0.255106728462}}},
      {"draws default level", monte_carlo_sample_size, {{"sigma", V(10.0)}, {"half_width", V(0.5)}},
       {Int("draws", 1537), {"z", 1.95996398454}, {"standard_error_target", 0.255106728462}}},
      {"draws 99", monte_carlo_sample_size, {{"sigma", V(2.0)}, {"half_width", V(0.05)}, {"level", V(0.99)}},
       {Int("draws", 10616), {"z", 2.57582930355}, {"standard_error_target", 0.0194112241565}}},
      {"draws 0", monte_carlo_sample_size, {{"sigma", V(0.00001)}, {"half_width", V(1.0)}},
       {Int("draws", 0), {"z", 1.95996398454}, {"standard_error_target", 0.510213456925}}},
      {"is worked", importance_sampling_estimate,
       {{"values", floats({0, 1})}, {"target_density", floats({0.5, 0.5})}, {"proposal_density", floats({0.25, 0.75})}},
       {{"estimate", 0.25}, {"unnormalized_estimate", 0.333333333333}, {"effective_sample_size", 1.6}}},
      {"is 3", importance_sampling_estimate,
       {{"values", floats({1, 2, 3})}, {"target_density", floats({0.2, 0.5, 0.3})},
        {"proposal_density", floats({0.4, 0.4, 0.2})}},
       {{"estimate", 2.30769230769}, {"unnormalized_estimate", 2.5}, {"effective_sample_size", 2.6}}},
      {"is equal", importance_sampling_estimate,
       {{"values", floats({5, 7})}, {"target_density", floats({1, 1})}, {"proposal_density", floats({1, 1})}},
       {{"estimate", 6.0}, {"unnormalized_estimate", 6.0}, {"effective_sample_size", 2.0}}},
      {"is unnormalised", importance_sampling_estimate,
       {{"values", floats({5, 7})}, {"target_density", floats({2, 4})}, {"proposal_density", floats({1, 1})}},
       {{"estimate", 6.33333333333}, {"unnormalized_estimate", 19.0}, {"effective_sample_size", 1.8}}},
      {"is zero target", importance_sampling_estimate,
       {{"values", floats({5, 7})}, {"target_density", floats({0, 1})}, {"proposal_density", floats({1, 1})}},
       {{"estimate", 7.0}, {"unnormalized_estimate", 3.5}, {"effective_sample_size", 1.0}}},
      {"cv worked", control_variate_estimate,
       {{"y", floats({1, 2, 3})}, {"c", floats({1, 2, 3})}, {"control_mean", V(2.5)}},
       {{"estimate", 2.5}, {"coefficient", 1.0}, {"plain_estimate", 2.0}, {"variance_reduction", 0.0}}},
      {"cv no correction", control_variate_estimate,
       {{"y", floats({2.1, 3.9, 6.2, 8.1})}, {"c", floats({1, 2, 3, 4})}, {"control_mean", V(2.5)}},
       {{"estimate", 5.075}, {"coefficient", 2.03}, {"plain_estimate", 5.075}, {"variance_reduction", 0.00208257658312}}},
      {"cv 131", control_variate_estimate,
       {{"y", floats({1, 2, 2, 3})}, {"c", floats({0.1, 0.4, 0.5, 0.9})}, {"control_mean", V(0.5)}},
       {{"estimate", 2.06106870229}, {"coefficient", 2.4427480916}, {"plain_estimate", 2.0},
        {"variance_reduction", 0.0229007633588}}},
      {"cv negative", control_variate_estimate,
       {{"y", floats({3, 1, 2})}, {"c", floats({1, 2, 3})}, {"control_mean", V(2.0)}},
       {{"estimate", 2.0}, {"coefficient", -0.5}, {"plain_estimate", 2.0}, {"variance_reduction", 0.75}}},
      {"cv tenths", control_variate_estimate,
       {{"y", floats({1, 2, 3})}, {"c", floats({0.1, 0.1, 0.1})}, {"control_mean", V(0.5)}},
       {{"estimate", 2.0}, {"coefficient", 0.0}, {"plain_estimate", 2.0}, {"variance_reduction", 1.0}}},
  });
}

// c = 0.3 y exactly in decimal: r^2 rounds to one unit above 1 and 1 - r^2 would show
// -2^-52, a negative share of variance.
TEST(MonteCarloEntries, ExactLinearControlLeavesNoVariance) {
  // The control mean is 0.1275 against a known 0.1 and the coefficient is 1 / 0.3, so the estimate
  // is 0.425 - 3.3333 * 0.0275 = 0.33333. The remaining variance must be 0.0 with a positive sign.
  run_solved({{"three tenths", control_variate_estimate,
               {{"y", floats({0.3, 0.1, 0.9, 0.4})}, {"c", floats({0.09, 0.03, 0.27, 0.12})}, {"control_mean", V(0.1)}},
               {{"estimate", 0.333333333333}, {"coefficient", 3.33333333333}, {"plain_estimate", 0.425},
                {"variance_reduction", 0.0}}}});
}

// A level so small that 1 + level rounds to 1 would make z exactly 0 and the target
// standard error a division by zero; z is then level sqrt(pi/2) to the last bit.
// A ratio sigma / half-width whose square leaves the double range is refused.
TEST(MonteCarloEntries, ExtremeSampleSizeInputs) {
  // With sigma and half-width both 1, the target standard error is 1 / z = 7.98e16, finite because
  // z is tiny and not 0. The draws are z^2, about 1.6e-34, expected as 0.
  run_solved({{"level 1e-17", monte_carlo_sample_size,
               {{"sigma", V(1.0)}, {"half_width", V(1.0)}, {"level", V(1e-17)}},
               {Int("draws", 0), {"z", 1.25331413732e-17}, {"standard_error_target", 7.97884560803e+16}}}});
  // The largest level below 1: (1 + level) / 2 rounds to 1, z comes from the lower tail.
  run_solved({{"level 1 - 2^-53", monte_carlo_sample_size,
               {{"sigma", V(1.0)}, {"half_width", V(1.0)}, {"level", V(std::nextafter(1.0, 0.0))}},
               {Int("draws", 69), {"z", 8.29236107581}, {"standard_error_target", 0.12059291568}}}});
  // Both ways out of the range share this message: 1e200 / 1e-10 = 1e210 is representable but its
  // square is not, and 1e308 / 1e-308 overflows already in the division.
  const char* beyond =
      "the required number of draws lies beyond the range of numbers: the half-width is too small against "
      "the standard deviation";
  run_refused({
      {"square overflows", monte_carlo_sample_size, {{"sigma", V(1e200)}, {"half_width", V(1e-10)}}, beyond},
      {"ratio overflows", monte_carlo_sample_size, {{"sigma", V(1e308)}, {"half_width", V(1e-308)}}, beyond},
  });
  // A count past 64 bits is still an exact integer.
  PyResult big = monte_carlo_sample_size(V::dict({{"sigma", V(1e20)}, {"half_width", V(1.0)}}).py());
  // The value is read below, so a refusal has to stop the test here.
  ASSERT_TRUE(big.ok());
  V draws = V(big.value())["draws"];
  // The count is about 3.84 * 1e40, far above the 9.2e18 that a signed 64-bit integer holds. The
  // check is on the type: a float of that size, or a clipped 64-bit value, would fail it.
  EXPECT_TRUE(draws.is_bigint());
}

// A sigma and a half-width that are both 0 must be reported as the sigma, which fixes the order of
// those checks. A level of 95 is refused with a hint at 0.95 and is not read as a percentage.
TEST(MonteCarloEntries, Refusals) {
  // The limits must be finite and strictly increasing, so an infinite upper limit and equal limits
  // are refused with different messages. Importance sampling has one message for three faults: a
  // proposal density of 0 would be divided by, a negative target gives a negative weight, and
  // targets that are all 0 leave a weight sum of 0 to divide by. A control mean of None is refused
  // as a non-number.
  run_refused({
      {"values not list", monte_carlo_integration, {{"values", V(1.0)}, {"lower", V(0)}, {"upper", V(1)}},
       "the function values must be a list of numbers"},
      {"one value", monte_carlo_integration, {{"values", floats({1})}, {"lower", V(0)}, {"upper", V(1)}},
       "the function values needs at least 2 values"},
      {"lower", monte_carlo_integration, {{"values", floats({1, 2})}, {"lower", V::str("a")}, {"upper", V(1)}},
       "the lower limit must be a finite number"},
      {"upper", monte_carlo_integration, {{"values", floats({1, 2})}, {"lower", V(0)}, {"upper", V(INFINITY)}},
       "the upper limit must be a finite number"},
      {"reversed", monte_carlo_integration, {{"values", floats({1, 2})}, {"lower", V(2)}, {"upper", V(0)}},
       "the upper limit must exceed the lower limit"},
      {"equal limits", monte_carlo_integration, {{"values", floats({1, 2})}, {"lower", V(1)}, {"upper", V(1)}},
       "the upper limit must exceed the lower limit"},
      {"sigma", monte_carlo_sample_size, {{"sigma", V(0)}, {"half_width", V(0)}}, "the standard deviation must be positive"},
      {"half-width", monte_carlo_sample_size, {{"sigma", V(1)}, {"half_width", V(0)}}, "the half-width must be positive"},
      {"level nan", monte_carlo_sample_size, {{"sigma", V(1)}, {"half_width", V(1)}, {"level", V(std::nan(""))}},
       "level must be a finite number"},
      {"level 95", monte_carlo_sample_size, {{"sigma", V(1)}, {"half_width", V(1)}, {"level", V(95)}},
       "the credibility level must be strictly between 0 and 1 (0.95 for 95%)"},
      {"is proposal zero", importance_sampling_estimate,
       {{"values", floats({1, 2})}, {"target_density", floats({0.2, 0.5})}, {"proposal_density", floats({0.4, 0})}},
       "proposal densities must be positive and target densities non-negative (not all zero)"},
      {"is target negative", importance_sampling_estimate,
       {{"values", floats({1, 2})}, {"target_density", floats({-0.2, 0.5})}, {"proposal_density", floats({0.4, 1})}},
       "proposal densities must be positive and target densities non-negative (not all zero)"},
      {"is target all zero", importance_sampling_estimate,
       {{"values", floats({1, 2})}, {"target_density", floats({0, 0})}, {"proposal_density", floats({0.4, 1})}},
       "proposal densities must be positive and target densities non-negative (not all zero)"},
      {"is target count", importance_sampling_estimate,
       {{"values", floats({1, 2})}, {"target_density", floats({1, 1, 1})}, {"proposal_density", floats({1, 1})}},
       "the target densities must have 2 values (one per entry of the other list)"},
      {"is proposal empty", importance_sampling_estimate,
       {{"values", floats({1, 2})}, {"target_density", floats({1, 1})}, {"proposal_density", floats({})}},
       "the proposal densities needs at least 1 values"},
      {"cv constant control", control_variate_estimate,
       {{"y", floats({1, 2, 3})}, {"c", floats({1, 1, 1})}, {"control_mean", V(2.5)}},
       "the outputs and the control must both vary"},
      {"cv constant outputs", control_variate_estimate,
       {{"y", floats({0.3, 0.3, 0.3})}, {"c", floats({1, 2, 3})}, {"control_mean", V(2.5)}},
       "the outputs and the control must both vary"},
      {"cv two outputs", control_variate_estimate,
       {{"y", floats({1, 2})}, {"c", floats({1, 2})}, {"control_mean", V(2.5)}}, "the outputs needs at least 3 values"},
      {"cv control count", control_variate_estimate,
       {{"y", floats({1, 2, 3})}, {"c", floats({1, 2})}, {"control_mean", V(2.5)}},
       "the control values must have 3 values (one per entry of the other list)"},
      {"cv mean", control_variate_estimate,
       {{"y", floats({1, 2, 3})}, {"c", floats({1, 2, 3})}, {"control_mean", V::none()}},
       "the known control mean must be a finite number"},
  });
}

// A stratified estimate is the weighted sum of the means, 0.6 * 10 + 0.4 * 20 = 14, with standard
// error sqrt(0.36 * 4 / 30 + 0.16 * 25 / 20) = sqrt(0.248) = 0.498. A stratum of weight 0 adds
// nothing, whatever its mean and deviation, and a deviation of 0 is allowed.
TEST(SamplingEntries, StatedCases) {
  // A Halton coordinate mirrors the index's digits behind the point: 5 is 101 in base 2, giving
  // 0.625; 12 in base 3, giving 2/3 + 1/9 = 0.7778; and 10 in base 5, giving 1/25 = 0.04. Index 0
  // is the origin. At 10,000,000 the base 5 digits end in seven zeros, so that coordinate is just
  // 3 / 5^8 + 1 / 5^11 = 7.70048e-06. A whole float such as 5.0 is accepted as an index.
  run_solved({
      {"halton worked", halton_point, {{"index", V(5)}, {"dimension", V(3)}},
       {List("point", {0.625, 0.777777777778, 0.04}), List("bases", {2.0, 3.0, 5.0})}},
      {"halton 10", halton_point, {{"index", V(10)}, {"dimension", V(2)}},
       {List("point", {0.3125, 0.37037037037}), List("bases", {2.0, 3.0})}},
      {"halton origin", halton_point, {{"index", V(0)}, {"dimension", V(4)}},
       {List("point", {0.0, 0.0, 0.0, 0.0}), List("bases", {2.0, 3.0, 5.0, 7.0})}},
      {"halton 3.0", halton_point, {{"index", V(5.0)}, {"dimension", V(1.0)}}, {List("point", {0.625}), List("bases", {2.0})}},
      {"halton index 1, 20 bases", halton_point, {{"index", V(1)}, {"dimension", V(20)}},
       {List("point", {0.5, 0.333333333333, 0.2, 0.142857142857, 0.0909090909091, 0.0769230769231,
                       0.0588235294118, 0.0526315789474, 0.0434782608696, 0.0344827586207, 0.0322580645161,
                       0.027027027027, 0.0243902439024, 0.0232558139535, 0.0212765957447, 0.0188679245283,
                       0.0169491525424, 0.016393442623, 0.0149253731343, 0.0140845070423}),
        List("bases", {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61, 67, 71})}},
      {"halton largest index", halton_point, {{"index", V(10000000)}, {"dimension", V(20)}},
       {List("point", {0.00550991296768, 0.396917200732, 7.70048e-06, 0.521858281467, 0.959439417861,
                       0.814359580801, 0.299146612486, 0.833603264864, 0.634973158435, 0.606427265484,
                       0.67187462178, 0.286643001927, 0.459301785668, 0.147533022984, 0.977047893613,
                       0.263850457135, 0.537975224143, 0.433502016959, 0.741199856822, 0.0809234147084}),
        List("bases", {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61, 67, 71})}},
      {"halton 123456", halton_point, {{"index", V(123456)}, {"dimension", V(6)}},
       {List("point", {0.00890350341797, 0.150293259271, 0.26812416, 0.651098971153, 0.303854058652, 0.651948730517}),
        List("bases", {2, 3, 5, 7, 11, 13})}},
      {"strata worked", stratified_sampling_estimate,
       {{"weights", floats({0.6, 0.4})}, {"means", floats({10, 20})}, {"sds", floats({2, 5})}, {"sizes", floats({30, 20})}},
       {{"estimate", 14.0}, {"standard_error", 0.49799598392}}},
      {"strata 3", stratified_sampling_estimate,
       {{"weights", floats({0.5, 0.3, 0.2})}, {"means", floats({1, 2, 3})}, {"sds", floats({1, 1, 1})},
        {"sizes", floats({10, 10, 10})}},
       {{"estimate", 1.7}, {"standard_error", 0.194935886896}}},
      {"strata zero sd and weight", stratified_sampling_estimate,
       {{"weights", floats({1, 0})}, {"means", floats({4, 100})}, {"sds", floats({0, 9})}, {"sizes", floats({1, 5})}},
       {{"estimate", 4.0}, {"standard_error", 0.0}}},
      {"one stratum", stratified_sampling_estimate,
       {{"weights", floats({1})}, {"means", floats({3})}, {"sds", floats({2})}, {"sizes", floats({4})}},
       {{"estimate", 3.0}, {"standard_error", 1.0}}},
  });
}

TEST(SamplingEntries, Refusals) {
  // Shared by both conditions, so the row with a deviation of -1 and a size of 0 cannot show which
  // was found first.
  const char* strata = "standard deviations must be >= 0 and sample sizes whole numbers >= 1";
  // Spares the rows the four key names; the argument order is weights, means, deviations, sizes.
  auto strat = [](V w, V m, V s, V n) -> Args { return {{"weights", w}, {"means", m}, {"sds", s}, {"sizes", n}}; };
  // Valid as weights, means and deviations but not as sizes, because 0.5 is not a whole number.
  // Rows that pass it as the sizes and expect an earlier message therefore also show that the
  // sizes are judged last.
  V two = floats({0.5, 0.5});
  // The lower bounds are checked index first: -1 with dimension 0 names the index. The upper
  // bounds go the other way: index 20,000,000 with dimension 30 names the dimension. A boolean
  // does not pass as an index. Weights of 1 + 2e-9 lie outside the tolerance though the message
  // prints their sum as 1.
  run_refused({
      {"index -1 before dimension", halton_point, {{"index", V(-1)}, {"dimension", V(0)}},
       "the index must be a whole number >= 0"},
      {"index text", halton_point, {{"index", V::str("5")}, {"dimension", V(1)}}, "the index must be a finite number"},
      {"index bool", halton_point, {{"index", V::boolean(true)}, {"dimension", V(1)}}, "the index must be a finite number"},
      {"dimension 0", halton_point, {{"index", V(1)}, {"dimension", V(0)}}, "the dimension must be a whole number >= 1"},
      {"dimension 1.5", halton_point, {{"index", V(1)}, {"dimension", V(1.5)}}, "the dimension must be a whole number >= 1"},
      {"dimension 21", halton_point, {{"index", V(1)}, {"dimension", V(21)}}, "dimension must be at most 20"},
      {"dimension first", halton_point, {{"index", V(20000000)}, {"dimension", V(30)}}, "dimension must be at most 20"},
      {"index bound", halton_point, {{"index", V(10000001)}, {"dimension", V(1)}}, "index must be at most 10,000,000"},
      {"weights sum", stratified_sampling_estimate, strat(floats({0.6, 0.6}), two, two, two),
       "the stratum weights must sum to 1 (they sum to 1.2)"},
      {"weights 1+2e-9", stratified_sampling_estimate, strat(floats({0.5, 0.5 + 2e-9}), two, two, two),
       "the stratum weights must sum to 1 (they sum to 1)"},
      {"weights empty", stratified_sampling_estimate, strat(floats({}), two, two, two),
       "the stratum weights needs at least 1 values"},
      {"means count", stratified_sampling_estimate, strat(two, floats({1, 2, 3}), two, two),
       "the stratum means must have 2 values (one per entry of the other list)"},
      {"sds list", stratified_sampling_estimate, strat(two, two, V(1.0), two),
       "the stratum standard deviations must be a list of numbers"},
      {"sizes finite", stratified_sampling_estimate, strat(two, two, two, floats({1, NAN})),
       "the stratum sample sizes must be a finite number"},
      {"sd -1", stratified_sampling_estimate, strat(two, two, floats({-1, 1}), floats({0, 1})), strata},
      {"size 0", stratified_sampling_estimate, strat(two, two, two, floats({0, 1})), strata},
      {"size 0.5", stratified_sampling_estimate, strat(two, two, two, floats({0.5, 1})), strata},
      {"size 2.5", stratified_sampling_estimate, strat(two, two, two, floats({2.5, 1})), strata},
  });
  // The accepting side of the weight tolerance: 5e-10 over 1 passes where 2e-9 over was refused
  // above. The sizes are spelled out as ones because the filler list would be refused there.
  PyResult ok = stratified_sampling_estimate(V::dict(strat(floats({0.5, 0.5 + 5e-10}), two, two, floats({1, 1}))).py());
  EXPECT_EQ(error_text(ok), "ok");
}

// The prime table is one shared list, not a copy per call, so code that changed the list it
// receives would change it for later callers too. The radical inverse is checked at the points
// where rounding could push a coordinate up to 1, which would leave the half-open range [0, 1).
TEST(SamplingEntries, PrimesAreSharedAndRadicalInverseIsExact) {
  V a = first_primes();
  V b = first_primes();
  // Compares the addresses of the underlying lists; equal contents in two separate lists would not
  // be enough.
  EXPECT_EQ(&a.py().list(), &b.py().list());
  // The length matches the largest dimension halton_point accepts, 20, with one base for each
  // coordinate. A longer or shorter table would have to change together with that limit.
  EXPECT_EQ(len(a).as_i64(), 20);
  // 2^24 - 1 reversed in base 2 is 1 - 2^-24 exactly; no coordinate rounds up to 1.
  V x = guarded([] { return radical_inverse(V((1LL << 24) - 1), V(2)); }).value();
  // The index has 24 binary digits, all ones, so the result needs 24 significant bits and fits the
  // 53 of a double. That is why exact equality can be demanded here.
  EXPECT_EQ(V(x).float_value(), 1.0 - std::ldexp(1.0, -24));
  // 71 is the twentieth and largest base in use, and 9,999,999 is one below the largest accepted
  // index. Fractions in base 71 are not exact in binary, so here the upper bound is tested and not
  // a precise value.
  V y = guarded([] { return radical_inverse(V(9999999), V(71)); }).value();
  EXPECT_LT(V(y).float_value(), 1.0);
}

}  // namespace
}  // namespace bayes
