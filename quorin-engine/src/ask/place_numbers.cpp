// Free numbers placed by the words around them, and choices by their names.
#include "ask/place.hpp"
#include "base/utf8.hpp"

#include <algorithm>
#include <cstdint>

#include "ask/margin.hpp"
#include "ask/output.hpp"
#include "ask/value_doubts.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

struct FreeNumber {
    std::size_t position;
    std::optional<UnitReading> unit;
    bool percent;
    std::vector<ContextWord> context;
    const WrittenWhole* count_of = nullptr;  // the count of a total it is a number of
};

// The meaning names no particular quantity ("value", "x").
bool meaning_is_generic(const InputDecl& input) {
    for (const auto& w : text_words(input.meaning))
        if (!is_dataset_word(w) && utf8_char_count(w) >= 2) return false;
    return true;
}

}  // namespace

void place_numbers(PlacementState& state) {
    const auto& tokens = state.tokens;
    const auto& weights = state.index.word_weights;
    const auto& inputs = state.capability.inputs;

    // A number of a count of a total ("18 out of 60") is only ever a count.
    const auto count_of = [&](std::size_t p) -> const WrittenWhole* {
        for (const auto& whole : state.shape.wholes)
            if (whole.counts && p >= whole.from && p < whole.to) return &whole;
        return nullptr;
    };
    std::vector<FreeNumber> numbers;
    for (std::size_t p = 0; p < tokens.size(); ++p) {
        if (tokens[p].kind != TokenKind::Number || state.used_tokens[p]) continue;
        if (p > 0 && tokens[p - 1].raw == "^") continue;  // an exponent, as in x^2
        FreeNumber n{p,
                     scan_unit_after(tokens, tokens.size(), p),
                     p + 1 < tokens.size() && tokens[p + 1].raw == "%",
                     {},
                     count_of(p)};
        const std::size_t span = n.percent ? 1 : n.unit ? n.unit->span : 0;
        n.context = value_context_words(tokens, p, span);
        numbers.push_back(std::move(n));
    }

    std::vector<const InputDecl*> columns;
    {
        const WordSet filled = filled_symbols(state.placed_values);
        std::size_t cursor = 0;
        while (const InputDecl* input = next_scalar_input(inputs, cursor, filled)) columns.push_back(input);
    }
    std::vector<WordSet> column_words;
    std::vector<const Dimension*> column_dims;
    for (const InputDecl* input : columns) {
        column_words.push_back(input_word_set(*input));
        column_dims.push_back(dimensioned_kind(state.engine, input->kind));
    }

    // Whether the number may stand for the input at all, whatever the words say.
    auto admissible = [&](const FreeNumber& n, std::size_t c) {
        const Dimension* dim = column_dims[c];
        if (dim ? !(n.unit && unit_fits(*n.unit, *dim)) : !number_is_pure(n.unit)) return false;
        if (columns[c]->type == "integer") return !n.percent && exact_whole_number(tokens[n.position].raw).has_value();
        if (n.count_of) return false;
        // A percentage is a share, never a count or a width ("the 95% half-width is 0.1").
        return !n.percent || takes_a_percentage(*columns[c]);
    };

    std::vector<std::vector<float>> scores(numbers.size(), std::vector<float>(columns.size(), 0.0f));
    for (std::size_t r = 0; r < numbers.size(); ++r)
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (admissible(numbers[r], c)) scores[r][c] = context_score(numbers[r].context, column_words[c], weights);

    MarginAssignment m = assign_by_margin(scores, 1.5f);

    std::vector<std::size_t> missing;
    for (std::size_t c : m.free_columns)
        if (columns[c]->required) missing.push_back(c);

    // One leftover number and one missing input: the number goes there when nothing speaks
    // against it, neither a unit, nor a meaning that names a quantity, nor a result's words.
    if (m.free_rows.size() == 1 && missing.size() == 1) {
        const std::size_t r = m.free_rows.front();
        const std::size_t c = missing.front();
        const FreeNumber& n = numbers[r];
        const InputDecl& input = *columns[c];
        bool lone = true;
        for (float s : scores[r]) lone = lone && s == 0.0f;
        lone = lone && column_dims[c] == nullptr;
        lone = lone && (input.type != "integer" || exact_whole_number(tokens[n.position].raw).has_value());
        lone = lone && (!n.count_of || input.type == "integer");
        lone = lone && (!n.percent || takes_a_percentage(input));
        lone = lone && (!n.unit || is_dimensionless(n.unit->scale.exponents));
        lone = lone && meaning_is_generic(input);
        for (const auto& output : state.capability.outputs) {
            if (!lone) break;
            lone = context_score(n.context, text_word_set(output.meaning), weights) == 0.0f;
        }
        if (lone) {
            m.pairs.emplace_back(r, c);
            m.free_rows.clear();
        }
    }

    // A number said with a word that makes it another quantity is left unplaced.
    std::erase_if(m.pairs, [&](const std::pair<std::size_t, std::size_t>& pair) {
        const FreeNumber& n = numbers[pair.first];
        const std::size_t span = n.percent ? 1 : n.unit ? n.unit->span : 0;
        auto doubt = said_with_doubt(value_context(state), n.position, span, *columns[pair.second]);
        // A pure number in a unit of its own ("30 degrees") is in no unit the input names.
        if (!doubt && !column_dims[pair.second] && n.unit && !n.percent && n.unit->scale.factor != 1.0 &&
            !input_word_set(*columns[pair.second]).contains(fold_word(to_lower(n.unit->text))))
            doubt = "the unit '" + n.unit->text + "' said with " + tokens[n.position].raw + " is not read";
        if (!doubt) return false;
        state.reading.doubts.push_back(std::move(*doubt));
        ++state.reading.unread;
        return true;
    });

    // A run of numbers named after its last number ("4, 6 and 5 quorbles") is placed whole or not at all.
    const auto placed_of_run = [&](const StatedValue& v) {
        return std::count_if(m.pairs.begin(), m.pairs.end(), [&](const auto& pair) {
            const std::size_t p = numbers[pair.first].position;
            return p >= v.run.first && p < v.run.second;
        });
    };
    std::vector<std::size_t> runs_in_part;
    for (const auto& [r, c] : m.pairs) {
        const StatedValue* v = stated_value(state.shape, numbers[r].position);
        if (!v || v->run.first == v->run.second || std::count(runs_in_part.begin(), runs_in_part.end(), v->run.first))
            continue;
        const StatedValue* last = stated_value(state.shape, v->run.second - 1);
        const bool named_after =
            last && std::any_of(last->naming.begin(), last->naming.end(), [&](std::size_t k) { return k > last->at; });
        const auto in_run =
            std::count_if(state.shape.values.begin(), state.shape.values.end(),
                          [&](const StatedValue& o) { return o.at >= v->run.first && o.at < v->run.second; });
        if (named_after && placed_of_run(*v) < in_run) runs_in_part.push_back(v->run.first);
    }
    for (std::size_t first : runs_in_part) {
        const StatedValue* v = stated_value(state.shape, first);
        std::erase_if(m.pairs, [&](const auto& pair) {
            const std::size_t p = numbers[pair.first].position;
            if (p < v->run.first || p >= v->run.second) return false;
            ++state.reading.unread;
            return true;
        });
        std::size_t end = v->run.second;
        while (end > first && tokens[end - 1].kind != TokenKind::Number) --end;
        state.reading.doubts.push_back("'" + written(tokens, v->run.first, end) + "' is one list, read only in part");
    }

    // A number taken for an input while the words around it name a result: say so, keep it.
    for (const auto& [r, c] : m.pairs) {
        const FreeNumber& n = numbers[r];
        const float own = context_score(n.context, column_words[c], weights);
        for (const auto& output : state.capability.outputs) {
            if (context_score(n.context, meaning_and_symbol_words(output.meaning, output.symbol), weights) > own) {
                state.reading.doubts.push_back("the words before " + tokens[n.position].raw +
                                               " describe a result, not " + columns[c]->symbol);
                break;
            }
        }
    }

    for (const auto& [r, c] : m.pairs) {
        const FreeNumber& n = numbers[r];
        const Token& tok = tokens[n.position];
        const InputDecl& input = *columns[c];
        InputValue value;
        if (column_dims[c]) {
            value = InputValue::text(tok.raw + " " + n.unit->text);
        } else if (n.percent && to_lower(input.meaning).find("percent") == std::string::npos) {
            value = InputValue::real(tok.value / 100.0);
        } else if (input.type == "integer") {
            // Exact, never rounded or clamped: admissible() and the lone-number rule only let
            // through a number that a 64-bit integer holds as written.
            value = InputValue::integer(*exact_whole_number(tok.raw));
        } else {
            value = InputValue::real(tok.value);
        }
        state.placed_values.insert_or_assign(input.symbol, std::move(value));
    }
    state.reading.unread += m.free_rows.size();
    // A count of a total whose numbers are not both counts is a ratio, said once.
    const WrittenWhole* said = nullptr;
    for (std::size_t r : m.free_rows)
        if (numbers[r].count_of && numbers[r].count_of != said) {
            said = numbers[r].count_of;
            state.reading.doubts.push_back(said->doubt);
        }
    // A percentage that no input takes is named, not only counted ("step 20%" for a count).
    for (std::size_t r : m.free_rows)
        if (numbers[r].percent &&
            std::none_of(columns.begin(), columns.end(), [&](const InputDecl* c) { return takes_a_percentage(*c); }))
            state.reading.doubts.push_back("'" + written(tokens, numbers[r].position, numbers[r].position + 2) +
                                           "' is a percentage that no input left to fill takes");
}

void place_choices(PlacementState& state) {
    const std::vector<std::string>& pieces = state.shape.pieces;
    std::vector<std::string> folded;
    folded.reserve(pieces.size());
    for (const auto& p : pieces) folded.push_back(fold_word(p));

    auto written_exactly = [&](const std::string& choice) {
        const std::vector<std::string> words = name_words(choice);
        if (words.empty()) return false;
        return std::search(pieces.begin(), pieces.end(), words.begin(), words.end()) != pieces.end();
    };

    const WordSet filled = filled_symbols(state.placed_values);
    std::size_t cursor = 0;
    while (const InputDecl* input = next_choice_input(state.capability.inputs, cursor, filled)) {
        const auto& choices = input->choices;
        std::vector<std::size_t> matched;
        for (std::size_t k = 0; k < choices.size(); ++k)
            if (written_exactly(choices[k])) matched.push_back(k);
        if (matched.empty()) {
            // Folded words, so that "count" finds the choice "counts".
            std::size_t from = 0;
            while (from < choices.size()) {
                const std::vector<std::string> rest(choices.begin() + static_cast<std::ptrdiff_t>(from), choices.end());
                const auto name = find_name_in_words(rest, folded);
                if (!name) break;
                const std::size_t at =
                    from + static_cast<std::size_t>(std::find(rest.begin(), rest.end(), *name) - rest.begin());
                matched.push_back(at);
                from = at + 1;
            }
        }
        if (matched.size() == 1)
            state.placed_values.insert_or_assign(input->symbol, InputValue::text(choices[matched.front()]));
        else if (matched.size() > 1)
            state.reading.doubts.push_back("several values of " + input->symbol + " are written");
    }
}

}  // namespace quorin
