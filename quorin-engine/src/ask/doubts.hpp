// Doubts where the stated reading answers another question than the one asked. Each is keyed on
// what a class of such answers has in common; none places a value or names a result: a doubt
// leaves the reading incomplete, and at most a target is left unnamed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ask/words.hpp"

namespace quorin {

struct Capability;
struct QuestionShape;
struct InputDecl;
struct OutputDecl;
struct CapabilityIndex;
struct CapabilityWords;
struct Reading;

// What the doubts about the asked result read: the question, its shape and the capability's words.
struct AskedContext {
    const std::vector<Token>& tokens;
    const QuestionShape& shape;
    const Capability& capability;
    const CapabilityWords& words;
};

// The selected asked word names the target only as the first part of its symbol ("prior" of
// prior_sample_size, in "what Beta prior is that?"): the question asks for no such result.
bool named_by_first_part(const Capability& capability, const QuestionShape& shape, const std::string& target);

// The asked result in doubt: a bound, a word of a kind that changes it, the order of two results
// that differ only in order, a word of another result, a last clause that asks for another result,
// another result asked before the question verb. Adds at most one doubt of each kind.
void check_asked_result(const AskedContext& cx, Reading& reading);

// A word of the result's meaning that says which of several results it is ("lower" of "lower bound"),
// when the question does not say it: every head word before the last.
std::optional<std::string> unsaid_qualifier(const OutputDecl& out, const WordSet& said);

// A criterion this capability cannot take: named with a word that only capabilities with a choice of
// that name use ("the Savage criterion"), when this one lacks the word and its words do not say the
// name. `own` is the position of its index entry.
std::optional<std::string> choice_of_another(const CapabilityIndex& index, const AskedContext& cx, std::size_t own);

// The target of a documented form's reading, unnamed when the question does not ask for it.
std::optional<std::string> form_target(const Capability& capability, const std::vector<Token>& tokens,
                                       std::optional<std::string> target);

}  // namespace quorin
