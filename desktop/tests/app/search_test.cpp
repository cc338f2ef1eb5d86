/*
 * Checks how the JSON text of a search engine becomes a sorted list of hits, how the catalog
 * completes them, and how a cache of one entry spares the engine repeated work. A query goes
 * through SearchCache::search to an engine function, whose text is then read into SearchHit
 * values. The cache tests pass in small engines of their own, so that calls can be counted and
 * answers foretold; the last test asks the built-in model.
 */
#include "app/search.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "app/capability_form.hpp"

namespace kalvor {
namespace {

// Comparing the keys alone checks order, count and dropped entries at once.
std::vector<std::string> keys(const std::vector<SearchHit>& hits) {
    std::vector<std::string> out;
    for (const SearchHit& h : hits) out.push_back(h.key);
    return out;
}

TEST(SearchResults, OrderAndScores) {
    // Higher scores come first and equal ones go by key. Entries without a text key are dropped; a
    // score that is missing, a string or too large for a number counts as 0. So top (3) leads, the
    // two at 2.5 follow, and the three at 0 come last by key.
    const auto hits = read_search_results(R"([
        {"key": "gamma_hdi", "name": "G", "topic": "T", "score": 2.5},
        {"key": "zz_missing_score", "name": "Z"},
        {"key": "beta_hdi", "name": "B", "topic": "T", "score": 2.5},
        {"name": "no key", "score": 9},
        {"key": 7, "score": 9},
        {"key": "aa_string_score", "score": "9"},
        {"key": "ab_huge_score", "score": 1e999},
        {"key": "top", "score": 3}
    ])");
    EXPECT_EQ(keys(hits), (std::vector<std::string>{"top", "beta_hdi", "gamma_hdi", "aa_string_score", "ab_huge_score",
                                                    "zz_missing_score"}));
    EXPECT_EQ(hits[0].score, 3.0f);
    EXPECT_EQ(hits[3].score, 0.0f);
    EXPECT_EQ(hits[4].score, 0.0f);
    // Neither broken JSON nor an array without objects is an error: both give no hits.
    for (const char* bad : {"", "not json", "{}", R"({"key":"a"})", "[1, \"x\", null]"}) {
        EXPECT_TRUE(read_search_results(bad).empty()) << bad;
    }
}

TEST(SearchResults, ShorterKeyFirst) {
    // On equal scores a key that is the beginning of another comes before it.
    const auto hits =
        read_search_results(R"([{"key":"abc","score":1},{"key":"ab","score":1},{"key":"abd","score":1}])");
    EXPECT_EQ(keys(hits), (std::vector<std::string>{"ab", "abc", "abd"}));
}

TEST(SearchResults, CompletedFromTheCatalog) {
    // The catalog's name and topic win over what the search says.
    const auto hits = read_search_results(
        R"([{"key":"rule_of_succession","name":"Other name","topic":"Other topic","score":1},
            {"key":"not_in_catalog","topic":"T","score":0.5},
            {"key":"named_elsewhere","name":"Given","score":0.25}])");
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].name, "Laplace's rule of succession");
    EXPECT_FALSE(hits[0].topic.empty());
    EXPECT_NE(hits[0].topic, "Other topic");
    EXPECT_EQ(hits[0].model_id, "bayesian_statistics");
    EXPECT_EQ(hits[0].model_display, "Bayesian Statistics");
    // Without a name from catalog or search, the key serves as the name.
    EXPECT_EQ(hits[1].name, "not_in_catalog");
    EXPECT_EQ(hits[1].topic, "T");
    EXPECT_EQ(hits[2].name, "Given");

    // A model id that is not known is shown as it is, and an empty name gives way to the key.
    const SearchHit other = make_search_hit("other_model", "k", "", 0.5f, "t");
    EXPECT_EQ(other.model_display, "other_model");
    EXPECT_EQ(other.name, "k");
}

// A stand-in engine that counts searches and answers with one hit named after the query.
struct CountingEngine {
    int calls = 0;
    // The returned function points to this object, which must outlive it. The count is a plain
    // int, so use it from one thread only.
    EngineSearch fn() {
        return [this](std::string_view query, std::size_t limit) {
            ++calls;
            std::string out = "[";
            // Gives up to one hit more than the limit: 3 for a limit of 60, but 2 for a limit of
            // 1, so the cache has to cut.
            for (std::size_t i = 0; i < 3 && i < limit + 1; ++i) {
                if (i) out += ',';
                out += R"({"key":")" + std::string(query) + std::to_string(i) + R"(","score":)" +
                       std::to_string(3 - i) + "}";
            }
            return out + "]";
        };
    }
};

TEST(SearchCache, OneEntry) {
    SearchCache cache;
    CountingEngine engine;
    const auto search = [&](std::string_view q, std::size_t limit) { return cache.search(q, limit, engine.fn()); };

    EXPECT_EQ(keys(search("beta", 60)), (std::vector<std::string>{"beta0", "beta1", "beta2"}));
    EXPECT_EQ(engine.calls, 1);
    search("beta", 60);
    EXPECT_EQ(engine.calls, 1);  // the same query and limit: a copy
    EXPECT_EQ(keys(search("  beta", 60)), (std::vector<std::string>{"beta0", "beta1", "beta2"}));
    EXPECT_EQ(engine.calls, 1);  // leading white space is not part of the query
    EXPECT_TRUE(search(" \t\u3000", 60).empty());
    EXPECT_EQ(engine.calls, 1);  // blank: neither cache nor engine
    search("beta", 60);
    EXPECT_EQ(engine.calls, 1);  // and the entry is still there
    search("beta ", 60);
    EXPECT_EQ(engine.calls, 2);  // trailing white space is part of it
    search("beta", 60);
    EXPECT_EQ(engine.calls, 3);  // one entry only: the last search replaced it
    EXPECT_EQ(search("beta", 1).size(), 1u);
    EXPECT_EQ(engine.calls, 4);  // another limit misses
    search("beta", 60);
    EXPECT_EQ(engine.calls, 5);
}

TEST(SearchCache, LimitKeepsTheBest) {
    SearchCache cache;
    // This engine ignores the limit and the order. Sorting must come before cutting: b has 5, then
    // a beats c by key. Cutting first would keep c and a and lose the best.
    const auto hits = cache.search("q", 2, [](std::string_view, std::size_t) {
        return std::string(R"([{"key":"c","score":1},{"key":"a","score":1},{"key":"b","score":5}])");
    });
    EXPECT_EQ(keys(hits), (std::vector<std::string>{"b", "a"}));
}

TEST(SearchCache, ThreadsAtOnce) {
    SearchCache cache;
    CountingEngine engine;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value, since the loop goes on changing it while the thread runs.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                // Neighbouring threads ask for different queries at the same step, so they keep
                // replacing the single entry. An answer must still belong to its own query.
                const std::string q = (i + t) % 2 ? "x" : "y";
                const auto hits = cache.search(q, 60, [q](std::string_view query, std::size_t) {
                    return R"([{"key":")" + std::string(query) + R"(","score":1}])";
                });
                // ASSERT leaves only this lambda, which ends the one thread's loop before hits[0]
                // is touched.
                ASSERT_EQ(hits.size(), 1u);
                ASSERT_EQ(hits[0].key, q);
            }
        });
    }
    // The threads use the cache by reference, so they must end before it does.
    for (auto& t : threads) t.join();
}

TEST(SearchModel, BuiltInModel) {
    const auto hits = search_model("rule of succession", 60);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().key, "rule_of_succession");
    EXPECT_LE(search_model("beta", 3).size(), 3u);
    for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_GE(hits[i - 1].score, hits[i].score);
}

}  // namespace
}  // namespace kalvor
