// SdlThread: the lender's thread id while SDL is lent out, and the count of calls it made anyway.
#include "engine/core/sdl_thread.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/log.h"

namespace engine {

namespace {
std::mutex g_thread_mutex;
std::condition_variable g_given_back;
std::atomic<bool> g_lent{false};
std::atomic<std::thread::id> g_lender{};
std::atomic<int> g_misuses{0};
}  // namespace

void SdlThread::lend() {
    std::lock_guard lock(g_thread_mutex);
    // The id is stored before the release of g_lent, so a thread that sees the flag set in
    // may_call also sees the right lender.
    g_lender.store(std::this_thread::get_id(), std::memory_order_relaxed);
    g_lent.store(true, std::memory_order_release);
}

void SdlThread::give_back() {
    {
        // Clearing the flag under the mutex keeps a waiter from testing it and then missing the
        // notification.
        std::lock_guard lock(g_thread_mutex);
        g_lent.store(false, std::memory_order_release);
    }
    g_given_back.notify_all();
}

// False only for the lending thread while the loan lasts; other threads get true.
bool SdlThread::may_call() {
    return !g_lent.load(std::memory_order_acquire) ||
           g_lender.load(std::memory_order_relaxed) != std::this_thread::get_id();
}

void SdlThread::wait() {
    if (may_call()) return;
    std::unique_lock lock(g_thread_mutex);
    g_given_back.wait(lock, [] { return !g_lent.load(std::memory_order_acquire); });
}

void SdlThread::check(const char* where) {
    // Neither blocks nor stops the call: each misuse is counted, and only the first is logged.
    if (may_call()) return;
    if (g_misuses.fetch_add(1) == 0)
        Log::error(std::string("SDL called by ") + where + " while the window opens on the start-up thread");
}

int SdlThread::misuses() { return g_misuses.load(); }

}  // namespace engine
