// A grid view on paper: every row and column of its data as a table, not a
// picture of the widget. The header row and the point or species numbers
// are repeated on every page; rows run down the pages, and columns that do
// not fit the width go to further pages. Each page carries the system's
// title, the view's name, the date and its number.
#pragma once

#include <QString>

#include <vector>

class CGridModel;
class QPagedPaintDevice;

namespace shell {

/// One page of a grid printout: data rows [m_nRow1, m_nRow2] and data
/// columns [m_nCol1, m_nCol2], in grid positions (the header row and column
/// 0 are printed on every page beside them).
struct CGridPage {
    int m_nRow1, m_nRow2, m_nCol1, m_nCol2;
    bool operator==(const CGridPage&) const = default;
};

/// The pages of a grid of nRows x nCols positions (headers included) whose
/// column c is aWidths[c] wide: as many rows as nRowsPerPage allows and as
/// many columns as fit nWidth beside column 0 (at least one); down first,
/// then across. A grid without data rows or columns still has one page.
std::vector<CGridPage> LayoutGridPages(int nRows, int nCols, const std::vector<int>& aWidths,
                                       int nWidth, int nRowsPerPage);

/// Prints model's grid on device (a printer or a preview). strTitle and
/// strView head each page with strDate. Returns the number of pages.
int PrintGrid(QPagedPaintDevice& device, const CGridModel& model, const QString& strTitle,
              const QString& strView, const QString& strDate);

} // namespace shell
