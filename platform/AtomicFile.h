// Writing a whole file so that a reader, or the next start after a crash,
// sees either the old file or the new one, never a part: a new temporary name
// opened with O_EXCL beside the target, the bytes flushed to disk, then a
// rename over the target and a flush of the folder.
#pragma once

#include <cstddef>
#include <filesystem>
#include <sys/types.h>

namespace platform {

/// Writes n bytes at p to path with permissions nMode (before the umask).
/// False with *pErrno (when given) set; the target is then as it was.
bool WriteFileAtomically(const std::filesystem::path& path, const void* p, size_t n,
                         mode_t nMode = 0600, int* pErrno = nullptr);

} // namespace platform
