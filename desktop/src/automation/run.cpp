#include "automation/run.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <system_error>

#include "app/figure_pictures.hpp"
#include "app/page.hpp"
#include "app/renderer.hpp"
#include "automation/executor.hpp"
#include "automation/regions.hpp"
#include "automation/screen_state.hpp"
#include "automation/text.hpp"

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
    std::lock_guard lock(output_lock());
    std::fwrite(line.data(), 1, line.size(), out);
    std::fflush(out);
}

bool recording(const AutomationRun&) {
    const auto& hooks = runner_hooks();
    return hooks.recording && hooks.recording();
}

void wait_idle_then(AutomationRun& run, AfterIdle then, bool settle = true) {
    auto now = RunClock::now();
    run.phase.state = RunPhase::WaitingForIdle{std::move(then), now, now, 0, settle};
}

void finish_step(AutomationRun& run, bool wait, std::optional<JsonValue> result, float hold) {
    if (recording(run) && runner_hooks().show_and_hold)
        wait_idle_then(run, AfterIdle{AfterIdle::ShowAndHold{std::move(result), hold}}, true);
    else
        wait_idle_then(run, AfterIdle{AfterIdle::Report{std::move(result)}}, wait);
}

std::string renderer_command_name(const app::App& app) {
    app::RendererId id = app.renderer != app::RendererId::None ? app.renderer : app::started_renderer();
    std::string_view name = app::renderer_short_name(id);
    return name.empty() ? "none" : std::string(name);
}

Result<std::optional<JsonValue>> save_screenshot(const app::App& app, app::Shell& shell,
                                                 const AfterIdle::SaveScreenshot& s, const app::RgbaImage& picture) {
    auto image = picture_to_rgba(picture);
    if (!image) return Failure{image.error().message};
    RgbaImage kept = std::move(*image);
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
        auto written = write_file_no_follow(*w.file, quorin::json_write_pretty(state) + "\n");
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
    if (it.run)
        for (auto a = plan->first.rbegin(); a != plan->first.rend(); ++a)
            run.pending.push_front(Step{std::move(*a), std::nullopt, true});
    write_step_report(run, app, shell, std::optional<JsonValue>(std::move(result)));
}

// What a wait leads to, once the window is idle (or the wait gave up).
void after_idle(AutomationRun& run, app::App& app, app::Shell& shell, AfterIdle then, bool timed_out) {
    if (auto* r = std::get_if<AfterIdle::Report>(&then.kind)) {
        if (timed_out)
            write_step_report(run, app, shell, Failure{"the window did not become idle within 120 s"});
        else
            write_step_report(run, app, shell, std::move(r->value));
        return;
    }
    if (auto* w = std::get_if<AfterIdle::WriteState>(&then.kind)) return write_state(run, app, shell, *w);
    if (auto* i = std::get_if<AfterIdle::Interpret>(&then.kind)) return interpret(run, app, shell, *i);
    run.phase.state = RunPhase::AwaitingPicture{std::move(then), RunClock::now(), false};
}

void on_picture(AutomationRun& run, app::App& app, app::Shell& shell, AfterIdle then, const app::RgbaImage& picture) {
    if (auto* s = std::get_if<AfterIdle::SaveScreenshot>(&then.kind)) {
        write_step_report(run, app, shell, save_screenshot(app, shell, *s, picture));
        return;
    }
    auto image = picture_to_rgba(picture);
    if (!image) {
        write_step_report(run, app, shell, Failure{image.error().message});
        return;
    }
    const auto& hooks = runner_hooks();
    if (auto* start = std::get_if<AfterIdle::StartRecording>(&then.kind)) {
        auto result =
            hooks.record_start(start->path, start->fps, run.recording_options, app.dark, *image, run.narration);
        if (!result)
            write_step_report(run, app, shell, Failure{result.error().message});
        else
            write_step_report(run, app, shell, std::optional<JsonValue>(std::move(*result)));
        return;
    }
    auto& show = std::get<AfterIdle::ShowAndHold>(then.kind);
    if (hooks.show_and_hold) {
        auto shown = hooks.show_and_hold(*image, app.dark, show.hold);
        if (!shown) {
            write_step_report(run, app, shell, Failure{shown.error().message});
            return;
        }
    }
    write_step_report(run, app, shell, std::move(show.value));
}

std::optional<Step> next_step(AutomationRun& run, app::App& app, app::Shell& shell) {
    while (true) {
        if (!run.pending.empty()) {
            Step s = std::move(run.pending.front());
            run.pending.pop_front();
            return s;
        }
        if (run.plan_run) {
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
            ++run.step_number;
            run.current_action.clear();
            write_step_report(run, app, shell, Failure{message->text});
            return std::nullopt;
        }
        std::string_view line = trim(message->text);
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

void take_step(AutomationRun& run, app::App& app, app::Shell& shell) {
    std::optional<Step> taken = next_step(run, app, shell);
    if (!taken) return;
    Step step = std::move(*taken);
    ++run.step_number;
    run.current_action = action_text(step.action);
    const float hold = step.hold.value_or(run.hold);
    const Action& action = step.action;
    const auto& hooks = runner_hooks();

    if (recording(run) && hooks.video_step) {
        if (auto video = hooks.video_step(action, app, shell)) {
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
        write_step_report(run, app, shell, std::optional<JsonValue>());
        if (!run.finished()) finish_automation(run, shell);
    } else if (const auto* i = action.get<Action::Intent>()) {
        wait_idle_then(run, AfterIdle{AfterIdle::Interpret{i->sentence, i->run}});
    } else if (const auto* r = action.get<Action::Resize>()) {
        execute_action(app, shell, action);
        run.phase.state = RunPhase::Resizing{RunClock::now(), r->width, r->height, 0, hold};
    } else if (const auto* rs = action.get<Action::RecordStart>()) {
        if (recording(run))
            write_step_report(run, app, shell, Failure{"a recording is running already (record stop first)"});
        else if (!hooks.record_start)
            write_step_report(run, app, shell, Failure{"recording is not available in this build"});
        else {
            if (rs->fps) run.fps = *rs->fps;
            wait_idle_then(run, AfterIdle{AfterIdle::StartRecording{output_path(run.out_folder, rs->file), run.fps}});
        }
    } else if (action.is<Action::RecordStop>()) {
        if (!recording(run)) {
            write_step_report(run, app, shell, Failure{"nothing is being recorded"});
        } else {
            auto stopped = hooks.record_stop();
            if (!stopped)
                write_step_report(run, app, shell, Failure{stopped.error().message});
            else
                write_step_report(run, app, shell, std::optional<JsonValue>(std::move(*stopped)));
        }
    } else if (action.is<Action::Caption>() || action.is<Action::Title>() || action.is<Action::Narrate>() ||
               action.is<Action::Chapter>() || action.is<Action::Zoom>() || action.is<Action::Highlight>()) {
        // Without a recording these steps have nothing to show.
        write_step_report(run, app, shell, std::optional<JsonValue>(not_recording_note()));
    } else {
        ActionResult result = execute_action(app, shell, action);
        if (auto* f = std::get_if<ActionFailure>(&result))
            write_step_report(run, app, shell, Failure{f->message});
        else if (auto* ok = std::get_if<ActionSuccess>(&result))
            finish_step(run, step.wait, std::move(ok->value), hold);
        else
            write_step_report(run, app, shell, Failure{"this action cannot be performed here"});
    }
}

}  // namespace

RunnerHooks& runner_hooks() {
    static RunnerHooks hooks;
    return hooks;
}

AutomationRun::~AutomationRun() {
    const auto& hooks = runner_hooks();
    if (hooks.recording && hooks.recording() && hooks.record_stop) (void)hooks.record_stop();
    if (channel) channel->close_receiver();
}

bool window_idle(const app::App& app) {
    if (app.reading_in_progress || app.last_edit || app.scroll_request) return false;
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
    std::filesystem::path path =
        !file.empty() && file.front() == '/' ? std::filesystem::path(file) : out_folder / std::filesystem::path(file);
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    return path;
}

Result<std::monostate> write_file_no_follow(const std::filesystem::path& path, std::string_view text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return Failure{std::strerror(errno)};
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int e = errno;
            ::close(fd);
            return Failure{std::strerror(e)};
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) return Failure{std::strerror(errno)};
    return std::monostate{};
}

std::string could_not_write(const std::filesystem::path& path, std::string_view error) {
    return "could not write " + path.string() + ": " + std::string(error);
}

JsonValue recording_result(JsonValue value) {
    JsonValue r = JsonValue::object();
    r.add("recording", std::move(value));
    return r;
}

void write_step_report(AutomationRun& run, app::App& app, app::Shell& shell,
                       const Result<std::optional<JsonValue>>& result) {
    JsonValue report = JsonValue::object();
    report.add("step", JsonValue::number(run.step_number));
    report.add("action", JsonValue::string(run.current_action));
    bool ok = static_cast<bool>(result);
    if (!ok) {
        report.add("ok", JsonValue::boolean(false));
        report.add("error", JsonValue::string(result.error().message));
        run.failed = true;
    } else {
        report.add("ok", JsonValue::boolean(true));
        if (*result && (*result)->is_object())
            for (const auto& member : (*result)->members()) report.set(member.first, member.second);
    }
    if (recording(run) && runner_hooks().video_seconds) {
        double seconds = std::round(runner_hooks().video_seconds() * 1000.0) / 1000.0;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.3f", seconds);
        std::string text(buffer);
        while (text.size() > 1 && text.back() == '0' && text[text.size() - 2] != '.') text.pop_back();
        report.add("video_seconds", JsonValue::number_text(text));
    }
    if (!run.plan_run) report.set("state", screen_state(app, shell));
    write_line(run.out, report);
    if (run.plan_run && !ok)
        finish_automation(run, shell);
    else
        run.phase.state = RunPhase::Ready{};
}

void finish_automation(AutomationRun& run, app::Shell& shell) {
    const auto& hooks = runner_hooks();
    if (hooks.recording && hooks.recording() && hooks.record_stop) {
        auto stopped = hooks.record_stop();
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
    run.phase.state = RunPhase::Finished{};
    shell.close_window();
}

void run_automation_step(AutomationRun& run, app::App& app, app::Shell& shell) {
    if (run.finished()) return;
    std::optional<app::RgbaImage> picture = shell.take_screenshot();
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
                    over = !p.settle || (p.frames >= kSettleFrames && now - p.since >= kSettle);
                } else {
                    p.since = now;
                    over = !p.settle;
                }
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
                    run.phase.state = RunPhase::WaitingForIdle{std::move(p.then), now, now, 0, false};
                }
            } else if constexpr (std::is_same_v<P, RunPhase::Resizing>) {
                app::Rect screen = shell.screen_rect();
                float w = screen.right - screen.left, h = screen.bottom - screen.top;
                bool taken = std::fabs(w - p.width) < 1.0f && std::fabs(h - p.height) < 1.0f;
                if (!taken && p.frames <= kResizeFrames && now - p.since <= kResizeLimit) {
                    ++p.frames;
                    run.phase.state = std::move(p);
                } else {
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
                    if (now - p.requested > kPictureLimit)
                        write_step_report(run, app, shell, Failure{"the renderer gave no picture of the window"});
                    else
                        run.phase.state = std::move(p);
                } else {
                    on_picture(run, app, shell, std::move(p.then), *picture);
                }
            } else {
                run.phase.state = RunPhase::Finished{};
            }
        },
        phase);

    if (run.finished()) return;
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
            if (!record->file.empty()) {
                run->plan.push_front(Step{Action::RecordStart{record->file, record->fps}, std::nullopt, true});
                run->plan.push_back(Step{Action::RecordStop{}, std::nullopt, true});
            }
        }
        EXIT_STATUS.store(1);
    } else if (const auto* control = std::get_if<StartPlan::Control>(&options.plan.mode)) {
        run->plan_run = false;
        run->out_folder = control->out;
        run->channel = std::make_shared<ControlChannel>();
        start_control_input(run->channel, shell.repainter());
    } else {
        return nullptr;
    }
    return run;
}

}  // namespace kalvor
