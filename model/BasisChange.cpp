// The user's basis change: species s takes the place of component k, and the
// former component becomes an ordinary species written in the new basis.
#include "model/System.h"

#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "resources/FixedTexts.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <cmath>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace {

// Coefficients and constants closer to zero than this are taken as zero, and
// a cross coefficient below it cannot be divided by.
constexpr double kZero = 1e-5;

double Clean(double d) {
    return std::fabs(d) < kZero ? 0.0 : d;
}

} // namespace

bool CSystem::ChangeBasis(int k, int s) {
    const int nc = m_nComponents, ns = m_nSpecies, np = m_nPoints;
    if (k < 0 || k >= nc || s < 0 || s >= ns || s == k)
        return false;

    // Composition of s in the present basis (the matrix is rewritten below)
    // and room for a row swap, both taken before anything changes.
    std::vector<double> a, row;
    try {
        a.assign(m_pMatrix + static_cast<size_t>(s) * nc, m_pMatrix + static_cast<size_t>(s + 1) * nc);
        row.resize(static_cast<size_t>(nc));
    } catch (const std::bad_alloc&) {
        platform::ShowMessage(platform::Utf8ToCp1251(res::TXT_EDIT_NO_MEMORY),
                              platform::MSG_ICON_STOP);
        return false;
    }
    const double ak = a[k];
    if (std::fabs(ak) < kZero) {
        platform::ShowMessage(res::LoadStr(res::IDS_BASIS_ZERO_COEFF), platform::MSG_ICON_EXCLAMATION);
        return false;
    }

    ClearResults();
    char szName[NAME_LEN];
    std::memcpy(szName, GetName(k), NAME_LEN);
    std::memcpy(m_pNames + static_cast<size_t>(k) * NAME_LEN, GetName(s), NAME_LEN);
    std::memcpy(m_pNames + static_cast<size_t>(s) * NAME_LEN, szName, NAME_LEN);
    std::swap(m_pCharges[k], m_pCharges[s]);

    // Substitution: component k = (species s - sum of a(c) component c) / a(k).
    const double dLs = m_pLnK[s];
    for (int j = 0; j < ns; ++j) {
        double* pRow = m_pMatrix + static_cast<size_t>(j) * nc;
        const double r = pRow[k] / ak;
        if (r == 0)
            continue;
        for (int c = 0; c < nc; ++c)
            pRow[c] = Clean(c == k ? r : pRow[c] - a[c] * r);
        m_pLnK[j] = Clean(m_pLnK[j] - r * dLs);
    }

    m_Solids.ChangeBasis(k, a.data(), dLs, nc);

    // Row s is now the unit row of k and row k the former component: swap them
    // so that the identity block stays in front.
    double* pRowK = m_pMatrix + static_cast<size_t>(k) * nc;
    double* pRowS = m_pMatrix + static_cast<size_t>(s) * nc;
    std::memcpy(row.data(), pRowK, static_cast<size_t>(nc) * sizeof(double));
    std::memcpy(pRowK, pRowS, static_cast<size_t>(nc) * sizeof(double));
    std::memcpy(pRowS, row.data(), static_cast<size_t>(nc) * sizeof(double));
    std::swap(m_pLnK[k], m_pLnK[s]);

    // Totals are conserved quantities and are rewritten exactly, without the
    // zero threshold.
    if (m_nFlags & SF_TITRATION) {
        const double t = m_pTitrantAmount[k] / ak;
        const double u = m_pInitialConc[k] / ak;
        for (int c = 0; c < nc; ++c) {
            if (c == k) {
                m_pTitrantAmount[c] = t;
                m_pInitialConc[c] = u;
            } else {
                m_pTitrantAmount[c] -= a[c] * t;
                m_pInitialConc[c] -= a[c] * u;
            }
        }
        RecalcTitrationTotals();
    } else {
        for (int p = 0; p < np; ++p) {
            double* pPlan = m_pPlan + static_cast<size_t>(p) * nc;
            const double u = pPlan[k] / ak;
            for (int c = 0; c < nc; ++c)
                pPlan[c] = c == k ? u : pPlan[c] - a[c] * u;
        }
    }
    return true;
}
