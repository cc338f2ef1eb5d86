// Every text of every figure stays inside the picture, off every other text and, when it is placed
// inside a chart's frame, inside the frame: each text's box measured as the figures are drawn
// (librsvg with the program's own faces), in both themes. The figures are those of every
// capability's worked example and of the hostile requests the model's tests keep, with whatever
// texts the model gives them at the time.
#include <gtest/gtest.h>

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "app/capability_form.hpp"
#include "app/compute.hpp"
#include "app/figure_draw.hpp"
#include "app/figure_png.hpp"
#include "base/json.hpp"
#include "core/request.hpp"
#include "figures/entry.hpp"
#include "figures/kit.hpp"
#include "lib.hpp"
#include "model_figures/hostile_figure_requests.hpp"

namespace kalvor {
namespace {

struct TextBox {
    std::string text;
    double left = 0, top = 0, right = 0, bottom = 0;
    std::optional<std::pair<double, double>> anchor;  // x and y, for a text without a transform
};

struct Drawn {
    double width = 0, height = 0;
    std::vector<TextBox> texts;
    std::optional<TextBox> frame;  // a chart's frame
};

// The number in attribute `name` of an element's start tag.
std::optional<double> attribute(std::string_view tag, std::string_view name) {
    const std::string key = " " + std::string(name) + "=\"";
    const std::size_t at = tag.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    return std::strtod(std::string(tag.substr(at + key.size())).c_str(), nullptr);
}

// The characters of a text element, tags and entities as the reader sees them.
std::string plain_text(std::string_view markup) {
    std::string out;
    bool in_tag = false;
    for (char c : markup) {
        if (c == '<')
            in_tag = true;
        else if (c == '>')
            in_tag = false;
        else if (!in_tag)
            out += c;
    }
    for (auto [from, to] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}}) {
        for (std::size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + 1))
            out.replace(at, std::string_view(from).size(), to);
    }
    return out;
}

// Gives each text element an id of its own, and measures each as drawn in the whole document.
Drawn measure_texts(std::string_view svg, bool dark) {
    std::string text = app::safe_figure_svg(svg);
    if (dark) text = app::recolour_for_dark(text);
    std::string marked;
    std::vector<std::string> contents;
    std::vector<std::optional<std::pair<double, double>>> anchors;
    std::size_t pos = 0;
    while (true) {
        const std::size_t at = text.find("<text", pos);
        if (at == std::string::npos) break;
        const std::size_t close = text.find("</text>", at);
        if (close == std::string::npos) break;
        marked.append(text, pos, at + 5 - pos);
        marked += " id=\"kalvor-text-" + std::to_string(contents.size()) + "\"";
        const std::size_t content = text.find('>', at) + 1;
        contents.push_back(plain_text(std::string_view(text).substr(content, close - content)));
        const std::string_view tag = std::string_view(text).substr(at, content - at);
        const auto x = attribute(tag, "x"), y = attribute(tag, "y");
        anchors.push_back(x && y && tag.find("transform=") == std::string_view::npos
                              ? std::optional<std::pair<double, double>>(std::pair{*x, *y})
                              : std::nullopt);
        pos = at + 5;
    }
    marked.append(text, pos);

    app::use_builtin_fonts_on_this_thread();
    Drawn drawn;
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(marked.data()), marked.size(), &error);
    if (!handle) {
        ADD_FAILURE() << "unreadable SVG: " << (error ? error->message : "");
        if (error) g_error_free(error);
        return drawn;
    }
    rsvg_handle_get_intrinsic_size_in_pixels(handle, &drawn.width, &drawn.height);
    const RsvgRectangle viewport{0, 0, drawn.width, drawn.height};
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const std::string id = "#kalvor-text-" + std::to_string(i);
        RsvgRectangle ink{}, logical{};
        if (!rsvg_handle_get_geometry_for_layer(handle, id.c_str(), &viewport, &ink, &logical, nullptr)) continue;
        if (ink.width <= 0 || ink.height <= 0) continue;  // blanks draw nothing
        drawn.texts.push_back({contents[i], ink.x, ink.y, ink.x + ink.width, ink.y + ink.height, anchors[i]});
    }
    if (const std::size_t at = text.find("<rect class=\"quorinp-f\""); at != std::string::npos) {
        const std::string_view tag = std::string_view(text).substr(at, text.find('>', at) - at);
        const auto x = attribute(tag, "x"), y = attribute(tag, "y");
        const auto w = attribute(tag, "width"), h = attribute(tag, "height");
        if (x && y && w && h) drawn.frame = TextBox{"frame", *x, *y, *x + *w, *y + *h, std::nullopt};
    }
    g_object_unref(handle);
    return drawn;
}

// A fraction of a unit is anti-aliasing, not a fault.
constexpr double kSlack = 0.5;

std::vector<std::string> text_faults(const Drawn& d) {
    std::vector<std::string> faults;
    auto box = [](const TextBox& t) {
        return "\"" + t.text + "\" [" + std::to_string(t.left) + ", " + std::to_string(t.top) + ", " +
               std::to_string(t.right) + ", " + std::to_string(t.bottom) + "]";
    };
    for (std::size_t i = 0; i < d.texts.size(); ++i) {
        const TextBox& a = d.texts[i];
        if (a.left < -kSlack || a.top < -kSlack || a.right > d.width + kSlack || a.bottom > d.height + kSlack)
            faults.push_back("outside the picture: " + box(a));
        // A text placed inside a chart's frame (a marker's or a bar's label) stays inside it.
        if (const auto& f = d.frame; f && a.anchor && a.anchor->first > f->left && a.anchor->first < f->right &&
                                     a.anchor->second > f->top && a.anchor->second < f->bottom &&
                                     (a.left < f->left - kSlack || a.right > f->right + kSlack ||
                                      a.top < f->top - kSlack || a.bottom > f->bottom + kSlack))
            faults.push_back("past the frame: " + box(a));
        for (std::size_t j = i + 1; j < d.texts.size(); ++j) {
            const TextBox& b = d.texts[j];
            const double w = std::min(a.right, b.right) - std::max(a.left, b.left);
            const double h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
            if (w > kSlack && h > kSlack) faults.push_back("overlap: " + box(a) + " and " + box(b));
        }
    }
    return faults;
}

struct Listed {
    std::string slug, svg, title, caption;
};

std::vector<Listed> figures_of(const std::string& request) {
    const quorin::Engine& engine = bayes::model_engine();
    quorin::solve_json(engine, request);
    quorin::JsonValue parsed = quorin::json_parse(request).value;
    parsed.add("clock", quorin::JsonValue::boolean(false));
    const quorin::JsonParsed list = quorin::json_parse(quorin::figures_json(engine, quorin::json_write(parsed)));
    std::vector<Listed> out;
    if (!list || !list.value.is_array()) return out;
    for (const quorin::JsonValue& item : list.value.items()) {
        const auto text = [&](const char* key) {
            const quorin::JsonValue* v = item.find(key);
            return v && v->is_string() ? v->text() : std::string();
        };
        out.push_back({text("slug"), text("svg"), text("title"), text("caption")});
    }
    return out;
}

struct Measured {
    std::size_t figures = 0, texts = 0;
};

// Every figure of the request, in both themes; with KALVOR_FIGURE_PNG_DIR set, each is also
// written there as "<name>-<slug>.png" and "<name>-<slug>-dark.png" for a person to look at.
void expect_clean(const std::string& request, const std::string& name, Measured& measured) {
    for (const Listed& f : figures_of(request)) {
        ++measured.figures;
        if (const char* dir = std::getenv("KALVOR_FIGURE_PNG_DIR"); dir && *dir)
            for (bool dark : {false, true})
                if (auto picture = app::rasterize_figure(f.svg, dark, 1.5f))
                    write_figure_png(*picture,
                                     std::string(dir) + "/" + name + "-" + f.slug + (dark ? "-dark" : "") + ".png");
        // A title or caption is a sentence: one that starts with a word in lower case (not a symbol
        // such as "p" or "x2") starts with a capital, whatever text it was made from.
        static const std::regex lower_word("^[a-z][a-z'-]*[a-z]( |,|$)");
        for (const std::string* sentence : {&f.title, &f.caption})
            if (std::regex_search(*sentence, lower_word))
                ADD_FAILURE() << name << "-" << f.slug << ": starts in lower case: " << *sentence;
        for (bool dark : {false, true}) {
            const Drawn drawn = measure_texts(f.svg, dark);
            measured.texts += drawn.texts.size();
            for (const std::string& fault : text_faults(drawn))
                ADD_FAILURE() << name << "-" << f.slug << (dark ? " (dark)" : " (light)") << ": " << fault;
        }
    }
}

// The widths the figure kit lays texts out by are those the program draws them with: each class's
// face and size, measured by librsvg with the built-in faces (its logical width: the outlines).
TEST(FigureTexts, TheKitMeasuresTextsAsTheyAreDrawn) {
    const std::pair<const char*, const char*> cases[] = {
        {"quorinp-t", "1.25e+300"},
        {"quorinp-l", "Posterior mean of the category probability"},
        {"quorinp-mt", "certainty_equivalent = 283.1"},
        {"quorinp-bt", "0.0625"},
        {"quorinp-lt", "Lower credible limit (bound)"},
        {"quorinp-vt", "[0.01266, 1.844]"},
        {"quorinp-lt", "θ ± σ, α ≤ β"},
    };
    for (const auto& [cls, text] : cases) {
        const std::string svg = quorin::svg_head(
            "kalvor-check", "", "", 100,
            std::string("<text class=\"") + cls + "\" x=\"10\" y=\"50\">" + quorin::xml_escape(text) + "</text>");
        app::use_builtin_fonts_on_this_thread();
        RsvgHandle* handle =
            rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), nullptr);
        ASSERT_TRUE(handle);
        RsvgRectangle ink{}, logical{};
        const RsvgRectangle viewport{0, 0, 520, 100};
        ASSERT_TRUE(rsvg_handle_get_geometry_for_layer(handle, nullptr, &viewport, &ink, &logical, nullptr));
        g_object_unref(handle);
        // The advances hold the first and last glyphs' side bearings too: a little wider, never narrower.
        const double width = quorin::drawn_text_width(cls, text);
        EXPECT_GE(width, logical.width - 0.5) << cls << " " << text;
        EXPECT_LE(width, logical.width + 9) << cls << " " << text;  // at most one character more
    }
}

// The figures of every capability's worked example, as the window asks for them.
TEST(FigureTexts, WorkedExamples) {
    Measured measured;
    for (const quorin::Capability& cap : bayes::model_engine().procedures) {
        SCOPED_TRACE(cap.key);
        auto form = open_capability_record(cap.key);
        ASSERT_TRUE(form);
        const auto [result, request] = compute_answer(bayes::builtin_models()[0], *form);
        ASSERT_TRUE(result.solved) << result.message;
        expect_clean(request, "w", measured);
    }
    std::printf("worked examples: %zu figures, %zu texts measured in two themes\n", measured.figures, measured.texts);
    EXPECT_GE(measured.figures, 200u);
}

TEST(FigureTexts, HostileRequests) {
    Measured measured;
    int i = 0;
    for (const char* request : bayes::figure_test::kHostileFigureRequests) {
        SCOPED_TRACE(request);
        expect_clean(request, "h" + std::to_string(++i), measured);
    }
    std::printf("hostile requests: %zu figures, %zu texts measured in two themes\n", measured.figures, measured.texts);
    EXPECT_GE(measured.figures, 200u);
}

}  // namespace
}  // namespace kalvor
