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
    // A prior the capability cannot take: never answered under another prior than the one stated.
    {"flat prior", "Jeffreys interval for 7 successes out of 20 trials with a flat prior"},
    {"flat prior", "7 successes out of 20 trials with a flat prior: 95% interval"},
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
};

class PrincipleRefuses : public testing::TestWithParam<Refused> {};

TEST_P(PrincipleRefuses, Unanswered) {
    const Refused& c = GetParam();
    const quorin::JsonValue r = quorin::ask_question(bayes::model_engine(), c.question);
    SCOPED_TRACE(c.principle);
    EXPECT_NE(member(r, "outcome"), "\"SOLVED\"") << quorin::json_write(r);
}

INSTANTIATE_TEST_SUITE_P(Table, PrincipleRefuses, testing::ValuesIn(kRefused));

}  // namespace
