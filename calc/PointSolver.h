// One plan point of a run: every solver call of the point (one, or one per
// activity cycle), the buffer component taken out and put back, and what the
// point gives the log and the counters. The point reads only what the run
// shares read-only (CRunContext) and writes only its own row of m_pConc, so
// several workers can solve different points at once.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/LogSink.h"
#include "solver/Solve.h"
#include "solver/Work.h"

class CSystem;

/// What a run shares among its workers; fixed before the first point.
struct CRunContext {
    CSystem* m_pSystem = nullptr;
    bool m_bLog = false; ///< lines are formatted only for a log
    LogForm m_nLogForm = LOG_FORM_LINES; ///< the log's form: terminal lines are UTF-8
    bool m_bRows = false; ///< the report rows of each point are formatted too
    bool m_bActivity = false;
    bool m_bBuffer = false;
    std::vector<int> m_aPhases; ///< one phase: ns zeros
    /// The log's line formats (IDS_POINT_OK, IDS_POINT_ERROR,
    /// IDS_POINT_STOPPED, IDS_RUN_UNSETTLED), loaded only for a run that has
    /// a log.
    std::string m_strOkFormat, m_strErrFormat, m_strStopFormat, m_strUnsettledFormat;
    /// The point lines' formats in the log's form (a terminal's in UTF-8).
    std::string m_strOkLine, m_strErrLine, m_strUnsettledLine;

    // Buffer mode: the reduced system the solver sees, and what the point
    // needs of the full one.
    int m_ncR = 0, m_nsR = 0, m_b = 0;
    double m_zb = 0;
    std::vector<double> m_aMatrixR, m_aLnKR, m_aChargesR, m_aPlanR;
    std::vector<double> m_aNu; ///< column b of the full matrix

    // Solid phases: none in most systems, and then none of this is used.
    int m_nSolids = 0;
    const double* m_pSolidMatrix = nullptr; ///< [m_nSolids*nc] as the solver sees it
    const double* m_pSolidLnK = nullptr;    ///< [m_nSolids] outside buffer mode
    std::vector<double> m_aSolidMatrixR;    ///< buffer mode: the matrix without column b
    std::vector<double> m_aSolidNu;         ///< buffer mode: column b of the solids
    std::string m_strSolidsFormat, m_strNoSolids; ///< the point's solids line (cp1251)

    /// Fills the context from the system; in buffer mode makes the reduced
    /// copy (what RemoveComponent(b, false) would leave, on copies). pLog is
    /// the run's log (may be null).
    void Prepare(CSystem& s, const ILogSink* pLog, bool bRows);

private:
    void PrepareSolids(CSystem& s);
};

/// How a point ended, for the run's counters.
enum PointKind { POINT_SOLVED, POINT_FAILED, POINT_UNSETTLED, POINT_STOPPED };

/// What one point leaves for the run to take in point order.
struct SPointOutcome {
    PointKind m_nKind = POINT_SOLVED;
    int m_nLastCode = 0;                            ///< code of the point's last solver call
    std::string m_strLines;                         ///< its log lines, in the log's form
    std::vector<unsigned> m_aLineEnds;              ///< end of each line in m_strLines
    int m_nDraws = 0;                               ///< values the point drew from the generator
    std::uint32_t m_nRandStart = 0, m_nRandEnd = 0; ///< generator before and after
    /// With solids: the set of present solids the point started from and the
    /// one it ended with (nSolids flags each); the next point starts from the
    /// latter. A failed solver call leaves the set as it was.
    std::vector<unsigned char> m_aSolidsStart, m_aSolidsEnd;

    void Clear();
};

/// A worker's own state: activity coefficients, working constants and the
/// solver's working set. One per worker.
class CPointSolver {
public:
    explicit CPointSolver(const CRunContext& ctx);

    /// Solves point p with the generator in state nRand; fills out. With
    /// solids, pSolids (nSolids flags) is the set the point starts from.
    void Solve(int p, std::uint32_t nRand, SPointOutcome& out,
               const unsigned char* pSolids = nullptr);

private:
    int Call(int p, std::uint32_t* pRand, int* pIter, int* pApprox, int* pDraws);
    int CallWithSolids(int p, const zolv::SInput& in, double* pConc, std::uint32_t* pRand,
                       zolv::SCounters& counters, int* pNewton);
    void ComputeKPrime(int p);
    void PutBack(int p);
    void AddLine(SPointOutcome& out, const std::string& strFormat, std::initializer_list<int> args);
    void AppendLine(SPointOutcome& out) const;
    void AddSolidsLine(SPointOutcome& out, int p);
    void SolvePoint(int p, std::uint32_t nRand, SPointOutcome& out);
    void EndSolids(int p, SPointOutcome& out);

    const CRunContext& m_ctx;
    CSystem& m_s;
    double m_aGamma[2] = {1.0, 1.0};
    std::vector<double> m_aKPrime; ///< working ln constants of the reduced system
    std::vector<double> m_aSolidKPrime; ///< buffer mode: the solids' working ln constants
    std::vector<unsigned char> m_aSolids; ///< the set of present solids of the point in work
    std::string m_strLine;
    zolv::CWork m_work; ///< the solver's working set, kept from call to call
};
