// The uncertainty-propagation and sensitivity capabilities answering through the JSON
// solve of the built-in model: each worked example comes back SOLVED with its stated
// outputs, and the quoted refusals reach the answer as invalid input.
#include <gtest/gtest.h>

#include <string>

#include "base/json.hpp"
#include "core/request.hpp"
#include "lib.hpp"

namespace {

quorin::JsonValue answer(const std::string& request) {
    auto parsed = quorin::json_parse(quorin::solve_json(bayes::model_engine(), request));
    EXPECT_TRUE(parsed) << request;
    return parsed.value;
}

std::string member(const quorin::JsonValue& o, std::string_view key) {
    const quorin::JsonValue* v = o.find(key);
    return v ? quorin::json_write(*v) : std::string("(absent)");
}

struct WorkedExample {
    const char* key;
    const char* inputs;  // the JSON object of input texts
    const char* values;  // the answer's "values", as compact JSON
};

TEST(UncertaintySolve, WorkedExamplesAnswerWithTheirStatedOutputs) {
    const WorkedExample cases[] = {
        {"uncertainty_sum", R"({"values":"10, 4","uncertainties":"0.3, 0.4","coefficients":"1, -1"})",
         R"([["value",6.0,""],["uncertainty",0.5,""]])"},
        {"uncertainty_linear_correlated",
         R"({"values":"10, 20","uncertainties":"0.3, 0.4","correlation":"[[1, 0.5], [0.5, 1]]","coefficients":"1, 1"})",
         R"([["value",30.0,""],["uncertainty",0.60827625303,""]])"},
        {"covariance_propagation_linear",
         R"({"matrix":"[[1, 1], [1, -1]]","covariance":"[[0.04, 0.01], [0.01, 0.09]]"})",
         R"([["output_covariance",[[0.15,-0.05],[-0.05,0.11]],""],["uncertainties",[0.387298334621,0.331662479036],""]])"},
        {"uncertainty_product_quotient", R"({"a":"12","ua":"0.3","b":"4","ub":"0.2"})",
         R"([["product",48.0,""],["u_product",2.683281573,""],["quotient",3.0,""],["u_quotient",0.167705098312,""]])"},
        {"uncertainty_product_correlated", R"({"a":"1","ua":"0.1","b":"1","ub":"0.1","rho":"1"})",
         R"([["product",1.0,""],["u_product",0.2,""],["quotient",1.0,""],["u_quotient",0.0,""]])"},
        {"uncertainty_power", R"({"x":"3","ux":"0.1","exponent":"2"})",
         R"([["value",9.0,""],["uncertainty",0.6,""],["relative_uncertainty",0.0666666666667,""]])"},
        {"uncertainty_power_law",
         R"({"coefficient":"0.5","values":"2, 3","exponents":"1, 2","uncertainties":"0.02, 0.06"})",
         R"([["value",9.0,""],["uncertainty",0.371079506306,""],["relative_uncertainty",0.0412310562562,""]])"},
        {"product_of_normals_exact_moments", R"({"mean_x":"0","sd_x":"1","mean_y":"0","sd_y":"1"})",
         R"([["exact_mean",0.0,""],["exact_sd",1.0,""],["first_order_sd",0.0,""]])"},
        {"welch_satterthwaite_expanded_uncertainty", R"({"uncertainties":"1","dof":"10","level":"0.95"})",
         R"([["combined_uncertainty",1.0,""],["effective_dof",10.0,""],["coverage_factor",2.22813885199,""],["expanded_uncertainty",2.22813885199,""]])"},
        {"uncertainty_function", R"({"x":"2.5","ux":"0.05","function":"ln"})",
         R"([["value",0.916290731874,""],["uncertainty",0.02,""]])"},
        {"type_b_standard_uncertainty", R"({"half_width":"0.5","distribution":"rectangular"})",
         R"([["standard_uncertainty",0.288675134595,""],["divisor",1.73205080757,""]])"},
        {"lognormal_propagation", R"({"mu":"0","sigma":"1"})",
         R"([["exact_mean",1.6487212707,""],["exact_sd",2.1611974159,""],["first_order_mean",1.0,""],["first_order_sd",1.0,""]])"},
        {"polynomial_of_normal_moments", R"({"coefficients":"1, 2, 3","mean":"0","sd":"1"})",
         R"([["mean",4.0,""],["variance",22.0,""],["sd",4.69041575982,""]])"},
        {"inverse_variance_weighted_mean", R"({"values":"5.1, 4.9","uncertainties":"0.1, 0.1"})",
         R"([["weighted_mean",5.0,""],["uncertainty",0.0707106781187,""],["chi_square",2.0,""],["birge_ratio",1.41421356237,""]])"},
        {"sobol_indices_linear_model", R"({"coefficients":"1, 1","sds":"3, 4"})",
         R"([["first_order",[0.36,0.64],""],["variance",25.0,""]])"},
        {"sobol_indices_ishigami", R"({"a":"7","b":"0.1"})",
         R"([["S1",0.313905191148,""],["S2",0.44241114479,""],["S3",0.0,""],["ST1",0.55758885521,""],["ST2",0.44241114479,""],["ST3",0.243683664062,""],["variance",13.8445879407,""]])"},
        {"sobol_indices_interaction_model",
         R"({"a1":"0","a2":"0","a12":"1","mean1":"0","sd1":"1","mean2":"0","sd2":"1"})",
         R"([["S1",0.0,""],["S2",0.0,""],["S12",1.0,""],["ST1",1.0,""],["ST2",1.0,""],["variance",1.0,""]])"},
        {"sobol_indices_g_function", R"({"a":"0"})",
         R"([["first_order",[1.0],""],["total_order",[1.0],""],["variance",0.333333333333,""]])"},
        {"morris_elementary_effects", R"({"outputs":"[[1, 3, 4], [2, 3, 7], [0, 1, 1]]","delta":"0.5"})",
         R"([["mu",[2.66666666667,3.33333333333],""],["mu_star",[2.66666666667,3.33333333333],""],["sigma",[1.15470053838,4.16333199893],""]])"},
    };
    for (const WorkedExample& c : cases) {
        SCOPED_TRACE(c.key);
        auto a = answer(std::string(R"({"key":")") + c.key + R"(","inputs":)" + c.inputs + "}");
        EXPECT_EQ(member(a, "outcome"), R"("SOLVED")") << quorin::json_write(a);
        EXPECT_EQ(member(a, "values"), c.values);
    }
}

struct Refusal {
    const char* key;
    const char* inputs;
    const char* message;  // the procedure's own words, inside the answer's message
};

TEST(UncertaintySolve, QuotedRefusalsAreInvalidInput) {
    const Refusal cases[] = {
        {"uncertainty_linear_correlated",
         R"({"values":"1, 2","uncertainties":"1, 1","correlation":"[[1, 0.5], [0.4, 1]]"})",
         "the correlation matrix must be symmetric"},
        {"covariance_propagation_linear", R"({"matrix":"[[2, 1]]","covariance":"[[1, 2], [2, 1]]"})",
         "the covariance matrix must be positive semi-definite"},
        {"uncertainty_sum", R"({"values":"12.3, 4.5","uncertainties":"0.2, -0.1"})",
         "standard uncertainties must not be negative"},
        {"welch_satterthwaite_expanded_uncertainty", R"({"uncertainties":"0.1, 0.1","dof":"5, 0","level":"0.95"})",
         "uncertainty components and degrees of freedom must be positive"},
        {"sobol_indices_g_function", R"({"a":"0, -1"})", "the G-function parameters must be >= 0"},
        {"morris_elementary_effects", R"({"outputs":"[[1, 3, 4]]","delta":"0.5"})",
         "give at least 2 trajectories, each with k + 1 >= 2 outputs"},
        {"uncertainty_function", R"({"x":"1000","ux":"0.1","function":"exp"})",
         "exp(x) lies beyond the floating-point range"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.key);
        auto a = answer(std::string(R"({"key":")") + c.key + R"(","inputs":)" + c.inputs + "}");
        EXPECT_EQ(member(a, "outcome"), R"("INVALID_INPUT")") << quorin::json_write(a);
        EXPECT_NE(member(a, "message").find(c.message), std::string::npos) << member(a, "message");
    }
}

// The fixed G-function through the whole engine: a = 1e7 used to come back SOLVED with a
// first-order index above 1.
TEST(UncertaintySolve, GFunctionWithATinyVarianceKeepsItsIndicesAtOne) {
    auto a = answer(R"({"key":"sobol_indices_g_function","inputs":{"a":"1e7"}})");
    EXPECT_EQ(member(a, "outcome"), R"("SOLVED")") << quorin::json_write(a);
    EXPECT_EQ(member(a, "values"),
              R"([["first_order",[1.0],""],["total_order",[1.0],""],["variance",3.33333266667e-15,""]])");
}

}  // namespace
