#include <gtest/gtest.h>

#include <string>

#include "ask/lists.hpp"
#include "ask/test_util.hpp"
#include "ask/tokens.hpp"

using namespace quorin;

namespace {

struct UnitCase {
    const char* text;
    std::size_t position;  // of the number
    const char* unit;      // text/span, or "none"
};

void PrintTo(const UnitCase& c, std::ostream* os) { ask_test::print_case_name(c.text, os); }

class ScanUnitAfter : public ::testing::TestWithParam<UnitCase> {};

TEST_P(ScanUnitAfter, ReadsTheLongestUnit) {
    auto ts = tokenize_text(GetParam().text);
    auto u = scan_unit_after(ts, ts.size(), GetParam().position);
    EXPECT_EQ(u ? u->text + "/" + std::to_string(u->span) : std::string("none"), GetParam().unit);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScanUnitAfter,
                         ::testing::Values(UnitCase{"5 km/h", 0, "km/h/3"},
                                           // a blank before a later token ends the unit
                                           UnitCase{"5 km / h", 0, "km/1"}, UnitCase{"3 m s", 0, "m/1"},
                                           UnitCase{"9.81 m/s^2", 0, "m/s^2/5"}, UnitCase{"20 \u00b0C", 0, "\u00b0C/2"},
                                           UnitCase{"15 %", 0, "%/1"}, UnitCase{"15%", 0, "%/1"},
                                           // a number, a group or another symbol never starts a unit
                                           UnitCase{"5 2", 0, "none"}, UnitCase{"5 [m]", 0, "none"},
                                           UnitCase{"5 +", 0, "none"}, UnitCase{"5 /h", 0, "none"},
                                           UnitCase{"5 *m", 0, "none"}, UnitCase{"5 (m)", 0, "none"},
                                           // "m/" is not offered to the parser; the scan goes on past it
                                           UnitCase{"5 m/", 0, "m/1"}, UnitCase{"5 m/s", 0, "m/s/3"},
                                           // at most 7 tokens: "kg*m^2/s", not "kg*m^2/s^2"
                                           UnitCase{"1 kg*m^2/s^2", 0, "kg*m^2/s/7"},
                                           UnitCase{"mass = 5 kg", 2, "kg/1"}, UnitCase{"5", 0, "none"}));

}  // namespace
