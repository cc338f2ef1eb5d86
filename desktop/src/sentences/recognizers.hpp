// The recognizers of the interpreter's chain: each reads one clause and says not mine, refuses,
// or plans actions with an optional reply.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sentences/outcome.hpp"
#include "sentences/planned_screen.hpp"
#include "sentences/words.hpp"

namespace kalvor {

RecognizerOutcome recognize_help(const Clause& clause);
RecognizerOutcome recognize_quit(const Clause& clause);
RecognizerOutcome recognize_home(const Clause& clause);
RecognizerOutcome recognize_navigation_panel(const Clause& clause);
RecognizerOutcome recognize_theme(const Clause& clause);
RecognizerOutcome recognize_about(const Clause& clause, const PlannedScreen& screen);
RecognizerOutcome recognize_copy(const Clause& clause, const PlannedScreen& screen);
RecognizerOutcome recognize_close(const Clause& clause, const PlannedScreen& screen);

// The figure recognizers may bring the planned screen's stale figure titles up to date.
RecognizerOutcome recognize_screenshot(const Clause& clause, PlannedScreen& screen, const SentenceServices& services);
RecognizerOutcome recognize_figure(const Clause& clause, PlannedScreen& screen, const SentenceServices& services);

RecognizerOutcome recognize_compute_reset(const Clause& clause, const PlannedScreen& screen);
RecognizerOutcome recognize_page_part(const Clause& clause, const PlannedScreen& screen);
RecognizerOutcome recognize_scroll(const Clause& clause, std::string_view view);

// Where am I, the theme, a value of the answer or of an input: replies, never actions.
RecognizerOutcome recognize_screen_question(const Clause& clause, const PlannedScreen& screen,
                                            const SentenceServices& services);
// "Posterior mean mu is 0.4."
std::string say_value(const PlannedValue& value);

// Changes from the value on screen: "double alpha", "increase n by 10%", "make it a bit smaller".
RecognizerOutcome plan_value_change(const Clause& clause, const PlannedScreen& screen);
// A value given outright: "set alpha to 2", "use 5 for n", "make it 3", "switch to hurwicz".
RecognizerOutcome recognize_set(const Clause& clause, const PlannedScreen& screen);
RecognizerOutcome recognize_single_choice(const std::vector<SentenceWord>& words, bool verb,
                                          const PlannedScreen& screen);
// The choice of the input that the words name; "true" or "false" for a boolean input.
std::optional<std::string> match_choice(const PlannedInput& input, const std::vector<SentenceWord>& words);

RecognizerOutcome recognize_choose(const Clause& clause, const PlannedScreen& screen);
RecognizerOutcome recognize_target(const Clause& clause, const PlannedScreen& screen);
RecognizerOutcome recognize_search(const Clause& clause);

RecognizerOutcome recognize_resize(const Clause& clause);
RecognizerOutcome recognize_wait(const Clause& clause);
// Whether the words read as a question for the question reader rather than a command.
bool looks_like_question(const std::vector<SentenceWord>& words);

// Opens a model named by its name or id, or the capability the search clearly finds; several
// close candidates plan a search and a reply that asks the user to choose.
RecognizerOutcome recognize_open(const Clause& clause, const std::vector<std::string>& later_symbols,
                                 const SentenceServices& services);

}  // namespace kalvor
