// Form value matching: a typed question against a documented question form.
#include <algorithm>
#include <cmath>
#include <map>

#include "ask/ask.hpp"
#include "ask/forms.hpp"
#include "ask/lists.hpp"
#include "base/textspan.hpp"
#include "core/input.hpp"
#include "core/units.hpp"

namespace quorin {

namespace {

// Below 2^53 (about 9.007e15), so a double holds every whole number of this size exactly and the
// cast to int64 cannot overflow.
constexpr double kMaxWhole = 9e15;

// For an integer input 3.0 becomes 3, while 3.5 is refused rather than rounded.
std::optional<InputValue> whole_or_float(double x, bool integer) {
    if (!std::isfinite(x)) return std::nullopt;
    if (!integer) return InputValue::real(x);
    if (std::trunc(x) != x || std::fabs(x) > kMaxWhole) return std::nullopt;
    return InputValue::integer(static_cast<std::int64_t>(x));
}

// Turns the question's token into the value of one input, as its slot's tag says. Nothing means
// the token does not suit the slot, and match_form then rejects the whole form. `pattern` is the
// form's own token at that position; only the two list cases read it.
std::optional<InputValue> slot_value(const FormInput& in, const Token& pattern, const Token& q) {
    const SlotKind& k = in.slot;
    switch (k.tag) {
        case SlotTag::Number: return whole_or_float(q.value, k.integer);
        case SlotTag::Percent: return InputValue::real(q.value / 100.0);
        case SlotTag::Text: {
            std::string s = q.raw;
            // Leading plus signs go before the minus is added: "+5" becomes "-5". A "-5" becomes
            // "--5", which the loop below reduces to "5".
            if (k.negate) {
                std::size_t b = 0;
                while (b < s.size() && s[b] == '+') ++b;
                s = "-" + s.substr(b);
            }
            // Two minus signs in a row cancel ("--5").
            for (auto d = s.find("--"); d != std::string::npos; d = s.find("--", d)) s.erase(d, 2);
            if (!k.suffix.empty()) s += " " + k.suffix;
            return InputValue::text(std::move(s));
        }
        // The unit is the one the form names, not one read from the question. The factor is
        // applied before the offset: with factor 1 and offset 273.15, 20 becomes 293.15.
        case SlotTag::Unit: {
            auto scale = parse_unit(k.unit);
            if (!scale.ok()) return std::nullopt;
            return InputValue::real(q.value * scale->factor + scale->offset);
        }
        // One number out of a list, counted from 0; a list too short for the index or a nested
        // item refuses the form.
        case SlotTag::Element: {
            auto list = parse_list_text(q.raw);
            if (!list || k.index >= list->size()) return std::nullopt;
            const JsonValue& e = list->items()[k.index];
            if (!e.is_number()) return std::nullopt;
            return whole_or_float(json_number_value(e), k.integer);
        }
        // The question's list must be nested as deeply as the form's, but its length is free: a
        // form with [0.2, 0.8] takes (1, 2, 3), not [[1, 2]].
        case SlotTag::List: {
            auto list = parse_list_text(q.raw);
            if (!list || pattern.kind != TokenKind::Group) return std::nullopt;
            auto plist = parse_list_text(pattern.raw);
            if (!plist || list_depth(*plist) != list_depth(*list)) return std::nullopt;
            return InputValue::json_value(std::move(*list));
        }
        // Parsing only checks the shape here; the value is the text as typed, without its outer
        // brackets. "(1, 2)" gives "1, 2", or "[1, 2]" when the slot asks for brackets.
        case SlotTag::ListText: {
            auto list = parse_list_text(q.raw);
            auto plist = parse_list_text(pattern.raw);
            if (!list || !plist || list_depth(*plist) != list_depth(*list)) return std::nullopt;
            std::string_view t = trim_unicode_white_space(q.raw);
            std::string inner(t.size() >= 2 ? t.substr(1, t.size() - 2) : std::string_view());
            return InputValue::text(k.bracket ? "[" + inner + "]" : inner);
        }
    }
    return std::nullopt;
}

}  // namespace

// Short words and words with a capital after the first letter, such as "kg" or "NaCl"; match_form
// compares these by raw spelling, case included. The scan starts at the second character so that a
// plain capitalised word like "Energy" does not count.
bool is_symbol_token(const Token& t) {
    if (t.kind != TokenKind::Word || is_stop_word(t.text)) return false;
    std::u32string cs = utf8_decode(t.raw);
    if (cs.size() < 3) return true;
    for (std::size_t k = 1; k < cs.size(); ++k)
        if (is_upper_letter(cs[k])) return true;
    return false;
}

// Works on code points, so white space of several bytes is removed as well.
std::string strip_whitespace(std::string_view text) {
    std::string out;
    for (char32_t c : utf8_decode(text))
        if (!is_white_space(c)) utf8_append(out, c);
    return out;
}

// Works in two passes: the first checks every token against the form, the second builds the
// entries in the order of form.inputs. Each non-literal input's position must lie within
// form.tokens, since the second pass indexes with it directly.
std::optional<std::vector<InputEntry>> match_form(const QuestionForm& form, const std::vector<Token>& tokens) {
    if (tokens.size() != form.tokens.size()) return std::nullopt;
    // slot position -> the inputs that read it, in form order
    std::map<std::size_t, std::vector<const FormInput*>> slots;
    // Several inputs may share one position, such as the elements of one list. Literal inputs
    // claim no position, so the words there are still compared.
    for (const auto& in : form.inputs)
        if (!in.literal) slots[in.position].push_back(&in);

    for (std::size_t p = 0; p < tokens.size(); ++p) {
        const Token& P = form.tokens[p];
        const Token& Q = tokens[p];
        auto it = slots.find(p);
        if (it != slots.end()) {
            // At a slot only the token's kind is checked here; whether its value suits the input
            // is left to slot_value.
            if (P.kind != Q.kind) return std::nullopt;
            std::vector<std::size_t> element_indexes;
            for (const FormInput* in : it->second)
                if (in->slot.tag == SlotTag::Element) element_indexes.push_back(in->slot.index);
            // Items no input reads belong to the form's fixed wording and must keep its numbers.
            // If only index 0 of [0.2, 0.8] is read, [0.5, 0.8] matches and [0.5, 0.5] does not.
            if (!element_indexes.empty()) {
                auto pl = parse_list_text(P.raw);
                auto ql = parse_list_text(Q.raw);
                if (!pl || !ql || pl->size() != ql->size()) return std::nullopt;
                for (std::size_t k = 0; k < ql->size(); ++k) {
                    if (!ql->items()[k].is_number()) return std::nullopt;
                    const bool named =
                        std::find(element_indexes.begin(), element_indexes.end(), k) != element_indexes.end();
                    if (!named && !number_lists_agree(pl->items()[k], ql->items()[k])) return std::nullopt;
                }
            }
            continue;
        }
        // Positions past the end of exact_spelling count as not flagged.
        const bool flagged = p < form.exact_spelling.size() && form.exact_spelling[p];
        // The conditional binds last: any one of the three tests selects the raw comparison,
        // otherwise kind and text decide.
        bool same =
            flagged || is_symbol_token(P) || is_symbol_token(Q) ? P.raw == Q.raw : P.kind == Q.kind && P.text == Q.text;
        // Groups may differ in spacing alone, as "(a, b)" and "(a,b)" do.
        if (!same && P.kind == TokenKind::Group && Q.kind == TokenKind::Group)
            same = strip_whitespace(P.text) == strip_whitespace(Q.text);
        if (!same) return std::nullopt;
    }

    std::vector<InputEntry> out;
    out.reserve(form.inputs.size());
    for (const auto& in : form.inputs) {
        if (in.literal) {
            out.push_back(InputEntry{in.name, input_value_from_json(*in.literal)});
            continue;
        }
        auto v = slot_value(in, form.tokens[in.position], tokens[in.position]);
        if (!v) return std::nullopt;
        out.push_back(InputEntry{in.name, std::move(*v)});
    }
    return out;
}

// Strict equality: numbers compare by their text, so 1 and 1.0 differ. Array order counts, the
// order of object members does not.
bool json_equal(const JsonValue& a, const JsonValue& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case JsonKind::Null: return true;
        case JsonKind::Bool: return a.as_bool() == b.as_bool();
        case JsonKind::Number:
        case JsonKind::String: return a.text() == b.text();
        case JsonKind::Array:
            return std::equal(a.items().begin(), a.items().end(), b.items().begin(), b.items().end(), json_equal);
        case JsonKind::Object:
            if (a.size() != b.size()) return false;
            for (const auto& [key, value] : a.members()) {
                const JsonValue* other = b.find(key);
                if (!other || !json_equal(value, *other)) return false;
            }
            return true;
    }
    return false;
}

namespace {

// Lets a list written without brackets be read: "1, 2" is retried as "[1, 2]", and a lone "5"
// becomes a list of one number.
std::optional<JsonValue> text_as_list(const std::string& text) {
    if (auto l = parse_list_text(text)) return l;
    return parse_list_text("[" + text + "]");
}

}  // namespace

bool values_agree(const JsonValue& first, const JsonValue& second, bool quantity) {
    if (quantity) {
        if (!first.is_object() || !second.is_object()) return false;
        const JsonValue* a = first.find("si");
        const JsonValue* b = second.find("si");
        return a && b && numbers_agree(json_number_value(*a), json_number_value(*b), 1e-6);
    }
    switch (first.kind()) {
        case JsonKind::Number:
            if (second.is_number()) return numbers_agree(json_number_value(first), json_number_value(second), 1e-6);
            // The kinds differ here, so this is false: the number 5 does not agree with the text
            // "5".
            return json_equal(first, second);
        case JsonKind::String:
            if (second.is_string()) {
                auto a = text_as_list(first.text());
                auto b = text_as_list(second.text());
                // Only when both texts read as lists are they compared as numbers, which makes "5"
                // agree with "5.0"; otherwise they go token by token.
                if (a && b) return values_agree(*a, *b, false);
                auto ta = tokenize_text(first.text());
                auto tb = tokenize_text(second.text());
                return ta.size() == tb.size() && tokens_agree(ta, tb);
            }
            if (second.is_array()) {
                auto a = text_as_list(first.text());
                return a && values_agree(*a, second, false);
            }
            return json_equal(first, second);
        case JsonKind::Array:
            if (second.is_string()) {
                auto b = text_as_list(second.text());
                // The text is now an array too, so the call ends in the element-by-element case
                // below.
                return b && values_agree(*b, first, false);
            }
            if (second.is_array()) {
                if (first.size() != second.size()) return false;
                for (std::size_t k = 0; k < first.size(); ++k)
                    if (!values_agree(first.items()[k], second.items()[k], false)) return false;
                return true;
            }
            return json_equal(first, second);
        default: return json_equal(first, second);
    }
}

// Number tokens compare by value within 1e-9, tighter than the 1e-6 of values_agree; other tokens
// must match in raw spelling, case included.
bool tokens_agree(const std::vector<Token>& a, const std::vector<Token>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k].kind == TokenKind::Number && b[k].kind == TokenKind::Number) {
            if (!numbers_agree(a[k].value, b[k].value, 1e-9)) return false;
        } else if (a[k].raw != b[k].raw) {
            return false;
        }
    }
    return true;
}

}  // namespace quorin
