/*
 * Checks which calculation commands are enabled as one system goes from idle through a held run
 * and an abort to a completed run. Each stage changes the system, then compares the command states
 * with a row of expected flags.
 */
#include "RunFixtures.h"

#include "calc/CalcCommands.h"
#include "resources/CommandIds.h"

#include <gtest/gtest.h>

using namespace calctest;

namespace {

struct Expect {
    bool bStart, bStartChecked, bStop, bParams, bSave, bThermo;
};

// An ASSERT that fails here leaves only this function, so the test goes on to its next stage;
// pszWhen names the stage in the EXPECT messages.
void Check(const CSystem& s, const Expect& e, const char* pszWhen) {
    CCommandState st;
    ASSERT_TRUE(GetCalcCommandState(s, res::ID_CALC_START, st));
    EXPECT_EQ(st.m_bEnabled, e.bStart) << pszWhen;
    EXPECT_EQ(st.m_bChecked, e.bStartChecked) << pszWhen;
    ASSERT_TRUE(GetCalcCommandState(s, res::ID_CALC_STOP, st));
    EXPECT_EQ(st.m_bEnabled, e.bStop) << pszWhen;
    ASSERT_TRUE(GetCalcCommandState(s, res::ID_CALC_PARAMETERS, st));
    EXPECT_EQ(st.m_bEnabled, e.bParams) << pszWhen;
    ASSERT_TRUE(GetCalcCommandState(s, res::ID_FILE_SAVE_RESULTS, st));
    EXPECT_EQ(st.m_bEnabled, e.bSave) << pszWhen;
    ASSERT_TRUE(GetCalcCommandState(s, res::ID_CALC_THERMO_PARAMETERS, st));
    EXPECT_EQ(st.m_bEnabled, e.bThermo) << pszWhen;
}

TEST(CalcCommands, FollowTheRunAndTheResults) {
    CSystem s;
    std::vector<std::vector<double>> plan(100000, {0.01, 0.005});
    BuildDiprotic(s, plan);
    Check(s, {true, false, false, true, false, false}, "idle, no results");

    CGateLog log(s); // held until the abort: it cannot end by itself first
    ASSERT_TRUE(s.StartRun(&log));
    Check(s, {false, true, true, false, false, false}, "running");
    s.AbortRun();
    Check(s, {true, false, false, true, false, false}, "stopped");

    // Only the first three plan rows are solved now, so the run ends soon; rows are stored point
    // after point, so the shorter count still reads them correctly.
    s.m_nPoints = 3;
    ASSERT_TRUE(s.StartRun(nullptr));
    while (!s.PollRunDone(1000)) {
    }
    Check(s, {true, false, false, true, true, false}, "results, no activity");
    // Setting the flag directly leaves the results valid, so only the thermo command changes.
    s.m_nFlags |= SF_ACTIVITY;
    Check(s, {true, false, false, true, true, true}, "results, activity");

    CCommandState st;
    // An id that the function does not handle gives false.
    EXPECT_FALSE(GetCalcCommandState(s, 32772, st));
}

} // namespace
