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

namespace {

// The number stage over one state: the free numbers, the number inputs, their scores and the assignment.
class NumberStage {
public:
    explicit NumberStage(PlacementState& state) : state_(state), tokens_(state.tokens) {}

    void run() {
        find_numbers();
        find_columns();
        m_ = assign_by_margin(scores(), 1.5f);
        place_a_lone_number();
        drop_doubted();
        drop_runs_in_part();
        say_result_words();
        place();
        say_unplaced();
    }

private:
    std::size_t span(const FreeNumber& n) const { return n.percent ? 1 : n.unit ? n.unit->span : 0; }

    void find_numbers() {
        // A number of a count of a total ("18 out of 60") is only ever a count.
        const auto count_of = [&](std::size_t p) -> const WrittenWhole* {
            for (const auto& whole : state_.shape.wholes)
                if (whole.counts && p >= whole.from && p < whole.to) return &whole;
            return nullptr;
        };
        for (std::size_t p = 0; p < tokens_.size(); ++p) {
            if (tokens_[p].kind != TokenKind::Number || state_.used_tokens[p]) continue;
            if (p > 0 && tokens_[p - 1].raw == "^") continue;  // an exponent, as in x^2
            FreeNumber n{p,
                         scan_unit_after(tokens_, tokens_.size(), p),
                         p + 1 < tokens_.size() && tokens_[p + 1].raw == "%",
                         {},
                         count_of(p)};
            n.context = value_context_words(tokens_, p, span(n));
            numbers_.push_back(std::move(n));
        }
    }

    void find_columns() {
        const WordSet filled = filled_symbols(state_.placed_values);
        std::size_t cursor = 0;
        while (const InputDecl* input = next_scalar_input(state_.capability.inputs, cursor, filled)) {
            columns_.push_back(input);
            column_words_.push_back(input_word_set(*input));
            column_dims_.push_back(dimensioned_kind(state_.engine, input->kind));
        }
    }

    // Whether the number may stand for the input at all, whatever the words say.
    bool admissible(const FreeNumber& n, std::size_t c) const {
        const Dimension* dim = column_dims_[c];
        if (dim ? !(n.unit && unit_fits(*n.unit, *dim)) : !number_is_pure(n.unit)) return false;
        if (columns_[c]->type == "integer")
            return !n.percent && exact_whole_number(tokens_[n.position].raw).has_value();
        if (n.count_of) return false;
        // A percentage is a share, never a count or a width ("the 95% half-width is 0.1").
        return !n.percent || takes_a_percentage(*columns_[c]);
    }

    const std::vector<std::vector<float>>& scores() {
        scores_.assign(numbers_.size(), std::vector<float>(columns_.size(), 0.0f));
        for (std::size_t r = 0; r < numbers_.size(); ++r)
            for (std::size_t c = 0; c < columns_.size(); ++c)
                if (admissible(numbers_[r], c))
                    scores_[r][c] = context_score(numbers_[r].context, column_words_[c], state_.index.word_weights);
        return scores_;
    }

    // One leftover number and one missing input: the number goes there when nothing speaks against it, neither a
    // unit, nor a meaning that names a quantity, nor a result's words.
    void place_a_lone_number() {
        std::vector<std::size_t> missing;
        for (std::size_t c : m_.free_columns)
            if (columns_[c]->required) missing.push_back(c);
        if (m_.free_rows.size() != 1 || missing.size() != 1) return;
        const std::size_t r = m_.free_rows.front(), c = missing.front();
        const FreeNumber& n = numbers_[r];
        const InputDecl& input = *columns_[c];
        bool lone = std::all_of(scores_[r].begin(), scores_[r].end(), [](float s) { return s == 0.0f; });
        lone = lone && column_dims_[c] == nullptr;
        lone = lone && (input.type != "integer" || exact_whole_number(tokens_[n.position].raw).has_value());
        lone = lone && (!n.count_of || input.type == "integer");
        lone = lone && (!n.percent || takes_a_percentage(input));
        lone = lone && (!n.unit || is_dimensionless(n.unit->scale.exponents));
        lone = lone && meaning_is_generic(input);
        for (const auto& output : state_.capability.outputs) {
            if (!lone) break;
            lone = context_score(n.context, text_word_set(output.meaning), state_.index.word_weights) == 0.0f;
        }
        if (!lone) return;
        m_.pairs.emplace_back(r, c);
        m_.free_rows.clear();
    }

    // A number said with a word that makes it another quantity is left unplaced.
    void drop_doubted() {
        const ValueContext cx = value_context(state_);
        std::erase_if(m_.pairs, [&](const std::pair<std::size_t, std::size_t>& pair) {
            const FreeNumber& n = numbers_[pair.first];
            auto doubt = said_with_doubt(cx, n.position, span(n), *columns_[pair.second]);
            // A pure number in a unit of its own ("30 degrees") is in no unit the input names.
            if (!doubt && !column_dims_[pair.second] && n.unit && !n.percent && n.unit->scale.factor != 1.0 &&
                !column_words_[pair.second].contains(fold_word(to_lower(n.unit->text))))
                doubt = "the unit '" + n.unit->text + "' said with " + tokens_[n.position].raw + " is not read";
            if (!doubt) return false;
            state_.reading.doubts.push_back(std::move(*doubt));
            ++state_.reading.unread;
            return true;
        });
    }

    // A run of numbers named after its last number ("4, 6 and 5 quorbles") is placed whole or not at all.
    void drop_runs_in_part() {
        std::vector<std::size_t> placed;
        for (const auto& [r, c] : m_.pairs) placed.push_back(numbers_[r].position);
        for (std::size_t first : runs_read_in_part(value_context(state_), placed)) {
            const StatedValue* v = stated_value(state_.shape, first);
            std::erase_if(m_.pairs, [&](const auto& pair) {
                const std::size_t p = numbers_[pair.first].position;
                if (p < v->run.first || p >= v->run.second) return false;
                ++state_.reading.unread;
                return true;
            });
            state_.reading.doubts.push_back(run_read_in_part(value_context(state_), first));
        }
    }

    // A number taken for an input while the words around it name a result: say so, keep it.
    void say_result_words() {
        const auto& weights = state_.index.word_weights;
        for (const auto& [r, c] : m_.pairs) {
            const FreeNumber& n = numbers_[r];
            const float own = context_score(n.context, column_words_[c], weights);
            for (const auto& output : state_.capability.outputs)
                if (context_score(n.context, meaning_and_symbol_words(output.meaning, output.symbol), weights) > own) {
                    state_.reading.doubts.push_back("the words before " + tokens_[n.position].raw +
                                                    " describe a result, not " + columns_[c]->symbol);
                    break;
                }
        }
    }

    void place() {
        for (const auto& [r, c] : m_.pairs) {
            const FreeNumber& n = numbers_[r];
            const Token& tok = tokens_[n.position];
            const InputDecl& input = *columns_[c];
            InputValue value;
            if (column_dims_[c]) {
                value = InputValue::text(tok.raw + " " + n.unit->text);
            } else if (n.percent && to_lower(input.meaning).find("percent") == std::string::npos) {
                value = InputValue::real(tok.value / 100.0);
            } else if (input.type == "integer") {
                // Exact, never rounded or clamped: admissible() and the lone-number rule only let through a
                // number that a 64-bit integer holds as written.
                value = InputValue::integer(*exact_whole_number(tok.raw));
            } else {
                value = InputValue::real(tok.value);
            }
            state_.placed_values.insert_or_assign(input.symbol, std::move(value));
        }
    }

    void say_unplaced() {
        state_.reading.unread += m_.free_rows.size();
        // A count of a total whose numbers are not both counts is a ratio, said once.
        const WrittenWhole* said = nullptr;
        for (std::size_t r : m_.free_rows)
            if (numbers_[r].count_of && numbers_[r].count_of != said) {
                said = numbers_[r].count_of;
                state_.reading.doubts.push_back(said->doubt);
            }
        // A percentage that no input takes is named, not only counted ("step 20%" for a count).
        for (std::size_t r : m_.free_rows)
            if (numbers_[r].percent && std::none_of(columns_.begin(), columns_.end(),
                                                    [&](const InputDecl* c) { return takes_a_percentage(*c); }))
                state_.reading.doubts.push_back("'" + written(tokens_, numbers_[r].position, numbers_[r].position + 2) +
                                                "' is a percentage that no input left to fill takes");
    }

    PlacementState& state_;
    const std::vector<Token>& tokens_;
    std::vector<FreeNumber> numbers_;
    std::vector<const InputDecl*> columns_;
    std::vector<WordSet> column_words_;
    std::vector<const Dimension*> column_dims_;
    std::vector<std::vector<float>> scores_;
    MarginAssignment m_;
};

}  // namespace

void place_numbers(PlacementState& state) { NumberStage(state).run(); }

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
