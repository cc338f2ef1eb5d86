// The uncertainty-propagation and sensitivity entries called with argument dicts: worked
// examples and stated cases, the quoted refusals in their order, closed forms checked
// against values computed with mpmath, and extreme inputs that must end in an answer or
// a clear refusal rather than an internal failure.
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "kit_test_util.hpp"
#include "procedures/procedures.hpp"

namespace bayes {
namespace {

using kit_test::floats;
using kit_test::matrix;

using kit_test::error_text;
using kit_test::expect_close;
using kit_test::value_error;

using kit_test::Args;
using kit_test::Entry;
using kit_test::RefusedCase;
using kit_test::run_refused;

// Stands in for a non-finite argument in the refusal tables. Several of those cases pair it with a
// second bad argument, so the expected message also fixes which check runs first.
constexpr double kInf = std::numeric_limits<double>::infinity();

// An expected output: a float, a list of floats, a matrix, or None.
struct Output {
  // Compared with the returned dict's key at the same position, so an expected list must follow
  // the order in which the entry emits its outputs.
  const char* key;
  // Presence is what counts, not magnitude: an expected 0.0 is still a float expectation, while an
  // empty optional hands the choice to the two vectors below.
  std::optional<double> value;
  // The default initialisers let a scalar expectation be written as {"value", 6.0}. An empty list
  // means "not a list expectation", so an empty list can't itself be the expected output.
  std::vector<double> list = {};
  // Consulted only after value and list turn out to be unset. With this empty too, the output is
  // expected to be None.
  std::vector<std::vector<double>> rows = {};
};

// Leaves the optional and both vectors empty, which is the combination that expect_outputs reads
// as None. It is used for the relative uncertainty of a power whose value is 0, where a ratio has
// no meaning.
Output None(const char* key) { return {key, std::nullopt}; }
// The explicit nullopt matters because expect_outputs looks at value first; a number there would
// hide the list.
Output List(const char* key, std::vector<double> v) { return {key, std::nullopt, std::move(v)}; }
// Passes an empty list ahead of the rows because list is tested before rows; a filled one would
// turn the matrix expectation into a flat list.
Output Rows(const char* key, std::vector<std::vector<double>> v) { return {key, std::nullopt, {}, std::move(v)}; }

// Equality is exact, with no tolerance. The tables give at most 12 significant digits, so a case
// passes only when the procedure rounds its outputs the same way: sqrt(0.04 + 0.01 + 0.09) is
// 0.37416573867739..., and the expected value is 0.374165738677. Dropping or changing that
// rounding breaks most irrational results here. A NaN never passes, and -0.0 passes as 0.0.
void expect_float(const V& v, double expected, const char* key) {
  // Rejects an integer result even if its value is right, which is what the "whole numbers give
  // floats" case relies on. The fatal form leaves this helper before float_value is read from
  // something that isn't a float.
  ASSERT_TRUE(v.is_float()) << key << " = " << format(v, "r");
  EXPECT_EQ(v.float_value(), expected) << key << " = " << format(v, "r");
}

// Applies the exact comparison element by element. A failure names the key but not the index, so
// read the printed value to find which element differs.
void expect_floats(const V& v, const std::vector<double>& expected, const char* key) {
  ASSERT_TRUE(v.is_list()) << key;
  std::vector<V> got = v.items();
  // Must be fatal: the loop indexes expected by the length of got, and a longer result would read
  // past its end.
  ASSERT_EQ(got.size(), expected.size()) << key;
  for (size_t j = 0; j < got.size(); ++j) expect_float(got[j], expected[j], key);
}

// Checks a successful result against the expected outputs, position by position. Key names, their
// order and their number are all part of what is checked, so adding an output to a procedure or
// reordering its dict means updating the tables as well.
void expect_outputs(const PyResult& r, const std::vector<Output>& outputs) {
  // A refusal has to stop the helper here, because the next line unpacks the result's value.
  // Comparing text instead of a flag puts the refusal message in the failure output.
  ASSERT_EQ(error_text(r), "ok");
  std::vector<std::pair<V, V>> items = V(r.value()).dict_items();
  // Catches an extra or missing output and keeps the indexing of items below within bounds.
  ASSERT_EQ(items.size(), outputs.size());
  for (size_t i = 0; i < outputs.size(); ++i) {
    const Output& o = outputs[i];
    EXPECT_EQ(format(items[i].first, ""), o.key);
    const V& v = items[i].second;
    // The first populated member decides the kind of check: float, then list, then matrix. The
    // order doesn't matter for outputs made by the helpers above, which fill at most one member.
    if (o.value) {
      expect_float(v, *o.value, o.key);
    } else if (!o.list.empty()) {
      expect_floats(v, o.list, o.key);
    } else if (!o.rows.empty()) {
      ASSERT_TRUE(v.is_list()) << o.key;
      std::vector<V> got = v.items();
      ASSERT_EQ(got.size(), o.rows.size()) << o.key;
      for (size_t j = 0; j < got.size(); ++j) expect_floats(got[j], o.rows[j], o.key);
    } else {
      // Reached when nothing was set. An Output accidentally built with an empty list or no rows
      // also lands here and would demand None.
      EXPECT_TRUE(v.is_none()) << o.key << " = " << format(v, "r");
    }
  }
}

// One row of a table of successful calls: the entry to call, its arguments by name, and the
// outputs in the order the entry returns them.
struct SolvedCase {
  const char* name;
  Entry entry;
  Args args;
  std::vector<Output> outputs;
};

// Runs a whole table in one test. A fatal assertion inside expect_outputs returns from that helper
// alone, so later rows still run, and the trace attaches the row's name to each failure.
void run_solved(const std::vector<SolvedCase>& cases) {
  for (const SolvedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Arguments go in as a dict, so a row can omit an optional one, such as coefficients, rho or
    // level, and exercise its default.
    expect_outputs(c.entry(V::dict(c.args).py()), c.outputs);
  }
}

// ---- sums, correlated combinations, covariance propagation

TEST(UncertaintySums, StatedCases) {
  // The variance is the double sum of c_i c_j u_i u_j r_ij, with coefficients of 1 when none are
  // given. Uncorrelated 0.3 and 0.4 give sqrt(0.09 + 0.16) = 0.5; correlation 0.5 adds 2 * 0.5 *
  // 0.12 for sqrt(0.37) = 0.60827625303; coefficients 2 and -1 flip the cross term, 0.36 + 0.16 -
  // 0.24 = 0.28. The matrix form is A C A^T: rows (1, 1) and (1, -1) give 0.04 + 0.09 + 0.02 =
  // 0.15, 0.04 + 0.09 - 0.02 = 0.11 and covariance 0.04 - 0.09 = -0.05.
  run_solved({
      {"worked example", uncertainty_sum,
       {{"values", floats({10, 4})}, {"uncertainties", floats({0.3, 0.4})}, {"coefficients", floats({1, -1})}},
       {{"value", 6.0}, {"uncertainty", 0.5}}},
      {"no coefficients", uncertainty_sum,
       {{"values", floats({12.3, 4.5, 7.1})}, {"uncertainties", floats({0.2, 0.1, 0.3})}},
       {{"value", 23.9}, {"uncertainty", 0.374165738677}}},
      {"one input", uncertainty_sum,
       {{"values", floats({3})}, {"uncertainties", floats({0.2})}, {"coefficients", floats({-2.5})}},
       {{"value", -7.5}, {"uncertainty", 0.5}}},
      {"whole numbers give floats", uncertainty_sum,
       {{"values", V::list({V(1), V(2)})}, {"uncertainties", V::list({V(0), V(0)})}},
       {{"value", 3.0}, {"uncertainty", 0.0}}},
      {"correlated worked example", uncertainty_linear_correlated,
       {{"values", floats({10, 20})}, {"uncertainties", floats({0.3, 0.4})},
        {"correlation", matrix({{1, 0.5}, {0.5, 1}})}, {"coefficients", floats({1, 1})}},
       {{"value", 30.0}, {"uncertainty", 0.60827625303}}},
      {"correlated, no coefficients", uncertainty_linear_correlated,
       {{"values", floats({1, 2, 3})}, {"uncertainties", floats({0.1, 0.1, 0.1})},
        {"correlation", matrix({{1, 0, 0}, {0, 1, -0.5}, {0, -0.5, 1}})}},
       {{"value", 6.0}, {"uncertainty", 0.141421356237}}},
      {"fully correlated", uncertainty_linear_correlated,
       {{"values", floats({10, 20})}, {"uncertainties", floats({0.3, 0.4})}, {"correlation", matrix({{1, 1}, {1, 1}})}},
       {{"value", 30.0}, {"uncertainty", 0.7}}},
      {"anti-correlated cancels", uncertainty_linear_correlated,
       {{"values", floats({10, 20})}, {"uncertainties", floats({0.3, 0.3})},
        {"correlation", matrix({{1, -1}, {-1, 1}})}, {"coefficients", floats({1, 1})}},
       {{"value", 30.0}, {"uncertainty", 0.0}}},
      {"diagonal just below 1", uncertainty_linear_correlated,
       {{"values", floats({1})}, {"uncertainties", floats({1})}, {"correlation", matrix({{1 - 1e-13}})}},
       {{"value", 1.0}, {"uncertainty", 1.0}}},
      {"coefficients 2 and -1", uncertainty_linear_correlated,
       {{"values", floats({10, 20})}, {"uncertainties", floats({0.3, 0.4})},
        {"correlation", matrix({{1, 0.5}, {0.5, 1}})}, {"coefficients", floats({2, -1})}},
       {{"value", 0.0}, {"uncertainty", 0.529150262213}}},
      {"propagation worked example", covariance_propagation_linear,
       {{"matrix", matrix({{1, 1}, {1, -1}})}, {"covariance", matrix({{0.04, 0.01}, {0.01, 0.09}})}},
       {Rows("output_covariance", {{0.15, -0.05}, {-0.05, 0.11}}),
        List("uncertainties", {0.387298334621, 0.331662479036})}},
      {"one output", covariance_propagation_linear,
       {{"matrix", matrix({{2, 1}})}, {"covariance", matrix({{1, 0}, {0, 4}})}},
       {Rows("output_covariance", {{8.0}}), List("uncertainties", {2.82842712475})}},
      {"three outputs", covariance_propagation_linear,
       {{"matrix", matrix({{1, 2}, {3, 4}, {5, 6}})}, {"covariance", matrix({{1, 0.5}, {0.5, 2}})}},
       {Rows("output_covariance", {{11, 24, 37}, {24, 53, 82}, {37, 82, 127}}),
        List("uncertainties", {3.31662479036, 7.28010988928, 11.2694276696})}},
      {"one input", covariance_propagation_linear,
       {{"matrix", matrix({{1}, {2}})}, {"covariance", matrix({{0.25}})}},
       {Rows("output_covariance", {{0.25, 0.5}, {0.5, 1.0}}), List("uncertainties", {0.5, 1.0})}},
  });
  // A singular semi-definite covariance gives an exact zero: the list checker above
  // treats an empty expected list as None, so this one is checked by hand.
  PyResult r = covariance_propagation_linear(
      V::dict({{"matrix", matrix({{1, 1}})}, {"covariance", matrix({{1, -1}, {-1, 1}})}}).py());
  // Fatal for the same reason as in expect_outputs: the value is unpacked on the next line.
  ASSERT_EQ(error_text(r), "ok");
  V d(r.value());
  // The row (1, 1) applied to this covariance sums its four entries, 1 - 1 - 1 + 1 = 0, so both
  // the variance and its square root must be exactly 0.0 and not a small rounding residue or a
  // NaN.
  expect_floats(d["uncertainties"], {0.0}, "uncertainties");
  // One output gives a 1 by 1 covariance, so its first row is the whole matrix.
  expect_floats(d["output_covariance"][V(0)], {0.0}, "output_covariance");
}

// Several rows contain two faults, and the expected message tells which check comes first. Lengths
// precede signs: a -0.3 goes unreported while the coefficients are short. Signs precede the
// correlation's form, as the -1 next to a 1.5 shows. The sensitivity matrix is checked before the
// covariance, which is a bare number in the ragged case. The indefinite correlation has legal
// entries, yet its determinant is 1 - 1.458 - 2.43 = -2.888, so an entry-by-entry range check
// can't replace the definiteness check.
TEST(UncertaintySums, Refusals) {
  // Shared by the rows that need three inputs. Its length is the 3 quoted in their messages.
  V three = floats({1, 2, 3});
  run_refused({
      {"negative uncertainty", uncertainty_sum,
       {{"values", floats({12.3, 4.5})}, {"uncertainties", floats({0.2, -0.1})}},
       "standard uncertainties must not be negative"},
      {"short uncertainties", uncertainty_sum,
       {{"values", three}, {"uncertainties", floats({0.1, 0.2})}, {"coefficients", floats({1})}},
       "the uncertainties must have 3 values (one per entry of the other list)"},
      {"short coefficients", uncertainty_sum,
       {{"values", three}, {"uncertainties", floats({0.1, 0.2, -0.3})}, {"coefficients", floats({1, 1})}},
       "the coefficients must have 3 values (one per entry of the other list)"},
      {"empty values", uncertainty_sum, {{"values", floats({})}, {"uncertainties", floats({})}},
       "the values needs at least 1 values"},
      {"values not a list", uncertainty_sum, {{"values", V(1.0)}, {"uncertainties", floats({1})}},
       "the values must be a list of numbers"},
      {"correlation form", uncertainty_linear_correlated,
       {{"values", floats({1, 2})}, {"uncertainties", floats({1, 1})}, {"correlation", matrix({{1, 1.5}, {1.5, 1}})}},
       "a correlation matrix has ones on the diagonal and entries between -1 and 1"},
      {"diagonal just above 1", uncertainty_linear_correlated,
       {{"values", floats({1})}, {"uncertainties", floats({1})}, {"correlation", matrix({{1 + 1e-13}})}},
       "a correlation matrix has ones on the diagonal and entries between -1 and 1"},
      {"asymmetric correlation", uncertainty_linear_correlated,
       {{"values", floats({1, 2})}, {"uncertainties", floats({1, 1})}, {"correlation", matrix({{1, 0.5}, {0.4, 1}})}},
       "the correlation matrix must be symmetric"},
      {"indefinite correlation", uncertainty_linear_correlated,
       {{"values", three}, {"uncertainties", floats({1, 1, 1})},
        {"correlation", matrix({{1, 0.9, -0.9}, {0.9, 1, 0.9}, {-0.9, 0.9, 1}})}},
       "the correlation matrix must be positive semi-definite"},
      {"correlation too small", uncertainty_linear_correlated,
       {{"values", three}, {"uncertainties", floats({1, 1, 1})}, {"correlation", matrix({{1, 0}, {0, 1}})}},
       "the correlation matrix must have 3 rows"},
      {"sign before form", uncertainty_linear_correlated,
       {{"values", floats({1, 2})}, {"uncertainties", floats({-1, 1})}, {"correlation", matrix({{1, 1.5}, {1.5, 1}})}},
       "uncertainties must not be negative"},
      {"indefinite covariance", covariance_propagation_linear,
       {{"matrix", matrix({{2, 1}})}, {"covariance", matrix({{1, 2}, {2, 1}})}},
       "the covariance matrix must be positive semi-definite"},
      {"covariance too small", covariance_propagation_linear,
       {{"matrix", matrix({{1, 0, 0}})}, {"covariance", matrix({{1, 0}, {0, 1}})}},
       "the covariance matrix must have 3 rows"},
      {"asymmetric covariance", covariance_propagation_linear,
       {{"matrix", matrix({{1, 2}})}, {"covariance", matrix({{1, 0.5}, {0.4, 1}})}},
       "the covariance matrix must be symmetric"},
      {"ragged sensitivity matrix", covariance_propagation_linear,
       {{"matrix", V::list({floats({1, 2}), floats({1, 2, 3})})}, {"covariance", V(1.0)}},
       "the sensitivity matrix must be rectangular"},
  });
}

// Pins how much rounding noise a covariance matrix may carry. At unit scale an asymmetry of 1e-12
// passes and 2e-12 fails, while 1e-10 passes beside diagonals of 1000, so the allowance grows with
// the matrix. A variance of -1e-13 counts as zero but -1e-11 doesn't. Tightening either limit
// would refuse matrices computed in floating point; loosening it would let these near misses
// through.
TEST(CovarianceMatrixCheck, ToleranceEdges) {
  struct Case {
    V matrix;
    // For a refusal this holds what follows the caller's label, so the leading space is part of
    // the text.
    const char* outcome;  // "ok" or the message tail
  };
  // The semi-definite rows cover both sides of singular. Matrix (1, 1; 1, 1) has eigenvalues 2 and
  // 0 and passes, while (1, 2; 2, 1) has 3 and -1 and fails. A zero variance is fine with zero
  // covariances, but (0, 1; 1, 1) has determinant -1: an input that doesn't vary can't covary with
  // another.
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
  // The matrix itself serves as the trace, since these rows have no names.
  for (const Case& c : cases) {
    SCOPED_TRACE(format(c.matrix, "r"));
    // The check is called directly and not through an argument dict, so run wraps it to give a
    // PyResult that the same text helpers can read.
    PyResult r = kit_test::run([&] { return require_covariance_matrix(c.matrix, "the matrix"); });
    // The conversion to std::string is needed: comparing two const char* would compare addresses,
    // not text.
    if (std::string(c.outcome) == "ok") {
      ASSERT_EQ(error_text(r), "ok");
      // An accepted matrix has to come back equal to the input. Tolerated noise, such as 1e-12
      // facing 0, is therefore kept and not averaged or clipped.
      EXPECT_TRUE(V(r.value()) == c.matrix);
    } else {
      // The label passed to the check above must match this prefix, which shows that the message
      // is built from the caller's own wording.
      EXPECT_EQ(value_error(r), std::string("the matrix") + c.outcome);
    }
  }
}

// ---- products, powers, product of normals, Welch-Satterthwaite

TEST(UncertaintyProducts, StatedCases) {
  // Keeps the argument names in one place so that a row shows just its numbers, in the order a,
  // u(a), b, u(b).
  auto abq = [](double a, double ua, double b, double ub) {
    return Args{{"a", V(a)}, {"ua", V(ua)}, {"b", V(b)}, {"ub", V(ub)}};
  };
  // Adds rho to the same four arguments. Calling the correlated entry with plain abq instead
  // leaves rho out, and the "no rho" row then expects the figures of the uncorrelated worked
  // example.
  auto abqr = [&](double a, double ua, double b, double ub, double rho) {
    Args args = abq(a, ua, b, ub);
    args.emplace_back("rho", V(rho));
    return args;
  };
  // With a = 12 and b = 4 the product's variance is (4 * 0.3)^2 + (12 * 0.2)^2 = 7.2, giving
  // 2.683281573. Correlation 0.5 adds 2.88 to it and lowers the quotient's variance instead. The a
  // = 0 row needs these absolute terms, because relative uncertainties would divide by zero. At
  // rho = 1 or -1 the terms can cancel, and the clamped rows demand exactly 0.0 where rounding
  // could leave a tiny negative number under the root. The normals 10 and 5 differ by the term
  // sd_x^2 * sd_y^2: 429 exact against 425 to first order.
  run_solved({
      {"worked example", uncertainty_product_quotient, abq(12, 0.3, 4, 0.2),
       {{"product", 48.0}, {"u_product", 2.683281573}, {"quotient", 3.0}, {"u_quotient", 0.167705098312}}},
      {"5 and 2", uncertainty_product_quotient, abq(5, 0.1, 2, 0.05),
       {{"product", 10.0}, {"u_product", 0.320156211872}, {"quotient", 2.5}, {"u_quotient", 0.0800390529679}}},
      {"a = 0", uncertainty_product_quotient, abq(0, 0.1, 2, 0.05),
       {{"product", 0.0}, {"u_product", 0.2}, {"quotient", 0.0}, {"u_quotient", 0.05}}},
      {"correlated worked example", uncertainty_product_correlated, abqr(1, 0.1, 1, 0.1, 1),
       {{"product", 1.0}, {"u_product", 0.2}, {"quotient", 1.0}, {"u_quotient", 0.0}}},
      {"anti-correlated", uncertainty_product_correlated, abqr(1, 0.1, 1, 0.1, -1),
       {{"product", 1.0}, {"u_product", 0.0}, {"quotient", 1.0}, {"u_quotient", 0.2}}},
      {"rho 0.5", uncertainty_product_correlated, abqr(12, 0.3, 4, 0.2, 0.5),
       {{"product", 48.0}, {"u_product", 3.17490157328}, {"quotient", 3.0}, {"u_quotient", 0.129903810568}}},
      {"clamped product", uncertainty_product_correlated, abqr(0.1, 0.3, 0.1, 0.3, -1),
       {{"product", 0.01}, {"u_product", 0.0}, {"quotient", 1.0}, {"u_quotient", 6.0}}},
      {"clamped quotient", uncertainty_product_correlated, abqr(0.1, 0.1, 0.3, 0.3, 1),
       {{"product", 0.03}, {"u_product", 0.06}, {"quotient", 0.333333333333}, {"u_quotient", 0.0}}},
      {"no rho", uncertainty_product_correlated, abq(12, 0.3, 4, 0.2),
       {{"product", 48.0}, {"u_product", 2.683281573}, {"quotient", 3.0}, {"u_quotient", 0.167705098312}}},
      {"power worked example", uncertainty_power, {{"x", V(3.0)}, {"ux", V(0.1)}, {"exponent", V(2.0)}},
       {{"value", 9.0}, {"uncertainty", 0.6}, {"relative_uncertainty", 0.0666666666667}}},
      {"square root", uncertainty_power, {{"x", V(16.0)}, {"ux", V(0.4)}, {"exponent", V(0.5)}},
       {{"value", 4.0}, {"uncertainty", 0.05}, {"relative_uncertainty", 0.0125}}},
      {"negative cube", uncertainty_power, {{"x", V(-3.0)}, {"ux", V(0.1)}, {"exponent", V(3.0)}},
       {{"value", -27.0}, {"uncertainty", 2.7}, {"relative_uncertainty", 0.1}}},
      {"negative reciprocal", uncertainty_power, {{"x", V(-2.0)}, {"ux", V(0.1)}, {"exponent", V(-1.0)}},
       {{"value", -0.5}, {"uncertainty", 0.025}, {"relative_uncertainty", 0.05}}},
      {"zero squared", uncertainty_power, {{"x", V(0.0)}, {"ux", V(0.1)}, {"exponent", V(2.0)}},
       {{"value", 0.0}, {"uncertainty", 0.0}, None("relative_uncertainty")}},
      {"zero to the first", uncertainty_power, {{"x", V(0.0)}, {"ux", V(0.1)}, {"exponent", V(1.0)}},
       {{"value", 0.0}, {"uncertainty", 0.1}, None("relative_uncertainty")}},
      {"power 0", uncertainty_power, {{"x", V(2.0)}, {"ux", V(0.1)}, {"exponent", V(0.0)}},
       {{"value", 1.0}, {"uncertainty", 0.0}, {"relative_uncertainty", 0.0}}},
      {"power law worked example", uncertainty_power_law,
       {{"coefficient", V(0.5)}, {"values", floats({2, 3})}, {"exponents", floats({1, 2})}, {"uncertainties", floats({0.02, 0.06})}},
       {{"value", 9.0}, {"uncertainty", 0.371079506306}, {"relative_uncertainty", 0.0412310562562}}},
      {"power law template", uncertainty_power_law,
       {{"coefficient", V(1.0)}, {"values", floats({10, 4})}, {"exponents", floats({2, -1})}, {"uncertainties", floats({0.1, 0.08})}},
       {{"value", 25.0}, {"uncertainty", 0.707106781187}, {"relative_uncertainty", 0.0282842712475}}},
      {"negative coefficient", uncertainty_power_law,
       {{"coefficient", V(-0.5)}, {"values", floats({2, 3})}, {"exponents", floats({1, 2})}, {"uncertainties", floats({0.02, 0.06})}},
       {{"value", -9.0}, {"uncertainty", 0.371079506306}, {"relative_uncertainty", 0.0412310562562}}},
      {"zero coefficient", uncertainty_power_law,
       {{"coefficient", V(0.0)}, {"values", floats({2, 3})}, {"exponents", floats({1, 2})}, {"uncertainties", floats({0.02, 0.06})}},
       {{"value", 0.0}, {"uncertainty", 0.0}, {"relative_uncertainty", 0.0412310562562}}},
      {"normals worked example", product_of_normals_exact_moments,
       {{"mean_x", V(0.0)}, {"sd_x", V(1.0)}, {"mean_y", V(0.0)}, {"sd_y", V(1.0)}},
       {{"exact_mean", 0.0}, {"exact_sd", 1.0}, {"first_order_sd", 0.0}}},
      {"normals 10 and 5", product_of_normals_exact_moments,
       {{"mean_x", V(10.0)}, {"sd_x", V(1.0)}, {"mean_y", V(5.0)}, {"sd_y", V(2.0)}},
       {{"exact_mean", 50.0}, {"exact_sd", 20.7123151772}, {"first_order_sd", 20.6155281281}}},
      {"welch worked example", welch_satterthwaite_expanded_uncertainty,
       {{"uncertainties", floats({1})}, {"dof", floats({10})}, {"level", V(0.95)}},
       {{"combined_uncertainty", 1.0}, {"effective_dof", 10.0}, {"coverage_factor", 2.22813885199},
        {"expanded_uncertainty", 2.22813885199}}},
      {"welch default level", welch_satterthwaite_expanded_uncertainty,
       {{"uncertainties", floats({1})}, {"dof", floats({10})}},
       {{"combined_uncertainty", 1.0}, {"effective_dof", 10.0}, {"coverage_factor", 2.22813885199},
        {"expanded_uncertainty", 2.22813885199}}},
  });
  // Non-integer degrees of freedom: the stated figures carry 8 or 9 digits.
  struct Welch {
    // Initializer lists merely point at their elements, which here live as long as the welch
    // array. Copying a Welch out of this scope would leave those pointers dangling.
    std::initializer_list<double> u, nu;
    double level, combined, dof, k, expanded;
  };
  // First row: the combined variance is 0.09 + 0.04 = 0.13, and the effective degrees of freedom
  // are 0.13^2 / (0.3^4 / 4 + 0.2^4 / 9) = 0.0169 / 0.00220278 = 7.672. The coverage factor is
  // then taken at that fractional value; rounding it down to 7 first would give a different
  // factor.
  const Welch welch[] = {
      {{0.3, 0.2}, {4, 9}, 0.95, 0.360555127546, 7.67213114754, 2.32327075, 0.837667180},
      {{0.1, 0.1, 0.05}, {5, 10, 50}, 0.99, 0.15, 16.8049792531, 2.90239467, 0.435359200},
  };
  for (const Welch& w : welch) {
    PyResult r = welch_satterthwaite_expanded_uncertainty(
        V::dict({{"uncertainties", floats(w.u)}, {"dof", floats(w.nu)}, {"level", V(w.level)}}).py());
    // Stops the test at the first refused row, unlike run_solved, because this assertion sits in
    // the test body itself.
    ASSERT_EQ(error_text(r), "ok");
    V d(r.value());
    // These two have closed forms quoted to 12 digits, so they keep the exact comparison.
    expect_float(d["combined_uncertainty"], w.combined, "combined_uncertainty");
    expect_float(d["effective_dof"], w.dof, "effective_dof");
    // The factor and its product with the combined uncertainty are quoted to fewer digits than the
    // procedure returns, so exact equality would fail even on a correct answer.
    expect_close(d["coverage_factor"], w.k, 5e-9);
    expect_close(d["expanded_uncertainty"], w.expanded, 5e-9);
  }
}

// The double-fault rows fix the order of checks: finiteness first, then signs, then b = 0, and for
// Welch-Satterthwaite the level before the signs of the components. A caller sees one message per
// call, so moving a check changes which one appears.
TEST(UncertaintyProducts, Refusals) {
  auto abq = [](double a, double ua, double b, double ub) {
    return Args{{"a", V(a)}, {"ua", V(ua)}, {"b", V(b)}, {"ub", V(ub)}};
  };
  Args rho15 = abq(1, 0.1, 1, 0.1);
  // The other four arguments are valid, so the message can only come from the range check on rho.
  rho15.emplace_back("rho", V(1.5));
  // The negative value carries exponent 1, for which the power itself would exist. The power law
  // refuses it anyway, unlike uncertainty_power, which accepts -3 cubed.
  Args law = {{"coefficient", V(1.0)}, {"values", floats({-2, 3})}, {"exponents", floats({1, 2})},
              {"uncertainties", floats({0.02, 0.06})}};
  // b = -0.0 is covered because it compares equal to 0 and would otherwise give an infinite
  // quotient. For uncertainty_power, a zero base is refused with exponent 0 but accepted with 1
  // and 2 in the stated cases, since the derivative p * x^(p - 1) needs a negative power of zero
  // once p falls below 1.
  run_refused({
      {"b = 0", uncertainty_product_quotient, abq(1, 0.1, 0, 0.1), "b must not be 0 (the quotient a/b)"},
      {"b = -0.0 correlated", uncertainty_product_correlated, abq(1, 0.1, -0.0, 0.1), "b must not be 0 (the quotient a/b)"},
      {"negative u(a) first", uncertainty_product_quotient, abq(12, -0.3, 0, 0.2), "u(a) must not be negative"},
      {"infinite a", uncertainty_product_quotient, abq(kInf, -0.3, 0, 0.2), "a must be a finite number"},
      {"rho 1.5", uncertainty_product_correlated, rho15, "a correlation coefficient lies between -1 and 1"},
      {"negative base", uncertainty_power, {{"x", V(-3.0)}, {"ux", V(0.1)}, {"exponent", V(0.5)}},
       "a negative x needs a whole-number exponent"},
      {"zero base", uncertainty_power, {{"x", V(0.0)}, {"ux", V(0.1)}, {"exponent", V(0.0)}},
       "x must not be 0 for an exponent below 1"},
      {"u(x) before exponent", uncertainty_power, {{"x", V(1.0)}, {"ux", V(-0.1)}, {"exponent", V(kInf)}},
       "u(x) must not be negative"},
      {"power law negative value", uncertainty_power_law, law, "a power law needs positive values"},
      {"power law short exponents", uncertainty_power_law,
       {{"coefficient", V(1.0)}, {"values", floats({2, 3})}, {"exponents", floats({1})}, {"uncertainties", floats({1, 1})}},
       "the exponents must have 2 values (one per entry of the other list)"},
      {"power law negative uncertainty", uncertainty_power_law,
       {{"coefficient", V(1.0)}, {"values", floats({2, 3})}, {"exponents", floats({1, 2})}, {"uncertainties", floats({-0.02, 1})}},
       "uncertainties must not be negative"},
      {"sd_x 0", product_of_normals_exact_moments,
       {{"mean_x", V(10.0)}, {"sd_x", V(0.0)}, {"mean_y", V(5.0)}, {"sd_y", V(2.0)}}, "sd_x must be positive"},
      {"means first", product_of_normals_exact_moments,
       {{"mean_x", V(10.0)}, {"sd_x", V(0.0)}, {"mean_y", V(kInf)}, {"sd_y", V(2.0)}}, "mean_y must be a finite number"},
      {"welch zero dof", welch_satterthwaite_expanded_uncertainty,
       {{"uncertainties", floats({0.1, 0.1})}, {"dof", floats({5, 0})}, {"level", V(0.95)}},
       "uncertainty components and degrees of freedom must be positive"},
      {"welch short dof", welch_satterthwaite_expanded_uncertainty,
       {{"uncertainties", floats({0.1, 0.2})}, {"dof", floats({10})}},
       "the degrees of freedom must have 2 values (one per entry of the other list)"},
      {"welch level before signs", welch_satterthwaite_expanded_uncertainty,
       {{"uncertainties", floats({-0.1})}, {"dof", floats({10})}, {"level", V(1.0)}},
       "the credibility level must be strictly between 0 and 1 (0.95 for 95%)"},
      {"welch infinite dof", welch_satterthwaite_expanded_uncertainty,
       {{"uncertainties", floats({0.1})}, {"dof", floats({kInf})}}, "the degrees of freedom must be a finite number"},
  });
}

// ---- named functions, Type B, lognormal, polynomial moments, weighted mean

TEST(UncertaintyFunctions, StatedCases) {
  // Arguments in the order x, u(x), function name. The name is passed as text because the entry
  // looks it up among a fixed set.
  auto fx = [](double x, double ux, const char* f) {
    return Args{{"x", V(x)}, {"ux", V(ux)}, {"function", V::str(f)}};
  };
  // The half-width is that of the whole interval around the estimate, not a standard deviation;
  // the named shape supplies the divisor that turns one into the other.
  auto tb = [](double a, const char* d) { return Args{{"half_width", V(a)}, {"distribution", V::str(d)}}; };
  // Coefficients run from the constant term upwards, so {1, 2, 3} is 1 + 2x + 3x^2 and {0, 0, 1}
  // is a plain square.
  auto poly = [](std::initializer_list<double> c, double m, double s) {
    return Args{{"coefficients", floats(c)}, {"mean", V(m)}, {"sd", V(s)}};
  };
  // Named functions give |f'(x)| * u(x): for ln, 0.05 / 2.5 = 0.02. Type B divides by sqrt(3),
  // sqrt(6) or sqrt(2). For 1 + 2x + 3x^2 with a standard normal x, the mean is 1 + 3 = 4 and the
  // variance 4 + 9 * 2 = 22. The three measurements have weights 25, 100 and 6.25, so the mean is
  // 1300.625 / 131.25 = 9.9095 and its uncertainty 1 / sqrt(131.25); the Birge ratio is sqrt(chi^2
  // / (n - 1)) = sqrt(5.488 / 2).
  run_solved({
      {"ln worked example", uncertainty_function, fx(2.5, 0.05, "ln"), {{"value", 0.916290731874}, {"uncertainty", 0.02}}},
      {"sin", uncertainty_function, fx(0.5, 0.01, "sin"), {{"value", 0.479425538604}, {"uncertainty", 0.0087758256189}}},
      {"sqrt", uncertainty_function, fx(4, 0.2, "sqrt"), {{"value", 2.0}, {"uncertainty", 0.05}}},
      {"reciprocal", uncertainty_function, fx(2, 0.1, "reciprocal"), {{"value", 0.5}, {"uncertainty", 0.025}}},
      {"negative reciprocal", uncertainty_function, fx(-2, 0.1, "reciprocal"), {{"value", -0.5}, {"uncertainty", 0.025}}},
      {"cos at 0", uncertainty_function, fx(0, 0.3, "cos"), {{"value", 1.0}, {"uncertainty", 0.0}}},
      {"exp, u 0", uncertainty_function, fx(1, 0, "exp"), {{"value", 2.71828182846}, {"uncertainty", 0.0}}},
      {"tan at 1.57", uncertainty_function, fx(1.57, 0, "tan"), {{"value", 1255.7655915}, {"uncertainty", 0.0}}},
      {"type B worked example", type_b_standard_uncertainty, tb(0.5, "rectangular"),
       {{"standard_uncertainty", 0.288675134595}, {"divisor", 1.73205080757}}},
      {"triangular", type_b_standard_uncertainty, tb(0.3, "triangular"),
       {{"standard_uncertainty", 0.122474487139}, {"divisor", 2.44948974278}}},
      {"arcsine", type_b_standard_uncertainty, tb(2, "arcsine"),
       {{"standard_uncertainty", 1.41421356237}, {"divisor", 1.41421356237}}},
      {"lognormal worked example", lognormal_propagation, {{"mu", V(0.0)}, {"sigma", V(1.0)}},
       {{"exact_mean", 1.6487212707}, {"exact_sd", 2.1611974159}, {"first_order_mean", 1.0}, {"first_order_sd", 1.0}}},
      {"lognormal 1, 0.5", lognormal_propagation, {{"mu", V(1.0)}, {"sigma", V(0.5)}},
       {{"exact_mean", 3.08021684892}, {"exact_sd", 1.64157184562}, {"first_order_mean", 2.71828182846},
        {"first_order_sd", 1.35914091423}}},
      {"polynomial worked example", polynomial_of_normal_moments, poly({1, 2, 3}, 0, 1),
       {{"mean", 4.0}, {"variance", 22.0}, {"sd", 4.69041575982}}},
      {"square", polynomial_of_normal_moments, poly({0, 0, 1}, 2, 0.5),
       {{"mean", 4.25}, {"variance", 4.125}, {"sd", 2.03100960116}}},
      {"constant", polynomial_of_normal_moments, poly({5}, 3, 2), {{"mean", 5.0}, {"variance", 0.0}, {"sd", 0.0}}},
      {"linear", polynomial_of_normal_moments, poly({0, 1}, 3, 2), {{"mean", 3.0}, {"variance", 4.0}, {"sd", 2.0}}},
      {"sixth power", polynomial_of_normal_moments, poly({0, 0, 0, 0, 0, 0, 1}, 0, 1),
       {{"mean", 15.0}, {"variance", 10170.0}, {"sd", 100.846417884}}},
      {"weighted mean worked example", inverse_variance_weighted_mean,
       {{"values", floats({5.1, 4.9})}, {"uncertainties", floats({0.1, 0.1})}},
       {{"weighted_mean", 5.0}, {"uncertainty", 0.0707106781187}, {"chi_square", 2.0}, {"birge_ratio", 1.41421356237}}},
      {"three measurements", inverse_variance_weighted_mean,
       {{"values", floats({10.2, 9.8, 10.5})}, {"uncertainties", floats({0.2, 0.1, 0.4})}},
       {{"weighted_mean", 9.90952380952}, {"uncertainty", 0.0872871560944}, {"chi_square", 5.4880952381},
        {"birge_ratio", 1.65651671258}}},
      {"equal measurements", inverse_variance_weighted_mean,
       {{"values", floats({1, 1})}, {"uncertainties", floats({0.5, 0.5})}},
       {{"weighted_mean", 1.0}, {"uncertainty", 0.353553390593}, {"chi_square", 0.0}, {"birge_ratio", 0.0}}},
      {"unit uncertainties", inverse_variance_weighted_mean,
       {{"values", floats({1, 2, 3})}, {"uncertainties", floats({1, 1, 1})}},
       {{"weighted_mean", 2.0}, {"uncertainty", 0.57735026919}, {"chi_square", 2.0}, {"birge_ratio", 1.0}}},
  });
  // One thread keeps one list of names: every use shares it.
  EXPECT_TRUE(function_names().py().same_block(function_names().py()));
  // The order matters as well as the names: it is the one used in the refusal "distribution must
  // be rectangular, triangular or arcsine". The "r" format shows the quotes, so the entries are
  // seen to be strings.
  EXPECT_EQ(format(distribution_names(), "r"), "['rectangular', 'triangular', 'arcsine']");
}

// Names are matched exactly: "log" is refused although ln and log10 exist, and so is "Rectangular"
// with a capital. Range faults are reported before an unknown name, for both functions and
// distributions.
TEST(UncertaintyFunctions, Refusals) {
  auto fx = [](double x, double ux, const char* f) {
    return Args{{"x", V(x)}, {"ux", V(ux)}, {"function", V::str(f)}};
  };
  // The double nearest pi/2 has a finite tangent of about 1.6e16, so testing the result for
  // infinity wouldn't refuse it; x = 1.57 must still be answered. The degree limit counts
  // coefficients, so eight are refused even when the trailing seven are zeros. One measurement is
  // refused because the Birge ratio divides by n - 1. The lognormal row has mu + sigma^2 = 700.5,
  // a little short of the 709.78 where exp overflows, and is refused already.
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
      {"half-width first", type_b_standard_uncertainty, {{"half_width", V(-0.5)}, {"distribution", V::str("x")}},
       "the half-width must be positive"},
      {"capital letter", type_b_standard_uncertainty, {{"half_width", V(0.5)}, {"distribution", V::str("Rectangular")}},
       "distribution must be rectangular, triangular or arcsine"},
      {"U-shaped", type_b_standard_uncertainty, {{"half_width", V(0.5)}, {"distribution", V::str("U-shaped")}},
       "distribution must be rectangular, triangular or arcsine"},
      {"sigma -1", lognormal_propagation, {{"mu", V(0.0)}, {"sigma", V(-1.0)}}, "sigma must be positive"},
      {"infinite mu first", lognormal_propagation, {{"mu", V(kInf)}, {"sigma", V(-1.0)}}, "mu must be a finite number"},
      {"overflow bound", lognormal_propagation, {{"mu", V(600.5)}, {"sigma", V(10.0)}}, "the result overflows"},
      {"degree 7", polynomial_of_normal_moments,
       {{"coefficients", floats({1, 0, 0, 0, 0, 0, 0, 0})}, {"mean", V(0.0)}, {"sd", V(0.0)}},
       "at most degree 6 (7 coefficients)"},
      {"sd 0", polynomial_of_normal_moments, {{"coefficients", floats({1})}, {"mean", V(0.0)}, {"sd", V(0.0)}},
       "the standard deviation must be positive"},
      {"no coefficients", polynomial_of_normal_moments, {{"coefficients", floats({})}, {"mean", V(0.0)}, {"sd", V(1.0)}},
       "the coefficients needs at least 1 values"},
      {"zero uncertainty", inverse_variance_weighted_mean,
       {{"values", floats({1, 2})}, {"uncertainties", floats({0.2, 0})}}, "uncertainties must be positive"},
      {"short uncertainties", inverse_variance_weighted_mean,
       {{"values", floats({1, 2, 3})}, {"uncertainties", floats({0.2, 0.1})}},
       "the uncertainties must have 3 values (one per entry of the other list)"},
      {"one measurement", inverse_variance_weighted_mean, {{"values", floats({1})}, {"uncertainties", floats({0.2})}},
       "the measurements needs at least 2 values"},
      {"infinite measurement", inverse_variance_weighted_mean,
       {{"values", floats({1, kInf})}, {"uncertainties", V(1.0)}}, "the measurements must be a finite number"},
  });
}

// Inputs whose plain formulas leave the float range part way although the answer lies
// inside it are answered; those whose answer lies outside it are refused with a reason.
TEST(UncertaintyFunctions, ExtremeInputs) {
  // For sigma^2 = 900 and mu = -1000, exp(900) alone overflows, yet the mean is exp(-1000 + 450) =
  // exp(-550) and the standard deviation close to exp(-550 + 450) = exp(-100), so exponents have
  // to be added before exp is taken. First-order results that underflow are accepted as 0.0. For
  // 1/x, squaring 1e200 overflows, while dividing by x twice gives 1e190 / 1e200 / 1e200 = 1e-210.
  // With u = 0 and x = 1e-300, an infinite 1/x^2 times 0 would be NaN instead of 0.0.
  run_solved({
      {"sigma^2 = 900 with mu = -1000", lognormal_propagation, {{"mu", V(-1000.0)}, {"sigma", V(30.0)}},
       {{"exact_mean", 1.37415256613e-239}, {"exact_sd", 3.72007597602e-44}, {"first_order_mean", 0.0},
        {"first_order_sd", 0.0}}},
      {"sigma^2 = 812.25 with mu = -200", lognormal_propagation, {{"mu", V(-200.0)}, {"sigma", V(28.5)}},
       {{"exact_mean", 3.30331570632e+89}, {"exact_sd", 7.8849064542e+265}, {"first_order_mean", 1.38389652674e-87},
        {"first_order_sd", 3.9441051012e-86}}},
      {"reciprocal of a huge x", uncertainty_function,
       {{"x", V(1e200)}, {"ux", V(1e190)}, {"function", V::str("reciprocal")}},
       {{"value", 1e-200}, {"uncertainty", 1e-210}}},
      {"reciprocal of a tiny x", uncertainty_function,
       {{"x", V(-1e-160)}, {"ux", V(1e-170)}, {"function", V::str("reciprocal")}},
       {{"value", -1e160}, {"uncertainty", 1e150}}},
      {"reciprocal of a tiny x, u 0", uncertainty_function,
       {{"x", V(1e-300)}, {"ux", V(0.0)}, {"function", V::str("reciprocal")}},
       {{"value", 1e300}, {"uncertainty", 0.0}}},
  });
  // Here the answer itself is out of range. With x = 1e-300 the value 1e300 fits, but an
  // uncertainty of 1 becomes 1e600, so the message blames the uncertainty. The smallest positive
  // double, 5e-324, already makes 1/x too large, whatever the uncertainty.
  run_refused({
      {"exp(1000)", uncertainty_function, {{"x", V(1000.0)}, {"ux", V(0.1)}, {"function", V::str("exp")}},
       "exp(x) lies beyond the floating-point range: x must not exceed about 709.78"},
      {"1/x^2 beyond the range", uncertainty_function,
       {{"x", V(1e-300)}, {"ux", V(1.0)}, {"function", V::str("reciprocal")}},
       "the uncertainty of 1/x lies beyond the floating-point range at this x"},
      {"1/x beyond the range", uncertainty_function,
       {{"x", V(5e-324)}, {"ux", V(0.0)}, {"function", V::str("reciprocal")}},
       "1/x lies beyond the floating-point range at this x"},
  });
}

// ---- Sobol indices and Morris screening

TEST(SensitivityIndices, StatedCases) {
  // Fills a1 * x1 + a2 * x2 + a12 * x1 * x2 with independent inputs. The numbers come as three
  // coefficients, then mean and standard deviation for x1, then the same for x2.
  auto inter = [](double a1, double a2, double a12, double m1, double s1, double m2, double s2) {
    return Args{{"a1", V(a1)}, {"a2", V(a2)}, {"a12", V(a12)}, {"mean1", V(m1)},
                {"sd1", V(s1)}, {"mean2", V(m2)}, {"sd2", V(s2)}};
  };
  // The number of inputs is simply the length of the list, so one helper covers models of
  // different sizes.
  auto g = [](std::initializer_list<double> a) { return Args{{"a", floats(a)}}; };
  // Each index is a share of the total variance. With means, a1 + a12 * mean2 = 1.5 gives 2.25, a2
  // gives 4 * 0.25 = 1 and the interaction 0.0625, in all 3.3125. For the G-function with two
  // zeros the partial variances are 1/3, so the total is (4/3)^2 - 1 = 7/9, first order 3/7 and
  // total order 4/7. Morris effects are steps along a row divided by delta: row (1, 3, 4) at 0.5
  // gives 4 and 2. Effects 2 and -1 average 0.5 but 1.5 in magnitude, which is why mu_star exists.
  run_solved({
      {"linear worked example", sobol_indices_linear_model, {{"coefficients", floats({1, 1})}, {"sds", floats({3, 4})}},
       {List("first_order", {0.36, 0.64}), {"variance", 25.0}}},
      {"linear equal terms", sobol_indices_linear_model, {{"coefficients", floats({2, 1, 0.5})}, {"sds", floats({1, 2, 4})}},
       {List("first_order", {0.333333333333, 0.333333333333, 0.333333333333}), {"variance", 12.0}}},
      {"linear negative coefficient", sobol_indices_linear_model, {{"coefficients", floats({-2, 1})}, {"sds", floats({1, 1})}},
       {List("first_order", {0.8, 0.2}), {"variance", 5.0}}},
      {"Ishigami worked example", sobol_indices_ishigami, {{"a", V(7.0)}, {"b", V(0.1)}},
       {{"S1", 0.313905191148}, {"S2", 0.44241114479}, {"S3", 0.0}, {"ST1", 0.55758885521},
        {"ST2", 0.44241114479}, {"ST3", 0.243683664062}, {"variance", 13.8445879407}}},
      {"Ishigami 5, 0.2", sobol_indices_ishigami, {{"a", V(5.0)}, {"b", V(0.2)}},
       {{"S1", 0.419030077661}, {"S2", 0.109239042807}, {"S3", 0.0}, {"ST1", 0.890760957193},
        {"ST2", 0.109239042807}, {"ST3", 0.471730879531}, {"variance", 28.6069881215}}},
      {"Ishigami b = 0", sobol_indices_ishigami, {{"a", V(7.0)}, {"b", V(0.0)}},
       {{"S1", 0.0754716981132}, {"S2", 0.924528301887}, {"S3", 0.0}, {"ST1", 0.0754716981132},
        {"ST2", 0.924528301887}, {"ST3", 0.0}, {"variance", 6.625}}},
      {"Ishigami a = b = 0", sobol_indices_ishigami, {{"a", V(0.0)}, {"b", V(0.0)}},
       {{"S1", 1.0}, {"S2", 0.0}, {"S3", 0.0}, {"ST1", 1.0}, {"ST2", 0.0}, {"ST3", 0.0}, {"variance", 0.5}}},
      {"interaction worked example", sobol_indices_interaction_model, inter(0, 0, 1, 0, 1, 0, 1),
       {{"S1", 0.0}, {"S2", 0.0}, {"S12", 1.0}, {"ST1", 1.0}, {"ST2", 1.0}, {"variance", 1.0}}},
      {"interaction with means", sobol_indices_interaction_model, inter(1, 2, 0.5, 0, 1, 1, 0.5),
       {{"S1", 0.679245283019}, {"S2", 0.301886792453}, {"S12", 0.0188679245283}, {"ST1", 0.698113207547},
        {"ST2", 0.320754716981}, {"variance", 3.3125}}},
      {"no interaction", sobol_indices_interaction_model, inter(1, 1, 0, 5, 3, 7, 4),
       {{"S1", 0.36}, {"S2", 0.64}, {"S12", 0.0}, {"ST1", 0.36}, {"ST2", 0.64}, {"variance", 25.0}}},
      {"G worked example", sobol_indices_g_function, g({0}),
       {List("first_order", {1.0}), List("total_order", {1.0}), {"variance", 0.333333333333}}},
      {"G two zeros", sobol_indices_g_function, g({0, 0}),
       {List("first_order", {0.428571428571, 0.428571428571}), List("total_order", {0.571428571429, 0.571428571429}),
        {"variance", 0.777777777778}}},
      {"G four parameters", sobol_indices_g_function, g({0, 1, 9, 99}),
       {List("first_order", {0.74188230323, 0.185470575808, 0.0074188230323, 7.4188230323e-05}),
        List("total_order", {0.806411727423, 0.248126685361, 0.0107164349159, 0.000107517979724}),
        {"variance", 0.449307567901}}},
      {"G 0.5 and 2", sobol_indices_g_function, g({0.5, 2}),
       {List("first_order", {0.776978417266, 0.194244604317}), List("total_order", {0.805755395683, 0.223021582734}),
        {"variance", 0.190672153635}}},
      {"Morris worked example", morris_elementary_effects,
       {{"outputs", matrix({{1, 3, 4}, {2, 3, 7}, {0, 1, 1}})}, {"delta", V(0.5)}},
       {List("mu", {2.66666666667, 3.33333333333}), List("mu_star", {2.66666666667, 3.33333333333}),
        List("sigma", {1.15470053838, 4.16333199893})}},
      {"Morris sign change", morris_elementary_effects, {{"outputs", matrix({{10, 12}, {11, 10}})}, {"delta", V(1.0)}},
       {List("mu", {0.5}), List("mu_star", {1.5}), List("sigma", {2.12132034356})}},
  });
}

// Zero variance is refused because the indices divide by it. As elsewhere, double faults fix the
// order: both means are tested for finiteness before sd1 for sign, and the Morris matrix before
// delta.
TEST(SensitivityIndices, Refusals) {
  // Same argument order as in the stated cases, so the fifth number is sd1 and the sixth mean2.
  // Swapping them would turn the "means first" row into a different refusal.
  auto inter = [](double a1, double a2, double a12, double m1, double s1, double m2, double s2) {
    return Args{{"a1", V(a1)}, {"a2", V(a2)}, {"a12", V(a12)}, {"mean1", V(m1)},
                {"sd1", V(s1)}, {"mean2", V(m2)}, {"sd2", V(s2)}};
  };
  // Morris needs two trajectories because sigma is a sample deviation with n - 1 below the line,
  // and two columns because an effect is a difference between neighbours. Rows with no entries are
  // refused by the shape check, before that count is made.
  run_refused({
      {"sd 0", sobol_indices_linear_model, {{"coefficients", floats({1, 1})}, {"sds", floats({1, 0})}},
       "input standard deviations must be positive"},
      {"zero variance", sobol_indices_linear_model, {{"coefficients", floats({0, 0})}, {"sds", floats({1, 2})}},
       "the model has zero variance"},
      {"one coefficient", sobol_indices_linear_model, {{"coefficients", floats({1})}, {"sds", V(1.0)}},
       "the coefficients needs at least 2 values"},
      {"short sds", sobol_indices_linear_model, {{"coefficients", floats({1, 2, 3})}, {"sds", floats({1, 2})}},
       "the input standard deviations must have 3 values (one per entry of the other list)"},
      {"Ishigami infinite a", sobol_indices_ishigami, {{"a", V(kInf)}, {"b", V(kInf)}}, "a must be a finite number"},
      {"interaction sd1 0", sobol_indices_interaction_model, inter(1, 1, 1, 0, 0, 0, 1), "sd1 must be positive"},
      {"interaction zero variance", sobol_indices_interaction_model, inter(0, 0, 0, 1, 1, 1, 1),
       "the model has zero variance"},
      {"interaction means first", sobol_indices_interaction_model, inter(1, 1, 1, 0, 0, kInf, 1),
       "mean2 must be a finite number"},
      {"G negative", sobol_indices_g_function, {{"a", floats({0, -1})}}, "the G-function parameters must be >= 0"},
      {"G empty", sobol_indices_g_function, {{"a", floats({})}}, "the parameters a_i needs at least 1 values"},
      {"Morris one trajectory", morris_elementary_effects, {{"outputs", matrix({{1, 3, 4}})}, {"delta", V(0.5)}},
       "give at least 2 trajectories, each with k + 1 >= 2 outputs"},
      {"Morris no inputs", morris_elementary_effects, {{"outputs", matrix({{1}, {2}})}, {"delta", V(0.5)}},
       "give at least 2 trajectories, each with k + 1 >= 2 outputs"},
      {"Morris delta 0", morris_elementary_effects, {{"outputs", matrix({{1, 2}, {2, 3}})}, {"delta", V(0.0)}},
       "the step delta must be positive"},
      {"Morris matrix before delta", morris_elementary_effects,
       {{"outputs", V::list({floats({1, 2}), floats({1})})}, {"delta", V(-1.0)}}, "the model outputs must be rectangular"},
      {"Morris empty rows", morris_elementary_effects, {{"outputs", matrix({{}, {}})}, {"delta", V(1.0)}},
       "the model outputs must be rectangular"},
  });
}

// A reference value for an output looked up by name, unlike Output, which is matched by position.
struct ClosedForm {
  const char* key;
  // Carries more digits than a double holds, so the literal becomes the nearest double and adds no
  // error worth counting.
  double exact;  // mpmath at 40 digits
};

// Compares selected outputs with independent reference values. Outputs that aren't listed go
// unchecked, so a new one won't fail here as it would in expect_outputs.
void expect_closed_form(const PyResult& r, const std::vector<ClosedForm>& forms) {
  ASSERT_EQ(error_text(r), "ok");
  V d(r.value());
  for (const ClosedForm& f : forms) {
    SCOPED_TRACE(f.key);
    // Rounding to 12 significant digits moves a number by at most 5 parts in 10^12, which is the
    // tolerance. It can't be tightened while the procedures round their outputs.
    expect_close(d[f.key], f.exact, 5e-12);
  }
}

TEST(SensitivityIndices, IshigamiMatchesItsClosedForm) {
  // S3 is left out because it is exactly 0 and already compared in the stated cases. The second
  // input takes part in no interaction, so ST2 repeats S2 and ST1 is 1 - S2.
  expect_closed_form(sobol_indices_ishigami(V::dict({{"a", V(7.0)}, {"b", V(0.1)}}).py()),
                     {{"S1", 0.31390519114781145221},
                      {"S2", 0.4424111447900408148},
                      {"ST1", 0.5575888552099591852},
                      {"ST2", 0.4424111447900408148},
                      {"ST3", 0.24368366406214773298},
                      {"variance", 13.844587940719256526}});
}

// Calls the G-function entry and compares both index lists and the variance with references. The
// lists first and total must have equal lengths, because one loop, bounded by the first-order
// list, walks both.
void expect_g_function(std::initializer_list<double> a, const std::vector<double>& first,
                       const std::vector<double>& total, double variance) {
  PyResult r = sobol_indices_g_function(V::dict({{"a", floats(a)}}).py());
  // Fatal, so a refused input never reaches the unpacking below. It leaves this helper only, and
  // the caller goes on to its next parameter set.
  ASSERT_EQ(error_text(r), "ok");
  V d(r.value());
  std::vector<V> f = d["first_order"].items(), t = d["total_order"].items();
  ASSERT_EQ(f.size(), first.size());
  ASSERT_EQ(t.size(), total.size());
  for (size_t i = 0; i < f.size(); ++i) {
    expect_close(f[i], first[i], 5e-12);
    expect_close(t[i], total[i], 5e-12);
  }
  expect_close(d["variance"], variance, 5e-12);
}

TEST(SensitivityIndices, GFunctionMatchesItsClosedForm) {
  // Parameters that are equal have equal indices, so these two references serve the four inputs
  // with a = 99.
  const double s99 = 0.000071619216887903330683, t99 = 0.00010494905191950601382;
  // First-order indices scale as 1 / (1 + a)^2: a = 1 has a quarter of the index for a = 0,
  // 0.71619 / 4 = 0.17905, and a = 99 a ten-thousandth. The references for total order are larger
  // throughout because they include interactions.
  expect_g_function({0, 1, 4.5, 9, 99, 99, 99, 99},
                    {0.71619216887903330683, 0.17904804221975832671, 0.023675774177819282871,
                     0.0071619216887903330683, s99, s99, s99, s99},
                    {0.78714412665927498013, 0.24219819281823845542, 0.034316910154082832921,
                     0.01046038706523953462, t99, t99, t99, t99},
                    0.46542443190220666568);
}

// With every partial variance tiny, prod(1 + V_i) - 1 cancels: a = 1e7 gave a first-order
// index of 1.0008 and a = 1e9 a division by zero. The variance keeps its digits now.
TEST(SensitivityIndices, GFunctionKeepsTinyVariances) {
  // The partial variance is (1/3) / (1 + 1e7)^2, about 3.3e-15. Doubles just above 1 are 2.2e-16
  // apart, so adding 1 and taking it away again would keep little more than one digit.
  expect_g_function({1e7}, {1.0}, {1.0}, 3.3333326666667666667e-15);
  // At about 3.3e-19 the variance is smaller than half that spacing, so 1 + V_i is exactly 1 and
  // the difference would be 0.
  expect_g_function({1e9}, {1.0}, {1.0}, 3.3333333266666666767e-19);
  // Squaring 1 + 1e200 overflows a double. That input must simply contribute nothing, leaving the
  // indices and variance of a single a = 0.
  expect_g_function({0, 1e200}, {1.0, 0.0}, {1.0, 0.0}, 1.0 / 3.0);
  // Here even the larger partial variance, about 3.3e-321, lies below the normal range of a
  // double, where few digits survive, and the other is zero. Ratios of such numbers mean nothing,
  // so a refusal is expected in place of indices.
  EXPECT_EQ(value_error(sobol_indices_g_function(V::dict({{"a", floats({1e160, 1e170})}}).py())),
            "the G-function parameters are too large: the variance of the function underflows");
}

TEST(UncertaintyProcedures, MissingRequiredInputsAreKeyErrors) {
  // A missing argument is a different kind of error from a bad value: the text starts with Key and
  // quotes the absent name, so value_error would not be the right reader for it.
  EXPECT_EQ(error_text(uncertainty_sum(V::dict({{"values", floats({1})}}).py())), "Key(\"'uncertainties'\")");
  EXPECT_EQ(error_text(sobol_indices_g_function(V::dict({}).py())), "Key(\"'a'\")");
  // Two names are absent here, ub and rho, but the error names ub because rho is optional.
  EXPECT_EQ(error_text(uncertainty_product_correlated(V::dict({{"a", V(1.0)}, {"ua", V(0.1)}, {"b", V(1.0)}}).py())),
            "Key(\"'ub'\")");
}

}  // namespace
}  // namespace bayes
