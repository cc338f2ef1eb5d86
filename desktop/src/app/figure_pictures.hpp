// Keeping each shown picture of a figure matched to its size on screen and to the theme: the
// figure thread that redraws one picture, and what its reply does to the picture's slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/jobs.hpp"
#include "app/page.hpp"

namespace kalvor::app {

// The width in pixels to draw a picture shown `points` wide: the shown width in pixels, at least
// 64, rounded up to a multiple of 48 so that small size changes do not redraw, at most 4096.
std::uint32_t wanted_picture_width(float points, float pixels_per_point);

// What one redraw is asked for: the picture of figure `index` of computation `generation`, in
// the enlarged window's slot or the page's.
struct PictureWish {
    std::uint32_t width = 0;
    bool dark = false;
    std::uint64_t generation = 0;
    std::size_t index = 0;
    bool enlarged = false;
    float natural_width = 520;  // the figure's own width, which `width` is a scale of
};

// Called each frame the picture is on screen. Starts the figure thread unless the slot already
// shows that width and theme, a redraw is pending, or drawing it at that width and theme has
// failed. When no thread can be started the slot is marked failed for that wish, so the figure
// shows as not drawn rather than waiting for good. True when a thread was started.
bool want_picture(PictureSlot& slot, const std::string& svg, const PictureWish& wish, const JobSender& sender,
                  std::function<void()> repaint);

// The figure thread's work: draws the SVG at the wish's scale and theme and sends the reply; a
// fault while drawing becomes a reply without a picture.
FigureDrawnMessage draw_wished_picture(const std::string& svg, const PictureWish& wish);

// Takes a reply into its slot. `texture` is the picture made from it (0 when none came or it
// could not be made); the slot's old texture, when replaced, is returned for freeing, else 0.
TextureId apply_picture_reply(PictureSlot& slot, const FigureDrawnMessage& reply, TextureId texture);

// True while a shown picture still waits for its drawing: a redraw is pending, or the slot was
// wished a width and theme it neither shows nor failed at.
bool picture_pending(const PictureSlot& slot);

// Forgets what the page's pictures were wished in the last frame, before a frame is drawn, so
// that a picture no longer on screen is not waited for.
void forget_picture_wishes(CapabilityPage& page);

}  // namespace kalvor::app
