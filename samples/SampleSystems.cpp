#include "samples/SampleSystems.h"

#include "model/System.h"
#include "platform/CodePage.h"

#include <initializer_list>
#include <vector>

const SampleDef g_aSamples[SAMPLE_COUNT] = {
    {"acetic-acid-titration.tavo", BuildAceticAcidTitration},
    {"phosphoric-acid-buffer.tavo", BuildPhosphoricAcidBuffer},
    {"copper-glycine.tavo", BuildCopperGlycine},
    {"edta-ca-mg-activity.tavo", BuildEdtaCaMg},
    {"copper-hydroxide-titration.tavo", BuildCopperHydroxideTitration},
    {"aluminium-zinc-hydroxides.tavo", BuildAluminiumZincHydroxides},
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

void BuildCopperHydroxideTitration(CSystem& s) {
    // Glycine and Cu-Gly as in the copper-glycine sample; hydrolysis lg *β
    // CuOH^+ -7.95, Cu_2(OH)_2^{2+} -10.36, Cu(OH)_3^- -26.9, Cu(OH)_4^{2-}
    // -39.6 (Baes, Mesmer 1976); Cu(OH)_2: Ksp 2.2e-20 (Lurie's handbook), so
    // Cu^{2+} - 2 H^+ -> Cu(OH)_2 has lgK = -(28 - 19.66) = -8.34.
    Lay(s, "Медь(II) и глицин: осаждение Cu(OH)_2 при титровании NaOH (ПР 2,2·10^-20)", 3,
        {{"H^+", 0, 1, {1, 0, 0}},
         {"Cu^{2+}", 0, 2, {0, 1, 0}},
         {"Gly^-", 0, -1, {0, 0, 1}},
         {"OH^-", -14, -1, {-1, 0, 0}},
         {"HGly", 9.78, 0, {1, 0, 1}},
         {"H_2Gly^+", 12.13, 1, {2, 0, 1}},
         {"CuGly^+", 8.15, 1, {0, 1, 1}},
         {"CuGly_2", 15.03, 0, {0, 1, 2}},
         {"CuOH^+", -7.95, 1, {-1, 1, 0}},
         {"Cu_2(OH)_2^{2+}", -10.36, 2, {-2, 2, 0}},
         {"Cu(OH)_3^-", -26.9, -1, {-3, 1, 0}},
         {"Cu(OH)_4^{2-}", -39.6, -2, {-4, 1, 0}}},
        41);
    s.m_nFlags = SF_TITRATION;
    // 50 ml of 0.01 M Cu(ClO_4)_2, 0.01 M glycine (as HGly) and 0.01 M
    // HClO_4, titrated with 0.2 M NaOH: glycine holds half the copper at
    // most, the rest comes down as the base takes the protons.
    s.m_dInitialVolume = 0.05;
    s.m_dTitrantConc = 0.2;
    s.m_pInitialConc[0] = 0.02;
    s.m_pInitialConc[1] = 0.01;
    s.m_pInitialConc[2] = 0.01;
    s.m_pTitrantAmount[0] = -1;
    for (int p = 0; p < s.m_nPoints; ++p)
        s.m_pVolumes[p] = 0.0002 * p; // 0 to 8 ml
    s.RecalcTitrationTotals();
    const double aRow[3] = {-2, 1, 0};
    // "(тв)" tells the solid from a dissolved species of the same formula.
    s.m_Solids.Add(platform::Utf8ToCp1251("Cu(OH)_2(тв)").c_str(), aRow, 3, -8.34 * TAVO_LN10);
}

void BuildAluminiumZincHydroxides(CSystem& s) {
    // lg *β (M^{z+} + n H_2O = M(OH)_n + n H^+) and lg *Ks (M(OH)_z(s) +
    // z H^+ = M^{z+} + z H_2O) at 25 °C, after Baes, Mesmer (1976) and Stumm,
    // Morgan (1996): Al 5.0, 10.1, 16.8, 22.9 with am. Al(OH)_3 10.8;
    // Zn 8.96, 16.9, 28.4, 41.2 with am. Zn(OH)_2 12.45. A solid forms from
    // the components, so its lgK is -lg *Ks.
    Lay(s, "Гидроксиды алюминия и цинка: осаждение и растворение при pH от 3 до 14", 3,
        {{"H^+", 0, 1, {1, 0, 0}},
         {"Al^{3+}", 0, 3, {0, 1, 0}},
         {"Zn^{2+}", 0, 2, {0, 0, 1}},
         {"OH^-", -14, -1, {-1, 0, 0}},
         {"AlOH^{2+}", -5.0, 2, {-1, 1, 0}},
         {"Al(OH)_2^+", -10.1, 1, {-2, 1, 0}},
         {"Al(OH)_3", -16.8, 0, {-3, 1, 0}},
         {"Al(OH)_4^-", -22.9, -1, {-4, 1, 0}},
         {"ZnOH^+", -8.96, 1, {-1, 0, 1}},
         {"Zn(OH)_2", -16.9, 0, {-2, 0, 1}},
         {"Zn(OH)_3^-", -28.4, -1, {-3, 0, 1}},
         {"Zn(OH)_4^{2-}", -41.2, -2, {-4, 0, 1}}},
        111);
    s.m_nFlags = SF_BUFFER;
    s.m_nBufferComponent = 0;
    for (int p = 0; p < s.m_nPoints; ++p) {
        s.m_pPlan[p * 3 + 1] = 0.001;
        s.m_pPlan[p * 3 + 2] = 0.001;
        s.m_pPX[p] = 3 + 0.1 * p;
    }
    const double aAl[3] = {-3, 1, 0}, aZn[3] = {-2, 0, 1};
    s.m_Solids.Add(platform::Utf8ToCp1251("Al(OH)_3(тв)").c_str(), aAl, 3, -10.8 * TAVO_LN10);
    s.m_Solids.Add(platform::Utf8ToCp1251("Zn(OH)_2(тв)").c_str(), aZn, 3, -12.45 * TAVO_LN10);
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
