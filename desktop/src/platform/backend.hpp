// One renderer of the window: how it makes its window, draws the toolkit's frame, holds pictures
// and reads the drawn frame back.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/shell.hpp"

struct ImDrawData;

namespace kalvor::platform {

using Error = std::optional<std::string>;  // none: it worked

class Backend {
public:
    virtual ~Backend() = default;
    // Window flags and GL attributes, before the window exists.
    virtual std::uint32_t prepare() = 0;
    // The renderer and the toolkit's platform and renderer backends for this window.
    virtual Error init(SDL_Window* window) = 0;
    // Builds the font atlas into a texture; after the fonts were added.
    virtual Error upload_fonts() = 0;
    virtual void new_frame() = 0;
    // Draws and shows the frame; with `picture`, also reads the drawn frame into it.
    virtual Error render(ImDrawData* data, const float clear_rgba[4], app::RgbaImage* picture) = 0;
    virtual app::TextureId upload_texture(std::uint32_t width, std::uint32_t height, const std::uint8_t* rgba) = 0;
    virtual void free_texture(app::TextureId texture) = 0;
    // Frees what init made; the window is destroyed afterwards by the caller.
    virtual void shutdown() = 0;
};

std::unique_ptr<Backend> make_gl3_backend();
std::unique_ptr<Backend> make_gl2_backend();
std::unique_ptr<Backend> make_vulkan_backend();

}  // namespace kalvor::platform
