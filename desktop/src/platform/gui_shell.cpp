#include "platform/gui_shell.hpp"

#include <SDL.h>
#include <dlfcn.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <link.h>
#include <malloc.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/processes.hpp"
#include "automation/launch_options.hpp"
#include "platform/backend.hpp"
#include "window/fonts.hpp"
#include "window/frame.hpp"
#include "window/raw_input.hpp"
#include "window/theme.hpp"

namespace kalvor::platform {
namespace {

using Clock = std::chrono::steady_clock;

// Lets any thread wake the event loop, and turns into nothing once the loop has ended.
struct Waker {
    std::mutex mutex;
    bool alive = true;
    Uint32 event_type = 0;

    void wake() {
        std::lock_guard lock(mutex);
        if (!alive) return;
        SDL_Event e{};
        e.type = event_type;
        SDL_PushEvent(&e);
    }
    void end() {
        std::lock_guard lock(mutex);
        alive = false;
    }
};

class SdlShell final : public app::Shell {
public:
    SdlShell(SDL_Window* window, Backend& backend) : window_(window), backend_(backend) {
        waker_ = std::make_shared<Waker>();
        waker_->event_type = SDL_RegisterEvents(1);
    }

    void request_repaint() override { repaint_at_ = Clock::now(); }
    void request_repaint_after(std::chrono::milliseconds delay) override {
        const auto at = Clock::now() + delay;
        if (!repaint_at_ || at < *repaint_at_) repaint_at_ = at;
    }
    std::function<void()> repainter() override {
        return [w = waker_] { w->wake(); };
    }
    void close_window() override { close_ = true; }
    void set_inner_size(float width, float height) override {
        SDL_SetWindowSize(window_, std::max(1, static_cast<int>(width * zoom_ + 0.5f)),
                          std::max(1, static_cast<int>(height * zoom_ + 0.5f)));
        request_repaint();
    }
    void request_screenshot() override {
        screenshot_wanted_ = true;
        request_repaint();
    }
    std::optional<app::RgbaImage> take_screenshot() override {
        auto picture = std::move(screenshot_);
        screenshot_.reset();
        return picture;
    }
    void copy_text(std::string text) override { clipboard_ = std::move(text); }
    void open_url(std::string url) override {
        // Only web addresses: the text must never run a program or open a local file.
        if (url.starts_with("https://") || url.starts_with("http://")) SDL_OpenURL(url.c_str());
    }
    app::TextureId upload_texture(std::string_view, std::uint32_t width, std::uint32_t height,
                                  const std::uint8_t* rgba) override {
        if (width == 0 || height == 0 || rgba == nullptr) return 0;
        pictures_changed_ = true;
        return backend_.upload_texture(width, height, rgba);
    }
    void free_texture(app::TextureId texture) override {
        pictures_changed_ = true;
        backend_.free_texture(texture);
    }
    // Whether pictures came or went since the last call: their pixels have just been freed.
    bool take_pictures_changed() { return std::exchange(pictures_changed_, false); }
    app::Rect screen_rect() const override {
        const ImVec2 size = ImGui::GetIO().DisplaySize;
        return app::Rect{0, 0, size.x, size.y};
    }
    float pixels_per_point() const override {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetWindowSizeInPixels(window_, &dw, &dh);
        return (ww > 0 ? static_cast<float>(dw) / ww : 1.0f) * zoom_;
    }
    float zoom_factor() const override { return zoom_; }
    void set_zoom_factor(float zoom) override {
        if (zoom > 0) next_zoom_ = zoom;
        request_repaint();
    }
    std::optional<bool> system_prefers_dark() const override { return std::nullopt; }
    void apply_theme(bool dark) override { window::apply_theme(dark); }
    void reset_context_state() override { window::reset_context_state(); }

    // The loop's side.
    void begin_frame() { zoom_ = next_zoom_; }
    void end_frame() {
        if (clipboard_) {
            SDL_SetClipboardText(clipboard_->c_str());
            clipboard_.reset();
        }
    }
    bool wants_screenshot() const { return screenshot_wanted_; }
    void deliver_screenshot(app::RgbaImage picture) {
        screenshot_wanted_ = false;
        screenshot_ = std::move(picture);
        request_repaint();  // the picture is handed over in the next frame
    }
    bool closing() const { return close_; }
    std::optional<Clock::time_point> next_repaint() const { return repaint_at_; }
    bool repaint_due() {
        if (!repaint_at_ || *repaint_at_ > Clock::now()) return false;
        repaint_at_.reset();
        return true;
    }
    Uint32 wake_event() const { return waker_->event_type; }
    void end() { waker_->end(); }

private:
    bool pictures_changed_ = false;
    SDL_Window* window_;
    Backend& backend_;
    std::shared_ptr<Waker> waker_;
    std::optional<Clock::time_point> repaint_at_;
    bool close_ = false;
    bool screenshot_wanted_ = false;
    std::optional<app::RgbaImage> screenshot_;
    std::optional<std::string> clipboard_;
    float zoom_ = 1.0f;
    float next_zoom_ = 1.0f;
};

std::unique_ptr<Backend> make_backend(app::RendererId id) {
    switch (id) {
        case app::RendererId::Vulkan: return make_vulkan_backend();
        case app::RendererId::Gl: return make_gl3_backend();
        case app::RendererId::GlDirect: return make_gl2_backend();
        default: return nullptr;
    }
}

window::InputKind kind_of(const SDL_Event& e, bool& input) {
    input = true;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: return window::InputKind::Key;
        case SDL_TEXTINPUT: return window::InputKind::Text;
        case SDL_TEXTEDITING: return window::InputKind::InputMethod;
        case SDL_MOUSEMOTION: return window::InputKind::PointerMoved;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return window::InputKind::PointerButton;
        case SDL_MOUSEWHEEL: return window::InputKind::MouseWheel;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: return window::InputKind::Touch;
        case SDL_MULTIGESTURE: return window::InputKind::Zoom;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) return window::InputKind::PointerGone;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                return window::InputKind::WindowFocused;
            break;
        default: break;
    }
    input = false;
    return window::InputKind::Key;
}

// In the sanitizer build only: every library loaded by now stays loaded until the process ends.
// The OpenGL and Vulkan drivers (Mesa's llvmpipe and lavapipe) keep memory in their globals for as
// long as they are loaded; SDL and the Vulkan loader unload them when the window closes, after
// which LeakSanitizer counts that memory as lost and cannot name the library that held it, so no
// suppression can match it. A library unloaded at the end of a process gives nothing back to it.
void keep_libraries_for_the_leak_check() {
#if defined(__SANITIZE_ADDRESS__)
    std::vector<std::string> names;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            return 0;
        },
        &names);
    for (const std::string& name : names)
        if (void* handle = ::dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) ::dlclose(handle);
#endif
}

struct SdlSession {
    bool sdl = false;
    SDL_Window* window = nullptr;
    ~SdlSession() {
        if (window != nullptr) SDL_DestroyWindow(window);
        if (sdl) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS);
    }
};

struct ImGuiSession {
    ImGuiContext* context = nullptr;
    ~ImGuiSession() {
        if (context != nullptr) ImGui::DestroyContext(context);
    }
};

// Figure pictures and rasters are large and short-lived, and made on job threads; glibc keeps what
// was freed in each thread's arena, so the window's memory would only grow (to 200 MB with eight
// arenas). The threads share one arena (small blocks come from each thread's own cache anyway), and
// trims return the free pages. (A fixed mmap threshold
// would return large blocks at once, but the software renderers allocate large blocks every frame,
// and mapping them anew made a GL frame ten times slower.)
void tune_allocator() {
    static std::once_flag once;
    std::call_once(once, [] { mallopt(M_ARENA_MAX, 1); });
}

// Gives freed memory back to the system: when the window goes idle, soon after pictures changed,
// and now and then while frames follow each other.
class Trimmer {
public:
    // `busy`: another frame follows at once or soon.
    void after_frame(bool busy, bool pictures_changed) {
        pictures_ = pictures_ || pictures_changed;
        const auto since = Clock::now() - last_;
        const auto wait = !busy       ? std::chrono::milliseconds(0)
                          : pictures_ ? std::chrono::milliseconds(250)
                                      : std::chrono::milliseconds(1000);
        if (since < wait) return;
        const auto start = Clock::now();
        malloc_trim(0);
        last_ = Clock::now();
        // A trim of a large heap can take a while; never let trimming take more than a few percent.
        last_ += (last_ - start) * 30;
        pictures_ = false;
    }

private:
    Clock::time_point last_ = Clock::now();
    bool pictures_ = true;
};

// The application id names the window to the desktop (X11 class, Wayland app id).
void set_window_hints(const WindowSettings& settings) {
    ::setenv("SDL_VIDEO_X11_WMCLASS", settings.app_id.c_str(), 1);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", settings.app_id.c_str(), 1);
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // A window nobody sees (SDL's offscreen driver, its silent last resort) is a failure, not a start.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
}

// Without a display SDL would still start, on its offscreen driver: a script would run unseen and
// a person's window would never be seen nor closed. Set to anything, even the empty text, the
// variables name a display, as they do for the headless relaunch.
bool has_display() { return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr; }

// A busy display server can refuse a connection for a moment; a few tries keep that from
// counting as a renderer that does not work.
std::optional<std::string> start_video(SdlSession& session) {
    int init = -1;
    for (int attempt = 0; attempt < 3 && init != 0; ++attempt) {
        if (attempt > 0) SDL_Delay(300);
        init = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS);
    }
    if (init != 0) return std::string("the window system did not start: ") + SDL_GetError();
    session.sdl = true;
    return std::nullopt;
}

void set_window_icon(SDL_Window* window, const app::RgbaImage& icon) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(icon.pixels.data()), static_cast<int>(icon.width), static_cast<int>(icon.height), 32,
        static_cast<int>(icon.width * 4), SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

// The window, hidden until its first frame can be drawn.
std::optional<std::string> open_window(const WindowSettings& settings, Backend& backend, SdlSession& session) {
    const Uint32 flags = backend.prepare() | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    session.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      static_cast<int>(settings.width), static_cast<int>(settings.height),
                                      static_cast<Uint32>(flags));
    if (session.window == nullptr) return std::string("the window could not be made: ") + SDL_GetError();
    SDL_SetWindowMinimumSize(session.window, static_cast<int>(settings.min_width),
                             static_cast<int>(settings.min_height));
    if (settings.icon && settings.icon->width > 0) set_window_icon(session.window, *settings.icon);
    return std::nullopt;
}

// Every queued event after those held back from the last frame; when no frame is due, first waits
// for one event or the next repaint.
void collect_events(const SdlShell& shell, bool draw_next, std::vector<SDL_Event>& events) {
    SDL_Event e;
    if (!draw_next && events.empty()) {
        int timeout = 500;
        if (const auto at = shell.next_repaint()) {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(*at - Clock::now()).count();
            timeout = static_cast<int>(std::clamp<long long>(ms + 1, 0, 500));
        }
        if (SDL_WaitEventTimeout(&e, timeout) != 0) events.push_back(e);
    }
    while (SDL_PollEvent(&e) != 0) events.push_back(e);
}

// A frame's events sorted: the window's input and dropped files go to its own filter first, and
// only what it keeps reaches the toolkit.
struct FrameEvents {
    window::RawInput raw;
    std::vector<bool> keep;  // per event: passed on to the toolkit
    bool quit = false;
    bool redraw = false;
};

window::Modifiers modifiers_of(Uint16 mods) {
    return {(mods & KMOD_ALT) != 0, (mods & KMOD_CTRL) != 0, (mods & KMOD_SHIFT) != 0, (mods & KMOD_GUI) != 0};
}

window::QueuedInput queued_input(const SDL_Event& e) {
    using Kind = window::QueuedInput::Kind;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Scancode code = e.key.keysym.scancode;
            const bool modifier =
                (code >= SDL_SCANCODE_LCTRL && code <= SDL_SCANCODE_RGUI) || code == SDL_SCANCODE_MODE;
            return {Kind::Key, static_cast<int>(code), e.type == SDL_KEYDOWN, modifier, e.key.repeat != 0};
        }
        case SDL_TEXTINPUT: return {Kind::Text};
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return {Kind::Button, 0, e.type == SDL_MOUSEBUTTONDOWN};
        default: return {};
    }
}

// Keeps back, in `held`, the events that must wait for the next frame; the key that this frame's
// first event presses again, if any.
std::optional<int> hold_back_for_next_frame(std::vector<SDL_Event>& events, std::vector<SDL_Event>& held) {
    std::vector<window::QueuedInput> queue;
    queue.reserve(events.size());
    for (const SDL_Event& e : events) queue.push_back(queued_input(e));
    const std::size_t take = window::events_for_one_frame(queue);
    held.assign(events.begin() + static_cast<std::ptrdiff_t>(take), events.end());
    events.resize(take);
    return window::pressed_again(std::span(queue).first(take));
}

// A key the toolkit holds down since an earlier frame counts as pressed in the coming one: it
// reads a press from the time the key has been down, which then starts again from nothing.
void press_again(ImGuiIO& io, int key) {
    if (key >= 0 && key < IM_ARRAYSIZE(io.KeysDownDuration) && io.KeysDown[key]) io.KeysDownDuration[key] = -1.0f;
}

// `modifiers`: those held when the frame's first event came; the toolkit's own reading of them
// is the state after every queued event, also those held back.
FrameEvents sort_events(const std::vector<SDL_Event>& events, window::Modifiers modifiers) {
    FrameEvents out;
    out.raw.modifiers = modifiers;
    for (const SDL_Event& ev : events)
        if (ev.type == SDL_KEYDOWN || ev.type == SDL_KEYUP) out.raw.modifiers = modifiers_of(ev.key.keysym.mod);
    out.keep.assign(events.size(), true);
    for (std::size_t i = 0; i < events.size(); ++i) {
        const SDL_Event& ev = events[i];
        if (ev.type == SDL_QUIT || (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_CLOSE))
            out.quit = true;
        if (ev.type == SDL_DROPFILE) {
            if (ev.drop.file != nullptr) {
                out.raw.dropped_files.emplace_back(ev.drop.file);
                SDL_free(ev.drop.file);
            }
            out.keep[i] = false;
            continue;
        }
        bool input = false;
        const window::InputKind kind = kind_of(ev, input);
        if (input) {
            out.raw.events.push_back({kind, i});
            out.keep[i] = false;
        }
        out.redraw = true;
    }
    return out;
}

// Hands the toolkit the events the window's filter left in; whether the pointer left the window.
bool pass_events_on(app::App& app, FrameEvents& frame, std::vector<SDL_Event>& events) {
    window::filter_raw_input(app, frame.raw);
    bool pointer_gone = false;
    for (const window::InputEvent& ie : frame.raw.events) {
        if (ie.kind == window::InputKind::PointerGone && ie.source < events.size() &&
            events[ie.source].type == SDL_WINDOWEVENT) {
            frame.keep[ie.source] = true;
        } else if (ie.kind == window::InputKind::PointerGone) {
            pointer_gone = true;
        } else if (ie.kind != window::InputKind::Screenshot && ie.source < events.size()) {
            frame.keep[ie.source] = true;
        }
    }
    for (std::size_t i = 0; i < events.size(); ++i)
        if (frame.keep[i]) ImGui_ImplSDL2_ProcessEvent(&events[i]);
    return pointer_gone;
}

// The toolkit's input for this frame, after the filter and the window's zoom.
void adjust_frame_input(ImGuiIO& io, const SdlShell& shell, bool pointer_gone, const window::Modifiers& now) {
    if (pointer_gone) {
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        std::fill(std::begin(io.MouseDown), std::end(io.MouseDown), false);
        io.MouseWheel = io.MouseWheelH = 0;
    }
    io.KeyAlt = now.alt;
    io.KeyCtrl = now.ctrl;
    io.KeyShift = now.shift;
    io.KeySuper = now.command;
    if (const float zoom = shell.zoom_factor(); zoom != 1.0f) {
        io.DisplaySize = ImVec2(io.DisplaySize.x / zoom, io.DisplaySize.y / zoom);
        io.DisplayFramebufferScale = ImVec2(io.DisplayFramebufferScale.x * zoom, io.DisplayFramebufferScale.y * zoom);
        if (io.MousePos.x > -FLT_MAX) io.MousePos = ImVec2(io.MousePos.x / zoom, io.MousePos.y / zoom);
    }
}

}  // namespace

std::optional<std::string> run_gui(const WindowSettings& settings, const LaunchOptions& options,
                                   const RunLimits& limits) {
    if (settings.renderer == app::RendererId::Dx12) return std::string("Direct3D 12 is not available on Linux");
    std::unique_ptr<Backend> backend = make_backend(settings.renderer);
    if (!backend) return std::string("no such renderer");
    if (!has_display())
        return std::string(
            "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set); add --headless to a run with --script, "
            "--do, --screenshot or --control, or start the program under xvfb-run");
    tune_allocator();

    set_window_hints(settings);

    // Baking the fonts is the longest step of the start; it runs while the window and the renderer
    // are made. The thread is joined before the atlas goes and before any toolkit context exists.
    auto atlas = std::make_unique<ImFontAtlas>();
    std::jthread baker([a = atlas.get()] {
        window::install_fonts(*a);
        a->Build();
    });

    SdlSession session;
    if (auto error = start_video(session)) return error;
    if (auto error = open_window(settings, *backend, session)) return error;

    IMGUI_CHECKVERSION();
    baker.join();
    ImGuiSession gui;
    gui.context = ImGui::CreateContext(atlas.get());
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing outlives the run
    io.LogFilename = nullptr;

    if (auto error = backend->init(session.window)) {
        keep_libraries_for_the_leak_check();
        backend->shutdown();
        return error;
    }
    SdlShell shell(session.window, *backend);
    std::unique_ptr<app::App> app = window::create_app(shell, options, settings.renderer);
    std::optional<std::string> failure = backend->upload_fonts();
    // The renderer holds the atlas now, and the glyphs are measured from the baked fonts: the pixels
    // and the copies of the font files that the toolkit made (tens of MB) are not needed again.
    io.Fonts->ClearTexData();
    io.Fonts->ClearInputData();
    if (!failure) SDL_ShowWindow(session.window);

    // The clear colour: grey 12 at alpha 180, premultiplied.
    const float alpha = 180.0f / 255.0f;
    const float grey = 12.0f / 255.0f * alpha;
    const float clear[4] = {grey, grey, grey, alpha};

    bool running = !failure.has_value();
    Trimmer trimmer;
    int frame = 0;
    bool draw_next = true;  // the first frame, and one more after every input
    std::vector<SDL_Event> events, held;
    window::Modifiers modifiers = modifiers_of(SDL_GetModState());
    while (running) {
        events.swap(held);
        collect_events(shell, draw_next, events);
        const std::optional<int> again = hold_back_for_next_frame(events, held);
        if (!held.empty()) draw_next = true;
        if (shell.repaint_due()) draw_next = true;
        FrameEvents sorted = sort_events(events, modifiers);
        if (sorted.quit) running = false;
        if (sorted.redraw) draw_next = true;
        // A stop signal (SIGINT, SIGTERM, SIGHUP) closes the window like its close button.
        if (app::stop_count() > 0) running = false;
        if (!running) break;
        modifiers = sorted.raw.modifiers;
        const bool pointer_gone = pass_events_on(*app, sorted, events);
        if (again && !events.empty() && sorted.keep[0]) press_again(io, *again);

        if (!draw_next) continue;
        draw_next = false;

        shell.begin_frame();
        backend->new_frame();
        ImGui_ImplSDL2_NewFrame();
        adjust_frame_input(io, shell, pointer_gone, sorted.raw.modifiers);
        ImGui::NewFrame();
        if (limits.before_frame) limits.before_frame(*app, shell, frame + 1);
        window::frame_update(*app, shell);
        ImGui::Render();

        app::RgbaImage picture;
        const bool want_picture = shell.wants_screenshot();
        if (auto error = backend->render(ImGui::GetDrawData(), clear, want_picture ? &picture : nullptr)) {
            failure = std::move(error);
            break;
        }
        if (want_picture) shell.deliver_screenshot(std::move(picture));
        shell.end_frame();
        ++frame;
        if (limits.after_frame) limits.after_frame(frame);
        if (shell.closing() || (limits.max_frames > 0 && frame >= limits.max_frames)) break;
        // Text fields keep their cursor blinking; the toolkit needs a second frame to settle
        // after a change of size or content.
        if (io.WantTextInput && io.ConfigInputTextCursorBlink)
            shell.request_repaint_after(std::chrono::milliseconds(500));
        if (frame < 3 || limits.continuous) draw_next = true;
        trimmer.after_frame(draw_next || shell.next_repaint().has_value(), shell.take_pictures_changed());
    }

    for (SDL_Event& e : held)
        if (e.type == SDL_DROPFILE) SDL_free(e.drop.file);
    shell.end();
    if (app) window::close_app(*app, shell);
    app.reset();
    keep_libraries_for_the_leak_check();
    backend->shutdown();
    return failure;
}

}  // namespace kalvor::platform
