/*
 * Replaces a file by way of a randomly named temporary beside it, filled by WriteAll, flushed,
 * closed and renamed into place. The overload with an errno does the work; the one with a string
 * calls it and turns the number into text. Each failure is read from errno at once, before a later
 * call can overwrite it.
 */
#include "platform/AtomicWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace fs = std::filesystem;

namespace platform {

namespace {

std::string Reason(const fs::path& path, int nErrno) {
    return path.string() + ": " + std::strerror(nErrno);
}

// A name no one else is using, in the target's own folder so the rename
// stays on one file system.
int CreateTemporary(const fs::path& path, unsigned nMode, fs::path& pathTemp) {
    // One generator per thread, so concurrent callers need no lock.
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    for (int nTry = 0; nTry < 100; ++nTry) {
        pathTemp = path;
        pathTemp += ".tmp" + std::to_string(::getpid()) + "." + std::to_string(rng() % 1000000007);
        int fd = ::open(pathTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        mode_t(nMode));
        // Success and any error but a taken name end the search; errno then still holds the reason
        // for the caller.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

bool WriteAll(int fd, const void* pData, size_t nSize) {
    const char* p = static_cast<const char*>(pData);
    while (nSize > 0) {
        ssize_t n = ::write(fd, p, nSize);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        // No progress and no errno from write: a reason is set here so that the caller has one to
        // report.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        p += n;
        nSize -= size_t(n);
    }
    return true;
}

bool WriteFileAtomically(const fs::path& path, std::string_view strBytes, unsigned nMode,
                         bool bKeepMode, int& nErrno) {
    nErrno = 0;
    fs::path pathTemp;
    int fd = CreateTemporary(path, nMode, pathTemp);
    if (fd < 0) {
        nErrno = errno;
        return false;
    }
    struct stat st;
    // fchmod ignores the umask, so an existing 0640 stays 0640 even under umask 077. The mask
    // 07777 also carries the setuid, setgid and sticky bits. If the target is absent or not a
    // regular file, the mode given at creation stands.
    if (bKeepMode && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        (void)::fchmod(fd, st.st_mode & 07777);
    if (!WriteAll(fd, strBytes.data(), strBytes.size()) || ::fsync(fd) != 0)
        nErrno = errno;
    if (::close(fd) != 0 && nErrno == 0)
        nErrno = errno;
    if (nErrno == 0 && std::rename(pathTemp.c_str(), path.c_str()) != 0)
        nErrno = errno;
    if (nErrno != 0) {
        ::unlink(pathTemp.c_str());
        return false;
    }
    fs::path pathFolder = path.parent_path();
    // A bare file name has an empty parent path, which means the current folder.
    int fdFolder =
        ::open(pathFolder.empty() ? "." : pathFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdFolder >= 0) {
        ::fsync(fdFolder); // the rename is made durable; a failure here loses nothing
        ::close(fdFolder);
    }
    return true;
}

bool WriteFileAtomically(const fs::path& path, std::string_view strBytes, unsigned nMode,
                         std::string* pstrError) {
    int nErrno = 0;
    if (WriteFileAtomically(path, strBytes, nMode, false, nErrno))
        return true;
    if (pstrError)
        *pstrError = Reason(path, nErrno);
    return false;
}

} // namespace platform
