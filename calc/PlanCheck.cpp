/*
 * Scans the species matrix once for components with a negative coefficient, then tests each plan
 * total against that list.
 */
#include "calc/PlanCheck.h"

std::vector<CPlanProblem> FindUnsolvableTotals(const CSystem& sys) {
    const int nc = sys.m_nComponents;
    std::vector<bool> aCanBeNegative(static_cast<size_t>(nc), false);
    for (int j = 0; j < sys.m_nSpecies; ++j)
        for (int c = 0; c < nc; ++c)
            if (sys.m_pMatrix[static_cast<size_t>(j) * nc + c] < 0)
                aCanBeNegative[static_cast<size_t>(c)] = true;
    const bool bBuffer = (sys.m_nFlags & SF_BUFFER) != 0;
    std::vector<CPlanProblem> aProblems;
    for (int p = 0; p < sys.m_nPoints; ++p)
        for (int c = 0; c < nc; ++c) {
            const double dTotal = sys.m_pPlan[static_cast<size_t>(p) * nc + c];
            // A total of -0.001 is listed only if no species row has a negative coefficient for c;
            // zero and NaN totals pass.
            if (dTotal < 0 && !aCanBeNegative[static_cast<size_t>(c)] &&
                !(bBuffer && c == sys.m_nBufferComponent))
                aProblems.push_back({p, c, dTotal});
        }
    return aProblems;
}
