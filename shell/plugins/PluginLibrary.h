// A plug-in library loaded for as long as this object lives (dlopen/dlclose).
// The library is loaded from the file that was opened and checked, never by
// its name again, so what runs is the file identified.
#pragma once

#include <string>
#include <sys/types.h>

/// Identity of a library file: a file replaced or rewritten after the scan
/// has another one.
struct CPluginFileId {
    dev_t nDevice = 0;
    ino_t nInode = 0;
    off_t nSize = 0;
    long nMtimeSec = 0, nMtimeNsec = 0, nCtimeSec = 0, nCtimeNsec = 0;
    bool operator==(const CPluginFileId&) const = default;
};

class CPluginLibrary {
public:
    CPluginLibrary() = default;
    ~CPluginLibrary() { Unload(); }
    CPluginLibrary(const CPluginLibrary&) = delete;
    CPluginLibrary& operator=(const CPluginLibrary&) = delete;

    /// Loads strPath with every symbol bound now, so a library with a missing
    /// dependency fails here rather than in the middle of a command. With
    /// pExpected, a file whose identity is not that one is not loaded
    /// (IsChanged() then says so). On failure GetError() tells why.
    bool Load(const std::string& strPath, const CPluginFileId* pExpected = nullptr);
    void Unload();
    /// Address of the export strName, or null.
    void* Find(const char* pszName) const;
    const std::string& GetError() const { return m_strError; }
    /// The identity of the file last loaded.
    const CPluginFileId& GetFileId() const { return m_fileId; }
    /// Whether the last Load refused a file that is not the one expected.
    bool IsChanged() const { return m_bChanged; }

private:
    void* m_hLibrary = nullptr;
    std::string m_strError;
    CPluginFileId m_fileId;
    bool m_bChanged = false;
};
