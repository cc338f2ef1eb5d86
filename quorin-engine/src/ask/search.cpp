/*
 * Ranks the capabilities of an index against a typed query and writes the best ones as JSON.
 * match_vocabulary first widens a query word to a list of weighted vocabulary words;
 * score_capabilities turns those lists into scores through the index's postings and word weights;
 * search_index then adds bonuses for names and keys and sorts again. Entries travel between the
 * steps as positions, which must mean the same capability in the index's entries and name_terms. A
 * capability that no matched word reaches through the postings is not kept, and no later bonus
 * brings it in.
 */
#include "ask/search.hpp"
#include "base/textspan.hpp"
#include "base/utf8.hpp"

#include <algorithm>
#include <cmath>

#include "ask/lists.hpp"
#include "base/json.hpp"

namespace quorin {

namespace {

constexpr std::size_t kMaxMatches = 40;
// Sizes the row buffers of bounded_distance, with one cell more for the empty prefix, so both
// words must be cut to this before the call or the rows overflow.
constexpr std::size_t kEditChars = 40;
constexpr std::size_t kMaxQueryChars = 200;
constexpr std::size_t kMaxQueryWords = 12;
constexpr std::size_t kSnippetChars = 160;

// Edit distance of a and b when it is at most e, else e + 1. Both hold at most 40 characters.
template <class S>
std::size_t bounded_distance(const S& a, const S& b, std::size_t e) {
    // Each edit changes the length by at most one, so a larger difference in length already rules
    // the pair out: with e = 1, words of 5 and 7 characters return 2 at once.
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > e) return e + 1;
    std::size_t prev_buf[kEditChars + 1], cur_buf[kEditChars + 1];
    std::size_t* prev = prev_buf;
    std::size_t* cur = cur_buf;
    // Row 0: making the first j characters of b out of nothing takes j insertions.
    for (std::size_t j = 0; j <= b.size(); ++j) prev[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        cur[0] = i;
        std::size_t row_min = cur[0];
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t sub = prev[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, sub});
            row_min = std::min(row_min, cur[j]);
        }
        // The smallest cell never falls from one row to the next, so once it is above e the last
        // cell must be too.
        if (row_min > e) return e + 1;
        // After the swap prev is the row just finished, which is why the result is read from prev;
        // with an empty a it is still row 0.
        std::swap(prev, cur);
    }
    return prev[b.size()];
}

bool is_ascii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Heaviest first and equal weights by word, so the cut to kMaxMatches drops the weakest matches
// and does not hang on the order of the vocabulary.
bool match_less(const WordMatch& a, const WordMatch& b) {
    if (a.weight != b.weight) return a.weight > b.weight;
    return a.word < b.word;
}

// Higher score first, then key ascending; stable sorts only.
void sort_ranked(const CapabilityIndex& index, std::vector<ScoredEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [&](const ScoredEntry& a, const ScoredEntry& b) {
        if (a.score != b.score) return a.score > b.score;
        return index.entries[a.position].key < index.entries[b.position].key;
    });
}

}  // namespace

MatchList match_vocabulary(const std::vector<std::string>& vocabulary, std::string_view word, bool open) {
    MatchList out;
    if (vocabulary.empty()) return out;
    const std::u32string wc = utf8_decode(word);
    const std::size_t n = wc.size();
    // The start of a vocabulary word counts for more while the query word may still be unfinished,
    // but stays below the 1 of an exact match.
    const float prefix_weight = open ? 0.85f : 0.7f;
    // Short words allow no edits: one character matches only itself, two match a longer word only
    // when open, three do so in either case.
    if (n < 2) {
        for (const auto& v : vocabulary)
            if (v == word) out.push_back({v, 1.0f});
    } else if (n <= 3) {
        for (const auto& v : vocabulary) {
            if (v == word)
                out.push_back({v, 1.0f});
            else if ((n == 3 || open) && v.starts_with(word))
                out.push_back({v, prefix_weight});
        }
    } else {
        // Four to six characters allow one edit, longer words two: "quantle" has 7 and is one
        // insertion from "quantile", which gives 0.65; a second edit would give 0.5.
        const std::size_t e = n < 7 ? 1 : 2;
        const std::u32string wcut = wc.substr(0, kEditChars);
        // As many code points as bytes means plain ASCII, so the bytes can be compared without
        // decoding v; if either side is not ASCII, both are compared by code points, so that an
        // accented letter is one edit.
        const bool word_ascii = wc.size() == word.size();
        const std::string_view wbytes = word.substr(0, std::min(word.size(), kEditChars));
        for (const auto& v : vocabulary) {
            if (v == word) {
                out.push_back({v, 1.0f});
                continue;
            }
            if (v.starts_with(word)) {
                out.push_back({v, prefix_weight});
                continue;
            }
            const std::size_t d = word_ascii && is_ascii(v)
                                      ? bounded_distance(wbytes, std::string_view(v).substr(0, kEditChars), e)
                                      : bounded_distance(wcut, utf8_decode(v, kEditChars), e);
            if (d <= e) out.push_back({v, d < 2 ? 0.65f : 0.5f});
        }
    }
    std::stable_sort(out.begin(), out.end(), match_less);
    if (out.size() > kMaxMatches) out.resize(kMaxMatches);
    return out;
}

// Sums over the query's lists the best match each gives an entry, then adds a bonus for exact
// words of the name. Taking the best and not the sum keeps one query word with many similar
// matches from outweighing several words that each match once.
std::vector<ScoredEntry> score_capabilities(const CapabilityIndex& index, const std::vector<MatchList>& query) {
    std::vector<ScoredEntry> kept;
    if (index.entries.empty() || query.empty()) return kept;
    // The word weight of every match, looked up once.
    std::vector<std::vector<float>> ww(query.size());
    for (std::size_t q = 0; q < query.size(); ++q) {
        ww[q].reserve(query[q].size());
        for (const auto& m : query[q]) {
            auto it = index.word_weights.find(m.word);
            // A word the index has no weight for gets 0, so its candidates never exceed best and
            // add nothing.
            ww[q].push_back(it == index.word_weights.end() ? 0.0f : it->second);
        }
    }
    // The best value of each list for each entry: the largest group weight holding a matched word
    // gives the largest candidate, since every factor is positive and rounding keeps the order.
    std::vector<float> totals(index.entries.size(), 0.0f), best(index.entries.size());
    for (std::size_t q = 0; q < query.size(); ++q) {
        std::fill(best.begin(), best.end(), 0.0f);
        for (std::size_t k = 0; k < query[q].size(); ++k) {
            const auto& m = query[q][k];
            auto it = index.postings.find(m.word);
            if (it == index.postings.end()) continue;
            for (const Posting& post : it->second) {
                float cand = post.weight * m.weight * ww[q][k];
                // Posting weight 2, match weight 0.7 and word weight 3 give 4.2; another match of
                // the same list worth 3 leaves it there.
                if (cand > best[post.entry]) best[post.entry] = cand;
            }
        }
        for (std::size_t p = 0; p < totals.size(); ++p) totals[p] += best[p];
    }
    for (std::size_t p = 0; p < totals.size(); ++p)
        if (totals[p] > 0.0f) kept.push_back({p, totals[p]});
    WordSet exact;
    for (const auto& list : query)
        for (const auto& m : list)
            if (m.weight >= 1.0f) exact.insert(m.word);
    if (!exact.empty()) {
        for (auto& se : kept) {
            const auto& t = index.name_terms[se.position];
            // Keeps the division below from dividing by zero.
            if (!(t.weight > 0.0f)) continue;
            float s = 0.0f;
            for (const auto& w : t.words) {
                if (!exact.contains(w)) continue;
                auto it = index.word_weights.find(w);
                if (it != index.word_weights.end()) s += it->second;
            }
            // Grows with the part of the name's weight that is matched exactly: words weighing 3
            // of 6 add 3 * 4 / 6 = 2.
            se.score += (s * 4.0f) / t.weight;
        }
    }
    sort_ranked(index, kept);
    return kept;
}

std::string search_score_text(float score) {
    // 12.34567 becomes 12346 / 1000 = 12.346.
    double r = std::round(static_cast<double>(score) * 1000.0) / 1000.0;
    return shortest_positional(r);
}

std::string search_index(const CapabilityIndex& index, std::string_view query, std::size_t limit) {
    std::string_view q = utf8_first_chars(query, kMaxQueryChars);
    // No white space at the end means that the last word may still be in typing; the empty check
    // comes first because there is then no last character to read.
    const bool open = q.empty() || !is_white_space(utf8_char_before(q, q.size()).cp);
    std::vector<std::string> words;
    for (const auto& t : tokenize_text(q)) {
        if (t.kind != TokenKind::Word) continue;
        if (words.size() == kMaxQueryWords) break;
        words.push_back(without_apostrophes(t.text));
    }
    std::vector<MatchList> lists;
    for (std::size_t k = 0; k < words.size(); ++k) {
        const auto& w = words[k];
        bool last = open && k + 1 == words.size();
        // A stop word in last place stays while open, since it may be the start of a longer word.
        if (is_stop_word(w) && !last) continue;
        lists.push_back(match_vocabulary(index.vocabulary, fold_word(w), last));
        // A hyphenated word is matched whole and by its pieces, each a list of its own that adds
        // to the score; pieces are never treated as unfinished.
        if (w.find('-') != std::string::npos) {
            for (auto piece : split_on(w, '-'))
                if (piece.size() >= 2) lists.push_back(match_vocabulary(index.vocabulary, fold_word(piece), false));
        }
    }
    const std::string ql = to_lower(trim_unicode_white_space(q));
    std::string ql_key = ql;
    std::replace(ql_key.begin(), ql_key.end(), ' ', '_');
    const std::size_t ql_chars = utf8_char_count(ql);

    auto results = score_capabilities(index, lists);
    for (auto& se : results) {
        const auto& e = index.entries[se.position];
        const auto& t = index.name_terms[se.position];
        if (!t.words.empty()) {
            float b = 0.0f;
            for (const auto& w : t.words) {
                float best = 0.0f;  // every match weighs more than 0
                for (const auto& list : lists)
                    for (const auto& m : list)
                        if (m.word == w) best = std::max(best, m.weight);
                b += best;
            }
            // A name of two words, one matched exactly and one as an open prefix, adds (1 + 0.85)
            // * 3 / 2 = 2.775.
            se.score += (b * 3.0f) / static_cast<float>(t.words.size());
        }
        if (!ql.empty()) {
            // The whole query typed as a key, with spaces for underscores, outweighs the other
            // fixed bonus; the two exclude each other.
            if (ql_key == to_lower(e.key)) {
                se.score += 10.0f;
            } else if (ql_chars >= 3 && to_lower(e.name).find(ql) != std::string::npos) {
                se.score += 3.0f;
            }
        }
    }
    // The bonuses above may have upset the order that score_capabilities returned.
    if (results.size() >= 2) sort_ranked(index, results);

    WordSet matched;
    for (const auto& list : lists)
        for (const auto& m : list) matched.insert(m.word);

    std::string out = "[";
    const std::size_t count = std::min(limit, results.size());
    for (std::size_t r = 0; r < count; ++r) {
        const auto& e = index.entries[results[r].position];
        // The snippet comes from the first text that holds a matched word, and from the method
        // when none does.
        const std::string* source = &e.method;
        if (!matched.empty()) {
            for (std::size_t k = 0; k < e.texts.size() && k < e.text_word_sets.size(); ++k) {
                const WordSet& words = e.text_word_sets[k];
                if (std::any_of(words.begin(), words.end(),
                                [&](const std::string& w) { return matched.contains(w); })) {
                    source = &e.texts[k];
                    break;
                }
            }
        }
        std::string snippet(utf8_first_chars(*source, kSnippetChars));
        if (snippet.size() < source->size()) snippet += "\u2026";
        if (r) out += ",";
        JsonObjectWriter(out)
            .text("key", e.key)
            .text("name", e.name)
            .text("kind", e.kind)
            .text("topic", e.topic)
            .raw("score", search_score_text(results[r].score))
            .text("snippet", snippet);
    }
    out += "]";
    return out;
}

std::string search_capabilities(std::string_view query, std::size_t limit) {
    auto index = capability_index();
    return search_index(*index, query, limit);
}

}  // namespace quorin
