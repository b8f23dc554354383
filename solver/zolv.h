/* ZOLV: the equilibrium solver library (libzolv.so), C ABI.
 * Exports exactly BASISU, SMENA, lf and flagrep. */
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

/* Opaque pointer to the caller's manual-reset stop event (platform CEvent). */
typedef void* HANDLE;

/* Result codes. */
#define ZOLV_OK 0
#define ZOLV_CANCELLED (-1000)

/* Solves one solution; see the argument documentation in the implementation
 * header comment. Returns the result code, also stored in *pErr. */
ZOLV_API int BASISU(double* conc, const double* total, const double* matrix, const double* lnK,
                    const double* phaseWeight, const int* phaseOf, const double* gamma1,
                    const double* charge, int nComp, int nSpecies, int nConst, HANDLE hStop,
                    int* pErr);

/* Basis exchange: species j enters slot k. */
ZOLV_API void SMENA(double* A, double* W, double* B, double* B2, double* X,
                    const double* phaseWeight, const int* phaseOf, int nSlots, int nRows,
                    int nUnused, int k, int j);

/* Counters of the last call. */
ZOLV_API extern int lf;
ZOLV_API extern int flagrep;

#ifdef __cplusplus
}
#endif

#endif /* ZOLV_H */
