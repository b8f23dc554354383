// Recomputing the series of a calculation whose counts did not grow must not
// allocate: the counting operator new below sees every allocation of this
// test program while a count is open.
#include "GraphFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_bCounting{false};
std::atomic<long> g_nAllocations{0};

} // namespace

void* operator new(std::size_t n) {
    if (g_bCounting.load(std::memory_order_relaxed))
        g_nAllocations.fetch_add(1, std::memory_order_relaxed);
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
}

} // namespace
