// Where a running calculation writes its log lines. The worker calls it; an
// implementation must never make the worker wait on the interface thread.
#pragma once

#include <string>

/// How a sink takes the lines of a run's points.
enum LogForm {
    LOG_FORM_LINES,    ///< one AppendText per line, cp1251 (a sink that counts lines)
    LOG_FORM_BATCHES,  ///< the lines of many points in one AppendText, cp1251
    LOG_FORM_TERMINAL, ///< batches, and every text in UTF-8 with LF line ends
};

class ILogSink {
public:
    virtual ~ILogSink() = default;
    /// The form this sink takes its texts in; the run hands them so.
    virtual LogForm GetForm() const { return LOG_FORM_LINES; }
    /// Empties the log.
    virtual void ClearText() = 0;
    /// Appends strText (cp1251, lines end in CR LF).
    virtual void AppendText(const std::string& strText) = 0;
    /// As AppendText, taking the text: a sink that keeps its texts keeps
    /// this one without a copy.
    virtual void TakeText(std::string&& strText) { AppendText(strText); }
};
