/* ZOLV: the equilibrium solver library (libzolv.so), C ABI.
 *
 * For one solution, BASISU computes the equilibrium concentrations of all
 * species from the total concentrations of the components, by a damped Newton
 * iteration on the natural logarithms of the free concentrations of a working
 * basis. The library exports exactly BASISU, SMENA, lf and flagrep.
 *
 * Conventions: all reals are IEEE-754 binary64, all counts, indices and codes
 * 32-bit int. Concentrations are in mol/l. Constants are natural logarithms
 * of formation constants (ln beta = lgK * 2.302585092994). Matrices are
 * row-major by species: entry [j][i], at j*N + i, is the coefficient of
 * component (or basis slot) i in species j; it may be negative or fractional.
 * Species 0..N-1 are the components themselves: their rows are unit rows and
 * their constants 0 (the caller guarantees this).
 *
 * One call at a time per process: lf and flagrep are process globals. The
 * caller's input arrays are only read; the library obtains its working memory
 * once per call, as one block, and releases it before returning. */
#ifndef ZOLV_H
#define ZOLV_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(ZOLV_BUILDING)
#define ZOLV_API __attribute__((visibility("default")))
#else
#define ZOLV_API
#endif

/* Opaque pointer to the caller's manual-reset stop event (platform::CEvent).
 * Null never cancels. */
typedef void* HANDLE;

/* Result codes of BASISU, returned and stored through pErr.
 *
 * ZOLV_OK         converged.
 * k > 0           converged, but the last factorisation lost significance at
 *                 its step k (the radicand fell below |1e-7 * diagonal|); the
 *                 concentrations are the converged ones.
 * ZOLV_NO_BASIS   a working total <= 0 that no species carries with a negative
 *                 coefficient, or pass 1 needed more than 10*M exchanges (conc
 *                 untouched); or the fourth attempt ended on a Jacobian that
 *                 was not positive definite, or on an evaluation or a Newton
 *                 step that was not finite.
 * ZOLV_RESIDUAL   the step converged, but the largest absolute residual is
 *                 not below 1e-7.
 * ZOLV_STEPS      all four attempts used up their steps and the last step was
 *                 not below 0.001.
 * ZOLV_FAILURE    no result could be computed (conc untouched):
 *                 - a value among the inputs read is not finite (totals, the
 *                   first M constants, coefficients, both weights, and the
 *                   charges and the gamma1 of the phases in use when both are
 *                   given), or a gamma1 in use is <= 0;
 *                 - an exchange overflowed;
 *                 - arguments outside the contract: nComp < 0, nSpecies <
 *                   nComp, nConst < nSpecies, a needed array null, a phase
 *                   index other than 0 or 1;
 *                 - the working memory could not be obtained;
 *                 - any failure raised inside the computation.
 * ZOLV_CANCELLED  the stop event was found set. */
#define ZOLV_OK 0
#define ZOLV_NO_BASIS (-1)
#define ZOLV_RESIDUAL (-2)
#define ZOLV_STEPS (-3)
#define ZOLV_FAILURE (-4)
#define ZOLV_CANCELLED (-1000)

/* BASISU: solves one solution.
 *
 * | #  | argument    | dir | meaning                                          |
 * |----|-------------|-----|--------------------------------------------------|
 * | 1  | conc        | out | M reals: the species concentrations, mol/l, of   |
 * |    |             |     | the last evaluation (rewritten at every one)     |
 * | 2  | total       | in  | N total concentrations of the components, mol/l  |
 * | 3  | matrix      | in  | M x N stoichiometric matrix, row-major           |
 * | 4  | lnK         | in  | K ln formation constants; the first M are used   |
 * | 5  | phaseWeight | in  | 2 weights, indexed by phase; they multiply the   |
 * |    |             |     | concentrations in the mass balances (one phase:  |
 * |    |             |     | both 1.0)                                        |
 * | 6  | phaseOf     | in  | M phase indices, 0 or 1                          |
 * | 7  | gamma1      | in  | 2 activity coefficients of a singly charged ion, |
 * |    |             |     | indexed by phase; may be null                    |
 * | 8  | charge      | in  | M charges z; may be null                         |
 * | 9  | nComp       | in  | N, components (basis slots)                      |
 * | 10 | nSpecies    | in  | M >= N, species including the components         |
 * | 11 | nConst      | in  | K >= M, the length of lnK                        |
 * | 12 | hStop       | in  | stop event, tested without blocking once per     |
 * |    |             |     | evaluation, before its factorisation; may be null|
 * | 13 | pErr        | out | receives the result code; may be null            |
 *
 * Only when both gamma1 and charge are given are the constants corrected for
 * activity: for j >= N, lnK_j - z_j^2 ln gamma1[phase j]
 * + sum over i < N of matrix[j][i] z_i^2 ln gamma1[phase i].
 * total, matrix and conc may be null when N = 0 (conc only when M = 0 too).
 *
 * Returns the result code (see above), also stored in *pErr. conc holds
 * exactly the concentrations at which the last residual was measured; it is
 * untouched when the call ends before its first evaluation (codes -1 from
 * the basis choice, -4). With N = 0 every species gets exp(its corrected
 * constant) and the code is 0. */
ZOLV_API int BASISU(double* conc, const double* total, const double* matrix, const double* lnK,
                    const double* phaseWeight, const int* phaseOf, const double* gamma1,
                    const double* charge, int nComp, int nSpecies, int nConst, HANDLE hStop,
                    int* pErr);

/* SMENA: basis exchange, species j enters slot k.
 *
 * | #  | argument    | meaning                                                |
 * |----|-------------|--------------------------------------------------------|
 * | 1  | A           | rows x nSlots matrix, transformed in place             |
 * | 2  | W           | nSlots reals of room; receives row j of A as it was    |
 * | 3  | B           | constants of the rows (ln), transformed in place       |
 * | 4  | B2          | second constants copy, transformed like B              |
 * | 5  | X           | nSlots totals (mol/l), transformed in place            |
 * | 6  | phaseWeight | 2 phase weights                                        |
 * | 7  | phaseOf     | phase index of each species (read for 0..nSlots-1)     |
 * | 8  | nSlots      | N, the number of slots (row length of A)               |
 * | 9  | nRows       | rows of A, B and B2 to transform (BASISU passes M)     |
 * | 10 | nUnused     | not used (BASISU passes N)                             |
 * | 11 | k           | the slot that receives the new species                 |
 * | 12 | j           | the species that enters; A[j][k] must not be 0         |
 *
 * Every row r with f = A[r][k]/A[j][k] != 0 becomes A[r][k] = f,
 * A[r][i] -= f*W[i] (i != k), B[r] -= f*B[j], B2[r] -= f*B2[j]; entries of
 * such a row and its constants below 1e-5 in magnitude become exactly 0. Row j
 * becomes the unit row of slot k with constant 0. The totals are
 * re-expressed: X[k] = X[k]/W[k], X[i] -= W[i]*X[k]/W[k] (scaled by the weight
 * ratio between the phases of species k and i). An exchange that cannot be
 * carried out (a null array, counts or indices out of range, a phase index
 * other than 0 or 1, A[j][k] = 0) leaves everything untouched. */
ZOLV_API void SMENA(double* A, double* W, double* B, double* B2, double* X,
                    const double* phaseWeight, const int* phaseOf, int nSlots, int nRows,
                    int nUnused, int k, int j);

/* Counters of the last call, read by the caller right after it.
 * lf: step counter of the last attempt: 1 when the first attempt begins, 0
 *     when a later attempt begins, plus one per damped Newton update (at most
 *     50 updates in the first attempt, 51 in a later one). 1 after an end
 *     before iterating; 0 after arguments outside the contract or without
 *     working memory.
 * flagrep: restarts made: 0 to 3 when a solution was accepted, 4 when all
 *     four attempts failed, 0 when the call ended before iterating. */
ZOLV_API extern int lf;
ZOLV_API extern int flagrep;

#ifdef __cplusplus
}
#endif

#endif /* ZOLV_H */
