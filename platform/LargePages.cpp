/*
 * Advises large pages for the aligned inner part of a block.
 */
#include "platform/LargePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace platform {

void AdviseLargePages(void* p, size_t nBytes) {
    constexpr uintptr_t kPage = uintptr_t(2) << 20;
    const uintptr_t nStart = reinterpret_cast<uintptr_t>(p);
    // A 3 MiB block at address 1 MiB gives 2 to 4 MiB.
    const uintptr_t nFirst = (nStart + kPage - 1) & ~(kPage - 1);
    const uintptr_t nEnd = (nStart + nBytes) & ~(kPage - 1);
    if (nEnd > nFirst)
        ::madvise(reinterpret_cast<void*>(nFirst), nEnd - nFirst, MADV_HUGEPAGE);
}

} // namespace platform
