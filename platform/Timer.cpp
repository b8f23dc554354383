#include "platform/Timer.h"

#include <atomic>
#include <vector>

namespace platform {

namespace {

ITimerHost* g_pHost = nullptr;
// Ids given out without a host; far above what a host hands out, so that
// the two kinds never meet.
std::atomic<int> g_nUnhostedId{1 << 30};

} // namespace

ITimerHost* SetTimerHost(ITimerHost* pHost) {
    ITimerHost* pOld = g_pHost;
    g_pHost = pHost;
    return pOld;
}

int SetTimer(int nMs, TimerProc fnTick) {
    if (g_pHost != nullptr)
        return g_pHost->SetTimer(nMs, std::move(fnTick));
    return g_nUnhostedId++;
}

void KillTimer(int nId) {
    if (g_pHost != nullptr)
        g_pHost->KillTimer(nId);
}

int CManualTimers::SetTimer(int, TimerProc fnTick) {
    const int nId = m_nNextId++;
    m_timers.emplace(nId, std::move(fnTick));
    return nId;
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
