// The real program in a virtual X server, as a person starts it: each renderer of this machine,
// a capability opened with --open and a question with --ask; a picture of the screen taken with
// the X server's own tool must show the page. The outer test starts this program again under
// xvfb-run, where the inner tests (skipped elsewhere) do the work.
#include <cairo.h>
#include <gtest/gtest.h>
#include <SDL.h>
#include <imgui_internal.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/app.hpp"
#include "app/app_ops.hpp"
#include "app/capability_form.hpp"
#include "app/renderer.hpp"
#include "automation/executor.hpp"
#include "automation/launch_options.hpp"
#include "automation/picture.hpp"
#include "child_process.hpp"
#include "platform/gui_shell.hpp"
#include "platform/launch.hpp"
#include "window/fonts.hpp"
#include "test_files.hpp"
#include "xvfb.hpp"

namespace {

using kalvor::test::on_path;
using kalvor::test::read;
using kalvor::test::TempDir;
using kalvor::test::wait_for;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Starts a program with extra environment entries ("NAME=value"); its output goes to `log`.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env, const fs::path& log) {
    return kalvor::test::launch(
        {.argv = argv, .env = kalvor::test::changed_environment(extra_env), .out = log, .append = true});
}

int run(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& log,
        std::chrono::milliseconds limit) {
    const pid_t pid = spawn(argv, env, log);
    if (pid < 0) return -1;
    if (auto status = wait_for(pid, limit)) return *status;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -2;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB
};

// The screen as `xwd -root` writes it (ZPixmap, 24 or 32 bits a pixel).
std::optional<Picture> read_xwd(const std::string& data) {
    if (data.size() < 100) return std::nullopt;
    const auto field = [&](int i) {
        const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + 4 * i;
        return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
    };
    const std::uint32_t header = field(0), width = field(4), height = field(5), byte_order = field(7);
    const std::uint32_t bits = field(11), line = field(12), colours = field(19);
    if (field(2) != 2 || (bits != 24 && bits != 32) || width == 0 || height == 0) return std::nullopt;
    const std::size_t offset = header + std::size_t{colours} * 12;
    if (data.size() < offset + std::size_t{line} * height) return std::nullopt;
    Picture pic;
    pic.width = static_cast<int>(width);
    pic.height = static_cast<int>(height);
    pic.rgb.resize(std::size_t{width} * height);
    const std::size_t step = bits / 8;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const auto* p =
                reinterpret_cast<const unsigned char*>(data.data()) + offset + std::size_t{y} * line + x * step;
            const std::uint32_t b = byte_order == 0 ? p[0] : p[step - 1];
            const std::uint32_t g = p[1];
            const std::uint32_t r = byte_order == 0 ? p[2] : p[step - 3];
            pic.rgb[std::size_t{y} * width + x] = (r << 16) | (g << 8) | b;
        }
    }
    return pic;
}

std::optional<Picture> screenshot(const fs::path& dir) {
    const fs::path file = dir / "screen.xwd";
    if (run({"xwd", "-root", "-silent", "-out", file.string()}, {}, dir / "xwd.log", std::chrono::seconds(10)) != 0)
        return std::nullopt;
    return read_xwd(read(file));
}

void write_png(const Picture& pic, const fs::path& file) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pic.width, pic.height);
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
    const int stride = cairo_image_surface_get_stride(s) / 4;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) data[y * stride + x] = pic.rgb[std::size_t(y) * pic.width + x];
    cairo_surface_mark_dirty(s);
    cairo_surface_write_to_png(s, file.c_str());
    cairo_surface_destroy(s);
}

struct ColourCount {
    std::size_t distinct = 0;
    double largest_share = 1.0;
};

// Colours inside the window's rectangle, which is 1320 x 860 centred on the 1400 x 900 screen.
ColourCount colours_in_window(const Picture& pic) {
    std::map<std::uint32_t, std::size_t> counts;
    std::size_t total = 0;
    for (int y = 20; y < 20 + 860 && y < pic.height; ++y)
        for (int x = 40; x < 40 + 1320 && x < pic.width; ++x, ++total)
            ++counts[pic.rgb[std::size_t(y) * pic.width + x]];
    ColourCount c;
    c.distinct = counts.size();
    std::size_t largest = 0;
    for (const auto& [colour, n] : counts) largest = std::max(largest, n);
    c.largest_share = total ? static_cast<double>(largest) / total : 1.0;
    return c;
}

bool looks_drawn(const ColourCount& c) { return c.distinct >= 8 && c.largest_share < 0.995; }

std::string log_entries(const fs::path& data_home) {
    std::string log = read(data_home / "kalvor" / "kalvor.log");
    std::string out;
    std::stringstream ss(log);
    for (std::string line; std::getline(ss, line);) {
        const std::size_t at = line.find(" UTC ");
        out += (at == std::string::npos ? line : line.substr(at + 5)) + "\n";
    }
    return out;
}

fs::path shots_folder() {
    fs::path dir = fs::path(KALVOR_PROGRAM).parent_path() / "window-shots";
    fs::create_directories(dir);
    return dir;
}

struct Renderer {
    const char* name;
    const char* started;  // as the log names it
};

// The program with one renderer: the first frame must show the page; then it is asked to end.
void show_page(const Renderer& r, const std::vector<std::string>& args, const std::string& shot_name) {
    TempDir t;
    std::vector<std::string> argv{KALVOR_PROGRAM, "--renderer", r.name};
    argv.insert(argv.end(), args.begin(), args.end());
    const auto start = Clock::now();
    const pid_t pid = spawn(argv, {"XDG_DATA_HOME=" + t.path.string(), "KALVOR_RENDERER="}, t.path / "out.log");
    ASSERT_GT(pid, 0);

    std::optional<Picture> shot;
    double first_frame_ms = -1;
    // A window shows its first frame within about 5 s on a quiet machine, Vulkan's included.
    while (Clock::now() - start < kalvor::test::guard(std::chrono::seconds(5))) {
        shot = screenshot(t.path);
        if (shot && looks_drawn(colours_in_window(*shot))) {
            first_frame_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
        if (wait_for(pid, std::chrono::milliseconds(0))) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    // Give the page a moment to fill in the answer, then keep the picture for a person to look at.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    if (auto later = screenshot(t.path)) shot = later;
    ::kill(pid, SIGTERM);
    const auto status = wait_for(pid, std::chrono::seconds(10));
    if (!status) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }

    ASSERT_TRUE(shot.has_value()) << read(t.path / "out.log");
    write_png(*shot, shots_folder() / (shot_name + ".png"));
    const ColourCount colours = colours_in_window(*shot);
    EXPECT_GE(first_frame_ms, 0) << "no drawn frame; " << colours.distinct << " colours; " << read(t.path / "out.log");
    EXPECT_TRUE(looks_drawn(colours)) << colours.distinct << " colours, largest share " << colours.largest_share;
    std::printf("[ renderer %s ] first drawn frame seen after %.0f ms (screenshot %s.png, %zu colours)\n", r.name,
                first_frame_ms, shot_name.c_str(), colours.distinct);
    EXPECT_EQ(status, 0) << read(t.path / "out.log");
    const std::string log = log_entries(t.path);
    EXPECT_NE(log.find(std::string("window open (renderer ") + r.started + ")"), std::string::npos) << log;
    EXPECT_NE(log.find(std::string("closed normally (renderer ") + r.started + ")"), std::string::npos) << log;
    EXPECT_EQ(log.find("did not start"), std::string::npos) << log;
}

// The window of a test, on the renderer given.
kalvor::platform::WindowSettings test_window(const char* title, const Renderer& renderer) {
    kalvor::platform::WindowSettings settings;
    settings.title = title;
    settings.app_id = "kalvor-test";
    settings.renderer = kalvor::app::parse_renderer_name(renderer.name).value();
    return settings;
}

class WindowInside : public ::testing::TestWithParam<Renderer> {
protected:
    void SetUp() override {
        if (!kalvor::test::inside_xvfb()) GTEST_SKIP() << kalvor::test::kOutsideXvfb;
    }
};

TEST_P(WindowInside, OpensACapability) {
    show_page(GetParam(), {"--open", "bayesian_statistics/beta_credible_interval"},
              std::string("open-") + GetParam().name);
}

TEST_P(WindowInside, ReadsAQuestion) {
    show_page(GetParam(), {"--ask", "Beta-binomial posterior with alpha = 2, beta = 3, successes = 7, trials = 10."},
              std::string("ask-") + GetParam().name);
}

// The renderer's own picture of the drawn frame, as scripts' screenshots take it.
TEST_P(WindowInside, ReadsBackTheDrawnFrame) {
    kalvor::LaunchOptions options;
    options.open = "bayesian_statistics/beta_credible_interval";
    options.theme = "dark";
    const kalvor::platform::WindowSettings settings = test_window("KALVOR test", GetParam());
    std::optional<kalvor::app::RgbaImage> picture;
    kalvor::platform::RunLimits limits;
    limits.continuous = true;
    limits.max_frames = 8;
    limits.before_frame = [&](kalvor::app::App&, kalvor::app::Shell& shell, int frame) {
        if (frame == 3) shell.request_screenshot();
        if (auto taken = shell.take_screenshot()) picture = std::move(taken);
    };
    ASSERT_EQ(kalvor::platform::run_gui(settings, options, limits), std::nullopt);
    ASSERT_TRUE(picture.has_value());
    ASSERT_EQ(picture->width, 1320u);
    ASSERT_EQ(picture->height, 860u);
    ASSERT_EQ(picture->pixels.size(), 1320u * 860u * 4u);
    Picture pic;
    pic.width = 1320 + 80;
    pic.height = 860 + 40;
    pic.rgb.assign(std::size_t(pic.width) * pic.height, 0);
    std::size_t opaque = 0;
    for (std::uint32_t y = 0; y < 860; ++y)
        for (std::uint32_t x = 0; x < 1320; ++x) {
            const std::uint8_t* p = &picture->pixels[(std::size_t(y) * 1320 + x) * 4];
            opaque += p[3] == 255;
            pic.rgb[std::size_t(y + 20) * pic.width + x + 40] = (std::uint32_t{p[0]} << 16) | (p[1] << 8) | p[2];
        }
    EXPECT_EQ(opaque, 1320u * 860u);
    write_png(pic, shots_folder() / (std::string("readback-") + GetParam().name + ".png"));
    EXPECT_TRUE(looks_drawn(colours_in_window(pic)));
    // The window's own background, dark theme: #0B0B10 at the bottom right corner, below every panel.
    const std::uint8_t* corner = &picture->pixels[(std::size_t(859) * 1320 + 1319) * 4];
    EXPECT_LE(std::abs(corner[0] - 0x0B) + std::abs(corner[1] - 0x0B) + std::abs(corner[2] - 0x10), 24)
        << int(corner[0]) << ' ' << int(corner[1]) << ' ' << int(corner[2]);
}

// A person's hand: clicks and keys sent through the X server by xdotool to the window of the title
// given, one run of xdotool at a time; a click is given in the window's points.
struct PersonsHand {
    fs::path log;
    std::string title;
    pid_t pid = -1;  // the xdotool that acts, while it runs
    int status = 0;  // every run's exit status, or-ed

    void act(const std::vector<std::string>& steps) {
        std::vector<std::string> argv{"xdotool", "search", "--sync", "--name", "^" + title + "$",
                                      "windowfocus", "--sync", "%1"};
        argv.insert(argv.end(), steps.begin(), steps.end());
        pid = kalvor::test::launch({.argv = argv, .out = log, .append = true});
    }
    // A click in the middle of the region of the screen record.
    bool click(const kalvor::app::App& app, kalvor::app::Shell& shell, const std::string& region, float inset_right,
               std::vector<std::string> then) {
        const kalvor::app::Rect* r = app.screen.region(region);
        if (!r) return false;
        const float ppp = shell.pixels_per_point();
        const float x = inset_right > 0 ? r->right - inset_right : (r->left + r->right) / 2;
        std::vector<std::string> steps{"mousemove", "--window", "%1", std::to_string(int(x * ppp)),
                                       std::to_string(int((r->top + r->bottom) / 2 * ppp)), "click", "1"};
        steps.insert(steps.end(), then.begin(), then.end());
        act(steps);
        return true;
    }
    bool busy() {
        if (pid < 0) return false;
        if (const auto ended = wait_for(pid, std::chrono::milliseconds(0))) {
            status |= *ended;
            pid = -1;
            return false;
        }
        return true;
    }
    ~PersonsHand() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

// A frame made slow on purpose: the keys a person presses meanwhile wait in the queue, so a key
// can go down and up, and more keys follow, between two frames.
void slow_frame() { std::this_thread::sleep_for(std::chrono::milliseconds(250)); }

// A person's clicks and keys, sent through the X server (xdotool), in a box whose row then gets a
// value from outside: a "set" and a question, performed by the executor as a control line would.
// The box used to write the person's text back over the new value. Now it shows the new value, the
// form computes with it and the person's next keys edit it. Pictures: <build>/desktop/window-shots.
TEST_P(WindowInside, APersonsBoxTakesAValueFromOutside) {
    if (!on_path("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    using kalvor::app::App;
    using kalvor::app::Shell;
    TempDir t;
    kalvor::LaunchOptions options;
    options.open = "bayesian_statistics/monte_carlo_sample_size";
    options.theme = "dark";
    const kalvor::platform::WindowSettings settings = test_window("KALVOR typing test", GetParam());

    auto row = [](const App& app, std::string_view name) {
        if (const auto* page = kalvor::app::capability_page(app.page))
            for (const auto& r : page->form.rows)
                if (r.name == name) return r.value;
        return std::string("(no row)");
    };
    PersonsHand hand{t.path / "xdotool.log", settings.title};
    // Keys are held for a few frames, as a hand holds them; the box's text is replaced whole.
    auto click_and_type = [&](const App& app, Shell& shell, const std::string& input, const std::string& text) {
        return hand.click(app, shell, "input:" + input, 30,
                          {"sleep", "0.2", "keydown", "ctrl", "keydown", "a", "sleep", "0.2", "keyup", "a", "keyup",
                           "ctrl", "type", "--delay", "60", text});
    };
    // End pressed and released, and the text typed, within one slow frame.
    bool slow = false;
    auto end_and_type = [&](const std::string& text) {
        slow = true;
        hand.act({"key", "--delay", "10", "End", "type", "--delay", "10", text});
    };
    struct Seen {
        std::string typed, after_set, edited_after_set, sigma_typed, sigma_after_reading, half_width_after_reading,
            edited_after_reading;
        bool set_ok = false, ask_ok = false, solved = false;
    } seen;
    std::optional<kalvor::app::RgbaImage> shot_set, shot_end;
    int step = 0, wait_frames = 0;
    const auto deadline = Clock::now() + kalvor::test::guard(std::chrono::seconds(20));
    kalvor::platform::RunLimits limits;
    limits.continuous = true;
    limits.before_frame = [&](App& app, Shell& shell, int frame) {
        auto execute = [&](const char* line) {
            const auto action = kalvor::parse_action(line);
            return action && std::holds_alternative<kalvor::ActionSuccess>(kalvor::execute_action(app, shell, *action));
        };
        if (auto taken = shell.take_screenshot()) (shot_set ? shot_end : shot_set) = std::move(taken);
        if (Clock::now() > deadline) {
            shell.close_window();
            return;
        }
        if (slow) slow_frame();
        if (hand.busy() || frame < 5 || wait_frames-- > 0) return;
        wait_frames = 0;
        switch (step) {
            case 0: {  // the person clicks into half_width and types 12 over the worked example's value
                // Once the answer is there: it moves the inputs down the page when it arrives.
                const auto* page = kalvor::app::capability_page(app.page);
                if (page && !page->computing && page->result && click_and_type(app, shell, "half_width", "12"))
                    ++step;
                break;
            }
            case 1:
                if (row(app, "half_width") != "12") break;
                seen.typed = row(app, "half_width");
                seen.set_ok = execute("set half_width 0.05");
                wait_frames = 3;
                ++step;
                break;
            case 2:
                seen.after_set = row(app, "half_width");
                shell.request_screenshot();
                end_and_type("7");  // the cursor is still in the box
                ++step;
                break;
            case 3:  // once the key has come through
                if (row(app, "half_width") == seen.after_set) break;
                slow = false;
                seen.edited_after_set = row(app, "half_width");
                if (click_and_type(app, shell, "sigma", "4")) ++step;
                break;
            case 4:
                if (row(app, "sigma") != "4") break;
                seen.sigma_typed = row(app, "sigma");
                seen.ask_ok =
                    execute("ask How many Monte Carlo draws do I need for a half-width of 0.05 when sigma is 10?");
                ++step;
                break;
            case 5:
                if (app.reading_in_progress || !app.reading) break;
                wait_frames = 3;
                ++step;
                break;
            case 6:
                seen.sigma_after_reading = row(app, "sigma");
                seen.half_width_after_reading = row(app, "half_width");
                end_and_type("0");
                ++step;
                break;
            case 7: {
                if (row(app, "sigma") == seen.sigma_after_reading) break;
                slow = false;
                seen.edited_after_reading = row(app, "sigma");
                const auto* page = kalvor::app::capability_page(app.page);
                if (!page || page->computing || app.last_edit) break;
                seen.solved = page->result && page->result->solved;
                shell.request_screenshot();
                ++step;
                break;
            }
            case 8:
                if (shot_end) shell.close_window();
                break;
        }
    };
    ASSERT_EQ(kalvor::platform::run_gui(settings, options, limits), std::nullopt);
    EXPECT_EQ(step, 8) << "stopped at step " << step << "; " << read(t.path / "xdotool.log");
    EXPECT_EQ(hand.status, 0) << read(t.path / "xdotool.log");
    EXPECT_EQ(seen.typed, "12");
    EXPECT_TRUE(seen.set_ok);
    EXPECT_EQ(seen.after_set, "0.05");
    EXPECT_EQ(seen.edited_after_set, "0.057");
    EXPECT_EQ(seen.sigma_typed, "4");
    EXPECT_TRUE(seen.ask_ok);
    EXPECT_EQ(seen.sigma_after_reading, "10");
    EXPECT_EQ(seen.half_width_after_reading, "0.05");
    EXPECT_EQ(seen.edited_after_reading, "100");
    EXPECT_TRUE(seen.solved);
    for (const auto& [picture, name] : {std::pair{&shot_set, "set"}, {&shot_end, "reading"}}) {
        ASSERT_TRUE(picture->has_value()) << name;
        const std::string file = std::string("typing-") + name + "-" + GetParam().name + ".png";
        const kalvor::app::RgbaImage& image = **picture;
        EXPECT_TRUE(kalvor::write_png(shots_folder() / file, image.width, image.height, image.pixels.data())) << file;
    }
}

// A person asks, in the ask box, a question that the reader reads incompletely, though it gives
// the form every input it requires (gamma has no place): the page waits, filled as read, with
// the reader's message and no figure, as long as the person does nothing. Ctrl+Enter, the
// Compute button or an edit of an input computes it; a question read completely computes at
// once. Pictures: <build>/desktop/window-shots.
TEST_P(WindowInside, AQuestionReadIncompletelyWaitsForThePersonsKeys) {
    if (!on_path("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    using kalvor::app::App;
    using kalvor::app::Shell;
    TempDir t;
    kalvor::LaunchOptions options;
    options.theme = "dark";
    const kalvor::platform::WindowSettings settings = test_window("KALVOR waiting test", GetParam());
    PersonsHand hand{t.path / "xdotool.log", settings.title};
    const std::string unsure =
        "Beta-binomial posterior with alpha = 2, beta = 3, successes = 7, trials = 10 and gamma = 4.";
    const std::string solved = "Beta-binomial posterior with alpha = 2, beta = 3, successes = 7, trials = 10.";
    struct Act {
        std::string name;
        std::string question;
        const char* click;  // the region the person clicks, if any
        std::vector<std::string> keys;
    };
    const std::vector<Act> acts = {
        {"ctrl-enter", unsure, nullptr, {"key", "ctrl+Return"}},
        {"compute-button", unsure, "compute_button", {}},
        {"edit", unsure, "input:successes",
         {"sleep", "0.2", "keydown", "ctrl", "keydown", "a", "sleep", "0.2", "keyup", "a", "keyup", "ctrl", "type",
          "--delay", "60", "8"}},
        {"solved", solved, nullptr, {}},  // nothing to do: it computes at once
    };
    struct Seen {
        bool waited = false;  // the page was not computed for a while after the reading
        std::string outcome, message;
        std::vector<std::string> values;
        std::size_t figures = 99;
        bool solved = false;
        std::size_t figures_after = 0;
        std::string successes_after;
    };
    std::vector<Seen> seen(acts.size());
    std::map<std::string, kalvor::app::RgbaImage> shots;
    std::string shot_wanted;
    std::size_t act = 0;
    int phase = 0, quiet_frames = 0;
    std::uint64_t generation = 0, questions = 0;
    std::string ask_text;  // the ask box's text where the run stopped
    const auto deadline = Clock::now() + kalvor::test::guard(std::chrono::seconds(30));
    kalvor::platform::RunLimits limits;
    limits.continuous = true;
    limits.before_frame = [&](App& app, Shell& shell, int frame) {
        if (auto taken = shell.take_screenshot(); taken && !shot_wanted.empty()) {
            shots[shot_wanted] = std::move(*taken);
            shot_wanted.clear();
        }
        ask_text = app.ask_text;
        if (Clock::now() > deadline) {
            shell.close_window();
            return;
        }
        if (hand.busy() || frame < 5 || !shot_wanted.empty()) return;
        if (act == acts.size()) {
            shell.close_window();
            return;
        }
        const Act& a = acts[act];
        Seen& s = seen[act];
        const kalvor::app::CapabilityPage* page = kalvor::app::capability_page(app.page);
        auto shoot = [&](const std::string& name) {
            shot_wanted = name;
            shell.request_screenshot();
        };
        switch (phase) {
            case 0:  // the question typed into the ask box
                questions = app.question_generation;
                if (hand.click(app, shell, "ask_box", 0, {"sleep", "0.2", "type", "--delay", "20", a.question}))
                    phase = 5;
                break;
            case 5:  // and asked with Enter
                if (app.ask_text != a.question) break;
                hand.act({"key", "Return"});
                phase = 1;
                break;
            case 1:  // until its reading is on the page
                if (app.question_generation == questions || app.reading_in_progress || !page) break;
                generation = app.compute_generation;
                quiet_frames = 0;
                phase = 2;
                if (!a.click && a.keys.empty()) {
                    generation = 0;  // its computation has started already
                    phase = 4;
                }
                break;
            case 2:  // nothing computes while the person does nothing
                s.waited = !page->computing && !app.last_edit && app.compute_generation == generation;
                if (s.waited && ++quiet_frames < 10) break;
                if (page->result) {
                    s.outcome = page->result->outcome;
                    s.message = page->result->message;
                }
                s.values.clear();
                for (const auto& row : page->form.rows) s.values.push_back(row.value);
                s.figures = page->figures.size();
                if (act == 0) shoot("waiting");
                phase = 3;
                break;
            case 3:  // the person acts
                generation = app.compute_generation;
                if (a.click ? hand.click(app, shell, a.click, a.click == std::string("compute_button") ? 0 : 30, a.keys)
                            : (hand.act(a.keys), true))
                    phase = 4;
                break;
            case 4:  // until the answer is in: the person's keys may reach the window some frames later
                if (app.compute_generation == generation || page->computing || app.last_edit || !page->result) break;
                s.solved = page->result->solved;
                s.figures_after = page->figures.size();
                for (const auto& row : page->form.rows)
                    if (row.name == "successes") s.successes_after = row.value;
                shoot(a.name);
                ++act;
                phase = 0;
                break;
        }
    };
    ASSERT_EQ(kalvor::platform::run_gui(settings, options, limits), std::nullopt);
    EXPECT_EQ(act, acts.size()) << "stopped at " << (act < acts.size() ? acts[act].name : "") << ", phase " << phase
                                << ", the ask box holding \"" << ask_text << "\"; " << read(t.path / "xdotool.log");
    EXPECT_EQ(hand.status, 0) << read(t.path / "xdotool.log");
    for (std::size_t i = 0; i < acts.size(); ++i) {
        SCOPED_TRACE(acts[i].name);
        const Seen& s = seen[i];
        EXPECT_TRUE(s.solved);
        EXPECT_GT(s.figures_after, 0u);
        EXPECT_EQ(s.successes_after, acts[i].name == "edit" ? "8" : "7");
        if (acts[i].name == "solved") continue;
        EXPECT_TRUE(s.waited);
        EXPECT_EQ(s.outcome, "NEEDS_INPUT");
        EXPECT_TRUE(s.message.starts_with("This looks like Beta-binomial conjugate posterior, but the question could "
                                          "not be read completely"))
            << s.message;
        EXPECT_EQ(s.values, (std::vector<std::string>{"2", "3", "7", "10"}));
        EXPECT_EQ(s.figures, 0u);
    }
    for (const auto& [name, image] : shots) {
        const std::string file = "incomplete-" + name + "-" + GetParam().name + ".png";
        EXPECT_TRUE(kalvor::write_png(shots_folder() / file, image.width, image.height, image.pixels.data())) << file;
    }
    EXPECT_EQ(shots.size(), acts.size() + 1);
}

// The ask box under a person's keys, pressed faster than the (slow) frames: Enter asks and empties
// the box; Up and Down walk through the questions asked; the box keeps the focus all along, so the
// keys typed after each land in it, after a question from the history at its end. The box used to
// keep the question it asked and to lose the focus to the first Up. Then the search box, given a
// text from outside (a control line) while the person types in it, keeps it and the focus.
TEST_P(WindowInside, TheAskBoxUnderAPersonsKeys) {
    if (!on_path("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    using kalvor::app::App;
    using kalvor::app::Shell;
    TempDir t;
    kalvor::LaunchOptions options;
    options.theme = "dark";
    const kalvor::platform::WindowSettings settings = test_window("KALVOR asking test", GetParam());
    PersonsHand hand{t.path / "xdotool.log", settings.title};

    const std::string first = "Gauss-Hermite rule with 4 nodes";
    const std::string second = "Beta-binomial posterior with alpha = 2, beta = 3, successes = 7, trials = 10.";
    // Each step: a click into a box, a control line, what the hand does; then the box's text and
    // the number of questions asked once it is done. Questions are typed at a hand's pace; keys
    // come faster than a frame.
    struct Step {
        const char* click;  // the region clicked first, if any
        const char* line;   // performed as a control line before the keys, if any
        std::vector<std::string> keys;
        bool slow;
        bool search;        // the search box's text is seen, else the ask box's
        const char* shot;   // a picture of the window after the step, by this name
    };
    const std::vector<Step> steps = {
        {"ask_box", nullptr, {"type", "--delay", "40", first}, false, false, nullptr},
        {nullptr, nullptr, {"key", "--delay", "10", "Return"}, true, false, "enter"},
        {nullptr, nullptr, {"type", "--delay", "40", second}, false, false, nullptr},
        {nullptr, nullptr, {"key", "--delay", "10", "Return", "type", "--delay", "10", "x"}, true, false, nullptr},
        {nullptr, nullptr, {"key", "--delay", "10", "BackSpace", "Up"}, true, false, "up"},
        {nullptr, nullptr, {"key", "--delay", "10", "Up"}, true, false, nullptr},
        {nullptr, nullptr, {"key", "--delay", "10", "Down"}, true, false, "down"},
        {nullptr, nullptr, {"key", "--delay", "10", "Down"}, true, false, nullptr},
        {nullptr, nullptr, {"key", "--delay", "10", "Up", "type", "--delay", "10", "?"}, true, false, nullptr},
        {"search_box", nullptr, {"type", "--delay", "40", "beta"}, false, true, nullptr},
        {nullptr, "search poisson", {"type", "--delay", "10", " rate"}, true, true, "search"},
    };
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {first, 0},  {"", 1},       {second, 1}, {"x", 2},          {second, 2},            {first, 2},
        {second, 2}, {"", 2},       {second + "?", 2}, {"beta", 2}, {"poisson rate", 2},
    };
    std::vector<std::pair<std::string, std::size_t>> seen;
    std::map<std::string, kalvor::app::RgbaImage> shots;
    const char* shot_wanted = nullptr;
    std::size_t next = 0;
    bool clicked = false, slow = false;  // clicked: the step's click is done
    int wait_frames = 0, frames_waited = 0;
    const auto deadline = Clock::now() + kalvor::test::guard(std::chrono::seconds(20));
    kalvor::platform::RunLimits limits;
    limits.continuous = true;
    limits.before_frame = [&](App& app, Shell& shell, int frame) {
        if (auto taken = shell.take_screenshot(); taken && shot_wanted) {
            shots[shot_wanted] = std::move(*taken);
            shot_wanted = nullptr;
        }
        if (Clock::now() > deadline) {
            shell.close_window();
            return;
        }
        if (slow) slow_frame();
        if (hand.busy() || frame < 5 || shot_wanted || wait_frames-- > 0) return;
        wait_frames = 0;
        if (next > 0 && seen.size() < next) {
            // The keys reach the window one frame after another, a typed text one character a
            // frame; a wrong text stays wrong.
            const Step& done = steps[next - 1];
            const std::pair now{done.search ? app.search_text : app.ask_text, app.question_history.size()};
            if (now != expected[next - 1] && ++frames_waited < (done.slow ? 20 : 400)) return;
            frames_waited = 0;
            seen.push_back(now);
            slow = false;
            if (const char* shot = steps[next - 1].shot) {
                shot_wanted = shot;
                shell.request_screenshot();
            }
            return;
        }
        if (next == steps.size()) {
            shell.close_window();
            return;
        }
        const Step& step = steps[next];
        if (step.click && !clicked) {
            clicked = hand.click(app, shell, step.click, 0, {});
            wait_frames = 3;
            return;
        }
        clicked = false;
        if (step.line) {
            const auto action = kalvor::parse_action(step.line);
            ASSERT_TRUE(action && std::holds_alternative<kalvor::ActionSuccess>(
                                      kalvor::execute_action(app, shell, *action)));
        }
        slow = step.slow;
        hand.act(step.keys);
        ++next;
    };
    ASSERT_EQ(kalvor::platform::run_gui(settings, options, limits), std::nullopt);
    EXPECT_EQ(hand.status, 0) << read(t.path / "xdotool.log");
    EXPECT_EQ(seen, expected);
    for (const auto& [name, image] : shots) {
        const std::string file = "ask-box-" + name + "-" + GetParam().name + ".png";
        EXPECT_TRUE(kalvor::write_png(shots_folder() / file, image.width, image.height, image.pixels.data())) << file;
    }
    EXPECT_EQ(shots.size(), 4u);
}

// A person's keys pressed 1 ms apart while every frame takes 250 ms: the display library reports a
// key released and pressed again within 2 ms as a repeat, and the second Backspace used to be
// lost. In a number box, the ask box and the search box; then Escape in the search box empties it
// and keeps the focus (the box used to put back the text it had when clicked, and lose the focus).
TEST_P(WindowInside, KeysFasterThanTheFramesAllLand) {
    if (!on_path("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    using kalvor::app::App;
    using kalvor::app::Shell;
    TempDir t;
    kalvor::LaunchOptions options;
    options.open = "bayesian_statistics/beta_credible_interval";
    options.theme = "dark";
    const kalvor::platform::WindowSettings settings = test_window("KALVOR fast keys test", GetParam());
    PersonsHand hand{t.path / "xdotool.log", settings.title};

    enum class Box { Level, Ask, Search };
    struct Step {
        const char* click;  // the region clicked first, if any
        float inset;        // from the region's right edge, 0 for its middle
        std::vector<std::string> keys;
        bool slow;
        Box box;
        std::string expected;
        const char* shot;
    };
    const std::vector<std::string> select_all{"sleep", "0.2", "keydown", "ctrl", "keydown", "a", "sleep", "0.2",
                                              "keyup", "a", "keyup", "ctrl"};
    auto then = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<std::string> letters{"key", "--delay", "1", "a", "b", "c", "d", "e", "f", "BackSpace",
                                           "BackSpace", "X"};
    const std::vector<Step> steps = {
        {"input:level", 30,
         then(select_all, {"key", "--delay", "1", "0", "period", "9", "5", "BackSpace", "BackSpace", "7"}), true,
         Box::Level, "0.7", nullptr},
        {"ask_box", 0, letters, true, Box::Ask, "abcdX", nullptr},
        {"search_box", 0, letters, true, Box::Search, "abcdX", nullptr},
        {nullptr, 0, {"key", "Escape"}, true, Box::Search, "", nullptr},
        {nullptr, 0, {"type", "--delay", "20", "beta"}, false, Box::Search, "beta", nullptr},
        {"ask_box", 0, {}, false, Box::Ask, "abcdX", nullptr},
        {"search_box", 0, {"type", "--delay", "20", " prior"}, false, Box::Search, "beta prior", "before-escape"},
        {nullptr, 0, {"key", "Escape"}, true, Box::Search, "", "after-escape"},
        {nullptr, 0, {"type", "--delay", "20", "x"}, false, Box::Search, "x", nullptr},
    };
    auto text_of = [](const App& app, Box box) {
        if (box == Box::Ask) return app.ask_text;
        if (box == Box::Search) return app.search_text;
        if (const auto* page = kalvor::app::capability_page(app.page))
            for (const auto& r : page->form.rows)
                if (r.name == "level") return r.value;
        return std::string("(no row)");
    };
    std::vector<std::string> seen;
    std::map<std::string, kalvor::app::RgbaImage> shots;
    const char* shot_wanted = nullptr;
    std::size_t next = 0;
    bool clicked = false, slow = false;
    int wait_frames = 0, frames_waited = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(300);
    kalvor::platform::RunLimits limits;
    limits.continuous = true;
    limits.before_frame = [&](App& app, Shell& shell, int frame) {
        if (auto taken = shell.take_screenshot(); taken && shot_wanted) {
            shots[shot_wanted] = std::move(*taken);
            shot_wanted = nullptr;
        }
        if (Clock::now() > deadline) {
            shell.close_window();
            return;
        }
        if (slow) slow_frame();
        if (hand.busy() || frame < 5 || shot_wanted || wait_frames-- > 0) return;
        wait_frames = 0;
        if (next == 0) {
            const auto* page = kalvor::app::capability_page(app.page);
            if (!page || page->computing || !page->result) return;  // the answer moves the inputs down
        }
        if (next > 0 && seen.size() < next) {
            // Every key has reached the window once its text is right; a wrong text stays wrong.
            const Step& done = steps[next - 1];
            const std::string now = text_of(app, done.box);
            if (now != done.expected && ++frames_waited < (done.slow ? 40 : 400)) return;
            frames_waited = 0;
            seen.push_back(now);
            slow = false;
            if (done.shot) {
                shot_wanted = done.shot;
                shell.request_screenshot();
            }
            return;
        }
        if (next == steps.size()) {
            shell.close_window();
            return;
        }
        const Step& step = steps[next];
        if (step.click && !clicked) {
            clicked = hand.click(app, shell, step.click, step.inset, {});
            wait_frames = 3;
            return;
        }
        clicked = false;
        slow = step.slow;
        if (!step.keys.empty()) hand.act(step.keys);
        ++next;
    };
    ASSERT_EQ(kalvor::platform::run_gui(settings, options, limits), std::nullopt);
    EXPECT_EQ(hand.status, 0) << read(t.path / "xdotool.log");
    std::vector<std::string> expected;
    for (const Step& s : steps) expected.push_back(s.expected);
    EXPECT_EQ(seen, expected);
    for (const auto& [name, image] : shots) {
        const std::string file = "fast-keys-" + name + "-" + GetParam().name + ".png";
        EXPECT_TRUE(kalvor::write_png(shots_folder() / file, image.width, image.height, image.pixels.data())) << file;
    }
    EXPECT_EQ(shots.size(), 2u);
}

// A question of 500 characters in the ask box, its first 440 pasted (Ctrl+V) and the rest typed:
// the box follows the cursor, so the end of the question, where the person types, stays in view
// (it used to stop at about 145). Pasting spares a frame a character.
TEST_P(WindowInside, ALongQuestionKeepsItsEndInView) {
    if (!on_path("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    using kalvor::app::App;
    using kalvor::app::Shell;
    TempDir t;
    kalvor::LaunchOptions options;
    const kalvor::platform::WindowSettings settings = test_window("KALVOR long question test", GetParam());
    PersonsHand hand{t.path / "xdotool.log", settings.title};
    std::string question = "What is the posterior of a beta prior";
    for (int i = 0; question.size() < 494; ++i) question += " and then " + std::to_string(i);
    question.resize(494);
    question += " END?";
    question.insert(0, 500 - question.size(), 'Q');
    ASSERT_EQ(question.size(), 500u);

    int step = 0, wait_frames = 0;
    float scroll = -1, end_x = -1, box_width = -1;
    std::optional<kalvor::app::RgbaImage> shot;
    const auto deadline = Clock::now() + std::chrono::seconds(300);
    kalvor::platform::RunLimits limits;
    limits.continuous = true;
    limits.before_frame = [&](App& app, Shell& shell, int frame) {
        if (auto taken = shell.take_screenshot()) shot = std::move(taken);
        if (Clock::now() > deadline) {
            shell.close_window();
            return;
        }
        if (hand.busy() || frame < 5 || wait_frames-- > 0) return;
        wait_frames = 0;
        switch (step) {
            case 0:
                SDL_SetClipboardText(question.substr(0, 440).c_str());
                if (hand.click(app, shell, "ask_box", 200,
                               {"sleep", "0.2", "key", "ctrl+v", "type", "--delay", "1", question.substr(440)}))
                    ++step;
                break;
            case 1: {
                if (app.ask_text != question) break;
                // The box's editor state: how far it scrolled sideways, and where the text ends.
                const ImGuiContext& g = *ImGui::GetCurrentContext();
                const ImGuiInputTextState& state = g.InputTextState;
                if (state.ID == 0 || state.ID != g.ActiveId) break;
                ImFont* font = kalvor::window::font_for(kalvor::window::Face::Regular, 15.5f);
                end_x = font->CalcTextSizeA(font->FontSize, FLT_MAX, 0, question.c_str()).x;
                scroll = state.ScrollX;
                if (const kalvor::app::Rect* r = app.screen.region("ask_box")) box_width = r->width() - 16 - 10 - 96 - 12;
                shell.request_screenshot();
                wait_frames = 2;
                ++step;
                break;
            }
            case 2:
                if (shot) shell.close_window();
                break;
        }
    };
    ASSERT_EQ(kalvor::platform::run_gui(settings, options, limits), std::nullopt);
    EXPECT_EQ(hand.status, 0) << read(t.path / "xdotool.log");
    ASSERT_EQ(step, 2) << "the question did not arrive whole";
    EXPECT_GT(box_width, 100);
    EXPECT_GT(end_x, 2 * box_width);
    // The end of the text (and the cursor there) lies inside the box's width.
    EXPECT_GE(end_x - scroll, 0) << end_x << " " << scroll;
    EXPECT_LE(end_x - scroll, box_width) << end_x << " " << scroll << " " << box_width;
    ASSERT_TRUE(shot.has_value());
    const std::string file = std::string("long-question-") + GetParam().name + ".png";
    EXPECT_TRUE(kalvor::write_png(shots_folder() / file, shot->width, shot->height, shot->pixels.data())) << file;
}

// List capabilities at the longest lists their inputs accept: per input, the text of entry i of n
// (a row of a matrix for the input named as the matrix).
struct LongList {
    const char* capability;
    std::vector<std::pair<const char*, std::function<std::string(std::size_t, std::size_t)>>> rows;
    std::size_t n;
    const char* matrix = "";
};

std::string list_text(std::size_t n, const std::function<std::string(std::size_t, std::size_t)>& entry) {
    std::string out;
    out.reserve(n * 8);
    for (std::size_t i = 0; i < n; ++i) {
        if (i) out += ", ";
        out += entry(i, n);
    }
    return out;
}

std::string number(double x) {
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, x).ptr);
}

const std::vector<LongList>& long_lists() {
    const auto varied = [](std::size_t i, std::size_t) { return number(1.0 + static_cast<double>(i % 7) / 10.0); };
    const auto uniform = [](std::size_t, std::size_t n) { return number(1.0 / static_cast<double>(n)); };
    const auto half = [](std::size_t, std::size_t) { return std::string("0.5"); };
    const auto one = [](std::size_t, std::size_t) { return std::string("1"); };
    const auto count = [](std::size_t i, std::size_t) { return std::to_string(i % 5); };
    const auto tenth = [](std::size_t, std::size_t) { return std::string("0.1"); };
    const auto loss_rows = [](std::size_t i, std::size_t n) {
        return "[" + list_text(n, [i](std::size_t j, std::size_t) { return std::to_string((i * 7 + j * 3) % 11); }) +
               "]";
    };
    static const std::vector<LongList> lists = {
        {"sobol_indices_g_function",
         {{"a", [](std::size_t i, std::size_t) { return std::to_string(i < 5 ? i : 50 + i % 50); }}},
         50000},
        {"normal_normal_posterior", {{"data", varied}}, 100000},
        {"monte_carlo_integration", {{"values", varied}}, 100000},
        {"gamma_poisson_posterior", {{"counts", count}}, 100000},
        {"discrete_bayes_posterior", {{"priors", uniform}, {"likelihoods", half}}, 50000},
        {"total_probability", {{"priors", uniform}, {"conditionals", half}}, 100000},
        {"posterior_model_probabilities",
         {{"log_evidences", [](std::size_t i, std::size_t) { return std::to_string(-static_cast<int>(i % 5)); }}},
         50000},
        {"uncertainty_sum", {{"values", varied}, {"uncertainties", tenth}, {"coefficients", one}}, 100000},
        {"inverse_variance_weighted_mean", {{"values", varied}, {"uncertainties", tenth}}, 100000},
        {"dirichlet_multinomial_posterior", {{"alpha", one}, {"counts", count}}, 10000},
        {"stratified_sampling_estimate",
         {{"weights", uniform},
          {"means", varied},
          {"sds", one},
          {"sizes", [](std::size_t, std::size_t) { return std::string("10"); }}},
         10000},
        {"sobol_indices_linear_model", {{"coefficients", varied}, {"sds", one}}, 50000},
        {"bayes_action_minimum_expected_loss", {{"losses", loss_rows}, {"probabilities", uniform}}, 300, "losses"},
    };
    return lists;
}

// The pointer resting on each figure of a page with the longest list its capability accepts, and
// on the answer's value: each shows its tooltip, cut to a bounded length, and the window goes on.
// The toolkit used to abort on a caption or value of tens of thousands of characters (its 16-bit
// indices). The whole table on the direct OpenGL renderer, which draws without vertex offsets of
// its own; the two longest texts on the others. Pictures of the G-function's tooltips and of its
// enlarged figure with the caption cut to the screen.
TEST_P(WindowInside, TooltipsOfTheLongestLists) {
    if (!on_path("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    using kalvor::app::App;
    using kalvor::app::Shell;
    TempDir t;
    kalvor::LaunchOptions options;
    const kalvor::platform::WindowSettings settings = test_window("KALVOR tooltip test", GetParam());
    PersonsHand hand{t.path / "xdotool.log", settings.title};
    const bool whole_table = std::string(GetParam().name) == "gldirect";
    std::vector<const LongList*> cases;
    for (const LongList& l : long_lists())
        if (whole_table || cases.size() < 2) cases.push_back(&l);

    struct Seen {
        std::string capability;
        bool solved = false;
        std::size_t targets = 0, tooltips = 0;
    };
    std::vector<Seen> seen;
    std::map<std::string, kalvor::app::RgbaImage> shots;
    const char* shot_wanted = nullptr;
    std::size_t index = 0, target = 0;
    enum class Stage { Open, Answer, Rest, Look, Enlarge, Done } stage = Stage::Open;
    int wait_frames = 0, frames_waited = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(whole_table ? 900 : 300);
    auto tooltip_shown = [] {
        ImGuiWindow* tip = ImGui::FindWindowByName("##Tooltip_00");
        return tip != nullptr && tip->WasActive;
    };
    kalvor::platform::RunLimits limits;
    limits.continuous = true;
    limits.before_frame = [&](App& app, Shell& shell, int frame) {
        if (auto taken = shell.take_screenshot(); taken && shot_wanted) {
            shots[shot_wanted] = std::move(*taken);
            shot_wanted = nullptr;
        }
        if (Clock::now() > deadline) {
            shell.close_window();
            return;
        }
        if (hand.busy() || frame < 5 || shot_wanted || wait_frames-- > 0) return;
        wait_frames = 0;
        auto* page = kalvor::app::capability_page(app.page);
        const bool first_case = index == 0;
        switch (stage) {
            case Stage::Open: {
                if (index == cases.size()) {
                    shell.close_window();
                    return;
                }
                const LongList& c = *cases[index];
                kalvor::app::open_capability(app, shell, "bayesian_statistics", c.capability, false);
                page = kalvor::app::capability_page(app.page);
                ASSERT_NE(page, nullptr) << c.capability;
                for (const auto& [row, entry] : c.rows) {
                    kalvor::InputRow* r = page->form.find_row(row);
                    ASSERT_NE(r, nullptr) << c.capability << " " << row;
                    r->value = list_text(c.n, entry);
                    if (std::string_view(row) == c.matrix) r->value = "[" + r->value + "]";
                }
                kalvor::app::start_compute(app, shell);
                seen.push_back({c.capability});
                stage = Stage::Answer;
                target = 0;
                frames_waited = 0;
                break;
            }
            case Stage::Answer: {
                if (!page || page->computing || !page->result) break;
                bool drawn = true;
                for (const auto& fig : page->figures) drawn = drawn && fig.small.texture;
                if (!drawn && ++frames_waited < 2000) break;
                seen.back().solved = page->result->solved;
                stage = Stage::Rest;
                break;
            }
            case Stage::Rest: {
                // Targets: each figure (one at a time when the card shows tabs), then the value.
                const std::size_t figures = page->figures.size();
                if (target > figures) {
                    stage = first_case ? Stage::Enlarge : Stage::Open;
                    if (!first_case) ++index;
                    break;
                }
                std::string region = "answer";
                float x = 0, y = 0;
                if (target < figures) {
                    if (app.screen.figures_one_at_a_time && page->selected_figure != target) {
                        page->selected_figure = target;
                        wait_frames = 2;
                        break;
                    }
                    const kalvor::app::Rect* r = app.screen.region("figure:" + std::to_string(target + 1));
                    if (!r) {
                        ++target;
                        break;
                    }
                    x = (r->left + r->right) / 2;
                    y = (r->top + r->bottom) / 2;
                } else {
                    // The value stands at the left of the answer card, on the row of the Copy button.
                    const kalvor::app::Rect* card = app.screen.region("answer");
                    const kalvor::app::Rect* copy = app.screen.region("copy_button");
                    if (!card || !copy || !page->result->solved) {
                        ++target;
                        break;
                    }
                    x = card->left + 18 + 30;
                    y = (copy->top + copy->bottom) / 2;
                }
                // The last point of the way comes as a hand's motion: a pointer only warped there
                // stays unseen by the display library's reading of the global pointer.
                const float ppp = shell.pixels_per_point();
                hand.act({"mousemove", "--window", "%1", std::to_string(int(x * ppp) - 1), std::to_string(int(y * ppp)),
                          "mousemove_relative", "1", "0"});
                ++seen.back().targets;
                stage = Stage::Look;
                wait_frames = 3;
                frames_waited = 0;
                break;
            }
            case Stage::Look:
                if (!tooltip_shown() && ++frames_waited < 30) break;
                seen.back().tooltips += tooltip_shown();
                if (first_case && (target == 0 || target == page->figures.size())) {
                    shot_wanted = target == 0 ? "figure" : "value";
                    shell.request_screenshot();
                }
                ++target;
                stage = Stage::Rest;
                break;
            case Stage::Enlarge:
                if (!app.enlarged_figure) {
                    hand.act({"mousemove", "--window", "%1", "4", "5", "mousemove_relative", "1", "0"});
                    app.enlarged_figure = 0;
                    wait_frames = 5;
                    break;
                }
                shot_wanted = "enlarged";
                shell.request_screenshot();
                stage = Stage::Done;
                break;
            case Stage::Done:
                app.enlarged_figure.reset();
                ++index;
                stage = Stage::Open;
                break;
        }
    };
    ASSERT_EQ(kalvor::platform::run_gui(settings, options, limits), std::nullopt);
    EXPECT_EQ(hand.status, 0) << read(t.path / "xdotool.log");
    ASSERT_EQ(seen.size(), cases.size());
    for (const Seen& s : seen) {
        EXPECT_TRUE(s.solved) << s.capability;
        std::printf("[ %s ] %s: %zu of %zu tooltips shown\n", GetParam().name, s.capability.c_str(), s.tooltips,
                    s.targets);
        EXPECT_GE(s.targets, 1u) << s.capability;
        EXPECT_EQ(s.tooltips, s.targets) << s.capability;
    }
    for (const auto& [name, image] : shots) {
        const std::string file = "long-list-" + name + "-" + GetParam().name + ".png";
        EXPECT_TRUE(kalvor::write_png(shots_folder() / file, image.width, image.height, image.pixels.data())) << file;
    }
    EXPECT_EQ(shots.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Renderers, WindowInside,
                         ::testing::Values(Renderer{"vulkan", "vulkan"}, Renderer{"gl", "gl"},
                                           Renderer{"gldirect", "gldirect"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A renderer that cannot start here is logged and the next one opens the window.
TEST(WindowInsideFallback, Direct3DFailsAndVulkanFollows) {
    if (!kalvor::test::inside_xvfb()) GTEST_SKIP() << kalvor::test::kOutsideXvfb;
    TempDir t;
    const pid_t pid =
        spawn({KALVOR_PROGRAM, "--renderer", "dx12"}, {"XDG_DATA_HOME=" + t.path.string()}, t.path / "out.log");
    ASSERT_GT(pid, 0);
    const auto start = Clock::now();
    while (Clock::now() - start < kalvor::test::guard(std::chrono::seconds(5)) &&
           log_entries(t.path).find("window open") == std::string::npos)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(pid, SIGTERM);
    EXPECT_EQ(wait_for(pid, std::chrono::seconds(10)), 0);
    const std::string log = log_entries(t.path);
    EXPECT_NE(log.find("start KALVOR Bayesian Statistics 1.5.0; renderers to try: dx12, vulkan, gl, gldirect\n"
                       "renderer dx12 did not start: Direct3D 12 is not available on Linux\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("closed normally (renderer vulkan)"), std::string::npos) << log;
}

// The crash test raises an internal fault as the window opens; the report names the renderer.
TEST(WindowInsideFallback, CrashTestWritesTheReport) {
    if (!kalvor::test::inside_xvfb()) GTEST_SKIP() << kalvor::test::kOutsideXvfb;
    TempDir t;
    const int status =
        run({KALVOR_PROGRAM, "--renderer", "gl"}, {"XDG_DATA_HOME=" + t.path.string(), "KALVOR_CRASH_TEST=panic"},
            t.path / "out.log", kalvor::test::guard(std::chrono::seconds(5)));
    EXPECT_NE(status, 0);
    EXPECT_NE(status, -2) << "still running";
    std::vector<fs::path> reports;
    for (const auto& e : fs::directory_iterator(t.path / "kalvor"))
        if (e.path().filename().string().starts_with("crash-")) reports.push_back(e.path());
    ASSERT_EQ(reports.size(), 1u) << log_entries(t.path);
    const std::string report = read(reports[0]);
    std::stringstream ss(report);
    std::vector<std::string> lines;
    for (std::string line; std::getline(ss, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 10u) << report;
    EXPECT_EQ(lines[0], "KALVOR Bayesian Statistics 1.5.0 (linux x86_64)");
    EXPECT_EQ(lines[1], "renderer: gl");
    EXPECT_TRUE(lines[2].starts_with("time: ")) << lines[2];
    EXPECT_EQ(lines[3], "kind: panic");
    EXPECT_EQ(lines[4], "thread: main");
    EXPECT_EQ(lines[5], "message: crash test (KALVOR_CRASH_TEST=panic)");
    EXPECT_TRUE(lines[6].starts_with("at: ")) << lines[6];
    EXPECT_EQ(lines[7], "");
    EXPECT_EQ(lines[8], "backtrace:");
    const std::string log = log_entries(t.path);
    EXPECT_NE(log.find("panic in thread main: crash test (KALVOR_CRASH_TEST=panic) ("), std::string::npos) << log;
    EXPECT_NE(log.find("window open (renderer gl)"), std::string::npos) << log;
}

// The icon built into the program: 256 pixels square, its rounded corners clear, its middle
// opaque; bytes that are not a PNG give no icon (the window then opens without one).
TEST(ProgramIcon, ASquareWithClearCorners) {
    const auto icon = kalvor::platform::program_icon();
    ASSERT_TRUE(icon.has_value());
    ASSERT_EQ(icon->width, 256u);
    ASSERT_EQ(icon->height, 256u);
    ASSERT_EQ(icon->pixels.size(), 256u * 256u * 4u);
    const auto alpha = [&](std::size_t x, std::size_t y) { return icon->pixels[(y * 256 + x) * 4 + 3]; };
    for (auto [x, y] : {std::pair{0, 0}, {255, 0}, {0, 255}, {255, 255}}) EXPECT_EQ(alpha(x, y), 0) << x << "," << y;
    EXPECT_EQ(alpha(128, 128), 255);
    const unsigned char not_png[] = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
    EXPECT_FALSE(kalvor::platform::decode_png(not_png));
    EXPECT_FALSE(kalvor::platform::decode_png({}));
}

// The program's icon is the window's: the X server holds it as the window manager reads it
// (_NET_WM_ICON: width, height, then one ARGB number a pixel, 8 bytes each as xprop counts them),
// pixel for pixel the built-in PNG.
TEST(WindowInsideIcon, TheWindowCarriesTheProgramsIcon) {
    if (!kalvor::test::inside_xvfb()) GTEST_SKIP() << kalvor::test::kOutsideXvfb;
    if (!on_path("xprop")) GTEST_SKIP() << "xprop is not installed";
    const auto icon = kalvor::platform::program_icon();
    ASSERT_TRUE(icon.has_value());
    TempDir t;
    const pid_t pid =
        spawn({KALVOR_PROGRAM, "--renderer", "gl"}, {"XDG_DATA_HOME=" + t.path.string()}, t.path / "out.log");
    ASSERT_GT(pid, 0);
    std::vector<unsigned long> numbers;
    const auto start = Clock::now();
    while (numbers.size() < 2 && Clock::now() - start < kalvor::test::guard(std::chrono::seconds(5))) {
        run({"xprop", "-len", "1000000", "-name", "KALVOR Bayesian Statistics", "-notype", "-f", "_NET_WM_ICON", "32c",
             "_NET_WM_ICON"},
            {}, t.path / "icon.txt", std::chrono::seconds(10));
        const std::string text = read(t.path / "icon.txt");
        fs::remove(t.path / "icon.txt");
        const std::size_t eq = text.find("_NET_WM_ICON = ");
        if (eq == std::string::npos) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        std::stringstream ss(text.substr(eq + 15));
        for (std::string n; std::getline(ss, n, ',');) numbers.push_back(std::stoul(n));
    }
    ::kill(pid, SIGTERM);
    if (!wait_for(pid, std::chrono::seconds(10))) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    ASSERT_GE(numbers.size(), 2u) << read(t.path / "out.log");
    EXPECT_EQ(numbers[0], 256u);
    EXPECT_EQ(numbers[1], 256u);
    ASSERT_EQ(numbers.size(), 2u + 256u * 256u);
    std::size_t different = 0;
    Picture seen{256, 256, std::vector<std::uint32_t>(256 * 256)};
    for (std::size_t i = 0; i < 256u * 256u; ++i) {
        const std::uint8_t* p = &icon->pixels[i * 4];
        const unsigned long argb = (static_cast<unsigned long>(p[3]) << 24) | (p[0] << 16) | (p[1] << 8) | p[2];
        different += numbers[2 + i] != argb;
        seen.rgb[i] = static_cast<std::uint32_t>(numbers[2 + i] & 0xffffff);
    }
    EXPECT_EQ(different, 0u);
    write_png(seen, shots_folder() / "window-icon.png");
}

}  // namespace
