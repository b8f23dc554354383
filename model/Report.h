// The results report: the system and its equilibrium concentrations as a
// cp1251 text with CR LF line ends, numbers in "%g" each followed by a TAB.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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
    /// As AppendRows, with rows the sink may keep as they are: a sink that
    /// holds the rows overrides it, and no copy of them is made.
    virtual void TakeRows(std::string&& strRows, int nPoints) { AppendRows(strRows, nPoints); }
    /// Told by StartRun, on its caller's thread, whether the run will hand
    /// the rows over (true) or leaves them to be read from the results as
    /// the points are finished (false: one worker, whose time is better
    /// spent solving).
    virtual void SetRowsFollow(bool bFollow) = 0;
};

/// The bytes of the report for sys. The results are written whether or not
/// they are valid; the command that calls this is enabled only when they are.
std::string FormatReport(const CSystem& sys);

/// The report up to the heading of the results table: the part that does not
/// depend on the results. With AppendReportRows over every point it makes
/// FormatReport, so the rows can be written as the points are solved.
std::string FormatReportHead(const CSystem& sys);
/// FormatReportHead in parts that make it one after the other. The tables
/// of a large plan are formatted in pieces on several threads at once.
std::vector<std::string> FormatReportHeadParts(const CSystem& sys);

/// The tables of the solid phases that follow the equilibrium concentrations:
/// each solid's lgK, coefficients and name, then per point the amounts
/// (mol per litre of solution) and the saturation indices. Empty for a system
/// without solids, whose report stays what it always was.
std::string FormatReportSolids(const CSystem& sys);

/// Appends the result rows of points [pFirst, pEnd), ns concentrations each.
/// ns is passed because a buffer-mode run reduces m_nSpecies while it works.
void AppendReportRows(std::string& str, const CSystem& sys, int ns, int pFirst, int pEnd);

/// Formats the report of a run while the run works, so that it is ready soon
/// after the last point; the bytes are those of FormatReport. Construct it
/// before StartRun (a buffer-mode run reduces the system, so its head is
/// written then). While the run goes on, WriteHead may run on a thread of its
/// own; the rows come either from Advance, called on the thread that started
/// the run as often as it likes, or from the run itself when it is the run's
/// row sink and RowsFollow. Finish once the run has ended with results (and
/// the head's thread with it).
class CReportWhileRunning : public IReportRowSink {
public:
    explicit CReportWhileRunning(const CSystem& sys);
    /// Appends the rows of the points the run has finished; returns whether
    /// there were any.
    bool Advance();
    /// Writes the head if not yet written.
    void WriteHead();
    /// The run's rows, when it is the run's row sink (run thread).
    void AppendRows(std::string_view strRows, int nPoints) override;
    void TakeRows(std::string&& strRows, int nPoints) override;
    void SetRowsFollow(bool bFollow) override { m_bRowsFollow = bFollow; }
    /// Whether the run it was given to hands it the rows; if not, Advance
    /// takes them while the run goes on.
    bool RowsFollow() const { return m_bRowsFollow; }
    /// The whole report; after the run ended (PollRunDone) with results.
    std::string Finish();
    /// As Finish, in parts that make the report one after the other, so
    /// that a large report is never joined into one more copy.
    void Finish(std::vector<std::string>& aParts);

private:
    std::string& OpenRows();

    const CSystem& m_sys;
    const int m_ns, m_np;
    bool m_bHead = false;
    std::vector<std::string> m_aHead; ///< WriteHead's
    bool m_bRowsFollow = false;
    int m_nRows = 0; ///< points whose rows are in m_aRows
    std::vector<std::string> m_aRows; ///< the rows so far, in parts
    bool m_bLastOpen = false;         ///< whether the last of m_aRows takes more rows
};

/// Writes the report to strPath (created or truncated). Tells the user through
/// the message sink and returns false when the file cannot be created (string
/// 118) or a write fails ("Ошибка записи в файл!"; what was written stays).
bool WriteReportFile(const std::string& strPath, const CSystem& sys);

/// Suggested report name for a document path: the path without the extension
/// of its file name, plus ".txt"; empty when the document has no path or its
/// file name has no dot.
std::string GetDefaultReportName(const std::string& strDocPath);
