/*
 * Checks two text helpers for figure numbers against tables of exact strings: one limits the
 * numbers found inside a longer text, the other prints a double briefly.
 */
#include <gtest/gtest.h>

#include "app/figure_clamp.hpp"

namespace {

using kalvor::app::clamp_figure_numbers;
using kalvor::app::short_decimal_text;

// Expected texts worked by hand from the clamping rule (bound 100000, overflow to "0").
TEST(FigureClamp, RewritesOnlyNumbersBeyondTheBound) {
    // A minus sign can begin a new number without a blank: "10-200000" reads as 10 and -200000,
    // and only the second is cut. Numbers within the bound keep their spelling, so 1e5 is not
    // rewritten as 100000.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"M0,0 L520,340 h-12.5", "M0,0 L520,340 h-12.5"},
        {"100000 -100000 100000.00 1e5 -1.0e5", "100000 -100000 100000.00 1e5 -1.0e5"},
        {"250000.75", "100000"},
        {"-300000", "-100000"},
        {"10-200000", "10-100000"},
        {"1.2.3e400 7e", "1.2.3e400 7e"},
        {"1e999", "0"},
        {"-1e999", "0"},
        {"1e-999", "1e-999"},
        {"2.5e+6,x", "100000,x"},
        {"θ=300000 α", "θ=100000 α"},
        {"", ""},
        {"e5 E-3", "e5 E-3"},
    };
    for (const auto& c : cases) EXPECT_EQ(clamp_figure_numbers(c.in), c.out) << c.in;
}

TEST(FigureClamp, ShortDecimalText) {
    // At most two decimals, with trailing zeros dropped; -0.001 rounds to zero but keeps its sign.
    struct Case {
        double v;
        const char* out;
    } cases[] = {
        {3.14159, "3.14"}, {2.5, "2.5"},     {100000, "100000"}, {0.004, "0"},   {-0.001, "-0"},
        {4520, "4520"},    {-4000, "-4000"}, {12.5, "12.5"},     {90.4, "90.4"},
    };
    for (const auto& c : cases) EXPECT_EQ(short_decimal_text(c.v), c.out) << c.v;
}

}  // namespace
