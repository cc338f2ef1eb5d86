// The question reader on the model's own data: readings that a plain fault of a rule used to
// block or get wrong, each with the question that shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ask/ask.hpp"
#include "lib.hpp"
#include "text_count.hpp"

namespace {

// Turns one member of a reply into its JSON text, so the tests below compare plain strings and a
// failure prints both sides readably. A string value keeps its JSON quotes: an outcome of SOLVED
// comes back as "SOLVED" with the quotes, which is why the expected texts carry escaped quotes.
// The result is a string of its own, so it may be taken from a temporary reply and kept after that
// reply is gone.
std::string member(const quorin::JsonValue& reply, const char* key) {
    // A null pointer here means that the reply has no member of that name. The pointer is used
    // before the function returns and is not handed on, so the caller need not keep the reply
    // alive for the text it gets.
    const quorin::JsonValue* v = reply.find(key);
    // The word absent stands without quotes, so it cannot be mistaken for a member whose value is
    // the string "absent", which would be written with them. A missing member thus fails an
    // equality check with a readable text instead of a null dereference, but it passes a check
    // that only says the text differs from something.
    return v ? quorin::json_write(*v) : "absent";
}

// One question with the whole reading it must get. The fields are plain pointers to string
// literals, which live as long as the program, so a row owns nothing and copies cheaply. A row is
// filled by position, so the five strings must keep this order: two of them swapped would still
// compile. Give all five, because a field left off the end becomes a null pointer, and the test
// reads the first character of the target without checking for null.
struct Answered {
    // Says which reading the row is there to show. It is not compared with the reply and appears
    // in the trace of a failure, so it may be reworded freely. It is the quickest clue to which
    // rule of the reader a broken row depends on.
    const char* why;
    // Passed to the reader exactly as written, so case, punctuation, spacing and signs are part of
    // the test. Several rows differ from a neighbour in little else: Gamma(rate 4, shape 15)
    // beside Gamma(shape = 15, rate = 4), or LR- beside LR+. Tidying a question's wording can
    // therefore remove the very thing its row checks.
    const char* question;
    // The capability's bare name, without JSON quotes; the test adds them before comparing. It is
    // held in each row, because the same numbers can fit more than one capability. Priors 0.6, 0.3
    // and 0.1 with a second list of three, for instance, must go to discrete_bayes_posterior in
    // one row, while log evidences with priors must go to posterior_model_probabilities in
    // another.
    const char* key;
    // The exact text expected for the inputs, compared character by character, so there are no
    // spaces, and member order and number spelling count. The order is the capability's and not
    // the question's: Gamma(rate 4, shape 15) still expects shape first. Spelling follows how the
    // number was said: in the rows for a normal mean, "n = 25" expects 25.0 while "25
    // observations" expects 25. An input that the question leaves out must not appear.
    const char* inputs;
    // The name of the result asked for, again without quotes. An empty string means that the row
    // does not hold the target at all, whatever the reply says there; it does not mean that the
    // reply must have none. Use it where the question asks for the answer as a whole, as "Which
    // beta prior encodes that belief?" does, since both alpha and beta belong to that answer.
    const char* target;
};

// Many rows hold a value worked out from the words and not copied from them. Odds of 3 to 2 become
// 1.5, 2 in 1000 people becomes 0.002, and N(1, 0.5^2) gives an sd of 0.5. "$500 with probability
// 0.4 and nothing otherwise" becomes outcomes 500 and 0 with probabilities 0.4 and 0.6. Results
// told as positive, negative, positive become 2 positives and 1 negative. When adding a row, work
// such values out by hand, so that the row tests the reader and does not merely record its reply.
const std::vector<Answered> kAnswered = {
    {"an interval asked as a whole, its level written as a percentage",
     "What is the 95% credible interval of a beta distribution with alpha 3 and beta 9?", "beta_credible_interval",
     R"({"alpha":3.0,"beta":9.0,"level":0.95})", "lower"},
    {"the elements of Beta(a, b) in a documented form, confirmed by a check that changes both",
     "What is the credible interval of Beta(13, 31)?", "beta_credible_interval", R"({"alpha":13.0,"beta":31.0})",
     "lower"},
    {"'state' after 'first' is a noun, not the verb that opens the asked phrase",
     "At what probability of the first state are the two actions with payoffs [[100, 0], [40, 60]] equally good?",
     "break_even_probability", R"({"payoffs":[[100,0],[40,60]]})", "break_even"},
    {"'what's' asks as 'what' does",
     "What's the positive predictive value with prevalence 0.01, sensitivity 0.95 and specificity 0.9?",
     "diagnostic_test_predictive_values", R"({"prevalence":0.01,"sensitivity":0.95,"specificity":0.9})", "ppv"},
    {"'test' before the sensitivity no longer speaks for the prevalence",
     "The test has sensitivity 0.95 and specificity 0.9 and the prevalence is 0.01. What is the positive predictive "
     "value?",
     "diagnostic_test_predictive_values", R"({"prevalence":0.01,"sensitivity":0.95,"specificity":0.9})", "ppv"},
    {"a short asked word that the capability uses ('KL') is no bare symbol",
     "What is the KL divergence between beta distributions with alpha1 = 2, beta1 = 3, alpha2 = 4 and beta2 = 5?",
     "kl_divergence_beta", R"({"alpha1":2.0,"beta1":3.0,"alpha2":4.0,"beta2":5.0})", "kl"},
    {"two numbers joined by 'and' after the name of a list input are that list",
     "Which action has the best expected value with payoffs [[10, 0], [4, 6]] and probabilities 0.3 and 0.7?",
     "expected_value_decision", R"({"payoffs":[[10,0],[4,6]],"probabilities":[0.3,0.7]})", ""},
    {"the asked 'odds' describe the result, not the number after 'probability of'",
     "What are the odds for a probability of 0.2?", "probability_to_odds", R"({"probability":0.2})", "odds"},
    {"'beta prior' past 'with' does not describe the mean",
     "What is the prior sample size of a beta prior with mean 0.3 and standard deviation 0.1?",
     "beta_prior_from_mean_sd", R"({"mean":0.3,"sd":0.1})", "prior_sample_size"},
    {"the optional input's meaning sharing the capability's own words raises no doubt",
     "What is the lower limit of the Jeffreys interval for 3 successes in 20 trials?", "jeffreys_interval",
     R"({"successes":3,"trials":20})", "lower"},
    {"a prior written Beta(a, b) outside a documented form",
     "My prior is Beta(2, 2) and I observe 7 heads in 10 flips. What is the posterior mean?", "beta_binomial_posterior",
     R"({"alpha":2.0,"beta":2.0,"successes":7,"trials":10})", "posterior_mean"},
    {"Gamma(a, b) as shape and rate, and a last sentence without a verb that names the result",
     "Gamma(3, 2) prior on a Poisson rate, observed counts 4, 6, 5 and 3. Posterior mean of the rate?",
     "gamma_poisson_posterior", R"({"shape":3.0,"rate":2.0,"counts":[4.0,6.0,5.0,3.0]})", "posterior_mean"},
    {"'k out of n' as successes and trials", "What is the Jeffreys interval for 7 out of 25?", "jeffreys_interval",
     R"({"successes":7,"trials":25})", "lower"},
    {"Dirichlet(a, b, c) as the prior concentrations",
     "With a Dirichlet(1, 1, 1) prior and counts [3, 5, 2], what are the posterior means?",
     "dirichlet_multinomial_posterior", R"({"alpha":[1,1,1],"counts":[3,5,2]})", ""},
    {"values with their uncertainties go to each input and its 'u' partner in order",
     "A length is 2.0 \u00b1 0.1 and a width is 3.0 \u00b1 0.2. What is the uncertainty of the area?",
     "uncertainty_product_quotient", R"({"a":2.0,"ua":0.1,"b":3.0,"ub":0.2})", "u_product"},
    {"an interval asked by name, from a capability whose primary result is not one of its ends",
     "What is the 90% interval of the Laplace approximation of a beta posterior with alpha 20 and beta 10?",
     "laplace_approximation_beta", R"({"alpha":20.0,"beta":10.0,"level":0.9})", "lower"},
    {"odds written as a ratio", "What is the probability for odds of 3 to 2?", "odds_to_probability", R"({"odds":1.5})",
     "probability"},
    {"'squared' as the exponent of a power", "What is the uncertainty of x squared with x = 3.0 and ux = 0.1?",
     "uncertainty_power", R"({"x":3.0,"ux":0.1,"exponent":2.0})", "uncertainty"},
    {"several values with their uncertainties are the two lists",
     "What is the weighted mean of 5.2 \u00b1 0.1, 5.5 \u00b1 0.2 and 5.4 \u00b1 0.3?",
     "inverse_variance_weighted_mean", R"({"values":[5.2,5.5,5.4],"uncertainties":[0.1,0.2,0.3]})", "weighted_mean"},
    {"an output asked by its own symbol, though another output's meaning mentions it",
     "The sample mean is 1.2 from n = 25 observations with known sigma 2. Test mu0 = 0 with a normal prior of sd 1 on "
     "the mean under the alternative. What is BF10?",
     "bayes_factor_normal_mean", R"({"sample_mean":1.2,"n":25.0,"sigma":2.0,"mu0":0.0,"prior_sd":1.0})", "bf10"},
    {"two Beta(a, b) as the first and second distributions, in the order written",
     "What is the KL divergence from Beta(4, 4) to Beta(2, 6)?", "kl_divergence_beta",
     R"({"alpha1":4.0,"beta1":4.0,"alpha2":2.0,"beta2":6.0})", "kl"},
    {"two Beta(a, b) labelled A and B", "A ~ Beta(4, 4) and B ~ Beta(5, 3): what is the probability that B beats A?",
     "ab_test_probability_beta", R"({"alpha_a":4.0,"beta_a":4.0,"alpha_b":5.0,"beta_b":3.0})", "prob_b_greater"},
    {"KL(P || Q): the double bar is no operator",
     "What is the Kullback-Leibler divergence KL(Beta(12, 8) || Beta(2, 2))?", "kl_divergence_beta",
     R"({"alpha1":12.0,"beta1":8.0,"alpha2":2.0,"beta2":2.0})", "kl"},
    {"inputs numbered 1 and 2 that the words cannot tell apart, in the order written",
     "What is the KL divergence from a normal with mean 0 and sd 2 to a normal with mean 1 and sd 1?",
     "kl_divergence_normal", R"({"mean1":0.0,"sd1":2.0,"mean2":1.0,"sd2":1.0})", "kl_1_to_2"},
    {"N(m, 1) is a mean and an sd whichever the writer meant by its second parameter",
     "What's the KL divergence between N(0, 1) and a normal distribution with mean 1 and standard deviation 2?",
     "kl_divergence_normal", R"({"mean1":0.0,"sd1":1.0,"mean2":1.0,"sd2":2.0})", "kl_1_to_2"},
    {"gamma shapes and rates numbered by the order written",
     "Call centre A's call rate has a gamma posterior with shape 45 and rate 10; centre B's has shape 38 and rate 9. "
     "What's the probability that A's rate is higher than B's?",
     "probability_rate_greater_gamma", R"({"shape1":45.0,"rate1":10.0,"shape2":38.0,"rate2":9.0})", "prob_1_greater"},
    {"'k things out of n' and a prior's Beta(a, b)",
     "Prior Beta(2, 8), then 7 clicks out of 20 impressions. What's the posterior mean?", "beta_binomial_posterior",
     R"({"alpha":2.0,"beta":8.0,"successes":7,"trials":20})", "posterior_mean"},
    {"'k of n' as successes and trials", "What is the Jeffreys interval for 3 of 150?", "jeffreys_interval",
     R"({"successes":3,"trials":150})", "lower"},
    {"a lone percentage that no word describes is the level",
     "Jeffreys interval, 90%, for 7 out of 20 patients responding?", "jeffreys_interval",
     R"({"successes":7,"trials":20,"level":0.9})", "lower"},
    {"a range written [a, b] after 'over'",
     "Estimate the integral over [0, 2] of f with values 1.2, 0.8 and 1.5 at uniform points.",
     "monte_carlo_integration", R"({"values":[1.2,0.8,1.5],"lower":0.0,"upper":2.0})", "estimate"},
    {"a range written 'from a to b'",
     "Estimate the integral from 0 to 2 of f with values 1.2, 0.8 and 1.5 at uniform points.",
     "monte_carlo_integration", R"({"values":[1.2,0.8,1.5],"lower":0.0,"upper":2.0})", "estimate"},
    {"an order names its result after 'into', whatever the inputs' words say",
     "Combine measurements 9.8, 10.1 and 10.0 with uncertainties 0.2, 0.1 and 0.3 into a weighted mean.",
     "inverse_variance_weighted_mean", R"({"values":[9.8,10.1,10.0],"uncertainties":[0.2,0.1,0.3]})", "weighted_mean"},
    {"an order into odds is not the capability that gives a probability", "Convert a probability of 0.2 into odds.",
     "probability_to_odds", R"({"probability":0.2})", "odds"},
    {"x^3 as the exponent, and the order's own verb asks nothing of its own",
     "x = 2.50 with standard uncertainty 0.02. Propagate the uncertainty to x^3.", "uncertainty_power",
     R"({"x":2.5,"ux":0.02,"exponent":3.0})", "uncertainty"},
    {"'mu*' for mu_star",
     "Morris screening: trajectory outputs [[1.0, 1.5, 2.5], [0.8, 1.1, 2.0]] with step 0.25. What is mu*?",
     "morris_elementary_effects", R"({"outputs":[[1.0,1.5,2.5],[0.8,1.1,2.0]],"delta":0.25})", "mu_star"},
    {"hypotheses written 'H0: p = 0.5' and 'H1: p = 0.7'",
     "38 out of 60 patients responded. What is the Bayes factor for H1: p = 0.7 against H0: p = 0.5?",
     "bayes_factor_binomial_simple", R"({"successes":38,"trials":60,"p0":0.5,"p1":0.7})", "bf10"},
    {"two values of one symbol set against each other: the alternative first, the null second",
     "I flipped a coin 100 times and got 62 heads. What is the Bayes factor for p = 0.6 against p = 0.5?",
     "bayes_factor_binomial_simple", R"({"successes":62,"trials":100,"p0":0.5,"p1":0.6})", "bf10"},
    {"the subject of 'has' says whose mean it is; 'a sample of 16' is the sample size",
     "The measurement sd is known to be 4. Prior for mu is normal with mean 50 and sd 5. A sample of 16 has mean 53. "
     "Give the posterior mean and a 90% credible interval for mu.",
     "normal_normal_summary", R"({"prior_mean":50.0,"prior_sd":5.0,"sigma":4.0,"sample_mean":53.0,"n":16,"level":0.9})",
     "posterior_mean"},
    {"'k out of the next n' as future successes and trials",
     "With a Beta(15, 5) belief, what's the probability of 8 successes out of the next 10?", "beta_binomial_predictive",
     R"({"alpha":15.0,"beta":5.0,"future_trials":10,"future_successes":8})", "probability"},
    {"a connector right before a number, with words after it, starts the number's own phrase",
     "Prevalence is 1%, sensitivity 0.99 and specificity 0.95. What is the probability of disease after 2 positive "
     "tests?",
     "sequential_test_posterior", R"({"prevalence":0.01,"sensitivity":0.99,"specificity":0.95,"positives":2})",
     "posterior"},
    {"'m ± s' for a capability that takes a mean and an sd",
     "An expert reckons the success rate is 0.3 \u00b1 0.05 (mean \u00b1 sd). Which Beta prior matches that?",
     "beta_prior_from_mean_sd", R"({"mean":0.3,"sd":0.05})", "alpha"},
    {"a whole number as long as a list counts its items",
     "Importance sampling with 4 draws: f(x) = 1.2, 0.8, 2.5, 1.9; target density p(x) = 0.30, 0.25, 0.10, 0.20; "
     "proposal density q(x) = 0.20, 0.30, 0.15, 0.25. What's the effective sample size?",
     "importance_sampling_estimate",
     R"({"values":[1.2,0.8,2.5,1.9],"target_density":[0.3,0.25,0.1,0.2],"proposal_density":[0.2,0.3,0.15,0.25]})",
     "effective_sample_size"},
    {"rows labelled in order are one matrix, their labels read",
     "Morris screening with delta = 0.25. Outputs of trajectory 1: 2.0, 2.6, 2.4, 3.1; trajectory 2: 1.5, 2.2, 1.9, "
     "2.3. Compute mu* for each input.",
     "morris_elementary_effects", R"({"outputs":[[2.0,2.6,2.4,3.1],[1.5,2.2,1.9,2.3]],"delta":0.25})", "mu_star"},
    {"'I need the X' asks for X", "I need the weights for 8-point Gauss-Hermite quadrature.", "gauss_hermite_rule",
     R"({"n":8})", "weights"},
    {"a short keyword ('KL') asks for the whole result", "What is KL(Beta(12, 8) || Beta(2, 2))?", "kl_divergence_beta",
     R"({"alpha1":12.0,"beta1":8.0,"alpha2":2.0,"beta2":2.0})", "kl"},
    {"'versus' names no capability of its own",
     "38 out of 60 patients responded to treatment. Compute the Bayes factor BF10 for H0: p = 0.5 versus H1: p ~ "
     "Beta(1, 1).",
     "bayes_factor_point_null_binomial", R"({"successes":38,"trials":60,"p0":0.5,"alpha":1.0,"beta":1.0})", "bf10"},
    {"a level inside the asked phrase does not end it",
     "Find the equal-tailed 99% credible interval of a gamma distribution with shape 8.5 and rate 2.3.",
     "gamma_credible_interval", R"({"shape":8.5,"rate":2.3,"level":0.99})", "lower"},
    {"'20 percent' is 0.2, not 20", "What are the odds for a probability of 20 percent?", "probability_to_odds",
     R"({"probability":0.2})", "odds"},
    {"odds named earlier in their clause", "If the odds in favour of an event are 3 to 1, what is its probability?",
     "odds_to_probability", R"({"odds":3.0})", "probability"},
    {"the rest of the asked clause tells the predictive values apart",
     "Prevalence 1%, sensitivity 0.9, specificity 0.95. If someone tests positive, what's the probability they have "
     "the disease?",
     "diagnostic_test_predictive_values", R"({"prevalence":0.01,"sensitivity":0.9,"specificity":0.95})", "ppv"},
    {"the probability of a positive test is the share of positives, not the PPV",
     "Prevalence 1%, sensitivity 0.9, specificity 0.95. What is the probability of a positive test?",
     "diagnostic_test_predictive_values", R"({"prevalence":0.01,"sensitivity":0.9,"specificity":0.95})", "p_positive"},
    {"a half-width written after its sign alone",
     "A calibration certificate says the value lies within \u00b10.5 mV, rectangular distribution. What's the standard "
     "uncertainty?",
     "type_b_standard_uncertainty", R"({"half_width":0.5,"distribution":"rectangular"})", "standard_uncertainty"},
    {"bracketed rows written one after another are one matrix",
     "Payoff matrix, one row per strategy: [20, 60, -10], [35, 30, 25], [50, 10, 0]. Using the Hurwicz criterion with "
     "optimism coefficient 0.3, which strategy should we pick?",
     "decision_criteria_under_uncertainty",
     R"({"payoffs":[[20,60,-10],[35,30,25],[50,10,0]],"criterion":"hurwicz","optimism":0.3})", "best_action"},
    {"a list is also named by the words right after it",
     "Uncertainty components 0.12 and 0.05 with 4 and 10 degrees of freedom: what is the 95% expanded uncertainty?",
     "welch_satterthwaite_expanded_uncertainty", R"({"uncertainties":[0.12,0.05],"dof":[4.0,10.0],"level":0.95})",
     "expanded_uncertainty"},
    {"every value listed after 'prior with' is the prior's",
     "Normal prior with mean 100 and sd 10, known measurement sd 15, data 110, 105 and 120. What is the posterior "
     "mean?",
     "normal_normal_posterior", R"({"prior_mean":100.0,"prior_sd":10.0,"sigma":15.0,"data":[110.0,105.0,120.0]})",
     "posterior_mean"},
    {"a share written as a count in a whole",
     "A screening test has 92% sensitivity and 97% specificity, and the disease affects 2 in 1000 people. What is the "
     "positive predictive value?",
     "diagnostic_test_predictive_values", R"({"prevalence":0.002,"sensitivity":0.92,"specificity":0.97})", "ppv"},
    {"after 'what ... does' the later verb does not ask",
     "What standard deviation does the Laplace (normal) approximation give for a Beta(30, 70) posterior?",
     "laplace_approximation_beta", R"({"alpha":30.0,"beta":70.0})", "laplace_sd"},
    {"the of-words of the asked quantity choose among outputs: each model's, not the best one's",
     "Three candidate models have log marginal likelihoods of -102.3, -100.1 and -101.7. Compute the posterior "
     "probability of each model.",
     "posterior_model_probabilities", R"({"log_evidences":[-102.3,-100.1,-101.7]})", "posterior"},
    {"a verb after 'to' does not ask, and 'if' starts the words of another number",
     "How many Monte Carlo samples do I need to estimate a mean to within 0.05 with 95% confidence if the standard "
     "deviation is 1.5?",
     "monte_carlo_sample_size", R"({"sigma":1.5,"half_width":0.05,"level":0.95})", "draws"},
    // Divergences written with a bar, each name described where it is named. Values: mpmath.
    {"the bar names the order; each name's own description gives its values",
     "My prior was Beta(1, 1) and my posterior is Beta(15, 9). What is KL(posterior || prior)?", "kl_divergence_beta",
     R"({"alpha1":15.0,"beta1":9.0,"alpha2":1.0,"beta2":1.0})", "kl"},
    {"a normal described in words and by N(0, 1)",
     "Compute KL(P || Q) where P = N(0, 1) and Q is a normal with mean 1 and standard deviation 2.",
     "kl_divergence_normal", R"({"mean1":0.0,"sd1":1.0,"mean2":1.0,"sd2":2.0})", "kl_1_to_2"},
    {"the divergence's letter after its name, and the standard normal",
     "What is the KL divergence D(P || Q) when P is normal with mean 1 and sd 2 and Q is the standard normal?",
     "kl_divergence_normal", R"({"mean1":1.0,"sd1":2.0,"mean2":0.0,"sd2":1.0})", "kl_1_to_2"},
    {"D_KL as the divergence's name",
     "my prior was Beta(5, 5) and my posterior is Beta(30, 10). compute D_KL(posterior || prior)", "kl_divergence_beta",
     R"({"alpha1":30.0,"beta1":10.0,"alpha2":5.0,"beta2":5.0})", "kl"},
    {"E[Y] after 'estimate of' is notation, not a list, and 'estimate' before 'of' is no verb",
     "Simulated outputs y = 1.1, 1.4, 0.9, 1.6, 1.2 and control values c = 0.4, 0.7, 0.3, 0.8, 0.5 from the same "
     "draws. The control has known mean 0.5. What's the control-variate estimate of E[Y]?",
     "control_variate_estimate", R"({"y":[1.1,1.4,0.9,1.6,1.2],"c":[0.4,0.7,0.3,0.8,0.5],"control_mean":0.5})",
     "estimate"},
    // Models written as formulas.
    {"a linear model's coefficients by the inputs' numbers; a list ended by a comma",
     "For the linear model y = 2 x1 + 3 x2 - x3 with independent inputs whose standard deviations are 1, 0.5 and 2, "
     "what are the first-order Sobol indices?",
     "sobol_indices_linear_model", R"({"coefficients":[2.0,3.0,-1.0],"sds":[1.0,0.5,2.0]})", "first_order"},
    {"an interaction model's coefficients, and each input's label saying whose mean and sd follow",
     "For y = 2*x1 + 3*x2 + 1.5*x1*x2 with independent inputs, x1 having mean 1 and sd 0.5 and x2 mean 2 and sd 0.3, "
     "what's the first-order Sobol index of x1?",
     "sobol_indices_interaction_model", R"({"a1":2.0,"a2":3.0,"a12":1.5,"mean1":1.0,"sd1":0.5,"mean2":2.0,"sd2":0.3})",
     "S1"},
    {"a polynomial, constant first, its signs no operation asked for",
     "X is normal with mean 2 and sd 0.5. What is the exact variance of Y = 1 + 3X + X^2?",
     "polynomial_of_normal_moments", R"({"coefficients":[1.0,3.0,1.0],"mean":2.0,"sd":0.5})", "variance"},
    {"of two lists, only the one that sums to 1 can be the partition's probabilities, whatever the order",
     "Use the law of total probability: defect rates 0.02, 0.03 and 0.05 for parts whose shares are 0.5, 0.3 and 0.2.",
     "total_probability", R"({"priors":[0.5,0.3,0.2],"conditionals":[0.02,0.03,0.05]})", "p_b"},
    {"a plural asks for the output whose meaning is plural",
     "Three hypotheses have prior probabilities 0.2, 0.5 and 0.3 and the data have likelihoods 0.6, 0.1 and 0.3 under "
     "them. What are the posterior probabilities?",
     "discrete_bayes_posterior", R"({"priors":[0.2,0.5,0.3],"likelihoods":[0.6,0.1,0.3]})", "posterior"},
    {"each outcome with its chance, a loss negative",
     "A gamble pays $1000 with probability 0.6 or loses $200 with probability 0.4. For an exponential utility with "
     "risk tolerance $500, what's the certainty equivalent?",
     "certainty_equivalent_exponential_utility",
     R"({"outcomes":[1000.0,-200.0],"probabilities":[0.6,0.4],"risk_tolerance":500.0})", "certainty_equivalent"},
    {"a Jeffreys interval for a defect rate",
     "3 of 150 inspected items were defective. Compute the 95% Jeffreys interval for the defect rate.",
     "jeffreys_interval", R"({"successes":3,"trials":150,"level":0.95})", "lower"},
    {"a count of things described in two words, out of a whole",
     "3 defective units out of 50 inspected - what's the Jeffreys interval for the defect rate?", "jeffreys_interval",
     R"({"successes":3,"trials":50})", "lower"},
    {"a count among a whole",
     "Starting from Beta(2, 2), we saw 14 conversions among 40 visitors. What's the posterior probability that the "
     "conversion rate is above 0.3?",
     "beta_posterior_tail_probability", R"({"alpha":2.0,"beta":2.0,"threshold":0.3,"successes":14,"trials":40})",
     "prob_above"},
    {"the null's value written after 'null'",
     "62 successes out of 100 trials. What is the Bayes factor BF10 for the point null p = 0.5 with a Beta(1, 1) prior "
     "under the alternative?",
     "bayes_factor_point_null_binomial", R"({"successes":62,"trials":100,"p0":0.5,"alpha":1.0,"beta":1.0})", ""},
    {"X and Y label whose mean and sd follow",
     "X has mean 10 and sd 2, Y has mean 5 and sd 1, independent normals. What is the exact sd of the product?",
     "product_of_normals_exact_moments", R"({"mean_x":10.0,"sd_x":2.0,"mean_y":5.0,"sd_y":1.0})", ""},
    {"'how likely' asks for a probability; 'i' starts what it is about",
     "disease prevalence is 1 in 500, the test has 99% sensitivity and 97% specificity. if i test positive how likely "
     "is it that i actually have the disease?",
     "diagnostic_test_predictive_values", R"({"prevalence":0.002,"sensitivity":0.99,"specificity":0.97})", "ppv"},
    {"'the chance' asks for a probability, and a pronoun ends the asked phrase",
     "my belief about her free throw percentage is Beta(8, 3). what's the chance she makes exactly 4 of her next 5 "
     "shots?",
     "beta_binomial_predictive", R"({"alpha":8.0,"beta":3.0,"future_trials":5,"future_successes":4})", "probability"},
    {"a family's parameters written with their names inside the bracket",
     "Posterior for λ is Gamma(shape 15, rate 4). Give the central 99% credible interval.", "gamma_credible_interval",
     R"({"shape":15.0,"rate":4.0,"level":0.99})", "lower"},
    {"named out of the family's order, each number goes by its own name",
     "Posterior for λ is Gamma(rate 4, shape 15). Give the central 99% credible interval.", "gamma_credible_interval",
     R"({"shape":15.0,"rate":4.0,"level":0.99})", "lower"},
    {"the same with '=', which the symbol rule does not read a second time",
     "Posterior for λ is Gamma(shape = 15, rate = 4). Give the central 99% credible interval.",
     "gamma_credible_interval", R"({"shape":15.0,"rate":4.0,"level":0.99})", "lower"},
    {"without a question verb, the phrase after the last colon is what is asked, not the name before it",
     "Ishigami function, a = 5, b = 0.2: total-effect index of x3?", "sobol_indices_ishigami", R"({"a":5.0,"b":0.2})",
     "ST3"},
    // A word before the name that says other outputs keeps the name from meaning the primary one; the
    // one name the clause says in full, not shared by the other inputs' indices, is the result.
    {"a name said in full that no other result shares",
     "Ishigami function with a = 5 and b = 0.2. What total-effect index should it report for x3?",
     "sobol_indices_ishigami", R"({"a":5.0,"b":0.2})", "ST3"},
    {"a list whose numbers carry one unit; the list no word describes takes the one required input left",
     "I'm adding three lengths: 12.3 cm, 4.5 cm and 7.8 cm with independent standard uncertainties 0.2, 0.1 and 0.3 "
     "cm. What's the total and its uncertainty?",
     "uncertainty_sum", R"({"values":[12.3,4.5,7.8],"uncertainties":[0.2,0.1,0.3]})", "value"},
    {"labelled rows with a word before the next label",
     "Morris screening with step delta = 0.25. Model outputs along trajectory 1: 10, 12, 11, 15; along trajectory 2: "
     "8, 9, 9.5, 12. Compute mu* for each input.",
     "morris_elementary_effects", R"({"outputs":[[10.0,12.0,11.0,15.0],[8.0,9.0,9.5,12.0]],"delta":0.25})", "mu_star"},
    {"an asked word that the asked output says and a twin's outputs do not ('overall') tells them apart",
     "Machines A, B and C make 45%, 35% and 20% of a factory's output, with defect rates of 2%, 3% and 6% "
     "respectively. What is the overall probability that a randomly picked item is defective?",
     "total_probability", R"({"priors":[0.45,0.35,0.2],"conditionals":[0.02,0.03,0.06]})", "p_b"},
    {"payoffs told in sentences, each state's probability by its label",
     "Market goes up with probability 0.6 and down with probability 0.4. Stocks pay 100 if up and -40 if down, bonds "
     "pay 50 and 20, cash pays 10 either way. Which option has the highest expected value?",
     "expected_value_decision", R"({"payoffs":[[100.0,-40.0],[50.0,20.0],[10.0,10.0]],"probabilities":[0.6,0.4]})",
     "best_action"},
    {"payoffs by numbered states, one the same in both",
     "Payoff table: action A gives 200 in state 1 and -50 in state 2, action B gives 80 in both states. The state "
     "probabilities are 0.3 and 0.7. What is the expected value of perfect information?",
     "expected_value_of_perfect_information", R"({"payoffs":[[200.0,-50.0],[80.0,80.0]],"probabilities":[0.3,0.7]})",
     "evpi"},
    {"a word right before the next number names that number, not the one before it",
     "mean 0.3 sd 0.1: what beta distribution matches?", "beta_prior_from_mean_sd", R"({"mean":0.3,"sd":0.1})",
     "alpha"},
    {"'the third input' is x3, and the phrase after the colon is what is asked",
     "Ishigami function, a = 5, b = 0.2: total-effect index of the third input?", "sobol_indices_ishigami",
     R"({"a":5.0,"b":0.2})", "ST3"},
    // Events' probabilities written in notation, the asked result too.
    {"P(A), P(B|A) and P(B|not A), asking P(A|B)", "P(A) = 0.01, P(B|A) = 0.9 and P(B|not A) = 0.05. Find P(A|B).",
     "bayes_theorem", R"({"p_a":0.01,"p_b_given_a":0.9,"p_b_given_not_a":0.05})", "p_a_given_b"},
    {"other letters, a complement written with a prime", "P(D) = 0.02, P(T|D) = 0.95, P(T|D') = 0.1. What is P(D|T)?",
     "bayes_theorem", R"({"p_a":0.02,"p_b_given_a":0.95,"p_b_given_not_a":0.1})", "p_a_given_b"},
    {"asking the complement's probability", "P(A) = 0.01, P(B|A) = 0.9 and P(B|not A) = 0.05. Find P(not A|B).",
     "bayes_theorem", R"({"p_a":0.01,"p_b_given_a":0.9,"p_b_given_not_a":0.05})", "p_not_a_given_b"},
    {"asking the total probability", "P(A) = 0.01, P(B|A) = 0.9 and P(B|not A) = 0.05. What is P(B)?", "bayes_theorem",
     R"({"p_a":0.01,"p_b_given_a":0.9,"p_b_given_not_a":0.05})", "p_b"},
    {"'each model' asks for the output that lists them",
     "Models M1, M2 and M3 have log marginal likelihoods of -120.4, -118.9 and -121.7, with prior probabilities 0.5, "
     "0.25 and 0.25. What posterior probability does each model get?",
     "posterior_model_probabilities", R"({"log_evidences":[-120.4,-118.9,-121.7],"priors":[0.5,0.25,0.25]})",
     "posterior"},
    {"a prior centred at the null's value says that value again",
     "n = 25, sample mean 10.4, known sigma = 2. Test H0: mu = 10 against H1 where mu has a normal prior centred at 10 "
     "with sd 1. what is BF01?",
     "bayes_factor_normal_mean", R"({"sample_mean":10.4,"n":25.0,"sigma":2.0,"mu0":10.0,"prior_sd":1.0})", "bf01"},
    {"'the next one' ends the asked phrase",
     "laplace's rule of succession: 7 out of 10 worked so far, what's the chance the next one works?",
     "rule_of_succession", R"({"successes":7,"trials":10})", "p_next"},
    {"'how wide' asks for the width",
     "how wide is the 95% highest density interval of a gamma with shape 4 and rate 2?", "gamma_hdi",
     R"({"shape":4.0,"rate":2.0,"level":0.95})", "width"},
    {"'fit' orders, 'tell me' asks",
     "Our clinician expects a response rate of 45% ± 12% (that's a standard deviation). Fit a beta prior and tell me "
     "alpha.",
     "beta_prior_from_mean_sd", R"({"mean":0.45,"sd":0.12})", "alpha"},
    {"'sd' says which of the standard deviations",
     "normal approximation to a beta(30, 20) posterior around its mode (laplace) - what sd does the normal have?",
     "laplace_approximation_beta", R"({"alpha":30.0,"beta":20.0})", "laplace_sd"},
    {"'indices' are indexes",
     "Linear model y = 3 x1 - 2 x2 + 0.5 x3 with independent inputs whose sds are 1, 2 and 4. What's the Sobol index "
     "of each input?",
     "sobol_indices_linear_model", R"({"coefficients":[3.0,-2.0,0.5],"sds":[1.0,2.0,4.0]})", "first_order"},
    {"rows labelled A, B, C are one matrix; 'A:' before a row is no symbol's value; 'which decision' asks which",
     "Payoffs across the market states - decision A: 50, 20, -10; decision B: 30, 25, 15; decision C: 80, 0, -40. "
     "Which decision does the Hurwicz criterion pick with an optimism coefficient of 0.6?",
     "decision_criteria_under_uncertainty",
     R"({"payoffs":[[50.0,20.0,-10.0],[30.0,25.0,15.0],[80.0,0.0,-40.0]],"criterion":"hurwicz","optimism":0.6})",
     "best_action"},
    {"numbered labels of a run of items (H1, H2, H3) ask about nothing",
     "hypotheses H1, H2, H3 with priors 0.6, 0.25, 0.15. likelihood of the data under each is 0.2, 0.5, 0.9. "
     "posterior probabilities?",
     "discrete_bayes_posterior", R"({"priors":[0.6,0.25,0.15],"likelihoods":[0.2,0.5,0.9]})", "posterior"},
    {"actions' and states' numbers are labels; 'state' after 'of' is a noun, not the verb that asks",
     "Action 1 pays 100 in state 1 and -20 in state 2; action 2 pays 30 in state 1 and 40 in state 2. At what "
     "probability of state 1 are the two actions equally good?",
     "break_even_probability", R"({"payoffs":[[100.0,-20.0],[30.0,40.0]]})", "break_even"},
    {"outcomes with one chance for each",
     "with log utility, what's the risk premium for a gamble that leaves me with wealth 50000 or 150000, each with "
     "probability 0.5?",
     "certainty_equivalent_log_utility", R"({"outcomes":[50000.0,150000.0],"probabilities":[0.5,0.5]})",
     "risk_premium"},
    {"an input's mean and sd in brackets after its label, with 'variance' said later about something else",
     "For y = 2*x1 + 1.5*x2 + 0.5*x1*x2 with independent x1 (mean 1, sd 0.5) and x2 (mean 3, sd 2), what is the "
     "interaction index S12 of the variance?",
     "sobol_indices_interaction_model", R"({"a1":2.0,"a2":1.5,"a12":0.5,"mean1":1.0,"sd1":0.5,"mean2":3.0,"sd2":2.0})",
     "S12"},
    {"LR- and LR+: a name with its sign, as the output is named in brackets",
     "What's the LR- for a test with 88% sensitivity and 75% specificity?", "likelihood_ratios",
     R"({"sensitivity":0.88,"specificity":0.75})", "lr_negative"},
    {"the same with a plus sign, which is no operation asked for",
     "What's the LR+ for a test with 88% sensitivity and 75% specificity?", "likelihood_ratios",
     R"({"sensitivity":0.88,"specificity":0.75})", "lr_positive"},
    {"'testing' ends the asked phrase: the symbol before it is what is asked",
     "62 successes out of 100 trials. BF10 testing the point null p = 0.5 against a Beta(1, 1) prior under H1?",
     "bayes_factor_point_null_binomial", R"({"successes":62,"trials":100,"p0":0.5,"alpha":1.0,"beta":1.0})", "bf10"},
    {"'now' asks for the posterior",
     "the bayes factor came out at BF10 = 6 and i'd given H1 a prior probability of 20%. how probable is H1 now?",
     "posterior_from_bayes_factor", R"({"bayes_factor":6.0,"prior":0.2})", "posterior"},
    {"rows told by 'for the first ...' and 'for the second'",
     "Morris screening with step delta = 0.25. Trajectory outputs: 1.0, 1.8, 1.2, 2.9 for the first trajectory and "
     "2.0, 2.6, 2.1, 4.1 for the second. mu* for each input?",
     "morris_elementary_effects", R"({"outputs":[[1.0,1.8,1.2,2.9],[2.0,2.6,2.1,4.1]],"delta":0.25})", "mu_star"},
    {"a second question that only points back at the first asks another result of the same thing",
     "Losses [[0, 8], [5, 1]] with state probabilities 0.3 and 0.7: which action is the Bayes action, and what is its "
     "expected loss?",
     "bayes_action_minimum_expected_loss", R"({"losses":[[0,8],[5,1]],"probabilities":[0.3,0.7]})", "bayes_action"},
    {"'the highest expected value' says what 'best' says, telling the payoff decision from the Bayes action",
     "Payoff table [[120, -30], [20, 20]] with state probabilities 0.55 and 0.45. Which action has the highest "
     "expected "
     "value?",
     "expected_value_decision", R"({"payoffs":[[120,-30],[20,20]],"probabilities":[0.55,0.45]})", "best_action"},
    {"words several list inputs share ('stratum', 'sample') do not tell the lists apart; their own words do",
     "Strata weights 0.7 and 0.3, stratum sample means 40 and 52, sample standard deviations 6 and 9, sample sizes 35 "
     "and 15. What is the standard error of the stratified estimate?",
     "stratified_sampling_estimate", R"({"weights":[0.7,0.3],"means":[40.0,52.0],"sds":[6.0,9.0],"sizes":[35.0,15.0]})",
     "standard_error"},
    {"the one number left goes to the one input left when the input that rivalled it took a number named far better",
     "Known sigma 3; a sample of 16 averages 21.5. H0: mu = 20; under H1 mu gets a normal prior centred at 20 with "
     "standard deviation 2. What is the Bayes factor BF10?",
     "bayes_factor_normal_mean", R"({"sample_mean":21.5,"n":16,"sigma":3.0,"mu0":20.0,"prior_sd":2.0})", "bf10"},
    {"a value after 'a prior centred on the null value with' belongs to the prior",
     "Bayes factor for a normal mean: sample mean 52 from n = 36, known σ = 6, null μ = 50, and under the alternative "
     "μ gets a normal prior centred on the null value with sd 4.",
     "bayes_factor_normal_mean", R"({"sample_mean":52.0,"n":36.0,"sigma":6.0,"mu0":50.0,"prior_sd":4.0})", "bf10"},
    {"the subject of 'is' names the number, though its own words stop at 'of'",
     "The Bayes factor in favour of the alternative is 3.2 and H1 had a prior probability of 0.25. What is the "
     "posterior probability of H1?",
     "posterior_from_bayes_factor", R"({"bayes_factor":3.2,"prior":0.25})", "posterior"},
    {"what an order is for names its result",
     "Use the maximin criterion to choose an action from the payoffs [[40, -10], [15, 12]].",
     "decision_criteria_under_uncertainty", R"({"payoffs":[[40,-10],[15,12]],"criterion":"maximin"})", "best_action"},
    {"the asking verb 'state' is no word of another capability",
     "Beta(30, 12) posterior, Laplace approximation. State the mode.", "laplace_approximation_beta",
     R"({"alpha":30.0,"beta":12.0})", "mode"},
    {"an operation that the asked result is written with asks nothing else",
     "A beta prior with mean 0.4 and standard deviation 0.1: what is its prior sample size alpha + beta?",
     "beta_prior_from_mean_sd", R"({"mean":0.4,"sd":0.1})", "prior_sample_size"},
    {"'a sample of n = 9 has mean 1.5': the sample owns the mean past its size",
     "The prior for mu is normal with mean 0 and standard deviation 2. A sample of n = 9 has mean 1.5 and the known "
     "sigma is 3. What is the posterior mean?",
     "normal_normal_summary", R"({"prior_mean":0.0,"prior_sd":2.0,"sigma":3.0,"sample_mean":1.5,"n":9.0})",
     "posterior_mean"},
    {"'which action maximises ...': the verb ends the asked noun, and 'maximises' says 'best'",
     "Payoffs [[30, -5], [10, 10]] with state probabilities 0.4 and 0.6. Which action maximises the expected payoff?",
     "expected_value_decision", R"({"payoffs":[[30,-5],[10,10]],"probabilities":[0.4,0.6]})", "best_action"},
    {"'7 events in 40 trials': a count in its whole, 'in' before what the trials are",
     "Compute the 90% Jeffreys interval for 7 events in 40 trials.", "jeffreys_interval",
     R"({"successes":7,"trials":40,"level":0.9})", "lower"},
    {"'equal prior weights' says the optional input's own default",
     "Two models have log marginal likelihoods -50.2 and -48.7. With equal prior weights, what are the posterior model "
     "probabilities?",
     "posterior_model_probabilities", R"({"log_evidences":[-50.2,-48.7]})", "posterior"},
    {"odds written 5:2", "What probability corresponds to odds of 5:2 in favour?", "odds_to_probability",
     R"({"odds":2.5})", "probability"},
    {"an interaction written as the product '1.2 x1 x2'",
     "y = 2 x1 + 0.5 x2 + 1.2 x1 x2, where x1 has mean 0 and sd 1 and x2 has mean 1 and sd 2, independent. What is the "
     "interaction Sobol index S12?",
     "sobol_indices_interaction_model", R"({"a1":2.0,"a2":0.5,"a12":1.2,"mean1":0.0,"sd1":1.0,"mean2":1.0,"sd2":2.0})",
     "S12"},
    {"notation right before each name of the bar describes it, and the bar written '‖' orders them",
     "What is the information gain from a Beta(2, 2) prior to a Beta(12, 6) posterior, KL(posterior ‖ prior)?",
     "kl_divergence_beta", R"({"alpha1":12.0,"beta1":6.0,"alpha2":2.0,"beta2":2.0})", "kl"},
    {"what follows a dash set apart by spaces is asked",
     "laplace approx of a beta(3.5, 7) density - sd of the approximating normal?", "laplace_approximation_beta",
     R"({"alpha":3.5,"beta":7.0})", "laplace_sd"},
    {"what follows the colon is asked though it states a level",
     "Gaussian approximation of Beta(30, 10) at the mode: upper end of the 90% interval?", "laplace_approximation_beta",
     R"({"alpha":30.0,"beta":10.0,"level":0.9})", "upper"},
    {"'into odds in favour': the words after 'in' belong to the asked result, not to the number",
     "Convert a probability of 0.35 into odds in favour.", "probability_to_odds", R"({"probability":0.35})", "odds"},
    {"what follows an arrow is asked, and the arrow ends the words of the number before it",
     "mean 0.3 sd 0.1 -> beta prior?", "beta_prior_from_mean_sd", R"({"mean":0.3,"sd":0.1})", ""},
    {"an output named by a word too common to weigh ('point')",
     "point with index 7 of the halton sequence in dimension 3", "halton_point", R"({"index":7,"dimension":3})",
     "point"},
    {"counts each named by a word of its own are one list",
     "With a Dirichlet(1, 1, 1) prior I counted 5 apples, 9 pears and 2 plums. What are the posterior means?",
     "dirichlet_multinomial_posterior", R"({"alpha":[1,1,1],"counts":[5.0,9.0,2.0]})", "posterior_means"},
    {"the asked result written as a comparison in notation, its labels past their prefixes",
     "P(A > B) if p_A ~ Beta(30, 70) and p_B ~ Beta(25, 75)?", "ab_test_probability_beta",
     R"({"alpha_a":30.0,"beta_a":70.0,"alpha_b":25.0,"beta_b":75.0})", "prob_a_greater"},
    {"'23 of its 25 attempts': a count of its whole past a possessive",
     "The pump started on 23 of its 25 attempts. By the rule of succession, what is the chance it starts next time?",
     "rule_of_succession", R"({"successes":23,"trials":25})", "p_next"},
    {"numbers set apart by spaces alone are one list",
     "gamma prior shape 2 rate 1 on a poisson rate, observed counts 3 0 4 2. MAP estimate of the rate?",
     "map_gamma_poisson", R"({"shape":2.0,"rate":1.0,"counts":[3.0,0.0,4.0,2.0]})", "map"},
    {"an operation written in the asked result's own meaning names it: the uncertainty of a/b",
     "a = 6.0 ± 0.2 and b = 2.0 ± 0.1 with correlation 0.3 between them. What is the uncertainty of a/b?",
     "uncertainty_product_correlated", R"({"a":6.0,"ua":0.2,"b":2.0,"ub":0.1,"rho":0.3})", "u_quotient"},
    {"'against' ends what the asked result is of",
     "45 successes out of 80 trials. Compute the Bayes factor of the alternative against the point null p = 0.5, using "
     "a Beta(1, 1) prior on p under the alternative.",
     "bayes_factor_point_null_binomial", R"({"successes":45,"trials":80,"p0":0.5,"alpha":1.0,"beta":1.0})", "bf10"},
    {"'Work out' orders",
     "A test has 75% sensitivity and 92% specificity. Work out its positive and negative likelihood ratios.",
     "likelihood_ratios", R"({"sensitivity":0.75,"specificity":0.92})", "lr_positive"},
    {"'Var(y)' says variance",
     "y = 2 x1 + 1 x2 + 0.5 x1 x2, where x1 has mean 0 and sd 1 and x2 has mean 1 and sd 0.5, independent. What share "
     "of "
     "Var(y) is due to the x1-x2 interaction?",
     "sobol_indices_interaction_model", R"({"a1":2.0,"a2":1.0,"a12":0.5,"mean1":0.0,"sd1":1.0,"mean2":1.0,"sd2":0.5})",
     "S12"},
    {"a row's number before its colon labels the row",
     "Morris screening with step delta = 0.5: trajectory 1: 1.0, 1.4, 0.9; trajectory 2: 2.0, 2.2, 1.7. Compute mu* "
     "for "
     "each input.",
     "morris_elementary_effects", R"({"outputs":[[1.0,1.4,0.9],[2.0,2.2,1.7]],"delta":0.5})", "mu_star"},
    {"values labelled 'under the first', 'under the second', ... in that order are one list",
     "Three hypotheses have prior probabilities 0.6, 0.3 and 0.1. The data have likelihood 0.2 under the first, 0.5 "
     "under the second and 0.9 under the third. What are the posterior probabilities of the three hypotheses?",
     "discrete_bayes_posterior", R"({"priors":[0.6,0.3,0.1],"likelihoods":[0.2,0.5,0.9]})", "posterior"},
    {"'16 observations have mean 51': the observations are the sample",
     "Known sigma = 4, and 16 observations have mean 51. The prior for mu is normal with mean 50 and standard "
     "deviation "
     "2. What is the posterior mean?",
     "normal_normal_summary", R"({"prior_mean":50.0,"prior_sd":2.0,"sigma":4.0,"sample_mean":51.0,"n":16})",
     "posterior_mean"},
    {"'a 2-input model' and 'input 1' count and name the model's inputs",
     "Morris screening of a 2-input model with step delta = 0.5. Each trajectory lists the output at the base point, "
     "then after raising input 1, then after raising input 2: trajectory 1: 1.0, 1.4, 0.9; trajectory 2: 2.0, 2.2, "
     "1.7. Compute mu* for each input.",
     "morris_elementary_effects", R"({"outputs":[[1.0,1.4,0.9],[2.0,2.2,1.7]],"delta":0.5})", "mu_star"},
    {"'wins' ends the asked noun",
     "Maximin criterion for the payoff matrix [[30, 5], [12, 10], [40, -20]] (rows = actions). Which action wins?",
     "decision_criteria_under_uncertainty", R"({"payoffs":[[30,5],[12,10],[40,-20]],"criterion":"maximin"})",
     "best_action"},
    {"'nothing otherwise' is an outcome of 0 with the rest of the chance",
     "A gamble pays $500 with probability 0.4 and nothing otherwise. With exponential utility and a risk tolerance of "
     "$1000, what is its certainty equivalent?",
     "certainty_equivalent_exponential_utility",
     R"({"outcomes":[500.0,0.0],"probabilities":[0.4,0.6],"risk_tolerance":1000.0})", "certainty_equivalent"},
    {"'probability 0.5 each' after the outcomes gives each that chance",
     "With log utility, what's the certainty equivalent of ending up with wealth 20000 or 80000, probability 0.5 each?",
     "certainty_equivalent_log_utility", R"({"outcomes":[20000.0,80000.0],"probabilities":[0.5,0.5]})",
     "certainty_equivalent"},
    {"an event's chance told as a story: the lone chance is P(A), the pair P(B|A) then P(B|not A)",
     "About 20% of my email is spam. The word 'deal' appears in 50% of spam emails but only 5% of normal ones. If an "
     "email contains 'deal', what's the probability it's spam?",
     "bayes_theorem", R"({"p_a":0.2,"p_b_given_a":0.5,"p_b_given_not_a":0.05})", "p_a_given_b"},
    {"the rate asked to be the higher is named before its own distribution",
     "Store X's weekly rate has posterior Gamma(shape 20, rate 5) and store Y's has Gamma(shape 30, rate 6). How "
     "likely "
     "is it that store Y's rate is the higher one?",
     "probability_rate_greater_gamma", R"({"shape1":20.0,"rate1":5.0,"shape2":30.0,"rate2":6.0})", "prob_2_greater"},
    {"the rate asked to be the higher, named by a word of its own",
     "The north site's rate is Gamma(shape 12, rate 3), the south site's is Gamma(shape 9, rate 3). How likely is it "
     "that the north site has the higher rate?",
     "probability_rate_greater_gamma", R"({"shape1":12.0,"rate1":3.0,"shape2":9.0,"rate2":3.0})", "prob_1_greater"},
    {"the states' chances written P(label) = value, in order",
     "Loss matrix with rows a1, a2 and columns theta1, theta2: [[0, 6], [3, 1]]. The posterior gives P(theta1) = 0.25 "
     "and P(theta2) = 0.75. Find the Bayes action.",
     "bayes_action_minimum_expected_loss", R"({"losses":[[0,6],[3,1]],"probabilities":[0.25,0.75]})", "bayes_action"},
    {"'under H1 mu ~ N(5, 1)': the prior's sd, its mean the null value",
     "A sample of n = 36 has mean 5.4, with known sigma = 3. H0: mu = 5, and under H1 mu ~ N(5, 1). Find BF10.",
     "bayes_factor_normal_mean", R"({"sample_mean":5.4,"n":36.0,"sigma":3.0,"mu0":5.0,"prior_sd":1.0})", "bf10"},
    {"'against' ends the asked phrase, but not the odds against",
     "If the probability of snow is 0.25, what are the odds against snow?", "probability_to_odds",
     R"({"probability":0.25})", "odds_against"},
    {"'positive on 3 independent tests' counts the positive results",
     "prevalence 1%, sensitivity 0.9, specificity 0.95; the patient is positive on 3 independent tests. what is the "
     "posterior probability of disease?",
     "sequential_test_posterior", R"({"prevalence":0.01,"sensitivity":0.9,"specificity":0.95,"positives":3})",
     "posterior"},
    {"'Out of 120 parts …, 4 had': the whole first, the count after the comma",
     "Out of 120 parts we inspected last month, 4 had a crack. Give me the 95% Jeffreys interval for the crack rate.",
     "jeffreys_interval", R"({"successes":4,"trials":120,"level":0.95})", "lower"},
    {"'goes' ends the asked noun",
     "The certificate for our gauge only says it is good to ±0.05 mm. Treating that as a rectangular distribution, "
     "what "
     "standard uncertainty goes in my budget?",
     "type_b_standard_uncertainty", R"({"half_width":0.05,"distribution":"rectangular"})", "standard_uncertainty"},
    {"the label before 'better than' is the one asked to be the greater",
     "Version A's click rate has a Beta(60, 940) posterior and version B's has Beta(75, 925). How likely is it that A "
     "really does better than B?",
     "ab_test_probability_beta", R"({"alpha_a":60.0,"beta_a":940.0,"alpha_b":75.0,"beta_b":925.0})", "prob_a_greater"},
    {"a title before a colon does not name the list after the words that do",
     "Stratified sample: weights 0.5, 0.3, 0.2; means 10, 12, 15; sds 2, 3, 4; sizes 20, 15, 10. What is the "
     "stratified estimate?",
     "stratified_sampling_estimate",
     R"({"weights":[0.5,0.3,0.2],"means":[10.0,12.0,15.0],)"
     R"("sds":[2.0,3.0,4.0],"sizes":[20.0,15.0,10.0]})",
     "estimate"},
    {"a normal written with its variance squared, each labelled by its variable",
     "Let y = 1.5 x1 + 2 x2 + 0.8 x1 x2 with independent x1 ~ N(1, 0.5^2) and x2 ~ N(0, 1). Find the Sobol "
     "interaction index S12.",
     "sobol_indices_interaction_model", R"({"a1":1.5,"a2":2.0,"a12":0.8,"mean1":1.0,"sd1":0.5,"mean2":0.0,"sd2":1.0})",
     "S12"},
    {"an exercise's number is no value, H0 in Greek, the prior squared, 'report' orders",
     "Exercise 4.3: n = 25 observations from a normal population with known \u03c3 = 10 have mean 104. Test H0: "
     "\u03bc = 100 against H1: \u03bc ~ N(100, 5^2). Report BF01.",
     "bayes_factor_normal_mean", R"({"sample_mean":104.0,"n":25.0,"sigma":10.0,"mu0":100.0,"prior_sd":5.0})", "bf01"},
    {"a word two inputs share does not outweigh the words that tell them apart",
     "Beta(8, 4) posterior, 5 future trials, 3 future successes: what is the predictive probability?",
     "beta_binomial_predictive", R"({"alpha":8.0,"beta":4.0,"future_trials":5,"future_successes":3})", "probability"},
    {"a bound in the asked clause names the output that says it",
     "From a Beta(8, 4) posterior, what is the probability of at most 3 successes in 5 future trials?",
     "beta_binomial_predictive", R"({"alpha":8.0,"beta":4.0,"future_trials":5,"future_successes":3})", "prob_at_most"},
    {"'I only need' orders, and the upper end is the upper limit",
     "Out of 250 units, 3 were defective. I only need the upper end of the 99% Jeffreys interval for the defect "
     "rate.",
     "jeffreys_interval", R"({"successes":3,"trials":250,"level":0.99})", "upper"},
    {"the second order of a sentence says what is given; a beta's shape parameters in words",
     "The posterior for a survival probability is a beta distribution with shape parameters 6 and 3. Build its "
     "Laplace approximation and report the upper end of the approximate 95% interval.",
     "laplace_approximation_beta", R"({"alpha":6.0,"beta":3.0,"level":0.95})", "upper"},
    {"the subject of 'is about 25%' names it",
     "Pre-test probability of DVT for this patient is about 25%, and a positive D-dimer carries a likelihood ratio "
     "of 1.8. What's her post-test probability?",
     "posterior_from_likelihood_ratio", R"({"prior":0.25,"likelihood_ratio":1.8})", "posterior"},
    {"the Bayes factor in favour of the null; a prior 'normal around' the null value",
     "Our gauge has a known measurement sd of 10. We took 25 readings and their mean was 104. Testing H0: "
     "\u03bc = 100 against an alternative where \u03bc is normal around 100 with prior sd 5, what's the Bayes "
     "factor in favour of the null?",
     "bayes_factor_normal_mean", R"({"sample_mean":104.0,"n":25,"sigma":10.0,"mu0":100.0,"prior_sd":5.0})", "bf01"},
    {"uncertainties written u(a), the standard uncertainty of a quotient",
     "Find the standard uncertainty of a/b where a = 12.0 with u(a) = 0.3, b = 4.0 with u(b) = 0.2, and a and b "
     "have correlation coefficient 0.5.",
     "uncertainty_product_correlated", R"({"a":12.0,"ua":0.3,"b":4.0,"ub":0.2,"rho":0.5})", "u_quotient"},
    {"the subject of 'came out as' names the number",
     "my bayes factor for H1 over H0 came out as 6.5 and I'd given H1 a prior probability of 20%. whats the "
     "posterior probability of H1?",
     "posterior_from_bayes_factor", R"({"bayes_factor":6.5,"prior":0.2})", "posterior"},
    {"'how probable is it now' asks for what the question is about",
     "The Bayes factor for H1 over H0 came out as 6. If I gave H1 only a 20% chance beforehand, how probable is it "
     "now?",
     "posterior_from_bayes_factor", R"({"bayes_factor":6.0,"prior":0.2})", "posterior"},
    {"the words of the capability's name say what the question is about, not which result a number is",
     "What's the second shape parameter (beta) of a beta prior whose mean is 20% and standard deviation is 5%?",
     "beta_prior_from_mean_sd", R"({"mean":0.2,"sd":0.05})", "beta"},
    {"a colon after a number opens the next item",
     "Using c as a control variate with known mean 1: y = 3.1, 2.8, 3.6, 3.3, 2.9 and c = 1.05, 0.92, 1.21, 1.10, "
     "0.95. What's the control-variate estimate of E[y]?",
     "control_variate_estimate", R"({"y":[3.1,2.8,3.6,3.3,2.9],"c":[1.05,0.92,1.21,1.1,0.95],"control_mean":1.0})",
     "estimate"},
    {"'Estimate E[y]' orders the estimate",
     "Control variate: the control has known mean 1. Simulated y = 2.1, 2.5, 1.9, 2.8, 2.3 and matching control "
     "draws c = 0.9, 1.2, 0.8, 1.4, 1.0. Estimate E[y] using the control.",
     "control_variate_estimate", R"({"y":[2.1,2.5,1.9,2.8,2.3],"c":[0.9,1.2,0.8,1.4,1.0],"control_mean":1.0})",
     "estimate"},
    {"'21 of them' counts out of the number before it",
     "We treated 30 patients with the new regimen and 21 of them responded. With a uniform Beta(1,1) prior on the "
     "response rate, what is the posterior probability that the true response rate is above 60%?",
     "beta_posterior_tail_probability", R"({"alpha":1.0,"beta":1.0,"threshold":0.6,"successes":21,"trials":30})",
     "prob_above"},
    {"'51 of the 60 I planted'; 'the probability the true rate is above' without its 'that'",
     "I'm trialling a new barley seed: 51 of the 60 I planted sprouted. Starting from a flat Beta(1, 1) prior on the "
     "germination rate, what's the probability the true rate is above 80%?",
     "beta_posterior_tail_probability", R"({"alpha":1.0,"beta":1.0,"threshold":0.8,"successes":51,"trials":60})",
     "prob_above"},
    {"'ends up' is a verb, not the end of an interval",
     "I fitted three forecasting models and their log evidences are -102.3, -100.1 and -101.7. My prior weights on "
     "them are 0.5, 0.25 and 0.25. Which model ends up most probable?",
     "posterior_model_probabilities", R"({"log_evidences":[-102.3,-100.1,-101.7],"priors":[0.5,0.25,0.25]})",
     "best_model"},
    {"a triple in brackets is no point written as a pair",
     "Let (p1, p2, p3) ~ Dirichlet(2, 2, 2) and suppose we observe the category counts (15, 9, 6). Find the "
     "posterior mean of each category probability.",
     "dirichlet_multinomial_posterior", R"({"alpha":[2,2,2],"counts":[15,9,6]})", "posterior_means"},
    {"the label before 'higher than' with its 's is the one asked to be the greater",
     "A/B test posteriors: A ~ Beta(45, 955), B ~ Beta(62, 938). Probability that A's rate is higher than B's?",
     "ab_test_probability_beta", R"({"alpha_a":45.0,"beta_a":955.0,"alpha_b":62.0,"beta_b":938.0})", "prob_a_greater"},
    {"rates labelled by capitals in the order first named; the second asked to be the higher",
     "Call centre A's call rate has a gamma posterior with shape 45 and rate 10; centre B's has shape 38 and rate 9. "
     "What's the probability that B's rate is higher than A's?",
     "probability_rate_greater_gamma", R"({"shape1":45.0,"rate1":10.0,"shape2":38.0,"rate2":9.0})", "prob_2_greater"},
    {"the one list left goes to the one input left when its rival took a list named clearly better",
     "Three competing models fitted to the same data have log marginal likelihoods (natural log) of -112.4, -110.9 "
     "and -113.7. With prior model probabilities of 0.5, 0.3 and 0.2 respectively, calculate the posterior "
     "probability of each model.",
     "posterior_model_probabilities", R"({"log_evidences":[-112.4,-110.9,-113.7],"priors":[0.5,0.3,0.2]})",
     "posterior"},
    {"a list no word names that sums to 1 is the weights; a list named by shared words alone is the one left",
     "We surveyed farms in three regions that make up 50%, 30% and 20% of the acreage. Average yields came out at "
     "6.2, 5.1 and 7.4 t/ha with standard deviations of 1.1, 0.9 and 1.6, from samples of 40, 25 and 20 farms. "
     "What's the standard error of the stratified estimate of mean yield?",
     "stratified_sampling_estimate",
     R"({"weights":[0.5,0.3,0.2],"means":[6.2,5.1,7.4],"sds":[1.1,0.9,1.6],"sizes":[40.0,25.0,20.0]})",
     "standard_error"},
    {"'29 of whom' counts out of the number before it",
     "A new drug is given to 40 patients, 29 of whom respond. With a uniform Beta(1, 1) prior on the response rate, "
     "compute the posterior probability that the response rate exceeds 0.6.",
     "beta_posterior_tail_probability", R"({"alpha":1.0,"beta":1.0,"threshold":0.6,"successes":29,"trials":40})",
     "prob_above"},
    {"'a probability of pulmonary embolism of 25%': the whole phrase names the number",
     "A clinician estimates a pre-test probability of pulmonary embolism of 25%. A D-dimer result has a likelihood "
     "ratio of 0.1. What is the post-test probability of pulmonary embolism?",
     "posterior_from_likelihood_ratio", R"({"prior":0.25,"likelihood_ratio":0.1})", "posterior"},
    {"the subject of 'is around 85%' starts at its own determiner",
     "Our agronomist reckons the germination rate of this seed lot is around 85%, with a standard deviation of about "
     "5 percentage points. If I encode that as a beta prior, what is its beta parameter?",
     "beta_prior_from_mean_sd", R"({"mean":0.85,"sd":0.05})", "beta"},
    {"a value said again by its input's name; 'maximum a posteriori' is the MAP",
     "The number of calls arriving at a help desk per hour is modelled as Poisson with rate \u03bb, and \u03bb is "
     "given a Gamma(3, 1) prior (shape 3, rate 1). Over six hours the desk received 4, 7, 5, 3, 6 and 5 calls. Find "
     "the maximum a posteriori estimate of \u03bb.",
     "map_gamma_poisson", R"({"shape":3.0,"rate":1.0,"counts":[4.0,7.0,5.0,3.0,6.0,5.0]})", "map"},
    {"a word of the asked clause that only the asked output says tells twins apart",
     "Parts come from three suppliers who provide 50%, 30% and 20% of our stock, with defect rates of 1%, 2% and 3%. "
     "What's the probability that a randomly picked part is defective?",
     "total_probability", R"({"priors":[0.5,0.3,0.2],"conditionals":[0.01,0.02,0.03]})", "p_b"},
    {"rows labelled 'Trajectory 1 outputs:' then 'trajectory 2:'; inputs counted off; mu* in Greek",
     "Morris screening with step \u0394 = 0.25 and three inputs, each row being the base point followed by inputs "
     "1, 2 and 3 raised in turn. Trajectory 1 outputs: 2.0, 2.6, 2.4, 3.1; trajectory 2: 1.5, 2.2, 2.1, 2.0; "
     "trajectory 3: 3.0, 3.4, 3.9, 3.5. Compute \u03bc* for each input.",
     "morris_elementary_effects", R"({"outputs":[[2.0,2.6,2.4,3.1],[1.5,2.2,2.1,2.0],[3.0,3.4,3.9,3.5]],"delta":0.25})",
     "mu_star"},
    {"bracketed rows each after its one-word name; the asker's name for the action chosen; a scale",
     "A retailer must choose a small, medium or large order. Payoffs (in $1000s) under low, medium and high demand "
     "are: small [20, 20, 20], medium [10, 35, 35], large [-10, 25, 60]. Demand probabilities are 0.3, 0.5 and 0.2. "
     "Which order size maximizes expected profit?",
     "expected_value_decision", R"({"payoffs":[[20,20,20],[10,35,35],[-10,25,60]],"probabilities":[0.3,0.5,0.2]})",
     "best_action"},
    {"a sentence titled 'Prior ...:'; 'a sample of 16 gave a mean of 56'; the probability a new one is above",
     "Prior on the mean: mean 50, sd 10. Observations have known sd 8; a sample of 16 gave a mean of 56. What's the "
     "probability a new observation will be above 60?",
     "normal_posterior_predictive",
     R"({"prior_mean":50.0,"prior_sd":10.0,"sigma":8.0,"sample_mean":56.0,"n":16,"threshold":60.0})", "prob_above"},
    {"numbers all written in one unit are means and sds of one quantity in that unit",
     "A scale has known measurement sd 2 kg. My prior for the true weight is normal with mean 70 kg and sd 5 kg. A "
     "sample of 4 weighings has mean 72.5 kg. Give the posterior mean of the true weight.",
     "normal_normal_summary", R"({"prior_mean":70.0,"prior_sd":5.0,"sigma":2.0,"sample_mean":72.5,"n":4})",
     "posterior_mean"},
    {"'which option has the smallest expected loss' asks for the action chosen",
     "Losses: [[0, 50], [3, 20], [8, 8]]; probabilities 0.7 and 0.3. Which option has the smallest expected loss?",
     "bayes_action_minimum_expected_loss", R"({"losses":[[0,50],[3,20],[8,8]],"probabilities":[0.7,0.3]})",
     "bayes_action"},
    {"an operation written in Greek letters, as the result's meaning writes it in words",
     "Prior mean 0.2, prior sd 0.08 for a proportion. Prior sample size \u03b1 + \u03b2 of the matching beta?",
     "beta_prior_from_mean_sd", R"({"mean":0.2,"sd":0.08})", "prior_sample_size"},
    {"the standard normal of a capability that works under it and takes no mean or sd",
     "nodes of the 5-point Gauss-Hermite rule for expectations under N(0, 1)?", "gauss_hermite_rule", R"({"n":5})",
     "nodes"},
    {"'estimate the mean of y' orders the capability's estimate",
     "Five runs produced outputs y = 2.1, 2.5, 1.8, 2.9 and 2.4, and a control variable took the values 0.9, 1.2, "
     "0.7, 1.5 and 1.1. The mean of the control is known to be 1. Using the control variate, estimate the mean of y.",
     "control_variate_estimate", R"({"y":[2.1,2.5,1.8,2.9,2.4],"c":[0.9,1.2,0.7,1.5,1.1],"control_mean":1.0})",
     "estimate"},
    {"'under H0 mu = 100' without its colon; a normal prior 'with mean 100' on the null value",
     "Known sigma = 10, and 25 observations have mean 104. Under H0 mu = 100; under H1 mu is normal with mean 100 and "
     "standard deviation 5. What is the Bayes factor BF01 in favour of the null?",
     "bayes_factor_normal_mean", R"({"sample_mean":104.0,"n":25,"sigma":10.0,"mu0":100.0,"prior_sd":5.0})", "bf01"},
    {"'normally distributed around' the null value; the one number left where its rival took a clearer one; the null "
     "hypothesis",
     "A sample of 25 observations from a normal population with known standard deviation \u03c3 = 10 has mean 104. "
     "Test H0: \u03bc = 100 against the alternative H1 under which \u03bc is normally distributed around 100 with "
     "standard deviation 5. Compute the Bayes factor in favour of the null hypothesis, BF01.",
     "bayes_factor_normal_mean", R"({"sample_mean":104.0,"n":25,"sigma":10.0,"mu0":100.0,"prior_sd":5.0})", "bf01"},
    {"'the chance of appendicitis at 40%' names the number by the whole phrase; 'now' asks for the chance after",
     "The doctor puts the chance of appendicitis at 40%. The ultrasound is negative, and a negative result has a "
     "likelihood ratio of 0.1. What's the chance of appendicitis now?",
     "posterior_from_likelihood_ratio", R"({"prior":0.4,"likelihood_ratio":0.1})", "posterior"},
    {"'how different are ... in KL divergence' asks for the divergence",
     "How different are Beta(4, 4) and Beta(2, 6) in KL divergence?", "kl_divergence_beta",
     R"({"alpha1":4.0,"beta1":4.0,"alpha2":2.0,"beta2":6.0})", "kl"},
    {"results told one by one are counted, and 'three times' is their count",
     "Pretest probability of strep is 10%. The patient is tested three times with a test that has sensitivity 80% and "
     "specificity 95%, results positive, negative, positive. Assuming the tests are independent, what's the "
     "probability they have strep now?",
     "sequential_test_posterior",
     R"({"prevalence":0.1,"sensitivity":0.8,"specificity":0.95,"positives":2,"negatives":1})", "posterior"},
    {"'how many nats apart' asks for the divergence as a whole",
     "How many nats apart, in Kullback-Leibler divergence, are a normal with mean 5 and standard deviation 3 and a "
     "normal with mean 4 and standard deviation 3?",
     "kl_divergence_normal", R"({"mean1":5.0,"sd1":3.0,"mean2":4.0,"sd2":3.0})", "kl_1_to_2"},
    {"'how probable' asks for what a name ending in 'probabilities' gives",
     "log marginal likelihoods of my candidate models are -1043.2, -1040.8 and -1041.5. with equal prior weight, how "
     "probable is the best one?",
     "posterior_model_probabilities", R"({"log_evidences":[-1043.2,-1040.8,-1041.5]})", "best_probability"},
    {"a 'bound' of an interval is its limit", "Jeffreys interval for 7 successes in 40 trials: lower bound?",
     "jeffreys_interval", R"({"successes":7,"trials":40})", "lower"},
    {"'where does ... fall?' asks, after a comma too",
     "The posterior for our sign-up rate is Beta(45, 155). Approximating it by a normal at its mode, where does the "
     "upper end of the approximate 90% interval fall?",
     "laplace_approximation_beta", R"({"alpha":45.0,"beta":155.0,"level":0.9})", "upper"},
    {"'where is' opening a question asks", "Where is the mode of a Beta(4.5, 9) posterior?",
     "laplace_approximation_beta", R"({"alpha":4.5,"beta":9.0})", "mode"},
    {"a share of a group that nothing else names is the one proportion missing",
     "About 40% of our trial sites should meet their recruitment target, give or take 10 percentage points as one "
     "standard deviation. Which beta prior encodes that belief?",
     "beta_prior_from_mean_sd", R"({"mean":0.4,"sd":0.1})", ""},
    {"a share written 'm% ± s%' before what the ± is",
     "I think 25% ± 8% (one sd) of visitors will click. What are alpha and beta of the matching beta prior?",
     "beta_prior_from_mean_sd", R"({"mean":0.25,"sd":0.08})", ""},
    {"a neighbour none of whose own inputs is named, while this one's are, is no rival",
     "One of three boxes is chosen with prior probabilities 0.6, 0.3 and 0.1; the chance of drawing a gold coin from "
     "each is 0.2, 0.5 and 0.9. A gold coin is drawn. Find the posterior probability of each box.",
     "discrete_bayes_posterior", R"({"priors":[0.6,0.3,0.1],"likelihoods":[0.2,0.5,0.9]})", "posterior"},
    {"the neighbour named by its own input still answers",
     "Log evidences of three models are -10.2, -11.5 and -9.8, with prior probabilities 0.5, 0.3 and 0.2. Posterior "
     "probability of each model?",
     "posterior_model_probabilities", R"({"log_evidences":[-10.2,-11.5,-9.8],"priors":[0.5,0.3,0.2]})", "posterior"},
    {"'what should ... come out as' asks for what stands between the auxiliary and the verb",
     "For Sobol's G-function with a = [0, 2, 9], what should the total indices come out as?",
     "sobol_indices_g_function", R"({"a":[0,2,9]})", "total_order"},
    {"an sd asked for as a standard deviation",
     "The log of a particle size is normal with mean 0.3 and sd 0.25. What is the exact standard deviation of exp of "
     "that variable?",
     "lognormal_propagation", R"({"mu":0.3,"sigma":0.25})", "exact_sd"},
    {"a level may open the phrase that asks",
     "Weekly counts 2, 7, 3 with a gamma prior (shape 1, rate 0.5) on the Poisson rate. 95% credible interval for the "
     "rate?",
     "gamma_poisson_credible_interval", R"({"shape":1.0,"rate":0.5,"counts":[2.0,7.0,3.0],"level":0.95})", "lower"},
    {"a level opening a question of two words", "Beta(3, 12) posterior. 90% HDI?", "beta_hdi",
     R"({"alpha":3.0,"beta":12.0,"level":0.9})", "lower"},
    {"a word every result of the same name says tells none apart",
     "The Bayes factor BF10 is 3 and the prior probability of H1 is 0.25. What's the probability of H0?",
     "posterior_from_bayes_factor", R"({"bayes_factor":3.0,"prior":0.25})", "posterior_h0"},
    {"the whole is what was looked at, the count what was found in it",
     "We tested 120 chips and found 9 faulty. What is the 90% Jeffreys interval for the fault rate?",
     "jeffreys_interval", R"({"successes":9,"trials":120,"level":0.9})", "lower"},
    {"a batch of the whole that had the count", "A sample of 80 seeds had 12 duds. Jeffreys interval for the dud rate?",
     "jeffreys_interval", R"({"successes":12,"trials":80})", "lower"},
    {"a count of them points back at the trials still to come",
     "A shooter's success probability follows a Beta(12, 4) distribution. If she takes 6 more shots, what is the "
     "probability that she makes at most 4 of them?",
     "beta_binomial_predictive", R"({"alpha":12.0,"beta":4.0,"future_trials":6,"future_successes":4})", "prob_at_most"},
    {"a share of a population that nothing else names is the prevalence left",
     "In this clinic 8% of patients have the condition. The test has sensitivity 0.9 and specificity 0.8. What is "
     "the positive predictive value?",
     "diagnostic_test_predictive_values", R"({"prevalence":0.08,"sensitivity":0.9,"specificity":0.8})", "ppv"},
    {"labelled counts whose first says what is counted before its label",
     "Dirichlet(1, 1, 1) prior. A poll found 30 people backing Smith, 20 Jones and 10 Brown. What are the posterior "
     "means?",
     "dirichlet_multinomial_posterior", R"({"alpha":[1,1,1],"counts":[30.0,20.0,10.0]})", "posterior_means"},
    {"percentages each labelled 'from' a source are one list",
     "Our stock comes from three farms: 60% from North, 25% from East and 15% from West. Their spoilage rates are 2%, "
     "5% and 10%. What is the overall probability that an item is spoiled?",
     "total_probability", R"({"priors":[0.6,0.25,0.15],"conditionals":[0.02,0.05,0.1]})", "p_b"},
    {"'input 1, 2 and 3' counts the inputs off, said in the singular too",
     "Morris screening with delta = 0.5 on a 3-input model. Outputs of trajectory 1: 1.0, 1.4, 1.2, 2.0; trajectory "
     "2: 0.8, 1.1, 1.3, 1.6 (base point first, then after raising input 1, 2 and 3 in turn). Compute mu* for each "
     "input.",
     "morris_elementary_effects", R"({"outputs":[[1.0,1.4,1.2,2.0],[0.8,1.1,1.3,1.6]],"delta":0.5})", "mu_star"},
    {"a clinical suspicion before the test is the pre-test probability",
     "My clinical suspicion of appendicitis was 30% before the scan. The scan's likelihood ratio for a positive "
     "result is 6. What is the post-test probability?",
     "posterior_from_likelihood_ratio", R"({"prior":0.3,"likelihood_ratio":6.0})", "posterior"},
    {"a risk premium asked by its name",
     "With exponential utility and risk tolerance 200, outcomes 300 and 0 with probabilities 0.5 and 0.5. What is the "
     "risk premium?",
     "certainty_equivalent_exponential_utility",
     R"({"outcomes":[300.0,0.0],"probabilities":[0.5,0.5],"risk_tolerance":200.0})", "risk_premium"},
    {"a design's parameters are the dimension of its Halton points",
     "I'm building a space-filling design over 4 parameters with the Halton sequence. What are the coordinates of the "
     "point with index 11?",
     "halton_point", R"({"index":11,"dimension":4})", "point"},
    {"a mean output is also its average",
     "Each simulation run gives an output with a standard deviation of about 40. How many runs do I need for the "
     "average output to be within ±2 with 95% confidence?",
     "monte_carlo_sample_size", R"({"sigma":40.0,"half_width":2.0,"level":0.95})", "draws"},
};

// Notation that belongs to another capability's inputs, or is written twice, or in an order that
// does not say which is which, never gives an answer.
const std::vector<const char*> kNotationRefused = {
    // A source named twice is no list of sources.
    "Our stock comes from three farms: 60% from North, 25% from North and 15% from West. Their spoilage rates are 2%, "
    "5% and 10%. What is the overall probability that an item is spoiled?",
    // More made than there are shots to come.
    "A shooter's success probability follows a Beta(12, 4) distribution. If she takes 3 more shots, what is the "
    "probability that she makes at most 4 of them?",
    // More found than were looked at.
    "We inspected 20 parts and found 30 defective. What is the 95% Jeffreys interval for the defect rate?",
    // Counts said without a word of their own could as well be waiting times.
    "My prior on the rate is a gamma with shape 3 and rate 1. I saw 4, 6, 2, 5 and 3. What is the posterior for the "
    "rate?",
    // Two shares of groups, and one proportion to give: which is meant, the words do not say.
    "We expect 30% of orders to be late with sd 0.05, and 20% of those to be lost. Which beta prior matches?",
    // A prior under H1 centred away from the null value: this capability centres it there.
    "A sample of n = 36 has mean 5.4, with known sigma = 3. H0: mu = 5, and under H1 mu ~ N(4, 1). Find BF10.",
    // States' chances that do not sum to 1 are no list of them.
    "Loss matrix [[0, 6], [3, 1]]. P(theta1) = 0.25 and P(theta2) = 0.85. Find the Bayes action.",
    // Which rate is asked to be the higher, the words do not say.
    "Site one's rate is Gamma(shape 12, rate 3) and site two's is Gamma(shape 9, rate 3). How likely is it that the "
    "site has the higher rate?",
    // A story that tells the chance under the other event first.
    "5% of normal emails contain the word 'deal', compared with 50% of spam emails. About 20% of my email is spam. If "
    "an email contains 'deal', what's the probability it's spam?",
    "A spam filter flags 4% of normal emails but catches 90% of spam. About 25% of my email is spam. If a message is "
    "flagged, what's the probability it's spam?",
    // The labels "rate 1" and "rate 2" are numbers that nothing reads.
    "What is the probability that rate 1 exceeds rate 2 with Gamma(3, 2) and Gamma(5, 4)?",
    // "of X from Y" names the first distribution second.
    "What is the KL divergence of Beta(2, 6) from Beta(4, 4)?",
    "What is the KL divergence to a normal with mean 0 and sd 2 from a normal with mean 1 and sd 1?",
    // B written before A.
    "B ~ Beta(5, 3) and A ~ Beta(4, 4): what is the probability that B beats A?",
    // More successes than trials.
    "What is the Jeffreys interval for 8 out of 5?",
    // N(0, 4): a variance of 4 to some readers, an sd of 4 to others.
    "What is the KL divergence from N(0, 4) to N(1, 1)?",
    // A count written as a word of results no input takes is a stated value that nothing reads.
    "Prevalence is 5%. The test has sensitivity 0.9 and specificity 0.95. A patient gets two inconclusive results and "
    "one positive result. What's the probability they have the disease now?",
    // A count that no list of the question matches is a stated value that nothing reads.
    "Importance sampling with 5 draws: f(x) = 1.2, 0.8, 2.5, 1.9; target density p(x) = 0.30, 0.25, 0.10, 0.20; "
    "proposal density q(x) = 0.20, 0.30, 0.15, 0.25. What's the effective sample size?",
    // The bar names the order, not the place of mention, and here names what nothing describes.
    "My prior was Beta(1, 1) and my posterior is Beta(15, 9). What is KL(P || Q)?",
    // A name described twice.
    "P is Beta(2, 2), later P is Beta(3, 3) and Q is Beta(1, 1). What is KL(P || Q)?",
    // A loss written with a minus sign: which sign is meant is not read.
    "A gamble pays $1000 with probability 0.6 or loses $-200 with probability 0.4. For an exponential utility with "
    "risk tolerance $500, what's the certainty equivalent?",
    // Numbers with different units are no one list.
    "Three lengths 12.3 cm, 4.5 mm and 7.8 cm with independent standard uncertainties 0.2, 0.1 and 0.3. What's the "
    "uncertainty of the sum?",
    // Payoff rows that name their states in different orders.
    "A boom has probability 0.6 and a bust 0.4. Launching pays 200 in a boom and -50 in a bust; holding back pays 30 "
    "in a bust and 80 in a boom. What is the expected value of perfect information?",
    // Two results asked in notation; conditionals on another event than the one whose prior is given.
    "P(A) = 0.01, P(B|A) = 0.9 and P(B|not A) = 0.05. Find P(B|A) and P(A|B).",
    "P(A) = 0.01, P(B|C) = 0.9 and P(B|not C) = 0.05. Find P(A|B).",
    // "not" outside the notation still changes the meaning.
    "P(A) = 0.01, P(B|A) = 0.9 and P(B|not A) = 0.05. What is not P(A|B)?",
    // Both lists sum to 1: the sum cannot tell the partition's probabilities from the others.
    "Use the law of total probability with 0.5, 0.3 and 0.2 and 0.4, 0.3 and 0.3.",
    // A constant that a linear model has no input for, an input written twice, two formulas, a
    // polynomial in two variables.
    "For the linear model y = 1 + 2*x1 + 3*x2 with input standard deviations 1 and 2, what are the first-order "
    "Sobol indices?",
    "For the linear model y = 2*x1 + 3*x1 with input standard deviations 1 and 2, what are the first-order Sobol "
    "indices?",
    "For y = 2*x1 + 3*x2 + x1*x2 and y = x1 + x2 + x1*x2 with x1 having mean 1 and sd 0.5 and x2 mean 2 and sd 0.3, "
    "what's the first-order Sobol index of x1?",
    "X is normal with mean 2 and sd 0.5. What is the exact variance of Y = 1 + 3X + Z^2?",
    // A normal's second parameter that may be a variance, and a number no word of the description
    // reads.
    "P = N(0, 4) and Q = N(1, 1). What is KL(P || Q)?",
    "P is normal with mean 0 and variance 4 and Q is the standard normal. What is KL(P || Q)?",
    "The prior was Beta(2, 2) before 18 successes, the posterior is Beta(20, 4). What is KL(posterior || prior)?",
    // An order into a result that the capability reading the numbers does not give.
    "Convert odds of 4 to 1 into log-odds.",
    "My prior is Beta(2, 2), later Beta(3, 3), and I observe 7 heads in 10 flips. What is the posterior mean?",
    "What is the Jeffreys interval for 7.5 out of 25?",
    "What is the probability of exactly 2 successes in 5 future trials with Gamma(3, 7)?",
    // A relative uncertainty is no standard uncertainty.
    "What is the uncertainty of ln(x) for 5 \u00b1 4%?",
    // Three values with uncertainties for two inputs and their partners: no order says which.
    "Sides 2.0 \u00b1 0.1, 3.0 \u00b1 0.2 and 4.0 \u00b1 0.1: what is the uncertainty of the product?",
    // A share of the variance is none of the outputs that the variance names.
    "y = 2 x1 + 3 x2 + 1.5 x1 x2, where x1 has mean 1 and sd 0.5 and x2 has mean 2 and sd 0.3. How much of the "
    "variance of y is due to the interaction term alone?",
    // A beta's parameters in words are two; a gamma's may be a rate or a scale.
    "What is the mode of a beta distribution with parameters 6, 3 and 2?",
    // "How probable" with a bound that no output says ("under") names no result.
    "Prior on the mean: mean 50, sd 10. Observations have known sd 8; a sample of 16 gave a mean of 56. How probable "
    "is a new observation under 60?",
    // Four tests said, three results told: one is missing.
    "Pretest probability of strep is 10%. The patient is tested four times with a test that has sensitivity 80% and "
    "specificity 95%, results positive, negative, positive. What's the probability they have strep now?",
    // The estimate without the control is another result.
    "Five runs produced outputs y = 2.1, 2.5, 1.8, 2.9 and 2.4, and a control variable took the values 0.9, 1.2, 0.7, "
    "1.5 and 1.1. The mean of the control is known to be 1. Estimate the mean of y without the control.",
    // Two units for one quantity: no number is read as a plain one.
    "A scale has known measurement sd 2000 g. My prior for the true weight is normal with mean 70 kg and sd 5 kg. A "
    "sample of 4 weighings has mean 72.5 kg. Give the posterior mean of the true weight.",
    // A comparison the labels do not settle is not the capability's name, which says one way round.
    "A ~ Beta(45, 955), B ~ Beta(62, 938). Probability that B's rate is lower than A's?",
    "A/B test posteriors: A ~ Beta(45, 955), B ~ Beta(62, 938). Probability that the first rate is higher?",
    "What is the 95% highest density interval of a gamma distribution with parameters 2 and 3?",
};

// Asks each row's question once and holds four things about the reply: that it is solved, by which
// capability, with which inputs, and for which result where the row names one. Checking the
// outcome alone would let a question be answered from swapped numbers or by a neighbouring
// capability. The checks are EXPECT and not ASSERT, so a failing row does not stop the rows after
// it, and one run shows how far a changed rule reaches.
TEST(ReaderRules, ReadAsIntended) {
    // The engine is fetched once, before the loop, and each row is asked through this const
    // reference. The rows therefore share the same set of capabilities and differ in their
    // question alone.
    const quorin::Engine& e = bayes::model_engine();
    // The rows are independent of one another, as each builds its own reply and compares it with
    // its own expected texts. They can be reordered or added to without touching the test.
    for (const auto& a : kAnswered) {
        // All rows share the same few check lines, so a line number in a failure would not say
        // which question broke. The trace adds the reason and the question to any failure until
        // the end of this pass of the loop, where it is dropped before the next row starts. The
        // first piece is made a std::string because two character pointers cannot be joined with a
        // plus sign.
        SCOPED_TRACE(std::string(a.why) + ": " + a.question);
        // The reply is kept for the whole pass, so the four checks look at one and the same
        // reading. It also carries the message that explains a refusal, which the next check
        // prints.
        const quorin::JsonValue r = quorin::ask_question(e, a.question);
        // This check comes first because it explains the others: when a question is refused, the
        // later checks may fail too, and the message printed here says why. Text streamed after
        // the check is built only when it fails. If the reply has no message, the output shows the
        // word absent in its place.
        EXPECT_EQ(member(r, "outcome"), "\"SOLVED\"") << member(r, "message");
        // Adds the JSON quotes that the row leaves out, so beta_hdi is compared as "beta_hdi" in
        // quotes. Plain quotes are enough because the names in the table hold only letters, digits
        // and underscores, which JSON writes without escapes. A name with a quote or a backslash
        // in it would need escaping here as well.
        EXPECT_EQ(member(r, "capability"), std::string("\"") + a.key + "\"");
        // This is equality of text, so it also catches an input that was added without being said.
        // "What is the credible interval of Beta(13, 31)?" expects alpha 13.0 and beta 31.0 and
        // nothing else, and a reply that also listed a level would fail. The strictness has a
        // price: a change in how numbers are written, such as 13 for 13.0, breaks rows although
        // the values are equal. The corpus test compares numbers with a tolerance instead.
        EXPECT_EQ(member(r, "inputs"), a.inputs);
        // Looks at the first character of the target, which is the terminating zero when the
        // string is empty, and then skips the check. The pointer itself must not be null.
        if (*a.target) {
            // When the row names a result, the reply must name the same one. A reply without a
            // target is written as absent and fails here, even if the capability would by default
            // lead with the expected result. For "What are the odds against snow?" this check
            // alone separates odds_against from odds, since the capability and the probability of
            // 0.25 are right in both readings.
            EXPECT_EQ(member(r, "target"), std::string("\"") + a.target + "\"");
        }
    }
}

// The counterpart of the table of answered questions: here the right behaviour is to give no
// answer. Many rows stand one step away from a question that must be answered. A gamble that
// "loses $200" is read as -200, but "loses $-200" must not be solved. At most 4 of 6 shots to come
// is answered, at most 4 of 3 is not. A rule that is widened to accept more wordings has to pass
// both tests, because either one alone can be met by a reader that is too bold or too shy.
TEST(ReaderRules, NotationForOtherInputsIsNotAnswered) {
    // The rows are bare questions with no expected reading. The reason for each group stands in a
    // comment inside the table, not in the data, so a failure prints the question and the table
    // has to be consulted for the reason.
    for (const char* q : kNotationRefused) {
        // The reply is kept in a variable because it is used twice: once for the outcome and, when
        // the check fails, once more to be printed whole.
        const quorin::JsonValue r = quorin::ask_question(bayes::model_engine(), q);
        // Any outcome other than SOLVED passes, so a refusal and a request for more input count
        // alike, and the test does not hold which of them a question gets. There is no trace in
        // this loop, so the question is printed here by hand. The whole reply follows it, because
        // for a question that was answered by mistake the useful facts are the capability, inputs
        // and target that it settled on.
        EXPECT_NE(member(r, "outcome"), "\"SOLVED\"") << q << "\n" << quorin::json_write(r);
    }
}

// Guards against falling back on a capability's primary result when the question does name outputs
// but not which one. The data here is complete, so nothing but the asked phrase stands in the way
// of an answer. A sister question in the table, "what should the total indices come out as?" with
// a = [0, 2, 9], has the one extra word that decides and must be answered with total_order.
TEST(ReaderRules, NamedOutputsAreNotTheWholeResult) {
    // "indices" name the first-order and total indices, not the primary variance: no answer.
    const quorin::JsonValue r =
        quorin::ask_question(bayes::model_engine(), "What are the Sobol indices of the G function with a = [0, 1, 9]?");
    // The outcome is the one thing held. If the question is solved after all, the printed reply
    // shows under target which output was taken for "indices", which is the first thing to look
    // at.
    EXPECT_NE(member(r, "outcome"), "\"SOLVED\"") << quorin::json_write(r);
}

// Here a refusal and a right answer are both accepted, and the test rules out one thing: an answer
// about another output. That leaves the reader free to learn this wording later without a change
// to the test. The table holds the neighbouring cases that must be solved: the uncertainty of an
// area gives u_product, and that of a/b with a correlation gives u_quotient.
TEST(ReaderRules, AnOutputNamedAfterOfIsNotTheWholeResult) {
    // The primary result is the product's uncertainty: a question about the quotient's is never
    // answered with it.
    const quorin::JsonValue r = quorin::ask_question(
        bayes::model_engine(), "What is the uncertainty of the quotient with a = 10, ua = 0.5, b = 4 and ub = 0.2?");
    // When the question is not solved there is no answer that could be about the wrong output, so
    // nothing is left to check and the test passes.
    if (member(r, "outcome") == "\"SOLVED\"") {
        // A solved reply that names no target fails too, because absent is not "u_quotient". That
        // matters here, since an answer without a named result leads with the primary one, which
        // is the product's uncertainty. The capability is not held, so any that has an output of
        // this name may answer.
        EXPECT_EQ(member(r, "target"), "\"u_quotient\"") << quorin::json_write(r);
    }
}

// The range is written "between 0 and 2", which has the same shape as a short list: two numbers
// joined by "and", a form that the reader takes as a list when it follows a list input's name. The
// test makes sure that the pair does not end up as the function values. It asks this of unsolved
// replies as well, since a reply that needs more input still shows what it has read.
TEST(ReaderRules, AnIntegrationRangeIsNotTheDataList) {
    // The question holds six numbers, of which two are limits and four are data. A reading that
    // lost track of the boundary would put 0 and 2 into the values, or leave out some of the four.
    const quorin::JsonValue r = quorin::ask_question(
        bayes::model_engine(), "Estimate the integral between 0 and 2 from the function values 1.2, 0.8, 1.5 and 1.1.");
    // The question may go unsolved, but if it is solved, all its numbers must have landed in the
    // right inputs. The looser check further down covers the replies for which this branch is
    // skipped.
    if (member(r, "outcome") == "\"SOLVED\"") {
        // The full text is compared, so the values must keep the order in which they were written,
        // and the limits must not be swapped: 0.0 is the lower and 2.0 the upper. For the
        // estimate, a swap would reverse the sign of the integral.
        EXPECT_EQ(member(r, "inputs"), R"({"values":[1.2,0.8,1.5,1.1],"lower":0.0,"upper":2.0})");
    }
    // The pointer refers to a member inside the reply, so the reply must stay alive for as long as
    // the pointer is used, which it does to the end of the test.
    const quorin::JsonValue* inputs = r.find("inputs");
    // ASSERT and not EXPECT, because the next line goes through this pointer: a failed ASSERT
    // leaves the test here, while an EXPECT would carry on and dereference null. It also states a
    // rule for the reply, which must list its inputs for this question whether or not it is
    // solved.
    ASSERT_TRUE(inputs);
    // A reply that has not placed any list under this name is accepted, because leaving an input
    // open is no wrong reading. The name declared in the condition exists only inside the branch,
    // where it is known not to be null.
    if (const quorin::JsonValue* values = inputs->find("values")) {
        // Four is the number of function values in the question: 1.2, 0.8, 1.5 and 1.1. A size of
        // 2 would point to the range having been taken as the list, and 6 to the range having been
        // merged into it. The count alone is enough to tell these apart without holding how the
        // numbers are spelled. The literal is unsigned to match the size it is compared with.
        EXPECT_EQ(values->size(), 4u);
    }
}

// In "a 95% half-width of 0.01" the percentage stands directly before the input's name and the
// proper value comes after it, so a rule that pairs a name with its nearest number would pick
// 0.95. The percentage can only be the level of confidence. The table has a wording without this
// trap, "within 0.05 with 95% confidence", which must be solved with a half-width of 0.05 and a
// level of 0.95.
TEST(ReaderRules, APercentageIsNeverAHalfWidth) {
    // The outcome of this question is deliberately not looked at. What is held is the value given
    // to one input, which has to be right in a solved reply and in one that still asks for
    // something.
    const quorin::JsonValue r = quorin::ask_question(
        bayes::model_engine(), "How many Monte Carlo draws do I need for a 95% half-width of 0.01 with sigma 2?");
    // Borrowed from the reply, as in the test above, and valid for as long as the reply is.
    const quorin::JsonValue* inputs = r.find("inputs");
    // Stops the test if the reply lists no inputs, since the search below would otherwise go
    // through a null pointer. It also keeps the test from passing merely because there was nothing
    // to search.
    ASSERT_TRUE(inputs);
    // The half-width may be missing from the reply, which means that the reader left it open. Only
    // a value that was actually assigned is judged.
    if (const quorin::JsonValue* hw = inputs->find("half_width")) {
        // The number is compared as text, so a plain 0.01 is required. Taking the percentage would
        // give 0.95, or 95 if the sign had been ignored as well, and both fail. The level is not
        // checked here, so a reply that got the half-width right but dropped the 95% would still
        // pass this line.
        EXPECT_EQ(quorin::json_write(*hw), "0.01");
    }
}

// Holds the wording of refusals, which the other tests print but do not check. Two faults of
// wording are covered: the same doubt repeated for each thing that raises it, and a word shown to
// the user in a shortened form used for matching. The checks look for short fragments and not
// whole sentences, so the rest of a message can be rephrased freely.
TEST(ReaderRules, MessagesSayEachDoubtOnceInWords) {
    // Both questions go to the same engine. They are independent of each other, and the order in
    // which they are asked does not matter to the checks.
    const quorin::Engine& e = bayes::model_engine();
    // Takes three distributions where a divergence needs two. The table holds the same question
    // with only Beta(4, 4) and Beta(2, 6), and that one must be solved, so the third pair is what
    // raises the doubt. The reply is a temporary that ends with this statement, which is safe
    // because the message is copied out of it as a string.
    const std::string pairs =
        member(quorin::ask_question(e, "How different are Beta(4, 4), Beta(2, 6) and Beta(1, 1) in KL divergence?"),
               "message");
    // The question has three pairs, but the doubt about them is one and must be said once. A count
    // of 3 would mean one remark for each pair, and a count of 0 that the reader no longer gives
    // this reason. The phrase has only letters and spaces, so it reads the same in the JSON text
    // as in the message itself. Changing this phrase in the reader means changing it here too.
    EXPECT_EQ(count_of(pairs, "points written as pairs"), 1u) << pairs;

    // The data is nearly the same as in the row of the table that asks "What is BF10?" and is
    // solved. Here the result is called an "evidence ratio" instead, so the message has to speak
    // about words. The word "Bayes" does not occur in the question, so where the message quotes
    // it, it comes from the reader's side and not from the user's text.
    const std::string said = member(
        quorin::ask_question(e,
                             "The sample mean is 1.2 from n = 25 observations with known sigma 2. Test mu0 = 0 with a "
                             "normal prior of sd 1 on the mean. What is the evidence ratio?"),
        "message");
    // The search includes the single quotes, so the word must be shown as a quoted whole word; the
    // same letters inside a longer word or a capability's name would not count. The case counts
    // too, and the expected form is lower case. JSON leaves single quotes as they are, so they can
    // be searched for in the written text.
    EXPECT_NE(said.find("'bayes'"), std::string::npos) << said;
    // The shortened form is the word without its last letter, which is fit for comparing words but
    // not for showing to a reader. The closing quote in the search is essential: without it,
    // "baye" would also be found inside the correct 'bayes', and this check would fail whenever
    // the one above passes.
    EXPECT_EQ(said.find("'baye'"), std::string::npos) << said;
}

// Checks where a lone list goes when two inputs could hold it. The table has the complete twin:
// outcomes 300 and 0 with probabilities 0.5 and 0.5 at the same risk tolerance, which is solved.
// Here the prize has no amount, so the outcomes cannot be filled in, and the pair of numbers must
// not be used to fill the gap.
TEST(ReaderRules, OneListGoesWhereItsWordsNameIt) {
    // Two list inputs and one list: named "probabilities", it is no list of outcomes, so the reply
    // asks for the outcomes the story told in words. (Told in numbers, "300 or 0 with probabilities
    // 0.5 and 0.5" is read whole.)
    const quorin::JsonValue r = quorin::ask_question(
        bayes::model_engine(),
        "With exponential utility and risk tolerance 200, a lottery pays a prize or nothing with probabilities 0.5 "
        "and 0.5. What is the certainty equivalent?");
    // The exact text settles three things at once. The list is under probabilities, the tolerance
    // of 200 is read as 200.0, and there is no outcomes member, neither a copy of the list nor a
    // guess made from "a prize or nothing". The outcome of the reply is not compared, but the
    // missing member shows that the reader has not supplied the outcomes by itself. A reply with
    // no inputs at all would be written as absent and fail.
    EXPECT_EQ(member(r, "inputs"), R"({"probabilities":[0.5,0.5],"risk_tolerance":200.0})") << quorin::json_write(r);
}

}  // namespace
