/*
 * Turns the arrays of a calculated system into tables of headings and doubles. Build decides which
 * columns a table has and in what order; small helpers each hand CTableBuilder a pair of headings
 * and a function of the point number. The builder gathers whole columns and Finish turns them into
 * the row order of CResultsTable. A value that cannot be given travels as NaN from the helpers to
 * the finished table. Percentages are taken of a total summed anew from the results, not of the
 * planned one.
 */
#include "export/ResultsTable.h"

#include "graphs/FormulaMarkup.h"
#include "model/System.h"
#include "platform/CodePage.h"
#include "resources/FixedTexts.h"

#include <cmath>
#include <limits>

namespace {

// Indexed by EExportTable, so the words must stand in the order of the enum, which counts from 0.
constexpr const char* kTableWords[] = {"all", "conc", "lg", "percent", "plan", "solids"};

struct CNames {
    std::string strPlain, strMarkup;
};

CNames Names(const char* pszCp1251) {
    return {PlainSpeciesName(pszCp1251), platform::Cp1251ToUtf8(pszCp1251)};
}

CNames Names(const CSystem& sys, int j) {
    return Names(sys.GetName(j));
}

CNames SolidNames(const CSystem& sys, int s) {
    return Names(sys.m_Solids.GetName(s));
}

// Builds a table a column at a time: fnValue(p) gives the value at point p.
class CTableBuilder {
public:
    // The leading columns are added here, before a caller can add its own, which is what makes
    // them come first in each table.
    CTableBuilder(const CSystem& sys, const char* pszName) : m_sys(sys) {
        m_table.m_strName = pszName;
        m_table.m_nRows = sys.m_nPoints;
        Add(res::TXT_EXPORT_COL_POINT, res::TXT_EXPORT_COL_POINT,
            [](int p) { return static_cast<double>(p + 1); });
        if (sys.m_nFlags & SF_TITRATION)
            Add(res::TXT_EXPORT_COL_VOLUME, res::TXT_EXPORT_COL_VOLUME,
                [&sys](int p) { return sys.m_pVolumes[p]; });
        // The flag alone is not enough: the index is checked as well, because it is used next to
        // fetch a name.
        if ((sys.m_nFlags & SF_BUFFER) && sys.m_nBufferComponent >= 0 &&
            sys.m_nBufferComponent < sys.m_nSpecies) {
            const CNames n = Names(sys, sys.m_nBufferComponent);
            Add("pX(" + n.strPlain + ")", "pX(" + n.strMarkup + ")",
                [&sys](int p) { return sys.m_pPX[p]; });
        }
    }
    // Calls fnValue for all points before returning and does not keep it, so a function may
    // capture the caller's locals. A heading and its values are pushed together; Finish relies on
    // both lists having the same length.
    template <class F> void Add(const std::string& strPlain, const std::string& strMarkup, F fnValue) {
        m_table.m_aColumns.push_back({strPlain, strMarkup});
        m_columns.emplace_back();
        std::vector<double>& a = m_columns.back();
        a.resize(static_cast<size_t>(m_sys.m_nPoints));
        for (int p = 0; p < m_sys.m_nPoints; ++p)
            a[p] = fnValue(p);
    }
    // Turns the columns into rows: with 3 columns, the value of column 1 at point 2 goes to 2 * 3
    // + 1 = 7. The table is moved out, so the builder is spent afterwards and Finish may be called
    // once.
    CResultsTable Finish() {
        const size_t nCols = m_columns.size(), np = static_cast<size_t>(m_sys.m_nPoints);
        m_table.m_aValues.resize(nCols * np);
        for (size_t c = 0; c < nCols; ++c)
            for (size_t p = 0; p < np; ++p)
                m_table.m_aValues[p * nCols + c] = m_columns[c][p];
        // A member is not moved by a plain return; without std::move the whole table would be
        // copied.
        return std::move(m_table);
    }

private:
    const CSystem& m_sys;
    CResultsTable m_table;
    std::vector<std::vector<double>> m_columns;
};

// Concentrations lie point after point: with 5 species, species 3 at point 2 is element 2 * 5 + 3
// = 13. The cast comes before the multiplication so that a large product is not computed in int.
double Conc(const CSystem& sys, int p, int j) {
    return sys.m_pConc[static_cast<size_t>(p) * sys.m_nSpecies + j];
}

// The matrix has a row per species and a column per component, the other way round from a reader
// who expects components first.
double Coef(const CSystem& sys, int j, int c) {
    return sys.m_pMatrix[static_cast<size_t>(j) * sys.m_nComponents + c];
}

double SolidCoef(const CSystem& sys, int s, int c) {
    return sys.m_Solids.m_aMatrix[static_cast<size_t>(s) * sys.m_nComponents + c];
}

// A result of solid s at point p; NaN (an empty cell) when the results are
// not sized for the plan, as when a solid was added after the run.
double SolidResult(const CSystem& sys, const std::vector<double>& a, int p, int s) {
    // The step between points is the present number of solids. With 10 points and 3 solids 30
    // values are needed; 20 left from a run with 2 solids would be read at the wrong places, so
    // every cell becomes NaN instead.
    const size_t n = static_cast<size_t>(sys.m_nPoints) * sys.m_Solids.m_nSolids;
    return a.size() >= n ? a[static_cast<size_t>(p) * sys.m_Solids.m_nSolids + s]
                         : std::numeric_limits<double>::quiet_NaN();
}

double Amount(const CSystem& sys, int p, int s) {
    return SolidResult(sys, sys.m_Solids.m_aAmount, p, s);
}

// Zero, negative numbers and NaN all fail the comparison and give NaN, so no minus infinity gets
// into a table.
double Lg(double d) {
    return d > 0 ? std::log10(d) : std::numeric_limits<double>::quiet_NaN();
}

// The total of component c at point p that the results hold.
double HeldTotal(const CSystem& sys, int p, int c) {
    double d = 0;
    for (int j = 0; j < sys.m_nSpecies; ++j)
        d += Coef(sys, j, c) * Conc(sys, p, j);
    // The test for 0 is more than a shortcut: 0 times NaN is NaN, so without it a solid that has
    // no results would spoil the totals of components it does not hold.
    for (int s = 0; s < sys.m_Solids.m_nSolids; ++s)
        if (SolidCoef(sys, s, c) != 0)
            d += SolidCoef(sys, s, c) * Amount(sys, p, s);
    return d;
}

// What dCoef · dValue of component c at point p is of the total the results
// hold, in %.
double ShareOfTotal(const CSystem& sys, int p, int c, double dCoef, double dValue) {
    const double dTotal = HeldTotal(sys, p, c);
    // A total can be NaN when a solid holding the component has no results; then all shares of
    // that component are left empty, those of dissolved species too.
    if (dTotal == 0 || !std::isfinite(dTotal))
        return std::numeric_limits<double>::quiet_NaN();
    // For example, a coefficient of 2, a concentration of 0.003 and a total of 0.01 give 100 * 2 *
    // 0.003 / 0.01 = 60.
    return 100.0 * dCoef * dValue / dTotal;
}

double Share(const CSystem& sys, int p, int j, int c) {
    return ShareOfTotal(sys, p, c, Coef(sys, j, c), Conc(sys, p, j));
}

// An absent solid holds none of a component it takes negatively: 0, not -0,
// which a spreadsheet would read back as another number.
double SolidShare(const CSystem& sys, int p, int s, int c) {
    const double d = ShareOfTotal(sys, p, c, SolidCoef(sys, s, c), Amount(sys, p, s));
    // Since -0 compares equal to 0, both come out as plain 0; NaN fails the comparison and passes
    // through.
    return d == 0 ? 0.0 : d;
}

void AddConc(CTableBuilder& t, const CSystem& sys, int j) {
    const CNames n = Names(sys, j);
    t.Add("[" + n.strPlain + "]", "[" + n.strMarkup + "]", [&sys, j](int p) { return Conc(sys, p, j); });
}

void AddLg(CTableBuilder& t, const CSystem& sys, int j) {
    const CNames n = Names(sys, j);
    t.Add("lg[" + n.strPlain + "]", "lg[" + n.strMarkup + "]",
          [&sys, j](int p) { return Lg(Conc(sys, p, j)); });
}

void AddShare(CTableBuilder& t, const CSystem& sys, int j, int c) {
    // Components share their numbers with the first species, so c can be looked up among the
    // species names.
    const CNames nj = Names(sys, j), nc = Names(sys, c);
    const std::string strIn = res::TXT_EXPORT_COL_SHARE_IN;
    t.Add("%" + nc.strPlain + strIn + nj.strPlain, "%" + nc.strMarkup + strIn + nj.strMarkup,
          [&sys, j, c](int p) { return Share(sys, p, j, c); });
}

void AddSolidAmount(CTableBuilder& t, const CSystem& sys, int s) {
    const CNames n = SolidNames(sys, s);
    t.Add("n(" + n.strPlain + ")", "n(" + n.strMarkup + ")",
          [&sys, s](int p) { return Amount(sys, p, s); });
}

void AddSolidLg(CTableBuilder& t, const CSystem& sys, int s) {
    const CNames n = SolidNames(sys, s);
    t.Add("lg n(" + n.strPlain + ")", "lg n(" + n.strMarkup + ")",
          [&sys, s](int p) { return Lg(Amount(sys, p, s)); });
}

void AddSolidSI(CTableBuilder& t, const CSystem& sys, int s) {
    const CNames n = SolidNames(sys, s);
    t.Add("SI(" + n.strPlain + ")", "SI(" + n.strMarkup + ")",
          [&sys, s](int p) { return SolidResult(sys, sys.m_Solids.m_aSI, p, s); });
}

void AddSolidShare(CTableBuilder& t, const CSystem& sys, int s, int c) {
    const CNames ns = SolidNames(sys, s), nc = Names(sys, c);
    const std::string strIn = res::TXT_EXPORT_COL_SHARE_IN;
    t.Add("%" + nc.strPlain + strIn + ns.strPlain, "%" + nc.strMarkup + strIn + ns.strMarkup,
          [&sys, s, c](int p) { return SolidShare(sys, p, s, c); });
}

void AddPlan(CTableBuilder& t, const CSystem& sys) {
    for (int c = 0; c < sys.m_nComponents; ++c) {
        const CNames n = Names(sys, c);
        t.Add("C(" + n.strPlain + ")", "C(" + n.strMarkup + ")", [&sys, c](int p) {
            return sys.m_pPlan[static_cast<size_t>(p) * sys.m_nComponents + c];
        });
    }
}

CResultsTable Build(const CSystem& sys, EExportTable nTable) {
    const int nc = sys.m_nComponents, ns = sys.m_nSpecies, nSolids = sys.m_Solids.m_nSolids;
    switch (nTable) {
    case EXPORT_CONC: {
        CTableBuilder t(sys, res::TXT_EXPORT_SHEET_CONC);
        for (int j = 0; j < ns; ++j)
            AddConc(t, sys, j);
        return t.Finish();
    }
    case EXPORT_LG: {
        CTableBuilder t(sys, res::TXT_EXPORT_SHEET_LG);
        for (int j = 0; j < ns; ++j)
            AddLg(t, sys, j);
        for (int s = 0; s < nSolids; ++s)
            AddSolidLg(t, sys, s);
        return t.Finish();
    }
    case EXPORT_PERCENT: {
        CTableBuilder t(sys, res::TXT_EXPORT_SHEET_PERCENT);
        // Columns are grouped by component, species first and then solids, so the shares that make
        // up one total stand side by side. A negative coefficient gets a column too.
        for (int c = 0; c < nc; ++c) {
            for (int j = 0; j < ns; ++j)
                if (Coef(sys, j, c) != 0)
                    AddShare(t, sys, j, c);
            for (int s = 0; s < nSolids; ++s)
                if (SolidCoef(sys, s, c) != 0)
                    AddSolidShare(t, sys, s, c);
        }
        return t.Finish();
    }
    case EXPORT_PLAN: {
        CTableBuilder t(sys, res::TXT_EXPORT_SHEET_PLAN);
        AddPlan(t, sys);
        return t.Finish();
    }
    case EXPORT_SOLIDS: {
        CTableBuilder t(sys, res::TXT_EXPORT_SHEET_SOLIDS);
        for (int s = 0; s < nSolids; ++s) {
            AddSolidAmount(t, sys, s);
            AddSolidSI(t, sys, s);
        }
        return t.Finish();
    }
    // The wide table is built after the switch.
    case EXPORT_ALL:
        break;
    }
    // Here the grouping is by species instead: a species holding two components gets four columns
    // in a row, its concentration, the logarithm and two shares.
    CTableBuilder t(sys, res::TXT_EXPORT_SHEET_ALL);
    AddPlan(t, sys);
    for (int j = 0; j < ns; ++j) {
        AddConc(t, sys, j);
        AddLg(t, sys, j);
        for (int c = 0; c < nc; ++c)
            if (Coef(sys, j, c) != 0)
                AddShare(t, sys, j, c);
    }
    for (int s = 0; s < nSolids; ++s) {
        AddSolidAmount(t, sys, s);
        AddSolidLg(t, sys, s);
        AddSolidSI(t, sys, s);
        for (int c = 0; c < nc; ++c)
            if (SolidCoef(sys, s, c) != 0)
                AddSolidShare(t, sys, s, c);
    }
    return t.Finish();
}

} // namespace

const char* GetExportTableWord(EExportTable nTable) {
    return kTableWords[nTable];
}

// The match is exact, including case, and nTable is left alone when no word fits. The loop ends at
// EXPORT_SOLIDS, so a table added after it in the enum needs a new bound.
bool FindExportTable(const std::string& strWord, EExportTable& nTable) {
    for (int i = 0; i <= EXPORT_SOLIDS; ++i)
        if (strWord == kTableWords[i]) {
            nTable = static_cast<EExportTable>(i);
            return true;
        }
    return false;
}

// The result has at least one table in either branch, which lets the CSV export take the first
// without a check.
std::vector<CResultsTable> BuildResultsTables(const CSystem& sys, EExportTable nTable,
                                              bool bSheets) {
    std::vector<CResultsTable> tables;
    if (nTable == EXPORT_ALL && bSheets) {
        for (EExportTable n : {EXPORT_CONC, EXPORT_LG, EXPORT_PERCENT, EXPORT_PLAN})
            tables.push_back(Build(sys, n));
        if (!sys.m_Solids.IsEmpty())
            tables.push_back(Build(sys, EXPORT_SOLIDS));
    } else {
        // Asking for the solids of a system that has none still gives a table, holding just the
        // leading columns.
        tables.push_back(Build(sys, nTable));
    }
    return tables;
}

std::string PlainSpeciesName(const char* pszCp1251) {
    std::string str;
    // The pieces are joined while still in CP1251 and converted once at the end, so ParseFormula
    // gets the name in its original encoding.
    for (const FormulaPiece& piece : ParseFormula(pszCp1251))
        str += piece.m_strText;
    return platform::Cp1251ToUtf8(str);
}
