/*
 * Turns clauses that give an input a value into Set actions. After the leading verbs and articles
 * are skipped, a clause is tried as "number for name", then as a name followed by a number, and,
 * when no number phrase is found, as a name and value joined by a link word. The input is resolved
 * against the planned screen, and its type decides whether the value is a number with a unit, a
 * choice or a list. Clear attempts that cannot be met are refused with a reason; doubtful ones
 * come back as not_mine.
 */
#include <algorithm>
#include <string>
#include <string_view>

#include "sentences/input_words.hpp"
#include "sentences/numbers.hpp"
#include "sentences/recognizers.hpp"
#include "sentences/values.hpp"

namespace kalvor {

namespace {

constexpr std::string_view kQuestionOpeners[] = {"a",    "an",    "how",     "why",       "what",
                                                 "find", "which", "compute", "calculate", "determine"};
constexpr std::string_view kSettingVerbs[] = {"set",  "put",  "use",  "let",    "try",    "enter",  "make",
                                              "type", "give", "fill", "change", "assign", "update", "switch"};
constexpr std::string_view kArticles[] = {"a", "an", "the"};
constexpr std::string_view kLinkWords[] = {"to",     "=",  "at",     "as",      "be",   "is",   "equal",
                                           "equals", "of", "should", "becomes", "into", "with", "on"};
constexpr std::string_view kNeverName[] = {"a", "an", "the", "its", "now", "value"};
constexpr std::string_view kTrailing[] = {".", "!", "now", "please", "thanks", "instead"};
constexpr std::string_view kPronouns[] = {"it", "this", "that"};
constexpr std::string_view kYesWords[] = {"on", "true", "yes"};
constexpr std::string_view kNoWords[] = {"false", "off", "no"};

bool leading_word(std::string_view w) { return is_one_of(w, kSettingVerbs) || is_one_of(w, kArticles); }
// Words dropped while collecting the name before a number, so that "value of x to" comes down to
// "x".
bool never_name(std::string_view w) { return is_one_of(w, kLinkWords) || is_one_of(w, kNeverName); }

// Takes the half-open range from "from" up to "to". Callers must keep from <= to <= c.size(), as
// nothing is checked here.
Clause slice(const Clause& c, std::size_t from, std::size_t to) {
    return Clause(c.begin() + static_cast<std::ptrdiff_t>(from), c.begin() + static_cast<std::ptrdiff_t>(to));
}

std::string choice_list(const PlannedInput& input) {
    if (input.type == "boolean") return "true, false";
    std::string out;
    for (const std::string& c : input.choices) {
        if (!out.empty()) out += ", ";
        out += c;
    }
    return out;
}

RecognizerOutcome one_of(const PlannedInput& input) {
    return RecognizerOutcome::refuse(input.symbol + " is one of: " + choice_list(input));
}

RecognizerOutcome no_such_input(const Clause& name, const PlannedScreen& screen) {
    return RecognizerOutcome::refuse("the open capability has no input \"" + join_written(name) +
                                     "\": its inputs are " + join_symbols(screen.inputs));
}

RecognizerOutcome set_from_phrase(const PlannedInput& input, const NumberPhrase& phrase) {
    auto made = set_value_and_unit(input, phrase);
    // The result is held in a non-const variable so that its strings can be moved out, into the
    // refusal or into the action.
    if (auto* m = std::get_if<ValueMessage>(&made)) return RecognizerOutcome::refuse(std::move(m->message));
    ValueAndUnit& v = std::get<ValueAndUnit>(made);
    return RecognizerOutcome::plan(set_action(input.symbol, std::move(v.value), std::move(v.unit)));
}

// Whatever is not one of the four single-value types counts as a list, an empty type included.
bool list_type(std::string_view type) {
    return type != "number" && type != "integer" && type != "choice" && type != "boolean";
}

// A list of plain numbers as the input field shows one ("2, 1, 0"): a blank after the first number
// would make the rest read as its unit. Anything else goes as said ("[[1 2] [3 4]]").
std::string list_text(const Clause& words) {
    std::string out;
    for (const SentenceWord& w : words) {
        if (!is_plain_number(w.lower)) return join_written(words);
        if (!out.empty()) out += ", ";
        out += w.written;
    }
    return out;
}

// No number phrase after the leading words: "switch the criterion to hurwicz", "set counts to 2 1 0".
RecognizerOutcome link_form(const Clause& clause, std::size_t lead, bool verb, const PlannedScreen& screen) {
    std::optional<std::size_t> link;
    for (std::size_t i = 0; i < clause.size() && !link; ++i)
        if (is_one_of(clause[i].lower, kLinkWords)) link = i;
    const Clause after_lead = slice(clause, lead, clause.size());
    // With no link word there is no name to cut out, so the words are tried as a choice value that
    // identifies its own input, as in "use hurwicz". The test against lead also keeps the slice
    // below in range.
    if (!link || *link < lead) return recognize_single_choice(after_lead, verb, screen);
    const InputResolution named = resolve_input(screen.inputs, slice(clause, lead, *link));
    if (const auto* m = std::get_if<InputMessage>(&named)) return RecognizerOutcome::refuse(m->message);
    const auto* found = std::get_if<const PlannedInput*>(&named);
    if (!found) return recognize_single_choice(after_lead, verb, screen);
    const PlannedInput& input = **found;
    // For "switch the criterion to hurwicz", lead is 2 and the link is at 3, so the name is
    // "criterion" and the value is "hurwicz".
    const Clause value = slice(clause, *link + 1, clause.size());
    if (input.type == "choice" || input.type == "boolean") {
        if (const std::optional<std::string> choice = match_choice(input, value))
            return RecognizerOutcome::plan(set_action(input.symbol, *choice, std::nullopt));
        return one_of(input);
    }
    // A numeric input needs a number phrase, which this path does not read, so it is not planned
    // from raw words. A list needs at least one word after the link.
    if (input.type == "number" || input.type == "integer" || value.empty()) return RecognizerOutcome::not_mine();
    return RecognizerOutcome::plan(set_action(input.symbol, list_text(value), std::nullopt));
}

}  // namespace

// Finds a choice by substring search: the words are joined without blanks, and each choice is
// lowered and stripped of blanks, hyphens and underscores. "min max" therefore matches a choice
// written "Min-Max". The choice is returned in its own spelling. Booleans give "true" or "false"
// from fixed words instead.
std::optional<std::string> match_choice(const PlannedInput& input, const std::vector<SentenceWord>& words) {
    if (input.type == "boolean") {
        if (has_any_word(words, kYesWords)) return std::string("true");
        if (has_any_word(words, kNoWords)) return std::string("false");
        return std::nullopt;
    }
    if (input.choices.empty()) return std::nullopt;
    std::string joined;
    for (const SentenceWord& w : words) joined += w.lower;
    std::vector<const std::string*> order;
    for (const std::string& c : input.choices) order.push_back(&c);
    // Longer choices are tried first, because a short one may sit inside a longer one: for
    // "maximin", a choice "max" would otherwise win over "maximin". Equal lengths keep the order
    // of the input's list.
    std::stable_sort(order.begin(), order.end(),
                     [](const std::string* a, const std::string* b) { return a->size() > b->size(); });
    for (const std::string* choice : order) {
        std::string bare = unicode_lower(*choice);
        std::erase_if(bare, [](char c) { return c == ' ' || c == '-' || c == '_'; });
        if (joined.find(bare) != std::string::npos) return *choice;
    }
    return std::nullopt;
}

// Plans a choice from its value alone, with the input never named. This works only after a setting
// verb and when exactly one choice input matches.
RecognizerOutcome recognize_single_choice(const std::vector<SentenceWord>& words, bool verb,
                                          const PlannedScreen& screen) {
    if (!verb) return RecognizerOutcome::not_mine();
    const PlannedInput* chosen = nullptr;
    std::string value;
    for (const PlannedInput& input : screen.inputs) {
        // Booleans are skipped because words such as "on" or "yes" would fit each of them and tell
        // nothing about which one is meant.
        if (input.type != "choice") continue;
        const std::optional<std::string> choice = match_choice(input, words);
        if (!choice) continue;
        // A second matching input makes the value ambiguous, so neither is set.
        if (chosen) return RecognizerOutcome::not_mine();
        chosen = &input;
        value = *choice;
    }
    if (!chosen) return RecognizerOutcome::not_mine();
    return RecognizerOutcome::plan(set_action(chosen->symbol, std::move(value), std::nullopt));
}

RecognizerOutcome recognize_set(const Clause& clause, const PlannedScreen& screen) {
    if (clause.empty() || is_one_of(clause[0].lower, kQuestionOpeners)) return RecognizerOutcome::not_mine();
    // Verbs and articles are skipped together: "set the n to 5" gives lead 2. Only the first word
    // decides verb, so "the n = 5" has a lead of 1 but no verb.
    std::size_t lead = 0;
    while (lead < clause.size() && leading_word(clause[lead].lower)) ++lead;
    const bool verb = lead > 0 && is_one_of(clause[0].lower, kSettingVerbs);

    // "use 5 for n"
    std::optional<std::size_t> for_at;
    for (std::size_t i = 0; i < clause.size() && !for_at; ++i)
        if (clause[i].lower == "for") for_at = i;
    if (for_at && *for_at >= lead) {
        // The slice ends at "for", so a number phrase cannot read on into the name.
        const Clause before = slice(clause, 0, *for_at);
        for (std::size_t p = lead; p < *for_at; ++p) {
            const std::optional<NumberPhrase> phrase = read_number_phrase(before, p);
            if (!phrase) continue;
            // The phrase must end right before "for". In "use 5 for n" it starts at 1, is one word
            // long and meets "for" at 2. If other words stand between, the general path below
            // takes over.
            if (p + phrase->words != *for_at) break;
            const Clause name = slice(clause, *for_at + 1, clause.size());
            const InputResolution named = resolve_input(screen.inputs, name);
            if (const auto* m = std::get_if<InputMessage>(&named)) return RecognizerOutcome::refuse(m->message);
            if (const auto* found = std::get_if<const PlannedInput*>(&named)) return set_from_phrase(**found, *phrase);
            // Without a verb the clause may not be a setting at all, so it is left as not_mine
            // instead of being refused.
            if (verb && !screen.inputs.empty()) return no_such_input(name, screen);
            return RecognizerOutcome::not_mine();
        }
    }

    std::optional<NumberPhrase> phrase;
    // The index stays at the start of the first number phrase found; the name is read before it
    // and the leftover words after it.
    std::size_t at = lead;
    for (; at < clause.size(); ++at)
        if ((phrase = read_number_phrase(clause, at))) break;
    if (!phrase) return link_form(clause, lead, verb, screen);

    Clause name;
    for (std::size_t i = lead; i < at; ++i)
        if (!never_name(clause[i].lower)) name.push_back(clause[i]);
    // A word after the number that is not mere politeness or punctuation means this is no plain
    // setting. The whole clause is then reread by link_form: "set counts to 2 1 0" gives the name
    // "counts" and the value "2, 1, 0".
    for (std::size_t i = at + phrase->words; i < clause.size(); ++i) {
        if (is_one_of(clause[i].lower, kTrailing)) continue;
        // A list input takes several numbers: "set counts to 2 1 0".
        RecognizerOutcome listed = link_form(clause, lead, verb, screen);
        if (listed.is_plan() && listed.actions.size() == 1) {
            const Action::Set* set = listed.actions[0].get<Action::Set>();
            // link_form can also plan a choice or a boolean, so its plan is accepted only when the
            // input it sets is of a list type.
            for (const PlannedInput& in : screen.inputs)
                if (set && in.symbol == set->input && list_type(in.type)) return listed;
        }
        return RecognizerOutcome::not_mine();
    }

    const PlannedInput* input = nullptr;
    const bool pronoun = name.size() == 1 && is_one_of(name[0].lower, kPronouns);
    if (name.empty() || pronoun) {
        // "set it to 5" and "set to 5" both mean the input set last. Without a verb a pronoun is
        // still needed, so a bare "5" sets nothing. The remembered symbol must also be among the
        // present inputs.
        if (screen.last_input_set && (pronoun || verb))
            for (const PlannedInput& in : screen.inputs)
                if (in.symbol == *screen.last_input_set) {
                    input = &in;
                    break;
                }
        if (!input) {
            if (pronoun) return RecognizerOutcome::refuse("which input? The inputs are " + join_symbols(screen.inputs));
            return RecognizerOutcome::not_mine();
        }
    } else {
        const InputResolution named = resolve_input(screen.inputs, name);
        if (const auto* m = std::get_if<InputMessage>(&named)) return RecognizerOutcome::refuse(m->message);
        if (const auto* found = std::get_if<const PlannedInput*>(&named)) {
            input = *found;
        } else {
            const bool equals = at > 0 && clause[at - 1].lower == "=";
            // An unknown name is refused only when a verb or "=" shows that a setting was meant
            // and the name looks like a symbol. Other clauses stay not_mine.
            if ((verb || equals) && looks_like_symbol(name)) {
                if (!screen.inputs.empty()) return no_such_input(name, screen);
                return RecognizerOutcome::refuse("no capability is open, so there is no input \"" + join_written(name) +
                                                 "\" (open one first)");
            }
            return RecognizerOutcome::not_mine();
        }
    }
    // A number cannot set a choice or a boolean, so the reply lists the values that can.
    if (input->type == "choice" || input->type == "boolean") return one_of(*input);
    return set_from_phrase(*input, *phrase);
}

}  // namespace kalvor
