// A system with hand-filled results and its graphs, for the graph tests.
#pragma once

#include "graphs/Graphics.h"
#include "model/System.h"

#include <cmath>
#include <string>
#include <vector>

/// The filling and accessors, over a system and graphics held elsewhere.
struct GraphFixtureOn {
    CSystem& sys;
    CGraphics& g;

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
    /// Appends a solid phase of coefficients aRow (one per component), absent
    /// at every point, and sizes the series for it.
    void AddSolid(const char* pszName, const std::vector<double>& aRow) {
        sys.m_Solids.Add(pszName, aRow.data(), sys.m_nComponents, 0.0);
        sys.m_Solids.ClearResults(sys.m_nPoints);
        g.AllocSeries();
    }
    /// Solid s present at point p with amount n, mol per litre of solution.
    void Present(int p, int s, double n) {
        const size_t i = static_cast<size_t>(p) * sys.m_Solids.m_nSolids + s;
        sys.m_Solids.m_aAmount[i] = n;
        sys.m_Solids.m_aPresent[i] = 1;
    }
    /// The row of solid s in a log or fraction Y buffer.
    double SolidY(const double* pY, int s, int p) const {
        return pY[static_cast<size_t>(sys.m_nSpecies + s) * sys.m_nPoints + p];
    }
    double& LogY(int j, int p) { return g.m_Log.m_pY[static_cast<size_t>(j) * sys.m_nPoints + p]; }
    double& FracY(int j, int p) {
        return g.m_Frac.m_pY[static_cast<size_t>(j) * sys.m_nPoints + p];
    }

    /// A diprotic acid H_2B over pH 2..12 (np points): every kind has curves
    /// to draw.
    void MakeDiproticAcid(int np) {
        Make(2, 5, np, {"H^+", "B^{2-}", "OH^-", "HB^-", "H_2B"});
        M(2, 0) = -1, M(3, 0) = 1, M(3, 1) = 1, M(4, 0) = 2, M(4, 1) = 1;
        for (int p = 0; p < np; ++p) {
            const double h = std::pow(10.0, -(2 + 10.0 * p / (np - 1))), Bt = 0.005;
            const double b = Bt / (1 + 1e4 * h + 1e10 * h * h);
            C(p, 0) = h, C(p, 1) = b, C(p, 2) = 1e-14 / h, C(p, 3) = 1e4 * h * b,
                 C(p, 4) = 1e10 * h * h * b;
            Plan(p, 0) = 0.01 - 0.001 * p, Plan(p, 1) = Bt;
        }
    }
};

struct GraphFixtureStore {
    CSystem m_sysStore;
    CGraphics m_gStore;
};

/// A system with hand-filled results and its graphs, owned by the fixture.
struct GraphFixture : GraphFixtureStore, GraphFixtureOn {
    GraphFixture() : GraphFixtureOn{m_sysStore, m_gStore} {}
};
