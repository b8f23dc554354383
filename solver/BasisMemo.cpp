#include "BasisMemo.h"

#include "Exchange.h"
#include "Solve.h"
#include "Work.h"

#include <algorithm>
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
    m_bOn = m_bValid = false;
    try {
        const size_t n = static_cast<size_t>(nComp), m = static_cast<size_t>(nSpecies);
        // Room for a few exchanges per species; a longer sequence is not kept.
        const size_t nRows = std::max<size_t>(64, 4 * m);
        m_aBIn.assign(m, 0.0);
        m_aMatrix.assign(n * m, 0.0);
        m_aBCorrected.assign(m, 0.0);
        m_aLnK.assign(static_cast<size_t>(nConst), 0.0);
        m_aPhase.assign(m, 0);
        m_aRows.assign(nRows * n, 0.0);
        m_aEvents.assign(4 * nRows + 8, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_nComp = nComp;
    m_nSpecies = nSpecies;
    m_nConst = nConst;
    m_bOn = true;
    return true;
}

bool CBasisMemo::Matches(const SInput& in, const double* pBCorrected) const {
    if (!m_bValid || in.nComp != m_nComp || in.nSpecies != m_nSpecies || in.nConst != m_nConst)
        return false;
    const size_t n = static_cast<size_t>(in.nComp), m = static_cast<size_t>(in.nSpecies);
    return SameBits(pBCorrected, m_aBCorrected.data(), sizeof(double) * m) &&
           SameBits(in.pMatrix, m_aMatrix.data(), sizeof(double) * n * m) &&
           SameBits(in.pLnK, m_aLnK.data(), sizeof(double) * static_cast<size_t>(in.nConst)) &&
           (m == 0 || (SameBits(in.pWeight, m_aWeight, sizeof m_aWeight) &&
                       SameBits(in.pPhase, m_aPhase.data(), sizeof(int) * m)));
}

bool CBasisMemo::Room(size_t nEvents, size_t nRows, int n) {
    if (m_nEvents + nEvents > m_aEvents.size() ||
        (m_nRows + nRows) * static_cast<size_t>(n) > m_aRows.size())
        m_bRecording = false;
    return m_bRecording;
}

void CBasisMemo::BeginRecording() {
    m_bValid = false;
    m_bRecording = m_bOn;
    m_nEvents = m_nRows = 0;
}

void CBasisMemo::RecordPass1(int i, int j, bool bExchange, const double* row, int n) {
    if (!m_bRecording || !Room(4, bExchange ? 1 : 0, n))
        return;
    m_aEvents[m_nEvents++] = EV_PASS1;
    m_aEvents[m_nEvents++] = i;
    m_aEvents[m_nEvents++] = j;
    m_aEvents[m_nEvents++] = bExchange ? 1 : 0;
    if (bExchange) {
        if (n > 0)
            std::memcpy(m_aRows.data() + m_nRows * static_cast<size_t>(n), row,
                        sizeof(double) * static_cast<size_t>(n));
        ++m_nRows;
    }
}

void CBasisMemo::RecordEndOfPass1() {
    if (m_bRecording && Room(1, 0, 0))
        m_aEvents[m_nEvents++] = EV_END1;
}

void CBasisMemo::RecordPass2(int j, int nCand, const double* row, int n) {
    if (!m_bRecording || !Room(3, 1, n))
        return;
    m_aEvents[m_nEvents++] = EV_PASS2;
    m_aEvents[m_nEvents++] = j;
    m_aEvents[m_nEvents++] = nCand;
    if (n > 0)
        std::memcpy(m_aRows.data() + m_nRows * static_cast<size_t>(n), row,
                    sizeof(double) * static_cast<size_t>(n));
    ++m_nRows;
}

void CBasisMemo::EndRecording(const SInput& in, const double* pBCorrected) {
    if (!m_bRecording)
        return;
    m_bRecording = false;
    const size_t n = static_cast<size_t>(in.nComp), m = static_cast<size_t>(in.nSpecies);
    if (n * m > 0)
        std::memcpy(m_aMatrix.data(), in.pMatrix, sizeof(double) * n * m);
    if (m > 0) {
        std::memcpy(m_aBCorrected.data(), pBCorrected, sizeof(double) * m);
        std::memcpy(m_aLnK.data(), in.pLnK, sizeof(double) * static_cast<size_t>(in.nConst));
        std::memcpy(m_aWeight, in.pWeight, sizeof m_aWeight);
        std::memcpy(m_aPhase.data(), in.pPhase, sizeof(int) * m);
    }
    m_bValid = true;
}

// Walks the passes as SelectPass1 and SelectPass2 do, with the recorded rows
// in place of the matrix: every decision that depends on the totals is taken
// again on this call's totals and must come out as recorded.
bool CBasisMemo::Replay(CWork& w) {
    const bool bReplayed = Walk(w);
    ++(bReplayed ? m_nReplayed : m_nFellBack);
    return bReplayed;
}

bool CBasisMemo::Walk(CWork& w) const {
    const int n = w.nComp;
    double* X = w.pX;
    size_t ev = 0;
    const double* row = m_aRows.data();
    int i = 0;
    while (i < n) {
        const double x = X[i];
        if (x > 0) {
            ++i;
            continue;
        }
        if (ev + 4 > m_nEvents || m_aEvents[ev] != EV_PASS1 || m_aEvents[ev + 1] != i)
            return false;
        const bool bExchange = x != 0;
        if ((m_aEvents[ev + 3] != 0) != bExchange)
            return false;
        ev += 4;
        if (!bExchange) {
            ++i;
            continue;
        }
        ExchangeTotals(X, row, w.pWeight, w.pPhase, n, i);
        row += n;
        i = 0;
    }
    if (ev >= m_nEvents || m_aEvents[ev] != EV_END1)
        return false;
    ++ev;
    while (ev < m_nEvents) {
        if (ev + 3 > m_nEvents || m_aEvents[ev] != EV_PASS2)
            return false;
        const int nCand = m_aEvents[ev + 2];
        if (RatioTest(row, X, n) != nCand)
            return false;
        if (nCand >= 0) {
            double* xBefore = w.pStep; // free until the iteration, as in pass 2
            std::memcpy(xBefore, X, sizeof(double) * static_cast<size_t>(n));
            ExchangeTotals(X, row, w.pWeight, w.pPhase, n, nCand);
            ClearResidues(X, xBefore, n);
        }
        row += n;
        ev += 3;
    }
    return true;
}

} // namespace zolv
