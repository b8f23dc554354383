// The workbook is made by libxlsxwriter. Its number cells carry 16
// significant digits ("%.16G"), one short of what every double needs to read
// back; so the sheets are then opened again and each number cell is given
// the shortest text that reads back to its value, and the workbook is zipped
// anew (libarchive) before it replaces the target.
#include "export/ResultsExport.h"

#include "model/DocFile.h"
#include "model/RoundTrip.h"
#include "platform/CodePage.h"
#include "resources/FixedTexts.h"

#include <archive.h>
#include <archive_entry.h>
#include <xlsxwriter.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

// The writer and ExactNumbers must use the same offset: point 0 goes to row 2 counted from 0,
// which is row 3 in a cell reference.
constexpr int kHeadingRows = 2;
// The limits of an xlsx sheet; the heading rows are taken off the row limit, leaving 1048574
// points.
constexpr size_t kMaxColumns = 16384;
constexpr int kMaxRows = 1048576 - kHeadingRows;

bool WriteWorkbook(const std::vector<CResultsTable>& tables, const std::string& strPath,
                   std::string& strError) {
    lxw_workbook* pBook = workbook_new(strPath.c_str());
    if (pBook == nullptr) {
        strError = res::TXT_EXPORT_XLSX_FAILED;
        return false;
    }
    lxw_format* pHeading = workbook_add_format(pBook);
    format_set_bold(pHeading);
    for (const CResultsTable& table : tables) {
        // Sheets are added in the order of the tables, and RezipExact depends on it to find the
        // table of a sheet by its number.
        lxw_worksheet* pSheet = workbook_add_worksheet(pBook, table.m_strName.c_str());
        for (size_t c = 0; c < table.m_aColumns.size(); ++c) {
            const lxw_col_t nCol = static_cast<lxw_col_t>(c);
            worksheet_write_string(pSheet, 0, nCol, table.m_aColumns[c].m_strPlain.c_str(), pHeading);
            worksheet_write_string(pSheet, 1, nCol, table.m_aColumns[c].m_strMarkup.c_str(), nullptr);
            for (int r = 0; r < table.m_nRows; ++r) {
                const double d = table.At(r, c);
                // A value that is not finite gets no cell at all, which is how an empty cell comes
                // about.
                if (std::isfinite(d))
                    worksheet_write_number(pSheet, static_cast<lxw_row_t>(r + kHeadingRows), nCol,
                                           d, nullptr);
            }
        }
        // The last column is the count less one; this cannot wrap below 0 because each built table
        // starts with the point number.
        worksheet_set_column(pSheet, 0, static_cast<lxw_col_t>(table.m_aColumns.size() - 1), 14,
                             nullptr);
        // Keeps both headings and the point number in view while the sheet is scrolled.
        worksheet_freeze_panes(pSheet, kHeadingRows, 1);
    }
    // Closing is what writes the file, so errors of the disk show up here. It also frees the
    // workbook with its sheets and formats; none of them may be used afterwards.
    if (workbook_close(pBook) != LXW_NO_ERROR) {
        strError = res::TXT_EXPORT_XLSX_FAILED;
        return false;
    }
    return true;
}

// "BC12" -> column 54, row 11 (both from 0).
bool ParseCellRef(const std::string& strRef, size_t& nCol, int& nRow) {
    size_t i = 0, nLetters = 0;
    nCol = 0;
    while (i < strRef.size() && strRef[i] >= 'A' && strRef[i] <= 'Z') {
        // Letters count from A = 1 to Z = 26, with no zero: "BC" gives 2 * 26 + 3 = 55, and the
        // decrement below makes it 54.
        nCol = nCol * 26 + static_cast<size_t>(strRef[i] - 'A' + 1);
        ++i;
        ++nLetters;
    }
    // Both parts must be present. Text that is no number gives 0 from atoi, hence row -1, which
    // the return refuses.
    if (nLetters == 0 || i == strRef.size())
        return false;
    nRow = std::atoi(strRef.c_str() + i) - 1;
    --nCol;
    return nRow >= 0;
}

// Gives each number cell of a sheet written by libxlsxwriter the shortest
// text of the value it was given.
std::string ExactNumbers(const std::string& strXml, const CResultsTable& table) {
    std::string str;
    str.reserve(strXml.size() + strXml.size() / 8);
    // Everything before nPos has been copied to str already; each pass copies on from there, so
    // text outside the replaced numbers is kept as it was.
    size_t nPos = 0;
    for (;;) {
        const size_t nCell = strXml.find("<c r=\"", nPos);
        if (nCell == std::string::npos)
            break;
        // 6 is the length of the searched text, so the reference starts right after it.
        const size_t nRefEnd = strXml.find('"', nCell + 6);
        const size_t nTagEnd = strXml.find('>', nCell);
        const size_t nValue = strXml.find("<v>", nCell);
        const size_t nValueEnd = strXml.find("</v>", nCell);
        const size_t nCellEnd = strXml.find("</c>", nCell);
        size_t nCol = 0;
        int nRow = 0;
        // Only a cell with a value, without a type attribute (string cells carry one) and with a
        // reference inside the data rows of the table is replaced. The search results are compared
        // with npos before substr uses them.
        const bool bNumber =
            nRefEnd != std::string::npos && nTagEnd != std::string::npos &&
            nValue != std::string::npos && nValueEnd != std::string::npos &&
            nCellEnd != std::string::npos && nValueEnd < nCellEnd &&
            strXml.substr(nCell, nTagEnd - nCell).find(" t=\"") == std::string::npos &&
            ParseCellRef(strXml.substr(nCell + 6, nRefEnd - nCell - 6), nCol, nRow) &&
            nRow >= kHeadingRows && nRow - kHeadingRows < table.m_nRows &&
            nCol < table.m_aColumns.size();
        if (!bNumber) {
            // Copies up to and including the "<" of the cell, so that the next search starts
            // behind it and cannot find the same cell for ever.
            str.append(strXml, nPos, nCell + 1 - nPos);
            nPos = nCell + 1;
            continue;
        }
        // Copies through the opening "<v>", 3 characters, writes the value from the table and goes
        // on at "</v>", which drops the old digits. The sum 0.1 + 0.2, for instance, was written
        // as 0.3 and becomes 0.30000000000000004.
        str.append(strXml, nPos, nValue + 3 - nPos);
        AppendRoundTrip(str, table.At(nRow - kHeadingRows, nCol));
        nPos = nValueEnd;
    }
    str.append(strXml, nPos, std::string::npos);
    return str;
}

// These deleters free the archive handles on each early return of RezipExact.
struct CArchiveReadCloser {
    void operator()(archive* p) const { archive_read_free(p); }
};
struct CArchiveWriteCloser {
    void operator()(archive* p) const { archive_write_free(p); }
};

// Called by libarchive with each finished block; pClient is the vector given to
// archive_write_open. Returning n reports the whole block as taken.
la_ssize_t AppendToBuffer(archive*, void* pClient, const void* p, size_t n) {
    auto& out = *static_cast<std::vector<uint8_t>*>(pClient);
    const auto* pBytes = static_cast<const uint8_t*>(p);
    out.insert(out.end(), pBytes, pBytes + n);
    return static_cast<la_ssize_t>(n);
}

// The workbook at strPath with exact numbers, as the bytes of a new zip.
bool RezipExact(const std::string& strPath, const std::vector<CResultsTable>& tables,
                std::vector<uint8_t>& out, std::string& strError) {
    // Set in advance so that each return of false below carries a message; cleared again on
    // success.
    strError = res::TXT_EXPORT_XLSX_FAILED;
    std::unique_ptr<archive, CArchiveReadCloser> in(archive_read_new());
    archive_read_support_format_zip(in.get());
    if (archive_read_open_filename(in.get(), strPath.c_str(), 65536) != ARCHIVE_OK)
        return false;
    std::unique_ptr<archive, CArchiveWriteCloser> zip(archive_write_new());
    archive_write_set_format_zip(zip.get());
    out.clear();
    if (archive_write_open(zip.get(), &out, nullptr, AppendToBuffer, nullptr) != ARCHIVE_OK)
        return false;
    archive_entry* pEntry = nullptr;
    int nResult;
    while ((nResult = archive_read_next_header(in.get(), &pEntry)) == ARCHIVE_OK) {
        std::string strData;
        char buf[65536];
        la_ssize_t n;
        while ((n = archive_read_data(in.get(), buf, sizeof buf)) > 0)
            strData.append(buf, static_cast<size_t>(n));
        // The read loop stops on 0 at the end of an entry and on a negative number for an error;
        // only the first means the data is complete.
        if (n < 0)
            return false;
        const std::string strName = archive_entry_pathname(pEntry);
        unsigned nSheet = 0;
        // Sheet numbers count from 1 and tables from 0: sheet3.xml belongs to tables[2]. Entries
        // with other names are copied with their contents unchanged.
        if (std::sscanf(strName.c_str(), "xl/worksheets/sheet%u.xml", &nSheet) == 1 && nSheet >= 1 &&
            nSheet <= tables.size())
            strData = ExactNumbers(strData, tables[nSheet - 1]);
        archive_entry* pOut = archive_entry_new();
        archive_entry_set_pathname(pOut, strName.c_str());
        archive_entry_set_filetype(pOut, AE_IFREG);
        archive_entry_set_perm(pOut, 0644);
        // The size goes into the header before the data, and must be that of the new text, since
        // exact numbers can change its length.
        archive_entry_set_size(pOut, static_cast<la_int64_t>(strData.size()));
        archive_entry_set_mtime(pOut, archive_entry_mtime(pEntry), 0);
        const bool bOk = archive_write_header(zip.get(), pOut) == ARCHIVE_OK &&
                         archive_write_data(zip.get(), strData.data(), strData.size()) ==
                             static_cast<la_ssize_t>(strData.size());
        archive_entry_free(pOut);
        if (!bOk)
            return false;
    }
    // The loop must have ended at the end of the archive and not on a damaged entry. Closing is
    // done here and not left to the deleter, because it writes the directory of the zip into out
    // and can fail.
    if (nResult != ARCHIVE_EOF || archive_write_close(zip.get()) != ARCHIVE_OK)
        return false;
    strError.clear();
    return true;
}

bool ExportXlsx(const std::vector<CResultsTable>& tables, const std::string& strPath,
                std::string& strError) {
    // Checked before a temporary folder is made, so a refusal leaves nothing to tidy up.
    for (const CResultsTable& t : tables)
        if (t.m_aColumns.size() > kMaxColumns || t.m_nRows > kMaxRows) {
            strError = res::TXT_EXPORT_XLSX_TOO_BIG;
            return false;
        }
    const char* pszTmp = std::getenv("TMPDIR");
    std::string strDir = std::string(pszTmp != nullptr && *pszTmp != '\0' ? pszTmp : "/tmp") +
                         "/tavo-export-XXXXXX";
    // mkdtemp replaces the X characters in place, so strDir holds the real folder name only after
    // this call.
    if (::mkdtemp(strDir.data()) == nullptr) {
        strError = res::TXT_EXPORT_XLSX_FAILED;
        return false;
    }
    const std::string strBook = strDir + "/book.xlsx";
    std::vector<uint8_t> bytes;
    // A failure is only noted in bOk, so that the removal below runs in either case; the book goes
    // first because rmdir takes only an empty folder.
    bool bOk = WriteWorkbook(tables, strBook, strError) && RezipExact(strBook, tables, bytes, strError);
    ::unlink(strBook.c_str());
    ::rmdir(strDir.c_str());
    int nErrno = 0;
    // The target is touched only once the complete bytes are in memory; a failure before this
    // leaves an existing file as it was.
    if (bOk && !SaveFileBytes(strPath, bytes.data(), bytes.size(), &nErrno)) {
        strError = res::TXT_EXPORT_WRITE_FAILED + platform::Cp1251ToUtf8(GetFileErrorText(nErrno));
        bOk = false;
    }
    return bOk;
}

} // namespace

bool FindExportFormat(const std::string& strPath, EExportFormat& nFormat) {
    auto endsWith = [&strPath](const char* pszExt) {
        const size_t n = std::strlen(pszExt);
        // A name that is nothing but the suffix, such as ".csv", is refused.
        if (strPath.size() <= n)
            return false;
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which bytes of a UTF-8 name can have.
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(strPath[strPath.size() - n + i])) != pszExt[i])
                return false;
        return true;
    };
    if (endsWith(".csv")) {
        nFormat = EXPORT_CSV;
        return true;
    }
    if (endsWith(".xlsx")) {
        nFormat = EXPORT_XLSX;
        return true;
    }
    return false;
}

bool ExportResults(const CSystem& sys, const std::string& strPath, EExportFormat nFormat,
                   EExportTable nTable, std::string& strError) {
    // Building the tables and texts can need much memory; running out of it is reported as a
    // failed export instead of ending the program.
    try {
        const std::vector<CResultsTable> tables =
            BuildResultsTables(sys, nTable, nFormat == EXPORT_XLSX);
        if (nFormat == EXPORT_XLSX)
            return ExportXlsx(tables, strPath, strError);
        const std::string str = FormatResultsCsv(tables.front());
        int nErrno = 0;
        if (SaveFileBytes(strPath, reinterpret_cast<const uint8_t*>(str.data()), str.size(),
                                &nErrno))
            return true;
        strError = res::TXT_EXPORT_WRITE_FAILED + platform::Cp1251ToUtf8(GetFileErrorText(nErrno));
    } catch (const std::bad_alloc&) {
        strError = res::TXT_EXPORT_NO_MEMORY;
    }
    return false;
}
