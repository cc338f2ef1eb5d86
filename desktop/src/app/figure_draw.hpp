#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine.hpp"

namespace kalvor::app {

// Straight (not premultiplied) RGBA pixels, row by row from the top left.
struct FigurePicture {
    std::vector<std::uint8_t> rgba;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    float svg_width = 0;
    float svg_height = 0;
};

struct DrawnFigure {
    std::string slug;
    std::string title;
    std::string caption;
    std::string svg;  // as the engine gave it, so the figure can be redrawn later
    std::shared_ptr<const FigurePicture> picture;
};

inline constexpr std::uint32_t kMaxFigurePixels = 4096;

// Rewrites the numeric attribute values of an SVG text so that no coordinate can upset the
// rasteriser: paths that are plain polylines are clipped to a box around the drawing, every
// other number is clamped.
std::string safe_figure_svg(std::string_view svg);

// The dark theme's replacements of three greys; exact, case-sensitive texts.
std::string recolour_for_dark(std::string_view svg);

// One side of the picture for a document side of `units` at `scale`: rounded up, 1 to 4096.
std::uint32_t figure_pixel_side(double units, float scale);

// Makes the built-in faces, and only they, the fonts of SVG text drawn on the calling thread.
void use_builtin_fonts_on_this_thread();

// Draws one SVG text; none when it is empty or does not read as SVG.
std::optional<FigurePicture> rasterize_figure(std::string_view svg, bool dark, float scale);

// Every figure of a figure list (the JSON array the figures entry gives), in its order, each with
// its picture or without one when it could not be drawn. Text that is not an array gives none.
// Once `stopped` gives true the figures that follow keep no picture.
std::vector<DrawnFigure> draw_figure_list(std::string_view figures_json, bool dark, float scale,
                                          const std::function<bool()>& stopped = {});

// The figures of a solved request, asked of the engine on the calling thread, which must be the
// one that computed the request (the figures entry then reuses its answer).
std::vector<DrawnFigure> draw_answer_figures(const quorin::Engine& (*engine)(), std::string_view request_text,
                                             bool dark, float scale);
// The same, stopping the engine's figure work and the drawing once `stopped` gives true.
std::vector<DrawnFigure> draw_answer_figures_stoppable(const quorin::Engine& (*engine)(), std::string_view request_text,
                                                       bool dark, float scale, const std::function<bool()>& stopped);

}  // namespace kalvor::app
