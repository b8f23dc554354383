// The graphs of a run with solid phases: the fraction graph's shares of the
// silver, species and precipitate together, make up the whole at every
// point, and lg n of the precipitate has its gaps exactly where it is absent.
#include "RunFixtures.h"

#include "calc/RunWorkers.h"
#include "graphs/GraphRows.h"
#include "graphs/Graphics.h"
#include "samples/SampleGraphs.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace calctest;

namespace {

// Ag^+ and Cl^- with AgCl and AgCl_2^- in solution and AgCl(s) (Ksp 10^-9.75);
// C(Ag) 1e-3 against chloride from 1e-8 (unsaturated) to 1 M.
void BuildSilverChloride(CSystem& s) {
    std::vector<std::vector<double>> plan;
    for (double dCl : {1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 0.1, 1.0})
        plan.push_back({1e-3, dCl});
    Build(s, 2,
          {{"Ag^+", 0, 1, {1, 0}},
           {"Cl^-", 0, -1, {0, 1}},
           {"AgCl", 3.3, 0, {1, 1}},
           {"AgCl_2^-", 5.25, -1, {1, 2}}},
          plan);
    const double aRow[2] = {1, 1};
    s.m_Solids.Add("AgCl(s)", aRow, 2, 9.75 * TAVO_LN10);
}

TEST(SolidGraphsRun, SharesOfSilverAddUpAndTheAmountHasGapsWhereTheSolidIsAbsent) {
    CSystem s;
    BuildSilverChloride(s);
    SetRunWorkers(1);
    CRecordingLog log;
    ASSERT_TRUE(s.StartRun(&log));
    while (!s.PollRunDone(1000)) {
    }
    SetRunWorkers(0);
    ASSERT_TRUE(s.m_bResultsValid);
    ASSERT_TRUE(HasSolidResults(s));

    CGraphics g;
    g.m_pSystem = &s;
    FractionGraph& f = g.m_Frac;
    f.m_nTotalComponent = f.m_nCoefComponent = 0;
    f.m_nGraphFlags = GF_LEGEND | GF_STOICH;
    for (int j = 0; j < s.m_nSpecies; ++j)
        f.m_Selected.Set(j, true);
    f.m_SelectedSolids.Set(0, true);
    g.m_Log.m_SelectedSolids.Set(0, true);
    g.RecalcY(7);
    g.RecalcX(7);
    ASSERT_TRUE(f.m_bYValid);
    ASSERT_TRUE(g.m_Log.m_bYValid);

    const int np = s.m_nPoints, ns = s.m_nSpecies;
    int nAbsent = 0, nPresent = 0;
    for (int p = 0; p < np; ++p) {
        double dSum = 0;
        for (int j = 0; j <= ns; ++j) // the species, then the solid's row
            dSum += f.m_pY[static_cast<size_t>(j) * np + p];
        EXPECT_NEAR(dSum, 1.0, 1e-12) << "point " << p + 1;
        const double y = g.m_Log.m_pY[static_cast<size_t>(ns) * np + p];
        if (s.m_Solids.m_aPresent[p] != 0 && s.m_Solids.m_aAmount[p] > 0) {
            ++nPresent;
            EXPECT_EQ(y, std::log10(s.m_Solids.m_aAmount[p])) << "point " << p + 1;
        } else {
            ++nAbsent;
            EXPECT_TRUE(std::isnan(y)) << "point " << p + 1;
            EXPECT_EQ(f.m_pY[static_cast<size_t>(ns) * np + p], 0.0) << "point " << p + 1;
        }
    }
    // 1e-8 M and 1e-7 M chloride leave the solution unsaturated; from 1e-6 M on
    // the salt is down.
    EXPECT_EQ(nAbsent, 2);
    EXPECT_EQ(nPresent, np - 2);
}

TEST(SolidGraphsRun, SampleGraphsDrawTheSolidsThatHoldTheFractionsComponent) {
    CSystem s;
    BuildSilverChloride(s);
    const double aOxide[2] = {2, 0}; // Ag_2O(s) over Ag^+ alone: no chloride in it
    s.m_Solids.Add("Ag_2O(s)", aOxide, 2, 0.0);
    CGraphics g;
    SetSampleGraphs(s, g);
    ASSERT_EQ(g.m_Frac.m_nTotalComponent, 1); // chloride
    EXPECT_TRUE(g.m_Frac.m_SelectedSolids.Has(0));
    EXPECT_FALSE(g.m_Frac.m_SelectedSolids.Has(1));
    EXPECT_TRUE(g.m_Log.m_SelectedSolids.Has(0));
    EXPECT_TRUE(g.m_Log.m_SelectedSolids.Has(1));

    // A system without solids keeps no choice from the graphs before it.
    CSystem plain;
    BuildSilverChloride(plain);
    plain.m_Solids.Clear();
    SetSampleGraphs(plain, g);
    EXPECT_FALSE(g.m_Log.m_SelectedSolids.AnyOf(2));
    EXPECT_FALSE(g.m_Frac.m_SelectedSolids.AnyOf(2));
}

} // namespace
