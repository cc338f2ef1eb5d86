// A process-wide slot filled once, on first use, by an initialiser that may fail.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace bayes {

// std::call_once would do, were it not that a throwing initialiser must leave the slot
// empty for the next caller to try again, and libstdc++'s call_once does not promise that
// on every target. States: empty (not initialised, or failed), initialising, ready.
template <class T>
class OnceSlot {
public:
    // The value, made by `init()` (which gives a std::unique_ptr<T> or throws) when the slot
    // is empty. Only one thread initialises at a time; the others sleep until it is done and
    // then take the value, or, after a failure, run `init` themselves in turn.
    template <class Init>
    const T& get(Init&& init) {
        if (const T* v = value_.load(std::memory_order_acquire)) return *v;
        std::unique_lock lock(mutex_);
        for (;;) {
            if (const T* v = value_.load(std::memory_order_acquire)) return *v;
            if (!initialising_) break;
            woken_.wait(lock);
        }
        initialising_ = true;
        lock.unlock();
        std::unique_ptr<T> made;
        try {
            made = init();
        } catch (...) {
            lock.lock();
            initialising_ = false;
            woken_.notify_all();
            throw;
        }
        lock.lock();
        owned_ = std::move(made);
        const T* v = owned_.get();
        value_.store(v, std::memory_order_release);
        initialising_ = false;
        woken_.notify_all();
        return *v;
    }

private:
    std::atomic<const T*> value_{nullptr};
    std::mutex mutex_;
    std::condition_variable woken_;
    bool initialising_ = false;
    std::unique_ptr<T> owned_;
};

}  // namespace bayes
