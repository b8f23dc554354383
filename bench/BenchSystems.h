// Systems shared by the benchmarks.
#pragma once

#include "model/System.h"
#include "samples/SampleSystems.h"

/// Cu(II)-glycine titration (3 components, 10 species) over 10 000 points.
inline void BuildTitration(CSystem& s) {
    BuildCopperGlycine(s);
    const int np = 10000;
    s.Resize(s.m_nComponents, s.m_nSpecies, np);
    for (int p = 0; p < np; ++p) {
        s.m_pVolumes[p] = 0.004 * p / np;
        s.m_pPX[p] = 7;
    }
    s.RecalcTitrationTotals();
    s.ClearResults();
}
