#include "recording/overlays.hpp"

#include <gtest/gtest.h>

#include "recording_test_util.hpp"

namespace kalvor::recording {
namespace {

using namespace testing;

Recording blank(std::uint32_t fps = 30, std::uint32_t w = 320, std::uint32_t h = 180) {
    auto rec = start_recording("", fps, {}, false, solid(w, h, 40, 40, 40));
    EXPECT_TRUE(rec.ok());
    return std::move(*rec);
}

TEST(Overlays, FrameCountsOfTheFades) {
    struct Case {
        std::uint32_t fps;
        std::uint64_t L, D, F;
    } cases[] = {{30, 8, 11, 15}, {1, 1, 1, 1}, {90, 23, 32, 45}, {25, 6, 9, 13}};
    for (const auto& c : cases) {
        EXPECT_EQ(rise_frames(c.fps), c.L) << c.fps;
        EXPECT_EQ(click_frames(c.fps), c.D) << c.fps;
        EXPECT_EQ(fade_frames(c.fps), c.F) << c.fps;
    }
}

TEST(Highlight, RingRisesHoldsAndFalls) {
    Recording rec = blank();
    std::vector<float> seen;
    const HighlightRing ring{{0.1f, 0.1f, 0.2f, 0.2f}, 0, 45};
    for (std::uint64_t n = 0; n < 46; ++n) {
        auto o = ring_opacity(ring, n, 8);
        seen.push_back(o ? *o : -1.0f);
    }
    EXPECT_EQ(seen[0], 0.0f);
    EXPECT_EQ(seen[1], 1.0f / 8);
    for (int n = 8; n <= 37; ++n) EXPECT_EQ(seen[n], 1.0f) << n;  // the 9th to the 38th frame
    EXPECT_EQ(seen[38], 7.0f / 8);
    EXPECT_EQ(seen[44], 1.0f / 8);
    EXPECT_EQ(seen[45], -1.0f);  // over

    ASSERT_TRUE(highlight_region(rec, ring.rect, 1.5f).ok());
    EXPECT_EQ(rec.frames_written, 45u);
    EXPECT_EQ(rec.ring->first, 0u);
    EXPECT_EQ(rec.ring->end, 45u);

    ASSERT_TRUE(highlight_region(rec, ring.rect, 0).ok());  // a ring that is never active
    EXPECT_EQ(rec.frames_written, 45u);
    EXPECT_FALSE(ring_opacity(*rec.ring, rec.frames_written, 8));
}

TEST(Highlight, ANewPictureRemovesAnActiveRing) {
    Recording rec = blank();
    rec.ring = HighlightRing{{0, 0, 1, 1}, 0, 10};
    set_screen_pixels(rec, solid(320, 180, 0, 0, 0));
    EXPECT_FALSE(rec.ring);
    rec.ring = HighlightRing{{0, 0, 1, 1}, 0, 0};  // over already: it stays
    set_screen_pixels(rec, solid(320, 180, 0, 0, 0));
    EXPECT_TRUE(rec.ring);
}

TEST(Highlight, RingIsDrawnInTheAccentColour) {
    for (bool dark : {false, true}) {
        Recording rec = blank(30, 480, 1080);
        rec.dark = dark;
        rec.frames_written = 20;
        // A rectangle 100..220 x 300..400 px; the ring, 3 px wide, lies 6 px outside it (s = 1).
        rec.ring = HighlightRing{{100.0f / 480, 300.0f / 1080, 120.0f / 480, 100.0f / 1080}, 0, 100};
        std::vector<std::uint8_t> frame = base_frame(rec);
        draw_overlays(rec, frame);
        const std::uint8_t* left_edge = pixel(frame, 480, 94, 350);
        const std::uint8_t* inside = pixel(frame, 480, 160, 350);
        EXPECT_GT(left_edge[0], 150) << dark;  // red of #f0347a / #c8155a
        EXPECT_LT(left_edge[1], 80) << dark;
        EXPECT_EQ(inside[0], 40);
        EXPECT_EQ(left_edge[3], 255);
    }
}

TEST(Click, GrowsAndFades) {
    Recording rec = blank();
    rec.click = ClickMarker{{0.5f, 0.5f}, 0};
    rec.pointer_shown = false;
    std::vector<std::uint8_t> first = base_frame(rec);
    draw_overlays(rec, first);
    // Radius 10s = 1.67 px at the first frame: the ring passes right of the centre.
    EXPECT_NE(pixel(first, 320, 161, 90)[0], 40);
    rec.frames_written = 11;  // D frames later it is gone
    std::vector<std::uint8_t> later = base_frame(rec);
    draw_overlays(rec, later);
    EXPECT_EQ(later, base_frame(rec));
}

TEST(Pointer, ArrowOutline) {
    const auto pts = pointer_arrow_path({100, 50}, {0, 0}, 1.0f);
    ASSERT_EQ(pts.size(), 7u);
    EXPECT_DOUBLE_EQ(pts[0].x, 100);
    EXPECT_DOUBLE_EQ(pts[0].y, 50);
    EXPECT_DOUBLE_EQ(pts[3].x, 100 + 10.5 * 1.25);
    EXPECT_DOUBLE_EQ(pts[3].y, 50 + 29 * 1.25);
    const auto shadow = pointer_arrow_path({100, 50}, {2, 3}, 1.0f);
    EXPECT_DOUBLE_EQ(shadow[6].x, 102 + 18 * 1.25);

    Recording rec = blank(30, 480, 1080);
    rec.pointer = FracPoint{0.5f, 0.5f};
    std::vector<std::uint8_t> frame = base_frame(rec);
    draw_overlays(rec, frame);
    // Inside the arrow, below the tip: white; the outline and the shadow are darker.
    const std::uint8_t* body = pixel(frame, 480, 244, 555);
    EXPECT_EQ(body[0], 255);
    EXPECT_EQ(body[1], 255);
    EXPECT_EQ(body[2], 255);
    EXPECT_LT(pixel(frame, 480, 240, 550)[0], 100);  // the outline along the left edge
    rec.pointer_shown = false;                       // the recording option "pointer": false
    frame = base_frame(rec);
    draw_overlays(rec, frame);
    EXPECT_EQ(frame, base_frame(rec));
}

TEST(Zoom, TargetSquares) {
    struct Case {
        std::optional<FracRect> region;
        FracRect target;
    } cases[] = {
        {std::nullopt, {0, 0, 1, 1}},
        // 0.1 x 0.05 centred at (0.05, 0.9): side 0.32, clamped left and bottom.
        {FracRect{0, 0.875f, 0.1f, 0.05f}, {0, 0.68f, 0.32f, 0.32f}},
        // 0.4 x 0.2 centred: side 0.464.
        {FracRect{0.3f, 0.4f, 0.4f, 0.2f}, {0.268f, 0.268f, 0.464f, 0.464f}},
        // taller than wide: the height decides.
        {FracRect{0.5f, 0.1f, 0.1f, 0.5f}, {0.26f, 0.06f, 0.58f, 0.58f}},
        // wider than 1/1.16: the whole window.
        {FracRect{0.05f, 0.2f, 0.9f, 0.1f}, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        const FracRect t = zoom_target(c.region);
        EXPECT_NEAR(t.x, c.target.x, 1e-6);
        EXPECT_NEAR(t.y, c.target.y, 1e-6);
        EXPECT_NEAR(t.w, c.target.w, 1e-6);
        EXPECT_NEAR(t.h, c.target.h, 1e-6);
    }
}

TEST(Zoom, EasesOverItsFramesAndLandsExactly) {
    Recording rec = blank();
    ASSERT_TRUE(zoom_to(rec, FracRect{0.3f, 0.4f, 0.4f, 0.2f}, 0.9f).ok());
    EXPECT_EQ(rec.frames_written, 27u);
    EXPECT_EQ(rec.zoom, zoom_target(FracRect{0.3f, 0.4f, 0.4f, 0.2f}));

    ASSERT_TRUE(zoom_to(rec, std::nullopt, 0).ok());  // 0 s still writes one frame, at the target
    EXPECT_EQ(rec.frames_written, 28u);
    EXPECT_EQ(rec.zoom, (FracRect{0, 0, 1, 1}));
}

TEST(Zoom, OverlaysFollowTheZoom) {
    Recording rec = blank(30, 200, 100);
    rec.zoom = FracRect{0.5f, 0.5f, 0.5f, 0.5f};
    const PixelPoint p = to_pixels(rec, {0.75f, 0.5f});
    EXPECT_DOUBLE_EQ(p.x, 100);
    EXPECT_DOUBLE_EQ(p.y, 0);
}

TEST(Fade, DissolvesOverHalfASecond) {
    const FadeOverlay fade{solid(2, 2, 0, 0, 0), {}, 30};
    EXPECT_FLOAT_EQ(*fade_opacity(fade, 30, 15), 1 - 1.0f / 16);
    EXPECT_FLOAT_EQ(*fade_opacity(fade, 44, 15), 1 - 15.0f / 16);
    EXPECT_FALSE(fade_opacity(fade, 45, 15));
}

TEST(Caption, OpacityAndSlide) {
    Recording rec = blank(30, 320, 180);
    CaptionOverlay c;
    c.picture = solid(100, 20, 255, 255, 255);
    c.premultiplied = premultiply(c.picture);
    c.first = 0;
    c.end = 60;
    c.left = 110;
    c.lower = 151;
    c.upper = 11;
    EXPECT_FLOAT_EQ(*caption_opacity(c, 0, 8), 1.0f / 8);  // the first frame already shows
    EXPECT_FLOAT_EQ(*caption_opacity(c, 30, 8), 1.0f);
    EXPECT_FLOAT_EQ(*caption_opacity(c, 59, 8), 1.0f / 8);
    EXPECT_FALSE(caption_opacity(c, 60, 8));
    rec.caption = c;

    // Clear of the target: it stays down.
    rec.target = FracRect{0, 0, 0.2f, 0.2f};
    ASSERT_TRUE(write_frames(rec, 5).ok());
    EXPECT_EQ(rec.caption->position, 0.0f);
    // The target comes under it: it rises over D = 11 frames and then stays.
    rec.target = FracRect{0.45f, 0.85f, 0.1f, 0.1f};
    for (int i = 1; i <= 11; ++i) {
        ASSERT_TRUE(write_frame(rec).ok());
        EXPECT_NEAR(rec.caption->position, std::min(1.0f, i / 11.0f), 1e-5) << i;
    }
    EXPECT_EQ(rec.caption->position, 1.0f);
    ASSERT_TRUE(write_frame(rec).ok());
    EXPECT_EQ(rec.caption->position, 1.0f);
    // And the band is drawn at the top: white at the upper top edge, the window below.
    const auto& px = rec.cache->pixels;
    EXPECT_EQ(pixel(px, 320, 160, 15)[0], 255);
    EXPECT_EQ(pixel(px, 320, 160, 160)[0], 40);
}

}  // namespace
}  // namespace kalvor::recording
