/*
 * Holds the recent paths in memory and moves them to and from the profile only in ReadList and
 * WriteList. Add and Remove change just the memory, so a caller must write the list to keep the
 * change. Without a profile, reading leaves the list empty and writing does nothing.
 */
#include "shell/RecentFiles.h"

#include "platform/Profile.h"

#include <algorithm>

namespace {
const std::string kSection = "Recent File List";
std::string Entry(int i) {
    return "File" + std::to_string(i + 1);
}
} // namespace

void CRecentFileList::ReadList() {
    m_entries.clear();
    if (m_pProfile == nullptr)
        return;
    for (int i = 0; i < MAX_ENTRIES; ++i) {
        std::string strPath = m_pProfile->GetProfileString(kSection, Entry(i), std::string());
        // Gaps and repeats are skipped: a, empty, a, b is read as a, b.
        if (!strPath.empty() &&
            std::find(m_entries.begin(), m_entries.end(), strPath) == m_entries.end())
            m_entries.push_back(std::move(strPath));
    }
}

void CRecentFileList::WriteList() {
    if (m_pProfile == nullptr)
        return;
    // All slots are written, since the empty string removes entries left from a longer list.
    for (int i = 0; i < MAX_ENTRIES; ++i)
        m_pProfile->WriteProfileString(
            kSection, Entry(i), i < GetSize() ? m_entries[static_cast<size_t>(i)] : std::string());
}

void CRecentFileList::Add(const std::string& strPath) {
    if (strPath.empty())
        return;
    // Erasing first prevents duplicates: adding c to a, b, c, d gives c, a, b, d.
    std::erase(m_entries, strPath);
    m_entries.insert(m_entries.begin(), strPath);
    if (m_entries.size() > MAX_ENTRIES)
        m_entries.resize(MAX_ENTRIES);
}

void CRecentFileList::Remove(int nIndex) {
    if (nIndex >= 0 && nIndex < GetSize())
        m_entries.erase(m_entries.begin() + nIndex);
}
