// The report of a system with solid phases: today's tables as they were, then
// the solids' matrix, their amounts and their saturation indices per point.
#include "model/Report.h"

#include "model/System.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The expected tables are typed in UTF-8 and converted here, because the report is compared byte
// for byte in code page 1251.
std::string Cp1251(const char* pszUtf8) {
    return platform::Utf8ToCp1251(pszUtf8);
}

// H+, Ag+, Cl- with AgCl(aq) and OH-, two points; the results are set by hand.
void BuildSilver(CSystem& sys) {
    // Three components, five species, two points. The arrays filled below are indexed by hand, so
    // they must first be sized by this call.
    sys.Resize(3, 5, 2);
    const char* aNames[] = {"H^+", "Ag^+", "Cl^-", "AgCl", "OH^-"};
    const double aLgK[] = {0, 0, 0, 3.31, -14};
    // One row of three coefficients per species: unit rows for the components, then {0, 1, 1} for
    // AgCl and {-1, 0, 0} for OH^-.
    const double aMatrix[] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, -1, 0, 0};
    for (int j = 0; j < 5; ++j) {
        sys.SetName(j, aNames[j]);
        sys.m_pLnK[j] = aLgK[j] * TAVO_LN10;
    }
    for (int i = 0; i < 15; ++i)
        sys.m_pMatrix[i] = aMatrix[i];
    // Three component totals per point, point after point: 1e-7, 0.001, 0.002 belong to the first.
    const double aPlan[] = {1e-7, 0.001, 0.002, 1e-7, 1e-05, 0};
    for (int i = 0; i < 6; ++i)
        sys.m_pPlan[i] = aPlan[i];
    for (int i = 0; i < 10; ++i)
        sys.m_pConc[i] = 1e-7 * (i + 1);
}

void AddSilverSolids(CSystem& sys) {
    const double aAgCl[] = {0, 1, 1};
    // Coefficients follow the component order H+, Ag+, Cl-, so this solid is 2 Ag+ less 2 H+.
    const double aAg2O[] = {-2, 2, 0};
    sys.m_Solids.Add("AgCl(s)", aAgCl, 3, 9.75 * TAVO_LN10);
    sys.m_Solids.Add("Ag_2O(s)", aAg2O, 3, -12.6 * TAVO_LN10);
    // Must precede the loop, which writes four cells by index: two points by two solids, the
    // solids of one point side by side.
    sys.m_Solids.ClearResults(sys.m_nPoints);
    const double aAmount[] = {0.00099, 0, 0, 0};
    const double aSI[] = {0, -3.5, -0.25, -7.123456789};
    for (int i = 0; i < 4; ++i) {
        sys.m_Solids.m_aAmount[i] = aAmount[i];
        sys.m_Solids.m_aSI[i] = aSI[i];
        sys.m_Solids.m_aPresent[i] = aAmount[i] > 0 ? 1 : 0;
    }
}

// The stored natural logarithms are printed as decimal ones again, and numbers keep six
// significant digits: -7.123456789 reads -7.12346. Rows per point end with a tab, matrix rows with
// the name.
const char kSolidTables[] =
    "Матрица состава твердых фаз (lgK, ||V||, имя фазы)\r\n"
    "9.75\t0\t1\t1\tAgCl(s)\r\n"
    "-12.6\t-2\t2\t0\tAg_2O(s)\r\n"
    "\r\n"
    "Количества твердых фаз в каждой точке плана, моль/л раствора\r\n"
    "0.00099\t0\t\r\n"
    "0\t0\t\r\n"
    "Индексы насыщения твердых фаз в каждой точке плана, SI\r\n"
    "0\t-3.5\t\r\n"
    "-0.25\t-7.12346\t\r\n";

TEST(ReportSolids, FollowTheConcentrationsWhichStayAsTheyWere) {
    CSystem sys;
    BuildSilver(sys);
    // Taken before the solids are added, as the reference for the unchanged front part.
    const std::string strWithout = FormatReport(sys);
    EXPECT_TRUE(FormatReportSolids(sys).empty());
    AddSilverSolids(sys);
    EXPECT_EQ(FormatReportSolids(sys), Cp1251(kSolidTables));
    EXPECT_EQ(FormatReport(sys), strWithout + Cp1251(kSolidTables));
}

TEST(ReportSolids, TheReportWrittenDuringARunEndsWithThem) {
    CSystem sys;
    BuildSilver(sys);
    AddSilverSolids(sys);
    // None, one or both points count as done at the first Advance; the joined parts must not
    // depend on that split.
    for (int nDoneFirst : {0, 1, 2}) {
        CReportWhileRunning report(sys);
        sys.m_nRunPointsDone.store(nDoneFirst);
        report.Advance();
        sys.m_nRunPointsDone.store(2);
        std::vector<std::string> aParts;
        report.Finish(aParts);
        std::string strJoined;
        for (const std::string& str : aParts)
            strJoined += str;
        EXPECT_EQ(strJoined, FormatReport(sys)) << nDoneFirst;
    }
}

// Solids added after the run have no results yet: their rows read as zeros
// rather than as whatever lies beyond the results.
TEST(ReportSolids, ResultsNotSizedForThePlanReadAsZeros) {
    CSystem sys;
    BuildSilver(sys);
    const double aRow[] = {0, 1, 1};
    // No ClearResults follows, so the result arrays were not sized for the two points.
    sys.m_Solids.Add("AgCl(s)", aRow, 3, 9.75 * TAVO_LN10);
    EXPECT_EQ(FormatReportSolids(sys),
              Cp1251("Матрица состава твердых фаз (lgK, ||V||, имя фазы)\r\n"
                     "9.75\t0\t1\t1\tAgCl(s)\r\n"
                     "\r\n"
                     "Количества твердых фаз в каждой точке плана, моль/л раствора\r\n"
                     "0\t\r\n0\t\r\n"
                     "Индексы насыщения твердых фаз в каждой точке плана, SI\r\n"
                     "0\t\r\n0\t\r\n"));
}

} // namespace
