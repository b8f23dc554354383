// Davies activity model and conditional ("real") constants. The run uses the
// same formulas for its ionic-strength cycle; the thermodynamic-parameters
// dialog and `tavo-cli thermo` show the tables computed here.
#pragma once

#include "model/FormatG.h"

#include <string>
#include <vector>

class CSystem;

/// Ionic strength of one solution, mol/l: I = 0.5·Σ c_j·z_j² + dExtra.
/// pConc and pCharges hold ns values; pCharges may be null (all uncharged).
double IonicStrength(const double* pConc, const double* pCharges, int ns, double dExtra);

/// Davies term D = 0.505·ln10·(√I/(1 + √I) − 0.2·I), which is −ln γ1.
double DaviesTerm(double dIonicStrength);

/// Activity coefficient of a singly charged ion, γ1 = exp(−D).
double DaviesGamma1(double dIonicStrength);

/// Quantities shown by the thermodynamic-parameters table.
enum ThermoQuantity {
    TQ_LGK = 0,      ///< conditional constants lgK′
    TQ_ACTIVITY = 1, ///< activities a = γ·c, mol/l
    TQ_GAMMA = 2,    ///< activity coefficients γ
};
constexpr int THERMO_QUANTITIES = 3;

// The value formats the table offers are the seven of g_aNumberFormats
// (model/FormatG.h), in list order.

/// Tables of np × ns reals, row-major by point, computed once from the results.
struct CThermoTables {
    int m_nPoints = 0;
    int m_nSpecies = 0;
    int m_nSolids = 0;
    std::vector<double> m_aLgK;   ///< lgK′ (decimal)
    std::vector<double> m_aAct;   ///< a_j, mol/l
    std::vector<double> m_aGamma; ///< γ_j
    /// np × m_nSolids conditional constants of the solid phases: a solid's
    /// activity is 1, so lgK′ = lgK + Σk a(s,k)·lg γk, and the solid is
    /// saturated where Σk a(s,k)·lg[k] + lgK′ = 0.
    std::vector<double> m_aSolidLgK;

    const std::vector<double>& Table(int q) const;
};

/// Computes the three tables for every point from m_pConc, m_pCharges,
/// m_dExtraIonicStrength, m_pMatrix and m_pLnK as they are now, and the
/// solids' constants from m_Solids.
void ComputeThermoTables(const CSystem& sys, CThermoTables& tables);

/// Shown point from the text of the point-number field: k (1..np) for a
/// number v with 1 ≤ v ≤ np (its integer part), −1 for anything else.
int ParseThermoPoint(const char* pszText, int np);

/// Text of the table (cp1251, tab-separated, CR LF lines); the lgK′ table
/// has a column (transposed: a row) per solid phase after the species. nShownPoint 0 is
/// every point, k in 1..np point k alone, −1 gives the empty text. nFormat
/// indexes g_aNumberFormats. Returns false and leaves strOut alone when q or
/// nFormat is out of range (nothing selected: the text is not refilled).
bool FormatThermoText(const CSystem& sys, const CThermoTables& tables, int q, int nShownPoint,
                      bool bTranspose, int nFormat, std::string& strOut);
