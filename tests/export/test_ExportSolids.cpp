// The export of a system with solid phases: each solid's amount, lg of it,
// saturation index and shares of the components, in the wide table, in a
// table of their own and in the workbook's fifth sheet; the shares of a
// component count what the solids hold.
#include "ExportTestUtil.h"

#include "export/ResultsExport.h"
#include "model/System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace exporttest;

namespace {

// H+, Cu2+ with OH- and CuOH+, three points, results set by hand: copper
// hydroxide absent at the first point, holding half the copper at the second
// and nearly all of it at the third.
void BuildCopper(CSystem& sys) {
    // Two components, four species, three points. Resize comes first because the arrays filled
    // below take their sizes from it.
    sys.Resize(2, 4, 3);
    const char* aNames[] = {"H^+", "Cu^{2+}", "OH^-", "CuOH^+"};
    // Two coefficients per species, H+ then Cu2+: OH- is (-1, 0) and CuOH+ is (-1, 1). The first
    // two rows are the components themselves.
    const double aMatrix[] = {1, 0, 0, 1, -1, 0, -1, 1};
    for (int j = 0; j < 4; ++j)
        sys.SetName(j, aNames[j]);
    for (int i = 0; i < 8; ++i)
        sys.m_pMatrix[i] = aMatrix[i];
    // At point 2 the dissolved copper is 4e-4 + 1e-4 = 5e-4, which equals the amount AddHydroxide
    // gives the solid there; hence the share of one half.
    const double aConc[] = {1e-5, 1e-3, 1e-9, 1e-6,   // point 1
                            1e-7, 4e-4, 1e-7, 1e-4,   // point 2
                            1e-10, 1e-9, 1e-4, 1e-7}; // point 3
    for (int i = 0; i < 12; ++i)
        sys.m_pConc[i] = aConc[i];
    for (int p = 0; p < 3; ++p) {
        // The plan holds two totals per point. They are not balanced against the concentrations:
        // at point 1 the copper species add up to 0.001001, not 0.001.
        sys.m_pPlan[2 * p] = 0.001 * (p + 1);
        sys.m_pPlan[2 * p + 1] = 0.001;
    }
}

void AddHydroxide(CSystem& sys) {
    // One Cu2+ less two H+: the hydroxide is counted as copper plus water with two protons taken
    // away, so it holds a negative amount of H+.
    const double aRow[] = {-2, 1};
    // Multiplying by TAVO_LN10 turns the decimal logarithm into a natural one: -8.64 becomes about
    // -19.89.
    sys.m_Solids.Add("Cu(OH)_2(s)", aRow, 2, -8.64 * TAVO_LN10);
    // Makes room for three points and has to come between Add and the filling, since adding a
    // solid drops the results.
    sys.m_Solids.ClearResults(3);
    const double aAmount[] = {0, 5e-4, 9.988e-4};
    // Negative where the solution is undersaturated and the solid absent; 0 where the solid is
    // present and in equilibrium with it.
    const double aSI[] = {-1.75, 0, 0};
    for (int p = 0; p < 3; ++p) {
        // The bare index p is enough because there is one solid; with more, the values of a point
        // stand side by side, one per solid.
        sys.m_Solids.m_aAmount[p] = aAmount[p];
        sys.m_Solids.m_aSI[p] = aSI[p];
        sys.m_Solids.m_aPresent[p] = aAmount[p] > 0;
    }
}

std::vector<std::string> Headings(const CResultsTable& t, bool bMarkup) {
    std::vector<std::string> a;
    for (const CExportColumn& col : t.m_aColumns)
        a.push_back(bMarkup ? col.m_strMarkup : col.m_strPlain);
    return a;
}

size_t Column(const CResultsTable& t, const std::string& strMarkup) {
    for (size_t c = 0; c < t.m_aColumns.size(); ++c)
        if (t.m_aColumns[c].m_strMarkup == strMarkup)
            return c;
    // ADD_FAILURE marks the test as failed without returning, which an ASSERT could not do in a
    // function that returns a value. The 0 is a valid index, so the caller can go on.
    ADD_FAILURE() << "no column " << strMarkup;
    return 0;
}

TEST(ExportSolids, TheirTableHasAmountAndSaturationIndexOfEachSolid) {
    CSystem sys;
    BuildCopper(sys);
    AddHydroxide(sys);
    const double aRow[] = {0, 1};
    sys.m_Solids.Add("CuX(s)", aRow, 2, 2.5 * TAVO_LN10); // results dropped by the edit
    const CResultsTable t = BuildResultsTables(sys, EXPORT_SOLIDS, false).front();
    EXPECT_EQ(t.m_strName, "Твердые фазы");
    // After the point comes a pair of columns for each solid, in the order in which the solids
    // were added.
    EXPECT_EQ(Headings(t, false), (std::vector<std::string>{"Точка", "n(Cu(OH)2(s))",
                                                             "SI(Cu(OH)2(s))", "n(CuX(s))",
                                                             "SI(CuX(s))"}));
    EXPECT_EQ(Headings(t, true), (std::vector<std::string>{"Точка", "n(Cu(OH)_2(s))",
                                                            "SI(Cu(OH)_2(s))", "n(CuX(s))",
                                                            "SI(CuX(s))"}));
    // Results that were dropped are empty cells, never zeros that look computed.
    EXPECT_EQ(FormatResultsCsv(t), "Точка,n(Cu(OH)2(s)),SI(Cu(OH)2(s)),n(CuX(s)),SI(CuX(s))\r\n"
                                   "Точка,n(Cu(OH)_2(s)),SI(Cu(OH)_2(s)),n(CuX(s)),SI(CuX(s))\r\n"
                                   "1,,,,\r\n2,,,,\r\n3,,,,\r\n");


    // A second system, whose results are still in place. The absent solid at point 1 shows a
    // computed 0, unlike the empty cells above.
    CSystem one;
    BuildCopper(one);
    AddHydroxide(one);
    // The amounts are written in short forms that still give back the same double: 5e-04 is
    // shorter than 0.0005, while 0.0009988 is no longer than 9.988e-04.
    EXPECT_EQ(FormatResultsCsv(BuildResultsTables(one, EXPORT_SOLIDS, false).front()),
              "Точка,n(Cu(OH)2(s)),SI(Cu(OH)2(s))\r\n"
              "Точка,n(Cu(OH)_2(s)),SI(Cu(OH)_2(s))\r\n"
              "1,0,-1.75\r\n2,5e-04,0\r\n3,0.0009988,0\r\n");
}

TEST(ExportSolids, SharesOfAComponentCountWhatTheSolidHolds) {
    CSystem sys;
    BuildCopper(sys);
    AddHydroxide(sys);
    const CResultsTable t = BuildResultsTables(sys, EXPORT_PERCENT, false).front();
    // Each solid holds H+ (negatively) and Cu2+: a column under each.
    EXPECT_EQ(Headings(t, true),
              (std::vector<std::string>{"Точка", "%H^+ в H^+", "%H^+ в OH^-", "%H^+ в CuOH^+",
                                        "%H^+ в Cu(OH)_2(s)", "%Cu^{2+} в Cu^{2+}",
                                        "%Cu^{2+} в CuOH^+", "%Cu^{2+} в Cu(OH)_2(s)"}));
    const size_t nSolidCu = Column(t, "%Cu^{2+} в Cu(OH)_2(s)");
    EXPECT_EQ(t.At(0, nSolidCu), 0);
    EXPECT_NEAR(t.At(1, nSolidCu), 50.0, 1e-12);
    // The share is taken of the sum over species and solid, about 9.98901e-4, which gives
    // 99.98989. Dividing by the planned 0.001 would give 99.88.
    EXPECT_NEAR(t.At(2, nSolidCu), 100.0 * 9.988e-4 / (1e-9 + 1e-7 + 9.988e-4), 1e-12);
    // H+ held at point 2: [H+] - [OH-] - [CuOH+] - 2 n.
    const size_t nSolidH = Column(t, "%H^+ в Cu(OH)_2(s)");
    // The whole H+ balance is negative here, -1.1e-3, and so is the part in the solid, -1e-3; the
    // share comes out positive, about 90.91.
    EXPECT_NEAR(t.At(1, nSolidH), 100.0 * -2 * 5e-4 / (1e-7 - 1e-7 - 1e-4 - 2 * 5e-4), 1e-12);
    // -2 times an amount of 0 is -0 in floating point, and EXPECT_EQ treats that as equal to 0, so
    // the sign is checked by itself.
    EXPECT_FALSE(std::signbit(t.At(0, nSolidH))); // none held: 0, not -0
    for (const char* pszLead : {"%H^+ ", "%Cu^{2+} "})
        for (int p = 0; p < 3; ++p) {
            double dSum = 0, dLargest = 0;
            for (size_t c = 0; c < t.m_aColumns.size(); ++c)
                if (t.m_aColumns[c].m_strMarkup.rfind(pszLead, 0) == 0) {
                    dSum += t.At(p, c);
                    dLargest = std::max(dLargest, std::fabs(t.At(p, c)));
                }
            // At point 1 the H+ shares are about 111.12 for H+, -0.01 for OH- and -11.11 for
            // CuOH+, with 0 in the solid. The tolerance follows the largest, here about 1.1e-10.
            EXPECT_NEAR(dSum, 100.0, 1e-12 * std::max(dLargest, 100.0)) << pszLead << p;
        }
}

TEST(ExportSolids, TheWideTableAndTheLgTableCarryThem) {
    CSystem sys;
    BuildCopper(sys);
    AddHydroxide(sys);
    const CResultsTable wide = BuildResultsTables(sys, EXPORT_ALL, false).front();
    const std::vector<std::string> aMarkup = Headings(wide, true);
    // One solid adds five columns at the end: amount, its lg, saturation index and a share for
    // each of the two components it holds.
    const std::vector<std::string> aTail(aMarkup.end() - 5, aMarkup.end());
    EXPECT_EQ(aTail, (std::vector<std::string>{"n(Cu(OH)_2(s))", "lg n(Cu(OH)_2(s))",
                                               "SI(Cu(OH)_2(s))", "%H^+ в Cu(OH)_2(s)",
                                               "%Cu^{2+} в Cu(OH)_2(s)"}));
    const size_t nLg = Column(wide, "lg n(Cu(OH)_2(s))");
    EXPECT_TRUE(std::isnan(wide.At(0, nLg))); // absent: no lg, an empty cell
    // Equality may be exact because both sides are log10 of the same double.
    EXPECT_EQ(wide.At(1, nLg), std::log10(5e-4));

    const CResultsTable lg = BuildResultsTables(sys, EXPORT_LG, false).front();
    EXPECT_EQ(Headings(lg, true).back(), "lg n(Cu(OH)_2(s))");
    // The concentration table leaves the solids out, though the system has one.
    const CResultsTable conc = BuildResultsTables(sys, EXPORT_CONC, false).front();
    EXPECT_EQ(conc.m_aColumns.size(), 5u); // the point and the four species
}

// Once its solids are removed, a system exports exactly what it did before
// it had any.
TEST(ExportSolids, ASystemWithoutSolidsHasNoColumnOfThem) {
    CSystem sys;
    BuildCopper(sys);
    // Taken from the same system before the solid is added, so any later difference comes from
    // adding and removing it.
    const std::vector<CResultsTable> before = BuildResultsTables(sys, EXPORT_ALL, true);
    const std::string strWideBefore = FormatResultsCsv(BuildResultsTables(sys, EXPORT_ALL, false).front());
    AddHydroxide(sys);
    EXPECT_EQ(BuildResultsTables(sys, EXPORT_ALL, true).size(), 5u);
    // Shows that the solid did change the wide table; otherwise the equality at the end would
    // prove nothing.
    EXPECT_NE(FormatResultsCsv(BuildResultsTables(sys, EXPORT_ALL, false).front()), strWideBefore);
    sys.m_Solids.Remove(0);
    const std::vector<CResultsTable> after = BuildResultsTables(sys, EXPORT_ALL, true);
    ASSERT_EQ(after.size(), 4u);
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(FormatResultsCsv(after[i]), FormatResultsCsv(before[i])) << after[i].m_strName;
    EXPECT_EQ(FormatResultsCsv(BuildResultsTables(sys, EXPORT_ALL, false).front()), strWideBefore);
}

TEST(ExportSolids, CsvAndWorkbookReadBackExactly) {
    CSystem sys;
    BuildCopper(sys);
    AddHydroxide(sys);
    CTempDir dir;
    std::string strError;
    ASSERT_TRUE(ExportResults(sys, dir.File("s.csv"), EXPORT_CSV, EXPORT_ALL, strError)) << strError;
    const CReadBack csv = ReadBack(dir.File("s.csv"));
    ASSERT_EQ(csv.nExit, 0);
    // The solid is absent at point 1, so this also covers a lg cell that has to come back empty.
    ExpectSameTable(BuildResultsTables(sys, EXPORT_ALL, false).front(), csv.sheets.at(""));

    ASSERT_TRUE(ExportResults(sys, dir.File("s.xlsx"), EXPORT_XLSX, EXPORT_ALL, strError))
        << strError;
    const CReadBack book = ReadBack(dir.File("s.xlsx"));
    ASSERT_EQ(book.nExit, 0) << "openpyxl could not read the workbook";
    const std::vector<CResultsTable> sheets = BuildResultsTables(sys, EXPORT_ALL, true);
    ASSERT_EQ(book.order.size(), 5u);
    EXPECT_EQ(book.order.back(), "Твердые фазы");
    for (size_t i = 0; i < sheets.size(); ++i) {
        SCOPED_TRACE(sheets[i].m_strName);
        EXPECT_EQ(book.frozen.at(sheets[i].m_strName), "B3");
        ExpectSameTable(sheets[i], book.sheets.at(sheets[i].m_strName));
    }

    ASSERT_TRUE(ExportResults(sys, dir.File("one.xlsx"), EXPORT_XLSX, EXPORT_SOLIDS, strError))
        << strError;
    const CReadBack one = ReadBack(dir.File("one.xlsx"));
    ASSERT_EQ(one.nExit, 0);
    // A single table makes a workbook of one sheet under the table's own name, not the full set
    // with the others left blank.
    ASSERT_EQ(one.order, std::vector<std::string>{"Твердые фазы"});
    // The solids come last in the full set, so the sheet exported alone must equal the last one of
    // the whole workbook.
    ExpectSameTable(sheets.back(), one.sheets.at("Твердые фазы"));
}

} // namespace
