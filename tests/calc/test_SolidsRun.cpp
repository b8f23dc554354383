// Runs of systems with solid phases, through CSystem::StartRun, against
// textbook cases worked out here: closed forms, or bisections that know the
// chemistry of each case. Every point of every run must also meet the
// conditions of equilibrium with solids, recomputed from its results.
#include "RunFixtures.h"

#include "calc/RunState.h"
#include "calc/RunWorkers.h"
#include "calc/Thermo.h"
#include "platform/MessageSink.h"
#include "samples/SampleSystems.h"
#include "solver/Solve.h"
#include "solver/zolv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace calctest;

namespace {

constexpr double kLgKspAgCl = -9.75;
constexpr double kLgKspAgBr = -12.27;

void AddSolid(CSystem& s, const char* pszName, const std::vector<double>& aRow, double dLgK) {
    ASSERT_EQ(static_cast<int>(aRow.size()), s.m_nComponents);
    s.m_Solids.Add(pszName, aRow.data(), s.m_nComponents, dLgK * TAVO_LN10);
}

double Amount(const CSystem& s, int p, int i) {
    return s.m_Solids.m_aAmount[static_cast<size_t>(p) * s.m_Solids.m_nSolids + i];
}
double SI(const CSystem& s, int p, int i) {
    return s.m_Solids.m_aSI[static_cast<size_t>(p) * s.m_Solids.m_nSolids + i];
}
bool Present(const CSystem& s, int p, int i) {
    return s.m_Solids.m_aPresent[static_cast<size_t>(p) * s.m_Solids.m_nSolids + i] != 0;
}
double Conc(const CSystem& s, int p, int j) {
    return s.m_pConc[static_cast<size_t>(p) * s.m_nSpecies + j];
}

/// Root of an increasing f on [lo, hi] by bisection.
double Bisect(const std::function<double(double)>& f, double lo, double hi) {
    for (int i = 0; i < 300; ++i) {
        const double mid = 0.5 * (lo + hi);
        (f(mid) > 0 ? hi : lo) = mid;
    }
    return 0.5 * (lo + hi);
}

/// The positive root x of x^2 - d x - k = 0 (k > 0), without cancellation.
double PositiveRoot(double d, double k) {
    const double r = std::sqrt(d * d + 4 * k);
    return d >= 0 ? 0.5 * (d + r) : 2 * k / (r - d);
}

void ExpectNearRel(double dGot, double dWant, double dRel, const std::string& strWhat) {
    EXPECT_LE(std::fabs(dGot - dWant), dRel * std::fabs(dWant))
        << strWhat << ": " << dGot << " against " << dWant;
}

class SolidsRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pfnOld = SetRunClock(FixedRunClock);
        m_nRandSaved = zolv::g_nRandNext;
    }
    void TearDown() override {
        SetRunClock(m_pfnOld);
        SetRunWorkers(0);
        zolv::g_nRandNext = m_nRandSaved;
    }

    /// Runs s to the end with nWorkers; the log's text.
    static std::string Run(CSystem& s, int nWorkers = 1) {
        SetRunWorkers(nWorkers);
        CRecordingLog log;
        EXPECT_TRUE(s.StartRun(&log));
        while (!s.PollRunDone(1000)) {
        }
        EXPECT_TRUE(s.m_bRunCompleted);
        return log.Text();
    }

    /// The conditions at point p, recomputed from the concentrations: every
    /// mass balance with the solids to 1e-12 relative (but the buffer
    /// component's, which pX fixes), present solids SI 0 within 1e-9 and
    /// amount >= 0, absent ones SI < 0 (< 1e-10 with bAtSaturation) and
    /// amount 0, and the run's SI as recomputed. Activities come from the
    /// ionic strength of the row itself.
    static void ExpectConditions(const CSystem& s, int p, bool bAtSaturation = false) {
        const int nc = s.m_nComponents, ns = s.m_nSpecies, n = s.m_Solids.m_nSolids;
        const double* pRow = s.m_pConc + static_cast<size_t>(p) * ns;
        const bool bBuffer = (s.m_nFlags & SF_BUFFER) != 0;
        for (int k = 0; k < nc; ++k) {
            if (bBuffer && k == s.m_nBufferComponent)
                continue;
            const double dTotal = s.m_pPlan[p * nc + k];
            double dSum = 0, dScale = std::fabs(dTotal);
            for (int j = 0; j < ns; ++j) {
                const double t = s.m_pMatrix[j * nc + k] * pRow[j];
                dSum += t;
                dScale = std::fmax(dScale, std::fabs(t));
            }
            for (int i = 0; i < n; ++i) {
                const double t = s.m_Solids.m_aMatrix[i * nc + k] * Amount(s, p, i);
                dSum += t;
                dScale = std::fmax(dScale, std::fabs(t));
            }
            EXPECT_LE(std::fabs(dSum - dTotal), 1e-12 * dScale)
                << "point " << p + 1 << ", balance of component " << k;
        }
        double dLgGamma1 = 0;
        if ((s.m_nFlags & SF_ACTIVITY) != 0)
            dLgGamma1 = std::log10(
                DaviesGamma1(IonicStrength(pRow, s.m_pCharges, ns, s.m_dExtraIonicStrength)));
        for (int i = 0; i < n; ++i) {
            double dSI = s.m_Solids.m_aLnK[i] / TAVO_LN10;
            for (int k = 0; k < nc; ++k) {
                double dLgA = std::log10(pRow[k]) + s.m_pCharges[k] * s.m_pCharges[k] * dLgGamma1;
                if (bBuffer && k == s.m_nBufferComponent && (s.m_nFlags & SF_PX_ACTIVITY) != 0)
                    dLgA = -s.m_pPX[p];
                dSI += s.m_Solids.m_aMatrix[i * nc + k] * dLgA;
            }
            const std::string strAt =
                "point " + std::to_string(p + 1) + ", solid " + s.m_Solids.GetName(i);
            EXPECT_NEAR(SI(s, p, i), dSI, 1e-9) << strAt;
            if (Present(s, p, i)) {
                EXPECT_NEAR(dSI, 0, 1e-9) << strAt;
                EXPECT_GE(Amount(s, p, i), 0) << strAt;
            } else {
                EXPECT_LT(dSI, bAtSaturation ? 1e-10 : 0.0) << strAt;
                EXPECT_EQ(Amount(s, p, i), 0) << strAt;
            }
        }
    }

    static void ExpectConditionsEverywhere(const CSystem& s) {
        EXPECT_EQ(s.m_nRunFailedPoints, 0);
        EXPECT_EQ(s.m_nRunUnsettledPoints, 0);
        for (int p = 0; p < s.m_nPoints; ++p)
            ExpectConditions(s, p);
    }

    PFN_RUNCLOCK m_pfnOld = nullptr;
    std::uint32_t m_nRandSaved = 0;
};

// ---- Silver halides ----

// Ag+ and Cl- as components and nothing else in solution.
void BuildAgCl(CSystem& s, const std::vector<double>& aTotals) {
    std::vector<std::vector<double>> plan;
    for (double t : aTotals)
        plan.push_back({t, t});
    Build(s, 2, {{"Ag^+", 0, 1, {1, 0}}, {"Cl^-", 0, -1, {0, 1}}}, plan);
    AddSolid(s, "AgCl", {1, 1}, -kLgKspAgCl);
}

TEST_F(SolidsRunTest, AgClInWaterDissolvesToTheRootOfKsp) {
    CSystem s;
    const std::vector<double> aTotals{1e-6, 1e-3, 0.01, 0.1, 1e-5};
    BuildAgCl(s, aTotals);
    Run(s);
    ExpectConditionsEverywhere(s);
    const double dRoot = std::sqrt(std::pow(10.0, kLgKspAgCl)); // 1.33e-5
    for (int p = 0; p < s.m_nPoints; ++p) {
        const std::string strAt = "total " + std::to_string(aTotals[p]);
        const bool bSaturated = aTotals[p] > dRoot;
        EXPECT_EQ(Present(s, p, 0), bSaturated) << strAt;
        const double dFree = bSaturated ? dRoot : aTotals[p];
        ExpectNearRel(Conc(s, p, 0), dFree, 1e-12, strAt + ", [Ag+]");
        ExpectNearRel(Conc(s, p, 1), dFree, 1e-12, strAt + ", [Cl-]");
        if (bSaturated)
            ExpectNearRel(Amount(s, p, 0), aTotals[p] - dRoot, 1e-12, strAt + ", AgCl");
    }
}

// Totals of exactly the solubility, reached once from a point with the solid
// present and once from one without: SI 0, nothing precipitated.
TEST_F(SolidsRunTest, APointExactlyAtSaturationHasNoAmount) {
    CSystem s;
    const double dRoot = std::exp(0.5 * kLgKspAgCl * TAVO_LN10);
    BuildAgCl(s, {0.01, dRoot, 1e-7, dRoot});
    Run(s);
    EXPECT_EQ(s.m_nRunFailedPoints, 0);
    for (const int p : {1, 3}) {
        ExpectConditions(s, p, true);
        EXPECT_NEAR(SI(s, p, 0), 0, 1e-12);
        EXPECT_LE(Amount(s, p, 0), 1e-12 * dRoot) << "point " << p + 1;
        ExpectNearRel(Conc(s, p, 0), dRoot, 1e-12, "[Ag+] at point " + std::to_string(p + 1));
    }
    ExpectConditions(s, 0);
    ExpectConditions(s, 2);
    EXPECT_TRUE(Present(s, 0, 0));
    EXPECT_FALSE(Present(s, 2, 0));
}

// AgCl dissolving in ammonia: Ag(NH3)+ and Ag(NH3)2+ carry the silver.
TEST_F(SolidsRunTest, AgClInAmmoniaAgreesWithTheSolubilityEquation) {
    const double lgB1 = 3.32, lgB2 = 7.23;
    const std::vector<double> aAmmonia{0.01, 0.1, 0.5, 1.0, 3.0};
    const double dSalt = 0.2; // mol of AgCl per litre brought into the solution
    CSystem s;
    std::vector<std::vector<double>> plan;
    for (double a : aAmmonia)
        plan.push_back({dSalt, dSalt, a});
    Build(s, 3,
          {{"Ag^+", 0, 1, {1, 0, 0}},
           {"Cl^-", 0, -1, {0, 1, 0}},
           {"NH_3", 0, 0, {0, 0, 1}},
           {"Ag(NH_3)^+", lgB1, 1, {1, 0, 1}},
           {"Ag(NH_3)_2^+", lgB2, 1, {1, 0, 2}}},
          plan);
    AddSolid(s, "AgCl", {1, 1, 0}, -kLgKspAgCl);
    Run(s);
    ExpectConditionsEverywhere(s);
    const double ksp = std::pow(10.0, kLgKspAgCl), b1 = std::pow(10.0, lgB1),
                 b2 = std::pow(10.0, lgB2);
    for (int p = 0; p < s.m_nPoints; ++p) {
        const double dN = aAmmonia[static_cast<size_t>(p)];
        // The solid present: s = [Cl-] = [Ag+]·α(L), [Ag+][Cl-] = Ksp, and the
        // ammonia balance fixes L, the free ammonia.
        auto ag = [&](double L) { return std::sqrt(ksp / (1 + b1 * L + b2 * L * L)); };
        const double lnL = Bisect(
            [&](double lnL) {
                const double L = std::exp(lnL);
                return L + ag(L) * (b1 * L + 2 * b2 * L * L) - dN;
            },
            std::log(1e-30), std::log(dN));
        const double L = std::exp(lnL), dAg = ag(L), dSol = ksp / dAg;
        const std::string strAt = "ammonia " + std::to_string(dN);
        ASSERT_LT(dSol, dSalt) << strAt; // every point keeps some solid
        EXPECT_TRUE(Present(s, p, 0)) << strAt;
        ExpectNearRel(Conc(s, p, 0), dAg, 1e-9, strAt + ", [Ag+]");
        ExpectNearRel(Conc(s, p, 2), L, 1e-9, strAt + ", [NH3]");
        ExpectNearRel(Amount(s, p, 0), dSalt - dSol, 1e-9, strAt + ", AgCl");
    }
    // More ammonia dissolves more of the salt.
    for (int p = 1; p < s.m_nPoints; ++p)
        EXPECT_LT(Amount(s, p, 0), Amount(s, p - 1, 0)) << "point " << p + 1;
}

// Silver added to chloride and bromide: AgBr comes down first, AgCl joins it
// once [Ag+] reaches Ksp(AgCl)/[Cl-]. Each candidate set has a closed form;
// exactly one of them is the equilibrium at each point.
TEST_F(SolidsRunTest, TwoSolidsCompeteForSilver) {
    const double dCl = 0.01, dBr = 0.01;
    std::vector<std::vector<double>> plan;
    for (int p = 1; p <= 60; ++p)
        plan.push_back({0.0005 * p, dCl, dBr});
    CSystem s;
    Build(s, 3, {{"Ag^+", 0, 1, {1, 0, 0}}, {"Cl^-", 0, -1, {0, 1, 0}}, {"Br^-", 0, -1, {0, 0, 1}}},
          plan);
    AddSolid(s, "AgCl", {1, 1, 0}, -kLgKspAgCl);
    AddSolid(s, "AgBr", {1, 0, 1}, -kLgKspAgBr);
    Run(s);
    ExpectConditionsEverywhere(s);
    const double kCl = std::pow(10.0, kLgKspAgCl), kBr = std::pow(10.0, kLgKspAgBr);
    struct SState {
        double ag, cl, br, nCl, nBr;
    };
    int nBoth = 0, nBrOnly = 0, nNone = 0;
    for (int p = 0; p < s.m_nPoints; ++p) {
        const double t = plan[static_cast<size_t>(p)][0];
        // Candidates: none, AgBr, AgCl, both; the root of each set's balance.
        const double dBrOnly = t - dBr, dClOnly = t - dCl, dBothD = t - dCl - dBr;
        const double agBr = PositiveRoot(dBrOnly, kBr), agCl = PositiveRoot(dClOnly, kCl),
                     agBoth = PositiveRoot(dBothD, kCl + kBr);
        const std::vector<SState> candidates{
            {t, dCl, dBr, 0, 0},
            {agBr, dCl, kBr / agBr, 0, dBr - kBr / agBr},
            {agCl, kCl / agCl, dBr, dCl - kCl / agCl, 0},
            {agBoth, kCl / agBoth, kBr / agBoth, dCl - kCl / agBoth, dBr - kBr / agBoth}};
        std::vector<SState> valid;
        for (const SState& c : candidates)
            if (c.nCl >= 0 && c.nBr >= 0 && c.ag * c.cl <= kCl * (1 + 1e-12) &&
                c.ag * c.br <= kBr * (1 + 1e-12))
                valid.push_back(c);
        ASSERT_EQ(valid.size(), 1u) << "silver " << t;
        const SState& e = valid[0];
        const std::string strAt = "silver " + std::to_string(t);
        EXPECT_EQ(Present(s, p, 0), e.nCl > 0) << strAt;
        EXPECT_EQ(Present(s, p, 1), e.nBr > 0) << strAt;
        ExpectNearRel(Conc(s, p, 0), e.ag, 1e-9, strAt + ", [Ag+]");
        ExpectNearRel(Conc(s, p, 1), e.cl, 1e-9, strAt + ", [Cl-]");
        ExpectNearRel(Conc(s, p, 2), e.br, 1e-9, strAt + ", [Br-]");
        if (e.nCl > 0)
            ExpectNearRel(Amount(s, p, 0), e.nCl, 1e-9, strAt + ", AgCl");
        if (e.nBr > 0)
            ExpectNearRel(Amount(s, p, 1), e.nBr, 1e-9, strAt + ", AgBr");
        nBoth += e.nCl > 0 && e.nBr > 0;
        nBrOnly += e.nCl == 0 && e.nBr > 0;
        nNone += e.nCl == 0 && e.nBr == 0;
    }
    // The plan crosses every stage.
    EXPECT_GT(nBrOnly, 5);
    EXPECT_GT(nBoth, 5);
    EXPECT_EQ(nNone, 0);
}

// 50 ml of 0.01 M chloride titrated with 0.05 M silver: the totals and the
// amounts are per litre of the diluted solution.
TEST_F(SolidsRunTest, TitrationDilutesTheSolidWithTheSolution) {
    CSystem s;
    Build(s, 2, {{"Ag^+", 0, 1, {1, 0}}, {"Cl^-", 0, -1, {0, 1}}},
          std::vector<std::vector<double>>(31, std::vector<double>{0, 0}));
    s.m_nFlags = SF_TITRATION;
    s.m_dInitialVolume = 0.05;
    s.m_dTitrantConc = 0.05;
    s.m_pTitrantAmount[0] = 1;
    s.m_pInitialConc[0] = 1e-12; // a trace of silver, so that point 1 has a solution
    s.m_pInitialConc[1] = 0.01;
    for (int p = 0; p < s.m_nPoints; ++p)
        s.m_pVolumes[p] = 0.0005 * p; // 0 to 15 ml; equivalence at 10 ml
    s.RecalcTitrationTotals();
    AddSolid(s, "AgCl", {1, 1}, -kLgKspAgCl);
    Run(s);
    ExpectConditionsEverywhere(s);
    const double ksp = std::pow(10.0, kLgKspAgCl);
    int nPresent = 0;
    for (int p = 0; p < s.m_nPoints; ++p) {
        const double v = s.m_pVolumes[p], vt = v + s.m_dInitialVolume;
        const double ag = (0.05 * v + 1e-12 * s.m_dInitialVolume) / vt,
                     cl = 0.01 * s.m_dInitialVolume / vt;
        const std::string strAt = "volume " + std::to_string(v);
        const bool bSaturated = ag * cl > ksp;
        EXPECT_EQ(Present(s, p, 0), bSaturated) << strAt;
        nPresent += bSaturated;
        const double free = PositiveRoot(ag - cl, ksp);
        if (bSaturated) {
            ExpectNearRel(Conc(s, p, 0), free, 1e-9, strAt + ", [Ag+]");
            ExpectNearRel(Amount(s, p, 0), ag - free, 1e-9, strAt + ", AgCl");
        } else {
            ExpectNearRel(Conc(s, p, 0), ag, 1e-12, strAt + ", [Ag+]");
        }
    }
    EXPECT_EQ(nPresent, s.m_nPoints - 1);
}

// Chloride fixed by pCl (the buffer component is the second one): where
// [Ag+]·[Cl-] would pass Ksp the silver comes down to Ksp/[Cl-].
TEST_F(SolidsRunTest, AFixedSecondComponentFoldsIntoTheSolid) {
    const std::vector<double> aPCl{1, 2, 3, 4, 5, 6, 7};
    const double dAg = 1e-4, ksp = std::pow(10.0, kLgKspAgCl);
    CSystem s;
    BuildAgCl(s, std::vector<double>(aPCl.size(), dAg));
    s.m_nFlags = SF_BUFFER;
    s.m_nBufferComponent = 1;
    for (int p = 0; p < s.m_nPoints; ++p)
        s.m_pPX[p] = aPCl[static_cast<size_t>(p)];
    Run(s);
    ExpectConditionsEverywhere(s);
    for (int p = 0; p < s.m_nPoints; ++p) {
        const double cl = std::pow(10.0, -aPCl[static_cast<size_t>(p)]);
        const bool bSaturated = dAg * cl > ksp;
        const std::string strAt = "pCl " + std::to_string(aPCl[static_cast<size_t>(p)]);
        EXPECT_EQ(Present(s, p, 0), bSaturated) << strAt;
        ExpectNearRel(Conc(s, p, 0), bSaturated ? ksp / cl : dAg, 1e-12, strAt + ", [Ag+]");
        ExpectNearRel(Conc(s, p, 1), cl, 1e-12, strAt + ", [Cl-]");
        if (bSaturated)
            ExpectNearRel(Amount(s, p, 0), dAg - ksp / cl, 1e-12, strAt + ", AgCl");
    }
}

// ---- Copper(II) hydroxide against pH (buffer mode, H+ fixed) ----

// Cu(OH)2(s) + 2H+ = Cu2+ + 2H2O, lg *Ks = 8.34 (Ksp 2.2e-20, Kw 1e-14);
// hydrolysis lg *β: CuOH+ -7.95, Cu2(OH)2 2+ -10.36, Cu(OH)3- -26.9,
// Cu(OH)4 2- -39.6; glycine pKa 2.35, 9.78, Cu-Gly lg β1 8.15, lg β2 15.03.
constexpr double kLgKs = 8.34, kLgB1 = -7.95, kLgB22 = -10.36, kLgB3 = -26.9, kLgB4 = -39.6;
constexpr double kLgHGly = 9.78, kLgH2Gly = 12.13, kLgCuGly = 8.15, kLgCuGly2 = 15.03;

// Without glycine (dGly 0) the system has no glycine component at all.
void BuildCopperAgainstPH(CSystem& s, double dCu, double dGly, const std::vector<double>& aPH) {
    const bool bGly = dGly > 0;
    const int nc = bGly ? 3 : 2;
    std::vector<SpeciesDef> species{{"H^+", 0, 1, {1, 0, 0}},
                                    {"Cu^{2+}", 0, 2, {0, 1, 0}},
                                    {"Gly^-", 0, -1, {0, 0, 1}},
                                    {"OH^-", -14, -1, {-1, 0, 0}},
                                    {"CuOH^+", kLgB1, 1, {-1, 1, 0}},
                                    {"Cu_2(OH)_2^{2+}", kLgB22, 2, {-2, 2, 0}},
                                    {"Cu(OH)_3^-", kLgB3, -1, {-3, 1, 0}},
                                    {"Cu(OH)_4^{2-}", kLgB4, -2, {-4, 1, 0}},
                                    {"HGly", kLgHGly, 0, {1, 0, 1}},
                                    {"H_2Gly^+", kLgH2Gly, 1, {2, 0, 1}},
                                    {"CuGly^+", kLgCuGly, 1, {0, 1, 1}},
                                    {"CuGly_2", kLgCuGly2, 0, {0, 1, 2}}};
    if (!bGly) {
        std::vector<SpeciesDef> kept;
        for (SpeciesDef& d : species)
            if (d.aRow[2] == 0) {
                d.aRow.resize(2);
                kept.push_back(d);
            }
        species = kept;
    }
    std::vector<std::vector<double>> plan(aPH.size(), std::vector<double>{0, dCu, dGly});
    for (auto& row : plan)
        row.resize(static_cast<size_t>(nc));
    Build(s, nc, species, plan);
    s.m_nFlags = SF_BUFFER;
    s.m_nBufferComponent = 0;
    for (int p = 0; p < s.m_nPoints; ++p)
        s.m_pPX[p] = aPH[static_cast<size_t>(p)];
    std::vector<double> aRow{-2, 1, 0};
    aRow.resize(static_cast<size_t>(nc));
    AddSolid(s, "Cu(OH)_2", aRow, -kLgKs);
}

// The copper system at one pH, solved here: the free copper c and free
// glycine L, with the solid or without it.
struct SCopper {
    double c, L, amount;
    bool bPresent;
};

SCopper SolveCopper(double pH, double dCu, double dGly) {
    const double h = std::pow(10.0, -pH);
    auto p10 = [](double x) { return std::pow(10.0, x); };
    const double aHyd = p10(kLgB1) / h + p10(kLgB3) / (h * h * h) + p10(kLgB4) / (h * h * h * h);
    const double b22 = 2 * p10(kLgB22) / (h * h); // Cu in the dimer per c^2
    const double aGlyH = 1 + p10(kLgHGly) * h + p10(kLgH2Gly) * h * h;
    auto alpha = [&](double L) { return 1 + aHyd + p10(kLgCuGly) * L + p10(kLgCuGly2) * L * L; };
    auto dissolved = [&](double c, double L) { return c * alpha(L) + b22 * c * c; };
    auto glyBound = [&](double c, double L) {
        return c * (p10(kLgCuGly) * L + 2 * p10(kLgCuGly2) * L * L);
    };
    // Glycine's balance at a given c, or with c from copper's balance.
    auto freeGly = [&](const std::function<double(double)>& c) {
        if (dGly == 0)
            return 0.0;
        return std::exp(Bisect(
            [&](double lnL) {
                const double L = std::exp(lnL);
                return L * aGlyH + glyBound(c(L), L) - dGly;
            },
            std::log(1e-40), std::log(dGly)));
    };
    auto cFree = [&](double L) { // root of b22 c^2 + alpha c = dCu
        const double a = alpha(L);
        return 2 * dCu / (a + std::sqrt(a * a + 4 * b22 * dCu));
    };
    SCopper r;
    r.L = freeGly(cFree);
    r.c = cFree(r.L);
    const double dSI = std::log10(r.c) + 2 * pH - kLgKs;
    r.bPresent = dSI > 0;
    r.amount = 0;
    if (r.bPresent) {
        r.c = p10(kLgKs - 2 * pH);
        r.L = freeGly([&](double) { return r.c; });
        r.amount = dCu - dissolved(r.c, r.L);
    }
    return r;
}

std::vector<double> PHGrid(double dFrom, double dTo, int n) {
    std::vector<double> a;
    for (int i = 0; i < n; ++i)
        a.push_back(dFrom + (dTo - dFrom) * i / (n - 1));
    return a;
}

// Where the hydroxide appears, where it redissolves, and the copper in
// solution at every pH, with and without glycine; glycine holds the copper
// in solution to a higher pH.
TEST_F(SolidsRunTest, CopperHydroxideAppearsAndRedissolvesAlongPH) {
    const double dCu = 1e-4;
    const std::vector<double> aPH = PHGrid(4, 14.5, 211);
    int aFirst[2] = {-1, -1}, aLast[2] = {-1, -1};
    for (const double dGly : {0.0, 1e-3}) {
        const int g = dGly > 0;
        CSystem s;
        BuildCopperAgainstPH(s, dCu, dGly, aPH);
        Run(s);
        ExpectConditionsEverywhere(s);
        for (int p = 0; p < s.m_nPoints; ++p) {
            const double pH = aPH[static_cast<size_t>(p)];
            const SCopper e = SolveCopper(pH, dCu, dGly);
            const std::string strAt =
                "glycine " + std::to_string(dGly) + ", pH " + std::to_string(pH);
            EXPECT_EQ(Present(s, p, 0), e.bPresent) << strAt;
            ExpectNearRel(Conc(s, p, 1), e.c, 1e-9, strAt + ", [Cu2+]");
            if (dGly > 0)
                ExpectNearRel(Conc(s, p, 2), e.L, 1e-9, strAt + ", [Gly-]");
            if (e.bPresent) {
                EXPECT_NEAR(Amount(s, p, 0), e.amount, 1e-9 * dCu) << strAt;
                if (aFirst[g] < 0)
                    aFirst[g] = p;
                aLast[g] = p;
            }
        }
        // One range of presence: the solid appears once and goes once.
        ASSERT_GT(aFirst[g], 0);
        ASSERT_LT(aLast[g], s.m_nPoints - 1);
        for (int p = aFirst[g]; p <= aLast[g]; ++p)
            EXPECT_TRUE(Present(s, p, 0)) << "pH " << aPH[static_cast<size_t>(p)];
    }
    // Without glycine it comes down near pH 6.2 and is gone by 13.7.
    EXPECT_NEAR(aPH[static_cast<size_t>(aFirst[0])], 6.2, 0.1);
    EXPECT_GT(aPH[static_cast<size_t>(aLast[0])], 13.0);
    EXPECT_GT(aFirst[1], aFirst[0] + 20);
}

// ---- Activity ----

// AgCl in 0.1 M background electrolyte with Davies coefficients: the
// solubility s = sqrt(Ksp)/γ(I), I = s + 0.1, a fixed point found here.
TEST_F(SolidsRunTest, DaviesActivitiesRaiseTheSolubility) {
    CSystem s;
    BuildAgCl(s, {1e-3, 0.01});
    s.m_nFlags = SF_ACTIVITY;
    s.m_dExtraIonicStrength = 0.1;
    s.m_dIonicStrengthEps = 1e-14;
    s.m_nMaxIonicCycles = 200;
    Run(s);
    ExpectConditionsEverywhere(s);
    const double dRoot = std::sqrt(std::pow(10.0, kLgKspAgCl));
    double dSol = dRoot;
    for (int i = 0; i < 200; ++i)
        dSol = dRoot / DaviesGamma1(dSol + 0.1);
    EXPECT_GT(dSol, 1.2 * dRoot);
    for (int p = 0; p < 2; ++p) {
        EXPECT_TRUE(Present(s, p, 0));
        ExpectNearRel(Conc(s, p, 0), dSol, 1e-9, "[Ag+]");
        ExpectNearRel(Amount(s, p, 0), s.m_pPlan[p * 2] - dSol, 1e-9, "AgCl");
    }
}

// Fixed pH, as an activity or as a concentration, with Davies coefficients
// and the copper hydroxide: the buffer component's activity enters the
// solid's constant.
TEST_F(SolidsRunTest, BufferModeWithActivitiesMeetsTheConditions) {
    for (const uint32_t nPX : {SF_PX_ACTIVITY, 0u}) {
        CSystem s;
        const std::vector<double> aPH = PHGrid(5, 13, 33);
        BuildCopperAgainstPH(s, 1e-3, 2e-3, aPH);
        s.m_nFlags = SF_BUFFER | SF_ACTIVITY | nPX;
        s.m_dExtraIonicStrength = 0.05;
        s.m_dIonicStrengthEps = 1e-14;
        s.m_nMaxIonicCycles = 200;
        Run(s);
        ExpectConditionsEverywhere(s);
        int nPresent = 0;
        for (int p = 0; p < s.m_nPoints; ++p)
            nPresent += Present(s, p, 0);
        EXPECT_GT(nPresent, 3) << nPX;
        EXPECT_LT(nPresent, s.m_nPoints) << nPX;
    }
}

// ---- The samples ----

// The samples with solids meet the conditions at every point: the copper
// hydroxide comes down during the titration and stays, and each of the two
// hydroxides comes down and redissolves along the pH, the two of them
// present together in between.
TEST_F(SolidsRunTest, TheSamplesWithSolidsMeetTheConditions) {
    {
        CSystem s;
        BuildCopperHydroxideTitration(s);
        Run(s);
        ExpectConditionsEverywhere(s);
        EXPECT_FALSE(Present(s, 0, 0));
        EXPECT_TRUE(Present(s, s.m_nPoints - 1, 0));
        EXPECT_GT(Amount(s, s.m_nPoints - 1, 0), 1e-3);
    }
    CSystem s;
    BuildAluminiumZincHydroxides(s);
    Run(s);
    ExpectConditionsEverywhere(s);
    int nBoth = 0;
    for (int i = 0; i < 2; ++i) {
        int nFirst = -1, nLast = -1;
        for (int p = 0; p < s.m_nPoints; ++p)
            if (Present(s, p, i)) {
                nFirst = nFirst < 0 ? p : nFirst;
                nLast = p;
            }
        EXPECT_GT(nFirst, 0) << s.m_Solids.GetName(i);
        EXPECT_LT(nLast, s.m_nPoints - 1) << s.m_Solids.GetName(i);
        for (int p = nFirst; p <= nLast; ++p)
            EXPECT_TRUE(Present(s, p, i)) << s.m_Solids.GetName(i) << ", point " << p + 1;
    }
    for (int p = 0; p < s.m_nPoints; ++p)
        nBoth += Present(s, p, 0) && Present(s, p, 1);
    EXPECT_GT(nBoth, 5);
}

// ---- The log, failures and several workers ----

TEST_F(SolidsRunTest, TheLogNamesTheSolidsPresentAfterEachPoint) {
    CSystem s;
    BuildAgCl(s, {1e-6, 0.01});
    AddSolid(s, "AgCl'", {1, 1}, -kLgKspAgCl - 1); // more soluble: never present
    CRecordingLog log;
    SetRunWorkers(1);
    ASSERT_TRUE(s.StartRun(&log));
    while (!s.PollRunDone(1000)) {
    }
    const std::vector<std::string> appends = log.Appends();
    std::vector<std::string> solidLines;
    for (size_t i = 0; i < appends.size(); ++i)
        if (appends[i].find(W("Твердые фазы")) != std::string::npos) {
            solidLines.push_back(appends[i]);
            ASSERT_GT(i, 0u);
            EXPECT_NE(appends[i - 1].find(W("— Ok")), std::string::npos) << appends[i - 1];
        }
    EXPECT_EQ(solidLines, (std::vector<std::string>{W("Точка №1 — Твердые фазы: нет\r\n"),
                                                     W("Точка №2 — Твердые фазы: AgCl\r\n")}));
    // A system without solids has no such line.
    CSystem plain;
    BuildHL(plain, {{0.01, 0.01}});
    CRecordingLog plainLog;
    ASSERT_TRUE(plain.StartRun(&plainLog));
    while (!plain.PollRunDone(1000)) {
    }
    EXPECT_EQ(plainLog.Text().find(W("Твердые")), std::string::npos);
    EXPECT_TRUE(plain.m_Solids.m_aAmount.empty());
}

// Two solids of one component whose rows are multiples of each other: the
// more supersaturated one joins first (A2: 2 lg 1 + 3.5), which leaves the
// other supersaturated (lg a = -1.75 against its -2) with no room beside it.
// It takes its place, and the stable one alone is the answer.
TEST_F(SolidsRunTest, ASolidWrittenTwiceOverGivesWayToTheStableOne) {
    CSystem s;
    Build(s, 1, {{"A", 0, 0, {1}}}, {{1.0}, {1e-4}});
    AddSolid(s, "A(s)", {1}, 2.0);
    AddSolid(s, "A2(s)", {2}, 3.5);
    const std::string strLog = Run(s);
    EXPECT_EQ(s.m_nRunFailedPoints, 0) << strLog;
    EXPECT_NE(strLog.find(W("Точка №1 — Твердые фазы: A(s)\r\n")), std::string::npos) << strLog;
    ExpectNearRel(Conc(s, 0, 0), 1e-2, 1e-12, "free A");
    ExpectNearRel(Amount(s, 0, 0), 1.0 - 1e-2, 1e-12, "A(s)");
    EXPECT_EQ(Amount(s, 0, 1), 0);
    EXPECT_NEAR(SI(s, 0, 1), -0.5, 1e-9);
    ExpectConditionsEverywhere(s);
}

// A solid whose row is the negative of a present one's can never join it nor
// take its place: with lg a above -2 A(s) is supersaturated, at or below it
// B(s) (-lg a + 1 >= 3). Every point fails with the solver's code; none is
// reported solved, and none names solids.
TEST_F(SolidsRunTest, APhaseRuleFailureIsAFailedPoint) {
    CSystem s;
    Build(s, 1, {{"A", 0, 0, {1}}}, {{1.0}, {1e-4}});
    AddSolid(s, "A(s)", {1}, 2.0);
    AddSolid(s, "B(s)", {-1}, 1.0);
    const std::string strLog = Run(s);
    EXPECT_EQ(s.m_nRunFailedPoints, 2);
    EXPECT_EQ(s.m_nRunSolvedPoints, 0);
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(s.m_aRunPointFailed[p], 1);
        const std::string strPoint = W("Точка №") + std::to_string(p + 1);
        EXPECT_NE(strLog.find(strPoint + W(" — Ошибка!  Параметр ошибки: -6\r\n")),
                  std::string::npos)
            << strLog;
        EXPECT_FALSE(Present(s, p, 0));
        EXPECT_FALSE(Present(s, p, 1));
    }
    EXPECT_EQ(strLog.find(W("Твердые")), std::string::npos) << strLog;
}

// A run stopped half-way leaves no results of the solids, as it leaves no
// concentrations; the next run of the same system gives them all again.
TEST_F(SolidsRunTest, AStoppedRunLeavesNoAmounts) {
    CSystem s;
    BuildCopperAgainstPH(s, 1e-4, 0, PHGrid(4, 14.5, 211));
    SetRunWorkers(1);
    CGateLog log(s, 3 + 2 * 120); // date, system, blank, 120 points with their solids
    platform::CMessageRecorder messages;
    ASSERT_TRUE(s.StartRun(&log));
    while (!log.Held())
        std::this_thread::yield();
    s.StopRun();
    EXPECT_FALSE(s.m_bRunCompleted);
    EXPECT_FALSE(s.m_bResultsValid);
    ASSERT_EQ(s.m_Solids.m_aAmount.size(), 211u);
    for (int p = 0; p < s.m_nPoints; ++p) {
        EXPECT_EQ(Amount(s, p, 0), 0) << "point " << p + 1;
        EXPECT_FALSE(Present(s, p, 0)) << "point " << p + 1;
    }
    Run(s);
    ExpectConditionsEverywhere(s);
    EXPECT_TRUE(Present(s, 100, 0)); // pH 9
}

struct SSolidsPrint {
    std::vector<std::string> aAppends;
    std::vector<unsigned char> aConc;
    std::vector<double> aAmount, aSI;
    std::vector<unsigned char> aPresent;
    int nSolved = 0, nFailed = 0, nLastCode = 0;
    std::uint32_t nRandAfter = 0;
};

SSolidsPrint RunPrint(CSystem& s, int nWorkers) {
    SetRunWorkers(nWorkers);
    zolv::g_nRandNext = 1;
    CRecordingLog log;
    EXPECT_TRUE(s.StartRun(&log));
    while (!s.PollRunDone(1000)) {
    }
    SSolidsPrint r;
    r.aAppends = log.Appends();
    const size_t n = sizeof(double) * static_cast<size_t>(s.m_nPoints) * s.m_nSpecies;
    r.aConc.resize(n);
    std::memcpy(r.aConc.data(), s.m_pConc, n);
    r.aAmount = s.m_Solids.m_aAmount;
    r.aSI = s.m_Solids.m_aSI;
    r.aPresent = s.m_Solids.m_aPresent;
    r.nSolved = s.m_nRunSolvedPoints;
    r.nFailed = s.m_nRunFailedPoints;
    r.nLastCode = s.m_nRunLastCode;
    r.nRandAfter = zolv::g_nRandNext;
    return r;
}

// Several workers start a chunk's first point from a guess at the set of
// solids; a wrong guess is solved again in order, so the bytes are those of
// one worker: in plans where the set changes often, and with a failing point.
TEST_F(SolidsRunTest, SeveralWorkersGiveTheOneWorkerBytes) {
    struct SCase {
        const char* pszWhat;
        std::function<void(CSystem&)> build;
    };
    const std::vector<SCase> cases{
        {"copper and glycine against pH",
         [](CSystem& s) { BuildCopperAgainstPH(s, 1e-4, 1e-3, PHGrid(4, 14.5, 700)); }},
        {"copper against pH, the set changing back and forth",
         [](CSystem& s) {
             std::vector<double> aPH;
             for (int i = 0; i < 500; ++i)
                 aPH.push_back(i % 7 < 3 ? 4.0 + 0.01 * i : 9.0 - 0.003 * i);
             BuildCopperAgainstPH(s, 1e-4, 0, aPH);
         }},
        {"two halides and a failing point",
         [](CSystem& s) {
             std::vector<std::vector<double>> plan;
             for (int p = 0; p < 300; ++p)
                 plan.push_back({p == 150 ? -1.0 : 0.0001 * (p % 250 + 1), 0.01, 0.01});
             Build(s, 3,
                   {{"Ag^+", 0, 1, {1, 0, 0}},
                    {"Cl^-", 0, -1, {0, 1, 0}},
                    {"Br^-", 0, -1, {0, 0, 1}}},
                   plan);
             AddSolid(s, "AgCl", {1, 1, 0}, -kLgKspAgCl);
             AddSolid(s, "AgBr", {1, 0, 1}, -kLgKspAgBr);
         }},
    };
    for (const SCase& c : cases) {
        CSystem s;
        c.build(s);
        const SSolidsPrint one = RunPrint(s, 1);
        EXPECT_GT(one.nSolved, 0) << c.pszWhat;
        for (const int n : {2, 3, 8}) {
            const SSolidsPrint many = RunPrint(s, n);
            const std::string strAt = std::string(c.pszWhat) + ", " + std::to_string(n);
            EXPECT_EQ(many.aAppends, one.aAppends) << strAt;
            EXPECT_TRUE(many.aConc == one.aConc) << strAt;
            EXPECT_TRUE(many.aAmount == one.aAmount) << strAt;
            EXPECT_TRUE(many.aSI == one.aSI) << strAt;
            EXPECT_TRUE(many.aPresent == one.aPresent) << strAt;
            EXPECT_EQ(many.nSolved, one.nSolved) << strAt;
            EXPECT_EQ(many.nFailed, one.nFailed) << strAt;
            EXPECT_EQ(many.nLastCode, one.nLastCode) << strAt;
            EXPECT_EQ(many.nRandAfter, one.nRandAfter) << strAt;
        }
    }
}

} // namespace
