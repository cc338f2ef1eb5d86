#include "window/frame.hpp"

#include <imgui.h>

#include "automation/launch_options.hpp"

namespace kalvor::window {

std::unique_ptr<app::App> create_app(app::Shell& shell, const LaunchOptions& options, app::RendererId renderer) {
    auto app = std::make_unique<app::App>();
    app->renderer = renderer;
    app->dark = options.theme != std::optional<std::string>("light");
    shell.apply_theme(app->dark);
    return app;
}

void frame_update(app::App& app, app::Shell& shell) {
    (void)app;
    app::Rect screen = shell.screen_rect();
    ImGui::SetNextWindowPos(ImVec2(screen.left, screen.top));
    ImGui::SetNextWindowSize(ImVec2(screen.width(), screen.height()));
    ImGui::Begin("content", nullptr, ImGuiWindowFlags_NoDecoration);
    ImGui::TextUnformatted("KALVOR");
    ImGui::End();
}

void close_app(app::App& app, app::Shell& shell) {
    (void)app;
    (void)shell;
}

}  // namespace kalvor::window
