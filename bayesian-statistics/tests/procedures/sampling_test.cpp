// The entries of src/procedures/sampling.cpp called directly with argument dicts.
#include "procedures/prelude.hpp"

namespace bayes {
namespace {

// Expected values: gen/closed_forms.py, sampling: the textbook forms in mpmath at 40 digits, rounded
// to the 12 digits the entries keep (the script reads this table and checks every row).
TEST(SamplingEntries, StatedCases) {
    // Expected numbers can be traced by hand. Index 5 is 101 in base 2, which mirrors to 0.101 =
    // 0.625; 12 in base 3 gives 2/3 + 1/9 = 0.777777777778; 10 in base 5 gives 1/25 = 0.04. For
    // the worked strata the estimate is 0.6*10 + 0.4*20 = 14 and the squared error 0.36*4/30 +
    // 0.16*25/20 = 0.248. List expects floats, so the bases must come back as 2.0, 3.0 and so on,
    // even where the table writes them as integers.
    run_solved({
        {"halton worked",
         halton_point,
         {{"index", V(5)}, {"dimension", V(3)}},
         {List("point", {0.625, 0.777777777778, 0.04}), List("bases", {2.0, 3.0, 5.0})}},
        {"halton 10",
         halton_point,
         {{"index", V(10)}, {"dimension", V(2)}},
         {List("point", {0.3125, 0.37037037037}), List("bases", {2.0, 3.0})}},
        {"halton origin",
         halton_point,
         {{"index", V(0)}, {"dimension", V(4)}},
         {List("point", {0.0, 0.0, 0.0, 0.0}), List("bases", {2.0, 3.0, 5.0, 7.0})}},
        {"halton 3.0",
         halton_point,
         {{"index", V(5.0)}, {"dimension", V(1.0)}},
         {List("point", {0.625}), List("bases", {2.0})}},
        {"halton index 1, 20 bases",
         halton_point,
         {{"index", V(1)}, {"dimension", V(20)}},
         {List("point", {0.5,
                         0.333333333333,
                         0.2,
                         0.142857142857,
                         0.0909090909091,
                         0.0769230769231,
                         0.0588235294118,
                         0.0526315789474,
                         0.0434782608696,
                         0.0344827586207,
                         0.0322580645161,
                         0.027027027027,
                         0.0243902439024,
                         0.0232558139535,
                         0.0212765957447,
                         0.0188679245283,
                         0.0169491525424,
                         0.016393442623,
                         0.0149253731343,
                         0.0140845070423}),
          List("bases", {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61, 67, 71})}},
        {"halton largest index",
         halton_point,
         {{"index", V(10000000)}, {"dimension", V(20)}},
         {List("point", {0.00550991296768, 0.396917200732, 7.70048e-06,    0.521858281467, 0.959439417861,
                         0.814359580801,   0.299146612486, 0.833603264864, 0.634973158435, 0.606427265484,
                         0.67187462178,    0.286643001927, 0.459301785668, 0.147533022984, 0.977047893613,
                         0.263850457135,   0.537975224143, 0.433502016959, 0.741199856822, 0.0809234147084}),
          List("bases", {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61, 67, 71})}},
        {"halton 123456",
         halton_point,
         {{"index", V(123456)}, {"dimension", V(6)}},
         {List("point", {0.00890350341797, 0.150293259271, 0.26812416, 0.651098971153, 0.303854058652, 0.651948730517}),
          List("bases", {2, 3, 5, 7, 11, 13})}},
        {"strata worked",
         stratified_sampling_estimate,
         {{"weights", floats({0.6, 0.4})},
          {"means", floats({10, 20})},
          {"sds", floats({2, 5})},
          {"sizes", floats({30, 20})}},
         {{"estimate", 14.0}, {"standard_error", 0.49799598392}}},
        {"strata 3",
         stratified_sampling_estimate,
         {{"weights", floats({0.5, 0.3, 0.2})},
          {"means", floats({1, 2, 3})},
          {"sds", floats({1, 1, 1})},
          {"sizes", floats({10, 10, 10})}},
         {{"estimate", 1.7}, {"standard_error", 0.194935886896}}},
        {"strata zero sd and weight",
         stratified_sampling_estimate,
         {{"weights", floats({1, 0})}, {"means", floats({4, 100})}, {"sds", floats({0, 9})}, {"sizes", floats({1, 5})}},
         {{"estimate", 4.0}, {"standard_error", 0.0}}},
        {"one stratum",
         stratified_sampling_estimate,
         {{"weights", floats({1})}, {"means", floats({3})}, {"sds", floats({2})}, {"sizes", floats({4})}},
         {{"estimate", 3.0}, {"standard_error", 1.0}}},
    });
}

// Several rows break two rules at once to pin which check answers first. Index -1 with dimension 0
// reports the index, while index 20000000 with dimension 30 reports the dimension, so the lower
// bounds are tested index first and the upper limits dimension first. Reordering the checks in the
// entry changes these messages.
TEST(SamplingEntries, Refusals) {
    // One message covers both lists, so the row with sd -1 and the rows with sizes 0, 0.5 and 2.5
    // all expect it.
    const char* strata = "standard deviations must be >= 0 and sample sizes whole numbers >= 1";
    // Takes whole V values rather than number lists, so that a row can hand over something that is
    // not a list, as the "sds list" row does with V(1.0).
    auto strat = [](V w, V m, V s, V n) -> Args { return {{"weights", w}, {"means", m}, {"sds", s}, {"sizes", n}}; };
    // Valid as weights, means or standard deviations, but not as sizes, because 0.5 is not a whole
    // number. Rows that pass it as sizes and expect another message therefore also show that the
    // other check runs before the whole-number check.
    V two = floats({0.5, 0.5});
    // The weight sum has a tolerance. A sum of 1 + 2e-9 is refused, and its message still prints 1
    // because the excess is lost in the short number format. A boolean index is refused like text,
    // although Python counts a bool as an int.
    run_refused({
        {"index -1 before dimension",
         halton_point,
         {{"index", V(-1)}, {"dimension", V(0)}},
         "the index must be a whole number >= 0"},
        {"index text",
         halton_point,
         {{"index", V::str("5")}, {"dimension", V(1)}},
         "the index must be a finite number"},
        {"index bool",
         halton_point,
         {{"index", V::boolean(true)}, {"dimension", V(1)}},
         "the index must be a finite number"},
        {"dimension 0",
         halton_point,
         {{"index", V(1)}, {"dimension", V(0)}},
         "the dimension must be a whole number >= 1"},
        {"dimension 1.5",
         halton_point,
         {{"index", V(1)}, {"dimension", V(1.5)}},
         "the dimension must be a whole number >= 1"},
        {"dimension 21", halton_point, {{"index", V(1)}, {"dimension", V(21)}}, "dimension must be at most 20"},
        {"dimension first",
         halton_point,
         {{"index", V(20000000)}, {"dimension", V(30)}},
         "dimension must be at most 20"},
        {"index bound",
         halton_point,
         {{"index", V(10000001)}, {"dimension", V(1)}},
         "index must be at most 10,000,000"},
        {"weights sum", stratified_sampling_estimate, strat(floats({0.6, 0.6}), two, two, two),
         "the stratum weights must sum to 1 (they sum to 1.2)"},
        {"weights 1+2e-9", stratified_sampling_estimate, strat(floats({0.5, 0.5 + 2e-9}), two, two, two),
         "the stratum weights must sum to 1 (they sum to 1)"},
        {"weights empty", stratified_sampling_estimate, strat(floats({}), two, two, two),
         "the stratum weights needs at least 1 values"},
        {"means count", stratified_sampling_estimate, strat(two, floats({1, 2, 3}), two, two),
         "the stratum means must have 2 values (one per entry of the other list)"},
        {"sds list", stratified_sampling_estimate, strat(two, two, V(1.0), two),
         "the stratum standard deviations must be a list of numbers"},
        {"sizes finite", stratified_sampling_estimate, strat(two, two, two, floats({1, NAN})),
         "the stratum sample sizes must be a finite number"},
        {"sd -1", stratified_sampling_estimate, strat(two, two, floats({-1, 1}), floats({0, 1})), strata},
        {"size 0", stratified_sampling_estimate, strat(two, two, two, floats({0, 1})), strata},
        {"size 0.5", stratified_sampling_estimate, strat(two, two, two, floats({0.5, 1})), strata},
        {"size 2.5", stratified_sampling_estimate, strat(two, two, two, floats({2.5, 1})), strata},
    });
    // The accepted side of the weight tolerance: the sum exceeds 1 by 5e-10, against 2e-9 in the
    // refused row. The sizes are {1, 1} here because the list named two would be refused as sizes.
    PyResult ok =
        stratified_sampling_estimate(V::dict(strat(floats({0.5, 0.5 + 5e-10}), two, two, floats({1, 1}))).py());
    EXPECT_EQ(error_text(ok), "ok");
}

// Checks two properties the rounded tables above cannot show: that the list of primes is one
// shared object, and that a mirrored index stays strictly below 1.
TEST(SamplingEntries, PrimesAreSharedAndRadicalInverseIsExact) {
    V a = first_primes();
    V b = first_primes();
    // Compares addresses, not contents, since two separate lists of the same primes would also
    // compare equal by value. Both handles are still alive here, so a match cannot come from freed
    // memory being used again.
    EXPECT_EQ(&a.py().list(), &b.py().list());
    // The same 20 that limits the dimension in the refusals: a point of the largest dimension uses
    // every prime up to 71, and a longer dimension would have no base.
    EXPECT_EQ(len(a).as_i64(), 20);
    // 2^24 - 1 reversed in base 2 is 1 - 2^-24 exactly; no coordinate rounds up to 1.
    V x = guarded([] { return radical_inverse(V((1LL << 24) - 1), V(2)); }).value();
    // Exact equality is sound because 24 binary digits fit in a double's 53. A smaller case shows
    // the pattern: 7 is 111 in base 2 and mirrors to 0.875 = 1 - 2^-3.
    EXPECT_EQ(V(x).float_value(), 1.0 - std::ldexp(1.0, -24));
    // Largest base with an index just under the 10,000,000 limit. The index has four digits in
    // base 71, as 71^3 = 357911 and 71^4 = 25411681, so the true value is at most 1 - 71^-4, about
    // 4e-8 below 1.
    V y = guarded([] { return radical_inverse(V(9999999), V(71)); }).value();
    EXPECT_LT(V(y).float_value(), 1.0);
}
}  // namespace
}  // namespace bayes
