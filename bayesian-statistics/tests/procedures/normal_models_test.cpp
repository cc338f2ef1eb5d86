// The entries of src/procedures/normal_models.cpp called directly with argument dicts.
#include "procedures/prelude.hpp"

namespace bayes {
namespace {

// Expected values: gen/closed_forms.py, normal models: the textbook forms in mpmath at 40 digits, rounded
// to the 12 digits the entries keep (the script reads this table and checks every row).
TEST(NormalModelEntries, StatedCases) {
    // The predictive and summary rows with prior N(0, 1) share one worked case: the prior
    // precision is 1 and the data precision n / sigma^2 is 4 / 4 = 1, so the posterior mean is 0.5
    // and the variance 1/2. A new observation adds sigma^2, giving 4.5 and the sd 2.1213.
    // Threshold 2 lies 1.5 / 2.1213 = 0.7071 sds above the mean, hence 0.23975. In the nig rows
    // sigma2_mean is beta_n / (alpha_n - 1): 3 / 2 = 1.5, but None at alpha_n = 1, where that mean
    // does not exist.
    run_solved({
        {"predictive",
         normal_posterior_predictive,
         {{"prior_mean", V(0.0)},
          {"prior_sd", V(1.0)},
          {"sigma", V(2.0)},
          {"sample_mean", V(1.0)},
          {"n", V(4)},
          {"threshold", V(0.5)}},
         {{"predictive_mean", 0.5}, {"predictive_sd", 2.12132034356}, {"prob_above", 0.5}, {"prob_below", 0.5}}},
        {"predictive threshold 2",
         normal_posterior_predictive,
         {{"prior_mean", V(0.0)},
          {"prior_sd", V(1.0)},
          {"sigma", V(2.0)},
          {"sample_mean", V(1.0)},
          {"n", V(4)},
          {"threshold", V(2.0)}},
         {{"predictive_mean", 0.5},
          {"predictive_sd", 2.12132034356},
          {"prob_above", 0.239750061093},
          {"prob_below", 0.760249938907}}},
        {"predictive far",
         normal_posterior_predictive,
         {{"prior_mean", V(0.0)},
          {"prior_sd", V(1.0)},
          {"sigma", V(2.0)},
          {"sample_mean", V(1.0)},
          {"n", V(4)},
          {"threshold", V(1e6)}},
         {{"predictive_mean", 0.5}, {"predictive_sd", 2.12132034356}, {"prob_above", 0.0}, {"prob_below", 1.0}}},
        {"summary",
         normal_normal_summary,
         {{"prior_mean", V(0.0)}, {"prior_sd", V(1.0)}, {"sigma", V(2.0)}, {"sample_mean", V(1.0)}, {"n", V(4)}},
         {{"posterior_mean", 0.5},
          {"posterior_sd", 0.707106781187},
          {"lower", -0.88590382435},
          {"upper", 1.88590382435},
          {"shrinkage", 0.5}}},
        {"summary level given",
         normal_normal_summary,
         {{"prior_mean", V(0.0)},
          {"prior_sd", V(1.0)},
          {"sigma", V(2.0)},
          {"sample_mean", V(1.0)},
          {"n", V(4.0)},
          {"level", V(0.95)}},
         {{"posterior_mean", 0.5},
          {"posterior_sd", 0.707106781187},
          {"lower", -0.88590382435},
          {"upper", 1.88590382435},
          {"shrinkage", 0.5}}},
        {"summary 100",
         normal_normal_summary,
         {{"prior_mean", V(100.0)}, {"prior_sd", V(15.0)}, {"sigma", V(20.0)}, {"sample_mean", V(110.0)}, {"n", V(25)}},
         {{"posterior_mean", 109.336099585},
          {"posterior_sd", 3.8649397584},
          {"lower", 101.760956856},
          {"upper", 116.911242314},
          {"shrinkage", 0.0663900414938}}},
        {"posterior",
         normal_normal_posterior,
         {{"prior_mean", V(0.0)}, {"prior_sd", V(1.0)}, {"sigma", V(1.0)}, {"data", floats({1.2})}},
         {{"posterior_mean", 0.6}, {"posterior_sd", 0.707106781187}, {"posterior_variance", 0.5}}},
        {"posterior 3",
         normal_normal_posterior,
         {{"prior_mean", V(10.0)}, {"prior_sd", V(2.0)}, {"sigma", V(3.0)}, {"data", floats({12, 9, 14})}},
         {{"posterior_mean", 10.9523809524}, {"posterior_sd", 1.30930734142}, {"posterior_variance", 1.71428571429}}},
        {"nig",
         normal_inverse_gamma_posterior,
         {{"mu0", V(0.0)}, {"kappa0", V(1.0)}, {"alpha0", V(2.0)}, {"beta0", V(2.0)}, {"data", floats({1, -1})}},
         {{"mu_n", 0.0},
          {"kappa_n", 3.0},
          {"alpha_n", 3.0},
          {"beta_n", 3.0},
          {"sigma2_mean", 1.5},
          {"lower", -1.41272521594},
          {"upper", 1.41272521594}}},
        {"nig alpha_n 1",
         normal_inverse_gamma_posterior,
         {{"mu0", V(2.0)}, {"kappa0", V(1.0)}, {"alpha0", V(0.5)}, {"beta0", V(2.0)}, {"data", floats({2.0})}},
         {{"mu_n", 2.0},
          {"kappa_n", 2.0},
          {"alpha_n", 1.0},
          {"beta_n", 2.0},
          None("sigma2_mean"),
          {"lower", -2.30265272975},
          {"upper", 6.30265272975}}},
    });
}

// A level within 2^-53 of 1 leaves the tail mass 2^-54 on each side, which the quantile
// takes directly (z = 8.29236107581360, mpmath); (1 + c) / 2 would round to 1.
TEST(NormalModelEntries, LevelNextToOne) {
    // std::nextafter(1.0, 0.0) is 1 - 2^-53, the largest level below 1 that a double can hold. The
    // Refusals test covers level 1 itself, so the two together pin the open end of the interval.
    PyResult r = normal_normal_summary(V::dict({{"prior_mean", V(0.0)},
                                                {"prior_sd", V(1.0)},
                                                {"sigma", V(2.0)},
                                                {"sample_mean", V(1.0)},
                                                {"n", V(4)},
                                                {"level", V(std::nextafter(1.0, 0.0))}})
                                           .py());
    // Fatal, because the lines below read r.value(), which holds no answer if the entry refused.
    ASSERT_EQ(error_text(r), "ok");
    // The other inputs are those of the summary row, so the mean is 0.5 and the sd sqrt(0.5). The
    // half-width is 8.29236 * 0.70711 = 5.86358, which puts the ends near -5.36358 and 6.36358.
    kit_test::expect_close(V(r.value())["lower"], 0.5 - 8.2923610758135955 * std::sqrt(0.5), 1e-11);
    kit_test::expect_close(V(r.value())["upper"], 0.5 + 8.2923610758135955 * std::sqrt(0.5), 1e-11);
}

// Some rows break two rules at once, and the message they expect fixes the order of the checks: a
// negative prior sd is reported before empty data, an infinite mu0 before kappa0 = 0, and empty
// data before a level of 2. Reordering the checks in an entry changes these messages.
TEST(NormalModelEntries, Refusals) {
    // Valid as it stands for normal_normal_summary, so a row built from it fails for the one value
    // it changes. It has no level and no threshold.
    const Args base = {
        {"prior_mean", V(0.0)}, {"prior_sd", V(1.0)}, {"sigma", V(2.0)}, {"sample_mean", V(1.0)}, {"n", V(4)}};
    // Replaces the value of a key that base already holds, working on a copy so that the rows stay
    // independent. A key that base lacks matches nothing and the copy comes back unchanged, which
    // is why level and threshold are appended with push_back instead.
    auto with = [&](std::string_view key, V value) {
        Args a = base;
        // The binding must be a reference: assigning to v has to reach the pair inside a, not a
        // copy of it.
        for (auto& [k, v] : a)
            if (k == key) v = value;
        return a;
    };
    run_refused({
        {"n 0", normal_normal_summary, with("n", V(0)), "the sample size must be a whole number >= 1"},
        {"n 4.5", normal_normal_summary, with("n", V(4.5)), "the sample size must be a whole number >= 1"},
        {"prior sd 0", normal_normal_summary, with("prior_sd", V(0.0)),
         "the prior standard deviation must be positive"},
        {"level 1", normal_normal_summary,
         [&] {
             // The level is optional and absent from base, so it is appended. Exactly 1 is refused
             // because the interval is open; a normal interval of full mass would have infinite
             // ends.
             Args a = base;
             a.push_back({"level", V(1.0)});
             return a;
         }(),
         "the credibility level must be strictly between 0 and 1 (0.95 for 95%)"},
        {"sigma 0", normal_posterior_predictive,
         [&] {
             // The predictive entry also requires a threshold, so a valid one is added and sigma =
             // 0 stays the sole fault.
             Args a = with("sigma", V(0.0));
             a.push_back({"threshold", V(1.0)});
             return a;
         }(),
         "sigma must be positive"},
        {"threshold nan", normal_posterior_predictive,
         [&] {
             // A NaN compares false with everything, so a plain range comparison could let it
             // through; the row requires a check for finiteness.
             Args a = base;
             a.push_back({"threshold", V(std::nan(""))});
             return a;
         }(),
         "the threshold must be a finite number"},
        {"empty data",
         normal_normal_posterior,
         {{"prior_mean", V(0.0)}, {"prior_sd", V(1.0)}, {"sigma", V(1.0)}, {"data", floats({})}},
         "the data needs at least 1 values"},
        {"prior before data",
         normal_normal_posterior,
         {{"prior_mean", V(0.0)}, {"prior_sd", V(-1.0)}, {"sigma", V(1.0)}, {"data", floats({})}},
         "the prior standard deviation must be positive"},
        {"nig kappa0",
         normal_inverse_gamma_posterior,
         {{"mu0", V(0.0)}, {"kappa0", V(0.0)}, {"alpha0", V(2.0)}, {"beta0", V(2.0)}, {"data", floats({1})}},
         "kappa0 must be positive"},
        {"nig mu0 first",
         normal_inverse_gamma_posterior,
         {{"mu0", V(kInf)}, {"kappa0", V(0.0)}, {"alpha0", V(2.0)}, {"beta0", V(2.0)}, {"data", floats({1})}},
         "mu0 must be a finite number"},
        {"nig data before level",
         normal_inverse_gamma_posterior,
         {{"mu0", V(0.0)},
          {"kappa0", V(1.0)},
          {"alpha0", V(2.0)},
          {"beta0", V(2.0)},
          {"data", floats({})},
          {"level", V(2.0)}},
         "the data needs at least 1 values"},
    });
}

// Standard deviations whose squares, or precisions, lie outside the doubles have an ordinary
// posterior: the precisions are weighed as mantissas and powers of two. These were refused.
TEST(NormalModelEntries, SquaresOutsideTheDoublesAreAnswered) {
    // A lambda that returns a value cannot use the fatal ASSERT macros, so a refusal is recorded
    // with EXPECT and an empty dict takes the place of the answer.
    auto solved = [](PyResult r) {
        EXPECT_EQ(error_text(r), "ok");
        return r.ok() ? V(r.value()) : V::dict({});
    };
    // The prior variance 1e-400 underflows to 0 and its precision 1e400 overflows, while the data
    // precision is 4 / 4 = 1. The prior therefore outweighs the data by 1e400 to 1.
    V summary = solved(normal_normal_summary(V::dict({{"prior_mean", V(0.0)},
                                                      {"prior_sd", V(1e-200)},
                                                      {"sigma", V(2.0)},
                                                      {"sample_mean", V(1.0)},
                                                      {"n", V(4)}})
                                                 .py()));
    // The exact mean is about 1 / 1e400 = 1e-400, below the smallest subnormal double, so the
    // comparison with 0 is exact.
    EXPECT_EQ(summary["posterior_mean"].float_value(), 0.0);
    kit_test::expect_close(summary["posterior_sd"], 1e-200, 1e-12);
    // Shrinkage is the prior's share of the total precision. In the row "summary 100" it is
    // (1/225) / (1/225 + 25/400) = 0.0664; here the data's share vanishes and leaves 1.
    kit_test::expect_close(summary["shrinkage"], 1.0, 1e-12);
    // Now sigma^2 = 1e400 overflows. The posterior stays at the prior, N(0, 1), and its variance
    // of 1 is lost beside sigma^2, so the predictive sd is sigma itself.
    V predictive = solved(normal_posterior_predictive(V::dict({{"prior_mean", V(0.0)},
                                                               {"prior_sd", V(1.0)},
                                                               {"sigma", V(1e200)},
                                                               {"sample_mean", V(1.0)},
                                                               {"n", V(4)},
                                                               {"threshold", V(1.0)}})
                                                          .py()));
    kit_test::expect_close(predictive["predictive_sd"], 1e200, 1e-12);
    // The threshold 1 lies 1e-200 sds from the mean, which leaves half the mass on each side.
    kit_test::expect_close(predictive["prob_above"], 0.5, 1e-12);
    // The posterior variance is about 1e-340 but its root 1e-170 is an ordinary double. The sd
    // therefore cannot be taken from the reported variance, whose root would be 0.
    V sharp = solved(normal_normal_posterior(
        V::dict({{"prior_mean", V(0.0)}, {"prior_sd", V(1e-170)}, {"sigma", V(1.0)}, {"data", floats({1})}}).py()));
    kit_test::expect_close(sharp["posterior_sd"], 1e-170, 1e-12);
    EXPECT_EQ(sharp["posterior_variance"].float_value(), 0.0);  // 1e-340, below the doubles
    // The mirror case, in which the data dominate: sigma^2 = 1e-320 is subnormal and has few
    // digits left, and its reciprocal overflows. The mean must be the observation 1.2 and the sd
    // must be sigma.
    V exact = solved(normal_normal_posterior(
        V::dict({{"prior_mean", V(0.0)}, {"prior_sd", V(1.0)}, {"sigma", V(1e-160)}, {"data", floats({1.2})}}).py()));
    kit_test::expect_close(exact["posterior_mean"], 1.2, 1e-12);
    kit_test::expect_close(exact["posterior_sd"], 1e-160, 1e-12);
    // One observation's precision, 1e308, still fits in a double, but ten of them make 1e309,
    // beyond the largest (about 1.8e308). The overflow would come from the factor n alone.
    V ten = solved(normal_normal_posterior(V::dict({{"prior_mean", V(0.0)},
                                                    {"prior_sd", V(1.0)},
                                                    {"sigma", V(1e-154)},
                                                    {"data", floats({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})}})
                                               .py()));
    // The prior's weight is negligible, so the mean is that of the data, 55 / 10 = 5.5.
    kit_test::expect_close(ten["posterior_mean"], 5.5, 1e-12);
    kit_test::expect_close(ten["posterior_sd"], 1e-154 / std::sqrt(10.0), 1e-12);
}

// Valid inputs whose arithmetic leaves the range of doubles once every check has passed
// (a square or quotient beyond the largest double, a divisor underflowed to zero, a
// precision so large that the posterior mean is 0 * inf) are refused with a reason
// instead of ending as an internal failure or as a NaN reported as an answer.
TEST(NormalModelEntries, ExtremeInputsAreRefusedWithAReason) {
    // The full text is compared, so a change of wording in the entries has to be repeated here.
    const char* range =
        "the inputs are too extreme to compute with: an intermediate value lies outside the range of floating-point "
        "numbers";
    // Unlike the cases above, the answer itself does not fit: the data lie 5e199 from their mean,
    // the squares are 2.5e399, and beta_n, which adds half their sum, has no double to hold it.
    run_refused({
        {"nig data 1e200",
         normal_inverse_gamma_posterior,
         {{"mu0", V(0.0)}, {"kappa0", V(1.0)}, {"alpha0", V(2.0)}, {"beta0", V(2.0)}, {"data", floats({1e200, -1})}},
         range},
    });
}

// A missing input is a different kind of error from a bad value: it surfaces as a Key error that
// names the key, with the quotes around it as part of the text. The other five inputs are valid,
// so threshold is the one reported.
TEST(NormalModelEntries, MissingRequiredInputsAreKeyErrors) {
    EXPECT_EQ(
        error_text(normal_posterior_predictive(
            V::dict(
                {{"prior_mean", V(0.0)}, {"prior_sd", V(1.0)}, {"sigma", V(2.0)}, {"sample_mean", V(1.0)}, {"n", V(4)}})
                .py())),
        "Key(\"'threshold'\")");
}
}  // namespace
}  // namespace bayes
