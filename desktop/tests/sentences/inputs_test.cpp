// Setting and changing inputs by sentence: values with units, changes from the value on screen,
// choices, booleans and list inputs, and every refusal that leaves the input as it is.
#include <gtest/gtest.h>

#include <string>

#include "fixtures.hpp"
#include "sentences/phrases.hpp"
#include "sentences/values.hpp"

namespace kalvor {
namespace {

using testing::expect_sentence;
using testing::FakeModel;
using testing::kChoiceReport;
using testing::kHomeReport;
using testing::kListReport;
using testing::kOneAtATimeReport;
using testing::kUnitsReport;
using testing::planned;
using testing::refused;
using testing::SentenceCase;

const std::string kHelp(kHelpText);
const std::string kUnitsInputs = "R1, R2, VCC, Vm, t, th, m, n, w, z";
const std::string kCriteria = "criterion is one of: maximin, maximax, laplace, minimax regret, hurwicz";

std::string not_understood(std::string_view sentence) {
    return "Not understood: \"" + std::string(sentence) + "\". " + kHelp;
}

void run(const std::vector<SentenceCase>& cases) {
    const FakeModel model;
    for (const SentenceCase& c : cases) expect_sentence(c, model.services());
}

TEST(SentenceInputs, ValueAndUnitOfASetting) {
    run({
        planned("set R1 to 5", kUnitsReport, {"set R1 5 kohm"}),
        planned("set R1 to 5 ohm", kUnitsReport, {"set R1 5 ohm"}),
        planned("set R1 to 4700 ohm", kUnitsReport, {"set R1 4700 ohm"}),
        planned("set R1 to 5 k", kUnitsReport, {"set R1 5 kohm"}),
        planned("set R1 to 5 M", kUnitsReport, {"set R1 5 Mohm"}),
        planned("set R1 to 4.7 kilohms", kUnitsReport, {"set R1 4.7 kohm"}),
        planned("set VCC to 5 k", kUnitsReport, {"set VCC 5 kV"}),
        planned("set n to 5", kUnitsReport, {"set n 5"}),
        planned("set n to five", kUnitsReport, {"set n 5"}),
        // A unit outside the interpreter's table is taken as said.
        planned("set m to 5 g", kUnitsReport, {"set m 5 g"}),
        refused("set R1 to 5 V", kUnitsReport, "R1 (load resistance) is in kohm; 5 V is another quantity"),
        refused("set th to 90 deg", kUnitsReport, "th (phase angle) is in rad; 90 deg is another quantity"),
        refused("set R1 to 5%", kUnitsReport, "R1 takes a value, not a percentage (say \"increase R1 by 10%\")"),
        refused("set w to 50 percent", kUnitsReport, "w takes a value, not a percentage (say \"increase w by 10%\")"),
        refused("set VCC to 5 M", kUnitsReport, "MV is not a unit"),
        refused("set m to 5 k", kUnitsReport, "m has no unit to put \"k\" in front of"),
        refused("set n to 5 kg", kUnitsReport, "n is a pure number: it takes no unit (kg)"),
        refused("set w to 2 V", kUnitsReport, "w is a pure number: it takes no unit (V)"),
    });
}

TEST(SentenceInputs, ArithmeticInTheInputsUnit) {
    struct Row {
        const char* symbol;
        const char* input_unit;
        double said;
        const char* said_unit;
        std::variant<double, std::string> expected;
    };
    // Worked by hand: 2 V = 2000 mV, 1 us = 0.001 ms, 500 ohm = 0.5 kohm.
    const Row rows[] = {
        {"Vm", "mV", 2, "V", 2000.0},
        {"t", "ms", 1, "us", 0.001},
        {"R1", "kohm", 500, "ohm", 0.5},
        {"R1", "kohm", 3, nullptr, 3.0},
        {"th", "rad", 90, "deg", std::string("th is in rad; deg is another quantity")},
        {"m", "kg", 5, "g", std::string("\"g\" is not a unit for m")},
        {"n", "", 2, "V", std::string("n has no unit to compare V with")},
    };
    for (const Row& r : rows) {
        PlannedInput input{r.symbol, "", "1", r.input_unit, "number", {}, *r.input_unit != '\0'};
        NumberPhrase phrase{"", r.said_unit ? std::optional<std::string>(r.said_unit) : std::nullopt, r.said, 1};
        const auto got = value_in_input_unit(input, phrase);
        if (const auto* want = std::get_if<double>(&r.expected)) {
            ASSERT_TRUE(std::holds_alternative<double>(got)) << r.symbol << " " << r.said_unit;
            EXPECT_DOUBLE_EQ(std::get<double>(got), *want) << r.symbol;
        } else {
            ASSERT_TRUE(std::holds_alternative<ValueMessage>(got)) << r.symbol;
            EXPECT_EQ(std::get<ValueMessage>(got).message, std::get<std::string>(r.expected));
        }
    }
}

TEST(SentenceInputs, ChangesFromTheValueOnScreen) {
    run({
        // Rows from gen/value_changes.py.
        planned("double R1", kUnitsReport, {"set R1 20 kohm"}),
        planned("halve R1", kUnitsReport, {"set R1 5 kohm"}),
        planned("cut R1 in half", kUnitsReport, {"set R1 5 kohm"}),
        planned("make R1 bigger", kUnitsReport, {"set R1 20 kohm"}),
        planned("make R1 much bigger", kUnitsReport, {"set R1 100 kohm"}),
        planned("make R1 a bit bigger", kUnitsReport, {"set R1 11 kohm"}),
        planned("make R1 a little smaller", kUnitsReport, {"set R1 9 kohm"}),
        planned("make R1 a lot smaller", kUnitsReport, {"set R1 1 kohm"}),
        planned("increase R1 by 10%", kUnitsReport, {"set R1 11 kohm"}),
        planned("decrease R1 by 10 percent", kUnitsReport, {"set R1 9 kohm"}),
        planned("increase R1 by 500 ohm", kUnitsReport, {"set R1 10.5 kohm"}),
        planned("reduce R1 by 2", kUnitsReport, {"set R1 8 kohm"}),
        planned("increase R1 to 15%", kUnitsReport, {"set R1 11.5 kohm"}),
        planned("multiply R1 by 3 V", kUnitsReport, {"set R1 30 kohm"}),
        planned("divide R1 by 4", kUnitsReport, {"set R1 2.5 kohm"}),
        planned("triple VCC", kUnitsReport, {"set VCC 36 V"}),
        planned("increase Vm by 2 V", kUnitsReport, {"set Vm 2005 mV"}),
        planned("increase t by 1 us", kUnitsReport, {"set t 1.001 ms"}),
        planned("halve n", kUnitsReport, {"set n 2"}),
        planned("double n", kUnitsReport, {"set n 6"}),
        planned("add 5 to n", kUnitsReport, {"set n 8"}),
        planned("take 2 from n", kUnitsReport, {"set n 1"}),
        planned("make n a bit smaller", kUnitsReport, {"set n 3"}),
        planned("halve w", kUnitsReport, {"set w 0.25"}),
        planned("make w way smaller", kUnitsReport, {"set w 0.05"}),
        // "to" with a number sets rather than computes.
        planned("increase R1 to 15", kUnitsReport, {"set R1 15 kohm"}),
        // The input by words of its meaning, and by "it" after an earlier setting.
        planned("double the supply voltage", kUnitsReport, {"set VCC 24 V"}),
        planned("set R1 to 4.7 kohm and double it", kUnitsReport, {"set R1 4.7 kohm", "set R1 9.4 kohm"}),
        planned("halve R2, then make it a bit bigger", kUnitsReport, {"set R2 1 kohm", "set R2 1.1 kohm"}),
    });
}

// "to" followed by "minus" or "negative" and a number gives the input that negative number, as
// "to -3" does; it does not take the number from the value on screen (R1 = 10 kohm, n = 3,
// w = 0.5). A percentage keeps its old reading, a change of the value on screen.
TEST(SentenceInputs, ANegativeValueAfterTo) {
    run({
        planned("set R1 to minus 3", kUnitsReport, {"set R1 -3 kohm"}),
        planned("set R1 to negative 3", kUnitsReport, {"set R1 -3 kohm"}),
        planned("set R1 to minus 4.7 kilohms", kUnitsReport, {"set R1 -4.7 kohm"}),
        planned("set R1 to minus 5 k", kUnitsReport, {"set R1 -5 kohm"}),
        planned("set w to minus 0.5", kUnitsReport, {"set w -0.5"}),
        planned("set the prior weight to negative 0.25", kUnitsReport, {"set w -0.25"}),
        planned("set n to minus three", kUnitsReport, {"set n -3"}),
        planned("set n to negative two hundred", kUnitsReport, {"set n -200"}),
        planned("set w to minus one half", kUnitsReport, {"set w -0.5"}),
        planned("set w to minus 1E3", kUnitsReport, {"set w -1E3"}),
        planned("set w to minus 0", kUnitsReport, {"set w 0"}),
        planned("increase R1 to minus 5", kUnitsReport, {"set R1 -5 kohm"}),
        planned("reduce R1 to minus 2 ohm", kUnitsReport, {"set R1 -2 ohm"}),
        planned("set R1 to 4.7 kohm and then set it to minus 1", kUnitsReport, {"set R1 4.7 kohm", "set R1 -1 kohm"}),
        // An input with no value yet, which a change from the value on screen would refuse.
        planned("set optimism to minus 0.5", kChoiceReport, {"set optimism -0.5"}),
        refused("set R1 to minus 5 V", kUnitsReport, "R1 (load resistance) is in kohm; -5 V is another quantity"),
        refused("set flag to minus 1", kChoiceReport, "flag is one of: true, false"),
        // Unchanged: "minus" without "to" before it takes away, and so does a percentage.
        planned("minus 2 from n", kUnitsReport, {"set n 1"}),
        planned("set R1 to minus 10%", kUnitsReport, {"set R1 9 kohm"}),
        planned("take 2 from n", kUnitsReport, {"set n 1"}),
    });
}

TEST(SentenceInputs, ChangesThatChangeNothing) {
    run({
        refused("divide R1 by zero", kUnitsReport, "dividing by zero is not a value"),
        refused("divide R1 by 0 and then compute", kUnitsReport, "dividing by zero is not a value"),
        refused("increase R1 by 2 V", kUnitsReport, "R1 is in kohm; V is another quantity"),
        refused("increase R1 to 5 V", kUnitsReport, "R1 (load resistance) is in kohm; 5 V is another quantity"),
        refused("increase m by 5 g", kUnitsReport, "\"g\" is not a unit for m"),
        refused("increase th by 90 deg", kUnitsReport, "th is in rad; deg is another quantity"),
        refused("double", kUnitsReport, "which input? The inputs are " + kUnitsInputs),
        refused("make it bigger", kUnitsReport, "which input? The inputs are " + kUnitsInputs),
        refused("double VCCX", kUnitsReport,
                "the open capability has no input \"VCCX\": its inputs are " + kUnitsInputs),
        refused("double the frobnicator", kUnitsReport, not_understood("double the frobnicator")),
        // Both ways at once is no change; "bigger" then asks for a figure, and there is none.
        refused("make R1 bigger or smaller", kUnitsReport, "there is no figure on screen now (the answer has none)"),
        refused("double criterion", kChoiceReport,
                "criterion is \"maximin\" now: only a number can be made larger or smaller"),
        refused("double optimism", kChoiceReport, "optimism is \"\" now: only a number can be made larger or smaller"),
        refused("double alpha", kListReport, "alpha is \"1, 1, 1\" now: only a number can be made larger or smaller"),
        // Twice the largest double is no number; its text would read as 0.
        refused("double z", kUnitsReport, "the new value of z is too large to be a number"),
        // With a figure enlarged and no inputs, "it" is the figure.
        planned("make it smaller", kOneAtATimeReport, {"close"}),
    });
}

TEST(SentenceInputs, Settings) {
    run({
        planned("use 5 for n", kUnitsReport, {"set n 5"}),
        planned("use 2.5 kohm for the load resistance", kUnitsReport, {"set R1 2.5 kohm"}),
        refused("use 5 for R9", kUnitsReport,
                "the open capability has no input \"R9\": its inputs are " + kUnitsInputs),
        refused("make it 3", kUnitsReport, "which input? The inputs are " + kUnitsInputs),
        planned("set R1 to 2 and set 5", kUnitsReport, {"set R1 2 kohm", "set R1 5 kohm"}),
        planned("set R1 to 2, make it 3", kUnitsReport, {"set R1 2 kohm", "set R1 3 kohm"}),
        planned("set the value of R1 to 120 ohm please", kUnitsReport, {"set R1 120 ohm"}),
        planned("w = 0.25", kUnitsReport, {"set w 0.25"}),
        refused("Q1 = 0.5", kUnitsReport, "the open capability has no input \"Q1\": its inputs are " + kUnitsInputs),
        refused("set R9 to 5", kHomeReport, "no capability is open, so there is no input \"R9\" (open one first)"),
        refused("5", kUnitsReport, not_understood("5")),
        // Not a setting: anything after the value but polite words, and questions.
        planned("set R1 to 120 ohm quickly", kUnitsReport, {"ask set R1 to 120 ohm quickly"}),
        planned("what is R1 = 5", kUnitsReport, {"ask what is R1 = 5"}),
        // Choices: the exact words of a choice, the longer of two, the list when none fits.
        planned("set the criterion to minimax regret", kChoiceReport, {"set criterion minimax regret"}),
        planned("switch the criterion to hurwicz", kChoiceReport, {"set criterion hurwicz"}),
        planned("switch to hurwicz", kChoiceReport, {"set criterion hurwicz"}),
        planned("use laplace", kChoiceReport, {"set criterion laplace"}),
        refused("set criterion to 5", kChoiceReport, kCriteria),
        refused("set the criterion to minimax-regret", kChoiceReport, kCriteria),
        refused("set the criterion to bayes", kChoiceReport, kCriteria),
        // Yes-or-no inputs from on and off words.
        planned("set flag to off", kChoiceReport, {"set flag false"}),
        planned("set flag to yes", kChoiceReport, {"set flag true"}),
        refused("set flag to maybe", kChoiceReport, "flag is one of: true, false"),
        refused("set flag to 1", kChoiceReport, "flag is one of: true, false"),
        // Lists of numbers are written as the field shows them; other list texts go as said.
        planned("set counts to 2 1 0", kListReport, {"set counts 2, 1, 0"}),
        planned("set the alpha to 0.5 0.5 1e-3", kListReport, {"set alpha 0.5, 0.5, 1e-3"}),
        planned("set the counts to 4", kListReport, {"set counts 4"}),
        planned("set the payoffs to [[1 2] [3 4]]", kChoiceReport, {"set payoffs [[1 2] [3 4]]"}),
    });
}

}  // namespace
}  // namespace kalvor
