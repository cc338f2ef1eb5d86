// Documented question forms: the pack's example questions parsed into patterns with slots,
// each slot kept only when the form's checks show that it reads the documented value back.
#include "ask/forms.hpp"
#include "base/textspan.hpp"
#include "base/utf8.hpp"
#include "core/solve.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

#include "ask/ask.hpp"
#include "ask/lists.hpp"
#include "core/engine.hpp"
#include "core/formula.hpp"
#include "core/input.hpp"

namespace quorin {

namespace {

// Turns one raw example question from the pack into a pattern whose value positions are slots.
// parse_question_form trims the tokens, pairs numbers and lists in the text with the documented
// inputs that they could give, and drops each pairing that is open to doubt. The raw form's
// checks, which are the same question with one token changed, then confirm or contradict what
// remains. Inputs without a confirmed slot become literals. Slot positions count trimmed tokens,
// so a question has to pass through trimmed_tokens before it is matched against the form.
constexpr std::size_t kMaxChecks = 32;

// trimmed_tokens takes the first phrase in this table that fits and then starts again from the
// top, so longer openings are built up from short entries: "can you find the" goes as "can you",
// "find", "the".
const std::array<std::vector<std::string_view>, 19>& lead_phrases() {
    static const std::array<std::vector<std::string_view>, 19> phrases = {{
        {"please"}, {"can", "you"}, {"could", "you"}, {"what", "is"}, {"what", "are"}, {"what's"}, {"whats"},
        {"find"},   {"compute"},    {"calculate"},    {"determine"},  {"evaluate"},    {"give"},   {"get"},
        {"obtain"}, {"tell", "me"}, {"work", "out"},  {"me"},         {"the"},
    }};
    return phrases;
}

// The tolerance absorbs rounding in values derived by a unit factor or a division by 100, which
// need not equal the documented double bit for bit.
bool agree(double a, double b) { return numbers_agree(a, b, 1e-9); }

// A JSON number written as an integer: it reads as a signed or unsigned 64-bit integer.
bool written_as_integer(const JsonValue& v) { return v.as_i64().has_value() || v.as_count().has_value(); }

// One possible pairing of an input with a token. `position` indexes the trimmed pattern, and
// `element` is set only when the input is a single member of a list token, so that several inputs
// may share that token.
struct Candidate {
    std::string name;
    SlotKind slot;
    std::size_t position;
    std::optional<std::size_t> element;
};

// The SI value of a number written with the unit that follows it, for a quantity of this kind.
std::optional<std::pair<double, std::string>> si_of_number(const std::vector<Token>& tokens, std::size_t p,
                                                           const QuantityKind& kind) {
    double x = tokens[p].value;
    auto unit = scan_unit_after(tokens, tokens.size(), p);
    // The offset is left out for a kind that is a difference. With a factor of 1 and an offset of
    // 273.15, as for Celsius, 20 becomes 293.15 as a temperature but stays 20 as a temperature
    // difference.
    if (unit && same_dimensions(unit->scale.exponents, kind.dim)) {
        double t = x * unit->scale.factor + (kind.difference ? 0.0 : unit->scale.offset);
        return std::make_pair(t, unit->text);
    }
    // A dimensionless kind also takes the bare number when the unit after it has other dimensions;
    // the empty text returned then says that no unit belongs to the value. Any other kind needs a
    // fitting unit.
    if (is_dimensionless(kind.dim)) return std::make_pair(x, std::string());
    return std::nullopt;
}

// A missing "si" member and one that gives no finite number both count as no value, so neither can
// pair with a token.
std::optional<double> si_member(const JsonValue& v) {
    const JsonValue* si = json_member(&v, "si");
    if (!si) return std::nullopt;
    const double d = json_number_value(*si);
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

// An exponent's digits ("x^2") are never a value.
bool after_caret(const std::vector<Token>& pattern, std::size_t p) {
    return p > 0 && pattern[p - 1].kind == TokenKind::Symbol && pattern[p - 1].raw == "^";
}

// Collects every pairing without choosing between them: one token may yield candidates for several
// inputs, and one input may be found at several tokens. unique_candidates needs the full set to
// see such conflicts.
void find_candidates(const Engine& engine, const Relation* formula, const std::vector<Token>& pattern,
                     const JsonValue& inputs, std::vector<Candidate>& out) {
    for (std::size_t p = 0; p < pattern.size(); ++p) {
        const Token& t = pattern[p];
        if ((t.kind != TokenKind::Number && t.kind != TokenKind::Group) || after_caret(pattern, p)) continue;
        const auto add = [&](const std::string& name, SlotKind slot, std::optional<std::size_t> element = {}) {
            out.push_back({name, std::move(slot), p, element});
        };
        for (const auto& [name, value] : inputs.members()) {
            // Inputs of a formula are compared in SI units, so "5 km" pairs with a documented
            // 5000. They are quantities with a single value, so a list token gives them nothing.
            if (formula) {
                if (t.kind != TokenKind::Number) continue;
                const Quantity* q = find_quantity(*formula, name);
                const QuantityKind* kind = q ? find_kind(engine, q->kind) : nullptr;
                auto si = si_member(value);
                if (!kind || !si) continue;
                auto reading = si_of_number(pattern, p, *kind);
                if (!reading) continue;
                if (agree(reading->first, *si))
                    add(name, {.tag = SlotTag::Text, .suffix = reading->second});
                else if (agree(-reading->first, *si))
                    add(name, {.tag = SlotTag::Text, .suffix = reading->second, .negate = true});
                continue;
            }
            if (t.kind == TokenKind::Number) {
                if (value.is_number()) {
                    double v = json_number_value(value);
                    // The readings are tried from the plainest on, and the first that agrees wins.
                    // For "5 %", a documented 5 gives a plain number slot and a documented 0.05 a
                    // percent slot; a unit conversion is tried last.
                    if (agree(t.value, v)) {
                        add(name, {.tag = SlotTag::Number, .integer = written_as_integer(value)});
                    } else if (p + 1 < pattern.size() && pattern[p + 1].kind == TokenKind::Symbol &&
                               pattern[p + 1].raw == "%" && agree(t.value / 100.0, v)) {
                        add(name, {.tag = SlotTag::Percent});
                    } else if (auto unit = scan_unit_after(pattern, pattern.size(), p);
                               unit && agree(t.value * unit->scale.factor + unit->scale.offset, v)) {
                        add(name, {.tag = SlotTag::Unit, .unit = unit->text});
                    }
                } else if (value.is_string()) {
                    std::string_view trimmed = trim_unicode_white_space(value.text());
                    auto vt = tokenize_text(trimmed);
                    // A documented text such as "5 m" pairs only when its leading number agrees
                    // with the token and what follows is exactly the unit written after the token.
                    // With no unit in the question, the text has to be the number alone.
                    if (vt.empty() || vt[0].kind != TokenKind::Number || !agree(vt[0].value, t.value)) continue;
                    // The number's length is counted in characters and then turned into bytes, so
                    // the cut cannot fall inside a multibyte character.
                    std::size_t skip = utf8_first_chars(trimmed, utf8_char_count(vt[0].raw)).size();
                    std::string rest(trim_unicode_white_space(trimmed.substr(skip)));
                    auto unit = scan_unit_after(pattern, pattern.size(), p);
                    if (rest == (unit ? unit->text : std::string())) add(name, {.tag = SlotTag::Text, .suffix = rest});
                }
                continue;
            }
            // a Group token
            auto list = parse_list_text(t.raw);
            if (!list) continue;
            if (value.is_string()) {
                std::string_view v = trim_unicode_white_space(value.text());
                // The text may hold a list with or without brackets. "1, 2, 3" is wrapped in
                // brackets only to parse it, and the slot records which spelling the documented
                // value had.
                bool bracket = !v.empty() && v.front() == '[';
                auto vl = bracket ? parse_list_text(v) : parse_list_text("[" + std::string(v) + "]");
                if (vl && number_lists_agree(*list, *vl)) add(name, {.tag = SlotTag::ListText, .bracket = bracket});
            } else if (value.is_array()) {
                if (number_lists_agree(*list, value)) add(name, {.tag = SlotTag::List});
            } else if (value.is_number()) {
                double v = json_number_value(value);
                // Each agreeing member adds its own candidate. In [3, 5] a documented 5 gives
                // index 1; in [5, 5] it gives indices 0 and 1, and unique_candidates then drops
                // both because they carry the same name.
                for (std::size_t k = 0; k < list->size(); ++k) {
                    const JsonValue& e = list->items()[k];
                    if (e.is_number() && agree(json_number_value(e), v))
                        add(name, {.tag = SlotTag::Element, .integer = written_as_integer(value), .index = k}, k);
                }
            }
        }
    }
}

// Keeps a candidate only when nothing competes with it. Each one is compared with the whole input
// list, not with those kept so far, so both sides of a conflict go and the order of the candidates
// does not matter.
std::vector<Candidate> unique_candidates(const std::vector<Candidate>& all, const std::vector<Token>& pattern) {
    std::vector<Candidate> kept;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Candidate& c = all[i];
        bool unique = true;
        for (std::size_t j = 0; j < all.size() && unique; ++j) {
            if (i == j) continue;
            const Candidate& o = all[j];
            // Two candidates may share a token only as different members of one list. A number
            // that fits two inputs is dropped for both, since the documented values cannot tell
            // which of them it states.
            if (o.position == c.position) {
                bool both_elements = c.slot.tag == SlotTag::Element && o.slot.tag == SlotTag::Element;
                if (!both_elements || c.element == o.element) unique = false;
            }
            if (o.name == c.name) unique = false;
        }
        // A value written twice in the question is ambiguous even if the other place produced no
        // candidate. In "3 successes in 3 trials" neither 3 becomes a slot. Exponent digits do not
        // count as a second place.
        const Token& t = pattern[c.position];
        for (std::size_t q = 0; q < pattern.size() && unique; ++q) {
            if (q == c.position || pattern[q].kind == TokenKind::Symbol || after_caret(pattern, q)) continue;
            if (pattern[q].kind == t.kind && pattern[q].text == t.text) unique = false;
        }
        if (unique) kept.push_back(c);
    }
    return kept;
}

// A value read as text, for a quantity of a formula form, as the object {"si": x}.
JsonValue formula_value(const Engine& engine, const Relation& formula, const std::string& name, JsonValue value) {
    if (!value.is_string()) return value;
    const Quantity* q = find_quantity(formula, name);
    const QuantityKind* kind = q ? find_kind(engine, q->kind) : nullptr;
    if (!kind) return value;
    auto ts = tokenize_text(value.text());
    // Text that cannot be read as a quantity of this kind is returned unchanged instead of
    // failing; the caller's comparison then decides. A readable "5 km" becomes {"si": 5000}.
    if (ts.empty() || ts[0].kind != TokenKind::Number) return value;
    auto si = si_of_number(ts, 0, *kind);
    if (!si) return value;
    JsonValue obj = JsonValue::object();
    obj.add("si", json_number_from_double(si->first));
    return obj;
}

}  // namespace

std::vector<Token> trimmed_tokens(const std::vector<Token>& tokens) {
    const auto is_word = [](std::string_view w, const Token& t) { return t.kind == TokenKind::Word && t.text == w; };
    std::size_t start = 0;
    for (;;) {
        const auto lead = std::find_if(lead_phrases().begin(), lead_phrases().end(), [&](const auto& phrase) {
            // The strict comparison leaves at least one token after a phrase is cut, so a question
            // that is only "what is" keeps both words. It also keeps the subtraction from
            // wrapping, as `start` stays within the tokens.
            return tokens.size() - start > phrase.size() &&
                   std::equal(phrase.begin(), phrase.end(), tokens.begin() + static_cast<std::ptrdiff_t>(start),
                              is_word);
        });
        if (lead == lead_phrases().end()) break;
        start += lead->size();
    }
    std::size_t end = tokens.size();
    // Several closing marks in a row are all removed. The result can be empty when nothing but
    // such marks follows the lead phrases.
    while (end > start && tokens[end - 1].kind == TokenKind::Symbol &&
           (tokens[end - 1].raw == "." || tokens[end - 1].raw == "?" || tokens[end - 1].raw == "!"))
        --end;
    return std::vector<Token>(tokens.begin() + static_cast<std::ptrdiff_t>(start),
                              tokens.begin() + static_cast<std::ptrdiff_t>(end));
}

// Gives nothing when the raw form lacks what it needs, so a malformed example is left out instead
// of being matched in part.
std::optional<QuestionForm> parse_question_form(const Engine& engine, const JsonValue& raw) {
    const JsonValue* q = raw.find("q");
    if (!raw.is_object() || !q || !q->is_string()) return std::nullopt;
    QuestionForm form;
    form.tokens = trimmed_tokens(tokenize_text(q->text()));
    form.exact_spelling.assign(form.tokens.size(), false);
    const JsonValue* outcome = raw.find("outcome");
    form.outcome = outcome && outcome->is_string() ? outcome->text() : std::string();
    // A form with any outcome other than solved carries only its tokens and outcome: key, inputs
    // and target stay empty, and callers must look at the outcome first.
    if (form.outcome != outcome::kSolved) return form;

    const JsonValue* key = raw.find("key");
    const JsonValue* inputs = raw.find("inputs");
    if (!key || !key->is_string() || key->text().empty() || !inputs || !inputs->is_object()) return std::nullopt;
    form.key = key->text();
    const Relation* formula = find_formula(engine.formulas, form.key);

    std::vector<Candidate> all;
    find_candidates(engine, formula, form.tokens, *inputs, all);
    std::map<std::string, Candidate> slots;
    // Names are already unique here, so the emplace drops nothing.
    for (auto& c : unique_candidates(all, form.tokens)) slots.emplace(c.name, c);

    // A formula slot reads text ("5 m"); the documented values are {"si": ...} objects.
    auto as_compared = [&](const std::string& name, JsonValue v) {
        return formula ? formula_value(engine, *formula, name, std::move(v)) : v;
    };

    std::set<std::string> confirmed, contradicted;
    const JsonValue* checks = raw.find("checks");
    if (checks && checks->is_array()) {
        std::size_t examined = 0;
        for (const auto& check : checks->items()) {
            // Malformed or unsuitable checks count towards the limit too, which bounds the work
            // for one form.
            if (examined++ == kMaxChecks) break;
            const JsonValue* cq = check.find("q");
            const JsonValue* ci = check.find("inputs");
            if (!check.is_object() || !cq || !cq->is_string() || !ci || !ci->is_object()) continue;
            auto ct = trimmed_tokens(tokenize_text(cq->text()));
            // A check is evidence only if it has as many tokens as the form and differs in exactly
            // one. With two changes it would be unclear which token moved which input.
            if (ct.size() != form.tokens.size()) continue;
            std::optional<std::size_t> diff;
            std::size_t ndiff = 0;
            for (std::size_t p = 0; p < ct.size(); ++p)
                if (ct[p].raw != form.tokens[p].raw) {
                    ++ndiff;
                    diff = p;
                }
            if (ndiff != 1) continue;
            // More than one slot can sit at the changed token only when all of them are members of
            // the same list.
            std::vector<const Candidate*> at;
            for (const auto& [name, c] : slots)
                if (c.position == *diff) at.push_back(&c);
            if (at.empty()) continue;

            // The inputs that the check really changed, including those present on one side only.
            std::set<std::string> changed;
            for (const auto& [name, value] : inputs->members()) {
                const JsonValue* other = ci->find(name);
                if (!other || !values_agree(value, *other, formula != nullptr)) changed.insert(name);
            }
            for (const auto& [name, value] : ci->members())
                if (!inputs->find(name)) changed.insert(name);

            // The slot, read alone from the check's question, gives the check's own value.
            const auto reads_back = [&](const Candidate* c) {
                const JsonValue* expected = ci->find(c->name);
                if (!changed.count(c->name) || !expected) return false;
                QuestionForm one = form;  // no inputs yet, and no spelling is held exact
                one.inputs.push_back(FormInput{c->name, std::nullopt, c->slot, c->position});
                auto read = match_form(one, ct);
                if (!read || read->empty()) return false;
                JsonValue got = as_compared(c->name, input_value_to_json(read->front().value));
                return values_agree(got, *expected, formula != nullptr);
            };
            // The slots at the changed token must account for all changed inputs, no more and no
            // fewer. If 12 becomes 15 and `n` follows, the slot is confirmed; if a second input
            // moves as well, the counts are 1 and 2 and the slot is contradicted.
            const bool ok = at.size() == changed.size() && std::all_of(at.begin(), at.end(), reads_back);
            for (const Candidate* c : at) (ok ? confirmed : contradicted).insert(c->name);
        }
    }
    // A slot needs one confirming check and no contradicting one. A solved form without usable
    // checks therefore has no slots and gives its documented values as literals.
    std::erase_if(slots,
                  [&](const auto& slot) { return !confirmed.count(slot.first) || contradicted.count(slot.first); });

    for (const auto& [name, value] : inputs->members()) {
        auto it = slots.find(name);
        if (it != slots.end()) {
            form.inputs.push_back(FormInput{name, std::nullopt, it->second.slot, it->second.position});
            continue;
        }
        // A formula literal is stored as the bare SI number, not as its object. One input without
        // such a number rejects the whole form, because it would otherwise be read with a value
        // missing.
        if (formula) {
            const JsonValue* si = json_member(&value, "si");
            if (!si || !si->is_number()) return std::nullopt;
            form.inputs.push_back(FormInput{name, *si, {}, 0});
        } else {
            form.inputs.push_back(FormInput{name, value, {}, 0});
        }
    }

    // The slot stores the unit as documented, so the tokens that spell it are marked as exact: mW
    // and MW differ only in case but by a factor of a billion. Slots without a unit mark nothing.
    for (const auto& in : form.inputs) {
        if (in.literal) continue;
        bool texty = (in.slot.tag == SlotTag::Text && !in.slot.suffix.empty()) ||
                     (in.slot.tag == SlotTag::Unit && !in.slot.unit.empty());
        if (!texty) continue;
        if (auto unit = scan_unit_after(form.tokens, form.tokens.size(), in.position))
            for (std::size_t k = 1; k <= unit->span && in.position + k < form.tokens.size(); ++k)
                form.exact_spelling[in.position + k] = true;
    }

    const JsonValue* target = raw.find("target");
    if (target && target->is_string()) form.target = target->text();
    return form;
}

}  // namespace quorin
