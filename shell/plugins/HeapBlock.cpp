#include "shell/plugins/HeapBlock.h"

#include <dlfcn.h>
#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TAVO_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TAVO_SANITIZER_HEAP 1
#endif
#endif

#ifdef TAVO_SANITIZER_HEAP
// The sanitizer's allocator replaces malloc and knows its own blocks.
extern "C" int __sanitizer_get_ownership(const volatile void* p);
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* p);
#endif

namespace {

#ifndef TAVO_SANITIZER_HEAP
struct CMapping {
    uintptr_t nStart = 0;
    uintptr_t nEnd = 0;
};

// The mapping of /proc/self/maps that holds nAddress, when it is private,
// readable and writable and backed by no file (the heap or anonymous memory
// malloc took with mmap; a stack is named and refused).
bool FindAnonymousMapping(uintptr_t nAddress, CMapping& mapping) {
    std::FILE* f = std::fopen("/proc/self/maps", "re");
    if (f == nullptr)
        return false;
    bool bFound = false;
    char szLine[4096];
    while (!bFound && std::fgets(szLine, sizeof szLine, f) != nullptr) {
        unsigned long nStart = 0, nEnd = 0, nInode = 0;
        char szPerms[5] = {};
        int nPathAt = 0;
        if (std::sscanf(szLine, "%lx-%lx %4s %*s %*s %lu %n", &nStart, &nEnd, szPerms, &nInode,
                        &nPathAt) < 4)
            continue;
        if (nAddress < nStart || nAddress >= nEnd)
            continue;
        const char* pszPath = szLine + nPathAt;
        const bool bNoFile = nInode == 0 && (*pszPath == '\n' || *pszPath == '\0' ||
                                             std::strncmp(pszPath, "[heap]", 6) == 0);
        if (bNoFile && szPerms[0] == 'r' && szPerms[1] == 'w' && szPerms[3] == 'p') {
            mapping.nStart = nStart;
            mapping.nEnd = nEnd;
            bFound = true;
        }
        break;
    }
    std::fclose(f);
    return bFound;
}

// glibc's blocks are aligned to two words and follow a two-word header whose
// second word is the chunk's size with three flag bits; the chunk must lie in
// its mapping. The usable size, or 0 when p cannot be such a block.
size_t GlibcBlockSize(const void* p, const CMapping& mapping) {
    const uintptr_t nAddress = reinterpret_cast<uintptr_t>(p);
    constexpr uintptr_t kWord = sizeof(size_t);
    if (nAddress % (2 * kWord) != 0 || nAddress - mapping.nStart < 2 * kWord)
        return 0;
    size_t nHeader = 0;
    std::memcpy(&nHeader, reinterpret_cast<const void*>(nAddress - kWord), sizeof nHeader);
    const size_t nChunk = nHeader & ~static_cast<size_t>(7);
    if (nChunk < 4 * kWord || nChunk > mapping.nEnd - (nAddress - 2 * kWord))
        return 0;
    const size_t nUsable = malloc_usable_size(const_cast<void*>(p));
    return nUsable <= nChunk ? nUsable : 0;
}
#endif

} // namespace

size_t GetHeapBlockSize(const void* p) {
    if (p == nullptr)
        return 0;
    // Inside a loaded library or the program: its static data.
    Dl_info info;
    if (dladdr(p, &info) != 0)
        return 0;
#ifdef TAVO_SANITIZER_HEAP
    return __sanitizer_get_ownership(p) ? __sanitizer_get_allocated_size(p) : 0;
#else
    CMapping mapping;
    if (!FindAnonymousMapping(reinterpret_cast<uintptr_t>(p), mapping))
        return 0;
    // With glibc's allocator the block's own header says where it ends; an
    // allocator of another kind (one preloaded in its place) is taken at
    // its word once the block lies in anonymous memory.
    static const bool bGlibcHeaders = [] {
        void* pProbe = std::malloc(40);
        CMapping probe;
        const bool bOk = pProbe != nullptr &&
                         FindAnonymousMapping(reinterpret_cast<uintptr_t>(pProbe), probe) &&
                         GlibcBlockSize(pProbe, probe) != 0;
        std::free(pProbe);
        return bOk;
    }();
    return bGlibcHeaders ? GlibcBlockSize(p, mapping) : malloc_usable_size(const_cast<void*>(p));
#endif
}
