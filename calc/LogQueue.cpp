#include "calc/LogQueue.h"

#include <chrono>

void CLogQueue::ClearText() {
    std::function<void()> fnNotify;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_aPending.clear();
        m_nPendingBytes = 0;
        m_bCleared = true;
        m_cvRoom.notify_all();
        if (!m_bNotified) {
            m_bNotified = true;
            fnNotify = m_fnNotify;
        }
    }
    m_cv.notify_all();
    if (fnNotify)
        fnNotify();
}

void CLogQueue::AppendText(const std::string& strText) {
    Append(std::string(strText));
}

void CLogQueue::TakeText(std::string&& strText) {
    Append(std::move(strText));
}

void CLogQueue::Append(std::string&& strText) {
    std::function<void()> fnNotify;
    bool bWake = false;
    {
        // The copy, if any, was made before the lock.
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_nBacklogLimit != 0 && m_nPendingBytes >= m_nBacklogLimit) {
            m_bWakeForText = true; // the taker is wanted now
            m_cv.notify_all();
            m_cvRoom.wait(lock, [this] {
                return m_nBacklogLimit == 0 || m_nPendingBytes < m_nBacklogLimit;
            });
        }
        const size_t nBefore = m_nPendingBytes;
        // Each text kept as it came: a backlog never doubles in a copy.
        m_nPendingBytes += strText.size();
        m_aPending.push_back(std::move(strText));
        if (!m_bNotified) {
            m_bNotified = true;
            fnNotify = m_fnNotify;
        }
        // A waiting taker is woken by the first text after a pause, so that
        // a run's first lines show at once, and then once per kWakeBytes: a
        // fast run would otherwise wake it thousands of times a second.
        bWake = nBefore / kWakeBytes != m_nPendingBytes / kWakeBytes ||
                (nBefore == 0 && std::chrono::steady_clock::now() - m_tTaken >= kWakePause);
        m_bWakeForText = m_bWakeForText || bWake;
    }
    if (bWake)
        m_cv.notify_all();
    if (fnNotify)
        fnNotify(); // outside the lock: the notification may Take at once
}

bool CLogQueue::Take(std::string& strText, bool& bCleared) {
    std::vector<std::string> aTexts;
    const bool bAny = TakeAll(aTexts, bCleared);
    strText.clear();
    if (aTexts.size() == 1) {
        strText.swap(aTexts[0]);
    } else {
        size_t nBytes = 0;
        for (const std::string& str : aTexts)
            nBytes += str.size();
        strText.reserve(nBytes);
        for (const std::string& str : aTexts)
            strText += str;
    }
    return bAny;
}

bool CLogQueue::TakeAll(std::vector<std::string>& aTexts, bool& bCleared) {
    std::lock_guard<std::mutex> lock(m_mutex);
    aTexts.clear();
    aTexts.swap(m_aPending);
    bCleared = m_bCleared;
    const bool bAny = m_bCleared || m_nPendingBytes > 0;
    m_nPendingBytes = 0;
    m_bCleared = false;
    m_bNotified = false;
    m_bWakeForText = false;
    m_tTaken = std::chrono::steady_clock::now();
    if (m_nBacklogLimit != 0)
        m_cvRoom.notify_all();
    return bAny;
}

void CLogQueue::SetBacklogLimit(size_t nBytes) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nBacklogLimit = nBytes;
    }
    m_cvRoom.notify_all();
}

void CLogQueue::SetNotify(std::function<void()> fnNotify) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fnNotify = std::move(fnNotify);
}

bool CLogQueue::Wait(int nMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    const bool bWoken = m_cv.wait_for(lock, std::chrono::milliseconds(nMs), [this] {
        return m_bWoken || m_bCleared || m_bWakeForText;
    });
    m_bWoken = false;
    return bWoken;
}

void CLogQueue::Wake() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bWoken = true;
    }
    m_cv.notify_all();
}
