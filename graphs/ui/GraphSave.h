// The graph as a file (SVG, PNG or PDF) and on the printer, drawn by the same
// routine as the screen and tavo-cli plot.
#pragma once

#include <QFont>
#include <QSize>
#include <QString>

#include "graphs/GraphStyle.h"

class CGraphics;
class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QRect;

enum GraphFileFormat { GFF_NONE, GFF_SVG, GFF_PNG, GFF_PDF };

/// The format named by the extension of strPath (any letter case).
GraphFileFormat GraphFileFormatOf(const QString& strPath);

/// Writes the graph laid out at size pixels (96 per inch) to strPath, whole
/// or not at all: a PDF of one page of that size, an SVG or a PNG on white.
/// False when the file cannot be written; the user is not told here.
bool SaveGraphFile(const QString& strPath, GraphFileFormat nFormat, const QSize& size,
                   const CGraphics& graphics, const QFont& fontNormal, const QFont& fontSmall,
                   const GraphStyle& style = ClassicGraphStyle());

/// Draws the graph laid out at size, scaled to fill rcArea of dc with its
/// aspect kept and centred in it. No background is painted.
void DrawGraphFitted(QPainter& dc, const QRect& rcArea, const QSize& size,
                     const CGraphics& graphics, const QFont& fontNormal, const QFont& fontSmall,
                     const GraphStyle& style = ClassicGraphStyle());

/// Draws the graph, laid out at size (the window's size), scaled to fill the
/// printable area of the device's first page with its aspect kept, centred.
/// False when painting on the device cannot begin.
bool PrintGraph(QPagedPaintDevice& device, const QSize& size, const CGraphics& graphics,
                const QFont& fontNormal, const QFont& fontSmall,
                const GraphStyle& style = ClassicGraphStyle());

/// The size a graph is laid out at for the printable area of device: the
/// window's size in the classic style, the page's own shape (at 96 pixels
/// an inch) in the publication style, so that the graph fills the page.
QSize PrintLayoutSize(const QPaintDevice& device, const QSize& sizeWindow, const GraphStyle& style);

/// The style of a printed graph: the title line carries today's date.
GraphStyle PrintStyle(const GraphStyle& style);
