/*
 * Checks the unit said with a number against the unit of the input it is meant for. Both are
 * looked up in one table that reduces a unit to a base and a factor, and two units fit together
 * when their bases are equal. Setting a value keeps the number and unit as said, while comparing
 * converts the number into the input's unit.
 */
#include "sentences/values.hpp"

#include <array>

namespace kalvor {

namespace {

struct UnitRow {
    std::string_view unit;
    std::string_view base;
    // Multiplying by the factor gives the value in the base unit: 5 mV is 5 * 1e-3 V.
    double factor;
};

// The size must equal the number of rows, since spare rows would have an empty unit and make
// unit_base("") succeed. Matching is case-sensitive, which keeps "mohm" and "Mohm" apart.
constexpr std::array<UnitRow, 33> kUnitTable{{
    {"V", "V", 1},        {"mV", "V", 1e-3}, {"uV", "V", 1e-6},  {"kV", "V", 1e3},      {"A", "A", 1},
    {"mA", "A", 1e-3},    {"uA", "A", 1e-6}, {"nA", "A", 1e-9},  {"F", "F", 1},         {"mF", "F", 1e-3},
    {"uF", "F", 1e-6},    {"nF", "F", 1e-9}, {"pF", "F", 1e-12}, {"H", "H", 1},         {"mH", "H", 1e-3},
    {"uH", "H", 1e-6},    {"Hz", "Hz", 1},   {"kHz", "Hz", 1e3}, {"MHz", "Hz", 1e6},    {"GHz", "Hz", 1e9},
    {"s", "s", 1},        {"ms", "s", 1e-3}, {"us", "s", 1e-6},  {"ns", "s", 1e-9},     {"W", "W", 1},
    {"mW", "W", 1e-3},    {"kW", "W", 1e3},  {"ohm", "ohm", 1},  {"mohm", "ohm", 1e-3}, {"kohm", "ohm", 1e3},
    {"Mohm", "ohm", 1e6}, {"deg", "deg", 1}, {"rad", "rad", 1},
}};

bool pure_number_type(std::string_view type) { return type == "number" || type == "integer" || type.empty(); }

}  // namespace

std::optional<UnitBase> unit_base(std::string_view unit) {
    for (const UnitRow& row : kUnitTable)
        if (row.unit == unit) return UnitBase{row.base, row.factor};
    return std::nullopt;
}

std::variant<ValueAndUnit, ValueMessage> set_value_and_unit(const PlannedInput& input, const NumberPhrase& phrase) {
    const std::string& symbol = input.symbol;
    if (!phrase.unit) {
        std::optional<std::string> unit;
        if (input.has_unit && !input.unit.empty()) unit = input.unit;
        return ValueAndUnit{phrase.text, std::move(unit)};
    }
    std::string unit = *phrase.unit;
    if (unit == "%")
        return ValueMessage{symbol + " takes a value, not a percentage (say \"increase " + symbol + " by 10%\")"};
    if (unit == "k" || unit == "M") {
        // The prefix goes on the base, not on the input's own unit: "5 k" for an input in mV
        // becomes "kV", not "kmV". For an input in s it gives "ks", which is not in the table and
        // is refused.
        const std::optional<UnitBase> base = unit_base(input.unit);
        if (!base) return ValueMessage{symbol + " has no unit to put \"k\" in front of"};
        unit = base->base == "ohm" ? unit + "ohm" : unit + std::string(base->base);
        if (!unit_base(unit)) return ValueMessage{unit + " is not a unit"};
    }
    if (!input.has_unit && pure_number_type(input.type))
        return ValueMessage{symbol + " is a pure number: it takes no unit (" + unit + ")"};
    const std::optional<UnitBase> said = unit_base(unit);
    const std::optional<UnitBase> own = unit_base(input.unit);
    // Units are compared only when both are in the table; a unit unknown to it passes through as
    // said.
    if (said && own && said->base != own->base)
        return ValueMessage{symbol + " (" + input.meaning + ") is in " + input.unit + "; " + phrase.text + " " + unit +
                            " is another quantity"};
    return ValueAndUnit{phrase.text, std::move(unit)};
}

std::variant<double, ValueMessage> value_in_input_unit(const PlannedInput& input, const NumberPhrase& phrase) {
    // A bare number counts as already being in the input's unit.
    if (!phrase.unit) return phrase.value;
    const std::string& unit = *phrase.unit;
    const std::optional<UnitBase> said = unit_base(unit);
    if (!said) return ValueMessage{"\"" + unit + "\" is not a unit for " + input.symbol};
    const std::optional<UnitBase> own = unit_base(input.unit);
    if (!own) return ValueMessage{input.symbol + " has no unit to compare " + unit + " with"};
    if (said->base != own->base)
        return ValueMessage{input.symbol + " is in " + input.unit + "; " + unit + " is another quantity"};
    // Goes through the base unit: 5 Mohm for an input in kohm is 5 * 1e6 / 1e3 = 5000.
    return phrase.value * said->factor / own->factor;
}

Action set_action(std::string symbol, std::string value, std::optional<std::string> unit) {
    return Action::Set{std::move(symbol), std::move(value), std::move(unit)};
}

bool number_follows(const std::vector<SentenceWord>& words, std::size_t position) {
    // The bounds test comes first, so the last word of a clause gives false without reading past
    // the end.
    return position + 1 < words.size() && read_number_phrase(words, position + 1).has_value();
}

}  // namespace kalvor
