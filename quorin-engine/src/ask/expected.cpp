// Principle: an expected value is the mean. A capability whose texts never say "expected" gives
// its means under that name only, so "the expected value of σ²" asks for its mean of σ²; one that
// does say it (expected utility, expected value of information) keeps the words as written.
#include "ask/expected.hpp"

#include <string>

#include "ask/output.hpp"
#include "ask/words.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

bool says_expected(std::string_view text) {
    static const std::string expected = fold_word("expected"), expectation = fold_word("expectation");
    for (const auto& w : text_words(text))
        if (w == expected || w == expectation) return true;
    return false;
}

bool capability_says_expected(const Capability& capability) {
    if (says_expected(capability.name) || says_expected(capability.topic)) return true;
    for (const auto& k : capability.keywords)
        if (says_expected(k)) return true;
    for (const auto& out : capability.outputs)
        for (const auto name : reading_names(out))
            if (says_expected(name)) return true;
    for (const auto& input : capability.inputs)
        for (const auto name : reading_names(input))
            if (says_expected(name)) return true;
    return false;
}

}  // namespace

SaidAsMean expected_value_as_mean(const Capability& capability, const std::vector<Token>& tokens) {
    SaidAsMean said;
    // "the expected value of σ²", and "the posterior expected market shares": "expected" before
    // what is counted or measured says its mean.
    const auto pair_at = [&](std::size_t k) {
        return k + 1 < tokens.size() && tokens[k].kind == TokenKind::Word && tokens[k].text == "expected" &&
               tokens[k + 1].kind == TokenKind::Word &&
               (tokens[k + 1].text == "value" || !is_stop_word(tokens[k + 1].text));
    };
    const auto value_at = [&](std::size_t k) { return tokens[k + 1].text == "value"; };
    bool any = false;
    for (std::size_t k = 0; k + 1 < tokens.size() && !any; ++k) any = pair_at(k);
    if (!any || capability_says_expected(capability)) return said;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        said.original.push_back(k);
        if (!pair_at(k)) {
            said.tokens.push_back(tokens[k]);
            continue;
        }
        said.tokens.push_back(Token{"mean", "mean", tokens[k].value, tokens[k].spaced, TokenKind::Word});
        if (value_at(k)) ++k;
    }
    return said;
}

}  // namespace quorin
