#include "Exchange.h"

#include "Simd.h"
#include "Work.h"

#include <cmath>
#include <cstring>

namespace zolv {

namespace {

// Every row r with a non-zero f is re-expressed in the new basis. Plain
// element-wise loops: the compiler widens them to the vectors of the
// function's target, and every element sees the same operations.
inline __attribute__((always_inline)) void ExchangeRowsBody(double* A, const double* W, double* B,
                                                            double* B2, int n, int nRows, int k,
                                                            double pivot, double b, double b2) {
    // A zero entry gives f = 0 for any pivot but 0 or NaN: most rows are
    // passed over without the division.
    const bool bZeroPasses = pivot != 0 && pivot == pivot;
    for (int r = 0; r < nRows; ++r) {
        double* row = A + static_cast<std::size_t>(r) * n;
        if (bZeroPasses && row[k] == 0)
            continue;
        const double f = row[k] / pivot;
        if (f == 0)
            continue; // untouched, not even rounded
        // One pass: each entry is updated and rounded. Column k takes part
        // (which keeps the loop free of branches) and is then replaced by f,
        // rounded as every entry is.
        for (int i = 0; i < n; ++i) {
            const double v = row[i] - f * W[i];
            row[i] = std::fabs(v) < kRoundToZero ? 0.0 : v;
        }
        row[k] = std::fabs(f) < kRoundToZero ? 0.0 : f;
        B[r] -= f * b;
        if (std::fabs(B[r]) < kRoundToZero)
            B[r] = 0;
        B2[r] -= f * b2;
        if (std::fabs(B2[r]) < kRoundToZero)
            B2[r] = 0;
    }
}

} // namespace

void ExchangeRowsSse2(double* A, const double* W, double* B, double* B2, int nSlots, int nRows,
                      int k, double pivot, double b, double b2) {
    ExchangeRowsBody(A, W, B, B2, nSlots, nRows, k, pivot, b, b2);
}

__attribute__((target("avx2"))) void ExchangeRowsAvx2(double* A, const double* W, double* B,
                                                      double* B2, int nSlots, int nRows, int k,
                                                      double pivot, double b, double b2) {
    ExchangeRowsBody(A, W, B, B2, nSlots, nRows, k, pivot, b, b2);
}

void Exchange(double* A, double* W, double* B, double* B2, double* X, const double* weight,
              const int* phase, int nSlots, int nRows, int k, int j) {
    const int n = nSlots;
    std::memcpy(W, A + static_cast<std::size_t>(j) * n, sizeof(double) * n);
    const double b = B[j];
    const double b2 = B2[j];
    const double pivot = W[k];
    if (GetSimdLevel() == SIMD_AVX2)
        ExchangeRowsAvx2(A, W, B, B2, n, nRows, k, pivot, b, b2);
    else
        ExchangeRowsSse2(A, W, B, B2, n, nRows, k, pivot, b, b2);

    ExchangeTotals(X, W, weight, phase, n, k);
}

void ExchangeTotals(double* X, const double* W, const double* weight, const int* phase, int n,
                    int k) {
    // Totals of phase p count in the other phase scaled by the weight ratio.
    const int p = phase[k];
    double ratio[2];
    ratio[p] = 1;
    ratio[1 - p] = weight[p] / weight[1 - p];
    const double e = X[k] / W[k];
    for (int i = 0; i < n; ++i) {
        if (i == k)
            X[i] = e * ratio[phase[i]];
        else
            X[i] -= W[i] * e * ratio[phase[i]];
    }
}

int RatioTest(const double* rowJ, const double* X, int n) {
    double bound = 1e10;
    int cand = -1;
    for (int k = 0; k < n; ++k) {
        if (!(rowJ[k] > 0))
            continue;
        const double q = X[k] / rowJ[k];
        if (q <= bound) {
            bound = q;
            cand = k;
        }
    }
    return cand;
}

namespace {

// A total below zero by at most this fraction of its value before the
// exchange is a rounding residue.
constexpr double kResidue = 1e-12;

} // namespace

void ClearResidues(double* X, const double* xBefore, int n) {
    // Where the phases weigh alike the ratio test keeps every total >= 0,
    // and a tie can leave only a rounding residue below zero, which is
    // zero. A total scaled by another phase's weight ratio can be truly
    // negative; it is the working total and stays.
    for (int i = 0; i < n; ++i)
        if (X[i] < 0 && -X[i] <= kResidue * std::fabs(xBefore[i]))
            X[i] = 0;
}

namespace {

void ExchangeIn(CWork& w, int k, int j) {
    Exchange(w.pA, w.pRow, w.pB, w.pB2, w.pX, w.pWeight, w.pPhase, w.nComp, w.nSpecies, k, j);
}

// The reference rows of the lexicographic test are transformed like totals.
void ExchangeLexRows(CWork& w, int k, int j) {
    const int n = w.nComp;
    const double* rowJ = w.pA + static_cast<std::size_t>(j) * n;
    const double pivot = rowJ[k];
    const int p = w.pPhase[k];
    double ratio[2];
    ratio[p] = 1;
    ratio[1 - p] = w.pWeight[p] / w.pWeight[1 - p];
    double* lexK = w.pLex + static_cast<std::size_t>(k) * n;
    for (int t = 0; t < n; ++t) {
        const double e = lexK[t] / pivot;
        for (int i = 0; i < n; ++i) {
            if (i != k)
                w.pLex[static_cast<std::size_t>(i) * n + t] -= rowJ[i] * e * ratio[w.pPhase[i]];
        }
        lexK[t] = e;
    }
}

// True when slot k's row (X_k, Lex_k)/A[j][k] is lexicographically not above
// that of slot c; equal rows go to k, the later slot.
bool LexNotAbove(const CWork& w, int j, int k, double qk, int c, double qc) {
    if (qk != qc)
        return qk < qc;
    const int n = w.nComp;
    const double ak = w.pA[static_cast<std::size_t>(j) * n + k];
    const double ac = w.pA[static_cast<std::size_t>(j) * n + c];
    for (int t = 0; t < n; ++t) {
        const double vk = w.pLex[static_cast<std::size_t>(k) * n + t] / ak;
        const double vc = w.pLex[static_cast<std::size_t>(c) * n + t] / ac;
        if (vk != vc)
            return vk < vc;
    }
    return true;
}

} // namespace

int SelectPass1(CWork& w) {
    const int n = w.nComp;
    const int m = w.nSpecies;
    const long long nLimit = 10LL * m;
    long long nExchanges = 0;
    int i = 0;
    while (i < n) {
        const double x = w.pX[i];
        if (x > 0) {
            ++i;
            continue;
        }
        int j = 0;
        while (j < m && !(w.pA[static_cast<std::size_t>(j) * n + i] < 0))
            ++j;
        if (j == m)
            return -1;
        if (x == 0) {
            w.memo.RecordPass1(i, j, false, nullptr, n);
            ++i;
            continue;
        }
        if (nExchanges == nLimit)
            return -1;
        w.memo.RecordPass1(i, j, true, w.pA + static_cast<std::size_t>(j) * n, n);
        ExchangeIn(w, i, j);
        ++nExchanges;
        i = 0;
    }
    w.memo.RecordEndOfPass1();
    return 0;
}

int SelectPass2(CWork& w) {
    const int n = w.nComp;
    const int m = w.nSpecies;
    const long long nLimit = 10LL * m;
    long long nExchanges = 0;
    int nTotal = 0;
    bool bLex = false;
    int j = 0;
    while (j < m) {
        if (!(w.pB[j] > 0)) {
            ++j;
            continue;
        }
        const double* rowJ = w.pA + static_cast<std::size_t>(j) * n;
        // Ratio test. A zero total qualifies: its quotient 0 binds, and the
        // exchange then leaves every total as it is.
        int cand = -1;
        if (!bLex) {
            cand = RatioTest(rowJ, w.pX, n);
            w.memo.RecordPass2(j, cand, rowJ, n);
        } else {
            double bound = 1e10;
            for (int k = 0; k < n; ++k) {
                if (!(rowJ[k] > 0))
                    continue;
                const double q = w.pX[k] / rowJ[k];
                if (q <= 1e10 && (cand < 0 || LexNotAbove(w, j, k, q, cand, bound))) {
                    bound = q;
                    cand = k;
                }
            }
        }
        if (cand < 0) {
            ++j;
            continue;
        }
        if (bLex)
            ExchangeLexRows(w, cand, j);
        // The Newton step's array is free until the iteration: it keeps the
        // totals before the exchange.
        double* xBefore = w.pStep;
        std::memcpy(xBefore, w.pX, sizeof(double) * static_cast<std::size_t>(n));
        ExchangeIn(w, cand, j);
        ++nTotal;
        ClearResidues(w.pX, xBefore, n);
        if (++nExchanges == nLimit) {
            if (bLex)
                break; // iterate from the basis reached
            // Degenerate exchanges can cycle under the plain tie rule; restart
            // the bound and go on lexicographically from an identity reference.
            bLex = true;
            w.memo.RecordUnreplayable();
            nExchanges = 0;
            std::memset(w.pLex, 0, sizeof(double) * static_cast<std::size_t>(n) * n);
            for (int i = 0; i < n; ++i)
                w.pLex[static_cast<std::size_t>(i) * n + i] = 1;
        }
        j = 0;
    }
    return nTotal;
}

} // namespace zolv
