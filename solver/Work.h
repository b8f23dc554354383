// The working state of one solver call, carved out of a single heap block.
#pragma once

#include "BasisMemo.h"
#include "SparseTerms.h"

#include <cstddef>
#include <cstdint>

namespace zolv {

/// Every array of one call. All arrays live in one block obtained by
/// Allocate and released by the destructor; each starts on a 64-byte
/// boundary. Rows of the transposed matrix are padded to nPad (a multiple of
/// 8) with zeros so that the evaluation runs in whole vector lanes.
struct CWork {
    int nComp = 0;    // N, basis slots
    int nSpecies = 0; // M
    int nConst = 0;   // K
    int nPad = 0;     // M rounded up to a multiple of 8

    double* pA = nullptr;        // M×N working matrix, row-major by species
    double* pAT = nullptr;       // N×nPad transposed copy, built after the passes
    double* pX = nullptr;        // N working totals
    double* pB = nullptr;        // M working constants (activity-corrected)
    double* pB2 = nullptr;       // K uncorrected constants, exchanged with B
    double* pL = nullptr;        // N ln free concentrations of the basis members
    double* pR = nullptr;        // N residuals of the mass balances
    double* pJ = nullptr;        // N(N+1)/2 packed Jacobian, then its inverse
    double* pStep = nullptr;     // N Newton step
    double* pRow = nullptr;      // N row buffer of the exchange
    double* pT = nullptr;        // nPad exponents, then the products of one Jacobian row
    double* pT2 = nullptr;       // nPad products of a second Jacobian row
    double* pCW = nullptr;       // nPad c_j·w(j) of the current evaluation
    double* pWSpecies = nullptr; // nPad w(j), zero in the padding
    double* pWSlot = nullptr;    // N w(i): weight of the phase of species i
    double* pLex = nullptr;      // N×N reference rows of the lexicographic ratio test

    std::uint32_t* pRand = nullptr; // generator of attempt 3 (null: the library's own)
    int nDraws = 0;                 // values drawn from it by this call

    const double* pWeight = nullptr; // caller's 2 phase weights
    const int* pPhase = nullptr;     // caller's M phase indices

    /// The basis of the last call, for a work kept from call to call; off
    /// unless the caller turns it on (CBasisMemo::Enable).
    CBasisMemo memo;

    /// The non-zero terms of pAT, built with it after the passes: those of
    /// the work itself, or of the memo's basis that the work holds.
    CSparseTerms sparse;
    CSparseTerms* pSparse = &sparse;
    CSparseScratch sparseScratch;

    CWork() = default;
    CWork(const CWork&) = delete;
    CWork& operator=(const CWork&) = delete;
    ~CWork();

    /// Obtains the block for N slots, M species and K constants. False when
    /// the sizes overflow or the memory cannot be obtained.
    bool Allocate(int nComp, int nSpecies, int nConst);

    /// As Allocate, but keeps the block when it already has these sizes.
    /// Every array is written before it is read in a call, and the padding
    /// lanes that must read as 0 are never written, so a kept block serves
    /// like a fresh one.
    bool Reserve(int nComp, int nSpecies, int nConst);

private:
    void* m_pBlock = nullptr;
};

} // namespace zolv
