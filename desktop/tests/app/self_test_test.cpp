// The self-test's report and verdict, on a small fake model whose every call is scripted, and
// the built program's own `--selftest`. Counts and shares below are worked out by hand.
#include "app/self_test.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/data_folder.hpp"

namespace kalvor {
namespace {

// NoForm already stops at open_form; the other values decide what compute does. Throws raises a
// C++ exception and Panics goes through app::panic, and the report must call both a crash.
enum class Outcome { Solved, Unsolved, NoForm, Throws, Panics };

// The script for one capability. A figure whose flag is false is still returned, but without a
// picture.
struct FakeCap {
    Outcome outcome = Outcome::Solved;
    bool explained = true;
    std::vector<std::pair<std::string, bool>> figures;  // slug, drawn
};

// Holds the data behind the services that the self-test calls. The functions made by services()
// point back to this object, so it must stay in place and alive until the run is over. Change the
// fields before calling services(), because the catalog, the typesetter and the flags are taken
// over at that moment.
struct Fake {
    std::vector<bayes::ModelDescriptor> models{{"bayesian_statistics", nullptr, ""}};
    std::map<std::string, FakeCap> caps;
    // Kept beside the map, which sorts by id and would put u10 before u2.
    std::vector<std::string> order;  // catalog order
    ModelData doc;
    bool in_catalog = true;
    // A number other than the catalog's makes the two disagree, which the self-test must report.
    std::size_t engine_count = 0;  // 0: as many as the catalog lists
    std::map<std::string, QuestionResult> readings;
    bool typesetter = true;
    unsigned processors = 4;
    bool verbose = false;
    IndexModel catalog;

    // Use a new id each time: a repeated one would replace the script but be listed twice.
    void add(const std::string& id, FakeCap cap) {
        caps[id] = std::move(cap);
        order.push_back(id);
    }

    SelfTestServices services() {
        // Starts from an empty catalog, so that a second call does not add the topic again.
        catalog = IndexModel{};
        catalog.id = "bayesian_statistics";
        catalog.topics.push_back({"Topic", {}});
        for (const auto& id : order) catalog.topics[0].caps.push_back({id, id, "procedure"});
        SelfTestServices s;
        s.title = "KALVOR";
        s.models = models;
        // The spelled-out return type hands on doc itself; a deduced one would make a copy.
        s.model_data = [this](std::size_t) -> const ModelData& { return doc; };
        // Null stands for a model that the catalog does not have.
        s.catalog_model = [this](std::string_view) { return in_catalog ? &catalog : nullptr; };
        s.engine_capabilities = [this](const bayes::ModelDescriptor&) {
            return engine_count ? engine_count : order.size();
        };
        // The form carries nothing but the id, by which compute finds the script again. An id that
        // was never added makes at() throw.
        s.open_form = [this](std::string_view id) -> std::optional<CapabilityForm> {
            if (caps.at(std::string(id)).outcome == Outcome::NoForm) return std::nullopt;
            CapabilityForm form;
            form.capability = std::string(id);
            return form;
        };
        // Faults come first, as they leave no result at all. Otherwise outcome and message are
        // filled so that an unsolved run reads "NO_SOLUTION no value fits" in the report. The id
        // is handed back as the request, since draw_figures looks its figures up by it.
        s.compute = [this](const bayes::ModelDescriptor&, const CapabilityForm& form) {
            const FakeCap& cap = caps.at(form.capability);
            if (cap.outcome == Outcome::Throws) throw std::runtime_error("index out of range");
            if (cap.outcome == Outcome::Panics) app::panic("the sum is finite");
            ComputeResult r;
            r.solved = cap.outcome == Outcome::Solved;
            r.outcome = r.solved ? "SOLVED" : "NO_SOLUTION";
            r.message = r.solved ? "" : "no value fits";
            if (cap.explained) r.explanation = "because";
            return std::pair{r, form.capability};
        };
        s.draw_figures = [this](const quorin::Engine& (*)(), std::string_view request, bool, float) {
            std::vector<app::DrawnFigure> out;
            for (const auto& [slug, drawn] : caps.at(std::string(request)).figures) {
                app::DrawnFigure f;
                f.slug = slug;
                // Only the presence of a picture matters here, so an empty one will do. Without it
                // the pointer stays null, which marks the figure as not drawn.
                if (drawn) f.picture = std::make_shared<app::FigurePicture>();
                out.push_back(f);
            }
            return out;
        };
        // A question without a scripted reading is refused, not answered with an empty reading.
        s.read_question = [this](std::string_view q) -> QuestionResult {
            auto it = readings.find(std::string(q));
            if (it == readings.end()) return QuestionRefusal{"not read", {}};
            return it->second;
        };
        // Without a typesetter the factory is left unset. That must fail the run as soon as there
        // is a formula tree to typeset.
        if (typesetter) {
            s.make_formula_measure = [] {
                // The measure answers with the text of the fault, or with nothing when the tree
                // can be typeset. Only the string "bad" fails, so a test can break one formula by
                // exchanging its tree.
                return FormulaMeasure([](const quorin::JsonValue& tree, float) -> std::optional<std::string> {
                    if (tree.is_string() && tree.text() == "bad") return "unknown node \"bad\"";
                    return std::nullopt;
                });
            };
        }
        s.processors = processors;
        s.verbose = verbose;
        return s;
    }
};

SearchHit hit(const std::string& key) { return make_search_hit("bayesian_statistics", key, key, 1.0f, "Topic"); }

// Two capabilities: "a" with two drawn figures, a typeset formula and two conditions (one with a
// tree), read as itself; "b" without figures or explanation, a formula as text only, found among
// the alternatives of a reading of "a".
Fake base_fake() {
    Fake f;
    f.add("a", {Outcome::Solved, true, {{"density", true}, {"interval", true}}});
    f.add("b", {Outcome::Solved, false, {}});
    CapData a;
    a.math = quorin::JsonValue::string("frac");
    a.conditions = {quorin::JsonValue::string("n > 0"), quorin::JsonValue::string("x real")};
    // One entry for each condition. The empty one still counts as a condition, but not as one with
    // typeset math.
    a.cond_math = {quorin::JsonValue::string("gt"), std::nullopt};
    a.question = "what is a";
    CapData b;
    // There is text but no tree, so this formula is counted as shown as text and not as failed.
    b.eq = {EqRun{"y = x", 0}};
    b.question = "what is b";
    f.doc.caps = {{"a", a}, {"b", b}};
    QuestionReading ra;
    ra.capability = hit("a");
    QuestionReading rb;
    rb.capability = hit("a");
    // b is not the reading itself, but it is among the alternatives. It therefore misses
    // read_as_own_capability and still counts for own_in_top6.
    rb.alternatives = {hit("c"), hit("b")};
    f.readings = {{"what is a", ra}, {"what is b", rb}};
    return f;
}

// The status starts at -1, which is neither the 0 of a pass nor the 1 of a failure.
struct Report {
    int status = -1;
    std::string out, err;
    std::vector<std::string> lines;
};

// Runs the self-test with both of its streams caught in memory, then splits the output into lines.
Report run(const SelfTestServices& services) {
    Report r;
    char *out_buf = nullptr, *err_buf = nullptr;
    std::size_t out_size = 0, err_size = 0;
    std::FILE* out = open_memstream(&out_buf, &out_size);
    std::FILE* err = open_memstream(&err_buf, &err_size);
    r.status = run_self_test(services, out, err);
    // open_memstream settles buffer and size only on a flush or close, so the streams are closed
    // before the text is copied. The buffers then belong to the caller and have to be freed.
    std::fclose(out);
    std::fclose(err);
    r.out.assign(out_buf, out_size);
    r.err.assign(err_buf, err_size);
    std::free(out_buf);
    std::free(err_buf);
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) r.lines.push_back(line);
    return r;
}

// Compares whole lines, leading blanks included, so a line with anything added to it does not
// match.
bool has_line(const Report& r, const std::string& line) {
    return std::find(r.lines.begin(), r.lines.end(), line) != r.lines.end();
}

const std::string kHeader = "model                       caps  solved  figures  explain        ms";

TEST(SelfTest, ReportOfAPassingRun) {
    Fake f = base_fake();
    const Report r = run(f.services());
    EXPECT_EQ(r.status, 0) << r.out;
    // Stops here if lines are missing, since the checks below index them.
    ASSERT_GE(r.lines.size(), 6u) << r.out;
    EXPECT_EQ(r.lines[0], "KALVOR 1.5.0 self-test: 1 models");
    EXPECT_EQ(r.lines[1], kHeader);
    // Each number ends under the last letter of its column name: for solved, 7 blanks and one
    // digit fill the 8 places of two blanks and the word. The time varies, so only its digits are
    // asked for.
    EXPECT_TRUE(std::regex_match(r.lines[2], std::regex("bayesian_statistics {12}2 {7}2 {8}2 {8}1 +\\d+")))
        << r.lines[2];
    // The equal length shows that the time column is aligned as well, whatever its value.
    EXPECT_EQ(r.lines[2].size(), kHeader.size());
    // Only a is read as itself, 1 of 2 or 50.0%. b turns up among the alternatives, so 2 of 2 are
    // near the top.
    EXPECT_EQ(r.lines[3], "ASK example_questions=2 read_as_own_capability=1 (50.0%) own_in_top6=2 (100.0%)");
    EXPECT_EQ(r.lines[4],
              "MATH formulas=2 typeset=1 (50.00%) shown_as_text=1 conditions=2 conditions_with_typeset_math=1 "
              "failed=0");
    // Either capability may be the slowest and the times differ from run to run, so these stay
    // open. The 4 threads follow from the fake's 4 processors.
    EXPECT_TRUE(std::regex_match(r.lines[5], std::regex("SUMMARY models=1 capabilities=2 solved=2 not_answered=0 "
                                                        "crashed=0 figures=2 \\(capabilities with figures 1\\) "
                                                        "figures_not_drawn=0 explained=1 slowest=\\d+ms "
                                                        "\\(bayesian_statistics/[ab]\\) total=\\d+\\.\\d"
                                                        "s threads=4 => PASS")))
        << r.lines[5];
    EXPECT_EQ(r.lines.size(), 6u) << r.out;
    EXPECT_EQ(r.err, "");
}

// One change that must turn the passing fake into a failing one.
struct VerdictCase {
    const char* name;
    std::function<void(Fake&)> change;
    const char* line;  // a line the report must hold
};

TEST(SelfTest, WhatMakesItFail) {
    // Each case starts from the fake that passes, so the single change is what causes the failure.
    // The crash lines hold no fault text: a thrown exception and a panic look the same in the
    // report.
    const VerdictCase cases[] = {
        {"unsolved", [](Fake& f) { f.caps["b"].outcome = Outcome::Unsolved; },
         "  not answered: bayesian_statistics/b: NO_SOLUTION no value fits"},
        {"no form", [](Fake& f) { f.caps["b"].outcome = Outcome::NoForm; },
         "  not answered: bayesian_statistics/b: not in the model's data"},
        {"throws", [](Fake& f) { f.caps["a"].outcome = Outcome::Throws; }, "  crashed: bayesian_statistics/a"},
        {"panics", [](Fake& f) { f.caps["a"].outcome = Outcome::Panics; }, "  crashed: bayesian_statistics/a"},
        {"figure not drawn", [](Fake& f) { f.caps["a"].figures[1].second = false; },
         "  figure not drawn: bayesian_statistics/a#interval"},
        {"formula", [](Fake& f) { f.doc.caps["a"].math = quorin::JsonValue::string("bad"); },
         "  formula not typeset: bayesian_statistics/a: unknown node \"bad\""},
        {"condition", [](Fake& f) { f.doc.caps["a"].cond_math[0] = quorin::JsonValue::string("bad"); },
         "  formula not typeset: bayesian_statistics/a (condition): unknown node \"bad\""},
        {"no typesetter", [](Fake& f) { f.typesetter = false; },
         "  formula not typeset: bayesian_statistics/a: no formula typesetter in this build"},
        // A document that does not read is the empty record: nothing to check would look like a pass.
        {"empty document", [](Fake& f) { f.doc = ModelData{}; },
         "  not tested: bayesian_statistics: the model document is empty or does not read"},
        {"not in the catalog", [](Fake& f) { f.in_catalog = false; },
         "  not tested: bayesian_statistics: the catalog lists no capabilities"},
        {"catalog short", [](Fake& f) { f.engine_count = 3; },
         "  not tested: bayesian_statistics: the catalog lists 2 capabilities, the model has 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fake f = base_fake();
        // The change has to come before services(), which takes over some of the fields.
        c.change(f);
        const Report r = run(f.services());
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(has_line(r, c.line)) << r.out;
        // The line end in the pattern makes the verdict the last thing on its line.
        EXPECT_NE(r.out.find("=> FAIL\n"), std::string::npos) << r.out;
    }
}

// With no models no check can go wrong, so this has to be a failure of its own.
TEST(SelfTest, NoModelsIsAFailure) {
    Fake f = base_fake();
    f.models.clear();
    const Report r = run(f.services());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("SUMMARY models=0 capabilities=0 solved=0 "), std::string::npos) << r.out;
}

TEST(SelfTest, FormulaShownAsTextAloneStillPasses) {
    Fake f = base_fake();
    // Without its tree, a falls back to text like b: 0 of 2 are typeset, yet nothing has failed.
    // The tree of its condition is untouched and still counts.
    f.doc.caps["a"].math.reset();
    f.doc.caps["a"].eq = {EqRun{"p", 0}};
    const Report r = run(f.services());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(has_line(r,
                         "MATH formulas=2 typeset=0 (0.00%) shown_as_text=2 conditions=2 "
                         "conditions_with_typeset_math=1 failed=0"))
        << r.out;
}

TEST(SelfTest, ListsTheFirstFortyOfManyUnanswered) {
    Fake f = base_fake();
    // These follow a and b in the catalog. The report names only the first 40, u0 to u39, while
    // the summary still counts all 45 among 47 capabilities. Which ones are named goes by the
    // catalog, not by which thread finishes first.
    for (int i = 0; i < 45; ++i) f.add("u" + std::to_string(i), {Outcome::Unsolved, false, {}});
    const Report r = run(f.services());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count_if(r.lines.begin(), r.lines.end(),
                            [](const std::string& l) { return l.rfind("  not answered: ", 0) == 0; }),
              40);
    EXPECT_TRUE(has_line(r, "  not answered: bayesian_statistics/u39: NO_SOLUTION no value fits"));
    EXPECT_FALSE(has_line(r, "  not answered: bayesian_statistics/u40: NO_SOLUTION no value fits"));
    EXPECT_NE(r.out.find(" capabilities=47 solved=2 not_answered=45 "), std::string::npos) << r.out;
}

TEST(SelfTest, AskSharesWithoutExampleQuestions) {
    Fake f = base_fake();
    // With no questions the shares are 0 of 0, which must print as 0.0% and not as the result of a
    // division by zero.
    for (auto& [id, cap] : f.doc.caps) cap.question.clear();
    const Report r = run(f.services());
    EXPECT_TRUE(has_line(r, "ASK example_questions=0 read_as_own_capability=0 (0.0%) own_in_top6=0 (0.0%)")) << r.out;
}

TEST(SelfTest, WorkerCount) {
    // One worker for each processor, at most 8. A count of 0, which
    // std::thread::hardware_concurrency may return when it cannot tell, gives 2.
    const std::pair<unsigned, unsigned> cases[] = {{16, 8}, {8, 8}, {3, 3}, {1, 1}, {0, 2}};
    for (auto [processors, workers] : cases) EXPECT_EQ(self_test_workers(processors), workers) << processors;
    Fake f = base_fake();
    f.processors = 16;
    // Eight threads are reported although there are only two capabilities to test.
    EXPECT_NE(run(f.services()).out.find(" threads=8 => PASS"), std::string::npos);
}

TEST(SelfTest, FaultsAreQuietUnlessVerbose) {
    for (bool verbose : {false, true}) {
        SCOPED_TRACE(verbose);
        Fake f = base_fake();
        f.caps["a"].outcome = Outcome::Panics;
        f.verbose = verbose;
        // Catches the standard error of the process, where the panic text goes. The stream given
        // to run_self_test is a separate one and ends up in r.err.
        testing::internal::CaptureStderr();
        const Report r = run(f.services());
        const std::string stderr_text = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(has_line(r, "  crashed: bayesian_statistics/a"));
        // The panic text must show exactly when verbose is set, while the crash is reported either
        // way.
        EXPECT_EQ(stderr_text.find("the sum is finite") != std::string::npos, verbose) << stderr_text;
        EXPECT_EQ(r.err, verbose ? "start bayesian_statistics\n" : "");
    }
    // The quiet hook is only in place while the workers run.
    testing::internal::CaptureStderr();
    // Calls the hook directly, without a panic. Silence here would mean that the run had left its
    // quiet hook behind.
    app::run_panic_hook({"after the run", "here:1:1", "main"});
    EXPECT_NE(testing::internal::GetCapturedStderr().find("after the run"), std::string::npos);
}

#ifdef KALVOR_PROGRAM
// The program as a person runs it: every capability of the built-in model solved, every figure
// drawn, and the exit status agreeing with the verdict printed.
TEST(SelfTestProgram, RunsEveryCapability) {
    // Standard error is thrown away, so the text read here is the report alone.
    std::FILE* pipe = ::popen(KALVOR_PROGRAM " --selftest 2>/dev/null", "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    // Reads until the end before closing. Closing early could cut the program off while it is
    // still writing, and its exit status would then say nothing about the test.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    // pclose gives a wait status, not the exit code. The code can be taken from it only after
    // WIFEXITED has ruled out an end by signal.
    const int raw = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(raw));
    const int status = WEXITSTATUS(raw);

    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 6u) << out;
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(".+ 1\\.5\\.0 self-test: 1 models"))) << lines[0];
    EXPECT_EQ(lines[1], kHeader);
    EXPECT_TRUE(std::regex_match(lines[2], std::regex("bayesian_statistics +78 +78 +\\d+ +\\d+ +\\d+"))) << lines[2];
    std::smatch m;
    // The matches in m point into the matched line, so lines must stay unchanged while m is in
    // use.
    const std::string& summary = lines.back();
    ASSERT_TRUE(std::regex_match(summary, m,
                                 std::regex("SUMMARY models=1 capabilities=78 solved=78 not_answered=0 crashed=0 "
                                            "figures=(\\d+) \\(capabilities with figures 78\\) figures_not_drawn=0 "
                                            "explained=\\d+ slowest=\\d+ms \\(bayesian_statistics/\\w+\\) "
                                            "total=\\d+\\.\\ds threads=[1-8] => (PASS|FAIL)")))
        << out;
    // All 78 capabilities have a figure, so a total above 78 means that at least one has several.
    EXPECT_GT(std::stoi(m[1]), 78);
    ASSERT_TRUE(std::regex_match(lines[lines.size() - 2], m,
                                 std::regex("MATH formulas=(\\d+) typeset=\\d+ \\(\\d+\\.\\d\\d%\\) shown_as_text=\\d+ "
                                            "conditions=\\d+ conditions_with_typeset_math=\\d+ failed=(\\d+)")))
        << out;
    EXPECT_EQ(std::stoi(m[1]), 78);
    // Everything else that could fail is already fixed by the patterns above, so failed formulas
    // are the one thing left open. They may occur, but the printed verdict and the exit status
    // must then both say so.
    const bool math_ok = m[2] == "0";
    EXPECT_EQ(summary.ends_with("=> PASS"), math_ok);
    EXPECT_EQ(status, math_ok ? 0 : 1);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        // Only the start of the line is fixed: the number of questions must be 78, while the
        // shares may be anything.
        return l.rfind("ASK example_questions=78 ", 0) == 0;
    })) << out;
}
#endif

}  // namespace
}  // namespace kalvor
