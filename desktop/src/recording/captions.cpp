/*
 * Sets caption and title text as SVG, renders it to pixels and puts the result into a Recording.
 * Wrapping and centring both rest on measure_text, which lays text out with the same library that
 * later draws it. A caption is stored on the Recording as an overlay with a range of frames, while
 * a title card emits its own frames at once and leaves a fade overlay behind. Both take their
 * timing from frames_written, so whatever is still pending has to be written out before a new
 * start frame is read.
 */
#include "recording/captions.hpp"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>

#include "app/figure_draw.hpp"
#include "automation/text.hpp"
#include "base/textspan.hpp"
#include "base/utf8.hpp"
#include "recording/overlays.hpp"

namespace kalvor::recording {

namespace {

// The fonts are selected before parsing, on whichever thread calls, so measuring and drawing use
// the same ones. Returns null when the SVG cannot be parsed; otherwise the caller owns the handle
// and must release it with g_object_unref.
RsvgHandle* read_svg(std::string_view svg) {
    app::use_builtin_fonts_on_this_thread();
    GError* err = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &err);
    if (err) g_error_free(err);
    return h;
}

// Converting a negative, NaN or too large double to an unsigned integer is undefined, so those
// cases are settled first. The test is written as !(v > 0) because NaN fails every comparison and
// so ends up as 0. Fractions are cut off, not rounded.
std::uint32_t whole_pixels(double v) {
    if (!(v > 0)) return 0;
    if (v >= 4294967295.0) return 4294967295u;
    return static_cast<std::uint32_t>(v);
}

int round_int(float v) { return static_cast<int>(round_half_away(v)); }

}  // namespace

// Works one character at a time, so the ampersand of an entity just written is not escaped again.
// The result fits element content and double-quoted attributes; a single quote passes through
// unchanged.
std::string escape_svg_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Returns straight-alpha RGBA of the requested size, with a zero side raised to 1. Every early
// return has to release what was created so far, since the handle and the cairo objects are plain
// C resources.
std::optional<RgbaImage> rasterize_svg(std::string_view svg, std::uint32_t width, std::uint32_t height) {
    if (width >= (1u << 29)) return std::nullopt;
    width = std::max<std::uint32_t>(width, 1);
    height = std::max<std::uint32_t>(height, 1);
    // cairo takes sides up to 32767; a larger picture cannot be drawn.
    if (width > 32767 || height > 32767) return std::nullopt;
    RsvgHandle* h = read_svg(svg);
    if (!h) return std::nullopt;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
    // Cairo reports failure through the surface status and not through a null pointer, and even a
    // failed surface is passed to destroy.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        g_object_unref(h);
        return std::nullopt;
    }
    cairo_t* cr = cairo_create(surface);
    // The viewport is the document's own pixel size, so the drawing is not stretched to the
    // requested width and height. Those serve only when the SVG has no size that can be worked out
    // in pixels.
    double doc_w = width, doc_h = height;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(h, &doc_w, &doc_h)) {
        doc_w = width;
        doc_h = height;
    }
    RsvgRectangle viewport{0, 0, doc_w, doc_h};
    GError* err = nullptr;
    const bool drawn = rsvg_handle_render_document(h, cr, &viewport, &err) && cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    if (err) g_error_free(err);
    cairo_destroy(cr);
    g_object_unref(h);
    if (!drawn) {
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    // Pending drawing must reach the surface memory before the bytes are read directly.
    cairo_surface_flush(surface);
    RgbaImage pic;
    pic.width = width;
    pic.height = height;
    pic.rgba.resize(pic.byte_size());
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::uint8_t* out = pic.rgba.data();
    for (std::uint32_t y = 0; y < height; ++y) {
        // Rows are found by stride, which may be larger than width times 4. Each pixel is read as
        // one 32-bit value because ARGB32 is stored in native byte order, so the shifts hold on
        // any machine.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (std::uint32_t x = 0; x < width; ++x, out += 4) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            std::uint32_t rgb[3] = {(p >> 16) & 255u, (p >> 8) & 255u, p & 255u};
            if (a == 0) {
                rgb[0] = rgb[1] = rgb[2] = 0;
            } else if (a < 255) {
                // Cairo stores colour multiplied by alpha; this divides it out, rounding to
                // nearest. With c = 64 and a = 128 it gives (32640 + 128) / 256 = 128. Alpha 0 is
                // handled above because it would divide by zero, and alpha 255 needs no change.
                for (auto& c : rgb) c = std::min<std::uint32_t>(255u, (510u * c + a) / (2u * a));
            }
            out[0] = static_cast<std::uint8_t>(rgb[0]);
            out[1] = static_cast<std::uint8_t>(rgb[1]);
            out[2] = static_cast<std::uint8_t>(rgb[2]);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    cairo_surface_destroy(surface);
    return pic;
}

// Lays the text out on one line and returns the logical width, which follows the spacing of the
// glyphs and not the edges of their ink. Blank text counts as 0. The font family, size and weight
// must match what the drawing code writes, or centred lines drift.
float measure_text(std::string_view text, float size, bool bold) {
    if (quorin::trim_unicode_white_space(text).empty()) return 0;
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20000\" height=\"" +
                            short_float(3 * size) + "\"><text x=\"0\" y=\"" + short_float(2 * size) +
                            "\" font-family=\"" + std::string(kTextFamily) + "\" font-size=\"" + short_float(size) +
                            "\" font-weight=\"" + (bold ? "700" : "400") + "\">" + escape_svg_text(text) +
                            "</text></svg>";
    // Fallback when the SVG cannot be parsed or measured: 0.55 of the font size per character, so
    // ten characters at size 34 count as 187 pixels.
    const float estimate = static_cast<float>(quorin::utf8_char_count(text)) * size * 0.55f;
    RsvgHandle* h = read_svg(svg);
    if (!h) return estimate;
    RsvgRectangle viewport{0, 0, 20000, 3.0 * size};
    RsvgRectangle ink{}, logical{};
    GError* err = nullptr;
    const bool ok = rsvg_handle_get_geometry_for_layer(h, nullptr, &viewport, &ink, &logical, &err);
    if (err) g_error_free(err);
    g_object_unref(h);
    if (!ok || !std::isfinite(logical.width)) return estimate;
    return std::max(0.0f, static_cast<float>(logical.width));
}

// Greedy wrap: a word joins the current line while the whole joined line still measures within
// max_width. Words are never broken, so one that is too wide gets a line to itself and exceeds the
// limit; callers must cope with that. Text without words gives no lines.
std::vector<std::string> wrap_text(std::string_view text, float max_width, float size, bool bold) {
    std::vector<std::string> lines;
    std::string line;
    for (std::string_view word : collect_split(text)) {
        if (line.empty()) {
            line = word;
            continue;
        }
        std::string candidate = line + " " + std::string(word);
        if (measure_text(candidate, size, bold) <= max_width) {
            line = std::move(candidate);
        } else {
            lines.push_back(std::move(line));
            line = word;
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

CaptionLayout caption_layout(std::string_view text, std::uint32_t W, std::uint32_t H) {
    const float s = static_cast<float>(H) / 1080.0f;
    CaptionLayout out;
    // Sizes are designed for a height of 1080 and scale with H, with a floor of 12 for the font.
    // At H = 720 the font is 23, the paddings are 20 and 12 and the line height is 30, so a
    // one-line box is 54 high.
    const int fs = std::max(round_int(34 * s), 12);
    const int px = round_int(30 * s), py = round_int(18 * s), lh = round_int(static_cast<float>(fs) * 1.3f);
    out.font_size = static_cast<float>(fs);
    out.lines = wrap_text(text, 0.78f * static_cast<float>(W) - 2.0f * static_cast<float>(px), out.font_size, false);
    std::vector<float> widths;
    float wmax = 0;
    for (const auto& l : out.lines) {
        widths.push_back(measure_text(l, out.font_size, false));
        wmax = std::max(wmax, widths.back());
    }
    // The cap matters when a single unbreakable word is wider than the wrap limit; the box then
    // stays 8 pixels narrower than the frame.
    const float bw = std::min(std::ceil(2.0f * static_cast<float>(px) + wmax), static_cast<float>(W) - 8.0f);
    const float bh = std::ceil(2.0f * static_cast<float>(py) + static_cast<float>(out.lines.size() * lh));
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + short_float(bw) + "\" height=\"" +
                      short_float(bh) + "\">";
    svg += "<rect x=\"0\" y=\"0\" width=\"" + short_float(bw) + "\" height=\"" + short_float(bh) + "\" rx=\"" +
           short_float(static_cast<float>(round_int(14 * s))) +
           "\" fill=\"#0b0b10\" fill-opacity=\"0.86\" stroke=\"#f0347a\" stroke-opacity=\"0.55\" stroke-width=\"" +
           short_float(std::max(2 * s, 1.0f)) + "\"/>";
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
        // Lines are centred, but one nearly as wide as the box or wider starts half a padding in,
        // so its beginning stays visible and any excess falls off the right.
        const float x = std::max((bw - widths[i]) / 2, static_cast<float>(px) / 2);
        const float y = static_cast<float>(fs) * 0.98f + static_cast<float>(i * lh) + static_cast<float>(py);
        svg += "<text x=\"" + one_decimal(x) + "\" y=\"" + one_decimal(y) + "\" font-family=\"" +
               std::string(kTextFamily) + "\" font-size=\"" + short_float(out.font_size) + "\" fill=\"#ffffff\">" +
               escape_svg_text(out.lines[i]) + "</text>";
    }
    svg += "</svg>";
    out.svg = std::move(svg);
    // Both values are already whole, so nothing is cut off here. A frame under 8 pixels wide makes
    // bw negative, which becomes 0 and is raised to 1 by rasterize_svg.
    out.width = whole_pixels(bw);
    out.height = whole_pixels(bh);
    return out;
}

// Blank text is a valid call: it plays out the running caption and adds no new one. The check for
// NUL comes first, so refused text leaves the recording untouched.
Status show_caption(Recording& rec, std::string_view text, float seconds) {
    if (auto st = refuse_nul("the caption", text); !st) return st;
    if (rec.caption) {
        // The previous caption gets its remaining frames before it is dropped, so captions never
        // overlap. The comparison also keeps the unsigned subtraction from wrapping when the end
        // has already passed.
        if (rec.caption->end > rec.frames_written)
            if (auto st = write_frames(rec, rec.caption->end - rec.frames_written); !st) return st;
        rec.caption.reset();
    }
    const std::string_view trimmed = quorin::trim_unicode_white_space(text);
    if (trimmed.empty()) return done();
    const CaptionLayout layout = caption_layout(trimmed, rec.width, rec.height);
    auto picture = rasterize_svg(layout.svg, layout.width, layout.height);
    if (!picture) return Failure{"the caption could not be drawn"};
    const float W = static_cast<float>(rec.width), H = static_cast<float>(rec.height);
    CaptionOverlay c;
    c.left = static_cast<std::int32_t>(round_half_away((W - static_cast<float>(picture->width)) / 2));
    // Two resting heights are prepared, both as top edges. For a 54-pixel picture in a 720-pixel
    // frame, lower is 720 - 54 - 36 = 630 and upper is 43. A picture too tall for the frame is
    // held at 0.
    c.lower = std::max(static_cast<float>(round_half_away(H - static_cast<float>(picture->height) - 0.05f * H)), 0.0f);
    c.upper = static_cast<float>(round_half_away(0.06f * H));
    c.picture = std::move(*picture);
    c.premultiplied = premultiply(c.picture);
    const std::uint64_t N = frame_count(std::max(seconds, 0.0f), rec.fps);
    c.first = rec.frames_written;
    // The end is exclusive, and even zero seconds gives one frame. With 300 frames written and N =
    // 90, the caption covers frames 300 to 389.
    c.end = c.first + std::max<std::uint64_t>(N, 1);
    // Needs the picture and both heights filled in, since the check is handed the finished
    // overlay. The result picks the starting position, 1 or 0.
    c.position = caption_meets_target(rec, c) ? 1.0f : 0.0f;
    rec.caption_cues.push_back({c.first, c.end, std::string(trimmed)});
    rec.caption = std::move(c);
    return done();
}

// Stacks the wrapped title, a gap with an accent bar and the wrapped line, centred as one block.
// At height 1080 with one row of each, the block is 82.6 + 40 + 48.6 = 171.2 high and starts at
// 454.4. Without a second text the gap and bar are left out, so the title alone is centred.
std::string title_card_svg(std::string_view title, std::string_view line, std::uint32_t width, std::uint32_t height,
                           bool dark) {
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    const float s = H / 1080.0f;
    const float ts = static_cast<float>(round_int(70 * s)), ls = static_cast<float>(round_int(36 * s));
    const float th = ts * 1.18f, lh = ls * 1.35f, g = 40 * s;
    const std::vector<std::string> titles = wrap_text(title, 0.8f * W, ts, true);
    const std::vector<std::string> subs = wrap_text(line, 0.8f * W, ls, false);
    float block = static_cast<float>(titles.size()) * th;
    if (!subs.empty()) block += static_cast<float>(subs.size()) * lh + g;
    const float y0 = (H - block) / 2;
    const char* background = dark ? "#0b0b10" : "#f6f4ef";
    const char* title_colour = dark ? "#eeedf3" : "#19171f";
    const char* line_colour = dark ? "#a4a1ad" : "#57545f";
    const char* accent = dark ? "#f0347a" : "#c8155a";
    const std::string family = std::string(kTextFamily);

    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + short_float(W) + "\" height=\"" +
                      short_float(H) + "\"><rect width=\"" + short_float(W) + "\" height=\"" + short_float(H) +
                      "\" fill=\"" + background + "\"/>";
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const float x = (W - measure_text(titles[i], ts, true)) / 2;
        const float y = y0 + static_cast<float>(i) * th + ts * 0.95f;
        svg += "<text x=\"" + one_decimal(x) + "\" y=\"" + one_decimal(y) + "\" font-family=\"" + family +
               "\" font-size=\"" + short_float(ts) + "\" font-weight=\"700\" fill=\"" + title_colour + "\">" +
               escape_svg_text(titles[i]) + "</text>";
    }
    const float yt = y0 + static_cast<float>(titles.size()) * th;
    if (!subs.empty()) {
        svg += "<rect x=\"" + one_decimal((W - 120 * s) / 2) + "\" y=\"" + one_decimal(yt + 0.35f * g) + "\" width=\"" +
               one_decimal(120 * s) + "\" height=\"" + one_decimal(6 * s) + "\" rx=\"" + one_decimal(3 * s) +
               "\" fill=\"" + accent + "\"/>";
        for (std::size_t j = 0; j < subs.size(); ++j) {
            const float x = (W - measure_text(subs[j], ls, false)) / 2;
            const float y = yt + g + static_cast<float>(j) * lh + ls * 0.95f;
            svg += "<text x=\"" + one_decimal(x) + "\" y=\"" + one_decimal(y) + "\" font-family=\"" + family +
                   "\" font-size=\"" + short_float(ls) + "\" fill=\"" + line_colour + "\">" + escape_svg_text(subs[j]) +
                   "</text>";
        }
    }
    svg += "</svg>";
    return svg;
}

// Runs all the checks without touching a recording, so title_card can refuse bad text before it
// writes any frame. The first failing text decides the message.
Status check_title_texts(std::string_view title, std::string_view line, const std::optional<std::string>& chapter) {
    if (auto st = refuse_nul("the title", title); !st) return st;
    if (auto st = refuse_nul("the line under the title", line); !st) return st;
    if (chapter)
        if (auto st = refuse_nul("the chapter title", *chapter); !st) return st;
    return done();
}

Status title_card(Recording& rec, std::string_view title, std::string_view line, float seconds,
                  const std::optional<std::string>& chapter) {
    if (auto st = check_title_texts(title, line, chapter); !st) return st;
    if (auto st = show_caption(rec, "", 0); !st) return st;
    // Evaluated after the caption has been played out, because that can advance frames_written. A
    // narration cue that starts on this very frame runs along with the card; otherwise the card
    // waits until narration_mark is reached.
    const bool spoken_here = !rec.narration_cues.empty() && rec.narration_cues.back().first == rec.frames_written;
    if (!spoken_here && rec.narration_mark > rec.frames_written)
        if (auto st = write_frames(rec, rec.narration_mark - rec.frames_written); !st) return st;
    // Added after the waiting, when frames_written stands at the card's own first frame.
    if (chapter) add_chapter(rec, *chapter);
    rec.fade.reset();

    const std::string svg = title_card_svg(title, line, rec.width, rec.height, rec.dark);
    auto card = rasterize_svg(svg, rec.width, rec.height);
    if (!card) return Failure{"the title card could not be drawn"};

    const std::uint64_t N = std::max<std::uint64_t>(1, frame_count(std::max(seconds, 0.0f), rec.fps));
    // The fade-in takes a third of the card but at most half a second, and at least one frame.
    // With N = 9 and K = 3 the alphas are 1/3, 2/3 and 1; with N = 2 the first frame is already
    // opaque.
    const std::uint64_t K = std::max<std::uint64_t>(1, std::min(N / 3, frame_count(0.5f, rec.fps)));
    const bool from_black = rec.frames_written == 0;
    std::vector<std::uint8_t> base;
    if (from_black) {
        // A card that opens the recording has no earlier picture to fade from, so it rises from
        // black. Alpha bytes are set to 255 to make that black opaque.
        base.assign(static_cast<std::size_t>(rec.width) * rec.height * 4, 0);
        for (std::size_t i = 3; i < base.size(); i += 4) base[i] = 255;
    } else {
        base = base_frame(rec);
    }
    // Cleared only after base_frame has been given the recording, so the picture being faded over
    // is built from the state before the card.
    rec.ring.reset();
    rec.click.reset();
    const std::uint64_t card_hash = frame_hash(card->rgba);
    const std::vector<std::uint8_t> premultiplied = premultiply(*card);
    for (std::uint64_t i = 0; i < N; ++i) {
        const float alpha = i < K ? static_cast<float>(i + 1) / static_cast<float>(K) : 1.0f;
        // The key combines the card's hash, alpha in thousandths and the kind of base. Once the
        // fade-in is done, each frame has alpha 1000 and so the same key, which lets cached pixels
        // replace another full-frame blend.
        const std::string key = "title " + std::to_string(card_hash) + " " +
                                std::to_string(static_cast<std::uint64_t>(alpha * 1000.0f)) +
                                (from_black ? " black" : " window");
        std::vector<std::uint8_t> frame;
        if (rec.cache && rec.cache->key == key) {
            frame = rec.cache->pixels;
        } else {
            frame = base;
            draw_picture(frame, rec.width, rec.height, premultiplied, card->width, card->height, 0, 0, alpha);
        }
        if (auto st = emit_frame(rec, std::move(frame), key); !st) return st;
    }
    FadeOverlay fade;
    fade.premultiplied = premultiplied;
    fade.picture = std::move(*card);
    // Set after the loop, so the fade starts on the first frame after the card. The card's picture
    // can be moved out here because the loop was the last user of its size.
    fade.start = rec.frames_written;
    rec.fade = std::move(fade);
    return done();
}

}  // namespace kalvor::recording
