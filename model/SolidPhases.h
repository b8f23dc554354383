// The solid phases of a system and their results per point. A solid forms
// from the free components, as the species do: its lnK is the ln of the
// formation constant, -ln Ksp of a salt written over its own ions.
#pragma once

#include <cstddef>
#include <vector>

class CSolidPhases {
public:
    int m_nSolids = 0;
    std::vector<char> m_aNames;    ///< m_nSolids records of NAME_LEN bytes, cp1251
    std::vector<double> m_aMatrix; ///< [m_nSolids*nc] coefficient of component c at s*nc+c
    std::vector<double> m_aLnK;    ///< [m_nSolids]

    // Results of the last run, like m_pConc: valid with it.
    std::vector<double> m_aAmount;         ///< [np*m_nSolids] mol per litre of solution
    std::vector<double> m_aSI;             ///< [np*m_nSolids] saturation index, lg units
    std::vector<unsigned char> m_aPresent; ///< [np*m_nSolids] 1 where present

    bool IsEmpty() const { return m_nSolids == 0; }
    const char* GetName(int s) const { return m_aNames.data() + static_cast<size_t>(s) * 100; }
    /// Appends a solid of nc coefficients; the name is cut to NAME_LEN-1 bytes.
    void Add(const char* pszName, const double* pRow, int nc, double dLnK);
    /// Inserts a solid at position s (0..m_nSolids) as Add does.
    void Insert(int s, const char* pszName, const double* pRow, int nc, double dLnK);
    /// Name of solid s := its first NAME_LEN-1 bytes of pszName.
    void SetName(int s, const char* pszName);
    /// Removes solid s (0..m_nSolids-1).
    void Remove(int s);
    void Clear();
    /// Sizes the results for np points, all zero.
    void ClearResults(int np);
    /// A component inserted at column q of nc (nc before the insertion).
    void InsertComponent(int q, int nc);
    /// Component q of nc dropped: its coefficients go.
    void DropComponent(int q, int nc);
    /// Species s (row a, constant dLs) takes the place of component k:
    /// each solid is rewritten over the new basis as the species are.
    void ChangeBasis(int k, const double* a, double dLs, int nc);
};
