// The entries of src/procedures/uncertainty_products.cpp called directly with argument dicts.
#include "procedures/prelude.hpp"

namespace bayes {
namespace {

// Expected values: gen/closed_forms.py, uncertainty: the textbook forms in mpmath at 40 digits, rounded
// to the 12 digits the entries keep (the script reads this table and checks every row).
TEST(UncertaintyProducts, StatedCases) {
    // Builds the four arguments that both product entries take. For 12 ± 0.3 and 4 ± 0.2 the
    // product terms are 4 * 0.3 = 1.2 and 12 * 0.2 = 2.4, so u_product = sqrt(1.44 + 5.76) =
    // 2.683281573. The quotient terms are 0.3 / 4 = 0.075 and 12 * 0.2 / 16 = 0.15, which gives
    // 0.167705098312. These absolute terms stay defined for the a = 0 row, where relative
    // uncertainties would divide by zero.
    auto abq = [](double a, double ua, double b, double ub) {
        return Args{{"a", V(a)}, {"ua", V(ua)}, {"b", V(b)}, {"ub", V(ub)}};
    };
    // Adds rho to the same four arguments. Correlation adds the cross term 2 * rho * 1.2 * 2.4 to
    // the product variance and subtracts 2 * rho * 0.075 * 0.15 from the quotient variance. With
    // rho = 0.5 that is 7.2 + 2.88 = 10.08 and 0.028125 - 0.01125 = 0.016875, whose roots are the
    // stated 3.17490157328 and 0.129903810568.
    auto abqr = [&](double a, double ua, double b, double ub, double rho) {
        Args args = abq(a, ua, b, ub);
        // rho is appended here and is not a default inside abq, so the "no rho" row can leave the
        // key out altogether. That row must give the same figures as the uncorrelated worked
        // example.
        args.emplace_back("rho", V(rho));
        return args;
    };
    // In the two clamped rows the variance cancels in exact arithmetic, so a rounding residue
    // below zero must still come out as 0.0 and not as the square root of a negative number. The
    // power rows follow |n| * |x|^(n-1) * u, for example 2 * 3 * 0.1 = 0.6, and a result of 0 has
    // None as its relative uncertainty. A power law differs: its relative figure comes from the
    // terms, sqrt(0.01^2 + 0.04^2) = 0.0412310562562, so it survives a zero coefficient. For
    // normals 10 ± 1 and 5 ± 2 the exact variance is 400 + 25 + 4, while first order drops the 4.
    run_solved({
        {"worked example",
         uncertainty_product_quotient,
         abq(12, 0.3, 4, 0.2),
         {{"product", 48.0}, {"u_product", 2.683281573}, {"quotient", 3.0}, {"u_quotient", 0.167705098312}}},
        {"5 and 2",
         uncertainty_product_quotient,
         abq(5, 0.1, 2, 0.05),
         {{"product", 10.0}, {"u_product", 0.320156211872}, {"quotient", 2.5}, {"u_quotient", 0.0800390529679}}},
        {"a = 0",
         uncertainty_product_quotient,
         abq(0, 0.1, 2, 0.05),
         {{"product", 0.0}, {"u_product", 0.2}, {"quotient", 0.0}, {"u_quotient", 0.05}}},
        {"correlated worked example",
         uncertainty_product_correlated,
         abqr(1, 0.1, 1, 0.1, 1),
         {{"product", 1.0}, {"u_product", 0.2}, {"quotient", 1.0}, {"u_quotient", 0.0}}},
        {"anti-correlated",
         uncertainty_product_correlated,
         abqr(1, 0.1, 1, 0.1, -1),
         {{"product", 1.0}, {"u_product", 0.0}, {"quotient", 1.0}, {"u_quotient", 0.2}}},
        {"rho 0.5",
         uncertainty_product_correlated,
         abqr(12, 0.3, 4, 0.2, 0.5),
         {{"product", 48.0}, {"u_product", 3.17490157328}, {"quotient", 3.0}, {"u_quotient", 0.129903810568}}},
        {"clamped product",
         uncertainty_product_correlated,
         abqr(0.1, 0.3, 0.1, 0.3, -1),
         {{"product", 0.01}, {"u_product", 0.0}, {"quotient", 1.0}, {"u_quotient", 6.0}}},
        {"clamped quotient",
         uncertainty_product_correlated,
         abqr(0.1, 0.1, 0.3, 0.3, 1),
         {{"product", 0.03}, {"u_product", 0.06}, {"quotient", 0.333333333333}, {"u_quotient", 0.0}}},
        {"no rho",
         uncertainty_product_correlated,
         abq(12, 0.3, 4, 0.2),
         {{"product", 48.0}, {"u_product", 2.683281573}, {"quotient", 3.0}, {"u_quotient", 0.167705098312}}},
        {"power worked example",
         uncertainty_power,
         {{"x", V(3.0)}, {"ux", V(0.1)}, {"exponent", V(2.0)}},
         {{"value", 9.0}, {"uncertainty", 0.6}, {"relative_uncertainty", 0.0666666666667}}},
        {"square root",
         uncertainty_power,
         {{"x", V(16.0)}, {"ux", V(0.4)}, {"exponent", V(0.5)}},
         {{"value", 4.0}, {"uncertainty", 0.05}, {"relative_uncertainty", 0.0125}}},
        {"negative cube",
         uncertainty_power,
         {{"x", V(-3.0)}, {"ux", V(0.1)}, {"exponent", V(3.0)}},
         {{"value", -27.0}, {"uncertainty", 2.7}, {"relative_uncertainty", 0.1}}},
        {"negative reciprocal",
         uncertainty_power,
         {{"x", V(-2.0)}, {"ux", V(0.1)}, {"exponent", V(-1.0)}},
         {{"value", -0.5}, {"uncertainty", 0.025}, {"relative_uncertainty", 0.05}}},
        {"zero squared",
         uncertainty_power,
         {{"x", V(0.0)}, {"ux", V(0.1)}, {"exponent", V(2.0)}},
         {{"value", 0.0}, {"uncertainty", 0.0}, None("relative_uncertainty")}},
        {"zero to the first",
         uncertainty_power,
         {{"x", V(0.0)}, {"ux", V(0.1)}, {"exponent", V(1.0)}},
         {{"value", 0.0}, {"uncertainty", 0.1}, None("relative_uncertainty")}},
        {"power 0",
         uncertainty_power,
         {{"x", V(2.0)}, {"ux", V(0.1)}, {"exponent", V(0.0)}},
         {{"value", 1.0}, {"uncertainty", 0.0}, {"relative_uncertainty", 0.0}}},
        {"power law worked example",
         uncertainty_power_law,
         {{"coefficient", V(0.5)},
          {"values", floats({2, 3})},
          {"exponents", floats({1, 2})},
          {"uncertainties", floats({0.02, 0.06})}},
         {{"value", 9.0}, {"uncertainty", 0.371079506306}, {"relative_uncertainty", 0.0412310562562}}},
        {"power law template",
         uncertainty_power_law,
         {{"coefficient", V(1.0)},
          {"values", floats({10, 4})},
          {"exponents", floats({2, -1})},
          {"uncertainties", floats({0.1, 0.08})}},
         {{"value", 25.0}, {"uncertainty", 0.707106781187}, {"relative_uncertainty", 0.0282842712475}}},
        {"negative coefficient",
         uncertainty_power_law,
         {{"coefficient", V(-0.5)},
          {"values", floats({2, 3})},
          {"exponents", floats({1, 2})},
          {"uncertainties", floats({0.02, 0.06})}},
         {{"value", -9.0}, {"uncertainty", 0.371079506306}, {"relative_uncertainty", 0.0412310562562}}},
        {"zero coefficient",
         uncertainty_power_law,
         {{"coefficient", V(0.0)},
          {"values", floats({2, 3})},
          {"exponents", floats({1, 2})},
          {"uncertainties", floats({0.02, 0.06})}},
         {{"value", 0.0}, {"uncertainty", 0.0}, {"relative_uncertainty", 0.0412310562562}}},
        {"normals worked example",
         product_of_normals_exact_moments,
         {{"mean_x", V(0.0)}, {"sd_x", V(1.0)}, {"mean_y", V(0.0)}, {"sd_y", V(1.0)}},
         {{"exact_mean", 0.0}, {"exact_sd", 1.0}, {"first_order_sd", 0.0}}},
        {"normals 10 and 5",
         product_of_normals_exact_moments,
         {{"mean_x", V(10.0)}, {"sd_x", V(1.0)}, {"mean_y", V(5.0)}, {"sd_y", V(2.0)}},
         {{"exact_mean", 50.0}, {"exact_sd", 20.7123151772}, {"first_order_sd", 20.6155281281}}},
        {"welch worked example",
         welch_satterthwaite_expanded_uncertainty,
         {{"uncertainties", floats({1})}, {"dof", floats({10})}, {"level", V(0.95)}},
         {{"combined_uncertainty", 1.0},
          {"effective_dof", 10.0},
          {"coverage_factor", 2.22813885199},
          {"expanded_uncertainty", 2.22813885199}}},
        {"welch default level",
         welch_satterthwaite_expanded_uncertainty,
         {{"uncertainties", floats({1})}, {"dof", floats({10})}},
         {{"combined_uncertainty", 1.0},
          {"effective_dof", 10.0},
          {"coverage_factor", 2.22813885199},
          {"expanded_uncertainty", 2.22813885199}}},
    });
    // Non-integer degrees of freedom: the stated figures carry 8 or 9 digits (gen/closed_forms.py,
    // Welch-Satterthwaite, checks them with the t quantile).
    struct Welch {
        // The lists refer to arrays that live as long as the welch table below, so a row must not
        // be copied out of this scope. Both lists need the same length, because the entry refuses
        // a dof list that does not match the uncertainties.
        std::initializer_list<double> u, nu;
        // level is an input; the other four are the expected outputs, with dof the effective value
        // and not one of the inputs in nu.
        double level, combined, dof, k, expanded;
    };
    // Second row: the squares 0.01 + 0.01 + 0.0025 sum to 0.0225, so the combined uncertainty is
    // 0.15. The effective dof is 0.15^4 / (0.1^4 / 5 + 0.1^4 / 10 + 0.05^4 / 50) = 16.8049792531,
    // and the expanded uncertainty is 0.15 * 2.90239467 = 0.4353592.
    const Welch welch[] = {
        {{0.3, 0.2}, {4, 9}, 0.95, 0.360555127546, 7.67213114754, 2.32327075, 0.837667180},
        {{0.1, 0.1, 0.05}, {5, 10, 50}, 0.99, 0.15, 16.8049792531, 2.90239467, 0.435359200},
    };
    for (const Welch& w : welch) {
        // The level is passed in each row because the second one needs 0.99, which the default of
        // 0.95 would not give.
        PyResult r = welch_satterthwaite_expanded_uncertainty(
            V::dict({{"uncertainties", floats(w.u)}, {"dof", floats(w.nu)}, {"level", V(w.level)}}).py());
        // The result has a value to read only on success, so the check must come before r.value().
        // A failure here leaves the whole test, and the remaining rows are not tried.
        ASSERT_EQ(error_text(r), "ok");
        V d(r.value());
        // The first two outputs need no t quantile and are stated to 12 digits, so they go through
        // the same kind of check as ordinary float outputs.
        expect_float(d["combined_uncertainty"], w.combined, "combined_uncertainty");
        expect_float(d["effective_dof"], w.dof, "effective_dof");
        // The stated coverage factors have eight decimals, and 5e-9 is half a unit in the last of
        // them. A tighter tolerance would test the rounding of the table and not the entry.
        expect_close(d["coverage_factor"], w.k, 5e-9);
        expect_close(d["expanded_uncertainty"], w.expanded, 5e-9);
    }
}

// Each row expects the complete message text. Several rows hold more than one bad input on purpose
// and so fix which check comes first; reordering the checks in an entry changes the message and
// fails here.
TEST(UncertaintyProducts, Refusals) {
    auto abq = [](double a, double ua, double b, double ub) {
        return Args{{"a", V(a)}, {"ua", V(ua)}, {"b", V(b)}, {"ub", V(ub)}};
    };
    // The other inputs are valid, so the refusal can come from rho alone once 1.5 is added.
    Args rho15 = abq(1, 0.1, 1, 0.1);
    rho15.emplace_back("rho", V(1.5));
    // The value -2 has exponent 1, for which a plain power would be defined. The row shows that
    // the power law asks for positive values whatever the exponent is.
    Args law = {{"coefficient", V(1.0)},
                {"values", floats({-2, 3})},
                {"exponents", floats({1, 2})},
                {"uncertainties", floats({0.02, 0.06})}};
    // Rows with several faults show the order. With a infinite, u(a) negative and b zero, a is
    // reported; with a finite, u(a) is reported before b. Both means are checked before sd_x, and
    // the welch level before the signs of the uncertainties. The value -0.0 counts as zero for b.
    // A zero base is refused for any exponent below 1, including 0, although 2 to the power 0 is a
    // solved case above.
    run_refused({
        {"b = 0", uncertainty_product_quotient, abq(1, 0.1, 0, 0.1), "b must not be 0 (the quotient a/b)"},
        {"b = -0.0 correlated", uncertainty_product_correlated, abq(1, 0.1, -0.0, 0.1),
         "b must not be 0 (the quotient a/b)"},
        {"negative u(a) first", uncertainty_product_quotient, abq(12, -0.3, 0, 0.2), "u(a) must not be negative"},
        {"infinite a", uncertainty_product_quotient, abq(kInf, -0.3, 0, 0.2), "a must be a finite number"},
        {"rho 1.5", uncertainty_product_correlated, rho15, "a correlation coefficient lies between -1 and 1"},
        {"negative base",
         uncertainty_power,
         {{"x", V(-3.0)}, {"ux", V(0.1)}, {"exponent", V(0.5)}},
         "a negative x needs a whole-number exponent"},
        {"zero base",
         uncertainty_power,
         {{"x", V(0.0)}, {"ux", V(0.1)}, {"exponent", V(0.0)}},
         "x must not be 0 for an exponent below 1"},
        {"u(x) before exponent",
         uncertainty_power,
         {{"x", V(1.0)}, {"ux", V(-0.1)}, {"exponent", V(kInf)}},
         "u(x) must not be negative"},
        {"power law negative value", uncertainty_power_law, law, "a power law needs positive values"},
        {"power law short exponents",
         uncertainty_power_law,
         {{"coefficient", V(1.0)},
          {"values", floats({2, 3})},
          {"exponents", floats({1})},
          {"uncertainties", floats({1, 1})}},
         "the exponents must have 2 values (one per entry of the other list)"},
        {"power law negative uncertainty",
         uncertainty_power_law,
         {{"coefficient", V(1.0)},
          {"values", floats({2, 3})},
          {"exponents", floats({1, 2})},
          {"uncertainties", floats({-0.02, 1})}},
         "uncertainties must not be negative"},
        {"sd_x 0",
         product_of_normals_exact_moments,
         {{"mean_x", V(10.0)}, {"sd_x", V(0.0)}, {"mean_y", V(5.0)}, {"sd_y", V(2.0)}},
         "sd_x must be positive"},
        {"means first",
         product_of_normals_exact_moments,
         {{"mean_x", V(10.0)}, {"sd_x", V(0.0)}, {"mean_y", V(kInf)}, {"sd_y", V(2.0)}},
         "mean_y must be a finite number"},
        {"welch zero dof",
         welch_satterthwaite_expanded_uncertainty,
         {{"uncertainties", floats({0.1, 0.1})}, {"dof", floats({5, 0})}, {"level", V(0.95)}},
         "uncertainty components and degrees of freedom must be positive"},
        {"welch short dof",
         welch_satterthwaite_expanded_uncertainty,
         {{"uncertainties", floats({0.1, 0.2})}, {"dof", floats({10})}},
         "the degrees of freedom must have 2 values (one per entry of the other list)"},
        {"welch level before signs",
         welch_satterthwaite_expanded_uncertainty,
         {{"uncertainties", floats({-0.1})}, {"dof", floats({10})}, {"level", V(1.0)}},
         "the credibility level must be strictly between 0 and 1 (0.95 for 95%)"},
        {"welch infinite dof",
         welch_satterthwaite_expanded_uncertainty,
         {{"uncertainties", floats({0.1})}, {"dof", floats({kInf})}},
         "the degrees of freedom must be a finite number"},
    });
}

TEST(UncertaintyProducts, MissingRequiredInputsAreKeyErrors) {
    // rho is absent too, but it is optional, so the report names ub. The inner quotes belong to
    // the expected text: a Python KeyError shows the repr of the missing key.
    EXPECT_EQ(error_text(uncertainty_product_correlated(V::dict({{"a", V(1.0)}, {"ua", V(0.1)}, {"b", V(1.0)}}).py())),
              "Key(\"'ub'\")");
}
}  // namespace
}  // namespace bayes
