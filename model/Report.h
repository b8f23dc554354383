// The results report: the system and its equilibrium concentrations as a
// cp1251 text with CR LF line ends, numbers in "%g" each followed by a TAB.
#pragma once

#include <string>

class CSystem;

/// The bytes of the report for sys. The results are written whether or not
/// they are valid; the command that calls this is enabled only when they are.
std::string FormatReport(const CSystem& sys);

/// The report up to the heading of the results table: the part that does not
/// depend on the results. With AppendReportRows over every point it makes
/// FormatReport, so the rows can be written as the points are solved.
std::string FormatReportHead(const CSystem& sys);

/// Appends the result rows of points [pFirst, pEnd), ns concentrations each.
/// ns is passed because a buffer-mode run reduces m_nSpecies while it works.
void AppendReportRows(std::string& str, const CSystem& sys, int ns, int pFirst, int pEnd);

/// Formats the report of a run while the run works, so that it is ready soon
/// after the last point; the bytes are those of FormatReport. Construct it
/// before StartRun (a buffer-mode run reduces the system, so its head is
/// written then), call Advance on the thread that started the run as often as
/// it likes while the run goes on, and Finish once the run has ended with
/// results.
class CReportWhileRunning {
public:
    explicit CReportWhileRunning(const CSystem& sys);
    /// Appends the head if not yet written and the rows of the points the run
    /// has finished; returns whether there were any.
    bool Advance();
    /// The whole report; after the run ended (PollRunDone) with results.
    std::string Finish();

private:
    const CSystem& m_sys;
    const int m_ns, m_np;
    bool m_bHead = false;
    int m_nRows = 0; ///< points whose rows are in m_str
    std::string m_str;
};

/// Writes the report to strPath (created or truncated). Tells the user through
/// the message sink and returns false when the file cannot be created (string
/// 118) or a write fails ("Ошибка записи в файл!"; what was written stays).
bool WriteReportFile(const std::string& strPath, const CSystem& sys);

/// Suggested report name for a document path: the path without the extension
/// of its file name, plus ".txt"; empty when the document has no path or its
/// file name has no dot.
std::string GetDefaultReportName(const std::string& strDocPath);
