/*
 * Opens a library file, takes its identity from the open descriptor and maps it through that same
 * descriptor. Load drops the library held before, so a failed Load leaves none loaded, and
 * addresses got from Find must not be used after the next Load or Unload.
 */
#include "shell/plugins/PluginLibrary.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// A file rewritten in place keeps its device and inode, so size and times are needed too; the
// change time still moves when the modification time is set back.
CPluginFileId IdOf(const struct stat& st) {
    CPluginFileId id;
    id.nDevice = st.st_dev;
    id.nInode = st.st_ino;
    id.nSize = st.st_size;
    id.nMtimeSec = st.st_mtim.tv_sec;
    id.nMtimeNsec = st.st_mtim.tv_nsec;
    id.nCtimeSec = st.st_ctim.tv_sec;
    id.nCtimeNsec = st.st_ctim.tv_nsec;
    return id;
}

void ReplaceAll(std::string& str, const std::string& strFrom, const std::string& strTo) {
    // The search resumes behind the inserted text, so a replacement that contains strFrom cannot
    // loop forever.
    for (size_t n = str.find(strFrom); n != std::string::npos;
         n = str.find(strFrom, n + strTo.size()))
        str.replace(n, strFrom.size(), strTo);
}

} // namespace

bool CPluginLibrary::Load(const std::string& strPath, const CPluginFileId* pExpected) {
    Unload();
    m_bChanged = false;
    const int fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        m_strError = strPath + ": " + std::strerror(errno);
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        m_strError = strPath + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    m_fileId = IdOf(st);
    if (pExpected != nullptr && !(m_fileId == *pExpected)) {
        m_bChanged = true;
        m_strError = strPath;
        ::close(fd);
        return false;
    }
    // Through the descriptor: the file checked is the file mapped, even if
    // the name is given to another one meanwhile.
    const std::string strFdPath = "/proc/self/fd/" + std::to_string(fd);
    // Clears any older error, so the text read after a failed dlopen belongs to this call.
    dlerror();
    m_hLibrary = dlopen(strFdPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    ::close(fd);
    if (m_hLibrary == nullptr) {
        const char* pszError = dlerror();
        m_strError = pszError ? pszError : strPath;
        // The loader names the descriptor's path, which means nothing to a reader once it is
        // closed, so the real path is put in its place.
        ReplaceAll(m_strError, strFdPath, strPath);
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
