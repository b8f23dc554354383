// What the two sample plug-ins compute, without their windows.
#include "model/System.h"
#include "plugins/charge-balance/ChargeSums.h"
#include "plugins/normalisation/PlanScaling.h"
#include "shell/plugins/PluginTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Two components, three points, plain totals.
void MakePlan(CSystem& sys) {
    // Totals are stored point by point, at p * 2 + c, so component 0 holds 0.01, 0.03 and 0.05 and
    // component 1 the entries between.
    sys.Resize(2, 3, 3);
    for (int i = 0; i < 6; ++i)
        sys.m_pPlan[i] = 0.01 * (i + 1);
}

TEST(PlanScaling, ScalesAllTotalsOrOneComponentsOnly) {
    struct Case {
        int nComponent;
        double dFactor;
        double adExpected[6];
    };
    // Scaling one component touches every second entry: factor 0.5 on component 0 turns 0.01 into
    // 0.005 and leaves 0.02. ScalePlan takes a negative factor; refusing one is left to
    // ParseFactor.
    const Case cases[] = {
        {SCALE_ALL_COMPONENTS, 2, {0.02, 0.04, 0.06, 0.08, 0.10, 0.12}},
        {0, 0.5, {0.005, 0.02, 0.015, 0.04, 0.025, 0.06}},
        {1, -1, {0.01, -0.02, 0.03, -0.04, 0.05, -0.06}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nComponent);
        CSystem sys;
        MakePlan(sys);
        PluginSystemRecord record;
        FillPluginRecord(sys, record);
        ASSERT_TRUE(ScalePlan(record, c.nComponent, c.dFactor));
        for (int i = 0; i < 6; ++i)
            EXPECT_DOUBLE_EQ(sys.m_pPlan[i], c.adExpected[i]) << i;
    }
}

TEST(PlanScaling, AComponentOutOfRangeChangesNothing) {
    CSystem sys;
    MakePlan(sys);
    PluginSystemRecord record;
    FillPluginRecord(sys, record);
    // 2 is one past the last component, and -2 is negative without being SCALE_ALL_COMPONENTS.
    for (int nComponent : {2, -2}) {
        EXPECT_FALSE(ScalePlan(record, nComponent, 3));
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(sys.m_pPlan[i], 0.01 * (i + 1));
    }
}

// In this mode the plan is derived from the initial concentrations, titrant amounts and volumes.
// ScalePlan therefore has to change those inputs and bring the plan along; totals scaled alone
// would be lost at the next RecalcTitrationTotals.
TEST(PlanScaling, InTitrationModeScalesTheTitrationAndKeepsThePlanTheProgramsOwn) {
    CSystem sys;
    MakePlan(sys);
    sys.m_nFlags = SF_TITRATION;
    sys.m_dInitialVolume = 0.05;
    sys.m_dTitrantConc = 0.1;
    const double adVolumes[3] = {0, 0.0013, 0.0071};
    std::memcpy(sys.m_pVolumes, adVolumes, sizeof adVolumes);
    sys.m_pTitrantAmount[0] = 1;
    sys.m_pTitrantAmount[1] = 0;
    sys.m_pInitialConc[0] = 0.003;
    sys.m_pInitialConc[1] = 0.0217;
    sys.RecalcTitrationTotals();
    const double dOther = sys.m_pPlan[0];

    PluginSystemRecord record;
    FillPluginRecord(sys, record);
    ASSERT_TRUE(ScalePlan(record, 1, 3.3));
    EXPECT_EQ(sys.m_pInitialConc[0], 0.003);
    EXPECT_DOUBLE_EQ(sys.m_pInitialConc[1], 0.0217 * 3.3);
    EXPECT_EQ(sys.m_pTitrantAmount[1], 0);
    EXPECT_EQ(sys.m_pPlan[0], dOther);
    // Component 1 gets nothing from the titrant, so its total is plain dilution: at the third
    // point 0.07161 × 0.05 / 0.0571 ≈ 0.0627.
    for (int p = 0; p < 3; ++p)
        EXPECT_NEAR(sys.m_pPlan[p * 2 + 1], 0.0217 * 3.3 * 0.05 / (0.05 + adVolumes[p]), 1e-15);

    // The program's next recomputation gives the very same totals.
    double adPlan[6];
    // Compared bit for bit, so ScalePlan must round exactly as RecalcTitrationTotals does.
    std::memcpy(adPlan, sys.m_pPlan, sizeof adPlan);
    sys.RecalcTitrationTotals();
    EXPECT_EQ(std::memcmp(adPlan, sys.m_pPlan, sizeof adPlan), 0);
}

TEST(PlanScaling, FactorIsAPositiveFiniteNumberWithAFullStop) {
    struct Case {
        const char* psz;
        bool bOk;
        double d;
    };
    // strtod alone would accept "inf", "nan" and "0x10", so these rows hold ParseFactor to a
    // stricter syntax; 1e400 overflows a double.
    const Case cases[] = {
        {"2", true, 2},     {" 0.5 ", true, 0.5}, {"1e-3", true, 1e-3}, {"+4", true, 4},
        {"-1.5", false, 0}, {"-1", false, 0},     {"-0", false, 0},     {"0", false, 0},
        {"0,5", false, 0},  {"", false, 0},       {"abc", false, 0},    {"2x", false, 0},
        {"inf", false, 0},  {"nan", false, 0},    {"0x10", false, 0},   {"1e400", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.psz);
        // A marker value: a refused text must leave the output untouched.
        double d = 123;
        EXPECT_EQ(ParseFactor(c.psz, d), c.bOk);
        EXPECT_EQ(d, c.bOk ? c.d : 123);
    }
}

TEST(ChargeSums, SumsChargeTimesConcentrationPerPoint) {
    CSystem sys;
    sys.Resize(2, 3, 2);
    const double adCharges[3] = {1, -2, 0.5};
    std::memcpy(sys.m_pCharges, adCharges, sizeof adCharges);
    // By point, then species. Point 0 gives 0.1 - 2 × 0.05 + 0.5 × 0.02 = 0.01, point 1 gives
    // -0.001.
    const double adConc[6] = {0.1, 0.05, 0.02, 1e-3, 2e-3, 4e-3};
    std::memcpy(sys.m_pConc, adConc, sizeof adConc);
    sys.m_bResultsValid = true;
    PluginSystemRecord record;
    FillPluginRecord(sys, record);

    const std::vector<double> sums = ComputeChargeBalance(record);
    ASSERT_EQ(sums.size(), 2u);
    EXPECT_DOUBLE_EQ(sums[0], 0.1 - 0.1 + 0.01);
    EXPECT_DOUBLE_EQ(sums[1], 1e-3 - 4e-3 + 2e-3);

    // Only the record's flag is cleared; the concentrations are still there, so the flag alone
    // empties the result.
    record.m_bResultsValid = 0;
    EXPECT_TRUE(ComputeChargeBalance(record).empty()) << "no results, no balance";
}

} // namespace
