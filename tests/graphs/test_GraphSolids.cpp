// Solid phases in the graphs: their series from hand-filled results, the
// ranges, the layouts, the text of the series and the first graph.
#include "FixedMeasure.h"
#include "GraphFixture.h"

#include "graphs/FirstGraph.h"
#include "graphs/GapSeries.h"
#include "graphs/GraphLayout.h"
#include "graphs/GraphPubLayout.h"
#include "graphs/GraphRows.h"
#include "graphs/GraphSeries.h"
#include "graphs/GraphText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Mask bits for RecalcY and RecalcX that can be joined: LOG | FRAC refreshes both graphs in one
// call.
constexpr uint32_t LOG = 1, FRAC = 2;

// Cu^{2+}, H^+ with OH^- (-1 H^+) and CuOH^+ (Cu^{2+}, -1 H^+); the solid
// Cu(OH)_2 (Cu^{2+}, -2 H^+) absent at the first point and taking half and
// then 90 % of the copper at the next two. C(Cu) = 1e-3 everywhere, and the
// dissolved copper makes up the rest, so the copper balance holds.
class GraphSolids : public testing::Test, public GraphFixture {
protected:
    void SetUp() override {
        Make(2, 4, 3, {"Cu^{2+}", "H^+", "OH^-", "CuOH^+"});
        // M is indexed by species, then component. The share tests multiply by these coefficients,
        // so a wrong sign here shows up as a wrong curve.
        M(2, 1) = -1, M(3, 0) = 1, M(3, 1) = -1;
        // With the solid added, each point sums to 1e-3 of copper: 8e-4 + 2e-4 + 0, then 3e-4 +
        // 2e-4 + 5e-4, then 5e-5 + 5e-5 + 9e-4.
        const double aCu[3] = {8e-4, 3e-4, 5e-5}, aCuOH[3] = {2e-4, 2e-4, 5e-5};
        for (int p = 0; p < 3; ++p) {
            // The H^+ total is a round divisor for the share tests; unlike copper, its balance
            // does not close with these amounts.
            Plan(p, 0) = 1e-3, Plan(p, 1) = 1e-2;
            // [H^+] runs 1e-6, 2e-6, 3e-6, which the series text test reads back as its x column.
            C(p, 0) = aCu[p], C(p, 1) = 1e-6 * (p + 1), C(p, 2) = 1e-8 / (p + 1),
                 C(p, 3) = aCuOH[p];
        }
        AddSolid("Cu(OH)_2", {1, -2});
        // Present takes point, solid and amount. Point 0 gets no such call, which is what makes
        // the solid absent there.
        Present(1, 0, 5e-4);
        Present(2, 0, 9e-4);
    }
    const double* LogRow() const { return g.m_Log.m_pY; }
    const double* FracRow() const { return g.m_Frac.m_pY; }
};

TEST_F(GraphSolids, LogRowIsTheLgAmountWithGapsWhereTheSolidIsAbsent) {
    g.m_Log.m_Selected.Set(0, true);
    g.m_Log.m_SelectedSolids.Set(0, true);
    for (bool bPX : {false, true}) {
        // On the log graph this flag turns lg into -lg, so the same magnitudes are expected with
        // the sign s.
        g.m_Log.m_AxisY.m_bLog = bPX;
        g.RecalcY(LOG);
        ASSERT_TRUE(g.m_Log.m_bYValid) << bPX; // an absent solid fails nothing
        const double s = bPX ? -1 : 1;
        EXPECT_TRUE(std::isnan(SolidY(LogRow(), 0, 0)));
        // lg 5e-4 = -3.30103 and lg 9e-4 = -3.04576, the amounts set by Present.
        EXPECT_NEAR(SolidY(LogRow(), 0, 1), s * -3.3010299956639813, 1e-13);
        EXPECT_NEAR(SolidY(LogRow(), 0, 2), s * -3.0457574905606752, 1e-13);
        // The species rows are where they were.
        EXPECT_NEAR(LogY(0, 1), s * -3.5228787452803376, 1e-13);
    }
}

TEST_F(GraphSolids, FractionRowIsTheShareOfTheComponentHeldInTheSolid) {
    // nTotal picks the total that divides, nCoef the component whose coefficient multiplies. In
    // the third case point 1 gives -2 * 5e-4 / 1e-2 = -0.1. Without GF_STOICH the coefficient
    // counts as 1, so the fourth gives 5e-4 / 1e-2 = 0.05.
    struct Case {
        bool bStoich;
        int nTotal, nCoef;
        double aShare[3];
    } aCases[] = {
        {true, 0, 0, {0, 0.5, 0.9}},    // a_s,Cu n / C(Cu)
        {false, 0, 0, {0, 0.5, 0.9}},   // n / C(Cu): coefficient 1
        {true, 1, 1, {0, -0.1, -0.18}}, // -2 n / C(H)
        {false, 1, 0, {0, 0.05, 0.09}}, // n / C(H)
        {true, 5, 7, {0, 0.5, 0.9}},    // out of range: component 0
    };
    g.m_Frac.m_SelectedSolids.Set(0, true);
    for (const Case& c : aCases) {
        g.m_Frac.m_nGraphFlags = GF_LEGEND | (c.bStoich ? GF_STOICH : 0);
        g.m_Frac.m_nTotalComponent = c.nTotal, g.m_Frac.m_nCoefComponent = c.nCoef;
        g.RecalcY(FRAC);
        ASSERT_TRUE(g.m_Frac.m_bYValid);
        // On a linear axis an absent solid has the share 0 and not a gap; a NaN at point 0 would
        // fail EXPECT_NEAR.
        for (int p = 0; p < 3; ++p)
            EXPECT_NEAR(SolidY(FracRow(), 0, p), c.aShare[p], 1e-15) << c.nTotal << c.bStoich << p;
    }
}

TEST_F(GraphSolids, SharesOfSpeciesAndSolidAddUpToOneByTheMassBalance) {
    g.m_Frac.m_nGraphFlags = GF_LEGEND | GF_STOICH;
    g.m_Frac.m_nTotalComponent = g.m_Frac.m_nCoefComponent = 0;
    // Nothing is selected, yet the loop below reads the rows of all species: RecalcY fills them
    // whatever the selection is.
    g.RecalcY(FRAC);
    for (int p = 0; p < 3; ++p) {
        double dSum = SolidY(FracRow(), 0, p);
        for (int j = 0; j < sys.m_nSpecies; ++j)
            dSum += FracY(j, p);
        // At point 1 the copper shares are 0.3 for Cu^{2+}, 0.2 for CuOH^+ and 0.5 for the solid;
        // H^+ and OH^- hold no copper and add 0.
        EXPECT_NEAR(dSum, 1.0, 1e-12) << p;
    }
}

TEST_F(GraphSolids, LogarithmicShareOfAnAbsentSolidIsAGapNotAFailure) {
    g.m_Frac.m_nGraphFlags = GF_LEGEND | GF_STOICH;
    g.m_Frac.m_AxisY.m_bLog = true;
    g.m_Frac.m_Selected.Set(0, true);
    g.m_Frac.m_SelectedSolids.Set(0, true);
    g.RecalcY(FRAC);
    ASSERT_TRUE(g.m_Frac.m_bYValid);
    EXPECT_TRUE(std::isnan(SolidY(FracRow(), 0, 0)));
    // lg(5e-4 / 1e-3) = lg 0.5. Here the flag gives plain lg, without the change of sign it brings
    // on the log graph.
    EXPECT_NEAR(SolidY(FracRow(), 0, 1), -0.30102999566398120, 1e-13);
}

TEST_F(GraphSolids, RangesTakeTheChosenSolidsAndOnlyThem) {
    // The solid alone: lg n from -3.30 to -3.05, rounded to tenths.
    g.m_Log.m_SelectedSolids.Set(0, true);
    // RecalcY also sets the ends of the y axis, so the choice of curves has to be made before the
    // call.
    g.RecalcY(LOG);
    EXPECT_DOUBLE_EQ(g.m_Log.m_AxisY.m_dMax, -2.9);
    EXPECT_DOUBLE_EQ(g.m_Log.m_AxisY.m_dMin, -3.4);
    // Not chosen, the solid does not widen the species' range (H^+: -6..-5.5).
    g.m_Log.m_SelectedSolids.Clear();
    g.m_Log.m_Selected.Set(1, true);
    g.RecalcY(LOG);
    EXPECT_GT(g.m_Log.m_AxisY.m_dMin, -7.0);
    // This bound tells the two cases apart: a solid at lg n = -3.05 would push the upper end well
    // past -5.
    EXPECT_LT(g.m_Log.m_AxisY.m_dMax, -5.0);
}

TEST_F(GraphSolids, WithoutSolidResultsTheRowsAreGaps) {
    // The solid stays defined while its results go, so its row still exists and has to be filled
    // with something.
    sys.m_Solids.m_aAmount.clear();
    sys.m_Solids.m_aPresent.clear();
    g.m_Log.m_Selected.Set(0, true);
    g.m_Log.m_SelectedSolids.Set(0, true);
    g.m_Frac.m_SelectedSolids.Set(0, true);
    g.RecalcY(LOG | FRAC);
    EXPECT_TRUE(g.m_Log.m_bYValid);
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(std::isnan(SolidY(LogRow(), 0, p)));
        // Even the linear share is a gap here: with no results the amount is unknown, which
        // differs from the 0 of a solid known to be absent.
        EXPECT_TRUE(std::isnan(SolidY(FracRow(), 0, p)));
    }
}

TEST_F(GraphSolids, BuffersHoldTheSolidRowsOnlyWhenThereAreSolids) {
    // One row per species and per solid, one value per point: 5 * 3 = 15. The sum graph keeps a
    // single row of 3.
    EXPECT_EQ(g.m_nCapLogY, static_cast<size_t>((4 + 1) * 3));
    EXPECT_EQ(g.m_nCapFracY, static_cast<size_t>((4 + 1) * 3));
    EXPECT_EQ(g.m_nCapSumY, 3u);
    CSystem plain;
    CGraphics gPlain;
    // The fixture works on the two objects it is given, so they are declared first and gPlain
    // shows what Make did.
    GraphFixtureOn f{plain, gPlain};
    f.Make(2, 4, 3);
    EXPECT_EQ(gPlain.m_nCapLogY, static_cast<size_t>(4 * 3));
    EXPECT_EQ(gPlain.m_nCapFracY, static_cast<size_t>(4 * 3));
}

TEST_F(GraphSolids, SelectedRowsPutTheSolidsAfterTheSpecies) {
    AddSolid("CuO", {1, -2});
    // Set in descending order on purpose: the rows must come back by number and not in the order
    // of choosing.
    g.m_Frac.m_Selected.Set(3, true);
    g.m_Frac.m_Selected.Set(0, true);
    g.m_Frac.m_SelectedSolids.Set(1, true);
    g.m_Frac.m_SelectedSolids.Set(7, true); // no such solid
    const std::vector<GraphRow> a = SelectedRows(g, GK_FRACTION);
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].m_nRow, 0);
    EXPECT_EQ(a[1].m_nRow, 3);
    // Solid k has the row m_nSpecies + k, so the second solid is row 4 + 1 = 5.
    EXPECT_EQ(a[2].m_nRow, 4 + 1);
    EXPECT_FALSE(a[1].m_bSolid);
    EXPECT_TRUE(a[2].m_bSolid);
    EXPECT_STREQ(a[2].m_pszName, "CuO");
    // Each graph keeps its own selection, so the choice made on the fraction graph leaves the
    // others empty.
    EXPECT_TRUE(SelectedRows(g, GK_LOG).empty());
    EXPECT_TRUE(SelectedRows(g, GK_SUM).empty());
}

TEST_F(GraphSolids, ClassicLayoutDrawsTheSolidAfterTheSpeciesWithGaps) {
    g.m_Log.m_Selected.Set(0, true);
    g.m_Log.m_SelectedSolids.Set(0, true);
    g.RecalcY(LOG);
    g.RecalcX(LOG);
    const GraphLayout lay = LayoutGraph(g, 500, 300, CFixedMeasure());
    ASSERT_TRUE(lay.m_bGraph);
    ASSERT_EQ(lay.m_aCurves.size(), 2u);
    EXPECT_EQ(lay.m_aCurves[0].m_nSpecies, 0);
    EXPECT_FALSE(lay.m_aCurves[0].m_bSolid);
    // For a solid m_nSpecies carries the row number, 4 + 0 here; m_bSolid is what tells it from a
    // species.
    EXPECT_EQ(lay.m_aCurves[1].m_nSpecies, 4);
    EXPECT_TRUE(lay.m_aCurves[1].m_bSolid);
    // The colour goes by the place among the drawn curves, second here, and not by row 4.
    EXPECT_EQ(lay.m_aCurves[1].m_clr, g.m_aColors[1]);
    ASSERT_EQ(lay.m_aLegend.size(), 2u);
    EXPECT_EQ(lay.m_aLegend[1].m_name.m_strText, "Cu(OH)_2");
    EXPECT_TRUE(lay.m_strHint.empty());
}

TEST_F(GraphSolids, PublicationLayoutNamesTheSolidInItsLegend) {
    // The layout call takes no kind, so the graph to draw must be made current first.
    g.SetKind(GK_FRACTION);
    g.m_Frac.m_Selected.Set(0, true);
    g.m_Frac.m_SelectedSolids.Set(0, true);
    g.RecalcY(FRAC);
    g.RecalcX(FRAC);
    GraphStyle style;
    style.m_nStyle = GS_PUBLICATION;
    const GraphPubLayout lay = LayoutPublication(g, style, 700, 400, CFixedMeasure());
    ASSERT_TRUE(lay.m_bGraph);
    ASSERT_EQ(lay.m_aCurves.size(), 2u);
    EXPECT_EQ(lay.m_aCurves[1].m_nSpecies, 4);
    ASSERT_EQ(lay.m_aLegend.size(), 2u);
    EXPECT_EQ(lay.m_aLegend[1].m_name.m_strText, "Cu(OH)_2");
}

TEST_F(GraphSolids, SeriesTextHasTheSolidColumnsAfterTheSpecies) {
    g.m_Log.m_Selected.Set(0, true);
    g.m_Log.m_SelectedSolids.Set(0, true);
    g.m_Log.m_AxisX.m_nXKind = XK_CONC, g.m_Log.m_AxisX.m_nI = 1;
    g.RecalcY(LOG);
    g.RecalcX(LOG);
    // A gap leaves its cell empty but keeps the tab, so later columns stay aligned.
    EXPECT_EQ(GraphSeriesText(g, GK_LOG), "[H^+]\tlg(Cu^{2+})\tlg(n(Cu(OH)_2))\t\n"
                                          "1e-06\t-3.09691\t\t\n"
                                          "2e-06\t-3.52288\t-3.30103\t\n"
                                          "3e-06\t-4.30103\t-3.04576\t\n");
    g.m_Log.m_AxisY.m_bLog = true;
    g.RecalcY(LOG);
    // The inner find gives the end of the header, the outer one the end of the first data line,
    // and the final + 1 keeps that newline.
    const std::string strPX = GraphSeriesText(g, GK_LOG);
    EXPECT_EQ(strPX.substr(0, strPX.find('\n', strPX.find('\n') + 1) + 1),
              "[H^+]\tpCu^{2+}\t-lg(n(Cu(OH)_2))\t\n1e-06\t3.09691\t\t\n");

    g.m_Frac.m_nGraphFlags = GF_STOICH;
    g.m_Frac.m_SelectedSolids.Set(0, true);
    g.m_Frac.m_AxisX.m_nXKind = XK_CONC, g.m_Frac.m_AxisX.m_nI = 1;
    g.RecalcY(FRAC);
    g.RecalcX(FRAC);
    EXPECT_EQ(GraphSeriesText(g, GK_FRACTION), "[H^+]\tn(Cu(OH)_2)/C(Cu^{2+})\t\n"
                                               "1e-06\t0\t\n2e-06\t0.5\t\n3e-06\t0.9\t\n");
}

TEST_F(GraphSolids, GapSeriesKeepsTheSolidRows) {
    g.m_Log.m_Selected.Set(2, true);
    g.m_Log.m_SelectedSolids.Set(0, true);
    C(1, 2) = 0; // a species the log graph cannot show at one point
    g.RecalcY(LOG);
    g.RecalcX(LOG);
    // A species without a logarithm makes the whole graph invalid, whereas the absent solid at
    // point 0 would not.
    EXPECT_FALSE(g.m_Log.m_bYValid);
    std::vector<double> aY;
    ASSERT_TRUE(ComputeSeriesWithGaps(g, GK_LOG, aY));
    ASSERT_EQ(aY.size(), static_cast<size_t>(5 * 3));
    // Rows lie one after another with a value per point, so species 2 at point 1 is element 2 * 3
    // + 1 = 7.
    EXPECT_TRUE(std::isnan(aY[2 * 3 + 1]));
    EXPECT_TRUE(std::isnan(SolidY(aY.data(), 0, 0)));
    EXPECT_NEAR(SolidY(aY.data(), 0, 2), -3.0457574905606752, 1e-13);
}

TEST_F(GraphSolids, ASolidAloneIsAChosenGraphAndTheFirstGraphTakesTheSolids) {
    AddSolid("HOH", {0, 1}); // no copper in it
    g.SetKind(GK_LOG);
    EXPECT_TRUE(IsGraphUnchosen(g));
    g.m_Log.m_SelectedSolids.Set(0, true);
    EXPECT_FALSE(IsGraphUnchosen(g));
    g.m_Log.m_SelectedSolids.Set(0, false);
    g.m_Log.m_SelectedSolids.Set(5, true); // a solid the system does not have
    EXPECT_TRUE(IsGraphUnchosen(g));

    g.SetKind(GK_FRACTION);
    g.m_Frac.m_SelectedSolids.Set(1, true);
    // Switched on and off again, the set has grown but holds no choice; it must still count as
    // empty for the first graph to be chosen.
    g.m_Frac.m_SelectedSolids.Set(1, false);
    ASSERT_TRUE(ChooseFirstGraph(g));
    EXPECT_TRUE(g.m_Frac.m_SelectedSolids.Has(0)); // Cu(OH)_2 holds the copper
    EXPECT_FALSE(g.m_Frac.m_SelectedSolids.Has(1));
    EXPECT_TRUE(g.m_Frac.m_Selected.Has(3));
}

TEST(SolidSet, GrowsOnDemandAndAnswersOnlyForItsSolids) {
    SolidSet set;
    EXPECT_FALSE(set.Has(0));
    EXPECT_FALSE(set.Has(-1));
    set.Set(-3, true);
    // Switching off a solid beyond the end changes no answer, so the set does not grow for it.
    set.Set(4, false);
    EXPECT_TRUE(set.m_aOn.empty()); // nothing to record
    set.Set(2, true);
    EXPECT_TRUE(set.Has(2));
    EXPECT_FALSE(set.Has(1));
    // AnyOf(n) looks at solids 0 to n - 1, so a choice of solid 2 is missed with n = 2 and found
    // with n = 3.
    EXPECT_FALSE(set.AnyOf(2));
    EXPECT_TRUE(set.AnyOf(3));
    set.Set(2, false);
    EXPECT_FALSE(set.AnyOf(3));
}

} // namespace
