// Frames per second of recording a 1320x860 window to MP4 through ffmpeg's pipe (libx264,
// preset medium, as recordings are made): pictures held between steps, a pointer glide with its
// ring and click, a caption and a zoom, and the encoder's finishing. The window pictures are
// synthetic: panels, text drawn as SVG and a gradient, changing at each step like a page.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "recording/captions.hpp"
#include "recording/choreography.hpp"
#include "recording/ffmpeg.hpp"
#include "recording/overlays.hpp"

namespace {

using namespace kalvor;
using namespace kalvor::recording;

// Both benchmarks draw their pictures with window_picture before timing starts, then pass the
// recorder from start_recording through pointing, zooming and holding. The MP4 run also shows a
// caption, swaps in a new picture at each step and closes the recording with finish_recording
// inside the timed loop; the other keeps one picture and never calls finish_recording. Both sum
// frames_written over their iterations and report it as a rate.
constexpr std::uint32_t kW = 1320, kH = 860;

// The literal 1320 and 860 in the SVG repeat kW and kH, so they must change together. The step
// shifts the numbers and the curve: at step 2, Input 3 reads 0.25 * (3 + 2) = 1.250000 and the
// first control point sits at y = 140.
RgbaImage window_picture(int step) {
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1320\" height=\"860\">"
        "<rect width=\"1320\" height=\"860\" fill=\"#f6f4ef\"/>"
        "<rect width=\"1320\" height=\"48\" fill=\"#19171f\"/>"
        "<rect y=\"48\" width=\"280\" height=\"812\" fill=\"#ebe8e1\"/>";
    for (int i = 0; i < 24; ++i)
        svg += "<text x=\"20\" y=\"" + std::to_string(90 + i * 30) +
               "\" font-family=\"Liberation Sans\" font-size=\"15\" fill=\"#19171f\">Capability " +
               std::to_string(i + step) + "</text>";
    for (int i = 0; i < 8; ++i)
        svg += "<text x=\"320\" y=\"" + std::to_string(120 + i * 40) +
               "\" font-family=\"Liberation Sans\" font-size=\"18\" fill=\"#19171f\">Input " + std::to_string(i) +
               " = " + std::to_string(0.25 * (i + step)) + "</text>";
    svg += "<rect x=\"760\" y=\"100\" width=\"500\" height=\"360\" fill=\"#ffffff\" stroke=\"#c8155a\"/>";
    svg += "<path d=\"M780,440 C900," + std::to_string(120 + step * 10) +
           " 1100,300 1240,420\" stroke=\"#18a874\" stroke-width=\"3\" fill=\"none\"/></svg>";
    auto pic = rasterize_svg(svg, kW, kH);
    return pic ? *pic : RgbaImage{};
}

void BM_RecordWindowToMp4(benchmark::State& state) {
    if (!find_ffmpeg()) {
        state.SkipWithError("ffmpeg is not installed");
        return;
    }
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kalvor-recording-bench";
    std::filesystem::create_directories(dir);
    std::vector<RgbaImage> pictures;
    for (int i = 0; i < 4; ++i) pictures.push_back(window_picture(i));
    std::uint64_t frames = 0;
    for (auto _ : state) {
        auto rec = start_recording(dir / "bench.mp4", 30, {}, false, pictures[0]);
        if (!rec) {
            state.SkipWithError(rec.error().message.c_str());
            return;
        }
        bool ok = show_caption(*rec, "The posterior mean follows every change of the inputs", 3).ok();
        // A failed call clears ok, which ends the loop and skips the zoom below. The target moves
        // down with each step: y is 0.12, 0.17, 0.22, then 0.27.
        for (int step = 0; step < 4 && ok; ++step) {
            ok = point_at_target(*rec, FracRect{0.25f, 0.12f + 0.05f * step, 0.3f, 0.04f}, false).ok();
            set_screen_pixels(*rec, pictures[step]);
            ok = ok && hold_seconds(*rec, 1.2f).ok();
        }
        ok = ok && zoom_to(*rec, FracRect{0.57f, 0.11f, 0.38f, 0.42f}, 0.9f).ok() && hold_seconds(*rec, 1).ok();
        // Read the count before the next line, which moves the recorder away. Finishing runs even
        // when a step failed, and only then is the error reported.
        frames += rec->frames_written;
        auto result = finish_recording(std::move(*rec));
        if (!ok || !result) {
            state.SkipWithError("recording failed");
            return;
        }
    }
    // kIsRate divides the sum by the elapsed time of all iterations: 600 frames in 4 seconds give
    // 150.
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    std::filesystem::remove_all(dir);
}
// Wall time is needed because ffmpeg encodes in its own process, whose CPU time this thread's
// clock would miss.
BENCHMARK(BM_RecordWindowToMp4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same frames written nowhere: what composing costs without the encoder.
void BM_ComposeFramesOnly(benchmark::State& state) {
    const RgbaImage picture = window_picture(0);
    std::uint64_t frames = 0;
    for (auto _ : state) {
        auto rec = start_recording("", 30, {}, false, picture);
        (void)point_at_target(*rec, FracRect{0.25f, 0.2f, 0.3f, 0.04f}, false);
        (void)zoom_to(*rec, FracRect{0.57f, 0.11f, 0.38f, 0.42f}, 0.9f);
        (void)hold_seconds(*rec, 1);
        frames += rec->frames_written;
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComposeFramesOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
