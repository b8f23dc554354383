/*
 * Shows the graph in a window and draws it on any painter. The classic style is laid out by Layout
 * and drawn by DrawLayout here, while other styles go to the publication layout and its drawing.
 * The layout is measured on the same painter that then draws it, so text sizes match the device.
 * The setters for font and style schedule a repaint; SetGraphics only stores the pointer, so
 * showing new graphics at once needs an update() from its caller.
 */
#include "graphs/ui/GraphWnd.h"

#include "graphs/ui/FormulaText.h"
#include "graphs/GraphLayout.h"
#include "graphs/ui/GraphMeasure.h"
#include "graphs/ui/GraphPubPaint.h"
#include "graphs/Graphics.h"
#include "model/System.h"
#include "resources/StringTable.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>
#include <vector>

namespace {

QColor ToQColor(COLORREF c) {
    return ColorOfRef(c);
}

QRect ToQRect(const GraphRect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void TextOut(QPainter& dc, const QFontMetrics& fm, int x, int y, const std::string& strText) {
    dc.drawText(QPoint(x, y + fm.ascent()), QStringFromCp1251(strText));
}

void Line(QPainter& dc, const GraphLine& l) {
    dc.drawLine(l.m_x1, l.m_y1, l.m_x2, l.m_y2);
}

// Each line of the message centred in rc, the first at rc.top.
void DrawMessage(QPainter& dc, const QFontMetrics& fm, const GraphMessage& msg) {
    const QStringList lines =
        QString::fromStdString(res::LoadStrUtf8(msg.m_nStringId)).split(QLatin1Char('\n'));
    int y = msg.m_rc.top;
    for (const QString& line : lines) {
        int x = msg.m_rc.left + (msg.m_rc.right - msg.m_rc.left - fm.horizontalAdvance(line)) / 2;
        dc.drawText(QPoint(x, y + fm.ascent()), line);
        y += fm.height();
    }
}

void DrawCurve(QPainter& dc, const GraphLayout& lay, const double* pX, const double* pY, int np,
               bool bGaps, std::vector<QPoint>& run) {
    run.clear();
    auto flush = [&] {
        if (run.size() > 1)
            dc.drawPolyline(run.data(), static_cast<int>(run.size()));
        run.clear();
    };
    for (int p = 0; p < np; ++p) {
        // Only when bGaps is set does a NaN end the current run; the next number then starts a new
        // one, which leaves a gap.
        if (bGaps && std::isnan(pY[p])) {
            flush();
            continue;
        }
        QPoint pt(lay.MapX(pX[p]), lay.MapY(pY[p]));
        // Neighbouring points that fall on the same pixel are kept once: (5,7), (5,7), (6,7)
        // becomes two points. This shortens the polyline without changing its path.
        if (run.empty() || run.back() != pt)
            run.push_back(pt);
    }
    flush();
}

} // namespace

// m_fontNormal is declared before m_fontSmall, so it is already built when the script font is
// derived from it; the declarations must keep that order.
CGraphWnd::CGraphWnd(QWidget* pParent)
    : QWidget(pParent), m_fontNormal(DefaultGraphFont()),
      m_fontSmall(ScriptGraphFont(m_fontNormal)) {}

void CGraphWnd::SetGraphFont(const QFont& fontNormal) {
    m_fontNormal = fontNormal;
    // The script font follows from the normal one, so both change together.
    m_fontSmall = ScriptGraphFont(fontNormal);
    update();
}

void CGraphWnd::Draw(QPainter& dc, const QSize& size) const {
    if (m_pGraphics != nullptr)
        Draw(dc, size, *m_pGraphics, m_fontNormal, m_fontSmall, m_style);
}

void CGraphWnd::SetGraphStyle(const GraphStyle& style) {
    m_style = style;
    update();
}

void CGraphWnd::Draw(QPainter& dc, const QSize& size, const CGraphics& graphics,
                     const QFont& fontNormal, const QFont& fontSmall, const GraphStyle& style) {
    if (style.IsClassic()) {
        Draw(dc, size, graphics, fontNormal, fontSmall);
        return;
    }
    DrawPublicationLayout(dc, LayoutPublicationOn(dc, size, graphics, style, fontNormal, fontSmall),
                          graphics, fontNormal, fontSmall);
}

void CGraphWnd::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    // Draw paints no background, so the white has to be laid first; with no graphics set the
    // window stays white.
    dc.fillRect(rect(), Qt::white);
    Draw(dc, size());
}

GraphLayout CGraphWnd::Layout(QPainter& dc, const QSize& size, const CGraphics& graphics,
                              const QFont& fontNormal, const QFont& fontSmall) {
    CPainterMeasure measure(dc, fontNormal, fontSmall);
    return LayoutGraph(graphics, size.width(), size.height(), measure);
}

void CGraphWnd::Draw(QPainter& dc, const QSize& size, const CGraphics& graphics,
                     const QFont& fontNormal, const QFont& fontSmall) {
    DrawLayout(dc, Layout(dc, size, graphics, fontNormal, fontSmall), graphics, fontNormal,
               fontSmall);
}

void CGraphWnd::DrawLayout(QPainter& dc, const GraphLayout& lay, const CGraphics& g,
                           const QFont& fontNormal, const QFont& fontSmall) {
    dc.save();
    dc.setRenderHint(QPainter::Antialiasing, false);
    dc.setRenderHint(QPainter::TextAntialiasing, true);
    dc.setBrush(Qt::NoBrush);
    const QPen penBlack(Qt::black, 1);
    dc.setPen(penBlack);
    dc.setFont(fontNormal);
    const QFontMetrics fm(fontNormal, dc.device());

    for (const GraphMessage& msg : lay.m_aMessages)
        DrawMessage(dc, fm, msg);
    if (!lay.m_bGraph) {
        dc.restore();
        return;
    }

    // Titles.
    DrawFormula(dc, lay.m_titleX.m_strText, ToQRect(lay.m_titleX.m_rc), fontNormal, fontSmall);
    if (lay.m_bPlainTitleY)
        TextOut(dc, fm, lay.m_titleYPlain.m_x, lay.m_titleYPlain.m_y, lay.m_titleYPlain.m_strText);
    else
        DrawFormula(dc, lay.m_titleY.m_strText, ToQRect(lay.m_titleY.m_rc), fontNormal, fontSmall);

    // Legends.
    for (const GraphLegendBox& box : lay.m_aLegend) {
        dc.fillRect(ToQRect(box.m_rcBox), ToQColor(box.m_clr));
        dc.setPen(box.m_bWhiteText ? Qt::white : Qt::black);
        DrawFormula(dc, box.m_name.m_strText, ToQRect(box.m_name.m_rc), fontNormal, fontSmall);
    }
    // The last legend box may have left a white pen, so black is set again for what follows.
    dc.setPen(penBlack);
    for (const GraphFormula& term : lay.m_aSumTerms)
        DrawFormula(dc, term.m_strText, ToQRect(term.m_rc), fontNormal, fontSmall);

    // Curves.
    const CSystem& sys = *g.m_pSystem;
    const int np = sys.m_nPoints;
    const GraphKindView v = GetKindView(g, lay.m_nKind);
    const double* pX = v.pX;
    const double* pY = v.pY;
    std::vector<QPoint> run;
    // A curve adds at most np points, so the buffer is sized once and reused for all curves.
    run.reserve(static_cast<size_t>(np));
    if (pX != nullptr && pY != nullptr) {
        for (const GraphCurve& c : lay.m_aCurves) {
            dc.setPen(QPen(ToQColor(c.m_clr), 1));
            // Species k starts at pY + k * np: with 100 points species 2 reads indices 200 to 299,
            // and a negative number reads the first 100. The cast makes the product size_t, so
            // large tables do not overflow int.
            const double* pSeries =
                c.m_nSpecies < 0 ? pY : pY + static_cast<size_t>(c.m_nSpecies) * np;
            // Gaps at NaN are switched on for the whole layout by m_bNaNGaps or for one curve by
            // m_bSolid.
            DrawCurve(dc, lay, pX, pSeries, np, lay.m_bNaNGaps || c.m_bSolid, run);
        }
    }
    // Ticks and axes come after the curves so that they lie on top of them, in black again.
    dc.setPen(penBlack);

    // Ticks, labels and the axes.
    for (const GraphLine& t : lay.m_aTicks)
        Line(dc, t);
    for (const GraphLabel& l : lay.m_aLabelsX)
        TextOut(dc, fm, l.m_x, l.m_y, l.m_strText);
    for (const GraphLabel& l : lay.m_aLabelsY)
        TextOut(dc, fm, l.m_x, l.m_y, l.m_strText);
    Line(dc, lay.m_axisY);
    Line(dc, lay.m_axisX);
    if (!lay.m_strHint.empty()) {
        int y = lay.m_rcHint.top;
        for (const QString& line : QStringFromCp1251(lay.m_strHint).split(QLatin1Char('\n'))) {
            // A line wider than the hint rectangle gets a negative offset and sticks out equally
            // on both sides. Empty lines still advance y, so they leave a blank row.
            const int x = lay.m_rcHint.left +
                          (lay.m_rcHint.right - lay.m_rcHint.left - fm.horizontalAdvance(line)) / 2;
            dc.drawText(QPoint(x, y + fm.ascent()), line);
            y += fm.height();
        }
    }
    dc.restore();
}
