/*
 * Checks capability search stage by stage: small JSON packs are loaded into engines, an index is
 * built from each, and indexing, caching, hashing, word matching, scoring and whole searches are
 * compared with fixed expected values. The stages follow the path of a query, whose words become
 * match lists against the vocabulary, then scores per entry, then ranked JSON with snippets. Most
 * tables name their pack by the Fixture enum, and index_of turns that into a shared index. These
 * indexes sit in function-local statics and are handed out as const, so test order doesn't affect
 * them. The index cache outlives each test, so the cache tests use packs with fingerprints of
 * their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ask/index.hpp"
#include "ask/search.hpp"
#include "ask/test_util.hpp"
#include "core/engine.hpp"
#include "core/formula_packs.hpp"
#include "core/pack.hpp"

using namespace quorin;

namespace {

// Pads the lead with x up to the given length; a lead that is already long enough comes back
// unchanged. The leads used here end in a blank, so the padding forms a separate word. "What is
// the zeta posterior " has 27 characters, so a length of 161 adds 134 x, and "posterior" stays a
// word that can be matched.
std::string long_text(std::size_t chars, std::string_view lead) {
    std::string s(lead);
    while (s.size() < chars) s += 'x';
    return s;
}

// Three small procedures: one with a rare name word, two that tie on a key word.
std::string fixture_pack(int extra_templates = 0) {
    // The two lengths lie on either side of the snippet limit: 161 characters must be cut to 160,
    // and 160 must be shown whole.
    std::string tmpl161 = long_text(161, "What is the zeta posterior ");
    std::string tmpl160 = long_text(160, "Predictive check ");
    std::string extra;
    // Each extra template goes to the second procedure alone. The text is the same every time, but
    // the number of templates changes, and that is enough to give the engine another fingerprint.
    for (int k = 0; k < extra_templates; ++k) extra += ", \"another template\"";
    // Some details of the pack carry tests. "Alpha" is in capitals and has no type, which shows
    // that input symbols are lowered and that a missing type counts as number. The optional n
    // separates the required inputs from the full list. The second procedure has no topic, so it
    // falls back to "other".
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

// Loads a pack that is expected to be valid, and reports the loader's message if it isn't.
// EXPECT_TRUE is used because ASSERT_TRUE returns without a value and would not compile in a
// function that returns an Engine.
Engine load(const std::string& text) {
    auto r = load_pack(text);
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message);
    // The result is a local that is no longer needed, so the engine is moved out of it.
    return std::move(r).value();
}

// Five small procedures whose word sets search_expected.py writes out by hand.
std::string rank_pack(const std::string& version = "1") {
    // The version is a parameter so that the cache tests can make many engines that differ in
    // fingerprint but not in content. Small details serve single queries: "theta" is what the
    // unfinished word "the" reaches, "log-normal" tests hyphens, and the lone b in a method must
    // not be found by "a-b". Changing any word here can change how many entries hold it, and with
    // that the weights and scores expected below.
    return R"({"kinds": {"number": {"dim": ["0","0","0","0","0","0","0","0"], "unit": "1"}}, "relations": [],
      "model": "rank", "version": ")" +
           version + R"(",
      "procedures": [
        {"key": "beta_binomial_posterior", "name": "Beta posterior", "method": "conjugate update",
         "topic": "conjugate_priors", "keywords": ["coin data"],
         "inputs": [{"symbol": "alpha", "kind": "number", "meaning": "prior alpha"}],
         "outputs": [{"symbol": "p", "kind": "number", "meaning": "posterior probability"}],
         "templates": ["Posterior of a coin"], "questions": []},
        {"key": "beta_binomial", "name": "Beta binomial", "method": "sum of terms b",
         "inputs": [{"symbol": "alpha", "kind": "number", "meaning": "prior alpha"}],
         "outputs": [{"symbol": "p", "kind": "number", "meaning": "probability"}],
         "templates": [], "questions": ["Which probability?"]},
        {"key": "gamma_rate", "name": "Gamma rate", "method": "log-normal approximation", "topic": "rates",
         "inputs": [{"symbol": "lambda", "kind": "number", "meaning": "event rate"}],
         "outputs": [{"symbol": "r", "kind": "number", "meaning": "rate"}],
         "templates": ["Rate theta of events"], "questions": []},
        {"key": "normal_mean", "name": "Normal mean", "method": "closed form",
         "inputs": [{"symbol": "mu", "kind": "number", "meaning": "prior mean"}],
         "outputs": [{"symbol": "m", "kind": "number", "meaning": "posterior mean"}],
         "templates": [], "questions": []},
        {"key": "mu", "name": "Mu estimate", "method": "closed form",
         "inputs": [{"symbol": "x", "kind": "number", "meaning": "data"}],
         "outputs": [{"symbol": "mu", "kind": "number", "meaning": "estimate"}],
         "templates": [], "questions": []}
      ]})";
}

// The index is built once for all cases. The engine is static as well, so it lives as long as the
// index; its construction finishes first, so it is also destroyed last.
const CapabilityIndex& rank_index() {
    static const auto ix = [] {
        static const Engine e = load(rank_pack());
        return std::make_unique<CapabilityIndex>(build_capability_index(e));
    }();
    return *ix;
}

// Uses the same arrangement as rank_index, for the pack with three procedures.
const CapabilityIndex& zeta_index() {
    static const auto ix = [] {
        static const Engine e = load(fixture_pack());
        return std::make_unique<CapabilityIndex>(build_capability_index(e));
    }();
    return *ix;
}

// ---- the capability index ----

// Two formulas (one without a family) and one procedure without a topic.
std::string formula_pack() {
    // Both formulas come from one template, so they differ only in key, name and family. An empty
    // family is passed on as an empty string and must lead to the topic "formulas", not to a blank
    // one.
    auto relation = [](const char* key, const char* name, const char* family) {
        return std::string(R"({"key": ")") + key + R"(", "name": ")" + name +
               R"(", "equation": "h = g t^2 / 2", "order": ["h", "t"],
            "symbols": {"h": {"kind": "length", "desc": "drop height"}, "t": {"kind": "time", "desc": "fall time"}},
            "forms": {}, "residual_terms": [], "residual_bounded": [], "family": ")" +
               family + R"(", "examples": ["How far does a stone fall in 2 s?"], "assumptions": ["no air drag"]})";
    };
    // The procedure is written after the relations, and its input "Mu" has neither type nor
    // meaning. It shows that procedures follow formulas in the entries, and that their symbols are
    // collected together with those of the formulas in lower case.
    return R"({"kinds": )" + std::string(test::kFormulaKinds) + R"(, "relations": [)" +
           relation("free_fall", "Free fall", "") + ", " + relation("speed_law", "Speed law", "motion_laws") +
           R"(], "procedures": [{"key": "plain", "name": "Plain", "method": "m",
              "inputs": [{"symbol": "Mu", "kind": "number"}], "outputs": []}]})";
}

// Two procedures whose required inputs are two plain numbers, one with an optional third.
std::string pair_pack() {
    // The optional n stands between c and d, so it has to be left out by its flag and not by its
    // position. The required inputs of both procedures are then two plain numbers, although a, b
    // and d state no type and c does.
    return R"({"kinds": {"number": {"dim": [], "unit": "1"}}, "relations": [], "procedures": [
        {"key": "first", "name": "First", "inputs": [{"symbol": "a", "kind": "number"}, {"symbol": "b", "kind": "number"}],
         "outputs": []},
        {"key": "second", "name": "Second", "inputs": [{"symbol": "c", "kind": "number", "type": "number"},
            {"symbol": "n", "kind": "count", "type": "integer", "required": false},
            {"symbol": "d", "kind": "number"}], "outputs": []}]})";
}

// No capabilities, but forms.
std::string forms_only_pack() {
    // The third form has no question text. The index is expected to hold two forms, so such a form
    // is left out without failing the load.
    return R"({"kinds": {}, "relations": [], "forms": [{"q": "What is it?", "outcome": "NEEDS_INPUT"},
        {"q": "Nothing", "outcome": "INVALID_INPUT"}, {"outcome": "SOLVED"}]})";
}

// The tables store this enum and not a reference to an index, because their rows are created when
// the tests are registered. Packs are then loaded only once a test that needs them runs.
enum class Fixture { Zeta, Rank, Formulas, Pair, FormsOnly };

// Keeps an engine together with the index built from it, so that neither outlives the other in
// use.
struct Built {
    Engine engine;
    CapabilityIndex index;
};

// The index is built after the engine has reached its final place on the heap. Returning the
// pointer moves neither of them, so the engine keeps the address it had when the index was built.
std::unique_ptr<Built> build(const std::string& text) {
    auto b = std::make_unique<Built>();
    b->engine = load(text);
    b->index = build_capability_index(b->engine);
    return b;
}

// The first call builds the three packs below whichever fixture is asked for; the zeta and rank
// indexes are built by their own functions when first needed.
const CapabilityIndex& index_of(Fixture f) {
    static const auto formulas = build(formula_pack());
    static const auto pair = build(pair_pack());
    static const auto forms_only = build(forms_only_pack());
    switch (f) {
        case Fixture::Zeta: return zeta_index();
        case Fixture::Rank: return rank_index();
        case Fixture::Formulas: return formulas->index;
        case Fixture::Pair: return pair->index;
        case Fixture::FormsOnly: return forms_only->index;
    }
    // The switch covers all enum values, so this line only gives the function a return on every
    // path.
    return forms_only->index;
}

// Throws for an unknown key, so a misspelt key in a table fails that one test with a clear message
// instead of reading past the entries.
const IndexEntry& entry(const CapabilityIndex& ix, std::string_view key) {
    for (const auto& e : ix.entries)
        if (e.key == key) return e;
    throw std::runtime_error("no entry " + std::string(key));
}

// The separator is left out while the result is still empty, so empty words at the front leave no
// trace; later ones show as two separators in a row.
std::string joined(std::vector<std::string> words, const char* sep = " ") {
    std::string s;
    for (const auto& w : words) s += (s.empty() ? "" : sep) + w;
    return s;
}

// Sorting makes the text independent of the order in which the set yields its words, so it can be
// compared with a fixed string.
std::string sorted_words(const WordSet& set) {
    std::vector<std::string> v(set.begin(), set.end());
    std::sort(v.begin(), v.end());
    return joined(v);
}

// Six significant digits are within what a float can hold, and %g drops trailing zeros, so group
// weights read as "4 3.5 3" while ln 4 reads as 1.38629.
std::string fmt6(float x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(x));
    return buf;
}

using Fact = std::function<std::string(const CapabilityIndex&)>;

// Like the helpers after it, this returns a function that reads its fact later, when the test
// hands it an index. The key is captured as a pointer, so it must be a string literal or something
// else that lives as long as the test.
Fact topic(const char* key) {
    return [=](const CapabilityIndex& ix) { return entry(ix, key).topic; };
}
Fact kind_of(const char* key) {
    return [=](const CapabilityIndex& ix) { return entry(ix, key).kind; };
}
Fact group_weights(const char* key) {
    return [=](const CapabilityIndex& ix) {
        std::vector<std::string> w;
        for (const auto& g : entry(ix, key).groups) w.push_back(fmt6(g.weight));
        return joined(w);
    };
}
// The group is chosen by position, and at() throws if the entry has fewer groups. Positions mean
// different things for the two kinds of entry: group 2 holds the keywords of a procedure but the
// family of a formula.
Fact group_words(const char* key, std::size_t g) {
    return [=](const CapabilityIndex& ix) { return sorted_words(entry(ix, key).groups.at(g).words); };
}
Fact texts(const char* key) {
    return [=](const CapabilityIndex& ix) { return joined(entry(ix, key).texts, " | "); };
}
// The expected weights follow ln(1 + N/n) for a word held by n of N entries. "zeta" is in one of
// three, giving ln 4 = 1.38629; "alpha" is in all three, giving ln 2 = 0.693147. A word counts
// once per entry, however many of its groups hold it. An unknown word makes at() throw.
Fact weight(const char* word) {
    return [=](const CapabilityIndex& ix) { return fmt6(ix.word_weights.at(word)); };
}
Fact name_terms(std::size_t position) {
    return [=](const CapabilityIndex& ix) { return joined(ix.name_terms.at(position).words); };
}
// A missing signature gives "none" and not an exception, so it shows as an ordinary mismatch. Each
// pair is type, then kind. The expected pairs are sorted and not in declared order: alpha comes
// before n in the pack, but the integer pair comes first. The closing pair of "*" and "all" marks
// a signature that counts optional inputs too.
Fact signature(InputSignature sig) {
    return [=](const CapabilityIndex& ix) {
        auto it = ix.capabilities_by_signature.find(sig);
        return it == ix.capabilities_by_signature.end() ? std::string("none") : joined(it->second);
    };
}

// The fact is a function, so one table can check any part of the index; what it returns is
// compared as text.
struct IndexCase {
    const char* name;
    Fixture fixture;
    Fact fact;
    std::string expected;
};

// Names the failing row by its title. The struct holds a std::function, which has no readable
// printed form of its own.
void PrintTo(const IndexCase& c, std::ostream* os) { ask_test::print_case_name(c.name, os); }

class IndexFacts : public ::testing::TestWithParam<IndexCase> {};

TEST_P(IndexFacts, Hold) {
    const auto& c = GetParam();
    EXPECT_EQ(c.fact(index_of(c.fixture)), c.expected);
}

// Word weights from index_expected.py.
INSTANTIATE_TEST_SUITE_P(
    Cases, IndexFacts,
    ::testing::
        Values(IndexCase{"procedure topic, underscores to blanks", Fixture::Zeta, topic("zeta_posterior"),
                         "conjugate priors"},
               IndexCase{"procedure without a topic", Fixture::Zeta, topic("beta_binomial_predictive"), "other"},
               IndexCase{"formula without a family", Fixture::Formulas, topic("free_fall"), "formulas"},
               IndexCase{"formula family, underscores to blanks", Fixture::Formulas, topic("speed_law"), "motion laws"},
               IndexCase{"a formula's kind", Fixture::Formulas, kind_of("speed_law"), "formula"},
               IndexCase{"a procedure's kind", Fixture::Zeta, kind_of("zeta_posterior"), "procedure"},
               IndexCase{"kinds", Fixture::Formulas,
                         [](const CapabilityIndex& ix) { return ix.entries[0].kind + " " + ix.entries[2].kind; },
                         "formula procedure"},
               IndexCase{"formulas first, then procedures", Fixture::Formulas,
                         [](const CapabilityIndex& ix) {
                             // Joined in the order of the entries without sorting, because that
                             // order is what this row checks.
                             std::vector<std::string> keys;
                             for (const auto& e : ix.entries) keys.push_back(e.key);
                             return joined(keys);
                         },
                         "free_fall speed_law plain"},
               IndexCase{"seven procedure groups", Fixture::Zeta, group_weights("zeta_posterior"),
                         "4 3.5 3 2 1.5 1 0.7"},
               IndexCase{"six formula groups", Fixture::Formulas, group_weights("free_fall"), "4 3.5 2 1.5 1 0.7"},
               IndexCase{"no keywords: an empty 3.0 group", Fixture::Zeta, group_words("zeta_posterior", 2), ""},
               IndexCase{"keywords as they stand", Fixture::Zeta, group_words("beta_binomial_posterior", 2),
                         "binomial data"},
               IndexCase{"words of a key", Fixture::Rank, group_words("beta_binomial_posterior", 1),
                         "beta binomial posterior"},
               IndexCase{"words of another key", Fixture::Zeta, group_words("zeta_posterior", 1), "posterior zeta"},
               IndexCase{"formula symbols: desc and kind", Fixture::Formulas, group_words("free_fall", 3),
                         "drop fall height length time"},
               IndexCase{"formula family group", Fixture::Formulas, group_words("speed_law", 2), "law motion"},
               IndexCase{"input and output meanings", Fixture::Rank, group_words("beta_binomial_posterior", 4),
                         "alpha posterior prior probability"},
               IndexCase{"templates then questions", Fixture::Rank, group_words("beta_binomial", 5), "probability"},
               IndexCase{"procedure texts: templates, method", Fixture::Zeta, texts("zeta_posterior"),
                         long_text(161, "What is the zeta posterior ") + " | conjugate update"},
               IndexCase{"formula texts: examples, equation", Fixture::Formulas, texts("free_fall"),
                         "How far does a stone fall in 2 s? | h = g t^2 / 2"},
               IndexCase{"a word of one entry of three", Fixture::Zeta, weight("zeta"), "1.38629"},
               IndexCase{"a word of every entry", Fixture::Zeta, weight("alpha"), "0.693147"},
               IndexCase{"name and template count once", Fixture::Zeta, weight("predictive"), "1.38629"},
               IndexCase{"in five groups of one entry of five", Fixture::Rank, weight("rate"), "1.79176"},
               IndexCase{"vocabulary: sorted, once each, every word weighed", Fixture::Rank,
                         [](const CapabilityIndex& ix) {
                             // Sorted order, no repeats and equal sizes are tested here. With the
                             // loop below, which finds a weight for each word, this proves that
                             // the vocabulary and the weight table hold the same words.
                             bool ok = std::is_sorted(ix.vocabulary.begin(), ix.vocabulary.end()) &&
                                       std::adjacent_find(ix.vocabulary.begin(), ix.vocabulary.end()) ==
                                           ix.vocabulary.end() &&
                                       ix.vocabulary.size() == ix.word_weights.size();
                             for (const auto& w : ix.vocabulary) ok = ok && ix.word_weights.contains(w);
                             // The flag prints as 1 when all the conditions hold, so the row
                             // checks them and the count of 26 words in a single string.
                             return std::to_string(ok) + " " + std::to_string(ix.vocabulary.size());
                         },
                         "1 26"},
               IndexCase{"name terms: distinct and sorted", Fixture::Zeta, name_terms(0), "posterior zeta"},
               IndexCase{"name terms of a formula", Fixture::Formulas, name_terms(0), "fall free"},
               IndexCase{"input symbols, lower case", Fixture::Zeta,
                         [](const CapabilityIndex& ix) {
                             // "alpha" and "Alpha" come from different procedures and must merge
                             // into one entry, so the sorted list is just alpha and n.
                             std::vector<std::string> v(ix.input_symbols.begin(), ix.input_symbols.end());
                             std::sort(v.begin(), v.end());
                             return joined(v);
                         },
                         "alpha n"},
               IndexCase{"formula symbols and procedure inputs", Fixture::Formulas,
                         [](const CapabilityIndex& ix) {
                             std::vector<std::string> v(ix.input_symbols.begin(), ix.input_symbols.end());
                             std::sort(v.begin(), v.end());
                             return joined(v);
                         },
                         "h mu t"},
               IndexCase{"required-only signature", Fixture::Zeta, signature({{"number", "number"}}),
                         "zeta_posterior beta_binomial_predictive beta_binomial_posterior"},
               IndexCase{"all-inputs signature with its marker", Fixture::Zeta,
                         signature({{"integer", "number"}, {"number", "number"}, {"*", "all"}}), "zeta_posterior"},
               IndexCase{"two plain numbers share one list", Fixture::Pair,
                         signature({{"number", "number"}, {"number", "number"}}), "first second"},
               IndexCase{"every input required: the marker keeps them apart", Fixture::Pair,
                         signature({{"number", "number"}, {"number", "number"}, {"*", "all"}}), "first"},
               IndexCase{"formulas have no signature", Fixture::Formulas, signature({{"number", "number"}}), "plain"},
               IndexCase{"no capabilities: empty, forms still parsed", Fixture::FormsOnly,
                         [](const CapabilityIndex& ix) {
                             // Prints the size of each container, so a failure shows which one
                             // isn't empty. The forms are counted apart because they are read even
                             // when there is nothing to search.
                             return std::to_string(ix.entries.size()) + " " + std::to_string(ix.vocabulary.size()) +
                                    " " + std::to_string(ix.word_weights.size()) + " " +
                                    std::to_string(ix.name_terms.size()) + " " +
                                    std::to_string(ix.input_symbols.size()) + " " +
                                    std::to_string(ix.capabilities_by_signature.size()) + " forms " +
                                    std::to_string(ix.forms.size());
                         },
                         "0 0 0 0 0 0 forms 2"}));

// With no entries there are no words to weigh, and a search must still return valid JSON, an empty
// list.
TEST(AskIndex, EmptyEngine) {
    Engine e = load(R"({"kinds": {}, "relations": []})");
    auto ix = build_capability_index(e);
    EXPECT_TRUE(ix.entries.empty());
    EXPECT_TRUE(ix.vocabulary.empty());
    EXPECT_EQ(search_index(ix, "anything", 5), "[]");
}

// ---- the index cache ----

TEST(AskIndex, CacheSharesOneIndexAndRebuildsOnChange) {
    // Two calls for an unchanged engine must return the same object, so pointers are compared and
    // not contents.
    Engine e = load(fixture_pack());
    auto a = capability_index_for(e);
    auto b = capability_index_for(e);
    EXPECT_EQ(a.get(), b.get());

    // One more template on one procedure changes the fingerprint, which must lead to an index of
    // its own.
    Engine changed = load(fixture_pack(1));
    EXPECT_NE(engine_fingerprint(e), engine_fingerprint(changed));
    // While a is held, its address can't be given to another index, so a different pointer really
    // means a different object. The next line shows that building the second index did not push
    // out the first.
    EXPECT_NE(capability_index_for(changed).get(), a.get());
    EXPECT_EQ(capability_index_for(e).get(), a.get());

    // first calls on several threads at once all succeed, and then one index is returned
    Engine fresh = load(fixture_pack(2));
    // The vector gets its full size beforehand, and each thread writes only its own slot, so the
    // slots need no lock.
    std::vector<std::shared_ptr<const CapabilityIndex>> got(4);
    {
        // The inner block is needed: a jthread joins when it is destroyed, so at the closing brace
        // all four results are in place and can be read.
        std::vector<std::jthread> threads;
        // k is captured by value because the loop changes it while the threads are already
        // running.
        for (int k = 0; k < 4; ++k) threads.emplace_back([&, k] { got[k] = capability_index_for(fresh); });
    }
    // The four pointers aren't required to be equal, since threads that start together may each
    // build an index. Only calls made after that must agree on one.
    for (auto& g : got) EXPECT_EQ(g->entries.size(), 3u);
    auto later = capability_index_for(fresh);
    EXPECT_EQ(capability_index_for(fresh).get(), later.get());
}

// The number of other indexes is what decides: the cache keeps 64, so the first one survives 63
// newcomers and is dropped at the 64th.
struct CacheCase {
    const char* name;
    int others;  // indexes of other fingerprints built in between
    bool same;   // the first index is still returned
};

void PrintTo(const CacheCase& c, std::ostream* os) { ask_test::print_case_name(c.name, os); }

class IndexCacheEviction : public ::testing::TestWithParam<CacheCase> {};

TEST_P(IndexCacheEviction, KeepsTheNewest64) {
    // A version text of its own gives every engine here a fingerprint no earlier test used.
    static int serial = 0;
    // The serial number grows with each call and lives on between the cases, so no version text
    // comes twice in one run. Indexes left in the cache by an earlier case can't be mistaken for
    // new ones.
    auto version = [](int k) { return "eviction-" + std::to_string(++serial) + "-" + std::to_string(k); };
    Engine first = load(rank_pack(version(0)));
    // Holding this pointer keeps the first index alive even after the cache drops it. An index
    // built again can't land at the same address, which makes the comparison at the end reliable.
    auto a = capability_index_for(first);
    // The engines stay alive until the end of the test, so no two of them ever have the same
    // address.
    std::vector<std::unique_ptr<Engine>> others;
    for (int k = 1; k <= GetParam().others; ++k) {
        others.push_back(std::make_unique<Engine>(load(rank_pack(version(k)))));
        capability_index_for(*others.back());
    }
    // This call builds the index again if it was dropped, so the pointer differs exactly in the
    // row that expects eviction.
    EXPECT_EQ(capability_index_for(first).get() == a.get(), GetParam().same);
}

INSTANTIATE_TEST_SUITE_P(Cases, IndexCacheEviction,
                         ::testing::Values(CacheCase{"two calls in a row", 0, true},
                                           CacheCase{"63 other fingerprints later", 63, true},
                                           CacheCase{"64 other fingerprints later: evicted, built again", 64, false}));

// Each row makes one change to the text of the rank pack and says whether the fingerprint should
// notice it.
struct FingerprintCase {
    const char* name;
    const char* from;  // replaced, first occurrence, in the rank fixture
    const char* to;
    bool differs;
};

void PrintTo(const FingerprintCase& c, std::ostream* os) { ask_test::print_case_name(c.name, os); }

class EngineFingerprint : public ::testing::TestWithParam<FingerprintCase> {};

TEST_P(EngineFingerprint, FollowsTheFingerprintedValues) {
    const auto& c = GetParam();
    std::string text = rank_pack();
    auto at = text.find(c.from);
    // Stops the test if the text to replace is missing. Otherwise both engines would be the same,
    // and a row that expects no difference would pass without testing anything.
    ASSERT_NE(at, std::string::npos);
    // Only the first occurrence is replaced, so a pattern must be long enough to hit the intended
    // place.
    text.replace(at, std::string_view(c.from).size(), c.to);
    EXPECT_EQ(engine_fingerprint(load(rank_pack())) != engine_fingerprint(load(text)), c.differs);
}

// The rows cover both sides of the rule. Names, keys and the numbers of templates and inputs
// count, while the wording of a method or an added question does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineFingerprint,
    ::testing::Values(
        FingerprintCase{"model text", R"("model": "rank")", R"("model": "rank2")", true},
        FingerprintCase{"version text", R"("version": "1")", R"("version": "2")", true},
        FingerprintCase{"number of forms", R"("relations": [])", R"("relations": [], "forms": [{"q": "x"}])", true},
        FingerprintCase{"a formula more", R"("relations": [])",
                        R"("relations": [{"key": "f", "name": "F", "equation": "", "order": [], "symbols": {},
                            "forms": {}, "residual_terms": [], "residual_bounded": []}])",
                        true},
        FingerprintCase{"procedure key", R"("key": "mu")", R"("key": "mu2")", true},
        FingerprintCase{"procedure name", R"("name": "Mu estimate")", R"("name": "Mu estimates")", true},
        FingerprintCase{"one template more", R"("templates": ["Posterior of a coin"])",
                        R"("templates": ["Posterior of a coin", "x"])", true},
        FingerprintCase{"one input more", R"("meaning": "data"})",
                        R"("meaning": "data"}, {"symbol": "y", "kind": "number"})", true},
        FingerprintCase{"a method: not fingerprinted", R"("method": "closed form")", R"("method": "open form")", false},
        FingerprintCase{"a question: not fingerprinted", R"("questions": ["Which probability?"])",
                        R"("questions": ["Which probability?", "And?"])", false}));

// The data is a std::string because it may contain zero bytes, which would end a C string early.
// The rows have 1, 3, 7, 8, 9 and 512 bytes. SipHash reads eight bytes at a time, so 7, 8 and 9
// test a block not yet full, one exactly full, and one with a byte left over.
struct SipCase {
    std::string data;
    std::uint64_t hash;
};

// Cut to 16 bytes, since one row holds 512 and most of those can't be printed.
void PrintTo(const SipCase& c, std::ostream* os) { ask_test::print_case_name(c.data.substr(0, 16), os); }

class SipHash13 : public ::testing::TestWithParam<SipCase> {};

TEST_P(SipHash13, ZeroKeys) { EXPECT_EQ(siphash13(GetParam().data.data(), GetParam().data.size()), GetParam().hash); }

// Goes through all byte values twice, 512 bytes in all, so values above 127 are hashed too; those
// go wrong if a signed char is widened with its sign. The counter is an int, because an unsigned
// char could never reach 256.
std::string bytes_twice() {
    std::string s;
    for (int r = 0; r < 2; ++r)
        for (int b = 0; b < 256; ++b) s.push_back(static_cast<char>(b));
    return s;
}

// From index_expected.py (CPython's own SipHash-1-3 with both keys 0).
INSTANTIATE_TEST_SUITE_P(Cases, SipHash13,
                         ::testing::Values(SipCase{"a", 4644417185603328019u}, SipCase{"abc", 13851880170939887858u},
                                           SipCase{"abcdefg", 7904145750247929094u},
                                           SipCase{"abcdefgh", 4574395652268504554u},
                                           SipCase{"abcdefghi", 17913969820989044453u},
                                           SipCase{bytes_twice(), 6881444114184958708u}));

// Fixes the complete number, where the table above only asks whether two fingerprints differ.
// Feeding the same values in another order would pass there but fail here.
TEST(AskIndex, FingerprintFeedsTheStatedValuesInOrder) {
    // model, version, form count, then key, name, template and input counts per procedure
    EXPECT_EQ(engine_fingerprint(load(rank_pack())), 8489698043739572719u);  // index_expected.py
}

// ---- matching query words ----

std::vector<std::string> small_vocabulary() {
    // The list is deliberately usable out of byte order: "variance" stands before "variable", yet
    // a query equally near to both expects "variable" first. Equal weights are thus ordered by the
    // text and not by the place in the vocabulary.
    return {"mean",  "meaning", "mu",       "muon",    "posterior", "postural", "prior",
            "sigma", "sigmas",  "variance", "varianc", "variable",  "x"};
}

// 42 words near "abcdefg": itself, 36 longer ones, two one edit away and three two edits away.
std::vector<std::string> crowded_vocabulary() {
    // The words near the query outnumber the 40 matches that are kept, so two have to be dropped.
    // The numbers run from 10 to 45, all with two digits, so their byte order is the same as their
    // numeric order.
    std::vector<std::string> v{"abcdefg", "abcdefh", "abcdefi", "abcdexx", "abcdeyy", "abcdezz"};
    for (int k = 0; k < 36; ++k) v.push_back("abcdefg" + std::to_string(10 + k));
    std::sort(v.begin(), v.end());
    return v;
}

// One exact match, 36 longer words at 0.70 and two words one edit away at 0.65 make 39, which
// leaves a single place for the three words two edits away. "abcdexx" comes first in byte order
// and takes it; "abcdeyy" and "abcdezz" are cut.
std::string crowded_expected() {
    std::string s = "abcdefg=1.00 ";
    for (int k = 0; k < 36; ++k) s += "abcdefg" + std::to_string(10 + k) + "=0.70 ";
    return s + "abcdefh=0.65 abcdefi=0.65 abcdexx=0.50 ";
}

// The vocabulary is a plain function pointer, so it is built when the test runs; a lambda without
// captures converts to it as well. The flag open says that the word may still be unfinished, as
// the last word of a query is when no blank follows it.
struct MatchCase {
    const char* name;
    std::vector<std::string> (*vocabulary)();
    const char* word;
    bool open;
    std::string expected;  // word=weight, in rank order of matches
};

void PrintTo(const MatchCase& c, std::ostream* os) { ask_test::print_case_name(c.name, os); }

class MatchVocabulary : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchVocabulary, Matches) {
    const auto& c = GetParam();
    std::string s;
    // to_string rounds to six decimals first, so 0.7f gives 0.700000, and the first four
    // characters are then exactly 0.70. Each match ends in a blank, and no match at all gives an
    // empty string.
    for (const auto& m : match_vocabulary(c.vocabulary(), c.word, c.open))
        s += m.word + "=" + std::to_string(m.weight).substr(0, 4) + " ";
    EXPECT_EQ(s, c.expected);
}

// The rows mark where each rule begins. A prefix needs two letters in an open word and three in a
// closed one, and is worth 0.85 or 0.70. Six letters allow one edit at 0.65, but "sigmzz" with two
// finds nothing; from the seven letters of "variaxx" two edits count, at 0.50. A single letter
// matches only itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, MatchVocabulary,
    ::testing::Values(MatchCase{"one letter: only itself", small_vocabulary, "x", true, "x=1.00 "},
                      MatchCase{"one letter, not in the vocabulary", small_vocabulary, "m", true, ""},
                      MatchCase{"two letters, closed: no prefix", small_vocabulary, "mu", false, "mu=1.00 "},
                      MatchCase{"two letters, open: prefix at 0.85", small_vocabulary, "mu", true,
                                "mu=1.00 muon=0.85 "},
                      MatchCase{"three letters, closed: prefix at 0.7", small_vocabulary, "pos", false,
                                "posterior=0.70 postural=0.70 "},
                      MatchCase{"three letters, open", small_vocabulary, "pos", true, "posterior=0.85 postural=0.85 "},
                      MatchCase{"equal weights: a text before its extensions", small_vocabulary, "mea", false,
                                "mean=0.70 meaning=0.70 "},
                      MatchCase{"six letters, one edit", small_vocabulary, "sigmaz", false, "sigma=0.65 sigmas=0.65 "},
                      MatchCase{"six letters, two edits: none", small_vocabulary, "sigmzz", false, ""},
                      MatchCase{"seven letters, two edits", small_vocabulary, "variaxx", false, "varianc=0.50 "},
                      MatchCase{"eight letters, one and two edits", small_vocabulary, "variabce", false,
                                "variable=0.65 variance=0.65 varianc=0.50 "},
                      MatchCase{"empty vocabulary", [] { return std::vector<std::string>{}; }, "mean", true, ""},
                      MatchCase{"more than 40: exact, prefix, near, then bytes", crowded_vocabulary, "abcdefg", false,
                                crowded_expected()}));

// ---- scoring and ranking ----

struct ScoreCase {
    const char* name;
    // One list per query word, each holding the vocabulary words it matched and their weights.
    // These tests write the lists by hand, so scoring is checked apart from matching.
    std::vector<MatchList> query;
    std::vector<std::pair<const char*, float>> expected;  // in rank order
};

void PrintTo(const ScoreCase& c, std::ostream* os) { ask_test::print_case_name(c.name, os); }

class ScoreCapabilities : public ::testing::TestWithParam<ScoreCase> {};

// A match scores its own weight times the group weight times the word weight. "update" at 0.7 in
// the method group gives 0.7 x 0.7 x ln 6 = 0.87796. Within one list the best product counts and
// not the sum, so "posterior" and "prior" in one list give 3.5077 for the first entry, all of it
// from "posterior" in the name. Separate lists are added.
TEST_P(ScoreCapabilities, ScoresAndRanks) {
    const auto& ix = rank_index();
    // An exact match in the name adds 4 times the share of the name's word weight that it covers.
    // For "gamma" in "Gamma rate" both words weigh ln 6, so the share is one half: 4 ln 6 + 2 =
    // 9.167. At 0.85 the match isn't exact and the bonus is missing.
    auto r = score_capabilities(ix, GetParam().query);
    // Fatal on purpose, because the loop below uses the same index for both lists.
    ASSERT_EQ(r.size(), GetParam().expected.size());
    for (std::size_t k = 0; k < r.size(); ++k) {
        EXPECT_EQ(ix.entries[r[k].position].key, GetParam().expected[k].first) << k;
        // Allows a few units in the last place, since the scores are sums and products in single
        // precision.
        EXPECT_FLOAT_EQ(r[k].score, GetParam().expected[k].second) << k;
    }
}

// Scores from search_expected.py.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreCapabilities,
    ::testing::Values(
        ScoreCase{"equal scores: a key before a longer key",
                  {{{"alpha", 1.0f}}},
                  {{"beta_binomial", 1.8791444f}, {"beta_binomial_posterior", 1.8791444f}}},
        ScoreCase{"name bonus for a name word matched exactly",
                  {{{"binomial", 1.0f}}},
                  {{"beta_binomial", 7.0110517f}, {"beta_binomial_posterior", 4.3846703f}}},
        ScoreCase{"one query word", {{{"update", 0.7f}}}, {{"beta_binomial_posterior", 0.8779621f}}},
        ScoreCase{"the same word twice counts twice",
                  {{{"update", 0.7f}}, {{"update", 0.7f}}},
                  {{"beta_binomial_posterior", 1.7559242f}}},
        ScoreCase{"no exact match: no name bonus", {{{"gamma", 0.85f}}}, {{"gamma_rate", 6.0919824f}}},
        ScoreCase{"the exact match adds the name bonus", {{{"gamma", 1.0f}}}, {{"gamma_rate", 9.167038f}}},
        ScoreCase{"the best match and group of a list",
                  {{{"posterior", 0.7f}, {"prior", 0.7f}}},
                  {{"beta_binomial_posterior", 3.5077362f}, {"normal_mean", 1.315401f}, {"beta_binomial", 1.0298706f}}},
        ScoreCase{"lists add up",
                  {{{"beta", 1.0f}}, {{"mean", 1.0f}}},
                  {{"normal_mean", 9.521114f}, {"beta_binomial", 7.0110517f}, {"beta_binomial_posterior", 7.0110517f}}},
        ScoreCase{"a word without a weight scores nothing", {{{"unknown", 1.0f}}}, {}},
        ScoreCase{"an empty match list", {{}}, {}}, ScoreCase{"no match lists", {}, {}}));

// ---- search ----

struct SearchCase {
    // In the titles, open means that the query ends inside its last word, so that word may match
    // as a prefix; a blank at the end closes it.
    const char* name;
    Fixture fixture;
    std::string query;
    std::size_t limit;
    const char* results;  // key:score, best first; nullptr: not checked
    std::string snippet;  // of the first result; empty: not checked
};

void PrintTo(const SearchCase& c, std::ostream* os) { ask_test::print_case_name(c.name, os); }

class SearchCapabilities : public ::testing::TestWithParam<SearchCase> {};

// A whole search adds three parts to the score of the words: up to 3 for the share of name words
// matched, 3 if the name contains the text, and 10 if the text is the key. "beta" on "Beta
// binomial" gives 4 ln 3.5 + 2 + 1.5 + 3 = 11.511. "mu" gives 4 ln 6 + 2 + 1.5 + 10 = 20.667; it
// has two characters, too few for the part about containing the text.
TEST_P(SearchCapabilities, Results) {
    const auto& c = GetParam();
    std::string out = search_index(index_of(c.fixture), c.query, c.limit);
    // Reading the output back as JSON also proves that it is well formed, and the keys and scores
    // can then be compared without the rest of each result.
    auto parsed = json_parse(out);
    ASSERT_FALSE(parsed.error) << out;
    std::string got;
    for (const auto& r : parsed.value.items())
        got += (got.empty() ? "" : " ") + r.find("key")->text() + ":" + r.find("score")->text();
    // A null pointer skips this check, while an empty string demands that nothing was found, so
    // the two are not interchangeable.
    if (c.results) {
        EXPECT_EQ(got, c.results) << out;
    }
    if (!c.snippet.empty()) {
        // Must stop the test when there are no results, since the next line reads the first one.
        ASSERT_GT(parsed.value.size(), 0u);
        EXPECT_EQ(parsed.value.items()[0].find("snippet")->text(), c.snippet);
    }
}

// The first 200 characters of a longer text; the words after them would change the scores.
std::string padded(std::string lead, std::size_t blanks, std::string tail) {
    // The number of blanks decides where the 200th character falls. "beta" and 194 blanks make
    // 198, so only "pr" of "prior" is read, as an open word that matches by prefix. With 193
    // blanks, "pr" and the blank after it fill the 200, and the closed two-letter word finds
    // nothing.
    std::string s = lead + std::string(blanks, ' ') + tail;
    while (s.size() < 250) s += " gamma";
    // The filler grows six characters at a time and can overshoot, so the text is cut to exactly
    // 250.
    return s.substr(0, 250);
}

// Scores from search_expected.py (rank fixture); the zeta scores are worked in ResultsJson.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchCapabilities,
    ::testing::Values(
        SearchCase{"empty text", Fixture::Rank, "", 5, "", ""}, SearchCase{"blanks", Fixture::Rank, "   ", 5, "", ""},
        SearchCase{"limit 0", Fixture::Rank, "beta", 0, "", ""},
        SearchCase{"open last stop word matched by prefix", Fixture::Rank, "what is the", 5, "gamma_rate:1.523",
                   "Rate theta of events"},
        SearchCase{"closed last stop word skipped", Fixture::Rank, "what is the ", 5, "", ""},
        SearchCase{"equal scores by key", Fixture::Rank, "beta", 5,
                   "beta_binomial:11.511 beta_binomial_posterior:11.511", ""},
        SearchCase{"twelve words", Fixture::Rank, "beta a a a a a a a a a a a", 5,
                   "beta_binomial:8.511 beta_binomial_posterior:8.511", ""},
        SearchCase{"a thirteenth word changes nothing", Fixture::Rank, "beta a a a a a a a a a a a gamma", 5,
                   "beta_binomial:8.511 beta_binomial_posterior:8.511", ""},
        SearchCase{"200 characters read, open after the 200th", Fixture::Rank, padded("beta", 194, "prior"), 5,
                   "beta_binomial_posterior:10.178 beta_binomial:10.108 normal_mean:1.251", ""},
        SearchCase{"200 characters read, closed after the 200th", Fixture::Rank, padded("beta", 193, "pr prior"), 5,
                   "beta_binomial:8.511 beta_binomial_posterior:8.511", ""},
        SearchCase{"the key as words adds 10", Fixture::Rank, "beta binomial posterior", 5,
                   "beta_binomial_posterior:31.407 beta_binomial:17.022 normal_mean:1.879", ""},
        SearchCase{"the key as words, in capitals", Fixture::Rank, "Beta Binomial Posterior", 5,
                   "beta_binomial_posterior:31.407 beta_binomial:17.022 normal_mean:1.879", ""},
        SearchCase{"two characters in a name add nothing", Fixture::Rank, "be", 5,
                   "beta_binomial:5.534 beta_binomial_posterior:5.534", ""},
        SearchCase{"three characters in a name add 3", Fixture::Rank, "bet", 5,
                   "beta_binomial:8.534 beta_binomial_posterior:8.534", ""},
        SearchCase{"a two-character key still adds 10", Fixture::Rank, "mu", 5, "mu:20.667", ""},
        SearchCase{"a hyphenated word and its pieces", Fixture::Rank, "log-normal", 5,
                   "normal_mean:8.157 gamma_rate:3.385", ""},
        SearchCase{"one-byte pieces skipped", Fixture::Rank, "a-b", 5, "", ""},
        SearchCase{"five results", Fixture::Rank, "prior gamma data", 5,
                   "gamma_rate:10.667 beta_binomial_posterior:5.72 mu:1.879 beta_binomial:1.471 normal_mean:1.471", ""},
        SearchCase{"limit 1 of five", Fixture::Rank, "prior gamma data", 1, "gamma_rate:10.667", ""},
        SearchCase{"no text holds a matched word: the method", Fixture::Rank, "gamma", 1, "gamma_rate:13.667",
                   "log-normal approximation"},
        SearchCase{"a 161-character source is cut", Fixture::Zeta, "zeta", 1, "zeta_posterior:12.453",
                   long_text(161, "What is the zeta posterior ").substr(0, 160) + "\u2026"},
        SearchCase{"a 160-character source is whole", Fixture::Zeta, "predictive", 1, nullptr,
                   long_text(160, "Predictive check ")}));

// Compares the complete output as text, so the order of the members, the spacing and the format of
// the score are fixed as well as the values.
TEST(AskSearch, ResultsJson) {
    const auto& ix = zeta_index();
    // zeta (df 1 of 3, ln 4) in the name: 4 ln 4; name bonus 4 ln 4 / (ln 4 + ln 2.5); name words
    // (1 + 0) x 3 / 2; the name contains the text: 3. In single precision: 12.453417.
    std::string out = search_index(ix, "zeta", 1);
    // The ellipsis comes on top of the 160 characters kept, so a cut snippet is one character
    // longer than the limit.
    std::string snippet = long_text(161, "What is the zeta posterior ").substr(0, 160) + "\u2026";
    std::string expected = R"([{"key":"zeta_posterior","name":"Zeta posterior","kind":"procedure",)"
                           R"("topic":"conjugate priors","score":12.453,"snippet":")" +
                           snippet + R"("}])";
    EXPECT_EQ(out, expected);
}

// Each row gives a score and its exact text: at most three decimals, without trailing zeros, but
// with at least one digit after the point.
struct ScoreTextCase {
    float score;
    const char* text;
};

void PrintTo(const ScoreTextCase& c, std::ostream* os) { ask_test::print_case_name(c.text, os); }

class SearchScoreText : public ::testing::TestWithParam<ScoreTextCase> {};

TEST_P(SearchScoreText, Writes) { EXPECT_EQ(search_score_text(GetParam().score), GetParam().text); }

// 0.0625 can be held exactly in binary, so it is a true tie at the third decimal, and rounding to
// even would give 0.062 instead. A whole number keeps its ".0", so 4 is written as 4.0.
INSTANTIATE_TEST_SUITE_P(Cases, SearchScoreText,
                         ::testing::Values(ScoreTextCase{4.0f, "4.0"}, ScoreTextCase{0.1f, "0.1"},
                                           ScoreTextCase{12.5f, "12.5"}, ScoreTextCase{11.347038f, "11.347"},
                                           // exactly half: away from zero
                                           ScoreTextCase{0.0625f, "0.063"},
                                           // the float is just below 2.0005
                                           ScoreTextCase{2.0005f, "2.0"}, ScoreTextCase{0.0f, "0.0"}));

}  // namespace
