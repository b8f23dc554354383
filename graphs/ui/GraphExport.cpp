/*
 * Renders a graph off screen as a bitmap, PNG bytes or SVG bytes. The three forms use
 * CGraphWnd::Draw with the same size, fonts and style, and PNG is the bitmap encoded into memory.
 */
#include "graphs/ui/GraphExport.h"

#include "graphs/ui/GraphWnd.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

QImage RenderGraphImage(const CGraphics& graphics, const QSize& size, const QFont& fontNormal,
                        const QFont& fontSmall, const GraphStyle& style) {
    QImage image(size, QImage::Format_RGB32);
    // An empty size or a failed allocation gives a null image, which is returned as the sign of
    // failure.
    if (image.isNull())
        return image;
    // A new QImage has undefined pixels, so the background must be filled before drawing.
    image.fill(Qt::white);
    QPainter dc(&image);
    CGraphWnd::Draw(dc, size, graphics, fontNormal, fontSmall, style);
    return image;
}

QByteArray RenderGraphPng(const CGraphics& graphics, const QSize& size, const QFont& fontNormal,
                          const QFont& fontSmall, const GraphStyle& style) {
    QImage image = RenderGraphImage(graphics, size, fontNormal, fontSmall, style);
    QByteArray bytes;
    if (image.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed save may leave partial data; clearing it makes an empty array mean failure.
    if (!image.save(&buffer, "PNG"))
        bytes.clear();
    return bytes;
}

QByteArray RenderGraphSvg(const CGraphics& graphics, const QSize& size, const QFont& fontNormal,
                          const QFont& fontSmall, const GraphStyle& style) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    // The view box equals the size, so one drawing unit is one pixel of the graph.
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(96);
    svg.setTitle(QStringLiteral("TAVO"));
    {
        // The inner block ends the painter before the return: QSvgGenerator writes its document to
        // the buffer when painting ends.
        QPainter dc(&svg);
        CGraphWnd::Draw(dc, size, graphics, fontNormal, fontSmall, style);
    }
    return bytes;
}
