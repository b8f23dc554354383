// The sample documents' systems, from textbook constants (lgK at 25 °C).
#pragma once

class CSystem;

/// 50 ml of 0.1 M acetic acid titrated with 0.1 M NaOH, 0 to 100 ml (titration mode).
void BuildAceticAcidTitration(CSystem& sys);
/// 0.01 M phosphoric acid with pH fixed from 1 to 13 (buffer mode, buffer H^+).
void BuildPhosphoricAcidBuffer(CSystem& sys);
/// Cu(II) with glycine and hydrolysis, titrated with NaOH (titration mode).
void BuildCopperGlycine(CSystem& sys);
/// EDTA with Ca^{2+} and Mg^{2+} over pH 3 to 12, Davies activities (activity mode).
void BuildEdtaCaMg(CSystem& sys);
/// Cu(II) with glycine titrated with NaOH until Cu(OH)_2 comes down (titration
/// mode, one solid phase).
void BuildCopperHydroxideTitration(CSystem& sys);
/// Al(III) and Zn(II) over pH 3 to 14: each hydroxide precipitates and
/// redissolves as a hydroxo anion (buffer mode, two solid phases).
void BuildAluminiumZincHydroxides(CSystem& sys);

/// A titration sample spread over nPoints evenly spaced volumes of its own
/// range, results cleared: the long runs of the benchmarks and tests.
void SpreadTitration(CSystem& sys, void (*pfnBuild)(CSystem&), int nPoints);

struct SampleDef {
    const char* pszFile; ///< file name in samples/
    void (*pfnBuild)(CSystem&);
};
constexpr int SAMPLE_COUNT = 6;
extern const SampleDef g_aSamples[SAMPLE_COUNT];
