// The entries of src/procedures/dirichlet.cpp called directly with argument dicts.
#include "procedures/prelude.hpp"

namespace bayes {
namespace {

// Expected values: the closed forms in mpmath, rounded to the 12 digits the entries keep
// (gen/closed_forms.py reads this table and checks every row).
TEST(DirichletEntries, StatedCasesAndRefusals) {
    // The posterior adds counts to concentrations: 1 + 10, 1 + 5 and 1 + 3 give 11, 6, 4 with
    // total 21. Each mean m is its share, 11 / 21 = 0.5238, and each variance is m(1 - m) / (21 +
    // 1). The evidence is the probability of the counts in any order: with three concentrations of
    // 1, all 10 ways to split 3 draws are equally likely, giving 0.1 and a log of -2.3026. With no
    // counts the posterior equals the prior and the evidence is 1.
    run_solved({
        {"posterior",
         dirichlet_multinomial_posterior,
         {{"alpha", floats({1, 1, 1})}, {"counts", floats({10, 5, 3})}},
         {List("post_alpha", {11.0, 6.0, 4.0}),
          List("posterior_means", {0.52380952381, 0.285714285714, 0.190476190476}),
          List("posterior_variances", {0.0113378684807, 0.00927643784787, 0.00700886415172})}},
        {"posterior 4",
         dirichlet_multinomial_posterior,
         {{"alpha", floats({2, 2, 2, 2})}, {"counts", floats({3, 0, 7, 1})}},
         {List("post_alpha", {5.0, 2.0, 9.0, 3.0}),
          List("posterior_means", {0.263157894737, 0.105263157895, 0.473684210526, 0.157894736842}),
          List("posterior_variances", {0.00969529085873, 0.00470914127424, 0.0124653739612, 0.00664819944598})}},
        {"evidence",
         dirichlet_multinomial_evidence,
         {{"alpha", floats({1, 1, 1})}, {"counts", floats({2, 1, 0})}},
         {{"probability", 0.1}, {"log_probability", -2.30258509299}}},
        {"evidence half",
         dirichlet_multinomial_evidence,
         {{"alpha", floats({0.5, 0.5})}, {"counts", floats({3, 3})}},
         {{"probability", 0.09765625}, {"log_probability", -2.32630161961}}},
        {"evidence uniform",
         dirichlet_multinomial_evidence,
         {{"alpha", floats({1, 1})}, {"counts", floats({3, 3})}},
         {{"probability", 0.142857142857}, {"log_probability", -1.94591014906}}},
        {"evidence no counts",
         dirichlet_multinomial_evidence,
         {{"alpha", floats({2.5, 0.5, 1})}, {"counts", floats({0, 0, 0})}},
         {{"probability", 1.0}, {"log_probability", 0.0}}},
        {"posterior no counts",
         dirichlet_multinomial_posterior,
         {{"alpha", floats({1, 3})}, {"counts", floats({0, 0.0})}},
         {List("post_alpha", {1.0, 3.0}), List("posterior_means", {0.25, 0.75}),
          List("posterior_variances", {0.0375, 0.0375})}},
    });
    // Zero is refused as well as negative values, and both entries must use the same words.
    const char* positive = "Dirichlet concentrations must be positive";
    // Zero counts are allowed, also when written 0.0; a fraction such as 1.5 or a negative number
    // is not.
    const char* whole = "counts must be whole numbers >= 0";
    // "length before sign" has a negative concentration as well as one count too few, and the
    // length must be reported. The required number of counts comes from alpha, here 3. A single
    // concentration is refused even with a matching single count.
    run_refused({
        {"negative alpha",
         dirichlet_multinomial_posterior,
         {{"alpha", floats({1, -1, 1})}, {"counts", floats({2, 1, 0})}},
         positive},
        {"zero alpha",
         dirichlet_multinomial_evidence,
         {{"alpha", floats({1, 0, 1})}, {"counts", floats({2, 1, 0})}},
         positive},
        {"fractional count",
         dirichlet_multinomial_posterior,
         {{"alpha", floats({1, 1, 1})}, {"counts", floats({2, 1.5, 0})}},
         whole},
        {"negative count",
         dirichlet_multinomial_evidence,
         {{"alpha", floats({1, 1, 1})}, {"counts", floats({2, -1, 0})}},
         whole},
        {"length before sign",
         dirichlet_multinomial_posterior,
         {{"alpha", floats({1, -1, 1})}, {"counts", floats({10, 5})}},
         "the counts must have 3 values (one per entry of the other list)"},
        {"one concentration",
         dirichlet_multinomial_posterior,
         {{"alpha", floats({1})}, {"counts", floats({1})}},
         "the prior concentrations needs at least 2 values"},
    });
}
}  // namespace
}  // namespace bayes
