// A log sink for an interface thread: the worker's appends only take a short
// lock and never wait for the interface, which takes the queued text when it
// likes (a timer, or the call that the notification posts). Appends cost
// amortised constant time, so a run's logging stays linear in its lines.
#pragma once

#include "platform/LogSink.h"

#include <functional>
#include <mutex>
#include <string>

class CLogQueue : public ILogSink {
public:
    void ClearText() override;
    void AppendText(const std::string& strText) override;

    /// Takes what was queued since the last call. bCleared is true when the
    /// log was cleared in between (the shown text is then replaced, not
    /// extended). False when nothing happened.
    bool Take(std::string& strText, bool& bCleared);

    /// Called on the worker thread when the queue turns non-empty, once per
    /// batch until the next Take; it must not block (post a queued call).
    void SetNotify(std::function<void()> fnNotify);

private:
    std::mutex m_mutex;
    std::string m_strPending;
    bool m_bCleared = false;
    bool m_bNotified = false;
    std::function<void()> m_fnNotify;
};
