// Solid phases at one point: the active-set search for the solids present
// and the Newton iteration on the free components and the solids' amounts.
// Internal to the run; the library's exported entries know nothing of it.
#pragma once

#include <cstdint>

#include "Solve.h"

namespace zolv {

struct CWork;

/// Result codes beyond those of Solve.h.
inline constexpr int kSolidCycle = -5; ///< the set of present solids came back to one already tried
inline constexpr int kSolidRule = -6;  ///< a supersaturated solid could neither join (phase rule,
                                       ///< or its row depends on those present) nor replace one

/// Largest saturation index (lg units) an absent solid may keep, and the
/// largest |SI| a present one may keep.
inline constexpr double kSolidSITol = 1e-10;

/// The solids of a system. A solid s forms from the free components:
/// a_s1 X_1 + ... -> S(s), K_s = 1 / prod a_k^a_sk, so that its saturation index
/// SI_s = sum_k a_sk lg a_k + lgK_s is 0 at saturation and < 0 below it.
struct SSolidInput {
    const double* pMatrix = nullptr; ///< [nSolids*nComp] a_sk at s*nComp+k
    const double* pLnK = nullptr;    ///< [nSolids] ln K_s (lgK_s * ln 10)
    int nSolids = 0;
};

/// What the search tells its caller.
struct SSolidOutcome {
    int nSetChanges = 0; ///< solids added plus solids dropped
    int nNewton = 0;     ///< Newton steps with solids present
    SCounters counters;  ///< of the last solid-free solver call, if any
};

/// Equilibrium of in's solution with the solids of sol.
/// [in,out] pPresent: nSolids flags, on entry the set to start from (the
///     previous point's), on return the set found.
/// [out] conc: the species concentrations, mol/l (as Solve).
/// [out] pAmount: nSolids amounts, mol per litre of solution, 0 for absent.
/// [out] pSI: nSolids saturation indices, lg units.
/// Activity: when in carries gamma1 and charges, a_k = gamma_k c_k with
/// ln gamma_k = z_k^2 ln gamma1[phase k], in the solids' constants as in the
/// species'. Returns kOk only when every present solid has SI within
/// kSolidSITol of 0 and an amount >= 0, and every absent one SI <= kSolidSITol.
int SolveWithSolids(const SInput& in, const SSolidInput& sol, double* conc, double* pAmount,
                    double* pSI, unsigned char* pPresent, const void* hStop, std::uint32_t* pRand,
                    SSolidOutcome* pOut, CWork* pWork = nullptr);

} // namespace zolv
