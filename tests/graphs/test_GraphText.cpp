/*
 * Compares the exported text of a graph, and the number and label formats beside it, with exact
 * strings. A test fills a small system by hand, chooses curves and axis kinds, recalculates where
 * the values matter and then asks GraphSeriesText for the result. Cells are separated by tabs,
 * each line also ends in a tab, and the first line holds the headers. Since whole strings are
 * compared, a changed space, sign or digit fails a test.
 */
#include "GraphFixture.h"

#include "graphs/GraphText.h"

#include <gtest/gtest.h>

namespace {

class GraphText : public testing::Test, public GraphFixture {
protected:
    // H^+ and OH^- at totals 0.001 and 0.01, as a calculation leaves them.
    void MakeWater() {
        Make(1, 2, 2, {"H^+", "OH^-"});
        // OH^- counts as minus one H^+, the only component.
        M(1, 0) = -1;
        Plan(0, 0) = 0.001, Plan(1, 0) = 0.01;
        C(0, 0) = 1e-3, C(0, 1) = 1e-11;
        C(1, 0) = 1e-2, C(1, 1) = 1e-12;
    }
    void Recalc() {
        // 7 sets the bits 1, 2 and 4, so all three graph kinds are refreshed together.
        g.RecalcY(7);
        g.RecalcX(7);
    }
};

TEST_F(GraphText, LogKindWithPX) {
    MakeWater();
    g.m_Log.m_Selected.Set(0, true);
    g.m_Log.m_Selected.Set(1, true);
    g.m_Log.m_AxisY.m_bLog = true;
    Recalc();
    EXPECT_EQ(GraphSeriesText(g, GK_LOG), "C(H^+)\tpH^+\tpOH^-\t\n0.001\t3\t11\t\n0.01\t2\t12\t\n");
}

TEST_F(GraphText, HeaderCellsOfEveryKind) {
    MakeWater();
    g.m_Log.m_Selected.Set(1, true);
    g.m_Log.m_AxisX.m_bLog = true;
    g.m_Frac.m_Selected.Set(0, true);
    g.m_Frac.m_Selected.Set(1, true);
    g.m_Frac.m_AxisX.m_nXKind = XK_POINT;
    g.m_Sum.m_Selected.Set(0, true);
    g.m_Sum.m_Selected.Set(1, true);
    g.m_Sum.m_aCoef[0] = 1, g.m_Sum.m_aCoef[1] = -1;
    g.m_Sum.m_AxisX.m_nXKind = XK_VOLUME;
    Recalc();
    auto header = [&](uint32_t nKind) {
        std::string s = GraphSeriesText(g, nKind);
        return s.substr(0, s.find('\n') + 1);
    };
    EXPECT_EQ(header(GK_LOG), "lg(C(H^+))\tlg(OH^-)\t\n");
    EXPECT_EQ(header(GK_FRACTION),
              "\xCD\xEE\xEC\xE5\xF0 \xF2\xEE\xF7\xEA\xE8\t[H^+]/C(H^+)\t[OH^-]/C(H^+)\t\n");
    EXPECT_EQ(header(GK_SUM),
              "\xCE\xE1\xFA\xE5\xEC \xF2\xE8\xF2\xF0\xE0\xED\xF2\xE0\tSUM=1[H^+]-1[OH^-]\t\n");
    // No Recalc follows these changes: the header is built from the axis settings at the time of
    // the call, and the data lines are cut off by header().
    g.m_Frac.m_AxisY.m_bLog = true;
    g.m_Sum.m_AxisY.m_bLog = true;
    g.m_Frac.m_AxisX.m_nXKind = XK_CONC, g.m_Frac.m_AxisX.m_nI = 1;
    g.m_Sum.m_AxisX.m_nXKind = XK_RATIO, g.m_Sum.m_AxisX.m_nI = 0, g.m_Sum.m_AxisX.m_nK = 0;
    EXPECT_EQ(header(GK_FRACTION), "[OH^-]\tlg([H^+]/C(H^+))\tlg([OH^-]/C(H^+))\t\n");
    EXPECT_EQ(header(GK_SUM), "C(H^+)/C(H^+)\tlg(SUM=1[H^+]-1[OH^-])\t\n");
    // 3 is past the last graph kind and yields an empty string.
    EXPECT_EQ(GraphSeriesText(g, 3), "");
}

TEST_F(GraphText, SumWithNoSpeciesHasTwoValuesALine) {
    MakeWater();
    Recalc();
    // An empty choice still gives a column, with an empty formula and the sum 0 at each point.
    EXPECT_EQ(GraphSeriesText(g, GK_SUM), "C(H^+)\tSUM=\t\n0.001\t0\t\n0.01\t0\t\n");
}

// The sum's header reads as the formula: every weight after the first
// carries its sign, a positive one a "+".
TEST_F(GraphText, SumHeaderWritesTheSignOfEveryLaterWeight) {
    // In the third case the zero weight of C gets no sign, so 0[C] follows 1[B] directly: the "+"
    // is for weights above zero.
    const struct {
        double aCoef[4];
        const char* pszCell;
    } cases[] = {
        {{1, -1, 1, 2}, "SUM=1[A]-1[B]+1[C]+2[D]"},
        {{-2, 0.5, -0.25, 3}, "SUM=-2[A]+0.5[B]-0.25[C]+3[D]"},
        {{0, 1, 0, -1}, "SUM=0[A]+1[B]0[C]-1[D]"},
    };
    Make(1, 4, 1, {"A", "B", "C", "D"});
    for (int j = 0; j < 4; ++j)
        g.m_Sum.m_Selected.Set(j, true);
    for (const auto& c : cases) {
        for (int j = 0; j < 4; ++j)
            g.m_Sum.m_aCoef[j] = c.aCoef[j];
        const std::string s = GraphSeriesText(g, GK_SUM);
        EXPECT_EQ(s.substr(0, s.find('\n')), std::string("C(A)\t") + c.pszCell + "\t");
    }
}

TEST(GraphTextFormat, NumbersAndLabels) {
    EXPECT_EQ(FormatG(1e-7), "1e-07");
    EXPECT_EQ(FormatG(0.001), "0.001");
    // Six significant digits are kept, with an exponent once the number needs more places than
    // that.
    EXPECT_EQ(FormatG(123456789.0), "1.23457e+08");
    EXPECT_EQ(FormatG(-0.5), "-0.5");
    EXPECT_EQ(FormatAxisLabel(2.0, 0), "2 ");
    EXPECT_EQ(FormatAxisLabel(0.25, 2), "0.25 ");
    // A small negative value that rounds to zero must not read "-0.0"; -0.06 still rounds to -0.1
    // and keeps its sign.
    EXPECT_EQ(FormatAxisLabel(-1.1102230246251565e-16, 1), "0.0 ");
    EXPECT_EQ(FormatAxisLabel(-0.04, 1), "0.0 ");
    EXPECT_EQ(FormatAxisLabel(-0.06, 1), "-0.1 ");
    // The exponent is written with its sign turned. The expected literal is split because a hex
    // escape takes in every hex digit after it, so the 1 and 0 would otherwise join \xB7.
    EXPECT_EQ(DecadeSuffix(-3), "\xB7"
                                "10^{3}");
    EXPECT_EQ(DecadeSuffix(2), "\xB7"
                               "10^{-2}");
}

} // namespace
