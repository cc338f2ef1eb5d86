/*
 * Turns available space and content sizes into rectangles and widths, with no state and no
 * drawing. capability_layout takes the wanted answer height, chooses one column below a width of
 * 880 and two from there up, and tries column counts through figure_size to decide between stacked
 * figures and tabs. The remaining functions are independent formulas for input lines, topic
 * columns, the ask hint and value sizes.
 */
#include "app/layout.hpp"

#include <algorithm>
#include <cmath>

#include "app/text_routines.hpp"

namespace kalvor::app {

float answer_estimate(const std::optional<ComputeResult>& result) {
    if (!result) return 150;
    if (!result->solved) {
        // Rounds up to lines of 70 bytes: a 71-byte message gives 2 lines and a height of 150, an
        // empty one 110.
        auto lines = static_cast<float>((result->message.size() + 69) / 70);
        return 20 * lines + 110;
    }
    float e = 142;
    // Taking at most 41 characters first bounds the count for very long values; 41 is where
    // first_value_size leaves its large form.
    if (!result->rows.empty() && char_count(first_chars(result->rows.front().value_text, 41)) >= 41) e = 156;
    // No rows count as one, so that rows - 1 cannot wrap. Three rows with a caption and a short
    // first value give 142 + 60 + 26 = 228.
    std::size_t rows = std::max<std::size_t>(result->rows.size(), 1);
    e += 30 * static_cast<float>(rows - 1);
    if (!result->caption.empty()) e += 26;
    return e;
}

std::string_view layout_name(LayoutKind kind) {
    switch (kind) {
        case LayoutKind::Narrow: return "narrow";
        case LayoutKind::Wide: return "wide";
        case LayoutKind::WideTabs: return "wide, figures and explanation as tabs";
    }
    return "narrow";
}

float figure_size(std::size_t columns, float height, std::size_t count, float width, float aspect) {
    auto c = static_cast<float>(columns);
    // Rows rounded up; columns must not be 0, as this is an integer division. Three figures in 2
    // columns make 2 rows, so a height of 500 at aspect 1 allows (500 - 64 - 12) / 2 - 24 = 188.
    auto r = static_cast<float>((count + columns - 1) / columns);
    float w = (width - 36 - 12 * (c - 1)) / c;
    float h = ((height - 64 - 12 * (r - 1)) / r - 24) / aspect;
    if (std::isnan(h)) return w;
    return std::min(w, h);
}

CapabilityLayout capability_layout(float x0, float x1, float y0, float y1, float e, std::size_t n, float a) {
    CapabilityLayout out;
    float W = x1 - x0;
    float H = y1 - y0;
    if (W < 880) {
        out.kind = LayoutKind::Narrow;
        // The inner max keeps clamp's upper bound from falling below its lower one, which would be
        // undefined. With e = 300, a height of 600 gives 228; a height of 300 gives 110, because
        // the space kept for the tabs and content wins over the 130 minimum.
        float A = std::min(std::clamp(e, 130.0f, std::max(0.38f * H, 130.0f)), std::max(H - 252, 110.0f));
        out.answer = {x0, y0, x1, y0 + A};
        float tabs = y0 + A + 10;
        out.tab_row = {x0, tabs, x1, tabs + 34};
        out.content = {x0, tabs + 42, x1, y1};
        return out;
    }
    float xL = x0 + std::clamp(0.42f * W, 360.0f, 600.0f);
    float xR = xL + 14;
    float WR = x1 - xR;
    float A = std::clamp(e, 140.0f, std::max(H / 2, 140.0f));
    out.answer = {x0, y0, xL, y0 + A};
    out.inputs = {x0, y0 + A + 14, xL, y1};
    out.kind = LayoutKind::Wide;
    if (n == 0) {
        float F = std::min(0.3f * H, 120.0f);
        out.figures = {xR, y0, x1, y0 + F};
        out.explanation = {xR, y0 + F + 14, x1, y1};
        return out;
    }
    // The figures' share leaves 184 points below it where it can: at a height of 500, 64% is 320
    // but 316 is used.
    float G1 = std::min(std::max(0.64f * H, 220.0f), std::max(H - 184, 0.0f));
    float s1 = 0;
    for (std::size_t c = 1; c <= n; ++c) s1 = std::max(s1, figure_size(c, G1, n, WR, a));
    if (H < 600 && s1 < 250) {
        out.kind = LayoutKind::WideTabs;
        out.tab_row = {xR, y0, x1, y0 + 32};
        out.content = {xR, y0 + 40, x1, y1};
        return out;
    }
    float G2 = H >= 600 ? std::max(0.64f * H, 220.0f) : G1;
    std::size_t best = 1;
    float s2 = 0;
    for (std::size_t c = 1; c <= n; ++c) {
        float s = figure_size(c, G2, n, WR, a);
        // The strict comparison keeps the smaller column count on a tie, and one column if no side
        // is positive.
        if (s > s2) {
            s2 = s;
            best = c;
        }
    }
    float F = G2;
    if (n == 1 || s2 >= 250) {
        auto r = static_cast<float>((n + best - 1) / best);
        // Shrinks the figure area to what its rows take, giving the rest to the explanation. One
        // figure of side 300 at aspect 0.8 needs 240 + 24 + 70 = 334.
        float needed = r * (s2 * a + 24) + 12 * (r - 1) + 70;
        F = std::isnan(G2) ? needed : std::min(G2, needed);
    }
    out.figures = {xR, y0, x1, y0 + F};
    out.explanation = {xR, y0 + F + 14, x1, y1};
    return out;
}

bool navigation_visible(std::optional<bool> chosen, float screen_width) { return chosen.value_or(screen_width >= 900); }

int input_columns(float body_width) { return body_width >= 820 ? 2 : 1; }

float input_name_width(float available) { return std::clamp(available * 0.42f, 96.0f, 250.0f); }

float input_value_width(float available, bool has_unit) {
    // The line's items stand 6 points apart; the unit field takes 74 and its gap 6.
    float left = available - input_name_width(available) - 6;
    // For 400 points and a unit: the name takes 168, leaving 226, and 226 - 80 - 16 = 130 for the
    // text.
    return std::max(left - (has_unit ? 80.0f : 0.0f) - 16, 50.0f);
}

int model_page_columns(float width) { return std::clamp(static_cast<int>(std::floor(width / 340)), 1, 3); }

std::string ask_hint(std::string_view example, bool compact, float box_width) {
    if (!compact) return std::string(example);
    float q = std::floor(box_width / 7.4f);
    // A box 300 wide gives 40 - 18 = 22 characters; narrow boxes still get 20.
    auto n = static_cast<std::size_t>(std::max(std::max(q, 0.0f) - 18, 20.0f));
    if (char_count(example) <= n) return std::string(example);
    return std::string(first_chars(example, n)) + "\u2026";
}

float first_value_size(std::string_view value, bool compact) {
    bool short_value = char_count(value) <= 40;
    if (compact) return short_value ? 22 : 15;
    return short_value ? 30 : 17;
}

}  // namespace kalvor::app
