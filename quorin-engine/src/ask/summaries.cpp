// Samples told by their summary rather than their values: how many there were and what they
// averaged, in the words people report a sample with.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ask/notation.hpp"
#include "ask/place.hpp"
#include "ask/output.hpp"
#include "ask/roles.hpp"
#include "ask/words.hpp"
#include "base/textspan.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

bool is_word(const Token& t, std::string_view w) { return t.kind == TokenKind::Word && t.text == w; }

// A count written as a numeral or spelled ("ten trials"), with whether it was spelled.
std::optional<std::pair<std::int64_t, bool>> count_at(const Token& t) {
    if (t.kind == TokenKind::Number) {
        const auto n = exact_whole_number(t.raw);
        if (n && *n >= 1) return std::pair{*n, false};
        return std::nullopt;
    }
    if (const auto n = t.kind == TokenKind::Word ? number_word_value(t.text) : std::nullopt; n && *n >= 1 && *n <= 12)
        return std::pair{static_cast<std::int64_t>(*n), true};
    return std::nullopt;
}

// The word that says a sample's average: "averaged", "an average of", "a mean (drop) of".
bool says_average(const Token& t) {
    if (t.kind != TokenKind::Word) return false;
    const std::string& w = t.text;
    return w == "averaged" || w == "averaging" || w == "average" || w == "averages" || w == "mean";
}

// "16 bottles", "25 replicate measurements", "ten trials": a count followed within three words by
// a plural noun, so that it counts things rather than measures them.
bool counts_things(const std::vector<Token>& tokens, std::size_t i) {
    for (std::size_t k = i + 1; k < tokens.size() && k <= i + 3; ++k) {
        if (tokens[k].kind != TokenKind::Word) return false;
        const std::string& w = tokens[k].text;
        if (says_average(tokens[k])) return false;
        if (w == "people" || (w.size() > 3 && w.back() == 's' && fold_word(w) != w)) return true;
    }
    return false;
}

// The clause cut at commas too: "my prior is normal with mean 500 g, ..., and 16 bottles averaged
// 498.5 g" tells the prior and the sample in one sentence.
bool in_clause_with_prior(const std::vector<Token>& tokens, std::size_t i) {
    const auto ends = [](const Token& t) { return is_clause_end_symbol(t) || t.raw == ","; };
    std::size_t from = i, to = i + 1;
    while (from > 0 && !ends(tokens[from - 1])) --from;
    while (to < tokens.size() && !ends(tokens[to])) ++to;
    for (std::size_t k = from; k < to; ++k)
        if (tokens[k].kind == TokenKind::Word && fold_word(tokens[k].text) == "prior") return true;
    return false;
}

}  // namespace

// Principle: a sample told by its size and its average ("a sample of 16 bottles averaged 497.5 ml",
// "ten trials averaged 320 ms", "the mean of 25 measurements was 10.4", "25 patients had a mean
// drop of 3.2") gives the sample size and the sample mean, for a capability that takes the sample
// by its summary. The count counts things (a plural noun follows it) and the average is said of
// them in the same clause; a clause that speaks of a prior tells the prior's mean, not the sample's.
// "a sample of 16" and "25 observations" alone still give the size.
void read_sample_summary(PlacementState& state) {
    const InputDecl* n = input_with_role(state.capability, role::kSampleSize);
    if (!n || n->type != "integer") return;
    const InputDecl* mean = number_input_with_role(state.capability, role::kSampleMean);
    if (mean && dimensioned_kind(state.engine, mean->kind)) mean = nullptr;
    const auto& tokens = state.tokens;

    // The first free number after an average word, past words and "=" only ("a mean drop in
    // systolic pressure of x̄ = 3.2 mmHg"), in the same clause.
    const auto average_value = [&](std::size_t a) -> std::optional<std::size_t> {
        for (std::size_t k = a + 1; k < tokens.size() && k <= a + 9; ++k) {
            const Token& t = tokens[k];
            if (t.kind == TokenKind::Number) {
                if (state.used_tokens[k] || (k + 1 < tokens.size() && tokens[k + 1].raw == "%")) return std::nullopt;
                return k;
            }
            if (t.kind == TokenKind::Word && !says_average(t) && !is_word(t, "prior")) continue;
            // "x̄ = 3.2": the mean's own sign and an equals sign.
            if (t.kind == TokenKind::Symbol && !is_context_end_symbol(t) && t.raw != "(" && t.raw != ")") continue;
            return std::nullopt;
        }
        return std::nullopt;
    };
    const auto place_mean = [&](std::size_t v) {
        state.used_tokens[v] = true;
        if (const auto unit = scan_unit_after(tokens, tokens.size(), v))
            for (std::size_t k = v + 1; k <= v + unit->span && k < tokens.size(); ++k) state.used_tokens[k] = true;
        place_read_value(state, *mean, InputValue::real(tokens[v].value));
    };
    const auto place_size = [&](std::size_t i, std::pair<std::int64_t, bool> count) {
        place_read_value(state, *n, InputValue::integer(count.first));
        state.used_tokens[i] = true;
        if (count.second) ++state.reading.spelled_read;
    };

    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (state.used_tokens[i]) continue;
        const auto count = count_at(tokens[i]);
        if (!count) continue;
        // "n = 25" is read by its symbol.
        if (i >= 2 && (tokens[i - 1].raw == "=" || tokens[i - 1].raw == ":") &&
            state.index.input_symbols.contains(tokens[i - 2].text))
            continue;
        const bool numeral = !count->second;
        // "a sample of 16", and a group the sample is: "a class of 25", "a cohort of 40".
        const bool of_sample = numeral && i >= 2 && tokens[i - 1].text == "of" &&
                               in_list(tokens[i - 2].text, {"sample", "samples", "class", "group", "cohort", "panel"});
        const bool counted = numeral && i + 1 < tokens.size() &&
                             (tokens[i + 1].text == "observations" || tokens[i + 1].text == "readings" ||
                              tokens[i + 1].text == "measurements" || tokens[i + 1].text == "data");
        std::optional<std::size_t> value;
        if (mean && counts_things(tokens, i) && !in_clause_with_prior(tokens, i)) {
            // "16 bottles averaged 497.5": the average said after the count, in its clause.
            for (std::size_t k = i + 1; k < tokens.size() && !is_clause_end_symbol(tokens[k]) && !value; ++k) {
                if (tokens[k].kind == TokenKind::Number) break;
                if (says_average(tokens[k])) value = average_value(k);
            }
            // "the mean of 25 measurements was 10.4": the average said before it.
            if (!value && i >= 2 && tokens[i - 1].text == "of" && says_average(tokens[i - 2]))
                for (std::size_t k = i + 1; k < tokens.size() && k <= i + 6 && !value; ++k) {
                    if (tokens[k].kind == TokenKind::Number || is_clause_end_symbol(tokens[k])) break;
                    if (is_word(tokens[k], "was") || is_word(tokens[k], "is") || tokens[k].raw == "=" ||
                        tokens[k].raw == ":")
                        value = average_value(k);
                }
        }
        if (value) {
            place_size(i, *count);
            place_mean(*value);
        } else if (of_sample || counted) {
            place_size(i, *count);
        }
    }
}

}  // namespace quorin

namespace quorin {

namespace {

bool separates_items(const Token& t) { return t.raw == "," || t.text == "and"; }

// One item of a list told in prose: the words before its value, the value (with "%"), and the
// words after it, among which a whole number right after a word labels the item ("urn 2").
struct ProseItem {
    std::size_t value = 0;
    std::vector<TokenKind> before, after;  // the kinds, a label number as Symbol
    std::vector<std::size_t> label_numbers;
    std::string words;  // what tells it from the others
};

}  // namespace

// Principle: items told one by one ("23 people chose brand X, 15 chose Y and 12 chose Z", "0.2 from
// urn 1, 0.5 from urn 2 and 0.8 from urn 3", "M1 makes 50% of all parts, M2 30% and M3 20%") form
// one list in the written order. The items after the first are told alike (the same shape of words
// around one value), each by a label of its own, and the first ends and starts like them; labels
// that number the items count them from 1. A word of the capability's own inputs that tells the
// items apart ("sd 10 and sigma 4") tells values of different inputs, never one list. Returns the values'
// positions and the label numbers', or nothing.
std::optional<std::pair<std::vector<std::size_t>, std::vector<std::size_t>>> items_told_one_by_one(
    const PlacementState& state, std::size_t first) {
    const auto& tokens = state.tokens;
    const std::size_t n = tokens.size();
    const bool percent = first + 1 < n && tokens[first + 1].raw == "%";

    // The item whose value is at v, up to the next separator or clause end: at most five tokens.
    const auto item_at = [&](std::size_t from, std::size_t v, std::size_t& end) -> std::optional<ProseItem> {
        ProseItem item;
        item.value = v;
        for (std::size_t k = from; k < v; ++k) {
            if (tokens[k].kind != TokenKind::Word || state.used_tokens[k]) return std::nullopt;
            item.before.push_back(TokenKind::Word);
            item.words += tokens[k].text + " ";
        }
        std::size_t k = v + 1;
        if (percent != (k < n && tokens[k].raw == "%")) return std::nullopt;
        if (percent) ++k;
        for (; k < n && !separates_items(tokens[k]) && !is_clause_end_symbol(tokens[k]); ++k) {
            if (k - from > 6) return std::nullopt;
            if (tokens[k].kind == TokenKind::Word && !state.used_tokens[k]) {
                item.after.push_back(TokenKind::Word);
                item.words += tokens[k].text + " ";
            } else if (tokens[k].kind == TokenKind::Number && !state.used_tokens[k] &&
                       tokens[k - 1].kind == TokenKind::Word && exact_whole_number(tokens[k].raw)) {
                item.after.push_back(TokenKind::Symbol);
                item.label_numbers.push_back(k);
                item.words += tokens[k].raw + " ";
            } else {
                return std::nullopt;
            }
        }
        end = k;
        return item;
    };

    std::size_t end = 0;
    auto head = item_at(first, first, end);
    if (!head) return std::nullopt;
    std::vector<ProseItem> items{*head};
    while (end < n && separates_items(tokens[end])) {
        std::size_t from = end + 1;
        if (tokens[end].raw == "," && from < n && tokens[from].text == "and") ++from;
        // The next item's value: the first number, past at most two words.
        std::size_t v = from;
        while (v < n && v < from + 3 && tokens[v].kind == TokenKind::Word) ++v;
        if (v >= n || tokens[v].kind != TokenKind::Number || state.used_tokens[v]) break;
        std::size_t next_end = 0;
        auto item = item_at(from, v, next_end);
        if (!item) break;
        items.push_back(std::move(*item));
        end = next_end;
    }
    if (items.size() < 3) return std::nullopt;

    const ProseItem& model = items[1];
    if (model.words.empty()) return std::nullopt;
    for (std::size_t i = 1; i < items.size(); ++i) {
        // "34 vanilla, 51 chocolate and 15 strawberry cones": the last item may close with the noun
        // that every item counts.
        auto after = items[i].after;
        if (i + 1 == items.size() && i > 1 && after.size() == model.after.size() + 1 && after.back() == TokenKind::Word)
            after.pop_back();
        if (items[i].before != model.before || after != model.after) return std::nullopt;
        for (std::size_t j = 0; j < i; ++j)
            if (items[j].words == items[i].words) return std::nullopt;
    }
    // The first: the same words before its value (read back from it) and the same ending.
    if (first < model.before.size()) return std::nullopt;
    for (std::size_t k = first - model.before.size(); k < first; ++k)
        if (tokens[k].kind != TokenKind::Word) return std::nullopt;
    if (head->after.size() < model.after.size() ||
        !std::equal(model.after.rbegin(), model.after.rend(), head->after.rbegin()))
        return std::nullopt;
    // Labels by number count the items from 1; a word of an input is no label.
    std::vector<std::size_t> values, labels;
    for (std::size_t i = 0; i < items.size(); ++i) {
        values.push_back(items[i].value);
        if (items[i].label_numbers.size() != model.label_numbers.size()) return std::nullopt;
        for (const std::size_t l : items[i].label_numbers) {
            if (tokens[l].value != static_cast<double>(i + 1)) return std::nullopt;
            labels.push_back(l);
        }
    }
    // The words that tell the items apart: those not the same in every item after the first.
    const auto word_at = [&](const ProseItem& item, std::size_t j) -> const Token& {
        const std::size_t b = item.before.size();
        return j < b ? tokens[item.value - b + j] : tokens[item.value + (percent ? 2 : 1) + (j - b)];
    };
    WordSet input_words;
    for (const auto& input : state.capability.inputs)
        for (const auto& w : input_word_set(state.capability, input)) input_words.insert(w);
    const std::size_t width = model.before.size() + model.after.size();
    for (std::size_t j = 0; j < width; ++j) {
        bool same = true;
        for (std::size_t i = 2; i < items.size(); ++i) same = same && word_at(items[i], j).text == word_at(model, j).text;
        if (same) continue;
        for (std::size_t i = 1; i < items.size(); ++i)
            if (word_at(items[i], j).kind == TokenKind::Word && input_words.contains(fold_word(word_at(items[i], j).text)))
                return std::nullopt;
    }
    return std::pair{std::move(values), std::move(labels)};
}

}  // namespace quorin
