// The non-zero terms of the evaluation on a working basis whose matrix is
// mostly zeros (a species is made of a few components). The dense loops add
// every product, zeros included, into fixed partial sums: exponents in slot
// order; a residual in eight partial sums by species index modulo 8; a
// Jacobian entry in four by species index modulo 4, each summed in species
// order and then combined in a fixed order. Here each partial sum takes only
// its non-zero products, in the same order, and the combinations are the
// same. A product with a zero entry of the matrix is ±0 when its other factor
// is finite, and such a term never changes a partial sum that starts at +0
// (+0 + -0 is +0, and no sum of finite values rounds to -0); so the bits are
// the same wherever the dense sums are all finite. Where a concentration or a
// product is not finite, the evaluation is reported not finite either way and
// its Jacobian is not used. The exponents take every ln value as a finite
// factor: the evaluation goes the dense way when one is not.
#pragma once

#include <cstddef>
#include <vector>

namespace zolv {

struct CWork;

/// Off: every evaluation runs dense (the tests compare both ways).
extern bool g_bSparseTerms;

/// What only the collection of the terms needs, kept once per work rather
/// than with every basis a memo keeps: the place in the products of slot i's
/// product with species j (N×M), the non-zero slots of one species, and the
/// terms counted per partial sum.
struct CSparseScratch {
    std::vector<int> aPlace, aSlots, aCount;
};

class CSparseTerms {
public:
    /// Collects the terms of the work's transposed matrix (pAT), and turns
    /// the sparse evaluation on when it costs less than the dense one. Never
    /// throws: without memory the evaluation stays dense.
    void Build(const CWork& w, CSparseScratch& scratch);
    void Off() { m_bOn = false; }
    bool IsOn() const { return m_bOn; }

    /// The evaluation of Evaluate (Solve.h) from the terms; the caller has
    /// checked that every w.pL is finite.
    bool Evaluate(CWork& w, double* conc, double* pResMax);

    /// Terms of all Jacobian entries, padding included (for the benchmarks).
    size_t JacobianTerms() const { return m_aJacT.size(); }

private:
    bool Collect(const CWork& w, CSparseScratch& scratch);

    bool m_bOn = false;
    // Exponent of species j: slots and entries m_aExpBegin[j] .. [j + 1].
    std::vector<int> m_aExpBegin, m_aExpSlot;
    std::vector<double> m_aExpA;
    // Products of slot i, class c (species index mod 8): entries
    // m_aProdBegin[8i + c] .. [8i + c + 1]; their values go to m_aT.
    std::vector<int> m_aProdBegin, m_aProdSpecies;
    std::vector<double> m_aProdA, m_aT;
    // Jacobian entry q (packed): terms m_aJacBegin[q] .. [q + 1], four
    // partial sums (species index mod 4) side by side, each term a product's
    // place in m_aT and the matrix entry it is multiplied by.
    std::vector<int> m_aJacBegin, m_aJacT;
    std::vector<double> m_aJacA;
};

} // namespace zolv
