#include "model/ParseDouble.h"
#include "model/System.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

std::string Utf8(const char* psz) { return platform::Cp1251ToUtf8(psz); }

TEST(SystemLifecycle, NewSystemHoldsTheDefaultSystem) {
    CSystem sys;
    EXPECT_EQ(sys.m_nComponents, 1);
    EXPECT_EQ(sys.m_nSpecies, 2);
    EXPECT_EQ(sys.m_nPoints, 1);
    EXPECT_EQ(Utf8(sys.m_szTitle), "Без названия");
    EXPECT_STREQ(sys.GetName(0), "H^+");
    EXPECT_STREQ(sys.GetName(1), "OH^-");
    EXPECT_EQ(sys.m_pMatrix[0], 1.0);
    EXPECT_EQ(sys.m_pMatrix[1], -1.0);
    EXPECT_EQ(sys.m_pLnK[0], 0.0);
    char sz[32];
    std::snprintf(sz, sizeof sz, "%g", sys.m_pLnK[1] / TAVO_LN10);
    EXPECT_STREQ(sz, "-14.0025");
    EXPECT_EQ(sys.m_pPlan[0], 0.0);
    EXPECT_EQ(sys.m_pVolumes[0], 0.0);
    EXPECT_EQ(sys.m_pPX[0], 7.0);
    EXPECT_FALSE(sys.m_bResultsValid);
    EXPECT_TRUE(sys.m_bIdle);
    EXPECT_TRUE(sys.m_hStopEvent->IsSet());
    EXPECT_TRUE(sys.m_hDoneEvent->IsSet());
}

TEST(SystemLifecycle, ClearFreesEverythingAndInitRestoresTheNewSystem) {
    CSystem sys;
    sys.m_nFlags = SF_TITRATION | SF_BUFFER;
    sys.Resize(3, 7, 4);
    sys.Clear();
    EXPECT_EQ(sys.m_nComponents + sys.m_nSpecies + sys.m_nPoints, 0);
    EXPECT_EQ(sys.m_nFlags, 0u);
    for (const void* p : {(const void*)sys.m_pNames, (const void*)sys.m_pLnK, (const void*)sys.m_pMatrix,
                          (const void*)sys.m_pPlan, (const void*)sys.m_pConc, (const void*)sys.m_pVolumes,
                          (const void*)sys.m_pPX, (const void*)sys.m_pTitrantAmount,
                          (const void*)sys.m_pInitialConc, (const void*)sys.m_pCharges})
        EXPECT_EQ(p, nullptr);
    sys.Init();
    EXPECT_EQ(sys.m_nSpecies, 2);
    EXPECT_STREQ(sys.GetName(1), "OH^-");
    EXPECT_EQ(sys.m_pMatrix[1], -1.0);
}

TEST(SystemLifecycle, GrowthKeepsContentsAndSufficientCapacityKeepsTheBlock) {
    CSystem sys;
    double* pBefore = sys.m_pLnK;
    sys.EnsureSpecies(20); // the new-system block holds 20
    EXPECT_EQ(sys.m_pLnK, pBefore);
    sys.EnsureSpecies(500);
    EXPECT_EQ(sys.m_pLnK[1], -32.242);
    EXPECT_STREQ(sys.GetName(1), "OH^-");
    double* pGrown = sys.m_pLnK;
    sys.EnsureSpecies(400); // never shrinks
    EXPECT_EQ(sys.m_pLnK, pGrown);
}

TEST(SystemLifecycle, TitleAndNamesAreTruncatedToTheirRecords) {
    CSystem sys;
    const std::string strLong(300, 'x');
    sys.SetTitle(strLong.c_str());
    EXPECT_EQ(std::string(sys.m_szTitle).size(), 199u);
    sys.SetName(1, strLong.c_str());
    EXPECT_EQ(std::string(sys.GetName(1)).size(), 99u);
    EXPECT_STREQ(sys.GetName(0), "H^+");
}

TEST(SystemLifecycle, TypedDecimalLogarithmRoundTripsThroughTheStoredConstant) {
    double dLgK = 0;
    ASSERT_TRUE(ParseDouble("-14", dLgK));
    const double dLnK = dLgK * TAVO_LN10;
    EXPECT_DOUBLE_EQ(dLnK, -32.236191301916);
    char sz[32];
    std::snprintf(sz, sizeof sz, "%g", dLnK / TAVO_LN10);
    EXPECT_STREQ(sz, "-14");
}

TEST(SystemLifecycle, NegativeCountsFromADamagedSourceAskForNoStorage) {
    CSystem sys;
    const double* pMatrix = sys.m_pMatrix;
    const double* pConc = sys.m_pConc;
    const double* pLnK = sys.m_pLnK;
    const double* pPX = sys.m_pPX;
    sys.EnsureMatrix(-1, 500);
    sys.EnsurePlan(3, -2);
    sys.EnsureConc(-5, -5);
    sys.EnsureSpecies(-1);
    sys.EnsurePoints(-1);
    EXPECT_EQ(sys.m_pMatrix, pMatrix);
    EXPECT_EQ(sys.m_pConc, pConc);
    EXPECT_EQ(sys.m_pLnK, pLnK);
    EXPECT_EQ(sys.m_pPX, pPX);
    EXPECT_EQ(sys.m_pLnK[1], -32.242);
}

TEST(SystemLifecycle, NullTextsAreStoredAsEmpty) {
    CSystem sys;
    sys.SetTitle(nullptr);
    EXPECT_STREQ(sys.m_szTitle, "");
    sys.SetName(1, nullptr);
    EXPECT_STREQ(sys.GetName(1), "");
    EXPECT_STREQ(sys.GetName(0), "H^+");
}

} // namespace
