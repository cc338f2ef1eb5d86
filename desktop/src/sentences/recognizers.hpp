// The recognizers of the interpreter's chain: each reads one clause and says not mine, refuses,
// or plans actions with an optional reply.
#pragma once

#include <string>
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

RecognizerOutcome recognize_resize(const Clause& clause);
RecognizerOutcome recognize_wait(const Clause& clause);
// Whether the words read as a question for the question reader rather than a command.
bool looks_like_question(const std::vector<SentenceWord>& words);

// Opens a model named by its name or id, or the capability the search clearly finds; several
// close candidates plan a search and a reply that asks the user to choose.
RecognizerOutcome recognize_open(const Clause& clause, const std::vector<std::string>& later_symbols,
                                 const SentenceServices& services);

}  // namespace kalvor
