// Numbers and units said or written in a sentence: "4.7 kohm", "two thousand three hundred",
// "one point two five", "5 per cent"; and the interpreter's own text of a number it computes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sentences/words.hpp"

namespace kalvor {

struct NumberPhrase {
    std::string text;                 // the plain number as written (no leading "+"), or number_text
    std::optional<std::string> unit;  // the unit text read after the number
    double value = 0;                 // the unit not applied
    std::size_t words = 0;            // the number's and the unit's words
};

struct SpokenUnit {
    std::string unit;
    std::size_t words = 1;  // 1 or 2
    friend bool operator==(const SpokenUnit&, const SpokenUnit&) = default;
};

// A decimal number in full: one optional sign, digits with at most one point that has a digit on
// at least one side, an optional exponent; it starts with a digit or "." and does not end in ".".
bool is_plain_number(std::string_view text);
// The value of "zero" .. "nineteen" and the tens; hyphenated forms are not number words.
std::optional<double> number_word(std::string_view lower);
bool is_article(std::string_view lower);
// Six significant digits for the values people see, never more decimals than twelve: 1234.57,
// 123456789, 0.000123456, 1.5e9, 2.5e-5. Zero, infinities and NaN give "0".
std::string number_text(double value);

// A number (one plain number word, or a run of number words) at this position and the unit after it.
std::optional<NumberPhrase> read_number_phrase(const std::vector<SentenceWord>& words, std::size_t position);
// "to minus 3" and "to negative three kohm" say the value -3: the sign word and the number become
// one word "-3" (the unit words stay), so that the sentence reads as "to -3" would. Elsewhere
// "minus" keeps its meaning of taking away ("minus 2 from n").
std::vector<SentenceWord> with_negative_after_to(const std::vector<SentenceWord>& words);
// The unit that the one or two words at this position name ("kilohms" -> kohm, "per cent" -> %).
std::optional<SpokenUnit> spoken_unit(const std::vector<SentenceWord>& words, std::size_t position);

}  // namespace kalvor
