// Large pages for large blocks: a block of many megabytes that is written
// through takes a page fault, and the system's zeroing of a page, per 4 KiB
// page it touches; backed by 2 MiB pages it takes one per 2 MiB.
#pragma once

#include <cstddef>

namespace platform {

/// Blocks at least this large are worth the advice.
constexpr size_t kLargePageBlockBytes = size_t(4) << 20;

/// Asks the system to back the whole 2 MiB pages inside the nBytes at p with
/// large pages where it has them. Advice only: the block is the same block
/// whether or not the system takes it, and nothing is touched or reported.
void AdviseLargePages(void* p, size_t nBytes);

} // namespace platform
