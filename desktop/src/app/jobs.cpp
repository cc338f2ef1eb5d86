/*
 * A mutex-guarded queue carries results from job threads to the window thread, and
 * start_job_thread launches the detached threads that run the work. A process-wide counter rises
 * before each real thread is created and falls after its body has been destroyed, so shutdown code
 * can tell whether a job may still be using shared objects. A starter set by
 * set_job_thread_starter takes over completely and bypasses both the thread setup and that
 * counter.
 */
#include "app/jobs.hpp"

#include <pthread.h>

#include <atomic>

namespace kalvor::app {

void JobChannel::send(JobMessage message) {
    std::lock_guard lock(mutex_);
    if (!closed_) queue_.push_back(std::move(message));
}

std::optional<JobMessage> JobChannel::try_receive() {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return std::nullopt;
    JobMessage m = std::move(queue_.front());
    queue_.pop_front();
    return m;
}

void JobChannel::close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    queue_.clear();
}

namespace {

std::atomic<std::size_t> g_running{0};

void* run_job(void* arg) {
    {
        // The inner scope destroys the body and its captures before the count falls, so a job no
        // longer counted holds nothing.
        std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(arg));
        (*body)();
    }
    g_running.fetch_sub(1);
    return nullptr;
}

std::function<bool(std::function<void()>)>& starter_override() {
    static std::function<bool(std::function<void()>)> f;
    return f;
}

}  // namespace

bool start_job_thread(std::function<void()> body) {
    if (auto& f = starter_override()) return f(std::move(body));
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    bool ok = pthread_attr_setstacksize(&attr, kJobStackBytes) == 0 &&
              pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED) == 0;
    if (ok) {
        auto* arg = new std::function<void()>(std::move(body));
        pthread_t thread;
        // Counted before creation: a quick job could otherwise subtract first and wrap the
        // unsigned count.
        g_running.fetch_add(1);
        ok = pthread_create(&thread, &attr, run_job, arg) == 0;
        if (!ok) {
            g_running.fetch_sub(1);
            // No thread took ownership, so the body is freed here.
            delete arg;
        }
    }
    pthread_attr_destroy(&attr);
    return ok;
}

std::size_t running_job_threads() { return g_running.load(); }

void set_job_thread_starter(std::function<bool(std::function<void()>)> starter) {
    starter_override() = std::move(starter);
}

}  // namespace kalvor::app
