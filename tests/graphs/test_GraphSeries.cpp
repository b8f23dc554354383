/*
 * Checks how curve values, X values and axis ranges are computed from concentrations and totals. A
 * test sizes the system with Make, fills in numbers, chooses settings and calls RecalcY or RecalcX
 * with a mask of kinds; it then compares buffers, valid flags and axis limits with values worked
 * out by hand. A value that is not finite for a selected species makes its kind invalid and ends
 * that kind's loop, so buffers are marked beforehand where a test has to see how far the loop
 * came. The last tests repeat this at sizes where the work is shared among threads.
 */
#include "GraphFixture.h"
#include "tests/AddressSpaceCap.h"

#include "graphs/GraphSeries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <thread>

namespace {

// One bit per kind, to be combined as in LOG | SUM. These are not the GK_ numbers: GK_SUM is 2,
// but its bit is 4.
constexpr uint32_t LOG = 1, FRAC = 2, SUM = 4;
// Marks a buffer cell that has not been written. The number is exact as a double and none of the
// tests computes it, so it can be compared with EXPECT_EQ.
constexpr double kUntouched = 12345.0;

class GraphSeries : public testing::Test, public GraphFixture {
protected:
    // Call this after Make, which sets the sizes used here, and before the recalculation under
    // test. The log and fraction buffers hold species times points values, the sum buffer one
    // value per point.
    void FillUntouched() {
        const size_t n = static_cast<size_t>(sys.m_nSpecies) * sys.m_nPoints;
        for (size_t i = 0; i < n; ++i)
            g.m_Log.m_pY[i] = g.m_Frac.m_pY[i] = kUntouched;
        for (int p = 0; p < sys.m_nPoints; ++p)
            g.m_Sum.m_pY[p] = kUntouched;
    }
};

// Holds for failed kinds too: the limits stay finite, the range is not empty and the step is
// positive, so stepping from minimum to maximum comes to an end.
void ExpectUsableAxis(const GraphAxis& a) {
    EXPECT_TRUE(std::isfinite(a.m_dMin));
    EXPECT_TRUE(std::isfinite(a.m_dMax));
    EXPECT_GT(a.m_dStep, 0.0);
    EXPECT_GT(a.m_dMax, a.m_dMin);
}

TEST_F(GraphSeries, LogKindIsTheDecimalLogarithmOrPX) {
    Make(1, 2, 2);
    // The index orders differ: C takes point then species, LogY takes species then point. So C(1,
    // 0) = 1e-2 is read back as LogY(0, 1).
    C(0, 0) = 1e-7, C(0, 1) = 1e-3, C(1, 0) = 1e-2, C(1, 1) = 10;
    g.m_Log.m_Selected.Set(0, true);
    // For the log kind this flag on the Y axis selects the negative logarithm: 1e-7 gives 7 with
    // it and -7 without it.
    g.m_Log.m_AxisY.m_bLog = true;
    g.RecalcY(LOG);
    ASSERT_TRUE(g.m_Log.m_bYValid);
    EXPECT_EQ(LogY(0, 0), 7.0);
    EXPECT_EQ(LogY(0, 1), 2.0);
    EXPECT_EQ(LogY(1, 1), -1.0); // unselected species are computed too
    g.m_Log.m_AxisY.m_bLog = false;
    g.RecalcY(LOG);
    EXPECT_EQ(LogY(0, 0), -7.0);
    // The range covers the selected species only: -7..-2.
    EXPECT_DOUBLE_EQ(g.m_Log.m_AxisY.m_dMax, -1.0);
    // The axis reaches one unit past the data at both ends: from -7 to -8 and from -2 to -1.
    EXPECT_DOUBLE_EQ(g.m_Log.m_AxisY.m_dMin, -8.0);
}

TEST_F(GraphSeries, ZeroOfASelectedSpeciesStopsTheLogKindThere) {
    Make(1, 3, 5);
    for (int p = 0; p < 5; ++p)
        for (int j = 0; j < 3; ++j)
            C(p, j) = 1e-3;
    C(2, 1) = 0; // third point
    g.m_Log.m_Selected.Set(0, true);
    g.m_Log.m_Selected.Set(1, true);
    FillUntouched();
    // The outer loop runs over points and the inner one over species. At point 2, species 0 is
    // therefore stored before the zero of species 1 ends the loop, and nothing is stored for
    // points 3 and 4.
    g.RecalcY(LOG | SUM);
    EXPECT_FALSE(g.m_Log.m_bYValid);
    EXPECT_EQ(LogY(0, 2), -3.0);       // before the zero at that point
    EXPECT_EQ(LogY(1, 2), kUntouched); // the zero itself
    EXPECT_EQ(LogY(2, 2), kUntouched); // later species at that point
    for (int j = 0; j < 3; ++j)
        for (int p = 3; p < 5; ++p)
            EXPECT_EQ(LogY(j, p), kUntouched) << j << " " << p;
    // A failed kind does not stop the next one.
    EXPECT_TRUE(g.m_Sum.m_bYValid);
    // No species is selected for the sum, so it is 0 at every point, and that 0 has replaced the
    // mark at the last one.
    EXPECT_NE(g.m_Sum.m_pY[4], kUntouched);
    ExpectUsableAxis(g.m_Log.m_AxisY);
}

TEST_F(GraphSeries, ZeroOfAnUnselectedSpeciesLeavesTheLogKindValid) {
    Make(1, 2, 3);
    for (int p = 0; p < 3; ++p)
        C(p, 0) = 1e-4, C(p, 1) = 1e-6;
    C(1, 1) = 0;
    g.m_Log.m_Selected.Set(0, true);
    g.RecalcY(LOG);
    EXPECT_TRUE(g.m_Log.m_bYValid);
    // The infinite logarithm is stored as it is; only a selected species makes the kind invalid.
    EXPECT_EQ(LogY(1, 1), -INFINITY);
    // Species 0 alone decides the range: constant -4.
    EXPECT_DOUBLE_EQ(g.m_Log.m_AxisY.m_dMax, -3.0);
    // A constant curve has no extent of its own, so the range is widened by 1 on either side of
    // -4.
    EXPECT_DOUBLE_EQ(g.m_Log.m_AxisY.m_dMin, -5.0);
}

TEST_F(GraphSeries, FractionIndicesOutOfRangeFallBackToComponentZero) {
    Make(2, 3, 2);
    Plan(0, 0) = 0.01, Plan(1, 0) = 0.02, Plan(0, 1) = Plan(1, 1) = 1.0;
    C(0, 2) = 0.005, C(1, 2) = 0.005;
    // With two components the legal indices are 0 and 1. Both 5 and -1 are replaced by 0 and the
    // replacement is written back to the settings, whereas X axis indices are clamped to the last
    // one.
    g.m_Frac.m_nTotalComponent = 5;
    g.m_Frac.m_nCoefComponent = -1;
    g.m_Frac.m_Selected.Set(2, true);
    g.RecalcY(FRAC);
    EXPECT_EQ(g.m_Frac.m_nTotalComponent, 0);
    EXPECT_EQ(g.m_Frac.m_nCoefComponent, 0);
    ASSERT_TRUE(g.m_Frac.m_bYValid);
    // 0.005 / 0.01 = 0.5 and, below, 0.005 / 0.02 = 0.25. Dividing by the total of component 1
    // would give 0.005 at both points.
    EXPECT_DOUBLE_EQ(FracY(2, 0), 0.5);
    EXPECT_DOUBLE_EQ(FracY(2, 1), 0.25);
}

// H^+, B^{2-}, HB^- (1 H, 1 B), H_2B (2 H, 1 B): the fractions of B weighted
// by the B coefficients add up to 1 at every point.
TEST_F(GraphSeries, StoichiometricFractionsOfTheTotalComponentAddUpToOne) {
    Make(2, 4, 3, {"H^+", "B^{2-}", "HB^-", "H_2B"});
    // M takes species then component. Only the compound species need entries: the first two
    // species are the components themselves, with weight 1 for their own component and 0 for the
    // other.
    M(2, 0) = 1, M(2, 1) = 1, M(3, 0) = 2, M(3, 1) = 1;
    const double b[3][3] = {{0.003, 0.001, 0.001}, {0.001, 0.003, 0.001}, {0.0001, 0.0009, 0.004}};
    for (int p = 0; p < 3; ++p) {
        C(p, 0) = 1e-5 * (p + 1);
        C(p, 1) = b[p][0], C(p, 2) = b[p][1], C(p, 3) = b[p][2];
        // The total of B is built from the same three numbers, so the shares must add up to 1. At
        // point 0 it is 0.005 and the shares are 0.6, 0.2 and 0.2.
        Plan(p, 1) = b[p][0] + b[p][1] + b[p][2];
        Plan(p, 0) = 1; // not used
    }
    g.m_Frac.m_Selected.Reset(false);
    g.m_Frac.m_nTotalComponent = 1;
    g.m_Frac.m_nCoefComponent = 1;
    g.m_Frac.m_nGraphFlags |= GF_STOICH;
    g.RecalcY(FRAC);
    ASSERT_TRUE(g.m_Frac.m_bYValid);
    for (int p = 0; p < 3; ++p) {
        double s = 0;
        for (int j = 0; j < 4; ++j)
            s += FracY(j, p);
        EXPECT_NEAR(s, 1.0, 1e-12) << p;
        EXPECT_EQ(FracY(0, p), 0.0); // H^+ carries no B
    }
    // Without the weights the species of B need not add up to 1.
    g.m_Frac.m_nGraphFlags &= ~GF_STOICH;
    g.RecalcY(FRAC);
    // Unweighted, H^+ gets its own share of the B total: 1e-5 / 0.005 = 0.002.
    EXPECT_NE(FracY(0, 0), 0.0);
}

// The weights come from the coefficient component, the divisor from the
// total component; the logarithmic scale takes lg of the weighted share.
TEST_F(GraphSeries, FractionWeightsAndDivisorComeFromTheirOwnComponents) {
    Make(2, 4, 2, {"H^+", "B^{2-}", "HB^-", "H_2B"});
    M(2, 0) = 1, M(2, 1) = 1, M(3, 0) = 2, M(3, 1) = 1;
    for (int p = 0; p < 2; ++p) {
        Plan(p, 0) = 0.5; // total of H^+: must not divide
        Plan(p, 1) = 0.01 * (p + 1);
        C(p, 0) = 1e-3, C(p, 1) = 1e-4, C(p, 2) = 2e-3, C(p, 3) = 4e-3;
    }
    g.m_Frac.m_Selected.Set(2, true);
    g.m_Frac.m_Selected.Set(3, true);
    g.m_Frac.m_nTotalComponent = 1;
    g.m_Frac.m_nCoefComponent = 0; // weigh by the H^+ each species carries
    g.m_Frac.m_nGraphFlags |= GF_STOICH;
    g.RecalcY(FRAC);
    ASSERT_TRUE(g.m_Frac.m_bYValid);
    EXPECT_DOUBLE_EQ(FracY(0, 0), 1e-3 / 0.01);
    EXPECT_EQ(FracY(1, 0), 0.0); // B^{2-} carries no H^+
    EXPECT_DOUBLE_EQ(FracY(2, 0), 2e-3 / 0.01);
    // H_2B carries two H^+, so the share is 2 * 0.004 / 0.01 = 0.8. At the second point the total
    // is 0.02 and the share falls to 0.4.
    EXPECT_DOUBLE_EQ(FracY(3, 0), 2 * 4e-3 / 0.01);
    EXPECT_DOUBLE_EQ(FracY(3, 1), 2 * 4e-3 / 0.02);

    g.m_Frac.m_AxisY.m_bLog = true;
    g.RecalcY(FRAC);
    ASSERT_TRUE(g.m_Frac.m_bYValid); // the zero weight of B^{2-} is not selected
    EXPECT_DOUBLE_EQ(FracY(2, 0), std::log10(2e-3 / 0.01));
    EXPECT_DOUBLE_EQ(FracY(3, 1), std::log10(2 * 4e-3 / 0.02));
    EXPECT_EQ(FracY(1, 0), -INFINITY);
    // The range is that of the logarithms, lg 0.1 = -1 the lowest.
    EXPECT_LE(g.m_Frac.m_AxisY.m_dMin, -1.0);
    // The largest selected share is 0.8, whose logarithm is about -0.1, so the axis need not go
    // above 0.
    EXPECT_LE(g.m_Frac.m_AxisY.m_dMax, 0.0);
}

TEST_F(GraphSeries, FractionFailuresMakeTheKindInvalid) {
    Make(2, 3, 2);
    M(2, 0) = -1; // OH^- like
    for (int p = 0; p < 2; ++p)
        Plan(p, 0) = Plan(p, 1) = 0.01, C(p, 0) = C(p, 1) = C(p, 2) = 1e-3;
    g.m_Frac.m_Selected.Set(2, true);
    g.m_Frac.m_nGraphFlags |= GF_STOICH;
    // The weighted share of species 2 is -1 * 1e-3 / 0.01 = -0.1, which has no real logarithm. On
    // the linear scale tried next, the same -0.1 is an ordinary value.
    g.m_Frac.m_AxisY.m_bLog = true; // lg of a negative weight
    g.RecalcY(FRAC);
    EXPECT_FALSE(g.m_Frac.m_bYValid);
    g.m_Frac.m_AxisY.m_bLog = false;
    g.RecalcY(FRAC);
    EXPECT_TRUE(g.m_Frac.m_bYValid);
    // Dividing by this total gives a value that is not finite, so the kind fails on the linear
    // scale as well.
    Plan(1, 0) = 0; // a zero total
    g.RecalcY(FRAC);
    EXPECT_FALSE(g.m_Frac.m_bYValid);
    ExpectUsableAxis(g.m_Frac.m_AxisY);
}

TEST_F(GraphSeries, SumIsTheWeightedSumOfTheSelectedSpecies) {
    Make(1, 3, 2);
    C(0, 0) = 1e-3, C(0, 1) = 1e-11, C(0, 2) = 5;
    C(1, 0) = 1e-2, C(1, 1) = 1e-12, C(1, 2) = 5;
    g.m_Sum.m_Selected.Set(0, true);
    g.m_Sum.m_Selected.Set(1, true);
    // Species 2 has a coefficient but is not selected. If it were counted, it would add 100 * 5 =
    // 500 to both sums.
    g.m_Sum.m_aCoef[0] = 1, g.m_Sum.m_aCoef[1] = -1, g.m_Sum.m_aCoef[2] = 100;
    g.RecalcY(SUM);
    ASSERT_TRUE(g.m_Sum.m_bYValid);
    EXPECT_DOUBLE_EQ(g.m_Sum.m_pY[0], 1e-3 - 1e-11);
    EXPECT_DOUBLE_EQ(g.m_Sum.m_pY[1], 1e-2 - 1e-12);
    g.m_Sum.m_AxisY.m_bLog = true;
    g.RecalcY(SUM);
    // A tolerance is needed because the sum is 0.01 - 1e-12, slightly less than 0.01.
    EXPECT_NEAR(g.m_Sum.m_pY[1], -2.0, 1e-9);
}

TEST_F(GraphSeries, SumWithNoSpeciesIsZeroAndItsLogarithmInvalid) {
    Make(1, 2, 3);
    C(0, 0) = C(1, 0) = C(2, 0) = 1;
    // A coefficient without a selection contributes nothing, so the sum remains an exact 0.
    g.m_Sum.m_aCoef[0] = 1;
    g.RecalcY(SUM);
    ASSERT_TRUE(g.m_Sum.m_bYValid);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(g.m_Sum.m_pY[p], 0.0);
    ExpectUsableAxis(g.m_Sum.m_AxisY);
    g.m_Sum.m_AxisY.m_bLog = true;
    g.RecalcY(SUM);
    // A sum of 0 is valid on the linear scale, but its logarithm is not finite.
    EXPECT_FALSE(g.m_Sum.m_bYValid);
}

TEST_F(GraphSeries, ANonFiniteSumStopsTheSumAtThatPoint) {
    Make(1, 2, 4);
    for (int p = 0; p < 4; ++p)
        C(p, 0) = 1e-3 * (p + 1), C(p, 1) = 1e-4;
    C(1, 1) = 2e-3; // the sum [A]-[B] is below zero at the second point
    g.m_Sum.m_Selected.Set(0, true);
    g.m_Sum.m_Selected.Set(1, true);
    g.m_Sum.m_aCoef[0] = 1, g.m_Sum.m_aCoef[1] = -1;
    g.m_Sum.m_AxisY.m_bLog = true;
    FillUntouched();
    g.RecalcY(SUM);
    // At point 1 the sum is 2e-3 - 2e-3 = 0 and its logarithm is not finite. Points 2 and 3 have
    // positive sums, yet they stay unwritten because the loop has ended.
    EXPECT_FALSE(g.m_Sum.m_bYValid);
    EXPECT_DOUBLE_EQ(g.m_Sum.m_pY[0], std::log10(1e-3 - 1e-4));
    for (int p = 1; p < 4; ++p)
        EXPECT_EQ(g.m_Sum.m_pY[p], kUntouched) << p;
    ExpectUsableAxis(g.m_Sum.m_AxisY);
}

TEST_F(GraphSeries, KindWithNoSelectedSpeciesGetsAnEmptyFrame) {
    Make(1, 2, 3);
    C(0, 0) = C(1, 0) = C(2, 0) = 1e-3;
    g.RecalcY(LOG | FRAC);
    EXPECT_TRUE(g.m_Log.m_bYValid);
    for (const GraphAxis* a : {&g.m_Log.m_AxisY, &g.m_Frac.m_AxisY}) {
        // With no selected values to give extremes, the axis becomes -1 to 1 in ten steps of 0.2.
        EXPECT_DOUBLE_EQ(a->m_dMax, 1.0);
        EXPECT_DOUBLE_EQ(a->m_dMin, -1.0);
        EXPECT_DOUBLE_EQ(a->m_dStep, 0.2);
    }
}

TEST_F(GraphSeries, SinglePointByNumberGivesTheAxisAroundZero) {
    Make(1, 2, 1);
    g.m_Log.m_AxisX.m_nXKind = XK_POINT;
    g.RecalcX(LOG);
    ASSERT_TRUE(g.m_Log.m_bXValid);
    // Point numbers on the X axis start at 0. A single point gives a range without extent around
    // 0, which is widened to -1..1.
    EXPECT_EQ(g.m_Log.m_pX[0], 0.0);
    const GraphAxis& a = g.m_Log.m_AxisX;
    EXPECT_DOUBLE_EQ(a.m_dMax, 1.0);
    EXPECT_DOUBLE_EQ(a.m_dMin, -1.0);
    EXPECT_DOUBLE_EQ(a.m_dStep, 0.2);
    EXPECT_EQ(a.m_nExp, 0);
    // One decimal is enough to label steps of 0.2.
    EXPECT_EQ(a.m_nDecimals, 1);
}

TEST_F(GraphSeries, XIndicesOutOfRangeAreClampedToTheLast) {
    Make(2, 4, 3);
    for (int p = 0; p < 3; ++p) {
        C(p, 3) = 0.1 * (p + 1);
        Plan(p, 1) = 2.0 * (p + 1);
        Plan(p, 0) = 1.0;
    }
    GraphAxis& conc = g.m_Log.m_AxisX;
    // For a concentration axis m_nI counts species, so 7 becomes 3, the last of four. For totals
    // and ratios it counts components, so 5 and 9 become 1.
    conc.m_nXKind = XK_CONC, conc.m_nI = 7;
    GraphAxis& total = g.m_Frac.m_AxisX;
    total.m_nXKind = XK_TOTAL, total.m_nI = 5;
    GraphAxis& ratio = g.m_Sum.m_AxisX;
    ratio.m_nXKind = XK_RATIO, ratio.m_nI = 9, ratio.m_nK = 0;
    g.RecalcX(LOG | FRAC | SUM);
    EXPECT_EQ(conc.m_nI, 3);
    EXPECT_EQ(total.m_nI, 1);
    EXPECT_EQ(ratio.m_nI, 1);
    EXPECT_EQ(ratio.m_nK, 0);
    ASSERT_TRUE(g.m_Log.m_bXValid && g.m_Frac.m_bXValid && g.m_Sum.m_bXValid);
    // The values prove that the clamped index was used: C(2, 3) = 0.3, Plan(2, 1) = 6 and, for the
    // ratio, Plan(1, 1) / Plan(1, 0) = 4 / 1.
    EXPECT_DOUBLE_EQ(g.m_Log.m_pX[2], 0.3);
    EXPECT_DOUBLE_EQ(g.m_Frac.m_pX[2], 6.0);
    EXPECT_DOUBLE_EQ(g.m_Sum.m_pX[1], 4.0);
}

TEST_F(GraphSeries, XFailuresMakeTheXAxisInvalid) {
    Make(2, 2, 3);
    for (int p = 0; p < 3; ++p)
        Plan(p, 0) = 0.01 * (p + 1), Plan(p, 1) = 1.0;
    Plan(1, 1) = 0; // a zero denominator at the second point
    GraphAxis& ratio = g.m_Log.m_AxisX;
    // The ratio divides the total of component m_nI by that of component m_nK, here Plan(p, 0) /
    // Plan(p, 1).
    ratio.m_nXKind = XK_RATIO, ratio.m_nI = 0, ratio.m_nK = 1;
    GraphAxis& lgTotal = g.m_Frac.m_AxisX;
    lgTotal.m_nXKind = XK_TOTAL, lgTotal.m_nI = 1, lgTotal.m_bLog = true; // lg 0
    GraphAxis& damaged = g.m_Sum.m_AxisX;
    damaged.m_nXKind = 7; // only a damaged file holds this
    g.RecalcX(LOG | FRAC | SUM);
    EXPECT_FALSE(g.m_Log.m_bXValid);
    // Only point 0 was reached, with 0.01 / 1, so minimum and maximum are both 0.01.
    EXPECT_DOUBLE_EQ(ratio.m_dMin, 0.01); // partial extremes, no scaling
    EXPECT_DOUBLE_EQ(ratio.m_dMax, 0.01);
    EXPECT_FALSE(g.m_Frac.m_bXValid);
    EXPECT_FALSE(g.m_Sum.m_bXValid);
}

TEST_F(GraphSeries, LogarithmicXAxisAndVolumes) {
    Make(1, 2, 3);
    // The totals are 0.1, 0.01 and 0.001, with logarithms -1, -2 and -3; the volumes are 0, 0.001
    // and 0.002.
    for (int p = 0; p < 3; ++p)
        Plan(p, 0) = std::pow(10.0, -(p + 1)), sys.m_pVolumes[p] = 0.001 * p;
    g.m_Log.m_AxisX.m_bLog = true;
    g.m_Frac.m_AxisX.m_nXKind = XK_VOLUME;
    g.RecalcX(LOG | FRAC);
    ASSERT_TRUE(g.m_Log.m_bXValid && g.m_Frac.m_bXValid);
    EXPECT_EQ(g.m_Log.m_pX[0], -1.0);
    EXPECT_EQ(g.m_Log.m_pX[2], -3.0);
    EXPECT_EQ(g.m_Frac.m_pX[2], 0.002);
    // The largest volume, 0.002, lies in the decade of 10^-3, and the axis takes that exponent.
    EXPECT_EQ(g.m_Frac.m_AxisX.m_nExp, -3);
}

TEST_F(GraphSeries, NothingHappensWithoutValidResults) {
    Make(1, 2, 2);
    C(0, 0) = C(1, 0) = 1e-3;
    g.m_Log.m_Selected.Set(0, true);
    FillUntouched();
    sys.m_bResultsValid = false;
    // Both indices are out of range and must still be 5 afterwards: without valid results the
    // settings are not corrected either.
    g.m_Frac.m_nTotalComponent = 5;
    g.m_Log.m_AxisX.m_nI = 5;
    g.RecalcY(LOG | FRAC | SUM);
    g.RecalcX(LOG | FRAC | SUM);
    // CalcRangesY is called directly, because it has to respect the flag on its own and not just
    // through RecalcY.
    CalcRangesY(g, LOG);
    EXPECT_FALSE(g.m_Log.m_bYValid);
    EXPECT_FALSE(g.m_Log.m_bXValid);
    EXPECT_EQ(LogY(0, 0), kUntouched);
    EXPECT_EQ(g.m_Frac.m_nTotalComponent, 5);
    EXPECT_EQ(g.m_Log.m_AxisX.m_nI, 5);
    // 10 is the maximum of a new axis, so no range has been computed.
    EXPECT_EQ(g.m_Log.m_AxisY.m_dMax, 10.0);
    g.m_pSystem = nullptr;
    // A null system must be accepted by both calls; coming back from them is the whole check.
    g.RecalcY(7);
    g.RecalcX(7);
    // A cleared system keeps the flag but has nothing to draw from.
    g.m_pSystem = &sys;
    sys.Clear();
    sys.m_bResultsValid = true;
    g.RecalcY(7);
    g.RecalcX(7);
    EXPECT_FALSE(g.m_Log.m_bYValid);
    EXPECT_FALSE(g.m_Log.m_bXValid);
}

TEST_F(GraphSeries, RecomputingKeepsTheBuffers) {
    Make(1, 2, 4);
    for (int p = 0; p < 4; ++p)
        C(p, 0) = C(p, 1) = 1e-3;
    g.m_Log.m_Selected.Set(0, true);
    g.RecalcY(7);
    g.RecalcX(7);
    const double* pY = g.m_Log.m_pY;
    const double* pX = g.m_Frac.m_pX;
    g.RecalcY(7);
    g.RecalcX(7);
    // Equal pointers show that a second calculation of the same size writes into the existing
    // buffers.
    EXPECT_EQ(g.m_Log.m_pY, pY);
    EXPECT_EQ(g.m_Frac.m_pX, pX);
}

// Large graphs are computed in blocks and shared among threads; the values
// and the early stop must be those of the plain point-by-point loop.
TEST_F(GraphSeries, LargeGraphsStopWhereSmallOnesDo) {
    const int ns = 60, np = 3000;
    Make(1, ns, np);
    // The exponents run through 1 to 13 and depend on both point and species, so a value stored in
    // the wrong place is likely to differ. For p = 1 and j = 0 the value is 1e-8.
    for (int p = 0; p < np; ++p)
        for (int j = 0; j < ns; ++j)
            C(p, j) = std::pow(10.0, -(1 + (p * 7 + j) % 13));
    g.m_Log.m_Selected.Reset(false);
    g.RecalcY(LOG);
    ASSERT_TRUE(g.m_Log.m_bYValid);
    // A sample of every 97th point is enough here; the stopped run below is compared cell by cell.
    for (int p = 0; p < np; p += 97)
        for (int j = 0; j < ns; ++j)
            ASSERT_EQ(LogY(j, p), -(1 + (p * 7 + j) % 13)) << p << " " << j;
    // The zero is late in the data and in the middle of a point, so the stop has to be exact to
    // the species, and work on later points must leave no trace in the buffer.
    C(2500, 30) = 0;
    FillUntouched();
    g.RecalcY(LOG);
    EXPECT_FALSE(g.m_Log.m_bYValid);
    // Mismatches are counted and reported once, because there are 180000 cells to compare.
    int nWrong = 0;
    for (int p = 0; p < np; ++p)
        for (int j = 0; j < ns; ++j) {
            bool bComputed = p < 2500 || (p == 2500 && j < 30);
            double y = LogY(j, p);
            nWrong += bComputed ? y != -(1 + (p * 7 + j) % 13) : y != kUntouched;
        }
    EXPECT_EQ(nWrong, 0);
}

// With no address space left for a thread's stack the large graph is
// computed on the calling thread, whole and right, instead of failing.
TEST_F(GraphSeries, LargeGraphsAreComputedWhenNoThreadCanStart) {
    if (tavotest::kSanitized)
        GTEST_SKIP() << "a sanitizer's own address-space reservations defeat the cap";
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "one processor: large graphs are computed on the calling thread anyway";
    const int ns = 60, np = 3000;
    Make(1, ns, np);
    for (int p = 0; p < np; ++p)
        for (int j = 0; j < ns; ++j)
            C(p, j) = std::pow(10.0, -(1 + (p * 7 + j) % 13));
    g.m_Log.m_Selected.Reset(false);
    // The fast style forks and runs the statement directly in the child, which therefore already
    // holds the system filled in above.
    GTEST_FLAG_SET(death_test_style, "fast");
    // Runs only in the child process, so the address-space cap does not reach the remaining tests.
    // It exits with 0 when all values are right, 1 when some are wrong and 2 when the cap could
    // not be set; _Exit ends it without running destructors or exit handlers.
    auto recalc = [this] {
        if (!tavotest::CapAddressSpace(1 << 20))
            std::_Exit(2);
        g.RecalcY(LOG);
        // An invalid result counts as one error from the start, so the child cannot exit with 0 in
        // that case.
        int nWrong = !g.m_Log.m_bYValid;
        for (int p = 0; p < np; ++p)
            for (int j = 0; j < ns; ++j)
                nWrong += LogY(j, p) != -(1 + (p * 7 + j) % 13);
        std::_Exit(nWrong == 0 ? 0 : 1);
    };
    EXPECT_EXIT(recalc(), testing::ExitedWithCode(0), "");
}

} // namespace
