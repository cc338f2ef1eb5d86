// Values written with their input's symbol: "alpha = 2", "n: 20", "criterion = maximin".
#include "ask/place.hpp"

#include <cmath>
#include <cstdint>

#include "ask/lists.hpp"
#include "ask/value_doubts.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

const InputDecl* input_by_lower_symbol(const Capability& capability, std::string_view lower) {
    for (const auto& input : capability.inputs)
        if (to_lower(input.symbol) == lower) return &input;
    return nullptr;
}

// A word value stands alone: it ends the question or its clause, or "and" follows it.
bool word_value_ends_there(const std::vector<Token>& tokens, std::size_t v) {
    if (v + 1 >= tokens.size()) return true;
    const Token& next = tokens[v + 1];
    const std::string& r = next.raw;
    return r == "!" || r == "," || r == "." || r == ";" || r == "?" || next.text == "and";
}

// An integer input takes the number as a Float, as any number input does, while the double is
// the written number. Where the double rounded it ("9007199254740993", "4503599627370496.5")
// coercion would take the rounded whole number without a word: the exact whole number is given
// instead, or nothing, and the number is left free.
std::optional<InputValue> integer_input_value(const Token& tok) {
    const double x = tok.value;
    const auto exact = exact_whole_number(tok.raw);
    if (exact) {
        // The cast is defined on [-2^63, 2^63); a double outside it is not the written int64.
        if (x >= -9223372036854775808.0 && x < 9223372036854775808.0 && static_cast<std::int64_t>(x) == *exact)
            return InputValue::real(x);
        return InputValue::integer(*exact);
    }
    // Not whole as written, or past the 64-bit range: the Float lets coercion refuse it, unless
    // the double came out whole within the range coercion takes.
    if (std::trunc(x) == x && std::fabs(x) <= 9007199254740992.0) return std::nullopt;
    return InputValue::real(x);
}

bool is_scalar_type(std::string_view type) { return type.empty() || type == "integer" || type == "number"; }

// The value the token at v gives the input, or nothing (a doubt may say why).
std::optional<InputValue> symbol_value(PlacementState& state, const InputDecl& input, std::size_t v) {
    const auto& tokens = state.tokens;
    const Token& tok = tokens[v];
    switch (tok.kind) {
        case TokenKind::Word:
            if (input.type != "choice" && input.type != "text") return std::nullopt;
            if (word_value_ends_there(tokens, v)) return InputValue::text(tok.raw);
            state.reading.doubts.push_back(input.symbol + " is written as an expression this reader does not read");
            return std::nullopt;
        case TokenKind::Number: {
            if (!is_scalar_type(input.type)) return std::nullopt;
            const auto unit = scan_unit_after(tokens, tokens.size(), v);
            if (const Dimension* dim = dimensioned_kind(state.engine, input.kind)) {
                if (!unit || !unit_fits(*unit, *dim)) {
                    state.reading.doubts.push_back(input.symbol + " needs a unit of its kind");
                    return std::nullopt;
                }
                for (std::size_t k = v + 1; k <= v + unit->span && k < tokens.size(); ++k) state.used_tokens[k] = true;
                return InputValue::text(tok.raw + " " + unit->text);
            }
            if (!number_is_pure(unit)) {
                state.reading.doubts.push_back(input.symbol + " is a pure number, but a unit is written after it");
                return std::nullopt;
            }
            if (v + 1 < tokens.size() && tokens[v + 1].raw == "%") {
                // A percentage is a share, never a count or a width ("trials: 90%").
                if (!takes_a_percentage(input)) return std::nullopt;
                state.used_tokens[v + 1] = true;
                return InputValue::real(tok.value / 100.0);
            }
            if (input.type == "integer") return integer_input_value(tok);
            return InputValue::real(tok.value);
        }
        case TokenKind::Group:
            if (is_scalar_type(input.type)) return std::nullopt;
            if (auto list = parse_list_text(tok.raw)) return InputValue::json_value(std::move(*list));
            return std::nullopt;
        case TokenKind::Symbol: break;
    }
    return std::nullopt;
}

}  // namespace

void place_symbol_values(PlacementState& state) {
    const auto& tokens = state.tokens;
    if (tokens.size() < 3) return;
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word) continue;
        const std::string& sep = tokens[i + 1].raw;
        if (sep != "=" && sep != ":") continue;
        const std::size_t v = i + 2;
        const InputDecl* input = input_by_lower_symbol(state.capability, tokens[i].text);
        if (!input) {
            // Another capability's input: the value is this reading's loss, not a free number.
            const TokenKind k = tokens[v].kind;
            if (state.index.input_symbols.contains(tokens[i].text) &&
                (k == TokenKind::Number || k == TokenKind::Group)) {
                state.used_tokens[v] = true;
                ++state.reading.unread;
            }
            continue;
        }
        if (state.used_tokens[v]) continue;  // a piece of a larger written quantity
        auto value = symbol_value(state, *input, v);
        if (!value) continue;
        // A value written with its symbol is qualified like any other ("odds = 4 against").
        const std::size_t span = v + 1 < tokens.size() && tokens[v + 1].raw == "%" ? 1 : 0;
        if (tokens[v].kind != TokenKind::Word)
            if (auto doubt = said_with_doubt(value_context(state), v, span, *input)) {
                state.reading.doubts.push_back(std::move(*doubt));
                ++state.reading.unread;
                for (std::size_t k = i; k <= v; ++k) state.used_tokens[k] = true;
                continue;
            }
        auto [it, fresh] = state.placed_values.try_emplace(input->symbol, *value);
        if (!fresh) {
            state.reading.doubts.push_back(input->symbol + " is given twice");
            it->second = std::move(*value);
        }
        for (std::size_t k = i; k <= v; ++k) state.used_tokens[k] = true;
    }
}

}  // namespace quorin
