// The entries of src/procedures/uncertainty_functions.cpp called directly with argument dicts.
#include "procedures/prelude.hpp"

namespace bayes {
namespace {

// Expected values: gen/closed_forms.py, uncertainty: the textbook forms in mpmath at 40 digits, rounded
// to the 12 digits the entries keep (the script reads this table and checks every row).
TEST(UncertaintyFunctions, StatedCases) {
    // The uncertainty is |f'(x)| * ux. For ln at 2.5 with 0.05 it is 0.05/2.5 = 0.02, and for the
    // reciprocal at -2 with 0.1 it is 0.1/4 = 0.025, positive although the value is negative.
    auto fx = [](double x, double ux, const char* f) {
        return Args{{"x", V(x)}, {"ux", V(ux)}, {"function", V::str(f)}};
    };
    // The standard uncertainty is the half-width over a divisor set by the distribution: sqrt(3)
    // for rectangular, sqrt(6) for triangular and sqrt(2) for arcsine. So 0.5 rectangular gives
    // 0.5/1.73205080757 = 0.288675134595.
    auto tb = [](double a, const char* d) { return Args{{"half_width", V(a)}, {"distribution", V::str(d)}}; };
    // Coefficients run from the constant term upwards, so {1, 2, 3} means 1 + 2x + 3x^2. For a
    // standard normal x its mean is 1 + 3 = 4 and its variance 2^2 + 3^2 * 2 = 22. The sixth power
    // needs the twelfth moment: 10395 - 15^2 = 10170.
    auto poly = [](std::initializer_list<double> c, double m, double s) {
        return Args{{"coefficients", floats(c)}, {"mean", V(m)}, {"sd", V(s)}};
    };
    // Lognormal rows set exact moments beside first-order ones. For mu = 0 and sigma = 1 the exact
    // mean is exp(0.5) = 1.6487212707 and the sd that times sqrt(e - 1), while the first-order
    // pair is exp(mu) and sigma*exp(mu), both 1. The cosine at 0 has slope zero, and its
    // uncertainty must be +0.0, since the comparison looks at the sign bit too. Tan at 1.57 is
    // near the pole but still answered.
    run_solved({
        {"ln worked example",
         uncertainty_function,
         fx(2.5, 0.05, "ln"),
         {{"value", 0.916290731874}, {"uncertainty", 0.02}}},
        {"sin",
         uncertainty_function,
         fx(0.5, 0.01, "sin"),
         {{"value", 0.479425538604}, {"uncertainty", 0.0087758256189}}},
        {"sqrt", uncertainty_function, fx(4, 0.2, "sqrt"), {{"value", 2.0}, {"uncertainty", 0.05}}},
        {"reciprocal", uncertainty_function, fx(2, 0.1, "reciprocal"), {{"value", 0.5}, {"uncertainty", 0.025}}},
        {"negative reciprocal",
         uncertainty_function,
         fx(-2, 0.1, "reciprocal"),
         {{"value", -0.5}, {"uncertainty", 0.025}}},
        {"cos at 0", uncertainty_function, fx(0, 0.3, "cos"), {{"value", 1.0}, {"uncertainty", 0.0}}},
        {"exp, u 0", uncertainty_function, fx(1, 0, "exp"), {{"value", 2.71828182846}, {"uncertainty", 0.0}}},
        {"tan at 1.57", uncertainty_function, fx(1.57, 0, "tan"), {{"value", 1255.7655915}, {"uncertainty", 0.0}}},
        {"type B worked example",
         type_b_standard_uncertainty,
         tb(0.5, "rectangular"),
         {{"standard_uncertainty", 0.288675134595}, {"divisor", 1.73205080757}}},
        {"triangular",
         type_b_standard_uncertainty,
         tb(0.3, "triangular"),
         {{"standard_uncertainty", 0.122474487139}, {"divisor", 2.44948974278}}},
        {"arcsine",
         type_b_standard_uncertainty,
         tb(2, "arcsine"),
         {{"standard_uncertainty", 1.41421356237}, {"divisor", 1.41421356237}}},
        {"lognormal worked example",
         lognormal_propagation,
         {{"mu", V(0.0)}, {"sigma", V(1.0)}},
         {{"exact_mean", 1.6487212707},
          {"exact_sd", 2.1611974159},
          {"first_order_mean", 1.0},
          {"first_order_sd", 1.0}}},
        {"lognormal 1, 0.5",
         lognormal_propagation,
         {{"mu", V(1.0)}, {"sigma", V(0.5)}},
         {{"exact_mean", 3.08021684892},
          {"exact_sd", 1.64157184562},
          {"first_order_mean", 2.71828182846},
          {"first_order_sd", 1.35914091423}}},
        {"polynomial worked example",
         polynomial_of_normal_moments,
         poly({1, 2, 3}, 0, 1),
         {{"mean", 4.0}, {"variance", 22.0}, {"sd", 4.69041575982}}},
        {"square",
         polynomial_of_normal_moments,
         poly({0, 0, 1}, 2, 0.5),
         {{"mean", 4.25}, {"variance", 4.125}, {"sd", 2.03100960116}}},
        {"constant", polynomial_of_normal_moments, poly({5}, 3, 2), {{"mean", 5.0}, {"variance", 0.0}, {"sd", 0.0}}},
        {"linear", polynomial_of_normal_moments, poly({0, 1}, 3, 2), {{"mean", 3.0}, {"variance", 4.0}, {"sd", 2.0}}},
        {"sixth power",
         polynomial_of_normal_moments,
         poly({0, 0, 0, 0, 0, 0, 1}, 0, 1),
         {{"mean", 15.0}, {"variance", 10170.0}, {"sd", 100.846417884}}},
    });
    // One thread keeps one list of names: every use shares it.
    EXPECT_TRUE(function_names().py().same_block(function_names().py()));
    // Comparing the printed list pins the order of the names as well as the names. The refusal for
    // an unknown distribution lists the same three in the same order.
    EXPECT_EQ(format(distribution_names(), "r"), "['rectangular', 'triangular', 'arcsine']");
}

// Rows whose names end in "first" carry more than one bad input and pin which is reported. An
// infinite x wins over a negative ux and an unknown function name, a negative half-width wins over
// an unknown distribution, and an infinite mu wins over a negative sigma.
TEST(UncertaintyFunctions, Refusals) {
    auto fx = [](double x, double ux, const char* f) {
        return Args{{"x", V(x)}, {"ux", V(ux)}, {"function", V::str(f)}};
    };
    // The double nearest pi/2 is not pi/2 itself, so std::tan returns a huge finite number there
    // and the refusal cannot rely on an infinity. Names must match exactly: "log" and
    // "Rectangular" are unknown. The degree is judged by the number of coefficients, so eight are
    // refused even when all but the constant are zero, and before the sd of 0 in the same row is
    // noticed. A constant polynomial still needs a positive sd.
    run_refused({
        {"ln of negative", uncertainty_function, fx(-2.5, 0.05, "ln"), "ln needs x > 0"},
        {"sqrt of 0", uncertainty_function, fx(0, 0.05, "sqrt"), "sqrt needs x > 0"},
        {"log10 of 0", uncertainty_function, fx(0, 0.05, "log10"), "log10 needs x > 0"},
        {"reciprocal of 0", uncertainty_function, fx(0, 0.05, "reciprocal"), "1/x needs x != 0"},
        {"tan at pi/2", uncertainty_function, fx(1.5707963267948966, 0.05, "tan"), "tan is undefined at this x"},
        {"negative u(x)", uncertainty_function, fx(1, -0.1, "exp"), "u(x) must not be negative"},
        {"infinite x first", uncertainty_function, fx(kInf, -0.1, "nope"), "x must be a finite number"},
        {"unknown name", uncertainty_function, fx(1, 0.1, "log"),
         "function must be one of exp, ln, log10, sqrt, sin, cos, tan, reciprocal"},
        {"half-width first",
         type_b_standard_uncertainty,
         {{"half_width", V(-0.5)}, {"distribution", V::str("x")}},
         "the half-width must be positive"},
        {"capital letter",
         type_b_standard_uncertainty,
         {{"half_width", V(0.5)}, {"distribution", V::str("Rectangular")}},
         "distribution must be rectangular, triangular or arcsine"},
        {"U-shaped",
         type_b_standard_uncertainty,
         {{"half_width", V(0.5)}, {"distribution", V::str("U-shaped")}},
         "distribution must be rectangular, triangular or arcsine"},
        {"sigma -1", lognormal_propagation, {{"mu", V(0.0)}, {"sigma", V(-1.0)}}, "sigma must be positive"},
        {"infinite mu first",
         lognormal_propagation,
         {{"mu", V(kInf)}, {"sigma", V(-1.0)}},
         "mu must be a finite number"},
        {"overflow bound", lognormal_propagation, {{"mu", V(600.5)}, {"sigma", V(10.0)}}, "the result overflows"},
        {"degree 7",
         polynomial_of_normal_moments,
         {{"coefficients", floats({1, 0, 0, 0, 0, 0, 0, 0})}, {"mean", V(0.0)}, {"sd", V(0.0)}},
         "at most degree 6 (7 coefficients)"},
        {"sd 0",
         polynomial_of_normal_moments,
         {{"coefficients", floats({1})}, {"mean", V(0.0)}, {"sd", V(0.0)}},
         "the standard deviation must be positive"},
        {"no coefficients",
         polynomial_of_normal_moments,
         {{"coefficients", floats({})}, {"mean", V(0.0)}, {"sd", V(1.0)}},
         "the coefficients needs at least 1 values"},
    });
}

// Expected values: gen/closed_forms.py, uncertainty: the textbook forms in mpmath at 40 digits, rounded
// to the 12 digits the entries keep (the script reads this table and checks every row).
// Inputs whose plain formulas leave the float range part way although the answer lies
// inside it are answered; those whose answer lies outside it are refused with a reason.
TEST(UncertaintyFunctions, ExtremeInputs) {
    // In the first row exp(-1000) underflows to 0 and exp(900) overflows, yet the mean is
    // exp(-1000 + 450) = exp(-550) and the sd close to exp(-1000 + 900) = exp(-100). Exponents
    // therefore have to be added before exp is taken. For the reciprocal, x^2 = 1e400 overflows,
    // but dividing twice works: 1e190/1e200 = 1e-10, then 1e-10/1e200 = 1e-210. With ux = 0 and x
    // = 1e-300 the slope 1e600 is infinite as a double, and infinity times 0 would give NaN
    // instead of the expected 0.
    run_solved({
        {"sigma^2 = 900 with mu = -1000",
         lognormal_propagation,
         {{"mu", V(-1000.0)}, {"sigma", V(30.0)}},
         {{"exact_mean", 1.37415256613e-239},
          {"exact_sd", 3.72007597602e-44},
          {"first_order_mean", 0.0},
          {"first_order_sd", 0.0}}},
        {"sigma^2 = 812.25 with mu = -200",
         lognormal_propagation,
         {{"mu", V(-200.0)}, {"sigma", V(28.5)}},
         {{"exact_mean", 3.30331570632e+89},
          {"exact_sd", 7.8849064542e+265},
          {"first_order_mean", 1.38389652674e-87},
          {"first_order_sd", 3.9441051012e-86}}},
        {"reciprocal of a huge x",
         uncertainty_function,
         {{"x", V(1e200)}, {"ux", V(1e190)}, {"function", V::str("reciprocal")}},
         {{"value", 1e-200}, {"uncertainty", 1e-210}}},
        {"reciprocal of a tiny x",
         uncertainty_function,
         {{"x", V(-1e-160)}, {"ux", V(1e-170)}, {"function", V::str("reciprocal")}},
         {{"value", -1e160}, {"uncertainty", 1e150}}},
        {"reciprocal of a tiny x, u 0",
         uncertainty_function,
         {{"x", V(1e-300)}, {"ux", V(0.0)}, {"function", V::str("reciprocal")}},
         {{"value", 1e300}, {"uncertainty", 0.0}}},
    });
    // The limit of about 709.78 is the logarithm of the largest double. At x = 1e-300 the value
    // 1e300 still fits, but with ux = 1 the uncertainty would be 1e600, so the same x is answered
    // above with ux = 0 and refused here. For 5e-324, the smallest positive double, 1/x is already
    // about 2e323, so it is refused even with no uncertainty. The separate messages tell a caller
    // which of the two results is out of range.
    run_refused({
        {"exp(1000)",
         uncertainty_function,
         {{"x", V(1000.0)}, {"ux", V(0.1)}, {"function", V::str("exp")}},
         "exp(x) lies beyond the floating-point range: x must not exceed about 709.78"},
        {"1/x^2 beyond the range",
         uncertainty_function,
         {{"x", V(1e-300)}, {"ux", V(1.0)}, {"function", V::str("reciprocal")}},
         "the uncertainty of 1/x lies beyond the floating-point range at this x"},
        {"1/x beyond the range",
         uncertainty_function,
         {{"x", V(5e-324)}, {"ux", V(0.0)}, {"function", V::str("reciprocal")}},
         "1/x lies beyond the floating-point range at this x"},
    });
}
}  // namespace
}  // namespace bayes
