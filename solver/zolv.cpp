// The exported C interface of libzolv.so. Only these four names leave the
// library (zolv.map); everything else is hidden.
#include "zolv.h"

#include "Exchange.h"
#include "Solve.h"

extern "C" {

// Solve receives the addresses of these counters and steers its attempts by them while it runs, so
// overlapping calls would disturb each other's iteration, not just the reported counts.
ZOLV_API int lf = 0;
ZOLV_API int flagrep = 0;

ZOLV_API int BASISU(double* conc, const double* total, const double* matrix, const double* lnK,
                    const double* phaseWeight, const int* phaseOf, const double* gamma1,
                    const double* charge, int nComp, int nSpecies, int nConst, HANDLE hStop,
                    int* pErr) {
    zolv::SInput in;
    in.pTotal = total;
    in.pMatrix = matrix;
    in.pLnK = lnK;
    in.pWeight = phaseWeight;
    in.pPhase = phaseOf;
    in.pGamma1 = gamma1;
    in.pCharge = charge;
    in.nComp = nComp;
    in.nSpecies = nSpecies;
    in.nConst = nConst;
    int code = ZOLV_FAILURE;
    try {
        code = zolv::Solve(in, conc, hStop, &lf, &flagrep);
    } catch (...) {
        code = ZOLV_FAILURE; // nothing crosses the library boundary
    }
    if (pErr != nullptr)
        *pErr = code;
    return code;
}

ZOLV_API void SMENA(double* A, double* W, double* B, double* B2, double* X,
                    const double* phaseWeight, const int* phaseOf, int nSlots, int nRows,
                    int nUnused, int k, int j) {
    (void)nUnused;
    // An exchange that cannot be carried out leaves everything as it was.
    if (A == nullptr || W == nullptr || B == nullptr || B2 == nullptr || X == nullptr ||
        phaseWeight == nullptr || phaseOf == nullptr || nSlots <= 0 || nRows <= 0 || k < 0 ||
        k >= nSlots || j < 0 || j >= nRows)
        return;
    // Phases select one of two weights when totals are rescaled, and only the slots' own entries
    // are checked here. All checks come before the exchange, which works in place and could not be
    // undone halfway.
    for (int i = 0; i < nSlots; ++i)
        if (phaseOf[i] != 0 && phaseOf[i] != 1)
            return;
    // The product is formed in 64 bits: j = 50000 with 50000 slots gives 2500000000, beyond a
    // 32-bit int.
    if (A[static_cast<long long>(j) * nSlots + k] == 0)
        return;
    zolv::Exchange(A, W, B, B2, X, phaseWeight, phaseOf, nSlots, nRows, k, j);
}

} // extern "C"

// BASISU hands on the code from Solve without translating it, so the C macros and the C++
// constants must agree.
static_assert(ZOLV_OK == zolv::kOk && ZOLV_NO_BASIS == zolv::kNoBasis &&
                  ZOLV_RESIDUAL == zolv::kResidual && ZOLV_STEPS == zolv::kSteps &&
                  ZOLV_FAILURE == zolv::kFailure && ZOLV_CANCELLED == zolv::kCancelled,
              "one set of result codes");
