/*
 * Pictures are written as PNG files to a temporary folder and read back, to check that pixels
 * survive, that failures come back as errors with a message, and that a link at the target is
 * replaced. Each test makes its own Folder, which removes itself at the end, and takes its picture
 * from two_by_one.
 */
#include "automation/picture.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kalvor {
namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path path;
    Folder() {
        // mkdtemp writes the unique name over the six X's in place, so it needs a string of its
        // own that can be changed.
        std::string t = (fs::temp_directory_path() / "kalvor-png-XXXXXX").string();
        path = ::mkdtemp(t.data());
    }
    ~Folder() {
        // With an error code remove_all reports a failure instead of throwing out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

RgbaImage two_by_one() {
    RgbaImage img;
    img.width = 2;
    img.height = 1;
    // Four bytes to a pixel, eight in all. The second pixel is partly transparent, so a lost or
    // multiplied-in alpha would show.
    img.rgba = {255, 0, 0, 255, 0, 128, 255, 64};
    return img;
}

TEST(Png, RoundTripKeepsEveryByte) {
    Folder dir;
    ASSERT_TRUE(write_png(dir.path / "a.png", two_by_one()).ok());
    auto back = read_png(dir.path / "a.png");
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_EQ(back->width, 2u);
    EXPECT_EQ(back->height, 1u);
    EXPECT_EQ(back->rgba, two_by_one().rgba);
}

TEST(Png, Failures) {
    Folder dir;
    auto missing_folder = write_png(dir.path / "no/a.png", two_by_one());
    ASSERT_FALSE(missing_folder.ok());
    EXPECT_EQ(missing_folder.error().message, "No such file or directory");

    RgbaImage cut = two_by_one();
    // Five bytes where 2 x 1 pixels need eight: a buffer that does not fit the size is refused.
    cut.rgba.resize(5);
    EXPECT_EQ(write_png(dir.path / "cut.png", cut).error().message, "the picture has no pixels");

    std::ofstream(dir.path / "not.png") << "not a picture";
    EXPECT_FALSE(read_png(dir.path / "not.png").ok());
    EXPECT_FALSE(read_png(dir.path / "none.png").ok());
}

// A link planted where the picture goes is replaced, not followed, so nothing else is overwritten.
TEST(Png, LinkInThePlaceIsNotFollowed) {
    Folder dir;
    std::ofstream(dir.path / "precious.txt") << "keep";
    fs::create_symlink(dir.path / "precious.txt", dir.path / "shot.png");
    EXPECT_TRUE(write_png(dir.path / "shot.png", two_by_one()).ok());
    EXPECT_FALSE(fs::is_symlink(dir.path / "shot.png"));
    EXPECT_TRUE(read_png(dir.path / "shot.png").ok());
    std::ifstream in(dir.path / "precious.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "keep");
}

}  // namespace
}  // namespace kalvor
