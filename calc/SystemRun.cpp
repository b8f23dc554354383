// The calculation run: CSystem::StartRun, RunThread, StopRun.
#include "calc/PointSolver.h"
#include "calc/RunState.h"
#include "calc/RunWorkers.h"
#include "model/System.h"
#include "platform/CodePage.h"
#include "platform/LogSink.h"
#include "platform/MessageSink.h"
#include "resources/FixedTexts.h"
#include "resources/StringTable.h"
#include "solver/Solve.h"
#include "solver/zolv.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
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

// The system whose worker runs now. The run state above and the generator of
// the solver's fourth start are process-wide, so a second system may not
// start meanwhile.
std::atomic<CSystem*> g_pRunning{nullptr};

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
// (GetRunRefusal). In buffer mode it solves a reduced copy of the system
// (component b taken out); the document's system keeps its shape for every
// reader during the run, and only the rows of m_pConc are written.
//
// Points are solved by one worker, or by several at once; either way the run
// takes their outcomes in point order (Commit), so the log, the counters and
// the generator of the solver's fourth start are those of one worker. A
// worker solves a point from the generator's state at the start of the run;
// a point that drew from it is solved again, in order, when the points
// before it drew too (the only case in which its start state differs).
class CRunner {
public:
    explicit CRunner(CSystem& s, int nWorkers) : m_s(s), m_nWorkers(nWorkers) {}

    enum Outcome { RUN_COMPLETED, RUN_STOPPED };
    /// Solves every point.
    Outcome Run();

private:
    void Header();
    bool Commit(int p, SPointOutcome& out);
    Outcome RunSequential();
    Outcome RunParallel();
    void Worker();
    void Redo(CPointSolver& solver, int p, SPointOutcome& out);

    CSystem& m_s;
    const int m_nWorkers;
    ILogSink* m_pLog = nullptr;
    CRunContext m_ctx;
    std::uint32_t m_nRand = 0; ///< the generator as one worker would have it now
    std::string m_strLine;

    // Shared by the workers of a parallel run.
    std::uint32_t m_nRandAtStart = 0;
    std::vector<SPointOutcome> m_aOut;
    int m_nChunk = 1; ///< points a worker takes at a time
    int m_nChunks = 0;
    std::atomic<int> m_nNext{0}; ///< next chunk to take
    std::atomic<bool> m_bQuit{false};
    std::mutex m_mutex;
    std::condition_variable m_cvDone;
    std::vector<char> m_aDone; ///< by chunk, under m_mutex
    int m_nActive = 0;         ///< workers still going, under m_mutex
    bool m_bFailed = false;    ///< a worker ran out of memory, under m_mutex
    int m_nWaitingFor = -1;    ///< chunk the run waits for, under m_mutex
};

void CRunner::Header() {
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

CRunner::Outcome CRunner::Run() {
    m_pLog = m_s.m_pLogWnd;
    if (m_pLog != nullptr)
        Header();
    m_ctx.Prepare(m_s, m_pLog != nullptr);
    m_nRand = zolv::g_nRandNext;
    const Outcome nOutcome = m_nWorkers > 1 ? RunParallel() : RunSequential();
    zolv::g_nRandNext = m_nRand;
    return nOutcome;
}

// Takes point p's outcome: its lines go to the log, its kind to the
// counters. False when the point was stopped.
bool CRunner::Commit(int p, SPointOutcome& out) {
    g_nLastCode = out.m_nLastCode;
    // A point reaches Commit solved from the generator's true state, except a
    // stopped one, which another worker may have begun from another.
    if (out.m_nDraws > 0 && out.m_nRandStart == m_nRand)
        m_nRand = out.m_nRandEnd;
    if (out.m_nKind == POINT_STOPPED) {
        if (m_pLog != nullptr) // StopRun appends it
            g_strLine = out.m_strStopLine;
        return false;
    }
    if (m_pLog != nullptr) {
        unsigned nAt = 0;
        for (const unsigned nEnd : out.m_aLineEnds) {
            m_strLine.assign(out.m_strLines, nAt, nEnd - nAt);
            m_pLog->AppendText(m_strLine);
            nAt = nEnd;
        }
        if (!out.m_aLineEnds.empty())
            g_strLine = m_strLine;
    }
    switch (out.m_nKind) {
    case POINT_FAILED:
        ++m_s.m_nRunFailedPoints;
        if (static_cast<size_t>(p) < m_s.m_aRunPointFailed.size())
            m_s.m_aRunPointFailed[static_cast<size_t>(p)] = 1;
        break;
    case POINT_UNSETTLED:
        ++m_s.m_nRunUnsettledPoints;
        break;
    default:
        ++m_s.m_nRunSolvedPoints;
        break;
    }
    // The row is final: a buffer point has its component back, an activity
    // point its last cycle done.
    m_s.m_nRunPointsDone.store(p + 1, std::memory_order_release);
    return true;
}

CRunner::Outcome CRunner::RunSequential() {
    CPointSolver solver(m_ctx);
    SPointOutcome out;
    for (int p = 0; p < m_s.m_nPoints; ++p) {
        solver.Solve(p, m_nRand, out);
        if (!Commit(p, out))
            return RUN_STOPPED;
    }
    return RUN_COMPLETED;
}

// Solves point p again from the generator's state one worker would have, on
// the row as one worker finds it (zeros: a call that ends before its first
// evaluation leaves the row as it was).
void CRunner::Redo(CPointSolver& solver, int p, SPointOutcome& out) {
    double* pRow = m_s.m_pConc + static_cast<size_t>(p) * m_s.m_nSpecies;
    std::fill(pRow, pRow + m_s.m_nSpecies, 0.0);
    solver.Solve(p, m_nRand, out);
}

void CRunner::Worker() {
    bool bFailed = false;
    try {
        CPointSolver solver(m_ctx);
        const int np = m_s.m_nPoints;
        while (!m_bQuit.load(std::memory_order_relaxed) && !m_s.m_hStopEvent->IsSet()) {
            const int k = m_nNext.fetch_add(1, std::memory_order_relaxed);
            const int pBegin = k * m_nChunk;
            if (k >= m_nChunks)
                break;
            const int pEnd = std::min(np, pBegin + m_nChunk);
            bool bStopped = false;
            for (int p = pBegin; p < pEnd; ++p) {
                SPointOutcome& out = m_aOut[static_cast<size_t>(p)];
                if (bStopped) {
                    // The rest of the chunk is not solved; the run ends at
                    // the first stopped point anyway.
                    out.Clear();
                    out.m_nKind = POINT_STOPPED;
                    out.m_nLastCode = ZOLV_CANCELLED;
                    continue;
                }
                solver.Solve(p, m_nRandAtStart, out);
                bStopped = out.m_nKind == POINT_STOPPED;
            }
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_aDone[static_cast<size_t>(k)] = 1;
                if (k == m_nWaitingFor)
                    m_cvDone.notify_one();
            }
            if (bStopped)
                break;
        }
    } catch (...) {
        bFailed = true; // out of memory
    }
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_bFailed = m_bFailed || bFailed;
    --m_nActive;
    m_cvDone.notify_one();
}

CRunner::Outcome CRunner::RunParallel() {
    const int np = m_s.m_nPoints;
    m_nRandAtStart = m_nRand;
    m_aOut.resize(static_cast<size_t>(np));
    m_nChunk = ChooseRunChunk(m_s, m_nWorkers);
    m_nChunks = (np + m_nChunk - 1) / m_nChunk;
    m_aDone.assign(static_cast<size_t>(m_nChunks), 0);
    std::vector<std::thread> aThreads;
    aThreads.reserve(static_cast<size_t>(m_nWorkers));
    // Ends the workers on every way out: each stops after its point.
    struct CJoin {
        CRunner& r;
        std::vector<std::thread>& a;
        ~CJoin() {
            r.m_bQuit.store(true);
            for (std::thread& t : a)
                t.join();
        }
    } join{*this, aThreads};
    for (int i = 0; i < m_nWorkers; ++i) {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            ++m_nActive;
        }
        try {
            aThreads.emplace_back(&CRunner::Worker, this);
        } catch (const std::system_error&) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            --m_nActive;
            break; // fewer workers do the same work
        }
    }
    if (aThreads.empty())
        return RunSequential(); // no thread could start: the run's own does it

    CPointSolver solver(m_ctx); // for the points solved again
    for (int k = 0; k < m_nChunks; ++k) {
        const int pBegin = k * m_nChunk, pEnd = std::min(np, pBegin + m_nChunk);
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_nWaitingFor = k;
            m_cvDone.wait(lock, [&] {
                return m_aDone[static_cast<size_t>(k)] || m_nActive == 0 || m_bFailed;
            });
            if (m_bFailed)
                throw std::bad_alloc();
            if (!m_aDone[static_cast<size_t>(k)]) {
                // Every worker saw the stop before it took these points.
                lock.unlock();
                g_nLastCode = ZOLV_CANCELLED;
                if (m_pLog != nullptr)
                    FormatInts(g_strLine, g_strStopFormat, {pBegin + 1});
                return RUN_STOPPED;
            }
        }
        for (int p = pBegin; p < pEnd; ++p) {
            SPointOutcome& out = m_aOut[static_cast<size_t>(p)];
            // A stop ends the run at the first point not yet taken, as one
            // worker ends it at the point it solves, however far the others
            // have gone.
            if (m_s.m_hStopEvent->IsSet()) {
                g_nLastCode = ZOLV_CANCELLED;
                if (m_pLog != nullptr)
                    FormatInts(g_strLine, g_strStopFormat, {p + 1});
                return RUN_STOPPED;
            }
            if (out.m_nKind != POINT_STOPPED && out.m_nDraws > 0 && out.m_nRandStart != m_nRand)
                Redo(solver, p, out);
            if (out.m_nKind == POINT_STOPPED && m_pLog != nullptr && out.m_strStopLine.empty())
                FormatInts(out.m_strStopLine, g_strStopFormat, {p + 1});
            if (!Commit(p, out))
                return RUN_STOPPED;
            // The lines are in the log now: memory stays at one working set
            // per worker plus the outcomes not yet taken.
            std::string().swap(out.m_strLines);
            std::vector<unsigned>().swap(out.m_aLineEnds);
        }
    }
    return RUN_COMPLETED;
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
    try {
        m_aRunPointFailed.assign(static_cast<size_t>(std::max(m_nPoints, 0)), 0);
    } catch (const std::bad_alloc&) {
        platform::ShowMessage(platform::Utf8ToCp1251(res::TXT_RUN_NO_MEMORY),
                              platform::MSG_ICON_STOP);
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
        CRunner runner(s, ChooseRunWorkers(s, GetRunWorkers()));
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
