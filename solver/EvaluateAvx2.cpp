// The evaluation of Evaluate.cpp in four-lane vectors, built with AVX2 and
// taken only on a processor that has it. Each four-lane accumulator holds
// what two two-lane accumulators of the general path hold, lane for lane, and
// the final sums add them in that path's order, so the bits are the same.
// The Jacobian takes two of its rows at a time against four rows of the
// matrix: the sum of each entry is still a single chain over the species.
#include "Simd.h"
#include "Solve.h"
#include "Work.h"

#include <cmath>

namespace zolv {

namespace {

typedef double v4d __attribute__((vector_size(32), may_alias));

// (s0 + u0)[0] + (s0 + u0)[1] of the two-lane path, s0 and u0 being the two
// halves of a.
inline double Sum4(v4d a) {
    return (a[0] + a[2]) + (a[1] + a[3]);
}

template <int R> inline void DotRows(const v4d* t, const v4d* a, int n4, int nStride, double* out) {
    v4d s[R];
    for (int r = 0; r < R; ++r)
        s[r] = v4d{0, 0, 0, 0};
    for (int j = 0; j < n4; ++j) {
        const v4d tj = t[j];
        for (int r = 0; r < R; ++r)
            s[r] += tj * a[r * nStride + j];
    }
    for (int r = 0; r < R; ++r)
        out[r] = Sum4(s[r]);
}

// Entries of two Jacobian rows against the same R rows of the matrix: each
// matrix row is loaded once for both.
template <int R>
inline void DotRows2(const v4d* t0, const v4d* t1, const v4d* a, int n4, int nStride, double* out0,
                     double* out1) {
    v4d s0[R], s1[R];
    for (int r = 0; r < R; ++r)
        s0[r] = s1[r] = v4d{0, 0, 0, 0};
    for (int j = 0; j < n4; ++j) {
        const v4d u0 = t0[j], u1 = t1[j];
        for (int r = 0; r < R; ++r) {
            const v4d arj = a[r * nStride + j];
            s0[r] += u0 * arj;
            s1[r] += u1 * arj;
        }
    }
    for (int r = 0; r < R; ++r) {
        out0[r] = Sum4(s0[r]);
        out1[r] = Sum4(s1[r]);
    }
}

// t = A[.][i]·c·w for slot i, and its mass balance residual.
inline double Products(const CWork& w, int i, const v4d* cw, v4d* t, int n4) {
    const v4d* ai = reinterpret_cast<const v4d*>(w.pAT + static_cast<std::size_t>(i) * w.nPad);
    // s01 holds the two-lane sums s0, s1; s23 holds s2, s3.
    v4d s01 = {0, 0, 0, 0}, s23 = s01;
    for (int j = 0; j < n4; j += 2) {
        t[j] = ai[j] * cw[j];
        t[j + 1] = ai[j + 1] * cw[j + 1];
        s01 += t[j];
        s23 += t[j + 1];
    }
    const double q0 = (s01[0] + s01[2]) + (s23[0] + s23[2]);
    const double q1 = (s01[1] + s01[3]) + (s23[1] + s23[3]);
    return (q0 + q1) - w.pWSlot[i] * w.pX[i];
}

} // namespace

bool EvaluateAvx2(CWork& w, double* conc, double* pResMax) {
    const int n = w.nComp;
    const int m = w.nSpecies;
    const int n4 = w.nPad / 4; // even: nPad is a multiple of 8
    const std::size_t np = static_cast<std::size_t>(w.nPad);

    double* e = w.pT;
    for (int j = 0; j < m; ++j)
        e[j] = w.pB[j];
    v4d* ev = reinterpret_cast<v4d*>(e);
    for (int i = 0; i < n; ++i) {
        const double li = w.pL[i];
        const v4d l = {li, li, li, li};
        const v4d* a = reinterpret_cast<const v4d*>(w.pAT + i * np);
        for (int j = 0; j < n4; ++j)
            ev[j] += a[j] * l;
    }

    bool bFinite = Concentrations(w, e, conc);

    double resMax = 0;
    const v4d* cw = reinterpret_cast<const v4d*>(w.pCW);
    v4d* t0 = reinterpret_cast<v4d*>(w.pT);
    v4d* t1 = reinterpret_cast<v4d*>(w.pT2);
    const int nStride = static_cast<int>(np / 4);
    auto residual = [&](int i, double r) {
        w.pR[i] = r;
        bFinite &= std::isfinite(r);
        if (std::fabs(r) > resMax)
            resMax = std::fabs(r);
    };
    auto rowsOf = [&](int k) { return reinterpret_cast<const v4d*>(w.pAT + k * np); };
    // Rows i and i + 1 together, then a last row alone.
    int i = 0;
    for (; i + 1 < n; i += 2) {
        residual(i, Products(w, i, cw, t0, n4));
        residual(i + 1, Products(w, i + 1, cw, t1, n4));
        double* rowJ0 = w.pJ + static_cast<std::size_t>(i) * (i + 1) / 2;
        double* rowJ1 = rowJ0 + i + 1;
        int k = 0;
        for (; k + 3 <= i; k += 4)
            DotRows2<4>(t0, t1, rowsOf(k), n4, nStride, rowJ0 + k, rowJ1 + k);
        for (; k <= i; ++k)
            DotRows2<1>(t0, t1, rowsOf(k), n4, nStride, rowJ0 + k, rowJ1 + k);
        DotRows<1>(t1, rowsOf(i + 1), n4, nStride, rowJ1 + i + 1);
        for (int l = 0; l < 2 * i + 3; ++l)
            bFinite &= std::isfinite(rowJ0[l]);
    }
    if (i < n) {
        residual(i, Products(w, i, cw, t0, n4));
        double* rowJ = w.pJ + static_cast<std::size_t>(i) * (i + 1) / 2;
        int k = 0;
        for (; k + 7 <= i; k += 8)
            DotRows<8>(t0, rowsOf(k), n4, nStride, rowJ + k);
        for (; k + 3 <= i; k += 4)
            DotRows<4>(t0, rowsOf(k), n4, nStride, rowJ + k);
        for (; k <= i; ++k)
            DotRows<1>(t0, rowsOf(k), n4, nStride, rowJ + k);
        for (int l = 0; l <= i; ++l)
            bFinite &= std::isfinite(rowJ[l]);
    }
    *pResMax = resMax;
    return bFinite;
}

} // namespace zolv
