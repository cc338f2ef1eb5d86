// The figure document: escaping, number texts, the style sheet and the svg wrapper.
#include <charconv>
#include <cmath>

#include "core/solve_context.hpp"
#include "figures/answer_texts.hpp"
#include "figures/kit.hpp"
#include "figures/plot_panel.hpp"
#include "runtime/number_text.hpp"

namespace quorin {

// Works byte by byte, so multi-byte UTF-8 characters pass through unchanged apart from the
// forbidden ones. The apostrophe is left alone, which suits attributes written in double quotes as
// they are here.
std::string xml_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default:
                // Characters XML forbids even when escaped (control characters other than tab, line
                // feed and carriage return, and U+FFFE, U+FFFF) would make the document unreadable;
                // a typed input can carry them into a caption.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                    out += ' ';
                } else if (static_cast<unsigned char>(c) == 0xEF && i + 2 < text.size() &&
                           static_cast<unsigned char>(text[i + 1]) == 0xBF &&
                           (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE) {
                    // U+FFFE is EF BF BE in UTF-8 and U+FFFF is EF BF BF. Masking the last byte
                    // with 0xFE turns both into BE, so one comparison covers the two.
                    out += ' ';
                    // Skips the second and third byte; the loop's own increment passes the first.
                    // Three bytes thus become one space.
                    i += 2;
                } else {
                    out += c;
                }
        }
    }
    return out;
}

namespace {

std::string non_finite_text(double x) {
    // NaN has to be tested first, since x < 0 is false for it and it would come out as "inf".
    // shows_non_finite in generic.cpp searches for these exact spellings, so the two must change
    // together.
    if (std::isnan(x)) return "NaN";
    return x < 0 ? "-inf" : "inf";
}

}  // namespace

std::string svg_num1(double x) {
    if (!std::isfinite(x)) return non_finite_text(x);
    // The longest fixed text of a double with one decimal is 309 digits plus sign, point and
    // decimal, so 400 bytes suffice and the error code of to_chars needs no look. As an example of
    // the tie rule, 0.25 becomes "0.2".
    char buf[400];
    // to_chars rounds the exact binary value, ties to even, and knows no locale.
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 1);
    return std::string(buf, r.ptr);
}

// Without a precision to_chars writes the shortest digits that read back as the same double, so
// 340.0 becomes "340" with no decimal point.
std::string svg_num_plain(double x) {
    if (!std::isfinite(x)) return non_finite_text(x);
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

std::string_view figure_style_sheet() {
    // Rule order matters: quorinp-c4 is also in the grouped rule above its own, and its
    // stroke-width of 1.8 wins over the group's 2.4 because it comes later with equal specificity.
    // The storage is static, so the returned view stays valid.
    static constexpr std::string_view kSheet =
        ".quorinp-g{stroke:#8a879455;stroke-width:1}"
        ".quorinp-f{fill:none;stroke:#8a8794}"
        ".quorinp-t{fill:#85828f;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:14px}"
        ".quorinp-l{fill:#7f7c8a;font-size:15px;font-weight:600}"
        ".quorinp-c{fill:none;stroke:#e0306f;stroke-width:2.6;stroke-linejoin:round;stroke-linecap:round}"
        ".quorinp-c2,.quorinp-c3,.quorinp-c4{fill:none;stroke-width:2.4;stroke-linejoin:round;stroke-linecap:round}"
        ".quorinp-c2{stroke:#18a874}"
        ".quorinp-c3{stroke:#7a5cf0}"
        ".quorinp-c4{stroke:#8a8794;stroke-width:1.8}"
        ".quorinp-m{fill:#18a874;stroke:#8a8794;stroke-width:1}"
        ".quorinp-mt{fill:#18a874;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:15px;font-weight:600}"
        ".quorinp-d{fill:#e0306f}"
        ".quorinp-d2{fill:#18a874}"
        ".quorinp-d3{fill:#7a5cf0}"
        ".quorinp-d4{fill:#8a8794}"
        ".quorinp-b{fill:#e0306f99}"
        ".quorinp-b2{fill:#18a87499}"
        ".quorinp-b3{fill:#7a5cf099}"
        ".quorinp-b4{fill:#8a879473}"
        ".quorinp-s{fill:#e0306f40}"
        ".quorinp-s2{fill:#18a87440}"
        ".quorinp-s3{fill:#7a5cf040}"
        ".quorinp-s4{fill:#8a879440}"
        ".quorinp-bt{fill:#7f7c8a;font-size:13px;font-weight:600}"
        ".quorinp-lt{fill:#7f7c8a;font-size:13px}"
        ".quorinp-k{fill:none;stroke:#8a8794;stroke-width:2;stroke-linejoin:round;stroke-linecap:round}"
        ".quorinp-kd{fill:#8a8794}"
        ".quorinp-ka{fill:#8a879424}"
        ".quorinp-vt{fill:#18a874;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:13px}"
        ".quorinp-hp{fill:#e0306f}"
        ".quorinp-hn{fill:#7a5cf0}"
        ".quorinp-ht{fill:#7f7c8a;font-family:ui-monospace,Menlo,Consolas,monospace}";
    return kSheet;
}

// Title and description are escaped here, but the body and the id go in as they are: a builder
// must already have escaped the text in its body. The ids of title, description and clip path all
// derive from id, so it has to be unique on the page.
std::string svg_head(std::string_view id, std::string_view title, std::string_view description, double height,
                     std::string_view body) {
    // The same rounded text serves the viewBox and the height attribute, so the drawing is not
    // rescaled; 339.6 becomes "340" in both.
    const std::string h = svg_num_plain(std::round(height));  // std::round: halves away from zero
    const std::string clip = std::string(id) + "-k";
    std::string out;
    out.reserve(figure_style_sheet().size() + body.size() + title.size() + description.size() + 400);
    out += "<svg class=\"quorinp\" viewBox=\"0 0 520 ";
    out += h;
    out += "\" role=\"img\" aria-labelledby=\"";
    out += id;
    out += "-t\" aria-describedby=\"";
    out += id;
    out +=
        "-d\" xmlns=\"http://www.w3.org/2000/svg\" font-family=\"system-ui, sans-serif\" font-size=\"12\" "
        "width=\"520\" height=\"";
    out += h;
    out += "\"><style>";
    out += figure_style_sheet();
    out += "</style><title id=\"";
    out += id;
    out += "-t\">";
    out += xml_escape(title);
    out += "</title><desc id=\"";
    out += id;
    out += "-d\">";
    out += xml_escape(description);
    out += "</desc>";
    // Every occurrence is replaced, so the clipPath definition and the url reference keep
    // matching. With id "quorinr-x-1" both become "quorinr-x-1-k". A body without the placeholder
    // is copied whole by the append after the loop.
    constexpr std::string_view kPlaceholder = "CLIPID";
    std::size_t pos = 0;
    while (true) {
        std::size_t hit = body.find(kPlaceholder, pos);
        if (hit == std::string_view::npos) break;
        out.append(body.substr(pos, hit - pos));
        out += clip;
        pos = hit + kPlaceholder.size();
    }
    out.append(body.substr(pos));
    out += "</svg>";
    return out;
}

Figure make_figure(const SolveContext& context, std::string_view kind, std::string_view title, double height,
                   std::string_view caption, std::string_view body) {
    // Underscores are replaced before kind is added, so they change in the key alone: key "a_b"
    // with kind "bars" gives slug "a-b-bars" and id "quorinm-a-b-bars".
    std::string slug(context.key);
    for (char& c : slug)
        if (c == '_') c = '-';
    slug += '-';
    slug += kind;
    const std::string id = "quorinm-" + slug;

    std::string text = sentence_start(caption);
    // A figure whose solves the request's time limit cut short says so, as the generic figures
    // do, unless its builder has said it in its own words.
    std::string noted_body;
    if (context.cut_solves > 0 && body.find(kTimeLimitNote) == std::string_view::npos) {
        // From here on body is a view into noted_body, which is why that string is declared
        // outside this block: it must live until svg_head has copied the body.
        noted_body = std::string(body);
        push_time_limit_note(noted_body);
        body = noted_body;
        text += " The work stopped at the time limit, and what was not computed is left out.";
    }
    const Answer& answer = context.answer;
    // The answer's `name` is the capability's display name, not the reported quantity: the
    // quantity is the one the answer was solved for.
    const std::optional<std::string>& name = answer.solved_for;
    if (answer.value && std::isfinite(*answer.value) && name) {
        const std::string value_text = format_significant(*answer.value, 4);
        // The sentence is added when the formatted value does not yet occur in the text, so a
        // builder that already states the number does not have it repeated.
        if (text.find(value_text) == std::string::npos) {
            std::string unit;
            // A unit of "1" marks a dimensionless quantity and is left out, as is an empty one.
            if (answer.unit && !answer.unit->empty() && *answer.unit != "1") unit = " " + *answer.unit;
            text += " In SI units: " + *name + " = " + value_text + unit + ".";
        }
    }
    text += your_inputs_text(context.inputs);

    Figure f;
    // The text is complete at this point, so the svg description and the caption agree. It must be
    // read here before it is moved into f.caption below.
    f.svg = svg_head(id, sentence_start(title), text, height, body);
    f.slug = std::move(slug);
    f.kind = std::string(kind);
    f.title = sentence_start(title);
    f.caption = std::move(text);
    return f;
}

}  // namespace quorin
