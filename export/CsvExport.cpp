/*
 * Builds the CSV text of a results table, with CRLF line ends: one row of plain headings, one with
 * markup, then the data rows.
 */
#include "export/ResultsExport.h"

#include "model/RoundTrip.h"

#include <cmath>

namespace {

void AppendField(std::string& str, const std::string& strField) {
    // Only a comma, a quote or a line break calls for quoting; quotes inside are doubled, so a"b
    // becomes "a""b".
    if (strField.find_first_of(",\"\r\n") == std::string::npos) {
        str += strField;
        return;
    }
    str += '"';
    for (char c : strField) {
        if (c == '"')
            str += '"';
        str += c;
    }
    str += '"';
}

} // namespace

std::string FormatResultsCsv(const CResultsTable& table) {
    std::string str;
    const size_t nCols = table.m_aColumns.size();
    for (int nHeading = 0; nHeading < 2; ++nHeading) {
        for (size_t c = 0; c < nCols; ++c) {
            if (c > 0)
                str += ',';
            const CExportColumn& col = table.m_aColumns[c];
            AppendField(str, nHeading == 0 ? col.m_strPlain : col.m_strMarkup);
        }
        str += "\r\n";
    }
    for (int r = 0; r < table.m_nRows; ++r) {
        for (size_t c = 0; c < nCols; ++c) {
            if (c > 0)
                str += ',';
            const double d = table.At(r, c);
            // A value that is not finite leaves its field empty; the commas are still written, so
            // the columns stay aligned.
            if (std::isfinite(d))
                AppendRoundTrip(str, d);
        }
        str += "\r\n";
    }
    return str;
}
