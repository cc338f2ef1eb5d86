/*
 * Matches a slot's picture to its shown size and the theme without drawing on the caller's thread.
 * The caller turns a shown size into a stepped width and passes a wish to want_picture, which
 * marks the slot and starts a thread. The thread only draws and sends a message. The slot changes
 * again when apply_picture_reply takes that message in, so each started redraw needs its reply
 * applied before the slot can ask for another.
 */
#include "app/figure_pictures.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/data_folder.hpp"

namespace kalvor::app {

std::uint32_t wanted_picture_width(float points, float pixels_per_point) {
    const double shown = static_cast<double>(points) * static_cast<double>(pixels_per_point);
    // A NaN width is taken as the smallest picture rather than passed on to the rasteriser.
    const double pixels = std::isnan(shown) ? 64.0 : std::max(shown, 64.0);
    const double stepped = 48.0 * std::ceil(pixels / 48.0);
    // Written as a negated comparison so that an infinite width also ends at the cap. A width of
    // 500 becomes 11 steps, 528; 4090 would become 4128 and is cut to 4096.
    if (!(stepped < static_cast<double>(kMaxFigurePixels))) return kMaxFigurePixels;
    return static_cast<std::uint32_t>(stepped);
}

namespace {

bool shows(const PictureSlot& slot, std::uint32_t width, bool dark) {
    return slot.texture != 0 && slot.drawn_width == width && slot.drawn_dark == dark;
}

}  // namespace

bool want_picture(PictureSlot& slot, const std::string& svg, const PictureWish& wish, const JobSender& sender,
                  std::function<void()> repaint) {
    const std::pair<std::uint32_t, bool> key{wish.width, wish.dark};
    // Recorded before the early return, because picture_pending compares the slot with this
    // frame's wish even when no thread is started.
    slot.wanted = key;
    if (shows(slot, wish.width, wish.dark) || slot.redraw || slot.failed == key) return false;
    slot.redraw = key;
    // The closure holds its own copies of the text and the wish, so the thread never touches the
    // slot.
    const bool started = start_job_thread([svg, wish, sender, repaint = std::move(repaint)] {
        sender->send(draw_wished_picture(svg, wish));
        if (repaint) repaint();
    });
    if (!started) {
        append_log("a figure could not be redrawn: its thread did not start");
        slot.redraw.reset();
        slot.failed = key;
    }
    return started;
}

FigureDrawnMessage draw_wished_picture(const std::string& svg, const PictureWish& wish) {
    FigureDrawnMessage m;
    m.generation = wish.generation;
    m.index = wish.index;
    m.width = wish.width;
    m.enlarged = wish.enlarged;
    m.dark = wish.dark;
    try {
        const float scale = static_cast<float>(wish.width) / std::max(wish.natural_width, 1.0f);
        if (auto picture = rasterize_figure(svg, wish.dark, scale))
            m.picture = std::make_shared<const FigurePicture>(*std::move(picture));
    } catch (...) {
        // A reply without a picture still goes out; without it slot.redraw would stay set and
        // block later wishes.
        m.picture.reset();
    }
    return m;
}

TextureId apply_picture_reply(PictureSlot& slot, const FigureDrawnMessage& reply, TextureId texture) {
    TextureId old = 0;
    slot.redraw.reset();
    if (texture != 0) {
        old = slot.texture;
        slot.texture = texture;
        slot.failed.reset();
    } else {
        // The old texture stays in place, and the failure is tied to this width and theme, so
        // another size may still be tried.
        slot.failed = std::make_pair(reply.width, reply.dark);
    }
    // Also after a failure, so that a slot that keeps its old picture is not asked again for the
    // same width and theme.
    slot.drawn_width = reply.width;
    slot.drawn_dark = reply.dark;
    return old;
}

bool picture_pending(const PictureSlot& slot) {
    if (slot.redraw) return true;
    if (!slot.wanted) return false;
    return !shows(slot, slot.wanted->first, slot.wanted->second) && slot.failed != slot.wanted;
}

void forget_picture_wishes(CapabilityPage& page) {
    for (FigureEntry& f : page.figures) {
        f.small.wanted.reset();
        f.large.wanted.reset();
    }
}

}  // namespace kalvor::app
