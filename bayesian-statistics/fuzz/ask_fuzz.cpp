// libFuzzer target: any text given to the question reader of the built-in model gets one reply
// object with a known outcome and a message, and never crashes or hangs the reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ask/ask.hpp"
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
    const quorin::JsonValue reply = quorin::ask_question(engine, text);
    const quorin::JsonValue* outcome = reply.find("outcome");
    const quorin::JsonValue* message = reply.find("message");
    if (!outcome || !outcome->is_string() || !known_outcome(outcome->text())) std::abort();
    if (!message || !message->is_string() || message->text().empty()) std::abort();
    return 0;
}
