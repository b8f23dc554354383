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
