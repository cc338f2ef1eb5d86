// The window's two entry points for the shell: the app creator, called once when the window and
// its renderer exist, and the frame update, called for every frame.
#pragma once

#include <memory>

#include "app/app.hpp"
#include "app/shell.hpp"

namespace kalvor {
struct LaunchOptions;
}

namespace kalvor::window {

// Builds the App for a window that is starting with `renderer`: installs the fonts into the
// current toolkit context's atlas and the theme (through the shell), logs the opening, starts the
// background threads and applies "--open" and "--ask". Needs a current toolkit context and must
// run before the first frame; the shell builds (uploads) the font atlas after it returns.
std::unique_ptr<app::App> create_app(app::Shell& shell, const LaunchOptions& options, app::RendererId renderer);

// One frame: call between the toolkit's NewFrame and Render, on the window thread.
void frame_update(app::App& app, app::Shell& shell);

// Frees the textures the App holds; call before the renderer is shut down.
void close_app(app::App& app, app::Shell& shell);

}  // namespace kalvor::window
