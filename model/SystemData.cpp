/*
 * Copies the arrays of a system into vectors and writes them back into the same blocks, leaving
 * the flags, the title, the scalar parameters and the solids out of both directions.
 */
#include "model/SystemData.h"

#include "model/System.h"

#include <algorithm>
#include <cstddef>

namespace {

// A null block or a count of zero or less gives an empty vector, which Put later writes back as
// nothing.
template <class T> std::vector<T> Take(const T* p, int nCount) {
    if (p == nullptr || nCount <= 0)
        return {};
    return std::vector<T>(p, p + nCount);
}

template <class T> void Put(T* p, const std::vector<T>& v) {
    if (p != nullptr)
        std::copy(v.begin(), v.end(), p);
}

} // namespace

CSystemData CopySystemData(const CSystem& sys) {
    const int nc = sys.m_nComponents, ns = sys.m_nSpecies, np = sys.m_nPoints;
    CSystemData data;
    data.m_nComponents = nc;
    data.m_nSpecies = ns;
    data.m_nPoints = np;
    data.m_names = Take(sys.m_pNames, ns * NAME_LEN);
    data.m_lnK = Take(sys.m_pLnK, ns);
    data.m_matrix = Take(sys.m_pMatrix, ns * nc);
    data.m_plan = Take(sys.m_pPlan, np * nc);
    // Sized by the counts, not the capacity: 3 points of 2 species take 6 doubles, even from a
    // block of 2000.
    data.m_conc = Take(sys.m_pConc, np * ns);
    data.m_volumes = Take(sys.m_pVolumes, np);
    data.m_pX = Take(sys.m_pPX, np);
    data.m_titrantAmount = Take(sys.m_pTitrantAmount, nc);
    data.m_initialConc = Take(sys.m_pInitialConc, nc);
    data.m_charges = Take(sys.m_pCharges, ns);
    return data;
}

bool RestoreSystemData(CSystem& sys, const CSystemData& data) {
    // Put checks no lengths, so equal counts are what keep its writes inside the blocks and the
    // rows at their stride.
    if (sys.m_nComponents != data.m_nComponents || sys.m_nSpecies != data.m_nSpecies ||
        sys.m_nPoints != data.m_nPoints)
        return false;
    Put(sys.m_pNames, data.m_names);
    Put(sys.m_pLnK, data.m_lnK);
    Put(sys.m_pMatrix, data.m_matrix);
    Put(sys.m_pPlan, data.m_plan);
    Put(sys.m_pConc, data.m_conc);
    Put(sys.m_pVolumes, data.m_volumes);
    Put(sys.m_pPX, data.m_pX);
    Put(sys.m_pTitrantAmount, data.m_titrantAmount);
    Put(sys.m_pInitialConc, data.m_initialConc);
    Put(sys.m_pCharges, data.m_charges);
    return true;
}
