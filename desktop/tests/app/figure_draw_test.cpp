/*
 * Follows a figure from SVG text to pixels: limiting its numbers, recolouring it for the dark
 * theme, choosing the picture's size, rasterizing it and drawing a whole JSON list. The text and
 * size steps are compared with exact results, while rasterizing is judged by sampled pixels, sizes
 * and refusals. One SVG fixture serves both the pixel test and the list test. Pictures hold RGBA
 * bytes with straight alpha, so the optional PNG output has to multiply the colours by alpha again
 * for cairo.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "app/figure_draw.hpp"

#include "base/json.hpp"

namespace {

using namespace kalvor::app;

TEST(FigureSafeSvg, NumericAttributes) {
    // Paths made of lines are clipped to a box, not just clamped, so slopes survive: from 0,0 to
    // 5000,100 the edge x = 4520 is met at t = 0.904, which gives y = 90.4. A path wholly outside
    // shrinks to "M0,0". A path with a curve, or one that does not begin with a command, only has
    // its numbers clamped to 100000.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {R"(<rect x="250000" y="1"/>)", R"(<rect x="100000" y="1"/>)"},
        {R"(<circle cy="-1e9" r="2"/>)", R"(<circle cy="-100000" r="2"/>)"},
        {R"(<rect x="1e999"/>)", R"(<rect x="0"/>)"},
        {R"(<text dx="250000"/>)", R"(<text dx="250000"/>)"},
        {R"(x="250000" y="250000")", R"(x="250000" y="100000")"},
        {R"(<g data-x="250000"/>)", R"(<g data-x="250000"/>)"},
        {R"(<rect	x="250000"/>)", R"(<rect	x="250000"/>)"},  // only a blank counts before the name
        {R"(<path d="M0,0 L5000,100"/>)", R"(<path d="M0,0 L4520,90.4"/>)"},
        {R"(<path d="M-5000,-5000 L-4500,-4500"/>)", R"(<path d="M0,0"/>)"},
        {R"(<path d="M0,0 L100,100"/>)", R"(<path d="M0,0 L100,100"/>)"},
        {R"(<path d="M0,0 C500000,0 0,0 10,10"/>)", R"(<path d="M0,0 C100000,0 0,0 10,10"/>)"},
        // Leaves the box at x = 4520 and comes back: two runs. Crossings worked by hand.
        {R"(<path d="M4000,0 L5000,0 L5000,100 L4000,100"/>)", R"(<path d="M4000,0 L4520,0 M4520,100 L4000,100"/>)"},
        // Starts outside and comes in at x = 4520: the run starts where it enters.
        {R"(<path d="M5000,0 L4000,0"/>)", R"(<path d="M4520,0 L4000,0"/>)"},
        // Implicit line pairs after M, and y clipped at 4340: t = 4340/5000 of the way.
        {R"(<path d="M0,0 0,5000"/>)", R"(<path d="M0,0 L0,4340"/>)"},
        {R"(<path d="M 10 -20 L3000.5 7"/>)", R"(<path d="M10,-20 L3000.5,7"/>)"},
        {R"(<path d="10,10 L500000,0"/>)", R"(<path d="10,10 L100000,0"/>)"},
        {R"(<text x="1">unclosed="1)", R"(<text x="1">unclosed="1)"},
        {R"(<polyline points="0,0 900000,-900000"/>)", R"(<polyline points="0,0 100000,-100000"/>)"},
    };
    for (const auto& c : cases) EXPECT_EQ(safe_figure_svg(c.in), c.out) << c.in;
}

TEST(FigureRecolour, DarkThemeReplacesThreeGreysExactly) {
    const std::string svg =
        R"(<g stroke="#85828f" fill="#7f7c8a"><path stroke="#8a8794"/><path fill="#85828F"/>#85828f)";
    // The replacement is a plain, case-sensitive text match: #85828F stays as it is, while the
    // #85828f outside any tag changes too.
    EXPECT_EQ(recolour_for_dark(svg),
              R"(<g stroke="#b4b1bf" fill="#b9b6c4"><path stroke="#a19eac"/><path fill="#85828F"/>#b4b1bf)");
}

TEST(FigurePixelSize, RoundsUpAndLimits) {
    // A side is units times scale, rounded up and held between 1 and 4096: 100.2 at scale 1 gives
    // 101, 520 at scale 10 would be 5200 and stops at 4096, and a negative size still gives 1.
    struct Case {
        double units;
        float scale;
        std::uint32_t px;
    } cases[] = {
        {520, 2, 1040},   {340, 2, 680},   {520, 10, 4096}, {340, 10, 3400}, {520, 0.001f, 1},
        {340, 0.001f, 1}, {100.2, 1, 101}, {-5, 1, 1},      {1e12, 4, 4096},
    };
    for (const auto& c : cases) EXPECT_EQ(figure_pixel_side(c.units, c.scale), c.px) << c.units << " x " << c.scale;
}

// The greys appear both in the style sheet and in attributes, and the blue path ends far outside
// the viewBox.
const char* kFixture = R"(<svg xmlns="http://www.w3.org/2000/svg" width="520" height="340" viewBox="0 0 520 340">
<style>.axis{stroke:#85828f;stroke-width:2}.label{font-family:sans-serif;font-size:18px;fill:#7f7c8a}</style>
<rect x="10" y="10" width="500" height="320" fill="none" stroke="#8a8794" stroke-width="4"/>
<line class="axis" x1="40" y1="300" x2="500" y2="300"/>
<line class="axis" x1="40" y1="300" x2="40" y2="30"/>
<path d="M40,300 L150,120 L260,200 L370,60 L480,250 L9000,9000" stroke="#3366cc" stroke-width="3" fill="none"/>
<circle cx="260" cy="200" r="12" fill="#cc3333" fill-opacity="0.5"/>
<text class="label" x="60" y="60">θ posterior ± 0.95</text>
<text x="300" y="330" font-family="monospace" font-size="16" fill="#7f7c8a">mono 0123</text>
</svg>)";

// Writes a picture back to PNG (premultiplied again) when KALVOR_FIGURE_PNG_DIR names a folder.
void maybe_write_png(const FigurePicture& pic, const char* name) {
    const char* dir = std::getenv("KALVOR_FIGURE_PNG_DIR");
    if (!dir) return;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pic.width, pic.height);
    unsigned char* data = cairo_image_surface_get_data(s);
    // The stride is in bytes and cairo chooses it, so rows are addressed through it and not
    // through width * 4.
    int stride = cairo_image_surface_get_stride(s);
    for (std::uint32_t y = 0; y < pic.height; ++y)
        for (std::uint32_t x = 0; x < pic.width; ++x) {
            const std::uint8_t* p = &pic.rgba[(y * pic.width + x) * 4];
            std::uint32_t a = p[3];
            // Adding 127 before dividing by 255 rounds to the nearest value: colour 204 at alpha
            // 128 becomes 102.
            auto pm = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            // ARGB32 pixels are 32-bit words in the machine's own byte order with alpha on top,
            // hence whole words are written and not single bytes.
            reinterpret_cast<std::uint32_t*>(data + y * stride)[x] =
                a << 24 | pm(p[0]) << 16 | pm(p[1]) << 8 | pm(p[2]);
        }
    // Cairo must be told that the pixels were changed directly before it uses the surface again.
    cairo_surface_mark_dirty(s);
    cairo_surface_write_to_png(s, (std::string(dir) + "/" + name).c_str());
    cairo_surface_destroy(s);
}

// Points at the four bytes R, G, B, A of one pixel, in rows packed without padding. The
// coordinates are not checked, and the pointer is good only while the picture's buffer lives.
const std::uint8_t* pixel(const FigurePicture& p, std::uint32_t x, std::uint32_t y) {
    return &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
}

TEST(FigureRasterize, DrawsLightAndDarkWithStraightAlpha) {
    auto light = rasterize_figure(kFixture, false, 2);
    auto dark = rasterize_figure(kFixture, true, 2);
    ASSERT_TRUE(light && dark);
    EXPECT_EQ(light->width, 1040u);
    EXPECT_EQ(light->height, 680u);
    EXPECT_FLOAT_EQ(light->svg_width, 520);
    EXPECT_FLOAT_EQ(light->svg_height, 340);
    ASSERT_EQ(light->rgba.size(), 1040u * 680u * 4);
    maybe_write_png(*light, "figure-light.png");
    maybe_write_png(*dark, "figure-dark.png");

    // Corner: transparent. Frame line at x = 10 (pixel 20): #8a8794 light, #a19eac dark.
    EXPECT_EQ(pixel(*light, 0, 0)[3], 0);
    EXPECT_EQ(pixel(*light, 0, 0)[0], 0);
    // The frame's stroke is 4 wide around x = 10, so at scale 2 it covers pixels 16 to 24; pixel
    // 20 lies well inside, clear of blended edges.
    const std::uint8_t* fl = pixel(*light, 20, 300);
    const std::uint8_t* fd = pixel(*dark, 20, 300);
    EXPECT_EQ((std::array<int, 4>{fl[0], fl[1], fl[2], fl[3]}), (std::array<int, 4>{0x8a, 0x87, 0x94, 255}));
    EXPECT_EQ((std::array<int, 4>{fd[0], fd[1], fd[2], fd[3]}), (std::array<int, 4>{0xa1, 0x9e, 0xac, 255}));
    // Inside the half-transparent red disc, off its outline: straight colour, alpha about 128.
    const std::uint8_t* disc = pixel(*light, 520 - 16, 400 + 16);
    // The disc's centre is pixel (520, 400) and its radius 24; the sample is about 22.6 away, on
    // the lower left, clear of the blue path that passes through the centre. An opacity of 0.5
    // gives 127.5, hence the tolerance.
    EXPECT_NEAR(disc[3], 128, 1);
    // At half alpha, one step in a premultiplied byte becomes about two steps in the straight
    // colour.
    EXPECT_NEAR(disc[0], 0xcc, 2);
    EXPECT_NEAR(disc[1], 0x33, 2);
}

TEST(FigureRasterize, TextUsesTheBuiltInFontsOnAnyThread) {
    auto count_ink = [](const FigurePicture& p) {
        std::size_t n = 0;
        // Starting at 3 and stepping by 4 visits the alpha bytes alone, so ink of any colour
        // counts.
        for (std::size_t i = 3; i < p.rgba.size(); i += 4) n += p.rgba[i] != 0;
        return n;
    };
    const char* text_only =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="40"><text x="4" y="30" font-size="24">Abc θ</text></svg>)";
    auto here = rasterize_figure(text_only, false, 1);
    std::optional<FigurePicture> there;
    // The join comes before the result is read, so the two threads never touch it at the same
    // time.
    std::thread([&] { there = rasterize_figure(text_only, false, 1); }).join();
    ASSERT_TRUE(here && there);
    // Two blank pictures would also be equal, so the text must first be shown to have left ink.
    EXPECT_GT(count_ink(*here), 100u);
    EXPECT_EQ(here->rgba, there->rgba);  // a worker thread gets the same fonts
}

TEST(FigureRasterize, SizesAndFailures) {
    const char* doc =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="520" height="340"><rect width="10" height="10"/></svg>)";
    // Each side is limited by itself: at scale 10 the width stops at 4096 while the height still
    // reaches 3400.
    struct Case {
        float scale;
        std::uint32_t w, h;
    } cases[] = {{2, 1040, 680}, {10, 4096, 3400}, {0.001f, 1, 1}};
    for (const auto& c : cases) {
        auto pic = rasterize_figure(doc, false, c.scale);
        ASSERT_TRUE(pic) << c.scale;
        EXPECT_EQ(pic->width, c.w);
        EXPECT_EQ(pic->height, c.h);
        EXPECT_EQ(pic->rgba.size(), std::size_t{c.w} * c.h * 4);
    }
    // Four kinds of refusal: no text, text that is not XML, a tag cut off before its end, and
    // well-formed XML whose root is not an SVG.
    EXPECT_FALSE(rasterize_figure("", false, 2));
    EXPECT_FALSE(rasterize_figure("not xml at all", false, 2));
    EXPECT_FALSE(rasterize_figure("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"5\"", true, 2));
    EXPECT_FALSE(rasterize_figure("<html><body/></html>", false, 2));
}

TEST(FigureList, EveryFigureInOrder) {
    std::string fixture;
    // The fixture holds quotes and line breaks, so it is written as a JSON string, quotes
    // included, before being spliced into the list.
    quorin::json_write_string(fixture, kFixture);
    const std::string list = R"([{"slug": "a", "title": "First", "caption": "c1", "kind": "k", "svg": )" + fixture +
                             R"(}, {"slug": "b", "svg": ""}, {"slug": 3, "title": null, "svg": "<svg"},)"
                             R"( "not an object", {"slug": "d", "svg": )" +
                             fixture + "}]";
    const std::vector<DrawnFigure> figures = draw_figure_list(list, false, 0.5f);
    // Each item keeps its place even when it is unusable: the bare string becomes the empty entry
    // at index 3, so "d" is still at index 4.
    ASSERT_EQ(figures.size(), 5u);
    EXPECT_EQ(figures[0].slug, "a");
    EXPECT_EQ(figures[0].title, "First");
    EXPECT_EQ(figures[0].caption, "c1");
    // The entry carries the SVG as it was received, not the text changed for drawing.
    EXPECT_EQ(figures[0].svg, kFixture);
    ASSERT_TRUE(figures[0].picture);
    EXPECT_EQ(figures[0].picture->width, 260u);
    EXPECT_EQ(figures[0].picture->height, 170u);
    EXPECT_FALSE(figures[1].picture);  // empty SVG
    EXPECT_EQ(figures[2].slug, "");    // not a string
    EXPECT_EQ(figures[2].title, "");
    EXPECT_FALSE(figures[2].picture);  // not XML
    EXPECT_EQ(figures[3].slug, "");
    EXPECT_FALSE(figures[3].picture);
    EXPECT_TRUE(figures[4].picture);  // drawn after the failures
    // A bad item costs only its own picture, but text that does not parse, or whose top level is
    // not an array, gives no entries.
    for (const char* bad : {"", "{}", "null", "[", R"({"svg": "x"})"})
        EXPECT_TRUE(draw_figure_list(bad, false, 1).empty());
}

}  // namespace
