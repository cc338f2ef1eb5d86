// The real program driven by scripts and control lines in a virtual X server, as another program
// or a person's script drives it: the step reports, the exit status, the state files and the
// screenshots (kept in <build>/desktop/runner-shots for a person to look at). The outer test
// starts this program again under xvfb-run, where the inner tests (skipped elsewhere) run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "automation/picture.hpp"
#include "base/json.hpp"
#include "test_files.hpp"
#include "child_process.hpp"
#include "xvfb.hpp"

namespace {

using kalvor::test::inside_xvfb;
using kalvor::test::on_path;
using kalvor::test::read;
using kalvor::test::TempDir;

namespace fs = std::filesystem;
using quorin::JsonValue;

struct Outcome {
    int status = -1;
    std::vector<JsonValue> lines;
    std::string text;
};

// Runs the program with its standard input from `input` and its output collected.
Outcome run_program(const std::vector<std::string>& args, const std::string& input, const fs::path& dir,
                    std::chrono::seconds limit = kalvor::test::guard(std::chrono::seconds(15))) {
    std::ofstream(dir / "in.txt", std::ios::binary) << input;
    std::vector<std::string> argv{KALVOR_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t pid = kalvor::test::launch({.argv = argv,
                                            .env = kalvor::test::changed_environment(
                                                {"XDG_DATA_HOME=" + dir.string(), "KALVOR_RENDERER="}),
                                            .in = dir / "in.txt",
                                            .out = dir / "out.txt",
                                            .err = dir / "err.txt"});
    Outcome o;
    if (pid < 0) return o;
    o.status = kalvor::test::wait_or_kill(pid, limit);
    o.text = read(dir / "out.txt");
    std::stringstream ss(o.text);
    for (std::string line; std::getline(ss, line);)
        if (line.starts_with("{")) o.lines.push_back(quorin::json_parse(line).value);
    return o;
}

fs::path shots() {
    fs::path d = fs::path(KALVOR_PROGRAM).parent_path() / "runner-shots";
    fs::create_directories(d);
    return d;
}

std::string json(const JsonValue& v) { return quorin::json_write(v); }

// Runs the steps as a script, or as control lines when `control` is set, and expects every step to
// report ok and the run to end well.
Outcome run_steps(std::vector<std::string> args, const std::vector<std::string>& steps, bool control,
                  const fs::path& dir) {
    std::string lines;  // the control channel's input
    if (control) {
        args.emplace_back("--control");
        for (const std::string& step : steps) lines += step + "\n";
    } else {
        std::vector<JsonValue> list;
        for (const std::string& step : steps) list.push_back(JsonValue::string(step));
        std::ofstream(dir / "steps.json") << quorin::json_write(JsonValue::array(std::move(list)));
        args.insert(args.end(), {"--script", (dir / "steps.json").string()});
    }
    Outcome o = run_program(args, lines, dir);
    EXPECT_EQ(o.status, 0) << o.text << read(dir / "err.txt");
    for (const JsonValue& line : o.lines)
        if (line.find("ok")) {
            EXPECT_TRUE(line.find("ok")->as_bool()) << json(line);
        }
    return o;
}
std::string error_of(const JsonValue& v) { return v.find("error") ? v.find("error")->text() : std::string(); }

TEST(RunnerInside, EmptyPlanAndAFailingStep) {
    if (!inside_xvfb()) GTEST_SKIP() << kalvor::test::kOutsideXvfb;
    TempDir t;
    std::ofstream(t.path / "empty.json") << "[]";
    Outcome empty = run_program({"--renderer", "gl", "--script", (t.path / "empty.json").string()}, "", t.path);
    EXPECT_EQ(empty.status, 0);
    ASSERT_EQ(empty.lines.size(), 1u) << empty.text;
    EXPECT_EQ(json(empty.lines[0]), R"({"done":true,"steps":0,"ok":true})");

    std::ofstream(t.path / "fail.json") << R"(["wait idle", "open nowhere", "home"])";
    Outcome fail = run_program({"--renderer", "gl", "--script", (t.path / "fail.json").string()}, "", t.path);
    EXPECT_EQ(fail.status, 1);
    ASSERT_EQ(fail.lines.size(), 3u) << fail.text;
    EXPECT_EQ(json(fail.lines[0]), R"({"step":1,"action":"wait idle","ok":true})");
    EXPECT_EQ(error_of(fail.lines[1]), "no model \"nowhere\" in this app");
    EXPECT_EQ(json(fail.lines[2]), R"({"done":true,"steps":2,"ok":false})");
}

TEST(RunnerInside, ControlLines) {
    if (!inside_xvfb()) GTEST_SKIP() << kalvor::test::kOutsideXvfb;
    TempDir t;
    const std::string input =
        "home\r\n\n   \n{\"action\": \"wait\", \"ms\": 99999999}\nchoose 1\nclose\nclose\nclose\n"
        "{\"action\": \"open\", \"model\": \"bayesian_statistics\", \"capability\": \"beta_credible_interval\", "
        "\"wait\": false}\nset alpha 5 kg\nscreenshot far.png 9000, 10, 50, 50\n"
        "state\n";
    Outcome o = run_program({"--renderer", "gl", "--control", "--out", t.path.string()}, input, t.path);
    EXPECT_EQ(o.status, 0);
    ASSERT_EQ(o.lines.size(), 10u) << o.text;
    for (std::size_t i = 0; i < o.lines.size(); ++i) {
        EXPECT_EQ(*o.lines[i].find("step")->as_count(), i + 1);
        ASSERT_TRUE(o.lines[i].find("state")) << i;
    }
    EXPECT_TRUE(o.lines[0].find("ok")->as_bool());
    const JsonValue& home = *o.lines[0].find("state");
    EXPECT_EQ(home.find("view")->text(), "model");
    EXPECT_EQ(home.find("model")->find("id")->text(), "bayesian_statistics");
    EXPECT_EQ(home.find("model_page")->find("topics")->items().size(), 12u);
    EXPECT_EQ(*home.find("model_page")->find("capabilities")->as_count(), 78u);
    EXPECT_FALSE(home.find("capability"));
    EXPECT_FALSE(o.lines[1].find("ok")->as_bool());  // the wait is too long
    EXPECT_FALSE(o.lines[2].find("ok")->as_bool());  // nothing searched
    for (int i : {3, 4, 5}) EXPECT_EQ(error_of(o.lines[i]), "nothing to close (no enlarged figure, no About box)");
    // Right after opening, before the first result.
    const JsonValue& opened = *o.lines[6].find("state");
    EXPECT_EQ(opened.find("view")->text(), "capability");
    EXPECT_TRUE(o.lines[6].find("ok")->as_bool()) << error_of(o.lines[6]);
    EXPECT_EQ(json(*opened.find("answer")), R"({"state":"computing","title":"Computing"})");
    EXPECT_TRUE(opened.find("explanation")->find("text")->is_null());
    EXPECT_FALSE(opened.find("idle")->as_bool());
    // A refused unit leaves the row as it was.
    EXPECT_FALSE(o.lines[7].find("ok")->as_bool());
    EXPECT_EQ(error_of(o.lines[7]), "alpha has no unit");
    const JsonValue* fields = o.lines[7].find("state")->find("inputs")->find("fields");
    ASSERT_TRUE(fields);
    for (const JsonValue& f : fields->items()) {
        if (f.find("symbol")->text() == "alpha") {
            EXPECT_NE(f.find("value")->text(), "5");
        }
    }
    EXPECT_EQ(error_of(o.lines[8]), "the region \"9000, 10, 50, 50\" is outside the window");
    EXPECT_FALSE(fs::exists(t.path / "far.png"));
    EXPECT_TRUE(o.lines[9].find("ok")->as_bool());
}

// A question's reading focuses a row's box (the first one it needs, or one left empty); a value
// then given to that row, by the next question, a "set", a sentence or a control line, used to be
// written over by the box's own text: the step said ok and the form computed without it.
// (The second question is read incompletely: its page waits for the compute.)
TEST(RunnerInside, AValueReachesARowWhoseBoxHasTheFocus) {
    if (!inside_xvfb()) GTEST_SKIP() << kalvor::test::kOutsideXvfb;
    const bool vulkan = fs::exists("/usr/share/vulkan/icd.d/lvp_icd.x86_64.json");
    const std::string needs_half_width = "ask How many Monte Carlo draws do I need when sigma is 10?";
    using Fields = std::vector<std::pair<std::string, std::string>>;
    const Fields sample_size = {{"sigma", "10"}, {"half_width", "0.05"}, {"level", ""}};
    struct Case {
        std::string name, renderer;
        bool control;
        std::vector<std::string> steps;
        Fields fields;
    } cases[] = {
        {"question", "gl", false,
         {"ask What is the posterior mean of a Beta(2, 3) prior after 7 successes in 10 trials?", "wait idle",
          "ask Equal-tailed credible interval of a beta distribution with alpha = 6 and beta = 2", "compute"},
         {{"alpha", "6"}, {"beta", "2"}, {"level", ""}}},
        {"set", "gl", false, {needs_half_width, "set half_width 0.05"}, sample_size},
        {"sentence", "gl", false, {needs_half_width, "do use 0.05 for half_width"}, sample_size},
        {"control", "gl", true, {needs_half_width, "wait idle", "set half_width 0.05"}, sample_size},
        {"question", "vulkan", false,
         {"ask What is the posterior mean of a Beta(2, 3) prior after 7 successes in 10 trials?", "wait idle",
          "ask Equal-tailed credible interval of a beta distribution with alpha = 6 and beta = 2", "compute"},
         {{"alpha", "6"}, {"beta", "2"}, {"level", ""}}},
        {"set", "vulkan", false, {needs_half_width, "set half_width 0.05"}, sample_size},
    };
    for (const Case& c : cases) {
        if (c.renderer == "vulkan" && !vulkan) continue;
        SCOPED_TRACE(c.name + " with " + c.renderer);
        TempDir t;
        std::vector<std::string> steps = c.steps;
        for (const char* end : {"wait idle", "state s.json", "screenshot shot.png"}) steps.emplace_back(end);
        const Outcome o = run_steps({"--renderer", c.renderer, "--out", t.path.string()}, steps, c.control, t.path);
        const JsonValue state = quorin::json_parse(read(t.path / "s.json")).value;
        const JsonValue* fields = state.find("inputs") ? state.find("inputs")->find("fields") : nullptr;
        ASSERT_TRUE(fields) << read(t.path / "s.json");
        Fields seen;
        for (const JsonValue& f : fields->items()) seen.emplace_back(f.find("symbol")->text(), f.find("value")->text());
        EXPECT_EQ(seen, c.fields);
        EXPECT_EQ(state.find("answer")->find("state")->text(), "answer") << json(*state.find("answer"));
        fs::copy_file(t.path / "shot.png", shots() / ("focused-" + c.name + "-" + c.renderer + ".png"),
                      fs::copy_options::overwrite_existing);
    }
}

// Two questions of the beta-binomial posterior: one read completely and solved, and one whose
// every input is read but one more value has no place in the form (gamma), so that the reader
// stays unsure of it.
constexpr const char* kSolvedQuestion = "Beta-binomial posterior with alpha = 2, beta = 3, successes = 7, trials = 10.";
constexpr const char* kUnsureQuestion =
    "Beta-binomial posterior with alpha = 2, beta = 3, successes = 7, trials = 10 and gamma = 4.";

// The question read incompletely opens its page filled as read but not computed: "Not computed"
// with the reader's message and no figure, also on another reading chosen in its place. The
// page computes on "compute" or an edit; the question read completely computes at once. Asked
// through a script, the control channel, a sentence and the --ask option, with both renderers;
// the pictures of the waiting and the computed page are kept.
TEST(RunnerInside, AQuestionReadIncompletelyWaitsForThePerson) {
    if (!inside_xvfb()) GTEST_SKIP() << kalvor::test::kOutsideXvfb;
    const bool vulkan = fs::exists("/usr/share/vulkan/icd.d/lvp_icd.x86_64.json");
    const std::string unsure = kUnsureQuestion;
    struct Case {
        std::string name;
        bool control;
        std::string ask;      // the step that asks, or empty for the --ask option
        std::string compute;  // the person's act that computes the waiting page
        bool other_readings;  // another reading is chosen and left again first
    } cases[] = {
        {"script", false, "ask " + unsure, "compute", true},
        {"control", true, "ask " + unsure, "set successes 8", false},
        {"sentence", false, "do " + unsure, "do compute", false},
        {"option", false, "", "compute", false},
    };
    auto answer = [](const JsonValue& state, std::string_view key) {
        const JsonValue* a = state.find("answer");
        const JsonValue* v = a ? a->find(key) : nullptr;
        return v && v->is_string() ? v->text() : std::string("(none)");
    };
    auto fields = [](const JsonValue& state) {
        std::vector<std::pair<std::string, std::string>> out;
        if (const JsonValue* f = state.find("inputs") ? state.find("inputs")->find("fields") : nullptr)
            for (const JsonValue& row : f->items()) out.emplace_back(row.find("symbol")->text(), row.find("value")->text());
        return out;
    };
    auto figures = [](const JsonValue& state) {
        const JsonValue* f = state.find("figures");
        return f && f->find("count") ? f->find("count")->as_count().value_or(0) : 0;
    };
    for (const char* renderer : {"gl", "vulkan"}) {
        if (std::string(renderer) == "vulkan" && !vulkan) continue;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + " with " + renderer);
            TempDir t;
            std::vector<std::string> steps;
            if (!c.ask.empty()) steps.push_back(c.ask);
            steps.insert(steps.end(), {"state waiting.json", "screenshot waiting.png"});
            if (c.other_readings) steps.insert(steps.end(), {"reading 1", "state other.json", "reading 1"});
            steps.insert(steps.end(), {c.compute, "state computed.json", "screenshot computed.png",
                                       std::string("ask ") + kSolvedQuestion, "state solved.json"});
            std::vector<std::string> args{"--renderer", renderer, "--size", "1400x900", "--out", t.path.string()};
            if (c.ask.empty()) args.insert(args.end(), {"--ask", unsure});
            const Outcome o = run_steps(args, steps, c.control, t.path);
            if (c.control) {
                // The ask step reports once the page waits, with its state.
                ASSERT_FALSE(o.lines.empty());
                EXPECT_EQ(answer(*o.lines[0].find("state"), "outcome"), "NEEDS_INPUT") << json(o.lines[0]);
            }

            const JsonValue waiting = quorin::json_parse(read(t.path / "waiting.json")).value;
            const std::vector<std::pair<std::string, std::string>> read_values = {
                {"alpha", "2"}, {"beta", "3"}, {"successes", "7"}, {"trials", "10"}};
            EXPECT_EQ(fields(waiting), read_values);
            EXPECT_EQ(answer(waiting, "title"), "Not computed") << json(waiting);
            EXPECT_EQ(answer(waiting, "outcome"), "NEEDS_INPUT");
            // Still read incompletely: the reader's own message.
            EXPECT_TRUE(answer(waiting, "message").starts_with("This looks like Beta-binomial conjugate posterior, "
                                                               "but the question could not be read completely"))
                << answer(waiting, "message");
            EXPECT_EQ(figures(waiting), 0u);

            if (c.other_readings) {
                const JsonValue other = quorin::json_parse(read(t.path / "other.json")).value;
                EXPECT_EQ(other.find("capability")->find("id")->text(), "beta_binomial_predictive");
                EXPECT_EQ(answer(other, "title"), "Not computed") << json(other);
                EXPECT_EQ(answer(other, "message"),
                          "The values read from your question are in the form, not yet computed: check them, then "
                          "compute.");
                EXPECT_EQ(figures(other), 0u);
            }

            const JsonValue computed = quorin::json_parse(read(t.path / "computed.json")).value;
            EXPECT_EQ(answer(computed, "state"), "answer") << json(computed);
            EXPECT_EQ(answer(computed, "outcome"), "SOLVED");
            EXPECT_GT(figures(computed), 0u);
            EXPECT_EQ(fields(computed)[2].second, c.compute.starts_with("set") ? "8" : "7");

            const JsonValue solved = quorin::json_parse(read(t.path / "solved.json")).value;
            EXPECT_EQ(answer(solved, "state"), "answer") << json(solved);
            EXPECT_GT(figures(solved), 0u);
            for (const char* shot : {"waiting", "computed"})
                fs::copy_file(t.path / (std::string(shot) + ".png"),
                              shots() / (std::string(shot) + "-" + c.name + "-" + renderer + ".png"),
                              fs::copy_options::overwrite_existing);
        }
    }
}

TEST(RunnerInside, EmptyControlInputClosesAtOnce) {
    if (!inside_xvfb()) GTEST_SKIP() << kalvor::test::kOutsideXvfb;
    TempDir t;
    Outcome o = run_program({"--renderer", "gl", "--control"}, "", t.path);
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(o.lines.empty()) << o.text;
}

// A person's tour: home, a search, a question, an input edited, a figure enlarged, the theme
// switched; each picture kept for looking at.
void tour(const std::string& renderer) {
    TempDir t;
    std::ofstream(t.path / "tour.json") << R"({"size": "1280x800", "steps": [
        "state home.json",
        "screenshot home.png",
        "search credible interval",
        "screenshot search.png",
        "ask What is the lower credible limit of a beta distribution with alpha = 3, beta = 5 and level 0.95?",
        "wait idle",
        "screenshot asked.png",
        "open bayesian_statistics/beta_credible_interval",
        "set alpha 4",
        "screenshot edited.png",
        "enlarge 1",
        "screenshot enlarged.png",
        "close",
        "theme light",
        "screenshot light.png",
        "screenshot light-ask.png ask_box",
        "resize 5000x4000"
    ]})";
    Outcome o = run_program(
        {"--renderer", renderer, "--script", (t.path / "tour.json").string(), "--out", t.path.string()}, "", t.path);
    ASSERT_FALSE(o.lines.empty()) << read(t.path / "err.txt");
    const JsonValue& last = o.lines.back();
    EXPECT_EQ(json(last), R"({"done":true,"steps":17,"ok":true})") << o.text;
    EXPECT_EQ(o.status, 0);
    for (const JsonValue& line : o.lines) {
        if (const JsonValue* r = line.find("renderer")) {
            EXPECT_EQ(r->text(), renderer);
        }
    }
    std::string home = read(t.path / "home.json");
    EXPECT_TRUE(home.starts_with("{\n  \"app\": {")) << home.substr(0, 40);
    for (const char* name : {"home", "search", "asked", "edited", "enlarged", "light", "light-ask"}) {
        fs::path png = t.path / (std::string(name) + ".png");
        auto image = kalvor::read_png(png);
        ASSERT_TRUE(image) << name;
        if (std::string(name) != "light-ask") {
            EXPECT_EQ(image->width, 1280u) << name;
            EXPECT_EQ(image->height, 800u) << name;
        }
        fs::copy_file(png, shots() / (renderer + "-" + name + ".png"), fs::copy_options::overwrite_existing);
    }
    // A display without a window manager lets the window grow past the screen; where it cannot,
    // the report carries the note instead.
    const JsonValue& resized = o.lines[o.lines.size() - 2];
    ASSERT_TRUE(resized.find("width")) << json(resized);
    if (!resized.find("note")) {
        EXPECT_EQ(json(*resized.find("width")), "5000.0");
    }
}

TEST(RunnerInside, TourWithOpenGl) {
    if (!inside_xvfb()) GTEST_SKIP() << kalvor::test::kOutsideXvfb;
    tour("gl");
}

TEST(RunnerInside, TourWithVulkan) {
    if (!inside_xvfb()) GTEST_SKIP() << kalvor::test::kOutsideXvfb;
    if (!fs::exists("/usr/share/vulkan/icd.d/lvp_icd.x86_64.json")) GTEST_SKIP() << "no Vulkan driver";
    tour("vulkan");
}

}  // namespace
