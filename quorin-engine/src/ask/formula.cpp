// The formula reader. A formula capability is solved for whichever quantity is asked, so the
// reader must find that quantity from the wording (the pack's labels), place the stated numbers
// by their units and nearby words, and report the wording it cannot handle as doubts instead of
// guessing.
#include "ask/formula.hpp"
#include "base/utf8.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "ask/lists.hpp"
#include "ask/margin.hpp"
#include "core/engine.hpp"
#include "runtime/number_text.hpp"

namespace quorin {

namespace {

// Reads a question as a formula to be solved for the asked quantity. The facts of the question are
// gathered once: its words, stated numbers with units, situation tags and the label of what is
// asked. Each of the leading ranked entries is then tried against these facts: the label picks the
// target, the numbers are spread over the other quantities by dimension and nearby words, and
// implied values fill gaps. What stays open becomes a need or a doubt of the reading. An entry
// that cannot place every stated number, or whose target is unclear, gives no reading.
constexpr std::size_t kMaxFormulaEntries = 40;
// Handed to assign_by_margin with the scores built in read_capability, where being the only given
// of a fitting dimension adds 1. Changing either number shifts how clear a placement has to be.
constexpr float kFormulaMargin = 1.25f;

// Falls back to one shared null value, so callers can chain a lookup on the result without a null
// check. A found member is returned by reference and lives only as long as the object.
const JsonValue& member_of(const JsonValue& object, std::string_view key) {
    static const JsonValue null_value;
    if (!object.is_object()) return null_value;
    const JsonValue* v = object.find(key);
    return v != nullptr ? *v : null_value;
}

// An absent member and one that is not a string both read as empty, so callers that must tell them
// apart have to look at the member itself.
std::string string_member(const JsonValue& object, std::string_view key) {
    const JsonValue& v = member_of(object, key);
    return v.is_string() ? v.text() : std::string();
}

// The run has to appear unbroken and in order. An empty run is refused because std::search finds
// it at the start of any sequence, and a phrase without words would then match every question.
bool contains_run(const std::vector<std::string>& words, const std::vector<std::string>& run) {
    return !run.empty() && std::search(words.begin(), words.end(), run.begin(), run.end()) != words.end();
}

bool phrase_occurs(std::string_view phrase, const std::vector<std::string>& words) {
    return contains_run(words, name_words(phrase));
}

// A long one-word phrase such as "downward" also matches the words it begins ("downwards").
bool prefix_occurs(std::string_view phrase, const std::vector<std::string>& words) {
    const std::vector<std::string> pw = name_words(phrase);
    // The length limit keeps short stems from matching unrelated words. "downward" has 8 letters
    // and is tried; a stem of 5 letters matches only as a whole word, through phrase_occurs.
    if (pw.size() != 1 || pw[0].size() < 6) return false;
    const std::string& stem = pw[0];
    return std::any_of(words.begin(), words.end(),
                       [&](const std::string& w) { return w.size() >= stem.size() && w.starts_with(stem); });
}

std::string unread_wording_note(std::string_view phrase) {
    return "the wording '" + std::string(phrase) + "' is not read by this reader";
}

// A JSON number as a double; one too large for a double reads as an infinity, as float() would.
double json_number(const JsonValue& v) {
    if (!v.is_number()) return std::numeric_limits<double>::quiet_NaN();
    if (auto x = v.as_f64()) return *x;
    return std::strtod(v.text().c_str(), nullptr);
}

// A label phrase with the kind and role of quantity it names, copied out of the engine's table so
// that it can be sorted.
struct Label {
    std::string phrase;
    std::string kind;
    std::string role;
};

// The fixed order makes read_label independent of how the engine's table is iterated: among
// equally long labels the first one supplies the label words, and so affects which words remain.
std::vector<Label> sorted_labels(const Engine& engine) {
    std::vector<Label> labels;
    labels.reserve(engine.labels.size());
    for (const auto& [phrase, pair] : engine.labels) labels.push_back({phrase, pair.first, pair.second});
    std::sort(labels.begin(), labels.end(), [](const Label& a, const Label& b) {
        return std::tie(a.phrase, a.kind, a.role) < std::tie(b.phrase, b.kind, b.role);
    });
    return labels;
}

void read_phrase_notes(const JsonValue& terms, FormulaFacts& f) {
    for (const JsonValue& e : member_of(terms, "unsupported").items())
        if (e.is_string() && phrase_occurs(e.text(), f.question_words))
            f.notes.push_back(unread_wording_note(e.text()));
    // These two lists also match by prefix, while the unsupported wordings above must occur as
    // whole words.
    for (std::string_view key : {"sign", "refine"}) {
        for (const JsonValue& e : member_of(terms, key).items()) {
            if (!e.is_string()) continue;
            if (phrase_occurs(e.text(), f.question_words) || prefix_occurs(e.text(), f.question_words))
                f.notes.push_back(unread_wording_note(e.text()));
        }
    }
    // A context phrase is understood wording, so it adds a tag and no note. The tags later decide
    // which formulas apply and which defaults hold.
    for (const JsonValue& e : member_of(terms, "context").items()) {
        if (!e.is_object()) continue;
        if (phrase_occurs(string_member(e, "phrase"), f.question_words)) f.context_tags.insert(string_member(e, "tag"));
    }
}

void read_stated_quantities(const std::vector<Token>& tokens, FormulaFacts& f) {
    std::size_t p = 0;
    while (p < tokens.size()) {
        const Token& t = tokens[p];
        // The digits of an exponent ("m/s^2" written apart, "10^3") are no quantity of their own.
        const bool after_caret = p > 0 && tokens[p - 1].raw == "^";
        if (t.kind == TokenKind::Number && !after_caret) {
            StatedQuantity s;
            s.text = t.raw;
            std::size_t span = 0;
            // The unit is joined to the number as text, and its dimensions are kept apart for the
            // placement. Without a unit the dimension keeps its initial value.
            if (auto u = scan_unit_after(tokens, tokens.size(), p)) {
                s.text += ' ';
                s.text += u->text;
                s.dimension = u->scale.exponents;
                span = u->span;
            }
            s.context = value_context_words(tokens, p, span);
            f.stated.push_back(std::move(s));
            // Steps over the unit as well as the number, so that digits inside the unit are not
            // taken for another quantity. A unit spanning 3 tokens moves the position by 4.
            p += span + 1;
        } else {
            // A quantity of a formula takes one number, so a list is not placed anywhere; the note
            // turns up as a doubt in each reading.
            if (t.kind == TokenKind::Group) f.notes.emplace_back("a list of values");
            ++p;
        }
    }
}

// A stated quantity can itself reveal the situation: a number with the dimensions of a listed kind
// sets that kind's tag. Dimensionless kinds are skipped, since a plain number says nothing about
// the situation.
void read_kind_tags(const Engine& engine, const JsonValue& terms, FormulaFacts& f) {
    for (const auto& [kind_name, tag] : member_of(terms, "kind_tags").members()) {
        const QuantityKind* kind = find_kind(engine, kind_name);
        if (kind == nullptr || is_dimensionless(kind->dim)) continue;
        const bool stated = std::any_of(f.stated.begin(), f.stated.end(), [&](const StatedQuantity& s) {
            return same_dimensions(s.dimension, kind->dim);
        });
        if (stated) f.context_tags.insert(tag.is_string() ? tag.text() : std::string());
    }
    // Looks at the tags from the context phrases and from the stated kinds, so it has to run after
    // both have been added.
    for (const JsonValue& e : member_of(terms, "role_default_tags").items())
        if (e.is_string() && f.context_tags.contains(e.text()))
            f.notes.emplace_back("the wording sets which state a stated quantity belongs to");
}

void read_asked_words(const std::vector<Token>& tokens, FormulaFacts& f) {
    const auto verb = find_question_verb(tokens).first;
    // "how" is put in front so that labels beginning with it can match as a run of asked words.
    if (verb < tokens.size() && tokens[verb].text == "how") f.asked_words.emplace_back("how");
    // Hyphenated words are split so that their parts can match a label word by word: "half-life"
    // gives "half" and "life".
    for (const std::string& head : asked_phrase(tokens))
        for (auto piece : split_on(head, '-'))
            if (!piece.empty()) f.asked_words.emplace_back(piece);
    // The words are kept in two forms. The list holds them in order and unfolded, for finding
    // labels; the set holds them folded and without stop words, for counting overlaps.
    for (const std::string& w : f.asked_words) {
        std::string folded = fold_word(w);
        if (!is_stop_word(folded)) f.asked_set.insert(std::move(folded));
    }
}

// The longest label found in the asked words names the asked quantity; two equally long
// labels that disagree name none.
void read_label(const std::vector<Label>& labels, FormulaFacts& f) {
    std::size_t best_length = 0;
    const Label* best = nullptr;
    std::vector<std::string> best_words;
    bool ambiguous = false;
    for (const Label& label : labels) {
        std::vector<std::string> words = name_words(label.phrase);
        // Labels as long as the best one still pass, because they can reveal a disagreement.
        // Shorter ones cannot, so "velocity" does not disturb "initial velocity".
        if (words.empty() || words.size() < best_length || words.size() > f.asked_words.size()) continue;
        if (!contains_run(f.asked_words, words)) continue;
        // The first match always enters here, as its length exceeds 0, so `best` is set before the
        // other branch uses it. A longer label also clears an ambiguity found among shorter ones.
        if (words.size() > best_length) {
            best = &label;
            best_length = words.size();
            best_words = std::move(words);
            ambiguous = false;
        } else if (label.kind != best->kind || label.role != best->role) {
            ambiguous = true;
        }
    }
    if (best != nullptr && !ambiguous) f.label = std::make_pair(best->kind, best->role);
    if (best != nullptr)
        for (const std::string& w : best_words) f.label_words.insert(fold_word(w));
    // What was asked beyond the label. The sort fixes which word read_capability reports, since it
    // names only the first that does not fit.
    f.remaining_asked = new_words(f.asked_set, f.label_words);
    std::sort(f.remaining_asked.begin(), f.remaining_asked.end());
}

// A default counts only while none of the tags that cancel it is set; a quantity without a default
// never holds one.
bool holds_default(const Quantity& q, const WordSet& tags) {
    if (!q.default_value) return false;
    return std::none_of(q.default_value->unless.begin(), q.default_value->unless.end(),
                        [&](const std::string& u) { return tags.contains(u); });
}

// The quantity the label asks for; several that fit are told apart by their descriptions.
const Quantity* choose_target(const Relation& r, const FormulaFacts& f) {
    // The label must be set, which read_capability checks first. A "plain" role accepts a quantity
    // of any role, while any other role has to be equal.
    const auto& [kind, role] = *f.label;
    std::vector<const Quantity*> candidates;
    for (const Quantity& q : r.quantities)
        if (q.kind == kind && (role == "plain" || q.role == role)) candidates.push_back(&q);
    if (candidates.empty()) return nullptr;
    if (candidates.size() == 1) return candidates.front();
    const Quantity* best = nullptr;
    std::size_t best_score = 0;
    bool tied = false;
    for (const Quantity* q : candidates) {
        const std::size_t score = shared_word_count(f.asked_set, text_word_set(q->desc));
        // Only a strictly higher score clears a tie: scores of 2, 2 and 3 choose the third, while
        // 2, 3 and 3 choose none.
        if (best == nullptr || score > best_score) {
            best = q;
            best_score = score;
            tied = false;
        } else if (score == best_score) {
            tied = true;
        }
    }
    // Without a shared word the choice would rest on the order of the quantities alone, so no
    // target is named.
    if (best_score == 0 || tied) return nullptr;
    return best;
}

void read_capability(const Engine& engine, const CapabilityIndex& index, const ScoredEntry& entry,
                     const FormulaFacts& f, const std::vector<Label>& labels, std::vector<Reading>& out) {
    const std::string& key = index.entries[entry.position].key;
    const Relation* rel = find_formula(engine.formulas, key);
    if (rel == nullptr || !f.label) return;
    const Relation& r = *rel;
    const Quantity* target = choose_target(r, f);
    if (target == nullptr) return;

    Reading reading;
    reading.key = r.key;
    reading.target = target->name;
    reading.score = entry.score;

    // An unstated requirement only casts doubt on the reading, as the question may have left it
    // out. An excluded situation that is stated rules the formula out altogether.
    for (const std::string& situation : r.requires_)
        if (!f.context_tags.contains(situation))
            reading.doubts.push_back("the situation '" + underscores_to_blanks(situation) + "' is not stated");
    for (const std::string& situation : r.excludes)
        if (f.context_tags.contains(situation)) return;

    std::vector<const Quantity*> givens;
    for (const Quantity& q : r.quantities)
        if (q.name != target->name) givens.push_back(&q);

    // Each given's kind, resolved once; a kind the engine lacks scores nothing.
    std::vector<const QuantityKind*> given_kinds;
    // Runs parallel to `givens`, like the kinds. A given is described by its own text and by every
    // label for its kind and role, so the question may use either wording.
    std::vector<WordSet> given_words;
    for (const Quantity* g : givens) {
        given_kinds.push_back(find_kind(engine, g->kind));
        WordSet words = text_word_set(g->desc);
        for (const Label& label : labels)
            if (label.kind == g->kind && label.role == g->role) add_text_words(words, label.phrase);
        given_words.push_back(std::move(words));
    }

    // One row for each stated number and one column for each given. Pairs with different
    // dimensions keep a score of 0.
    std::vector<std::vector<float>> scores(f.stated.size(), std::vector<float>(givens.size(), 0.0f));
    for (std::size_t s = 0; s < f.stated.size(); ++s) {
        const StatedQuantity& stated = f.stated[s];
        auto fits = [&](std::size_t g) {
            return given_kinds[g] != nullptr && same_dimensions(given_kinds[g]->dim, stated.dimension);
        };
        std::size_t fitting = 0;
        for (std::size_t g = 0; g < givens.size(); ++g)
            if (fits(g)) ++fitting;
        // The only given of a stated number's dimension takes it even without words around it.
        const float unique_bonus = fitting == 1 ? 1.0f : 0.0f;
        for (std::size_t g = 0; g < givens.size(); ++g)
            if (fits(g))
                scores[s][g] = context_score(stated.context, given_words[g], index.word_weights) + unique_bonus;
    }
    const MarginAssignment assignment = assign_by_margin(scores, kFormulaMargin);
    // A stated number that found no place drops the entry, so no reading silently ignores a number
    // from the question.
    if (!assignment.free_rows.empty()) return;

    std::unordered_map<std::string, InputValue> values;
    for (const auto& [s, g] : assignment.pairs) values.emplace(givens[g]->name, InputValue::text(f.stated[s].text));

    if (!givens.empty()) {
        // Stated numbers are placed first, so an implied value never replaces one. Each entry
        // fills at most one given, and a filled given is no longer free for the next entry.
        for (const JsonValue& e : member_of(engine.terms, "implied").items()) {
            if (!e.is_object() || !phrase_occurs(string_member(e, "phrase"), f.question_words)) continue;
            const std::string kind = string_member(e, "kind");
            std::string role = string_member(e, "role");
            // An entry without a role stands for "plain", which here has to equal the given's
            // role; it is not the wildcard that it is in choose_target.
            if (!member_of(e, "role").is_string()) role = "plain";
            const auto free_given = std::find_if(givens.begin(), givens.end(), [&](const Quantity* g) {
                return g->kind == kind && g->role == role && !values.contains(g->name);
            });
            if (free_given == givens.end()) continue;
            // The implied value is written as number and unit, the same form that a stated
            // quantity has, so both kinds of input are handed on alike.
            const std::string text = float_repr(json_number(member_of(e, "value"))) + " " + string_member(e, "unit");
            values.emplace((*free_given)->name, InputValue::text(text));
        }
        // A given with a valid default is not reported as needed, but the default is not written
        // into the inputs either.
        for (const Quantity* g : givens)
            if (!values.contains(g->name) && !holds_default(*g, f.context_tags)) reading.needs.push_back(g->name);
    }

    // Walks the relation and not the map, so the inputs come in the relation's order instead of an
    // unspecified one.
    for (const Quantity& q : r.quantities)
        if (auto it = values.find(q.name); it != values.end()) reading.inputs.push_back({q.name, it->second});

    reading.doubts.insert(reading.doubts.end(), f.notes.begin(), f.notes.end());
    WordSet target_words = text_word_set(target->desc);
    extend_split_folded(target_words, target->kind, '_');
    extend_split_folded(target_words, target->role, '_');
    // Words from the target's description, kind or role are accounted for; a kind named
    // "kinetic_energy" covers both "kinetic" and "energy". One unexplained word is enough to doubt
    // the reading, so the loop stops there.
    for (const std::string& w : f.remaining_asked) {
        if (target_words.contains(w) || is_dataset_word(w)) continue;
        reading.doubts.push_back("the asked '" + w + "' is not part of " + target->name);
        break;
    }
    out.push_back(std::move(reading));
}

// The order of these steps matters: the kind tags need the stated quantities and the tags from the
// phrases, and the label needs the asked words.
FormulaFacts question_facts(const Engine& engine, const std::vector<Token>& tokens, const std::vector<Label>& labels) {
    FormulaFacts f;
    f.question_words = word_pieces(tokens);
    read_phrase_notes(engine.terms, f);
    read_stated_quantities(tokens, f);
    read_kind_tags(engine, engine.terms, f);
    read_asked_words(tokens, f);
    read_label(labels, f);
    return f;
}

}  // namespace

FormulaFacts formula_question_facts(const Engine& engine, const std::vector<Token>& tokens) {
    return question_facts(engine, tokens, sorted_labels(engine));
}

// The labels and facts are prepared once and shared by all entries. Readings keep the order of
// `ranked`, and entries past the limit are not tried.
FormulaReadings read_formulas(const CapabilityIndex& index, const Engine& engine, const std::vector<Token>& tokens,
                              const std::vector<ScoredEntry>& ranked) {
    const std::vector<Label> labels = sorted_labels(engine);
    FormulaFacts facts = question_facts(engine, tokens, labels);
    FormulaReadings result;
    const std::size_t n = std::min(ranked.size(), kMaxFormulaEntries);
    for (std::size_t i = 0; i < n; ++i) read_capability(engine, index, ranked[i], facts, labels, result.readings);
    // Added after the loop, so it reaches the caller only through the result's notes; without a
    // label no entry gave a reading to attach it to. The notes may be moved out only now, because
    // each reading copies them.
    if (!facts.label) facts.notes.emplace_back("the asked quantity is not named");
    result.notes = std::move(facts.notes);
    return result;
}

}  // namespace quorin
