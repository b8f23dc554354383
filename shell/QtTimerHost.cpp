#include "shell/QtTimerHost.h"

#include <QTimer>

CQtTimerHost::CQtTimerHost() : m_pPrevious(platform::SetTimerHost(this)) {}

CQtTimerHost::~CQtTimerHost() {
    platform::SetTimerHost(m_pPrevious);
    for (auto& [nId, pTimer] : m_timers)
        delete pTimer;
}

int CQtTimerHost::SetTimer(int nMs, platform::TimerProc fnTick) {
    const int nId = m_nNextId++;
    auto* pTimer = new QTimer(this);
    pTimer->setInterval(nMs);
    // A tick may kill its own timer: the call works on a copy.
    QObject::connect(pTimer, &QTimer::timeout, this, [nId, fnTick = std::move(fnTick)] {
        const platform::TimerProc fnCall = fnTick;
        fnCall(nId);
    });
    pTimer->start();
    m_timers[nId] = pTimer;
    return nId;
}

void CQtTimerHost::KillTimer(int nId) {
    auto it = m_timers.find(nId);
    if (it == m_timers.end())
        return;
    it->second->stop();
    it->second->deleteLater(); // it may be the timer whose tick is running
    m_timers.erase(it);
}
