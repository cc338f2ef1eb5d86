/*
 * Turns a clause such as "raise the pressure by 10 %" into an action that sets one input to a
 * value computed from its present one. plan_value_change first notes which kinds of change the
 * clause mentions, then separates a number from the words that may name an input. The input comes
 * from those words or, failing that, from the one last set on the planned screen, and the
 * arithmetic runs on its current text. A clause that doesn't read as a change ends as not_mine,
 * while a refusal carries a message saying why the change can't be made.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "automation/text.hpp"
#include "base/textspan.hpp"
#include "sentences/input_words.hpp"
#include "sentences/phrases.hpp"
#include "sentences/recognizers.hpp"
#include "sentences/values.hpp"

namespace kalvor {

namespace {

struct FactorWord {
    std::string_view word;
    double factor;
};
// Halving is held as a factor of 0.5, so these words all share one multiplication: "halve" on 8
// gives 4.
constexpr FactorWord kFactorWords[] = {{"double", 2}, {"twice", 2},     {"triple", 3},
                                       {"treble", 3}, {"quadruple", 4}, {"halve", 0.5}};
constexpr std::string_view kMultiplyWords[] = {"multiply", "multiplied", "times"};
constexpr std::string_view kDivideWords[] = {"divide", "divided"};
constexpr std::string_view kAddWords[] = {"add", "plus"};
constexpr std::string_view kSubtractWords[] = {"subtract", "minus", "take"};
constexpr std::string_view kLargerWords[] = {"up",    "more",   "grow",   "lift",   "bump",    "raise",
                                             "boost", "bigger", "larger", "higher", "greater", "increase"};
constexpr std::string_view kSmallerWords[] = {"cut",    "less",   "drop",    "down",     "lower",    "reduce",
                                              "shrink", "lessen", "smaller", "decrease", "decrement"};
constexpr std::string_view kSmallAmount[] = {"bit", "little", "slightly", "somewhat"};
constexpr std::string_view kLargeAmount[] = {"much", "lot", "way"};
// Words that must not be taken for an input's name. The multiply, divide, add, subtract and amount
// words are repeated here because one left out would land in the naming words and be looked up as
// an input. The larger, smaller and factor words are tested separately.
constexpr std::string_view kFiller[] = {
    "make",    "set",      "change", "the",  "a",     "bit",      "little",     "slightly", "much",     "lot",
    "way",     "by",       "to",     "it",   "times", "multiply", "multiplied", "divide",   "divided",  "add",
    "plus",    "subtract", "minus",  "take", "from",  "in",       "half",       "of",       "and",      "please",
    "value",   "some",     "more",   "less", "than",  "is",       "be",         "should",   "turn",     "go",
    "push",    "pull",     "can",    "you",  "would", "could",    "get",        "rather",   "somewhat", "even",
    "percent", "%",        "factor", "fold", "away",  "off",      "x",
};

bool is_factor_word(std::string_view w) {
    for (const FactorWord& f : kFactorWords)
        if (f.word == w) return true;
    return false;
}

// Half away from zero, clamped to the 64-bit range; NaN gives 0.
std::string whole_text(double v) {
    if (std::isnan(v)) return "0";
    const double r = std::round(v);
    // As a double this literal rounds up to 2^63, one past the largest int64_t. The >= therefore
    // also stops 2^63 itself, whose cast below would be undefined behaviour.
    if (r >= 9223372036854775807.0) return std::to_string(std::numeric_limits<std::int64_t>::max());
    if (r <= -9223372036854775808.0) return std::to_string(std::numeric_limits<std::int64_t>::min());
    return std::to_string(static_cast<std::int64_t>(r));
}

RecognizerOutcome refuse(ValueMessage m) { return RecognizerOutcome::refuse(std::move(m.message)); }

}  // namespace

RecognizerOutcome plan_value_change(const Clause& clause, const PlannedScreen& screen) {
    std::optional<double> factor;
    for (const FactorWord& f : kFactorWords)
        if (has_word(clause, f.word)) {
            factor = f.factor;
            break;
        }
    // Lets "cut the flow in half" become a factor of 0.5. Without it the clause would fall to the
    // general rule for "cut", which depends on amount words.
    if (!factor && (find_phrase(clause, "in half") || find_phrase(clause, "by half"))) factor = 0.5;
    const bool multiply = has_any_word(clause, kMultiplyWords);
    const bool divide = has_any_word(clause, kDivideWords);
    const bool add = has_any_word(clause, kAddWords);
    const bool subtract = has_any_word(clause, kSubtractWords);
    const bool larger = has_any_word(clause, kLargerWords);
    const bool smaller = has_any_word(clause, kSmallerWords);
    // Opposite directions in one clause give no single sign or factor to apply.
    if (larger && smaller) return RecognizerOutcome::not_mine();
    if (!factor && !multiply && !divide && !add && !subtract && !larger && !smaller)
        return RecognizerOutcome::not_mine();

    // Keeps the last number phrase read, since each later one replaces the one before.
    std::optional<NumberPhrase> phrase;
    Clause naming;
    for (std::size_t i = 0; i < clause.size();) {
        if (std::optional<NumberPhrase> p = read_number_phrase(clause, i)) {
            // Steps over the whole number phrase, and by at least one word so that the loop
            // advances even if the phrase reports none.
            i += std::max<std::size_t>(p->words, 1);
            phrase = std::move(p);
            continue;
        }
        const std::string& w = clause[i].lower;
        if (!is_one_of(w, kLargerWords) && !is_one_of(w, kSmallerWords) && !is_factor_word(w) && !is_one_of(w, kFiller))
            naming.push_back(clause[i]);
        ++i;
    }

    const PlannedInput* input = nullptr;
    const InputResolution named = resolve_input(screen.inputs, naming);
    if (const auto* m = std::get_if<InputMessage>(&named)) return RecognizerOutcome::refuse(m->message);
    if (const auto* found = std::get_if<const PlannedInput*>(&named)) {
        input = *found;
    } else {
        // "that" is not a filler word, so it stays in naming. Testing the clause for it lets
        // "double that" reach the input last set although naming is not empty.
        const bool pointing = has_word(clause, "it") || has_word(clause, "that");
        if (screen.last_input_set && (naming.empty() || pointing)) {
            for (const PlannedInput& in : screen.inputs)
                if (in.symbol == *screen.last_input_set) {
                    input = &in;
                    break;
                }
            // The symbol last set matches no input of this screen, so there is no current value to
            // change.
            if (!input) return RecognizerOutcome::not_mine();
        } else {
            // "make it smaller" with a figure enlarged means the figure.
            if (pointing && naming.empty() && !phrase && screen.enlarged_figure && smaller)
                return RecognizerOutcome::plan(Action::Close{});
            // A factor word or a pointing word with no name is enough to ask which input is meant.
            // A bare "more" is not, and falls through to not_mine.
            if (naming.empty() && (factor || pointing)) {
                if (screen.inputs.empty()) return RecognizerOutcome::not_mine();
                return RecognizerOutcome::refuse("which input? The inputs are " + join_symbols(screen.inputs));
            }
            if (naming.empty() || screen.inputs.empty()) return RecognizerOutcome::not_mine();
            // One short word that looks like a symbol is answered with the list of inputs. Other
            // unknown names are left as not_mine, since the clause may be about something else.
            if (looks_like_symbol(naming))
                return RecognizerOutcome::refuse("the open capability has no input \"" + join_written(naming) +
                                                 "\": its inputs are " + join_symbols(screen.inputs));
            return RecognizerOutcome::not_mine();
        }
    }

    const std::string_view shown = quorin::trim_unicode_white_space(input->value);
    // Both tests must pass: the trimmed text has to be a plain number and also readable as a
    // double. Otherwise the change is refused, because there is nothing to scale or add to.
    const std::optional<double> current = is_plain_number(shown) ? read_double(shown) : std::nullopt;
    if (!current)
        return RecognizerOutcome::refuse(input->symbol + " is \"" + input->value +
                                         "\" now: only a number can be made larger or smaller");

    double value = 0;
    // The order of these branches decides mixed clauses. A factor word wins over a number, and
    // multiplying or dividing wins over adding, so "increase it 3 times" turns 5 into 15 and not
    // into 8.
    if (factor) {
        value = *current * *factor;
    } else if (multiply && phrase) {
        value = *current * phrase->value;
    } else if (divide && phrase) {
        if (phrase->value == 0) return RecognizerOutcome::refuse("dividing by zero is not a value");
        value = *current / phrase->value;
    } else if (phrase) {
        // The sign is negative for subtracting without adding, or for a smaller word when neither
        // is said. "lower it by 5" takes 20 to 15, and an explicit "add" or "plus" keeps the sign
        // positive.
        const double sign = (subtract && !add) || (!add && !subtract && smaller) ? -1.0 : 1.0;
        const bool percentage = phrase->unit && *phrase->unit == "%";
        const std::optional<std::size_t> to = find_phrase(clause, "to");
        // A number right after "to" is the target itself, so "raise it to 20" sets 20 and ignores
        // the current value.
        if (to && number_follows(clause, *to) && !percentage) {
            auto set = set_value_and_unit(*input, *phrase);
            if (auto* m = std::get_if<ValueMessage>(&set)) return refuse(std::move(*m));
            ValueAndUnit& v = std::get<ValueAndUnit>(set);
            return RecognizerOutcome::plan(set_action(input->symbol, std::move(v.value), std::move(v.unit)));
        }
        if (percentage) {
            // A percentage is relative to the current value and needs no unit conversion: 50
            // raised by 10 % is 50 * 1.1 = 55, and lowered by 10 % it is 45.
            value = *current * (1 + sign * phrase->value / 100);
        } else {
            // The amount is converted to the input's unit before it is added, because the current
            // value is in that unit.
            auto amount = value_in_input_unit(*input, *phrase);
            if (auto* m = std::get_if<ValueMessage>(&amount)) return refuse(std::move(*m));
            value = *current + sign * std::get<double>(amount);
        }
    } else if (larger || smaller) {
        // With no number the amount words choose the step, and a small word wins over a large one.
        // From 40, "a bit lower" gives 36, "much lower" gives 4 and plain "lower" gives 20.
        const bool small = has_any_word(clause, kSmallAmount);
        const bool large = has_any_word(clause, kLargeAmount);
        if (larger)
            value = *current * (small ? 1.1 : large ? 10.0 : 2.0);
        else
            value = *current * (small ? 0.9 : large ? 0.1 : 0.5);
    } else {
        return RecognizerOutcome::not_mine();
    }

    // The text of an infinity would read as 0: refuse rather than set a value nobody asked for.
    if (input->type != "integer" && !std::isfinite(value))
        return RecognizerOutcome::refuse("the new value of " + input->symbol + " is too large to be a number");
    // Integer inputs skip the check above because whole_text clamps infinities. Halving 7 gives
    // 3.5, which is written as 4.
    std::string text = input->type == "integer" ? whole_text(value) : number_text(value);
    std::optional<std::string> unit;
    if (input->has_unit && !input->unit.empty()) unit = input->unit;
    return RecognizerOutcome::plan(set_action(input->symbol, std::move(text), std::move(unit)));
}

}  // namespace kalvor
