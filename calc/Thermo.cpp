/*
 * Works out Davies activity coefficients, activities and conditional constants at every point of a
 * system and prints one of these tables as tab-separated text. ComputeThermoTables must fill the
 * tables before FormatThermoText reads them, and they are a snapshot: a later change in the system
 * shows only after computing again. Names are read from the system while printing, so both calls
 * need the same one. Constants enter as natural logarithms and leave as decimal ones.
 */
#include "calc/Thermo.h"

#include "model/FormatG.h"
#include "model/ParseDouble.h"
#include "model/System.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// For 0.1 mol/l of a +2 ion and 0.2 mol/l of a −1 ion the sum is 0.4 + 0.2, so I = 0.3 + dExtra.
double IonicStrength(const double* pConc, const double* pCharges, int ns, double dExtra) {
    double dSum = 0;
    if (pCharges != nullptr)
        for (int j = 0; j < ns; ++j)
            dSum += pConc[j] * pCharges[j] * pCharges[j];
    return 0.5 * dSum + dExtra;
}

// At I = 0.1 the term is about 0.256. At I = 4 the bracket is 0.667 − 0.8, so the term turns
// negative and charged species get coefficients above 1. dI must not be negative because of the
// root.
double DaviesTerm(double dI) {
    const double dRoot = std::sqrt(dI);
    return 0.505 * TAVO_LN10 * (dRoot / (1 + dRoot) - 0.2 * dI);
}

double DaviesGamma1(double dI) { return std::exp(-DaviesTerm(dI)); }

// Any q other than the first two selects the coefficients; FormatThermoText checks the range
// before it calls this.
const std::vector<double>& CThermoTables::Table(int q) const {
    return q == TQ_LGK ? m_aLgK : q == TQ_ACTIVITY ? m_aAct : m_aGamma;
}

void ComputeThermoTables(const CSystem& sys, CThermoTables& t) {
    const int nc = sys.m_nComponents, ns = sys.m_nSpecies, np = sys.m_nPoints;
    t.m_nPoints = np;
    t.m_nSpecies = ns;
    const size_t n = static_cast<size_t>(np) * ns;
    t.m_aLgK.assign(n, 0.0);
    t.m_aAct.assign(n, 0.0);
    t.m_aGamma.assign(n, 0.0);

    // Σ over the components of m(j,i)·z_i² does not depend on the point.
    std::vector<double> aCompZ2(ns, 0.0);
    for (int j = 0; j < ns; ++j)
        for (int i = 0; i < nc; ++i)
            aCompZ2[j] += sys.m_pMatrix[static_cast<size_t>(j) * nc + i] * sys.m_pCharges[i] *
                          sys.m_pCharges[i];

    const CSolidPhases& solids = sys.m_Solids;
    const int nSolids = solids.m_nSolids;
    t.m_nSolids = nSolids;
    t.m_aSolidLgK.assign(static_cast<size_t>(np) * nSolids, 0.0);
    std::vector<double> aSolidZ2(nSolids, 0.0);
    for (int s = 0; s < nSolids; ++s)
        for (int i = 0; i < nc; ++i)
            aSolidZ2[s] += solids.m_aMatrix[static_cast<size_t>(s) * nc + i] * sys.m_pCharges[i] *
                           sys.m_pCharges[i];

    for (int p = 0; p < np; ++p) {
        const double* pRow = sys.m_pConc + static_cast<size_t>(p) * ns;
        const double dI = IonicStrength(pRow, sys.m_pCharges, ns, sys.m_dExtraIonicStrength);
        const double dD = DaviesTerm(dI);
        // A solid of one +2 and two −1 ions has a sum of 4 + 2 = 6, so at D = 0.256 its lgK falls
        // by 6·0.256/2.303 = 0.667.
        for (int s = 0; s < nSolids; ++s)
            t.m_aSolidLgK[static_cast<size_t>(p) * nSolids + s] =
                (solids.m_aLnK[s] - dD * aSolidZ2[s]) / TAVO_LN10;
        for (int j = 0; j < ns; ++j) {
            const double z2 = sys.m_pCharges[j] * sys.m_pCharges[j];
            const size_t k = static_cast<size_t>(p) * ns + j;
            t.m_aGamma[k] = std::exp(-z2 * dD);
            t.m_aAct[k] = t.m_aGamma[k] * pRow[j];
            // As ln γ = −z²·D, going from activities to concentrations adds D·(z² − Σ m·z_i²) to
            // lnK. A neutral species made of a +1 and a −1 ion gets −2·D.
            t.m_aLgK[k] = (sys.m_pLnK[j] + dD * (z2 - aCompZ2[j])) / TAVO_LN10;
        }
    }
}

namespace {

// The tables are text for other programs: FormatNumber writes a full stop as
// the decimal point whatever locale the user runs (the interface sets the
// user's).
void AppendCell(std::string& str, int nFormat, double dValue) {
    AppendNumber(str, nFormat, dValue);
    str += '\t';
}

void AppendInt(std::string& str, int n) {
    char sz[16];
    std::snprintf(sz, sizeof sz, "%d\t", n);
    str += sz;
}

} // namespace

// The range is tested before the fraction is dropped: with np = 5, 2.7 gives point 2 but 5.5 gives
// −1. Zero is refused too, since FormatThermoText takes it as every point.
int ParseThermoPoint(const char* pszText, int np) {
    double v = 0;
    if (pszText == nullptr || !ParseDouble(pszText, v) || v < 1 || v > np)
        return -1;
    return static_cast<int>(v); // v >= 1: the integer part
}

bool FormatThermoText(const CSystem& sys, const CThermoTables& t, int q, int nShownPoint,
                      bool bTranspose, int nFormat, std::string& strOut) {
    if (q < 0 || q >= THERMO_QUANTITIES || nFormat < 0 || nFormat >= NUMBER_FORMATS)
        return false;
    strOut.clear();
    // A point past the end of the table also gives empty text with true, so the caller replaces
    // what it showed before.
    if (nShownPoint < 0 || nShownPoint > t.m_nPoints)
        return true;
    const std::vector<double>& a = t.Table(q);
    const int ns = t.m_nSpecies;
    // Only the constants have a column of the solids: a pure solid has
    // neither a concentration nor an activity coefficient.
    const int nSolids = q == TQ_LGK ? std::min(t.m_nSolids, sys.m_Solids.m_nSolids) : 0;
    const double* pSolid = t.m_aSolidLgK.data();
    // With no points at all this gives 1 to 0, so the loops do not run and only the headings are
    // written.
    const int pFirst = nShownPoint == 0 ? 1 : nShownPoint;
    const int pLast = nShownPoint == 0 ? t.m_nPoints : nShownPoint;

    if (!bTranspose) {
        strOut += "#\t";
        for (int j = 0; j < ns; ++j) {
            strOut += sys.GetName(j);
            strOut += '\t';
        }
        for (int s = 0; s < nSolids; ++s) {
            strOut += sys.m_Solids.GetName(s);
            strOut += '\t';
        }
        strOut += "\r\n";
        for (int p = pFirst; p <= pLast; ++p) {
            AppendInt(strOut, p);
            for (int j = 0; j < ns; ++j)
                AppendCell(strOut, nFormat, a[static_cast<size_t>(p - 1) * ns + j]);
            // The stride is the stored width t.m_nSolids, not nSolids, which may have been cut to
            // the system's count. With 3 stored and 2 printed, point 2 still starts at index 3.
            for (int s = 0; s < nSolids; ++s)
                AppendCell(strOut, nFormat, pSolid[static_cast<size_t>(p - 1) * t.m_nSolids + s]);
            strOut += "\r\n";
        }
    } else {
        strOut += "#:\t";
        for (int p = pFirst; p <= pLast; ++p)
            AppendInt(strOut, p);
        strOut += "\r\n";
        for (int j = 0; j < ns; ++j) {
            strOut += sys.GetName(j);
            strOut += ":\t";
            for (int p = pFirst; p <= pLast; ++p)
                AppendCell(strOut, nFormat, a[static_cast<size_t>(p - 1) * ns + j]);
            strOut += "\r\n";
        }
        for (int s = 0; s < nSolids; ++s) {
            strOut += sys.m_Solids.GetName(s);
            strOut += ":\t";
            for (int p = pFirst; p <= pLast; ++p)
                AppendCell(strOut, nFormat, pSolid[static_cast<size_t>(p - 1) * t.m_nSolids + s]);
            strOut += "\r\n";
        }
    }
    return true;
}
