/*
 * Checks how words of a sentence are matched to an input, from the single word up to the phrase.
 * The first test pins the stems that let different forms of a word meet, the second resolves
 * phrases against a small list of inputs, and the last covers how symbols are listed and
 * recognised. The list is shared by the last two tests and has overlapping meanings, so that
 * clear, unclear and failed matches all occur.
 */
#include "sentences/input_words.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace kalvor {
namespace {

// "resistors" and "resistance" must share a stem, while "gas", "bus" and "class" keep their final
// s. Outer punctuation goes but an inner hyphen stays, and "ÉTÉS" shows that lowering is not
// limited to ASCII.
TEST(SentenceInputWords, WordStem) {
    struct Case {
        const char* text;
        const char* stem;
    };
    const Case cases[] = {
        {"resistors", "resist"}, {"resistance", "resist"}, {"class", "class"},  {"gas", "gas"},
        {"Voltage:", "voltag"},  {"(R1)", "r1"},           {"...", ""},         {"", ""},
        {"x-y", "x-y"},          {"ÉTÉS", "été"},          {"priors", "prior"}, {"means", "mean"},
        {"alpha", "alpha"},      {"bus", "bus"},           {"'s'", "s"},
    };
    for (const Case& c : cases) EXPECT_EQ(word_stem(c.text), c.stem) << c.text;
    // In a whole phrase "the", "value" and "of" leave no stem, and "set-point" becomes two, unlike
    // "x-y" given to word_stem directly.
    EXPECT_EQ(sentence_stems(sentence_words("the set-point value of R1")),
              (std::vector<std::string>{"set", "point", "r1"}));
}

struct Inputs {
    std::vector<PlannedInput> list;
    Inputs() {
        list.push_back({"R1", "load resistance", "100", "ohm", "number", {}, true});
        list.push_back({"R2", "source resistance", "50", "ohm", "number", {}, true});
        list.push_back({"n", "number of trials", "10", "", "integer", {}, false});
        list.push_back({"mu", "mean", "0", "", "number", {}, false});
        list.push_back({"mu0", "prior mean", "0", "", "number", {}, false});
    }
    // Turns the three possible outcomes into one text, so that a table row needs a single expected
    // string. The resolved pointer is read while the list is alive, and the symbol is returned as
    // a copy.
    std::string resolve(std::string_view words) const {
        const InputResolution r = resolve_input(list, sentence_words(words));
        if (std::holds_alternative<NoInput>(r)) return "none";
        if (const auto* m = std::get_if<InputMessage>(&r)) return m->message;
        return std::get<const PlannedInput*>(r)->symbol;
    }
};

// "mean" gives mu although mu0's "prior mean" contains it too, so a full meaning wins over a part.
// "r1" finds R1, yet "N" does not find n.
TEST(SentenceInputWords, ResolveInput) {
    const Inputs inputs;
    struct Case {
        const char* words;
        const char* result;
    };
    const Case cases[] = {
        {"resistance",
         "\"resistance\" fits more than one input: R1 (load resistance), R2 (source resistance); name it by its "
         "symbol"},
        {"load resistance", "R1"},
        {"the load", "R1"},
        {"load resistances", "R1"},
        {"mean", "mu"},
        {"prior mean", "mu0"},
        {"r1", "R1"},
        {"the R1 input", "R1"},
        {"R1 current", "none"},
        {"N", "none"},
        {"n", "n"},
        {"trials", "n"},
        {"the value", "none"},
        {"weather", "none"},
        {"", "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(inputs.resolve(c.words), c.result) << c.words;
    EXPECT_TRUE(std::holds_alternative<NoInput>(resolve_input({}, sentence_words("R1"))));
}

TEST(SentenceInputWords, SymbolsAndTheirLook) {
    const Inputs inputs;
    EXPECT_EQ(join_symbols(inputs.list), "R1, R2, n, mu, mu0");
    EXPECT_EQ(join_symbols({}), "");
    struct Case {
        const char* words;
        bool symbol;
    };
    const Case cases[] = {{"R1", true},  {"VCC", true},   {"C2b", true},    {"x", false},
                          {"Rc", false}, {"gain", false}, {"R1 R2", false}, {"ABCDEFG", false}};
    for (const Case& c : cases) EXPECT_EQ(looks_like_symbol(sentence_words(c.words)), c.symbol) << c.words;
}

}  // namespace
}  // namespace kalvor
