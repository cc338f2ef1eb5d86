/*
 * Words the reading box and the not-read notice, and decides whether the other readings fit as
 * inline tabs: their titles give a width estimate, which is then compared with the room. The
 * functions keep no state.
 */
#include "app/reading_text.hpp"

#include <cmath>

#include "app/text_routines.hpp"

namespace kalvor::app {

std::string other_reading_title(const SearchHit& hit, std::string_view open_model) {
    if (hit.model_id == open_model) return hit.name;
    return hit.name + " \u00b7 " + hit.model_display;
}

float other_readings_estimate(const std::vector<std::string>& titles) {
    float sum = 0;
    // Titles of 10 and 20 characters give 104 + 174 = 278 points.
    for (const std::string& t : titles) sum += 7.0f * static_cast<float>(char_count(t)) + 34.0f;
    return sum;
}

bool other_readings_inline(float room, float estimate) {
    // NaN compares false, which picks the menu.
    return room >= estimate;
}

std::string readings_menu_label(std::size_t count) { return std::to_string(count) + " more \u25be"; }

std::string_view reading_lead_word(const QuestionReading& reading, bool own) {
    // An outcome outside these three counts as settled, so it gives "Read as" even when there is
    // no answer.
    bool unsettled = reading.outcome.empty() || reading.outcome == "NEEDS_INPUT" || reading.outcome == "AMBIGUOUS";
    return own && !reading.answered && unsettled ? "Closest match" : "Read as";
}

std::string read_values_text(const std::vector<ReadInput>& inputs) {
    std::string joined;
    for (const std::string& line : reading_value_lines(inputs)) joined += (joined.empty() ? "" : ", ") + line;
    // The prefix is added last, so that no inputs give an empty text and not a bare "with ".
    return joined.empty() ? joined : "with " + joined;
}

std::vector<std::string> not_read_lines(std::string_view question, const QuestionRefusal& refusal) {
    std::vector<std::string> lines{std::string(kNotReadHeader), std::string(question), refusal.message};
    if (refusal.closest.empty()) return lines;
    lines.emplace_back(kClosestLabel);
    for (const SearchHit& hit : refusal.closest) lines.push_back(hit.name);
    lines.emplace_back(kClosestFootnote);
    return lines;
}

}  // namespace kalvor::app
