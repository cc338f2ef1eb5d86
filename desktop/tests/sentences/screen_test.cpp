// Page actions, figures, screenshots, search and questions about the screen by sentence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "app/model_doc.hpp"
#include "fixtures.hpp"
#include "sentences/figures.hpp"
#include "sentences/input_words.hpp"
#include "sentences/phrases.hpp"
#include "sentences/recognizers.hpp"

namespace kalvor {
namespace {

using testing::expect_sentence;
using testing::FakeModel;
using testing::kChoiceReport;
using testing::kFiguresReport;
using testing::kHomeReport;
using testing::kListReport;
using testing::kModelReport;
using testing::kNotReadReport;
using testing::kOneAtATimeReport;
using testing::kRefusedReport;
using testing::kUnitsReport;
using testing::planned;
using testing::refused;
using testing::said;
using testing::SentenceCase;

const std::string kHelp(kHelpText);

// The refusal for a sentence as a whole, quoted as it was said. Cases that expect it differ from
// those where the request was understood but cannot be done on the screen, which name the reason
// instead.
std::string not_understood(std::string_view sentence) {
    return "Not understood: \"" + std::string(sentence) + "\". " + kHelp;
}

// The outputs let a question about a refused answer name the missing result. The single hit gives
// a planned search exactly one result, so that "choose 1" after it is planned and "choose 2" is
// refused.
FakeModel model_with_outputs() {
    FakeModel m;
    m.outputs["beta_credible_interval"] = {{"interval", "equal-tailed credible interval", "", ""},
                                           {"median", "median of the distribution", "", ""}};
    m.hits["credible intervals"] = {testing::hit("beta_credible_interval", "Beta credible interval", 1.0f)};
    return m;
}

void run(const std::vector<SentenceCase>& cases) {
    // Kept in a variable for the whole loop, so the model outlives the services made from it for
    // each case.
    const FakeModel model = model_with_outputs();
    for (const SentenceCase& c : cases) expect_sentence(c, model.services());
}

// The same words can lead to different plans on different reports, so each case names the report
// it is said on. Where an action needs an open capability, the home and model pages give a refusal
// that says to open one.
TEST(SentenceScreen, ComputeResetTabsAndScrolling) {
    // A command has to fill the sentence: one more word, as in "calculate the answer now", turns
    // it into a question for "ask". "explain" opens the tab in both reports but replies only where
    // there is an explanation to read out. Scrolling without a named part moves the page in view,
    // by -300 for up and 300 for down, while "top", "bottom" and "end" go to the edge.
    run({
        planned("Calculate the answer", kUnitsReport, {"compute"}),
        planned("compute", kUnitsReport, {"compute"}),
        planned("calculate the answer now", kUnitsReport, {"ask calculate the answer now"}),
        planned("reset", kUnitsReport, {"reset"}),
        planned("restore the worked example", kUnitsReport, {"reset"}),
        refused("reset", kHomeReport, "no capability is open (open one first)"),
        refused("compute it", kModelReport, "no capability is open (open one first)"),
        planned("explain", kFiguresReport, {"tab explanation"}, "The posterior mean is 0.643."),
        planned("explain", kUnitsReport, {"tab explanation"}),
        refused("explain", kHomeReport, "no capability is open (open one first)"),
        planned("show the plots", kFiguresReport, {"tab figures"}),
        planned("show me the inputs", kFiguresReport, {"tab inputs"}),
        planned("scroll up", kUnitsReport, {"scroll inputs -300"}),
        planned("scroll down", kModelReport, {"scroll model 300"}),
        planned("scroll to the bottom of the answer", kUnitsReport, {"scroll answer bottom"}),
        planned("page down", kHomeReport, {"scroll home 300"}),
        planned("page up", kHomeReport, {"scroll home -300"}),
        planned("scroll the sidebar up", kUnitsReport, {"scroll navigation -300"}),
        planned("scroll the answer to the top", kUnitsReport, {"scroll answer top"}),
        planned("scroll the explanation to the end", kUnitsReport, {"scroll explanation bottom"}),
    });
}

// A figure can be meant by its place in a row ("next"), by number, by ordinal, by "this" or by
// words of its title. The kind of report matters too, since one shows its figures together and
// another one at a time.
TEST(SentenceScreen, Figures) {
    // Numbers count from 1 and are checked against the number of figures, so with three of them
    // both 0 and 4 are refused, and "last" becomes 3. Having no figure is worded by cause: the
    // answer has none, or no capability is open. Near misses such as "next page", "plot 2" without
    // a verb, and "make the font bigger" must not be taken for a figure request.
    run({
        planned("next", kFiguresReport, {"next figure"}),
        planned("previous figure", kFiguresReport, {"previous figure"}),
        refused("next", kUnitsReport, "there is no figure on screen"),
        refused("next page", kFiguresReport, not_understood("next page")),
        refused("figure next or previous", kFiguresReport, not_understood("figure next or previous")),
        planned("figure 2", kFiguresReport, {"enlarge 2"}),
        planned("show plot 2", kFiguresReport, {"enlarge 2"}),
        refused("plot 2", kFiguresReport, not_understood("plot 2")),
        planned("show the second figure", kFiguresReport, {"enlarge 2"}),
        planned("the last figure", kFiguresReport, {"enlarge 3"}),
        planned("show figure #3", kFiguresReport, {"enlarge 3"}),
        refused("show the fourth figure", kFiguresReport, "there are 3 figures, not 4"),
        refused("show figure 0", kFiguresReport, "there are 3 figures, not 0"),
        refused("the last figure", kUnitsReport, "there is no figure on screen now (the answer has none)"),
        refused("the last figure", kHomeReport, "there is no figure on screen (open a capability first)"),
        // By title: the shortest title holding all the words wins; equal ones are refused.
        planned("zoom into the prior density", kFiguresReport, {"enlarge 1"}),
        planned("show me the credible interval figure", kFiguresReport, {"enlarge 3"}),
        refused("zoom into the prior density", kOneAtATimeReport,
                "more than one figure fits: Prior density A; Prior density B; Stems"),
        // One at a time: showing moves to a figure, enlarging opens it.
        planned("show figure 2", kOneAtATimeReport, {"figure 2"}),
        planned("enlarge figure 2", kOneAtATimeReport, {"enlarge 2"}),
        planned("show this figure", kOneAtATimeReport, {"figure 2"}),
        planned("make it bigger", kOneAtATimeReport, {"enlarge 2"}),
        planned("show me all the graphs", kFiguresReport, {"tab figures"}),
        refused("make the font bigger", kOneAtATimeReport, not_understood("make the font bigger")),
    });
}

// A planned screenshot holds a file name and, if a part of the window was asked for, the region to
// cut out. The region is checked against those in the report before the picture is planned.
TEST(SentenceScreen, Screenshots) {
    // A name that was given is kept with its case, as in Result.PNG. Otherwise it is made from the
    // region: none gives screenshot.png, "search_box" gives screenshot-search-box.png and
    // "figure:2" gives screenshot-figure-2.png. Two checks apply to a figure: the fifth of three
    // does not exist, while the third exists but is not on screen, and the refusals differ. A
    // title works as well as a number, so "the posterior density" is figure 2.
    run({
        planned("take a screenshot", kHomeReport, {"screenshot screenshot.png"}),
        planned("screenshot named final.png", kHomeReport, {"screenshot final.png"}),
        planned("take screenshots", kUnitsReport, {"screenshot screenshot.png"}),
        planned("capture the whole window as win.png", kUnitsReport, {"screenshot win.png"}),
        planned("save a picture as Result.PNG", kHomeReport, {"screenshot Result.PNG"}),
        planned("take a screenshot of the figures", kFiguresReport, {"screenshot screenshot-figures.png figures"}),
        refused("take a screenshot of the figures", kUnitsReport, "the figures is not on screen now"),
        planned("take a screenshot of the answer as answer.png", kUnitsReport, {"screenshot answer.png answer"}),
        planned("go home and take a screenshot of the navigation", kUnitsReport,
                {"home", "screenshot screenshot-navigation.png navigation"}),
        planned("grab a photo of the search", kHomeReport, {"screenshot screenshot-search-box.png search_box"}),
        refused("grab a photo of the search", kUnitsReport, "the search box is not on screen now"),
        planned("capture the second figure", kFiguresReport, {"screenshot screenshot-figure-2.png figure:2"}),
        refused("capture the third figure", kFiguresReport, "the figure 3 is not on screen now"),
        planned("capture the second figure", kOneAtATimeReport,
                {"screenshot screenshot-enlarged-figure.png enlarged_figure"}),
        // Said by its place in the window, the enlarged window is pictured whole.
        planned("take a picture of the enlarged figure", kOneAtATimeReport,
                {"screenshot screenshot-enlarged.png enlarged"}),
        planned("snapshot of the posterior density", kFiguresReport, {"screenshot screenshot-figure-2.png figure:2"}),
        refused("capture the fifth figure", kFiguresReport, "there are 3 figures, not 5"),
        refused("take a picture of the weather", kUnitsReport,
                "no part of the window is called \"the weather\"; a picture can show the window, the answer, the "
                "inputs, the figures, one figure or the explanation"),
        // No regions reported: nothing to check against.
        planned("take a screenshot of the inputs", kListReport, {"screenshot screenshot-inputs.png inputs"}),
    });
}

// "choose", "open" and "pick" can mean a search result or another reading of a question. The noun
// decides if there is one; a bare "choose 2" is taken only when there are results to choose from.
TEST(SentenceScreen, SearchChooseAndReadings) {
    // Words around the search text are dropped but its case is kept, so "search the app for Beta
    // HDI" searches for "Beta HDI". When nothing is left, as with "search for ?", the plan is a
    // search without text. A result or reading number beyond the list is refused with the real
    // count. "another reading" takes the first, while a request that fits several readings gets
    // their names back as a question.
    run({
        planned("search for credible intervals", kHomeReport, {"search credible intervals"}),
        planned("look up the prior", kHomeReport, {"search prior"}),
        planned("search", kHomeReport, {"search"}),
        planned("search for ?", kHomeReport, {"search"}),
        planned("find me a posterior", kHomeReport, {"search posterior"}),
        planned("search the app for Beta HDI", kHomeReport, {"search Beta HDI"}),
        refused("find the posterior", kHomeReport, not_understood("find the posterior")),
        planned("choose 2", kFiguresReport, {"choose 2"}),
        planned("open the first result", kFiguresReport, {"choose 1"}),
        refused("choose 9", kFiguresReport, "there are 2 search results, not 9"),
        refused("choose the 2nd result", kHomeReport, "there are no search results (search first)"),
        refused("choose 2", kHomeReport, not_understood("choose 2")),
        planned("pick suggestion 2", kNotReadReport, {"reading 2"}),
        // A search planned by an earlier clause puts its results on the planned screen.
        planned("search for credible intervals and choose 1", kHomeReport, {"search credible intervals", "choose 1"}),
        refused("search for credible intervals and choose 2", kHomeReport, "there are 1 search results, not 2"),
        planned("show me another reading", kFiguresReport, {"reading 1"}),
        planned("the third reading", kFiguresReport, {"reading 3"}),
        refused("the fourth reading", kFiguresReport, "there are 3 other readings, not 4"),
        refused("which reading", kFiguresReport, "which reading: Beta HDI; Jeffreys interval; Beta mode"),
        planned("open the second suggestion", kNotReadReport, {"reading 2"}),
        refused("try the closest one", kNotReadReport, "which reading: Beta HDI; Gamma HDI"),
        refused("use another reading", kHomeReport, "no other reading is on screen (ask a question first)"),
    });
}

// These sentences mostly plan no action and are answered from the planned screen. Those that the
// screen cannot answer are passed on as "ask" or refused.
TEST(SentenceScreen, QuestionsAboutTheScreen) {
    // One reply for the different ways of asking about the place, so the cases below differ only
    // in their wording.
    const std::string place = "On screen: Bayesian Statistics / conjugate priors / Beta-binomial posterior.";
    // Values of the answer are looked at before inputs. A meaning that is exactly the words asked
    // for wins over longer ones: "posterior" finds the value post although "posterior mean" holds
    // the word too. "mean" is only a part of two meanings, so the reply asks which one. Questions
    // see the plan so far: after "set alpha to 3" the reply says 3, although the report still has
    // 2.
    run({
        said("where am i", kHomeReport, "On screen: the home page."),
        said("where am i", kFiguresReport, place),
        said("what is this", kFiguresReport, place),
        said("what's open", kFiguresReport, place),
        said("what is on screen", kFiguresReport, place),
        said("show me this", kFiguresReport, place),
        said("say where am i", kFiguresReport, place),
        refused("what is shown", kFiguresReport, not_understood("what is shown")),
        said("what is the theme", kHomeReport, "The light theme."),
        said("what's the mode", kModelReport, "The dark theme."),
        planned("switch to dark mode and say the theme", kHomeReport, {"theme dark"}, "The dark theme."),
        // Values: the first for "the answer", by symbol, by meaning, or which one.
        said("what is the answer", kFiguresReport, "Posterior mean mu is 0.642857."),
        said("what is the answer", kRefusedReport, "There is no number: alpha must be > 0"),
        said("what is mu", kFiguresReport, "Posterior mean mu is 0.642857."),
        said("what is the posterior", kFiguresReport, "Posterior post is Beta(9, 5)."),
        said("read me the posterior standard deviation", kFiguresReport, "Posterior standard deviation sd is 0.123."),
        said("what is the mean", kFiguresReport, "Which one: posterior mean (mu), prior mean of mu (prior_mu)?"),
        said("what is r", kFiguresReport, "(adjusted) ratio r is 2.5 1/s."),
        said("what is I", kUnitsReport, "Current I is 1.2 mA."),
        // Inputs when no value is named.
        said("what is alpha", kFiguresReport, "alpha (prior alpha, the first shape parameter (> 0)) is set to 2."),
        said("what is R1", kUnitsReport, "R1 (load resistance) is set to 10 kohm."),
        said("what is alpha", kRefusedReport, "alpha (alpha, the first shape parameter (> 0)) is set to -1."),
        // A refused answer names the capability's output that would have been.
        said("what is the credible interval", kRefusedReport,
             "There is no equal-tailed credible interval for these inputs: alpha must be > 0"),
        // No value shown: the question reader gets it.
        planned("what is the answer", kListReport, {"ask what is the answer"}),
        // Left to the question reader or to nobody: off the capability page, numbers, long questions.
        planned("what is the posterior mean", kHomeReport, {"ask what is the posterior mean"}),
        planned("what is x = 3", kFiguresReport, {"ask what is x = 3"}),
        planned("what is the sum of 2 and 3", kFiguresReport, {"ask what is the sum of 2 and 3"}),
        refused("what is 2 + 2", kFiguresReport, not_understood("what is 2 + 2")),
        planned("set alpha to 3 and what is alpha", kFiguresReport, {"set alpha 3"},
                "alpha (prior alpha, the first shape parameter (> 0)) is set to 3."),
    });
}

// On every page of the model whose results share a word, each result asked for by its own words
// is the one that answers: "relative uncertainty" is not the uncertainty, nor "mean" the posterior
// mean, nor "lower limit" the upper one.
TEST(SentenceScreen, AResultNamedWholeAnswers) {
    // Taken to be the bayesian_statistics model, whose id is written into the path of every report
    // below.
    const ModelData& model = model_data(0);
    // The app's own services instead of the fake model, because the names under test are those of
    // the real capabilities.
    const SentenceServices services = builtin_sentence_services();
    std::size_t pages = 0, asked = 0;
    for (const auto& [id, cap] : model.caps) {
        // One list of word stems for each output, in the order of cap.outputs, to find pages where
        // two symbols have a word in common.
        std::vector<std::vector<std::string>> words;
        for (const Output& o : cap.outputs) words.push_back(text_stems(o.symbol));
        bool shared = false;
        // Compares each output's words with those of all the others. Without i != j an output
        // would match itself and nearly every page would count as shared.
        for (std::size_t i = 0; i < words.size(); ++i)
            for (std::size_t j = 0; j < words.size(); ++j)
                for (const std::string& w : words[i])
                    if (i != j && std::find(words[j].begin(), words[j].end(), w) != words[j].end()) shared = true;
        // Where no word is shared, a word of one symbol cannot point to another, so the page does
        // not test the choice between them.
        if (!shared) continue;
        ++pages;
        JsonValue values = JsonValue::array();
        for (std::size_t i = 0; i < cap.outputs.size(); ++i) {
            JsonValue v = JsonValue::object();
            v.add("symbol", JsonValue::string(cap.outputs[i].symbol));
            v.add("meaning", JsonValue::string(cap.outputs[i].meaning));
            // The position serves as the value, 1 for the first output and 2 for the second, so
            // results on a page never have equal values and a reply with the wrong one is noticed.
            v.add("value", JsonValue::string(std::to_string(i + 1)));
            v.add("unit", JsonValue::string(""));
            values.push(std::move(v));
        }
        // Built from the inside out: each finished part is moved into the one around it and must
        // not be used afterwards.
        JsonValue answer = JsonValue::object();
        answer.add("state", JsonValue::string("answer"));
        answer.add("values", std::move(values));
        JsonValue open = JsonValue::object();
        open.add("open", JsonValue::string("bayesian_statistics/" + id));
        // The report holds no inputs, so a question that misses the values cannot be answered from
        // an input instead.
        JsonValue report = JsonValue::object();
        report.add("view", JsonValue::string("capability"));
        report.add("capability", std::move(open));
        report.add("answer", std::move(answer));
        const PlannedScreen screen = build_planned_screen(report);
        for (std::size_t i = 0; i < cap.outputs.size(); ++i) {
            const Output& o = cap.outputs[i];
            // The symbol as a person would say it, with spaces for underscores. It is a copy,
            // since the symbol itself is needed unchanged for the expected reply.
            std::string name = o.symbol;
            std::replace(name.begin(), name.end(), '_', ' ');
            // Numbers in a question are values to set, not words of a name.
            if (std::any_of(name.begin(), name.end(),
                            [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
                continue;
            ++asked;
            const std::string question = "what is the " + name;
            // The recognizer itself: the whole sentence's refusals ("post" in "post alpha") are not its.
            const RecognizerOutcome r = recognize_screen_question(sentence_words(question), screen, services);
            // The expected text comes from say_value too, so this checks which value was picked
            // and not how the reply is worded.
            EXPECT_EQ(r.reply, say_value({o.symbol, o.meaning, std::to_string(i + 1), ""})) << id << ": " << question;
        }
    }
    // Lower bounds on the work done. Without them the test would pass with nothing checked if the
    // loop came to skip every page or every question.
    EXPECT_GE(pages, 40u);
    EXPECT_GE(asked, 120u);
}

// read_ordinal gives the position that the words name, or nothing. It does not judge the range:
// "figure 0" yields 0, and it is left to the caller to refuse it with the real count, as the
// figure cases above expect.
TEST(SentenceScreen, ReadOrdinal) {
    struct Row {
        const char* words;
        // How many things there are to pick from. "last" needs it: 5 gives position 5, and 0 gives
        // no position because there is no last one.
        std::uint64_t count;
        std::optional<std::uint64_t> position;
    };
    // A plus sign is accepted inside "#+3" but not as a word of its own. A lone "#" names nothing,
    // and "option x" does not stop the search, so the later "2nd" is found. The twenty nines do
    // not fit 64 bits and must give no position, not a wrapped number.
    const Row rows[] = {
        {"number 4", 9, 4},
        {"#+3", 9, 3},
        {"#", 9, std::nullopt},
        {"the last one", 5, 5},
        {"the last one", 0, std::nullopt},
        {"option x then 2nd", 9, 2},
        {"figure 0", 9, 0},
        {"result 99999999999999999999", 9, std::nullopt},
        {"no + 7", 9, std::nullopt},
        {"the top", 9, 1},
    };
    for (const Row& r : rows) {
        std::vector<SentenceWord> words;
        // Words are made one by one from the split pieces, without sentence_words, so the spaces
        // in the table alone decide what counts as one word.
        for (std::string_view w : collect_split(r.words)) words.push_back(sentence_word(w));
        EXPECT_EQ(read_ordinal(words, r.count), r.position) << r.words;
    }
}

}  // namespace
}  // namespace kalvor
