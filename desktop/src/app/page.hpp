// What the central panel shows: the home page, a model's page or an open capability.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/figure_draw.hpp"
#include "app/model_doc.hpp"
#include "app/shell.hpp"
#include "app/window_core.hpp"

namespace kalvor::app {

enum class PageTab : std::uint8_t { Inputs, Figures, Explanation };

// One picture of a figure as shown at one size: the texture and what it was drawn for.
struct PictureSlot {
    TextureId texture = 0;
    std::uint32_t drawn_width = 0;
    bool drawn_dark = false;
    // A redraw asked of the figure thread and not yet back: its width and theme.
    std::optional<std::pair<std::uint32_t, bool>> redraw;
    // The width and theme asked for by the place that showed the picture in the last frame.
    std::optional<std::pair<std::uint32_t, bool>> wanted;
    // The width and theme whose drawing failed; not asked again until the wish changes.
    std::optional<std::pair<std::uint32_t, bool>> failed;
};

struct FigureEntry {
    DrawnFigure figure;
    PictureSlot small;
    PictureSlot large;
    float width = 520;  // the picture's size in SVG units, each side at least 1
    float height = 340;
};

struct CapabilityPage {
    std::string capability;
    std::string title;
    std::string topic;
    CapabilityForm form;
    std::vector<FigureEntry> figures;
    std::optional<ComputeResult> result;
    const ModelDescriptor* descriptor = nullptr;
    const CapData* cap_data = nullptr;
    std::size_t selected_figure = 0;
    bool computing = false;
    bool edited = false;
    PageTab tab = PageTab::Inputs;
    PageTab wide_tab = PageTab::Figures;  // figures or explanation only
    std::optional<std::string> scroll_to_input;
};

struct HomePage {};
struct ModelPage {
    std::string model;
};

// The capability page is boxed: it is large and replaced whole.
using Page = std::variant<HomePage, ModelPage, std::unique_ptr<CapabilityPage>>;

inline CapabilityPage* capability_page(Page& page) {
    auto* p = std::get_if<std::unique_ptr<CapabilityPage>>(&page);
    return p ? p->get() : nullptr;
}
inline const CapabilityPage* capability_page(const Page& page) {
    auto* p = std::get_if<std::unique_ptr<CapabilityPage>>(&page);
    return p ? p->get() : nullptr;
}

// Whether an input row takes a unit: its quantity kind has one other than "1".
inline bool row_has_unit(const InputRow& row) { return !row.unitless(); }

}  // namespace kalvor::app
