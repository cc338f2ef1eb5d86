/*
 * Connects the names and texts that automation uses with pixels of the window's picture.
 * action_region_id gives the name of the widget an action works on, region_pixels turns a name or
 * four numbers into a rectangle inside the picture, and crop_image cuts that rectangle out.
 * Regions belong to the app's previous screen, so a widget counts only when that frame registered
 * it. typing_prefixes stands apart and supplies the texts that are shown one after another while a
 * recording types.
 */
#include "automation/regions.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/catalog.hpp"
#include "app/page.hpp"
#include "automation/action_readers.hpp"
#include "automation/executor.hpp"
#include "automation/text.hpp"
#include "base/textspan.hpp"

namespace kalvor {

float round_half_away(float value) { return std::round(value); }

Result<RgbaImage> picture_to_rgba(const app::RgbaImage& picture) {
    RgbaImage image;
    image.width = picture.width;
    image.height = picture.height;
    // A buffer that is too short is refused, and a longer one is cut to size below, so a returned
    // image is complete() with no bytes left over.
    if (picture.width == 0 || picture.height == 0 ||
        picture.pixels.size() < static_cast<std::size_t>(picture.width) * picture.height * 4)
        return Failure{"the picture has no pixels"};
    image.rgba = picture.pixels;
    image.rgba.resize(image.byte_size());
    return image;
}

Result<PixelRect> region_pixels(std::string_view region, const std::map<std::string, app::Rect>& regions,
                                std::uint32_t width, std::uint32_t height, float ppp) {
    float x, y, w, h;
    // A registered name goes before the reading as numbers. Its rectangle is in points and is
    // scaled by ppp, while typed numbers are taken as pixels already.
    if (auto it = regions.find(std::string(region)); it != regions.end()) {
        const app::Rect& r = it->second;
        x = round_half_away(r.left * ppp);
        y = round_half_away(r.top * ppp);
        // The size is rounded apart from the position, so the far edge can differ from the rounded
        // right side: with ppp 1.5, left 1 and right 4 give x 2 and w 5, ending at 7 and not at 6.
        w = round_half_away((r.right - r.left) * ppp);
        h = round_half_away((r.bottom - r.top) * ppp);
    } else {
        std::vector<float> numbers;
        std::string_view rest = region;
        while (true) {
            std::size_t comma = rest.find(',');
            // Parts that do not read as numbers are left out, and the count below decides. A
            // misspelt name therefore ends in the message that lists the known regions.
            if (auto n = read_float(quorin::trim_unicode_white_space(rest.substr(0, comma)))) numbers.push_back(*n);
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        if (numbers.size() != 4) {
            std::string names;
            for (const auto& [name, rect] : regions) names += (names.empty() ? "" : ", ") + name;
            return Failure{"no region \"" + std::string(region) + "\" on screen: give x,y,w,h in pixels or one of " +
                           names};
        }
        x = numbers[0], y = numbers[1], w = numbers[2], h = numbers[3];
    }
    // Casting a float outside the range of the target type is undefined, so both ends are handled
    // first. NaN fails v > 0 and becomes 0. As a float the upper bound is 2^32, and everything
    // below it fits.
    auto to_u32 = [](float v) -> std::uint32_t {
        if (!(v > 0)) return 0;
        if (v >= 4294967295.0f) return 4294967295u;
        return static_cast<std::uint32_t>(v);
    };
    std::uint32_t x0 = to_u32(x), y0 = to_u32(y);
    // At least one pixel is asked for, then limited to what lies right of x0: in a picture 100
    // wide, x 90 with w 30 gives 10, and x 100 gives 0, which is refused below.
    std::uint32_t cut_w = std::min(x0 >= width ? 0u : width - x0, std::max(1u, to_u32(w)));
    std::uint32_t cut_h = std::min(y0 >= height ? 0u : height - y0, std::max(1u, to_u32(h)));
    if (cut_w == 0 || cut_h == 0) return Failure{"the region \"" + std::string(region) + "\" is outside the window"};
    return PixelRect{x0, y0, cut_w, cut_h};
}

RgbaImage crop_image(const RgbaImage& image, const PixelRect& rect) {
    RgbaImage out;
    // Limited to the image first, so that the subtractions below cannot wrap around. A rectangle
    // wholly outside gives an image with a side of 0. The image itself must be complete(), since
    // the copying relies on its width and height.
    std::uint32_t left = std::min(rect.x, image.width), top = std::min(rect.y, image.height);
    out.width = std::min(image.width - left, rect.width);
    out.height = std::min(image.height - top, rect.height);
    out.rgba.resize(out.byte_size());
    for (std::uint32_t row = 0; row < out.height; ++row)
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(row) * out.width * 4,
                    image.rgba.data() + (static_cast<std::size_t>(top + row) * image.width + left) * 4,
                    static_cast<std::size_t>(out.width) * 4);
    return out;
}

std::vector<std::string> typing_prefixes(std::string_view text) {
    std::vector<std::size_t> ends;
    // Each space ends a prefix that does not include it. The whole text is added as the last end,
    // so an empty text gives one empty prefix.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == ' ') ends.push_back(i);
    ends.push_back(text.size());
    std::size_t d = ends.size(), n = std::min<std::size_t>(d, 14);
    std::vector<std::string> out;
    // Picks the end at j * d / n rounded up. With 20 ends and n 14, j 1 takes the 2nd and j 14 the
    // 20th, the whole text; with up to 14 ends each is taken once.
    for (std::size_t j = 1; j <= n; ++j) out.emplace_back(text.substr(0, ends[(j * d + n - 1) / n - 1]));
    return out;
}

namespace {

// The index counts from 0 and the figure regions from 1, hence the 1 added at the end.
std::optional<std::size_t> figure_number_on_page(const app::App& app, const Pick& pick) {
    const app::CapabilityPage* page = app::capability_page(app.page);
    if (!page || page->figures.empty()) return std::nullopt;
    std::vector<std::string> titles;
    for (const app::FigureEntry& f : page->figures) titles.push_back(f.figure.title);
    auto index = choose_item(pick, titles);
    if (!index) return std::nullopt;
    return *index + 1;
}

std::optional<std::string> capability_id_in_model(std::string_view text, const IndexModel& model) {
    std::string folded = fold_name(text);
    for (const IndexTopic& t : model.topics)
        for (const CatalogCapability& c : t.caps)
            if (c.id == text || fold_name(c.name) == folded || fold_name(c.id) == folded) return c.id;
    return std::nullopt;
}

std::string open_region(const Action::Open& a) {
    // An unknown model or capability gives "capability:" with nothing after it, which
    // action_region_id drops unless a region of that name is registered.
    const IndexModel* model = find_catalog_model("bayesian_statistics");
    std::string folded = fold_name(a.model);
    if (!model || (folded != model->id && folded != fold_name(model->display))) return "capability:";
    return "capability:" + capability_id_in_model(*a.capability, *model).value_or("");
}

}  // namespace

std::optional<std::string> action_region_id(const app::App& app, const Action& action) {
    const auto& regions = app.previous_screen.regions;
    std::optional<std::string> id;
    std::visit(
        [&](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, Action::Home>)
                id = "home_button";
            else if constexpr (std::is_same_v<A, Action::Search>)
                id = "search_box";
            else if constexpr (std::is_same_v<A, Action::Choose>)
                id = "result:" + std::to_string(a.number);
            else if constexpr (std::is_same_v<A, Action::Open>) {
                if (a.capability) id = open_region(a);
            } else if constexpr (std::is_same_v<A, Action::Ask>)
                id = "ask_box";
            else if constexpr (std::is_same_v<A, Action::Set>) {
                // The lookup at the end is exact, so a registered input whose name differs only in
                // ASCII case replaces the name as it was written. The 6 skips "input:".
                id = "input:" + a.input;
                std::string lowered = ascii_lower(a.input);
                for (const auto& [name, rect] : regions)
                    if (name.starts_with("input:") && ascii_lower(std::string_view(name).substr(6)) == lowered) {
                        id = name;
                        break;
                    }
            } else if constexpr (std::is_same_v<A, Action::Find>)
                id = "find";
            else if constexpr (std::is_same_v<A, Action::Compute>)
                id = "compute_button";
            else if constexpr (std::is_same_v<A, Action::Reset>)
                id = "reset_button";
            else if constexpr (std::is_same_v<A, Action::Tab>) {
                id = std::string("tab:") + (a.tab == TabName::Inputs    ? "inputs"
                                            : a.tab == TabName::Figures ? "figures"
                                                                        : "explanation");
            } else if constexpr (std::is_same_v<A, Action::ShowFigure>) {
                if (auto n = figure_number_on_page(app, a.which)) id = "figure_tab:" + std::to_string(*n);
            } else if constexpr (std::is_same_v<A, Action::Enlarge>) {
                if (auto n = figure_number_on_page(app, a.which)) id = "figure:" + std::to_string(*n);
            } else if constexpr (std::is_same_v<A, Action::NextFigure>)
                id = "next_button";
            else if constexpr (std::is_same_v<A, Action::PreviousFigure>)
                id = "previous_button";
            else if constexpr (std::is_same_v<A, Action::Reading>) {
                if (a.which.is_number()) {
                    std::string n = std::to_string(a.which.number());
                    // When the screen has both regions for this number, the "closest:" one is
                    // taken.
                    id = regions.count("closest:" + n) ? "closest:" + n : "reading:" + n;
                }
            } else if constexpr (std::is_same_v<A, Action::Close>)
                id = "close_button";
            else if constexpr (std::is_same_v<A, Action::About>)
                id = "about_button";
            else if constexpr (std::is_same_v<A, Action::Theme>)
                id = "theme_button";
            else if constexpr (std::is_same_v<A, Action::Nav>)
                id = "nav_button";
            else if constexpr (std::is_same_v<A, Action::CopyAnswer>)
                id = "copy_button";
        },
        action.kind);
    // The ids above are only built from the action; this check ties them to the screen. Actions
    // without a branch have no id and end here too.
    if (id && !regions.count(*id)) return std::nullopt;
    return id;
}

}  // namespace kalvor
