// The evaluation from the non-zero terms of the working matrix gives the bits
// of the dense loops: single evaluations at random points (finite or not),
// and whole calls with their counters, at both vector widths.
#include "ChemSystem.h"
#include "Simd.h"
#include "Solve.h"
#include "SparseTerms.h"
#include "Work.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using testzolv::CChemSystem;
using testzolv::RandomSystem;

namespace {

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), sizeof(double) * a.size()) == 0;
}

// Sets the way of the evaluation for a scope.
struct CSparseWay {
    explicit CSparseWay(bool b) : m_bSaved(zolv::g_bSparseTerms) { zolv::g_bSparseTerms = b; }
    ~CSparseWay() { zolv::g_bSparseTerms = m_bSaved; }
    bool m_bSaved;
};

struct CLevel {
    explicit CLevel(zolv::SimdLevel n) { zolv::SetSimdLevel(n); }
    ~CLevel() { zolv::SetSimdLevel(zolv::DetectSimdLevel()); }
};

// Sizes whose working matrices are sparse enough for the terms, up to the
// program's limits.
const struct {
    int n, m;
} kSizes[] = {{16, 200}, {20, 300}, {29, 400}, {33, 517}, {40, 960}};

struct SEvaluation {
    bool bFinite = false;
    double resMax = 0;
    std::vector<double> conc, r, j;
};

SEvaluation EvaluateOnce(zolv::CWork& w, bool bSparse) {
    const CSparseWay way(bSparse);
    SEvaluation out;
    out.conc.assign(static_cast<std::size_t>(w.nSpecies), -1.0);
    out.bFinite = zolv::Evaluate(w, out.conc.data(), &out.resMax);
    const std::size_t n = static_cast<std::size_t>(w.nComp);
    out.r.assign(w.pR, w.pR + n);
    out.j.assign(w.pJ, w.pJ + n * (n + 1) / 2);
    return out;
}

TEST(SparseTerms, EvaluationGivesTheBitsOfTheDenseLoops) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> l(-25, 2);
    int nSparse = 0;
    for (const auto& size : kSizes) {
        const CChemSystem s = RandomSystem(size.n, size.m, static_cast<unsigned>(rng()));
        zolv::CWork w;
        ASSERT_TRUE(w.Allocate(size.n, size.m, size.m));
        int nLf = 0, nFlagrep = 0;
        ASSERT_EQ(zolv::Prepare(w, s.Input(), &nLf, &nFlagrep), 0);
        nSparse += w.pSparse->IsOn() ? 1 : 0;
        const std::string strWhat = std::to_string(size.n) + "×" + std::to_string(size.m);
        for (int rep = 0; rep < 8; ++rep) {
            for (int i = 0; i < size.n; ++i)
                w.pL[i] = l(rng);
            // Overflowing exponents (reset concentrations) and a value that
            // is not finite, which the dense loops spread to every species.
            if (rep == 6)
                w.pL[0] = 800;
            if (rep == 7)
                w.pL[size.n / 2] = std::numeric_limits<double>::quiet_NaN();
            for (const zolv::SimdLevel level : {zolv::SIMD_SSE2, zolv::DetectSimdLevel()}) {
                const CLevel set(level);
                const SEvaluation dense = EvaluateOnce(w, false);
                const SEvaluation sparse = EvaluateOnce(w, true);
                EXPECT_EQ(dense.bFinite, sparse.bFinite) << strWhat << " rep " << rep;
                EXPECT_TRUE(SameBits(dense.conc, sparse.conc)) << strWhat << " rep " << rep;
                if (dense.bFinite) {
                    // The residuals and the Jacobian are used only then.
                    EXPECT_TRUE(SameBits(dense.r, sparse.r)) << strWhat << " rep " << rep;
                    EXPECT_TRUE(SameBits(dense.j, sparse.j)) << strWhat << " rep " << rep;
                    EXPECT_EQ(std::memcmp(&dense.resMax, &sparse.resMax, sizeof(double)), 0)
                        << strWhat << " rep " << rep;
                }
            }
        }
    }
    // The comparison means something only where the terms were taken.
    EXPECT_EQ(nSparse, static_cast<int>(std::size(kSizes)));
}

// A coefficient so large that its products with a concentration overflow,
// and those with zeros of the matrix are NaN in the dense loops: not finite
// either way.
TEST(SparseTerms, OverflowingProductsAreNotFiniteEitherWay) {
    CChemSystem s = RandomSystem(20, 300, 11);
    zolv::CWork w;
    ASSERT_TRUE(w.Allocate(20, 300, 300));
    int nLf = 0, nFlagrep = 0;
    ASSERT_EQ(zolv::Prepare(w, s.Input(), &nLf, &nFlagrep), 0);
    ASSERT_TRUE(w.pSparse->IsOn());
    for (int i = 0; i < 20; ++i)
        w.pL[i] = 0;
    std::size_t nAt = 0;
    while (nAt < 300 && w.pAT[nAt] == 0)
        ++nAt;
    ASSERT_LT(nAt, 300u);
    w.pAT[nAt] = 1e308;
    w.pB[nAt] = std::log(50.0); // a concentration of 50 at these ln values
    w.pSparse->Build(w, w.sparseScratch);
    ASSERT_TRUE(w.pSparse->IsOn());
    const SEvaluation dense = EvaluateOnce(w, false);
    const SEvaluation sparse = EvaluateOnce(w, true);
    EXPECT_FALSE(dense.bFinite);
    EXPECT_FALSE(sparse.bFinite);
    EXPECT_TRUE(SameBits(dense.conc, sparse.conc));
}

// Whole calls on one kept work, point after point as a run makes them:
// code, counters, draws, concentrations and the generator agree.
TEST(SparseTerms, WholeCallsGiveTheBitsOfTheDenseLoops) {
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> u(0, 1);
    int nCalls = 0;
    for (const auto& size : kSizes) {
        CChemSystem s = RandomSystem(size.n, size.m, static_cast<unsigned>(rng()));
        for (int jj = size.n; jj < size.m; ++jj)
            if (u(rng) < 0.05)
                s.matrix[static_cast<std::size_t>(jj) * size.n + rng() % size.n] = -1;
        for (double& z : s.charge)
            z = static_cast<double>(static_cast<int>(rng() % 5) - 2);
        const std::vector<double> total0 = s.total;
        zolv::CWork work[2];
        int nSparseCalls = 0;
        std::uint32_t rand[2] = {0x2468ACEu, 0x2468ACEu};
        for (int p = 0; p < 6; ++p) {
            for (std::size_t i = 0; i < s.total.size(); ++i)
                s.total[i] = total0[i] * (p % 3 == 2 && u(rng) < 0.1 ? -0.1 : 1 + 0.3 * p);
            const double gamma[2] = {0.7 + 0.05 * p, 1.0};
            zolv::SInput in = s.Input();
            in.pCharge = s.charge.data();
            in.pGamma1 = p % 2 == 0 ? gamma : nullptr;
            std::vector<double> conc[2];
            zolv::SCounters counters[2];
            int code[2];
            for (int way = 0; way < 2; ++way) {
                const CSparseWay set(way == 1);
                conc[way].assign(static_cast<std::size_t>(size.m), -1.0);
                code[way] = zolv::SolveReentrant(in, conc[way].data(), nullptr, &rand[way],
                                                 &counters[way], &work[way]);
            }
            const std::string strWhat =
                std::to_string(size.n) + "×" + std::to_string(size.m) + " point " +
                std::to_string(p);
            EXPECT_EQ(code[0], code[1]) << strWhat;
            EXPECT_EQ(counters[0].nLf, counters[1].nLf) << strWhat;
            EXPECT_EQ(counters[0].nFlagrep, counters[1].nFlagrep) << strWhat;
            EXPECT_EQ(counters[0].nDraws, counters[1].nDraws) << strWhat;
            EXPECT_EQ(rand[0], rand[1]) << strWhat;
            EXPECT_TRUE(SameBits(conc[0], conc[1])) << strWhat;
            ++nCalls;
            nSparseCalls += work[1].pSparse->IsOn() ? 1 : 0;
        }
        EXPECT_GT(nSparseCalls, 0) << size.n << "×" << size.m;
    }
    EXPECT_EQ(nCalls, 6 * static_cast<int>(std::size(kSizes)));
}

} // namespace
