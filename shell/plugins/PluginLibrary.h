// A plug-in library loaded for as long as this object lives (dlopen/dlclose).
#pragma once

#include <string>

class CPluginLibrary {
public:
    CPluginLibrary() = default;
    ~CPluginLibrary() { Unload(); }
    CPluginLibrary(const CPluginLibrary&) = delete;
    CPluginLibrary& operator=(const CPluginLibrary&) = delete;

    /// Loads strPath with every symbol bound now, so a library with a missing
    /// dependency fails here rather than in the middle of a command. On failure
    /// GetError() tells why.
    bool Load(const std::string& strPath);
    void Unload();
    /// Address of the export strName, or null.
    void* Find(const char* pszName) const;
    const std::string& GetError() const { return m_strError; }

private:
    void* m_hLibrary = nullptr;
    std::string m_strError;
};
