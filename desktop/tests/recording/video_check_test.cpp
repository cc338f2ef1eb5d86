// Whether a video that ffmpeg left is whole: the box walk over files built box by box, and the
// verdict on a finished video from the file and what ffmpeg printed.
#include "recording/video_check.hpp"

#include <gtest/gtest.h>

#include "recording_test_util.hpp"

namespace kalvor::recording {
namespace {

using namespace testing;

std::string be32(std::uint64_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
// A box whose length field says `length` (its real length when none is given).
std::string box(const std::string& type, const std::string& body, std::optional<std::uint32_t> length = {}) {
    return be32(length.value_or(static_cast<std::uint32_t>(8 + body.size()))) + type + body;
}
std::string ftyp() { return box("ftyp", std::string("isom\0\0\2\0", 8)); }

std::optional<std::string> problem_of(const std::string& bytes) {
    return mp4_problem(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

TEST(VideoCheck, TopLevelBoxes) {
    const std::string moov = box("moov", "index"), mdat = box("mdat", "pictures");
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<std::string> problem;
    };
    const std::vector<Case> cases = {
        {"index first (faststart)", ftyp() + moov + mdat, std::nullopt},
        {"index last", ftyp() + box("free", "") + mdat + moov, std::nullopt},
        {"64-bit length", ftyp() + moov + be32(1) + "mdat" + be32(0) + be32(20) + "pict", std::nullopt},
        {"last box to the end", ftyp() + moov + be32(0) + "mdat" + "pictures", std::nullopt},
        {"empty", "", "it is empty"},
        // What a full disk left: the pictures' box never got its index after it, and its length
        // was patched in while the last bytes were not written.
        {"no index", ftyp() + box("free", "") + mdat, "it has no moov box"},
        {"no pictures", ftyp() + moov, "it has no mdat box"},
        {"cut inside the pictures", ftyp() + moov + box("mdat", "pict", 500), "the mdat box at byte 29 runs past the end of the file"},
        {"cut inside the index", ftyp() + mdat + box("moov", "ind", 400), "the moov box at byte 32 runs past the end of the file"},
        {"cut inside a header", ftyp() + moov + mdat + std::string(3, '\0'), "it ends inside a box header at byte 45"},
        {"cut inside a 64-bit header", ftyp() + moov + be32(1) + "mdat" + be32(0), "it ends inside a box header at byte 29"},
        {"garbage after the boxes", ftyp() + moov + mdat + std::string("\xe0\xa4\x04\xb1\x01\x02\x03\x04", 8),
         "the box at byte 45 runs past the end of the file"},
        {"a length under its header", ftyp() + box("moov", "", 4) + mdat, "the moov box at byte 16 is shorter than its header"},
        {"a 64-bit length under its header", ftyp() + be32(1) + "moov" + be32(0) + be32(12) + mdat,
         "the moov box at byte 16 is shorter than its header"},
    };
    for (const Case& c : cases) EXPECT_EQ(problem_of(c.bytes), c.problem) << c.name;
}

TEST(VideoCheck, FamilyByNameOrFirstBox) {
    const std::string head = ftyp().substr(0, 8);
    const auto first = std::span(reinterpret_cast<const std::uint8_t*>(head.data()), head.size());
    EXPECT_TRUE(is_mp4_family("v.mp4", {}));
    EXPECT_TRUE(is_mp4_family("V.MOV", {}));
    EXPECT_TRUE(is_mp4_family("a/b.m4v", {}));
    EXPECT_TRUE(is_mp4_family("film.bin", first));
    EXPECT_FALSE(is_mp4_family("film.mkv", {}));
    EXPECT_FALSE(is_mp4_family("mp4", {}));
}

// The verdict on a video that ffmpeg ended with status 0: the MP4 family by its boxes alone (what
// ffmpeg printed only gives the reason), other formats by what ffmpeg printed and by being empty.
TEST(VideoCheck, UnfinishedVideo) {
    TempDir dir;
    const std::string cut = ftyp() + box("mdat", "pict", 9000);
    const std::string full_disk = "Error writing trailer of v.mp4: No space left on device\n"
                                  "Error closing file v.mp4: No space left on device\n";
    struct Case {
        const char* name;
        std::string file;
        std::string bytes;
        std::string said;
        std::optional<std::string> why;
    };
    const std::vector<Case> cases = {
        {"whole", "a.mp4", whole_mp4(), "", std::nullopt},
        {"whole, with a message", "b.mp4", whole_mp4(), "[mp4 @ 0x1] something odd\n", std::nullopt},
        {"cut, ffmpeg said why", "c.mp4", cut, full_disk, "Error closing file v.mp4: No space left on device"},
        {"cut, ffmpeg said nothing", "d.mp4", cut, " \n",
         "the file is not a whole video (the mdat box at byte 16 runs past the end of the file)"},
        {"empty", "e.mp4", "", "", "the file is not a whole video (it is empty)"},
        {"another format", "f.mkv", "\x1a\x45\xdf\xa3 matroska", "", std::nullopt},
        {"another format, ffmpeg said why", "g.mkv", "\x1a\x45\xdf\xa3 matroska", full_disk,
         "Error closing file v.mp4: No space left on device"},
        {"another format, empty", "h.mkv", "", "", "the file is not a whole video (it is empty)"},
    };
    for (const Case& c : cases) {
        write_text(dir / c.file, c.bytes);
        EXPECT_EQ(unfinished_video(dir / c.file, c.said), c.why) << c.name;
    }
    EXPECT_EQ(unfinished_video(dir / "missing.mp4", ""),
              "the file is not a whole video (it cannot be read: No such file or directory)");
    EXPECT_EQ(unfinished_video(dir.path, ""), "the file is not a whole video (it is not a regular file)");
}

}  // namespace
}  // namespace kalvor::recording
