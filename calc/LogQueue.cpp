#include "calc/LogQueue.h"

#include "platform/CodePage.h"

#include <chrono>

void CLogQueue::ClearText() {
    std::function<void()> fnNotify;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_aPending.clear();
        m_aCp1251.clear();
        m_nPendingBytes = 0;
        m_bCleared = true;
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
    Append(strText, false);
}

void CLogQueue::AppendCp1251(const std::string& strText) {
    Append(strText, m_nForm == LOG_FORM_TERMINAL);
}

void CLogQueue::Append(const std::string& strText, bool bCp1251) {
    std::function<void()> fnNotify;
    bool bWake = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const size_t nBefore = m_nPendingBytes;
        // Each text kept as it came: a backlog never doubles in a copy.
        m_aPending.push_back(strText);
        try {
            m_aCp1251.push_back(bCp1251 ? 1 : 0);
        } catch (...) {
            m_aPending.pop_back();
            throw;
        }
        m_nPendingBytes += strText.size();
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
    std::vector<char> aCp1251;
    bool bAny = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        aTexts.clear();
        aTexts.swap(m_aPending);
        aCp1251.swap(m_aCp1251);
        bCleared = m_bCleared;
        bAny = m_bCleared || m_nPendingBytes > 0;
        m_nPendingBytes = 0;
        m_bCleared = false;
        m_bNotified = false;
        m_bWakeForText = false;
        m_tTaken = std::chrono::steady_clock::now();
    }
    // Converted here, on the taker's thread, outside the lock.
    std::string strUtf8;
    for (size_t i = 0; i < aTexts.size() && i < aCp1251.size(); ++i) {
        if (aCp1251[i] == 0)
            continue;
        strUtf8.clear();
        platform::AppendCp1251AsTerminal(strUtf8, aTexts[i]);
        aTexts[i].swap(strUtf8);
    }
    return bAny;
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
