// Death tests that cap the address space of their child process, so that an
// allocation beyond what the code under test should need fails there.
#pragma once

#include <cstddef>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace tavotest {

// A sanitizer reserves address space of its own, which defeats the cap.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

/// Caps this process's address space nSlackBytes above what it uses now.
/// False when the cap could not be set.
inline bool CapAddressSpace(size_t nSlackBytes) {
    long nPages = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld", &nPages) != 1)
            nPages = 0;
        std::fclose(f);
    }
    const rlim_t nCap = static_cast<rlim_t>(nPages) * sysconf(_SC_PAGESIZE) + nSlackBytes;
    const struct rlimit lim = {nCap, nCap};
    return setrlimit(RLIMIT_AS, &lim) == 0;
}

} // namespace tavotest
