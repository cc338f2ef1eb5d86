// The question reading pipeline: limits, documented forms, then word reading.
#include "base/textspan.hpp"
#include "ask/ask.hpp"
#include "base/utf8.hpp"
#include "core/solve.hpp"

#include <algorithm>
#include <cctype>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "ask/choose.hpp"
#include "ask/formula.hpp"
#include "ask/inputs.hpp"
#include "ask/measured.hpp"
#include "ask/output.hpp"
#include "ask/place.hpp"
#include "ask/ruled_out.hpp"
#include "ask/search.hpp"
#include "ask/structure.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

constexpr std::string_view kNotAnswered =
    "This documented question is not answered by the package: see the capability's guide for what it computes.";
constexpr std::string_view kFormsDisagree =
    "This question matches documented questions of different capabilities, or reads its values differently: "
    "choose one.";
constexpr std::string_view kNoCapability =
    "No capability of this model matches these words. Search the capabilities or use one of the documented "
    "examples.";

bool answered(const FormMatch& m) { return !m.form->key.empty(); }

std::string identity(const FormMatch& m) { return answered(m) ? m.form->key : "!" + m.form->outcome; }

bool matches_agree(const FormMatch& a, const FormMatch& b) {
    return a.form->target == b.form->target && inputs_equal(a.inputs, b.inputs);
}

Reading form_reading(const Engine& engine, const FormMatch& m, const std::vector<Token>& question_tokens) {
    Reading r;
    r.key = m.form->key;
    r.inputs = m.inputs;
    r.target = m.form->target;
    if (const Capability* c = find_capability(engine.procedures, r.key)) r.target = asked_output(*c, question_tokens);
    return r;
}

// Principle: a bound the question sets on the chance it asks ("fewer than 3 of them", "no more than
// 1 goal", "at least 4") is said by the result given. "The chance that fewer than 3 click" answered
// with the chance of exactly 3 answers another question, so a probability whose words say another
// bound, or none, keeps a doubt.
enum class Bound { None, AtMost, AtLeast, Above, Below };

Bound asked_bound(const std::vector<Token>& tokens) {
    const auto [v, e] = find_question_verb(tokens);
    const auto is = [&](std::size_t k, std::initializer_list<std::string_view> ws) {
        return k < tokens.size() && in_list(tokens[k].text, ws);
    };
    for (std::size_t k = v; k < e && k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Number) continue;
        const bool negated = k >= 3 && is(k - 3, {"no", "not"});
        if (k >= 2 && is(k - 1, {"than"}) && is(k - 2, {"more", "greater", "higher"}))
            return negated ? Bound::AtMost : Bound::Above;
        if (k >= 2 && is(k - 1, {"than"}) && is(k - 2, {"fewer", "less", "lower"}))
            return negated ? Bound::AtLeast : Bound::Below;
        if (k >= 2 && is(k - 2, {"at"}) && is(k - 1, {"most"})) return Bound::AtMost;
        if (k >= 2 && is(k - 2, {"at"}) && is(k - 1, {"least"})) return Bound::AtLeast;
        if (k >= 1 && (is(k - 1, {"over", "above", "exceeds", "exceeding", "exceed"}) || tokens[k - 1].raw == ">"))
            return Bound::Above;
        if (k >= 1 && (is(k - 1, {"under", "below"}) || tokens[k - 1].raw == "<")) return Bound::Below;
        if (is(k + 1, {"or"}) && is(k + 2, {"more"})) return Bound::AtLeast;
        if (is(k + 1, {"or"}) && is(k + 2, {"fewer", "less"})) return Bound::AtMost;
    }
    return Bound::None;
}

bool says_bound(const WordSet& words, Bound b) {
    const auto any = [&](std::initializer_list<std::string_view> ws) {
        for (auto w : ws)
            if (words.contains(w)) return true;
        return false;
    };
    switch (b) {
        case Bound::AtMost: return any({"most"});
        case Bound::AtLeast: return any({"least"});
        case Bound::Above: return any({"more", "above", "exceed", "exceeds", "greater", "higher"});
        case Bound::Below: return any({"fewer", "less", "below", "under", "lower"});
        case Bound::None: return true;
    }
    return true;
}

void check_asked_bound(const Engine& engine, const std::vector<Token>& tokens, std::vector<Reading>& readings) {
    const Bound bound = asked_bound(tokens);
    if (bound == Bound::None) return;
    for (auto& r : readings) {
        if (!r.target) continue;
        const Capability* c = find_capability(engine.procedures, r.key);
        if (!c) continue;
        const auto probability = [&](const OutputDecl& out) { return output_word_set(*c, out).contains("probability"); };
        const auto target = std::find_if(c->outputs.begin(), c->outputs.end(),
                                         [&](const OutputDecl& out) { return out.symbol == *r.target; });
        if (target == c->outputs.end() || !probability(*target) || says_bound(output_word_set(*c, *target), bound))
            continue;
        // The one chance of the capability that says the bound is the one asked.
        const OutputDecl* bounded = nullptr;
        std::size_t count = 0;
        for (const auto& out : c->outputs)
            if (probability(out) && says_bound(output_word_set(*c, out), bound)) {
                bounded = &out;
                ++count;
            }
        if (count == 1) {
            r.target = bounded->symbol;
        } else {
            r.doubts.push_back("the question bounds the count or value it asks about in a way the result '" +
                               target->symbol + "' does not say");
        }
    }
}

// Principle: a value told relative to another ("a specificity 3 percentage points higher than
// that", "a false negative is 4 times as costly") is not the value itself; reading the difference or
// the factor as the value would answer another question, so such a question keeps a doubt.
bool tells_a_relative_value(const std::vector<Token>& tokens) {
    const auto is = [&](std::size_t k, std::initializer_list<std::string_view> ws) {
        return k < tokens.size() && in_list(tokens[k].text, ws);
    };
    for (std::size_t k = 0; k + 2 < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Number) continue;
        std::size_t j = k + 1;
        bool points = false;  // "10 percentage points higher" is a difference, with "than" said or not
        if (is(j, {"percentage"}) && is(j + 1, {"points", "point"})) j += 2, points = true;
        else if (is(j, {"points", "point"})) ++j, points = true;
        else if (tokens[j].raw == "%" || is(j, {"percent"})) ++j;
        if (is(j, {"times"}) && is(j + 1, {"as"})) return true;
        // "u(x) = 2% of x": a share of a symbol's value; "0.6 above the null value": an offset.
        if (j == k + 2 && is(j, {"of"}) && j + 1 < tokens.size() && tokens[j + 1].kind == TokenKind::Word) {
            const std::string& w = tokens[j + 1].text;
            if ((w.size() == 1 && w != "a") || (w.size() == 2 && std::isdigit(static_cast<unsigned char>(w[1]))))
                return true;
        }
        if (j == k + 1 && is(j, {"above", "below"}) && is(j + 1, {"the"})) return true;
        if (is(j, {"times"})) ++j;
        if (is(j, {"higher", "lower", "more", "less", "larger", "smaller", "greater", "bigger", "above", "below",
                   "costlier", "longer", "shorter"}) &&
            (points || is(j + 1, {"than"})))
            return true;
    }
    return false;
}

// Principle: the chance asked is of the event the story gives. "The odds of my flight being on time
// are 4 to 1. What's the chance it's delayed?" asks the other event, which a capability that turns
// one chance into another reads only as the chance told: a word of the asked clause that names an
// event the value's sentence does not name keeps a doubt.
std::optional<std::string> asks_another_event(const Capability& c, const std::vector<Token>& tokens) {
    if (c.inputs.size() != 1) return std::nullopt;
    bool turns = false;  // the capability gives the other event's chance too
    for (const auto& out : c.outputs)
        for (const auto& w : reading_words(out)) turns = turns || w == "complement" || w == "against";
    if (!turns) return std::nullopt;
    const auto [v, e] = find_question_verb(tokens);
    WordSet own;
    for (const auto& in : c.inputs)
        for (auto& w : reading_words(in)) own.insert(std::move(w));
    for (const auto& out : c.outputs)
        for (auto& w : reading_words(out)) own.insert(std::move(w));
    for (auto w : {"chance", "odds", "probability", "likely", "likelihood", "percent", "percentage"})
        own.insert(fold_word(w));
    WordSet story;
    for (std::size_t k = 0; k < tokens.size(); ++k)
        if ((k < v || k >= e) && tokens[k].kind == TokenKind::Word) story.insert(fold_word(without_apostrophes(tokens[k].text)));
    // "wins" of "winning", "finishes" of "finishing": one word in another form.
    const auto in_story = [&](const std::string& w) {
        for (const auto& s : story) {
            std::size_t common = 0;
            while (common < w.size() && common < s.size() && w[common] == s[common]) ++common;
            if (common >= 3 && common + 1 >= std::min(w.size(), s.size())) return true;
        }
        return false;
    };
    // The event asked: the words after "chance of", "odds that", "probability it ...".
    for (std::size_t k = v; k + 1 < e && k + 1 < tokens.size(); ++k) {
        if (!in_list(tokens[k].text, {"chance", "chances", "odds", "probability", "likelihood"})) continue;
        if (!in_list(without_apostrophes(tokens[k + 1].text), {"of", "that", "it", "its", "itll", "we", "they", "he",
                                                               "she", "the", "for"}))
            continue;
        for (std::size_t j = k + 1; j < e && j < tokens.size() && j <= k + 7; ++j) {
            if (tokens[j].kind != TokenKind::Word) break;
            const std::string w = fold_word(without_apostrophes(tokens[j].text));
            if (!is_content_word(w) || own.contains(w) || in_story(w)) continue;
            return "the question asks the chance of '" + w + "', which is not the event the story gives";
        }
    }
    return std::nullopt;
}

JsonValue with_form_tag(JsonValue reply) {
    reply.add("reading", JsonValue::string("form"));
    return reply;
}

}  // namespace

bool inputs_equal(const std::vector<InputEntry>& a, const std::vector<InputEntry>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k].name != b[k].name) return false;
        if (!json_equal(input_value_to_json(a[k].value), input_value_to_json(b[k].value))) return false;
    }
    return true;
}

JsonValue form_stage(const Engine& engine, const std::vector<FormMatch>& matches,
                     const std::vector<Token>& question_tokens, const std::vector<Token>& core_tokens) {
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
        bool same_outcome = std::all_of(no.begin(), no.end(), [&](auto* m) { return m->form->outcome == o; });
        bool all_agree = std::all_of(yes.begin(), yes.end(), [&](auto* m) {
            return m->form->key == yes.front()->form->key && matches_agree(*m, *yes.front());
        });
        if (same_outcome && all_agree && o != outcome::kSolved && !o.empty()) {
            JsonValue r = reading_reply(engine, form_reading(engine, *yes.front(), question_tokens), "form", {});
            const JsonValue* out = r.find("outcome");
            if (out && out->is_string() && out->text() == o) return r;
        }
    }

    // B. A question typed exactly as a documented one.
    if (identities.size() > 1) {
        std::vector<const FormMatch*> exact;
        for (const auto& m : matches) {
            const auto& pt = m.form->tokens;
            if (pt.size() != core_tokens.size()) continue;
            bool same = true;
            for (std::size_t k = 0; k < pt.size() && same; ++k) same = pt[k].raw == core_tokens[k].raw;
            if (same) exact.push_back(&m);
        }
        if (!exact.empty()) {
            const FormMatch& first = *exact.front();
            bool agree = std::all_of(exact.begin(), exact.end(), [&](auto* m) {
                return m->form->key == first.form->key && m->form->outcome == first.form->outcome &&
                       matches_agree(*m, first);
            });
            if (agree) {
                if (answered(first))
                    return reading_reply(engine, form_reading(engine, first, question_tokens), "form", {});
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
            const std::string& o = first.form->outcome;
            return with_form_tag(
                short_reply(o.empty() ? outcome::kUnrecognizedFormat : std::string_view(o), kNotAnswered));
        }
        return reading_reply(engine, form_reading(engine, first, question_tokens), "form", {});
    }

    // D. The forms disagree.
    JsonValue r = short_reply(outcome::kAmbiguous, kFormsDisagree);
    std::vector<std::string> keys;
    for (const auto& id : identities)
        if (id.empty() || id[0] != '!') keys.push_back(id);
    r.add("alternatives", JsonValue::array(alternative_entries(engine, keys)));
    return with_form_tag(std::move(r));
}

std::vector<std::string> question_search_terms(const std::vector<Token>& core) {
    std::vector<std::string> terms;
    WordSet produced;
    for (const auto& t : core) {
        if (terms.size() == kMaxSearchTerms) break;
        if (t.kind != TokenKind::Word) continue;
        std::string f = fold_word(without_apostrophes(t.text));
        if (is_stop_word(f) || produced.contains(f)) continue;
        produced.insert(f);
        terms.push_back(std::move(f));
    }
    return terms;
}

namespace {

bool is_spelled_count(std::string_view w) {
    const auto v = number_word_value(w);
    return (v && *v >= 1 && *v <= 12) || w == "once" || w == "twice" || w == "thrice";
}

// Counts written as words ("three times", "two positive results"): a number word followed within
// two words by a word of some capability's whole-number input.
std::size_t spelled_percents(const std::vector<Token>& tokens) {
    std::size_t n = 0;
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Word) continue;
        const auto pieces = split_on(tokens[k].text, '-');
        if (!std::all_of(pieces.begin(), pieces.end(), [](std::string_view p) { return number_word_value(p).has_value(); }))
            continue;
        const Token& next = tokens[k + 1];
        if (next.text == "percent" || next.raw == "%" ||
            (next.text == "per" && k + 2 < tokens.size() && tokens[k + 2].text == "cent"))
            ++n;
    }
    return n;
}

std::size_t spelled_counts(const Engine& engine, const std::vector<Token>& tokens) {
    bool any = false;
    for (const auto& t : tokens) any = any || (t.kind == TokenKind::Word && is_spelled_count(t.text));
    if (!any) return 0;
    WordSet count_words;
    for (const auto& c : engine.procedures)
        for (const auto& input : c.inputs)
            if (input.type == "integer")
                for (auto& w : reading_words(input))
                    if (!is_dataset_word(w) && utf8_char_count(w) >= 3) count_words.insert(std::move(w));
    // "the last five times were 0.8, 1.4, 0.5, 2.1 and 1.2": a count as long as a list told after
    // it counts that list's values, as a count in digits does.
    std::vector<std::pair<std::size_t, int>> runs;  // (where a list starts, its length)
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Number) continue;
        int length = 1;
        std::size_t k = i;
        while (true) {
            std::size_t next = k + 1;
            if (next < tokens.size() && tokens[next].raw == ",") ++next;
            if (next < tokens.size() && tokens[next].text == "and") ++next;
            if (next == k + 1 || next >= tokens.size() || tokens[next].kind != TokenKind::Number) break;
            k = next;
            ++length;
        }
        if (length >= 3) runs.emplace_back(i, length);
        i = k;
    }
    std::size_t n = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word || !is_spelled_count(tokens[i].text)) continue;
        const auto value = number_word_value(tokens[i].text);
        if (value && std::any_of(runs.begin(), runs.end(), [&](const auto& r) {
                return r.first > i && r.first <= i + 12 && r.second == *value;
            }))
            continue;
        // "positive twice": a count after the word it counts.
        const bool after = i > 0 && tokens[i - 1].kind == TokenKind::Word &&
                           in_list(tokens[i].text, {"once", "twice", "thrice"}) &&
                           count_words.contains(fold_word(without_apostrophes(tokens[i - 1].text)));
        if (after) {
            ++n;
            continue;
        }
        for (std::size_t k = i + 1; k < tokens.size() && k <= i + 2 && tokens[k].kind == TokenKind::Word; ++k)
            if (count_words.contains(fold_word(without_apostrophes(tokens[k].text)))) {
                ++n;
                break;
            }
    }
    return n;
}

// Principle sign_told_in_words: "a correlation of minus 0.3", "a mean of negative 1.5" are the
// negative numbers, read as if written with their sign. "minus" between two numbers subtracts, and
// "negative" before a count ("negative 3 times") is a test's result, so only a word that follows no
// number and, for "negative", stands where a value is told.
std::vector<Token> signs_told_in_words(std::vector<Token> tokens) {
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        const Token& w = tokens[k];
        Token& n = tokens[k + 1];
        if (w.kind != TokenKind::Word || n.kind != TokenKind::Number || !n.spaced || !(n.value > 0.0)) continue;
        if (k > 0 && (tokens[k - 1].kind == TokenKind::Number || tokens[k - 1].raw == ")")) continue;
        const bool told_value = k > 0 && in_list(tokens[k - 1].text, {"is", "of", "was", "be", "=", ":", "at", "by",
                                                                     "coefficient", "correlation", "rho", "mean"});
        if (!(w.text == "minus" || (w.text == "negative" && told_value))) continue;
        n.value = -n.value;
        n.raw.insert(0, "-");
        n.text.insert(0, "-");
        n.spaced = w.spaced;
        tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return tokens;
}

JsonValue read_question(const Engine& engine, std::string_view question) {
    if (utf8_char_count(question) > kMaxQuestionChars)
        return short_reply(outcome::kInvalidInput,
                           "The question is longer than " + std::to_string(kMaxQuestionChars) + " characters.");
    const std::vector<Token> tokens = signs_told_in_words(tokenize_text(question));
    if (tokens.size() >= kMaxTokens) return short_reply(outcome::kInvalidInput, "The question is too long to read.");
    if (tokens.empty())
        return short_reply(outcome::kUnrecognizedFormat, "Type a question, e.g. one of the documented examples.");

    const auto index = capability_index_for(engine);
    const std::vector<Token> core = trimmed_tokens(tokens);

    std::vector<FormMatch> matches;
    for (const auto& form : index->forms) {
        if (matches.size() == kMaxFormMatches) break;
        if (auto read = match_form(form, core)) matches.push_back(FormMatch{&form, std::move(*read)});
    }
    if (!matches.empty()) return form_stage(engine, matches, tokens, core);

    // Word reading.
    std::vector<MatchList> terms;
    for (auto& w : question_search_terms(core)) terms.push_back(MatchList{WordMatch{std::move(w), 1.0f}});
    const auto ranked = score_capabilities(*index, terms);
    if (ranked.empty()) return short_reply(outcome::kUnrecognizedFormat, kNoCapability);
    const float threshold = ranked.front().score * 0.3f;

    std::vector<Reading> readings;
    std::vector<std::string> notes;
    const bool has_formulas = !engine.formulas.empty();
    if (has_formulas) {
        FormulaReadings f = read_formulas(*index, engine, tokens, ranked);
        readings = std::move(f.readings);
        notes = std::move(f.notes);
    }
    for (std::size_t k = 0; k < ranked.size() && k < kMaxPlacedCapabilities; ++k) {
        if (ranked[k].score < threshold) break;
        const Capability* c = find_capability(engine.procedures, index->entries[ranked[k].position].key);
        if (!c) continue;
        Reading r = place_values(*index, engine, *c, tokens);
        r.score = ranked[k].score + r.score_adjustment;
        for (const auto& n : notes)
            if (n.starts_with("the wording")) r.doubts.push_back(n);
        readings.push_back(std::move(r));
    }
    read_story_of_payoffs(*index, engine, tokens, readings);
    sort_readings(readings);
    weigh_by_story_structure(*index, engine, tokens, readings);
    // A measurement model written as a formula decides the capability over the story's words.
    // The formula's reading passes over the asides the words' reading passes over.
    std::string measured_question(question);
    if (const SaidWithout said = aside_read_past(tokens); !said.tokens.empty()) {
        measured_question.clear();
        for (const auto& t : said.tokens) {
            if (!measured_question.empty() && t.spaced) measured_question += ' ';
            measured_question += t.raw;
        }
    }
    if (auto measured = read_measured_formula(engine, measured_question); measured.reading) {
        float top = 0.0f;
        for (const auto& r : readings) {
            top = std::max(top, r.score);
            // Results combined whole: the asked one, when the words name it ("the Birge ratio of ...").
            if (r.key == measured.reading->key && !measured.reading->target && r.target)
                measured.reading->target = r.target;
            // So is the one an order puts first ("I want the ratio first."), or the first of those
            // the words list ("the value and the uncertainty of sqrt(x)").
            if (r.key == measured.reading->key && r.target && (r.results_listed || ends_with_an_order_first(tokens)))
                measured.reading->target = r.target;
            // So are the negations the words read past ("..., not the first-order approximation"),
            // with the doubt when what they rule out is no other result.
            // What is asked is the words' to say: their doubts of the asked quantity ("what is the
            // reduced chi-square?", "the expanded uncertainty") stand against the formula's reading too.
            if (r.key == measured.reading->key) {
                auto& read = measured.reading->negations_read;
                read.insert(read.end(), r.negations_read.begin(), r.negations_read.end());
                // Only a word that names some capability's result: a word of the story ("weighting
                // each by its precision") asks for nothing.
                const bool words_decide = !measured.reading->target && !r.target;
                const auto names_a_result = [&](const std::string& d) {
                    constexpr std::string_view kAsked = "the asked '";
                    if (!d.starts_with(kAsked)) return false;
                    const std::size_t end = d.find('\'', kAsked.size());
                    return end != std::string::npos &&
                           index->result_words.contains(std::string_view(d).substr(kAsked.size(), end - kAsked.size()));
                };
                for (const auto& d : r.doubts)
                    if (d.starts_with("what the question rules out") || d.starts_with(kQualifiedOtherwise) || d == kDifferenceAsked ||
                        d.starts_with(kAskedInput) ||
                        (words_decide && names_a_result(d)))
                        measured.reading->doubts.push_back(d);
            }
        }
        std::erase_if(readings, [&](const Reading& r) { return r.key == measured.reading->key; });
        measured.reading->score = 2.0f * top + 1.0f;
        readings.insert(readings.begin(), std::move(*measured.reading));
    } else if (measured.formula_written) {
        for (auto& r : readings)
            if (const Capability* c = find_capability(engine.procedures, r.key); c && takes_measurements(*c))
                r.doubts.push_back("the formula written over the measured quantities is not read");
    }

    for (auto& r : readings)
        if (const Capability* c = find_capability(engine.procedures, r.key)) check_values_told_otherwise(*c, tokens, r);
    if (const auto why = units_told_apart(tokens))
        for (auto& r : readings) r.doubts.push_back(*why);

    // "two positive results and one negative": a count written as a word is a stated value that
    // no placement reads, so no reading may answer as if it were not there.
    if (const std::size_t spelled = spelled_counts(engine, tokens))
        for (auto& r : readings) r.unread += spelled - std::min(spelled, r.spelled_read);
    // "ninety percent", "ninety-five per cent": so is a level or a chance written in words.
    if (const std::size_t spelled = spelled_percents(tokens))
        for (auto& r : readings) r.unread += spelled;

    // "P(B|not A)", "P(not A|B)" write a complement in notation, which the reading of that notation
    // reads.
    // A negation a reading read as what it states ("a patient who doesn't have it" as an error's
    // condition) is no doubt of that reading.
    std::vector<std::pair<std::size_t, std::string>> negations;  // (token, its negating piece)
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const bool word_next = k + 2 < tokens.size() && tokens[k + 1].kind == TokenKind::Word;
        const bool complement =
            tokens[k].text == "not" && k > 0 && word_next &&
            ((tokens[k - 1].raw == "|" && tokens[k + 2].raw == ")") ||
             (tokens[k - 1].raw == "(" && k > 1 && tokens[k - 2].raw == "P" && tokens[k + 2].raw == "|"));
        // "Should I treat or not?", "whether or not", "Drill or don't drill.", "Invest or don't:" the
        // other answer of a yes-or-no choice.
        std::size_t after = k + 1;
        if (k >= 2 && after < tokens.size() && tokens[after].kind == TokenKind::Word && tokens[after].text == tokens[k - 2].text)
            ++after;
        const bool or_not = k > 0 && tokens[k - 1].text == "or" && in_list(without_apostrophes(tokens[k].text), {"not", "dont"}) &&
                            (after == tokens.size() || is_clause_end_symbol(tokens[after]) ||
                             in_list(tokens[after].raw, {"?", ":", ","}));
        // "no more than 1 goal", "not fewer than 3": the negation makes a bound, read as at most or
        // at least wherever a comparison is read.
        const bool bound = in_list(tokens[k].text, {"no", "not"}) && k + 3 < tokens.size() &&
                           in_list(tokens[k + 1].text, {"more", "fewer", "less"}) && tokens[k + 2].text == "than" &&
                           tokens[k + 3].kind == TokenKind::Number;
        if (complement || or_not || bound || tokens[k].kind != TokenKind::Word) continue;
        // "the no-show rate": a "no" joined into a compound is part of what it names.
        const bool compound = tokens[k].text.starts_with("no-");
        for (auto& piece : word_pieces(std::vector<Token>{tokens[k]}))
            if (is_negation_word(piece) && !(compound && piece == "no")) {
                negations.emplace_back(k, std::move(piece));
                break;
            }
    }
    check_asked_bound(engine, tokens, readings);
    if (tells_a_relative_value(tokens))
        for (auto& r : readings) r.doubts.push_back("a value told relative to another is not read as the value");
    for (auto& r : readings)
        if (const Capability* c = find_capability(engine.procedures, r.key))
            if (auto doubt = asks_another_event(*c, tokens)) r.doubts.push_back(std::move(*doubt));
    for (auto& r : readings)
        for (const auto& [k, piece] : negations) {
            if (std::find(r.negations_read.begin(), r.negations_read.end(), k) != r.negations_read.end()) continue;
            // The word as written ("didn't"), not the form it was matched in ("didnt").
            const std::string& word = without_apostrophes(tokens[k].text) == piece ? tokens[k].text : piece;
            r.doubts.push_back("the word '" + word + "' changes the meaning in a way this reader does not read");
            break;
        }
    if (has_formulas && std::any_of(readings.begin(), readings.end(),
                                    [&](const Reading& r) { return r.complete() && is_formula_key(engine, r.key); }))
        keep_formula_readings(readings, engine);

    write_reading_diagnostics(readings);
    return choose_reading(*index, engine, readings, ranked, notes);
}

}  // namespace

JsonValue ask_question(const Engine& engine, std::string_view question) {
    try {
        return read_question(engine, question);
    } catch (...) {
        // Memory ran out or an internal fault was raised: still one reply.
        return short_reply(outcome::kInternalError, internal_error_answer().message);
    }
}

bool is_negation_word(std::string_view piece) {
    // Every auxiliary with "n't" negates, "didn't show up" as much as "don't".
    static constexpr std::array<std::string_view, 11> kNegatedAuxiliaries = {
        "didnt", "wasnt", "werent", "hasnt", "havent", "hadnt", "couldnt", "wouldnt", "mustnt", "neednt", "aint"};
    if (std::find(kNegatedAuxiliaries.begin(), kNegatedAuxiliaries.end(), piece) != kNegatedAuxiliaries.end()) return true;
    static constexpr std::array<std::string_view, 28> kNegationWords = {
        "no",         "not",           "nor",         "none",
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
        std::string out = "[";
        for (std::size_t k = 0; k < texts.size(); ++k) {
            if (k) out += ", ";
            out += quoted_literal(texts[k]);
        }
        return out + "]";
    };
    std::string line = r.key;
    for (std::size_t n = utf8_char_count(r.key); n < 40; ++n) line += ' ';
    char score[64];
    std::snprintf(score, sizeof score, " score %7.3f complete ", static_cast<double>(r.score));
    line += score;
    line += r.complete() ? "true" : "false";
    line += " needs " + list(r.needs) + " unread " + std::to_string(r.unread) + " doubt " + list(r.doubts);
    line += " target ";
    line += r.target ? "Some(" + quoted_literal(*r.target) + ")" : std::string("None");
    return line + "\n";
}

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

JsonValue ask_question(std::string_view question) {
    const Engine* engine = process_engine();
    if (!engine) return short_reply(outcome::kUnrecognizedFormat, kNoCapability);
    return ask_question(*engine, question);
}

}  // namespace quorin
