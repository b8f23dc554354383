// CRecentFileList: the four most recently opened or saved documents, newest
// first, kept in the profile section "Recent File List" as File1..File4.
#pragma once

#include <string>
#include <vector>

class IProfileStore;

class CRecentFileList {
public:
    static constexpr int MAX_ENTRIES = 4;

    explicit CRecentFileList(IProfileStore* pProfile) : m_pProfile(pProfile) {}

    void ReadList();
    void WriteList();

    /// Puts strPath (UTF-8, absolute) first; an entry already there moves up.
    void Add(const std::string& strPath);
    void Remove(int nIndex);

    int GetSize() const { return static_cast<int>(m_entries.size()); }
    const std::string& operator[](int nIndex) const {
        return m_entries[static_cast<size_t>(nIndex)];
    }

private:
    IProfileStore* m_pProfile;
    std::vector<std::string> m_entries;
};
