// Manual-reset event: the stand-in for the Win32 events that connect the
// interface thread and the calculation thread. Header-only so that the solver
// library can test an event it is handed without linking anything.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

class CEvent {
public:
    explicit CEvent(bool bSignalled = false) : m_bSet(bSignalled) {}
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    void Set() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bSet.store(true, std::memory_order_release);
        }
        m_cv.notify_all();
    }
    void Reset() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bSet.store(false, std::memory_order_release);
    }
    /// Non-blocking test (WaitForSingleObject with a zero time-out).
    bool IsSet() const { return m_bSet.load(std::memory_order_acquire); }
    /// Blocks until the event is set.
    void Wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock, [this] { return IsSet(); });
    }
    /// Waits at most nMilliseconds; true when the event is set.
    bool Wait(int nMilliseconds) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::milliseconds(nMilliseconds),
                             [this] { return IsSet(); });
    }

private:
    std::atomic<bool> m_bSet;
    std::mutex m_mutex;
    std::condition_variable m_cv;
};

/// The solver's HANDLE is an opaque pointer to a CEvent; null never signals.
inline bool IsEventSet(const void* hEvent) {
    return hEvent != nullptr && static_cast<const CEvent*>(hEvent)->IsSet();
}

} // namespace platform
