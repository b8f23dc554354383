#include "Solve.h"

#include "Exchange.h"
#include "Packed.h"
#include "Work.h"
#include "platform/Event.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace zolv {

static_assert(std::bit_cast<std::uint64_t>(kLnStartSmall) == 0xC030199999999999ull,
              "the start value is -7 × 2.3 in binary64, not -16.1");

// The library's own generator (the portable one of the C standard, RAND_MAX
// 32767), never seeded, so the caller's rand() state is left alone.
std::uint32_t g_nRandNext = 1;

namespace {

constexpr double kEps = 1e-7;         // factorisation tolerance
constexpr double kStepDone = 1e-6;    // converged when the largest step is below
constexpr double kStepLoose = 0.001;  // accepted after the step limit when below
constexpr double kResidualMax = 1e-7; // largest residual of an accepted solution
constexpr int kStepLimit = 50;
constexpr int kAttempts = 4;

double RandFraction(CWork& w) {
    std::uint32_t& next = w.pRand != nullptr ? *w.pRand : g_nRandNext;
    next = next * 1103515245u + 12345u;
    ++w.nDraws;
    return static_cast<double>((next / 65536u) % 32768u) / 32767.0;
}

bool AllFinite(const double* p, std::size_t n) {
    bool b = true;
    for (std::size_t i = 0; i < n; ++i)
        b &= std::isfinite(p[i]);
    return b;
}

} // namespace

int Prepare(CWork& w, const SInput& in, int* pLf, int* pFlagrep) {
    const int n = in.nComp;
    const int m = in.nSpecies;
    const std::size_t nm = static_cast<std::size_t>(n) * m;
    w.pWeight = in.pWeight;
    w.pPhase = in.pPhase;
    w.pSparse = &w.sparse; // until a basis of the memo is taken or recorded
    *pFlagrep = 0;

    // The activity-corrected constants go straight into the work, or beside
    // it where a kept basis may still be in the work's arrays.
    CBasisMemo& memo = w.memo;
    double* pB = memo.IsOn() ? memo.CorrectedConstants() : w.pB;
    if (m > 0)
        std::memcpy(pB, in.pLnK, sizeof(double) * m);
    bool bFinite = AllFinite(in.pMatrix, nm) && AllFinite(in.pTotal, n) && AllFinite(pB, m);
    if (m > 0)
        bFinite = bFinite && AllFinite(in.pWeight, 2);

    if (in.pGamma1 != nullptr && in.pCharge != nullptr && m > 0) {
        bool bUsed[2] = {false, false};
        for (int j = 0; j < m; ++j)
            bUsed[in.pPhase[j]] = true;
        double lnG[2] = {0, 0};
        for (int p = 0; p < 2; ++p) {
            if (bUsed[p]) {
                bFinite = bFinite && std::isfinite(in.pGamma1[p]);
                lnG[p] = std::log(in.pGamma1[p]);
            }
        }
        bFinite = bFinite && AllFinite(in.pCharge, m);
        for (int j = n; j < m; ++j) {
            const double zj = in.pCharge[j];
            double s = pB[j] - zj * zj * lnG[in.pPhase[j]];
            const double* row = in.pMatrix + static_cast<std::size_t>(j) * n;
            for (int i = 0; i < n; ++i) {
                const double zi = in.pCharge[i];
                s += row[i] * (zi * zi) * lnG[in.pPhase[i]];
            }
            pB[j] = s;
        }
        // A coefficient γ1 <= 0 has no logarithm.
        bFinite = bFinite && AllFinite(pB, m);
    }
    *pLf = 1;
    if (!bFinite)
        return kFailure;

    for (int i = 0; i < n; ++i)
        w.pWSlot[i] = in.pWeight[in.pPhase[i]];
    for (int j = 0; j < m; ++j)
        w.pWSpecies[j] = in.pWeight[in.pPhase[j]];

    if (n > 0)
        std::memcpy(w.pX, in.pTotal, sizeof(double) * n);
    // The same inputs as the call whose basis the work holds: only this
    // call's totals go through the same exchanges, when they take them.
    if (memo.Matches(in, pB)) {
        if (memo.Replay(w, in))
            return AllFinite(w.pX, n) ? kOk : kFailure;
        if (n > 0)
            std::memcpy(w.pX, in.pTotal, sizeof(double) * n);
    }

    if (nm > 0)
        std::memcpy(w.pA, in.pMatrix, sizeof(double) * nm);
    if (m > 0) {
        if (pB != w.pB)
            std::memcpy(w.pB, pB, sizeof(double) * m);
        std::memcpy(w.pB2, in.pLnK, sizeof(double) * in.nConst);
    }
    memo.BeginRecording(w);
    w.pSparse->Off();
    if (SelectPass1(w) != 0)
        return kNoBasis;
    SelectPass2(w);
    // Exchanges on extreme coefficients can overflow.
    if (!AllFinite(w.pA, nm) || !AllFinite(w.pX, n) || !AllFinite(w.pB, m))
        return kFailure;

    const std::size_t np = static_cast<std::size_t>(w.nPad);
    for (int i = 0; i < n; ++i) {
        double* rowT = w.pAT + i * np;
        for (int j = 0; j < m; ++j)
            rowT[j] = w.pA[static_cast<std::size_t>(j) * n + i];
    }
    w.pSparse->Build(w, w.sparseScratch);
    memo.EndRecording(in, pB, w);
    return kOk;
}

void StartValues(CWork& w, int nAttempt) {
    for (int i = 0; i < w.nComp; ++i) {
        const double x = w.pX[i];
        const bool bSmall = std::fabs(x) < 1e-8;
        switch (nAttempt) {
        case 0:
            w.pL[i] = bSmall ? kLnStartSmall : std::log(x);
            break;
        case 1:
            w.pL[i] = 0;
            break;
        case 2:
            w.pL[i] = kLnStartSmall;
            break;
        default: {
            const double d = RandFraction(w) / 1000;
            w.pL[i] = bSmall ? d + kLnStartSmall : std::log((1 + d) * x);
            break;
        }
        }
    }
}

int Iterate(CWork& w, double* conc, const void* hStop, int* pLf, int* pFlagrep) {
    const int n = w.nComp;
    const double eps = kEps;
    int ier = 0;
    double stepMax = 0;
    double resMax = 0;
    StartValues(w, *pFlagrep);
    for (;;) {
        const bool bEvalFinite = Evaluate(w, conc, &resMax);
        if (platform::IsEventSet(hStop))
            return kCancelled;

        // A failed factorisation and a step that is not finite both end the
        // attempt; so does an evaluation that is not finite.
        bool bStepOk = bEvalFinite;
        if (bStepOk) {
            int ierInvert = 0;
            ier = STEP_PACKED(w.pJ, w.pR, w.pStep, n, &eps, &ierInvert);
            bStepOk = ier != -1;
        }
        if (bStepOk) {
            stepMax = 0;
            for (int i = 0; i < n; ++i) {
                bStepOk &= std::isfinite(w.pStep[i]);
                const double s = std::fabs(w.pStep[i] / w.pWSlot[i]);
                if (s > stepMax)
                    stepMax = s;
            }
        }
        if (bStepOk) {
            if (stepMax < kStepDone)
                break;
            if (*pLf <= kStepLimit) {
                for (int i = 0; i < n; ++i) {
                    const double s = w.pStep[i];
                    w.pL[i] -= std::fabs(s) > 1 ? 1.0 : s;
                }
                ++*pLf;
                continue;
            }
        }

        ++*pFlagrep;
        if (*pFlagrep < kAttempts) {
            StartValues(w, *pFlagrep);
            *pLf = 0;
            continue;
        }
        if (!bStepOk)
            return kNoBasis;
        if (stepMax < kStepLoose)
            break;
        return kSteps;
    }
    // The last step is not applied: conc holds the concentrations at which
    // resMax was measured.
    return resMax < kResidualMax ? ier : kResidual;
}

int Solve(const SInput& in, double* conc, const void* hStop, int* pLf, int* pFlagrep) {
    SCounters counters;
    const int code = SolveReentrant(in, conc, hStop, &g_nRandNext, &counters);
    *pLf = counters.nLf;
    *pFlagrep = counters.nFlagrep;
    return code;
}

namespace {

// The call on a work: the caller's, kept from call to call (bKept), or one
// made for this call alone.
int SolveOn(CWork& w, bool bKept, const SInput& in, double* conc, const void* hStop,
            std::uint32_t* pRand, SCounters* pOut) {
    int* pLf = &pOut->nLf;
    int* pFlagrep = &pOut->nFlagrep;
    pOut->nDraws = 0;
    const int n = in.nComp;
    const int m = in.nSpecies;
    bool bValid = n >= 0 && m >= n && in.nConst >= m;
    if (bValid && m > 0)
        bValid =
            conc != nullptr && in.pLnK != nullptr && in.pWeight != nullptr && in.pPhase != nullptr;
    if (bValid && n > 0)
        bValid = in.pTotal != nullptr && in.pMatrix != nullptr;

    if (!bValid || !w.Reserve(n, m, in.nConst)) {
        *pLf = 0;
        *pFlagrep = 0;
        return kFailure;
    }
    w.nDraws = 0;
    for (int j = 0; j < m; ++j) {
        if (in.pPhase[j] != 0 && in.pPhase[j] != 1) {
            *pLf = 0;
            *pFlagrep = 0;
            return kFailure;
        }
    }

    // A work kept from call to call keeps its basis too; a fresh one would
    // only pay for recording it.
    if (bKept && !w.memo.Enable(n, m, in.nConst))
        w.memo.Invalidate();
    w.pRand = pRand;
    int code = kFailure;
    try {
        code = Prepare(w, in, pLf, pFlagrep);
        if (code == kOk)
            code = Iterate(w, conc, hStop, pLf, pFlagrep);
    } catch (...) {
        code = kFailure;
    }
    pOut->nDraws = w.nDraws;
    return code;
}

} // namespace

int SolveReentrant(const SInput& in, double* conc, const void* hStop, std::uint32_t* pRand,
                   SCounters* pOut, CWork* pWork) {
    if (pWork != nullptr)
        return SolveOn(*pWork, true, in, conc, hStop, pRand, pOut);
    // A work of its own only for a caller that keeps none: a run's calls
    // would otherwise make and drop one each.
    CWork own;
    return SolveOn(own, false, in, conc, hStop, pRand, pOut);
}

} // namespace zolv
