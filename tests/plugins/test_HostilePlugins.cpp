// Commands of a plug-in that breaks the header's rules: what they leave in the
// document is checked, and broken data is put back exactly as it was; a
// library file replaced after the scan is not run.
#include "PluginTestUtil.h"

#include "model/System.h"
#include "model/SystemData.h"
#include "shell/plugins/PluginTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using plugintest::CProgramDir;

// 2 components, 3 species, 4 points, every value distinct.
void MakeSystem(CSystem& sys) {
    sys.Resize(2, 3, 4);
    for (int j = 0; j < 3; ++j) {
        sys.SetName(j, j == 0 ? "H" : j == 1 ? "L" : "HL");
        sys.m_pLnK[j] = j;
        sys.m_pCharges[j] = 0;
        for (int c = 0; c < 2; ++c)
            sys.m_pMatrix[j * 2 + c] = j == c || j == 2 ? 1 : 0;
    }
    for (int i = 0; i < 8; ++i)
        sys.m_pPlan[i] = 0.001 * (i + 1);
    for (int p = 0; p < 4; ++p) {
        sys.m_pVolumes[p] = 0.001 * p;
        sys.m_pPX[p] = 7;
    }
    for (int c = 0; c < 2; ++c) {
        sys.m_pTitrantAmount[c] = c;
        sys.m_pInitialConc[c] = 0.01;
    }
    sys.ClearResults();
}

bool SameBytes(const std::vector<double>& a, const double* p) {
    return std::memcmp(a.data(), p, a.size() * sizeof(double)) == 0;
}

TEST(HostilePlugins, BrokenDataIsPutBackAndTheFaultNamed) {
    struct Case {
        unsigned nId;
        PluginRunStatus nStatus;
        PluginDataFault nFault;
        const char* pszArray;
        int nIndex;
    };
    // Items of the hostile fixture, from 1124: Inf, NaN, Name, Throw.
    const Case cases[] = {
        {1124, PRS_BAD_DATA, PDF_NUMBER, "m_pLnK", 2},
        {1125, PRS_BAD_DATA, PDF_NUMBER, "m_pPlan", 7},
        {1126, PRS_BAD_DATA, PDF_NAME, nullptr, 0},
        {1127, PRS_EXCEPTION, PDF_NONE, nullptr, -1},
    };
    CProgramDir dir;
    dir.Install("hostile", "hostile");
    CPluginTable table;
    table.LoadPlugins(dir.GetDir(), nullptr);
    ASSERT_EQ(table.GetPlugins().size(), 1u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nId);
        CSystem sys;
        MakeSystem(sys);
        const CSystemData before = CopySystemData(sys);
        const CPluginRun run = table.RunCheckedCommand(c.nId, sys);
        EXPECT_EQ(run.nStatus, c.nStatus);
        EXPECT_EQ(run.nResult, 0) << "a refused command changed nothing to refresh";
        ASSERT_NE(run.pOwner, nullptr);
        EXPECT_EQ(run.pOwner->strName, "hostile");
        EXPECT_EQ(run.check.nFault, c.nFault);
        if (c.pszArray) {
            EXPECT_STREQ(run.check.pszArray, c.pszArray);
        }
        EXPECT_EQ(run.check.nIndex, c.nIndex);
        // Every array as it was, the sound part of a change included.
        EXPECT_EQ(std::memcmp(before.m_names.data(), sys.m_pNames, before.m_names.size()), 0);
        EXPECT_TRUE(SameBytes(before.m_lnK, sys.m_pLnK));
        EXPECT_TRUE(SameBytes(before.m_plan, sys.m_pPlan));
        EXPECT_TRUE(SameBytes(before.m_matrix, sys.m_pMatrix));
    }
}

TEST(HostilePlugins, ASoundCommandKeepsItsChangeAndAValueNaNBeforeIsNotItsFault) {
    CProgramDir dir;
    dir.Install("a", "first");
    CPluginTable table;
    table.LoadPlugins(dir.GetDir(), nullptr);
    CSystem sys;
    MakeSystem(sys);
    sys.m_pConc[3] = std::nan(""); // the document's own, not the plug-in's
    const CPluginRun run = table.RunCheckedCommand(1125, sys); // Run1: plan[0] += 101
    EXPECT_EQ(run.nStatus, PRS_RAN);
    EXPECT_EQ(run.nResult, 1);
    EXPECT_DOUBLE_EQ(sys.m_pPlan[0], 0.001 + 101);
    EXPECT_EQ(table.RunCheckedCommand(1200, sys).nStatus, PRS_NOT_RUN);
}

TEST(HostilePlugins, ALibraryReplacedAfterTheScanIsNotRun) {
    CProgramDir dir;
    dir.Install("a", "first");
    CPluginTable table;
    table.LoadPlugins(dir.GetDir(), nullptr);
    std::filesystem::remove(dir.LibraryPath("a")); // a new file, as an update writes it
    dir.Install("a", "second");
    CSystem sys;
    MakeSystem(sys);
    const CPluginRun run = table.RunCheckedCommand(1124, sys);
    EXPECT_EQ(run.nStatus, PRS_FILE_CHANGED);
    EXPECT_EQ(sys.m_pPlan[0], 0.001) << "neither library ran";
    PluginSystemRecord record;
    FillPluginRecord(sys, record);
    EXPECT_EQ(table.RunPluginCommand(1124, record), 0);
    EXPECT_EQ(sys.m_pPlan[0], 0.001);
}

} // namespace
