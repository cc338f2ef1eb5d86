#pragma once
// Which renderer the window starts with: the names a person may give, the renderer file's avoid
// list, and the order of attempts. Nothing here touches a window, so automation and the crash
// report can read it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell.hpp"

namespace kalvor::app {

// RendererId (app/shell.hpp): Gl is OpenGL 3 through the GUI's GL3 backend; GlDirect is OpenGL 2
// drawn straight through libGL, for machines whose drivers offer no OpenGL 3.

// "dx12", "vulkan", "gl", "gldirect"; empty for an id that names no renderer.
std::string_view renderer_short_name(RendererId id);

// Trims white space at both ends, folds ASCII letters to lower case and looks the name up.
std::optional<RendererId> parse_renderer_name(std::string_view text);

// The ids named on the file's "avoid=" lines (exactly that, at the very start of a line).
std::vector<RendererId> parse_avoid_list(std::string_view file_text);

// The renderer a person asked for: the option when given (the environment is then not read), else
// the environment value (null for unset); a name that is not accepted asks for none.
std::optional<RendererId> requested_renderer(const std::optional<std::string>& option, const char* env_value);

struct RendererOrder {
    std::vector<RendererId> order;
    bool reset_file = false;  // every default was avoided: the file goes back to one empty line
};
RendererOrder renderer_order(std::optional<RendererId> requested, const std::vector<RendererId>& avoid);

// "start {title} {version}; renderers to try: vulkan, gl, gldirect"
std::string start_log_line(const std::vector<RendererId>& order);

inline constexpr std::string_view kRendererFileName = "renderer.txt";
std::filesystem::path renderer_file_path();

// Reads the renderer file in `folder` (missing or unreadable counts as empty), resets it when
// every default is avoided, appends the start line to the folder's log and gives the order.
std::vector<RendererId> plan_renderers_in(const std::filesystem::path& folder, std::optional<RendererId> requested);

// The renderer of the current or last start attempt; the crash report names it too.
void set_current_renderer(RendererId id);
RendererId started_renderer();

}  // namespace kalvor::app
