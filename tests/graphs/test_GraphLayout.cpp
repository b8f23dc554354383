/*
 * Checks the pixel geometry, label texts, colours and messages that LayoutGraph derives from the
 * state of a graph, without drawing anything. The tests write axis limits, selections and validity
 * flags straight into g, then lay it out with a fixed text measure, so the expected positions are
 * exact integers. Each Layout call works from the current state, so a test changes g or sys and
 * calls it again to see the effect. TickValues, IsOriginTick, NeedsWhiteText and LegendName are
 * also called directly, where edge values are easier to reach.
 */
#include "FixedMeasure.h"
#include "GraphFixture.h"

#include "graphs/FormulaMarkup.h"
#include "graphs/GraphLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class GraphLayoutTest : public testing::Test, public GraphFixture {
protected:
    // A log graph of H^+ and OH^- over totals 0 .. 0.011 (labels scaled by
    // 10^3) and lg values -12 .. -2.
    void MakeLogGraph(int ns = 2, const std::vector<std::string>& aNames = {"H^+", "OH^-"}) {
        // Make comes first: the kind, flags, axes and selection below are set on the graph it has
        // prepared.
        Make(1, ns, 3, aNames);
        g.SetKind(GK_LOG);
        // No series is computed here, so the flags are set by hand; with them cleared the layout
        // gives messages instead of a graph.
        g.m_Log.m_bXValid = g.m_Log.m_bYValid = true;
        // The exponent -3 makes the labels show the value times 10^3: 0.002 reads "2 ".
        SetAxis(g.m_Log.m_AxisX, 0.011, 0, 0.002, -3, 0);
        SetAxis(g.m_Log.m_AxisY, -2, -12, 2, 0, 1);
        g.m_Log.m_Selected.Set(0, true);
        g.m_Log.m_Selected.Set(1, true);
    }
    // Sets limits, step and label format only. m_bLog and m_nXKind keep their values, so a test
    // that needs them sets them itself. Note the order: maximum before minimum.
    static void SetAxis(GraphAxis& a, double dMax, double dMin, double dStep, int nExp, int nDec) {
        a.m_dMax = dMax, a.m_dMin = dMin, a.m_dStep = dStep, a.m_nExp = nExp, a.m_nDecimals = nDec;
    }
    // The pixel numbers in the tests assume the default 600 x 400 unless a size is passed.
    GraphLayout Layout(int w = 600, int h = 400) { return LayoutGraph(g, w, h, m_measure); }
    CFixedMeasure m_measure;
};

TEST_F(GraphLayoutTest, MarginsComeFromTheLabels) {
    MakeLogGraph();
    GraphLayout lay = Layout();
    ASSERT_TRUE(lay.m_bGraph);
    // Widest Y label "-12" is 21 wide; the widest X label "10 " half of 21.
    EXPECT_EQ(lay.m_nLeft, 29);
    EXPECT_EQ(lay.m_nBottom, 24);
    EXPECT_EQ(lay.m_nRightMargin, 10);
    EXPECT_EQ(lay.m_nLabelHeight, 16);
    // The plot spans x from 29 to 590, since 600 - 29 - 10 = 561, and y from 376 = 400 - 24 up to
    // 32. Larger Y values have smaller pixel numbers.
    EXPECT_EQ(lay.MapX(0.0), 29);
    EXPECT_EQ(lay.MapX(0.011), 29 + 561);
    EXPECT_EQ(lay.MapY(-12.0), 376);
    EXPECT_EQ(lay.MapY(-2.0), 32);
    // The axes run from 2*hL down to the X axis and on to the right margin.
    EXPECT_EQ(lay.m_axisY.m_y1, 32);
    EXPECT_EQ(lay.m_axisY.m_y2, 376);
    EXPECT_EQ(lay.m_axisX.m_x2, 590);
}

TEST_F(GraphLayoutTest, LogYLabelsAreTheIntegersOfTheRange) {
    MakeLogGraph();
    GraphLayout lay = Layout();
    ASSERT_EQ(lay.m_aLabelsY.size(), 11u);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(lay.m_aLabelsY[i].m_strText, std::to_string(-12 + i));
    // Right-aligned two pixels left of the axis, raised by 3/4 of its height.
    EXPECT_EQ(lay.m_aLabelsY[0].m_x, 29 - 21 - 2);
    EXPECT_EQ(lay.m_aLabelsY[0].m_y, 376 - 12);
    // The label "-2" is 14 wide, so it starts further right than "-12" while both end at the same
    // pixel, 27.
    EXPECT_EQ(lay.m_aLabelsY[10].m_x, 29 - 14 - 2);
}

TEST_F(GraphLayoutTest, XTitleCarriesTheDecadeOfTheLabels) {
    MakeLogGraph();
    GraphLayout lay = Layout();
    // The literal is split after \xB7 because a hex escape takes in every hex digit that follows;
    // joined, the "10" would become part of the escape.
    EXPECT_EQ(lay.m_titleX.m_strText, "C(H^+)\xB7"
                                      "10^{3}");
    // 57 x 18 by the stand-in, right-aligned above the X axis.
    EXPECT_EQ(lay.m_titleX.m_rc.left, 600 - 57 - 10);
    EXPECT_EQ(lay.m_titleX.m_rc.top, 400 - 24 - 18 - 2);
    // The right edge is the last pixel column, not the end of the measured text at 533 + 57 = 590.
    EXPECT_EQ(lay.m_titleX.m_rc.right, 599);
    EXPECT_EQ(lay.m_titleX.m_rc.bottom, 374);
    ASSERT_EQ(lay.m_aLabelsX.size(), 6u);
    EXPECT_EQ(lay.m_aLabelsX[1].m_strText, "2 ");
    EXPECT_EQ(lay.m_aLabelsX[5].m_strText, "10 ");
    EXPECT_EQ(lay.m_aLabelsX[1].m_y, 378);

    // A log axis puts "lg" before the name, and the zero exponent removes the power of ten from
    // the title.
    g.m_Log.m_AxisX.m_bLog = true;
    g.m_Log.m_AxisX.m_nExp = 0;
    EXPECT_EQ(Layout().m_titleX.m_strText, "lg C(H^+)");
    // Plotting against the point number gives a title with no component name in it.
    g.m_Log.m_AxisX.m_nXKind = XK_POINT;
    g.m_Log.m_AxisX.m_bLog = false;
    EXPECT_EQ(Layout().m_titleX.m_strText, "\xCD\xEE\xEC\xE5\xF0 \xF2\xEE\xF7\xEA\xE8");
}

TEST_F(GraphLayoutTest, NoTickAtTheOriginButItsLabel) {
    MakeLogGraph();
    GraphLayout lay = Layout();
    // X ticks are the vertical lines at the X axis.
    std::vector<int> aTickX;
    for (const GraphLine& t : lay.m_aTicks)
        if (t.m_x1 == t.m_x2)
            aTickX.push_back(t.m_x1);
    // Six labels but five ticks: 29 is the column of the Y axis, so a tick there would only draw
    // over it.
    EXPECT_EQ(aTickX.size(), 5u);
    EXPECT_EQ(std::count(aTickX.begin(), aTickX.end(), 29), 0);
    EXPECT_EQ(lay.m_aLabelsX[0].m_strText, "0 ");

    // A left end away from zero is the origin too, and only it.
    SetAxis(g.m_Log.m_AxisX, 7.5, 2.0, 0.5, 0, 1);
    EXPECT_TRUE(IsOriginTick(2.0, 2.0));
    EXPECT_FALSE(IsOriginTick(2.5, 2.0));
    EXPECT_TRUE(IsOriginTick(0.0, 0.0));
    // Small values must not be taken for the origin. The pair 1.1e-7 and 1e-7 differs by 1e-8, so
    // a fixed tolerance such as 1e-6 would wrongly drop that tick.
    EXPECT_FALSE(IsOriginTick(1e-6, 0.0));
    EXPECT_FALSE(IsOriginTick(1.1e-7, 1e-7));
    lay = Layout();
    int n = 0;
    for (const GraphLine& t : lay.m_aTicks)
        n += t.m_x1 == t.m_x2;
    // Only vertical ticks are counted, so exactly one X label, the one at 2.0, lacks a tick.
    EXPECT_EQ(n, static_cast<int>(lay.m_aLabelsX.size()) - 1);
}

TEST_F(GraphLayoutTest, TicksAndLabelsSitOnTheAxes) {
    MakeLogGraph();
    GraphLayout lay = Layout();
    // X: 5-pixel ticks up from the axis at 376, labels centred 2 below it.
    std::vector<GraphLine> aTickX, aTickY;
    for (const GraphLine& t : lay.m_aTicks)
        (t.m_x1 == t.m_x2 ? aTickX : aTickY).push_back(t);
    ASSERT_EQ(aTickX.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        // The first tick belongs to 0.002, as the origin has none; hence i + 1.
        const int px = lay.MapX(0.002 * (i + 1));
        EXPECT_EQ(aTickX[i].m_x1, px);
        EXPECT_EQ(aTickX[i].m_y1, 376);
        EXPECT_EQ(aTickX[i].m_y2, 371);
    }
    // "4 " is 14 wide, "10 " 21.
    EXPECT_EQ(lay.m_aLabelsX[2].m_x, lay.MapX(0.004) - 7);
    // Half of 21 is 10 in integer arithmetic.
    EXPECT_EQ(lay.m_aLabelsX[5].m_x, lay.MapX(0.010) - 10);
    EXPECT_EQ(lay.m_aLabelsX[0].m_x, 29 - 7);
    // Y: a tick 5 pixels right from the axis at every label, the origin included.
    ASSERT_EQ(aTickY.size(), 11u);
    for (size_t i = 0; i < 11; ++i) {
        const int py = lay.MapY(-12.0 + i);
        EXPECT_EQ(aTickY[i].m_x1, 29);
        EXPECT_EQ(aTickY[i].m_x2, 34);
        EXPECT_EQ(aTickY[i].m_y1, py);
        EXPECT_EQ(aTickY[i].m_y2, py);
        EXPECT_EQ(lay.m_aLabelsY[i].m_y, py - 12);
    }
}

TEST_F(GraphLayoutTest, LegendBoxesWrapAtTheRightMargin) {
    MakeLogGraph();
    // "lg[X]" is 35 wide: legends start at 29 + 70 + 5; lines are 21 apart.
    GraphLayout lay = Layout();
    EXPECT_EQ(lay.m_titleYPlain.m_strText, "lg[X]");
    EXPECT_EQ(lay.m_titleYPlain.m_x, 36);
    EXPECT_EQ(lay.m_nLegendX, 104);
    EXPECT_EQ(lay.m_nLegendLine, 21);
    ASSERT_EQ(lay.m_aLegend.size(), 2u);
    const GraphLegendBox& b0 = lay.m_aLegend[0];
    EXPECT_EQ(b0.m_rcBox.left, 104);
    EXPECT_EQ(b0.m_rcBox.top, 16);
    // "H^+" is 11 wide and the box adds 2 pixels on each side, so it ends at 119; the next box
    // starts one pixel later, at 120.
    EXPECT_EQ(b0.m_rcBox.right, 104 + 11 + 4);
    EXPECT_EQ(b0.m_rcBox.bottom, 16 + 18);
    EXPECT_EQ(b0.m_name.m_rc.left, 106);
    EXPECT_EQ(b0.m_name.m_rc.top, 18);
    EXPECT_EQ(b0.m_name.m_rc.bottom, 32);
    EXPECT_EQ(lay.m_aLegend[1].m_rcBox.left, 104 + 11 + 5);
    EXPECT_EQ(lay.m_aLegend[1].m_rcBox.top, 16);

    // Narrow enough that "OH^-" (18 + 4) passes the margin at 150 - 10.
    lay = Layout(150, 400);
    ASSERT_EQ(lay.m_aLegend.size(), 2u);
    EXPECT_EQ(lay.m_aLegend[1].m_rcBox.left, 104);
    EXPECT_EQ(lay.m_aLegend[1].m_rcBox.top, 16 + 21);
    // The second box would end at 120 + 22 = 142. With the margin at 140 it wraps; at 152 - 10 =
    // 142 it just touches the margin and stays on the line.
    lay = Layout(152, 400);
    EXPECT_EQ(lay.m_aLegend[1].m_rcBox.top, 16);
}

TEST_F(GraphLayoutTest, SixtyFifthSpeciesReusesTheFirstColour) {
    MakeLogGraph(70, {});
    for (int k = 0; k < GRAPH_COLORS; ++k)
        g.m_aColors[k] = 0x010101u * k + 0x10;
    // Reset(true) empties the selection, dropping species 0 and 1 that MakeLogGraph chose.
    g.m_Log.m_Selected.Reset(true);
    for (int j = 2; j < 67; ++j)
        g.m_Log.m_Selected.Set(j, true); // 65 species
    GraphLayout lay = Layout(1600, 1000);
    ASSERT_EQ(lay.m_aCurves.size(), 65u);
    ASSERT_EQ(lay.m_aLegend.size(), 65u);
    // Colours go by position in the selection, not by species number: species 2 is curve 0 and
    // takes colour 0, and species 66 is curve 64 and starts the palette again.
    EXPECT_EQ(lay.m_aCurves[0].m_nSpecies, 2);
    EXPECT_EQ(lay.m_aCurves[63].m_clr, g.m_aColors[63]);
    EXPECT_EQ(lay.m_aCurves[64].m_clr, g.m_aColors[0]);
    EXPECT_EQ(lay.m_aLegend[64].m_clr, g.m_aColors[0]);
    EXPECT_EQ(lay.m_aCurves[64].m_nSpecies, 66);
    // Every box is on its line or opens the next one at the legend origin.
    int nLines = 1;
    for (size_t k = 1; k < lay.m_aLegend.size(); ++k) {
        const GraphRect& prev = lay.m_aLegend[k - 1].m_rcBox;
        const GraphRect& box = lay.m_aLegend[k].m_rcBox;
        if (box.top == prev.top) {
            EXPECT_EQ(box.left, prev.right + 1);
        } else {
            EXPECT_EQ(box.top, prev.top + lay.m_nLegendLine);
            EXPECT_EQ(box.left, lay.m_nLegendX);
            // A box may wrap only if it would have passed the margin on the previous line; this
            // catches wrapping too early, while the check after the branch catches wrapping too
            // late.
            EXPECT_GT(prev.right + 1 + (box.right - box.left), 1600 - lay.m_nRightMargin);
            ++nLines;
        }
        EXPECT_LE(box.right, 1600 - lay.m_nRightMargin);
    }
    EXPECT_GE(nLines, 2);
}

TEST_F(GraphLayoutTest, LegendTextContrastsWithItsBox) {
    EXPECT_FALSE(NeedsWhiteText(0x00FF00)); // green, luminance 149.7
    // Blue is the high byte of the colour: 0.114 * 128 = 14.6. Read as red it would give about 38.
    EXPECT_TRUE(NeedsWhiteText(0x800000));  // dark blue, 14.6
    EXPECT_FALSE(NeedsWhiteText(0xF0F0F0));
    EXPECT_TRUE(NeedsWhiteText(0x000000));
    // Grey 128 (the last default colour) is exactly on the threshold: black.
    EXPECT_FALSE(NeedsWhiteText(0x808080));
    EXPECT_TRUE(NeedsWhiteText(0x7F7F7F));
    // The name is cut to 15 characters, and the markup characters _ and ^ count among them.
    EXPECT_EQ(LegendName("Fe(OH)_2^+ complex ion"), "Fe(OH)_2^+ comp");
    EXPECT_EQ(LegendName("H^+"), "H^+");

    MakeLogGraph(2, {"Fe(OH)_2^+ complex ion", "OH^-"});
    g.m_aColors[0] = 0x00FF00, g.m_aColors[1] = 0x800000;
    GraphLayout lay = Layout();
    ASSERT_EQ(lay.m_aLegend.size(), 2u);
    EXPECT_EQ(lay.m_aLegend[0].m_name.m_strText, "Fe(OH)_2^+ comp");
    EXPECT_FALSE(lay.m_aLegend[0].m_bWhiteText);
    EXPECT_TRUE(lay.m_aLegend[1].m_bWhiteText);
    // Clearing the flags removes the legend but leaves the curves.
    g.m_Log.m_nGraphFlags = 0;
    lay = Layout();
    EXPECT_TRUE(lay.m_aLegend.empty());
    EXPECT_EQ(lay.m_aCurves.size(), 2u);
}

TEST_F(GraphLayoutTest, FractionAndSumTitles) {
    MakeLogGraph();
    g.SetKind(GK_FRACTION);
    g.m_Frac.m_bXValid = g.m_Frac.m_bYValid = true;
    SetAxis(g.m_Frac.m_AxisX, 1.1, 0, 0.2, 0, 1);
    SetAxis(g.m_Frac.m_AxisY, 0.011, 0, 0.002, -3, 0);
    GraphLayout lay = Layout();
    EXPECT_EQ(lay.m_titleY.m_strText, "[A_i]/C(H^+)\xB7"
                                      "10^{3}");
    // Y values 0 to 0.010 by 0.002 give six labels; the fourth, 0.006, reads "6 " under the
    // exponent -3.
    EXPECT_EQ(lay.m_aLabelsY.size(), 6u);
    EXPECT_EQ(lay.m_aLabelsY[3].m_strText, "6 ");
    // 89 x 20 by the stand-in at (L + 7, hL); legend lines 21 apart.
    EXPECT_EQ(lay.m_titleY.m_rc.left, lay.m_nLeft + 7);
    EXPECT_EQ(lay.m_titleY.m_rc.top, 16);
    EXPECT_EQ(lay.m_titleY.m_rc.right, lay.m_nLeft + 7 + 89);
    EXPECT_EQ(lay.m_titleY.m_rc.bottom, 16 + 20);
    EXPECT_EQ(lay.m_nLegendX, lay.m_nLeft + 133 + 5);
    EXPECT_EQ(lay.m_nLegendLine, 21);

    g.SetKind(GK_SUM);
    g.m_Sum.m_bXValid = g.m_Sum.m_bYValid = true;
    SetAxis(g.m_Sum.m_AxisX, 1.1, 0, 0.2, 0, 1);
    SetAxis(g.m_Sum.m_AxisY, 1.1, 0, 0.2, 0, 1);
    g.m_Sum.m_AxisY.m_bLog = true;
    lay = Layout();
    EXPECT_EQ(lay.m_titleY.m_strText, "lg SUM=");
    // The sum's terms continue its "SUM=" title, so they start right at its edge, with no gap.
    EXPECT_EQ(lay.m_nLegendX, lay.m_titleY.m_rc.right);
    ASSERT_EQ(lay.m_aCurves.size(), 1u);
    // The sum is one curve that belongs to no single species, hence -1, and it takes the first
    // colour.
    EXPECT_EQ(lay.m_aCurves[0].m_nSpecies, -1);
    EXPECT_EQ(lay.m_aCurves[0].m_clr, g.m_aColors[0]);
}

TEST_F(GraphLayoutTest, FormulaOfTheSum) {
    MakeLogGraph(3, {"A", "B", "C"});
    g.SetKind(GK_SUM);
    g.m_Sum.m_bXValid = g.m_Sum.m_bYValid = true;
    g.m_Sum.m_Selected.Set(0, true);
    g.m_Sum.m_Selected.Set(1, true);
    g.m_Sum.m_Selected.Set(2, true);
    // Sets the three coefficients, lays the graph out again and joins the term texts, with "|"
    // marking where each term ends. The coefficients stay set after the call.
    auto terms = [&](double c0, double c1, double c2) {
        g.m_Sum.m_aCoef[0] = c0, g.m_Sum.m_aCoef[1] = c1, g.m_Sum.m_aCoef[2] = c2;
        std::string s;
        for (const GraphFormula& t : Layout().m_aSumTerms)
            s += t.m_strText + "|";
        return s;
    };
    // A coefficient of 1 or -1 shows only its sign, and a leading plus is left out; other values
    // are written before the dot.
    EXPECT_EQ(terms(1, -1, 2), "[A]|-[B]|+2\xB7[C]|");
    EXPECT_EQ(terms(-1, 1, -0.5), "-[A]|+[B]|-0.5\xB7[C]|");
    EXPECT_EQ(terms(2, -0.5, 1), "2\xB7[A]|-0.5\xB7[B]|+[C]|");
    // Terms follow each other without a gap and wrap at the margin.
    GraphLayout lay = Layout();
    EXPECT_EQ(lay.m_aSumTerms[0].m_rc.left, lay.m_nLegendX);
    EXPECT_EQ(lay.m_aSumTerms[1].m_rc.left, lay.m_aSumTerms[0].m_rc.right);
    // The width leaves 3 pixels after the second term, too few for "+[C]", so the third must wrap.
    // The coefficients are still those of the last terms call.
    lay = Layout(lay.m_aSumTerms[1].m_rc.right + lay.m_nRightMargin + 3, 400);
    EXPECT_EQ(lay.m_aSumTerms[2].m_rc.left, lay.m_nLegendX);
    EXPECT_EQ(lay.m_aSumTerms[2].m_rc.top, lay.m_aSumTerms[1].m_rc.top + lay.m_nLegendLine);
}

TEST_F(GraphLayoutTest, MessagesInPlaceOfTheGraph) {
    MakeLogGraph();
    // The series flags are still true here, so this shows that invalid results alone replace the
    // graph.
    sys.m_bResultsValid = false;
    GraphLayout lay = Layout(600, 400);
    EXPECT_FALSE(lay.m_bGraph);
    ASSERT_EQ(lay.m_aMessages.size(), 1u);
    EXPECT_EQ(lay.m_aMessages[0].m_nStringId, 113u);
    // The message is 32 high and centred: its top is at 184.
    EXPECT_EQ(lay.m_aMessages[0].m_rc.top, (400 - 32) / 2);

    sys.m_bResultsValid = true;
    g.m_Log.m_bXValid = g.m_Log.m_bYValid = false;
    lay = Layout();
    ASSERT_EQ(lay.m_aMessages.size(), 2u);
    EXPECT_EQ(lay.m_aMessages[0].m_nStringId, 160u);
    EXPECT_EQ(lay.m_aMessages[0].m_rc.top, 0);
    EXPECT_EQ(lay.m_aMessages[1].m_nStringId, 161u);
    EXPECT_EQ(lay.m_aMessages[1].m_rc.top, 3 * 16);
    // With only Y invalid, message 161 moves up to the top instead of keeping its place below 160.
    g.m_Log.m_bXValid = true;
    lay = Layout();
    ASSERT_EQ(lay.m_aMessages.size(), 1u);
    EXPECT_EQ(lay.m_aMessages[0].m_nStringId, 161u);
    EXPECT_EQ(lay.m_aMessages[0].m_rc.top, 0);

    // An unknown kind gives neither a graph nor a message.
    g.SetKind(5);
    lay = Layout();
    EXPECT_FALSE(lay.m_bGraph);
    EXPECT_TRUE(lay.m_aMessages.empty());
}

TEST_F(GraphLayoutTest, TickListsAreBounded) {
    // A step that cannot advance yields just the low value. That covers zero, a negative step, and
    // 1 added to 1e16, where neighbouring doubles are 2 apart and the sum rounds back to 1e16.
    EXPECT_EQ(TickValues(0, 1, 0).size(), 1u);
    EXPECT_EQ(TickValues(1e16, 1e16 + 4, 1).size(), 1u);
    EXPECT_EQ(TickValues(0, 1, -0.1).size(), 1u);
    EXPECT_TRUE(TickValues(0, INFINITY, 1).empty());
    // A step of 1e-9 would mean a billion values; the list is capped instead.
    EXPECT_LE(TickValues(0, 1, 1e-9).size(), 5000u);
    std::vector<double> a = TickValues(0, 1.1, 0.2);
    // The values are 0 to 1.0; the next, 1.2, lies past the limit 1.1.
    ASSERT_EQ(a.size(), 6u);
    EXPECT_DOUBLE_EQ(a[5], 1.0);

    // A log axis of a huge range still lays out in bounded time.
    MakeLogGraph();
    SetAxis(g.m_Log.m_AxisY, 1e300, -1e300, 0, 0, 0);
    // The zero step leaves X with the single label of its low end.
    SetAxis(g.m_Log.m_AxisX, 1, 0, 0, 0, 0);
    GraphLayout lay = Layout();
    EXPECT_LE(lay.m_aLabelsY.size(), 5000u);
    EXPECT_EQ(lay.m_aLabelsX.size(), 1u);
}

// An empty frame says how to choose a graph; a chosen one carries no hint.
TEST_F(GraphLayoutTest, AGraphNothingWasChosenForSaysHowToChoose) {
    MakeLogGraph();
    EXPECT_TRUE(Layout().m_strHint.empty());
    g.m_Log.m_Selected.Reset(true);
    const GraphLayout lay = Layout();
    // An empty selection is not an error: the axes are still laid out, and the hint must fit
    // within the height of the Y axis.
    ASSERT_TRUE(lay.m_bGraph);
    EXPECT_NE(lay.m_strHint.find('\n'), std::string::npos);
    EXPECT_GE(lay.m_rcHint.top, lay.m_axisY.m_y1);
    EXPECT_LE(lay.m_rcHint.bottom, lay.m_axisY.m_y2);
    EXPECT_GT(lay.m_rcHint.right, lay.m_rcHint.left);
}

} // namespace
