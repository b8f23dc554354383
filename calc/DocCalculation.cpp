// The document's calculation: the road from "Старт" to the hint of new
// results, the same for the program and tavo-cli.
#include "model/Doc.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "platform/Timer.h"
#include "resources/FixedTexts.h"
#include "solver/zolv.h"

#include <algorithm>
#include <new>

namespace {

constexpr int kRunTimerMs = 1000;
constexpr uint32_t kAllGraphKinds = 7;

} // namespace

bool CDoc::StartCalculation() {
    if (m_pFrame != nullptr)
        m_pFrame->ShowLogForRun();
    // The timer exists before the worker, which asks for its tick as soon as
    // it ends; the interval is only the fallback of a host that cannot be
    // asked.
    const int nTimer = platform::SetTimer(kRunTimerMs, [this](int nId) { OnRunTimer(nId); });
    if (!m_system.StartRun(m_pFrame != nullptr ? m_pFrame->GetRunLog() : nullptr, nTimer,
                           m_pFrame != nullptr ? m_pFrame->GetRunRows() : nullptr)) {
        platform::KillTimer(nTimer);
        if (m_pFrame != nullptr)
            m_pFrame->RestoreLogAfterRun();
        return false;
    }
    m_undo.ForgetResults(); // the run writes over the table
    if (m_nRunTimer != 0)
        platform::KillTimer(m_nRunTimer);
    m_nRunTimer = nTimer;
    // The results-valid icon goes off with the results.
    if (m_pFrame != nullptr)
        m_pFrame->RedrawStatusBar();
    return true;
}

void CDoc::StopCalculation() {
    // A run that ended meanwhile was not stopped: the timer finishes it.
    if (IsCalculating())
        m_system.StopRun();
}

bool CDoc::OnRunTimer(int nIdEvent) {
    if (m_nRunTimer == 0 || nIdEvent != m_nRunTimer || !m_system.PollRunDone(0))
        return false;
    platform::KillTimer(m_nRunTimer);
    m_nRunTimer = 0;
    TakeRunResult();
    if (m_pFrame != nullptr) {
        m_pFrame->RestoreLogAfterRun();
        m_pFrame->RedrawStatusBar();
    }
    if (!m_bGraphSeriesUpdated) {
        m_graphics.InvalidateSeries();
    } else {
        try {
            m_graphics.RecalcY(kAllGraphKinds);
            m_graphics.RecalcX(kAllGraphKinds);
        } catch (const std::bad_alloc&) {
            // The series stay marked not valid; the graph says so when drawn.
            platform::ShowMessage(platform::Utf8ToCp1251(res::TXT_EDIT_NO_MEMORY),
                                  platform::MSG_ICON_STOP);
        }
    }
    Broadcast(HINT_RESULTS, nullptr);
    return true;
}

void CDoc::StopRunningCalculation() {
    // Quietly: the user closed or replaced the document, the stop is implied.
    m_system.AbortRun();
    if (m_nRunTimer != 0) {
        platform::KillTimer(m_nRunTimer);
        m_nRunTimer = 0;
        TakeRunResult();
        if (m_pFrame != nullptr)
            m_pFrame->RestoreLogAfterRun();
    }
}

// Read after the worker has ended (the done event orders its writes).
void CDoc::TakeRunResult() {
    const CSystem& s = m_system;
    m_runResult.m_nPoints = s.m_nPoints;
    m_runResult.m_nSolved = s.m_nRunSolvedPoints;
    m_runResult.m_nFailed = s.m_nRunFailedPoints;
    const auto itFailed = std::find(s.m_aRunPointFailed.begin(), s.m_aRunPointFailed.end(), 1);
    m_runResult.m_nFirstFailed = itFailed == s.m_aRunPointFailed.end()
                                     ? -1
                                     : static_cast<int>(itFailed - s.m_aRunPointFailed.begin());
    m_runResult.m_nUnsettled = s.m_nRunUnsettledPoints;
    m_runResult.m_bCompleted = s.m_bRunCompleted;
    m_runResult.m_nLastCode = s.m_nRunLastCode;
    m_runResult.m_bStopped = s.m_nRunLastCode == ZOLV_CANCELLED;
    m_system.m_pLogWnd = nullptr; // the log may not outlive the run
    if (m_system.m_bResultsValid)
        m_undo.MarkResults();
}
