// A document whose system holds hand-filled results of a diprotic acid
// H_2B over pH 2..12, with every graph kind ready to draw.
#pragma once

#include "model/Doc.h"

#include <cmath>
#include <string>
#include <vector>

// Fills a CDoc by hand, so graphs can be tested without running a calculation. The constructor
// sizes the system, writes its names, matrix and results, then allocates the graph series, chooses
// the curves and recalculates Y and X.
struct DocFixture {
    CDoc doc;
    // sys and g refer into doc, so doc must be declared before them.
    CSystem& sys = doc.m_system;
    CGraphics& g = doc.m_graphics;

    // np must be at least 2, because the pH step divides by np - 1.
    explicit DocFixture(int np = 17) {
        const std::vector<std::string> aNames = {"H^+", "B^{2-}", "OH^-", "HB^-", "H_2B"};
        const int nc = 2, ns = 5;
        sys.Resize(nc, ns, np);
        for (int j = 0; j < ns; ++j) {
            sys.SetName(j, aNames[j].c_str());
            sys.m_pLnK[j] = 0;
            sys.m_pCharges[j] = 0;
            for (int c = 0; c < nc; ++c)
                M(j, c) = j == c ? 1.0 : 0.0;
        }
        M(2, 0) = -1, M(3, 0) = 1, M(3, 1) = 1, M(4, 0) = 2, M(4, 1) = 1;
        for (int p = 0; p < np; ++p) {
            const double h = std::pow(10.0, -(2 + 10.0 * p / (np - 1))), Bt = 0.005;
            // The mass balance solved for B^{2-}: the three forms add up to Bt. At pH 4 the
            // divisor is 1 + 1 + 100 = 102.
            const double b = Bt / (1 + 1e4 * h + 1e10 * h * h);
            C(p, 0) = h, C(p, 1) = b, C(p, 2) = 1e-14 / h, C(p, 3) = 1e4 * h * b,
                 C(p, 4) = 1e10 * h * h * b;
            sys.m_pPlan[p * nc] = 0.01 - 0.0005 * p, sys.m_pPlan[p * nc + 1] = Bt;
            sys.m_pVolumes[p] = 0.001 * p;
            sys.m_pPX[p] = 7;
        }
        g.m_pSystem = &sys;
        // Follows Resize and the pointer to the system, from which the series take their sizes.
        g.AllocSeries();
        sys.m_bResultsValid = true;
        g.m_Log.m_Selected.Reset(true);
        g.m_Log.m_Selected.Set(0, true), g.m_Log.m_Selected.Set(2, true);
        g.m_Log.m_AxisY.m_bLog = true;
        g.m_Frac.m_Selected.Set(1, true), g.m_Frac.m_Selected.Set(3, true),
            g.m_Frac.m_Selected.Set(4, true);
        g.m_Frac.m_nTotalComponent = 1;
        g.m_Sum.m_Selected.Set(0, true), g.m_Sum.m_Selected.Set(2, true);
        g.m_Sum.m_aCoef[0] = 1, g.m_Sum.m_aCoef[2] = -1;
        g.RecalcY(7);
        g.RecalcX(7);
    }
    double& C(int p, int j) { return sys.m_pConc[static_cast<size_t>(p) * sys.m_nSpecies + j]; }
    double& M(int j, int c) {
        return sys.m_pMatrix[static_cast<size_t>(j) * sys.m_nComponents + c];
    }
};
