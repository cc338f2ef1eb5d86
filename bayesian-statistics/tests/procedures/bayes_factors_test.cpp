// The entries of src/procedures/bayes_factors.cpp called directly with argument dicts.
#include "procedures/prelude.hpp"

namespace bayes {
namespace {

// Expected values: gen/closed_forms.py, Bayes factors: the textbook forms in mpmath at 40 digits, rounded
// to the 12 digits the entries keep (the script reads this table and checks every row).
TEST(BayesFactorEntries, StatedCases) {
    run_solved({
        {"simple",
         bayes_factor_binomial_simple,
         {{"successes", V(1)}, {"trials", V(1)}, {"p0", V(0.5)}, {"p1", V(0.8)}},
         {{"bf10", 1.6}, {"log10_bf10", 0.204119982656}, {"posterior_h1", 0.615384615385}}},
        {"simple 14 of 20",
         bayes_factor_binomial_simple,
         {{"successes", V(14)}, {"trials", V(20)}, {"p0", V(0.5)}, {"p1", V(0.7)}},
         {{"bf10", 5.18441790453}, {"log10_bf10", 0.714700001797}, {"posterior_h1", 0.838303294597}}},
        {"simple equal",
         bayes_factor_binomial_simple,
         {{"successes", V(3)}, {"trials", V(9)}, {"p0", V(0.4)}, {"p1", V(0.4)}},
         {{"bf10", 1.0}, {"log10_bf10", 0.0}, {"posterior_h1", 0.5}}},
        // B(2, 1) / (B(1, 1) 0.5) is exactly 1: its logarithm is 0, not the 3.3e-16 that the
        // log-gammas leave in doubles (lgamma(3) lies one rounding step below ln 2).
        {"point null",
         bayes_factor_point_null_binomial,
         {{"successes", V(1)}, {"trials", V(1)}, {"p0", V(0.5)}},
         {{"bf10", 1.0}, {"bf01", 1.0}, {"log10_bf10", 0.0}, {"posterior_h1", 0.5}}},
        {"point null 2 of 2",
         bayes_factor_point_null_binomial,
         {{"successes", V(2)}, {"trials", V(2)}, {"p0", V(0.5)}},
         {{"bf10", 1.33333333333}, {"bf01", 0.75}, {"log10_bf10", 0.124938736608}, {"posterior_h1", 0.571428571429}}},
        // log10_bf10 is -0.03950554455425169 (mpmath), a hair past the midpoint of two 12-digit
        // values: the entry's doubles (good to 1e-11 of the logarithm) give ...5424713, kept.
        {"point null 60 of 100",
         bayes_factor_point_null_binomial,
         {{"successes", V(60)}, {"trials", V(100)}, {"p0", V(0.5)}},
         {{"bf10", 0.913049778488},
          {"bf01", 1.09523053788},
          {"log10_bf10", -0.0395055445542},
          {"posterior_h1", 0.477274448765}}},
        {"point null beta 2 2",
         bayes_factor_point_null_binomial,
         {{"successes", V(9)}, {"trials", V(20)}, {"p0", V(0.25)}, {"alpha", V(2.0)}, {"beta", V(2.0)}},
         {{"bf10", 2.50393380516},
          {"bf01", 0.399371580007},
          {"log10_bf10", 0.398622843535},
          {"posterior_h1", 0.714606480714}}},
        {"point null defaults given",
         bayes_factor_point_null_binomial,
         {{"successes", V(2)}, {"trials", V(2)}, {"p0", V(0.5)}, {"alpha", V(1.0)}, {"beta", V(1.0)}},
         {{"bf10", 1.33333333333}, {"bf01", 0.75}, {"log10_bf10", 0.124938736608}, {"posterior_h1", 0.571428571429}}},
        {"normal mean",
         bayes_factor_normal_mean,
         {{"sample_mean", V(0.0)}, {"n", V(1)}, {"sigma", V(1.0)}, {"mu0", V(0.0)}, {"prior_sd", V(1.0)}},
         {{"bf10", 0.707106781187},
          {"bf01", 1.41421356237},
          {"log10_bf10", -0.150514997832},
          {"posterior_h1", 0.414213562373}}},
        {"normal mean 101.2",
         bayes_factor_normal_mean,
         {{"sample_mean", V(101.2)}, {"n", V(50)}, {"sigma", V(10.0)}, {"mu0", V(100.0)}, {"prior_sd", V(5.0)}},
         {{"bf10", 0.379837591128},
          {"bf01", 2.63270414345},
          {"log10_bf10", -0.420402056946},
          {"posterior_h1", 0.275277027942}}},
        {"normal mean 0.5",
         bayes_factor_normal_mean,
         {{"sample_mean", V(0.5)}, {"n", V(25)}, {"sigma", V(2.0)}, {"mu0", V(0.0)}, {"prior_sd", V(1.0)}},
         {{"bf10", 0.728323941534},
          {"bf01", 1.37301541659},
          {"log10_bf10", -0.137675413642},
          {"posterior_h1", 0.421404763327}}},
        {"from bf",
         posterior_from_bayes_factor,
         {{"bayes_factor", V(6.0)}, {"prior", V(0.5)}},
         {{"posterior", 0.857142857143}, {"posterior_odds", 6.0}, {"posterior_h0", 0.142857142857}}},
        {"from bf default prior",
         posterior_from_bayes_factor,
         {{"bayes_factor", V(3.0)}},
         {{"posterior", 0.75}, {"posterior_odds", 3.0}, {"posterior_h0", 0.25}}},
        {"from bf 0.2 0.3",
         posterior_from_bayes_factor,
         {{"bayes_factor", V(0.2)}, {"prior", V(0.3)}},
         {{"posterior", 0.0789473684211}, {"posterior_odds", 0.0857142857143}, {"posterior_h0", 0.921052631579}}},
        {"from bf 1",
         posterior_from_bayes_factor,
         {{"bayes_factor", V(1.0)}, {"prior", V(0.2)}},
         {{"posterior", 0.2}, {"posterior_odds", 0.25}, {"posterior_h0", 0.8}}},
        {"models",
         posterior_model_probabilities,
         {{"log_evidences", floats({-1, -1})}},
         {List("posterior", {0.5, 0.5}), Int("best_model", 1), {"best_probability", 0.5}}},
        {"models three",
         posterior_model_probabilities,
         {{"log_evidences", floats({-10, -10, -10})}},
         {List("posterior", {0.333333333333, 0.333333333333, 0.333333333333}),
          Int("best_model", 1),
          {"best_probability", 0.333333333333}}},
        {"models priors",
         posterior_model_probabilities,
         {{"log_evidences", floats({-100, -101})}, {"priors", floats({0.3, 0.7})}},
         {List("posterior", {0.538101526224, 0.461898473776}),
          Int("best_model", 1),
          {"best_probability", 0.538101526224}}},
        {"models zero prior",
         posterior_model_probabilities,
         {{"log_evidences", floats({-5, -3})}, {"priors", floats({1, 0})}},
         {List("posterior", {1.0, 0.0}), Int("best_model", 1), {"best_probability", 1.0}}},
        {"models far apart",
         posterior_model_probabilities,
         {{"log_evidences", floats({-1000, -1})}},
         {List("posterior", {0.0, 1.0}), Int("best_model", 2), {"best_probability", 1.0}}},
        {"models positive",
         posterior_model_probabilities,
         {{"log_evidences", floats({3, 3})}},
         {List("posterior", {0.5, 0.5}), Int("best_model", 1), {"best_probability", 0.5}}},
    });
}

TEST(BayesFactorEntries, Refusals) {
    run_refused({
        {"too many",
         bayes_factor_binomial_simple,
         {{"successes", V(5)}, {"trials", V(3)}, {"p0", V(0.0)}, {"p1", V(0.5)}},
         "successes cannot exceed trials"},
        {"trials 0",
         bayes_factor_binomial_simple,
         {{"successes", V(-1)}, {"trials", V(0)}, {"p0", V(0.5)}, {"p1", V(0.5)}},
         "the number of trials must be a whole number >= 1"},
        {"p0 0",
         bayes_factor_binomial_simple,
         {{"successes", V(1)}, {"trials", V(3)}, {"p0", V(0.0)}, {"p1", V(1.0)}},
         "p0 must be strictly between 0 and 1"},
        {"p1 1",
         bayes_factor_binomial_simple,
         {{"successes", V(1)}, {"trials", V(3)}, {"p0", V(0.5)}, {"p1", V(1.0)}},
         "p1 must be strictly between 0 and 1"},
        {"point null p0 first",
         bayes_factor_point_null_binomial,
         {{"successes", V(1)}, {"trials", V(3)}, {"p0", V(1.0)}, {"alpha", V(0.0)}},
         "p0 must be strictly between 0 and 1"},
        {"point null alpha",
         bayes_factor_point_null_binomial,
         {{"successes", V(1)}, {"trials", V(3)}, {"p0", V(0.5)}, {"alpha", V(0.0)}, {"beta", V(-1.0)}},
         "alpha must be positive"},
        {"point null beta",
         bayes_factor_point_null_binomial,
         {{"successes", V(1)}, {"trials", V(3)}, {"p0", V(0.5)}, {"beta", V(-1.0)}},
         "beta must be positive"},
        {"normal sigma",
         bayes_factor_normal_mean,
         {{"sample_mean", V(1.0)}, {"n", V(5)}, {"sigma", V(-10.0)}, {"mu0", V(0.0)}, {"prior_sd", V(0.0)}},
         "sigma must be positive"},
        {"normal n",
         bayes_factor_normal_mean,
         {{"sample_mean", V(1.0)}, {"n", V(0)}, {"sigma", V(1.0)}, {"mu0", V(0.0)}, {"prior_sd", V(1.0)}},
         "the sample size must be a whole number >= 1"},
        {"normal prior sd last",
         bayes_factor_normal_mean,
         {{"sample_mean", V(1.0)}, {"n", V(3)}, {"sigma", V(1.0)}, {"mu0", V(0.0)}, {"prior_sd", V(0.0)}},
         "the prior standard deviation must be positive"},
        {"bf negative",
         posterior_from_bayes_factor,
         {{"bayes_factor", V(-2.0)}, {"prior", V(1.5)}},
         "a Bayes factor must be positive"},
        {"bf 0", posterior_from_bayes_factor, {{"bayes_factor", V(0.0)}}, "a Bayes factor must be positive"},
        {"bf infinite",
         posterior_from_bayes_factor,
         {{"bayes_factor", V(kInf)}},
         "the Bayes factor must be a finite number"},
        {"bf prior 1",
         posterior_from_bayes_factor,
         {{"bayes_factor", V(2.0)}, {"prior", V(1.0)}},
         "the prior probability of H1 must be strictly between 0 and 1"},
        {"models single",
         posterior_model_probabilities,
         {{"log_evidences", floats({-1})}},
         "the log marginal likelihoods needs at least 2 values"},
        {"models sum",
         posterior_model_probabilities,
         {{"log_evidences", floats({-100, -101})}, {"priors", floats({0.3, 0.8})}},
         "the prior model probabilities must sum to 1 (they sum to 1.1)"},
        {"models length",
         posterior_model_probabilities,
         {{"log_evidences", floats({-1, -2})}, {"priors", floats({0.3, 0.3, 0.4})}},
         "the prior model probabilities must have 2 values (one per entry of the other list)"},
        {"models negative prior",
         posterior_model_probabilities,
         {{"log_evidences", floats({-1, -2})}, {"priors", floats({1.5, -0.5})}},
         "the prior model probabilities must not be negative"},
    });
}

// Expected values: gen/closed_forms.py, Bayes factors: the textbook forms in mpmath at 40 digits, rounded
// to the 12 digits the entries keep (the script reads this table and checks every row).
// Bayes factors beyond the largest double: the factor is reported as its limit,
// positive infinity, beside its exact logarithm, and the posterior probability keeps its
// exact value (here a subnormal number) instead of the procedure failing with Overflow.
TEST(BayesFactorEntries, FactorsBeyondTheDoubleRange) {
    run_solved({
        {"2000 of 2000",
         bayes_factor_binomial_simple,
         {{"successes", V(2000)}, {"trials", V(2000)}, {"p0", V(0.5)}, {"p1", V(0.9)}},
         {{"bf10", kInf}, {"log10_bf10", 510.545010207}, {"posterior_h1", 1.0}}},
        {"0 of 2000",
         bayes_factor_binomial_simple,
         {{"successes", V(0)}, {"trials", V(2000)}, {"p0", V(0.5)}, {"p1", V(0.9)}},
         {{"bf10", 0.0}, {"log10_bf10", -1397.94000867}, {"posterior_h1", 0.0}}},
        {"0 of 447",
         bayes_factor_binomial_simple,
         {{"successes", V(0)}, {"trials", V(447)}, {"p0", V(0.5)}, {"p1", V(0.9)}},
         {{"bf10", 3.63419362147e-313}, {"log10_bf10", -312.439591938}, {"posterior_h1", 3.63419362147e-313}}},
        {"point null 0 of 2000",
         bayes_factor_point_null_binomial,
         {{"successes", V(0)}, {"trials", V(2000)}, {"p0", V(0.9)}},
         {{"bf10", kInf}, {"bf01", 0.0}, {"log10_bf10", 1996.69875291}, {"posterior_h1", 1.0}}},
        {"normal mean 60",
         bayes_factor_normal_mean,
         {{"sample_mean", V(60.0)}, {"n", V(1)}, {"sigma", V(1.0)}, {"mu0", V(0.0)}, {"prior_sd", V(1.0)}},
         {{"bf10", kInf}, {"bf01", 0.0}, {"log10_bf10", 390.714518715}, {"posterior_h1", 1.0}}},
        // Prior odds times the factor overflow: the posterior is 1, not inf / inf.
        {"from bf 1e308",
         posterior_from_bayes_factor,
         {{"bayes_factor", V(1e308)}, {"prior", V(0.9)}},
         {{"posterior", 1.0}, {"posterior_odds", kInf}, {"posterior_h0", 1.11111111111e-309}}},
    });
}

// A prior sd or sigma whose square leaves the doubles still has a factor of ordinary size: 1 to
// the last bit for a tiny prior or a vague sigma, and a logarithm kept where the factor itself
// is beyond the doubles.
TEST(BayesFactorEntries, SquaresBeyondTheDoublesKeepTheFactor) {
    run_solved({
        {"tiny prior sd",
         bayes_factor_normal_mean,
         {{"sample_mean", V(1.0)}, {"n", V(3)}, {"sigma", V(1.0)}, {"mu0", V(0.0)}, {"prior_sd", V(1e-200)}},
         {{"bf10", 1.0}, {"bf01", 1.0}, {"log10_bf10", 0.0}, {"posterior_h1", 0.5}}},
        {"vague prior sd",
         bayes_factor_normal_mean,
         {{"sample_mean", V(2.0)}, {"n", V(10)}, {"sigma", V(1.0)}, {"mu0", V(0.0)}, {"prior_sd", V(1e200)}},
         {{"bf10", 1.53422705894e-192},
          {"bf01", 6.51794005441e+191},
          {"log10_bf10", -191.814110362},
          {"posterior_h1", 1.53422705894e-192}}},
        {"huge sigma",
         bayes_factor_normal_mean,
         {{"sample_mean", V(3e200)}, {"n", V(4)}, {"sigma", V(1e200)}, {"mu0", V(0.0)}, {"prior_sd", V(1e195)}},
         {{"bf10", 1.000000007},
          {"bf01", 0.999999993},
          {"log10_bf10", 3.04006137209e-9},
          {"posterior_h1", 0.50000000175}}},
        {"subnormal prior sd, n past 2^53",
         bayes_factor_normal_mean,
         {{"sample_mean", V(2e-300)},
          {"n", V(9007199254740993LL)},
          {"sigma", V(1e-300)},
          {"mu0", V(0.0)},
          {"prior_sd", V(1e-310)}},
         {{"bf10", kInf}, {"bf01", 0.0}, {"log10_bf10", 704619619152.0}, {"posterior_h1", 1.0}}},
    });
}

// Valid inputs whose arithmetic leaves the range of doubles once every check has passed
// (a square or quotient beyond the largest double, a divisor underflowed to zero, a
// precision so large that the posterior mean is 0 * inf) are refused with a reason
// instead of ending as an internal failure or as a NaN reported as an answer.
TEST(BayesFactorEntries, ExtremeInputsAreRefusedWithAReason) {
    const char* range =
        "the inputs are too extreme to compute with: an intermediate value lies outside the range of floating-point "
        "numbers";
    run_refused({
        {"factor mean 1e200",
         bayes_factor_normal_mean,
         {{"sample_mean", V(1e200)}, {"n", V(1)}, {"sigma", V(1.0)}, {"mu0", V(0.0)}, {"prior_sd", V(1.0)}},
         range},
    });
}

TEST(BayesFactorEntries, MissingRequiredInputsAreKeyErrors) {
    EXPECT_EQ(error_text(bayes_factor_point_null_binomial(V::dict({{"successes", V(1)}, {"trials", V(2)}}).py())),
              "Key(\"'p0'\")");
}
}  // namespace
}  // namespace bayes
