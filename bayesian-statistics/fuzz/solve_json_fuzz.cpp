// libFuzzer target: any request text given to the JSON solve of the built-in model gets one
// answer object with a known outcome, and a request that reads as JSON is never answered
// with an internal error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/json.hpp"
#include "core/request.hpp"
#include "core/solve.hpp"
#include "lib.hpp"

namespace {

bool known_outcome(std::string_view o) {
    using namespace quorin::outcome;
    for (std::string_view k :
         {kSolved, kNeedsInput, kInvalidInput, kOutOfScope, kAmbiguous, kUnrecognizedFormat, kInternalError})
        if (o == k) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const quorin::Engine& engine = bayes::model_engine();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const quorin::JsonParsed answer = quorin::json_parse(quorin::solve_json(engine, text));
    if (!answer || !answer.value.is_object()) std::abort();
    const quorin::JsonValue* outcome = answer.value.find("outcome");
    if (!outcome || !outcome->is_string() || !known_outcome(outcome->text())) std::abort();
    if (outcome->text() == quorin::outcome::kInternalError && quorin::json_parse(text)) std::abort();
    return 0;
}
