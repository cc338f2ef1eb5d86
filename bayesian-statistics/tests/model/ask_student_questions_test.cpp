// Questions worded as a student would write them, not copied from the documented forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ask/ask.hpp"
#include "lib.hpp"

namespace {

// One row of either table. Rows are filled by position, and all four fields are plain C strings,
// so two values in the wrong order would still compile and only show up as a failed comparison or
// a misleading trace. The pointers refer to string literals, which live for the whole run, so
// nothing here owns or frees memory.
struct StudentQuestion {
    // Only a label: AreReadAsIntended puts it in front of the question in a failure trace. It is
    // not passed to the reader, so changing it cannot change a result.
    const char* topic;
    // Passed to the reader word for word, so a small rewording can move a row from one table to
    // the other. The rows use raw string literals, which end at a closing parenthesis directly
    // followed by a double quote; 'what is P(B)?' is fine because a question mark follows its
    // parenthesis.
    const char* question;
    // Written without JSON quotes; the tests add them before comparing, because the reply's value
    // is compared as JSON text.
    const char* key;     // the intended capability
    // Compared as text, so member order, spacing and number spelling all count. The order need not
    // be that of the question: the Monte Carlo sample size question gives the half-width 0.01
    // before the standard deviation 2, yet the row reads sigma first. Spelling varies by input
    // too: 'alpha = 2' becomes 2.0 while '7 successes' stays 7. An input the question leaves out
    // is left out here, as with level in the credible interval rows of kRead.
    const char* inputs;  // the intended inputs, as the reply writes them
};

// Read into the intended capability with the intended inputs, and solved (a few of them by a
// documented form whose slots they fill, the rest by word reading).
const std::vector<StudentQuestion> kRead = {
    {R"(approximation)",
     R"(Use the Laplace approximation of a beta posterior with alpha = 5 and beta = 8. What is the mode?)",
     "laplace_approximation_beta", R"({"alpha":5.0,"beta":8.0})"},
    {R"(bayes factors)", R"(Compute the Bayes factor for 60 successes in 100 trials comparing p0 = 0.5 with p1 = 0.6.)",
     "bayes_factor_binomial_simple", R"({"successes":60,"trials":100,"p0":0.5,"p1":0.6})"},
    {R"(bayes theorem)",
     R"(Prevalence is 0.01, sensitivity is 0.95 and specificity is 0.9. What is the positive predictive value?)",
     "diagnostic_test_predictive_values", R"({"prevalence":0.01,"sensitivity":0.95,"specificity":0.9})"},
    {R"(bayes theorem)",
     R"(Use Bayes' theorem: the prior probability p_a = 0.3, p_b_given_a = 0.8 and p_b_given_not_a = 0.1. What is the posterior?)",
     "bayes_theorem", R"({"p_a":0.3,"p_b_given_a":0.8,"p_b_given_not_a":0.1})"},
    {R"(conjugate)",
     R"(With prior alpha = 2 and beta = 3, I saw 7 successes in 10 trials. What is the posterior mean?)",
     "beta_binomial_posterior", R"({"alpha":2.0,"beta":3.0,"successes":7,"trials":10})"},
    {R"(conjugate)",
     R"(A gamma prior has shape 2 and rate 1 and the observed counts are 3, 5 and 4. What is the posterior mean of the Poisson rate?)",
     "gamma_poisson_posterior", R"({"shape":2.0,"rate":1.0,"counts":[3.0,5.0,4.0]})"},
    {R"(conjugate)",
     R"(With a Dirichlet prior alpha [1, 1, 1] and observed counts [10, 5, 3], what are the posterior means?)",
     "dirichlet_multinomial_posterior", R"({"alpha":[1,1,1],"counts":[10,5,3]})"},
    {R"(credible intervals)",
     R"(What is the lower limit of the equal-tailed credible interval of a beta distribution with alpha = 10 and beta = 20?)",
     "beta_credible_interval", R"({"alpha":10.0,"beta":20.0})"},
    {R"(credible intervals)",
     R"(What is the upper limit of the highest density interval of a gamma distribution with shape 3 and rate 2?)",
     "gamma_hdi", R"({"shape":3.0,"rate":2.0})"},
    {R"(credible intervals)", R"(What is the lower limit of the Jeffreys interval for 3 successes in 20 trials?)",
     "jeffreys_interval", R"({"successes":3,"trials":20})"},
    {R"(decision)",
     R"(Which action has the best expected monetary value with payoffs [[10, 0], [4, 6]] and probabilities [0.5, 0.5]?)",
     "expected_value_decision", R"({"payoffs":[[10,0],[4,6]],"probabilities":[0.5,0.5]})"},
    {R"(decision)", R"(Using the maximin criterion, which action should I choose with payoffs [[3, 1], [2, 2]]?)",
     "decision_criteria_under_uncertainty", R"({"payoffs":[[3,1],[2,2]],"criterion":"maximin"})"},
    {R"(decision)",
     R"(What is the expected value of perfect information for payoffs [[100, -20], [40, 30]] and probabilities [0.3, 0.7]?)",
     "expected_value_of_perfect_information", R"({"payoffs":[[100,-20],[40,30]],"probabilities":[0.3,0.7]})"},
    {R"(information)", R"(Give me the Gauss-Hermite rule with 5 nodes.)", "gauss_hermite_rule", R"({"n":5})"},
    {R"(information)",
     R"(What is the Kullback-Leibler divergence between beta distributions with alpha1 = 2, beta1 = 3, alpha2 = 4 and beta2 = 5?)",
     "kl_divergence_beta", R"({"alpha1":2.0,"beta1":3.0,"alpha2":4.0,"beta2":5.0})"},
    {R"(monte carlo)",
     R"(How many Monte Carlo draws do I need for a target half-width of 0.01 if the standard deviation of one draw is 2?)",
     "monte_carlo_sample_size", R"({"sigma":2.0,"half_width":0.01})"},
    {R"(monte carlo)", R"(What are the coordinates of the Halton point with index 5 in dimension 2?)", "halton_point",
     R"({"index":5,"dimension":2})"},
    {R"(odds)", R"(Convert odds of 3 to a probability.)", "odds_to_probability", R"({"odds":3.0})"},
    {R"(odds)", R"(The pre-test probability is 0.1 and the likelihood ratio is 5. What is the post-test probability?)",
     "posterior_from_likelihood_ratio", R"({"prior":0.1,"likelihood_ratio":5.0})"},
    {R"(prior elicitation)",
     R"(What is the prior sample size of a beta prior with mean 0.3 and standard deviation 0.1?)",
     "beta_prior_from_mean_sd", R"({"mean":0.3,"sd":0.1})"},
    {R"(sensitivity)", R"(What are the Sobol indices of the Ishigami function with a = 7 and b = 0.1?)",
     "sobol_indices_ishigami", R"({"a":7.0,"b":0.1})"},
    {R"(sensitivity)",
     R"(What are the Sobol indices of a linear model with coefficients [1, 2] and input standard deviations [1, 0.5]?)",
     "sobol_indices_linear_model", R"({"coefficients":[1,2],"sds":[1,0.5]})"},
    {R"(sensitivity)", R"(What are the Sobol indices of the G-function with a = [0, 1, 9]?)",
     "sobol_indices_g_function", R"({"a":[0,1,9]})"},
    {R"(uncertainty)", R"(A rectangular distribution has half-width 0.5. What is its standard uncertainty?)",
     "type_b_standard_uncertainty", R"({"half_width":0.5,"distribution":"rectangular"})"},
};

// Not read completely, for the reason given: the reader asks back instead of answering. Such a
// question may only ever be answered as intended.
struct UnreadQuestion {
    // Same layout as a kRead row, but key and inputs are consulted only if the reply turns out to
    // be solved. Until then they just record what the student meant.
    StudentQuestion q;
    // Printed in the failure trace and compared with nothing, so no test notices when the reader
    // changes and the reason no longer holds; it has to be kept true by hand.
    const char* why;
};
// Each row nests the question's four strings in inner braces, followed by the reason. Several rows
// are near twins of rows in kRead, and the pair shows which words decide: 'What are the
// coordinates of the Halton point' is solved while 'What is the Halton point' is not, and
// 'probabilities [0.3, 0.7]' is solved while 'state probabilities [0.3, 0.7]' is not. When editing
// one of a pair, look at the other.
const std::vector<UnreadQuestion> kNotRead = {
    {{R"(bayes factors)",
      R"(If the Bayes factor is 3 and the prior probability of H1 is 0.5, what is the posterior probability?)",
      "posterior_from_bayes_factor", R"({"bayes_factor":3.0,"prior":0.5})"},
     R"(the 0.5 also scores for the Bayes factor (H1 in its meaning), which blocks the 3 by the margin; 'posterior probability' names two outputs)"},
    {{R"(bayes factors)", R"(Given log evidences [-10.2, -11.5, -9.8], what are the posterior model probabilities?)",
      "posterior_model_probabilities", R"({"log_evidences":[-10.2,-11.5,-9.8]})"},
     R"('model' is a rare word of the optional priors input, which the question does not give)"},
    {{R"(bayes theorem)",
      R"(A disease has prevalence 0.01 and the test has sensitivity 0.95 and specificity 0.9. What is the positive predictive value?)",
      "diagnostic_test_predictive_values", R"({"prevalence":0.01,"sensitivity":0.95,"specificity":0.9})"},
     R"('test' before 0.95 is a word of the prevalence input (pre-test), so the sensitivity does not clear the margin)"},
    {{R"(bayes theorem)",
      R"(With priors [0.5, 0.3, 0.2] and likelihoods [0.1, 0.4, 0.7], what is the posterior probability of each hypothesis?)",
      "discrete_bayes_posterior", R"({"priors":[0.5,0.3,0.2],"likelihoods":[0.1,0.4,0.7]})"},
     R"(the posterior-from-likelihood-ratio capability scores higher for these words; the discrete reading lacks the word 'discrete' that tells it from the Dirichlet posterior)"},
    {{R"(bayes theorem)",
      R"(By the law of total probability, with priors [0.2, 0.8] and conditional probabilities [0.9, 0.1], what is P(B)?)",
      "total_probability", R"({"priors":[0.2,0.8],"conditionals":[0.9,0.1]})"},
     R"(the words before the lists do not tell them apart clearly; P(B) is a bare symbol)"},
    {{R"(bayes theorem)",
      R"(A test has sensitivity 0.9 and specificity 0.95 and the prevalence is 0.02. After 2 positive results, what is the posterior probability of the condition?)",
      "sequential_test_posterior", R"({"prevalence":0.02,"sensitivity":0.9,"specificity":0.95,"positives":2})"},
     R"(as for the predictive values: 'test' is a word of the prevalence input; '2 positive results' does not clear the margin)"},
    {{R"(conjugate)",
      R"(Using Laplace's rule of succession, what is the probability of success on the next trial after 7 successes in 10 trials?)",
      "rule_of_succession", R"({"successes":7,"trials":10})"},
     R"(the words before 7 also name the output (probability of success); 'success' is no word of the capability, whose texts say 'successes')"},
    {{R"(conjugate)",
      R"(What is the MAP estimate of a proportion with prior alpha 2 and beta 2 after 6 successes out of 9 trials?)",
      "map_beta_binomial", R"({"alpha":2.0,"beta":2.0,"successes":6,"trials":9})"},
     R"(the meaning of alpha, prior Beta alpha, holds 'beta' too, so the two 2s tie for alpha and beta; no output is named)"},
    {{R"(credible intervals)",
      R"(Find the 90% equal-tailed credible interval of a beta distribution with alpha = 10 and beta = 20.)",
      "beta_credible_interval", R"({"alpha":10.0,"beta":20.0,"level":0.9})"},
     R"(the level's meaning says 'credibility level', so the 90% finds no input; the question asks for the interval, not its lower or upper limit)"},
    {{R"(credible intervals)", R"(What is the Jeffreys interval for 3 successes in 20 trials?)", "jeffreys_interval",
      R"({"successes":3,"trials":20})"},
     R"(the question asks for the interval, not its lower or upper limit)"},
    {{R"(credible intervals)",
      R"(What is the 95% highest density interval of a gamma distribution with shape 3 and rate 2?)", "gamma_hdi",
      R"({"shape":3.0,"rate":2.0,"level":0.95})"},
     R"(the 95% finds no input (see the 90% case); the interval, not a limit, is asked for)"},
    {{R"(credible intervals)",
      R"(With prior alpha = 1 and beta = 1 and 12 successes in 20 trials, what is the probability that the proportion exceeds the threshold 0.5?)",
      "beta_posterior_tail_probability", R"({"alpha":1.0,"beta":1.0,"threshold":0.5,"successes":12,"trials":20})"},
     R"('probability' names both tail outputs (above and below))"},
    {{R"(decision)",
      R"(What is the expected value of perfect information for payoffs [[100, -20], [40, 30]] with state probabilities [0.3, 0.7]?)",
      "expected_value_of_perfect_information", R"({"payoffs":[[100,-20],[40,30]],"probabilities":[0.3,0.7]})"},
     R"(the asked phrase runs on to 'state probabilities', so no output is named)"},
    {{R"(decision)",
      R"(The loss of a false positive is 1 and the loss of a false negative is 9. What is the treatment threshold?)",
      "treatment_threshold", R"({"loss_fp":1.0,"loss_fn":9.0})"},
     R"(both losses are described by 'loss of ... false', so neither number clears the margin; 'treatment' is no word of the capability (it says 'treat'))"},
    {{R"(information)",
      R"(What is the KL divergence between two normal distributions with mean1 = 0, sd1 = 1, mean2 = 1 and sd2 = 2?)",
      "kl_divergence_normal", R"({"mean1":0.0,"sd1":1.0,"mean2":1.0,"sd2":2.0})"},
     R"('KL' is read as a bare two-letter symbol)"},
    {{R"(monte carlo)", R"(What is the Halton point with index 5 in dimension 2?)", "halton_point",
      R"({"index":5,"dimension":2})"},
     R"('point' is a data-set word, so the asked phrase names no output)"},
    {{R"(monte carlo)",
      R"(Estimate the integral with lower limit 0 and upper limit 2 from the function values [1.2, 0.8, 1.5, 1.1] at uniform sample points.)",
      "monte_carlo_integration", R"({"values":[1.2,0.8,1.5,1.1],"lower":0.0,"upper":2.0})"},
     R"(an imperative question names no output)"},
    {{R"(odds)", R"(What are the odds for a probability of 0.2?)", "probability_to_odds", R"({"probability":0.2})"},
     R"(the probability-from-odds capability scores higher for these words and reads 0.2 as odds, but names no output, so nothing is answered)"},
    {{R"(odds)", R"(With sensitivity 0.9 and specificity 0.8, what are the likelihood ratios of the test?)",
      "likelihood_ratios", R"({"sensitivity":0.9,"specificity":0.8})"},
     R"(the ratios' output meaning qualifies 'diagnostic', which the question does not say)"},
    {{R"(prior elicitation)",
      R"(I believe a proportion has prior mean 0.3 and standard deviation 0.1. Which beta prior matches?)",
      "beta_prior_from_mean_sd", R"({"mean":0.3,"sd":0.1})"},
     R"('which beta prior matches' names no output)"},
    {{R"(prior elicitation)", R"(Find alpha and beta of a beta prior with mean = 0.6 and sd = 0.15.)",
      "beta_prior_from_mean_sd", R"({"mean":0.6,"sd":0.15})"},
     R"(two outputs are asked for at once)"},
    {{R"(uncertainty)",
      R"(Measurements [10.1, 10.3, 9.9] have uncertainties [0.1, 0.2, 0.1]. What is the inverse-variance weighted mean?)",
      "inverse_variance_weighted_mean", R"({"values":[10.1,10.3,9.9],"uncertainties":[0.1,0.2,0.1]})"},
     R"(the words after the first list also score for the uncertainties, so the lists are placed in order with a doubt)"},
    {{R"(uncertainty)", R"(What is the type B standard uncertainty of a rectangular distribution with half-width 0.5?)",
      "type_b_standard_uncertainty", R"({"half_width":0.5,"distribution":"rectangular"})"},
     R"('b' reads as a bare symbol and 'distribution' as the choice input)"},
    {{R"(uncertainty)", R"(What is the uncertainty of x to the power n with x = 2, ux = 0.1 and exponent = 3?)",
      "uncertainty_power", R"({"x":2.0,"ux":0.1,"exponent":3.0})"},
     R"('uncertainty' names two outputs (absolute and relative))"},
    {{R"(uncertainty)",
      R"(What is the uncertainty of the sum of values [1.0, 2.0, 3.0] with uncertainties [0.1, 0.2, 0.2]?)",
      "uncertainty_sum", R"({"values":[1.0,2.0,3.0],"uncertainties":[0.1,0.2,0.2]})"},
     R"(as for the measurements: the words after the first list also score for the uncertainties)"},
    {{R"(uncertainty)",
      R"(Given uncertainties [0.1, 0.2, 0.1] for the measured values [10.1, 10.3, 9.9], what is the inverse-variance weighted mean?)",
      "inverse_variance_weighted_mean", R"({"values":[10.1,10.3,9.9],"uncertainties":[0.1,0.2,0.1]})"},
     R"('measured' after the first list outweighs 'uncertainties' before it, so the lists are placed in order, wrongly, with a doubt: it is not answered)"},
};

// Gives one top-level field of a reply as JSON text, so that strings, objects and missing fields
// can all be compared and printed the same way. A string field keeps its quotes, which is why the
// tests compare the outcome with "\"SOLVED\"" and not with the bare word.
std::string member(const quorin::JsonValue& reply, const char* key) {
    const quorin::JsonValue* v = reply.find(key);
    // The null check lets a missing field end in a readable mismatch and not in a null
    // dereference. The bare word cannot be confused with a real value, since a JSON string of the
    // same letters would be written with quotes.
    return v ? quorin::json_write(*v) : "absent";
}

// The strict test: a row passes only if capability, inputs and outcome all match. The checks are
// EXPECT and not ASSERT, so one run reports all the differences of a row and still goes on to the
// later rows. The computed answer is not compared, so a row vouches for the reading of the
// question and not for the arithmetic.
TEST(StudentQuestions, AreReadAsIntended) {
    // Fetched once, outside the loop, so that all rows are put to the same engine.
    const quorin::Engine& e = bayes::model_engine();
    for (const auto& q : kRead) {
        // Only the question text goes in; the expected key and inputs stay on the test's side and
        // cannot steer the reading.
        const quorin::JsonValue r = quorin::ask_question(e, q.question);
        // The trace lasts until the end of this iteration and is attached to any failure below it.
        // Without it, failures from different rows would point to the same source lines with
        // nothing to say which question was asked.
        SCOPED_TRACE(std::string(q.topic) + ": " + q.question);
        // The quotes turn the bare key into the JSON text that member returns: odds_to_probability
        // is compared as "odds_to_probability" with its quotes.
        EXPECT_EQ(member(r, "capability"), std::string("\"") + q.key + "\"");
        EXPECT_EQ(member(r, "inputs"), q.inputs);
        // The message is streamed only when the check fails, and then shows what the reader
        // replied in place of a solution.
        EXPECT_EQ(member(r, "outcome"), "\"SOLVED\"") << member(r, "message");
    }
}

// The lenient test: an unsolved row passes, and so does one solved with the intended capability
// and inputs. An improved reader therefore does not break it, but only a row in kRead requires
// that the question be solved.
TEST(StudentQuestions, AreNeverAnsweredWrongly) {
    const quorin::Engine& e = bayes::model_engine();
    // The binding names the members by their order in UnreadQuestion, so reordering that struct
    // would change what q and why refer to.
    for (const auto& [q, why] : kNotRead) {
        const quorin::JsonValue r = quorin::ask_question(e, q.question);
        // The reason goes into the trace because a failure here means the question was solved in
        // another way, and the reason often names the word or input that was confused.
        SCOPED_TRACE(std::string(q.question) + " (" + why + ")");
        // This has to come before the two checks: an unsolved reply may hold a different
        // capability or misplaced inputs, as some reasons describe, and that is accepted. Anything
        // but the exact text "SOLVED" with its quotes, a missing outcome included, moves on to the
        // next row.
        if (member(r, "outcome") != "\"SOLVED\"") continue;
        // Guards against a solution by a neighbouring capability. For 'odds for a probability of
        // 0.2' the intended result is 0.2 / 0.8 = 0.25; reading 0.2 as odds would give 0.2 / 1.2,
        // about 0.167.
        EXPECT_EQ(member(r, "capability"), std::string("\"") + q.key + "\"");
        // The right capability is not enough. If the measured values and their uncertainties were
        // swapped, the key would still match, but the text would start with "values":[0.1,0.2,0.1]
        // and fail here. Likewise, solving the 90% interval question while ignoring the 90% would
        // lack "level":0.9.
        EXPECT_EQ(member(r, "inputs"), q.inputs);
    }
}

}  // namespace
