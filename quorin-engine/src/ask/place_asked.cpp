// Whether the capability gives the quantity the question asks for: the asked output, its
// qualifiers, the asked phrase against the target and the inputs, and the asked words against
// the capability's own words.
#include <algorithm>
#include <cstdlib>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ask/choose.hpp"
#include "ask/output.hpp"
#include "ask/place.hpp"
#include "ask/roles.hpp"
#include "base/utf8.hpp"
#include "core/engine.hpp"

namespace quorin {

const OutputDecl* find_output(const Capability& capability, std::string_view symbol) {
    for (const auto& out : capability.outputs)
        if (out.symbol == symbol) return &out;
    return nullptr;
}

namespace {

constexpr std::string_view kNamesNoResult = "the question does not name a result this capability gives";

void insert_all(WordSet& set, std::vector<std::string> words) {
    for (auto& w : words) set.insert(std::move(w));
}

// The question's folded words.
WordSet question_words(const std::vector<Token>& tokens) {
    WordSet q;
    for (const auto& piece : word_pieces(tokens)) q.insert(fold_word(piece));
    return q;
}

bool passed_over(std::string_view w) { return is_stop_word(w) || is_dataset_word(w); }

// Whether a name or the role of the input ends in the folded word, or in its plural: "waiting times"
// names the time.
bool input_named_by(const InputDecl& input, const std::string& word) {
    auto names = reading_names(input);
    if (!input.role.empty()) names.push_back(input.role);
    return std::any_of(names.begin(), names.end(), [&](std::string_view n) {
        const std::string h = last_head_word(n);
        return h == word || h == word + "s";
    });
}

// The words a capability answers to for its asked quantity: name, topic, keywords and the target.
WordSet capability_words(const Capability& capability, const std::optional<std::string>& target) {
    WordSet cw;
    insert_all(cw, text_words(capability.name));
    insert_all(cw, text_words(capability.topic));
    for (const auto& k : capability.keywords) insert_all(cw, text_words(k));
    if (target)
        if (const OutputDecl* out = find_output(capability, *target)) {
            insert_all(cw, reading_words(*out));
            const std::string low = to_lower(out->symbol);
            for (auto piece : split_on(low, '_'))
                if (!piece.empty()) cw.insert(fold_word(piece));
            cw.insert(fold_word(low));
        }
    return cw;
}

// Everything the capability names: its name, outputs, inputs and keywords. Read once per thread
// for each capability, and read again when any of those texts differs (a freed capability's
// address may be reused by another).
const WordSet& capability_vocabulary(const Capability& capability) {
    std::string texts = capability.name;
    for (const auto& out : capability.outputs) {
        texts += '\n' + out.symbol;
        for (const auto name : reading_names(out)) (texts += '\n') += name;
    }
    for (const auto& input : capability.inputs)
        for (const auto name : reading_names(input)) (texts += '\n') += name;
    for (const auto& k : capability.keywords) texts += '\n' + k;
    struct Remembered {
        std::string texts;
        WordSet words;
    };
    thread_local std::unordered_map<const Capability*, Remembered> memo;
    Remembered& r = memo[&capability];
    if (r.texts != texts || r.words.empty()) {
        WordSet ns;
        insert_all(ns, text_words(capability.name));
        for (const auto& out : capability.outputs) {
            insert_all(ns, reading_words(out));
            ns.insert(fold_word(to_lower(out.symbol)));
        }
        for (const auto& input : capability.inputs) insert_all(ns, reading_words(input));
        for (const auto& k : capability.keywords) insert_all(ns, text_words(k));
        // Principle: a result named in other words is named. A capability that gives "the chance
        // of heads" names the heads probability too.
        std::vector<std::string> same;
        for (const auto& w : ns)
            if (std::string s = asked_synonym(w); s != w) same.push_back(std::move(s));
        insert_all(ns, std::move(same));
        r = Remembered{std::move(texts), std::move(ns)};
    }
    return r.words;
}

}  // namespace

QuantityPhrase question_asked_phrase(const std::vector<Token>& tokens) {
    const auto head = asked_phrase(tokens);
    if (head.empty()) return {};
    auto [v, e] = find_question_verb(tokens);
    if (auto measured = measured_as(tokens, v, e); !measured.empty()) return QuantityPhrase{std::move(measured), {}};
    const bool verb = asks_as_verb(tokens, v);
    QuantityPhrase q = read_quantity_phrase(tokens, verb ? asked_phrase_start(tokens, v, e) : v, e);
    // "Estimate E[y]": the order's own word, not the notation, names the result; so does the
    // action chosen, whatever the asker calls it.
    if (head.size() == 1 && (head[0] == "estimate" || head[0] == "action") && q.head != head)
        q = QuantityPhrase{head, {}};
    return q;
}

namespace {

// The doubt about the first head word the capability does not answer to, if any.
std::optional<std::string> head_word_doubt(const std::vector<std::string>& head, const WordSet& cw,
                                           const WordSet& vocabulary, const WordWeights& known) {
    for (std::size_t k = 0; k < head.size(); ++k) {
        const auto& h = head[k];
        const std::string w = asked_head_word(fold_word(h));
        if (passed_over(w)) continue;
        // Principle: a describing word that no capability uses names no result. "The adjusted
        // estimate of E[y]" is the estimate; the last word is the quantity and is always judged.
        if (k + 1 < head.size() && h.find('-') == std::string::npos && !known.contains(w)) continue;
        // A short word the capability itself uses ("KL", "sd") is no bare symbol.
        if (utf8_char_count(w) < 3 && !cw.contains(w)) return "the asked quantity is written as the symbol '" + h + "'";
        // "What sure amount ...": a word the capability itself uses is its own before any other sense.
        bool fine = cw.contains(w) || cw.contains(fold_word(h)) || cw.contains(whole_name_word(w));
        if (!fine && h.find('-') != std::string::npos) {
            fine = true;
            for (auto piece : split_on(h, '-')) {
                const std::string f = fold_word(piece);
                if (utf8_char_count(f) >= 3 && !passed_over(f) && !cw.contains(f)) {
                    fine = false;
                    break;
                }
            }
        }
        // Principle: a compound led by the result's own word is that result, told in the words the
        // capability uses for its others: "the total-order index" of one whose results are total
        // and first-order indices.
        if (!fine && h.find('-') != std::string::npos) {
            const auto pieces = split_folded_words(h, '-');
            fine = pieces.size() > 1 && cw.contains(pieces.front());
            for (std::size_t p = 1; fine && p < pieces.size(); ++p)
                fine = passed_over(pieces[p]) || cw.contains(pieces[p]) || vocabulary.contains(pieces[p]);
        }
        if (!fine) return "the asked '" + h + "' is not a word of this capability";
    }
    return std::nullopt;
}

// A word no capability uses ("the monthly rate") points to no other result: only known words count.
std::optional<std::string> of_word_doubt(const std::vector<std::string>& of_words, const WordSet& ns,
                                         const WordWeights& known, const WordSet& told) {
    for (std::size_t k = 0; k < of_words.size(); ++k) {
        // "of the first input" names an input of the model, x1.
        if (k > 0 && ordinal_input(of_words[k - 1], fold_word(of_words[k]))) continue;
        if (k + 1 < of_words.size() && ordinal_input(of_words[k], fold_word(of_words[k + 1]))) continue;
        // "in favour of the null hypothesis" says no more than "of the null".
        if (k > 0 && names_hypothesis_side(of_words[k - 1], of_words[k])) continue;
        const auto& o = of_words[k];
        for (const auto& folded : split_folded_words(o, '-')) {
            // "Var(y)" is the variance; "the chance of heads" stays a chance, which is its own word.
            const std::string piece = folded == "var" ? asked_synonym(folded) : folded;
            if (!known.contains(piece) || told.contains(piece)) continue;
            // A one-letter symbol names the quantity ("the interval for p"), not another result.
            if (passed_over(piece) || utf8_char_count(piece) < 2 || piece == "mu" || piece == "theta" ||
                piece == "lambda")
                continue;
            if (!ns.contains(piece))
                return "the question asks about a result of '" + written_word(piece, o) +
                       "', which this capability does not name";
        }
    }
    return std::nullopt;
}

// The question asks for the whole result that the capability is named for ("what is the 95%
// credible interval", "what is the posterior"), or by one of its keywords ("the HDI"): its answer
// is every output, so no single one needs naming.
bool asks_for_whole_result(const Capability& capability, const std::vector<Token>& tokens) {
    const auto head = asked_phrase(tokens);
    if (head.empty()) return false;
    std::string last = fold_word(head.back());
    if (in_list(last, {"different", "apart", "dissimilar", "likely", "probable"}))
        last = asked_synonym(last);  // "how far apart"
    // A short name is the whole result only when it is one of the capability's keywords ("KL").
    const bool short_keyword = std::any_of(capability.keywords.begin(), capability.keywords.end(),
                                           [&](const std::string& k) { return fold_word(to_lower(k)) == last; });
    if ((utf8_char_count(last) < 3 && !short_keyword) || passed_over(last)) return false;
    if (!find_output(capability, capability.primary)) return false;
    bool named = last_head_word(capability.name) == last;
    for (std::size_t k = 0; !named && k < capability.keywords.size(); ++k)
        named = last_head_word(capability.keywords[k]) == last;
    if (!named) return false;

    std::vector<WordSet> words;  // per output: its meaning's words and its symbol's pieces
    for (const auto& out : capability.outputs) words.push_back(output_word_set(capability, out));
    // A word of some outputs but not of the primary one asks for those: "the Sobol indices" of a
    // capability whose primary result is the variance, "the uncertainty of the quotient" of one
    // whose primary result is the uncertainty of the product.
    const auto names_other = [&](const std::string& w, const std::string& with) {
        bool others = false, primary = false;
        for (std::size_t k = 0; k < capability.outputs.size(); ++k) {
            if (!words[k].contains(w) || !words[k].contains(with)) continue;
            (capability.outputs[k].symbol == capability.primary ? primary : others) = true;
        }
        return others && !primary;
    };
    if (names_other(last, last)) return false;
    // "What total-effect index ...": so does a word before the name.
    for (std::size_t k = 0; k + 1 < head.size(); ++k)
        for (const auto& piece : split_folded_words(head[k], '-'))
            if (!passed_over(piece) && names_other(last, piece)) return false;
    for (const auto& o : question_asked_phrase(tokens).of_words)
        for (const auto& piece : split_folded_words(o, '-'))
            if (!passed_over(piece) && names_other(last, piece)) return false;
    return true;
}

// "What is the 95% interval" of a capability that gives an interval's two ends besides its
// primary result: the interval is asked, both ends answer it, led by the lower.
bool asks_for_interval(const Capability& capability, const std::vector<Token>& tokens) {
    const auto head = asked_phrase(tokens);
    if (head.empty() || fold_word(head.back()) != "interval") return false;
    // The roles say the two are an interval's ends, whatever their names call them.
    return output_with_role(capability, role::kLowerLimit) && output_with_role(capability, role::kUpperLimit);
}

// "Combine the measurements into a weighted mean", "Use a Laplace approximation for Beta(4, 6)":
// a sentence opened by an order that names what the capability is named for, after "into" where
// it says one, orders that result: the whole, led by the primary one, unless the word names
// exactly one other output ("weighted mean" of a capability whose primary result is its
// uncertainty).
std::optional<std::string> ordered_result(const Capability& capability, const std::vector<Token>& tokens) {
    const auto [v, e] = find_question_verb(tokens);
    if (v >= tokens.size() || tokens[v].kind != TokenKind::Word || !is_imperative_verb(tokens[v].text))
        return std::nullopt;
    if (!find_output(capability, capability.primary)) return std::nullopt;
    WordSet heads;
    for (const std::string& w : {last_head_word(capability.name)})
        if (utf8_char_count(w) >= 3 && !passed_over(w)) heads.insert(w);
    for (const auto& k : capability.keywords)
        if (std::string w = last_head_word(k); utf8_char_count(w) >= 3 && !passed_over(w)) heads.insert(std::move(w));
    std::size_t from = v + 1;
    for (std::size_t k = v + 1; k < e && k < tokens.size(); ++k)
        if (tokens[k].text == "into") from = k + 1;
    for (std::size_t k = from; k < e && k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Word) continue;
        const std::string w = fold_word(without_apostrophes(tokens[k].text));
        if (!heads.contains(w)) continue;
        const auto named = outputs_named_by(capability, w);
        std::optional<std::string> other;
        for (std::size_t o : named) {
            if (capability.outputs[o].symbol == capability.primary) return capability.primary;
            if (other) return std::nullopt;
            other = capability.outputs[o].symbol;
        }
        return other ? other : capability.primary;
    }
    return std::nullopt;
}

// "Use the Hurwicz criterion ... to choose an action": what an order is for names its result, read
// as the question "what ...?" that the purpose answers.
std::optional<std::vector<Token>> purpose_question(const std::vector<Token>& tokens) {
    const auto [v, e] = find_question_verb(tokens);
    if (v >= tokens.size() || tokens[v].kind != TokenKind::Word || !is_imperative_verb(tokens[v].text))
        return std::nullopt;
    for (std::size_t k = v + 1; k + 2 < e && k + 2 < tokens.size(); ++k)
        if (tokens[k].text == "to" && tokens[k + 1].kind == TokenKind::Word) {
            std::vector<Token> purpose{Token{"what", "what", 0.0, true, TokenKind::Word}};
            purpose.insert(purpose.end(), tokens.begin() + static_cast<std::ptrdiff_t>(k + 2),
                           tokens.begin() + static_cast<std::ptrdiff_t>(e));
            return purpose;
        }
    return std::nullopt;
}

bool is_compare_word(std::string_view w) { return w == "compare" || w == "compares" || w == "compared"; }

// Principle: a comparison asks for both results. "How does the exact sd of Y compare with the
// first-order one?", "Compare the exact sd with the first-order one": the first named leads the
// whole answer, read as the question "what is ...?".
std::optional<std::vector<Token>> compared_question(const std::vector<Token>& tokens) {
    const auto [v, e] = find_question_verb(tokens);
    std::size_t c = v;
    // "..., side by side with what first-order propagation gives": a comparison too.
    const auto side_by_side = [&](std::size_t k) {
        return k + 2 < tokens.size() && tokens[k].text == "side" && tokens[k + 1].text == "by" &&
               tokens[k + 2].text == "side";
    };
    while (c < e && c < tokens.size() && !is_compare_word(tokens[c].text) && !side_by_side(c)) ++c;
    if (c >= e || c >= tokens.size()) return std::nullopt;
    std::size_t from = v + 1, to = c;
    if (c == v) {
        to = from;
        while (to < e && to < tokens.size() && !in_list(tokens[to].text, {"with", "to", "against"})) ++to;
    } else {
        while (from < to && in_list(tokens[from].text, {"does", "do", "did"})) ++from;
    }
    if (from >= to) return std::nullopt;
    std::vector<Token> question{Token{"what", "what", 0.0, true, TokenKind::Word},
                                Token{"is", "is", 0.0, true, TokenKind::Word}};
    question.insert(question.end(), tokens.begin() + static_cast<std::ptrdiff_t>(from),
                    tokens.begin() + static_cast<std::ptrdiff_t>(to));
    return question;
}

// "P(B > A)", "P(lambda_2 > lambda_1)": a comparison in notation, by the labels after any prefix
// ("p_B" is B), greater first. Each written once, or none.
struct Comparison {
    std::string greater, lesser;
    bool operator==(const Comparison&) const = default;
};

std::vector<Comparison> comparisons_in(const std::vector<Token>& tokens) {
    const auto label = [](const Token& t) {
        const auto cut = t.text.rfind('_');
        return cut == std::string::npos ? t.text : t.text.substr(cut + 1);
    };
    std::vector<Comparison> out;
    for (std::size_t i = 0; i + 5 < tokens.size(); ++i) {
        if (tokens[i].text != "p" || tokens[i + 1].raw != "(" || tokens[i + 1].spaced ||
            tokens[i + 2].kind != TokenKind::Word || tokens[i + 4].kind != TokenKind::Word || tokens[i + 5].raw != ")")
            continue;
        const std::string& op = tokens[i + 3].raw;
        if (op == ">") out.push_back({label(tokens[i + 2]), label(tokens[i + 4])});
        if (op == "<") out.push_back({label(tokens[i + 4]), label(tokens[i + 2])});
    }
    return out;
}

std::optional<std::string> compared_output(const Capability& capability, const std::vector<Token>& tokens) {
    const auto asked = comparisons_in(tokens);
    if (asked.size() != 1) return std::nullopt;
    std::optional<std::string> found;
    for (const auto& out : capability.outputs) {
        bool says = false;
        for (const auto name : reading_names(out)) {
            const auto said = comparisons_in(name_tokens(name));
            says = says || std::find(said.begin(), said.end(), asked[0]) != said.end();
        }
        if (!says) continue;
        if (found) return std::nullopt;
        found = out.symbol;
    }
    return found;
}

// "A's rate": a label without its "'s".
std::string label_at(const std::vector<Token>& tokens, std::size_t k) {
    std::string raw = tokens[k].raw;
    for (std::string_view s : {"'s", "\u2019s"})
        if (raw.size() > s.size() && raw.ends_with(s)) raw.resize(raw.size() - s.size());
    return raw;
}

}  // namespace

// Principle: a plural asks for every result its words name. "The total-effect indices" of a
// capability that gives one for each input asks for them all: the whole answer, led by the first.
// The words of the capability's name say nothing of which.
std::optional<std::string> asked_in_plural(const Capability& capability, const std::vector<Token>& tokens) {
    const auto head = asked_phrase(tokens);
    if (head.empty() || !head.back().ends_with("s") || fold_word(head.back()) == head.back()) return std::nullopt;
    WordSet name;
    insert_all(name, text_words(capability.name));
    std::vector<std::string> pieces;
    for (const auto& h : head)
        for (auto& p : split_folded_words(h, '-'))
            if (!passed_over(p)) pieces.push_back(asked_synonym(std::move(p)));
    std::optional<std::string> first;
    std::size_t named = 0;
    for (const auto& out : capability.outputs) {
        const WordSet words = output_word_set(capability, out);
        bool all = true, tells = false;
        for (const auto& p : pieces) {
            if (words.contains(p)) tells = tells || !name.contains(p);
            else all = all && name.contains(p);
        }
        if (!all || !tells) continue;
        if (!first) first = out.symbol;
        ++named;
    }
    return named >= 2 ? first : std::nullopt;
}

namespace {

// "Clinic A's rate is Gamma(45, 10) and clinic B's is Gamma(38, 9). How likely is it that clinic
// B's rate is the higher one?": the asked one is named before its own distribution and not before
// the other. For a capability whose results are the chance that the first, or the second, is the
// greater.
// Principle: so are two things labelled A and B in the order written ("the old page's rate is
// Beta(53, 349) and the new page's Beta(71, 331): how likely is it that the new page converts better
// than the old one?"); a name after "than" is the lesser.
std::optional<std::string> higher_named(const Capability& capability, const std::vector<Token>& tokens,
                                        std::vector<std::string>& names) {
    const OutputDecl* first_greater = output_with_role(capability, role::kChanceFirstGreater);
    const OutputDecl* second_greater = output_with_role(capability, role::kChanceSecondGreater);
    if (!first_greater || !second_greater) {
        first_greater = output_with_role(capability, role::kChanceAGreater);
        second_greater = output_with_role(capability, role::kChanceBGreater);
        // Only when A is the first written, if the letters are written at all.
        const auto at = [&](const char* l) {
            for (std::size_t k = 0; k < tokens.size(); ++k)
                if (tokens[k].kind == TokenKind::Word && label_at(tokens, k) == l) return k;
            return tokens.size();
        };
        if (at("B") < at("A")) return std::nullopt;
    }
    if (!first_greater || !second_greater) return std::nullopt;
    std::vector<std::size_t> families;
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k)
        if ((tokens[k].text == "gamma" || tokens[k].text == "beta") && !tokens[k + 1].spaced &&
            (tokens[k + 1].raw == "(" || tokens[k + 1].kind == TokenKind::Group))
            families.push_back(k);
    if (families.size() != 2) return std::nullopt;
    const auto [v, e] = find_question_verb(tokens);
    if (v <= families[1]) return std::nullopt;
    bool compares = false;
    for (std::size_t k = v; k < e && k < tokens.size(); ++k)
        for (const char* w : {"higher", "greater", "larger", "bigger", "better", "exceeds", "exceed"})
            compares = compares || tokens[k].text == w;
    if (!compares) return std::nullopt;
    // A name without its "'s": "B's" is "B", "Downtown" is "downtown". A capital letter alone keeps
    // its case, so that the label "A" is not the article.
    const auto name = [&](std::size_t k) {
        std::string n = label_at(tokens, k);
        return n.size() == 1 ? n : to_lower(n);
    };
    std::size_t first_start = families[0];
    while (first_start > 0 && !is_clause_end_symbol(tokens[first_start - 1])) --first_start;
    const auto says = [&](std::size_t from, std::size_t to, const std::string& n) {
        for (std::size_t k = from; k < to; ++k)
            if (tokens[k].kind == TokenKind::Word && name(k) == n) return true;
        return false;
    };
    const WordSet& own = capability_vocabulary(capability);
    std::optional<std::string> found;
    bool lesser = false;
    for (std::size_t k = v; k < e && k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Word) continue;
        if (tokens[k].text == "than") lesser = true;
        const std::string n = name(k);
        const std::string folded = fold_word(n);
        // A label is a capital letter, or a word that is no word of the capability's own.
        const bool letter = n.size() == 1 && std::isupper(static_cast<unsigned char>(n[0]));
        if (!letter && (is_stop_word(folded) || own.contains(folded) || utf8_char_count(folded) < 3)) continue;
        const bool in_first = says(first_start, families[0], n);
        const bool in_second = says(families[0] + 1, families[1], n);
        if (in_first == in_second) continue;
        const std::string& symbol = in_first != lesser ? first_greater->symbol : second_greater->symbol;
        if (found && *found != symbol) return std::nullopt;
        found = symbol;
        names.push_back(folded);
    }
    return found;
}

// Which of two labels the asked clause says is the greater: "B ... better than A", "B beats A",
// "B has the higher rate" (no other label at all). 0 or 1 for the label, or none.
std::optional<std::size_t> greater_label(const std::vector<Token>& tokens, const std::array<std::string, 2>& labels) {
    const auto [v, e] = find_question_verb(tokens);
    const auto which = [&](std::size_t k) -> std::optional<std::size_t> {
        const std::string l = label_at(tokens, k);
        if (l == labels[0]) return 0;
        if (l == labels[1]) return 1;
        return std::nullopt;
    };
    std::optional<std::size_t> first;
    for (std::size_t k = v; k < e && k < tokens.size(); ++k) {
        if (const auto l = which(k)) {
            if (first) return std::nullopt;
            first = l;
            continue;
        }
        const std::string& w = tokens[k].text;
        // "B loses to A": the label after is the greater.
        if (first && in_list(w, {"loses", "lose", "trails"}) && k + 2 < e && tokens[k + 1].text == "to") {
            if (which(k + 2) != 1 - *first) return std::nullopt;
            for (std::size_t m = k + 3; m < e && m < tokens.size(); ++m)
                if (which(m)) return std::nullopt;
            return 1 - *first;
        }
        const bool beats = w == "beats" || w == "outperforms" || w == "exceeds";
        if (first && (beats || w == "better" || w == "higher" || w == "greater" || w == "larger")) {
            std::size_t j = k + 1;
            bool labelled_after = false;
            for (std::size_t m = k + 1; m < e && m < tokens.size(); ++m) labelled_after = labelled_after || which(m);
            if (labelled_after) {
                if (!beats) {
                    if (j >= e || tokens[j].text != "than") return std::nullopt;
                    ++j;
                }
                // "than hospital 2's", "than line A's": the label after the noun the two share.
                if (j + 1 < e && !which(j) && tokens[j].kind == TokenKind::Word) ++j;
                if (j >= e || which(j) != 1 - *first) return std::nullopt;
                for (std::size_t m = j + 1; m < e && m < tokens.size(); ++m)
                    if (which(m)) return std::nullopt;
            } else if (beats) {
                return std::nullopt;
            }
            return first;
        }
    }
    return std::nullopt;
}

// "How likely is it that B genuinely opens better than A?": the label before the comparison is the
// one asked to be the greater, for a capability whose results are that chance for A or for B; or
// for the first or the second, labelled by capitals in the order the question first names them
// ("centre A's call rate ..., centre B's ...").
std::optional<std::string> better_labelled(const Capability& capability, const std::vector<Token>& tokens) {
    const OutputDecl* a_greater = output_with_role(capability, role::kChanceAGreater);
    const OutputDecl* b_greater = output_with_role(capability, role::kChanceBGreater);
    if (a_greater && b_greater) {
        const auto g = greater_label(tokens, {"A", "B"});
        if (!g) return std::nullopt;
        return *g == 0 ? a_greater->symbol : b_greater->symbol;
    }
    const OutputDecl* first_greater = output_with_role(capability, role::kChanceFirstGreater);
    const OutputDecl* second_greater = output_with_role(capability, role::kChanceSecondGreater);
    if (!first_greater || !second_greater) return std::nullopt;
    const auto [v, e] = find_question_verb(tokens);
    std::vector<std::string> labels;
    for (std::size_t k = 0; k < v; ++k) {
        const std::string l = label_at(tokens, k);
        if (tokens[k].kind == TokenKind::Word && l.size() == 1 && std::isupper(static_cast<unsigned char>(l[0])) &&
            std::find(labels.begin(), labels.end(), l) == labels.end())
            labels.push_back(l);
    }
    // "store 1's rate ..., store 2's ...": numbered, each number in the asked clause after its noun.
    if (labels.empty())
        if (const auto noun = numbered_noun(capability, tokens, v)) {
            for (std::size_t k = v; k < e && k < tokens.size(); ++k)
                if (tokens[k].kind == TokenKind::Number && (k == 0 || fold_word(tokens[k - 1].text) != *noun))
                    return std::nullopt;
            labels = {"1", "2"};
        }
    if (labels.size() != 2) return std::nullopt;
    const auto g = greater_label(tokens, {labels[0], labels[1]});
    if (!g) return std::nullopt;
    return *g == 0 ? first_greater->symbol : second_greater->symbol;
}

bool compares_two(const Capability& capability, const std::vector<Token>& tokens) {
    const auto has = [&](std::string_view role) { return output_with_role(capability, role) != nullptr; };
    const bool twins = (has(role::kChanceAGreater) && has(role::kChanceBGreater)) ||
                       (has(role::kChanceFirstGreater) && has(role::kChanceSecondGreater));
    if (!twins) return false;
    const auto [v, e] = find_question_verb(tokens);
    for (std::size_t k = v; k < e && k < tokens.size(); ++k)
        if (in_list(tokens[k].text, {"higher", "better", "greater", "larger", "bigger", "exceeds", "exceed", "beats",
                                     "beat", "outperforms", "lower", "worse", "smaller", "less", "loses", "lose",
                                     "trails"}))
            return true;
    return false;
}

bool orders_into(const std::vector<Token>& tokens) {
    const auto [v, e] = find_question_verb(tokens);
    if (v >= tokens.size() || tokens[v].kind != TokenKind::Word || !is_imperative_verb(tokens[v].text)) return false;
    for (std::size_t k = v + 1; k < e && k < tokens.size(); ++k)
        if (tokens[k].text == "into") return true;
    return false;
}

}  // namespace

const OutputDecl* read_favoured_side(PlacementState& state, const OutputDecl& out);  // named_whole.cpp
const OutputDecl* output_named_alone(PlacementState& state);

// Principle: a summary of a distribution that no result of the capability names ("What's the
// posterior skewness?", "the kurtosis of the rate") is asked of no reading of its whole answer.
bool summary_not_given(const Capability& capability, std::string_view folded) {
    if (!in_list(folded, {"skewness", "kurtosis", "entropy", "median", "quantile", "percentile", "cdf", "iqr", "moment"}))
        return false;
    for (const auto& out : capability.outputs)
        if (output_word_set(capability, out).contains(folded)) return false;
    return true;
}

void check_target(PlacementState& state) {
    auto& reading = state.reading;
    if ((reading.target = result_asked_first(state))) return;
    if (auto together = results_asked_together(state); together || (together = questions_asked_together(state))) {
        reading.target = std::move(together);
        reading.results_listed = true;
        state.whole_result = true;
        return;
    }
    if (state.notation_target) {  // written in the question's own notation, so named exactly
        reading.target = state.notation_target;
        return;
    }
    if ((reading.target = which_one_asked(state.capability, state.tokens))) {  // named as exactly as by notation
        state.notation_target = reading.target;
        return;
    }
    if ((reading.target = better_labelled(state.capability, state.tokens))) {
        state.notation_target = reading.target;
        return;
    }
    std::vector<std::string> names;
    if ((reading.target = higher_named(state.capability, state.tokens, names))) {
        state.notation_target = reading.target;
        // The names that told the two apart ("the new page") are the story's, never an asked result.
        WordSet told = story_subject_words(state);
        insert_all(told, std::move(names));
        state.story_subject = std::move(told);
        return;
    }
    if ((reading.target = compared_output(state.capability, state.tokens))) {
        state.notation_target = reading.target;
        return;
    }
    if ((reading.target = result_told_again(state))) return;
    if (auto compared = compared_question(state.tokens))
        if ((reading.target = asked_output(state.capability, *compared))) {
            state.purpose = std::move(compared);
            state.whole_result = true;
            return;
        }
    if (auto purpose = purpose_question(state.tokens))
        if ((reading.target = asked_output(state.capability, *purpose))) {
            state.purpose = std::move(purpose);
            return;
        }
    reading.target = asked_output(state.capability, state.tokens);
    // An order names its result by the capability's own words.
    if (!reading.target)
        if (auto ordered = ordered_result(state.capability, state.tokens)) {
            reading.target = std::move(ordered);
            state.whole_result = true;
            return;
        }
    if (!reading.target && orders_into(state.tokens)) {
        // "Convert a probability of 0.2 into odds": what follows "into" is not this capability's.
        reading.doubts.emplace_back("the question asks for a result this capability does not give");
        return;
    }
    // "Probability that A's rate is higher than B's?": a comparison that the labels did not settle is
    // never the capability's name read as a whole, which says one way round.
    if (!reading.target && compares_two(state.capability, state.tokens)) {
        reading.doubts.emplace_back("which of the two is asked to be the greater is not clear");
        return;
    }
    if (!reading.target)
        if (const auto head = asked_phrase(state.tokens);
            !head.empty() && summary_not_given(state.capability, fold_word(without_apostrophes(head.back())))) {
            state.asked_word_doubts.push_back(reading.doubts.size());
            reading.doubts.emplace_back(kNamesNoResult);
            return;
        }
    // "The smaller likelihood ratio": a size picks one of the results the words name alike, and
    // only their values tell which.
    if (!reading.target)
        if (const auto head = asked_phrase(state.tokens);
            head.size() >= 2 && std::any_of(head.begin(), head.end() - 1, is_size_comparative) &&
            outputs_named_by(state.capability, asked_head_word(fold_word(without_apostrophes(head.back())))).size() >= 2) {
            reading.doubts.emplace_back("the question picks one of the results by its size");
            return;
        }
    if ((!reading.target || *reading.target == state.capability.primary) &&
        asks_for_whole_result(state.capability, state.tokens)) {
        reading.target = state.capability.primary;
        state.whole_result = true;
        if (const OutputDecl* primary = find_output(state.capability, *reading.target))
            read_favoured_side(state, *primary);
        const OutputDecl* named = output_named_alone(state);
        // Principle: a word for a value asked of a result is that result. "Monte Carlo estimate of
        // the integral's standard error" asks the standard error; "the probability of the best model"
        // is no best model.
        if (const auto phrase = question_asked_phrase(state.tokens);
            !named && !phrase.of_words.empty() &&
            in_list(fold_word(phrase.head.back()), {"estimate", "value", "approximation", "figure"})) {
            WordSet words;
            for (const auto* part : {&phrase.head, &phrase.of_words})
                for (const auto& w : *part) {
                    words.insert(asked_synonym(fold_word(without_apostrophes(w))));
                    for (auto& piece : split_folded_words(without_apostrophes(w), '-'))
                        words.insert(asked_synonym(std::move(piece)));
                }
            std::size_t said = 0;
            const OutputDecl* full = named_most_fully(state.capability, words, nullptr, &said);
            if (full && said >= 2 && full->symbol != state.capability.primary) named = full;
        }
        if (named) {
            reading.target = named->symbol;
            state.whole_result = false;
        }
        return;
    }
    if (!reading.target && asks_for_interval(state.capability, state.tokens)) {
        reading.target = output_with_role(state.capability, role::kLowerLimit)->symbol;
        state.whole_result = true;
        return;
    }
    if (!reading.target && (reading.target = asked_in_plural(state.capability, state.tokens))) {
        state.whole_result = true;
        return;
    }
    // "With a 0.15 probability of disease, should I treat?" asks whether to act.
    if (!reading.target && !chosen_among(state) && (reading.target = result_asked_by_whether(state, false))) return;
    if (!reading.target) {
        state.asked_word_doubts.push_back(reading.doubts.size());
        reading.doubts.emplace_back(kNamesNoResult);
        return;
    }
    const OutputDecl* out = find_output(state.capability, *reading.target);
    if (!out) return;
    // Asked by its own symbol ("BF01"), the result is named exactly.
    if (asked_by_symbol(state.tokens, out->symbol) || starred_output(state.capability, state.tokens) == out->symbol ||
        signed_output(state.capability, state.tokens) == out->symbol)
        return;
    if (!(out = read_named_whole(state, *out))) return;
    // The quantity each of an output's names says first: "lower credible limit" of "lower credible
    // limit", "lower bound".
    const auto name_heads = [](const OutputDecl& o) {
        std::vector<std::pair<std::string_view, std::vector<std::string>>> heads;
        for (const auto name : reading_names(o)) {
            const auto& tokens = name_tokens(name);
            heads.emplace_back(name, read_quantity_phrase(tokens, 0, tokens.size()).head);
        }
        return heads;
    };
    // "lower bound": every head word before the last says which of several results is meant.
    WordSet q = question_words(state.tokens);
    // "sd" says "standard deviation"; "how probable is H1 now" asks for its posterior.
    if (q.contains("sd")) {
        q.insert("standard");
        q.insert("deviation");
    }
    if (q.contains("now")) q.insert("posterior");
    if (q.contains("maximum") && q.contains("posteriori")) q.insert("map");  // "maximum a posteriori"
    // The word a name's head lacks in the question and that tells it from the other results named
    // by the same last word; none when the question says all such words. A word that every other
    // result so named says too tells none of them apart: "the probability the null is true" of a
    // posterior H0 beside a posterior H1.
    const auto missing_word = [&](const std::vector<std::string>& head) -> std::optional<std::string> {
        const std::string last = fold_word(head.back());
        std::vector<WordSet> siblings;
        bool siblings_read = false;  // only a word the question lacks needs them
        const auto tells_apart = [&](const std::string& w) {
            if (!siblings_read) {
                siblings_read = true;
                for (const auto& other : state.capability.outputs) {
                    if (&other == out) continue;
                    for (const auto& [name, theirs] : name_heads(other)) {
                        if (theirs.empty() || fold_word(theirs.back()) != last) continue;
                        WordSet words;
                        for (std::size_t k = 0; k + 1 < theirs.size(); ++k)
                            for (auto& piece : split_folded_words(theirs[k], '-')) words.insert(std::move(piece));
                        siblings.push_back(std::move(words));
                    }
                }
            }
            return siblings.empty() ||
                   std::any_of(siblings.begin(), siblings.end(), [&](const WordSet& s) { return !s.contains(w); });
        };
        for (std::size_t k = 0; k + 1 < head.size(); ++k) {
            const auto pieces = split_folded_words(head[k], '-');
            std::size_t pos = 0;
            while (auto missing = next_content_word(pieces, pos, q))
                if (tells_apart(*missing)) return missing;
        }
        return std::nullopt;
    };
    // The question must say all that one of the names says before its last word; a name of one
    // word says nothing more.
    std::optional<std::pair<std::string, std::string_view>> first_missing;
    for (const auto& [name, head] : name_heads(*out)) {
        if (head.empty()) continue;
        const auto missing = missing_word(head);
        if (!missing) return;
        if (!first_missing) first_missing.emplace(*missing, name);
    }
    if (first_missing)
        reading.doubts.push_back("the result is the '" + written_word(first_missing->first, first_missing->second) +
                                 "' one, which the question does not say");
}

void check_asked_quantity(PlacementState& state) {
    const Capability& capability = state.capability;
    auto& reading = state.reading;
    const QuantityPhrase phrase = question_asked_phrase(state.purpose ? *state.purpose : state.tokens);
    const auto whether = result_asked_by_whether(state, phrase.head.empty());
    if (whether && !reading.target) {
        reading.target = whether;
        // "With a 0.15 probability of disease, should I treat?": the question names its result
        // by the act, whatever the words before it said.
        for (std::size_t i = 0; i < state.asked_word_doubts.size(); ++i)
            if (reading.doubts[state.asked_word_doubts[i]] == kNamesNoResult) {
                const std::size_t at = state.asked_word_doubts[i];
                reading.doubts.erase(reading.doubts.begin() + static_cast<std::ptrdiff_t>(at));
                state.asked_word_doubts.erase(state.asked_word_doubts.begin() + static_cast<std::ptrdiff_t>(i));
                for (auto& d : state.asked_word_doubts)
                    if (d > at) --d;
                break;
            }
    }
    if (phrase.head.empty() && !whether) {
        state.asked_word_doubts.push_back(reading.doubts.size());
        reading.doubts.emplace_back("the question does not say which quantity it asks for");
    }
    // A quantity that only an input is named by, and not the capability's name, is no result of it:
    // "input sds 1, 2 and 0.5: output standard deviation?" of a capability that gives the output's
    // variance. Its whole answer would answer another question.
    if ((!reading.target || state.whole_result) && !phrase.head.empty())
        if (const std::string last = asked_head_word(fold_word(without_apostrophes(phrase.head.back())));
            !passed_over(last) && std::none_of(capability.outputs.begin(), capability.outputs.end(),
                                               [&](const OutputDecl& o) {
                                                   return output_word_set(capability, o).contains(last);
                                               }))
            // A choice names how the result is made: "exp(x)" asks for the value of exp.
            if (const auto input = std::find_if(capability.inputs.begin(), capability.inputs.end(),
                                                [&](const InputDecl& in) {
                                                    return in.type != "choice" && input_named_by(in, last);
                                                });
                input != capability.inputs.end() && !capability_words(capability, std::nullopt).contains(last))
                reading.doubts.push_back(std::string(kAskedInput) + input->symbol);

    if (reading.target) {
        WordSet aw;
        for (const auto& h : phrase.head) add_content_word(aw, h);
        for (const auto& o : phrase.of_words) add_content_word(aw, o);
        // "What's the chance of appendicitis now?" asks for the chance after, not before.
        if (std::any_of(state.tokens.begin(), state.tokens.end(), [](const Token& t) { return t.text == "now"; }))
            aw.insert("posterior");
        WordSet tw;
        for (const auto& out : capability.outputs)
            if (out.symbol == *reading.target) {
                insert_all(tw, reading_words(out));
                tw.insert(fold_word(to_lower(out.symbol)));
            }
        const std::size_t n = shared_word_count(aw, tw);
        reading.score_adjustment = static_cast<float>(n);
        if (*reading.target == capability.primary) reading.score_adjustment += 1.5f;
        // Asked for the capability's whole result, its name's words are no input's; nor are they when
        // the result was named exactly, in its own notation or by its events' letters.
        const bool exact = state.notation_target && state.notation_target == reading.target;
        for (const auto& input : capability.inputs)
            if (!state.whole_result && !exact && shared_word_count(aw, input_word_set(capability, input)) > n) {
                reading.doubts.push_back(std::string(kAskedInput) + input.symbol);
                break;
            }
    }

    // "Which crop should I plant?": the crop is what is chosen, no result.
    const auto among = chosen_among(state);
    // With the result named, a head word the story told its values with is the story's subject
    // ("what's the probability it's marketing?", "how many ewes' worth of data"), not another result.
    std::vector<std::string> head = phrase.head;
    if (reading.target && head.size() > 1) {
        const WordSet& told = story_subject_words(state);
        std::erase_if(head, [&](const std::string& h) { return told.contains(fold_word(without_apostrophes(h))); });
        if (head.empty()) head = phrase.head;
    }
    if (!head.empty() && !(among && fold_word(phrase.head.back()) == fold_word(state.tokens[*among].text)))
        if (auto doubt = head_word_doubt(head, capability_words(capability, reading.target),
                                          capability_vocabulary(capability), state.index.word_weights)) {
            if (doubt->starts_with("the asked '")) state.asked_word_doubts.push_back(reading.doubts.size());
            reading.doubts.push_back(std::move(*doubt));
        }
    if (!phrase.of_words.empty())
        if (auto doubt = of_word_doubt(phrase.of_words, capability_vocabulary(capability), state.index.word_weights,
                                       story_subject_words(state))) {
            state.asked_word_doubts.push_back(reading.doubts.size());
            reading.doubts.push_back(std::move(*doubt));
        }
}

// Principle: a word that names the story's subject is no asked result. "Our prior on the defect
// rate is Beta(2, 2) ... the interval for the defect rate?": a word the story already used to tell
// its values, outside the asked clause, says what the story is about (the defects, the market
// shares), whatever another capability's result is called. Not a word of this capability's own
// results ("the prior mean is 5 ... what is the posterior mean" still asks), nor one that names a
// capability ("model" of the model probabilities), which may tell a neighbour apart.
const WordSet& story_subject_words(PlacementState& state) {
    if (state.story_subject) return *state.story_subject;
    const auto& tokens = state.tokens;
    const auto [v, e] = find_question_verb(tokens);
    WordSet own;
    for (const auto& out : state.capability.outputs) insert_all(own, reading_words(out));
    WordSet told;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if ((k >= v && k < e) || tokens[k].kind != TokenKind::Word) continue;
        for (auto& piece : split_folded_words(without_apostrophes(tokens[k].text), '-'))
            if (!passed_over(piece) && !own.contains(piece) && !state.index.name_words.contains(piece))
                told.insert(std::move(piece));
    }
    // The story's one-letter symbols written side by side ("the product XY", "the ratio AB") name what
    // the story made of them.
    for (std::size_t k = v; k < e && k < tokens.size(); ++k) {
        const std::string& w = tokens[k].text;
        if (tokens[k].kind != TokenKind::Word || w.size() < 2 || w.size() > 3) continue;
        bool symbols = true;
        for (std::size_t c = 0; c < w.size() && symbols; ++c) {
            symbols = false;
            for (std::size_t j = 0; j < tokens.size() && !symbols; ++j)
                symbols = (j < v || j >= e) && tokens[j].kind == TokenKind::Word && tokens[j].text.size() == 1 &&
                          tokens[j].text[0] == w[c];
        }
        if (symbols) told.insert(w);
    }
    // "... on the click-through rate. What's the MAP estimate of the CTR?": letters that spell the
    // initials of words the story told in a row name what the story told.
    for (std::size_t k = v; k < e && k < tokens.size(); ++k) {
        const std::string& raw = tokens[k].raw;
        if (tokens[k].kind != TokenKind::Word || raw.size() < 2 || raw.size() > 5 ||
            !std::all_of(raw.begin(), raw.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
            continue;
        // One that names a result or a capability ("the BF") is asked, wherever its words stand.
        const std::string folded = fold_word(tokens[k].text);
        if (own.contains(folded) || state.index.name_words.contains(folded) || state.index.result_words.contains(folded))
            continue;
        for (std::size_t j = 0; j < tokens.size(); ++j) {
            if (j >= v && j < e) continue;
            std::string initials;
            for (std::size_t i = j; i < tokens.size() && (i < v || i >= e) && tokens[i].kind == TokenKind::Word &&
                                    initials.size() < tokens[k].text.size();
                 ++i)
                for (const auto& piece : split_folded_words(tokens[i].text, '-'))
                    if (!piece.empty()) initials += piece[0];
            if (initials == tokens[k].text) {
                told.insert(folded);
                break;
            }
        }
    }
    // "the uncertainty of the two in series": a count standing alone for the things told, no quantity.
    for (std::size_t k = v + 1; k < e && k < tokens.size(); ++k)
        if (in_list(tokens[k].text, {"two", "three", "four", "five", "six"}) &&
            in_list(tokens[k - 1].text, {"the", "these", "those", "all"}) &&
            (k + 1 >= tokens.size() || tokens[k + 1].kind != TokenKind::Word ||
             in_list(tokens[k + 1].text, {"in", "of", "on", "together", "combined", "are", "is", "taken", "added"})))
            told.insert(tokens[k].text);
    add_story_unknown_words(state, told);
    return *(state.story_subject = std::move(told));
}

// Principle: a question read whole is answered whole. When the capability and every required input
// are read without doubt, and the only doubts are that the asked words name no result of the
// capability, those words are the story's (what is decided, measured or tested: "how big", "which
// crop", "the defect rate"), so the whole answer is given, every result with the primary first (or
// the asked one, when a result was named). Not when any word of the asked clause names a result
// other than the one shown first, the capability's own or a neighbour's ("the interaction term
// alone", "the chance of exactly 3"): the primary result shown first would misstate it. Nor when
// another capability takes the same inputs: then only the asked words tell the two apart.
namespace {

// "... asked for a 95% Jeffreys interval for the adverse-event rate. What is it?": the asked clause
// is a pronoun alone, and the question calls the capability by its own name (the name up to its
// first preposition) or by a keyword, word for word.
bool pronoun_for_the_capability(const Capability& c, const std::vector<Token>& tokens) {
    const auto [v, e] = find_question_verb(tokens);
    bool pronoun = false;
    for (std::size_t k = v; k < e && k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Word) continue;
        const std::string w = without_apostrophes(tokens[k].text);
        if (in_list(w, {"it", "that", "this", "they", "them"}))
            pronoun = true;
        else if (!in_list(w, {"what", "whats", "is", "are", "was", "were"}))
            return false;
    }
    if (!pronoun) return false;
    std::vector<std::string> said;
    for (const auto& t : tokens)
        if (t.kind == TokenKind::Word) said.push_back(fold_word(without_apostrophes(t.text)));
    const auto says = [&](const std::vector<std::string>& words) {
        if (words.size() < 2) return false;
        for (std::size_t k = 0; k + words.size() <= said.size(); ++k)
            if (std::equal(words.begin(), words.end(), said.begin() + static_cast<std::ptrdiff_t>(k),
                           [](const std::string& a, const std::string& b) { return fold_word(a) == b; }))
                return true;
        return false;
    };
    std::vector<std::string> head;
    for (const auto& t : tokenize_text(c.name)) {
        if (t.kind != TokenKind::Word || in_list(t.text, {"for", "of", "from", "with", "in", "on", "by"})) break;
        head.push_back(t.text);
    }
    if (says(head)) return true;
    return std::any_of(c.keywords.begin(), c.keywords.end(), [&](const std::string& k) { return says(text_words(k)); });
}

}  // namespace

void give_whole_answer(PlacementState& state) {
    auto& reading = state.reading;
    if (state.asked_word_doubts.empty() || !reading.needs.empty() || reading.unread != 0 ||
        state.asked_word_doubts.size() != reading.doubts.size())
        return;
    const Capability& c = state.capability;
    const auto among = chosen_among(state);  // "which size ...": the kind of option chosen
    // A question of which option names the decision's own result, which tells it from the others;
    // so does one that calls the capability by its own name and asks for "it".
    if (!among && keys_with_input_signature(state.index, c.inputs).size() > 1 &&
        !pronoun_for_the_capability(c, state.tokens))
        return;
    const std::string shown = reading.target ? *reading.target : c.primary;
    WordSet first;  // the words of the result shown first
    for (const auto& out : c.outputs)
        if (out.symbol == shown) insert_all(first, reading_words(out));
    const auto& tokens = state.purpose ? *state.purpose : state.tokens;
    const auto [v, e] = find_question_verb(tokens);
    const WordSet& told = story_subject_words(state);
    // "Which option has the smallest expected loss, and how big is it?": what more a question of
    // which option asks of the same decision is among the whole answer.
    WordSet own;
    if (among)
        for (const auto& out : c.outputs) insert_all(own, reading_words(out));
    for (std::size_t k = v; k < e && k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Word || (!state.purpose && names_which_option(state, k))) continue;
        for (const auto& piece : split_folded_words(without_apostrophes(tokens[k].text), '-'))
            if (!passed_over(piece) && !first.contains(piece) && !told.contains(piece) && !own.contains(piece) &&
                state.index.result_words.contains(piece))
                return;
    }
    reading.doubts.clear();
    state.whole_result = true;
}

// Principle: a qualifier that makes another quantity of the same name ("the reduced chi-square",
// "the expanded uncertainty", "the squared standard uncertainty", "the annualised rate", a divergence
// "in bits") is said by the result given, or the result is not the one asked.
void check_qualifier_of_the_result(PlacementState& state) {
    const OutputDecl* out = state.reading.target ? find_output(state.capability, *state.reading.target) : nullptr;
    if (!out) return;
    const WordSet said = output_word_set(state.capability, *out);
    std::vector<std::string> qualifiers = question_asked_phrase(state.purpose ? *state.purpose : state.tokens).head;
    // A unit told after "in" qualifies too: "the KL divergence ..., in bits?"
    for (std::size_t k = 0; k + 1 < state.tokens.size(); ++k)
        if (state.tokens[k].text == "in" && in_list(state.tokens[k + 1].text, {"bits", "bans", "decibans"}))
            qualifiers.push_back(state.tokens[k + 1].text);
    // An expectation ("the expected wealth") is answered only by a result named as one, whatever
    // else its names share with the question.
    const auto expectation = [](std::string_view w) { return in_list(w, {"expected", "average", "mean", "expectation"}); };
    if (!qualifiers.empty() && std::none_of(said.begin(), said.end(), [&](const std::string& w) { return expectation(w); })) {
        const auto& tokens = state.purpose ? *state.purpose : state.tokens;
        const auto [v, e] = find_question_verb(tokens);
        const std::string head = fold_word(without_apostrophes(qualifiers.back()));
        for (std::size_t k = v; k + 1 < e && k + 1 < tokens.size(); ++k)
            if (expectation(tokens[k].text) && fold_word(without_apostrophes(tokens[k + 1].text)) == head) {
                // Of what the values told are ("wealth outcomes ... expected wealth?"), it is their
                // expected value, when one result is named so.
                const auto& c = state.capability;
                const bool of_values = std::any_of(c.inputs.begin(), c.inputs.end(), [&](const InputDecl& in) {
                    return state.placed_values.contains(in.symbol) && input_word_set(c, in).contains(head);
                });
                const OutputDecl* expected = nullptr;
                std::size_t named = 0;
                for (const auto& o : c.outputs)
                    if (reading_names_contain(o, "expected value")) {
                        expected = &o;
                        ++named;
                    }
                if (of_values && named == 1) {
                    state.reading.target = expected->symbol;
                    return;
                }
                state.reading.doubts.push_back(std::string(kQualifiedOtherwise) + tokens[k].text +
                                               "', which the result '" + out->symbol + "' is not");
                return;
            }
    }
    for (const auto& h : qualifiers)
        if (const std::string q = fold_word(h);
            in_list(q, {"reduced", "expanded", "external", "scaled", "normalised", "normalized", "standardised",
                        "standardized", "squared", "annualised", "annualized", "bit", "ban", "deciban"}) &&
            !said.contains(q)) {
            state.reading.doubts.push_back(std::string(kQualifiedOtherwise) + q + "', which the result '" + out->symbol +
                                           "' is not");
            return;
        }
}

// Principle: "how much larger is A than B?" and "A relative to B" ask how two quantities differ,
// which a result gives only when its name says so ("the difference ...", "the ratio ..."); the
// whole answer shows both, but not the one number asked.
void check_difference_asked(PlacementState& state) {
    const auto& tokens = state.tokens;
    const auto [v, e] = find_question_verb(tokens);
    bool how_much = false, comparative = false, than = false;
    for (std::size_t k = v; k < e && k < tokens.size(); ++k) {
        const std::string& w = tokens[k].text;
        if (w == "how" && k + 1 < tokens.size() && in_list(tokens[k + 1].text, {"much", "many", "far"})) how_much = true;
        if (how_much && in_list(w, {"larger", "smaller", "bigger", "greater", "higher", "lower", "more", "less", "wider",
                                    "narrower"}))
            comparative = true;
        if (comparative && w == "than") than = true;
        // So does one told relative to another: "the expanded uncertainty, relative to the combined
        // one", "as a multiple of the standard uncertainty".
        if ((w == "relative" && k + 1 < e && tokens[k + 1].text == "to") ||
            (w == "as" && k + 3 < e && tokens[k + 1].text == "a" &&
             in_list(tokens[k + 2].text, {"multiple", "fraction", "percentage", "proportion"}) && tokens[k + 3].text == "of"))
            than = true;
    }
    if (!than) return;
    const OutputDecl* out = state.reading.target ? find_output(state.capability, *state.reading.target) : nullptr;
    if (out) {
        const WordSet said = output_word_set(state.capability, *out);
        if (said.contains("difference") || said.contains("ratio") || said.contains("factor")) return;
    }
    state.reading.doubts.emplace_back(kDifferenceAsked);
}

// Principle: an interval is of one quantity. "The 95% credible interval for the variance" is not
// answered by limits named for the mean; a limit whose names say no quantity is of what the
// capability's interval is of.
void check_interval_of_the_quantity(PlacementState& state) {
    const OutputDecl* out = state.reading.target ? find_output(state.capability, *state.reading.target) : nullptr;
    if (!out || (out->role != role::kLowerLimit && out->role != role::kUpperLimit)) return;
    const auto quantity = [](std::string_view w) {
        return in_list(w, {"mean", "variance", "sd", "deviation", "sigma", "precision", "median", "mode", "scale"});
    };
    WordSet named_for;
    for (const auto name : reading_names(*out)) {
        const auto& ts = name_tokens(name);
        for (std::size_t k = 0; k + 1 < ts.size(); ++k)
            if (ts[k].text == "for")
                for (std::size_t j = k + 1; j < ts.size(); ++j)
                    if (quantity(fold_word(ts[j].text))) named_for.insert(fold_word(ts[j].text));
    }
    if (named_for.empty()) return;
    const auto& tokens = state.tokens;
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        if (tokens[k].text != "interval" || !in_list(tokens[k + 1].text, {"for", "of", "on"})) continue;
        for (std::size_t j = k + 2; j < tokens.size() && j < k + 6 && !is_clause_end_symbol(tokens[j]); ++j)
            if (const std::string w = fold_word(tokens[j].text); quantity(w) && !named_for.contains(w)) {
                state.reading.doubts.push_back("the asked interval is for the " + w + ", and the result's is not");
                return;
            }
    }
}

// Principle: a statistic is of one quantity, and not of what the data are. "The posterior mean
// waiting time" of waiting times observed is not answered by the posterior mean of the rate.
void check_statistic_of_the_quantity(PlacementState& state) {
    const Capability& c = state.capability;
    const OutputDecl* out = state.reading.target ? find_output(c, *state.reading.target) : nullptr;
    if (!out || out->meaning.find(" of ") == std::string::npos) return;
    const auto& meaning = name_tokens(out->meaning);
    const auto own = read_quantity_phrase(meaning, 0, meaning.size());
    if (own.of_words.empty() || own.head.empty() ||
        !in_list(fold_word(own.head.back()), {"mean", "variance", "deviation", "sd", "mode", "median"}))
        return;
    const std::string own_of = fold_word(own.of_words.back());
    const auto phrase = question_asked_phrase(state.purpose ? *state.purpose : state.tokens);
    if (utf8_char_count(own_of) < 3 || phrase.of_words.empty()) return;
    const std::string asked_of = fold_word(without_apostrophes(phrase.of_words.back()));
    if (asked_of == own_of || passed_over(asked_of) || utf8_char_count(asked_of) < 3 ||
        output_word_set(c, *out).contains(asked_of))
        return;
    const auto data_of = [&](const Capability& k) {
        return std::any_of(k.inputs.begin(), k.inputs.end(),
                           [&](const InputDecl& in) { return in.type == "vector" && input_named_by(in, asked_of); });
    };
    // Nor of what another capability's data are, in a word this one never says: "the time between
    // events" of counts.
    if (!data_of(c) && (capability_vocabulary(c).contains(asked_of) ||
                        std::none_of(state.engine.procedures.begin(), state.engine.procedures.end(), data_of)))
        return;
    state.reading.doubts.push_back("the asked quantity is of the " + written_word(asked_of, phrase.of_words.back()) +
                                   ", and the result is of the " + own_of);
}

// Principle: an approximation answers only a question that asks for one. "Beta(3, 7): what's its
// standard deviation?" asks the exact one, which the normal approximation's sd is not; the mode it
// is centred on is exact.
void check_approximation_asked(PlacementState& state) {
    if (to_lower(state.capability.name).find("approximation") == std::string::npos) return;
    // Its exact results (the mode it is centred on) answer as they are.
    const OutputDecl* out = find_output(state.capability, state.reading.target ? *state.reading.target
                                                                               : state.capability.primary);
    if (out && to_lower(out->meaning).find("approximat") == std::string::npos) return;
    for (const auto& t : state.tokens)
        if (t.kind == TokenKind::Word)
            for (const auto piece : split_on(t.text, '-'))
                if (piece.starts_with("approx") || in_list(piece, {"laplace", "laplace's", "normal", "gaussian", "quadratic"}))
                    return;
    state.reading.doubts.emplace_back("the question does not ask for an approximation");
}

// Principle: a family's distribution asked ("What Beta distribution do we end up with?") is answered
// only by a capability that gives one of that family, not by one that merely takes it as a prior.
void check_family_asked(PlacementState& state) {
    const auto family = asked_family(state.tokens);
    if (family && !gives_family(state.capability, *family))
        state.reading.doubts.push_back("the question asks for a " + written_word(*family, state.tokens) +
                                       " distribution, which this capability does not give");
}

// Principle: an operation is never assumed. Two readings with their uncertainties, asked "the
// uncertainty of the two in series", are not multiplied, nor is "the uncertainty" of two readings
// their sum: the question names the operation (in words, by a keyword of the capability such as
// "area", or by the operator written).
void check_operation_told(PlacementState& state) {
    const Capability& c = state.capability;
    const bool product = output_with_role(c, role::kProductUncertainty) || output_with_role(c, role::kQuotientUncertainty);
    // A sum: a linear combination that takes its coefficients.
    const bool sum = input_with_role(c, role::kLinearCoefficients) && input_with_role(c, role::kMeasured);
    if (!product && !sum) return;
    // Coefficients told say the combination.
    if (const InputDecl* cs = input_with_role(c, role::kLinearCoefficients); cs && state.placed_values.contains(cs->symbol))
        return;
    WordSet told = product ? WordSet{"product", "quotient", "ratio", "times", "multiplied", "divided", "over", "per"}
                           : WordSet{"sum", "total", "combined", "combination", "linear", "plus", "add", "added",
                                     "adding", "addition", "quadrature", "together", "series", "stacked", "overall",
                                     "net", "difference", "minus"};
    // A product's keywords name what is multiplied ("area", "ratio"), by their words that the
    // results' names lack; a sum's name what is added ("length of parts"), which tells no operation.
    if (product) {
        WordSet named;
        for (const auto& o : c.outputs)
            for (auto& w : reading_words(o)) named.insert(std::move(w));
        for (const auto& k : c.keywords)
            for (auto& w : text_words(k))
                if (is_content_word(w) && !named.contains(w)) told.insert(std::move(w));
    }
    for (const auto& t : state.tokens) {
        if (t.kind != TokenKind::Word) {
            if (product ? in_list(t.raw, {"*", "/", "\xC3\x97", "\xC3\xB7", "\xC2\xB7"}) : in_list(t.raw, {"+", "-"}))
                return;
            continue;
        }
        for (const auto piece : split_on(t.text, '-'))
            if (told.contains(fold_word(piece))) return;
    }
    state.reading.doubts.emplace_back("the question does not say what the values are combined by");
}

// Principle: a weighted mean is asked only by a question that says how the values are weighted or
// combined. "The mean of the two" is their plain mean, whatever uncertainties were told with them.
void check_weighting_told(PlacementState& state) {
    if (to_lower(state.capability.name).find("weighted") == std::string::npos) return;
    const auto [v, e] = find_question_verb(state.tokens);
    bool mean = false;
    for (std::size_t k = v; k < e && k < state.tokens.size(); ++k)
        mean = mean || in_list(state.tokens[k].text, {"mean", "average", "avg"});
    if (!mean) return;
    for (const auto& t : state.tokens)
        if (t.kind == TokenKind::Word)
            for (const auto piece : split_on(t.text, '-'))
                for (const std::string_view stem : {"weight", "combin", "pool", "precision", "inverse", "consensus"})
                    if (piece.starts_with(stem)) return;
    state.reading.doubts.emplace_back("the question does not say the values are weighted");
}

// Principle: a result is of the input the asked clause names. "What is the third input's total
// index?" is not answered by an index of x1 first, whatever else the clause leaves unsaid.
void check_input_of_the_result(PlacementState& state) {
    const OutputDecl* out = state.reading.target ? find_output(state.capability, *state.reading.target) : nullptr;
    if (!out) return;
    const auto& tokens = state.purpose ? *state.purpose : state.tokens;
    const auto [v, e] = find_question_verb(tokens);
    const auto names = [&](const OutputDecl& o, const std::string& x) {
        const auto words = reading_words(o);
        return std::find(words.begin(), words.end(), x) != words.end();
    };
    // The inputs named: "the third input", or one variable written as itself ("does x1 account for",
    // "due to x1 alone"); two variables named may be asked of together ("the x1-x2 interaction").
    std::vector<std::string> named;
    for (std::size_t k = v; k < e && k < tokens.size(); ++k) {
        if (k + 1 < e && k + 1 < tokens.size())
            if (const auto x = ordinal_input(tokens[k].text, fold_word(without_possessive(tokens[k + 1].text))))
                named.push_back(*x);
        const std::string& w = tokens[k].text;
        if (tokens[k].kind == TokenKind::Word && w.size() == 2 && w[0] == 'x' && w[1] >= '1' && w[1] <= '9' &&
            std::find(named.begin(), named.end(), w) == named.end())
            named.push_back(w);
    }
    if (named.size() != 1 || names(*out, named[0])) return;
    if (std::any_of(state.capability.outputs.begin(), state.capability.outputs.end(),
                    [&](const OutputDecl& o) { return names(o, named[0]); }))
        state.reading.doubts.push_back("the result is not of the input the question names");
}

// Principle: a quantity asked by its own word is that quantity. "Predictive variance?" is no
// predictive sd, "posterior precision?" no posterior mean, and "the posterior mean of sigma" no mean of
// sigma^2: a result whose names say another quantity, or the symbol squared, answers another question.
void check_quantity_named(PlacementState& state) {
    const OutputDecl* out = find_output(state.capability, state.reading.target ? *state.reading.target
                                                                             : state.capability.primary);
    if (!out) return;
    // Read the asked phrase only when a quantity word is said or the result is of a square.
    const bool quantity_said = std::any_of(state.tokens.begin(), state.tokens.end(), [](const Token& t) {
        return t.kind == TokenKind::Word && in_list(t.text, {"variance", "deviation", "sd", "precision", "spread"});
    });
    const auto names = reading_names(*out);
    const bool of_square = std::any_of(names.begin(), names.end(), [](std::string_view n) {
        return n.find("^2") != std::string_view::npos || n.find("\xC2\xB2") != std::string_view::npos;
    });
    if (!quantity_said && !of_square) return;
    const QuantityPhrase phrase = question_asked_phrase(state.purpose ? *state.purpose : state.tokens);
    if (phrase.head.empty()) return;
    const auto as_said = [](std::string w) { return w == "sd" ? std::string("deviation") : w; };
    const std::string last = as_said(asked_head_word(fold_word(without_apostrophes(phrase.head.back()))));
    const WordSet says = output_word_set(state.capability, *out);
    // What its names are, by the quantity each names last ("predictive sd" of sqrt(... variance ...)).
    bool named_sd = false, named_variance = false;
    for (const auto name : reading_names(*out)) {
        const std::string h = last_head_word(name);
        named_sd = named_sd || h == "sd" || h == "deviation";
        named_variance = named_variance || h == "variance";
    }
    const bool deviation = says.contains("deviation") || says.contains("sd");
    const bool other = (last == "variance" && ((deviation && !says.contains("variance")) || (named_sd && !named_variance))) ||
                       (last == "deviation" && says.contains("variance") && !deviation) ||
                       (last == "precision" && !says.contains("precision"));
    if (other) {
        state.reading.doubts.push_back("the question asks for a " + last + ", which the result '" + out->symbol +
                                       "' is not");
        return;
    }
    const auto& tokens = state.tokens;
    for (const auto& o : phrase.of_words) {
        const std::string w = fold_word(o);
        if (w.size() < 2 || !std::isalpha(static_cast<unsigned char>(w[0]))) continue;
        // Written squared in the question ("sigma^2", "σ²"), it is asked so.
        bool squared = false;
        for (std::size_t k = 0; k + 1 < tokens.size(); ++k)
            squared = squared || (fold_word(tokens[k].text).starts_with(w) &&
                                  (tokens[k + 1].raw == "^" || tokens[k + 1].raw.starts_with("\xC2\xB2") ||
                                   tokens[k].raw.ends_with("\xC2\xB2") || tokens[k].raw.ends_with("2")));
        if (squared) continue;
        for (const auto name : reading_names(*out))
            if (to_lower(name).find(w + "^2") != std::string::npos || to_lower(name).find(w + "\xC2\xB2") != std::string::npos) {
                state.reading.doubts.push_back("the result is of " + w + " squared, which the question does not ask");
                return;
            }
    }
}

// Principle: a method named is the capability's own. "Gauss-Laguerre weights" are not asked of the
// Gauss-Hermite rule, nor is "Y = X^2" of the propagation through exp(X): a compound name that shares
// its first part with this capability's and differs after it, or a formula written without the
// function the capability's name writes, names another method.
void check_method_named(PlacementState& state) {
    const std::string name = to_lower(state.capability.name);
    for (const auto& t : state.tokens) {
        if (t.kind != TokenKind::Word) continue;
        const auto pieces = split_on(t.text, '-');
        if (pieces.size() != 2 || pieces[0].size() < 3 || pieces[1].size() < 3) continue;
        const std::string first = std::string(pieces[0]) + "-";
        const auto at = name.find(first);
        if (at != std::string::npos && name.compare(at + first.size(), pieces[1].size(), pieces[1]) != 0) {
            state.reading.doubts.push_back("the question says '" + t.raw + "', which names another method");
            return;
        }
    }
    if (name.find("exp(x)") == std::string::npos) return;
    bool formula = false, function = false;
    for (std::size_t k = 0; k < state.tokens.size(); ++k) {
        const Token& t = state.tokens[k];
        formula = formula || t.raw == "=" || t.raw == "^";
        function = function || in_list(t.text, {"exp", "lognormal", "log-normal", "exponential", "exponentiated"}) ||
                   (t.raw == "e" && k + 1 < state.tokens.size() && state.tokens[k + 1].raw == "^");
    }
    if (formula && !function) state.reading.doubts.emplace_back("the formula written is not the capability's function");
}

// Principle: a utility is of one form. "u(w) = sqrt(w)" or "power utility" is asked of neither the
// logarithmic nor the exponential utility: the form the story names is the capability's own.
void check_utility_named(PlacementState& state) {
    const std::string name = to_lower(state.capability.name);
    if (name.find("utility") == std::string::npos) return;
    const auto form_of = [](std::string_view w) -> std::string_view {
        if (in_list(w, {"sqrt", "root", "power", "isoelastic", "crra"})) return "power";
        if (in_list(w, {"log", "logarithmic", "ln", "logarithm"})) return "logarithmic";
        if (in_list(w, {"exponential", "exp", "cara"})) return "exponential";
        if (in_list(w, {"quadratic", "linear"})) return w;
        return {};
    };
    for (const auto& t : state.tokens) {
        if (t.kind != TokenKind::Word) continue;
        const auto form = form_of(t.text);
        if (!form.empty() && name.find(form) == std::string::npos) {
            state.reading.doubts.push_back("the story names a " + std::string(form) + " utility, not this one");
            return;
        }
    }
}

// Principle: a capability that takes its inputs independent answers no story that tells them
// correlated ("a and b are perfectly anticorrelated"); "not correlated" restates its assumption.
void check_correlation_told(PlacementState& state) {
    const auto& as = state.capability.assumptions;
    if (std::none_of(as.begin(), as.end(), [](const std::string& a) { return a.find("independent") != std::string::npos; }))
        return;
    const auto& tokens = state.tokens;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const std::string& w = tokens[k].text;
        if (tokens[k].kind != TokenKind::Word ||
            !(w.starts_with("correlat") || w.starts_with("anticorrelat") || w.starts_with("anti-correlat") ||
              w == "dependent" || w == "covariance"))
            continue;
        const bool negated = k > 0 && (is_negation_word(without_apostrophes(tokens[k - 1].text)) ||
                                       (k > 1 && is_negation_word(without_apostrophes(tokens[k - 2].text))));
        if (!negated) {
            state.reading.doubts.emplace_back("the story tells the inputs correlated, and this capability takes them independent");
            return;
        }
    }
}

// Principle: the chance of two events together is their joint probability. "The probability that
// a random chip comes from it and fails", "P(defective and made by each shift)" are answered by a
// result named joint, or by none.
void check_joint_chance_asked(PlacementState& state) {
    const auto& tokens = state.tokens;
    const auto [v, e] = find_question_verb(tokens);
    bool chance = false, joined = false;
    for (std::size_t k = v; k + 1 < e && k + 1 < tokens.size() && !joined; ++k) {
        const std::string& w = tokens[k].text;
        if (in_list(fold_word(w), {"probability", "chance", "likelihood"}) || (tokens[k].raw == "P" && tokens[k + 1].raw == "("))
            chance = true;
        // "At what probability of strong demand would launching and holding off be equally good?"
        // joins what is done, not what happens.
        if (in_list(w, {"would", "should", "could", "will"})) chance = false;
        joined = chance && w == "and" && k > v && tokens[k - 1].kind == TokenKind::Word &&
                 tokens[k + 1].kind == TokenKind::Word &&
                 !in_list(tokens[k + 1].text, {"the", "a", "an", "its", "their", "what", "how", "which", "at", "then",
                                               "also", "whether", "give", "state"});
    }
    if (!joined) return;
    for (const auto& out : state.capability.outputs)
        if (output_word_set(state.capability, out).contains("joint")) {
            state.reading.target = out.symbol;
            return;
        }
    state.reading.doubts.emplace_back("the question asks the chance of two events together, which no result gives");
}

}  // namespace quorin
