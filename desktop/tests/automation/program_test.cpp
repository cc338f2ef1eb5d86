#include "automation/program.hpp"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace kalvor {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// What a run of the program did, with stand-in neighbours that only record their calls.
struct ProgramRun {
    int status = -1;
    std::string out, err;
    std::vector<std::string> calls;
    std::optional<CourseRequest> course;
    std::optional<Args> relaunched;
    // Empty when the run ended before the window hook was called, which is how the tests see that
    // nothing was opened.
    std::optional<LaunchOptions> launched;
    std::vector<std::string> log;
};

// The two messages are what the narration hook and the window hook answer; without one the hook
// reports no error.
ProgramRun run_with(const Args& args, std::optional<std::string> narration_message = std::nullopt,
                    std::optional<std::string> window_error = std::nullopt) {
    ProgramRun r;
    ProgramHooks hooks;
    hooks.run_self_test = [&] {
        r.calls.push_back("selftest");
        // 5 here and 6 for the course differ from the 0, 1 and 2 the program gives elsewhere in
        // these tests, so seeing them proves that the hook's status is passed on.
        return 5;
    };
    hooks.run_course = [&](const CourseRequest& c) {
        r.calls.push_back("course");
        r.course = c;
        return 6;
    };
    hooks.relaunch_headless = [&](const Args& a) {
        r.calls.push_back("relaunch");
        r.relaunched = a;
    };
    hooks.install_panic_hook = [&] { r.calls.push_back("panic hook"); };
    hooks.read_narration = [&](const std::optional<quorin::JsonValue>& value, const std::string& folder,
                               const std::string& out, LaunchOptions& options) -> std::optional<std::string> {
        // Everything the hook was given goes into one string to compare, for instance "narration
        // none in 'dir' cache o/tts-cache". The cache's path is put together here from out.
        r.calls.push_back("narration " + (value ? quorin::json_write(*value) : std::string("none")) + " in '" + folder +
                          "' cache " + out + "/tts-cache");
        // A plain string stands for the settings; ScriptMerge looks for it in the launch options
        // to see that they arrive.
        options.narration = std::string("settings");
        return narration_message;
    };
    hooks.launch_window = [&](LaunchOptions& o) -> std::optional<std::string> {
        r.calls.push_back("window");
        // A copy, because the options are only lent to the hook for the call.
        r.launched = o;
        return window_error;
    };
    hooks.append_log = [&](std::string_view line) { r.log.emplace_back(line); };
    char *out_buf = nullptr, *err_buf = nullptr;
    std::size_t out_len = 0, err_len = 0;
    // A stream that writes to memory. It sets the buffer's pointer and length when it is flushed
    // or closed.
    std::FILE* out = open_memstream(&out_buf, &out_len);
    std::FILE* err = open_memstream(&err_buf, &err_len);
    r.status = run_program(args, hooks, out, err);
    // Both streams are closed before their buffers are read, since the pointers and lengths hold
    // only from then on. The buffers belong to the caller and are freed after the copy.
    std::fclose(out);
    std::fclose(err);
    r.out.assign(out_buf, out_len);
    r.err.assign(err_buf, err_len);
    std::free(out_buf);
    std::free(err_buf);
    return r;
}

// Returns a reference into r, or to one empty script shared by all calls when the run was not
// scripted. A new run assigned to r ends the old script, so the tests fetch it again after each
// run.
const Script& scripted(const ProgramRun& r) {
    static const Script none;
    if (!r.launched) return none;
    const auto* s = std::get_if<StartPlan::Scripted>(&r.launched->plan.mode);
    return s ? s->script : none;
}

std::string scripted_out(const ProgramRun& r) {
    const auto* s = r.launched ? std::get_if<StartPlan::Scripted>(&r.launched->plan.mode) : nullptr;
    return s ? s->out : "(not scripted)";
}

struct TempDir {
    fs::path dir;
    TempDir() {
        std::string t = (fs::temp_directory_path() / "kalvor-program-XXXXXX").string();
        dir = ::mkdtemp(t.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string write(const std::string& name, const std::string& text) const {
        // Binary, so that the bytes reach the file as given. The stream is a temporary that closes
        // at the end of this statement, so the file is complete before its path is returned.
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    }
};

TEST(ProgramModes, Order) {
    struct Case {
        Args args;
        int status;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {{"--selftest", "--course", "c.json"}, 5, {"selftest"}},
        {{"--course", "c.json", "--selftest"}, 5, {"selftest"}},
        {{"--course", "c.json", "--script", "s.json", "--headless"}, 6, {"course"}},
        {{"-V", "--selftest"}, 0, {}},
        {{"--course"}, 0, {"panic hook", "window"}},  // no value: the next case applies
        {{"--script", "s.json"}, 2, {"panic hook"}},
        {{"--headless"}, 0, {"panic hook", "window"}},
        {{"--do", "open x", "--headless"}, 0, {"relaunch", "panic hook", "window"}},
        {{"--control", "--headless"}, 0, {"relaunch", "panic hook", "window"}},
        {{"--screenshot", "a.png", "--headless"}, 0, {"relaunch", "panic hook", "window"}},
    };
    for (const Case& c : cases) {
        const ProgramRun r = run_with(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0];
        EXPECT_EQ(r.calls, c.calls) << c.args[0];
    }
    // The relaunch gets the whole list unchanged, even the second "--headless", which stands where
    // the value of --out belongs.
    const ProgramRun r = run_with({"--script", "s.json", "--headless", "--out", "--headless"});
    ASSERT_TRUE(r.relaunched);
    EXPECT_EQ(*r.relaunched, (Args{"--script", "s.json", "--headless", "--out", "--headless"}));
}

TEST(ProgramModes, Course) {
    // Each --only with a value adds to the list, in order; the last one has no value and adds
    // nothing. Without --out the folder is "course".
    ProgramRun r = run_with({"--only", "a", "--course", "c.json", "--only", "b", "--only"});
    ASSERT_TRUE(r.course);
    EXPECT_EQ(r.course->course_file, "c.json");
    EXPECT_EQ(r.course->out, "course");
    EXPECT_EQ(r.course->only, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(r.course->headless);
    r = run_with({"--course", "c.json", "--out", "o", "--headless"});
    EXPECT_EQ(r.course->out, "o");
    EXPECT_TRUE(r.course->headless);
}

TEST(ProgramModes, WindowOutcome) {
    // The error hook's text appears twice in different words: for the user on the error stream and
    // for the log. Nothing goes to the normal output.
    ProgramRun r = run_with({"--open", "m/c"}, std::nullopt, "no renderer started");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "KALVOR could not open its window: no renderer started\n");
    EXPECT_EQ(r.log, (std::vector<std::string>{"the window could not open: no renderer started"}));
    EXPECT_EQ(r.out, "");

    // Read by the program once the window hook has returned without an error. It is set back to 0
    // below so that later runs in this process do not end with 1.
    EXIT_STATUS = 1;
    r = run_with({});
    EXPECT_EQ(r.status, 1);  // an automation run that failed a step
    EXIT_STATUS = 0;
    r = run_with({});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(std::holds_alternative<StartPlan::Interactive>(r.launched->plan.mode));
}

TEST(ProgramModes, ScriptErrors) {
    TempDir tmp;
    const std::string missing = (tmp.dir / "missing.json").string();
    // The file's absence is found while the script is read, so the status is 2 and no window is
    // asked for.
    ProgramRun r = run_with({"--script", missing});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "could not read the script " + missing + ": No such file or directory\n");
    EXPECT_FALSE(r.launched);

    r = run_with({"--script", tmp.dir.string()});
    EXPECT_EQ(r.err, "could not read the script " + tmp.dir.string() + ": Is a directory\n");

    // The byte E9 is an e with an acute accent in Latin-1; in UTF-8 it would have to be followed
    // by further bytes, and here a quote follows.
    const std::string latin1 = tmp.write("latin1.json", "[\"ask caf\xe9\"]");
    r = run_with({"--script", latin1});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "could not read the script " + latin1 + ": it is not UTF-8 text\n");

    // A pipe is read as a file is, within the same limit; a device that never ends is refused
    // once it passes it.
    r = run_with({"--script", "/dev/zero"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "could not read the script /dev/zero: it is larger than 16 MiB\n");
    // 16 MiB are 16777216 bytes, and this file has one more, the smallest size that is too large.
    const std::string huge = tmp.write("huge.json", std::string((std::size_t{16} << 20) + 1, ' '));
    r = run_with({"--script", huge});
    EXPECT_EQ(r.err, "could not read the script " + huge + ": it is larger than 16 MiB\n");
    const std::string fifo = (tmp.dir / "fifo.json").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Size 0 stands for a short valid script; the other size passes the limit by one byte. Both go
    // through the same named pipe, one after the other.
    for (const std::size_t size : {std::size_t{0}, (std::size_t{16} << 20) + 1}) {
        // The writer comes after the reader opened the pipe, and finds it gone when refused.
        std::thread writer([&] {
            // Writing to a pipe whose reader has gone raises SIGPIPE, which would end the whole
            // test program. With the signal blocked in this thread, write returns an error instead
            // and the loop below stops.
            sigset_t pipe_signal;
            sigemptyset(&pipe_signal);
            sigaddset(&pipe_signal, SIGPIPE);
            ::pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
            // Not blocking while it waits for the reader, so that a reader that never comes does not
            // hold the test.
            int fd = -1;
            // 5000 tries with 2 ms between them are about ten seconds.
            for (int tries = 0; fd < 0 && tries < 5000; ++tries) {
                // Opening a named pipe this way fails as long as nobody has it open for reading,
                // hence the retries. Once it is open, the flag is taken off again so that the
                // writes wait for room.
                fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            if (fd < 0) return;
            ::fcntl(fd, F_SETFL, 0);
            const std::string text = size == 0 ? std::string("[\"home\", \"about\"]") : std::string(size, ' ');
            for (std::size_t at = 0; at < text.size();) {
                // A pipe holds far less than 16 MiB, so one write may take only a part; at moves
                // on by what was taken. A refused script makes the write fail, and the loop ends
                // there.
                const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
                if (n <= 0) break;
                at += static_cast<std::size_t>(n);
            }
            ::close(fd);
        });
        r = run_with({"--script", fifo});
        // Joined before the next pass, so that two writers never share the pipe.
        writer.join();
        if (size == 0) {
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(scripted(r).steps.size(), 2u);
        } else {
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.err, "could not read the script " + fifo + ": it is larger than 16 MiB\n");
        }
    }
    // `--script <(...)` names the read end of a pipe under /dev/fd.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // The text is 8 bytes long and fits into the pipe before anyone reads. Closing the write end
    // afterwards gives the reader its end of file; with it open the read would wait for more.
    ASSERT_EQ(::write(ends[1], "[\"home\"]", 8), 8);
    ::close(ends[1]);
    r = run_with({"--script", "/dev/fd/" + std::to_string(ends[0])});
    ::close(ends[0]);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(scripted(r).steps.size(), 1u);
    // A byte-order mark is no JSON: the JSON reader says where it stands.
    const std::string marked = tmp.write("marked.json", "\xEF\xBB\xBF[\"home\"]");
    r = run_with({"--script", marked});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, marked + ": the script is not valid JSON: expected value at line 1 column 1\n");
    EXPECT_FALSE(r.launched);

    // The JSON is valid but the action is unknown, so the message names the step and not a place
    // in the text.
    const std::string bad = tmp.write("bad.json", "[\"frobnicate\"]");
    r = run_with({"--script", bad});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.starts_with(bad + ": step 1: ")) << r.err;
    // Numbered by its place in the list, a comment counted and a recording's first step not.
    const std::string commented = tmp.write("commented.json", R"(["home", "# c", "frobnicate"])");
    for (const Args& args : {Args{"--script", commented}, Args{"--script", commented, "--record", "v.mp4"}}) {
        r = run_with(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, commented + ": step 3: unknown action \"frobnicate\" (docs/DESKTOP_AUTOMATION.md lists them)\n");
    }

    // A chapter title with a NUL is refused before the window opens and anything is recorded.
    const std::string nul = tmp.write("nul.json", R"({"record": "v.mp4", "steps": ["home", {"action": "chapter",
        "title": "a\u0000b"}]})");
    // The raw string passes the escape on to the JSON reader, so the NUL arises only when the
    // script is read. The chapter is the second step, after "home".
    r = run_with({"--script", nul, "--out", tmp.dir.string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, nul + ": step 2: a chapter's title holds a NUL character\n");
    EXPECT_FALSE(r.launched);

    const std::string ok = tmp.write("ok.json", R"({"steps": ["home"], "narration": {"voice": "v"}})");
    // The hook's message is put behind the script's path and the word narration, and the run ends
    // before the window.
    r = run_with({"--script", ok}, std::string("the voice v was not found"));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, ok + ": narration: the voice v was not found\n");
    // The hook gets the script's own folder, not the working directory. Without --out the output
    // folder is ".", hence ./tts-cache.
    EXPECT_EQ(r.calls.back(), "narration {\"voice\":\"v\"} in '" + tmp.dir.string() + "' cache ./tts-cache");
}

TEST(ProgramModes, ScriptMerge) {
    TempDir tmp;
    const std::string with_options = tmp.write("s.json", R"({"steps": ["home"], "size": "800x600", "scale": 2,
        "theme": "light", "renderer": "gl", "record": {"file": "own.mp4", "fps": 24, "hold": 2, "pointer": false}})");
    ProgramRun r = run_with({"--script", with_options, "--out", "o"});
    const Script* s = &scripted(r);
    EXPECT_EQ(scripted_out(r), "o");
    ASSERT_EQ(s->steps.size(), 1u);
    EXPECT_EQ(r.launched->size, (std::pair{800.0f, 600.0f}));
    EXPECT_EQ(r.launched->scale, 2.0f);
    EXPECT_EQ(r.launched->theme, "light");
    EXPECT_EQ(r.launched->renderer, "gl");
    // The values are the file, the rate, the hold, the pointer and the frames. Only the last is
    // not in the script, and it is false until --frames is given.
    EXPECT_EQ(s->record, (RecordSettings{"own.mp4", 24, 2.0f, false, false}));
    EXPECT_EQ(std::any_cast<std::string>(r.launched->narration), "settings");
    EXPECT_EQ(r.calls[1], "narration none in '" + tmp.dir.string() + "' cache o/tts-cache");

    // Every option given here differs from the script's own value, so each check shows that the
    // command line wins.
    r = run_with({"--script", with_options, "--size", "1280x720", "--scale", "3", "--theme", "dark", "--renderer",
                  "vulkan", "--record", "cmd.mp4", "--frames"});
    s = &scripted(r);
    EXPECT_EQ(r.launched->size, (std::pair{1280.0f, 720.0f}));
    EXPECT_EQ(s->size, (WindowSize{1280, 720}));
    EXPECT_EQ(r.launched->scale, 3.0f);
    EXPECT_EQ(r.launched->theme, "dark");
    EXPECT_EQ(r.launched->renderer, "vulkan");
    // The script's hold and pointer stay; without "--fps" its own rate too.
    EXPECT_EQ(s->record, (RecordSettings{"cmd.mp4", 24, 2.0f, false, true}));

    // A rate that cannot be used still counts as given: 0 becomes 30 and replaces the script's 24.
    // A scale of 9 lies above the limit of 4 and is dropped, so the script's 2 stays.
    r = run_with({"--script", with_options, "--record", "cmd.mp4", "--fps", "0", "--scale", "9"});
    EXPECT_EQ(scripted(r).record, (RecordSettings{"cmd.mp4", 30, 2.0f, false, false}));
    EXPECT_EQ(r.launched->scale, 2.0f);  // an invalid scale counts as absent

    const std::string plain = tmp.write("p.json", R"(["home"])");
    r = run_with({"--script", plain, "--record", "v.mp4", "--fps", "+60"});
    // The script asks for no recording, so the hold of 1.2 and the shown pointer are the defaults,
    // and only file and rate come from the command line.
    EXPECT_EQ(scripted(r).record, (RecordSettings{"v.mp4", 60, 1.2f, true, false}));
    EXPECT_EQ(scripted_out(r), ".");
    EXPECT_FALSE(r.launched->size);

    // The first "--script" only.
    r = run_with({"--script", plain, "--script", with_options});
    // The second script has a recording and the first has none, so its absence shows which one was
    // read.
    EXPECT_FALSE(scripted(r).record);
}

TEST(ProgramModes, SentenceScreenshotAndControl) {
    ProgramRun r = run_with({"--do", "open x", "--screenshot", "a.png", "--record", "v.mp4", "--out", "o"});
    const Script* s = &scripted(r);
    // The sentence comes first and the picture after it, so that the screenshot shows what the
    // sentence led to.
    ASSERT_EQ(s->steps.size(), 2u);
    EXPECT_EQ(s->steps[0], (Step{Action::Intent{"open x", true}, std::nullopt, true}));
    EXPECT_EQ(s->steps[1], (Step{Action::Screenshot{"a.png", std::nullopt}, std::nullopt, true}));
    EXPECT_EQ(s->record, (RecordSettings{"v.mp4", 30, 1.2f, true, false}));
    EXPECT_EQ(scripted_out(r), "o");

    // --plan turns the intent's flag to false and leaves out both the screenshot and the
    // recording.
    r = run_with({"--do", "open x", "--plan", "--screenshot", "a.png", "--record", "v.mp4"});
    s = &scripted(r);
    ASSERT_EQ(s->steps.size(), 1u);
    EXPECT_EQ(s->steps[0].action, Action(Action::Intent{"open x", false}));
    EXPECT_FALSE(s->record);

    r = run_with({"--screenshot", "a.png", "--out", "o", "--enlarge", "+2"});
    ASSERT_EQ(scripted(r).steps.size(), 1u);
    // With --screenshot alone --out is not used, unlike with --do above.
    EXPECT_EQ(scripted_out(r), ".");
    EXPECT_EQ(r.launched->enlarge, 2u);

    // --control goes before --do. "two" is no number, so no figure is enlarged and the run still
    // goes on; --open and --ask are passed along.
    r = run_with({"--control", "--do", "x", "--out", "o", "--enlarge", "two", "--open", "m/c", "--ask", "q?"});
    const auto* control = std::get_if<StartPlan::Control>(&r.launched->plan.mode);
    ASSERT_TRUE(control);
    EXPECT_EQ(control->out, "o");
    EXPECT_FALSE(r.launched->enlarge);
    EXPECT_EQ(r.launched->open, "m/c");
    EXPECT_EQ(r.launched->ask, "q?");
}

TEST(ProgramOptions, Values) {
    using Size = std::optional<std::pair<float, float>>;
    // The sign between the numbers may be x or X with blanks around it. The reader does not check
    // the range, so -5x0 comes through as it stands, while a missing or third number refuses the
    // whole text.
    const std::pair<const char*, Size> sizes[] = {
        {"1280x720", std::pair{1280.0f, 720.0f}},
        {"1280X720", std::pair{1280.0f, 720.0f}},
        {"1280 x 720", std::pair{1280.0f, 720.0f}},
        {"1280.5x720.25", std::pair{1280.5f, 720.25f}},
        {"-5x0", std::pair{-5.0f, 0.0f}},
        {"1280", std::nullopt},
        {"1280x", std::nullopt},
        {"axb", std::nullopt},
        {"12x34x56", std::nullopt},
    };
    for (const auto& [text, size] : sizes) EXPECT_EQ(read_window_size(text), size) << text;

    // Both ends of the range, 0.5 and 4, are allowed. Unlike a size, a scale may not have a blank
    // before it, and nan and inf are refused although they can be read as floats.
    const std::pair<const char*, std::optional<float>> scales[] = {
        {"4", 4.0f},
        {"0.5", 0.5f},
        {"1.25", 1.25f},
        {"4.01", std::nullopt},
        {"0.49", std::nullopt},
        {"word", std::nullopt},
        {" 2", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
    };
    for (const auto& [text, scale] : scales) EXPECT_EQ(read_window_scale(text), scale) << text;

    // Whole numbers from 1 to 120 are taken, with a plus sign if wanted. Everything else gives 30:
    // no value, 0, 121, a negative number, an exponent, or a number too large for 64 bits.
    const std::pair<std::optional<std::string>, std::uint32_t> rates[] = {
        {std::nullopt, 30}, {"0", 30},   {"121", 30},
        {"120", 120},       {"1", 1},    {"+60", 60},
        {"-5", 30},         {"6e1", 30}, {"99999999999999999999", 30},
    };
    for (const auto& [text, fps] : rates) EXPECT_EQ(read_frame_rate(text), fps) << text.value_or("(none)");
}

}  // namespace
}  // namespace kalvor
