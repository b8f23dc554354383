// A working set kept from point to point replays the basis of the last call
// where the decisions come out the same, and gives the bits of a fresh set
// at every call: random systems, totals that creep (the replay holds), jump
// (it falls back), turn zero or negative (pass 1 exchanges or refuses), and
// constants that change between calls (activity cycles).
#include "ChemSystem.h"
#include "Solve.h"
#include "Work.h"
#include "zolv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using testzolv::CChemSystem;
using testzolv::RandomSystem;

namespace {

// A random system with a hydroxide-like species (coefficient -1 of
// component 0), so that totals below zero have a species to exchange for.
CChemSystem SystemWithBase(int n, int m, unsigned seed) {
    CChemSystem s = RandomSystem(n, m - 1, seed);
    std::vector<double> row(static_cast<size_t>(n), 0.0);
    row[0] = -1;
    s.Add(row, -14);
    return s;
}

TEST(BasisMemo, KeptWorkGivesTheBitsOfAFreshOneAtEveryPoint) {
    std::mt19937 rng(20270102);
    std::uniform_real_distribution<double> creep(-1e-3, 1e-3), jump(-1.5, 1.5), unit(0, 1);
    long nReplayed = 0, nFellBack = 0;
    int nCalls = 0, nPass1 = 0;
    for (int nSystem = 0; nSystem < 40; ++nSystem) {
        const int n = 1 + nSystem % 6;
        const int m = n + 3 + static_cast<int>(rng() % 30);
        CChemSystem s = SystemWithBase(n, m, static_cast<unsigned>(rng()));
        const std::vector<double> aTotals0 = s.total;
        zolv::CWork kept;
        for (int p = 0; p < 60; ++p) {
            SCOPED_TRACE("system " + std::to_string(nSystem) + ", point " + std::to_string(p));
            const double u = unit(rng);
            for (size_t i = 0; i < s.total.size(); ++i) {
                if (u < 0.7)
                    s.total[i] *= 1 + creep(rng);
                else if (u < 0.85)
                    s.total[i] = aTotals0[i] * std::pow(10.0, jump(rng));
            }
            if (u >= 0.85 && u < 0.9)
                s.total[0] = 0;
            if (u >= 0.9 && u < 0.95) {
                s.total[0] = -0.5 * std::fabs(aTotals0[0]); // excess base: pass 1 exchanges
                ++nPass1;
            }
            if (u >= 0.95)
                s.lnK.back() += creep(rng); // the constants of another cycle
            std::vector<double> cFresh(s.Species(), -1.0), cKept(s.Species(), -1.0);
            std::uint32_t rFresh = 5u + p, rKept = 5u + p;
            zolv::SCounters kFresh, kKept;
            const int nFresh =
                zolv::SolveReentrant(s.Input(), cFresh.data(), nullptr, &rFresh, &kFresh);
            const int nKept =
                zolv::SolveReentrant(s.Input(), cKept.data(), nullptr, &rKept, &kKept, &kept);
            ASSERT_EQ(nKept, nFresh);
            EXPECT_EQ(kKept.nLf, kFresh.nLf);
            EXPECT_EQ(kKept.nFlagrep, kFresh.nFlagrep);
            EXPECT_EQ(kKept.nDraws, kFresh.nDraws);
            EXPECT_EQ(rKept, rFresh);
            EXPECT_EQ(std::memcmp(cKept.data(), cFresh.data(), sizeof(double) * cKept.size()), 0);
            ++nCalls;
            if (u >= 0.85 && u < 0.95)
                s.total = aTotals0; // back to ordinary totals
        }
        nReplayed += kept.memo.Replayed();
        nFellBack += kept.memo.FellBack();
    }
    // Both ways were taken often enough to be tested.
    EXPECT_GT(nReplayed, nCalls / 4);
    EXPECT_GT(nFellBack, nCalls / 20);
    EXPECT_GT(nPass1, 20);
}

// Points that cycle through more regimes of totals than there are kept bases,
// and then through fewer: a regime met again replays its own basis while it
// is kept, and every call gives the bits of a fresh working set.
TEST(BasisMemo, RegimesMetAgainReplayTheirOwnBasis) {
    CChemSystem s = SystemWithBase(6, 40, 99);
    const std::vector<double> aTotals0 = s.total;
    long nRegimes[2] = {zolv::CBasisMemo::kBases + 3, zolv::CBasisMemo::kBases - 2};
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> jump(-2, 2);
    for (const long nCycle : nRegimes) {
        zolv::CWork kept;
        std::vector<std::vector<double>> aRegimes;
        for (long r = 0; r < nCycle; ++r) {
            std::vector<double> t = aTotals0;
            for (double& x : t)
                x *= std::pow(10.0, jump(rng));
            aRegimes.push_back(t);
        }
        long nFellBackFirstRound = 0;
        const int nPoints = static_cast<int>(4 * nCycle);
        for (int p = 0; p < nPoints; ++p) {
            SCOPED_TRACE("cycle " + std::to_string(nCycle) + ", point " + std::to_string(p));
            s.total = aRegimes[static_cast<size_t>(p % nCycle)];
            std::vector<double> cFresh(s.Species(), -1.0), cKept(s.Species(), -1.0);
            std::uint32_t rFresh = 9, rKept = 9;
            zolv::SCounters kFresh, kKept;
            const int nFresh =
                zolv::SolveReentrant(s.Input(), cFresh.data(), nullptr, &rFresh, &kFresh);
            const int nKept =
                zolv::SolveReentrant(s.Input(), cKept.data(), nullptr, &rKept, &kKept, &kept);
            ASSERT_EQ(nKept, nFresh);
            EXPECT_EQ(kKept.nLf, kFresh.nLf);
            EXPECT_EQ(kKept.nFlagrep, kFresh.nFlagrep);
            EXPECT_EQ(rKept, rFresh);
            EXPECT_EQ(std::memcmp(cKept.data(), cFresh.data(), sizeof(double) * cKept.size()), 0);
            if (p + 1 == nCycle)
                nFellBackFirstRound = kept.memo.FellBack();
        }
        if (nCycle <= zolv::CBasisMemo::kBases) {
            // Several regimes needed bases of their own; once each has one,
            // no point falls back to the passes again.
            EXPECT_GE(nFellBackFirstRound, 3);
            EXPECT_EQ(kept.memo.FellBack(), nFellBackFirstRound);
        }
    }
}

// A basis chosen with exchanges in both passes replays: the totals of the
// same point again, and of one with a little more excess base.
TEST(BasisMemo, ABasisWithExchangesInBothPassesReplays) {
    CChemSystem s = SystemWithBase(3, 12, 5);
    s.total[0] = -0.5 * std::fabs(s.total[0]);
    zolv::CWork kept;
    std::vector<double> conc(s.Species());
    std::uint32_t nRand = 1;
    zolv::SCounters k;
    for (int p = 0; p < 3; ++p) {
        ASSERT_EQ(zolv::SolveReentrant(s.Input(), conc.data(), nullptr, &nRand, &k, &kept), 0);
        s.total[0] *= 1.001;
    }
    EXPECT_EQ(kept.memo.Replayed(), 2);
    EXPECT_EQ(kept.memo.FellBack(), 0);
}

// A fresh working set, and the library's BASISU, never keep a basis.
TEST(BasisMemo, IsOnlyKeptInAWorkKeptByTheCaller) {
    const CChemSystem s = SystemWithBase(3, 12, 7);
    zolv::CWork w;
    EXPECT_FALSE(w.memo.IsOn());
    std::vector<double> conc(s.Species());
    std::uint32_t nRand = 1;
    zolv::SCounters k;
    zolv::SolveReentrant(s.Input(), conc.data(), nullptr, &nRand, &k);
    zolv::SolveReentrant(s.Input(), conc.data(), nullptr, &nRand, &k, &w);
    EXPECT_TRUE(w.memo.IsOn());
    zolv::SolveReentrant(s.Input(), conc.data(), nullptr, &nRand, &k, &w);
    EXPECT_EQ(w.memo.Replayed(), 1);
}

} // namespace
