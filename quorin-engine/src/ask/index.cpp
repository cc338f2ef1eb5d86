/*
 * Builds a searchable index of an engine's formulas and procedures and keeps built indexes in a
 * small process-wide cache. Both kinds become entries with weighted word groups, from which word
 * weights, postings and the other lookup tables are derived in one pass order. A lookup takes the
 * engine's fingerprint, searches the cache under a mutex and builds only on a miss. Callers
 * without an engine at hand get the registered one, so set_process_engine has to run first; until
 * then they receive an empty index.
 */
#include "ask/index.hpp"
#include "base/utf8.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>

#include "core/engine.hpp"

namespace quorin {

namespace {

// Pools the words of all texts into one group under a single weight. A group is pushed even when
// the texts are empty, so a given kind of entry has the same number of groups in the same order.
void add_term_group(std::vector<TermGroup>& groups, const std::vector<std::string>& texts, float weight) {
    TermGroup g{weight, {}};
    for (const auto& t : texts) add_text_words(g.words, t);
    groups.push_back(std::move(g));
}

// Weights fall from the name (4.0) to the method text (0.7), so a word in the name counts for more
// than the same word in a sample question. Key and topic lose their underscores first so that they
// split into words.
std::vector<TermGroup> procedure_groups(const Capability& c) {
    std::vector<TermGroup> g;
    g.reserve(7);
    add_term_group(g, {c.name}, 4.0f);
    add_term_group(g, {underscores_to_blanks(c.key)}, 3.5f);
    add_term_group(g, c.keywords, 3.0f);
    add_term_group(g, {underscores_to_blanks(c.topic)}, 2.0f);
    std::vector<std::string> meanings;
    for (const auto& in : c.inputs) meanings.push_back(in.meaning);
    for (const auto& out : c.outputs) meanings.push_back(out.meaning);
    add_term_group(g, meanings, 1.5f);
    std::vector<std::string> questions = c.templates;
    questions.insert(questions.end(), c.questions.begin(), c.questions.end());
    add_term_group(g, questions, 1.0f);
    add_term_group(g, {c.method}, 0.7f);
    return g;
}

std::vector<TermGroup> formula_groups(const Relation& r) {
    std::vector<TermGroup> g;
    g.reserve(6);
    add_term_group(g, {r.name}, 4.0f);
    add_term_group(g, {underscores_to_blanks(r.key)}, 3.5f);
    add_term_group(g, {underscores_to_blanks(r.family)}, 2.0f);
    std::vector<std::string> symbols;
    for (const auto& q : r.quantities) symbols.push_back(q.desc + " " + underscores_to_blanks(q.kind));
    add_term_group(g, symbols, 1.5f);
    add_term_group(g, r.examples, 1.0f);
    add_term_group(g, r.assumptions, 0.7f);
    return g;
}

// ---- SipHash-1-3 ----

inline std::uint64_t rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

struct SipState {
    std::uint64_t v0 = 0x736f6d6570736575ULL, v1 = 0x646f72616e646f6dULL, v2 = 0x6c7967656e657261ULL,
                  v3 = 0x7465646279746573ULL;
    // The order of the steps and the rotation amounts are fixed by SipHash; changing one changes
    // every hash.
    void round() {
        v0 += v1;
        v1 = rotl(v1, 13);
        v1 ^= v0;
        v0 = rotl(v0, 32);
        v2 += v3;
        v3 = rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = rotl(v1, 17);
        v1 ^= v2;
        v2 = rotl(v2, 32);
    }
    // One round per message word is the "1" in SipHash-1-3; finish() runs the "3".
    void compress(std::uint64_t m) {
        v3 ^= m;
        round();
        v0 ^= m;
    }
};

// A streaming hasher: the message is everything fed, in order.
class Fingerprinter {
public:
    // Packs bytes into 64-bit words, lowest byte first: 0x01 then 0x02 gives a tail of 0x0201.
    // Leftover bytes wait in the tail, so feeding 3 bytes and then 5 hashes the same as feeding 8
    // at once.
    void bytes(const void* data, std::size_t n) {
        auto p = static_cast<const unsigned char*>(data);
        total_ += n;
        for (std::size_t k = 0; k < n; ++k) {
            tail_ |= static_cast<std::uint64_t>(p[k]) << (8 * ntail_);
            if (++ntail_ == 8) {
                s_.compress(tail_);
                tail_ = 0;
                ntail_ = 0;
            }
        }
    }
    // The closing 0xFF, a byte that valid UTF-8 never contains, marks where a text ends: "ab", "c"
    // and "a", "bc" hash differently.
    void text(std::string_view t) {
        bytes(t.data(), t.size());
        unsigned char ff = 0xFF;
        bytes(&ff, 1);
    }
    // Written out byte by byte, so the result does not depend on the machine's byte order.
    void count(std::uint64_t n) {
        unsigned char b[8];
        for (int k = 0; k < 8; ++k) b[k] = static_cast<unsigned char>(n >> (8 * k));
        bytes(b, 8);
    }
    // Call once, at the end: it alters the state.
    std::uint64_t finish() {
        // At most 7 bytes are pending, so the top byte is free for the length modulo 256. After 10
        // bytes, the low two bytes hold data and the top byte is 0x0A.
        std::uint64_t last = tail_ | (static_cast<std::uint64_t>(total_ & 0xFF) << 56);
        s_.compress(last);
        s_.v2 ^= 0xFF;
        s_.round();
        s_.round();
        s_.round();
        return s_.v0 ^ s_.v1 ^ s_.v2 ^ s_.v3;
    }

private:
    SipState s_;
    std::uint64_t tail_ = 0;
    std::size_t ntail_ = 0;
    std::uint64_t total_ = 0;
};

struct IndexCacheEntry {
    // Only compared as an address, never dereferenced.
    const Engine* engine;
    std::uint64_t fingerprint;
    std::shared_ptr<const CapabilityIndex> index;
};

constexpr std::size_t kMaxCacheEntries = 64;

std::mutex g_cache_mutex;
std::vector<IndexCacheEntry> g_cache;
std::atomic<const Engine*> g_process_engine{nullptr};
std::atomic<std::uint64_t> g_process_fingerprint{0};

}  // namespace

std::uint64_t siphash13(const void* data, std::size_t size) {
    Fingerprinter f;
    f.bytes(data, size);
    return f.finish();
}

// Sorting makes the signature independent of the order in which inputs are declared. An empty type
// counts as "number".
InputSignature input_signature(const std::vector<InputDecl>& inputs, bool required_only) {
    InputSignature sig;
    for (const auto& in : inputs) {
        if (required_only && !in.required) continue;
        sig.emplace_back(in.type.empty() ? std::string("number") : in.type, in.kind);
    }
    std::sort(sig.begin(), sig.end());
    // Added after the sort so that it stays last. It keeps a full signature apart from a
    // required-only one, which would otherwise be equal whenever every input is required.
    if (!required_only) sig.emplace_back("*", "all");
    return sig;
}

// The order of steps matters: postings store positions in entries, so entries must not be
// reordered once postings exist, and the later steps read the finished postings and word weights.
CapabilityIndex build_capability_index(const Engine& engine) {
    CapabilityIndex ix;
    ix.entries.reserve(engine.formulas.size() + engine.procedures.size());
    for (const auto& r : engine.formulas) {
        IndexEntry e;
        e.key = r.key;
        e.name = r.name;
        e.topic = r.family.empty() ? std::string("formulas") : underscores_to_blanks(r.family);
        e.groups = formula_groups(r);
        e.texts = r.examples;
        e.texts.push_back(r.equation);
        e.method = r.equation;
        e.kind = "formula";
        ix.entries.push_back(std::move(e));
    }
    for (const auto& c : engine.procedures) {
        IndexEntry e;
        e.key = c.key;
        e.name = c.name;
        e.topic = c.topic.empty() ? std::string("other") : underscores_to_blanks(c.topic);
        e.groups = procedure_groups(c);
        e.texts = c.templates;
        e.texts.insert(e.texts.end(), c.questions.begin(), c.questions.end());
        e.texts.push_back(c.method);
        e.method = c.method;
        e.kind = "procedure";
        ix.entries.push_back(std::move(e));
    }

    for (auto& e : ix.entries)
        for (const auto& t : e.texts) e.text_word_sets.push_back(text_word_set(t));
    // If two procedures share a key, the later one wins.
    for (const auto& c : engine.procedures) ix.capability_words.insert_or_assign(c.key, capability_words_of(engine, c));

    // Word weights favour rare words: ln(N / df + 1).
    std::unordered_map<std::string, std::uint32_t, StringHash, std::equal_to<>> df;
    for (const auto& e : ix.entries) {
        // Counts a word once per entry, however many groups repeat it.
        WordSet seen;
        for (const auto& g : e.groups)
            for (const auto& w : g.words)
                if (seen.insert(w).second) ++df[w];
    }
    const float n = static_cast<float>(ix.entries.empty() ? 1 : ix.entries.size());
    ix.word_weights.reserve(df.size());
    ix.vocabulary.reserve(df.size());
    for (const auto& [w, count] : df) {
        // With 100 entries, a word found in one weighs ln(101), about 4.6, and a word found in all
        // weighs ln(2), about 0.69, so no word drops to zero.
        ix.word_weights.emplace(w, std::log(n / static_cast<float>(count) + 1.0f));
        ix.vocabulary.push_back(w);
    }
    // The map yields its words in no defined order; sorting makes the vocabulary reproducible.
    std::sort(ix.vocabulary.begin(), ix.vocabulary.end());

    for (std::size_t p = 0; p < ix.entries.size(); ++p) {
        // A word in several groups of an entry keeps its highest weight: in both name (4.0) and
        // questions (1.0), it is posted once with 4.0.
        std::unordered_map<std::string_view, float> best;
        for (const auto& g : ix.entries[p].groups)
            for (const auto& w : g.words) {
                auto [it, fresh] = best.emplace(w, g.weight);
                if (!fresh && g.weight > it->second) it->second = g.weight;
            }
        for (const auto& [w, weight] : best)
            ix.postings[std::string(w)].push_back({static_cast<std::uint32_t>(p), weight});
    }

    // Forms that do not parse are left out.
    for (const auto& raw : engine.forms)
        if (auto f = parse_question_form(engine, raw)) ix.forms.push_back(std::move(*f));

    for (const auto& r : engine.formulas)
        for (const auto& q : r.quantities) ix.input_symbols.insert(to_lower(q.name));
    for (const auto& c : engine.procedures)
        for (const auto& in : c.inputs) ix.input_symbols.insert(to_lower(in.symbol));

    // Maps each word of a choice input, its symbol included, to the procedures that offer it.
    for (const auto& c : engine.procedures)
        for (const auto& in : c.inputs) {
            if (in.type != "choice") continue;
            std::vector<std::string> names{fold_word(to_lower(in.symbol))};
            for (const auto& choice : in.choices)
                for (auto w : split_on(choice, ' ')) names.push_back(fold_word(to_lower(w)));
            for (const auto& w : names)
                if (auto& keys = ix.choice_words[w]; std::find(keys.begin(), keys.end(), c.key) == keys.end())
                    keys.push_back(c.key);
        }
    // Keeps only words that point to their procedures alone. If a word is a choice of procedure A
    // but also has a posting for formula B, it is dropped; a word with no postings stays.
    std::erase_if(ix.choice_words, [&](const auto& word) {
        const auto it = ix.postings.find(word.first);
        return it != ix.postings.end() && std::any_of(it->second.begin(), it->second.end(), [&](const Posting& p) {
                   const auto& keys = word.second;
                   return std::find(keys.begin(), keys.end(), ix.entries[p.entry].key) == keys.end();
               });
    });

    // Runs parallel to entries. Duplicate words are removed first so that a repeated word adds its
    // weight once.
    ix.name_terms.reserve(ix.entries.size());
    for (const auto& e : ix.entries) {
        NameTerms t;
        t.words = text_words(e.name);
        std::sort(t.words.begin(), t.words.end());
        t.words.erase(std::unique(t.words.begin(), t.words.end()), t.words.end());
        for (const auto& w : t.words)
            if (auto it = ix.word_weights.find(w); it != ix.word_weights.end()) t.weight += it->second;
        ix.name_terms.push_back(std::move(t));
    }

    // Files each procedure twice, under its required inputs and under all of them, so either set
    // can find it.
    for (const auto& c : engine.procedures) {
        ix.capabilities_by_signature[input_signature(c.inputs, true)].push_back(c.key);
        ix.capabilities_by_signature[input_signature(c.inputs, false)].push_back(c.key);
    }
    return ix;
}

// Hashes identifying fields and counts, not the whole content. A change confined to other fields,
// such as an equation, shows up only through the version.
std::uint64_t engine_fingerprint(const Engine& engine) {
    Fingerprinter f;
    f.text(engine.model);
    f.text(engine.version);
    f.count(engine.forms.size());
    for (const auto& r : engine.formulas) f.text(r.key);
    for (const auto& c : engine.procedures) {
        f.text(c.key);
        f.text(c.name);
        f.count(c.templates.size());
        f.count(c.inputs.size());
    }
    return f.finish();
}

namespace {

// The process's Engine is read-only once registered, so its fingerprint, taken then, stands for every later call:
// a question does not hash the model's texts again.
std::uint64_t fingerprint_of(const Engine& engine) {
    // The acquire load pairs with the release store in set_process_engine, so once the pointer is
    // visible the fingerprint is too, and a relaxed load is enough for it.
    if (&engine == g_process_engine.load(std::memory_order_acquire))
        return g_process_fingerprint.load(std::memory_order_relaxed);
    return engine_fingerprint(engine);
}

}  // namespace

// Matches on both address and fingerprint, so an engine altered in a hashed field gets a new
// index. Threads that miss at the same moment may each build one; the results are equivalent.
std::shared_ptr<const CapabilityIndex> capability_index_for(const Engine& engine) {
    const std::uint64_t fp = fingerprint_of(engine);
    {
        std::lock_guard lock(g_cache_mutex);
        for (const auto& e : g_cache)
            if (e.engine == &engine && e.fingerprint == fp) return e.index;
    }
    // Built outside the lock so that a long build blocks nobody.
    auto index = std::make_shared<const CapabilityIndex>(build_capability_index(engine));
    {
        std::lock_guard lock(g_cache_mutex);
        // Evicts the oldest insertion, not the least recently used. Callers still holding that
        // index keep it alive through their shared_ptr.
        if (g_cache.size() >= kMaxCacheEntries) g_cache.erase(g_cache.begin());
        g_cache.push_back({&engine, fp, index});
    }
    return index;
}

// The fingerprint is stored before the pointer is published; reversed, a reader could pair the new
// engine with an old fingerprint. The engine is kept by address, so it must outlive its
// registration.
void set_process_engine(const Engine& engine) {
    g_process_fingerprint.store(engine_fingerprint(engine), std::memory_order_relaxed);
    g_process_engine.store(&engine, std::memory_order_release);
}

const Engine* process_engine() { return g_process_engine.load(std::memory_order_acquire); }

std::shared_ptr<const CapabilityIndex> capability_index() {
    const Engine* e = process_engine();
    if (!e) {
        // Built once and kept out of the cache, so calls made after registration get the real
        // index.
        static const auto empty = std::make_shared<const CapabilityIndex>();
        return empty;
    }
    return capability_index_for(*e);
}

// Returns null for an unknown key or a different number of inputs, so a caller may walk both input
// lists by the same position. The pointer refers into the index and is valid only while that index
// lives.
const CapabilityWords* capability_words(const CapabilityIndex& index, const Capability& capability) {
    const auto it = index.capability_words.find(capability.key);
    if (it == index.capability_words.end() || it->second.inputs.size() != capability.inputs.size()) return nullptr;
    return &it->second;
}

}  // namespace quorin
