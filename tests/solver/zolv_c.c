/* The public header is plain C: this file compiles it as C and calls the
 * library through it. One component at 0.5 mol/l alone: conc is its total. */
#include "zolv.h"

int ZolvCallFromC(double* pConc) {
    const double total[1] = {0.5};
    const double matrix[1] = {1.0};
    const double lnK[1] = {0.0};
    const double weight[2] = {1.0, 1.0};
    const int phase[1] = {0};
    int err = 99;
    const int code =
        BASISU(pConc, total, matrix, lnK, weight, phase, 0, 0, 1, 1, 1, (HANDLE)0, &err);
    return code == err ? code : -99999;
}
