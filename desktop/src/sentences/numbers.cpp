/*
 * Reads numbers and units out of a sentence's words and writes computed numbers as text. A number
 * is either one word in figures or a run of number words; the unit is looked up in the words right
 * after it, and both are returned with the count of words they take, so a caller knows where the
 * phrase ends. Values are not scaled by their unit. Rewriting "to minus 3" uses the same number
 * reader without its unit step, so that unit words stay in the sentence.
 */
#include "sentences/numbers.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "base/textspan.hpp"

namespace kalvor {

namespace {

// The nearest double; a text whose value lies beyond the doubles reads as an infinity or a zero.
double read_plain(std::string_view text) {
    // The sign is taken off by hand because from_chars accepts no leading "+". When the value is
    // out of range from_chars leaves `value` untouched, so the sign of the exponent picks the
    // result: "1e999" gives infinity, "1e-400" gives zero, and "-1e999" gives minus infinity.
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        const std::size_t e = text.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    (void)end;
    return negative ? -value : value;
}

// `word` is the spelling looked for and `unit` the text handed back. The same row type serves two
// tables: one is compared with the lower form of a word, the other with the word as written.
struct UnitRow {
    std::string_view word;
    std::string_view unit;
};

// Compared with the lower form, so an entry with a capital letter would not be found. Spellings
// whose meaning hangs on case, such as "mohm" or "mw", are absent here because spoken_unit settles
// them before it reaches this table.
constexpr UnitRow kUnits[] = {
    {"ohm", "ohm"},
    {"ohms", "ohm"},
    {"\u03c9", "ohm"},
    {"kohm", "kohm"},
    {"kohms", "kohm"},
    {"k\u03c9", "kohm"},
    {"kilohm", "kohm"},
    {"kilohms", "kohm"},
    {"kiloohm", "kohm"},
    {"kiloohms", "kohm"},
    {"meg", "Mohm"},
    {"megohm", "Mohm"},
    {"megohms", "Mohm"},
    {"megaohm", "Mohm"},
    {"megaohms", "Mohm"},
    {"milliohm", "mohm"},
    {"milliohms", "mohm"},
    {"v", "V"},
    {"volt", "V"},
    {"volts", "V"},
    {"mv", "mV"},
    {"millivolt", "mV"},
    {"millivolts", "mV"},
    {"kv", "kV"},
    {"kilovolt", "kV"},
    {"kilovolts", "kV"},
    {"uv", "uV"},
    {"\u00b5v", "uV"},
    {"microvolt", "uV"},
    {"microvolts", "uV"},
    {"amp", "A"},
    {"amps", "A"},
    {"ampere", "A"},
    {"amperes", "A"},
    {"ma", "mA"},
    {"milliamp", "mA"},
    {"milliamps", "mA"},
    {"milliampere", "mA"},
    {"milliamperes", "mA"},
    {"ua", "uA"},
    {"\u00b5a", "uA"},
    {"microamp", "uA"},
    {"microamps", "uA"},
    {"microampere", "uA"},
    {"microamperes", "uA"},
    {"farad", "F"},
    {"farads", "F"},
    {"uf", "uF"},
    {"\u00b5f", "uF"},
    {"microfarad", "uF"},
    {"microfarads", "uF"},
    {"nf", "nF"},
    {"nanofarad", "nF"},
    {"nanofarads", "nF"},
    {"pf", "pF"},
    {"picofarad", "pF"},
    {"picofarads", "pF"},
    {"henry", "H"},
    {"henrys", "H"},
    {"henries", "H"},
    {"mh", "mH"},
    {"millihenry", "mH"},
    {"millihenrys", "mH"},
    {"millihenries", "mH"},
    {"uh", "uH"},
    {"\u00b5h", "uH"},
    {"microhenry", "uH"},
    {"microhenries", "uH"},
    {"hz", "Hz"},
    {"hertz", "Hz"},
    {"khz", "kHz"},
    {"kilohertz", "kHz"},
    {"mhz", "MHz"},
    {"megahertz", "MHz"},
    {"ghz", "GHz"},
    {"gigahertz", "GHz"},
    {"s", "s"},
    {"sec", "s"},
    {"secs", "s"},
    {"second", "s"},
    {"seconds", "s"},
    {"ms", "ms"},
    {"msec", "ms"},
    {"millisecond", "ms"},
    {"milliseconds", "ms"},
    {"us", "us"},
    {"\u00b5s", "us"},
    {"microsecond", "us"},
    {"microseconds", "us"},
    {"ns", "ns"},
    {"nanosecond", "ns"},
    {"nanoseconds", "ns"},
    {"w", "W"},
    {"watt", "W"},
    {"watts", "W"},
    {"kw", "kW"},
    {"kilowatt", "kW"},
    {"kilowatts", "kW"},
    {"milliwatt", "mW"},
    {"milliwatts", "mW"},
    {"deg", "deg"},
    {"degree", "deg"},
    {"degrees", "deg"},
    {"\u00b0", "deg"},
    {"rad", "rad"},
    {"radian", "rad"},
    {"radians", "rad"},
    {"rad/s", "rad/s"},
    {"%", "%"},
    {"percent", "%"},
};

// Units that keep the user's own spelling.
constexpr std::string_view kAsWritten[] = {
    "g",       "j",       "l",   "n",   "kg",  "mg",  "km",  "cm",  "mm",   "kn",   "kj",   "mj",
    "pa",      "ml",      "ev",  "nm",  "lb",  "ft",  "m/s", "mph", "kpa",  "mpa",  "bar",  "atm",
    "\u00b0c", "\u00b0f", "mol", "kev", "mev", "rpm", "cal", "kwh", "m/s2", "km/h", "kcal", "m/s^2",
};

// Units that are only units in one spelling: "a" is mostly the article.
constexpr UnitRow kCaseSensitive[] = {
    {"A", "A"}, {"F", "F"}, {"H", "H"}, {"nA", "nA"}, {"mF", "mF"}, {"mW", "mW"},
};

// A position past the end is simply no ohm word, so callers may look ahead without a check of
// their own. The omega is the small letter because the lower form is compared.
bool ohm_word(const std::vector<SentenceWord>& words, std::size_t i) {
    if (i >= words.size()) return false;
    const std::string& w = words[i].lower;
    return w == "ohm" || w == "ohms" || w == "\u03c9";
}

// Digits after "point" are said one by one, so "ten" and above end the fraction instead of adding
// two digits to it.
std::optional<double> digits_value(std::string_view lower) {
    const std::optional<double> v = number_word(lower);
    if (v && *v < 10) return v;
    return std::nullopt;
}

}  // namespace

// This check stands before read_plain, so "inf" and "nan", which from_chars would accept, do not
// get there. "-4.7e3" and ".5" pass; "5." and a lone sign do not.
bool is_plain_number(std::string_view text) {
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
    if (text.empty() || !(quorin::is_ascii_digit(text[0]) || text[0] == '.') || text.back() == '.') return false;
    std::size_t i = 0;
    std::size_t before = 0;
    while (i < text.size() && quorin::is_ascii_digit(text[i])) ++i, ++before;
    std::size_t after = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && quorin::is_ascii_digit(text[i])) ++i, ++after;
    }
    // Reached by a text such as ".e5", which starts with a point but has no digit on either side
    // of it.
    if (before == 0 && after == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const std::size_t start = i;
        while (i < text.size() && quorin::is_ascii_digit(text[i])) ++i;
        // An exponent needs a digit of its own: "2e" and "2e+" are no numbers.
        if (i == start) return false;
    }
    // Anything left over makes the text no number, as the second point in "1.2.3" does.
    return i == text.size();
}

std::optional<double> number_word(std::string_view lower) {
    if (const std::optional<int> value = quorin::number_word_value(lower)) return *value;
    return std::nullopt;
}

bool is_article(std::string_view lower) { return lower == "a" || lower == "an"; }

std::string number_text(double value) {
    if (value == 0 || !std::isfinite(value)) return "0";
    const double magnitude = std::fabs(value);
    char buf[512];
    if (magnitude >= 0.0001 && magnitude < 1e9) {
        // The decimals fill up to six significant digits: 1234.5678 has a logarithm of about 3.09,
        // so 5 - 3 = 2 decimals give "1234.57". For 123456789 the result is -3, which the clamp
        // lifts to 0, so all digits before the point are kept.
        int decimals = 5 - static_cast<int>(std::floor(std::log10(magnitude)));
        decimals = std::clamp(decimals, 0, 12);
        std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
        std::string text = buf;
        // Zeros are cut after a point and nowhere else: 2300 is printed as "2300.00" and becomes
        // "2300", while 1500000 is printed without a point and would shrink to "15".
        if (text.find('.') != std::string::npos) {
            while (text.back() == '0') text.pop_back();
            if (text.back() == '.') text.pop_back();
        }
        if (text == "-0") text = "0";
        return text;
    }
    // Very small and very large values take the short exponent form. 1.5e9 is printed as
    // "1.50000e+09"; the mantissa loses its zeros, the exponent its plus sign and leading zero,
    // and "1.5e9" is left. The point in the mantissa stops the zero cutting, so 2e9 gives "2e9".
    std::snprintf(buf, sizeof buf, "%.5e", value);
    const std::string text = buf;
    const std::size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
    std::string_view exponent = std::string_view(text).substr(e + 1);
    bool negative = false;
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
        negative = exponent[0] == '-';
        exponent.remove_prefix(1);
    }
    while (exponent.size() > 1 && exponent[0] == '0') exponent.remove_prefix(1);
    return mantissa + "e" + (negative ? "-" : "") + std::string(exponent);
}

std::optional<SpokenUnit> spoken_unit(const std::vector<SentenceWord>& words, std::size_t position) {
    if (position >= words.size()) return std::nullopt;
    const std::string& lower = words[position].lower;
    const std::string& written = words[position].written;
    // Counted in bytes. The longest table entries, such as "milliamperes", have exactly 12, so a
    // longer entry needs a higher limit here to be found.
    if (lower.size() > 12) return std::nullopt;

    // "4.7 k ohm" takes both words and gives "kohm"; "4.7 k" gives the bare prefix "k" and takes
    // one word.
    if (lower == "k" || lower == "kilo") {
        if (ohm_word(words, position + 1)) return SpokenUnit{"kohm", 2};
        return SpokenUnit{"k", 1};
    }
    // The lower form hides the difference between "m" and "M", so the written form decides. The
    // ohm word is joined to a capital "M" but not to a small "m".
    if (lower == "m") {
        if (written == "m") return SpokenUnit{"m", 1};
        if (written == "M") {
            if (ohm_word(words, position + 1)) return SpokenUnit{"Mohm", 2};
            return SpokenUnit{"M", 1};
        }
        return std::nullopt;
    }
    // The first letter as written separates mega from milli: "Mohm" and "MOHM" give "Mohm", "mohm"
    // gives "mohm".
    if (lower == "mohm" || lower == "mohms") return SpokenUnit{written[0] == 'M' ? "Mohm" : "mohm", 1};
    // Small m with capital omega is a milliohm written the way nobody reads it back: no unit.
    if (lower == "m\u03c9") {
        if (written == "m\u03a9") return std::nullopt;
        return SpokenUnit{"Mohm", 1};
    }
    if (lower == "per") {
        if (position + 1 < words.size() && words[position + 1].lower == "cent") return SpokenUnit{"%", 2};
        return std::nullopt;
    }
    // These must match a spelling in the case-sensitive table exactly: "5 A" has the unit A, while
    // in "5 a" the word stays free to be the article.
    if (lower == "a" || lower == "f" || lower == "h" || lower == "na" || lower == "mf" || lower == "mw") {
        for (const UnitRow& row : kCaseSensitive)
            if (written == row.word) return SpokenUnit{std::string(row.unit), 1};
        return std::nullopt;
    }
    for (const UnitRow& row : kUnits)
        if (lower == row.word) return SpokenUnit{std::string(row.unit), 1};
    // The word is recognised by its lower form but returned as written, so "kPa" stays "kPa".
    for (std::string_view w : kAsWritten)
        if (lower == w) return SpokenUnit{written, 1};
    return std::nullopt;
}

namespace {

// The number alone, without the unit after it: `words` counts the number's own words.
std::optional<NumberPhrase> read_number(const std::vector<SentenceWord>& words, std::size_t position) {
    if (position >= words.size()) return std::nullopt;
    NumberPhrase phrase;
    std::size_t end = position;
    if (is_plain_number(words[position].lower)) {
        phrase.value = read_plain(words[position].lower);
        // The text keeps the user's own digits, so "+4.70" becomes "4.70" and is not rounded or
        // shortened by number_text. A number in figures is one word; the words after it are left
        // for the unit.
        std::string_view text = words[position].written;
        while (!text.empty() && text[0] == '+') text.remove_prefix(1);
        phrase.text = std::string(text);
        end = position + 1;
    } else {
        // `group` collects the part below the next "thousand" or "million", and `total` the parts
        // already multiplied. In "two thousand three hundred" the group 2 moves to the total as
        // 2000, then 3 grows to 300, and the sum is 2300.
        double total = 0;
        double group = 0;
        bool read = false;
        bool begun_with_a = false;
        std::optional<double> fixed;  // a half or a decimal fraction ends the phrase with this value
        std::size_t i = position;
        // "a" counts as one in front of a multiplier and nowhere else, so "a hundred" is 100 while
        // "a" before another word begins no number. The flag lets the phrase pass the check at the
        // end, although no number word was read.
        if (words[i].lower == "a" && i + 1 < words.size()) {
            const std::string& next = words[i + 1].lower;
            if (next == "hundred" || next == "thousand" || next == "million") {
                group = 1;
                begun_with_a = true;
                ++i;
            }
        }
        for (; i < words.size(); ++i) {
            const std::string& w = words[i].lower;
            if (const std::optional<double> v = number_word(w)) {
                group += *v;
                read = true;
                continue;
            }
            if (w == "hundred") {
                // A multiplier needs something to multiply, so "hundred" on its own begins no
                // number.
                if (!(read || group > 0)) break;
                group *= 100;
                continue;
            }
            if (w == "thousand" || w == "million") {
                if (!(read || group > 0)) break;
                total += group * (w == "thousand" ? 1e3 : 1e6);
                group = 0;
                continue;
            }
            // In "one point two five" the digits "25" are read as the text "0.25" and added to 1,
            // giving 1.25. If no digit follows, the loop stops with `i` still at "point", which
            // then stays outside the phrase.
            if (w == "point") {
                if (!read) break;
                std::string digits;
                std::size_t j = i + 1;
                for (; j < words.size(); ++j) {
                    const std::optional<double> d = digits_value(words[j].lower);
                    if (!d) break;
                    digits += static_cast<char>('0' + static_cast<int>(*d));
                }
                if (digits.empty()) break;
                fixed = total + group + read_plain("0." + digits);
                i = j;
                break;
            }
            if (w == "half") {
                // The look back may reach before `position`: in "a half" no number begins at "a",
                // but one begins at "half" with the value 0.5. In "one half" the 0.5 replaces the
                // 1 already collected.
                if (i > 0 && (words[i - 1].lower == "one" || words[i - 1].lower == "a")) {
                    fixed = 0.5;
                    i = i + 1;
                    break;
                }
                // "half a volt" takes the article as part of the number, so that the unit is found
                // right behind it. A "half" that begins the phrase without such a neighbour is no
                // number.
                if (i == position && i + 1 < words.size() && is_article(words[i + 1].lower)) {
                    fixed = 0.5;
                    i = i + 2;
                    break;
                }
                if (i == position) return std::nullopt;
                break;
            }
            break;
        }
        if (!fixed && !read && !begun_with_a) return std::nullopt;
        phrase.value = fixed ? *fixed : total + group;
        phrase.text = number_text(phrase.value);
        end = i;
    }
    phrase.words = end - position;
    return phrase;
}

}  // namespace

std::optional<NumberPhrase> read_number_phrase(const std::vector<SentenceWord>& words, std::size_t position) {
    std::optional<NumberPhrase> phrase = read_number(words, position);
    if (!phrase) return std::nullopt;
    // The unit is sought at the first word after the number; at the end of the sentence there is
    // none. "five per cent" ends with unit "%", value 5 and three words.
    if (const std::optional<SpokenUnit> unit = spoken_unit(words, position + phrase->words)) {
        phrase->unit = unit->unit;
        phrase->words += unit->words;
    }
    return phrase;
}

std::vector<SentenceWord> with_negative_after_to(const std::vector<SentenceWord>& words) {
    std::vector<SentenceWord> out;
    out.reserve(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        out.push_back(words[i]);
        if (words[i].lower != "to" || i + 2 >= words.size()) continue;
        const std::string& sign = words[i + 1].lower;
        if (sign != "minus" && sign != "negative") continue;
        // The number is read without its unit, so the unit words are copied by the following
        // rounds: "to negative three kohm" becomes "to -3 kohm".
        const std::optional<NumberPhrase> number = read_number(words, i + 2);
        // "minus -3" is left as said: a sign on a sign is no reading of a person's value. So is
        // "to minus 10%", which has always meant 10% less than the value on screen.
        if (!number || number->text.starts_with('-')) continue;
        const std::optional<SpokenUnit> unit = spoken_unit(words, i + 2 + number->words);
        if (unit && unit->unit == "%") continue;
        // Zero keeps its own text: "-0" in a field helps nobody.
        out.push_back(sentence_word(number->value == 0 ? number->text : "-" + number->text));
        // Skips the sign word and the number's words; the loop's own step then moves to the word
        // after them. Without this the number would appear twice.
        i += 1 + number->words;
    }
    return out;
}

}  // namespace kalvor
