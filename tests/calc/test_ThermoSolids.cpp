// The conditional constants of solid phases: a solid's activity is 1, so its
// constant takes the activity coefficients of the components it is made of,
// and the thermo table lists it after the species.
#include "RunFixtures.h"

#include "calc/Thermo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

using namespace calctest;

namespace {

// Ag+, Cl-, Ca2+, CO3 2- at two ionic strengths, with AgCl(s) and CaCO3(s).
void BuildSalts(CSystem& s) {
    Build(s, 4,
          {{"Ag^+", 0, 1, {1, 0, 0, 0}},
           {"Cl^-", 0, -1, {0, 1, 0, 0}},
           {"Ca^{2+}", 0, 2, {0, 0, 1, 0}},
           {"CO_3^{2-}", 0, -2, {0, 0, 0, 1}},
           {"AgCl", 3.31, 0, {1, 1, 0, 0}}},
          {{1e-3, 1e-3, 1e-3, 1e-3}, {0.01, 0.01, 0.01, 0.01}});
    for (int p = 0; p < 2; ++p)
        for (int j = 0; j < 5; ++j)
            s.m_pConc[p * 5 + j] = (p == 0 ? 1e-4 : 5e-3) * (j + 1);
    const double aAgCl[] = {1, 1, 0, 0};
    const double aCaCO3[] = {0, 0, 1, 1};
    s.m_Solids.Add("AgCl(s)", aAgCl, 4, 9.75 * TAVO_LN10);
    s.m_Solids.Add("CaCO_3(s)", aCaCO3, 4, 8.48 * TAVO_LN10);
}

TEST(ThermoSolids, ConstantsTakeTheComponentsActivityCoefficients) {
    CSystem s;
    BuildSalts(s);
    CThermoTables t;
    ComputeThermoTables(s, t);
    ASSERT_EQ(t.m_nSolids, 2);
    ASSERT_EQ(t.m_aSolidLgK.size(), 4u);
    for (int p = 0; p < 2; ++p) {
        const double* g = &t.m_aGamma[static_cast<size_t>(p) * 5];
        EXPECT_LT(g[0], 1.0); // the ionic strength is not 0: the constants move
        EXPECT_NEAR(t.m_aSolidLgK[p * 2 + 0], 9.75 + std::log10(g[0]) + std::log10(g[1]), 1e-12);
        EXPECT_NEAR(t.m_aSolidLgK[p * 2 + 1], 8.48 + std::log10(g[2]) + std::log10(g[3]), 1e-12);
    }
    // A doubly charged pair feels the ionic strength four times as much.
    EXPECT_NEAR(8.48 - t.m_aSolidLgK[3], 4 * (9.75 - t.m_aSolidLgK[2]), 1e-12);
}

TEST(ThermoSolids, TheConstantsTableListsThemAfterTheSpecies) {
    CSystem s;
    BuildSalts(s);
    CThermoTables t;
    ComputeThermoTables(s, t);
    std::string str;
    ASSERT_TRUE(FormatThermoText(s, t, TQ_LGK, 2, false, 3, str)); // "%.2f"
    char szRow[128];
    std::snprintf(szRow, sizeof szRow, "2\t0.00\t0.00\t0.00\t0.00\t%.2f\t%.2f\t%.2f\t\r\n",
                  t.m_aLgK[9], t.m_aSolidLgK[2], t.m_aSolidLgK[3]);
    EXPECT_EQ(str, std::string("#\tAg^+\tCl^-\tCa^{2+}\tCO_3^{2-}\tAgCl\tAgCl(s)\tCaCO_3(s)\t\r\n") +
                       szRow);

    ASSERT_TRUE(FormatThermoText(s, t, TQ_LGK, 0, true, 3, str));
    const size_t nLine = str.find("AgCl(s):\t");
    ASSERT_NE(nLine, std::string::npos) << str;
    std::snprintf(szRow, sizeof szRow, "AgCl(s):\t%.2f\t%.2f\t\r\nCaCO_3(s):\t%.2f\t%.2f\t\r\n",
                  t.m_aSolidLgK[0], t.m_aSolidLgK[2], t.m_aSolidLgK[1], t.m_aSolidLgK[3]);
    EXPECT_EQ(str.substr(nLine), szRow);

    // Activities and activity coefficients are the solution's alone.
    for (int q : {TQ_ACTIVITY, TQ_GAMMA})
        for (bool bTranspose : {false, true}) {
            ASSERT_TRUE(FormatThermoText(s, t, q, 0, bTranspose, 0, str));
            EXPECT_EQ(str.find("(s)"), std::string::npos) << q << bTranspose;
        }
}

} // namespace
