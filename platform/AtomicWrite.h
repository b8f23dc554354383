// Replacing a file in one step: the bytes go into a new file beside it
// (created exclusively, never through a link), are flushed to the disk, and
// the new file is renamed over the old one; the folder is flushed after the
// rename. A reader sees the old file or the new one, never a part.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

/// Writes strBytes to path with permission bits nMode (less the umask).
/// False, with the reason in *pstrError (UTF-8, naming the file) when given,
/// when any step fails; the old file is then untouched and no temporary file
/// is left.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view strBytes,
                         unsigned nMode = 0644, std::string* pstrError = nullptr);

/// The same, reporting the errno of the failing step in nErrno (0 on
/// success). With bKeepMode, an existing regular file at path passes its
/// permission bits on to the new one instead of nMode: a saved document keeps
/// the mode its owner gave it.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view strBytes,
                         unsigned nMode, bool bKeepMode, int& nErrno);

/// Writes the whole buffer to fd, retrying short writes and EINTR; false with
/// errno set on the first failure.
bool WriteAll(int fd, const void* pData, size_t nSize);

} // namespace platform
