// A small builder of solver inputs for the tests: components first (unit rows,
// constant 0), then species with their rows and lgK.
#pragma once

#include "Solve.h"
#include "zolv.h"

#include <cmath>
#include <random>
#include <vector>

namespace testzolv {

inline constexpr double kLn10 = 2.302585092994;

struct CChemSystem {
    int nComp = 0;
    std::vector<double> matrix; // species rows of nComp
    std::vector<double> lnK;
    std::vector<double> total;
    std::vector<double> charge;
    std::vector<int> phase;
    double weight[2] = {1.0, 1.0};

    explicit CChemSystem(std::vector<double> totals, std::vector<double> charges = {})
        : nComp(static_cast<int>(totals.size())), total(std::move(totals)) {
        charges.resize(nComp, 0.0);
        for (int i = 0; i < nComp; ++i) {
            std::vector<double> row(nComp, 0.0);
            row[i] = 1.0;
            Add(row, 0.0, charges[i]);
        }
    }

    int Species() const { return static_cast<int>(lnK.size()); }

    /// Adds a species with coefficients `row` and decimal constant lgK;
    /// returns its index.
    int Add(const std::vector<double>& row, double lgK, double z = 0.0) {
        matrix.insert(matrix.end(), row.begin(), row.end());
        lnK.push_back(lgK * kLn10);
        charge.push_back(z);
        phase.push_back(0);
        return Species() - 1;
    }

    /// The arguments of a call on this system, without activity coefficients
    /// and charges.
    zolv::SInput Input() const {
        zolv::SInput in;
        in.pTotal = total.data();
        in.pMatrix = matrix.data();
        in.pLnK = lnK.data();
        in.pWeight = weight;
        in.pPhase = phase.data();
        in.nComp = nComp;
        in.nSpecies = in.nConst = Species();
        return in;
    }

    int Solve(std::vector<double>& conc, HANDLE hStop = nullptr, const double* gamma1 = nullptr,
              bool bCharges = false) const {
        conc.assign(Species(), -1.0);
        int err = 12345;
        const int code = BASISU(conc.data(), total.data(), matrix.data(), lnK.data(), weight,
                                phase.data(), gamma1, bCharges ? charge.data() : nullptr, nComp,
                                Species(), Species(), hStop, &err);
        return code == err ? code : -99999; // the code is both returned and stored
    }

    /// Largest |Σ_j A[j][i]·c_j − T_i| over the original components.
    double MassBalanceError(const std::vector<double>& conc) const {
        double worst = 0;
        for (int i = 0; i < nComp; ++i) {
            double s = 0;
            for (int j = 0; j < Species(); ++j)
                s += matrix[j * nComp + i] * conc[j];
            worst = std::fmax(worst, std::fabs(s - total[i]));
        }
        return worst;
    }

    /// Largest relative deviation from the mass-action law in the original
    /// basis: c_j = β_j · Π c_i^a_ji.
    double MassActionError(const std::vector<double>& conc) const {
        double worst = 0;
        for (int j = nComp; j < Species(); ++j) {
            double e = lnK[j];
            for (int i = 0; i < nComp; ++i)
                if (matrix[j * nComp + i] != 0)
                    e += matrix[j * nComp + i] * std::log(conc[i]);
            const double expected = std::exp(e);
            if (expected > 1e-250)
                worst = std::fmax(worst, std::fabs(conc[j] - expected) / expected);
        }
        return worst;
    }
};

// N components × M species, well posed: every complex is formed from a few
// components with positive coefficients, totals between 1e-4 and 0.1 M, and
// constants of both signs, so the basis passes exchange many times.
inline CChemSystem RandomSystem(int n, int m, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> total(-4.0, -1.0), lgK(-6.0, 12.0);
    std::uniform_int_distribution<int> comp(0, n - 1), coef(1, 2), parts(1, 3);
    std::vector<double> totals(n);
    for (double& t : totals)
        t = std::pow(10.0, total(rng));
    CChemSystem s(totals);
    while (s.Species() < m) {
        std::vector<double> row(n, 0.0);
        const int k = parts(rng);
        for (int p = 0; p < k; ++p)
            row[comp(rng)] += coef(rng);
        s.Add(row, lgK(rng));
    }
    return s;
}

} // namespace testzolv
