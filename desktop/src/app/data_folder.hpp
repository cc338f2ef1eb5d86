#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <version>
#ifdef __cpp_lib_source_location
#include <source_location>
#endif

namespace kalvor::app {

inline constexpr std::uintmax_t kLogLimit = 262144;

// Where the data folder lies for these environment values (null for unset).
std::filesystem::path data_folder_for(const char* xdg_data_home, const char* home, const char* tmpdir);

// Creates the folder (and missing parents) private to this user and checks it: a real folder,
// not a link, owned by this user, open to no one else. False when it cannot be made so.
bool prepare_private_folder(const std::filesystem::path& folder);

// The data folder, computed and prepared once per process; empty when it is not safe to use,
// which is said once on standard error.
const std::filesystem::path& data_folder();
// What is said then, with its line end.
std::string refused_data_folder_text(const std::filesystem::path& folder);

void append_log_in(const std::filesystem::path& folder, std::string_view text);
void append_log(std::string_view text);  // never fails as seen from the caller

std::string utc_stamp_at(std::int64_t seconds_since_1970);
std::string utc_stamp();
std::string stamp_digits(std::string_view stamp);  // the 14 digits of a stamp

struct PanicInfo {
    std::string message;   // "(no message)" when the payload is not a text
    std::string location;  // file:line:column
    std::string thread;
};

struct CrashDetails {
    std::string title;
    std::string renderer;  // short name, or "none yet"
    std::string stamp;
    std::string backtrace;
};

std::string crash_report_text(const CrashDetails& details, const PanicInfo& panic);

// Writes a new report "crash-<digits>.log", or "crash-<digits>-<n>.log" when that name is taken;
// an existing report is never replaced. The path written, or none.
std::optional<std::filesystem::path> write_crash_report(const std::filesystem::path& folder, std::string_view stamp,
                                                        std::string_view text);

// Names the calling thread for reports; threads never named report "unnamed".
void set_thread_name(std::string name);
std::string current_thread_name();

// What the crash report names as the title and the renderer that started.
void set_crash_title(std::string title);
void set_started_renderer(std::string short_name);

// Replaces the panic hook (by default a message on standard error) with the crash-report hook,
// which writes a report and a log line and then calls the previous one. Uncaught exceptions
// pass through the same hook before the process ends.
void install_panic_hook();

// Reports an internal fault through the panic hook, then throws it as `PanicError`.
#ifdef __cpp_lib_source_location
[[noreturn]] void panic(std::string message, std::source_location where = std::source_location::current());
#else
// clang 14 has no std::source_location; its builtins give the same facts.
[[noreturn]] void panic(std::string message, const char* file = __builtin_FILE(), unsigned line = __builtin_LINE(),
                        unsigned column = __builtin_COLUMN());
#endif

struct PanicError : std::exception {
    PanicInfo info;
    explicit PanicError(PanicInfo i) : info(std::move(i)) {}
    const char* what() const noexcept override { return info.message.c_str(); }
};

// A hook that reports nothing, and the standard message on standard error put back (the
// self-test keeps faults inside capabilities quiet while it runs).
void install_silent_panic_hook();
void install_standard_panic_hook();

// The hook as installed, called for every panic; for tests.
void run_panic_hook(const PanicInfo& info);

}  // namespace kalvor::app
