// Kernels on symmetric matrices in packed storage: the lower triangle row by
// row, entry (i, k), k <= i, at i(i+1)/2 + k. None of them allocates.
#pragma once

#include <cstddef>

namespace zolv {

/// Orders up to this take variants of the kernels (and of the evaluation)
/// whose loops the compiler unrolls; they give the same bits as the general
/// loops, which a test checks by setting 0.
extern int g_nUnrollMax;

/// Position of entry (i, k), k <= i, of a packed triangle.
inline std::size_t PackedPos(int i, int k) {
    return static_cast<std::size_t>(i) * (static_cast<std::size_t>(i) + 1) / 2 +
           static_cast<std::size_t>(k);
}

/// Cholesky factorisation S = L·Lᵀ in place: `a` (n(n+1)/2 reals) receives L.
/// *ier: 0, or k >= 1 when significance was first lost at step k (the radicand
/// fell below |eps·S[k][k]|; the factor is still complete), or -1 when S is not
/// positive definite or n < 0. Returns *ier.
int FACTOR_PACKED(double* a, int n, const double* eps, int* ier);

/// Replaces packed S by its inverse, through FACTOR_PACKED. Returns *ier as
/// above; on -1 `a` holds a partial factor that must not be used.
int INVERT_PACKED(double* a, int n, const double* eps, int* ier);

/// y = S·x with S packed; y must not alias s or x.
void MULT_PACKED(const double* s, const double* x, double* y, int n);

/// The Newton step: INVERT_PACKED on `a`, then, unless it returned -1,
/// MULT_PACKED(a, x, y). Orders up to 3 (the titrations' systems) run as one
/// unrolled body with the same operations in the same order. Returns *ier.
int STEP_PACKED(double* a, const double* x, double* y, int n, const double* eps, int* ier);

} // namespace zolv
