// Texts of numbers shown together, against a table whose texts Python wrote.
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/number_text.hpp"

namespace quorin {
namespace {

struct NumberTextsItem {
    std::uint64_t bits;
    const char* text;
};

struct NumberTextsCase {
    const char* name;
    unsigned digits;
    std::vector<NumberTextsItem> items;
};

#include "number_texts_apart_cases.inc"

TEST(NumberTexts, Table) {
    for (const NumberTextsCase& c : kNumberTextsCases) {
        std::vector<double> values;
        for (const NumberTextsItem& item : c.items) values.push_back(std::bit_cast<double>(item.bits));
        const NumberTexts texts(values, c.digits);
        for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(texts.text(values[i]), c.items[i].text) << c.name;
        // Whatever the order they come in.
        const NumberTexts reversed(std::vector<double>(values.rbegin(), values.rend()), c.digits);
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ(reversed.text(values[i]), c.items[i].text) << c.name << " reversed";
    }
}

TEST(NumberTexts, NumbersOutsideTheGroupKeepTheCommonCount) {
    const NumberTexts texts({1.000014, 1.000026}, 6);
    EXPECT_EQ(texts.text(1.000026), "1.000026");
    EXPECT_EQ(texts.text(1.0000151), "1.00002");
    EXPECT_EQ(texts.text(-0.0), "-0");
    EXPECT_EQ(NumberTexts(4).text(1.000014), "1");
    EXPECT_EQ(NumberTexts({}, 4).text(0.123456), "0.1235");
}

TEST(NumberTexts, SecondGroupStartsFromTheFirst) {
    // The answer's limits need 7 digits beside each other; shown again as a pair they keep them,
    // and a number new to the pair starts at the common count.
    const NumberTexts answer({999998040000.0, 1000001960000.0, 3920000.0}, 4);
    EXPECT_EQ(answer.text(1000001960000.0), "1.000002e+12");
    const NumberTexts pair({999998040000.0, 1000001960000.0}, 4, &answer);
    EXPECT_EQ(pair.text(999998040000.0), "9.99998e+11");
    EXPECT_EQ(pair.text(1000001960000.0), "1.000002e+12");
    const NumberTexts other({0.25, 0.75}, 4, &answer);
    EXPECT_EQ(other.text(0.75), "0.75");
    // The pair alone reads apart at 4 digits once the first group raised it; it is not lowered.
    const NumberTexts far({2.0, 1000001960000.0}, 4, &answer);
    EXPECT_EQ(far.text(1000001960000.0), "1.000002e+12");
}

TEST(NumberTexts, ManyNearNumbersAllReadApart) {
    // A long list of numbers a few units of the 12th digit apart: every text differs from its
    // neighbours' and reads back in order.
    std::vector<double> values;
    for (int i = 0; i < 300; ++i) values.push_back(1 + i * 3e-12);
    const NumberTexts texts(values, 6);
    for (std::size_t i = 1; i < values.size(); ++i) {
        const std::string a = texts.text(values[i - 1]), b = texts.text(values[i]);
        EXPECT_NE(a, b) << i;
        EXPECT_LT(std::stod(a), std::stod(b)) << a << " " << b;
    }
}

}  // namespace
}  // namespace quorin
