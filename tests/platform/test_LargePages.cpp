#include "platform/LargePages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/mman.h>

namespace {

// Whether the system has large pages to give on request at all.
bool HasLargePages() {
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string strLine;
    std::getline(in, strLine);
    return strLine.find("[always]") != std::string::npos ||
           strLine.find("[madvise]") != std::string::npos;
}

// Whether the mapping that holds p was advised to take large pages (the "hg"
// of its flags in /proc/self/smaps).
bool AdvisedForLargePages(const void* p) {
    std::ifstream in("/proc/self/smaps");
    const uintptr_t n = reinterpret_cast<uintptr_t>(p);
    bool bInside = false;
    for (std::string strLine; std::getline(in, strLine);) {
        uintptr_t nFrom = 0, nTo = 0;
        char chDash = 0;
        std::istringstream range(strLine);
        if (range >> std::hex >> nFrom >> chDash >> nTo && chDash == '-') {
            bInside = n >= nFrom && n < nTo;
            continue;
        }
        if (bInside && strLine.rfind("VmFlags:", 0) == 0)
            return (strLine + " ").find(" hg ") != std::string::npos;
    }
    return false;
}

// The advice covers the whole 2 MiB pages inside a block and nothing beyond
// them: not the block's unaligned ends, not its neighbours, nothing of a block
// that holds no whole page; and the bytes stay what they were.
TEST(LargePages, OnlyTheWholeLargePagesInsideABlockAreAdvised) {
    if (!HasLargePages())
        GTEST_SKIP() << "the system gives no large pages on request";
    const size_t anSizes[] = {1, 4095, (size_t(2) << 20) + 1, size_t(24) << 20};
    for (size_t nBytes : anSizes) {
        SCOPED_TRACE(nBytes);
        const size_t nMapped = nBytes + (size_t(8) << 20);
        void* pMap = mmap(nullptr, nMapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                          -1, 0);
        ASSERT_NE(pMap, MAP_FAILED);
        // 24 bytes past a small page: never on a large page's edge, so a block
        // of 2 MiB and a byte holds no whole one.
        uint8_t* p = static_cast<uint8_t*>(pMap) + (size_t(2) << 20) + 4096 + 24;
        p[nBytes - 1] = 0xA5;
        p[0] = 0x5A;
        platform::AdviseLargePages(p, nBytes);
        EXPECT_EQ(p[0], 0x5A);
        EXPECT_EQ(p[nBytes - 1], nBytes > 1 ? 0xA5 : 0x5A);
        const bool bWholePage = nBytes >= platform::kLargePageBlockBytes;
        EXPECT_EQ(AdvisedForLargePages(p + nBytes / 2), bWholePage);
        EXPECT_FALSE(AdvisedForLargePages(p));
        EXPECT_FALSE(AdvisedForLargePages(p + nBytes - 1));
        EXPECT_FALSE(AdvisedForLargePages(p - 4096));
        EXPECT_FALSE(AdvisedForLargePages(p + nBytes + 4096));
        std::memset(p, 0xC3, nBytes);
        EXPECT_EQ(p[nBytes - 1], 0xC3);
        munmap(pMap, nMapped);
    }
}

} // namespace
