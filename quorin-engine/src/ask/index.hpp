// The capability index: weighted word groups of every capability, word weights, the vocabulary,
// name words, the documented question forms and the capabilities grouped by input shape.
// Built once per Engine and then shared read-only between threads.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ask/forms.hpp"
#include "ask/input_words.hpp"
#include "ask/words.hpp"

namespace quorin {

struct Capability;
struct Engine;
struct InputDecl;

struct TermGroup {
    float weight;
    WordSet words;
};

struct IndexEntry {
    std::string key;
    std::string name;
    std::string topic;
    std::vector<TermGroup> groups;
    std::vector<std::string> texts;  // snippet sources, in order
    std::string method;
    std::string kind;                     // "procedure" or "formula"
    std::vector<WordSet> text_word_sets;  // text_words of each of `texts`, for choosing snippets
};

// For one word: each entry whose groups hold it, with the largest weight of those groups.
struct Posting {
    std::uint32_t entry;
    float weight;
};

struct NameTerms {
    std::vector<std::string> words;  // distinct, sorted by bytes
    float weight = 0.0f;
};

// (type, kind) per input, sorted; the signature of all inputs ends with ("*", "all"), so that it
// never equals the signature of required inputs only.
using InputSignature = std::vector<std::pair<std::string, std::string>>;

struct CapabilityIndex {
    std::vector<IndexEntry> entries;
    std::vector<std::string> vocabulary;
    std::vector<QuestionForm> forms;
    std::vector<NameTerms> name_terms;
    WordWeights word_weights;
    WordSet input_symbols;
    // The words that name a choice input or one of its choices and that only the capabilities taking
    // them hold ("savage"), with those capabilities' keys.
    std::unordered_map<std::string, std::vector<std::string>, StringHash, std::equal_to<>> choice_words;
    std::map<InputSignature, std::vector<std::string>> capabilities_by_signature;
    // The groups inverted, so that scoring looks each matched word up once.
    std::unordered_map<std::string, std::vector<Posting>, StringHash, std::equal_to<>> postings;
    // By procedure key.
    std::unordered_map<std::string, CapabilityWords, StringHash, std::equal_to<>> capability_words;
};

// The words of a procedure of the index's Engine, or none for a capability it does not hold.
const CapabilityWords* capability_words(const CapabilityIndex& index, const Capability& capability);

CapabilityIndex build_capability_index(const Engine& engine);
InputSignature input_signature(const std::vector<InputDecl>& inputs, bool required_only);

// The process's one Engine, which question reading and search read; registered by the model's
// once-only initialiser (or by whoever builds the Engine) once it is complete, and read-only from then on: its
// index is found by the fingerprint taken here.
void set_process_engine(const Engine& engine);
const Engine* process_engine();

// The shared index of the process's Engine, built on first use and whenever its contents change.
std::shared_ptr<const CapabilityIndex> capability_index();
// The same for a given Engine (the process's one, or a test's).
std::shared_ptr<const CapabilityIndex> capability_index_for(const Engine& engine);
// The fingerprint under which the cache keeps an Engine's index.
std::uint64_t engine_fingerprint(const Engine& engine);
// SipHash-1-3 with both keys 0.
std::uint64_t siphash13(const void* data, std::size_t size);

}  // namespace quorin
