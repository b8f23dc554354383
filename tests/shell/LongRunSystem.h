// A system whose calculation runs long enough to be caught while it works:
// 20 components, 400 species, 20 000 points.
#pragma once

#include "model/System.h"
#include "platform/CodePage.h"

#include <string>

namespace shelltest {

// Fills a CSystem with regular made-up species and totals, the first 20 species being the
// components themselves, and clears the results last.
inline void BuildLongRun(CSystem& s) {
    const int nc = 20, ns = 400, np = 20000;
    s.Resize(nc, ns, np);
    s.SetTitle(platform::Utf8ToCp1251("Большая система: 20 компонентов, 400 частиц").c_str());
    for (int j = 0; j < ns; ++j) {
        s.SetName(j, ("S" + std::to_string(j)).c_str());
        s.m_pCharges[j] = 0;
        for (int c = 0; c < nc; ++c)
            s.m_pMatrix[j * nc + c] = j < nc && c == j ? 1 : 0;
        s.m_pLnK[j] = 0;
        if (j >= nc) {
            // Species 45 gets one each of components 5 and 7, as 45 / 20 = 2. The quotient runs
            // from 1 to 19, so the two always differ.
            s.m_pMatrix[j * nc + j % nc] += 1;
            s.m_pMatrix[j * nc + (j % nc + j / nc) % nc] += 1;
            // Natural logarithms of 10^2 to 10^6.
            s.m_pLnK[j] = (2 + j % 5) * 2.302585092994;
        }
    }
    for (int p = 0; p < np; ++p) {
        for (int c = 0; c < nc; ++c)
            s.m_pPlan[p * nc + c] = 0.001 * (1 + (p + c) % 5);
        s.m_pVolumes[p] = 0;
        s.m_pPX[p] = 7;
    }
    s.ClearResults();
}

} // namespace shelltest
