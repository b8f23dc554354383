// Solid phases at one point, against textbook cases worked out here by hand
// or by one-dimensional bisections that know the chemistry of each case.
#include "ChemSystem.h"
#include "Solids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using testzolv::CChemSystem;
using testzolv::kLn10;

struct CSolids {
    int nComp = 0;
    std::vector<double> matrix, lnK;
    void Add(const std::vector<double>& row, double lgK) {
        matrix.insert(matrix.end(), row.begin(), row.end());
        lnK.push_back(lgK * kLn10);
    }
    int Count() const { return static_cast<int>(lnK.size()); }
    zolv::SSolidInput Input() const {
        zolv::SSolidInput in;
        in.pMatrix = matrix.data();
        in.pLnK = lnK.data();
        in.nSolids = Count();
        return in;
    }
};

struct SResult {
    int code = 1;
    std::vector<double> conc, amount, si;
    std::vector<unsigned char> present;
};

SResult SolveCase(const CChemSystem& s, const CSolids& sol, std::vector<unsigned char> start = {}) {
    SResult r;
    r.conc.assign(s.Species(), -1);
    r.amount.assign(sol.Count(), -1);
    r.si.assign(sol.Count(), 99);
    r.present = start.empty() ? std::vector<unsigned char>(sol.Count(), 0) : start;
    std::uint32_t rand = 1;
    r.code = zolv::SolveWithSolids(s.Input(), sol.Input(), r.conc.data(), r.amount.data(),
                                   r.si.data(), r.present.data(), nullptr, &rand, nullptr);
    return r;
}

/// The conditions every answer must meet, recomputed from the concentrations:
/// balances with the solids to 1e-12 relative, SI of present solids 0 within
/// 1e-9 with amounts >= 0, absent solids SI < 1e-9 and amount 0.
void ExpectConditions(const CChemSystem& s, const CSolids& sol, const SResult& r) {
    ASSERT_EQ(r.code, 0);
    const int nc = s.nComp;
    for (int k = 0; k < nc; ++k) {
        double sum = 0, scale = std::fabs(s.total[k]);
        for (int j = 0; j < s.Species(); ++j) {
            sum += s.matrix[j * nc + k] * r.conc[j];
            scale = std::fmax(scale, std::fabs(s.matrix[j * nc + k] * r.conc[j]));
        }
        for (int i = 0; i < sol.Count(); ++i) {
            sum += sol.matrix[i * nc + k] * r.amount[i];
            scale = std::fmax(scale, std::fabs(sol.matrix[i * nc + k] * r.amount[i]));
        }
        EXPECT_LE(std::fabs(sum - s.total[k]), 1e-12 * scale) << "component " << k;
    }
    for (int i = 0; i < sol.Count(); ++i) {
        double si = sol.lnK[i] / kLn10;
        for (int k = 0; k < nc; ++k)
            si += sol.matrix[i * nc + k] * std::log10(r.conc[k]);
        EXPECT_NEAR(r.si[i], si, 1e-9) << "solid " << i;
        if (r.present[i]) {
            EXPECT_NEAR(si, 0, 1e-9) << "solid " << i;
            EXPECT_GE(r.amount[i], 0) << "solid " << i;
        } else {
            EXPECT_LT(si, 1e-9) << "solid " << i;
            EXPECT_EQ(r.amount[i], 0) << "solid " << i;
        }
    }
}

/// Root of an increasing f on [lo, hi] (ln units) by bisection.
double Bisect(const std::function<double(double)>& f, double lo, double hi) {
    for (int i = 0; i < 300; ++i) {
        const double mid = 0.5 * (lo + hi);
        (f(mid) > 0 ? hi : lo) = mid;
    }
    return 0.5 * (lo + hi);
}

constexpr double kLgKspAgCl = -9.75;
constexpr double kLgKspAgBr = -12.27;

// Ag+ and Cl- as components; AgCl(s) forms from them: lgK = -lg Ksp.
TEST(Solids, AgClInWaterDissolvesToTheRootOfKsp) {
    const double ksp = std::pow(10.0, kLgKspAgCl);
    const struct {
        double total;
        bool present;
    } cases[] = {{1e-3, true}, {1e-2, true}, {1e-6, false}, {2e-5, true}, {1e-5, false}};
    for (const auto& c : cases) {
        CChemSystem s({c.total, c.total});
        CSolids sol;
        sol.Add({1, 1}, -kLgKspAgCl);
        const SResult r = SolveCase(s, sol);
        ExpectConditions(s, sol, r);
        EXPECT_EQ(r.present[0] != 0, c.present) << c.total;
        const double free = c.present ? std::sqrt(ksp) : c.total;
        EXPECT_NEAR(r.conc[0] / free, 1, 1e-10);
        EXPECT_NEAR(r.conc[1] / free, 1, 1e-10);
        if (c.present) {
            EXPECT_NEAR(r.amount[0] / (c.total - std::sqrt(ksp)), 1, 1e-10);
        }
    }
}

TEST(Solids, ExactlyAtSaturationTheAmountIsNil) {
    const double t = std::pow(10.0, kLgKspAgCl / 2);
    CChemSystem s({t, t});
    CSolids sol;
    sol.Add({1, 1}, -kLgKspAgCl);
    for (unsigned char start : {0, 1}) {
        const SResult r = SolveCase(s, sol, {start});
        ExpectConditions(s, sol, r);
        EXPECT_NEAR(r.si[0], 0, 1e-9);
        EXPECT_LE(r.amount[0], 1e-12 * t);
        EXPECT_NEAR(r.conc[0] / t, 1, 1e-10);
    }
}

// AgCl in ammonia: Ag(NH3)+ lgβ1 3.31, Ag(NH3)2+ lgβ2 7.23. With the solid
// present and equal totals of Ag and Cl, s = [Cl] = sqrt(Ksp·α),
// α = 1 + β1 N + β2 N², and N follows from the ammonia balance.
TEST(Solids, AgClInAmmoniaAgreesWithTheSolubilityEquation) {
    const double ksp = std::pow(10.0, kLgKspAgCl), b1 = std::pow(10.0, 3.31),
                 b2 = std::pow(10.0, 7.23);
    const struct {
        double tAg, tN;
        bool present;
    } cases[] = {{0.1, 1.0, true}, {0.1, 0.1, true}, {0.01, 1.0, false}, {0.2, 2.0, true}};
    for (const auto& c : cases) {
        CChemSystem s({c.tAg, c.tAg, c.tN});
        s.Add({1, 0, 1}, 3.31);
        s.Add({1, 0, 2}, 7.23);
        CSolids sol;
        sol.Add({1, 1, 0}, -kLgKspAgCl);
        const SResult r = SolveCase(s, sol);
        ExpectConditions(s, sol, r);
        ASSERT_EQ(r.present[0] != 0, c.present) << c.tAg << " " << c.tN;
        double nh3 = 0, dissolved = 0;
        if (c.present) {
            auto f = [&](double lnN) {
                const double n = std::exp(lnN), a = 1 + b1 * n + b2 * n * n;
                const double sol = std::sqrt(ksp * a);
                return n + sol / a * (b1 * n + 2 * b2 * n * n) - c.tN;
            };
            nh3 = std::exp(Bisect(f, std::log(1e-12), std::log(c.tN)));
            dissolved = std::sqrt(ksp * (1 + b1 * nh3 + b2 * nh3 * nh3));
        } else {
            auto f = [&](double lnN) {
                const double n = std::exp(lnN), a = 1 + b1 * n + b2 * n * n;
                return n + c.tAg / a * (b1 * n + 2 * b2 * n * n) - c.tN;
            };
            nh3 = std::exp(Bisect(f, std::log(1e-12), std::log(c.tN)));
            dissolved = c.tAg;
        }
        EXPECT_NEAR(r.conc[2] / nh3, 1, 1e-9);
        EXPECT_NEAR(r.conc[1] / dissolved, 1, 1e-9);
    }
    // The textbook figure: about 0.05 mol of AgCl dissolves in a litre of 1 M ammonia.
    CChemSystem s({0.2, 0.2, 1.0});
    s.Add({1, 0, 1}, 3.31);
    s.Add({1, 0, 2}, 7.23);
    CSolids sol;
    sol.Add({1, 1, 0}, -kLgKspAgCl);
    const SResult r = SolveCase(s, sol);
    ExpectConditions(s, sol, r);
    EXPECT_GT(r.conc[1], 0.04);
    EXPECT_LT(r.conc[1], 0.06);
}

// AgBr and AgCl compete for Ag+. Both present: a = [Ag] solves
// a² + (TCl + TBr − TAg)·a − (K1 + K2) = 0; AgBr alone: a² + (TBr − TAg)·a − K2 = 0.
TEST(Solids, TwoSolidsCompeteForOneComponent) {
    const double k1 = std::pow(10.0, kLgKspAgCl), k2 = std::pow(10.0, kLgKspAgBr);
    const struct {
        double tAg;
        bool bCl, bBr;
    } cases[] = {{1.5e-3, true, true}, {0.5e-3, false, true}, {1.9e-3, true, true}};
    for (const auto& c : cases) {
        for (const std::vector<unsigned char>& start :
             {std::vector<unsigned char>{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
            CChemSystem s({c.tAg, 1e-3, 1e-3});
            CSolids sol;
            sol.Add({1, 1, 0}, -kLgKspAgCl);
            sol.Add({1, 0, 1}, -kLgKspAgBr);
            const SResult r = SolveCase(s, sol, start);
            ExpectConditions(s, sol, r);
            EXPECT_EQ(r.present[0] != 0, c.bCl);
            EXPECT_EQ(r.present[1] != 0, c.bBr);
            const double b = c.bCl ? 2e-3 - c.tAg : 1e-3 - c.tAg;
            const double kk = c.bCl ? k1 + k2 : k2;
            const double a = 2 * kk / (b + std::sqrt(b * b + 4 * kk));
            EXPECT_NEAR(r.conc[0] / a, 1, 1e-9);
            EXPECT_NEAR(r.amount[1] / (1e-3 - k2 / a), 1, 1e-9);
        }
    }
}

// Cu(OH)2(s) at a fixed pH: the proton is folded into the constants, as the
// run does for a fixed pX. Cu2+ + 2H2O = Cu(OH)2(s) + 2H+, lgK = lg(Kw²/Ksp)
// = −28 + 19.66; CuOH+ lg*β −7.5, Cu(OH)4^2− lg*β4 −39.6. Glycine (L−): HL
// lgK 9.78, H2L+ 12.13, CuL+ 8.2, CuL2 15.1.
struct SCuCase {
    double tCu, tL, pH;
};

constexpr double kLgKCuOH2 = -28 + 19.66;

SResult RunCu(const SCuCase& c, CChemSystem& s, CSolids& sol) {
    if (c.tL > 0) {
        s = CChemSystem({c.tCu, c.tL});
        s.Add({0, 1}, 9.78 - c.pH);
        s.Add({0, 1}, 12.13 - 2 * c.pH);
        s.Add({1, 1}, 8.2);
        s.Add({1, 2}, 15.1);
        s.Add({1, 0}, -7.5 + c.pH);
        s.Add({1, 0}, -39.6 + 4 * c.pH);
        sol.Add({1, 0}, kLgKCuOH2 + 2 * c.pH);
    } else {
        s = CChemSystem({c.tCu});
        s.Add({1}, -7.5 + c.pH);
        s.Add({1}, -39.6 + 4 * c.pH);
        sol.Add({1}, kLgKCuOH2 + 2 * c.pH);
    }
    return SolveCase(s, sol);
}

/// Free Cu2+ and whether Cu(OH)2 is present, by bisections on the ligand.
std::pair<double, bool> CuByHand(const SCuCase& c) {
    const double h = std::pow(10.0, -c.pH);
    const double hyd = std::pow(10.0, -7.5) / h + std::pow(10.0, -39.6) / (h * h * h * h);
    const double b1 = std::pow(10.0, 8.2), b2 = std::pow(10.0, 15.1);
    const double prot = std::pow(10.0, 9.78) * h + std::pow(10.0, 12.13) * h * h;
    const double cuSat = h * h / std::pow(10.0, kLgKCuOH2);
    auto ligand = [&](double cu) {
        if (c.tL <= 0)
            return 0.0;
        return std::exp(Bisect(
            [&](double lnL) {
                const double l = std::exp(lnL);
                return l * (1 + prot) + cu * (b1 * l + 2 * b2 * l * l) - c.tL;
            },
            std::log(1e-30), std::log(c.tL)));
    };
    double l = ligand(cuSat);
    const double n = c.tCu - cuSat * (1 + hyd + b1 * l + b2 * l * l);
    if (n >= 0)
        return {cuSat, true};
    // Without the solid: the ligand and Cu2+ together, Cu2+ from its balance.
    auto cuOf = [&](double l) { return c.tCu / (1 + hyd + b1 * l + b2 * l * l); };
    if (c.tL > 0)
        l = std::exp(Bisect(
            [&](double lnL) {
                const double l = std::exp(lnL), cu = cuOf(l);
                return l * (1 + prot) + cu * (b1 * l + 2 * b2 * l * l) - c.tL;
            },
            std::log(1e-30), std::log(c.tL)));
    return {cuOf(l), false};
}

/// The first pH of the grid where the solid is present, or 99.
double Onset(double tL, std::vector<double>* pFrees = nullptr) {
    for (double pH = 3; pH <= 13.001; pH += 0.25) {
        CChemSystem s({1});
        CSolids sol;
        const SCuCase c{1e-3, tL, pH};
        const SResult r = RunCu(c, s, sol);
        ExpectConditions(s, sol, r);
        const auto [cu, present] = CuByHand(c);
        EXPECT_EQ(r.present[0] != 0, present) << "pH " << pH;
        EXPECT_NEAR(r.conc[0] / cu, 1, 1e-9) << "pH " << pH;
        if (pFrees != nullptr)
            pFrees->push_back(r.conc[0]);
        if (present)
            return pH;
    }
    return 99;
}

TEST(Solids, CopperHydroxideAppearsAtItsPH) {
    // Without a ligand almost all copper is Cu2+ at the onset:
    // pH = (lgK + 3) / 2 = 5.67, the first grid point above it 5.75.
    EXPECT_DOUBLE_EQ(Onset(0), 5.75);
    // Glycine holds copper in solution to a far higher pH.
    const double withGly = Onset(3e-3);
    EXPECT_GT(withGly, 9.0);
    EXPECT_LT(withGly, 13.0);
}

// Ag+ total 2e-5 against a rising chloride: AgCl appears once [Ag][Cl] > Ksp
// and dissolves again as AgCl2−, AgCl3^2−, AgCl4^3− take the silver.
TEST(Solids, APlanWhereTheSolidAppearsAndDisappears) {
    const double ksp = std::pow(10.0, kLgKspAgCl);
    const double lgB[] = {3.04, 5.04, 5.04, 5.30};
    std::vector<unsigned char> set = {0};
    std::vector<bool> seen;
    for (double lgCl = -6; lgCl <= 0.3001; lgCl += 0.1) {
        const double tAg = 2e-5, tCl = std::pow(10.0, lgCl);
        CChemSystem s({tAg, tCl});
        for (int i = 0; i < 4; ++i)
            s.Add({1, double(i + 1)}, lgB[i]);
        CSolids sol;
        sol.Add({1, 1}, -kLgKspAgCl);
        const SResult r = SolveCase(s, sol, set);
        ExpectConditions(s, sol, r);
        set = r.present;
        seen.push_back(r.present[0] != 0);
        // By hand: with the solid, [Ag] = Ksp/[Cl] and the difference of the
        // balances fixes [Cl]; the solid is there when its amount is >= 0.
        // Σ β_i [Cl]^i · (i − d): d = 0 the silver in complexes per [Ag],
        // d = 1 their chloride less their silver.
        auto sum = [&](double cl, double d) {
            double t = 0;
            for (int i = 0; i < 4; ++i)
                t += std::pow(10.0, lgB[i]) * std::pow(cl, i + 1) * (d == 0 ? 1.0 : i + 1 - d);
            return t;
        };
        const double cl = std::exp(Bisect(
            [&](double lnC) {
                const double c = std::exp(lnC);
                return c - ksp / c + ksp / c * sum(c, 1) - (tCl - tAg);
            },
            std::log(1e-20), std::log(tCl + 1)));
        const double n = tAg - ksp / cl * (1 + sum(cl, 0));
        EXPECT_EQ(r.present[0] != 0, n >= 0) << "lg Cl " << lgCl;
        if (n >= 0) {
            EXPECT_NEAR(r.conc[1] / cl, 1, 1e-9) << "lg Cl " << lgCl;
        }
    }
    ASSERT_FALSE(seen.front());
    ASSERT_FALSE(seen.back());
    int changes = 0;
    for (size_t i = 1; i < seen.size(); ++i)
        changes += seen[i] != seen[i - 1];
    EXPECT_EQ(changes, 2);
}

TEST(Solids, AnInputThatIsNotFiniteIsRefused) {
    CChemSystem s({1e-3, 1e-3});
    CSolids sol;
    sol.Add({1, NAN}, 9.75);
    EXPECT_EQ(SolveCase(s, sol).code, zolv::kFailure);
}

} // namespace
