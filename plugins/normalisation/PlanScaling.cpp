/*
 * Scales concentrations in place in the plug-in record and parses the factor typed for it.
 * ScalePlan either multiplies the plan matrix directly or, for a titration, scales the inputs and
 * rebuilds the selected columns from them. The matrix is stored point by point, m_nComponents
 * values to a row. ScalePlan does not check the factor itself; ParseFactor does, and it writes its
 * output only on success.
 */
#include "PlanScaling.h"

#include <charconv>
#include <cmath>
#include <cstddef>

namespace {

constexpr uint32_t FLAG_TITRATION = 1;

bool IsSelected(int c, int nComponent) {
    return nComponent == SCALE_ALL_COMPONENTS || c == nComponent;
}

} // namespace

bool ScalePlan(PluginSystemRecord& record, int nComponent, double dFactor) {
    const int nc = record.m_nComponents;
    if (nComponent != SCALE_ALL_COMPONENTS && (nComponent < 0 || nComponent >= nc))
        return false;
    if (record.m_nFlags & FLAG_TITRATION) {
        for (int c = 0; c < nc; ++c)
            if (IsSelected(c, nComponent)) {
                // m_dTitrantConc stays unscaled because it multiplies the amount below. With
                // factor 2, both volumes 10, amount 1, titrant concentration 0.1 and initial 0.02,
                // the total goes from 0.06 to 0.12.
                record.m_pInitialConc[c] *= dFactor;
                record.m_pTitrantAmount[c] *= dFactor;
            }
        // The program's own formula and order of operations, so that its next
        // recomputation gives the same bits.
        const double dV0 = record.m_dInitialVolume;
        for (int p = 0; p < record.m_nPoints; ++p) {
            const double dV = record.m_pVolumes[p];
            double* pRow = record.m_pPlan + static_cast<size_t>(p) * nc;
            for (int c = 0; c < nc; ++c)
                if (IsSelected(c, nComponent))
                    pRow[c] = (record.m_pTitrantAmount[c] * record.m_dTitrantConc * dV +
                               record.m_pInitialConc[c] * dV0) /
                              (dV + dV0);
        }
        return true;
    }
    for (int p = 0; p < record.m_nPoints; ++p)
        for (int c = 0; c < nc; ++c)
            if (IsSelected(c, nComponent))
                record.m_pPlan[static_cast<size_t>(p) * nc + c] *= dFactor;
    return true;
}

bool ParseFactor(std::string_view strText, double& dFactor) {
    while (!strText.empty() && (strText.front() == ' ' || strText.front() == '\t'))
        strText.remove_prefix(1);
    while (!strText.empty() && (strText.back() == ' ' || strText.back() == '\t'))
        strText.remove_suffix(1);
    // from_chars accepts no leading plus, so one is dropped; "+-2" then parses as -2 and fails the
    // sign test.
    if (!strText.empty() && strText.front() == '+')
        strText.remove_prefix(1);
    // from_chars reads the classic form whatever the locale, and no hex.
    double d = 0;
    auto [pEnd, ec] = std::from_chars(strText.data(), strText.data() + strText.size(), d,
                                      std::chars_format::general);
    // The end pointer check rejects leftovers, such as "2,5" stopping at the comma; isfinite is
    // needed because from_chars also reads "inf" and "nan".
    if (strText.empty() || ec != std::errc() || pEnd != strText.data() + strText.size() ||
        !std::isfinite(d) || !(d > 0))
        return false;
    dFactor = d;
    return true;
}
