/*
 * Recomputes the Y values of one graph kind straight from the system's results, turning what
 * cannot be drawn into NaN. It sizes the buffer full of NaN first, so rows of unselected species
 * stay gaps, then writes the selected species and lets the row helpers of GraphRows add the
 * solids. The return value tells a caller whether the buffer is worth drawing.
 */
#include "graphs/GapSeries.h"

#include "graphs/GraphRows.h"
#include "model/System.h"

#include <cmath>
#include <limits>

bool ComputeSeriesWithGaps(const CGraphics& g, uint32_t nKind, std::vector<double>& aY) {
    aY.clear();
    const CSystem* pSys = g.m_pSystem;
    if (pSys == nullptr || !pSys->m_bResultsValid || nKind > GK_SUM || pSys->m_pConc == nullptr ||
        pSys->m_pPlan == nullptr || pSys->m_nPoints <= 0 || pSys->m_nSpecies <= 0)
        return false;
    const CSystem& sys = *pSys;
    const int nc = sys.m_nComponents, ns = sys.m_nSpecies, np = sys.m_nPoints;
    const double dNaN = std::numeric_limits<double>::quiet_NaN();
    const GraphKindView v = GetKindView(g, nKind);
    const bool bLog = v.pAxisY->m_bLog;
    // Concentrations are stored point by point, the output species by species, so the two indexes
    // run in opposite order.
    auto conc = [&](int p, int j) { return sys.m_pConc[static_cast<size_t>(p) * ns + j]; };
    auto shown = [&](double y) { return std::isfinite(y) ? y : dNaN; };
    bool bAny = false;
    if (nKind == GK_SUM) {
        aY.assign(static_cast<size_t>(np), dNaN);
        for (int p = 0; p < np; ++p) {
            double S = 0.0;
            for (int j = 0; j < ns && j < GRAPH_SPECIES; ++j)
                if (v.pSelected->Has(j))
                    S += conc(p, j) * g.m_Sum.m_aCoef[j];
            // A zero sum gives lg = -inf, which becomes a gap; without the logarithm it stays a
            // drawable 0.
            aY[p] = shown(bLog ? std::log10(S) : S);
            bAny |= std::isfinite(aY[p]);
        }
        return bAny;
    }
    const int nSolids = sys.m_Solids.m_nSolids;
    aY.assign(static_cast<size_t>(ns + nSolids) * np, dNaN);
    const FractionGraph& f = g.m_Frac;
    const bool bStoich = (f.m_nGraphFlags & GF_STOICH) != 0;
    // A component index out of range falls back to component 0.
    const int nTotal =
        f.m_nTotalComponent >= 0 && f.m_nTotalComponent < nc ? f.m_nTotalComponent : 0;
    const int nCoef = f.m_nCoefComponent >= 0 && f.m_nCoefComponent < nc ? f.m_nCoefComponent : 0;
    for (int j = 0; j < ns && j < GRAPH_SPECIES; ++j) {
        if (!v.pSelected->Has(j))
            continue;
        for (int p = 0; p < np; ++p) {
            double y;
            if (nKind == GK_LOG) {
                // With the axis flag set the curve is pX: 1e-7 gives 7 instead of -7.
                y = (bLog ? -1.0 : 1.0) * std::log10(conc(p, j));
            } else {
                const double w = bStoich ? sys.m_pMatrix[static_cast<size_t>(j) * nc + nCoef] : 1.0;
                y = w * conc(p, j) / sys.m_pPlan[static_cast<size_t>(p) * nc + nTotal];
                if (bLog)
                    y = std::log10(y);
            }
            aY[static_cast<size_t>(j) * np + p] = shown(y);
            bAny |= std::isfinite(y);
        }
    }
    // The solids' rows have their gaps already.
    if (nSolids > 0) {
        if (nKind == GK_LOG)
            FillSolidLogRows(sys, g.m_Log, aY.data());
        else
            FillSolidFractionRows(sys, f, aY.data());
        // Just the selected solids may count as something to show.
        for (int s = 0; s < nSolids; ++s)
            for (int p = 0; p < np && v.pSolids->Has(s); ++p)
                bAny |= std::isfinite(aY[static_cast<size_t>(ns + s) * np + p]);
    }
    return bAny;
}
