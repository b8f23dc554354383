/*
 * Carries out a publication layout on a painter in two steps: LayoutPublicationOn computes
 * positions with the painter's own font metrics, and DrawPublicationLayout turns them into drawing
 * calls. Messages come first, and a layout without a graph stops there. Otherwise grid, frame and
 * ticks go down first, then the clipped curves with their markers, and last the titles, tick
 * labels, legend, sum terms and hint. The curve values are read from the graphics again while
 * drawing, so both steps must be given the same graphics.
 */
#include "graphs/ui/GraphPubPaint.h"

#include "graphs/ui/FormulaText.h"
#include "graphs/ui/GraphMeasure.h"
#include "model/System.h"
#include "resources/StringTable.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMajorTick = 5;
constexpr int kMinorTick = 3;
const QColor kGridColor(0xD8, 0xD8, 0xD8);

// The right and bottom edges are exclusive here, so left 10 and right 30 give a width of 20.
// QRect::right() then answers 29, the last pixel inside.
QRect ToQRect(const GraphRect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

Qt::PenStyle DashOf(int nDash) {
    switch (nDash) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    default:
        return Qt::SolidLine;
    }
}

// Curve width in pixels grows with the font, so a large export stays in
// proportion: 2 px at the 16-px default.
double LineWidth(const QFont& font) {
    // pixelSize() is -1 for a font set in points, which then counts as 16. A 40-pixel font gives
    // 5.0, and fonts below 12 pixels stay at 1.5.
    const int h = font.pixelSize() > 0 ? font.pixelSize() : 16;
    return std::max(1.5, h / 8.0);
}

void DrawMarker(QPainter& dc, const QPointF& pt, int nShape, double r) {
    switch (nShape) {
    case 0:
        dc.drawEllipse(pt, r, r);
        break;
    case 1:
        dc.drawRect(QRectF(pt.x() - r * 0.85, pt.y() - r * 0.85, 1.7 * r, 1.7 * r));
        break;
    case 2:
    case 4: {
        // Painter y grows downwards: with s = 1 the tip lies above pt (shape 2), with s = -1 below
        // it (shape 4).
        const double s = nShape == 2 ? 1.0 : -1.0;
        const QPointF a[] = {{pt.x(), pt.y() - s * 1.15 * r},
                             {pt.x() - r, pt.y() + s * 0.75 * r},
                             {pt.x() + r, pt.y() + s * 0.75 * r}};
        dc.drawPolygon(a, 3);
        break;
    }
    case 3: {
        const QPointF a[] = {{pt.x(), pt.y() - 1.2 * r},
                             {pt.x() + r, pt.y()},
                             {pt.x(), pt.y() + 1.2 * r},
                             {pt.x() - r, pt.y()}};
        dc.drawPolygon(a, 4);
        break;
    }
    default: { // a hollow circle
        // The white fill hides the curve under the marker. The caller's brush is put back because
        // DrawSeries sets it once for all markers of a curve.
        const QBrush brush = dc.brush();
        dc.setBrush(Qt::white);
        dc.drawEllipse(pt, r, r);
        dc.setBrush(brush);
        break;
    }
    }
}

void SetCurvePen(QPainter& dc, const GraphPubCurve& c, double dWidth) {
    QPen pen(ColorOfRef(c.m_clr), dWidth, DashOf(c.m_nDash), Qt::RoundCap, Qt::RoundJoin);
    dc.setPen(pen);
    dc.setBrush(Qt::NoBrush);
}

void SetMarkerPen(QPainter& dc, const GraphPubCurve& c) {
    dc.setPen(QPen(ColorOfRef(c.m_clr), 1.0));
    dc.setBrush(ColorOfRef(c.m_clr));
}

// The curve as runs of finite points: a point a curve cannot show leaves a gap.
void DrawSeries(QPainter& dc, const GraphPubLayout& lay, const GraphPubCurve& c, const double* pX,
                const double* pY, int np, double dWidth, double dMarker) {
    QPolygonF run;
    // Ends the current run. A run of one point has no line to draw, so of the values 1, 2, NaN, 4
    // only the stretch from 1 to 2 is drawn, and the last point shows up through its marker alone.
    auto flush = [&] {
        if (run.size() > 1)
            dc.drawPolyline(run);
        run.clear();
    };
    SetCurvePen(dc, c, dWidth);
    for (int p = 0; p < np; ++p) {
        if (!std::isfinite(pX[p]) || !std::isfinite(pY[p])) {
            flush();
            continue;
        }
        run << QPointF(lay.MapX(pX[p]), lay.MapY(pY[p]));
    }
    flush();
    if (!lay.m_bMarkers)
        return;
    // Markers come after the whole line so that they lie on top of it, and their own solid
    // one-pixel pen keeps a dashed curve from breaking up the outlines.
    SetMarkerPen(dc, c);
    for (int p = 0; p < np; ++p)
        if (std::isfinite(pX[p]) && std::isfinite(pY[p]))
            DrawMarker(dc, QPointF(lay.MapX(pX[p]), lay.MapY(pY[p])), c.m_nMarker, dMarker);
}

void DrawAxes(QPainter& dc, const GraphPubLayout& lay) {
    const QRect P = ToQRect(lay.m_rcPlot);
    // Crisp one-pixel lines: the frame and ticks are drawn without smoothing.
    dc.setRenderHint(QPainter::Antialiasing, false);
    if (lay.m_bGrid) {
        dc.setPen(QPen(kGridColor, 1));
        for (const GraphPubTick& t : lay.m_aTicksX) {
            const int x = static_cast<int>(std::lround(t.m_dPixel));
            dc.drawLine(x, P.top(), x, P.bottom());
        }
        for (const GraphPubTick& t : lay.m_aTicksY) {
            const int y = static_cast<int>(std::lround(t.m_dPixel));
            dc.drawLine(P.left(), y, P.right(), y);
        }
    }
    dc.setPen(QPen(Qt::black, 1));
    dc.setBrush(Qt::NoBrush);
    // An outline one pixel wide reaches one pixel past the rectangle's size, hence the -1: a plot
    // 20 wide starting at 10 gets its lines at 10 and 29, which is P.right().
    dc.drawRect(P.adjusted(0, 0, -1, -1));
    auto tickX = [&](double px, int n) {
        const int x = static_cast<int>(std::lround(px));
        dc.drawLine(x, P.bottom() - 1, x, P.bottom() - n);
        dc.drawLine(x, P.top(), x, P.top() + n - 1);
    };
    auto tickY = [&](double py, int n) {
        const int y = static_cast<int>(std::lround(py));
        dc.drawLine(P.left(), y, P.left() + n - 1, y);
        dc.drawLine(P.right() - 1, y, P.right() - n, y);
    };
    for (const GraphPubTick& t : lay.m_aTicksX)
        tickX(t.m_dPixel, kMajorTick);
    for (double x : lay.m_aMinorX)
        tickX(x, kMinorTick);
    for (const GraphPubTick& t : lay.m_aTicksY)
        tickY(t.m_dPixel, kMajorTick);
    for (double y : lay.m_aMinorY)
        tickY(y, kMinorTick);
    // DrawPublicationLayout counts on smoothing for the curves, markers and legend samples that
    // follow.
    dc.setRenderHint(QPainter::Antialiasing, true);
}

void DrawMessages(QPainter& dc, const GraphPubLayout& lay, const QFontMetrics& fm) {
    for (const GraphMessage& msg : lay.m_aMessages) {
        const QStringList lines =
            QString::fromStdString(res::LoadStrUtf8(msg.m_nStringId)).split(QLatin1Char('\n'));
        int y = msg.m_rc.top;
        for (const QString& line : lines) {
            const int x =
                msg.m_rc.left + (msg.m_rc.right - msg.m_rc.left - fm.horizontalAdvance(line)) / 2;
            dc.drawText(QPoint(x, y + fm.ascent()), line);
            y += fm.height();
        }
    }
}

} // namespace

GraphPubLayout LayoutPublicationOn(QPainter& dc, const QSize& size, const CGraphics& graphics,
                                   const GraphStyle& style, const QFont& fontNormal,
                                   const QFont& fontSmall) {
    CPainterMeasure measure(dc, fontNormal, fontSmall);
    return LayoutPublication(graphics, style, size.width(), size.height(), measure);
}

void DrawPublicationLayout(QPainter& dc, const GraphPubLayout& lay, const CGraphics& g,
                           const QFont& fontNormal, const QFont& fontSmall) {
    dc.save();
    dc.setRenderHint(QPainter::Antialiasing, true);
    dc.setRenderHint(QPainter::TextAntialiasing, true);
    dc.setFont(fontNormal);
    dc.setPen(Qt::black);
    const QFontMetrics fm(fontNormal, dc.device());
    DrawMessages(dc, lay, fm);
    if (!lay.m_bGraph) {
        dc.restore();
        return;
    }
    DrawAxes(dc, lay);

    const double dWidth = LineWidth(fontNormal);
    const double dMarker = 1.6 * dWidth;
    // From here on the graphics must have a system: m_pSystem is used without a test once the
    // layout reports a graph.
    const CSystem& sys = *g.m_pSystem;
    const int np = sys.m_nPoints;
    const GraphKindView v = GetKindView(g, lay.m_nKind);
    const double* pY = lay.SeriesY(g);
    if (v.pX != nullptr && pY != nullptr) {
        dc.save();
        // The clip keeps curves and markers inside the frame; the inner save and restore confine
        // it to this block, as the texts below lie outside the plot.
        dc.setClipRect(QRectF(ToQRect(lay.m_rcPlot)).adjusted(0.5, 0.5, -0.5, -0.5));
        for (const GraphPubCurve& c : lay.m_aCurves) {
            // The series lie one after another, np values each: with 200 points species 3 starts
            // at index 600. A negative species number selects the start of pY.
            const double* pS = c.m_nSpecies < 0 ? pY : pY + static_cast<size_t>(c.m_nSpecies) * np;
            DrawSeries(dc, lay, c, v.pX, pS, np, dWidth, dMarker);
        }
        dc.restore();
    }

    // Texts, all outside the data.
    dc.setPen(Qt::black);
    dc.setBrush(Qt::NoBrush);
    for (const GraphFormula* f : {&lay.m_title, &lay.m_titleX, &lay.m_titleY})
        if (!f->m_strText.empty())
            DrawFormula(dc, f->m_strText, ToQRect(f->m_rc), fontNormal, fontSmall);
    for (const auto* pTicks : {&lay.m_aTicksX, &lay.m_aTicksY})
        for (const GraphPubTick& t : *pTicks)
            dc.drawText(QPoint(t.m_rcLabel.left, t.m_rcLabel.top + fm.ascent()),
                        QStringFromCp1251(t.m_strLabel));
    for (const GraphPubLegendEntry& e : lay.m_aLegend) {
        SetCurvePen(dc, e.m_curve, dWidth);
        const QLineF line(e.m_sample.m_x1, e.m_sample.m_y1, e.m_sample.m_x2, e.m_sample.m_y2);
        dc.drawLine(line);
        if (lay.m_bMarkers) {
            SetMarkerPen(dc, e.m_curve);
            DrawMarker(dc, line.center(), e.m_curve.m_nMarker, dMarker);
        }
        // The legend sample leaves the curve's colour, dash and fill in the painter, so they are
        // reset before the name.
        dc.setPen(Qt::black);
        dc.setBrush(Qt::NoBrush);
        if (!e.m_name.m_strText.empty())
            DrawFormula(dc, e.m_name.m_strText, ToQRect(e.m_name.m_rc), fontNormal, fontSmall);
    }
    for (const GraphFormula& f : lay.m_aSumTerms)
        DrawFormula(dc, f.m_strText, ToQRect(f.m_rc), fontNormal, fontSmall);
    int y = lay.m_rcHint.top;
    for (const QString& line : QStringFromCp1251(lay.m_strHint).split(QLatin1Char('\n'))) {
        // Empty lines are dropped without moving y; an empty hint splits into one empty line and
        // draws nothing.
        if (line.isEmpty())
            continue;
        const int x = lay.m_rcHint.left +
                      (lay.m_rcHint.right - lay.m_rcHint.left - fm.horizontalAdvance(line)) / 2;
        dc.drawText(QPoint(x, y + fm.ascent()), line);
        y += fm.height();
    }
    dc.restore();
}
