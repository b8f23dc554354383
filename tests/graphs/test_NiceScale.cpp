/*
 * Checks the rounding of graph axes and its two helpers, the decade of a number and a power of
 * ten. NiceScale takes the ends of a range by reference, replaces them with rounded ends and hands
 * back a step, an exponent and a number of decimals. One table drives two tests, with the ends in
 * order and exchanged. Ranges that such rounding cannot serve are held to looser rules: finite
 * ends, a step that moves both and a limited number of ticks.
 */
#include "graphs/NiceScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A row holds the input ends, the upper one first, then the five values expected back: 37 and 0
// give 40, 0 and a step of 10.
struct ScaleCase {
    double dMaxIn, dMinIn;
    double dMax, dMin, dStep;
    int nExp, nDecimals;
};

// Rounded ends, step, label decade and decimals of typical ranges.
const ScaleCase kScaleCases[] = {
    {0.0123, 0.0012, 0.013, 0, 0.002, -2, 1},
    {-2.3, -11.7, -1, -12, 2, 0, 1},
    {14, 2, 15, 2, 2, 0, 1},
    {12, -3, 13, -5, 5, 0, 1},
    {37, 0, 40, 0, 10, 0, 0},
    {100, 0, 110, 0, 20, 2, 1},
    {1, 0, 1.1, 0, 0.2, 0, 1},
    {0.05, 0, 0.06, 0, 0.01, -2, 0},
    {7, 7, 8, 6, 0.2, 0, 1},
    {0, 0, 1, -1, 0.2, 0, 1},
};

void ExpectScale(const ScaleCase& c, double dMax, double dMin, double dStep, int32_t nExp,
                 int32_t nDec) {
    // The tolerance grows with the ends but has a floor: for 110 and 0 it is 1.1e-7, for 0.013 and
    // 0 it stays 1e-9.
    const double tol = 1e-9 * std::fmax(1.0, std::fabs(c.dMax) + std::fabs(c.dMin));
    EXPECT_NEAR(dMax, c.dMax, tol);
    EXPECT_NEAR(dMin, c.dMin, tol);
    EXPECT_NEAR(dStep, c.dStep, 1e-9 * std::fmax(1.0, c.dStep));
    EXPECT_EQ(nExp, c.nExp);
    EXPECT_EQ(nDec, c.nDecimals);
}

TEST(NiceScale, RoundsTypicalRanges) {
    for (const ScaleCase& c : kScaleCases) {
        SCOPED_TRACE(testing::Message() << "(" << c.dMaxIn << ", " << c.dMinIn << ")");
        // No row expects -1 or 99, so an output that NiceScale leaves unwritten fails the
        // comparison.
        double dMax = c.dMaxIn, dMin = c.dMinIn, dStep = -1;
        int32_t nExp = 99, nDec = 99;
        NiceScale(dMax, dMin, dStep, nExp, nDec);
        ExpectScale(c, dMax, dMin, dStep, nExp, nDec);
    }
}

TEST(NiceScale, ExchangedEndsGiveTheSameScale) {
    for (const ScaleCase& c : kScaleCases) {
        SCOPED_TRACE(testing::Message() << "(" << c.dMinIn << ", " << c.dMaxIn << ")");
        double dMax = c.dMinIn, dMin = c.dMaxIn, dStep = -1;
        int32_t nExp = 99, nDec = 99;
        NiceScale(dMax, dMin, dStep, nExp, nDec);
        ExpectScale(c, dMax, dMin, dStep, nExp, nDec);
    }
}

// 0.01 gives -3 although its logarithm is -2, while 1 and 1000 give 0 and 3. The sign is ignored,
// and zero, which has no logarithm, gives -100.
TEST(Decade, IsTheFloorOfTheLogarithmButBelowAtNegativePowers) {
    struct {
        double x;
        int n;
    } cases[] = {{0.01, -3},   {0.5, -1}, {1, 0},    {37, 1},  {-37, 1},
                 {0.0012, -3}, {1000, 3}, {9.99, 0}, {0, -100}};
    for (auto c : cases)
        EXPECT_EQ(Decade(c.x), c.n) << c.x;
}

TEST(Decade, StaysDefinedForNonFiniteValues) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(Decade(std::nan("")), -100);
    EXPECT_EQ(Decade(inf), 400);
    EXPECT_EQ(Decade(-inf), 400);
    EXPECT_EQ(Decade(5e-324), -324);
}

TEST(Pow10, SquaresTen) {
    EXPECT_EQ(Pow10(0), 1.0);
    EXPECT_EQ(Pow10(3), 1000.0);
    EXPECT_EQ(Pow10(-2), 1.0 / 100.0);
    EXPECT_EQ(Pow10(22), 1e22);
}

// Ranges the rounding cannot express as such must still give an axis whose
// ticks advance: finite ends, a positive step, a bounded number of ticks.
TEST(NiceScale, DegenerateRangesGiveUsableAxes) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    struct {
        double dMax, dMin;
        const char* pszWhat;
    } cases[] = {
        {1.0000000000000002, 1.0, "ends one ulp apart"},
        {1e15 + 1, 1e15, "ends closer than the tick resolution"},
        {-5e-17, -5.0000000000000004e-17, "tiny ends that a double barely tells apart"},
        {1e308, -1e308, "wider than the decades the rounding forms"},
        {1.7e308, 1.7e308, "equal ends at the top of the range"},
        {inf, -inf, "no values at all"},
        {-inf, inf, "no values at all, exchanged"},
        {nan, nan, "not a number"},
        {1e-310, 0, "a denormal end"},
        {4.9e-324, -4.9e-324, "the smallest denormals"},
        {1e300, 1e-300, "the whole band"},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.pszWhat);
        double dMax = c.dMax, dMin = c.dMin, dStep = 0;
        int32_t nExp = 0, nDec = 0;
        NiceScale(dMax, dMin, dStep, nExp, nDec);
        ASSERT_TRUE(std::isfinite(dMax));
        ASSERT_TRUE(std::isfinite(dMin));
        ASSERT_TRUE(std::isfinite(dStep));
        ASSERT_GT(dStep, 0.0);
        ASSERT_GT(dMax, dMin);
        // A step lost in rounding at either end would keep a loop over the ticks from advancing,
        // so it must change both ends.
        EXPECT_NE(dMin + dStep, dMin);
        EXPECT_NE(dMax - dStep, dMax);
        EXPECT_LE((dMax - dMin) / dStep, 10000.0);
        EXPECT_GE(nDec, 0);
        EXPECT_LE(nDec, 30);
        EXPECT_GE(nExp, -400);
        EXPECT_LE(nExp, 400);
    }
}

TEST(NiceScale, UnresolvableEndsAreScaledAsEqualEnds) {
    // The upper end is one ulp above 7, and the result must match the row for 7 and 7 in the
    // table.
    double dMax = 7.000000000000001, dMin = 7.0, dStep = 0;
    int32_t nExp = 0, nDec = 0;
    NiceScale(dMax, dMin, dStep, nExp, nDec);
    EXPECT_DOUBLE_EQ(dMax, 8.0);
    EXPECT_DOUBLE_EQ(dMin, 6.0);
    EXPECT_DOUBLE_EQ(dStep, 0.2);
    EXPECT_EQ(nDec, 1);
}

} // namespace
