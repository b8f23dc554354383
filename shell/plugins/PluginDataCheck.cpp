/*
 * Compares the live system with the copy taken before a command and reports the first fault found,
 * changing nothing. The counts come first because the later loops rely on them: names are walked
 * by m_nSpecies, and numbers by the lengths of the saved vectors.
 */
#include "shell/plugins/PluginDataCheck.h"

#include "model/System.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Index of the first element of p that is not finite where before[i] was (or
// differs from it bit for bit), or -1.
int FindNewNonFinite(const double* p, const std::vector<double>& before) {
    if (p == nullptr)
        return -1;
    // The bits are compared because a NaN is unequal even to itself: an old NaN left alone passes,
    // while a NaN turned into an infinity is reported.
    for (size_t i = 0; i < before.size(); ++i)
        if (!std::isfinite(p[i]) && std::memcmp(&p[i], &before[i], sizeof(double)) != 0)
            return static_cast<int>(i);
    return -1;
}

} // namespace

CPluginDataCheck CheckPluginData(const CSystem& sys, const CSystemData& before) {
    CPluginDataCheck check;
    if (sys.m_nComponents != before.m_nComponents || sys.m_nSpecies != before.m_nSpecies ||
        sys.m_nPoints != before.m_nPoints) {
        check.nFault = PDF_SHAPE;
        return check;
    }
    // The search stops at NAME_LEN bytes, so a name without its NUL is not read on into the next
    // record.
    for (int j = 0; sys.m_pNames != nullptr && j < sys.m_nSpecies; ++j)
        if (std::memchr(sys.GetName(j), 0, NAME_LEN) == nullptr) {
            check.nFault = PDF_NAME;
            check.nIndex = j;
            return check;
        }
    const struct {
        const char* pszName;
        const double* p;
        const std::vector<double>& before;
    } arrays[] = {
        {"m_pLnK", sys.m_pLnK, before.m_lnK},
        {"m_pMatrix", sys.m_pMatrix, before.m_matrix},
        {"m_pPlan", sys.m_pPlan, before.m_plan},
        {"m_pConc", sys.m_pConc, before.m_conc},
        {"m_pVolumes", sys.m_pVolumes, before.m_volumes},
        {"m_pPX", sys.m_pPX, before.m_pX},
        {"m_pTitrantAmount", sys.m_pTitrantAmount, before.m_titrantAmount},
        {"m_pInitialConc", sys.m_pInitialConc, before.m_initialConc},
        {"m_pCharges", sys.m_pCharges, before.m_charges},
    };
    // Table order decides which fault is reported when several arrays have one; nIndex is the flat
    // position in that array.
    for (const auto& a : arrays) {
        const int i = FindNewNonFinite(a.p, a.before);
        if (i >= 0) {
            check.nFault = PDF_NUMBER;
            check.pszArray = a.pszName;
            check.nIndex = i;
            return check;
        }
    }
    return check;
}
