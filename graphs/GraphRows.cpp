/*
 * Lists the curves drawn by the log and fraction kinds and computes the solids' rows of their Y
 * buffers. Both fills run through one shared loop and differ only in the value computed for a
 * point and a solid. Results are stored point by point but the Y buffer curve by curve, so the
 * loop transposes them. The buffer needs room for species plus solids, times points.
 */
#include "graphs/GraphRows.h"

#include "model/System.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::vector<GraphRow> SelectedRows(const CGraphics& g, uint32_t nKind) {
    std::vector<GraphRow> a;
    if (g.m_pSystem == nullptr || nKind > GK_FRACTION)
        return a;
    const CSystem& sys = *g.m_pSystem;
    const GraphKindView v = GetKindView(g, nKind);
    const int ns = std::min(sys.m_nSpecies, GRAPH_SPECIES);
    for (int j = 0; j < ns; ++j)
        if (v.pSelected->Has(j))
            a.push_back({j, false, sys.GetName(j)});
    const CSolidPhases& sol = sys.m_Solids;
    // Solid rows start after the full species count, not the capped ns, because the buffer also
    // holds the species that cannot be selected.
    for (int s = 0; s < sol.m_nSolids; ++s)
        if (v.pSolids->Has(s))
            a.push_back({sys.m_nSpecies + s, true, sol.GetName(s)});
    return a;
}

bool HasSolidResults(const CSystem& sys) {
    // Negative counts become 0 before the cast, which would otherwise turn them into huge sizes.
    const size_t n = static_cast<size_t>(std::max(0, sys.m_nPoints)) *
                     static_cast<size_t>(std::max(0, sys.m_Solids.m_nSolids));
    const CSolidPhases& sol = sys.m_Solids;
    return n > 0 && sol.m_aAmount.size() == n && sol.m_aPresent.size() == n;
}

namespace {

// Runs fnValue(p, s) -> y over every solid row, NaN for a value that is not
// finite and for every value without solid results.
template <class F> void FillSolidRows(const CSystem& sys, double* pY, F fnValue) {
    const int ns = sys.m_nSpecies, np = sys.m_nPoints, nSolids = sys.m_Solids.m_nSolids;
    const bool bResults = HasSolidResults(sys);
    for (int s = 0; s < nSolids; ++s) {
        double* pRow = pY + static_cast<size_t>(ns + s) * np;
        for (int p = 0; p < np; ++p) {
            // Without results fnValue must not run, as it would index arrays of the wrong size.
            const double y = bResults ? fnValue(p, s) : std::numeric_limits<double>::quiet_NaN();
            pRow[p] = std::isfinite(y) ? y : std::numeric_limits<double>::quiet_NaN();
        }
    }
}

} // namespace

void FillSolidLogRows(const CSystem& sys, const LogGraph& g, double* pY) {
    const CSolidPhases& sol = sys.m_Solids;
    // An amount of 0.001 gives -3, or 3 with the sign turned.
    const double sign = g.m_AxisY.m_bLog ? -1.0 : 1.0;
    FillSolidRows(sys, pY, [&](int p, int s) {
        const size_t i = static_cast<size_t>(p) * sol.m_nSolids + s;
        const double n = sol.m_aAmount[i];
        return sol.m_aPresent[i] != 0 && n > 0.0 ? sign * std::log10(n)
                                                 : std::numeric_limits<double>::quiet_NaN();
    });
}

void FillSolidFractionRows(const CSystem& sys, const FractionGraph& g, double* pY) {
    const CSolidPhases& sol = sys.m_Solids;
    const int nc = sys.m_nComponents;
    const bool bStoich = (g.m_nGraphFlags & GF_STOICH) != 0;
    const bool bLog = g.m_AxisY.m_bLog;
    // Indices left out of range by deleted components fall back to 0, as
    // the species' do.
    auto inRange = [nc](int32_t n) { return n >= 0 && n < nc ? n : 0; };
    const int nTotal = inRange(g.m_nTotalComponent), nCoef = inRange(g.m_nCoefComponent);
    FillSolidRows(sys, pY, [&](int p, int s) {
        const size_t i = static_cast<size_t>(p) * sol.m_nSolids + s;
        // An absent solid plots as 0 on the linear scale; on the logarithmic one lg 0 is minus
        // infinity, which FillSolidRows turns into a gap.
        const double n = sol.m_aPresent[i] != 0 ? sol.m_aAmount[i] : 0.0;
        const double w = bStoich ? sol.m_aMatrix[static_cast<size_t>(s) * nc + nCoef] : 1.0;
        // With w = 2, n = 0.001 and a total of 0.01, y is 0.2.
        const double y = w * n / sys.m_pPlan[static_cast<size_t>(p) * nc + nTotal];
        return bLog ? std::log10(y) : y;
    });
}
