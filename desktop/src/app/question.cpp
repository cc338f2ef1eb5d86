/*
 * Turns a typed question into either a reading, a capability with its input texts, or a refusal
 * with capabilities to offer. read_question trims the text, asks the engine through the services
 * it was handed, and branches on whether the reply's "capability" is a string. The reading branch
 * takes its score from a second, textual search and picks the other fields out of the reply. The
 * refusal branch offers the reply's own alternatives first and searches only when there are none.
 */
#include "app/question.hpp"

#include <algorithm>
#include <cstdlib>

#include "ask/ask.hpp"
#include "ask/search.hpp"
#include "base/textspan.hpp"
#include "lib.hpp"

namespace kalvor {

namespace {

using quorin::JsonValue;

// Bounds both the alternatives of a reading and the closest hits of a refusal, and is the limit
// passed to the search for the latter.
constexpr std::size_t kMaxOffered = 6;

// A missing member and one that is not a string both give an empty text, so callers cannot tell
// these cases apart.
std::string text_member(const JsonValue& object, std::string_view key) {
    const JsonValue* v = object.find(key);
    return v && v->is_string() ? v->text() : std::string();
}

// The length of the number at the start of s (sign, digits and points, exponent), or 0 when
// there is none with a digit in it.
std::size_t leading_number(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t run_start = i;
    bool digit = false;
    while (i < s.size() && (quorin::is_ascii_digit(s[i]) || s[i] == '.')) {
        digit = digit || quorin::is_ascii_digit(s[i]);
        ++i;
    }
    // A lone sign or a run of points, such as "-" or "..", is not a number.
    if (!digit) return 0;
    // The exponent counts only when a digit follows it: "2e3" gives 3, while "2em" gives 1 because
    // i stays in front of the e.
    if (i > run_start && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        const std::size_t digits_start = j;
        while (j < s.size() && quorin::is_ascii_digit(s[j])) ++j;
        if (j > digits_start) i = j;
    }
    return i;
}

// Splits only where white space follows a leading number: in "3 kg" the number has length 1 and
// the rest trims to "kg". "3kg", "kg 3" and "3" stay whole, with an empty unit.
std::pair<std::string, std::string> string_value_and_unit(std::string_view raw) {
    const std::string_view text = quorin::trim_unicode_white_space(raw);
    const std::size_t n = leading_number(text);
    // The whole character at n is decoded, so a no-break space, two bytes in UTF-8, separates the
    // number from its unit as a plain space does.
    if (n > 0 && n < text.size() && quorin::is_unicode_white_space(quorin::utf8_char_at(text, n).cp)) {
        const std::string_view rest = quorin::trim_unicode_white_space(text.substr(n));
        if (!rest.empty()) return {std::string(text.substr(0, n)), std::string(rest)};
    }
    return {std::string(text), std::string()};
}

// Hits of the built-in model named by an "alternatives" array; with `skip_same`, none equal to
// `first` and no two equal.
std::vector<SearchHit> offered_hits(const JsonValue* alternatives, const SearchHit* first) {
    std::vector<SearchHit> hits;
    if (!alternatives) return hits;
    for (const JsonValue& item : alternatives->items()) {
        const JsonValue* capability = item.find("capability");
        if (!capability || !capability->is_string()) continue;
        SearchHit hit = make_search_hit(bayes::kModelId, capability->text(), text_member(item, "name"), 0.0f, "");
        // Both comparisons depend on `first`: when it is null, repeated hits stay in the list as
        // well.
        if (first) {
            auto same = [&](const SearchHit& other) { return other.model_id == hit.model_id && other.key == hit.key; };
            if (same(*first) || std::any_of(hits.begin(), hits.end(), same)) continue;
        }
        hits.push_back(std::move(hit));
    }
    // Cutting comes last so that skipped repeats take up no places: eight items of which two are
    // repeats still give six hits.
    if (hits.size() > kMaxOffered) hits.resize(kMaxOffered);
    return hits;
}

// The first entry whose "key" equals the capability decides. The score is 0 when the text does not
// parse, when no entry matches, or when the matching entry has no numeric score.
float reading_score(std::string_view results_json, std::string_view capability) {
    const quorin::JsonParsed parsed = quorin::json_parse(results_json);
    if (!parsed) return 0.0f;
    for (const JsonValue& item : parsed.value.items()) {
        const JsonValue* key = item.find("key");
        if (!key || !key->is_string() || key->text() != capability) continue;
        const JsonValue* score = item.find("score");
        if (!score || !score->is_number()) return 0.0f;
        return static_cast<float>(std::strtod(score->text().c_str(), nullptr));
    }
    return 0.0f;
}

}  // namespace

std::pair<std::string, std::string> value_and_unit_text(const JsonValue& value) {
    switch (value.kind()) {
        case quorin::JsonKind::Null: return {};
        case quorin::JsonKind::Bool: return {value.as_bool() ? "true" : "false", ""};
        case quorin::JsonKind::Number: return {value.text(), ""};
        case quorin::JsonKind::String: return string_value_and_unit(value.text());
        case quorin::JsonKind::Array: {
            std::string joined;
            bool first = true;
            for (const JsonValue& item : value.items()) {
                // One nested array or object discards what was joined so far and gives the whole
                // array as JSON. A flat array such as [1, "a"] becomes "1, a", its strings without
                // quotes.
                if (item.is_array() || item.is_object()) return {quorin::json_write(value), ""};
                if (!first) joined += ", ";
                first = false;
                joined += item.is_string() ? item.text() : quorin::json_write(item);
            }
            return {joined, ""};
        }
        case quorin::JsonKind::Object: return {quorin::json_write(value), ""};
    }
    return {};
}

// Built on the first call and kept until the program ends, so the reference may be held.
const QuestionServices& builtin_question_services() {
    static const QuestionServices services{
        [](std::string_view q) { return quorin::ask_question(bayes::model_engine(), q); },
        [](std::string_view q, std::size_t limit) {
            // The result is dropped and the search is given no engine, so only the effect of this
            // call can matter; keep it ahead of the search.
            bayes::model_engine();
            return quorin::search_capabilities(q, limit);
        },
        [](std::string_view q, std::size_t limit) { return search_model(q, limit); },
    };
    return services;
}

QuestionResult read_question(std::string_view question) { return read_question(question, builtin_question_services()); }

QuestionResult read_question(std::string_view raw, const QuestionServices& services) {
    const std::string_view question = quorin::trim_unicode_white_space(raw);
    // White space alone counts as empty too and is answered before any service is called.
    if (question.empty()) return QuestionRefusal{std::string(kEmptyQuestionMessage), {}};

    const JsonValue reply = services.ask(question);
    const JsonValue* capability = reply.find("capability");
    if (capability && capability->is_string()) {
        QuestionReading reading;
        // Only the first 20 results are asked for, so a capability that the textual search ranks
        // lower gets a score of 0.
        const float score = reading_score(services.search_text(question, 20), capability->text());
        reading.capability =
            make_search_hit(bayes::kModelId, capability->text(), text_member(reply, "name"), score, "");

        const JsonValue* request = reply.find("request");
        const JsonValue* inputs = request ? request->find("inputs") : nullptr;
        // The inputs inside "request" win; those at the top of the reply stand in when the request
        // is absent or its inputs are not an object. The target below has no such second place.
        if (!inputs || !inputs->is_object()) inputs = reply.find("inputs");
        if (inputs && inputs->is_object()) {
            for (const auto& [name, value] : inputs->members()) {
                auto [text, unit] = value_and_unit_text(value);
                reading.inputs.push_back({name, std::move(text), std::move(unit)});
            }
        }
        const JsonValue* target = request ? request->find("target") : nullptr;
        if (target && target->is_string()) reading.target = target->text();

        reading.alternatives = offered_hits(reply.find("alternatives"), &reading.capability);
        reading.outcome = text_member(reply, "outcome");
        const JsonValue* answer = reply.find("answer");
        // An ambiguous reply does not count as answered, even when it carries an answer.
        reading.answered = reading.outcome != "AMBIGUOUS" && answer && !answer->is_null();
        reading.message = text_member(reply, "message");
        if (const JsonValue* needs = reply.find("needs")) {
            for (const JsonValue& item : needs->items()) {
                if (item.is_string()) reading.needs.push_back(item.text());
            }
        }
        return reading;
    }

    QuestionRefusal refusal;
    refusal.closest = offered_hits(reply.find("alternatives"), nullptr);
    // The reply's message is passed on only for an ambiguous outcome. For other outcomes, or when
    // that message is empty, the fixed text below fills in, which keeps the message from being
    // empty.
    if (text_member(reply, "outcome") == "AMBIGUOUS") refusal.message = text_member(reply, "message");
    if (refusal.closest.empty()) {
        refusal.closest = services.search_hits(question, kMaxOffered);
        // The search is a replaceable service that may return more than it was asked for, so the
        // bound is enforced here again.
        if (refusal.closest.size() > kMaxOffered) refusal.closest.resize(kMaxOffered);
    }
    if (refusal.message.empty()) refusal.message = kNotReadMessage;
    return refusal;
}

}  // namespace kalvor
