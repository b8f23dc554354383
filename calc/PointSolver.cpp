#include "calc/PointSolver.h"

#include "calc/RunState.h"
#include "calc/Thermo.h"
#include "model/System.h"
#include "platform/CodePage.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "solver/Solids.h"
#include "solver/Solve.h"
#include "solver/zolv.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const double kPhaseWeights[2] = {1.0, 1.0}; // one phase; both weights 1

} // namespace

void CRunContext::Prepare(CSystem& s, const ILogSink* pLog, bool bRows) {
    const bool bLog = pLog != nullptr;
    m_pSystem = &s;
    m_bLog = bLog;
    m_nLogForm = bLog ? pLog->GetForm() : LOG_FORM_LINES;
    m_bRows = bRows;
    m_bActivity = (s.m_nFlags & SF_ACTIVITY) != 0;
    m_bBuffer = (s.m_nFlags & SF_BUFFER) != 0;
    m_aPhases.assign(static_cast<size_t>(s.m_nSpecies > 0 ? s.m_nSpecies : 0), 0);
    if (bLog) {
        m_strOkFormat = res::LoadStr(res::IDS_POINT_OK);
        m_strErrFormat = res::LoadStr(res::IDS_POINT_ERROR);
        m_strStopFormat = res::LoadStr(res::IDS_POINT_STOPPED);
        m_strUnsettledFormat = res::LoadStr(IDS_RUN_UNSETTLED);
        // The conversion to a terminal's text maps each byte on its own,
        // keeps digits, % and d as they are and makes no byte of them from
        // any other, so the formats converted once give the lines converted
        // one by one.
        const std::string* pFormats[3] = {&m_strOkFormat, &m_strErrFormat,
                                          &m_strUnsettledFormat};
        std::string* pLines[3] = {&m_strOkLine, &m_strErrLine, &m_strUnsettledLine};
        for (int i = 0; i < 3; ++i) {
            pLines[i]->clear();
            if (m_nLogForm == LOG_FORM_TERMINAL)
                platform::AppendCp1251AsTerminal(*pLines[i], *pFormats[i]);
            else
                *pLines[i] = *pFormats[i];
        }
    }
    PrepareSolids(s);
    if (!m_bBuffer)
        return;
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
    CSystem::DropComponent(m_aMatrixR.data(), m_aLnKR.data(), m_aChargesR.data(), m_aPlanR.data(),
                           nc, ns, np, m_b);
    m_ncR = nc - 1;
    m_nsR = ns - 1;
}

void CRunContext::PrepareSolids(CSystem& s) {
    CSolidPhases& sol = s.m_Solids;
    m_nSolids = sol.m_nSolids;
    if (m_nSolids <= 0)
        return;
    const size_t nc = static_cast<size_t>(s.m_nComponents), n = static_cast<size_t>(m_nSolids);
    // StartRun sized the results; a run started another way gets them here.
    if (sol.m_aAmount.size() != n * static_cast<size_t>(std::max(s.m_nPoints, 0)))
        sol.ClearResults(s.m_nPoints);
    if (m_bLog) {
        m_strSolidsFormat = res::LoadStr(IDS_RUN_SOLIDS);
        m_strNoSolids = res::LoadStr(IDS_RUN_NO_SOLIDS);
    }
    m_pSolidMatrix = sol.m_aMatrix.data();
    m_pSolidLnK = sol.m_aLnK.data();
    if (!m_bBuffer)
        return;
    // The fixed component leaves the solids' rows as it leaves the species'.
    const size_t b = static_cast<size_t>(s.m_nBufferComponent);
    m_aSolidMatrixR.clear();
    m_aSolidNu.resize(n);
    for (size_t i = 0; i < n; ++i)
        for (size_t k = 0; k < nc; ++k) {
            const double a = sol.m_aMatrix[i * nc + k];
            if (k == b)
                m_aSolidNu[i] = a;
            else
                m_aSolidMatrixR.push_back(a);
        }
    m_pSolidMatrix = m_aSolidMatrixR.data();
}

void SPointOutcome::Clear() {
    m_nKind = POINT_SOLVED;
    m_nLastCode = 0;
    m_strLines.clear();
    m_aLineEnds.clear();
    m_nDraws = 0;
    m_nRandStart = m_nRandEnd = 0;
    m_aSolidsStart.clear();
    m_aSolidsEnd.clear();
}

CPointSolver::CPointSolver(const CRunContext& ctx) : m_ctx(ctx), m_s(*ctx.m_pSystem) {
    if (ctx.m_bBuffer)
        m_aKPrime.assign(static_cast<size_t>(m_s.m_nSpecies), 0.0);
    if (ctx.m_nSolids > 0) {
        m_aSolids.assign(static_cast<size_t>(ctx.m_nSolids), 0);
        if (ctx.m_bBuffer)
            m_aSolidKPrime.assign(static_cast<size_t>(ctx.m_nSolids), 0.0);
    }
}

void CPointSolver::AddLine(SPointOutcome& out, const std::string& strFormat,
                           std::initializer_list<int> args) {
    if (!m_ctx.m_bLog)
        return;
    FormatInts(m_strLine, strFormat, args);
    out.m_strLines += m_strLine; // the format is in the log's form already
    out.m_aLineEnds.push_back(static_cast<unsigned>(out.m_strLines.size()));
}

// A line made in cp1251 (it holds names), in the log's form.
void CPointSolver::AppendLine(SPointOutcome& out) const {
    if (m_ctx.m_nLogForm == LOG_FORM_TERMINAL)
        platform::AppendCp1251AsTerminal(out.m_strLines, m_strLine);
    else
        out.m_strLines += m_strLine;
    out.m_aLineEnds.push_back(static_cast<unsigned>(out.m_strLines.size()));
}

// "Точка №p — Твердые фазы: A, B" after the point's own line: the names of
// the solids present, or the word for none.
void CPointSolver::AddSolidsLine(SPointOutcome& out, int p) {
    if (!m_ctx.m_bLog)
        return;
    FormatInts(m_strLine, m_ctx.m_strSolidsFormat, {p + 1});
    std::string strNames;
    for (int i = 0; i < m_ctx.m_nSolids; ++i) {
        if (!m_aSolids[static_cast<size_t>(i)])
            continue;
        if (!strNames.empty())
            strNames += ", ";
        strNames += m_s.m_Solids.GetName(i);
    }
    if (strNames.empty())
        strNames = m_ctx.m_strNoSolids;
    const size_t nAt = m_strLine.find("%s");
    if (nAt != std::string::npos)
        m_strLine.replace(nAt, 2, strNames);
    else
        m_strLine += strNames;
    AppendLine(out);
}

// The point's end with solids: the set it hands on, its flags in the
// results (none for a point that has no result) and its log line.
void CPointSolver::EndSolids(int p, SPointOutcome& out) {
    const int n = m_ctx.m_nSolids;
    if (n <= 0)
        return;
    out.m_aSolidsEnd.assign(m_aSolids.begin(), m_aSolids.end());
    if (out.m_nKind == POINT_STOPPED)
        return;
    const bool bResult = out.m_nKind == POINT_SOLVED || out.m_nKind == POINT_UNSETTLED;
    unsigned char* pFlags = m_s.m_Solids.m_aPresent.data() + static_cast<size_t>(p) * n;
    for (int i = 0; i < n; ++i)
        pFlags[i] = bResult ? m_aSolids[static_cast<size_t>(i)] : 0;
    if (bResult)
        AddSolidsLine(out, p);
}

// Working constants of the reduced system at point p: the fixed buffer
// component is folded into each species' constant, ν_j·ln[b]. When pX names
// the concentration but the solver works with activities, the buffer's own
// z_b²·lg γ1 enters as well.
void CPointSolver::ComputeKPrime(int p) {
    double dP = m_s.m_pPX[p];
    if (m_ctx.m_bActivity && (m_s.m_nFlags & SF_PX_ACTIVITY) == 0)
        dP -= m_ctx.m_zb * m_ctx.m_zb * std::log(m_aGamma[0]) / TAVO_LN10;
    for (int j = 0; j < m_ctx.m_ncR; ++j)
        m_aKPrime[j] = 0;
    for (int j = m_ctx.m_ncR; j < m_ctx.m_nsR; ++j)
        m_aKPrime[j] = m_ctx.m_aLnKR[j] - m_ctx.m_aNu[j + 1] * TAVO_LN10 * dP;
    for (int i = 0; i < m_ctx.m_nSolids; ++i)
        m_aSolidKPrime[static_cast<size_t>(i)] =
            m_ctx.m_pSystem->m_Solids.m_aLnK[static_cast<size_t>(i)] -
            m_ctx.m_aSolidNu[static_cast<size_t>(i)] * TAVO_LN10 * dP;
}

void CPointSolver::PutBack(int p) {
    double* pRow = m_s.m_pConc + static_cast<size_t>(p) * m_s.m_nSpecies;
    const int b = m_ctx.m_b;
    std::memmove(pRow + b + 1, pRow + b, static_cast<size_t>(m_ctx.m_nsR - b) * sizeof(double));
    double dX = m_s.m_pPX[p];
    if (m_ctx.m_bActivity && (m_s.m_nFlags & SF_PX_ACTIVITY) != 0)
        dX += m_ctx.m_zb * m_ctx.m_zb * std::log(m_aGamma[0]) / TAVO_LN10;
    pRow[b] = std::exp(-TAVO_LN10 * dX);
}

// The solver's re-entrant call: the counters of this call only, and the
// worker's own generator.
int CPointSolver::Call(int p, std::uint32_t* pRand, int* pIter, int* pApprox, int* pDraws) {
    *pIter = 0;
    *pApprox = 1;
    // A stop asked for between calls is honoured even when the next call
    // would end before it looks at the event.
    if (m_s.m_hStopEvent->IsSet())
        return ZOLV_CANCELLED;
    const CSystem& s = m_s;
    zolv::SInput in;
    in.pWeight = kPhaseWeights;
    in.pPhase = m_ctx.m_aPhases.data();
    in.pGamma1 = m_ctx.m_bActivity ? m_aGamma : nullptr;
    if (m_ctx.m_bBuffer) {
        in.pTotal = m_ctx.m_aPlanR.data() + static_cast<size_t>(p) * m_ctx.m_ncR;
        in.pMatrix = m_ctx.m_aMatrixR.data();
        in.pLnK = m_aKPrime.data();
        in.pCharge = m_ctx.m_aChargesR.data();
        in.nComp = m_ctx.m_ncR;
        in.nSpecies = in.nConst = m_ctx.m_nsR;
    } else {
        in.pTotal = s.m_pPlan + static_cast<size_t>(p) * s.m_nComponents;
        in.pMatrix = s.m_pMatrix;
        in.pLnK = s.m_pLnK;
        in.pCharge = s.m_pCharges;
        in.nComp = s.m_nComponents;
        in.nSpecies = in.nConst = s.m_nSpecies;
    }
    double* pConc = m_s.m_pConc + static_cast<size_t>(p) * s.m_nSpecies;
    zolv::SCounters counters;
    if (m_ctx.m_nSolids > 0) {
        int nNewton = 0;
        const int nCode = CallWithSolids(p, in, pConc, pRand, counters, &nNewton);
        // The steps with solids present are iterations of the point too.
        *pIter = 50 * counters.nFlagrep + counters.nLf + nNewton;
        *pApprox = counters.nFlagrep + 1;
        *pDraws += counters.nDraws;
        return nCode;
    }
    const int nCode = zolv::SolveReentrant(in, pConc, s.m_hStopEvent, pRand, &counters, &m_work);
    *pIter = 50 * counters.nFlagrep + counters.nLf;
    *pApprox = counters.nFlagrep + 1;
    *pDraws += counters.nDraws;
    return nCode;
}

// The solution with the solids of the system, from the set in m_aSolids,
// which comes back as the set found. Amounts and indices go to row p of the
// results.
int CPointSolver::CallWithSolids(int p, const zolv::SInput& in, double* pConc,
                                 std::uint32_t* pRand, zolv::SCounters& counters, int* pNewton) {
    CSolidPhases& sol = m_s.m_Solids;
    const size_t nAt = static_cast<size_t>(p) * static_cast<size_t>(m_ctx.m_nSolids);
    zolv::SSolidInput solids;
    solids.pMatrix = m_ctx.m_pSolidMatrix;
    solids.pLnK = m_ctx.m_bBuffer ? m_aSolidKPrime.data() : m_ctx.m_pSolidLnK;
    solids.nSolids = m_ctx.m_nSolids;
    zolv::SSolidOutcome outcome;
    const int nCode =
        zolv::SolveWithSolids(in, solids, pConc, sol.m_aAmount.data() + nAt, sol.m_aSI.data() + nAt,
                              m_aSolids.data(), m_s.m_hStopEvent, pRand, &outcome, &m_work);
    counters = outcome.counters;
    *pNewton = outcome.nNewton;
    return nCode;
}

void CPointSolver::Solve(int p, std::uint32_t nRand, SPointOutcome& out,
                         const unsigned char* pSolids) {
    out.Clear();
    if (m_ctx.m_nSolids > 0) {
        if (pSolids != nullptr)
            std::copy(pSolids, pSolids + m_ctx.m_nSolids, m_aSolids.begin());
        else
            std::fill(m_aSolids.begin(), m_aSolids.end(), 0);
        out.m_aSolidsStart.assign(m_aSolids.begin(), m_aSolids.end());
    }
    SolvePoint(p, nRand, out);
    EndSolids(p, out);
}

void CPointSolver::SolvePoint(int p, std::uint32_t nRand, SPointOutcome& out) {
    const CSystem& s = m_s;
    out.m_nRandStart = nRand;
    double dPrevI = 0;
    m_aGamma[0] = m_aGamma[1] = 1.0;
    int nCycles = 0;
    int nTotal = 0;
    if (m_ctx.m_bBuffer)
        ComputeKPrime(p);
    for (;;) {
        int nIter = 0, nApprox = 1;
        const int nCode = Call(p, &nRand, &nIter, &nApprox, &out.m_nDraws);
        out.m_nLastCode = nCode;
        out.m_nRandEnd = nRand;
        if (nCode == ZOLV_CANCELLED) {
            out.m_nKind = POINT_STOPPED; // the run formats the stopped line
            return;
        }
        if (nCode != 0)
            AddLine(out, m_ctx.m_strErrLine, {p + 1, nCode});
        else if (!m_ctx.m_bActivity)
            AddLine(out, m_ctx.m_strOkLine, {p + 1, nIter, nApprox});
        if (m_ctx.m_bBuffer)
            PutBack(p);
        if (!m_ctx.m_bActivity) {
            out.m_nKind = nCode != 0 ? POINT_FAILED : POINT_SOLVED;
            return;
        }

        nTotal += nIter;
        if (nCycles >= s.m_nMaxIonicCycles) {
            // The cycle limit (or a limit of 0 or less) ends the point with
            // its last concentrations, marked so that it cannot pass for a
            // converged one.
            if (nCode != 0) {
                out.m_nKind = POINT_FAILED;
            } else {
                out.m_nKind = POINT_UNSETTLED;
                AddLine(out, m_ctx.m_strUnsettledLine, {p + 1, nCycles, nTotal, nApprox});
            }
            return;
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
                out.m_nKind = POINT_FAILED;
            } else {
                out.m_nKind = POINT_SOLVED;
                AddLine(out, m_ctx.m_strOkLine, {p + 1, nTotal, nApprox});
            }
            return;
        }
        m_aGamma[0] = DaviesGamma1(dI);
        dPrevI = dI;
        if (m_ctx.m_bBuffer && (s.m_nFlags & SF_PX_ACTIVITY) == 0)
            ComputeKPrime(p);
    }
}
