// What a viewer sees over the window in a video: the highlight ring, the pointer and its click,
// the caption band and the fade out of a title card; and the eased zoom onto a region.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "recording/recording.hpp"

namespace kalvor::recording {

// Frame counts of the fades: L (ring and caption), D (click, caption slide), F (title fade).
std::uint64_t rise_frames(std::uint32_t fps);
std::uint64_t click_frames(std::uint32_t fps);
std::uint64_t fade_frames(std::uint32_t fps);
// (3 - 2t) t^2
float smoothstep(float t);
// Output height / 1080.
float overlay_scale(const Recording& rec);

// The opacity of an overlay on frame n, or none when it is not active.
std::optional<float> ring_opacity(const HighlightRing& ring, std::uint64_t n, std::uint64_t L);
std::optional<float> caption_opacity(const CaptionOverlay& caption, std::uint64_t n, std::uint64_t L);
std::optional<float> fade_opacity(const FadeOverlay& fade, std::uint64_t n, std::uint64_t F);

struct PixelPoint {
    double x = 0, y = 0;
};
PixelPoint to_pixels(const Recording& rec, FracPoint p);
// The pointer arrow's closed outline, its tip at the position plus the offset.
std::vector<PixelPoint> pointer_arrow_path(PixelPoint position, PixelPoint offset, float s);

// Whether the target rectangle lies under the caption's lower placement (with the margin).
bool caption_meets_target(const Recording& rec, const CaptionOverlay& caption);
// One step of the caption's slide toward or away from the target; write_frame calls it.
void step_caption(Recording& rec);
// The frame key of the next frame.
std::string frame_key(const Recording& rec);
// Draws the active overlays onto a frame of the output size (opaque RGBA).
void draw_overlays(const Recording& rec, std::vector<std::uint8_t>& frame);
// Draws a picture (straight RGBA premultiplied by draw_prepare) with an opacity at a whole-pixel
// position onto an opaque frame.
void draw_picture(std::vector<std::uint8_t>& frame, std::uint32_t width, std::uint32_t height,
                  const std::vector<std::uint8_t>& premultiplied, std::uint32_t pw, std::uint32_t ph, std::int64_t x,
                  std::int64_t y, float opacity);
std::vector<std::uint8_t> premultiply(const RgbaImage& picture);

// The zoom rectangle for a region, or the whole window for none.
FracRect zoom_target(const std::optional<FracRect>& region);
Status zoom_to(Recording& rec, const std::optional<FracRect>& region, float seconds);
Status highlight_region(Recording& rec, FracRect rect, float seconds);

}  // namespace kalvor::recording
