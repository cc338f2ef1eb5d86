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
    {"whole answer", "A screening test has 88% sensitivity and 93% specificity, and about 5% of the patients we screen "
     "have the disease. If a patient tests negative, how sure can we be that they're disease-free?"},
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
