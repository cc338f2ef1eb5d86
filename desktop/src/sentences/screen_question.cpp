/*
 * Answers questions about what the window shows, with replies that carry no actions. The opening
 * words are cut off and fillers dropped; what remains is tried as a place, the theme, the whole
 * answer, a single answer value, a declared output when the answer was refused, and last an input.
 * The first stage that recognizes it replies, so the order settles names that fit several.
 * Meanings are compared by word stems, symbols mostly by the words as said. A question that no
 * stage recognizes is handed on as not mine.
 */
#include <algorithm>
#include <string>
#include <string_view>

#include "base/utf8.hpp"
#include "runtime/str_text.hpp"
#include "sentences/input_words.hpp"
#include "sentences/numbers.hpp"
#include "sentences/phrases.hpp"
#include "sentences/recognizers.hpp"

namespace kalvor {

namespace {

constexpr std::string_view kWhereAmI[] = {
    "where am i",        "what's open",          "what is open",
    "what is this",      "what's on screen",     "what is on screen",
    "what page is this", "what am i looking at", "which capability is this",
};
// Entries overlap on purpose, "what" and "what is" for instance; the recognizer takes the longest
// that fits.
constexpr std::string_view kOpenings[] = {
    "what is",       "what's",   "whats",    "what are", "how much is", "how big is", "how large is",
    "how high is",   "tell me",  "show me",  "give me",  "read me",     "say",        "what does",
    "what value is", "what was", "how much", "what",     "value of",
};
// Dropped wherever they stand after the opening, so "what is alpha set to now" comes down to
// "alpha".
constexpr std::string_view kFiller[] = {
    "to",    "be",    "on",    "at",    "now",   "out",    "set",    "here",    "come",      "used",
    "equal", "shown", "right", "given", "typed", "equals", "screen", "entered", "currently",
};
constexpr std::string_view kPlaceSubjects[] = {"open", "this", "this page", "where am i"};
constexpr std::string_view kThemeSubjects[] = {"mode", "theme", "the theme"};
constexpr std::string_view kAnswerSubjects[] = {"it",         "answer",     "result",    "output",
                                                "the answer", "the result", "the output"};

constexpr std::size_t kLongQuestion = 7;

// An empty path is read as the home page; otherwise the names are joined with " / ".
std::string place(const PlannedScreen& screen) {
    std::string names;
    for (const std::string& n : screen.path_names) {
        if (!names.empty()) names += " / ";
        names += n;
    }
    return "On screen: " + (names.empty() ? std::string("the home page") : names) + ".";
}

bool has_prefix(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The first character upper-cased, the rest as it is.
std::string capitalised(std::string_view text) {
    if (text.empty()) return {};
    // Takes the whole first UTF-8 character, which may be several bytes long; upper-casing the
    // first byte alone would damage a letter such as a Greek one.
    const quorin::Utf8Char first = quorin::utf8_char_at(text, 0);
    return quorin::text_upper(text.substr(0, first.len)) + std::string(text.substr(first.len));
}

// True for empty keys, so callers must rule out an empty list where it should not match
// everything.
bool contains_all(const std::vector<std::string>& stems, const std::vector<std::string>& keys) {
    return std::all_of(keys.begin(), keys.end(),
                       [&](const std::string& k) { return std::find(stems.begin(), stems.end(), k) != stems.end(); });
}

// The one value whose symbol's words were all asked (`asked`: every word said, fillers too) and whose
// symbol and meaning hold every asked content word (`keys`); of several, the one whose symbol holds
// the most asked words. None when that is not one.
const PlannedValue* named_whole(const std::vector<PlannedValue>& values, const std::vector<std::string>& keys,
                                const std::vector<std::string>& asked) {
    if (keys.empty()) return nullptr;
    const PlannedValue* best = nullptr;
    std::size_t best_words = 0;
    bool tied = false;
    for (const PlannedValue& v : values) {
        const std::vector<std::string> symbol = text_stems(v.symbol);
        // A symbol without stems is skipped, since an empty list would pass the containment test
        // and match any question.
        if (symbol.empty() || !contains_all(asked, symbol)) continue;
        std::vector<std::string> name = text_stems(v.meaning);
        name.insert(name.end(), symbol.begin(), symbol.end());
        if (!contains_all(name, keys)) continue;
        // The first match is accepted because best_words starts at 0. A longer symbol also clears
        // an earlier tie: after two matches of one word each, a match of two words wins alone,
        // whereas two equally long ones at the end give none.
        if (symbol.size() > best_words) {
            best = &v;
            best_words = symbol.size();
            tied = false;
        } else if (symbol.size() == best_words) {
            tied = true;
        }
    }
    return tied ? nullptr : best;
}

}  // namespace

// With meaning "width", symbol "w", value "3" and unit "cm" this gives "Width w is 3 cm."; without
// a meaning or unit that part is left out.
std::string say_value(const PlannedValue& value) {
    const std::string label = value.meaning.empty() ? value.symbol : capitalised(value.meaning) + " " + value.symbol;
    return label + " is " + value.value + (value.unit.empty() ? "" : " " + value.unit) + ".";
}

RecognizerOutcome recognize_screen_question(const Clause& clause, const PlannedScreen& screen,
                                            const SentenceServices& services) {
    const std::string joined = joined_lower(clause);
    if (is_one_of(joined, kWhereAmI)) return RecognizerOutcome::say(place(screen));

    std::size_t skip = 0;
    // Looks at all openings and keeps the longest: for "what is the median", "what" gives 1 and
    // "what is" gives 2, so two words are skipped.
    for (std::string_view opening : kOpenings)
        if (starts_with_phrase(clause, opening)) skip = std::max(skip, collect_split(opening).size());
    if (skip == 0) return RecognizerOutcome::not_mine();
    Clause rest;
    for (std::size_t i = skip; i < clause.size(); ++i)
        if (!is_one_of(clause[i].lower, kFiller)) rest.push_back(clause[i]);
    // Nothing but fillers followed the opening, as in "what is shown", so there is no subject to
    // look up.
    if (rest.empty()) return RecognizerOutcome::not_mine();
    // A number or an equals sign suggests that a value is being given or calculated rather than
    // asked for, so the clause is left to others.
    for (const SentenceWord& w : rest)
        if (is_plain_number(w.lower) || w.lower == "=") return RecognizerOutcome::not_mine();
    // Seven or more content words are too many for the name of something on screen.
    if (content_words(rest).size() >= kLongQuestion) return RecognizerOutcome::not_mine();

    std::string_view subject_view;
    const std::string subject_text = joined_lower(rest);
    // The view points into subject_text, which must stay alive and unchanged until the copy below
    // is made. For "what is the answer now" the text is "the answer" and the subject becomes
    // "answer".
    subject_view = subject_text;
    while (has_prefix(subject_view, "the ")) subject_view.remove_prefix(4);
    while (has_prefix(subject_view, "a ")) subject_view.remove_prefix(2);
    const std::string subject(subject_view);

    // Place and theme are known in every view, so they are answered before the capability page is
    // required.
    if (is_one_of(subject, kPlaceSubjects)) return RecognizerOutcome::say(place(screen));
    if (is_one_of(subject, kThemeSubjects))
        return RecognizerOutcome::say(std::string("The ") + (screen.dark ? "dark" : "light") + " theme.");
    if (screen.view != "capability") return RecognizerOutcome::not_mine();
    const bool refused = screen.answer_state == "refused";

    if (is_one_of(subject, kAnswerSubjects)) {
        // A refusal is tested before the values, so its reason is given instead of a number.
        if (refused) return RecognizerOutcome::say("There is no number: " + screen.answer_message);
        // The first value stands for the answer as a whole. After a planned input change the list
        // is empty, and the question goes on as not mine.
        if (!screen.answer_values.empty()) return RecognizerOutcome::say(say_value(screen.answer_values.front()));
        return RecognizerOutcome::not_mine();
    }

    const PlannedValue* by_symbol = nullptr;
    for (const PlannedValue& v : screen.answer_values) {
        const std::string symbol = unicode_lower(v.symbol);
        // The lowered symbol must equal one word of the question exactly, without stemming. The
        // first such value is kept for later, because a match by meaning is tried before it is
        // used alone.
        if (std::any_of(rest.begin(), rest.end(), [&](const SentenceWord& w) { return w.lower == symbol; })) {
            by_symbol = &v;
            break;
        }
    }
    const std::vector<std::string> keys = sentence_stems(rest);
    std::vector<const PlannedValue*> candidates;
    std::vector<const PlannedValue*> exact;
    if (!keys.empty())
        for (const PlannedValue& v : screen.answer_values) {
            const std::vector<std::string> stems = text_stems(v.meaning);
            if (!contains_all(stems, keys)) continue;
            candidates.push_back(&v);
            // Exact means the same stems in the same order. With the meanings "mean" and
            // "posterior mean", asking for the mean makes both candidates but just the first
            // exact, which settles the choice.
            if (stems == keys) exact.push_back(&v);
        }
    auto answer = [&](const PlannedValue& v) {
        if (refused) return RecognizerOutcome::say("There is no " + v.meaning + " now: " + screen.answer_message);
        return RecognizerOutcome::say(say_value(v));
    };
    // A value named whole wins: its name holds every asked word and every word of its symbol was
    // asked ("relative uncertainty" is not the uncertainty, "lower limit" is the lower one).
    std::string said_words;
    // Built from the clause and not from rest, because a symbol may itself contain a word that was
    // dropped as a filler, and then it could not be found whole.
    for (std::size_t i = skip; i < clause.size(); ++i) said_words += clause[i].lower + " ";
    if (const PlannedValue* whole = named_whole(screen.answer_values, keys, text_stems(said_words)))
        return answer(*whole);
    if (candidates.size() == 1 || exact.size() == 1) {
        // A symbol said outright outranks the match by meaning; after it comes the sole candidate,
        // then the sole exact one.
        const PlannedValue& chosen = by_symbol ? *by_symbol : candidates.size() == 1 ? *candidates[0] : *exact[0];
        return answer(chosen);
    }
    // Several meanings fit and none stands out, so the reply names each with its symbol for the
    // user to pick from.
    if (candidates.size() >= 2) {
        std::string list;
        for (const PlannedValue* c : candidates) {
            if (!list.empty()) list += ", ";
            list += c->meaning + " (" + c->symbol + ")";
        }
        return RecognizerOutcome::say("Which one: " + list + "?");
    }
    // Reached when no meaning held the asked words, as with a question that gives the symbol
    // alone.
    if (by_symbol) return answer(*by_symbol);

    // A refused answer may list no values, so the declared outputs are searched to name what is
    // missing. Empty keys are kept out because they would match the first output.
    if (refused && !keys.empty() && screen.capability_path && services.capability_outputs) {
        const std::string& path = *screen.capability_path;
        const std::size_t slash = path.find('/');
        if (slash != std::string::npos) {
            const std::vector<PlannedValue> outputs = services.capability_outputs(
                std::string_view(path).substr(0, slash), std::string_view(path).substr(slash + 1));
            const PlannedValue* named = nullptr;
            for (const PlannedValue& o : outputs)
                if (contains_all(text_stems(o.meaning), keys)) {
                    named = &o;
                    break;
                }
            // Symbols are tried after all meanings, so a later output that matches by meaning goes
            // before an earlier one that matches by symbol.
            if (!named)
                for (const PlannedValue& o : outputs) {
                    const std::string symbol = unicode_lower(o.symbol);
                    if (std::any_of(rest.begin(), rest.end(),
                                    [&](const SentenceWord& w) { return w.lower == symbol; })) {
                        named = &o;
                        break;
                    }
                }
            if (named)
                return RecognizerOutcome::say("There is no " + named->meaning +
                                              " for these inputs: " + screen.answer_message);
        }
    }

    // Inputs come last, so a name shared by an answer value and an input reports the answer value.
    // A resolution that does not yield one input falls through to not mine.
    const InputResolution input = resolve_input(screen.inputs, rest);
    if (const auto* found = std::get_if<const PlannedInput*>(&input)) {
        const PlannedInput& in = **found;
        return RecognizerOutcome::say(in.symbol + " (" + in.meaning + ") is set to " + in.value +
                                      (in.unit.empty() ? "" : " " + in.unit) + ".");
    }
    return RecognizerOutcome::not_mine();
}

}  // namespace kalvor
