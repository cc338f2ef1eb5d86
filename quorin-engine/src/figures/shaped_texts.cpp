// Readers and label texts shared by the shaped generic figures.
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

#include "base/textspan.hpp"
#include "base/utf8.hpp"
#include "core/solve_context.hpp"
#include "figures/plot_panel.hpp"
#include "figures/shaped.hpp"
#include "runtime/number_text.hpp"

namespace quorin {

std::optional<std::vector<double>> finite_numbers_from_values(const std::vector<JsonValue>& values) {
    return json_number_list(values);
}

// The number's extent is scanned by hand, so strtod sees only the accepted characters and the rest
// can be returned as text: "3.5 kg" gives 3.5 and "kg".
std::optional<std::pair<double, std::string>> leading_number(std::string_view raw) {
    std::string text(trim_unicode_white_space(raw));
    // The minus sign U+2212 reads as "-".
    for (std::size_t at; (at = text.find("\u2212")) != std::string::npos;) text.replace(at, 3, "-");
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t digits_start = i;
    bool digit = false;
    while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) {
        digit = digit || text[i] != '.';
        ++i;
    }
    // A sign or a dot alone, such as "-" or ".", is not a number.
    if (!digit) return std::nullopt;
    // The exponent is taken only when a digit follows it. "2e3 m" reads as 2000 with "m", while
    // "2em" stops before the "e" and leaves "em" as the rest.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
            i = j;
        }
    }
    (void)digits_start;
    std::string number = text.substr(0, i);
    // The scan accepts any number of dots, so "1.2.3" gets this far and is turned away here.
    if (std::count(number.begin(), number.end(), '.') > 1) return std::nullopt;
    if (!number.empty() && number.front() == '+') number.erase(0, 1);
    char* end = nullptr;
    const double v = std::strtod(number.c_str(), &end);
    // The whole span must be consumed, and an overflow such as "1e999", which strtod returns as
    // infinity, gives no number.
    if (end != number.c_str() + number.size() || !std::isfinite(v)) return std::nullopt;
    std::string rest(trim_unicode_white_space(std::string_view(text).substr(i)));
    // An operator or an opening bracket after the number means an expression, as in "2(x+1)", so
    // its first factor must not pass for the value.
    if (!rest.empty() && std::string_view("(*+-/^").find(rest.front()) != std::string_view::npos) return std::nullopt;
    return std::pair{v, std::move(rest)};
}

// Cuts at the last " (", so "Mass (total) (kg)" keeps "Mass (total)". A text such as "f(x)", with
// no space before the bracket, comes back unchanged.
std::string strip_unit_suffix(std::string_view text) {
    if (text.empty() || text.back() != ')') return std::string(text);
    const std::size_t at = text.rfind(" (");
    if (at == std::string_view::npos) return std::string(text);
    return std::string(text.substr(0, at));
}

std::string value_axis_label(const std::vector<AnswerOutput>& values, std::string_view name,
                             std::optional<std::size_t> entry) {
    return plotted_output_label(values, OutputRef{std::string(name), entry});
}

// The article is tested on a lower-case copy, so "The mean" and "the mean" both become "The mean,
// as computed" instead of gaining a second article.
std::string value_title(std::string_view label) {
    const std::string shortened = shorten_text(label, 70);
    std::string lower;
    for (char c : shortened) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower.size() > 3 && lower.starts_with("the ")) return capitalise_first(shortened) + ", as computed";
    return "The computed " + lowercase_first(shortened);
}

// Entries are counted from 0 in the code and from 1 in the text: entry 2 of w reads "w[3]".
std::string entry_label(std::string_view name, std::optional<std::size_t> entry) {
    if (!entry) return std::string(name);
    return std::string(name) + "[" + std::to_string(*entry + 1) + "]";
}

// Both axes are sized from the larger of the two extents and centred on the data, with the x
// half-width at 408/234 of the y half-width. For a larger extent of 10, y reaches 5.8 and x about
// 10.11 to each side of the centre.
PlaneFrame plane_frame(const std::vector<double>& xs, const std::vector<double>& ys) {
    auto extent = [](const std::vector<double>& v) {
        double lo = NAN, hi = NAN;
        for (double x : v) {
            if (std::isnan(x)) continue;
            if (std::isnan(lo) || x < lo) lo = x;
            if (std::isnan(hi) || x > hi) hi = x;
        }
        // Nothing in view: the origin.
        if (std::isnan(lo)) lo = hi = 0;
        return std::pair{lo, hi};
    };
    const auto [x_min, x_max] = extent(xs);
    const auto [y_min, y_max] = extent(ys);
    const double wx = x_max - x_min, wy = y_max - y_min;
    // Infinite coordinates can make a width NaN (infinity minus infinity); the other axis then
    // sets the span alone.
    double span = std::isnan(wx) ? wy : std::isnan(wy) ? wx : std::max(wx, wy);
    // The negated test also catches NaN, so the span is a number of at least 1e-300 from here on.
    if (!(span >= 1e-300)) span = std::isnan(span) ? 1e-300 : std::max(span, 1e-300);
    const double h = 0.58 * span;
    const double cx = (x_min + x_max) / 2, cy = (y_min + y_max) / 2;
    // Rounding can collapse a tiny range: around 5 with the smallest span both ends round to 5,
    // and the range is opened to 4.5 and 5.5.
    auto widened = [](double lo, double hi) {
        if (!(lo < hi) || !std::isfinite(hi - lo)) {
            const double d = lo == 0 ? 1.0 : 0.1 * std::fabs(lo);
            lo -= d;
            hi += d;
        }
        return std::pair{lo, hi};
    };
    const auto [xl, xh] = widened(cx - 408 * h / 234, cx + 408 * h / 234);
    const auto [yl, yh] = widened(cy - h, cy + h);
    return PlaneFrame{PlotAxis{xl, xh, kFrameLeft, kFrameRight, false},
                      PlotAxis{yl, yh, kFrameBottom, kFrameTop, false}};
}

// Collects at most count declared text inputs, in request order, that consist of letters and
// spaces. One digit or punctuation mark rules a text out.
std::vector<PrefixText> prefix_text_inputs(const AnswerContext& ctx, std::size_t count) {
    std::vector<PrefixText> out;
    for (const InputEntry& e : ctx.request_inputs) {
        if (out.size() == count) break;
        const InputDecl* decl = nullptr;
        for (const InputDecl& d : ctx.inputs)
            if (d.symbol == e.name) {
                decl = &d;
                break;
            }
        if (!decl || decl->type != "text") continue;
        auto text = display_text_of_input(e.value);
        if (!text) continue;
        // The limits of 3 and 400 count characters, not bytes, so accented text is measured like
        // plain text.
        const std::size_t chars = utf8_char_count(*text);
        if (chars < 3 || chars > 400) continue;
        bool letters = true;
        for (std::size_t i = 0; i < text->size() && letters;) {
            const Utf8Char c = utf8_char_at(*text, i);
            i += c.len;
            const char32_t cp = static_cast<char32_t>(c.cp);
            const bool ascii_letter = (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
            letters = ascii_letter || cp == ' ' ||
                      (cp >= 0xAA && u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_ALPHABETIC));
        }
        if (letters) out.push_back(PrefixText{e.name, std::move(*text)});
    }
    return out;
}

std::vector<std::string> prefix_labels(const std::vector<std::size_t>& lengths, std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t n : lengths) {
        // Lengths are in characters, so the byte end is found by walking the text: 3 characters of
        // "naïve" end at byte 4. A length beyond the text stops at its end.
        std::size_t end = 0;
        for (std::size_t k = 0; k < n && end < text.size(); ++k) end += utf8_char_at(text, end).len;
        out.push_back(tail_label(text.substr(0, end), 6));
    }
    return out;
}

}  // namespace quorin
