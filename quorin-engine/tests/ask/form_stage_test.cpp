#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "ask/ask.hpp"
#include "core/engine.hpp"
#include "core/pack.hpp"
#include "test_util.hpp"

using namespace quorin;

namespace {

// "k" (Kay) refuses a negative x; "k2" (Kay two) answers any x.
void fixture_compute(ComputeOutcome& out, std::string_view capability, const ProcedureInputs& inputs) {
    const double x = std::get<double>(inputs.at("x").value);
    if (capability == "k" && x < 0) {
        out = ComputeOutcome::invalid_input("x must not be negative");
        return;
    }
    const char* symbol = capability == "k" ? "mean" : "p";
    out = ComputeOutcome::outputs({OutputRecord{symbol, JsonValue::number_text("1.0")}}, 0.0);
}

Engine fixture_engine(const std::string& forms) {
    return ask_test::kay_engine(forms, "form stage fixture", fixture_compute);
}

// "Kay of x = <n>" read by a slot that its check confirms.
const char* const kKaySlot = R"({"key": "k", "q": "Kay of x = 2", "inputs": {"x": 2.0}, "outcome": "SOLVED",
                                 "checks": [{"q": "Kay of x = 3", "inputs": {"x": 3.0}}]})";

const char* const kNotAnswered =
    R"("This documented question is not answered by the package: see the capability's guide for what it )"
    R"(computes.")";
const char* const kDisagree =
    R"("This question matches documented questions of different capabilities, or reads its values )"
    R"(differently: choose one.")";

struct StageCase {
    const char* name;
    std::string forms;
    const char* question;
    const char* outcome;  // each member as JSON, or "absent"
    const char* capability;
    const char* inputs;
    const char* alternatives;
    const char* message;
};

void PrintTo(const StageCase& c, std::ostream* os) { *os << c.name; }

std::string member(const JsonValue& reply, const char* key) {
    const JsonValue* v = reply.find(key);
    return v ? json_write(*v) : "absent";
}

class FormStage : public ::testing::TestWithParam<StageCase> {};

TEST_P(FormStage, Decides) {
    const StageCase& c = GetParam();
    Engine e = fixture_engine(c.forms);
    JsonValue r = ask_question(e, c.question);
    EXPECT_EQ(member(r, "outcome"), c.outcome);
    EXPECT_EQ(member(r, "capability"), c.capability);
    EXPECT_EQ(member(r, "inputs"), c.inputs);
    EXPECT_EQ(member(r, "alternatives"), c.alternatives);
    EXPECT_EQ(member(r, "message"), c.message);
    EXPECT_EQ(member(r, "reading"), R"("form")");
}

INSTANTIATE_TEST_SUITE_P(
    AskForms, FormStage,
    ::testing::Values(
        // the form's own value, although the question's words state another number
        StageCase{"form_value_over_word_reading",
                  R"({"key": "k", "q": "Kay of 7 twice", "inputs": {"x": 3.0}, "outcome": "SOLVED"})",
                  "Kay of 7 twice?", R"("SOLVED")", R"("k")", R"({"x":3.0})", "absent", R"("Kay.")"},
        StageCase{"unanswered_without_outcome", R"({"q": "Is Kay fair?"})", "Is Kay fair?", R"("UNRECOGNIZED_FORMAT")",
                  "null", "{}", "absent", kNotAnswered},
        // two capabilities match; the question typed as one of them decides
        StageCase{"verbatim_answered_decides",
                  std::string(kKaySlot) + R"(, {"key": "k2", "q": "Kay of x = 5", "inputs": {"x": 5.0},
                                                "outcome": "SOLVED"})",
                  "Kay of x = 5", R"("SOLVED")", R"("k2")", R"({"x":5.0})", "absent", R"("Kay two.")"},
        // solving k would give the documented "INVALID_INPUT", but the answered forms disagree
        StageCase{"answered_forms_disagree_with_unanswered",
                  R"({"key": "k", "q": "Kay of x = -2", "inputs": {"x": -2.0}, "outcome": "SOLVED"},
                     {"key": "k2", "q": "Kay of x = -2", "inputs": {"x": -2.0}, "outcome": "SOLVED"},
                     {"q": "Kay of x = -2", "outcome": "INVALID_INPUT"})",
                  "Kay of x = -2", R"("AMBIGUOUS")", "null", "{}",
                  R"([{"capability":"k","name":"Kay"},{"capability":"k2","name":"Kay two"}])", kDisagree},
        // a verbatim form without an outcome does not decide; the two identities disagree
        StageCase{"verbatim_unanswered_without_outcome", std::string(kKaySlot) + R"(, {"q": "Kay of x = 5"})",
                  "Kay of x = 5", R"("AMBIGUOUS")", "null", "{}", R"([{"capability":"k","name":"Kay"}])", kDisagree}));

}  // namespace
