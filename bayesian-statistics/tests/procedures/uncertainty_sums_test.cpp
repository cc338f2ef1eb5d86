// The entries of src/procedures/uncertainty_sums.cpp called directly with argument dicts.
#include "procedures/prelude.hpp"

namespace bayes {
namespace {

// Expected values: gen/closed_forms.py, uncertainty: the textbook forms in mpmath at 40 digits, rounded
// to the 12 digits the entries keep (the script reads this table and checks every row).
TEST(UncertaintySums, StatedCases) {
    // Independent terms add in squares: sqrt(0.3^2 + 0.4^2) = 0.5. A correlation adds 2 * c1 * c2
    // * rho * u1 * u2, so rho = 0.5 gives 0.25 + 0.12 = 0.37 and a root of 0.60827625303, while
    // coefficients 2 and -1 give 0.36 + 0.16 - 0.24 = 0.28. Missing coefficients count as ones.
    // The propagation rows multiply matrix, covariance and transposed matrix: the first diagonal
    // entry is 0.04 + 0.09 + 2 * 0.01 = 0.15, and each uncertainty is the root of its diagonal
    // entry.
    run_solved({
        {"worked example",
         uncertainty_sum,
         {{"values", floats({10, 4})}, {"uncertainties", floats({0.3, 0.4})}, {"coefficients", floats({1, -1})}},
         {{"value", 6.0}, {"uncertainty", 0.5}}},
        {"no coefficients",
         uncertainty_sum,
         {{"values", floats({12.3, 4.5, 7.1})}, {"uncertainties", floats({0.2, 0.1, 0.3})}},
         {{"value", 23.9}, {"uncertainty", 0.374165738677}}},
        {"one input",
         uncertainty_sum,
         {{"values", floats({3})}, {"uncertainties", floats({0.2})}, {"coefficients", floats({-2.5})}},
         {{"value", -7.5}, {"uncertainty", 0.5}}},
        {"whole numbers give floats",
         uncertainty_sum,
         {{"values", V::list({V(1), V(2)})}, {"uncertainties", V::list({V(0), V(0)})}},
         {{"value", 3.0}, {"uncertainty", 0.0}}},
        {"correlated worked example",
         uncertainty_linear_correlated,
         {{"values", floats({10, 20})},
          {"uncertainties", floats({0.3, 0.4})},
          {"correlation", matrix({{1, 0.5}, {0.5, 1}})},
          {"coefficients", floats({1, 1})}},
         {{"value", 30.0}, {"uncertainty", 0.60827625303}}},
        {"correlated, no coefficients",
         uncertainty_linear_correlated,
         {{"values", floats({1, 2, 3})},
          {"uncertainties", floats({0.1, 0.1, 0.1})},
          {"correlation", matrix({{1, 0, 0}, {0, 1, -0.5}, {0, -0.5, 1}})}},
         {{"value", 6.0}, {"uncertainty", 0.141421356237}}},
        {"fully correlated",
         uncertainty_linear_correlated,
         {{"values", floats({10, 20})},
          {"uncertainties", floats({0.3, 0.4})},
          {"correlation", matrix({{1, 1}, {1, 1}})}},
         {{"value", 30.0}, {"uncertainty", 0.7}}},
        {"anti-correlated cancels",
         uncertainty_linear_correlated,
         {{"values", floats({10, 20})},
          {"uncertainties", floats({0.3, 0.3})},
          {"correlation", matrix({{1, -1}, {-1, 1}})},
          {"coefficients", floats({1, 1})}},
         {{"value", 30.0}, {"uncertainty", 0.0}}},
        {"diagonal just below 1",
         uncertainty_linear_correlated,
         {{"values", floats({1})}, {"uncertainties", floats({1})}, {"correlation", matrix({{1 - 1e-13}})}},
         {{"value", 1.0}, {"uncertainty", 1.0}}},
        {"coefficients 2 and -1",
         uncertainty_linear_correlated,
         {{"values", floats({10, 20})},
          {"uncertainties", floats({0.3, 0.4})},
          {"correlation", matrix({{1, 0.5}, {0.5, 1}})},
          {"coefficients", floats({2, -1})}},
         {{"value", 0.0}, {"uncertainty", 0.529150262213}}},
        {"propagation worked example",
         covariance_propagation_linear,
         {{"matrix", matrix({{1, 1}, {1, -1}})}, {"covariance", matrix({{0.04, 0.01}, {0.01, 0.09}})}},
         {Rows("output_covariance", {{0.15, -0.05}, {-0.05, 0.11}}),
          List("uncertainties", {0.387298334621, 0.331662479036})}},
        {"one output",
         covariance_propagation_linear,
         {{"matrix", matrix({{2, 1}})}, {"covariance", matrix({{1, 0}, {0, 4}})}},
         {Rows("output_covariance", {{8.0}}), List("uncertainties", {2.82842712475})}},
        {"three outputs",
         covariance_propagation_linear,
         {{"matrix", matrix({{1, 2}, {3, 4}, {5, 6}})}, {"covariance", matrix({{1, 0.5}, {0.5, 2}})}},
         {Rows("output_covariance", {{11, 24, 37}, {24, 53, 82}, {37, 82, 127}}),
          List("uncertainties", {3.31662479036, 7.28010988928, 11.2694276696})}},
        {"one input",
         covariance_propagation_linear,
         {{"matrix", matrix({{1}, {2}})}, {"covariance", matrix({{0.25}})}},
         {Rows("output_covariance", {{0.25, 0.5}, {0.5, 1.0}}), List("uncertainties", {0.5, 1.0})}},
    });
    // A singular semi-definite covariance gives an exact zero: the list checker above
    // treats an empty expected list as None, so this one is checked by hand.
    PyResult r = covariance_propagation_linear(
        V::dict({{"matrix", matrix({{1, 1}})}, {"covariance", matrix({{1, -1}, {-1, 1}})}}).py());
    // Checked before r.value(), because a refused call has no value to read.
    ASSERT_EQ(error_text(r), "ok");
    V d(r.value());
    // The variance is 1 + 1 - 2 * 1 = 0, so the root must be exactly 0.0, with no rounding
    // residue.
    expect_floats(d["uncertainties"], {0.0}, "uncertainties");
    // One output row gives a 1 by 1 covariance, so row 0 is the whole matrix.
    expect_floats(d["output_covariance"][V(0)], {0.0}, "output_covariance");
}

// Lengths, signs, matrix form, symmetry and definiteness each have their own message. The rows
// with two faults fix the order in which an entry looks for them.
TEST(UncertaintySums, Refusals) {
    // Shared by the four rows that need three values, so that a length or row count of 3 is what
    // the other inputs fail to match.
    V three = floats({1, 2, 3});
    // "Short coefficients" also holds a negative uncertainty, so lengths are checked before signs;
    // "sign before form" shows that signs come before the correlation entries. The ragged matrix
    // is refused before the covariance, which is not even a matrix there. In the indefinite
    // correlation each pair is valid by itself, but the determinant is 1 - 1.458 - 2.43 = -2.888,
    // so no three quantities can have these correlations together.
    run_refused({
        {"negative uncertainty",
         uncertainty_sum,
         {{"values", floats({12.3, 4.5})}, {"uncertainties", floats({0.2, -0.1})}},
         "standard uncertainties must not be negative"},
        {"short uncertainties",
         uncertainty_sum,
         {{"values", three}, {"uncertainties", floats({0.1, 0.2})}, {"coefficients", floats({1})}},
         "the uncertainties must have 3 values (one per entry of the other list)"},
        {"short coefficients",
         uncertainty_sum,
         {{"values", three}, {"uncertainties", floats({0.1, 0.2, -0.3})}, {"coefficients", floats({1, 1})}},
         "the coefficients must have 3 values (one per entry of the other list)"},
        {"empty values",
         uncertainty_sum,
         {{"values", floats({})}, {"uncertainties", floats({})}},
         "the values needs at least 1 values"},
        {"values not a list",
         uncertainty_sum,
         {{"values", V(1.0)}, {"uncertainties", floats({1})}},
         "the values must be a list of numbers"},
        {"correlation form",
         uncertainty_linear_correlated,
         {{"values", floats({1, 2})}, {"uncertainties", floats({1, 1})}, {"correlation", matrix({{1, 1.5}, {1.5, 1}})}},
         "a correlation matrix has ones on the diagonal and entries between -1 and 1"},
        {"diagonal just above 1",
         uncertainty_linear_correlated,
         {{"values", floats({1})}, {"uncertainties", floats({1})}, {"correlation", matrix({{1 + 1e-13}})}},
         "a correlation matrix has ones on the diagonal and entries between -1 and 1"},
        {"asymmetric correlation",
         uncertainty_linear_correlated,
         {{"values", floats({1, 2})}, {"uncertainties", floats({1, 1})}, {"correlation", matrix({{1, 0.5}, {0.4, 1}})}},
         "the correlation matrix must be symmetric"},
        {"indefinite correlation",
         uncertainty_linear_correlated,
         {{"values", three},
          {"uncertainties", floats({1, 1, 1})},
          {"correlation", matrix({{1, 0.9, -0.9}, {0.9, 1, 0.9}, {-0.9, 0.9, 1}})}},
         "the correlation matrix must be positive semi-definite"},
        {"correlation too small",
         uncertainty_linear_correlated,
         {{"values", three}, {"uncertainties", floats({1, 1, 1})}, {"correlation", matrix({{1, 0}, {0, 1}})}},
         "the correlation matrix must have 3 rows"},
        {"sign before form",
         uncertainty_linear_correlated,
         {{"values", floats({1, 2})},
          {"uncertainties", floats({-1, 1})},
          {"correlation", matrix({{1, 1.5}, {1.5, 1}})}},
         "uncertainties must not be negative"},
        {"indefinite covariance",
         covariance_propagation_linear,
         {{"matrix", matrix({{2, 1}})}, {"covariance", matrix({{1, 2}, {2, 1}})}},
         "the covariance matrix must be positive semi-definite"},
        {"covariance too small",
         covariance_propagation_linear,
         {{"matrix", matrix({{1, 0, 0}})}, {"covariance", matrix({{1, 0}, {0, 1}})}},
         "the covariance matrix must have 3 rows"},
        {"asymmetric covariance",
         covariance_propagation_linear,
         {{"matrix", matrix({{1, 2}})}, {"covariance", matrix({{1, 0.5}, {0.4, 1}})}},
         "the covariance matrix must be symmetric"},
        {"ragged sensitivity matrix",
         covariance_propagation_linear,
         {{"matrix", V::list({floats({1, 2}), floats({1, 2, 3})})}, {"covariance", V(1.0)}},
         "the sensitivity matrix must be rectangular"},
    });
}

// Pins where rounding noise ends and a real fault begins. An entry that loosens or tightens its
// tolerance moves one of these rows to the other side.
TEST(CovarianceMatrixCheck, ToleranceEdges) {
    struct Case {
        V matrix;
        // A tail starts with a space because it is joined directly to the label passed to the
        // check.
        const char* outcome;  // "ok" or the message tail
    };
    // The matrix {1, 2; 2, 1} has eigenvalues 3 and -1 and is refused; {1, 1; 1, 1} has 2 and 0
    // and passes, since semi-definite allows zero. A zero variance is accepted with zero
    // covariances but not beside a covariance of 1. For unit entries an asymmetry of 1e-12 passes
    // and 2e-12 does not, yet 1e-10 passes beside entries of 1000, so the symmetry tolerance grows
    // with the size of the entries. A lone -1e-13 passes as rounding noise and -1e-11 does not.
    const Case cases[] = {
        {matrix({{1, 2}, {2, 1}}), " must be positive semi-definite"},
        {matrix({{1, 1}, {1, 1}}), "ok"},
        {matrix({{0, 0}, {0, 1}}), "ok"},
        {matrix({{0, 1}, {1, 1}}), " must be positive semi-definite"},
        {matrix({{1, 2e-12}, {0, 1}}), " must be symmetric"},
        {matrix({{1, 1e-12}, {0, 1}}), "ok"},
        {matrix({{1000, 1e-10}, {0, 1000}}), "ok"},
        {matrix({{-1e-13}}), "ok"},
        {matrix({{-1e-11}}), " must be positive semi-definite"},
        {matrix({{1, 2}}), " must be square"},
        {matrix({{0}}), "ok"},
    };
    for (const Case& c : cases) {
        // The cases have no names, so the matrix itself identifies a failing row.
        SCOPED_TRACE(format(c.matrix, "r"));
        // The check is called here without an entry around it; run turns its outcome into the
        // PyResult that error_text and value_error read.
        PyResult r = kit_test::run([&] { return require_covariance_matrix(c.matrix, "the matrix"); });
        // Converted to a string first, because == on two char pointers would compare addresses and
        // not text.
        if (std::string(c.outcome) == "ok") {
            ASSERT_EQ(error_text(r), "ok");
            // An accepted matrix comes back unchanged: the 1e-12 asymmetry is not averaged away
            // and -1e-13 is not raised to zero.
            EXPECT_TRUE(V(r.value()) == c.matrix);
        } else {
            // The label given to the check opens its message, so the full text is label plus tail,
            // as in "the matrix must be square".
            EXPECT_EQ(value_error(r), std::string("the matrix") + c.outcome);
        }
    }
}

TEST(UncertaintySums, MissingRequiredInputsAreKeyErrors) {
    // The optional coefficients are absent as well, but the required key is the one reported.
    EXPECT_EQ(error_text(uncertainty_sum(V::dict({{"values", floats({1})}}).py())), "Key(\"'uncertainties'\")");
}
}  // namespace
}  // namespace bayes
