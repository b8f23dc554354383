// The publication layout: no text over the data or over another text, axes
// that never crowd, the readings and titles a chemist expects.
#include "FixedMeasure.h"
#include "GraphFixture.h"

#include "graphs/FirstGraph.h"
#include "graphs/GraphPubLayout.h"
#include "graphs/NiceTicks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool Overlap(const GraphRect& a, const GraphRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Inside(const GraphRect& r, const GraphRect& area) {
    return r.left >= area.left && r.top >= area.top && r.right <= area.right &&
           r.bottom <= area.bottom;
}

class GraphPubLayoutTest : public testing::Test, public GraphFixture {
protected:
    GraphPubLayoutTest() {
        MakeDiproticAcid(17);
        g.m_Log.m_Selected.Reset(false);
        g.m_Frac.m_Selected.Set(1, true), g.m_Frac.m_Selected.Set(3, true),
            g.m_Frac.m_Selected.Set(4, true);
        g.m_Frac.m_nTotalComponent = 1;
        g.m_Frac.m_nCoefComponent = 1;
        g.m_Frac.m_nGraphFlags = GF_LEGEND | GF_STOICH;
        g.m_Sum.m_Selected.Set(0, true), g.m_Sum.m_Selected.Set(2, true),
            g.m_Sum.m_Selected.Set(3, true);
        g.m_Sum.m_aCoef[0] = 1, g.m_Sum.m_aCoef[2] = -1, g.m_Sum.m_aCoef[3] = 2;
        for (GraphAxis* a : {&g.m_Log.m_AxisX, &g.m_Frac.m_AxisX, &g.m_Sum.m_AxisX})
            a->m_nXKind = XK_CONC, a->m_nI = 0, a->m_bLog = true;
        m_style.m_bTitle = true;
        sys.SetTitle("H2B");
        Recalc();
    }
    void Recalc() {
        g.RecalcY(7);
        g.RecalcX(7);
    }
    GraphPubLayout Layout(int w = 800, int h = 500) {
        return LayoutPublication(g, m_style, w, h, m_measure);
    }
    // Every text inside the area, off the data and off every other text;
    // at most NICE_MAX_LABELS labels an axis.
    void ExpectTidy(const GraphPubLayout& lay, size_t nMaxLabels = NICE_MAX_LABELS) {
        ASSERT_TRUE(lay.m_bGraph);
        const GraphRect& P = lay.m_rcPlot;
        EXPECT_LT(P.left, P.right);
        EXPECT_LT(P.top, P.bottom);
        const std::vector<GraphRect> a = lay.TextRects();
        for (size_t i = 0; i < a.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_FALSE(Overlap(a[i], P)) << a[i].left << "," << a[i].top;
            EXPECT_TRUE(Inside(a[i], lay.m_rcClient))
                << a[i].left << "," << a[i].top << " " << a[i].right << "," << a[i].bottom;
            for (size_t k = 0; k < i; ++k)
                EXPECT_FALSE(Overlap(a[i], a[k])) << k;
        }
        EXPECT_GE(lay.m_aTicksX.size(), 2u);
        EXPECT_GE(lay.m_aTicksY.size(), 2u);
        EXPECT_LE(lay.m_aTicksX.size(), nMaxLabels);
        EXPECT_LE(lay.m_aTicksY.size(), nMaxLabels);
        for (const GraphPubLegendEntry& e : lay.m_aLegend) {
            const GraphRect rcSample{e.m_sample.m_x1, e.m_sample.m_y1 - 1, e.m_sample.m_x2,
                                     e.m_sample.m_y2 + 1};
            EXPECT_FALSE(Overlap(rcSample, P));
        }
    }

    GraphStyle m_style;
    CFixedMeasure m_measure;
};

TEST_F(GraphPubLayoutTest, EveryKindAtEverySizeKeepsTextOffTheData) {
    const std::pair<int, int> sizes[] = {{800, 500}, {400, 300}, {1600, 1000}, {320, 600}};
    for (uint32_t nKind : {GK_LOG, GK_FRACTION, GK_SUM})
        for (bool bLogY : {false, true})
            for (auto [w, h] : sizes) {
                SCOPED_TRACE(testing::Message() << nKind << " " << bLogY << " " << w << "x" << h);
                g.SetKind(nKind);
                g.m_Log.m_AxisY.m_bLog = bLogY;
                g.m_Frac.m_AxisY.m_bLog = bLogY;
                Recalc();
                ExpectTidy(Layout(w, h));
            }
}

// Fourteen species with long names: the legend goes below and wraps, still
// off the data.
TEST_F(GraphPubLayoutTest, AWideLegendWrapsBelowThePlot) {
    std::vector<std::string> aNames = {"H^+", "Y^{4-}", "Ca^{2+}", "Mg^{2+}", "OH^-"};
    for (int j = 5; j < 14; ++j)
        aNames.push_back("CaMgH_" + std::to_string(j) + "Y_2(OH)_2(H_2O)_4Cl_2^{" +
                         std::to_string(j) + "-}");
    Make(2, 14, 12, aNames);
    for (int p = 0; p < 12; ++p)
        for (int j = 0; j < 14; ++j)
            C(p, j) = std::pow(10.0, -1.0 - j - 0.1 * p);
    for (int p = 0; p < 12; ++p)
        Plan(p, 0) = 0.001 * (p + 1), Plan(p, 1) = 0.01;
    g.SetKind(GK_LOG);
    g.m_Log.m_Selected.Reset(false);
    g.m_Log.m_AxisX.m_nXKind = XK_TOTAL;
    Recalc();
    const GraphPubLayout lay = Layout(600, 500);
    ExpectTidy(lay);
    ASSERT_EQ(lay.m_aLegend.size(), 14u);
    EXPECT_GE(lay.m_aLegend.front().m_name.m_rc.top, lay.m_rcPlot.bottom);
    EXPECT_GT(lay.m_aLegend.back().m_name.m_rc.top, lay.m_aLegend.front().m_name.m_rc.top);
    // Fourteen decades of lg [X]: labelled every few, not every integer.
    EXPECT_LE(lay.m_aTicksY.size(), static_cast<size_t>(NICE_MAX_LABELS));
}

TEST_F(GraphPubLayoutTest, FractionsReadZeroToOneWithoutAFactor) {
    g.SetKind(GK_FRACTION);
    const GraphPubLayout lay = Layout();
    ExpectTidy(lay);
    EXPECT_EQ(lay.m_dYLow, 0.0);
    EXPECT_DOUBLE_EQ(lay.m_dYHigh, 1.0);
    EXPECT_EQ(lay.m_aTicksY.front().m_strLabel, "0.0");
    EXPECT_EQ(lay.m_aTicksY.back().m_strLabel, "1.0");
    EXPECT_EQ(lay.m_titleY.m_strText.find("10^"), std::string::npos) << lay.m_titleY.m_strText;
    EXPECT_EQ(lay.m_titleY.m_strText, "[A_i]/C(B^{2\x96})");
    // Legend on the right of the plot: three short names.
    ASSERT_EQ(lay.m_aLegend.size(), 3u);
    EXPECT_GE(lay.m_aLegend[0].m_sample.m_x1, lay.m_rcPlot.right);
}

// The X readings and titles: pH increasing to the right, n from 1, volumes
// in millilitres, units of concentrations.
TEST_F(GraphPubLayoutTest, XAxisReadingsAndUnits) {
    for (int p = 0; p < sys.m_nPoints; ++p)
        sys.m_pVolumes[p] = 0.0025 * p; // litres
    const struct {
        uint32_t nXKind;
        int nI;
        bool bLog, bPH;
        const char* pszTitle;
        double dFirst; // shown value of point 0
    } cases[] = {
        {XK_CONC, 0, true, true, "pH", 2.0},
        {XK_CONC, 0, true, false, "lg [H^+]", -2.0},
        {XK_POINT, 0, false, true, "n", 1.0},
        {XK_VOLUME, 0, false, true,
         "\xCE\xE1\xFA\xE5\xEC \xF2\xE8\xF2\xF0\xE0\xED\xF2\xE0, \xEC\xEB", 0.0},
        {XK_TOTAL, 0, false, true, "C(H^+), \xEC\xEE\xEB\xFC/\xEB", 0.01},
        // [B^2-] reaches 0.005 mol/L: labels in thousandths, said in the title
        {XK_CONC, 1, false, true,
         "[B^{2\x96}]\xB7"
         "10^{3}, \xEC\xEE\xEB\xFC/\xEB",
         0.0},
    };
    g.SetKind(GK_LOG);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszTitle);
        g.m_Log.m_AxisX.m_nXKind = c.nXKind, g.m_Log.m_AxisX.m_nI = c.nI;
        g.m_Log.m_AxisX.m_bLog = c.bLog;
        m_style.m_bPH = c.bPH;
        Recalc();
        const GraphPubLayout lay = Layout();
        ExpectTidy(lay);
        EXPECT_EQ(lay.m_titleX.m_strText, c.pszTitle);
        EXPECT_NEAR(lay.m_dXFactor * g.m_Log.m_pX[0] + lay.m_dXOffset, c.dFirst, 1e-8);
        EXPECT_LE(lay.m_dXLow, c.dFirst);
        // Increasing to the right whatever the reading.
        EXPECT_LT(lay.m_aTicksX.front().m_dPixel, lay.m_aTicksX.back().m_dPixel);
        EXPECT_LT(lay.m_aTicksX.front().m_dValue, lay.m_aTicksX.back().m_dValue);
    }
    // pH 2 lies left of pH 12.
    m_style.m_bPH = true;
    g.m_Log.m_AxisX.m_nXKind = XK_CONC, g.m_Log.m_AxisX.m_nI = 0, g.m_Log.m_AxisX.m_bLog = true;
    Recalc();
    const GraphPubLayout lay = Layout();
    EXPECT_LT(lay.MapX(g.m_Log.m_pX[0]), lay.MapX(g.m_Log.m_pX[sys.m_nPoints - 1]));
}

TEST_F(GraphPubLayoutTest, TitleLineMarkersAndTheSumFormula) {
    g.SetKind(GK_SUM);
    m_style.m_strDate = "02.01.2027";
    GraphPubLayout lay = Layout();
    ExpectTidy(lay);
    EXPECT_EQ(lay.m_title.m_strText, "H2B   02.01.2027");
    EXPECT_TRUE(lay.m_bMarkers);
    std::string strFormula;
    for (const GraphFormula& f : lay.m_aSumTerms)
        strFormula += f.m_strText + " ";
    EXPECT_EQ(strFormula, "SUM = [H^+] \x96 [OH^\x96] + 2\xB7[HB^\x96] ");
    EXPECT_TRUE(lay.m_strHint.empty());
    m_style.m_bMarkers = false;
    EXPECT_FALSE(Layout().m_bMarkers);
    m_style.m_bMarkers = true;
    // Nothing chosen: the plot says how to choose.
    g.m_Sum.m_Selected.Reset(true);
    Recalc();
    lay = Layout();
    EXPECT_NE(lay.m_strHint.find('\n'), std::string::npos);
    EXPECT_GE(lay.m_rcHint.top, lay.m_rcPlot.top);
    EXPECT_LE(lay.m_rcHint.bottom, lay.m_rcPlot.bottom);
    g.m_Sum.m_Selected.Set(0, true), g.m_Sum.m_Selected.Set(2, true),
        g.m_Sum.m_Selected.Set(3, true);
    Recalc();
    // A title longer than the line is cut with an ellipsis, inside the area.
    sys.SetTitle(std::string(200, 'W').c_str());
    lay = Layout(400, 300);
    ExpectTidy(lay);
    EXPECT_EQ(lay.m_title.m_strText.back(), '\x85');
    EXPECT_LT(lay.m_title.m_strText.size(), 60u);
    m_style.m_bTitle = false;
    EXPECT_TRUE(Layout().m_title.m_strText.empty());
}

TEST_F(GraphPubLayoutTest, MessagesInsteadOfAGraphAsInTheClassicStyle) {
    g.SetKind(GK_LOG);
    g.m_Log.m_bXValid = false;
    GraphPubLayout lay = Layout();
    EXPECT_FALSE(lay.m_bGraph);
    ASSERT_EQ(lay.m_aMessages.size(), 1u);
    EXPECT_EQ(lay.m_aMessages[0].m_nStringId, 160u);
    sys.m_bResultsValid = false;
    lay = Layout();
    ASSERT_EQ(lay.m_aMessages.size(), 1u);
    EXPECT_EQ(lay.m_aMessages[0].m_nStringId, 113u);
}

// Limits and a step the user set replace the automatic ticks of that axis.
TEST_F(GraphPubLayoutTest, LimitsAndStepsSetByTheUser) {
    g.SetKind(GK_LOG);
    GraphAxisLimits& limX = m_style.m_aLimits[GK_LOG][0];
    GraphAxisLimits& limY = m_style.m_aLimits[GK_LOG][1];
    limX.m_bAuto = false, limX.m_dMin = 2, limX.m_dMax = 12, limX.m_dStep = 1;
    limY.m_bAuto = false, limY.m_dMin = -14, limY.m_dMax = 0, limY.m_dStep = 0;
    const GraphPubLayout lay = Layout();
    ExpectTidy(lay, 11); // the user's step: eleven labels
    EXPECT_EQ(lay.m_dXLow, 2.0);
    EXPECT_EQ(lay.m_dXHigh, 12.0);
    EXPECT_EQ(lay.m_aTicksX.size(), 11u);
    EXPECT_EQ(lay.m_dYLow, -14.0);
    EXPECT_EQ(lay.m_dYHigh, 0.0);
    // Unusable limits fall back to the automatic axis.
    limX.m_dMax = 1;
    EXPECT_LT(Layout().m_dXLow, 2.0 + 1e-9);
    EXPECT_FALSE(limX.IsSet());
}

// A log-scale sum below zero at some points: the publication style draws
// the rest with gaps, where the classic graph says the series failed.
TEST_F(GraphPubLayoutTest, ValuesACurveCannotShowLeaveGaps) {
    g.SetKind(GK_SUM);
    g.m_Sum.m_AxisY.m_bLog = true; // [H^+] - [OH^-] + 2[HB^-] < 0 at high pH
    Recalc();
    ASSERT_FALSE(g.m_Sum.m_bYValid);
    GraphPubLayout lay = Layout();
    ExpectTidy(lay);
    ASSERT_EQ(lay.m_aGapY.size(), static_cast<size_t>(sys.m_nPoints));
    const double* pY = lay.SeriesY(g);
    int nGaps = 0;
    for (int p = 0; p < sys.m_nPoints; ++p) {
        double S = C(p, 0) - C(p, 2) + 2 * C(p, 3);
        if (S > 0) {
            EXPECT_DOUBLE_EQ(pY[p], std::log10(S)) << p;
        } else {
            EXPECT_TRUE(std::isnan(pY[p])) << p;
            ++nGaps;
        }
    }
    EXPECT_GT(nGaps, 0);
    EXPECT_LT(nGaps, sys.m_nPoints);
    // With nothing left to show the message stays.
    g.m_Sum.m_aCoef[0] = 0, g.m_Sum.m_aCoef[3] = 0;
    Recalc();
    lay = Layout();
    EXPECT_FALSE(lay.m_bGraph);
    EXPECT_TRUE(lay.m_aGapY.empty());
    // A valid kind draws from its own series.
    g.SetKind(GK_LOG);
    lay = Layout();
    EXPECT_EQ(lay.SeriesY(g), g.m_Log.m_pY);
}

TEST(PublicationMarkup, ChargeMinusBecomesADash) {
    const std::pair<const char*, const char*> cases[] = {
        {"OH^-", "OH^\x96"},
        {"SO_4^{2-}", "SO_4^{2\x96}"},
        {"H_2PO_4^-", "H_2PO_4^\x96"},
        {"Cu-Gly^+", "Cu-Gly^+"}, // a hyphen on the line stays
        {"", ""},
    };
    for (auto [pszIn, pszOut] : cases)
        EXPECT_EQ(PublicationMarkup(pszIn), pszOut);
}

// A graph never chosen: the fractions of the first component's species
// against the first sensible X.
class FirstGraphTest : public testing::Test, public GraphFixture {};

TEST_F(FirstGraphTest, FractionsOfTheFirstComponentAgainstTheFirstSensibleX) {
    Make(2, 5, 4, {"H^+", "B^{2-}", "OH^-", "HB^-", "H_2B"});
    M(2, 0) = -1, M(3, 0) = 1, M(3, 1) = 1, M(4, 0) = 2, M(4, 1) = 1;
    for (int p = 0; p < 4; ++p)
        Plan(p, 0) = 0.001 * std::pow(100.0, p), Plan(p, 1) = 0.01;
    const struct {
        uint32_t nFlags;
        uint32_t nXKind;
        int nI;
        bool bLog;
    } cases[] = {
        {0, XK_TOTAL, 0, true}, // totals over six decades: their logarithm
        {SF_TITRATION, XK_VOLUME, 0, false},
        {SF_BUFFER, XK_CONC, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nFlags);
        CGraphics fresh;
        g.CopySettings(fresh);
        sys.m_nFlags = c.nFlags;
        sys.m_nBufferComponent = 0;
        EXPECT_TRUE(IsGraphUnchosen(g));
        ASSERT_TRUE(ChooseFirstGraph(g));
        EXPECT_EQ(g.GetKind(), GK_FRACTION);
        EXPECT_EQ(g.m_Frac.m_nTotalComponent, 1); // not the proton
        EXPECT_EQ(g.m_Frac.m_nCoefComponent, 1);
        EXPECT_TRUE(g.m_Frac.m_nGraphFlags & GF_STOICH);
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(g.m_Frac.m_Selected.Has(j), j == 1 || j == 3 || j == 4) << j;
        EXPECT_EQ(g.m_Frac.m_AxisX.m_nXKind, c.nXKind);
        EXPECT_EQ(g.m_Frac.m_AxisX.m_nI, c.nI);
        EXPECT_EQ(g.m_Frac.m_AxisX.m_bLog, c.bLog);
        // Chosen once: a second call leaves the user's graph alone.
        EXPECT_FALSE(IsGraphUnchosen(g));
        EXPECT_FALSE(ChooseFirstGraph(g));
    }
    // The chosen fractions add up to 1 at every point.
    sys.m_nFlags = 0;
    for (int p = 0; p < 4; ++p)
        C(p, 1) = 0.002, C(p, 3) = 0.003, C(p, 4) = 0.005;
    g.RecalcY(7);
    g.RecalcX(7);
    ASSERT_TRUE(g.m_Frac.m_bYValid);
    for (int p = 0; p < 4; ++p)
        EXPECT_NEAR(FracY(1, p) + FracY(3, p) + FracY(4, p), 1.0, 1e-12) << p;
}

} // namespace
