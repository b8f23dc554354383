// The results report: the system and its equilibrium concentrations as a
// cp1251 text with CR LF line ends, numbers in "%g" each followed by a TAB.
#pragma once

#include <string>
#include <string_view>

class CSystem;

/// Takes the report rows of a run's points, in point order, on the run's
/// thread (CSystem::StartRun). The rows of a run that was stopped or failed
/// are not those of any report.
class IReportRowSink {
public:
    virtual ~IReportRowSink() = default;
    /// Appends the rows of the next nPoints points (each its numbers, each
    /// with a TAB, and CR LF), formatted as AppendReportRows does.
    virtual void AppendRows(std::string_view strRows, int nPoints) = 0;
};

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
/// written then). Then either call Advance on the thread that started the
/// run as often as it likes while the run goes on, or hand it to the run as
/// its row sink (the workers format the rows) and call only WriteHead
/// meanwhile; Finish once the run has ended with results.
class CReportWhileRunning : public IReportRowSink {
public:
    explicit CReportWhileRunning(const CSystem& sys);
    /// Appends the head if not yet written and the rows of the points the run
    /// has finished; returns whether there were any.
    bool Advance();
    /// Writes the head if not yet written; on the thread that started the
    /// run, or on one thread of its own while the run goes on (the report is
    /// then touched by nothing else until that thread has ended).
    void WriteHead();
    /// The run's rows, when it is the run's row sink (run thread).
    void AppendRows(std::string_view strRows, int nPoints) override;
    /// The whole report; after the run ended (PollRunDone) with results.
    std::string Finish();
    /// As Finish, in two parts that make the report one after the other, so
    /// that a large report is not copied once more.
    void Finish(std::string& strHead, std::string& strRows);

private:
    const CSystem& m_sys;
    const int m_ns, m_np;
    bool m_bHead = false;
    int m_nRows = 0; ///< points whose rows are in m_str
    std::string m_str;
    int m_nRunRows = 0;    ///< points whose rows the run gave (m_strRunRows)
    std::string m_strRunRows;
};

/// Writes the report to strPath (created or truncated). Tells the user through
/// the message sink and returns false when the file cannot be created (string
/// 118) or a write fails ("Ошибка записи в файл!"; what was written stays).
bool WriteReportFile(const std::string& strPath, const CSystem& sys);

/// Suggested report name for a document path: the path without the extension
/// of its file name, plus ".txt"; empty when the document has no path or its
/// file name has no dot.
std::string GetDefaultReportName(const std::string& strDocPath);
