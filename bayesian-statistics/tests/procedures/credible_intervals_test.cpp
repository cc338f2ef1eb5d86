// The entries of src/procedures/credible_intervals.cpp called directly with argument dicts.
#include "procedures/prelude.hpp"

namespace bayes {
namespace {

// Expected values: gen/closed_forms.py, credible intervals: the textbook forms in mpmath at 40 digits, rounded
// to the 12 digits the entries keep (the script reads this table and checks every row).
TEST(CredibleIntervalsEntries, WorkedExamplesAndStatedCases) {
    // The plain intervals cut equal tails: level 0.9 leaves 0.05 on either side, so the uniform
    // Beta gives 0.05 and 0.95. A gamma with shape 1 is exponential, with limits -ln 0.95 = 0.0513
    // and -ln 0.05 = 2.9957 and median ln 2; rate 2 halves all three. Counts add their sum to the
    // shape and their number to the rate: {3, 5, 4} takes (2, 1) to (14, 4). A count of -0.0 is a
    // valid zero. The default-level row repeats the limits of the 0.95 row, which fixes the
    // default.
    const std::vector<SolvedCase> cases = {
        {"beta ci",
         beta_credible_interval,
         {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"level", V(0.9)}},
         {{"lower", 0.05}, {"upper", 0.95}, {"median", 0.5}}},
        {"beta ci 3 9",
         beta_credible_interval,
         {{"alpha", V(3.0)}, {"beta", V(9.0)}, {"level", V(0.95)}},
         {{"lower", 0.0602177341729}, {"upper", 0.51775585236}, {"median", 0.235785526636}}},
        {"beta ci default level",
         beta_credible_interval,
         {{"alpha", V(3.0)}, {"beta", V(9.0)}},
         {{"lower", 0.0602177341729}, {"upper", 0.51775585236}, {"median", 0.235785526636}}},
        {"bb ci",
         beta_binomial_credible_interval,
         {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"successes", V(0)}, {"trials", V(0)}, {"level", V(0.9)}},
         {{"post_alpha", 1.0}, {"post_beta", 1.0}, {"lower", 0.05}, {"upper", 0.95}}},
        {"bb ci 7 10",
         beta_binomial_credible_interval,
         {{"alpha", V(2.0)}, {"beta", V(2.0)}, {"successes", V(7)}, {"trials", V(10)}, {"level", V(0.95)}},
         {{"post_alpha", 9.0}, {"post_beta", 5.0}, {"lower", 0.385738338249}, {"upper", 0.86142066111}}},
        {"gamma ci",
         gamma_credible_interval,
         {{"shape", V(1.0)}, {"rate", V(1.0)}, {"level", V(0.9)}},
         {{"lower", 0.0512932943876}, {"upper", 2.99573227355}, {"median", 0.69314718056}}},
        {"gamma ci rate 2",
         gamma_credible_interval,
         {{"shape", V(1.0)}, {"rate", V(2.0)}, {"level", V(0.9)}},
         {{"lower", 0.0256466471938}, {"upper", 1.49786613678}, {"median", 0.34657359028}}},
        {"gamma ci 3 0.5",
         gamma_credible_interval,
         {{"shape", V(3.0)}, {"rate", V(0.5)}, {"level", V(0.9)}},
         {{"lower", 1.63538289433}, {"upper", 12.5915872437}, {"median", 5.34812062745}}},
        {"gp ci",
         gamma_poisson_credible_interval,
         {{"shape", V(1.0)}, {"rate", V(1.0)}, {"counts", floats({0})}, {"level", V(0.9)}},
         {{"post_shape", 1.0}, {"post_rate", 2.0}, {"lower", 0.0256466471938}, {"upper", 1.49786613678}}},
        {"gp ci 3 5 4",
         gamma_poisson_credible_interval,
         {{"shape", V(2.0)}, {"rate", V(1.0)}, {"counts", floats({3, 5, 4})}, {"level", V(0.95)}},
         {{"post_shape", 14.0}, {"post_rate", 4.0}, {"lower", 1.91348256908}, {"upper", 5.55759897954}}},
        {"gp ci negative zero count",
         gamma_poisson_credible_interval,
         {{"shape", V(1.0)}, {"rate", V(1.0)}, {"counts", floats({-0.0})}, {"level", V(0.9)}},
         {{"post_shape", 1.0}, {"post_rate", 2.0}, {"lower", 0.0256466471938}, {"upper", 1.49786613678}}},
        {"beta hdi",
         beta_hdi,
         {{"alpha", V(2.0)}, {"beta", V(2.0)}, {"level", V(0.5)}},
         {{"lower", 0.326351822333}, {"upper", 0.673648177667}, {"width", 0.347296355334}}},
        {"beta hdi 3 9",
         beta_hdi,
         {{"alpha", V(3.0)}, {"beta", V(9.0)}, {"level", V(0.95)}},
         {{"lower", 0.0405551664084}, {"upper", 0.483723659323}, {"width", 0.443168492915}}},
        {"beta hdi 2 2",
         beta_hdi,
         {{"alpha", V(2.0)}, {"beta", V(2.0)}, {"level", V(0.95)}},
         {{"lower", 0.0942993240502}, {"upper", 0.90570067595}, {"width", 0.8114013519}}},
        {"gamma hdi",
         gamma_hdi,
         {{"shape", V(5.0)}, {"rate", V(2.0)}, {"level", V(0.95)}},
         {{"lower", 0.603480050997}, {"upper", 4.71510849128}, {"width", 4.11162844028}}},
        {"gamma hdi 1.5",
         gamma_hdi,
         {{"shape", V(1.5)}, {"rate", V(1.0)}, {"level", V(0.95)}},
         {{"lower", 0.0015796647118}, {"upper", 3.90841724327}, {"width", 3.90683757856}}},
        {"jeffreys",
         jeffreys_interval,
         {{"successes", V(7)}, {"trials", V(50)}, {"level", V(0.95)}},
         {{"lower", 0.0648717011505}, {"upper", 0.255325028156}, {"posterior_mean", 0.147058823529}}},
        {"jeffreys none",
         jeffreys_interval,
         {{"successes", V(0)}, {"trials", V(20)}, {"level", V(0.9)}},
         {{"lower", 0.0}, {"upper", 0.0904764265379}, {"posterior_mean", 0.0238095238095}}},
        {"jeffreys all",
         jeffreys_interval,
         {{"successes", V(20)}, {"trials", V(20)}, {"level", V(0.9)}},
         {{"lower", 0.909523573462}, {"upper", 1.0}, {"posterior_mean", 0.97619047619}}},
        {"jeffreys 1 of 1",
         jeffreys_interval,
         {{"successes", V(1)}, {"trials", V(1)}, {"level", V(0.95)}},
         {{"lower", 0.14674631631}, {"upper", 1.0}, {"posterior_mean", 0.75}}},
        {"jeffreys 0 of 1",
         jeffreys_interval,
         {{"successes", V(0)}, {"trials", V(1)}, {"level", V(0.95)}},
         {{"lower", 0.0}, {"upper", 0.85325368369}, {"posterior_mean", 0.25}}},
        {"jeffreys symmetric",
         jeffreys_interval,
         {{"successes", V(5)}, {"trials", V(10)}},
         {{"lower", 0.223528670253}, {"upper", 0.776471329747}, {"posterior_mean", 0.5}}},
    };
    // The highest-density interval is the shortest one holding the level: for Beta(3, 9) its width
    // is 0.4432, against 0.4575 for the equal-tailed row above. The Jeffreys rows use a Beta(0.5,
    // 0.5) prior, so 7 of 50 has mean 7.5 / 51 = 0.1471. With no successes the lower limit is
    // exactly 0, and with all successes the upper limit is exactly 1. Swapping successes and
    // failures mirrors the interval: 0 of 1 ends at 0.85325368369 and 1 of 1 starts at
    // 0.14674631631, which add up to 1.
    run_solved(cases);
}

// Besides the wording, the rows fix where the level check stands among the others, and that place
// differs between the entries. An invalid level is paired with another fault in several rows to
// show which one is reported.
TEST(CredibleIntervalsEntries, QuotedRefusals) {
    // Shared by the rows for levels 0, 1, 95 and 2. A level of 95 is refused, not read as a
    // percentage. The boolean row expects another message: true is not taken as the number 1, so
    // it fails as a non-number before the range is looked at.
    const char* level_message = "the credibility level must be strictly between 0 and 1 (0.95 for 95%)";
    // Both bounds are strict. Beta(1, 2) has density 2(1 - x), which peaks at the edge x = 0, so
    // there is no interior peak to build the interval around. A negative alpha gets the ordinary
    // "alpha must be positive" instead, so this message is for parameters that are valid but not
    // unimodal.
    const char* hdi_beta = "the highest-density interval is computed for unimodal Beta with alpha > 1 and beta > 1";
    // Shape 1 is the exponential density, highest at 0, and is already refused. The rate check
    // comes before this one: shape 0.5 with rate 0 reports the rate.
    const char* hdi_gamma = "the highest-density interval is computed for a unimodal gamma with shape > 1";
    // In the plain and data-based intervals the level is judged last: alpha = 0 with level 2
    // reports alpha, 5 of 3 with level 2 reports the counts, and a Poisson count of 2.5 with level
    // 1 reports the count. In beta_hdi the level comes before the unimodal rule, so alpha = 0.5
    // with level 2 reports the level. The prior shape is also checked ahead of the Poisson counts.
    const std::vector<RefusedCase> cases = {
        {"beta ci level 1",
         beta_credible_interval,
         {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"level", V(1.0)}},
         level_message},
        {"beta ci level 0",
         beta_credible_interval,
         {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"level", V(0.0)}},
         level_message},
        {"beta ci level 95",
         beta_credible_interval,
         {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"level", V(95.0)}},
         level_message},
        {"beta ci alpha before level",
         beta_credible_interval,
         {{"alpha", V(0.0)}, {"beta", V(1.0)}, {"level", V(2.0)}},
         "alpha must be positive"},
        {"bb ci too many",
         beta_binomial_credible_interval,
         {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"successes", V(5)}, {"trials", V(3)}, {"level", V(2.0)}},
         "successes cannot exceed trials"},
        {"bb ci fractional",
         beta_binomial_credible_interval,
         {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"successes", V(2.5)}, {"trials", V(3)}},
         "the number of successes must be a whole number >= 0"},
        {"gamma ci rate", gamma_credible_interval, {{"shape", V(1.0)}, {"rate", V(0.0)}}, "the rate must be positive"},
        {"gamma ci shape",
         gamma_credible_interval,
         {{"shape", V(-2.0)}, {"rate", V(1.0)}},
         "the shape must be positive"},
        {"gp ci fractional count",
         gamma_poisson_credible_interval,
         {{"shape", V(1.0)}, {"rate", V(1.0)}, {"counts", floats({2.5})}},
         "Poisson counts must be whole numbers >= 0"},
        {"gp ci negative count",
         gamma_poisson_credible_interval,
         {{"shape", V(1.0)}, {"rate", V(1.0)}, {"counts", floats({-1})}},
         "Poisson counts must be whole numbers >= 0"},
        {"gp ci empty",
         gamma_poisson_credible_interval,
         {{"shape", V(1.0)}, {"rate", V(1.0)}, {"counts", floats({})}},
         "the counts needs at least 1 values"},
        {"gp ci shape first",
         gamma_poisson_credible_interval,
         {{"shape", V(0.0)}, {"rate", V(1.0)}, {"counts", floats({2.5})}},
         "the prior shape must be positive"},
        {"gp ci rate",
         gamma_poisson_credible_interval,
         {{"shape", V(1.0)}, {"rate", V(-1.0)}, {"counts", floats({1})}},
         "the prior rate must be positive"},
        {"gp ci counts before level",
         gamma_poisson_credible_interval,
         {{"shape", V(1.0)}, {"rate", V(1.0)}, {"counts", floats({2.5})}, {"level", V(1.0)}},
         "Poisson counts must be whole numbers >= 0"},
        {"gp ci level",
         gamma_poisson_credible_interval,
         {{"shape", V(1.0)}, {"rate", V(1.0)}, {"counts", floats({2})}, {"level", V(1.0)}},
         level_message},
        {"gp ci level bool",
         gamma_poisson_credible_interval,
         {{"shape", V(1.0)}, {"rate", V(1.0)}, {"counts", floats({2})}, {"level", V::boolean(true)}},
         "level must be a finite number"},
        {"beta hdi alpha 1", beta_hdi, {{"alpha", V(1.0)}, {"beta", V(2.0)}}, hdi_beta},
        {"beta hdi beta 0.5", beta_hdi, {{"alpha", V(2.0)}, {"beta", V(0.5)}}, hdi_beta},
        {"beta hdi level first", beta_hdi, {{"alpha", V(0.5)}, {"beta", V(2.0)}, {"level", V(2.0)}}, level_message},
        {"beta hdi alpha negative", beta_hdi, {{"alpha", V(-1.0)}, {"beta", V(2.0)}}, "alpha must be positive"},
        {"gamma hdi shape 1", gamma_hdi, {{"shape", V(1.0)}, {"rate", V(1.0)}}, hdi_gamma},
        {"gamma hdi rate first", gamma_hdi, {{"shape", V(0.5)}, {"rate", V(0.0)}}, "the rate must be positive"},
        {"jeffreys no trials",
         jeffreys_interval,
         {{"successes", V(0)}, {"trials", V(0)}},
         "the number of trials must be a whole number >= 1"},
        {"jeffreys trials first",
         jeffreys_interval,
         {{"successes", V(-1)}, {"trials", V(0)}},
         "the number of trials must be a whole number >= 1"},
        {"jeffreys too many",
         jeffreys_interval,
         {{"successes", V(9)}, {"trials", V(5)}, {"level", V(2.0)}},
         "successes cannot exceed trials"},
        {"jeffreys fractional",
         jeffreys_interval,
         {{"successes", V(2.5)}, {"trials", V(5)}},
         "the number of successes must be a whole number >= 0"},
    };
    // What counts as enough data differs by entry. An empty Poisson list is refused and Jeffreys
    // needs at least one trial, while the beta-binomial interval accepts 0 of 0 in the table above
    // and returns the prior's limits. Jeffreys also checks the trials before the successes: -1 of
    // 0 reports the trials.
    run_refused(cases);
}

// An empty dict lacks both alpha and beta. The level has a default, so leaving it out is no error.
TEST(CredibleIntervalsEntries, MissingRequiredInputIsAKeyError) {
    // The first missing input in reading order is the one reported.
    EXPECT_EQ(error_text(beta_hdi(V::dict({}).py())), "Key(\"'alpha'\")");
}

// The second call differs from the first in three ways at once: the keys come in another order, an
// unknown key carries a string, and the level is given as 0.95. Equal results therefore also show
// that 0.95 is the default level of this entry.
TEST(CredibleIntervalsEntries, KeyOrderAndExtraKeysChangeNothing) {
    PyResult a = jeffreys_interval(V::dict({{"successes", V(7)}, {"trials", V(50)}}).py());
    PyResult b = jeffreys_interval(
        V::dict({{"unused", V::str("x")}, {"trials", V(50)}, {"level", V(0.95)}, {"successes", V(7)}}).py());
    // Comparing the "r" text of the two whole results covers the outputs together, with no need to
    // list the keys.
    EXPECT_EQ(format(V(a.value()), "r"), format(V(b.value()), "r"));
}

// Barely above the unimodal limit the lower limit lies far below the smallest double
// (near e^-3000 for the Gamma): it is 0, and the upper limit holds the whole mass c
// above it, the quantile whose upper tail is 1 - c.
TEST(CredibleIntervalsEntries, HighestDensityAtTheUnimodalLimit) {
    // The mode is 0.001 / 2.001, about 0.0005, barely inside the range. Near 0 the density goes as
    // x^0.001, so matching the lower density at the upper limit takes roughly the 1000th power of
    // a number below 1, which underflows. No level is given, so the default 0.95 applies.
    PyResult beta = beta_hdi(V::dict({{"alpha", V(1.001)}, {"beta", V(3.0)}}).py());
    ASSERT_EQ(error_text(beta), "ok");
    V b(beta.value());
    EXPECT_EQ(b["lower"].float_value(), 0.0);
    // The reference takes the upper tail directly, as 1 - c. Subtracting in V instead of writing
    // 0.05 follows the formula in the comment above; in doubles 1 - 0.95 is not exactly the
    // literal 0.05.
    double upper = kit::beta_upper_quantile(V(1) - V(0.95), V(1.001), V(3.0)).float_value();
    // The entry's output is kept to 12 digits, so the full-precision quantile is put through the
    // same rounding, printed with .12g and parsed back. Without that step the exact comparison
    // would fail on the digits beyond the twelfth.
    EXPECT_EQ(b["upper"].float_value(), std::stod(format(V(upper), ".12g")));

    // With shape 1 the upper limit would be -ln 0.05 = 2.99573; the extra 0.001 of shape moves it
    // slightly, to 2.99767. Equal density at both ends needs x^0.001 near e^-3, hence the e^-3000
    // named above, while the smallest positive double is near e^-744.
    PyResult gamma = gamma_hdi(V::dict({{"shape", V(1.001)}, {"rate", V(1.0)}, {"level", V(0.95)}}).py());
    ASSERT_EQ(error_text(gamma), "ok");
    V g(gamma.value());
    EXPECT_EQ(g["lower"].float_value(), 0.0);
    // The reference is written to five decimals, so the tolerance matches its precision and not
    // the 12 digits of the entry.
    EXPECT_NEAR(g["upper"].float_value(), 2.99767, 1e-5);
}

// The rate only rescales the gamma: doubling it divides quantiles, and so both limits and the
// width, by two. This checks the search for the interval without reference numbers of its own.
TEST(CredibleIntervalsEntries, GammaHighestDensityScalesWithTheRate) {
    // The same inputs as the "gamma hdi" row of the solved table, so this side is already tied to
    // known values: 0.6035 to 4.7151.
    V slow(gamma_hdi(V::dict({{"shape", V(5.0)}, {"rate", V(2.0)}, {"level", V(0.95)}}).py()).value());
    V fast(gamma_hdi(V::dict({{"shape", V(5.0)}, {"rate", V(4.0)}, {"level", V(0.95)}}).py()).value());
    for (const char* key : {"lower", "upper", "width"}) {
        // Exact equality would be too strict, because both sides were rounded to 12 digits before
        // the halving. For the upper limit, near 4.715 and 2.358, the rounding can shift the
        // results by up to 5e-12 each, and the difference stays below 1e-11.
        kit_test::expect_close(fast[key], slow[key].float_value() / 2, 1e-11);
    }
}
}  // namespace
}  // namespace bayes
