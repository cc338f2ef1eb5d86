// The kalvor program: the process entry puts the real neighbours of every mode together and runs
// the command line (automation/program.hpp holds the modes and their order).
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/command_line.hpp"
#include "app/data_folder.hpp"
#include "app/jobs.hpp"
#include "app/processes.hpp"
#include "app/self_test.hpp"
#include "automation/program.hpp"
#include "automation/run.hpp"
#include "platform/launch.hpp"
#include "recording/course.hpp"
#include "recording/narration_settings.hpp"
#include "recording/run_recording.hpp"
#include "sentences/interpreter.hpp"
#include "window/hooks.hpp"
#include "window/math/self_test_measure.hpp"

namespace {

// Standard input, output and error are open whatever the caller left closed, so that no file the
// program opens later takes their place.
void make_standard_streams_open() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0) continue;
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

// The window launch. It opens the window, runs it until it closes, and gives the error text when
// no renderer starts. A stop signal closes the window the way its close button does.
std::optional<std::string> launch_window(kalvor::LaunchOptions& options) {
    kalvor::app::install_stop_signals();
    return kalvor::platform::launch_window(options);
}

int run_self_test() {
    return kalvor::run_self_test(kalvor::builtin_self_test_services(kalvor::make_self_test_formula_measure), stdout,
                                 stderr);
}

int run_course(const kalvor::CourseRequest& request) {
    // A stop signal reaches the lesson being built, which finishes its video; no lesson follows,
    // and once the summary is written the build ends by that signal, so that a calling script
    // sees why it ended.
    kalvor::app::install_stop_signals();
    const int status = kalvor::recording::run_course({request.course_file, request.out, request.headless, request.only},
                                                     stdout, stderr);
    if (const int signal = kalvor::app::stop_signal()) kalvor::app::end_by_signal(signal);
    return status;
}

// The runner lives below the window and the sentences; it reaches them through these hooks.
void install_automation_hooks() {
    auto& window = kalvor::window::window_hooks();
    window.make_automation_run = [](const kalvor::LaunchOptions& options, kalvor::app::App& app,
                                    kalvor::app::Shell& shell) -> std::unique_ptr<kalvor::app::AutomationSlot> {
        return kalvor::make_automation_run(options, app, shell);
    };
    window.automation_step = [](kalvor::app::AutomationSlot& slot, kalvor::app::App& app, kalvor::app::Shell& shell) {
        kalvor::run_automation_step(static_cast<kalvor::AutomationRun&>(slot), app, shell);
        return true;
    };
    kalvor::runner_hooks().interpret = [](std::string_view sentence, const quorin::JsonValue& state)
        -> kalvor::Result<std::pair<std::vector<kalvor::Action>, std::optional<std::string>>> {
        auto plan = kalvor::interpret_sentence(sentence, state);
        if (!plan) return kalvor::Failure{plan.error().message};
        return std::make_pair(std::move(plan->actions), std::move(plan->reply));
    };
    kalvor::runner_hooks().make_recording = kalvor::recording::make_run_recording;
}

// A script's narration settings, read once before the window opens.
std::optional<std::string> read_narration(const std::optional<quorin::JsonValue>& narration, const std::string& folder,
                                          const std::string& out, kalvor::LaunchOptions& options) {
    auto settings = kalvor::recording::narration_for_run(narration, folder, out);
    if (!settings) return settings.error().message;
    options.narration = std::move(*settings);
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    make_standard_streams_open();
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);

    install_automation_hooks();
    kalvor::ProgramHooks hooks;
    hooks.run_self_test = run_self_test;
    hooks.run_course = run_course;
    hooks.relaunch_headless = kalvor::app::relaunch_headless;
    hooks.install_panic_hook = [] {
        kalvor::app::set_crash_title(kalvor::app::app_title());
        kalvor::app::install_panic_hook();
    };
    hooks.launch_window = launch_window;
    hooks.read_narration = read_narration;
    hooks.append_log = [](std::string_view line) { kalvor::app::append_log(line); };

    const int status = kalvor::run_program(args, hooks, stdout, stderr);
    std::fflush(stdout);
    // A window closed soon after it opened (a stop signal, a short script) may leave a job still
    // at work, such as the search index being built; the static objects it uses must not be
    // destroyed under it.
    if (kalvor::app::running_job_threads() > 0) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    std::exit(status);
}
