/*
 * Carves the arrays of one solver call out of a single zeroed heap block. Reserve keeps a block of
 * the same sizes, or frees it and calls Allocate. Allocate first drops state tied to the old
 * arrays, then adds up the rounded sizes to get each array's offset, and turns offsets into
 * pointers once the block exists.
 */
#include "Work.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace zolv {

namespace {

constexpr std::size_t kAlign = 8; // doubles: 64 bytes

// Accumulates the sizes of the sub-arrays, each rounded up to kAlign doubles,
// and reports any overflow.
struct CLayout {
    std::size_t nTotal = 0;
    bool bOverflow = false;

    std::size_t Add(std::size_t n) {
        std::size_t rounded = 0;
        if (__builtin_add_overflow(n, kAlign - 1, &rounded))
            bOverflow = true;
        // Rounds down after adding 7: 9 gives 16, 8 stays 8. An empty array takes no room and
        // shares its offset with the next one.
        rounded -= rounded % kAlign;
        const std::size_t nAt = nTotal;
        // A wrapped total is stored all the same; the flag stays set, so one test after the last
        // Add is enough.
        if (__builtin_add_overflow(nTotal, rounded, &nTotal))
            bOverflow = true;
        return nAt;
    }
    std::size_t Mul(std::size_t a, std::size_t b) {
        std::size_t r = 0;
        if (__builtin_mul_overflow(a, b, &r))
            bOverflow = true;
        return r;
    }
};

} // namespace

CWork::~CWork() {
    std::free(m_pBlock);
}

bool CWork::Reserve(int nComp_, int nSpecies_, int nConst_) {
    if (m_pBlock != nullptr && nComp == nComp_ && nSpecies == nSpecies_ && nConst == nConst_)
        return true;
    std::free(m_pBlock);
    // Allocate can fail before it assigns the pointer, and the destructor would then free the old
    // block twice.
    m_pBlock = nullptr;
    return Allocate(nComp_, nSpecies_, nConst_);
}

// Does not free a block already held; Reserve does that first. After a failure the new sizes stand
// but the block is null, so Reserve tries again.
bool CWork::Allocate(int nComp_, int nSpecies_, int nConst_) {
    memo.Invalidate(); // the arrays that held its basis are new
    sparse.Off();
    pSparse = &sparse;
    nComp = nComp_;
    nSpecies = nSpecies_;
    nConst = nConst_;
    if (nSpecies_ > INT_MAX - 7)
        return false;
    nPad = (nSpecies + 7) / 8 * 8;

    const std::size_t n = static_cast<std::size_t>(nComp);
    const std::size_t m = static_cast<std::size_t>(nSpecies);
    const std::size_t k = static_cast<std::size_t>(nConst);
    const std::size_t mp = static_cast<std::size_t>(nPad);

    CLayout lay;
    const std::size_t oA = lay.Add(lay.Mul(m, n));
    const std::size_t oAT = lay.Add(lay.Mul(n, mp));
    const std::size_t oX = lay.Add(n);
    const std::size_t oB = lay.Add(m);
    const std::size_t oB2 = lay.Add(k);
    const std::size_t oL = lay.Add(n);
    const std::size_t oR = lay.Add(n);
    // Packed triangle: n = 3 gives 12 / 2 = 6 entries.
    const std::size_t oJ = lay.Add(lay.Mul(n, n + 1) / 2);
    const std::size_t oStep = lay.Add(n);
    const std::size_t oRow = lay.Add(n);
    const std::size_t oT = lay.Add(mp);
    const std::size_t oT2 = lay.Add(mp);
    const std::size_t oCW = lay.Add(mp);
    const std::size_t oWS = lay.Add(mp);
    const std::size_t oWSlot = lay.Add(n);
    const std::size_t oLex = lay.Add(lay.Mul(n, n));
    std::size_t nBytes = 0;
    // The extra 8 doubles cover the shift of up to 63 bytes made by the alignment below.
    if (lay.bOverflow || __builtin_mul_overflow(lay.nTotal + kAlign, sizeof(double), &nBytes) ||
        nBytes > static_cast<std::size_t>(PTRDIFF_MAX))
        return false;

    m_pBlock = std::malloc(nBytes);
    if (m_pBlock == nullptr)
        return false;
    // Zero once: the padding lanes must read as 0 in every evaluation.
    std::memset(m_pBlock, 0, nBytes);
    // An address 16 bytes past a boundary moves up 48. m_pBlock keeps the unshifted address, which
    // free needs.
    const std::uintptr_t raw = reinterpret_cast<std::uintptr_t>(m_pBlock);
    const std::uintptr_t aligned = (raw + 63) & ~static_cast<std::uintptr_t>(63);
    double* base = reinterpret_cast<double*>(aligned);

    pA = base + oA;
    pAT = base + oAT;
    pX = base + oX;
    pB = base + oB;
    pB2 = base + oB2;
    pL = base + oL;
    pR = base + oR;
    pJ = base + oJ;
    pStep = base + oStep;
    pRow = base + oRow;
    pT = base + oT;
    pT2 = base + oT2;
    pCW = base + oCW;
    pWSpecies = base + oWS;
    pWSlot = base + oWSlot;
    pLex = base + oLex;
    return true;
}

} // namespace zolv
