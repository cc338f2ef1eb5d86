// What the reading box and the not-read notice say, kept apart from their drawing so that the
// choices (which word leads, whether the other readings fit on the row) can be checked alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/question.hpp"
#include "app/search.hpp"

namespace kalvor::app {

// "name", or "name · model" for a capability of another model than the open page's.
std::string other_reading_title(const SearchHit& hit, std::string_view open_model);

// Estimated width of the titles as tab buttons: 7 points a character and 34 a button.
float other_readings_estimate(const std::vector<std::string>& titles);

// Inline tab buttons when the room holds the estimate; the menu otherwise, and when either is
// not a number.
bool other_readings_inline(float room, float estimate);

// "3 more ▾".
std::string readings_menu_label(std::size_t count);

// "Closest match" for the page's own reading that was neither answered nor settled ("NEEDS_INPUT",
// "AMBIGUOUS" or no outcome); "Read as" otherwise.
std::string_view reading_lead_word(const QuestionReading& reading, bool own);

// "with mass = 3 kg, n = 5"; empty when nothing was read.
std::string read_values_text(const std::vector<ReadInput>& inputs);

// The fixed texts of the not-read notice.
inline constexpr std::string_view kNotReadHeader = "This question was not read";
inline constexpr std::string_view kClosestLabel = "Closest capabilities:";
inline constexpr std::string_view kClosestFootnote =
    "The first one is open below with its worked example: edit the inputs, the answer follows.";

// The notice's lines top to bottom: header, question, message, and with closest capabilities the
// label (followed by their names, one line each here) and the footnote.
std::vector<std::string> not_read_lines(std::string_view question, const QuestionRefusal& refusal);

}  // namespace kalvor::app
