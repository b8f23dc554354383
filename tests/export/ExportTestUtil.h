// Helpers of the export tests: a temporary folder, the tables read back by
// Debian's Python (csv, openpyxl), and the comparison with the tables built.
#pragma once

#include "export/ResultsTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace exporttest {

// Takes an exported file back to the table it was built from. ReadBack runs the Python script on
// the file and splits what it prints into sheets, rows and cells; ExpectSameTable then compares
// one sheet with a CResultsTable held in memory. The files live in a CTempDir, whose destructor
// deletes the folder, so it must stay in scope until they have been read.
class CTempDir {
public:
    CTempDir() {
        char sz[] = "/tmp/tavo-export-test-XXXXXX";
        // mkdtemp writes the chosen name over the X's, so sz has to be a writable array.
        m_strPath = mkdtemp(sz) != nullptr ? sz : "";
    }
    ~CTempDir() {
        // With an error code remove_all reports a failed removal there instead of throwing from
        // the destructor.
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
    // Stays -1 when the pipe cannot be opened; otherwise it is the wait status from pclose, which
    // is 0 for a clean exit but not the exit code itself.
    int nExit = -1;
    std::map<std::string, std::vector<std::vector<std::string>>> sheets;
    std::map<std::string, std::string> frozen;
    // Sheet names as printed, kept apart because the maps sort theirs.
    std::vector<std::string> order;
};

inline CReadBack ReadBack(const std::string& strPath) {
    CReadBack r;
    const std::string strCommand = std::string("'") + TAVO_DEBIAN_PYTHON + "' '" +
                                   TAVO_READ_TABLE_SCRIPT + "' '" + strPath + "'";
    FILE* pPipe = popen(strCommand.c_str(), "r");
    if (pPipe == nullptr)
        return r;
    std::string strOut;
    char buf[65536];
    size_t n;
    // The output is read to its end before pclose, which waits for the script to finish.
    while ((n = fread(buf, 1, sizeof buf, pPipe)) > 0)
        strOut.append(buf, n);
    r.nExit = pclose(pPipe);
    std::istringstream in(strOut);
    std::string strLine, strSheet;
    while (std::getline(in, strLine)) {
        if (strLine.rfind("#sheet ", 0) == 0) {
            // A sheet name may hold spaces, so the last space is the divider: "#sheet Твердые фазы
            // B3" gives the name "Твердые фазы" and the frozen cell "B3". The 7 is the length of
            // "#sheet ".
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
            // At the last cell nTab is npos and the count is larger than what remains; substr then
            // stops at the end of the line.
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
inline void ExpectSameTable(const CResultsTable& table, const std::vector<std::vector<std::string>>& rows) {
    // Two heading rows, plain and markup, come before the data, so point r is in row r + 2. A
    // failed ASSERT leaves this function only; the calling test goes on.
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
            // A row may come back shorter than the headings; a cell it lacks counts as empty.
            const std::string strCell = c < row.size() ? row[c] : std::string();
            if (!std::isfinite(d)) {
                EXPECT_EQ(strCell, "") << "row " << r << " column " << c;
                continue;
            }
            ASSERT_FALSE(strCell.empty()) << "row " << r << " column " << c;
            const double dBack = std::strtod(strCell.c_str(), nullptr);
            // Comparing the bytes also tells 0 from -0, which == would accept as equal.
            EXPECT_EQ(std::memcmp(&dBack, &d, sizeof d), 0)
                << table.m_aColumns[c].m_strPlain << " row " << r << ": " << strCell;
        }
    }
}

} // namespace exporttest
