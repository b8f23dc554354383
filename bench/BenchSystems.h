// Systems shared by the benchmarks.
#pragma once

#include "model/System.h"
#include "samples/SampleSystems.h"

/// A titration sample spread over 10 000 points.
inline void SpreadTitration(CSystem& s, void (*pfnBuild)(CSystem&)) {
    pfnBuild(s);
    const double dLast = s.m_pVolumes[s.m_nPoints - 1]; // the sample's own range
    const int np = 10000;
    s.Resize(s.m_nComponents, s.m_nSpecies, np);
    for (int p = 0; p < np; ++p) {
        s.m_pVolumes[p] = dLast * p / np;
        s.m_pPX[p] = 7;
    }
    s.RecalcTitrationTotals();
    s.ClearResults();
}

/// Cu(II)-glycine titration (3 components, 10 species) over 10 000 points.
inline void BuildTitration(CSystem& s) {
    SpreadTitration(s, BuildCopperGlycine);
}

/// Acetic acid titrated with NaOH (2 components, 4 species) over 10 000 points.
inline void BuildTitration2x4(CSystem& s) {
    SpreadTitration(s, BuildAceticAcidTitration);
}
