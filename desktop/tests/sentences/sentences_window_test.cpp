// Sentences said to the real program in a virtual X server through a script's "do" steps: a
// capability with a choice input and one with list inputs, the plans and replies in the step
// reports, a refusal, and a screenshot of one region. The outer
// test starts this program again under xvfb-run, where the inner test (skipped elsewhere) runs.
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
using quorin::JsonValue;
namespace fs = std::filesystem;

// The step reports of one run of the program; its data folder is the temporary folder.
std::vector<JsonValue> run_script(const fs::path& dir, const std::string& script, int& status) {
    std::ofstream(dir / "s.json") << script;
    std::vector<std::string> argv{KALVOR_PROGRAM, "--renderer", "gl", "--script", (dir / "s.json").string(),
                                  "--out",        dir.string()};
    const pid_t pid = kalvor::test::launch({.argv = argv,
                                            .env = kalvor::test::changed_environment({"XDG_DATA_HOME=" + dir.string()}),
                                            .in = "/dev/null",
                                            .out = dir / "out.txt",
                                            .err = dir / "err.txt"});
    status = kalvor::test::wait_or_kill(pid, kalvor::test::guard(std::chrono::seconds(15)));
    if (pid < 0) return {};
    std::vector<JsonValue> lines;
    std::stringstream ss(read(dir / "out.txt"));
    for (std::string line; std::getline(ss, line);)
        if (line.starts_with("{")) lines.push_back(quorin::json_parse(line).value);
    return lines;
}

// The report of the step whose action is this one-line form.
const JsonValue* report_of(const std::vector<JsonValue>& lines, std::string_view action) {
    for (const JsonValue& l : lines)
        if (const JsonValue* a = l.find("action"); a && a->is_string() && a->text() == action) return &l;
    return nullptr;
}

std::string member_text(const JsonValue* report, std::string_view key) {
    const JsonValue* v = report ? report->find(key) : nullptr;
    return v ? (v->is_string() ? v->text() : quorin::json_write(*v)) : std::string("(none)");
}

TEST(SentencesInside, ChoiceAndListCapabilities) {
    if (!inside_xvfb()) GTEST_SKIP() << kalvor::test::kOutsideXvfb;
    TempDir t;
    int status = 0;
    const std::vector<JsonValue> lines = run_script(t.path, R"({"size": "1600x1000", "theme": "light", "steps": [
        "do open decision criteria under uncertainty and switch to hurwicz",
        "do set optimism to 0.3 and compute",
        "do what is the answer",
        "do take a screenshot of the inputs as choice-inputs.png",
        "do open the dirichlet multinomial posterior, set counts to 2 1 0",
        "do what is the answer",
        "do what is the theme",
        "do double alpha"
    ]})",
                                                    status);
    // The run ends at the refused sentence, the last step.
    EXPECT_EQ(status, 1) << read(t.path / "err.txt");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(quorin::json_write(lines.back()), R"({"done":true,"steps":15,"ok":false})");
    const JsonValue* refused = report_of(lines, "do double alpha");
    EXPECT_EQ(member_text(refused, "error"), "alpha is \"1, 1, 1\" now: only a number can be made larger or smaller");

    EXPECT_EQ(
        member_text(report_of(lines, "do open decision criteria under uncertainty and switch to hurwicz"), "plan"),
        R"(["open bayesian_statistics/decision_criteria_under_uncertainty","set criterion hurwicz"])");
    EXPECT_EQ(member_text(report_of(lines, "set criterion hurwicz"), "ok"), "true");
    // Hurwicz with optimism 0.3: 0.3 max + 0.7 min of each row of [[100, -20], [40, 30], [60, 10]].
    const std::string scores = member_text(report_of(lines, "do what is the answer"), "say");
    EXPECT_TRUE(scores.starts_with("Criterion score of each action")) << scores;
    EXPECT_TRUE(scores.ends_with(" scores is [16, 33, 25].")) << scores;

    EXPECT_EQ(member_text(report_of(lines, "set counts 2, 1, 0"), "ok"), "true");
    // 1, 1, 1 plus the counts 2, 1, 0.
    bool listed = false;
    for (const JsonValue& l : lines)
        listed = listed || member_text(&l, "say") == "Posterior concentrations alpha_j + n_j post_alpha is [3, 2, 1].";
    EXPECT_TRUE(listed);
    EXPECT_EQ(member_text(report_of(lines, "do what is the theme"), "say"), "The light theme.");

    // The inputs region alone, in the light theme: smaller than the window and mostly light.
    const auto image = kalvor::read_png(t.path / "choice-inputs.png");
    ASSERT_TRUE(image) << image.error().message;
    EXPECT_LT(image->width, 1600u);
    EXPECT_LT(image->height, 1000u);
    EXPECT_GT(image->width, 200u);
    double light = 0;
    for (std::size_t i = 0; i + 3 < image->rgba.size(); i += 4)
        light += (image->rgba[i] + image->rgba[i + 1] + image->rgba[i + 2]) / 3.0;
    EXPECT_GT(light / (image->rgba.size() / 4), 180.0);
    fs::copy_file(t.path / "choice-inputs.png", fs::path(KALVOR_PROGRAM).parent_path() / "sentence-choice-inputs.png",
                  fs::copy_options::overwrite_existing);
}

}  // namespace
