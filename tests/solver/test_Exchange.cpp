#include "ChemSystem.h"
#include "Exchange.h"
#include "Simd.h"
#include "Solve.h"
#include "Work.h"
#include "zolv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using testzolv::CChemSystem;
using testzolv::kLn10;

namespace {

// The working arrays of an exchange, filled by hand.
struct CExchangeCase {
    int nSlots;
    std::vector<double> A, B, B2, X;
    std::vector<int> phase;
    double weight[2] = {1.0, 1.0};
    std::vector<double> W;

    CExchangeCase(int n, std::vector<double> a, std::vector<double> b, std::vector<double> x)
        : nSlots(n), A(std::move(a)), B(std::move(b)), B2(B), X(std::move(x)), phase(B.size(), 0),
          W(n, -7.0) {}
    int Rows() const { return static_cast<int>(B.size()); }
    double At(int r, int i) const { return A[r * nSlots + i]; }
    void Smena(int k, int j) {
        SMENA(A.data(), W.data(), B.data(), B2.data(), X.data(), weight, phase.data(), nSlots,
              Rows(), nSlots, k, j);
    }
};

TEST(Smena, OneSlotSpeciesWithPositiveConstant) {
    CExchangeCase c(1, {1.0, 2.0}, {0.0, kLn10}, {1e-3});
    c.Smena(0, 1);
    EXPECT_DOUBLE_EQ(c.X[0], 5e-4);
    EXPECT_EQ(c.At(1, 0), 1.0);
    EXPECT_EQ(c.B[1], 0.0);
    EXPECT_EQ(c.At(0, 0), 0.5);
    EXPECT_DOUBLE_EQ(c.B[0], -kLn10 / 2);
    EXPECT_DOUBLE_EQ(c.B2[0], -kLn10 / 2);
    EXPECT_EQ(c.W[0], 2.0); // row j as it was
}

TEST(Smena, NegativeTotalBecomesPositive) {
    // Slots H and M; species 2 is OH (-1, 0).
    CExchangeCase c(2, {1, 0, 0, 1, -1, 0}, {0, 0, -14 * kLn10}, {-0.01, 0.1});
    c.Smena(0, 2);
    EXPECT_DOUBLE_EQ(c.X[0], 0.01);
    EXPECT_DOUBLE_EQ(c.X[1], 0.1);
    EXPECT_EQ(c.At(2, 0), 1.0);
    EXPECT_EQ(c.At(2, 1), 0.0);
    EXPECT_EQ(c.At(0, 0), -1.0); // H = OH⁻¹ in the new basis
    EXPECT_DOUBLE_EQ(c.B[0], -14 * kLn10);
}

TEST(Smena, TinyEntriesRoundToZeroOthersStay) {
    // Species 2 (1, 0.5) enters slot 0. Row 3 keeps 1.000004; row 4 leaves
    // 4e-6 and a constant of 3e-6, both below 1e-5. Row 1 has f = 0 and is
    // not touched at all, tiny entry included.
    CExchangeCase c(2, {1, 0, 0, 1e-7, 1, 0.5, 1, 1.500004, 1, 0.500004},
                    {0, 0, 1.0, 2.0, 1.000003}, {0.1, 0.1});
    c.Smena(0, 2);
    EXPECT_EQ(c.At(3, 1), 1.500004 - 0.5);
    EXPECT_NE(c.At(3, 1), 1.0);
    EXPECT_EQ(c.B[3], 1.0);
    EXPECT_EQ(c.At(4, 1), 0.0);
    EXPECT_EQ(c.B[4], 0.0);
    EXPECT_EQ(c.B2[4], 0.0);
    EXPECT_EQ(c.At(1, 0), 0.0);
    EXPECT_EQ(c.At(1, 1), 1e-7);
}

TEST(Smena, TotalsOfTheOtherPhaseScaleByTheWeightRatio) {
    CExchangeCase c(2, {1, 0, 0, 1, 1, 1}, {0, 0, 1.0}, {0.2, 0.3});
    c.phase = {0, 1, 0};
    c.weight[0] = 1.0;
    c.weight[1] = 2.0;
    c.Smena(0, 2);
    EXPECT_DOUBLE_EQ(c.X[0], 0.2);
    EXPECT_DOUBLE_EQ(c.X[1], 0.3 - 0.2 * 0.5);
}

TEST(Smena, ImpossibleExchangeLeavesEverythingUntouched) {
    const CExchangeCase orig(2, {1, 0, 0, 1, 0, 2}, {0, 0, 1.0}, {0.1, 0.2});
    struct {
        const char* what;
        int k, j, nSlots, nRows;
        bool bNullW;
        int badPhase;
    } cases[] = {
        {"zero pivot", 0, 2, 2, 3, false, 0},      {"slot out of range", 2, 2, 2, 3, false, 0},
        {"negative slot", -1, 2, 2, 3, false, 0},  {"species out of range", 1, 3, 2, 3, false, 0},
        {"no slots", 0, 0, 0, 3, false, 0},        {"null row buffer", 1, 2, 2, 3, true, 0},
        {"bad phase index", 1, 2, 2, 3, false, 2},
    };
    for (const auto& t : cases) {
        CExchangeCase c = orig;
        c.phase[1] = t.badPhase;
        SMENA(c.A.data(), t.bNullW ? nullptr : c.W.data(), c.B.data(), c.B2.data(), c.X.data(),
              c.weight, c.phase.data(), t.nSlots, t.nRows, 2, t.k, t.j);
        EXPECT_EQ(c.A, orig.A) << t.what;
        EXPECT_EQ(c.B, orig.B) << t.what;
        EXPECT_EQ(c.X, orig.X) << t.what;
        EXPECT_EQ(c.W, orig.W) << t.what;
    }
}

// Runs the preparation of a call (copies, activity, both passes).
struct CPrepared {
    zolv::CWork w;
    int code = 99;
    int lf = -1, flagrep = -1;

    explicit CPrepared(const CChemSystem& s) {
        const zolv::SInput in = s.Input();
        if (w.Allocate(in.nComp, in.nSpecies, in.nConst))
            code = zolv::Prepare(w, in, &lf, &flagrep);
    }
    // The slot whose member is species j, or -1.
    int SlotOf(int j) const {
        int slot = -1;
        for (int i = 0; i < w.nComp; ++i) {
            const double a = w.pA[j * w.nComp + i];
            if (a == 1.0 && slot < 0)
                slot = i;
            else if (a != 0.0)
                return -1;
        }
        return slot;
    }
};

// The working arrays of a call as copied, before either pass.
void LoadWork(const CChemSystem& s, zolv::CWork& w) {
    ASSERT_TRUE(w.Allocate(s.nComp, s.Species(), s.Species()));
    std::copy(s.matrix.begin(), s.matrix.end(), w.pA);
    std::copy(s.total.begin(), s.total.end(), w.pX);
    std::copy(s.lnK.begin(), s.lnK.end(), w.pB);
    std::copy(s.lnK.begin(), s.lnK.end(), w.pB2);
    w.pWeight = s.weight;
    w.pPhase = s.phase.data();
}

TEST(SelectBasis, PassOneTakesTheFirstCarrier) {
    // Species 2 and 3 both carry H negatively; the first one takes the slot.
    CChemSystem s({-0.01, 0.1});
    const int first = s.Add({-1, 1}, -10.0);
    const int second = s.Add({-1, 0}, -14.0);
    zolv::CWork w;
    LoadWork(s, w);
    ASSERT_EQ(zolv::SelectPass1(w), 0);
    EXPECT_EQ(w.pA[first * 2], 1.0);
    EXPECT_EQ(w.pA[first * 2 + 1], 0.0);
    EXPECT_EQ(w.pA[second * 2], 1.0); // OH = (H-1X)·X⁻¹
    EXPECT_EQ(w.pA[second * 2 + 1], -1.0);
    EXPECT_DOUBLE_EQ(w.pX[0], 0.01);
    EXPECT_DOUBLE_EQ(w.pX[1], 0.09);
}

TEST(SelectBasis, PassTwoStartsOverAfterAnExchange) {
    // Species 3 enters slot 1 and thereby turns the constant of the earlier
    // species 2 positive (-1 + 3/2); the pass goes back and exchanges it too.
    CChemSystem s({0.1, 0.1});
    const int early = s.Add({1, -1}, -1.0);
    const int late = s.Add({0, 2}, 3.0);
    CPrepared p(s);
    ASSERT_EQ(p.code, 0);
    EXPECT_EQ(p.SlotOf(late), 1);
    EXPECT_EQ(p.SlotOf(early), 0);
    for (int j = 0; j < s.Species(); ++j)
        EXPECT_LE(p.w.pB[j], 0.0) << j;
    EXPECT_DOUBLE_EQ(p.w.pX[0], 0.1);
    EXPECT_DOUBLE_EQ(p.w.pX[1], 0.1);
}

TEST(SelectBasis, PassTwoTieGoesToTheLaterSlot) {
    // Quotients 0.1/1 and 0.2/2 are equal.
    CChemSystem s({0.1, 0.2});
    const int j = s.Add({1, 2}, 1.0);
    CPrepared p(s);
    ASSERT_EQ(p.code, 0);
    EXPECT_EQ(p.SlotOf(j), 1);
    EXPECT_EQ(p.SlotOf(0), 0);
    EXPECT_EQ(p.w.pX[0], 0.0);
    EXPECT_DOUBLE_EQ(p.w.pX[1], 0.1);
}

TEST(SelectBasis, RoundingResidueOfATieIsZero) {
    // Tie at 0.1/11: slot 1 takes the species and slot 0 keeps
    // 0.1 - 11·(0.1/11), which rounds to -1.4e-17; it is zero.
    CChemSystem s({0.1, 0.1});
    s.Add({11, 11}, 1.0);
    CPrepared p(s);
    ASSERT_EQ(p.code, 0);
    ASSERT_EQ(p.SlotOf(2), 1);
    EXPECT_EQ(p.w.pX[0], 0.0);
    EXPECT_EQ(p.w.pX[1], 0.1 / 11);
}

TEST(SelectBasis, PassTwoAdmitsZeroTotalsAndKeepsThem) {
    // 0.1 M NH3: H total 0. NH4+ (positive constant) takes the zero slot of
    // H+, whose quotient 0 binds; no total changes.
    CChemSystem s({0.0, 0.1});
    const int nh4 = s.Add({1, 1}, 9.24);
    s.Add({-1, 0}, -14.0);
    CPrepared p(s);
    ASSERT_EQ(p.code, 0);
    EXPECT_EQ(p.SlotOf(nh4), 0);
    EXPECT_EQ(p.w.pX[0], 0.0);
    EXPECT_EQ(p.w.pX[1], 0.1);
    for (int j = 0; j < s.Species(); ++j)
        EXPECT_LE(p.w.pB[j], 0.0) << j;
}

TEST(SelectBasis, TrueNegativeTotalOfAnotherPhaseIsKept) {
    // Slot 0 (phase 0, weight 4) binds and takes species 2; slot 1 (phase 1,
    // weight 1) is re-expressed with the weight ratio 4: 0.2 - 4·0.1 = -0.2.
    // That is the working total, not a rounding residue; made 0 it would
    // change the mass balance.
    CChemSystem s({0.1, 0.2});
    const int j = s.Add({1, 1}, 1.0);
    s.phase = {0, 1, 0};
    s.weight[0] = 4.0;
    s.weight[1] = 1.0;
    CPrepared p(s);
    ASSERT_EQ(p.code, 0);
    ASSERT_EQ(p.SlotOf(j), 0);
    EXPECT_DOUBLE_EQ(p.w.pX[1], -0.2);

    // Attempt 0 cannot start from ln(-0.2); attempt 1 meets the weighted
    // balances 4·[A] + 4·[AB] = 0.4 and [B] + 4·[AB] = 0.2.
    std::vector<double> conc;
    EXPECT_EQ(s.Solve(conc), 0);
    EXPECT_EQ(flagrep, 1);
    EXPECT_NEAR(4 * conc[0] + 4 * conc[j], 0.4, 1e-7);
    EXPECT_NEAR(conc[1] + 4 * conc[j], 0.2, 1e-7);
    EXPECT_NEAR(conc[j] / (std::exp(s.lnK[j]) * conc[0] * conc[1]), 1.0, 1e-9);
}

TEST(SelectBasis, TotalsAreNonNegativeAfterThePasses) {
    // Phosphate with a base excess: pass 1 exchanges for OH, pass 2 climbs
    // the protonation ladder; ties of the ratio test leave no negative residue.
    CChemSystem s({-0.05, 0.1, 0.3});
    s.Add({-1, 0, 0}, -14.0);
    s.Add({1, 1, 0}, 12.35);
    s.Add({2, 1, 0}, 19.55);
    s.Add({3, 1, 0}, 21.70);
    s.Add({1, 0, 1}, 0.3);
    CPrepared p(s);
    ASSERT_EQ(p.code, 0);
    for (int i = 0; i < s.nComp; ++i)
        EXPECT_GE(p.w.pX[i], 0.0) << i;
}

// Zero totals in three slots make every exchange degenerate; under the
// plain tie rule pass 2 runs through the bases {8 0 6 3}, {8 0 1 3},
// {8 5 1 3}, {8 5 7 3}, {8 2 7 3}, {8 2 6 3} and back, forever.
CChemSystem CyclingSystem() {
    CChemSystem s({0, 0, 0, 2});
    s.Add({-2, 2, -1, -2}, -1);
    s.Add({-1, -2, -2, -1}, -1);
    s.Add({-2, 1, 1, 1}, 0);
    s.Add({0, -1, -2, 0}, 0);
    s.Add({2, -2, 1, -2}, 1);
    return s;
}

TEST(SelectBasis, PassTwoEndsWhereThePlainTieRuleCycles) {
    const CChemSystem s = CyclingSystem();
    const int n = s.nComp, m = s.Species();
    zolv::CWork w;
    ASSERT_TRUE(w.Allocate(n, m, m));
    std::copy(s.matrix.begin(), s.matrix.end(), w.pA);
    std::copy(s.total.begin(), s.total.end(), w.pX);
    std::copy(s.lnK.begin(), s.lnK.end(), w.pB);
    std::copy(s.lnK.begin(), s.lnK.end(), w.pB2);
    w.pWeight = s.weight;
    w.pPhase = s.phase.data();
    ASSERT_EQ(zolv::SelectPass1(w), 0);
    const int nExchanges = zolv::SelectPass2(w);
    EXPECT_GT(nExchanges, 10 * m); // the plain rule met its bound
    EXPECT_LT(nExchanges, 20 * m); // the lexicographic rule finished the pass
    for (int i = 0; i < n; ++i)
        EXPECT_GE(w.pX[i], 0.0);
    // Finished: no positive constant has a slot left to take.
    for (int j = 0; j < m; ++j) {
        if (w.pB[j] > 0) {
            for (int k = 0; k < n; ++k)
                EXPECT_LE(w.pA[j * n + k], 0.0) << j << "," << k;
        }
    }

    std::vector<double> conc;
    EXPECT_GE(s.Solve(conc), 0);
    EXPECT_LT(s.MassBalanceError(conc), 1e-7);
    EXPECT_LT(s.MassActionError(conc), 1e-9);
}

TEST(SelectBasis, PassOneEndsAtItsBoundWhereItCycles) {
    // Every negative total has a carrier, but the exchanges of pass 1 return
    // to the basis {5 9 2 3 4} every six steps: the call ends with -1 before
    // any evaluation.
    CChemSystem s({-3, 2, -2, 1, 3});
    s.Add({-2, 3, 3, 0, 2}, -2);
    s.Add({1, -1, 2, 3, 0}, 0);
    s.Add({-1, 2, -2, 2, 2}, 2);
    s.Add({0, 1, -2, 1, -3}, 3);
    s.Add({-3, 2, 1, -2, -1}, 4);
    std::vector<double> conc;
    EXPECT_EQ(s.Solve(conc), ZOLV_NO_BASIS);
    EXPECT_EQ(conc, std::vector<double>(s.Species(), -1.0));
    EXPECT_EQ(lf, 1);
    EXPECT_EQ(flagrep, 0);
}

TEST(SelectBasis, PassOneRejectsATotalNoSpeciesCanCarry) {
    const struct {
        const char* what;
        double total;
        bool bNegativeSpecies;
        int code;
    } cases[] = {
        {"zero total, no negative coefficient", 0.0, false, -1},
        {"negative total, no negative coefficient", -0.01, false, -1},
        {"zero total, a negative coefficient", 0.0, true, 0},
        {"negative total, a negative coefficient", -0.01, true, 0},
    };
    for (const auto& c : cases) {
        CChemSystem s({c.total, 0.1});
        s.Add({1, 1}, -1.0);
        if (c.bNegativeSpecies)
            s.Add({-1, 0}, -14.0);
        CPrepared p(s);
        EXPECT_EQ(p.code, c.code) << c.what;
        EXPECT_EQ(p.lf, 1) << c.what;
        EXPECT_EQ(p.flagrep, 0) << c.what;
    }
}

// The exchange as its rule reads, one step after the other: every touched
// row updated, column k set to f, then the whole row and its constants
// rounded. The library's exchange must give these bits on any rows, at
// either vector width: entries of every sign and size, zeros, entries just
// below and above the rounding bound, and NaN and infinite ones.
TEST(Smena, GivesTheBitsOfTheRuleAsWrittenOnRandomRows) {
    std::mt19937 rng(20270102);
    std::uniform_real_distribution<double> unit(0, 1), lg(-8, 3);
    auto entry = [&] {
        const double u = unit(rng);
        if (u < 0.35)
            return 0.0;
        if (u < 0.4)
            return (unit(rng) < 0.5 ? -1 : 1) * 1e-5 * (1 + (unit(rng) - 0.5) * 1e-9);
        if (u < 0.41)
            return u < 0.405 ? std::numeric_limits<double>::infinity()
                             : std::numeric_limits<double>::quiet_NaN();
        return (unit(rng) < 0.3 ? -1 : 1) * std::pow(10.0, lg(rng));
    };
    const zolv::SimdLevel nLevel = zolv::GetSimdLevel();
    for (int nCase = 0; nCase < 400; ++nCase) {
        const int n = 1 + nCase % 13, m = n + 1 + static_cast<int>(rng() % 40);
        std::vector<double> A(static_cast<size_t>(n) * m), B(m), B2(m), X(n);
        for (double& a : A)
            a = entry();
        for (int r = 0; r < m; ++r) {
            B[r] = entry();
            B2[r] = entry();
        }
        for (double& x : X)
            x = entry();
        const int k = static_cast<int>(rng() % n);
        int j = static_cast<int>(rng() % m);
        A[static_cast<size_t>(j) * n + k] = 0.5 + unit(rng); // a usable pivot
        // The rule as written.
        std::vector<double> eA = A, eB = B, eB2 = B2;
        const std::vector<double> W(A.begin() + j * n, A.begin() + (j + 1) * n);
        for (int r = 0; r < m; ++r) {
            double* row = eA.data() + static_cast<size_t>(r) * n;
            const double f = row[k] / W[k];
            if (f == 0)
                continue;
            for (int i = 0; i < n; ++i)
                row[i] -= f * W[i];
            row[k] = f;
            for (int i = 0; i < n; ++i)
                row[i] = std::fabs(row[i]) < 1e-5 ? 0.0 : row[i];
            eB[r] -= f * B[j];
            eB[r] = std::fabs(eB[r]) < 1e-5 ? 0.0 : eB[r];
            eB2[r] -= f * B2[j];
            eB2[r] = std::fabs(eB2[r]) < 1e-5 ? 0.0 : eB2[r];
        }
        const std::vector<int> phase(m, 0);
        const double weight[2] = {1, 1};
        for (const zolv::SimdLevel nTry : {zolv::SIMD_SSE2, nLevel}) {
            zolv::SetSimdLevel(nTry);
            std::vector<double> a = A, b = B, b2 = B2, x = X, w(n);
            SMENA(a.data(), w.data(), b.data(), b2.data(), x.data(), weight, phase.data(), n, m,
                  n, k, j);
            EXPECT_EQ(std::memcmp(a.data(), eA.data(), sizeof(double) * a.size()), 0) << nCase;
            EXPECT_EQ(std::memcmp(b.data(), eB.data(), sizeof(double) * b.size()), 0) << nCase;
            EXPECT_EQ(std::memcmp(b2.data(), eB2.data(), sizeof(double) * b2.size()), 0) << nCase;
        }
        zolv::SetSimdLevel(nLevel);
    }
}

} // namespace
