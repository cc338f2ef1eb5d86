// A shell that records what the window asked of it, for tests without a real window.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/shell.hpp"

namespace kalvor::test {

// Stands in for the shell by keeping what it is told in public fields, which a test reads after
// driving the code. Counters and flags hold simple requests, while lists keep their entries in
// call order, so a test can check sequence as well as number. Queries answer from fixed values or
// from fields the test may set beforehand, such as the screen rectangle and the zoom. Uploading
// ignores the pixels and hands out 1, 2, 3 and so on, so no two uploads share an id and none gets
// 0, which the picture tests read as no texture.
struct FakeShell : app::Shell {
    app::Rect screen{0, 0, 1280, 800};
    int repaints = 0;
    std::vector<std::chrono::milliseconds> delayed_repaints;
    bool closed = false;
    std::optional<std::pair<float, float>> inner_size;
    std::vector<std::string> clipboard;
    std::vector<bool> themes;
    int context_resets = 0;
    std::uintptr_t next_texture = 1;
    std::vector<app::TextureId> freed;
    float zoom = 1;

    void request_repaint() override { ++repaints; }
    void request_repaint_after(std::chrono::milliseconds delay) override { delayed_repaints.push_back(delay); }
    std::function<void()> repainter() override {
        return [] {};
    }
    void close_window() override { closed = true; }
    void set_inner_size(float w, float h) override { inner_size = std::make_pair(w, h); }
    void request_screenshot() override {}
    std::optional<app::RgbaImage> take_screenshot() override { return std::nullopt; }
    void copy_text(std::string text) override { clipboard.push_back(std::move(text)); }
    void open_url(std::string) override {}
    app::TextureId upload_texture(std::string_view, std::uint32_t, std::uint32_t, const std::uint8_t*) override {
        return next_texture++;
    }
    void free_texture(app::TextureId t) override { freed.push_back(t); }
    app::Rect screen_rect() const override { return screen; }
    float pixels_per_point() const override { return 1; }
    float zoom_factor() const override { return zoom; }
    void set_zoom_factor(float z) override { zoom = z; }
    std::optional<bool> system_prefers_dark() const override { return std::nullopt; }
    void apply_theme(bool dark) override { themes.push_back(dark); }
    void reset_context_state() override { ++context_resets; }
};

}  // namespace kalvor::test
