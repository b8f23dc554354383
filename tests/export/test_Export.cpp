// The results export read back by other programs' readers: Python's csv
// module and openpyxl must give the same texts and the same doubles, bit
// for bit, and the shares of each component must add up to 100.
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

namespace {

class CTempDir {
public:
    CTempDir() {
        char sz[] = "/tmp/tavo-export-test-XXXXXX";
        m_strPath = mkdtemp(sz) != nullptr ? sz : "";
    }
    ~CTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_strPath, ec);
    }
    std::string File(const char* pszName) const { return m_strPath + "/" + pszName; }

private:
    std::string m_strPath;
};

// What ReadTable.py printed: the lines of each sheet (a CSV is one sheet
// named "").
struct CReadBack {
    int nExit = -1;
    std::map<std::string, std::vector<std::vector<std::string>>> sheets;
    std::map<std::string, std::string> frozen;
    std::vector<std::string> order;
};

CReadBack ReadBack(const std::string& strPath) {
    CReadBack r;
    const std::string strCommand = std::string("'") + TAVO_DEBIAN_PYTHON + "' '" +
                                   TAVO_READ_TABLE_SCRIPT + "' '" + strPath + "'";
    FILE* pPipe = popen(strCommand.c_str(), "r");
    if (pPipe == nullptr)
        return r;
    std::string strOut;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pPipe)) > 0)
        strOut.append(buf, n);
    r.nExit = pclose(pPipe);
    std::istringstream in(strOut);
    std::string strLine, strSheet;
    while (std::getline(in, strLine)) {
        if (strLine.rfind("#sheet ", 0) == 0) {
            const size_t nSpace = strLine.rfind(' ');
            strSheet = strLine.substr(7, nSpace - 7);
            r.frozen[strSheet] = strLine.substr(nSpace + 1);
            r.order.push_back(strSheet);
            continue;
        }
        std::vector<std::string> cells;
        size_t nStart = 0;
        for (;;) {
            const size_t nTab = strLine.find('\t', nStart);
            cells.push_back(strLine.substr(nStart, nTab - nStart));
            if (nTab == std::string::npos)
                break;
            nStart = nTab + 1;
        }
        r.sheets[strSheet].push_back(cells);
    }
    return r;
}

// The cells read back hold exactly the table's texts and doubles.
void ExpectSameTable(const CResultsTable& table, const std::vector<std::vector<std::string>>& rows) {
    ASSERT_EQ(rows.size(), static_cast<size_t>(table.m_nRows) + 2);
    const size_t nCols = table.m_aColumns.size();
    for (size_t c = 0; c < nCols; ++c) {
        ASSERT_LT(c, rows[0].size());
        EXPECT_EQ(rows[0][c], table.m_aColumns[c].m_strPlain);
        EXPECT_EQ(rows[1][c], table.m_aColumns[c].m_strMarkup);
    }
    for (int r = 0; r < table.m_nRows; ++r) {
        const std::vector<std::string>& row = rows[static_cast<size_t>(r) + 2];
        for (size_t c = 0; c < nCols; ++c) {
            const double d = table.At(r, c);
            const std::string strCell = c < row.size() ? row[c] : std::string();
            if (!std::isfinite(d)) {
                EXPECT_EQ(strCell, "") << "row " << r << " column " << c;
                continue;
            }
            ASSERT_FALSE(strCell.empty()) << "row " << r << " column " << c;
            const double dBack = std::strtod(strCell.c_str(), nullptr);
            EXPECT_EQ(std::memcmp(&dBack, &d, sizeof d), 0)
                << table.m_aColumns[c].m_strPlain << " row " << r << ": " << strCell;
        }
    }
}

// A document of samples/, calculated.
void Calculate(CSystem& sys, CGraphics& graphics, const std::string& strFile) {
    ASSERT_EQ(LoadDocumentFile(std::string(TAVO_SOURCE_DIR) + "/samples/" + strFile, sys, graphics),
              DOC_OK);
    ASSERT_TRUE(sys.StartRun(nullptr));
    while (!sys.PollRunDone(1000)) {
    }
    ASSERT_TRUE(sys.m_bResultsValid);
}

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
        const std::vector<CResultsTable> wide = BuildResultsTables(sys, EXPORT_ALL, false);
        ExpectSameTable(wide.front(), csv.sheets.at(""));

        // The concentrations are the document's own doubles.
        const CResultsTable& t = wide.front();
        for (size_t c = 0; c < t.m_aColumns.size(); ++c) {
            for (int j = 0; j < sys.m_nSpecies; ++j) {
                if (t.m_aColumns[c].m_strMarkup != "[" + platform::Cp1251ToUtf8(sys.GetName(j)) + "]")
                    continue;
                for (int p = 0; p < sys.m_nPoints; ++p)
                    EXPECT_EQ(t.At(p, c), sys.m_pConc[static_cast<size_t>(p) * sys.m_nSpecies + j]);
            }
        }

        ASSERT_TRUE(ExportResults(sys, dir.File("r.xlsx"), EXPORT_XLSX, EXPORT_ALL, strError))
            << strError;
        const CReadBack book = ReadBack(dir.File("r.xlsx"));
        ASSERT_EQ(book.nExit, 0) << "openpyxl could not read the workbook";
        const std::vector<CResultsTable> sheets = BuildResultsTables(sys, EXPORT_ALL, true);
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
    t.m_aValues = {1, 0.1, std::nan(""), 2, 1e-300, -INFINITY};
    EXPECT_EQ(FormatResultsCsv(t), "Точка,\"[a,b]\",lg[x]\r\n"
                                   "Точка,\"[a\"\"b]\",lg[x]\r\n"
                                   "1,0.1,\r\n"
                                   "2,1e-300,\r\n");
    CTempDir dir;
    { std::ofstream(dir.File("q.csv"), std::ios::binary) << FormatResultsCsv(t); }
    const CReadBack r = ReadBack(dir.File("q.csv"));
    ASSERT_EQ(r.nExit, 0);
    ExpectSameTable(t, r.sheets.at(""));
}

TEST(Export, FormatFromTheSuffixAndTablesByTheirWords) {
    struct Case {
        const char* pszPath;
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
    for (int i = EXPORT_ALL; i <= EXPORT_PLAN; ++i) {
        EExportTable n = EXPORT_ALL;
        ASSERT_TRUE(FindExportTable(GetExportTableWord(static_cast<EExportTable>(i)), n));
        EXPECT_EQ(n, i);
    }
    EExportTable n = EXPORT_ALL;
    EXPECT_FALSE(FindExportTable("everything", n));
    EXPECT_EQ(PlainSpeciesName("Cu_2(OH)_2^{2+}"), "Cu2(OH)22+");
}

} // namespace
