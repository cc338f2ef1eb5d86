// The distribution closures of src/kit/values.cpp.
#include <gtest/gtest.h>
#include <cmath>

#include "kit/kit.hpp"
#include "kit/test_util.hpp"

namespace bayes {
namespace {

using kit_test::bisection_solve;
using kit_test::error_text;

// Calls the distribution closures as Python values, the way a solver would. The Beta cdf and pdf
// go together into a bisection solve for cdf = 0.5 on [0, 1], whose root must agree with
// beta_quantile.
TEST(KitClosures, CallableValuesOfTheDistributions) {
    V cdf = kit::beta_cdf_closure(V(2.0), V(3.0));
    V pdf = kit::beta_pdf_closure(V(2.0), V(3.0));
    PyResult q = bisection_solve(cdf.py(), pdf.py(), quorin::py_float(0.5), quorin::py_float(0.0),
                                 quorin::py_float(1.0), quorin::py_float(0.4));
    ASSERT_EQ(error_text(q), "ok");
    kit_test::expect_close(q.value().float_value(), kit::beta_quantile(V(0.5), V(2.0), V(3.0)).float_value(), 1e-15);
    PyValue x = quorin::py_float(1.0);
    // At shape 1 the gamma density is exp(-x), so x = 1 gives 0.36787944117144233.
    PyResult density = kit::gamma_pdf_closure(V(1.0)).py().function()(std::span<const PyValue>(&x, 1));
    kit_test::expect_close(density.value().float_value(), 0.36787944117144233, 1e-15);
    PyResult tails = kit::normal_cdf_closure().py().function()(std::span<const PyValue>(&x, 1));
    // The repr pins the lower tail first and every digit.
    EXPECT_EQ(quorin::py_repr(tails.value()), "(0.8413447460685429, 0.15865525393145707)");
}
}  // namespace
}  // namespace bayes
