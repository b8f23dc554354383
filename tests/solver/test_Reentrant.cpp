// The re-entrant entry the calculation run uses: the call of BASISU with its
// counters returned and its own generator, safe on several threads at once.
#include "ChemSystem.h"
#include "Solve.h"
#include "Work.h"
#include "platform/Event.h"
#include "zolv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

using testzolv::CChemSystem;
using testzolv::RandomSystem;

namespace {

// {A, B; B^-1, A_3B_2} at nanomolar totals: the first three starts use up
// their steps, the fourth draws two values.
CChemSystem FourthStartSystem() {
    CChemSystem s({9.3100751153951339e-08, 1.2498445836196158e-08});
    s.Add({0, -1}, -9.6686422521710735);
    s.Add({3, 2}, 2.060761698971703);
    return s;
}

TEST(Reentrant, IsTheCallOfBasisuWithItsCountersReturned) {
    std::mt19937 rng(11);
    std::vector<CChemSystem> systems{FourthStartSystem()};
    // Component counts run through 1 to 9 while the species grow from 12 to 285.
    for (int i = 0; i < 40; ++i)
        systems.push_back(RandomSystem(1 + i % 9, 12 + 7 * i, static_cast<unsigned>(rng())));
    bool bDrew = false;
    for (const CChemSystem& s : systems) {
        const zolv::SInput in = s.Input();
        // The state before the call is kept so that the second solver can start from the same one.
        const std::uint32_t nBefore = zolv::g_nRandNext;
        std::vector<double> c1(s.Species(), -1.0), c2(s.Species(), -1.0);
        int nLf = -7, nFlagrep = -7;
        const int nCode = zolv::Solve(in, c1.data(), nullptr, &nLf, &nFlagrep);
        const std::uint32_t nAfter = zolv::g_nRandNext;

        // Rewinding the library's generator gives the check further down a known value: if
        // SolveReentrant drew from it, it would no longer equal nBefore.
        zolv::g_nRandNext = nBefore;
        std::uint32_t nRand = nBefore;
        zolv::SCounters counters;
        EXPECT_EQ(zolv::SolveReentrant(in, c2.data(), nullptr, &nRand, &counters), nCode);
        EXPECT_EQ(counters.nLf, nLf);
        EXPECT_EQ(counters.nFlagrep, nFlagrep);
        EXPECT_EQ(nRand, nAfter);
        // A call that draws takes one value per component, and a call that does not leaves the
        // state as it was; a moved state therefore stands for nComp draws.
        EXPECT_EQ(counters.nDraws, nAfter != nBefore ? s.nComp : 0);
        EXPECT_EQ(zolv::g_nRandNext, nBefore) << "the library's generator was used";
        EXPECT_EQ(std::memcmp(c1.data(), c2.data(), sizeof(double) * c1.size()), 0);
        bDrew = bDrew || counters.nDraws > 0;
        // The state goes back to where Solve left it, so the next system continues the sequence
        // instead of repeating it.
        zolv::g_nRandNext = nAfter;
    }
    // Guards against a set of systems that all converge early, which would leave the comparison of
    // draws empty.
    EXPECT_TRUE(bDrew) << "no system reached the fourth start";
}

// One working set kept over calls of systems of changing and repeated sizes,
// failing ones among them, gives the bits of a fresh set every time.
TEST(Reentrant, KeptWorkingSetGivesTheBitsOfAFreshOne) {
    std::mt19937 rng(23);
    zolv::CWork kept;
    int nKept = 0;
    for (int i = 0; i < 60; ++i) {
        // n is 1, 8 or 15, so that neighbouring calls sometimes share a size and sometimes force
        // the kept set to change.
        const int n = 1 + static_cast<int>(rng() % 3) * 7;
        CChemSystem s = i % 10 == 0 ? FourthStartSystem()
                                    : RandomSystem(n, n + 20, static_cast<unsigned>(rng()));
        if (i % 7 == 3)
            s.total[0] = 0; // rejected before the first evaluation
        if (i % 5 == 4)
            s.lnK.back() = 800; // an evaluation that is not finite
        std::vector<double> cFresh(s.Species(), -1.0), cKept(s.Species(), -1.0);
        // Both runs get equal seeds; otherwise a system reaching the random start would differ for
        // a reason unrelated to the working set.
        std::uint32_t rFresh = 77u + i, rKept = 77u + i;
        zolv::SCounters kFresh, kKept;
        // Has to be read before the call with kept, which may resize the set; afterwards the sizes
        // no longer tell whether the old arrays could be reused.
        const bool bSameSize = kept.nComp == s.nComp && kept.nSpecies == s.Species();
        const int nFresh =
            zolv::SolveReentrant(s.Input(), cFresh.data(), nullptr, &rFresh, &kFresh);
        EXPECT_EQ(zolv::SolveReentrant(s.Input(), cKept.data(), nullptr, &rKept, &kKept, &kept),
                  nFresh)
            << i;
        EXPECT_EQ(kKept.nLf, kFresh.nLf) << i;
        EXPECT_EQ(kKept.nFlagrep, kFresh.nFlagrep) << i;
        EXPECT_EQ(kKept.nDraws, kFresh.nDraws) << i;
        EXPECT_EQ(rKept, rFresh) << i;
        // Comparing bytes also tells 0.0 from -0.0, which == would not.
        EXPECT_EQ(std::memcmp(cKept.data(), cFresh.data(), sizeof(double) * cKept.size()), 0) << i;
        nKept += bSameSize;
    }
    // Reuse at an unchanged size is where stale contents could leak into a result, so more than 10
    // of the 60 calls must have met it.
    EXPECT_GT(nKept, 10) << "the set was seldom kept";
}

TEST(Reentrant, LeavesTheExportedCountersAlone) {
    const CChemSystem s = RandomSystem(4, 30, 3);
    std::vector<double> conc;
    ASSERT_EQ(s.Solve(conc), ZOLV_OK);
    // The expected counters come from the exported call and are copied before the variables are
    // overwritten.
    const int nLf = lf, nFlagrep = flagrep;
    // Negative marks are values no counter takes, so any write by the re-entrant call would show.
    lf = -5;
    flagrep = -6;
    std::uint32_t nRand = 1;
    zolv::SCounters counters;
    EXPECT_EQ(zolv::SolveReentrant(s.Input(), conc.data(), nullptr, &nRand, &counters), ZOLV_OK);
    EXPECT_EQ(counters.nLf, nLf);
    EXPECT_EQ(counters.nFlagrep, nFlagrep);
    EXPECT_EQ(lf, -5);
    EXPECT_EQ(flagrep, -6);
}

// Calls on eight threads at once give what the same calls give one by one;
// a set stop event cancels each.
TEST(Reentrant, CallsOnSeveralThreadsAtOnceShareNothing) {
    std::vector<CChemSystem> systems;
    for (int i = 0; i < 8; ++i)
        systems.push_back(i % 4 == 0 ? FourthStartSystem()
                                     : RandomSystem(3 + i, 40 + 30 * i, 100u + i));
    struct SOut {
        int nCode = 0;
        zolv::SCounters counters;
        std::uint32_t nRand = 0;
        std::vector<double> conc;
    };
    // Each run has its own output and generator state and only reads the shared systems. The state
    // passes from one repetition to the next, so the final nRand depends on all 20 calls, while
    // code and counters are those of the last. The repetitions also give the threads time to
    // overlap.
    auto solve = [&](int i, const void* hStop) {
        SOut o;
        o.nRand = 42u + static_cast<unsigned>(i);
        o.conc.assign(systems[i].Species(), 0.0);
        for (int rep = 0; rep < 20; ++rep)
            o.nCode = zolv::SolveReentrant(systems[i].Input(), o.conc.data(), hStop, &o.nRand,
                                           &o.counters);
        return o;
    };
    std::vector<SOut> one(8), many(8);
    for (int i = 0; i < 8; ++i)
        one[i] = solve(i, nullptr);
    std::vector<std::thread> threads;
    // i is captured by value because the loop goes on changing it while the thread runs. The
    // vectors can be captured by reference: they outlive the join, and each thread writes its own
    // element of many.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] { many[i] = solve(i, nullptr); });
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(many[i].nCode, one[i].nCode) << i;
        EXPECT_EQ(many[i].counters.nLf, one[i].counters.nLf) << i;
        EXPECT_EQ(many[i].counters.nFlagrep, one[i].counters.nFlagrep) << i;
        EXPECT_EQ(many[i].nRand, one[i].nRand) << i;
        EXPECT_EQ(many[i].conc, one[i].conc) << i;
    }

    platform::CEvent stop(true);
    // Only joined threads may be dropped here; destroying a joinable std::thread ends the program.
    threads.clear();
    // One event serves all eight calls, and many is overwritten, so the comparison with one has to
    // come first.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] { many[i] = solve(i, &stop); });
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(many[i].nCode, ZOLV_CANCELLED) << i;
}

} // namespace
