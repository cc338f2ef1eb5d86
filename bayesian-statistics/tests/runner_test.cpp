// The procedure runner: outcomes, the second run and the QUORIN_DEBUG lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "core/engine.hpp"
#include "runner.hpp"
#include "runtime/value.hpp"

namespace {

using namespace quorin;

// Fake procedure entries are plain functions: they count their calls here.
thread_local int t_calls = 0;
// Keys the second call received, copied as strings so they outlive its argument dict.
thread_local std::vector<std::string> t_second_keys;

PyValue s(std::string_view t) { return py_str_from(t); }

PyResult value_error(PyValue) {
    ++t_calls;
    return PyError::value("the credibility level must be strictly between 0 and 1 (0.95 for 95%)");
}
PyResult type_error(PyValue) {
    ++t_calls;
    return PyError::type("a number is required");
}
PyResult zero_division(PyValue) {
    ++t_calls;
    return PyError::zero_division();
}
PyResult gives_list(PyValue) {
    ++t_calls;
    return new_list({py_float(1.0)});
}
PyResult gives_float(PyValue) {
    ++t_calls;
    return py_float(1.0);
}
PyResult gives_none(PyValue) {
    ++t_calls;
    return py_none();
}
PyResult keys_b_a_3(PyValue) {
    ++t_calls;
    return new_dict({{s("b"), py_float(2.5)}, {s("a"), new_list({py_int(1), py_none()})}, {py_int(3), s("treat")}});
}
PyResult empty_dict(PyValue) {
    ++t_calls;
    return new_dict({});
}
// Succeeds once, then fails. The test is on the count before this call, so t_calls must be 0 when
// a case starts; a leftover count would make the first call fail too.
PyResult second_fails(PyValue) {
    if (t_calls++ == 0) return new_dict({{s("x"), py_float(1.0)}});
    return work_limit_error();
}
PyResult second_value_error(PyValue) {
    if (t_calls++ == 0) return new_dict({{s("x"), py_float(1.0)}});
    return PyError::value("changed its mind");
}
// Both runs return a dict with the key x, so the failure comes from comparing them: 2 to the power
// 1100 is beyond the largest double, just under 2 to the power 1024.
PyResult second_not_a_number(PyValue) {
    if (t_calls++ == 0) return new_dict({{s("x"), py_float(1.0)}});
    return new_dict({{s("x"), new_bigint_block(BigInt(1) << 1100)}});
}
// First run 0.0, second run the value that makes the residual exactly what the name says.
template <int kind>
PyResult drifting(PyValue) {
    // The residuals expected from these values are 1e15 times as large: about 1e-24 gives 1e-9.
    // The last digits matter because the test compares the residual for exact equality.
    const double second = kind == 0 ? 0.0 : kind == 1 ? 1.0000000000000001e-24 : 2.0000000000000002e-24;
    return new_dict({{s("x"), py_float(t_calls++ == 0 ? 0.0 : second)}});
}
// Records only when one call came before. That earlier call is the fixture's own, with an empty
// dict, so the keys kept here were passed by the runner.
PyResult records_keys(PyValue args) {
    if (t_calls++ == 1)
        for (const auto& [k, v] : args.dict().pairs) t_second_keys.emplace_back(k.str());
    return new_dict({{s("x"), py_float(1.0)}});
}

class Runner : public ::testing::Test {
protected:
    // The counters are thread-local globals and the environment belongs to the process, so both
    // would carry over from an earlier test.
    void SetUp() override {
        t_calls = 0;
        t_second_keys.clear();
        unsetenv("QUORIN_DEBUG");
    }
    void TearDown() override { unsetenv("QUORIN_DEBUG"); }

    // Runs the entry as compute dispatch does (first call, then the runner) and keeps what
    // was written to standard error.
    ComputeOutcome run(bayes::ProcedureEntry entry, const char* debug, const ProcedureInputs& inputs = {}) {
        // Null leaves the variable unset, while "" sets it to an empty value. The tests expect
        // debug lines in the second case too: presence counts, not content.
        if (debug) setenv("QUORIN_DEBUG", debug, 1);
        ComputeOutcome out;
        // This call already counts, so t_calls is 1 when the runner starts and 2 after its second
        // run.
        PyResult first = entry(new_dict({}));
        testing::internal::CaptureStderr();
        bayes::run_procedure(entry, out, std::move(first), inputs);
        err_ = testing::internal::GetCapturedStderr();
        unsetenv("QUORIN_DEBUG");
        return out;
    }
    // Standard error of the latest run; the next one overwrites it.
    std::string err_;
};

// A first call that fails, or gives something other than a dict, ends the run. Only the value
// error carries its message into the outcome; the other cases leave it empty.
TEST_F(Runner, FirstRunFailures) {
    struct Case {
        const char* name;
        bayes::ProcedureEntry entry;
        ComputeOutcomeKind kind;
        std::string message;      // of InvalidInput
        std::string debug_lines;  // with QUORIN_DEBUG set
    };
    const Case cases[] = {
        {"value error", value_error, ComputeOutcomeKind::InvalidInput,
         "the credibility level must be strictly between 0 and 1 (0.95 for 95%)", ""},
        {"type error", type_error, ComputeOutcomeKind::InternalFailure, "",
         "internal error: Type(\"a number is required\")\n"},
        {"zero division", zero_division, ComputeOutcomeKind::InternalFailure, "", "internal error: ZeroDivision\n"},
        {"a list", gives_list, ComputeOutcomeKind::InternalFailure, "", ""},
        {"a float", gives_float, ComputeOutcomeKind::InternalFailure, "", ""},
        {"None", gives_none, ComputeOutcomeKind::InternalFailure, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the cast, nullptr and the string literals would not deduce to one element type.
        for (const char* debug : {static_cast<const char*>(nullptr), "1", ""}) {
            // SetUp runs once per test, not per loop pass, so the count is reset here.
            t_calls = 0;
            ComputeOutcome out = run(c.entry, debug);
            EXPECT_EQ(out.kind, c.kind);
            EXPECT_EQ(out.message, c.message);
            EXPECT_TRUE(out.records.empty());
            EXPECT_EQ(t_calls, 1) << "no second run after a failed first one";
            EXPECT_EQ(err_, debug ? c.debug_lines : "") << (debug ? debug : "(unset)");
        }
    }
}

// The records keep the order b, a, 3 in which the dict was built, and the integer key 3 becomes
// the text "3". Both runs return equal values, so the residual is exactly 0 and no debug line
// appears although the variable is set.
TEST_F(Runner, RecordsInTheDictsOrderWithTheTextOfEachKey) {
    ComputeOutcome out = run(keys_b_a_3, "1");
    ASSERT_EQ(out.kind, ComputeOutcomeKind::Outputs);
    ASSERT_EQ(out.records.size(), 3u);
    EXPECT_EQ(out.records[0].symbol, "b");
    EXPECT_EQ(json_write(out.records[0].value), "2.5");
    EXPECT_EQ(out.records[1].symbol, "a");
    EXPECT_EQ(json_write(out.records[1].value), "[1,null]");
    EXPECT_EQ(out.records[2].symbol, "3");
    EXPECT_EQ(json_write(out.records[2].value), "\"treat\"");
    EXPECT_EQ(out.residual, 0.0);
    EXPECT_EQ(t_calls, 2);
    EXPECT_EQ(err_, "");
}

TEST_F(Runner, AnEmptyDictStillRunsTwice) {
    ComputeOutcome out = run(empty_dict, nullptr);
    EXPECT_EQ(out.kind, ComputeOutcomeKind::Outputs);
    EXPECT_TRUE(out.records.empty());
    EXPECT_EQ(out.residual, 0.0);
    EXPECT_EQ(t_calls, 2);
}

// Once the first run has given a dict, a later failure no longer changes the outcome kind. Even a
// value error, which is invalid input in the first run, only turns the residual into NaN here.
TEST_F(Runner, AFailedCheckKeepsTheRecordsWithANaNResidual) {
    struct Case {
        const char* name;
        bayes::ProcedureEntry entry;
        std::string debug_lines;
    };
    const Case cases[] = {
        {"work limit", second_fails, "check error: Unsupported(\"work limit\")\ncheck failed: residual NaN\n"},
        {"value error in the second run", second_value_error,
         "check error: Value(\"changed its mind\")\ncheck failed: residual NaN\n"},
        {"the measure overflows", second_not_a_number, "check error: Overflow\ncheck failed: residual NaN\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* debug : {static_cast<const char*>(nullptr), "yes"}) {
            t_calls = 0;
            ComputeOutcome out = run(c.entry, debug);
            ASSERT_EQ(out.kind, ComputeOutcomeKind::Outputs);
            ASSERT_EQ(out.records.size(), 1u);
            EXPECT_EQ(out.records[0].symbol, "x");
            EXPECT_TRUE(std::isnan(out.residual));
            EXPECT_EQ(err_, debug ? c.debug_lines : "");
        }
    }
}

// The bound is inclusive: exactly 1e-9 prints nothing, 2e-9 prints a line. Either way the outcome
// stays Outputs and carries the residual.
TEST_F(Runner, ResidualAboveTheBoundIsReportedNotJudged) {
    struct Case {
        const char* name;
        bayes::ProcedureEntry entry;
        double residual;
        std::string debug_lines;
    };
    const Case cases[] = {
        {"zero", drifting<0>, 0.0, ""},
        {"exactly 1e-9", drifting<1>, 1e-9, ""},
        {"2e-9", drifting<2>, 2e-9, "check failed: residual 0.000000002\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* debug : {static_cast<const char*>(nullptr), ""}) {
            t_calls = 0;
            ComputeOutcome out = run(c.entry, debug);
            ASSERT_EQ(out.kind, ComputeOutcomeKind::Outputs);
            EXPECT_EQ(out.records.size(), 1u);
            EXPECT_EQ(out.residual, c.residual);
            EXPECT_EQ(err_, debug ? c.debug_lines : "");
        }
    }
}

// The runner gets no list of expected names, so an input no procedure asks for must reach the
// second run as well. Sorting the keys keeps the check independent of dict order.
TEST_F(Runner, TheSecondRunSeesEveryInputOfTheRequest) {
    ProcedureInputs inputs;
    inputs.emplace("alpha", TypedInput::number(2.0));
    inputs.emplace("beta", TypedInput::number(3.0));
    inputs.emplace("level", TypedInput::number(0.9));
    inputs.emplace("not_in_the_row", TypedInput::integer(4));
    ComputeOutcome out = run(records_keys, nullptr, inputs);
    EXPECT_EQ(out.kind, ComputeOutcomeKind::Outputs);
    std::sort(t_second_keys.begin(), t_second_keys.end());
    EXPECT_EQ(t_second_keys, (std::vector<std::string>{"alpha", "beta", "level", "not_in_the_row"}));
}

TEST(DebugFormOfErrors, KindNameAndQuotedMessage) {
    EXPECT_EQ(bayes::debug_fmt_py_error(PyError::type("a number is required")), "Type(\"a number is required\")");
    EXPECT_EQ(bayes::debug_fmt_py_error(PyError::key("'alpha'")), "Key(\"'alpha'\")");
    EXPECT_EQ(bayes::debug_fmt_py_error(PyError::other("ArithmeticError")), "Other(\"ArithmeticError\")");
    // Quotes and newlines inside a message come out escaped, which keeps each error on one debug
    // line.
    EXPECT_EQ(bayes::debug_fmt_py_error(PyError::value("a \"b\"\n")), "Value(\"a \\\"b\\\"\\n\")");
    EXPECT_EQ(bayes::debug_fmt_py_error(PyError::overflow()), "Overflow");
    EXPECT_EQ(bayes::debug_fmt_py_error(PyError::index()), "Index");
    EXPECT_EQ(bayes::debug_fmt_py_error(work_limit_error()), "Unsupported(\"work limit\")");
}

}  // namespace
