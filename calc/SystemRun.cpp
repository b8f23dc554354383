// The calculation run: CSystem::StartRun, RunThread, StopRun.
#include "calc/PointSolver.h"
#include "calc/RunState.h"
#include "calc/RunWorkers.h"
#include "model/Report.h"
#include "model/System.h"
#include "platform/CodePage.h"
#include "platform/LogSink.h"
#include "platform/MessageSink.h"
#include "platform/Timer.h"
#include "resources/FixedTexts.h"
#include "resources/StringIds.h"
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
#include <string_view>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace {

std::tm LocalNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

PFN_RUNCLOCK g_pfnClock = nullptr;

// The system whose worker runs now. The generator of the solver's fourth
// start is process-wide (BASISU, the library's export, draws from it), so a
// second system may not start meanwhile.
std::atomic<CSystem*> g_pRunning{nullptr};

// A text of the run for its log, in the log's form.
void AppendLogText(ILogSink* pLog, const std::string& strCp1251) {
    if (pLog->GetForm() != LOG_FORM_TERMINAL) {
        pLog->AppendText(strCp1251);
        return;
    }
    std::string strUtf8;
    platform::AppendCp1251AsTerminal(strUtf8, strCp1251);
    pLog->AppendText(strUtf8);
}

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
//
// The texts of a point (its log lines in the log's form, its report row when
// the run has a row sink) are made where the point is solved, so that the
// run's own thread only concatenates them. A log that takes batches gets the
// lines of many points in one hand-off.
class CRunner {
public:
    explicit CRunner(CSystem& s, int nWorkers) : m_s(s), m_nWorkers(nWorkers) {}

    enum Outcome { RUN_COMPLETED, RUN_STOPPED };
    /// Solves every point.
    Outcome Run();

private:
    // What the run keeps of solved points until it takes them: each point's
    // outcome without its texts, and the texts of all of them one after
    // another, so that a chunk of points costs a few allocations.
    struct SChunk {
        struct SPoint {
            PointKind m_nKind;
            int m_nLastCode;
            int m_nDraws;
            std::uint32_t m_nRandStart, m_nRandEnd;
            size_t m_nLinesEnd;    ///< end of its lines in m_strLines
            size_t m_nLineEndsEnd; ///< end of its line ends in m_aLineEnds
            size_t m_nRowsEnd;     ///< end of its row in m_strRows
        };
        std::vector<SPoint> m_aPoints;
        std::string m_strLines;
        std::vector<size_t> m_aLineEnds; ///< a log that counts lines: each line's end
        std::string m_strRows;
        /// With solids: per point the set it started from, then the set it
        /// ended with, nSolids flags each.
        std::vector<unsigned char> m_aSolids;

        void Clear() {
            m_aPoints.clear();
            m_strLines.clear();
            m_aLineEnds.clear();
            m_strRows.clear();
            m_aSolids.clear();
        }
        const unsigned char* SolidsStart(size_t i, int n) const {
            return m_aSolids.data() + 2 * i * static_cast<size_t>(n);
        }
        const unsigned char* SolidsEnd(size_t i, int n) const {
            return SolidsStart(i, n) + n;
        }
    };

    void Header();
    void AppendLog(const std::string& strCp1251);
    void Solve(CPointSolver& solver, SPointOutcome& out, int p, std::uint32_t nRand,
               const unsigned char* pSolids, SChunk& chunk) const;
    void AddStopped(SChunk& chunk) const;
    bool StartsAsOneWorker(const SChunk& chunk, size_t i) const;
    bool Commit(int p, const SChunk& chunk, size_t i);
    bool CommitWhole(int pBegin, SChunk& chunk);
    void CountOutcome(int p, PointKind nKind);
    void FlushLog();
    Outcome RunSequential();
    Outcome RunParallel();
    void Worker();
    void Redo(CPointSolver& solver, int p);

    CSystem& m_s;
    const int m_nWorkers;
    ILogSink* m_pLog = nullptr;
    LogForm m_nLogForm = LOG_FORM_LINES;
    IReportRowSink* m_pRows = nullptr;
    CRunContext m_ctx;
    std::uint32_t m_nRand = 0; ///< the generator as one worker would have it now
    int m_nSolids = 0;
    std::vector<unsigned char> m_aSolidsNow; ///< the set one worker would start the next point from
    std::string m_strLine;
    SPointOutcome m_out;   ///< the run thread's point in work
    SChunk m_one;          ///< a point solved on the run thread
    std::string m_strBatch; ///< log text not yet handed over
    int m_nBatchPoints = 0;
    int m_nBatchLimit = 1; ///< points of one hand-off

    // Shared by the workers of a parallel run.
    std::uint32_t m_nRandAtStart = 0;
    int m_nChunk = 1; ///< points a worker takes at a time
    int m_nChunks = 0;
    std::atomic<int> m_nNext{0}; ///< next chunk to take
    std::atomic<bool> m_bQuit{false};
    std::mutex m_mutex;
    std::condition_variable m_cvDone;
    std::vector<std::unique_ptr<SChunk>> m_aChunks; ///< by chunk, under m_mutex; freed once taken
    std::vector<char> m_aDone; ///< by chunk, under m_mutex
    int m_nActive = 0;         ///< workers still going, under m_mutex
    bool m_bFailed = false;    ///< a worker ran out of memory, under m_mutex
    int m_nWaitingFor = -1;    ///< chunk the run waits for, under m_mutex
    int m_nTaken = 0;          ///< chunks the run has taken, under m_mutex
    int m_nAhead = 1;          ///< chunks a worker may solve beyond the ones taken
    int m_nAheadWaiting = 0;   ///< workers waiting for the run to take more, under m_mutex
    std::condition_variable m_cvTaken;
};

// About 16 KiB of lines per hand-off: a few hundred points of a small system.
constexpr size_t kLogBatchBytes = 16384;

void CRunner::AppendLog(const std::string& strCp1251) {
    AppendLogText(m_pLog, strCp1251);
}

void CRunner::Header() {
    m_pLog->ClearText();
    const std::tm tm = g_pfnClock != nullptr ? g_pfnClock() : LocalNow();
    char szDate[64];
    const size_t n = std::strftime(szDate, sizeof szDate, "%d/%m/%Y   %H:%M:%S\r\n", &tm);
    AppendLog(std::string(szDate, n));
    AppendLog(Format(res::LoadStr(res::IDS_SYSTEM_TITLE_LINE).c_str(), m_s.m_szTitle));
}

CRunner::Outcome CRunner::Run() {
    m_pLog = m_s.m_pLogWnd;
    m_pRows = m_s.m_pRunRows;
    if (m_pLog != nullptr) {
        m_nLogForm = m_pLog->GetForm();
        Header();
    }
    m_nBatchLimit = ChooseLogBatch(m_s);
    m_ctx.Prepare(m_s, m_pLog, m_pRows != nullptr);
    m_nRand = zolv::g_nRandNext;
    m_nSolids = m_ctx.m_nSolids;
    m_aSolidsNow.assign(static_cast<size_t>(m_nSolids), 0); // the first point: none present
    Outcome nOutcome = RUN_STOPPED;
    try {
        nOutcome = m_nWorkers > 1 ? RunParallel() : RunSequential();
    } catch (...) {
        FlushLog(); // what was taken before the failure is logged
        throw;
    }
    FlushLog(); // before StopRun appends the stopped line
    zolv::g_nRandNext = m_nRand;
    return nOutcome;
}

// Solves point p into the chunk: its outcome and its texts.
void CRunner::Solve(CPointSolver& solver, SPointOutcome& out, int p, std::uint32_t nRand,
                    const unsigned char* pSolids, SChunk& chunk) const {
    // A failed point keeps what the solver last wrote; never a stale row of
    // an earlier calculation. Each row is cleared where it is solved, not all
    // of them on this thread before the workers start; a run that does not
    // complete clears them all.
    double* pRow = m_s.m_pConc + static_cast<size_t>(p) * m_s.m_nSpecies;
    std::fill(pRow, pRow + m_s.m_nSpecies, 0.0);
    solver.Solve(p, nRand, out, pSolids);
    if (m_nSolids > 0) {
        chunk.m_aSolids.insert(chunk.m_aSolids.end(), out.m_aSolidsStart.begin(),
                               out.m_aSolidsStart.end());
        chunk.m_aSolids.insert(chunk.m_aSolids.end(), out.m_aSolidsEnd.begin(),
                               out.m_aSolidsEnd.end());
    }
    if (m_ctx.m_bRows && out.m_nKind != POINT_STOPPED)
        AppendReportRows(chunk.m_strRows, m_s, m_s.m_nSpecies, p, p + 1);
    const size_t nBase = chunk.m_strLines.size();
    chunk.m_strLines += out.m_strLines;
    if (m_ctx.m_nLogForm == LOG_FORM_LINES)
        for (const unsigned nEnd : out.m_aLineEnds)
            chunk.m_aLineEnds.push_back(nBase + nEnd);
    chunk.m_aPoints.push_back({out.m_nKind, out.m_nLastCode, out.m_nDraws, out.m_nRandStart,
                               out.m_nRandEnd, chunk.m_strLines.size(), chunk.m_aLineEnds.size(),
                               chunk.m_strRows.size()});
}

// A point left unsolved after a stop in its chunk; the run ends before it.
void CRunner::AddStopped(SChunk& chunk) const {
    chunk.m_aPoints.push_back({POINT_STOPPED, ZOLV_CANCELLED, 0, 0, 0, chunk.m_strLines.size(),
                               chunk.m_aLineEnds.size(), chunk.m_strRows.size()});
    chunk.m_aSolids.resize(chunk.m_aSolids.size() + 2 * static_cast<size_t>(m_nSolids), 0);
}

// Whether point i of the chunk began as one worker would begin it: from the
// generator's true state when it drew, and from the set of solids the point
// before it really ended with. A point that did not is solved again.
bool CRunner::StartsAsOneWorker(const SChunk& chunk, size_t i) const {
    const SChunk::SPoint& pt = chunk.m_aPoints[i];
    if (pt.m_nDraws > 0 && pt.m_nRandStart != m_nRand)
        return false;
    return m_nSolids == 0 ||
           std::equal(m_aSolidsNow.begin(), m_aSolidsNow.end(), chunk.SolidsStart(i, m_nSolids));
}

void CRunner::FlushLog() {
    if (!m_strBatch.empty())
        m_pLog->TakeText(std::move(m_strBatch));
    m_strBatch.clear();
    m_nBatchPoints = 0;
}

// Takes point p, point i of the chunk: its lines go to the log, its row to
// the row sink, its kind to the counters. False when the point was stopped.
bool CRunner::Commit(int p, const SChunk& chunk, size_t i) {
    const SChunk::SPoint& pt = chunk.m_aPoints[i];
    m_s.m_nRunLastCode = pt.m_nLastCode;
    // A point reaches Commit solved from the generator's true state, except a
    // stopped one, which another worker may have begun from another.
    if (pt.m_nDraws > 0 && pt.m_nRandStart == m_nRand)
        m_nRand = pt.m_nRandEnd;
    if (pt.m_nKind == POINT_STOPPED) {
        if (m_pLog != nullptr) // StopRun appends it
            FormatInts(m_s.m_strRunStopLine, m_ctx.m_strStopFormat, {p + 1});
        return false;
    }
    const SChunk::SPoint* pPrev = i > 0 ? &chunk.m_aPoints[i - 1] : nullptr;
    if (m_pLog != nullptr) {
        size_t nAt = pPrev != nullptr ? pPrev->m_nLinesEnd : 0;
        if (m_nLogForm == LOG_FORM_LINES) {
            for (size_t l = pPrev != nullptr ? pPrev->m_nLineEndsEnd : 0; l < pt.m_nLineEndsEnd;
                 ++l) {
                const size_t nEnd = chunk.m_aLineEnds[l];
                m_strLine.assign(chunk.m_strLines, nAt, nEnd - nAt);
                m_pLog->AppendText(m_strLine);
                nAt = nEnd;
            }
        } else {
            m_strBatch.append(chunk.m_strLines, nAt, pt.m_nLinesEnd - nAt);
            if (m_strBatch.size() >= kLogBatchBytes || ++m_nBatchPoints >= m_nBatchLimit)
                FlushLog();
        }
    }
    if (m_pRows != nullptr) {
        const size_t nAt = pPrev != nullptr ? pPrev->m_nRowsEnd : 0;
        m_pRows->AppendRows(std::string_view(chunk.m_strRows).substr(nAt, pt.m_nRowsEnd - nAt), 1);
    }
    CountOutcome(p, pt.m_nKind);
    if (m_nSolids > 0) {
        const unsigned char* pEnd = chunk.SolidsEnd(i, m_nSolids);
        std::copy(pEnd, pEnd + m_nSolids, m_aSolidsNow.begin());
    }
    // The row is final: a buffer point has its component back, an activity
    // point its last cycle done.
    m_s.m_nRunPointsDone.store(p + 1, std::memory_order_release);
    return true;
}

// The run's counters and the failed-point mark of point p.
void CRunner::CountOutcome(int p, PointKind nKind) {
    switch (nKind) {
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
}

// Takes a whole chunk at once when that is what Commit would do point by
// point: a log that takes batches (or none), no point stopped and none to be
// solved again; its texts are moved out, not copied. False, nothing taken,
// otherwise.
bool CRunner::CommitWhole(int pBegin, SChunk& chunk) {
    if (m_pLog != nullptr && m_nLogForm == LOG_FORM_LINES)
        return false;
    std::uint32_t nRand = m_nRand;
    const unsigned char* pSolids = m_aSolidsNow.data();
    for (size_t i = 0; i < chunk.m_aPoints.size(); ++i) {
        const SChunk::SPoint& pt = chunk.m_aPoints[i];
        if (pt.m_nKind == POINT_STOPPED)
            return false;
        if (pt.m_nDraws > 0) {
            if (pt.m_nRandStart != nRand)
                return false;
            nRand = pt.m_nRandEnd;
        }
        if (m_nSolids > 0) {
            if (!std::equal(pSolids, pSolids + m_nSolids, chunk.SolidsStart(i, m_nSolids)))
                return false;
            pSolids = chunk.SolidsEnd(i, m_nSolids);
        }
    }
    m_nRand = nRand;
    if (m_nSolids > 0)
        std::copy(pSolids, pSolids + m_nSolids, m_aSolidsNow.begin());
    int p = pBegin;
    for (const SChunk::SPoint& pt : chunk.m_aPoints)
        CountOutcome(p++, pt.m_nKind);
    const int nPoints = static_cast<int>(chunk.m_aPoints.size());
    if (nPoints > 0)
        m_s.m_nRunLastCode = chunk.m_aPoints.back().m_nLastCode;
    if (m_pLog != nullptr) {
        if (m_strBatch.empty() && chunk.m_strLines.size() >= kLogBatchBytes) {
            m_pLog->TakeText(std::move(chunk.m_strLines));
        } else {
            m_strBatch += chunk.m_strLines;
            m_nBatchPoints += nPoints;
            if (m_strBatch.size() >= kLogBatchBytes || m_nBatchPoints >= m_nBatchLimit)
                FlushLog();
        }
    }
    if (m_pRows != nullptr)
        m_pRows->TakeRows(std::move(chunk.m_strRows), nPoints);
    m_s.m_nRunPointsDone.store(pBegin + nPoints, std::memory_order_release);
    return true;
}

CRunner::Outcome CRunner::RunSequential() {
    CPointSolver solver(m_ctx);
    for (int p = 0; p < m_s.m_nPoints; ++p) {
        m_one.Clear();
        Solve(solver, m_out, p, m_nRand, m_aSolidsNow.data(), m_one);
        if (!Commit(p, m_one, 0))
            return RUN_STOPPED;
    }
    return RUN_COMPLETED;
}

// Solves point p again from the generator's state and the set of solids one
// worker would have, on the rows as one worker finds them (zeros: a call
// that ends before its first evaluation leaves a row as it was), into m_one.
void CRunner::Redo(CPointSolver& solver, int p) {
    double* pRow = m_s.m_pConc + static_cast<size_t>(p) * m_s.m_nSpecies;
    std::fill(pRow, pRow + m_s.m_nSpecies, 0.0);
    if (m_nSolids > 0) {
        CSolidPhases& sol = m_s.m_Solids;
        const size_t nAt = static_cast<size_t>(p) * m_nSolids, nEnd = nAt + m_nSolids;
        std::fill(sol.m_aAmount.begin() + nAt, sol.m_aAmount.begin() + nEnd, 0.0);
        std::fill(sol.m_aSI.begin() + nAt, sol.m_aSI.begin() + nEnd, 0.0);
        std::fill(sol.m_aPresent.begin() + nAt, sol.m_aPresent.begin() + nEnd, 0);
    }
    m_one.Clear();
    Solve(solver, m_out, p, m_nRand, m_aSolidsNow.data(), m_one);
}

void CRunner::Worker() {
    bool bFailed = false;
    try {
        CPointSolver solver(m_ctx);
        SPointOutcome out;
        const int np = m_s.m_nPoints;
        // The worker's guess at the set a chunk's first point starts from:
        // the set of the last point it solved. The run takes the point only
        // when the guess was right, and solves it again otherwise.
        std::vector<unsigned char> aSolids(static_cast<size_t>(m_nSolids), 0);
        // The texts' bytes a point, the most seen in this worker's chunks.
        size_t nLinesPerPoint = 0, nRowsPerPoint = 0;
        while (!m_bQuit.load(std::memory_order_relaxed) && !m_s.m_hStopEvent->IsSet()) {
            const int k = m_nNext.fetch_add(1, std::memory_order_relaxed);
            const int pBegin = k * m_nChunk;
            if (k >= m_nChunks)
                break;
            {
                // Solved points wait for the run to take them in order; a
                // worker that is far ahead waits too, so that their texts
                // never pile up.
                std::unique_lock<std::mutex> lock(m_mutex);
                if (k >= m_nTaken + m_nAhead) {
                    ++m_nAheadWaiting;
                    m_cvTaken.wait(lock, [&] {
                        return k < m_nTaken + m_nAhead || m_bQuit.load(std::memory_order_relaxed);
                    });
                    --m_nAheadWaiting;
                }
            }
            const int pEnd = std::min(np, pBegin + m_nChunk);
            auto pChunk = std::make_unique<SChunk>();
            pChunk->m_aPoints.reserve(static_cast<size_t>(pEnd - pBegin));
            // Room for the texts as the chunks before made them, so that they
            // seldom grow: a run of many workers would otherwise leave the
            // memory pools full of the blocks they grew out of.
            pChunk->m_strLines.reserve(nLinesPerPoint * static_cast<size_t>(pEnd - pBegin));
            pChunk->m_strRows.reserve(nRowsPerPoint * static_cast<size_t>(pEnd - pBegin));
            bool bStopped = false;
            for (int p = pBegin; p < pEnd; ++p) {
                if (bStopped) {
                    // The rest of the chunk is not solved; the run ends at
                    // the first stopped point anyway.
                    AddStopped(*pChunk);
                    continue;
                }
                Solve(solver, out, p, m_nRandAtStart, aSolids.data(), *pChunk);
                bStopped = pChunk->m_aPoints.back().m_nKind == POINT_STOPPED;
                if (!out.m_aSolidsEnd.empty())
                    std::copy(out.m_aSolidsEnd.begin(), out.m_aSolidsEnd.end(), aSolids.begin());
            }
            // The texts are handed on as they are and kept until written:
            // without the room they grew into, they take no more memory than
            // copies would.
            const size_t nSolved = std::max<size_t>(1, pChunk->m_aPoints.size());
            nLinesPerPoint = std::max(nLinesPerPoint, pChunk->m_strLines.size() / nSolved + 16);
            nRowsPerPoint = std::max(nRowsPerPoint, pChunk->m_strRows.size() / nSolved + 16);
            pChunk->m_strLines.shrink_to_fit();
            pChunk->m_strRows.shrink_to_fit();
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_aChunks[static_cast<size_t>(k)] = std::move(pChunk);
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
    m_nChunk = ChooseRunChunk(m_s, m_nWorkers);
    m_nChunks = (np + m_nChunk - 1) / m_nChunk;
    m_aDone.assign(static_cast<size_t>(m_nChunks), 0);
    m_aChunks.resize(static_cast<size_t>(m_nChunks));
    m_nAhead = ChooseRunWindow(m_s, m_nWorkers, m_nChunk);
    std::vector<std::thread> aThreads;
    aThreads.reserve(static_cast<size_t>(m_nWorkers));
    // Ends the workers on every way out: each stops after its point.
    struct CJoin {
        CRunner& r;
        std::vector<std::thread>& a;
        ~CJoin() {
            {
                const std::lock_guard<std::mutex> lock(r.m_mutex);
                r.m_bQuit.store(true);
            }
            r.m_cvTaken.notify_all();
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
        std::unique_ptr<SChunk> pChunk;
        bool bWake = false;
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
                m_s.m_nRunLastCode = ZOLV_CANCELLED;
                if (m_pLog != nullptr)
                    FormatInts(m_s.m_strRunStopLine, m_ctx.m_strStopFormat, {pBegin + 1});
                return RUN_STOPPED;
            }
            pChunk = std::move(m_aChunks[static_cast<size_t>(k)]);
            m_nTaken = k + 1;
            // Waiting workers go on once half the window is free again, not
            // at every chunk taken.
            bWake = m_nAheadWaiting > 0 && m_nTaken % std::max(1, m_nAhead / 2) == 0;
        }
        if (bWake)
            m_cvTaken.notify_all();
        if (!m_s.m_hStopEvent->IsSet() && CommitWhole(pBegin, *pChunk))
            continue;
        for (int p = pBegin; p < pEnd; ++p) {
            const size_t i = static_cast<size_t>(p - pBegin);
            const SChunk::SPoint& pt = pChunk->m_aPoints[i];
            // A stop ends the run at the first point not yet taken, as one
            // worker ends it at the point it solves, however far the others
            // have gone.
            if (m_s.m_hStopEvent->IsSet()) {
                m_s.m_nRunLastCode = ZOLV_CANCELLED;
                if (m_pLog != nullptr)
                    FormatInts(m_s.m_strRunStopLine, m_ctx.m_strStopFormat, {p + 1});
                return RUN_STOPPED;
            }
            bool bTaken = false;
            if (pt.m_nKind != POINT_STOPPED && !StartsAsOneWorker(*pChunk, i)) {
                Redo(solver, p);
                bTaken = Commit(p, m_one, 0);
            } else {
                bTaken = Commit(p, *pChunk, i);
            }
            if (!bTaken)
                return RUN_STOPPED;
        }
        // The chunk's texts are taken: memory stays at one working set per
        // worker plus the chunks not yet taken.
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

bool CSystem::StartRun(ILogSink* pLog, int nDoneTimer, IReportRowSink* pRows) {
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
        // The solids' results are sized here, before the worker exists, so
        // that their readers never see them move.
        m_Solids.ClearResults(std::max(m_nPoints, 0));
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
    m_nRunDoneTimer = nDoneTimer;
    m_nRunWorkers = ChooseRunWorkers(*this, GetRunWorkers());
    // One worker solves while the rows' reader formats them from the
    // results; several format their own points' rows and hand them over.
    m_pRunRows = m_nRunWorkers > 1 ? pRows : nullptr;
    if (pRows != nullptr)
        pRows->SetRowsFollow(m_pRunRows != nullptr);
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
    m_nRunLastCode = 0;
    m_strRunStopLine.clear();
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
        CRunner runner(s, s.m_nRunWorkers);
        bCompleted = runner.Run() == CRunner::RUN_COMPLETED;
    } catch (...) {
        bCompleted = false; // out of memory: no results rather than partial ones
    }
    if (!bCompleted) {
        const std::lock_guard<std::mutex> lock(s.m_finishedRowsLock);
        s.m_nRunPointsDone.store(0);
        s.ClearResults();
        s.m_Solids.ClearResults(std::max(s.m_nPoints, 0));
    }
    s.m_bRunCompleted = bCompleted;
    {
        // Data changed while the run went (it should not, but a change must
        // never be covered by results of the data before it).
        const std::lock_guard<std::mutex> lock(s.m_resultsLock);
        s.m_bResultsValid = bCompleted && !s.m_bDataChangedInRun;
    }
    s.m_bIdle = true;
    const int nDoneTimer = s.m_nRunDoneTimer;
    CSystem* pSelf = &s;
    g_pRunning.compare_exchange_strong(pSelf, nullptr);
    s.m_hDoneEvent->Set();
    // The system may be gone once the event is set: only the copy is used.
    if (nDoneTimer != 0)
        platform::FireTimerSoon(nDoneTimer);
}

void CSystem::StopRun() {
    m_hStopEvent->Set();
    m_hDoneEvent->Wait();
    if (m_runThread.joinable())
        m_runThread.join();
    platform::ShowMessage(res::LoadStr(res::IDS_RUN_STOPPED), platform::MSG_ICON_NONE);
    if (m_nRunLastCode == ZOLV_CANCELLED && m_pLogWnd != nullptr)
        AppendLogText(m_pLogWnd, m_strRunStopLine);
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
