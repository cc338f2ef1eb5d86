// What every procedure test names: the entries, the argument and table helpers of kit_test and
// procedure_test, and an infinity.
#pragma once

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "kit/test_util.hpp"
#include "procedures/procedures.hpp"
#include "procedures/test_util.hpp"

namespace bayes {

using kit_test::Args;
using kit_test::Entry;
using kit_test::error_kind;
using kit_test::error_text;
using kit_test::expect_close;
using kit_test::floats;
using kit_test::matrix;
using kit_test::RefusedCase;
using kit_test::run_refused;
using kit_test::value_error;
using procedure_test::expect_float;
using procedure_test::expect_floats;
using procedure_test::expect_outputs;
using procedure_test::Int;
using procedure_test::Ints;
using procedure_test::List;
using procedure_test::None;
using procedure_test::Rows;
using procedure_test::run_solved;
using procedure_test::SolvedCase;
using procedure_test::Text;

inline constexpr double kInf = std::numeric_limits<double>::infinity();

}  // namespace bayes
