#include "Packed.h"

#include <cmath>

namespace zolv {

int g_nUnrollMax = 6;

namespace {

// The bodies take the order as a template argument when it is small (NFix >
// 0): the compiler then unrolls the short loops completely, which is most of
// the cost of a call on a small system. The operations and their order are
// the same for every order, so every variant gives the same bits.
template <int NFix> int Factor(double* a, int nRun, const double* eps, int* ier) {
    const int n = NFix > 0 ? NFix : nRun;
    *ier = 0;
    const double d0 = a[0];
    if (d0 <= 0) {
        *ier = -1;
        return -1;
    }
    const double l00 = std::sqrt(d0);
    a[0] = l00;
    for (int j = 1; j < n; ++j)
        a[PackedPos(j, 0)] /= l00;

    // Column by column: row k's entries left of the diagonal are final once
    // their columns are done, so every sum below runs over contiguous memory.
    for (int k = 1; k < n; ++k) {
        double* rowK = a + PackedPos(k, 0);
        const double d = rowK[k];
        const double tol = std::fabs(*eps * d);
        double sum = 0;
        for (int l = 0; l < k; ++l)
            sum += rowK[l] * rowK[l];
        const double s = d - sum;
        if (s <= 0) {
            *ier = -1;
            return -1;
        }
        if (s < tol && *ier == 0)
            *ier = k;
        const double lkk = std::sqrt(s);
        rowK[k] = lkk;
        // Two rows at a time: two independent sums, each in its own order.
        int j = k + 1;
        for (; j + 1 < n; j += 2) {
            double* rowJ0 = a + PackedPos(j, 0);
            double* rowJ1 = a + PackedPos(j + 1, 0);
            double t0 = 0, t1 = 0;
            for (int l = 0; l < k; ++l) {
                t0 += rowJ0[l] * rowK[l];
                t1 += rowJ1[l] * rowK[l];
            }
            rowJ0[k] = (rowJ0[k] - t0) / lkk;
            rowJ1[k] = (rowJ1[k] - t1) / lkk;
        }
        for (; j < n; ++j) {
            double* rowJ = a + PackedPos(j, 0);
            double t = 0;
            for (int l = 0; l < k; ++l)
                t += rowJ[l] * rowK[l];
            rowJ[k] = (rowJ[k] - t) / lkk;
        }
    }
    return *ier;
}

template <int NFix> int Invert(double* a, int nRun, const double* eps, int* ier) {
    const int n = NFix > 0 ? NFix : nRun;
    if (Factor<NFix>(a, n, eps, ier) == -1)
        return *ier;

    // M = L⁻¹ over L, columns from the right. Within a column j descends, so
    // the factor entries L[t][k], t <= j, are still in place when read.
    // Rows j and j - 1 go together (neither reads the entry the other
    // writes), each sum in its own order: j's last term comes after the
    // terms they share.
    for (int k = n - 1; k >= 0; --k) {
        const double mkk = 1.0 / a[PackedPos(k, k)];
        int j = n - 1;
        for (; j - 1 > k; j -= 2) {
            const double* rowJ0 = a + PackedPos(j, 0);
            const double* rowJ1 = a + PackedPos(j - 1, 0);
            double s0 = 0, s1 = 0;
            for (int t = k + 1; t < j; ++t) {
                const double ltk = a[PackedPos(t, k)];
                s0 += rowJ0[t] * ltk;
                s1 += rowJ1[t] * ltk;
            }
            s0 += rowJ0[j] * a[PackedPos(j, k)];
            a[PackedPos(j, k)] = -mkk * s0;
            a[PackedPos(j - 1, k)] = -mkk * s1;
        }
        for (; j > k; --j) {
            const double* rowJ = a + PackedPos(j, 0);
            double s = 0;
            for (int t = k + 1; t <= j; ++t)
                s += rowJ[t] * a[PackedPos(t, k)];
            a[PackedPos(j, k)] = -mkk * s;
        }
        a[PackedPos(k, k)] = mkk;
    }

    // S⁻¹ = Mᵀ·M. Entry (i, k), k >= i, overwrites column i of M, which no
    // later entry reads. Entries k and k + 1 go together, k's first term
    // before the terms they share.
    for (int i = 0; i < n; ++i) {
        int k = i;
        for (; k + 1 < n; k += 2) {
            double s0 = 0, s1 = 0;
            s0 += a[PackedPos(k, i)] * a[PackedPos(k, k)];
            for (int t = k + 1; t < n; ++t) {
                const double mti = a[PackedPos(t, i)];
                s0 += mti * a[PackedPos(t, k)];
                s1 += mti * a[PackedPos(t, k + 1)];
            }
            a[PackedPos(k, i)] = s0;
            a[PackedPos(k + 1, i)] = s1;
        }
        for (; k < n; ++k) {
            double s = 0;
            for (int t = k; t < n; ++t)
                s += a[PackedPos(t, i)] * a[PackedPos(t, k)];
            a[PackedPos(k, i)] = s;
        }
    }
    return *ier;
}

template <int NFix> void Mult(const double* s, const double* x, double* y, int nRun) {
    const int n = NFix > 0 ? NFix : nRun;
    for (int i = 0; i < n; ++i) {
        const double* rowI = s + PackedPos(i, 0);
        double sum = 0;
        for (int k = 0; k <= i; ++k)
            sum += rowI[k] * x[k];
        for (int k = i + 1; k < n; ++k)
            sum += s[PackedPos(k, i)] * x[k];
        y[i] = sum;
    }
}

template <int N>
inline __attribute__((always_inline)) int Step(double* a, const double* x, double* y,
                                               const double* eps, int* ier) {
    if (Invert<N>(a, N, eps, ier) == -1)
        return -1;
    Mult<N>(a, x, y, N);
    return *ier;
}

} // namespace

int STEP_PACKED(double* a, const double* x, double* y, int n, const double* eps, int* ier) {
    if (n <= g_nUnrollMax) {
        switch (n) {
        case 1:
            return Step<1>(a, x, y, eps, ier);
        case 2:
            return Step<2>(a, x, y, eps, ier);
        case 3:
            return Step<3>(a, x, y, eps, ier);
        default:
            break;
        }
    }
    if (INVERT_PACKED(a, n, eps, ier) == -1)
        return -1;
    MULT_PACKED(a, x, y, n);
    return *ier;
}

int FACTOR_PACKED(double* a, int n, const double* eps, int* ier) {
    if (n < 0) {
        *ier = -1;
        return -1;
    }
    if (n > g_nUnrollMax)
        return Factor<0>(a, n, eps, ier);
    switch (n) {
    case 0:
        *ier = 0;
        return 0;
    case 1:
        return Factor<1>(a, n, eps, ier);
    case 2:
        return Factor<2>(a, n, eps, ier);
    case 3:
        return Factor<3>(a, n, eps, ier);
    case 4:
        return Factor<4>(a, n, eps, ier);
    case 5:
        return Factor<5>(a, n, eps, ier);
    case 6:
        return Factor<6>(a, n, eps, ier);
    default:
        return Factor<0>(a, n, eps, ier);
    }
}

int INVERT_PACKED(double* a, int n, const double* eps, int* ier) {
    if (n < 0) {
        *ier = -1;
        return -1;
    }
    if (n > g_nUnrollMax)
        return Invert<0>(a, n, eps, ier);
    switch (n) {
    case 0:
        *ier = 0;
        return 0;
    case 1:
        return Invert<1>(a, n, eps, ier);
    case 2:
        return Invert<2>(a, n, eps, ier);
    case 3:
        return Invert<3>(a, n, eps, ier);
    case 4:
        return Invert<4>(a, n, eps, ier);
    case 5:
        return Invert<5>(a, n, eps, ier);
    case 6:
        return Invert<6>(a, n, eps, ier);
    default:
        return Invert<0>(a, n, eps, ier);
    }
}

void MULT_PACKED(const double* s, const double* x, double* y, int n) {
    if (n > g_nUnrollMax)
        return Mult<0>(s, x, y, n);
    switch (n) {
    case 1:
        return Mult<1>(s, x, y, n);
    case 2:
        return Mult<2>(s, x, y, n);
    case 3:
        return Mult<3>(s, x, y, n);
    case 4:
        return Mult<4>(s, x, y, n);
    case 5:
        return Mult<5>(s, x, y, n);
    case 6:
        return Mult<6>(s, x, y, n);
    default:
        return Mult<0>(s, x, y, n);
    }
}

} // namespace zolv
