/*
 * Multiplies each point's row of concentrations by the species charges and adds up the products,
 * giving no sums at all when the results or either array are missing.
 */
#include "ChargeSums.h"

#include <cstddef>

std::vector<double> ComputeChargeBalance(const PluginSystemRecord& record) {
    std::vector<double> sums;
    if (!record.m_bResultsValid || record.m_pConc == nullptr || record.m_pCharges == nullptr)
        return sums;
    const int ns = record.m_nSpecies;
    sums.reserve(static_cast<size_t>(record.m_nPoints));
    for (int p = 0; p < record.m_nPoints; ++p) {
        // Rows lie point after point: with 5 species, point 2 starts at element 10. The cast makes
        // the product a size_t rather than an int.
        const double* pRow = record.m_pConc + static_cast<size_t>(p) * ns;
        double dSum = 0;
        for (int j = 0; j < ns; ++j)
            dSum += record.m_pCharges[j] * pRow[j];
        sums.push_back(dSum);
    }
    return sums;
}
