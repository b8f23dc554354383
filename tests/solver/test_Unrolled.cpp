// Small systems run through variants of the kernels and of the evaluation
// whose loops the compiler unrolls. They must give exactly the bits of the
// general loops: same code, counters and concentrations on many systems.
#include "ChemSystem.h"
#include "Packed.h"
#include "Solve.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

using testzolv::CChemSystem;
using testzolv::RandomSystem;

namespace {

// The result of one Solve call; two of these are compared field by field, with the concentrations
// compared as raw bytes.
struct SOutcome {
    int code = 0, lf = 0, flagrep = 0;
    std::vector<double> conc;
};

// Runs Solve under a temporary value of the global g_nUnrollMax and puts the old one back, so a
// call does not change which loops later calls use. The tests pass 0 to force the general loops.
SOutcome SolveWith(int nUnrollMax, const CChemSystem& s, const double* gamma1) {
    zolv::SInput in = s.Input();
    in.pGamma1 = gamma1;
    in.pCharge = s.charge.data();
    SOutcome out;
    // Presetting every entry to -1 gives both runs the same bytes wherever Solve writes nothing,
    // so the later memcmp stays meaningful for failed systems too.
    out.conc.assign(s.Species(), -1.0);
    const int nSaved = zolv::g_nUnrollMax;
    zolv::g_nUnrollMax = nUnrollMax;
    out.code = zolv::Solve(in, out.conc.data(), nullptr, &out.lf, &out.flagrep);
    zolv::g_nUnrollMax = nSaved;
    return out;
}

TEST(Unrolled, SameResultsAsTheGeneralLoops) {
    std::mt19937 rng(2024);
    std::uniform_real_distribution<double> u(0, 1);
    int nConverged = 0, nFailed = 0;
    for (int it = 0; it < 4000; ++it) {
        const int n = 1 + static_cast<int>(rng() % 8);
        // At least as many species as components: n is 1 to 8 and m is n to n + 24.
        const int m = n + static_cast<int>(rng() % 25);
        CChemSystem s = RandomSystem(n, m, static_cast<unsigned>(rng()));
        // Carriers with negative coefficients, zero and negative totals, a
        // second phase and charges, so that every path of a call is taken.
        for (int j = n; j < m; ++j)
            if (u(rng) < 0.1)
                s.matrix[j * n + rng() % n] = -1;
        for (int i = 0; i < n; ++i) {
            // One draw decides between three cases: below 0.1 the total becomes 0, from 0.1 to 0.2
            // it changes sign and shrinks to a tenth (2 becomes -0.2), otherwise it stays.
            const double r = u(rng);
            if (r < 0.1)
                s.total[i] = 0;
            else if (r < 0.2)
                s.total[i] *= -0.1;
        }
        if (u(rng) < 0.2) {
            for (int j = 0; j < m; ++j)
                s.phase[j] = static_cast<int>(rng() % 2);
            s.weight[1] = 0.5 + u(rng);
        }
        for (double& z : s.charge)
            z = static_cast<double>(static_cast<int>(rng() % 5) - 2);
        const double gamma[2] = {0.7 + 0.3 * u(rng), 0.7 + 0.3 * u(rng)};
        const double* gamma1 = u(rng) < 0.3 ? gamma : nullptr;

        // Both runs draw the same start values for attempt 3.
        const std::uint32_t nRand = zolv::g_nRandNext;
        const SOutcome general = SolveWith(0, s, gamma1);
        zolv::g_nRandNext = nRand;
        // SolveWith has restored the global by now, so this passes the default limit and not the 0
        // of the first run.
        const SOutcome unrolled = SolveWith(zolv::g_nUnrollMax, s, gamma1);
        ASSERT_EQ(unrolled.code, general.code) << "system " << it;
        ASSERT_EQ(unrolled.lf, general.lf) << "system " << it;
        ASSERT_EQ(unrolled.flagrep, general.flagrep) << "system " << it;
        // Comparing bytes is stricter than ==: 0.0 and -0.0 count as different, while equal NaN
        // patterns count as the same.
        ASSERT_EQ(std::memcmp(unrolled.conc.data(), general.conc.data(),
                              sizeof(double) * general.conc.size()),
                  0)
            << "system " << it;
        (general.code >= 0 ? nConverged : nFailed) += 1;
    }
    // Both outcomes are well represented.
    EXPECT_GT(nConverged, 1000);
    EXPECT_GT(nFailed, 500);
}

TEST(Unrolled, KernelsGiveTheBitsOfTheGeneralLoops) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1, 1);
    const double eps = 1e-7;
    for (int n = 1; n <= 8; ++n) {
        for (int rep = 0; rep < 50; ++rep) {
            // S = G·Gᵀ, near-singular for some repetitions.
            std::vector<double> g(n * n);
            for (double& x : g)
                x = u(rng);
            // In every fifth repetition the last column nearly repeats the first, which makes G
            // and so S almost singular. With n = 1 both are the same column, so it is left out.
            if (rep % 5 == 0 && n > 1)
                for (int i = 0; i < n; ++i)
                    g[i * n + n - 1] = g[i * n] * (1 + 1e-9);
            // Only the lower triangle with its diagonal is stored: n = 3 needs 6 values, and k
            // never exceeds i in PackedPos.
            std::vector<double> s(n * (n + 1) / 2);
            for (int i = 0; i < n; ++i)
                for (int k = 0; k <= i; ++k) {
                    double sum = 0;
                    for (int t = 0; t < n; ++t)
                        sum += g[i * n + t] * g[k * n + t];
                    s[zolv::PackedPos(i, k)] = sum;
                }
            std::vector<double> x(n), y[2];
            for (double& v : x)
                v = u(rng);
            std::vector<double> factor[2], inverse[2];
            int ierFactor[2], ierInvert[2];
            // Variant 0 runs the general loops, variant 1 the default limit. FACTOR_PACKED and
            // INVERT_PACKED work in place, so each gets its own copy and s stays intact for
            // MULT_PACKED.
            for (int variant = 0; variant < 2; ++variant) {
                const int nSaved = zolv::g_nUnrollMax;
                if (variant == 0)
                    zolv::g_nUnrollMax = 0;
                factor[variant] = s;
                zolv::FACTOR_PACKED(factor[variant].data(), n, &eps, &ierFactor[variant]);
                inverse[variant] = s;
                zolv::INVERT_PACKED(inverse[variant].data(), n, &eps, &ierInvert[variant]);
                y[variant].assign(n, 0.0);
                zolv::MULT_PACKED(s.data(), x.data(), y[variant].data(), n);
                zolv::g_nUnrollMax = nSaved;
            }
            EXPECT_EQ(ierFactor[1], ierFactor[0]) << n;
            EXPECT_EQ(ierInvert[1], ierInvert[0]) << n;
            // The arrays are compared whatever the error codes say, so the values a kernel leaves
            // behind on a near-singular matrix have to agree as well.
            EXPECT_EQ(std::memcmp(factor[1].data(), factor[0].data(), sizeof(double) * s.size()), 0)
                << n;
            EXPECT_EQ(std::memcmp(inverse[1].data(), inverse[0].data(), sizeof(double) * s.size()),
                      0)
                << n;
            EXPECT_EQ(std::memcmp(y[1].data(), y[0].data(), sizeof(double) * n), 0) << n;
        }
    }
}

} // namespace
