#include "platform/Timer.h"

#include <atomic>
#include <vector>

namespace platform {

namespace {

// Read by FireTimerSoon on other threads.
std::atomic<ITimerHost*> g_pHost{nullptr};
// Ids given out without a host; far above what a host hands out, so that
// the two kinds never meet.
std::atomic<int> g_nUnhostedId{1 << 30};

} // namespace

ITimerHost* SetTimerHost(ITimerHost* pHost) {
    return g_pHost.exchange(pHost);
}

int SetTimer(int nMs, TimerProc fnTick) {
    if (ITimerHost* pHost = g_pHost.load())
        return pHost->SetTimer(nMs, std::move(fnTick));
    return g_nUnhostedId++;
}

void KillTimer(int nId) {
    if (ITimerHost* pHost = g_pHost.load())
        pHost->KillTimer(nId);
}

void FireTimerSoon(int nId) {
    if (ITimerHost* pHost = g_pHost.load())
        pHost->FireSoon(nId);
}

int CManualTimers::SetTimer(int, TimerProc fnTick) {
    const int nId = m_nNextId++;
    m_timers.emplace(nId, std::move(fnTick));
    return nId;
}

void CManualTimers::FireSoon(int nId) {
    const std::lock_guard<std::mutex> lock(m_pendingLock);
    m_aPending.push_back(nId);
}

size_t CManualTimers::FirePending() {
    std::vector<int> ids;
    {
        const std::lock_guard<std::mutex> lock(m_pendingLock);
        ids.swap(m_aPending);
    }
    size_t nCalled = 0;
    for (const int nId : ids) {
        const auto it = m_timers.find(nId);
        if (it != m_timers.end()) {
            const TimerProc fnTick = it->second; // the call may kill it
            fnTick(nId);
            ++nCalled;
        }
    }
    return nCalled;
}

void CManualTimers::Fire() {
    std::vector<int> ids;
    for (const auto& entry : m_timers)
        ids.push_back(entry.first);
    for (const int nId : ids) {
        const auto it = m_timers.find(nId);
        if (it != m_timers.end()) {
            const TimerProc fnTick = it->second; // the call may kill it
            fnTick(nId);
        }
    }
}

} // namespace platform
