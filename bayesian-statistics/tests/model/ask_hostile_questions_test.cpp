// Any text a person can type gets a reply with a known outcome and a message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ask/ask.hpp"
#include "core/solve.hpp"
#include "lib.hpp"

namespace {

std::string repeat(const std::string& piece, std::size_t n, const std::string& sep = " ") {
    std::string out;
    for (std::size_t k = 0; k < n; ++k) out += (k ? sep : "") + piece;
    return out;
}

TEST(AskHostileQuestions, EveryTextGetsAReply) {
    std::string runs = "What is the mean with";
    for (int k = 0; k < 120; ++k) runs += " and " + std::to_string(k) + " trials";
    const std::vector<std::string> questions = {
        repeat("1", 399),                                     // numbers only, just under the token cap
        repeat("1", 199, ", ") + " counts",                   // one run of numbers as long as it gets
        repeat("alpha = 2", 130),                             // one input given again and again
        repeat("posterior mean credible interval beta", 45),  // every word scores
        runs,                                                 // many numbers, each with its words
        repeat("[1, 2]", 100),                                // lists only
        repeat("[[1, 2], [3, 4]]", 60) + " payoffs",
        repeat("(1, 2)", 100) + " points",
        "What is the posterior mean with alpha = 2, beta = 3, 7 successes and 99999999999999999999999 trials?",
        "alpha = 1e400, beta = -1e400, successes = nan, trials = inf: posterior mean?",
        "¿Cuál es la media posterior con alfa = 2 y beta = 3? 事後平均は？ ما هو المتوسط اللاحق",
        std::string("posterior mean \xff\xfe alpha = 2 \xc3"),
        repeat("α", 2000, ""),
        "not not not doesn't counter-clockwise without posterior mean alpha = 2",
        "%%%% ^^^^ //// |||| ==== :::: ????",
        "Bayes factor\t for 60 heads out of 1",  // an outcome's count as the last token
        "rate = 5 %, events 12i n 3.5 years",    // a value named by a one-letter word of the input's
    };
    const quorin::Engine& e = bayes::model_engine();
    for (const auto& q : questions) {
        const quorin::JsonValue r = quorin::ask_question(e, q);
        SCOPED_TRACE(q.substr(0, 80));
        const quorin::JsonValue* outcome = r.find("outcome");
        const quorin::JsonValue* message = r.find("message");
        ASSERT_TRUE(outcome && outcome->is_string());
        ASSERT_TRUE(message && message->is_string());
        EXPECT_FALSE(message->text().empty());
        using namespace quorin::outcome;
        EXPECT_TRUE(outcome->text() == kNeedsInput || outcome->text() == kAmbiguous || outcome->text() == kOutOfScope ||
                    outcome->text() == kUnrecognizedFormat || outcome->text() == kInvalidInput)
            << outcome->text();
    }
}

}  // namespace
