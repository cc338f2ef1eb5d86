/*
 * Builds a video frame by frame from the last captured picture of a window. start_recording fixes
 * size and rate and picks where frames go: a pipe to ffmpeg, a folder of PNG files with a concat
 * list, or nowhere. Each write_frame composes zoom and overlays, or repeats the cached frame when
 * its key is unchanged, and passes pixels and hash on to the VideoOutput. Time is counted in
 * frames_written, against which captions, fades, chapters and the narration mark are measured.
 * finish_recording consumes the recording: it writes the frames still owed, ends the output, runs
 * the hooks and reports the result as JSON.
 */
#include "recording/recording.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <variant>

#include "app/files.hpp"
#include "app/processes.hpp"
#include "automation/text.hpp"
#include "base/textspan.hpp"
#include "recording/ffmpeg.hpp"
#include "recording/overlays.hpp"
#include "recording/video_check.hpp"

namespace kalvor::recording {

using quorin::JsonValue;

namespace {

// At least six digits: 7 gives f000007.png. The number is not cut when it needs more.
std::string frame_file_name(std::uint64_t number) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "f%06llu.png", static_cast<unsigned long long>(number));
    return buf;
}

// Seconds for a run of equal frames: 45 frames at 30 fps give "duration 1.500000".
std::string duration_line(std::uint64_t count, std::uint32_t fps) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "duration %.6f\n", static_cast<double>(count) / static_cast<double>(fps));
    return buf;
}

// ffmpeg's standard error, passed on to this program's as it comes (its messages stay where a
// person looks for them) with its last part kept: a video that is not whole is explained by what
// ffmpeg said last ("No space left on device"). A thread of its own reads it, so that ffmpeg never
// waits on a full error pipe while this program waits on it to take a frame.
class ErrorEcho {
public:
    ErrorEcho() = default;
    // `fd` is a non-blocking read end, which the echo closes.
    explicit ErrorEcho(int fd) : state_(std::make_unique<State>()) {
        // A negative descriptor starts no thread, and finish then gives an empty text.
        state_->fd = fd;
        if (fd < 0) return;
        // Without the stop pipe the echo still ends at the pipe's end.
        if (::pipe2(state_->stop, O_CLOEXEC) != 0) state_->stop[0] = state_->stop[1] = -1;
        // The thread holds a plain pointer to the State. That stays valid when the ErrorEcho is
        // moved, because the State sits on the heap and only its owner changes.
        thread_ = std::thread(echo, state_.get());
    }
    ErrorEcho(ErrorEcho&&) noexcept = default;
    ErrorEcho& operator=(ErrorEcho&&) = delete;
    // Destroying a std::thread that is still joinable ends the program, so the echo is joined here
    // at the latest.
    ~ErrorEcho() { (void)finish(); }
    // Once ffmpeg has ended: what its pipe still holds is read, a process that keeps the pipe
    // open is not waited for, and the last part of it all is given.
    std::string finish() {
        // A moved-from echo has no State. A second call, such as the destructor's after
        // close_pipe, finds no thread to join and returns the same text.
        if (!state_) return {};
        if (thread_.joinable()) {
            // One byte wakes the poll in echo. Without a stop pipe the join lasts until the error
            // pipe itself ends.
            if (state_->stop[1] >= 0) (void)!::write(state_->stop[1], "x", 1);
            thread_.join();
        }
        app::close_fd(state_->stop[0]);
        app::close_fd(state_->stop[1]);
        // Read only after the join, so the text needs no lock.
        return state_->kept;
    }

private:
    static constexpr std::size_t kKeep = 16 * 1024;
    struct State {
        int fd = -1;
        int stop[2] = {-1, -1};
        std::string kept;
    };
    // Reads what the pipe holds now; false at its end.
    static bool take(State& s) {
        // Relies on the descriptor being non-blocking: an empty pipe gives EAGAIN and returns
        // true, where a blocking read would keep the thread from seeing the stop byte. Errors
        // other than EINTR and EAGAIN count as the end.
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(s.fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
            if (n <= 0) return false;
            (void)app::write_all(STDERR_FILENO, buf, static_cast<std::size_t>(n));
            s.kept.append(buf, static_cast<std::size_t>(n));
            // Only the newest 16384 bytes stay: a full text plus 4096 new bytes loses its first
            // 4096.
            if (s.kept.size() > kKeep) s.kept.erase(0, s.kept.size() - kKeep);
        }
    }
    static void echo(State* s) {
        for (;;) {
            // poll skips a negative descriptor, so a missing stop pipe needs no case of its own.
            // After EINTR both revents are still 0 and the loop simply polls again.
            pollfd fds[2] = {{s->fd, POLLIN, 0}, {s->stop[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 && errno != EINTR) break;
            if (fds[0].revents != 0 && !take(*s)) break;
            // One last take collects what arrived after the check above. Then the loop ends even
            // if some other process still holds the write end.
            if (fds[1].revents != 0) {
                (void)take(*s);
                break;
            }
        }
        app::close_fd(s->fd);
    }
    std::unique_ptr<State> state_;
    std::thread thread_;
};

}  // namespace

// Where finished frames go, either into ffmpeg's input or into PNG files with a list. Whoever ends
// the output explicitly must set finished, or the destructor ends it a second time.
class VideoOutput {
public:
    struct Pipe {
        ErrorEcho errors;  // before the child: the child's group ends first, then the echo is joined
        app::Child child;
        std::filesystem::path video;
        bool closed = false;
        std::string said;  // ffmpeg's last error output, once it has ended
    };
    // The folder form stores a run of equal frames as one PNG with a duration. files is both the
    // count of PNGs begun and the number in the newest name.
    struct Frames {
        std::filesystem::path folder;
        std::string list = "ffconcat version 1.0\n";
        // The run still open: its duration is known only when a different frame comes or the
        // recording ends, so its list line is written late.
        std::optional<std::pair<std::uint64_t, std::uint64_t>> pending;  // frame hash, frames
        std::uint64_t files = 0;
        std::filesystem::path video;
        std::uint32_t fps = 30;
        bool ffmpeg_missing = false;  // frames because ffmpeg was looked for and not found
    };
    std::variant<Pipe, Frames> v;
    bool finished = false;

    explicit VideoOutput(Pipe p) : v(std::move(p)) {}
    explicit VideoOutput(Frames f) : v(std::move(f)) {}
    VideoOutput(const VideoOutput&) = delete;
    VideoOutput& operator=(const VideoOutput&) = delete;

    // A recording that was never finished still leaves a whole video: the frames end here.
    ~VideoOutput() {
        if (finished) return;
        if (auto* p = std::get_if<Pipe>(&v)) {
            (void)close_pipe(*p);
        } else if (auto* f = std::get_if<Frames>(&v)) {
            (void)write_list(*f);
        }
    }

    // ffmpeg sees the end of its frames and finishes the video; it is waited for also when this
    // program is being stopped, since it is the video that the stop must not lose.
    static Result<app::ExitStatus> close_pipe(Pipe& p) {
        // Closing the input comes before the wait, since ffmpeg reads frames until its input ends
        // and would otherwise never exit.
        p.child.close_input();
        p.closed = true;
        if (!p.child.running()) return app::ExitStatus{true, 0};
        app::WaitOptions wait;
        wait.on_stop = app::OnStop::Ignore;
        auto ended = p.child.wait(wait);
        // A failed wait leaves the child's state unknown, so it is ended before the echo is
        // joined. The wait's own error is still the one returned.
        if (!ended) p.child.end(std::chrono::milliseconds(2000));
        p.said = p.errors.finish();
        if (!ended) return Failure{ended.error().message};
        return ended->status;
    }

    // Closes the last run and names its file once more, because ffmpeg's concat input needs an
    // entry after the last duration to honour it. Resetting pending keeps a second call from
    // adding those lines again. With no frames the list holds just its header.
    static Status write_list(Frames& f) {
        if (f.pending) {
            f.list += duration_line(f.pending->second, f.fps);
            f.list += "file '" + frame_file_name(f.files) + "'\n";
            f.pending.reset();
        }
        auto st = app::replace_file(f.folder / "frames.txt", f.list);
        if (!st) return Failure{"could not write frames.txt: " + st.error().message};
        return done();
    }

    // Through the pipe each frame is sent whole, repeated or not. In the folder form, frames A, A,
    // B at 30 fps write f000001.png for A, count it to 2, then add "duration 0.066667" and write
    // f000002.png for B. Only the run still open is compared, so an A after B gets a new file.
    Status write(const std::uint8_t* pixels, std::size_t size, std::uint64_t hash, std::uint32_t width,
                 std::uint32_t height) {
        if (auto* p = std::get_if<Pipe>(&v)) {
            if (p->closed) return Failure{"ffmpeg is closed"};
            if (!p->child.write_input(pixels, size))
                return Failure{"ffmpeg stopped taking frames: " + app::system_error_text(errno)};
            return done();
        }
        Frames& f = std::get<Frames>(v);
        if (f.pending && f.pending->first == hash) {
            ++f.pending->second;
            return done();
        }
        if (f.pending) {
            f.list += duration_line(f.pending->second, f.fps);
            f.pending.reset();
        }
        ++f.files;
        const std::string name = frame_file_name(f.files);
        // write_png gets no size of its own, so a buffer shorter than width * height * 4 must be
        // turned away here.
        if (size < static_cast<std::size_t>(width) * 4 * height) return Failure{"frame size"};
        auto st = write_png(f.folder / name, width, height, pixels);
        if (!st) return Failure{"could not write " + name + ": " + st.error().message};
        // Listed only after the PNG was written, so the list does not name a file whose write
        // failed.
        f.list += "file '" + name + "'\n";
        f.pending = std::make_pair(hash, std::uint64_t{1});
        return done();
    }
};

// These are defined here and not in the header because the output is held by unique_ptr, which
// needs the complete VideoOutput to destroy it.
Recording::Recording() = default;
Recording::Recording(Recording&&) noexcept = default;
Recording& Recording::operator=(Recording&&) noexcept = default;
Recording::~Recording() = default;

std::vector<std::string> pipe_arguments(std::uint32_t width, std::uint32_t height, std::uint32_t fps,
                                        const std::filesystem::path& video) {
    // Raw video has no header, so the size, rate and rgba format before "-i" must match the frames
    // that are written. The later yuv420p is the format of the file; it needs even sides, so the
    // pad filter turns 1279x719 into 1280x720. The metadata and bitexact options keep details such
    // as the encoder's name out of the file.
    return quiet_ffmpeg_arguments({"-f",
            "rawvideo",
            "-pix_fmt",
            "rgba",
            "-s",
            std::to_string(width) + "x" + std::to_string(height),
            "-framerate",
            std::to_string(fps),
            "-i",
            "-",
            "-vf",
            "pad=ceil(iw/2)*2:ceil(ih/2)*2",
            "-c:v",
            "libx264",
            "-preset",
            "medium",
            "-crf",
            "18",
            "-pix_fmt",
            "yuv420p",
            "-movflags",
            "+faststart",
            "-map_metadata",
            "-1",
            "-fflags",
            "+bitexact",
            "-flags:v",
            "+bitexact",
            ffmpeg_path_argument(video)});
}

std::filesystem::path frames_folder_for(const std::filesystem::path& video) {
    // A path without a file name is taken whole as the parent folder.
    const std::filesystem::path folder = has_file_name(video) ? video.parent_path() : video;
    return folder / (file_stem_text(video) + "_frames");
}

namespace {

// Copies just byte_size() bytes, so the caller must have checked complete() first, as both callers
// do. Alpha becomes 255 because base_frame can hand these bytes on unchanged and the overlays are
// drawn onto opaque frames.
RgbaImage opaque_copy(const RgbaImage& picture) {
    RgbaImage out;
    out.width = picture.width;
    out.height = picture.height;
    out.rgba.assign(picture.rgba.begin(), picture.rgba.begin() + static_cast<std::ptrdiff_t>(picture.byte_size()));
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return out;
}

}  // namespace

Result<Recording> start_recording(const std::filesystem::path& video, std::uint32_t fps, RecordingOptions options,
                                  bool dark, const RgbaImage& picture) {
    if (!picture.complete()) return Failure{"the picture has no pixels"};
    if (auto st = refuse_nul("the video's file name", video.native()); !st) return Failure{st.error().message};
    // A rate of 0 becomes 1 and 240 becomes 120, so later divisions by fps cannot meet a zero.
    fps = std::clamp<std::uint32_t>(fps, 1, 120);
    Recording rec;
    // An empty path means no output: frames are still composed, counted and added to the digest.
    if (!video.empty()) {
        // With frames asked for, ffmpeg is not needed, so it is not looked for.
        const auto ffmpeg = options.frames ? std::nullopt : find_ffmpeg();
        if (ffmpeg) {
            std::error_code ec;
            // The error code is not looked at here; a path that cannot be written is reported by
            // the prepare_output_file check below.
            if (video.has_parent_path()) std::filesystem::create_directories(video.parent_path(), ec);
            std::vector<std::string> args{*ffmpeg};
            for (auto& a : pipe_arguments(picture.width, picture.height, fps, video)) args.push_back(std::move(a));
            if (auto writable = app::prepare_output_file(video); !writable)
                return Failure{"could not write " + path_text(video) + ": " + writable.error().message};
            // ffmpeg leads a process group of its own: a Ctrl+C or a stop meant for this program
            // does not cut the video short; this program closes the pipe and ffmpeg finishes it.
            auto child = app::Child::start(args, {app::Stdio::Pipe, app::Stdio::Null, app::Stdio::Pipe});
            if (!child) return Failure{"could not start ffmpeg: " + child.error().message};
            // A frame is megabytes: a larger pipe lets ffmpeg take it in fewer turns. Only a hint.
            (void)::fcntl(child->input_fd(), F_SETPIPE_SZ, 1 << 20);
            // The error pipe must be taken from the child before the child is moved into the Pipe.
            ErrorEcho errors(child->take_error());
            rec.output = std::make_unique<VideoOutput>(
                VideoOutput::Pipe{std::move(errors), std::move(*child), video, false, {}});
        } else {
            const std::filesystem::path folder = frames_folder_for(video);
            std::error_code ec;
            std::filesystem::create_directories(folder, ec);
            if (ec) return Failure{"could not make " + path_text(folder) + ": " + ec.message()};
            VideoOutput::Frames frames;
            frames.folder = folder;
            frames.video = video;
            frames.fps = fps;
            // This branch is reached either because frames were asked for or because find_ffmpeg
            // gave nothing, so the option alone tells which.
            frames.ffmpeg_missing = !options.frames;
            rec.output = std::make_unique<VideoOutput>(std::move(frames));
        }
    }
    rec.fps = fps;
    // The first picture sets the output size for the whole recording. Later pictures of another
    // size are scaled to it by base_frame.
    rec.width = picture.width;
    rec.height = picture.height;
    rec.captured = opaque_copy(picture);
    rec.pointer_shown = options.pointer;
    rec.dark = dark;
    return rec;
}

// An FNV-style hash taken eight bytes at a time: 20 bytes are two words and then four single
// bytes. The length is mixed into the start value. VideoOutput::write and distinct_frames compare
// frames by this hash alone, and the digest is built from it, so a change here changes every
// digest.
std::uint64_t frame_hash(std::span<const std::uint8_t> bytes) {
    constexpr std::uint64_t kPrime = 0x100000001b3ull;
    std::uint64_t h = static_cast<std::uint64_t>(bytes.size()) ^ 0x9e3779b97f4a7c15ull;
    const std::size_t whole = bytes.size() / 8 * 8;
    const std::uint8_t* p = bytes.data();
    for (std::size_t i = 0; i < whole; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);  // little-endian machines only (x86-64)
        // Multiplying carries bits only upward; the rotation brings high bits down so that they
        // reach the whole word in the next round.
        h = std::rotl((h ^ w) * kPrime, 23);
    }
    for (std::size_t i = whole; i < bytes.size(); ++i) h = (h ^ p[i]) * kPrime;
    return h;
}

// Cuts the zoom rectangle out of the captured picture and scales it to the output size with
// bilinear filtering. Without zoom or a size change the capture is returned as it is, which also
// avoids rounding.
std::vector<std::uint8_t> base_frame(const Recording& rec) {
    const RgbaImage& src = rec.captured;
    const FracRect& z = rec.zoom;
    if (z == FracRect{0, 0, 1, 1} && src.width == rec.width && src.height == rec.height) return src.rgba;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(rec.width) * rec.height * 4);
    const float sw = static_cast<float>(src.width), sh = static_cast<float>(src.height);
    const float ow = static_cast<float>(rec.width), oh = static_cast<float>(rec.height);
    struct Tap {
        std::uint32_t i0, i1;
        float f;
    };
    // For each output column or row, the two source pixels to blend and the share of the second.
    // The tables are worked out once because columns and rows do not depend on each other.
    auto taps = [](std::uint32_t count, float step, float origin, float limit) {
        std::vector<Tap> t(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            // The halves line up pixel centres. With a source and output 1000 wide, x 0.25 and w
            // 0.5, step is 0.5 and origin 250: column 0 gives 249.75, so pixels 249 and 250 are
            // blended with a share of 0.75. The clamp repeats the edge pixel beyond the picture's
            // border.
            const float v = std::clamp((static_cast<float>(i) + 0.5f) * step + origin - 0.5f, 0.0f, limit - 1);
            const auto i0 = static_cast<std::uint32_t>(std::floor(v));
            t[i] = {i0, std::min(i0 + 1, static_cast<std::uint32_t>(limit) - 1), v - static_cast<float>(i0)};
        }
        return t;
    };
    const std::vector<Tap> cols = taps(rec.width, z.w * sw / ow, z.x * sw, sw);
    const std::vector<Tap> rows = taps(rec.height, z.h * sh / oh, z.y * sh, sh);
    const std::uint8_t* s = src.rgba.data();
    const std::size_t stride = static_cast<std::size_t>(src.width) * 4;
    std::uint8_t* o = out.data();
    for (const Tap& r : rows) {
        const std::uint8_t* r0 = s + r.i0 * stride;
        const std::uint8_t* r1 = s + r.i1 * stride;
        for (const Tap& c : cols) {
            for (int k = 0; k < 3; ++k) {
                // The subtraction is done in float so that it can go negative: from 200 to 100
                // with a share of 0.75 gives 125.
                const float top = r0[c.i0 * 4 + k] + (r0[c.i1 * 4 + k] - static_cast<float>(r0[c.i0 * 4 + k])) * c.f;
                const float bottom = r1[c.i0 * 4 + k] + (r1[c.i1 * 4 + k] - static_cast<float>(r1[c.i0 * 4 + k])) * c.f;
                // The added half turns the cut to a whole number into rounding.
                const float v = top + (bottom - top) * r.f + 0.5f;
                o[k] = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
            }
            o[3] = 255;
            o += 4;
        }
    }
    return out;
}

namespace {

Status write_out(Recording& rec, const std::uint8_t* pixels, std::size_t size, std::uint64_t hash) {
    // The digest depends on the order of frames and counts repeats too. It is updated before the
    // output is looked at, so it also works for a recording without one.
    rec.digest = (rec.digest ^ hash) * 0x100000001b3ull;
    if (!rec.output) return done();
    return rec.output->write(pixels, size, hash, rec.width, rec.height);
}

// The frame is the cached one: nothing is composed or hashed.
Status emit_cached(Recording& rec) {
    // The caller must have checked that a cache exists.
    FrameCache& c = *rec.cache;
    if (auto st = write_out(rec, c.pixels.data(), c.pixels.size(), c.hash); !st) return st;
    ++rec.frames_written;
    return done();
}

void drop_spent_fade(Recording& rec) {
    // A fade that starts at frame 100 and lasts 15 frames is dropped once 115 frames are written,
    // so frame 114 is the last it can touch.
    if (rec.fade && rec.frames_written >= rec.fade->start + fade_frames(rec.fps)) rec.fade.reset();
}

}  // namespace

Status emit_frame(Recording& rec, std::vector<std::uint8_t> pixels, const std::string& key) {
    // An equal key stands for equal pixels, so the hash need not be computed again.
    const std::uint64_t hash = rec.cache && rec.cache->key == key ? rec.cache->hash : frame_hash(pixels);
    if (auto st = write_out(rec, pixels.data(), pixels.size(), hash); !st) return st;
    // Counts changes from the frame before, not different pictures overall: A, B, A counts as 3.
    if (!rec.cache || rec.cache->hash != hash) ++rec.distinct_frames;
    // The pixels move into the cache only after the output took them; a failed write leaves the
    // old cache and the frame count as they were.
    rec.cache = FrameCache{std::move(pixels), hash, key};
    ++rec.frames_written;
    return done();
}

// The fade is dropped and the caption moved before the key is made, because the key has to
// describe the state that will be drawn. Anything new that changes the pixels must also change
// frame_key, or the cached frame would be repeated in its place.
Status write_frame(Recording& rec) {
    drop_spent_fade(rec);
    step_caption(rec);
    const std::string key = frame_key(rec);
    Status st = done();
    if (rec.cache && rec.cache->key == key) {
        st = emit_cached(rec);
    } else {
        std::vector<std::uint8_t> pixels = base_frame(rec);
        draw_overlays(rec, pixels);
        st = emit_frame(rec, std::move(pixels), key);
    }
    // Runs again after the count went up, so a fade that ended with this frame is gone before the
    // caller looks at the recording.
    drop_spent_fade(rec);
    return st;
}

Status write_frames(Recording& rec, std::uint64_t count) {
    // The stop is checked ahead of each frame, so frames already written stay in the video.
    for (std::uint64_t i = 0; i < count; ++i) {
        // A long hold gives way to a stop request: the window closes and the video is finished.
        if (app::stop_count() > 0) return Failure{"stopped by " + app::signal_name(app::stop_signal())};
        if (auto st = write_frame(rec); !st) return st;
    }
    return done();
}

Status hold_seconds(Recording& rec, float seconds) { return write_frames(rec, frame_count(seconds, rec.fps)); }

// An incomplete picture is ignored and the old one stays on screen. The generation goes up with
// each accepted picture, and a ring that has not reached its end is dropped, since it marked a
// place in the picture just replaced.
void set_screen_pixels(Recording& rec, const RgbaImage& picture) {
    if (!picture.complete()) return;
    rec.captured = opaque_copy(picture);
    ++rec.screen_generation;
    if (rec.ring && rec.frames_written < rec.ring->end) rec.ring.reset();
}

// The chapter begins at the next frame to be written: after 90 frames at 30 fps it stands at 3
// seconds. A title of white space only is left out.
void add_chapter(Recording& rec, std::string_view title) {
    const std::string_view t = quorin::trim_unicode_white_space(title);
    if (!t.empty()) rec.chapters.push_back({rec.frames_written, std::string(t)});
}

// Holds the picture until the narration mark before the chapter begins: with a mark of 120 and 90
// frames written, 30 more are written and the chapter starts at 120. If that fails, no chapter is
// added.
Status start_chapter(Recording& rec, std::string_view title) {
    if (auto st = refuse_nul("the chapter title", title); !st) return st;
    if (rec.narration_mark > rec.frames_written)
        if (auto st = write_frames(rec, rec.narration_mark - rec.frames_written); !st) return st;
    add_chapter(rec, title);
    return done();
}

JsonValue file_result(const std::filesystem::path& path) {
    return JsonValue::object({{"file", JsonValue::string(path_text(path))}});
}

// Meant to be run inside the frames folder, as frames.txt is named without a path; the video lands
// there too. The fps filter turns the listed durations back into a steady rate.
std::string make_video_command(std::uint32_t fps, const std::filesystem::path& video) {
    std::string name = has_file_name(video) ? path_text(video.filename()) : "video.mp4";
    if (name.front() == '-') name = "./" + name;  // not an option to ffmpeg
    return "ffmpeg -f concat -safe 0 -i frames.txt -vf \"fps=" + std::to_string(fps) +
           ",pad=ceil(iw/2)*2:ceil(ih/2)*2\" -c:v libx264 -crf 18 -pix_fmt yuv420p -movflags +faststart " +
           shell_quote(name);
}

// The picture stream is copied without a new encode and only the sound is processed. loudnorm can
// put out a much higher sample rate, so aresample brings it back to 48000.
std::string mux_command(const std::filesystem::path& video, const std::filesystem::path& track) {
    auto input = [](const std::filesystem::path& p) {
        const std::string text = path_text(p);
        return shell_quote(!text.empty() && text.front() == '-' ? "./" + text : text);
    };
    return "ffmpeg -i " + input(video) + " -i " + input(track) +
           " -map 0:v -map 1:a -c:v copy -af loudnorm=I=-16:TP=-1.5:LRA=11,aresample=48000 -c:a aac -b:a 160k -ac 2 "
           "-shortest narrated.mp4";
}

namespace {

constexpr std::string_view kNothingRecorded =
    "nothing was recorded: no frame came between record start and record stop";

// Rounded to milliseconds: 100 frames at 30 fps give 3.333. A whole number gets ".0", so 90 frames
// give 3.0.
JsonValue seconds_value(std::uint64_t frames, std::uint32_t fps) {
    const double ms = std::round(static_cast<double>(frames) / static_cast<double>(fps) * 1000.0);
    std::string text = plain_number(ms / 1000.0);
    if (text.find('.') == std::string::npos) text += ".0";
    return JsonValue::number_text(text);
}

std::string hex16(std::uint64_t v) {
    // Sixteen digits and the closing zero; 255 becomes 00000000000000ff.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

}  // namespace

// Takes the recording by value, so on an early failure its destructor still ends the output.
Result<JsonValue> finish_recording(Recording rec, const FinishHooks& hooks) {
    std::uint64_t owed = 0;
    if (rec.narration_mark > rec.frames_written) owed = rec.narration_mark - rec.frames_written;
    // A run that is being stopped ends its video where it is.
    if (app::stop_count() > 0) owed = 0;
    // The longer need wins: with 250 frames written, a narration mark of 300 and a caption end of
    // 320, 50 and 70 frames are owed and 70 are written.
    if (rec.caption && rec.caption->end > rec.frames_written && app::stop_count() == 0)
        owed = std::max(owed, rec.caption->end - rec.frames_written);
    if (auto st = write_frames(rec, owed); !st) return Failure{st.error().message};

    // Filled in after the owed frames, so the counts and the digest include them.
    JsonValue result = JsonValue::object();
    result.add("frames", JsonValue::number(rec.frames_written));
    result.add("fps", JsonValue::number(static_cast<std::uint64_t>(rec.fps)));
    result.add("seconds", seconds_value(rec.frames_written, rec.fps));
    result.add("width", JsonValue::number(static_cast<std::uint64_t>(rec.width)));
    result.add("height", JsonValue::number(static_cast<std::uint64_t>(rec.height)));
    result.add("distinct_frames", JsonValue::number(rec.distinct_frames));
    result.add("digest", JsonValue::string(hex16(rec.digest)));

    std::unique_ptr<VideoOutput> output = std::move(rec.output);
    if (!output) return result;

    if (auto* pipe = std::get_if<VideoOutput::Pipe>(&output->v)) {
        const std::filesystem::path video = pipe->video;
        auto status = VideoOutput::close_pipe(*pipe);
        // Set whatever close_pipe returned, so that the destructor does not close the pipe again.
        output->finished = true;
        if (!status) return Failure{"ffmpeg: " + status.error().message};
        if (!status->exited)
            return Failure{"ffmpeg was stopped by " + app::signal_name(status->code) + " before it finished " +
                           path_text(video)};
        // Checked ahead of the exit status, so that an empty recording is reported as such and not
        // as a failure of ffmpeg.
        if (rec.frames_written == 0) {
            // ffmpeg leaves a file without a picture in it, if any: no video was made.
            std::error_code ec;
            std::filesystem::remove(video, ec);
            return Failure{std::string(kNothingRecorded)};
        }
        if (!status->success())
            return Failure{"ffmpeg could not write " + path_text(video) + " (" + status->text() + ")"};
        // An exit status of 0 is not taken as proof of a whole video: the file is checked too,
        // with ffmpeg's last messages at hand to explain a bad one.
        if (auto why = unfinished_video(video, pipe->said))
            return Failure{"ffmpeg could not write " + path_text(video) + ": " + *why};
        result.add("file", JsonValue::string(path_text(video)));
        if (hooks.side_files)
            if (auto st = hooks.side_files(rec, video, result); !st) return Failure{st.error().message};
        if (!hooks.narration_track) return result;
        auto track = hooks.narration_track(rec, video);
        if (!track) return Failure{track.error().message};
        // No track means there was nothing to mix, and the result simply has no audio entry.
        if (!*track) return result;
        auto ffmpeg = find_ffmpeg();
        if (!ffmpeg) return Failure{"ffmpeg went away"};
        // Stays empty without a mix hook, and loudness_lufs is then null.
        std::optional<double> measured;
        if (hooks.mix) {
            auto mixed = hooks.mix(*ffmpeg, video, **track, rec.narration.loudness);
            if (!mixed) return Failure{mixed.error().message};
            measured = *mixed;
        }
        std::error_code ec;
        // The track is removed once mixed, and a failure to remove it is ignored. The frames
        // branch keeps its track, because mux_command names it.
        std::filesystem::remove(**track, ec);
        JsonValue audio = JsonValue::object();
        audio.add("codec", JsonValue::string("aac"));
        audio.add("rate", JsonValue::number(48000));
        audio.add("loudness_target_lufs", rec.narration.loudness
                                              ? JsonValue::number_text(plain_number(*rec.narration.loudness))
                                              : JsonValue::null());
        // One decimal is kept: -16.27 is reported as -16.3.
        audio.add("loudness_lufs",
                  measured ? JsonValue::number_text(plain_number(std::round(*measured * 10) / 10)) : JsonValue::null());
        result.add("audio", std::move(audio));
        return result;
    }

    auto& frames = std::get<VideoOutput::Frames>(output->v);
    if (rec.frames_written == 0) {
        output->finished = true;
        std::error_code ec;
        std::filesystem::remove(frames.folder, ec);  // only when empty
        return Failure{std::string(kNothingRecorded)};
    }
    // The frame list goes first: without it every frame file is lost to the user, whatever fails
    // after it.
    const Status listed = VideoOutput::write_list(frames);
    output->finished = true;
    // Copied out before the reset below, since frames refers into the output that it destroys.
    const std::filesystem::path video = frames.video, folder = frames.folder;
    const std::uint64_t files = frames.files;
    const bool ffmpeg_missing = frames.ffmpeg_missing;
    output.reset();  // the list is written; nothing is left to end
    // A failed list is reported before the hooks run, so no side files are made for it.
    if (!listed) return Failure{listed.error().message};
    if (hooks.side_files)
        if (auto st = hooks.side_files(rec, video, result); !st) return Failure{st.error().message};
    if (hooks.narration_track) {
        auto track = hooks.narration_track(rec, video);
        if (!track) return Failure{track.error().message};
        // Without ffmpeg the sound cannot be mixed here, so the result carries the track and the
        // command that joins it to the video once that has been made.
        if (*track) {
            JsonValue audio = JsonValue::object();
            audio.add("track", JsonValue::string(path_text(**track)));
            audio.add("mux_command", JsonValue::string(mux_command(video, **track)));
            result.add("audio", std::move(audio));
        }
    }
    result.add("frames_folder", JsonValue::string(path_text(folder)));
    // The number of PNG files, which is smaller than "frames" whenever a picture was held.
    result.add("frames_written", JsonValue::number(files));
    result.add("make_video", JsonValue::string(make_video_command(rec.fps, video)));
    if (ffmpeg_missing)
        result.add("note", JsonValue::string(
                               "ffmpeg was not found: the frames and frames.txt are written; run make_video in that "
                               "folder"));
    return result;
}

}  // namespace kalvor::recording
