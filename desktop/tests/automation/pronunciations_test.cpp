#include "automation/pronunciations.hpp"

#include <gtest/gtest.h>

namespace kalvor {
namespace {

struct Case {
    std::vector<Pronunciation> list;
    const char* text;
    const char* spoken;
};

TEST(ApplyPronunciations, WholeWords) {
    const std::vector<Pronunciation> km = {{"km", "kilometres"}};
    const std::vector<Pronunciation> p = {{"p", "probability"}};
    const std::vector<Pronunciation> ci = {{"CI", "credible interval"}, {"C", "Celsius"}};
    const std::vector<Pronunciation> two = {{"2", "two"}};
    const Case cases[] = {
        {km, "5km", "5 kilometres"},
        {km, "5 km", "5 kilometres"},
        {km, "km/h", "kilometres/h"},
        {km, "kmh", "kmh"},
        {km, "akm", "akm"},
        {km, "km", "kilometres"},
        {km, "10km and 3km.", "10 kilometres and 3 kilometres."},
        {km, "xkm km", "xkm kilometres"},
        {km, "ékm", "ékm"},  // é is a letter: no word starts inside "ékm"
        {km, "km²", "km²"},  // ² is numeric (No), so the word goes on past "km"
        {km, "km ²", "kilometres ²"},
        {p, "p < 0.05", "probability < 0.05"},
        {p, "top", "top"},
        {p, "p2", "p2"},
        {p, "(p)", "(probability)"},
        {ci, "95% CI", "95% credible interval"},
        {ci, "ci", "ci"},
        {ci, "20 C", "20 Celsius"},
        {ci, "20C", "20 Celsius"},
        {ci, "CIs", "CIs"},
        {two, "x2", "x2"},
        {two, "12", "12"},
        {two, "2x", "2x"},
        {two, "2 x", "two x"},
        {two, "1.2", "1.two"},  // "." is not alphanumeric, so a word may start after it
        {km, "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(apply_pronunciations(c.list, c.text), c.spoken) << c.text;
}

TEST(ApplyPronunciations, FirstEntryInListOrderWins) {
    EXPECT_EQ(apply_pronunciations({{"mm", "millimetres"}, {"mm", "mass"}}, "3 mm"), "3 millimetres");
    // A shorter entry first does not shadow a longer one: it must end on a word's edge.
    EXPECT_EQ(apply_pronunciations({{"C", "Celsius"}, {"CI", "credible interval"}}, "95% CI"), "95% credible interval");
    EXPECT_EQ(apply_pronunciations({{"a b", "X"}, {"a", "Y"}}, "a b a"), "X Y");
    // A spoken form is not read again.
    EXPECT_EQ(apply_pronunciations({{"a", "b"}, {"b", "c"}}, "a b"), "b c");
}

TEST(ApplyPronunciations, LeavesTheRestByteForByte) {
    const std::string odd = "caf\xc3\xa9 \xff\xfe km \t\n";
    EXPECT_EQ(apply_pronunciations({}, odd), odd);
    EXPECT_EQ(apply_pronunciations({{"km", "kilometres"}}, odd), "caf\xc3\xa9 \xff\xfe kilometres \t\n");
    EXPECT_EQ(apply_pronunciations({}, ""), "");
}

TEST(ApplyPronunciations, EmptyWrittenFormsAreSkipped) {
    EXPECT_EQ(apply_pronunciations({{"", "nothing"}}, "abc 1"), "abc 1");
    EXPECT_EQ(apply_pronunciations({{"", "nothing"}, {"abc", "letters"}}, "abc"), "letters");
    EXPECT_EQ(apply_pronunciations({{"x", ""}}, "x y"), " y");
}

}  // namespace
}  // namespace kalvor
