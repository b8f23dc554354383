// The AVX2 path of the evaluation and of the basis exchange gives the bits of
// the two-lane path: single evaluations, whole calls and their counters, on
// random systems up to the program's limits of 40 × 960.
#include "ChemSystem.h"
#include "Exchange.h"
#include "Simd.h"
#include "Solve.h"
#include "Work.h"
#include "zolv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

using testzolv::CChemSystem;
using testzolv::RandomSystem;

namespace {

// Sets a level for the scope of a test and restores the detected one.
struct CLevel {
    // Restoring in the destructor also covers a failed ASSERT, which returns from the test early.
    // Scopes do not nest: the end of an inner one selects the detected level, not that of the
    // outer scope.
    explicit CLevel(zolv::SimdLevel n) { zolv::SetSimdLevel(n); }
    ~CLevel() { zolv::SetSimdLevel(zolv::DetectSimdLevel()); }
};

// Stricter than ==, since 0.0 and -0.0 differ, yet usable on results that are not finite, because
// a NaN equals itself when its bits agree.
bool SameBits(const double* a, const double* b, std::size_t n) {
    return std::memcmp(a, b, sizeof(double) * n) == 0;
}

class SimdTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without AVX2 the level would stay at the lower one, and each test would compare that
        // path with itself and pass. Skipping in SetUp keeps the test body from running.
        if (zolv::DetectSimdLevel() != zolv::SIMD_AVX2)
            GTEST_SKIP() << "this processor has no AVX2";
    }
};

// The sizes: small (the unrolled variants' neighbours), odd paddings, and the
// largest system.
const struct {
    // n is the number of components and m of all species, components included, so m must exceed n.
    // Sizes such as 33 and 517 leave one element over after groups of four.
    int n, m;
} kSizes[] = {{1, 17},   {3, 24},   {5, 33},   {7, 40},  {8, 100},
              {13, 131}, {20, 300}, {33, 517}, {40, 960}};

TEST_F(SimdTest, EvaluationGivesTheSameBits) {
    std::mt19937 rng(99);
    std::uniform_real_distribution<double> l(-20, 1);
    for (const auto& size : kSizes) {
        const CChemSystem s = RandomSystem(size.n, size.m, static_cast<unsigned>(rng()));
        zolv::CWork w;
        ASSERT_TRUE(w.Allocate(size.n, size.m, size.m));
        int nLf = 0, nFlagrep = 0;
        ASSERT_EQ(zolv::Prepare(w, s.Input(), &nLf, &nFlagrep), 0);
        const std::size_t n = static_cast<std::size_t>(size.n),
                          m = static_cast<std::size_t>(size.m);
        for (int rep = 0; rep < 5; ++rep) {
            // The point is drawn before the loop over levels, so both paths evaluate the same one.
            for (std::size_t i = 0; i < n; ++i)
                w.pL[i] = l(rng);
            // The level itself is the index, which relies on SIMD_SSE2 and SIMD_AVX2 being 0 and
            // 1.
            std::vector<double> conc[2], r[2], j[2];
            double resMax[2] = {0, 0};
            bool bFinite[2];
            for (const zolv::SimdLevel level : {zolv::SIMD_SSE2, zolv::SIMD_AVX2}) {
                const CLevel set(level);
                conc[level].assign(m, -1.0);
                bFinite[level] = zolv::Evaluate(w, conc[level].data(), &resMax[level]);
                // Evaluate leaves these results in the working set, where the next level
                // overwrites them; hence the copies.
                r[level].assign(w.pR, w.pR + n);
                // The matrix is a packed triangle: for n = 40 it has 820 entries.
                j[level].assign(w.pJ, w.pJ + n * (n + 1) / 2);
            }
            EXPECT_EQ(bFinite[0], bFinite[1]);
            EXPECT_TRUE(SameBits(conc[0].data(), conc[1].data(), m)) << size.n << "×" << size.m;
            EXPECT_TRUE(SameBits(r[0].data(), r[1].data(), n)) << size.n << "×" << size.m;
            EXPECT_TRUE(SameBits(j[0].data(), j[1].data(), j[0].size())) << size.n << "×" << size.m;
            EXPECT_TRUE(SameBits(&resMax[0], &resMax[1], 1)) << size.n << "×" << size.m;
        }
    }
}

// Whole calls, from the same generator state: code, counters, draws and
// concentrations agree, and so do the generators afterwards.
TEST_F(SimdTest, WholeCallsGiveTheSameBits) {
    std::mt19937 rng(2026);
    std::uniform_real_distribution<double> u(0, 1);
    int nCalls = 0;
    for (int rep = 0; rep < 6; ++rep) {
        for (const auto& size : kSizes) {
            CChemSystem s = RandomSystem(size.n, size.m, static_cast<unsigned>(rng()));
            // Negative totals and carriers, so that pass 1 exchanges too.
            for (int jj = size.n; jj < size.m; ++jj)
                if (u(rng) < 0.05)
                    s.matrix[static_cast<std::size_t>(jj) * size.n + rng() % size.n] = -1;
            for (double& t : s.total)
                if (u(rng) < 0.1)
                    t *= -0.1;
            for (double& z : s.charge)
                z = static_cast<double>(static_cast<int>(rng() % 5) - 2);
            const double gamma[2] = {0.8, 1.0};
            // Taken after the changes to matrix and totals, so that the call sees them.
            zolv::SInput in = s.Input();
            in.pCharge = s.charge.data();
            // Even repetitions pass the activity factors and odd ones null, so both ways through
            // the preparation are compared.
            in.pGamma1 = rep % 2 == 0 ? gamma : nullptr;
            std::vector<double> conc[2];
            zolv::SCounters counters[2];
            int code[2];
            // Equal seeds for the two levels, but new ones in each repetition.
            std::uint32_t rand[2] = {0x1234567u + static_cast<unsigned>(rep),
                                     0x1234567u + static_cast<unsigned>(rep)};
            for (const zolv::SimdLevel level : {zolv::SIMD_SSE2, zolv::SIMD_AVX2}) {
                const CLevel set(level);
                conc[level].assign(static_cast<std::size_t>(size.m), -1.0);
                code[level] = zolv::SolveReentrant(in, conc[level].data(), nullptr, &rand[level],
                                                   &counters[level]);
            }
            const std::string strWhat = std::to_string(size.n) + "×" + std::to_string(size.m);
            EXPECT_EQ(code[0], code[1]) << strWhat;
            EXPECT_EQ(counters[0].nLf, counters[1].nLf) << strWhat;
            EXPECT_EQ(counters[0].nFlagrep, counters[1].nFlagrep) << strWhat;
            EXPECT_EQ(counters[0].nDraws, counters[1].nDraws) << strWhat;
            EXPECT_EQ(rand[0], rand[1]) << strWhat;
            EXPECT_TRUE(SameBits(conc[0].data(), conc[1].data(), conc[0].size())) << strWhat;
            ++nCalls;
        }
    }
    // All 6 · 9 = 54 calls must have been compared.
    EXPECT_EQ(nCalls, 6 * static_cast<int>(std::size(kSizes)));
}

TEST_F(SimdTest, ExchangeGivesTheSameBits) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> v(-3, 3);
    for (const auto& size : kSizes) {
        const std::size_t n = static_cast<std::size_t>(size.n),
                          m = static_cast<std::size_t>(size.m);
        std::vector<double> a(m * n), b(m), b2(m), x(n);
        // About a third of the entries are zero and a seventh of the rest are at most 3e-6 in
        // size, so zero factors and tiny values occur along with ordinary ones.
        for (double& e : a)
            e = rng() % 3 == 0 ? 0.0 : v(rng) * (rng() % 7 == 0 ? 1e-6 : 1.0);
        for (double& e : b)
            e = v(rng);
        b2 = b;
        for (double& e : x)
            e = v(rng);
        const int k = static_cast<int>(rng() % n);
        // j lies between n and m - 1, past the rows of the components.
        int j = static_cast<int>(n + rng() % (m - n));
        // The random entry may be zero, and a zero pivot makes an exchange impossible; 1.5 ensures
        // that one takes place.
        a[static_cast<std::size_t>(j) * n + k] = 1.5;
        const std::vector<int> phase(m, 0);
        const double weight[2] = {1, 1};
        std::vector<double> out[2][4];
        for (const zolv::SimdLevel level : {zolv::SIMD_SSE2, zolv::SIMD_AVX2}) {
            const CLevel set(level);
            // Each level works on fresh copies, since the exchange changes its arrays in place.
            std::vector<double> aa = a, bb = b, bb2 = b2, xx = x, row(n);
            zolv::Exchange(aa.data(), row.data(), bb.data(), bb2.data(), xx.data(), weight,
                           phase.data(), size.n, size.m, k, j);
            out[level][0] = aa;
            out[level][1] = bb;
            out[level][2] = bb2;
            out[level][3] = xx;
        }
        for (int q = 0; q < 4; ++q)
            EXPECT_TRUE(SameBits(out[0][q].data(), out[1][q].data(), out[0][q].size()))
                << size.n << "×" << size.m << " array " << q;
        // Two paths that both returned at once would agree as well, so the matrix must differ from
        // its input.
        EXPECT_NE(out[0][0], a) << "the exchange changed nothing";
    }
}

// Outside the fixture, so it runs on every processor. Starting from SSE2 makes the second request
// a real change where AVX2 exists; elsewhere the level must stay at nBest. Either way the test
// ends at the detected level.
TEST(SimdLevel, ALevelTheProcessorLacksIsNeverTaken) {
    const zolv::SimdLevel nBest = zolv::DetectSimdLevel();
    zolv::SetSimdLevel(zolv::SIMD_SSE2);
    EXPECT_EQ(zolv::GetSimdLevel(), zolv::SIMD_SSE2);
    zolv::SetSimdLevel(zolv::SIMD_AVX2);
    EXPECT_EQ(zolv::GetSimdLevel(), nBest);
}

} // namespace
