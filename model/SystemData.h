// A copy of the data a system keeps in its arrays, taken before something
// outside the program (a plug-in command) writes into them in place, so that
// the data can be put back exactly as it was.
#pragma once

#include <cstdint>
#include <vector>

class CSystem;

struct CSystemData {
    int m_nComponents = 0;
    int m_nSpecies = 0;
    int m_nPoints = 0;
    std::vector<char> m_names; ///< ns records of NAME_LEN bytes
    std::vector<double> m_lnK, m_matrix, m_plan, m_conc, m_volumes, m_pX, m_titrantAmount,
        m_initialConc, m_charges;
};

/// The counts and the contents of every array of sys, in their present sizes.
CSystemData CopySystemData(const CSystem& sys);
/// Writes data back into sys's arrays. The counts must be those of the copy
/// (nothing changes the shape of a system through its arrays); false, and
/// nothing written, when they are not.
bool RestoreSystemData(CSystem& sys, const CSystemData& data);
