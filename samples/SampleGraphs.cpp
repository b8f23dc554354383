/*
 * Presets the three graphs of a CGraphics from a system's flags, stoichiometric matrix and solid
 * phases. The system must have these filled in beforehand, because the selections are worked out
 * from them once and do not follow later changes.
 */
#include "samples/SampleGraphs.h"

#include "graphs/Graphics.h"
#include "model/System.h"

void SetSampleGraphs(const CSystem& sys, CGraphics& g) {
    const int nc = sys.m_nComponents;
    // Species from index GRAPH_SPECIES on are left out of the selections and the sum.
    const int ns = sys.m_nSpecies < GRAPH_SPECIES ? sys.m_nSpecies : GRAPH_SPECIES;
    auto m = [&](int j, int c) { return sys.m_pMatrix[j * nc + c]; };

    GraphAxis x;
    if (sys.m_nFlags & SF_TITRATION) {
        x.m_nXKind = XK_VOLUME;
    } else {
        x.m_nXKind = XK_CONC;
        x.m_nI = 0;
        x.m_bLog = true;
    }
    g.m_Log.m_AxisX = g.m_Frac.m_AxisX = g.m_Sum.m_AxisX = x;

    g.m_Log.m_Selected.Reset(true);
    for (int j = 0; j < ns; ++j)
        g.m_Log.m_Selected.Set(j, true);

    const int nTotal = nc > 1 ? 1 : 0;
    g.m_Frac.m_nTotalComponent = nTotal;
    g.m_Frac.m_nCoefComponent = nTotal;
    g.m_Frac.m_nGraphFlags |= GF_STOICH;
    g.m_Frac.m_Selected.Reset(true);
    for (int j = 0; j < ns; ++j)
        g.m_Frac.m_Selected.Set(j, m(j, nTotal) != 0.0);

    // The solid phases: all on the log graph, and on the fraction graph those
    // that hold its component, so that the shares add up to the whole.
    const CSolidPhases& sol = sys.m_Solids;
    g.m_Log.m_SelectedSolids.Clear();
    g.m_Frac.m_SelectedSolids.Clear();
    for (int s = 0; s < sol.m_nSolids; ++s) {
        g.m_Log.m_SelectedSolids.Set(s, true);
        // In the aluminium-zinc sample nc = 3 and nTotal = 1, so solid 1, the zinc hydroxide, is
        // tested at index 4, where 0 leaves it out.
        g.m_Frac.m_SelectedSolids.Set(s,
                                      sol.m_aMatrix[static_cast<size_t>(s) * nc + nTotal] != 0.0);
    }

    g.m_Sum.m_Selected.Reset(true);
    for (int j = 0; j < ns; ++j) {
        g.m_Sum.m_aCoef[j] = m(j, 0);
        // Negative coefficients count too: OH^- with -1 is selected and lowers the sum.
        g.m_Sum.m_Selected.Set(j, m(j, 0) != 0.0);
    }
}
