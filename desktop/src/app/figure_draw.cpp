/*
 * Turns a JSON list of figures into pictures with straight RGBA pixels. Each SVG first has its
 * coordinates limited and, for a dark window, its greys swapped; librsvg then renders it through
 * cairo into the picture's own buffer, which is converted in place. Text is set in the built-in
 * faces only: one font configuration is built on first use and shared, and each drawing thread
 * must install a font map over it before it renders. A figure that cannot be drawn keeps its texts
 * and has no picture.
 */
#include "app/figure_draw.hpp"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <librsvg/rsvg.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <span>

#include "app/answer_figures.hpp"
#include "app/figure_clamp.hpp"
#include "app/files.hpp"
#include "base/json.hpp"
#include "resources/dejavu_sans.hpp"
#include "resources/dejavu_sans_bold.hpp"
#include "resources/dejavu_sans_mono.hpp"
#include "resources/liberation_sans.hpp"
#include "resources/liberation_sans_bold.hpp"
#include "base/textspan.hpp"

namespace kalvor::app {
namespace {

// The hyphen counts as part of a name, so "stroke-width" is read whole and is not mistaken for
// "width".
bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || quorin::is_ascii_digit(c) || c == '-' || c == '_';
}

// Exact names only. Other attributes, such as viewBox or transform, are copied without change.
bool is_numeric_attribute(std::string_view name) {
    static constexpr std::array<std::string_view, 15> kNames = {
        "d", "x", "y", "r", "cx", "cy", "x1", "y1", "x2", "y2", "rx", "ry", "width", "height", "points"};
    for (auto n : kNames)
        if (n == name) return true;
    return false;
}

// The whole text must be one number. A value out of double range fails too, which sends the path
// to clamp_figure_numbers instead of the clipper.
bool read_path_number(std::string_view s, double& v) {
    if (s.empty()) return false;
    if (s.front() == '+') s.remove_prefix(1);
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && ptr == s.data() + s.size();
}

struct PathCommand {
    char letter;
    std::vector<double> numbers;
};

// Splits path data into commands when it is a plain "M"/"L" polyline with pairs of readable
// numbers; false otherwise.
bool read_polyline(std::string_view d, std::vector<PathCommand>& commands) {
    std::string token;
    // Ends the pending number and hands it to the latest command. A number before the first
    // command letter makes the path unreadable.
    auto finish = [&]() {
        if (token.empty()) return true;
        double v = 0;
        if (commands.empty() || !read_path_number(token, v)) return false;
        commands.back().numbers.push_back(v);
        token.clear();
        return true;
    };
    for (char c : d) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        // The letters e and E are left to the number, since they mark an exponent.
        if (letter && c != 'e' && c != 'E') {
            if (!finish()) return false;
            commands.push_back({c, {}});
        } else if (c == ' ' || c == ',') {
            // A minus sign can separate numbers without a blank: "L10-5" holds 10 and -5, while
            // the one in "1e-5" stays in its number.
            if (!finish()) return false;
        } else if (c == '-' && !token.empty() && token.back() != 'e' && token.back() != 'E') {
            if (!finish()) return false;
            token += c;
        } else {
            token += c;
        }
    }
    if (!finish()) return false;
    // Relative commands, curves and closing letters are refused, because clip_polyline treats each
    // pair as an absolute point on a line.
    for (const auto& cmd : commands)
        if ((cmd.letter != 'M' && cmd.letter != 'L') || cmd.numbers.size() % 2 != 0) return false;
    return true;
}

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// The clipping box reaches beyond the 3000 limit that safe_path tests, so a path with points
// slightly past that limit can come through with its shape unchanged.
constexpr double kXMin = -4000, kXMax = 4520, kYMin = -4000, kYMax = 4340;

bool in_box(Point p) { return p.x >= kXMin && p.x <= kXMax && p.y >= kYMin && p.y <= kYMax; }

// Parametric clipping of the segment a-b to the box; false when nothing of it is inside.
bool clip_segment(Point a, Point b, Point& ca, Point& cb) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - kXMin, kXMax - a.x, a.y - kYMin, kYMax - a.y};
    double t0 = 0, t1 = 1;
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side: it is either wholly outside, or the side sets no
        // limit. This also avoids a division by zero.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        // A negative p means the segment enters across this side, which can only raise t0; a
        // positive one means it leaves, which can only lower t1. Once the two would cross, nothing
        // is inside.
        if (p[i] < 0) {
            if (r > t1) return false;
            if (r > t0) t0 = r;
        } else {
            if (r < t0) return false;
            if (r < t1) t1 = r;
        }
    }
    // An end that was not cut is returned exactly, without rounding from the formula, so that
    // clip_polyline can compare it with the pen by equality.
    ca = t0 == 0 ? a : Point{a.x + t0 * dx, a.y + t0 * dy};
    cb = t1 == 1 ? b : Point{a.x + t1 * dx, a.y + t1 * dy};
    return true;
}

void write_point(std::string& out, char command, Point p) {
    out += command;
    out += short_decimal_text(p.x);
    out += ',';
    out += short_decimal_text(p.y);
    out += ' ';
}

// Rewrites the polyline with just its parts inside the box. "M0,0 L9040,0 L0,0" becomes "M0,0
// L4520,0 L0,0": the line stops at the edge and returns from the same spot.
std::string clip_polyline(const std::vector<PathCommand>& commands) {
    std::string out;
    std::optional<Point> previous;
    // Where the last point written left the pen; none after a point outside the box.
    Point pen;
    bool pen_placed = false;
    for (const auto& cmd : commands) {
        for (std::size_t i = 0; i + 1 < cmd.numbers.size(); i += 2) {
            const Point pt{cmd.numbers[i], cmd.numbers[i + 1]};
            // Only the first pair after an M moves the pen; further pairs of the same M are lines,
            // as SVG defines. A path that starts with L has no previous point, so its first pair
            // is taken as a move too.
            const bool move = (cmd.letter == 'M' && i == 0) || !previous;
            if (move) {
                if (in_box(pt)) {
                    write_point(out, 'M', pt);
                    pen = pt;
                    pen_placed = true;
                } else {
                    pen_placed = false;
                }
            } else {
                Point a, b;
                if (clip_segment(*previous, pt, a, b)) {
                    // A new M is needed only when the visible part does not begin where the pen
                    // stands, for example when the line left the box and comes back in elsewhere.
                    // Without it a false line would join the two places.
                    if (!pen_placed || !(pen == a)) write_point(out, 'M', a);
                    write_point(out, 'L', b);
                    pen = b;
                    pen_placed = true;
                }
            }
            // This is the point as given, not the clipped one, since the next segment starts from
            // its true position even when that is outside.
            previous = pt;
        }
    }
    if (!out.empty()) out.pop_back();
    // A path with nothing visible becomes a bare move, which is still valid path data and draws no
    // line.
    return out.empty() ? std::string("M0,0") : out;
}

// Three ways out: a path that is no plain polyline gets its numbers clamped one by one, a polyline
// with a coordinate beyond 3000 is clipped so that its slopes survive, and one within the limit is
// returned with its text untouched.
std::string safe_path(std::string_view d) {
    std::vector<PathCommand> commands;
    if (!read_polyline(d, commands)) return clamp_figure_numbers(d);
    for (const auto& cmd : commands)
        for (double v : cmd.numbers)
            if (v < -3000 || v > 3000) return clip_polyline(commands);
    return std::string(d);
}

// The search goes on after the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty.
void replace_all(std::string& s, std::string_view from, std::string_view to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// --- fonts -------------------------------------------------------------------------------

// Generic families go to the built-in faces, and any family the faces lack (including the SVG
// reader's own default) falls back to DejaVu Sans, so the host's fonts never change a figure.
constexpr const char* kFigureFontRules = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <alias binding="same"><family>serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>
  <match target="pattern">
    <edit name="family" mode="append_last"><string>DejaVu Sans</string></edit>
  </match>
</fontconfig>
)";

// A face as an anonymous file of this process's own, named through /proc/self/fd: fontconfig and
// FreeType take fonts only by file name, and such a file leaves nothing behind on disk however the
// process ends. The descriptor stays open for the life of the process.
std::optional<std::string> memory_font_file(const char* name, std::span<const unsigned char> bytes) {
    // The close-on-exec flag keeps the descriptor out of programs this process may start.
    const int fd = ::memfd_create(name, MFD_CLOEXEC);
    if (fd < 0) return std::nullopt;
    if (!write_all(fd, bytes.data(), bytes.size())) {
        ::close(fd);
        return std::nullopt;
    }
    return "/proc/self/fd/" + std::to_string(fd);
}

FcConfig* build_figure_fonts() {
    // A new configuration starts empty, so no font folder of the host is known to it; the rules
    // and the faces added below are all it has.
    FcConfig* cfg = FcConfigCreate();
    if (!cfg) return nullptr;
    FcConfigParseAndLoadFromMemory(cfg, reinterpret_cast<const FcChar8*>(kFigureFontRules), FcFalse);
    const std::pair<const char*, std::span<const unsigned char>> faces[] = {
        {"DejaVuSans.ttf", resource_dejavu_sans()},
        {"DejaVuSans-Bold.ttf", resource_dejavu_sans_bold()},
        {"DejaVuSansMono.ttf", resource_dejavu_sans_mono()},
        {"LiberationSans-Regular.ttf", resource_liberation_sans()},
        {"LiberationSans-Bold.ttf", resource_liberation_sans_bold()},
    };
    for (const auto& [name, bytes] : faces)
        if (auto path = memory_font_file(name, bytes))
            FcConfigAppFontAddFile(cfg, reinterpret_cast<const FcChar8*>(path->c_str()));
    FcConfigBuildFonts(cfg);
    return cfg;
}

// Null until the first use, when the build failed, and again after release at exit. It is atomic
// because drawing threads may read it while the exit handler clears it.
std::atomic<FcConfig*> g_figure_fonts{nullptr};

// The configuration is shared by reference: each thread's font map holds one (released when the
// thread ends) and this program holds one. At exit the main thread's map and this program's
// reference are given back (a thread that would start drawing then finds no configuration and
// draws without it); what pango and cairo keep in caches of their own for the life of the process
// (the faces they opened) is theirs (scripts/sanitizer-suppressions.txt).
void release_figure_fonts() {
    pango_cairo_font_map_set_default(nullptr);
    // The exchange puts null in place before the reference is dropped, so later readers do not
    // pick up the old pointer.
    if (FcConfig* cfg = g_figure_fonts.exchange(nullptr)) FcConfigDestroy(cfg);
}

FcConfig* figure_fonts() {
    // The static initialiser runs once, and other threads arriving meanwhile wait for it. The
    // pointer itself is read afresh on each call because it goes back to null at exit.
    static const bool built = [] {
        g_figure_fonts = build_figure_fonts();
        if (g_figure_fonts) std::atexit(release_figure_fonts);
        return true;
    }();
    (void)built;
    return g_figure_fonts.load();
}

}  // namespace

// librsvg takes its fonts from the calling thread's default font map, so every drawing thread
// installs one over the shared configuration.
void use_builtin_fonts_on_this_thread() {
    thread_local bool done = false;
    if (done) return;
    // Marked before the attempt, so a thread whose setup fails does not try again and draws with
    // pango's default font map.
    done = true;
    FcConfig* cfg = figure_fonts();
    if (!cfg) return;
    // The FreeType kind is asked for by name because only a fontconfig-based map can be given a
    // configuration.
    PangoFontMap* fm = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (!fm) return;
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fm), cfg);
    pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(fm));
    // The thread's default holds its own reference to the map, so the one from creation is given
    // back here.
    g_object_unref(fm);
}

namespace {

// Finds the figure's size in pixels. When width and height do not give one, as with percentages,
// the viewBox size is used: "0 0 520 340" gives 520 by 340. With neither there is no size and the
// figure is not drawn.
bool document_size(RsvgHandle* h, double& w, double& hgt) {
    if (rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hgt)) return true;
    gboolean has_w, has_h, has_vb;
    RsvgLength lw, lh;
    RsvgRectangle vb;
    rsvg_handle_get_intrinsic_dimensions(h, &has_w, &lw, &has_h, &lh, &has_vb, &vb);
    if (!has_vb) return false;
    w = vb.width;
    hgt = vb.height;
    return true;
}

}  // namespace

// Looks for each =" pair instead of parsing the XML, and copies everything but the values of
// numeric attributes byte for byte. For instance, x="250000" comes out as x="100000".
std::string safe_figure_svg(std::string_view svg) {
    std::string out;
    out.reserve(svg.size());
    std::size_t pos = 0;
    while (true) {
        const std::size_t eq = svg.find("=\"", pos);
        if (eq == std::string_view::npos) break;
        const std::size_t start = eq + 2;
        const std::size_t end = svg.find('"', start);
        // A value without a closing quote ends the scan, and the rest of the text is appended
        // unchanged after the loop.
        if (end == std::string_view::npos) break;
        std::size_t name_start = eq;
        while (name_start > 0 && is_name_char(svg[name_start - 1])) --name_start;
        const std::string_view name = svg.substr(name_start, eq - name_start);
        const std::string_view value = svg.substr(start, end - start);
        out.append(svg.substr(pos, start - pos));
        // The space before the name makes sure the whole name was read: in "a:x" the backward walk
        // stops at the colon, so the x is not taken for a coordinate.
        if (name_start > 0 && svg[name_start - 1] == ' ' && is_numeric_attribute(name)) {
            out += name == "d" ? safe_path(value) : clamp_figure_numbers(value);
        } else {
            out.append(value);
        }
        out += '"';
        pos = end + 1;
    }
    out.append(svg.substr(pos));
    return out;
}

std::string recolour_for_dark(std::string_view svg) {
    // None of the new colours equals one searched for later, so no grey is changed twice. Only
    // this lower-case spelling is matched.
    std::string s(svg);
    replace_all(s, "#85828f", "#b4b1bf");
    replace_all(s, "#7f7c8a", "#b9b6c4");
    replace_all(s, "#8a8794", "#a19eac");
    return s;
}

// Rounds up so that a part pixel still gets room: 520 units at scale 1.5 give 780, and 100.2 at
// scale 1 give 101. The result lies between 1 and kMaxFigurePixels.
std::uint32_t figure_pixel_side(double units, float scale) {
    const double v = std::ceil(units * static_cast<double>(scale));
    std::uint32_t side;
    // Written as a negated test because each comparison with NaN is false. The next branch stops
    // values too large for the integer type, whose conversion would be undefined.
    if (!(v > 0)) {
        side = 0;  // negative or NaN
    } else if (v >= static_cast<double>(std::numeric_limits<std::uint32_t>::max())) {
        side = std::numeric_limits<std::uint32_t>::max();
    } else {
        side = static_cast<std::uint32_t>(v);
    }
    if (side > kMaxFigurePixels) side = kMaxFigurePixels;
    return side == 0 ? 1 : side;
}

// Returns none for an empty text, an unreadable SVG, a missing size or a failed drawing. The
// handle is released on each of these ways out once it exists.
std::optional<FigurePicture> rasterize_figure(std::string_view svg, bool dark, float scale) {
    if (svg.empty()) return std::nullopt;
    std::string text = safe_figure_svg(svg);
    if (dark) text = recolour_for_dark(text);
    // Must run on the thread that renders, before rendering, because the font map it installs
    // belongs to that thread alone.
    use_builtin_fonts_on_this_thread();

    GError* err = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &err);
    if (!h) {
        if (err) g_error_free(err);
        return std::nullopt;
    }
    double doc_w = 0, doc_h = 0;
    if (!document_size(h, doc_w, doc_h)) {
        g_object_unref(h);
        return std::nullopt;
    }
    FigurePicture pic;
    pic.width = figure_pixel_side(doc_w, scale);
    pic.height = figure_pixel_side(doc_h, scale);
    pic.svg_width = static_cast<float>(doc_w);
    pic.svg_height = static_cast<float>(doc_h);

    // cairo draws straight into the picture's own buffer, which is then converted in place: one
    // zeroed canvas instead of a cairo surface and a second buffer, each freshly faulted in.
    const int width = static_cast<int>(pic.width);
    const int height = static_cast<int>(pic.height);
    const int stride = width * 4;
    // Rows must be packed without padding, since the conversion below walks the buffer as one run
    // of width times height pixels.
    if (cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width) != stride) {
        g_object_unref(h);
        return std::nullopt;
    }
    pic.rgba.resize(static_cast<std::size_t>(stride) * pic.height);  // zeroed: fully transparent
    // The surface borrows the buffer, so the vector must not be resized or moved until the surface
    // is destroyed.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(pic.rgba.data(), CAIRO_FORMAT_ARGB32, width, height, stride);
    cairo_t* cr = cairo_create(surface);
    // The viewport stays in the SVG's own units and this scale turns them into pixels.
    cairo_scale(cr, scale, scale);
    RsvgRectangle viewport{0, 0, doc_w, doc_h};
    // A surface that could not be made also shows up here, because cairo carries its error into
    // the context's status.
    const bool drawn = rsvg_handle_render_document(h, cr, &viewport, &err) && cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    if (err) g_error_free(err);
    cairo_destroy(cr);
    g_object_unref(h);
    // Drawing still held back by cairo has to reach the buffer before the pixels are read.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    // Checked after the clean-up, so a failed drawing releases the same objects as a good one.
    if (!drawn) return std::nullopt;

    // cairo holds premultiplied native-endian ARGB words; each becomes straight R, G, B, A bytes.
    std::uint8_t* px = pic.rgba.data();
    const std::size_t count = static_cast<std::size_t>(pic.width) * pic.height;
    for (std::size_t i = 0; i < count; ++i, px += 4) {
        std::uint32_t p;
        // The whole word is read before its four bytes are overwritten, which is what makes the
        // conversion in place possible. The copy also avoids reading a byte buffer through a wider
        // pointer type.
        std::memcpy(&p, px, 4);
        const std::uint32_t a = p >> 24;
        std::uint32_t rgb[3] = {(p >> 16) & 255u, (p >> 8) & 255u, p & 255u};
        // Fully clear pixels have no colour to recover and would divide by zero; fully opaque ones
        // are already straight.
        if (a == 0) {
            rgb[0] = rgb[1] = rgb[2] = 0;
        } else if (a < 255) {
            // floor(c * 255 / a + 0.5) in integers.
            for (auto& c : rgb) c = std::min<std::uint32_t>(255u, (510u * c + a) / (2u * a));
        }
        px[0] = static_cast<std::uint8_t>(rgb[0]);
        px[1] = static_cast<std::uint8_t>(rgb[1]);
        px[2] = static_cast<std::uint8_t>(rgb[2]);
        px[3] = static_cast<std::uint8_t>(a);
    }
    return pic;
}

// Gives one entry for each list item, in the same order. A text that is not valid JSON, or is not
// an array, gives an empty list.
std::vector<DrawnFigure> draw_figure_list(std::string_view figures_json, bool dark, float scale,
                                          const std::function<bool()>& stopped) {
    std::vector<DrawnFigure> figures;
    const quorin::JsonParsed list = quorin::json_parse(figures_json);
    if (!list || !list.value.is_array()) return figures;
    // A missing key or a value that is no string reads as an empty text; an empty svg then simply
    // yields no picture.
    auto text = [](const quorin::JsonValue& item, std::string_view key) {
        const quorin::JsonValue* v = item.find(key);
        return v && v->is_string() ? v->text() : std::string();
    };
    for (const quorin::JsonValue& item : list.value.items()) {
        DrawnFigure f;
        f.slug = text(item, "slug");
        f.title = text(item, "title");
        f.caption = text(item, "caption");
        f.svg = text(item, "svg");
        // Asked once before each drawing, so a figure already being drawn is finished. After a
        // stop the remaining figures are still listed with their texts, only without pictures.
        if (stopped && stopped()) {
            figures.push_back(std::move(f));
            continue;
        }
        if (std::optional<FigurePicture> picture = rasterize_figure(f.svg, dark, scale)) {
            // The pixels are moved into a shared, read-only picture, so copies of the figure share
            // one buffer.
            f.picture = std::make_shared<const FigurePicture>(*std::move(picture));
        }
        figures.push_back(std::move(f));
    }
    return figures;
}

std::vector<DrawnFigure> draw_answer_figures(const quorin::Engine& (*engine)(), std::string_view request_text,
                                             bool dark, float scale) {
    return draw_figure_list(answer_figures_json(engine(), request_text), dark, scale);
}

std::vector<DrawnFigure> draw_answer_figures_stoppable(const quorin::Engine& (*engine)(), std::string_view request_text,
                                                       bool dark, float scale, const std::function<bool()>& stopped) {
    // The same stop test goes to the making of the figures and to their drawing, so a request can
    // be given up in either stage.
    quorin::FigureWork work;
    work.stopped = stopped;
    return draw_figure_list(answer_figures_json(engine(), request_text, work), dark, scale, stopped);
}

}  // namespace kalvor::app
