/*
 * Writes a buffer to a hidden temporary file next to the target, flushes and closes it, then
 * renames it over the target. The first error is kept in nErrno; it skips the steps that rely on
 * success and leads to the temporary file being removed.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform {

bool WriteFileAtomically(const std::filesystem::path& path, const void* p, size_t n, mode_t nMode,
                         int* pErrno) {
    auto fail = [pErrno](int nErrno) {
        if (pErrno != nullptr)
            *pErrno = nErrno;
        return false;
    };
    const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : ".";
    std::string strTemp;
    int fd = -1;
    for (int nTry = 0; fd < 0; ++nTry) {
        // For data/a.txt and process 42 the first try is data/.a.txt.42.0.tmp.
        strTemp = (dir / ("." + path.filename().string() + "." + std::to_string(::getpid()) + "." +
                          std::to_string(nTry) + ".tmp"))
                      .string();
        fd = ::open(strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, nMode);
        // Only a name already taken leads to another try, up to 101 names in all.
        if (fd < 0 && (errno != EEXIST || nTry >= 100))
            return fail(errno);
    }
    int nErrno = 0;
    const char* pc = static_cast<const char*>(p);
    while (n > 0 && nErrno == 0) {
        const ssize_t nWritten = ::write(fd, pc, n);
        if (nWritten < 0 && errno == EINTR)
            continue;
        // A write of zero bytes becomes EIO, so the loop cannot spin forever.
        if (nWritten <= 0)
            nErrno = nWritten < 0 ? errno : EIO;
        else {
            pc += nWritten;
            n -= static_cast<size_t>(nWritten);
        }
    }
    if (nErrno == 0 && ::fsync(fd) != 0)
        nErrno = errno;
    if (::close(fd) != 0 && nErrno == 0)
        nErrno = errno;
    if (nErrno == 0 && ::rename(strTemp.c_str(), path.c_str()) != 0)
        nErrno = errno;
    if (nErrno != 0) {
        ::unlink(strTemp.c_str());
        return fail(nErrno);
    }
    // The rename has already taken effect, so a failed folder flush does not change the result.
    const int fdDir = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdDir >= 0) {
        (void)::fsync(fdDir);
        ::close(fdDir);
    }
    return true;
}

} // namespace platform
