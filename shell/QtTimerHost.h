// The interval timers of the program: platform::SetTimer on QTimer, on the
// interface thread's event loop. Installed for the life of the object.
#pragma once

#include "platform/Timer.h"

#include <QObject>

#include <map>

class QTimer;

class CQtTimerHost : public QObject, public platform::ITimerHost {
public:
    CQtTimerHost();
    ~CQtTimerHost() override;

    int SetTimer(int nMs, platform::TimerProc fnTick) override;
    void KillTimer(int nId) override;
    /// Posts the tick to the interface thread's event loop (a queued call).
    void FireSoon(int nId) override;

private:
    void Tick(int nId);

    platform::ITimerHost* m_pPrevious;
    int m_nNextId = 1;
    std::map<int, QTimer*> m_timers;
    std::map<int, platform::TimerProc> m_procs;
};
