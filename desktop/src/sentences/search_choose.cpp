/*
 * Recognizes three kinds of clause: a search of the capabilities, a choice from a list on screen,
 * and a request for the input to solve for. Search and target clauses are known by their opening
 * phrase, whose length also tells where the useful words begin. Choices are known by words
 * anywhere in the clause and then need a position, counted from 1, in the list that the planned
 * screen holds. Clauses that fit none of this come back as not_mine, while a choice that cannot be
 * met is refused with a reason.
 */
#include <algorithm>
#include <string>
#include <string_view>

#include "automation/text.hpp"
#include "sentences/figures.hpp"
#include "sentences/input_words.hpp"
#include "sentences/numbers.hpp"
#include "sentences/phrases.hpp"
#include "sentences/recognizers.hpp"

namespace kalvor {

namespace {

constexpr std::string_view kSearchLeads[] = {
    "search for",
    "search",
    "look for",
    "look up",
    "lookup",
    "find me",
    "search the app for",
    "is there",
    "are there",
    "where is",
    "where are",
    "show me capabilities for",
    "show me capabilities about",
    "find capabilities for",
    "find capabilities about",
    "capabilities for",
    "capabilities about",
    "find",
};
constexpr std::string_view kQueryFiller[] = {
    "a",     "an",    "on",     "to",      "the",      "for",       "any",        "some",         "with",
    "about", "stuff", "things", "related", "anything", "something", "capability", "capabilities",
};

constexpr std::string_view kReadingWords[] = {"reading",    "readings",    "closest",
                                              "suggestion", "alternative", "interpretation"};
constexpr std::string_view kResultWords[] = {"hit",    "one",    "match",   "entry",
                                             "result", "option", "results", "capability"};
constexpr std::string_view kChoosingVerbs[] = {"go",   "use",  "try",   "pick",   "open",
                                               "take", "show", "click", "choose", "select"};
constexpr std::string_view kOtherWords[] = {"next", "other", "another", "alternative"};

constexpr std::string_view kTargetLeads[] = {"solve for", "find", "calculate", "compute", "get", "work out"};

// Counts the words of the longest matching lead, so the order of the table does not matter:
// "search for loans" matches both "search" and "search for" and gives 2. Zero means that no lead
// matched.
std::size_t lead_words(const Clause& clause, std::span<const std::string_view> leads) {
    std::size_t skip = 0;
    for (std::string_view phrase : leads)
        if (starts_with_phrase(clause, phrase)) skip = std::max(skip, collect_split(phrase).size());
    return skip;
}

std::string joined_names(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        if (!out.empty()) out += "; ";
        out += n;
    }
    return out;
}

// An ordinal, or else the first whole number: "choose 2" names the second entry although a bare
// number names no figure ("plot 2").
std::optional<std::uint64_t> list_position(const Clause& clause, std::uint64_t count) {
    if (const std::optional<std::uint64_t> p = read_ordinal(clause, count)) return p;
    // A word starting with '+' is passed over, so "+2" is not taken as a position. The number
    // returned here is not checked against count; callers must do that before using it.
    for (const SentenceWord& w : clause)
        if (!w.lower.empty() && w.lower[0] != '+')
            if (const std::optional<std::uint64_t> n = read_unsigned(w.lower)) return n;
    return std::nullopt;
}

RecognizerOutcome choose_reading(const Clause& clause, const std::vector<std::string>& list) {
    if (list.empty()) return RecognizerOutcome::refuse("no other reading is on screen (ask a question first)");
    std::optional<std::uint64_t> position = list_position(clause, list.size());
    if (!position) {
        if (!has_any_word(clause, kOtherWords))
            return RecognizerOutcome::refuse("which reading: " + joined_names(list));
        // "another reading" gives no number, so it means the first entry of the list.
        position = 1;
    }
    // Positions start at 1, so 0 is refused as well as a number past the end: with three readings,
    // both 0 and 4 are turned down.
    if (*position == 0 || *position > list.size())
        return RecognizerOutcome::refuse("there are " + std::to_string(list.size()) + " other readings, not " +
                                         std::to_string(*position));
    return RecognizerOutcome::plan(Action::Reading{Pick::number(*position)});
}

}  // namespace

RecognizerOutcome recognize_search(const Clause& clause) {
    const std::size_t skip = lead_words(clause, kSearchLeads);
    if (skip == 0) return RecognizerOutcome::not_mine();
    // A bare "find" is also a target lead, so it is left for recognize_target. "find me" has two
    // words and stays a search.
    if (clause[0].lower == "find" && skip == 1) return RecognizerOutcome::not_mine();
    Clause query;
    // Filler is stripped from the front only, and words inside the query stay: "search for a
    // capability on loans" skips two words, then drops "a", "capability" and "on", leaving
    // "loans". A clause of nothing but lead and filler still plans a search.
    for (std::size_t i = skip; i < clause.size(); ++i)
        if (clause[i].lower != "?") query.push_back(clause[i]);
    while (!query.empty() && is_one_of(query.front().lower, kQueryFiller)) query.erase(query.begin());
    return RecognizerOutcome::plan(Action::Search{join_written(query)});
}

RecognizerOutcome recognize_choose(const Clause& clause, const PlannedScreen& screen) {
    const bool reading = has_any_word(clause, kReadingWords);
    // "pick", "choose" and "select" are enough alone, while the other verbs need a result word
    // too: "open result 2" passes, "open 2" does not.
    const bool results = (has_any_word(clause, kChoosingVerbs) && has_any_word(clause, kResultWords)) ||
                         has_word(clause, "pick") || has_word(clause, "choose") || has_word(clause, "select");
    // Reading words are handled before any search results, so "open reading 2" goes to the
    // readings even while results are listed. The closest readings stand in when there are no
    // other ones.
    if (reading) return choose_reading(clause, screen.other_readings.empty() ? screen.closest : screen.other_readings);
    if (!results) return RecognizerOutcome::not_mine();
    if (!screen.search_results.empty()) {
        const std::size_t n = screen.search_results.size();
        const std::optional<std::uint64_t> position = list_position(clause, n);
        // Search results come before other readings here, and a clause without a position ends as
        // not_mine instead of falling through to those readings.
        if (!position) return RecognizerOutcome::not_mine();
        if (*position == 0 || *position > n)
            return RecognizerOutcome::refuse("there are " + std::to_string(n) + " search results, not " +
                                             std::to_string(*position));
        return RecognizerOutcome::plan(Action::Choose{*position});
    }
    if (!screen.other_readings.empty()) return choose_reading(clause, screen.other_readings);
    if (has_word(clause, "result") || has_word(clause, "results"))
        return RecognizerOutcome::refuse("there are no search results (search first)");
    return RecognizerOutcome::not_mine();
}

RecognizerOutcome recognize_target(const Clause& clause, const PlannedScreen& screen) {
    const std::size_t skip = lead_words(clause, kTargetLeads);
    if (skip == 0) return RecognizerOutcome::not_mine();
    const Clause rest(clause.begin() + static_cast<std::ptrdiff_t>(skip), clause.end());
    // A number or "=" means that the clause carries values, so it is more than the name of an
    // unknown to solve for.
    for (const SentenceWord& w : rest)
        if (is_plain_number(w.lower) || w.lower == "=") return RecognizerOutcome::not_mine();
    if (!screen.find) return RecognizerOutcome::not_mine();
    const InputResolution named = resolve_input(screen.inputs, rest);
    // Only a resolved input makes a plan. A message from resolve_input is dropped here, not turned
    // into a refusal as recognize_set does.
    if (const auto* found = std::get_if<const PlannedInput*>(&named))
        return RecognizerOutcome::plan(Action::Find{(*found)->symbol});
    return RecognizerOutcome::not_mine();
}

}  // namespace kalvor
