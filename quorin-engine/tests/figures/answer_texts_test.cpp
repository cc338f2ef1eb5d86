// Outputs of a solved answer and the label texts made from them.
#include "figures/answer_texts.hpp"

#include <gtest/gtest.h>

#include "figures_test_util.hpp"

namespace quorin {
namespace {

// Checks how a solved answer becomes named outputs and how those become display text. Resolving
// turns an answer into a list of outputs with name, unit, meaning and value; the line, plot and
// label functions then look entries up in that list by name and fall back when a meaning or value
// is missing. The later tests cover the plain string helpers that set letter case, drop units in
// brackets and phrase choices. The tests share no state, and most build their outputs by hand from
// short JSON texts.
JsonValue parse(const char* text) { return json_parse(text).value; }

AnswerOutput out(std::string name, std::string unit, std::string meaning, const char* json) {
    return AnswerOutput{std::move(name), std::move(unit), std::move(meaning), parse(json)};
}

TEST(AnswerOutputs, ResolveKeepsOrderAndMeanings) {
    Answer a;
    a.outcome = "SOLVED";
    // The entries carry no meanings, so the two expected below have to come from what the engine
    // declares for "shape". "extra" gets an empty meaning but keeps its place in the list.
    a.values = {ValueEntry{"level", JsonValue::string("low"), ""}, ValueEntry{"y", parse("4"), "m"},
                ValueEntry{"extra", parse("1"), ""}};
    const auto outs = resolve_with_inputs(figures_test::engine(), "shape", a);
    ASSERT_EQ(outs.size(), 3u);
    EXPECT_EQ(outs[0].name, "level");
    EXPECT_EQ(outs[0].meaning, "Level of the size");
    EXPECT_EQ(outs[1].meaning, "the size");
    EXPECT_EQ(outs[1].unit, "m");
    EXPECT_EQ(outs[2].meaning, "");

    // Without a list of values, the single value becomes one output, named by solved_for and
    // carrying the answer's own unit.
    Answer formula;
    formula.value = 2.5;
    formula.solved_for = "v";
    formula.unit = "m/s";
    const auto f = resolve_with_inputs(figures_test::engine(), "no_such_key", formula);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].name, "v");
    EXPECT_EQ(f[0].unit, "m/s");
    EXPECT_EQ(f[0].value.as_f64(), 2.5);
    // With the value gone there is nothing to show, so the result is an empty list and not an
    // output without a value.
    formula.value.reset();
    EXPECT_TRUE(resolve_with_inputs(figures_test::engine(), "no_such_key", formula).empty());
}

TEST(AnswerOutputs, NumberListsAndShortTexts) {
    EXPECT_EQ(json_number_list(parse("[1, 2.5, -3e2]").items()), (std::vector<double>{1, 2.5, -300}));
    // An empty array is a valid list of no numbers, which differs from the nullopt that the mixed
    // lists below give.
    EXPECT_EQ(json_number_list(parse("[]").items()), std::vector<double>{});
    EXPECT_FALSE(json_number_list(parse("[1, \"2\"]").items()));
    EXPECT_FALSE(json_number_list(parse("[1, [2]]").items()));
    // 1e400 is beyond the largest double, about 1.8e308, so the whole list is refused instead of
    // holding an infinity.
    EXPECT_FALSE(json_number_list(parse("[1e400]").items()));

    EXPECT_EQ(short_value_text(parse("true")), "yes");
    EXPECT_EQ(short_value_text(parse("false")), "no");
    EXPECT_EQ(short_value_text(parse("\"reject\"")), "reject");
    EXPECT_FALSE(short_value_text(parse("\"\"")));
    // 48 characters is the longest text accepted. One more gives nullopt; the text is not cut to
    // fit.
    EXPECT_EQ(short_value_text(JsonValue::string(std::string(48, 'x'))), std::string(48, 'x'));
    EXPECT_FALSE(short_value_text(JsonValue::string(std::string(49, 'x'))));
    EXPECT_FALSE(short_value_text(parse("3")));
}

TEST(AnswerOutputs, OutputLines) {
    // A unit of "1" is left out, and the complex value is written without its unit. A list shows
    // at most four entries: five numbers give four and "...", while exactly four are written in
    // full. Values with no short form, such as null, an empty string or a mixed list, give no
    // line.
    struct Case {
        AnswerOutput o;
        std::optional<std::string> line;
    } cases[] = {
        {out("mean", "kg", "", "2.5"), "mean = 2.5 kg"},
        {out("p", "1", "", "0.123456"), "p = 0.1235"},
        {out("z", "m", "", R"({"re": 1, "im": -2})"), "z = 1 - 2i"},
        {out("x", "m", "", "[1, 2, 3, 4, 5]"), "x = [1, 2, 3, 4, ...] m"},
        {out("x", "", "", "[1, 2, 3, 4]"), "x = [1, 2, 3, 4]"},
        {out("significant", "", "", "true"), "significant = yes"},
        {out("s", "", "", "\"\""), std::nullopt},
        {out("n", "", "", "null"), std::nullopt},
        {out("x", "", "", "[1, \"a\"]"), std::nullopt},
        {out("o", "", "", R"({"a": 1})"), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(output_line(c.o), c.line) << c.o.name;
}

TEST(AnswerOutputs, PlottedValuesAndLabels) {
    // "mean" appears twice on purpose: the first entry wins, so the value read below is 2 and not
    // 3.
    const std::vector<AnswerOutput> outs = {out("mean", "kg", "posterior mean", "2"),
                                            out("weights", "1", "", "[0.5, 0.25]"), out("x", "", "", "\"t\""),
                                            out("mean", "kg", "", "3")};
    EXPECT_EQ(plotted_output_value(outs, {"mean", std::nullopt}), 2.0);
    EXPECT_EQ(plotted_output_value(outs, {"weights", 1}), 0.25);
    // Indices count from 0, so index 2 is past the end of the two weights and gives nullopt.
    EXPECT_FALSE(plotted_output_value(outs, {"weights", 2}));
    EXPECT_FALSE(plotted_output_value(outs, {"x", std::nullopt}));
    EXPECT_FALSE(plotted_output_value(outs, {"nothing", std::nullopt}));

    EXPECT_EQ(plotted_output_label(outs, {"mean", std::nullopt}), "Posterior mean (kg)");
    // Labels count from 1, so index 2 reads "entry 3". The label does not check the index against
    // the list, which has only two weights here.
    EXPECT_EQ(plotted_output_label(outs, {"weights", 2}), "Weights, entry 3");
    EXPECT_EQ(plotted_output_label(outs, {"weights", 0}), "Weights, entry 1");
    EXPECT_EQ(plotted_output_label(outs, {"x", std::nullopt}), "X");
    // The short name is built from the reference alone, so it keeps the name's own case but also
    // counts from 1.
    EXPECT_EQ(ref_short_name({"weights", 2}), "weights[3]");
}

TEST(LabelTexts, CaseOfTheFirstLetter) {
    // Capitalising is unconditional, so "pH" becomes "PH". Lowercasing spares a first word that is
    // a single letter or has further capitals or digits, such as "CPU", "McKay" or "Model1". "é"
    // takes two bytes in UTF-8 and "ß" grows to "SS", so changing one byte in place would not do.
    struct Case {
        const char* in;
        const char* cap;
        const char* low;
    } cases[] = {
        {"éclair", "Éclair", "éclair"},
        {"3 items", "3 items", "3 items"},
        {"Posterior mean", "Posterior mean", "posterior mean"},
        {"A", "A", "A"},
        {"A value", "A value", "A value"},
        {"CPU load", "CPU load", "CPU load"},
        {"pH", "PH", "pH"},
        {"McKay", "McKay", "McKay"},
        {"Model1 x", "Model1 x", "Model1 x"},
        {"Probability of A", "Probability of A", "probability of A"},
        {" Leading", " Leading", " Leading"},
        {"ßeta", "SSeta", "ßeta"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(capitalise_first(c.in), c.cap) << c.in;
        EXPECT_EQ(lowercase_first(c.in), c.low) << c.in;
    }
}

// Titles and captions start as sentences; a symbol or formula at the start is left as written.
TEST(LabelTexts, SentenceStart) {
    // Only a first word that reads as prose is capitalised: "post-test" is, while "kappa0", "x^n"
    // and "pH" stay. A one-letter first word also stays, which covers "p = 0.5" but equally "a
    // value".
    const std::pair<const char*, const char*> cases[] = {
        {"credible intervals for a Poisson rate", "Credible intervals for a Poisson rate"},
        {"post-test (posterior) probability", "Post-test (posterior) probability"},
        {"variance of Y, Var[Y]", "Variance of Y, Var[Y]"},
        {"éclair", "Éclair"},
        {"Posterior mean", "Posterior mean"},
        {"p = 0.5", "p = 0.5"},
        {"kappa0 + n", "kappa0 + n"},
        {"x^n", "x^n"},
        {"pH of the sample", "pH of the sample"},
        {"(b - a) times the mean", "(b - a) times the mean"},
        {"a value", "a value"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(sentence_start(in), out) << in;
}

TEST(LabelTexts, ParentheticalsPhrasesAndChoices) {
    EXPECT_EQ(drop_parenthetical("Posterior mean (kg)"), "Posterior mean");
    // Only the last group goes, so a label that already contains brackets loses just its unit.
    EXPECT_EQ(drop_parenthetical("Rate (per year) (kg)"), "Rate (per year)");
    EXPECT_EQ(drop_parenthetical(" (x)"), "");
    EXPECT_EQ(drop_parenthetical("Mean ("), "Mean (");
    // The bracket must follow a space; text joined to a word, like a function call, is kept.
    EXPECT_EQ(drop_parenthetical("Mean(kg)"), "Mean(kg)");

    EXPECT_EQ(computed_value_phrase("the posterior"), "The posterior, as computed");
    // The leading article is matched in any case, which avoids "The computed THE matrix".
    EXPECT_EQ(computed_value_phrase("THE matrix"), "THE matrix, as computed");
    EXPECT_EQ(computed_value_phrase("Covariance matrix"), "The computed covariance matrix");

    const std::vector<AnswerOutput> outs = {out("a", "", "the first", "1"), out("b", "", "", "2")};
    // The label is the meaning, then the name if there is no meaning, then empty text if no output
    // has that name.
    EXPECT_EQ(output_label_by_name(outs, "a"), "the first");
    EXPECT_EQ(output_label_by_name(outs, "b"), "b");
    EXPECT_EQ(output_label_by_name(outs, "c"), "");

    const std::vector<std::string> choices = {"uniform", "jeffreys", "other"};
    const std::vector<std::optional<double>> results = {0.5, std::nullopt, 1.0 / 3};
    EXPECT_EQ(choice_value_texts(choices, results, 0, 3),
              (std::vector<std::string>{"uniform: 0.5", "jeffreys: no answer", "other: 0.3333"}));
    // The two numbers are a start and an exclusive end, so 1 to 1 selects nothing.
    EXPECT_TRUE(choice_value_texts(choices, results, 1, 1).empty());
    // A choice whose solve the time limit cut was not refused: it is not computed.
    EXPECT_EQ(choice_value_texts(choices, results, 0, 3, {true, true}),
              (std::vector<std::string>{"uniform: 0.5", "jeffreys: not computed", "other: 0.3333"}));
    // A zero imaginary part is dropped, so the number reads as a real one.
    EXPECT_EQ(complex_text(1.5, 0), "1.5");
    EXPECT_EQ(complex_text(1, 2), "1 + 2i");
}

}  // namespace
}  // namespace quorin
