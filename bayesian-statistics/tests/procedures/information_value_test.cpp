// The entries of src/procedures/information_value.cpp called directly with argument dicts.
#include "procedures/prelude.hpp"

namespace bayes {
namespace {

// Expected values: gen/closed_forms.py, value of information: the textbook forms in mpmath at 40 digits, rounded
// to the 12 digits the entries keep (the script reads this table and checks every row).
TEST(InformationValueEntries, StatedCases) {
    // Rows are actions and columns are states, so the priors weigh along a row: action 1 is worth
    // 0.4 * 100 - 0.6 * 20 = 28 and action 2 is worth 0.4 * 40 + 0.6 * 30 = 34. The larger value
    // is the 34.0 expected without information in the rows that use this matrix with these priors.
    V worked = matrix({{100, -20}, {40, 30}});
    // One prior per payoff column. Likelihood rows are signals and their columns are the same
    // states, so with {0.8, 0.3} the first signal has probability 0.8 * 0.4 + 0.3 * 0.6 = 0.5.
    // Reordering the states means reordering the priors, the payoff columns and the likelihood
    // columns together.
    V priors = floats({0.4, 0.6});
    // In the worked row the joint weights of signal 1 are 0.32 and 0.18, where action 1 earns 28.4
    // against 18.2; those of signal 2 are 0.08 and 0.42, where action 2 earns 15.8 against -0.4.
    // The sum 44.2 less 34 gives 10.2. Actions count from 1, a tie goes to the lower number, and 0
    // marks a signal that cannot occur. A single signal tells nothing, so its value is 0. The log
    // rows come down to a weighted geometric mean, sqrt(100 * 400) = 200; the exponential rows use
    // 1 - exp(-x / R) and invert it as -R ln(1 - u).
    run_solved({
        {"evsi worked",
         expected_value_of_sample_information,
         {{"payoffs", worked}, {"priors", priors}, {"likelihoods", matrix({{0.8, 0.3}, {0.2, 0.7}})}},
         {{"evsi", 10.2},
          {"ev_with_information", 44.2},
          {"ev_without_information", 34.0},
          List("signal_probabilities", {0.5, 0.5}),
          Ints("best_action_per_signal", {1, 2})}},
        {"evsi 2",
         expected_value_of_sample_information,
         {{"payoffs", matrix({{50, -10}, {0, 0}})},
          {"priors", floats({0.5, 0.5})},
          {"likelihoods", matrix({{0.9, 0.2}, {0.1, 0.8}})}},
         {{"evsi", 1.5},
          {"ev_with_information", 21.5},
          {"ev_without_information", 20.0},
          List("signal_probabilities", {0.55, 0.45}),
          Ints("best_action_per_signal", {1, 2})}},
        {"perfect test",
         expected_value_of_sample_information,
         {{"payoffs", worked}, {"priors", priors}, {"likelihoods", matrix({{1, 0}, {0, 1}})}},
         {{"evsi", 24.0},
          {"ev_with_information", 58.0},
          {"ev_without_information", 34.0},
          List("signal_probabilities", {0.4, 0.6}),
          Ints("best_action_per_signal", {1, 2})}},
        {"impossible signal",
         expected_value_of_sample_information,
         {{"payoffs", worked}, {"priors", priors}, {"likelihoods", matrix({{0.8, 0.3}, {0.2, 0.7}, {0, 0}})}},
         {{"evsi", 10.2},
          {"ev_with_information", 44.2},
          {"ev_without_information", 34.0},
          List("signal_probabilities", {0.5, 0.5, 0.0}),
          Ints("best_action_per_signal", {1, 2, 0})}},
        {"all tied",
         expected_value_of_sample_information,
         {{"payoffs", matrix({{10, 10}, {10, 10}})},
          {"priors", priors},
          {"likelihoods", matrix({{0.8, 0.3}, {0.2, 0.7}})}},
         {{"evsi", 0.0},
          {"ev_with_information", 10.0},
          {"ev_without_information", 10.0},
          List("signal_probabilities", {0.5, 0.5}),
          Ints("best_action_per_signal", {1, 1})}},
        {"one signal",
         expected_value_of_sample_information,
         {{"payoffs", worked}, {"priors", priors}, {"likelihoods", matrix({{1, 1}})}},
         {{"evsi", 0.0},
          {"ev_with_information", 34.0},
          {"ev_without_information", 34.0},
          List("signal_probabilities", {1.0}),
          Ints("best_action_per_signal", {2})}},
        {"ce log worked",
         certainty_equivalent_log_utility,
         {{"outcomes", floats({100, 400})}, {"probabilities", floats({0.5, 0.5})}},
         {{"expected_log_utility", 5.29831736655},
          {"certainty_equivalent", 200.0},
          {"risk_premium", 50.0},
          {"expected_value", 250.0}}},
        {"ce log three",
         certainty_equivalent_log_utility,
         {{"outcomes", floats({50, 100, 200})}, {"probabilities", floats({0.25, 0.5, 0.25})}},
         {{"expected_log_utility", 4.60517018599},
          {"certainty_equivalent", 100.0},
          {"risk_premium", 12.5},
          {"expected_value", 112.5}}},
        {"ce exp worked",
         certainty_equivalent_exponential_utility,
         {{"outcomes", floats({1000, 0})}, {"probabilities", floats({0.5, 0.5})}, {"risk_tolerance", V(500.0)}},
         {{"expected_utility", 0.432332358382},
          {"certainty_equivalent", 283.109584758},
          {"risk_premium", 216.890415242},
          {"expected_value", 500.0}}},
        {"ce exp three",
         certainty_equivalent_exponential_utility,
         {{"outcomes", floats({200, 50, -100})},
          {"probabilities", floats({0.3, 0.5, 0.2})},
          {"risk_tolerance", V(250.0)}},
         {{"expected_utility", 0.157470994698},
          {"certainty_equivalent", 42.8367974224},
          {"risk_premium", 22.1632025776},
          {"expected_value", 65.0}}},
        {"ce exp sure",
         certainty_equivalent_exponential_utility,
         {{"outcomes", floats({1000, 0})}, {"probabilities", floats({1, 0})}, {"risk_tolerance", V(500.0)}},
         {{"expected_utility", 0.864664716763},
          {"certainty_equivalent", 1000.0},
          {"risk_premium", 0.0},
          {"expected_value", 1000.0}}},
    });
}

// Expected values: gen/closed_forms.py, value of information: the textbook forms in mpmath at 40 digits, rounded
// to the 12 digits the entries keep (the script reads this table and checks every row).
// A sure lottery has no risk premium; E[x] - exp(E[ln x]) of [100, 100] comes out as
// about -4.3e-14 from the roundings of ln and exp, a negative premium no concave utility
// can have.
TEST(InformationValueEntries, SureLotteryHasZeroRiskPremium) {
    // Equal outcomes must give back the outcome itself, whatever the weights or the utility. The
    // weights 0.2, 0.3 and 0.5 add rounding of their own to that of ln 3. In the exponential row
    // exp(-100 / 7) is about 6.2e-7, so the utility sits so close to 1 that its 12 digits hold
    // about six of that term; inverting the displayed utility would not bring back 100 to full
    // precision.
    run_solved({
        {"log",
         certainty_equivalent_log_utility,
         {{"outcomes", floats({100, 100})}, {"probabilities", floats({0.5, 0.5})}},
         {{"expected_log_utility", 4.60517018599},
          {"certainty_equivalent", 100.0},
          {"risk_premium", 0.0},
          {"expected_value", 100.0}}},
        {"log 3",
         certainty_equivalent_log_utility,
         {{"outcomes", floats({3, 3, 3})}, {"probabilities", floats({0.2, 0.3, 0.5})}},
         {{"expected_log_utility", 1.09861228867},
          {"certainty_equivalent", 3.0},
          {"risk_premium", 0.0},
          {"expected_value", 3.0}}},
        {"exponential",
         certainty_equivalent_exponential_utility,
         {{"outcomes", floats({100, 100})}, {"probabilities", floats({0.5, 0.5})}, {"risk_tolerance", V(7.0)}},
         {{"expected_utility", 0.999999375125},
          {"certainty_equivalent", 100.0},
          {"risk_premium", 0.0},
          {"expected_value", 100.0}}},
    });
}

// The expected texts fix the order of the checks as well as their wording. The first three rows
// pass a plain number as the likelihoods, which the fourth row shows to be refused in its own
// right, so they hold only while payoffs and priors are checked before likelihoods. Moving a check
// in the entry can therefore change which message a row gets.
TEST(InformationValueEntries, Refusals) {
    // Two states, so two priors and two likelihood columns are required. The row with three
    // likelihood columns has columns that sum to 1, and the row with three priors sums to 1 as
    // well, which leaves the count as the one thing wrong in the argument under test.
    V worked = matrix({{100, -20}, {40, 30}});
    // Valid priors let the likelihood rows get past the prior checks. The row that replaces them
    // with 0.5 and 0.5 + 1e-7 must be refused although its message prints the sum as 1: six digits
    // hide the excess, so the tolerance on the sum has to be tighter than 1e-7.
    V priors = floats({0.4, 0.6});
    // Shared by two different faults. The columns of the first row sum to 1.1 and 1.0. In the
    // second the first column is 1.2 and -0.2, which adds up to 1, so a test of the sum alone
    // would let it through; the sign of the entries has to be checked too.
    const char* columns = "each column of the likelihood matrix (P(signal | state)) must sum to 1";
    // Valid for two outcomes, and exact in binary, so its sum is exactly 1. Against a single
    // outcome the minimum length is reported rather than the mismatch in counts; against three
    // outcomes the mismatch is what remains to report.
    V half = floats({0.5, 0.5});
    // Several rows sit on a boundary. An outcome of 0 is refused along with negative ones, since
    // ln 0 has no finite value, and a risk tolerance of 0 is refused because x / R divides by it.
    // The text "5" is not converted to a number. The infinite likelihood would also spoil its
    // column sum, yet the message about finite numbers is the one expected, so that check comes
    // first.
    run_refused({
        {"evsi payoffs",
         expected_value_of_sample_information,
         {{"payoffs", V::list({floats({1}), floats({1, 2})})}, {"priors", priors}, {"likelihoods", V(1.0)}},
         "the payoff matrix must be rectangular"},
        {"evsi prior count",
         expected_value_of_sample_information,
         {{"payoffs", worked}, {"priors", floats({0.2, 0.3, 0.5})}, {"likelihoods", V(1.0)}},
         "the state probabilities must have 2 values (one per entry of the other list)"},
        {"evsi prior sum hidden by 6 digits",
         expected_value_of_sample_information,
         {{"payoffs", worked}, {"priors", floats({0.5, 0.5 + 1e-7})}, {"likelihoods", V(1.0)}},
         "the state probabilities must sum to 1 (they sum to 1)"},
        {"evsi likelihood not matrix",
         expected_value_of_sample_information,
         {{"payoffs", worked}, {"priors", priors}, {"likelihoods", V(1.0)}},
         "the likelihood matrix must be a matrix (rows of numbers)"},
        {"evsi likelihood inf",
         expected_value_of_sample_information,
         {{"payoffs", worked}, {"priors", priors}, {"likelihoods", matrix({{INFINITY, 0}})}},
         "the likelihood matrix must be a finite number"},
        {"evsi likelihood columns",
         expected_value_of_sample_information,
         {{"payoffs", worked}, {"priors", priors}, {"likelihoods", matrix({{0.8, 0.3, 0}, {0.2, 0.7, 1}})}},
         "the likelihood matrix must have 2 columns"},
        {"evsi column sum",
         expected_value_of_sample_information,
         {{"payoffs", worked}, {"priors", priors}, {"likelihoods", matrix({{0.8, 0.3}, {0.3, 0.7}})}},
         columns},
        {"evsi column negative",
         expected_value_of_sample_information,
         {{"payoffs", worked}, {"priors", priors}, {"likelihoods", matrix({{1.2, 0.3}, {-0.2, 0.7}})}},
         columns},
        {"outcomes not list",
         certainty_equivalent_log_utility,
         {{"outcomes", V(1.0)}, {"probabilities", half}},
         "the outcomes must be a list of numbers"},
        {"one outcome",
         certainty_equivalent_log_utility,
         {{"outcomes", floats({1})}, {"probabilities", half}},
         "the outcomes needs at least 2 values"},
        {"three outcomes",
         certainty_equivalent_exponential_utility,
         {{"outcomes", floats({1, 2, 3})}, {"probabilities", half}, {"risk_tolerance", V(1.0)}},
         "the probabilities must have 3 values (one per entry of the other list)"},
        {"probabilities sum",
         certainty_equivalent_log_utility,
         {{"outcomes", floats({1, 2})}, {"probabilities", floats({0.5, 0.6})}},
         "the probabilities must sum to 1 (they sum to 1.1)"},
        {"negative wealth",
         certainty_equivalent_log_utility,
         {{"outcomes", floats({-100, 400})}, {"probabilities", half}},
         "logarithmic utility needs positive outcomes (wealth levels)"},
        {"zero wealth",
         certainty_equivalent_log_utility,
         {{"outcomes", floats({0, 400})}, {"probabilities", half}},
         "logarithmic utility needs positive outcomes (wealth levels)"},
        {"R -5",
         certainty_equivalent_exponential_utility,
         {{"outcomes", floats({1, 2})}, {"probabilities", half}, {"risk_tolerance", V(-5.0)}},
         "the risk tolerance must be positive"},
        {"R 0",
         certainty_equivalent_exponential_utility,
         {{"outcomes", floats({1, 2})}, {"probabilities", half}, {"risk_tolerance", V(0)}},
         "the risk tolerance must be positive"},
        {"R text",
         certainty_equivalent_exponential_utility,
         {{"outcomes", floats({1, 2})}, {"probabilities", half}, {"risk_tolerance", V::str("5")}},
         "the risk tolerance must be a finite number"},
    });
}

// Where E[exp(-x/R)] leaves the double range the expected utility has no value to show;
// the lottery is refused with the reason instead of failing inside the arithmetic. An outcome
// far above the risk tolerance only takes its term to 0: the answer stands.
TEST(InformationValueEntries, UtilityBeyondTheDoubleRangeIsRefused) {
    // exp overflows a double once its argument passes about 709.78. A loss of 1000 at a risk
    // tolerance of 1 asks for exp(1000), near 1e434, and the probability 0.5 in front of it cannot
    // bring the term back into range.
    const char* deep =
        "the expected utility lies beyond the range of numbers: the outcomes reach too far below zero for "
        "this risk tolerance";
    // Also used by the solved rows further down. There 1e300 and 2e300 over 1e-300 send both
    // exponentials to 0, and -R ln 0 would be infinite; the expected 1e300 is the smallest
    // outcome, to which R ln 2 adds nothing visible. Beside an outcome equal to R, the far term
    // vanishes and the equivalent is R (1 + ln 2) = 1.693e-300.
    V half = floats({0.5, 0.5});
    // The two rows overflow at different steps: in the first -x / R is an ordinary 1000 and exp
    // overflows, in the second the division itself already gives infinity. Both outcomes carry
    // probability 0.5. With probability 0, as in the solved row below, the product 0 * infinity
    // would be NaN, so such an outcome has to be left out before its exponential is weighed or its
    // size judged.
    run_refused({
        {"loss of 1000 R",
         certainty_equivalent_exponential_utility,
         {{"outcomes", floats({-1000, 0})}, {"probabilities", half}, {"risk_tolerance", V(1.0)}},
         deep},
        {"ratio overflows negative",
         certainty_equivalent_exponential_utility,
         {{"outcomes", floats({-1e300, 0})}, {"probabilities", half}, {"risk_tolerance", V(1e-300)}},
         deep},
    });
    // An outcome of probability 0 takes no part, however far out it lies (expected values:
    // gen/closed_forms.py, value of information).
    run_solved(
        {{"zero-probability outcome",
          certainty_equivalent_exponential_utility,
          {{"outcomes", floats({-1e300, 5})}, {"probabilities", floats({0, 1})}, {"risk_tolerance", V(1e-300)}},
          {{"expected_utility", 1.0}, {"certainty_equivalent", 5.0}, {"risk_premium", 0.0}, {"expected_value", 5.0}}},
         {"ratio beyond the doubles, every outcome",
          certainty_equivalent_exponential_utility,
          {{"outcomes", floats({1e300, 2e300})}, {"probabilities", half}, {"risk_tolerance", V(1e-300)}},
          {{"expected_utility", 1.0},
           {"certainty_equivalent", 1e300},
           {"risk_premium", 5e299},
           {"expected_value", 1.5e300}}},
         {"ratio beyond the doubles beside an ordinary one",
          certainty_equivalent_exponential_utility,
          {{"outcomes", floats({1e300, 1e-300})}, {"probabilities", half}, {"risk_tolerance", V(1e-300)}},
          {{"expected_utility", 0.816060279414},
           {"certainty_equivalent", 1.69314718056e-300},
           {"risk_premium", 5e299},
           {"expected_value", 5e299}}}});
}
}  // namespace
}  // namespace bayes
