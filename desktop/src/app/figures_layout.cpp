/*
 * Works out where figures go from plain numbers, with no drawing and no stored state.
 * arrange_figures picks a column count, grid_tile turns that count and an index into a rectangle,
 * and tile_picture fits one picture into it. The enlarged window has its own zoom, and the rest
 * chooses the card's texts.
 */
#include "app/figures_layout.hpp"

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"

namespace kalvor::app {

std::string_view figures_message(const CapabilityPage& page) {
    if (!page.figures.empty()) return {};
    if (page.computing) return "Drawing the figures";
    if (!page.result) return "The figures appear with the answer.";
    if (page.result->solved) return "No figure is drawn for these inputs.";
    return "No figure: these inputs were not computed.";
}

std::string figure_tab_label(std::string_view title) {
    // Counted in characters, not bytes. A title of 33 or 34 stays whole, since cutting it to 32
    // and an ellipsis would save next to nothing.
    if (quorin::utf8_char_count(title) <= 34) return std::string(title);
    return std::string(quorin::utf8_first_chars(title, 32)) + "\u2026";
}

FiguresArrangement arrange_figures(std::size_t count, float width, float height, float aspect) {
    FiguresArrangement a;
    if (count <= 1) return a;
    float best = 0;
    for (std::size_t c = 1; c <= count; ++c) {
        // Rounded up, so a part-filled last row counts. For 3 figures in 1000 by 600 at aspect
        // 0.75, one column gives tiles 224 wide, two give 360 and three about 325, so two columns
        // win.
        const std::size_t rows = (count + c - 1) / c;
        const float across = (width - static_cast<float>(c - 1) * kFigureGap) / static_cast<float>(c);
        const float down =
            ((height - static_cast<float>(rows - 1) * kFigureGap) / static_cast<float>(rows) - kFigureTitleBand) /
            aspect;
        const float tile = std::min(across, down);
        if (tile > best) {
            best = tile;
            a.columns = c;
        }
    }
    // When no column count leaves positive room, best stays 0 and this chooses tabs with one
    // column.
    a.tabs = best < kFigureMinTile;
    return a;
}

Rect grid_tile(const Rect& area, std::size_t index, std::size_t columns, std::size_t count) {
    columns = std::max<std::size_t>(columns, 1);
    // Both counts are at least 1, so the divisions below hold even for an empty grid.
    const std::size_t rows = std::max<std::size_t>((count + columns - 1) / columns, 1);
    const float cw = (area.width() - static_cast<float>(columns - 1) * kFigureGap) / static_cast<float>(columns);
    const float ch = (area.height() - static_cast<float>(rows - 1) * kFigureGap) / static_cast<float>(rows);
    const float x = area.left + static_cast<float>(index % columns) * (cw + kFigureGap);
    const float y = area.top + static_cast<float>(index / columns) * (ch + kFigureGap);
    return {x, y, x + cw, y + ch};
}

Rect tile_picture(const Rect& tile, bool titled, float natural_width, float natural_height) {
    const float top = titled ? tile.top + kFigureTitleBand : tile.top;
    const float h = std::max(tile.bottom, top + kFigureMinHeight) - top;
    const float w = std::max(natural_width, 1.0f), nh = std::max(natural_height, 1.0f);
    // The tighter side decides. A titled tile 494 by 294 leaves 270 below the band; a 520 by 390
    // picture is then scaled by 0.69 to 360 wide, with 67 free on each side. The least scale can
    // make it overhang a tiny tile.
    const float s = std::max(std::min(tile.width() / w, h / nh), kFigureMinScale);
    const float left = tile.left + (tile.width() - w * s) / 2;
    return {left, top, left + w * s, top + nh * s};
}

float enlarged_zoom(float screen_width, float screen_height, float width, float height) {
    const float across = 0.86f * screen_width / width;
    const float down = (0.8f * screen_height - 90) / height;
    float z;
    // std::min would give a result that depends on argument order if one side were NaN, as 0
    // divided by 0 is, so the usable side is picked by hand.
    if (std::isnan(across))
        z = down;
    else if (std::isnan(down))
        z = across;
    else
        z = std::min(across, down);
    return std::isnan(z) ? 0.2f : std::max(z, 0.2f);
}

}  // namespace kalvor::app
