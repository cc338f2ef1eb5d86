// The page of an open capability, as the application record holds it: the form, the last result
// and the figures shown, with the tab state of the page. State only; drawing lives in window/.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/capability_form.hpp"
#include "app/compute.hpp"
#include "app/figure_draw.hpp"
#include "lib.hpp"

namespace kalvor {

struct CapData;

enum class PageTab : std::uint8_t { inputs = 0, figures = 1, explanation = 2 };

// A picture of a figure as the toolkit holds it. The texture is the toolkit's opaque handle
// (ImTextureID is a pointer in the toolkit used here), so nothing below the window names it.
struct PictureSlot {
    std::optional<std::uintptr_t> texture;
    std::optional<std::pair<std::uint32_t, bool>> requested;  // (pixel width, dark) not yet answered
    std::uint32_t drawn_width = 0;
    bool drawn_dark = false;
};

struct FigureEntry {
    PictureSlot small;
    PictureSlot large;
    app::DrawnFigure figure;
    float width = 520.0f;  // points: the SVG size of the picture, at least 1; 520 x 340 without one
    float height = 340.0f;
};

struct CapabilityPage {
    std::string capability;
    std::string title;
    std::string topic;
    CapabilityForm form;
    std::vector<FigureEntry> figures;
    std::optional<ComputeResult> result;
    const bayes::ModelDescriptor* descriptor = nullptr;
    const CapData* cap_data = nullptr;
    std::size_t selected_figure = 0;
    bool computing = false;
    bool edited = false;
    PageTab tab = PageTab::inputs;
    PageTab wide_tab = PageTab::figures;  // figures or explanation only
    std::optional<std::string> scroll_to_input;
};

// The title of a capability: its name in the model document, else the id with blanks for "_".
std::string capability_title(std::string_view capability, const CapData* cap_data);
// The first catalog topic of the built-in model that lists the capability, or "".
std::string capability_topic(std::string_view capability);

// A fresh page of the built-in model's capability, as opening it makes one; none when the
// engine has no such capability.
std::optional<CapabilityPage> make_capability_page(std::string_view capability);

}  // namespace kalvor
