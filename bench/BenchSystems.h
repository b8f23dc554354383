// Systems shared by the benchmarks.
#pragma once

#include "model/System.h"
#include "samples/SampleSystems.h"

/// Cu(II)-glycine titration (3 components, 10 species) over 10 000 points.
inline void BuildTitration(CSystem& s) {
    SpreadTitration(s, BuildCopperGlycine, 10000);
}

/// Acetic acid titrated with NaOH (2 components, 4 species) over 10 000 points.
inline void BuildTitration2x4(CSystem& s) {
    SpreadTitration(s, BuildAceticAcidTitration, 10000);
}

/// Cu(II)-glycine titrated until Cu(OH)_2 comes down (3 components, 12
/// species, one solid) over 10 000 points.
inline void BuildHydroxideTitration(CSystem& s) {
    SpreadTitration(s, BuildCopperHydroxideTitration, 10000);
}

/// The same system and plan without its solid: what the solid costs.
inline void BuildHydroxideTitrationNoSolid(CSystem& s) {
    BuildHydroxideTitration(s);
    s.m_Solids.Clear();
}

/// Al(III) and Zn(II) over pH 3 to 14 (3 components, 12 species, two solids
/// that each come and go) over 10 000 points.
inline void BuildHydroxidesAgainstPH(CSystem& s) {
    BuildAluminiumZincHydroxides(s);
    const int nc = s.m_nComponents;
    s.Resize(nc, s.m_nSpecies, 10000);
    for (int p = 0; p < s.m_nPoints; ++p) {
        s.m_pPlan[p * nc + 0] = 0;
        s.m_pPlan[p * nc + 1] = 0.001;
        s.m_pPlan[p * nc + 2] = 0.001;
        s.m_pPX[p] = 3 + 11.0 * p / s.m_nPoints;
    }
    s.ClearResults();
}
