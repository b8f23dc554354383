#include "ChemSystem.h"
#include "Solve.h"
#include "platform/Event.h"
#include "zolv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

using testzolv::CChemSystem;
using testzolv::kLn10;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
const double kLnStart = -7 * 2.3; // start of a slot with a (near) zero total

TEST(Basisu, ZeroTotalNoCarrierFailsAtOnce) {
    CChemSystem s({0.0, 0.1});
    s.Add({1, 1}, 2.0);
    std::vector<double> conc;
    lf = 77;
    flagrep = 77;
    EXPECT_EQ(s.Solve(conc), ZOLV_NO_BASIS);
    EXPECT_EQ(conc, std::vector<double>(3, -1.0)); // untouched
    EXPECT_EQ(flagrep, 0);
    EXPECT_EQ(lf, 1);
}

TEST(Basisu, NegativeTotalIsCarriedByExchange) {
    // 0.01 M NaOH: H total -0.01, carried by OH.
    CChemSystem s({-0.01, 0.01});
    const int oh = s.Add({-1, 0}, -14.0);
    std::vector<double> conc;
    ASSERT_EQ(s.Solve(conc), 0);
    EXPECT_NEAR(conc[oh], 0.01, 1e-9);
    EXPECT_NEAR(-std::log10(conc[0]), 12.0, 1e-4);
    EXPECT_LT(s.MassBalanceError(conc), 1e-7);
}

TEST(Basisu, StopAlreadySetCancelsAfterTheFirstEvaluation) {
    // The second total is above 55: its start concentration counts as 0.1.
    CChemSystem s({0.01, 100.0});
    s.Add({1, 1}, -3.0);
    platform::CEvent stop(true);
    std::vector<double> conc;
    EXPECT_EQ(s.Solve(conc, &stop), ZOLV_CANCELLED);
    EXPECT_EQ(lf, 1);
    EXPECT_EQ(flagrep, 0);
    const double l0 = std::log(0.01), l1 = std::log(100.0);
    EXPECT_DOUBLE_EQ(conc[0], std::exp(l0));
    EXPECT_EQ(conc[1], 0.1);
    EXPECT_DOUBLE_EQ(conc[2], std::exp(s.lnK[2] + l0 + l1));
}

TEST(Basisu, ZeroTotalStartsAtSevenTimesMinus2point3) {
    // Water at H total 0: the first evaluation is at L = -7 × 2.3 in binary64
    // (bit pattern C030199999999999), which is not the double nearest -16.1.
    CChemSystem s({0.0});
    s.Add({-1}, -14.0);
    platform::CEvent stop(true);
    std::vector<double> conc;
    ASSERT_EQ(s.Solve(conc, &stop), ZOLV_CANCELLED);
    double start = 0;
    const unsigned long long bits = 0xC030199999999999ull;
    std::memcpy(&start, &bits, sizeof start);
    EXPECT_EQ(conc[0], std::exp(start));
    EXPECT_NE(conc[0], std::exp(-16.1));
    EXPECT_EQ(conc[1], std::exp(s.lnK[1] - start));
}

TEST(Basisu, AttemptZeroStartsBelow1e8AtTheFixedValue) {
    // The first evaluation, ended by the stop event, shows the start.
    const struct {
        double total;
        double start;
    } cases[] = {
        {1e-8, std::log(1e-8)},
        {0.99e-8, kLnStart},
        {0.0, kLnStart},
        {0.5, std::log(0.5)},
    };
    for (const auto& c : cases) {
        CChemSystem s({c.total});
        s.Add({-1}, -14.0); // carries a zero total
        platform::CEvent stop(true);
        std::vector<double> conc;
        ASSERT_EQ(s.Solve(conc, &stop), ZOLV_CANCELLED) << c.total;
        EXPECT_EQ(conc[0], std::exp(c.start)) << c.total;
    }
}

// 40 slots whose totals lie ~100 ln units below the start: every attempt uses
// up its steps (about 200 evaluations of a 40 × 1000 system).
CChemSystem SlowSystem() {
    const int n = 40;
    CChemSystem s(std::vector<double>(n, std::exp(kLnStart - 100)));
    for (int j = n; j < 1000; ++j) {
        std::vector<double> row(n, 0.0);
        row[j % n] = 1;
        row[(j / n) % n] += 1;
        s.Add(row, -400.0);
    }
    return s;
}

TEST(Basisu, StopFromAnotherThreadCancelsWhileIterating) {
    const CChemSystem s = SlowSystem();
    std::vector<double> conc;
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(s.Solve(conc), ZOLV_STEPS);
    const auto full = std::chrono::steady_clock::now() - t0;
    ASSERT_EQ(flagrep, 4);
    const int nFullSteps = 50 * flagrep + lf;

    // The stop comes a twentieth of the way in. A loaded machine may wake the
    // signaller only after the solve has ended, so that is tried again; the
    // last try sets the event from the other thread before the call.
    int code = ZOLV_STEPS;
    for (int nTry = 0; nTry < 4 && code != ZOLV_CANCELLED; ++nTry) {
        platform::CEvent stop(false);
        const bool bBefore = nTry == 3;
        std::thread signaller([&] {
            if (!bBefore)
                std::this_thread::sleep_for(full / 20);
            stop.Set();
        });
        if (bBefore)
            signaller.join();
        code = s.Solve(conc, &stop);
        if (signaller.joinable())
            signaller.join();
        if (code != ZOLV_CANCELLED) {
            ASSERT_EQ(code, ZOLV_STEPS) << "a solve the stop missed ends as without it";
        }
    }
    EXPECT_EQ(code, ZOLV_CANCELLED);
    EXPECT_LT(50 * flagrep + lf, nFullSteps);
    for (double c : conc)
        EXPECT_TRUE(std::isfinite(c));
}

TEST(Basisu, ActivityCorrectionNeedsBothGammaAndCharges) {
    // N = 0: every species gets exp(its corrected constant) at once.
    CChemSystem s({});
    s.Add({}, -1.0, 1.0);
    s.Add({}, -2.0, -2.0);
    s.Add({}, 0.5, 0.0);
    const double gamma[2] = {0.8, 1.0};
    const struct {
        const char* what;
        const double* gamma1;
        bool bCharges;
        bool bCorrected;
    } cases[] = {
        {"neither", nullptr, false, false},
        {"gamma1 only", gamma, false, false},
        {"charges only", nullptr, true, false},
        {"both", gamma, true, true},
    };
    for (const auto& c : cases) {
        std::vector<double> conc;
        EXPECT_EQ(s.Solve(conc, nullptr, c.gamma1, c.bCharges), 0) << c.what;
        EXPECT_EQ(lf, 1);
        EXPECT_EQ(flagrep, 0);
        for (int j = 0; j < s.Species(); ++j) {
            const double z = s.charge[j];
            const double expected =
                std::exp(c.bCorrected ? s.lnK[j] - z * z * std::log(gamma[0]) : s.lnK[j]);
            EXPECT_DOUBLE_EQ(conc[j], expected) << c.what << ", species " << j;
        }
    }
}

TEST(Basisu, ActivityCorrectionTakesEachSpeciesPhase) {
    // Component M (z 2, phase 1, γ1 0.5) and ML (z 1, phase 0, γ1 0.8). The
    // stop event ends the call after the first evaluation, at L = ln 0.01.
    CChemSystem s({0.01}, {2.0});
    s.phase[0] = 1;
    const int ml = s.Add({1}, -2.0, 1.0);
    const double gamma[2] = {0.8, 0.5};
    platform::CEvent stop(true);
    std::vector<double> conc;
    ASSERT_EQ(s.Solve(conc, &stop, gamma, true), ZOLV_CANCELLED);
    EXPECT_DOUBLE_EQ(conc[0], 0.01); // component rows are not corrected
    const double lnK = s.lnK[ml] - std::log(0.8) + 4 * std::log(0.5);
    EXPECT_DOUBLE_EQ(conc[ml], std::exp(lnK + std::log(0.01)));
}

TEST(Basisu, ActivityCorrectionOfWater) {
    // [H][OH] = Kw/γ² in pure water.
    CChemSystem s({0.0}, {1.0});
    const int oh = s.Add({-1}, -14.0, -1.0);
    const double gamma[2] = {0.8, 1.0};
    std::vector<double> conc;
    ASSERT_EQ(s.Solve(conc, nullptr, gamma, true), 0);
    const double expected = std::sqrt(std::exp(-14 * kLn10)) / 0.8;
    EXPECT_NEAR(conc[0] / expected, 1.0, 1e-6);
    EXPECT_NEAR(conc[oh] / expected, 1.0, 1e-6);
}

TEST(Basisu, NoComponentsNeedsNoTotalsOrMatrix) {
    const double lnK[2] = {-1.0, 2.0};
    const double weight[2] = {1.0, 1.0};
    const int phase[2] = {0, 0};
    double conc[2] = {-1, -1};
    int err = 99;
    EXPECT_EQ(BASISU(conc, nullptr, nullptr, lnK, weight, phase, nullptr, nullptr, 0, 2, 2, nullptr,
                     &err),
              0);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(conc[0], std::exp(-1.0));
    EXPECT_EQ(conc[1], std::exp(2.0));
}

// One component alone at a total far below the start -16.1: the damped
// iteration descends about one ln unit per update. Counts the updates from
// a start as the solver makes them and returns the concentration reached.
int UpdatesFrom(double l, double x, int nMax, double* pConc) {
    for (int u = 0;; ++u) {
        double c = std::exp(l);
        if (c > zolv::kConcMax)
            c = zolv::kConcReset;
        *pConc = c;
        const double step = (c - x) / c;
        if (std::fabs(step) < 1e-6 || u == nMax)
            return u;
        l -= std::fabs(step) > 1 ? 1.0 : step;
    }
}

TEST(Basisu, CountersTellTheAttemptAndItsUpdates) {
    const struct {
        const char* what;
        double depth; // ln units below the start
        int code;
        int flagrep;
    } cases[] = {
        {"converges in attempt 0", 30.0, 0, 0},
        {"needs 51 updates: attempt 2 (attempt 0 allows 50, attempt 1 starts at 0)", 47.0, 0, 2},
        {"step limit everywhere, last step below 0.001: accepted", 48.2, 0, 4},
        {"step limit everywhere, last step not below 0.001", 100.0, ZOLV_STEPS, 4},
    };
    for (const auto& c : cases) {
        const double x = std::exp(kLnStart - c.depth);
        CChemSystem s({x});
        std::vector<double> conc;
        EXPECT_EQ(s.Solve(conc), c.code) << c.what;
        EXPECT_EQ(flagrep, c.flagrep) << c.what;
        double expectedConc = 0;
        const int u = UpdatesFrom(kLnStart, x, 51, &expectedConc);
        if (c.flagrep == 0) {
            EXPECT_EQ(lf, u + 1) << c.what;
        } else if (c.flagrep < 4) {
            EXPECT_EQ(u, 51) << c.what;
            EXPECT_EQ(lf, u) << c.what;
        } else {
            EXPECT_GT(u, 50) << c.what;
            EXPECT_EQ(lf, 51) << c.what;
        }
        if (c.flagrep < 4) {
            EXPECT_DOUBLE_EQ(conc[0], expectedConc) << c.what;
        }
    }
}

// The library's generator (the portable one of the C standard): the state
// after a draw of u, found among the 2^17 states that yield u, from which
// the next draws are v and w; 0 when there is none.
bool DrawsFollowEachOther(int u, int v, int w) {
    auto next = [](std::uint32_t x) { return x * 1103515245u + 12345u; };
    auto out = [](std::uint32_t x) { return static_cast<int>((x >> 16) & 0x7fffu); };
    for (std::uint32_t high = 0; high < 2; ++high) {
        for (std::uint32_t low = 0; low < 65536; ++low) {
            const std::uint32_t x = (high << 31) | (static_cast<std::uint32_t>(u) << 16) | low;
            const std::uint32_t y = next(x);
            if (out(y) == v && out(next(y)) == w)
                return true;
        }
    }
    return false;
}

TEST(Basisu, FactorisationFailingInEveryAttemptEndsAfterTheFourthStart) {
    // Negative weights make the Jacobian negative definite: every attempt
    // fails at its first factorisation, so conc holds attempt 3's start.
    // Slots 0 and 2 are (near) zero, slot 1 is not: each slot draws its own
    // d = u/32767/1000, in slot order, in both branches.
    CChemSystem s({0.0, 0.1, 1e-9});
    s.Add({-1, 0, 0}, -14.0);
    s.weight[0] = s.weight[1] = -1.0;
    std::vector<double> conc;
    EXPECT_EQ(s.Solve(conc), ZOLV_NO_BASIS);
    EXPECT_EQ(flagrep, 4);
    EXPECT_EQ(lf, 0);
    const double d[3] = {std::log(conc[0]) - kLnStart, conc[1] / 0.1 - 1,
                         std::log(conc[2]) - kLnStart};
    int u[3];
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(d[i], 0.0) << i;
        EXPECT_LE(d[i], 1e-3) << i;
        const double x = d[i] * 1000 * 32767;
        u[i] = static_cast<int>(std::lround(x));
        EXPECT_NEAR(x, u[i], 1e-3) << i;
    }
    EXPECT_TRUE(DrawsFollowEachOther(u[0], u[1], u[2])) << u[0] << " " << u[1] << " " << u[2];
    EXPECT_DOUBLE_EQ(conc[3], std::exp(s.lnK[3]) / conc[0]);

    // The stop event is tested before the factorisation: no restart is made.
    platform::CEvent stop(true);
    EXPECT_EQ(s.Solve(conc, &stop), ZOLV_CANCELLED);
    EXPECT_EQ(flagrep, 0);
    EXPECT_EQ(lf, 1);
}

TEST(Basisu, ConvergedWithLossOfSignificanceReturnsTheStep) {
    // B²/A and A/B² dominate both balances and cancel in them: at the
    // solution the Jacobian's radicand at step 1 falls below 1e-7 of its
    // diagonal. The concentrations are converged all the same.
    CChemSystem s({3.45e-9, 1.865e-9});
    s.Add({2, 2}, -22.71);
    s.Add({-1, 2}, -1.336);
    s.Add({1, -2}, -2.37);
    std::vector<double> conc;
    EXPECT_EQ(s.Solve(conc), 1);
    EXPECT_EQ(flagrep, 0);
    EXPECT_LT(s.MassBalanceError(conc), 1e-7);
    EXPECT_LT(s.MassActionError(conc), 1e-9);
}

TEST(Basisu, SlotKeepsThePhaseWeightOfItsFirstSpecies) {
    // A (phase 0, weight 1) and A2 (phase 1, weight 2, lgK 1): A2 takes the
    // only slot, whose balance still weighs the total with A's phase:
    // 1·[A] + 2·2·[A2] = 1·0.01 (not 2·0.01).
    CChemSystem s({0.01});
    const int a2 = s.Add({2}, 1.0);
    s.phase[a2] = 1;
    s.weight[1] = 2.0;
    std::vector<double> conc;
    ASSERT_EQ(s.Solve(conc), 0);
    EXPECT_NEAR(conc[0] + 4 * conc[a2], 0.01, 1e-7);
    EXPECT_NEAR(conc[a2] / (std::exp(s.lnK[a2]) * conc[0] * conc[0]), 1.0, 1e-9);
}

TEST(Basisu, ConvergedStepWithALargeResidual) {
    // Weights of 1e6 scale the residual up and the step criterion |δ/w| down:
    // the first evaluation already meets the step criterion, but its residual
    // 1e6·2e-5 is far above 1e-7. conc keeps that evaluation.
    CChemSystem s({0.01});
    s.Add({2}, -1.0);
    s.weight[0] = s.weight[1] = 1e6;
    std::vector<double> conc;
    EXPECT_EQ(s.Solve(conc), ZOLV_RESIDUAL);
    EXPECT_EQ(lf, 1);
    EXPECT_EQ(flagrep, 0);
    EXPECT_DOUBLE_EQ(conc[0], 0.01);
    EXPECT_DOUBLE_EQ(conc[1], std::exp(s.lnK[1] + 2 * std::log(0.01)));
}

TEST(Basisu, LargeNegativeStepStillSubtractsOne) {
    // Total 100: the start concentration counts as 0.1, the step is about -999
    // and L falls by 1 at every update, so no attempt converges; the last one
    // ends 51 ln units below its start ln((1 + d)·100), d <= 0.001.
    CChemSystem s({100.0});
    std::vector<double> conc;
    EXPECT_EQ(s.Solve(conc), ZOLV_STEPS);
    EXPECT_EQ(flagrep, 4);
    EXPECT_EQ(lf, 51);
    EXPECT_NEAR(conc[0] / (100.0 * std::exp(-51.0)), 1.0, 1.5e-3);
}

TEST(Basisu, ArgumentsOutsideTheContractLeaveOutputsAlone) {
    CChemSystem s({0.1, 0.1});
    s.Add({1, 1}, 1.0);
    std::vector<int> badPhase = s.phase;
    badPhase[2] = 2;
    const int n = s.nComp, m = s.Species();
    double conc[3] = {-1, -1, -1};
    const struct {
        const char* what;
        double* conc;
        const double *total, *matrix, *lnK, *weight;
        const int* phase;
        int n, m, k;
    } cases[] = {
        {"negative count", conc, s.total.data(), s.matrix.data(), s.lnK.data(), s.weight,
         s.phase.data(), -1, m, m},
        {"M < N", conc, s.total.data(), s.matrix.data(), s.lnK.data(), s.weight, s.phase.data(), n,
         1, 3},
        {"K < M", conc, s.total.data(), s.matrix.data(), s.lnK.data(), s.weight, s.phase.data(), n,
         m, m - 1},
        {"null conc", nullptr, s.total.data(), s.matrix.data(), s.lnK.data(), s.weight,
         s.phase.data(), n, m, m},
        {"null totals", conc, nullptr, s.matrix.data(), s.lnK.data(), s.weight, s.phase.data(), n,
         m, m},
        {"null matrix", conc, s.total.data(), nullptr, s.lnK.data(), s.weight, s.phase.data(), n, m,
         m},
        {"null constants", conc, s.total.data(), s.matrix.data(), nullptr, s.weight, s.phase.data(),
         n, m, m},
        {"null weights", conc, s.total.data(), s.matrix.data(), s.lnK.data(), nullptr,
         s.phase.data(), n, m, m},
        {"null phases", conc, s.total.data(), s.matrix.data(), s.lnK.data(), s.weight, nullptr, n,
         m, m},
        {"phase index 2", conc, s.total.data(), s.matrix.data(), s.lnK.data(), s.weight,
         badPhase.data(), n, m, m},
        {"memory cannot be obtained", conc, s.total.data(), s.matrix.data(), s.lnK.data(), s.weight,
         s.phase.data(), INT_MAX, INT_MAX, INT_MAX},
    };
    for (const auto& c : cases) {
        int err = 99;
        lf = flagrep = 77;
        EXPECT_EQ(BASISU(c.conc, c.total, c.matrix, c.lnK, c.weight, c.phase, nullptr, nullptr, c.n,
                         c.m, c.k, nullptr, &err),
                  ZOLV_FAILURE)
            << c.what;
        EXPECT_EQ(err, ZOLV_FAILURE) << c.what;
        EXPECT_EQ(lf, 0) << c.what;
        EXPECT_EQ(flagrep, 0) << c.what;
        for (double x : conc)
            EXPECT_EQ(x, -1.0) << c.what;
    }
    // Without an error pointer the code is still returned.
    EXPECT_EQ(BASISU(conc, s.total.data(), s.matrix.data(), s.lnK.data(), s.weight, s.phase.data(),
                     nullptr, nullptr, n, m, m, nullptr, nullptr),
              0);
}

TEST(Basisu, NonFiniteInputEndsAtOnce) {
    // H+ (z 1), A (z -1), HA; both γ1 and charges are given, so all are read.
    const struct {
        const char* what;
        int nField; // 0 total, 1 lnK, 2 matrix, 3 weight, 4 charge, 5 gamma1
        double value;
        bool bGamma;
        int code;
    } cases[] = {
        {"NaN total (V + V0 = 0)", 0, kNaN, true, ZOLV_FAILURE},
        {"infinite total", 0, kInf, true, ZOLV_FAILURE},
        {"NaN constant", 1, kNaN, true, ZOLV_FAILURE},
        {"infinite coefficient", 2, -kInf, true, ZOLV_FAILURE},
        {"infinite weight", 3, kInf, true, ZOLV_FAILURE},
        {"NaN charge", 4, kNaN, true, ZOLV_FAILURE},
        {"NaN gamma1", 5, kNaN, true, ZOLV_FAILURE},
        {"gamma1 of 0", 5, 0.0, true, ZOLV_FAILURE},
        {"NaN charge, no gamma1: not read", 4, kNaN, false, 0},
    };
    for (const auto& c : cases) {
        CChemSystem s({0.1, 0.1}, {1.0, -1.0});
        s.Add({1, 1}, 4.76, 0.0);
        double gamma[2] = {0.9, 1.0};
        switch (c.nField) {
        case 0:
            s.total[1] = c.value;
            break;
        case 1:
            s.lnK[2] = c.value;
            break;
        case 2:
            s.matrix[5] = c.value;
            break;
        case 3:
            s.weight[1] = c.value;
            break;
        case 4:
            s.charge[2] = c.value;
            break;
        default:
            gamma[0] = c.value;
            break;
        }
        std::vector<double> conc;
        EXPECT_EQ(s.Solve(conc, nullptr, c.bGamma ? gamma : nullptr, true), c.code) << c.what;
        if (c.code == ZOLV_FAILURE) {
            EXPECT_EQ(conc, std::vector<double>(3, -1.0)) << c.what;
            EXPECT_EQ(flagrep, 0) << c.what;
            EXPECT_EQ(lf, 1) << c.what;
        }
    }
}

TEST(Basisu, NonFiniteEvaluationNeverReportsSuccess) {
    // Coefficients ±1e300 with weights 1e10 overflow the mass balance: at the
    // start of attempt 0 it is inf − inf. Every attempt must fail, not
    // "converge" on a step that is not a number.
    CChemSystem s({1.0});
    s.Add({1e300}, 0.0);
    s.Add({-1e300}, 0.0);
    s.weight[0] = s.weight[1] = 1e10;
    std::vector<double> conc;
    EXPECT_EQ(s.Solve(conc), ZOLV_NO_BASIS);
    EXPECT_EQ(flagrep, 4);
}

} // namespace
