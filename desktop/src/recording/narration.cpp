/*
 * Turns a narration text into speech and places it on the recording's timeline. narrate_step
 * applies the pronunciations and asks speak_text for the clip, which comes from the cache or from
 * a run of the text-to-speech program. It then writes frames until the previous narration and
 * caption are over, and adds the cue, the clip and the caption at the current frame. Without a
 * program the step still takes time, estimated from the word count, and the video stays silent
 * there. The Recording carries the state between steps: frames_written is the present,
 * narration_mark the end of the latest narration.
 */
#include "recording/narration.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>

#include "app/files.hpp"
#include "app/processes.hpp"
#include "automation/pronunciations.hpp"
#include "automation/text.hpp"
#include "base/textspan.hpp"
#include "base/utf8.hpp"
#include "recording/captions.hpp"
#include "recording/ffmpeg.hpp"
#include "recording/subtitles.hpp"
#include "recording/text_util.hpp"

namespace kalvor::recording {

using quorin::JsonValue;

namespace {

// Speech of a narration text: minutes of audio at the most, a few megabytes a minute.
constexpr std::size_t kMaxSpeechFile = std::size_t{256} << 20;

// Fresh output and cached entries are both read through here, so one size limit holds for both.
Result<std::string> read_speech_bytes(const std::filesystem::path& path) {
    return app::read_file(path, {kMaxSpeechFile, false});
}

// The span borrows the string's bytes, so the string must outlive it.
std::span<const std::uint8_t> as_bytes(const std::string& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
    // The search goes on behind the inserted text, so a replacement that itself contains the
    // pattern is not replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The default folder lies in a folder every user can write to: it must be a real folder of this
// user that nobody else can write into, or another user could plant the speech of any text.
Status check_private_folder(const std::filesystem::path& folder) {
    struct stat st;
    // lstat looks at the name itself, so a symbolic link fails the folder test below even when it
    // points at a proper folder.
    if (::lstat(folder.c_str(), &st) != 0) return Failure{app::system_error_text(errno)};
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return Failure{"it is not a private folder of this user"};
    return done();
}

Status make_cache_folder(const std::filesystem::path& folder, bool private_cache) {
    if (private_cache) {
        // An existing folder is no error here, because the check that follows judges a new and an
        // old one alike. mkdir makes one level, so the parent must exist.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return Failure{"could not make " + path_text(folder) + ": " + app::system_error_text(errno)};
        if (auto st = check_private_folder(folder); !st)
            return Failure{"could not make " + path_text(folder) + ": " + st.error().message};
        return done();
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return Failure{"could not make " + path_text(folder) + ": " + ec.message()};
    return done();
}

// Runs the program with the text on its standard input, within its time limit. The part file
// lies in a fresh folder of its own, so that two runs sharing the cache never write into one
// file and no link planted at the name is followed; it becomes a cache entry only when the
// program succeeded and the file reads as speech. The folder goes whatever the outcome.
Result<SpeechWav> run_speech_program(const std::vector<std::string>& command, const std::filesystem::path& cache,
                                     const std::string& digest, std::string_view spoken,
                                     std::chrono::milliseconds limit) {
    const std::filesystem::path entry = cache / (digest + ".wav");
    std::string tmpl = (cache / (digest + ".XXXXXX")).native();
    // mkdtemp writes the name it chose into tmpl, so from here on tmpl is the real folder.
    if (::mkdtemp(tmpl.data()) == nullptr)
        return Failure{"could not make " + lossy_utf8(tmpl) + ": " + app::system_error_text(errno)};
    struct RemoveFolder {
        std::filesystem::path folder;
        ~RemoveFolder() {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        }
    } remove_folder{tmpl};
    const std::filesystem::path part = std::filesystem::path(tmpl) / (digest + ".part.wav");

    std::vector<std::string> args{command.front()};
    // "{wav}" is filled in here and not earlier, because the path differs from run to run; the
    // digest was taken over the command with the placeholder still in it. The program's own name
    // is passed on unchanged.
    for (std::size_t i = 1; i < command.size(); ++i) args.push_back(replace_all(command[i], "{wav}", path_text(part)));
    std::string input(spoken);
    input += '\n';
    app::WaitOptions wait;
    wait.limit = limit;
    wait.input = input;
    auto ran = app::run_program(args, {app::Stdio::Pipe, app::Stdio::Null, app::Stdio::Pipe}, wait);
    if (!ran)
        return Failure{"could not start the text-to-speech program " + lossy_utf8(command.front()) + ": " +
                       ran.error().message};
    // A run that was cut short is told apart before the exit status is looked at, so the message
    // names the real cause and not just a failed program.
    if (ran->timed_out)
        return Failure{"the text-to-speech program did not finish within " +
                       plain_number(static_cast<double>(limit.count()) / 1000.0) + " s and was stopped"};
    if (ran->stopped_by != 0)
        return Failure{"the text-to-speech program was stopped (" + app::signal_name(ran->stopped_by) + ")"};
    if (ran->input_error != 0)
        return Failure{"the text-to-speech program did not take the text: " + app::system_error_text(ran->input_error)};
    struct stat st;
    // A successful exit does not prove that a file was written, so its presence is tested as well.
    // The last line of the error output serves as the reason.
    if (!ran->status.success() || ::stat(part.c_str(), &st) != 0) {
        std::string reason = last_line(lossy_utf8(ran->err));
        if (reason.empty() && ran->status.success()) reason = "it wrote no file";
        return Failure{"the text-to-speech program failed (" + ran->status.text() + "): " + reason};
    }
    auto bytes = read_speech_bytes(part);
    if (!bytes) return Failure{"could not read what the text-to-speech program wrote: " + bytes.error().message};
    auto wav = parse_speech_wav(as_bytes(*bytes));
    if (!wav) return Failure{"the text-to-speech program wrote no usable speech: " + wav.error().message};
    // The part file lies below the cache folder, so the rename normally stays on one file system
    // and swaps the entry in at once: another run sees the whole file or none. An entry already
    // there, perhaps from a parallel run, is replaced.
    if (::rename(part.c_str(), entry.c_str()) != 0)
        return Failure{"could not keep " + path_text(entry) + ": " + app::system_error_text(errno)};
    return wav;
}

std::string seconds_text(float t) {
    // Rounds to milliseconds, in double so that float noise does not show: 2.3456 becomes "2.346".
    // A whole number gets ".0", so 2 reads "2.0".
    const double ms = std::round(static_cast<double>(t) * 1000.0);
    std::string text = plain_number(ms / 1000.0);
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";
    return text;
}

}  // namespace

Result<SpeechWav> read_speech_wav(const std::filesystem::path& path) {
    auto bytes = read_speech_bytes(path);
    if (!bytes) return Failure{"could not read " + path_text(path) + ": " + bytes.error().message};
    auto wav = parse_speech_wav(as_bytes(*bytes));
    if (!wav) return Failure{path_text(path) + ": " + wav.error().message};
    return wav;
}

// A 64-bit FNV-1a hash over the command and the text, written as 16 hex digits. The byte 1 between
// the parts keeps {"a", "bc"} and {"ab", "c"} apart. A changed argument or pronunciation gives a
// new name, so old speech is not reused for it.
std::string speech_digest(const std::vector<std::string>& command, std::string_view spoken) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    auto eat = [&h](std::string_view bytes) {
        for (unsigned char c : bytes) {
            h ^= c;
            h *= 0x100000001b3ull;
        }
    };
    for (std::size_t i = 0; i < command.size(); ++i) {
        if (i > 0) eat("\x01");
        eat(command[i]);
    }
    eat("\x01");
    eat(spoken);
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

std::filesystem::path speech_cache_folder(const NarrationSettings& settings) {
    if (settings.cache) return *settings.cache;
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset; otherwise the cache would be a relative path in the current
    // folder.
    return std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / "kalvor-tts-cache";
}

Result<SpeechWav> speak_text(const std::vector<std::string>& command, const std::filesystem::path& cache,
                             bool private_cache, std::string_view spoken, std::chrono::milliseconds limit) {
    const std::string digest = speech_digest(command, spoken);
    if (auto st = make_cache_folder(cache, private_cache); !st) return Failure{st.error().message};
    const std::filesystem::path entry = cache / (digest + ".wav");
    struct stat st;
    if (::lstat(entry.c_str(), &st) == 0) {
        auto cached = read_speech_wav(entry);
        if (cached) return cached;
        // An entry that does not read as speech (left by an older version, or damaged) is not
        // kept: the text is spoken again.
        if (::unlink(entry.c_str()) != 0) return cached;
    }
    return run_speech_program(command, cache, digest, spoken, limit);
}

std::size_t count_words(std::string_view text) {
    std::size_t words = 0;
    bool in_word = false;
    for (std::size_t i = 0; i < text.size();) {
        const quorin::Utf8Char c = quorin::utf8_char_at(text, i);
        // A length of zero still moves on by one byte, or the loop would not end.
        i += c.len ? c.len : 1;
        const bool white = is_white_space(c.cp);
        if (!white && !in_word) ++words;
        in_word = !white;
    }
    return words;
}

Result<JsonValue> narrate_step(Recording* rec, const NarrationSettings& settings, NarrationRun& run,
                               std::string_view text, const std::optional<std::string>& caption, bool wait) {
    if (auto st = refuse_nul("the narration text", text); !st) return Failure{st.error().message};
    if (caption)
        if (auto st = refuse_nul("the caption", *caption); !st) return Failure{st.error().message};
    std::optional<SpeechWav> clip;
    // Speech is made before the recording is touched, so a failing program leaves no extra frames,
    // cue or caption behind.
    if (settings.command && !settings.command->empty()) {
        const std::string spoken = apply_pronunciations(settings.pronunciations, text);
        auto wav =
            speak_text(*settings.command, speech_cache_folder(settings), !settings.cache, spoken, settings.time_limit);
        if (!wav) return Failure{wav.error().message};
        // Silence is trimmed from the copy in memory; the cached file keeps what the program
        // wrote.
        clip = SpeechWav{trim_silence(wav->samples, wav->rate), wav->rate};
    }
    if (!rec) return Failure{"nothing is being recorded"};

    // Narrations do not overlap: frames are written until the last one, with its pad, and a
    // caption still showing have ended. A step that did not wait is caught up with here.
    while (rec->frames_written < rec->narration_mark || (rec->caption && rec->frames_written < rec->caption->end))
        if (auto st = write_frame(*rec); !st) return Failure{st.error().message};

    float d;
    if (clip) {
        d = static_cast<float>(clip->samples.size()) / static_cast<float>(clip->rate ? clip->rate : 1);
    } else {
        // Silent steps are timed at 2.5 words a second, with a floor of 0.8 s: ten words take 4 s,
        // while one word would take 0.4 s and gets 0.8.
        d = std::max(0.8f, static_cast<float>(count_words(text)) / 2.5f);
        ++rec->unspoken;
    }
    const float pad = rec->narration.pad;
    const float t = d + pad;
    const std::uint64_t now = rec->frames_written;
    // The mark covers speech and full pad, but the cue keeps at most 0.3 s of the pad. With d 2.0,
    // pad 0.5 and 30 frames a second that is about 75 frames against 69. At least one frame is
    // taken, so a cue is not empty.
    rec->narration_mark = now + std::max<std::uint64_t>(1, frame_count(t, rec->fps));
    rec->narration_cues.push_back(
        NarrationCue{now, now + std::max<std::uint64_t>(1, frame_count(std::min(pad, 0.3f) + d, rec->fps)),
                     std::string(quorin::trim_unicode_white_space(text))});
    if (clip) rec->clips.push_back(NarrationClip{now, std::move(clip->samples), clip->rate});

    if (caption && !quorin::trim_unicode_white_space(*caption).empty())
        if (auto st = show_caption(*rec, *caption, t); !st) return Failure{st.error().message};
    // Without waiting, the mark stays ahead of the frames written, and later steps play out while
    // the speech runs.
    if (wait)
        while (rec->frames_written < rec->narration_mark)
            if (auto st = write_frame(*rec); !st) return Failure{st.error().message};

    JsonValue result = JsonValue::object();
    result.add("seconds", JsonValue::number_text(seconds_text(t)));
    // The samples were moved out above, but the optional itself is still filled, so it still tells
    // whether there was speech.
    result.add("spoken", JsonValue::boolean(static_cast<bool>(clip)));
    if (!clip) {
        const std::string reason = settings.reason.value_or("no text-to-speech program");
        result.add("note",
                   JsonValue::string(reason + ": the video stays silent here; the text goes into the subtitles and the "
                                              "narration script"));
        // The note goes into each silent step's result, the warning out once per run; the flag
        // lives in the caller's NarrationRun, which must be the same object for all steps of a
        // run.
        if (!run.warned) {
            const std::string line =
                "narration: " + reason + "; the video is made silent, with subtitles and a narration script\n";
            if (run.warn)
                run.warn(line);
            else
                std::cerr << line << std::flush;
            run.warned = true;
        }
    }
    return result;
}

}  // namespace kalvor::recording
