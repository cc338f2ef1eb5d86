// The asked result checked against one of its names at a time: the words people use for a result
// are spread over several names, and words gathered from all of them name what none of them says.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ask/output.hpp"
#include "ask/place.hpp"
#include "ask/roles.hpp"
#include "ask/words.hpp"
#include "core/engine.hpp"

namespace quorin {

QuantityPhrase question_asked_phrase(const std::vector<Token>& tokens);

namespace {

struct NameWords {
    WordSet all;   // every word, hyphen pieces too, as asked words are folded
    WordSet negated;  // "no disease"
    WordSet head;     // the quantity it names, before what it is "of"
    WordSet primed;   // notation: "beta'" of "posterior rate beta' = rate + n"
};

void add_folded(WordSet& set, std::string_view word) {
    set.insert(asked_head_word(fold_word(word)));
    if (word.find('-') != std::string_view::npos)
        for (auto piece : split_folded_words(word, '-')) set.insert(asked_head_word(std::move(piece)));
}

std::vector<NameWords> name_words(const OutputDecl& out) {
    // Asked of the model's results over and over: kept per thread by their names' text, dropped when
    // it passes 8,192 results.
    thread_local std::unordered_map<std::string, std::vector<NameWords>> remembered;
    std::string key;
    for (const auto name : reading_names(out)) (key += name) += '\x1f';
    if (const auto it = remembered.find(key); it != remembered.end()) return it->second;
    std::vector<NameWords> names;
    for (const auto name : reading_names(out)) {
        const auto& ts = name_tokens(name);
        NameWords n;
        for (std::size_t k = 0; k < ts.size(); ++k) {
            if (ts[k].kind != TokenKind::Word) continue;
            add_folded(n.all, ts[k].text);
            if (k > 0 && is_negation_word(ts[k - 1].text)) add_folded(n.negated, ts[k].text);
            if (ts[k].text.ends_with("'") || (k + 1 < ts.size() && in_list(ts[k + 1].raw, {"'", "\u2032"})))
                add_folded(n.primed, ts[k].text);
        }
        for (const auto& h : read_quantity_phrase(ts, 0, ts.size()).head) add_folded(n.head, h);
        names.push_back(std::move(n));
    }
    if (remembered.size() >= 8192) remembered.clear();
    remembered.emplace(std::move(key), names);
    return names;
}

// The result asked by its own notation ("the interaction index S12", "its beta parameter",
// "total-order indices" of total_order): named exactly, whatever else the phrase says.
bool says_symbol(const OutputDecl& out, const std::vector<std::string>& asked) {
    std::string symbol = to_lower(out.symbol);
    std::replace(symbol.begin(), symbol.end(), '_', '-');
    symbol = fold_word(symbol);
    return std::find(asked.begin(), asked.end(), symbol) != asked.end();
}

// What the members are, when the story told it first ("scrap rates ... what fraction is
// scrapped?"), is the story's event, not a name of one result.
bool told_before(const std::vector<Token>& tokens, std::size_t v, const std::string& w) {
    for (std::size_t k = 0; k < v && k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Word) continue;
        const std::string t = fold_word(without_apostrophes(tokens[k].text));
        const std::size_t n = std::min(t.size(), w.size());
        if (n >= 4 && t.compare(0, n, w, 0, n) == 0) return true;
    }
    return false;
}

bool is_share_word(std::string_view w) {
    return w == "fraction" || w == "share" || w == "proportion" || w == "percentage";
}

// Principle (a share is named by what its members are): "the fraction of positives that have the
// disease" and "the fraction of positive results that are false positives" share their head and
// what they are of; what the members are tells them apart, so a name must say it too, and not
// negated ("no disease").
bool says_members(const std::vector<NameWords>& names, const WordSet& members) {
    if (members.empty()) return true;
    for (const auto& n : names)
        for (const auto& m : members)
            if (n.all.contains(m) && !n.negated.contains(m)) return true;
    return false;
}

// Principle (a result is named whole by one of its names): the words people use for a result are
// spread over its names, and words gathered from several of them name what none says. "The false
// positive rate" takes "false" and "rate" from "false discovery rate" and "positive" from another
// name of it: an asked word that one name with the asked head lacks and another name of the same
// result supplies, not as a word of that name's own quantity ("best" of "best action" beside "decision")
// but of what it is of, and that tells results apart (another result's name says it too), says the
// question is not that result. A word no name of it says (the
// capability's own "stratified") is left to the rest of the reading.
bool named_by_one_name(const std::vector<NameWords>& names, const std::vector<std::string>& asked,
                       const WordSet& siblings) {
    bool headed = false;
    for (const auto& n : names) {
        if (!n.all.contains(asked.back())) continue;
        headed = true;
        bool gathered = false;
        for (const auto& w : asked)
            if (!n.all.contains(w))
                for (const auto& other : names)
                    gathered = gathered || (&other != &n && other.all.contains(w) && !other.head.contains(w) &&
                                            siblings.contains(w));
        if (!gathered) return true;
    }
    return !headed;
}

enum class Side { kNone, kNull, kAlternative };

// A fair coin is the point null itself; a biased or loaded one is the alternative.
Side side_of(const Token& t) {
    const std::string w = asked_synonym(fold_word(t.text));
    if (w == "h0" || w == "fair" || w == "unbiased") return Side::kNull;
    if (w == "h1" || w == "biased" || w == "loaded") return Side::kAlternative;
    return Side::kNone;
}

bool ends_side_phrase(const Token& t) {
    return in_list(t.raw, {".", "?", "!", ",", ";"}) ||
           in_list(t.text, {"over", "against", "versus", "vs", "than", "with", "and", "under", "what", "give"});
}

// The side the words from `from` name, up to where the phrase ends; the end in `to`.
Side side_named(const std::vector<Token>& tokens, std::size_t from, std::size_t& to) {
    Side side = Side::kNone;
    for (to = from; to < tokens.size() && !ends_side_phrase(tokens[to]); ++to) {
        const Side s = side_of(tokens[to]);
        if (s == Side::kNone) continue;
        if (side != Side::kNone && side != s) return Side::kNone;
        side = s;
    }
    return side;
}

// Principle (evidence is read in the direction of what it favours): "the Bayes factor in favour of
// the null against a uniform alternative", "how much do the data support H0 over H1", "the factor
// by which the data favour the fair coin over the alternative". Which hypothesis is favoured is
// told by the words that favour it, not by which labels the question happens to mention.
Side favoured_side(const std::vector<Token>& tokens) {
    Side side = Side::kNone;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string& w = tokens[i].text;
        const bool favours = in_list(w, {"favour", "favor", "favours", "favors", "favouring", "favoring", "support",
                                         "supports", "supporting"});
        if (!favours && w != "for") continue;
        std::size_t k = i + 1;
        if (k < tokens.size() && tokens[k].text == "of") ++k;
        std::size_t end = k;
        Side s = side_named(tokens, k, end);
        // "for X over Y": the pair says the direction; "for" alone names the test, not its side
        // ("the Bayes factor for a point null").
        const bool pair = end < tokens.size() && in_list(tokens[end].text, {"over", "against", "versus", "vs"});
        if (pair && s == Side::kNone) {
            std::size_t after = end;
            const Side other = side_named(tokens, end + 1, after);
            if (other == Side::kNull) s = Side::kAlternative;
            if (other == Side::kAlternative) s = Side::kNull;
        }
        // "for the coin being fair" says a claim, as "for H0" names one.
        bool claim = end == k + 1;
        for (std::size_t j = k; j < end; ++j) claim = claim || in_list(tokens[j].text, {"being", "is"});
        if (!favours && !pair && !(s != Side::kNone && claim)) continue;
        if (s == Side::kNone) continue;
        if (side != Side::kNone && side != s) return Side::kNone;
        side = s;
    }
    return side;
}

// The side an output's names say it is in favour of.
Side side_favoured_by(const OutputDecl& o) {
    for (const auto name : reading_names(o)) {
        const auto& ts = name_tokens(name);
        for (std::size_t k = 0; k + 2 < ts.size(); ++k)
            if (in_list(ts[k].text, {"favour", "favor"}) && ts[k + 1].text == "of")
                if (const Side s = side_of(ts[k + 2]); s != Side::kNone) return s;
    }
    return Side::kNone;
}

// The output whose name says it is in favour of this side, if the capability has one for each.
const OutputDecl* output_favouring(const Capability& c, Side side) {
    const OutputDecl* found[2] = {nullptr, nullptr};
    for (const auto& o : c.outputs)
        if (const Side s = side_favoured_by(o); s != Side::kNone) found[s == Side::kNull ? 0 : 1] = &o;
    if (!found[0] || !found[1]) return nullptr;
    return found[side == Side::kNull ? 0 : 1];
}

// The head of the asked phrase but for the story's own subject ("Total mass?" of masses), which is
// no word of a result's name.
std::vector<std::string> asked_head(PlacementState& state, const std::vector<Token>& tokens) {
    std::vector<std::string> head = question_asked_phrase(tokens).head;
    if (head.size() > 1) {
        const WordSet& told = story_subject_words(state);
        std::erase_if(head, [&](const std::string& h) { return told.contains(fold_word(without_apostrophes(h))); });
    }
    return head;
}

}  // namespace

// Which way a Bayes factor points, when the question says what it favours: the output it then is.
const OutputDecl* read_favoured_side(PlacementState& state, const OutputDecl& out) {
    const Capability& c = state.capability;
    const OutputDecl* for_null = output_favouring(c, Side::kNull);
    // Given one way only, the factor cannot answer a question that asks it the other way: "the Bayes
    // factor for H0 over H1" of a capability that gives BF10 alone. Hypotheses told by other names ("the
    // fair coin over the biased one") are placed the way the factor is asked.
    const auto said = [&](std::string_view w) {
        return std::any_of(state.tokens.begin(), state.tokens.end(), [&](const Token& t) { return t.text == w; });
    };
    if (!for_null && said("h0") && said("h1"))
        if (const Side own = side_favoured_by(out); own != Side::kNone)
            if (const Side side = favoured_side(state.tokens); side != Side::kNone && side != own)
                state.reading.doubts.emplace_back("the question asks for the factor the other way round");
    if (!for_null || (&out != for_null && &out != output_favouring(c, Side::kAlternative))) return &out;
    // "the Bayes factor BF10 for H0 versus H1" is named by its notation.
    for (const OutputDecl* o : {for_null, output_favouring(c, Side::kAlternative)})
        for (const auto& t : state.tokens)
            if (t.kind == TokenKind::Word && t.text == to_lower(o->symbol)) return &out;
    const Side side = favoured_side(state.tokens);
    if (side == Side::kNone) return &out;
    const OutputDecl* favoured = output_favouring(c, side);
    state.reading.target = favoured->symbol;
    return favoured;
}

const OutputDecl* read_named_whole(PlacementState& state, const OutputDecl& given) {
    const OutputDecl& out = *read_favoured_side(state, given);
    if (&out != &given || favoured_side(state.tokens) != Side::kNone) return &out;  // named by its side
    const auto& tokens = state.purpose ? *state.purpose : state.tokens;
    // "the credible interval's lower bound": the phrase reader leaves whose it is out of the head.
    auto asked = asked_words(asked_head(state, tokens));
    // A letter ("coefficient b") labels the result; its notation is read elsewhere.
    std::erase_if(asked, [](const std::string& w) { return w.size() < 2; });
    if (asked.empty() || says_symbol(out, asked)) return &out;
    WordSet members;
    if (is_share_word(asked.back())) {
        // What the members are is said after the verb that follows the share: "of positives
        // (actually) have the disease", "of positive results are correct".
        const auto [v, e] = find_question_verb(tokens);
        std::size_t k = v;
        while (k < e && k < tokens.size() && !is_share_word(fold_word(tokens[k].text))) ++k;
        while (k < e && k < tokens.size() &&
               !in_list(tokens[k].text, {"is", "are", "was", "were", "have", "has", "had", "get", "gets"}))
            ++k;
        // "of positive patients actually have it": to have, unnegated, is to have the condition.
        if (k < e && k < tokens.size() && in_list(tokens[k].text, {"have", "has", "had"})) members.insert("condition");
        for (++k; k < e && k < tokens.size(); ++k) {
            if (tokens[k].kind != TokenKind::Word || is_stop_word(tokens[k].text)) continue;
            const std::string w = asked_head_word(fold_word(without_apostrophes(tokens[k].text)));
            if (!told_before(tokens, v, w)) members.insert(w);
        }
    }
    const auto names = name_words(out);
    WordSet siblings;
    for (const auto& o : state.capability.outputs)
        if (&o != &out)
            for (const auto& n : name_words(o)) siblings.insert(n.all.begin(), n.all.end());
    if (named_by_one_name(names, asked, siblings) && says_members(names, members)) return &out;
    state.reading.doubts.push_back("no one name of the result '" + out.symbol + "' says all the asked words");
    return nullptr;
}

// Principle (a result named whole is that result, not the whole answer): "the posterior beta
// parameter" says every word of "posterior beta' = beta + n - k" that any result says, and no
// other result's one name says them all; asked so, it is that result, not the capability's primary.
// Words no result says ("parameter") name none of them.
const OutputDecl* output_named_alone(PlacementState& state) {
    const Capability& c = state.capability;
    const auto& tokens = state.purpose ? *state.purpose : state.tokens;
    const auto [v, e] = find_question_verb(tokens);
    auto asked = asked_words(without_family(asked_head(state, tokens), family_capitalised(tokens, v, e)));
    WordSet said;
    for (const auto& o : c.outputs)
        for (const auto& n : name_words(o)) said.insert(n.all.begin(), n.all.end());
    std::erase_if(asked, [&](const std::string& w) { return !said.contains(w); });
    if (asked.size() < 2) return nullptr;
    const WordSet asked_set(asked.begin(), asked.end());
    std::vector<std::pair<const OutputDecl*, bool>> found;  // (output, the asked head is its name's head)
    for (const auto& o : c.outputs) {
        WordSet others;
        for (const auto& sibling : c.outputs)
            if (&sibling != &o)
                for (const auto& m : name_words(sibling)) others.insert(m.all.begin(), m.all.end());
        bool named = false, headed = false;
        for (const auto& n : name_words(o)) {
            if (!std::all_of(asked.begin(), asked.end(), [&](const std::string& w) { return n.all.contains(w); }))
                continue;
            // Nor is a name whose own word the question leaves out ("log" of "log marginal likelihood").
            if (std::any_of(n.head.begin(), n.head.end(), [&](const std::string& w) {
                    return w.size() >= 2 && !is_stop_word(w) && !n.primed.contains(w) && !others.contains(w) &&
                           !asked_set.contains(w);
                }))
                continue;
            named = true;
            headed = headed || n.head.contains(asked.back());
        }
        if (named) found.emplace_back(&o, headed);
    }
    // "The posterior rate parameter" is the posterior rate, not the posterior mean of the rate.
    if (found.size() > 1) std::erase_if(found, [](const auto& f) { return !f.second; });
    if (found.size() != 1) return nullptr;
    return found[0].first->symbol != c.primary ? found[0].first : nullptr;
}

// Principle: a result is of one hypothesis. "What's the posterior probability of the null
// hypothesis?" asks of H0; a result named of H1 alone ("posterior probability of H1") answers the
// other one, so the answer waits.
void check_hypothesis_of_the_result(PlacementState& state) {
    const auto& target = state.reading.target;
    if (!target) return;
    const OutputDecl* out = nullptr;
    for (const auto& o : state.capability.outputs)
        if (o.symbol == *target) out = &o;
    if (!out) return;
    const auto [v, e] = find_question_verb(state.tokens);
    bool asks_h0 = false, asks_h1 = false;
    // "the posterior of H0 and the posterior of H1": results listed, each of its own hypothesis; the
    // one listed first leads.
    std::optional<std::string> listed_first;
    for (std::size_t k = v, joined = 0; k < e && k < state.tokens.size(); ++k) {
        const std::string w = fold_word(state.tokens[k].text);  // written as labels
        if (w == "and" && listed_first) joined = k;
        if (w == "h0" || w == "h1") {
            if (!listed_first) {
                listed_first = w;
            } else if (w != *listed_first && joined > 0 && k > joined + 1) {
                (*listed_first == "h0" ? asks_h0 : asks_h1) = true;
                break;
            }
        }
    }
    const bool listed = asks_h0 || asks_h1;
    for (std::size_t k = v; k < e && k < state.tokens.size() && !listed; ++k) {
        if (state.tokens[k].kind != TokenKind::Word) continue;
        const std::string w = asked_synonym(fold_word(without_apostrophes(state.tokens[k].text)));
        asks_h0 = asks_h0 || w == "h0";
        asks_h1 = asks_h1 || w == "h1";
        // "the probability that the coin is fair" asks of a null of one half, "biased" of the other.
        if (in_list(w, {"fair", "unbiased", "biased"}))
            if (const InputDecl* null = input_with_role(state.capability, role::kNullValue))
                if (const auto it = state.placed_values.find(null->symbol);
                    it != state.placed_values.end() && it->second.kind() == InputKind::Float &&
                    it->second.float_value() == 0.5)
                    (w == "biased" ? asks_h1 : asks_h0) = true;
    }
    if (asks_h0 == asks_h1) return;
    bool of_h0 = false, of_h1 = false;
    for (const auto& n : name_words(*out)) {
        of_h0 = of_h0 || n.all.contains("h0");
        of_h1 = of_h1 || n.all.contains("h1");
    }
    if ((asks_h0 && of_h1 && !of_h0) || (asks_h1 && of_h0 && !of_h1))
        state.reading.doubts.emplace_back("the question asks of the other hypothesis than this result is of");
}

}  // namespace quorin
