/*
 * Gives a document whose current graph shows nothing a useful first one: the fractions of one
 * component over a fitting X axis. ChooseFirstGraph stops unless IsGraphUnchosen finds the
 * selection empty, picks the component, selects the species and solids that hold it, and leaves
 * the X axis to ChooseAxisX, which goes by the mode first and the plan second. The graph kind is
 * switched last.
 */
#include "graphs/FirstGraph.h"

#include "model/System.h"

#include <cmath>
#include <cstring>

namespace {

bool IsProton(const char* pszName) {
    return std::strcmp(pszName, "H^+") == 0 || std::strcmp(pszName, "H+") == 0 ||
           std::strcmp(pszName, "H^{+}") == 0;
}

double Plan(const CSystem& sys, int p, int c) {
    return sys.m_pPlan[static_cast<size_t>(p) * sys.m_nComponents + c];
}

// The X axis that a chemist would first look at for this plan.
void ChooseAxisX(const CSystem& sys, GraphAxis& ax) {
    ax.m_nK = 0;
    if ((sys.m_nFlags & SF_TITRATION) != 0 && sys.m_pVolumes != nullptr) {
        ax.m_nXKind = XK_VOLUME, ax.m_nI = 0, ax.m_bLog = false;
        return;
    }
    if ((sys.m_nFlags & SF_BUFFER) != 0 && sys.m_nBufferComponent >= 0 &&
        sys.m_nBufferComponent < sys.m_nSpecies) {
        ax.m_nXKind = XK_CONC, ax.m_nI = sys.m_nBufferComponent, ax.m_bLog = true;
        return;
    }
    // Takes the first component whose total varies over the points. With no plan, or a constant
    // one, the axis falls back to the point number.
    for (int c = 0; c < sys.m_nComponents && sys.m_pPlan != nullptr; ++c) {
        double lo = Plan(sys, 0, c), hi = lo;
        for (int p = 1; p < sys.m_nPoints; ++p) {
            lo = std::fmin(lo, Plan(sys, p, c));
            hi = std::fmax(hi, Plan(sys, p, c));
        }
        if (hi > lo) {
            ax.m_nXKind = XK_TOTAL, ax.m_nI = c;
            // Totals from 0.001 to 0.1 span a ratio of 100 and get a logarithmic axis, 0.001 to
            // 0.005 a linear one. Testing lo first keeps a zero out of the division.
            ax.m_bLog = lo > 0.0 && hi / lo > 10.0; // decades read better as logarithms
            return;
        }
    }
    ax.m_nXKind = XK_POINT, ax.m_nI = 0, ax.m_bLog = false;
}

} // namespace

bool IsGraphUnchosen(const CGraphics& g) {
    const GraphKindView v = GetKindView(g, g.GetKind());
    // Only the low four bits of each word count as a selection.
    for (uint32_t w : v.pSelected->m_aWords)
        if ((w & 0xFu) != 0)
            return false;
    // A graph of solid phases alone is a choice too.
    const int nSolids = g.m_pSystem != nullptr ? g.m_pSystem->m_Solids.m_nSolids : 0;
    return v.pSolids == nullptr || !v.pSolids->AnyOf(nSolids);
}

bool ChooseFirstGraph(CGraphics& g) {
    const CSystem* pSys = g.m_pSystem;
    if (!IsGraphUnchosen(g) || pSys == nullptr || pSys->m_nSpecies <= 0 ||
        pSys->m_nComponents <= 0 || pSys->m_pMatrix == nullptr)
        return false;
    const CSystem& sys = *pSys;
    const int nc = sys.m_nComponents;
    const bool bBuffer = (sys.m_nFlags & SF_BUFFER) != 0;
    // Stays at the first component when all of them are the proton or the buffered one.
    int nComp = 0;
    for (int c = 0; c < nc; ++c)
        if (!IsProton(sys.GetName(c)) && !(bBuffer && c == sys.m_nBufferComponent)) {
            nComp = c;
            break;
        }
    FractionGraph& f = g.m_Frac;
    f.m_nTotalComponent = nComp;
    f.m_nCoefComponent = nComp;
    f.m_nGraphFlags = GF_LEGEND | GF_STOICH;
    f.m_AxisY.m_bLog = false;
    f.m_Selected.Reset(true);
    for (int j = 0; j < sys.m_nSpecies && j < GRAPH_SPECIES; ++j)
        if (sys.m_pMatrix[static_cast<size_t>(j) * nc + nComp] != 0.0)
            f.m_Selected.Set(j, true);
    // With the solids that hold the component the shares add up to 1.
    const CSolidPhases& sol = sys.m_Solids;
    f.m_SelectedSolids.Clear();
    for (int s = 0; s < sol.m_nSolids; ++s)
        f.m_SelectedSolids.Set(s, sol.m_aMatrix[static_cast<size_t>(s) * nc + nComp] != 0.0);
    ChooseAxisX(sys, f.m_AxisX);
    g.SetKind(GK_FRACTION);
    return true;
}
