// The results export read back by other programs' readers: Python's csv
// module and openpyxl must give the same texts and the same doubles, bit
// for bit, and the shares of each component must add up to 100.
#include "ExportTestUtil.h"

#include "export/ResultsExport.h"

#include "graphs/Graphics.h"
#include "model/DocFile.h"
#include "model/System.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

using namespace exporttest;

namespace {

// A document of samples/, calculated.
void Calculate(CSystem& sys, CGraphics& graphics, const std::string& strFile) {
    // The ASSERTs here end only this helper, so after a failure the calling test still runs on.
    ASSERT_EQ(LoadDocumentFile(std::string(TAVO_SOURCE_DIR) + "/samples/" + strFile, sys, graphics),
              DOC_OK);
    ASSERT_TRUE(sys.StartRun(nullptr));
    // StartRun only sets the calculation going. The results may be looked at once PollRunDone
    // returns true, so the validity check has to follow the loop.
    while (!sys.PollRunDone(1000)) {
    }
    ASSERT_TRUE(sys.m_bResultsValid);
}

// Both tests that calculate go through this list, so a document added here gets the read-back and
// the share checks together.
const char* const kSamples[] = {"acetic-acid-titration.tavo", "copper-glycine.tavo",
                                "edta-ca-mg-activity.tavo", "phosphoric-acid-buffer.tavo"};

TEST(Export, EverySampleReadsBackExactlyFromCsvAndXlsx) {
    for (const char* pszSample : kSamples) {
        SCOPED_TRACE(pszSample);
        CSystem sys;
        CGraphics graphics;
        graphics.m_pSystem = &sys;
        Calculate(sys, graphics, pszSample);
        CTempDir dir;
        std::string strError;

        ASSERT_TRUE(ExportResults(sys, dir.File("r.csv"), EXPORT_CSV, EXPORT_ALL, strError))
            << strError;
        const CReadBack csv = ReadBack(dir.File("r.csv"));
        ASSERT_EQ(csv.nExit, 0);
        // The last argument chooses the layout: false gives the single wide table of the CSV, true
        // the separate tables that become sheets. The expected table is built anew from the same
        // system, not taken from the export.
        const std::vector<CResultsTable> wide = BuildResultsTables(sys, EXPORT_ALL, false);
        ExpectSameTable(wide.front(), csv.sheets.at(""));

        // The concentrations are the document's own doubles.
        const CResultsTable& t = wide.front();
        for (size_t c = 0; c < t.m_aColumns.size(); ++c) {
            for (int j = 0; j < sys.m_nSpecies; ++j) {
                // The system keeps names in code page 1251 and the headings are UTF-8, so the name
                // is converted before it is compared.
                if (t.m_aColumns[c].m_strMarkup != "[" + platform::Cp1251ToUtf8(sys.GetName(j)) + "]")
                    continue;
                // m_pConc runs point by point, with species j of point p at p * m_nSpecies + j.
                // The equality is exact because the table must carry the value unchanged.
                for (int p = 0; p < sys.m_nPoints; ++p)
                    EXPECT_EQ(t.At(p, c), sys.m_pConc[static_cast<size_t>(p) * sys.m_nSpecies + j]);
            }
        }

        ASSERT_TRUE(ExportResults(sys, dir.File("r.xlsx"), EXPORT_XLSX, EXPORT_ALL, strError))
            << strError;
        const CReadBack book = ReadBack(dir.File("r.xlsx"));
        ASSERT_EQ(book.nExit, 0) << "openpyxl could not read the workbook";
        const std::vector<CResultsTable> sheets = BuildResultsTables(sys, EXPORT_ALL, true);
        // A system without solid phases gives four sheets; solids would add a fifth.
        ASSERT_EQ(book.order.size(), 4u);
        for (size_t i = 0; i < sheets.size(); ++i) {
            SCOPED_TRACE(sheets[i].m_strName);
            EXPECT_EQ(book.order[i], sheets[i].m_strName);
            EXPECT_EQ(book.frozen.at(sheets[i].m_strName), "B3"); // headings and point column
            ExpectSameTable(sheets[i], book.sheets.at(sheets[i].m_strName));
        }
    }
}

TEST(Export, SharesOfEachComponentAddUpToAHundredAtEveryPoint) {
    for (const char* pszSample : kSamples) {
        SCOPED_TRACE(pszSample);
        CSystem sys;
        CGraphics graphics;
        graphics.m_pSystem = &sys;
        Calculate(sys, graphics, pszSample);
        const CResultsTable t = BuildResultsTables(sys, EXPORT_PERCENT, false).front();
        for (int c = 0; c < sys.m_nComponents; ++c) {
            // The space after the name keeps one component from matching another whose name merely
            // begins the same way: "%Cu " is not a prefix of "%Cu^{2+} ".
            const std::string strLead = "%" + platform::Cp1251ToUtf8(sys.GetName(c)) + " ";
            for (int p = 0; p < sys.m_nPoints; ++p) {
                double dSum = 0, dLargest = 0;
                int nColumns = 0;
                for (size_t k = 0; k < t.m_aColumns.size(); ++k)
                    if (t.m_aColumns[k].m_strMarkup.rfind(strLead, 0) == 0) {
                        dSum += t.At(p, k);
                        dLargest = std::max(dLargest, std::fabs(t.At(p, k)));
                        ++nColumns;
                    }
                ASSERT_GT(nColumns, 0);
                if (std::isnan(dSum))
                    continue; // a component whose total is 0 at this point has no shares
                // Shares can be negative, and large ones of opposite sign cancel in the sum, so
                // the rounding error grows with the largest of them. A largest share of 1e6 allows
                // 1e-6; up to 100 the limit stays at 1e-10.
                EXPECT_NEAR(dSum, 100.0, 1e-12 * std::max(dLargest, 100.0))
                    << "component " << c << " point " << p;
            }
        }
    }
}

TEST(Export, CsvQuotesAsRfc4180AndLeavesMissingValuesEmpty) {
    CResultsTable t;
    t.m_aColumns = {{"Точка", "Точка"}, {"[a,b]", "[a\"b]"}, {"lg[x]", "lg[x]"}};
    t.m_nRows = 2;
    // Values go row by row, three to a point. The last column gets NaN in the first row and minus
    // infinity in the second, the two kinds of value that must become empty cells.
    t.m_aValues = {1, 0.1, std::nan(""), 2, 1e-300, -INFINITY};
    // A comma or a quote in a heading brings quotes around it, and the inner quote is doubled;
    // brackets alone do not. The comma before an empty last cell stays, so every row keeps three
    // fields.
    EXPECT_EQ(FormatResultsCsv(t), "Точка,\"[a,b]\",lg[x]\r\n"
                                   "Точка,\"[a\"\"b]\",lg[x]\r\n"
                                   "1,0.1,\r\n"
                                   "2,1e-300,\r\n");
    CTempDir dir;
    { std::ofstream(dir.File("q.csv"), std::ios::binary) << FormatResultsCsv(t); }
    const CReadBack r = ReadBack(dir.File("q.csv"));
    ASSERT_EQ(r.nExit, 0);
    // Python's reader has to undo the quoting and return the original headings.
    ExpectSameTable(t, r.sheets.at(""));
}

TEST(Export, FormatFromTheSuffixAndTablesByTheirWords) {
    struct Case {
        const char* pszPath;
        // When this is false nFormat is a mere filler and is not compared.
        bool bKnown;
        EExportFormat nFormat;
    } cases[] = {{"a.csv", true, EXPORT_CSV},  {"A.XLSX", true, EXPORT_XLSX},
                 {"a.xls", false, EXPORT_CSV}, {".csv", false, EXPORT_CSV},
                 {"a.tavo", false, EXPORT_CSV}};
    for (const Case& c : cases) {
        EExportFormat n = EXPORT_CSV;
        EXPECT_EQ(FindExportFormat(c.pszPath, n), c.bKnown) << c.pszPath;
        if (c.bKnown) {
            EXPECT_EQ(n, c.nFormat) << c.pszPath;
        }
    }
    // Walks the enum by number, so its values must be consecutive with EXPORT_ALL first; a table
    // added after EXPORT_SOLIDS needs a new upper bound. Each word must lead back to the value it
    // came from.
    for (int i = EXPORT_ALL; i <= EXPORT_SOLIDS; ++i) {
        EExportTable n = EXPORT_ALL;
        ASSERT_TRUE(FindExportTable(GetExportTableWord(static_cast<EExportTable>(i)), n));
        EXPECT_EQ(n, i);
    }
    EExportTable n = EXPORT_ALL;
    EXPECT_FALSE(FindExportTable("everything", n));
    // The markup signs are dropped and nothing replaces them, so the subscript 2 and the charge 2+
    // run together as "22+".
    EXPECT_EQ(PlainSpeciesName("Cu_2(OH)_2^{2+}"), "Cu2(OH)22+");
}

} // namespace
