/*
 * Checks the storage and lifetime of CSystem: the values a new system starts with, how its blocks
 * grow, and what Clear, Init and the Resize calls keep or reset. A new system begins in fixed
 * first blocks; the Ensure calls replace a block when the need exceeds its capacity and carry the
 * contents over, and Clear releases the blocks so that Init can build the default system again.
 * Block addresses are compared before and after a call to tell a kept block from a replaced one.
 * The tests read public fields directly, so they also pin down units: capacities count elements,
 * and constants are natural logarithms.
 */
#include "SystemSnapshot.h"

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
    // The default constant is stored as -32.242, a rounded natural logarithm, so it shows as
    // -14.0025 and not as -14.
    std::snprintf(sz, sizeof sz, "%g", sys.m_pLnK[1] / TAVO_LN10);
    EXPECT_STREQ(sz, "-14.0025");
    EXPECT_EQ(sys.m_pPlan[0], 0.0);
    EXPECT_EQ(sys.m_pVolumes[0], 0.0);
    EXPECT_EQ(sys.m_pPX[0], 7.0);
    EXPECT_FALSE(sys.m_bResultsValid);
    EXPECT_TRUE(sys.m_bIdle);
    // With no run in progress both events are set, in agreement with m_bIdle.
    EXPECT_TRUE(sys.m_hStopEvent->IsSet());
    EXPECT_TRUE(sys.m_hDoneEvent->IsSet());
}

TEST(SystemLifecycle, NewSystemSettingsAndFirstBlocks) {
    CSystem sys;
    EXPECT_EQ(sys.m_nFlags, 0u);
    EXPECT_EQ(sys.m_pLogWnd, nullptr);
    EXPECT_EQ(sys.m_pCharges[0], 0.0);
    EXPECT_EQ(sys.m_pCharges[1], 0.0);
    EXPECT_EQ(sys.m_pConc[0], 0.0);
    EXPECT_EQ(sys.m_pConc[1], 0.0);
    EXPECT_EQ(sys.m_pTitrantAmount[0], 0.0);
    EXPECT_EQ(sys.m_pInitialConc[0], 0.0);
    EXPECT_EQ(sys.m_nBufferComponent, 0);
    EXPECT_EQ(sys.m_dInitialVolume, 0.05);
    EXPECT_EQ(sys.m_dTitrantConc, 0.0);
    EXPECT_EQ(sys.m_dExtraIonicStrength, 0.0);
    EXPECT_EQ(sys.m_dIonicStrengthEps, 0.0001);
    EXPECT_EQ(sys.m_nMaxIonicCycles, 50);
    // The first blocks have fixed sizes (in bytes: names 2000, species arrays
    // 160, matrix 1600, plan 8000, results 16000, volumes and pX 800).
    EXPECT_EQ(sys.m_nCapNames, 2000u);
    // Capacities count elements, not bytes: 160 bytes are 20 doubles and 1600 bytes are 200. Names
    // are counted in characters, which are bytes.
    EXPECT_EQ(sys.m_nCapSpecies, 20u);
    EXPECT_EQ(sys.m_nCapMatrix, 200u);
    EXPECT_EQ(sys.m_nCapPlan, 1000u);
    EXPECT_EQ(sys.m_nCapConc, 2000u);
    EXPECT_EQ(sys.m_nCapPoints, 100u);
}

// A block that is too small grows to the need plus its slack: names 2000
// bytes, species and point arrays and the matrix 1000 bytes, plan and results
// 2000 bytes.
TEST(SystemLifecycle, GrowthAddsTheSlackToTheNeed) {
    CSystem sys;
    sys.EnsureSpecies(21);
    // The slack is given in bytes, so 1000 bytes add 125 doubles here and 2000 bytes add 250 to
    // plan and results. For names, 21 * 100 + 2000 = 4100.
    EXPECT_EQ(sys.m_nCapSpecies, 21u + 125);
    EXPECT_EQ(sys.m_nCapNames, 21u * NAME_LEN + 2000);
    sys.EnsureMatrix(3, 100);
    EXPECT_EQ(sys.m_nCapMatrix, 300u + 125);
    sys.EnsurePlan(5, 300);
    EXPECT_EQ(sys.m_nCapPlan, 1500u + 250);
    sys.EnsureConc(10, 300);
    EXPECT_EQ(sys.m_nCapConc, 3000u + 250);
    sys.EnsurePoints(101);
    EXPECT_EQ(sys.m_nCapPoints, 101u + 125);
    // Within the slack nothing moves.
    const double* pLnK = sys.m_pLnK;
    const double* pTitrantAmount = sys.m_pTitrantAmount;
    const char* pNames = sys.m_pNames;
    // This is the largest count that moves nothing: 42 names would need 4200 bytes, although the
    // species arrays have room for 146.
    sys.EnsureSpecies(41); // names exactly at their 4100 bytes
    EXPECT_EQ(sys.m_pLnK, pLnK);
    EXPECT_EQ(sys.m_pTitrantAmount, pTitrantAmount);
    EXPECT_EQ(sys.m_pNames, pNames);
    EXPECT_EQ(sys.m_nCapSpecies, 146u);
    EXPECT_EQ(sys.m_nCapNames, 4100u);
}

TEST(SystemLifecycle, ClearKeepsTheRunStateAndTheScalarSettings) {
    CSystem sys;
    sys.m_bResultsValid = true;
    sys.m_nBufferComponent = 2;
    sys.m_dInitialVolume = 0.2;
    sys.m_dTitrantConc = 0.3;
    sys.m_dExtraIonicStrength = 0.4;
    sys.m_dIonicStrengthEps = 0.5;
    sys.m_nMaxIonicCycles = 7;
    sys.SetTitle("abc");
    sys.Clear();
    EXPECT_STREQ(sys.m_szTitle, CSystem().m_szTitle);
    EXPECT_TRUE(sys.m_bResultsValid);
    EXPECT_TRUE(sys.m_bIdle);
    EXPECT_EQ(sys.m_nBufferComponent, 2);
    EXPECT_EQ(sys.m_dInitialVolume, 0.2);
    EXPECT_EQ(sys.m_dTitrantConc, 0.3);
    EXPECT_EQ(sys.m_dExtraIonicStrength, 0.4);
    EXPECT_EQ(sys.m_dIonicStrengthEps, 0.5);
    EXPECT_EQ(sys.m_nMaxIonicCycles, 7);
    // The capacities are unsigned and cannot cancel out, so one sum checks the six of them.
    EXPECT_EQ(sys.m_nCapNames + sys.m_nCapSpecies + sys.m_nCapMatrix + sys.m_nCapPlan +
                  sys.m_nCapConc + sys.m_nCapPoints,
              0u);
}

TEST(SystemLifecycle, InitAfterAnEditedSystemIsClearedGivesTheNewSystemAgain) {
    CSystem sys;
    sys.m_nFlags = SF_TITRATION | SF_ACTIVITY;
    sys.m_bResultsValid = true;
    sys.m_dInitialVolume = 0.2;
    sys.m_dIonicStrengthEps = 0.5;
    sys.m_nMaxIonicCycles = 7;
    // 30 species, 250 points and 7500 results outgrow the first blocks of 20, 100 and 2000, so the
    // fixed sizes expected below show that Init allocates afresh.
    sys.Resize(4, 30, 250);
    sys.Clear();
    sys.Init();
    const CSystem fresh;
    EXPECT_TRUE(tavo_test::Same(tavo_test::Take(fresh), tavo_test::Take(sys)));
    // Clear leaves these scalar settings alone; it is Init that puts the defaults back.
    EXPECT_EQ(sys.m_dIonicStrengthEps, 0.0001);
    EXPECT_EQ(sys.m_nMaxIonicCycles, 50);
    EXPECT_EQ(sys.m_nCapSpecies, 20u);
    EXPECT_EQ(sys.m_nCapPlan, 1000u);
}

TEST(SystemLifecycle, ClearFreesEverythingAndInitRestoresTheNewSystem) {
    CSystem sys;
    sys.m_nFlags = SF_TITRATION | SF_BUFFER;
    sys.Resize(3, 7, 4);
    sys.Clear();
    EXPECT_EQ(sys.m_nComponents + sys.m_nSpecies + sys.m_nPoints, 0);
    EXPECT_EQ(sys.m_nFlags, 0u);
    // Init must be able to start from null pointers and zero counts, the state that Clear leaves
    // behind.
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
    // The value survives the move to a larger block, so growth copies the old contents.
    EXPECT_EQ(sys.m_pLnK[1], -32.242);
    EXPECT_STREQ(sys.GetName(1), "OH^-");
    double* pGrown = sys.m_pLnK;
    // The block already holds 500 + 125 = 625 elements, so a smaller request keeps it.
    sys.EnsureSpecies(400); // never shrinks
    EXPECT_EQ(sys.m_pLnK, pGrown);
}

// The results come out zeroed whether their block is kept (and holds
// earlier results) or replaced, and the other arrays are sized as Resize
// sizes them, the new-system values they hold kept.
TEST(SystemLifecycle, ResizeClearingResultsZeroesKeptAndNewResults) {
    struct Case {
        // The first block holds 2000 results: 4 * 400 = 1600 fits and keeps its address, while 4 *
        // 600 = 2400 needs another block.
        int ns, np;
        bool bSameBlock;
    } cases[] = {{2, 1, true}, {4, 400, true}, {4, 600, false}, {30, 1000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ns << "x" << c.np);
        CSystem sys;
        // Fills the block to its full capacity with nonzero values, so that a cell missed by the
        // clearing shows up whatever shape is asked for.
        for (size_t i = 0; i < sys.m_nCapConc; ++i)
            sys.m_pConc[i] = 1.0 + static_cast<double>(i);
        const double* pBefore = sys.m_pConc;
        sys.ResizeClearingResults(1, c.ns, c.np);
        EXPECT_EQ(sys.m_pConc == pBefore, c.bSameBlock);
        EXPECT_EQ(sys.m_nSpecies, c.ns);
        EXPECT_EQ(sys.m_nPoints, c.np);
        const size_t nCells = static_cast<size_t>(c.ns) * static_cast<size_t>(c.np);
        ASSERT_GE(sys.m_nCapConc, nCells);
        for (size_t i = 0; i < nCells; ++i)
            ASSERT_EQ(sys.m_pConc[i], 0.0) << i;
        EXPECT_GE(sys.m_nCapPlan, static_cast<size_t>(c.np));
        EXPECT_GE(sys.m_nCapPoints, static_cast<size_t>(c.np));
        EXPECT_GE(sys.m_nCapNames, static_cast<size_t>(c.ns) * NAME_LEN);
        EXPECT_EQ(sys.m_pLnK[1], -32.242);
        EXPECT_STREQ(sys.GetName(1), "OH^-");
        EXPECT_EQ(sys.m_pPX[0], 7.0);
    }
}

TEST(SystemLifecycle, TitleAndNamesAreTruncatedToTheirRecords) {
    CSystem sys;
    const std::string strLong(300, 'x');
    sys.SetTitle(strLong.c_str());
    // The title record is 200 bytes and a name record 100, each with its terminating zero, which
    // leaves 199 and 99 characters.
    EXPECT_EQ(std::string(sys.m_szTitle).size(), 199u);
    sys.SetName(1, strLong.c_str());
    EXPECT_EQ(std::string(sys.GetName(1)).size(), 99u);
    EXPECT_STREQ(sys.GetName(0), "H^+");
}

TEST(SystemLifecycle, TypedDecimalLogarithmRoundTripsThroughTheStoredConstant) {
    double dLgK = 0;
    ASSERT_TRUE(ParseDouble("-14", dLgK));
    const double dLnK = dLgK * TAVO_LN10;
    // A typed -14 is stored as about -32.23619, which differs from the default system's -32.242.
    // Dividing by the same constant brings back -14 at the six digits of %g.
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
    // Converted to size_t, a product such as -1 * 500 would become an enormous request. For
    // EnsureConc(-5, -5) the product is a positive 25, so the sign of the product alone would not
    // reveal the bad counts.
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
    // A null name empties this one record and leaves its neighbour as it was.
    sys.SetName(1, nullptr);
    EXPECT_STREQ(sys.GetName(1), "");
    EXPECT_STREQ(sys.GetName(0), "H^+");
}

} // namespace
