// CGraphics::RecalcY, RecalcX and the Y ranges and X axes they scale.
#include "graphs/GraphSeries.h"

#include "graphs/GraphRows.h"
#include "graphs/NiceScale.h"
#include "model/System.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <thread>

namespace {

// Valid results imply a system with at least one component, species and
// point; a system emptied by Clear is refused all the same.
bool ResultsReady(const CSystem* pSystem) {
    return pSystem != nullptr && pSystem->m_bResultsValid && pSystem->m_nComponents > 0 &&
           pSystem->m_nSpecies > 0 && pSystem->m_nPoints > 0 && pSystem->m_pConc != nullptr &&
           pSystem->m_pPlan != nullptr;
}

// The graph settings cover species 0..GRAPH_SPECIES-1; later species are
// never selected.
bool IsSelected(const SpeciesSet& set, int j) {
    return j < GRAPH_SPECIES && set.Has(j);
}

double Coef(const SumGraph& sum, int j) {
    return j < GRAPH_SPECIES ? sum.m_aCoef[j] : 0.0;
}

// Points are computed in blocks so that both the rows of m_pConc and the
// per-species rows of the Y buffer are walked through the cache.
constexpr int kPointBlock = 64;
constexpr size_t kMaxThreads = 8;
constexpr size_t kWorkPerThread = 50000; ///< values below which a thread does not pay

// The log and fraction kinds compute every species at every point, point by
// point, and stop at the first selected species whose value is not finite,
// leaving later values as they were. The stop is found first with a cheap
// test, then everything before it is computed block by block: the same
// values as the plain point-by-point loop, without its strided writes.
//
// fnValue(p, j) -> y; fnFinite(p, j) -> whether fnValue(p, j) will be finite.
template <class FValue, class FFinite>
bool FillSpeciesSeries(const CSystem& sys, const SpeciesSet& sel, double* pY, FValue fnValue,
                       FFinite fnFinite) {
    const int ns = sys.m_nSpecies, np = sys.m_nPoints;
    // Only species below GRAPH_SPECIES can be selected; a fixed list keeps a
    // recompute free of allocations.
    std::array<int, GRAPH_SPECIES> aSel;
    int nSel = 0;
    for (int j = 0; j < ns && j < GRAPH_SPECIES; ++j)
        if (IsSelected(sel, j))
            aSel[nSel++] = j;
    int pStop = np, jStop = 0; // the first value not computed
    for (int p = 0; p < np && pStop == np; ++p)
        for (int k = 0; k < nSel; ++k)
            if (const int j = aSel[k]; !fnFinite(p, j)) {
                pStop = p, jStop = j;
                break;
            }
    auto fill = [&](int pBegin, int pEnd) {
        for (int p0 = pBegin; p0 < pEnd; p0 += kPointBlock) {
            const int p1 = std::min(p0 + kPointBlock, pEnd);
            for (int j = 0; j < ns; ++j) {
                double* pRow = pY + static_cast<size_t>(j) * np;
                for (int p = p0; p < p1; ++p)
                    pRow[p] = fnValue(p, j);
            }
        }
    };
    // A large graph is shared among a few threads, each its own range of
    // points; the logarithms dominate and the values do not depend on
    // each other.
    const size_t nWork = static_cast<size_t>(pStop) * static_cast<size_t>(ns);
    const unsigned nHardware = std::max(1u, std::thread::hardware_concurrency());
    const unsigned nThreads =
        static_cast<unsigned>(std::min<size_t>({nHardware, kMaxThreads, nWork / kWorkPerThread,
                                                static_cast<size_t>(pStop / kPointBlock)}));
    if (nThreads <= 1) {
        fill(0, pStop);
    } else {
        std::array<std::thread, kMaxThreads> aThreads;
        const int nBlocks = (pStop + kPointBlock - 1) / kPointBlock;
        int pBegin = 0;
        for (unsigned t = 0; t < nThreads; ++t) {
            const int pEnd =
                std::min(pStop, static_cast<int>((nBlocks * (t + 1ull) / nThreads) * kPointBlock));
            if (t + 1 < nThreads) {
                // A thread that cannot start (no memory for its stack, a
                // process limit) leaves its range to this one.
                try {
                    aThreads[t] = std::thread(fill, pBegin, pEnd);
                } catch (const std::exception&) {
                    fill(pBegin, pEnd);
                }
            } else {
                fill(pBegin, pStop);
            }
            pBegin = pEnd;
        }
        for (std::thread& th : aThreads)
            if (th.joinable())
                th.join();
    }
    if (pStop == np)
        return true;
    for (int j = 0; j < jStop; ++j)
        pY[static_cast<size_t>(j) * np + pStop] = fnValue(pStop, j);
    return false;
}

void RecalcLog(const CSystem& sys, LogGraph& g) {
    const int ns = sys.m_nSpecies;
    const double* pConc = sys.m_pConc;
    const double s = g.m_AxisY.m_bLog ? -1.0 : 1.0;
    auto conc = [&](int p, int j) { return pConc[static_cast<size_t>(p) * ns + j]; };
    g.m_bYValid = FillSpeciesSeries(
        sys, g.m_Selected, g.m_pY, [&](int p, int j) { return s * std::log10(conc(p, j)); },
        [&](int p, int j) {
            double c = conc(p, j);
            return c > 0.0 && c < std::numeric_limits<double>::infinity();
        });
    // An absent solid is a gap in its curve, never a failure of the graph.
    if (sys.m_Solids.m_nSolids > 0)
        FillSolidLogRows(sys, g, g.m_pY);
}

void RecalcFraction(const CSystem& sys, FractionGraph& g) {
    const int nc = sys.m_nComponents, ns = sys.m_nSpecies;
    // Indices left out of range by deleted components fall back to 0.
    if (g.m_nTotalComponent < 0 || g.m_nTotalComponent >= nc)
        g.m_nTotalComponent = 0;
    if (g.m_nCoefComponent < 0 || g.m_nCoefComponent >= nc)
        g.m_nCoefComponent = 0;
    const bool bStoich = (g.m_nGraphFlags & GF_STOICH) != 0;
    const bool bLog = g.m_AxisY.m_bLog;
    const int nTotal = g.m_nTotalComponent, nCoef = g.m_nCoefComponent;
    auto share = [&](int p, int j) {
        const double T = sys.m_pPlan[static_cast<size_t>(p) * nc + nTotal];
        const double w = bStoich ? sys.m_pMatrix[static_cast<size_t>(j) * nc + nCoef] : 1.0;
        return w * sys.m_pConc[static_cast<size_t>(p) * ns + j] / T;
    };
    g.m_bYValid = FillSpeciesSeries(
        sys, g.m_Selected, g.m_pY,
        [&](int p, int j) {
            double y = share(p, j);
            return bLog ? std::log10(y) : y;
        },
        [&](int p, int j) {
            double y = share(p, j);
            return bLog ? y > 0.0 && y < std::numeric_limits<double>::infinity() : std::isfinite(y);
        });
    if (sys.m_Solids.m_nSolids > 0)
        FillSolidFractionRows(sys, g, g.m_pY);
}

void RecalcSum(const CSystem& sys, SumGraph& g) {
    const int ns = sys.m_nSpecies, np = sys.m_nPoints;
    for (int p = 0; p < np; ++p) {
        const double* pRow = sys.m_pConc + static_cast<size_t>(p) * ns;
        double S = 0.0;
        for (int j = 0; j < ns; ++j)
            if (IsSelected(g.m_Selected, j))
                S += pRow[j] * Coef(g, j);
        if (g.m_AxisY.m_bLog)
            S = std::log10(S);
        if (!std::isfinite(S)) {
            g.m_bYValid = false;
            return;
        }
        g.m_pY[p] = S;
    }
    g.m_bYValid = true;
}

void Take(double v, GraphAxis& axis, bool& bAny) {
    if (!std::isfinite(v))
        return;
    if (v < axis.m_dMin)
        axis.m_dMin = v;
    if (v > axis.m_dMax)
        axis.m_dMax = v;
    bAny = true;
}

// Scales axis to the finite values of the selected species' and solids'
// series of pY or, with pSel null, of the one series pY[0..np-1]; without any
// it is 0..0.
void ScaleY(GraphAxis& axis, const double* pY, const SpeciesSet* pSel, const SolidSet* pSolids,
            int nSolids, int ns, int np) {
    axis.m_dMin = std::numeric_limits<double>::infinity();
    axis.m_dMax = -std::numeric_limits<double>::infinity();
    bool bAny = false;
    if (pSel == nullptr) {
        for (int p = 0; p < np; ++p)
            Take(pY[p], axis, bAny);
    } else {
        for (int j = 0; j < ns; ++j) {
            if (!IsSelected(*pSel, j))
                continue;
            const double* pSeries = pY + static_cast<size_t>(j) * np;
            for (int p = 0; p < np; ++p)
                Take(pSeries[p], axis, bAny);
        }
        for (int s = 0; pSolids != nullptr && s < nSolids; ++s) {
            if (!pSolids->Has(s))
                continue;
            const double* pSeries = pY + static_cast<size_t>(ns + s) * np;
            for (int p = 0; p < np; ++p)
                Take(pSeries[p], axis, bAny);
        }
    }
    if (!bAny)
        axis.m_dMin = axis.m_dMax = 0.0;
    NiceScale(axis.m_dMax, axis.m_dMin, axis.m_dStep, axis.m_nExp, axis.m_nDecimals);
}

} // namespace

void CGraphics::InvalidateSeries() {
    m_Log.m_bXValid = m_Log.m_bYValid = false;
    m_Frac.m_bXValid = m_Frac.m_bYValid = false;
    m_Sum.m_bXValid = m_Sum.m_bYValid = false;
}

void CGraphics::RecalcY(uint32_t nMask) {
    if (!ResultsReady(m_pSystem))
        return;
    AllocSeries();
    const CSystem& sys = *m_pSystem;
    if (nMask & GraphMask(GK_LOG))
        RecalcLog(sys, m_Log);
    if (nMask & GraphMask(GK_FRACTION))
        RecalcFraction(sys, m_Frac);
    if (nMask & GraphMask(GK_SUM))
        RecalcSum(sys, m_Sum);
    CalcRangesY(*this, nMask);
}

void CGraphics::RecalcX(uint32_t nMask) {
    if (!ResultsReady(m_pSystem))
        return;
    AllocSeries();
    const CSystem& sys = *m_pSystem;
    if (nMask & GraphMask(GK_LOG))
        m_Log.m_bXValid = ComputeAxisX(sys, m_Log.m_pX, m_Log.m_AxisX);
    if (nMask & GraphMask(GK_FRACTION))
        m_Frac.m_bXValid = ComputeAxisX(sys, m_Frac.m_pX, m_Frac.m_AxisX);
    if (nMask & GraphMask(GK_SUM))
        m_Sum.m_bXValid = ComputeAxisX(sys, m_Sum.m_pX, m_Sum.m_AxisX);
}

void CalcRangesY(CGraphics& g, uint32_t nMask) {
    if (!ResultsReady(g.m_pSystem))
        return;
    const int ns = g.m_pSystem->m_nSpecies, np = g.m_pSystem->m_nPoints;
    const int nSolids = g.m_pSystem->m_Solids.m_nSolids;
    if (nMask & GraphMask(GK_LOG))
        ScaleY(g.m_Log.m_AxisY, g.m_Log.m_pY, &g.m_Log.m_Selected, &g.m_Log.m_SelectedSolids,
               nSolids, ns, np);
    if (nMask & GraphMask(GK_FRACTION))
        ScaleY(g.m_Frac.m_AxisY, g.m_Frac.m_pY, &g.m_Frac.m_Selected, &g.m_Frac.m_SelectedSolids,
               nSolids, ns, np);
    if (nMask & GraphMask(GK_SUM))
        ScaleY(g.m_Sum.m_AxisY, g.m_Sum.m_pY, nullptr, nullptr, 0, ns, np);
}

bool ComputeAxisX(const CSystem& sys, double* pBuffer, GraphAxis& axis) {
    if (!ResultsReady(&sys) || pBuffer == nullptr)
        return false;
    if (axis.m_nXKind == XK_VOLUME && sys.m_pVolumes == nullptr)
        return false;
    const int nc = sys.m_nComponents, ns = sys.m_nSpecies, np = sys.m_nPoints;
    // Indices left out of range by deletions are clamped to the last one.
    auto clamp = [](int32_t& n, int nCount) {
        if (n >= nCount)
            n = nCount - 1;
        if (n < 0)
            n = 0;
    };
    switch (axis.m_nXKind) {
    case XK_TOTAL:
        clamp(axis.m_nI, nc);
        break;
    case XK_CONC:
        clamp(axis.m_nI, ns);
        break;
    case XK_RATIO:
        clamp(axis.m_nI, nc);
        clamp(axis.m_nK, nc);
        break;
    case XK_POINT:
    case XK_VOLUME:
        break;
    default:
        return false;
    }
    axis.m_dMin = std::numeric_limits<double>::infinity();
    axis.m_dMax = -std::numeric_limits<double>::infinity();
    const size_t i = static_cast<size_t>(axis.m_nI), k = static_cast<size_t>(axis.m_nK);
    for (int p = 0; p < np; ++p) {
        const size_t P = static_cast<size_t>(p);
        double x = 0.0;
        switch (axis.m_nXKind) {
        case XK_TOTAL:
            x = sys.m_pPlan[P * nc + i];
            break;
        case XK_CONC:
            x = sys.m_pConc[P * ns + i];
            break;
        case XK_RATIO:
            x = sys.m_pPlan[P * nc + i] / sys.m_pPlan[P * nc + k];
            break;
        case XK_POINT:
            x = static_cast<double>(p);
            break;
        case XK_VOLUME:
            x = sys.m_pVolumes[p];
            break;
        }
        if (axis.m_bLog)
            x = std::log10(x);
        pBuffer[p] = x;
        if (!std::isfinite(x))
            return false;
        if (x < axis.m_dMin)
            axis.m_dMin = x;
        if (x > axis.m_dMax)
            axis.m_dMax = x;
    }
    if (np <= 0)
        axis.m_dMin = axis.m_dMax = 0.0;
    NiceScale(axis.m_dMax, axis.m_dMin, axis.m_dStep, axis.m_nExp, axis.m_nDecimals);
    return true;
}
