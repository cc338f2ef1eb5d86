/*
 * Films an automation run by turning its steps into frames of one Recording. An optional slot
 * holds that recording: record_start fills it, show_and_hold writes frames after an action, and
 * record_stop empties it. In between, perform_video_step picks the handler by the action's type.
 * What the frames show is set as state on the Recording (pointer, ring, target, click, theme), so
 * it has to be set before the frames that need it are written.
 */
#include "recording/choreography.hpp"

#include <algorithm>
#include <cmath>

#include "automation/text.hpp"
#include "recording/captions.hpp"
#include "recording/overlays.hpp"

namespace kalvor::recording {

using quorin::JsonValue;

// The 2.5 s floor holds for up to three words (3 / 2.6 + 1 is 2.15); 13 words give 6 s.
float reading_seconds(std::string_view text) {
    const float words = static_cast<float>(collect_split(text).size());
    return std::max(words / 2.6f + 1.0f, 2.5f);
}

Status hold_for_wait(std::uint64_t milliseconds, Recording& rec) {
    // The product stays a float until round_count, so no part of a frame is cut off early: 110 ms
    // at 30 fps is 3.3 frames.
    const float frames = static_cast<float>(rec.fps) * static_cast<float>(milliseconds) / 1000.0f;
    return write_frames(rec, round_count(frames));
}

FracRect frame_rect(float x, float y, float w, float h, std::uint32_t width, std::uint32_t height) {
    const float fw = static_cast<float>(std::max<std::uint32_t>(width, 1));
    const float fh = static_cast<float>(std::max<std::uint32_t>(height, 1));
    return FracRect{x / fw, y / fh, w / fw, h / fh};
}

Status point_at_target(Recording& rec, FracRect r, bool text_box) {
    // With the pointer hidden no frame is written, and ring, target and click keep their earlier
    // values.
    if (!rec.pointer_shown) return done();  // the recording option "pointer": false
    // Shares of the target's width and height: a text box from x 0.2 with width 0.5 is clicked at
    // 0.2 + 0.86 * 0.5 = 0.63.
    const float fx = text_box ? 0.86f : 0.5f, fy = text_box ? 0.6f : 0.5f;
    const FracPoint end{r.x + fx * r.w, r.y + fy * r.h};
    // The first glide starts just below the middle of the frame, later ones where the pointer was
    // left.
    const FracPoint start = rec.pointer.value_or(FracPoint{0.5f, 0.62f});
    // At least one frame, because the glide divides by N.
    const std::uint64_t N = std::max<std::uint64_t>(1, frame_count(0.7f, rec.fps));
    const std::uint64_t F = rec.frames_written;
    // Both numbers are frames counted from the start of the recording: halfway through the glide,
    // and 1.4 s after its end. The first falls inside the glide, so the ring is set before the
    // loop.
    rec.ring = HighlightRing{r, F + N / 2, F + N + frame_count(1.4f, rec.fps)};
    rec.target = r;
    // Counting from 1 to N makes the last step a full 1.0, so the pointer ends on the target. A
    // failed write leaves it partway, with no click marked.
    for (std::uint64_t i = 1; i <= N; ++i) {
        const float e = smoothstep(std::min(1.0f, static_cast<float>(i) / static_cast<float>(N)));
        rec.pointer = FracPoint{start.x + (end.x - start.x) * e, start.y + (end.y - start.y) * e};
        if (auto st = write_frame(rec); !st) return st;
    }
    // Stamped with the frame count after the glide, so the click belongs to the frames written
    // next.
    rec.click = ClickMarker{end, rec.frames_written};
    return write_frames(rec, frame_count(0.35f, rec.fps));
}

namespace {

// Steps that only write frames have nothing to report, so success becomes a JSON null.
Result<JsonValue> outcome(Status st) {
    if (!st) return Failure{st.error().message};
    return JsonValue::null();
}

// A success rather than a failure, so a run with video steps also gets through without a
// recording.
Result<JsonValue> note() { return JsonValue::object({{"note", JsonValue::string(std::string(kNotRecordingNote))}}); }

// A missing or unreadable "seconds" counts as 0.
float spoken_seconds(const JsonValue& result) {
    const JsonValue* v = result.find("seconds");
    if (!v) return 0;
    auto d = v->as_f64();
    return d ? static_cast<float>(*d) : 0.0f;
}

}  // namespace

// The outer optional tells whether the step was handled here; a handled step that failed is a
// filled optional holding a Failure.
std::optional<Result<JsonValue>> perform_video_step(const Action& action, VideoStepContext& ctx) {
    if (!ctx.recording) {
        if (video_only(action)) return note();
        return std::nullopt;
    }
    Recording& rec = *ctx.recording;
    if (const auto* wait = action.get<Action::Wait>()) return outcome(hold_for_wait(wait->milliseconds, rec));
    // Without its own seconds a caption stays for its reading time.
    if (const auto* caption = action.get<Action::Caption>())
        return outcome(show_caption(rec, caption->text, caption->seconds.value_or(reading_seconds(caption->text))));
    if (const auto* title = action.get<Action::Title>()) {
        float seconds = title->seconds.value_or(3.0f);
        JsonValue result = JsonValue::null();
        // Every text of the card is looked at before its narration is spoken: a refused card
        // leaves no speech behind.
        if (auto st = check_title_texts(title->title, title->subtitle, title->chapter); !st)
            return Result<JsonValue>(Failure{st.error().message});
        if (title->narration) {
            if (auto st = refuse_nul("the narration text", *title->narration); !st)
                return Result<JsonValue>(Failure{st.error().message});
            // Calling an empty std::function throws, so a missing hook becomes a message first.
            if (!ctx.narrate) return Result<JsonValue>(Failure{"narration is not available"});
            auto spoken = ctx.narrate(rec, *title->narration, std::nullopt, false);
            if (!spoken) return Result<JsonValue>(Failure{spoken.error().message});
            // The card stays at least as long as its speech: with the default 3 s, speech of 4.2 s
            // gives 4.2 s and speech of 2 s leaves 3 s.
            seconds = std::max(seconds, spoken_seconds(*spoken));
            result = std::move(*spoken);
        }
        // title_card takes no theme argument, so the theme reaches it through the recording.
        rec.dark = ctx.dark;
        if (auto st = title_card(rec, title->title, title->subtitle, seconds, title->chapter); !st)
            return Result<JsonValue>(Failure{st.error().message});
        return Result<JsonValue>(std::move(result));
    }
    if (const auto* narrate = action.get<Action::Narrate>()) {
        if (!ctx.narrate) return Result<JsonValue>(Failure{"narration is not available"});
        return ctx.narrate(rec, narrate->text, narrate->caption, narrate->block);
    }
    if (const auto* chapter = action.get<Action::Chapter>()) return outcome(start_chapter(rec, chapter->title));
    if (const auto* zoom = action.get<Action::Zoom>()) {
        // Stays empty when the step names no region, and zoom_to receives it that way.
        std::optional<FracRect> target;
        if (zoom->region) {
            auto r = ctx.region(*zoom->region);
            if (!r) return Result<JsonValue>(Failure{r.error().message});
            target = *r;
        }
        return outcome(zoom_to(rec, target, zoom->seconds.value_or(0.9f)));
    }
    if (const auto* highlight = action.get<Action::Highlight>()) {
        auto r = ctx.region(highlight->region);
        if (!r) return Result<JsonValue>(Failure{r.error().message});
        return outcome(highlight_region(rec, *r, highlight->seconds.value_or(1.5f)));
    }
    return std::nullopt;
}

Result<JsonValue> record_start(std::optional<Recording>& slot, const std::filesystem::path& video, std::uint32_t fps,
                               RecordingOptions options, bool dark, const RgbaImage& picture,
                               const NarrationSettings& narration) {
    if (slot) return Failure{std::string(kAlreadyRecording)};
    auto rec = start_recording(video, fps, options, dark, picture);
    if (!rec) return Failure{rec.error().message};
    rec->narration = clone_narration(narration);
    JsonValue result = JsonValue::object();
    result.add("recording", JsonValue::string(path_text(video)));
    // Size and rate are read back from the started recording, not from the arguments.
    result.add("width", JsonValue::number(static_cast<std::uint64_t>(rec->width)));
    result.add("height", JsonValue::number(static_cast<std::uint64_t>(rec->height)));
    result.add("fps", JsonValue::number(static_cast<std::uint64_t>(rec->fps)));
    // Done last: the result above still reads rec, and a failed start leaves the slot empty.
    slot = std::move(*rec);
    return result;
}

Result<JsonValue> record_stop(std::optional<Recording>& slot, const FinishHooks& hooks) {
    if (!slot) return Failure{std::string(kNothingRecorded)};
    Recording rec = std::move(*slot);
    // Moving from an optional leaves it engaged, so it is reset explicitly, and before finishing,
    // so that a failure there still frees the slot for a new recording.
    slot.reset();
    auto value = finish_recording(std::move(rec), hooks);
    if (!value) return Failure{value.error().message};
    return JsonValue::object({{"recording", std::move(*value)}});
}

Status show_and_hold(std::optional<Recording>& slot, const RgbaImage& picture, bool dark, float hold) {
    if (!slot) return done();
    // Picture and theme are replaced before the hold, whose frames are to show them.
    set_screen_pixels(*slot, picture);
    slot->dark = dark;
    return hold_seconds(*slot, hold);
}

}  // namespace kalvor::recording
