#include "SparseTerms.h"

#include "Packed.h"
#include "Solve.h"
#include "Work.h"

#include <cmath>
#include <new>

namespace zolv {

bool g_bSparseTerms = true;

namespace {

// A scalar term costs about as much as this many lanes of the dense loops,
// which run in whole vectors over every species.
constexpr std::size_t kLanesPerTerm = 8;

inline double At(const CWork& w, int i, int j) {
    return w.pAT[static_cast<std::size_t>(i) * static_cast<std::size_t>(w.nPad) +
                 static_cast<std::size_t>(j)];
}

} // namespace

void CSparseTerms::Build(const CWork& w) {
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
    if (nTerms * kLanesPerTerm >= nPairs * static_cast<std::size_t>(w.nPad))
        return;
    try {
        m_bOn = Collect(w);
    } catch (const std::bad_alloc&) {
        m_bOn = false;
    }
}

bool CSparseTerms::Collect(const CWork& w) {
    const int n = w.nComp, m = w.nSpecies;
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

    m_aProdBegin.assign(8 * static_cast<std::size_t>(n) + 1, 0);
    m_aProdSpecies.clear();
    m_aProdA.clear();
    m_aPlace.assign(nm, -1);
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < 8; ++c) {
            for (int j = c; j < m; j += 8) {
                const double a = At(w, i, j);
                if (a == 0)
                    continue;
                m_aPlace[static_cast<std::size_t>(i) * m + j] =
                    static_cast<int>(m_aProdSpecies.size());
                m_aProdSpecies.push_back(j);
                m_aProdA.push_back(a);
            }
            m_aProdBegin[8 * static_cast<std::size_t>(i) + c + 1] =
                static_cast<int>(m_aProdSpecies.size());
        }
    }
    m_aT.resize(m_aProdSpecies.size());

    // Entry (i, k) of species j goes to bucket 4·q(i, k) + j mod 4; counted
    // first, then filled in species order, so that each bucket is ascending.
    const std::size_t nPairs = static_cast<std::size_t>(n) * static_cast<std::size_t>(n + 1) / 2;
    m_aJacBegin.assign(4 * nPairs + 1, 0);
    auto slotsOf = [&](int j) {
        m_aSlots.clear();
        for (int i = 0; i < n; ++i)
            if (At(w, i, j) != 0)
                m_aSlots.push_back(i);
    };
    for (int j = 0; j < m; ++j) {
        slotsOf(j);
        for (std::size_t a = 0; a < m_aSlots.size(); ++a)
            for (std::size_t b = 0; b <= a; ++b)
                ++m_aJacBegin[4 * PackedPos(m_aSlots[a], m_aSlots[b]) + (j & 3) + 1];
    }
    for (std::size_t q = 1; q < m_aJacBegin.size(); ++q)
        m_aJacBegin[q] += m_aJacBegin[q - 1];
    const std::size_t nTerms = static_cast<std::size_t>(m_aJacBegin.back());
    m_aJacT.resize(nTerms);
    m_aJacA.resize(nTerms);
    std::vector<int> aAt(m_aJacBegin.begin(), m_aJacBegin.end() - 1);
    for (int j = 0; j < m; ++j) {
        slotsOf(j);
        for (std::size_t a = 0; a < m_aSlots.size(); ++a) {
            const int i = m_aSlots[a];
            const int nPlace = m_aPlace[static_cast<std::size_t>(i) * m + j];
            for (std::size_t b = 0; b <= a; ++b) {
                const int k = m_aSlots[b];
                const std::size_t nAt =
                    static_cast<std::size_t>(aAt[4 * PackedPos(i, k) + (j & 3)]++);
                m_aJacT[nAt] = nPlace;
                m_aJacA[nAt] = At(w, k, j);
            }
        }
    }
    return true;
}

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
                t[q] = v;
                sum += v;
            }
            s[c] = sum;
        }
        const double r =
            (((s[0] + s[2]) + (s[4] + s[6])) + ((s[1] + s[3]) + (s[5] + s[7]))) -
            w.pWSlot[i] * w.pX[i];
        w.pR[i] = r;
        bFinite &= std::isfinite(r);
        if (std::fabs(r) > resMax)
            resMax = std::fabs(r);
    }

    const std::size_t nPairs = static_cast<std::size_t>(n) * static_cast<std::size_t>(n + 1) / 2;
    const int* pBegin = m_aJacBegin.data();
    for (std::size_t q = 0; q < nPairs; ++q, pBegin += 4) {
        double s[4];
        for (int c = 0; c < 4; ++c) {
            double sum = 0;
            for (int x = pBegin[c]; x < pBegin[c + 1]; ++x)
                sum += t[m_aJacT[x]] * m_aJacA[x];
            s[c] = sum;
        }
        const double v = (s[0] + s[2]) + (s[1] + s[3]);
        w.pJ[q] = v;
        bFinite &= std::isfinite(v);
    }
    *pResMax = resMax;
    return bFinite;
}

} // namespace zolv
