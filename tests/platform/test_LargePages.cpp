#include "platform/LargePages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/mman.h>

namespace {

// The system's large-page mode, the bracketed word of its setting.
std::string LargePageMode() {
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string strLine;
    std::getline(in, strLine);
    const size_t a = strLine.find('['), b = strLine.find(']');
    return a == std::string::npos || b == std::string::npos ? std::string()
                                                           : strLine.substr(a + 1, b - a - 1);
}

// Kilobytes of large pages backing the mapping that holds p.
long LargePageKiB(const void* p) {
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
        if (bInside && strLine.rfind("AnonHugePages:", 0) == 0)
            return std::strtol(strLine.c_str() + 14, nullptr, 10);
    }
    return -1;
}

// Advice on blocks of any size and alignment leaves them the same blocks;
// one of many megabytes, where the system offers large pages on request, is
// backed by them once written.
TEST(LargePages, AdvisedBlocksKeepTheirBytesAndLargeOnesGetLargePages) {
    const size_t anSizes[] = {1, 4095, (size_t(2) << 20) + 1, size_t(24) << 20};
    for (size_t nBytes : anSizes) {
        SCOPED_TRACE(nBytes);
        const size_t nMapped = nBytes + (size_t(4) << 20);
        void* pMap = mmap(nullptr, nMapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                          -1, 0);
        ASSERT_NE(pMap, MAP_FAILED);
        uint8_t* p = static_cast<uint8_t*>(pMap) + 4096 + 24; // aligned to nothing in particular
        p[0] = 0x5A;
        platform::AdviseLargePages(p, nBytes);
        EXPECT_EQ(p[0], 0x5A);
        std::memset(p, 0xC3, nBytes);
        EXPECT_EQ(p[0], 0xC3);
        EXPECT_EQ(p[nBytes - 1], 0xC3);
        const std::string strMode = LargePageMode();
        if (nBytes >= platform::kLargePageBlockBytes &&
            (strMode == "madvise" || strMode == "always")) {
            EXPECT_GT(LargePageKiB(p + nBytes / 2), 0);
        }
        munmap(pMap, nMapped);
    }
}

} // namespace
