// The results tables written as CSV (RFC 4180, UTF-8) or as an .xlsx
// workbook. Every number is written so that it reads back to the same double.
#pragma once

#include "export/ResultsTable.h"

#include <string>

class CSystem;

enum EExportFormat { EXPORT_CSV, EXPORT_XLSX };

/// The format a file name asks for by its suffix (.csv, .xlsx, any case);
/// false for any other.
bool FindExportFormat(const std::string& strPath, EExportFormat& nFormat);

/// The CSV text of one table: a heading row of plain names, a heading row
/// of names as written, then a row per point; CR LF line ends, fields with a
/// comma, a quote or a line end in double quotes, empty cells where a value
/// is missing.
std::string FormatResultsCsv(const CResultsTable& table);

/// Writes the results of sys to strPath in nFormat (EXPORT_ALL: the wide
/// table in a CSV, four sheets in a workbook). The file is replaced
/// atomically. False with strError (UTF-8) when it cannot be written.
[[nodiscard]] bool ExportResults(const CSystem& sys, const std::string& strPath,
                                 EExportFormat nFormat, EExportTable nTable,
                                 std::string& strError);
