#include "app/data_folder.hpp"

#include <errno.h>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <mutex>

#include "app/files.hpp"
#include "base/textspan.hpp"

namespace kalvor::app {
namespace {

bool write_all(int fd, std::string_view s) { return app::write_all(fd, s.data(), s.size()); }

bool make_private_dir(const std::filesystem::path& dir) {
    if (::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) return true;
    if (errno != ENOENT || !dir.has_parent_path() || dir.parent_path() == dir) return false;
    if (!make_private_dir(dir.parent_path())) return false;
    return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

thread_local std::string t_thread_name;

std::mutex g_crash_mutex;
std::string g_crash_title = "KALVOR";
std::string g_renderer = "none yet";

using Hook = std::function<void(const PanicInfo&)>;

void standard_hook(const PanicInfo& info) {
    std::fprintf(stderr, "thread '%s' panicked at %s:\n%s\n", info.thread.c_str(), info.location.c_str(),
                 info.message.c_str());
}

Hook& current_hook() {
    static Hook hook = standard_hook;
    return hook;
}

std::string backtrace_text() {
    void* frames[128];
    int n = ::backtrace(frames, 128);
    std::string out;
    char** names = ::backtrace_symbols(frames, n);
    for (int i = 0; i < n; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "%4d: ", i);
        out += line;
        out += names ? names[i] : "?";
        if (i + 1 < n) out += '\n';
    }
    std::free(names);
    return out;
}

void crash_report_hook(const PanicInfo& info, const Hook& previous) {
    CrashDetails details;
    {
        std::lock_guard lock(g_crash_mutex);
        details.title = g_crash_title;
        details.renderer = g_renderer;
    }
    details.stamp = utc_stamp();
    details.backtrace = backtrace_text();
    const auto& folder = data_folder();
    if (!folder.empty()) {
        if (auto path = write_crash_report(folder, details.stamp, crash_report_text(details, info))) {
            append_log("panic in thread " + info.thread + ": " + info.message + " (" + info.location + "); report " +
                       path->string());
        }
    }
    previous(info);
}

std::terminate_handler g_previous_terminate = nullptr;

void terminate_with_report() {
    if (auto e = std::current_exception()) {
        PanicInfo info{"(no message)", "unknown:0:0", current_thread_name()};
        bool reported = false;
        try {
            std::rethrow_exception(e);
        } catch (const PanicError&) {
            reported = true;  // reported when raised
        } catch (const std::exception& ex) {
            info.message = ex.what();
        } catch (const std::string& s) {
            info.message = s;
        } catch (const char* s) {
            info.message = s ? s : "(no message)";
        } catch (...) {}
        if (!reported) run_panic_hook(info);
    }
    if (g_previous_terminate) g_previous_terminate();
    std::abort();
}

}  // namespace

std::filesystem::path data_folder_for(const char* xdg_data_home, const char* home, const char* tmpdir) {
    if (xdg_data_home && *xdg_data_home) return std::filesystem::path(xdg_data_home) / "kalvor";
    if (home) return std::filesystem::path(home) / ".local" / "share" / "kalvor";
    return std::filesystem::path(tmpdir && *tmpdir ? tmpdir : "/tmp") / "kalvor";
}

bool prepare_private_folder(const std::filesystem::path& folder) {
    if (folder.empty() || !make_private_dir(folder)) return false;
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    // A folder of ours left open to others (an older run's 0777) is closed down, not refused.
    if (ok && (st.st_mode & 077) != 0) ok = ::fchmod(fd, st.st_mode & 0700) == 0;
    ::close(fd);
    return ok;
}

const std::filesystem::path& data_folder() {
    static const std::filesystem::path folder = [] {
        auto f = data_folder_for(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), std::getenv("TMPDIR"));
        if (prepare_private_folder(f)) return f;
        // Said once: without it there is no log, no crash report and no renderer file.
        std::fputs(refused_data_folder_text(f).c_str(), stderr);
        return std::filesystem::path();
    }();
    return folder;
}

std::string refused_data_folder_text(const std::filesystem::path& folder) {
    return "kalvor: the data folder " + folder.string() +
           " cannot be used (it must be a folder of this user that no one else can write into): no log, crash "
           "report or renderer.txt is kept\n";
}

void append_log_in(const std::filesystem::path& folder, std::string_view text) {
    if (folder.empty()) return;
    const auto path = folder / "kalvor.log";
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > kLogLimit)
        ::unlink(path.c_str());
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        std::string line = utc_stamp();
        line += ' ';
        line += text;
        line += '\n';
        write_all(fd, line);
    }
    ::close(fd);
}

void append_log(std::string_view text) { append_log_in(data_folder(), text); }

std::string utc_stamp_at(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    const std::int64_t days = seconds / 86400;
    const std::int64_t tod = seconds % 86400;
    // Civil date from a day count: eras of 400 years (146097 days), years starting 1 March.
    const std::int64_t z = days + 719468;
    const std::int64_t era = z / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld UTC", static_cast<long long>(y),
                  static_cast<long long>(m), static_cast<long long>(d), static_cast<long long>(tod / 3600),
                  static_cast<long long>(tod / 60 % 60), static_cast<long long>(tod % 60));
    return buf;
}

std::string utc_stamp() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return utc_stamp_at(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

std::string stamp_digits(std::string_view stamp) {
    std::string out;
    for (char c : stamp.substr(0, 19))
        if (quorin::is_ascii_digit(c)) out += c;
    return out;
}

std::string crash_report_text(const CrashDetails& d, const PanicInfo& p) {
    std::string r;
    r += d.title + " 1.5.0 (linux x86_64)\n";
    r += "renderer: " + d.renderer + "\n";
    r += "time: " + d.stamp + "\n";
    r += "kind: panic\n";
    r += "thread: " + p.thread + "\n";
    r += "message: " + p.message + "\n";
    r += "at: " + p.location + "\n";
    r += "\n";
    r += "backtrace:\n";
    r += d.backtrace + "\n";
    return r;
}

std::optional<std::filesystem::path> write_crash_report(const std::filesystem::path& folder, std::string_view stamp,
                                                        std::string_view text) {
    if (folder.empty()) return std::nullopt;
    const std::string digits = stamp_digits(stamp);
    for (int n = 1; n <= 1000; ++n) {
        std::string name = "crash-" + digits + (n == 1 ? "" : "-" + std::to_string(n)) + ".log";
        auto path = folder / name;
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return std::nullopt;
        }
        bool ok = write_all(fd, text);
        ok = ::close(fd) == 0 && ok;
        if (!ok) return std::nullopt;
        return path;
    }
    return std::nullopt;
}

void set_thread_name(std::string name) {
    ::pthread_setname_np(::pthread_self(), name.substr(0, 15).c_str());
    t_thread_name = std::move(name);
}

std::string current_thread_name() {
    if (::gettid() == ::getpid()) return "main";
    return t_thread_name.empty() ? "unnamed" : t_thread_name;
}

void set_crash_title(std::string title) {
    std::lock_guard lock(g_crash_mutex);
    g_crash_title = std::move(title);
}

void set_started_renderer(std::string short_name) {
    std::lock_guard lock(g_crash_mutex);
    g_renderer = short_name.empty() ? "none yet" : std::move(short_name);
}

void install_panic_hook() {
    Hook previous = current_hook();
    current_hook() = [previous](const PanicInfo& info) { crash_report_hook(info, previous); };
    g_previous_terminate = std::set_terminate(terminate_with_report);
}

void install_silent_panic_hook() {
    current_hook() = [](const PanicInfo&) {};
}

void install_standard_panic_hook() { current_hook() = standard_hook; }

void run_panic_hook(const PanicInfo& info) { current_hook()(info); }

#ifdef __cpp_lib_source_location
void panic(std::string message, std::source_location where) {
    const char* file = where.file_name();
    const unsigned line = where.line(), column = where.column();
#else
void panic(std::string message, const char* file, unsigned line, unsigned column) {
#endif
    PanicInfo info;
    info.message = message.empty() ? "(no message)" : std::move(message);
    info.location = std::string(file) + ":" + std::to_string(line) + ":" + std::to_string(column);
    info.thread = current_thread_name();
    run_panic_hook(info);
    throw PanicError(std::move(info));
}

}  // namespace kalvor::app

namespace {
thread_local bool t_in_assertion = false;
}  // namespace

// A failed check of a library compiled with its assertions (the GUI toolkit's, for one) ends the
// process like a panic: it leaves a crash report and a log line before the standard message.
extern "C" [[noreturn]] void __assert_fail(const char* assertion, const char* file, unsigned int line,
                                           const char* function) noexcept {
    if (!t_in_assertion) {
        t_in_assertion = true;
        try {
            kalvor::app::PanicInfo info;
            info.message = std::string("assertion failed: ") + assertion + " (in " + function + ")";
            info.location = std::string(file) + ":" + std::to_string(line) + ":0";
            info.thread = kalvor::app::current_thread_name();
            kalvor::app::run_panic_hook(info);
        } catch (...) {
        }
    }
    std::fprintf(stderr, "%s: %s:%u: %s: Assertion `%s' failed.\n", program_invocation_short_name, file, line,
                 function, assertion);
    std::abort();
}
