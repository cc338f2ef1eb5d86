// Where the figures card and the enlarged-figure window put their pictures, and what the card
// says when it has none: closed formulas of the space they get, checked without drawing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "app/page.hpp"
#include "app/rect.hpp"

namespace kalvor::app {

inline constexpr float kFigureGap = 12;          // between tiles, across and down
inline constexpr float kFigureTitleBand = 24;    // above a grid tile's picture
inline constexpr float kFigureMinHeight = 40;    // the least height a picture is given
inline constexpr float kFigureMinScale = 0.05f;  // the least a picture is scaled
inline constexpr float kFigureMinTile = 250;     // narrower tiles switch to tabs (more than one figure)
inline constexpr float kFigureTabGap = 10;       // between the tab row and the tile
inline constexpr std::string_view kFigureNotDrawn = "This figure could not be drawn.";

// The card's line when the page has no figure; empty when it has some.
std::string_view figures_message(const CapabilityPage& page);

// A figure's title on its tab: whole up to 34 characters, else its first 32 and "…".
std::string figure_tab_label(std::string_view title);

struct FiguresArrangement {
    bool tabs = false;
    std::size_t columns = 1;
};
// Tiles or tabs for `count` figures in a `width` by `height` area, the first figure being
// `aspect` (height over width) shaped: the column count giving the widest tile, the smaller count
// on a tie; tabs when more than one figure would get tiles under 250 points wide.
FiguresArrangement arrange_figures(std::size_t count, float width, float height, float aspect);

// The tile of figure `index` in a grid of `columns` columns for `count` figures in `area`.
Rect grid_tile(const Rect& area, std::size_t index, std::size_t columns, std::size_t count);

// The picture inside a tile: scaled to fit below the title band (when titled), at least 40 high,
// centred across the tile, from the band's foot down.
Rect tile_picture(const Rect& tile, bool titled, float natural_width, float natural_height);

// The enlarged window's zoom for a figure `width` by `height` points on a screen
// `screen_width` by `screen_height`: the figure fills most of the screen, never below 0.2.
float enlarged_zoom(float screen_width, float screen_height, float width, float height);

}  // namespace kalvor::app
