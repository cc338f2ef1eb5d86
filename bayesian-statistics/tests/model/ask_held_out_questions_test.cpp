// Questions worded as students, teachers and analysts write them, each with the capability and the
// inputs worked out by hand. Two halves: the reader's data is tuned on the first only; the second
// is held out and its figure is the one that counts. Two later sets, written the same way, are
// tuned on as well. A wrong answer is worse than a refusal, so the two are counted apart and no
// question of any set may be answered wrongly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ask/ask.hpp"
#include "lib.hpp"

namespace {

struct Question {
    const char* topic;
    const char* text;
    const char* key;     // the intended capability
    const char* inputs;  // the intended inputs (numbers compared by value)
    const char* target;  // the asked output where the question names one, else ""
};

// Tuning half: the reader's data may be adjusted against these.
const std::vector<Question> kTuning = {
    {"bayes factors",
     "I flipped a coin 100 times and got 62 heads. What is the Bayes factor for p = 0.6 against p = 0.5?",
     "bayes_factor_binomial_simple", R"({"successes":62,"trials":100,"p0":0.5,"p1":0.6})", ""},
    {"bayes factors",
     "The sample mean is 1.2 from n = 25 observations with known sigma 2. Test mu0 = 0 with a normal prior of sd 1 on "
     "the mean under the alternative. What is BF10?",
     "bayes_factor_normal_mean", R"({"sample_mean":1.2,"n":25,"sigma":2,"mu0":0,"prior_sd":1})", "bf10"},
    {"bayes factors",
     "Test whether a coin is fair: 58 heads in 80 tosses, point null p0 = 0.5 against a uniform Beta(1, 1) "
     "alternative. What's the Bayes factor?",
     "bayes_factor_point_null_binomial", R"({"successes":58,"trials":80,"p0":0.5,"alpha":1,"beta":1})", ""},
    {"bayes factors",
     "The Bayes factor in favour of H1 is 6 and my prior probability for H1 is 0.2. What's the posterior probability "
     "of H1?",
     "posterior_from_bayes_factor", R"({"bayes_factor":6,"prior":0.2})", "posterior"},
    {"bayes factors",
     "Three models have log marginal likelihoods -120.3, -118.9 and -121.4. Which model has the highest posterior "
     "probability?",
     "posterior_model_probabilities", R"({"log_evidences":[-120.3,-118.9,-121.4]})", ""},

    {"bayes theorem", "P(A) = 0.01, P(B|A) = 0.9 and P(B|not A) = 0.05. Find P(A|B).", "bayes_theorem",
     R"({"p_a":0.01,"p_b_given_a":0.9,"p_b_given_not_a":0.05})", "p_a_given_b"},
    {"bayes theorem",
     "A disease affects 2% of people. The test has sensitivity 0.9 and specificity 0.95. If someone tests positive, "
     "what's the probability they have the disease?",
     "diagnostic_test_predictive_values", R"({"prevalence":0.02,"sensitivity":0.9,"specificity":0.95})", "ppv"},
    {"bayes theorem",
     "Three hypotheses have prior probabilities 0.2, 0.5 and 0.3 and the data have likelihoods 0.6, 0.1 and 0.3 under "
     "them. What are the posterior probabilities?",
     "discrete_bayes_posterior", R"({"priors":[0.2,0.5,0.3],"likelihoods":[0.6,0.1,0.3]})", "posterior"},
    {"bayes theorem",
     "Prevalence is 1%, sensitivity 0.99 and specificity 0.95. What is the probability of disease after 2 positive "
     "tests?",
     "sequential_test_posterior", R"({"prevalence":0.01,"sensitivity":0.99,"specificity":0.95,"positives":2})",
     "posterior"},
    {"bayes theorem",
     "Machine A makes 60% of parts and machine B 40%; 2% of A's parts and 5% of B's are defective. What is the overall "
     "probability that a part is defective?",
     "total_probability", R"({"priors":[0.6,0.4],"conditionals":[0.02,0.05]})", "p_b"},

    {"conjugate", "My prior is Beta(2, 2) and I observe 7 heads in 10 flips. What is the posterior?",
     "beta_binomial_posterior", R"({"alpha":2,"beta":2,"successes":7,"trials":10})", ""},
    {"conjugate", "Gamma(3, 2) prior on a Poisson rate, observed counts 4, 6, 5 and 3. Posterior mean of the rate?",
     "gamma_poisson_posterior", R"({"shape":3,"rate":2,"counts":[4,6,5,3]})", "posterior_mean"},
    {"conjugate",
     "Normal prior with mean 100 and sd 10, known measurement sd 15, data 110, 105 and 120. What is the posterior "
     "mean?",
     "normal_normal_posterior", R"({"prior_mean":100,"prior_sd":10,"sigma":15,"data":[110,105,120]})",
     "posterior_mean"},
    {"conjugate",
     "With a Beta(3, 7) distribution for the success rate, what is the probability of exactly 2 successes in the next "
     "5 trials?",
     "beta_binomial_predictive", R"({"alpha":3,"beta":7,"future_trials":5,"future_successes":2})", "probability"},
    {"conjugate",
     "Dirichlet(1, 1, 1) prior and counts 12, 7 and 1: what are the posterior means of the category probabilities?",
     "dirichlet_multinomial_posterior", R"({"alpha":[1,1,1],"counts":[12,7,1]})", "posterior_means"},

    {"credible intervals", "What is the 95% credible interval for Beta(12, 30)?", "beta_credible_interval",
     R"({"alpha":12,"beta":30,"level":0.95})", ""},
    {"credible intervals", "Find the 95% HDI of Beta(8, 4).", "beta_hdi", R"({"alpha":8,"beta":4,"level":0.95})", ""},
    {"credible intervals", "Gamma(shape 4, rate 2): what is the 95% equal-tailed credible interval?",
     "gamma_credible_interval", R"({"shape":4,"rate":2,"level":0.95})", ""},
    {"credible intervals",
     "With a Beta(1, 1) prior and 18 successes in 50 trials, what is the 95% credible interval for the proportion?",
     "beta_binomial_credible_interval", R"({"alpha":1,"beta":1,"successes":18,"trials":50,"level":0.95})", ""},
    {"credible intervals", "What is the Jeffreys interval for 7 out of 25?", "jeffreys_interval",
     R"({"successes":7,"trials":25})", ""},

    {"decision",
     "Two actions with payoffs [[50, -10], [20, 20]] and state probabilities 0.4 and 0.6. Which action maximizes "
     "expected value?",
     "expected_value_decision", R"({"payoffs":[[50,-10],[20,20]],"probabilities":[0.4,0.6]})", ""},
    {"decision", "How much is perfect information worth? Payoffs [[40, 10], [25, 30]], probabilities [0.5, 0.5].",
     "expected_value_of_perfect_information", R"({"payoffs":[[40,10],[25,30]],"probabilities":[0.5,0.5]})", "evpi"},
    {"decision",
     "Loss matrix [[0, 10], [5, 0]] and posterior probabilities [0.3, 0.7]: which action is the Bayes action?",
     "bayes_action_minimum_expected_loss", R"({"losses":[[0,10],[5,0]],"probabilities":[0.3,0.7]})", ""},
    {"decision",
     "At what probability of the first state are the two actions with payoffs [[100, 0], [40, 60]] equally good?",
     "break_even_probability", R"({"payoffs":[[100,0],[40,60]]})", "break_even"},
    {"decision",
     "Using log utility, what is the certainty equivalent of wealth 100, 50 and 200 with probabilities 0.3, 0.5 and "
     "0.2?",
     "certainty_equivalent_log_utility", R"({"outcomes":[100,50,200],"probabilities":[0.3,0.5,0.2]})",
     "certainty_equivalent"},

    {"information", "What is the KL divergence from Beta(2, 5) to Beta(3, 3)?", "kl_divergence_beta",
     R"({"alpha1":2,"beta1":5,"alpha2":3,"beta2":3})", "kl"},
    {"information",
     "What's the KL divergence between N(0, 1) and a normal distribution with mean 1 and standard deviation 2?",
     "kl_divergence_normal", R"({"mean1":0,"sd1":1,"mean2":1,"sd2":2})", ""},
    {"information", "Give the nodes and weights of a 3-point Gauss-Hermite rule.", "gauss_hermite_rule", R"({"n":3})",
     ""},
    {"information", "How different are Beta(4, 4) and Beta(2, 6) in KL divergence?", "kl_divergence_beta",
     R"({"alpha1":4,"beta1":4,"alpha2":2,"beta2":6})", "kl"},
    {"information", "What is the KL divergence from a normal with mean 0 and sd 2 to a normal with mean 0 and sd 1?",
     "kl_divergence_normal", R"({"mean1":0,"sd1":2,"mean2":0,"sd2":1})", ""},

    {"monte carlo",
     "How many Monte Carlo samples do I need to estimate a mean to within 0.05 with 95% confidence if the standard "
     "deviation is 1.5?",
     "monte_carlo_sample_size", R"({"sigma":1.5,"half_width":0.05,"level":0.95})", "draws"},
    {"monte carlo", "What is the 7th point of the Halton sequence in 3 dimensions?", "halton_point",
     R"({"index":7,"dimension":3})", "point"},
    {"monte carlo",
     "Estimate the integral from 0 to 1 by Monte Carlo using the function values 0.2, 0.5, 0.9 and 0.4 at uniform "
     "random points.",
     "monte_carlo_integration", R"({"values":[0.2,0.5,0.9,0.4],"lower":0,"upper":1})", "estimate"},
    {"monte carlo",
     "Importance sampling: f values [1, 2, 3], target density [0.2, 0.5, 0.3], proposal density [0.3, 0.4, 0.3]. What "
     "is the estimate?",
     "importance_sampling_estimate",
     R"({"values":[1,2,3],"target_density":[0.2,0.5,0.3],"proposal_density":[0.3,0.4,0.3]})", "estimate"},
    {"monte carlo",
     "Use a control variate with known mean 0.5: outputs y = [1.2, 0.9, 1.5, 1.1] and control values c = [0.6, 0.4, "
     "0.7, 0.5]. What is the control-variate estimate?",
     "control_variate_estimate", R"({"y":[1.2,0.9,1.5,1.1],"c":[0.6,0.4,0.7,0.5],"control_mean":0.5})", "estimate"},

    {"odds", "What are the odds for a probability of 0.2?", "probability_to_odds", R"({"probability":0.2})", "odds"},
    {"odds", "What probability corresponds to odds of 4 to 1?", "odds_to_probability", R"({"odds":4})", "probability"},
    {"odds", "What are the log-odds of p = 0.9?", "probability_to_odds", R"({"probability":0.9})", "log_odds"},
    {"odds", "What is the negative likelihood ratio of a test with 90% sensitivity and 85% specificity?",
     "likelihood_ratios", R"({"sensitivity":0.9,"specificity":0.85})", "lr_negative"},
    {"odds",
     "Starting from a prior probability of 20% and a likelihood ratio of 0.5, what's the posterior probability?",
     "posterior_from_likelihood_ratio", R"({"prior":0.2,"likelihood_ratio":0.5})", "posterior"},

    {"posterior approximation", "Laplace approximation of Beta(10, 5): what is the mode?", "laplace_approximation_beta",
     R"({"alpha":10,"beta":5})", "mode"},
    {"posterior approximation",
     "What is the 95% interval from the Laplace approximation of a beta posterior with alpha 12 and beta 8?",
     "laplace_approximation_beta", R"({"alpha":12,"beta":8,"level":0.95})", ""},
    {"posterior approximation", "Use a normal approximation at the mode for a Beta(4, 6) posterior.",
     "laplace_approximation_beta", R"({"alpha":4,"beta":6})", ""},
    {"posterior approximation", "What is the Laplace sd of Beta(50, 50)?", "laplace_approximation_beta",
     R"({"alpha":50,"beta":50})", "laplace_sd"},
    {"posterior approximation", "Normal approximation to Beta(15, 25): what is the upper end of the 99% interval?",
     "laplace_approximation_beta", R"({"alpha":15,"beta":25,"level":0.99})", "upper"},

    {"prior elicitation", "I think the success rate is about 0.3 give or take 0.1. What Beta prior should I use?",
     "beta_prior_from_mean_sd", R"({"mean":0.3,"sd":0.1})", ""},
    {"prior elicitation", "Which Beta distribution has mean 0.6 and sd 0.2?", "beta_prior_from_mean_sd",
     R"({"mean":0.6,"sd":0.2})", ""},
    {"prior elicitation", "What is the prior sample size of a beta prior with mean 0.5 and sd 0.1?",
     "beta_prior_from_mean_sd", R"({"mean":0.5,"sd":0.1})", "prior_sample_size"},
    {"prior elicitation", "Match a beta prior to mean 0.25 and sd 0.08; what is beta?", "beta_prior_from_mean_sd",
     R"({"mean":0.25,"sd":0.08})", "beta"},
    {"prior elicitation", "Moment matching: beta prior with mean 0.8 and sd 0.1.", "beta_prior_from_mean_sd",
     R"({"mean":0.8,"sd":0.1})", ""},

    {"sensitivity", "First-order Sobol indices of the Ishigami function with a = 7 and b = 0.1?",
     "sobol_indices_ishigami", R"({"a":7,"b":0.1})", ""},
    {"sensitivity", "Sobol G-function with a = [0, 1, 4.5, 9]: what are the first-order indices?",
     "sobol_indices_g_function", R"({"a":[0,1,4.5,9]})", "first_order"},
    {"sensitivity",
     "Linear model with coefficients 2 and 3 and input sds 1 and 0.5: what are the first-order Sobol indices?",
     "sobol_indices_linear_model", R"({"coefficients":[2,3],"sds":[1,0.5]})", "first_order"},
    {"sensitivity",
     "Morris screening: trajectory outputs [[1.0, 1.5, 2.5], [0.8, 1.1, 2.0]] with step 0.25. What is mu*?",
     "morris_elementary_effects", R"({"outputs":[[1.0,1.5,2.5],[0.8,1.1,2.0]],"delta":0.25})", "mu_star"},
    {"sensitivity",
     "Model y = a1 x1 + a2 x2 + a12 x1 x2 with a1 = 1, a2 = 2, a12 = 0.5, x1 with mean 0 and sd 1, x2 with mean 1 and "
     "sd 2. What is S12?",
     "sobol_indices_interaction_model", R"({"a1":1,"a2":2,"a12":0.5,"mean1":0,"sd1":1,"mean2":1,"sd2":2})", "S12"},

    {"uncertainty", "Combine measurements 9.8, 10.1 and 10.0 with uncertainties 0.2, 0.1 and 0.3 into a weighted mean.",
     "inverse_variance_weighted_mean", R"({"values":[9.8,10.1,10.0],"uncertainties":[0.2,0.1,0.3]})", "weighted_mean"},
    {"uncertainty", "A length is 2.0 ± 0.1 and a width is 3.0 ± 0.2. What is the uncertainty of the area?",
     "uncertainty_product_quotient", R"({"a":2,"ua":0.1,"b":3,"ub":0.2})", "u_product"},
    {"uncertainty", "x = 3.0 with standard uncertainty 0.1; what is the uncertainty of x squared?", "uncertainty_power",
     R"({"x":3,"ux":0.1,"exponent":2})", "uncertainty"},
    {"uncertainty",
     "A thermometer's resolution gives a half-width of 0.05 with a rectangular distribution; what is the standard "
     "uncertainty?",
     "type_b_standard_uncertainty", R"({"half_width":0.05,"distribution":"rectangular"})", "standard_uncertainty"},
    {"uncertainty",
     "Uncertainty components 0.12 and 0.05 with 4 and 10 degrees of freedom: what is the 95% expanded uncertainty?",
     "welch_satterthwaite_expanded_uncertainty", R"({"uncertainties":[0.12,0.05],"dof":[4,10],"level":0.95})",
     "expanded_uncertainty"},
};

// A second tuning set, written later in the same way (from the capability list only, before any
// of it was tuned on), to tune on without touching the held-out half.
const std::vector<Question> kTuningTwo = {
    {"Bayes' theorem and conditional probability", "About 30% of the emails I get are spam. The word 'free' shows up in 60% of spam emails but only 5% of normal ones. If an email contains 'free', what's the probability it's spam?", "bayes_theorem", R"({"p_a":0.3,"p_b_given_a":0.6,"p_b_given_not_a":0.05})", ""},
    {"Bayes' theorem and conditional probability", "A rapid test for a disease that 2% of the population has: sensitivity 85%, specificity 90%. "
     "If you test negative, what's the probability you are actually disease-free?", "diagnostic_test_predictive_values", R"({"prevalence":0.02,"sensitivity":0.85,"specificity":0.9})", "npv"},
    {"Bayes' theorem and conditional probability", "Three hypotheses about a coin: fair (prior 0.4), biased with P(heads) = 0.8 (prior 0.4), and two-headed (prior 0.2). "
     "I flip it once and get heads. Update the probabilities of the three hypotheses.", "discrete_bayes_posterior", R"({"priors":[0.4,0.4,0.2],"likelihoods":[0.5,0.8,1.0]})", "posterior"},
    {"Bayes' theorem and conditional probability", "Pretest probability of strep is 10%. The patient is tested three times with a test that has sensitivity 80% and specificity 95%, "
     "results positive, negative, positive. Assuming the tests are independent, what's the probability they have strep now?", "sequential_test_posterior", R"({"prevalence":0.1,"sensitivity":0.8,"specificity":0.95,"positives":2,"negatives":1})", ""},
    {"Bayes' theorem and conditional probability", "A factory has three machines producing 50%, 30% and 20% of its output, with defect rates of 2%, 3% and 5% respectively. "
     "What fraction of all items are defective?", "total_probability", R"({"priors":[0.5,0.3,0.2],"conditionals":[0.02,0.03,0.05]})", ""},

    {"Bayes factors and model comparison", "I flipped a coin 20 times and got 14 heads. What's the Bayes factor for H1: p = 0.7 against H0: p = 0.5?", "bayes_factor_binomial_simple", R"({"successes":14,"trials":20,"p0":0.5,"p1":0.7})", ""},
    {"Bayes factors and model comparison", "Measurements have a known sd of 2. A sample of 25 gives a mean of 10.8. Test H0: mu = 10 against H1 where mu has a normal prior centred at 10 with standard deviation 1. "
     "What is BF01?", "bayes_factor_normal_mean", R"({"sample_mean":10.8,"n":25,"sigma":2,"mu0":10,"prior_sd":1})", "bf01"},
    {"Bayes factors and model comparison", "38 out of 60 patients responded to treatment. Compute the Bayes factor BF10 for H0: p = 0.5 versus H1: p ~ Beta(1, 1).", "bayes_factor_point_null_binomial", R"({"successes":38,"trials":60,"p0":0.5,"alpha":1,"beta":1})", ""},
    {"Bayes factors and model comparison", "the bayes factor in favour of the alternative is 4.5 and I gave H1 a prior probability of 0.2. what's the posterior probability of H1?", "posterior_from_bayes_factor", R"({"bayes_factor":4.5,"prior":0.2})", ""},
    {"Bayes factors and model comparison", "Three candidate models have log marginal likelihoods of -120.4, -118.9 and -121.7. What are their posterior model probabilities?", "posterior_model_probabilities", R"({"log_evidences":[-120.4,-118.9,-121.7]})", "posterior"},

    {"Monte Carlo estimation", "I drew 5 points uniformly on [0, 2] and got f(x) = 1.2, 0.8, 1.5, 2.1 and 0.9. Estimate the integral of f from 0 to 2.", "monte_carlo_integration", R"({"values":[1.2,0.8,1.5,2.1,0.9],"lower":0,"upper":2})", ""},
    {"Monte Carlo estimation", "How many Monte Carlo draws do I need to pin down a mean to within 0.01 with 99% confidence, if one draw has a standard deviation of about 0.5?", "monte_carlo_sample_size", R"({"sigma":0.5,"half_width":0.01,"level":0.99})", ""},
    {"Monte Carlo estimation", "Stratified sample with three strata: weights 0.5, 0.3, 0.2; sample means 12, 15, 20; sample sds 3, 4, 6; sample sizes 50, 30, 20. "
     "Compute the stratified estimate of the mean and its standard error.", "stratified_sampling_estimate", R"({"weights":[0.5,0.3,0.2],"means":[12,15,20],"sds":[3,4,6],"sizes":[50,30,20]})", ""},
    {"Monte Carlo estimation", "Importance sampling with four draws: f(x) = 2.0, 3.5, 1.0, 4.2; target density p(x) = 0.3, 0.1, 0.4, 0.2; proposal density q(x) = 0.25, 0.25, 0.25, 0.25. "
     "Find the self-normalised estimate and the effective sample size.", "importance_sampling_estimate", R"({"values":[2.0,3.5,1.0,4.2],"target_density":[0.3,0.1,0.4,0.2],"proposal_density":[0.25,0.25,0.25,0.25]})", ""},
    {"Monte Carlo estimation", "Control variate question: simulated outputs y = 1.1, 1.4, 0.9, 1.6, 1.2 and control values c = 0.4, 0.7, 0.3, 0.8, 0.5 from the same draws. "
     "The control has known mean 0.5. What's the control-variate estimate of E[Y]?", "control_variate_estimate", R"({"y":[1.1,1.4,0.9,1.6,1.2],"c":[0.4,0.7,0.3,0.8,0.5],"control_mean":0.5})", ""},

    {"conjugate priors", "Prior Beta(2, 8) on the click-through rate, then 7 clicks out of 20 impressions. What's the posterior mean?", "beta_binomial_posterior", R"({"alpha":2,"beta":8,"successes":7,"trials":20})", ""},
    {"conjugate priors", "Calls per hour follow a Poisson distribution. My prior on the rate is a gamma with shape 3 and rate 1. Over five hours I counted 4, 6, 2, 5 and 3 calls. "
     "What is the posterior for the rate?", "gamma_poisson_posterior", R"({"shape":3,"rate":1,"counts":[4,6,2,5,3]})", ""},
    {"conjugate priors", "The measurement sd is known to be 4. Prior for mu is normal with mean 50 and sd 5. A sample of 16 has mean 53. "
     "Give the posterior mean and a 90% credible interval for mu.", "normal_normal_summary", R"({"prior_mean":50,"prior_sd":5,"sigma":4,"sample_mean":53,"n":16,"level":0.9})", ""},
    {"conjugate priors", "In an A/B test the posteriors are Beta(121, 881) for version A and Beta(141, 861) for version B. What's the probability that B has the higher conversion rate?", "ab_test_probability_beta", R"({"alpha_a":121,"beta_a":881,"alpha_b":141,"beta_b":861})", ""},
    {"conjugate priors", "My belief about a player's free-throw percentage is Beta(15, 5). What's the probability she makes exactly 8 of her next 10 free throws?", "beta_binomial_predictive", R"({"alpha":15,"beta":5,"future_trials":10,"future_successes":8})", ""},

    {"credible intervals", "Starting from a uniform Beta(1, 1) prior, I saw 12 successes in 40 trials. Give the 95% credible interval for p.", "beta_binomial_credible_interval", R"({"alpha":1,"beta":1,"successes":12,"trials":40,"level":0.95})", ""},
    {"credible intervals", "Find the 90% highest density interval of a Beta(5, 15) distribution.", "beta_hdi", R"({"alpha":5,"beta":15,"level":0.9})", ""},
    {"credible intervals", "3 of 150 inspected items were defective. Compute the 95% Jeffreys interval for the defect rate.", "jeffreys_interval", R"({"successes":3,"trials":150,"level":0.95})", ""},
    {"credible intervals", "With a Beta(2, 2) prior and 18 successes in 25 trials, what's the posterior probability that the true rate is above 60%?", "beta_posterior_tail_probability", R"({"alpha":2,"beta":2,"threshold":0.6,"successes":18,"trials":25})", ""},
    {"credible intervals", "Accidents per month are Poisson; prior on the rate is gamma with shape 2 and rate 0.5. Over four months we saw 3, 1, 4 and 2 accidents. "
     "What's the 95% credible interval for the monthly rate?", "gamma_poisson_credible_interval", R"({"shape":2,"rate":0.5,"counts":[3,1,4,2],"level":0.95})", ""},

    {"decision analysis", "Market goes up with probability 0.6 and down with probability 0.4. Stocks pay 100 if up and -40 if down, bonds pay 50 and 20, cash pays 10 either way. "
     "Which option has the highest expected value?", "expected_value_decision", R"({"payoffs":[[100,-40],[50,20],[10,10]],"probabilities":[0.6,0.4]})", "best_action"},
    {"decision analysis", "Payoff table: action A gives 200 in state 1 and -50 in state 2, action B gives 80 in both states. The state probabilities are 0.3 and 0.7. "
     "What is the expected value of perfect information?", "expected_value_of_perfect_information", R"({"payoffs":[[200,-50],[80,80]],"probabilities":[0.3,0.7]})", ""},
    {"decision analysis", "Using the minimax regret criterion, which action should I pick? Payoffs, rows = actions and columns = states: [[30, 10, -5], [20, 15, 5], [10, 10, 10]].", "decision_criteria_under_uncertainty", R"({"payoffs":[[30,10,-5],[20,15,5],[10,10,10]],"criterion":"minimax regret"})", "best_action"},
    {"decision analysis", "Treating a patient who doesn't have the disease has a loss of 5; not treating a patient who does have it has a loss of 45. "
     "Above what probability of disease should we treat?", "treatment_threshold", R"({"loss_fp":5,"loss_fn":45})", ""},
    {"decision analysis", "A gamble pays $1000 with probability 0.5 and $0 with probability 0.5. With an exponential utility and a risk tolerance of $500, what is the certainty equivalent?", "certainty_equivalent_exponential_utility", R"({"outcomes":[1000,0],"probabilities":[0.5,0.5],"risk_tolerance":500})", ""},

    {"information and quadrature for Bayesian computation", "Compute KL(P || Q) where P = N(0, 1) and Q is a normal with mean 1 and standard deviation 2.", "kl_divergence_normal", R"({"mean1":0,"sd1":1,"mean2":1,"sd2":2})", ""},
    {"information and quadrature for Bayesian computation", "The prior for a parameter is normal with mean 0 and sd 10, the posterior is normal with mean 2.3 and sd 0.8. "
     "How much information was gained, measured as KL(posterior || prior) in nats?", "kl_divergence_normal", R"({"mean1":2.3,"sd1":0.8,"mean2":0,"sd2":10})", ""},
    {"information and quadrature for Bayesian computation", "What is the Kullback-Leibler divergence KL(Beta(12, 8) || Beta(2, 2))?", "kl_divergence_beta", R"({"alpha1":12,"beta1":8,"alpha2":2,"beta2":2})", ""},
    {"information and quadrature for Bayesian computation", "my prior was Beta(5, 5) and my posterior is Beta(30, 10). compute D_KL(posterior || prior)", "kl_divergence_beta", R"({"alpha1":30,"beta1":10,"alpha2":5,"beta2":5})", ""},
    {"information and quadrature for Bayesian computation", "Give me the nodes and weights of a 5-point Gauss-Hermite rule for computing expectations under a normal distribution.", "gauss_hermite_rule", R"({"n":5})", ""},

    {"odds and likelihood ratios", "Convert a probability of 0.2 into odds.", "probability_to_odds", R"({"probability":0.2})", ""},
    {"odds and likelihood ratios", "The odds are 3 to 1 in favour of the home team winning. What probability does that correspond to?", "odds_to_probability", R"({"odds":3})", ""},
    {"odds and likelihood ratios", "A test has 90% sensitivity and 80% specificity. What are its positive and negative likelihood ratios?", "likelihood_ratios", R"({"sensitivity":0.9,"specificity":0.8})", ""},
    {"odds and likelihood ratios", "Pre-test probability is 15% and the test result carries a likelihood ratio of 6. What's the post-test probability?", "posterior_from_likelihood_ratio", R"({"prior":0.15,"likelihood_ratio":6})", ""},
    {"odds and likelihood ratios", "What are the log-odds of p = 0.75?", "probability_to_odds", R"({"probability":0.75})", "log_odds"},

    {"posterior approximation", "Use a Laplace approximation for a Beta(10, 4) posterior: what are the mode and the sd of the approximating normal?", "laplace_approximation_beta", R"({"alpha":10,"beta":4})", ""},
    {"posterior approximation", "Approximate Beta(25, 75) by a normal centred at its mode (Laplace approximation) and give the approximate 95% interval.", "laplace_approximation_beta", R"({"alpha":25,"beta":75,"level":0.95})", ""},
    {"posterior approximation", "What's the standard deviation of the Laplace approximation to a Beta(6, 6) distribution?", "laplace_approximation_beta", R"({"alpha":6,"beta":6})", "laplace_sd"},
    {"posterior approximation", "My posterior for a conversion rate is Beta(40, 160). Using Laplace's method (normal approximation at the posterior mode), what's the 90% interval?", "laplace_approximation_beta", R"({"alpha":40,"beta":160,"level":0.9})", ""},
    {"posterior approximation", "Laplace approximation of Beta(3, 9): where is the mode?", "laplace_approximation_beta", R"({"alpha":3,"beta":9})", "mode"},

    {"prior elicitation", "I believe the success rate is around 0.3 with a standard deviation of 0.1. What Beta prior matches that?", "beta_prior_from_mean_sd", R"({"mean":0.3,"sd":0.1})", ""},
    {"prior elicitation", "Find alpha and beta for a beta distribution with mean 0.8 and standard deviation 0.05.", "beta_prior_from_mean_sd", R"({"mean":0.8,"sd":0.05})", ""},
    {"prior elicitation", "An expert says the defect rate is about 5% on average, with a standard deviation of 2%. Turn that into a beta prior.", "beta_prior_from_mean_sd", R"({"mean":0.05,"sd":0.02})", ""},
    {"prior elicitation", "What prior sample size (alpha + beta) corresponds to a beta prior with mean 0.6 and sd 0.15?", "beta_prior_from_mean_sd", R"({"mean":0.6,"sd":0.15})", "prior_sample_size"},
    {"prior elicitation", "Elicit a beta prior for a proportion: my best guess (prior mean) is 40%, with a prior standard deviation of 12 percentage points.", "beta_prior_from_mean_sd", R"({"mean":0.4,"sd":0.12})", ""},

    {"sensitivity analysis", "Compute the first-order Sobol indices of the Ishigami function with a = 7 and b = 0.1.", "sobol_indices_ishigami", R"({"a":7,"b":0.1})", ""},
    {"sensitivity analysis", "For the linear model y = 2 x1 + 3 x2 - x3 with independent inputs whose standard deviations are 1, 0.5 and 2, what are the first-order Sobol indices?", "sobol_indices_linear_model", R"({"coefficients":[2,3,-1],"sds":[1,0.5,2]})", "first_order"},
    {"sensitivity analysis", "Sobol's G-function with parameters a = (0, 1, 4.5, 9): compute the total-effect indices.", "sobol_indices_g_function", R"({"a":[0,1,4.5,9]})", "total_order"},
    {"sensitivity analysis", "Model y = 2*x1 + 1*x2 + 0.5*x1*x2 with independent inputs: x1 has mean 1 and sd 0.5, x2 has mean 2 and sd 1. What are the Sobol indices?", "sobol_indices_interaction_model", R"({"a1":2,"a2":1,"a12":0.5,"mean1":1,"sd1":0.5,"mean2":2,"sd2":1})", ""},
    {"sensitivity analysis", "Morris screening with step delta = 0.25 and three inputs, two trajectories. Model outputs along trajectory 1: 10, 12, 11, 15; along trajectory 2: 8, 9, 9.5, 12 "
     "(base point first, then each input raised in turn). Compute mu* for each input.", "morris_elementary_effects", R"({"outputs":[[10,12,11,15],[8,9,9.5,12]],"delta":0.25})", ""},

    {"uncertainty propagation", "I'm adding three lengths: 12.3 cm, 4.5 cm and 7.8 cm with independent standard uncertainties 0.2, 0.1 and 0.3 cm. What's the total and its uncertainty?", "uncertainty_sum", R"({"values":[12.3,4.5,7.8],"uncertainties":[0.2,0.1,0.3]})", ""},
    {"uncertainty propagation", "A rectangle is 4.2 m by 3.1 m, with independent standard uncertainties of 0.1 m and 0.05 m. What is the uncertainty in its area?", "uncertainty_product_quotient", R"({"a":4.2,"ua":0.1,"b":3.1,"ub":0.05})", ""},
    {"uncertainty propagation", "x = 2.50 with standard uncertainty 0.02. Propagate the uncertainty to x^3.", "uncertainty_power", R"({"x":2.5,"ux":0.02,"exponent":3})", ""},
    {"uncertainty propagation", "A calibration certificate says the value lies within ±0.5 mV, rectangular distribution. What's the standard uncertainty?", "type_b_standard_uncertainty", R"({"half_width":0.5,"distribution":"rectangular"})", ""},
    {"uncertainty propagation", "Three labs measured g as 9.79, 9.82 and 9.80 m/s^2 with standard uncertainties 0.02, 0.03 and 0.01. Combine them with an inverse-variance weighted mean.", "inverse_variance_weighted_mean", R"({"values":[9.79,9.82,9.80],"uncertainties":[0.02,0.03,0.01]})", ""},
};

// A third set, written the same way after the reader had been tuned on the first two; its first
// figure, before any tuning on it, showed how far that tuning carried over.
const std::vector<Question> kTuningThree = {
    {"Bayes factors and model comparison", "I tossed a coin 20 times and got 14 heads. How strongly does that favour p = 0.7 over a fair coin (p = 0.5)? Give me the Bayes factor.", "bayes_factor_binomial_simple", R"({"successes":14,"trials":20,"p0":0.5,"p1":0.7})", ""},
    {"Bayes factors and model comparison", "25 readings average 10.8, and the instrument's standard deviation is known to be 2. Test H0: mu = 10 against H1 where mu has a normal prior centred at 10 with prior sd 1. What is BF01?", "bayes_factor_normal_mean", R"({"sample_mean":10.8,"n":25,"sigma":2,"mu0":10,"prior_sd":1})", "bf01"},
    {"Bayes factors and model comparison", "Testing p = 0.5 against p != 0.5: 62 out of 100 people preferred the new logo. With a uniform Beta(1, 1) prior on p under the alternative and equal prior odds, what is P(H1 | data)?", "bayes_factor_point_null_binomial", R"({"successes":62,"trials":100,"p0":0.5,"alpha":1,"beta":1})", "posterior_h1"},
    {"Bayes factors and model comparison", "The Bayes factor for H1 over H0 came out as 6. If I gave H1 only a 20% chance beforehand, how probable is it now?", "posterior_from_bayes_factor", R"({"bayes_factor":6,"prior":0.2})", ""},
    {"Bayes factors and model comparison", "Three candidate models have log marginal likelihoods of -102.3, -100.1 and -101.7 (natural logs) and prior probabilities 0.5, 0.3 and 0.2. "
     "Compute the posterior probability of each model.", "posterior_model_probabilities", R"({"log_evidences":[-102.3,-100.1,-101.7],"priors":[0.5,0.3,0.2]})", "posterior"},

    {"Bayes' theorem and conditional probability", "It rains on 30% of days here. On rainy days the forecast had predicted rain 80% of the time, but on dry days it still predicts rain 10% of the time. "
     "The forecast says rain tomorrow - what's the probability it actually rains?", "bayes_theorem", R"({"p_a":0.3,"p_b_given_a":0.8,"p_b_given_not_a":0.1})", ""},
    {"Bayes' theorem and conditional probability", "A screening test has 92% sensitivity and 97% specificity, and the disease affects 2 in 1000 people. If someone tests negative, how sure can we be that they don't have it?", "diagnostic_test_predictive_values", R"({"prevalence":0.002,"sensitivity":0.92,"specificity":0.97})", "npv"},
    {"Bayes' theorem and conditional probability", "One of three urns is picked with probabilities 0.5, 0.3 and 0.2. The chance of drawing a red ball from them is 0.1, 0.4 and 0.7 respectively. "
     "A red ball comes out. Find the posterior probability of each urn.", "discrete_bayes_posterior", R"({"priors":[0.5,0.3,0.2],"likelihoods":[0.1,0.4,0.7]})", "posterior"},
    {"Bayes' theorem and conditional probability", "Prevalence is 5%. The test has sensitivity 0.9 and specificity 0.95. A patient gets two positive results and one negative result from independent runs of the test. "
     "What's the probability they have the disease now?", "sequential_test_posterior", R"({"prevalence":0.05,"sensitivity":0.9,"specificity":0.95,"positives":2,"negatives":1})", ""},
    {"Bayes' theorem and conditional probability", "Parts come from three suppliers who provide 50%, 30% and 20% of our stock, with defect rates of 1%, 2% and 3%. What's the probability that a randomly picked part is defective?", "total_probability", R"({"priors":[0.5,0.3,0.2],"conditionals":[0.01,0.02,0.03]})", ""},

    {"Monte Carlo estimation", "Give me the point at index 10 of the 3-dimensional Halton sequence (index counting from 0).", "halton_point", R"({"index":10,"dimension":3})", ""},
    {"Monte Carlo estimation", "Importance sampling with 4 draws: f(x) = 1.2, 0.8, 2.5, 1.9; target density p(x) = 0.30, 0.25, 0.10, 0.20; proposal density q(x) = 0.20, 0.30, 0.15, 0.25. "
     "What's the effective sample size?", "importance_sampling_estimate", R"({"values":[1.2,0.8,2.5,1.9],"target_density":[0.30,0.25,0.10,0.20],"proposal_density":[0.20,0.30,0.15,0.25]})", "effective_sample_size"},
    {"Monte Carlo estimation", "I evaluated f at six uniformly random points on [0, 2] and got 0.51, 1.22, 0.87, 1.65, 0.33 and 1.04. Estimate the integral of f over [0, 2].", "monte_carlo_integration", R"({"values":[0.51,1.22,0.87,1.65,0.33,1.04],"lower":0,"upper":2})", ""},
    {"Monte Carlo estimation", "Each simulation draw has a standard deviation of about 4.5. How many draws do I need to pin the mean down to within +/-0.1 with 99% confidence?", "monte_carlo_sample_size", R"({"sigma":4.5,"half_width":0.1,"level":0.99})", ""},
    {"Monte Carlo estimation", "Stratified sample with three strata: weights 0.5, 0.3, 0.2; sample means 12.1, 15.4, 9.8; sample SDs 2.0, 3.1, 1.5; sample sizes 40, 25, 15. "
     "What's the standard error of the stratified mean?", "stratified_sampling_estimate", R"({"weights":[0.5,0.3,0.2],"means":[12.1,15.4,9.8],"sds":[2.0,3.1,1.5],"sizes":[40,25,15]})", ""},

    {"conjugate priors", "Times between bus arrivals (minutes): 4.2, 7.5, 3.1, 9.8 and 5.4. Assuming exponential waiting times and a gamma prior on the arrival rate with shape 2 and rate 10, "
     "what's the posterior mean of the rate?", "gamma_exponential_posterior", R"({"shape":2,"rate":10,"times":[4.2,7.5,3.1,9.8,5.4]})", ""},
    {"conjugate priors", "Ice cream survey: 12 chose chocolate, 7 vanilla and 21 strawberry. Using a symmetric Dirichlet prior with every concentration equal to 2, "
     "what are the posterior mean probabilities of the three flavours?", "dirichlet_multinomial_posterior", R"({"alpha":[2,2,2],"counts":[12,7,21]})", ""},
    {"conjugate priors", "Data 5.1, 4.8, 6.2, 5.5, 5.9, 4.6 come from a normal with unknown mean and unknown variance. With a normal-inverse-gamma prior mu0 = 5, kappa0 = 1, alpha0 = 2, beta0 = 1, "
     "what's the posterior mean of sigma^2?", "normal_inverse_gamma_posterior", R"({"mu0":5,"kappa0":1,"alpha0":2,"beta0":1,"data":[5.1,4.8,6.2,5.5,5.9,4.6]})", "sigma2_mean"},
    {"conjugate priors", "Call centre A's call rate has a gamma posterior with shape 45 and rate 10; centre B's has shape 38 and rate 9. What's the probability that A's rate is higher than B's?", "probability_rate_greater_gamma", R"({"shape1":45,"rate1":10,"shape2":38,"rate2":9})", ""},
    {"conjugate priors", "My belief about a player's free-throw percentage is Beta(18, 7). If she shoots 10 more free throws, what's the chance she makes at most 6 of them?", "beta_binomial_predictive", R"({"alpha":18,"beta":7,"future_trials":10,"future_successes":6})", "prob_at_most"},

    {"credible intervals", "Jeffreys interval, 90%, for 7 out of 20 patients responding?", "jeffreys_interval", R"({"successes":7,"trials":20,"level":0.9})", ""},
    {"credible intervals", "Accidents per month at a junction over six months: 3, 1, 4, 2, 0, 3. With a gamma prior of shape 1 and rate 0.5, find a 95% credible interval for the monthly accident rate.", "gamma_poisson_credible_interval", R"({"shape":1,"rate":0.5,"counts":[3,1,4,2,0,3],"level":0.95})", ""},
    {"credible intervals", "What's the 89% HDI of a Beta(12, 30)?", "beta_hdi", R"({"alpha":12,"beta":30,"level":0.89})", ""},
    {"credible intervals", "We put a Beta(2, 2) prior on the conversion rate and then saw 27 conversions from 150 visitors. What's the posterior probability that the rate is above 15%?", "beta_posterior_tail_probability", R"({"alpha":2,"beta":2,"threshold":0.15,"successes":27,"trials":150})", ""},
    {"credible intervals", "My posterior for a rate is a gamma distribution with shape 8.5 and rate 2.3. Find the equal-tailed 99% credible interval.", "gamma_credible_interval", R"({"shape":8.5,"rate":2.3,"level":0.99})", ""},

    {"decision analysis", "Loss table (rows are actions, columns are states): action 1: 0, 10, 4; action 2: 6, 2, 3; action 3: 3, 5, 1. The states have posterior probabilities 0.2, 0.5 and 0.3. "
     "Which action is the Bayes action and what is its expected loss?", "bayes_action_minimum_expected_loss", R"({"losses":[[0,10,4],[6,2,3],[3,5,1]],"probabilities":[0.2,0.5,0.3]})", ""},
    {"decision analysis", "Launching a product gains 50 if demand is high and loses 20 if it's low (in $1000s); not launching gives 5 either way. Above what probability of high demand should I launch?", "break_even_probability", R"({"payoffs":[[50,-20],[5,5]]})", ""},
    {"decision analysis", "A gamble pays $1000 with probability 0.6 or loses $200 with probability 0.4. For an exponential utility with risk tolerance $500, what's the certainty equivalent?", "certainty_equivalent_exponential_utility", R"({"outcomes":[1000,-200],"probabilities":[0.6,0.4],"risk_tolerance":500})", ""},
    {"decision analysis", "Payoff matrix, one row per strategy: [20, 60, -10], [35, 30, 25], [50, 10, 0]. Using the Hurwicz criterion with optimism coefficient 0.3, which strategy should we pick?", "decision_criteria_under_uncertainty", R"({"payoffs":[[20,60,-10],[35,30,25],[50,10,0]],"criterion":"hurwicz","optimism":0.3})", "best_action"},
    {"decision analysis", "Invest or don't: investing pays 100 in a good market and -40 in a bad one; not investing pays 0 either way. P(good market) = 0.4. "
     "A market survey comes back favourable with probability 0.8 in a good market and 0.3 in a bad one (unfavourable otherwise). How much is the survey worth, i.e. the EVSI?", "expected_value_of_sample_information", R"({"payoffs":[[100,-40],[0,0]],"priors":[0.4,0.6],"likelihoods":[[0.8,0.3],[0.2,0.7]]})", ""},

    {"information and quadrature for Bayesian computation", "What are the nodes and weights of the 5-point Gauss-Hermite rule for expectations under a normal distribution?", "gauss_hermite_rule", R"({"n":5})", ""},
    {"information and quadrature for Bayesian computation", "I need the weights for 8-point Gauss-Hermite quadrature.", "gauss_hermite_rule", R"({"n":8})", "weights"},
    {"information and quadrature for Bayesian computation", "Compute KL(Beta(3, 7) || Beta(2, 2)) in nats.", "kl_divergence_beta", R"({"alpha1":3,"beta1":7,"alpha2":2,"beta2":2})", ""},
    {"information and quadrature for Bayesian computation", "What is the KL divergence D(P || Q) when P is normal with mean 1 and sd 2 and Q is the standard normal?", "kl_divergence_normal", R"({"mean1":1,"sd1":2,"mean2":0,"sd2":1})", ""},
    {"information and quadrature for Bayesian computation", "My prior was Beta(1, 1) and my posterior is Beta(15, 9). How many nats of information did I gain, measured as KL(posterior || prior)?", "kl_divergence_beta", R"({"alpha1":15,"beta1":9,"alpha2":1,"beta2":1})", ""},

    {"odds and likelihood ratios", "Find the diagnostic odds ratio for a test with 85% sensitivity and 90% specificity.", "likelihood_ratios", R"({"sensitivity":0.85,"specificity":0.9})", "diagnostic_odds_ratio"},
    {"odds and likelihood ratios", "If the odds in favour of an event are 3 to 1, what is its probability?", "odds_to_probability", R"({"odds":3})", ""},
    {"odds and likelihood ratios", "Pre-test probability is 15% and the test comes back positive; its LR+ is 6. What's the post-test probability?", "posterior_from_likelihood_ratio", R"({"prior":0.15,"likelihood_ratio":6})", ""},
    {"odds and likelihood ratios", "Convert a probability of 0.8 into log-odds.", "probability_to_odds", R"({"probability":0.8})", "log_odds"},
    {"odds and likelihood ratios", "The doctor puts the chance of appendicitis at 40%. The ultrasound is negative, and a negative result has a likelihood ratio of 0.1. What's the chance of appendicitis now?", "posterior_from_likelihood_ratio", R"({"prior":0.4,"likelihood_ratio":0.1})", ""},

    {"posterior approximation", "Laplace approximation of a Beta(10, 4) posterior: what's the mode and the approximate sd?", "laplace_approximation_beta", R"({"alpha":10,"beta":4})", ""},
    {"posterior approximation", "Approximate a Beta(30, 70) posterior by a normal centred at its mode. What standard deviation does that normal have?", "laplace_approximation_beta", R"({"alpha":30,"beta":70})", "laplace_sd"},
    {"posterior approximation", "Using the normal (Laplace) approximation to Beta(6, 15), give an approximate 90% interval.", "laplace_approximation_beta", R"({"alpha":6,"beta":15,"level":0.9})", ""},
    {"posterior approximation", "Find the posterior mode of Beta(3.5, 2.5) with the Laplace approximation.", "laplace_approximation_beta", R"({"alpha":3.5,"beta":2.5})", ""},
    {"posterior approximation", "With a uniform prior and 18 successes out of 25, my posterior is Beta(19, 8). Use a Laplace approximation to get a 95% interval for the proportion.", "laplace_approximation_beta", R"({"alpha":19,"beta":8,"level":0.95})", ""},

    {"prior elicitation", "An expert reckons the success rate is 0.3 ± 0.05 (mean ± sd). Which Beta prior matches that?", "beta_prior_from_mean_sd", R"({"mean":0.3,"sd":0.05})", ""},
    {"prior elicitation", "Find Beta parameters with a mean of 0.7 and a standard deviation of 0.1.", "beta_prior_from_mean_sd", R"({"mean":0.7,"sd":0.1})", ""},
    {"prior elicitation", "I believe about 12% of customers churn, give or take 4 percentage points (one standard deviation). Which beta distribution encodes that?", "beta_prior_from_mean_sd", R"({"mean":0.12,"sd":0.04})", ""},
    {"prior elicitation", "What's the prior sample size (alpha + beta) of a beta prior with mean 0.5 and sd 0.15?", "beta_prior_from_mean_sd", R"({"mean":0.5,"sd":0.15})", "prior_sample_size"},
    {"prior elicitation", "Elicit a beta prior with mean 0.85 and SD 0.05 - what's its beta parameter?", "beta_prior_from_mean_sd", R"({"mean":0.85,"sd":0.05})", "beta"},

    {"sensitivity analysis", "Morris screening with delta = 0.25 and two trajectories for a 3-input model. Outputs of trajectory 1: 2.0, 2.6, 2.4, 3.1; trajectory 2: 1.5, 2.2, 1.9, 2.3 "
     "(base point first, then after raising input 1, 2 and 3 in turn). Compute mu* for each input.", "morris_elementary_effects", R"({"outputs":[[2.0,2.6,2.4,3.1],[1.5,2.2,1.9,2.3]],"delta":0.25})", ""},
    {"sensitivity analysis", "For Sobol's G-function with a = (0, 1, 4.5, 9), compute the first-order Sobol indices.", "sobol_indices_g_function", R"({"a":[0,1,4.5,9]})", "first_order"},
    {"sensitivity analysis", "For y = 2*x1 + 3*x2 + 1.5*x1*x2 with independent inputs, x1 having mean 1 and sd 0.5 and x2 mean 2 and sd 0.3, what's the first-order Sobol index of x1?", "sobol_indices_interaction_model", R"({"a1":2,"a2":3,"a12":1.5,"mean1":1,"sd1":0.5,"mean2":2,"sd2":0.3})", ""},
    {"sensitivity analysis", "Total-effect index of x3 for the Ishigami function with a = 7 and b = 0.05?", "sobol_indices_ishigami", R"({"a":7,"b":0.05})", "ST3"},
    {"sensitivity analysis", "Linear model y = 4*x1 - 2*x2 + 0.5*x3 with independent inputs whose standard deviations are 1, 3 and 2. What fraction of the output variance is due to each input?", "sobol_indices_linear_model", R"({"coefficients":[4,-2,0.5],"sds":[1,3,2]})", "first_order"},

    {"uncertainty propagation", "A calibration certificate states ±0.5 °C, to be treated as a rectangular distribution. What's the standard uncertainty?", "type_b_standard_uncertainty", R"({"half_width":0.5,"distribution":"rectangular"})", ""},
    {"uncertainty propagation", "Uncertainty budget: three components of 0.12, 0.08 and 0.05 with 9, 4 and 50 degrees of freedom. Compute the effective degrees of freedom and the expanded uncertainty at 95% coverage.", "welch_satterthwaite_expanded_uncertainty", R"({"uncertainties":[0.12,0.08,0.05],"dof":[9,4,50],"level":0.95})", ""},
    {"uncertainty propagation", "y1 = x1 + x2 and y2 = x1 - 2*x2, with the covariance matrix of (x1, x2) equal to [[0.04, 0.01], [0.01, 0.09]]. What are the standard uncertainties of y1 and y2?", "covariance_propagation_linear", R"({"matrix":[[1,1],[1,-2]],"covariance":[[0.04,0.01],[0.01,0.09]]})", ""},
    {"uncertainty propagation", "X is normal with mean 2 and sd 0.5. What is the exact variance of Y = 1 + 3X + X^2?", "polynomial_of_normal_moments", R"({"coefficients":[1,3,1],"mean":2,"sd":0.5})", ""},
    {"uncertainty propagation", "Kinetic energy E = 0.5 m v^2, with m = 2.00 kg (standard uncertainty 0.02 kg) and v = 3.0 m/s (standard uncertainty 0.1 m/s). What is the uncertainty of E?", "uncertainty_power_law", R"({"coefficient":0.5,"values":[2.0,3.0],"exponents":[1,2],"uncertainties":[0.02,0.1]})", ""},
};

// A fourth set, written the same way after the tuning. It was kept untuned for a while, a second
// figure of how the reader does on questions it has not seen, and is tuned on since set nine took
// that place. (Its one wrong answer, an older fault, was mended.)
const std::vector<Question> kSetFour = {
    {"Bayes' theorem and conditional probability", "It rains on 20% of days in April. On rainy days the morning is cloudy 85% of the time, on dry days 30% of the time. This morning is cloudy, so what's the probability it rains today?", "bayes_theorem", R"({"p_a":0.2,"p_b_given_a":0.85,"p_b_given_not_a":0.3})", ""},
    {"Bayes' theorem and conditional probability", "A screening test has sensitivity 92% and specificity 97%, and the disease affects 1 in 500 people. What is the negative predictive value?", "diagnostic_test_predictive_values", R"({"prevalence":0.002,"sensitivity":0.92,"specificity":0.97})", "npv"},
    {"Bayes' theorem and conditional probability", "I have three hypotheses with prior probabilities 0.5, 0.3 and 0.2. The data have likelihood 0.1 under the first, 0.4 under the second and 0.7 under the third. "
     "What are the posterior probabilities of the three hypotheses?", "discrete_bayes_posterior", R"({"priors":[0.5,0.3,0.2],"likelihoods":[0.1,0.4,0.7]})", "posterior"},
    {"Bayes' theorem and conditional probability", "A patient comes from a population where 5% have the disease. The test has 80% sensitivity and 90% specificity, and repeated results are independent. "
     "She got 2 positive results and 1 negative. What's the probability she has the disease now?", "sequential_test_posterior", R"({"prevalence":0.05,"sensitivity":0.8,"specificity":0.9,"positives":2,"negatives":1})", ""},
    {"Bayes' theorem and conditional probability", "We buy chips from three suppliers: 50% from X, 30% from Y and 20% from Z. Their defect rates are 1%, 2% and 4% respectively. What fraction of all our chips is defective?", "total_probability", R"({"priors":[0.5,0.3,0.2],"conditionals":[0.01,0.02,0.04]})", ""},

    {"Bayes factors and model comparison", "A coin came up heads 14 times in 20 flips. Compute the Bayes factor for H1: p = 0.7 against H0: p = 0.5.", "bayes_factor_binomial_simple", R"({"successes":14,"trials":20,"p0":0.5,"p1":0.7})", ""},
    {"Bayes factors and model comparison", "Known sigma = 10, and 25 observations have mean 104. Under H0 mu = 100; under H1 mu is normal with mean 100 and standard deviation 5. "
     "What is the Bayes factor BF01 in favour of the null?", "bayes_factor_normal_mean", R"({"sample_mean":104,"n":25,"sigma":10,"mu0":100,"prior_sd":5})", "bf01"},
    {"Bayes factors and model comparison", "39 of 60 patients responded to the drug. With a uniform Beta(1, 1) prior on the response rate under the alternative, "
     "what's the Bayes factor against the point null that the rate is exactly 0.5?", "bayes_factor_point_null_binomial", R"({"successes":39,"trials":60,"p0":0.5,"alpha":1,"beta":1})", ""},
    {"Bayes factors and model comparison", "my bayes factor for H1 over H0 came out as 6.5 and I'd given H1 a prior probability of 20%. whats the posterior probability of H1?", "posterior_from_bayes_factor", R"({"bayes_factor":6.5,"prior":0.2})", ""},
    {"Bayes factors and model comparison", "Three models have natural-log marginal likelihoods -120.4, -118.9 and -121.7, and prior probabilities 0.5, 0.25 and 0.25. "
     "Which model is most probable after seeing the data, and how probable is it?", "posterior_model_probabilities", R"({"log_evidences":[-120.4,-118.9,-121.7],"priors":[0.5,0.25,0.25]})", ""},

    {"conjugate priors", "I started with a Beta(2, 8) prior on the click-through rate and then saw 7 clicks out of 20 impressions. What's the posterior mean of the rate?", "beta_binomial_posterior", R"({"alpha":2,"beta":8,"successes":7,"trials":20})", ""},
    {"conjugate priors", "A/B test: the posterior for variant A's conversion rate is Beta(31, 171) and for variant B it is Beta(45, 157). What's the probability that B converts better than A?", "ab_test_probability_beta", R"({"alpha_a":31,"beta_a":171,"alpha_b":45,"beta_b":157})", ""},
    {"conjugate priors", "My posterior for the goals-per-match rate of a team is a gamma distribution with shape 12 and rate 8. "
     "Using the posterior predictive, what's the probability they score exactly 2 goals next match?", "gamma_poisson_predictive", R"({"shape":12,"rate":8,"events":2})", ""},
    {"conjugate priors", "Put a Dirichlet(1, 1, 1) prior on the market shares of three ice cream flavours. A survey found 12 people preferring chocolate, 7 vanilla and 5 strawberry. "
     "Find the posterior mean share of each flavour.", "dirichlet_multinomial_posterior", R"({"alpha":[1,1,1],"counts":[12,7,5]})", ""},
    {"conjugate priors", "A scale has known measurement sd 2 kg. My prior for the true weight is normal with mean 70 kg and sd 5 kg. Four weighings gave 72.1, 73.4, 71.8 and 72.9 kg. "
     "Give the posterior mean and sd of the true weight.", "normal_normal_posterior", R"({"prior_mean":70,"prior_sd":5,"sigma":2,"data":[72.1,73.4,71.8,72.9]})", ""},

    {"credible intervals", "Prior Beta(2, 2), then 15 heads in 25 tosses. What's the 95% credible interval for the probability of heads?", "beta_binomial_credible_interval", R"({"alpha":2,"beta":2,"successes":15,"trials":25,"level":0.95})", ""},
    {"credible intervals", "What's the 90% highest density interval of a Beta(5, 15) distribution?", "beta_hdi", R"({"alpha":5,"beta":15,"level":0.9})", ""},
    {"credible intervals", "Compute the 99% Jeffreys interval for 3 successes out of 40 trials.", "jeffreys_interval", R"({"successes":3,"trials":40,"level":0.99})", ""},
    {"credible intervals", "My posterior for an arrival rate is gamma with shape 4 and rate 0.5. Give the central 80% credible interval.", "gamma_credible_interval", R"({"shape":4,"rate":0.5,"level":0.8})", ""},
    {"credible intervals", "With a flat Beta(1,1) prior and 27 successes in 40 trials, what is the posterior probability that the true proportion is above 0.6?", "beta_posterior_tail_probability", R"({"alpha":1,"beta":1,"threshold":0.6,"successes":27,"trials":40})", ""},

    {"decision analysis", "Three investments pay off as follows in a boom, a steady economy and a recession: A: 120, 40, -60; B: 70, 50, 10; C: 30, 30, 30. "
     "The probabilities of the three states are 0.3, 0.5 and 0.2. Which investment maximizes expected value, and what is that expected value?", "expected_value_decision", R"({"payoffs":[[120,40,-60],[70,50,10],[30,30,30]],"probabilities":[0.3,0.5,0.2]})", ""},
    {"decision analysis", "A shop can order small, medium or large. Profit (in $1000s) if demand is low / high: small 10 / 12, medium 6 / 20, large -4 / 30. "
     "Low demand has probability 0.4. What's the most they should pay for a perfect demand forecast?", "expected_value_of_perfect_information", R"({"payoffs":[[10,12],[6,20],[-4,30]],"probabilities":[0.4,0.6]})", ""},
    {"decision analysis", "Apply the Hurwicz criterion with optimism coefficient 0.6 to this payoff table (rows are actions, columns are states): [50, 20, -10], [30, 25, 15], [80, 0, -40]. Which action is chosen?", "decision_criteria_under_uncertainty", R"({"payoffs":[[50,20,-10],[30,25,15],[80,0,-40]],"criterion":"hurwicz","optimism":0.6})", "best_action"},
    {"decision analysis", "Treating a patient who doesn't have the disease costs 1 unit of harm; failing to treat one who does costs 9 units. "
     "Above what probability of disease should we treat, and should we treat a patient whose probability is 15%?", "treatment_threshold", R"({"loss_fp":1,"loss_fn":9,"probability":0.15})", ""},
    {"decision analysis", "A gamble pays $1000 with probability 0.5 and nothing otherwise. For someone with exponential utility and a risk tolerance of $2000, what is its certainty equivalent?", "certainty_equivalent_exponential_utility", R"({"outcomes":[1000,0],"probabilities":[0.5,0.5],"risk_tolerance":2000})", ""},

    {"information and quadrature for Bayesian computation", "Give me the nodes and weights of a 5-point Gauss-Hermite rule for expectations under a standard normal.", "gauss_hermite_rule", R"({"n":5})", ""},
    {"information and quadrature for Bayesian computation", "what are the weights for 3 point gauss hermite quadrature?", "gauss_hermite_rule", R"({"n":3})", "weights"},
    {"information and quadrature for Bayesian computation", "Compute KL(P || Q) where P is normal with mean 0 and sd 1 and Q is normal with mean 1 and sd 2.", "kl_divergence_normal", R"({"mean1":0,"sd1":1,"mean2":1,"sd2":2})", ""},
    {"information and quadrature for Bayesian computation", "How many nats apart, in Kullback-Leibler divergence, are a normal with mean 5 and standard deviation 3 and a normal with mean 4 and standard deviation 3?", "kl_divergence_normal", R"({"mean1":5,"sd1":3,"mean2":4,"sd2":3})", ""},
    {"information and quadrature for Bayesian computation", "Find the KL divergence KL(Beta(3,7) || Beta(2,2)) in nats.", "kl_divergence_beta", R"({"alpha1":3,"beta1":7,"alpha2":2,"beta2":2})", ""},

    {"Monte Carlo estimation", "I drew 6 uniform points on [0, 2] and got f values 0.8, 1.3, 0.4, 1.9, 1.1 and 0.7. Estimate the integral of f from 0 to 2 by Monte Carlo.", "monte_carlo_integration", R"({"values":[0.8,1.3,0.4,1.9,1.1,0.7],"lower":0,"upper":2})", ""},
    {"Monte Carlo estimation", "Each simulation draw has a standard deviation of 3.5. How many draws do I need to pin down the mean to within ±0.1 with 99% confidence?", "monte_carlo_sample_size", R"({"sigma":3.5,"half_width":0.1,"level":0.99})", ""},
    {"Monte Carlo estimation", "Importance sampling with four draws: f(x) = 2.0, 3.5, 1.2, 4.1; target density p(x) = 0.30, 0.12, 0.40, 0.05; proposal density q(x) = 0.25, 0.20, 0.25, 0.10. "
     "What's the effective sample size?", "importance_sampling_estimate", R"({"values":[2.0,3.5,1.2,4.1],"target_density":[0.30,0.12,0.40,0.05],"proposal_density":[0.25,0.20,0.25,0.10]})", "effective_sample_size"},
    {"Monte Carlo estimation", "Stratified sample of three strata with population weights 0.5, 0.3 and 0.2: stratum means 12.1, 15.4, 9.8, standard deviations 2.0, 3.1, 1.5 and sample sizes 40, 30, 20. "
     "Find the stratified estimate of the overall mean and its standard error.", "stratified_sampling_estimate", R"({"weights":[0.5,0.3,0.2],"means":[12.1,15.4,9.8],"sds":[2.0,3.1,1.5],"sizes":[40,30,20]})", ""},
    {"Monte Carlo estimation", "Five simulation runs gave outputs y = 3.1, 2.7, 3.6, 2.9, 3.3, and the control variable in the same runs was c = 1.2, 0.9, 1.5, 1.0, 1.3. "
     "The control's true mean is 1.1. Estimate E[y] using c as a control variate.", "control_variate_estimate", R"({"y":[3.1,2.7,3.6,2.9,3.3],"c":[1.2,0.9,1.5,1.0,1.3],"control_mean":1.1})", ""},

    {"odds and likelihood ratios", "Convert a probability of 0.8 into odds.", "probability_to_odds", R"({"probability":0.8})", ""},
    {"odds and likelihood ratios", "If the odds in favour of rain tomorrow are 3 to 1, what's the probability of rain?", "odds_to_probability", R"({"odds":3})", ""},
    {"odds and likelihood ratios", "A test has 85% sensitivity and 90% specificity. Work out its positive and negative likelihood ratios.", "likelihood_ratios", R"({"sensitivity":0.85,"specificity":0.9})", ""},
    {"odds and likelihood ratios", "Pre-test probability is 10% and the patient tests positive on a test with a likelihood ratio of 8. What's the post-test probability?", "posterior_from_likelihood_ratio", R"({"prior":0.1,"likelihood_ratio":8})", ""},
    {"odds and likelihood ratios", "What's the log-odds (logit) of p = 0.25?", "probability_to_odds", R"({"probability":0.25})", "log_odds"},

    {"posterior approximation", "Use a Laplace approximation for a Beta(15, 35) posterior: what are the mode and the sd of the approximating normal?", "laplace_approximation_beta", R"({"alpha":15,"beta":35})", ""},
    {"posterior approximation", "Approximate Beta(8, 4) by a normal centred at its mode and give the approximate 95% interval.", "laplace_approximation_beta", R"({"alpha":8,"beta":4,"level":0.95})", ""},
    {"posterior approximation", "What standard deviation does the Laplace (normal) approximation give for a Beta(30, 70) posterior?", "laplace_approximation_beta", R"({"alpha":30,"beta":70})", "laplace_sd"},
    {"posterior approximation", "Find the mode of a Beta(6, 3) posterior and a 90% interval from the normal approximation around that mode.", "laplace_approximation_beta", R"({"alpha":6,"beta":3,"level":0.9})", ""},
    {"posterior approximation", "laplace approx of beta(2.5, 4.5) - what's the upper end of the 99% interval?", "laplace_approximation_beta", R"({"alpha":2.5,"beta":4.5,"level":0.99})", "upper"},

    {"prior elicitation", "An expert thinks the success rate is about 0.3 with a standard deviation of 0.1. What beta prior matches that?", "beta_prior_from_mean_sd", R"({"mean":0.3,"sd":0.1})", ""},
    {"prior elicitation", "Find the Beta(α, β) distribution with mean 0.75 and standard deviation 0.05.", "beta_prior_from_mean_sd", R"({"mean":0.75,"sd":0.05})", ""},
    {"prior elicitation", "I believe the conversion rate is 0.12 ± 0.04 (mean ± sd). Which beta prior is that?", "beta_prior_from_mean_sd", R"({"mean":0.12,"sd":0.04})", ""},
    {"prior elicitation", "Our belief is that the defect probability averages 2% with a standard deviation of 1%. What prior sample size does the matching beta distribution correspond to?", "beta_prior_from_mean_sd", R"({"mean":0.02,"sd":0.01})", "prior_sample_size"},
    {"prior elicitation", "Elicit a beta prior with mean 0.5 and standard deviation 0.2: give alpha and beta.", "beta_prior_from_mean_sd", R"({"mean":0.5,"sd":0.2})", ""},

    {"sensitivity analysis", "For the Ishigami function with a = 7 and b = 0.05, what is the total-effect Sobol index of x3?", "sobol_indices_ishigami", R"({"a":7,"b":0.05})", "ST3"},
    {"sensitivity analysis", "Linear model y = 2 x1 + 0.5 x2 - x3 with independent inputs whose standard deviations are 1, 4 and 2. Compute the first-order Sobol indices.", "sobol_indices_linear_model", R"({"coefficients":[2,0.5,-1],"sds":[1,4,2]})", "first_order"},
    {"sensitivity analysis", "Compute the first-order and total Sobol indices of Sobol's G-function with a = (0, 1, 4.5, 9, 99).", "sobol_indices_g_function", R"({"a":[0,1,4.5,9,99]})", ""},
    {"sensitivity analysis", "y = 1.5 x1 + 2 x2 + 0.8 x1 x2, where x1 has mean 1 and sd 0.5 and x2 has mean 2 and sd 0.3, independent. What share of Var(y) is due to the x1-x2 interaction?", "sobol_indices_interaction_model", R"({"a1":1.5,"a2":2,"a12":0.8,"mean1":1,"sd1":0.5,"mean2":2,"sd2":0.3})", "S12"},
    {"sensitivity analysis", "Morris screening of a 2-input model with step delta = 0.25. Each trajectory lists the output at the base point, then after raising input 1, then after raising input 2: "
     "trajectory 1: 3.0, 3.5, 2.8; trajectory 2: 4.1, 4.4, 4.0; trajectory 3: 2.2, 2.9, 2.1. Compute mu* for each input.", "morris_elementary_effects", R"({"outputs":[[3.0,3.5,2.8],[4.1,4.4,4.0],[2.2,2.9,2.1]],"delta":0.25})", ""},

    {"uncertainty propagation", "What's the uncertainty of sin(x) when x = 0.8 rad with a standard uncertainty of 0.02 rad?", "uncertainty_function", R"({"x":0.8,"ux":0.02,"function":"sin"})", ""},
    {"uncertainty propagation", "Kinetic energy E = 0.5 m v^2 with m = 2.00 kg (standard uncertainty 0.01 kg) and v = 3.0 m/s (standard uncertainty 0.1 m/s). Find the uncertainty in E.", "uncertainty_power_law", R"({"coefficient":0.5,"values":[2.0,3.0],"exponents":[1,2],"uncertainties":[0.01,0.1]})", ""},
    {"uncertainty propagation", "A calibration certificate says the reading is within ±0.5 mV, assumed rectangular. What's the standard uncertainty?", "type_b_standard_uncertainty", R"({"half_width":0.5,"distribution":"rectangular"})", ""},
    {"uncertainty propagation", "Combine three uncertainty components 0.12, 0.08 and 0.05 with 9, 4 and 30 degrees of freedom. Using Welch-Satterthwaite, what's the expanded uncertainty at 95% coverage?", "welch_satterthwaite_expanded_uncertainty", R"({"uncertainties":[0.12,0.08,0.05],"dof":[9,4,30],"level":0.95})", ""},
    {"uncertainty propagation", "Three labs measured g as 9.81, 9.79 and 9.84 m/s^2 with standard uncertainties 0.02, 0.03 and 0.05. What's the inverse-variance weighted mean?", "inverse_variance_weighted_mean", R"({"values":[9.81,9.79,9.84],"uncertainties":[0.02,0.03,0.05]})", ""},
};

// Held-out half: never tuned on; its figure is the one reported.
const std::vector<Question> kHeldOut = {
    {"bayes factors", "Out of 50 patients 32 responded. Compare H0: p = 0.5 with H1: p = 0.7 using a Bayes factor.",
     "bayes_factor_binomial_simple", R"({"successes":32,"trials":50,"p0":0.5,"p1":0.7})", ""},
    {"bayes factors",
     "Bayes factor for a normal mean: sample mean 0.4, sample size 16, sigma = 1, null value 0, prior sd 0.5. What is "
     "BF01?",
     "bayes_factor_normal_mean", R"({"sample_mean":0.4,"n":16,"sigma":1,"mu0":0,"prior_sd":0.5})", "bf01"},
    {"bayes factors",
     "What is the Bayes factor against the point null p = 0.5 when I see 14 successes out of 20 trials?",
     "bayes_factor_point_null_binomial", R"({"successes":14,"trials":20,"p0":0.5})", ""},
    {"bayes factors", "With a Bayes factor of 10 and a prior probability of 0.5 for H1, what are the posterior odds?",
     "posterior_from_bayes_factor", R"({"bayes_factor":10,"prior":0.5})", "posterior_odds"},
    {"bayes factors",
     "Compute posterior model probabilities from log evidences -5.2, -4.1 and -6.0 with prior model probabilities 0.5, "
     "0.25 and 0.25.",
     "posterior_model_probabilities", R"({"log_evidences":[-5.2,-4.1,-6.0],"priors":[0.5,0.25,0.25]})", "posterior"},

    {"bayes theorem",
     "30% of emails are spam. The word free appears in 60% of spam emails and in 5% of other emails. What is the "
     "probability that an email with the word free is spam?",
     "bayes_theorem", R"({"p_a":0.3,"p_b_given_a":0.6,"p_b_given_not_a":0.05})", "p_a_given_b"},
    {"bayes theorem",
     "Prevalence 0.1, sensitivity 80%, specificity 90%: what is the negative predictive value of the test?",
     "diagnostic_test_predictive_values", R"({"prevalence":0.1,"sensitivity":0.8,"specificity":0.9})", "npv"},
    {"bayes theorem",
     "Which of four hypotheses is most probable after the data, with priors [0.25, 0.25, 0.25, 0.25] and likelihoods "
     "[0.1, 0.2, 0.4, 0.3]?",
     "discrete_bayes_posterior", R"({"priors":[0.25,0.25,0.25,0.25],"likelihoods":[0.1,0.2,0.4,0.3]})", ""},
    {"bayes theorem",
     "A patient tests positive three times and negative once with a test of sensitivity 0.85 and specificity 0.9; the "
     "prevalence is 0.05. What's the posterior probability of the condition?",
     "sequential_test_posterior",
     R"({"prevalence":0.05,"sensitivity":0.85,"specificity":0.9,"positives":3,"negatives":1})", "posterior"},
    {"bayes theorem",
     "Using total probability with partition probabilities 0.3 and 0.7 and conditional probabilities of B of 0.5 and "
     "0.2, what is P(B)?",
     "total_probability", R"({"priors":[0.3,0.7],"conditionals":[0.5,0.2]})", "p_b"},

    {"conjugate",
     "Starting from a uniform Beta(1,1) prior, 15 of 40 customers clicked. What is the posterior standard deviation of "
     "the click rate?",
     "beta_binomial_posterior", R"({"alpha":1,"beta":1,"successes":15,"trials":40})", "posterior_sd"},
    {"conjugate",
     "I model waiting times as exponential with a Gamma prior of shape 2 and rate 1. The observed times are 0.5, 1.2 "
     "and 0.8. What is the posterior mean of the rate?",
     "gamma_exponential_posterior", R"({"shape":2,"rate":1,"times":[0.5,1.2,0.8]})", "posterior_mean"},
    {"conjugate",
     "The prior on the mean is normal with mean 50 and standard deviation 5, sigma is 8 and a sample of 16 has mean "
     "54. What is the 90% credible interval for the mean?",
     "normal_normal_summary", R"({"prior_mean":50,"prior_sd":5,"sigma":8,"sample_mean":54,"n":16,"level":0.9})", ""},
    {"conjugate",
     "Variant A has posterior Beta(30, 70) and variant B has Beta(40, 60). What is the probability that B is better "
     "than A?",
     "ab_test_probability_beta", R"({"alpha_a":30,"beta_a":70,"alpha_b":40,"beta_b":60})", "prob_b_greater"},
    {"conjugate", "After 9 successes in 12 trials, what does Laplace's rule of succession give for the next trial?",
     "rule_of_succession", R"({"successes":9,"trials":12})", "p_next"},

    {"credible intervals", "Give me the 90% equal-tailed interval of a Beta(5, 15) distribution.",
     "beta_credible_interval", R"({"alpha":5,"beta":15,"level":0.9})", ""},
    {"credible intervals",
     "What is the width of the 80% highest density interval of a beta distribution with alpha 6 and beta 3?",
     "beta_hdi", R"({"alpha":6,"beta":3,"level":0.8})", "width"},
    {"credible intervals", "What's the 90% HDI of a gamma distribution with shape 5 and rate 0.5?", "gamma_hdi",
     R"({"shape":5,"rate":0.5,"level":0.9})", ""},
    {"credible intervals",
     "Gamma prior shape 2 rate 1, Poisson counts 5, 3, 6 and 4. Give a 95% credible interval for the rate.",
     "gamma_poisson_credible_interval", R"({"shape":2,"rate":1,"counts":[5,3,6,4],"level":0.95})", ""},
    {"credible intervals",
     "Prior Beta(2, 2), 30 successes out of 40: what's the posterior probability that the true rate is above 0.6?",
     "beta_posterior_tail_probability", R"({"alpha":2,"beta":2,"threshold":0.6,"successes":30,"trials":40})",
     "prob_above"},

    {"decision",
     "Payoff table [[200, -50], [80, 60], [0, 100]] with probabilities [0.3, 0.7]: what is the best expected value?",
     "expected_value_decision", R"({"payoffs":[[200,-50],[80,60],[0,100]],"probabilities":[0.3,0.7]})",
     "best_expected_value"},
    {"decision", "What's the EVPI for payoffs [[1000, -200], [300, 300]] with probabilities 0.25 and 0.75?",
     "expected_value_of_perfect_information", R"({"payoffs":[[1000,-200],[300,300]],"probabilities":[0.25,0.75]})",
     "evpi"},
    {"decision", "Apply the maximax criterion to the payoff matrix [[10, 2], [6, 5], [8, 1]].",
     "decision_criteria_under_uncertainty", R"({"payoffs":[[10,2],[6,5],[8,1]],"criterion":"maximax"})", ""},
    {"decision",
     "Under exponential utility with risk tolerance 500, what is the certainty equivalent of outcomes 1000 and 0 with "
     "probabilities 0.5 and 0.5?",
     "certainty_equivalent_exponential_utility",
     R"({"outcomes":[1000,0],"probabilities":[0.5,0.5],"risk_tolerance":500})", "certainty_equivalent"},
    {"decision", "A false negative costs 8 and a false positive costs 2. Above what probability should we treat?",
     "treatment_threshold", R"({"loss_fp":2,"loss_fn":8})", "threshold"},

    {"information", "Compute the Kullback-Leibler divergence between Beta(10, 10) and Beta(1, 1).",
     "kl_divergence_beta", R"({"alpha1":10,"beta1":10,"alpha2":1,"beta2":1})", "kl"},
    {"information", "Kullback-Leibler divergence of two normals: mean 2, sd 1 versus mean 0, sd 3.",
     "kl_divergence_normal", R"({"mean1":2,"sd1":1,"mean2":0,"sd2":3})", ""},
    {"information", "What are the weights of Gauss-Hermite quadrature with 4 nodes?", "gauss_hermite_rule",
     R"({"n":4})", "weights"},
    {"information",
     "Relative entropy between two beta distributions, the first with alpha 3 and beta 2, the second with alpha 2 and "
     "beta 3?",
     "kl_divergence_beta", R"({"alpha1":3,"beta1":2,"alpha2":2,"beta2":3})", "kl"},
    {"information", "List the 6 Gauss-Hermite nodes.", "gauss_hermite_rule", R"({"n":6})", "nodes"},

    {"monte carlo", "Number of draws needed for a half-width of 0.02 at the 99% level when sigma = 0.8?",
     "monte_carlo_sample_size", R"({"sigma":0.8,"half_width":0.02,"level":0.99})", "draws"},
    {"monte carlo", "Give me the Halton point number 12 in dimension 2.", "halton_point",
     R"({"index":12,"dimension":2})", "point"},
    {"monte carlo",
     "Use Monte Carlo integration between 0 and 3 with f values [1.1, 2.3, 0.7, 1.9, 1.4]. What is the standard error?",
     "monte_carlo_integration", R"({"values":[1.1,2.3,0.7,1.9,1.4],"lower":0,"upper":3})", "standard_error"},
    {"monte carlo",
     "What is the effective sample size of importance sampling with values [2.0, 1.5, 3.1], target densities [0.4, "
     "0.35, 0.25] and proposal densities [0.33, 0.33, 0.34]?",
     "importance_sampling_estimate",
     R"({"values":[2.0,1.5,3.1],"target_density":[0.4,0.35,0.25],"proposal_density":[0.33,0.33,0.34]})",
     "effective_sample_size"},
    {"monte carlo",
     "Stratified sampling with stratum weights [0.5, 0.3, 0.2], means [10, 12, 15], standard deviations [2, 3, 4] and "
     "sample sizes [50, 30, 20]: what is the overall estimate?",
     "stratified_sampling_estimate", R"({"weights":[0.5,0.3,0.2],"means":[10,12,15],"sds":[2,3,4],"sizes":[50,30,20]})",
     "estimate"},

    {"odds", "Convert a probability of 0.75 to odds.", "probability_to_odds", R"({"probability":0.75})", "odds"},
    {"odds", "The odds are 0.25. What is the probability?", "odds_to_probability", R"({"odds":0.25})", "probability"},
    {"odds", "A test has sensitivity 0.8 and specificity 0.95. What is the positive likelihood ratio?",
     "likelihood_ratios", R"({"sensitivity":0.8,"specificity":0.95})", "lr_positive"},
    {"odds",
     "The pretest probability is 0.3 and the positive likelihood ratio is 6. What is the post-test probability?",
     "posterior_from_likelihood_ratio", R"({"prior":0.3,"likelihood_ratio":6})", "posterior"},
    {"odds", "What are the odds against an event with probability 0.1?", "probability_to_odds",
     R"({"probability":0.1})", "odds_against"},

    {"posterior approximation",
     "Approximate a Beta(20, 30) posterior by a normal distribution. What is its standard deviation?",
     "laplace_approximation_beta", R"({"alpha":20,"beta":30})", "laplace_sd"},
    {"posterior approximation", "Give the 90% Laplace-approximate credible interval for Beta(7, 3).",
     "laplace_approximation_beta", R"({"alpha":7,"beta":3,"level":0.9})", ""},
    {"posterior approximation", "Laplace approximation for a beta distribution with alpha = 3 and beta = 9.",
     "laplace_approximation_beta", R"({"alpha":3,"beta":9})", ""},
    {"posterior approximation", "Find the mode and Laplace standard deviation of a Beta(6, 2) posterior.",
     "laplace_approximation_beta", R"({"alpha":6,"beta":2})", ""},
    {"posterior approximation",
     "What's the lower bound of the 95% Laplace interval for a beta posterior with parameters 9 and 21?",
     "laplace_approximation_beta", R"({"alpha":9,"beta":21,"level":0.95})", "lower"},

    {"prior elicitation", "Elicit a beta prior with mean 0.2 and standard deviation 0.05.", "beta_prior_from_mean_sd",
     R"({"mean":0.2,"sd":0.05})", ""},
    {"prior elicitation",
     "Find the beta prior parameters for a prior mean of 0.45 and a prior standard deviation of 0.15.",
     "beta_prior_from_mean_sd", R"({"mean":0.45,"sd":0.15})", ""},
    {"prior elicitation", "A beta prior with mean 0.7 and standard deviation 0.1: what is alpha?",
     "beta_prior_from_mean_sd", R"({"mean":0.7,"sd":0.1})", "alpha"},
    {"prior elicitation", "Turn an expert's belief, mean 0.1 and standard deviation 0.05, into a Beta prior.",
     "beta_prior_from_mean_sd", R"({"mean":0.1,"sd":0.05})", ""},
    {"prior elicitation", "How many pseudo-observations is a beta prior with mean 0.35 and sd 0.12 worth?",
     "beta_prior_from_mean_sd", R"({"mean":0.35,"sd":0.12})", "prior_sample_size"},

    {"sensitivity", "What is the total-order index ST1 for the Ishigami function with a = 5 and b = 0.2?",
     "sobol_indices_ishigami", R"({"a":5,"b":0.2})", "ST1"},
    {"sensitivity", "Compute the total Sobol indices of the G function with parameters 0, 0.5 and 3.",
     "sobol_indices_g_function", R"({"a":[0,0.5,3]})", "total_order"},
    {"sensitivity",
     "What is the variance of a linear model with coefficients [1, 4] and input standard deviations [2, 1]?",
     "sobol_indices_linear_model", R"({"coefficients":[1,4],"sds":[2,1]})", "variance"},
    {"sensitivity",
     "Elementary effects with delta 0.5 and outputs [[2, 3, 2.5], [1, 2.2, 1.4], [3, 3.9, 3.1]]: give mu star.",
     "morris_elementary_effects", R"({"outputs":[[2,3,2.5],[1,2.2,1.4],[3,3.9,3.1]],"delta":0.5})", "mu_star"},
    {"sensitivity",
     "Interaction model: coefficients a1 = 3, a2 = 1 and interaction a12 = 1; x1 has mean 1 and sd 0.5, x2 has mean 2 "
     "and sd 1. What is the first-order index of x1?",
     "sobol_indices_interaction_model", R"({"a1":3,"a2":1,"a12":1,"mean1":1,"sd1":0.5,"mean2":2,"sd2":1})", "S1"},

    {"uncertainty", "What is the weighted mean of 5.2 ± 0.1 and 5.5 ± 0.2?", "inverse_variance_weighted_mean",
     R"({"values":[5.2,5.5],"uncertainties":[0.1,0.2]})", "weighted_mean"},
    {"uncertainty", "What's the uncertainty of a/b with a = 10 ± 0.5 and b = 4 ± 0.2?", "uncertainty_product_quotient",
     R"({"a":10,"ua":0.5,"b":4,"ub":0.2})", "u_quotient"},
    {"uncertainty", "What is the uncertainty of ln(x) when x = 5 and u(x) = 0.2?", "uncertainty_function",
     R"({"x":5,"ux":0.2,"function":"ln"})", "uncertainty"},
    {"uncertainty", "Standard uncertainty for a triangular distribution with half-width 0.3?",
     "type_b_standard_uncertainty", R"({"half_width":0.3,"distribution":"triangular"})", "standard_uncertainty"},
    {"uncertainty",
     "Sum of three independent quantities 1.5, 2.5 and 3.0 with uncertainties 0.1, 0.2 and 0.15: what is the "
     "uncertainty of the total?",
     "uncertainty_sum", R"({"values":[1.5,2.5,3.0],"uncertainties":[0.1,0.2,0.15]})", "uncertainty"},
};

// Two more sets of 60, written the same way after most of the tuning, and both tuned on. Set six
// was at first kept untuned, a figure of how the reader does on questions it has not seen, until
// set nine took that place.
const std::vector<Question> kSetFive = {
    {"Bayes' theorem and conditional probability", "A spam filter catches 92% of spam but also flags 3% of legitimate emails. About 40% of what I receive is spam. If a message gets flagged, what's the probability it really is spam?", "bayes_theorem", R"({"p_b_given_a": 0.92, "p_b_given_not_a": 0.03, "p_a": 0.4})", ""},
    {"Bayes' theorem and conditional probability", "disease prevalence is 1 in 500, the test has 99% sensitivity and 97% specificity. if i test positive how likely is it that i actually have the disease?", "diagnostic_test_predictive_values", R"({"prevalence": 0.002, "sensitivity": 0.99, "specificity": 0.97})", ""},
    {"Bayes' theorem and conditional probability", "Hypotheses with prior probabilities 0.5, 0.3 and 0.2; the data have likelihood 0.1, 0.4 and 0.7 under them respectively. Which hypothesis ends up most probable, and with what posterior probability?", "discrete_bayes_posterior", R"({"priors": [0.5, 0.3, 0.2], "likelihoods": [0.1, 0.4, 0.7]})", ""},
    {"Bayes' theorem and conditional probability", "Pretest probability of 10%, and we ran independent tests with sensitivity 0.85 and specificity 0.90: 2 came back positive and 1 negative. What's the probability of disease after all of them?", "sequential_test_posterior", R"({"prevalence": 0.1, "sensitivity": 0.85, "specificity": 0.9, "positives": 2, "negatives": 1})", ""},
    {"Bayes' theorem and conditional probability", "Machines A, B and C make 45%, 35% and 20% of a factory's output, with defect rates of 2%, 3% and 6% respectively. What is the overall probability that a randomly picked item is defective?", "total_probability", R"({"priors": [0.45, 0.35, 0.2], "conditionals": [0.02, 0.03, 0.06]})", ""},

    {"Bayes factors and model comparison", "I flipped a coin 20 times and got 15 heads. What's the Bayes factor for p = 0.75 against p = 0.5?", "bayes_factor_binomial_simple", R"({"successes": 15, "trials": 20, "p1": 0.75, "p0": 0.5})", ""},
    {"Bayes factors and model comparison", "Bayes factor for a normal mean: sample mean 103.2 from n = 25, known σ = 15, null μ = 100, and under the alternative μ gets a normal prior centred on the null value with sd 10.", "bayes_factor_normal_mean", R"({"sample_mean": 103.2, "n": 25, "sigma": 15, "mu0": 100, "prior_sd": 10})", ""},
    {"Bayes factors and model comparison", "62 successes out of 100 trials. Compute the Bayes factor of the alternative against the point null p = 0.5, using a Beta(1, 1) prior on p under the alternative.", "bayes_factor_point_null_binomial", R"({"successes": 62, "trials": 100, "p0": 0.5, "alpha": 1, "beta": 1})", ""},
    {"Bayes factors and model comparison", "My Bayes factor is 4.2 in favour of the alternative and I gave the alternative a prior probability of 0.25. What is its posterior probability now?", "posterior_from_bayes_factor", R"({"bayes_factor": 4.2, "prior": 0.25})", ""},
    {"Bayes factors and model comparison", "log marginal likelihoods of my candidate models are -1043.2, -1040.8 and -1041.5. with equal prior weight, how probable is the best one?", "posterior_model_probabilities", R"({"log_evidences": [-1043.2, -1040.8, -1041.5]})", ""},

    {"conjugate priors", "A/B test: variant A's conversion rate has posterior Beta(45, 955) and variant B's has Beta(60, 940). What's the probability that B beats A?", "ab_test_probability_beta", R"({"alpha_a": 45, "beta_a": 955, "alpha_b": 60, "beta_b": 940})", ""},
    {"conjugate priors", "my belief about her free throw percentage is Beta(8, 3). what's the chance she makes exactly 4 of her next 5 shots?", "beta_binomial_predictive", R"({"alpha": 8, "beta": 3, "future_successes": 4, "future_trials": 5})", ""},
    {"conjugate priors", "Gamma prior with shape 2 and rate 10 on a failure rate; the observed times between failures were 3.2, 5.1, 1.7 and 4.4 hours. What's the posterior mean of the rate?", "gamma_exponential_posterior", R"({"shape": 2, "rate": 10, "times": [3.2, 5.1, 1.7, 4.4]})", ""},
    {"conjugate priors", "Normal data with unknown mean and variance. Normal-inverse-gamma prior: location 20, κ = 1, shape α = 2, scale β = 3. Observations: 21.4, 19.8, 22.1, 20.6, 23.0. Update the prior and give me the posterior parameters.", "normal_inverse_gamma_posterior", R"({"mu0": 20, "kappa0": 1, "alpha0": 2, "beta0": 3, "data": [21.4, 19.8, 22.1, 20.6, 23.0]})", ""},
    {"conjugate priors", "Weekly complaint rates: the downtown store's posterior is Gamma(shape 34, rate 12), the airport store's is Gamma(shape 21, rate 10). How likely is it that downtown has the higher rate?", "probability_rate_greater_gamma", R"({"shape1": 34, "rate1": 12, "shape2": 21, "rate2": 10})", ""},

    {"credible intervals", "With a uniform Beta(1, 1) prior and 7 out of 20 successes, what's the 95% credible interval for p?", "beta_binomial_credible_interval", R"({"alpha": 1, "beta": 1, "successes": 7, "trials": 20, "level": 0.95})", ""},
    {"credible intervals", "equal-tailed 90% credible interval for Beta(12, 30)", "beta_credible_interval", R"({"alpha": 12, "beta": 30, "level": 0.9})", ""},
    {"credible intervals", "Posterior for λ is Gamma(shape = 15, rate = 4). Give the central 99% credible interval.", "gamma_credible_interval", R"({"shape": 15, "rate": 4, "level": 0.99})", ""},
    {"credible intervals", "3 defective units out of 50 inspected - what's the Jeffreys interval for the defect rate?", "jeffreys_interval", R"({"successes": 3, "trials": 50})", ""},
    {"credible intervals", "Starting from Beta(2, 2), we saw 14 conversions among 40 visitors. What's the posterior probability that the conversion rate is above 0.3?", "beta_posterior_tail_probability", R"({"alpha": 2, "beta": 2, "successes": 14, "trials": 40, "threshold": 0.3})", ""},

    {"odds and likelihood ratios", "A test has sensitivity 0.9 and specificity 0.8. What is its positive likelihood ratio?", "likelihood_ratios", R"({"sensitivity": 0.9, "specificity": 0.8})", ""},
    {"odds and likelihood ratios", "pre-test probability 20%, LR+ = 6. post-test probability?", "posterior_from_likelihood_ratio", R"({"prior": 0.2, "likelihood_ratio": 6})", ""},
    {"odds and likelihood ratios", "Convert a probability of 0.75 into odds.", "probability_to_odds", R"({"probability": 0.75})", ""},
    {"odds and likelihood ratios", "If the odds in favour are 2.5, what's the probability?", "odds_to_probability", R"({"odds": 2.5})", ""},
    {"odds and likelihood ratios", "What's the negative likelihood ratio for a test with 75% sensitivity and 96% specificity?", "likelihood_ratios", R"({"sensitivity": 0.75, "specificity": 0.96})", "lr_negative"},

    {"posterior approximation", "Laplace approximation of a Beta(10, 4) posterior", "laplace_approximation_beta", R"({"alpha": 10, "beta": 4})", ""},
    {"posterior approximation", "If I approximate a Beta(30, 70) posterior by a normal centred at its mode, what standard deviation does that normal have?", "laplace_approximation_beta", R"({"alpha": 30, "beta": 70})", "laplace_sd"},
    {"posterior approximation", "lower end of the approximate 90% interval from the laplace approximation of beta(8, 12)", "laplace_approximation_beta", R"({"alpha": 8, "beta": 12, "level": 0.9})", "lower"},
    {"posterior approximation", "Where is the mode of Beta(5.5, 2.5)? I want to approximate it with a Gaussian there.", "laplace_approximation_beta", R"({"alpha": 5.5, "beta": 2.5})", ""},
    {"posterior approximation", "Quadratic approximation to the log posterior of Beta(21, 41) at its peak: what is the upper limit of the resulting 95% interval?", "laplace_approximation_beta", R"({"alpha": 21, "beta": 41, "level": 0.95})", "upper"},

    {"prior elicitation", "Find a beta prior with mean 0.3 and standard deviation 0.1.", "beta_prior_from_mean_sd", R"({"mean": 0.3, "sd": 0.1})", ""},
    {"prior elicitation", "Our expert thinks the cure rate is about 60%, with a standard deviation of 15 percentage points. Which Beta parameters match that?", "beta_prior_from_mean_sd", R"({"mean": 0.6, "sd": 0.15})", ""},
    {"prior elicitation", "mean 0.05 sd 0.02 -> beta prior?", "beta_prior_from_mean_sd", R"({"mean": 0.05, "sd": 0.02})", ""},
    {"prior elicitation", "What is the prior sample size (alpha + beta) of the beta prior matched to a mean of 0.4 and an sd of 0.05?", "beta_prior_from_mean_sd", R"({"mean": 0.4, "sd": 0.05})", "prior_sample_size"},
    {"prior elicitation", "Elicited p is 0.8 ± 0.1, the ± being a standard deviation. What's the β parameter of the matching beta prior?", "beta_prior_from_mean_sd", R"({"mean": 0.8, "sd": 0.1})", "beta"},

    {"decision analysis", "Launching pays 200 in a boom and -50 in a bust; holding back pays 80 in a boom and 30 in a bust. A boom has probability 0.6 and a bust 0.4. Which action has the highest expected value, and what is it?", "expected_value_decision", R"({"payoffs": [[200, -50], [80, 30]], "probabilities": [0.6, 0.4]})", ""},
    {"decision analysis", "Payoff table (rows are actions, columns are states): [[100, 20, -40], [60, 50, 10], [30, 30, 30]]; state probabilities 0.3, 0.5, 0.2. What is the expected value of perfect information?", "expected_value_of_perfect_information", R"({"payoffs": [[100, 20, -40], [60, 50, 10], [30, 30, 30]], "probabilities": [0.3, 0.5, 0.2]})", ""},
    {"decision analysis", "loss matrix with actions as rows: [[0, 10], [4, 2], [6, 0]], posterior probabilities of the states 0.35 and 0.65. which action minimizes posterior expected loss, and what's that loss?", "bayes_action_minimum_expected_loss", R"({"losses": [[0, 10], [4, 2], [6, 0]], "probabilities": [0.35, 0.65]})", ""},
    {"decision analysis", "A gamble wins $1000 with probability 0.5 and loses $200 with probability 0.5. With exponential utility and a risk tolerance of $800, what's the certainty equivalent?", "certainty_equivalent_exponential_utility", R"({"outcomes": [1000, -200], "probabilities": [0.5, 0.5], "risk_tolerance": 800})", ""},
    {"decision analysis", "Treating someone who doesn't have the disease costs 1 unit, failing to treat someone who has it costs 9 units. Her probability of disease is 0.15. Should we treat?", "treatment_threshold", R"({"loss_fp": 1, "loss_fn": 9, "probability": 0.15})", "decision"},

    {"Monte Carlo estimation", "I evaluated f at uniform random points on [0, 2] and got 0.8, 1.3, 0.5, 1.9, 1.1, 0.7. Estimate the integral of f over that interval.", "monte_carlo_integration", R"({"values": [0.8, 1.3, 0.5, 1.9, 1.1, 0.7], "lower": 0, "upper": 2})", ""},
    {"Monte Carlo estimation", "How many Monte Carlo draws do I need to pin the mean down to within ±0.01 at 95% confidence if a single draw has sd 0.5?", "monte_carlo_sample_size", R"({"half_width": 0.01, "level": 0.95, "sigma": 0.5})", ""},
    {"Monte Carlo estimation", "Importance sampling with f(x_i) = 2.1, 0.4, 1.7, 3.0, target density 0.3, 0.1, 0.25, 0.05 and proposal density 0.2, 0.2, 0.2, 0.2. What's the self-normalized estimate?", "importance_sampling_estimate", R"({"values": [2.1, 0.4, 1.7, 3.0], "target_density": [0.3, 0.1, 0.25, 0.05], "proposal_density": [0.2, 0.2, 0.2, 0.2]})", ""},
    {"Monte Carlo estimation", "Stratified sample: weights 0.6 and 0.4, stratum means 12.3 and 18.7, sds 2.1 and 3.4, sizes 30 and 20. What's the standard error of the stratified estimate?", "stratified_sampling_estimate", R"({"weights": [0.6, 0.4], "means": [12.3, 18.7], "sds": [2.1, 3.4], "sizes": [30, 20]})", ""},
    {"Monte Carlo estimation", "point with index 5 of the halton sequence in dimension 2", "halton_point", R"({"index": 5, "dimension": 2})", ""},

    {"information and quadrature for Bayesian computation", "Nodes of the 5-point Gauss-Hermite rule for expectations under a normal distribution?", "gauss_hermite_rule", R"({"n": 5})", ""},
    {"information and quadrature for Bayesian computation", "KL(P‖Q) where P is normal with mean 0 and sd 1 and Q is normal with mean 1 and sd 2", "kl_divergence_normal", R"({"mean1": 0, "sd1": 1, "mean2": 1, "sd2": 2})", ""},
    {"information and quadrature for Bayesian computation", "How many nats is KL(Beta(2, 5) ‖ Beta(3, 3))?", "kl_divergence_beta", R"({"alpha1": 2, "beta1": 5, "alpha2": 3, "beta2": 3})", ""},
    {"information and quadrature for Bayesian computation", "weights of Gauss-Hermite quadrature with 8 nodes, normalized for a standard normal", "gauss_hermite_rule", R"({"n": 8})", "weights"},
    {"information and quadrature for Bayesian computation", "Prior N(0, 3) and posterior N(1.2, 0.8), both written as (mean, sd). What is KL(posterior ‖ prior), the information gained?", "kl_divergence_normal", R"({"mean1": 1.2, "sd1": 0.8, "mean2": 0, "sd2": 3})", ""},

    {"sensitivity analysis", "First-order Sobol index of the first input for the Ishigami function with a = 7 and b = 0.1?", "sobol_indices_ishigami", R"({"a": 7, "b": 0.1})", ""},
    {"sensitivity analysis", "Sobol indices and output variance for an additive linear model with coefficients 2, 0.5 and -1.5 and independent inputs with standard deviations 1, 4 and 0.5.", "sobol_indices_linear_model", R"({"coefficients": [2, 0.5, -1.5], "sds": [1, 4, 0.5]})", ""},
    {"sensitivity analysis", "Sobol's G-function with a = 0, 1, 4.5, 9, 99: what are the first-order indices?", "sobol_indices_g_function", R"({"a": [0, 1, 4.5, 9, 99]})", "first_order"},
    {"sensitivity analysis", "Morris screening, step delta 0.25. Each row is a trajectory (base point, then each input raised in turn): [[1.2, 1.8, 1.5], [0.9, 1.6, 1.0], [1.4, 2.3, 2.1]]. What is μ* for each input?", "morris_elementary_effects", R"({"delta": 0.25, "outputs": [[1.2, 1.8, 1.5], [0.9, 1.6, 1.0], [1.4, 2.3, 2.1]]})", ""},
    {"sensitivity analysis", "For y = 3u + 2v + 1.5uv, with u having mean 1 and sd 0.5 and v having mean 2 and sd 1 (independent), what's the first-order Sobol index of u?", "sobol_indices_interaction_model", R"({"a1": 3, "a2": 2, "a12": 1.5, "mean1": 1, "sd1": 0.5, "mean2": 2, "sd2": 1})", ""},

    {"uncertainty propagation", "Combine the measurements 9.81 ± 0.02, 9.79 ± 0.03 and 9.84 ± 0.05 with an inverse-variance weighted mean.", "inverse_variance_weighted_mean", R"({"values": [9.81, 9.79, 9.84], "uncertainties": [0.02, 0.03, 0.05]})", ""},
    {"uncertainty propagation", "The calibration certificate quotes ±0.05 mm, rectangular distribution. What's the standard uncertainty?", "type_b_standard_uncertainty", R"({"half_width": 0.05, "distribution": "rectangular"})", ""},
    {"uncertainty propagation", "x = 2.5 ± 0.1. what's the uncertainty of ln(x)?", "uncertainty_function", R"({"x": 2.5, "ux": 0.1, "function": "ln"})", ""},
    {"uncertainty propagation", "Uncertainty budget: components 0.12, 0.08 and 0.05 with 9, 4 and 50 degrees of freedom. What's the 95% expanded uncertainty, using Welch-Satterthwaite for the effective degrees of freedom?", "welch_satterthwaite_expanded_uncertainty", R"({"uncertainties": [0.12, 0.08, 0.05], "dof": [9, 4, 50], "level": 0.95})", ""},
    {"uncertainty propagation", "X has mean 10 and sd 2, Y has mean 5 and sd 1, independent normals. What's the exact standard deviation of the product XY?", "product_of_normals_exact_moments", R"({"mean_x": 10, "sd_x": 2, "mean_y": 5, "sd_y": 1})", ""},
};

const std::vector<Question> kSetSix = {
    {"Bayes' theorem and conditional probability", "Given P(A) = 0.3, P(B|A) = 0.8 and P(B|¬A) = 0.25, find P(not A | B).", "bayes_theorem", R"({"p_a": 0.3, "p_b_given_a": 0.8, "p_b_given_not_a": 0.25})", "p_not_a_given_b"},
    {"Bayes' theorem and conditional probability", "About 30% of kids who come in with a sore throat have strep. The rapid test has sensitivity 86% and specificity 95%. If a child's test is negative, what's the chance they truly don't have strep?", "diagnostic_test_predictive_values", R"({"prevalence": 0.3, "sensitivity": 0.86, "specificity": 0.95})", "npv"},
    {"Bayes' theorem and conditional probability", "Suppliers A, B, C and D have prior probabilities 0.4, 0.3, 0.2 and 0.1 of having shipped a batch. The chance a batch fails inspection is 0.02, 0.05, 0.1 and 0.2 for each supplier. This batch failed. Posterior probability for each supplier?", "discrete_bayes_posterior", R"({"priors": [0.4, 0.3, 0.2, 0.1], "likelihoods": [0.02, 0.05, 0.1, 0.2]})", "posterior"},
    {"Bayes' theorem and conditional probability", "prevalence 0.5%, sensitivity 0.95, specificity 0.98; the patient is positive on 2 independent tests. what are the posterior odds of disease?", "sequential_test_posterior", R"({"prevalence": 0.005, "sensitivity": 0.95, "specificity": 0.98, "positives": 2})", "posterior_odds"},
    {"Bayes' theorem and conditional probability", "It's sunny 50% of days, cloudy 30% and rainy 20%. I'm late to work with probability 0.05, 0.1 and 0.4 on those days. What are the joint probabilities of being late and each kind of weather?", "total_probability", R"({"priors": [0.5, 0.3, 0.2], "conditionals": [0.05, 0.1, 0.4]})", "joint"},

    {"Bayes factors and model comparison", "She made 31 of 40 free throws. Hypothesis A says her make rate is 0.8, hypothesis B says 0.6. At even prior odds, what is the posterior probability of A?", "bayes_factor_binomial_simple", R"({"successes": 31, "trials": 40, "p1": 0.8, "p0": 0.6})", "posterior_h1"},
    {"Bayes factors and model comparison", "How strongly do the data favour μ = 0? x̄ = 0.12, n = 50, σ = 1 known, and under the alternative μ is normal around 0 with sd 0.5. Give the Bayes factor in favour of the null.", "bayes_factor_normal_mean", R"({"sample_mean": 0.12, "n": 50, "sigma": 1, "mu0": 0, "prior_sd": 0.5})", "bf01"},
    {"Bayes factors and model comparison", "The historical response rate was 0.3. In a new trial 18 of 40 patients responded. Bayes factor for the rate being different from 0.3 versus exactly 0.3?", "bayes_factor_point_null_binomial", R"({"successes": 18, "trials": 40, "p0": 0.3})", ""},
    {"Bayes factors and model comparison", "A Bayes factor of 0.2 for the alternative, equal prior odds: what's the probability the null hypothesis is true?", "posterior_from_bayes_factor", R"({"bayes_factor": 0.2})", "posterior_h0"},
    {"Bayes factors and model comparison", "Posterior model probabilities please: log evidences -250.3, -248.1, -249.0 with prior probabilities 0.5, 0.25 and 0.25.", "posterior_model_probabilities", R"({"log_evidences": [-250.3, -248.1, -249.0], "priors": [0.5, 0.25, 0.25]})", "posterior"},

    {"conjugate priors", "Under a Dirichlet(1, 1, 1) prior, what is the marginal probability of observing category counts 4, 2 and 6?", "dirichlet_multinomial_evidence", R"({"alpha": [1, 1, 1], "counts": [4, 2, 6]})", ""},
    {"conjugate priors", "The posterior for a team's goals-per-match rate is gamma with shape 18 and rate 12. Probability they score at most 2 goals next match?", "gamma_poisson_predictive", R"({"shape": 18, "rate": 12, "events": 2})", "prob_at_most"},
    {"conjugate priors", "gamma prior shape 3 rate 1 on a poisson rate, observed counts 4 6 2 5 3. MAP estimate of the rate?", "map_gamma_poisson", R"({"shape": 3, "rate": 1, "counts": [4, 6, 2, 5, 3]})", ""},
    {"conjugate priors", "Fill weights: my prior on the mean is normal with mean 500 g and sd 4 g, the process sd is known to be 3 g, and 16 bottles averaged 498.5 g. What's the probability the next bottle weighs more than 503 g?", "normal_posterior_predictive", R"({"prior_mean": 500, "prior_sd": 4, "sigma": 3, "n": 16, "sample_mean": 498.5, "threshold": 503})", "prob_above"},
    {"conjugate priors", "The machine started fine on 17 of its 18 attempts. By Laplace's rule of succession, what's the chance it starts next time?", "rule_of_succession", R"({"successes": 17, "trials": 18})", ""},

    {"credible intervals", "Click-through rate: prior Beta(3, 7), then 12 clicks in 150 impressions. What's the upper limit of the 80% credible interval?", "beta_binomial_credible_interval", R"({"alpha": 3, "beta": 7, "successes": 12, "trials": 150, "level": 0.8})", "upper"},
    {"credible intervals", "95% highest density interval of a Beta(5, 15)?", "beta_hdi", R"({"alpha": 5, "beta": 15, "level": 0.95})", ""},
    {"credible intervals", "How wide is the highest-density interval of a gamma distribution with shape 6 and rate 2?", "gamma_hdi", R"({"shape": 6, "rate": 2})", "width"},
    {"credible intervals", "Daily counts 3, 5, 4, 6 with a gamma prior (shape 2, rate 1) on the Poisson rate. 90% credible interval for the rate?", "gamma_poisson_credible_interval", R"({"counts": [3, 5, 4, 6], "shape": 2, "rate": 1, "level": 0.9})", ""},
    {"credible intervals", "jeffreys 99% interval for 45 heads in 80 tosses", "jeffreys_interval", R"({"successes": 45, "trials": 80, "level": 0.99})", ""},

    {"odds and likelihood ratios", "Starting at a prior probability of 0.05, a finding with likelihood ratio 12 comes in. What are the posterior odds?", "posterior_from_likelihood_ratio", R"({"prior": 0.05, "likelihood_ratio": 12})", "posterior_odds"},
    {"odds and likelihood ratios", "diagnostic odds ratio for a test with 88% sensitivity and 91% specificity?", "likelihood_ratios", R"({"sensitivity": 0.88, "specificity": 0.91})", "diagnostic_odds_ratio"},
    {"odds and likelihood ratios", "What is the log-odds (logit) of p = 0.15?", "probability_to_odds", R"({"probability": 0.15})", "log_odds"},
    {"odds and likelihood ratios", "The odds on this horse winning are 0.4 in favour. What probability does that imply?", "odds_to_probability", R"({"odds": 0.4})", ""},
    {"odds and likelihood ratios", "I'd put the chance of DVT at 35% before the ultrasound. The result has a likelihood ratio of 0.1. How likely is DVT now?", "posterior_from_likelihood_ratio", R"({"prior": 0.35, "likelihood_ratio": 0.1})", ""},

    {"posterior approximation", "My posterior is Beta(3, 9). What's the mode using Laplace's method?", "laplace_approximation_beta", R"({"alpha": 3, "beta": 9})", ""},
    {"posterior approximation", "Approximate Beta(50, 50) with a normal via Laplace's method and include a 99% interval.", "laplace_approximation_beta", R"({"alpha": 50, "beta": 50, "level": 0.99})", ""},
    {"posterior approximation", "laplace approx of a beta(2.5, 6) density - sd of the approximating normal?", "laplace_approximation_beta", R"({"alpha": 2.5, "beta": 6})", "laplace_sd"},
    {"posterior approximation", "I've got a Beta(14, 6) posterior for a success rate. Could you give me its Laplace approximation, mode and spread?", "laplace_approximation_beta", R"({"alpha": 14, "beta": 6})", ""},
    {"posterior approximation", "Gaussian approximation of Beta(40, 15) at the mode: lower bound of the 80% interval?", "laplace_approximation_beta", R"({"alpha": 40, "beta": 15, "level": 0.8})", "lower"},

    {"prior elicitation", "A colleague believes the defect proportion averages 2% with a standard deviation of 1%. Which beta distribution encodes that belief?", "beta_prior_from_mean_sd", R"({"mean": 0.02, "sd": 0.01})", ""},
    {"prior elicitation", "moment-match a Beta to mean = 0.5, sd = 0.2", "beta_prior_from_mean_sd", R"({"mean": 0.5, "sd": 0.2})", ""},
    {"prior elicitation", "Beta prior with mean 0.25 and SD 0.08: what's alpha?", "beta_prior_from_mean_sd", R"({"mean": 0.25, "sd": 0.08})", ""},
    {"prior elicitation", "How many pseudo-observations is a beta prior with mean 0.7 and sd 0.12 worth?", "beta_prior_from_mean_sd", R"({"mean": 0.7, "sd": 0.12})", "prior_sample_size"},
    {"prior elicitation", "Turn my prior guess for the response rate, 35% ± 5% (standard deviation), into Beta(α, β).", "beta_prior_from_mean_sd", R"({"mean": 0.35, "sd": 0.05})", ""},

    {"decision analysis", "Action A pays 50 if it rains and 10 if it stays dry; action B pays 20 if it rains and 40 if it's dry. At what probability of rain am I indifferent between them?", "break_even_probability", R"({"payoffs": [[50, 10], [20, 40]]})", ""},
    {"decision analysis", "With log utility, what's the certainty equivalent of ending up with wealth 50000 or 150000, probability 0.5 each?", "certainty_equivalent_log_utility", R"({"outcomes": [50000, 150000], "probabilities": [0.5, 0.5]})", ""},
    {"decision analysis", "Hurwicz criterion with optimism 0.6 for the payoff matrix [[40, 10, -5], [25, 20, 15], [60, -10, -20]] (rows = actions). Which action wins?", "decision_criteria_under_uncertainty", R"({"payoffs": [[40, 10, -5], [25, 20, 15], [60, -10, -20]], "criterion": "hurwicz", "optimism": 0.6})", "best_action"},
    {"decision analysis", "Oil drilling: the prior chance the site is wet is 0.3, dry 0.7. Drilling pays 500 if wet and -100 if dry; not drilling pays 0 either way. A seismic test comes out good with probability 0.8 if wet and 0.2 if dry, and bad with 0.2 if wet and 0.8 if dry. What is the expected value of the sample information?", "expected_value_of_sample_information", R"({"payoffs": [[500, -100], [0, 0]], "priors": [0.3, 0.7], "likelihoods": [[0.8, 0.2], [0.2, 0.8]]})", ""},
    {"decision analysis", "expected payoff of each option: option A pays 12, 8 or 3 and option B pays 9, 9 or 6 under low, medium and high demand, which have probabilities 0.2, 0.5 and 0.3", "expected_value_decision", R"({"payoffs": [[12, 8, 3], [9, 9, 6]], "probabilities": [0.2, 0.5, 0.3]})", "expected_values"},

    {"Monte Carlo estimation", "Monte Carlo integration over [1, 3]: the sampled values of f are 2.2, 2.9, 3.5, 2.4, 3.1. What's the standard error of the integral estimate?", "monte_carlo_integration", R"({"values": [2.2, 2.9, 3.5, 2.4, 3.1], "lower": 1, "upper": 3})", "standard_error"},
    {"Monte Carlo estimation", "sd of a single simulation run is 12 and I want the mean to within a half-width of 0.5. how many runs do i need?", "monte_carlo_sample_size", R"({"sigma": 12, "half_width": 0.5})", ""},
    {"Monte Carlo estimation", "What's the effective sample size of my importance sampler? Target p(x) = 0.4, 0.35, 0.1; proposal q(x) = 0.3, 0.3, 0.3; f(x) = 1.2, 0.8, 2.5.", "importance_sampling_estimate", R"({"values": [1.2, 0.8, 2.5], "target_density": [0.4, 0.35, 0.1], "proposal_density": [0.3, 0.3, 0.3]})", "effective_sample_size"},
    {"Monte Carlo estimation", "Stratified survey estimate of the population mean: stratum weights 0.5, 0.3, 0.2, means 40, 55, 70, standard deviations 8, 10, 15, sample sizes 25, 15, 10.", "stratified_sampling_estimate", R"({"weights": [0.5, 0.3, 0.2], "means": [40, 55, 70], "sds": [8, 10, 15], "sizes": [25, 15, 10]})", "estimate"},
    {"Monte Carlo estimation", "Using c as a control variate with known mean 1: y = 3.1, 2.8, 3.6, 3.3, 2.9 and c = 1.05, 0.92, 1.21, 1.10, 0.95. What's the control-variate estimate of E[y]?", "control_variate_estimate", R"({"y": [3.1, 2.8, 3.6, 3.3, 2.9], "c": [1.05, 0.92, 1.21, 1.1, 0.95], "control_mean": 1})", ""},

    {"information and quadrature for Bayesian computation", "I want E[g(X)] for normal X with 12 quadrature points. Give me the Gauss-Hermite nodes and weights.", "gauss_hermite_rule", R"({"n": 12})", ""},
    {"information and quadrature for Bayesian computation", "Information gained going from a Beta(1, 1) prior to a Beta(9, 4) posterior, measured as KL(posterior ‖ prior).", "kl_divergence_beta", R"({"alpha1": 9, "beta1": 4, "alpha2": 1, "beta2": 1})", ""},
    {"information and quadrature for Bayesian computation", "kl divergence between normal(mean -1, sd 0.5) and normal(mean 0, sd 1), in that order", "kl_divergence_normal", R"({"mean1": -1, "sd1": 0.5, "mean2": 0, "sd2": 1})", ""},
    {"information and quadrature for Bayesian computation", "kl(beta(0.5, 0.5) || beta(2, 2))", "kl_divergence_beta", R"({"alpha1": 0.5, "beta1": 0.5, "alpha2": 2, "beta2": 2})", ""},
    {"information and quadrature for Bayesian computation", "First normal: mean 2, sd 1. Second normal: mean 2.5, sd 1.5. What is the reverse KL divergence, KL(second ‖ first)?", "kl_divergence_normal", R"({"mean1": 2, "sd1": 1, "mean2": 2.5, "sd2": 1.5})", "kl_2_to_1"},

    {"sensitivity analysis", "Ishigami function, a = 5, b = 0.2: total-effect index of the third input?", "sobol_indices_ishigami", R"({"a": 5, "b": 0.2})", "ST3"},
    {"sensitivity analysis", "variance-based sensitivity for y = 4s + 0.8t, where s has sd 0.3 and t has sd 2. first-order indices?", "sobol_indices_linear_model", R"({"coefficients": [4, 0.8], "sds": [0.3, 2]})", "first_order"},
    {"sensitivity analysis", "What's the variance of Sobol's G function with parameters a_i = 0.5, 2, 6?", "sobol_indices_g_function", R"({"a": [0.5, 2, 6]})", ""},
    {"sensitivity analysis", "Elementary effects with Δ = 0.1. Trajectory outputs: 5.0, 5.4, 4.9, 6.1 and 4.8, 5.3, 4.6, 5.8 (base point first, then the inputs raised in turn). What's the standard deviation of the effects for each input?", "morris_elementary_effects", R"({"delta": 0.1, "outputs": [[5.0, 5.4, 4.9, 6.1], [4.8, 5.3, 4.6, 5.8]]})", "sigma"},
    {"sensitivity analysis", "Model y = 1.5p + 2q + 0.5pq with independent p (mean 0, sd 1) and q (mean 3, sd 0.5). How big is the interaction Sobol index?", "sobol_indices_interaction_model", R"({"a1": 1.5, "a2": 2, "a12": 0.5, "mean1": 0, "sd1": 1, "mean2": 3, "sd2": 0.5})", "S12"},

    {"uncertainty propagation", "If X is normal with mean 1 and sd 0.4, what's the exact mean of exp(X)?", "lognormal_propagation", R"({"mu": 1, "sigma": 0.4})", "exact_mean"},
    {"uncertainty propagation", "Y is a polynomial in X with coefficients 2, 3, 0.5 (constant term first), and X ~ normal with mean 1 and sd 0.2. Exact variance of Y?", "polynomial_of_normal_moments", R"({"coefficients": [2, 3, 0.5], "mean": 1, "sd": 0.2})", ""},
    {"uncertainty propagation", "Values 12.4 and 8.7 with standard uncertainties 0.3 and 0.2, correlation matrix [[1, 0.6], [0.6, 1]], coefficients 1 and -1. What is the uncertainty of y = Σ c_i x_i?", "uncertainty_linear_correlated", R"({"values": [12.4, 8.7], "uncertainties": [0.3, 0.2], "correlation": [[1, 0.6], [0.6, 1]], "coefficients": [1, -1]})", ""},
    {"uncertainty propagation", "Power law y = k x^p z^q with k = 0.5, p = 1, q = 2, x = 1.20 ± 0.01 and z = 3.4 ± 0.1. Relative uncertainty of y?", "uncertainty_power_law", R"({"coefficient": 0.5, "values": [1.2, 3.4], "exponents": [1, 2], "uncertainties": [0.01, 0.1]})", "relative_uncertainty"},
    {"uncertainty propagation", "Propagate the input covariance [[0.04, 0.01], [0.01, 0.09]] through y = A x with A = [[1, 1], [1, -1]]. Standard uncertainties of the outputs?", "covariance_propagation_linear", R"({"matrix": [[1, 1], [1, -1]], "covariance": [[0.04, 0.01], [0.01, 0.09]]})", ""},
};

// Set seven, written the same way late in the tuning, with the notation people use (H0/H1, x1,
// P(A|B)); tuned on.
const std::vector<Question> kSetSeven = {
    {"Bayes' theorem and conditional probability", "Given P(B|A) = 0.9, P(B|not A) = 0.15 and a prior P(A) = 0.05, what's the probability of not A once we've observed B?", "bayes_theorem", R"({"p_a": 0.05, "p_b_given_a": 0.9, "p_b_given_not_a": 0.15})", "p_not_a_given_b"},
    {"Bayes' theorem and conditional probability", "A screening test has 92% sensitivity and 97% specificity, and the disease affects 1 in 200 people. What fraction of the positive results are false positives?", "diagnostic_test_predictive_values", R"({"sensitivity": 0.92, "specificity": 0.97, "prevalence": 0.005})", "false_discovery_rate"},
    {"Bayes' theorem and conditional probability", "hypotheses H1, H2, H3 with priors 0.6, 0.25, 0.15. likelihood of the data under each is 0.2, 0.5, 0.9. posterior probabilities?", "discrete_bayes_posterior", R"({"priors": [0.6, 0.25, 0.15], "likelihoods": [0.2, 0.5, 0.9]})", "posterior"},
    {"Bayes' theorem and conditional probability", "My patient had a pretest probability of 10%. She took the same test repeatedly and got 2 positive results and 1 negative. "
     "Sensitivity is 85%, specificity 90%, and I'm treating the results as independent. What's the chance she has the disease now?", "sequential_test_posterior", R"({"prevalence": 0.1, "positives": 2, "negatives": 1, "sensitivity": 0.85, "specificity": 0.9})", ""},
    {"Bayes' theorem and conditional probability", "Machines A, B and C make 50%, 30% and 20% of a factory's parts, with defect rates of 1%, 2% and 3% respectively. "
     "What's the overall probability that a randomly chosen part is defective?", "total_probability", R"({"priors": [0.5, 0.3, 0.2], "conditionals": [0.01, 0.02, 0.03]})", ""},

    {"Bayes factors and model comparison", "Flipped a coin 20 times, got 14 heads. What's the Bayes factor BF10 for H1: p = 0.7 versus H0: p = 0.5?", "bayes_factor_binomial_simple", R"({"successes": 14, "trials": 20, "p0": 0.5, "p1": 0.7})", ""},
    {"Bayes factors and model comparison", "n = 25, sample mean 10.4, known sigma = 2. Test H0: mu = 10 against H1 where mu has a normal prior centred at 10 with sd 1. what is BF01?", "bayes_factor_normal_mean", R"({"sample_mean": 10.4, "n": 25, "sigma": 2, "mu0": 10, "prior_sd": 1})", "bf01"},
    {"Bayes factors and model comparison", "62 successes out of 100 trials. BF10 testing the point null p = 0.5 against a Beta(1, 1) prior under H1?", "bayes_factor_point_null_binomial", R"({"successes": 62, "trials": 100, "p0": 0.5, "alpha": 1, "beta": 1})", ""},
    {"Bayes factors and model comparison", "the bayes factor came out at BF10 = 6 and i'd given H1 a prior probability of 20%. how probable is H1 now?", "posterior_from_bayes_factor", R"({"bayes_factor": 6, "prior": 0.2})", ""},
    {"Bayes factors and model comparison", "Models M1, M2 and M3 have log marginal likelihoods of -120.4, -118.9 and -121.7, with prior probabilities 0.5, 0.25 and 0.25. "
     "What posterior probability does each model get?", "posterior_model_probabilities", R"({"log_evidences": [-120.4, -118.9, -121.7], "priors": [0.5, 0.25, 0.25]})", "posterior"},

    {"conjugate priors", "laplace's rule of succession: 7 out of 10 worked so far, what's the chance the next one works?", "rule_of_succession", R"({"successes": 7, "trials": 10})", ""},
    {"conjugate priors", "I put a Dirichlet(2, 2, 2) prior on the proportions of red, green and blue beads and then counted 10 red, 4 green, 6 blue. "
     "Posterior mean of each colour's probability?", "dirichlet_multinomial_posterior", R"({"alpha": [2, 2, 2], "counts": [10, 4, 6]})", ""},
    {"conjugate priors", "Posterior for the daily number of support calls is gamma with shape 30 and rate 6. Probability of at most 4 calls tomorrow?", "gamma_poisson_predictive", R"({"shape": 30, "rate": 6, "events": 4})", "prob_at_most"},
    {"conjugate priors", "Clinic A's infection rate has posterior Gamma(shape 45, rate 10) and clinic B's has Gamma(shape 38, rate 9). "
     "How likely is it that clinic B's rate is the higher one?", "probability_rate_greater_gamma", R"({"shape1": 45, "rate1": 10, "shape2": 38, "rate2": 9})", "prob_2_greater"},
    {"conjugate priors", "Prior on the mean: mean 50, sd 10. Observations have known sd 8; a sample of 16 gave a mean of 56. "
     "What's the probability a new observation will be above 60?", "normal_posterior_predictive", R"({"prior_mean": 50, "prior_sd": 10, "sigma": 8, "n": 16, "sample_mean": 56, "threshold": 60})", "prob_above"},

    {"credible intervals", "90% equal-tailed credible interval for Beta(3, 7)", "beta_credible_interval", R"({"alpha": 3, "beta": 7, "level": 0.9})", ""},
    {"credible intervals", "how wide is the 95% highest density interval of a gamma with shape 4 and rate 2?", "gamma_hdi", R"({"shape": 4, "rate": 2, "level": 0.95})", "width"},
    {"credible intervals", "jeffreys interval for 3 successes in 40 trials", "jeffreys_interval", R"({"successes": 3, "trials": 40})", ""},
    {"credible intervals", "Prior Beta(2, 2) on our conversion rate; we saw 18 conversions out of 120 visitors. "
     "What's the posterior probability that the true rate is above 10%?", "beta_posterior_tail_probability", R"({"alpha": 2, "beta": 2, "successes": 18, "trials": 120, "threshold": 0.1})", ""},
    {"credible intervals", "Poisson rate with a gamma prior, shape 2 and rate 1. Weekly counts were 3, 5, 4, 6, 2. Give me a 99% credible interval for the rate.", "gamma_poisson_credible_interval", R"({"shape": 2, "rate": 1, "counts": [3, 5, 4, 6, 2], "level": 0.99})", ""},

    {"odds and likelihood ratios", "What's the LR- for a test with 88% sensitivity and 75% specificity?", "likelihood_ratios", R"({"sensitivity": 0.88, "specificity": 0.75})", "lr_negative"},
    {"odds and likelihood ratios", "convert odds of 4 into a probability", "odds_to_probability", R"({"odds": 4})", ""},
    {"odds and likelihood ratios", "p = 0.2, log-odds?", "probability_to_odds", R"({"probability": 0.2})", "log_odds"},
    {"odds and likelihood ratios", "Pre-test probability is 30% and the patient tests positive on a test with LR+ = 6. Post-test probability?", "posterior_from_likelihood_ratio", R"({"prior": 0.3, "likelihood_ratio": 6})", ""},
    {"odds and likelihood ratios", "Clinical suspicion was 40% before testing. The test came back negative and its likelihood ratio for a negative result is 0.1 - "
     "what are the post-test odds?", "posterior_from_likelihood_ratio", R"({"prior": 0.4, "likelihood_ratio": 0.1})", "posterior_odds"},

    {"posterior approximation", "Laplace approximation of a Beta(12, 5) posterior: where's the mode?", "laplace_approximation_beta", R"({"alpha": 12, "beta": 5})", ""},
    {"posterior approximation", "normal approximation to a beta(30, 20) posterior around its mode (laplace) - what sd does the normal have?", "laplace_approximation_beta", R"({"alpha": 30, "beta": 20})", "laplace_sd"},
    {"posterior approximation", "Using the Laplace method, give an approximate 90% interval for a Beta(8, 4) posterior.", "laplace_approximation_beta", R"({"alpha": 8, "beta": 4, "level": 0.9})", ""},
    {"posterior approximation", "upper end of the 99% laplace-approximation interval for Beta(45, 15)?", "laplace_approximation_beta", R"({"alpha": 45, "beta": 15, "level": 0.99})", "upper"},
    {"posterior approximation", "My posterior is beta with alpha = 6.5 and beta = 3.5. If I approximate it with a normal centred at the mode, "
     "what's the lower limit of the 95% interval?", "laplace_approximation_beta", R"({"alpha": 6.5, "beta": 3.5, "level": 0.95})", ""},

    {"prior elicitation", "An expert reckons the success rate is about 0.3, with a standard deviation of 0.1. Which Beta prior matches that?", "beta_prior_from_mean_sd", R"({"mean": 0.3, "sd": 0.1})", ""},
    {"prior elicitation", "beta prior with mean 0.6 and sd 0.15 - alpha and beta?", "beta_prior_from_mean_sd", R"({"mean": 0.6, "sd": 0.15})", ""},
    {"prior elicitation", "What's the second shape parameter (beta) of a beta prior whose mean is 20% and standard deviation is 5%?", "beta_prior_from_mean_sd", R"({"mean": 0.2, "sd": 0.05})", "beta"},
    {"prior elicitation", "If I elicit a beta prior with mean 0.85 and sd 0.05, how many pseudo-observations is that worth (alpha + beta)?", "beta_prior_from_mean_sd", R"({"mean": 0.85, "sd": 0.05})", "prior_sample_size"},
    {"prior elicitation", "Our clinician expects a response rate of 45% ± 12% (that's a standard deviation). Fit a beta prior and tell me alpha.", "beta_prior_from_mean_sd", R"({"mean": 0.45, "sd": 0.12})", ""},

    {"decision analysis", "Action 1 pays 100 in state 1 and -20 in state 2; action 2 pays 30 in state 1 and 40 in state 2. "
     "At what probability of state 1 are the two actions equally good?", "break_even_probability", R"({"payoffs": [[100, -20], [30, 40]]})", ""},
    {"decision analysis", "Treating someone who turns out healthy costs 1 unit of harm, while missing the disease costs 9. With a 0.15 probability of disease, should I treat?", "treatment_threshold", R"({"loss_fp": 1, "loss_fn": 9, "probability": 0.15})", "decision"},
    {"decision analysis", "with log utility, what's the risk premium for a gamble that leaves me with wealth 50000 or 150000, each with probability 0.5?", "certainty_equivalent_log_utility", R"({"outcomes": [50000, 150000], "probabilities": [0.5, 0.5]})", "risk_premium"},
    {"decision analysis", "Payoffs across the market states - decision A: 50, 20, -10; decision B: 30, 25, 15; decision C: 80, 0, -40. "
     "Which decision does the Hurwicz criterion pick with an optimism coefficient of 0.6?", "decision_criteria_under_uncertainty", R"({"payoffs": [[50, 20, -10], [30, 25, 15], [80, 0, -40]], "criterion": "hurwicz", "optimism": 0.6})", "best_action"},
    {"decision analysis", "Drill or don't drill. Drilling pays 500 if there's oil and -100 if it's dry; not drilling pays 0 either way. Prior P(oil) = 0.3, P(dry) = 0.7. "
     "A seismic survey reads 'good' with probability 0.8 when there's oil and 0.2 when dry, and 'bad' with probability 0.2 when there's oil and 0.8 when dry. "
     "What's the expected value of the survey information (EVSI)?", "expected_value_of_sample_information", R"({"payoffs": [[500, -100], [0, 0]], "priors": [0.3, 0.7], "likelihoods": [[0.8, 0.2], [0.2, 0.8]]})", ""},

    {"Monte Carlo estimation", "halton sequence, index 7, dimension 2: what are the coordinates?", "halton_point", R"({"index": 7, "dimension": 2})", ""},
    {"Monte Carlo estimation", "Each simulation draw has a standard deviation of about 3.2. How many draws do I need to pin down the mean to within ±0.05 with 99% confidence?", "monte_carlo_sample_size", R"({"sigma": 3.2, "half_width": 0.05, "level": 0.99})", ""},
    {"Monte Carlo estimation", "I evaluated f at uniform random points on [0, 2] and got 1.2, 0.8, 1.5, 0.9, 1.1, 1.3. "
     "What's the standard error of the Monte Carlo estimate of the integral?", "monte_carlo_integration", R"({"values": [1.2, 0.8, 1.5, 0.9, 1.1, 1.3], "lower": 0, "upper": 2})", "standard_error"},
    {"Monte Carlo estimation", "Control variate: the control has known mean 1. Simulated y = 2.1, 2.5, 1.9, 2.8, 2.3 and matching control draws c = 0.9, 1.2, 0.8, 1.4, 1.0. "
     "Estimate E[y] using the control.", "control_variate_estimate", R"({"control_mean": 1, "y": [2.1, 2.5, 1.9, 2.8, 2.3], "c": [0.9, 1.2, 0.8, 1.4, 1.0]})", ""},
    {"Monte Carlo estimation", "stratified sampling: weights 0.45, 0.35, 0.2, stratum means 12.1, 15.4, 9.8, sds 2.0, 3.1, 1.5, sample sizes 40, 30, 20. "
     "what's the estimate of the overall mean?", "stratified_sampling_estimate", R"({"weights": [0.45, 0.35, 0.2], "means": [12.1, 15.4, 9.8], "sds": [2.0, 3.1, 1.5], "sizes": [40, 30, 20]})", "estimate"},

    {"information and quadrature for Bayesian computation", "Nodes and weights of a 5-point Gauss-Hermite rule for normal expectations", "gauss_hermite_rule", R"({"n": 5})", ""},
    {"information and quadrature for Bayesian computation", "what weights does gauss-hermite quadrature with 8 nodes use?", "gauss_hermite_rule", R"({"n": 8})", "weights"},
    {"information and quadrature for Bayesian computation", "KL(Beta(2, 5) || Beta(3, 3)) in nats?", "kl_divergence_beta", R"({"alpha1": 2, "beta1": 5, "alpha2": 3, "beta2": 3})", ""},
    {"information and quadrature for Bayesian computation", "KL(P || Q) where P = N(0, 1) and Q is normal with mean 1 and sd 2", "kl_divergence_normal", R"({"mean1": 0, "sd1": 1, "mean2": 1, "sd2": 2})", ""},
    {"information and quadrature for Bayesian computation", "Take p, normal with mean 2.5 and sd 0.5, as the first distribution and q, normal with mean 0 and sd 3, as the second. "
     "What's the reverse KL divergence, KL(q || p)?", "kl_divergence_normal", R"({"mean1": 2.5, "sd1": 0.5, "mean2": 0, "sd2": 3})", "kl_2_to_1"},

    {"sensitivity analysis", "Morris screening with step delta = 0.25. Trajectory outputs (base point first, then each input raised in turn): "
     "1.0, 1.8, 1.2, 2.9 for the first trajectory and 2.0, 2.6, 2.1, 4.1 for the second. mu* for each input?", "morris_elementary_effects", R"({"outputs": [[1.0, 1.8, 1.2, 2.9], [2.0, 2.6, 2.1, 4.1]], "delta": 0.25})", ""},
    {"sensitivity analysis", "sobol g-function with a = (0, 1, 4.5, 9): first-order indices?", "sobol_indices_g_function", R"({"a": [0, 1, 4.5, 9]})", "first_order"},
    {"sensitivity analysis", "For y = 2*x1 + 1.5*x2 + 0.5*x1*x2 with independent x1 (mean 1, sd 0.5) and x2 (mean 3, sd 2), "
     "what share of the variance comes from the interaction, S12?", "sobol_indices_interaction_model", R"({"a1": 2, "a2": 1.5, "a12": 0.5, "mean1": 1, "sd1": 0.5, "mean2": 3, "sd2": 2})", "S12"},
    {"sensitivity analysis", "Ishigami function, a = 7, b = 0.1: what's the total-order Sobol index of x3?", "sobol_indices_ishigami", R"({"a": 7, "b": 0.1})", "ST3"},
    {"sensitivity analysis", "Linear model y = 3 x1 - 2 x2 + 0.5 x3 with independent inputs whose sds are 1, 2 and 4. What's the variance of y, and the Sobol index of each input?", "sobol_indices_linear_model", R"({"coefficients": [3, -2, 0.5], "sds": [1, 2, 4]})", ""},

    {"uncertainty propagation", "The calibration certificate only says ±0.02 mm. Assuming a rectangular distribution, what standard uncertainty should I use?", "type_b_standard_uncertainty", R"({"half_width": 0.02, "distribution": "rectangular"})", ""},
    {"uncertainty propagation", "X is normal with mean 1.2 and sd 0.4. Exact mean of exp(X)?", "lognormal_propagation", R"({"mu": 1.2, "sigma": 0.4})", "exact_mean"},
    {"uncertainty propagation", "x = 2.50 ± 0.03, what's the uncertainty in ln(x)?", "uncertainty_function", R"({"x": 2.5, "ux": 0.03, "function": "ln"})", ""},
    {"uncertainty propagation", "Uncertainty budget with components 0.12, 0.05 and 0.08 that have 9, 50 and 14 degrees of freedom. What's the effective number of degrees of freedom?", "welch_satterthwaite_expanded_uncertainty", R"({"uncertainties": [0.12, 0.05, 0.08], "dof": [9, 50, 14]})", "effective_dof"},
    {"uncertainty propagation", "a = 4.2 ± 0.1 and b = 1.5 ± 0.05 with correlation 0.6 between them. uncertainty of a/b?", "uncertainty_product_correlated", R"({"a": 4.2, "ua": 0.1, "b": 1.5, "ub": 0.05, "rho": 0.6})", "u_quotient"},
};

// Set eight, written by a helper from the capability list alone, mostly as exercises and quick
// questions at work; tuned on.
const std::vector<Question> kSetEight = {
    {"Bayes factors and model comparison", "A coin lands heads 62 times in 100 tosses. Compute the Bayes factor BF10 for H0: p = 0.5 against H1: p ~ Beta(1, 1).", "bayes_factor_point_null_binomial", R"({"successes": 62, "trials": 100, "p0": 0.5, "alpha": 1, "beta": 1})", "bf10"},
    {"Bayes factors and model comparison", "Test H0: p = 0.2 versus H1: p = 0.35 after observing 9 successes in 30 trials. What is the Bayes factor in favour of H1?", "bayes_factor_binomial_simple", R"({"successes": 9, "trials": 30, "p0": 0.2, "p1": 0.35})", "bf10"},
    {"Bayes factors and model comparison", "A sample of n = 25 has mean 10.8, with known sigma = 2. H0: mu = 10, and under H1 mu ~ N(10, 1). Find BF01.", "bayes_factor_normal_mean", R"({"sample_mean": 10.8, "n": 25, "sigma": 2, "mu0": 10, "prior_sd": 1})", "bf01"},
    {"Bayes factors and model comparison", "BF10 = 4.2 and the prior probability of H1 is 0.25. What is the posterior probability of H1?", "posterior_from_bayes_factor", R"({"bayes_factor": 4.2, "prior": 0.25})", "posterior"},
    {"Bayes factors and model comparison", "Three candidate models have log marginal likelihoods -120.4, -118.9 and -121.7. With equal prior weights, what are the posterior model probabilities?", "posterior_model_probabilities", R"({"log_evidences": [-120.4, -118.9, -121.7]})", "posterior"},
    {"Bayes' theorem and conditional probability", "Machine A makes 30% of a factory's parts. 4% of the parts from machine A are defective, compared with 1.5% of the parts from the other machines. If a randomly chosen part is defective, what is the probability that it came from machine A?", "bayes_theorem", R"({"p_a": 0.3, "p_b_given_a": 0.04, "p_b_given_not_a": 0.015})", "p_a_given_b"},
    {"Bayes' theorem and conditional probability", "npv for a screening test with sensitivity 92% and specificity 97% when prevalence is 1 in 200?", "diagnostic_test_predictive_values", R"({"prevalence": 0.005, "sensitivity": 0.92, "specificity": 0.97})", "npv"},
    {"Bayes' theorem and conditional probability", "An urn is picked from 3 urns with prior probabilities 0.5, 0.3 and 0.2. The chance of drawing a red ball is 0.1, 0.4 and 0.7 for the respective urns. A red ball is drawn: find the posterior probability of each urn.", "discrete_bayes_posterior", R"({"priors": [0.5, 0.3, 0.2], "likelihoods": [0.1, 0.4, 0.7]})", "posterior"},
    {"Bayes' theorem and conditional probability", "Suppliers X, Y and Z deliver 50%, 30% and 20% of the stock, with defect rates of 2%, 3% and 5% respectively. What is the overall probability that a randomly selected item is defective?", "total_probability", R"({"priors": [0.5, 0.3, 0.2], "conditionals": [0.02, 0.03, 0.05]})", "p_b"},
    {"Bayes' theorem and conditional probability", "Prevalence 2%, sensitivity 0.9, specificity 0.95. A patient gets 2 positive results and 1 negative result on independent repeat tests. What is the posterior probability of disease?", "sequential_test_posterior", R"({"prevalence": 0.02, "sensitivity": 0.9, "specificity": 0.95, "positives": 2, "negatives": 1})", "posterior"},
    {"Monte Carlo estimation", "Coordinates of the Halton sequence point with index 11 in dimension 3?", "halton_point", R"({"index": 11, "dimension": 3})", "point"},
    {"Monte Carlo estimation", "Importance sampling with 5 draws: f(x) = [1.2, 0.8, 2.5, 1.9, 0.4], target density p(x) = [0.30, 0.25, 0.10, 0.20, 0.35], proposal density q(x) = [0.25, 0.25, 0.20, 0.15, 0.40]. Give the self-normalised estimate and the effective sample size.", "importance_sampling_estimate", R"({"values": [1.2, 0.8, 2.5, 1.9, 0.4], "target_density": [0.3, 0.25, 0.1, 0.2, 0.35], "proposal_density": [0.25, 0.25, 0.2, 0.15, 0.4]})", ""},
    {"Monte Carlo estimation", "Simulated outputs y = 3.1, 2.8, 3.6, 3.3, 2.9, 3.4 and control values c = 1.1, 0.9, 1.4, 1.2, 0.95, 1.3 from the same runs; the control has known mean 1.0. What is the control variate estimate of E[y]?", "control_variate_estimate", R"({"y": [3.1, 2.8, 3.6, 3.3, 2.9, 3.4], "c": [1.1, 0.9, 1.4, 1.2, 0.95, 1.3], "control_mean": 1.0})", "estimate"},
    {"Monte Carlo estimation", "Estimate the integral of f over [0, 2] by Monte Carlo, given f at 6 uniform random points: 0.5, 1.3, 2.2, 0.9, 1.7, 3.1.", "monte_carlo_integration", R"({"values": [0.5, 1.3, 2.2, 0.9, 1.7, 3.1], "lower": 0, "upper": 2})", "estimate"},
    {"Monte Carlo estimation", "Each simulation draw has standard deviation 4. How many draws are needed to estimate the mean to within 0.05 with 99% confidence?", "monte_carlo_sample_size", R"({"sigma": 4, "half_width": 0.05, "level": 0.99})", "draws"},
    {"conjugate priors", "Prior Beta(2, 8); we observe 7 successes in 20 trials. Find the posterior mean of p.", "beta_binomial_posterior", R"({"alpha": 2, "beta": 8, "successes": 7, "trials": 20})", "posterior_mean"},
    {"conjugate priors", "Daily counts 3, 5, 2, 4, 6 are modelled as Poisson with a gamma prior on the rate, shape 2 and rate 1. Derive the posterior distribution of the rate.", "gamma_poisson_posterior", R"({"shape": 2, "rate": 1, "counts": [3, 5, 2, 4, 6]})", ""},
    {"conjugate priors", "The prior for mu is normal with mean 50 and standard deviation 5. A sample of n = 16 has mean 54, and the population sigma = 8 is known. Find the posterior mean and a 95% credible interval for mu.", "normal_normal_summary", R"({"prior_mean": 50, "prior_sd": 5, "sigma": 8, "sample_mean": 54, "n": 16, "level": 0.95})", ""},
    {"conjugate priors", "P(B > A) if p_A ~ Beta(41, 961) and p_B ~ Beta(58, 944)?", "ab_test_probability_beta", R"({"alpha_a": 41, "beta_a": 961, "alpha_b": 58, "beta_b": 944})", "prob_b_greater"},
    {"conjugate priors", "Our current belief about a success probability is Beta(6, 14). What is the probability of exactly 3 successes in the next 10 trials?", "beta_binomial_predictive", R"({"alpha": 6, "beta": 14, "future_trials": 10, "future_successes": 3})", "probability"},
    {"credible intervals", "Uniform Beta(1,1) prior, 18 successes out of 50. Give the 90% equal-tailed credible interval for p.", "beta_binomial_credible_interval", R"({"alpha": 1, "beta": 1, "successes": 18, "trials": 50, "level": 0.9})", ""},
    {"credible intervals", "95% HDI of Beta(12, 30)?", "beta_hdi", R"({"alpha": 12, "beta": 30, "level": 0.95})", ""},
    {"credible intervals", "Compute the 95% Jeffreys interval for 4 events in 60 trials.", "jeffreys_interval", R"({"successes": 4, "trials": 60, "level": 0.95})", ""},
    {"credible intervals", "Hourly counts were 2, 0, 3, 1, 4 and the prior on the Poisson rate is gamma with shape 1 and rate 0.5. What is the upper limit of the 95% credible interval for the rate?", "gamma_poisson_credible_interval", R"({"shape": 1, "rate": 0.5, "counts": [2, 0, 3, 1, 4], "level": 0.95})", "upper"},
    {"credible intervals", "With a Beta(2, 2) prior and 15 successes in 20 trials, what is the posterior probability that p exceeds 0.6?", "beta_posterior_tail_probability", R"({"alpha": 2, "beta": 2, "threshold": 0.6, "successes": 15, "trials": 20})", "prob_above"},
    {"decision analysis", "Payoff table, rows are actions and columns are states: [[200, -50], [120, 40], [60, 60]]. The states have probabilities 0.45 and 0.55. Which action maximises the expected payoff?", "expected_value_decision", R"({"payoffs": [[200, -50], [120, 40], [60, 60]], "probabilities": [0.45, 0.55]})", "best_action"},
    {"decision analysis", "A retailer can order a large, medium or small stock. Profits for high, medium and low demand are large: 80, 30, -20; medium: 50, 40, 10; small: 20, 20, 20, and the demand probabilities are 0.3, 0.5 and 0.2. What is the EVPI?", "expected_value_of_perfect_information", R"({"payoffs": [[80, 30, -20], [50, 40, 10], [20, 20, 20]], "probabilities": [0.3, 0.5, 0.2]})", "evpi"},
    {"decision analysis", "Use the Hurwicz criterion with optimism coefficient 0.6 to choose an action from the payoff matrix [[50, 10, -20], [30, 25, 5], [15, 15, 15]] (rows = actions, columns = states).", "decision_criteria_under_uncertainty", R"({"payoffs": [[50, 10, -20], [30, 25, 5], [15, 15, 15]], "criterion": "hurwicz", "optimism": 0.6})", "best_action"},
    {"decision analysis", "Treating a patient who does not have the disease costs 2 units of loss, while failing to treat a patient who has it costs 18. Above what probability of disease should we treat?", "treatment_threshold", R"({"loss_fp": 2, "loss_fn": 18})", "threshold"},
    {"decision analysis", "Loss matrix with rows a1, a2, a3 and columns theta1, theta2: [[0, 10], [4, 3], [8, 0]]. The posterior gives P(theta1) = 0.35 and P(theta2) = 0.65. Find the Bayes action and its posterior expected loss.", "bayes_action_minimum_expected_loss", R"({"losses": [[0, 10], [4, 3], [8, 0]], "probabilities": [0.35, 0.65]})", ""},
    {"information and quadrature for Bayesian computation", "Nodes and weights of the 5-point Gauss-Hermite rule for expectations under a normal distribution?", "gauss_hermite_rule", R"({"n": 5})", ""},
    {"information and quadrature for Bayesian computation", "KL(Beta(2, 5) || Beta(3, 3)) in nats?", "kl_divergence_beta", R"({"alpha1": 2, "beta1": 5, "alpha2": 3, "beta2": 3})", "kl"},
    {"information and quadrature for Bayesian computation", "Compute D_KL(P || Q) where P = N(0, 1) and Q is normal with mean 1 and standard deviation 2.", "kl_divergence_normal", R"({"mean1": 0, "sd1": 1, "mean2": 1, "sd2": 2})", "kl_1_to_2"},
    {"information and quadrature for Bayesian computation", "A flat Beta(1, 1) prior was updated to a Beta(15, 9) posterior. Compute the information gain KL(posterior || prior).", "kl_divergence_beta", R"({"alpha1": 15, "beta1": 9, "alpha2": 1, "beta2": 1})", "kl"},
    {"information and quadrature for Bayesian computation", "What are the weights of a 12-point Gauss-Hermite quadrature for approximating E[g(X)] with X normal?", "gauss_hermite_rule", R"({"n": 12})", "weights"},
    {"odds and likelihood ratios", "Convert a probability of 0.2 into odds in favour.", "probability_to_odds", R"({"probability": 0.2})", "odds"},
    {"odds and likelihood ratios", "What probability corresponds to odds of 3:1 in favour?", "odds_to_probability", R"({"odds": 3})", "probability"},
    {"odds and likelihood ratios", "LR+ and LR- for a test with sens 85% and spec 90%?", "likelihood_ratios", R"({"sensitivity": 0.85, "specificity": 0.9})", ""},
    {"odds and likelihood ratios", "The pre-test probability is 15% and the positive likelihood ratio is 6. What is the post-test probability?", "posterior_from_likelihood_ratio", R"({"prior": 0.15, "likelihood_ratio": 6})", "posterior"},
    {"odds and likelihood ratios", "What are the log-odds of p = 0.73?", "probability_to_odds", R"({"probability": 0.73})", "log_odds"},
    {"posterior approximation", "Laplace approximation to Beta(30, 12): give the mode and the standard deviation of the approximating normal.", "laplace_approximation_beta", R"({"alpha": 30, "beta": 12})", ""},
    {"posterior approximation", "Approximate a Beta(8, 4) posterior by a normal distribution centred at its mode (Laplace's method) and give the approximate 95% interval.", "laplace_approximation_beta", R"({"alpha": 8, "beta": 4, "level": 0.95})", ""},
    {"posterior approximation", "For a Beta(45, 55) posterior, what is the standard deviation of its Laplace approximation?", "laplace_approximation_beta", R"({"alpha": 45, "beta": 55})", "laplace_sd"},
    {"posterior approximation", "Using the Laplace approximation of Beta(6, 3), what is the lower end of the approximate 90% interval?", "laplace_approximation_beta", R"({"alpha": 6, "beta": 3, "level": 0.9})", "lower"},
    {"posterior approximation", "Exercise: fit a quadratic (Laplace) approximation at the mode of the log density of Beta(20, 20). State the mode, the approximating sd and the 95% interval.", "laplace_approximation_beta", R"({"alpha": 20, "beta": 20, "level": 0.95})", ""},
    {"prior elicitation", "Find the Beta prior with mean 0.3 and standard deviation 0.1.", "beta_prior_from_mean_sd", R"({"mean": 0.3, "sd": 0.1})", ""},
    {"prior elicitation", "An expert puts the defect rate at about 5% with a standard deviation of 2%. Which Beta(alpha, beta) distribution matches this?", "beta_prior_from_mean_sd", R"({"mean": 0.05, "sd": 0.02})", ""},
    {"prior elicitation", "Beta prior with mean 0.6 and sd 0.15: what is alpha?", "beta_prior_from_mean_sd", R"({"mean": 0.6, "sd": 0.15})", "alpha"},
    {"prior elicitation", "A beta prior is matched to a mean of 0.25 and a standard deviation of 0.05. What is its prior sample size alpha + beta?", "beta_prior_from_mean_sd", R"({"mean": 0.25, "sd": 0.05})", "prior_sample_size"},
    {"prior elicitation", "By the method of moments, fit a beta distribution to m = 0.8 and s = 0.12 and report the second shape parameter, beta.", "beta_prior_from_mean_sd", R"({"mean": 0.8, "sd": 0.12})", "beta"},
    {"sensitivity analysis", "Ishigami function with a = 7 and b = 0.1: what is the first-order Sobol index of x1?", "sobol_indices_ishigami", R"({"a": 7, "b": 0.1})", "S1"},
    {"sensitivity analysis", "Compute the total-order Sobol indices of the Sobol G-function with a = [0, 1, 4.5, 9, 99].", "sobol_indices_g_function", R"({"a": [0, 1, 4.5, 9, 99]})", "total_order"},
    {"sensitivity analysis", "For the linear model y = 2 x1 + 0.5 x2 + 3 x3 with independent inputs whose standard deviations are 1, 4 and 0.5, find the first-order Sobol indices.", "sobol_indices_linear_model", R"({"coefficients": [2, 0.5, 3], "sds": [1, 4, 0.5]})", "first_order"},
    {"sensitivity analysis", "y = 1.5 x1 + 2 x2 + 0.8 x1 x2, where x1 and x2 are independent, x1 with mean 1 and sd 0.5 and x2 with mean 2 and sd 1. What is the interaction Sobol index S12?", "sobol_indices_interaction_model", R"({"a1": 1.5, "a2": 2, "a12": 0.8, "mean1": 1, "sd1": 0.5, "mean2": 2, "sd2": 1})", "S12"},
    {"sensitivity analysis", "Morris screening with step delta = 0.5 on 2 inputs. The outputs along 3 trajectories (base point, then x1 stepped, then x2 stepped) are [2.0, 2.6, 3.1], [1.4, 2.1, 2.3] and [3.0, 3.5, 4.4]. Give mu* for each input.", "morris_elementary_effects", R"({"outputs": [[2.0, 2.6, 3.1], [1.4, 2.1, 2.3], [3.0, 3.5, 4.4]], "delta": 0.5})", "mu_star"},
    {"uncertainty propagation", "a = 12.0 with standard uncertainty 0.3 and b = 4.0 with standard uncertainty 0.2, independent. What is the uncertainty of a/b?", "uncertainty_product_quotient", R"({"a": 12.0, "ua": 0.3, "b": 4.0, "ub": 0.2})", "u_quotient"},
    {"uncertainty propagation", "Three gauge blocks of 10.2 mm, 5.4 mm and 3.1 mm, with standard uncertainties 0.1 mm, 0.05 mm and 0.08 mm, are stacked end to end. What is the standard uncertainty of the total length, assuming independence?", "uncertainty_sum", R"({"values": [10.2, 5.4, 3.1], "uncertainties": [0.1, 0.05, 0.08]})", "uncertainty"},
    {"uncertainty propagation", "Combine the measurements 9.81, 9.79 and 9.84, with standard uncertainties 0.02, 0.01 and 0.03, into an inverse-variance weighted mean with its uncertainty.", "inverse_variance_weighted_mean", R"({"values": [9.81, 9.79, 9.84], "uncertainties": [0.02, 0.01, 0.03]})", ""},
    {"uncertainty propagation", "A calibration certificate states limits of ±0.5 °C and we assume a rectangular distribution. What is the standard uncertainty?", "type_b_standard_uncertainty", R"({"half_width": 0.5, "distribution": "rectangular"})", "standard_uncertainty"},
    {"uncertainty propagation", "Uncertainty components of 0.12, 0.08 and 0.05 have 9, 4 and 50 degrees of freedom. Find the effective degrees of freedom and the 95% expanded uncertainty.", "welch_satterthwaite_expanded_uncertainty", R"({"uncertainties": [0.12, 0.08, 0.05], "dof": [9, 4, 50], "level": 0.95})", ""},
};

// Set nine, written with set eight in the voice of people telling their own situation; never
// tuned on.
const std::vector<Question> kSetNine = {
    {"Bayes factors and model comparison", "My friend claims she can tell Coke from Pepsi, and in a blind tasting she got 14 right out of 20. I'd like the Bayes factor for her having some real skill versus just guessing at 0.5, with a flat Beta(1, 1) prior on her hit rate if she isn't guessing.", "bayes_factor_point_null_binomial", R"({"successes": 14, "trials": 20, "p0": 0.5, "alpha": 1, "beta": 1})", "bf10"},
    {"Bayes factors and model comparison", "We have 2 theories about a supplier: either 10% of their units are faulty or 25% are. We inspected 40 units and found 7 faulty ones. How strongly does that favour the 25% theory over the 10% one, as a Bayes factor?", "bayes_factor_binomial_simple", R"({"successes": 7, "trials": 40, "p0": 0.1, "p1": 0.25})", "bf10"},
    {"Bayes factors and model comparison", "I measured reaction times in 36 people and the average was 312 ms; the population standard deviation is known to be 48 ms. The null says the true mean is 300 ms, and under the alternative I put a normal prior on the mean centred at 300 with sd 20 ms. What's the Bayes factor in favour of the alternative?", "bayes_factor_normal_mean", R"({"sample_mean": 312, "n": 36, "sigma": 48, "mu0": 300, "prior_sd": 20})", "bf10"},
    {"Bayes factors and model comparison", "A paper reports a Bayes factor of 3 in favour of the effect. I was sceptical going in, I'd have said a 10% chance the effect is real. So what's my probability now?", "posterior_from_bayes_factor", R"({"bayes_factor": 3, "prior": 0.1})", "posterior"},
    {"Bayes factors and model comparison", "I fitted 4 models and got log evidences of -502.3, -498.7, -499.1 and -505.0. Going in, I gave them prior probabilities of 0.4, 0.3, 0.2 and 0.1. Which model comes out on top, and how probable is it?", "posterior_model_probabilities", R"({"log_evidences": [-502.3, -498.7, -499.1, -505.0], "priors": [0.4, 0.3, 0.2, 0.1]})", ""},
    {"Bayes' theorem and conditional probability", "My doctor told me the test picks up 98% of people who have the condition and correctly gives a negative for 97% of people who don't. About 1 in 500 people my age have it. I tested positive, so how likely is it that I actually have it?", "diagnostic_test_predictive_values", R"({"prevalence": 0.002, "sensitivity": 0.98, "specificity": 0.97})", "ppv"},
    {"Bayes' theorem and conditional probability", "Roughly 40% of the emails I get are spam. The word 'invoice' shows up in 12% of spam and in 3% of my normal emails. If an email contains 'invoice', what's the chance it's spam?", "bayes_theorem", R"({"p_a": 0.4, "p_b_given_a": 0.12, "p_b_given_not_a": 0.03})", "p_a_given_b"},
    {"Bayes' theorem and conditional probability", "We have 4 servers that could be causing the errors, and beforehand I'd put them at 0.4, 0.3, 0.2 and 0.1. The chance of seeing this exact error log is 0.05, 0.2, 0.5 and 0.1 if it's the respective server. Given the log, which server is most likely the culprit, and with what probability?", "discrete_bayes_posterior", R"({"priors": [0.4, 0.3, 0.2, 0.1], "likelihoods": [0.05, 0.2, 0.5, 0.1]})", ""},
    {"Bayes' theorem and conditional probability", "Our call centre runs 3 shifts that take 45%, 35% and 20% of the calls. The complaint rate is 1.5% on the first shift, 2% on the second and 4% on the night shift. What fraction of all calls ends in a complaint?", "total_probability", R"({"priors": [0.45, 0.35, 0.2], "conditionals": [0.015, 0.02, 0.04]})", "p_b"},
    {"Bayes' theorem and conditional probability", "Our herd screening test has 80% sensitivity and 95% specificity, and about 10% of the animals are infected. A cow has now come back positive on 3 separate, independent tests. What's the probability she's really infected?", "sequential_test_posterior", R"({"prevalence": 0.1, "sensitivity": 0.8, "specificity": 0.95, "positives": 3})", "posterior"},
    {"Monte Carlo estimation", "I'm estimating average household spending from 3 strata that make up 50%, 30% and 20% of the population. The sample means were 220, 310 and 480, the standard deviations 40, 65 and 120, and I sampled 100, 60 and 40 households. What's the overall estimate and its standard error?", "stratified_sampling_estimate", R"({"weights": [0.5, 0.3, 0.2], "means": [220, 310, 480], "sds": [40, 65, 120], "sizes": [100, 60, 40]})", ""},
    {"Monte Carlo estimation", "I drew 8 uniform points on [1, 3] and evaluated my function at them: 2.4, 3.1, 1.8, 2.9, 3.5, 2.2, 2.7, 3.0. What does that give for the integral over that range, and how big is the standard error?", "monte_carlo_integration", R"({"values": [2.4, 3.1, 1.8, 2.9, 3.5, 2.2, 2.7, 3.0], "lower": 1, "upper": 3})", ""},
    {"Monte Carlo estimation", "Our simulation output has a standard deviation of about 12, and my boss wants the mean pinned down to within 0.5 either way. How many runs do I need for 95% confidence?", "monte_carlo_sample_size", R"({"sigma": 12, "half_width": 0.5, "level": 0.95})", "draws"},
    {"Monte Carlo estimation", "I sampled 4 points from my proposal, which has densities 0.5, 0.4, 0.3 and 0.2 at them, while the target density there is 0.6, 0.3, 0.4 and 0.1. The function values are 10, 12, 8 and 15. What's the self-normalised importance sampling estimate?", "importance_sampling_estimate", R"({"values": [10, 12, 8, 15], "target_density": [0.6, 0.3, 0.4, 0.1], "proposal_density": [0.5, 0.4, 0.3, 0.2]})", "estimate"},
    {"Monte Carlo estimation", "I'm pricing an option by simulation and using the simulated stock price as a control variate, whose true mean I know is 100. The 5 payoffs came out 8.2, 3.1, 12.5, 0.0 and 6.4, and the matching prices were 104, 97, 109, 92 and 102. By what factor does the control cut the variance?", "control_variate_estimate", R"({"y": [8.2, 3.1, 12.5, 0.0, 6.4], "c": [104, 97, 109, 92, 102], "control_mean": 100})", "variance_reduction"},
    {"conjugate priors", "I started with a Beta(3, 7) prior on my free-throw percentage, then made 27 of 40 shots in practice. What does my updated distribution look like? Mean and sd would be great.", "beta_binomial_posterior", R"({"alpha": 3, "beta": 7, "successes": 27, "trials": 40})", ""},
    {"conjugate priors", "I'm weighing a parcel on a scale whose readings scatter with an sd of 0.4 g. Before weighing I thought it was about 250 g, give or take 2 g as a standard deviation. My 4 readings were 251.2, 250.8, 251.5 and 250.9, so what's the posterior mean of the true weight?", "normal_normal_posterior", R"({"prior_mean": 250, "prior_sd": 2, "sigma": 0.4, "data": [251.2, 250.8, 251.5, 250.9]})", "posterior_mean"},
    {"conjugate priors", "Our nightly backup job has succeeded 57 times in 57 nights so far. Going by Laplace's rule of succession, what's the chance tonight's run works?", "rule_of_succession", R"({"successes": 57, "trials": 57})", "p_next"},
    {"conjugate priors", "We asked people whether they prefer red, green or blue, with a Dirichlet(1, 1, 1) prior on the 3 shares, and got counts of 23, 11 and 16. What are the posterior mean shares?", "dirichlet_multinomial_posterior", R"({"alpha": [1, 1, 1], "counts": [23, 11, 16]})", "posterior_means"},
    {"conjugate priors", "After updating, the accident rate at junction 1 has a gamma posterior with shape 14 and rate 5, and junction 2 has shape 9 and rate 4.5. How likely is it that junction 1 really has the higher accident rate?", "probability_rate_greater_gamma", R"({"shape1": 14, "rate1": 5, "shape2": 9, "rate2": 4.5})", "prob_1_greater"},
    {"credible intervals", "My posterior for the click-through rate ended up as Beta(34, 466). Can you give me the 95% equal-tailed credible interval?", "beta_credible_interval", R"({"alpha": 34, "beta": 466, "level": 0.95})", ""},
    {"credible intervals", "The posterior for our pump's failure rate per hour is a gamma distribution with shape 7 and rate 350. I need a 90% credible interval for the report.", "gamma_credible_interval", R"({"shape": 7, "rate": 350, "level": 0.9})", ""},
    {"credible intervals", "For a gamma posterior with shape 5 and rate 2, I'd rather report the highest density interval than equal tails. What's the 95% HDI?", "gamma_hdi", R"({"shape": 5, "rate": 2, "level": 0.95})", ""},
    {"credible intervals", "We planted 120 seeds and 97 germinated. With a Beta(2, 2) prior on the germination rate, what's a 99% credible interval for it?", "beta_binomial_credible_interval", R"({"alpha": 2, "beta": 2, "successes": 97, "trials": 120, "level": 0.99})", ""},
    {"credible intervals", "We saw 0 adverse events in 45 patients, and the safety team wants the 95% Jeffreys interval. What's its upper limit?", "jeffreys_interval", R"({"successes": 0, "trials": 45, "level": 0.95})", "upper"},
    {"decision analysis", "I'm deciding whether to take an umbrella. If it rains, taking it is worth 10 to me and not taking it -20; if it stays dry, taking it is worth -2 and leaving it at home 5. At what chance of rain are the 2 choices equally good?", "break_even_probability", R"({"payoffs": [[10, -2], [-20, 5]]})", "break_even"},
    {"decision analysis", "In thousands of dollars, a project pays 500 with probability 0.6 or loses 200 with probability 0.4. Our firm uses an exponential utility with a risk tolerance of 1000. What's the certainty equivalent for us?", "certainty_equivalent_exponential_utility", R"({"outcomes": [500, -200], "probabilities": [0.6, 0.4], "risk_tolerance": 1000})", "certainty_equivalent"},
    {"decision analysis", "If I take the job my wealth ends up at 50,000 with probability 0.3 or 150,000 with probability 0.7. Assuming log utility, what sure amount would be worth the same to me?", "certainty_equivalent_log_utility", R"({"outcomes": [50000, 150000], "probabilities": [0.3, 0.7]})", "certainty_equivalent"},
    {"decision analysis", "We can launch (payoff 300 if the market is strong, -100 if it's weak) or not launch (0 in both cases), and we think strong and weak have probabilities 0.6 and 0.4. A market study comes back 'positive' with probability 0.8 in a strong market and 0.3 in a weak one, and 'negative' with probability 0.2 and 0.7. How much is the study worth to us before we commission it?", "expected_value_of_sample_information", R"({"payoffs": [[300, -100], [0, 0]], "priors": [0.6, 0.4], "likelihoods": [[0.8, 0.3], [0.2, 0.7]]})", "evsi"},
    {"decision analysis", "I honestly can't put probabilities on the scenarios. My 3 options pay 40, 25, -10 (option 1), 30, 20, 15 (option 2) and 60, 10, -30 (option 3) across the 3 scenarios. Which option keeps my worst-case regret smallest?", "decision_criteria_under_uncertainty", R"({"payoffs": [[40, 25, -10], [30, 20, 15], [60, 10, -30]], "criterion": "minimax regret"})", "best_action"},
    {"information and quadrature for Bayesian computation", "I'm integrating a likelihood against a normal prior and want to use 8 Gauss-Hermite points. Can you list the nodes?", "gauss_hermite_rule", R"({"n": 8})", "nodes"},
    {"information and quadrature for Bayesian computation", "My variational approximation is normal with mean 2.1 and sd 0.9, and the exact posterior is normal with mean 2.0 and sd 1.0. How many nats is KL(approximation || exact)?", "kl_divergence_normal", R"({"mean1": 2.1, "sd1": 0.9, "mean2": 2.0, "sd2": 1.0})", "kl_1_to_2"},
    {"information and quadrature for Bayesian computation", "How far apart are N(0, 1) and N(0.5, 1) in KL divergence? I'd like it in both directions.", "kl_divergence_normal", R"({"mean1": 0, "sd1": 1, "mean2": 0.5, "sd2": 1})", ""},
    {"information and quadrature for Bayesian computation", "I updated a Beta(2, 2) prior to a Beta(9, 5) posterior and want to know how much the data taught me, measured as KL(Beta(9, 5) || Beta(2, 2)).", "kl_divergence_beta", R"({"alpha1": 9, "beta1": 5, "alpha2": 2, "beta2": 2})", "kl"},
    {"information and quadrature for Bayesian computation", "My colleague and I put different priors on the same proportion: mine is Beta(4, 6) and hers is Beta(5, 5). What's the KL divergence KL(mine || hers)?", "kl_divergence_beta", R"({"alpha1": 4, "beta1": 6, "alpha2": 5, "beta2": 5})", "kl"},
    {"odds and likelihood ratios", "The forecaster says the odds of the launch going ahead tomorrow are 4 to 1 in favour. What's that as a probability?", "odds_to_probability", R"({"odds": 4})", "probability"},
    {"odds and likelihood ratios", "I reckon there's a 65% chance my team wins on Saturday. What are the odds against them?", "probability_to_odds", R"({"probability": 0.65})", "odds_against"},
    {"odds and likelihood ratios", "I'm reading a paper on a rapid strep test with 86% sensitivity and 95% specificity. What's its diagnostic odds ratio?", "likelihood_ratios", R"({"sensitivity": 0.86, "specificity": 0.95})", "diagnostic_odds_ratio"},
    {"odds and likelihood ratios", "Before the scan I put this patient's chance of appendicitis at about 30%. The ultrasound finding has a likelihood ratio of 0.2, so what's her probability now?", "posterior_from_likelihood_ratio", R"({"prior": 0.3, "likelihood_ratio": 0.2})", "posterior"},
    {"odds and likelihood ratios", "I start at a 1 in 20 chance of DVT for this patient, and the positive D-dimer carries a likelihood ratio of 2.5. What are the post-test odds?", "posterior_from_likelihood_ratio", R"({"prior": 0.05, "likelihood_ratio": 2.5})", "posterior_odds"},
    {"posterior approximation", "My posterior for the survival probability is Beta(40, 15), and I'd like to summarise it with a normal approximation around the mode (Laplace). What are the mode and the approximate sd?", "laplace_approximation_beta", R"({"alpha": 40, "beta": 15})", ""},
    {"posterior approximation", "I have a Beta(3, 9) posterior but my downstream software only takes Gaussians. If I use the Laplace approximation, what 95% interval does it give me?", "laplace_approximation_beta", R"({"alpha": 3, "beta": 9, "level": 0.95})", ""},
    {"posterior approximation", "Quick check for my lecture slides: in the Laplace approximation of Beta(11, 11), what's the standard deviation of the normal?", "laplace_approximation_beta", R"({"alpha": 11, "beta": 11})", "laplace_sd"},
    {"posterior approximation", "I want to show students how poorly the Laplace approximation does for a skewed Beta(2, 10). What's the upper limit of its approximate 95% interval?", "laplace_approximation_beta", R"({"alpha": 2, "beta": 10, "level": 0.95})", "upper"},
    {"posterior approximation", "We replaced a Beta(60, 140) posterior by a Laplace approximation, a normal centred at the posterior mode. Where exactly is that mode?", "laplace_approximation_beta", R"({"alpha": 60, "beta": 140})", "mode"},
    {"prior elicitation", "Our clinicians think the response rate is around 40%, with a standard deviation of about 10 percentage points. What beta prior matches that?", "beta_prior_from_mean_sd", R"({"mean": 0.4, "sd": 0.1})", ""},
    {"prior elicitation", "I need a prior for the proportion of defective chips with mean 0.02 and sd 0.01. What alpha and beta should I plug in?", "beta_prior_from_mean_sd", R"({"mean": 0.02, "sd": 0.01})", ""},
    {"prior elicitation", "My belief about our vote share is centred on 52% with an sd of 3%. If I turn that into a beta prior, how many observations' worth of information is it (alpha + beta)?", "beta_prior_from_mean_sd", R"({"mean": 0.52, "sd": 0.03})", "prior_sample_size"},
    {"prior elicitation", "A colleague gave me a mean of 0.7 and a standard deviation of 0.2 for a probability. Which beta distribution reproduces that? I mainly need the beta parameter.", "beta_prior_from_mean_sd", R"({"mean": 0.7, "sd": 0.2})", "beta"},
    {"prior elicitation", "For the click rate of our ad campaign I'd say 10% on average with a standard deviation of 5%. What's the alpha of the matching beta prior?", "beta_prior_from_mean_sd", R"({"mean": 0.1, "sd": 0.05})", "alpha"},
    {"sensitivity analysis", "I ran Morris screening on my 3-input model with step 0.2. Each trajectory lists the base output and then the outputs after moving inputs 1, 2 and 3 in turn: [5.0, 5.4, 5.5, 7.0], [4.2, 4.7, 4.6, 6.1] and [6.1, 6.4, 6.6, 8.3]. What are mu* and sigma for each input?", "morris_elementary_effects", R"({"outputs": [[5.0, 5.4, 5.5, 7.0], [4.2, 4.7, 4.6, 6.1], [6.1, 6.4, 6.6, 8.3]], "delta": 0.2})", ""},
    {"sensitivity analysis", "I'm benchmarking our sensitivity code against Sobol's G-function with a_i = 0, 0.5, 3, 9, 99, 99. What's the variance of the function?", "sobol_indices_g_function", R"({"a": [0, 0.5, 3, 9, 99, 99]})", "variance"},
    {"sensitivity analysis", "For my class I use the Ishigami function with a = 5 and b = 0.1. Could you give me all its first-order and total Sobol indices?", "sobol_indices_ishigami", R"({"a": 5, "b": 0.1})", ""},
    {"sensitivity analysis", "Our cost model is linear: cost = 3*labour + 1.5*materials + 0.2*transport, and the 3 inputs are independent with standard deviations 10, 20 and 50. How much of the variance does each input explain on its own (first-order Sobol indices)?", "sobol_indices_linear_model", R"({"coefficients": [3, 1.5, 0.2], "sds": [10, 20, 50]})", "first_order"},
    {"sensitivity analysis", "Our yield model is y = 2*x1 + 3*x2 + 0.5*x1*x2, where x1 has mean 4 and sd 1 and x2 has mean 2 and sd 0.5, independently. What total Sobol index does x1 get, interaction included?", "sobol_indices_interaction_model", R"({"a1": 2, "a2": 3, "a12": 0.5, "mean1": 4, "sd1": 1, "mean2": 2, "sd2": 0.5})", "ST1"},
    {"uncertainty propagation", "I measured the side of a cube as 2.50 cm with a standard uncertainty of 0.02 cm. What's the uncertainty of the volume, side^3?", "uncertainty_power", R"({"x": 2.5, "ux": 0.02, "exponent": 3})", "uncertainty"},
    {"uncertainty propagation", "I've got a concentration ratio of 3.2 with standard uncertainty 0.1 and I need its natural log for a rate equation. What's ln of it, and how uncertain is that?", "uncertainty_function", R"({"x": 3.2, "ux": 0.1, "function": "ln"})", ""},
    {"uncertainty propagation", "Our weir formula is Q = 1.84 L^1 H^1.5, and we measured L = 2.00 m (standard uncertainty 0.01 m) and H = 0.350 m (standard uncertainty 0.005 m). What's the relative uncertainty of Q?", "uncertainty_power_law", R"({"coefficient": 1.84, "values": [2.0, 0.35], "exponents": [1, 1.5], "uncertainties": [0.01, 0.005]})", "relative_uncertainty"},
    {"uncertainty propagation", "I'm computing power as voltage times current: V = 12.1 V with u = 0.1 V and I = 2.05 A with u = 0.02 A. Both come off the same supply, so they're correlated with r = 0.6. What's the uncertainty of the power?", "uncertainty_product_correlated", R"({"a": 12.1, "ua": 0.1, "b": 2.05, "ub": 0.02, "rho": 0.6})", "u_product"},
    {"uncertainty propagation", "My 2 inputs have covariance matrix [[0.04, 0.01], [0.01, 0.09]], and I form their sum and their difference, so the sensitivity matrix is [[1, 1], [1, -1]]. What are the standard uncertainties of the 2 outputs?", "covariance_propagation_linear", R"({"matrix": [[1, 1], [1, -1]], "covariance": [[0.04, 0.01], [0.01, 0.09]]})", "uncertainties"},
};

// Set ten, written late by a helper from the capability list alone, half as exercises and half as
// people at work tell their situation; tuned on.
const std::vector<Question> kSetTen = {
    {"conjugate priors", "Starting from a Beta(2, 2) prior for the chance of heads, a coin shows 7 heads in 10 tosses. What is the posterior standard deviation of the chance of heads?", "beta_binomial_posterior", R"({"alpha": 2, "beta": 2, "successes": 7, "trials": 10})", "posterior_sd"},
    {"conjugate priors", "I keep a tally of how many calves get scours each week on my farm. I'd started with a gamma prior on the weekly rate with shape 3 and rate 1, and the last 6 weeks gave 2, 0, 4, 1, 3, 2. After updating, what's the average weekly rate and its standard deviation?", "gamma_poisson_posterior", R"({"shape": 3, "rate": 1, "counts": [2, 0, 4, 1, 3, 2]})", ""},
    {"conjugate priors", "Our balance has a known measurement sd of 0.4 mg, and before weighing I expected the sample to be about 50 mg with a prior sd of 2 mg. Five weighings came out at 51.2, 50.8, 51.5, 50.9 and 51.1 mg. What's the posterior mean for the true mass?", "normal_normal_posterior", R"({"prior_mean": 50, "prior_sd": 2, "sigma": 0.4, "data": [51.2, 50.8, 51.5, 50.9, 51.1]})", "posterior_mean"},
    {"conjugate priors", "After the email test the open rate of version A has a Beta(121, 881) posterior and version B has Beta(141, 861). How likely is it that B genuinely opens better than A?", "ab_test_probability_beta", R"({"alpha_a": 121, "beta_a": 881, "alpha_b": 141, "beta_b": 861})", "prob_b_greater"},
    {"conjugate priors", "A basketball player's free-throw success probability follows a Beta(8, 4) distribution. If she takes 5 more shots, what is the probability that she makes at most 3 of them?", "beta_binomial_predictive", R"({"alpha": 8, "beta": 4, "future_trials": 5, "future_successes": 3})", "prob_at_most"},
    {"Bayes factors and model comparison", "A coin is tossed 20 times and lands heads 14 times. Compute the Bayes factor for H1: p = 0.7 against H0: p = 0.5.", "bayes_factor_binomial_simple", R"({"successes": 14, "trials": 20, "p0": 0.5, "p1": 0.7})", "bf10"},
    {"Bayes factors and model comparison", "The supplier says 2% of their connectors are faulty; I checked 400 and found 15 faulty. If I put a Beta(1, 19) prior on the fault rate under the alternative, what's the Bayes factor for the rate being something other than exactly 2%?", "bayes_factor_point_null_binomial", R"({"successes": 15, "trials": 400, "p0": 0.02, "alpha": 1, "beta": 19})", "bf10"},
    {"Bayes factors and model comparison", "Exercise 4.3: n = 25 observations from a normal population with known σ = 10 have mean 104. Test H0: μ = 100 against H1: μ ~ N(100, 5^2). Report BF01.", "bayes_factor_normal_mean", R"({"sample_mean": 104, "n": 25, "sigma": 10, "mu0": 100, "prior_sd": 5})", "bf01"},
    {"Bayes factors and model comparison", "Our replication study came out with a Bayes factor of 6 in favour of the effect. Beforehand I'd only have given it a 20% chance of being real, so how probable is it now?", "posterior_from_bayes_factor", R"({"bayes_factor": 6, "prior": 0.2})", "posterior"},
    {"Bayes factors and model comparison", "I fitted three forecasting models to our sales data and their log evidences are -102.3, -100.1 and -101.7. My prior weights on them are 0.5, 0.25 and 0.25. Which model ends up most probable?", "posterior_model_probabilities", R"({"log_evidences": [-102.3, -100.1, -101.7], "priors": [0.5, 0.25, 0.25]})", "best_model"},
    {"Bayes' theorem and conditional probability", "The rapid strep test we use at the clinic picks up 86% of real cases and comes back negative for 95% of kids who don't have strep. Roughly 1 in 5 of the children we swab actually have it. When a result is negative, how sure can I be that the child is clear?", "diagnostic_test_predictive_values", R"({"prevalence": 0.2, "sensitivity": 0.86, "specificity": 0.95})", "npv"},
    {"Bayes' theorem and conditional probability", "P(A) = 0.3, P(B|A) = 0.8, P(B|A') = 0.1. Find P(A|B).", "bayes_theorem", R"({"p_a": 0.3, "p_b_given_a": 0.8, "p_b_given_not_a": 0.1})", "p_a_given_b"},
    {"Bayes' theorem and conditional probability", "Three machines make our bolts: machine 1 turns out 50% of them, machine 2 30% and machine 3 20%. Their defect rates are 1%, 2% and 3%. What fraction of all bolts off the line is defective?", "total_probability", R"({"priors": [0.5, 0.3, 0.2], "conditionals": [0.01, 0.02, 0.03]})", "p_b"},
    {"Bayes' theorem and conditional probability", "One of three urns is picked with prior probabilities [0.2, 0.5, 0.3]; the chance of drawing a red ball from each is [0.9, 0.4, 0.1]. A red ball is drawn. Find the posterior probability of each urn.", "discrete_bayes_posterior", R"({"priors": [0.2, 0.5, 0.3], "likelihoods": [0.9, 0.4, 0.1]})", "posterior"},
    {"Bayes' theorem and conditional probability", "One of my cows came up positive on 2 independent TB skin tests. The test has sensitivity 0.8 and specificity 0.97, and about 1 in 200 cattle round here are infected. What's the chance she really has TB?", "sequential_test_posterior", R"({"prevalence": 0.005, "sensitivity": 0.8, "specificity": 0.97, "positives": 2})", "posterior"},
    {"credible intervals", "With a uniform Beta(1, 1) prior and 12 successes in 40 trials, find a 90% equal-tailed credible interval for the success probability.", "beta_binomial_credible_interval", R"({"alpha": 1, "beta": 1, "successes": 12, "trials": 40, "level": 0.9})", ""},
    {"credible intervals", "θ ~ Beta(12, 30). Give the central 95% credible interval for θ and its median.", "beta_credible_interval", R"({"alpha": 12, "beta": 30, "level": 0.95})", ""},
    {"credible intervals", "The posterior for the probability that one of our relays fails its first-year test is Beta(3, 47). I only need the upper end of the 95% highest density interval.", "beta_hdi", R"({"alpha": 3, "beta": 47, "level": 0.95})", "upper"},
    {"credible intervals", "Out of 85 central lines we audited this quarter, 3 had a bloodstream infection. Can you give me the 95% Jeffreys interval for the infection rate?", "jeffreys_interval", R"({"successes": 3, "trials": 85, "level": 0.95})", ""},
    {"credible intervals", "I'm trialling a new barley seed: 51 of the 60 I planted sprouted. Starting from a flat Beta(1, 1) prior on the germination rate, what's the probability the true rate is above 80%?", "beta_posterior_tail_probability", R"({"alpha": 1, "beta": 1, "threshold": 0.8, "successes": 51, "trials": 60})", "prob_above"},
    {"decision analysis", "A retailer must choose a small, medium or large order. Payoffs (in $1000s) under low, medium and high demand are: small [20, 20, 20], medium [10, 35, 35], large [-10, 25, 60]. Demand probabilities are 0.3, 0.5 and 0.2. Which order size maximizes expected profit?", "expected_value_decision", R"({"payoffs": [[20, 20, 20], [10, 35, 35], [-10, 25, 60]], "probabilities": [0.3, 0.5, 0.2]})", "best_action"},
    {"decision analysis", "I have to decide whether to plant wheat or corn this spring. If the summer is wet, wheat makes me $40,000 and corn $70,000; if it's dry, wheat makes $50,000 and corn only $10,000. The forecasters give a 40% chance of a wet summer. How much would a perfect weather forecast be worth to me?", "expected_value_of_perfect_information", R"({"payoffs": [[40000, 50000], [70000, 10000]], "probabilities": [0.4, 0.6]})", "evpi"},
    {"decision analysis", "Apply the minimax regret criterion to the payoff table [[50, 30, -10], [40, 25, 10], [20, 20, 20]] (rows are actions, columns are states of nature). Which action is chosen?", "decision_criteria_under_uncertainty", R"({"payoffs": [[50, 30, -10], [40, 25, 10], [20, 20, 20]], "criterion": "minimax regret"})", "best_action"},
    {"decision analysis", "On our ward, starting antibiotics for a patient who turns out not to have sepsis costs about 1 unit of harm, while missing a real sepsis case costs about 19. The registrar thinks this patient has a 10% chance of sepsis. Should we treat?", "treatment_threshold", R"({"loss_fp": 1, "loss_fn": 19, "probability": 0.1})", "decision"},
    {"decision analysis", "A pump is throwing a vibration alarm, and I can keep it running, inspect it, or replace the bearing. My losses in k€ if the bearing is good or worn: keep running 0 or 50, inspect 3 or 20, replace 8 or 8. After the alarm I'd say 70% good, 30% worn. Which option has the smallest expected loss?", "bayes_action_minimum_expected_loss", R"({"losses": [[0, 50], [3, 20], [8, 8]], "probabilities": [0.7, 0.3]})", "bayes_action"},
    {"information and quadrature for Bayesian computation", "Give the nodes and weights of the 5-point Gauss-Hermite rule for expectations under a standard normal.", "gauss_hermite_rule", R"({"n": 5})", ""},
    {"information and quadrature for Bayesian computation", "Compute KL(Beta(2, 5) || Beta(3, 3)).", "kl_divergence_beta", R"({"alpha1": 2, "beta1": 5, "alpha2": 3, "beta2": 3})", "kl"},
    {"information and quadrature for Bayesian computation", "Our prior for the monthly churn rate was Beta(4, 36) and after this quarter the posterior is Beta(19, 121). How many nats of information did we gain, taken as KL(posterior || prior)?", "kl_divergence_beta", R"({"alpha1": 19, "beta1": 121, "alpha2": 4, "beta2": 36})", "kl"},
    {"information and quadrature for Bayesian computation", "Find the Kullback-Leibler divergence KL(p || q), where p is normal with mean 0 and standard deviation 1 and q is normal with mean 1 and standard deviation 2.", "kl_divergence_normal", R"({"mean1": 0, "sd1": 1, "mean2": 1, "sd2": 2})", "kl_1_to_2"},
    {"information and quadrature for Bayesian computation", "The noise on our pressure sensor is normal with mean 0 and sd 1, but the processing software assumes a normal with mean 0.5 and sd 1.5. How far apart are the two in KL divergence, both ways round?", "kl_divergence_normal", R"({"mean1": 0, "sd1": 1, "mean2": 0.5, "sd2": 1.5})", ""},
    {"Monte Carlo estimation", "To estimate the integral of f(x) from 0 to 2, f was evaluated at 6 uniform random points in [0, 2], giving 1.2, 0.8, 1.5, 1.1, 0.9 and 1.3. What is the Monte Carlo estimate of the integral and its standard error?", "monte_carlo_integration", R"({"values": [1.2, 0.8, 1.5, 1.1, 0.9, 1.3], "lower": 0, "upper": 2})", ""},
    {"Monte Carlo estimation", "Each run of our fatigue simulation gives a lifetime with a standard deviation of about 1200 hours. How many runs do I need for the average lifetime to be within ±50 hours with 99% confidence?", "monte_carlo_sample_size", R"({"sigma": 1200, "half_width": 50, "level": 0.99})", "draws"},
    {"Monte Carlo estimation", "Importance sampling with 4 draws from q: f(x) = [2.0, 3.5, 1.0, 4.0], target density p(x) = [0.30, 0.10, 0.40, 0.05], proposal density q(x) = [0.25, 0.20, 0.30, 0.10]. Find the self-normalised estimate and the effective sample size.", "importance_sampling_estimate", R"({"values": [2.0, 3.5, 1.0, 4.0], "target_density": [0.3, 0.1, 0.4, 0.05], "proposal_density": [0.25, 0.2, 0.3, 0.1]})", ""},
    {"Monte Carlo estimation", "We estimated wheat yield by sampling my three fields separately. The fields are 50%, 30% and 20% of the land; the sampled plots averaged 6.2, 5.1 and 7.4 t/ha with standard deviations 0.8, 1.1 and 0.6, from 10, 8 and 5 plots. What's the whole-farm yield estimate and its standard error?", "stratified_sampling_estimate", R"({"weights": [0.5, 0.3, 0.2], "means": [6.2, 5.1, 7.4], "sds": [0.8, 1.1, 0.6], "sizes": [10, 8, 5]})", ""},
    {"Monte Carlo estimation", "Simulated outputs y = (3.1, 2.7, 3.6, 2.9, 3.3) were paired with control values c = (1.0, 0.8, 1.3, 0.9, 1.1), and the control's true mean is 1. Give the control-variate estimate of E[y].", "control_variate_estimate", R"({"y": [3.1, 2.7, 3.6, 2.9, 3.3], "c": [1.0, 0.8, 1.3, 0.9, 1.1], "control_mean": 1})", "estimate"},
    {"odds and likelihood ratios", "If the probability of rain tomorrow is 0.2, what are the odds against rain?", "probability_to_odds", R"({"probability": 0.2})", "odds_against"},
    {"odds and likelihood ratios", "Our project lead says the odds that the launch slips are 3 to 2. What probability is that?", "odds_to_probability", R"({"odds": 1.5})", "probability"},
    {"odds and likelihood ratios", "The D-dimer assay we use has 97% sensitivity but only 40% specificity. What are its LR+ and LR-?", "likelihood_ratios", R"({"sensitivity": 0.97, "specificity": 0.4})", ""},
    {"odds and likelihood ratios", "Pre-test probability 15%, LR+ = 8. Post-test probability?", "posterior_from_likelihood_ratio", R"({"prior": 0.15, "likelihood_ratio": 8})", "posterior"},
    {"odds and likelihood ratios", "A screening test has sensitivity 0.9 and specificity 0.85. Calculate its diagnostic odds ratio.", "likelihood_ratios", R"({"sensitivity": 0.9, "specificity": 0.85})", "diagnostic_odds_ratio"},
    {"posterior approximation", "Find the Laplace (normal) approximation to a Beta(10, 4) posterior, giving its mode and standard deviation.", "laplace_approximation_beta", R"({"alpha": 10, "beta": 4})", ""},
    {"posterior approximation", "Our defect-rate posterior is Beta(6, 95). If I summarise it with a quadratic (Laplace) approximation at the mode, what standard deviation does the normal have?", "laplace_approximation_beta", R"({"alpha": 6, "beta": 95})", "laplace_sd"},
    {"posterior approximation", "Using the Laplace approximation to Beta(30, 20), give an approximate 90% interval for p.", "laplace_approximation_beta", R"({"alpha": 30, "beta": 20, "level": 0.9})", ""},
    {"posterior approximation", "Laplace approximation of Beta(5, 3): at what value is the approximating normal centred?", "laplace_approximation_beta", R"({"alpha": 5, "beta": 3})", "mode"},
    {"posterior approximation", "The posterior for our sign-up rate is Beta(45, 155). If I approximate it by a normal centred at its peak (Laplace's method), where do the lower and upper ends of the approximate 95% interval fall?", "laplace_approximation_beta", R"({"alpha": 45, "beta": 155, "level": 0.95})", ""},
    {"prior elicitation", "Find the beta prior with mean 0.3 and standard deviation 0.1.", "beta_prior_from_mean_sd", R"({"mean": 0.3, "sd": 0.1})", ""},
    {"prior elicitation", "From past audits I'd guess about 12% of our patients miss their follow-up appointment, give or take 4 percentage points as one standard deviation. What beta distribution matches that?", "beta_prior_from_mean_sd", R"({"mean": 0.12, "sd": 0.04})", ""},
    {"prior elicitation", "I reckon about 70% of my ewes will have twins this year, with a standard deviation of 0.1 on that. If I turn that belief into a beta prior, how many ewes' worth of data is it equivalent to?", "beta_prior_from_mean_sd", R"({"mean": 0.7, "sd": 0.1})", "prior_sample_size"},
    {"prior elicitation", "Our experts put the probability of a seal failing within 5 years at a mean of 0.05 with sd 0.02. What alpha should the matching beta prior have?", "beta_prior_from_mean_sd", R"({"mean": 0.05, "sd": 0.02})", "alpha"},
    {"prior elicitation", "A beta prior for a proportion is to have mean 0.6 and variance 0.01. Determine β.", "beta_prior_from_mean_sd", R"({"mean": 0.6, "sd": 0.1})", "beta"},
    {"sensitivity analysis", "For the linear model y = a1 x1 + a2 x2 + a3 x3 with coefficients [2, 1, 0.5] and independent inputs whose standard deviations are [1, 3, 2], compute the first-order Sobol indices.", "sobol_indices_linear_model", R"({"coefficients": [2, 1, 0.5], "sds": [1, 3, 2]})", "first_order"},
    {"sensitivity analysis", "Compute the total-effect Sobol indices of the Ishigami function with a = 7 and b = 0.05.", "sobol_indices_ishigami", R"({"a": 7, "b": 0.05})", ""},
    {"sensitivity analysis", "I'm checking my sensitivity code against Sobol's G-function with a = (0, 1, 4.5, 99). What should the first-order indices come out as?", "sobol_indices_g_function", R"({"a": [0, 1, 4.5, 99]})", "first_order"},
    {"sensitivity analysis", "Let y = 1.5 x1 + 2 x2 + 0.8 x1 x2 with independent x1 ~ N(1, 0.5^2) and x2 ~ N(0, 1). Find the Sobol interaction index S12.", "sobol_indices_interaction_model", R"({"a1": 1.5, "a2": 2, "a12": 0.8, "mean1": 1, "sd1": 0.5, "mean2": 0, "sd2": 1})", "S12"},
    {"sensitivity analysis", "I ran a Morris screening with step delta = 0.5 and 2 trajectories on a 3-input model. Each trajectory's outputs, base point first and then inputs 1, 2 and 3 raised in turn, were [10.0, 11.2, 10.9, 13.0] and [9.5, 10.4, 10.6, 12.1]. What mu* does each input get?", "morris_elementary_effects", R"({"outputs": [[10.0, 11.2, 10.9, 13.0], [9.5, 10.4, 10.6, 12.1]], "delta": 0.5})", "mu_star"},
    {"uncertainty propagation", "A rectangle measures 12.0 cm by 5.0 cm, with independent standard uncertainties of 0.2 cm and 0.1 cm. What is the standard uncertainty of its area?", "uncertainty_product_quotient", R"({"a": 12.0, "ua": 0.2, "b": 5.0, "ub": 0.1})", "u_product"},
    {"uncertainty propagation", "I'm making up a buffer from 25.31 g of salt, 4.02 g of glucose and 0.85 g of preservative, each weighed with standard uncertainties of 0.02, 0.01 and 0.01 g. What's the uncertainty on the total mass?", "uncertainty_sum", R"({"values": [25.31, 4.02, 0.85], "uncertainties": [0.02, 0.01, 0.01]})", "uncertainty"},
    {"uncertainty propagation", "The calibration certificate for our caliper only says it's good to ±0.03 mm, nothing more. Treating that as a rectangular distribution, what standard uncertainty goes in my budget?", "type_b_standard_uncertainty", R"({"half_width": 0.03, "distribution": "rectangular"})", "standard_uncertainty"},
    {"uncertainty propagation", "Three labs measured the same constant: 9.81 ± 0.02, 9.79 ± 0.01 and 9.84 ± 0.03 (standard uncertainties). Combine them into a weighted mean with its uncertainty and give the Birge ratio.", "inverse_variance_weighted_mean", R"({"values": [9.81, 9.79, 9.84], "uncertainties": [0.02, 0.01, 0.03]})", ""},
    {"uncertainty propagation", "My uncertainty budget has three components: 0.12 from repeatability with 9 degrees of freedom, 0.05 from the reference standard with 50, and 0.08 from temperature with 20. I need the effective degrees of freedom and the 95% expanded uncertainty.", "welch_satterthwaite_expanded_uncertainty", R"({"uncertainties": [0.12, 0.05, 0.08], "dof": [9, 50, 20], "level": 0.95})", ""},
};

// Set eleven: written by another hand again, from the capability list alone, in the three voices of
// the first sets; tuned on.
const std::vector<Question> kSetEleven = {
    {"conjugate priors",
     "I look after a line of pumps and model the failure rate (failures per 1000 hours) with a gamma prior, shape 2 "
     "and rate 3. The last five times between failures were 0.8, 1.4, 0.5, 2.1 and 1.2 thousand hours. What's the "
     "posterior mean of the failure rate now?",
     "gamma_exponential_posterior", R"({"shape": 2, "rate": 3, "times": [0.8, 1.4, 0.5, 2.1, 1.2]})", "posterior_mean"},
    {"conjugate priors",
     "Let (p1, p2, p3) ~ Dirichlet(2, 2, 2) and suppose we observe the category counts (15, 9, 6). Find the posterior "
     "mean of each category probability.",
     "dirichlet_multinomial_posterior", R"({"alpha": [2, 2, 2], "counts": [15, 9, 6]})", "posterior_means"},
    {"conjugate priors",
     "Worked example for class: a machine fills bags whose weights vary with a known standard deviation of 4 g. Our "
     "prior for the average fill is normal with mean 500 g and standard deviation 2 g. A sample of 16 bags has a mean "
     "weight of 498.5 g. Find the probability that the next bag off the line weighs more than 505 g.",
     "normal_posterior_predictive",
     R"({"prior_mean": 500, "prior_sd": 2, "sigma": 4, "sample_mean": 498.5, "n": 16, "threshold": 505})",
     "prob_above"},
    {"conjugate priors",
     "After our landing page test the posterior for the old page's signup rate is Beta(53, 349) and for the new page "
     "it is Beta(71, 331). How likely is it that the new page really converts better than the old one?",
     "ab_test_probability_beta", R"({"alpha_a": 53, "beta_a": 349, "alpha_b": 71, "beta_b": 331})", "prob_b_greater"},
    {"conjugate priors",
     "Compute the posterior mode of a Poisson rate λ under a gamma prior with shape 3 and rate 1, given the observed "
     "counts 4, 6, 2 and 5.",
     "map_gamma_poisson", R"({"shape": 3, "rate": 1, "counts": [4, 6, 2, 5]})", "map"},
    {"credible intervals",
     "Out of 120 seeds from the new supplier, 97 germinated. Starting from a flat Beta(1, 1) prior on the germination "
     "rate, can you give me a 90% credible interval for it?",
     "beta_binomial_credible_interval", R"({"alpha": 1, "beta": 1, "successes": 97, "trials": 120, "level": 0.9})", ""},
    {"credible intervals", "What is the width of the 89% highest density interval of a Beta(12, 5) distribution?",
     "beta_hdi", R"({"alpha": 12, "beta": 5, "level": 0.89})", "width"},
    {"credible intervals",
     "We treated 30 patients with the new regimen and 21 of them responded. With a uniform Beta(1,1) prior on the "
     "response rate, what is the posterior probability that the true response rate is above 60%?",
     "beta_posterior_tail_probability", R"({"alpha": 1, "beta": 1, "threshold": 0.6, "successes": 21, "trials": 30})",
     "prob_above"},
    {"credible intervals",
     "Example for the students: calls to a help desk arrive as a Poisson process. Put a gamma prior with shape 2 and "
     "rate 0.5 on the hourly call rate. Over six hours we counted 7, 4, 9, 6, 5 and 8 calls. Construct a 95% credible "
     "interval for the rate.",
     "gamma_poisson_credible_interval", R"({"shape": 2, "rate": 0.5, "counts": [7, 4, 9, 6, 5, 8], "level": 0.95})",
     ""},
    {"credible intervals",
     "Quality check on a batch of 250 units turned up 3 defective ones. I only need the upper limit of the 99% "
     "Jeffreys interval for the defect rate.",
     "jeffreys_interval", R"({"successes": 3, "trials": 250, "level": 0.99})", "upper"},
    {"decision analysis",
     "A developer can build a large or a small complex. If demand turns out strong the large one earns $8M, if weak it "
     "loses $2M; the small one earns $4M with strong demand and $1M with weak demand. The chance of strong demand is "
     "0.6. A market survey comes back favourable with probability 0.8 when demand is strong and 0.3 when it is weak, "
     "and unfavourable with probabilities 0.2 and 0.7. How much is the survey worth to us, as an expected value of "
     "sample information?",
     "expected_value_of_sample_information",
     R"({"payoffs": [[8, -2], [4, 1]], "priors": [0.6, 0.4], "likelihoods": [[0.8, 0.3], [0.2, 0.7]]})", "evsi"},
    {"decision analysis",
     "Action 1 pays 120 in state 1 and -40 in state 2, while action 2 pays 30 in state 1 and 20 in state 2. At what "
     "probability of state 1 are the two actions equally good?",
     "break_even_probability", R"({"payoffs": [[120, -40], [30, 20]]})", "break_even"},
    {"decision analysis",
     "I invest with an exponential utility and a risk tolerance of $50,000. A deal pays $100,000 with probability 0.3, "
     "$20,000 with probability 0.5 and loses $30,000 with probability 0.2. What is the certainty equivalent of the "
     "deal for me?",
     "certainty_equivalent_exponential_utility",
     R"({"outcomes": [100000, 20000, -30000], "probabilities": [0.3, 0.5, 0.2], "risk_tolerance": 50000})",
     "certainty_equivalent"},
    {"decision analysis",
     "For this exercise the payoff matrix has one row per action and one column per state of nature: [[50, 20, -10], "
     "[30, 25, 5], [10, 10, 10]]. Which action does the minimax regret criterion choose?",
     "decision_criteria_under_uncertainty",
     R"({"payoffs": [[50, 20, -10], [30, 25, 5], [10, 10, 10]], "criterion": "minimax regret"})", "best_action"},
    {"decision analysis",
     "Treating a patient who turns out not to have the infection costs about 2 units of harm from side effects, while "
     "leaving a real infection untreated costs 18. My patient's probability of infection is 15%. Should I treat or "
     "not?",
     "treatment_threshold", R"({"loss_fp": 2, "loss_fn": 18, "probability": 0.15})", "decision"},
    {"Bayes' theorem and conditional probability",
     "Given P(A) = 0.3, P(B|A) = 0.7 and P(B|not A) = 0.2, compute P(A|B).", "bayes_theorem",
     R"({"p_a": 0.3, "p_b_given_a": 0.7, "p_b_given_not_a": 0.2})", "p_a_given_b"},
    {"Bayes' theorem and conditional probability",
     "Our rapid strep test has 86% sensitivity and 95% specificity, and about 1 in 5 kids who come in with a sore "
     "throat actually have strep. When the test comes back negative, how sure can I be that the child doesn't have "
     "strep?",
     "diagnostic_test_predictive_values", R"({"prevalence": 0.2, "sensitivity": 0.86, "specificity": 0.95})", "npv"},
    {"Bayes' theorem and conditional probability",
     "Teaching example: a bag is one of three types, with prior probabilities 0.5, 0.3 and 0.2. The chance of drawing "
     "a red ball is 0.1 from a type 1 bag, 0.4 from type 2 and 0.8 from type 3. One ball is drawn and it is red. Find "
     "the posterior probability of each type.",
     "discrete_bayes_posterior", R"({"priors": [0.5, 0.3, 0.2], "likelihoods": [0.1, 0.4, 0.8]})", "posterior"},
    {"Bayes' theorem and conditional probability",
     "A screening test has sensitivity 0.9 and specificity 0.85, and the disease has a prevalence of 2%. A patient is "
     "tested three times independently: positive twice and negative once. What is the probability she has the disease "
     "after those results?",
     "sequential_test_posterior",
     R"({"prevalence": 0.02, "sensitivity": 0.9, "specificity": 0.85, "positives": 2, "negatives": 1})", "posterior"},
    {"Bayes' theorem and conditional probability",
     "Our three shifts make 50%, 30% and 20% of the parts, and their defect rates are 1%, 2% and 4% respectively. What "
     "fraction of all the parts we ship is defective?",
     "total_probability", R"({"priors": [0.5, 0.3, 0.2], "conditionals": [0.01, 0.02, 0.04]})", "p_b"},
    {"Bayes factors and model comparison",
     "A coin landed heads 62 times in 100 flips. Compare H0: p = 0.5 with H1: p = 0.6. What is the Bayes factor in "
     "favour of H1?",
     "bayes_factor_binomial_simple", R"({"successes": 62, "trials": 100, "p0": 0.5, "p1": 0.6})", "bf10"},
    {"Bayes factors and model comparison",
     "Our gauge has a known measurement sd of 10. We took 25 readings and their mean was 104. Testing H0: μ = 100 "
     "against an alternative where μ is normal around 100 with prior sd 5, what's the Bayes factor in favour of the "
     "null?",
     "bayes_factor_normal_mean", R"({"sample_mean": 104, "n": 25, "sigma": 10, "mu0": 100, "prior_sd": 5})", "bf01"},
    {"Bayes factors and model comparison",
     "In a blind taste test 38 of 60 people preferred our new recipe. Is that real evidence against a 50/50 split? Put "
     "a uniform Beta(1, 1) prior on the preference rate under the alternative and tell me the posterior probability of "
     "the alternative, starting from even odds.",
     "bayes_factor_point_null_binomial", R"({"successes": 38, "trials": 60, "p0": 0.5, "alpha": 1, "beta": 1})",
     "posterior_h1"},
    {"Bayes factors and model comparison",
     "The Bayes factor BF10 came out at 6.5, and before seeing the data I gave H1 a prior probability of only 0.2. "
     "What is the posterior probability of H1?",
     "posterior_from_bayes_factor", R"({"bayes_factor": 6.5, "prior": 0.2})", "posterior"},
    {"Bayes factors and model comparison",
     "Three candidate models have log marginal likelihoods of -152.3, -149.8 and -150.6. With equal prior weights on "
     "the models, what posterior probability does each one get?",
     "posterior_model_probabilities", R"({"log_evidences": [-152.3, -149.8, -150.6]})", "posterior"},
    {"odds and likelihood ratios",
     "Our new troponin assay has a sensitivity of 92% and a specificity of 78%. What are its positive and negative "
     "likelihood ratios?",
     "likelihood_ratios", R"({"sensitivity": 0.92, "specificity": 0.78})", ""},
    {"odds and likelihood ratios",
     "My churn model says the odds that this customer leaves are 0.35. What probability of churn is that?",
     "odds_to_probability", R"({"odds": 0.35})", "probability"},
    {"odds and likelihood ratios", "What are the log-odds of a 12% probability?", "probability_to_odds",
     R"({"probability": 0.12})", "log_odds"},
    {"odds and likelihood ratios",
     "Pre-test probability of DVT for this patient is about 25%, and a positive D-dimer carries a likelihood ratio of "
     "1.8. What's her post-test probability?",
     "posterior_from_likelihood_ratio", R"({"prior": 0.25, "likelihood_ratio": 1.8})", "posterior"},
    {"odds and likelihood ratios",
     "Exercise: the prior probability of the hypothesis is 0.05 and the evidence has a likelihood ratio of 12. Find "
     "the posterior odds.",
     "posterior_from_likelihood_ratio", R"({"prior": 0.05, "likelihood_ratio": 12})", "posterior_odds"},
    {"information and quadrature for Bayesian computation",
     "Give me the nodes and weights of a 5-point Gauss-Hermite rule for taking expectations under a standard normal.",
     "gauss_hermite_rule", R"({"n": 5})", ""},
    {"information and quadrature for Bayesian computation", "Compute KL(Beta(2, 5) || Beta(3, 3)) in nats.",
     "kl_divergence_beta", R"({"alpha1": 2, "beta1": 5, "alpha2": 3, "beta2": 3})", "kl"},
    {"information and quadrature for Bayesian computation",
     "For the lecture notes: starting from a Beta(1, 1) prior, the posterior after the experiment is Beta(15, 7). "
     "Measure how much the data taught us by the Kullback-Leibler divergence KL(posterior || prior).",
     "kl_divergence_beta", R"({"alpha1": 15, "beta1": 7, "alpha2": 1, "beta2": 1})", "kl"},
    {"information and quadrature for Bayesian computation",
     "Take N1 with mean 5 and standard deviation 2, and N2 with mean 3 and standard deviation 1. I need the reverse "
     "divergence, KL(N2 || N1).",
     "kl_divergence_normal", R"({"mean1": 5, "sd1": 2, "mean2": 3, "sd2": 1})", "kl_2_to_1"},
    {"information and quadrature for Bayesian computation",
     "The true sensor readings are normal with mean 20.3 and sd 0.6, but our software assumes mean 20.0 and sd 0.5. "
     "How much information is lost, in nats, when the assumed model is used in place of the truth, i.e. KL(truth || "
     "model)?",
     "kl_divergence_normal", R"({"mean1": 20.3, "sd1": 0.6, "mean2": 20.0, "sd2": 0.5})", "kl_1_to_2"},
    {"posterior approximation",
     "Find the Laplace approximation to a Beta(10, 4) posterior: give the mode and the standard deviation of the "
     "approximating normal.",
     "laplace_approximation_beta", R"({"alpha": 10, "beta": 4})", ""},
    {"posterior approximation",
     "Using a normal approximation centred at the mode, give an approximate 90% interval for a proportion whose "
     "posterior is Beta(25, 15).",
     "laplace_approximation_beta", R"({"alpha": 25, "beta": 15, "level": 0.9})", ""},
    {"posterior approximation",
     "Our posterior for the click-through rate is a beta with alpha = 41 and beta = 359. I don't have beta quantiles "
     "handy, so I'd like to approximate it by a normal at the mode (Laplace's method). What standard deviation does "
     "that normal have?",
     "laplace_approximation_beta", R"({"alpha": 41, "beta": 359})", "laplace_sd"},
    {"posterior approximation",
     "Worked example: the posterior for a one-year survival probability is a beta distribution with shape parameters 6 "
     "and 3. Build its Laplace approximation and report the upper end of the approximate 95% interval.",
     "laplace_approximation_beta", R"({"alpha": 6, "beta": 3, "level": 0.95})", "upper"},
    {"posterior approximation",
     "Where is the mode of a Beta(3.5, 7.5) posterior, the point the Laplace approximation is built around?",
     "laplace_approximation_beta", R"({"alpha": 3.5, "beta": 7.5})", "mode"},
    {"prior elicitation", "Find the beta prior with mean 0.3 and standard deviation 0.1.", "beta_prior_from_mean_sd",
     R"({"mean": 0.3, "sd": 0.1})", ""},
    {"prior elicitation",
     "From past trials I believe the cure rate is around 65%, give or take 10 percentage points as one standard "
     "deviation. Which beta prior matches that belief?",
     "beta_prior_from_mean_sd", R"({"mean": 0.65, "sd": 0.1})", ""},
    {"prior elicitation",
     "We expect email open rates near 0.22 with a standard deviation of 0.05. What alpha should the beta prior have to "
     "match that mean and sd?",
     "beta_prior_from_mean_sd", R"({"mean": 0.22, "sd": 0.05})", "alpha"},
    {"prior elicitation",
     "Elicitation exercise: an expert says the proportion of defective chips has mean 0.04 and standard deviation "
     "0.02. Match a beta distribution to these two moments and state how many observations the prior is worth, i.e. "
     "its prior sample size.",
     "beta_prior_from_mean_sd", R"({"mean": 0.04, "sd": 0.02})", "prior_sample_size"},
    {"prior elicitation",
     "I reckon about 40% of my ewes will have twins this year, and I'd be surprised if it were off by much more than "
     "0.15, so take that as the standard deviation. If I turn that into a beta distribution, what second shape "
     "parameter (beta) do I get?",
     "beta_prior_from_mean_sd", R"({"mean": 0.4, "sd": 0.15})", "beta"},
    {"sensitivity analysis",
     "Morris screening with step Δ = 0.25 and three inputs, each row being the base point followed by inputs 1, 2 and "
     "3 raised in turn. Trajectory 1 outputs: 2.0, 2.6, 2.4, 3.1; trajectory 2: 1.5, 2.2, 2.1, 2.0; trajectory 3: 3.0, "
     "3.4, 3.9, 3.5. Compute μ* for each input.",
     "morris_elementary_effects",
     R"({"outputs": [[2.0, 2.6, 2.4, 3.1], [1.5, 2.2, 2.1, 2.0], [3.0, 3.4, 3.9, 3.5]], "delta": 0.25})", "mu_star"},
    {"sensitivity analysis",
     "For Sobol's G-function with parameters a = (0, 1, 4.5, 9), what are the first-order sensitivity indices?",
     "sobol_indices_g_function", R"({"a": [0, 1, 4.5, 9]})", "first_order"},
    {"sensitivity analysis",
     "My response is y = 2 x1 + 3 x2 + 1.5 x1 x2, where x1 has mean 1 and sd 0.5, x2 has mean 2 and sd 0.3, and the "
     "two are independent. How much of the variance of y is due to the interaction term alone, as a Sobol index?",
     "sobol_indices_interaction_model",
     R"({"a1": 2, "a2": 3, "a12": 1.5, "mean1": 1, "sd1": 0.5, "mean2": 2, "sd2": 0.3})", "S12"},
    {"sensitivity analysis",
     "Class example: take the Ishigami function with the usual a = 7 and b = 0.1. What is the total-effect index of "
     "x3?",
     "sobol_indices_ishigami", R"({"a": 7, "b": 0.1})", "ST3"},
    {"sensitivity analysis",
     "Our cost model is linear, cost = 4 × labour + 2 × materials + 1 × energy, with independent inputs whose standard "
     "deviations are 3, 5 and 8. What share of the variance in cost does each input explain?",
     "sobol_indices_linear_model", R"({"coefficients": [4, 2, 1], "sds": [3, 5, 8]})", "first_order"},
    {"uncertainty propagation",
     "Kinetic energy E = 0.5 m v^2 with m = 2.00 ± 0.02 kg and v = 3.0 ± 0.1 m/s (standard uncertainties). Find the "
     "standard uncertainty of E.",
     "uncertainty_power_law",
     R"({"coefficient": 0.5, "values": [2.0, 3.0], "exponents": [1, 2], "uncertainties": [0.02, 0.1]})", "uncertainty"},
    {"uncertainty propagation",
     "Our uncertainty budget has three components, 0.12, 0.05 and 0.08 mV, with 9, 20 and 50 degrees of freedom. Using "
     "Welch-Satterthwaite, what expanded uncertainty do we quote at 95% coverage?",
     "welch_satterthwaite_expanded_uncertainty",
     R"({"uncertainties": [0.12, 0.05, 0.08], "dof": [9, 20, 50], "level": 0.95})", "expanded_uncertainty"},
    {"uncertainty propagation",
     "The thermometer's data sheet just says ±0.3 °C, nothing more, so I'm treating it as a rectangular distribution. "
     "What standard uncertainty does that give me?",
     "type_b_standard_uncertainty", R"({"half_width": 0.3, "distribution": "rectangular"})", "standard_uncertainty"},
    {"uncertainty propagation",
     "Four labs measured the same quantity: 9.81 ± 0.02, 9.79 ± 0.03, 9.83 ± 0.05 and 9.80 ± 0.01 (standard "
     "uncertainties). Combine them with inverse-variance weights: what is the weighted mean and its uncertainty?",
     "inverse_variance_weighted_mean",
     R"({"values": [9.81, 9.79, 9.83, 9.80], "uncertainties": [0.02, 0.03, 0.05, 0.01]})", ""},
    {"uncertainty propagation",
     "Find the standard uncertainty of a/b where a = 12.0 with u(a) = 0.3, b = 4.0 with u(b) = 0.2, and a and b have "
     "correlation coefficient 0.5.",
     "uncertainty_product_correlated", R"({"a": 12.0, "ua": 0.3, "b": 4.0, "ub": 0.2, "rho": 0.5})", "u_quotient"},
    {"Monte Carlo estimation",
     "I evaluated f at 8 uniform random points on [0, 2] and got 1.2, 0.8, 1.9, 1.4, 0.6, 1.1, 1.7, 0.9. Estimate the "
     "integral of f from 0 to 2 and its standard error.",
     "monte_carlo_integration", R"({"values": [1.2, 0.8, 1.9, 1.4, 0.6, 1.1, 1.7, 0.9], "lower": 0, "upper": 2})", ""},
    {"Monte Carlo estimation",
     "Each run of our simulation gives a throughput with a standard deviation of about 15 units. How many runs do I "
     "need to pin down the mean throughput to within ±0.5 units with 99% confidence?",
     "monte_carlo_sample_size", R"({"sigma": 15, "half_width": 0.5, "level": 0.99})", "draws"},
    {"Monte Carlo estimation",
     "Importance sampling with 5 draws: f(x) = [2.1, 0.4, 1.5, 3.0, 0.9], target densities p(x) = [0.30, 0.10, 0.25, "
     "0.05, 0.20], proposal densities q(x) = [0.20, 0.20, 0.20, 0.10, 0.25]. Compute the effective sample size.",
     "importance_sampling_estimate",
     R"({"values": [2.1, 0.4, 1.5, 3.0, 0.9], "target_density": [0.30, 0.10, 0.25, 0.05, 0.20], "proposal_density": [0.20, 0.20, 0.20, 0.10, 0.25]})",
     "effective_sample_size"},
    {"Monte Carlo estimation",
     "Example for the control variates lecture: the simulated outputs are y = 3.1, 2.7, 3.6, 2.9, 3.3 and the control "
     "values on the same draws are c = 1.2, 0.9, 1.5, 1.0, 1.3, where the control is known to have mean 1.1. Work out "
     "the control-variate estimate of E[y].",
     "control_variate_estimate",
     R"({"y": [3.1, 2.7, 3.6, 2.9, 3.3], "c": [1.2, 0.9, 1.5, 1.0, 1.3], "control_mean": 1.1})", "estimate"},
    {"Monte Carlo estimation",
     "We surveyed farms in three regions that hold 50%, 30% and 20% of all farms. Mean yields in the samples were 4.2, "
     "3.8 and 5.1 t/ha, with standard deviations 0.9, 1.1 and 1.4, from 40, 25 and 20 farms respectively. What is the "
     "stratified estimate of the mean yield, and its standard error?",
     "stratified_sampling_estimate",
     R"({"weights": [0.5, 0.3, 0.2], "means": [4.2, 3.8, 5.1], "sds": [0.9, 1.1, 1.4], "sizes": [40, 25, 20]})", ""},
};

// Set twelve: written late by another hand from the capability list alone, a third each as students,
// teachers and analysts; tuned on.
const std::vector<Question> kSetTwelve = {
    {"Bayes factors and model comparison",
     "H0: p = 0.5 vs H1: p = 0.7, both simple hypotheses. Observed 14 heads in 20 tosses. BF10?",
     "bayes_factor_binomial_simple", R"({"successes": 14, "trials": 20, "p0": 0.5, "p1": 0.7})", "bf10"},
    {"Bayes factors and model comparison",
     "A sample of 25 observations from a normal population with known standard deviation σ = 10 has mean 104. Test H0: "
     "μ = 100 against the alternative H1 under which μ is normally distributed around 100 with standard deviation 5. "
     "Compute the Bayes factor in favour of the null hypothesis, BF01.",
     "bayes_factor_normal_mean", R"({"sample_mean": 104, "n": 25, "sigma": 10, "mu0": 100, "prior_sd": 5})", "bf01"},
    {"Bayes factors and model comparison",
     "Our supplier claims a defect rate of 2%. We inspected 400 parts and found 15 defective. If the alternative gives "
     "the defect rate a uniform Beta(1, 1) prior and I start at 50/50 between the claim being right and wrong, what's "
     "the posterior probability that the claim is wrong?",
     "bayes_factor_point_null_binomial", R"({"successes": 15, "trials": 400, "p0": 0.02, "alpha": 1, "beta": 1})",
     "posterior_h1"},
    {"Bayes factors and model comparison", "BF10 = 6, prior P(H1) = 0.2. What are the posterior odds of H1 to H0?",
     "posterior_from_bayes_factor", R"({"bayes_factor": 6, "prior": 0.2})", "posterior_odds"},
    {"Bayes factors and model comparison",
     "Three competing models fitted to the same data have log marginal likelihoods (natural log) of -112.4, -110.9 and "
     "-113.7. With prior model probabilities of 0.5, 0.3 and 0.2 respectively, calculate the posterior probability of "
     "each model.",
     "posterior_model_probabilities", R"({"log_evidences": [-112.4, -110.9, -113.7], "priors": [0.5, 0.3, 0.2]})",
     "posterior"},
    {"Bayes' theorem and conditional probability",
     "In my screening clinic roughly 1 in 200 patients has the condition. The test picks up 92% of true cases and "
     "correctly clears 97% of people who don't have it. When a patient tests negative, how likely is it that they "
     "really are free of the condition?",
     "diagnostic_test_predictive_values", R"({"prevalence": 0.005, "sensitivity": 0.92, "specificity": 0.97})", "npv"},
    {"Bayes' theorem and conditional probability", "P(A) = 0.3, P(B|A) = 0.8, P(B|not A) = 0.1. Find P(not A | B).",
     "bayes_theorem", R"({"p_a": 0.3, "p_b_given_a": 0.8, "p_b_given_not_a": 0.1})", "p_not_a_given_b"},
    {"Bayes' theorem and conditional probability",
     "A factory has three machines that produce 50%, 30% and 20% of its output. Their defect rates are 2%, 3% and 5% "
     "respectively. What is the probability that an item chosen at random from the factory's output is defective?",
     "total_probability", R"({"priors": [0.5, 0.3, 0.2], "conditionals": [0.02, 0.03, 0.05]})", "p_b"},
    {"Bayes' theorem and conditional probability",
     "A patient of mine had a pre-test probability of 10% for the disease. We ran the assay three times with "
     "independent results: two came back positive and one negative. The assay has 85% sensitivity and 90% specificity. "
     "Given all three results, what is the probability she has the disease?",
     "sequential_test_posterior",
     R"({"prevalence": 0.1, "sensitivity": 0.85, "specificity": 0.9, "positives": 2, "negatives": 1})", "posterior"},
    {"Bayes' theorem and conditional probability",
     "Three urns, priors [0.2, 0.5, 0.3]. P(red | urn) = [0.9, 0.4, 0.1]. A red ball is drawn: posterior probability "
     "of each urn?",
     "discrete_bayes_posterior", R"({"priors": [0.2, 0.5, 0.3], "likelihoods": [0.9, 0.4, 0.1]})", "posterior"},
    {"Monte Carlo estimation",
     "In a simulation study, five runs produced outputs y = 2.1, 2.5, 1.8, 2.9 and 2.4, and a control variable took "
     "the values 0.9, 1.2, 0.7, 1.5 and 1.1 on the same draws. The mean of the control is known to be 1. Using the "
     "control variate with its estimated optimal coefficient, estimate the mean of y.",
     "control_variate_estimate",
     R"({"y": [2.1, 2.5, 1.8, 2.9, 2.4], "c": [0.9, 1.2, 0.7, 1.5, 1.1], "control_mean": 1})", "estimate"},
    {"Monte Carlo estimation",
     "I'm building a space-filling design over 3 parameters with the Halton sequence. What are the coordinates of the "
     "point with index 7?",
     "halton_point", R"({"index": 7, "dimension": 3})", "point"},
    {"Monte Carlo estimation",
     "importance sampling, 4 draws: f(x) = [1.2, 0.8, 2.0, 1.5], target p(x) = [0.3, 0.5, 0.1, 0.2], proposal q(x) = "
     "[0.25, 0.25, 0.25, 0.25]. effective sample size?",
     "importance_sampling_estimate",
     R"({"values": [1.2, 0.8, 2.0, 1.5], "target_density": [0.3, 0.5, 0.1, 0.2], "proposal_density": [0.25, 0.25, 0.25, 0.25]})",
     "effective_sample_size"},
    {"Monte Carlo estimation",
     "Each draw of a simulation output has a standard deviation of 4.2. How many independent draws are required to "
     "estimate the mean output to within ±0.1 with 99% confidence?",
     "monte_carlo_sample_size", R"({"sigma": 4.2, "half_width": 0.1, "level": 0.99})", "draws"},
    {"Monte Carlo estimation",
     "We surveyed farms in three regions that make up 50%, 30% and 20% of the acreage. Average yields came out at 6.2, "
     "5.1 and 7.4 t/ha with standard deviations of 1.1, 0.9 and 1.6, from samples of 40, 25 and 20 farms. What's the "
     "standard error of the stratified estimate of mean yield?",
     "stratified_sampling_estimate",
     R"({"weights": [0.5, 0.3, 0.2], "means": [6.2, 5.1, 7.4], "sds": [1.1, 0.9, 1.6], "sizes": [40, 25, 20]})",
     "standard_error"},
    {"conjugate priors",
     "A/B test posteriors: A ~ Beta(45, 955), B ~ Beta(62, 938). Probability that A's rate is higher than B's?",
     "ab_test_probability_beta", R"({"alpha_a": 45, "beta_a": 955, "alpha_b": 62, "beta_b": 938})", "prob_a_greater"},
    {"conjugate priors",
     "A die is given a symmetric Dirichlet prior with all six concentration parameters equal to 2. In 30 rolls the "
     "faces 1 to 6 come up 4, 6, 5, 3, 7 and 5 times. Find the posterior mean of the probability of each face.",
     "dirichlet_multinomial_posterior", R"({"alpha": [2, 2, 2, 2, 2, 2], "counts": [4, 6, 5, 3, 7, 5]})",
     "posterior_means"},
    {"conjugate priors",
     "I model the time between failures of a pump as exponential with an unknown failure rate per day, and I've put a "
     "gamma prior with shape 2 and rate 10 on that rate. The last five gaps between failures were 3.5, 6.1, 2.2, 8.0 "
     "and 4.7 days. What's the posterior mean of the failure rate?",
     "gamma_exponential_posterior", R"({"shape": 2, "rate": 10, "times": [3.5, 6.1, 2.2, 8.0, 4.7]})",
     "posterior_mean"},
    {"conjugate priors",
     "Prior on μ: normal with mean 50 and sd 10. Known σ = 8, n = 16, x̄ = 54. P(next observation > 60)?",
     "normal_posterior_predictive",
     R"({"prior_mean": 50, "prior_sd": 10, "sigma": 8, "sample_mean": 54, "n": 16, "threshold": 60})", "prob_above"},
    {"conjugate priors",
     "The number of calls arriving at a help desk per hour is modelled as Poisson with rate λ, and λ is given a "
     "Gamma(3, 1) prior (shape 3, rate 1). Over six hours the desk received 4, 7, 5, 3, 6 and 5 calls. Find the "
     "maximum a posteriori estimate of λ.",
     "map_gamma_poisson", R"({"shape": 3, "rate": 1, "counts": [4, 7, 5, 3, 6, 5]})", "map"},
    {"credible intervals",
     "Out of 250 customers who saw our new checkout page, 38 completed a purchase. Starting from a Beta(2, 8) prior on "
     "the conversion rate, can you give me a 90% credible interval for it?",
     "beta_binomial_credible_interval", R"({"alpha": 2, "beta": 8, "successes": 38, "trials": 250, "level": 0.9})", ""},
    {"credible intervals", "Beta(12, 5): how wide is the 89% HDI?", "beta_hdi",
     R"({"alpha": 12, "beta": 5, "level": 0.89})", "width"},
    {"credible intervals",
     "A new drug is given to 40 patients, 29 of whom respond. With a uniform Beta(1, 1) prior on the response rate, "
     "compute the posterior probability that the response rate exceeds 0.6.",
     "beta_posterior_tail_probability", R"({"alpha": 1, "beta": 1, "threshold": 0.6, "successes": 29, "trials": 40})",
     "prob_above"},
    {"credible intervals",
     "Our plant logged 2, 0, 3, 1, 1 and 4 safety incidents over the last six months. Using a gamma prior with shape 1 "
     "and rate 0.5 for the monthly incident rate, what's the upper end of the 95% credible interval for that rate?",
     "gamma_poisson_credible_interval", R"({"shape": 1, "rate": 0.5, "counts": [2, 0, 3, 1, 1, 4], "level": 0.95})",
     "upper"},
    {"credible intervals", "Jeffreys interval for 7 successes out of 50, at the 99% level?", "jeffreys_interval",
     R"({"successes": 7, "trials": 50, "level": 0.99})", ""},
    {"decision analysis",
     "A decision maker has three actions and two states of nature. The losses are: action 1, 0 in state 1 and 10 in "
     "state 2; action 2, 4 and 3; action 3, 8 and 0. The posterior probabilities of the two states are 0.35 and 0.65. "
     "Which action minimizes the posterior expected loss?",
     "bayes_action_minimum_expected_loss", R"({"losses": [[0, 10], [4, 3], [8, 0]], "probabilities": [0.35, 0.65]})",
     "bayes_action"},
    {"decision analysis",
     "Thinking about a product launch, figures in thousands of dollars: launching earns 120 if demand turns out strong "
     "and loses 40 if it's weak, while holding off brings in 10 from licensing whatever happens. At what probability "
     "of strong demand would launching and holding off be equally good?",
     "break_even_probability", R"({"payoffs": [[120, -40], [10, 10]]})", "break_even"},
    {"decision analysis",
     "Exponential utility, risk tolerance R = 500. Gamble pays 1000 w.p. 0.4 and 0 w.p. 0.6. Risk premium?",
     "certainty_equivalent_exponential_utility",
     R"({"outcomes": [1000, 0], "probabilities": [0.4, 0.6], "risk_tolerance": 500})", "risk_premium"},
    {"decision analysis",
     "A retailer must choose a small, medium or large order. Profits under low, moderate and high demand are: small "
     "20, 20, 20; medium 10, 35, 35; large -15, 25, 60. Using the Hurwicz criterion with a coefficient of optimism of "
     "0.6, which order should be placed?",
     "decision_criteria_under_uncertainty",
     R"({"payoffs": [[20, 20, 20], [10, 35, 35], [-15, 25, 60]], "criterion": "hurwicz", "optimism": 0.6})",
     "best_action"},
    {"decision analysis",
     "I'm deciding whether to drill. If there's oil, drilling pays 500 and not drilling 0; if the well is dry, "
     "drilling loses 100 and not drilling 0 (thousands). I give oil a 30% chance. A seismic survey reads favourable "
     "80% of the time when there is oil and 20% of the time when it's dry, and unfavourable otherwise. How much is the "
     "survey worth to me before its cost?",
     "expected_value_of_sample_information",
     R"({"payoffs": [[500, -100], [0, 0]], "priors": [0.3, 0.7], "likelihoods": [[0.8, 0.2], [0.2, 0.8]]})", "evsi"},
    {"information and quadrature for Bayesian computation",
     "nodes of the 5-point Gauss-Hermite rule for expectations under N(0, 1)?", "gauss_hermite_rule", R"({"n": 5})",
     "nodes"},
    {"information and quadrature for Bayesian computation",
     "To approximate expectations under the standard normal distribution with an 8-point Gauss–Hermite quadrature "
     "rule, what weights are attached to the nodes?",
     "gauss_hermite_rule", R"({"n": 8})", "weights"},
    {"information and quadrature for Bayesian computation",
     "Before the campaign my belief about the click-through rate was Beta(2, 20); afterwards it is Beta(14, 120). How "
     "much information did the campaign give me, measured as the KL divergence KL(posterior ‖ prior) in nats?",
     "kl_divergence_beta", R"({"alpha1": 14, "beta1": 120, "alpha2": 2, "beta2": 20})", "kl"},
    {"information and quadrature for Bayesian computation",
     "KL(P‖Q) where P = N(0, 1) and Q is normal with mean 1 and sd 2?", "kl_divergence_normal",
     R"({"mean1": 0, "sd1": 1, "mean2": 1, "sd2": 2})", "kl_1_to_2"},
    {"information and quadrature for Bayesian computation",
     "Let p be the normal distribution with mean 3 and standard deviation 1.5, and q the normal distribution with mean "
     "2 and standard deviation 1. Compute both KL(p ‖ q) and KL(q ‖ p) and state which is larger.",
     "kl_divergence_normal", R"({"mean1": 3, "sd1": 1.5, "mean2": 2, "sd2": 1})", ""},
    {"odds and likelihood ratios",
     "The rapid strep test we use has a sensitivity of 86% and a specificity of 95%. What's its negative likelihood "
     "ratio?",
     "likelihood_ratios", R"({"sensitivity": 0.86, "specificity": 0.95})", "lr_negative"},
    {"odds and likelihood ratios", "odds of 3 to 1 in favour: what probability is that?", "odds_to_probability",
     R"({"odds": 3})", "probability"},
    {"odds and likelihood ratios",
     "A clinician estimates a pre-test probability of pulmonary embolism of 25%. A D-dimer result has a likelihood "
     "ratio of 0.1. What is the post-test probability of pulmonary embolism?",
     "posterior_from_likelihood_ratio", R"({"prior": 0.25, "likelihood_ratio": 0.1})", "posterior"},
    {"odds and likelihood ratios",
     "Our churn model gives this customer a 15% chance of leaving next quarter. What does that come to on the log-odds "
     "scale?",
     "probability_to_odds", R"({"probability": 0.15})", "log_odds"},
    {"odds and likelihood ratios", "Sens = 0.9, spec = 0.8. Diagnostic odds ratio?", "likelihood_ratios",
     R"({"sensitivity": 0.9, "specificity": 0.8})", "diagnostic_odds_ratio"},
    {"posterior approximation",
     "The posterior distribution of a proportion is Beta(15, 7). In the Laplace approximation the normal is centred at "
     "the posterior mode. Find that mode.",
     "laplace_approximation_beta", R"({"alpha": 15, "beta": 7})", "mode"},
    {"posterior approximation",
     "Our success-rate posterior is a beta with alpha 21 and beta 11. If I swap it for its Laplace (normal) "
     "approximation, what standard deviation does that normal have?",
     "laplace_approximation_beta", R"({"alpha": 21, "beta": 11})", "laplace_sd"},
    {"posterior approximation", "Laplace approx. of Beta(9, 5): approximate 90% interval?",
     "laplace_approximation_beta", R"({"alpha": 9, "beta": 5, "level": 0.9})", ""},
    {"posterior approximation",
     "Use the Laplace approximation of a Beta(40, 60) distribution to obtain the lower limit of an approximate 99% "
     "interval for the proportion.",
     "laplace_approximation_beta", R"({"alpha": 40, "beta": 60, "level": 0.99})", "lower"},
    {"posterior approximation",
     "My defect-rate posterior is Beta(6, 94). With a normal approximation centred at its mode (the Laplace method), "
     "where does the upper end of the 95% interval fall?",
     "laplace_approximation_beta", R"({"alpha": 6, "beta": 94, "level": 0.95})", "upper"},
    {"prior elicitation", "beta prior with mean 0.3 and sd 0.1 — what is alpha?", "beta_prior_from_mean_sd",
     R"({"mean": 0.3, "sd": 0.1})", "alpha"},
    {"prior elicitation",
     "An expert believes that the vaccination uptake rate in a district is 0.7 on average, with a standard deviation "
     "of 0.05. Find the parameters α and β of the beta distribution that matches these two moments.",
     "beta_prior_from_mean_sd", R"({"mean": 0.7, "sd": 0.05})", ""},
    {"prior elicitation",
     "Our agronomist reckons the germination rate of this seed lot is around 85%, with a standard deviation of about 5 "
     "percentage points. If I encode that as a beta prior, what is its beta parameter?",
     "beta_prior_from_mean_sd", R"({"mean": 0.85, "sd": 0.05})", "beta"},
    {"prior elicitation",
     "Prior mean 0.2, prior sd 0.08 for a proportion. Prior sample size α + β of the matching beta?",
     "beta_prior_from_mean_sd", R"({"mean": 0.2, "sd": 0.08})", "prior_sample_size"},
    {"prior elicitation",
     "A beta prior is to be chosen for a proportion so that its mean is 0.4 and its standard deviation is 0.2. Give α, "
     "β and the implied prior sample size α + β.",
     "beta_prior_from_mean_sd", R"({"mean": 0.4, "sd": 0.2})", ""},
    {"sensitivity analysis",
     "I ran a Morris screening on a 3-input crop model with step delta 0.5. Trajectory one gave outputs 10.0, 11.2, "
     "10.4, 12.0 (base point, then inputs 1, 2 and 3 raised in turn) and trajectory two gave 9.5, 10.1, 9.9, 11.8. "
     "What is mu star, the mean absolute elementary effect, for each input?",
     "morris_elementary_effects", R"({"outputs": [[10.0, 11.2, 10.4, 12.0], [9.5, 10.1, 9.9, 11.8]], "delta": 0.5})",
     "mu_star"},
    {"sensitivity analysis", "Sobol G-function with a = [0, 1, 4.5, 9]. Total-order indices?",
     "sobol_indices_g_function", R"({"a": [0, 1, 4.5, 9]})", "total_order"},
    {"sensitivity analysis",
     "Consider the model y = 2 x1 + 3 x2 + 1.5 x1 x2, where x1 and x2 are independent, x1 with mean 1 and standard "
     "deviation 0.5 and x2 with mean 2 and standard deviation 1. Compute the Sobol index S12 of the interaction "
     "between x1 and x2.",
     "sobol_indices_interaction_model",
     R"({"a1": 2, "a2": 3, "a12": 1.5, "mean1": 1, "sd1": 0.5, "mean2": 2, "sd2": 1})", "S12"},
    {"sensitivity analysis",
     "We're checking our sensitivity-analysis code against the Ishigami function with a = 5 and b = 0.2. What "
     "total-effect index should it report for x3?",
     "sobol_indices_ishigami", R"({"a": 5, "b": 0.2})", "ST3"},
    {"sensitivity analysis",
     "linear model y = 3 x1 - 2 x2 + 0.5 x3, independent inputs with sds 1, 2 and 4. first-order Sobol indices of x1, "
     "x2, x3?",
     "sobol_indices_linear_model", R"({"coefficients": [3, -2, 0.5], "sds": [1, 2, 4]})", "first_order"},
    {"uncertainty propagation",
     "An uncertainty budget has three components with standard uncertainties 0.12, 0.08 and 0.05 (in the unit of the "
     "result), with 9, 4 and 50 degrees of freedom respectively. Using the Welch–Satterthwaite formula, determine the "
     "expanded uncertainty at a 95% coverage probability.",
     "welch_satterthwaite_expanded_uncertainty",
     R"({"uncertainties": [0.12, 0.08, 0.05], "dof": [9, 4, 50], "level": 0.95})", "expanded_uncertainty"},
    {"uncertainty propagation",
     "The calibration certificate of my thermometer only says it is accurate to ±0.3 °C, with no distribution given, "
     "so I'll treat the error as rectangular. What standard uncertainty should go into my budget?",
     "type_b_standard_uncertainty", R"({"half_width": 0.3, "distribution": "rectangular"})", "standard_uncertainty"},
    {"uncertainty propagation",
     "y = 2 x1^2 x2^(-0.5), x1 = 3.0 ± 0.1, x2 = 16 ± 0.4 (standard uncertainties, independent). u(y)?",
     "uncertainty_power_law",
     R"({"coefficient": 2, "values": [3.0, 16], "exponents": [2, -0.5], "uncertainties": [0.1, 0.4]})", "uncertainty"},
    {"uncertainty propagation",
     "Four laboratories report measurements of the same quantity: 10.12, 10.30, 10.05 and 10.21, with standard "
     "uncertainties 0.05, 0.10, 0.08 and 0.06 respectively. To judge whether they agree, compute the Birge ratio of "
     "their inverse-variance weighted mean.",
     "inverse_variance_weighted_mean",
     R"({"values": [10.12, 10.30, 10.05, 10.21], "uncertainties": [0.05, 0.10, 0.08, 0.06]})", "birge_ratio"},
    {"uncertainty propagation",
     "Our model works on the log scale: the log of the concentration has mean 1.2 and standard deviation 0.4. What's "
     "the exact standard deviation of the concentration itself, that is of exp of that variable?",
     "lognormal_propagation", R"({"mu": 1.2, "sigma": 0.4})", "exact_sd"},
};

// What the reader reached when this was last measured: it may only grow.
constexpr int kTuningFloor = 59;
constexpr int kHeldOutFloor = 48;
constexpr int kTuningTwoFloor = 56;
constexpr int kTuningThreeFloor = 48;
constexpr int kSetFourFloor = 53;
constexpr int kSetFiveFloor = 53;
constexpr int kSetSixFloor = 41;
constexpr int kSetSevenFloor = 54;
constexpr int kSetEightFloor = 56;
constexpr int kSetNineFloor = 24;
constexpr int kSetTenFloor = 39;
constexpr int kSetElevenFloor = 42;
constexpr int kSetTwelveFloor = 39;

enum class Verdict { Answered, Refused, Wrong };

bool same_value(const quorin::JsonValue& got, const quorin::JsonValue& want) {
    if (want.is_number()) {
        const auto g = got.as_f64();
        const auto w = want.as_f64();
        return got.is_number() && g && w && std::fabs(*g - *w) <= 1e-12 * std::max(1.0, std::fabs(*w));
    }
    if (want.is_array()) {
        if (!got.is_array() || got.size() != want.size()) return false;
        for (std::size_t i = 0; i < want.size(); ++i)
            if (!same_value(got.items()[i], want.items()[i])) return false;
        return true;
    }
    return got == want;
}

bool same_inputs(const quorin::JsonValue& got, const quorin::JsonValue& want) {
    if (!got.is_object() || got.size() != want.size()) return false;
    for (const auto& [k, v] : want.members()) {
        const quorin::JsonValue* g = got.find(k);
        if (!g || !same_value(*g, v)) return false;
    }
    return true;
}

struct Reading {
    Verdict verdict;
    std::string detail;
};

Reading judge(const quorin::Engine& e, const Question& q) {
    const quorin::JsonValue r = quorin::ask_question(e, q.text);
    const quorin::JsonValue* outcome = r.find("outcome");
    const quorin::JsonValue* key = r.find("capability");
    const quorin::JsonValue* inputs = r.find("inputs");
    const quorin::JsonValue* target = r.find("target");
    const std::string detail = quorin::json_write(r.find("message") ? *r.find("message") : quorin::JsonValue()) +
                               " capability=" + (key ? quorin::json_write(*key) : "-") +
                               " inputs=" + (inputs ? quorin::json_write(*inputs) : "-") +
                               " target=" + (target ? quorin::json_write(*target) : "-");
    if (!outcome || outcome->text() != "SOLVED") return {Verdict::Refused, detail};
    const auto want = quorin::json_parse(q.inputs);
    EXPECT_TRUE(want) << q.inputs;
    const bool right_key = key && key->is_string() && key->text() == q.key;
    const bool right_inputs = inputs && same_inputs(*inputs, want.value);
    // No target: the capability's primary result is what the answer gives first.
    std::string asked = target && target->is_string() ? target->text() : "";
    if (asked.empty())
        for (const auto& c : e.procedures)
            if (c.key == q.key) asked = c.primary;
    const bool right_target = *q.target == '\0' || asked == q.target;
    return {right_key && right_inputs && right_target ? Verdict::Answered : Verdict::Wrong, detail};
}

struct Tally {
    int answered = 0, refused = 0, wrong = 0;
};

Tally measure(const std::vector<Question>& set, const char* name) {
    const quorin::Engine& e = bayes::model_engine();
    const bool verbose = std::getenv("KALVOR_QUESTIONS_VERBOSE") != nullptr;
    Tally t;
    for (const auto& q : set) {
        const Reading r = judge(e, q);
        if (r.verdict == Verdict::Answered) ++t.answered;
        if (r.verdict == Verdict::Refused) ++t.refused;
        if (r.verdict == Verdict::Wrong) ++t.wrong;
        if (r.verdict == Verdict::Wrong) ADD_FAILURE() << "answered wrongly: " << q.text << "\n  " << r.detail;
        if (verbose && r.verdict != Verdict::Answered)
            std::printf("[%s] %s: %s\n  %s\n", name, r.verdict == Verdict::Wrong ? "WRONG" : "refused", q.text,
                        r.detail.c_str());
    }
    std::printf("[%s] %d of %zu read and answered (%.0f%%), %d refused, %d answered wrongly\n", name, t.answered,
                set.size(), 100.0 * t.answered / static_cast<double>(set.size()), t.refused, t.wrong);
    return t;
}

// No wrong answer in a set, and at least as many read and answered as when last measured.
void expect_set(const std::vector<Question>& set, const char* name, int floor) {
    const Tally t = measure(set, name);
    EXPECT_EQ(t.wrong, 0);
    EXPECT_GE(t.answered, floor);
}

TEST(HeldOutQuestions, TuningHalf) { expect_set(kTuning, "tuning", kTuningFloor); }
TEST(HeldOutQuestions, TuningSetTwo) { expect_set(kTuningTwo, "tuning two", kTuningTwoFloor); }
TEST(HeldOutQuestions, TuningSetThree) { expect_set(kTuningThree, "tuning three", kTuningThreeFloor); }
TEST(HeldOutQuestions, TuningSetFour) { expect_set(kSetFour, "set four", kSetFourFloor); }
TEST(HeldOutQuestions, TuningSetFive) { expect_set(kSetFive, "set five", kSetFiveFloor); }
TEST(HeldOutQuestions, TuningSetSix) { expect_set(kSetSix, "set six", kSetSixFloor); }
TEST(HeldOutQuestions, TuningSetSeven) { expect_set(kSetSeven, "set seven", kSetSevenFloor); }
TEST(HeldOutQuestions, TuningSetEight) { expect_set(kSetEight, "set eight", kSetEightFloor); }
TEST(HeldOutQuestions, SetNineNeverTunedOn) { expect_set(kSetNine, "set nine", kSetNineFloor); }
TEST(HeldOutQuestions, TuningSetTen) { expect_set(kSetTen, "set ten", kSetTenFloor); }
TEST(HeldOutQuestions, TuningSetEleven) { expect_set(kSetEleven, "set eleven", kSetElevenFloor); }
TEST(HeldOutQuestions, TuningSetTwelve) { expect_set(kSetTwelve, "set twelve", kSetTwelveFloor); }
TEST(HeldOutQuestions, HeldOutHalf) { expect_set(kHeldOut, "held-out", kHeldOutFloor); }

}  // namespace
