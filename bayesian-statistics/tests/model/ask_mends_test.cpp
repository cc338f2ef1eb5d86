// Questions the stated reading answers wrongly, each kind ending in a doubt that says why, and the
// questions of the same kinds that it answers rightly, which the doubts leave answered.
#include <gtest/gtest.h>

#include <string>

#include "ask/ask.hpp"
#include "lib.hpp"

namespace {

using quorin::JsonValue;

std::string text(const JsonValue& reply, const char* key) {
    const JsonValue* v = reply.find(key);
    return v && v->is_string() ? v->text() : std::string(v ? quorin::json_write(*v) : "absent");
}

JsonValue ask(const std::string& question) { return quorin::ask_question(bayes::model_engine(), question); }

struct Doubted {
    const char* question;
    const char* said;  // a part of the reply's message
    const char* key;   // the capability the reply names, "" for any
};

void PrintTo(const Doubted& d, std::ostream* os) { *os << d.question; }

const Doubted kDoubted[] = {
    // A word said with a number that makes it another quantity than the input's: the number is left
    // unplaced.
    {"The odds against the event are 7. What is the probability?", "the word 'against' said with 7 is not read",
     "odds_to_probability"},
    {"What is the lower limit of the Jeffreys interval for 4 successes in 30 trials at the 10% significance level?",
     "the word 'significance' said with 10 is not read", "jeffreys_interval"},
    {"Prior mean 5, prior sd 2, known variance 25, sample mean 7, n = 10: what is the posterior mean?",
     "the word 'variance' said with 25 is not read", "normal_normal_summary"},
    {"What is the weighted mean of the measurements [3.2, 3.6, 3.4] with variances [0.04, 0.09, 0.01]?",
     "the word 'variances' said with [0.04, 0.09, 0.01] is not read", "inverse_variance_weighted_mean"},
    {"What is the certainty equivalent of outcomes [500, 100], probabilities [0.5, 0.5] and risk aversion 0.004?",
     "the word 'aversion' said with 0.004 is not read", "certainty_equivalent_exponential_utility"},
    {"Payoffs [[12, 3, 7], [9, 9, 2], [4, 6, 11]]. Hurwicz criterion placing weight 0.7 on the worst outcome. Which "
     "action is chosen?",
     "the word 'worst' said with 0.7 is not read", "decision_criteria_under_uncertainty"},
    {"sin of an angle measured as 30 degrees with a standard uncertainty of 1 degree. What is the uncertainty of "
     "sin(theta)?",
     "could not be placed", ""},
    // A placing word that is only a piece of the input's.
    {"How many Monte Carlo draws do I need for a width of 0.3 at level 0.99 when sigma is 1.5?",
     "the word 'width' said with 0.3 is only a piece of 'half-width'", "monte_carlo_sample_size"},
    // A bound in the asking clause, before or after the number.
    {"With a Gamma(shape=6, rate=2) posterior, what is the probability of 4 or fewer events in the next period?",
     "the bound 'or fewer' is not read", ""},
    {"What is the probability of 2 or fewer events in the next interval with a posterior shape of 5 and rate of 2?",
     "the bound 'or fewer' is not read", "gamma_poisson_predictive"},
    // The opposite of a word of the answered result.
    {"After 7 successes in 10 trials, what is the probability by the rule of succession that the next trial fails?",
     "the word 'fails' asks for the opposite of the probability that the next trial succeeds", "rule_of_succession"},
    {"Prevalence 4%, sensitivity 90%, specificity 92%. What is the probability that a random patient gets a negative "
     "result?",
     "the word 'negative' asks for the opposite of the probability of a positive result",
     "diagnostic_test_predictive_values"},
    // Two results told apart only by the order of their words.
    {"What is the Kullback-Leibler divergence between the two normal distributions from N2 to N1 with mean1 = 0, sd1 = "
     "1, mean2 = 1, sd2 = 2?",
     "the question says 'N2' and 'N1' as in KL(N2 || N1) in nats, not as in KL(N1 || N2) in nats",
     "kl_divergence_normal"},
    {"With shape1 = 10, rate1 = 2, shape2 = 14, rate2 = 3, what is the probability that rate 2 exceeds rate 1?",
     "the question says '2' and '1' as in P(lambda_2 > lambda_1), not as in P(lambda_1 > lambda_2)",
     "probability_rate_greater_gamma"},
    {"What is the probability that lambda_1 is smaller than lambda_2 with Gamma(shape1 = 7, rate1 = 1) and "
     "Gamma(shape2 = 4, rate2 = 1) posteriors?",
     "the question says 'lambda_2' and 'lambda_1' as in P(lambda_2 > lambda_1)", "probability_rate_greater_gamma"},
    // What the answered result is of, written as a symbol the question never says.
    {"Normal model with unknown mean and variance: prior mu0 = 0, kappa0 = 1, alpha0 = 2, beta0 = 2, data [1.2, 0.8, "
     "1.5, 1.1]. What is the posterior mean?",
     "the result is the posterior mean of 'sigma', which the question does not say", "normal_inverse_gamma_posterior"},
    // A word of another result in the asked phrase, before it, or after it in the asking clause.
    {"Three candidate models have log marginal likelihoods of -102.3, -100.1 and -101.7 (natural logs) and prior "
     "probabilities 0.5, 0.3 and 0.2. Compute the posterior probability of each model.",
     "the asked 'model' is a word of another result, not of the posterior probability",
     "posterior_model_probabilities"},
    {"What is the probability of the complement if the odds in favour are 0.6?",
     "the asked 'complement' is a word of another result, not of the probability", "odds_to_probability"},
    {"Laplace criterion, payoffs [[20, 5], [12, 12]]. What is the value of the chosen action?",
     "the asked 'value' is a word of another result, not of the number of the chosen action",
     "decision_criteria_under_uncertainty"},
    {"Ishigami function at a = 7, b = 0.1 -- how much variance is due to x1 alone?",
     "the asked 'x1' is a word of another result, not of the variance", "sobol_indices_ishigami"},
    // Without a question verb, a last clause that asks for another result than the opening words.
    {"Gauss-Hermite rule with 5 nodes: weights?", "the question ends asking for the weights, not the nodes",
     "gauss_hermite_rule"},
    {"Sobol G-function with a = [0, 1, 4.5, 9]. Total-order indices?", "the question ends asking for the total indices",
     "sobol_indices_g_function"},
    {"Probability 0.25: odds?", "the asked quantity is the input odds", "odds_to_probability"},
    {"Exponential utility, outcomes [100, 0], probabilities [0.5, 0.5], R = 100: expected value?",
     "the question ends asking for the expected value, not the expected utility",
     "certainty_equivalent_exponential_utility"},
    {"Counts [2, 3, 5] with Dirichlet prior [1, 2, 1]: posterior means?", "is not a word of this capability",
     "dirichlet_multinomial_evidence"},
    {"The times between failures of a pump were 120, 85, 200, 150 and 95 hours. I model them as exponential with "
     "failure rate \u03bb and put a Gamma prior with shape 2 and rate 100 on \u03bb. What's the posterior mean failure "
     "rate?",
     "the asked 'mean' is a word of another result, not of the posterior rate", "gamma_exponential_posterior"},
    // Another result asked before the word read as the question verb: after a colon, after an earlier
    // question verb in a clause of its own, after one written with an apostrophe.
    {"Payoffs [[5, 1], [2, 4]], probabilities [0.3, 0.7]: best expected value; also which action.",
     "the question asks for 'best expected value' before 'which', which is read as its question verb",
     "expected_value_decision"},
    {"Payoffs [[8, 2], [5, 5], [1, 9]]: what is the regret-based pick under the minimax regret criterion, and what is "
     "its maximum regret?",
     "the question asks for 'regret-based pick' before 'what', which is read as its question verb",
     "decision_criteria_under_uncertainty"},
    {"After 15 trials with 6 successes, what's the observed proportion, and what does Laplace's rule give for the "
     "next trial?",
     "the question asks for 'observed proportion' before 'give', which is read as its question verb",
     "rule_of_succession"},
    // A criterion that only another capability takes.
    {"Payoffs [[18, 2], [8, 10]] \u2014 use the Savage criterion. Which action?",
     "the question asks about 'Savage criterion', which this capability does not mention", ""},
    // A word of a kind that changes the meaning where it qualifies the value: the other outcome, a
    // transform, a cautious weight.
    {"Prior mean 10, prior sd 3, sigma squared = 16 for one observation, sample mean 12, n = 4: what is the "
     "posterior mean?",
     "the word 'squared' said with 16 is not read", "normal_normal_summary"},
    {"Known standard error 0.4 with n = 25, sample mean 3.1, prior mean 2 and prior sd 1: what is the posterior mean?",
     "the word 'standard error' said with 0.4 is not read", "normal_normal_summary"},
    {"Prior mean 0, prior sd 1, sample mean 2 from n = 5, and the variance of one observation is 9: what is the "
     "posterior mean?",
     "the word 'variance' said with 9 is not read", "normal_normal_summary"},
    {"Rule of succession: 5 non-successes out of 12 trials. What is the probability that the next trial succeeds?",
     "the word 'non-successes' said with 5 is not read", "rule_of_succession"},
    {"The odds of the horse losing are 5. What is the probability that it wins?",
     "the word 'losing' said with 5 is not read", "odds_to_probability"},
    {"Payoffs [[40, 0], [10, 20]], Hurwicz with caution 0.6: which action?",
     "the word 'caution' said with 0.6 is not read", "decision_criteria_under_uncertainty"},
    // ... and where it qualifies the asked result.
    {"With 6 successes in 9 trials, what is the probability by the rule of succession that the next trial is "
     "unsuccessful?",
     "the word 'unsuccessful' asks for the opposite of the probability that the next trial succeeds",
     "rule_of_succession"},
    {"Payoffs [[40, 0], [10, 20]] with state probabilities [0.5, 0.5]: what is the worst expected value?",
     "the word 'worst' asks for another result than the best expected value without information", ""},
    {"With a gamma posterior of shape = 5 and rate = 2, what is the probability of 2 events and above?",
     "the bound 'and above' is not read", ""},
    // A value written with its symbol is qualified like any other; a list by the noun that names it and
    // that noun's modifier; a value by a parenthesis right after it, or by a symbol with another
    // subscript.
    {"odds = 4 against. What is the probability?", "the word 'against' said with 4 is not read", "odds_to_probability"},
    {"Using the maximin rule on the cost table [[2, 7], [4, 6]], which action?",
     "the word 'cost' said with [[2, 7], [4, 6]] is not read", "decision_criteria_under_uncertainty"},
    {"sigma = 16 (the variance of one draw), half_width = 0.5, level = 0.95. How many Monte Carlo draws?",
     "the word 'variance' said with 16 is not read", "monte_carlo_sample_size"},
    {"In favour of the null the Bayes factor is 3 (BF01 = 3). With prior probability 0.5, what is the posterior "
     "probability?",
     "the symbol 'BF01' said with 3 is not 'BF10'", "posterior_from_bayes_factor"},
    // The predicate of the asking clause, a direction turned by a burden; a bare symbol of a power.
    {"Loss matrix [[0, 10, 40], [15, 5, 20]] and posterior probabilities [0.3, 0.4, 0.3]: which action has the "
     "largest expected loss?",
     "the word 'largest' asks for another result than the action with least expected loss",
     "bayes_action_minimum_expected_loss"},
    {"Loss matrix [[0, 10, 40], [15, 5, 20]] and posterior probabilities [0.3, 0.4, 0.3]: which action is worst?",
     "the word 'worst' asks for another result than the action with least expected loss",
     "bayes_action_minimum_expected_loss"},
    {"Normal-inverse-gamma prior with mu0 = 1, kappa0 = 2, alpha0 = 3, beta0 = 2, data 1.2, 0.4, 2.2. What is the "
     "posterior mean of sigma, the standard deviation?",
     "the result is the posterior mean of 'sigma^2', not of 'sigma'", "normal_inverse_gamma_posterior"},
    // An asked symbol that another result's meaning holds; a result under a condition the question
    // does not say; a choice, or a choice's name, that only another capability takes.
    {"Normal-inverse-gamma prior with mu0 = 1, kappa0 = 2, alpha0 = 3, beta0 = 2, data 1.2, 0.4, 2.2. Posterior "
     "mean of the variance sigma^2?",
     "the asked 'sigma^2' is of the posterior mean, not of the posterior scale", "normal_inverse_gamma_posterior"},
    {"Payoffs [[10, 2], [6, 6]]: which action is preferred?",
     "the result holds only when P(state 1) exceeds it, which the question does not say", "break_even_probability"},
    {"Payoffs [[10, 2], [6, 6]]: apply the Wald rule. Which action?", "could not be read completely", ""},
    {"x = 0.8 rad with standard uncertainty 0.02 rad. What's the uncertainty of cos(x)?",
     "the question asks about 'cos', which this capability does not mention", "uncertainty_power"},
    {"Payoffs [[10, 2], [6, 6]]: apply the Wald criterion. Which action?",
     "the question asks about 'Wald criterion', which this capability does not mention", ""},
    // Pieces of a larger written quantity, named as written.
    {"My risk tolerance is $2,500. What is the certainty equivalent of outcomes [1000, 3000] with probabilities "
     "[0.5, 0.5]?",
     "'$2,500' is one number written with a thousands separator, which this reader does not read",
     "certainty_equivalent_exponential_utility"},
    {"Sensitivity 0.9, specificity 0.8 and pre-test odds of 1 to 4. What is the post-test probability?",
     "'1 to 4' is a ratio, which this reader does not read as its numbers", ""},
    {"The odds are 3:1 in favour. What is the probability?", "'3:1' is a ratio, which this reader does not read",
     "odds_to_probability"},
    {"Gamma(2, 1) prior and Poisson counts [3, 5, 4, 6]. What is the posterior mean?",
     "'Gamma(2, 1)' gives the parameters of a distribution, not a list of data", "gamma_poisson_posterior"},
    // Read no further: a patient who tests negative asks about the other test result.
    {"Sensitivity 0.9, specificity 0.95, prevalence 1%. A patient tests negative. What is the probability that she has "
     "the disease?",
     "could not be read completely", ""},
    // Every word next to a list names it: before an aside or apposition on its layout, through a partition's
    // coordination, in an aside after it, in a clause that names it by its verb; a word of another kind, a word
    // nobody uses or another quantity of the capability leaves it out.
    {"Outlay table (rows are actions, columns are states): [[40, 15], [25, 30]], state probabilities [0.4, 0.6]. "
     "Which action has the best expected value?",
     "the word 'Outlay' said with [[40, 15], [25, 30]] is not read, as it is no word of payoffs",
     "expected_value_decision"},
    {"Quorbles, rows actions and columns states: [[12, 30], [20, 22], [8, 40]]. Which action does the maximin "
     "criterion choose?",
     "the word 'Quorbles' said with [[12, 30], [20, 22], [8, 40]] is not read, as it is no word of payoffs",
     "decision_criteria_under_uncertainty"},
    {"Fees by action and state [[40, 15], [25, 30]], state probabilities [0.4, 0.6]: which action has the best "
     "expected value?",
     "the word 'Fees' said with [[40, 15], [25, 30]] is not read, as it is no word of payoffs",
     "expected_value_decision"},
    {"Break-even probability for [[90, -15], [35, 25]] (drimbles)?",
     "the word 'drimbles' said with [[90, -15], [35, 25]] is not read, as it is no word of payoffs",
     "break_even_probability"},
    {"What each of our two plans costs, by state, is [[40, 15], [25, 30]]; the state probabilities are [0.4, 0.6]. "
     "Which action has the best expected value?",
     "the word 'costs' said with [[40, 15], [25, 30]] is not read, as it is no word of payoffs",
     "expected_value_decision"},
    {"Posterior over hypotheses with posteriors [0.6, 0.3, 0.1] and likelihoods [0.2, 0.5, 0.3]: which hypothesis is "
     "most probable?",
     "the word 'posteriors' said with [0.6, 0.3, 0.1] is not read, as it names another quantity of this capability "
     "than priors",
     "discrete_bayes_posterior"},
    {"Combine the values [4.1, 3.9] with expanded uncertainties [0.1, 0.3]: what is the uncertainty of their sum?",
     "the word 'expanded' said with [0.1, 0.3] is not read", ""},
    {"Durations (minutes): [4, 6, 5]. With a gamma prior of shape 2 and rate 1, what is the posterior mean of the "
     "Poisson rate?",
     "the word 'Durations' said with [4, 6, 5] is not read, as it is no word of counts", "gamma_poisson_posterior"},
    // A share said as a count of a total says the number it means.
    {"The prevalence is 3 per 1000. Sensitivity 0.95 and specificity 0.9. What is the positive predictive value?",
     "'3 per 1000' is a ratio, which this reader does not read as its numbers: write the number it means (0.003)",
     "diagnostic_test_predictive_values"},
    {"Pre-test probability 1/5 and a likelihood ratio of 3: what is the post-test probability?",
     "'1/5' is a ratio, which this reader does not read as its numbers: write the number it means (0.2)",
     "posterior_from_likelihood_ratio"},
    // A number named as the result.
    {"A posterior probability of 0.3 and a Bayes factor of 4: what is the posterior probability of H1?",
     "the word 'posterior' said with 0.3 is not read, as it names another quantity of this capability than prior",
     "posterior_from_bayes_factor"},
};

class Mends : public testing::TestWithParam<Doubted> {};

TEST_P(Mends, TheReplyAsksForTheInputs) {
    const Doubted& d = GetParam();
    const JsonValue r = ask(d.question);
    EXPECT_EQ(text(r, "outcome"), "NEEDS_INPUT") << quorin::json_write(r);
    EXPECT_NE(text(r, "message").find(d.said), std::string::npos) << text(r, "message");
    if (*d.key) {
        EXPECT_EQ(text(r, "capability"), d.key);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Mends, testing::ValuesIn(kDoubted));

struct Kept {
    const char* question;
    const char* key;
    const char* target;  // "null" when the reply names none
};

void PrintTo(const Kept& k, std::ostream* os) { *os << k.question; }

// What the stated reading answers rightly, in the words the doubts look at.
const Kept kKept[] = {
    // The model document's example of the rule of succession: a heading, then a clause that asks.
    {"Rule of succession: 7 successes in 10 trials. Probability the next trial is a success?", "rule_of_succession",
     "p_next"},
    // A bound on an input whose results are no bounds; "most" that is no bound.
    {"How many Monte Carlo draws do I need so that the half-width is 0.2 or less at level 0.95 when sigma is 2?",
     "monte_carlo_sample_size", "draws"},
    {"Known sigma 2, prior mean 0, prior sd 1, most recent sample mean 1.5 from n = 4. What is the posterior mean?",
     "normal_normal_summary", "posterior_mean"},
    // A choice's name is a word of the number it is said with.
    {"Payoffs [[12, 3, 7], [9, 9, 2], [4, 6, 11]], Hurwicz 0.3: which action is chosen?",
     "decision_criteria_under_uncertainty", "best_action"},
    // Names of people, places, months, days and distributions.
    {"In London, for a rule of succession with 4 successes in 9 trials, what is the probability that the next trial "
     "succeeds?",
     "rule_of_succession", "p_next"},
    {"In March Alice saw 4 successes in 9 trials. By the rule of succession, what is the probability that the next "
     "trial succeeds?",
     "rule_of_succession", "p_next"},
    {"Bob in Paris on Friday: known sigma 2, prior mean 0, prior sd 1, sample mean 1.5 from n = 4. What is the "
     "posterior mean?",
     "normal_normal_summary", "posterior_mean"},
    {"A Gaussian prior with mean 5 and sd 2, known sigma 5, sample mean 7 from n = 10 observations. What is the "
     "posterior mean?",
     "normal_normal_summary", "posterior_mean"},
    // Words outside the name of a value: a verb or a log before the noun that names it, a clause in an
    // aside, a phrase after a table, a word of the capability's own texts, a share by another word.
    {"The ship's log lists 6 successes in 11 trials. By the rule of succession, what is the probability that the next "
     "trial succeeds?",
     "rule_of_succession", "p_next"},
    {"Payoffs [[50, -10], [20, 15]] (a minus sign marks a loss) with state probabilities [0.5, 0.5]: which action "
     "has the best expected value?",
     "expected_value_decision", "best_action"},
    {"Payoffs [[50, 10], [20, 15]] with charges already netted out and state probabilities [0.5, 0.5]: which action "
     "has the best expected value?",
     "expected_value_decision", "best_action"},
    {"Predictive mean and variance of the next count for gamma shape 12 and rate 4, events = 3?",
     "gamma_poisson_predictive", "predictive_mean"},
    {"The Bayes factor is 2.5 and H1 has a 30% prior chance. What are the posterior odds?",
     "posterior_from_bayes_factor", "posterior_odds"},
    // A noun read as the question verb, after the asking word that names the primary result.
    {"At what probability of the first state are the two actions with payoffs [[100, 0], [40, 60]] equally good?",
     "break_even_probability", "null"},
    // The opposite said with the result's own word ("succeeds"), and the order said as the result has it.
    {"For a rule of succession with 4 successes in 9 trials, what is the probability that the next trial succeeds?",
     "rule_of_succession", "p_next"},
    // A word of another result that the asked phrase leaves to the next item of a list.
    {"Sobol' G-function with a = (0, 1, 9, 99): compute the variance and the first-order indices.",
     "sobol_indices_g_function", "variance"},
    // "what does ... give": one question verb made the question's own by an auxiliary.
    {"After 9 successes in 12 trials, what does Laplace's rule of succession give for the next trial?",
     "rule_of_succession", "p_next"},
    // Named by the first part of its symbol only, the target is left unnamed: the answer leads with the
    // primary result.
    {"Find the beta prior with mean 0.3 and standard deviation 0.1.", "beta_prior_from_mean_sd", "null"},
    {"Mean 0.35 and sd 0.12: what Beta prior is that?", "beta_prior_from_mean_sd", "null"},
    // Words of the kinds that change a meaning, standing where they change nothing: a setting of the
    // capability, far from the value, after the of of another noun, said of the result's own side.
    {"What is the certainty equivalent under log utility of outcomes [30, 120] with probabilities [0.4, 0.6]?",
     "certainty_equivalent_log_utility", "certainty_equivalent"},
    {"A treatment compared against standard care gave 14 successes in 20 trials; with prior alpha = 2 and beta = 2, "
     "what is the posterior mean?",
     "beta_binomial_posterior", "posterior_mean"},
    {"The odds of winning against them are 3. What is the probability?", "odds_to_probability", "probability"},
    {"A team that failed last season now has 7 successes in 10 trials. By the rule of succession, what is the "
     "probability that the next trial succeeds?",
     "rule_of_succession", "p_next"},
    {"Prevalence 2%, sensitivity 0.9, specificity 0.95: what is the negative predictive value?",
     "diagnostic_test_predictive_values", "npv"},
    {"Log marginal likelihoods [-7.2, -6.5] with prior model probabilities [0.5, 0.5]. What is the posterior "
     "probability of the most probable model?",
     "posterior_model_probabilities", "best_probability"},
    {"Payoffs [[40, 0], [10, 20]] with state probabilities [0.5, 0.5]: what is the best expected value?",
     "expected_value_decision", "null"},
    // A symbol's meaning in words, a direction word read with the labels' order.
    {"Normal-inverse-gamma prior with mu0 = 0, kappa0 = 1, alpha0 = 3, beta0 = 4 and data [1.1, 0.7, 1.6]: what is "
     "the posterior mean of the variance?",
     "normal_inverse_gamma_posterior", "sigma2_mean"},
    {"What is the probability that lambda_2 is smaller than lambda_1 with Gamma(shape1 = 7, rate1 = 1) and "
     "Gamma(shape2 = 4, rate2 = 1) posteriors?",
     "probability_rate_greater_gamma", "prob_1_greater"},
    // A piece of the input's word whose fellow changes nothing ("test" of "pre-test").
    {"A screening test is used where 3% have the disease; sensitivity 0.92 and specificity 0.88. What is the "
     "positive predictive value?",
     "diagnostic_test_predictive_values", "ppv"},
    // Nouns read as question verbs that ask for no other result, a last clause that only tells values,
    // a criterion the capability's words name.
    {"Given state probabilities [0.3, 0.7] and payoffs [[50, -10], [20, 25]], what is the best expected value?",
     "expected_value_decision", "null"},
    {"As a first estimate, with 3 successes in 8 trials, what is the probability by the rule of succession that the "
     "next trial succeeds?",
     "rule_of_succession", "p_next"},
    {"Posterior mean of the rate for Poisson counts [2, 4, 3, 5]; prior shape 2, prior rate 1.",
     "gamma_poisson_posterior", "posterior_mean"},
    {"Payoffs [[6, 2], [3, 5]] and probabilities [0.5, 0.5]: under the expected value criterion, which action is "
     "best?",
     "expected_value_decision", "best_action"},
    // The other outcome in a condition beside the asked clause, or said of a quantity of no outcome; the
    // side of "its" result taken from the result it is of; a direction said of the input's own words;
    // a burden turned by its direction.
    {"With 5 successes in 11 trials, by the rule of succession, what is the probability that the next trial "
     "succeeds, given that each failure costs money?",
     "rule_of_succession", "p_next"},
    {"Exponential waiting times with a Gamma prior of shape 3 and rate 2. The observed times between failures are "
     "0.7, 1.5 and 0.4. What is the posterior mean of the rate?",
     "gamma_exponential_posterior", "posterior_mean"},
    {"Discrete Bayes update: priors = [0.6, 0.3, 0.1], likelihoods = [0.2, 0.5, 0.9]. What is the posterior "
     "probability of the most probable hypothesis?",
     "discrete_bayes_posterior", "map_probability"},
    {"Log marginal likelihoods -10, -11, -9.5 with prior model probabilities 0.5, 0.25, 0.25. What is the posterior "
     "probability of the model that comes out on top?",
     "posterior_model_probabilities", "best_probability"},
    {"Known sigma 15, prior mean 40, prior sd 8, lower sample mean 37 from n = 16 this season. What is the "
     "posterior mean?",
     "normal_normal_summary", "posterior_mean"},
    {"Loss matrix [[0, 10, 40], [15, 5, 20]] and posterior probabilities [0.3, 0.4, 0.3]: which action has the "
     "smallest expected loss?",
     "bayes_action_minimum_expected_loss", "bayes_action"},
    // A distribution's parameters that are the prior's own, a percentage that is a share.
    {"Prior Dirichlet(2, 2, 2) and counts [4, 6, 1]: what are the posterior means?", "dirichlet_multinomial_posterior",
     "posterior_means"},
    {"Monte Carlo: sigma = 2, half-width 0.1, level 90%. How many draws?", "monte_carlo_sample_size", "draws"},
    // Lists named by the input's own words in each place a name stands, its layout said beside it; observed
    // data named by what was observed, where and when; counts said as a count of a total.
    {"Profits (rows: actions, columns: states) [[40, 15], [25, 30]], state probabilities [0.4, 0.6]: which action "
     "has the best expected value?",
     "expected_value_decision", "best_action"},
    {"Rewards by action and state [[40, 15], [25, 30]], state probabilities [0.4, 0.6]: which action has the best "
     "expected value?",
     "expected_value_decision", "best_action"},
    {"Break-even probability for [[90, -15], [35, 25]] (net returns in euros)?", "break_even_probability",
     "break_even"},
    {"Profits [[40, 15], [25, 30]] (rows are ordering plans, columns are weather states), state probabilities "
     "[0.4, 0.6]: which action has the best expected value?",
     "expected_value_decision", "best_action"},
    {"Gauge readings [118, 126, 131] with known sigma 8, prior mean 120 and prior sd 5: what is the posterior mean?",
     "normal_normal_posterior", "posterior_mean"},
    {"Emails received each hour: [4, 6, 5]. With a gamma prior of shape 2 and rate 1, what is the posterior mean of "
     "the Poisson rate?",
     "gamma_poisson_posterior", "posterior_mean"},
    {"A raffle ticket has prizes [1500, 0] with chances [0.2, 0.8]. With exponential utility and risk tolerance 600, "
     "what is its certainty equivalent?",
     "certainty_equivalent_exponential_utility", "certainty_equivalent"},
    {"Prior beliefs [0.7, 0.3] on two hypotheses and probability of the data under each [0.05, 0.15]. Which "
     "hypothesis is most probable afterwards?",
     "discrete_bayes_posterior", "map_hypothesis"},
    {"Jeffreys credible interval: 9 out of 40.", "jeffreys_interval", "lower"},
};

class KeptByTheMends : public testing::TestWithParam<Kept> {};

TEST_P(KeptByTheMends, TheStatedAnswerStands) {
    const Kept& k = GetParam();
    const JsonValue r = ask(k.question);
    EXPECT_EQ(text(r, "outcome"), "SOLVED") << quorin::json_write(r);
    EXPECT_EQ(text(r, "capability"), k.key);
    EXPECT_EQ(text(r, "target"), k.target);
}

INSTANTIATE_TEST_SUITE_P(Table, KeptByTheMends, testing::ValuesIn(kKept));

// A form reading names only a result the question asks for: these five documented questions ask for
// the prior, both predictive values, both likelihood ratios and the posterior mean of the rate.
TEST(Mends, AFormNamesNoResultTheQuestionDoesNotAsk) {
    for (const char* q :
         {"Beta prior with mean 0.3 and standard deviation 0.1?",
          "Elicit a beta prior from a mean of 0.8 and a standard deviation of 0.05.",
          "Positive and negative predictive values of a test with prevalence 0.01, sensitivity 0.9 and "
          "specificity 0.95?",
          "Likelihood ratios of a diagnostic test with sensitivity 0.9 and specificity 0.8?",
          "Waiting times [0.5, 1.2, 0.8] are exponential with a Gamma(shape = 2, rate = 1) prior on the "
          "rate. What is the posterior mean rate?"}) {
        const JsonValue r = ask(q);
        EXPECT_EQ(text(r, "reading"), "form") << q;
        EXPECT_EQ(text(r, "outcome"), "SOLVED") << q;
        EXPECT_EQ(text(r, "target"), "null") << q << "\n" << quorin::json_write(r);
    }
}

struct NotHeld {
    const char* question;
    const char* input;  // what the reply's inputs must not hold
};

void PrintTo(const NotHeld& n, std::ostream* os) { *os << n.question; }

// A value that a doubt names is no input of the partial reading either, so the page never fills it in.
const NotHeld kNotHeld[] = {
    // Doubted by the words that name them: a square, a transform in a clause's subject, a table named by
    // a word nobody uses or of another kind, odds against an event of any name, evidences without their log,
    // an interval's ends.
    {"Prior mean 20, prior sd 5, data [22.1, 19.5, 23.4] with σ² = 4 for each observation. What is the posterior "
     "mean?",
     "sigma"},
    {"Prior mean 0, prior sd 1, sample mean 0.9, n = 5; the observation precision is known: 4. What is the "
     "posterior mean?",
     "sigma"},
    {"Blorvat table [[60, 10], [30, 25]] with state probabilities [0.3, 0.7]: which action has the best expected "
     "value?",
     "payoffs"},
    {"Disutility matrix [[60, 10], [30, 25]] with state probabilities [0.3, 0.7]: which action has the best "
     "expected value?",
     "payoffs"},
    {"The odds against a delay are 4. What is the probability of a delay?", "odds"},
    {"Model evidences [0.004, 0.012] with prior probabilities [0.5, 0.5]: which model is most probable?",
     "log_evidences"},
    {"Monte Carlo integration with x in [1, 3]: what is the estimate?", "values"},
    {"Integration range: [1, 3]. What is the Monte Carlo estimate?", "values"},
    {"Prior mu ~ N(10, tau^2), known sigma 3, sample mean 12 from n = 4. What is the posterior mean?", "prior_sd"},
    {"The Bayes factor is 4 in favour of the null and the prior probability of H1 is 0.5. What is the posterior "
     "probability of H1?",
     "bayes_factor"},
    {"The Bayes factor in favour of the null is 4 and the prior probability of H1 is 0.5. What is the posterior "
     "probability of H1?",
     "bayes_factor"},
    {"The Bayes factor of H0 over H1 is 4 and the prior probability of H1 is 0.5. What is the posterior probability "
     "of H1?",
     "bayes_factor"},
    {"The log10 Bayes factor is 1.5 and the prior probability is 0.5. What is the posterior probability?",
     "bayes_factor"},
    {"Monte Carlo integral on [0, 2]: what is the estimate?", "values"},
    // Named against their placement: a list by another input's word or another kind's, a number by the
    // result, a share as a count of a total, a question asked of a neighbour.
    {"The standard uncertainties are [0.2, 0.4]. Combine the readings [6.1, 5.8]: what is the weighted mean?",
     "values"},
    {"The standard uncertainties are [0.2, 0.4]. Combine the readings [6.1, 5.8]: what is the weighted mean?",
     "uncertainties"},
    {"Importance sampling with proposal density [0.5, 0.3, 0.2], target density [0.3, 0.3, 0.4] and values [2, 4, "
     "6]: what is the estimate?",
     "values"},
    {"What are the odds for a probability of 0.6?", "odds"},
    {"The prevalence is 1 per 250. Sensitivity 0.9 and specificity 0.95. What is the positive predictive value?",
     "prevalence"},
    {"Marginal likelihood of the tallies [2, 0, 3] under a Dirichlet with concentrations [1.5, 1.5, 1.5]?", "alpha"},
    {"The counts are [6, 2, 4]. Dirichlet-multinomial posterior with prior alpha = [2, 2, 2].", "counts"},
};

class NotHeldByTheReading : public testing::TestWithParam<NotHeld> {};

TEST_P(NotHeldByTheReading, TheInputStaysEmpty) {
    const NotHeld& n = GetParam();
    const JsonValue r = ask(n.question);
    EXPECT_NE(text(r, "outcome"), "SOLVED") << quorin::json_write(r);
    const JsonValue* inputs = r.find("inputs");
    ASSERT_TRUE(inputs) << quorin::json_write(r);
    EXPECT_EQ(inputs->find(n.input), nullptr) << quorin::json_write(r);
}

INSTANTIATE_TEST_SUITE_P(Table, NotHeldByTheReading, testing::ValuesIn(kNotHeld));

// An interval's ends are no data: the data input is left to the list after them.
TEST(Mends, AnIntervalLeavesTheDataToTheNextList) {
    for (const char* q :
         {"Monte Carlo integration over the interval [0, 2] with f values [1.2, 0.8, 1.5] at uniform "
          "sample points: what is the estimate?",
          "Monte Carlo integration with x in [0, 2]: f values [1.2, 0.8, 1.5]. What is the estimate?"}) {
        const JsonValue r = ask(q);
        const JsonValue* inputs = r.find("inputs");
        ASSERT_TRUE(inputs) << quorin::json_write(r);
        const JsonValue* values = inputs->find("values");
        ASSERT_TRUE(values) << quorin::json_write(r);
        EXPECT_EQ(quorin::json_write(*values), "[1.2,0.8,1.5]") << q;
    }
}

// A whole number that a double does not hold is placed as written, never as the double nearest it.
TEST(Mends, AWholeNumberIsPlacedAsWritten) {
    const JsonValue r =
        ask("What is the posterior mean of p after 3 successes in 9007199254740993 trials with a Beta(1, 1) prior?");
    const JsonValue* inputs = r.find("inputs");
    ASSERT_TRUE(inputs) << quorin::json_write(r);
    const JsonValue* trials = inputs->find("trials");
    ASSERT_TRUE(trials) << quorin::json_write(r);
    EXPECT_EQ(quorin::json_write(*trials), "9007199254740993");
}

}  // namespace
