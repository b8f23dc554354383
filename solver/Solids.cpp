#include "Solids.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zolv {

namespace {

constexpr double kLn10 = 2.302585092994;
constexpr double kBalanceTol = 1e-13; ///< relative to the balance's largest term
constexpr double kSatTol = 1e-13;     ///< ln units
constexpr double kStepMax = 4;        ///< largest change of one ln c in one step
constexpr int kNewtonSteps = 300;
constexpr int kSetChanges = 100;

/// The system in the form the Newton iteration uses: constants corrected for
/// activity once, weights per species.
struct CSolidSystem {
    int nc = 0, ns = 0, nSol = 0;
    const double* pA = nullptr;  ///< species matrix
    const double* pT = nullptr;  ///< totals
    const double* pAS = nullptr; ///< solids matrix
    std::vector<double> aLnK;    ///< [ns] corrected
    std::vector<double> aLnKS;   ///< [nSol] corrected
    std::vector<double> aW;      ///< [ns]
    double dFloor = 0;           ///< absolute residual below which a balance is met

    void Build(const SInput& in, const SSolidInput& sol) {
        nc = in.nComp;
        ns = in.nSpecies;
        nSol = sol.nSolids;
        pA = in.pMatrix;
        pT = in.pTotal;
        pAS = sol.pMatrix;
        aLnK.assign(in.pLnK, in.pLnK + ns);
        aLnKS.assign(sol.pLnK, sol.pLnK + nSol);
        aW.resize(ns);
        for (int j = 0; j < ns; ++j)
            aW[j] = in.pWeight[in.pPhase[j]];
        if (in.pGamma1 != nullptr && in.pCharge != nullptr) {
            std::vector<double> lnGk(nc);
            for (int k = 0; k < nc; ++k)
                lnGk[k] = in.pCharge[k] * in.pCharge[k] * std::log(in.pGamma1[in.pPhase[k]]);
            for (int j = nc; j < ns; ++j) {
                double s =
                    aLnK[j] - in.pCharge[j] * in.pCharge[j] * std::log(in.pGamma1[in.pPhase[j]]);
                for (int k = 0; k < nc; ++k)
                    s += pA[j * nc + k] * lnGk[k];
                aLnK[j] = s;
            }
            // The solid's own activity is 1: only the components' coefficients.
            for (int s = 0; s < nSol; ++s)
                for (int k = 0; k < nc; ++k)
                    aLnKS[s] += pAS[s * nc + k] * lnGk[k];
        }
        double tMax = 0;
        for (int k = 0; k < nc; ++k)
            tMax = std::max(tMax, std::fabs(pT[k]));
        dFloor = kBalanceTol * 1e-20 * tMax;
    }

    void Conc(const double* x, double* conc) const {
        for (int j = 0; j < ns; ++j) {
            double e = aLnK[j];
            for (int k = 0; k < nc; ++k)
                e += pA[j * nc + k] * x[k];
            conc[j] = std::exp(e);
        }
    }

    /// ln of the saturation ratio of solid s.
    double LnSat(int s, const double* x) const {
        double g = aLnKS[s];
        for (int k = 0; k < nc; ++k)
            g += pAS[s * nc + k] * x[k];
        return g;
    }
};

/// Gaussian elimination with partial pivoting on rows already scaled to
/// comparable size; false when a pivot vanishes.
bool SolveDense(std::vector<double>& a, std::vector<double>& b, int n) {
    for (int c = 0; c < n; ++c) {
        int p = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(a[r * n + c]) > std::fabs(a[p * n + c]))
                p = r;
        if (!(std::fabs(a[p * n + c]) > 1e-300))
            return false;
        if (p != c) {
            for (int i = 0; i < n; ++i)
                std::swap(a[p * n + i], a[c * n + i]);
            std::swap(b[p], b[c]);
        }
        for (int r = c + 1; r < n; ++r) {
            const double f = a[r * n + c] / a[c * n + c];
            if (f == 0)
                continue;
            for (int i = c; i < n; ++i)
                a[r * n + i] -= f * a[c * n + i];
            b[r] -= f * b[c];
        }
    }
    for (int c = n - 1; c >= 0; --c) {
        double s = b[c];
        for (int i = c + 1; i < n; ++i)
            s -= a[c * n + i] * b[i];
        b[c] = s / a[c * n + c];
    }
    return std::all_of(b.begin(), b.end(), [](double v) { return std::isfinite(v); });
}

/// Newton on x (ln c of the components) and the amounts of the present
/// solids P: the mass balances with the solids, and SI = 0 for each of P.
/// The saturation equations are linear in x, so a damped step keeps
/// approaching them by the same fraction.
bool Newton(const CSolidSystem& S, const std::vector<int>& P, std::vector<double>& x,
            std::vector<double>& n, double* conc, int* pSteps) {
    const int nc = S.nc, m = static_cast<int>(P.size()), N = nc + m;
    std::vector<double> J(static_cast<size_t>(N) * N), rhs(N), scale(nc);
    for (int it = 0; it < kNewtonSteps; ++it) {
        S.Conc(x.data(), conc);
        bool bMet = true;
        std::fill(J.begin(), J.end(), 0.0);
        for (int k = 0; k < nc; ++k) {
            double f = -S.pT[k], sc = std::fabs(S.pT[k]);
            for (int j = 0; j < S.ns; ++j) {
                const double t = S.pA[j * nc + k] * S.aW[j] * conc[j];
                f += t;
                sc += std::fabs(t);
            }
            for (int i = 0; i < m; ++i) {
                const double t = S.pAS[P[i] * nc + k] * n[i];
                f += t;
                sc += std::fabs(t);
            }
            scale[k] = sc > 0 ? sc : 1;
            rhs[k] = -f / scale[k];
            if (std::fabs(f) > kBalanceTol * sc && std::fabs(f) > S.dFloor)
                bMet = false;
        }
        for (int i = 0; i < m; ++i) {
            const double g = S.LnSat(P[i], x.data());
            rhs[nc + i] = -g;
            if (std::fabs(g) > kSatTol)
                bMet = false;
        }
        if (!std::all_of(rhs.begin(), rhs.end(), [](double v) { return std::isfinite(v); }))
            return false;
        if (bMet)
            return true;
        for (int j = 0; j < S.ns; ++j) {
            const double wc = S.aW[j] * conc[j];
            if (wc == 0)
                continue;
            const double* row = S.pA + j * nc;
            for (int k = 0; k < nc; ++k) {
                if (row[k] == 0)
                    continue;
                const double t = row[k] * wc;
                for (int l = 0; l < nc; ++l)
                    J[k * N + l] += t * row[l];
            }
        }
        for (int i = 0; i < m; ++i)
            for (int k = 0; k < nc; ++k) {
                J[k * N + nc + i] = S.pAS[P[i] * nc + k];
                J[(nc + i) * N + k] = S.pAS[P[i] * nc + k];
            }
        for (int k = 0; k < nc; ++k)
            for (int l = 0; l < N; ++l)
                J[k * N + l] /= scale[k];
        if (!SolveDense(J, rhs, N))
            return false;
        double dMax = 0;
        for (int k = 0; k < nc; ++k)
            dMax = std::max(dMax, std::fabs(rhs[k]));
        const double t = dMax > kStepMax ? kStepMax / dMax : 1.0;
        for (int k = 0; k < nc; ++k)
            x[k] += t * rhs[k];
        for (int i = 0; i < m; ++i)
            n[i] += t * rhs[nc + i];
        ++*pSteps;
    }
    return false;
}

/// Whether row s of the solids is independent of the rows of P.
bool Independent(const CSolidSystem& S, const std::vector<int>& P, int s) {
    const int nc = S.nc;
    std::vector<std::vector<double>> basis;
    auto reduce = [&](std::vector<double> v) {
        for (const auto& b : basis) {
            double d = 0;
            for (int k = 0; k < nc; ++k)
                d += v[k] * b[k];
            for (int k = 0; k < nc; ++k)
                v[k] -= d * b[k];
        }
        return v;
    };
    auto norm = [&](const std::vector<double>& v) {
        double d = 0;
        for (double e : v)
            d += e * e;
        return std::sqrt(d);
    };
    for (int r : P) {
        std::vector<double> row(S.pAS + r * nc, S.pAS + (r + 1) * nc);
        const double n0 = norm(row);
        std::vector<double> v = reduce(row);
        const double n1 = norm(v);
        if (n1 > 1e-9 * n0) {
            for (double& e : v)
                e /= n1;
            basis.push_back(v);
        }
    }
    std::vector<double> row(S.pAS + s * nc, S.pAS + (s + 1) * nc);
    const double n0 = norm(row);
    return n0 > 0 && norm(reduce(row)) > 1e-9 * n0;
}

/// The present solid that solid s, whose row the rows of P already span,
/// replaces: row_s = sum_r c_r row_r, and turning t of the solution's solids
/// into s takes c_r t of each r, so the first r to run out (least n_r / c_r
/// over c_r > 0) leaves, as in a simplex step. -1 when no r has c_r > 0 or
/// row s is not spanned.
int Leaving(const CSolidSystem& S, const std::vector<int>& P, const std::vector<double>& n, int s) {
    const int nc = S.nc, m = static_cast<int>(P.size());
    if (m == 0)
        return -1;
    // Least squares over the rows of P: (A A^T) c = A a_s.
    std::vector<double> g(static_cast<size_t>(m) * m), c(m);
    for (int i = 0; i < m; ++i) {
        const double* ri = S.pAS + P[i] * nc;
        for (int j = 0; j < m; ++j) {
            const double* rj = S.pAS + P[j] * nc;
            double d = 0;
            for (int k = 0; k < nc; ++k)
                d += ri[k] * rj[k];
            g[i * m + j] = d;
        }
        double d = 0;
        for (int k = 0; k < nc; ++k)
            d += ri[k] * S.pAS[s * nc + k];
        c[i] = d;
    }
    if (!SolveDense(g, c, m))
        return -1;
    double dRow = 0, dRest = 0;
    for (int k = 0; k < nc; ++k) {
        double v = S.pAS[s * nc + k];
        dRow += v * v;
        for (int i = 0; i < m; ++i)
            v -= c[i] * S.pAS[P[i] * nc + k];
        dRest += v * v;
    }
    if (!(dRest <= 1e-18 * dRow))
        return -1;
    int iLeave = -1;
    double dBest = 0;
    for (int i = 0; i < m; ++i) {
        if (!(c[i] > 1e-12))
            continue;
        const double t = std::max(n[i], 0.0) / c[i];
        if (iLeave < 0 || t < dBest) {
            dBest = t;
            iLeave = P[i];
        }
    }
    return iLeave;
}

/// Amount of solid s below which a negative amount is rounding: a part in
/// 1e12 of what its components' totals could make of it.
double AmountTol(const CSolidSystem& S, int s) {
    double d = 0;
    for (int k = 0; k < S.nc; ++k) {
        const double a = S.pAS[s * S.nc + k];
        if (a != 0)
            d = std::max(d, std::fabs(S.pT[k] / a));
    }
    return 1e-12 * d;
}

} // namespace

int SolveWithSolids(const SInput& in, const SSolidInput& sol, double* conc, double* pAmount,
                    double* pSI, unsigned char* pPresent, const void* hStop, std::uint32_t* pRand,
                    SSolidOutcome* pOut, CWork* pWork) {
    SSolidOutcome own;
    SSolidOutcome& out = pOut != nullptr ? *pOut : own;
    out = SSolidOutcome{};
    const int nc = in.nComp, nSol = sol.nSolids;
    if (nSol < 0 || (nSol > 0 && (sol.pMatrix == nullptr || sol.pLnK == nullptr ||
                                  pAmount == nullptr || pSI == nullptr || pPresent == nullptr)))
        return kFailure;
    for (int i = 0; i < nSol * nc; ++i)
        if (!std::isfinite(sol.pMatrix[i]))
            return kFailure;
    for (int s = 0; s < nSol; ++s)
        if (!std::isfinite(sol.pLnK[s]))
            return kFailure;

    // The solution without solids: the answer when none is present and the
    // start of the iteration when some are.
    const int code0 = SolveReentrant(in, conc, hStop, pRand, &out.counters, pWork);
    if (code0 == kCancelled || code0 == kFailure || nSol == 0)
        return code0;

    try {
        CSolidSystem S;
        S.Build(in, sol);
        std::vector<double> x0(nc), x(nc), n;
        for (int k = 0; k < nc; ++k) {
            x0[k] = code0 >= 0 && conc[k] > 0 ? std::log(conc[k])
                                              : std::log(std::max(std::fabs(in.pTotal[k]), 1e-7));
        }
        x = x0;
        std::vector<unsigned char> cur(pPresent, pPresent + nSol);
        std::vector<std::vector<unsigned char>> visited;
        for (int change = 0; change <= kSetChanges; ++change) {
            if (std::find(visited.begin(), visited.end(), cur) != visited.end())
                return kSolidCycle;
            visited.push_back(cur);
            std::vector<int> P;
            for (int s = 0; s < nSol; ++s)
                if (cur[s])
                    P.push_back(s);
            if (static_cast<int>(P.size()) > nc)
                return kSolidRule;
            n.assign(P.size(), 0.0);
            if (P.empty()) {
                // The solver's own residual bound is absolute; the solids'
                // conditions are read at the precision of the balances.
                if (code0 < 0)
                    return code0;
                x = x0;
                if (!Newton(S, P, x, n, conc, &out.nNewton))
                    return kResidual;
            } else if (!Newton(S, P, x, n, conc, &out.nNewton)) {
                // From the last set's values failed: once more from the
                // solution without solids.
                x = x0;
                n.assign(P.size(), 0.0);
                if (!Newton(S, P, x, n, conc, &out.nNewton))
                    return kSteps;
            }
            for (int s = 0; s < nSol; ++s) {
                pSI[s] = S.LnSat(s, x.data()) / kLn10;
                pAmount[s] = 0;
            }
            int iDrop = -1;
            double dWorst = 0;
            for (size_t i = 0; i < P.size(); ++i) {
                pAmount[P[i]] = n[i];
                const double tol = AmountTol(S, P[i]);
                if (n[i] < -tol && n[i] / std::max(tol, 1e-300) < dWorst) {
                    dWorst = n[i] / std::max(tol, 1e-300);
                    iDrop = P[i];
                }
            }
            if (iDrop >= 0) {
                cur[iDrop] = 0;
                ++out.nSetChanges;
                continue;
            }
            int iAdd = -1, iBlocked = -1;
            double dBest = kSolidSITol, dBlocked = kSolidSITol;
            for (int s = 0; s < nSol; ++s) {
                if (cur[s] || !(pSI[s] > kSolidSITol))
                    continue;
                if (static_cast<int>(P.size()) >= nc || !Independent(S, P, s)) {
                    if (pSI[s] > dBlocked) {
                        dBlocked = pSI[s];
                        iBlocked = s;
                    }
                    continue;
                }
                if (pSI[s] > dBest) {
                    dBest = pSI[s];
                    iAdd = s;
                }
            }
            if (iAdd < 0 && iBlocked >= 0) {
                // No room, or its row is spanned by those present (a solid
                // written twice over, a full set): it takes the place of one.
                const int iLeave = Leaving(S, P, n, iBlocked);
                if (iLeave < 0)
                    return kSolidRule;
                cur[iLeave] = 0;
                cur[iBlocked] = 1;
                out.nSetChanges += 2;
                continue;
            }
            if (iAdd < 0) {
                // A present solid within rounding of nothing is there with nothing.
                for (int s : P)
                    pAmount[s] = std::max(pAmount[s], 0.0);
                std::copy(cur.begin(), cur.end(), pPresent);
                return kOk;
            }
            cur[iAdd] = 1;
            ++out.nSetChanges;
        }
        return kSolidCycle;
    } catch (...) {
        return kFailure;
    }
}

} // namespace zolv
