// The entries of src/procedures/decisions.cpp called directly with argument dicts.
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "kit/test_util.hpp"
#include "procedures/procedures.hpp"
#include "procedures/test_util.hpp"

namespace bayes {
namespace {
using kit_test::floats;
using kit_test::matrix;
using procedure_test::Int;
using procedure_test::List;
using procedure_test::None;
using procedure_test::run_solved;
using procedure_test::Text;

using kit_test::error_kind;
using kit_test::error_text;
using kit_test::value_error;

using kit_test::Args;
using kit_test::Entry;
using kit_test::RefusedCase;
using kit_test::run_refused;

// Opening of the refusal for probabilities with a wrong total; the rejected sum and a closing
// bracket follow it. The "sum 0.8" case appends "0.8)" to it, and "sum 1.2" spells the whole
// sentence out. The joined string is a temporary that lives until the run_refused statement ends,
// so the pointer taken from it with c_str() must not be kept beyond that call.
const char* kSumTo1 = "the state probabilities must sum to 1 (they sum to ";

// Rows of a payoff or loss matrix are actions and columns are states, so the probabilities pair
// with the columns. Actions are numbered from 1, and a tie goes to the lower number: in "ev tie"
// both rows score 1.5 and the answer is action 1. The loss entry picks the smallest score instead
// of the largest: in "bayes worked" the rows give 0.7 * 10 = 7 and 0.3 * 5 = 1.5, so action 2
// wins.
TEST(DecisionEntries, StatedCases) {
    // With probabilities 0.4 and 0.6 the rows score 40 - 12 = 28 and 16 + 18 = 34. Knowing the
    // state first would allow 100 or 30, worth 40 + 18 = 58, so perfect information adds 58 - 34 =
    // 24. Hurwicz at 0.6 weights the best payoff by 0.6 and the worst by 0.4: 60 - 8 = 52 against
    // 24 + 12 = 36, which turns the choice to action 1.
    V worked = matrix({{100, -20}, {40, 30}});
    // The third row makes the criteria disagree. Row minima are -20, 30 and 10, so maximin picks
    // action 2; row maxima are 100, 40 and 60, so maximax picks action 1; plain averages are 40,
    // 35 and 35, so laplace picks action 1 and leaves a tie among the losers. The Hurwicz cases at
    // 0 and 1 must reproduce the first two score lists exactly.
    V three = matrix({{100, -20}, {40, 30}, {60, 10}});
    // In "minimax regret" the column bests are 5, 3, 3, so the largest regrets are 3 and 2 and
    // action 2 wins. The sum 1 + 5e-10 is accepted and not rescaled, hence 2.000000001. An
    // optimism of 1.7 passes under maximin because only hurwicz reads it. The treatment threshold
    // is fp / (fp + fn), as in 1 / (1 + 9) = 0.1; a probability equal to it gives "indifferent".
    // Break-even solves for the first state's probability: 100p - 20(1 - p) = 40p + 30(1 - p)
    // gives p = 50 / 110, and preferred_above names the action with the steeper line.
    run_solved({
        {"ev worked",
         expected_value_decision,
         {{"payoffs", worked}, {"probabilities", floats({0.4, 0.6})}},
         {List("expected_values", {28.0, 34.0}), Int("best_action", 2), {"best_expected_value", 34.0}}},
        {"ev three states",
         expected_value_decision,
         {{"payoffs", matrix({{5, 1, 0}, {3, 3, 3}})}, {"probabilities", floats({0.2, 0.5, 0.3})}},
         {List("expected_values", {1.5, 3.0}), Int("best_action", 2), {"best_expected_value", 3.0}}},
        {"ev tie",
         expected_value_decision,
         {{"payoffs", matrix({{1, 2}, {2, 1}})}, {"probabilities", floats({0.5, 0.5})}},
         {List("expected_values", {1.5, 1.5}), Int("best_action", 1), {"best_expected_value", 1.5}}},
        {"ev sum within 1e-9",
         expected_value_decision,
         {{"payoffs", matrix({{2, 2}})}, {"probabilities", floats({0.5, 0.5 + 5e-10})}},
         {List("expected_values", {2.000000001}), Int("best_action", 1), {"best_expected_value", 2.000000001}}},
        {"bayes worked",
         bayes_action_minimum_expected_loss,
         {{"losses", matrix({{0, 10}, {5, 0}})}, {"probabilities", floats({0.3, 0.7})}},
         {List("expected_losses", {7.0, 1.5}), Int("bayes_action", 2), {"bayes_risk", 1.5}}},
        {"bayes three states",
         bayes_action_minimum_expected_loss,
         {{"losses", matrix({{0, 4, 8}, {2, 2, 2}})}, {"probabilities", floats({0.5, 0.3, 0.2})}},
         {List("expected_losses", {2.8, 2.0}), Int("bayes_action", 2), {"bayes_risk", 2.0}}},
        {"bayes tie",
         bayes_action_minimum_expected_loss,
         {{"losses", matrix({{1, 2}, {2, 1}})}, {"probabilities", floats({0.5, 0.5})}},
         {List("expected_losses", {1.5, 1.5}), Int("bayes_action", 1), {"bayes_risk", 1.5}}},
        {"evpi worked",
         expected_value_of_perfect_information,
         {{"payoffs", worked}, {"probabilities", floats({0.4, 0.6})}},
         {{"evpi", 24.0}, {"ev_with_perfect_information", 58.0}, {"best_expected_value", 34.0}}},
        {"evpi three states",
         expected_value_of_perfect_information,
         {{"payoffs", matrix({{5, 1, 0}, {3, 3, 3}})}, {"probabilities", floats({0.2, 0.5, 0.3})}},
         {{"evpi", 0.4}, {"ev_with_perfect_information", 3.4}, {"best_expected_value", 3.0}}},
        {"evpi one action",
         expected_value_of_perfect_information,
         {{"payoffs", matrix({{3, 7}})}, {"probabilities", floats({0.5, 0.5})}},
         {{"evpi", 0.0}, {"ev_with_perfect_information", 5.0}, {"best_expected_value", 5.0}}},
        {"evpi dominant action",
         expected_value_of_perfect_information,
         {{"payoffs", matrix({{4, 9}, {1, 2}})}, {"probabilities", floats({0.25, 0.75})}},
         {{"evpi", 0.0}, {"ev_with_perfect_information", 7.75}, {"best_expected_value", 7.75}}},
        {"maximin worked",
         decision_criteria_under_uncertainty,
         {{"payoffs", three}, {"criterion", V::str("maximin")}},
         {List("scores", {-20.0, 30.0, 10.0}), Int("best_action", 2), {"criterion_value", 30.0}}},
        {"maximax",
         decision_criteria_under_uncertainty,
         {{"payoffs", three}, {"criterion", V::str("maximax")}},
         {List("scores", {100.0, 40.0, 60.0}), Int("best_action", 1), {"criterion_value", 100.0}}},
        {"laplace",
         decision_criteria_under_uncertainty,
         {{"payoffs", three}, {"criterion", V::str("laplace")}},
         {List("scores", {40.0, 35.0, 35.0}), Int("best_action", 1), {"criterion_value", 40.0}}},
        {"minimax regret",
         decision_criteria_under_uncertainty,
         {{"payoffs", matrix({{5, 1, 0}, {3, 3, 3}})}, {"criterion", V::str("minimax regret")}},
         {List("scores", {3.0, 2.0}), Int("best_action", 2), {"criterion_value", 2.0}}},
        {"hurwicz 0.6",
         decision_criteria_under_uncertainty,
         {{"payoffs", worked}, {"criterion", V::str("hurwicz")}, {"optimism", V(0.6)}},
         {List("scores", {52.0, 36.0}), Int("best_action", 1), {"criterion_value", 52.0}}},
        {"hurwicz 0 is maximin",
         decision_criteria_under_uncertainty,
         {{"payoffs", three}, {"criterion", V::str("hurwicz")}, {"optimism", V(0)}},
         {List("scores", {-20.0, 30.0, 10.0}), Int("best_action", 2), {"criterion_value", 30.0}}},
        {"hurwicz 1 is maximax",
         decision_criteria_under_uncertainty,
         {{"payoffs", three}, {"criterion", V::str("hurwicz")}, {"optimism", V(1)}},
         {List("scores", {100.0, 40.0, 60.0}), Int("best_action", 1), {"criterion_value", 100.0}}},
        {"optimism ignored",
         decision_criteria_under_uncertainty,
         {{"payoffs", three}, {"criterion", V::str("maximin")}, {"optimism", V(1.7)}},
         {List("scores", {-20.0, 30.0, 10.0}), Int("best_action", 2), {"criterion_value", 30.0}}},
        {"laplace tie",
         decision_criteria_under_uncertainty,
         {{"payoffs", matrix({{1, 3}, {3, 1}})}, {"criterion", V::str("laplace")}},
         {List("scores", {2.0, 2.0}), Int("best_action", 1), {"criterion_value", 2.0}}},
        {"regret tie",
         decision_criteria_under_uncertainty,
         {{"payoffs", matrix({{1, 3}, {3, 1}})}, {"criterion", V::str("minimax regret")}},
         {List("scores", {2.0, 2.0}), Int("best_action", 1), {"criterion_value", 2.0}}},
        {"regret one action",
         decision_criteria_under_uncertainty,
         {{"payoffs", matrix({{4, 1}})}, {"criterion", V::str("minimax regret")}},
         {List("scores", {0.0}), Int("best_action", 1), {"criterion_value", 0.0}}},
        {"threshold worked",
         treatment_threshold,
         {{"loss_fp", V(1.0)}, {"loss_fn", V(9.0)}, {"probability", V(0.15)}},
         {{"threshold", 0.1}, Text("decision", "treat")}},
        {"threshold no p",
         treatment_threshold,
         {{"loss_fp", V(20.0)}, {"loss_fn", V(80.0)}},
         {{"threshold", 0.2}, None("decision")}},
        {"threshold below",
         treatment_threshold,
         {{"loss_fp", V(1.0)}, {"loss_fn", V(9.0)}, {"probability", V(0.05)}},
         {{"threshold", 0.1}, Text("decision", "do not treat")}},
        {"indifferent",
         treatment_threshold,
         {{"loss_fp", V(1.0)}, {"loss_fn", V(3.0)}, {"probability", V(0.25)}},
         {{"threshold", 0.25}, Text("decision", "indifferent")}},
        // The comparison uses the unrounded third, which lies above its 12-digit text.
        {"third",
         treatment_threshold,
         {{"loss_fp", V(1.0)}, {"loss_fn", V(2.0)}, {"probability", V(0.333333333333)}},
         {{"threshold", 0.333333333333}, Text("decision", "do not treat")}},
        {"p 0",
         treatment_threshold,
         {{"loss_fp", V(1.0)}, {"loss_fn", V(2.0)}, {"probability", V(0)}},
         {{"threshold", 0.333333333333}, Text("decision", "do not treat")}},
        {"p 1",
         treatment_threshold,
         {{"loss_fp", V(1.0)}, {"loss_fn", V(2.0)}, {"probability", V(1)}},
         {{"threshold", 0.333333333333}, Text("decision", "treat")}},
        {"break-even worked",
         break_even_probability,
         {{"payoffs", worked}},
         {{"break_even", 0.454545454545}, Int("preferred_above", 1), {"expected_value_at_break_even", 34.5454545455}}},
        {"break-even 0.25",
         break_even_probability,
         {{"payoffs", matrix({{50, 0}, {20, 10}})}},
         {{"break_even", 0.25}, Int("preferred_above", 1), {"expected_value_at_break_even", 12.5}}},
        {"break-even 0.5",
         break_even_probability,
         {{"payoffs", matrix({{0, 10}, {10, 0}})}},
         {{"break_even", 0.5}, Int("preferred_above", 2), {"expected_value_at_break_even", 5.0}}},
    });
}

// Many rows carry two or more bad arguments on purpose, so the expected text also fixes which
// check comes first. "fp -1" has both losses and the probability wrong and must name the false
// positive; "fn" must name the false negative ahead of a probability of 2. Reordering the checks
// in an entry would keep it refusing but break these rows.
TEST(DecisionEntries, Refusals) {
    // A valid matrix, so that in the rows using it the refusal can come only from the other
    // argument.
    V worked = matrix({{100, -20}, {40, 30}});
    // Two values in the first row and one in the second. It is paired with probabilities that are
    // no list and with an unknown criterion, and the matrix message must win both times.
    V ragged = V::list({floats({1, 2}), floats({3})});
    const char* no_cross =
        "one action is at least as good for every probability: there is no break-even point in (0, 1)";
    // Equal slopes: [[10, 0], [20, 10]] gives 10p and 10 + 10p, always 10 apart. Two identical
    // rows get this message too, although their lines meet everywhere, because there is no single
    // crossing to report.
    const char* parallel = "the two actions' expected values never cross (parallel lines)";
    // The row "negative before sum" adds up to 1, so only the sign check can refuse it. Criterion
    // names must match to the letter: a capital or a doubled blank is refused. A boolean does not
    // count as a number for the optimism. In "parallel test is exact" the slopes look equal on
    // paper, but in doubles 0.3 - 0.1 falls just short of 0.2, so the lines cross far outside (0,
    // 1) and the answer is no_cross. The 3 x 3 matrix is wrong in both dimensions and must be
    // refused for its rows.
    run_refused({
        {"not a matrix",
         expected_value_decision,
         {{"payoffs", V(3.0)}, {"probabilities", floats({1})}},
         "the payoff matrix must be a matrix (rows of numbers)"},
        {"loss not a matrix",
         bayes_action_minimum_expected_loss,
         {{"losses", V::list({})}, {"probabilities", floats({1})}},
         "the loss matrix must be a matrix (rows of numbers)"},
        {"nan entry",
         expected_value_decision,
         {{"payoffs", matrix({{1, std::nan("")}})}, {"probabilities", floats({0.5, 0.5})}},
         "the payoff matrix must be a finite number"},
        {"ragged before probabilities",
         expected_value_decision,
         {{"payoffs", ragged}, {"probabilities", V(7.0)}},
         "the payoff matrix must be rectangular"},
        {"probabilities not list",
         expected_value_decision,
         {{"payoffs", worked}, {"probabilities", V(0.5)}},
         "the state probabilities must be a list of numbers"},
        {"no probabilities",
         expected_value_decision,
         {{"payoffs", worked}, {"probabilities", floats({})}},
         "the state probabilities needs at least 1 values"},
        {"count",
         expected_value_decision,
         {{"payoffs", matrix({{1, 2, 3}})}, {"probabilities", floats({0.5, 0.5})}},
         "the state probabilities must have 3 values (one per entry of the other list)"},
        {"negative before sum",
         expected_value_decision,
         {{"payoffs", worked}, {"probabilities", floats({1.2, -0.2})}},
         "the state probabilities must not be negative"},
        {"sum 0.8",
         expected_value_decision,
         {{"payoffs", worked}, {"probabilities", floats({0.4, 0.4})}},
         (std::string(kSumTo1) + "0.8)").c_str()},
        {"sum 1.2",
         expected_value_of_perfect_information,
         {{"payoffs", worked}, {"probabilities", floats({0.3, 0.9})}},
         "the state probabilities must sum to 1 (they sum to 1.2)"},
        {"criterion case",
         decision_criteria_under_uncertainty,
         {{"payoffs", worked}, {"criterion", V::str("Maximin")}},
         "criterion must be one of maximin, maximax, laplace, minimax regret, hurwicz"},
        {"criterion blanks",
         decision_criteria_under_uncertainty,
         {{"payoffs", worked}, {"criterion", V::str("minimax  regret")}},
         "criterion must be one of maximin, maximax, laplace, minimax regret, hurwicz"},
        {"matrix before criterion",
         decision_criteria_under_uncertainty,
         {{"payoffs", ragged}, {"criterion", V::str("nope")}},
         "the payoff matrix must be rectangular"},
        {"hurwicz without alpha",
         decision_criteria_under_uncertainty,
         {{"payoffs", worked}, {"criterion", V::str("hurwicz")}},
         "the Hurwicz criterion needs the optimism coefficient alpha (0 to 1)"},
        {"hurwicz alpha bool",
         decision_criteria_under_uncertainty,
         {{"payoffs", worked}, {"criterion", V::str("hurwicz")}, {"optimism", V::boolean(true)}},
         "the optimism coefficient must be a finite number"},
        {"hurwicz alpha 1.5",
         decision_criteria_under_uncertainty,
         {{"payoffs", worked}, {"criterion", V::str("hurwicz")}, {"optimism", V(1.5)}},
         "the optimism coefficient must be a probability between 0 and 1"},
        {"fp -1",
         treatment_threshold,
         {{"loss_fp", V(-1.0)}, {"loss_fn", V(-1.0)}, {"probability", V(2.0)}},
         "the loss of a false positive must be positive"},
        {"fp 0",
         treatment_threshold,
         {{"loss_fp", V(0)}, {"loss_fn", V(1.0)}},
         "the loss of a false positive must be positive"},
        {"fp nan",
         treatment_threshold,
         {{"loss_fp", V(std::nan(""))}, {"loss_fn", V(1.0)}},
         "the loss of a false positive must be a finite number"},
        {"fn",
         treatment_threshold,
         {{"loss_fp", V(1.0)}, {"loss_fn", V(0.0)}, {"probability", V(2.0)}},
         "the loss of a false negative must be positive"},
        {"p text",
         treatment_threshold,
         {{"loss_fp", V(1.0)}, {"loss_fn", V(1.0)}, {"probability", V::str("x")}},
         "the probability of the condition must be a finite number"},
        {"p 1.5",
         treatment_threshold,
         {{"loss_fp", V(1.0)}, {"loss_fn", V(1.0)}, {"probability", V(1.5)}},
         "the probability of the condition must be a probability between 0 and 1"},
        {"crossing below 0", break_even_probability, {{"payoffs", matrix({{100, 50}, {40, 30}})}}, no_cross},
        {"crossing at 1", break_even_probability, {{"payoffs", matrix({{10, 0}, {10, 5}})}}, no_cross},
        {"parallel", break_even_probability, {{"payoffs", matrix({{10, 0}, {20, 10}})}}, parallel},
        {"coinciding", break_even_probability, {{"payoffs", matrix({{3, 1}, {3, 1}})}}, parallel},
        {"parallel test is exact", break_even_probability, {{"payoffs", matrix({{0.3, 0.1}, {0.2, 0.0}})}}, no_cross},
        {"3 x 3",
         break_even_probability,
         {{"payoffs", matrix({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}})}},
         "the payoff matrix must have 2 rows"},
        {"2 x 3",
         break_even_probability,
         {{"payoffs", matrix({{1, 2, 3}, {4, 5, 6}})}},
         "the payoff matrix must have 2 columns"},
    });
}

// The plain arithmetic puts the crossing of [[0.1, 0.3], [0.1, 0.7]] at the double just
// below 1 and would answer "1", though the lines meet exactly at 1 (action 2 is never
// worse): it is refused like any crossing at an end.
TEST(DecisionEntries, BreakEvenAtAnEndByRoundingIsRefused) {
    // On paper the lines are 0.3 - 0.2p and 0.7 - 0.6p, so 0.4p = 0.4 and p = 1. None of these
    // payoffs is exact in binary, which is how a computed crossing can slip inside the interval.
    EXPECT_EQ(value_error(break_even_probability(V::dict({{"payoffs", matrix({{0.1, 0.3}, {0.1, 0.7}})}}).py())),
              "one action is at least as good for every probability: there is no break-even point in (0, 1)");
}

// Payoffs of opposite sign near the top of the double range: differences overflow.
TEST(DecisionEntries, PayoffsNearTheEndsOfTheDoubleRange) {
    // Each entry fits in a double, whose largest value is about 1.8e308, but 1e308 - (-1e308) =
    // 2e308 does not and would become infinity. Any step that subtracts two payoffs directly is
    // exposed to this.
    V wide = matrix({{1e308, -1e308}, {-1e308, 1e308}});
    // Equal weights cancel each row to 0, so both actions have expected value 0, while the best
    // payoff in either state is 1e308.
    V half = floats({0.5, 0.5});
    // Both answers are finite although intermediate differences are not. The value of perfect
    // information is 1e308 - 0. The break-even lines run from -1e308 to 1e308 and back, each with
    // a slope of size 2e308, and still meet at p = 0.5 with value 0. An implementation that let an
    // infinity in would return an infinity or NaN here.
    run_solved({
        {"evpi",
         expected_value_of_perfect_information,
         {{"payoffs", wide}, {"probabilities", half}},
         {{"evpi", 1e308}, {"ev_with_perfect_information", 1e308}, {"best_expected_value", 0.0}}},
        {"break-even",
         break_even_probability,
         {{"payoffs", wide}},
         {{"break_even", 0.5}, Int("preferred_above", 1), {"expected_value_at_break_even", 0.0}}},
    });
    // Here the overflowing difference is the answer itself: in state 1 the best payoff is 1e308
    // and action 2 gets -1e308, a regret of 2e308. No double can hold it, so the entry has to
    // refuse with a reason, unlike the two cases above.
    run_refused(
        {{"regret",
          decision_criteria_under_uncertainty,
          {{"payoffs", wide}, {"criterion", V::str("minimax regret")}},
          "a regret lies beyond the range of numbers: the payoffs are too far apart (more than about 1.8e308)"}});
}

// A key that is absent is reported by kind "Key" and not as a value error with a sentence for the
// user, which is kept for values that are present but wrong.
TEST(DecisionEntries, MissingRequiredInputIsAnInternalFailure) {
    // The payoffs are a valid 1 x 2 matrix, so the lookup of the probabilities is what fails.
    EXPECT_EQ(error_kind(expected_value_decision(V::dict({{"payoffs", matrix({{1, 2}})}}).py())), "Key");
    // Only loss_fn can cause this failure. The probability is absent too, but it is optional:
    // "threshold no p" above leaves it out and gets a decision of None.
    EXPECT_EQ(error_kind(treatment_threshold(V::dict({{"loss_fp", V(1.0)}}).py())), "Key");
}
}  // namespace
}  // namespace bayes
