// Value placement: the frame that runs the stages, the assembly of the reading and the rules by
// which a stated number meets an input's quantity kind.
#include "ask/place.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ask/complement.hpp"
#include "ask/expected.hpp"
#include "ask/output.hpp"
#include "ask/ruled_out.hpp"
#include "base/textspan.hpp"
#include "core/engine.hpp"

namespace quorin {

// Which placer claims a token first: the one that runs first. A placer marks every token it reads
// as used and no later one reads a used token, so the stages run from the most to the least
// certain reading of a number: what a pattern ties to an input by its role (notation, "7 out of 25",
// "2.0 ± 0.1", sentences of a story), then a value written with the input's symbol, then lists, then
// free numbers by the words around them, and last the choices named. Within notation (the order in
// place_notation) the readers of a whole story or pair (two described distributions, a formula,
// outcomes or payoffs told in sentences, events' chances) run before the short patterns inside it
// (counts, "±", odds, ranges, hypotheses), and the family notation last. Two placers that give one
// input different values make a doubt, and a number claimed by none stays unread and blocks the
// answer.
Reading place_values(const CapabilityIndex& index, const Engine& engine, const Capability& capability,
                     const std::vector<Token>& tokens) {
    if (SaidAsMean said = expected_value_as_mean(capability, tokens); !said.tokens.empty()) {
        Reading r = place_values(index, engine, capability, said.tokens);
        for (auto& n : r.negations_read) n = said.original[n];
        return r;
    }
    if (SaidAsComplement said = negation_names_the_complement(capability, tokens); !said.tokens.empty()) {
        Reading r = place_values(index, engine, capability, said.tokens);
        for (auto& n : r.negations_read) n = said.original[n];
        r.negations_read.insert(r.negations_read.end(), said.negations.begin(), said.negations.end());
        return r;
    }
    if (SaidWithout said = negation_read_past(capability, tokens); !said.tokens.empty()) {
        Reading r = place_values(index, engine, capability, said.tokens);
        for (auto& n : r.negations_read) n = said.original[n];
        r.negations_read.insert(r.negations_read.end(), said.negations.begin(), said.negations.end());
        if (!rules_out_other_results(capability, said, r.target))
            r.doubts.emplace_back("what the question rules out is not another result of this capability");
        return r;
    }
    if (SaidWithout said = aside_read_past(tokens); !said.tokens.empty()) {
        Reading r = place_values(index, engine, capability, said.tokens);
        for (auto& n : r.negations_read) n = said.original[n];
        return r;
    }
    PlacementState state{index, engine, capability, tokens, std::vector<bool>(tokens.size(), false), {}, {}, false, {}, {}, {}, {}};
    state.reading.key = capability.key;
    read_rates_of_a_test(state);
    read_values_told_through_their_complement(state);
    place_notation(state);
    place_symbol_values(state);
    place_lists(state);
    read_numbers_of_the_subject(state);
    place_numbers(state);
    place_choices(state);
    read_values_through_their_transform(state);
    read_labelled_lists_in_order(state);
    check_values_told_through_their_complement(state);
    assemble_reading(state);
    check_target(state);
    check_hypothesis_of_the_result(state);
    check_chance_of_the_second_state(state);
    check_other_capability_words(state);
    check_neighbour_capabilities(state);
    check_counts_not_times(state);
    check_asked_quantity(state);
    check_error_rate_asked(state);
    give_whole_answer(state);
    check_complement_asked(state);
    check_whom_the_chance_is_of(state);
    give_updated_belief(state);
    check_qualifier_of_the_result(state);
    check_difference_asked(state);
    check_interval_of_the_quantity(state);
    check_statistic_of_the_quantity(state);
    check_approximation_asked(state);
    check_family_asked(state);
    check_method_named(state);
    check_symbols_as_written(state);
    check_quantity_named(state);
    check_input_of_the_result(state);
    check_hypotheses_as_labelled(state);
    check_operation_told(state);
    check_weighting_told(state);
    check_utility_named(state);
    check_correlation_told(state);
    check_joint_chance_asked(state);
    return std::move(state.reading);
}

void assemble_reading(PlacementState& state) {
    WordSet question_words;
    for (const auto& piece : word_pieces(state.tokens)) question_words.insert(fold_word(piece));
    // A word's weight is ln(N / df + 1), so this lets through the words of at most 15 capabilities.
    const float n = static_cast<float>(state.index.entries.size());
    const float threshold = std::log(n / 15.0f + 1.0f);
    // The words that name the capability itself ("credible interval", "HDI") say nothing of an
    // optional input whose meaning also uses them (a level "0.95 for a 95% credible interval").
    const WordSet own_words = own_name_words(state.capability);

    for (const auto& input : state.capability.inputs) {
        auto it = state.placed_values.find(input.symbol);
        if (it != state.placed_values.end()) {
            state.reading.inputs.push_back(InputEntry{input.symbol, it->second});
        } else if (input.required) {
            state.reading.needs.push_back(input.symbol);
        } else if (input.type != "choice") {
            // An optional input left at its default while the question speaks of it, unless in
            // the default's own words ("with equal prior weights" of "default: all equal").
            WordSet default_words;
            if (const auto at = input.meaning.find("default"); at != std::string::npos) {
                const auto end = input.meaning.find_first_of(");", at);
                default_words = word_set_from_words(text_words(input.meaning.substr(at, end == std::string::npos ? std::string::npos : end - at)));
            }
            for (const auto& w : reading_words(input)) {
                if (is_dataset_word(w) || !question_words.contains(w) || own_words.contains(w) ||
                    default_words.contains(w))
                    continue;
                auto weight = state.index.word_weights.find(w);
                if (weight == state.index.word_weights.end() || weight->second < threshold) continue;
                state.reading.doubts.push_back("the question mentions '" + written_word(w, state.tokens) +
                                               "' of the optional input " + input.symbol + ", which is not read");
                break;
            }
        }
    }
}

namespace {


}  // namespace

std::optional<std::int64_t> exact_whole_number(std::string_view raw) {
    std::size_t i = 0;
    bool negative = false;
    if (i < raw.size() && (raw[i] == '+' || raw[i] == '-')) negative = raw[i++] == '-';
    std::string digits;
    std::int64_t fraction_digits = 0;
    while (i < raw.size() && is_ascii_digit(static_cast<unsigned char>(raw[i]))) digits += raw[i++];
    if (i < raw.size() && raw[i] == '.') {
        ++i;
        for (; i < raw.size() && is_ascii_digit(static_cast<unsigned char>(raw[i])); ++i, ++fraction_digits) digits += raw[i];
    }
    if (digits.empty()) return std::nullopt;
    std::int64_t exponent = 0;
    if (i < raw.size() && (raw[i] == 'e' || raw[i] == 'E')) {
        ++i;
        bool exponent_negative = false;
        if (i < raw.size() && (raw[i] == '+' || raw[i] == '-')) exponent_negative = raw[i++] == '-';
        if (i >= raw.size() || !is_ascii_digit(static_cast<unsigned char>(raw[i]))) return std::nullopt;
        // Any exponent past a million decides the same way as a million.
        for (; i < raw.size() && is_ascii_digit(static_cast<unsigned char>(raw[i])); ++i)
            exponent = std::min<std::int64_t>(exponent * 10 + (raw[i] - '0'), 1'000'000);
        if (exponent_negative) exponent = -exponent;
    }
    if (i != raw.size()) return std::nullopt;

    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return 0;
    digits.erase(0, first);
    const std::int64_t shift = exponent - fraction_digits;
    if (shift < 0) {
        const std::size_t drop = static_cast<std::size_t>(-shift);
        if (drop >= digits.size()) return std::nullopt;  // a nonzero value below 1
        if (digits.find_first_not_of('0', digits.size() - drop) != std::string::npos) return std::nullopt;
        digits.resize(digits.size() - drop);
    } else {
        if (static_cast<std::int64_t>(digits.size()) + shift > 19) return std::nullopt;
        digits.append(static_cast<std::size_t>(shift), '0');
    }
    unsigned __int128 magnitude = 0;
    for (char c : digits) magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
    const unsigned __int128 limit = static_cast<unsigned __int128>(INT64_MAX) + (negative ? 1 : 0);
    if (magnitude > limit) return std::nullopt;
    if (negative) return static_cast<std::int64_t>(-static_cast<__int128>(magnitude));
    return static_cast<std::int64_t>(magnitude);
}

const Dimension* dimensioned_kind(const Engine& engine, std::string_view kind) {
    auto it = engine.kinds.find(std::string(kind));
    if (it == engine.kinds.end() || is_dimensionless(it->second.dim)) return nullptr;
    return &it->second.dim;
}

bool unit_fits(const UnitReading& unit, const Dimension& kind) { return same_dimensions(unit.scale.exponents, kind); }

bool number_is_pure(const std::optional<UnitReading>& unit) { return !unit || is_dimensionless(unit->scale.exponents); }

}  // namespace quorin
