/*
 * Checks the texts shown around a question's reading: the titles of other readings, the lead word,
 * the values read and the lines of a refusal. Two functions work as a pair:
 * other_readings_estimate turns titles into a width, and other_readings_inline compares that width
 * with the room left. The expected strings are exact, so a change of wording has to be made here
 * as well.
 */
#include "app/reading_text.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kalvor::app {
namespace {

// The display name is the second field of SearchHit but the last parameter here, so that it can
// have a default.
SearchHit hit(std::string model, std::string key, std::string name, std::string display = "Bayesian Statistics") {
    return {std::move(model), std::move(display), std::move(key), std::move(name), "", 0};
}

TEST(OtherReadings, TitlesNameTheModelOnlyWhenItDiffers) {
    EXPECT_EQ(other_reading_title(hit("bayes", "a", "Beta prior"), "bayes"), "Beta prior");
    EXPECT_EQ(other_reading_title(hit("physics", "b", "Free fall", "Physics"), "bayes"), "Free fall \u00b7 Physics");
}

// 14 × 7 + 34 + 15 × 7 + 34 = 271, worked by hand.
TEST(OtherReadings, InlineWhenTheRoomHoldsTheEstimate) {
    std::vector<std::string> titles{"Fourteen chars", "Fifteen chars!!"};
    ASSERT_EQ(titles[0].size(), 14u);
    ASSERT_EQ(titles[1].size(), 15u);
    float estimate = other_readings_estimate(titles);
    EXPECT_FLOAT_EQ(estimate, 271);
    struct Case {
        float box;  // width available in the reading box
        bool inline_form;
    } cases[] = {{391, true}, {390, false}, {1000, true}, {0, false}};
    // The box loses 120 before the comparison, and an exact fit counts: 391 leaves 271 and holds
    // the estimate, 390 leaves 270 and does not.
    for (const Case& c : cases) EXPECT_EQ(other_readings_inline(c.box - 120, estimate), c.inline_form) << c.box;
    // Comparisons with NaN are false, so a test written as "not wider than the room" would wrongly
    // give true here.
    EXPECT_FALSE(other_readings_inline(std::nanf(""), estimate));
    EXPECT_FALSE(other_readings_inline(300, std::nanf("")));
    EXPECT_EQ(readings_menu_label(2), "2 more \u25be");
    EXPECT_EQ(readings_menu_label(3), "3 more \u25be");
}

TEST(OtherReadings, CountsCharactersNotBytes) {
    // "é" is two bytes but one character: 7 points, not 14.
    EXPECT_FLOAT_EQ(other_readings_estimate({"Bayes r\u00e9sum\u00e9"}), 12 * 7 + 34);
    EXPECT_FLOAT_EQ(other_readings_estimate({}), 0);
}

TEST(ReadingOutcome, LeadWord) {
    // "Closest match" needs all three: the question's own reading, no answer, and an outcome that
    // is NEEDS_INPUT, AMBIGUOUS or empty.
    struct Case {
        const char* outcome;
        bool answered;
        bool own;
        std::string_view word;
    } cases[] = {
        {"NEEDS_INPUT", false, true, "Closest match"},
        {"NEEDS_INPUT", true, true, "Read as"},
        {"AMBIGUOUS", false, true, "Closest match"},
        {"", false, true, "Closest match"},
        {"SOLVED", false, true, "Read as"},
        {"INVALID_INPUT", false, true, "Read as"},
        {"SOLVED", true, true, "Read as"},
        // Switched to another reading: always "Read as".
        {"NEEDS_INPUT", false, false, "Read as"},
        {"", false, false, "Read as"},
    };
    for (const Case& c : cases) {
        QuestionReading r;
        r.outcome = c.outcome;
        r.answered = c.answered;
        EXPECT_EQ(reading_lead_word(r, c.own), c.word) << c.outcome << " " << c.answered << " " << c.own;
    }
}

TEST(ReadingOutcome, ValuesReadFromTheQuestion) {
    // The number is tidied from "3.0" to "3", and a value without a unit leaves no trailing blank.
    EXPECT_EQ(read_values_text({{"mass", "3.0", "kg"}, {"n", "5", ""}}), "with mass = 3 kg, n = 5");
    EXPECT_EQ(read_values_text({{"p", "0.25", ""}}), "with p = 0.25");
    EXPECT_EQ(read_values_text({}), "");
}

TEST(NotReadNotice, Lines) {
    // With nothing close, both the heading and the closing hint are left out.
    QuestionRefusal none{"No model reads this question.", {}};
    EXPECT_EQ(
        not_read_lines("purple elephants", none),
        (std::vector<std::string>{"This question was not read", "purple elephants", "No model reads this question."}));
    QuestionRefusal some{"Not read.", {hit("bayes", "a", "Beta prior"), hit("bayes", "b", "Odds")}};
    EXPECT_EQ(not_read_lines("q", some),
              (std::vector<std::string>{
                  "This question was not read", "q", "Not read.", "Closest capabilities:", "Beta prior", "Odds",
                  "The first one is open below with its worked example: edit the inputs, the answer follows."}));
}

}  // namespace
}  // namespace kalvor::app
