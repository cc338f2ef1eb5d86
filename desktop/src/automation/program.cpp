/*
 * Turns the command line into one run of the program and returns its exit status. run_program
 * answers the modes that need no window, then lets build_launch_options read the remaining options
 * and hands the result to the launch_window hook. Scripts, --control, --do and --screenshot all
 * end up as a StartPlan mode inside those options, so the window is opened the same way for each
 * of them. EXIT_STATUS carries the outcome of an automated run back here once the window has
 * closed.
 */
#include "automation/program.hpp"

#include <filesystem>

#include "app/command_line.hpp"
#include "app/files.hpp"
#include "automation/text.hpp"
#include "base/textspan.hpp"

namespace kalvor {

// Read by run_program after launch_window has returned. It stays 0 unless a scripted plan runs, so
// a window used by hand or through --control exits with 0.
std::atomic<std::int32_t> EXIT_STATUS{0};

namespace {

using app::has_flag;
using app::option_value;
using app::option_values;
using Args = std::vector<std::string>;

std::string folder_of(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

// No hold of its own, so the run's hold applies, and with the wait after the action switched on.
Step default_step(Action action) { return Step{std::move(action), std::nullopt, true}; }

}  // namespace

std::optional<std::pair<float, float>> read_window_size(std::string_view text) {
    // The first x of either case splits the text: "1280x720" gives 1280 and 720, and so does "1280
    // X 720" once the sides are trimmed.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    const std::optional<float> w = read_float(quorin::trim_unicode_white_space(text.substr(0, x)));
    const std::optional<float> h = read_float(quorin::trim_unicode_white_space(text.substr(x + 1)));
    if (!w || !h) return std::nullopt;
    return std::pair{*w, *h};
}

std::optional<float> read_window_scale(std::string_view text) {
    const std::optional<float> s = read_float(text);
    // The range test is negated as a whole so that NaN, which fails both comparisons, is refused
    // as well.
    if (!s || !(*s >= kMinScale && *s <= kMaxScale)) return std::nullopt;
    return s;
}

std::uint32_t read_frame_rate(const std::optional<std::string>& text) {
    const std::optional<std::uint64_t> fps = text ? read_unsigned(*text) : std::nullopt;
    // Compared as 64 bits before the cast, so a huge number cannot wrap into the range: 60 stays
    // 60, while 0, 121 and missing text give 30.
    return fps && *fps >= 1 && *fps <= 120 ? static_cast<std::uint32_t>(*fps) : 30;
}

LaunchBuild build_launch_options(const Args& args, const ProgramHooks& hooks, std::FILE* err) {
    LaunchOptions options;
    const std::optional<std::string> script_file = option_value(args, "--script");
    const bool control = has_flag(args, "--control");
    const std::optional<std::string> screenshot = option_value(args, "--screenshot");
    const std::optional<std::string> sentence = option_value(args, "--do");
    const bool plan_only = has_flag(args, "--plan");
    const std::optional<std::string> fps_text = option_value(args, "--fps");
    std::optional<RecordSettings> record;
    if (const std::optional<std::string> file = option_value(args, "--record")) {
        // --fps and --frames are used only together with --record, as they only end up in its
        // settings.
        record = RecordSettings{*file, read_frame_rate(fps_text), 1.2f, true, has_flag(args, "--frames")};
    }

    const std::optional<std::string> size_text = option_value(args, "--size");
    const std::optional<std::string> scale_text = option_value(args, "--scale");
    // A size or scale that cannot be read counts as not given, without a message; a value in the
    // script then stands.
    std::optional<std::pair<float, float>> size = size_text ? read_window_size(*size_text) : std::nullopt;
    std::optional<float> scale = scale_text ? read_window_scale(*scale_text) : std::nullopt;
    std::optional<std::string> theme = option_value(args, "--theme");
    std::optional<std::string> renderer = option_value(args, "--renderer");
    const std::string out = option_value(args, "--out").value_or(".");

    // The first of --script, --control, --do and --screenshot that is present decides the mode.
    // Beside a script the other three are not looked at.
    if (script_file) {
        // Read as given, so that a pipe (`--script <(...)`, /dev/stdin) serves as a file does; the
        // bytes go to the JSON reader as they are.
        Result<std::string> text = app::read_utf8_file(*script_file, {.max_bytes = kMaxScriptFile, .streams = true});
        if (!text) {
            std::fprintf(err, "could not read the script %s: %s\n", script_file->c_str(), text.error().message.c_str());
            return {std::nullopt, 2};
        }
        Result<Script> loaded = load_script(*text);
        if (!loaded) {
            std::fprintf(err, "%s: %s\n", script_file->c_str(), loaded.error().message.c_str());
            return {std::nullopt, 2};
        }
        Script script = std::move(*loaded);
        if (hooks.read_narration) {
            if (std::optional<std::string> message =
                    hooks.read_narration(script.narration, folder_of(*script_file), out, options)) {
                std::fprintf(err, "%s: narration: %s\n", script_file->c_str(), message->c_str());
                return {std::nullopt, 2};
            }
        }
        // The command line's file replaces the script's. Its frame rate does so only when --fps
        // was given, since record->fps is 30 without it and would overwrite the script's choice.
        // --frames can switch the frames on but not off.
        if (record) {
            if (script.record) {
                script.record->file = record->file;
                if (fps_text) script.record->fps = record->fps;
                if (record->frames) script.record->frames = true;
            } else {
                script.record = record;
            }
        }
        // From here on each setting is merged both ways: the command line overrides the script,
        // then the local takes the merged value. The script in the plan and the options returned
        // at the end thus agree. This has to be done before the script is moved away.
        if (size) {
            script.size = WindowSize{size->first, size->second};
        } else if (script.size) {
            size = std::pair{script.size->width, script.size->height};
        }
        if (scale) script.scale = scale;
        scale = script.scale;
        if (theme) script.theme = theme;
        theme = script.theme;
        if (renderer) script.renderer = renderer;
        renderer = script.renderer;
        options.plan.mode = StartPlan::Scripted{std::move(script), out};
    } else if (control) {
        options.plan.mode = StartPlan::Control{out};
    } else if (sentence) {
        Script script;
        // With --plan the intent is interpreted but not run, and neither a screenshot nor a
        // recording is added. Otherwise the screenshot still follows the sentence's own steps,
        // because the runner takes those from a queue that goes before the plan.
        script.steps.push_back(default_step(Action::Intent{*sentence, !plan_only}));
        if (!plan_only) {
            if (screenshot) script.steps.push_back(default_step(Action::Screenshot{*screenshot, std::nullopt}));
            script.record = record;
        }
        options.plan.mode = StartPlan::Scripted{std::move(script), out};
    } else if (screenshot) {
        Script script;
        script.steps.push_back(default_step(Action::Screenshot{*screenshot, std::nullopt}));
        // The folder is "." here, so a relative screenshot path starts at the working directory
        // whatever --out says.
        options.plan.mode = StartPlan::Scripted{std::move(script), "."};
    }

    options.open = option_value(args, "--open");
    options.ask = option_value(args, "--ask");
    if (const std::optional<std::string> enlarge = option_value(args, "--enlarge"))
        options.enlarge = read_unsigned(*enlarge);
    options.theme = std::move(theme);
    options.renderer = std::move(renderer);
    options.scale = scale;
    options.size = size;
    return {std::move(options), 0};
}

int run_program(const Args& args, const ProgramHooks& hooks, std::FILE* out, std::FILE* err) {
    if (has_flag(args, "-V") || has_flag(args, "--version")) {
        std::fputs(app::version_line().c_str(), out);
        return 0;
    }
    if (has_flag(args, "-h") || has_flag(args, "--help")) {
        std::fputs(app::usage_text().c_str(), out);
        return 0;
    }
    if (has_flag(args, "--selftest")) return hooks.run_self_test();
    if (const std::optional<std::string> course = option_value(args, "--course")) {
        return hooks.run_course(CourseRequest{*course, option_value(args, "--out").value_or("course"),
                                              option_values(args, "--only"), has_flag(args, "--headless")});
    }

    const bool automated = option_value(args, "--script") || has_flag(args, "--control") ||
                           option_value(args, "--screenshot") || option_value(args, "--do");
    // Comes before the options are built, because a script given as a pipe can be read only once
    // and must be left for the relaunched process.
    if (automated && has_flag(args, "--headless")) hooks.relaunch_headless(args);

    hooks.install_panic_hook();

    LaunchBuild build = build_launch_options(args, hooks, err);
    if (!build.options) return build.status;

    // The hook keeps control until the window has closed, so buffered output is sent out first.
    std::fflush(out);
    if (const std::optional<std::string> error = hooks.launch_window(*build.options)) {
        hooks.append_log("the window could not open: " + *error);
        std::fprintf(err, "KALVOR could not open its window: %s\n", error->c_str());
        return 1;
    }
    return EXIT_STATUS.load();
}

}  // namespace kalvor
