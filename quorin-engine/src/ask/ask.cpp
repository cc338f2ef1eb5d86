// The question reading pipeline: limits, documented forms, then word reading.
#include "ask/ask.hpp"
#include "base/utf8.hpp"
#include "core/solve.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "ask/choose.hpp"
#include "ask/doubts.hpp"
#include "ask/formula.hpp"
#include "ask/output.hpp"
#include "ask/place.hpp"
#include "ask/search.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

// Turns a typed question into one JSON reply. The length limits come first, then the documented
// forms are tried on the trimmed tokens, and when at least one matches, form_stage alone decides
// the reply. Otherwise the question's words score the capabilities, formula readings and placed
// readings join one list, and choose_reading answers from it. Doubts must be on the readings
// before that choice, because a reading with a doubt no longer counts as complete.
constexpr std::string_view kNotAnswered =
    "This documented question is not answered by the package: see the capability's guide for what it computes.";
constexpr std::string_view kFormsDisagree =
    "This question matches documented questions of different capabilities, or reads its values differently: "
    "choose one.";
constexpr std::string_view kNoCapability =
    "No capability of this model matches these words. Search the capabilities or use one of the documented "
    "examples.";

// The form is pointed at, not copied, so the index that holds it must outlive the match.
// read_question keeps the index in a local until form_stage has returned.
struct FormMatch {
    const QuestionForm* form;
    std::vector<InputEntry> inputs;
};

bool answered(const FormMatch& m) { return !m.form->key.empty(); }

// An unanswered form has no key, so its outcome stands in, and the "!" keeps it apart from real
// keys. Two unanswered forms with the same outcome therefore count as one identity, and form_stage
// later uses the "!" to leave them out of the alternatives.
std::string identity(const FormMatch& m) { return answered(m) ? m.form->key : "!" + m.form->outcome; }

// Order and length count: the same inputs listed in another order are unequal. Values are compared
// in the JSON form that a reply would show.
bool inputs_equal(const std::vector<InputEntry>& a, const std::vector<InputEntry>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const InputEntry& x, const InputEntry& y) {
        return x.name == y.name && json_equal(input_value_to_json(x.value), input_value_to_json(y.value));
    });
}

// Keys are not compared here, so a caller that needs the same capability has to check that as
// well.
bool matches_agree(const FormMatch& a, const FormMatch& b) {
    return a.form->target == b.form->target && inputs_equal(a.inputs, b.inputs);
}

// Needs, doubts and unread keep their empty defaults, so the reading counts as complete and
// reading_reply solves it.
Reading form_reading(const Engine& engine, const FormMatch& m, const std::vector<Token>& question_tokens) {
    Reading r;
    r.key = m.form->key;
    r.inputs = m.inputs;
    r.target = m.form->target;
    // The form's own target stays only when no procedure has this key. Otherwise the target is
    // worked out again from the whole question, not just its trimmed core.
    if (const Capability* c = find_capability(engine.procedures, r.key))
        r.target = form_target(*c, question_tokens, asked_output(*c, question_tokens));
    return r;
}

JsonValue with_form_tag(JsonValue reply) {
    reply.add("reading", JsonValue::string("form"));
    return reply;
}

// The reply decided by the documented forms that matched.
JsonValue form_stage(const Engine& engine, const std::vector<FormMatch>& matches,
                     const std::vector<Token>& question_tokens, const std::vector<Token>& core_tokens) {
    // Sorting comes first because unique drops only neighbouring repeats: keys a, b, a become a,
    // b.
    std::vector<std::string> identities;
    for (const auto& m : matches) identities.push_back(identity(m));
    std::sort(identities.begin(), identities.end());
    identities.erase(std::unique(identities.begin(), identities.end()), identities.end());

    std::vector<const FormMatch*> yes, no;
    for (const auto& m : matches) (answered(m) ? yes : no).push_back(&m);

    // A. Answered and unanswered forms: the answered reading decides when its solve gives the
    // outcome that the unanswered forms document.
    if (!yes.empty() && !no.empty()) {
        const std::string& o = no.front()->form->outcome;
        // One shared outcome is required on the unanswered side and one key, target and set of
        // inputs on the other; with any split there is no single claim to test.
        bool same_outcome = std::all_of(no.begin(), no.end(), [&](auto* m) { return m->form->outcome == o; });
        bool all_agree = std::all_of(yes.begin(), yes.end(), [&](auto* m) {
            return m->form->key == yes.front()->form->key && matches_agree(*m, *yes.front());
        });
        if (same_outcome && all_agree && o != outcome::kSolved && !o.empty()) {
            // The solve is a trial: its reply is returned only if its outcome equals the
            // documented one, and otherwise it is dropped and the later steps decide.
            JsonValue r = reading_reply(engine, form_reading(engine, *yes.front(), question_tokens), "form", {});
            const JsonValue* out = r.find("outcome");
            if (out && out->is_string() && out->text() == o) return r;
        }
    }

    // B. A question typed exactly as a documented one.
    if (identities.size() > 1) {
        // Only the raw text of the tokens is compared, and both lists must have the same length,
        // so an extra word in the core rules a form out.
        std::vector<const FormMatch*> exact;
        for (const auto& m : matches)
            if (std::equal(m.form->tokens.begin(), m.form->tokens.end(), core_tokens.begin(), core_tokens.end(),
                           [](const Token& a, const Token& b) { return a.raw == b.raw; }))
                exact.push_back(&m);
        if (!exact.empty()) {
            const FormMatch& first = *exact.front();
            bool agree = std::all_of(exact.begin(), exact.end(), [&](auto* m) {
                return m->form->key == first.form->key && m->form->outcome == first.form->outcome &&
                       matches_agree(*m, first);
            });
            // When the exact matches disagree among themselves, control falls through to the
            // ambiguous reply, since step C needs a single identity.
            if (agree) {
                if (answered(first))
                    return reading_reply(engine, form_reading(engine, first, question_tokens), "form", {});
                // An unanswered form with an empty or solved outcome has no refusal to repeat, so
                // it too falls through to the ambiguous reply.
                if (!first.form->outcome.empty() && first.form->outcome != outcome::kSolved)
                    return with_form_tag(short_reply(first.form->outcome, kNotAnswered));
            }
        }
    }

    // C. One identity, every match agreeing.
    if (identities.size() == 1 && std::all_of(matches.begin(), matches.end(),
                                              [&](const FormMatch& m) { return matches_agree(m, matches.front()); })) {
        const FormMatch& first = matches.front();
        if (!answered(first)) {
            // A single identity means that every match here is unanswered with this same outcome.
            // An empty one is replaced by the unrecognized format outcome, so the reply still
            // names one.
            const std::string& o = first.form->outcome;
            return with_form_tag(
                short_reply(o.empty() ? outcome::kUnrecognizedFormat : std::string_view(o), kNotAnswered));
        }
        return reading_reply(engine, form_reading(engine, first, question_tokens), "form", {});
    }

    // D. The forms disagree.
    JsonValue r = short_reply(outcome::kAmbiguous, kFormsDisagree);
    // Identities starting with "!" have no capability to offer. If the matches are all unanswered
    // but differ in outcome, the list of alternatives is given no keys.
    std::vector<std::string> keys;
    for (const auto& id : identities)
        if (id.empty() || id[0] != '!') keys.push_back(id);
    r.add("alternatives", JsonValue::array(alternative_entries(engine, keys)));
    return with_form_tag(std::move(r));
}

}  // namespace

std::vector<std::string> question_search_terms(const std::vector<Token>& core) {
    std::vector<std::string> terms;
    WordSet produced;
    for (const auto& t : core) {
        // The limit counts the terms kept, not the tokens looked at, so stop words and repeats do
        // not use it up.
        if (terms.size() == kMaxSearchTerms) break;
        if (t.kind != TokenKind::Word) continue;
        std::string f = fold_word(without_apostrophes(t.text));
        // The insert reports false for a word already seen, so each word is kept once, at its
        // first place in the question.
        if (is_stop_word(f) || !produced.insert(f).second) continue;
        terms.push_back(std::move(f));
    }
    return terms;
}

namespace {

// Writes the lines of the first readings when QUORIN_ASK_DEBUG is exactly "1".
void write_reading_diagnostics(const std::vector<Reading>& readings) {
    const char* v = std::getenv("QUORIN_ASK_DEBUG");
    if (!v || std::string_view(v) != "1") return;
    std::string text;
    for (std::size_t k = 0; k < readings.size() && k < kMaxDiagnosticReadings; ++k)
        text += reading_diagnostic_line(readings[k]);
    // One write, so the lines of two questions read at once never interleave.
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

JsonValue read_question(const Engine& engine, std::string_view question) {
    // The length is counted in characters, not bytes, so accented text gets the same allowance as
    // plain text. Checking before tokenizing avoids cutting up a text that will be refused.
    if (utf8_char_count(question) > kMaxQuestionChars)
        return short_reply(outcome::kInvalidInput,
                           "The question is longer than " + std::to_string(kMaxQuestionChars) + " characters.");
    const std::vector<Token> tokens = tokenize_text(question);
    if (tokens.size() >= kMaxTokens) return short_reply(outcome::kInvalidInput, "The question is too long to read.");
    if (tokens.empty())
        return short_reply(outcome::kUnrecognizedFormat, "Type a question, e.g. one of the documented examples.");

    // Held in a local for the whole reading, because the form matches point into it.
    const auto index = capability_index_for(engine);
    const std::vector<Token> core = trimmed_tokens(tokens);

    std::vector<FormMatch> matches;
    for (const auto& form : index->forms) {
        // Forms are tried in index order, so at the cap the earlier ones are kept and the rest are
        // not tried.
        if (matches.size() == kMaxFormMatches) break;
        if (auto read = match_form(form, core)) matches.push_back(FormMatch{&form, std::move(*read)});
    }
    if (!matches.empty()) return form_stage(engine, matches, tokens, core);

    // Word reading.
    std::vector<MatchList> terms;
    // Each term is a list holding just the word itself, at full weight 1.
    for (auto& w : question_search_terms(core)) terms.push_back(MatchList{WordMatch{std::move(w), 1.0f}});
    const auto ranked = score_capabilities(*index, terms);
    if (ranked.empty()) return short_reply(outcome::kUnrecognizedFormat, kNoCapability);
    // The cutoff is relative to the first entry: with a best score of 10, placing stops at the
    // first capability below 3. Stopping there, rather than skipping, relies on the ranking being
    // best first.
    const float threshold = ranked.front().score * 0.3f;

    std::vector<Reading> readings;
    std::vector<std::string> notes;
    const bool has_formulas = !engine.formulas.empty();
    if (has_formulas) {
        FormulaReadings f = read_formulas(*index, engine, tokens, ranked);
        readings = std::move(f.readings);
        notes = std::move(f.notes);
    }
    // Read once and shared by every placement below, and by the negation check after them.
    const QuestionShape shape = read_question_shape(tokens);
    for (std::size_t k = 0; k < ranked.size() && k < kMaxPlacedCapabilities; ++k) {
        if (ranked[k].score < threshold) break;
        const Capability* c = find_capability(engine.procedures, index->entries[ranked[k].position].key);
        if (!c) continue;
        Reading r = place_values(*index, engine, *c, tokens, shape);
        // The placement can raise or lower the word score: 8 with an adjustment of -2 ranks as 6.
        r.score = ranked[k].score + r.score_adjustment;
        // A note about the wording becomes a doubt, which keeps the placed reading from being
        // complete. Other notes only reach choose_reading.
        for (const auto& n : notes)
            if (n.starts_with("the wording")) r.doubts.push_back(n);
        readings.push_back(std::move(r));
    }
    // One sort is enough: the steps below add doubts or remove readings, but change no score and
    // keep the order.
    sort_readings(readings);

    // The first negation found puts a doubt on every reading, formulas included, so none is
    // complete and the filter below removes nothing.
    const auto negation = std::find_if(shape.pieces.begin(), shape.pieces.end(), is_negation_word);
    if (negation != shape.pieces.end())
        for (auto& r : readings)
            r.doubts.push_back("the word '" + *negation + "' changes the meaning in a way this reader does not read");
    // A complete formula reading leaves only the formula readings.
    const auto is_formula = [&](const Reading& r) { return find_formula(engine.formulas, r.key) != nullptr; };
    if (has_formulas &&
        std::any_of(readings.begin(), readings.end(), [&](const Reading& r) { return r.complete() && is_formula(r); }))
        std::erase_if(readings, [&](const Reading& r) { return !is_formula(r); });

    // Written after the filter, so the lines show the list that choose_reading receives.
    write_reading_diagnostics(readings);
    return choose_reading(*index, engine, readings, ranked, notes);
}

}  // namespace

JsonValue ask_question(const Engine& engine, std::string_view question) {
    try {
        return read_question(engine, question);
    } catch (const std::bad_alloc&) {
        // Memory ran out: still one reply.
        return short_reply(outcome::kInternalError, internal_error_answer().message);
    }
}

// The words are stored in lower case without apostrophes and matched whole, so a caller strips the
// piece first: "don't" has to arrive as "dont".
bool is_negation_word(std::string_view piece) {
    static constexpr std::array<std::string_view, 27> kNegationWords = {
        "no",         "not",           "nor",
        "cant",       "dont",          "isnt",
        "wont",       "omit",          "never",
        "arent",      "except",        "ignore",
        "rather",     "cannot",        "doesnt",
        "without",    "neither",       "instead",
        "neglect",    "ignoring",      "shouldnt",
        "omitting",   "excluding",     "clockwise",
        "neglecting", "anticlockwise", "counterclockwise"};
    return std::find(kNegationWords.begin(), kNegationWords.end(), piece) != kNegationWords.end();
}

std::string reading_diagnostic_line(const Reading& r) {
    auto list = [](const std::vector<std::string>& texts) {
        std::vector<std::string> quoted;
        for (const auto& t : texts) quoted.push_back(quoted_literal(t));
        return "[" + join_texts(quoted, ", ") + "]";
    };
    std::string line = r.key;
    // Pads the key to 40 characters, counted as characters so that the columns line up. A longer
    // key is not cut.
    for (std::size_t n = utf8_char_count(r.key); n < 40; ++n) line += ' ';
    char score[64];
    // A score of 2.5 prints as "2.500" padded to seven places, and the buffer size bounds the
    // write.
    std::snprintf(score, sizeof score, " score %7.3f complete ", static_cast<double>(r.score));
    line += score;
    line += r.complete() ? "true" : "false";
    line += " needs " + list(r.needs) + " unread " + std::to_string(r.unread) + " doubt " + list(r.doubts);
    line += " target ";
    line += r.target ? "Some(" + quoted_literal(*r.target) + ")" : std::string("None");
    return line + "\n";
}

// With no process engine there is nothing to search, so the question gets the same refusal as one
// that matches no capability.
JsonValue ask_question(std::string_view question) {
    const Engine* engine = process_engine();
    if (!engine) return short_reply(outcome::kUnrecognizedFormat, kNoCapability);
    return ask_question(*engine, question);
}

}  // namespace quorin
