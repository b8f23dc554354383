// Large buffers backed by huge pages where the system offers them on advice.
#pragma once

#include <cstddef>

namespace platform {

/// Asks that [p, p + n) be backed by huge pages where the kernel gives them
/// on advice (Linux transparent huge pages), so that filling a buffer of many
/// megabytes costs a few page faults instead of thousands, and freeing it
/// as few. Call it before the buffer is first written. Buffers under a few
/// megabytes, and systems without the advice, are left as they are; the
/// contents never change.
void AdviseHugePages(void* p, size_t n);

} // namespace platform
