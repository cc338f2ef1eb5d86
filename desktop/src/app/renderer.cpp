/*
 * Decides which renderers a start tries and in what order, and remembers the current one.
 * plan_renderers_in reads the avoid list from the folder's renderer file, has renderer_order
 * combine it with the request, rewrites the file when all defaults were avoided, and logs the
 * outcome. Requests and avoid lists go through the same name table, so both accept the same
 * spellings. The current renderer is separate state, guarded by a mutex.
 */
#include "app/renderer.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <mutex>

#include "app/command_line.hpp"
#include "app/data_folder.hpp"
#include "app/files.hpp"
#include "app/text_routines.hpp"
#include "base/textspan.hpp"

namespace kalvor::app {
namespace {

// The text must be in lower case: parse_renderer_name folds its input before comparing, so a
// capital letter here would never match.
struct Name {
    std::string_view text;
    RendererId id;
};

// "opengl3" is the GL backend's own name.
constexpr std::array<Name, 10> kNames{{{"dx12", RendererId::Dx12},
                                       {"d3d12", RendererId::Dx12},
                                       {"directx", RendererId::Dx12},
                                       {"vulkan", RendererId::Vulkan},
                                       {"vk", RendererId::Vulkan},
                                       {"gl", RendererId::Gl},
                                       {"gles", RendererId::Gl},
                                       {"opengl3", RendererId::Gl},
                                       {kDirectGlRenderer, RendererId::GlDirect},
                                       {"opengl", RendererId::GlDirect}}};

// In order of preference. Dx12 is not among them, so it is tried only on request, and avoiding it
// changes nothing.
constexpr std::array<RendererId, 3> kDefaults{RendererId::Vulkan, RendererId::Gl, RendererId::GlDirect};

// The file is a few lines; anything past this is not a renderer file.
constexpr std::size_t kMaxFileBytes = 1 << 20;

std::mutex g_current_mutex;
RendererId g_current = RendererId::None;

}  // namespace

std::string_view renderer_short_name(RendererId id) {
    switch (id) {
        case RendererId::Dx12: return "dx12";
        case RendererId::Vulkan: return "vulkan";
        case RendererId::Gl: return "gl";
        case RendererId::GlDirect: return kDirectGlRenderer;
        case RendererId::None: break;
    }
    return {};
}

std::optional<RendererId> parse_renderer_name(std::string_view text) {
    std::string name(quorin::trim_unicode_white_space(text));
    // Only A to Z are changed, whatever the locale, so the bytes of other UTF-8 characters stay as
    // they are.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    for (const Name& n : kNames)
        if (n.text == name) return n.id;
    return std::nullopt;
}

std::vector<RendererId> parse_avoid_list(std::string_view file_text) {
    constexpr std::string_view kKey = "avoid=";
    std::vector<RendererId> out;
    while (!file_text.empty()) {
        const std::size_t end = file_text.find('\n');
        std::string_view line = file_text.substr(0, end);
        file_text.remove_prefix(end == std::string_view::npos ? file_text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.starts_with(kKey)) continue;
        line.remove_prefix(kKey.size());
        // Runs at least once per line. Empty pieces and unknown names are passed over:
        // "avoid=gl,,foo" gives Gl alone, and "avoid=" gives nothing. Repeated ids are kept, which
        // is harmless as renderer_order only tests for membership.
        while (true) {
            const std::size_t comma = line.find(',');
            if (auto id = parse_renderer_name(line.substr(0, comma))) out.push_back(*id);
            if (comma == std::string_view::npos) break;
            line.remove_prefix(comma + 1);
        }
    }
    return out;
}

std::optional<RendererId> requested_renderer(const std::optional<std::string>& option, const char* env_value) {
    if (option) return parse_renderer_name(*option);
    // Null has to be ruled out first, because a string view cannot be made from it.
    if (env_value == nullptr || !valid_utf8(env_value)) return std::nullopt;
    return parse_renderer_name(env_value);
}

// Avoided defaults move to the end and are not dropped, so they remain a last resort. With Gl
// requested and Vulkan avoided, the order is Gl, GlDirect, Vulkan.
RendererOrder renderer_order(std::optional<RendererId> requested, const std::vector<RendererId>& avoid) {
    RendererOrder result;
    std::vector<RendererId> fresh;
    for (RendererId id : kDefaults)
        if (std::find(avoid.begin(), avoid.end(), id) == avoid.end()) fresh.push_back(id);
    if (fresh.empty()) {
        result.reset_file = true;
        fresh.assign(kDefaults.begin(), kDefaults.end());
    }
    // Skips an id that is already listed, so each keeps its earliest place and the three passes
    // below can overlap.
    const auto take = [&](RendererId id) {
        if (std::find(result.order.begin(), result.order.end(), id) == result.order.end()) result.order.push_back(id);
    };
    // A request goes first even when the avoid list names it.
    if (requested) take(*requested);
    for (RendererId id : fresh) take(id);
    for (RendererId id : kDefaults) take(id);
    return result;
}

std::string start_log_line(const std::vector<RendererId>& order) {
    std::string names;
    for (RendererId id : order) {
        if (!names.empty()) names += ", ";
        names += renderer_short_name(id);
    }
    return "start " + app_title() + " " + std::string(kVersion) + "; renderers to try: " + names;
}

std::filesystem::path renderer_file_path() {
    const auto& folder = data_folder();
    // Without this test an empty folder would give a bare file name, which means a file in the
    // working directory.
    return folder.empty() ? std::filesystem::path() : folder / kRendererFileName;
}

std::vector<RendererId> plan_renderers_in(const std::filesystem::path& folder, std::optional<RendererId> requested) {
    const std::filesystem::path file = folder.empty() ? folder : folder / kRendererFileName;
    std::string text;
    std::optional<std::string> not_read;
    if (!file.empty()) {
        // Not a link, not a pipe, and never cut short: a file someone else placed there must not
        // hang or redirect the start, and a file too long to be one is not read at all.
        auto read = read_file(file, {kMaxFileBytes, false});
        // On any error the text stays empty and planning goes on. A missing file is ordinary and
        // is not logged; it is recognised by comparing the message with the system's text for
        // ENOENT.
        if (read)
            text = std::move(*read);
        else if (read.error().message != system_error_text(ENOENT))
            not_read = read.error().message;
    }
    RendererOrder plan = renderer_order(requested, parse_avoid_list(text));
    // A failed reset is ignored: the plan already holds the default order, and a later start that
    // finds the same list tries the reset again.
    if (plan.reset_file && !file.empty()) (void)replace_file(file, "avoid=\n", 0600);
    if (not_read) append_log_in(folder, std::string(kRendererFileName) + " is not read: " + *not_read);
    append_log_in(folder, start_log_line(plan.order));
    // A member of a local is not moved by a plain return, so without std::move the vector would be
    // copied.
    return std::move(plan.order);
}

void set_current_renderer(RendererId id) {
    {
        // The inner scope releases the lock before set_started_renderer is called, so that call
        // never runs with this mutex held.
        std::lock_guard lock(g_current_mutex);
        g_current = id;
    }
    set_started_renderer(std::string(renderer_short_name(id)));
}

RendererId started_renderer() {
    std::lock_guard lock(g_current_mutex);
    return g_current;
}

}  // namespace kalvor::app
