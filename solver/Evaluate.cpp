// One evaluation: concentrations, residuals and the packed Jacobian. The
// Jacobian (about M·N²/2 multiply-adds) is the cost of the whole solver, so it
// is laid out for contiguous access: the transposed working matrix has one
// row of M per slot, t_j = A[j][i]·c_j·w(j) is formed once per Jacobian row i,
// and J_ik is the dot product of t with row k. The loops use two-lane vectors,
// which every x86-64 has, with independent partial sums.
#include "Packed.h"
#include "Simd.h"
#include "Solve.h"
#include "Work.h"

#include <cmath>

namespace zolv {

namespace {

typedef double v2d __attribute__((vector_size(16), may_alias));

inline double Sum(v2d a) {
    return a[0] + a[1];
}

// Dot products of t with four rows; n2 (lane pairs per row) is a multiple of 4.
inline void Dot4(const v2d* t, const v2d* a0, const v2d* a1, const v2d* a2, const v2d* a3, int n2,
                 double* out) {
    v2d s0 = {0, 0}, s1 = s0, s2 = s0, s3 = s0, u0 = s0, u1 = s0, u2 = s0, u3 = s0;
    for (int j = 0; j < n2; j += 2) {
        const v2d t0 = t[j];
        const v2d t1 = t[j + 1];
        s0 += t0 * a0[j];
        s1 += t0 * a1[j];
        s2 += t0 * a2[j];
        s3 += t0 * a3[j];
        u0 += t1 * a0[j + 1];
        u1 += t1 * a1[j + 1];
        u2 += t1 * a2[j + 1];
        u3 += t1 * a3[j + 1];
    }
    out[0] = Sum(s0 + u0);
    out[1] = Sum(s1 + u1);
    out[2] = Sum(s2 + u2);
    out[3] = Sum(s3 + u3);
}

inline double Dot1(const v2d* t, const v2d* a, int n2) {
    v2d s = {0, 0}, u = s;
    for (int j = 0; j < n2; j += 2) {
        s += t[j] * a[j];
        u += t[j + 1] * a[j + 1];
    }
    return Sum(s + u);
}

// NFix > 0 fixes the number of slots and N2Fix > 0 the lane pairs per row at
// compile time, so that the loops of small systems unroll completely; the
// arithmetic and its order are the same for every variant.
template <int NFix, int N2Fix> bool EvaluateN(CWork& w, double* conc, double* pResMax) {
    const int n = NFix > 0 ? NFix : w.nComp;
    const int m = w.nSpecies;
    const int n2 = N2Fix > 0 ? N2Fix : w.nPad / 2;
    const std::size_t np = static_cast<std::size_t>(2 * n2);

    // Exponents B_j + A[j][0]·L_0 + A[j][1]·L_1 + ..., summed in slot order.
    double* e = w.pT;
    for (int j = 0; j < m; ++j)
        e[j] = w.pB[j];
    v2d* ev = reinterpret_cast<v2d*>(e);
    for (int i = 0; i < n; ++i) {
        const v2d l = {w.pL[i], w.pL[i]};
        const v2d* a = reinterpret_cast<const v2d*>(w.pAT + i * np);
        for (int j = 0; j < n2; ++j)
            ev[j] += a[j] * l;
    }

    bool bFinite = Concentrations(w, e, conc);

    double resMax = 0;
    const v2d* cw = reinterpret_cast<const v2d*>(w.pCW);
    v2d* t = reinterpret_cast<v2d*>(w.pT);
    for (int i = 0; i < n; ++i) {
        const v2d* ai = reinterpret_cast<const v2d*>(w.pAT + i * np);
        v2d s0 = {0, 0}, s1 = s0, s2 = s0, s3 = s0;
        for (int j = 0; j < n2; j += 4) {
            t[j] = ai[j] * cw[j];
            t[j + 1] = ai[j + 1] * cw[j + 1];
            t[j + 2] = ai[j + 2] * cw[j + 2];
            t[j + 3] = ai[j + 3] * cw[j + 3];
            s0 += t[j];
            s1 += t[j + 1];
            s2 += t[j + 2];
            s3 += t[j + 3];
        }
        const double r = Sum((s0 + s1) + (s2 + s3)) - w.pWSlot[i] * w.pX[i];
        w.pR[i] = r;
        bFinite &= std::isfinite(r);
        if (std::fabs(r) > resMax)
            resMax = std::fabs(r);

        double* rowJ = w.pJ + static_cast<std::size_t>(i) * (i + 1) / 2;
        int k = 0;
        for (; k + 3 <= i; k += 4) {
            const v2d* a0 = reinterpret_cast<const v2d*>(w.pAT + k * np);
            Dot4(t, a0, a0 + n2, a0 + 2 * n2, a0 + 3 * n2, n2, rowJ + k);
        }
        for (; k <= i; ++k)
            rowJ[k] = Dot1(t, reinterpret_cast<const v2d*>(w.pAT + k * np), n2);
        for (int l = 0; l <= i; ++l)
            bFinite &= std::isfinite(rowJ[l]);
    }
    *pResMax = resMax;
    return bFinite;
}

template <int N2Fix> bool EvaluateSmall(CWork& w, double* conc, double* pResMax) {
    switch (w.nComp) {
    case 1:
        return EvaluateN<1, N2Fix>(w, conc, pResMax);
    case 2:
        return EvaluateN<2, N2Fix>(w, conc, pResMax);
    case 3:
        return EvaluateN<3, N2Fix>(w, conc, pResMax);
    case 4:
        return EvaluateN<4, N2Fix>(w, conc, pResMax);
    case 5:
        return EvaluateN<5, N2Fix>(w, conc, pResMax);
    case 6:
        return EvaluateN<6, N2Fix>(w, conc, pResMax);
    default:
        return EvaluateN<0, N2Fix>(w, conc, pResMax);
    }
}

} // namespace

bool Concentrations(CWork& w, const double* e, double* conc) {
    bool bFinite = true;
    for (int j = 0; j < w.nSpecies; ++j) {
        double c = std::exp(e[j]);
        if (c > kConcMax)
            c = kConcReset;
        bFinite &= std::isfinite(c);
        conc[j] = c;
        w.pCW[j] = c * w.pWSpecies[j];
    }
    return bFinite;
}

bool Evaluate(CWork& w, double* conc, double* pResMax) {
    if (g_bSparseTerms && w.pSparse->IsOn()) {
        bool bLnFinite = true;
        for (int i = 0; i < w.nComp; ++i)
            bLnFinite &= std::isfinite(w.pL[i]);
        if (bLnFinite)
            return w.pSparse->Evaluate(w, conc, pResMax);
    }
    // Rows longer than 16 species run in the widest vectors there are.
    if (w.nPad > 16 && GetSimdLevel() == SIMD_AVX2)
        return EvaluateAvx2(w, conc, pResMax);
    if (w.nComp > g_nUnrollMax)
        return EvaluateN<0, 0>(w, conc, pResMax);
    // Up to 16 species: rows of 8 or 16 lanes.
    switch (w.nPad) {
    case 8:
        return EvaluateSmall<4>(w, conc, pResMax);
    case 16:
        return EvaluateSmall<8>(w, conc, pResMax);
    default:
        return EvaluateSmall<0>(w, conc, pResMax);
    }
}

} // namespace zolv
