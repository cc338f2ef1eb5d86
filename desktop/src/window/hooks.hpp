// What the automation runner installs in the window: making the run from the launch plan, and
// its step in every frame. Without them a plan does nothing.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "app/app.hpp"
#include "app/shell.hpp"

namespace kalvor {
struct LaunchOptions;
}

namespace kalvor::window {

struct WindowHooks {
    std::function<std::unique_ptr<app::AutomationSlot>(const LaunchOptions&, app::App&, app::Shell&)>
        make_automation_run;
    // One step of the run, taken out of the App for the call; false when the run has ended.
    std::function<bool(app::AutomationSlot&, app::App&, app::Shell&)> automation_step;
    // The renderer of the current or last start attempt (the window launch's record).
    std::function<app::RendererId()> started_renderer;
};

WindowHooks& window_hooks();

std::string_view renderer_name(app::RendererId id);

}  // namespace kalvor::window
