/*
 * Checks where the program keeps its files and what it writes there: a private folder, a log with
 * a size limit, and crash reports that do not replace one another. Symbolic links planted in that
 * folder must not lead a write elsewhere. Most tests pass a temporary folder to the functions
 * directly. The two death tests instead run the installed panic hook in a child process, since it
 * writes to the process-wide data folder, and then judge the files or the exit status.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "app/data_folder.hpp"
#include "test_files.hpp"

// glibc's report of a failed assertion, which the program replaces (declared by <assert.h> only
// without NDEBUG).
extern "C" [[noreturn]] void __assert_fail(const char* assertion, const char* file, unsigned int line,
                                           const char* function) noexcept;

namespace {

using kalvor::test::read;
using kalvor::test::TempDir;

namespace fs = std::filesystem;
using namespace kalvor::app;

// The arguments are tried from left to right, with /tmp as the last resort. An empty first
// argument counts as absent, just like null.
TEST(DataFolder, WhereItLies) {
    EXPECT_EQ(data_folder_for("/x/data", "/home/u", "/t"), fs::path("/x/data/kalvor"));
    EXPECT_EQ(data_folder_for("", "/home/u", "/t"), fs::path("/home/u/.local/share/kalvor"));
    EXPECT_EQ(data_folder_for(nullptr, nullptr, "/t"), fs::path("/t/kalvor"));
    EXPECT_EQ(data_folder_for(nullptr, nullptr, nullptr), fs::path("/tmp/kalvor"));
}

TEST(DataFolder, CreatedPrivateAndLinksRefused) {
    TempDir t;
    // Neither a nor b exists yet, so the whole chain has to be created.
    const fs::path folder = t.path / "a" / "b" / "kalvor";
    ASSERT_TRUE(prepare_private_folder(folder));
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A folder of ours left open to all is closed down.
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    ASSERT_TRUE(prepare_private_folder(folder));
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A planted link in place of the folder is refused.
    const fs::path victim = t.path / "victim";
    // The link leads to a real directory, so a check that followed it would find nothing wrong.
    fs::create_directory(victim);
    fs::create_symlink(victim, t.path / "linked");
    EXPECT_FALSE(prepare_private_folder(t.path / "linked"));
    // A plain file in place of the folder too.
    std::ofstream(t.path / "file") << "x";
    EXPECT_FALSE(prepare_private_folder(t.path / "file"));
}

TEST(Log, SizeRuleAndEntryForm) {
    TempDir t;
    const fs::path log = t.path / "kalvor.log";
    struct Case {
        std::uintmax_t size;
        // Whether the old content is still there after the append.
        bool kept;
    } cases[] = {{kLogLimit, true}, {kLogLimit + 1, false}};
    // A log of exactly kLogLimit bytes is still appended to; one byte more and the file starts
    // afresh with just the new entry.
    for (const auto& c : cases) {
        std::ofstream(log, std::ios::binary | std::ios::trunc) << std::string(c.size, 'x');
        append_log_in(t.path, "window open (renderer gl)");
        const std::string text = read(log);
        // The length of the new entry alone: what follows the old bytes if they were kept,
        // otherwise the whole file.
        const std::size_t entry = text.size() - (c.kept ? c.size : 0);
        EXPECT_EQ(text.size() > c.size, c.kept) << c.size;
        const std::string line = text.substr(c.kept ? c.size : 0);
        ASSERT_EQ(line.size(), entry);
        // "YYYY-MM-DD HH:MM:SS UTC " is 24 characters.
        EXPECT_EQ(line.substr(19, 5), " UTC ");
        EXPECT_EQ(line.substr(24), "window open (renderer gl)\n");
    }
    struct stat st {};
    ASSERT_EQ(::stat(log.c_str(), &st), 0);
    // Looks at the file the oversized last case left behind: group and others may have no access
    // to it.
    EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST(Log, PlantedLinkIsNotFollowed) {
    TempDir t;
    const fs::path victim = t.path / "victim.txt";
    std::ofstream(victim) << "precious";
    fs::create_symlink(victim, t.path / "kalvor.log");
    // Nothing is reported back, so the unchanged victim is the only evidence that the entry was
    // not written through the link.
    append_log_in(t.path, "entry");
    EXPECT_EQ(read(victim), "precious");
    // A big victim behind the link is not deleted by the size rule either.
    std::ofstream(victim, std::ios::trunc) << std::string(kLogLimit + 10, 'v');
    append_log_in(t.path, "entry");
    EXPECT_EQ(fs::file_size(victim), kLogLimit + 10);
}

// Expected stamps from Python: datetime.fromtimestamp(s, timezone.utc).strftime("%Y-%m-%d %H:%M:%S UTC")
TEST(Stamp, UtcCalendar) {
    // The samples include a leap day, the day after February in the leap year 2000 and the last
    // second of February 2100. Times before the epoch are held at the epoch, so -5 gives the same
    // stamp as 0.
    struct Case {
        std::int64_t s;
        const char* stamp;
    } cases[] = {
        {1797064884, "2026-12-12 08:41:24 UTC"}, {1709164800, "2024-02-29 00:00:00 UTC"},
        {951868800, "2000-03-01 00:00:00 UTC"},  {4107542399, "2100-02-28 23:59:59 UTC"},
        {0, "1970-01-01 00:00:00 UTC"},          {-5, "1970-01-01 00:00:00 UTC"},
    };
    for (const auto& c : cases) EXPECT_EQ(utc_stamp_at(c.s), c.stamp) << c.s;
    // Date and time shrink to 14 digits, the form used in crash report names.
    EXPECT_EQ(stamp_digits("2026-12-12 08:41:24 UTC"), "20261212084124");
}

TEST(CrashReport, LinesAndNeverReplaced) {
    TempDir t;
    CrashDetails d{"KALVOR Bayesian Statistics", "none yet", "2026-12-12 08:41:24 UTC", "   0: frame a\n   1: frame b"};
    // The line break in the message goes into the report unchanged, so a message can span several
    // lines.
    PanicInfo p{"bad state\nsecond line", "src/x.cpp:10:5", "unnamed"};
    const std::string text = crash_report_text(d, p);
    // The version and platform are part of the expected text, so it has to change along with the
    // version.
    EXPECT_EQ(text,
              "KALVOR Bayesian Statistics 1.5.0 (linux x86_64)\n"
              "renderer: none yet\n"
              "time: 2026-12-12 08:41:24 UTC\n"
              "kind: panic\n"
              "thread: unnamed\n"
              "message: bad state\nsecond line\n"
              "at: src/x.cpp:10:5\n"
              "\n"
              "backtrace:\n"
              "   0: frame a\n   1: frame b\n");
    // Both calls use the same stamp and so want the same name; the second must move on to the
    // suffix -2 and leave the first report intact.
    auto first = write_crash_report(t.path, d.stamp, "first");
    auto second = write_crash_report(t.path, d.stamp, "second");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->filename(), "crash-20261212084124.log");
    EXPECT_EQ(second->filename(), "crash-20261212084124-2.log");
    EXPECT_EQ(read(*first), "first");
    EXPECT_EQ(read(*second), "second");
    // A planted link under the next name is skipped, not written through.
    const fs::path victim = t.path / "victim";
    std::ofstream(victim) << "precious";
    fs::create_symlink(victim, t.path / "crash-20261212084124-3.log");
    auto third = write_crash_report(t.path, d.stamp, "third");
    ASSERT_TRUE(third);
    EXPECT_EQ(third->filename(), "crash-20261212084124-4.log");
    EXPECT_EQ(read(victim), "precious");
    // A folder that does not exist is not created; the result is empty instead.
    EXPECT_FALSE(write_crash_report(t.path / "missing", d.stamp, "x"));
}

// The only test that touches the process's data folder, which is fixed at its first use: it runs
// in a freshly started copy of this program that points XDG_DATA_HOME at a new folder first, so
// other tests in one process cannot have fixed it already.
void panic_hook_writes_report_and_log_line() {
    TempDir t;
    ::setenv("XDG_DATA_HOME", t.path.c_str(), 1);
    // A failed ASSERT only leaves this helper. The calling death test turns it into the child's
    // exit code.
    ASSERT_EQ(data_folder(), t.path / "kalvor");
    install_panic_hook();
    std::string caught;
    // The join comes before caught is read, so the two threads never use it at the same time. This
    // thread sets no name and is reported as "unnamed".
    std::thread([&] {
        try {
            panic("worker fault");
        } catch (const PanicError& e) {
            caught = e.what();
        }
    }).join();
    std::thread([&] {
        // The name belongs to the calling thread alone, which the last check of this function
        // confirms for the main thread.
        set_thread_name("compute");
        try {
            // An empty message is replaced by "(no message)" in the report.
            panic("");
        } catch (const PanicError&) {}
    }).join();
    EXPECT_EQ(caught, "worker fault");
    std::vector<fs::path> reports;
    for (const auto& e : fs::directory_iterator(data_folder()))
        if (e.path().filename().string().starts_with("crash-")) reports.push_back(e.path());
    // One report for each panic, even if both fall within the same second.
    ASSERT_EQ(reports.size(), 2u);
    std::sort(reports.begin(), reports.end());
    // The texts are joined so that the searches do not depend on which report sorts first. With
    // equal stamps the second one does, because "-2.log" sorts before ".log".
    std::string all = read(reports[0]) + read(reports[1]);
    EXPECT_NE(all.find("thread: unnamed\nmessage: worker fault\nat: "), std::string::npos);
    EXPECT_NE(all.find("thread: compute\nmessage: (no message)\n"), std::string::npos);
    EXPECT_NE(all.find("renderer: none yet\n"), std::string::npos);
    // The reported place is the caller of panic, in this source file.
    EXPECT_NE(all.find("data_folder_test.cpp:"), std::string::npos);
    EXPECT_NE(all.find("\n\nbacktrace:\n"), std::string::npos);
    const std::string log = read(data_folder() / "kalvor.log");
    EXPECT_NE(log.find("panic in thread unnamed: worker fault ("), std::string::npos);
    EXPECT_NE(log.find("); report " + data_folder().string() + "/crash-"), std::string::npos);
    EXPECT_EQ(current_thread_name(), "main");
}

TEST(CrashReportDeathTest, PanicHookWritesReportAndLogLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child's checks reach the parent only through the exit code, 1 if any failed. _Exit does
    // not flush stdio, hence the fflush before it, which keeps the failure messages.
    EXPECT_EXIT(
        {
            panic_hook_writes_report_and_log_line();
            std::fflush(stdout);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// A failed assertion of a library (the toolkit's draw-list check here) leaves a report like a
// panic. The child process writes into a folder the parent made and passed on in its environment.
TEST(CrashReportDeathTest, FailedAssertionWritesReport) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Filled only in the parent, which therefore owns the folder and keeps it until the reports
    // have been read.
    std::optional<TempDir> made;
    // In the threadsafe style the child runs this test again from the top. Finding the variable
    // set, it uses the parent's folder rather than making another.
    if (!std::getenv("KALVOR_TEST_ASSERT_HOME")) {
        made.emplace();
        ::setenv("KALVOR_TEST_ASSERT_HOME", made->path.c_str(), 1);
    }
    // The path holds its own copy of the text, so it stays valid after the variable is unset.
    const fs::path home = std::getenv("KALVOR_TEST_ASSERT_HOME");
    // The process must still die by SIGABRT and print the usual assertion line to stderr, besides
    // leaving the report.
    EXPECT_EXIT(
        {
            ::setenv("XDG_DATA_HOME", home.c_str(), 1);
            install_panic_hook();
            __assert_fail("draw_list->_VtxCurrentIdx < (1 << 16)", "imgui.cpp", 4300, "AddDrawListToDrawData");
        },
        ::testing::KilledBySignal(SIGABRT), "imgui.cpp:4300: AddDrawListToDrawData: Assertion");
    ::unsetenv("KALVOR_TEST_ASSERT_HOME");
    std::vector<fs::path> reports;
    // Only the parent gets here, after the child has ended, so the files are complete.
    for (const auto& e : fs::directory_iterator(home / "kalvor"))
        if (e.path().filename().string().starts_with("crash-")) reports.push_back(e.path());
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = read(reports[0]);
    // An assertion has no column, so the place ends in 0, and the function name is put into the
    // message.
    EXPECT_NE(report.find("kind: panic\nthread: main\nmessage: assertion failed: draw_list->_VtxCurrentIdx < (1 << 16) "
                          "(in AddDrawListToDrawData)\nat: imgui.cpp:4300:0\n"),
              std::string::npos)
        << report;
    EXPECT_NE(read(home / "kalvor" / "kalvor.log").find("panic in thread main: assertion failed: "), std::string::npos);
}

}  // namespace
