#include "RunFixtures.h"

#include "model/Report.h"
#include "model/System.h"
#include "samples/SampleSystems.h"

#include <gtest/gtest.h>

using namespace calctest;

namespace {

// Longer plans keep the run going while the report is written.
void Lengthen(CSystem& s, int np) {
    // Read before Resize changes it; it must be at least 1, as it is the divisor below. With nOld
    // 3, row 4 repeats row 1 with volume and totals times 1.0004 and pX raised by 0.0004.
    const int nOld = s.m_nPoints;
    s.Resize(s.m_nComponents, s.m_nSpecies, np);
    for (int p = nOld; p < np; ++p) {
        s.m_pVolumes[p] = s.m_pVolumes[p % nOld] * (1.0 + 1e-4 * p);
        s.m_pPX[p] = s.m_pPX[p % nOld] + 1e-4 * p;
        for (int c = 0; c < s.m_nComponents; ++c)
            s.m_pPlan[static_cast<size_t>(p) * s.m_nComponents + c] =
                s.m_pPlan[static_cast<size_t>(p % nOld) * s.m_nComponents + c] *
                (1.0 + 1e-4 * p);
    }
    s.ClearResults();
}

// Formats the report as tavo-cli does while the run goes on; returns the
// number of Advance calls that found new rows.
int RunWithReport(CSystem& s, std::string& strReport) {
    CReportWhileRunning report(s);
    EXPECT_TRUE(s.StartRun(nullptr));
    int nAdvanced = 0;
    // A zero timeout makes this a poll, so Advance is tried again and again during the run. A
    // short run may end before any call finds rows, leaving the whole table to Finish.
    while (!s.PollRunDone(0))
        nAdvanced += report.Advance() ? 1 : 0;
    EXPECT_TRUE(s.m_bResultsValid);
    strReport = report.Finish();
    return nAdvanced;
}

} // namespace

TEST(ReportWhileRunning, GivesTheBytesOfFormatReportForEverySample) {
    for (const SampleDef& sample : g_aSamples) {
        for (const int np : {0, 3000}) {
            CSystem s;
            sample.pfnBuild(s);
            if (np > 0)
                Lengthen(s, np);
            std::string strReport;
            RunWithReport(s, strReport);
            EXPECT_EQ(s.m_nRunPointsDone.load(), s.m_nPoints) << sample.pszFile;
            // Any difference, a missing row or a row taken before it was
            // final, shows here.
            EXPECT_EQ(strReport, FormatReport(s)) << sample.pszFile << " " << s.m_nPoints;
        }
    }
}

TEST(ReportWhileRunning, BufferAndActivityRunsRestoreWhatTheHeadShows) {
    for (const uint32_t nFlags : {SF_BUFFER, SF_ACTIVITY, SF_BUFFER | SF_ACTIVITY,
                                  SF_BUFFER | SF_ACTIVITY | SF_PX_ACTIVITY}) {
        CSystem s;
        BuildDiprotic(s, {{0.001, 0.001}, {0.002, 0.001}, {0.003, 0.001}});
        s.m_nFlags = nFlags;
        s.m_nBufferComponent = 0;
        // Set before Lengthen, which derives the pX of the added rows from these three.
        for (int p = 0; p < 3; ++p)
            s.m_pPX[p] = 3 + p;
        Lengthen(s, 2000);
        std::string strReport;
        RunWithReport(s, strReport);
        EXPECT_EQ(strReport, FormatReport(s)) << nFlags;
    }
}

// Copper(II) hydroxide with hydroxide or against a fixed pH: the solids'
// tables follow the rows the run handed over, and a buffer run that reduces
// the system while it works gives them over the whole system again.
TEST(ReportWhileRunning, SolidsTablesFollowTheRowsInEveryMode) {
    for (const uint32_t nFlags : {0u, SF_BUFFER, SF_ACTIVITY, SF_BUFFER | SF_ACTIVITY}) {
        CSystem s;
        Build(s, 2, {{"H^+", 0, 1, {1, 0}}, {"Cu^{2+}", 0, 2, {0, 1}},
                     {"OH^-", -14, -1, {-1, 0}}, {"CuOH^+", -7.95, 1, {-1, 1}}},
              // Acid, then ever more hydroxide (a negative total of H+).
              {{1e-4, 1e-3}, {-5e-4, 1e-3}, {-1e-3, 1e-3}, {-1.5e-3, 1e-3}, {-1.9e-3, 1e-3}});
        const double aRow[] = {-2, 1};
        s.m_Solids.Add("Cu(OH)_2(s)", aRow, 2, -8.7 * TAVO_LN10);
        s.m_nFlags = nFlags;
        s.m_nBufferComponent = 0;
        for (int p = 0; p < 5; ++p)
            s.m_pPX[p] = 4 + p;
        Lengthen(s, 1500);
        std::string strReport;
        RunWithReport(s, strReport);
        EXPECT_EQ(strReport, FormatReport(s)) << nFlags;
        const size_t nTables = strReport.find(W("Матрица состава твердых фаз"));
        ASSERT_NE(nTables, std::string::npos) << nFlags;
        EXPECT_EQ(strReport.compare(nTables, std::string::npos, FormatReportSolids(s)), 0);
        EXPECT_NE(FormatReportSolids(s).find("\t-2\t1\tCu(OH)_2(s)\r\n"), std::string::npos);
        int nPresent = 0;
        for (unsigned char b : s.m_Solids.m_aPresent)
            nPresent += b;
        EXPECT_GT(nPresent, 0) << nFlags;
        EXPECT_LT(nPresent, s.m_nPoints) << nFlags;
    }
}

TEST(ReportWhileRunning, AdvanceWritesOnlyTheRowsCountedAsFinished) {
    CSystem s;
    BuildHL(s, {{0.001, 0.001}, {0.002, 0.001}, {0.003, 0.001}});
    // Three points of four species, filled by hand with 0.5 to 11.5, so no solver is needed.
    for (size_t i = 0; i < 12; ++i)
        s.m_pConc[i] = 0.5 + static_cast<double>(i);
    CReportWhileRunning report(s);
    s.m_nRunPointsDone.store(0);
    EXPECT_FALSE(report.Advance());
    s.m_nRunPointsDone.store(2);
    EXPECT_TRUE(report.Advance());
    EXPECT_FALSE(report.Advance());
    // Rows once written are not written again when changed later.
    const std::string strExpected = FormatReport(s);
    // This value belongs to the first point, already written, so the expected text taken before
    // the change must still come out.
    s.m_pConc[0] = 99;
    s.m_nRunPointsDone.store(3);
    EXPECT_EQ(report.Finish(), strExpected);
}

TEST(ReportWhileRunning, StoppedRunCountsNoFinishedPoints) {
    CSystem s;
    BuildCopperGlycine(s);
    Lengthen(s, 20000);
    // The log holds the worker back until the stop is requested, so the run cannot finish first.
    CGateLog log(s);
    ASSERT_TRUE(s.StartRun(&log));
    s.StopRun();
    EXPECT_FALSE(s.m_bResultsValid);
    EXPECT_EQ(s.m_nRunPointsDone.load(), 0);
}
