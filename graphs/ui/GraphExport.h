// The graph as a picture: a bitmap (white background) or an SVG image (no
// background), drawn by the one graph paint routine.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QSize>

#include "graphs/GraphStyle.h"

class CGraphics;

/// The graph on a white image of size pixels.
QImage RenderGraphImage(const CGraphics& graphics, const QSize& size, const QFont& fontNormal,
                        const QFont& fontSmall, const GraphStyle& style = ClassicGraphStyle());

/// The graph as PNG bytes; empty when encoding fails.
QByteArray RenderGraphPng(const CGraphics& graphics, const QSize& size, const QFont& fontNormal,
                          const QFont& fontSmall, const GraphStyle& style = ClassicGraphStyle());

/// The graph as an SVG document of size pixels, transparent where nothing
/// is drawn.
QByteArray RenderGraphSvg(const CGraphics& graphics, const QSize& size, const QFont& fontNormal,
                          const QFont& fontSmall, const GraphStyle& style = ClassicGraphStyle());
