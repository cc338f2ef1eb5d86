// The inference capabilities end to end: request JSON in, answer JSON out, through the
// engine's JSON solve on the built-in model. Every worked example answers SOLVED
// with its stated outputs to 12 significant digits; every quoted refusal comes back as
// INVALID_INPUT with the capability's name before it.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/solve_json_fixture.hpp"

namespace bayes {
namespace {

using solve_json_test::solve;

// One output the answer must hold. expect_solved pairs these with the answer's "values" by
// position, so a case must list its outputs in the order the engine writes them.
struct Expected {
    const char* symbol;
    // An empty optional demands a JSON null, not a zero. It is needed with zero trials, where the
    // mle would be 0/0 and has no value, while the posterior mean still follows from the prior.
    std::optional<double> value;  // nullopt: null
};

// A request and the outputs it must give. The request is a raw string literal, so it lives as long
// as the program and nothing here owns it. Its input numbers are written as JSON strings.
struct SolvedRequest {
    const char* request;
    std::vector<Expected> values;
};

// Returns void because gtest's ASSERT macros leave the function with a bare return. A failed
// ASSERT therefore ends this helper, not the test that called it, and the remaining cases still
// run.
void expect_solved(const char* request, const std::vector<Expected>& values) {
    SCOPED_TRACE(request);
    // Kept in a local for the whole function, because outcome and got below are pointers obtained
    // from it.
    quorin::JsonValue answer = solve(request);
    const quorin::JsonValue* outcome = answer.find("outcome");
    ASSERT_TRUE(outcome && outcome->is_string());
    // A refusal need not carry the outputs, so there is no point in going on. Printing the whole
    // answer shows the refusal's message in the test log.
    ASSERT_EQ(outcome->text(), "SOLVED") << quorin::json_write(answer);
    const quorin::JsonValue* got = answer.find("values");
    ASSERT_TRUE(got && got->is_array());
    // Equal sizes make the indexing below valid. They also catch an additional output in the
    // answer, which the loop over the expected values would pass over.
    ASSERT_EQ(got->items().size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        // An entry is itself an array with the symbol first and the value second. Whatever follows
        // those two is not compared here.
        const quorin::JsonValue& triple = got->items()[i];
        EXPECT_EQ(triple.items()[0].text(), values[i].symbol);
        const quorin::JsonValue& v = triple.items()[1];
        if (!values[i].value) {
            EXPECT_TRUE(v.is_null()) << values[i].symbol;
        } else {
            // The type is settled before as_f64 is dereferenced on the next line.
            ASSERT_TRUE(v.is_number()) << values[i].symbol;
            // Exact equality works because both sides hold the same decimal of 12 significant
            // digits, which gives the same double. For example, 9/14 = 0.64285714285714... must be
            // listed as 0.642857142857; listing more digits would make the comparison fail.
            EXPECT_EQ(*v.as_f64(), *values[i].value) << values[i].symbol << " = " << v.text();
        }
    }
}

// The conjugate updates can be checked by hand. Prior (2, 2) with 7 successes in 10 trials gives 2
// + 7 = 9 and 2 + 10 - 7 = 5, so the mean is 9/14 and the mode (9 - 1)/(14 - 2) = 2/3. Gamma prior
// (2, 1) with counts 3, 5, 4 gives shape 2 + 12 = 14 and rate 1 + 3 = 4. The Jeffreys case 7 of 50
// adds one half to both counts, so its mean is 7.5/51.
TEST(BetaBinomialIntervalsSolveJson, WorkedExamples) {
    // Several cases have closed forms. Under a uniform prior the 5 possible counts in 4 future
    // trials are equally likely, so exactly 2 has probability 0.2 and at most 2 has 0.6. Gamma(1,
    // 1) at level 0.9 gives -ln 0.95, -ln 0.05 and ln 2. Jeffreys with 20 of 20 expects an upper
    // limit of exactly 1, not the upper quantile of Beta(20.5, 0.5), which lies below 1. The
    // Beta(3, 9) credible interval leaves out the level, so its limits also depend on the default.
    const std::vector<SolvedRequest> cases = {
        {R"({"key":"beta_binomial_posterior","inputs":{"alpha":"2","beta":"2","successes":"7","trials":"10"}})",
         {{"post_alpha", 9.0},
          {"post_beta", 5.0},
          {"posterior_mean", 0.642857142857},
          {"posterior_variance", 0.015306122449},
          {"posterior_sd", 0.123717914826}}},
        {R"({"key":"beta_binomial_evidence","inputs":{"alpha":"1","beta":"1","successes":"3","trials":"12"}})",
         {{"marginal_likelihood", 0.0769230769231}, {"log_marginal_likelihood", -2.56494935746}}},
        {R"({"key":"map_beta_binomial","inputs":{"alpha":"2","beta":"2","successes":"7","trials":"10"}})",
         {{"map", 0.666666666667}, {"mle", 0.7}, {"posterior_mean", 0.642857142857}}},
        {R"({"key":"map_beta_binomial","inputs":{"alpha":"1.5","beta":"1.5","successes":"0","trials":"0"}})",
         {{"map", 0.5}, {"mle", std::nullopt}, {"posterior_mean", 0.5}}},
        {R"({"key":"beta_binomial_predictive","inputs":{"alpha":"1","beta":"1","future_trials":"4","future_successes":"2"}})",
         {{"probability", 0.2}, {"prob_at_most", 0.6}, {"prob_more", 0.4}, {"predictive_mean", 2.0}}},
        {R"({"key":"beta_binomial_predictive","inputs":{"alpha":"8","beta":"4","future_trials":"5","future_successes":"3"}})",
         {{"probability", 0.274725274725},
          {"prob_at_most", 0.516483516484},
          {"prob_more", 0.483516483516},
          {"predictive_mean", 3.33333333333}}},
        {R"({"key":"beta_posterior_tail_probability","inputs":{"alpha":"1","beta":"1","threshold":"0.3"}})",
         {{"prob_above", 0.7}, {"prob_below", 0.3}}},
        {R"({"key":"beta_posterior_tail_probability","inputs":{"alpha":"1","beta":"1","threshold":"0.6","successes":"7","trials":"10"}})",
         {{"prob_above", 0.7037157376}, {"prob_below", 0.2962842624}}},
        {R"({"key":"ab_test_probability_beta","inputs":{"alpha_a":"1","beta_a":"1","alpha_b":"1","beta_b":"1"}})",
         {{"prob_a_greater", 0.5}, {"prob_b_greater", 0.5}}},
        {R"({"key":"ab_test_probability_beta","inputs":{"alpha_a":"21","beta_a":"81","alpha_b":"31","beta_b":"71"}})",
         {{"prob_a_greater", 0.0523968966476}, {"prob_b_greater", 0.947603103352}}},
        {R"({"key":"rule_of_succession","inputs":{"successes":"7","trials":"10"}})",
         {{"p_next", 0.666666666667}, {"mle", 0.7}}},
        {R"({"key":"rule_of_succession","inputs":{"successes":"0","trials":"0"}})",
         {{"p_next", 0.5}, {"mle", std::nullopt}}},
        {R"({"key":"beta_credible_interval","inputs":{"alpha":"1","beta":"1","level":"0.9"}})",
         {{"lower", 0.05}, {"upper", 0.95}, {"median", 0.5}}},
        {R"({"key":"beta_credible_interval","inputs":{"alpha":"3","beta":"9"}})",
         {{"lower", 0.0602177341729}, {"upper", 0.51775585236}, {"median", 0.235785526636}}},
        {R"({"key":"beta_binomial_credible_interval","inputs":{"alpha":"1","beta":"1","successes":"0","trials":"0","level":"0.9"}})",
         {{"post_alpha", 1.0}, {"post_beta", 1.0}, {"lower", 0.05}, {"upper", 0.95}}},
        {R"({"key":"beta_binomial_credible_interval","inputs":{"alpha":"2","beta":"2","successes":"7","trials":"10","level":"0.95"}})",
         {{"post_alpha", 9.0}, {"post_beta", 5.0}, {"lower", 0.385738338249}, {"upper", 0.86142066111}}},
        {R"({"key":"gamma_credible_interval","inputs":{"shape":"1","rate":"1","level":"0.9"}})",
         {{"lower", 0.0512932943876}, {"upper", 2.99573227355}, {"median", 0.69314718056}}},
        {R"({"key":"gamma_credible_interval","inputs":{"shape":"3","rate":"0.5","level":"0.9"}})",
         {{"lower", 1.63538289433}, {"upper", 12.5915872437}, {"median", 5.34812062745}}},
        {R"({"key":"gamma_poisson_credible_interval","inputs":{"shape":"1","rate":"1","counts":"0","level":"0.9"}})",
         {{"post_shape", 1.0}, {"post_rate", 2.0}, {"lower", 0.0256466471938}, {"upper", 1.49786613678}}},
        {R"({"key":"gamma_poisson_credible_interval","inputs":{"shape":"2","rate":"1","counts":"3, 5, 4","level":"0.95"}})",
         {{"post_shape", 14.0}, {"post_rate", 4.0}, {"lower", 1.91348256908}, {"upper", 5.55759897954}}},
        {R"({"key":"beta_hdi","inputs":{"alpha":"2","beta":"2","level":"0.5"}})",
         {{"lower", 0.326351822333}, {"upper", 0.673648177667}, {"width", 0.347296355334}}},
        {R"({"key":"beta_hdi","inputs":{"alpha":"3","beta":"9","level":"0.95"}})",
         {{"lower", 0.0405551664084}, {"upper", 0.483723659323}, {"width", 0.443168492915}}},
        {R"({"key":"gamma_hdi","inputs":{"shape":"5","rate":"2","level":"0.95"}})",
         {{"lower", 0.603480050997}, {"upper", 4.71510849128}, {"width", 4.11162844028}}},
        {R"({"key":"gamma_hdi","inputs":{"shape":"1.5","rate":"1","level":"0.95"}})",
         {{"lower", 0.0015796647118}, {"upper", 3.90841724327}, {"width", 3.90683757856}}},
        {R"({"key":"jeffreys_interval","inputs":{"successes":"7","trials":"50","level":"0.95"}})",
         {{"lower", 0.0648717011505}, {"upper", 0.255325028156}, {"posterior_mean", 0.147058823529}}},
        {R"({"key":"jeffreys_interval","inputs":{"successes":"20","trials":"20","level":"0.9"}})",
         {{"lower", 0.909523573462}, {"upper", 1.0}, {"posterior_mean", 0.97619047619}}},
    };
    for (const SolvedRequest& c : cases) expect_solved(c.request, c.values);
}

// A request that must be turned down, with the complete message expected back.
struct RefusedRequest {
    const char* request;
    // Holds the capability's title, a colon and the reason. It is compared as a whole, so
    // rewording either the title or the reason means editing this table too.
    const char* message;
};

TEST(BetaBinomialIntervalsSolveJson, RefusalsCarryTheCapabilityName) {
    // Some cases break two rules and so fix the order of the checks: 9 successes in 5 trials with
    // level 2 must complain about the successes, not the level. Others sit on a limit: the MAP
    // case has alpha + k = 1 + 0, which meets the boundary condition alpha + k <= 1. The value
    // 1e12 is a whole number, so it passes that check and is stopped by the cap of 1000000. In the
    // last case the scale is 1e300 / 1e-300 = 1e600, far above the largest double, about 1.8e308.
    const RefusedRequest cases[] = {
        {R"({"key":"beta_binomial_posterior","inputs":{"alpha":"2","beta":"2","successes":"12","trials":"10"}})",
         "Beta-binomial conjugate posterior: successes cannot exceed trials."},
        {R"({"key":"beta_binomial_posterior","inputs":{"alpha":"-1","beta":"2","successes":"1","trials":"2"}})",
         "Beta-binomial conjugate posterior: alpha must be positive."},
        {R"({"key":"map_beta_binomial","inputs":{"alpha":"1","beta":"1","successes":"0","trials":"10"}})",
         "MAP estimate of a proportion (beta-binomial): the posterior mode lies on the boundary (alpha + k <= 1 "
         "or beta + n - k <= 1): no interior MAP."},
        {R"({"key":"beta_binomial_predictive","inputs":{"alpha":"1","beta":"1","future_trials":"3","future_successes":"4"}})",
         "Beta-binomial predictive probability of future successes: future successes cannot exceed future trials."},
        {R"({"key":"beta_binomial_predictive","inputs":{"alpha":"1","beta":"1","future_trials":"1000000000000","future_successes":"2"}})",
         "Beta-binomial predictive probability of future successes: the number of future trials must be at most "
         "1000000."},
        {R"({"key":"beta_posterior_tail_probability","inputs":{"alpha":"1","beta":"1","threshold":"1.5"}})",
         "Posterior probability that a proportion exceeds a threshold: the threshold must be strictly between 0 and "
         "1."},
        {R"({"key":"ab_test_probability_beta","inputs":{"alpha_a":"1","beta_a":"1","alpha_b":"3.5","beta_b":"1"}})",
         "A/B test: probability that B beats A (beta posteriors): alpha_b must be a whole number >= 1."},
        {R"({"key":"ab_test_probability_beta","inputs":{"alpha_a":"1","beta_a":"1","alpha_b":"1e12","beta_b":"1"}})",
         "A/B test: probability that B beats A (beta posteriors): alpha_b must be at most 1000000."},
        {R"({"key":"rule_of_succession","inputs":{"successes":"12","trials":"10"}})",
         "Laplace's rule of succession: successes cannot exceed trials."},
        {R"({"key":"beta_credible_interval","inputs":{"alpha":"1","beta":"1","level":"95"}})",
         "Equal-tailed credible interval of a beta distribution: the credibility level must be strictly between 0 "
         "and 1 (0.95 for 95%)."},
        {R"({"key":"beta_binomial_credible_interval","inputs":{"alpha":"1","beta":"1","successes":"5","trials":"3","level":"2"}})",
         "Credible interval for a binomial proportion (beta prior): successes cannot exceed trials."},
        {R"({"key":"gamma_credible_interval","inputs":{"shape":"1","rate":"0"}})",
         "Equal-tailed credible interval of a gamma distribution: the rate must be positive."},
        {R"({"key":"gamma_poisson_credible_interval","inputs":{"shape":"1","rate":"1","counts":"2.5"}})",
         "Credible interval for a Poisson rate: Poisson counts must be whole numbers >= 0."},
        {R"({"key":"gamma_poisson_credible_interval","inputs":{"shape":"0","rate":"1","counts":"1"}})",
         "Credible interval for a Poisson rate: the prior shape must be positive."},
        {R"({"key":"beta_hdi","inputs":{"alpha":"1","beta":"2"}})",
         "Highest-density interval of a beta distribution: the highest-density interval is computed for unimodal "
         "Beta with alpha > 1 and beta > 1."},
        {R"({"key":"gamma_hdi","inputs":{"shape":"1","rate":"1"}})",
         "Highest-density interval of a gamma distribution: the highest-density interval is computed for a "
         "unimodal gamma with shape > 1."},
        {R"({"key":"jeffreys_interval","inputs":{"successes":"9","trials":"5","level":"2"}})",
         "Jeffreys interval for a binomial proportion: successes cannot exceed trials."},
        // Limits beyond the largest double: a refusal that says why and names the inputs, not an
        // engine defect.
        {R"({"key":"gamma_credible_interval","inputs":{"shape":"1e300","rate":"1e-300"}})",
         "Equal-tailed credible interval of a gamma distribution: the inputs are too extreme to compute with: "
         "lower comes out infinite (because shape is 1e+300, too large; rate is 1e-300, too small)."},
    };
    // The checks stand in the test body itself, so a failed ASSERT here ends the test and skips
    // the cases after it, unlike in expect_solved.
    for (const RefusedRequest& c : cases) {
        SCOPED_TRACE(c.request);
        quorin::JsonValue answer = solve(c.request);
        // Guards the dereference that follows, since find gives a null pointer for a key that is
        // not there.
        ASSERT_TRUE(answer.find("outcome"));
        // EXPECT rather than ASSERT, so that the message is still compared when the outcome is
        // wrong.
        EXPECT_EQ(answer.find("outcome")->text(), "INVALID_INPUT") << quorin::json_write(answer);
        ASSERT_TRUE(answer.find("message"));
        EXPECT_EQ(answer.find("message")->text(), c.message);
    }
}

// Compares two answers with each other instead of with fixed numbers. The numbers for 7 of 50 at
// level 0.95 are already held by a case in WorkedExamples, so together the two tests tie the
// default to 0.95.
TEST(BetaBinomialIntervalsSolveJson, LeftOutLevelEqualsTheDefault) {
    quorin::JsonValue a = solve(R"({"key":"jeffreys_interval","inputs":{"successes":"7","trials":"50"}})");
    quorin::JsonValue b =
        solve(R"({"key":"jeffreys_interval","inputs":{"successes":"7","trials":"50","level":"0.95"}})");
    // Comparing the written JSON covers symbols, order and numbers in one step. The rest of the
    // answer is left out of the comparison.
    EXPECT_EQ(quorin::json_write(*a.find("values")), quorin::json_write(*b.find("values")));
}

}  // namespace
}  // namespace bayes
