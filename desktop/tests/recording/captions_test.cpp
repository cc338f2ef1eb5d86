/*
 * Checks captions and title cards at two levels: the SVG text they are laid out in, and what they
 * do to a recording's frame counts, cues and pixels. Text is measured, wrapped and escaped on its
 * way into an SVG, which is then rasterized and laid over the frames. Time is counted in frames
 * written, so the tests call hold_seconds to move a recording on. A new caption or card may first
 * write the frames that earlier ones are still owed, and many expected counts come from that.
 */
#include "recording/captions.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "recording/overlays.hpp"
#include "recording_test_util.hpp"
#include "text_count.hpp"

namespace kalvor::recording {
namespace {

using namespace testing;

// The empty path is enough for tests that look at counters, cues and layouts and read no frame
// files back. The recording is moved out of the result, so the caller owns it and can set its
// fields directly.
Recording blank(std::uint32_t w, std::uint32_t h, std::uint32_t fps = 30) {
    auto rec = start_recording("", fps, {}, false, solid(w, h, 40, 40, 40));
    EXPECT_TRUE(rec.ok());
    return std::move(*rec);
}

TEST(SvgText, EscapedForSvg) {
    EXPECT_EQ(escape_svg_text("a < b & \"c\" > d"), "a &lt; b &amp; &quot;c&quot; &gt; d");
    // Escaping twice is not the same as escaping once: an ampersand that already begins an entity
    // is escaped again, so such text is drawn letter by letter as it was typed.
    EXPECT_EQ(escape_svg_text("&lt;"), "&amp;lt;");
}

TEST(SvgText, MeasuredWithTheBuiltInFaces) {
    EXPECT_EQ(measure_text("   ", 34, false), 0);
    const float regular = measure_text("Posterior mean", 34, false);
    const float bold = measure_text("Posterior mean", 34, true);
    // Liberation Sans advances: about 0.5 em a character for this text.
    EXPECT_GT(regular, 180);
    // 14 characters at half of 34 make 238, which lies between the two bounds.
    EXPECT_LT(regular, 260);
    EXPECT_GT(bold, regular);
    EXPECT_NEAR(measure_text("Posterior mean", 68, false), 2 * regular, 2);
}

TEST(SvgText, WrapsWhereTheDrawnTextWouldOverflow) {
    // Tabs and runs of spaces count as one break and the ends are trimmed, so a line can differ
    // from the input.
    EXPECT_EQ(wrap_text("  one  two\tthree ", 10000, 34, false), (std::vector<std::string>{"one two three"}));
    EXPECT_EQ(wrap_text("one two three", 1, 34, false), (std::vector<std::string>{"one", "two", "three"}));
    // The limit comes from the measuring function itself, so the test does not depend on exact
    // glyph advances. The extra half pixel keeps the fit from hanging on float rounding.
    const float two = measure_text("one two", 34, false);
    EXPECT_EQ(wrap_text("one two three", two + 0.5f, 34, false), (std::vector<std::string>{"one two", "three"}));
    EXPECT_TRUE(wrap_text(" \n ", 100, 34, false).empty());
    // A word wider than the line stays whole.
    EXPECT_EQ(wrap_text("Supercalifragilisticexpialidocious", 50, 70, true).size(), 1u);
}

TEST(SvgText, RasterizedAtOneToOne) {
    auto pic = rasterize_svg(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"4\"><rect x=\"5\" width=\"5\" height=\"4\" "
        "fill=\"#ff0000\"/></svg>",
        10, 4);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->width, 10u);
    EXPECT_EQ(pic->rgba[3], 0);          // left half transparent
    // Pixels are four bytes each in row order, so column 5 of the top row starts at byte 20 and
    // its alpha is byte 23.
    EXPECT_EQ(pic->rgba[(5) * 4], 255);  // right half red
    EXPECT_EQ(pic->rgba[(5) * 4 + 3], 255);
    EXPECT_FALSE(rasterize_svg("<svg", 10, 4));                                       // not SVG
    // Four rows of 2^29 pixels at four bytes each would take 8 GiB.
    EXPECT_FALSE(rasterize_svg("<svg/>", 1u << 29, 4));                               // too wide
    EXPECT_TRUE(rasterize_svg("<svg xmlns=\"http://www.w3.org/2000/svg\"/>", 0, 0));  // 0 counts as 1
}

TEST(Caption, GeometryFollowsTheFrameHeight) {
    // Sizes scale with height / 1080 and are rounded one by one, so the band is the sum of rounded
    // parts: at 480 the insets of 8 above and below and a line of 20 give 36. The lower position
    // leaves 54 of 1080 or 24 of 480 under the band, 5 % both times.
    struct Case {
        std::uint32_t w, h;
        const char* font;
        const char* radius;
        const char* border;
        std::uint32_t box_height;
        float lower, upper;
    } cases[] = {
        // 34, insets 30 and 18, line 44, radius 14, border 2: 36 + 44 = 80 high.
        {1920, 1080, "font-size=\"34\"", "rx=\"14\"", "stroke-width=\"2\"", 80, 1080 - 80 - 54, 65},
        // 34 * 0.444 = 15.1 -> 15, insets 13 and 8, line 19.5 -> 20, radius 6, border 1.
        {854, 480, "font-size=\"15\"", "rx=\"6\"", "stroke-width=\"1\"", 36, 480 - 36 - 24, 29},
    };
    for (const auto& c : cases) {
        const CaptionLayout layout = caption_layout("The posterior mean is 0.42", c.w, c.h);
        EXPECT_EQ(layout.lines.size(), 1u);
        EXPECT_EQ(layout.height, c.box_height) << c.h;
        EXPECT_NE(layout.svg.find(c.font), std::string::npos) << layout.svg;
        EXPECT_NE(layout.svg.find(c.radius), std::string::npos) << layout.svg;
        EXPECT_NE(layout.svg.find(c.border), std::string::npos) << layout.svg;
        EXPECT_NE(layout.svg.find("fill=\"#0b0b10\" fill-opacity=\"0.86\" stroke=\"#f0347a\" stroke-opacity=\"0.55\""),
                  std::string::npos);

        Recording rec = blank(c.w, c.h);
        ASSERT_TRUE(show_caption(rec, "The posterior mean is 0.42", 2).ok());
        ASSERT_TRUE(rec.caption);
        EXPECT_EQ(rec.caption->picture.height, c.box_height);
        EXPECT_EQ(rec.caption->left, static_cast<std::int32_t>(std::round((c.w - layout.width) / 2.0)));
        EXPECT_EQ(rec.caption->lower, c.lower);
        EXPECT_EQ(rec.caption->upper, c.upper);
    }
}

TEST(Caption, TextPositionsHaveOneDecimal) {
    const CaptionLayout layout = caption_layout("x", 1920, 1080);
    // Baseline 34 * 0.98 + 18 = 51.32 -> 51.3.
    EXPECT_NE(layout.svg.find("y=\"51.3\""), std::string::npos) << layout.svg;
    // A width of 400 forces the wrap while the height of 1080 keeps the font at 34 and the line
    // step at 44, so the second baseline is 51.32 + 44 = 95.32.
    const CaptionLayout two =
        caption_layout("a long caption that must wrap onto a second line because it is wide", 400, 1080);
    EXPECT_GT(two.lines.size(), 1u);
    EXPECT_NE(two.svg.find("y=\"95.3\""), std::string::npos) << two.svg;  // + 44
}

TEST(Caption, TimingCuesAndBlanks) {
    Recording rec = blank(320, 180);
    ASSERT_TRUE(show_caption(rec, "  first one ", 2).ok());
    EXPECT_EQ(rec.caption->first, 0u);
    // The end is exclusive: 2 s at 30 frames a second fill frames 0 to 59.
    EXPECT_EQ(rec.caption->end, 60u);
    // Ten frames are written here, so the first caption still has 50 to go when the next one
    // arrives.
    ASSERT_TRUE(hold_seconds(rec, 10.0f / 30).ok());
    // The next caption lets this one run to its end first.
    ASSERT_TRUE(show_caption(rec, "second", 0).ok());
    EXPECT_EQ(rec.frames_written, 60u);
    EXPECT_EQ(rec.caption->end, 61u);  // 0 s lasts one frame
    // Blanks only end the caption on screen.
    ASSERT_TRUE(show_caption(rec, " \t ", 5).ok());
    // The single frame of the second caption is written before it goes, and the 5 s passed with
    // the blank text add nothing.
    EXPECT_EQ(rec.frames_written, 61u);
    EXPECT_FALSE(rec.caption);
    ASSERT_EQ(rec.caption_cues.size(), 2u);
    EXPECT_EQ(rec.caption_cues[0].text, "first one");
    EXPECT_EQ(rec.caption_cues[0].end, 60u);
    EXPECT_EQ(rec.caption_cues[1].first, 60u);
}

TEST(Caption, ShowsMarkupCharactersAsTheyAre) {
    Recording rec = blank(640, 360);
    ASSERT_TRUE(show_caption(rec, "a < b & c > d", 1).ok());
    EXPECT_EQ(rec.caption_cues.back().text, "a < b & c > d");
    const CaptionLayout layout = caption_layout("a < b & c > d", 640, 360);
    EXPECT_NE(layout.svg.find(">a &lt; b &amp; c &gt; d</text>"), std::string::npos);
    // Text was drawn: some pixel of the band is white.
    bool white = false;
    // The border colour has a red of 0xf0 = 240, so the strict comparison keeps it from passing
    // for white text.
    for (std::size_t i = 0; i < rec.caption->picture.rgba.size(); i += 4)
        white = white || (rec.caption->picture.rgba[i] > 240 && rec.caption->picture.rgba[i + 3] > 240);
    EXPECT_TRUE(white);
}

TEST(TitleCard, SvgLayout) {
    const std::string with_line = title_card_svg("Credible intervals", "Beta posteriors", 1920, 1080, true);
    // rfind from position 0 is a starts-with test. The background has to come first, as SVG paints
    // in document order and a later one would cover the text.
    EXPECT_EQ(with_line.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1920\" height=\"1080\"><rect "
                              "width=\"1920\" height=\"1080\" fill=\"#0b0b10\"/>",
                              0),
              0u);
    EXPECT_NE(with_line.find("font-size=\"70\" font-weight=\"700\" fill=\"#eeedf3\">Credible intervals</text>"),
              std::string::npos);
    // The accent bar: 120 x 6 at x 900, radius 3; y = y0 + 82.6 + 14 = 551 with y0 = (1080 - 82.6 - 48.6 - 40) / 2.
    EXPECT_NE(with_line.find("<rect x=\"900.0\" y=\"551.0\" width=\"120.0\" height=\"6.0\" rx=\"3.0\" "
                             "fill=\"#f0347a\"/>"),
              std::string::npos)
        << with_line;
    EXPECT_NE(with_line.find("font-size=\"36\" fill=\"#a4a1ad\">Beta posteriors</text>"), std::string::npos);

    const std::string alone = title_card_svg("Credible intervals", "", 1920, 1080, false);
    EXPECT_EQ(count_of(alone, "<rect"), 1u);  // no accent bar
    EXPECT_NE(alone.find("fill=\"#f6f4ef\""), std::string::npos);
    // Centred alone: y0 = (1080 - 82.6) / 2 = 498.7, baseline + 66.5 = 565.2.
    EXPECT_NE(alone.find("y=\"565.2\""), std::string::npos) << alone;
}

// The fade takes 15 of 90 frames, 1 of 3 and 10 of 30 for the three cards below, so a short card
// still spends most of its time fully shown.
TEST(TitleCard, FramesFadeIn) {
    TempDir dir;
    auto rec = start_recording(dir / "v.mp4", 30, {.pointer = true, .frames = true}, false, solid(64, 36, 255, 0, 0));
    ASSERT_TRUE(rec.ok());
    // At the very start the card fades in from black: 3 s is 90 frames, 15 of them fading in.
    ASSERT_TRUE(title_card(*rec, "Intro", "", 3, std::string("Start")).ok());
    EXPECT_EQ(rec->frames_written, 90u);
    // The 75 held frames repeat the last fade frame, so they count as written but not as distinct.
    EXPECT_EQ(rec->distinct_frames, 15u);  // 1/15 ... 15/15, then the card held
    ASSERT_EQ(rec->chapters.size(), 1u);
    EXPECT_EQ(rec->chapters[0].frame, 0u);
    ASSERT_TRUE(rec->fade);
    EXPECT_EQ(rec->fade->start, 90u);
    auto first = read_png(dir / "v_frames/f000001.png");
    ASSERT_TRUE(first.ok());
    EXPECT_NEAR(first->rgba[0], 246 / 15.0, 1.0);  // #f6f4ef at 1/15 over black
    EXPECT_NEAR(first->rgba[2], 239 / 15.0, 1.0);

    // Later one fades in from the window; 0.1 s is 3 frames with K = 1: all show the card.
    set_screen_pixels(*rec, solid(64, 36, 255, 0, 0));
    ASSERT_TRUE(hold_seconds(*rec, 1).ok());  // the first card dissolves into the red window
    const std::uint64_t before = rec->distinct_frames;
    // The ring would last to frame 1000 and the click is fresh, so both would still be drawn if
    // the card did not clear them.
    rec->ring = HighlightRing{{0, 0, 1, 1}, 0, 1000};
    rec->click = ClickMarker{{0.5f, 0.5f}, rec->frames_written};
    ASSERT_TRUE(title_card(*rec, "Next", "", 0.1f, std::nullopt).ok());
    EXPECT_EQ(rec->frames_written, 123u);
    EXPECT_EQ(rec->distinct_frames, before + 1);
    EXPECT_FALSE(rec->ring);
    EXPECT_FALSE(rec->click);
    EXPECT_EQ(rec->cache->pixels[0], 0xf6);

    // 1 s from the window: K = 10, the first frame is 1/10 card over red.
    ASSERT_TRUE(hold_seconds(*rec, 1).ok());
    const std::uint64_t files = rec->distinct_frames;
    ASSERT_TRUE(title_card(*rec, "Third", "", 1, std::nullopt).ok());
    // Each distinct frame gets one file, numbered from 1 and padded to six digits, so the first
    // frame of the new card is the count before it plus one.
    auto blend = read_png(dir / ("v_frames/f" + std::string(6 - std::to_string(files + 1).size(), '0') +
                                 std::to_string(files + 1) + ".png"));
    ASSERT_TRUE(blend.ok()) << blend.error().message;
    EXPECT_NEAR(blend->rgba[0], 255 * 0.9 + 246 * 0.1, 1.0);
    EXPECT_NEAR(blend->rgba[1], 0 * 0.9 + 244 * 0.1, 1.0);
}

TEST(TitleCard, WaitsForEarlierNarrationUnlessSpokenForItself) {
    Recording rec = blank(64, 36);
    // Earlier speech runs to frame 20, so the card starts there and its 3 frames end at 23.
    rec.narration_mark = 20;
    ASSERT_TRUE(title_card(rec, "T", "", 0.1f, std::nullopt).ok());
    EXPECT_EQ(rec.frames_written, 23u);

    Recording spoken = blank(64, 36);
    // This cue starts at the frame where the card starts, so it is taken as the card's own
    // narration and the mark at 40 causes no wait.
    spoken.narration_cues.push_back({0, 40, "Hello"});
    spoken.narration_mark = 40;
    ASSERT_TRUE(title_card(spoken, "T", "", 0.1f, std::nullopt).ok());
    EXPECT_EQ(spoken.frames_written, 3u);
}

}  // namespace
}  // namespace kalvor::recording
