/*
 * Exercises CSystem::ChangeBasis(k, s), which exchanges component k with species s and rewrites
 * the matrix, constants and plan in the new basis. The tests build a small system, change its
 * basis and compare the arrays with values worked out by hand; refused changes are compared with a
 * snapshot taken beforehand. With a as the row of s, a species holding n of component k gets
 * n/a[k] in its place, loses n/a[k] times the other coefficients of a, and its lnK drops by n/a[k]
 * times that of s. Point totals follow the coefficient rule.
 */
#include "SystemSnapshot.h"

#include "model/System.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using tavo_test::AllZero;
using tavo_test::Build;
using tavo_test::BuildDiacid;
using tavo_test::CSnapshot;
using tavo_test::FakeResults;
using tavo_test::Same;
using tavo_test::Take;

// Coefficients lie species after species, m_nComponents values to a row, so row j starts at j *
// m_nComponents.
std::vector<double> Row(const CSystem& sys, int j) {
    const double* p = sys.m_pMatrix + j * sys.m_nComponents;
    return {p, p + sys.m_nComponents};
}

// The system stores natural logarithms; dividing by ln 10 gives the decimal constants used in the
// hand calculations.
double LgK(const CSystem& sys, int j) {
    return sys.m_pLnK[j] / TAVO_LN10;
}

// H_2B is (2, 1) with lgK 10, so H^+ = 0.5 H_2B - 0.5 B^{2-}. OH^- holds -1 H^+ and becomes (-0.5,
// 0.5), its lgK going from -14 to -14 + 5 = -9. H^+ itself, now species 4, gets 0 - 5 = -5. The
// totals 0.01 and 0.005 turn into 0.01 / 2 = 0.005 and 0.005 - 0.005 = 0.
TEST(ChangeBasis, DiacidWrittenInTheBasisOfItsNeutralForm) {
    platform::CMessageRecorder rec;
    CSystem sys;
    BuildDiacid(sys);
    sys.m_nFlags = SF_BUFFER;
    sys.m_nBufferComponent = 1;
    sys.m_pVolumes[0] = 0.01;
    sys.m_pPX[0] = 3;
    // Results are put in first, since the check for zeroed concentrations would prove little on a
    // system that had none.
    FakeResults(sys);

    ASSERT_TRUE(sys.ChangeBasis(0, 4));
    EXPECT_TRUE(rec.m_entries.empty());
    EXPECT_STREQ(sys.GetName(0), "H_2B");
    EXPECT_STREQ(sys.GetName(4), "H^+");
    EXPECT_EQ(sys.m_pCharges[0], 0.0);
    EXPECT_EQ(sys.m_pCharges[4], 1.0);
    EXPECT_EQ(Row(sys, 0), (std::vector<double>{1, 0}));
    EXPECT_EQ(Row(sys, 1), (std::vector<double>{0, 1}));
    EXPECT_EQ(Row(sys, 2), (std::vector<double>{-0.5, 0.5}));
    EXPECT_EQ(Row(sys, 3), (std::vector<double>{0.5, 0.5}));
    EXPECT_EQ(Row(sys, 4), (std::vector<double>{0.5, -0.5}));
    EXPECT_EQ(sys.m_pLnK[0], 0.0);
    EXPECT_EQ(sys.m_pLnK[1], 0.0);
    EXPECT_NEAR(LgK(sys, 2), -9, 1e-12);
    EXPECT_NEAR(LgK(sys, 3), -1, 1e-12);
    EXPECT_NEAR(LgK(sys, 4), -5, 1e-12);
    EXPECT_STREQ(sys.GetName(1), "B^{2-}");
    EXPECT_EQ(sys.m_pCharges[1], -2.0);
    EXPECT_EQ(sys.m_pPlan[0], 0.005);
    EXPECT_EQ(sys.m_pPlan[1], 0.0);

    // Results zeroed; the rest of the system as it was.
    const CSnapshot after = Take(sys);
    EXPECT_TRUE(AllZero(after.conc));
    EXPECT_EQ(after.nc, 2);
    EXPECT_EQ(after.ns, 5);
    EXPECT_EQ(after.np, 1);
    EXPECT_EQ(after.nFlags, SF_BUFFER);
    EXPECT_EQ(after.nBuffer, 1);
    EXPECT_EQ(after.volumes[0], 0.01);
    EXPECT_EQ(after.px[0], 3.0);
}

TEST(ChangeBasis, ChangingBackRestoresTheSystem) {
    CSystem sys;
    BuildDiacid(sys);
    sys.InsertPoint(0);
    // The second point goes to 0.02 / 2 = 0.01 and 0.001 - 0.01 = -0.009. The way back gives 0.01
    // / 0.5 = 0.02 and -0.009 + 0.5 * 0.02 = 0.001.
    sys.m_pPlan[2] = 0.02;
    sys.m_pPlan[3] = 0.001;
    const CSnapshot before = Take(sys);
    ASSERT_TRUE(sys.ChangeBasis(0, 4));
    ASSERT_TRUE(sys.ChangeBasis(0, 4)); // H^+ is species 4 now, a = (0.5, -0.5)
    const CSnapshot back = Take(sys);
    EXPECT_EQ(back.names, before.names);
    EXPECT_EQ(back.charges, before.charges);
    // Names and charges must match exactly, but the numbers pass through two rounds of division
    // and subtraction, so they are compared within a rounding tolerance.
    for (size_t i = 0; i < before.matrix.size(); ++i)
        EXPECT_NEAR(back.matrix[i], before.matrix[i], 1e-15) << i;
    for (size_t i = 0; i < before.lnk.size(); ++i)
        EXPECT_NEAR(back.lnk[i], before.lnk[i], 1e-12) << i;
    for (size_t i = 0; i < before.plan.size(); ++i)
        EXPECT_NEAR(back.plan[i], before.plan[i], 1e-17) << i;
}

// The silent cases are indices out of range (two components, five species) and a component
// exchanged for itself. Message 114 is kept for valid indices whose cross coefficient is too small
// to divide by.
TEST(ChangeBasis, RefusedChangesLeaveEverythingIncludingTheResults) {
    struct Case {
        int k, s;
        bool bMessage; // 114, or a silent refusal
    };
    const Case cases[] = {
        {0, 1, true},  // another component: its cross coefficient is 0
        {1, 2, true},  // OH^- holds no B^{2-}
        {0, 0, false}, // the component itself
        {-1, 3, false}, {2, 3, false}, {0, -1, false}, {0, 5, false},
    };
    // Recorder and system are new for each case, so the message count starts from zero and one
    // refusal cannot affect the next.
    for (const Case& tc : cases) {
        SCOPED_TRACE(testing::Message() << tc.k << "," << tc.s);
        platform::CMessageRecorder rec;
        CSystem sys;
        BuildDiacid(sys);
        FakeResults(sys);
        const CSnapshot before = Take(sys);
        EXPECT_FALSE(sys.ChangeBasis(tc.k, tc.s));
        EXPECT_TRUE(Same(before, Take(sys)));
        if (!tc.bMessage) {
            EXPECT_TRUE(rec.m_entries.empty());
            continue;
        }
        ASSERT_EQ(rec.m_entries.size(), 1u);
        EXPECT_EQ(
            platform::Cp1251ToUtf8(rec.m_entries[0].strText),
            "Перекрестный стехиометрический коэффициент равен нулю, смена базиса невозможна.");
        EXPECT_EQ(rec.m_entries[0].nIcon, platform::MSG_ICON_EXCLAMATION);
    }
}

// The size of the coefficient counts, not its sign, and exactly 1e-5 is still accepted. The
// coefficient tested is that of component 1 in AB, because AB is exchanged for B.
TEST(ChangeBasis, CrossCoefficientThresholdIsOneHundredThousandth) {
    struct Case {
        double a;
        bool bAccepted;
    };
    const Case cases[] = {{1e-6, false}, {-1e-6, false}, {0.99e-5, false},
                          {1e-5, true},  {-1e-5, true},  {2e-5, true}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.a);
        platform::CMessageRecorder rec;
        CSystem sys;
        Build(sys, 2, {{"A", 0, {}}, {"B", 0, {}}, {"AB", 1, {1, tc.a}}}, {{0.1, 0.2}});
        EXPECT_EQ(sys.ChangeBasis(1, 2), tc.bAccepted);
        EXPECT_EQ(rec.m_entries.size(), tc.bAccepted ? 0u : 1u);
        if (tc.bAccepted) {
            EXPECT_STREQ(sys.GetName(1), "AB");
            EXPECT_EQ(Row(sys, 1), (std::vector<double>{0, 1}));
        }
    }
}

TEST(ChangeBasis, TinyCoefficientsAndConstantsBecomeZeroButThePlanIsNotRounded) {
    CSystem sys;
    // With a = (2, 1): X = 1 H + (0.5 + 1e-7) B comes out as 0.5 H_2B + 1e-7 B,
    // and its lnK 5*ln10 + 1e-7 minus half of H_2B's as 1e-7.
    Build(sys, 2, {{"H", 0, {}}, {"B", 0, {}}, {"H_2B", 10, {2, 1}}, {"X", 0, {1, 0.5 + 1e-7}}},
          {{0.01, 0.005 + 1e-7}});
    sys.m_pLnK[3] = 5 * TAVO_LN10 + 1e-7;
    // X holds one H, so n/a[k] = 0.5: its B coefficient is 0.5 + 1e-7 - 0.5 * 1 = 1e-7, below the
    // threshold and set to 0. The B total leaves the same 1e-7, from 0.005 + 1e-7 - 0.005, and has
    // to survive because totals are amounts given by the user.
    ASSERT_TRUE(sys.ChangeBasis(0, 2));
    EXPECT_EQ(Row(sys, 3), (std::vector<double>{0.5, 0}));
    EXPECT_EQ(sys.m_pLnK[3], 0.0);
    EXPECT_EQ(sys.m_pPlan[0], 0.005);
    EXPECT_NE(sys.m_pPlan[1], 0.0);
    EXPECT_NEAR(sys.m_pPlan[1], 1e-7, 1e-15);
}

// The threshold cleans every element of a rewritten row, also one the
// substitution did not change, and is strict; a row without the replaced
// component is not rewritten at all.
TEST(ChangeBasis, CleaningCoversWholeRewrittenRowsOnly) {
    CSystem sys;
    Build(sys, 3,
          {{"H", 0, {}},
           {"B", 0, {}},
           {"C", 0, {}},
           {"H_2B", 10, {2, 1, 0}},
           {"X", 0, {1, 0, 0.99e-5}}, // rewritten: the small C coefficient goes
           {"Y", 0, {0, 1, 0.99e-5}}, // holds no H: left as it is
           {"Z", 0, {1, 0, 1e-5}}},   // rewritten: exactly the threshold stays
          {{0.01, 0.005, 0.001}});
    // Small enough to be zeroed in a rewritten row; it has to stay because Y holds no H.
    sys.m_pLnK[5] = 1e-6;
    ASSERT_TRUE(sys.ChangeBasis(0, 3));
    EXPECT_EQ(Row(sys, 4), (std::vector<double>{0.5, -0.5, 0}));
    EXPECT_EQ(Row(sys, 5), (std::vector<double>{0, 1, 0.99e-5}));
    EXPECT_EQ(sys.m_pLnK[5], 1e-6);
    EXPECT_EQ(Row(sys, 6), (std::vector<double>{0.5, -0.5, 1e-5}));
}

// The titrant (1, 0) becomes 1 / 2 = 0.5 and 0 - 0.5 = -0.5, by the same rule as a plan total.
TEST(ChangeBasis, InTitrationModeTheTitrationSettingsAreRewritten) {
    CSystem sys;
    BuildDiacid(sys);
    sys.m_nFlags = SF_TITRATION;
    sys.m_dInitialVolume = 0.05;
    sys.m_dTitrantConc = 0.1;
    sys.m_pTitrantAmount[0] = 1;
    sys.m_pTitrantAmount[1] = 0;
    sys.m_pInitialConc[0] = 0;
    sys.m_pInitialConc[1] = 0.005;
    sys.InsertPoint(0);
    // At this volume the titrant brings 0.3125 * 0.1 * 0.5 = 0.015625 of the first component, and
    // the initial solution 0.05 * 0.005 = 0.00025 of the second. Both are divided by the joint
    // volume 0.05 + 0.3125 = 0.3625.
    sys.m_pVolumes[1] = 0.3125;
    sys.RecalcTitrationTotals();

    ASSERT_TRUE(sys.ChangeBasis(0, 4));
    EXPECT_EQ(sys.m_pTitrantAmount[0], 0.5);
    EXPECT_EQ(sys.m_pTitrantAmount[1], -0.5);
    EXPECT_EQ(sys.m_pInitialConc[0], 0.0);
    EXPECT_EQ(sys.m_pInitialConc[1], 0.005);
    // The plan is recomputed from the new settings, not rewritten point by point.
    EXPECT_EQ(sys.m_pPlan[0], 0.0);
    EXPECT_DOUBLE_EQ(sys.m_pPlan[1], 0.005);
    EXPECT_NEAR(sys.m_pPlan[2], 0.015625 / 0.3625, 1e-17);
    EXPECT_NEAR(sys.m_pPlan[3], (-0.015625 + 0.00025) / 0.3625, 1e-17);
}

} // namespace
