/*
 * Checks how a renderer name, an option, an environment value and the avoid lines of renderer.txt
 * become an order of renderers to try. The parsers are tested on tables of text. The other order
 * and file tests prepare a temporary folder, run plan_renderers_in on it and then look at what it
 * left there: the entries of kalvor.log and the renderer file itself. The log is the main witness,
 * so two helpers take off its time stamps to make entries comparable.
 */
#include "app/renderer.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/command_line.hpp"
#include "app/data_folder.hpp"
#include "test_files.hpp"

namespace {

using kalvor::test::read;
using kalvor::test::TempDir;

namespace fs = std::filesystem;
using namespace kalvor::app;

// The text of the log's only entry, without its time stamp and line end.
std::string only_log_entry(const fs::path& folder) {
    const std::string log = read(folder / "kalvor.log");
    const std::size_t stamp_end = log.find(" UTC ");
    // A log without a stamp or a final line end comes back in parentheses, so the failed
    // comparison prints the whole log.
    if (stamp_end == std::string::npos || log.empty() || log.back() != '\n') return "(no entry: " + log + ")";
    // 5 is the length of " UTC "; the sixth character taken off is the line end. "T UTC start\n"
    // has 12 characters and the stamp ends at 1, so 12 - 1 - 6 = 5 characters from position 6 give
    // "start".
    const std::string entry = log.substr(stamp_end + 5, log.size() - stamp_end - 6);
    return entry.find('\n') == std::string::npos ? entry : "(more than one entry: " + log + ")";
}

// The texts of every entry, time stamps taken off.
std::vector<std::string> log_entries(const fs::path& folder) {
    std::vector<std::string> out;
    std::istringstream in(read(folder / "kalvor.log"));
    for (std::string line; std::getline(in, line);) {
        const std::size_t stamp_end = line.find(" UTC ");
        // A line without a stamp is kept whole, so an unexpected line spoils the comparison
        // instead of vanishing.
        out.push_back(stamp_end == std::string::npos ? line : line.substr(stamp_end + 5));
    }
    return out;
}

// Case and surrounding blanks, Unicode ones included, do not matter, but a blank, comma or
// malformed byte within the text voids it. "opengl3" and "opengl" are different renderers.
TEST(RendererNames, AcceptedNamesAndTheirIds) {
    struct Case {
        const char* text;
        std::optional<RendererId> id;
    };
    constexpr auto dx12 = RendererId::Dx12, vk = RendererId::Vulkan, gl = RendererId::Gl, direct = RendererId::GlDirect;
    const Case cases[] = {
        {"dx12", dx12},    {"d3d12", dx12},      {"DirectX", dx12},  {"vulkan", vk},
        {" VK ", vk},      {"VULKAN\t", vk},     {"gl", gl},         {"GLES", gl},
        {"opengl3", gl},   {"gldirect", direct}, {"OpenGL", direct}, {"\u00a0gl\u3000", gl},
        {"", {}},          {"   ", {}},          {"metal", {}},      {"g l", {}},
        {"vulkan,gl", {}}, {"opengl 3", {}},     {"\xc3\xa9gl", {}}, {"vulkan\xff", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_renderer_name(c.text), c.id) << '"' << c.text << '"';
    // Each short name must itself be an accepted name that leads back to its id.
    for (RendererId id : {dx12, vk, gl, direct}) EXPECT_EQ(parse_renderer_name(renderer_short_name(id)), id);
    EXPECT_EQ(renderer_short_name(RendererId::None), "");
}

TEST(RendererNames, OptionBeforeEnvironment) {
    // An option that names nothing still hides the environment.
    EXPECT_EQ(requested_renderer(std::string("metal"), "gl"), std::nullopt);
    // The second argument counts only when the option is nullopt; null there means that nothing is
    // set.
    EXPECT_EQ(requested_renderer(std::string("gl"), "vulkan"), RendererId::Gl);
    EXPECT_EQ(requested_renderer(std::nullopt, "VULKAN "), RendererId::Vulkan);
    EXPECT_EQ(requested_renderer(std::nullopt, nullptr), std::nullopt);
    EXPECT_EQ(requested_renderer(std::nullopt, "gl\xff"), std::nullopt);
}

// The key must stand exactly as "avoid=" at the start of a line. Its values are split at commas
// and trimmed, empty and unknown ones are dropped, and several lines add up in order.
TEST(RendererFile, AvoidLines) {
    struct Case {
        const char* text;
        std::vector<RendererId> avoid;
    };
    constexpr auto vk = RendererId::Vulkan, gl = RendererId::Gl, direct = RendererId::GlDirect;
    const Case cases[] = {
        {"", {}},
        {"avoid=vulkan\n", {vk}},
        {"avoid= VK , gl\n", {vk, gl}},
        {"avoid=vulkan\r\navoid=opengl\r\n", {vk, direct}},
        {"avoid=metal,,gl,\n", {gl}},
        {" avoid=vulkan\n", {}},  // a leading blank makes it another line
        {"AVOID=vulkan\n", {}},
        {"avoid = vulkan\n", {}},
        {"# note\nprefer=gl\navoid=gldirect", {direct}},  // the last line needs no line end
    };
    for (const Case& c : cases) EXPECT_EQ(parse_avoid_list(c.text), c.avoid) << '"' << c.text << '"';
}

// The order of attempts as the start line in the log reports it, for a renderer file and a request.
TEST(RendererOrder, ReportedInTheStartLine) {
    struct Case {
        const char* file;  // null: no renderer file
        std::optional<RendererId> requested;
        const char* tried;
    };
    // Avoided renderers move to the end rather than drop out: avoiding vulkan and gl leaves
    // gldirect first, then those two. A request goes to the front, and dx12 appears here only by
    // request.
    const Case cases[] = {
        {nullptr, {}, "vulkan, gl, gldirect"},
        {"avoid=vulkan\n", {}, "gl, gldirect, vulkan"},
        {"avoid= VK , gl\n", {}, "gldirect, vulkan, gl"},
        {" avoid=vulkan\n", {}, "vulkan, gl, gldirect"},
        {"avoid=vulkan\n", RendererId::Vulkan, "vulkan, gl, gldirect"},  // asked for, so first though avoided
        {nullptr, RendererId::Dx12, "dx12, vulkan, gl, gldirect"},
        {"avoid=gldirect\n", RendererId::Gl, "gl, vulkan, gldirect"},
        {"avoid=vulkan,gl,opengl\n", {}, "vulkan, gl, gldirect"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, because only_log_entry accepts just one entry.
        TempDir t;
        // The temporary stream is closed at the end of this statement, so the text is on file
        // before the plan reads it.
        if (c.file) std::ofstream(t.path / "renderer.txt") << c.file;
        plan_renderers_in(t.path, c.requested);
        EXPECT_EQ(only_log_entry(t.path), "start " + app_title() + " 1.5.0; renderers to try: " + c.tried)
            << (c.file ? c.file : "(no file)");
    }
}

TEST(RendererOrder, UnknownOptionRequestsNothing) {
    TempDir t;
    // If "gl" came through, the line would begin with gl instead of the default order.
    plan_renderers_in(t.path, requested_renderer(std::string("metal"), "gl"));
    EXPECT_EQ(only_log_entry(t.path), "start " + app_title() + " 1.5.0; renderers to try: vulkan, gl, gldirect");
}

TEST(RendererFile, WrittenOnlyWhenEveryDefaultIsAvoided) {
    TempDir t;
    const fs::path file = t.path / "renderer.txt";
    std::ofstream(file) << "avoid=vulkan\navoid=gl, gldirect\nkeep this\n";
    plan_renderers_in(t.path, std::nullopt);
    // The file is replaced as a whole, so the unrelated line goes too.
    EXPECT_EQ(read(file), "avoid=\n");

    // Opening the stream empties the file first. With only vulkan avoided, the plan must leave
    // every byte as it is.
    std::ofstream(file) << "avoid=vulkan\nkeep this\n";
    plan_renderers_in(t.path, RendererId::Gl);
    EXPECT_EQ(read(file), "avoid=vulkan\nkeep this\n");

    fs::remove(file);
    plan_renderers_in(t.path, std::nullopt);
    EXPECT_FALSE(fs::exists(file));
}

TEST(RendererFile, LinkIsNeitherReadNorFollowed) {
    TempDir t;
    const fs::path elsewhere = t.path / "elsewhere.txt";
    // Avoiding all three would make an ordinary file be rewritten, so the unchanged target shows
    // that nothing is written through the link. The order alone would prove little, as it is the
    // default either way.
    std::ofstream(elsewhere) << "avoid=vulkan,gl,gldirect\n";
    fs::create_symlink(elsewhere, t.path / "renderer.txt");
    plan_renderers_in(t.path, std::nullopt);
    EXPECT_EQ(read(elsewhere), "avoid=vulkan,gl,gldirect\n");
    EXPECT_EQ(log_entries(t.path),
              (std::vector<std::string>{"renderer.txt is not read: it is a link",
                                        "start " + app_title() + " 1.5.0; renderers to try: vulkan, gl, gldirect"}));
}

TEST(RendererFile, PipeDoesNotHangTheStart) {
    TempDir t;
    // Opening a pipe for reading normally waits for a writer, and none ever comes here.
    ASSERT_EQ(::mkfifo((t.path / "renderer.txt").c_str(), 0600), 0);
    plan_renderers_in(t.path, std::nullopt);
    EXPECT_EQ(log_entries(t.path),
              (std::vector<std::string>{"renderer.txt is not read: it is not a regular file",
                                        "start " + app_title() + " 1.5.0; renderers to try: vulkan, gl, gldirect"}));
}

// A file too long to be a renderer file is not read at all, rather than read in part: its first
// lines would otherwise still decide the order.
TEST(RendererFile, ALongFileIsRefusedNotCut) {
    TempDir t;
    {
        std::ofstream out(t.path / "renderer.txt");
        // 13 + 1048576 + 1 bytes, 14 more than 1 MiB. The inner block closes the stream, so the
        // plan meets the full length.
        out << "avoid=vulkan\n" << std::string(1 << 20, '#') << "\n";
    }
    const std::vector<RendererId> order = plan_renderers_in(t.path, std::nullopt);
    // Had the first line been heeded, Vulkan would come last.
    EXPECT_EQ(order, (std::vector<RendererId>{RendererId::Vulkan, RendererId::Gl, RendererId::GlDirect}));
    EXPECT_EQ(log_entries(t.path).front(), "renderer.txt is not read: it is larger than 1 MiB");
}

TEST(RendererCurrent, NamedInTheCrashReport) {
    set_current_renderer(RendererId::Gl);
    EXPECT_EQ(started_renderer(), RendererId::Gl);
    // The current renderer outlives a call, so ending on None keeps Gl from reaching later tests
    // in the same process.
    set_current_renderer(RendererId::None);
    EXPECT_EQ(started_renderer(), RendererId::None);
}

}  // namespace
