// The one reader and the one writer of the desktop's files: limits, kinds of file, and a write
// that fails leaving the old file whole.
#include "app/files.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "automation/picture.hpp"
#include "test_files.hpp"

namespace kalvor::app {
namespace {

namespace fs = std::filesystem;
using test::read;
using test::TempDir;

void write_bytes(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

TEST(ReadFile, LimitsAndKindsOfFile) {
    TempDir t;
    write_bytes(t.path / "four", "abcd");
    EXPECT_EQ(*read_file(t.path / "four", {4}), "abcd");
    // Over the limit is refused, never cut.
    EXPECT_EQ(read_file(t.path / "four", {3}).error().message, "it is larger than 3 bytes");
    write_bytes(t.path / "big", std::string((1 << 20) + 1, 'x'));
    EXPECT_EQ(read_file(t.path / "big", {1 << 20}).error().message, "it is larger than 1 MiB");
    // A device that never ends, a pipe with no writer and a folder are not read, nor waited on.
    EXPECT_EQ(read_file("/dev/zero", {1 << 20}).error().message, "it is not a regular file");
    ASSERT_EQ(::mkfifo((t.path / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(read_file(t.path / "fifo", {1 << 20}).error().message, "it is not a regular file");
    EXPECT_EQ(read_file(t.path, {1 << 20}).error().message, "Is a directory");
    EXPECT_EQ(read_file(t.path / "none", {1}).error().message, "No such file or directory");
    // A link is followed unless the caller says otherwise.
    fs::create_symlink(t.path / "four", t.path / "link");
    EXPECT_EQ(*read_file(t.path / "link", {4}), "abcd");
    EXPECT_EQ(read_file(t.path / "link", {4, false}).error().message, "it is a link");
}

// A reader that takes streams reads a pipe to its end and a device up to the limit; a folder is
// still refused.
TEST(ReadFile, StreamsWhenAsked) {
    TempDir t;
    const ReadLimit streams{.max_bytes = 8, .streams = true};
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::write(ends[1], "12345678", 8), 8);
    ::close(ends[1]);
    EXPECT_EQ(*read_file("/dev/fd/" + std::to_string(ends[0]), streams), "12345678");
    ::close(ends[0]);
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::write(ends[1], "123456789", 9), 9);
    ::close(ends[1]);
    EXPECT_EQ(read_file("/dev/fd/" + std::to_string(ends[0]), streams).error().message, "it is larger than 8 bytes");
    ::close(ends[0]);
    EXPECT_EQ(*read_file("/dev/null", streams), "");
    EXPECT_EQ(read_file("/dev/zero", streams).error().message, "it is larger than 8 bytes");
    EXPECT_EQ(read_file(t.path, streams).error().message, "Is a directory");
    write_bytes(t.path / "four", "abcd");
    EXPECT_EQ(*read_file(t.path / "four", streams), "abcd");
}

TEST(ReadTextFile, ByteOrderMarkAndUtf8) {
    TempDir t;
    write_bytes(t.path / "bom", "\xEF\xBB\xBF[\"home\"]");
    EXPECT_EQ(*read_text_file(t.path / "bom", {100}), "[\"home\"]");
    EXPECT_EQ(*read_utf8_file(t.path / "bom", {100}), "\xEF\xBB\xBF[\"home\"]");
    write_bytes(t.path / "latin1-bom", "\xEF\xBB\xBF" "caf\xE9");
    EXPECT_EQ(read_utf8_file(t.path / "latin1-bom", {100}).error().message, "it is not UTF-8 text");
    write_bytes(t.path / "latin1", "caf\xE9");
    EXPECT_EQ(read_text_file(t.path / "latin1", {100}).error().message, "it is not UTF-8 text");
    write_bytes(t.path / "cut", "\xE2\x82");
    EXPECT_EQ(read_text_file(t.path / "cut", {100}).error().message, "it is not UTF-8 text");
}

TEST(SizeText, Units) {
    EXPECT_EQ(size_text(1), "1 byte");
    EXPECT_EQ(size_text(1000), "1000 bytes");
    EXPECT_EQ(size_text(4096), "4 KiB");
    EXPECT_EQ(size_text(std::size_t{16} << 20), "16 MiB");
}

TEST(ReplaceFile, WritesWholeAndLeavesNothingBeside) {
    TempDir t;
    ASSERT_TRUE(replace_file(t.path / "a.txt", "first"));
    ASSERT_TRUE(replace_file(t.path / "a.txt", "second"));
    EXPECT_EQ(read(t.path / "a.txt"), "second");
    EXPECT_EQ(std::distance(fs::directory_iterator(t.path), fs::directory_iterator()), 1);
    // A writer that fails leaves the old file and no part file.
    auto failed = replace_file_with(t.path / "a.txt", [](int fd) -> Done {
        write_all(fd, "par", 3);
        return Failure{"the encoder failed"};
    });
    EXPECT_EQ(failed.error().message, "the encoder failed");
    EXPECT_EQ(read(t.path / "a.txt"), "second");
    EXPECT_EQ(std::distance(fs::directory_iterator(t.path), fs::directory_iterator()), 1);
    // What is not a file is not replaced; a link is replaced, not followed.
    fs::create_directories(t.path / "folder");
    EXPECT_EQ(replace_file(t.path / "folder", "x").error().message, "Is a directory");
    EXPECT_EQ(replace_file("/dev/null", "x").error().message, "it is not a regular file");
    write_bytes(t.path / "target", "keep");
    fs::create_symlink(t.path / "target", t.path / "link");
    ASSERT_TRUE(replace_file(t.path / "link", "new"));
    EXPECT_FALSE(fs::is_symlink(t.path / "link"));
    EXPECT_EQ(read(t.path / "target"), "keep");
    EXPECT_EQ(replace_file(t.path / "no" / "a.txt", "x").error().message, "No such file or directory");
}

// A disk that fills up while a file is written (here a file size limit of 1 KiB): the writer says
// so and the file it was to replace stays as it was. Screenshots and state files used to be
// truncated in place first, leaving a cut PNG where the old one had been.
TEST(ReplaceFile, AShortWriteLeavesTheOldFile) {
    TempDir t;
    RgbaImage big;
    big.width = big.height = 200;
    big.rgba.resize(big.byte_size());
    std::mt19937 noise(7);
    for (auto& byte : big.rgba) byte = static_cast<std::uint8_t>(noise());
    ASSERT_TRUE(write_png(t.path / "shot.png", big));
    ASSERT_TRUE(replace_file(t.path / "state.json", std::string(5000, 's')));
    const std::string old_png = read(t.path / "shot.png");
    ASSERT_GT(old_png.size(), 4096u);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        big.rgba[0] ^= 1;
        const auto png = write_png(t.path / "shot.png", big);
        const auto state = replace_file(t.path / "state.json", std::string(6000, 't'));
        ::_exit(!png.ok() && png.error().message == "File too large" && !state.ok() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(read(t.path / "shot.png"), old_png);
    EXPECT_EQ(read(t.path / "state.json"), std::string(5000, 's'));
    EXPECT_EQ(std::distance(fs::directory_iterator(t.path), fs::directory_iterator()), 2);
}

TEST(PrepareOutputFile, MadeWhenMissingRefusedWhenNotAFile) {
    TempDir t;
    ASSERT_TRUE(prepare_output_file(t.path / "v.mp4"));
    EXPECT_TRUE(fs::is_regular_file(t.path / "v.mp4"));
    write_bytes(t.path / "old.mp4", "old");
    ASSERT_TRUE(prepare_output_file(t.path / "old.mp4"));
    EXPECT_EQ(read(t.path / "old.mp4"), "old");  // not emptied: ffmpeg replaces it
    EXPECT_EQ(prepare_output_file("/dev/full").error().message, "it is not a regular file");
    EXPECT_EQ(prepare_output_file(t.path).error().message, "Is a directory");
}

TEST(StreamFile, WritesAsItGoes) {
    TempDir t;
    auto log = StreamFile::create(t.path / "log");
    ASSERT_TRUE(log);
    ASSERT_TRUE(log->write("one\n"));
    ASSERT_TRUE(log->write("two\n"));
    EXPECT_EQ(read(t.path / "log"), "one\ntwo\n");
    EXPECT_EQ(StreamFile::create("/dev/null").error().message, "it is not a regular file");
}

// The system would take a path with a NUL for the shorter one before it ("dir/a" for "dir/a\0b"):
// every reader and writer refuses it and leaves nothing under the shorter name.
TEST(Files, APathHoldingANulIsRefusedWhole) {
    TempDir dir;
    const std::string shorter = (dir.path / "a").string();
    const fs::path path(shorter + std::string("\0b", 2));
    const std::string why = "its name holds a NUL character";
    EXPECT_EQ(replace_file(path, "x").error().message, why);
    EXPECT_EQ(prepare_output_file(path).error().message, why);
    EXPECT_EQ(StreamFile::create(path).error().message, why);
    EXPECT_FALSE(fs::exists(shorter));
    std::ofstream(shorter) << "the shorter file";
    EXPECT_EQ(read_file(path, {1024}).error().message, why);
    EXPECT_EQ(read(shorter), "the shorter file");

    EXPECT_TRUE(refuse_nul("a name", "plain.png").ok());
    EXPECT_EQ(refuse_nul("a name", std::string("x\0", 2)).error().message, "a name holds a NUL character");
}

}  // namespace
}  // namespace kalvor::app
