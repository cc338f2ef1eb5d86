/*
 * Draws the overlays of a recording (highlight ring, click circle, pointer, fading picture,
 * caption) onto RGBA frames with cairo, and works out their timing. Everything is timed by
 * rec.frames_written: the opacity functions turn that frame number into a strength, or into none
 * when the overlay is not showing, and both frame_key and draw_overlays use them, so the key and
 * the picture agree on it. Places are kept as fractions of the screen and pass through to_pixels,
 * which applies the current zoom. zoom_to and highlight_region change the recording's state and
 * then write the frames that show it.
 */
#include "recording/overlays.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kalvor::recording {

namespace {

// The handle length, as a part of the radius, with which one Bezier curve comes closest to a
// quarter circle.
constexpr double kCircle = 0.5522848;

// Components from 0 to 1, in true red, green, blue order; set_colour does the swap.
struct Colour {
    double r, g, b;
};

// 0xc8155a gives 200/255, 21/255 and 90/255.
Colour hex(unsigned rgb) { return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0}; }

Colour accent(bool dark) { return hex(dark ? 0xf0347a : 0xc8155a); }

// Takes an alpha on the 0 to 255 scale and cuts it to a whole byte step: 127.5 becomes 127/255.
double alpha_of(double v) { return std::floor(std::clamp(v, 0.0, 255.0)) / 255.0; }

// Frames are RGBA bytes; cairo reads the same bytes as BGRA words. The frame is opaque, so
// swapping red and blue in every colour drawn gives exact results on the bytes as they are.
void set_colour(cairo_t* cr, Colour c, double a) { cairo_set_source_rgba(cr, c.b, c.g, c.r, a); }

bool finite(double v) { return std::isfinite(v); }

// Only builds the path, clockwise from the top left; the caller strokes it. The radius must not
// exceed half of either side, or the straight edges would run backwards.
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
    const double k = r * kCircle;
    cairo_new_path(cr);
    cairo_move_to(cr, x + r, y);
    cairo_line_to(cr, x + w - r, y);
    cairo_curve_to(cr, x + w - r + k, y, x + w, y + r - k, x + w, y + r);
    cairo_line_to(cr, x + w, y + h - r);
    cairo_curve_to(cr, x + w, y + h - r + k, x + w - r + k, y + h, x + w - r, y + h);
    cairo_line_to(cr, x + r, y + h);
    cairo_curve_to(cr, x + r - k, y + h, x, y + h - r + k, x, y + h - r);
    cairo_line_to(cr, x, y + r);
    cairo_curve_to(cr, x, y + r - k, x + r - k, y, x + r, y);
    cairo_close_path(cr);
}

// Needs at least one point, since the first is read unchecked. It replaces the current path and
// draws nothing.
void arrow(cairo_t* cr, const std::vector<PixelPoint>& pts) {
    cairo_new_path(cr);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (std::size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
    cairo_close_path(cr);
}

void append_fixed(std::string& out, const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    out += buf;
}

void append_float(std::string& out, float v) {
    // The exact value, so that any change shows in the key.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%a", static_cast<double>(v));
    out += buf;
}

void append_rect(std::string& out, const FracRect& r) {
    append_float(out, r.x);
    out += ',';
    append_float(out, r.y);
    out += ',';
    append_float(out, r.w);
    out += ',';
    append_float(out, r.h);
}

// Position 0 is the lower place and 1 the upper one; smoothstep makes the caption start and stop
// gently between them.
std::int64_t caption_top(const CaptionOverlay& c) {
    const float p = std::clamp(c.position, 0.0f, 1.0f);
    return static_cast<std::int64_t>(round_half_away(c.lower + (c.upper - c.lower) * smoothstep(p)));
}

}  // namespace

// In 32-bit floats, as every duration: 90 * 0.35 is then 31.5 and rounds up, as it should.
std::uint64_t rise_frames(std::uint32_t fps) { return std::max<std::uint64_t>(1, frame_count(0.25f, fps)); }
// Also the time a caption takes to move up or down in step_caption. At least 1, because it is used
// as a divisor.
std::uint64_t click_frames(std::uint32_t fps) { return std::max<std::uint64_t>(1, frame_count(0.35f, fps)); }
std::uint64_t fade_frames(std::uint32_t fps) { return std::max<std::uint64_t>(1, frame_count(0.5f, fps)); }
// Eases from 0 to 1 with no speed at either end: 0.25 gives 0.15625 and 0.5 gives 0.5. The input
// is not limited here, so callers keep it between 0 and 1.
float smoothstep(float t) { return (3 - 2 * t) * t * t; }
// Overlay sizes are given for a picture 1080 high. At 720 the scale is 2/3, and a line of 3 pixels
// becomes 2.
float overlay_scale(const Recording& rec) { return static_cast<float>(rec.height) / 1080.0f; }

// Rises over L frames and falls over the last L. With first 100, end 160 and L 8, frame 100 gives
// 0, frame 104 gives 0.5 and frame 159 gives 1/8. A ring shorter than both ramps never reaches
// full strength. L must not be 0.
std::optional<float> ring_opacity(const HighlightRing& ring, std::uint64_t n, std::uint64_t L) {
    if (n < ring.first || n >= ring.end) return std::nullopt;
    const std::uint64_t m = std::min({n - ring.first, ring.end - n, L});
    return static_cast<float>(m) / static_cast<float>(L);
}

// As ring_opacity, but counted from one, so the caption already shows at 1/L in its first frame.
std::optional<float> caption_opacity(const CaptionOverlay& caption, std::uint64_t n, std::uint64_t L) {
    if (n < caption.first || n >= caption.end) return std::nullopt;
    const std::uint64_t m = std::min({n - caption.first + 1, caption.end - n, L});
    return static_cast<float>(m) / static_cast<float>(L);
}

// Before the start the picture covers fully. With F 15 the first fading frame has 15/16 and the
// last 1/16, so neither repeats the full or the empty state.
std::optional<float> fade_opacity(const FadeOverlay& fade, std::uint64_t n, std::uint64_t F) {
    if (n >= fade.start + F) return std::nullopt;
    // Computed in doubles because n may lie before the start, where an unsigned difference would
    // wrap around.
    const double since = static_cast<double>(n) - static_cast<double>(fade.start) + 1;
    return static_cast<float>(std::clamp(1 - since / static_cast<double>(F + 1), 0.0, 1.0));
}

// With a zoom from 0.25 that is 0.5 wide, x 0.375 lands at pixel 480 of 1920. Points outside the
// zoom give pixels outside the frame, and the zoom's sides must not be 0.
PixelPoint to_pixels(const Recording& rec, FracPoint p) {
    const FracRect& z = rec.zoom;
    return {(static_cast<double>(p.x) - z.x) / z.w * rec.width, (static_cast<double>(p.y) - z.y) / z.h * rec.height};
}

// The first point is the tip, so the tip lies exactly on the position. The offset is in pixels and
// is not scaled here.
std::vector<PixelPoint> pointer_arrow_path(PixelPoint position, PixelPoint offset, float s) {
    static constexpr double kArrow[7][2] = {{0, 0}, {0, 25}, {6, 19.5}, {10.5, 29}, {14.5, 27.2}, {10.2, 18}, {18, 18}};
    std::vector<PixelPoint> out;
    const double k = 1.25 * s;
    for (const auto& p : kArrow) out.push_back({position.x + offset.x + p[0] * k, position.y + offset.y + p[1] * k});
    return out;
}

// Tests the caption's lower place, not where it is now. Otherwise a caption that had moved out of
// the way would count as clear, drop back and move up again.
bool caption_meets_target(const Recording& rec, const CaptionOverlay& c) {
    if (!rec.target) return false;
    const float s = overlay_scale(rec);
    const double m = 12.0 * s;
    const PixelPoint a = to_pixels(rec, {rec.target->x, rec.target->y});
    const PixelPoint b = to_pixels(rec, {rec.target->x + rec.target->w, rec.target->y + rec.target->h});
    const double x = c.left, cw = c.picture.width, ch = c.picture.height, yl = c.lower;
    return x - m < b.x && a.x < x + cw + m && a.y < yl + ch + m && yl - m < b.y;
}

// Each call moves the caption by one frame's share of the way, 1/21 at 60 fps. When the target
// changes midway, it turns back from where it is.
void step_caption(Recording& rec) {
    if (!rec.caption) return;
    CaptionOverlay& c = *rec.caption;
    const float target = caption_meets_target(rec, c) ? 1.0f : 0.0f;
    const float step = 1.0f / static_cast<float>(click_frames(rec.fps));
    if (target > c.position)
        c.position = std::min(c.position + step, 1.0f);
    else if (target < c.position)
        c.position = std::max(c.position - step, 0.0f);
    // D steps of 1/D may fall short of the end by a rounding error.
    if (std::fabs(c.position - target) < step / 4) c.position = target;
}

// Describes the state of the next frame as text. Parts that hold still, such as a ring at full
// strength, add the same text frame after frame, and overlays that are not showing add nothing.
std::string frame_key(const Recording& rec) {
    const std::uint64_t n = rec.frames_written;
    std::string key = "g" + std::to_string(rec.screen_generation) + " p";
    if (rec.pointer) {
        append_float(key, rec.pointer->x);
        key += ',';
        append_float(key, rec.pointer->y);
    } else {
        key += '-';
    }
    key += " z";
    append_rect(key, rec.zoom);
    const std::uint64_t L = rise_frames(rec.fps);
    if (rec.ring) {
        if (auto o = ring_opacity(*rec.ring, n, L)) {
            key += " r";
            append_rect(key, rec.ring->rect);
            append_fixed(key, " %.3f", *o);
        }
    }
    // The click's age is part of the key because its circle grows and fades with every frame.
    if (rec.click && n < rec.click->frame + click_frames(rec.fps)) key += " c" + std::to_string(n - rec.click->frame);
    if (rec.caption) {
        if (auto o = caption_opacity(*rec.caption, n, L)) {
            // The first and end frames tell one caption from another, as the picture itself is not
            // in the key.
            key += " t" + std::to_string(rec.caption->first) + "," + std::to_string(rec.caption->end);
            append_fixed(key, ",%.3f", *o);
            append_fixed(key, ",%.3f", rec.caption->position);
        }
    }
    if (rec.fade) {
        if (auto o = fade_opacity(*rec.fade, n, fade_frames(rec.fps))) append_fixed(key, " f%.4f", *o);
    }
    key += rec.dark ? " dark" : " light";
    return key;
}

// Cairo's ARGB32 format expects colours already multiplied by their alpha. The byte order stays
// RGBA, like the frame's. If the picture holds fewer bytes than its size calls for, the rest stays
// transparent.
std::vector<std::uint8_t> premultiply(const RgbaImage& picture) {
    std::vector<std::uint8_t> out(picture.byte_size());
    const std::uint8_t* in = picture.rgba.data();
    for (std::size_t i = 0; i + 3 < out.size() && i + 3 < picture.rgba.size(); i += 4) {
        const unsigned a = in[i + 3];
        // Adding 127 rounds to the nearest value: 3 at alpha 128 is about 1.51 and gives 2, where
        // plain division would give 1.
        for (int c = 0; c < 3; ++c) out[i + c] = static_cast<std::uint8_t>((in[i + c] * a + 127) / 255);
        out[i + 3] = static_cast<std::uint8_t>(a);
    }
    return out;
}

// The frame must hold width * height * 4 bytes. Both buffers are in RGBA order, so no colours need
// swapping, and cairo clips whatever falls outside the frame.
void draw_picture(std::vector<std::uint8_t>& frame, std::uint32_t width, std::uint32_t height,
                  const std::vector<std::uint8_t>& premultiplied, std::uint32_t pw, std::uint32_t ph, std::int64_t x,
                  std::int64_t y, float opacity) {
    // The size check keeps cairo from reading past the end of the picture's bytes.
    if (opacity <= 0 || pw == 0 || ph == 0 || premultiplied.size() < static_cast<std::size_t>(pw) * ph * 4) return;
    cairo_surface_t* dst =
        cairo_image_surface_create_for_data(frame.data(), CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                            static_cast<int>(height), static_cast<int>(width * 4));
    // The const_cast is there only for cairo's signature; this surface serves as a source and is
    // not drawn on.
    cairo_surface_t* src =
        cairo_image_surface_create_for_data(const_cast<std::uint8_t*>(premultiplied.data()), CAIRO_FORMAT_ARGB32,
                                            static_cast<int>(pw), static_cast<int>(ph), static_cast<int>(pw * 4));
    cairo_t* cr = cairo_create(dst);
    cairo_set_source_surface(cr, src, static_cast<double>(x), static_cast<double>(y));
    cairo_paint_with_alpha(cr, std::min(1.0f, opacity));
    cairo_destroy(cr);
    cairo_surface_destroy(src);
    // The surface borrows the frame's memory, so pending drawing has to reach the bytes before the
    // caller uses them.
    cairo_surface_flush(dst);
    cairo_surface_destroy(dst);
}

// The order decides what covers what: ring, click circle and pointer lie under the fading picture,
// and the caption stays readable on top of everything.
void draw_overlays(const Recording& rec, std::vector<std::uint8_t>& frame) {
    const std::uint64_t n = rec.frames_written;
    const float s = overlay_scale(rec);
    const Colour acc = accent(rec.dark);
    const std::uint64_t L = rise_frames(rec.fps), D = click_frames(rec.fps);

    const std::optional<float> ring_o = rec.ring ? ring_opacity(*rec.ring, n, L) : std::nullopt;
    const bool click_on = rec.click && n < rec.click->frame + D;
    const bool pointer_on = rec.pointer_shown && rec.pointer;
    // This surface is finished before the fade and the caption are drawn, since draw_picture opens
    // its own on the same bytes.
    if (ring_o || click_on || pointer_on) {
        cairo_surface_t* surface =
            cairo_image_surface_create_for_data(frame.data(), CAIRO_FORMAT_ARGB32, static_cast<int>(rec.width),
                                                static_cast<int>(rec.height), static_cast<int>(rec.width * 4));
        cairo_t* cr = cairo_create(surface);
        cairo_set_miter_limit(cr, 4);
        if (ring_o) {
            const PixelPoint a = to_pixels(rec, {rec.ring->rect.x, rec.ring->rect.y});
            const PixelPoint b =
                to_pixels(rec, {rec.ring->rect.x + rec.ring->rect.w, rec.ring->rect.y + rec.ring->rect.h});
            const double grow = 6.0 * s;
            const double x = a.x - grow, y = a.y - grow, w = b.x - a.x + 2 * grow, h = b.y - a.y + 2 * grow;
            // Limited to half of each side, as rounded_rect needs, and never negative for a
            // rectangle with a negative side.
            const double r = std::max(0.0, std::min({w / 2, 10.0 * s, h / 2}));
            // A zoom side of 0 makes to_pixels divide by zero; an overlay with such coordinates is
            // left out.
            if (finite(x) && finite(y) && finite(w) && finite(h)) {
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
                rounded_rect(cr, x, y, w, h, r);
                set_colour(cr, acc, alpha_of(*ring_o * 70.0));
                cairo_set_line_width(cr, 9.0 * s);
                // Keeps the path, so the strong narrow line runs down the middle of the wide faint
                // one.
                cairo_stroke_preserve(cr);
                set_colour(cr, acc, alpha_of(*ring_o * 255.0));
                cairo_set_line_width(cr, 3.0 * s);
                cairo_stroke(cr);
            }
        }
        if (click_on) {
            // Runs from 0 to just under 1. Halfway, the circle has a radius of 23 scaled pixels
            // and an alpha of 110.
            const double t = (static_cast<double>(n) - static_cast<double>(rec.click->frame)) / static_cast<double>(D);
            const PixelPoint p = to_pixels(rec, rec.click->at);
            const double radius = (t * 26 + 10) * s;
            if (finite(p.x - radius) && finite(p.x + radius) && finite(p.y - radius) && finite(p.y + radius)) {
                cairo_new_path(cr);
                cairo_arc(cr, p.x, p.y, radius, 0, 2 * M_PI);
                cairo_close_path(cr);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
                cairo_set_line_width(cr, 3.5 * s);
                set_colour(cr, acc, alpha_of((1 - t) * 220.0));
                cairo_stroke(cr);
            }
        }
        if (pointer_on) {
            const PixelPoint p = to_pixels(rec, *rec.pointer);
            if (finite(p.x) && finite(p.y)) {
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
                arrow(cr, pointer_arrow_path(p, {2.0 * s, 3.0 * s}, s));
                // Black, like the white below, has equal red and blue, so it needs no swap through
                // set_colour.
                cairo_set_source_rgba(cr, 0, 0, 0, 70.0 / 255.0);
                cairo_fill(cr);
                arrow(cr, pointer_arrow_path(p, {0, 0}, s));
                cairo_set_source_rgba(cr, 1, 1, 1, 1);
                // Keeps the path for the dark outline, which is stroked over the edge of the white
                // fill.
                cairo_fill_preserve(cr);
                set_colour(cr, hex(0x14141c), 1);
                cairo_set_line_width(cr, 1.6 * s);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
                cairo_stroke(cr);
            }
        }
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
    }
    if (rec.fade) {
        if (auto o = fade_opacity(*rec.fade, n, fade_frames(rec.fps)))
            draw_picture(frame, rec.width, rec.height, rec.fade->premultiplied, rec.fade->picture.width,
                         rec.fade->picture.height, 0, 0, *o);
    }
    if (rec.caption) {
        if (auto o = caption_opacity(*rec.caption, n, L))
            draw_picture(frame, rec.width, rec.height, rec.caption->premultiplied, rec.caption->picture.width,
                         rec.caption->picture.height, rec.caption->left, caption_top(*rec.caption), *o);
    }
}

FracRect zoom_target(const std::optional<FracRect>& region) {
    if (!region) return FracRect{0, 0, 1, 1};
    const FracRect& g = *region;
    const float q = std::min(std::max({g.w * 1.16f, 0.32f, g.h * 1.16f}), 1.0f);
    const float x = std::clamp(g.x + g.w / 2 - q / 2, 0.0f, 1 - q);
    const float y = std::clamp(g.y + g.h / 2 - q / 2, 0.0f, 1 - q);
    return FracRect{x, y, q, q};
}

Status zoom_to(Recording& rec, const std::optional<FracRect>& region, float seconds) {
    const FracRect target = zoom_target(region);
    const FracRect start = rec.zoom;
    // Even a time of zero or less writes one frame, which shows the target.
    const std::uint64_t N = std::max<std::uint64_t>(1, frame_count(std::max(seconds, 0.0f), rec.fps));
    for (std::uint64_t i = 1; i <= N; ++i) {
        const float e = smoothstep(std::min(static_cast<float>(i) / static_cast<float>(N), 1.0f));
        rec.zoom = FracRect{start.x + (target.x - start.x) * e, start.y + (target.y - start.y) * e,
                            start.w + (target.w - start.w) * e, start.h + (target.h - start.h) * e};
        // A failed write leaves the zoom partway, at the value of that frame.
        if (auto st = write_frame(rec); !st) return st;
    }
    // Sets the exact target, free of the rounding in the last step, so later frames and zooms
    // start from it.
    rec.zoom = target;
    return done();
}

Status highlight_region(Recording& rec, FracRect rect, float seconds) {
    const std::uint64_t N = frame_count(std::max(seconds, 0.0f), rec.fps);
    // The end frame is not part of the ring. It has to be set before the frames are written, and
    // can stay afterwards because ring_opacity gives none from the end on.
    rec.ring = HighlightRing{rect, rec.frames_written, rec.frames_written + N};
    return write_frames(rec, N);
}

}  // namespace kalvor::recording
