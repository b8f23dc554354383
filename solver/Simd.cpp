#include "Simd.h"

#include <atomic>

namespace zolv {

namespace {

std::atomic<int> g_nLevel{DetectSimdLevel()};

} // namespace

SimdLevel DetectSimdLevel() {
    // The check includes the system's support for the wide registers.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? SIMD_AVX2 : SIMD_SSE2;
}

SimdLevel GetSimdLevel() {
    return static_cast<SimdLevel>(g_nLevel.load(std::memory_order_relaxed));
}

void SetSimdLevel(SimdLevel nLevel) {
    g_nLevel.store(nLevel == SIMD_AVX2 ? DetectSimdLevel() : SIMD_SSE2, std::memory_order_relaxed);
}

} // namespace zolv
