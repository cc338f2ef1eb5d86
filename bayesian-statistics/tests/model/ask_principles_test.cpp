// The reading principles on the model's own data: for each, questions it reads as anyone who asks
// them means, and questions it must leave unanswered. Values worked by hand (and checked with
// mpmath): 7 of 20 under Beta(1, 1) has posterior mean 8/22; 7 + 13 trials under Beta(2, 2), 9/24;
// the Bayes factor of p = 0.7 over p = 0.5 after 7 of 10 is 0.7^7 0.3^3 / 0.5^10 = 2.2769316864.
#include <gtest/gtest.h>

#include <string>

#include "ask/ask.hpp"
#include "lib.hpp"

namespace {

std::string member(const quorin::JsonValue& reply, const char* key) {
    const quorin::JsonValue* v = reply.find(key);
    return v ? quorin::json_write(*v) : "absent";
}

struct Reads {
    const char* principle;
    const char* question;
    const char* key;
    const char* inputs;
    const char* target;  // "null" for the whole answer
};

void PrintTo(const Reads& r, std::ostream* os) { *os << r.question; }

const Reads kReads[] = {
    {"flat prior", "With a uniform prior and 7 successes out of 20 trials, what is the posterior mean?",
     "beta_binomial_posterior", R"({"alpha":1.0,"beta":1.0,"successes":7,"trials":20})", R"("posterior_mean")"},
    // Under the prior stated, never the Jeffreys one; the colon opens the asked clause, so "prior" is
    // given no value there and 95% is the level.
    {"flat prior", "7 successes out of 20 trials with a flat prior: 95% interval", "beta_binomial_credible_interval",
     R"({"alpha":1.0,"beta":1.0,"successes":7,"trials":20,"level":0.95})", R"("lower")"},
    {"flat prior", "31 heads and 19 tails, flat prior: posterior mean?", "beta_binomial_posterior",
     R"({"alpha":1.0,"beta":1.0,"successes":31,"trials":50})", R"("posterior_mean")"},
    {"flat prior", "A flat Beta(1, 1) prior was updated to a Beta(15, 9) posterior. Compute KL(posterior || prior).",
     "kl_divergence_beta", R"({"alpha1":15.0,"beta1":9.0,"alpha2":1.0,"beta2":1.0})", R"("kl")"},
    {"fair coin", "My friend insists his coin is fair. I tossed it 100 times and got 62 heads. With a uniform prior "
     "under the alternative, what is BF01?", "bayes_factor_point_null_binomial",
     R"({"successes":62,"trials":100,"p0":0.5,"alpha":1.0,"beta":1.0})", R"("bf01")"},
    {"two outcomes", "I got 7 successes and 13 failures with a Beta(2, 2) prior. What is the posterior mean?",
     "beta_binomial_posterior", R"({"alpha":2.0,"beta":2.0,"successes":7,"trials":20})", R"("posterior_mean")"},
    {"hypotheses in written order", "Bayes factor of p = 0.8 against p = 0.5 after 7 successes in 10 trials?",
     "bayes_factor_binomial_simple", R"({"successes":7,"trials":10,"p0":0.5,"p1":0.8})", R"("bf10")"},
    {"hypotheses in written order",
     "Comparing p = 0.5 against p = 0.7 after 7 successes in 10 trials, what is the Bayes factor?",
     "bayes_factor_binomial_simple", R"({"successes":7,"trials":10,"p0":0.5,"p1":0.7})", R"("bf10")"},
    {"hypotheses in written order", "Test p = 0.5 against p = 0.7 with 7 successes in 10 trials: Bayes factor?",
     "bayes_factor_binomial_simple", R"({"successes":7,"trials":10,"p0":0.5,"p1":0.7})", R"("bf10")"},
    {"a statistic before a noun is of it", "Bulb lifetimes are exponential, with a Gamma(shape 2, rate 100) prior on "
     "the failure rate. Four bulbs lasted 120, 85, 200 and 150 hours. What's the posterior mean failure rate?", "gamma_exponential_posterior",
     R"({"shape":2.0,"rate":100.0,"times":[120.0,85.0,200.0,150.0]})", R"("posterior_mean")"},
    {"a normal's square written as such", "Prior μ ~ N(100, 15²), σ = 20 known, n = 16, x̄ = 108. Find the 95% "
     "credible interval for μ.", "normal_normal_summary",
     R"({"prior_mean":100.0,"prior_sd":15.0,"sigma":20.0,"sample_mean":108.0,"n":16.0,"level":0.95})", R"("lower")"},
    {"a normal's square written as such", "X ~ N(2, 0.5²) and Y = exp(X). What is the exact mean of Y?",
     "lognormal_propagation", R"({"mu":2.0,"sigma":0.5})", R"("exact_mean")"},
    {"a quality as an adjective",
     "A test is 95% sensitive and 90% specific. If 2% of people have the disease, what is the chance someone who "
     "tests positive has it?", "diagnostic_test_predictive_values",
     R"({"prevalence":0.02,"sensitivity":0.95,"specificity":0.9})", R"("ppv")"},
    {"relative clause as condition", "A test has 95% sensitivity and 90% specificity and prevalence 2%. What is the "
     "probability that a person who tests positive has the disease?", "diagnostic_test_predictive_values",
     R"({"prevalence":0.02,"sensitivity":0.95,"specificity":0.9})", R"("ppv")"},
    {"relative clause as condition", "A test has 95% sensitivity and 90% specificity and prevalence 2%. What is the "
     "probability that a patient who tests negative is disease-free?", "diagnostic_test_predictive_values",
     R"({"prevalence":0.02,"sensitivity":0.95,"specificity":0.9})", R"("npv")"},
    {"relative clause as condition", "A test has 95% sensitivity and 90% specificity and prevalence 2%. What is the "
     "probability that someone tests positive?", "diagnostic_test_predictive_values",
     R"({"prevalence":0.02,"sensitivity":0.95,"specificity":0.9})", R"("p_positive")"},
    {"a value said again", "Our yield must stay above 60%. Of 40 runs, 30 met spec; Beta(1, 1) prior on the yield. "
     "What is the posterior probability that the yield is below 60%?", "beta_posterior_tail_probability",
     R"({"alpha":1.0,"beta":1.0,"threshold":0.6,"successes":30,"trials":40})", R"("prob_below")"},
    {"a pronoun for the capability named", "Of 50 bolts tested, 3 failed. The customer wants a 90% Jeffreys "
     "interval for the failure rate. What is it?", "jeffreys_interval",
     R"({"successes":3,"trials":50,"level":0.9})", "null"},
    {"letters that spell what the story told", "Prior Beta(3, 30) on the conversion rate; 12 conversions in 150 "
     "visits. What's the MAP estimate of the CR?", "map_beta_binomial",
     R"({"alpha":3.0,"beta":30.0,"successes":12,"trials":150})", R"("map")"},
    {"the story's subject is no asked result", "Quality team here. Our prior on the defect rate is Beta(2, 2), and an "
     "inspection found 4 defective units out of 60. What's the 90% credible interval for the defect rate?",
     "beta_binomial_credible_interval", R"({"alpha":2.0,"beta":2.0,"successes":4,"trials":60,"level":0.9})", R"("lower")"},
    {"the story's subject is no asked result", "Three brands, prior Dirichlet(1, 1, 1) on the market shares. Counts "
     "23, 15 and 12. What are the posterior mean shares?", "dirichlet_multinomial_posterior",
     R"({"alpha":[1,1,1],"counts":[23.0,15.0,12.0]})", R"("posterior_means")"},
    {"a question of size asks for what it sizes", "For the Ishigami function with a = 5 and b = 0.1, how large is "
     "the total-effect index of x3?", "sobol_indices_ishigami", R"({"a":5.0,"b":0.1})", R"("ST3")"},
    {"a question of size asks for what it sizes", "My friend insists his coin is fair. I tossed it 100 times and got 62 "
     "heads. With a uniform prior under the alternative, how big is the Bayes factor BF01?", "bayes_factor_point_null_binomial",
     R"({"successes":62,"trials":100,"p0":0.5,"alpha":1.0,"beta":1.0})", R"("bf01")"},
    {"a question of size asks for what it sizes", "My variational approximation q is normal with mean 1.2 and sd "
     "0.8, while the exact posterior p is normal with mean 1.0 and sd 1.0. How big is KL(q || p), in nats?",
     "kl_divergence_normal", R"({"mean1":1.2,"sd1":0.8,"mean2":1.0,"sd2":1.0})", R"("kl_1_to_2")"},
    {"a question of size asks for what it sizes", "Prior Beta(1, 1), posterior Beta(15, 7). How big is "
     "KL(posterior || prior)?", "kl_divergence_beta", R"({"alpha1":15.0,"beta1":7.0,"alpha2":1.0,"beta2":1.0})",
     R"("kl")"},
    // A wish to know asks what follows it.
    {"a wish to know asks", "I drew 5 points from a proposal q. At those points f = 1.2, 0.8, 2.5, 1.9, 0.4; the "
     "target density p = 0.30, 0.25, 0.10, 0.20, 0.35; and the proposal density q = 0.20, 0.30, 0.25, 0.15, 0.10. "
     "Before trusting the estimate I want to know the effective sample size of these weights.",
     "importance_sampling_estimate",
     R"({"values":[1.2,0.8,2.5,1.9,0.4],"target_density":[0.3,0.25,0.1,0.2,0.35],"proposal_density":[0.2,0.3,0.25,0.15,0.1]})",
     R"("effective_sample_size")"},
    {"a wish to know asks", "Our screening test has sensitivity 0.9 and specificity 0.95, and prevalence is 1%. For "
     "the leaflet we need to know the positive predictive value.", "diagnostic_test_predictive_values",
     R"({"prevalence":0.01,"sensitivity":0.9,"specificity":0.95})", R"("ppv")"},
    // An interval's endpoints are its limits, both asked when plural.
    {"endpoints are limits", "The posterior for our weld defect rate is Beta(5, 45). Since it is quite skewed I want "
     "the narrowest 95% interval (highest density). Find its endpoints.", "beta_hdi",
     R"({"alpha":5.0,"beta":45.0,"level":0.95})", R"("lower")"},
    {"endpoints are limits", "For a Gamma(3, 0.5) posterior, give the endpoints of the 90% highest density interval.",
     "gamma_hdi", R"({"shape":3.0,"rate":0.5,"level":0.9})", R"("lower")"},
    // A width is a quantity of its own, not the interval it measures.
    {"a question of size asks for what it sizes", "Beta(12, 5): how wide is the 89% HDI?", "beta_hdi",
     R"({"alpha":12.0,"beta":5.0,"level":0.89})", R"("width")"},
    {"a describing word no capability uses names no result", "I ran 6 simulations. The outputs were y = 2.1, 2.5, 1.9, 2.8, 2.3, 2.6, and the control variable on the "
     "same draws was 1.0, 1.3, 0.8, 1.5, 1.1, 1.4. The control's true mean is known to be 1.2. Use it as a control "
     "variate: what's the adjusted estimate of E[y]?", "control_variate_estimate",
     R"({"y":[2.1,2.5,1.9,2.8,2.3,2.6],"c":[1.0,1.3,0.8,1.5,1.1,1.4],"control_mean":1.2})", R"("estimate")"},
    // Decisions told in prose: a payoff table row by row, the one chance of two states, the two
    // errors of acting, a yes-or-no question about acting, thousands written with commas.
    {"payoff rows", "An engineer can repair, replace or wait. Savings in $k if the part is sound / worn: repair 5 / "
     "-2, replace -3 / 8, wait 2 / -10. The part is worn with probability 0.3. What is the expected value of perfect "
     "information?", "expected_value_of_perfect_information",
     R"({"payoffs":[[5.0,-2.0],[-3.0,8.0],[2.0,-10.0]],"probabilities":[0.7,0.3]})", R"("evpi")"},
    {"payoff rows", "We have no probabilities, so we use the maximin criterion. Returns in a bull, flat and bear "
     "market: X: 12, 4, -8; Y: 6, 5, 1; Z: 3, 3, 3. Which stock should I buy?", "decision_criteria_under_uncertainty",
     R"({"payoffs":[[12.0,4.0,-8.0],[6.0,5.0,1.0],[3.0,3.0,3.0]],"criterion":"maximin"})", R"("best_action")"},
    {"two errors of acting", "Giving antibiotics to a child who turns out not to have strep costs 1, while failing to "
     "treat real strep costs 4. Above what probability of strep should we treat?", "treatment_threshold",
     R"({"loss_fp":1.0,"loss_fn":4.0})", R"("threshold")"},
    {"asks whether to act", "Treating a patient who is healthy costs 2 units; missing the disease costs 6 units. "
     "The probability of disease is 0.3. Should we treat or not?", "treatment_threshold",
     R"({"loss_fp":2.0,"loss_fn":6.0,"probability":0.3})", R"("decision")"},
    {"thousands with commas", "With log utility, a bet leaves my wealth at $40,000 or $160,000, each with "
     "probability 0.5. What is the certainty equivalent?", "certainty_equivalent_log_utility",
     R"({"outcomes":[40000.0,160000.0],"probabilities":[0.5,0.5]})", R"("certainty_equivalent")"},
    {"the value of perfect information as people ask for it", "Savings in $k if the part is sound / worn: repair "
     "5 / -2, replace -3 / 8, wait 2 / -10. The part is worn with probability 0.3. What's the most we should pay for "
     "a perfect forecast of its state?", "expected_value_of_perfect_information",
     R"({"payoffs":[[5.0,-2.0],[-3.0,8.0],[2.0,-10.0]],"probabilities":[0.7,0.3]})", R"("evpi")"},
    {"payoffs by state", "If the new line sells well, expanding earns 90 and subcontracting earns 40; if it sells "
     "badly, expanding loses 30 and subcontracting earns 10. At what probability of selling well are the two equally "
     "good?", "break_even_probability", R"({"payoffs":[[90.0,-30.0],[40.0,10.0]]})", R"("break_even")"},
    {"payoff rows", "The server may be overloaded or fine. Costs in hours if it is overloaded or fine: restart 2 or 2, "
     "wait 9 or 0, scale out 4 or 3. I'd say 40% overloaded, 60% fine. Which action has the least expected loss?",
     "bayes_action_minimum_expected_loss", R"({"losses":[[2.0,2.0],[9.0,0.0],[4.0,3.0]],"probabilities":[0.4,0.6]})",
     R"("bayes_action")"},
    // The asked clause: what it asks in other words, and what it only names.
    {"a degree of belief asked is a probability", "A screening test has 88% sensitivity and 93% specificity, and "
     "about 5% of the patients we screen have the disease. If a patient tests negative, how sure can we be that "
     "they're disease-free?", "diagnostic_test_predictive_values",
     R"({"prevalence":0.05,"sensitivity":0.88,"specificity":0.93})", R"("npv")"},
    {"a degree of belief asked is a probability", "Prior Beta(1, 9) on the click-through rate, 14 clicks out of 100 "
     "visitors. How confident can we be that the rate is above 10%?", "beta_posterior_tail_probability",
     R"({"alpha":1.0,"beta":9.0,"threshold":0.1,"successes":14,"trials":100})", R"("prob_above")"},
    {"a probability asked in other words tells neighbours apart", "In our phase II trial 14 of 20 patients "
     "responded to the new drug. Using a flat prior on the response rate, how likely is it that the true response "
     "rate is above 60%?", "beta_posterior_tail_probability",
     R"({"alpha":1.0,"beta":1.0,"threshold":0.6,"successes":14,"trials":20})", R"("prob_above")"},
    {"what is asked chooses among neighbours", "After the pilot campaign our posterior for the ad's click-through "
     "rate is Beta(12, 40). If we show the ad to 10 more people, what's the chance that exactly 3 of them click?",
     "beta_binomial_predictive", R"({"alpha":12.0,"beta":40.0,"future_trials":10,"future_successes":3})",
     R"("probability")"},
    {"the asked clause ends where its condition begins", "Each simulation draw has a standard deviation of about "
     "4. How many draws do I need so that the 99% interval for the mean has a half-width of 0.05?",
     "monte_carlo_sample_size", R"({"sigma":4.0,"half_width":0.05,"level":0.99})", R"("draws")"},
    {"the asked clause ends where its condition begins", "Three categories, symmetric Dirichlet(1, 1, 1) prior on "
     "the category probabilities. How probable are the observed counts 5, 3 and 2 once the probabilities are "
     "integrated out?", "dirichlet_multinomial_evidence", R"({"alpha":[1,1,1],"counts":[5.0,3.0,2.0]})",
     R"("probability")"},
    {"an order with its object written as a sign asks the estimate", "Estimate ∫₀² f(x) dx by Monte Carlo. Eight "
     "uniform draws on [0, 2] gave f values 0.5, 1.8, 3.1, 0.9, 2.4, 1.2, 2.9, 0.3.", "monte_carlo_integration",
     R"({"values":[0.5,1.8,3.1,0.9,2.4,1.2,2.9,0.3],"lower":0.0,"upper":2.0})", R"("estimate")"},
    {"a salutation asks nothing", "hey, quick one: coordinates of the Halton point with index 7 in 3 dimensions?",
     "halton_point", R"({"index":7,"dimension":3})", R"("point")"},
    {"a value said again is read once", "We'll roll the banner out only if its click-through rate is above 10%. Our "
     "prior on the rate is Beta(1, 9), and in a pilot 14 of 100 visitors clicked. After the pilot, how likely is it "
     "that the click-through rate is over 10%?", "beta_posterior_tail_probability",
     R"({"alpha":1.0,"beta":9.0,"threshold":0.1,"successes":14,"trials":100})", R"("prob_above")"},
    {"what a result is for is the story's", "We observed 4 successes in 10 trials. Compute the evidence, i.e. the "
     "marginal likelihood of these data, under a Beta(2, 3) prior on the success probability; I need it for a model "
     "comparison.", "beta_binomial_evidence", R"({"alpha":2.0,"beta":3.0,"successes":4,"trials":10})",
     R"("marginal_likelihood")"},
    {"a count relates to its whole", "Out of 85 central lines we audited, 3 had an infection. With a Beta(1, 1) "
     "prior, what is the posterior mean infection rate?", "beta_binomial_posterior",
     R"({"alpha":1.0,"beta":1.0,"successes":3,"trials":85})", R"("posterior_mean")"},
    {"a count relates to its whole", "We treated 30 patients and 21 of them responded. With a Beta(2, 2) prior, what "
     "is the posterior mean response rate?", "beta_binomial_posterior",
     R"({"alpha":2.0,"beta":2.0,"successes":21,"trials":30})", R"("posterior_mean")"},
    {"a count relates to its whole", "Our posterior for her free-throw rate is Beta(12, 4). If she takes 5 more "
     "shots, what is the chance she makes exactly 3 of them?", "beta_binomial_predictive",
     R"({"alpha":12.0,"beta":4.0,"future_trials":5,"future_successes":3})", R"("probability")"},
    {"a count relates to its whole", "Our posterior for her free-throw rate is Beta(12, 4). What is the chance she "
     "makes exactly 3 of our next 5 free throws?", "beta_binomial_predictive",
     R"({"alpha":12.0,"beta":4.0,"future_trials":5,"future_successes":3})", R"("probability")"},
    {"a result named in other words is named", "I flipped a coin 50 times and got 31 heads. With a flat prior, "
     "what's the posterior mean of the heads probability?", "beta_binomial_posterior",
     R"({"alpha":1.0,"beta":1.0,"successes":31,"trials":50})", R"("posterior_mean")"},
    // Samples told by their summary and lists told item by item.
    {"a sample told by its size and average", "Prior for the mean yield: normal with mean 50 and sd 4; the "
     "plot-to-plot sd is known to be 6. The mean of 9 plots was 53. What is the posterior mean?", "normal_normal_summary",
     R"({"prior_mean":50.0,"prior_sd":4.0,"sigma":6.0,"sample_mean":53.0,"n":9})", R"("posterior_mean")"},
    {"a sample told by its size and average", "Prior on the mean response time: normal with mean 300 ms and sd 20 "
     "ms. The single-trial sd is known to be 50 ms. Ten trials averaged 320 ms. Give a 95% credible interval for "
     "the mean.", "normal_normal_summary",
     R"({"prior_mean":300.0,"prior_sd":20.0,"sigma":50.0,"sample_mean":320.0,"n":10,"level":0.95})", R"("lower")"},
    {"a sample told by its size and average", "Calibration: 25 replicate readings averaged 10.4 and the single-reading "
     "sd is known to be 2. With mu0 = 10 and prior_sd = 1, what is the Bayes factor BF10?", "bayes_factor_normal_mean", R"({"sample_mean":10.4,"n":25,"sigma":2.0,"mu0":10.0,"prior_sd":1.0})",
     R"("bf10")"},
    {"a Greek letter and its subscript are the spelled symbol", "Normal-inverse-gamma prior with μ₀ = 20, κ₀ = 2, "
     "α₀ = 3, β₀ = 4. Data: 19.5, 21.2, 20.4, 18.9. What is the posterior mean of σ²?",
     "normal_inverse_gamma_posterior", R"({"mu0":20.0,"kappa0":2.0,"alpha0":3.0,"beta0":4.0,"data":[19.5,21.2,20.4,18.9]})",
     R"("sigma2_mean")"},
    {"items told one by one", "Prior Dirichlet(1, 1, 1) on the shares of three parties. In a survey 30 voters picked "
     "party A, 45 picked B and 25 picked C. What are the posterior means?", "dirichlet_multinomial_posterior",
     R"({"alpha":[1,1,1],"counts":[30.0,45.0,25.0]})", R"("posterior_means")"},
    {"items told one by one", "Three suppliers deliver 50%, 30% and 20% of our parts. A part is defective with "
     "probability 0.01 from supplier 1, 0.02 from supplier 2 and 0.05 from supplier 3. What is the overall "
     "probability that a part is defective?", "total_probability",
     R"({"priors":[0.5,0.3,0.2],"conditionals":[0.01,0.02,0.05]})", R"("p_b")"},
    {"items told one by one", "Three suppliers: S1 delivers 50% of our parts, S2 30% and S3 20%. Their defect rates "
     "are 1%, 2% and 5%. What is the overall probability that a part is defective?", "total_probability",
     R"({"priors":[0.5,0.3,0.2],"conditionals":[0.01,0.02,0.05]})", R"("p_b")"},
    // Posterior mean (2 + 12) / (1 + 3) = 3.5, by hand.
    {"a rate's data told as what was counted", "Events happen at an unknown rate. Prior Gamma(2, 1). I saw 3, 5 and 4 "
     "events in three hours. Posterior mean rate?", "gamma_poisson_posterior",
     R"({"shape":2.0,"rate":1.0,"counts":[3.0,5.0,4.0]})", R"("posterior_mean")"},
    {"items told one by one", "Morris screening with step Δ = 0.5. Trajectory 1: 2.0, 2.4, 1.9. Trajectory 2: 3.0, "
     "3.5, 3.1. Trajectory 3: 1.0, 1.2, 0.6. Compute μ* for each input.", "morris_elementary_effects",
     R"({"outputs":[[2.0,2.4,1.9],[3.0,3.5,3.1],[1.0,1.2,0.6]],"delta":0.5})", R"("mu_star")"},
    {"a value said again by a word of its input", "40 bags averaged 502 g; the filling sd is known to be 6 g. H0: the "
     "mean is 500. Under H1 the mean is N(500, 4²), i.e. prior sd 4. Compute BF10.", "bayes_factor_normal_mean",
     R"({"sample_mean":502.0,"n":40,"sigma":6.0,"mu0":500.0,"prior_sd":4.0})", R"("bf10")"},
    // The measured quantities go into the capability that the written formula's shape names, in the
    // formula's order; "resistance", "flow" or "volume" only say what is measured.
    {"a formula over measured quantities", "The resistance is R = V / I with V = 5.00 ± 0.05 V and I = 0.250 ± "
     "0.002 A. What is the uncertainty of R?", "uncertainty_product_quotient",
     R"({"a":5.0,"ua":0.05,"b":0.25,"ub":0.002})", R"("u_quotient")"},
    {"a formula over measured quantities", "We measured voltage V = 12.0 V (standard uncertainty 0.1 V) and current "
     "I = 2.0 A (standard uncertainty 0.05 A); the two readings have a correlation coefficient of 0.3. What's the "
     "standard uncertainty of the power P = V·I?", "uncertainty_product_correlated",
     R"({"a":12.0,"ua":0.1,"b":2.0,"ub":0.05,"rho":0.3})", R"("u_product")"},
    {"a formula over measured quantities", "Student lab: the sample's mass is 25.4 g (u = 0.1 g) and its volume "
     "9.8 cm³ (u = 0.2 cm³). How uncertain is the density m/V?", "uncertainty_product_quotient",
     R"({"a":25.4,"ua":0.1,"b":9.8,"ub":0.2})", R"("u_quotient")"},
    {"a formula over measured quantities", "A pendulum's period T = 2.010 s with standard uncertainty 0.005 s and "
     "length L = 1.000 m with standard uncertainty 0.002 m; g = 39.478 L / T^2. What's the uncertainty of g?",
     "uncertainty_power_law",
     R"({"coefficient":39.478,"values":[1.0,2.01],"exponents":[1.0,-2.0],"uncertainties":[0.002,0.005]})",
     R"("uncertainty")"},
    {"a formula over measured quantities", "Kinetic energy E = ½mv², with m = 1.50 kg (standard uncertainty 0.01 kg) "
     "and v = 4.0 m/s (standard uncertainty 0.2 m/s). Relative uncertainty of E?", "uncertainty_power_law",
     R"({"coefficient":0.5,"values":[1.5,4.0],"exponents":[1.0,2.0],"uncertainties":[0.01,0.2]})",
     R"("relative_uncertainty")"},
    {"a formula over measured quantities", "A cube has side s = 2.00 cm with standard uncertainty 0.01 cm; its "
     "volume is s^3. What's the uncertainty of the volume?", "uncertainty_power",
     R"({"x":2.0,"ux":0.01,"exponent":3.0})", R"("uncertainty")"},
    {"a formula over measured quantities", "x = 0.50 rad with a standard uncertainty of 0.01 rad. What's the "
     "uncertainty of tan x?", "uncertainty_function", R"({"x":0.5,"ux":0.01,"function":"tan"})", R"("uncertainty")"},
    {"a formula over measured quantities", "z = 2x − 3y, x = 1.0 ± 0.1, y = 2.0 ± 0.2. What's u(z)?",
     "uncertainty_sum", R"({"values":[1.0,2.0],"uncertainties":[0.1,0.2],"coefficients":[2.0,-3.0]})",
     R"("uncertainty")"},
    {"a formula over measured quantities", "d = a − b where a = 8.0 with standard uncertainty 0.2 and b = 3.0 with "
     "standard uncertainty 0.1; the two are correlated with rho = -0.2. Standard uncertainty of d?",
     "uncertainty_linear_correlated",
     R"({"values":[8.0,3.0],"uncertainties":[0.2,0.1],"correlation":[[1.0,-0.2],[-0.2,1.0]],"coefficients":[1.0,-1.0]})",
     R"("uncertainty")"},
    // A product told in words: sides "by" each other, or the area of two measured sides.
    {"a product told in words", "Measured length 12.3 mm with standard uncertainty 0.2 mm and width 4.1 mm with "
     "0.1 mm. What's the uncertainty of the area?", "uncertainty_product_quotient",
     R"({"a":12.3,"ua":0.2,"b":4.1,"ub":0.1})", R"("u_product")"},
    {"a product told in words", "A tile is 30.0 ± 0.2 cm by 20.0 ± 0.1 cm. Uncertainty of its area?",
     "uncertainty_product_quotient", R"({"a":30.0,"ua":0.2,"b":20.0,"ub":0.1})", R"("u_product")"},
    {"a product told in words", "A sheet is 21.0 cm by 29.7 cm, with standard uncertainties of 0.1 cm and 0.2 cm. "
     "What's the uncertainty of its area?", "uncertainty_product_quotient",
     R"({"a":21.0,"ua":0.1,"b":29.7,"ub":0.2})", R"("u_product")"},
    {"a sum told in words", "Four invoices of 120, 340, 75 and 410 dollars with standard uncertainties 5, 10, 2 and "
     "12. Uncertainty of the sum?", "uncertainty_sum",
     R"({"values":[120.0,340.0,75.0,410.0],"uncertainties":[5.0,10.0,2.0,12.0]})", R"("uncertainty")"},
    {"a sum told in words", "The kit holds 1.20 kg of sand, 0.45 kg of gravel and 0.30 kg of cement, weighed with "
     "standard uncertainties of 0.02, 0.01 and 0.01 kg. Uncertainty of the total weight?", "uncertainty_sum",
     R"({"values":[1.2,0.45,0.3],"uncertainties":[0.02,0.01,0.01]})", R"("uncertainty")"},
    // A linear model over inputs told by their sds: the shares of its variance when asked, else the variance.
    {"a linear model over inputs by their sds", "y = 2 x1 + 3 x2, x1 has sd 0.5 and x2 has sd 1. What is the "
     "variance of y?", "sobol_indices_linear_model", R"({"coefficients":[2.0,3.0],"sds":[0.5,1.0]})",
     R"("variance")"},
    {"a linear model over inputs by their sds", "Our margin is profit = 5 × volume − 2 × cost with independent inputs "
     "whose standard deviations are 10 and 4. What fraction of the variance comes from each input?",
     "sobol_indices_linear_model", R"({"coefficients":[5.0,-2.0],"sds":[10.0,4.0]})", R"("first_order")"},
    // A budget told component by component, each with its degrees of freedom.
    {"a budget told component by component", "Two components, 0.3 with 5 degrees of freedom and 0.2 with 12. "
     "Expanded uncertainty?", "welch_satterthwaite_expanded_uncertainty",
     R"({"uncertainties":[0.3,0.2],"dof":[5.0,12.0]})", R"("expanded_uncertainty")"},
    {"a budget told component by component", "The budget: 0.4 from the balance with 8 degrees of freedom, 0.1 from "
     "the weights with 30. What is the 99% expanded uncertainty?", "welch_satterthwaite_expanded_uncertainty",
     R"({"uncertainties":[0.4,0.1],"dof":[8.0,30.0],"level":0.99})", R"("expanded_uncertainty")"},
    // A power written raised is the power written with a caret.
    {"a raised power", "Y = 1 + 2X − X², with X ~ Normal(mean 2, sd 0.5). What is the variance of Y?",
     "polynomial_of_normal_moments", R"({"coefficients":[1.0,2.0,-1.0],"mean":2.0,"sd":0.5})", R"("variance")"},
    {"a raised power", "X ~ N(1, 0.5²) and Y = exp(X). What is the exact mean of Y?", "lognormal_propagation",
     R"({"mu":1.0,"sigma":0.5})", R"("exact_mean")"},
    {"the story's symbols side by side", "X has mean 4 and sd 1, Y has mean 3 and sd 0.5, independent normals. What's "
     "the exact standard deviation of the product XY?", "product_of_normals_exact_moments",
     R"({"mean_x":4.0,"sd_x":1.0,"mean_y":3.0,"sd_y":0.5})", R"("exact_sd")"},
    // An expected value is the mean of a capability that never says "expected"; a word the
    // capability uses is its own before any other sense; a count after "these" points back.
    {"an expected value is the mean", "A coin gave 7 heads in 20 tosses. With a Beta(1, 1) prior, what is the "
     "posterior expected value of the heads probability?", "beta_binomial_posterior",
     R"({"alpha":1.0,"beta":1.0,"successes":7,"trials":20})", R"("posterior_mean")"},
    {"an expected value is the mean", "Normal-inverse-gamma prior with mu0 = 10, kappa0 = 2, alpha0 = 3, beta0 = 4. "
     "Data: 9.5, 10.2, 11.1. What is the posterior expected value of σ²?", "normal_inverse_gamma_posterior",
     R"({"mu0":10.0,"kappa0":2.0,"alpha0":3.0,"beta0":4.0,"data":[9.5,10.2,11.1]})", R"("sigma2_mean")"},
    {"a word the capability uses is its own", "With log utility, a bet leaves me with $10,000 or $40,000, fifty-fifty. "
     "What sure amount of wealth is just as good?", "certainty_equivalent_log_utility",
     R"({"outcomes":[10000.0,40000.0],"probabilities":[0.5,0.5]})", R"("certainty_equivalent")"},
    {"a count after these points back", "My belief about a proportion has mean 0.3 and standard deviation 0.1. Find "
     "the shape parameters α and β of the beta distribution that matches these two moments.",
     "beta_prior_from_mean_sd", R"({"mean":0.3,"sd":0.1})", R"("alpha")"},
    // Two things told apart by their names, the lesser after "than"; a compound led by the result's
    // own word.
    {"two named in the order written", "Our old checkout converts with posterior Beta(30, 270) and the new "
     "checkout with Beta(45, 255). How likely is it that the new checkout converts better than the old one?",
     "ab_test_probability_beta", R"({"alpha_a":30.0,"beta_a":270.0,"alpha_b":45.0,"beta_b":255.0})",
     R"("prob_b_greater")"},
    {"two named in the order written", "Our old checkout converts with posterior Beta(30, 270) and the new "
     "checkout with Beta(45, 255). How likely is it that the old checkout converts better than the new one?",
     "ab_test_probability_beta", R"({"alpha_a":30.0,"beta_a":270.0,"alpha_b":45.0,"beta_b":255.0})",
     R"("prob_a_greater")"},
    {"a compound led by the result's own word", "For the Ishigami function with a = 6 and b = 0.2, what is the "
     "total-order index of x2?", "sobol_indices_ishigami", R"({"a":6.0,"b":0.2})", R"("ST2")"},
    {"a plural asks for every result it names", "Ishigami function with a = 6 and b = 0.2: what are its "
     "total-effect indices?", "sobol_indices_ishigami", R"({"a":6.0,"b":0.2})", R"("ST1")"},
    {"a comparison asks for both results", "X ~ N(1, 0.4²) and Y = exp(X). How does the exact mean of Y compare "
     "with the first-order one?", "lognormal_propagation", R"({"mu":1.0,"sigma":0.4})", R"("exact_mean")"},
    {"a comparison asks for both results", "X ~ N(1, 0.4²) and Y = exp(X). Compare the exact sd of Y with the "
     "delta-method sd.", "lognormal_propagation", R"({"mu":1.0,"sigma":0.4})", R"("exact_sd")"},
    {"what a capability assumes is its own word", "Sobol indices and output variance for a linear model with "
     "coefficients 1 and -2 and independent inputs with standard deviations 3 and 0.5?", "sobol_indices_linear_model",
     R"({"coefficients":[1.0,-2.0],"sds":[3.0,0.5]})", R"("first_order")"},
    {"an apposition restates the result", "Where is the mode of a Beta(6, 3) posterior, the point the normal "
     "approximation is built around?", "laplace_approximation_beta", R"({"alpha":6.0,"beta":3.0})", R"("mode")"},
    // A family told in words, each parameter by its name, in either order.
    {"family told in words", "Failure rate with a gamma prior, shape 2 and rate 3. Times between failures: 0.8, "
     "1.4, 0.5, 2.1 and 1.2 hours. Posterior mean of the rate?", "gamma_exponential_posterior",
     R"({"shape":2.0,"rate":3.0,"times":[0.8,1.4,0.5,2.1,1.2]})", R"("posterior_mean")"},
    {"family told in words", "Calls per day are Poisson, with a gamma prior on the daily rate with rate 2 and shape "
     "4; the last three days gave 5, 3 and 6 calls. Posterior mean rate?", "gamma_poisson_posterior",
     R"({"shape":4.0,"rate":2.0,"counts":[5.0,3.0,6.0]})", R"("posterior_mean")"},
    {"family told in words", "A beta prior with alpha = 2 and beta = 5, then 7 successes in 20 trials. Posterior "
     "mean?", "beta_binomial_posterior", R"({"alpha":2.0,"beta":5.0,"successes":7,"trials":20})", R"("posterior_mean")"},
    {"family told in words", "Centre A's call rate has a posterior that is gamma with shape 30 and rate 10, centre "
     "B's is gamma with a shape of 22 and a rate of 9. Probability that A's rate is higher than B's?",
     "probability_rate_greater_gamma", R"({"shape1":30.0,"rate1":10.0,"shape2":22.0,"rate2":9.0})",
     R"("prob_1_greater")"},
    // "w.p." says "with probability"; a chance told of the story's event is its probability.
    {"outcomes with their chances", "Exponential utility with risk tolerance R = 200. A bet pays 300 w.p. 0.25 and "
     "-50 w.p. 0.75. Certainty equivalent?", "certainty_equivalent_exponential_utility",
     R"({"outcomes":[300.0,-50.0],"probabilities":[0.25,0.75],"risk_tolerance":200.0})", R"("certainty_equivalent")"},
    // Measured quantities: a formula's letter is the initial of what a unit measures (V for volts);
    // the one who measured names nothing; quantities in different units are no list of results of
    // one thing; a power may follow its quantity; a budget's components carry their units.
    {"measured quantities", "I measured 12.0 V ± 0.1 V across a resistor and a current of 2.00 A ± 0.03 A "
     "(independent standard uncertainties). What's the uncertainty of R = V/I?", "uncertainty_product_quotient",
     R"({"a":12.0,"ua":0.1,"b":2.0,"ub":0.03})", R"("u_quotient")"},
    {"measured quantities", "We measured 230 V ± 2 V and 1.5 A ± 0.02 A. Uncertainty of the power P = V I?",
     "uncertainty_product_quotient", R"({"a":230.0,"ua":2.0,"b":1.5,"ub":0.02})", R"("u_product")"},
    {"measured quantities", "I measured the edge of a metal cube as 4.20 cm with a standard uncertainty of 0.03 cm. "
     "The volume is the edge cubed - what's the uncertainty of the volume?", "uncertainty_power",
     R"({"x":4.2,"ux":0.03,"exponent":3.0})", R"("uncertainty")"},
    {"measured quantities", "My voltmeter budget has three components: repeatability 0.12 mV with 9 degrees of "
     "freedom, calibration 0.08 mV with 50 degrees of freedom, and resolution 0.03 mV with 100 degrees of freedom. "
     "What's the expanded uncertainty at 95%?", "welch_satterthwaite_expanded_uncertainty",
     R"({"uncertainties":[0.12,0.08,0.03],"dof":[9.0,50.0,100.0],"level":0.95})", R"("expanded_uncertainty")"},
    // What a valuing verb puts "at" a number is named by the words between them.
    {"valued at", "ER shift: I put this patient's pre-test probability of pulmonary embolism at about 15%. The CT "
     "finding we got has a likelihood ratio of 8. What's the post-test probability?",
     "posterior_from_likelihood_ratio", R"({"prior":0.15,"likelihood_ratio":8.0})", R"("posterior")"},
    {"valued at", "We estimate the prior probability of the disease at about 3%. Positive likelihood ratio 6. "
     "Post-test probability?", "posterior_from_likelihood_ratio", R"({"prior":0.03,"likelihood_ratio":6.0})",
     R"("posterior")"},
    // A moment of a share told in percent, named after the number, is the share's fraction.
    {"moment named after its number", "Our pharmacist thinks about 60% of patients stick to the new regimen, give or "
     "take 10 percentage points (she means that as a standard deviation). Which alpha and beta match?",
     "beta_prior_from_mean_sd", R"({"mean":0.6,"sd":0.1})", R"("alpha")"},
    // A bound set on the chance asked is said by the result given; "no more than" is at most.
    {"the asked bound", "After a season of updating, my posterior for our team's goals per match is a gamma with "
     "shape 24 and rate 10. What's the probability we score no more than 1 goal in the next match?",
     "gamma_poisson_predictive", R"({"shape":24.0,"rate":10.0,"events":1})", R"("prob_at_most")"},
    {"the asked bound", "After the pilot our posterior for the click-through rate is Beta(12, 40). If we show the ad "
     "to 10 more people, what's the chance that not more than 3 of them click?", "beta_binomial_predictive",
     R"({"alpha":12.0,"beta":40.0,"future_trials":10,"future_successes":3})", R"("prob_at_most")"},
    // After "I" or "we" only a want orders; "we use ..." says what was done, and the question follows.
    {"an order after I or we", "A deal pays 100 with probability 0.5 or loses 20 with probability 0.5. We use an "
     "exponential utility with a risk tolerance of 50. Certainty equivalent?",
     "certainty_equivalent_exponential_utility",
     R"({"outcomes":[100.0,-20.0],"probabilities":[0.5,0.5],"risk_tolerance":50.0})", R"("certainty_equivalent")"},
    {"an order after I or we", "I use a Beta(2, 2) prior and saw 7 successes in 20 trials. Posterior mean?",
     "beta_binomial_posterior", R"({"alpha":2.0,"beta":2.0,"successes":7,"trials":20})", R"("posterior_mean")"},
    // Whom an outcome falls on may stand between its verb and its value.
    {"outcomes with their chances", "Our startup could take a deal that pays $50,000 with 40% probability or loses us "
     "$10,000 with 60% probability. We model our attitude to risk with an exponential utility and a risk "
     "tolerance of $20,000. What is the certainty equivalent?", "certainty_equivalent_exponential_utility",
     R"({"outcomes":[50000.0,-10000.0],"probabilities":[0.4,0.6],"risk_tolerance":20000.0})",
     R"("certainty_equivalent")"},
    {"a chance is a probability", "Treating a patient who turns out healthy costs 2 units of harm, while missing a "
     "real infection costs 18. She has a 25% chance of infection. Should we treat?", "treatment_threshold",
     R"({"loss_fp":2.0,"loss_fn":18.0,"probability":0.25})", R"("decision")"},
    {"odds in favour", "Our analyst puts the merger at 3 to 1 in favour. What probability does that correspond to?",
     "odds_to_probability", R"({"odds":3.0})", R"("probability")"},
    // A count in words as long as the list it counts; the scale of a rate's unit told in an aside.
    {"a count of a list's values", "Pump failure rate (failures per 1000 hours) with a gamma prior, shape 2 and rate "
     "3. The last four times between failures were 0.8, 1.4, 0.5 and 2.1 thousand hours. Posterior mean of the rate?",
     "gamma_exponential_posterior", R"({"shape":2.0,"rate":3.0,"times":[0.8,1.4,0.5,2.1]})", R"("posterior_mean")"},
    // A time of day says when.
    {"a time of day", "Calls between 9 am and 10 am on four days: 12, 9, 15, 11. With a Gamma(2, 0.5) prior on the "
     "Poisson call rate, what's a 95% credible interval for the rate?", "gamma_poisson_credible_interval",
     R"({"shape":2.0,"rate":0.5,"counts":[12.0,9.0,15.0,11.0],"level":0.95})", R"("lower")"},
    // An interval said twice, in words and as a bracketed pair, is one range.
    {"a range said again", "To estimate the integral of g(x) from 1 to 3, g was evaluated at 5 uniform random points "
     "in [1, 3], giving 0.4, 0.9, 0.7, 1.1 and 0.6. What is the Monte Carlo estimate of the integral?",
     "monte_carlo_integration", R"({"values":[0.4,0.9,0.7,1.1,0.6],"lower":1.0,"upper":3.0})", R"("estimate")"},
    // Each kind of result with its count, before it or after it.
    {"results counted in words", "Prevalence 3%, sensitivity 0.8, specificity 0.9. Tested four times, she came up "
     "positive thrice and negative once. Probability she has the disease?", "sequential_test_posterior",
     R"({"prevalence":0.03,"sensitivity":0.8,"specificity":0.9,"positives":3,"negatives":1})", R"("posterior")"},
    {"results counted in words", "Prevalence 3%, sensitivity 0.8, specificity 0.9. Of the three runs, two came back "
     "positive and one negative. Probability she has the disease?", "sequential_test_posterior",
     R"({"prevalence":0.03,"sensitivity":0.8,"specificity":0.9,"positives":2,"negatives":1})", R"("posterior")"},
    // A decision table however it is laid out: the states named in a header ("minor vs major",
    // "(benign, malignant)") or with each value ("20 (dry)", "costs 80 if bacterial"), options of
    // several words or named by a negation, and each state's chance by its own words.
    {"decision table", "Losses in $k if the fault is minor vs major: repair 2 / 10, replace 6 / 6, do nothing 0 / "
     "20. P(minor) = 0.7 and P(major) = 0.3. Which option has the smallest expected loss?",
     "bayes_action_minimum_expected_loss", R"({"losses":[[2.0,10.0],[6.0,6.0],[0.0,20.0]],"probabilities":[0.7,0.3]})",
     R"("bayes_action")"},
    {"decision table", "Payoffs in $M if demand turns out strong vs weak: launch now 8 vs -3, next quarter 5 vs 0, "
     "shelve 0 vs 0. Marketing puts strong demand at 40%. What's the most we should pay for a perfect demand "
     "forecast?", "expected_value_of_perfect_information",
     R"({"payoffs":[[8.0,-3.0],[5.0,0.0],[0.0,0.0]],"probabilities":[0.4,0.6]})", R"("evpi")"},
    {"decision table", "We think the engine is 70% healthy and 30% worn. Costs (healthy, worn): overhaul 5 and 5, "
     "monitor 1 and 12, ignore 0 and 30. Which action minimizes expected loss?", "bayes_action_minimum_expected_loss",
     R"({"losses":[[5.0,5.0],[1.0,12.0],[0.0,30.0]],"probabilities":[0.7,0.3]})", R"("bayes_action")"},
    {"decision table", "Starting antibiotics costs 0 if bacterial and 30 if viral, sending her home costs 80 if "
     "bacterial and 0 if viral, and admitting her costs 20 if bacterial and 10 if viral. I'd say 40% bacterial, 60% "
     "viral. Which option has the smallest expected loss?", "bayes_action_minimum_expected_loss",
     R"({"losses":[[0.0,30.0],[80.0,0.0],[20.0,10.0]],"probabilities":[0.4,0.6]})", R"("bayes_action")"},
    {"decision table", "Wheat earns 20 (dry) or 50 (wet) thousand dollars; corn earns 40 (dry) or 30 (wet). Dry "
     "with probability 0.3, wet with probability 0.7. What is the EVPI?", "expected_value_of_perfect_information",
     R"({"payoffs":[[20.0,50.0],[40.0,30.0]],"probabilities":[0.3,0.7]})", R"("evpi")"},
    {"decision table", "If we launch we make 500 in a strong market and lose 200 in a weak one; if we don't launch "
     "we get 0 either way. The chance of a strong market is 0.45. What's the most we should pay for a perfect "
     "market forecast?", "expected_value_of_perfect_information",
     R"({"payoffs":[[500.0,-200.0],[0.0,0.0]],"probabilities":[0.45,0.55]})", R"("evpi")"},
    {"decision table", "Launching earns 120 if demand turns out strong and loses 40 if it's weak, while holding off "
     "brings in 10 from licensing whatever happens. At what probability of strong demand are the two equally good?",
     "break_even_probability", R"({"payoffs":[[120.0,-40.0],[10.0,10.0]]})", R"("break_even")"},
    {"state chances", "Stocks return 200 in a boom and -100 in a bust; bonds return 50 either way. A boom has a 60% "
     "chance. What's the most I should pay for a perfect forecast of the economy?",
     "expected_value_of_perfect_information", R"({"payoffs":[[200.0,-100.0],[50.0,50.0]],"probabilities":[0.6,0.4]})",
     R"("evpi")"},
    {"state chances", "Losses (benign, malignant): waiting 0 and 100, biopsy 10 and 30, surgery 40 and 5. She puts "
     "it at 70% benign, 30% malignant. Which option has the smallest expected loss?",
     "bayes_action_minimum_expected_loss", R"({"losses":[[0.0,100.0],[10.0,30.0],[40.0,5.0]],"probabilities":[0.7,0.3]})",
     R"("bayes_action")"},
    // "Which size should we build?": the word after "which" names the kind of option chosen.
    {"which of the options", "A retailer must choose a small, medium or large order. Profits under low, moderate and "
     "high demand are: small 20, 20, 20; medium 10, 35, 35; large -15, 25, 60. Using the maximax criterion, which "
     "order should be placed?", "decision_criteria_under_uncertainty",
     R"({"payoffs":[[20.0,20.0,20.0],[10.0,35.0,35.0],[-15.0,25.0,60.0]],"criterion":"maximax"})", R"("best_action")"},
    {"which of the options", "I have no idea of the odds. Profits under dry, normal and wet weather: wheat 40, 60, 20; "
     "corn 70, 50, -10. Going by maximin, which crop?", "decision_criteria_under_uncertainty",
     R"({"payoffs":[[40.0,60.0,20.0],[70.0,50.0,-10.0]],"criterion":"maximin"})", R"("best_action")"},
    // Two outcomes at even chances, however the evenness is said; "$150k" is 150,000.
    {"even chances of two outcomes", "With log utility of wealth, what's the certainty equivalent of a bet that "
     "leaves me with 40,000 half of the time and 160,000 the other half?", "certainty_equivalent_log_utility",
     R"({"outcomes":[40000.0,160000.0],"probabilities":[0.5,0.5]})", R"("certainty_equivalent")"},
    {"even chances of two outcomes", "Say my whole wealth ends up at either $150k or $60k, 50/50. With log utility, "
     "what's the certainty equivalent?", "certainty_equivalent_log_utility",
     R"({"outcomes":[150000.0,60000.0],"probabilities":[0.5,0.5]})", R"("certainty_equivalent")"},
    {"even chances of two outcomes", "My wealth will be 20,000 or 80,000 on a coin toss. Under log utility, what "
     "guaranteed wealth is just as good?", "certainty_equivalent_log_utility",
     R"({"outcomes":[20000.0,80000.0],"probabilities":[0.5,0.5]})", R"("certainty_equivalent")"},
    // Each chance before its outcome; a loss is a negative outcome.
    {"chance before its outcome", "I'm looking at a bid: 30% chance of a $200,000 profit, 50% chance of $50,000, and "
     "a 20% chance we lose $40,000. With an exponential utility and a risk tolerance of $100,000, what's the "
     "certainty equivalent?", "certainty_equivalent_exponential_utility",
     R"({"outcomes":[2e05,50000.0,-40000.0],"probabilities":[0.3,0.5,0.2],"risk_tolerance":1e05})",
     R"("certainty_equivalent")"},
    {"chance before its outcome", "A deal has a 60% chance of making $80,000 and a 40% chance of a $30,000 loss. "
     "Exponential utility, risk tolerance $50,000. Certainty equivalent?", "certainty_equivalent_exponential_utility",
     R"({"outcomes":[80000.0,-30000.0],"probabilities":[0.6,0.4],"risk_tolerance":50000.0})", R"("certainty_equivalent")"},
    // Each error's harm told in the clause before it ("I'd put the harm at 1"), holding off as failing
    // to act; "should I treat?" after the condition it is asked under asks whether to act.
    {"two errors of acting", "If I give empiric antibiotics and there's no infection, I'd put the harm at 1 unit; if I "
     "hold off and there is one, the harm is 9 units. Above what probability of infection should I treat?",
     "treatment_threshold", R"({"loss_fp":1.0,"loss_fn":9.0})", R"("threshold")"},
    {"asks whether to act", "Treating someone who turns out healthy costs 1 unit of harm, while missing the disease "
     "costs 9. With a 0.15 probability of disease, should I treat?", "treatment_threshold",
     R"({"loss_fp":1.0,"loss_fn":9.0,"probability":0.15})", R"("decision")"},
    {"asks whether to act", "Treating a patient who turns out not to have strep costs 1, and failing to treat real "
     "strep costs 4. Given a 20% chance of strep, should we treat?", "treatment_threshold",
     R"({"loss_fp":1.0,"loss_fn":4.0,"probability":0.2})", R"("decision")"},
    // A question of which option that asks more of the same decision is answered whole; the bounds
    // of a scale are no values.
    {"which of the options", "Losses (benign, malignant): waiting 0 and 100, biopsy 10 and 30, surgery 40 and 5. She "
     "puts it at 70% benign, 30% malignant. Which option has the smallest posterior expected loss, and how big is "
     "that loss?", "bayes_action_minimum_expected_loss",
     R"({"losses":[[0.0,100.0],[10.0,30.0],[40.0,5.0]],"probabilities":[0.7,0.3]})", R"("bayes_action")"},
    {"bounds of a scale", "On a 0-100 loss scale: starting antibiotics costs 0 if bacterial and 30 if viral, and "
     "sending her home costs 80 if bacterial and 0 if viral. I'd say 40% bacterial, 60% viral. Which option has the "
     "smallest expected loss, and how big is it?", "bayes_action_minimum_expected_loss",
     R"({"losses":[[0.0,30.0],[80.0,0.0]],"probabilities":[0.4,0.6]})", R"("bayes_action")"},
    {"bounds of a scale", "On a scale of 0 to 10, repairing costs 2 if the fault is minor and 6 if it is major, while "
     "replacing costs 5 if minor and 5 if major. P(minor) = 0.6 and P(major) = 0.4. Which option has the smallest "
     "expected loss?", "bayes_action_minimum_expected_loss",
     R"({"losses":[[2.0,6.0],[5.0,5.0]],"probabilities":[0.6,0.4]})", R"("bayes_action")"},
    // A loss table told state by state, one state named as the other's negation; which plan is best.
    {"payoffs by state", "Operate or wait? If the appendix is inflamed, operating costs 1 and waiting costs 20; if it "
     "isn't, operating costs 5 and waiting costs 0. I estimate a 30% chance it's inflamed. Which choice minimizes "
     "expected loss?", "bayes_action_minimum_expected_loss",
     R"({"losses":[[1.0,5.0],[20.0,0.0]],"probabilities":[0.3,0.7]})", R"("bayes_action")"},
    {"payoffs by state", "If the market responds, the campaign makes 80 and skipping it makes 20; if it doesn't "
     "respond, the campaign loses 30 and skipping it makes 20. At what probability of a response are the two equally "
     "good?", "break_even_probability", R"({"payoffs":[[80.0,-30.0],[20.0,20.0]]})", R"("break_even")"},
    {"which of the options", "Plan A: 30, 20, 10. Plan B: 25, 25, 15. Plan C: 40, 5, 0. Using the Laplace criterion, "
     "which plan is best?", "decision_criteria_under_uncertainty",
     R"({"payoffs":[[30.0,20.0,10.0],[25.0,25.0,15.0],[40.0,5.0,0.0]],"criterion":"laplace"})", R"("best_action")"},
    {"outcomes with their chances", "The bet pays $100 with probability 0.5 and $0 otherwise. My risk tolerance is $50 "
     "under exponential utility. What's the certainty equivalent?", "certainty_equivalent_exponential_utility",
     R"({"outcomes":[100.0,0.0],"probabilities":[0.5,0.5],"risk_tolerance":50.0})", R"("certainty_equivalent")"},
    // A cost the same whichever state ("whether it's worn or fine"), states named "state 1", a state
    // named by another form of its word ("if it rains" ... "the probability of rain"), a chance before
    // its word ("with 70% probability"), a needless act as acting in vain.
    {"decision table", "Overhaul costs 8 whether it's worn or fine; running costs 25 if it's worn and 0 if it's "
     "fine. The chance it's worn is 40%. Which has the lower expected loss?", "bayes_action_minimum_expected_loss",
     R"({"losses":[[8.0,8.0],[25.0,0.0]],"probabilities":[0.4,0.6]})", R"("bayes_action")"},
    {"state chances", "Payoffs: action A gives 100 in state 1 and -50 in state 2; action B gives 20 in both. State 1 "
     "has probability 0.4. Find the expected value of perfect information.", "expected_value_of_perfect_information",
     R"({"payoffs":[[100.0,-50.0],[20.0,20.0]],"probabilities":[0.4,0.6]})", R"("evpi")"},
    {"state chances", "The probability of rain is 0.3. If it rains, the umbrella stand earns 120 and the ice cream "
     "stand earns 20; if it's sunny, the umbrella stand earns 30 and the ice cream stand earns 150. Which stand has "
     "the highest expected earnings?", "expected_value_decision",
     R"({"payoffs":[[120.0,30.0],[20.0,150.0]],"probabilities":[0.3,0.7]})", R"("best_action")"},
    {"outcomes with their chances", "An investor's wealth ends at $80,000 with 70% probability or $20,000 with 30% "
     "probability. With logarithmic utility, what's the certainty equivalent?", "certainty_equivalent_log_utility",
     R"({"outcomes":[80000.0,20000.0],"probabilities":[0.7,0.3]})", R"("certainty_equivalent")"},
    {"two errors of acting", "A patient's probability of bacterial pneumonia is 20%. Unnecessary antibiotics cost 1 "
     "unit of harm; untreated pneumonia costs 12 units. What is the treatment threshold?", "treatment_threshold",
     R"({"loss_fp":1.0,"loss_fn":12.0,"probability":0.2})", R"("threshold")"},
    // "60 if not" names the other state; "how likely" is a chance not known; "otherwise" takes the
    // rest of the chance.
    {"decision table", "I'm torn between two job offers. Job A pays 90 if the company does well and 60 if not; Job B "
     "pays 75 either way. At what probability of the company doing well are they equally good?",
     "break_even_probability", R"({"payoffs":[[90.0,60.0],[75.0,75.0]]})", R"("break_even")"},
    {"no chances for a choice without them", "As a farmer I have no idea how likely a drought is. Planting corn gives "
     "100 in a normal year and 20 in a drought; planting sorghum gives 70 and 60. Using maximin, which should I "
     "plant?", "decision_criteria_under_uncertainty",
     R"({"payoffs":[[100.0,20.0],[70.0,60.0]],"criterion":"maximin"})", R"("best_action")"},
    {"chance before its outcome", "We have a contract bid: there's a 40% chance we win and make $300k, otherwise we "
     "lose the $20k bid cost. With exponential utility and risk tolerance $250k, what is the certainty equivalent?",
     "certainty_equivalent_exponential_utility",
     R"({"outcomes":[3e05,-20000.0],"probabilities":[0.4,0.6],"risk_tolerance":250000.0})", R"("certainty_equivalent")"},
    // Rows named by a number ("Option 1:", "S1 ="), each value with its state ("200 if success"),
    // one sentence a row; a chance in notation of one of two states.
    {"decision table", "Decision table (payoffs): Option 1: 200 if success, -50 if failure. Option 2: 80 if success, "
     "30 if failure. P(success) = 0.45. What's the EVPI?", "expected_value_of_perfect_information",
     R"({"payoffs":[[200.0,-50.0],[80.0,30.0]],"probabilities":[0.45,0.55]})", R"("evpi")"},
    {"decision table", "Three strategies with payoffs under good and bad conditions: S1 = 60 / -10, S2 = 40 / 20, "
     "S3 = 25 / 25. Which strategy does the maximin criterion pick?", "decision_criteria_under_uncertainty",
     R"({"payoffs":[[60.0,-10.0],[40.0,20.0],[25.0,25.0]],"criterion":"maximin"})", R"("best_action")"},
    // A loss told by its noun ("has a loss of 4"); a state's chance told with it in brackets.
    {"decision table", "An engineer compares two designs. Design A has a loss of 4 if the load is light and 12 if it "
     "is heavy; design B has a loss of 7 in either case. The load is heavy with probability 0.3. Which design "
     "minimizes expected loss?", "bayes_action_minimum_expected_loss",
     R"({"losses":[[4.0,12.0],[7.0,7.0]],"probabilities":[0.7,0.3]})", R"("bayes_action")"},
    {"payoffs by state", "If it rains tomorrow (40% chance), the outdoor event loses 2000 and the indoor event earns "
     "500; if it doesn't rain, the outdoor event earns 3000 and the indoor event earns 800. What's the most we should "
     "pay for a perfect weather forecast?", "expected_value_of_perfect_information",
     R"({"payoffs":[[-2000.0,3000.0],[500.0,800.0]],"probabilities":[0.4,0.6]})", R"("evpi")"},
    // A state's clause opened by "in" or "under", the other state as "otherwise"; "the higher expected
    // return" of two options says what "best" says.
    {"payoffs by state", "We estimate a 25% chance of recession. In a recession, stocks lose 20 and bonds gain 5; "
     "otherwise stocks gain 15 and bonds gain 4. Which investment has the higher expected return?",
     "expected_value_decision", R"({"payoffs":[[-20.0,15.0],[5.0,4.0]],"probabilities":[0.25,0.75]})",
     R"("best_action")"},
    {"payoffs by state", "If demand is high, launching earns 500 and waiting earns 100; otherwise launching loses 200 "
     "and waiting earns 50. At what probability of high demand are the two equally good?", "break_even_probability",
     R"({"payoffs":[[500.0,-200.0],[100.0,50.0]]})", R"("break_even")"},
    {"even chances of two outcomes", "My portfolio will be worth either $50,000 or $200,000 with equal chance. If my "
     "utility is logarithmic, what's my certainty equivalent?", "certainty_equivalent_log_utility",
     R"({"outcomes":[50000.0,2e05],"probabilities":[0.5,0.5]})", R"("certainty_equivalent")"},
    {"chance before its outcome", "I'm offered a gamble: 60% chance I walk away with $1,000 and 40% chance I lose "
     "$500. My risk tolerance is $2,000 and my utility is exponential. What is it worth to me for sure?",
     "certainty_equivalent_exponential_utility",
     R"({"outcomes":[1000.0,-500.0],"probabilities":[0.6,0.4],"risk_tolerance":2000.0})", R"("certainty_equivalent")"},
    // The states' chances listed in their order; a list of chances is never a row.
    {"state chances", "Columns are states with probabilities 0.3, 0.7. a1: 50, -10; a2: 20, 20. What's the EVPI?",
     "expected_value_of_perfect_information", R"({"payoffs":[[50.0,-10.0],[20.0,20.0]],"probabilities":[0.3,0.7]})",
     R"("evpi")"},
    {"state chances", "States with chances 0.3, 0.7. Option 1: 50, -10. Option 2: 20, 20. What's the EVPI?",
     "expected_value_of_perfect_information", R"({"payoffs":[[50.0,-10.0],[20.0,20.0]],"probabilities":[0.3,0.7]})",
     R"("evpi")"},
    // A row's values as a bracketed list after its name, or after "has payoffs".
    {"decision table", "Loss matrix: a1 = [0, 8], a2 = [4, 1]. Posterior probabilities of the two states are 0.6 and "
     "0.4. Which action is the Bayes action?", "bayes_action_minimum_expected_loss",
     R"({"losses":[[0,8],[4,1]],"probabilities":[0.6,0.4]})", R"("bayes_action")"},
    {"decision table", "Maximax decision: alternatives X (5, 9, 2), Y (7, 7, 7), Z (1, 12, 0). Which alternative?",
     "decision_criteria_under_uncertainty", R"({"payoffs":[[5,9,2],[7,7,7],[1,12,0]],"criterion":"maximax"})",
     R"("best_action")"},
    {"decision table", "The EMV approach: d1 has payoffs 8 (s1) and 2 (s2); d2 has payoffs 5 (s1) and 5 (s2). "
     "P(s1) = 0.5. Find the best decision.", "expected_value_decision",
     R"({"payoffs":[[8.0,2.0],[5.0,5.0]],"probabilities":[0.5,0.5]})", R"("best_action")"},
    // "if not, ..." names the other of two states; "the harm of treating without disease is 2".
    {"payoffs by state", "There's a 30% chance of a recession. If there is a recession, expanding loses 50 and holding "
     "earns 10; if not, expanding earns 80 and holding earns 20. What's the value of perfect information?",
     "expected_value_of_perfect_information", R"({"payoffs":[[-50.0,80.0],[10.0,20.0]],"probabilities":[0.3,0.7]})",
     R"("evpi")"},
    {"two errors of acting", "Should we treat? The harm of treating without disease is 2; the harm of missing the "
     "disease is 8; the probability of disease is 0.25.", "treatment_threshold",
     R"({"loss_fp":2.0,"loss_fn":8.0,"probability":0.25})", R"("threshold")"},
    {"even chances of two outcomes", "A 70/30 gamble between $120,000 and $30,000: what's its certainty equivalent "
     "with log utility?", "certainty_equivalent_log_utility",
     R"({"outcomes":[120000.0,30000.0],"probabilities":[0.7,0.3]})", R"("certainty_equivalent")"},
    {"state chances", "Our marketing team says a campaign returns 200 if the economy is strong (probability 0.4) and "
     "50 if it is weak; skipping the campaign returns 100 in both cases. What's the expected value of perfect "
     "information?", "expected_value_of_perfect_information",
     R"({"payoffs":[[200.0,50.0],[100.0,100.0]],"probabilities":[0.4,0.6]})", R"("evpi")"},
    // The direction of a divergence, from how the question names its two distributions: ordinals,
    // then a written divergence, then "in that order". KL values are the capability's own tests'.
    {"direction of a divergence", "The first distribution is normal with mean 0 and sd 1, the second is normal with "
     "mean 1 and sd 2. Find KL(second || first).", "kl_divergence_normal",
     R"({"mean1":0.0,"sd1":1.0,"mean2":1.0,"sd2":2.0})", R"("kl_2_to_1")"},
    {"direction of a divergence", "Take p, normal with mean 2.5 and sd 0.5, as the first distribution and q, normal "
     "with mean 0 and sd 3, as the second. What's the reverse KL divergence, KL(q || p)?", "kl_divergence_normal",
     R"({"mean1":2.5,"sd1":0.5,"mean2":0.0,"sd2":3.0})", R"("kl_2_to_1")"},
    {"direction of a divergence", "Our old forecast model says N(10, 2) and the new one N(12, 3), both as (mean, sd). "
     "What is KL(new || old)?", "kl_divergence_normal", R"({"mean1":12.0,"sd1":3.0,"mean2":10.0,"sd2":2.0})",
     R"("kl_1_to_2")"},
    {"direction of a divergence", "Before the trial our belief about the response rate was Beta(3, 7); after it, "
     "Beta(15, 11). What is KL(posterior ‖ prior)?", "kl_divergence_beta",
     R"({"alpha1":15.0,"beta1":11.0,"alpha2":3.0,"beta2":7.0})", R"("kl")"},
    {"direction of a divergence", "Compute the KL divergence between normal(mean 5, sd 2) and normal(mean 3, sd 1), "
     "in that order.", "kl_divergence_normal", R"({"mean1":5.0,"sd1":2.0,"mean2":3.0,"sd2":1.0})", R"("kl_1_to_2")"},
    // A moment told in other words: a variance for the sd (sqrt(0.0025) = 0.05), and a number named
    // only after it is told.
    {"a moment told in words", "What alpha and beta match a mean of 0.3 and a variance of 0.0025?",
     "beta_prior_from_mean_sd", R"({"mean":0.3,"sd":0.05})", R"("alpha")"},
    {"a moment told in words", "A beta prior for a proportion is to have mean 0.6 and variance 0.01. Determine β.",
     "beta_prior_from_mean_sd", R"({"mean":0.6,"sd":0.1})", R"("beta")"},
    {"a moment told in words", "My guess for the click rate is 0.2, give or take 0.05, which I treat as a standard "
     "deviation. What beta prior matches that?", "beta_prior_from_mean_sd", R"({"mean":0.2,"sd":0.05})",
     R"("alpha")"},
    {"a moment told in words", "The nurse thinks about 30% of patients respond; she'd be surprised by more than 0.1 "
     "either way, and we take that as the standard deviation. Which beta prior is that?", "beta_prior_from_mean_sd",
     R"({"mean":0.3,"sd":0.1})", R"("alpha")"},
    {"a moment told in words", "The cure rate is about 0.6 and we take that as the mean, with sd 0.1. Which beta prior "
     "matches that belief?", "beta_prior_from_mean_sd", R"({"mean":0.6,"sd":0.1})", R"("alpha")"},
    // Where counting starts is no value; a count said as an adjective is the count.
    {"where counting starts", "Give me the point at index 10 of the 3-dimensional Halton sequence (index counting "
     "from 0).", "halton_point", R"({"index":10,"dimension":3})", R"("point")"},
    {"where counting starts", "hey, quick one: coordinates of the Halton point with index 7 (counting from 0) in 3 "
     "dimensions?", "halton_point", R"({"index":7,"dimension":3})", R"("point")"},
    {"where counting starts", "What are the coordinates of point 12 of a 4-dimensional Halton sequence, indexed from "
     "0?", "halton_point", R"({"index":12,"dimension":4})", R"("point")"},
    // The two outcomes told by their verbs.
    {"two outcomes", "In the pilot 12 patients passed the screening and 8 failed. With a Beta(2, 2) prior, what is "
     "the posterior mean pass rate?", "beta_binomial_posterior", R"({"alpha":2.0,"beta":2.0,"successes":12,"trials":20})",
     R"("posterior_mean")"},
    // The known mean of a control told as its exact expectation.
    {"a constant in other words", "I have 8 simulation runs. Outputs y: 2.1, 2.5, 1.9, 2.8, 2.2, 2.6, 2.0, 2.4. The "
     "control variable in the same runs took the values 1.0, 1.3, 0.9, 1.5, 1.1, 1.4, 0.95, 1.2, and its exact "
     "expectation is 1.1. Use it as a control variate to estimate the mean of y.", "control_variate_estimate",
     R"({"y":[2.1,2.5,1.9,2.8,2.2,2.6,2.0,2.4],"c":[1.0,1.3,0.9,1.5,1.1,1.4,0.95,1.2],"control_mean":1.1})",
     R"("estimate")"},
    // A symmetric prior told by its one value, over as many categories as the counts.
    {"a symmetric prior", "Ice cream survey: 12 chose chocolate, 7 vanilla and 21 strawberry. Using a symmetric "
     "Dirichlet prior with every concentration equal to 2, what are the posterior mean probabilities of the three "
     "flavours?", "dirichlet_multinomial_posterior", R"({"alpha":[2,2,2],"counts":[12.0,7.0,21.0]})",
     R"("posterior_means")"},
    {"a symmetric prior", "Votes for four candidates were 120, 80, 60 and 40. With a symmetric Dirichlet prior of "
     "concentration 1, what are the posterior means?", "dirichlet_multinomial_posterior",
     R"({"alpha":[1,1,1,1],"counts":[120.0,80.0,60.0,40.0]})", R"("posterior_means")"},
    {"a symmetric prior", "Category counts 5, 9 and 6 under a Dirichlet prior with each concentration set to 0.5: "
     "posterior concentrations?", "dirichlet_multinomial_posterior",
     R"({"alpha":[0.5,0.5,0.5],"counts":[5.0,9.0,6.0]})", R"("post_alpha")"},
    // A conjugate update told as a prior and counts: Beta(1 + k, 1 + n - k) for each variant; a stated
    // posterior whose prior and counts add up to it.
    {"a conjugate update", "We ran an A/B test on the signup page. Starting from uniform priors on both signup rates, "
     "variant A got 45 signups out of 1000 visitors and variant B got 60 out of 1000. What's the probability that B's "
     "true signup rate is higher than A's?", "ab_test_probability_beta",
     R"({"alpha_a":46.0,"beta_a":956.0,"alpha_b":61.0,"beta_b":941.0})", R"("prob_b_greater")"},
    {"a conjugate update", "With flat priors on each, page B converted 42 of 410 visitors and page A 30 of 400. How "
     "likely is it that B is better than A?", "ab_test_probability_beta",
     R"({"alpha_a":31.0,"beta_a":371.0,"alpha_b":43.0,"beta_b":369.0})", R"("prob_b_greater")"},
    {"a conjugate update", "With a uniform prior and 18 successes out of 25, my posterior is Beta(19, 8). Use a Laplace "
     "approximation to get a 95% interval for the proportion.", "laplace_approximation_beta",
     R"({"alpha":19.0,"beta":8.0,"level":0.95})", R"("laplace_sd")"},
    {"a conjugate update", "After a flat prior and 12 successes in 20 trials my posterior is Beta(13, 9). What is the "
     "Laplace approximation's standard deviation?", "laplace_approximation_beta", R"({"alpha":13.0,"beta":9.0})",
     R"("laplace_sd")"},
    // A measured value as long as the list of observations measures; it counts nothing.
    {"a count of a list's values", "I'm checking the true mean weight of a bag of flour. My prior for it is normal with "
     "mean 500 g and sd 10 g; the scale's error sd is known to be 4 g. Four weighings gave 497, 503, 499 and 501 g. "
     "What is the posterior mean?", "normal_normal_posterior",
     R"({"prior_mean":500.0,"prior_sd":10.0,"sigma":4.0,"data":[497.0,503.0,499.0,501.0]})", R"("posterior_mean")"},
    {"a count of a list's values", "Prior for the true length: normal with mean 12 cm and sd 1 cm. The caliper's error "
     "sd is known to be 3 cm. Three measurements gave 12.4, 12.1 and 12.6 cm. What is the posterior mean?",
     "normal_normal_posterior", R"({"prior_mean":12.0,"prior_sd":1.0,"sigma":3.0,"data":[12.4,12.1,12.6]})",
     R"("posterior_mean")"},
    // A total that is the counts' sum, and a range that numbers them, tell of the list.
    {"a number that tells of a list", "A die is given a symmetric Dirichlet prior with all six concentration "
     "parameters equal to 2. In 30 rolls the faces 1 to 6 come up 4, 6, 5, 3, 7 and 5 times. Find the posterior mean of "
     "the probability of each face.", "dirichlet_multinomial_posterior",
     R"({"alpha":[2,2,2,2,2,2],"counts":[4.0,6.0,5.0,3.0,7.0,5.0]})", R"("posterior_means")"},
    {"a number that tells of a list", "Prior Dirichlet(1, 1, 1). In 60 draws, categories 1 to 3 came up 20, 25 and 15 "
     "times. Posterior means?", "dirichlet_multinomial_posterior", R"({"alpha":[1,1,1],"counts":[20.0,25.0,15.0]})",
     R"("posterior_means")"},
    // The sample mean by its own sign.
    {"a moment told in words", "Prior on μ: normal with mean 50 and sd 10. Known σ = 8, n = 16, x̄ = 54. What is the "
     "posterior mean?", "normal_normal_summary",
     R"({"prior_mean":50.0,"prior_sd":10.0,"sigma":8.0,"sample_mean":54.0,"n":16.0})", R"("posterior_mean")"},
    // The letter a meaning names an input by; an order after the manner it is done in.
    {"a moment told in words", "By the method of moments, fit a beta distribution to m = 0.8 and s = 0.12 and report "
     "the second shape parameter, beta.", "beta_prior_from_mean_sd", R"({"mean":0.8,"sd":0.12})", R"("beta")"},
    {"a moment told in words", "Using moment matching, find the beta prior with m = 0.3 and s = 0.1. What is alpha?",
     "beta_prior_from_mean_sd", R"({"mean":0.3,"sd":0.1})", R"("alpha")"},
    {"a moment told in words", "A beta prior should have m = 0.25 and s = 0.05. Give its prior sample size.",
     "beta_prior_from_mean_sd", R"({"mean":0.25,"sd":0.05})", R"("prior_sample_size")"},
    {"an order after its manner", "By the method of moments, fit a beta distribution to mean 0.8 and sd 0.12 and report "
     "the second shape parameter, beta.", "beta_prior_from_mean_sd", R"({"mean":0.8,"sd":0.12})", R"("beta")"},
    // A moment by its own name, once each.
    {"a moment told in words", "How many pseudo-observations is a beta prior with mean 0.7 and sd 0.12 worth?",
     "beta_prior_from_mean_sd", R"({"mean":0.7,"sd":0.12})", R"("prior_sample_size")"},
    // The window that bounds an event is no value.
    {"the window of an event", "Our experts put the probability of a seal failing within 5 years at a mean of 0.05 with "
     "sd 0.02. What alpha should the matching beta prior have?", "beta_prior_from_mean_sd",
     R"({"mean":0.05,"sd":0.02})", R"("alpha")"},
    {"the window of an event", "The chance a patient relapses within 2 years is put at a mean of 0.3 with sd 0.1. "
     "Which beta prior matches?", "beta_prior_from_mean_sd", R"({"mean":0.3,"sd":0.1})", R"("alpha")"},
    // A normal written with its variance as a square.
    {"a moment told in words", "Prior μ ~ N(100, 15^2), σ = 20 known, n = 16, x̄ = 108. Find the 95% credible "
     "interval for μ.", "normal_normal_summary",
     R"({"prior_mean":100.0,"prior_sd":15.0,"sigma":20.0,"sample_mean":108.0,"n":16.0,"level":0.95})", R"("lower")"},
    {"a moment told in words", "X ~ N(10, 2^2) and Y ~ N(5, 1^2) are independent. What's the exact standard deviation "
     "of the product XY?", "product_of_normals_exact_moments", R"({"mean_x":10.0,"sd_x":2.0,"mean_y":5.0,"sd_y":1.0})",
     R"("exact_sd")"},
    {"a moment told in words", "X ~ N(1.5, 0.4^2) and Y = exp(X). What is the exact mean of Y?", "lognormal_propagation",
     R"({"mu":1.5,"sigma":0.4})", R"("exact_mean")"},
    // "From ... to ..." names the first and the second; N(m, v) with v said to be the variance.
    {"direction of a divergence", "The truth is N(0, 1) and my model uses N(1, 4), where 4 is the variance. How many "
     "nats of information are lost, i.e. the KL divergence from the true distribution to the model?",
     "kl_divergence_normal", R"({"mean1":0.0,"sd1":1.0,"mean2":1.0,"sd2":2.0})", R"("kl_1_to_2")"},
    {"direction of a divergence", "Our prior is normal with mean 0 and sd 1 and the posterior is normal with mean 0.8 "
     "and sd 0.5. Give the KL divergence from the posterior to the prior.", "kl_divergence_normal",
     R"({"mean1":0.8,"sd1":0.5,"mean2":0.0,"sd2":1.0})", R"("kl_1_to_2")"},
    // The units tested are the trials and the failures the outcome counted, the failure rate asked.
    {"two outcomes", "We tested 20 units and 6 failed. With a Beta(1, 1) prior, what is the posterior mean failure rate?",
     "beta_binomial_posterior", R"({"alpha":1.0,"beta":1.0,"successes":6,"trials":20})", R"("posterior_mean")"},
    // The denial may repeat its verb.
    {"two outcomes", "In the pilot, 12 users converted and 38 did not convert. With a Beta(1, 1) prior, what is the "
     "posterior mean conversion rate?", "beta_binomial_posterior",
     R"({"alpha":1.0,"beta":1.0,"successes":12,"trials":50})", R"("posterior_mean")"},
    // The other outcome told as the first one's verb denied.
    {"two outcomes", "In the pilot, 12 users converted and 38 didn't. With a Beta(1, 1) prior, what is the posterior "
     "mean conversion rate?", "beta_binomial_posterior", R"({"alpha":1.0,"beta":1.0,"successes":12,"trials":50})",
     R"("posterior_mean")"},
    {"two outcomes", "18 patients responded and 7 did not. With a Beta(2, 2) prior, what is the posterior mean response "
     "rate?", "beta_binomial_posterior", R"({"alpha":2.0,"beta":2.0,"successes":18,"trials":25})", R"("posterior_mean")"},
    // The whole first after "of" that opens the sentence, the count after its comma.
    {"a count of its whole", "I manage a cardiology ward. Of 40 patients discharged last month, 6 were readmitted "
     "within 30 days. Last year's numbers suggest a Beta(2, 18) prior for the readmission rate. Can you give me a 90% "
     "credible interval for the rate?", "beta_binomial_credible_interval",
     R"({"alpha":2.0,"beta":18.0,"successes":6,"trials":40,"level":0.9})", R"("lower")"},
    {"a count of its whole", "Of 120 seeds planted, 87 germinated. With a Beta(1, 1) prior, what is the posterior mean "
     "germination rate?", "beta_binomial_posterior", R"({"alpha":1.0,"beta":1.0,"successes":87,"trials":120})",
     R"("posterior_mean")"},
    // A group the sample is: "a class of 25".
    {"a sample told by its summary", "Scores have a known sd of 10. A class of 25 averaged x̄ = 104. Test H0: μ = 100 "
     "against H1 where μ ~ N(100, 5²), i.e. prior sd 5 centred on 100. Compute BF10.", "bayes_factor_normal_mean",
     R"({"sample_mean":104.0,"n":25,"sigma":10.0,"mu0":100.0,"prior_sd":5.0})", R"("bf10")"},
    // What was believed before the data is the prior.
    {"a moment told in words", "A patient's systolic readings today were 132, 128, 141 and 135. Our cuff has a known "
     "measurement sd of 6. Before measuring, I'd have said her true pressure is normal with mean 125 and sd 10. What's "
     "the posterior mean of her true pressure?", "normal_normal_posterior",
     R"({"prior_mean":125.0,"prior_sd":10.0,"sigma":6.0,"data":[132.0,128.0,141.0,135.0]})", R"("posterior_mean")"},
    {"a moment told in words", "Before the trial, we thought the mean drop was about 5 with sd 3; 40 patients then "
     "averaged a drop of 8, with a known sd of 12 per patient. Posterior mean of the drop?", "normal_normal_summary",
     R"({"prior_mean":5.0,"prior_sd":3.0,"sigma":12.0,"sample_mean":8.0,"n":40})", R"("posterior_mean")"},
    // A unit after a number names no number: "a known sd of 6 mmHg" is still the known sd.
    {"a unit names no number", "A patient's systolic readings today were 132, 128, 141 and 135 mmHg. Our cuff has a "
     "known measurement sd of 6 mmHg. Before measuring, I'd have said her true pressure is normal with mean 125 and sd "
     "10. What's the posterior mean of her true pressure?", "normal_normal_posterior",
     R"({"prior_mean":125.0,"prior_sd":10.0,"sigma":6.0,"data":[132.0,128.0,141.0,135.0]})", R"("posterior_mean")"},
    {"a unit names no number", "A patient's systolic readings today were 132, 128, 141 and 135 kPa. Our cuff has a "
     "known sd of 6 kPa. Before measuring, I'd have said her true pressure is normal with mean 125 and sd 10. What's "
     "the posterior mean of her true pressure?", "normal_normal_posterior",
     R"({"prior_mean":125.0,"prior_sd":10.0,"sigma":6.0,"data":[132.0,128.0,141.0,135.0]})", R"("posterior_mean")"},
    // Those without the condition named by a negation, "free of" or "clear", asked after a negative
    // result or after a positive one, or told as the rate of negative results; what a chance is
    // "given" (or "with", "despite", "if") picks it among the results given the same result.
    {"negation names the complement", "Prevalence 1%, sensitivity 90%, specificity 95%. If a patient tests negative, "
     "what is the probability that she does not have the disease?", "diagnostic_test_predictive_values",
     R"({"prevalence":0.01,"sensitivity":0.9,"specificity":0.95})", R"("npv")"},
    {"negation names the complement", "Sensitivity 90%, specificity 95%, prevalence 1%. When a man tests negative, "
     "how sure can we be that he is clear?", "diagnostic_test_predictive_values",
     R"({"prevalence":0.01,"sensitivity":0.9,"specificity":0.95})", R"("npv")"},
    {"negation names the complement", "Sensitivity 0.9, specificity 0.95, and 1 in 100 patients has the condition. "
     "After a negative test, how likely is it that the patient is free of the condition?",
     "diagnostic_test_predictive_values", R"({"prevalence":0.01,"sensitivity":0.9,"specificity":0.95})", R"("npv")"},
    {"negation names the complement", "Prevalence 1%, sensitivity 90%, specificity 95%. What's the chance that "
     "someone who tests positive doesn't actually have the disease?", "diagnostic_test_predictive_values",
     R"({"prevalence":0.01,"sensitivity":0.9,"specificity":0.95})", R"("false_discovery_rate")"},
    {"what a chance is given", "A test has 90% sensitivity and 95% specificity; prevalence is 1%. What's the "
     "chance of disease given a positive result?", "diagnostic_test_predictive_values",
     R"({"prevalence":0.01,"sensitivity":0.9,"specificity":0.95})", R"("ppv")"},
    {"what a chance is given", "A test has 90% sensitivity and 95% specificity; prevalence is 1%. What's the "
     "chance that someone is healthy despite a positive result?", "diagnostic_test_predictive_values",
     R"({"prevalence":0.01,"sensitivity":0.9,"specificity":0.95})", R"("false_discovery_rate")"},
    {"what a chance is given", "A test has 90% sensitivity and 95% specificity; prevalence is 1%. If someone tests "
     "negative, what's the chance they have the disease?", "diagnostic_test_predictive_values",
     R"({"prevalence":0.01,"sensitivity":0.9,"specificity":0.95})", R"("false_omission_rate")"},
    // A wish to do something with what was asked asks nothing new; a result named by what it is.
    {"an object points back", "Where is the mode of Beta(7, 3)? I need to approximate it with a normal there.",
     "laplace_approximation_beta", R"({"alpha":7.0,"beta":3.0})", R"("mode")"},
    {"a result named by what it is", "A beta prior with mean 0.3 and sd 0.1: how many observations is it worth?",
     "beta_prior_from_mean_sd", R"({"mean":0.3,"sd":0.1})", R"("prior_sample_size")"},
    {"a result named by what it is", "My prior for the conversion rate has mean 0.2 and sd 0.05. If I fit a beta to "
     "it, what's the equivalent number of observations?", "beta_prior_from_mean_sd", R"({"mean":0.2,"sd":0.05})",
     R"("prior_sample_size")"},
    {"a result named by what it is", "X ~ N(0.5, 0.2²) and Y = exp(X). How does the exact sd of Y compare with the "
     "first-order approximation?", "lognormal_propagation", R"({"mu":0.5,"sigma":0.2})", R"("exact_sd")"},
    // A negated clause read past: what the asker lacks, or another result ruled out after a comma.
    {"negation read past", "A beta with alpha = 30 and beta = 70 is my posterior. I don't have a table of beta "
     "quantiles, so approximate it by a normal at the mode: what is its standard deviation?",
     "laplace_approximation_beta", R"({"alpha":30.0,"beta":70.0})", R"("laplace_sd")"},
    {"negation read past", "We don't have software for this. Prior Beta(2, 3), 12 successes in 40 trials: posterior "
     "mean?", "beta_binomial_posterior", R"({"alpha":2.0,"beta":3.0,"successes":12,"trials":40})",
     R"("posterior_mean")"},
    {"negation read past", "X has mean 4 and sd 1, Y has mean 3 and sd 0.5, independent normals. Give the exact sd "
     "of the product XY, not the first-order one.", "product_of_normals_exact_moments",
     R"({"mean_x":4.0,"sd_x":1.0,"mean_y":3.0,"sd_y":0.5})", R"("exact_sd")"},
    // Whether to act asked after what was told, and the choice named by what is chosen among.
    {"asks whether to act", "Treating a patient who turns out healthy costs 2 units, while missing the disease costs "
     "18. With a 0.25 probability of disease, should we treat?", "treatment_threshold",
     R"({"loss_fp":2.0,"loss_fn":18.0,"probability":0.25})", R"("decision")"},
    {"asks whether to act", "Profits under low and high demand: small 20, 20; large -10, 60. Using the Hurwicz "
     "criterion with optimism 0.5, which size should we choose?", "decision_criteria_under_uncertainty",
     R"({"payoffs":[[20.0,20.0],[-10.0,60.0]],"criterion":"hurwicz","optimism":0.5})", R"("best_action")"},
    {"a result named by what it is", "Votes: 30 for A, 50 for B and 20 for C. With a Dirichlet(1, 1, 1) prior, what "
     "are the posterior mean shares?", "dirichlet_multinomial_posterior",
     R"({"alpha":[1,1,1],"counts":[30.0,50.0,20.0]})", R"("posterior_means")"},
    {"a result named by what it is", "Beta(2, 2) prior and 7 successes in 20 trials: what's the posterior "
     "distribution?", "beta_binomial_posterior", R"({"alpha":2.0,"beta":2.0,"successes":7,"trials":20})",
     R"("posterior_mean")"},
    {"a result named by what it is", "Prior Gamma(2, 1) on a Poisson rate; counts 3, 5 and 4. What does the posterior "
     "look like?", "gamma_poisson_posterior", R"({"shape":2.0,"rate":1.0,"counts":[3.0,5.0,4.0]})", R"("posterior_mean")"},
    {"a result named by what it is", "Waiting times 2.1, 0.7 and 1.5 hours with a Gamma(2, 3) prior on the rate. "
     "Give me the posterior parameters.", "gamma_exponential_posterior",
     R"({"shape":2.0,"rate":3.0,"times":[2.1,0.7,1.5]})", R"("post_shape")"},
    // An event's chance told as a story: the negation after the second chance names its complement.
    {"negation names the complement", "1% of emails are spam. The filter flags 95% of spam and 2% of emails that are "
     "not spam. If an email is flagged, what's the probability it is spam?", "bayes_theorem",
     R"({"p_a":0.01,"p_b_given_a":0.95,"p_b_given_not_a":0.02})", R"("p_a_given_b")"},
    {"negation names the complement", "3% of parts are defective. The inspector rejects 90% of defective parts and 5% "
     "of those that aren't. What is the probability that a rejected part is defective?", "bayes_theorem",
     R"({"p_a":0.03,"p_b_given_a":0.9,"p_b_given_not_a":0.05})", R"("p_a_given_b")"},
    // What the test is for names the condition a negation may name the complement of.
    {"negation names the complement", "Prevalence 20%, sensitivity 86%, and the strep test comes back negative for 95% "
     "of kids who don't have strep. If a child tests negative, how sure can I be that she is clear?",
     "diagnostic_test_predictive_values", R"({"prevalence":0.2,"sensitivity":0.86,"specificity":0.95})", R"("npv")"},
    {"negation names the complement", "A colon cancer screening test has sensitivity 85% and gives a negative result "
     "in 92% of people without cancer. Prevalence is 0.5%. What is the negative predictive value?",
     "diagnostic_test_predictive_values", R"({"prevalence":0.005,"sensitivity":0.85,"specificity":0.92})", R"("npv")"},
    {"negation names the complement", "A colon cancer screening test has sensitivity 85% and specificity 95%. Only "
     "0.5% of the screened population has cancer. If someone's result comes back negative, how confident can we be "
     "that they're cancer-free?", "diagnostic_test_predictive_values",
     R"({"prevalence":0.005,"sensitivity":0.85,"specificity":0.95})", R"("npv")"},
    // A test's two rates told by what it does with whom.
    {"rates of a test", "About 1% of the patients we see have the condition. Our test picks up 90% of true cases and "
     "correctly clears 95% of people who don't have it. If a patient tests negative, how sure can we be that she is "
     "clear?", "diagnostic_test_predictive_values", R"({"prevalence":0.01,"sensitivity":0.9,"specificity":0.95})",
     R"("npv")"},
    {"rates of a test", "A flu swab is positive in 80% of those who have flu and negative in 90% of those without flu, "
     "and 10% of the patients we swab have flu. What is the positive predictive value?",
     "diagnostic_test_predictive_values", R"({"prevalence":0.1,"sensitivity":0.8,"specificity":0.9})", R"("ppv")"},
    // With the result named, the story's word in the asked clause is its subject.
    {"the story's subject is no asked result", "About 30% of the mail hitting our support inbox is newsletters. 80% "
     "of newsletter emails contain the word \"unsubscribe\", but only 10% of everything else does. If an email has "
     "\"unsubscribe\" in it, what's the probability it's a newsletter?", "bayes_theorem",
     R"({"p_a":0.3,"p_b_given_a":0.8,"p_b_given_not_a":0.1})", R"("p_a_given_b")"},
    // The scale or the measure a result is asked on names it.
    {"the scale names the result", "A 15% chance of churn: what is that on the log-odds scale?", "probability_to_odds",
     R"({"probability":0.15})", R"("log_odds")"},
    {"the scale names the result", "The probability of rain tomorrow is 0.3. What is that in terms of odds?",
     "probability_to_odds", R"({"probability":0.3})", R"("odds")"},
    {"the scale names the result", "Prior Beta(2, 2), posterior Beta(9, 5). How far apart are they, measured as the KL "
     "divergence KL(posterior || prior)?", "kl_divergence_beta", R"({"alpha1":9.0,"beta1":5.0,"alpha2":2.0,"beta2":2.0})",
     R"("kl")"},
    // A comparison said "with what ... gives" or "side by side with"; an alternative set aside; the
    // asker's own lack; an order that opens with an adverb.
    {"a comparison asks for both results", "X is normal with mean 0.4 and sd 0.2, and Y = exp(X). Compare the exact "
     "sd of Y with what linear propagation gives.", "lognormal_propagation", R"({"mu":0.4,"sigma":0.2})",
     R"("exact_sd")"},
    {"a comparison asks for both results", "X is normal with mean 0.4 and sd 0.2, and Y = exp(X). I want the exact "
     "sd of Y, side by side with the first-order one.", "lognormal_propagation", R"({"mu":0.4,"sigma":0.2})",
     R"("exact_sd")"},
    // The chance asked of the event the story gives reads as before.
    {"the event the story gives", "The odds of winning are 3 to 1. What is the probability of winning?",
     "odds_to_probability", R"({"odds":3.0})", R"("probability")"},
    // Shares and nothing else in each part of a sentence are one list each, not a group's values.
    {"lists told group by group", "Suppliers provide 60% and 40% of the stock; 5% and 10% of their items fail "
     "inspection. What fraction of all items fails inspection?", "total_probability",
     R"({"priors":[0.6,0.4],"conditionals":[0.05,0.1]})", R"("p_b")"},
    // Several results of a test are no single test's predictive values.
    {"several test results", "Prevalence 10%, sensitivity 90%, specificity 80%. She tested positive, then negative, "
     "then positive. Probability of disease?", "sequential_test_posterior",
     R"({"prevalence":0.1,"sensitivity":0.9,"specificity":0.8,"positives":2,"negatives":1})", R"("posterior")"},
    // An outcome observed in a piece ended by a dash is still observed.
    {"an observed outcome asks for the sources' posterior", "Three machines make our bolts: A produces 50% of them, "
     "B 30% and C 20%. Their defect rates are 1%, 2% and 3% respectively. A customer sent back a defective bolt - "
     "what's the posterior probability that it came from each machine?", "discrete_bayes_posterior",
     R"({"priors":[0.5,0.3,0.2],"likelihoods":[0.01,0.02,0.03]})", R"("posterior")"},
    // A proportion uniform over its whole range has a flat prior.
    {"flat prior", "A coin came up heads 62 times in 100 tosses. Compute the Bayes factor BF10 for H0: p = 0.5 "
     "against H1 where p is uniform on (0, 1).", "bayes_factor_point_null_binomial",
     R"({"successes":62,"trials":100,"p0":0.5,"alpha":1.0,"beta":1.0})", R"("bf10")"},
    {"flat prior", "62 heads in 100 tosses. BF10 for H0: p = 0.5 against H1: p uniform between 0 and 1?",
     "bayes_factor_point_null_binomial", R"({"successes":62,"trials":100,"p0":0.5,"alpha":1.0,"beta":1.0})",
     R"("bf10")"},
    // A value set aside with its alternative is read past with it.
    {"negation read past", "For a class demo I'm using the Ishigami function but with a = 7 and b = 0.05 instead of "
     "the usual 0.1. What's the total-effect index of x3?", "sobol_indices_ishigami", R"({"a":7.0,"b":0.05})",
     R"("ST3")"},
    {"negation read past", "Ishigami function with a = 7 instead of 5 and b = 0.1. Total-effect index of x3?",
     "sobol_indices_ishigami", R"({"a":7.0,"b":0.1})", R"("ST3")"},
    {"negation read past", "My posterior is Beta(4, 12). Rather than an equal-tailed interval I'd like the narrowest "
     "90% interval, the highest density one. What are its limits?", "beta_hdi",
     R"({"alpha":4.0,"beta":12.0,"level":0.9})", R"("lower")"},
    {"negation read past", "We have to choose a crop with no idea of the weather probabilities. Profits under wet and "
     "dry: wheat 40, 20; corn 70, -10. Using maximin, which crop should we plant?",
     "decision_criteria_under_uncertainty", R"({"payoffs":[[40.0,20.0],[70.0,-10.0]],"criterion":"maximin"})",
     R"("best_action")"},
    {"negation read past", "Readings 10.2, 9.8, 10.5 and 10.1. Neither the mean nor the variance is known; I use a "
     "normal-inverse-gamma prior with mu0 = 10, kappa0 = 1, alpha0 = 2, beta0 = 1. What is the posterior mean of "
     "sigma^2?", "normal_inverse_gamma_posterior",
     R"({"mu0":10.0,"kappa0":1.0,"alpha0":2.0,"beta0":1.0,"data":[10.2,9.8,10.5,10.1]})", R"("sigma2_mean")"},
    {"an order opened by an adverb", "I got 60 heads in 100 tosses. How much evidence is there against a fair coin, "
     "with a uniform prior under the alternative? Just want the Bayes factor.", "bayes_factor_point_null_binomial",
     R"({"successes":60,"trials":100,"p0":0.5,"alpha":1.0,"beta":1.0})", R"("bf10")"},
    // A rare word of a capability's keywords tells it from a neighbour as its name does.
    {"a keyword tells neighbours apart", "Beta(3, 5): shortest 90% interval?", "beta_hdi",
     R"({"alpha":3.0,"beta":5.0,"level":0.9})", R"("lower")"},
    {"a keyword tells neighbours apart", "Find the central 90% interval of a gamma distribution with shape 5 and rate "
     "3.", "gamma_credible_interval", R"({"shape":5.0,"rate":3.0,"level":0.9})", R"("lower")"},
    {"an expected value is the mean", "Votes for three parties: 40, 35 and 25. With a Dirichlet(1, 1, 1) prior, what "
     "are the posterior expected vote shares?", "dirichlet_multinomial_posterior",
     R"({"alpha":[1,1,1],"counts":[40.0,35.0,25.0]})", R"("posterior_means")"},
    {"a result named by what it is", "Normal data, mean and variance both unknown. Normal-inverse-gamma prior with "
     "mu0 = 5, kappa0 = 1, alpha0 = 2, beta0 = 2. Observations: 4.8, 5.6, 5.1, 4.4. Find a 90% credible interval for "
     "the mean.", "normal_inverse_gamma_posterior",
     R"({"mu0":5.0,"kappa0":1.0,"alpha0":2.0,"beta0":2.0,"data":[4.8,5.6,5.1,4.4],"level":0.9})", R"("lower")"},
    // Updating told as one's own story. Trials still to come and the count asked of them.
    {"trials to come", "My belief about the reply rate is Beta(6, 14). Tomorrow I'm emailing 15 customers. What's the "
     "chance that exactly 4 of them reply?", "beta_binomial_predictive",
     R"({"alpha":6.0,"beta":14.0,"future_trials":15,"future_successes":4})", R"("probability")"},
    {"trials to come", "Current belief: Beta(20, 5) for her success rate. She will attempt 8 dives at the meet. "
     "Probability that all 8 are clean?", "beta_binomial_predictive",
     R"({"alpha":20.0,"beta":5.0,"future_trials":8,"future_successes":8})", R"("probability")"},
    {"trials to come", "hey quick one: my belief about this player's free-throw rate is Beta(12, 8). he's about to "
     "take 10 shots. chance he sinks exactly 7?", "beta_binomial_predictive",
     R"({"alpha":12.0,"beta":8.0,"future_trials":10,"future_successes":7})", R"("probability")"},
    // The updated belief asked as a whole.
    {"updated belief asked whole", "Prior Beta(2, 2) on the defect rate; we then found 3 defective out of 50. What "
     "does the posterior look like now?", "beta_binomial_posterior",
     R"({"alpha":2.0,"beta":2.0,"successes":3,"trials":50})", R"("posterior_mean")"},
    {"updated belief asked whole", "Going into the season I gave her free-throw percentage a Beta(8, 4) prior. She's "
     "made 33 of her 45 attempts so far. What does my updated belief about her percentage look like now?",
     "beta_binomial_posterior", R"({"alpha":8.0,"beta":4.0,"successes":33,"trials":45})", R"("posterior_mean")"},
    {"updated belief asked whole", "Normal-inverse-gamma prior with mu0 = 0, kappa0 = 1, alpha0 = 2, beta0 = 2; data "
     "0.5, -0.3, 1.1, 0.2. Update the prior and give me the posterior parameters.", "normal_inverse_gamma_posterior",
     R"({"mu0":0.0,"kappa0":1.0,"alpha0":2.0,"beta0":2.0,"data":[0.5,-0.3,1.1,0.2]})", R"("beta_n")"},
    // Another result named in the asked clause is that result, not the whole belief.
    {"updated belief asked whole", "Prior Beta(2, 2) on the defect rate; we then found 3 defective out of 50. What "
     "does the posterior probability that the rate exceeds 10% look like?", "beta_posterior_tail_probability",
     R"({"alpha":2.0,"beta":2.0,"threshold":0.1,"successes":3,"trials":50})", R"("prob_above")"},
    // What was believed before the data is the prior.
    {"told before the data", "Before the biopsy I'd put her chance of cancer at 30%. The MRI is positive, with a "
     "likelihood ratio of 6. What's the probability now?", "posterior_from_likelihood_ratio",
     R"({"prior":0.3,"likelihood_ratio":6.0})", R"("posterior")"},
    {"told before the data", "Beforehand we believed the mean fill was about 500 g with an sd of 2 g. The filling "
     "process has a known sd of 4 g, and 16 bottles averaged 498 g. What's the posterior mean?", "normal_normal_summary",
     R"({"prior_mean":500.0,"prior_sd":2.0,"sigma":4.0,"sample_mean":498.0,"n":16})", R"("posterior_mean")"},
    {"told before the data", "Before the trial we believed the drug's mean blood-pressure reduction was N(5, 3^2) "
     "mmHg. In 40 patients the average reduction was 8 mmHg, and the patient-to-patient sd is known to be 12. What "
     "is the posterior mean?", "normal_normal_summary",
     R"({"prior_mean":5.0,"prior_sd":3.0,"sigma":12.0,"sample_mean":8.0,"n":40})", R"("posterior_mean")"},
    // An equal-tailed interval is the central one, a highest-density one the narrowest; the
    // normal-inverse-gamma model's limits are its credible interval for the mean.
    {"interval told by its shape", "Give me the central 90% interval of a Beta(4, 6) distribution.",
     "beta_credible_interval", R"({"alpha":4.0,"beta":6.0,"level":0.9})", R"("lower")"},
    {"interval told by its shape", "What's the narrowest interval that holds 95% of a Gamma(5, 2) distribution?",
     "gamma_hdi", R"({"shape":5.0,"rate":2.0,"level":0.95})", R"("lower")"},
    {"interval told by its shape", "Unknown mean and variance. Normal-inverse-gamma prior with mu0 = 0, kappa0 = 2, "
     "alpha0 = 3, beta0 = 2. Observations: 0.4, -0.2, 0.9. Find the 90% credible interval for the mean.",
     "normal_inverse_gamma_posterior", R"({"mu0":0.0,"kappa0":2.0,"alpha0":3.0,"beta0":2.0,"data":[0.4,-0.2,0.9],"level":0.9})",
     R"("lower")"},
    // A negation that says what the capability assumes: its mean and variance unknown.
    {"unknown told as a negation", "Readings: 2.1, 1.8, 2.6, 2.3. Neither the mean nor the variance is known, so I "
     "use a normal-inverse-gamma prior with mu0 = 2, kappa0 = 1, alpha0 = 2, beta0 = 0.5. What is the 90% credible "
     "interval for the mean?", "normal_inverse_gamma_posterior",
     R"({"mu0":2.0,"kappa0":1.0,"alpha0":2.0,"beta0":0.5,"data":[2.1,1.8,2.6,2.3],"level":0.9})", R"("lower")"},
    {"unknown told as a negation", "The mean and variance are not known. Normal-inverse-gamma prior with mu0 = 10, "
     "kappa0 = 1, alpha0 = 2, beta0 = 3; observations 9.1, 11.4 and 10.2. What are the posterior parameters?",
     "normal_inverse_gamma_posterior", R"({"mu0":10.0,"kappa0":1.0,"alpha0":2.0,"beta0":3.0,"data":[9.1,11.4,10.2]})",
     R"("beta_n")"},
    // Values in a unit of time are waiting times.
    {"counts are no times", "The gaps between buses were 7, 12, 4, 9 and 15 minutes, which I treat as exponential. "
     "Gamma prior on the rate, shape 2 and rate 20. What's the posterior for the rate?", "gamma_exponential_posterior",
     R"({"shape":2.0,"rate":20.0,"times":[7.0,12.0,4.0,9.0,15.0]})", R"("posterior_mean")"},
    {"counts are no times", "Bulbs are exponential: three lasted 120, 85 and 200 hours. Gamma(2, 100) prior on the "
     "failure rate. What does the posterior look like?", "gamma_exponential_posterior",
     R"({"shape":2.0,"rate":100.0,"times":[120.0,85.0,200.0]})", R"("posterior_mean")"},
    // A span of time that defines the outcome counted.
    {"time that defines the outcome", "Of 40 patients discharged last month, 6 were readmitted within 30 days. With a "
     "Beta(2, 18) prior, what's the 90% credible interval for the readmission rate?", "beta_binomial_credible_interval",
     R"({"alpha":2.0,"beta":18.0,"successes":6,"trials":40,"level":0.9})", R"("lower")"},
    {"time that defines the outcome", "Out of 50 devices implanted, 4 failed within 2 years. With a flat prior, what is "
     "the posterior mean of the failure rate?", "beta_binomial_posterior",
     R"({"alpha":1.0,"beta":1.0,"successes":4,"trials":50})", R"("posterior_mean")"},
    // What happened and its failure: the successes and the rest of the trials.
    {"an outcome and its failure", "30 patients improved and 10 did not. With a flat prior, what is the posterior "
     "mean of the improvement rate?", "beta_binomial_posterior",
     R"({"alpha":1.0,"beta":1.0,"successes":30,"trials":40})", R"("posterior_mean")"},
    {"an outcome and its failure", "In our survey 45 customers said yes and 15 didn't. Starting from a Beta(2, 2) "
     "prior, what's the posterior mean?", "beta_binomial_posterior",
     R"({"alpha":2.0,"beta":2.0,"successes":45,"trials":60})", R"("posterior_mean")"},
    {"an outcome and its failure", "18 units passed QA and 6 failed. Beta(1, 1) prior on the pass rate: what does the "
     "posterior look like?", "beta_binomial_posterior", R"({"alpha":1.0,"beta":1.0,"successes":18,"trials":24})",
     R"("posterior_mean")"},
    // One concentration for every category; items that close with the noun they count.
    {"symmetric Dirichlet", "A symmetric Dirichlet prior with each concentration equal to 1 on four candidates; the "
     "votes came in as 30, 25, 25 and 20. What are the posterior means?", "dirichlet_multinomial_posterior",
     R"({"alpha":[1,1,1,1],"counts":[30.0,25.0,25.0,20.0]})", R"("posterior_means")"},
    {"symmetric Dirichlet", "Our die has a symmetric Dirichlet prior, all six concentrations equal to 1. In 60 rolls "
     "the faces 1 to 6 came up 8, 12, 9, 11, 10 and 10 times. What is the posterior mean of each face's probability?",
     "dirichlet_multinomial_posterior", R"({"alpha":[1,1,1,1,1,1],"counts":[8.0,12.0,9.0,11.0,10.0,10.0]})",
     R"("posterior_means")"},
    {"items told one by one", "We sold 34 vanilla, 51 chocolate and 15 strawberry cones. With a Dirichlet(2, 2, 2) "
     "prior, what is the posterior mean of each flavour's probability?", "dirichlet_multinomial_posterior",
     R"({"alpha":[2,2,2],"counts":[34.0,51.0,15.0]})", R"("posterior_means")"},
    // A belief said in words and then as its prior; a threshold equal to the prior's mean is no restatement.
    {"prior mean said again", "I believe my new drug works for about 60% of patients, say Beta(6, 4). I'll treat 12 "
     "more patients next month. What's the chance that exactly 8 of them respond?", "beta_binomial_predictive",
     R"({"alpha":6.0,"beta":4.0,"future_trials":12,"future_successes":8})", R"("probability")"},
    {"prior mean said again", "I'd guess the churn rate is around 20%, so a Beta(2, 8) prior. Then 12 of 80 customers "
     "churned. What's the posterior mean?", "beta_binomial_posterior",
     R"({"alpha":2.0,"beta":8.0,"successes":12,"trials":80})", R"("posterior_mean")"},
    {"prior mean said again", "My prior is Beta(2, 8) and then 12 of 80 customers churned. What's the posterior "
     "probability that the churn rate is above 20%?", "beta_posterior_tail_probability",
     R"({"alpha":2.0,"beta":8.0,"threshold":0.2,"successes":12,"trials":80})", R"("prob_above")"},
    // "The probability his rate is above 60%": a clause without its "that" starts at a possessive too.
    {"clause without its that", "I think my kid's free-throw rate is around Beta(5, 5). He made 7 of 10 today. What's "
     "the probability his rate is above 60%?", "beta_posterior_tail_probability",
     R"({"alpha":5.0,"beta":5.0,"threshold":0.6,"successes":7,"trials":10})", R"("prob_above")"},
    {"clause without its that", "Our prior on the defect rate is Beta(1, 9). We found 4 defective out of 30. What's "
     "the chance our rate is below 20%?", "beta_posterior_tail_probability",
     R"({"alpha":1.0,"beta":9.0,"threshold":0.2,"successes":4,"trials":30})", R"("prob_below")"},
    {"clause without its that", "My belief about her on-base rate is Beta(30, 70). She reached base 12 of 30 times "
     "this month. What's the probability her rate exceeds 0.35?", "beta_posterior_tail_probability",
     R"({"alpha":30.0,"beta":70.0,"threshold":0.35,"successes":12,"trials":30})", R"("prob_above")"},
    // A proportion called a rate; a belief told as a share before its prior; a whole told after "after".
    {"a proportion called a rate", "Going into the tournament my belief about her serve win rate was Beta(40, 20). She "
     "won 30 of her 40 service points. What's the MAP estimate of her rate?", "map_beta_binomial",
     R"({"alpha":40.0,"beta":20.0,"successes":30,"trials":40})", R"("map")"},
    {"a proportion called a rate", "In our pilot 3 of 80 patients had a relapse. What is the Jeffreys 90% interval for "
     "the relapse rate?", "jeffreys_interval", R"({"successes":3,"trials":80,"level":0.9})", R"("lower")"},
    {"prior mean said again", "My gut says about 1 in 10 visitors will sign up, so I use Beta(1, 9). After 200 "
     "visitors, 30 signed up. What does my updated belief look like?", "beta_binomial_posterior",
     R"({"alpha":1.0,"beta":9.0,"successes":30,"trials":200})", R"("posterior_mean")"},
    // The share left in each tail says the level.
    {"share in each tail", "Find the equal-tailed credible interval of Beta(4, 12) that cuts off 2.5% in each tail.",
     "beta_credible_interval", R"({"alpha":4.0,"beta":12.0,"level":0.95})", R"("lower")"},
    {"share in each tail", "Find the equal-tailed 90% credible interval of Beta(5, 15), i.e. 5% cut off in each tail.",
     "beta_credible_interval", R"({"alpha":5.0,"beta":15.0,"level":0.9})", R"("lower")"},
    // The whole told first, or as what was looked at, and the count found in it.
    {"count of a whole told first", "Of 40 patients discharged, 6 were readmitted. With a Beta(2, 18) prior, what's "
     "the posterior mean of the readmission rate?", "beta_binomial_posterior",
     R"({"alpha":2.0,"beta":18.0,"successes":6,"trials":40})", R"("posterior_mean")"},
    {"count of a whole told first", "Among the 200 users we surveyed, 48 said yes. With a flat prior, what's the "
     "posterior mean of the rate?", "beta_binomial_posterior",
     R"({"alpha":1.0,"beta":1.0,"successes":48,"trials":200})", R"("posterior_mean")"},
    {"count of a whole told first", "I run a clinic and 14 of my last 50 patients had the flu. Starting from a "
     "Beta(1, 1) prior, what's a 95% credible interval for the flu rate?", "beta_binomial_credible_interval",
     R"({"alpha":1.0,"beta":1.0,"successes":14,"trials":50,"level":0.95})", R"("lower")"},
    {"count found in a whole", "I planted 60 seeds and 51 sprouted. With a Beta(2, 2) prior, what is the posterior "
     "mean germination rate?", "beta_binomial_posterior", R"({"alpha":2.0,"beta":2.0,"successes":51,"trials":60})",
     R"("posterior_mean")"},
    {"trials to come", "My posterior for the daily number of calls is Gamma(40, 8). What's the probability of at most "
     "3 calls tomorrow?", "gamma_poisson_predictive", R"({"shape":40.0,"rate":8.0,"events":3})", R"("prob_at_most")"},
    {"count found in a whole", "We surveyed 250 residents and 110 said they support the plan. With a uniform prior, "
     "what is the posterior mean?", "beta_binomial_posterior",
     R"({"alpha":1.0,"beta":1.0,"successes":110,"trials":250})", R"("posterior_mean")"},
    // Tables told group by group: each group named with its number in order, or runs of one length
    // after the rows' name, are the rows of the matrix whose rows are those groups; the columns' own
    // marks ("in state 2") are labels.
    {"rows told group by group", "Morris method with step 0.2. Trajectory 1 gave 3.1, 3.6, 2.9 and trajectory 2 "
     "gave 2.8, 3.0, 3.5. What is mu* for each input?", "morris_elementary_effects",
     R"({"outputs":[[3.1,3.6,2.9],[2.8,3.0,3.5]],"delta":0.2})", R"("mu_star")"},
    {"rows told group by group", "We screened a 2-input model with step delta 0.5. Along trajectory one the outputs "
     "were 4.0, 4.6, 5.1; along trajectory two, 3.2, 3.9, 4.0; along trajectory three, 5.5, 5.8, 6.6. Give the sigma "
     "of the elementary effects.", "morris_elementary_effects",
     R"({"outputs":[[4.0,4.6,5.1],[3.2,3.9,4.0],[5.5,5.8,6.6]],"delta":0.5})", R"("sigma")"},
    {"rows told group by group", "Morris screening (delta 0.25). Trajectory outputs, base point first: 1.0, 1.4, 1.9 "
     "and 2.0, 2.3, 2.2. mu* per input?", "morris_elementary_effects",
     R"({"outputs":[[1.0,1.4,1.9],[2.0,2.3,2.2]],"delta":0.25})", R"("mu_star")"},
    {"rows told group by group", "Losses for the Bayes action: action 1 loses 0 in state 1 and 12 in state 2; action "
     "2, 5 and 4. The states have posterior probabilities 0.4 and 0.6. Which action has the least expected loss?",
     "bayes_action_minimum_expected_loss", R"({"losses":[[0.0,12.0],[5.0,4.0]],"probabilities":[0.4,0.6]})",
     R"("bayes_action")"},
    // A signal's likelihoods told reading by reading, each under the states the payoffs named; "otherwise"
    // is the reading that takes the rest. "X or don't" is the choice, not a negation.
    {"signal rows by state", "Launch or not? Launching pays 80 if demand is high and -30 if it's low; not launching "
     "pays 0 either way. The chance of high demand is 0.5, low 0.5. A test market comes out positive with "
     "probability 0.7 if high and 0.2 if low, and negative with 0.3 if high and 0.8 if low. What is the EVSI?",
     "expected_value_of_sample_information",
     R"({"payoffs":[[80.0,-30.0],[0.0,0.0]],"priors":[0.5,0.5],"likelihoods":[[0.7,0.2],[0.3,0.8]]})", R"("evsi")"},
    {"signal rows by state", "Treat now or wait: treating pays 10 if the infection is bacterial and -2 if viral; "
     "waiting pays 4 if bacterial and 1 if viral. Prior probability bacterial 0.4, viral 0.6. A culture comes back "
     "positive 90% of the time if bacterial and 10% of the time if viral, negative otherwise. What is the expected "
     "value of sample information?", "expected_value_of_sample_information",
     R"({"payoffs":[[10.0,-2.0],[4.0,1.0]],"priors":[0.4,0.6],"likelihoods":[[0.9,0.1],[0.1,0.9]]})", R"("evsi")"},
    {"signal rows by state", "Replace or keep: replacing pays -5 if the bearing is worn and -5 if good; keeping pays "
     "-20 if worn and 0 if good. The chance it is worn is 0.3, good 0.7. The vibration probe reads high with "
     "probability 0.6 if worn and 0.1 if good, medium with 0.3 if worn and 0.3 if good, and low otherwise. What is "
     "the EVSI of the probe?", "expected_value_of_sample_information",
     R"({"payoffs":[[-5.0,-5.0],[-20.0,0.0]],"priors":[0.3,0.7],"likelihoods":[[0.6,0.1],[0.3,0.3],[0.1,0.6]]})",
     R"("evsi")"},
    {"signal rows by state", "Expand or hold: expanding pays 60 in a strong economy and -20 in a weak one; holding "
     "pays 10 either way. P(strong economy) = 0.5. An economic forecast comes out positive with probability 0.7 in a "
     "strong economy and 0.4 in a weak one (negative otherwise). How much is the forecast worth?",
     "expected_value_of_sample_information",
     R"({"payoffs":[[60.0,-20.0],[10.0,10.0]],"priors":[0.5,0.5],"likelihoods":[[0.7,0.4],[0.3,0.6]]})", R"("evsi")"},
    {"signal rows by state", "If sales are strong, stocking more earns 40 and stocking less earns 10; if sales are "
     "weak, stocking more loses 30 and stocking less earns 5. Strong sales have probability 0.6. A pilot study comes "
     "back good with probability 0.7 when sales are strong and 0.2 when they are weak, and bad otherwise. What is the "
     "EVSI of the pilot?", "expected_value_of_sample_information",
     R"({"payoffs":[[40.0,-30.0],[10.0,5.0]],"priors":[0.6,0.4],"likelihoods":[[0.7,0.2],[0.3,0.8]]})", R"("evsi")"},
    // Parallel lists told one group at a time: the i-th values of the groups are one list, named by the
    // words around them; the one list no word names is the one required list left.
    {"lists told group by group", "We surveyed household spending in three regions that hold 50%, 30% and 20% of "
     "households. Region samples: 100 households with mean 250 and sd 40; 60 with mean 310 and sd 55; 40 with mean "
     "180 and sd 30. What's the standard error of the stratified estimate of mean spending?",
     "stratified_sampling_estimate",
     R"({"weights":[0.5,0.3,0.2],"means":[250.0,310.0,180.0],"sds":[40.0,55.0,30.0],"sizes":[100.0,60.0,40.0]})",
     R"("standard_error")"},
    {"lists told group by group", "Stratified sample, weights 0.6 and 0.4. Stratum 1: 30 plots, mean 12.3, sd 2.1; "
     "stratum 2: 20 plots, mean 18.7, sd 3.4. What is the stratified estimate?", "stratified_sampling_estimate",
     R"({"weights":[0.6,0.4],"means":[12.3,18.7],"sds":[2.1,3.4],"sizes":[30.0,20.0]})", R"("estimate")"},
    {"lists told group by group", "Three strata with weights 0.5, 0.3 and 0.2. Stratum 1 had n = 40, mean 12.1, sd "
     "2.0; stratum 2 had n = 30, mean 15.4, sd 3.1; stratum 3 had n = 20, mean 9.8, sd 1.5. Standard error of the "
     "stratified mean?", "stratified_sampling_estimate",
     R"({"weights":[0.5,0.3,0.2],"means":[12.1,15.4,9.8],"sds":[2.0,3.1,1.5],"sizes":[40.0,30.0,20.0]})",
     R"("standard_error")"},
    {"lists told group by group", "Clinics make up 50%, 30% and 20% of visits. Clinic samples: mean wait 22 minutes, "
     "sd 6, from 40 patients; mean wait 35 minutes, sd 9, from 25 patients; mean wait 15 minutes, sd 4, from 20 "
     "patients. Stratified estimate of the mean wait?", "stratified_sampling_estimate",
     R"({"weights":[0.5,0.3,0.2],"means":[22.0,35.0,15.0],"sds":[6.0,9.0,4.0],"sizes":[40.0,25.0,20.0]})",
     R"("estimate")"},
    // Numbered things ("store 1 ..., store 2 ...") are named by their numbers, in order; the one asked to
    // be the greater is the one the question numbers so.
    {"numbered marks", "Complaints per day at two stores: the posterior for store 1's rate is Gamma with shape 30 "
     "and rate 10, for store 2's it's Gamma with shape 22 and rate 9. What's the probability that store 2 has the "
     "higher complaint rate?", "probability_rate_greater_gamma",
     R"({"shape1":30.0,"rate1":10.0,"shape2":22.0,"rate2":9.0})", R"("prob_2_greater")"},
    {"numbered marks", "Posterior for plant 1: gamma, shape 8, rate 2. Plant 2: gamma, shape 5, rate 2. How likely "
     "is plant 1's failure rate the greater one?", "probability_rate_greater_gamma",
     R"({"shape1":8.0,"rate1":2.0,"shape2":5.0,"rate2":2.0})", R"("prob_1_greater")"},
    {"numbered marks", "Hospital 1's infection rate has a gamma posterior with shape 12 and rate 4, hospital 2's "
     "with shape 9 and rate 4. How likely is it that hospital 2 has the higher rate?",
     "probability_rate_greater_gamma", R"({"shape1":12.0,"rate1":4.0,"shape2":9.0,"rate2":4.0})",
     R"("prob_2_greater")"},
    // Rows each followed by their ordinal; rows lettered in order.
    {"rows told group by group", "Morris screening with step 0.5: outputs 2.0, 2.4, 3.0 for the first trajectory, "
     "1.0, 1.5, 1.6 for the second and 3.0, 3.1, 3.9 for the third. Give mu*.", "morris_elementary_effects",
     R"({"outputs":[[2.0,2.4,3.0],[1.0,1.5,1.6],[3.0,3.1,3.9]],"delta":0.5})", R"("mu_star")"},
    {"rows told group by group", "Loss table: action A: 0, 10; action B: 4, 3. Posterior probabilities 0.3 and 0.7. "
     "Which is the Bayes action?", "bayes_action_minimum_expected_loss",
     R"({"losses":[[0.0,10.0],[4.0,3.0]],"probabilities":[0.3,0.7]})", R"("bayes_action")"},
    // A linear map told equation by equation: one row per output, in the outputs' order; a matrix named
    // by the letter its formula writes ("y = A x with A = ...").
    {"rows told group by group", "y1 = x1 + x2 and y2 = x1 - 2*x2, with the covariance matrix of (x1, x2) equal to "
     "[[0.04, 0.01], [0.01, 0.09]]. What are the standard uncertainties of y1 and y2?",
     "covariance_propagation_linear", R"({"matrix":[[1.0,1.0],[1.0,-2.0]],"covariance":[[0.04,0.01],[0.01,0.09]]})",
     R"("uncertainties")"},
    {"rows told group by group", "Two outputs: z1 = 2*u1 - u2, z2 = u1 + 3*u2 + u3. The inputs have covariance [[1, "
     "0, 0], [0, 4, 0], [0, 0, 9]]. Propagate to get the output covariance.", "covariance_propagation_linear",
     R"({"matrix":[[2.0,-1.0,0.0],[1.0,3.0,1.0]],"covariance":[[1,0,0],[0,4,0],[0,0,9]]})", R"("output_covariance")"},
    {"rows told group by group", "Sum and difference of two readings: s1 = x1 + x2 and s2 = x1 - x2, where the "
     "covariance matrix of x1 and x2 is [[0.25, 0.1], [0.1, 0.36]]. Output covariance matrix?",
     "covariance_propagation_linear", R"({"matrix":[[1.0,1.0],[1.0,-1.0]],"covariance":[[0.25,0.1],[0.1,0.36]]})",
     R"("output_covariance")"},
    {"a matrix named by its letter", "The covariance of the inputs is [[0.04, 0], [0, 0.09]] and y = A x with A = "
     "[[1, 2], [0, 1]]. What is the output covariance?", "covariance_propagation_linear",
     R"({"matrix":[[1,2],[0,1]],"covariance":[[0.04,0],[0,0.09]]})", R"("output_covariance")"},
    // Inputs named by letters in the formula: each letter's moments by its name, whatever their order.
    {"inputs named by letters", "Response y = 4s + 1t + 2st; s has mean 0 and sd 2, t has mean 1 and sd 1. What is "
     "the interaction Sobol index?", "sobol_indices_interaction_model",
     R"({"a1":4.0,"a2":1.0,"a12":2.0,"mean1":0.0,"sd1":2.0,"mean2":1.0,"sd2":1.0})", R"("S12")"},
    {"inputs named by letters", "For y = 2 u + 3 v + 0.5 u v with u (mean 1, sd 0.5) and v (mean 0, sd 2), what is "
     "the interaction Sobol index?", "sobol_indices_interaction_model",
     R"({"a1":2.0,"a2":3.0,"a12":0.5,"mean1":1.0,"sd1":0.5,"mean2":0.0,"sd2":2.0})", R"("S12")"},
    {"inputs named by letters", "For y = 3u + 2v + 1.5uv, with v having mean 2 and sd 1 and u having mean 1 and sd "
     "0.5 (independent), what's the interaction Sobol index?", "sobol_indices_interaction_model",
     R"({"a1":3.0,"a2":2.0,"a12":1.5,"mean1":1.0,"sd1":0.5,"mean2":2.0,"sd2":1.0})", R"("S12")"},
    // A list told by numbered things, each value beside its number; an action named "if we don't ...".
    {"numbered marks", "Three machines make our bolts: machine 1 turns out 50% of them, machine 2 30% and machine 3 "
     "20%. Their defect rates are 1%, 2% and 3%. What is the overall probability that a bolt is defective?",
     "total_probability", R"({"priors":[0.5,0.3,0.2],"conditionals":[0.01,0.02,0.03]})", R"("p_b")"},
    {"numbered marks", "Parts come from three suppliers with shares 0.5, 0.3 and 0.2. The defect rate is 0.01 for "
     "supplier 1, 0.04 for supplier 2 and 0.02 for supplier 3. What is the overall probability of a defect?",
     "total_probability", R"({"priors":[0.5,0.3,0.2],"conditionals":[0.01,0.04,0.02]})", R"("p_b")"},
    // The shares and the chances as two runs, whichever side of its number the last value stands.
    {"sources and their chances", "Parts come from three suppliers with shares 0.5, 0.3 and 0.2. The defect rate is "
     "0.01 for supplier 1, 0.04 for supplier 2 and supplier 3 gives 0.02. What is the overall probability of a "
     "defect?", "total_probability", R"({"priors":[0.5,0.3,0.2],"conditionals":[0.01,0.04,0.02]})", R"("p_b")"},
    {"numbered marks", "Three urns have prior probabilities 0.5, 0.3 and 0.2. The chance of a red ball is 0.2 from "
     "urn 1, 0.5 from urn 2 and 0.8 from urn 3. A red ball is drawn; what is the posterior probability of each urn?",
     "discrete_bayes_posterior", R"({"priors":[0.5,0.3,0.2],"likelihoods":[0.2,0.5,0.8]})", R"("posterior")"},
    {"signal rows by state", "If we expand we make 300 in a boom and lose 100 in a bust; if we don't expand we get 20 "
     "either way. The chance of a boom is 0.4. What is the expected value of perfect information?",
     "expected_value_of_perfect_information", R"({"payoffs":[[300.0,-100.0],[20.0,20.0]],"probabilities":[0.4,0.6]})",
     R"("evpi")"},
    // Losses told by what each action costs under each state, the states' shares before their names; a
    // table's states named in brackets; a test told by one reading, its other state by "isn't".
    {"signal rows by state", "For a feverish patient, starting antibiotics costs 0 if bacterial and 30 if viral, and "
     "sending her home costs 80 if bacterial and 0 if viral. I'd say 40% bacterial, 60% viral. Which option has the "
     "smallest expected loss?", "bayes_action_minimum_expected_loss",
     R"({"losses":[[0.0,30.0],[80.0,0.0]],"probabilities":[0.4,0.6]})", R"("bayes_action")"},
    {"signal rows by state", "Radiology: 70% benign, 30% malignant. Losses (benign, malignant): waiting 0 and 100, "
     "biopsy 10 and 30, surgery 40 and 5. Which option minimizes the posterior expected loss?",
     "bayes_action_minimum_expected_loss",
     R"({"losses":[[0.0,100.0],[10.0,30.0],[40.0,5.0]],"probabilities":[0.7,0.3]})", R"("bayes_action")"},
    {"signal rows by state", "Drilling pays 500 if there's oil and -200 if the well is dry; not drilling pays 0. "
     "Prior chance of oil is 0.3. A seismic survey comes back positive with probability 0.8 when there is oil and 0.1 "
     "when there isn't. What is the expected value of the survey's information?",
     "expected_value_of_sample_information",
     R"({"payoffs":[[500.0,-200.0],[0.0,0.0]],"priors":[0.3,0.7],"likelihoods":[[0.8,0.1],[0.2,0.9]]})", R"("evsi")"},
    // A state in brackets after each value; values set against each other with "vs".
    {"signal rows by state", "A farmer picks wheat or corn: dry with probability 0.4, wet with probability 0.6. "
     "Wheat earns 20 (dry) or 50 (wet); corn earns 40 (dry) or 30 (wet). What is the expected value of perfect "
     "information?", "expected_value_of_perfect_information",
     R"({"payoffs":[[20.0,50.0],[40.0,30.0]],"probabilities":[0.4,0.6]})", R"("evpi")"},
    {"signal rows by state", "Payoffs if demand is high vs low: expand 80 vs -20, hold 30 vs 10. High demand has "
     "probability 0.5. What is the EVPI?", "expected_value_of_perfect_information",
     R"({"payoffs":[[80.0,-20.0],[30.0,10.0]],"probabilities":[0.5,0.5]})", R"("evpi")"},
    // The other of two after "than" and the noun they share.
    {"numbered marks", "Infection rate posteriors: hospital 1 is Gamma(shape 25, rate 1000), hospital 2 is "
     "Gamma(shape 14, rate 800). What's the probability that hospital 1's rate is higher than hospital 2's?",
     "probability_rate_greater_gamma", R"({"shape1":25.0,"rate1":1000.0,"shape2":14.0,"rate2":800.0})",
     R"("prob_1_greater")"},
    {"numbered marks", "Line A's defect rate has a gamma posterior with shape 12 and rate 400; line B's has shape 20 "
     "and rate 500. What is the probability that line B's rate is higher than line A's?",
     "probability_rate_greater_gamma", R"({"shape1":12.0,"rate1":400.0,"shape2":20.0,"rate2":500.0})",
     R"("prob_2_greater")"},
    // Things counted off by number are named, not stated values; a payoff clause joined by "while".
    {"numbered marks", "Plants 1, 2 and 3 produce 50%, 30% and 20% of the output, with defect rates 1%, 4% and 2%. "
     "What is the overall probability of a defect?", "total_probability",
     R"({"priors":[0.5,0.3,0.2],"conditionals":[0.01,0.04,0.02]})", R"("p_b")"},
    {"signal rows by state", "If demand is strong, expanding earns 300 and waiting earns 80; if demand is weak, "
     "expanding loses 100 while waiting still earns 40. At what probability of strong demand are the two equally "
     "good?", "break_even_probability", R"({"payoffs":[[300.0,-100.0],[80.0,40.0]]})", R"("break_even")"},
    // Things named by capitals from A, or by ordinals, each value beside its name.
    {"numbered marks", "Three machines make our bolts: A makes 50% of them, B 30% and C 20%. Their defect rates are "
     "1%, 2% and 5%. What is the overall probability that a bolt is defective?", "total_probability",
     R"({"priors":[0.5,0.3,0.2],"conditionals":[0.01,0.02,0.05]})", R"("p_b")"},
    {"numbered marks", "We buy from three suppliers: 60% of orders go to the first, 25% to the second and 15% to the "
     "third. They deliver late 5%, 10% and 20% of the time. What fraction of all our orders arrive late?",
     "total_probability", R"({"priors":[0.6,0.25,0.15],"conditionals":[0.05,0.1,0.2]})", R"("p_b")"},
    // Two things told apart by capitals, named again for the second list.
    {"numbered marks", "Supplier A ships 70% of our chips and supplier B 30%. Chips from A fail 1% of the time and "
     "chips from B 4%. What is the overall failure probability?", "total_probability",
     R"({"priors":[0.7,0.3],"conditionals":[0.01,0.04]})", R"("p_b")"},
    // Rows named by an ordinal before the rows' noun; a group's values in brackets after its name.
    {"rows told group by group", "Two trajectories for a 2-input Morris screen, step 0.5: first trajectory 3.0, 3.8, "
     "3.1; second trajectory 2.5, 2.9, 3.6. Compute mu*.", "morris_elementary_effects",
     R"({"outputs":[[3.0,3.8,3.1],[2.5,2.9,3.6]],"delta":0.5})", R"("mu_star")"},
    {"lists told group by group", "Strata: north (weight 0.5, n = 30, mean 12, sd 3); south (weight 0.5, n = 20, "
     "mean 15, sd 4). What is the stratified estimate?", "stratified_sampling_estimate",
     R"({"weights":[0.5,0.5],"means":[12.0,15.0],"sds":[3.0,4.0],"sizes":[30.0,20.0]})", R"("estimate")"},
    // The reading that takes the rest named with a negation.
    {"signal rows by state", "Launch or not: launching earns 200 if the market is good and loses 80 if it is bad; "
     "not launching earns 0 either way. P(good) = 0.5. A survey says go 70% of the time if the market is good and "
     "20% if it is bad, and no-go otherwise. What is the EVSI?", "expected_value_of_sample_information",
     R"({"payoffs":[[200.0,-80.0],[0.0,0.0]],"priors":[0.5,0.5],"likelihoods":[[0.7,0.2],[0.3,0.8]]})", R"("evsi")"},
    // Measured quantities told as people write them: named before the value ("an angle of 0.62 rad",
    // "the edge is measured as 3.00 cm"), after its unit ("25.4 cm long"), or by what the unit measures
    // ("100.0 m in 9.58 s" for the distance and the time); an uncertainty shared by "each" or "both";
    // a function of a named quantity ("cos of the angle"); a product or quotient in words.
    {"a measured quantity told in words", "An angle is measured as 0.5 rad with a standard uncertainty of 0.01 rad. "
     "Propagate that to cos of the angle.", "uncertainty_function", R"({"x":0.5,"ux":0.01,"function":"cos"})",
     R"("uncertainty")"},
    {"a measured quantity told in words", "The angle θ = 0.62 rad has a standard uncertainty of 0.01 rad. What's the "
     "standard uncertainty of cos θ?", "uncertainty_function", R"({"x":0.62,"ux":0.01,"function":"cos"})",
     R"("uncertainty")"},
    {"a measured quantity told in words", "We measured a resistance of 47.0 ohm with a standard uncertainty of 0.5 "
     "ohm. What's the uncertainty of ln of the resistance?", "uncertainty_function",
     R"({"x":47.0,"ux":0.5,"function":"ln"})", R"("uncertainty")"},
    {"a measured quantity told in words", "A cube's edge is measured as 3.00 cm with a standard uncertainty of 0.02 "
     "cm. Find the uncertainty in its volume L^3.", "uncertainty_power", R"({"x":3.0,"ux":0.02,"exponent":3.0})",
     R"("uncertainty")"},
    {"a measured quantity told in words", "The tumour's diameter was measured as 2.4 cm (standard uncertainty 0.1 "
     "cm). What is the uncertainty of its cube, d^3?", "uncertainty_power", R"({"x":2.4,"ux":0.1,"exponent":3.0})",
     R"("uncertainty")"},
    {"a measured quantity told in words", "Radius r = 2.50 cm with standard uncertainty 0.02 cm. What is the "
     "uncertainty of r³?", "uncertainty_power", R"({"x":2.5,"ux":0.02,"exponent":3.0})", R"("uncertainty")"},
    {"a measured quantity told in words", "A plate is 25.4 cm long and 12.2 cm wide, each measured independently "
     "with a standard uncertainty of 0.1 cm. What's the uncertainty of its area?", "uncertainty_product_quotient",
     R"({"a":25.4,"ua":0.1,"b":12.2,"ub":0.1})", R"("u_product")"},
    {"a measured quantity told in words", "The beam is 3.20 m long and 0.25 m deep, each measured with a standard "
     "uncertainty of 0.01 m. What is the uncertainty of the product length times depth?",
     "uncertainty_product_quotient", R"({"a":3.2,"ua":0.01,"b":0.25,"ub":0.01})", R"("u_product")"},
    {"a measured quantity told in words", "I measured a plate's length as 25.0 mm (standard uncertainty 0.3 mm) and "
     "its width as 8.0 mm (standard uncertainty 0.2 mm) with the same caliper, so the two errors are correlated with "
     "coefficient 0.5. Standard uncertainty of the area length x width?", "uncertainty_product_correlated",
     R"({"a":25.0,"ua":0.3,"b":8.0,"ub":0.2,"rho":0.5})", R"("u_product")"},
    {"a measured quantity told in words", "I read a = 10.0 ± 0.2 and b = 4.0 ± 0.1 (standard uncertainties) off the "
     "same meter, so their errors are correlated with a correlation coefficient of 0.6. What's the uncertainty of "
     "the ratio a/b?", "uncertainty_product_correlated", R"({"a":10.0,"ua":0.2,"b":4.0,"ub":0.1,"rho":0.6})",
     R"("u_quotient")"},
    {"a measured quantity told in words", "Density = mass / volume. m = 45.2 g with u = 0.1 g, V = 17.0 cm³ with u = "
     "0.3 cm³, measured independently. What's the standard uncertainty of the density?",
     "uncertainty_product_quotient", R"({"a":45.2,"ua":0.1,"b":17.0,"ub":0.3})", R"("u_quotient")"},
    {"a measured quantity told in words", "A sprinter covers 100.0 m (standard uncertainty 0.5 m) in 9.58 s "
     "(standard uncertainty 0.02 s); the two errors are independent. What's the uncertainty of the average speed, "
     "distance divided by time?", "uncertainty_product_quotient", R"({"a":100.0,"ua":0.5,"b":9.58,"ub":0.02})",
     R"("u_quotient")"},
    {"a measured quantity told in words", "A cyclist rides 12.0 km (standard uncertainty 0.1 km) in 0.50 h "
     "(standard uncertainty 0.01 h). Uncertainty of the speed, distance over time?", "uncertainty_product_quotient",
     R"({"a":12.0,"ua":0.1,"b":0.5,"ub":0.01})", R"("u_quotient")"},
    // A constant of the formula told by its name or said again.
    {"a constant of the formula told by name", "Power law y = k x^p z^q with k = 0.5, p = 1, q = 2, x = 1.20 ± 0.01 "
     "and z = 3.4 ± 0.1. Relative uncertainty of y?", "uncertainty_power_law",
     R"({"coefficient":0.5,"values":[1.2,3.4],"exponents":[1.0,2.0],"uncertainties":[0.01,0.1]})",
     R"("relative_uncertainty")"},
    {"a constant of the formula told by name", "Flow Q = 0.61 · d² · h^0.5, with 0.61 taken as exact. d = 0.05 m "
     "(u = 0.0005 m) and h = 1.2 m (u = 0.01 m), independent. Standard uncertainty of Q?", "uncertainty_power_law",
     R"({"coefficient":0.61,"values":[0.05,1.2],"exponents":[2.0,0.5],"uncertainties":[5e-04,0.01]})",
     R"("uncertainty")"},
    // Values of one thing, each with its uncertainty: their total, or the one result combined of them.
    {"a list of results of one thing", "Three components go into the assembly: 120.5 g ± 0.3 g, 80.2 g ± 0.2 g and "
     "45.0 g ± 0.4 g (standard uncertainties, independent). What's the total mass and its uncertainty?",
     "uncertainty_sum", R"({"values":[120.5,80.2,45.0],"uncertainties":[0.3,0.2,0.4]})", R"("value")"},
    {"a list of results of one thing", "Two spacers, 5.00 mm ± 0.02 mm and 3.00 mm ± 0.01 mm, are stacked. What is "
     "the total thickness and its uncertainty?", "uncertainty_sum",
     R"({"values":[5.0,3.0],"uncertainties":[0.02,0.01]})", R"("value")"},
    {"a list of results of one thing", "Three labs measured the same half-life: 12.3 s ± 0.4 s, 12.9 s ± 0.6 s and "
     "12.5 s ± 0.3 s (standard uncertainties). How do I combine them into one weighted mean?",
     "inverse_variance_weighted_mean", R"({"values":[12.3,12.9,12.5],"uncertainties":[0.4,0.6,0.3]})", "null"},
    {"a list of results of one thing", "Two surveys estimated the same share: 0.42 ± 0.03 and 0.47 ± 0.05. Pool them "
     "into one weighted mean.", "inverse_variance_weighted_mean",
     R"({"values":[0.42,0.47],"uncertainties":[0.03,0.05]})", "null"},
    {"a list of results of one thing", "Four weighings of a standard mass gave 100.02 g ± 0.01 g, 100.05 g ± 0.02 g, "
     "99.98 g ± 0.03 g and 100.01 g ± 0.01 g. Combine them.", "inverse_variance_weighted_mean",
     R"({"values":[100.02,100.05,99.98,100.01],"uncertainties":[0.01,0.02,0.03,0.01]})", "null"},
    {"a list of results of one thing", "Two labs measured g as 9.81 ± 0.02 and 9.79 ± 0.03 m/s². What is the "
     "uncertainty of the weighted mean?", "inverse_variance_weighted_mean",
     R"({"values":[9.81,9.79],"uncertainties":[0.02,0.03]})", R"("uncertainty")"},
    {"a budget told component by component", "Uncertainty budget with three components: 0.12 (Type A, 9 degrees of "
     "freedom), 0.08 (Type B, 50 degrees of freedom) and 0.05 (Type A, 4 degrees of freedom). Expanded uncertainty "
     "at 95% coverage?", "welch_satterthwaite_expanded_uncertainty",
     R"({"uncertainties":[0.12,0.08,0.05],"dof":[9.0,50.0,4.0],"level":0.95})", R"("expanded_uncertainty")"},
    {"a budget told component by component", "Budget: repeatability 0.15 (Type A, 5 degrees of freedom) and "
     "calibration 0.10 (Type B, 30 dof). Expanded uncertainty at 95%?", "welch_satterthwaite_expanded_uncertainty",
     R"({"uncertainties":[0.15,0.1],"dof":[5.0,30.0],"level":0.95})", R"("expanded_uncertainty")"},
    {"a budget told component by component", "Our budget has a repeatability component of 0.21 with 9 degrees of "
     "freedom and a calibration component of 0.15 with 50 degrees of freedom. What is the expanded uncertainty at "
     "95%?", "welch_satterthwaite_expanded_uncertainty",
     R"({"uncertainties":[0.21,0.15],"dof":[9.0,50.0],"level":0.95})", R"("expanded_uncertainty")"},
    {"a budget told component by component", "Components: u1 = 0.12 (ν = 9), u2 = 0.08 (ν = 4), u3 = 0.05 (ν = 50). "
     "Welch-Satterthwaite effective degrees of freedom?", "welch_satterthwaite_expanded_uncertainty",
     R"({"uncertainties":[0.12,0.08,0.05],"dof":[9.0,4.0,50.0]})", R"("effective_dof")"},
    // Quantities whose formula everyone knows (a density, a speed), a power in words, a difference in
    // words, results told with their standard errors.
    {"a measured quantity told in words", "I weighed a sample at 12.46 g with a standard uncertainty of 0.02 g and "
     "its volume came out at 4.80 mL with a standard uncertainty of 0.05 mL. What's the uncertainty in the density?",
     "uncertainty_product_quotient", R"({"a":12.46,"ua":0.02,"b":4.8,"ub":0.05})", R"("u_quotient")"},
    {"a measured quantity told in words", "We measured the period of a pendulum as 2.01 s with standard uncertainty "
     "0.01 s. What's the uncertainty in T squared?", "uncertainty_power", R"({"x":2.01,"ux":0.01,"exponent":2.0})",
     R"("uncertainty")"},
    {"a measured quantity told in words", "A temperature of 300.0 K is measured with standard uncertainty 0.5 K. What "
     "is the uncertainty of its fourth power, T^4?", "uncertainty_power", R"({"x":300.0,"ux":0.5,"exponent":4.0})",
     R"("uncertainty")"},
    {"a measured quantity told in words", "The gross weight is 540.2 g with u = 0.4 g and the tare is 38.5 g with u = "
     "0.3 g. What's the uncertainty of the net weight, gross minus tare?", "uncertainty_sum",
     R"({"values":[540.2,38.5],"uncertainties":[0.4,0.3],"coefficients":[1.0,-1.0]})", R"("uncertainty")"},
    {"a measured quantity told in words", "Our patient's weight is 72.0 kg (u = 0.5 kg) and height 1.80 m (u = 0.01 "
     "m). BMI = weight / height^2. What's the uncertainty of the BMI?", "uncertainty_power_law",
     R"({"coefficient":1.0,"values":[72.0,1.8],"exponents":[1.0,-2.0],"uncertainties":[0.5,0.01]})",
     R"("uncertainty")"},
    {"a list of results of one thing", "Two studies estimated the effect: 0.35 (SE 0.10) and 0.50 (SE 0.15). Combine "
     "them with inverse-variance weights.", "inverse_variance_weighted_mean",
     R"({"values":[0.35,0.5],"uncertainties":[0.1,0.15]})", "null"},
    // A function or power of one quantity named in words; I for the current.
    {"a measured quantity told in words", "The length of a rod is 1.250 m with a standard uncertainty of 0.002 m. What "
     "is the uncertainty of its square root?", "uncertainty_function", R"({"x":1.25,"ux":0.002,"function":"sqrt"})",
     R"("uncertainty")"},
    {"a measured quantity told in words", "The angle is 0.40 rad with a standard uncertainty of 0.01 rad. What is the "
     "uncertainty of the cosine of the angle?", "uncertainty_function", R"({"x":0.4,"ux":0.01,"function":"cos"})",
     R"("uncertainty")"},
    {"a measured quantity told in words", "A resistance measures 220 ohm with standard uncertainty 2 ohm. What is the "
     "uncertainty of its reciprocal, the conductance?", "uncertainty_function",
     R"({"x":220.0,"ux":2.0,"function":"reciprocal"})", R"("uncertainty")"},
    {"a measured quantity told in words", "The current is 1.50 A with standard uncertainty 0.02 A through a "
     "resistance of 8.0 ohm with standard uncertainty 0.1 ohm. Power P = I^2 R. Uncertainty of P?",
     "uncertainty_power_law",
     R"({"coefficient":1.0,"values":[1.5,8.0],"exponents":[2.0,1.0],"uncertainties":[0.02,0.1]})",
     R"("uncertainty")"},
    // One normal told of a logarithm: the moments of the thing itself.
    {"a normal told of a logarithm", "The log of the claim size is normally distributed, mean 8 and standard "
     "deviation 1.2. What's the expected claim size?", "lognormal_propagation", R"({"mu":8.0,"sigma":1.2})",
     R"("exact_mean")"},
    {"a normal told of a logarithm", "log(Y) ~ N(2, 0.5^2). Exact sd of Y?", "lognormal_propagation",
     R"({"mu":2.0,"sigma":0.5})", R"("exact_sd")"},
    {"a normal told of a logarithm", "The log of particle diameter X is normal with mean 1.2 and sd 0.5, and the "
     "diameter is exp(X). I want the exact mean and sd of the diameter, side by side with what first-order "
     "(linearized) propagation would say.", "lognormal_propagation", R"({"mu":1.2,"sigma":0.5})",
     R"("exact_mean")"},
    // Limits told without a measured value, and the distribution between them.
    {"limits and their distribution", "The manufacturer states the tolerance of the resistor is ±0.5 ohm. Assuming a "
     "uniform distribution, what standard uncertainty should I use?", "type_b_standard_uncertainty",
     R"({"half_width":0.5,"distribution":"rectangular"})", R"("standard_uncertainty")"},
    {"limits and their distribution", "My caliper reads to 0.02 mm. Treat the rounding error as rectangular with "
     "half-width 0.01 mm: standard uncertainty?", "type_b_standard_uncertainty",
     R"({"half_width":0.01,"distribution":"rectangular"})", R"("standard_uncertainty")"},
    {"limits and their distribution", "My digital scale reads to the nearest 0.1 g, so the error is within ±0.05 g. "
     "Treating that as rectangular, what's the standard uncertainty?", "type_b_standard_uncertainty",
     R"({"half_width":0.05,"distribution":"rectangular"})", R"("standard_uncertainty")"},
    {"limits and their distribution", "A half-width of 0.4 °C with a rectangular distribution gives what standard "
     "uncertainty?", "type_b_standard_uncertainty", R"({"half_width":0.4,"distribution":"rectangular"})",
     R"("standard_uncertainty")"},
    // A multiple in words is the formula's constant: never left out.
    {"a measured quantity told in words", "Kinetic energy is half of m times v squared; m = 1.20 kg ± 0.01 kg and v = "
     "3.50 m/s ± 0.05 m/s. Uncertainty of the kinetic energy?", "uncertainty_power_law",
     R"({"coefficient":0.5,"values":[1.2,3.5],"exponents":[1.0,2.0],"uncertainties":[0.01,0.05]})",
     R"("uncertainty")"},
    {"a measured quantity told in words", "With m = 1.20 kg ± 0.01 kg and v = 3.50 m/s ± 0.05 m/s, what is the "
     "uncertainty of half of m v^2?", "uncertainty_power_law",
     R"({"coefficient":0.5,"values":[1.2,3.5],"exponents":[1.0,2.0],"uncertainties":[0.01,0.05]})",
     R"("uncertainty")"},
    {"a measured quantity told in words", "The perimeter is twice the length plus twice the width; length 4.0 cm ± "
     "0.1 cm and width 6.0 cm ± 0.2 cm. Uncertainty of the perimeter?", "uncertainty_sum",
     R"({"values":[4.0,6.0],"uncertainties":[0.1,0.2],"coefficients":[2.0,2.0]})", R"("uncertainty")"},
    // Results of one thing told by two of one name; one uncertainty for a list; the difference of two.
    {"a list of results of one thing", "Lab A reports 4.52 ± 0.05 mg/L and lab B reports 4.61 ± 0.08 mg/L for the "
     "same sample. What's the best combined estimate?", "inverse_variance_weighted_mean",
     R"({"values":[4.52,4.61],"uncertainties":[0.05,0.08]})", R"("weighted_mean")"},
    {"a list of results of one thing", "Two spacers of 5.00 mm and 3.00 mm, each with a standard uncertainty of 0.02 "
     "mm, are stacked. Uncertainty of the total height?", "uncertainty_sum",
     R"({"values":[5.0,3.0],"uncertainties":[0.02,0.02]})", R"("uncertainty")"},
    {"a list of results of one thing", "The difference between two readings 15.2 ± 0.3 and 12.8 ± 0.4, whose errors "
     "are correlated with r = 0.6: what's its uncertainty?", "uncertainty_linear_correlated",
     R"({"values":[15.2,12.8],"uncertainties":[0.3,0.4],"correlation":[[1.0,0.6],[0.6,1.0]],"coefficients":[1.0,-1.0]})",
     R"("uncertainty")"},
    {"a list of results of one thing", "Three masses 1.0 ± 0.1 g, 2.0 ± 0.1 g and 3.0 ± 0.2 g are put on the pan. "
     "What's the combined standard uncertainty of their total mass?", "uncertainty_sum",
     R"({"values":[1.0,2.0,3.0],"uncertainties":[0.1,0.1,0.2]})", R"("uncertainty")"},
    // π is a number of the formula; the formula asked is the one written after "the uncertainty of".
    {"a formula over measured quantities", "A cylinder has radius r = 2.00 ± 0.01 cm and height h = 5.00 ± 0.02 cm. "
     "Its volume is π r² h. Uncertainty of the volume?", "uncertainty_power_law",
     R"({"coefficient":3.141592653589793,"values":[2.0,5.0],"exponents":[2.0,1.0],"uncertainties":[0.01,0.02]})",
     R"("uncertainty")"},
    {"a formula over measured quantities", "A circle's radius r = 3.00 ± 0.02 cm. Area A = pi r^2. What's the "
     "uncertainty of A?", "uncertainty_power_law",
     R"({"coefficient":3.141592653589793,"values":[3.0],"exponents":[2.0],"uncertainties":[0.02]})",
     R"("uncertainty")"},
    {"a formula over measured quantities", "The radius of the pipe is 0.050 m with a standard uncertainty of 0.001 m. "
     "The cross-section is pi r^2; what's the uncertainty of r^2?", "uncertainty_power",
     R"({"x":0.05,"ux":0.001,"exponent":2.0})", R"("uncertainty")"},
    // Two quantities combined in words, the first named first.
    {"a measured quantity told in words", "a = 10.0 ± 0.2 and b = 4.0 ± 0.1. What is the uncertainty of the ratio of a "
     "to b?", "uncertainty_product_quotient", R"({"a":10.0,"ua":0.2,"b":4.0,"ub":0.1})", R"("u_quotient")"},
    {"a measured quantity told in words", "x = 3.0 ± 0.1 and y = 4.0 ± 0.2 are correlated with r = 0.5. Uncertainty "
     "of the ratio of y to x?", "uncertainty_product_correlated",
     R"({"a":4.0,"ua":0.2,"b":3.0,"ub":0.1,"rho":0.5})", R"("u_quotient")"},
    {"a measured quantity told in words", "The length is 12.0 cm ± 0.1 cm and the width is 5.0 cm ± 0.1 cm. What is "
     "the uncertainty of the product of the length and the width?", "uncertainty_product_quotient",
     R"({"a":12.0,"ua":0.1,"b":5.0,"ub":0.1})", R"("u_product")"},
    {"a measured quantity told in words", "T1 = 80.5 ± 0.2 °C and T2 = 20.1 ± 0.3 °C. What's the uncertainty of the "
     "difference between T1 and T2?", "uncertainty_sum",
     R"({"values":[80.5,20.1],"uncertainties":[0.2,0.3],"coefficients":[1.0,-1.0]})", R"("uncertainty")"},
    {"a measured quantity told in words", "The mass is 5.00 kg ± 0.01 kg and the volume is 2.00 L ± 0.02 L. What's the "
     "uncertainty of the volume divided by the mass?", "uncertainty_product_quotient",
     R"({"a":2.0,"ua":0.02,"b":5.0,"ub":0.01})", R"("u_quotient")"},
    {"a budget told component by component", "Uncertainty budget: 0.3 with 5 degrees of freedom and 0.2 with 12. What "
     "are the effective degrees of freedom?", "welch_satterthwaite_expanded_uncertainty",
     R"({"uncertainties":[0.3,0.2],"dof":[5.0,12.0]})", R"("effective_dof")"},
    // In the voice of people telling their own measurements.
    {"a formula over measured quantities", "In my physics lab the period was 1.42 s ± 0.02 s and the length 0.500 m ± "
     "0.002 m; g = 4 pi^2 L / T^2. What's the uncertainty of g?", "uncertainty_power_law",
     R"({"coefficient":39.47841760435743,"values":[0.5,1.42],"exponents":[1.0,-2.0],"uncertainties":[0.002,0.02]})",
     R"("uncertainty")"},
    {"a list of results of one thing", "I measured the room's temperature with two thermometers: one says 21.4 °C "
     "with a standard uncertainty of 0.3 °C, the other 21.9 °C with a standard uncertainty of 0.2 °C. How should I "
     "combine them?", "inverse_variance_weighted_mean", R"({"values":[21.4,21.9],"uncertainties":[0.3,0.2]})",
     "null"},
    {"two normals and their product", "I estimate our monthly sales as normal with mean 1000 units and sd 150, and "
     "the price per unit as normal with mean $20 and sd $2, independent. What's the exact standard deviation of "
     "revenue = sales x price?", "product_of_normals_exact_moments",
     R"({"mean_x":1000.0,"sd_x":150.0,"mean_y":20.0,"sd_y":2.0})", "null"},
    {"a measured quantity told in words", "I timed my commute as 42.0 minutes with a standard uncertainty of 1.5 "
     "minutes and the distance is 18.0 km with a standard uncertainty of 0.2 km. What's the uncertainty in my "
     "average speed?", "uncertainty_product_quotient", R"({"a":18.0,"ua":0.2,"b":42.0,"ub":1.5})", R"("u_quotient")"},
    {"a measured quantity told in words", "I measured my desk's diagonal angle as 0.60 rad, give or take 0.02 rad "
     "(standard uncertainty). How uncertain is tan of the angle?", "uncertainty_function",
     R"({"x":0.6,"ux":0.02,"function":"tan"})", R"("uncertainty")"},
    {"a measured quantity told in words", "I measured the side of a square tile as 30.2 cm with a standard "
     "uncertainty of 0.1 cm. What's the uncertainty of its area, side squared?", "uncertainty_power",
     R"({"x":30.2,"ux":0.1,"exponent":2.0})", R"("uncertainty")"},
    {"a list of results of one thing", "Our three thermometers read 21.3 ± 0.2, 21.6 ± 0.3 and 21.4 ± 0.1 °C. I'd "
     "like a single best estimate weighting each by its precision.", "inverse_variance_weighted_mean",
     R"({"values":[21.3,21.6,21.4],"uncertainties":[0.2,0.3,0.1]})", "null"},
    {"two normals and their product", "Our daily demand is normal with mean 200 and sd 30 units and the unit margin "
     "is normal with mean $4 and sd $0.5, independent. What is the exact sd of the daily profit, demand times "
     "margin?", "product_of_normals_exact_moments", R"({"mean_x":200.0,"sd_x":30.0,"mean_y":4.0,"sd_y":0.5})",
     "null"},
    // Two normals told by their labels with their means and sds, and their product over the labels.
    {"two normals and their product", "X ~ N(10, 2^2) and Y ~ N(5, 1^2) are independent. What's the exact standard "
     "deviation of the product XY?", "product_of_normals_exact_moments",
     R"({"mean_x":10.0,"sd_x":2.0,"mean_y":5.0,"sd_y":1.0})", R"("exact_sd")"},
    {"two normals and their product", "Current I is normal with mean 2.0 A and sd 0.1 A; resistance R is normal "
     "with mean 50 ohm and sd 2 ohm; they're independent. I need the exact standard deviation of V = I*R.",
     "product_of_normals_exact_moments", R"({"mean_x":2.0,"sd_x":0.1,"mean_y":50.0,"sd_y":2.0})", "null"},
    {"two normals and their product", "Revenue = price x volume, with price and volume independent and normal: price "
     "has mean $12 and sd $1.50, volume has mean 4000 units and sd 600 units. What's the exact standard deviation "
     "of revenue?", "product_of_normals_exact_moments", R"({"mean_x":12.0,"sd_x":1.5,"mean_y":4000.0,"sd_y":600.0})",
     "null"},
    {"two normals and their product", "A is normally distributed with mean 3 and standard deviation 0.5, B is "
     "normally distributed with mean 7 and standard deviation 1. Independent. Exact mean and sd of A times B?",
     "product_of_normals_exact_moments", R"({"mean_x":3.0,"sd_x":0.5,"mean_y":7.0,"sd_y":1.0})", R"("exact_mean")"},
    // The capability chosen by the story's structure: two points or a point against the rest, an
    // outcome observed after the chances of each source, odds where no distribution is named.
    {"chosen by the story's structure", "Our new drug helped 14 of 20 patients. How strongly does that favour "
     "p = 0.7 over the old drug's p = 0.5? Give the Bayes factor.", "bayes_factor_binomial_simple",
     R"({"successes":14,"trials":20,"p0":0.5,"p1":0.7})", R"("bf10")"},
    {"chosen by the story's structure", "A coin landed heads 60 of 100 times. Is p different from 0.5? Use a "
     "uniform prior under the alternative and give the Bayes factor.", "bayes_factor_point_null_binomial",
     R"({"successes":60,"trials":100,"p0":0.5,"alpha":1.0,"beta":1.0})", R"("bf10")"},
    {"chosen by the story's structure", "38 of 60 patients responded. Test H0: response rate = 0.5 against an "
     "alternative with a uniform prior on the rate. What is the Bayes factor in favour of the null?",
     "bayes_factor_point_null_binomial", R"({"successes":38,"trials":60,"p0":0.5,"alpha":1.0,"beta":1.0})",
     R"("bf01")"},
    {"chosen by the story's structure", "H0: θ = 0.3 versus H1: θ ≠ 0.3 with a Beta(1, 1) prior under H1. We saw 45 "
     "successes in 120 trials. What is P(H1 | data)?", "bayes_factor_point_null_binomial",
     R"({"successes":45,"trials":120,"p0":0.3,"alpha":1.0,"beta":1.0})", R"("posterior_h1")"},
    {"chosen by the story's structure", "Testing p = 0.5 against p != 0.5: 62 out of 100 people preferred the new "
     "logo, with a uniform Beta(1, 1) prior on p under the alternative. Bayes factor BF10?",
     "bayes_factor_point_null_binomial", R"({"successes":62,"trials":100,"p0":0.5,"alpha":1.0,"beta":1.0})",
     R"("bf10")"},
    {"chosen by the story's structure", "Suppliers X, Y and Z deliver 60%, 30% and 10% of our chips; their defect "
     "rates are 1%, 3% and 5%. A chip we tested turned out defective. Give the posterior probability of each "
     "supplier.", "discrete_bayes_posterior", R"({"priors":[0.6,0.3,0.1],"likelihoods":[0.01,0.03,0.05]})",
     R"("posterior")"},
    {"chosen by the story's structure", "Suppliers X, Y and Z deliver 60%, 30% and 10% of our chips; 1%, 3% and 5% of "
     "their chips are faulty. A chip we tested turned out faulty. What is the probability it came from each "
     "supplier?", "discrete_bayes_posterior", R"({"priors":[0.6,0.3,0.1],"likelihoods":[0.01,0.03,0.05]})",
     R"("posterior")"},
    {"chosen by the story's structure", "H0: p(heads) = 0.5 versus H1: p(heads) = 0.6. I got 31 heads in 50 tosses. "
     "What is the Bayes factor BF10?", "bayes_factor_binomial_simple",
     R"({"successes":31,"trials":50,"p0":0.5,"p1":0.6})", R"("bf10")"},
    {"chosen by the story's structure", "Three boxes with prior probabilities 0.2, 0.3 and 0.5 hold white balls in "
     "proportions 0.9, 0.5 and 0.1. I draw a white ball. Posterior probability of each box?",
     "discrete_bayes_posterior", R"({"priors":[0.2,0.3,0.5],"likelihoods":[0.9,0.5,0.1]})", R"("posterior")"},
    {"chosen by the story's structure", "Analysts put the merger at 3 to 1 in favour of going through. What "
     "probability is that?", "odds_to_probability", R"({"odds":3.0})", R"("probability")"},
    // A story of sources: the shares (the run that sums to 1) and the chance of the outcome from each.
    {"sources and their chances", "Three shifts produce 50%, 30% and 20% of the output; their scrap rates are 4%, 2% "
     "and 6%. What fraction of all output is scrapped?", "total_probability",
     R"({"priors":[0.5,0.3,0.2],"conditionals":[0.04,0.02,0.06]})", R"("p_b")"},
    {"sources and their chances", "Defect rates are 1%, 2% and 3% on machines that make 50%, 30% and 20% of the parts. "
     "What is the overall defect rate?", "total_probability",
     R"({"priors":[0.5,0.3,0.2],"conditionals":[0.01,0.02,0.03]})", R"("p_b")"},
    {"sources and their chances", "Plants 1, 2 and 3 supply 40%, 35% and 25% of our valves; 2%, 4% and 1% of their "
     "valves leak. A valve leaks. What is the posterior probability that it came from each plant?",
     "discrete_bayes_posterior", R"({"priors":[0.4,0.35,0.25],"likelihoods":[0.02,0.04,0.01]})", R"("posterior")"},
    {"sources and their chances", "A box is one of three kinds, with prior probabilities 0.6, 0.3 and 0.1. The "
     "chance of a faulty fuse is 0.05 from a kind 1 box, 0.1 from kind 2 and 0.3 from kind 3. We drew a faulty fuse. "
     "What is the posterior probability of each kind?", "discrete_bayes_posterior",
     R"({"priors":[0.6,0.3,0.1],"likelihoods":[0.05,0.1,0.3]})", R"("posterior")"},
    {"sources and their chances", "Three printers handle 50%, 30% and 20% of our jobs, with jam rates 1%, 4% and 2%. "
     "A job jammed this morning. How likely is it that each printer handled it?", "discrete_bayes_posterior",
     R"({"priors":[0.5,0.3,0.2],"likelihoods":[0.01,0.04,0.02]})", R"("posterior")"},
    {"sources and their chances", "Our three warehouses ship 45%, 35% and 20% of orders. Damage rates are 3%, 1% and "
     "2%. If an order arrived damaged, which warehouse most likely shipped it?", "discrete_bayes_posterior",
     R"({"priors":[0.45,0.35,0.2],"likelihoods":[0.03,0.01,0.02]})", R"("map_hypothesis")"},
    {"sources and their chances", "Our three call centres take 50%, 30% and 20% of calls; 2%, 6% and 4% of their "
     "calls end in a complaint. A complaint just came in. Which call centre most likely handled it?",
     "discrete_bayes_posterior", R"({"priors":[0.5,0.3,0.2],"likelihoods":[0.02,0.06,0.04]})",
     R"("map_hypothesis")"},
    // The family the story names tells twins apart.
    {"the family named", "Calls arrive as a Poisson process; we counted 3, 5 and 4 calls in three hours. Gamma prior "
     "with shape 2 and rate 1. What's the posterior for the rate?", "gamma_poisson_posterior",
     R"({"shape":2.0,"rate":1.0,"counts":[3.0,5.0,4.0]})", R"("posterior_mean")"},
    {"the family named", "Waiting times between buses were 7, 12 and 9 minutes, modelled as exponential, with a gamma "
     "prior (shape 2, rate 20) on the rate. What's the posterior for the rate?", "gamma_exponential_posterior",
     R"({"shape":2.0,"rate":20.0,"times":[7.0,12.0,9.0]})", R"("posterior_mean")"},
    // Two points named by what they stand for: the one asked first is the alternative.
    {"two points named", "A spinner is either balanced (p = 0.25) or sticky (p = 0.4). It landed on red in 30 of 100 "
     "spins. Bayes factor for sticky versus balanced?", "bayes_factor_binomial_simple",
     R"({"successes":30,"trials":100,"p0":0.25,"p1":0.4})", R"("bf10")"},
    {"two points named", "Is this coin fair (p = 0.5) or biased with p = 0.6? It gave 58 heads in 100 tosses. What is "
     "the Bayes factor for the fair coin over the biased one?", "bayes_factor_binomial_simple",
     R"({"successes":58,"trials":100,"p0":0.6,"p1":0.5})", R"("bf10")"},
    {"two points named", "Hypothesis A puts the response rate at 0.3 and hypothesis B at 0.5. 40 of 100 patients "
     "responded. What is the Bayes factor for A over B?", "bayes_factor_binomial_simple",
     R"({"successes":40,"trials":100,"p0":0.5,"p1":0.3})", R"("bf10")"},
    // Two values weighed in the asked clause, each said before in the story; a point null said again.
    {"two values weighed", "The vendor claims 90% uptime, our ops team says 80%. The system was up on 43 of 50 days. "
     "What's the Bayes factor for the vendor's 90% over the team's 80%?", "bayes_factor_binomial_simple",
     R"({"successes":43,"trials":50,"p0":0.8,"p1":0.9})", R"("bf10")"},
    {"a point null is one value", "In our pilot, 9 of 30 patients responded. The historical response rate is 20%, so "
     "the null is p = 0.2 exactly; under the alternative I'd put a uniform prior on p. Compute BF01 for this point "
     "null.", "bayes_factor_point_null_binomial", R"({"successes":9,"trials":30,"p0":0.2,"alpha":1.0,"beta":1.0})",
     R"("bf01")"},
    // A new observation against a value: the value compared with, and the side of it asked.
    {"a new observation compared with a value", "Prior on the mean reaction time: normal with mean 250 ms and sd 15 "
     "ms. The sd of a single trial is known to be 40 ms, and 20 trials averaged 270 ms. What's the chance the next "
     "trial takes longer than 300 ms?", "normal_posterior_predictive",
     R"({"prior_mean":250.0,"prior_sd":15.0,"sigma":40.0,"sample_mean":270.0,"n":20,"threshold":300.0})",
     R"("prob_above")"},
    {"a new observation compared with a value", "Calibration: the prior on the true mean is normal with mean 10 and sd "
     "0.5, the known measurement sd is 0.2, n = 8 and x̄ = 10.3. What is the probability that the next measurement "
     "is below 9.9?", "normal_posterior_predictive",
     R"({"prior_mean":10.0,"prior_sd":0.5,"sigma":0.2,"sample_mean":10.3,"n":8.0,"threshold":9.9})",
     R"("prob_below")"},
    {"a new observation compared with a value", "The posterior for the number of daily orders is gamma with shape 12 "
     "and rate 4. What's the probability of at most 2 orders tomorrow?", "gamma_poisson_predictive",
     R"({"shape":12.0,"rate":4.0,"events":2})", R"("prob_at_most")"},
    // Points told by their labels, a point of a mean weighed alone, and a pair kept in its written
    // order by the words that govern it.
    {"points by their labels", "IQ scores have a known SD of 15. A class of 25 students averaged 104. H0: the "
     "population mean is 100; under H1 I put a normal prior on the mean centred at 100 with SD 10. Compute BF10.",
     "bayes_factor_normal_mean", R"({"sample_mean":104.0,"n":25,"sigma":15.0,"mu0":100.0,"prior_sd":10.0})",
     R"("bf10")"},
    {"points by their labels", "Fill weights have a known sd of 4 g. 30 boxes averaged 251.2 g. H0: the mean fill is "
     "250; under H1 the mean is normal with mean 250 and sd 2. What is BF10?", "bayes_factor_normal_mean",
     R"({"sample_mean":251.2,"n":30,"sigma":4.0,"mu0":250.0,"prior_sd":2.0})", R"("bf10")"},
    {"points by their labels", "Our lab's assay has a known SD of 3. Twelve patients averaged 41.5. The null "
     "hypothesis is that the mean equals 40; under the alternative the mean gets a normal prior centred on 40 with "
     "SD 5. Bayes factor BF10?", "bayes_factor_normal_mean",
     R"({"sample_mean":41.5,"n":12,"sigma":3.0,"mu0":40.0,"prior_sd":5.0})", R"("bf10")"},
    {"points by their labels", "Cycle times have a known sd of 8 s and 16 runs averaged 62 s. H0: μ = 60, and under H1 "
     "μ is normal around 60 with sd 5. Compute BF01.", "bayes_factor_normal_mean",
     R"({"sample_mean":62.0,"n":16,"sigma":8.0,"mu0":60.0,"prior_sd":5.0})", R"("bf01")"},
    {"points by their labels", "The label says each bottle holds 330 ml. 40 bottles averaged 331.2 ml with a known sd "
     "of 4 ml. H0: mean = 330 ml; under H1 the mean is normal centred at 330 ml with sd 2 ml. Compute BF10.",
     "bayes_factor_normal_mean", R"({"sample_mean":331.2,"n":40,"sigma":4.0,"mu0":330.0,"prior_sd":2.0})",
     R"("bf10")"},
    {"points by their labels", "IQ has a known SD of 15. 100 students averaged 103. H0: the mean is 100; under H1 the "
     "mean is normal centred at 100 with SD 10. Compute BF10.", "bayes_factor_normal_mean",
     R"({"sample_mean":103.0,"n":100,"sigma":15.0,"mu0":100.0,"prior_sd":10.0})", R"("bf10")"},
    {"points by their labels", "H0: the defect rate is 2%, H1: the defect rate is 5%. We inspected 200 parts and found "
     "7 defective. What is the Bayes factor?", "bayes_factor_binomial_simple",
     R"({"successes":7,"trials":200,"p0":0.02,"p1":0.05})", R"("bf10")"},
    {"points by their labels", "The null is p = 0.5 and the alternative p = 0.7. 14 successes in 20 trials. What is "
     "BF10?", "bayes_factor_binomial_simple", R"({"successes":14,"trials":20,"p0":0.5,"p1":0.7})", R"("bf10")"},
    {"a point null is one value", "How strongly do the data favour μ = 0? x̄ = 0.12, n = 50, σ = 1 known, and under the "
     "alternative μ is normal around 0 with sd 0.5. Give the Bayes factor in favour of the null.",
     "bayes_factor_normal_mean", R"({"sample_mean":0.12,"n":50.0,"sigma":1.0,"mu0":0.0,"prior_sd":0.5})",
     R"("bf01")"},
    {"a point null is one value", "How strongly do the data support μ = 100? n = 25, x̄ = 104, σ = 15 known; under the "
     "alternative μ is normal around 100 with sd 10. Give BF01.", "bayes_factor_normal_mean",
     R"({"sample_mean":104.0,"n":25.0,"sigma":15.0,"mu0":100.0,"prior_sd":10.0})", R"("bf01")"},
    {"hypotheses in written order", "The Bayes factor for p = 0.6 against p = 0.5 after 14 successes in 20 trials?",
     "bayes_factor_binomial_simple", R"({"successes":14,"trials":20,"p0":0.5,"p1":0.6})", R"("bf10")"},
    // A point set against the rest is read by the capabilities that test a point, whatever words
    // ranked: the point as a 50/50 split or as what someone claims; even prior odds said again.
    {"a point tested against the rest", "A coin came up heads 62 times in 100 tosses. Is that evidence against a "
     "50/50 split? With a uniform Beta(1, 1) prior on p under the alternative, what is the posterior probability of "
     "the alternative, starting from even odds?", "bayes_factor_point_null_binomial",
     R"({"successes":62,"trials":100,"p0":0.5,"alpha":1.0,"beta":1.0})", R"("posterior_h1")"},
    {"a point tested against the rest", "Our supplier claims a defect rate of 2%. We inspected 400 parts and found 15 "
     "defective. If the alternative gives the defect rate a uniform Beta(1, 1) prior and I start at 50/50 between the "
     "claim being right and wrong, what's the posterior probability that the claim is wrong?",
     "bayes_factor_point_null_binomial", R"({"successes":15,"trials":400,"p0":0.02,"alpha":1.0,"beta":1.0})",
     R"("posterior_h1")"},
    {"a point tested against the rest", "Marketing says 30% of visitors click the banner. 45 of 120 visitors clicked. "
     "Put a Beta(1, 1) prior on the click rate under the alternative. What is the Bayes factor BF10?",
     "bayes_factor_point_null_binomial", R"({"successes":45,"trials":120,"p0":0.3,"alpha":1.0,"beta":1.0})",
     R"("bf10")"},
    {"a point tested against the rest", "The literature says 20% of patients relapse; in our clinic 9 of 25 patients "
     "relapsed. Under the alternative the relapse rate gets a uniform prior. What's BF01?",
     "bayes_factor_point_null_binomial", R"({"successes":9,"trials":25,"p0":0.2,"alpha":1.0,"beta":1.0})",
     R"("bf01")"},
    // One share said for several numbered things at once is each one's share.
    {"shares told each", "I fitted three candidate models; their log marginal likelihoods are -102.3, -100.9 and "
     "-104.7. A priori I give model 1 a 50% chance and models 2 and 3 25% each. What are the posterior probabilities "
     "of the three models?", "posterior_model_probabilities",
     R"({"log_evidences":[-102.3,-100.9,-104.7],"priors":[0.5,0.25,0.25]})", R"("posterior")"},
    {"shares told each", "Log evidences of four models: -10.2, -11.5, -9.8 and -12.0. Prior: model 1 gets 40% and "
     "models 2, 3 and 4 get 20% each. Posterior model probabilities?", "posterior_model_probabilities",
     R"({"log_evidences":[-10.2,-11.5,-9.8,-12.0],"priors":[0.4,0.2,0.2,0.2]})", R"("posterior")"},
    {"shares told each", "Three models have log marginal likelihoods -5.1, -4.3 and -6.0. Model 1 has prior 0.6 and "
     "models 2 and 3 have 0.2 each. What are the posterior model probabilities?",
     "posterior_model_probabilities", R"({"log_evidences":[-5.1,-4.3,-6.0],"priors":[0.6,0.2,0.2]})",
     R"("posterior")"},
    {"shares told each", "Four candidate models have log evidences -10.2, -11.5, -9.8 and -12.0. The first gets a "
     "prior of 40% and the remaining three 20% each. What are the posterior model probabilities?",
     "posterior_model_probabilities", R"({"log_evidences":[-10.2,-11.5,-9.8,-12.0],"priors":[0.4,0.2,0.2,0.2]})",
     R"("posterior")"},
    // Story words in the asked clause: the unknown a prior is put on, what "true" marks, a condition
    // the result is asked under, a thing pointed back at, what a measure is of, the unit of a count
    // and where the counted things come from.
    {"story unknown words", "I need the log marginal likelihood of 12 successes in 30 trials with a Beta(2, 2) prior on "
     "the success probability.", "beta_binomial_evidence", R"({"alpha":2.0,"beta":2.0,"successes":12,"trials":30})",
     R"("log_marginal_likelihood")"},
    {"story unknown words", "The scale's sd is known to be 0.5 g. My prior on the weight is normal with mean 100 g and "
     "sd 2 g, and four weighings gave 101.2, 100.8, 101.5 and 100.9 g. What's the posterior mean of the true weight?",
     "normal_normal_posterior", R"({"prior_mean":100.0,"prior_sd":2.0,"sigma":0.5,"data":[101.2,100.8,101.5,100.9]})",
     R"("posterior_mean")"},
    {"story unknown words", "Historically 10% of visitors converted. This month 30 of 200 did. With a uniform prior "
     "under the alternative, what is the Bayes factor for the conversion rate being other than 10%?",
     "bayes_factor_point_null_binomial", R"({"successes":30,"trials":200,"p0":0.1,"alpha":1.0,"beta":1.0})", R"("bf10")"},
    {"story unknown words", "Our standard cure rate is 0.4. In a new study 26 of 50 patients were cured. Bayes factor "
     "for the cure rate being different from 0.4 against exactly 0.4?", "bayes_factor_point_null_binomial",
     R"({"successes":26,"trials":50,"p0":0.4})", R"("bf10")"},
    {"story unknown words", "The true process is normal with mean 5 and sd 1, but our model assumes mean 5.5 and sd "
     "1.2. How much information is lost when the model is used in place of the process, KL(process || model)?",
     "kl_divergence_normal", R"({"mean1":5.0,"sd1":1.0,"mean2":5.5,"sd2":1.2})", R"("kl_1_to_2")"},
    {"story unknown words", "One model puts a Beta(1, 1) prior on the cure probability, and under it 9 of 25 patients "
     "were cured. What is the marginal likelihood for that model?", "beta_binomial_evidence",
     R"({"alpha":1.0,"beta":1.0,"successes":9,"trials":25})", R"("marginal_likelihood")"},
    {"story unknown words", "What's the marginal likelihood of the counts under a Dirichlet(2, 2, 2) prior, if the "
     "three outcomes came up 5, 9 and 6 times?", "dirichlet_multinomial_evidence",
     R"({"alpha":[2,2,2],"counts":[5.0,9.0,6.0]})", R"("probability")"},
    {"story unknown words", "Two plants make our chips: plant 1 makes 60% of them and plant 2 40%. Their defect rates "
     "are 2% and 5%. What fraction of the chips off the line is defective?", "total_probability",
     R"({"priors":[0.6,0.4],"conditionals":[0.02,0.05]})", R"("p_b")"},
    {"story unknown words", "A Beta(2, 2) prior became a Beta(12, 6) posterior. Quantify how much the trial taught us "
     "by the KL divergence KL(posterior || prior).", "kl_divergence_beta",
     R"({"alpha1":12.0,"beta1":6.0,"alpha2":2.0,"beta2":2.0})", R"("kl")"},
    // A chance asked in words by the events' letters, a complement among them.
    {"event chance in words", "P(A) = 0.2, P(B|A) = 0.7 and P(B|not A) = 0.1. What is the probability of not A given "
     "B?", "bayes_theorem", R"({"p_a":0.2,"p_b_given_a":0.7,"p_b_given_not_a":0.1})", R"("p_not_a_given_b")"},
    {"event chance in words", "Given P(A) = 0.3, P(B|A) = 0.8 and P(B|not A) = 0.2, how likely is not A once B has "
     "been seen?", "bayes_theorem", R"({"p_a":0.3,"p_b_given_a":0.8,"p_b_given_not_a":0.2})", R"("p_not_a_given_b")"},
    // "when it isn't" names the complement of the condition the story stated.
    {"event chance in words", "Let D = 'the valve is faulty', with P(D) = 0.1. The alarm sounds with probability 0.9 "
     "when the valve is faulty and 0.2 when it isn't. The alarm sounded. How likely is it now that the valve is "
     "faulty?", "bayes_theorem", R"({"p_a":0.1,"p_b_given_a":0.9,"p_b_given_not_a":0.2})", R"("p_a_given_b")"},
    // What the story does not give, and an approximation the capability does not give, ruled out.
    {"said not given", "The datasheet gives a tolerance of ±0.5 mV; no distribution is stated, so take it as "
     "rectangular. What is the standard uncertainty?", "type_b_standard_uncertainty",
     R"({"half_width":0.5,"distribution":"rectangular"})", R"("standard_uncertainty")"},
    {"said not given", "The manual quotes the error as ±0.2 mm, it doesn't say which distribution, so I'll assume "
     "triangular. What standard uncertainty does that give?", "type_b_standard_uncertainty",
     R"({"half_width":0.2,"distribution":"triangular"})", R"("standard_uncertainty")"},
    {"ruled out what is not given", "X has mean 3 and sd 0.5, Y has mean 4 and sd 1, and they are independent "
     "normals. What is the exact standard deviation of XY, not a Monte Carlo estimate?",
     "product_of_normals_exact_moments", R"({"mean_x":3.0,"sd_x":0.5,"mean_y":4.0,"sd_y":1.0})", "null"},
    {"said not given", "The gauge is specified as ±0.05 mm with no information on the distribution, so assume "
     "rectangular. Standard uncertainty?", "type_b_standard_uncertainty",
     R"({"half_width":0.05,"distribution":"rectangular"})", R"("standard_uncertainty")"},
    {"said not given", "The test is accurate to ±0.5 mV, and the maker gives no distribution. Treat it as rectangular. "
     "What's the standard uncertainty?", "type_b_standard_uncertainty",
     R"({"half_width":0.5,"distribution":"rectangular"})", R"("standard_uncertainty")"},
    // A "no" joined into a compound names a thing.
    {"said not given", "Our clinic puts a Beta(2, 10) prior on the no-show rate. Last month 30 of 180 booked patients "
     "were no-shows. What is the posterior mean no-show rate?", "beta_binomial_posterior",
     R"({"alpha":2.0,"beta":10.0,"successes":30,"trials":180})", R"("posterior_mean")"},
    {"story unknown words", "Historically 10% of visitors converted. This month 30 of 200 did. With a uniform prior "
     "under the alternative, what's the Bayes factor for the conversion rate having changed from 10%?",
     "bayes_factor_point_null_binomial", R"({"successes":30,"trials":200,"p0":0.1,"alpha":1.0,"beta":1.0})", R"("bf10")"},
    {"story unknown words", "Our historical defect rate is 5%. This week 12 of 150 units were defective. With a "
     "uniform prior under the alternative, what is the Bayes factor for the defect rate differing from 5%?",
     "bayes_factor_point_null_binomial", R"({"successes":12,"trials":150,"p0":0.05,"alpha":1.0,"beta":1.0})", R"("bf10")"},
    {"ruled out what is not given", "X and Y are independent normals, X with mean 3 and sd 0.5 and Y with mean 4 and "
     "sd 1. What's the exact sd of the product XY? I don't want the first-order approximation.",
     "product_of_normals_exact_moments", R"({"mean_x":3.0,"sd_x":0.5,"mean_y":4.0,"sd_y":1.0})", R"("exact_sd")"},
    // "not correlated" says the independence the capability assumes.
    {"said not given", "X and Y are normal, X with mean 3 and sd 0.5 and Y with mean 4 and sd 1, not correlated. What "
     "is the exact sd of XY?", "product_of_normals_exact_moments", R"({"mean_x":3.0,"sd_x":0.5,"mean_y":4.0,"sd_y":1.0})",
     "null"},
    // A test right with the condition and right without it: its two rates, "when they don't" the second.
    {"event chance in words", "A screening test is correct 90% of the time when the patient has the disease and 80% of "
     "the time when they don't. 10% of patients have the disease. What is the probability that a patient who tests "
     "positive has the disease?", "diagnostic_test_predictive_values",
     R"({"prevalence":0.1,"sensitivity":0.9,"specificity":0.8})", R"("ppv")"},
    {"event chance in words", "A screening test is correct 90% of the time when the patient has the disease and 80% of "
     "the time when the patient is healthy. 10% of patients have the disease. What is the probability that a patient "
     "who tests positive has the disease?", "diagnostic_test_predictive_values",
     R"({"prevalence":0.1,"sensitivity":0.9,"specificity":0.8})", R"("ppv")"},
    // "not infected" where the story says others "are infected": those without the condition.
    {"event chance in words", "The test catches 90% of cases and is negative for 95% of people who are not infected. "
     "3% of people are infected. What is the probability that someone who tests negative is healthy?",
     "diagnostic_test_predictive_values", R"({"prevalence":0.03,"sensitivity":0.9,"specificity":0.95})", R"("npv")"},
    {"story unknown words", "A poll of three options came out 12, 7 and 5. With a Dirichlet(1, 1, 1) prior on the "
     "option probabilities, what is the marginal probability of exactly these counts?",
     "dirichlet_multinomial_evidence", R"({"alpha":[1,1,1],"counts":[12.0,7.0,5.0]})", R"("probability")"},
    {"ruled out what is not given", "X and Y are independent normals, X with mean 3 and sd 0.5 and Y with mean 4 and "
     "sd 1. I don't want the first-order approximation: what's the exact sd of the product XY?",
     "product_of_normals_exact_moments", R"({"mean_x":3.0,"sd_x":0.5,"mean_y":4.0,"sd_y":1.0})", R"("exact_sd")"},
    {"story unknown words", "Urns of two kinds: 70% are kind 1 and 30% kind 2. A red ball comes from a kind 1 urn with "
     "chance 0.2 and from a kind 2 urn with chance 0.6. A red ball was drawn. What is the posterior probability of "
     "each kind?", "discrete_bayes_posterior", R"({"priors":[0.7,0.3],"likelihoods":[0.2,0.6]})", R"("posterior")"},
    // Structures and lists. An index asked of a letter is that input's, the formula's order numbering
    // the letters as it numbers their coefficients.
    {"inputs named by letters", "For y = 3u + 2v + 1.5uv, with u having mean 1 and sd 0.5 and v having mean 2 and sd "
     "1 (independent), what's the first-order Sobol index of u?", "sobol_indices_interaction_model",
     R"({"a1":3.0,"a2":2.0,"a12":1.5,"mean1":1.0,"sd1":0.5,"mean2":2.0,"sd2":1.0})", R"("S1")"},
    {"inputs named by letters", "For y = 3u + 2v + 1.5uv, with u having mean 1 and sd 0.5 and v having mean 2 and sd "
     "1 (independent), what's the first-order Sobol index of v?", "sobol_indices_interaction_model",
     R"({"a1":3.0,"a2":2.0,"a12":1.5,"mean1":1.0,"sd1":0.5,"mean2":2.0,"sd2":1.0})", R"("S2")"},
    {"inputs named by letters", "Response y = 4s + 1t + 2st; s has mean 0 and sd 2, t has mean 1 and sd 1. What is "
     "the total Sobol index of t?", "sobol_indices_interaction_model",
     R"({"a1":4.0,"a2":1.0,"a12":2.0,"mean1":0.0,"sd1":2.0,"mean2":1.0,"sd2":1.0})", R"("ST2")"},
    {"inputs named by letters", "For y = 2 u + 3 v + 0.5 u v with u (mean 1, sd 0.5) and v (mean 0, sd 2), give the "
     "first-order Sobol index of v.", "sobol_indices_interaction_model",
     R"({"a1":2.0,"a2":3.0,"a12":0.5,"mean1":1.0,"sd1":0.5,"mean2":0.0,"sd2":2.0})", R"("S2")"},
    // A list keeps its currency's sign before every value.
    {"lists with a sign before each value", "We surveyed household spending in three districts that hold 50%, 30% "
     "and 20% of households. We sampled 40, 25 and 20 households; the sample means were $310, $450 and $280, with "
     "standard deviations $60, $90 and $50. What's the stratified estimate of mean spending and its standard error?",
     "stratified_sampling_estimate",
     R"({"weights":[0.5,0.3,0.2],"means":[310.0,450.0,280.0],"sds":[60.0,90.0,50.0],"sizes":[40.0,25.0,20.0]})",
     R"("estimate")"},
    {"lists with a sign before each value", "Three stores hold 50%, 30% and 20% of sales. We sampled 30, 25 and 20 "
     "receipts; mean spend was £31, £45 and £28, with standard deviations £6, £9 and £5. Stratified estimate of the "
     "mean spend?", "stratified_sampling_estimate",
     R"({"weights":[0.5,0.3,0.2],"means":[31.0,45.0,28.0],"sds":[6.0,9.0,5.0],"sizes":[30.0,25.0,20.0]})",
     R"("estimate")"},
    {"lists with a sign before each value", "Clinic costs by stratum: weights 0.5, 0.3 and 0.2, sample sizes 40, 25 "
     "and 20, sample means $1,200, $950 and $1,430, standard deviations $300, $210 and $400. What is the standard "
     "error of the stratified mean?", "stratified_sampling_estimate",
     R"({"weights":[0.5,0.3,0.2],"means":[1200.0,950.0,1430.0],"sds":[300.0,210.0,400.0],"sizes":[40.0,25.0,20.0]})",
     R"("standard_error")"},
    // One value every item of a list shares.
    {"one value for each", "Four draws from a uniform proposal, density 0.25 at each. f at the draws: 1.2, 0.8, 2.5, "
     "1.9. Target density at the same points: 0.3, 0.5, 0.1, 0.2. Compute the self-normalized importance sampling "
     "estimate.", "importance_sampling_estimate",
     R"({"values":[1.2,0.8,2.5,1.9],"target_density":[0.3,0.5,0.1,0.2],"proposal_density":[0.25,0.25,0.25,0.25]})",
     R"("estimate")"},
    {"one value for each", "f values 1, 2, 3 at three draws; target densities 0.2, 0.6, 0.4; the proposal density is "
     "0.5 for every draw. Importance sampling estimate?", "importance_sampling_estimate",
     R"({"values":[1.0,2.0,3.0],"target_density":[0.2,0.6,0.4],"proposal_density":[0.5,0.5,0.5]})", R"("estimate")"},
    {"one value for each", "We sampled 5 points from a uniform proposal, so its density is 0.5 at each point. f "
     "at the points: 1.2, 0.8, 2.5, 1.9, 0.4; target density: 0.30, 0.25, 0.10, 0.20, 0.35. What is the effective "
     "sample size?", "importance_sampling_estimate",
     R"({"values":[1.2,0.8,2.5,1.9,0.4],"target_density":[0.3,0.25,0.1,0.2,0.35],"proposal_density":[0.5,0.5,0.5,0.5,0.5]})",
     R"("effective_sample_size")"},
    // A letter with a subscript before a bracket is notation ("E_p[f]"), not a list.
    {"notation with a subscript", "I drew 5 points from a proposal q. f at the points: 1.2, 0.8, 2.5, 1.9, 0.4. "
     "Target density p: 0.30, 0.25, 0.10, 0.20, 0.35. Proposal density q: 0.25, 0.30, 0.20, 0.15, 0.30. What's the "
     "self-normalized importance sampling estimate of E_p[f]?", "importance_sampling_estimate",
     R"({"values":[1.2,0.8,2.5,1.9,0.4],"target_density":[0.3,0.25,0.1,0.2,0.35],"proposal_density":[0.25,0.3,0.2,0.15,0.3]})",
     R"("estimate")"},
    // A pair told with a pair of its items' attributes is a list when that one is.
    {"a pair told with its attributes", "Values 12.4 and 8.7 with standard uncertainties 0.3 and 0.2, correlation "
     "matrix [[1, 0.6], [0.6, 1]], coefficients 1 and -1. What is the uncertainty of y = Σ c_i x_i?",
     "uncertainty_linear_correlated",
     R"({"values":[12.4,8.7],"uncertainties":[0.3,0.2],"correlation":[[1,0.6],[0.6,1]],"coefficients":[1.0,-1.0]})",
     R"("uncertainty")"},
    {"a pair told with its attributes", "Two gauges read 20.5 and 19.8 with standard uncertainties 0.2 and 0.3; their "
     "correlation matrix is [[1, 0.4], [0.4, 1]] and the coefficients are 1 and 1. Uncertainty of the combination?",
     "uncertainty_linear_correlated",
     R"({"values":[20.5,19.8],"uncertainties":[0.2,0.3],"correlation":[[1,0.4],[0.4,1]],"coefficients":[1.0,1.0]})",
     R"("uncertainty")"},
    // Groups told sentence by sentence; of the lists no word names, the one summing to 1 is the
    // weights and the other the one required list left.
    {"lists told group by group", "We surveyed farms by region. North holds 50% of the farms: 20 sampled, mean yield "
     "4.2 t/ha, sd 0.8. Centre holds 30%: 15 sampled, mean 3.6, sd 0.6. South holds 20%: 10 sampled, mean 5.1, sd "
     "1.1. What's the stratified estimate of the average yield across all farms?", "stratified_sampling_estimate",
     R"({"weights":[0.5,0.3,0.2],"means":[4.2,3.6,5.1],"sds":[0.8,0.6,1.1],"sizes":[20.0,15.0,10.0]})", R"("estimate")"},
    {"lists told group by group", "Ward A makes up 60% of admissions: 25 patients sampled, mean stay 4.1 days, sd 1.2. "
     "Ward B makes up 40%: 15 sampled, mean stay 6.3 days, sd 2.0. Standard error of the stratified mean stay?",
     "stratified_sampling_estimate",
     R"({"weights":[0.6,0.4],"means":[4.1,6.3],"sds":[1.2,2.0],"sizes":[25.0,15.0]})", R"("standard_error")"},
    {"lists told group by group", "North: weight 0.5, 20 sampled, mean 4.2, sd 0.8. Centre: weight 0.3, 15 sampled, "
     "mean 3.6, sd 0.6. South: weight 0.2, 10 sampled, mean 5.1, sd 1.1. What's the stratified estimate?",
     "stratified_sampling_estimate",
     R"({"weights":[0.5,0.3,0.2],"means":[4.2,3.6,5.1],"sds":[0.8,0.6,1.1],"sizes":[20.0,15.0,10.0]})", R"("estimate")"},
    // The prior's parameters written by their letters, the subscript left off; "inverse-gamma" is no gamma.
    {"a prior's letters without their subscript", "Normal data with unknown mean and variance. Normal-inverse-gamma "
     "prior: location 20, κ = 1, shape α = 2, scale β = 3. Observations: 21.4, 19.8, 22.1, 20.6, 23.0. What is the "
     "posterior scale?", "normal_inverse_gamma_posterior",
     R"({"mu0":20.0,"kappa0":1.0,"alpha0":2.0,"beta0":3.0,"data":[21.4,19.8,22.1,20.6,23.0]})", R"("beta_n")"},
    // Decision tables: a number that names or measures the story's subject apart from the table; the
    // unit the values are told in; a story of payoffs that names no word of a decision; outcomes each
    // told with its chance, a unit in brackets between.
    {"numbers of the subject", "Ward 7 has to pick a staffing plan before flu season. Losses if the season is mild / "
     "severe: hire temps 4 / 6, add shifts 2 / 12, do nothing 0 / 20. P(mild) = 0.6 and P(severe) = 0.4. Which plan "
     "has the smallest expected loss?", "bayes_action_minimum_expected_loss",
     R"({"losses":[[4.0,6.0],[2.0,12.0],[0.0,20.0]],"probabilities":[0.6,0.4]})", R"("bayes_action")"},
    {"numbers of the subject", "We run 12 stores and must choose a supplier before we know if demand will be low, "
     "medium or high. Profit in $k: Acme 20 / 30 / 40, Bolt 35 / 25 / 15, Core 25 / 25 / 25. Using maximin, which "
     "supplier should we pick?", "decision_criteria_under_uncertainty",
     R"({"payoffs":[[20.0,30.0,40.0],[35.0,25.0,15.0],[25.0,25.0,25.0]],"criterion":"maximin"})", R"("best_action")"},
    {"numbers of the subject", "Reactor 2 needs a new cooling pump. Losses if the load stays light vs heavy: pump A "
     "3 / 9, pump B 5 / 5. The load is heavy with probability 0.25. Which pump has the smallest expected loss?",
     "bayes_action_minimum_expected_loss", R"({"losses":[[3.0,9.0],[5.0,5.0]],"probabilities":[0.75,0.25]})",
     R"("bayes_action")"},
    {"a story of payoffs", "Opening a second shop earns 40 if the district grows and loses 15 if it shrinks (in "
     "$1000s); keeping one shop earns 8 either way. Above what probability of growth should I open it?",
     "break_even_probability", R"({"payoffs":[[40.0,-15.0],[8.0,8.0]]})", R"("break_even")"},
    {"a story of payoffs", "Stocking up earns 30 if the winter is cold and loses 10 if it is mild; ordering as usual "
     "makes 5 either way. Above what probability of a cold winter should we stock up?", "break_even_probability",
     R"({"payoffs":[[30.0,-10.0],[5.0,5.0]]})", R"("break_even")"},
    {"outcomes with their chances", "A venture pays off 100 (thousand $) with probability 0.6 and loses 20 (thousand "
     "$) with probability 0.4. With exponential utility and risk tolerance R = 50, what is the certainty "
     "equivalent?", "certainty_equivalent_exponential_utility",
     R"({"outcomes":[100.0,-20.0],"probabilities":[0.6,0.4],"risk_tolerance":50.0})", R"("certainty_equivalent")"},
    {"outcomes with their chances", "With exponential utility and risk tolerance R = 1000, my wealth ends at 500 or "
     "1500, each with probability 0.5. What is the certainty equivalent?", "certainty_equivalent_exponential_utility",
     R"({"outcomes":[500.0,1500.0],"probabilities":[0.5,0.5],"risk_tolerance":1000.0})", R"("certainty_equivalent")"},
    {"outcomes with their chances", "Exponential utility with R = 400: a bet pays 600 with probability 0.3 and "
     "nothing otherwise. Certainty equivalent?", "certainty_equivalent_exponential_utility",
     R"({"outcomes":[600.0,0.0],"probabilities":[0.3,0.7],"risk_tolerance":400.0})", R"("certainty_equivalent")"},
    // What a decision chooses among is its actions, whatever the story calls them; a relative clause
    // that gives values asks nothing; a heading before the values asks when no verb does.
    {"the options are the actions", "What's the expected payoff of each strategy? Strategy A pays 10 or 2 and "
     "strategy B pays 6 or 5 under rain and sun, which have probabilities 0.4 and 0.6.", "expected_value_decision",
     R"({"payoffs":[[10.0,2.0],[6.0,5.0]],"probabilities":[0.4,0.6]})", R"("expected_values")"},
    {"the options are the actions", "Option A pays 40, 10 or -5 and option B pays 20, 20 or 20 under good, average "
     "and bad years, which have probabilities 0.3, 0.5 and 0.2. What is the expected payoff of each option?",
     "expected_value_decision", R"({"payoffs":[[40.0,10.0,-5.0],[20.0,20.0,20.0]],"probabilities":[0.3,0.5,0.2]})",
     R"("expected_values")"},
    {"a heading asks", "expected payoff of each option: option A pays 5 or 1 and option B pays 3 or 3 under boom and "
     "bust, which have probabilities 0.5 and 0.5", "expected_value_decision",
     R"({"payoffs":[[5.0,1.0],[3.0,3.0]],"probabilities":[0.5,0.5]})", R"("expected_values")"},
    // Values told through a transform of what the input takes, and lists of named things in order.
    {"moment told as the sd", "Prior mean 50, prior variance 16, sigma 10, sample mean 56, n = 25. Posterior mean?",
     "normal_normal_summary", R"({"prior_mean":50.0,"prior_sd":4.0,"sigma":10.0,"sample_mean":56.0,"n":25.0})",
     R"("posterior_mean")"},
    {"moment told as the sd", "Known measurement variance 4, prior mean 10, prior sd 2, data 11, 12, 9.5. Posterior "
     "mean?", "normal_normal_posterior", R"({"prior_mean":10.0,"prior_sd":2.0,"sigma":2.0,"data":[11.0,12.0,9.5]})",
     R"("posterior_mean")"},
    {"moment told as the sd", "x̄ = 1.1, n = 20, known variance 4, H0: mu = 0, prior sd 1 under H1. BF10?",
     "bayes_factor_normal_mean", R"({"sample_mean":1.1,"n":20.0,"sigma":2.0,"mu0":0.0,"prior_sd":1.0})", R"("bf10")"},
    {"moment told as the sd", "The assay's measurement error has a variance of 0.25. My prior on the true level is "
     "normal with mean 5 and sd 1, and the readings are 5.4, 5.9 and 5.1. Posterior mean?", "normal_normal_posterior",
     R"({"prior_mean":5.0,"prior_sd":1.0,"sigma":0.5,"data":[5.4,5.9,5.1]})", R"("posterior_mean")"},
    {"moment told as the sd", "Our simulation's output variance is 2.25 per run. How many runs do we need to be "
     "within ±0.05 at 90%?", "monte_carlo_sample_size", R"({"sigma":1.5,"half_width":0.05,"level":0.9})", R"("draws")"},
    {"moment told as the sd", "Before the trial I believed the mean effect was 0 with variance 9; the known sd of one "
     "patient is 2 and 10 patients averaged 1.2. Posterior sd?", "normal_normal_summary",
     R"({"prior_mean":0.0,"prior_sd":3.0,"sigma":2.0,"sample_mean":1.2,"n":10})", R"("posterior_sd")"},
    {"moment told as the sd", "Prior mean 10, prior precision 0.25, sigma 2, sample mean 12, n = 4. Posterior mean?",
     "normal_normal_summary", R"({"prior_mean":10.0,"prior_sd":2.0,"sigma":2.0,"sample_mean":12.0,"n":4.0})",
     R"("posterior_mean")"},
    {"scale told as the rate", "Gamma prior with shape 2 and scale 4 on the rate; waiting times 1.2, 0.7, 2.0. "
     "Posterior mean rate?", "gamma_exponential_posterior", R"({"shape":2.0,"rate":0.25,"times":[1.2,0.7,2.0]})",
     R"("posterior_mean")"},
    {"scale told as the rate", "Prior on the failure rate: Gamma with shape 3 and scale 0.5. Waiting times 2, 4 and 3. "
     "Posterior mean rate?", "gamma_exponential_posterior", R"({"shape":3.0,"rate":2.0,"times":[2.0,4.0,3.0]})",
     R"("posterior_mean")"},
    {"scale told as the rate", "A gamma prior with shape 4 and scale 0.25 for the Poisson rate; counts 3, 5, 2. "
     "Posterior mean of the rate?", "gamma_poisson_posterior", R"({"shape":4.0,"rate":4.0,"counts":[3.0,5.0,2.0]})",
     R"("posterior_mean")"},
    {"width told as the half-width", "One draw has sd 1. How many draws for a 95% interval of width 0.1?",
     "monte_carlo_sample_size", R"({"sigma":1.0,"half_width":0.05,"level":0.95})", R"("draws")"},
    {"width told as the half-width", "Each simulation run has sd 3. How many runs so that the 95% interval has width "
     "0.5?", "monte_carlo_sample_size", R"({"sigma":3.0,"half_width":0.25,"level":0.95})", R"("draws")"},
    {"width told as the half-width", "A rectangular distribution of total width 0.4. What is the type B standard "
     "uncertainty?", "type_b_standard_uncertainty", R"({"half_width":0.2,"distribution":"rectangular"})",
     R"("standard_uncertainty")"},
    {"Bayes factor's side", "The Bayes factor is 5 in favour of the null. Prior probability of H1 is 0.5. Posterior "
     "probability of H1?", "posterior_from_bayes_factor", R"({"bayes_factor":0.2,"prior":0.5})", R"("posterior")"},
    {"Bayes factor's side", "The data favour H0 with a Bayes factor of 10. Prior probability of H1 is 0.5. Posterior "
     "probability of H1?", "posterior_from_bayes_factor", R"({"bayes_factor":0.1,"prior":0.5})", R"("posterior")"},
    {"Bayes factor's side", "A Bayes factor of 4 against the alternative, equal priors. Posterior probability of the "
     "alternative?", "posterior_from_bayes_factor", R"({"bayes_factor":0.25})", R"("posterior")"},
    {"Bayes factor's side", "The Bayes factor supports H0 by 8. Prior P(H1) = 0.3. Posterior probability of H1?",
     "posterior_from_bayes_factor", R"({"bayes_factor":0.125,"prior":0.3})", R"("posterior")"},
    {"Bayes factor's side", "A Bayes factor of 2 against the null and a prior probability of 0.4 for H1. Posterior "
     "probability of H1?", "posterior_from_bayes_factor", R"({"bayes_factor":2.0,"prior":0.4})", R"("posterior")"},
    {"Bayes factor's side", "A Bayes factor of 3 for H0 over H1, prior probability of H1 0.5. Posterior probability "
     "of H1?", "posterior_from_bayes_factor", R"({"bayes_factor":0.3333333333333333,"prior":0.5})", R"("posterior")"},
    {"Bayes factor's side", "A Bayes factor of 6 against H1, prior P(H1) = 0.5. Posterior odds H1 : H0?",
     "posterior_from_bayes_factor", R"({"bayes_factor":0.16666666666666666,"prior":0.5})", R"("posterior_odds")"},
    // A pair of hypotheses named in a test's order takes no side.
    {"Bayes factor's side", "The Bayes factor for the test of H0 against H1 is 3. Prior P(H1) = 0.5. Posterior "
     "probability of H1?", "posterior_from_bayes_factor", R"({"bayes_factor":3.0,"prior":0.5})", R"("posterior")"},
    {"times in the rate's unit", "Prior Gamma(2, 1) on a rate per hour; waiting times 30, 45 and 15 minutes. Posterior "
     "mean rate per hour?", "gamma_exponential_posterior", R"({"shape":2.0,"rate":1.0,"times":[0.5,0.75,0.25]})",
     R"("posterior_mean")"},
    {"times in the rate's unit", "Prior Gamma(3, 6) on the failure rate per day. Times between failures were 12, 36 "
     "and 24 hours. Posterior mean failures per day?", "gamma_exponential_posterior",
     R"({"shape":3.0,"rate":6.0,"times":[0.5,1.5,1.0]})", R"("posterior_mean")"},
    {"times in the rate's unit", "Prior Gamma(2, 1) for the rate per hour. Waiting times (minutes): 30, 45, 15. "
     "Posterior sd of the rate?", "gamma_exponential_posterior", R"({"shape":2.0,"rate":1.0,"times":[0.5,0.75,0.25]})",
     R"("posterior_sd")"},
    {"times in the rate's unit", "Complaint emails per week over the last month: 2, 5, 3, 4. My prior on the weekly "
     "rate is Gamma with shape 3 and rate 1. Find the posterior mode of the rate.", "map_gamma_poisson",
     R"({"shape":3.0,"rate":1.0,"counts":[2.0,5.0,3.0,4.0]})", R"("map")"},
    {"labels in order", "Factories A, B and C make 50%, 30% and 20% of output; C, B and A have defect rates of 4%, 2% "
     "and 1% respectively. Overall defect rate?", "total_probability",
     R"({"priors":[0.5,0.3,0.2],"conditionals":[0.01,0.02,0.04]})", R"("p_b")"},
    {"labels in order", "Priors of H1 and H2 are 0.7 and 0.3. The likelihood is 0.6 under H2 and 0.2 under H1. "
     "Posterior probabilities?", "discrete_bayes_posterior", R"({"priors":[0.7,0.3],"likelihoods":[0.2,0.6]})",
     R"("posterior")"},
    {"labels in order", "Suppliers X, Y, Z provide 20%, 30% and 50% of stock; their faulty rates are 1%, 2% and 3% for "
     "Z, Y and X in that order. Overall probability of a faulty item?", "total_probability",
     R"({"priors":[0.2,0.3,0.5],"conditionals":[0.03,0.02,0.01]})", R"("p_b")"},
    {"labels in order", "Machines M1, M2 make 55% and 45% of output. M2's defect rate is 3% and M1's is 1%. "
     "Probability a part is defective?", "total_probability", R"({"priors":[0.55,0.45],"conditionals":[0.01,0.03]})",
     R"("p_b")"},
    {"labels in order", "Suppliers A, B and C provide 50%, 30% and 20%; C and A have defect rates of 4% and 1%, B 2%. "
     "Overall defect rate?", "total_probability", R"({"priors":[0.5,0.3,0.2],"conditionals":[0.01,0.02,0.04]})",
     R"("p_b")"},
    {"labels in order", "Plants A and B make 70% and 30% of parts. The defect rates of A and B are 1% and 5% "
     "respectively. Overall defect probability?", "total_probability",
     R"({"priors":[0.7,0.3],"conditionals":[0.01,0.05]})", R"("p_b")"},
    {"labels in order", "Hypotheses H1 and H2 have priors 0.7 and 0.3; the likelihoods under H1 and H2 are 0.2 and "
     "0.6. Posterior probabilities?", "discrete_bayes_posterior", R"({"priors":[0.7,0.3],"likelihoods":[0.2,0.6]})",
     R"("posterior")"},
    // The asked result told again in brackets or after a dash: the restatement names it, the words
    // before it only describe it.
    {"a result told again", "Model: y = 2*x1 + 1.5*x2 + 0.5*x1*x2, with x1 ~ N(mean 1, sd 0.5) and x2 ~ N(mean 2, sd "
     "1), independent. What share of Var(y) comes from x1 by itself (the first-order index of x1)?",
     "sobol_indices_interaction_model", R"({"a1":2.0,"a2":1.5,"a12":0.5,"mean1":1.0,"sd1":0.5,"mean2":2.0,"sd2":1.0})",
     R"("S1")"},
    {"a result told again", "For the Ishigami function with a = 7 and b = 0.1, how much of the output variance is owed "
     "to x2, counting its interactions (the total-effect index)?", "sobol_indices_ishigami", R"({"a":7.0,"b":0.1})",
     R"("ST2")"},
    {"a result told again", "For the Ishigami function with a = 7 and b = 0.1, what fraction of the variance is x1's "
     "alone (S1)?", "sobol_indices_ishigami", R"({"a":7.0,"b":0.1})", R"("S1")"},
    {"a result told again", "With a = 7 and b = 0.1 in the Ishigami function, how much of the variance does x2 "
     "account for by itself - the first-order index?", "sobol_indices_ishigami", R"({"a":7.0,"b":0.1})", R"("S2")"},
    {"a result told again", "The call rate at our help desk (calls per hour) has a Gamma posterior with shape 3 and "
     "rate 0.5. I need the shortest interval holding 95% of the probability - the HDI - for the staffing memo.",
     "gamma_hdi", R"({"shape":3.0,"rate":0.5,"level":0.95})", R"("lower")"},
    {"a result told again", "Our screening test has sensitivity 0.9 and specificity 0.95, and prevalence is 1%. What "
     "share of positives truly have the disease (the PPV)?", "diagnostic_test_predictive_values",
     R"({"prevalence":0.01,"sensitivity":0.9,"specificity":0.95})", R"("ppv")"},
    // Results joined by "and": every one asked, the whole answer led by the first named; a plural
    // asks for each result its words name; "which is larger" compares what was asked.
    {"results asked together", "For the Ishigami function with a = 7 and b = 0.1, give me the first-order and "
     "total-effect indices.", "sobol_indices_ishigami", R"({"a":7.0,"b":0.1})", R"("S1")"},
    {"results asked together", "I'm averaging over a normal prior by quadrature. Give me the 5-point Gauss-Hermite "
     "nodes and weights.", "gauss_hermite_rule", R"({"n":5})", R"("nodes")"},
    {"results asked together", "Prior Beta(2, 2), 7 successes in 20 trials: what are the posterior mean and posterior "
     "sd?", "beta_binomial_posterior", R"({"alpha":2.0,"beta":2.0,"successes":7,"trials":20})", R"("posterior_mean")"},
    {"results asked together", "Let p be normal with mean 0 and sd 1, and q normal with mean 1 and sd 2. Compute KL(p "
     "|| q) and KL(q || p), and say which is larger.", "kl_divergence_normal",
     R"({"mean1":0.0,"sd1":1.0,"mean2":1.0,"sd2":2.0})", R"("kl_1_to_2")"},
    {"results asked together", "Laplace approximation of Beta(6, 4): report the mode and the sd of the approximating "
     "normal.", "laplace_approximation_beta", R"({"alpha":6.0,"beta":4.0})", R"("mode")"},
    {"results asked together", "Model: y = 2 x1 + x2 + 0.5 x1 x2, where x1 and x2 are independent normals, x1 with "
     "mean 1 and sd 0.5, x2 with mean 2 and sd 1. Compute the total Sobol indices.", "sobol_indices_interaction_model",
     R"({"a1":2.0,"a2":1.0,"a12":0.5,"mean1":1.0,"sd1":0.5,"mean2":2.0,"sd2":1.0})", R"("ST1")"},
    // A possessive says whose, and the head follows it; "number N" says which one of the head.
    {"a possessive is no head", "My prior belief about the cure rate has mean 0.6 and sd 0.15. As a beta prior, how "
     "many patients' worth of data is that?", "beta_prior_from_mean_sd", R"({"mean":0.6,"sd":0.15})",
     R"("prior_sample_size")"},
    {"a possessive is no head", "Our experts put the mean yield at 0.3 with sd 0.05. Fitting a beta prior, what's the "
     "experts' equivalent sample size?", "beta_prior_from_mean_sd", R"({"mean":0.3,"sd":0.05})",
     R"("prior_sample_size")"},
    {"a label number is no head", "What are the coordinates of Halton point number 5 in 2 dimensions?", "halton_point",
     R"({"index":5,"dimension":2})", R"("point")"},
    // A participle asked for is the noun it makes: where a normal is centred asks its centre.
    {"a participle asked is its noun", "Laplace approximation to Beta(8, 4): where is the approximating normal "
     "centered?", "laplace_approximation_beta", R"({"alpha":8.0,"beta":4.0})", R"("mode")"},
    {"a participle asked is its noun", "For a Beta(12, 5) posterior, where is its Laplace normal approximation "
     "centred?", "laplace_approximation_beta", R"({"alpha":12.0,"beta":5.0})", R"("mode")"},
    // A question mark asks: after an order, a last sentence without a verb names the result.
    {"a question mark asks", "Propagate the input covariance [[0.04, 0.01], [0.01, 0.09]] through y = A x with A = "
     "[[1, 1], [1, -1]]. Standard uncertainties of the outputs?", "covariance_propagation_linear",
     R"({"matrix":[[1,1],[1,-1]],"covariance":[[0.04,0.01],[0.01,0.09]]})", R"("uncertainties")"},
    {"a question mark asks", "Use a Beta(3, 7) prior and 12 successes in 40 trials. Posterior sd?",
     "beta_binomial_posterior", R"({"alpha":3.0,"beta":7.0,"successes":12,"trials":40})", R"("posterior_sd")"},
    {"a question mark asks", "Take the Laplace approximation of Beta(6, 4). Upper limit of the 95% interval?",
     "laplace_approximation_beta", R"({"alpha":6.0,"beta":4.0,"level":0.95})", R"("upper")"},
    {"a question mark asks", "Combine 10.2 ± 0.3 and 10.5 ± 0.4 by inverse-variance weighting. Uncertainty of the "
     "weighted mean?", "inverse_variance_weighted_mean", R"({"values":[10.2,10.5],"uncertainties":[0.3,0.4]})",
     R"("uncertainty")"},
    // A value told through its complement, read where the turn is sure: a test's error rates, odds
    // against, a level told as significance, pessimism, the share without the condition, the null's
    // prior, and "all but k of n". Complements worked by hand.
    {"rate told by its error", "A test has a false positive rate of 15% and a false negative rate of 10%. Compute "
     "LR+.", "likelihood_ratios", R"({"sensitivity":0.9,"specificity":0.85})", R"("lr_positive")"},
    {"rate told by its error", "With a 10% false positive rate and a false negative rate of 20%, what is the negative "
     "likelihood ratio?", "likelihood_ratios", R"({"sensitivity":0.8,"specificity":0.9})", R"("lr_negative")"},
    {"rate told by its error", "FPR 0.05 and FNR 0.1. What is LR+?", "likelihood_ratios",
     R"({"sensitivity":0.9,"specificity":0.95})", R"("lr_positive")"},
    {"rate told by its error", "The screening test has a false-alarm rate of 4% and a sensitivity of 85%. What is the "
     "positive likelihood ratio?", "likelihood_ratios", R"({"sensitivity":0.85,"specificity":0.96})", R"("lr_positive")"},
    {"rate told by its error", "Prevalence 2%, sensitivity 90%, false positive rate 5%. PPV?",
     "diagnostic_test_predictive_values", R"({"prevalence":0.02,"sensitivity":0.9,"specificity":0.95})", R"("ppv")"},
    // Odds against are the other way round: once refused, now read as such.
    {"odds against", "What is the probability for odds of 3 to 2 against?", "odds_to_probability",
     R"({"odds":0.6666666666666666})", R"("probability")"},
    {"odds against", "The odds against the horse winning are 3 to 1. What is the probability it wins?",
     "odds_to_probability", R"({"odds":0.3333333333333333})", R"("probability")"},
    {"odds against", "Odds against recovery are 4:1. Probability of recovery?", "odds_to_probability",
     R"({"odds":0.25})", R"("probability")"},
    {"odds against", "The odds are 2 to 1 against the project finishing on time. Probability that it finishes on "
     "time?", "odds_to_probability", R"({"odds":0.5})", R"("probability")"},
    {"odds against", "A horse is given odds of 5 to 2 against winning. Probability it wins?", "odds_to_probability",
     R"({"odds":0.4})", R"("probability")"},
    {"odds against", "What are the odds against for a probability of 80%?", "probability_to_odds",
     R"({"probability":0.8})", R"("odds_against")"},
    {"coefficient told by its complement", "Jeffreys interval for 7 successes in 40 trials at the 5% significance "
     "level.", "jeffreys_interval", R"({"successes":7,"trials":40,"level":0.95})", R"("lower")"},
    {"coefficient told by its complement", "Jeffreys interval for 5 of 40 at the 1% level of significance.",
     "jeffreys_interval", R"({"successes":5,"trials":40,"level":0.99})", R"("lower")"},
    {"coefficient told by its complement", "Give the Jeffreys interval for 9 of 50 with a significance level of 0.1.",
     "jeffreys_interval", R"({"successes":9,"trials":50,"level":0.9})", R"("lower")"},
    {"coefficient told by its complement", "Beta(1, 1) prior, 12 successes in 50 trials: credible interval at the 10% "
     "significance level.", "beta_binomial_credible_interval",
     R"({"alpha":1.0,"beta":1.0,"successes":12,"trials":50,"level":0.9})", R"("lower")"},
    {"coefficient told by its complement", "Hurwicz criterion with a pessimism coefficient of 0.3 for payoffs [[100, "
     "-20], [60, 10]].", "decision_criteria_under_uncertainty",
     R"({"payoffs":[[100,-20],[60,10]],"criterion":"hurwicz","optimism":0.7})", R"("criterion_value")"},
    {"coefficient told by its complement", "Hurwicz with pessimism 0.25 on the payoff table [[100, -20], [60, 10]]. "
     "Criterion value?", "decision_criteria_under_uncertainty",
     R"({"payoffs":[[100,-20],[60,10]],"criterion":"hurwicz","optimism":0.75})", R"("criterion_value")"},
    {"share of those without the condition", "97% of people do not have the disease. Sensitivity 0.8, specificity "
     "0.9. What is the positive predictive value?", "diagnostic_test_predictive_values",
     R"({"prevalence":0.03,"sensitivity":0.8,"specificity":0.9})", R"("ppv")"},
    {"share of those without the condition", "95% of the patients referred are disease-free. Sensitivity 0.9, "
     "specificity 0.85. What is the PPV?", "diagnostic_test_predictive_values",
     R"({"prevalence":0.05,"sensitivity":0.9,"specificity":0.85})", R"("ppv")"},
    {"share of those without the condition", "99% of donors are uninfected. Sensitivity 0.99 and specificity 0.98. "
     "What is the positive predictive value?", "diagnostic_test_predictive_values",
     R"({"prevalence":0.01,"sensitivity":0.99,"specificity":0.98})", R"("ppv")"},
    {"share of those without the condition", "In this clinic 90% of patients are free of the disease. Sensitivity "
     "0.95, specificity 0.9. PPV?", "diagnostic_test_predictive_values",
     R"({"prevalence":0.1,"sensitivity":0.95,"specificity":0.9})", R"("ppv")"},
    {"share of those without the condition", "Sensitivity 0.9, specificity 0.95, and 98% of the people tested don't "
     "have the condition. What is the NPV?", "diagnostic_test_predictive_values",
     R"({"prevalence":0.02,"sensitivity":0.9,"specificity":0.95})", R"("npv")"},
    {"prior of the null", "BF10 = 5 and the prior probability of the null is 0.8. Posterior probability of H1?",
     "posterior_from_bayes_factor", R"({"bayes_factor":5.0,"prior":0.2})", R"("posterior")"},
    {"prior of the null", "BF10 = 3 and the null has prior probability 0.6. Posterior probability of H1?",
     "posterior_from_bayes_factor", R"({"bayes_factor":3.0,"prior":0.4})", R"("posterior")"},
    {"count of the other outcome", "All but 3 of the 25 patients responded. With a Beta(1,1) prior, what is the "
     "posterior mean response rate?", "beta_binomial_posterior",
     R"({"alpha":1.0,"beta":1.0,"successes":22,"trials":25})", R"("posterior_mean")"},
    {"count of the other outcome", "All but 2 of 15 trials succeeded. Prior Beta(1,1). Probability the success rate "
     "exceeds 0.7?", "beta_posterior_tail_probability",
     R"({"alpha":1.0,"beta":1.0,"threshold":0.7,"successes":13,"trials":15})", R"("prob_above")"},
    {"count of the other outcome", "All but 3 of 20 tosses were heads. Bayes factor against a fair coin (p0 = 0.5) "
     "with a uniform prior under H1?", "bayes_factor_point_null_binomial",
     R"({"successes":17,"trials":20,"p0":0.5,"alpha":1.0,"beta":1.0})", R"("bf10")"},
    // A count of failures is of the outcome whose rate is asked; shares of passing items asked of
    // passing items.
    {"count of the other outcome", "Beta(2, 2) prior. 12 failures in 30 trials; posterior mean of the failure "
     "probability?", "beta_binomial_posterior", R"({"alpha":2.0,"beta":2.0,"successes":12,"trials":30})",
     R"("posterior_mean")"},
    {"count of the other outcome", "I got 7 successes and 7 failures with a Beta(2, 2) prior. What is the posterior "
     "mean?", "beta_binomial_posterior", R"({"alpha":2.0,"beta":2.0,"successes":7,"trials":14})", R"("posterior_mean")"},
    {"count of the other outcome", "Prior Beta(1, 1). 4 of 25 units failed. Posterior mean failure rate?",
     "beta_binomial_posterior", R"({"alpha":1.0,"beta":1.0,"successes":4,"trials":25})", R"("posterior_mean")"},
    {"share of the other outcome", "Suppliers provide 60% and 40% of the stock; 95% and 90% of their items pass "
     "inspection. What fraction of all items passes inspection?", "total_probability",
     R"({"priors":[0.6,0.4],"conditionals":[0.95,0.9]})", R"("p_b")"},
    // A count told by what came of the whole: "in" the whole, or so many times out of so many.
    {"a count relates to its whole", "A coin is tossed 20 times and lands heads 14 times. Compute the Bayes factor "
     "for H1: p = 0.7 against H0: p = 0.5.", "bayes_factor_binomial_simple",
     R"({"successes":14,"trials":20,"p0":0.5,"p1":0.7})", R"("bf10")"},
    {"a count relates to its whole", "I flipped my coin 50 times and got heads 31 times. With a Beta(1, 1) prior, "
     "what's the posterior mean of the heads probability?", "beta_binomial_posterior",
     R"({"alpha":1.0,"beta":1.0,"successes":31,"trials":50})", R"("posterior_mean")"},
    {"a count relates to its whole", "The valve was cycled 40 times and stuck 3 times. Using a Beta(1, 9) prior, what "
     "is the posterior mean of the sticking probability?", "beta_binomial_posterior",
     R"({"alpha":1.0,"beta":9.0,"successes":3,"trials":40})", R"("posterior_mean")"},
    {"a count relates to its whole", "The die was rolled 60 times and a six came up 15 times. Beta(1, 1) prior. "
     "Posterior mean of the chance of a six?", "beta_binomial_posterior",
     R"({"alpha":1.0,"beta":1.0,"successes":15,"trials":60})", R"("posterior_mean")"},
    {"a count relates to its whole", "Our new landing page got 45 signups in 900 visits. With a Beta(2, 50) prior, "
     "what's the posterior mean conversion rate?", "beta_binomial_posterior",
     R"({"alpha":2.0,"beta":50.0,"successes":45,"trials":900})", R"("posterior_mean")"},
    {"a count relates to its whole", "The striker scored 7 goals in her last 30 shots. Prior Beta(3, 12) on her "
     "scoring rate. Posterior mean?", "beta_binomial_posterior",
     R"({"alpha":3.0,"beta":12.0,"successes":7,"trials":30})", R"("posterior_mean")"},
    {"a count relates to its whole", "A new press has turned out 9 good parts in its first 9 runs. By Laplace's rule, "
     "what's the chance the next part is good too?", "rule_of_succession", R"({"successes":9,"trials":9})",
     R"("p_next")"},
    {"a count relates to its whole", "Quality check: we inspected 120 parts from the new supplier and found 9 "
     "defective. Using a Beta(2, 2) prior on the defect rate, what's the 90% credible interval for the defect rate?",
     "beta_binomial_credible_interval", R"({"alpha":2.0,"beta":2.0,"successes":9,"trials":120,"level":0.9})",
     R"("lower")"},
    {"a count relates to its whole", "We tested 150 chips from the new fab and found 4 faulty. With a Beta(1, 1) "
     "prior on the fault rate, what's the posterior mean?", "beta_binomial_posterior",
     R"({"alpha":1.0,"beta":1.0,"successes":4,"trials":150})", R"("posterior_mean")"},
    {"a count relates to its whole", "7/20 patients responded. With a Beta(1, 1) prior, what is the posterior mean "
     "response rate?", "beta_binomial_posterior", R"({"alpha":1.0,"beta":1.0,"successes":7,"trials":20})",
     R"("posterior_mean")"},
    {"a count relates to its whole", "20 patients were treated; 7 responded. With a Beta(1, 1) prior, what is the "
     "posterior mean response rate?", "beta_binomial_posterior", R"({"alpha":1.0,"beta":1.0,"successes":7,"trials":20})",
     R"("posterior_mean")"},
    {"a count relates to its whole", "The machine produced 500 parts, of which 12 were defective. With a Beta(1, 1) "
     "prior on the defect rate, what is the posterior mean?", "beta_binomial_posterior",
     R"({"alpha":1.0,"beta":1.0,"successes":12,"trials":500})", R"("posterior_mean")"},
    {"a count relates to its whole", "She attempted 40 three-pointers and hit 12. With a Beta(1, 1) prior, what is the "
     "posterior mean of her hit rate?", "beta_binomial_posterior",
     R"({"alpha":1.0,"beta":1.0,"successes":12,"trials":40})", R"("posterior_mean")"},
    {"two outcomes", "The coin came up heads 14 times and tails 6 times. Beta(1, 1) prior: posterior mean?",
     "beta_binomial_posterior", R"({"alpha":1.0,"beta":1.0,"successes":14,"trials":20})", R"("posterior_mean")"},
    {"two outcomes", "I got 7 successes, 13 failures with a Beta(2, 2) prior. What is the posterior mean?",
     "beta_binomial_posterior", R"({"alpha":2.0,"beta":2.0,"successes":7,"trials":20})", R"("posterior_mean")"},
    {"a count relates to its whole", "I got 6 failures out of 20 trials. Beta(1, 1) prior: posterior mean of the "
     "failure probability?", "beta_binomial_posterior", R"({"alpha":1.0,"beta":1.0,"successes":6,"trials":20})",
     R"("posterior_mean")"},
    {"a count relates to its whole", "The sun has risen on each of the 5000 days I've kept records. By Laplace's rule "
     "of succession, what's the probability it rises tomorrow?", "rule_of_succession",
     R"({"successes":5000,"trials":5000})", R"("p_next")"},
    {"a count relates to its whole", "The new line has produced a good part in each of its 40 runs so far. By "
     "Laplace's rule, what is the chance the next run is good?", "rule_of_succession",
     R"({"successes":40,"trials":40})", R"("p_next")"},
    {"a count relates to its whole", "The email went to 200 customers and 36 opened it. With a Beta(1, 1) prior, what "
     "is the posterior mean open rate?", "beta_binomial_posterior",
     R"({"alpha":1.0,"beta":1.0,"successes":36,"trials":200})", R"("posterior_mean")"},
    {"a count relates to its whole", "Of the last 80 flights, 72 arrived on time. Beta(1, 1) prior: posterior mean "
     "on-time rate?", "beta_binomial_posterior", R"({"alpha":1.0,"beta":1.0,"successes":72,"trials":80})",
     R"("posterior_mean")"},
    {"a count relates to its whole", "We sowed 50 seeds and 38 grew. Beta(1, 1) prior: posterior mean germination "
     "rate?", "beta_binomial_posterior", R"({"alpha":1.0,"beta":1.0,"successes":38,"trials":50})",
     R"("posterior_mean")"},
    // A prior, known noise and a sample's summary in one sentence, a unit said once for a pair.
    {"a new observation compared with a value", "Fill weights: my prior on the mean is normal with mean 500 g and sd "
     "4 g, the process sd is known to be 3 g, and 16 bottles averaged 498.5 g. What's the probability the next bottle "
     "weighs more than 503 g?", "normal_posterior_predictive",
     R"({"prior_mean":500.0,"prior_sd":4.0,"sigma":3.0,"sample_mean":498.5,"n":16,"threshold":503.0})",
     R"("prob_above")"},
    {"a new observation compared with a value", "A patient's true mean systolic pressure gets a normal prior with mean "
     "130 and sd 10 mmHg; single readings scatter around it with a known sd of 8. Her five readings this week "
     "averaged 138. What's the probability her next reading comes in above 145?", "normal_posterior_predictive",
     R"({"prior_mean":130.0,"prior_sd":10.0,"sigma":8.0,"sample_mean":138.0,"n":5,"threshold":145.0})",
     R"("prob_above")"},
    {"a new observation compared with a value", "Prior on the mean shaft diameter: normal with mean 20.0 and sd 0.05 "
     "mm; the lathe's sd is known to be 0.02 mm, and 10 shafts averaged 20.03 mm. What's the chance the next shaft "
     "is more than 20.06 mm across?", "normal_posterior_predictive",
     R"({"prior_mean":20.0,"prior_sd":0.05,"sigma":0.02,"sample_mean":20.03,"n":10,"threshold":20.06})",
     R"("prob_above")"},
    {"a new observation compared with a value", "Daily sales: I put a normal prior on the mean with mean 200 and sd 20 "
     "units, the day-to-day sd is known to be 30 units, and 12 days averaged 215 units. What's the probability the "
     "next day's sales come in below 180 units?", "normal_posterior_predictive",
     R"({"prior_mean":200.0,"prior_sd":20.0,"sigma":30.0,"sample_mean":215.0,"n":12,"threshold":180.0})",
     R"("prob_below")"},
    {"a new observation compared with a value", "My prior for the mean plant height was normal with mean 150 cm and sd "
     "20 cm. Individual plants vary around the mean with a known sd of 15 cm, and the 9 plants I measured average 162 "
     "cm. What's the probability the next plant I measure is taller than 180 cm?", "normal_posterior_predictive",
     R"({"prior_mean":150.0,"prior_sd":20.0,"sigma":15.0,"sample_mean":162.0,"n":9,"threshold":180.0})",
     R"("prob_above")"},
    {"a new observation compared with a value", "Prior on the mean wall thickness: normal with mean 5.0 and sd 0.2 mm; "
     "the gauge's sd is known to be 0.1 mm, and 8 walls averaged 4.9 mm. What's the chance the next wall is thinner "
     "than 4.7 mm?", "normal_posterior_predictive",
     R"({"prior_mean":5.0,"prior_sd":0.2,"sigma":0.1,"sample_mean":4.9,"n":8,"threshold":4.7})", R"("prob_below")"},
    // A 0 among the values is no waiting time; the family told with its parameters rules out one
    // the story never names.
    {"waiting times are never 0", "The last 6 weeks gave 2, 0, 4, 1, 3, 2 defects. Gamma(3, 1) prior on the weekly "
     "defect rate. What is the posterior for the rate?", "gamma_poisson_posterior",
     R"({"shape":3.0,"rate":1.0,"counts":[2.0,0.0,4.0,1.0,3.0,2.0]})", R"("posterior_mean")"},
    {"waiting times are never 0", "I'd started with a gamma prior on the weekly rate with shape 3 and rate 1, and the "
     "last 6 weeks gave 2, 0, 4, 1, 3, 2. What's the posterior mean weekly rate?", "gamma_poisson_posterior",
     R"({"shape":3.0,"rate":1.0,"counts":[2.0,0.0,4.0,1.0,3.0,2.0]})", R"("posterior_mean")"},
    {"waiting times are never 0", "Our shop had 1, 0, 3 and 2 returns on the last four days. Gamma prior with shape 2 "
     "and rate 1 on the daily rate: posterior mean?", "gamma_poisson_posterior",
     R"({"shape":2.0,"rate":1.0,"counts":[1.0,0.0,3.0,2.0]})", R"("posterior_mean")"},
    // A Bayes factor points the way the question says it favours; a result is named whole by one
    // of its names, and a share by what its members are.
    {"the side favoured", "60 heads in 100 tosses. Bayes factor in favour of the null p = 0.5 against a uniform "
     "alternative?", "bayes_factor_point_null_binomial", R"({"successes":60,"trials":100,"p0":0.5})", R"("bf01")"},
    {"the side favoured", "55 heads in 100 tosses. Bayes factor for the null p = 0.5 over a uniform alternative?",
     "bayes_factor_point_null_binomial", R"({"successes":55,"trials":100,"p0":0.5})", R"("bf01")"},
    {"the side favoured", "55 heads in 100 tosses. How much do the data support H0: p = 0.5 over H1 with a uniform "
     "prior? Give the Bayes factor.", "bayes_factor_point_null_binomial",
     R"({"successes":55,"trials":100,"p0":0.5,"alpha":1.0,"beta":1.0})", R"("bf01")"},
    {"the side favoured", "A coin gave 62 heads in 100 flips. By what factor do the data favour H0: p = 0.5 over a "
     "uniform alternative?", "bayes_factor_point_null_binomial", R"({"successes":62,"trials":100,"p0":0.5})",
     R"("bf01")"},
    {"the side favoured", "62 heads in 100 tosses, uniform prior under H1. What is the Bayes factor for H1 over H0: "
     "p = 0.5?", "bayes_factor_point_null_binomial",
     R"({"successes":62,"trials":100,"p0":0.5,"alpha":1.0,"beta":1.0})", R"("bf10")"},
    {"the side favoured", "We checked whether the coin is fair (p = 0.5) and got 62 heads in 100 tosses. Bayes factor "
     "supporting the null, with a uniform prior under the alternative?", "bayes_factor_point_null_binomial",
     R"({"successes":62,"trials":100,"p0":0.5,"alpha":1.0,"beta":1.0})", R"("bf01")"},
    {"the side favoured", "My friend says his coin is fair. I tossed it 100 times and got 62 heads. With a uniform "
     "prior under the alternative, what is the Bayes factor for the coin being fair?",
     "bayes_factor_point_null_binomial", R"({"successes":62,"trials":100,"p0":0.5,"alpha":1.0,"beta":1.0})",
     R"("bf01")"},
    {"a share by its members", "Prevalence 2%, sensitivity 90%, specificity 95%. What fraction of positive results are "
     "false positives?", "diagnostic_test_predictive_values",
     R"({"prevalence":0.02,"sensitivity":0.9,"specificity":0.95})", R"("false_discovery_rate")"},
    {"a share by its members", "Prevalence 2%, sensitivity 90%, specificity 95%. What share of all results are "
     "positive?", "diagnostic_test_predictive_values", R"({"prevalence":0.02,"sensitivity":0.9,"specificity":0.95})",
     R"("p_positive")"},
    {"named whole by one name", "Prevalence 2%, sensitivity 90%, specificity 95%. What is the false discovery rate?",
     "diagnostic_test_predictive_values", R"({"prevalence":0.02,"sensitivity":0.9,"specificity":0.95})",
     R"("false_discovery_rate")"},
    // A result one of whose names the question says whole is that result, not the whole answer; the
    // posterior mean "of the rate" is not the posterior rate.
    {"named alone", "Beta(2, 3) prior, 4 successes in 10 trials. Posterior beta parameter?", "beta_binomial_posterior",
     R"({"alpha":2.0,"beta":3.0,"successes":4,"trials":10})", R"("post_beta")"},
    {"named alone", "Beta(2, 2) prior, 7 successes in 10 trials. What is the posterior alpha parameter?",
     "beta_binomial_posterior", R"({"alpha":2.0,"beta":2.0,"successes":7,"trials":10})", R"("post_alpha")"},
    {"named alone", "Prior Gamma(shape 2, rate 1); counts 2, 3, 0. What is the posterior rate parameter?",
     "gamma_poisson_posterior", R"({"shape":2.0,"rate":1.0,"counts":[2.0,3.0,0.0]})", R"("post_rate")"},
    {"named alone", "Shape 1, rate 2 prior; waiting times 2.1, 0.5, 1.4. What is the posterior rate parameter?",
     "gamma_exponential_posterior", R"({"shape":1.0,"rate":2.0,"times":[2.1,0.5,1.4]})", R"("post_rate")"},
    // Of several results a question names whole, the one whose name says the most; what is the most
    // probable is what the story calls its items.
    {"the longest name said", "Three coins are on the table with priors 0.5, 0.3 and 0.2; heads comes up with "
     "probability 0.2, 0.5 and 0.9 under each. I flip one and get heads. What's the posterior probability of the "
     "likeliest coin?", "discrete_bayes_posterior", R"({"priors":[0.5,0.3,0.2],"likelihoods":[0.2,0.5,0.9]})",
     R"("map_probability")"},
    {"the longest name said", "Priors 0.6 and 0.4, likelihoods 0.3 and 0.8. What is the posterior probability of the "
     "most probable hypothesis?", "discrete_bayes_posterior", R"({"priors":[0.6,0.4],"likelihoods":[0.3,0.8]})",
     R"("map_probability")"},
    {"the longest name said", "Two bags with priors 0.5 and 0.5; a white ball has chance 0.7 and 0.2 from each. I "
     "drew white. What's the posterior probability of the most likely bag?", "discrete_bayes_posterior",
     R"({"priors":[0.5,0.5],"likelihoods":[0.7,0.2]})", R"("map_probability")"},
    {"the longest name said", "Payoffs [[50, -20], [10, 10]], probabilities 0.4 and 0.6. What is the expected value "
     "under perfect information?", "expected_value_of_perfect_information",
     R"({"payoffs":[[50,-20],[10,10]],"probabilities":[0.4,0.6]})", R"("ev_with_perfect_information")"},
    {"the longest name said", "Prevalence 5%, sensitivity 90%, specificity 80%. Probability that a negative result is "
     "right?", "diagnostic_test_predictive_values", R"({"prevalence":0.05,"sensitivity":0.9,"specificity":0.8})",
     R"("npv")"},
    {"the longest name said", "Prevalence 5%, sensitivity 90%, specificity 80%. Probability that a positive result is "
     "wrong?", "diagnostic_test_predictive_values", R"({"prevalence":0.05,"sensitivity":0.9,"specificity":0.8})",
     R"("false_discovery_rate")"},
    {"the longest name said", "Counts 2, 4 and 3, prior Gamma(shape 1, rate 2). What is the shape parameter of the "
     "posterior gamma?", "gamma_poisson_posterior", R"({"shape":1.0,"rate":2.0,"counts":[2.0,4.0,3.0]})",
     R"("post_shape")"},
    // A total asked of the story's own quantity is the sum itself; its uncertainty only when asked.
    {"a total asked", "Two rods of 2.1 and 3.3 m with standard uncertainties 0.02 and 0.03 m are joined. What is the "
     "total?", "uncertainty_sum", R"({"values":[2.1,3.3],"uncertainties":[0.02,0.03]})", R"("value")"},
    {"a total asked", "Two rods of 2.1 and 3.3 m with standard uncertainties 0.02 and 0.03 m are joined. What is the "
     "uncertainty of the total?", "uncertainty_sum", R"({"values":[2.1,3.3],"uncertainties":[0.02,0.03]})",
     R"("uncertainty")"},
    // An order told after the asked results puts the one it names first.
    {"an order told", "Prior Gamma(shape 3, rate 2); counts 1, 0, 2. Give the posterior shape and rate - rate first.",
     "gamma_poisson_posterior", R"({"shape":3.0,"rate":2.0,"counts":[1.0,0.0,2.0]})", R"("post_rate")"},
    // A pronoun that stands for the opening condition: its words say which result is meant.
    {"an opening condition", "Prevalence 4%, sensitivity 85%, specificity 92%. If the test says positive, how likely "
     "is it to be wrong?", "diagnostic_test_predictive_values",
     R"({"prevalence":0.04,"sensitivity":0.85,"specificity":0.92})", R"("false_discovery_rate")"},
    {"an opening condition", "Prevalence 4%, sensitivity 85%, specificity 92%. If the test says negative, how likely "
     "is that to be right?", "diagnostic_test_predictive_values",
     R"({"prevalence":0.04,"sensitivity":0.85,"specificity":0.92})", R"("npv")"},
    // A function of a value told with its uncertainty, asked without a word of uncertainty: its value.
    {"a function's value", "y = 1.5 ± 0.05. What is ln(y)?", "uncertainty_function",
     R"({"x":1.5,"ux":0.05,"function":"ln"})", R"("value")"},
    // A sign told in words is the number's sign.
    {"a sign told in words", "Temperature T = 20.0 ± 0.5 and pressure p = 1.00 ± 0.02, with a correlation "
     "coefficient of minus 0.4. What is the uncertainty of T*p?", "uncertainty_product_correlated",
     R"({"a":20.0,"ua":0.5,"b":1.0,"ub":0.02,"rho":-0.4})", R"("u_product")"},
    {"a sign told in words", "X ~ N(mean negative 1.5, sd 0.2) and Y ~ N(mean 2, sd 0.3), independent. Exact mean of "
     "XY?", "product_of_normals_exact_moments", R"({"mean_x":-1.5,"sd_x":0.2,"mean_y":2.0,"sd_y":0.3})",
     R"("exact_mean")"},
    {"a sign told in words", "A and B are anti-correlated with a coefficient of 0.5; a = 4.0 (u 0.1), b = 2.0 (u "
     "0.05). Uncertainty of a/b?", "uncertainty_product_correlated", R"({"a":4.0,"ua":0.1,"b":2.0,"ub":0.05,"rho":-0.5})",
     R"("u_quotient")"},
    {"the longest name said", "Log evidences -5.1, -4.2 and -6.0. What is the posterior probability of the top model?",
     "posterior_model_probabilities", R"({"log_evidences":[-5.1,-4.2,-6.0]})", R"("best_probability")"},
    // A level says which interval, though it equals the beta's mean.
    {"a level is no mean told again", "What's the 50% credible interval of a Beta(5, 5)? I need the lower bound.",
     "beta_credible_interval", R"({"alpha":5.0,"beta":5.0,"level":0.5})", R"("lower")"},
    // A percentage uncertainty is the relative one.
    {"a percentage uncertainty", "m = 2.0 (u 0.02) and v = 3.0 m/s (u 0.05). E = 0.5 m v^2. Percentage uncertainty "
     "of E?", "uncertainty_power_law",
     R"({"coefficient":0.5,"values":[2.0,3.0],"exponents":[1.0,2.0],"uncertainties":[0.02,0.05]})",
     R"("relative_uncertainty")"},
    {"an order told", "Dividing a = 8.0 (u 0.2) by b = 2.0 (u 0.1), independent: what is a/b and its uncertainty? I "
     "want the ratio first.", "uncertainty_product_quotient", R"({"a":8.0,"ua":0.2,"b":2.0,"ub":0.1})",
     R"("quotient")"},
    {"a function's value", "y = 4.0 with standard uncertainty 0.2. What is sqrt(y) itself?", "uncertainty_function",
     R"({"x":4.0,"ux":0.2,"function":"sqrt"})", R"("value")"},
    // The longest name said whole, when it has the asked word in it.
    {"a longer name said whole", "What is the probability of the complement if the odds in favour are 0.6?",
     "odds_to_probability", R"({"odds":0.6})", R"("complement")"},
    {"a longer name said whole", "Triangular ±3 mm: the divisor for the standard uncertainty?",
     "type_b_standard_uncertainty", R"({"half_width":3.0,"distribution":"triangular"})", R"("divisor")"},
    // A reflexive names nothing.
    {"a reflexive", "Stratified estimate with weights 0.5 and 0.5, stratum means 10 and 14, sds 2 and 3, sizes 20 "
     "and 30. What is the estimate itself?", "stratified_sampling_estimate",
     R"({"weights":[0.5,0.5],"means":[10.0,14.0],"sds":[2.0,3.0],"sizes":[20.0,30.0]})", R"("estimate")"},
    // A word for a value, asked of a result, is that result; a probability of a thing is not the thing.
    {"a value of a result", "Sample values f(x) = 0.2, 0.5, 0.9, 0.4 at uniform points on [0, 2]. Monte Carlo "
     "estimate of the integral's standard error?", "monte_carlo_integration",
     R"({"values":[0.2,0.5,0.9,0.4],"lower":0.0,"upper":2.0})", R"("standard_error")"},
    {"a value of a result", "Models have log evidences -120.5, -118.2 and -119.0. Probability of the best model?",
     "posterior_model_probabilities", R"({"log_evidences":[-120.5,-118.2,-119.0]})", R"("best_probability")"},
    // A negation in a name is said or the name is not.
    {"a negation in a name", "Prevalence 2%, sensitivity 90%, false positive rate 5%. Probability of disease given a "
     "positive result?", "diagnostic_test_predictive_values",
     R"({"prevalence":0.02,"sensitivity":0.9,"specificity":0.95})", R"("ppv")"},
    // An order to give one result first, at the start of the last clause.
    {"an order first", "Weighted mean of 1.02 (u 0.03), 0.98 (u 0.02) and 1.05 (u 0.05) — also I want "
     "chi-squared, but first give the Birge ratio.", "inverse_variance_weighted_mean",
     R"({"values":[1.02,0.98,1.05],"uncertainties":[0.03,0.02,0.05]})", R"("birge_ratio")"},
    // Results listed in words lead the answer, the measured formula's too; so do two questions joined.
    {"results listed", "x = 6.25 with u = 0.05. Give the value and the uncertainty of sqrt(x).",
     "uncertainty_function", R"({"x":6.25,"ux":0.05,"function":"sqrt"})", R"("value")"},
    {"questions joined", "After 15 trials with 6 successes, what's the observed proportion, and what does "
     "Laplace's rule give for the next trial?", "rule_of_succession", R"({"successes":6,"trials":15})",
     R"("mle")"},
    {"updated is posterior", "With a Beta(0.5, 0.5) prior and 4 heads in 10 tosses, what is the updated beta "
     "parameter of the posterior?", "beta_binomial_posterior",
     R"({"alpha":0.5,"beta":0.5,"successes":4,"trials":10})", R"("post_beta")"},
    // With no verb, what follows the comma that closes a value told is asked.
    {"a terse question", "Laplace approximation of Beta(10, 5), 90% interval upper end?",
     "laplace_approximation_beta", R"({"alpha":10.0,"beta":5.0,"level":0.9})", R"("upper")"},
    {"a share by its members", "Prevalence 5%, sensitivity 95%, specificity 90%: what share of the positive "
     "results are false positives?", "diagnostic_test_predictive_values",
     R"({"prevalence":0.05,"sensitivity":0.95,"specificity":0.9})", R"("false_discovery_rate")"},
    // Two events together: their joint probability; two actions compared are no events.
    {"a joint chance", "Shifts make 50%, 30% and 20% of output with defect rates 1%, 2% and 3%. What's "
     "P(defective and made by each shift)?", "total_probability",
     R"({"priors":[0.5,0.3,0.2],"conditionals":[0.01,0.02,0.03]})", R"("joint")"},
    {"a joint chance", "Launching earns 120 if demand turns out strong and loses 40 if it's weak, while holding off "
     "brings in 10 whatever happens. At what probability of strong demand would launching and holding off be "
     "equally good?", "break_even_probability", R"({"payoffs":[[120.0,-40.0],[10.0,10.0]]})", R"("break_even")"},
    {"a share by its members", "Prevalence 5%, sensitivity 80%, specificity 90%. What share of positive results are "
     "correct?", "diagnostic_test_predictive_values", R"({"prevalence":0.05,"sensitivity":0.8,"specificity":0.9})",
     R"("ppv")"},
    {"a share by its members", "Sensitivity 0.85, specificity 0.9, prevalence 0.1. What share of negative results "
     "can be trusted?", "diagnostic_test_predictive_values",
     R"({"prevalence":0.1,"sensitivity":0.85,"specificity":0.9})", R"("npv")"},
    // Results by the names people use: ESS, unnormalised, the winning model, the peak of the posterior.
    {"names people use", "Importance weights come from q = 0.5, 0.25, 0.25 and p = 0.2, 0.3, 0.5; f = 10, 20, 30. "
     "ESS?", "importance_sampling_estimate",
     R"({"values":[10.0,20.0,30.0],"target_density":[0.2,0.3,0.5],"proposal_density":[0.5,0.25,0.25]})",
     R"("effective_sample_size")"},
    {"names people use", "Importance sampling: f = 1, 2, 3; target 0.2, 0.5, 0.3; proposal 0.3, 0.3, 0.4. The "
     "unnormalised estimate?", "importance_sampling_estimate",
     R"({"values":[1.0,2.0,3.0],"target_density":[0.2,0.5,0.3],"proposal_density":[0.3,0.3,0.4]})",
     R"("unnormalized_estimate")"},
    {"names people use", "Log evidences -120.4, -118.9, -121.7 for three models, equal priors. Posterior probability "
     "of the winning model?", "posterior_model_probabilities", R"({"log_evidences":[-120.4,-118.9,-121.7]})",
     R"("best_probability")"},
    {"the peak is the mode", "Beta(2, 2) prior, 7 successes in 10 trials. Where does the posterior peak?",
     "map_beta_binomial", R"({"alpha":2.0,"beta":2.0,"successes":7,"trials":10})", R"("map")"},
    // An order told after the last comma, or with "then"; "its" of the result named before.
    {"an order first", "p = 0.6: odds and log-odds, log-odds first.", "probability_to_odds", R"({"probability":0.6})",
     R"("log_odds")"},
    {"an order first", "Sensitivity 0.8 and specificity 0.9: LR+ and LR-, negative one first please.",
     "likelihood_ratios", R"({"sensitivity":0.8,"specificity":0.9})", R"("lr_negative")"},
    {"an order first", "Odds of 1.5: probability, then its complement.", "odds_to_probability", R"({"odds":1.5})",
     R"("probability")"},
    {"an order first", "a = 12.0 ± 0.3, b = 4.0 ± 0.2 (standard), correlation 0.5: product and its uncertainty, "
     "product first.", "uncertainty_product_correlated", R"({"a":12.0,"ua":0.3,"b":4.0,"ub":0.2,"rho":0.5})",
     R"("product")"},
    // The measured formula's value, named before any uncertainty in the last sentence.
    {"the value first", "x = 4.0 ± 0.1 (standard uncertainty), y = x^3: value of y?", "uncertainty_power",
     R"({"x":4.0,"ux":0.1,"exponent":3.0})", R"("value")"},
    {"the value first", "Values 10 and 20 with uncertainties 0.3 and 0.4, correlation 0.6: the sum, then its "
     "uncertainty.", "uncertainty_linear_correlated",
     R"({"values":[10.0,20.0],"uncertainties":[0.3,0.4],"correlation":[[1.0,0.6],[0.6,1.0]]})", R"("value")"},
    {"losing to the other", "A ~ Beta(30,170), B ~ Beta(41,160). Probability that B loses to A?",
     "ab_test_probability_beta", R"({"alpha_a":30.0,"beta_a":170.0,"alpha_b":41.0,"beta_b":160.0})",
     R"("prob_a_greater")"},
    {"a terse question", "Gamma(2,1) prior, Poisson counts 3, 5, 4. 90% credible interval for the rate, upper end.",
     "gamma_poisson_credible_interval", R"({"shape":2.0,"rate":1.0,"counts":[3.0,5.0,4.0],"level":0.9})",
     R"("upper")"},
    {"a possessive says whose", "Gamma(3, 2) prior on a Poisson rate, counts 4, 6 and 5: the posterior rate's "
     "standard deviation?", "gamma_poisson_posterior", R"({"shape":3.0,"rate":2.0,"counts":[4.0,6.0,5.0]})",
     R"("posterior_sd")"},
    {"a possessive says whose", "Ishigami function with a = 7 and b = 0.1: the second input's total-effect index?",
     "sobol_indices_ishigami", R"({"a":7.0,"b":0.1})", R"("ST2")"},
    {"an ordinal names an input", "Ishigami function with a = 7 and b = 0.1: the total-effect index of the second "
     "input?", "sobol_indices_ishigami", R"({"a":7.0,"b":0.1})", R"("ST2")"},
    {"how many asks a number", "Beta(2, 8) prior, 20 future trials, 3 successes: how many successes should we "
     "expect?", "beta_binomial_predictive", R"({"alpha":2.0,"beta":8.0,"future_trials":20,"future_successes":3})",
     R"("predictive_mean")"},
    {"the form it is given in", "Prevalence 2%, sensitivity 90%, specificity 95%, two positive tests: the posterior "
     "as odds?", "sequential_test_posterior",
     R"({"prevalence":0.02,"sensitivity":0.9,"specificity":0.95,"positives":2})", R"("posterior_odds")"},
    {"a result's name said whole", "Laplace criterion on payoffs [[6, 1, 2], [3, 3, 3]]. Best score?",
     "decision_criteria_under_uncertainty", R"({"payoffs":[[6,1,2],[3,3,3]],"criterion":"laplace"})",
     R"("criterion_value")"},
    {"a family before prior names no parameter", "A colleague expects a click rate of about 20% with a standard "
     "deviation of 5 percentage points. What Beta prior parameters match that?", "beta_prior_from_mean_sd",
     R"({"mean":0.2,"sd":0.05})", R"("alpha")"},
    {"a family named is the distribution", "Prior Beta(2, 2), 5 successes in 12 trials. What is the posterior Beta "
     "distribution?", "beta_binomial_posterior", R"({"alpha":2.0,"beta":2.0,"successes":5,"trials":12})",
     R"("posterior_mean")"},
    {"a family named is the distribution", "A colleague expects a defect rate of 5% with a standard deviation of 2%. "
     "What are the Beta parameters?", "beta_prior_from_mean_sd", R"({"mean":0.05,"sd":0.02})", R"("alpha")"},
    {"a utility of the story's form", "Wealth outcomes [50, 150] with probabilities [0.5, 0.5] and log utility. "
     "Certainty equivalent?", "certainty_equivalent_log_utility", R"({"outcomes":[50,150],"probabilities":[0.5,0.5]})",
     R"("certainty_equivalent")"},
    {"fillers before a preposition", "Payoff matrix [[60, -10], [20, 15]]: what is the expected value at the "
     "break-even point?", "break_even_probability", R"({"payoffs":[[60,-10],[20,15]]})",
     R"("expected_value_at_break_even")"},
    // A criterion named after whoever stated it.
    {"a choice by its other name", "Payoffs [[18, 2], [8, 10]]. Using the Wald criterion, which action is best?",
     "decision_criteria_under_uncertainty", R"({"payoffs":[[18,2],[8,10]],"criterion":"maximin"})",
     R"("best_action")"},
    {"a choice by its other name", "Payoffs [[5, 1], [3, 4]]: which action would the Savage criterion pick?",
     "decision_criteria_under_uncertainty", R"({"payoffs":[[5,1],[3,4]],"criterion":"minimax regret"})",
     R"("best_action")"},
    // "A" is an article, not the initial of "another"; the aside about "their" sum renames the two.
    {"an operation told", "A rod measures 100 cm with standard uncertainty 0.5 cm; another measures 220 cm with 0.8 "
     "cm. What is the uncertainty of the two laid end to end (their sum)?", "uncertainty_sum",
     R"({"values":[100.0,220.0],"uncertainties":[0.5,0.8]})", R"("uncertainty")"},
    {"an operation told", "A rod measures 100 cm with standard uncertainty 0.5 cm; another measures 220 cm with 0.8 "
     "cm. Uncertainty of the total length?", "uncertainty_sum", R"({"values":[100.0,220.0],"uncertainties":[0.5,0.8]})",
     R"("uncertainty")"},
    // An expectation of what the values are is their expected value, not the sure amount named "wealth".
    {"an expectation asked", "Wealth outcomes [50, 150] with probabilities [0.5, 0.5] and log utility. What is the "
     "expected wealth?", "certainty_equivalent_log_utility", R"({"outcomes":[50,150],"probabilities":[0.5,0.5]})",
     R"("expected_value")"},
    // After a comma, an article's noun is what is asked; the interval and its level describe it.
    {"asked after a comma", "Gamma(shape 9, rate 3): 80% equal-tailed interval, the median?",
     "gamma_credible_interval", R"({"shape":9.0,"rate":3.0,"level":0.8})", R"("median")"},
    // A level beside its interval words, though it equals the symmetric prior's mean.
    {"a level is no restated mean", "HDI at 50% for Beta(4,4): width?", "beta_hdi",
     R"({"alpha":4.0,"beta":4.0,"level":0.5})", R"("width")"},
    {"needed most comes first", "For Beta(6, 3) give the 90% credible interval and also its median; I mostly need "
     "the median.", "beta_credible_interval", R"({"alpha":6.0,"beta":3.0,"level":0.9})", R"("median")"},
    {"which one", "Log evidences [-3.2, -4.0, -2.9] with prior probabilities [0.2, 0.3, 0.5]. Which has the highest "
     "posterior probability?", "posterior_model_probabilities",
     R"({"log_evidences":[-3.2,-4.0,-2.9],"priors":[0.2,0.3,0.5]})", R"("best_model")"},
    {"a list of nouns is no order", "Importance sampling with f = [2, 4, 1], q = [0.3, 0.3, 0.4], p = [0.5, 0.2, "
     "0.3]. Estimate and ESS?", "importance_sampling_estimate",
     R"({"values":[2,4,1],"target_density":[0.5,0.2,0.3],"proposal_density":[0.3,0.3,0.4]})", R"("estimate")"},
    {"the first question leads", "Posterior Gamma(4, 2) on the hourly rate. Probability of exactly 1 event next "
     "hour? And the predictive mean?", "gamma_poisson_predictive", R"({"shape":4.0,"rate":2.0,"events":1})",
     R"("probability")"},
    {"the first question leads", "Posterior Gamma(4, 2) on the hourly rate. What is the predictive mean? Also, the "
     "probability of exactly 1 event?", "gamma_poisson_predictive", R"({"shape":4.0,"rate":2.0,"events":1})",
     R"("predictive_mean")"},
    {"please asks", "Control-variate coefficient, please: y = 2.0, 2.4, 1.9, 2.6; c = 0.5, 0.7, 0.4, 0.8, with known "
     "mean 0.6.", "control_variate_estimate",
     R"({"y":[2.0,2.4,1.9,2.6],"c":[0.5,0.7,0.4,0.8],"control_mean":0.6})", R"("coefficient")"},
    {"also adds the second", "Prevalence 0.05, sensitivity 0.9, specificity 0.95: PPV; also NPV.",
     "diagnostic_test_predictive_values", R"({"prevalence":0.05,"sensitivity":0.9,"specificity":0.95})", R"("ppv")"},
    // The predictive takes a Beta but gives none, so its twins are no rivals either.
    {"a family's distribution is given", "Beta(2,2) prior and 5 successes in 12 trials. Which Beta distribution do we "
     "have now?", "beta_binomial_posterior", R"({"alpha":2.0,"beta":2.0,"successes":5,"trials":12})",
     R"("posterior_mean")"},
    {"a family's distribution is given", "Gamma(2, 1) prior, counts 3, 5 and 4. What Gamma distribution do we end up "
     "with?", "gamma_poisson_posterior", R"({"shape":2.0,"rate":1.0,"counts":[3.0,5.0,4.0]})", R"("posterior_mean")"},
    {"a result's own word said alone", "Stratified sample: weights [0.3, 0.7], means [10, 20], sds [2, 4], sizes "
     "[15, 35]. Estimate?", "stratified_sampling_estimate",
     R"({"weights":[0.3,0.7],"means":[10,20],"sds":[2,4],"sizes":[15,35]})", R"("estimate")"},
    {"a result's own word said alone", "Power law with k 2, values [3], exponents [2], uncertainties [0.1]: value and "
     "uncertainty?", "uncertainty_power_law",
     R"({"coefficient":2.0,"values":[3],"exponents":[2],"uncertainties":[0.1]})", R"("value")"},
    {"a verb listed with nouns is a noun", "Stratified: weights [0.3, 0.7], means [10, 20], sds [2, 4], sizes [15, "
     "35]: estimate and standard error.", "stratified_sampling_estimate",
     R"({"weights":[0.3,0.7],"means":[10,20],"sds":[2,4],"sizes":[15,35]})", R"("estimate")"},
    {"then lists as and does", "Beta(6, 3): 90% HDI, width then limits.", "beta_hdi",
     R"({"alpha":6.0,"beta":3.0,"level":0.9})", R"("width")"},
    {"an aside read past", "Gamma(3, 1): 95% HDI (highest density interval) width?", "gamma_hdi",
     R"({"shape":3.0,"rate":1.0,"level":0.95})", R"("width")"},
    {"an aside read past", "Weighted mean of 2.0 ± 0.1 and 2.3 ± 0.3: uncertainty (of the weighted mean)?",
     "inverse_variance_weighted_mean", R"({"values":[2.0,2.3],"uncertainties":[0.1,0.3]})", R"("uncertainty")"},
    {"an aside read past", "Laplace approximation of Beta(8, 3): sd (of the approximating normal)?",
     "laplace_approximation_beta", R"({"alpha":8.0,"beta":3.0})", R"("laplace_sd")"},
    {"an aside read past", "Beta(6, 3): 95% HDI lower limit (the upper one I already have)?", "beta_hdi",
     R"({"alpha":6.0,"beta":3.0,"level":0.95})", R"("lower")"},
    {"an aside read past", "Payoffs [[5, 1], [2, 4]]: break-even probability (where the two actions tie)?",
     "break_even_probability", R"({"payoffs":[[5,1],[2,4]]})", R"("break_even")"},
    {"the first question leads", "BF10 = 3, prior 0.5: posterior odds; also the posterior probability.",
     "posterior_from_bayes_factor", R"({"bayes_factor":3.0,"prior":0.5})", R"("posterior_odds")"},
    {"an order says which leads", "x1 = 3 ± 0.1, x2 = 5 ± 0.2; y = x1 + x2. u(y) and y (y first).", "uncertainty_sum",
     R"({"values":[3.0,5.0],"uncertainties":[0.1,0.2]})", R"("value")"},
};

class PrincipleReads : public testing::TestWithParam<Reads> {};

TEST_P(PrincipleReads, AsMeant) {
    const Reads& c = GetParam();
    const quorin::JsonValue r = quorin::ask_question(bayes::model_engine(), c.question);
    SCOPED_TRACE(c.principle);
    EXPECT_EQ(member(r, "outcome"), "\"SOLVED\"") << member(r, "message");
    EXPECT_EQ(member(r, "capability"), std::string("\"") + c.key + "\"");
    EXPECT_EQ(member(r, "inputs"), c.inputs);
    EXPECT_EQ(member(r, "target"), c.target);
}

INSTANTIATE_TEST_SUITE_P(Table, PrincipleReads, testing::ValuesIn(kReads));

struct Refused {
    const char* principle;
    const char* question;
};

void PrintTo(const Refused& r, std::ostream* os) { *os << r.question; }

const Refused kRefused[] = {
    // A chance told of the null alone is no prior of the alternative.
    {"prior of the null", "Before my experiment I was 75% sure the null hypothesis was true. My Bayes factor BF10 "
     "came out as 4. What's the posterior probability of H1 now?"},
    {"prior of the null", "Going into the study I thought there was an 80% chance the drug does nothing. The "
     "analysis gave a Bayes factor of 7 in favour of an effect. How likely is it now that the drug works?"},
    // A count of the other side of the outcome than the rate the question speaks of.
    {"count of the other outcome", "In our clinic 12 of 80 booked patients didn't show up. With a Beta(1, 1) prior, "
     "what's the posterior mean show-up rate?"},
    {"count of the other outcome", "Of the 200 emails I sent, 170 weren't opened. Beta(1, 1) prior. What's the 95% "
     "credible interval for the open rate?"},
    {"count of the other outcome", "Prior Beta(1, 1); 8 out of 40 units failed. Posterior mean of the probability "
     "that a unit works?"},
    {"count of the other outcome", "17 of 20 trials succeeded. Rule of succession: probability that the next trial "
     "fails?"},
    {"count of the other outcome", "Prior Beta(1, 1). 6 of 15 attempts were unsuccessful. Lower limit of the 95% "
     "credible interval for the success probability?"},
    {"count of the other outcome", "I'm a quality engineer. Prior Beta(1, 9) on the defect rate; I inspected 80 parts "
     "and 76 were fine. What's the probability that the defect rate is under 3%?"},
    {"count of the other outcome", "Prior Beta(2, 8) on the rate at which my seedlings die. 45 of 50 seedlings "
     "survived. What's the probability that the death rate is below 15%?"},
    // A value told relative to another is not the value.
    {"a value told relative to another", "Sensitivity 90% and a specificity 3 percentage points higher than that. "
     "Prevalence 5%. PPV?"},
    {"a value told relative to another", "A false positive costs 5; a false negative is 4 times as costly. Treatment "
     "threshold?"},
    {"a value told relative to another", "Sensitivity 80% and a specificity 10 percentage points higher. LR+?"},
    // The chance asked is of the event the story gives, not of its other outcome.
    {"the event the story gives", "The odds of my flight being on time are 4 to 1. What's the chance it's delayed?"},
    {"the event the story gives", "The odds of success are 7:3. What is the chance of failure?"},
    {"the event the story gives", "There is an 80% chance the flight is on time. What are the odds that it is "
     "delayed?"},
    // An uncertainty set aside is not what is asked.
    {"a result set aside", "x = 3.0 ± 0.1. What is x cubed (the value, not its uncertainty)?"},
    {"a result set aside", "a = 4.0 ± 0.1 and b = 2.0 ± 0.05. What is a/b (the quotient itself, not its "
     "uncertainty)?"},
    // Two results told one by one: never the predictive value of one test.
    {"several test results", "Prevalence 1%, sensitivity 99%, specificity 98%, the test came back positive both "
     "times. Chance of disease?"},
    {"several test results", "Prevalence 2%, sensitivity 95%, specificity 90%. First test positive, second test "
     "positive. Probability of disease?"},
    {"several test results", "Prevalence 2%, sensitivity 95%, specificity 90%. He tested positive and then negative "
     "on a repeat test. Probability of disease?"},
    // A bound no result says: the chance of exactly 3 answers neither "fewer than 3" nor "3 or more".
    {"the asked bound", "After the pilot our posterior for the click-through rate is Beta(12, 40). If we show the ad "
     "to 10 more people, what's the chance that fewer than 3 of them click?"},
    {"the asked bound", "Posterior Beta(12, 40) for the click rate; 10 more people see the ad. Chance that 3 or more "
     "of them click?"},
    {"the asked bound", "Our posterior for the click rate is Beta(12, 40). We show the ad to 10 more people: what is "
     "the probability that under 3 of them click?"},
    // A loss said in the value's clause but not as its verb: the sign is not read, so no outcome is.
    {"outcomes with their chances", "Exponential utility, risk tolerance 50. A gamble pays 100 with probability 0.5 "
     "or we end up losing about 30 with probability 0.5. Certainty equivalent?"},
    {"outcomes with their chances", "A deal pays $50,000 with 40% probability or costs us a further $10,000 with 60% "
     "probability. Exponential utility with risk tolerance $20,000. Certainty equivalent?"},
    // A prior the capability cannot take: never answered under another prior than the one stated.
    {"flat prior", "Jeffreys interval for 7 successes out of 20 trials with a flat prior"},
    {"flat prior", "A flat prior on a normal mean, sigma = 2 known, data 4.1, 5.2, 4.8: what is the posterior mean?"},
    // A fair die is not a fair coin.
    {"fair coin", "Is this die fair? I rolled 60 times and saw 15 sixes. Bayes factor BF10 against a uniform prior?"},
    // Two counts of trials that disagree.
    {"two outcomes", "7 successes out of 20 trials and 13 failures with a Beta(2, 2) prior: posterior mean?"},
    // Neither a Bayes factor nor a test says which of the two is the null.
    {"hypotheses in written order",
     "p = 0.5 against p = 0.7 after 7 successes in 10 trials: which hypothesis is better supported?"},
    // Asked by words that name other results than the one shown first, or by words that tell two
    // capabilities of the same inputs apart.
    {"whole answer", "For the Ishigami function with a = 5 and b = 0.1, how sure is the total-effect index of x3?"},
    {"whole answer", "Three machines make 50%, 30% and 20% of parts with defect rates 1%, 2% and 3%. A part is "
     "defective; which machine is to blame?"},
    // Only words the story told its values with are its subject: one said only in the asked clause
    // may name another result.
    {"the story's subject is no asked result", "Our prior on the defect rate is Beta(2, 2), and an inspection found 4 "
     "defective units out of 60. What is the chance that exactly 3 of the next 10 units are defective?"},
    {"the story's subject is no asked result", "A Beta(2, 2) prior, 4 successes out of 60 trials. What are the "
     "posterior mean shares?"},
    // A describing word that some capability uses may name another result.
    {"a describing word no capability uses names no result", "I ran 6 simulations. The outputs were y = 2.1, 2.5, 1.9, 2.8, 2.3, 2.6, and the control variable on the "
     "same draws was 1.0, 1.3, 0.8, 1.5, 1.1, 1.4. The control's true mean is known to be 1.2. What's the posterior "
     "estimate of E[y]?"},
    // "No probabilities" said to a capability that takes them is still a doubt.
    {"no chances for a choice without them", "No probabilities are known. Returns in a bull, flat and bear market: "
     "X: 12, 4, -8; Y: 6, 5, 1; Z: 3, 3, 3. The chances of the three markets are 0.2, 0.5 and 0.3. Which stock has "
     "the highest expected return?"},
    // Rows of different lengths, or names told twice, make no table.
    {"payoff rows", "Savings in $k if the part is sound / worn: repair 5 / -2, replace -3, wait 2 / -10. The part is "
     "worn with probability 0.3. What is the expected value of perfect information?"},
    {"payoff rows", "Payoffs if the part is sound / worn: plan 5 / -2, plan -3 / 8. The part is worn with "
     "probability 0.3. What is the expected value of perfect information?"},
    // A chance told of both states at once says neither alone.
    {"one chance of two states", "Savings in $k if the part is sound / worn: repair 5 / -2, replace -3 / 8. Sound "
     "or worn, each has probability 0.5 or so. What is the expected value of perfect information?"},
    // An error told twice, or a negation that tells neither error, still stops the reading.
    {"two errors of acting", "Treating a patient who is healthy costs 2; treating one who is not ill costs 3; missing "
     "the disease costs 6. Above what probability should we treat?"},
    {"two errors of acting", "Treating a patient who is healthy costs 2 and missing the disease costs 6, but we can't "
     "treat today. Above what probability should we treat?"},
    // A state's clause that leaves an action out, or names another, makes no table.
    {"payoffs by state", "If the new line sells well, expanding earns 90 and subcontracting earns 40; if it sells "
     "badly, expanding loses 30 and waiting earns 10. At what probability of selling well are the two equally good?"},
    // Chances by the states' names that do not make a whole say nothing for sure.
    {"payoff rows", "Costs in hours if it is overloaded or fine: restart 2 or 2, wait 9 or 0, scale out 4 or 3. I'd "
     "say 40% overloaded, 50% fine. Which action has the least expected loss?"},
    // The condition names what must hold, never the asked result.
    {"the asked clause ends where its condition begins", "Each simulation draw has a standard deviation of about "
     "4. What do I need so that the 99% interval for the mean has a half-width of 0.05?"},
    // Two thresholds are two values, whichever is asked about.
    {"a value said again is read once", "We'll roll the banner out only if its click-through rate is above 10%. Our "
     "prior on the rate is Beta(1, 9), and in a pilot 14 of 100 visitors clicked. How likely is it that the "
     "click-through rate is over 12%?"},
    // The purpose said first leaves the asked result to the words that ask it.
    {"what a result is for is the story's", "We observed 4 successes in 10 trials under a Beta(2, 3) prior. For the "
     "model comparison, what are the posterior model probabilities?"},
    // Trials still to come are no data seen.
    {"a count relates to its whole", "Prior Beta(2, 2) on the click rate. We will show the ad to 10 more people and "
     "3 of them will click. What is the posterior mean?"},
    // The other outcome's probability is no other name of the one the counts are of.
    {"a result named in other words is named", "I flipped a coin 50 times and got 31 heads. With a flat prior, "
     "what's the posterior mean of the tails probability?"},
    // Two samples told for one: the size is given twice.
    {"a sample told by its size and average", "Prior N(500, 5) on the mean fill, sd 8 known. 16 bottles averaged "
     "497.5 and 20 bottles averaged 499. What is the posterior mean?"},
    // A count in a clause that speaks of a prior is not the sample's.
    {"a sample told by its size and average", "Our prior, worth 16 observations, averaged 497.5; sd 8 known. What "
     "is the posterior mean?"},
    // A subscript that names another capability's input, not this one's.
    {"a Greek letter and its subscript are the spelled symbol", "Normal-inverse-gamma prior with μ₀ = 20, κ₀ = 2, "
     "α₁ = 3, β₀ = 4. Data: 19.5, 21.2, 20.4, 18.9. What is the posterior mean of σ²?"},
    // Labels that number the items out of their order.
    {"items told one by one", "Three suppliers deliver 50%, 30% and 20% of our parts. A part is defective with "
     "probability 0.01 from supplier 2, 0.02 from supplier 1 and 0.05 from supplier 3. What is the overall "
     "probability that a part is defective?"},
    // Items told apart by words of the capability's own inputs are values of those inputs.
    {"items told one by one", "A Dirichlet prior with alpha 2, prior 3 and counts 4. What are the posterior means?"},
    // Rows told in sentences of their own but numbered out of order.
    {"items told one by one", "Morris screening with step Δ = 0.5. Trajectory 2: 2.0, 2.4, 1.9. Trajectory 1: 3.0, "
     "3.5, 3.1. Compute μ* for each input."},
    // Said again with a different value: two values for one input.
    {"a value said again by a word of its input", "40 bags averaged 502 g; the filling sd is known to be 6 g. H0: the "
     "mean is 500. Under H1 the mean is N(500, 4²), i.e. prior sd 3. Compute BF10."},
    // A quantity told without its uncertainty, a correlation told without its value, a quantity the
    // formula leaves out, a result the capability lacks, a formula of another shape: never answered
    // as if the formula or the told value were not there.
    {"a formula over measured quantities", "E = 0.5 m v^2 with m = 2.0 ± 0.1 kg and v = 3.0 m/s. Uncertainty of E?"},
    {"a formula over measured quantities", "a = 3.0 ± 0.1 and b = 2.0 ± 0.1 are correlated. y = a*b. Uncertainty of "
     "y?"},
    {"a formula over measured quantities", "y = a*b with a = 3.0 ± 0.1, b = 2.0 ± 0.1 and c = 1.0 ± 0.1. "
     "Uncertainty of y?"},
    {"a formula over measured quantities", "y = a*b + c with a = 3.0 ± 0.1, b = 2.0 ± 0.1 and c = 1.0 ± 0.1. "
     "Uncertainty of y?"},
    {"a formula over measured quantities", "q = a / b, a = 12.0 ± 0.3, b = 4.0 ± 0.2, relative uncertainty of q?"},
    {"a formula over measured quantities", "y = log(x) with x = 5.0 ± 0.1. What's the uncertainty of y?"},
    // Three uncertainties for two sides; two sides with no area asked.
    {"a product told in words", "A rectangle is 4.2 m by 3.1 m, with standard uncertainties of 0.1 m, 0.05 m and "
     "0.02 m. What is the uncertainty in its area?"},
    {"a product told in words", "Length 12.3 mm with standard uncertainty 0.2 mm and width 4.1 mm with standard "
     "uncertainty 0.1 mm. What's the uncertainty of the perimeter?"},
    // Two uncertainties for three parts.
    {"a sum told in words", "Three parts weigh 120.5 g, 80.2 g and 45.7 g, with standard uncertainties of 0.3 g and "
     "0.2 g. What's the uncertainty of their total mass?"},
    // A sum of lengths in two units; a value and its uncertainty in two units.
    {"a sum told in words", "Three rods of 12.3 cm, 4.5 mm and 7.8 cm with standard uncertainties 0.2, 0.1 and 0.3. "
     "Uncertainty of their total length?"},
    {"a formula over measured quantities", "r = 2.00 cm with a standard uncertainty of 0.2 mm. What's the uncertainty "
     "of r^3?"},
    // Three sds for two inputs; a product of two inputs is no linear model.
    {"a linear model over inputs by their sds", "y = 2 x1 + 3 x2 with inputs of standard deviations 1, 2 and 3. "
     "Variance of y?"},
    {"a linear model over inputs by their sds", "y = 2 x1 + 3 x2 + x1 x2, x1 has sd 0.5 and x2 has sd 1. What is the "
     "variance of y?"},
    // Three components said, two told.
    {"a budget told component by component", "Three components: 0.3 with 5 degrees of freedom and 0.2 with 12. "
     "Expanded uncertainty?"},
    // Only the story's own symbols: Z was never told.
    {"the story's symbols side by side", "X has mean 4 and sd 1, Y has mean 3 and sd 0.5, independent normals. What's "
     "the exact standard deviation of the product XZ?"},
    // "Expected" is the capability's own word: the expected value of information is no mean.
    {"an expected value is the mean", "7 heads in 20 tosses with a Beta(1, 1) prior: what is the expected value of "
     "perfect information?"},
    // The letters written the other way round from the order told; a compound led by another word.
    {"two named in the order written", "Variant B, the new checkout, has posterior Beta(45, 255) and variant A, "
     "the old one, Beta(30, 270). How likely is it that the new checkout converts better than the old one?"},
    {"a compound led by the result's own word", "For the Ishigami function with a = 6 and b = 0.2, what is the "
     "second-order index of x2?"},
    {"a plural asks for every result it names", "Ishigami function with a = 6 and b = 0.2: what are its "
     "second-order indices?"},
    // Nothing of the capability's named before the comparison.
    {"a comparison asks for both results", "X ~ N(1, 0.4²) and Y = exp(X). How does it compare with a gamma?"},
    // Another capability's assumption is no word of this one.
    {"what a capability assumes is its own word", "Sobol indices and output variance for a linear model with "
     "coefficients 1 and -2 and uniform inputs with standard deviations 3 and 0.5?"},
    // A comma and "the" before a phrase of its own is no restatement.
    {"an apposition restates the result", "Where is the mode of a Beta(6, 3) posterior, the point of the normal "
     "approximation?"},
    // A family told in words: a parameter it does not take by that name, a share for a parameter,
    // a number between the family and its parameters.
    {"family told in words", "Failure rate with a gamma prior, shape 2 and scale 3. Times between failures: 0.8, "
     "1.4 and 0.5 hours. Posterior mean of the rate?"},
    {"family told in words", "A beta prior with alpha 2 and beta 5%, then 7 successes in 20 trials. Posterior mean?"},
    {"family told in words", "A gamma prior fitted over 12 months with shape 2 and rate 3, then 5, 3 and 6 calls on "
     "three days. Posterior mean rate?"},
    // Two chances for the one probability.
    {"a chance is a probability", "Treating a patient who turns out healthy costs 2 units of harm, while missing a "
     "real infection costs 18. There is a 30% chance of rain and a 25% chance of infection. Should we treat?"},
    // Odds against turn the other way round; two odds for one.
    {"odds in favour", "Our analyst puts the merger at 3 to 1 against. What probability does that correspond to?"},
    {"odds in favour", "Our analyst puts the merger at 3 to 1 in favour and the rival bid at 2 to 1 in favour. What "
     "probability does that correspond to?"},
    // A count in words that is not the list's length; a unit's scale that is no power of ten.
    {"a count of a list's values", "Pump failure rate with a gamma prior, shape 2 and rate 3. The last three times "
     "between failures were 0.8, 1.4, 0.5 and 2.1 thousand hours. Posterior mean of the rate?"},
    // One kind counted twice; a total that is not the results counted.
    {"results counted in words", "Prevalence 3%, sensitivity 0.8, specificity 0.9. She came up positive twice, then "
     "negative once, then positive once. Probability she has the disease?"},
    {"results counted in words", "Prevalence 3%, sensitivity 0.8, specificity 0.9. Tested five times, she came up "
     "positive twice and negative once. Probability she has the disease?"},
    // Two different ranges for the one interval.
    {"a range said again", "To estimate the integral of g(x) from 1 to 3, g was evaluated at 5 uniform random points "
     "in [1, 4], giving 0.4, 0.9, 0.7, 1.1 and 0.6. What is the Monte Carlo estimate of the integral?"},
    {"a count of a list's values", "Pump failure rate (failures per 1500 hours) with a gamma prior, shape 2 and rate "
     "3. Times between failures: 0.8, 1.4, 0.5 and 2.1 thousand hours. Posterior mean of the rate?"},
    // Chances of a table's states that do not sum to one, or a state given two, say nothing for sure.
    {"state chances", "Losses (benign, malignant): waiting 0 and 100, biopsy 10 and 30, surgery 40 and 5. She puts it "
     "at 70% benign, 40% malignant. Which option has the smallest expected loss?"},
    {"state chances", "Stocks return 200 in a boom and -100 in a bust; bonds return 50 either way. A boom has a 60% "
     "chance and a bust has a 50% chance. What's the EVPI?"},
    // Even chances of three outcomes, or chances that leave a part untold, say nothing for sure.
    {"even chances of two outcomes", "My wealth will be 20,000 or 80,000 or 50,000 on a coin toss. Under log utility, "
     "what sure amount is just as good?"},
    {"chance before its outcome", "A bid has a 30% chance of a $200,000 profit and a 50% chance of $50,000. With an "
     "exponential utility and a risk tolerance of $100,000, what's the certainty equivalent?"},
    // Both harms told of acting: neither is the harm of holding off.
    {"two errors of acting", "If I give antibiotics and there's no infection, the harm is 1; if I give antibiotics "
     "and there is one, the harm is 9. Above what probability should I treat?"},
    // Asking besides for what the decision does not give is no question of the option alone.
    {"which of the options", "Losses (benign, malignant): waiting 0 and 100, biopsy 10 and 30, surgery 40 and 5. She "
     "puts it at 70% benign, 30% malignant. Which option has the smallest expected loss, and what is the posterior "
     "probability of malignancy?"},
    // A chance told of a state by its negation, or of a state named only by a negation, is no state's
    // chance for sure.
    {"state chances", "If the appendix is inflamed, operating costs 1 and waiting costs 20; if it isn't, operating "
     "costs 5 and waiting costs 0. I estimate a 30% chance it isn't inflamed. Which choice minimizes expected loss?"},
    {"state chances", "If the appendix isn't inflamed, operating costs 5 and waiting costs 0; if it is, operating "
     "costs 1 and waiting costs 20. I estimate a 30% chance it's inflamed. Which choice minimizes expected loss?"},
    // Two states both named by a negation name neither.
    {"decision table", "Job A pays 90 if not and 60 if not; Job B pays 75 either way. At what probability are they "
     "equally good?"},
    // Rows whose values name their states in different orders make no table.
    {"decision table", "Option 1: 200 if success, -50 if failure. Option 2: 30 if failure, 80 if success. "
     "P(success) = 0.45. What's the EVPI?"},
    // Chances told with the states that do not make a whole say nothing for sure.
    {"payoffs by state", "If it rains (40% chance), the outdoor event loses 2000 and the indoor event earns 500; if it "
     "is dry (50% chance), the outdoor event earns 3000 and the indoor event earns 800. What's the EVPI?"},
    // "Otherwise" after two states is no third state for sure.
    {"payoffs by state", "If demand is high, launching earns 500 and waiting earns 100; if it is low, launching loses "
     "200 and waiting earns 50; otherwise launching earns 10 and waiting earns 10. What is the EVPI?"},
    // Two lists of chances, or rows told as sentences without a colon, say nothing for sure.
    {"state chances", "Probabilities 0.3, 0.7 or, some say, chances 0.4, 0.6. a1: 50, -10; a2: 20, 20. What's the "
     "EVPI?"},
    {"decision table", "The chances are 0.3 and 0.7. Plan 50, -10. Wait 20, 20. What's the EVPI?"},
    // Bracketed rows of different lengths make no table.
    {"decision table", "Loss matrix: a1 = [0, 8], a2 = [4, 1, 2]. Posterior probabilities of the two states are 0.6 "
     "and 0.4. Which action is the Bayes action?"},
    // Two chances that do not make a whole are no split of two outcomes.
    {"even chances of two outcomes", "A 70/40 gamble between $120,000 and $30,000: what's its certainty equivalent "
     "with log utility?"},
    {"state chances", "A campaign returns 200 if the economy is strong (probability 0.4) and 50 if it is weak "
     "(probability 0.4); skipping it returns 100 in both cases. What's the expected value of perfect information?"},
    // A normal's N(m, s) with s not 1 and no word on whether s is an sd; a direction the capability
    // does not give; a direction told two ways.
    {"direction of a divergence", "Prior N(0, 3) and posterior N(1.2, 0.8). What is KL(posterior ‖ prior)?"},
    {"direction of a divergence", "First: Beta(2, 5). Second: Beta(3, 3). What is KL(second || first)?"},
    {"direction of a divergence", "The first is Beta(2, 5) and the second Beta(3, 3). What is the reverse KL divergence?"},
    {"direction of a divergence", "First normal: mean 2, sd 1. Second normal: mean 2.5, sd 1.5. What is the reverse "
     "KL divergence, KL(first ‖ second)?"},
    // "Give or take" alone does not say whether it is an sd, a half-width or a range.
    {"a moment told in words", "The cure rate is about 0.6, give or take 0.1. Which beta prior matches that belief?"},
    // An index counted from 1 is not the index the capability takes, counted from 0.
    {"where counting starts", "What are the coordinates of Halton point number 5, counting from 1, in 2 dimensions?"},
    // The other outcome named again: which one is the success is not told.
    {"two outcomes", "7 successes and 13 failures. With a Beta(1, 1) prior, what is the posterior mean of the failure "
     "probability?"},
    {"two outcomes", "31 heads and 19 tails with a flat prior: posterior mean of the probability of tails?"},
    // Four concentrations for three counts.
    {"a symmetric prior", "We saw 10, 20 and 30 in three categories; prior Dirichlet with all four concentrations "
     "equal to 1. Posterior means?"},
    // A posterior its prior and counts do not add up to; one letter labelling both counts.
    {"a conjugate update", "With a uniform prior and 18 successes out of 25, my posterior is Beta(19, 9). Use a Laplace "
     "approximation to get a 95% interval for the proportion."},
    {"a conjugate update", "Flat priors on both. A converted 30 of 400, A also 42 of 410. Probability that B beats A?"},
    // A total that is not the counts' sum.
    {"a number that tells of a list", "A die is given a symmetric Dirichlet prior with all six concentration "
     "parameters equal to 2. In 31 rolls the faces 1 to 6 come up 4, 6, 5, 3, 7 and 5 times. Find the posterior mean of "
     "the probability of each face."},
    // A letter no meaning gives.
    {"a moment told in words", "A beta prior should have m = 0.25 and q = 0.05. Give its prior sample size."},
    // A span that may tell the interval the counts are per.
    {"the window of an event", "Calls arrive at an unknown rate with a Gamma(2, 1) prior; within 10 days we counted 3, "
     "4, 2, 5 and 6 calls. Posterior mean rate per day?"},
    // A phrase that names both distributions.
    {"direction of a divergence", "Our prior is normal with mean 0 and sd 1 and the posterior is normal with mean 0.8 "
     "and sd 0.5. Give the KL divergence from the prior and posterior to the model."},
    // A negation of anything but having the story's condition still stops the reading; those
    // without the condition are never a share of positive results.
    {"negation names the complement", "Prevalence 1%, sensitivity 90%, specificity 95%. If a patient tests negative "
     "and doesn't smoke, what is the probability she is healthy?"},
    {"negation names the complement", "Prevalence 1%, sensitivity 90%, specificity 95%. If a patient tests negative, "
     "what is the chance that she does not have a fever?"},
    {"negation names the complement", "Prevalence 1%, sensitivity 90%, specificity 95%. If a patient does not test "
     "negative, what is the chance that she is healthy?"},
    {"negation names the complement", "Prevalence 1%, sensitivity 90%, specificity 95%. Of the patients who test "
     "negative, what share are without the disease?"},
    // A negation said of the story, of the asked clause, or of the very result asked still stops it.
    {"negation read past", "X is normal with mean 10 and sd 1, Y is normal with mean 5 and sd 2, and they are not "
     "independent. What is the exact standard deviation of the product XY?"},
    {"negation read past", "X is normal with mean 10 and sd 1, Y is normal with mean 5 and sd 2. I need the exact "
     "standard deviation of the product XY, not the exact one."},
    {"negation read past", "I don't have the data, only a Beta(2, 3) prior and 12 successes in 40 trials: posterior "
     "mean?"},
    {"negation read past", "Readings 4.1, 5.2 and 4.8, a sample of 3 with mean 4.7. The variance is not known. Prior "
     "N(5, 1), sigma = 2. Posterior mean?"},
    {"negation names the complement", "It rains on 30% of days. The forecast predicts rain on 80% of rainy days and on "
     "10% of days without clouds. If rain is predicted, what's the probability it rains?"},
    // A rate told twice is neither for sure.
    {"rates of a test", "Our test picks up 90% of true cases, and picks up 85% of cases in children. 1% of people "
     "have the condition and the specificity is 95%. What is the positive predictive value?"},
    // An interval that no rare word tells apart is not taken for one of its neighbours.
    {"a keyword tells neighbours apart", "Beta(3, 5) posterior: what is the 95% interval?"},
    // The chance of a result given the condition is the test's own rate, an input: no result of it.
    {"what a chance is given", "A test has 90% sensitivity and 95% specificity; prevalence is 1%. What is the "
     "probability that someone who has the disease tests positive?"},
    {"what a chance is given", "A test has 90% sensitivity and 95% specificity; prevalence is 1%. What is the "
     "probability that someone who doesn't have the disease gets a negative result?"},
    {"what a chance is given", "A test has 90% sensitivity and 95% specificity; prevalence is 1%. What is the "
     "probability that someone who is healthy gets a negative result?"},
    // Two counts to come: which is the trials is not told.
    {"trials to come", "My belief is Beta(6, 14). Tomorrow I email 15 customers and 20 suppliers. Chance that exactly "
     "4 of them reply?"},
    // Two gamma updates the story does not tell apart.
    {"updated belief asked whole", "I started with a Gamma(2, 1) prior on the rate and then saw 3, 5, 4 and 6. What "
     "does my updated belief look like?"},
    // The negation of a capability that assumes the variance known.
    {"unknown told as a negation", "The variance is not known. Normal prior on the mean with mean 10 and sd 2; "
     "observations 9.1, 11.4 and 10.2. What is the posterior mean?"},
    // Waiting times the story does not call exponential: neither gamma update is told.
    {"counts are no times", "The gaps between buses were 7, 12, 4, 9 and 15 minutes. Gamma prior on the rate, shape 2 "
     "and rate 20. What's the posterior for the rate?"},
    // The failure spoken of again: which outcome is the success is not told.
    {"an outcome and its failure", "18 units passed QA and 6 failed. Beta(1, 1) prior: what's the posterior mean of "
     "the failure rate?"},
    // Four concentrations said for three categories counted.
    {"symmetric Dirichlet", "A symmetric Dirichlet prior with all four concentrations equal to 2; the three flavours "
     "sold 4, 6 and 5 cones. What are the posterior means?"},
    // A belief in words that is not the prior's mean.
    {"prior mean said again", "I'd guess the churn rate is around 30%, so a Beta(2, 8) prior. Then 12 of 80 customers "
     "churned. What's the posterior mean?"},
    // Two things done, neither a part of the other.
    {"count found in a whole", "We sold 40 cups and 6 cakes. With a flat prior, what is the posterior mean?"},
    // "After 3 weeks" says when: no whole, and a value left unread.
    {"count of a whole told first", "After 3 weeks, 12 of 40 seedlings had flowered. With a flat prior, what is the "
     "posterior mean?"},
    // A level that the share in each tail contradicts.
    {"share in each tail", "What is the 95% credible interval of Beta(5, 15), with 5% in each tail?"},
    // A gamma's parameters are no Dirichlet's list.
    {"a family's parameters", "I started with a Gamma(2, 1) prior and then counted 3 and 5 votes for two flavours. "
     "What are the posterior mean shares?"},
    // Groups of different lengths; a group number left out; columns marked out of order.
    {"rows told group by group", "Morris screening with step 0.25. Trajectory 1: 1.0, 1.5, 1.2; trajectory 2: 2.0, "
     "2.4. mu*?"},
    {"rows told group by group", "Morris screening with step 0.25. Trajectory 1: 1.0, 1.5, 1.2; trajectory 3: 2.0, "
     "2.4, 2.2. mu*?"},
    {"rows told group by group", "A decision maker has two actions and two states. The losses are: action 1, 0 in "
     "state 2 and 10 in state 1; action 2, 4 and 3. The posterior probabilities of the two states are 0.35 and 0.65. "
     "Which action minimizes the posterior expected loss?"},
    // A state's likelihoods that do not add up to 1 over the readings.
    {"signal rows by state", "Drill or don't drill. Drilling pays 500 if wet and -100 if dry; not drilling pays 0 "
     "either way. The prior chance of wet is 0.3, dry 0.7. A seismic test comes out good with probability 0.8 if wet "
     "and 0.2 if dry, and bad with 0.3 if wet and 0.8 if dry. What is the expected value of the sample information?"},
    // Groups that tell different numbers of values; values that no word names.
    {"lists told group by group", "Stratified sample, weights 0.6 and 0.4. Stratum 1: 30 plots, mean 12.3, sd 2.1; "
     "stratum 2: 20 plots, mean 18.7. What is the stratified estimate?"},
    {"lists told group by group", "Stratified sample, weights 0.6 and 0.4. Stratum 1: 30, 12.3, 2.1; stratum 2: 20, "
     "18.7, 3.4. What is the stratified estimate?"},
    // Numbers that do not count from 1 in order name nothing for sure.
    {"numbered marks", "Complaints per day at two stores: the posterior for store 1's rate is Gamma with shape 30 "
     "and rate 10, for store 3's it's Gamma with shape 22 and rate 9. What's the probability that store 1 has the "
     "higher complaint rate?"},
    // Outputs not numbered in order.
    {"rows told group by group", "Two outputs: y1 = x1 + x2 and y3 = x1 - x2, with the input covariance [[1, 0], [0, "
     "1]]. Output covariance?"},
    // Moments not said of each letter.
    {"inputs named by letters", "For y = 3u + 2v + 1.5uv, with mean 1 and sd 0.5 and mean 2 and sd 1 (independent), "
     "what's the interaction Sobol index?"},
    {"inputs named by letters", "For y = 3u + 2v + 1.5uv, with u having mean 1 and v having mean 2, both sd 1, what's "
     "the interaction Sobol index?"},
    // Numbers out of order.
    {"numbered marks", "Parts come from three suppliers with shares 0.5, 0.3 and 0.2. The defect rate is 0.01 for "
     "supplier 1, 0.04 for supplier 3 and 0.02 for supplier 2. What is the overall probability of a defect?"},
    // Shares that are not the states' chances; a gain told in a table of losses.
    {"signal rows by state", "For a feverish patient, starting antibiotics costs 0 if bacterial and 30 if viral, and "
     "sending her home costs 80 if bacterial and 0 if viral. I'd say 40% bacterial, 70% viral. Which option has the "
     "smallest expected loss?"},
    {"signal rows by state", "For a feverish patient, starting antibiotics costs 0 if bacterial and 30 if viral, and "
     "sending her home earns 80 if bacterial and 0 if viral. I'd say 40% bacterial, 60% viral. Which option has the "
     "smallest expected loss?"},
    // A row shorter than the others.
    {"signal rows by state", "Payoffs if demand is high vs low: expand 80 vs -20, hold 30. High demand has "
     "probability 0.5. What is the EVPI?"},
    // Ordinals out of order.
    {"numbered marks", "We buy from three suppliers: 60% of orders go to the first, 25% to the third and 15% to the "
     "second. They deliver late 5%, 10% and 20% of the time. What fraction of all our orders arrive late?"},
    // Measured quantities told in words: an uncertainty told twice for one side, two quantities of one
    // kind named by their units alone, a constant that is no constant factor or exponent, a count
    // between a component and its degrees of freedom, a list asked both its total and its combination.
    {"a measured quantity told in words", "A plate is 25.4 cm ± 0.2 cm long and 12.2 cm wide, each with a standard "
     "uncertainty of 0.1 cm. Uncertainty of its area?"},
    {"a measured quantity told in words", "A runner covers 100.0 m (standard uncertainty 0.5 m) and then 200.0 m "
     "(standard uncertainty 0.5 m). Uncertainty of distance divided by time?"},
    {"a constant of the formula told by name", "y = g x with g = 2 and x = 3.0 ± 0.1. Uncertainty of y?"},
    {"a budget told component by component", "Budget: 0.12 (9 degrees of freedom), 0.08 (4 dof, 3 repeats) and 0.05 "
     "(50 dof). Expanded uncertainty?"},
    {"a list of results of one thing", "Three results 1.0 ± 0.1, 1.2 ± 0.1 and 0.9 ± 0.2: combine them and give the "
     "total."},
    // N(10, 4) does not say whether 4 is the variance or the sd; a third normal the product leaves out.
    {"two normals and their product", "X ~ N(10, 4) and Y ~ N(5, 1) are independent. Exact sd of the product XY?"},
    // A function in words of one of two quantities, without saying which.
    {"a measured quantity told in words", "The side is 2.0 ± 0.1 cm and the height 3.0 ± 0.1 cm. What is the "
     "uncertainty of its square root?"},
    // A normal log that asks no moment of the thing.
    {"a normal told of a logarithm", "The log-odds are normal with mean 0 and sd 1. What is the probability that the "
     "odds exceed 2?"},
    // Two limits that disagree; a resolution that is not twice the half-width; two distributions.
    {"limits and their distribution", "The certificate says ±0.05 mm and the half-width is 0.1 mm, rectangular. "
     "Standard uncertainty?"},
    {"limits and their distribution", "My scale reads to the nearest 0.1 g and the error is within ±0.1 g, "
     "rectangular. Standard uncertainty?"},
    {"limits and their distribution", "The tolerance is ±0.5 ohm, rectangular or triangular. Standard uncertainty?"},
    // The difference of three.
    {"a list of results of one thing", "Three readings 15.2 ± 0.3, 12.8 ± 0.4 and 11.0 ± 0.2: what is the "
     "uncertainty of their difference?"},
    // A formula asked that leaves out the constant of the one defined.
    {"a formula over measured quantities", "E = 0.5 m v^2 with m = 2.0 ± 0.1 kg and v = 3.0 ± 0.1 m/s. What is the "
     "uncertainty of m v^2?"},
    // A function of more than the quantity alone: never the function of the quantity.
    {"a formula over measured quantities", "x = 2.0 ± 0.1. Uncertainty of ln(x^2)?"},
    {"a formula over measured quantities", "x = 2.0 ± 0.1. Uncertainty of sqrt(2x)?"},
    // An angle in degrees under sin, cos or tan, which take radians.
    {"a formula over measured quantities", "The angle is 30° with a standard uncertainty of 1°. What is the uncertainty "
     "of sin of the angle?"},
    {"a formula over measured quantities", "An angle of 30 degrees ± 0.5 degrees. Uncertainty of its cosine?"},
    {"a formula over measured quantities", "The angle θ = 45° ± 1°. Standard uncertainty of tan θ?"},
    // Results in two units are not combined.
    {"a list of results of one thing", "One thermometer says 21.4 °C with a standard uncertainty of 0.3 °C, the "
     "other 70.9 F with a standard uncertainty of 0.4 F. How should I combine them?"},
    // "log" as a verb tells no logarithm.
    {"a normal told of a logarithm", "We log our weight daily; it is normal with mean 70 and sd 2. What is the mean "
     "weight?"},
    // A power of a letter that names nothing measured.
    {"a formula over measured quantities", "x = 2.0 ± 0.1. What is the uncertainty of y^2?"},
    // A density of two masses: no volume told.
    {"a measured quantity told in words", "The beaker weighs 52.10 g (u = 0.02 g) and the sample 12.46 g (u = 0.02 g). "
     "What's the uncertainty in the density?"},
    {"two normals and their product", "X has mean 4 and sd 1, Y has mean 3 and sd 0.5, Z has mean 2 and sd 0.1. "
     "Exact sd of the product XY?"},
    // Two points and a prior under the alternative, or two different points said of one null: the
    // structure does not decide. Lists of weights and counts are no chances of the sources.
    {"chosen by the story's structure", "Compare p = 0.7 with p = 0.5 under a uniform prior on the alternative, "
     "14 heads in 20 tosses. Bayes factor?"},
    {"chosen by the story's structure", "Testing p = 0.5 against p != 0.6 with a uniform prior under the "
     "alternative: 62 heads in 100 tosses. Bayes factor?"},
    {"chosen by the story's structure", "Three urns have prior weights 2, 3 and 5 and hold 9, 5 and 1 red balls. I "
     "drew a red ball. Posterior probability of each urn?"},
    // A side of a count the capability gives no chance of; the parameter compared, not a new
    // observation (this was once answered as the chance of the next observation).
    {"a new observation compared with a value", "Posterior for the daily number of support calls is gamma with shape "
     "30 and rate 6. Probability of more than 4 calls tomorrow?"},
    // Two points, neither named in what is asked.
    {"two points named", "Is my coin fair (p = 0.5) or biased toward heads with p = 0.65? I tossed it 100 times and "
     "got 62 heads. Give me the Bayes factor."},
    // Both runs sum to 1, or a number that is no chance stands among them.
    {"sources and their chances", "Two suppliers deliver 50% and 50% of our parts and are late 50% and 50% of the "
     "time. What fraction of parts arrive late?"},
    {"sources and their chances", "Three machines make 50%, 30% and 20% of 1200 parts a day, with defect rates 1%, 2% "
     "and 3%. What fraction is defective?"},
    // No outcome observed: "which is most likely" asks of no source.
    {"sources and their chances", "Our three warehouses ship 45%, 35% and 20% of orders. Damage rates are 3%, 1% and "
     "2%. Which warehouse is most likely to damage an order?"},
    // Neither family named: the words still ask which.
    {"the family named", "We saw 3, 5 and 4 with a gamma prior, shape 2 and rate 1. What's the posterior for the "
     "rate?"},
    {"two points named", "Hypothesis A says her make rate is 0.8, hypothesis B says 0.6. She made 31 of 40 free "
     "throws. What is the Bayes factor?"},
    // A test puts the null first: weighed values are read only where the clause weighs them.
    {"two values weighed", "The system was up on 43 of 50 days. What is the Bayes factor to test 90% against 80%?"},
    {"a new observation compared with a value", "Prior on μ: normal with mean 50 and sd 10. Known σ = 8, n = 16, "
     "x̄ = 54. What is the probability that μ is above 60?"},
    // A prior centred away from the null, and a label negated, are no value of the null.
    {"points by their labels", "H0: the population mean is 100; under H1 the mean is normal centred at 105 with SD "
     "10. A class of 25 averaged 104 with known SD 15. Compute BF10."},
    {"points by their labels", "H0: p is not 0.5. 14 successes in 20 trials, uniform prior under the alternative. "
     "Bayes factor?"},
    // Prior odds that are not even, two claims, or no point at all.
    {"a point tested against the rest", "Our supplier claims a defect rate of 2%. We inspected 400 parts and found 15 "
     "defective. If the alternative gives the defect rate a uniform Beta(1, 1) prior and I start at 70/30 between the "
     "claim being right and wrong, what's the posterior probability that the claim is wrong?"},
    {"a point tested against the rest", "Our supplier claims a defect rate of 2% and the auditor says 4%. We inspected "
     "400 parts and found 15 defective. With a uniform prior under the alternative, what is BF10?"},
    {"a point tested against the rest", "In a blind taste test 38 of 60 people preferred our new recipe. Put a uniform "
     "Beta(1, 1) prior on the preference rate under the alternative and tell me the posterior probability of the "
     "alternative."},
    // Shares that make no whole, or several things given one share without "each".
    {"shares told each", "Log evidences -20.1, -19.4 and -21.7 for models 1, 2 and 3. Prior weights: model 1 gets 50% "
     "and models 2 and 3 30% each. Posterior probabilities?"},
    {"shares told each", "Log evidences -20.1, -19.4 and -21.7. Prior weights: model 1 gets 50% and models 2 and 3 "
     "25%. Posterior probabilities?"},
    {"shares told each", "Log evidences -20.1, -19.4 and -21.7. The first model gets 50% and the other two 20% "
     "each. Posterior probabilities?"},
    // A negation inside the condition turns the asked chance around: P(A|not B) is no result here.
    {"event chance in words", "P(A) = 0.2, P(B|A) = 0.7 and P(B|not A) = 0.1. What is the probability of A given not "
     "B?"},
    // What the story says it lacks must still be stated elsewhere.
    {"said not given", "The half-width is 0.3, with no distribution given. What standard uncertainty goes into the "
     "budget?"},
    // With no result named the exact sd leads the answer, and the question rules it out.
    {"ruled out what is not given", "X has mean 3 and sd 0.5, Y has mean 4 and sd 1, and they are independent "
     "normals. What is the standard deviation of XY, not the exact one?"},
    // A negation that changes whom the story's rate is of still stops the reading.
    {"said not given", "Positive predictive value? The test is 90% sensitive and 95% specific, and the disease is in 1% "
     "of people who aren't vaccinated."},
    {"said not given", "X has mean 3 and sd 0.5 and Y has mean 4 and sd 1; they are not independent. What is the "
     "exact sd of XY?"},
    {"ruled out what is not given", "X and Y are normal, X with mean 3 and sd 0.5 and Y with mean 4 and sd 1, "
     "independent. What is the sd of XY? I don't want the exact one."},
    // What "don't" negates here is not the condition.
    {"event chance in words", "A screening test is correct 90% of the time when the patient has the disease and 80% of "
     "the time when they don't have symptoms. 10% of patients have the disease. What is the probability that a "
     "patient who tests positive has the disease?"},
    // "not vaccinated" is no condition the story told of anyone.
    {"event chance in words", "The test catches 90% of cases and is negative for 95% of people who are not "
     "vaccinated. 3% of people are infected. What is the probability that someone who tests negative is healthy?"},
    // Structures and lists: an index of two letters or of two kinds names no one result; a value for
    // each item of lists of different lengths, or named by the words of no list left, is no list.
    {"inputs named by letters", "For y = 3u + 2v + 1.5uv, with u having mean 1 and sd 0.5 and v having mean 2 and sd "
     "1, what are the first-order and total Sobol indices of u?"},
    {"inputs named by letters", "For y = 3u + 2v + 1.5uv, with u having mean 1 and sd 0.5 and v having mean 2 and sd "
     "1, what's the first-order index of u and of v?"},
    {"inputs named by letters", "For y = 3u + 2v + 1.5uv, with u having mean 1 and sd 0.5 and v having mean 2 and sd "
     "1, what's the interaction index of u?"},
    // Shares that do not sum to 1 tell no weights, and two lists no word names stay unread.
    {"lists told group by group", "North holds 50% of the farms: 20 sampled, mean 4.2, sd 0.8. South holds 30%: 10 "
     "sampled, mean 5.1, sd 1.1. Stratified estimate?"},
    {"one value for each", "f at the draws: 1.2, 0.8, 2.5, 1.9. Target density: 0.3, 0.5, 0.1. The proposal density "
     "is 0.25 at each. Importance sampling estimate?"},
    {"one value for each", "f at the draws: 1.2, 0.8, 2.5, 1.9. Target density: 0.3, 0.5, 0.1, 0.2. It took 3 seconds "
     "for each. Importance sampling estimate?"},
    // A number in a sentence that tells a cost is no label, and a story of payoffs whose question names
    // no result is not taken for a break-even question.
    {"numbers of the subject", "Repairs on line 3 cost 4 more at night. Losses in $k if the fault is minor vs major: "
     "repair 2 / 10, replace 6 / 6. P(minor) = 0.7 and P(major) = 0.3. Which option has the smallest expected loss?"},
    {"a story of payoffs", "Launching gains 50 if demand is high and loses 20 if it's low; not launching gives 5 "
     "either way. Which should I do?"},
    // Values told through a transform that is not sure, and lists of named things told out of order.
    // Each was once answered with the value as written.
    {"moment told as the sd", "Prior mean 50, prior variance 16, sigma 16, sample mean 56, n = 25. Posterior mean?"},
    // A standard error is the sd of a mean: the sd of one observation is not told.
    {"moment told as the sd", "Prior mean 10, prior sd 2, the sample mean 12 of n = 25 has standard error 1. "
     "Posterior mean?"},
    {"scale told as the rate", "Events happen at an unknown rate. Prior Gamma with shape 2 and scale 2. I saw 3, 5 and "
     "4 events in three hours. Posterior mean rate?"},
    {"times in the rate's unit", "Prior Gamma(2, 1) on the rate per month; waiting times 10, 20 and 15 days. Posterior "
     "mean rate?"},
    {"times in the rate's unit", "Prior Gamma(2, 1) on the weekly number of incidents (Poisson). Daily counts this "
     "week were 1, 0, 2, 1, 0, 1, 1. Posterior mean weekly rate?"},
    {"labels in order", "Labs A and B report 10.1 and 10.4; the standard uncertainties of B and A are 0.2 and 0.1. "
     "Weighted mean?"},
    // A number more than the things named: which value is whose is not sure.
    {"labels in order", "Plants A and B make 70% and 30% of parts; B and A have defect rates of 5% and 1%, over 2 "
     "shifts. Overall defect probability?"},
    // A restatement that names no one result, and a result joined that the capability lacks.
    {"a result told again", "For the Ishigami function with a = 7 and b = 0.1, what fraction of the variance does "
     "each input explain (the index)?"},
    {"results asked together", "Prior Beta(2, 2), 7 successes in 20 trials: what are the posterior mean and the Bayes "
     "factor?"},
    // A value stated beside the asked clause is no result joined to it.
    {"results asked together", "Missing the disease costs 9 and treating the healthy costs 1, and with a 0.15 "
     "probability of disease what is the posterior mean?"},
    // The word a number labels must still be a result: a run is none of the Halton sequence's.
    {"a label number is no head", "For the 2-dimensional Halton sequence, give me run number 4."},
    // The question after the order still has to name a result of the capability the order set.
    {"a question mark asks", "Update a Beta(3, 7) prior with 12 successes in 40 trials. Is the posterior mean above "
     "0.3?"},
    // A value told through its complement and not read for sure (each once answered with the
    // complement as the value itself): a count of failures, misses, late or lost ones with the rate
    // of the other outcome asked or none named; shares of good items asked of the bad; gains as losses.
    {"count of the other outcome", "Prior Beta(2, 2). We saw 12 failures in 30 trials. Posterior mean of the success "
     "probability?"},
    {"count of the other outcome", "Prior Beta(1, 1). Out of 50 trials, 20 failed. Posterior mean success rate?"},
    {"count of the other outcome", "Beta(1, 1) prior; 4 failures in 25 trials. Probability that the success rate "
     "exceeds 0.7?"},
    {"count of the other outcome", "Of 30 devices, 4 failed. Beta(1,1) prior on the probability that a device works. "
     "Posterior mean?"},
    {"count of the other outcome", "12 of 80 shipments were late. Beta(1,1) prior on the on-time rate. 95% credible "
     "interval for the on-time rate?"},
    {"count of the other outcome", "I missed 7 of my 30 free throws. Rule of succession: chance I make the next one?"},
    {"count of the other outcome", "We lost 6 of 40 deals. Beta(1,1) prior on the win rate. Probability the win rate "
     "is above 0.8?"},
    {"count of the other outcome", "4 of 30 flights were cancelled. Jeffreys 95% interval for the proportion of "
     "flights that operated?"},
    {"count of the other outcome", "Of 50 bulbs, 6 burned out. Uniform Beta(1,1) prior on the probability a bulb "
     "survives. Posterior mean?"},
    {"count of the other outcome", "Beta(1, 1) prior, 7 of 20 units failed. What is the posterior mean?"},
    {"count of the other outcome", "Of 120 loans, 9 defaulted. Beta(1, 1) prior on the repayment rate. Posterior "
     "mean?"},
    {"share of the other outcome", "Three machines make 50%, 30% and 20% of the parts; 99%, 98% and 97% of their "
     "parts are good. What fraction of all parts is defective?"},
    {"share of the other outcome", "Suppliers provide 60% and 40% of the stock; 95% and 90% of their items pass "
     "inspection. What fraction of all items fails inspection?"},
    {"share of the other outcome", "Two plants make 70% and 30% of output; 98% and 94% of their units are "
     "defect-free. Overall probability that a unit is defective?"},
    {"rate told by its error", "Sensitivity 0.8, specificity 0.9, prevalence 0.03. What is the false positive rate "
     "of the test?"},
    {"rate told by its error", "Prevalence 4%, sensitivity 0.85, specificity 0.92. False negative rate of the test?"},
    {"gains are no losses", "Our gains are [[20, -10], [0, 0]] for the two actions, probabilities 0.4 and 0.6. Bayes "
     "risk?"},
    {"gains are no losses", "Profits are [[10, -5], [0, 0]] for two actions over two states with probabilities 0.5 "
     "and 0.5. Bayes action: minimum expected loss?"},
    {"gains are no losses", "Payoffs (profits) [[40, -10], [5, 5]], state probabilities 0.3 and 0.7. Which action "
     "minimises expected loss, and what is that loss?"},
    {"gains are no losses", "Profit matrix [[8, 2], [5, 6]] with probabilities 0.5 and 0.5: Bayes action with minimum "
     "posterior expected loss?"},
    // A count in a stretch of time is a rate; two outcomes so many times each leave the whole open.
    {"a count relates to its whole", "The help desk got 12 calls in 4 hours. With a Beta(1, 1) prior, what is the "
     "posterior mean?"},
    {"a count relates to its whole", "The coin was tossed 20 times and came up heads 14 times and tails 6 times. "
     "Beta(1, 1) prior: posterior mean?"},
    {"a count relates to its whole", "Option B is 3 times as likely as option A, and option A was tried 10 times. "
     "Beta(1, 1) prior: posterior mean?"},
    // A fraction is no count over a whole; a time after the deed is no count.
    {"a count relates to its whole", "There is a 1/3 chance of rain. With a Beta(1, 1) prior, what is the posterior "
     "mean?"},
    {"a count relates to its whole", "We treated 30 patients and after 12 weeks the rest were fine. With a Beta(1, 1) "
     "prior, what is the posterior mean?"},
    // A count of the other outcome, where the story names the success, is no count of successes.
    {"a count relates to its whole", "I got 6 tails out of 20 tosses. Beta(1, 1) prior: posterior mean of the "
     "probability of heads?"},
    {"a count relates to its whole", "A coin is tossed 20 times and lands tails 6 times. Beta(1, 1) prior: posterior "
     "mean of the probability of heads?"},
    {"two outcomes", "The coin came up heads 14 times and tails 6 times. Beta(1, 1) prior: posterior mean of the "
     "probability of tails?"},
    // "each of" the whole leaves a count told after it unread, never the whole as the count.
    {"a count relates to its whole", "In each of the 20 patients the drug was given, and 7 responded. Beta(1, 1) "
     "prior: posterior mean response rate?"},
    {"a count relates to its whole", "We treated 30 patients and 12 weeks later were discharged. Beta(1, 1) prior: "
     "posterior mean?"},
    // Two units are two quantities: the one said once is no longer said of its pair.
    {"a new observation compared with a value", "A patient's true mean systolic pressure gets a normal prior with mean "
     "130 and sd 10 mmHg; single readings scatter around it with a known sd of 8 kPa. Her five readings this week "
     "averaged 138. What's the probability her next reading comes in above 145?"},
    {"a new observation compared with a value", "Fill weights: my prior on the mean is normal with mean 500 g and sd "
     "4 g, the process sd is known to be 3 g, and 16 bottles averaged 498.5 g. What's the probability the true mean "
     "is above 503 g?"},
    // No 0 and no word of counting: the values may still be waiting times.
    {"waiting times are never 0", "The last 4 weeks gave 2, 3, 4, 1. Gamma(3, 1) prior on the rate. What is the "
     "posterior mean rate?"},
    // The testers' wrong answers: a result named by words gathered from several of its names (1 -
    // specificity is no result here), and a share whose members are not what the name says.
    {"named whole by one name", "Sensitivity 0.8, specificity 0.9, prevalence 0.03. What is the false positive rate "
     "of the test?"},
    {"named whole by one name", "Sensitivity 90%, specificity 95%, prevalence 1%. What is the false negative rate?"},
    {"named whole by one name", "Prevalence 4%, sensitivity 0.85, specificity 0.92. What's the false-positive rate?"},
    {"a share by its members", "Prevalence is 0.5%, sensitivity 99%, specificity 97%. What fraction of positives "
     "actually have the disease?"},
    {"a share by its members", "Prevalence 8%, sensitivity 75%, specificity 95%. What share of positives actually "
     "have the condition?"},
    {"a share by its members", "Prevalence 1%, sensitivity 90%, specificity 99%. What fraction of positive patients "
     "actually have it?"},
    // Chances told of each part for one outcome, and the other one seen or asked.
    {"chances of the other outcome", "Three machines make 50%, 30% and 20% of the parts; each part passes inspection "
     "with probability 0.99, 0.97 and 0.9. A part failed inspection. Which machine most likely made it, and how "
     "likely?"},
    {"chances of the other outcome", "A test flags fraud with chance 0.9 under scheme A and 0.4 under scheme B, priors "
     "0.5 each. The test did not flag it. Posterior probability of scheme A?"},
    {"chances of the other outcome", "Suppliers X, Y and Z ship 50%, 30% and 20% of our stock; their items arrive late "
     "10%, 20% and 5% of the time. What fraction of items arrive on time?"},
    // A count of trials to come told of the other outcome; values of one scale in two units of time.
    {"chances of the other outcome", "Posterior Beta(3, 7) for the chance a seed sprouts. What's the probability that "
     "exactly 4 of the next 6 seeds fail to sprout?"},
    {"times in two units", "Each simulated delivery time has sd 2 hours. How many draws to estimate the mean within "
     "±10 minutes at 95%?"},
    // Values told otherwise than the capability takes them.
    {"a count of readings", "The type A component is 0.3 from 8 repeated readings; the type B component is 0.2 with "
     "40 degrees of freedom. Expanded uncertainty at 95%?"},
    {"a level by its risk", "Monte Carlo: one draw has sd 2. I want the mean to within 0.05 with only a 5% risk of "
     "missing it. How many draws?"},
    {"a list in reverse order", "Three readings 2.1, 2.4 and 2.2; their standard uncertainties are, in reverse order, "
     "0.1, 0.2 and 0.3. Weighted mean?"},
    // Several results of one test; times between events told as counts.
    {"several test results", "My dad had two colonoscopy screens, both negative. Sensitivity 85%, specificity 95%, "
     "prior risk 3%. Chance he has cancer?"},
    {"times are no counts", "Gamma(1, 2) prior on the hourly rate; I timed 20, 40 and 15 minute gaps between calls. "
     "Posterior mean rate?"},
    // A result of one hypothesis asked of the other.
    {"the other hypothesis", "We saw 40 successes in 90 trials. Point null p = 0.5 against a uniform prior under H1. "
     "What is the posterior probability of the null hypothesis?"},
    // The chance of the first of two states asked of the second.
    {"the second state", "Rain or shine: the outdoor event earns 80 if it shines and -20 if it rains; the indoor one "
     "earns 30 either way. At what chance of rain are the two equally good?"},
    // A summary of a distribution that no result gives.
    {"a summary not given", "Beta(3, 4) prior and 6 of 10 successes: what's the posterior skewness?"},
    {"a summary not given", "Gamma(3, 1) prior on a Poisson rate, counts 2, 4, 1. What's the kurtosis of the "
     "posterior?"},
    // A product of letters given values is asked, though their uncertainties were not read with them.
    {"a formula written", "Readings p = 3.0 and q = 4.0, independent. The standard uncertainties 0.2 and 0.1 belong "
     "to q and p respectively. What is the uncertainty of p/q?"},
    // A qualifier that makes another quantity of the same name.
    {"a qualified quantity", "Weighted mean of 20.4 ± 0.3, 20.9 ± 0.5 and 20.6 ± 0.2 (standard uncertainties): what "
     "is the reduced chi-square?"},
    {"a qualified quantity", "Half-width 0.6, rectangular. What is the expanded uncertainty?"},
    {"a qualified quantity", "Weighted mean of 4.4 ± 0.1, 4.7 ± 0.1 and 4.5 ± 0.2: what is the external "
     "uncertainty, i.e. the internal one scaled by the Birge ratio?"},
    // How two results differ, which none gives.
    {"a difference asked", "Independent normals X (mean 6, sd 1) and Y (mean 2, sd 0.5). How much larger is the "
     "exact sd of XY than the first-order sd?"},
    // An interval of another quantity than the limits are named for.
    {"an interval of another quantity", "Normal-inverse-gamma prior mu0=0, kappa0=1, alpha0=2, beta0=1, data 1, 2, "
     "3. 95% credible interval for the variance?"},
    // A joint chance asked of a capability with no joint result.
    {"a joint chance", "Three suppliers deliver 20%, 35% and 45% of our chips; 4%, 2% and 1% of their chips fail. "
     "For each supplier, what is the probability that a random chip comes from it and fails?"},
    // "None" negates a count; a one-sided level; lists told for their items out of order.
    {"none", "Prevalence 0.2, sensitivity 0.75, specificity 0.9; 4 tests, none positive. Posterior probability of "
     "disease?"},
    {"a one-sided level", "I'm a safety engineer. Beta(1, 1) prior, 0 failures in 30 demands. What is the 95% upper "
     "bound on the failure probability (one-sided)?"},
    {"a list out of order", "Uncertainty of the sum of 4.2, 3.1 and 5.5, whose standard uncertainties are 0.3, 0.2 and "
     "0.1 for the last, middle and first value?"},
    {"a list out of order", "Linear model, coefficients 2 and 3; standard deviations 0.5 and 0.1 for x2 and x1 "
     "respectively. Var y?"},
    // The count is of the other side than the event whose chance is asked.
    {"the other side", "Beta(3, 3) prior on the probability of tails, then 10 tosses with 7 heads. MAP of the tails "
     "probability?"},
    {"the other side", "Beta(3, 7) prior on the no-show rate at my clinic. Of 80 booked patients, 72 showed up. "
     "Posterior mean no-show rate?"},
    {"the other side", "Beta(2, 5) prior on the loss rate. We played 30 hands and won 21. MAP estimate of the loss "
     "rate?"},
    // One of two questions names a result the capability lacks.
    {"questions joined", "Gamma(3, 2) prior on an exponential failure rate; waiting times 1.5, 0.7 and 2.3 hours. "
     "Where is the posterior mode, and what is the posterior mean?"},
    {"a variance is no uncertainty", "x = 4.0 with standard uncertainty 0.1; y = x^3. What is the variance of y?"},
    {"a qualified quantity", "KL divergence from Beta(2, 5) to Beta(3, 3), in bits?"},
    {"a qualified quantity", "x = 4.0 with u(x) = 0.1, cubed. Squared standard uncertainty of x^3?"},
    // Values told as odds, as an aversion, or for items named B and A.
    {"told as odds", "Pre-test odds 0.25 and a likelihood ratio of 4. What are the post-test odds?"},
    {"told as an aversion", "A gamble pays 100 or 0 with equal chances. Exponential utility with risk-aversion "
     "coefficient 0.005. Certainty equivalent?"},
    {"items told B and A", "Beta(56, 446) and Beta(41, 461) are the posteriors for variants B and A respectively. "
     "Probability that A beats B?"},
    {"a twin's compound", "Beta(12, 30), 95% equal-tailed: the width of the interval?"},
    {"a level by what it leaves out", "Beta(3, 7) posterior. Highest-density interval that leaves out 20% of the "
     "probability: lower end?"},
    {"the other side", "Teacher here: 22 of my 25 students handed in homework on time. Rule of succession for the "
     "next student being late?"},
    {"a list after its symbol", "Control variate with y = 2.1, 2.9, 4.2, 4.8, 6.1 and c = 1, 2, 3, 4, 5 (known mean "
     "3). By what factor is the variance reduced?"},
    {"picked by size", "Sensitivity 0.8 and specificity 0.9: the larger likelihood ratio?"},
    {"only an input's name", "Linear model y = 2 x1 - x2, input sds 0.5 and 1.5: output standard deviation?"},
    {"a statistic of what the data are", "Gamma(2, 1) prior on an exponential rate, waiting times 1.5, 2.5 and 4: "
     "posterior mean waiting time?"},
    {"a statistic of what the data are", "Gamma(3, 1) prior on a Poisson rate, counts 2, 4 and 3: posterior mean of "
     "the time between arrivals?"},
    {"told relative to another", "Components 0.2 (5 dof) and 0.1 (8 dof): expanded uncertainty at 95%, relative to "
     "the combined uncertainty?"},
    {"the other side", "Of 200 lambs born this spring, 6 were stillborn. Rule of succession for the next lamb being "
     "born alive?"},
    {"items told in another order", "Shares of vans, cars and trucks are 20%, 50% and 30%. The chance of a breakdown "
     "is 4% for trucks, 2% for cars and 3% for vans. Overall chance of a breakdown?"},
    {"a level in words", "Beta(4, 10): eighty percent highest density interval, upper limit?"},
    {"told respectively", "A gamma prior on a Poisson rate with rate and shape equal to 3 and 6 respectively; counts 2, "
     "2, 5. Posterior mean?"},
    {"no approximation asked", "Beta(4, 6): what's its standard deviation?"},
    {"told as another quantity", "Values [4.2, 3.1] with variances [0.01, 0.04], independent. Standard uncertainty of "
     "the sum?"},
    {"told as another quantity", "Readings [5.1, 4.8, 5.0] with weights [25, 100, 50]. Weighted mean?"},
    {"told as another quantity", "Cost table [[10, 40], [20, 20]] (rows = actions, columns = states), probabilities "
     "[0.5, 0.5]. What is the EVPI?"},
    {"told as another quantity", "Payoffs [[10, 2, 4], [6, 5, 5], [3, 8, 1]]. Hurwicz criterion with weight 0.6 on the "
     "worst outcome. Which action is chosen?"},
    {"told as another quantity", "I want the full width of the 95% interval for a Monte Carlo mean to be 0.2, with "
     "per-draw sd 1.5. How many draws?"},
    {"told as another quantity", "Values [100, 120] with relative standard uncertainties of 2% and 3%. Inverse-variance "
     "weighted mean?"},
    {"a count of readings", "Uncertainty components [0.04, 0.02] from [5, 11] readings respectively. Effective degrees "
     "of freedom?"},
    {"one unit", "Lengths [2.10, 1.35] m with standard uncertainties [4, 3] mm. Standard uncertainty of the total "
     "length?"},
    {"one unit", "Payoffs [[40, -10], [15, 12]] in thousands of dollars, probabilities [0.6, 0.4]. What is the "
     "expected payoff of the best action, in dollars?"},
    {"a utility of the story's form", "Wealth outcomes [50, 150] with probabilities [0.5, 0.5] and u(w) = sqrt(w). "
     "Certainty equivalent?"},
    {"inputs told correlated", "x = 4.0 ± 0.2 and y = 1.5 ± 0.1 are strongly correlated. What is u(x*y)?"},
    // The sure amount's names say "wealth", but no expectation; nor do any of this capability's say "average".
    {"an expectation asked", "Wealth outcomes [50, 150] with probabilities [0.5, 0.5] and log utility. Average "
     "wealth?"},
    // Neither multiplied nor added unasked; the plain mean is no weighted one.
    {"an operation told", "A resistor reads 100 ohm with standard uncertainty 0.5 ohm; another reads 220 ohm with 1.2 "
     "ohm. What is the uncertainty?"},
    {"an operation told", "Values [4.0, 2.0] with standard uncertainties [0.2, 0.1]. What is the uncertainty?"},
    {"a weighting told", "Values [10.0, 8.0] with uncertainties [0.2, 0.5]. Uncertainty of the average of the two?"},
    // A result of another input than the one named: the primary S1, the whole variance.
    {"the input of the result", "Ishigami function with a = 7, b = 0.05: what is the second input's total index?"},
    {"the input of the result", "Ishigami function at a = 7, b = 0.1: how much variance is due to x2 alone?"},
    // A quantity asked by its own word; a unit asked at the end; symbols as written; another method.
    {"a quantity by its word", "Prior N(0, 1), sigma 3, n 10, sample mean 1.2, threshold 2. Predictive variance of "
     "the next observation?"},
    {"a quantity by its word", "Normal-inverse-gamma prior mu0=0, kappa0=1, alpha0=3, beta0=2; data 0.2, 1.1, 0.7. "
     "Posterior mean of sigma?"},
    {"one unit", "Type B: triangular, +/- 2.5 mg, standard uncertainty in grams?"},
    {"symbols as written", "b = 4 ± 0.2 and a = 10 ± 0.3: u(a/b)?"},
    {"symbols as written", "Prior N(20, 5^2) for mu, sigma^2 = 9 known, n = 6, sample mean 22. Posterior mean?"},
    {"another method", "Gauss-Legendre rule with 3 nodes: weights?"},
    {"another method", "X ~ N(1, 0.2^2). Y = X^2. Exact mean of Y?"},
    {"results listed, the first unread", "Log utility, outcomes [200, 800], probabilities [0.5, 0.5]: expected value "
     "and certainty equivalent."},
    {"a value told relative to another", "x = 5.0, u(x) = 3% of x. uncertainty of ln(x)?"},
    {"a value told relative to another", "H0: mu = 5 vs H1: mu ~ N(5, 1^2), sigma 1 known, n = 9; the sample mean "
     "came out 0.4 above the null value. BF10?"},
    // BF10 alone, asked for H0 over H1; and the labels' values read the other way round.
    {"a factor asked the other way", "38 out of 60 patients responded. What is the Bayes factor for H0: p = 0.5 "
     "against H1: p = 0.7?"},
    {"hypotheses as labelled", "We had 8 failures in 50 runs. Compare H0: failure probability 0.1 vs H1: failure "
     "probability 0.2. BF10?"},
    {"a fair coin is the null", "58 heads in 100 flips. H0: p = 0.5 against a uniform prior on p under H1. With equal "
     "prior odds, what's the posterior probability that the coin is fair?"},
    // Two thresholds, one input: neither is the other said again.
    {"a value said again", "Our yield must stay above 60%. Of 40 runs, 30 met spec; Beta(1, 1) prior on the yield. "
     "What is the posterior probability that the yield is below 65%?"},
    // "It" stands for an interval the question never calls by a capability's name.
    {"a pronoun for the capability named", "Of 50 bolts tested, 3 failed, and we want a 90% interval for the "
     "failure rate. What is it?"},
    // The first listed is of H0, which the answer would not lead with.
    {"results listed, each of its hypothesis", "BF10 = 4, prior 0.5: posterior of H0 and posterior of H1."},
    {"a normal's mean is no spread", "H0: mu = 0 vs H1: mu ~ N(0, tau^2) with tau twice sigma; sigma = 1 known, "
     "n = 10, sample mean 0.5. BF10?"},
    {"an expanded uncertainty is no standard one", "y = x^3 where x = 2.0 ± 0.1 (expanded, k = 2). Standard "
     "uncertainty of y?"},
};

class PrincipleRefuses : public testing::TestWithParam<Refused> {};

TEST_P(PrincipleRefuses, Unanswered) {
    const Refused& c = GetParam();
    const quorin::JsonValue r = quorin::ask_question(bayes::model_engine(), c.question);
    SCOPED_TRACE(c.principle);
    EXPECT_NE(member(r, "outcome"), "\"SOLVED\"") << quorin::json_write(r);
}

INSTANTIATE_TEST_SUITE_P(Table, PrincipleRefuses, testing::ValuesIn(kRefused));

// The capability a story's structure chooses, though a word of the story still keeps it from being
// answered (the reply then names the capability to solve it from).
struct Chosen {
    const char* principle;
    const char* question;
    const char* key;
};

void PrintTo(const Chosen& c, std::ostream* os) { *os << c.question; }

const Chosen kChosen[] = {
    {"three sources are no single prior", "Teaching example: a bag is one of three types, with prior probabilities "
     "0.5, 0.3 and 0.2. The chance of drawing a red ball is 0.1 from a type 1 bag, 0.4 from type 2 and 0.8 from type "
     "3. One ball is drawn and it is red. Find the posterior probability of each type.", "discrete_bayes_posterior"},
    {"the family named", "I keep a tally of how many calves get scours each week on my farm. I'd started with a gamma "
     "prior on the weekly rate with shape 3 and rate 1, and the last 6 weeks gave 2, 0, 4, 1, 3, 2. After updating, "
     "what's the average weekly rate and its standard deviation?", "gamma_poisson_posterior"},
};

class PrincipleChooses : public testing::TestWithParam<Chosen> {};

TEST_P(PrincipleChooses, TheCapability) {
    const Chosen& c = GetParam();
    const quorin::JsonValue r = quorin::ask_question(bayes::model_engine(), c.question);
    SCOPED_TRACE(c.principle);
    EXPECT_EQ(member(r, "capability"), std::string("\"") + c.key + "\"");
}

INSTANTIATE_TEST_SUITE_P(Table, PrincipleChooses, testing::ValuesIn(kChosen));

}  // namespace
