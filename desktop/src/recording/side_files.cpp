/*
 * Turns the cues and chapters gathered during a recording into text files beside the video, and
 * describes those files in the JSON result. Frame numbers are divided by the frame rate to get
 * seconds, which the time helpers then format for subtitles, chapter lists or JSON. Subtitles,
 * chapters and the narration script are handled in that order, and a part without data leaves
 * neither file nor member. The first failed write ends the work, while files and members finished
 * before it remain.
 */
#include "recording/side_files.hpp"

#include <cmath>
#include <cstdio>
#include <vector>

#include "app/files.hpp"
#include "automation/pronunciations.hpp"
#include "base/utf8.hpp"
#include "recording/narration_track.hpp"
#include "recording/subtitles.hpp"

namespace kalvor::recording {

using quorin::JsonValue;

namespace {

// Rounds down, so 59.99 gives 59. The negated test sends NaN to 0 along with zero and negative
// values, before a cast that could not represent them.
std::uint64_t whole_seconds(double seconds) {
    if (!(seconds > 0)) return 0;
    return static_cast<std::uint64_t>(std::floor(seconds));
}

// The empty line at the end closes the cue in both subtitle formats; the separator before the
// milliseconds is what differs between their time lines.
std::string cue_block(const SubtitleEntry& e, char separator) {
    return cue_time(e.start, separator) + " --> " + cue_time(e.end, separator) + "\n" + break_cue_line(e.text) + "\n\n";
}

Status write_side_file(const std::filesystem::path& path, const std::string& text) {
    // The path is put in front of the error, since several files are written in a row and the
    // message must tell which one failed.
    if (auto st = app::replace_file(path, text); !st)
        return Failure{"could not write " + path_text(path) + ": " + st.error().message};
    return done();
}

// Milliseconds, halves away from zero, as a plain decimal (12.5, 0, 3.333).
std::string millisecond_text(double seconds) {
    const std::uint64_t ms = round_count(seconds * 1000.0);
    std::string text = std::to_string(ms / 1000);
    // A nonzero remainder guarantees a nonzero digit after the point, so the trimming loop stops
    // there: 12500 ms gives "12.500", then "12.5". Without this test, 10000 ms would have its "10"
    // trimmed to "1".
    if (ms % 1000 != 0) {
        char buf[8];
        std::snprintf(buf, sizeof buf, ".%03u", static_cast<unsigned>(ms % 1000));
        text += buf;
        while (text.back() == '0') text.pop_back();
    }
    return text;
}

}  // namespace

std::filesystem::path side_file_path(const std::filesystem::path& video, std::string_view suffix) {
    // A path that names no file gets its side files inside it, as video.srt and so on.
    if (!has_file_name(video)) return video / ("video." + std::string(suffix));
    // The name's own bytes, so that a name that is not UTF-8 still gets its files beside it.
    std::string stem = video.filename().native();
    // Just the last extension goes: talk.v2.mp4 gives talk.v2.srt. A dot in first place belongs to
    // the name, so .mp4 gives .mp4.srt.
    const std::size_t dot = stem.rfind('.');
    if (dot != std::string::npos && dot != 0) stem.resize(dot);
    return video.parent_path() / (stem + "." + std::string(suffix));
}

// Rounding to milliseconds comes before the split into fields, so a carry reaches them all:
// 59.9996 s becomes 60000 ms and prints as 00:01:00,000, not with a seconds field of 60. Hours may
// grow past two digits.
std::string cue_time(double seconds, char separator) {
    const std::uint64_t ms = round_count(seconds * 1000.0);
    const std::uint64_t s = ms / 1000;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02llu:%02u:%02u%c%03u", static_cast<unsigned long long>(s / 3600),
                  static_cast<unsigned>(s / 60 % 60), static_cast<unsigned>(s % 60), separator,
                  static_cast<unsigned>(ms % 1000));
    return buf;
}

// Fractions are cut off, and hours appear from 3600 s on: 75.9 gives 1:15, 3661 gives 1:01:01.
std::string chapter_time(double seconds) {
    const std::uint64_t s = whole_seconds(seconds);
    char buf[64];
    if (s < 3600)
        std::snprintf(buf, sizeof buf, "%u:%02u", static_cast<unsigned>(s / 60), static_cast<unsigned>(s % 60));
    else
        std::snprintf(buf, sizeof buf, "%llu:%02u:%02u", static_cast<unsigned long long>(s / 3600),
                      static_cast<unsigned>(s / 60 % 60), static_cast<unsigned>(s % 60));
    return buf;
}

// Splits a long text once, at the space nearest its middle. Length is counted in code points, not
// bytes, so accented letters don't bring the break forward. With a single break, a very long text
// can still have lines over 42 characters.
std::string break_cue_line(std::string_view text) {
    const std::u32string chars = quorin::utf8_decode(text);
    if (chars.size() <= 42) return std::string(text);
    const std::size_t h = chars.size() / 2;
    // The text's length stands for "no space found yet", as no index can reach it.
    std::size_t best = chars.size();
    std::size_t best_distance = 0;
    for (std::size_t k = 0; k < chars.size(); ++k) {
        if (chars[k] != U' ') continue;
        // The indices are unsigned, so the smaller is subtracted from the larger. On a tie the
        // earlier space wins: in 50 characters with spaces at 22 and 28, both are 3 from 25 and
        // the break goes to 22.
        const std::size_t d = k > h ? k - h : h - k;
        if (best == chars.size() || d < best_distance) best = k, best_distance = d;
    }
    if (best == chars.size()) return std::string(text);
    std::string out;
    for (std::size_t k = 0; k < chars.size(); ++k) quorin::utf8_append(out, k == best ? U'\n' : chars[k]);
    return out;
}

Status write_side_files(const Recording& rec, const std::filesystem::path& video, JsonValue& result) {
    // A rate of zero would divide by zero; it is treated as one frame per second.
    const double fps = rec.fps == 0 ? 1.0 : static_cast<double>(rec.fps);
    auto seconds = [&](std::uint64_t frame) { return static_cast<double>(frame) / fps; };

    // Narration takes precedence: once there are narration cues, captions are not used for the
    // subtitles, so the two never overlap there.
    const bool from_narration = !rec.narration_cues.empty();
    std::vector<Cue> cues;
    if (from_narration) {
        for (const auto& c : rec.narration_cues)
            if (!c.text.empty()) cues.push_back({c.text, seconds(c.first), seconds(c.last)});
    } else {
        for (const auto& c : rec.caption_cues)
            if (!c.text.empty()) cues.push_back({c.text, seconds(c.first), seconds(c.end)});
    }

    if (!cues.empty()) {
        const auto entries = subtitle_entries(cues);
        std::string srt, vtt = "WEBVTT\n\n";
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // SRT entries carry a number counted from 1; the WebVTT text has its header instead
            // and leaves the numbers out.
            srt += std::to_string(i + 1) + "\n" + cue_block(entries[i], ',');
            vtt += cue_block(entries[i], '.');
        }
        const auto srt_path = side_file_path(video, "srt"), vtt_path = side_file_path(video, "vtt");
        // Both files must be written before the member is added, so the result never names
        // subtitles that failed.
        if (auto st = write_side_file(srt_path, srt); !st) return st;
        if (auto st = write_side_file(vtt_path, vtt); !st) return st;
        JsonValue subtitles = JsonValue::object();
        subtitles.add("srt", JsonValue::string(path_text(srt_path)));
        subtitles.add("vtt", JsonValue::string(path_text(vtt_path)));
        // Counts the texts that went in, not the numbered entries subtitle_entries made of them.
        subtitles.add("cues", JsonValue::number(static_cast<std::uint64_t>(cues.size())));
        subtitles.add("from", JsonValue::string(from_narration ? "narration" : "captions"));
        result.add("subtitles", std::move(subtitles));
    }

    if (!rec.chapters.empty()) {
        std::string text;
        JsonValue list = JsonValue::array();
        for (const auto& ch : rec.chapters) {
            const double start = seconds(ch.frame);
            text += chapter_time(start) + " " + ch.title + "\n";
            JsonValue item = JsonValue::object();
            item.add("seconds", JsonValue::number_text(millisecond_text(start)));
            item.add("time", JsonValue::string(chapter_time(start)));
            item.add("title", JsonValue::string(ch.title));
            list.push(std::move(item));
        }
        JsonValue problems = JsonValue::array();
        // Compared in whole seconds, as the list shows them: at 30 fps a first chapter at frame 27
        // starts at 0.9 s, prints as 0:00 and passes. Problems are merely reported; the chapter
        // file is written regardless.
        if (whole_seconds(seconds(rec.chapters.front().frame)) > 0)
            problems.push(JsonValue::string("the first chapter starts at " +
                                            chapter_time(seconds(rec.chapters.front().frame)) + ", not 0:00"));
        if (rec.chapters.size() < 3)
            problems.push(JsonValue::string(std::to_string(rec.chapters.size()) +
                                            " chapters; YouTube shows chapters from three"));
        // A chapter lasts until the next one starts, the last until the frames written end.
        // Lengths come from the rounded-down times: 5.9 s to 15.0 s counts as 15 - 5 = 10 and
        // passes, 5.0 s to 14.9 s counts as 9 and is reported.
        for (std::size_t i = 0; i < rec.chapters.size(); ++i) {
            const double start = seconds(rec.chapters[i].frame);
            const double end =
                i + 1 < rec.chapters.size() ? seconds(rec.chapters[i + 1].frame) : seconds(rec.frames_written);
            // Signed: a chapter marked after the video's last frame has a negative length.
            const auto length =
                static_cast<long double>(whole_seconds(end)) - static_cast<long double>(whole_seconds(start));
            if (length < 10) problems.push(JsonValue::string("\"" + rec.chapters[i].title + "\" is shorter than 10 s"));
        }
        const auto path = side_file_path(video, "chapters.txt");
        if (auto st = write_side_file(path, text); !st) return st;
        JsonValue chapters = JsonValue::object();
        chapters.add("file", JsonValue::string(path_text(path)));
        chapters.add("list", std::move(list));
        // Has to be read before the next line moves the problems away.
        chapters.add("youtube_ok", JsonValue::boolean(problems.size() == 0));
        chapters.add("problems", std::move(problems));
        result.add("chapters", std::move(chapters));
    }

    if (!rec.narration_cues.empty()) {
        std::string text;
        for (const auto& c : rec.narration_cues) {
            // Cues with an empty text are listed here and counted in "texts", although the
            // subtitles leave them out.
            text += "[" + chapter_time(seconds(c.first)) + " - " + chapter_time(seconds(c.last)) + "] " + c.text + "\n";
            const std::string spoken = apply_pronunciations(rec.narration.pronunciations, c.text);
            // The second line appears just where the pronunciations changed the text, showing what
            // the voice was given beside what was written.
            if (spoken != c.text) text += "    spoken: " + spoken + "\n";
        }
        const auto path = side_file_path(video, "narration.txt");
        if (auto st = write_side_file(path, text); !st) return st;
        const auto texts = static_cast<std::uint64_t>(rec.narration_cues.size());
        const auto spoken = static_cast<std::uint64_t>(rec.clips.size());
        JsonValue narration = JsonValue::object();
        narration.add("texts", JsonValue::number(texts));
        narration.add("script", JsonValue::string(path_text(path)));
        narration.add("spoken", JsonValue::number(spoken));
        narration.add("voice", spoken > 0 ? JsonValue::string(rec.narration.voice_name) : JsonValue::null());
        if (rec.unspoken > 0)
            narration.add("note", JsonValue::string(rec.narration.reason.value_or("no text-to-speech program") + ": " +
                                                    std::to_string(rec.unspoken) + " of " + std::to_string(texts) +
                                                    " texts were not spoken (their time is estimated from the words); "
                                                    "the subtitles and the narration script are written"));
        result.add("narration", std::move(narration));
    }
    return done();
}

// Fills all three members; a default FinishHooks leaves them empty.
FinishHooks finish_hooks() {
    FinishHooks hooks;
    hooks.side_files = write_side_files;
    hooks.narration_track = write_narration_track;
    hooks.mix = mix_narration;
    return hooks;
}

}  // namespace kalvor::recording
