#include "shell/QtTimerHost.h"

#include <QMetaObject>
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
    QObject::connect(pTimer, &QTimer::timeout, this, [this, nId] { Tick(nId); });
    pTimer->start();
    m_timers[nId] = pTimer;
    m_procs[nId] = std::move(fnTick);
    return nId;
}

void CQtTimerHost::Tick(int nId) {
    const auto it = m_procs.find(nId);
    if (it == m_procs.end())
        return; // killed meanwhile
    // A tick may kill its own timer: the call works on a copy.
    const platform::TimerProc fnCall = it->second;
    fnCall(nId);
}

void CQtTimerHost::FireSoon(int nId) {
    // Thread-safe: the call is queued to this object's (the interface) thread.
    QMetaObject::invokeMethod(this, [this, nId] { Tick(nId); }, Qt::QueuedConnection);
}

void CQtTimerHost::KillTimer(int nId) {
    auto it = m_timers.find(nId);
    if (it == m_timers.end())
        return;
    it->second->stop();
    it->second->deleteLater(); // it may be the timer whose tick is running
    m_timers.erase(it);
    m_procs.erase(nId);
}
