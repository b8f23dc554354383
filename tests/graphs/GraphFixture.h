// A system with hand-filled results and its graphs, for the graph tests.
#pragma once

#include "graphs/Graphics.h"
#include "model/System.h"

#include <string>
#include <vector>

struct GraphFixture {
    CSystem sys;
    CGraphics g;

    /// nc components, ns species, np points; names from aNames (or "S<j>"),
    /// identity rows for the components, every other array zero; results
    /// marked valid.
    void Make(int nc, int ns, int np, const std::vector<std::string>& aNames = {}) {
        sys.Resize(nc, ns, np);
        for (int j = 0; j < ns; ++j) {
            sys.SetName(j, j < static_cast<int>(aNames.size()) ? aNames[j].c_str()
                                                               : ("S" + std::to_string(j)).c_str());
            sys.m_pLnK[j] = 0;
            sys.m_pCharges[j] = 0;
            for (int c = 0; c < nc; ++c)
                M(j, c) = j == c ? 1.0 : 0.0;
        }
        for (int p = 0; p < np; ++p) {
            for (int c = 0; c < nc; ++c)
                Plan(p, c) = 0;
            for (int j = 0; j < ns; ++j)
                C(p, j) = 0;
            sys.m_pVolumes[p] = 0;
            sys.m_pPX[p] = 7;
        }
        g.m_pSystem = &sys;
        g.AllocSeries();
        sys.m_bResultsValid = true;
    }
    double& C(int p, int j) { return sys.m_pConc[static_cast<size_t>(p) * sys.m_nSpecies + j]; }
    double& Plan(int p, int c) {
        return sys.m_pPlan[static_cast<size_t>(p) * sys.m_nComponents + c];
    }
    double& M(int j, int c) {
        return sys.m_pMatrix[static_cast<size_t>(j) * sys.m_nComponents + c];
    }
    double& LogY(int j, int p) { return g.m_Log.m_pY[static_cast<size_t>(j) * sys.m_nPoints + p]; }
    double& FracY(int j, int p) {
        return g.m_Frac.m_pY[static_cast<size_t>(j) * sys.m_nPoints + p];
    }
};
