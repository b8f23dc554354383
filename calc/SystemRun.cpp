// The calculation run: CSystem::StartRun, RunThread, StopRun.
#include "calc/RunState.h"
#include "calc/Thermo.h"
#include "model/System.h"
#include "platform/CodePage.h"
#include "platform/LogSink.h"
#include "platform/MessageSink.h"
#include "resources/FixedTexts.h"
#include "resources/StringTable.h"
#include "solver/zolv.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <system_error>
#include <vector>

CDoc* g_pRunDoc = nullptr;
int g_nLastCode = 0;
std::string g_strLine;
std::string g_strOkFormat, g_strErrFormat, g_strStopFormat;

namespace {

std::tm LocalNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

PFN_RUNCLOCK g_pfnClock = nullptr;

// The system whose worker runs now. The solver's counters and the run state
// above are process-wide, so a second system may not start meanwhile.
std::atomic<CSystem*> g_pRunning{nullptr};

const double kPhaseWeights[2] = {1.0, 1.0}; // one phase; both weights 1

std::string Format(const char* pszFormat, ...) {
    char sz[512];
    va_list args;
    va_start(args, pszFormat);
    const int n = std::vsnprintf(sz, sizeof sz, pszFormat, args);
    va_end(args);
    if (n < 0)
        return std::string();
    if (static_cast<size_t>(n) < sizeof sz)
        return std::string(sz, static_cast<size_t>(n));
    std::string str(static_cast<size_t>(n) + 1, '\0');
    va_start(args, pszFormat);
    std::vsnprintf(str.data(), str.size(), pszFormat, args);
    va_end(args);
    str.resize(static_cast<size_t>(n));
    return str;
}

// One run over every plan point, of a system StartRun has found calculable
// (GetRunRefusal). Owns the run's working state. In buffer mode it solves a reduced copy of the system (component b taken out); the
// document's system keeps its shape for every reader during the run, and
// only the rows of m_pConc are written.
class CRunner {
public:
    explicit CRunner(CSystem& s) : m_s(s) {}

    enum Outcome { RUN_COMPLETED, RUN_STOPPED };
    /// Solves every point.
    Outcome Run();

private:
    bool SolvePoint(int p);
    int Call(int p);
    void ComputeKPrime(int p);
    void PutBack(int p);
    void Log(const std::string& strFormat, std::initializer_list<int> args);
    void Reduce();

    CSystem& m_s;
    ILogSink* m_pLog = nullptr;
    bool m_bActivity = false;
    bool m_bBuffer = false;
    std::vector<int> m_aPhases;
    double m_aGamma[2] = {1.0, 1.0};

    // Buffer mode: the reduced system the solver sees, and what the point
    // needs of the full one.
    int m_ncR = 0, m_nsR = 0, m_b = 0;
    double m_zb = 0;
    std::vector<double> m_aMatrixR, m_aLnKR, m_aChargesR, m_aPlanR;
    std::vector<double> m_aNu;     ///< column b of the full matrix
    std::vector<double> m_aKPrime; ///< working ln constants of the reduced system
};

// Lines are formatted only for a log: a run without one writes none.
void CRunner::Log(const std::string& strFormat, std::initializer_list<int> args) {
    if (m_pLog == nullptr)
        return;
    FormatInts(g_strLine, strFormat, args);
    m_pLog->AppendText(g_strLine);
}

CRunner::Outcome CRunner::Run() {
    m_pLog = m_s.m_pLogWnd;
    m_bActivity = (m_s.m_nFlags & SF_ACTIVITY) != 0;
    m_bBuffer = (m_s.m_nFlags & SF_BUFFER) != 0;
    m_aPhases.assign(static_cast<size_t>(m_s.m_nSpecies > 0 ? m_s.m_nSpecies : 0), 0);

    if (m_pLog != nullptr) {
        m_pLog->ClearText();
        const std::tm tm = g_pfnClock != nullptr ? g_pfnClock() : LocalNow();
        char szDate[64];
        const size_t n = std::strftime(szDate, sizeof szDate, "%d/%m/%Y   %H:%M:%S\r\n", &tm);
        m_pLog->AppendText(std::string(szDate, n));
        m_pLog->AppendText(Format(res::LoadStr(135).c_str(), m_s.m_szTitle));
        g_strOkFormat = res::LoadStr(155);
        g_strErrFormat = res::LoadStr(154);
        g_strStopFormat = res::LoadStr(156);
    }

    if (m_bBuffer)
        Reduce();
    for (int p = 0; p < m_s.m_nPoints; ++p) {
        if (!SolvePoint(p))
            return RUN_STOPPED;
        // The row is final: a buffer point has its component back, an
        // activity point its last cycle done.
        m_s.m_nRunPointsDone.store(p + 1, std::memory_order_release);
    }
    return RUN_COMPLETED;
}

// The reduced system is what RemoveComponent(b, false) would leave in place,
// made on copies.
void CRunner::Reduce() {
    const CSystem& s = m_s;
    const int nc = s.m_nComponents, ns = s.m_nSpecies, np = s.m_nPoints;
    const size_t nC = static_cast<size_t>(nc), nS = static_cast<size_t>(ns);
    m_b = s.m_nBufferComponent;
    m_aMatrixR.assign(s.m_pMatrix, s.m_pMatrix + nS * nC);
    m_aLnKR.assign(s.m_pLnK, s.m_pLnK + nS);
    m_aChargesR.assign(s.m_pCharges, s.m_pCharges + nS);
    m_aPlanR.assign(s.m_pPlan, s.m_pPlan + static_cast<size_t>(np) * nC);
    m_aNu.resize(nS);
    for (size_t j = 0; j < nS; ++j)
        m_aNu[j] = s.m_pMatrix[j * nC + static_cast<size_t>(m_b)];
    m_zb = s.m_pCharges[m_b];
    m_aKPrime.assign(nS, 0.0);
    CSystem::DropComponent(m_aMatrixR.data(), m_aLnKR.data(), m_aChargesR.data(), m_aPlanR.data(),
                           nc, ns, np, m_b);
    m_ncR = nc - 1;
    m_nsR = ns - 1;
}

// Working constants of the reduced system at point p: the fixed buffer
// component is folded into each species' constant, ν_j·ln[b]. When pX names
// the concentration but the solver works with activities, the buffer's own
// z_b²·lg γ1 enters as well.
void CRunner::ComputeKPrime(int p) {
    double dP = m_s.m_pPX[p];
    if (m_bActivity && (m_s.m_nFlags & SF_PX_ACTIVITY) == 0)
        dP -= m_zb * m_zb * std::log(m_aGamma[0]) / TAVO_LN10;
    for (int j = 0; j < m_ncR; ++j)
        m_aKPrime[j] = 0;
    for (int j = m_ncR; j < m_nsR; ++j)
        m_aKPrime[j] = m_aLnKR[j] - m_aNu[j + 1] * TAVO_LN10 * dP;
}

void CRunner::PutBack(int p) {
    double* pRow = m_s.m_pConc + static_cast<size_t>(p) * m_s.m_nSpecies;
    std::memmove(pRow + m_b + 1, pRow + m_b, static_cast<size_t>(m_nsR - m_b) * sizeof(double));
    double dX = m_s.m_pPX[p];
    if (m_bActivity && (m_s.m_nFlags & SF_PX_ACTIVITY) != 0)
        dX += m_zb * m_zb * std::log(m_aGamma[0]) / TAVO_LN10;
    pRow[m_b] = std::exp(-TAVO_LN10 * dX);
}

int CRunner::Call(int p) {
    // A stop asked for between calls is honoured even when the next call
    // would end before it looks at the event.
    if (m_s.m_hStopEvent->IsSet())
        return ZOLV_CANCELLED;
    CSystem& s = m_s;
    double* pConc = s.m_pConc + static_cast<size_t>(p) * s.m_nSpecies;
    int nCode = 0;
    if (m_bBuffer)
        BASISU(pConc, m_aPlanR.data() + static_cast<size_t>(p) * m_ncR, m_aMatrixR.data(),
               m_aKPrime.data(), kPhaseWeights, m_aPhases.data(), m_bActivity ? m_aGamma : nullptr,
               m_aChargesR.data(), m_ncR, m_nsR, m_nsR, s.m_hStopEvent, &nCode);
    else
        BASISU(pConc, s.m_pPlan + static_cast<size_t>(p) * s.m_nComponents, s.m_pMatrix, s.m_pLnK,
               kPhaseWeights, m_aPhases.data(), m_bActivity ? m_aGamma : nullptr, s.m_pCharges,
               s.m_nComponents, s.m_nSpecies, s.m_nSpecies, s.m_hStopEvent, &nCode);
    return nCode;
}

bool CRunner::SolvePoint(int p) {
    CSystem& s = m_s;
    double dPrevI = 0;
    m_aGamma[0] = m_aGamma[1] = 1.0;
    int nCycles = 0;
    int nTotal = 0;
    if (m_bBuffer)
        ComputeKPrime(p);
    for (;;) {
        const int nCode = Call(p);
        g_nLastCode = nCode;
        const int nIter = 50 * flagrep + lf;
        const int nApprox = flagrep + 1;
        if (nCode == ZOLV_CANCELLED) {
            if (m_pLog != nullptr) // StopRun appends it
                FormatInts(g_strLine, g_strStopFormat, {p + 1});
            return false;
        }
        if (nCode != 0)
            Log(g_strErrFormat, {p + 1, nCode});
        else if (!m_bActivity)
            Log(g_strOkFormat, {p + 1, nIter, nApprox});
        if (m_bBuffer)
            PutBack(p);
        if (!m_bActivity) {
            ++(nCode != 0 ? s.m_nRunFailedPoints : s.m_nRunSolvedPoints);
            return true;
        }

        nTotal += nIter;
        if (nCycles >= s.m_nMaxIonicCycles) {
            // The cycle limit (or a limit of 0 or less) ends the point with
            // its last concentrations, marked so that it cannot pass for a
            // converged one.
            if (nCode != 0) {
                ++s.m_nRunFailedPoints;
            } else {
                ++s.m_nRunUnsettledPoints;
                Log(res::LoadStr(IDS_RUN_UNSETTLED), {p + 1, nCycles, nTotal, nApprox});
            }
            return true;
        }
        ++nCycles;
        // The ionic strength of the full row, with the full system's charges.
        const double* pRow = s.m_pConc + static_cast<size_t>(p) * s.m_nSpecies;
        const double dI = IonicStrength(pRow, s.m_pCharges, s.m_nSpecies, s.m_dExtraIonicStrength);
        const double dQ = std::fabs(dI - dPrevI) / dI;
        if (dQ <= s.m_dIonicStrengthEps || std::isnan(dQ)) {
            // A point whose last call failed already has its error line; it
            // is not reported as solved.
            if (nCode != 0) {
                ++s.m_nRunFailedPoints;
            } else {
                ++s.m_nRunSolvedPoints;
                Log(g_strOkFormat, {p + 1, nTotal, nApprox});
            }
            return true;
        }
        m_aGamma[0] = DaviesGamma1(dI);
        dPrevI = dI;
        if (m_bBuffer && (s.m_nFlags & SF_PX_ACTIVITY) == 0)
            ComputeKPrime(p);
    }
}

} // namespace

// Without vsnprintf, whose cost a 10 000-point run would otherwise pay on
// every line, and without handing a format to a varargs call.
void FormatInts(std::string& str, const std::string& strFormat, std::initializer_list<int> args) {
    str.clear();
    const int* pArg = args.begin();
    size_t i = 0;
    for (;;) {
        const size_t nPercent = strFormat.find('%', i);
        str.append(strFormat, i, nPercent == std::string::npos ? std::string::npos : nPercent - i);
        if (nPercent == std::string::npos)
            return;
        const char cNext = nPercent + 1 < strFormat.size() ? strFormat[nPercent + 1] : '\0';
        if (cNext == '%') {
            str += '%';
        } else if (cNext == 'd' && pArg != args.end()) {
            char sz[16];
            const auto r = std::to_chars(sz, sz + sizeof sz, *pArg++);
            str.append(sz, static_cast<size_t>(r.ptr - sz));
        } else {
            str += '%';
            i = nPercent + 1;
            continue;
        }
        i = nPercent + 2;
    }
}

// A buffer-mode run takes component b out of the system; that needs a second
// component and a b that names a component.
unsigned CSystem::GetRunRefusal() const {
    if ((m_nFlags & SF_BUFFER) == 0)
        return 0;
    if (m_nComponents < 2)
        return IDS_RUN_BUFFER_ONE;
    if (m_nBufferComponent < 0 || m_nBufferComponent >= m_nComponents)
        return IDS_RUN_BUFFER_COMP;
    return 0;
}

PFN_RUNCLOCK SetRunClock(PFN_RUNCLOCK pfnClock) {
    PFN_RUNCLOCK pfnOld = g_pfnClock;
    g_pfnClock = pfnClock;
    return pfnOld;
}

bool CSystem::StartRun(ILogSink* pLog) {
    if (m_runThread.joinable()) {
        if (!m_hDoneEvent->IsSet()) {
            platform::ShowMessage(res::LoadStr(IDS_RUN_BUSY), platform::MSG_ICON_STOP);
            return false;
        }
        m_runThread.join();
    }
    if (const unsigned nRefusal = GetRunRefusal()) {
        platform::ShowMessage(res::LoadStr(nRefusal), platform::MSG_ICON_STOP);
        return false;
    }
    CSystem* pNone = nullptr;
    if (!g_pRunning.compare_exchange_strong(pNone, this)) {
        platform::ShowMessage(res::LoadStr(IDS_RUN_BUSY), platform::MSG_ICON_STOP);
        return false;
    }
    m_pLogWnd = pLog;
    // The state of a running calculation is entered here, before the worker
    // exists, so that a stop asked for at once is not lost and the interface
    // never sees a started run as idle.
    m_hDoneEvent->Reset();
    m_hStopEvent->Reset();
    {
        const std::lock_guard<std::mutex> lock(m_resultsLock);
        m_bDataChangedInRun = false;
        m_bResultsValid = false;
    }
    m_bIdle = false;
    m_nRunPointsDone.store(0);
    m_nRunSolvedPoints = m_nRunFailedPoints = m_nRunUnsettledPoints = 0;
    m_bRunCompleted = false;
    g_nLastCode = 0;
    g_strLine.clear();
    try {
        m_runThread = std::thread(&CSystem::RunThread, this);
    } catch (const std::system_error&) {
        // No thread could be made: the run never started.
        m_bIdle = true;
        g_pRunning.store(nullptr);
        m_hStopEvent->Set();
        m_hDoneEvent->Set();
        platform::ShowMessage(platform::Utf8ToCp1251(res::TXT_RUN_NO_THREAD),
                              platform::MSG_ICON_STOP);
        return false;
    }
    return true;
}

void CSystem::RunThread(CSystem* pSystem) {
    CSystem& s = *pSystem;
    bool bCompleted = false;
    try {
        // A failed point keeps what the solver last wrote; never a stale row
        // of an earlier calculation.
        s.ClearResults();
        CRunner runner(s);
        bCompleted = runner.Run() == CRunner::RUN_COMPLETED;
    } catch (...) {
        bCompleted = false; // out of memory: no results rather than partial ones
    }
    if (!bCompleted) {
        const std::lock_guard<std::mutex> lock(s.m_finishedRowsLock);
        s.m_nRunPointsDone.store(0);
        s.ClearResults();
    }
    s.m_bRunCompleted = bCompleted;
    {
        // Data changed while the run went (it should not, but a change must
        // never be covered by results of the data before it).
        const std::lock_guard<std::mutex> lock(s.m_resultsLock);
        s.m_bResultsValid = bCompleted && !s.m_bDataChangedInRun;
    }
    s.m_bIdle = true;
    CSystem* pSelf = &s;
    g_pRunning.compare_exchange_strong(pSelf, nullptr);
    s.m_hDoneEvent->Set();
}

void CSystem::StopRun() {
    m_hStopEvent->Set();
    m_hDoneEvent->Wait();
    if (m_runThread.joinable())
        m_runThread.join();
    platform::ShowMessage(res::LoadStr(157), platform::MSG_ICON_NONE);
    if (g_nLastCode == ZOLV_CANCELLED && m_pLogWnd != nullptr)
        m_pLogWnd->AppendText(g_strLine);
}

bool CSystem::AbortRun() {
    const bool bRunning = m_runThread.joinable() && !m_hDoneEvent->IsSet();
    if (m_runThread.joinable()) {
        m_hStopEvent->Set();
        m_hDoneEvent->Wait();
        m_runThread.join();
    }
    return bRunning;
}

bool CSystem::PollRunDone(int nWaitMs) {
    const bool bDone = nWaitMs > 0 ? m_hDoneEvent->Wait(nWaitMs) : m_hDoneEvent->IsSet();
    if (bDone && m_runThread.joinable())
        m_runThread.join();
    return bDone;
}
