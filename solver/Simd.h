// Which vector width the solver's kernels use. The wide path performs, for
// every element, the operations of the two-lane path in the same order (and
// no multiply-add is ever fused), so both give the same bits; it only does
// more of them per instruction.
#pragma once

namespace zolv {

enum SimdLevel { SIMD_SSE2 = 0, SIMD_AVX2 = 1 };

/// The best level this processor has (AVX2 when it reports it).
SimdLevel DetectSimdLevel();

/// The level the kernels use now: DetectSimdLevel() at start. Tests and the
/// benchmarks set SIMD_SSE2 to compare; a level the processor lacks is
/// never taken.
SimdLevel GetSimdLevel();
void SetSimdLevel(SimdLevel nLevel);

struct CWork;

/// The evaluation (see Solve.h) in four-lane vectors; needs AVX2.
bool EvaluateAvx2(CWork& w, double* conc, double* pResMax);

/// The row updates of one basis exchange, in the width of the level.
void ExchangeRowsSse2(double* A, const double* W, double* B, double* B2, int nSlots, int nRows,
                      int k, double pivot, double b, double b2);
void ExchangeRowsAvx2(double* A, const double* W, double* B, double* B2, int nSlots, int nRows,
                      int k, double pivot, double b, double b2);

} // namespace zolv
