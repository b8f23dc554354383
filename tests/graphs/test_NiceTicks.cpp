// Tick marks of the publication style: nice steps that never crowd.
#include "graphs/NiceTicks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Splits s into a mantissa and a power of ten: 0.25 gives e = -1 and m = 2.5, which is on the
// list.
bool IsNiceStep(double s) {
    const double e = std::floor(std::log10(s));
    const double m = s / std::pow(10.0, e);
    // 10 is listed as well because log10 may round to just below a whole number; the mantissa then
    // comes out near 10 instead of 1.
    for (double n : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (std::fabs(m - n) < 1e-9)
            return true;
    return false;
}

TEST(NiceTicks, NiceStepsCoverTheDataWithoutCrowding) {
    const struct {
        double lo, hi;
        int nMax;
        bool bIntegers;
    } cases[] = {
        {-30.2, -2.0, 10, true}, // lg [X] of a large system: not every integer
        {-35.0, 0.0, 10, true},
        {-2.0, -1.5, 10, true},   // less than a decade still gets two labels
        {1.0, 13.0, 10, false},   // pH
        {0.0, 0.04, 10, false},   // titrant volume in litres
        {-0.033, 0.1, 10, false}, // a proton balance
        {1e-7, 3e-7, 10, false},
        {0.0, 1.0, 6, false},
        {5.0, 5.0, 10, false}, // equal ends are widened
        {0.0, 3e5, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi);
        const NiceTicks t = MakeNiceTicks(c.lo, c.hi, c.nMax, c.bIntegers);
        EXPECT_GE(static_cast<int>(t.m_aMajor.size()), 2);
        EXPECT_LE(static_cast<int>(t.m_aMajor.size()), c.nMax);
        EXPECT_TRUE(IsNiceStep(t.m_dStep)) << t.m_dStep;
        if (c.bIntegers) {
            EXPECT_EQ(t.m_dStep, std::round(t.m_dStep));
        }
        EXPECT_LE(t.m_dLow, c.lo);
        EXPECT_GE(t.m_dHigh, c.hi);
        // Limits how far the axis may run past the data. For the equal ends 5 and 5 the span is 0,
        // so 0.2 * 5 = 1 takes its place and the axis must stay shorter than 3 plus two steps.
        EXPECT_LT(t.m_dHigh - t.m_dLow,
                  3.0 * std::max(c.hi - c.lo, 0.2 * std::fabs(c.lo)) + 2.0 * t.m_dStep);
        // The tolerance scales with the step, since the cases run from steps far below 1e-6 up to
        // very large ones.
        for (size_t i = 1; i < t.m_aMajor.size(); ++i)
            EXPECT_NEAR(t.m_aMajor[i] - t.m_aMajor[i - 1], t.m_dStep, 1e-9 * t.m_dStep);
        for (double m : t.m_aMinor) {
            EXPECT_GT(m, t.m_dLow - 1e-9 * t.m_dStep);
            EXPECT_LT(m, t.m_dHigh + 1e-9 * t.m_dStep);
        }
        // A label writes its value exactly with the decimals given.
        const double q = t.m_dStep * std::pow(10.0, t.m_nDecimals);
        // A step of 0.25 with 2 decimals gives q = 25, a whole number; with 1 decimal it would be
        // 2.5 and labels would be rounded.
        EXPECT_NEAR(q, std::round(q), 1e-6);
    }
}

TEST(NiceTicks, FractionsReadZeroToOneInFifths) {
    const NiceTicks t = MakeNiceTicks(0.0, 1.0, 10, false, true);
    ASSERT_EQ(t.m_aMajor.size(), 6u);
    EXPECT_EQ(t.m_aMajor.front(), 0.0);
    EXPECT_DOUBLE_EQ(t.m_aMajor.back(), 1.0);
    EXPECT_EQ(t.m_nDecimals, 1);
    // Six major ticks bound five intervals, so 15 means three minor ticks in each.
    EXPECT_EQ(t.m_aMinor.size(), 15u);
}

TEST(NiceTicks, LogarithmAxesHaveNoMinorTicksBetweenDecades) {
    const NiceTicks t = MakeNiceTicks(-6.0, -1.0, 10, true);
    EXPECT_EQ(t.m_dStep, 1.0);
    EXPECT_TRUE(t.m_aMinor.empty());
}

TEST(NiceTicks, AGivenStepIsKeptUnlessItWouldCrowdWithoutEnd) {
    NiceTicks t = MakeTicksWithStep(0.0, 14.0, 0.5, true);
    EXPECT_EQ(t.m_dStep, 0.5);
    // 14 / 0.5 = 28 intervals, hence 29 ticks with both ends.
    EXPECT_EQ(t.m_aMajor.size(), 29u);
    // Kept as given, this step would ask for about 1e9 ticks, so here the step must give way.
    t = MakeTicksWithStep(0.0, 1e6, 1e-3, false);
    EXPECT_LE(t.m_aMajor.size(), 201u);
    t = MakeTicksWithStep(0.0, 1.0, -1.0, false); // no step: the nice rule
    EXPECT_LE(t.m_aMajor.size(), static_cast<size_t>(NICE_MAX_LABELS));
}

TEST(NiceTicks, UnusableEndsGiveAUsableAxis) {
    const double kInf = INFINITY;
    const std::pair<double, double> cases[] = {{NAN, NAN}, {kInf, 1.0}, {3.0, -3.0}, {-kInf, kInf}};
    for (auto ends : cases) {
        // The cases cover NaN, infinite and reversed ends; whatever comes in, the axis must be
        // finite, ascending and have two labels to read.
        const NiceTicks t = MakeNiceTicks(ends.first, ends.second);
        EXPECT_TRUE(std::isfinite(t.m_dLow) && std::isfinite(t.m_dHigh));
        EXPECT_LT(t.m_dLow, t.m_dHigh);
        EXPECT_GE(t.m_aMajor.size(), 2u);
    }
}

} // namespace
