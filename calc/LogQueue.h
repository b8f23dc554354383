// A log sink for an interface thread: the worker's appends only take a short
// lock and never wait for the interface, which takes the queued text when it
// likes (a timer, or the call that the notification posts). Appends cost
// amortised constant time, so a run's logging stays linear in its lines. The
// run hands it the lines of many points at once, in the form it was made
// with.
#pragma once

#include "platform/LogSink.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class CLogQueue : public ILogSink {
public:
    explicit CLogQueue(LogForm nForm = LOG_FORM_BATCHES) : m_nForm(nForm) {}

    LogForm GetForm() const override { return m_nForm; }
    void ClearText() override;
    void AppendText(const std::string& strText) override;
    void TakeText(std::string&& strText) override;

    /// Takes what was queued since the last call. bCleared is true when the
    /// log was cleared in between (the shown text is then replaced, not
    /// extended). False when nothing happened.
    bool Take(std::string& strText, bool& bCleared);
    /// As Take, the texts one by one as they were appended (a large backlog
    /// is then never joined into one more copy).
    bool TakeAll(std::vector<std::string>& aTexts, bool& bCleared);

    /// Called on the worker thread when the queue turns non-empty, once per
    /// batch until the next Take; it must not block (post a queued call).
    void SetNotify(std::function<void()> fnNotify);

    /// Queued text that ends a Wait, and the pause after a Take after which
    /// any text does.
    static constexpr size_t kWakeBytes = 256 * 1024;
    static constexpr std::chrono::milliseconds kWakePause{10};

    /// For a taker without an event loop: waits until text comes some time
    /// after the last Take or kWakeBytes of it are queued, the log is
    /// cleared, Wake is called, or nMs milliseconds pass. True unless the
    /// time ran out.
    bool Wait(int nMs);
    /// Ends a Wait now, or the next one at once; from any thread.
    void Wake();

    /// For a taker that takes all the time (a terminal's log): an append
    /// waits while nBytes or more are queued, so that a run faster than the
    /// taker's output never piles its log up in memory. 0, the default, never
    /// waits, as an interface's log must not; set 0 before waiting for a run
    /// that may be waiting here.
    void SetBacklogLimit(size_t nBytes);

private:
    void Append(std::string&& strText);

    const LogForm m_nForm;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::condition_variable m_cvRoom; ///< an append waiting for the taker
    size_t m_nBacklogLimit = 0;
    std::vector<std::string> m_aPending; ///< the texts appended, in order
    size_t m_nPendingBytes = 0;
    bool m_bCleared = false;
    bool m_bNotified = false;
    bool m_bWoken = false;
    bool m_bWakeForText = false;
    std::chrono::steady_clock::time_point m_tTaken{};
    std::function<void()> m_fnNotify;
};
