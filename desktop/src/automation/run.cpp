/*
 * Drives the window through a plan or through lines of control input, a little further with each
 * call of run_automation_step. The run's phase is the state machine: take_step starts a step and
 * usually leaves a phase to wait in, later calls move it on, and write_step_report prints the
 * step's JSON line and makes the run Ready for the next one. A wait carries an AfterIdle that says
 * what follows, and some of these need a picture of the window first. An active recording adds
 * typing, pointer movement and held pictures in between. finish_automation stops the recording and
 * closes the window.
 */
#include "automation/run.hpp"

#include <cmath>
#include <system_error>

#include "app/figure_pictures.hpp"
#include "app/files.hpp"
#include "app/page.hpp"
#include "app/renderer.hpp"
#include "automation/executor.hpp"
#include "automation/regions.hpp"
#include "automation/screen_state.hpp"
#include "automation/text.hpp"
#include "base/textspan.hpp"

namespace kalvor {

using quorin::JsonValue;

namespace {

using namespace std::chrono_literals;

constexpr auto kSettle = 120ms;
constexpr std::uint32_t kSettleFrames = 6;
constexpr auto kIdleLimit = 120s;
constexpr auto kPictureLimit = 20s;
constexpr auto kResizeLimit = 10s;
constexpr std::uint32_t kResizeFrames = 600;
constexpr auto kControlPoll = 50ms;

std::mutex& output_lock() {
    static std::mutex m;
    return m;
}

void write_line(std::FILE* out, const JsonValue& value) {
    std::string line = quorin::json_write(value);
    line += '\n';
    // The line is built before the lock is taken, then written and flushed under it, so lines from
    // several threads cannot mix and a reader at the other end gets each one at once.
    std::lock_guard lock(output_lock());
    std::fwrite(line.data(), 1, line.size(), out);
    std::fflush(out);
}

bool recording(const AutomationRun& run) { return run.recording_active(); }

// Replaces the phase, so the caller should return without setting another. One time marks the
// start of the whole wait, the other the start of the current idle stretch, and both begin now.
// With settle off the wait ends at its next check, whether the window is idle or not.
void wait_idle_then(AutomationRun& run, AfterIdle then, bool settle = true) {
    auto now = RunClock::now();
    run.phase.state = RunPhase::WaitingForIdle{std::move(then), now, now, 0, settle};
}

// While recording, the window's picture is held in the video once it has settled.
void finish_step(AutomationRun& run, bool wait, std::optional<JsonValue> result, float hold) {
    // A step's own choice not to wait counts only outside a recording; a held picture always gets
    // the full wait.
    if (recording(run))
        wait_idle_then(run, AfterIdle{AfterIdle::ShowAndHold{std::move(result), nullptr, hold}}, true);
    else
        wait_idle_then(run, AfterIdle{AfterIdle::Report{std::move(result)}}, wait);
}

// Fails the step on an error; true when it went well.
template <typename T>
bool report_failure(AutomationRun& run, app::App& app, app::Shell& shell, const Result<T>& result) {
    if (result) return true;
    // The report also sets the next phase or ends the run, so a caller that gets false must return
    // at once.
    write_step_report(run, app, shell, Failure{result.error().message});
    return false;
}

std::string renderer_command_name(const app::App& app) {
    // As long as the app has no renderer set, the one from app::started_renderer is named.
    app::RendererId id = app.renderer != app::RendererId::None ? app.renderer : app::started_renderer();
    std::string_view name = app::renderer_short_name(id);
    return name.empty() ? "none" : std::string(name);
}

Result<std::optional<JsonValue>> save_screenshot(const app::App& app, app::Shell& shell,
                                                 const AfterIdle::SaveScreenshot& s, const app::RgbaImage& picture) {
    auto image = picture_to_rgba(picture);
    if (!image) return Failure{image.error().message};
    RgbaImage kept = std::move(*image);
    // The region is resolved against the size of this picture, so the rectangle stays within the
    // bytes that are cut.
    if (s.region) {
        auto rect =
            region_pixels(*s.region, app.previous_screen.regions, kept.width, kept.height, shell.pixels_per_point());
        if (!rect) return Failure{rect.error().message};
        kept = crop_image(kept, *rect);
    }
    auto written = write_png(s.path, kept);
    if (!written) return Failure{"could not save " + s.path.string() + ": " + written.error().message};
    JsonValue r = JsonValue::object();
    r.add("file", JsonValue::string(s.path.string()));
    r.add("width", JsonValue::number(static_cast<std::uint64_t>(kept.width)));
    r.add("height", JsonValue::number(static_cast<std::uint64_t>(kept.height)));
    r.add("renderer", JsonValue::string(renderer_command_name(app)));
    return std::optional<JsonValue>(std::move(r));
}

void write_state(AutomationRun& run, app::App& app, app::Shell& shell, const AfterIdle::WriteState& w) {
    JsonValue state = screen_state(app, shell);
    JsonValue result = JsonValue::object();
    if (!w.file) {
        result.add("state", std::move(state));
    } else {
        // With a file, the result names it and does not carry the state, and success is reported
        // only after the file has been replaced.
        auto written = app::replace_file(*w.file, quorin::json_write_pretty(state) + "\n");
        if (!written) {
            write_step_report(run, app, shell, Failure{could_not_write(*w.file, written.error().message)});
            return;
        }
        result.add("file", JsonValue::string(w.file->string()));
    }
    write_step_report(run, app, shell, std::optional<JsonValue>(std::move(result)));
}

void interpret(AutomationRun& run, app::App& app, app::Shell& shell, const AfterIdle::Interpret& it) {
    const auto& hook = runner_hooks().interpret;
    if (!hook) {
        write_step_report(run, app, shell, Failure{"sentences are not available in this build"});
        return;
    }
    // The sentence is read against the screen as it is now, which is why an intent goes through an
    // idle wait first.
    auto plan = hook(it.sentence, screen_state(app, shell));
    if (!plan) {
        write_step_report(run, app, shell, Failure{plan.error().message});
        return;
    }
    JsonValue result = JsonValue::object();
    JsonValue lines = JsonValue::array();
    for (const std::string& line : action_lines(plan->first)) lines.push(JsonValue::string(line));
    result.add("plan", std::move(lines));
    result.add("runs", JsonValue::boolean(it.run));
    if (plan->second) result.add("say", JsonValue::string(*plan->second));
    // Pushed from last to first, so that A, B, C stand in that order at the front of the queue,
    // ahead of anything already pending. The lines for the report were made above because the
    // actions are moved away here.
    if (it.run)
        for (auto a = plan->first.rbegin(); a != plan->first.rend(); ++a)
            run.pending.push_front(Step{std::move(*a), std::nullopt, true});
    write_step_report(run, app, shell, std::optional<JsonValue>(std::move(result)));
}

// What a wait leads to, once the window is idle (or the wait gave up).
void after_idle(AutomationRun& run, app::App& app, app::Shell& shell, AfterIdle then, bool timed_out) {
    if (auto* r = std::get_if<AfterIdle::Report>(&then.kind)) {
        // Only a plain report turns the timeout into a failure. The other kinds go on with the
        // window as it stands.
        if (timed_out)
            write_step_report(run, app, shell, Failure{"the window did not become idle within 120 s"});
        else
            write_step_report(run, app, shell, std::move(r->value));
        return;
    }
    if (auto* w = std::get_if<AfterIdle::WriteState>(&then.kind)) return write_state(run, app, shell, *w);
    if (auto* i = std::get_if<AfterIdle::Interpret>(&then.kind)) return interpret(run, app, shell, *i);
    // What is left needs a picture of the window. The last field starts as false, so the request
    // goes out at the next call.
    run.phase.state = RunPhase::AwaitingPicture{std::move(then), RunClock::now(), false};
}

void on_picture(AutomationRun& run, app::App& app, app::Shell& shell, AfterIdle then, const app::RgbaImage& picture) {
    // Handled before the conversion below, because save_screenshot converts the picture itself and
    // returns its own error.
    if (auto* s = std::get_if<AfterIdle::SaveScreenshot>(&then.kind)) {
        write_step_report(run, app, shell, save_screenshot(app, shell, *s, picture));
        return;
    }
    auto image = picture_to_rgba(picture);
    if (!image) {
        write_step_report(run, app, shell, Failure{image.error().message});
        return;
    }
    if (auto* start = std::get_if<AfterIdle::StartRecording>(&then.kind)) {
        if (!run.recording) {
            write_step_report(run, app, shell, Failure{"recording is not available in this build"});
            return;
        }
        auto result = run.recording->start(start->path, start->fps, run.recording_options, app.dark, *image);
        if (!result)
            write_step_report(run, app, shell, Failure{result.error().message});
        else
            write_step_report(run, app, shell, std::optional<JsonValue>(std::move(*result)));
        return;
    }
    // By now the wait must be a ShowAndHold; std::get throws for another kind.
    auto& show = std::get<AfterIdle::ShowAndHold>(then.kind);
    if (recording(run) && !report_failure(run, app, shell, run.recording->show_and_hold(*image, app.dark, show.hold)))
        return;
    // With a resume phase the step is not over: typing goes on with its next prefix, and a "set"
    // that was put back is taken again. Without one, the held picture was the step's last part and
    // it is reported.
    if (show.resume)
        run.phase.state = std::move(show.resume->state);
    else
        write_step_report(run, app, shell, std::move(show.value));
}

std::optional<Step> next_step(AutomationRun& run, app::App& app, app::Shell& shell) {
    while (true) {
        // Pending steps, which come from an interpreted sentence or a "set" that was put back, go
        // before the plan and before control input.
        if (!run.pending.empty()) {
            Step s = std::move(run.pending.front());
            run.pending.pop_front();
            return s;
        }
        if (run.plan_run) {
            // An empty plan ends the run, whereas an empty control channel below only means that
            // no line has come yet.
            if (run.plan.empty()) {
                finish_automation(run, shell);
                return std::nullopt;
            }
            Step s = std::move(run.plan.front());
            run.plan.pop_front();
            return s;
        }
        std::optional<ControlMessage> message = run.channel ? run.channel->try_receive() : std::nullopt;
        if (!message) return std::nullopt;
        if (message->kind == ControlMessage::Kind::End) {
            finish_automation(run, shell);
            return std::nullopt;
        }
        if (message->kind == ControlMessage::Kind::Unreadable) {
            // take_step numbers only the steps it receives, so a line that yields none is counted
            // here and its failure gets a number of its own.
            ++run.step_number;
            run.current_action.clear();
            write_step_report(run, app, shell, Failure{message->text});
            return std::nullopt;
        }
        std::string_view line = quorin::trim_unicode_white_space(message->text);
        // Blank lines are passed over without a report and without a number.
        if (line.empty()) continue;
        auto step = read_control_step(line);
        if (!step) {
            ++run.step_number;
            run.current_action = std::string(line);
            write_step_report(run, app, shell, Failure{step.error().message});
            return std::nullopt;
        }
        return std::move(*step);
    }
}

JsonValue not_recording_note() {
    JsonValue r = JsonValue::object();
    r.add("note", JsonValue::string("not recording: this shows only in a video"));
    return r;
}

// Before an action while recording: the pointer glides to the widget the action works on and
// clicks it. Nothing when the pointer is hidden or the widget is not on screen.
Result<std::monostate> point_at_target(AutomationRun& run, app::App& app, app::Shell& shell, const Action& action) {
    if (!recording(run) || !run.recording->pointer_shown()) return std::monostate{};
    std::optional<std::string> region = action_region_id(app, action);
    if (!region) return std::monostate{};
    // The id was found among the registered regions, but its rectangle may still lie outside the
    // window, which fails the step.
    auto rect = region_rect(app, shell, *region);
    if (!rect) return Failure{rect.error().message};
    return run.recording->point_at(*rect, action.is<Action::Search>() || action.is<Action::Ask>());
}

// A "set" whose row is not on screen is put back once: the page scrolls to the row and its
// picture is held briefly, so that the pointer can then find the row.
bool put_back_set(AutomationRun& run, app::App& app, const Step& step, const Action::Set& set) {
    app::CapabilityPage* page = app::capability_page(app.page);
    if (!page) return false;
    std::vector<std::string> names;
    for (const app::InputRow& r : page->form.rows) names.push_back(r.name);
    std::optional<std::size_t> row = find_row_ignoring_case(names, set.input);
    if (!row) return false;
    const std::string text = action_text(step.action);
    // The action's text marks it as put back. If the same "set" returns and its row is still not
    // registered, the text equals the mark and the step goes on without the pointer, so it cannot
    // circle for ever.
    if (!put_back_filter(action_region_id(app, step.action).has_value(), run.last_put_back, text)) return false;
    page->scroll_to_input = names[*row];
    run.last_put_back = text;
    // take_step has counted this step and will count it again when it comes back from the queue: 5
    // goes to 4 here and is 5 again then.
    --run.step_number;
    run.pending.push_front(step);
    // The fresh RunPhase as resume keeps this hold from being reported; the waiting "set" is taken
    // from the queue afterwards and reports for itself.
    wait_idle_then(run, AfterIdle{AfterIdle::ShowAndHold{std::nullopt, std::make_shared<RunPhase>(), 0.4f}});
    return true;
}

// An action of the executor; while recording the pointer goes first and the picture is held after.
void perform_action(AutomationRun& run, app::App& app, app::Shell& shell, const Step& step, float hold) {
    // The pointer goes before the action, since the action may change the page and take the widget
    // off the screen.
    if (!report_failure(run, app, shell, point_at_target(run, app, shell, step.action))) return;
    ActionResult result = execute_action(app, shell, step.action);
    if (auto* f = std::get_if<ActionFailure>(&result)) {
        write_step_report(run, app, shell, Failure{f->message});
    } else if (auto* ok = std::get_if<ActionSuccess>(&result)) {
        // The action may have switched the theme, so the recording is told before the next picture
        // is held.
        if (recording(run)) run.recording->set_dark(app.dark);
        finish_step(run, step.wait, std::move(ok->value), hold);
    } else {
        write_step_report(run, app, shell, Failure{"this action cannot be performed here"});
    }
}

void start_typing(AutomationRun& run, app::App& app, app::Shell& shell, const Step& step, float hold,
                  std::string_view text, bool ask) {
    if (!report_failure(run, app, shell, point_at_target(run, app, shell, step.action))) return;
    std::vector<std::string> prefixes = typing_prefixes(text);
    const float per_text = typing_seconds_per_prefix(prefixes.size());
    // The whole step is kept in the phase, because its action is performed only after the last
    // prefix has been shown.
    run.phase.state = RunPhase::Typing{
        std::deque<std::string>(prefixes.begin(), prefixes.end()), step, hold, step.wait, per_text, ask};
}

void type_next(AutomationRun& run, app::App& app, app::Shell& shell, RunPhase::Typing typing) {
    // All prefixes have been shown, the last being the full text; the action itself runs now and
    // its result becomes the step's.
    if (typing.texts.empty()) {
        ActionResult result = execute_action(app, shell, typing.step.action);
        if (auto* f = std::get_if<ActionFailure>(&result))
            write_step_report(run, app, shell, Failure{f->message});
        else if (auto* ok = std::get_if<ActionSuccess>(&result))
            finish_step(run, typing.wait, std::move(ok->value), typing.hold);
        else
            write_step_report(run, app, shell, Failure{"this action cannot be performed here"});
        return;
    }
    std::string prefix = std::move(typing.texts.front());
    typing.texts.pop_front();
    // Only the text in the box changes here; nothing is searched or asked until the prefixes have
    // run out.
    if (typing.into_ask_box) {
        app.ask_text = std::move(prefix);
    } else {
        app.search_text = std::move(prefix);
        app.search_selection = 0;
    }
    // Copied out before typing is moved into the resume phase. Each prefix then passes through an
    // idle wait and a held picture, after which on_picture restores the Typing phase for the next
    // one.
    const float per_text = typing.per_text;
    auto resume = std::make_shared<RunPhase>();
    resume->state = std::move(typing);
    wait_idle_then(run, AfterIdle{AfterIdle::ShowAndHold{std::nullopt, std::move(resume), per_text}});
}

void take_step(AutomationRun& run, app::App& app, app::Shell& shell) {
    std::optional<Step> taken = next_step(run, app, shell);
    if (!taken) return;
    Step step = std::move(*taken);
    // Number and text are set before anything below can report, since every report carries both.
    ++run.step_number;
    run.current_action = action_text(step.action);
    const float hold = step.hold.value_or(run.hold);
    const Action& action = step.action;

    if (recording(run)) {
        auto region = [&](const std::string& id) { return region_rect(app, shell, id); };
        // An active recording is offered each step first. An empty answer means the step is not
        // one of its own and goes on to the branches below.
        if (auto video = run.recording->video_step(action, app.dark, region)) {
            if (!*video)
                write_step_report(run, app, shell, Failure{video->error().message});
            else
                write_step_report(run, app, shell, std::optional<JsonValue>(std::move(**video)));
            return;
        }
    }
    if (const auto* w = action.get<Action::Wait>()) {
        run.phase.state = RunPhase::Sleeping{AfterIdle{AfterIdle::Report{}},
                                             RunClock::now() + std::chrono::milliseconds(w->milliseconds)};
    } else if (action.is<Action::WaitIdle>()) {
        wait_idle_then(run, AfterIdle{AfterIdle::Report{}});
    } else if (const auto* s = action.get<Action::Screenshot>()) {
        wait_idle_then(run, AfterIdle{AfterIdle::SaveScreenshot{output_path(run.out_folder, s->file), s->region}});
    } else if (const auto* st = action.get<Action::State>()) {
        std::optional<std::filesystem::path> file;
        if (st->file) file = output_path(run.out_folder, *st->file);
        wait_idle_then(run, AfterIdle{AfterIdle::WriteState{std::move(file)}}, step.wait);
    } else if (action.is<Action::Quit>()) {
        // Reported first, because finishing writes the closing line of a plan and closes the
        // window. Steps still waiting in the plan are dropped.
        write_step_report(run, app, shell, std::optional<JsonValue>());
        if (!run.finished()) finish_automation(run, shell);
    } else if (const auto* i = action.get<Action::Intent>()) {
        wait_idle_then(run, AfterIdle{AfterIdle::Interpret{i->sentence, i->run}});
    } else if (const auto* r = action.get<Action::Resize>()) {
        // The result is not looked at here: the Resizing phase measures the window over the next
        // frames and reports the size it really has.
        execute_action(app, shell, action);
        run.phase.state = RunPhase::Resizing{RunClock::now(), r->width, r->height, 0, hold};
    } else if (const auto* rs = action.get<Action::RecordStart>()) {
        if (recording(run))
            write_step_report(run, app, shell, Failure{"a recording is running already (record stop first)"});
        else if (!run.recording)
            write_step_report(run, app, shell, Failure{"recording is not available in this build"});
        else {
            // The rate stays with the run, so a later recording that names none uses it as well.
            if (rs->fps) run.fps = *rs->fps;
            wait_idle_then(run, AfterIdle{AfterIdle::StartRecording{output_path(run.out_folder, rs->file), run.fps}});
        }
    } else if (action.is<Action::RecordStop>()) {
        if (!recording(run)) {
            write_step_report(run, app, shell, Failure{"nothing is being recorded"});
        } else {
            auto stopped = run.recording->stop();
            if (!stopped)
                write_step_report(run, app, shell, Failure{stopped.error().message});
            else
                write_step_report(run, app, shell, std::optional<JsonValue>(std::move(*stopped)));
        }
    } else if (video_only(action)) {
        // Without a recording these steps have nothing to show.
        write_step_report(run, app, shell, std::optional<JsonValue>(not_recording_note()));
    } else if (const auto* search = action.get<Action::Search>();
               search && recording(run) && !quorin::trim_unicode_white_space(search->query).empty()) {
        // Typing is played only in a recording and only for text that is not blank; otherwise the
        // last branch performs the search or question directly.
        start_typing(run, app, shell, step, hold, search->query, false);
    } else if (const auto* ask = action.get<Action::Ask>();
               ask && recording(run) && !quorin::trim_unicode_white_space(ask->question).empty()) {
        start_typing(run, app, shell, step, hold, ask->question, true);
    } else {
        // Comes before perform_action, which moves the pointer and needs the row on screen for
        // that. Outside a recording the page is not scrolled.
        if (const auto* set = action.get<Action::Set>(); set && recording(run) && put_back_set(run, app, step, *set))
            return;
        perform_action(run, app, shell, step, hold);
    }
}

}  // namespace

// One set of hooks for the whole process, created at the first call. make_recording is looked up
// when a run is made, so it has to be in place by then; interpret is looked up at each sentence.
RunnerHooks& runner_hooks() {
    static RunnerHooks hooks;
    return hooks;
}

AutomationRun::~AutomationRun() {
    // Nothing more goes to standard output once the window has closed another way, but the video,
    // its frame list and side files are still finished.
    if (recording_active()) {
        auto stopped = recording->stop();
        if (!stopped) std::fprintf(stderr, "recording: %s\n", stopped.error().message.c_str());
    }
    // The input side holds the channel too and may outlive the run, so it is closed explicitly and
    // not merely let go.
    if (channel) channel->close_receiver();
}

bool window_idle(const app::App& app) {
    if (app.reading_in_progress || app.last_edit || app.queued_actions > 0 || app.scroll_request) return false;
    // Other pages have no computation or figures to wait for. On a capability page both sizes of
    // every figure must have their pictures.
    if (const app::CapabilityPage* page = app::capability_page(app.page)) {
        if (page->computing) return false;
        for (const app::FigureEntry& f : page->figures)
            if (app::picture_pending(f.small) || app::picture_pending(f.large)) return false;
        // The enlarged window asks for its picture only once drawn: until it has asked in this
        // theme, its picture is still to come.
        if (app.enlarged_figure && *app.enlarged_figure < page->figures.size()) {
            const auto& wanted = page->figures[*app.enlarged_figure].large.wanted;
            if (!wanted || wanted->second != app.dark) return false;
        }
    }
    return true;
}

std::filesystem::path output_path(const std::filesystem::path& out_folder, std::string_view file) {
    // A name with a leading "/" is used as given. Others go below the out folder: "a/b.png" with
    // "out" becomes out/a/b.png, and out/a is created.
    std::filesystem::path path =
        !file.empty() && file.front() == '/' ? std::filesystem::path(file) : out_folder / std::filesystem::path(file);
    // Keeps create_directories from throwing. A folder that could not be made shows up later, when
    // the file in it is written.
    std::error_code ec;
    // A NUL would have the folders made for a shorter name; the writer then refuses the name.
    if (path.has_parent_path() && file.find('\0') == std::string_view::npos)
        std::filesystem::create_directories(path.parent_path(), ec);
    return path;
}

float typing_seconds_per_prefix(std::size_t prefixes) {
    // The time is shared out, so a long text takes as long as a short one: 8 prefixes get 0.2 s
    // each and 2 get 0.8 s. The minimum of 1 avoids a division by zero.
    return 1.6f / static_cast<float>(std::max<std::size_t>(prefixes, 1));
}

bool put_back_filter(bool has_region, const std::optional<std::string>& last_put_back, std::string_view action_text) {
    // Only the latest mark is compared, so the same "set" can be put back again once a different
    // one has been in between.
    return !has_region && (!last_put_back || *last_put_back != action_text);
}

std::optional<std::size_t> find_row_ignoring_case(const std::vector<std::string>& names, std::string_view name) {
    const std::string wanted = ascii_lower(name);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (ascii_lower(names[i]) == wanted) return i;
    return std::nullopt;
}

Result<PixelBox> region_rect(const app::App& app, app::Shell& shell, const std::string& region) {
    const app::Rect screen = shell.screen_rect();
    const float ppp = shell.pixels_per_point();
    // A negative side becomes 0 before the cast, since casting a negative value such as -3 to an
    // unsigned type is undefined.
    auto side = [&](float points) { return static_cast<std::uint32_t>(std::max(0.0f, round_half_away(points * ppp))); };
    auto rect = region_pixels(region, app.previous_screen.regions, side(screen.right - screen.left),
                              side(screen.bottom - screen.top), ppp);
    if (!rect) return Failure{rect.error().message};
    return PixelBox{static_cast<float>(rect->x), static_cast<float>(rect->y), static_cast<float>(rect->width),
                    static_cast<float>(rect->height)};
}

std::string could_not_write(const std::filesystem::path& path, std::string_view error) {
    return "could not write " + path.string() + ": " + std::string(error);
}

JsonValue recording_result(JsonValue value) {
    JsonValue r = JsonValue::object();
    r.add("recording", std::move(value));
    return r;
}

// Ends the current step: one line goes out, then the run is Ready again or finished. The caller
// must have set the step's number and action text, and should not touch the phase afterwards.
void write_step_report(AutomationRun& run, app::App& app, app::Shell& shell,
                       const Result<std::optional<JsonValue>>& result) {
    JsonValue report = JsonValue::object();
    report.add("step", JsonValue::number(run.step_number));
    report.add("action", JsonValue::string(run.current_action));
    bool ok = static_cast<bool>(result);
    if (!ok) {
        report.add("ok", JsonValue::boolean(false));
        report.add("error", JsonValue::string(result.error().message));
        // Stays set for the rest of the run and decides the closing line and exit status of a
        // plan.
        run.failed = true;
    } else {
        report.add("ok", JsonValue::boolean(true));
        // The result's members are placed beside step, action and ok. A result that is empty or
        // not an object adds nothing.
        if (*result && (*result)->is_object())
            for (const auto& member : (*result)->members()) report.set(member.first, member.second);
    }
    if (recording(run)) {
        // At least 1, so that the division below is defined.
        const double fps = std::max<std::uint32_t>(run.recording->fps(), 1);
        // Rounded to milliseconds and written with the trailing zeros taken off, one digit after
        // the point being kept: 45 frames at 30 a second give "1.500" and then "1.5", while 60
        // frames give "2.0".
        double seconds = std::round(static_cast<double>(run.recording->frames_written()) / fps * 1000.0) / 1000.0;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.3f", seconds);
        std::string text(buffer);
        while (text.size() > 1 && text.back() == '0' && text[text.size() - 2] != '.') text.pop_back();
        report.add("video_seconds", JsonValue::number_text(text));
    }
    // In a control run each report carries the screen's state, a failure included.
    if (!run.plan_run) report.set("state", screen_state(app, shell));
    write_line(run.out, report);
    // A plan ends at its first failure, after that step's line has been written. A control run
    // goes on with the next line.
    if (run.plan_run && !ok)
        finish_automation(run, shell);
    else
        run.phase.state = RunPhase::Ready{};
}

void finish_automation(AutomationRun& run, app::Shell& shell) {
    // A recording that is still active is stopped before the closing line is written, because a
    // failed stop has to count in that line's "ok" and in the exit status.
    if (recording(run)) {
        auto stopped = run.recording->stop();
        JsonValue line = JsonValue::object();
        line.add("action", JsonValue::string("record stop"));
        if (stopped) {
            line.add("ok", JsonValue::boolean(true));
            if (stopped->is_object())
                for (const auto& member : stopped->members()) line.set(member.first, member.second);
        } else {
            line.add("ok", JsonValue::boolean(false));
            line.add("error", JsonValue::string(stopped.error().message));
            run.failed = true;
        }
        write_line(run.out, line);
    }
    if (run.plan_run) {
        JsonValue done = JsonValue::object();
        done.add("done", JsonValue::boolean(true));
        done.add("steps", JsonValue::number(run.step_number));
        done.add("ok", JsonValue::boolean(!run.failed));
        write_line(run.out, done);
        EXIT_STATUS.store(run.failed ? 1 : 0);
    }
    // From here on run_automation_step returns at once, even if the window is drawn a few more
    // times before it closes.
    run.phase.state = RunPhase::Finished{};
    shell.close_window();
}

void run_automation_step(AutomationRun& run, app::App& app, app::Shell& shell) {
    if (run.finished()) return;
    // Collected at every call, wanted or not, so that a picture left from an earlier frame is not
    // kept and taken for the one a step asks for.
    std::optional<app::RgbaImage> picture = shell.take_screenshot();
    // The phase is moved out and Ready is put in its place, so that the branches can move parts of
    // it on while the functions they call set the next phase. A branch that has to keep waiting
    // must put p back, or its step would be lost and the next one started.
    RunPhase::State phase = std::exchange(run.phase.state, RunPhase::Ready{});
    const auto now = RunClock::now();

    std::visit(
        [&](auto& p) {
            using P = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<P, RunPhase::Ready>) {
                take_step(run, app, shell);
            } else if constexpr (std::is_same_v<P, RunPhase::WaitingForIdle>) {
                ++p.frames;
                bool over = false;
                if (window_idle(app)) {
                    // A busy frame restarts the 120 ms but not the frame count, so the wait needs
                    // 6 frames in all and an unbroken idle stretch of 120 ms at its end.
                    over = !p.settle || (p.frames >= kSettleFrames && now - p.since >= kSettle);
                } else {
                    p.since = now;
                    over = !p.settle;
                }
                // Measured from the start of the wait, so a window that keeps changing between
                // idle and busy is given up as well.
                bool timed_out = !over && now - p.started > kIdleLimit;
                if (over || timed_out)
                    after_idle(run, app, shell, std::move(p.then), timed_out);
                else
                    run.phase.state = std::move(p);
            } else if constexpr (std::is_same_v<P, RunPhase::Sleeping>) {
                if (now < p.until) {
                    shell.request_repaint_after(std::chrono::duration_cast<std::chrono::milliseconds>(p.until - now));
                    run.phase.state = std::move(p);
                } else {
                    // Settle is off: after the pause, the next check passes the step on even if
                    // the window is busy.
                    run.phase.state = RunPhase::WaitingForIdle{std::move(p.then), now, now, 0, false};
                }
            } else if constexpr (std::is_same_v<P, RunPhase::Resizing>) {
                app::Rect screen = shell.screen_rect();
                float w = screen.right - screen.left, h = screen.bottom - screen.top;
                // Less than 1 off on both sides counts as reached, so 800.4 is accepted for 800.
                bool taken = std::fabs(w - p.width) < 1.0f && std::fabs(h - p.height) < 1.0f;
                // Waiting stops at whichever limit comes first, the number of frames or the time.
                if (!taken && p.frames <= kResizeFrames && now - p.since <= kResizeLimit) {
                    ++p.frames;
                    run.phase.state = std::move(p);
                } else {
                    // A size that was not reached does not fail the step; the real size is
                    // reported with a note, so a plan goes on.
                    JsonValue r = JsonValue::object();
                    r.add("width", float_json(std::round(w)));
                    r.add("height", float_json(std::round(h)));
                    if (!taken)
                        r.add("note", JsonValue::string(
                                          "the window could not take that size here (the screen may be smaller)"));
                    finish_step(run, true, std::move(r), p.hold);
                }
            } else if constexpr (std::is_same_v<P, RunPhase::AwaitingPicture>) {
                if (!p.asked) {
                    // A picture that arrives before it was asked for shows an older frame.
                    shell.request_screenshot();
                    p.asked = true;
                    run.phase.state = std::move(p);
                } else if (!picture) {
                    // The time runs from the start of this phase, shortly before the request
                    // itself went out.
                    if (now - p.requested > kPictureLimit)
                        write_step_report(run, app, shell, Failure{"the renderer gave no picture of the window"});
                    else
                        run.phase.state = std::move(p);
                } else {
                    on_picture(run, app, shell, std::move(p.then), *picture);
                }
            } else if constexpr (std::is_same_v<P, RunPhase::Typing>) {
                type_next(run, app, shell, std::move(p));
            } else {
                run.phase.state = RunPhase::Finished{};
            }
        },
        phase);

    // A step whose report was written in this frame is followed by the next one at once, so that
    // cheap steps take one frame each.
    if (!std::holds_alternative<RunPhase::Ready>(phase) && std::holds_alternative<RunPhase::Ready>(run.phase.state))
        take_step(run, app, shell);

    // The step taken just above may have ended the run.
    if (run.finished()) return;
    // A plan or a phase in progress needs another frame soon. A control run with nothing to do
    // only looks for a new line every 50 ms.
    if (!std::holds_alternative<RunPhase::Ready>(run.phase.state) || run.plan_run)
        shell.request_repaint();
    else
        shell.request_repaint_after(std::chrono::duration_cast<std::chrono::milliseconds>(kControlPoll));
}

std::unique_ptr<AutomationRun> make_automation_run(const LaunchOptions& options, app::App&, app::Shell& shell) {
    auto run = std::make_unique<AutomationRun>();
    run->narration = options.narration;
    if (const auto* scripted = std::get_if<StartPlan::Scripted>(&options.plan.mode)) {
        run->plan_run = true;
        run->out_folder = scripted->out;
        for (const Step& s : scripted->script.steps) run->plan.push_back(s);
        if (const auto& record = scripted->script.record) {
            run->recording_options = *record;
            run->fps = record->fps;
            run->hold = record->hold;
            // The recording is wrapped around the plan as its first and last step. With an empty
            // file name only the settings are kept, for a recording that a step of the script
            // starts itself.
            if (!record->file.empty()) {
                run->plan.push_front(Step{Action::RecordStart{record->file, record->fps}, std::nullopt, true});
                run->plan.push_back(Step{Action::RecordStop{}, std::nullopt, true});
            }
        }
        // Counts as failed until finish_automation stores the real outcome, so a window closed
        // before the plan has ended leaves a status of 1.
        EXIT_STATUS.store(1);
    } else if (const auto* control = std::get_if<StartPlan::Control>(&options.plan.mode)) {
        run->plan_run = false;
        run->out_folder = control->out;
        run->channel = std::make_shared<ControlChannel>();
        start_control_input(run->channel, shell.repainter());
    } else {
        // Neither a script nor control input: there is nothing to drive, and the caller gets a
        // null pointer.
        return nullptr;
    }
    // Comes after the branches because it needs the out folder they set. Without the hook the
    // recording stays empty, and a step that starts one reports that it is not available.
    if (const auto& make = runner_hooks().make_recording) run->recording = make(run->narration, run->out_folder);
    return run;
}

}  // namespace kalvor
