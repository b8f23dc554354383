/*
 * Keeps one dlopen handle; a new Load closes the previous library first, and addresses from Find
 * die with Unload.
 */
#include "shell/plugins/PluginLibrary.h"

#include <dlfcn.h>

bool CPluginLibrary::Load(const std::string& strPath) {
    Unload();
    // Drops any older loader message, so the text read after a failure belongs to this dlopen.
    dlerror();
    m_hLibrary = dlopen(strPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_hLibrary == nullptr) {
        const char* pszError = dlerror();
        m_strError = pszError ? pszError : strPath;
        return false;
    }
    m_strError.clear();
    return true;
}

void CPluginLibrary::Unload() {
    if (m_hLibrary != nullptr) {
        dlclose(m_hLibrary);
        m_hLibrary = nullptr;
    }
}

void* CPluginLibrary::Find(const char* pszName) const {
    if (m_hLibrary == nullptr || pszName == nullptr || *pszName == '\0')
        return nullptr;
    return dlsym(m_hLibrary, pszName);
}
