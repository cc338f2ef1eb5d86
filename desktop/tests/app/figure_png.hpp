// Writes a drawn figure to a PNG file (premultiplied again, as cairo keeps it), so that a person
// can look at what the tests drew.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

#include "app/figure_draw.hpp"

namespace kalvor {

inline void write_figure_png(const app::FigurePicture& pic, const std::string& path) {
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(pic.width), static_cast<int>(pic.height));
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (std::uint32_t y = 0; y < pic.height; ++y) {
        for (std::uint32_t x = 0; x < pic.width; ++x) {
            const std::uint8_t* p = &pic.rgba[(static_cast<std::size_t>(y) * pic.width + x) * 4];
            const std::uint32_t a = p[3];
            auto pm = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride)[x] =
                a << 24 | pm(p[0]) << 16 | pm(p[1]) << 8 | pm(p[2]);
        }
    }
    cairo_surface_mark_dirty(s);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
}

}  // namespace kalvor
