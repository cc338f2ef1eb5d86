/*
 * Action lines are parsed and carried out one at a time on an App with a fake shell, and the tests
 * look at the result, the App's state and what the shell recorded. failure and value both go
 * through run and take its result apart; page reaches into the open capability, so one must be
 * open first. App and shell live as long as one test, so the steps within it build on each other.
 * Jobs are counted but never run, which is why answers and figures are put into the page by hand.
 * The last tests check fold_name alone.
 */
#include "automation/executor.hpp"

#include <gtest/gtest.h>

#include "app/app_ops.hpp"
#include "app/fake_shell.hpp"

namespace kalvor {
namespace {

// Compute and question jobs are kept, not run: these tests look at the window's state only.
struct Executor : ::testing::Test {
    // Raised each time the app asks for a job thread, so a test can tell whether an action began
    // any work.
    int started = 0;
    test::FakeShell shell;
    app::App app;
    Executor() {
        // The starter is set for the whole app namespace and holds this fixture's address, so the
        // destructor has to take it out again. Since the job is never called, a compute that has
        // begun stays in progress.
        app::set_job_thread_starter([this](std::function<void()>) {
            ++started;
            return true;
        });
    }
    ~Executor() override { app::set_job_thread_starter({}); }

    // The line has to parse: the refusals these tests look for come from execute_action, not from
    // the parser.
    ActionResult run(std::string_view line) {
        auto action = parse_action(line);
        EXPECT_TRUE(action) << line;
        return execute_action(app, shell, *action);
    }
    std::string failure(std::string_view line) {
        ActionResult r = run(line);
        auto* f = std::get_if<ActionFailure>(&r);
        return f ? f->message : "(no failure)";
    }
    // For actions whose success carries a value. Without one the expectation fails and null is
    // returned, so the rest of the test can still run.
    quorin::JsonValue value(std::string_view line) {
        ActionResult r = run(line);
        auto* s = std::get_if<ActionSuccess>(&r);
        EXPECT_TRUE(s && s->value) << line;
        return s && s->value ? *s->value : quorin::JsonValue::null();
    }
    // Dereferences the pointer without a check: call it only while a capability page is open.
    app::CapabilityPage& page() { return *app::capability_page(app.page); }
};

TEST_F(Executor, ActionsThatNeedACapabilityPage) {
    for (const char* line : {"compute", "reset", "set a 1", "tab figures", "find x"})
        EXPECT_EQ(failure(line), "no capability is open (open one first)") << line;
    EXPECT_EQ(failure("copy answer"), "no capability is open");
    // The refusals above come before any work is started.
    EXPECT_EQ(started, 0);
}

TEST_F(Executor, CopyAnswerCopiesTheFirstRowWithEveryDigit) {
    // An assertion, because every later step reaches into the page this opens. A page just opened
    // has no result yet, so there is nothing to copy.
    ASSERT_TRUE(std::holds_alternative<ActionSuccess>(run("open bayesian_statistics/beta_credible_interval")));
    EXPECT_EQ(failure("copy answer"), "there is no answer to copy");
    app::ComputeResult r;
    r.solved = true;
    r.outcome = "SOLVED";
    // The row holds its value twice, short as 0.5 and in full as 0.5000000001. The copy takes the
    // full one and adds the unit after one blank; the second row is not copied.
    r.rows = {{"m", "mass", "0.5", "0.5000000001", "kg"}, {"n", "", "2", "2", ""}};
    page().result = r;
    EXPECT_EQ(quorin::json_write(value("copy answer")), R"({"copied":"0.5000000001 kg"})");
    // Without a unit the blank before it has to go too.
    page().result->rows.front().unit.clear();
    EXPECT_EQ(quorin::json_write(value("copy answer")), R"({"copied":"0.5000000001"})");
    // One entry for each successful copy, in order. The refused copy at the start left none.
    EXPECT_EQ(shell.clipboard, (std::vector<std::string>{"0.5000000001 kg", "0.5000000001"}));
    // A result can be there and still hold no answer: first it has rows but is not solved, then it
    // is solved but has no rows.
    page().result->solved = false;
    EXPECT_EQ(failure("copy answer"), "there is no answer to copy");
    page().result->solved = true;
    page().result->rows.clear();
    EXPECT_EQ(failure("copy answer"), "there is no answer to copy");
}

TEST_F(Executor, CloseTakesTheEnlargedFigureThenAbout) {
    EXPECT_EQ(failure("close"), "nothing to close (no enlarged figure, no About box)");
    // Index 0 is the first figure, not the absence of one. With both open, the first close takes
    // the figure and leaves the About box for the second.
    app.enlarged_figure = 0;
    app.about_open = true;
    EXPECT_TRUE(std::holds_alternative<ActionSuccess>(run("close")));
    EXPECT_FALSE(app.enlarged_figure);
    EXPECT_TRUE(app.about_open);
    EXPECT_TRUE(std::holds_alternative<ActionSuccess>(run("close")));
    EXPECT_FALSE(app.about_open);
    EXPECT_EQ(failure("close"), "nothing to close (no enlarged figure, no About box)");
    run("about");
    EXPECT_TRUE(app.about_open);
}

TEST_F(Executor, ResetBringsBackTheWorkedExampleAndComputes) {
    run("open bayesian_statistics/beta_credible_interval");
    // Counts are compared with this one, because opening the page may have started a job of its
    // own.
    int before = started;
    app::InputRow& row = page().form.rows.front();
    row.value = "123";
    page().edited = true;
    run("reset");
    // Looked up afresh and not through row: if the reset rebuilds the list of rows, that reference
    // points to nothing.
    EXPECT_EQ(page().form.rows.front().value, page().form.rows.front().example_value);
    EXPECT_FALSE(page().edited);
    EXPECT_EQ(started, before + 1);
    EXPECT_TRUE(page().computing);
}

TEST_F(Executor, SetChangesOneRowAndArmsTheDelay) {
    run("open bayesian_statistics/beta_credible_interval");
    std::string name = page().form.rows.front().name;
    std::string upper = name;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may hold.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    int before = started;
    EXPECT_TRUE(std::holds_alternative<ActionSuccess>(run("set " + upper + " 7")));
    EXPECT_EQ(page().form.rows.front().value, "7");
    EXPECT_TRUE(page().edited);
    // The upper-case name from the line found the row, but the page keeps the form's own spelling.
    EXPECT_EQ(page().scroll_to_input, name);
    EXPECT_TRUE(app.last_edit);
    EXPECT_EQ(started, before);  // the frame's delay computes, not the action
    EXPECT_EQ(failure("set nothing_here 1"), "the open capability has no input \"nothing_here\"");
    EXPECT_EQ(failure("set " + name + " 5 kg"), name + " has no unit");
    EXPECT_EQ(page().form.rows.front().value, "7");  // a refused step changes nothing
}

TEST_F(Executor, ChoicesAndBooleans) {
    run("open bayesian_statistics/beta_credible_interval");
    app::InputRow row;
    row.name = "flag";
    row.kind_unit = "1";
    row.input_type = "boolean";
    row.required = true;
    page().form.rows.push_back(row);
    // The same object is changed and added again, so mode takes over required and kind_unit from
    // flag. flag then stands second to last in the form and mode last.
    row.name = "mode";
    row.input_type = "choice";
    row.choices = {"maximin", "maximax"};
    row.value = "maximin";
    page().form.rows.push_back(row);
    // Choices match in any case but are stored as the list spells them, so TRUE becomes true.
    // Other words for the same thing, such as yes, are refused.
    run("set flag TRUE");
    EXPECT_EQ(page().form.rows[page().form.rows.size() - 2].value, "true");
    EXPECT_EQ(failure("set flag yes"), "flag is one of: true, false");
    EXPECT_EQ(failure("set mode default"), "mode is one of: maximin, maximax");
    // "default" clears the value, which only an input that is not required allows. While mode was
    // required the same word was answered with the list of choices.
    page().form.rows.back().required = false;
    run("set mode default");
    EXPECT_EQ(page().form.rows.back().value, "");
    run("set mode MAXIMAX");
    EXPECT_EQ(page().form.rows.back().value, "maximax");
}

TEST_F(Executor, OpenByIdOrName) {
    // Capitals, blanks and dashes are folded before the lookup, so the displayed name finds the
    // same capability as its id. The page then holds the id.
    run("open Bayesian Statistics/beta credible interval");
    ASSERT_NE(app::capability_page(app.page), nullptr);
    EXPECT_EQ(page().capability, "beta_credible_interval");
    // A model alone shows the home page and brings the model into view in the navigation list.
    app.reveal.reset();
    run("open bayesian-statistics");
    EXPECT_TRUE(std::holds_alternative<app::HomePage>(app.page));
    EXPECT_EQ(app.reveal, std::make_pair(std::string("bayesian_statistics"), std::string()));
    // Set by hand so that the page is not already the home page; otherwise the check below would
    // pass even if the action did nothing. A slash with no capability after it counts as the model
    // alone.
    app.page = app::ModelPage{"bayesian_statistics"};
    run("open bayesian_statistics/");
    EXPECT_TRUE(std::holds_alternative<app::HomePage>(app.page));
    EXPECT_EQ(failure("open cooking"), "no model \"cooking\" in this app");
    // The message quotes the unknown word as typed but gives the model by its displayed name, not
    // its id.
    EXPECT_EQ(failure("open bayesian_statistics/soup"), "no capability \"soup\" in Bayesian Statistics");
}

TEST_F(Executor, AskNeedsWords) {
    // Built directly, without the parser, so that it is the executor's own check that refuses a
    // question of blanks and tabs.
    ActionResult blank = execute_action(app, shell, Action::Ask{"   \t "});
    ASSERT_TRUE(std::holds_alternative<ActionFailure>(blank));
    EXPECT_EQ(std::get<ActionFailure>(blank).message, "give a question");
    EXPECT_EQ(started, 0);
    run("ask  what is a beta prior ");
    // The blanks around the question are gone, and the refused question above left no entry.
    EXPECT_EQ(app.question_history, (std::vector<std::string>{"what is a beta prior"}));
    EXPECT_TRUE(app.reading_in_progress);
    EXPECT_EQ(started, 1);
}

TEST_F(Executor, ChooseCountsTheResults) {
    EXPECT_EQ(failure("choose 1"), "there are no search results (search first)");
    quorin::JsonValue v = value("search beta");
    // The count is read out of the written JSON. Eleven characters are skipped, the brace, a
    // quoted key of seven letters and the colon, and stoul stops at the closing brace. A key of
    // another length would break this line.
    std::size_t n = static_cast<std::size_t>(std::stoul(quorin::json_write(v).substr(11)));
    ASSERT_GT(n, 0u);
    // choose counts from 1, so n is the last valid number and n + 1 the first refused. The
    // selection itself counts from 0, so "choose 1" leaves it at 0.
    EXPECT_EQ(failure("choose " + std::to_string(n + 1)),
              "there are " + std::to_string(n) + " search results, not " + std::to_string(n + 1));
    run("choose 1");
    EXPECT_NE(app::capability_page(app.page), nullptr);
    EXPECT_EQ(app.search_selection, 0u);
}

TEST_F(Executor, ThemeNavTabsScroll) {
    app.automation_plan = true;
    run("theme light");
    run("theme dark");
    // The shell is told whether the theme is dark: false for light, then true. Each of the two
    // changes also resets the context once.
    EXPECT_EQ(shell.themes, (std::vector<bool>{false, true}));
    EXPECT_EQ(shell.context_resets, 2);

    shell.screen = {0, 0, 800, 600};
    run("nav toggle");
    EXPECT_EQ(app.navigation_shown, true);
    // Back to no choice made, so that the next toggle again starts from the window's width. At 800
    // the toggle shows the list, at 1200 it hides it; without this reset the second toggle would
    // only turn the first one round and prove nothing about the width.
    app.navigation_shown.reset();
    shell.screen = {0, 0, 1200, 600};
    run("nav toggle");
    EXPECT_EQ(app.navigation_shown, false);

    EXPECT_EQ(failure("scroll answer bottom"), "the answer region is not on screen");
    // A region counts as on screen once a scroll offset has been recorded for it on the previous
    // screen.
    app.previous_screen.record_scroll_offset("answer", 40);
    run("scroll answer bottom");
    ASSERT_TRUE(app.scroll_request);
    EXPECT_EQ(app.scroll_request->mode, app::ScrollRequest::Mode::Bottom);

    run("open bayesian_statistics/beta_credible_interval");
    run("tab explanation");
    EXPECT_EQ(page().tab, app::PageTab::Explanation);
    EXPECT_EQ(page().wide_tab, app::PageTab::Explanation);
    run("tab inputs");
    EXPECT_EQ(page().tab, app::PageTab::Inputs);
    // Choosing the inputs changes only tab; wide_tab keeps the explanation chosen before.
    EXPECT_EQ(page().wide_tab, app::PageTab::Explanation);
    EXPECT_EQ(failure("find x"), "this capability is a procedure: its outputs are fixed (find is for a formula)");

    run("resize 1024x768");
    EXPECT_EQ(shell.inner_size, std::make_pair(1024.0f, 768.0f));
}

TEST_F(Executor, FiguresCycle) {
    run("open bayesian_statistics/beta_credible_interval");
    EXPECT_EQ(failure("next figure"), "there is no figure on screen");
    page().figures.resize(3);
    // The last of three figures, so next wraps from 2 to 0 and previous goes back from 0 to 2.
    page().selected_figure = 2;
    run("next figure");
    EXPECT_EQ(page().selected_figure, 0u);
    run("previous figure");
    EXPECT_EQ(page().selected_figure, 2u);
    app.enlarged_figure = 0;
    // With a figure enlarged, the step counts from that one: 0 wraps to 2. Counted from the
    // selected figure, 2, it would have been 1.
    run("previous figure");
    EXPECT_EQ(app.enlarged_figure, 2u);
    EXPECT_EQ(page().selected_figure, 2u);
}

// ActionNotMine is neither success nor failure: it tells the caller that the action is its own to
// carry out.
TEST_F(Executor, TheRunnersActionsAreLeftToIt) {
    for (const char* line : {"wait 10", "quit", "record stop", "screenshot a.png"})
        EXPECT_TRUE(std::holds_alternative<ActionNotMine>(run(line))) << line;
}

TEST_F(Executor, BannersAndReadings) {
    EXPECT_EQ(failure("close reading"), "no question's banner is on screen");
    EXPECT_EQ(failure("reading 1"), "no question's reading is on screen");
    app::SearchHit a{"bayesian_statistics", "", "rule_of_succession", "Rule of succession", "", 0};
    app.refusal = app::QuestionRefusal{"no", {a}};
    // Readings count from 1, so this takes the refusal's only hit. Opening it leaves the banner in
    // place; "close reading" is what removes it.
    run("reading 1");
    EXPECT_EQ(page().capability, "rule_of_succession");
    EXPECT_TRUE(app.refusal);
    run("close reading");
    EXPECT_FALSE(app.refusal);
}

TEST(FoldName, BlanksAndDashes) {
    // The ends are trimmed before blanks and dashes become underscores, or the name would begin
    // and end with one.
    EXPECT_EQ(fold_name(" Bayesian-Statistics "), "bayesian_statistics");
    EXPECT_EQ(fold_name("beta credible interval"), "beta_credible_interval");
}

// Expected texts from CPython's str.lower, then blanks and dashes turned to underscores.
TEST(FoldName, LowersBeyondAscii) {
    // The sigma follows a dash and not a letter, so it lowers to the ordinary small sigma and not
    // to the form used at the end of a word.
    EXPECT_EQ(fold_name("\u00c9TUDE \u03a9-\u03a3"), "\u00e9tude_\u03c9_\u03c3");
    // One character becomes two here, an i and a combining dot, so a folded name can be longer
    // than the text it came from.
    EXPECT_EQ(fold_name("STRASSE \u0130"), "strasse_i\u0307");
    EXPECT_EQ(fold_name("\u00a0Beta\u3000"), "beta");  // Unicode blanks trimmed
}

}  // namespace
}  // namespace kalvor
