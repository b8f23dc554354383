// The solver behind BASISU: preparation, evaluation and the damped Newton
// iteration on the working basis.
#pragma once

#include <cstdint>

namespace zolv {

struct CWork;

/// Result codes (also in zolv.h).
inline constexpr int kOk = 0;
inline constexpr int kNoBasis = -1;  // pass 1 failed, or the last factorisation failed
inline constexpr int kResidual = -2; // step converged, residual not below 1e-7
inline constexpr int kSteps = -3;    // step limit in every attempt
inline constexpr int kFailure = -4;  // no result could be computed (see zolv.h)
inline constexpr int kCancelled = -1000;

/// ln of the start value of a slot with a (near) zero total: -7 × 2.3 in
/// binary64, about ln 1e-7.
inline constexpr double kLnStartSmall = -7 * 2.3;

/// An evaluated concentration above kConcMax (mol/l) is taken as kConcReset:
/// an overshooting step is pulled back rather than followed.
inline constexpr double kConcMax = 55;
inline constexpr double kConcReset = 0.1;

/// State of the generator of attempt 3's start values; kept between calls.
extern std::uint32_t g_nRandNext;

/// The arguments of one call, as the caller passes them.
struct SInput {
    const double* pTotal = nullptr;
    const double* pMatrix = nullptr;
    const double* pLnK = nullptr;
    const double* pWeight = nullptr;
    const int* pPhase = nullptr;
    const double* pGamma1 = nullptr;
    const double* pCharge = nullptr;
    int nComp = 0;
    int nSpecies = 0;
    int nConst = 0;
};

/// The whole call: checks the arguments, obtains the working memory once,
/// runs under a catch-all and releases the memory. Writes conc (the last
/// evaluation) and the two counters; returns the result code.
int Solve(const SInput& in, double* conc, const void* hStop, int* pLf, int* pFlagrep);

/// Copies the inputs into `w` (already allocated for them), corrects the
/// constants for activity and chooses the working basis. Returns 0, -1 from
/// pass 1, or -4 when a value read or produced is not finite. Sets the
/// counters as the call does before its first attempt.
int Prepare(CWork& w, const SInput& in, int* pLf, int* pFlagrep);

/// Start values of attempt r (0..3) into w.pL.
void StartValues(CWork& w, int nAttempt);

/// One evaluation at w.pL: concentrations into conc (and the work), the
/// residuals, their largest magnitude into *pResMax, and the packed Jacobian.
/// False when a concentration, residual or Jacobian entry is not finite.
bool Evaluate(CWork& w, double* conc, double* pResMax);

/// The attempts of the damped Newton iteration from a prepared work.
int Iterate(CWork& w, double* conc, const void* hStop, int* pLf, int* pFlagrep);

} // namespace zolv
