// Where a running calculation writes its log lines. The worker calls it; an
// implementation must never make the worker wait on the interface thread.
#pragma once

#include <string>

class ILogSink {
public:
    virtual ~ILogSink() = default;
    /// Empties the log.
    virtual void ClearText() = 0;
    /// Appends strText (cp1251, lines end in CR LF).
    virtual void AppendText(const std::string& strText) = 0;
};
