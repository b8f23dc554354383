// Test helpers: a value copy of everything a CSystem holds, compared element
// by element, and a builder for small systems written as a chemist would.
#pragma once

#include "model/System.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace tavo_test {

struct CSnapshot {
    int nc = 0, ns = 0, np = 0;
    uint32_t nFlags = 0;
    int nBuffer = 0;
    double dV0 = 0, dCt = 0;
    std::string strTitle;
    std::vector<std::string> names;
    std::vector<double> lnk, charges, matrix, plan, conc, volumes, px, ta, ic;
    bool bResultsValid = false;
};

inline CSnapshot Take(const CSystem& sys) {
    CSnapshot s;
    s.nc = sys.m_nComponents;
    s.ns = sys.m_nSpecies;
    s.np = sys.m_nPoints;
    s.nFlags = sys.m_nFlags;
    s.nBuffer = sys.m_nBufferComponent;
    s.dV0 = sys.m_dInitialVolume;
    s.dCt = sys.m_dTitrantConc;
    s.strTitle = sys.m_szTitle;
    s.bResultsValid = sys.m_bResultsValid;
    for (int j = 0; j < s.ns; ++j)
        s.names.emplace_back(sys.GetName(j));
    auto copy = [](const double* p, int n) { return std::vector<double>(p, p + n); };
    s.lnk = copy(sys.m_pLnK, s.ns);
    s.charges = copy(sys.m_pCharges, s.ns);
    s.matrix = copy(sys.m_pMatrix, s.ns * s.nc);
    s.plan = copy(sys.m_pPlan, s.np * s.nc);
    s.conc = copy(sys.m_pConc, s.np * s.ns);
    s.volumes = copy(sys.m_pVolumes, s.np);
    s.px = copy(sys.m_pPX, s.np);
    s.ta = copy(sys.m_pTitrantAmount, s.nc);
    s.ic = copy(sys.m_pInitialConc, s.nc);
    return s;
}

/// Exact comparison; the message names the first field that differs.
inline ::testing::AssertionResult Same(const CSnapshot& a, const CSnapshot& b) {
    std::ostringstream os;
    auto vec = [&os](const char* pszWhat, const std::vector<double>& x,
                     const std::vector<double>& y) {
        if (x.size() != y.size()) {
            os << pszWhat << ": size " << x.size() << " vs " << y.size();
            return false;
        }
        for (size_t i = 0; i < x.size(); ++i)
            if (!(x[i] == y[i])) {
                os.precision(17);
                os << pszWhat << "[" << i << "]: " << x[i] << " vs " << y[i];
                return false;
            }
        return true;
    };
    if (a.nc != b.nc || a.ns != b.ns || a.np != b.np)
        os << "counts " << a.nc << "/" << a.ns << "/" << a.np << " vs " << b.nc << "/" << b.ns
           << "/" << b.np;
    else if (a.nFlags != b.nFlags || a.nBuffer != b.nBuffer || a.dV0 != b.dV0 || a.dCt != b.dCt ||
             a.strTitle != b.strTitle || a.bResultsValid != b.bResultsValid)
        os << "scalar settings differ";
    else if (a.names != b.names) {
        for (size_t j = 0; j < a.names.size(); ++j)
            if (a.names[j] != b.names[j]) {
                os << "names[" << j << "]: " << a.names[j] << " vs " << b.names[j];
                break;
            }
    } else if (vec("lnK", a.lnk, b.lnk) && vec("charges", a.charges, b.charges) &&
               vec("matrix", a.matrix, b.matrix) && vec("plan", a.plan, b.plan) &&
               vec("conc", a.conc, b.conc) && vec("volumes", a.volumes, b.volumes) &&
               vec("pX", a.px, b.px) && vec("titrant amount", a.ta, b.ta) &&
               vec("initial conc", a.ic, b.ic))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << os.str();
}

struct SpeciesDef {
    const char* pszName;
    double dLgK;
    std::vector<double> row; ///< empty for a component: its unit row
    double dCharge = 0;
};

/// Replaces the contents of sys: the components are the first nc entries of
/// species; plan has np rows of nc totals.
inline void Build(CSystem& sys, int nc, const std::vector<SpeciesDef>& species,
                  const std::vector<std::vector<double>>& plan) {
    sys.Clear();
    const int ns = static_cast<int>(species.size());
    const int np = static_cast<int>(plan.size());
    sys.Resize(nc, ns, np);
    for (int j = 0; j < ns; ++j) {
        sys.SetName(j, species[j].pszName);
        sys.m_pLnK[j] = species[j].dLgK * TAVO_LN10;
        sys.m_pCharges[j] = species[j].dCharge;
        for (int c = 0; c < nc; ++c)
            sys.m_pMatrix[j * nc + c] = j < nc ? (c == j ? 1.0 : 0.0) : species[j].row[c];
    }
    for (int p = 0; p < np; ++p) {
        for (int c = 0; c < nc; ++c)
            sys.m_pPlan[p * nc + c] = plan[p][c];
        sys.m_pVolumes[p] = 0;
        sys.m_pPX[p] = 7.0;
    }
    for (int c = 0; c < nc; ++c)
        sys.m_pTitrantAmount[c] = sys.m_pInitialConc[c] = 0;
    sys.ClearResults();
}

/// {H^+, B^{2-}; OH^- = -1 H^+ (lgK -14); HB^- = H^+ + B^{2-} (lgK 4);
/// H_2B = 2 H^+ + B^{2-} (lgK 10)}, one point with totals H 0.01, B 0.005.
inline std::vector<SpeciesDef> DiacidSpecies() {
    return {{"H^+", 0, {}, 1},
            {"B^{2-}", 0, {}, -2},
            {"OH^-", -14, {-1, 0}, -1},
            {"HB^-", 4, {1, 1}, -1},
            {"H_2B", 10, {2, 1}, 0}};
}
inline void BuildDiacid(CSystem& sys) {
    Build(sys, 2, DiacidSpecies(), {{0.01, 0.005}});
}

/// The same diacid with three points: H 0.01, 0.02, 0.03 and B 0.005 each.
inline void BuildDiacid3(CSystem& sys) {
    Build(sys, 2, DiacidSpecies(), {{0.01, 0.005}, {0.02, 0.005}, {0.03, 0.005}});
}

/// Fills the results with non-zero values, as a finished calculation leaves them.
inline void FakeResults(CSystem& sys) {
    for (int i = 0; i < sys.m_nPoints * sys.m_nSpecies; ++i)
        sys.m_pConc[i] = 1e-3 * (i + 1);
    sys.m_bResultsValid = true;
}

inline bool AllZero(const std::vector<double>& v) {
    for (double d : v)
        if (d != 0)
            return false;
    return true;
}

} // namespace tavo_test
