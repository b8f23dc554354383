/*
 * Builds chemical equilibrium systems for the sample documents and stretches titrations to any
 * number of points. Each builder first calls Lay, which resets the system, sizes it and writes
 * species and neutral defaults. The builder then sets the mode flag and only the values that
 * differ from those defaults. Titration builders finish by recalculating the totals, once volumes
 * and concentrations are in place.
 */
#include "samples/SampleSystems.h"

#include "model/System.h"
#include "platform/CodePage.h"

#include <initializer_list>
#include <vector>

// A new sample needs SAMPLE_COUNT raised with it: a surplus entry does not compile, and a missing
// one would leave a null builder that the sample program calls.
const SampleDef g_aSamples[SAMPLE_COUNT] = {
    {"acetic-acid-titration.tavo", BuildAceticAcidTitration},
    {"phosphoric-acid-buffer.tavo", BuildPhosphoricAcidBuffer},
    {"copper-glycine.tavo", BuildCopperGlycine},
    {"edta-ca-mg-activity.tavo", BuildEdtaCaMg},
};

namespace {

// One species formed from the components. dLgK is the decimal logarithm of its overall formation
// constant, and a negative coefficient means a component is given off, as OH^- has -1 for the
// proton. aRow needs at least nc values, because Lay reads that many.
struct Species {
    const char* pszName;
    double dLgK;
    double dCharge;
    std::vector<double> aRow; // coefficients by component
};

// Lays out the species (the first nc are the components) and np points.
void Lay(CSystem& s, const char* pszTitleUtf8, int nc, const std::vector<Species>& species, int np) {
    const int ns = static_cast<int>(species.size());
    s.Clear();
    s.Init();
    // Sizing comes before the writes below, which index the arrays by these counts.
    s.Resize(nc, ns, np);
    s.SetTitle(platform::Utf8ToCp1251(pszTitleUtf8).c_str());
    for (int j = 0; j < ns; ++j) {
        s.SetName(j, species[j].pszName);
        // The tables hold decimal logarithms while the system stores natural ones: 4.76 becomes
        // about 10.96.
        s.m_pLnK[j] = species[j].dLgK * TAVO_LN10;
        s.m_pCharges[j] = species[j].dCharge;
        for (int c = 0; c < nc; ++c)
            s.m_pMatrix[j * nc + c] = species[j].aRow[c];
    }
    // Zero is the default for amounts and concentrations, so builders assign only the others; the
    // acetate content of the NaOH titrant, for example, stays 0.
    for (int c = 0; c < nc; ++c)
        s.m_pTitrantAmount[c] = s.m_pInitialConc[c] = 0;
    for (int p = 0; p < np; ++p) {
        for (int c = 0; c < nc; ++c)
            s.m_pPlan[p * nc + c] = 0;
        s.m_pVolumes[p] = 0;
        s.m_pPX[p] = 7.0;
    }
    s.ClearResults();
}

} // namespace

void BuildAceticAcidTitration(CSystem& s) {
    // Ka = 10^-4.76; Kw = 10^-14.
    Lay(s, "Титрование 0,1 М уксусной кислоты 0,1 М NaOH", 2,
        {{"H^+", 0, 1, {1, 0}},
         {"Ac^-", 0, -1, {0, 1}},
         {"OH^-", -14, -1, {-1, 0}},
         {"HAc", 4.76, 0, {1, 1}}},
        41);
    s.m_nFlags = SF_TITRATION;
    s.m_dInitialVolume = 0.05;
    s.m_dTitrantConc = 0.1;
    s.m_pInitialConc[0] = 0.1; // the acid's protons
    // Equal to the proton entry, since each HAc brings one proton and one acetate.
    s.m_pInitialConc[1] = 0.1;
    s.m_pTitrantAmount[0] = -1; // NaOH takes one proton per mole
    for (int p = 0; p < s.m_nPoints; ++p)
        s.m_pVolumes[p] = 0.0025 * p; // 0 to 100 ml; equivalence at 50 ml
    s.RecalcTitrationTotals();
}

void BuildPhosphoricAcidBuffer(CSystem& s) {
    // pKa 2.15, 7.20, 12.35.
    Lay(s, "Фосфорная кислота 0,01 М при pH от 1 до 13", 2,
        {{"H^+", 0, 1, {1, 0}},
         {"PO_4^{3-}", 0, -3, {0, 1}},
         {"OH^-", -14, -1, {-1, 0}},
         {"HPO_4^{2-}", 12.35, -2, {1, 1}},
         {"H_2PO_4^-", 19.55, -1, {2, 1}},
         {"H_3PO_4", 21.70, 0, {3, 1}}},
        49);
    s.m_nFlags = SF_BUFFER;
    s.m_nBufferComponent = 0;
    for (int p = 0; p < s.m_nPoints; ++p) {
        // Component 1 is the phosphate; the proton's total keeps the zero from Lay, as its pH is
        // given instead.
        s.m_pPlan[p * 2 + 1] = 0.01;
        // 49 points in steps of 0.25, so the last is 1 + 0.25 * 48 = 13.
        s.m_pPX[p] = 1 + 0.25 * p;
    }
}

void BuildCopperGlycine(CSystem& s) {
    // Glycine pKa 2.35, 9.78; Cu-Gly lg β1 8.15, lg β2 15.03;
    // Cu hydrolysis lg *β(CuOH^+) -7.95, lg *β22 -10.36.
    Lay(s, "Медь(II) и глицин с гидролизом: титрование NaOH", 3,
        {{"H^+", 0, 1, {1, 0, 0}},
         {"Cu^{2+}", 0, 2, {0, 1, 0}},
         {"Gly^-", 0, -1, {0, 0, 1}},
         {"OH^-", -14, -1, {-1, 0, 0}},
         {"HGly", 9.78, 0, {1, 0, 1}},
         {"H_2Gly^+", 12.13, 1, {2, 0, 1}},
         {"CuGly^+", 8.15, 1, {0, 1, 1}},
         {"CuGly_2", 15.03, 0, {0, 1, 2}},
         {"CuOH^+", -7.95, 1, {-1, 1, 0}},
         {"Cu_2(OH)_2^{2+}", -10.36, 2, {-2, 2, 0}}},
        41);
    s.m_nFlags = SF_TITRATION;
    // 50 ml of 0.001 M Cu(ClO_4)_2, 0.0025 M glycine (as HGly) and 0.002 M
    // HClO_4, titrated with 0.1 M NaOH.
    s.m_dInitialVolume = 0.05;
    s.m_dTitrantConc = 0.1;
    // Protons from both sources: 0.0025 in HGly plus 0.002 from HClO_4.
    s.m_pInitialConc[0] = 0.0045;
    s.m_pInitialConc[1] = 0.001;
    s.m_pInitialConc[2] = 0.0025;
    s.m_pTitrantAmount[0] = -1;
    for (int p = 0; p < s.m_nPoints; ++p)
        s.m_pVolumes[p] = 0.0001 * p; // 0 to 4 ml
    s.RecalcTitrationTotals();
}

// Mixed complexes add up their steps too: CaHY^- has 10.69 + 3.1 = 13.79. Totals are written
// straight into the plan, without volumes.
void BuildEdtaCaMg(CSystem& s) {
    // EDTA pKa 2.0, 2.67, 6.16, 10.26; lg K(CaY) 10.69, lg K(MgY) 8.79,
    // lg K(CaHY) 3.1 on CaY; lg *β(CaOH^+) -12.7, lg *β(MgOH^+) -11.44.
    Lay(s, "ЭДТА с кальцием и магнием, коэффициенты активности по Девис", 4,
        {{"H^+", 0, 1, {1, 0, 0, 0}},
         {"Y^{4-}", 0, -4, {0, 1, 0, 0}},
         {"Ca^{2+}", 0, 2, {0, 0, 1, 0}},
         {"Mg^{2+}", 0, 2, {0, 0, 0, 1}},
         {"OH^-", -14, -1, {-1, 0, 0, 0}},
         {"HY^{3-}", 10.26, -3, {1, 1, 0, 0}},
         {"H_2Y^{2-}", 16.42, -2, {2, 1, 0, 0}},
         {"H_3Y^-", 19.09, -1, {3, 1, 0, 0}},
         {"H_4Y", 21.09, 0, {4, 1, 0, 0}},
         {"CaY^{2-}", 10.69, -2, {0, 1, 1, 0}},
         {"CaHY^-", 13.79, -1, {1, 1, 1, 0}},
         {"MgY^{2-}", 8.79, -2, {0, 1, 0, 1}},
         {"CaOH^+", -12.7, 1, {-1, 0, 1, 0}},
         {"MgOH^+", -11.44, 1, {-1, 0, 0, 1}}},
        21);
    s.m_nFlags = SF_ACTIVITY;
    s.m_dExtraIonicStrength = 0.1; // 0.1 M NaCl as background
    s.m_dIonicStrengthEps = 0.0001;
    s.m_nMaxIonicCycles = 50;
    // 0.01 M Na_2H_2Y with 0.004 M Ca and Mg; from 0.004 M excess acid to
    // 0.006 M excess base.
    for (int p = 0; p < s.m_nPoints; ++p) {
        double* pRow = s.m_pPlan + p * 4;
        // Starts at 0.02 from the two protons of Na_2H_2Y plus 0.004 of acid, and reaches -0.006
        // at p = 20. A negative total means base beyond all those protons.
        pRow[0] = 0.024 - 0.0015 * p;
        pRow[1] = 0.01;
        pRow[2] = 0.004;
        pRow[3] = 0.004;
    }
}

void SpreadTitration(CSystem& sys, void (*pfnBuild)(CSystem&), int nPoints) {
    pfnBuild(sys);
    // Read before Resize, while the sample's own last point is still there; the builder must have
    // set at least one point.
    const double dLast = sys.m_pVolumes[sys.m_nPoints - 1];
    sys.Resize(sys.m_nComponents, sys.m_nSpecies, nPoints);
    for (int p = 0; p < nPoints; ++p) {
        // Starts at 0 and stops one step short of dLast: with 0.1 and 1000 points the last volume
        // is 0.0999.
        sys.m_pVolumes[p] = dLast * p / nPoints;
        sys.m_pPX[p] = 7;
    }
    // The totals depend on the volumes, so they are recalculated after the new ones are set.
    sys.RecalcTitrationTotals();
    sys.ClearResults();
}
