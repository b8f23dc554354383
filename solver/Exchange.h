// Basis exchange and the two passes that choose the working basis.
#pragma once

namespace zolv {

struct CWork;

/// Entries of magnitude below this become exactly 0 after an exchange.
inline constexpr double kRoundToZero = 1e-5;

/// Species j enters slot k (the body of SMENA). A: nRows×nSlots, row-major;
/// W: nSlots reals, receives row j as it was; B, B2: constants of the rows;
/// X: nSlots totals; weight: 2 phase weights; phase: phase of each species.
/// A[j][k] must not be 0.
void Exchange(double* A, double* W, double* B, double* B2, double* X, const double* weight,
              const int* phase, int nSlots, int nRows, int k, int j);

/// The totals' part of an exchange into slot k: W is the entering species'
/// row before the exchange, W[k] the pivot.
void ExchangeTotals(double* X, const double* W, const double* weight, const int* phase, int nSlots,
                    int k);

/// Pass 2's ratio test for a species with row rowJ: the slot with the least
/// X_k / rowJ[k] over rowJ[k] > 0, not above 1e10, the later on a tie; -1
/// when none qualifies.
int RatioTest(const double* rowJ, const double* X, int nSlots);

/// After an exchange of pass 2: a total below zero by no more than a rounding
/// residue of its value before (xBefore) is zero.
void ClearResidues(double* X, const double* xBefore, int nSlots);

/// Makes every working total non-negative by exchanges. Returns 0, or -1 when
/// a slot with a total <= 0 has no species with a negative coefficient, or
/// when more than 10·M exchanges would be needed.
int SelectPass1(CWork& w);

/// Makes every working constant <= 0 as far as the ratio test allows. After
/// 10·M exchanges it finishes with the lexicographic ratio test, which does
/// not cycle; after another 10·M it stops exchanging. Returns the number of
/// exchanges made.
int SelectPass2(CWork& w);

} // namespace zolv
