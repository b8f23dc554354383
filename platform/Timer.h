// Interval timers of the interface thread: the stand-in for SetTimer and
// KillTimer. The program installs a host built on its event loop; a process
// without one still gets timer ids, which simply never fire.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace platform {

using TimerProc = std::function<void(int nId)>;

class ITimerHost {
public:
    virtual ~ITimerHost() = default;
    /// Calls fnTick(id) every nMs milliseconds on the interface thread until
    /// KillTimer(id). Returns the id (> 0), or 0 when no timer could be made.
    virtual int SetTimer(int nMs, TimerProc fnTick) = 0;
    virtual void KillTimer(int nId) = 0;
    /// Calls timer nId's tick once more, soon, on the interface thread, as if
    /// its interval had passed; a timer killed before then is not called.
    /// Callable from any thread and never waits for the interface. The
    /// default does nothing: the tick then comes at the interval.
    virtual void FireSoon(int nId) { (void)nId; }
};

/// Installs pHost (may be null) and returns the previous one.
ITimerHost* SetTimerHost(ITimerHost* pHost);
/// A timer of the installed host; without a host an id that never fires.
int SetTimer(int nMs, TimerProc fnTick);
void KillTimer(int nId);
/// FireSoon of the installed host; from any thread (a worker that has
/// finished tells the interface at once instead of waiting for its timer).
void FireTimerSoon(int nId);

/// Test host: nothing fires by itself; Fire() calls every live timer once,
/// in the order they were set, and FirePending() the live ones that FireSoon
/// asked for.
class CManualTimers : public ITimerHost {
public:
    CManualTimers() : m_pPrevious(SetTimerHost(this)) {}
    ~CManualTimers() override { SetTimerHost(m_pPrevious); }
    CManualTimers(const CManualTimers&) = delete;
    CManualTimers& operator=(const CManualTimers&) = delete;

    int SetTimer(int nMs, TimerProc fnTick) override;
    void KillTimer(int nId) override { m_timers.erase(nId); }
    void FireSoon(int nId) override;
    /// Calls each live timer once; a timer killed by an earlier one is skipped.
    void Fire();
    /// Calls, once each and in the order asked, the live timers that FireSoon
    /// asked for since the last call; returns how many it called.
    size_t FirePending();
    size_t Count() const { return m_timers.size(); }

private:
    ITimerHost* m_pPrevious;
    int m_nNextId = 1;
    std::map<int, TimerProc> m_timers;
    std::mutex m_pendingLock; // FireSoon comes from other threads
    std::vector<int> m_aPending;
};

} // namespace platform
