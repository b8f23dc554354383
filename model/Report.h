// The results report: the system and its equilibrium concentrations as a
// cp1251 text with CR LF line ends, numbers in "%g" each followed by a TAB.
#pragma once

#include <string>

class CSystem;

/// The bytes of the report for sys. The results are written whether or not
/// they are valid; the command that calls this is enabled only when they are.
std::string FormatReport(const CSystem& sys);

/// Writes the report to strPath (created or truncated). Tells the user through
/// the message sink and returns false when the file cannot be created (string
/// 118) or a write fails ("Ошибка записи в файл!"; what was written stays).
bool WriteReportFile(const std::string& strPath, const CSystem& sys);

/// Suggested report name for a document path: the path without the extension
/// of its file name, plus ".txt"; empty when the document has no path or its
/// file name has no dot.
std::string GetDefaultReportName(const std::string& strDocPath);
