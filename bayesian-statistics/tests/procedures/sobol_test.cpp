// The entries of src/procedures/sobol.cpp called directly with argument dicts.
#include "procedures/prelude.hpp"

namespace bayes {
namespace {

// Expected values: gen/closed_forms.py, Sobol indices: the textbook forms in mpmath at 40 digits, rounded
// to the 12 digits the entries keep (the script reads this table and checks every row).
TEST(SensitivityIndices, StatedCases) {
    // Argument order is the two coefficients, the interaction coefficient, then mean and sd of
    // each input in turn. In the "interaction with means" row, inter(1, 2, 0.5, 0, 1, 1, 0.5), the
    // parts are (1 + 0.5*1)^2 * 1 = 2.25, (2 + 0.5*0)^2 * 0.25 = 1 and 0.25 * 1 * 0.25 = 0.0625.
    // They add up to 3.3125, so S1 = 2.25/3.3125 = 0.679245283019. With a12 = 0 the means drop
    // out, which the "no interaction" row uses.
    auto inter = [](double a1, double a2, double a12, double m1, double s1, double m2, double s2) {
        return Args{{"a1", V(a1)},  {"a2", V(a2)},    {"a12", V(a12)}, {"mean1", V(m1)},
                    {"sd1", V(s1)}, {"mean2", V(m2)}, {"sd2", V(s2)}};
    };
    // Each a_i contributes V_i = (1/3)/(1 + a_i)^2. For {0, 0} the variance is (4/3)^2 - 1 = 7/9,
    // the first-order index (1/3)/(7/9) = 3/7, and the total-order index (1/3)(4/3)/(7/9) = 4/7.
    auto g = [](std::initializer_list<double> a) { return Args{{"a", floats(a)}}; };
    // In the linear rows each share is (c*sd)^2 over the sum: {1, 1} with {3, 4} gives 9/25 and
    // 16/25, and a negative coefficient counts by its square. With b = 0 the Ishigami variance is
    // 1/2 + a^2/8, which is 6.625 for a = 7. Outputs are matched in order, to the last bit and
    // with the sign of zero, so a -0.0 for S3 would fail.
    run_solved({
        {"linear worked example",
         sobol_indices_linear_model,
         {{"coefficients", floats({1, 1})}, {"sds", floats({3, 4})}},
         {List("first_order", {0.36, 0.64}), {"variance", 25.0}}},
        {"linear equal terms",
         sobol_indices_linear_model,
         {{"coefficients", floats({2, 1, 0.5})}, {"sds", floats({1, 2, 4})}},
         {List("first_order", {0.333333333333, 0.333333333333, 0.333333333333}), {"variance", 12.0}}},
        {"linear negative coefficient",
         sobol_indices_linear_model,
         {{"coefficients", floats({-2, 1})}, {"sds", floats({1, 1})}},
         {List("first_order", {0.8, 0.2}), {"variance", 5.0}}},
        {"Ishigami worked example",
         sobol_indices_ishigami,
         {{"a", V(7.0)}, {"b", V(0.1)}},
         {{"S1", 0.313905191148},
          {"S2", 0.44241114479},
          {"S3", 0.0},
          {"ST1", 0.55758885521},
          {"ST2", 0.44241114479},
          {"ST3", 0.243683664062},
          {"variance", 13.8445879407}}},
        {"Ishigami 5, 0.2",
         sobol_indices_ishigami,
         {{"a", V(5.0)}, {"b", V(0.2)}},
         {{"S1", 0.419030077661},
          {"S2", 0.109239042807},
          {"S3", 0.0},
          {"ST1", 0.890760957193},
          {"ST2", 0.109239042807},
          {"ST3", 0.471730879531},
          {"variance", 28.6069881215}}},
        {"Ishigami b = 0",
         sobol_indices_ishigami,
         {{"a", V(7.0)}, {"b", V(0.0)}},
         {{"S1", 0.0754716981132},
          {"S2", 0.924528301887},
          {"S3", 0.0},
          {"ST1", 0.0754716981132},
          {"ST2", 0.924528301887},
          {"ST3", 0.0},
          {"variance", 6.625}}},
        {"Ishigami a = b = 0",
         sobol_indices_ishigami,
         {{"a", V(0.0)}, {"b", V(0.0)}},
         {{"S1", 1.0}, {"S2", 0.0}, {"S3", 0.0}, {"ST1", 1.0}, {"ST2", 0.0}, {"ST3", 0.0}, {"variance", 0.5}}},
        {"interaction worked example",
         sobol_indices_interaction_model,
         inter(0, 0, 1, 0, 1, 0, 1),
         {{"S1", 0.0}, {"S2", 0.0}, {"S12", 1.0}, {"ST1", 1.0}, {"ST2", 1.0}, {"variance", 1.0}}},
        {"interaction with means",
         sobol_indices_interaction_model,
         inter(1, 2, 0.5, 0, 1, 1, 0.5),
         {{"S1", 0.679245283019},
          {"S2", 0.301886792453},
          {"S12", 0.0188679245283},
          {"ST1", 0.698113207547},
          {"ST2", 0.320754716981},
          {"variance", 3.3125}}},
        {"no interaction",
         sobol_indices_interaction_model,
         inter(1, 1, 0, 5, 3, 7, 4),
         {{"S1", 0.36}, {"S2", 0.64}, {"S12", 0.0}, {"ST1", 0.36}, {"ST2", 0.64}, {"variance", 25.0}}},
        {"G worked example",
         sobol_indices_g_function,
         g({0}),
         {List("first_order", {1.0}), List("total_order", {1.0}), {"variance", 0.333333333333}}},
        {"G two zeros",
         sobol_indices_g_function,
         g({0, 0}),
         {List("first_order", {0.428571428571, 0.428571428571}),
          List("total_order", {0.571428571429, 0.571428571429}),
          {"variance", 0.777777777778}}},
        {"G four parameters",
         sobol_indices_g_function,
         g({0, 1, 9, 99}),
         {List("first_order", {0.74188230323, 0.185470575808, 0.0074188230323, 7.4188230323e-05}),
          List("total_order", {0.806411727423, 0.248126685361, 0.0107164349159, 0.000107517979724}),
          {"variance", 0.449307567901}}},
        {"G 0.5 and 2",
         sobol_indices_g_function,
         g({0.5, 2}),
         {List("first_order", {0.776978417266, 0.194244604317}),
          List("total_order", {0.805755395683, 0.223021582734}),
          {"variance", 0.190672153635}}},
    });
}

// These rows fix the order of the checks as well as their wording. With sd1 = 0 and an infinite
// mean2 the answer names mean2, so all inputs are tested for finiteness before the standard
// deviations are tested for sign. In the one-coefficient row the sds are not even a list, yet the
// coefficient count is reported.
TEST(SensitivityIndices, Refusals) {
    auto inter = [](double a1, double a2, double a12, double m1, double s1, double m2, double s2) {
        return Args{{"a1", V(a1)},  {"a2", V(a2)},    {"a12", V(a12)}, {"mean1", V(m1)},
                    {"sd1", V(s1)}, {"mean2", V(m2)}, {"sd2", V(s2)}};
    };
    // Zero variance has its own refusal because the indices are shares of the variance and would
    // be 0/0. It needs all coefficients to be zero, since a zero standard deviation is already
    // refused.
    run_refused({
        {"sd 0",
         sobol_indices_linear_model,
         {{"coefficients", floats({1, 1})}, {"sds", floats({1, 0})}},
         "input standard deviations must be positive"},
        {"zero variance",
         sobol_indices_linear_model,
         {{"coefficients", floats({0, 0})}, {"sds", floats({1, 2})}},
         "the model has zero variance"},
        {"one coefficient",
         sobol_indices_linear_model,
         {{"coefficients", floats({1})}, {"sds", V(1.0)}},
         "the coefficients needs at least 2 values"},
        {"short sds",
         sobol_indices_linear_model,
         {{"coefficients", floats({1, 2, 3})}, {"sds", floats({1, 2})}},
         "the input standard deviations must have 3 values (one per entry of the other list)"},
        {"Ishigami infinite a", sobol_indices_ishigami, {{"a", V(kInf)}, {"b", V(kInf)}}, "a must be a finite number"},
        {"interaction sd1 0", sobol_indices_interaction_model, inter(1, 1, 1, 0, 0, 0, 1), "sd1 must be positive"},
        {"interaction zero variance", sobol_indices_interaction_model, inter(0, 0, 0, 1, 1, 1, 1),
         "the model has zero variance"},
        {"interaction means first", sobol_indices_interaction_model, inter(1, 1, 1, 0, 0, kInf, 1),
         "mean2 must be a finite number"},
        {"G negative", sobol_indices_g_function, {{"a", floats({0, -1})}}, "the G-function parameters must be >= 0"},
        {"G empty", sobol_indices_g_function, {{"a", floats({})}}, "the parameters a_i needs at least 1 values"},
    });
}

// Holds one output at more digits than the entries keep, so it has to be compared with a
// tolerance, unlike the tables above, which hold rounded values and demand equality.
struct ClosedForm {
    const char* key;
    double exact;  // mpmath at 40 digits (gen/procedures_mpmath.py)
};

// Looks outputs up by key instead of by position, so a caller may list just some of them.
// ASSERT_EQ needs a void function, and on failure it leaves this helper but not the calling test.
void expect_closed_form(const PyResult& r, const std::vector<ClosedForm>& forms) {
    // Must come before r.value() is read, as a refused call has no result dict to look into.
    ASSERT_EQ(error_text(r), "ok");
    V d(r.value());
    for (const ClosedForm& f : forms) {
        SCOPED_TRACE(f.key);
        // Rounding to 12 significant digits moves a number by at most 5e-12 of its size, the worst
        // case being a leading digit of 1. The bound thus allows for the rounding and almost
        // nothing else.
        expect_close(d[f.key], f.exact, 5e-12);
    }
}

// S3 is left out of the list because it is exactly zero and the stated cases cover it. The values
// hang together: ST3 = 1 - S1 - S2 is the share of the interaction of inputs 1 and 3, and ST1 = S1
// + ST3.
TEST(SensitivityIndices, IshigamiMatchesItsClosedForm) {
    expect_closed_form(sobol_indices_ishigami(V::dict({{"a", V(7.0)}, {"b", V(0.1)}}).py()),
                       {{"S1", 0.31390519114781145221},
                        {"S2", 0.4424111447900408148},
                        {"ST1", 0.5575888552099591852},
                        {"ST2", 0.4424111447900408148},
                        {"ST3", 0.24368366406214773298},
                        {"variance", 13.844587940719256526}});
}

// The vectors first and total must have the same length, one entry per a_i, because a single loop
// counter runs over both.
void expect_g_function(std::initializer_list<double> a, const std::vector<double>& first,
                       const std::vector<double>& total, double variance) {
    PyResult r = sobol_indices_g_function(V::dict({{"a", floats(a)}}).py());
    ASSERT_EQ(error_text(r), "ok");
    V d(r.value());
    std::vector<V> f = d["first_order"].items(), t = d["total_order"].items();
    // The two size checks have to stop the helper before the loop, which would otherwise index
    // past the end of a shorter list.
    ASSERT_EQ(f.size(), first.size());
    ASSERT_EQ(t.size(), total.size());
    for (size_t i = 0; i < f.size(); ++i) {
        expect_close(f[i], first[i], 5e-12);
        expect_close(t[i], total[i], 5e-12);
    }
    expect_close(d["variance"], variance, 5e-12);
}

TEST(SensitivityIndices, GFunctionMatchesItsClosedForm) {
    // The four inputs with a = 99 are interchangeable, so they share one pair of values. Each has
    // V_i = (1/3)/100^2 = 3.33e-5, and dividing by the variance 0.4654 gives 7.16e-5.
    const double s99 = 0.000071619216887903330683, t99 = 0.00010494905191950601382;
    expect_g_function({0, 1, 4.5, 9, 99, 99, 99, 99},
                      {0.71619216887903330683, 0.17904804221975832671, 0.023675774177819282871,
                       0.0071619216887903330683, s99, s99, s99, s99},
                      {0.78714412665927498013, 0.24219819281823845542, 0.034316910154082832921, 0.01046038706523953462,
                       t99, t99, t99, t99},
                      0.46542443190220666568);
}

// With every partial variance tiny, prod(1 + V_i) - 1 cancels: a = 1e7 gave a first-order
// index of 1.0008 and a = 1e9 a division by zero. The variance keeps its digits now.
TEST(SensitivityIndices, GFunctionKeepsTinyVariances) {
    // A single input carries the whole variance, so both indices are 1 however small it is. Here V
    // = (1/3)/(1e7 + 1)^2 = 3.33e-15, only about 15 times the spacing of doubles at 1, so 1 + V
    // holds barely one digit of it.
    expect_g_function({1e7}, {1.0}, {1.0}, 3.3333326666667666667e-15);
    // At 3.3e-19 the sum 1 + V rounds to exactly 1, so a variance found by subtracting 1 would be
    // zero.
    expect_g_function({1e9}, {1.0}, {1.0}, 3.3333333266666666767e-19);
    // Squaring 1e200 overflows, and the true share of about 1e-400 lies below the smallest double.
    // The second input must therefore come out as 0 and leave the first one's index at 1.
    expect_g_function({0, 1e200}, {1.0, 0.0}, {1.0, 0.0}, 1.0 / 3.0);
}

// Every V_i below the doubles (a_i past 1e154): the variance is 0 or subnormal, the indices are
// the shares of the V_i all the same. These were refused as an underflowing variance.
TEST(SensitivityIndices, GFunctionIndicesOfVariancesBelowTheDoubles) {
    // The first V_i is about 3.3e-321, a subnormal with few digits left, and the second, about
    // 3.3e-341, is zero as a double. Their ratio is still an ordinary number, (1e160/1e170)^2 =
    // 1e-20, and that is what the indices must show.
    PyResult r = sobol_indices_g_function(V::dict({{"a", floats({1e160, 1e170})}}).py());
    ASSERT_EQ(error_text(r), "ok");
    V d(r.value());
    expect_close(d["first_order"][V(0)], 1.0, 5e-12);
    expect_close(d["first_order"][V(1)], 1e-20, 5e-12);
    expect_close(d["total_order"][V(1)], 1e-20, 5e-12);
    EXPECT_LT(d["variance"].float_value(), 1e-320);
    // Now the variance itself, near 3.3e-587, is exactly 0 as a double. The index must still be 1,
    // which shows it cannot be obtained by dividing by the reported variance.
    r = sobol_indices_g_function(V::dict({{"a", floats({1e293})}}).py());
    ASSERT_EQ(error_text(r), "ok");
    expect_close(V(r.value())["first_order"][V(0)], 1.0, 5e-12);
    EXPECT_EQ(V(r.value())["variance"].float_value(), 0.0);
}

// A missing input is a different kind of error from a refused value: it has no default and no
// worded reason, just the key, quoted as Python's KeyError shows it.
TEST(SensitivityIndices, MissingRequiredInputsAreKeyErrors) {
    EXPECT_EQ(error_text(sobol_indices_g_function(V::dict({}).py())), "Key(\"'a'\")");
}
}  // namespace
}  // namespace bayes
