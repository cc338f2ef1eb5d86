/*
 * Creates the application state at start-up and then builds the whole window anew each frame with
 * the toolkit. A frame frees old textures, drains the jobs, keeps the last screen record as the
 * previous one, gives a running automation one step, takes the window's shortcut keys and then
 * lays out the panels from the outside in. Drawing code pushes actions onto the frame's list, and
 * they run only after the last window has ended, so their changes first show in the next frame.
 * create_app has to come before the first frame_update, and close_app after the last one.
 */
#include "window/frame.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>

#include "app/app_ops.hpp"
#include "app/command_line.hpp"
#include "app/data_folder.hpp"
#include "app/figure_pictures.hpp"
#include "app/layout.hpp"
#include "app/text_routines.hpp"
#include "automation/executor.hpp"
#include "automation/launch_options.hpp"
#include "window/fonts.hpp"
#include "window/frame_parts.hpp"
#include "window/hooks.hpp"
#include "window/theme.hpp"

namespace kalvor::window {

namespace {

std::string_view renderer_short_name(app::RendererId id) {
    switch (id) {
        case app::RendererId::Dx12: return "dx12";
        case app::RendererId::Vulkan: return "vulkan";
        case app::RendererId::Gl: return "gl";
        case app::RendererId::GlDirect: return app::kDirectGlRenderer;
        case app::RendererId::None: break;
    }
    return "none";
}

// Any start mode other than Interactive counts as a plan, so a newly added mode would count as one
// too.
bool has_plan(const LaunchOptions& options) {
    return !std::holds_alternative<StartPlan::Interactive>(options.plan.mode);
}

}  // namespace

std::string_view renderer_name(app::RendererId id) { return renderer_short_name(id); }

int key_index(ImGuiKey key) { return ImGui::GetKeyIndex(key); }

// A negative index stands for a key that has no mapping and is never pressed. The false turns off
// key repeat, so holding a key down counts once.
bool key_pressed(int index) { return index >= 0 && ImGui::IsKeyPressed(index, false); }

// Takes a key press for the caller alone: a second call for the same key in the same frame returns
// false. It works only on widgets drawn later, so call it before them.
bool take_key(int index) {
    if (!key_pressed(index)) return false;
    // A key seen as held for a moment already is no longer "pressed" for the widgets after us.
    ImGui::GetIO().KeysDownDuration[index] = 0.0001f;
    return true;
}

// Call this just before the Begin of the scrolled window, because it sets the scroll of whichever
// window comes next. A request for another area stays pending until that area asks.
void apply_scroll_request(app::App& app, std::string_view area) {
    if (!app.scroll_request || app.scroll_request->area != area) return;
    std::optional<float> previous;
    if (auto it = app.previous_screen.scroll_offsets.find(std::string(area));
        it != app.previous_screen.scroll_offsets.end())
        previous = it->second;
    // The previous offset stays empty when the area was not recorded in the last frame.
    float y = app::requested_offset(*app.scroll_request, previous);
    // Cleared once used; otherwise it would set the scroll again in each frame and the person
    // could not move away.
    app.scroll_request.reset();
    // A negative x leaves the horizontal scroll as it is.
    ImGui::SetNextWindowScroll(ImVec2(-1.0f, y));
}

// Call this between Begin and End of the scrolled window, since the offset is read from the
// current one. The next frame finds it in previous_screen.
void record_scroll(app::App& app, std::string_view area) {
    app.screen.record_scroll_offset(std::string(area), ImGui::GetScrollY());
}

std::unique_ptr<app::App> create_app(app::Shell& shell, const LaunchOptions& options, app::RendererId renderer) {
    install_fonts(ImGui::GetIO());
    if (options.scale && *options.scale != shell.zoom_factor()) shell.set_zoom_factor(*options.scale);

    auto app = std::make_unique<app::App>();
    // Only the exact words dark and light decide. An unset option or another word follows the
    // system's preference, and dark is used when the system gives no answer.
    if (options.theme == std::optional<std::string>("dark"))
        app->dark = true;
    else if (options.theme == std::optional<std::string>("light"))
        app->dark = false;
    else
        app->dark = shell.system_prefers_dark().value_or(true);
    shell.apply_theme(app->dark);
    bool plan = has_plan(options);
    if (plan) shell.reset_context_state();

    app::append_log("window open (renderer " + std::string(renderer_short_name(renderer)) + ")");

    // Checked after the log line above, so a log from a crash test already names the renderer.
    // Words other than these two have no effect.
    if (const char* crash = std::getenv("KALVOR_CRASH_TEST")) {
        std::string_view word(crash);
        if (word == "panic") app::panic("crash test (KALVOR_CRASH_TEST=panic)");
        if (word == "native") std::raise(SIGSEGV);
    }

    app->renderer = renderer;
    app->automation_plan = plan;
    app->focus_ask = !plan;
    app->pending_enlarge = options.enlarge;
    // The fields above are set first because the hook receives the app. Without a hook
    // app->automation stays empty, and frame_update then has no step to run.
    if (const auto& make_run = window_hooks().make_automation_run) app->automation = make_run(options, *app, shell);

    app::start_search_warm_up();

    if (options.open) {
        std::string_view open = *options.open;
        // The text is split at the first slash: "bayesian_statistics/x" gives that model and
        // capability "x", while "bayesian_statistics" and "bayesian_statistics/" both give an
        // empty capability and open the model's own page.
        auto slash = open.find('/');
        std::string_view model = open.substr(0, slash);
        std::string_view capability = slash == std::string_view::npos ? std::string_view() : open.substr(slash + 1);
        if (model == "bayesian_statistics") {
            if (!capability.empty()) {
                app::open_capability(*app, shell, model, capability, true);
            } else {
                app->page = app::ModelPage{std::string(model)};
                app->reveal = std::make_pair(std::string(model), std::string());
            }
        }
    }
    // Runs after the page has been chosen above, so the question starts with that page already
    // open.
    if (options.ask) {
        app->ask_text = *options.ask;
        app::start_question(*app, shell);
    }
    return app;
}

namespace {

// Runs before any widget of the frame is drawn, so a shortcut is taken before a text field can
// react to it.
void window_keys(Frame& f) {
    ImGuiIO& io = ImGui::GetIO();
    app::App& app = f.app;
    if (io.KeyCtrl && take_key(kKeyK)) app.focus_search = true;
    if (io.KeyCtrl && take_key(kKeyL)) app.focus_ask = true;
    // The compute keys below need a capability page that no enlarged figure covers.
    if (app.enlarged_figure || !app::capability_page(app.page)) return;
    int enter = key_index(ImGuiKey_Enter);
    int pad_enter = key_index(ImGuiKey_KeyPadEnter);
    // With Ctrl the key works even while a field is being edited, and it is taken so that the
    // field does not see it. Plain Enter counts only when no widget is active, since an active one
    // may need it, and it is not taken.
    if (io.KeyCtrl && (take_key(enter) || take_key(pad_enter))) {
        f.actions.push_back(Action::Compute{});
    } else if (!ImGui::IsAnyItemActive() && (key_pressed(enter) || key_pressed(pad_enter))) {
        f.actions.push_back(Action::Compute{});
    }
}

// The navigation panel's width, which the person sets by dragging its edge, and its slide, kept in
// the toolkit's state like its other animations: a factor from 0 (hidden) to 1 (shown) that
// follows the panel's visibility within the animation time.
constexpr float kNavigationWidth = 280;
// The limits are applied both when a drag stores the width and when it is read back.
constexpr float kNavigationMinWidth = 230;
constexpr float kNavigationMaxWidth = 440;

struct NavigationSlide {
    float factor = 1;
    float width = kNavigationWidth;
};

// The toolkit hashes the name together with the current window's ID stack, so this gives the same
// ID only while the same window is current. frame_update therefore calls it before it begins the
// navigation window.
ImGuiID navigation_width_id() { return ImGui::GetID("##navigation_width"); }

// Moves the stored factor one frame's step towards its target and returns it with the stored
// width. Call it once a frame, as each call advances the slide.
NavigationSlide navigation_slide(bool shown, float dt) {
    ImGuiStorage* state = ImGui::GetStateStorage();
    const ImGuiID factor_id = ImGui::GetID("##navigation_slide_factor");
    const float target = shown ? 1.0f : 0.0f;
    // The first frame shows the panel as it is, without sliding in.
    float factor = state->GetFloat(factor_id, target);
    const float seconds = animation_time();
    // With an animation time of 0.2 s and a frame of 0.05 s the step is 0.25, so the slide takes
    // four frames. A zero time for either gives a step of 1, which jumps straight to the target
    // and avoids dividing by zero.
    const float step = dt > 0 && seconds > 0 ? dt / seconds : 1.0f;
    // The min and max stop at the target, so the factor never overshoots and stays between 0 and
    // 1.
    factor = factor < target ? std::min(factor + step, target) : std::max(factor - step, target);
    state->SetFloat(factor_id, factor);
    return {factor, std::clamp(state->GetFloat(navigation_width_id(), kNavigationWidth), kNavigationMinWidth,
                               kNavigationMaxWidth)};
}

// The panel's right edge as a handle that drags its width within the limits; drawn inside the
// panel, over its margin, so that the pointer finds it before the page beside it. The toolkit's
// splitter lets a later widget take the pointer from it unless it held it the frame before, which
// a quick press on the edge does not; a plain button keeps it.
void navigation_resize_handle(float width, ImGuiStorage* state, ImGuiID width_id) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImGuiID id = ImGui::GetID("##navigation_edge");
    const float edge = window->Pos.x + width;
    const ImRect grab(edge - 5, window->Pos.y, edge, window->Pos.y + window->Size.y);
    // The window's normal clip rectangle leaves out part of the margin where the handle lies, and
    // ItemAdd would reject it as clipped. The false replaces that rectangle instead of
    // intersecting with it.
    ImGui::PushClipRect(window->Rect().Min, window->Rect().Max, false);
    if (ImGui::ItemAdd(grab, id)) {
        bool hovered = false, held = false;
        // FlattenChildren lets the handle react even where a child window of the panel lies under
        // the pointer.
        ImGui::ButtonBehavior(grab, id, &hovered, &held, ImGuiButtonFlags_FlattenChildren);
        if (hovered || held) {
            ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeEW);
            // A 2-point line in the accent while the pointer is on it.
            window->DrawList->AddRectFilled(ImVec2(edge - 2, grab.Min.y), ImVec2(edge, grab.Max.y),
                                            ImGui::GetColorU32(held ? ImGuiCol_SeparatorActive
                                                                    : ImGuiCol_SeparatorHovered));
        }
        if (held) {
            // The edge follows the pointer where it was grabbed.
            const float grabbed_at = ImGui::GetIO().MousePos.x - GImGui->ActiveIdClickOffset.x;
            // With the panel at x 0 and 280 wide, the handle starts at 275. A press at 278 has a
            // click offset of 3; moving the pointer to 308 gives 305 + 5 - 0 = 310 as the new
            // width.
            const float size = grabbed_at + (edge - grab.Min.x) - window->Pos.x;
            // The panel already has its size for this frame, so the stored width takes effect in
            // the next one.
            if (size != width) state->SetFloat(width_id, std::clamp(size, kNavigationMinWidth, kNavigationMaxWidth));
        }
    }
    ImGui::PopClipRect();
}

// Clicking a panel must not raise it over the backdrop or a dialog, hence NoBringToFrontOnFocus.
// Positions and sizes are set in code each frame, so none are saved.
ImGuiWindowFlags panel_flags() {
    return ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
           ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNavFocus;
}

}  // namespace

// Dims the screen and catches the pointer so that the panels behind get no clicks. Returns true in
// the frame the left button goes down on it. The caller draws its dialog afterwards and has to
// keep it in front, because a click can raise the backdrop.
bool modal_backdrop(const char* id, const app::Rect& screen, Colour dim) {
    ImGui::SetNextWindowPos(ImVec2(screen.left, screen.top));
    ImGui::SetNextWindowSize(ImVec2(screen.width(), screen.height()));
    // Without padding or border the button below starts at the window's corner and covers all of
    // it.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, im(dim));
    ImGui::Begin(id, nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    ImGui::InvisibleButton("backdrop", ImVec2(screen.width(), screen.height()));
    bool clicked = ImGui::IsItemClicked(ImGuiMouseButton_Left);
    ImGui::End();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(2);
    return clicked;
}

namespace {

void about_window(Frame& f) {
    const Palette& p = f.palette;
    bool close = modal_backdrop("##about_backdrop", f.screen, Colour{0, 0, 0, 100});
    // The window sizes itself to its contents, so it is centred through the pivot of one half
    // instead of a computed corner.
    ImGui::SetNextWindowPos(ImVec2(f.screen.left + f.screen.width() / 2, f.screen.top + f.screen.height() / 2),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // Focusing it in each frame keeps it above the backdrop, even after a click there.
    ImGui::SetNextWindowFocus();
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(24, 24));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 16);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, im(p.card));
    ImGui::PushStyleColor(ImGuiCol_Border, im(p.border));
    ImGui::Begin("##about", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_AlwaysAutoResize);
    // The contents come first in the condition: the other way round, a click on the backdrop would
    // skip drawing them for that frame.
    close = about_contents(f) || close;
    f.region("about", to_rect(ImGui::GetWindowPos(), ImVec2(ImGui::GetWindowPos().x + ImGui::GetWindowWidth(),
                                                            ImGui::GetWindowPos().y + ImGui::GetWindowHeight())));
    // While a popup is open, Escape is left to it and the window stays.
    bool popup_open = ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId);
    if (!popup_open && take_key(key_index(ImGuiKey_Escape))) close = true;
    ImGui::End();
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar(3);
    if (close) f.actions.push_back(Action::Close{});
}

}  // namespace

// Builds one frame. The order matters: each panel takes its place from the ones before it, and the
// actions wait until the end.
void frame_update(app::App& app, app::Shell& shell) {
    // Textures are freed a frame after they were retired, because the draw lists of the frame that
    // retired them may still have referred to them.
    for (app::TextureId t : app.retired_textures) shell.free_texture(t);
    app.retired_textures.clear();

    app::drain_jobs(app, shell);
    // The finished record moves over before a new one begins; apply_scroll_request looks up the
    // last offsets there.
    app.previous_screen = std::move(app.screen);
    app.screen = app::ScreenRecord{};
    if (app.automation) {
        if (const auto& step = window_hooks().automation_step) {
            // The run is moved out of the app while it works, since the step receives the app as
            // well. It goes back only when the step returns true; otherwise it is destroyed here.
            auto run = std::move(app.automation);
            if (step(*run, app, shell)) app.automation = std::move(run);
        }
    }
    if (app::CapabilityPage* page = app::capability_page(app.page)) app::forget_picture_wishes(*page);

    // Made after the automation step, so a theme that the step changes already colours this frame.
    Frame f{app, shell, make_palette(app.dark), {}, shell.screen_rect()};
    const Palette& p = f.palette;
    window_keys(f);
    app::run_compute_delay(app, shell, app::Clock::now());
    bool nav = app::navigation_visible(app.navigation_shown, f.screen.width());

    // Top bar.
    app::Rect top{f.screen.left, f.screen.top, f.screen.right, f.screen.top + 52};
    ImGui::SetNextWindowPos(ImVec2(top.left, top.top));
    ImGui::SetNextWindowSize(ImVec2(top.width(), top.height()));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(14, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, im(p.panel));
    ImGui::PushStyleColor(ImGuiCol_Border, im(p.border));
    ImGui::Begin("top_bar", nullptr, panel_flags() | ImGuiWindowFlags_NoScrollbar);
    top_bar(f, nav);
    ImGui::End();
    f.region("top_bar", top);

    // Navigation panel: it slides in and out; while it moves an empty panel of its frame stands in.
    float left = f.screen.left;
    const NavigationSlide slide = navigation_slide(nav, ImGui::GetIO().DeltaTime);
    // Keeps frames coming while the panel moves; at 0 or 1 the slide asks for no more.
    if (slide.factor > 0 && slide.factor < 1) shell.request_repaint();
    if (slide.factor >= 1) {
        float h = f.screen.bottom - top.bottom;
        // The state that keeps the width belongs to the frame, not to the panel's own window.
        ImGuiStorage* state = ImGui::GetStateStorage();
        const ImGuiID width_id = navigation_width_id();
        ImGui::SetNextWindowPos(ImVec2(f.screen.left, top.bottom));
        ImGui::SetNextWindowSize(ImVec2(slide.width, h));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(12, 14));
        ImGui::Begin("navigation", nullptr, panel_flags() | ImGuiWindowFlags_NoScrollbar);
        ImVec2 pos = ImGui::GetWindowPos();
        ImVec2 size = ImGui::GetWindowSize();
        app::Rect area{pos.x, pos.y, pos.x + size.x, pos.y + size.y};
        navigation_panel(f, area);
        // The person sets the width; an automation plan gets the same window every time.
        if (!app.automation_plan) navigation_resize_handle(size.x, state, width_id);
        ImGui::End();
        ImGui::PopStyleVar();
        f.region("navigation", area);
        left = area.right;
    } else if (slide.factor > 0) {
        // Half-way through the slide a 280-point panel takes 140 points. Rounding down keeps the
        // edge on a whole point, and the ask bar and content start there.
        float w = std::floor(slide.factor * slide.width);
        ImGui::SetNextWindowPos(ImVec2(f.screen.left, top.bottom));
        ImGui::SetNextWindowSize(ImVec2(w, f.screen.bottom - top.bottom));
        ImGui::Begin("##navigation_slide", nullptr, panel_flags() | ImGuiWindowFlags_NoInputs);
        ImGui::End();
        left = f.screen.left + w;
    }

    // Ask bar.
    bool compact = f.screen.height() < 800;
    // The keys are handled before the box is drawn, so Enter can be taken before the text field
    // sees it.
    bool enter_asks = ask_box_keys(f);
    // The height is needed before drawing because the bar hangs from the bottom edge and the
    // content ends at its top. On a screen from 0 to 900 with a bar of 100, the content runs from
    // 52 to 800.
    float ask_h = ask_bar_height(f, compact);
    app::Rect ask_area{left, f.screen.bottom - ask_h, f.screen.right, f.screen.bottom};
    ImGui::SetNextWindowPos(ImVec2(ask_area.left, ask_area.top));
    ImGui::SetNextWindowSize(ImVec2(ask_area.width(), ask_area.height()));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(18, 8));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, im(p.background));
    ImGui::Begin("##ask_bar", nullptr, panel_flags() | ImGuiWindowFlags_NoScrollbar);
    bool ask_clicked = false;
    ask_bar(f, ask_area, compact, ask_clicked);
    ImGui::End();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(2);
    // Text of nothing but spaces asks nothing. Trimming serves only this test; the action gets the
    // text as typed.
    if ((enter_asks || ask_clicked) && !app::trim_space(app.ask_text).empty())
        f.actions.push_back(Action::Ask{app.ask_text});

    // Central panel.
    app::Rect content{left, top.bottom, f.screen.right, ask_area.top};
    ImGui::SetNextWindowPos(ImVec2(content.left, content.top));
    ImGui::SetNextWindowSize(ImVec2(content.width(), content.height()));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(18, 16));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, im(p.background));
    ImGui::Begin("content", nullptr, panel_flags() | ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    // The area repeats the window padding of 18 and 16 pushed above, so those numbers have to
    // change together. The bottom margin is only 6.
    central_panel(f, {content.left + 18, content.top + 16, content.right - 18, content.bottom - 6});
    ImGui::End();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(2);
    f.region("content", content);

    // Takes off the colours and variables pushed for the top bar; the dialogs below push their
    // own.
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar(3);

    if (app.enlarged_figure) enlarged_window(f);
    if (app.about_open) about_window(f);

    // Counts the actions still waiting behind the one being run: with three actions the first sees
    // 2 and the last sees 0.
    app.queued_actions = f.actions.size();
    for (const Action& action : f.actions) {
        --app.queued_actions;
        // A failed action is logged and the ones after it still run.
        ActionResult result = execute_action(app, shell, action);
        if (const auto* failure = std::get_if<ActionFailure>(&result))
            app::append_log(action_text(action) + ": " + failure->message);
        shell.request_repaint();
    }
}

// Frees the retired textures at once, since no later frame will do it. The figures are retired
// first so that textures they add to the list are freed too.
void close_app(app::App& app, app::Shell& shell) {
    app::retire_figures(app);
    for (app::TextureId t : app.retired_textures) shell.free_texture(t);
    app.retired_textures.clear();
    app.jobs->close();
}

}  // namespace kalvor::window

namespace kalvor::window {

// One shared set, made on the first call and returned by reference so that it can be filled in.
// make_automation_run has to be set before create_app reads it, while automation_step is looked up
// in each frame that has a run.
WindowHooks& window_hooks() {
    static WindowHooks hooks;
    return hooks;
}

}  // namespace kalvor::window
