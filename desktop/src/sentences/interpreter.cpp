/*
 * Turns one sentence into a plan of actions with an optional reply, or into a failure with a
 * message. The words are cut into clauses, and a fixed chain of recognizers is tried on each
 * clause until one claims it. The actions found are applied at once to a planned screen, so a
 * later clause is read against the screen as the earlier ones would leave it. A clause that none
 * claims gives up the whole plan for a question or a failure.
 */
#include "sentences/interpreter.hpp"

#include <string>
#include <vector>

#include "automation/text.hpp"
#include "base/textspan.hpp"
#include "sentences/numbers.hpp"
#include "sentences/phrases.hpp"
#include "sentences/recognizers.hpp"
#include "sentences/words.hpp"

namespace kalvor {

namespace {

constexpr std::string_view kQuestionMarkers[] = {"?",       "how",      "what",      "find",     "which",
                                                 "compute", "estimate", "calculate", "determine"};

// Quantities with a unit, a phrase that runs on from the word before counting once.
std::size_t quantity_count(const std::vector<SentenceWord>& words) {
    // `previous` tells that the word before also began a number. In "twenty five ohms" both
    // "twenty" and "five" begin a phrase with a unit, but the second follows a number and is
    // skipped, so the count is 1. Percentages and bare numbers do not count.
    std::size_t count = 0;
    bool previous = false;
    for (std::size_t p = 0; p < words.size(); ++p) {
        const std::optional<NumberPhrase> phrase = read_number_phrase(words, p);
        if (phrase && phrase->unit && *phrase->unit != "%" && !previous) ++count;
        previous = phrase.has_value();
    }
    return count;
}

SentencePlan ask(std::string_view trimmed) { return {{Action::Ask{std::string(trimmed)}}, std::nullopt}; }

// The whole sentence goes out as an Ask when it looks like a question, even if some of its clauses
// could be read; otherwise the failure quotes it and adds the help text.
Result<SentencePlan> last_resort(std::string_view trimmed, const std::vector<SentenceWord>& words) {
    if (looks_like_question(words)) return ask(trimmed);
    return Failure{"Not understood: \"" + std::string(trimmed) + "\". " + std::string(kHelpText)};
}

// The order decides between readings: fixed phrases first, then the page's own actions, questions
// about the screen before changes and settings (which take numbers), opening by name (which
// searches) last.
RecognizerOutcome run_chain(const Clause& clause, PlannedScreen& screen, const std::vector<std::string>& later_symbols,
                            const SentenceServices& services) {
    // The first answer other than "not mine" ends the chain, so a refusal, too, keeps the later
    // recognizers from trying.
    RecognizerOutcome out = recognize_help(clause);
    if (!out.is_not_mine()) return out;
    if (out = refuse_out_of_scope(clause); !out.is_not_mine()) return out;
    if (out = recognize_quit(clause); !out.is_not_mine()) return out;
    if (out = recognize_home(clause); !out.is_not_mine()) return out;
    if (out = recognize_navigation_panel(clause); !out.is_not_mine()) return out;
    if (out = recognize_theme(clause); !out.is_not_mine()) return out;
    if (out = recognize_about(clause, screen); !out.is_not_mine()) return out;
    if (out = recognize_screenshot(clause, screen, services); !out.is_not_mine()) return out;
    if (out = recognize_copy(clause, screen); !out.is_not_mine()) return out;
    if (out = recognize_close(clause, screen); !out.is_not_mine()) return out;
    if (out = recognize_compute_reset(clause, screen); !out.is_not_mine()) return out;
    if (out = recognize_page_part(clause, screen); !out.is_not_mine()) return out;
    if (out = recognize_screen_question(clause, screen, services); !out.is_not_mine()) return out;
    if (out = recognize_choose(clause, screen); !out.is_not_mine()) return out;
    // "set alpha to minus 3" gives alpha the value -3; it does not take 3 from it.
    const Clause signed_values = with_negative_after_to(clause);
    if (out = plan_value_change(signed_values, screen); !out.is_not_mine()) return out;
    if (out = recognize_set(signed_values, screen); !out.is_not_mine()) return out;
    if (out = recognize_figure(clause, screen, services); !out.is_not_mine()) return out;
    if (out = recognize_scroll(clause, screen.view); !out.is_not_mine()) return out;
    if (out = recognize_resize(clause); !out.is_not_mine()) return out;
    if (out = recognize_wait(clause); !out.is_not_mine()) return out;
    if (out = recognize_target(clause, screen); !out.is_not_mine()) return out;
    if (out = recognize_search(clause); !out.is_not_mine()) return out;
    return recognize_open(clause, later_symbols, services);
}

}  // namespace

Result<SentencePlan> interpret_sentence(std::string_view sentence, const JsonValue& report,
                                        const SentenceServices& services) {
    const std::string_view trimmed = quorin::trim_unicode_white_space(sentence);
    if (trimmed.empty()) return Failure{"Say what to do. " + std::string(kHelpText)};
    if (trimmed.size() > kMaxSentenceBytes)
        return Failure{"a sentence is at most " + std::to_string(kMaxSentenceBytes) + " bytes long"};

    const std::vector<SentenceWord> words = strip_politeness(sentence_words(trimmed));
    if (RecognizerOutcome refusal = refuse_out_of_scope(words); refusal.is_refusal())
        return Failure{std::move(refusal.message)};

    // Such a question is passed on whole, before its quantities can be read clause by clause as
    // changes to the screen. "What is the current at 5 volts and 10 ohms" has the marker "what"
    // and two quantities; with one quantity the sentence would go on to the clauses.
    if (!words.empty() && has_any_word(words, kQuestionMarkers) && quantity_count(words) >= 2 &&
        looks_like_question(words))
        return ask(trimmed);

    std::vector<Clause> clauses;
    for (Clause& clause : cut_clauses(words)) {
        Clause kept = strip_politeness(std::move(clause));
        if (!kept.empty()) clauses.push_back(std::move(kept));
    }

    PlannedScreen screen = build_planned_screen(report);
    SentencePlan plan;
    for (std::size_t i = 0; i < clauses.size(); ++i) {
        const std::vector<std::string> later = symbol_like_words(clauses, i);
        RecognizerOutcome outcome = run_chain(clauses[i], screen, later, services);
        // The plan is local until the end, so returning here drops the actions of the clauses
        // already read: a sentence is planned in full or not at all.
        if (outcome.is_not_mine()) return last_resort(trimmed, words);
        if (outcome.is_refusal()) return Failure{std::move(outcome.message)};
        for (Action& action : outcome.actions) {
            // The planned screen must take the action before the move below empties it into the
            // plan.
            apply_planned_action(screen, action, services);
            plan.actions.push_back(std::move(action));
        }
        if (outcome.reply) plan.reply = plan.reply ? *plan.reply + " " + *outcome.reply : *outcome.reply;
    }
    // An empty plan is possible, for instance when stripping politeness left no clause to read.
    if (plan.actions.empty() && !plan.reply) return last_resort(trimmed, words);
    return plan;
}

Result<SentencePlan> interpret_sentence(std::string_view sentence, const JsonValue& report) {
    // Built at the first call and then shared by the later ones.
    static const SentenceServices builtin = builtin_sentence_services();
    return interpret_sentence(sentence, report, builtin);
}

JsonValue plan_result(const SentencePlan& plan, bool runs) {
    JsonValue lines = JsonValue::array();
    for (const Action& action : plan.actions) lines.push(JsonValue::string(action_text(action)));
    JsonValue out = JsonValue::object();
    out.add("plan", std::move(lines));
    out.add("runs", JsonValue::boolean(runs));
    if (plan.reply) out.add("say", JsonValue::string(*plan.reply));
    return out;
}

}  // namespace kalvor
