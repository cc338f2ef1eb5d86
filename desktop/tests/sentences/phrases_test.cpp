/*
 * Checks the helpers that work on a sentence as a list of words: removing politeness around a
 * request, finding a phrase, and refusing requests that the app does not handle. Sentences go
 * through sentence_words first, so splitting is tested along with matching.
 */
#include "sentences/phrases.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kalvor {
namespace {

std::string stripped(std::string_view sentence) { return join_written(strip_politeness(sentence_words(sentence))); }

// Stripping depends on what surrounds a word. "next" goes when another request follows it but
// stays alone or before "figure"; "thanks" stays when it is the whole sentence; "for me" goes
// while "for you" stays.
TEST(SentencePoliteness, StripsAroundTheRequest) {
    struct Case {
        const char* sentence;
        const char* left;
    };
    const Case cases[] = {
        {"please could you compute it for me", "compute it"},
        {"can you tell me", "tell me"},
        {"next figure", "next figure"},
        {"next", "next"},
        {"next one", "next one"},
        {"next, open the model", "open the model"},
        {"next open the model", "open the model"},
        {"thanks", "thanks"},
        {"search for", "search"},
        {"please , ,", ""},
        {"help me", "help me"},
        {"show me", "show me"},
        {"ok so just go ahead and quit thanks!", "quit"},
        {"i'd like to open it please, thank you", "open it"},
        {"so can you quit", "quit"},
        {"quit, please", "quit"},
        {"give me a", "give me a"},
        {"open it for you", "open it for you"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(stripped(c.sentence), c.left) << c.sentence;
}

// The result is the word index of the first match, here 1 and not 3. From word 2 three words of
// the longest phrase match before the sentence ends, which must count as no match.
TEST(SentencePhrases, FindPhrase) {
    const std::vector<SentenceWord> words = sentence_words("so can you can you");
    EXPECT_EQ(find_phrase(words, "can you"), 1u);
    EXPECT_FALSE(starts_with_phrase(words, "can you"));
    EXPECT_EQ(find_phrase(words, "so"), 0u);
    EXPECT_FALSE(find_phrase(words, "you can you can you"));
    EXPECT_FALSE(find_phrase(words, "can i"));
    EXPECT_FALSE(find_phrase({}, "so"));
    EXPECT_EQ(find_phrase(sentence_words("SO Can"), "so can"), 0u);
}

// Matching ignores case and takes whole words, so "emails" is left alone, while the refusal quotes
// the word as it was typed.
TEST(SentencePhrases, OutOfScope) {
    const auto refusal = [](std::string_view sentence) {
        const RecognizerOutcome out = refuse_out_of_scope(sentence_words(sentence));
        return out.is_refusal() ? out.message : std::string("not mine");
    };
    const std::string tail =
        "\" is not something this app does: it computes and shows, offline, and changes nothing on the computer. " +
        std::string(kHelpText);
    EXPECT_EQ(refusal("please email the answer to Bob"), "\"email" + tail);
    EXPECT_EQ(refusal("E-mail it"), "\"E-mail" + tail);
    EXPECT_EQ(refusal("UNINSTALL and then delete"), "\"UNINSTALL" + tail);
    EXPECT_EQ(refusal("emails"), "not mine");
    EXPECT_EQ(refusal("open the beta credible interval"), "not mine");
}

}  // namespace
}  // namespace kalvor
