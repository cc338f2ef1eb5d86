// The window's state outside drawing: jobs and generations, the question history, the compute
// delay, opening readings, and what happens when a job thread cannot start.
#include "app/app_ops.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/data_folder.hpp"
#include "app/fake_shell.hpp"
#include "app/window_core.hpp"

namespace kalvor::app {
namespace {

using namespace std::chrono_literals;

// Job bodies are kept instead of run, or refused, as a test needs.
struct JobStarter {
    std::vector<std::function<void()>> bodies;
    bool refuse = false;
    JobStarter() {
        set_job_thread_starter([this](std::function<void()> body) {
            if (refuse) return false;
            bodies.push_back(std::move(body));
            return true;
        });
    }
    ~JobStarter() { set_job_thread_starter({}); }
    void run_all() {
        auto b = std::move(bodies);
        bodies.clear();
        for (auto& f : b) f();
    }
};

struct AppOps : ::testing::Test {
    JobStarter jobs;
    test::FakeShell shell;
    App app;

    CapabilityPage& open(std::string_view capability, bool compute = false) {
        open_capability(app, shell, "bayesian_statistics", capability, compute);
        CapabilityPage* page = capability_page(app.page);
        EXPECT_NE(page, nullptr) << capability;
        return *page;
    }
};

ComputedMessage computed(std::uint64_t generation, std::string outcome) {
    ComputedMessage m;
    m.generation = generation;
    m.result.outcome = std::move(outcome);
    return m;
}

TEST_F(AppOps, StaleComputationsAreDropped) {
    CapabilityPage& page = open("beta_credible_interval");
    std::uint64_t g = app.compute_generation;
    start_compute(app, shell);
    start_compute(app, shell);
    EXPECT_EQ(app.compute_generation, g + 2);
    EXPECT_EQ(jobs.bodies.size(), 2u);
    apply_job_message(app, shell, computed(g + 1, "FIRST"));
    EXPECT_FALSE(page.result);
    EXPECT_TRUE(page.computing);
    apply_job_message(app, shell, computed(g + 2, "SECOND"));
    ASSERT_TRUE(page.result);
    EXPECT_EQ(page.result->outcome, "SECOND");
    EXPECT_FALSE(page.computing);
    apply_job_message(app, shell, computed(g + 1, "LATE"));
    EXPECT_EQ(page.result->outcome, "SECOND");
}

TEST_F(AppOps, AComputationForAnotherPageLeavesTheNewPageAlone) {
    open("beta_credible_interval", true);
    std::uint64_t old = app.compute_generation;
    CapabilityPage& next = open("rule_of_succession");
    next.computing = true;
    apply_job_message(app, shell, computed(old, "SOLVED"));
    EXPECT_TRUE(next.computing);
    EXPECT_FALSE(next.result);
}

// A computation that newer work has replaced keeps its answer but stops its figure work: its
// message would be dropped, and the figures of a long list could keep the machine busy for
// minutes. Replaced by a second computation, or by opening another capability.
TEST_F(AppOps, ASupersededComputationStopsItsFigureWork) {
    auto computed_messages = [this] {
        std::vector<ComputedMessage> out;
        while (std::optional<JobMessage> m = app.jobs->try_receive())
            if (auto* c = std::get_if<ComputedMessage>(&*m)) out.push_back(std::move(*c));
        return out;
    };
    open("monte_carlo_integration");
    const std::uint64_t g = app.compute_generation;
    start_compute(app, shell);
    start_compute(app, shell);
    jobs.run_all();
    std::vector<ComputedMessage> done = computed_messages();
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0].generation, g + 1);
    EXPECT_TRUE(done[0].result.solved);
    EXPECT_TRUE(done[0].figures.empty());
    EXPECT_EQ(done[1].generation, g + 2);
    ASSERT_FALSE(done[1].figures.empty());
    EXPECT_TRUE(done[1].figures.front().picture);

    open("monte_carlo_integration", true);
    open("rule_of_succession");
    jobs.run_all();
    done = computed_messages();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_TRUE(done[0].result.solved);
    EXPECT_TRUE(done[0].figures.empty());
}

// Replaced while its figures are being made, a computation stops them where they stand:
// figures that solve again (the field) and figures that only draw (the G-function's diagram,
// and the generic figures that make no solve) alike.
TEST_F(AppOps, AComputationReplacedDuringItsFiguresStopsThem) {
    for (const char* key : {"monte_carlo_integration", "sobol_indices_g_function"}) {
        const CapabilityForm form = open(key).form;
        int asked = 0;
        // Still wanted when the answer is in, replaced as its figures begin.
        const std::function<bool()> superseded = [&asked] { return ++asked > 1; };
        const ComputedMessage m = run_compute_job(builtin_descriptor(), form, false, 1, superseded);
        EXPECT_TRUE(m.result.solved) << key;
        EXPECT_TRUE(m.figures.empty()) << key;
        EXPECT_GT(asked, 1) << key;
        ASSERT_FALSE(run_compute_job(builtin_descriptor(), form, false, 2, {}).figures.empty()) << key;
    }
}

TEST_F(AppOps, FiguresOfAStaleGenerationOrBeyondTheListAreDropped) {
    CapabilityPage& page = open("beta_credible_interval");
    app.compute_generation = 5;
    ComputedMessage m = computed(5, "SOLVED");
    m.figures.resize(2);
    apply_job_message(app, shell, std::move(m));
    ASSERT_EQ(page.figures.size(), 2u);
    auto picture = std::make_shared<FigurePicture>();
    picture->width = picture->height = 2;
    picture->rgba.assign(16, 255);
    apply_job_message(app, shell, FigureDrawnMessage{picture, 5, 2, 48, false, true});
    apply_job_message(app, shell, FigureDrawnMessage{picture, 4, 1, 48, false, true});
    EXPECT_EQ(page.figures[1].small.texture, 0u);
    apply_job_message(app, shell, FigureDrawnMessage{picture, 5, 1, 48, true, true});
    EXPECT_NE(page.figures[1].large.texture, 0u);
    EXPECT_EQ(page.figures[1].large.drawn_width, 48u);
}

TEST_F(AppOps, PendingEnlargeOpensOnlyAFigureThatExists) {
    open("beta_credible_interval");
    for (std::size_t pending : {1u, 5u}) {
        app.pending_enlarge = pending;
        app.enlarged_figure.reset();
        app.compute_generation = 7;
        ComputedMessage m = computed(7, "SOLVED");
        m.figures.resize(3);
        apply_job_message(app, shell, std::move(m));
        EXPECT_EQ(app.enlarged_figure, pending < 3 ? std::optional<std::size_t>(pending) : std::nullopt);
        EXPECT_FALSE(app.pending_enlarge);
    }
}

TEST(QuestionHistory, Rules) {
    std::vector<std::string> h;
    remember_question(h, "A");
    remember_question(h, "A");
    EXPECT_EQ(h, (std::vector<std::string>{"A"}));
    remember_question(h, "B");
    remember_question(h, "A");
    EXPECT_EQ(h, (std::vector<std::string>{"A", "B", "A"}));
    h.clear();
    for (int i = 1; i <= 101; ++i) remember_question(h, "q" + std::to_string(i));
    ASSERT_EQ(h.size(), 100u);
    EXPECT_EQ(h.front(), "q2");
    EXPECT_EQ(h.back(), "q101");
}

TEST_F(AppOps, QuestionsAreTrimmedAndBlanksStartNothing) {
    app.ask_text = "   \t ";
    start_question(app, shell);
    EXPECT_EQ(app.ask_text, "   \t ");
    EXPECT_TRUE(app.question_history.empty());
    EXPECT_FALSE(app.reading_in_progress);
    EXPECT_EQ(app.question_generation, 0u);

    app.ask_text = "  what is a prior?  ";
    app.history_position = 0;
    start_question(app, shell);
    EXPECT_EQ(app.question_history, (std::vector<std::string>{"what is a prior?"}));
    EXPECT_TRUE(app.ask_text.empty());
    EXPECT_FALSE(app.history_position);
    EXPECT_TRUE(app.reading_in_progress);
    EXPECT_EQ(app.question_generation, 1u);
}

// A question too long to read is refused at once: no reading starts, and the notice shows it cut
// to the limit, so that drawing it stays cheap.
TEST_F(AppOps, AQuestionTooLongIsRefusedWithoutReading) {
    app.ask_text = std::string(9998, 'a') + "\u00e9\u00e9" + std::string(100000, 'b');
    start_question(app, shell);
    EXPECT_TRUE(app.ask_text.empty());
    EXPECT_FALSE(app.reading_in_progress);
    EXPECT_TRUE(app.question_history.empty());
    ASSERT_TRUE(app.refusal);
    EXPECT_EQ(app.refusal->message, std::string(kLongQuestionMessage));
    EXPECT_EQ(app.last_question, std::string(9998, 'a') + "\u00e9\u2026");  // cut between characters
    EXPECT_EQ(app.question_generation, 1u);
}

TEST_F(AppOps, AnOlderReadingIsDropped) {
    app.question_generation = 2;
    app.reading_in_progress = true;
    apply_job_message(app, shell, ReadMessage{"old", QuestionRefusal{"no", {}}, 1});
    EXPECT_TRUE(app.reading_in_progress);
    EXPECT_FALSE(app.refusal);
    apply_job_message(app, shell, ReadMessage{"new", QuestionRefusal{"no", {}}, 2});
    EXPECT_FALSE(app.reading_in_progress);
    EXPECT_EQ(app.last_question, "new");
    ASSERT_TRUE(app.refusal);
    EXPECT_TRUE(std::holds_alternative<HomePage>(app.page));  // no closest capability: the page stays
}

TEST_F(AppOps, ARefusalOpensItsFirstClosestCapability) {
    SearchHit hit{"bayesian_statistics", "Bayesian Statistics", "rule_of_succession", "Rule", "", 0};
    app.question_generation = 1;
    apply_job_message(app, shell, ReadMessage{"q", QuestionRefusal{"no", {hit}}, 1});
    CapabilityPage* page = capability_page(app.page);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->capability, "rule_of_succession");
    EXPECT_TRUE(page->computing);
    EXPECT_TRUE(app.refusal);
}

TEST_F(AppOps, TheComputeDelayStartsExactlyOneComputation) {
    CapabilityPage& page = open("beta_credible_interval");
    const std::uint64_t g = app.compute_generation;
    auto t0 = Clock::now();
    // Three edits, 100 ms apart.
    for (int i = 0; i < 3; ++i) {
        note_input_change(app, shell, t0 + i * 100ms);
        run_compute_delay(app, shell, t0 + i * 100ms + 1ms);
    }
    EXPECT_TRUE(page.edited);
    EXPECT_EQ(app.compute_generation, g);
    run_compute_delay(app, shell, t0 + 200ms + 349ms);
    EXPECT_EQ(app.compute_generation, g);
    EXPECT_EQ(shell.delayed_repaints.back(), 1ms);
    run_compute_delay(app, shell, t0 + 200ms + 350ms);
    EXPECT_EQ(app.compute_generation, g + 1);
    EXPECT_FALSE(app.last_edit);
    run_compute_delay(app, shell, t0 + 200ms + 400ms);
    run_compute_delay(app, shell, t0 + 5s);
    EXPECT_EQ(app.compute_generation, g + 1);
    EXPECT_EQ(jobs.bodies.size(), 1u);
}

TEST_F(AppOps, ReadValuesFillTheRows) {
    QuestionReading r;
    r.capability = {"bayesian_statistics", "", "beta_credible_interval", "", "", 0};
    // Opening from the reading replaces the page: only its first row's name is kept from it.
    const CapabilityPage& before = open("beta_credible_interval");
    ASSERT_GE(before.form.rows.size(), 2u);
    const std::string first = before.form.rows[0].name;
    r.inputs = {{first, "3.0", "kg"}};
    r.answered = false;
    app.reading = r;
    open_from_reading(app, shell, "bayesian_statistics", "beta_credible_interval");
    CapabilityPage* page = capability_page(app.page);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->edited);
    EXPECT_EQ(page->form.rows[0].value, "3");
    // A unitless row takes the value alone.
    EXPECT_EQ(page->form.rows[0].unit, page->form.rows[0].example_unit);
    // Rows the question did not mention are emptied.
    EXPECT_EQ(page->form.rows[1].value, "");
    ASSERT_TRUE(app.reading_capability);
}

// A reading of the credible interval whose two required inputs are both read; the optional level
// is not.
QuestionReading interval_reading(std::string outcome, bool answered) {
    QuestionReading r;
    r.capability = {"bayesian_statistics", "", "beta_credible_interval", "Credible interval", "", 0};
    r.inputs = {{"alpha", "6", ""}, {"beta", "2.0", ""}};
    r.outcome = std::move(outcome);
    r.answered = answered;
    r.message =
        "This looks like Credible interval, but the question could not be read completely "
        "(1 stated value(s) could not be placed). Check the inputs and solve it from the form.";
    return r;
}

// Every reading fills the form alike; only one solved as the page's own capability is computed at
// once. Any other filled form waits for the person with the reader's outcome and message, so that
// an unread or doubted value never shows as an answer.
TEST_F(AppOps, OnlyAReadingSolvedAsThePagesOwnCapabilityComputesAtOnce) {
    const std::string reader_message = interval_reading("", false).message;
    const std::string not_computed(kReadingNotComputed);
    struct Case {
        const char* what;
        const char* opened;  // the page the reading is applied to
        std::string outcome;
        bool answered;
        std::string shown_outcome;  // of the waiting page; empty when the page computes
        std::string shown_message;
    } cases[] = {
        {"incomplete", "beta_credible_interval", "NEEDS_INPUT", false, "NEEDS_INPUT", reader_message},
        {"without an outcome", "beta_credible_interval", "", false, "NEEDS_INPUT", reader_message},
        {"ambiguous", "beta_credible_interval", "AMBIGUOUS", false, "AMBIGUOUS", reader_message},
        {"read completely, refused by the engine", "beta_credible_interval", "INVALID_INPUT", true, "INVALID_INPUT",
         reader_message},
        {"solved", "beta_credible_interval", "SOLVED", true, "", ""},
        // One of the other readings, chosen by the person: nothing was solved as this capability.
        {"solved, on another capability", "beta_hdi", "SOLVED", true, "NEEDS_INPUT", not_computed},
        {"incomplete, on another capability", "beta_hdi", "NEEDS_INPUT", false, "NEEDS_INPUT", not_computed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        jobs.bodies.clear();
        app.reading = interval_reading(c.outcome, c.answered);
        open_from_reading(app, shell, "bayesian_statistics", c.opened);
        CapabilityPage* page = capability_page(app.page);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->capability, c.opened);
        std::vector<std::string> values;
        for (const InputRow& row : page->form.rows) values.push_back(row.value);
        EXPECT_EQ(values, (std::vector<std::string>{"6", "2", ""}));
        EXPECT_TRUE(page->edited);
        if (c.shown_outcome.empty()) {
            EXPECT_EQ(jobs.bodies.size(), 1u);
            EXPECT_TRUE(page->computing);
            EXPECT_FALSE(page->result);
            continue;
        }
        EXPECT_TRUE(jobs.bodies.empty());
        EXPECT_FALSE(page->computing);
        ASSERT_TRUE(page->result);
        EXPECT_FALSE(page->result->solved);
        EXPECT_EQ(page->result->outcome, c.shown_outcome);
        EXPECT_EQ(page->result->message, c.shown_message);
        EXPECT_TRUE(page->result->rows.empty());
        EXPECT_TRUE(page->figures.empty());
        EXPECT_FALSE(app.last_edit);  // nothing is pending either
    }
}

// A reading that fills no row leaves the worked example, which is computed, however it was read.
TEST_F(AppOps, AReadingThatFillsNoRowComputesTheWorkedExample) {
    QuestionReading r = interval_reading("NEEDS_INPUT", false);
    r.inputs = {{"successes", "4", ""}};
    app.reading = r;
    open_from_reading(app, shell, "bayesian_statistics", "beta_credible_interval");
    CapabilityPage& page = *capability_page(app.page);
    EXPECT_FALSE(page.edited);
    for (const InputRow& row : page.form.rows) EXPECT_EQ(row.value, row.example_value);
    EXPECT_EQ(jobs.bodies.size(), 1u);
    EXPECT_TRUE(page.computing);
}

// The waiting page computes as soon as the person acts: Compute (also Ctrl+Enter) at once, an
// edit once the compute delay has passed. Its answer then replaces the reader's message.
TEST_F(AppOps, AWaitingPageComputesOnThePersonsFirstComputeOrEdit) {
    struct Case {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"compute", [this] { start_compute(app, shell); }},
        {"edit",
         [this] {
             capability_page(app.page)->form.rows[2].value = "0.9";
             const auto t0 = Clock::now();
             note_input_change(app, shell, t0);
             run_compute_delay(app, shell, t0 + 349ms);
             EXPECT_TRUE(jobs.bodies.empty());
             run_compute_delay(app, shell, t0 + 350ms);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        jobs.bodies.clear();
        app.reading = interval_reading("NEEDS_INPUT", false);
        open_from_reading(app, shell, "bayesian_statistics", "beta_credible_interval");
        CapabilityPage& page = *capability_page(app.page);
        ASSERT_TRUE(page.result);
        ASSERT_TRUE(jobs.bodies.empty());
        c.act();
        ASSERT_EQ(jobs.bodies.size(), 1u);
        EXPECT_TRUE(page.computing);
        EXPECT_EQ(page.result->outcome, "NEEDS_INPUT");  // shown until the answer comes
        jobs.run_all();
        drain_jobs(app, shell);
        ASSERT_TRUE(page.result);
        EXPECT_EQ(page.result->outcome, "SOLVED") << page.result->message;
        EXPECT_FALSE(page.figures.empty());
        EXPECT_FALSE(page.computing);
    }
}

TEST_F(AppOps, AReadingThatMatchesNoRowKeepsTheWorkedExample) {
    QuestionReading r;
    r.capability = {"bayesian_statistics", "", "rule_of_succession", "", "", 0};
    r.inputs = {{"no_such_input", "4", ""}};
    app.reading = r;
    open_from_reading(app, shell, "bayesian_statistics", "beta_credible_interval");
    CapabilityPage* page = capability_page(app.page);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->edited);
    for (const InputRow& row : page->form.rows) EXPECT_EQ(row.value, row.example_value);
    EXPECT_TRUE(page->computing);
}

std::string last_log_line() {
    const std::filesystem::path& folder = data_folder();
    if (folder.empty()) return "";
    std::ifstream in(folder / "kalvor.log");
    std::string line, last;
    while (std::getline(in, line)) last = line;
    return last;
}

// A job thread that cannot start used to leave its page "computing" or "reading" for good.
TEST_F(AppOps, AJobThatCannotStartShowsTheFault) {
    jobs.refuse = true;
    CapabilityPage& page = open("beta_credible_interval", true);
    EXPECT_TRUE(page.computing);
    if (!data_folder().empty()) {
        EXPECT_NE(last_log_line().find("the compute job could not start"), std::string::npos);
    }
    drain_jobs(app, shell);
    EXPECT_FALSE(page.computing);
    ASSERT_TRUE(page.result);
    EXPECT_EQ(page.result->outcome, "INTERNAL_ERROR");
    EXPECT_EQ(page.result->message, kComputeFault);

    app.ask_text = "a question";
    start_question(app, shell);
    if (!data_folder().empty()) {
        EXPECT_NE(last_log_line().find("the question job could not start"), std::string::npos);
    }
    drain_jobs(app, shell);
    EXPECT_FALSE(app.reading_in_progress);
    ASSERT_TRUE(app.refusal);
    EXPECT_EQ(app.refusal->message, kQuestionFault);
}

TEST_F(AppOps, AComputeJobDeliversItsAnswer) {
    CapabilityPage& page = open("beta_credible_interval", true);
    jobs.run_all();
    drain_jobs(app, shell);
    ASSERT_TRUE(page.result);
    EXPECT_EQ(page.result->outcome, "SOLVED") << page.result->message;
    EXPECT_FALSE(page.computing);
}

TEST_F(AppOps, OpeningAgainDropsEditsAndResults) {
    CapabilityPage& page = open("beta_credible_interval");
    page.form.rows[0].value = "999";
    page.edited = true;
    page.result = ComputeResult{};
    app.last_edit = Clock::now();
    CapabilityPage& again = open("beta_credible_interval");
    EXPECT_EQ(again.form.rows[0].value, again.form.rows[0].example_value);
    EXPECT_FALSE(again.edited);
    EXPECT_FALSE(again.result);
    EXPECT_FALSE(app.last_edit);
    ASSERT_TRUE(app.reveal);
    EXPECT_EQ(app.reveal->second, "beta_credible_interval");
    // An unknown capability or another model leaves the page.
    open_capability(app, shell, "bayesian_statistics", "no_such_capability", true);
    open_capability(app, shell, "other", "beta_credible_interval", true);
    EXPECT_EQ(capability_page(app.page), &again);
}

TEST_F(AppOps, ExampleQuestionFallsBackToTheModel) {
    std::string home = example_question(app);
    EXPECT_FALSE(home.empty());
    EXPECT_EQ(model_example_question("bayesian_statistics"), home);
    EXPECT_FALSE(model_example_question("other"));
}

}  // namespace
}  // namespace kalvor::app
