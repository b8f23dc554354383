/*
 * Puts the graph into files and onto paper, through CGraphWnd::Draw or the render functions, at 96
 * layout pixels per inch. SaveGraphFile picks the writer by format and replaces the target only
 * once everything has been written. Printing builds on DrawGraphFitted, which scales a layout of
 * fixed size into a rectangle; PrintLayoutSize and PrintStyle supply a size and style meant for
 * it.
 */
#include "graphs/ui/GraphSave.h"

#include "graphs/ui/GraphExport.h"
#include "graphs/ui/GraphWnd.h"

#include <QDate>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>

namespace {

constexpr int kGraphDpi = 96;

bool WritePdf(QIODevice& out, const QSize& size, const CGraphics& graphics, const QFont& fontNormal,
              const QFont& fontSmall, const GraphStyle& style) {
    QPdfWriter pdf(&out);
    pdf.setCreator(QStringLiteral("TAVO"));
    pdf.setResolution(kGraphDpi);
    // A point is 1/72 inch: 960 pixels become 960 * 72 / 96 = 720 points. With zero margins and
    // the resolution set above, one layout pixel is one device pixel of the page.
    const QSizeF sizePoints(size.width() * 72.0 / kGraphDpi, size.height() * 72.0 / kGraphDpi);
    pdf.setPageLayout(QPageLayout(QPageSize(sizePoints, QPageSize::Point), QPageLayout::Portrait,
                                  QMarginsF(0, 0, 0, 0)));
    QPainter dc;
    if (!dc.begin(&pdf))
        return false;
    CGraphWnd::Draw(dc, size, graphics, fontNormal, fontSmall, style);
    // Ending the painter here completes the PDF in out before the caller commits the file.
    return dc.end();
}

} // namespace

GraphFileFormat GraphFileFormatOf(const QString& strPath) {
    const QString strLower = strPath.toLower();
    if (strLower.endsWith(QStringLiteral(".svg")))
        return GFF_SVG;
    if (strLower.endsWith(QStringLiteral(".png")))
        return GFF_PNG;
    if (strLower.endsWith(QStringLiteral(".pdf")))
        return GFF_PDF;
    return GFF_NONE;
}

bool SaveGraphFile(const QString& strPath, GraphFileFormat nFormat, const QSize& size,
                   const CGraphics& graphics, const QFont& fontNormal, const QFont& fontSmall,
                   const GraphStyle& style) {
    if (size.isEmpty())
        return false;
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failure
    // leaves an earlier file as it was.
    QSaveFile file(strPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    bool bOk = false;
    switch (nFormat) {
    case GFF_SVG: {
        const QByteArray bytes = RenderGraphSvg(graphics, size, fontNormal, fontSmall, style);
        bOk = !bytes.isEmpty() && file.write(bytes) == bytes.size();
        break;
    }
    case GFF_PNG: {
        const QByteArray bytes = RenderGraphPng(graphics, size, fontNormal, fontSmall, style);
        bOk = !bytes.isEmpty() && file.write(bytes) == bytes.size();
        break;
    }
    case GFF_PDF:
        bOk = WritePdf(file, size, graphics, fontNormal, fontSmall, style);
        break;
    case GFF_NONE:
        break;
    }
    if (!bOk) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void DrawGraphFitted(QPainter& dc, const QRect& rcArea, const QSize& size,
                     const CGraphics& graphics, const QFont& fontNormal, const QFont& fontSmall,
                     const GraphStyle& style) {
    if (size.isEmpty() || rcArea.isEmpty())
        return;
    // The smaller ratio lets both sides fit: 400 x 400 into 800 x 600 gives min(2, 1.5) = 1.5, a
    // 600 x 600 picture with 100 pixels free on the left and right.
    const double dScale = std::min(static_cast<double>(rcArea.width()) / size.width(),
                                   static_cast<double>(rcArea.height()) / size.height());
    dc.save();
    // Shift first, then scale, so that the offset counts in units of dc and is not itself scaled.
    dc.translate(rcArea.left() + (rcArea.width() - size.width() * dScale) / 2,
                 rcArea.top() + (rcArea.height() - size.height() * dScale) / 2);
    dc.scale(dScale, dScale);
    CGraphWnd::Draw(dc, size, graphics, fontNormal, fontSmall, style);
    dc.restore();
}

bool PrintGraph(QPagedPaintDevice& device, const QSize& size, const CGraphics& graphics,
                const QFont& fontNormal, const QFont& fontSmall, const GraphStyle& style) {
    if (size.isEmpty())
        return false;
    QPainter dc;
    if (!dc.begin(&device))
        return false;
    // The painter's origin is the top-left of the printable area.
    DrawGraphFitted(dc, QRect(0, 0, device.width(), device.height()), size, graphics, fontNormal,
                    fontSmall, style);
    return dc.end();
}

QSize PrintLayoutSize(const QPaintDevice& device, const QSize& sizeWindow,
                      const GraphStyle& style) {
    if (style.IsClassic() || device.logicalDpiX() <= 0 || device.logicalDpiY() <= 0)
        return sizeWindow;
    // Device pixels converted to 96 per inch, multiplied before the integer division: 4800 pixels
    // at 600 dpi give 768.
    const QSize size(device.width() * kGraphDpi / device.logicalDpiX(),
                     device.height() * kGraphDpi / device.logicalDpiY());
    return size.isEmpty() ? sizeWindow : size;
}

GraphStyle PrintStyle(const GraphStyle& style) {
    GraphStyle s = style;
    // Only the copy gets the date, so the caller's style stays as it is; without a title line the
    // date is left alone.
    if (s.m_bTitle)
        s.m_strDate = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    return s;
}
