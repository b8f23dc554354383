/*
 * Evaluates concentrations, residuals and the packed Jacobian from lists of the nonzero
 * coefficients of the working basis, for systems where that costs less than dense loops. Build
 * weighs the two costs and, if the lists win, has Collect copy the coefficients out of w.pAT.
 * Evaluate then walks the lists with the current w.pL and w.pX, forming each coefficient times
 * concentration once for the residuals and reusing it for the Jacobian. Since the lists hold
 * copies, they must be built again whenever w.pAT changes, which is why Prepare builds them after
 * filling it.
 */
#include "SparseTerms.h"

#include "Packed.h"
#include "Solve.h"
#include "Work.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace zolv {

bool g_bSparseTerms = true;

namespace {

// A scalar term costs about as much as this many lanes of the dense loops,
// which run in whole vectors over every species.
constexpr std::size_t kLanesPerTerm = 8;

// Coefficient of slot i in species j; rows of pAT are nPad apart, not nSpecies.
inline double At(const CWork& w, int i, int j) {
    return w.pAT[static_cast<std::size_t>(i) * static_cast<std::size_t>(w.nPad) +
                 static_cast<std::size_t>(j)];
}

} // namespace

void CSparseTerms::Build(const CWork& w, CSparseScratch& scratch) {
    // Cleared first, so that every early return below leaves the lists off.
    m_bOn = false;
    const int n = w.nComp, m = w.nSpecies;
    if (n < 2 || m < 1)
        return;
    // The Jacobian's terms decide: a species with s slots gives s(s+1)/2.
    std::size_t nTerms = 0;
    for (int j = 0; j < m; ++j) {
        std::size_t s = 0;
        for (int i = 0; i < n; ++i)
            s += At(w, i, j) != 0 ? 1 : 0;
        nTerms += s * (s + 1) / 2;
    }
    const std::size_t nPairs = static_cast<std::size_t>(n) * static_cast<std::size_t>(n + 1) / 2;
    // With n = 4 and nPad = 16 the dense cost is 10 * 16 = 160 lanes, so 19 terms (152) are
    // collected and 20 (160) are not.
    if (nTerms * kLanesPerTerm >= nPairs * static_cast<std::size_t>(w.nPad))
        return;
    try {
        m_bOn = Collect(w, scratch);
    } catch (const std::bad_alloc&) {
        // The lists may be half filled here, so they must not be used.
        m_bOn = false;
    }
}

bool CSparseTerms::Collect(const CWork& w, CSparseScratch& scratch) {
    const int n = w.nComp, m = w.nSpecies;
    std::vector<int>& aPlace = scratch.aPlace;
    std::vector<int>& aSlots = scratch.aSlots;
    std::vector<int>& aCount = scratch.aCount;
    const std::size_t nm = static_cast<std::size_t>(n) * static_cast<std::size_t>(m);

    m_aExpBegin.assign(static_cast<std::size_t>(m) + 1, 0);
    m_aExpSlot.clear();
    m_aExpA.clear();
    for (int j = 0; j < m; ++j) {
        for (int i = 0; i < n; ++i) {
            const double a = At(w, i, j);
            if (a != 0) {
                m_aExpSlot.push_back(i);
                m_aExpA.push_back(a);
            }
        }
        m_aExpBegin[static_cast<std::size_t>(j) + 1] = static_cast<int>(m_aExpSlot.size());
    }

    // Each slot has eight consecutive lists, one per j mod 8, matching the eight partial sums in
    // Evaluate: species 10 in slot 1 goes to list 8 * 1 + 2 = 10.
    m_aProdBegin.assign(8 * static_cast<std::size_t>(n) + 1, 0);
    m_aProdSpecies.clear();
    m_aProdA.clear();
    aPlace.assign(nm, -1);
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < 8; ++c) {
            for (int j = c; j < m; j += 8) {
                const double a = At(w, i, j);
                if (a == 0)
                    continue;
                // Remembers where the product of slot i and species j will stand, so that the
                // Jacobian terms can point at it.
                aPlace[static_cast<std::size_t>(i) * m + j] =
                    static_cast<int>(m_aProdSpecies.size());
                m_aProdSpecies.push_back(j);
                m_aProdA.push_back(a);
            }
            m_aProdBegin[8 * static_cast<std::size_t>(i) + c + 1] =
                static_cast<int>(m_aProdSpecies.size());
        }
    }
    m_aT.resize(m_aProdSpecies.size());

    // Entry (i, k) of species j goes to partial sum j mod 4 of entry
    // q(i, k). The four sums of an entry are laid out side by side, term by
    // term, so that they run as four independent chains; a sum shorter than
    // the longest of its entry is padded with +0·+0, which leaves it as it is.
    // Counted first, then filled in species order.
    const std::size_t nPairs = static_cast<std::size_t>(n) * static_cast<std::size_t>(n + 1) / 2;
    aCount.assign(4 * nPairs, 0);
    auto slotsOf = [&](int j) {
        aSlots.clear();
        for (int i = 0; i < n; ++i)
            if (At(w, i, j) != 0)
                aSlots.push_back(i);
    };
    for (int j = 0; j < m; ++j) {
        slotsOf(j);
        // Slots are in ascending order, so b <= a visits each pair of the lower triangle once, the
        // diagonal included.
        for (std::size_t a = 0; a < aSlots.size(); ++a)
            for (std::size_t b = 0; b <= a; ++b)
                ++aCount[4 * PackedPos(aSlots[a], aSlots[b]) + (j & 3)];
    }
    m_aJacBegin.assign(nPairs + 1, 0);
    for (std::size_t q = 0; q < nPairs; ++q) {
        const int* c = aCount.data() + 4 * q;
        const int nLongest = std::max(std::max(c[0], c[1]), std::max(c[2], c[3]));
        // Counts 2, 0, 1, 0 reserve 4 * 2 = 8 places, of which 5 stay padding.
        m_aJacBegin[q + 1] = m_aJacBegin[q] + 4 * nLongest;
    }
    const std::size_t nTerms = static_cast<std::size_t>(m_aJacBegin.back());
    const int nZero = static_cast<int>(m_aT.size()); // a product that stays +0
    // Stands behind the last real product, where Evaluate's product loop never writes.
    m_aT.push_back(0.0);
    m_aJacT.assign(nTerms, nZero);
    m_aJacA.assign(nTerms, 0.0);
    // From here the counts serve as fill positions, one per partial sum.
    std::fill(aCount.begin(), aCount.end(), 0);
    for (int j = 0; j < m; ++j) {
        slotsOf(j);
        for (std::size_t a = 0; a < aSlots.size(); ++a) {
            const int i = aSlots[a];
            const int nPlace = aPlace[static_cast<std::size_t>(i) * m + j];
            for (std::size_t b = 0; b <= a; ++b) {
                const int k = aSlots[b];
                const std::size_t q = PackedPos(i, k);
                int& nTaken = aCount[4 * q + (j & 3)];
                // For an entry beginning at 8, the second term of partial sum 2 lands at 8 + 4 * 1
                // + 2 = 14.
                const std::size_t nAt =
                    static_cast<std::size_t>(m_aJacBegin[q] + 4 * nTaken++ + (j & 3));
                m_aJacT[nAt] = nPlace;
                m_aJacA[nAt] = At(w, k, j);
            }
        }
    }
    return true;
}

// Requires lists built from the present w.pAT. A value that is not finite does not stop the loops;
// it only turns the result false.
bool CSparseTerms::Evaluate(CWork& w, double* conc, double* pResMax) {
    const int n = w.nComp, m = w.nSpecies;

    double* e = w.pT;
    for (int j = 0; j < m; ++j) {
        double v = w.pB[j];
        for (int q = m_aExpBegin[j]; q < m_aExpBegin[j + 1]; ++q)
            v += m_aExpA[q] * w.pL[m_aExpSlot[q]];
        e[j] = v;
    }
    bool bFinite = Concentrations(w, e, conc);

    const double* cw = w.pCW;
    double* t = m_aT.data();
    double resMax = 0;
    for (int i = 0; i < n; ++i) {
        const int* pBegin = m_aProdBegin.data() + 8 * static_cast<std::size_t>(i);
        double s[8];
        for (int c = 0; c < 8; ++c) {
            double sum = 0;
            for (int q = pBegin[c]; q < pBegin[c + 1]; ++q) {
                const double v = m_aProdA[q] * cw[m_aProdSpecies[q]];
                // Kept for the Jacobian loop below, which must therefore run after this one.
                t[q] = v;
                sum += v;
            }
            s[c] = sum;
        }
        // Rounding depends on the order of addition, so regrouping these sums can change the last
        // bits of the residual.
        const double r =
            (((s[0] + s[2]) + (s[4] + s[6])) + ((s[1] + s[3]) + (s[5] + s[7]))) -
            w.pWSlot[i] * w.pX[i];
        w.pR[i] = r;
        bFinite &= std::isfinite(r);
        // A NaN fails this comparison and leaves resMax as it was; only bFinite reports it.
        if (std::fabs(r) > resMax)
            resMax = std::fabs(r);
    }

    const std::size_t nPairs = static_cast<std::size_t>(n) * static_cast<std::size_t>(n + 1) / 2;
    const int* pJT = m_aJacT.data();
    const double* pJA = m_aJacA.data();
    for (std::size_t q = 0; q < nPairs; ++q) {
        double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        // Steps of four are exact because Collect pads each entry to a multiple of four; an entry
        // without terms yields 0.
        for (int x = m_aJacBegin[q]; x < m_aJacBegin[q + 1]; x += 4) {
            s0 += t[pJT[x]] * pJA[x];
            s1 += t[pJT[x + 1]] * pJA[x + 1];
            s2 += t[pJT[x + 2]] * pJA[x + 2];
            s3 += t[pJT[x + 3]] * pJA[x + 3];
        }
        const double v = (s0 + s2) + (s1 + s3);
        w.pJ[q] = v;
        bFinite &= std::isfinite(v);
    }
    *pResMax = resMax;
    return bFinite;
}

} // namespace zolv
