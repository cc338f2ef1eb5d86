// Compute dispatch: exact ids, and the argument dict in the row's order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/engine.hpp"
#include "dispatch.hpp"
#include "runtime/value.hpp"

namespace {

using namespace quorin;

TEST(Dispatch, IdsMatchExactly) {
    for (const bayes::CapabilityRow& row : bayes::capability_table()) {
        // The id is copied into a new string, so the lookup has to compare characters and cannot
        // succeed on a shared pointer. Comparing addresses then demands the table's own row, which
        // also fails if two rows carry the same id.
        const bayes::CapabilityRow* found = bayes::find_capability_row(std::string(row.id));
        ASSERT_EQ(found, &row) << row.id;
    }
    const char* unknown[] = {"Beta_hdi", "beta_hdi ", " beta_hdi", "beta_hd", "beta_hdix",
                             "",         "BETA_HDI",  "beta-hdi",  "ohms_law"};
    for (std::string_view id : unknown) EXPECT_EQ(bayes::find_capability_row(id), nullptr) << id;
    // The explicit length 9 takes in the NUL after the eight letters. Without it the view would
    // stop at the NUL and equal the valid id.
    EXPECT_EQ(bayes::find_capability_row(std::string_view("beta_hdi\0", 9)), nullptr);
    EXPECT_NE(bayes::find_capability_row("beta_hdi"), nullptr);
}

TEST(Dispatch, AnUnknownIdIsAnInternalFailureAndPrintsNothing) {
    ProcedureInputs inputs;
    inputs.emplace("alpha", TypedInput::number(2));
    inputs.emplace("beta", TypedInput::number(2));
    for (const char* debug : {static_cast<const char*>(nullptr), "1"}) {
        if (debug) setenv("QUORIN_DEBUG", debug, 1);
        for (std::string_view id : {"Beta_hdi", "beta_hdi ", "beta_hd", "beta_hdix", ""}) {
            // Starts as a successful outcome, so the checks below prove that the call replaced it
            // and did not just leave a default in place.
            ComputeOutcome out = ComputeOutcome::outputs({}, 0.0);
            testing::internal::CaptureStderr();
            bayes::compute_capability(out, id, inputs);
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << id;
            EXPECT_EQ(out.kind, ComputeOutcomeKind::InternalFailure) << id;
            EXPECT_TRUE(out.message.empty());
        }
        // The variable belongs to the whole process; left set, it would reach the tests that run
        // afterwards.
        unsetenv("QUORIN_DEBUG");
    }
}

std::vector<std::string> keys_of(const PyValue& dict) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : dict.dict().pairs) keys.emplace_back(k.str());
    return keys;
}

TEST(Dispatch, ArgumentDictFollowsTheRowWhateverTheMapsOrder) {
    const bayes::CapabilityRow& row = *bayes::find_capability_row("bayes_theorem");
    const std::vector<std::string> names = {"p_a", "p_b_given_a", "p_b_given_not_a"};
    const std::vector<std::vector<int>> orders = {{0, 1, 2}, {2, 1, 0}, {1, 2, 0}, {2, 0, 1}};
    for (const auto& order : orders) {
        // Four insertion orders and three bucket counts vary the order in which the map itself
        // iterates. The resulting dict must not change with it, so the keys have to be taken from
        // the row and looked up in the map.
        for (std::size_t buckets : {1u, 7u, 64u}) {
            ProcedureInputs inputs(buckets);
            for (int i : order) inputs.emplace(names[i], TypedInput::number(0.1 * (i + 1)));
            PyValue args = bayes::argument_dict(row, inputs);
            EXPECT_EQ(keys_of(args), names);
            ASSERT_EQ(args.dict().pairs.size(), 3u);
            // Exact equality holds here because doubling 0.1 is exact. The third value, 0.1 * 3,
            // would come out as 0.30000000000000004 and not equal 0.3.
            EXPECT_EQ(args.dict().pairs[1].second.float_value(), 0.2);
        }
    }
}

// The result is the overlap of the row's names and the map's keys, in the row's order. The same
// level is passed on for beta_hdi and dropped for beta_binomial_posterior, and Alpha does not
// stand in for alpha. A missing input is left out without an error at this stage.
TEST(Dispatch, OnlyTheRowsNamesThatTheMapHolds) {
    struct Case {
        const char* id;
        std::vector<std::string> given;
        std::vector<std::string> passed;
    };
    const Case cases[] = {
        {"beta_hdi", {"beta", "alpha"}, {"alpha", "beta"}},
        {"beta_hdi", {"level", "alpha", "beta"}, {"alpha", "beta", "level"}},
        {"beta_binomial_posterior",
         {"alpha", "beta", "successes", "trials", "level"},
         {"alpha", "beta", "successes", "trials"}},
        {"beta_hdi", {"Alpha", "beta"}, {"beta"}},
        {"beta_hdi", {}, {}},
    };
    for (const Case& c : cases) {
        ProcedureInputs inputs;
        for (const std::string& g : c.given) inputs.emplace(g, TypedInput::number(1.5));
        const ProcedureInputs before = inputs;
        PyValue args = bayes::argument_dict(*bayes::find_capability_row(c.id), inputs);
        EXPECT_EQ(keys_of(args), c.passed) << c.id;
        EXPECT_EQ(inputs.size(), before.size());
    }
}

// A matrix becomes a list of row lists with float entries, text a str and a number a float. An
// integer input has to stay an int, which the second dict checks with positives alone.
TEST(Dispatch, ValuesAreConvertedByTheirKind) {
    const bayes::CapabilityRow& row = *bayes::find_capability_row("decision_criteria_under_uncertainty");
    ProcedureInputs inputs;
    inputs.emplace("payoffs", TypedInput::matrix({{1, 2}, {3, 4}}));
    inputs.emplace("criterion", TypedInput::text("minimax regret"));
    inputs.emplace("optimism", TypedInput::number(0.5));
    PyValue args = bayes::argument_dict(row, inputs);
    ASSERT_EQ(keys_of(args), (std::vector<std::string>{"payoffs", "criterion", "optimism"}));
    const auto& pairs = args.dict().pairs;
    ASSERT_TRUE(pairs[0].second.is(PyTag::List));
    ASSERT_EQ(pairs[0].second.list().items.size(), 2u);
    EXPECT_TRUE(pairs[0].second.list().items[1].is(PyTag::List));
    EXPECT_EQ(pairs[0].second.list().items[1].list().items[0].float_value(), 3.0);
    EXPECT_EQ(pairs[1].second.str(), "minimax regret");
    EXPECT_TRUE(pairs[2].second.is_float());

    ProcedureInputs counts;
    counts.emplace("positives", TypedInput::integer(2));
    PyValue n = bayes::argument_dict(*bayes::find_capability_row("sequential_test_posterior"), counts);
    ASSERT_EQ(n.dict().pairs.size(), 1u);
    EXPECT_TRUE(n.dict().pairs[0].second.is_int());
}

// A stand-in procedure: it records its arguments' keys and echoes one value.
thread_local std::vector<std::string> t_first_keys;
thread_local int t_calls = 0;
PyResult echo(PyValue args) {
    // The runner calls the procedure more than once, so the keys are kept from the first call
    // only. The state sits outside the function because a row holds a plain procedure that takes
    // nothing but the arguments.
    if (t_calls++ == 0) t_first_keys = keys_of(args);
    return new_dict({{py_str_from("p_a_given_b"), py_float(0.5)}});
}

TEST(Dispatch, TheProcedureRunsEvenWithNoInputsAndTheRunnerFinishes) {
    const bayes::CapabilityRow row{"bayes_theorem", echo, {"p_a", "p_b_given_a", "p_b_given_not_a"}};
    for (bool empty : {true, false}) {
        t_calls = 0;
        ProcedureInputs inputs;
        if (!empty) inputs.emplace("p_b_given_not_a", TypedInput::number(0.1));
        ComputeOutcome out;
        bayes::compute_row(row, out, inputs);
        // Two calls are expected for each computation. The echo gives the same answer both times,
        // which fits the residual of 0.0 checked below.
        EXPECT_EQ(t_calls, 2);
        EXPECT_EQ(t_first_keys, empty ? std::vector<std::string>{} : std::vector<std::string>{"p_b_given_not_a"});
        ASSERT_EQ(out.kind, ComputeOutcomeKind::Outputs);
        ASSERT_EQ(out.records.size(), 1u);
        EXPECT_EQ(out.records[0].symbol, "p_a_given_b");
        EXPECT_EQ(out.residual, 0.0);
    }
}

}  // namespace
