#include "BasisMemo.h"

#include "Exchange.h"
#include "Solve.h"
#include "Work.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace zolv {

namespace {

bool SameBits(const void* a, const void* b, size_t nBytes) {
    return nBytes == 0 || std::memcmp(a, b, nBytes) == 0;
}

} // namespace

bool CBasisMemo::Enable(int nComp, int nSpecies, int nConst) {
    if (m_bOn && m_nComp == nComp && m_nSpecies == nSpecies && m_nConst == nConst)
        return true;
    m_bOn = m_bInputs = m_bRecording = false;
    m_nCurrent = m_nRecordingTo = -1;
    m_nOthersMissed = m_nOthersSkipped = 0;
    try {
        const size_t n = static_cast<size_t>(nComp), m = static_cast<size_t>(nSpecies);
        m_aBIn.assign(m, 0.0);
        m_aMatrix.assign(n * m, 0.0);
        m_aBCorrected.assign(m, 0.0);
        m_aLnK.assign(static_cast<size_t>(nConst), 0.0);
        m_aPhase.assign(m, 0);
        // A basis's arrays grow as its passes record; they are obtained only
        // for the bases a run meets.
        m_aBases.clear();
        m_aBases.resize(kBases);
        // Room for a few exchanges per species; a longer sequence is not kept.
        m_nRowsMax = std::max<size_t>(64, 4 * m);
        m_nEventsMax = 4 * m_nRowsMax + 8;
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_nComp = nComp;
    m_nSpecies = nSpecies;
    m_nConst = nConst;
    m_bOn = true;
    return true;
}

void CBasisMemo::Invalidate() {
    for (SBasis& b : m_aBases)
        b.bValid = false;
    m_bInputs = false;
    m_nCurrent = -1;
    m_nOthersMissed = m_nOthersSkipped = 0;
}

bool CBasisMemo::Matches(const SInput& in, const double* pBCorrected) const {
    if (!m_bInputs || in.nComp != m_nComp || in.nSpecies != m_nSpecies || in.nConst != m_nConst)
        return false;
    const size_t n = static_cast<size_t>(in.nComp), m = static_cast<size_t>(in.nSpecies);
    return SameBits(pBCorrected, m_aBCorrected.data(), sizeof(double) * m) &&
           SameBits(in.pMatrix, m_aMatrix.data(), sizeof(double) * n * m) &&
           SameBits(in.pLnK, m_aLnK.data(), sizeof(double) * static_cast<size_t>(in.nConst)) &&
           (m == 0 || (SameBits(in.pWeight, m_aWeight, sizeof m_aWeight) &&
                       SameBits(in.pPhase, m_aPhase.data(), sizeof(int) * m)));
}

bool CBasisMemo::Room(size_t nEvents, size_t nRows, int n) {
    const SBasis& b = m_aBases[static_cast<size_t>(m_nRecordingTo)];
    if (b.aEvents.size() + nEvents > m_nEventsMax ||
        (nRows > 0 &&
         b.aRows.size() + nRows * static_cast<size_t>(n) > m_nRowsMax * static_cast<size_t>(n)))
        m_bRecording = false;
    return m_bRecording;
}

void CBasisMemo::BeginRecording(CWork& w) {
    m_bRecording = false;
    m_nCurrent = -1; // the passes overwrite the work's arrays
    if (!m_bOn) {
        w.pSparse = &w.sparse;
        return;
    }
    // A free place, or the basis used longest ago.
    int nTo = 0;
    for (int b = 0; b < kBases; ++b) {
        const SBasis& cand = m_aBases[static_cast<size_t>(b)];
        const SBasis& best = m_aBases[static_cast<size_t>(nTo)];
        if (!cand.bValid && best.bValid)
            nTo = b;
        else if (cand.bValid == best.bValid && cand.nUsed < best.nUsed)
            nTo = b;
    }
    SBasis& b = m_aBases[static_cast<size_t>(nTo)];
    b.bValid = false;
    b.aEvents.clear();
    b.aRows.clear();
    m_nRecordingTo = nTo;
    m_bRecording = true;
    w.pSparse = &b.terms;
}

void CBasisMemo::RecordPass1(int i, int j, bool bExchange, const double* row, int n) {
    if (!m_bRecording || !Room(4, bExchange ? 1 : 0, n))
        return;
    SBasis& b = m_aBases[static_cast<size_t>(m_nRecordingTo)];
    try {
        b.aEvents.insert(b.aEvents.end(), {EV_PASS1, i, j, bExchange ? 1 : 0});
        if (bExchange)
            b.aRows.insert(b.aRows.end(), row, row + n);
    } catch (const std::bad_alloc&) {
        m_bRecording = false; // the passes go on; this basis is not kept
    }
}

void CBasisMemo::RecordEndOfPass1() {
    if (!m_bRecording || !Room(1, 0, 0))
        return;
    try {
        m_aBases[static_cast<size_t>(m_nRecordingTo)].aEvents.push_back(EV_END1);
    } catch (const std::bad_alloc&) {
        m_bRecording = false;
    }
}

void CBasisMemo::RecordPass2(int j, int nCand, const double* row, int n) {
    if (!m_bRecording || !Room(3, 1, n))
        return;
    SBasis& b = m_aBases[static_cast<size_t>(m_nRecordingTo)];
    try {
        b.aEvents.insert(b.aEvents.end(), {EV_PASS2, j, nCand});
        b.aRows.insert(b.aRows.end(), row, row + n);
    } catch (const std::bad_alloc&) {
        m_bRecording = false;
    }
}

void CBasisMemo::EndRecording(const SInput& in, const double* pBCorrected, const CWork& w) {
    if (!m_bRecording)
        return;
    m_bRecording = false;
    const size_t n = static_cast<size_t>(in.nComp), m = static_cast<size_t>(in.nSpecies);
    if (!Matches(in, pBCorrected)) {
        // Other inputs: the bases kept so far are of no use any more.
        for (SBasis& b : m_aBases)
            b.bValid = false;
        if (n * m > 0)
            std::memcpy(m_aMatrix.data(), in.pMatrix, sizeof(double) * n * m);
        if (m > 0) {
            std::memcpy(m_aBCorrected.data(), pBCorrected, sizeof(double) * m);
            std::memcpy(m_aLnK.data(), in.pLnK, sizeof(double) * static_cast<size_t>(in.nConst));
            std::memcpy(m_aWeight, in.pWeight, sizeof m_aWeight);
            std::memcpy(m_aPhase.data(), in.pPhase, sizeof(int) * m);
        }
        m_bInputs = true;
    }
    SBasis& b = m_aBases[static_cast<size_t>(m_nRecordingTo)];
    try {
        b.aAT.assign(w.pAT, w.pAT + n * static_cast<size_t>(w.nPad));
        b.aB.assign(w.pB, w.pB + m);
    } catch (const std::bad_alloc&) {
        return; // not kept; the work still holds the arrays
    }
    b.bValid = true;
    b.nUsed = ++m_nClock;
    m_nCurrent = m_nRecordingTo;
}

// Tries the basis in the work first, then the others from the latest used:
// each from the call's own totals. Where the others have not replayed for a
// while (totals that drift on, as in a titration) they are tried only now
// and then, so that a call that falls back pays little more than the passes.
bool CBasisMemo::Replay(CWork& w, const SInput& in) {
    if (m_nCurrent >= 0 && m_aBases[static_cast<size_t>(m_nCurrent)].bValid &&
        Walk(m_aBases[static_cast<size_t>(m_nCurrent)], w)) {
        Install(m_nCurrent, w);
        ++m_nReplayed;
        return true;
    }
    const bool bTryOthers = m_nOthersMissed < kOthersMissedMax || ++m_nOthersSkipped % 32 == 0;
    if (bTryOthers) {
        const size_t nBytes = sizeof(double) * static_cast<size_t>(w.nComp);
        int aOrder[kBases];
        int nOrder = 0;
        // Latest used first (an insertion into the few kept so far).
        for (int b = 0; b < kBases; ++b) {
            if (b == m_nCurrent || !m_aBases[static_cast<size_t>(b)].bValid)
                continue;
            const std::uint64_t nUsed = m_aBases[static_cast<size_t>(b)].nUsed;
            int k = nOrder++;
            for (; k > 0 && m_aBases[static_cast<size_t>(aOrder[k - 1])].nUsed < nUsed; --k)
                aOrder[k] = aOrder[k - 1];
            aOrder[k] = b;
        }
        for (int k = 0; k < nOrder; ++k) {
            if (nBytes > 0)
                std::memcpy(w.pX, in.pTotal, nBytes);
            const int nBasis = aOrder[k];
            if (Walk(m_aBases[static_cast<size_t>(nBasis)], w)) {
                Install(nBasis, w);
                m_nOthersMissed = 0;
                ++m_nReplayed;
                return true;
            }
        }
        if (nOrder > 0)
            ++m_nOthersMissed;
    }
    ++m_nFellBack;
    return false;
}

// Puts a basis's arrays into the work, unless they are there already.
void CBasisMemo::Install(int nBasis, CWork& w) {
    SBasis& b = m_aBases[static_cast<size_t>(nBasis)];
    b.nUsed = ++m_nClock;
    w.pSparse = &b.terms;
    if (nBasis == m_nCurrent)
        return;
    if (!b.aAT.empty())
        std::memcpy(w.pAT, b.aAT.data(), sizeof(double) * b.aAT.size());
    if (!b.aB.empty())
        std::memcpy(w.pB, b.aB.data(), sizeof(double) * b.aB.size());
    m_nCurrent = nBasis;
}

// Walks the passes as SelectPass1 and SelectPass2 do, with the recorded rows
// in place of the matrix: every decision that depends on the totals is taken
// again on this call's totals and must come out as recorded.
bool CBasisMemo::Walk(const SBasis& b, CWork& w) const {
    const int n = w.nComp;
    const std::vector<int>& ev = b.aEvents;
    const size_t nEvents = ev.size();
    double* X = w.pX;
    size_t e = 0;
    const double* row = b.aRows.data();
    int i = 0;
    while (i < n) {
        const double x = X[i];
        if (x > 0) {
            ++i;
            continue;
        }
        if (e + 4 > nEvents || ev[e] != EV_PASS1 || ev[e + 1] != i)
            return false;
        const bool bExchange = x != 0;
        if ((ev[e + 3] != 0) != bExchange)
            return false;
        e += 4;
        if (!bExchange) {
            ++i;
            continue;
        }
        ExchangeTotals(X, row, w.pWeight, w.pPhase, n, i);
        row += n;
        i = 0;
    }
    if (e >= nEvents || ev[e] != EV_END1)
        return false;
    ++e;
    while (e < nEvents) {
        if (e + 3 > nEvents || ev[e] != EV_PASS2)
            return false;
        const int nCand = ev[e + 2];
        if (RatioTest(row, X, n) != nCand)
            return false;
        if (nCand >= 0) {
            double* xBefore = w.pStep; // free until the iteration, as in pass 2
            std::memcpy(xBefore, X, sizeof(double) * static_cast<size_t>(n));
            ExchangeTotals(X, row, w.pWeight, w.pPhase, n, nCand);
            ClearResidues(X, xBefore, n);
        }
        row += n;
        e += 3;
    }
    return true;
}

} // namespace zolv
