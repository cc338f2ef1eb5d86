// The figures of a capability page as the real program shows them under xvfb-run, with each
// renderer: the figure's picture must be drawn (not blank, not another texture), in the theme's
// colours, the same under Vulkan as under OpenGL, and also in the enlarged window.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "test_files.hpp"
#include "child_process.hpp"
#include "xvfb.hpp"

namespace {

namespace fs = std::filesystem;
using kalvor::test::on_path;
using kalvor::test::read;
using kalvor::test::TempDir;

// Runs a program to its end with its output in `log`; its exit status (128 + a signal), or -1.
int run(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env, const fs::path& log) {
    return kalvor::test::run_to_end(
        {.argv = argv, .env = kalvor::test::changed_environment(extra_env), .out = log, .append = true});
}

struct Png {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB
};

std::optional<Png> read_png(const fs::path& file) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return std::nullopt;
    }
    Png p;
    p.width = cairo_image_surface_get_width(s);
    p.height = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s) / 4;
    const auto* data = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s));
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) p.rgb.push_back(data[y * stride + x] & 0xFFFFFF);
    cairo_surface_destroy(s);
    return p;
}

struct Look {
    std::size_t colours = 0;
    double largest_share = 1;
    double mean_luma = 0;
};

Look look(const Png& p) {
    std::map<std::uint32_t, std::size_t> counts;
    double luma = 0;
    for (std::uint32_t c : p.rgb) {
        ++counts[c];
        luma += 0.299 * ((c >> 16) & 255) + 0.587 * ((c >> 8) & 255) + 0.114 * (c & 255);
    }
    Look l;
    l.colours = counts.size();
    std::size_t largest = 0;
    for (const auto& [c, n] : counts) largest = std::max(largest, n);
    l.largest_share = p.rgb.empty() ? 1 : static_cast<double>(largest) / p.rgb.size();
    l.mean_luma = p.rgb.empty() ? 0 : luma / p.rgb.size();
    return l;
}

// The mean difference of the channels of two pictures of the same thing, over their common part.
double mean_difference(const Png& a, const Png& b) {
    const int w = std::min(a.width, b.width), h = std::min(a.height, b.height);
    double sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = a.rgb[std::size_t(y) * a.width + x], q = b.rgb[std::size_t(y) * b.width + x];
            for (int shift : {0, 8, 16})
                sum += std::abs(static_cast<int>((p >> shift) & 255) - static_cast<int>((q >> shift) & 255));
        }
    return w * h > 0 ? sum / (3.0 * w * h) : 255;
}

const char* const kShots[] = {"figure-dark", "figure-light", "enlarged-light"};

// The pictures of one renderer, by shot name; empty when the program could not run.
std::map<std::string, Png> shoot(const char* renderer, const fs::path& shots) {
    TempDir t;
    const fs::path script = t.path / "figures.json";
    std::ofstream(script) << R"({"theme": "dark", "steps": [
        "open bayesian_statistics/beta_credible_interval", "wait",
        "screenshot )" << (t.path / "figure-dark.png").string()
                          << R"( figure:1",
        "screenshot )" << (shots / (std::string("page-dark-") + renderer + ".png")).string()
                          << R"(",
        "theme light", "wait",
        "screenshot )" << (t.path / "figure-light.png").string()
                          << R"( figure:1",
        "enlarge 1", "wait",
        "screenshot )" << (t.path / "enlarged-light.png").string()
                          << R"( enlarged_figure",
        "screenshot )" << (shots / (std::string("enlarged-light-") + renderer + ".png")).string()
                          << R"(",
        "quit"]})";
    const int status =
        run({"timeout", std::to_string(kalvor::test::guard(std::chrono::seconds(30)).count()), "xvfb-run", "-a", "-s",
             "-screen 0 1600x1000x24", KALVOR_PROGRAM, "--renderer", renderer, "--script", script.string()},
            {"XDG_DATA_HOME=" + t.path.string(), "KALVOR_RENDERER="}, t.path / "out.log");
    EXPECT_EQ(status, 0) << read(t.path / "out.log");
    std::map<std::string, Png> pictures;
    for (const char* name : kShots) {
        auto png = read_png(t.path / (std::string(name) + ".png"));
        EXPECT_TRUE(png) << renderer << ' ' << name << '\n' << read(t.path / "out.log");
        if (png) pictures[name] = std::move(*png);
    }
    return pictures;
}

TEST(FigurePicturesInXvfb, EachRendererShowsTheFiguresInTheirTheme) {
    if (!on_path("xvfb-run") || !on_path("timeout")) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path shots = fs::path(KALVOR_PROGRAM).parent_path() / "window-shots";
    fs::create_directories(shots);
    std::map<std::string, std::map<std::string, Png>> by_renderer;
    for (const char* renderer : {"gl", "vulkan"}) {
        auto pictures = shoot(renderer, shots);
        for (const auto& [name, png] : pictures) {
            const Look l = look(png);
            SCOPED_TRACE(std::string(renderer) + " " + name);
            EXPECT_GE(png.width, 200);
            EXPECT_GE(l.colours, 16u);
            EXPECT_LT(l.largest_share, 0.9);
            // The light figure on a light tile, the dark one on a dark tile.
            if (name == "figure-dark")
                EXPECT_LT(l.mean_luma, 90);
            else
                EXPECT_GT(l.mean_luma, 160);
        }
        by_renderer[renderer] = std::move(pictures);
    }
    // Both renderers sample the same pictures: what one shows the other shows, up to filtering.
    for (const char* name : kShots) {
        auto& gl = by_renderer["gl"];
        auto& vk = by_renderer["vulkan"];
        if (!gl.count(name) || !vk.count(name)) continue;
        const double difference = mean_difference(gl[name], vk[name]);
        EXPECT_LT(difference, 6.0) << name;
        std::printf("[ %s ] Vulkan and OpenGL differ by %.2f of 255 on average\n", name, difference);
    }
}

}  // namespace
