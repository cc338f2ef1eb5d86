// One English sentence read against the screen into actions of the automation language and an
// optional reply, or refused with a message for the person who said it.
#pragma once

#include <cstddef>
#include <string_view>

#include "automation/result.hpp"
#include "base/json.hpp"
#include "sentences/outcome.hpp"
#include "sentences/planned_screen.hpp"
#include "sentences/words.hpp"

namespace kalvor {

// Longer sentences are refused before they are read: no person says more, and reading numbers at
// every word grows with the square of the length.
inline constexpr std::size_t kMaxSentenceBytes = 10000;

// The report is the screen state report of the window; the services reach the capability search,
// pages and figures of the built-in model.
Result<SentencePlan> interpret_sentence(std::string_view sentence, const JsonValue& report,
                                        const SentenceServices& services);

// With the built-in model's search, pages and figures.
Result<SentencePlan> interpret_sentence(std::string_view sentence, const JsonValue& report);

// The step result of "do" (runs true) and "plan" (runs false): {"plan": [...], "runs": ..., "say": ...}.
JsonValue plan_result(const SentencePlan& plan, bool runs);

}  // namespace kalvor
