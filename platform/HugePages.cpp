#include "platform/HugePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace platform {

namespace {

// Below this a buffer gains too little: a huge page is 2 MiB on x86-64, and
// only the whole ones inside the buffer can be huge.
constexpr size_t kMinBytes = size_t{8} << 20;
constexpr uintptr_t kPage = 4096;

} // namespace

void AdviseHugePages(void* p, size_t n) {
#ifdef MADV_HUGEPAGE
    if (p == nullptr || n < kMinBytes)
        return;
    const uintptr_t uBegin = (reinterpret_cast<uintptr_t>(p) + kPage - 1) & ~(kPage - 1);
    const uintptr_t uEnd = (reinterpret_cast<uintptr_t>(p) + n) & ~(kPage - 1);
    // Only advice: where it is refused the pages are the usual ones.
    ::madvise(reinterpret_cast<void*>(uBegin), uEnd - uBegin, MADV_HUGEPAGE);
#else
    (void)p;
    (void)n;
#endif
}

} // namespace platform
