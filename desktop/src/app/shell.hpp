// What the window's state, its frame update and the action executor need of the application
// shell (the native window, its event loop and renderer). The platform layer implements it; the
// layers below it only see this interface, so they can be tested with a stand-in.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/rect.hpp"

namespace kalvor::app {

// A texture of the renderer, held opaquely (the toolkit's texture id as an integer); 0 is none.
using TextureId = std::uintptr_t;

// A picture of the rendered window: width x height pixels, 4 bytes each (R, G, B, A), rows from
// the top.
struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;
};

// Renderer ids, as the window launch numbers them.
enum class RendererId : std::uint8_t { Dx12 = 0, Vulkan = 1, Gl = 2, GlDirect = 3, None = 255 };

class Shell {
public:
    virtual ~Shell() = default;

    // Repaint as soon as possible / after a delay. Window thread only.
    virtual void request_repaint() = 0;
    virtual void request_repaint_after(std::chrono::milliseconds delay) = 0;
    // A repaint request that any thread may call at any time, also after the window has closed
    // (it then does nothing). Jobs keep a copy.
    virtual std::function<void()> repainter() = 0;

    // Ends the event loop after this frame.
    virtual void close_window() = 0;
    // Asks for the window's inner size in points; the window may get another size.
    virtual void set_inner_size(float width, float height) = 0;

    // Asks for a picture of the next rendered frame; it is delivered by `take_screenshot` in a
    // later frame.
    virtual void request_screenshot() = 0;
    // The picture delivered for this frame, if any; taking it removes it.
    virtual std::optional<RgbaImage> take_screenshot() = 0;

    // Puts the text on the clipboard at the end of the frame.
    virtual void copy_text(std::string text) = 0;
    // Opens the address in the user's web browser.
    virtual void open_url(std::string url) = 0;

    // A texture holding a straight-alpha RGBA picture (width x height x 4 bytes), with linear
    // filtering; 0 when it cannot be made. The name is for diagnostics only. Window thread only.
    virtual TextureId upload_texture(std::string_view name, std::uint32_t width, std::uint32_t height,
                                     const std::uint8_t* rgba) = 0;
    virtual void free_texture(TextureId texture) = 0;

    // The whole window in points, (0, 0) at its top-left corner.
    virtual Rect screen_rect() const = 0;
    virtual float pixels_per_point() const = 0;
    // The interface zoom on top of the system's scale (1 by default); a change takes effect from
    // the next frame.
    virtual float zoom_factor() const = 0;
    virtual void set_zoom_factor(float zoom) = 0;

    // Whether the system asks for a dark theme; none when it says nothing.
    virtual std::optional<bool> system_prefers_dark() const = 0;
    // Installs the dark or light visuals and the app's style.
    virtual void apply_theme(bool dark) = 0;
    // Stops the text cursor's blinking and the toolkit's other time-driven changes, so that
    // pictures of an automated window depend only on what it shows.
    virtual void reset_context_state() = 0;
};

}  // namespace kalvor::app
