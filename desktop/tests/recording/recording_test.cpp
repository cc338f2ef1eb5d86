/*
 * Exercises a recording from start to finish. start_recording opens it on an ffmpeg pipe, on a
 * folder of PNG files or on no output at all, the frame writers count, compare and digest the
 * pictures, and finish_recording closes the output and returns a JSON result. Small shell scripts
 * named by KALVOR_FFMPEG play ffmpeg's part, so the arguments, the bytes and the failures can be
 * checked without encoding. That variable has to be set before start_recording, which looks for
 * the program. finish_recording takes the recording by move, so tests read its counters beforehand
 * and look at the result and the files afterwards.
 */
#include "recording/recording.hpp"

#include <gtest/gtest.h>

#include "recording/ffmpeg.hpp"
#include "recording/narration_track.hpp"
#include "recording_test_util.hpp"

namespace kalvor::recording {
namespace {

using namespace testing;
using quorin::json_write;

// An empty video path makes a recording without output: nothing is started or written, yet frames
// are still counted and digested. Tests of timing, composition and counters use it and read the
// fields directly.
Recording nowhere(std::uint32_t fps = 30, RgbaImage picture = solid(8, 6, 10, 20, 30)) {
    auto rec = start_recording("", fps, {}, false, picture);
    EXPECT_TRUE(rec.ok());
    return std::move(*rec);
}

TEST(FrameHash, MatchesTheIndependentTable) {
    // desktop/tests/recording/gen/frame_hash.py
    const std::vector<std::uint8_t> empty, counting = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                                           red = {255, 0, 0, 255, 255, 0, 0, 255};
    // The inputs are 0, 11 and 8 bytes long, so the table covers no data at all as well as lengths
    // that are and are not a multiple of four.
    EXPECT_EQ(frame_hash(empty), 0x9e3779b97f4a7c15ull);
    EXPECT_EQ(frame_hash(counting), 0x161ec249af0811ccull);
    EXPECT_EQ(frame_hash(red), 0x65ff491a033ddffaull);

    // A 2 x 1 red picture is the same eight bytes as `red` above. Holding it for 2/30 s at 30
    // frames a second gives two equal frames, and both must go into the digest although the
    // picture never changes.
    Recording rec = nowhere(30, solid(2, 1, 255, 0, 0));
    ASSERT_TRUE(hold_seconds(rec, 2.0f / 30.0f).ok());
    EXPECT_EQ(rec.frames_written, 2u);
    EXPECT_EQ(rec.digest, 0x8d4f38a1f7c52a15ull);
}

// Just the last extension is dropped, so "clip.tar.mp4" gives "clip.tar_frames". A name that is
// nothing but an extension is kept whole, and a path that ends in a slash has no name and falls
// back to "video".
TEST(FramesFolder, NameBesideTheVideo) {
    struct Case {
        const char* video;
        const char* folder;
    } cases[] = {
        {"out/intro.mp4", "out/intro_frames"},           {"out/.mp4", "out/.mp4_frames"}, {"intro", "intro_frames"},
        {"a/b.c/clip.tar.mp4", "a/b.c/clip.tar_frames"}, {"out/", "out/video_frames"},
    };
    for (const auto& c : cases) EXPECT_EQ(frames_folder_for(c.video).string(), c.folder) << c.video;
}

TEST(Ffmpeg, FoundThroughTheEnvironmentOnlyWhenThePathExists) {
    TempDir dir;
    write_text(dir / "my-ffmpeg", "");
    {
        EnvVar env("KALVOR_FFMPEG", (dir / "my-ffmpeg").string());
        EXPECT_EQ(find_ffmpeg(), (dir / "my-ffmpeg").string());  // not run: an empty file would fail
    }
    {
        EnvVar env("KALVOR_FFMPEG", (dir / "missing").string());
        EnvVar path("PATH", dir.path.string());  // and none on the PATH
        EXPECT_EQ(find_ffmpeg(), std::nullopt);
    }
    {
        ::chdir(dir.path.c_str());
        // The working directory is now the folder that holds the file, so the bare name exists
        // there. The "./" put before it matters because a name without a slash would be searched
        // for on the PATH when it is run.
        EnvVar env("KALVOR_FFMPEG", "my-ffmpeg");
        EXPECT_EQ(find_ffmpeg(), "./my-ffmpeg");  // never looked up on the PATH
        ::chdir("/");
    }
}

TEST(Ffmpeg, RunReportsTheExitStatusAndTheLastLine) {
    TempDir dir;
    // The message takes the last line that is not blank and trims it: the two empty line ends and
    // the trailing blanks go, and "last line" remains beside the exit status 3.
    const fs::path failing = fake_ffmpeg(dir.path, 3, "first line\nlast line  \n\n");
    auto run = run_ffmpeg(failing.string(), {"-i", "x"});
    ASSERT_FALSE(run.ok());
    EXPECT_EQ(run.error().message, "ffmpeg failed (3): last line");

    // A program that could not be started has no exit status, so the system's reason stands in the
    // message instead.
    auto missing = run_ffmpeg((dir / "nothing").string(), {});
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().message, "could not start ffmpeg: No such file or directory");

    // On success the value is the text the program printed, which lets a caller read a measurement
    // out of it.
    const fs::path fine = fake_ffmpeg(dir.path, 0, "loudness -16.1");
    auto ok = run_ffmpeg(fine.string(), {"-version"});
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(*ok, "loudness -16.1");
}

TEST(Pipe, ArgumentsInTheirOrder) {
    TempDir dir;
    EnvVar env("KALVOR_FFMPEG", fake_ffmpeg(dir.path).string());
    const fs::path video = dir / "out/deep/intro.mp4";
    {
        // Both sides are odd on purpose. The raw size is passed to ffmpeg unchanged, and its pad
        // filter rounds up: ceil(1001 / 2) * 2 = 1002 and likewise 602, since yuv420p needs even
        // sides.
        auto rec = start_recording(video, 24, {}, false, solid(1001, 601, 1, 2, 3));
        ASSERT_TRUE(rec.ok()) << rec.error().message;
        ASSERT_TRUE(hold_seconds(*rec, 3.0f / 24.0f).ok());
        auto result = finish_recording(std::move(*rec));
        ASSERT_TRUE(result.ok()) << result.error().message;
        EXPECT_EQ(result->find("file")->text(), video.string());
    }
    // The order carries meaning: ffmpeg applies options before "-i" to the raw input and those
    // after it to the output. That is why "-pix_fmt" stands twice, rgba for what is piped in and
    // yuv420p for what is encoded.
    const std::vector<std::string> expected = {"-y",
                                               "-hide_banner",
                                               "-loglevel",
                                               "error",
                                               "-f",
                                               "rawvideo",
                                               "-pix_fmt",
                                               "rgba",
                                               "-s",
                                               "1001x601",
                                               "-framerate",
                                               "24",
                                               "-i",
                                               "-",
                                               "-vf",
                                               "pad=ceil(iw/2)*2:ceil(ih/2)*2",
                                               "-c:v",
                                               "libx264",
                                               "-preset",
                                               "medium",
                                               "-crf",
                                               "18",
                                               "-pix_fmt",
                                               "yuv420p",
                                               "-movflags",
                                               "+faststart",
                                               "-map_metadata",
                                               "-1",
                                               "-fflags",
                                               "+bitexact",
                                               "-flags:v",
                                               "+bitexact",
                                               video.string()};
    EXPECT_EQ(lines_of(read_text(dir / "argv.txt")), expected);
    // Three frames of 1001 x 601 pixels at four bytes each are 7219212 bytes. An exact match shows
    // that rows carry no padding and that nothing but pixels goes down the pipe.
    EXPECT_EQ(read_text(dir / "bytes.txt"), std::to_string(3ull * 1001 * 601 * 4) + "\n");
    // Neither "out" nor "deep" existed before, so starting the recording has to make the video's
    // parent folders.
    EXPECT_TRUE(fs::is_directory(dir / "out/deep"));
}

TEST(Pipe, FfmpegThatFailsIsReported) {
    TempDir dir;
    EnvVar env("KALVOR_FFMPEG", fake_ffmpeg(dir.path, 1).string());
    auto rec = start_recording(dir / "v.mp4", 30, {}, false, solid(4, 4, 0, 0, 0));
    ASSERT_TRUE(rec.ok());
    // Writing the frame succeeds although the program will fail: its exit status 1 is first known
    // when finish_recording closes the pipe and waits.
    ASSERT_TRUE(write_frame(*rec).ok());
    auto result = finish_recording(std::move(*rec));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message, "ffmpeg could not write " + (dir / "v.mp4").string() + " (1)");
}

// ffmpeg that ends with status 0 but leaves the video cut short, as Debian's does on a full disk:
// the recording fails with what ffmpeg said, which still reaches this program's standard error.
TEST(Pipe, AVideoCutShortIsAFailure) {
    TempDir dir;
    const fs::path script = dir / "full-disk-ffmpeg";
    // The first 16 bytes come from a whole video. Then follows a box header that claims 0x2000 =
    // 8192 bytes of mdat, with four bytes of content, so the file ends at byte 28, far short of
    // the claim. The explicit length 8 is needed because the header holds NUL bytes, at which a
    // plain C string would stop.
    const std::string cut = whole_mp4().substr(0, 16) + std::string("\0\0\x20\0mdat", 8) + "pict";
    write_text(dir / "cut.mp4", cut);
    // The empty loop leaves the last argument, the output path, in $last. Reading all of standard
    // input first keeps the frame writer from meeting a closed pipe, so the cut file is the one
    // thing wrong.
    write_text(script, "#!/bin/sh\nfor last; do :; done\ncat > /dev/null\ncp '" + (dir / "cut.mp4").string() +
                           "' \"$last\"\necho \"Error writing trailer of $last: No space left on device\" >&2\n"
                           "echo \"Error closing file $last: No space left on device\" >&2\nexit 0\n");
    ::chmod(script.c_str(), 0755);
    EnvVar env("KALVOR_FFMPEG", script.string());
    const fs::path video = dir / "v.mp4";
    auto rec = start_recording(video, 30, {}, false, solid(4, 4, 0, 0, 0));
    ASSERT_TRUE(rec.ok());
    ASSERT_TRUE(write_frame(*rec).ok());
    ::testing::internal::CaptureStderr();
    auto result = finish_recording(std::move(*rec));
    // The script was started before the capture began, so an error stream it had simply inherited
    // would not show up here. What is caught was passed on by this program during
    // finish_recording.
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_FALSE(result.ok());
    // The message quotes the last line ffmpeg wrote, while standard error below gets both lines.
    EXPECT_EQ(result.error().message, "ffmpeg could not write " + video.string() + ": Error closing file " +
                                          video.string() + ": No space left on device");
    EXPECT_EQ(err, "Error writing trailer of " + video.string() + ": No space left on device\nError closing file " +
                       video.string() + ": No space left on device\n");

    // Without a word from ffmpeg the file itself says what is wrong.
    write_text(script, "#!/bin/sh\nfor last; do :; done\ncat > /dev/null\ncp '" + (dir / "cut.mp4").string() +
                           "' \"$last\"\n");
    rec = start_recording(video, 30, {}, false, solid(4, 4, 0, 0, 0));
    ASSERT_TRUE(rec.ok());
    ASSERT_TRUE(write_frame(*rec).ok());
    result = finish_recording(std::move(*rec));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message, "ffmpeg could not write " + video.string() +
                                          ": the file is not a whole video (the mdat box at byte 16 runs past the "
                                          "end of the file)");
}

TEST(Pipe, ProgramThatCannotStart) {
    TempDir dir;
    write_text(dir / "not-executable", "#!/bin/sh\n");
    // find_ffmpeg accepts the file because it exists; the missing execute permission shows when it
    // is started. start_recording must report that itself, not leave it to the first frame.
    EnvVar env("KALVOR_FFMPEG", (dir / "not-executable").string());
    auto rec = start_recording(dir / "v.mp4", 30, {}, false, solid(4, 4, 0, 0, 0));
    ASSERT_FALSE(rec.ok());
    EXPECT_EQ(rec.error().message, "could not start ffmpeg: Permission denied");
}

TEST(Pipe, ReaderThatWentAwayIsAMessageNotASignal) {
    TempDir dir;
    const fs::path quits = dir / "quits";
    write_text(quits, "#!/bin/sh\nexit 0\n");
    ::chmod(quits.c_str(), 0755);
    EnvVar env("KALVOR_FFMPEG", quits.string());
    // One frame is 256 x 256 x 4 = 262144 bytes, more than the usual 65536 of a Linux pipe. It
    // cannot disappear into the buffer before the script exits, so the write has to meet the
    // closed end. With SIGPIPE left at its default the test program itself would die here.
    auto rec = start_recording(dir / "v.mp4", 30, {}, false, solid(256, 256, 0, 0, 0));
    ASSERT_TRUE(rec.ok());
    Status st = done();
    // The loop ends at the first failure; the limit of 50 keeps the test finite should the writes
    // go on succeeding.
    for (int i = 0; i < 50 && st.ok(); ++i) st = write_frame(*rec);
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error().message, "ffmpeg stopped taking frames: Broken pipe");
}

// A recording dropped without finish_recording (the window closed during a run) still ends the
// video: ffmpeg sees the end of its input and is waited for.
TEST(Pipe, DroppedRecordingClosesAndWaitsForFfmpeg) {
    TempDir dir;
    const fs::path script = dir / "slow-ffmpeg";
    // wc reads until the end of its input, so the script gets past that line once the pipe is
    // closed. The pause then leaves a gap in which a recording that did not wait would be caught.
    write_text(script, "#!/bin/sh\nwc -c > /dev/null\nsleep 0.3\necho finished > '" + (dir / "done").string() + "'\n");
    ::chmod(script.c_str(), 0755);
    EnvVar env("KALVOR_FFMPEG", script.string());
    {
        auto rec = start_recording(dir / "v.mp4", 30, {}, false, solid(4, 4, 0, 0, 0));
        ASSERT_TRUE(rec.ok());
        ASSERT_TRUE(write_frame(*rec).ok());
        // The move leaves two objects to destroy at the end of the block, the filled slot and the
        // emptied original. The slot has to close the pipe and wait, and the emptied one must not
        // do so again.
        std::optional<Recording> slot = std::move(*rec);
    }
    // Had the child not been waited for, the file would appear only later.
    EXPECT_EQ(read_text(dir / "done"), "finished\n");
}

// What ffmpeg cannot write is found before it starts, so "record start" fails and not the step
// after it; a link at the name is not written through.
TEST(Pipe, ATargetThatCannotBeWrittenIsRefusedAtTheStart) {
    TempDir dir;
    EnvVar env("KALVOR_FFMPEG", fake_ffmpeg(dir.path).string());
    fs::create_directories(dir / "folder.mp4");
    write_text(dir / "elsewhere", "keep");
    // The link leads to an ordinary file that could be written, so the check has to look at the
    // link itself and not at what it points to. The "keep" read back at the end shows that the
    // target was left alone.
    fs::create_symlink(dir / "elsewhere", dir / "link.mp4");
    struct Case {
        fs::path video;
        const char* reason;
    };
    for (const Case& c : {Case{dir / "folder.mp4", "Is a directory"}, Case{dir / "link.mp4", "it is a link"},
                          Case{"/dev/full", "it is not a regular file"}}) {
        auto rec = start_recording(c.video, 30, {}, false, solid(4, 4, 0, 0, 0));
        ASSERT_FALSE(rec.ok()) << c.video;
        EXPECT_EQ(rec.error().message, "could not write " + c.video.string() + ": " + c.reason);
    }
    EXPECT_FALSE(fs::exists(dir / "argv.txt"));  // ffmpeg never ran
    EXPECT_EQ(read_text(dir / "elsewhere"), "keep");
}

// A recording stopped before any frame is no video: said so, and nothing is left that looks like
// one.
TEST(Pipe, AnEmptyRecordingIsNotAVideo) {
    // Having no frames is an error when a video or frame files were asked for. A recording without
    // output may finish empty, as the digest case in SecondsDigestAndClosingHold does.
    TempDir dir;
    EnvVar env("KALVOR_FFMPEG", fake_ffmpeg(dir.path).string());
    auto rec = start_recording(dir / "v.mp4", 30, {}, false, solid(4, 4, 0, 0, 0));
    ASSERT_TRUE(rec.ok());
    auto result = finish_recording(std::move(*rec));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message, "nothing was recorded: no frame came between record start and record stop");
    EXPECT_FALSE(fs::exists(dir / "v.mp4"));

    // The two flags are pointer and frames, so this one writes frame files. The folder made for
    // them has to be gone after the failure too.
    auto frames = start_recording(dir / "f.mp4", 30, {true, true}, false, solid(4, 4, 0, 0, 0));
    ASSERT_TRUE(frames.ok());
    result = finish_recording(std::move(*frames));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message, "nothing was recorded: no frame came between record start and record stop");
    EXPECT_FALSE(fs::exists(dir / "f_frames"));
}

// ffmpeg runs in a process group of its own, so that a Ctrl+C at the terminal reaches this
// program alone, which then finishes the video; an ffmpeg that something else ended by a signal is
// told apart from one that could not write.
TEST(Pipe, FfmpegLeadsItsOwnGroupAndASignalIsToldApart) {
    TempDir dir;
    const fs::path script = dir / "group-ffmpeg";
    // Field 5 of /proc/PID/stat is the process group. Cutting at blanks works because field 2, the
    // program's name, holds none here. After taking all its input the script ends itself with
    // SIGTERM, so the wait sees a signal and not an exit status.
    write_text(script, "#!/bin/sh\necho $$ $(cut -d' ' -f5 /proc/$$/stat) > '" + (dir / "group").string() +
                           "'\ncat > /dev/null\nkill -TERM $$\n");
    ::chmod(script.c_str(), 0755);
    EnvVar env("KALVOR_FFMPEG", script.string());
    auto rec = start_recording(dir / "v.mp4", 30, {}, false, solid(4, 4, 0, 0, 0));
    ASSERT_TRUE(rec.ok());
    ASSERT_TRUE(write_frame(*rec).ok());
    auto result = finish_recording(std::move(*rec));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message, "ffmpeg was stopped by SIGTERM before it finished " + (dir / "v.mp4").string());
    const auto ids = lines_of(read_text(dir / "group"));
    ASSERT_EQ(ids.size(), 1u);
    const auto blank = ids[0].find(' ');
    EXPECT_EQ(ids[0].substr(0, blank), ids[0].substr(blank + 1));  // its process id is its group's
}

// A video name that begins with "-" reaches ffmpeg as a file, never as an option, in the frame
// pipe and in the mix.
TEST(Pipe, ANameThatLooksLikeAnOption) {
    EXPECT_EQ(pipe_arguments(4, 4, 30, "-v.mp4").back(), "./-v.mp4");
    // An absolute path starts with a slash and cannot be taken for an option, so it is passed on
    // unchanged.
    EXPECT_EQ(pipe_arguments(4, 4, 30, "/o/-v.mp4").back(), "/o/-v.mp4");
    const std::vector<std::string> mux = mux_arguments("-v.mp4", "-v.narration.wav", "aresample=48000");
    // Positions 5 and 7 are the two input files. The last argument is the output, named after the
    // video with ".mux.mp4" in place of its ending, and it needs the same "./".
    EXPECT_EQ(mux[5], "./-v.mp4");
    EXPECT_EQ(mux[7], "./-v.narration.wav");
    EXPECT_EQ(mux.back(), "./-v.mux.mp4");
}

TEST(FrameFiles, ARunOfEqualFramesIsOneFile) {
    TempDir dir;
    const RgbaImage a = solid(6, 4, 200, 10, 10), b = solid(6, 4, 10, 200, 10);
    auto rec = start_recording(dir / "out/intro.mp4", 25, {.pointer = true, .frames = true}, false, a);
    ASSERT_TRUE(rec.ok());
    // Two frames of the first picture and one of the second make three frames but two files. At 25
    // frames a second they last 2 / 25 = 0.08 s and 1 / 25 = 0.04 s.
    ASSERT_TRUE(write_frames(*rec, 2).ok());
    set_screen_pixels(*rec, b);
    ASSERT_TRUE(write_frame(*rec).ok());
    const fs::path folder = dir / "out/intro_frames";
    EXPECT_TRUE(fs::exists(folder / "f000001.png"));
    EXPECT_TRUE(fs::exists(folder / "f000002.png"));
    EXPECT_FALSE(fs::exists(folder / "f000003.png"));
    EXPECT_EQ(rec->frames_written, 3u);
    EXPECT_EQ(rec->distinct_frames, 2u);

    auto result = finish_recording(std::move(*rec));
    ASSERT_TRUE(result.ok()) << result.error().message;
    // The last file is listed a second time without a duration because ffmpeg's concat reader may
    // otherwise not honour the last duration.
    EXPECT_EQ(read_text(folder / "frames.txt"),
              "ffconcat version 1.0\nfile 'f000001.png'\nduration 0.080000\nfile 'f000002.png'\n"
              "duration 0.040000\nfile 'f000002.png'\n");
    // In the result "frames" is 3, the length of the video, while "frames_written" is 2, the
    // number of files. The field frames_written of the recording is the former. The digest is
    // copied from the result because its value is not what this test pins.
    EXPECT_EQ(json_write(*result),
              "{\"frames\":3,\"fps\":25,\"seconds\":0.12,\"width\":6,\"height\":4,\"distinct_frames\":2,"
              "\"digest\":\"" +
                  result->find("digest")->text() + "\",\"frames_folder\":\"" + folder.string() +
                  "\",\"frames_written\":2,\"make_video\":\"ffmpeg -f concat -safe 0 -i frames.txt -vf "
                  "\\\"fps=25,pad=ceil(iw/2)*2:ceil(ih/2)*2\\\" -c:v libx264 -crf 18 -pix_fmt yuv420p -movflags "
                  "+faststart 'intro.mp4'\"}");

    auto png = read_png(folder / "f000002.png");
    ASSERT_TRUE(png.ok()) << png.error().message;
    EXPECT_EQ(png->rgba, b.rgba);
}

TEST(FrameFiles, HeldForFortyThenFifteen) {
    TempDir dir;
    auto rec = start_recording(dir / "v.mp4", 30, {.pointer = true, .frames = true}, false, solid(4, 4, 1, 1, 1));
    ASSERT_TRUE(rec.ok());
    // The runs last 40 / 30 = 1.333333 s and 15 / 30 = 0.5 s, written with six decimals.
    ASSERT_TRUE(write_frames(*rec, 40).ok());
    set_screen_pixels(*rec, solid(4, 4, 9, 9, 9));
    ASSERT_TRUE(write_frames(*rec, 15).ok());
    ASSERT_TRUE(finish_recording(std::move(*rec)).ok());
    EXPECT_EQ(read_text(dir / "v_frames/frames.txt"),
              "ffconcat version 1.0\nfile 'f000001.png'\nduration 1.333333\nfile 'f000002.png'\nduration "
              "0.500000\nfile 'f000002.png'\n");
}

// The frame list is written before the side files, so that their failure cannot make every frame
// file useless.
TEST(FrameFiles, ListIsWrittenEvenWhenTheSideFilesFail) {
    TempDir dir;
    auto rec = start_recording(dir / "v.mp4", 30, {.pointer = true, .frames = true}, false, solid(4, 4, 1, 1, 1));
    ASSERT_TRUE(rec.ok());
    ASSERT_TRUE(write_frames(*rec, 3).ok());
    FinishHooks hooks;
    // This hook fails without touching the disk, so its message must come back unchanged as the
    // failure of finish_recording, with the list of 3 / 30 = 0.1 s already in place.
    hooks.side_files = [](const Recording&, const fs::path&, quorin::JsonValue&) -> Status {
        return Failure{"could not write v.srt: No space left on device"};
    };
    auto result = finish_recording(std::move(*rec), hooks);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message, "could not write v.srt: No space left on device");
    EXPECT_EQ(read_text(dir / "v_frames/frames.txt"),
              "ffconcat version 1.0\nfile 'f000001.png'\nduration 0.100000\nfile 'f000001.png'\n");
}

TEST(FrameFiles, DroppedRecordingStillWritesItsList) {
    TempDir dir;
    {
        auto rec = start_recording(dir / "v.mp4", 10, {.pointer = true, .frames = true}, false, solid(4, 4, 1, 1, 1));
        ASSERT_TRUE(rec.ok());
        ASSERT_TRUE(write_frames(*rec, 5).ok());
    }
    // finish_recording was never called, so the list comes from the end of the recording's life: 5
    // frames at 10 a second are 0.5 s.
    EXPECT_EQ(read_text(dir / "v_frames/frames.txt"),
              "ffconcat version 1.0\nfile 'f000001.png'\nduration 0.500000\nfile 'f000001.png'\n");
}

TEST(FrameFiles, FolderThatCannotBeMade) {
    TempDir dir;
    write_text(dir / "v_frames", "a file in the way");
    auto rec = start_recording(dir / "v.mp4", 30, {.pointer = true, .frames = true}, false, solid(4, 4, 0, 0, 0));
    ASSERT_FALSE(rec.ok());
    // rfind with position 0 tests for a beginning. The system's own reason follows the colon and
    // is left open.
    EXPECT_EQ(rec.error().message.rfind("could not make " + (dir / "v_frames").string() + ": ", 0), 0u)
        << rec.error().message;
}

TEST(FrameFiles, AFrameThatCannotBeWrittenIsNotCounted) {
    TempDir dir;
    auto rec = start_recording(dir / "v.mp4", 30, {.pointer = true, .frames = true}, false, solid(4, 4, 0, 0, 0));
    ASSERT_TRUE(rec.ok());
    // This has to come after start_recording, which makes the frames folder, and before the first
    // frame, which takes this name.
    fs::create_directory(dir / "v_frames/f000001.png");  // a folder where the file should go
    const Status st = write_frame(*rec);
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error().message, "could not write f000001.png: Is a directory");
    // A failed write leaves the counters and the cache as they were. A filled cache could let the
    // next equal frame pass as a repeat of a file that does not exist.
    EXPECT_EQ(rec->frames_written, 0u);
    EXPECT_EQ(rec->distinct_frames, 0u);
    EXPECT_FALSE(rec->cache.has_value());
}

TEST(Hold, FrameCountsRoundHalvesAway) {
    struct Case {
        float seconds;
        std::uint32_t fps;
        std::uint64_t frames;
    } cases[] = {{-1, 30, 0}, {0, 30, 0}, {0.016f, 30, 0}, {0.017f, 30, 1}, {2, 30, 60}, {0.5f, 1, 1}, {1.5f, 30, 45}};
    for (const auto& c : cases) {
        Recording rec = nowhere(c.fps);
        ASSERT_TRUE(hold_seconds(rec, c.seconds).ok());
        EXPECT_EQ(rec.frames_written, c.frames) << c.seconds << " s at " << c.fps;
    }
}

TEST(Hold, NoOutputStillCountsAndDigests) {
    Recording rec = nowhere();
    ASSERT_TRUE(hold_seconds(rec, 1).ok());
    EXPECT_EQ(rec.frames_written, 30u);
    EXPECT_EQ(rec.distinct_frames, 1u);
    EXPECT_NE(rec.digest, 0xcbf29ce484222325ull);
    auto result = finish_recording(std::move(rec));
    ASSERT_TRUE(result.ok());
    // Without output the result names neither a file nor a frames folder. Whole seconds keep their
    // decimal, "1.0".
    EXPECT_EQ(json_write(*result),
              "{\"frames\":30,\"fps\":30,\"seconds\":1.0,\"width\":8,\"height\":6,"
              "\"distinct_frames\":1,\"digest\":\"" +
                  result->find("digest")->text() + "\"}");
}

TEST(Hold, ANewPictureIsComposedAfreshButNotDistinct) {
    Recording rec = nowhere();
    ASSERT_TRUE(write_frame(rec).ok());
    const std::string first_key = rec.cache->key;
    // The pixels are the same as before, but setting a picture changes the cache key, so the frame
    // is composed again. Whether it is distinct is judged by the composed pixels, so the count
    // stays 1 until red changes from 10 to 11.
    set_screen_pixels(rec, solid(8, 6, 10, 20, 30));
    ASSERT_TRUE(write_frame(rec).ok());
    EXPECT_NE(rec.cache->key, first_key);
    EXPECT_EQ(rec.distinct_frames, 1u);
    set_screen_pixels(rec, solid(8, 6, 11, 20, 30));
    ASSERT_TRUE(write_frame(rec).ok());
    EXPECT_EQ(rec.distinct_frames, 2u);
}

TEST(Hold, PicturesAreMadeOpaqueAndResizedToTheVideo) {
    // The last argument is the alpha, 7 here and 0 below. Both become 255, so a see-through window
    // capture cannot reach the video.
    Recording rec = nowhere(30, solid(4, 2, 100, 100, 100, 7));
    EXPECT_EQ(rec.captured.rgba[3], 255);
    set_screen_pixels(rec, solid(8, 4, 50, 60, 70, 0));  // the window grew
    const auto frame = base_frame(rec);
    // The video keeps the 4 x 2 size it was started with; the 8 x 4 picture is scaled down to it,
    // giving 32 bytes.
    ASSERT_EQ(frame.size(), 4u * 2 * 4);
    for (std::size_t i = 0; i < frame.size(); i += 4) {
        EXPECT_EQ(frame[i], 50);
        EXPECT_EQ(frame[i + 2], 70);
        EXPECT_EQ(frame[i + 3], 255);
    }
    RgbaImage cut = solid(8, 4, 1, 1, 1);
    // An 8 x 4 picture needs 128 bytes. One with 10 is dropped whole and the previous picture
    // stays, since reading it by its stated size would run past its end.
    cut.rgba.resize(10);
    set_screen_pixels(rec, cut);  // ignored
    EXPECT_EQ(rec.captured.width, 8u);
    EXPECT_EQ(rec.captured.rgba[0], 50);
}

TEST(BaseFrame, ZoomSamplesBilinearly) {
    // Source 4x1: red 0, 100, 200, 255. Output 2x1 through the zoom (0.25, 0, 0.5, 1): columns
    // (x + 0.5) * 1 + 1 - 0.5 = 1 and 2, so the output is the source's middle pixels.
    RgbaImage src = solid(4, 1, 0, 0, 0);
    const std::uint8_t reds[] = {0, 100, 200, 255};
    for (int i = 0; i < 4; ++i) src.rgba[i * 4] = reds[i];
    // Starting with 2 x 1 fixes the output size; the 4 x 1 source set afterwards changes only what
    // is sampled.
    Recording rec = nowhere(30, solid(2, 1, 0, 0, 0));
    set_screen_pixels(rec, src);
    // The zoom is given in fractions of the source: it starts at 0.25 * 4 = column 1 and spans 0.5
    // * 4 = 2 columns, one for each output pixel.
    rec.zoom = FracRect{0.25f, 0, 0.5f, 1};
    auto f = base_frame(rec);
    EXPECT_EQ(f[0], 100);
    EXPECT_EQ(f[4], 200);
    // The whole source onto 2 pixels: columns 0.5 * 2 - 0.5 = 0.5 and 2.5 blend halves:
    // 50 + 0.5 -> 50, 227.5 + 0.5 -> 228.
    rec.zoom = FracRect{0, 0, 1, 1};
    f = base_frame(rec);
    EXPECT_EQ(f[0], 50);
    EXPECT_EQ(f[4], 228);
}

TEST(Chapter, WaitsForTheNarrationAndSkipsBlankTitles) {
    Recording rec = nowhere();
    // Speech is still running until frame 12. start_chapter first writes frames up to that mark,
    // so even the blank title costs 12 frames though it adds no chapter.
    rec.narration_mark = 12;
    ASSERT_TRUE(start_chapter(rec, "   ").ok());
    EXPECT_EQ(rec.frames_written, 12u);
    EXPECT_TRUE(rec.chapters.empty());
    ASSERT_TRUE(hold_seconds(rec, 0.1f).ok());
    ASSERT_TRUE(start_chapter(rec, "  Priors \t").ok());
    ASSERT_EQ(rec.chapters.size(), 1u);
    // The mark at 12 is already passed, so nothing more is waited for: 12 frames plus 0.1 * 30 = 3
    // held ones put the chapter at frame 15.
    EXPECT_EQ(rec.chapters[0].frame, 15u);
    EXPECT_EQ(rec.chapters[0].title, "Priors");
}

TEST(Finish, SecondsDigestAndClosingHold) {
    {
        Recording rec = nowhere();
        ASSERT_TRUE(write_frames(rec, 150).ok());
        EXPECT_EQ(json_write(*finish_recording(std::move(rec))->find("seconds")), "5.0");
    }
    {
        Recording rec = nowhere();
        ASSERT_TRUE(write_frames(rec, 100).ok());
        // 100 / 30 is rounded to three decimals.
        EXPECT_EQ(json_write(*finish_recording(std::move(rec))->find("seconds")), "3.333");
    }
    {
        Recording rec = nowhere();
        ASSERT_TRUE(write_frames(rec, 120).ok());
        rec.caption = CaptionOverlay{};
        // The caption runs until frame 180 and 120 are written, so finishing adds 60 frames to let
        // it end instead of cutting it off.
        rec.caption->first = 90;
        rec.caption->end = 180;
        rec.narration_mark = 100;  // below the frames written: adds nothing
        auto result = finish_recording(std::move(rec));
        EXPECT_EQ(json_write(*result->find("frames")), "180");
    }
    {
        Recording rec = nowhere();
        // No frame is written, so the digest stays as set. It is given as text of 16 hexadecimal
        // digits with leading zeros, because many JSON readers cannot hold a 64-bit number
        // exactly.
        rec.digest = 255;
        EXPECT_EQ(finish_recording(std::move(rec))->find("digest")->text(), "00000000000000ff");
    }
}

TEST(Finish, Commands) {
    // The command is meant to be run inside the frames folder, so it names frames.txt and the
    // video without their folders. mux_command below keeps the full paths of its inputs.
    EXPECT_EQ(make_video_command(30, "out/intro.mp4"),
              "ffmpeg -f concat -safe 0 -i frames.txt -vf \"fps=30,pad=ceil(iw/2)*2:ceil(ih/2)*2\" -c:v libx264 -crf "
              "18 -pix_fmt yuv420p -movflags +faststart 'intro.mp4'");
    EXPECT_EQ(make_video_command(30, "out/").substr(make_video_command(30, "out/").size() - 11), "'video.mp4'");
    EXPECT_EQ(mux_command("out/intro.mp4", "out/intro.narration.wav"),
              "ffmpeg -i 'out/intro.mp4' -i 'out/intro.narration.wav' -map 0:v -map 1:a -c:v copy -af "
              "loudnorm=I=-16:TP=-1.5:LRA=11,aresample=48000 -c:a aac -b:a 160k -ac 2 -shortest narrated.mp4");
    EXPECT_EQ(json_write(file_result("a/b.png")), "{\"file\":\"a/b.png\"}");
}

// File names pasted into a shell stay one word, whatever they hold.
TEST(Finish, CommandsQuoteNamesForTheShell) {
    const std::string nasty = "it's \"$(rm -rf x)\" `id` $HOME.mp4";
    // Inside single quotes the shell leaves $, backquotes and double quotes alone. Just the single
    // quote needs care: the word is closed, an escaped quote is added and the word is opened
    // again.
    const std::string quoted = "'it'\\''s \"$(rm -rf x)\" `id` $HOME.mp4'";
    const std::string make = make_video_command(30, "out/" + nasty);
    EXPECT_EQ(make.substr(make.size() - quoted.size()), quoted);
    // The lengths are 10 for "ffmpeg -i ", then the quoted name, then 14 for " -i './-t.wav'".
    // Quoting does not stop a leading "-" from being read as an option, hence the "./".
    EXPECT_EQ(mux_command(nasty, "-t.wav").substr(0, 10 + quoted.size() + 14),
              "ffmpeg -i " + quoted + " -i './-t.wav'");
    const std::string dash = make_video_command(30, "out/-y.mp4");
    EXPECT_EQ(dash.substr(dash.size() - 11), " './-y.mp4'");
    // What the shell makes of it: the name comes back as it was.
    TempDir dir;
    const std::string out = (dir / "echoed").string();
    // The name is an argument of printf and not its format, and no line end is added, so the file
    // must hold exactly the bytes of the name.
    const std::string cmd = "printf %s " + shell_quote(nasty) + " > " + shell_quote(out);
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(read_text(out), nasty);
}

TEST(Finish, FramesNoteOnlyWhenFfmpegIsMissing) {
    TempDir dir;
    EnvVar env("KALVOR_FFMPEG", std::nullopt);
    EnvVar path("PATH", dir.path.string());  // no ffmpeg anywhere
    // A missing ffmpeg does not fail the start: the recording falls back to frame files, and the
    // note tells the user why there is no video.
    auto rec = start_recording(dir / "missing.mp4", 10, {}, false, solid(4, 4, 0, 0, 0));
    ASSERT_TRUE(rec.ok());
    ASSERT_TRUE(write_frames(*rec, 2).ok());
    auto result = finish_recording(std::move(*rec));
    ASSERT_TRUE(result.ok()) << result.error().message;
    ASSERT_NE(result->find("note"), nullptr);
    EXPECT_EQ(result->find("note")->text(),
              "ffmpeg was not found: the frames and frames.txt are written; run make_video in that folder");
    // Frames asked for: nothing was missing, so no note.
    auto asked = start_recording(dir / "asked.mp4", 10, {.pointer = true, .frames = true}, false, solid(4, 4, 0, 0, 0));
    ASSERT_TRUE(asked.ok());
    ASSERT_TRUE(write_frame(*asked).ok());
    auto asked_result = finish_recording(std::move(*asked));
    ASSERT_TRUE(asked_result.ok());
    EXPECT_EQ(asked_result->find("note"), nullptr);
    // The byte 0xff is not valid UTF-8, which JSON text has to be, so it is replaced by U+FFFD,
    // the bytes ef bf bd. The name in the result can therefore differ from the one on disk.
    EXPECT_EQ(json_write(file_result(std::string("x\xff.png"))), "{\"file\":\"x\xef\xbf\xbd.png\"}");
}

TEST(Start, RefusesAPictureWithoutPixels) {
    RgbaImage cut = solid(4, 4, 0, 0, 0);
    // Four bytes are one pixel of the 16 that the size promises. The picture is refused even
    // though this recording has no output.
    cut.rgba.resize(4);
    auto rec = start_recording("", 30, {}, false, cut);
    ASSERT_FALSE(rec.ok());
    EXPECT_EQ(rec.error().message, "the picture has no pixels");
}

}  // namespace
}  // namespace kalvor::recording
