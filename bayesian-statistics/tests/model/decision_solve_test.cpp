// The decision, Monte Carlo, sampling, quadrature and divergence capabilities answering
// their worked examples end to end through the JSON solve of the built-in model, and
// their refusals reaching the answer as invalid input with the procedure's message.
#include <gtest/gtest.h>

#include <string>

#include "base/json.hpp"
#include "core/request.hpp"
#include "lib.hpp"

namespace {

// Solves one request on the built-in model and parses the reply. It uses EXPECT_TRUE because
// ASSERT cannot be used in a function that returns a value; after a failed parse the test is
// marked as failed but carries on.
quorin::JsonValue answer(const std::string& request) {
    auto parsed = quorin::json_parse(quorin::solve_json(bayes::model_engine(), request));
    EXPECT_TRUE(parsed);
    return parsed.value;
}

// Returns a marker for a missing key, so the comparison fails with a readable text instead of
// dereferencing a null pointer.
std::string text(const quorin::JsonValue& o, std::string_view key) {
    const quorin::JsonValue* v = o.find(key);
    return v ? v->text() : std::string("(absent)");
}

// Writes the outputs back to text, so expected strings must follow json_write's form: no spaces
// after commas, and 28.0 rather than 28 for a real number.
std::string values(const quorin::JsonValue& o) {
    const quorin::JsonValue* v = o.find("values");
    return v ? quorin::json_write(*v) : std::string("(absent)");
}

// One request and its expected outputs, all as text. Strings keep the table short where an output
// is a list or a word, such as "treat".
struct Worked {
    const char* key;
    // Pasted into the request as it stands, so it must be a valid JSON object. Matrices and lists
    // inside it are themselves JSON strings.
    const char* inputs;  // the JSON object of the request's inputs
    // Compared character by character, including the order of the outputs and the empty third
    // element. Action numbers and counts are integers without a decimal point.
    const char* values;  // the answer's "values", as JSON text
};

TEST(DecisionSolve, WorkedExamplesAnswerSolvedWithTheStatedOutputs) {
    // Payoff rows are actions, counted from 1, and columns are states. With probabilities 0.4 and
    // 0.6, row 2 gives 0.4 * 40 + 0.6 * 30 = 34 and beats 28. Perfect information gives 0.4 * 100
    // + 0.6 * 30 = 58, hence evpi 24. For the sample size, (1.95996 * 10 / 0.5)^2 is about 1536.6
    // and is rounded up to 1537. Halton index 5 is 101 in base 2, mirrored to 0.625. The control
    // variate's variance_reduction is the share of variance that remains, 1 - r^2, so y equal to c
    // gives 0.0.
    const Worked cases[] = {
        {"expected_value_decision", R"({"payoffs":"[[100, -20], [40, 30]]","probabilities":"0.4, 0.6"})",
         R"([["expected_values",[28.0,34.0],""],["best_action",2,""],["best_expected_value",34.0,""]])"},
        {"bayes_action_minimum_expected_loss", R"({"losses":"[[0, 10], [5, 0]]","probabilities":"0.3, 0.7"})",
         R"([["expected_losses",[7.0,1.5],""],["bayes_action",2,""],["bayes_risk",1.5,""]])"},
        {"expected_value_of_perfect_information", R"({"payoffs":"[[100, -20], [40, 30]]","probabilities":"0.4, 0.6"})",
         R"([["evpi",24.0,""],["ev_with_perfect_information",58.0,""],["best_expected_value",34.0,""]])"},
        {"decision_criteria_under_uncertainty",
         R"({"payoffs":"[[100, -20], [40, 30], [60, 10]]","criterion":"maximin"})",
         R"([["scores",[-20.0,30.0,10.0],""],["best_action",2,""],["criterion_value",30.0,""]])"},
        {"treatment_threshold", R"({"loss_fp":"1","loss_fn":"9","probability":"0.15"})",
         R"([["threshold",0.1,""],["decision","treat",""]])"},
        {"expected_value_of_sample_information",
         R"({"payoffs":"[[100, -20], [40, 30]]","priors":"0.4, 0.6","likelihoods":"[[0.8, 0.3], [0.2, 0.7]]"})",
         R"([["evsi",10.2,""],["ev_with_information",44.2,""],["ev_without_information",34.0,""],)"
         R"(["signal_probabilities",[0.5,0.5],""],["best_action_per_signal",[1,2],""]])"},
        {"certainty_equivalent_log_utility", R"({"outcomes":"100, 400","probabilities":"0.5, 0.5"})",
         R"([["expected_log_utility",5.29831736655,""],["certainty_equivalent",200.0,""],)"
         R"(["risk_premium",50.0,""],["expected_value",250.0,""]])"},
        {"certainty_equivalent_exponential_utility",
         R"({"outcomes":"1000, 0","probabilities":"0.5, 0.5","risk_tolerance":"500"})",
         R"([["expected_utility",0.432332358382,""],["certainty_equivalent",283.109584758,""],)"
         R"(["risk_premium",216.890415242,""],["expected_value",500.0,""]])"},
        {"break_even_probability", R"({"payoffs":"[[100, -20], [40, 30]]"})",
         R"([["break_even",0.454545454545,""],["preferred_above",1,""],["expected_value_at_break_even",34.5454545455,""]])"},
        {"monte_carlo_integration", R"({"values":"1, 3","lower":"0","upper":"2"})",
         R"([["estimate",4.0,""],["standard_error",2.0,""],["n",2,""]])"},
        {"monte_carlo_sample_size", R"({"sigma":"10","half_width":"0.5","level":"0.95"})",
         R"([["draws",1537,""],["z",1.95996398454,""],["standard_error_target",0.255106728462,""]])"},
        {"importance_sampling_estimate",
         R"({"values":"0, 1","target_density":"0.5, 0.5","proposal_density":"0.25, 0.75"})",
         R"([["estimate",0.25,""],["unnormalized_estimate",0.333333333333,""],["effective_sample_size",1.6,""]])"},
        {"control_variate_estimate", R"({"y":"1, 2, 3","c":"1, 2, 3","control_mean":"2.5"})",
         R"([["estimate",2.5,""],["coefficient",1.0,""],["plain_estimate",2.0,""],["variance_reduction",0.0,""]])"},
        {"gauss_hermite_rule", R"({"n":"2"})", R"([["nodes",[-1.0,1.0],""],["weights",[0.5,0.5],""]])"},
        {"halton_point", R"({"index":"5","dimension":"3"})",
         R"([["point",[0.625,0.777777777778,0.04],""],["bases",[2.0,3.0,5.0],""]])"},
        {"stratified_sampling_estimate", R"({"weights":"0.6, 0.4","means":"10, 20","sds":"2, 5","sizes":"30, 20"})",
         R"([["estimate",14.0,""],["standard_error",0.49799598392,""]])"},
        {"kl_divergence_normal", R"({"mean1":"0","sd1":"1","mean2":"1","sd2":"1"})",
         R"([["kl_1_to_2",0.5,""],["kl_2_to_1",0.5,""]])"},
        {"kl_divergence_beta", R"({"alpha1":"2","beta1":"1","alpha2":"1","beta2":"1"})",
         R"([["kl",0.19314718056,""]])"},
    };
    for (const Worked& c : cases) {
        SCOPED_TRACE(c.key);
        // Joins the pieces into {"key":"...","inputs":{...}}. Nothing is escaped, so a key must
        // not contain quotes or backslashes.
        auto a = answer(std::string(R"({"key":")") + c.key + R"(","inputs":)" + c.inputs + "}");
        EXPECT_EQ(text(a, "outcome"), "SOLVED") << quorin::json_write(a);
        EXPECT_EQ(values(a), c.values);
    }
}

// A request that must be turned down, and the reason it must give.
struct Refused {
    const char* key;
    const char* inputs;
    // Searched for inside the answer's message, so text around it, such as a capability title in
    // front, does not matter.
    const char* message;  // the procedure's own message
};

TEST(DecisionSolve, RefusalsReachTheAnswerWithTheProceduresMessage) {
    // In the break-even case the actions tie at 0.1 in the first state and the second wins in the
    // other, so they meet only at probability 1, outside the open interval. The exponential
    // utility would need exp(1000), while a double ends near exp(709). The number of draws would
    // be about (2e210)^2. The 41 nodes are one above the limit.
    const Refused cases[] = {
        {"expected_value_decision", R"({"payoffs":"[[100, -20], [40, 30]]","probabilities":"0.4, 0.4"})",
         "the state probabilities must sum to 1 (they sum to 0.8)"},
        {"decision_criteria_under_uncertainty", R"({"payoffs":"[[100, -20], [40, 30]]","criterion":"hurwicz"})",
         "the Hurwicz criterion needs the optimism coefficient alpha (0 to 1)"},
        {"break_even_probability", R"({"payoffs":"[[0.1, 0.3], [0.1, 0.7]]"})",
         "one action is at least as good for every probability: there is no break-even point in (0, 1)"},
        {"certainty_equivalent_exponential_utility",
         R"({"outcomes":"-1000, 0","probabilities":"0.5, 0.5","risk_tolerance":"1"})",
         "the expected utility lies beyond the range of numbers: the outcomes reach too far below zero for this "
         "risk tolerance"},
        {"monte_carlo_sample_size", R"({"sigma":"1e200","half_width":"1e-10"})",
         "the required number of draws lies beyond the range of numbers: the half-width is too small against the "
         "standard deviation"},
        {"gauss_hermite_rule", R"({"n":"41"})", "at most 40 nodes"},
        {"halton_point", R"({"index":"5","dimension":"30"})", "dimension must be at most 20"},
        {"kl_divergence_normal", R"({"mean1":"0","sd1":"1","mean2":"1","sd2":"0"})", "sd2 must be positive"},
        {"kl_divergence_beta", R"({"alpha1":"2","beta1":"0","alpha2":"1","beta2":"1"})", "beta1 must be positive"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.key);
        auto a = answer(std::string(R"({"key":")") + c.key + R"(","inputs":)" + c.inputs + "}");
        EXPECT_EQ(text(a, "outcome"), "INVALID_INPUT") << quorin::json_write(a);
        // If the answer has no message, text returns its marker, the search finds nothing and the
        // check fails.
        EXPECT_NE(text(a, "message").find(c.message), std::string::npos) << text(a, "message");
    }
}

}  // namespace

namespace {

// Valid inputs near the ends of the double range, where the plain arithmetic overflows
// or divides by a sum that underflowed to 0: answered with the right value where it is
// a double, refused with the reason where it is not.
TEST(DecisionSolve, ExtremeInputsAreAnsweredOrRefusedNeverAnInternalError) {
    // Squaring first would overflow or underflow in these cases. The means 2e200 apart with sd
    // 1e200 must be divided first, giving 2^2 / 2 = 2. The standard error 0.5 * 1e200 = 5e199 has
    // a square beyond the double range. Deviations of 1e-170 have squares that underflow to 0, yet
    // the coefficient must be -5e-171. Both importance weights are 1e-600 and underflow to 0, but
    // they are equal, so the estimate is (1 + 2) / 2 = 1.5.
    const Worked solved[] = {
        {"kl_divergence_normal", R"({"mean1":"1e200","sd1":"1e200","mean2":"-1e200","sd2":"1e200"})",
         R"([["kl_1_to_2",2.0,""],["kl_2_to_1",2.0,""]])"},
        {"stratified_sampling_estimate", R"({"weights":"0.5, 0.5","means":"1, 2","sds":"1e200, 1","sizes":"1, 1"})",
         R"([["estimate",1.5,""],["standard_error",5e199,""]])"},
        {"control_variate_estimate",
         R"({"y":"1e-160, 2e-160, 3e-160","c":"1e-160, 2e-160, 3e-160","control_mean":"0"})",
         R"([["estimate",0.0,""],["coefficient",1.0,""],["plain_estimate",2e-160,""],["variance_reduction",0.0,""]])"},
        {"control_variate_estimate", R"({"y":"3e-170, 1e-170, 2e-170","c":"1, 2, 3","control_mean":"2"})",
         R"([["estimate",2e-170,""],["coefficient",-5e-171,""],["plain_estimate",2e-170,""],["variance_reduction",0.75,""]])"},
        {"importance_sampling_estimate",
         R"({"values":"1, 2","target_density":"1e-300, 1e-300","proposal_density":"1e300, 1e300"})",
         R"([["estimate",1.5,""],["unnormalized_estimate",0.0,""],["effective_sample_size",2.0,""]])"},
        {"monte_carlo_integration", R"({"values":"1e200, -1e200","lower":"0","upper":"1"})",
         R"([["estimate",0.0,""],["standard_error",1e200,""],["n",2,""]])"},
    };
    for (const Worked& c : solved) {
        // Traced by inputs rather than key, because control_variate_estimate appears twice in this
        // table.
        SCOPED_TRACE(c.inputs);
        auto a = answer(std::string(R"({"key":")") + c.key + R"(","inputs":)" + c.inputs + "}");
        EXPECT_EQ(text(a, "outcome"), "SOLVED") << quorin::json_write(a);
        EXPECT_EQ(values(a), c.values);
    }
    // Here the result itself has no double. The means differ by 2e308, above the largest double of
    // about 1.8e308, and the weights p/q would be 1e600. The second case is the reverse of the
    // solved one: weights that are too small can still be answered, weights that are too large are
    // refused.
    const Refused refused[] = {
        {"kl_divergence_normal", R"({"mean1":"1e308","sd1":"1","mean2":"-1e308","sd2":"1"})",
         "the divergence lies beyond the range of numbers: the means are too far apart for these standard deviations"},
        {"importance_sampling_estimate",
         R"({"values":"1, 2","target_density":"1e300, 1e300","proposal_density":"1e-300, 1e-300"})",
         "the weights p/q lie beyond the range of numbers: the target and proposal densities are too far apart in "
         "size"},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.inputs);
        auto a = answer(std::string(R"({"key":")") + c.key + R"(","inputs":)" + c.inputs + "}");
        EXPECT_EQ(text(a, "outcome"), "INVALID_INPUT") << quorin::json_write(a);
        EXPECT_NE(text(a, "message").find(c.message), std::string::npos) << text(a, "message");
    }
}

}  // namespace
