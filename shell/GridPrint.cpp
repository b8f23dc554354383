/*
 * Prints a grid model as numbered table pages in two stages: one splits the rows and columns into
 * page ranges, the other draws them. PrintGrid measures the cells with the device's own font
 * metrics and derives from them the column widths and the rows per page that LayoutGridPages works
 * with. The layout must be complete before the first page is drawn, because each footer shows the
 * page total. Row 0 and column 0 are left out of the ranges and added while drawing.
 */
#include "shell/GridPrint.h"

#include "resources/FixedTexts.h"
#include "views/GridModel.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace shell {

std::vector<CGridPage> LayoutGridPages(int nRows, int nCols, const std::vector<int>& aWidths,
                                       int nWidth, int nRowsPerPage) {
    // At least one row a page, or the row loop below would never advance when the page is too low
    // for one.
    const int nRowStep = std::max(nRowsPerPage, 1);
    std::vector<std::pair<int, int>> bands; // data columns side by side on one page
    const int nFixed = aWidths.empty() ? 0 : aWidths[0];
    // Widths {20, 50, 50, 50} and nWidth 130 give the bands 1-2 (20 + 50 + 50 = 120, a third
    // column would make 170) and 3-3. The first column of a band is taken without a width check,
    // so c moves on even when that column is too wide.
    for (int c = 1; c < nCols;) {
        int nUsed = nFixed + aWidths[static_cast<size_t>(c)];
        int cLast = c;
        while (cLast + 1 < nCols && nUsed + aWidths[static_cast<size_t>(cLast + 1)] <= nWidth)
            nUsed += aWidths[static_cast<size_t>(++cLast)];
        bands.emplace_back(c, cLast);
        c = cLast + 1;
    }
    // The empty range {1, 0} makes the column loop run zero times, yet still yields a page.
    if (bands.empty())
        bands.emplace_back(1, 0);
    std::vector<CGridPage> pages;
    for (const auto& [c1, c2] : bands) {
        if (nRows <= 1)
            pages.push_back({1, 0, c1, c2});
        // Eight rows with a step of 3 give 1-3, 4-6 and 7-7.
        for (int r = 1; r < nRows; r += nRowStep)
            pages.push_back({r, std::min(r + nRowStep - 1, nRows - 1), c1, c2});
    }
    return pages;
}

namespace {

QString Cell(const CGridModel& model, int r, int c) {
    return QString::fromStdString(model.GetText(r, c));
}

QString PageNumber(int nPage, int nPages) {
    return QString::fromStdString(CGridModel::Substitute(
        res::TXT_PRINT_PAGE, {std::to_string(nPage), std::to_string(nPages)}));
}

} // namespace

int PrintGrid(QPagedPaintDevice& device, const CGridModel& model, const QString& strTitle,
              const QString& strView, const QString& strDate) {
    QPainter dc(&device);
    if (!dc.isActive())
        return 0;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(9);
    dc.setFont(font);
    const QFontMetrics metrics(font, &device);
    const int nPad = metrics.averageCharWidth();
    const int nRowHeight = metrics.height() + nPad / 2;
    const QRect rcPage(QPoint(0, 0),
                       device.pageLayout().paintRectPixels(device.logicalDpiX()).size());

    // Every cell measured: the printout is the whole grid, so each one is
    // formatted once here and once when drawn.
    const int nRows = model.GetRows();
    const int nCols = model.GetCols();
    std::vector<int> aWidths(static_cast<size_t>(std::max(nCols, 0)), 0);
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nCols; ++c)
            aWidths[static_cast<size_t>(c)] = std::max(
                aWidths[static_cast<size_t>(c)], metrics.horizontalAdvance(Cell(model, r, c)));
    // With each column capped at half the page, column 0 and one data column fit side by side;
    // longer text is clipped to its cell.
    for (int& nColumn : aWidths)
        nColumn = std::min(nColumn + 2 * nPad, rcPage.width() / 2);

    const int nHeadHeight = 3 * nRowHeight; // title and date, the view, a gap
    const int nFootHeight = 2 * nRowHeight;
    // The last -1 is the repeated header row: height 1000 with rows of 20 gives (1000 - 60 - 40) /
    // 20 - 1 = 44 data rows.
    const int nRowsPerPage = (rcPage.height() - nHeadHeight - nFootHeight) / nRowHeight - 1;
    const std::vector<CGridPage> pages =
        LayoutGridPages(nRows, nCols, aWidths, rcPage.width(), nRowsPerPage);

    const int nPages = static_cast<int>(pages.size());
    for (int i = 0; i < nPages; ++i) {
        if (i > 0)
            device.newPage();
        const CGridPage& page = pages[static_cast<size_t>(i)];
        const QRect rcLine(rcPage.left(), rcPage.top(), rcPage.width(), nRowHeight);
        dc.drawText(rcLine, Qt::AlignLeft | Qt::AlignVCenter, strTitle);
        dc.drawText(rcLine, Qt::AlignRight | Qt::AlignVCenter, strDate);
        dc.drawText(rcLine.translated(0, nRowHeight), Qt::AlignLeft | Qt::AlignVCenter, strView);
        dc.drawText(QRect(rcPage.left(), rcPage.bottom() - nRowHeight, rcPage.width(), nRowHeight),
                    Qt::AlignRight | Qt::AlignVCenter, PageNumber(i + 1, nPages));

        std::vector<int> aColumns{0};
        for (int c = page.m_nCol1; c <= page.m_nCol2; ++c)
            aColumns.push_back(c);
        std::vector<int> aLines{0};
        for (int r = page.m_nRow1; r <= page.m_nRow2; ++r)
            aLines.push_back(r);
        int y = rcPage.top() + nHeadHeight;
        for (const int r : aLines) {
            int x = rcPage.left();
            for (const int c : aColumns) {
                const int w = aWidths[static_cast<size_t>(c)];
                const QRect rcCell(x, y, w, nRowHeight);
                if (r == 0 || c == 0)
                    dc.fillRect(rcCell, QColor(232, 232, 232));
                dc.drawRect(rcCell);
                dc.drawText(rcCell.adjusted(nPad, 0, -nPad, 0), Qt::AlignLeft | Qt::AlignVCenter,
                            Cell(model, r, c));
                x += w;
            }
            y += nRowHeight;
        }
    }
    return nPages;
}

} // namespace shell
