/*
 * Keeps the solids in flat arrays, one name record, one matrix row and one lnK per solid, which
 * every edit must change together. Adding or removing a solid empties the per-point results, and
 * ClearResults sizes them again. Component edits reshape or rewrite the rows but leave the results
 * alone.
 */
#include "SolidPhases.h"

#include "System.h"

#include <algorithm>
#include <cstring>

// GetName steps by a literal 100, so another record size would make it read the wrong names.
static_assert(NAME_LEN == 100, "the name records of the solids are NAME_LEN bytes");

void CSolidPhases::Add(const char* pszName, const double* pRow, int nc, double dLnK) {
    Insert(m_nSolids, pszName, pRow, nc, dLnK);
}

void CSolidPhases::Insert(int s, const char* pszName, const double* pRow, int nc, double dLnK) {
    const size_t n = static_cast<size_t>(s);
    m_aNames.insert(m_aNames.begin() + n * NAME_LEN, NAME_LEN, 0);
    // The record was inserted as zeros and its last byte is not written, so a cut name still ends
    // in a zero.
    std::strncpy(m_aNames.data() + n * NAME_LEN, pszName, NAME_LEN - 1);
    m_aMatrix.insert(m_aMatrix.begin() + n * nc, pRow, pRow + nc);
    m_aLnK.insert(m_aLnK.begin() + s, dLnK);
    ++m_nSolids;
    m_aAmount.clear();
    m_aSI.clear();
    m_aPresent.clear();
}

void CSolidPhases::SetName(int s, const char* pszName) {
    char* pRecord = m_aNames.data() + static_cast<size_t>(s) * NAME_LEN;
    std::memset(pRecord, 0, NAME_LEN);
    std::strncpy(pRecord, pszName, NAME_LEN - 1);
}

void CSolidPhases::Remove(int s) {
    // The row width follows from the matrix size, so it must be taken before the count drops.
    const size_t nc = m_nSolids > 0 ? m_aMatrix.size() / static_cast<size_t>(m_nSolids) : 0;
    m_aNames.erase(m_aNames.begin() + s * NAME_LEN, m_aNames.begin() + (s + 1) * NAME_LEN);
    m_aMatrix.erase(m_aMatrix.begin() + s * nc, m_aMatrix.begin() + (s + 1) * nc);
    m_aLnK.erase(m_aLnK.begin() + s);
    --m_nSolids;
    m_aAmount.clear();
    m_aSI.clear();
    m_aPresent.clear();
}

void CSolidPhases::Clear() {
    *this = CSolidPhases();
}

void CSolidPhases::ClearResults(int np) {
    const size_t n = static_cast<size_t>(np) * static_cast<size_t>(m_nSolids);
    m_aAmount.assign(n, 0.0);
    m_aSI.assign(n, 0.0);
    m_aPresent.assign(n, 0);
}

void CSolidPhases::InsertComponent(int q, int nc) {
    // Going from the last row keeps the old stride nc valid for the rows still to do.
    for (int s = m_nSolids - 1; s >= 0; --s)
        m_aMatrix.insert(m_aMatrix.begin() + s * nc + q, 0.0);
}

void CSolidPhases::DropComponent(int q, int nc) {
    for (int s = m_nSolids - 1; s >= 0; --s)
        m_aMatrix.erase(m_aMatrix.begin() + s * nc + q);
}

void CSolidPhases::ChangeBasis(int k, const double* a, double dLs, int nc) {
    // Component k = (species s - sum of a(c) component c) / a(k).
    for (int s = 0; s < m_nSolids; ++s) {
        double* pRow = m_aMatrix.data() + static_cast<size_t>(s) * nc;
        // With k=1, a={1,2} and row {3,4}, r is 2, the row becomes {1,2} and lnK drops by 2*dLs.
        // a[k] must not be zero.
        const double r = pRow[k] / a[k];
        if (r == 0)
            continue;
        for (int c = 0; c < nc; ++c)
            pRow[c] = c == k ? r : pRow[c] - a[c] * r;
        m_aLnK[s] -= r * dLs;
    }
}
