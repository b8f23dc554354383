// The results of a calculated document as tables for a spreadsheet: point
// numbers, the titrant volume and pX, the plan, and per species the
// equilibrium concentration, its lg and the percentage of each component
// the species carries; per solid phase, when the system has any, its amount,
// lg of it, its saturation index and its shares of the components.
// Qt-free; the CSV and xlsx writers lay them out.
#pragma once

#include <string>
#include <vector>

class CSystem;

/// Which table an export holds.
enum EExportTable {
    EXPORT_ALL,     ///< CSV: one wide table of everything; xlsx: the tables below
    EXPORT_CONC,    ///< equilibrium concentrations, mol/l
    EXPORT_LG,      ///< their decimal logarithms
    EXPORT_PERCENT, ///< the share of each component carried by each species, %
    EXPORT_PLAN,    ///< total concentrations of the components, mol/l
    EXPORT_SOLIDS,  ///< amount (mol per litre of solution) and SI of each solid phase
};

/// The command-line word of each table: "all", "conc", "lg", "percent", "plan",
/// "solids".
const char* GetExportTableWord(EExportTable nTable);
/// EXPORT_* for a word; false for an unknown one.
bool FindExportTable(const std::string& strWord, EExportTable& nTable);

struct CExportColumn {
    std::string m_strPlain;  ///< heading with plain species names ("[CuGly+]"), UTF-8
    std::string m_strMarkup; ///< the same with the names as written ("[CuGly^+]")
};

/// One table: columns, and a value per row and column, row by row. A cell
/// that has no value (lg of 0, a share of a component whose total is 0) is
/// NaN and is left empty.
struct CResultsTable {
    std::string m_strName; ///< sheet name, UTF-8
    std::vector<CExportColumn> m_aColumns;
    int m_nRows = 0;
    std::vector<double> m_aValues;
    double At(int nRow, size_t nCol) const {
        return m_aValues[static_cast<size_t>(nRow) * m_aColumns.size() + nCol];
    }
};

/// The tables of sys's results: for EXPORT_ALL one wide table (bSheets
/// false) or the four tables, and the solids' fifth when the system has
/// solid phases (bSheets true); otherwise the one table asked for. Every
/// table begins with the point number (1, 2, ...), then the titrant volume in
/// titration mode and pX in buffer mode.
///
/// A species' share of component c at a point is 100 · m(j, c) · [j] / Σk
/// m(k, c) · [k]: the denominator is the total the results hold, so the
/// shares of a component add up to 100 at every point (a negative share, as
/// of OH^- in H^+, is a part of that balance). A solid phase s holds
/// a(s, c) · n(s) of it, which counts in that total and gives the solid's
/// share. Only species and solids that hold the component get a column; a
/// system without solids has no column of them.
std::vector<CResultsTable> BuildResultsTables(const CSystem& sys, EExportTable nTable,
                                              bool bSheets);

/// A species name without its markup: "Cu_2(OH)_2^{2+}" gives "Cu2(OH)22+" (UTF-8).
std::string PlainSpeciesName(const char* pszCp1251);
