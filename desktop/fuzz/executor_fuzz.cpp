// libFuzzer target: every line of the input that reads as an action is performed on one window
// state, in order, as a script would drive it. Whatever the lines, the executor answers each with
// a result and the state stays usable: a page's indices stay inside its lists.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/app_ops.hpp"
#include "automation/action.hpp"
#include "automation/executor.hpp"

namespace {

struct NullShell : kalvor::app::Shell {
    void request_repaint() override {}
    void request_repaint_after(std::chrono::milliseconds) override {}
    std::function<void()> repainter() override {
        return [] {};
    }
    void close_window() override {}
    void set_inner_size(float, float) override {}
    void request_screenshot() override {}
    std::optional<kalvor::app::RgbaImage> take_screenshot() override { return std::nullopt; }
    void copy_text(std::string) override {}
    void open_url(std::string) override {}
    kalvor::app::TextureId upload_texture(std::string_view, std::uint32_t, std::uint32_t,
                                          const std::uint8_t*) override {
        return 1;
    }
    void free_texture(kalvor::app::TextureId) override {}
    kalvor::app::Rect screen_rect() const override { return {0, 0, 1280, 800}; }
    float pixels_per_point() const override { return 1; }
    float zoom_factor() const override { return 1; }
    void set_zoom_factor(float) override {}
    std::optional<bool> system_prefers_dark() const override { return std::nullopt; }
    void apply_theme(bool) override {}
    void reset_context_state() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Jobs are refused, so nothing runs behind the executor's back; their faults land in the channel.
    static const bool once = [] {
        kalvor::app::set_job_thread_starter([](std::function<void()>) { return false; });
        return true;
    }();
    (void)once;
    NullShell shell;
    kalvor::app::App app;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    int steps = 0;
    while (!text.empty() && steps < 32) {
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        auto action = kalvor::parse_action(line);
        if (!action) continue;
        ++steps;
        kalvor::ActionResult r = kalvor::execute_action(app, shell, *action);
        if (auto* f = std::get_if<kalvor::ActionFailure>(&r); f && f->message.empty()) std::abort();
        kalvor::app::drain_jobs(app, shell);
        if (const auto* page = kalvor::app::capability_page(app.page)) {
            if (app.enlarged_figure && *app.enlarged_figure >= page->figures.size()) std::abort();
            if (!page->figures.empty() && page->selected_figure >= page->figures.size()) std::abort();
        }
    }
    return 0;
}
