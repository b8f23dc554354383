// Recomputing the series of a calculation whose counts did not grow must not
// allocate. The series buffers come from calloc, other memory from operator
// new: this test program replaces both, and counts every allocation while a
// count is open. (The sanitizers bring their own allocator, which must not be
// replaced: there the count is not taken.)
#include "GraphFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TAVO_COUNT_MALLOC 0
#else
#define TAVO_COUNT_MALLOC 1
#endif

namespace {

std::atomic<bool> g_bCounting{false};
std::atomic<long> g_nAllocations{0};

void Count() {
    if (g_bCounting.load(std::memory_order_relaxed))
        g_nAllocations.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

#if TAVO_COUNT_MALLOC
// The C library's own entry points, which the replacements below forward to.
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);

extern "C" void* malloc(std::size_t n) {
    Count();
    return __libc_malloc(n);
}

extern "C" void* calloc(std::size_t n, std::size_t nSize) {
    Count();
    return __libc_calloc(n, nSize);
}

extern "C" void* realloc(void* p, std::size_t n) {
    Count();
    return __libc_realloc(p, n);
}
#endif

void* operator new(std::size_t n) {
    Count();
    if (void* p = std::malloc(n == 0 ? 1 : n))
        return p;
    throw std::bad_alloc();
}

// operator new hands out malloc memory, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

class GraphAlloc : public testing::Test, public GraphFixture {};

TEST_F(GraphAlloc, RecomputingWithTheSameCountsAllocatesNothing) {
    Make(2, 6, 40);
    for (int p = 0; p < 40; ++p) {
        Plan(p, 0) = 0.01 * (p + 1), Plan(p, 1) = 0.005;
        for (int j = 0; j < 6; ++j)
            C(p, j) = 1e-3 / (j + 1);
    }
    for (int j = 0; j < 6; j += 2) {
        g.m_Log.m_Selected.Set(j, true);
        g.m_Frac.m_Selected.Set(j, true);
        g.m_Sum.m_Selected.Set(j, true);
    }
    g.m_Sum.m_aCoef[0] = 1;
    g.RecalcY(7);
    g.RecalcX(7);
    ASSERT_TRUE(g.m_Log.m_bYValid && g.m_Frac.m_bYValid && g.m_Sum.m_bYValid);

    g_nAllocations = 0;
    g_bCounting = true;
    g.RecalcY(7);
    g.RecalcX(7);
    g_bCounting = false;
    EXPECT_EQ(g_nAllocations.load(), 0);
    EXPECT_TRUE(g.m_Log.m_bYValid && g.m_Frac.m_bYValid && g.m_Sum.m_bYValid);

#if TAVO_COUNT_MALLOC
    // The count does see the series buffers: more points grow all six.
    sys.Resize(2, 6, 400);
    g_nAllocations = 0;
    g_bCounting = true;
    g.AllocSeries();
    g_bCounting = false;
    EXPECT_EQ(g_nAllocations.load(), 6);
#endif
}

} // namespace
