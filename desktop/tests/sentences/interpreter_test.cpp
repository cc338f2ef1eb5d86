/*
 * Checks how typed sentences become plans of screen actions, replies or refusals. Most tests build
 * a table of cases and send each one through check, which interprets the sentence against a screen
 * report and a fake model, then compares the action lines, the reply and the refusal text. Others
 * call the open recognizer, the question test and the plan's JSON form directly. The tests of the
 * built-in model pass no services, so their sentences run against its real catalog and pages.
 * Messages are mostly compared in full, so a change of wording in the interpreter has to be
 * repeated here.
 */
#include "sentences/interpreter.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "fixtures.hpp"
#include "sentences/phrases.hpp"
#include "sentences/recognizers.hpp"

namespace kalvor {
namespace {

using testing::FakeModel;
using testing::hit;
using testing::report_of;
using Lines = std::vector<std::string>;

// Held as a std::string so that the expected messages below can be joined with +.
const std::string kHelp(kHelpText);

// Builds the refusal for a sentence that no reader takes. The caller passes the sentence as the
// message should quote it, which is without outer blanks but with its final point: "  lorem ipsum.
// " is quoted as "lorem ipsum.".
std::string not_understood(std::string_view sentence) {
    return "Not understood: \"" + std::string(sentence) + "\". " + kHelp;
}

// The hits are keyed by the exact query text, after "open" and "the" have been dropped. Only the
// runner-up of "beta credible interval" takes second_score, so a test can move that one query
// across the line between opening the best hit and showing a search. The scores of "credible
// interval" are fixed and step down from 1.0 to 0.75.
FakeModel credible_model(float second_score) {
    FakeModel m;
    m.hits["beta credible interval"] = {
        hit("beta_credible_interval", "Equal-tailed credible interval of a beta distribution", 1.0f),
        hit("beta_hdi", "Highest density interval of a beta distribution", second_score),
    };
    m.hits["credible interval"] = {
        hit("beta_credible_interval", "Equal-tailed credible interval of a beta distribution", 1.0f),
        hit("gamma_credible_interval", "Equal-tailed credible interval of a gamma distribution", 0.9f),
        hit("beta_binomial_credible_interval", "Credible interval of a beta-binomial proportion", 0.85f),
        hit("gamma_poisson_credible_interval", "Credible interval for a Poisson rate", 0.8f),
        hit("jeffreys_interval", "Jeffreys interval", 0.75f),
    };
    return m;
}

// One row of a table. A row with a refusal is judged by that message alone, and check then ignores
// plan and say. In the other rows an absent say is itself an expectation: the interpreter must
// give no reply.
struct Case {
    const char* sentence;
    // A view, not a copy, so it has to point at text that outlives the row, as the report
    // constants do.
    std::string_view report;
    Lines plan;
    std::optional<std::string> say;
    std::optional<std::string> refusal;
};

// Expects success. An empty plan is valid here and stands for a sentence that is only answered in
// words, such as "help".
Case plans(const char* sentence, std::string_view report, Lines plan, std::optional<std::string> say = std::nullopt) {
    return {sentence, report, std::move(plan), std::move(say), std::nullopt};
}
// Expects failure with exactly this message. The plan stays empty because a refused sentence
// yields no actions, not even those of its earlier clauses.
Case refuses(const char* sentence, std::string_view report, std::string message) {
    return {sentence, report, {}, std::nullopt, std::move(message)};
}

// Runs one row. An ASSERT in a void helper leaves only the helper, so a failed row does not keep
// the calling loop from trying the next one. The sentence is added to each failure message because
// the reported place is the same for all rows.
void check(const Case& c, const SentenceServices& services) {
    const Result<SentencePlan> result = interpret_sentence(c.sentence, report_of(c.report), services);
    if (c.refusal) {
        // The streamed text is evaluated only when the assertion fails, which is when result holds
        // a plan; reading its actions is therefore valid at that point. The same holds for error()
        // in the ASSERT_TRUE below.
        ASSERT_FALSE(result) << c.sentence << " planned " << ::testing::PrintToString(action_lines(result->actions));
        EXPECT_EQ(result.error().message, *c.refusal) << c.sentence;
        return;
    }
    // Has to come before the two comparisons, since they read through result and need a plan to be
    // there.
    ASSERT_TRUE(result) << c.sentence << ": " << result.error().message;
    EXPECT_EQ(action_lines(result->actions), c.plan) << c.sentence;
    EXPECT_EQ(result->reply, c.say) << c.sentence;
}

using testing::kBannerReport;
using testing::kBusyReport;
using testing::kCapabilityReport;
using testing::kHomeReport;
using testing::kModelReport;

// All rows are refusals of the entire sentence. A sentence made up of blanks gets the same prompt
// as an empty one, and the no-break space and the ideographic space count as blanks. Near misses
// such as "help me" and "go home now" show that a fixed phrase with a stray word is not taken. For
// tasks outside the app, the message quotes the offending word in the case it was typed, as with
// "DELETE".
TEST(SentenceInterpreter, EmptyUnknownAndWholeRefusals) {
    const Case cases[] = {
        refuses("", kHomeReport, "Say what to do. " + kHelp),
        refuses(" \t\u00a0\u3000 ", kHomeReport, "Say what to do. " + kHelp),
        refuses("lorem ipsum", kHomeReport, not_understood("lorem ipsum")),
        refuses("  lorem ipsum. ", kHomeReport, not_understood("lorem ipsum.")),
        // One clause nothing takes drops the whole sentence.
        refuses("switch to dark mode and lorem ipsum", kHomeReport,
                not_understood("switch to dark mode and lorem ipsum")),
        refuses("help me", kHomeReport, not_understood("help me")),
        refuses("1,5", kHomeReport, not_understood("1,5")),
        refuses("start", kHomeReport, not_understood("start")),
        refuses("go home now", kHomeReport, not_understood("go home now")),
        refuses("navigation", kHomeReport, not_understood("navigation")),
        refuses("change the graph colours", kHomeReport, not_understood("change the graph colours")),
        refuses("please email the answer to my boss", kCapabilityReport,
                "\"email\" is not something this app does: it computes and shows, offline, and changes nothing on "
                "the computer. " +
                    kHelp),
        refuses("Dark mode, then DELETE everything", kHomeReport,
                "\"DELETE\" is not something this app does: it computes and shows, offline, and changes nothing on "
                "the computer. " +
                    kHelp),
        // A refusal in a later clause drops what earlier clauses planned.
        refuses("dark mode, hide the sidebar, copy the answer", kHomeReport,
                "there is no answer to copy (open a capability first)"),
        refuses("\u00d6FFNE DAS FENSTER", kHomeReport, not_understood("\u00d6FFNE DAS FENSTER")),
    };
    // No hits are loaded, so the expected refusals do not depend on a capability being found.
    const FakeModel model;
    for (const Case& c : cases) check(c, model.services());
}

// Several wordings lead to one action, and the report decides what the less specific ones mean.
// "done" closes the enlarged figure on the busy report, closes the reading on the banner report
// and is refused on the home page. "go back" climbs one level: from a capability to its model,
// from a model to the home page, and from there it only gives a reply. Turning one theme off plans
// the other, so "light mode off" gives "theme dark".
TEST(SentenceInterpreter, FixedPhrases) {
    const Case cases[] = {
        plans("help", kHomeReport, {}, kHelp),
        plans("HELP", kHomeReport, {}, kHelp),
        plans("what can I do?", kHomeReport, {}, kHelp),
        plans("quit", kHomeReport, {"quit"}),
        plans("please quit the app", kHomeReport, {"quit"}),
        plans("close the window", kCapabilityReport, {"quit"}),
        plans("go home", kCapabilityReport, {"home"}),
        plans("take me back to the main page", kCapabilityReport, {"home"}),
        plans("back to the beginning", kCapabilityReport, {"home"}),
        plans("hide the menu", kHomeReport, {"nav hide"}),
        plans("close the sidebar", kHomeReport, {"nav hide"}),
        plans("open the sidebar", kHomeReport, {"nav show"}),
        plans("toggle navigation", kHomeReport, {"nav toggle"}),
        plans("dark", kHomeReport, {"theme dark"}),
        plans("Dark mode.", kHomeReport, {"theme dark"}),
        plans("switch to dark mode", kHomeReport, {"theme dark"}),
        plans("please could you switch to dark mode for me", kHomeReport, {"theme dark"}),
        plans("turn off dark mode", kHomeReport, {"theme light"}),
        plans("light mode off", kHomeReport, {"theme dark"}),
        plans("enable light mode", kHomeReport, {"theme light"}),
        plans("dark and light", kHomeReport, {"theme dark", "theme light"}),
        plans("switch the theme", kHomeReport, {"theme toggle"}),
        plans("change the colours", kHomeReport, {"theme toggle"}),
        plans("the other mode", kHomeReport, {"theme toggle"}),
        plans("about", kHomeReport, {"about"}),
        plans("show the about box", kHomeReport, {"about"}),
        plans("what version is this", kHomeReport, {}, "This is KALVOR 2.1.0."),
        plans("version", kHomeReport, {}, "This is KALVOR 2.1.0."),
        plans("copy the answer", kCapabilityReport, {"copy answer"}),
        refuses("copy the answer", kHomeReport, "there is no answer to copy (open a capability first)"),
        refuses("done", kHomeReport, "nothing to close: no figure is enlarged and the About box is not open"),
        plans("done", kBannerReport, {"close reading"}),
        plans("close the figure", kBusyReport, {"close"}),
        plans("esc", kBusyReport, {"close"}),
        plans("close the banner", kBannerReport, {"close reading"}),
        refuses("close the banner", kHomeReport, "no question's banner is on screen"),
        plans("go back", kCapabilityReport, {"open bayesian_statistics"}),
        plans("go back", kModelReport, {"home"}),
        plans("go back", kHomeReport, {}, "This is the home page already."),
    };
    const FakeModel model;
    for (const Case& c : cases) check(c, model.services());
}

// Each clause is read against the screen as the earlier clauses would leave it, not against the
// report alone. From a capability, three times "go back" gives the model, then home, then just a
// reply. On the busy report the first "close it" takes the figure and the second the reading. When
// more than one clause answers, the replies are joined with a space in clause order.
TEST(SentenceInterpreter, ClausesSeeThePlannedScreen) {
    const Case cases[] = {
        // The second clause sees the model page the first one planned.
        plans("go back and go back", kCapabilityReport, {"open bayesian_statistics", "home"}),
        plans("go back, go back and then go back", kCapabilityReport, {"open bayesian_statistics", "home"},
              "This is the home page already."),
        plans("open the about box and close it", kHomeReport, {"about", "close"}),
        plans("close it and close it", kBusyReport, {"close", "close reading"}),
        // The version outlives leaving the page.
        plans("go home and what version is this", kCapabilityReport, {"home"}, "This is KALVOR 2.1.0."),
        plans("dark mode and help", kHomeReport, {"theme dark"}, kHelp),
        plans("version and go back", kHomeReport, {}, "This is KALVOR 2.1.0. This is the home page already."),
        // Copying after leaving the page refuses, although the reported page has an answer.
        refuses("go home, then copy the answer", kCapabilityReport,
                "there is no answer to copy (open a capability first)"),
    };
    const FakeModel model;
    for (const Case& c : cases) check(c, model.services());
}

// The plan writes waits in milliseconds, while a bare number in the sentence means seconds: "wait
// 2" gives 2000. A wait of 0.0005 s is half a millisecond and comes out as 1, not 0. The limit of
// 10 minutes is inclusive, so 600 seconds pass and 601 do not, and a negative wait gets the same
// message. Sizes need "x", the multiplication sign or "by" between exactly two numbers.
TEST(SentenceInterpreter, WindowSizeAndWaiting) {
    const Case cases[] = {
        plans("resize the window to 1600x1000", kHomeReport, {"resize 1600x1000"}),
        plans("resize the window to 1600\u00d71000", kHomeReport, {"resize 1600x1000"}),
        plans("make the window 1600 by 1000", kHomeReport, {"resize 1600x1000"}),
        refuses("resize to 320x200", kHomeReport, "320x200: the window is between 640x480 and 7680x4320"),
        refuses("size 1600 1000", kHomeReport, not_understood("size 1600 1000")),
        refuses("resize the window to 1600 by 1000 by 2", kHomeReport,
                not_understood("resize the window to 1600 by 1000 by 2")),
        plans("wait", kHomeReport, {"wait idle"}),
        plans("wait until it is done", kHomeReport, {"wait idle"}),
        plans("wait 2", kHomeReport, {"wait 2000"}),
        plans("wait two seconds", kHomeReport, {"wait 2000"}),
        plans("wait 1.5 s", kHomeReport, {"wait 1500"}),
        plans("pause 500 ms", kHomeReport, {"wait 500"}),
        plans("wait 0.0005 s", kHomeReport, {"wait 1"}),
        plans("hold 600 seconds", kHomeReport, {"wait 600000"}),
        plans("wait 2 minutes", kHomeReport, {"wait 120000"}),
        refuses("wait 11 minutes", kHomeReport, "a wait is at most 10 minutes"),
        refuses("wait 601 s", kHomeReport, "a wait is at most 10 minutes"),
        refuses("wait -1 s", kHomeReport, "a wait is at most 10 minutes"),
        refuses("wait 3 kg", kHomeReport, not_understood("wait 3 kg")),
        plans("dark mode, wait 1 s and then light mode", kHomeReport, {"theme dark", "wait 1000", "theme light"}),
    };
    const FakeModel model;
    for (const Case& c : cases) check(c, model.services());
}

// A question is handed on whole as a single "ask" action. Only the outer blanks go; inner words,
// units and the question mark stay as typed, because the question reader gets the text after
// "ask". "odds of rain?" has three words, one too few without a quantity.
TEST(SentenceInterpreter, QuestionsGoToTheQuestionReader) {
    const Case cases[] = {
        plans("how long does a 100 km trip take at 50 km/h", kHomeReport,
              {"ask how long does a 100 km trip take at 50 km/h"}),
        plans("  a coin lands heads 7 times in 10 tosses  ", kHomeReport,
              {"ask a coin lands heads 7 times in 10 tosses"}),
        plans("what is the posterior mean with a prior of 2", kHomeReport,
              {"ask what is the posterior mean with a prior of 2"}),
        plans("is this coin really fair?", kHomeReport, {"ask is this coin really fair?"}),
        plans("posterior odds of rain tomorrow?", kHomeReport, {"ask posterior odds of rain tomorrow?"}),
        // Screen words keep a sentence from being a question.
        refuses("what is on the figure tab", kHomeReport, not_understood("what is on the figure tab")),
        refuses("odds of rain?", kHomeReport, not_understood("odds of rain?")),
    };
    const FakeModel model;
    for (const Case& c : cases) check(c, model.services());
}

// The best hit scores 1.0 in these rows. A runner-up at 0.8 is near enough to turn the opening
// into a search with a reply, while one at 0.79 is not.
TEST(SentenceInterpreter, OpeningByName) {
    // The two models differ by a hundredth in one score, which pins the boundary from both sides.
    const FakeModel clear = credible_model(0.79f);
    const FakeModel close = credible_model(0.8f);
    check(plans("open the beta credible interval", kHomeReport, {"open bayesian_statistics/beta_credible_interval"}),
          clear.services());
    // The same sentence as above, now ambiguous. The plan carries the bare query, and the reply
    // lists the titles in hit order so that "choose 1" refers to the first.
    check(plans("open the beta credible interval", kHomeReport, {"search beta credible interval"},
                "Several capabilities match \"beta credible interval\": Equal-tailed credible interval of a beta "
                "distribution; Highest density interval of a beta distribution. The search shows them; say "
                "\"choose 1\" (or another number)."),
          close.services());
    // The clear model is ambiguous too for this query, since second_score has no part in it. The
    // reply names the four hits from 1.0 down to 0.8 and leaves out the Jeffreys interval at 0.75.
    check(plans("go to credible interval", kHomeReport, {"search credible interval"},
                "Several capabilities match \"credible interval\": Equal-tailed credible interval of a beta "
                "distribution; Equal-tailed credible interval of a gamma distribution; Credible interval of a "
                "beta-binomial proportion; Credible interval for a Poisson rate. The search shows them; say "
                "\"choose 1\" (or another number)."),
          clear.services());
    // The model's own name opens its page, whatever the case and whether spaces, a hyphen or
    // underscores join the words. A trailing "model" is allowed. The fake has no hits under these
    // names.
    check(plans("go to Bayesian Statistics", kHomeReport, {"open bayesian_statistics"}), clear.services());
    check(plans("open bayesian-statistics", kHomeReport, {"open bayesian_statistics"}), clear.services());
    check(plans("open Bayesian_Statistics model", kHomeReport, {"open bayesian_statistics"}), clear.services());
    // The refusal quotes the query as it was searched, without "open the".
    check(refuses("open the weather forecast", kHomeReport, "no capability matches \"weather forecast\" (try search)"),
          clear.services());
    // "model" and "fullscreen" are not used as queries, so these sentences end as not understood
    // and not as a failed search.
    check(refuses("open the model", kHomeReport, not_understood("open the model")), clear.services());
    check(refuses("open fullscreen", kHomeReport, not_understood("open fullscreen")), clear.services());
    // The opened page is on the planned screen for the next clause.
    check(plans("open the beta credible interval and copy the answer", kHomeReport,
                {"open bayesian_statistics/beta_credible_interval", "copy answer"}),
          clear.services());
    // The way back leads from the opened capability to its model, although the report itself is
    // the home page.
    check(plans("open the beta credible interval and go back", kHomeReport,
                {"open bayesian_statistics/beta_credible_interval", "open bayesian_statistics"}),
          clear.services());
}

// Hands the entire text to the recognizer as one clause; the tests below call it without the
// interpreter's own splitting.
Clause clause_of(std::string_view text) { return sentence_words(text); }

// Calls recognize_open alone, which makes visible a difference the interpreter hides: a clause
// that is not an opening is left to other recognizers, whereas one that is an opening but finds
// nothing is refused.
TEST(SentenceOpen, Recognizer) {
    FakeModel m;
    // The scores lie close together, so without further evidence "open posterior" has to end in a
    // search.
    m.hits["posterior"] = {hit("normal_posterior", "Posterior of a normal mean", 1.0f, "conjugate priors"),
                           hit("beta_binomial_posterior", "Beta-binomial posterior", 0.95f, "conjugate priors"),
                           hit("gamma_poisson_posterior", "Gamma-Poisson posterior", 0.9f, "conjugate priors")};
    // Each page has one input, with the symbols a, mu and mu0. As mu is the beginning of mu0, the
    // rows below also show that a symbol must match as a whole and not by its first letters.
    m.pages["beta_binomial_posterior"] = {"Beta-binomial posterior", {{"a", "prior a", "1", "", "number", {}, false}}};
    m.pages["normal_posterior"] = {"Posterior of a normal mean", {{"mu", "mean", "1", "", "number", {}, false}}};
    m.pages["gamma_poisson_posterior"] = {"Gamma-Poisson posterior",
                                          {{"mu0", "prior mean", "1", "", "number", {}, false}}};
    // The second hit is only 0.01 behind, which would be ambiguous by score. It shares just
    // "square" with the query and drops out for that reason, so the first one opens.
    m.hits["chi-square thing"] = {hit("chi_square", "Chi square test", 1.0f, "tests"),
                                  hit("other", "Square of something", 0.99f, "tests")};
    m.hits["beta thing"] = {hit("beta_hdi", "Beta HDI", 1.0f)};
    const SentenceServices s = m.services();
    // Turns the three possible outcomes into lines of text, so that one comparison covers them
    // all. The symbols stand for the inputs that later clauses name.
    const auto lines = [&](std::string_view text, std::vector<std::string> symbols = {}) {
        const RecognizerOutcome out = recognize_open(clause_of(text), symbols, s);
        if (out.is_not_mine()) return Lines{"not mine"};
        if (out.is_refusal()) return Lines{"refused: " + out.message};
        return action_lines(out.actions);
    };
    // Filler words alone leave no name to look up, and figures, fullscreen and settings belong to
    // other recognizers.
    for (const char* text : {"open", "open the", "show me a page", "go to the app", "open my app",
                             "show me the bigger figure", "open fullscreen", "set alpha to 2"})
        EXPECT_EQ(lines(text), Lines{"not mine"}) << text;
    // A symbol of a later clause picks the capability that has that input, however close the scores.
    EXPECT_EQ(lines("open posterior", {"mu0"}), Lines{"open bayesian_statistics/gamma_poisson_posterior"});
    // The symbol is matched without regard to case.
    EXPECT_EQ(lines("open posterior", {"MU0"}), Lines{"open bayesian_statistics/gamma_poisson_posterior"});
    // With no symbol to go by, the same three hits stay ambiguous.
    EXPECT_EQ(lines("open posterior"), Lines{"search posterior"});
    // A symbol that none of the pages has does not rule out the hits; the result is the same as
    // without it.
    EXPECT_EQ(lines("open posterior", {"R9"}), Lines{"search posterior"});
    // The hyphen gives the stems chi and square; two of three query stems suffice, one of three does not.
    EXPECT_EQ(lines("open chi-square thing"), Lines{"open bayesian_statistics/chi_square"});
    // Splitting at the hyphen serves only to weigh the hits. The search itself receives the query
    // as typed.
    EXPECT_EQ(m.queries.back(), "chi-square thing");
    // With two query stems a hit needs both.
    EXPECT_EQ(lines("open beta thing"), Lines{"refused: no capability matches \"beta thing\" (try search)"});
    // "open up" skips two words, the same query as "open".
    m.queries.clear();
    // The results are of no interest here, only the queries that the fake records.
    lines("open up posterior");
    lines("open posterior");
    // Two entries for two calls also show that each call searches once.
    EXPECT_EQ(m.queries, (Lines{"posterior", "posterior"}));
}

// The JSON holds the same action lines that the tests compare. Its "say" key appears only if the
// plan has a reply, and "runs" repeats the second argument.
TEST(SentenceInterpreter, PlanResult) {
    SentencePlan plan{{Action::Theme{ThemeMode::Dark}, Action::WaitIdle{}}, std::nullopt};
    EXPECT_EQ(quorin::json_write(plan_result(plan, true)), R"({"plan":["theme dark","wait idle"],"runs":true})");
    plan.reply = "This is KALVOR 2.1.0.";
    EXPECT_EQ(quorin::json_write(plan_result(plan, false)),
              R"({"plan":["theme dark","wait idle"],"runs":false,"say":"This is KALVOR 2.1.0."})");
}

// The limit is checked first, so the error is about length even though the words mean nothing to
// the interpreter.
TEST(SentenceInterpreter, LongSentencesAreRefusedBeforeReading) {
    // The loop stops at the first length above the limit. With the 10000 bytes the message names,
    // 2500 repeats of four bytes still fit exactly, so the text ends up 10004 bytes long.
    std::string words;
    while (words.size() <= kMaxSentenceBytes) words += "one ";
    const Result<SentencePlan> r = interpret_sentence(words, report_of(testing::kHomeReport), {});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "a sentence is at most 10000 bytes long");
}

}  // namespace
}  // namespace kalvor

namespace kalvor {
namespace {

// The built-in model behind the interpreter: its catalog, its search and its pages.
TEST(SentenceInterpreter, BuiltInModel) {
    // Read once and shared, since each sentence below starts from the same home page.
    const JsonValue home = report_of(testing::kHomeReport);
    // Leaving out the services argument is what selects the built-in model. A refusal becomes a
    // line of its own, so plans and refusals can be compared alike.
    const auto lines = [&](std::string_view sentence) {
        const Result<SentencePlan> r = interpret_sentence(sentence, home);
        return r ? action_lines(r->actions) : Lines{"refused: " + r.error().message};
    };
    EXPECT_EQ(lines("open the beta credible interval"), Lines{"open bayesian_statistics/beta_credible_interval"});
    EXPECT_EQ(lines("take me to Bayesian Statistics"), Lines{"open bayesian_statistics"});
    EXPECT_EQ(lines("open the rule of succession and go back"),
              (Lines{"open bayesian_statistics/rule_of_succession", "open bayesian_statistics"}));
    // Kept as a full result because the reply is needed as well, which the lambda above drops.
    const Result<SentencePlan> several = interpret_sentence("open credible interval", home);
    ASSERT_TRUE(several);
    EXPECT_EQ(action_lines(several->actions), Lines{"search credible interval"});
    ASSERT_TRUE(several->reply);
    // Only the fixed beginning and end are compared; the titles between them come from the catalog
    // and may change with it.
    EXPECT_TRUE(several->reply->starts_with("Several capabilities match \"credible interval\": "));
    EXPECT_TRUE(several->reply->ends_with(". The search shows them; say \"choose 1\" (or another number)."));
    EXPECT_EQ(lines("open the zebra crossing"),
              Lines{"refused: no capability matches \"zebra crossing\" (try search)"});
}

}  // namespace
}  // namespace kalvor

namespace kalvor {
namespace {

// Three signs can make a question: an opening word, a question mark or a quantity. The first two
// need four words with letters, a quantity needs three. "mass 3 kg" has two such words and fails,
// "the mass is 3 kg" has four and passes. Words for parts of the screen overrule the signs, as in
// "what is on the figure tab".
TEST(SentenceQuestionTest, LooksLikeQuestion) {
    // Local to this test and separate from the table row type used with check.
    struct Case {
        const char* words;
        bool question;
    };
    const Case cases[] = {
        {"what is the posterior mean with a prior of 2", true},
        {"a coin lands heads 7 times in 10 tosses", true},
        {"what is it", false},  // an opener needs four words with letters
        {"x = 3 and y", true},  // "=" is a quantity
        {"mass 3 kg", false},   // a quantity needs three words with letters
        {"the mass is 3 kg", true},
        {"raise it by 5 %", false},          // a percentage is no quantity
        {"posterior odds of rain ?", true},  // "?" and four words with letters
        {"odds of rain ?", false},
        {"what is on the figure tab", false},
        {"open the figure tab", false},
        {"\u00e9t\u00e9 \u00e0 la plage ?", true},  // letters of any script count
        {"1 2 3 4 ?", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(looks_like_question(sentence_words(c.words)), c.question) << c.words;
}

}  // namespace
}  // namespace kalvor

namespace kalvor {
namespace {

// Later clauses see the real pages of the capabilities earlier clauses open: their worked example's
// inputs, choices and, once computed, figures.
TEST(SentenceInterpreter, BuiltInPagesForLaterClauses) {
    // The report shows the home page, so whatever a later clause knows of inputs and choices must
    // come from the page that the first clause opens.
    const JsonValue home = report_of(testing::kHomeReport);
    const auto lines = [&](std::string_view sentence) {
        const Result<SentencePlan> r = interpret_sentence(sentence, home);
        return r ? action_lines(r->actions) : Lines{"refused: " + r.error().message};
    };
    // The worked example has alpha = 2 and 10 trials.
    EXPECT_EQ(lines("open the beta binomial posterior and double alpha, then halve trials"),
              (Lines{"open bayesian_statistics/beta_binomial_posterior", "set alpha 4", "set trials 5"}));
    // The clause does not name the input. "hurwicz" is enough, as it is one of the choices of
    // criterion.
    EXPECT_EQ(lines("open decision criteria under uncertainty and switch to hurwicz"),
              (Lines{"open bayesian_statistics/decision_criteria_under_uncertainty", "set criterion hurwicz"}));
    // The refusal lists the choices of the opened page, and the opening planned before it is
    // dropped as well.
    EXPECT_EQ(lines("open decision criteria under uncertainty and set the criterion to bayes"),
              Lines{"refused: criterion is one of: maximin, maximax, laplace, minimax regret, hurwicz"});
    // Numbers parted by blanks are written to the plan as a list with commas.
    EXPECT_EQ(lines("open the dirichlet multinomial posterior and set counts to 2 1 0"),
              (Lines{"open bayesian_statistics/dirichlet_multinomial_posterior", "set counts 2, 1, 0"}));
    // The figure titles come from computing the opened page; their number is the model's.
    const std::string ninth = lines("open the beta binomial posterior and show the ninth figure").front();
    // The text on both sides of the count is compared, so the model may gain or lose figures as
    // long as it has fewer than nine.
    EXPECT_TRUE(ninth.starts_with("refused: there are ") && ninth.ends_with(" figures, not 9")) << ninth;
    // A count of zero would mean that the opened page was not computed before its figures were
    // counted.
    EXPECT_FALSE(ninth.starts_with("refused: there are 0 ")) << ninth;

    // The sentence that the usage text offers for "--do" is one of this model's.
    const std::string usage = app::usage_text();
    // Six is the length of the searched text, so at points to the first character inside the
    // quotes.
    const std::size_t at = usage.find("--do \"") + 6;
    // Takes the text up to the next double quote, which means the example sentence itself must not
    // contain one. This ties the usage text to the interpreter: a changed example has to plan
    // these two actions or the test must follow.
    EXPECT_EQ(lines(usage.substr(at, usage.find('"', at) - at)),
              (Lines{"open bayesian_statistics/beta_credible_interval", "set alpha 2"}));
}

}  // namespace
}  // namespace kalvor
