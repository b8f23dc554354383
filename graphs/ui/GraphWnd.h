// CGraphWnd: the window that shows the graph of the current kind, and the one
// paint routine behind it that serves the screen, images and SVG files.
#pragma once

#include "graphs/ui/GraphFont.h"
#include "graphs/GraphStyle.h"

#include <QFont>
#include <QSize>
#include <QWidget>

class CGraphics;

/// Clipboard format of the graph as a vector picture.
inline constexpr char GRAPH_SVG_MIME[] = "image/svg+xml";
class QPainter;
struct GraphLayout;

class CGraphWnd : public QWidget {
    Q_OBJECT
public:
    explicit CGraphWnd(QWidget* pParent = nullptr);

    /// The graphics drawn; not owned. Null draws nothing.
    void SetGraphics(const CGraphics* pGraphics) { m_pGraphics = pGraphics; }
    /// Replaces both fonts from a chosen normal font.
    void SetGraphFont(const QFont& fontNormal);

    /// Paints the graph of graphics onto dc over an area of size pixels whose
    /// top-left is the painter's origin. No background is painted: the
    /// screen and bitmaps fill white first, vector files stay transparent.
    static void Draw(QPainter& dc, const QSize& size, const CGraphics& graphics,
                     const QFont& fontNormal, const QFont& fontSmall);
    /// Draw in the given style; the classic style is the Draw above.
    static void Draw(QPainter& dc, const QSize& size, const CGraphics& graphics,
                     const QFont& fontNormal, const QFont& fontSmall, const GraphStyle& style);
    /// Draw with this window's graphics, fonts and style.
    void Draw(QPainter& dc, const QSize& size) const;

    /// The style the window draws in (the classic one until set).
    void SetGraphStyle(const GraphStyle& style);
    const GraphStyle& GetGraphStyle() const { return m_style; }

    /// The layout Draw carries out, measured with dc's device and the fonts.
    static GraphLayout Layout(QPainter& dc, const QSize& size, const CGraphics& graphics,
                              const QFont& fontNormal, const QFont& fontSmall);
    /// Draws a computed layout; Draw is LayoutGraph followed by this.
    static void DrawLayout(QPainter& dc, const GraphLayout& layout, const CGraphics& graphics,
                           const QFont& fontNormal, const QFont& fontSmall);

    /// Places the graph on the clipboard: 0 as SVG (with a PNG of the same
    /// drawing for programs that take no SVG), 1 as a bitmap on white, 2 as
    /// the tab-separated text of its series; any other value does nothing.
    /// Nothing is placed when there is nothing to draw; the user is never told.
    void CopyToClipboard(int nFormat) const;

    QFont m_fontNormal;
    QFont m_fontSmall;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    const CGraphics* m_pGraphics = nullptr;
    GraphStyle m_style = ClassicGraphStyle();
};
