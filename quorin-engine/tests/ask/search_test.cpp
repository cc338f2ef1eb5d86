#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ask/index.hpp"
#include "ask/search.hpp"
#include "core/engine.hpp"
#include "core/pack.hpp"

using namespace quorin;

namespace {

std::string long_text(std::size_t chars, std::string_view lead) {
    std::string s(lead);
    while (s.size() < chars) s += 'x';
    return s;
}

// Three small procedures: one with a rare name word, two that tie on a key word.
std::string fixture_pack(int extra_templates = 0) {
    std::string tmpl161 = long_text(161, "What is the zeta posterior ");
    std::string tmpl160 = long_text(160, "Predictive check ");
    std::string extra;
    for (int k = 0; k < extra_templates; ++k) extra += ", \"another template\"";
    return R"({"kinds": {"number": {"dim": ["0","0","0","0","0","0","0","0"], "unit": "1"}}, "relations": [],
      "model": "fixture", "version": "1",
      "procedures": [
        {"key": "zeta_posterior", "name": "Zeta posterior", "method": "conjugate update", "primary": "mean",
         "topic": "conjugate_priors",
         "inputs": [{"symbol": "alpha", "kind": "number", "meaning": "prior alpha", "type": "number"},
                    {"symbol": "n", "kind": "number", "meaning": "number of trials", "type": "integer", "required": false}],
         "outputs": [{"symbol": "mean", "kind": "number", "meaning": "posterior mean"}],
         "templates": [")" +
           tmpl161 + R"("], "questions": []},
        {"key": "beta_binomial_predictive", "name": "Beta predictive", "method": "sum of terms", "primary": "p",
         "inputs": [{"symbol": "alpha", "kind": "number", "meaning": "prior alpha", "type": "number"}],
         "outputs": [{"symbol": "p", "kind": "number", "meaning": "probability"}],
         "templates": [")" +
           tmpl160 + "\"" + extra + R"(], "questions": ["Which probability?"]},
        {"key": "beta_binomial_posterior", "name": "Beta posterior", "method": "conjugate update", "primary": "p",
         "topic": "conjugate_priors",
         "inputs": [{"symbol": "Alpha", "kind": "number", "meaning": "prior alpha"}],
         "outputs": [{"symbol": "p", "kind": "number", "meaning": "posterior probability"}],
         "keywords": ["binomial data"], "templates": [], "questions": []}
      ]})";
}

Engine load(const std::string& text) {
    auto r = load_pack(text);
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message);
    return std::move(r).value();
}

TEST(AskIndex, BuildsEntriesGroupsAndWeights) {
    Engine e = load(fixture_pack());
    CapabilityIndex ix = build_capability_index(e);
    ASSERT_EQ(ix.entries.size(), 3u);
    const auto& z = ix.entries[0];
    EXPECT_EQ(z.key, "zeta_posterior");
    EXPECT_EQ(z.topic, "conjugate priors");
    EXPECT_EQ(ix.entries[1].topic, "other");
    EXPECT_EQ(z.kind, "procedure");
    ASSERT_EQ(z.groups.size(), 7u);
    EXPECT_EQ(z.groups[0].weight, 4.0f);
    EXPECT_EQ(z.groups[1].weight, 3.5f);
    EXPECT_TRUE(z.groups[2].words.empty());  // no keywords: the group is still there
    EXPECT_EQ(z.groups[6].weight, 0.7f);
    EXPECT_EQ(z.groups[1].words, (WordSet{"zeta", "posterior"}));
    EXPECT_EQ(ix.entries[2].groups[2].words, (WordSet{"binomial", "data"}));
    ASSERT_EQ(z.texts.size(), 2u);  // the template, then the method
    EXPECT_EQ(z.texts[1], "conjugate update");

    // every vocabulary word once, in byte order, each with a weight
    EXPECT_TRUE(std::is_sorted(ix.vocabulary.begin(), ix.vocabulary.end()));
    EXPECT_EQ(std::adjacent_find(ix.vocabulary.begin(), ix.vocabulary.end()), ix.vocabulary.end());
    EXPECT_EQ(ix.vocabulary.size(), ix.word_weights.size());
    // df 1 of 3 entries: ln(3/1 + 1); df 3: ln 2 (single precision)
    EXPECT_FLOAT_EQ(ix.word_weights.at("zeta"), 1.3862944f);
    EXPECT_FLOAT_EQ(ix.word_weights.at("alpha"), 0.6931472f);
    // a word in the name and in a template of one capability counts once
    EXPECT_FLOAT_EQ(ix.word_weights.at("predictive"), 1.3862944f);

    EXPECT_EQ(ix.name_terms[0].words, (std::vector<std::string>{"posterior", "zeta"}));
    EXPECT_TRUE(ix.input_symbols.contains("alpha"));
    EXPECT_TRUE(ix.input_symbols.contains("n"));
    EXPECT_EQ(ix.input_symbols.size(), 2u);  // "Alpha" lower-cased

    // signatures: required-only, and all inputs with the marker pair
    InputSignature one{{"number", "number"}};
    EXPECT_EQ(ix.capabilities_by_signature.at(one),
              (std::vector<std::string>{"zeta_posterior", "beta_binomial_predictive", "beta_binomial_posterior"}));
    InputSignature all{{"integer", "number"}, {"number", "number"}, {"*", "all"}};
    EXPECT_EQ(ix.capabilities_by_signature.at(all), (std::vector<std::string>{"zeta_posterior"}));
}

TEST(AskIndex, EmptyEngine) {
    Engine e = load(R"({"kinds": {}, "relations": []})");
    auto ix = build_capability_index(e);
    EXPECT_TRUE(ix.entries.empty());
    EXPECT_TRUE(ix.vocabulary.empty());
    EXPECT_EQ(search_index(ix, "anything", 5), "[]");
}

TEST(AskIndex, CacheSharesOneIndexAndRebuildsOnChange) {
    Engine e = load(fixture_pack());
    auto a = capability_index_for(e);
    auto b = capability_index_for(e);
    EXPECT_EQ(a.get(), b.get());

    Engine changed = load(fixture_pack(1));
    EXPECT_NE(engine_fingerprint(e), engine_fingerprint(changed));
    EXPECT_NE(capability_index_for(changed).get(), a.get());
    EXPECT_EQ(capability_index_for(e).get(), a.get());

    // first calls on several threads at once all succeed, and then one index is returned
    Engine fresh = load(fixture_pack(2));
    std::vector<std::shared_ptr<const CapabilityIndex>> got(4);
    {
        std::vector<std::jthread> threads;
        for (int k = 0; k < 4; ++k) threads.emplace_back([&, k] { got[k] = capability_index_for(fresh); });
    }
    for (auto& g : got) EXPECT_EQ(g->entries.size(), 3u);
    auto later = capability_index_for(fresh);
    EXPECT_EQ(capability_index_for(fresh).get(), later.get());
}

TEST(AskSearch, MatchVocabulary) {
    std::vector<std::string> vocab{"mean",  "meaning", "mu",       "muon",    "posterior", "postural", "prior",
                                   "sigma", "sigmas",  "variance", "varianc", "variable",  "x"};
    auto words = [](const MatchList& l) {
        std::string s;
        for (const auto& m : l) s += m.word + "=" + std::to_string(m.weight).substr(0, 4) + " ";
        return s;
    };
    EXPECT_EQ(words(match_vocabulary(vocab, "x", true)), "x=1.00 ");
    EXPECT_EQ(words(match_vocabulary(vocab, "mu", false)), "mu=1.00 ");
    EXPECT_EQ(words(match_vocabulary(vocab, "mu", true)), "mu=1.00 muon=0.85 ");
    EXPECT_EQ(words(match_vocabulary(vocab, "pos", false)), "posterior=0.70 postural=0.70 ");
    EXPECT_EQ(words(match_vocabulary(vocab, "pos", true)), "posterior=0.85 postural=0.85 ");
    // same weight: "mean" before "meaning"
    EXPECT_EQ(words(match_vocabulary(vocab, "mea", false)), "mean=0.70 meaning=0.70 ");
    // six letters, one substitution: 0.65; seven letters, two edits: 0.5
    EXPECT_EQ(words(match_vocabulary(vocab, "sigmaz", false)), "sigma=0.65 sigmas=0.65 ");
    EXPECT_EQ(words(match_vocabulary(vocab, "sigmzz", false)), "");
    EXPECT_EQ(words(match_vocabulary(vocab, "variabce", false)), "variable=0.65 variance=0.65 varianc=0.50 ");
    EXPECT_EQ(words(match_vocabulary({}, "mean", true)), "");

    // more than 40 matches keep the first 40 in rank order
    std::vector<std::string> many;
    for (int k = 0; k < 50; ++k) many.push_back("abcd" + std::to_string(100 + k));
    many.push_back("abcd");
    std::sort(many.begin(), many.end());
    auto l = match_vocabulary(many, "abcd", false);
    ASSERT_EQ(l.size(), 40u);
    EXPECT_EQ(l[0].word, "abcd");
    EXPECT_EQ(l[0].weight, 1.0f);
    EXPECT_EQ(l[39].word, "abcd138");
}

TEST(AskSearch, ScoresAndRanks) {
    Engine e = load(fixture_pack());
    auto ix = build_capability_index(e);
    // "binomial" is in two keys only: equal scores, ordered by key
    auto r = score_capabilities(ix, {match_vocabulary(ix.vocabulary, "binomial", false)});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(ix.entries[r[0].position].key, "beta_binomial_posterior");
    EXPECT_EQ(ix.entries[r[1].position].key, "beta_binomial_predictive");
    EXPECT_EQ(r[0].score, r[1].score);

    // two identical query words double the total
    auto one = score_capabilities(ix, {MatchList{{"predictive", 0.7f}}});
    auto two = score_capabilities(ix, {MatchList{{"predictive", 0.7f}}, MatchList{{"predictive", 0.7f}}});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_FLOAT_EQ(two[0].score, 2 * one[0].score);  // no exact match: no name bonus
    // a word without a weight scores nothing
    EXPECT_TRUE(score_capabilities(ix, {MatchList{{"unknown", 1.0f}}}).empty());
    EXPECT_TRUE(score_capabilities(ix, {}).empty());
}

TEST(AskSearch, ResultsJson) {
    Engine e = load(fixture_pack());
    auto ix = build_capability_index(e);
    // zeta (df 1 of 3, ln 4) in the name: 4 ln 4; name bonus 4 ln 4 / (ln 4 + ln 2.5); name words
    // (1 + 0) x 3 / 2; the name contains the text: 3. In single precision: 12.453417.
    std::string out = search_index(ix, "zeta", 1);
    std::string snippet = long_text(161, "What is the zeta posterior ").substr(0, 160) + "\u2026";
    std::string expected = R"([{"key":"zeta_posterior","name":"Zeta posterior","kind":"procedure",)"
                           R"("topic":"conjugate priors","score":12.453,"snippet":")" +
                           snippet + R"("}])";
    EXPECT_EQ(out, expected);
}

TEST(AskSearch, ScoreText) {
    EXPECT_EQ(search_score_text(4.0f), "4.0");
    EXPECT_EQ(search_score_text(0.1f), "0.1");
    EXPECT_EQ(search_score_text(12.5f), "12.5");
    EXPECT_EQ(search_score_text(11.347038f), "11.347");
    EXPECT_EQ(search_score_text(0.0625f), "0.063");  // exactly half: away from zero
    EXPECT_EQ(search_score_text(2.0005f), "2.0");    // the float is just below 2.0005
    EXPECT_EQ(search_score_text(0.0f), "0.0");
}

TEST(AskSearch, EdgeCases) {
    Engine e = load(fixture_pack());
    auto ix = build_capability_index(e);
    EXPECT_EQ(search_index(ix, "", 5), "[]");
    EXPECT_EQ(search_index(ix, "   ", 5), "[]");
    EXPECT_EQ(search_index(ix, "zeta", 0), "[]");
    // a final blank closes the last word: "the " is a stop word, skipped
    EXPECT_EQ(search_index(ix, "what is the ", 5), "[]");
    // the key typed as words adds 10, in any case
    auto a = search_index(ix, "beta binomial posterior", 5);
    auto b = search_index(ix, "Beta Binomial Posterior", 5);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.find("\"key\":\"beta_binomial_posterior\""), 2u);
    // the 160-character template is given whole
    auto p = search_index(ix, "predictive", 1);
    EXPECT_NE(p.find(long_text(160, "Predictive check ") + "\""), std::string::npos) << p;
    // a thirteenth word changes nothing
    std::string twelve = "zeta a a a a a a a a a a a";
    EXPECT_EQ(search_index(ix, twelve + " predictive", 5), search_index(ix, twelve + " ", 5));
    // only the first 200 characters are read
    std::string pad(195, ' ');
    EXPECT_EQ(search_index(ix, "zeta" + pad + "predictive", 5), search_index(ix, "zeta" + pad + "p", 5));
}

}  // namespace
