// Real solutions with answers known independently: the proton balance solved
// by bisection, textbook pH values, and the mass balances of the result.
#include "ChemSystem.h"
#include "zolv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using testzolv::CChemSystem;
using testzolv::kLn10;
using testzolv::RandomSystem;

namespace {

// An acid H_nA: cumulative lgβ_n of H_nA from A (n = 1..), water with pKw 14.
// Proton balance T_H = h − Kw/h + T_A·Σ nβ_n hⁿ / Σ β_n hⁿ, increasing in h.
double ReferencePH(const std::vector<double>& lgBeta, double totalH, double totalA) {
    const double kw = std::exp(-14 * kLn10);
    auto excess = [&](double h) {
        double num = 0, den = 1;
        for (std::size_t n = 1; n <= lgBeta.size(); ++n) {
            const double term = std::exp(lgBeta[n - 1] * kLn10) * std::pow(h, double(n));
            num += n * term;
            den += term;
        }
        return h - kw / h + totalA * num / den - totalH;
    };
    double lo = -16, hi = 1; // log10 h
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        (excess(std::pow(10.0, mid)) > 0 ? hi : lo) = mid;
    }
    return -(lo + hi) / 2;
}

struct SAcidCase {
    const char* what;
    std::vector<double> lgBeta; // H_nA, n = 1..
    double totalH, totalA, spectator;
    double textbookPH;
};

TEST(Chemistry, TextbookPH) {
    const SAcidCase cases[] = {
        {"0.1 M acetic acid", {4.76}, 0.1, 0.1, 0.0, 2.88},
        {"0.1 M ammonia (H total 0)", {9.24}, 0.0, 0.1, 0.0, 11.12},
        {"0.1 M sodium oxalate (H total 0)", {4.27, 5.52}, 0.0, 0.1, 0.2, 8.64},
        {"0.01 M carbonic acid", {10.33, 16.68}, 0.02, 0.01, 0.0, 4.18},
        {"0.1 M NaH2PO4", {12.35, 19.55, 21.70}, 0.2, 0.1, 0.1, 4.68},
        {"0.1 M Na2HPO4 (water counted: [H]² = Ka2(Ka3·C + Kw)/C)",
         {12.35, 19.55, 21.70},
         0.1,
         0.1,
         0.2,
         9.73},
        {"0.05 M HCl titrated to equivalence with NaOH", {}, 0.0, 0.0, 0.05, 7.0},
    };
    for (const auto& c : cases) {
        // Components H+, A, and a spectator (Na+ or Cl-) that forms nothing.
        const bool bAcid = !c.lgBeta.empty();
        std::vector<double> totals = {c.totalH};
        if (bAcid)
            totals.push_back(c.totalA);
        if (c.spectator > 0)
            totals.push_back(c.spectator);
        CChemSystem s(totals);
        for (std::size_t n = 1; n <= c.lgBeta.size(); ++n) {
            std::vector<double> row(s.nComp, 0.0);
            row[0] = double(n);
            row[1] = 1;
            s.Add(row, c.lgBeta[n - 1]);
        }
        std::vector<double> oh(s.nComp, 0.0);
        oh[0] = -1;
        s.Add(oh, -14.0);

        std::vector<double> conc;
        ASSERT_EQ(s.Solve(conc), 0) << c.what;
        const double ph = -std::log10(conc[0]);
        EXPECT_NEAR(ph, ReferencePH(c.lgBeta, c.totalH, c.totalA), 1e-5) << c.what;
        EXPECT_NEAR(ph, c.textbookPH, 0.02) << c.what;
        // The accepted residual is below 1e-7 in the working basis.
        EXPECT_LT(s.MassBalanceError(conc), 1e-7) << c.what;
        EXPECT_LT(s.MassActionError(conc), 1e-9) << c.what;
        for (double x : conc)
            EXPECT_GE(x, 0.0) << c.what;
    }
}

TEST(Chemistry, CopperAmmineComplexes) {
    // Cu2+ 0.01 M with 1 M NH3 and its protonation: mostly Cu(NH3)4 2+.
    CChemSystem s({0.0, 0.01, 1.0}); // H+, Cu2+, NH3
    s.Add({1, 0, 1}, 9.24);
    s.Add({-1, 0, 0}, -14.0);
    const double lgB[4] = {4.04, 7.47, 10.27, 11.75};
    int cuN4 = -1;
    for (int n = 1; n <= 4; ++n)
        cuN4 = s.Add({0, 1, double(n)}, lgB[n - 1]);
    std::vector<double> conc;
    ASSERT_EQ(s.Solve(conc), 0);
    EXPECT_LT(s.MassBalanceError(conc), 1e-7);
    EXPECT_LT(s.MassActionError(conc), 1e-9);
    EXPECT_GT(conc[cuN4] / 0.01, 0.9);
}

TEST(Chemistry, LargeRandomSystemsBalance) {
    const struct {
        int n, m;
        unsigned seed;
    } cases[] = {{3, 10, 1}, {20, 300, 2}, {40, 960, 3}, {40, 960, 4}};
    for (const auto& c : cases) {
        const CChemSystem s = RandomSystem(c.n, c.m, c.seed);
        const CChemSystem before = s;
        std::vector<double> conc;
        const int code = s.Solve(conc);
        EXPECT_GE(code, 0) << c.n << " x " << c.m;
        // The exchanges work on copies: the caller's arrays are only read.
        EXPECT_EQ(s.matrix, before.matrix);
        EXPECT_EQ(s.lnK, before.lnK);
        EXPECT_EQ(s.total, before.total);
        if (code < 0)
            continue;
        double worst = 0;
        for (int i = 0; i < s.nComp; ++i) {
            double sum = 0;
            for (int j = 0; j < s.Species(); ++j)
                sum += s.matrix[j * s.nComp + i] * conc[j];
            worst = std::fmax(worst, std::fabs(sum - s.total[i]) / s.total[i]);
        }
        EXPECT_LT(worst, 1e-5) << c.n << " x " << c.m;
        EXPECT_LT(s.MassActionError(conc), 1e-8) << c.n << " x " << c.m;
    }
}

} // namespace
