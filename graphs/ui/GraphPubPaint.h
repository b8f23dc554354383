// Painting of the publication style: carries out a GraphPubLayout on any
// painter (screen, image, SVG, PDF, printer).
#pragma once

#include "graphs/GraphPubLayout.h"
#include "graphs/GraphStyle.h"

#include <QColor>
#include <QFont>
#include <QSize>

class QPainter;

/// A COLORREF (0x00BBGGRR) as a QColor.
inline QColor ColorOfRef(COLORREF c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

/// The publication layout measured with dc's device and the fonts.
GraphPubLayout LayoutPublicationOn(QPainter& dc, const QSize& size, const CGraphics& graphics,
                                   const GraphStyle& style, const QFont& fontNormal,
                                   const QFont& fontSmall);

/// Draws a computed publication layout; no background is painted.
void DrawPublicationLayout(QPainter& dc, const GraphPubLayout& layout, const CGraphics& graphics,
                           const QFont& fontNormal, const QFont& fontSmall);
