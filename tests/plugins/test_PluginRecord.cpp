// The record a plug-in gets: copies of the scalars, the document's own arrays,
// and the same layout on the C side as on the host's.
#include "PluginTestUtil.h"

#include "model/System.h"
#include "shell/plugins/PluginTable.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using plugintest::CProgramDir;

// Fills a document with numbers chosen so that a record field read from the wrong place gives a
// visibly wrong result. The tests then look at the record from three sides: its fields against the
// document's, a plug-in's reading of it, and a plug-in's writing into it. The sizes given to
// Resize fix the loop bounds: 4 points by 2 components make 8 totals, 4 by 3 species make 12
// concentrations, and 3 by 2 make 6 matrix cells.
void MakeSystem(CSystem& sys) {
    sys.Resize(2, 3, 4);
    sys.m_nFlags = 1 | 4;
    sys.SetTitle("Proba");
    for (int i = 0; i < 8; ++i)
        sys.m_pPlan[i] = 0.001 * (i + 1);
    for (int i = 0; i < 12; ++i)
        sys.m_pConc[i] = 1e-3 * i;
    for (int j = 0; j < 3; ++j) {
        sys.m_pCharges[j] = j - 1;
        sys.m_pLnK[j] = 2.0 * j;
    }
    for (int i = 0; i < 6; ++i)
        sys.m_pMatrix[i] = i;
    for (int p = 0; p < 4; ++p) {
        sys.m_pVolumes[p] = 0.001 * p;
        sys.m_pPX[p] = 7 + p;
    }
    for (int c = 0; c < 2; ++c) {
        sys.m_pTitrantAmount[c] = 1 + c;
        sys.m_pInitialConc[c] = 0.01 * (c + 1);
    }
    // The byte is above 0x7F, so a plug-in that reads it as a signed char would add -64 instead of
    // 192 to its sum in the second test.
    sys.SetName(1, "\xC0"); // a cp1251 letter
    sys.m_nBufferComponent = 1;
    sys.m_dInitialVolume = 0.05;
    sys.m_dTitrantConc = 0.1;
    sys.m_dExtraIonicStrength = 0.2;
    sys.m_dIonicStrengthEps = 0.0001;
    sys.m_nMaxIonicCycles = 50;
    sys.m_bResultsValid = true;
}

TEST(PluginRecord, CopiesTheScalarsAndPointsAtTheSystemsArrays) {
    CSystem sys;
    MakeSystem(sys);
    PluginSystemRecord record;
    // Whatever FillPluginRecord leaves unwritten keeps 0xCC, which is what lets the zero checks
    // below fail.
    std::memset(&record, 0xCC, sizeof record);
    FillPluginRecord(sys, record);

    EXPECT_EQ(record.m_nFlags, 5u);
    EXPECT_STREQ(record.m_szTitle, "Proba");
    EXPECT_EQ(record.m_szTitle[sizeof record.m_szTitle - 1], 0);
    EXPECT_EQ(record.m_nComponents, 2);
    EXPECT_EQ(record.m_nSpecies, 3);
    EXPECT_EQ(record.m_nPoints, 4);
    // Addresses are compared, not contents: a plug-in writing through these pointers has to reach
    // the document itself.
    EXPECT_EQ(record.m_pNames, sys.m_pNames);
    EXPECT_EQ(record.m_pLnK, sys.m_pLnK);
    EXPECT_EQ(record.m_pMatrix, sys.m_pMatrix);
    EXPECT_EQ(record.m_pPlan, sys.m_pPlan);
    EXPECT_EQ(record.m_pConc, sys.m_pConc);
    EXPECT_EQ(record.m_pVolumes, sys.m_pVolumes);
    EXPECT_EQ(record.m_pPX, sys.m_pPX);
    EXPECT_EQ(record.m_nBufferComponent, 1);
    EXPECT_EQ(record.m_dInitialVolume, 0.05);
    EXPECT_EQ(record.m_pTitrantAmount, sys.m_pTitrantAmount);
    EXPECT_EQ(record.m_pInitialConc, sys.m_pInitialConc);
    EXPECT_EQ(record.m_dTitrantConc, 0.1);
    EXPECT_EQ(record.m_pCharges, sys.m_pCharges);
    EXPECT_EQ(record.m_dExtraIonicStrength, 0.2);
    EXPECT_EQ(record.m_dIonicStrengthEps, 0.0001);
    EXPECT_EQ(record.m_nMaxIonicCycles, 50);
    EXPECT_EQ(record.m_bResultsValid, 1);
    // No byte of the host's memory leaks through the padding.
    const auto* p = reinterpret_cast<const unsigned char*>(&record);
    // The offsets are literal, so a field added, moved or resized in the record means working them
    // out again.
    for (size_t i : {276u, 277u, 278u, 279u, 341u, 342u, 343u})
        EXPECT_EQ(p[i], 0) << "byte " << i;
}

TEST(PluginRecord, APluginReadsTheFieldsWhereTheHostPutThem) {
    CProgramDir dir;
    dir.Install("four", "four");
    CPluginTable table;
    table.LoadPlugins(dir.GetDir(), nullptr);
    ASSERT_EQ(table.GetPlugins().size(), 1u);
    CSystem sys;
    MakeSystem(sys);

    PluginSystemRecord record;
    FillPluginRecord(sys, record);
    // The function leaves its readings in the plan through the record's pointer, so the results
    // are looked up in sys.
    EXPECT_EQ(table.RunPluginCommand(1127, record), 0); // Run3
    // Flags, components, species and points each take their own decimal place, giving 4325. Two
    // swapped counts would change the sum.
    EXPECT_EQ(sys.m_pPlan[0], 5 + 10 * 2 + 100 * 3 + 1000 * 4);
    EXPECT_EQ(sys.m_pPlan[1], 5); // strlen("Proba")
    EXPECT_DOUBLE_EQ(sys.m_pPlan[2], 0.05 + 0.1);
    EXPECT_DOUBLE_EQ(sys.m_pPlan[3], 0.2 + 0.0001);
    EXPECT_EQ(sys.m_pPlan[4], 50.5);
    // buffer 1, charge 0, lnK 2, matrix 1, conc 1e-3, volume 1e-3, pX 8,
    // titrant 2, initial 0.02, name byte 0xC0.
    EXPECT_DOUBLE_EQ(sys.m_pPlan[5], 1 + 0 + 2 + 1 + 1e-3 + 1e-3 + 8 + 2 + 0.02 + 0xC0);
}

TEST(PluginRecord, ChangingTheScalarCopiesChangesNothingInTheDocument) {
    CProgramDir dir;
    dir.Install("four", "four");
    CPluginTable table;
    table.LoadPlugins(dir.GetDir(), nullptr);
    CSystem sys;
    MakeSystem(sys);

    PluginSystemRecord record;
    FillPluginRecord(sys, record);
    EXPECT_EQ(table.RunPluginCommand(1126, record), 1); // Run2
    // Without this check the ones below would also pass if the plug-in had done nothing.
    EXPECT_EQ(record.m_nPoints, 0) << "the plug-in did change its copy";
    EXPECT_EQ(sys.m_nFlags, 5u);
    EXPECT_EQ(sys.m_nComponents, 2);
    EXPECT_EQ(sys.m_nSpecies, 3);
    EXPECT_EQ(sys.m_nPoints, 4);
    EXPECT_STREQ(sys.m_szTitle, "Proba");
    EXPECT_EQ(sys.m_dInitialVolume, 0.05);
    EXPECT_EQ(sys.m_dTitrantConc, 0.1);
    EXPECT_EQ(sys.m_nMaxIonicCycles, 50);
    EXPECT_TRUE(sys.m_bResultsValid);
    // The document's pointer must survive as well, whatever became of its copy in the record.
    EXPECT_NE(sys.m_pPlan, nullptr);
}

} // namespace
