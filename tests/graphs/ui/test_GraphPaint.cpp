/*
 * Draws the graphs of one calculated system into off-screen images and judges them by their
 * pixels. The base fixture sets selections, axes and colours and recalculates the series; a test
 * then picks a kind in the shared g, renders it, and where positions matter takes them from a
 * layout made at the same size with the same fonts. Kind, flags and style have to be set before
 * both layout and rendering, or the two describe different graphs. A derived fixture repeats this
 * with a publication style.
 */
#include "../GraphFixture.h"

#include "graphs/ui/GraphExport.h"
#include "graphs/ui/GraphFont.h"
#include "graphs/GraphLayout.h"
#include "graphs/ui/GraphPubPaint.h"
#include "graphs/ui/GraphWnd.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A diprotic acid H_2B over pH 2..12: every kind has curves to draw.
class GraphPaint : public testing::Test, public GraphFixture {
protected:
    // The small font is derived from the normal one, so m_fontNormal has to be initialised first;
    // the declaration order at the end of the class provides that.
    GraphPaint() : m_fontNormal(DefaultGraphFont()), m_fontSmall(ScriptGraphFont(m_fontNormal)) {
        MakeDiproticAcid(17);
        g.m_Log.m_Selected.Reset(false);
        g.m_Frac.m_Selected.Set(1, true), g.m_Frac.m_Selected.Set(3, true),
            g.m_Frac.m_Selected.Set(4, true);
        g.m_Frac.m_nTotalComponent = 1;
        g.m_Sum.m_Selected.Set(0, true), g.m_Sum.m_Selected.Set(2, true);
        // Component 0 counts with +1 and component 2 with -1, so the summed curve is a difference
        // and may go below zero.
        g.m_Sum.m_aCoef[0] = 1, g.m_Sum.m_aCoef[2] = -1;
        for (GraphAxis* a : {&g.m_Log.m_AxisX, &g.m_Frac.m_AxisX})
            a->m_nXKind = XK_CONC, a->m_bLog = true;
        g.m_Sum.m_AxisX.m_nXKind = XK_POINT;
        // Curve colours that no text or axis uses.
        const COLORREF aColors[] = {0x0000FF, 0x00C000, 0xFF0000, 0xC000C0, 0x00C0C0};
        for (int k = 0; k < GRAPH_COLORS; ++k)
            g.m_aColors[k] = aColors[k % 5];
        // Recalculated last, once selections, coefficients and axis kinds are in place, so that
        // the series follow them.
        g.RecalcY(7);
        g.RecalcX(7);
    }
    QImage Render(const QSize& size = QSize(800, 500)) {
        return RenderGraphImage(g, size, m_fontNormal, m_fontSmall);
    }
    // The image only gives the painter a device to lay out on; it is never filled and is thrown
    // away. The default size equals that of Render(), so the coordinates can be used on a rendered
    // image.
    GraphLayout Layout(const QSize& size = QSize(800, 500)) {
        QImage image(size, QImage::Format_RGB32);
        QPainter dc(&image);
        return CGraphWnd::Layout(dc, size, g, m_fontNormal, m_fontSmall);
    }
    // A pixel with equal red, green and blue is grey, black or white and so belongs to text, axes
    // or background. (0, 192, 0) is chromatic, (128, 128, 128) is not.
    static bool IsChromatic(QRgb c) { return !(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c)); }

    QFont m_fontNormal, m_fontSmall;
};

TEST_F(GraphPaint, CurvesStayInsideTheAxes) {
    for (uint32_t nKind : {GK_LOG, GK_FRACTION, GK_SUM}) {
        SCOPED_TRACE(nKind);
        g.SetKind(nKind);
        // The legend boxes are coloured and lie outside the axes, so they would be counted as
        // stray curve pixels.
        g.m_Log.m_nGraphFlags = g.m_Frac.m_nGraphFlags = g.m_Sum.m_nGraphFlags =
            0; // no legend boxes
        GraphLayout lay = Layout();
        ASSERT_TRUE(lay.m_bGraph);
        QImage image = Render();
        int nInside = 0, nOutside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                if (!IsChromatic(image.pixel(x, y)))
                    continue;
                bool bIn = x >= lay.m_axisX.m_x1 && x <= lay.m_axisX.m_x2 &&
                           y >= lay.m_axisY.m_y1 && y <= lay.m_axisY.m_y2;
                (bIn ? nInside : nOutside)++;
            }
        // Without this lower bound an empty picture would pass the check for stray pixels.
        EXPECT_GT(nInside, 100);
        EXPECT_EQ(nOutside, 0);
        // The axes are drawn, in black.
        EXPECT_EQ(image.pixel(lay.m_axisY.m_x1, (lay.m_axisY.m_y1 + lay.m_axisY.m_y2) / 2),
                  qRgb(0, 0, 0));
    }
}

TEST_F(GraphPaint, LegendBoxesAreFilledWithTheCurveColours) {
    g.SetKind(GK_FRACTION);
    GraphLayout lay = Layout();
    // One box for each component selected in the fixture; box k takes colour slot k by its place
    // in the legend, not by component number.
    ASSERT_EQ(lay.m_aLegend.size(), 3u);
    QImage image = Render();
    for (size_t k = 0; k < 3; ++k) {
        const GraphRect& rc = lay.m_aLegend[k].m_rcBox;
        const COLORREF c = g.m_aColors[k];
        // A COLORREF keeps red in its low byte, so 0xFF0000 becomes qRgb(0, 0, 255).
        EXPECT_EQ(image.pixel(rc.left, rc.top), qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF))
            << k;
        // right and bottom are exclusive: the last filled pixel is at right - 1, and the one at
        // right is white again.
        EXPECT_EQ(image.pixel(rc.right - 1, rc.bottom - 1), image.pixel(rc.left, rc.top)) << k;
        EXPECT_EQ(image.pixel(rc.right, rc.top), qRgb(255, 255, 255)) << k;
        // The boxes do not overlap one another.
        if (k > 0) {
            EXPECT_GT(rc.left, lay.m_aLegend[k - 1].m_rcBox.right - 1);
        }
    }
}

TEST_F(GraphPaint, NaNPointsBreakALogCurve) {
    g.SetKind(GK_LOG);
    g.m_Log.m_nGraphFlags = 0;
    g.m_Log.m_Selected.Reset(true);
    g.m_Log.m_Selected.Set(0, true);
    auto chromatic = [&] {
        QImage image = Render();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += IsChromatic(image.pixel(x, y));
        return n;
    };
    // The intact curve is measured first; otherwise a count of 0 later could just mean that
    // nothing was ever drawn.
    const int nWhole = chromatic();
    EXPECT_GT(nWhole, 100);
    // Points 1, 3, 5... are lost, which leaves 0, 2, 4... Every segment, 0-1, 1-2 and so on, then
    // has a NaN end, and the painter must not bridge the gap from 0 to 2.
    for (int p = 1; p < sys.m_nPoints; p += 2)
        LogY(0, p) = NAN; // every other point
    EXPECT_EQ(chromatic(), 0) << "no two neighbouring points are left to join";
}

TEST_F(GraphPaint, MessagesAreWrittenInsteadOfTheGraph) {
    sys.m_bResultsValid = false;
    QImage image = Render(QSize(600, 400));
    // String 113 is centred: its ink lies in the middle band, both halves.
    int nTop = 0, nLeft = 0, nRight = 0;
    // The bounds repeat the size passed to Render(). Pixels darker than mid-grey count as ink,
    // which leaves out the faint edges of the letters.
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 600; ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                nTop += y < 150;
                (x < 300 ? nLeft : nRight)++;
            }
    EXPECT_EQ(nTop, 0);
    EXPECT_GT(nLeft, 50);
    EXPECT_GT(nRight, 50);
}

TEST_F(GraphPaint, SvgHasNoBackground) {
    QByteArray svg = RenderGraphSvg(g, QSize(800, 500), m_fontNormal, m_fontSmall);
    ASSERT_TRUE(svg.startsWith("<?xml"));
    EXPECT_TRUE(svg.contains("viewBox=\"0 0 800 500\""));
    EXPECT_TRUE(svg.contains("<polyline"));
    // A background would show up as a rect as wide as the whole picture; narrower rects are
    // allowed.
    EXPECT_FALSE(QString::fromUtf8(svg).contains(QRegularExpression("<rect[^>]*width=\"800\"")));
    QByteArray png = RenderGraphPng(g, QSize(320, 200), m_fontNormal, m_fontSmall);
    QImage image = QImage::fromData(png, "PNG");
    ASSERT_EQ(image.size(), QSize(320, 200));
    EXPECT_EQ(image.pixel(319, 0), qRgb(255, 255, 255));
}

TEST_F(GraphPaint, WindowPaintsTheGraphOnWhite) {
    g.SetKind(GK_LOG);
    CGraphWnd wnd;
    wnd.SetGraphics(&g);
    wnd.resize(500, 300);
    QImage image = wnd.grab().toImage();
    ASSERT_EQ(image.size(), QSize(500, 300));
    EXPECT_EQ(image.pixel(499, 299), qRgb(255, 255, 255));
    // QImage comparison also fails on differing formats, so the export is converted to the format
    // of the grab. The window gets neither fonts nor a style here, so its defaults have to agree
    // with those of Render().
    QImage direct = Render(QSize(500, 300)).convertToFormat(image.format());
    EXPECT_EQ(image, direct) << "the window draws what the picture export draws";
}

// The publication style: smooth curves in the palette inside the plot, the
// legend's samples beside it, the same on the window as in the files.
class GraphPaintPublication : public GraphPaint {
protected:
    GraphPaintPublication() {
        for (int k = 0; k < GRAPH_COLORS; ++k)
            g.m_aColors[k] = CGraphics::s_aDefaultColors[k]; // none stored: the palette
    }
    QImage RenderPub(const QSize& size = QSize(800, 500)) {
        return RenderGraphImage(g, size, m_fontNormal, m_fontSmall, m_style);
    }
    GraphPubLayout LayoutPub(const QSize& size = QSize(800, 500)) {
        QImage image(size, QImage::Format_RGB32);
        QPainter dc(&image);
        return LayoutPublicationOn(dc, size, g, m_style, m_fontNormal, m_fontSmall);
    }
    // Read by RenderPub() and LayoutPub() at each call, so a test can change it before drawing.
    GraphStyle m_style;
};

TEST_F(GraphPaintPublication, SmoothCurvesInThePaletteStayInThePlot) {
    for (uint32_t nKind : {GK_LOG, GK_FRACTION, GK_SUM}) {
        SCOPED_TRACE(nKind);
        g.SetKind(nKind);
        const GraphPubLayout lay = LayoutPub();
        ASSERT_TRUE(lay.m_bGraph);
        const QImage image = RenderPub();
        // The legend's samples (with their round caps) are the only colour
        // outside the plot.
        QRect rcLegend;
        // The union of all padded samples; uniting with a null QRect gives the other one, so the
        // first sample starts it. A sample from x 700 to 730 at y 100 covers 698 to 732 and 92 to
        // 108.
        for (const GraphPubLegendEntry& e : lay.m_aLegend)
            rcLegend |= QRect(QPoint(e.m_sample.m_x1 - 2, e.m_sample.m_y1 - 8),
                              QPoint(e.m_sample.m_x2 + 2, e.m_sample.m_y2 + 8));
        // A QRect built from two points includes both, while m_rcPlot excludes right and bottom,
        // hence the - 1.
        const QRect rcPlot(QPoint(lay.m_rcPlot.left, lay.m_rcPlot.top),
                           QPoint(lay.m_rcPlot.right - 1, lay.m_rcPlot.bottom - 1));
        int nInside = 0, nOutside = 0, nPalette = 0, nBlend = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                if (!IsChromatic(c))
                    continue;
                if (rcPlot.contains(x, y))
                    ++nInside;
                else if (!rcLegend.contains(x, y))
                    ++nOutside;
                // An exact match counts as palette colour; a pixel mixed with its surroundings by
                // anti-aliasing matches no curve and counts as a blend. Legend samples are counted
                // here too.
                bool bPalette = false;
                for (const GraphPubCurve& curve : lay.m_aCurves)
                    bPalette |= c == ColorOfRef(curve.m_clr).rgb();
                (bPalette ? nPalette : nBlend)++;
            }
        EXPECT_GT(nInside, 500);
        EXPECT_EQ(nOutside, 0);
        EXPECT_GT(nPalette, 300) << "the curves in their palette colours";
        EXPECT_GT(nBlend, 100) << "anti-aliased edges";
        for (const GraphPubCurve& curve : lay.m_aCurves)
            EXPECT_NE(curve.m_clr, 0x0000FFu) << "a default colour is replaced";
    }
}

TEST_F(GraphPaintPublication, WindowFilesAndClassicDrawTheirOwnStyle) {
    g.SetKind(GK_FRACTION);
    CGraphWnd wnd;
    wnd.SetGraphics(&g);
    wnd.resize(500, 300);
    wnd.SetGraphStyle(m_style);
    const QImage image = wnd.grab().toImage();
    EXPECT_EQ(image, RenderPub(QSize(500, 300)).convertToFormat(image.format()));
    // Gives the equality above its meaning: the same graph in the classic style has to be a
    // different picture.
    EXPECT_NE(image, Render(QSize(500, 300)).convertToFormat(image.format()));
    // The classic style is the classic drawing, whichever door it comes by.
    EXPECT_EQ(RenderGraphImage(g, QSize(500, 300), m_fontNormal, m_fontSmall, ClassicGraphStyle()),
              Render(QSize(500, 300)));
    const QByteArray svg = RenderGraphSvg(g, QSize(800, 500), m_fontNormal, m_fontSmall, m_style);
    EXPECT_TRUE(svg.contains("<polyline"));
}

TEST_F(GraphPaintPublication, MarginsKeepInkOffTheEdges) {
    m_style.m_bTitle = true;
    sys.SetTitle("Diprotic acid");
    for (uint32_t nKind : {GK_LOG, GK_FRACTION, GK_SUM}) {
        g.SetKind(nKind);
        const QImage image = RenderPub(QSize(640, 400));
        // At 640 x 400 this covers rows 0 to 3 and 396 to 399, the next loop columns 0 to 3 and
        // 636 to 639. ASSERT ends the test at the first inked pixel instead of reporting every
        // one.
        for (int x = 0; x < image.width(); ++x)
            for (int y : {0, 1, 2, 3, image.height() - 4, image.height() - 3, image.height() - 2,
                          image.height() - 1})
                ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << nKind << " " << x << "," << y;
        for (int y = 0; y < image.height(); ++y)
            for (int x : {0, 1, 2, 3, image.width() - 4, image.width() - 3, image.width() - 2,
                          image.width() - 1})
                ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << nKind << " " << x << "," << y;
    }
}

} // namespace
