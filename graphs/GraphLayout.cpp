/*
 * Turns a graph's series, axes and flags into pixel positions for its texts, lines, legend boxes
 * and curves, without drawing. LayoutGraph first settles whether there is a graph at all or just
 * messages, then measures the tick labels, because their sizes decide the margins and the margins
 * decide the scale. MapX and MapY read the margins, minima and scales stored in the layout, so
 * they give meaningful pixels once those are set. Titles, legends, ticks and axis lines are then
 * placed from the same margins.
 */
#include "graphs/GraphLayout.h"

#include "graphs/FirstGraph.h"
#include "graphs/GraphRows.h"
#include "graphs/GraphText.h"
#include "graphs/NiceScale.h"
#include "model/System.h"
#include "platform/CodePage.h"
#include "resources/FixedTexts.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr size_t kMaxTicks = 5000;

// Pixel coordinates stay far inside int so that a wild value cannot
// overflow the conversion; such points are off the area anyway.
int ToPixel(double v) {
    // NaN is tested first because clamp would let it through and its conversion to int is
    // undefined.
    if (std::isnan(v))
        return 0;
    v = std::clamp(v, -1e8, 1e8);
    return static_cast<int>(v); // truncates toward zero
}

// The cap at GRAPH_SPECIES keeps the index within what the selection set and the sum's
// coefficients are read for elsewhere.
std::vector<int> SelectedSpecies(const CSystem& sys, const SpeciesSet& sel) {
    std::vector<int> a;
    int n = std::min(sys.m_nSpecies, GRAPH_SPECIES);
    for (int j = 0; j < n; ++j)
        if (sel.Has(j))
            a.push_back(j);
    return a;
}

// The Y labels of a kind: value and text.
struct YLabel {
    double y;
    std::string strText;
};

// The log kind labels whole decades: limits of -7.5 and 0.3 are truncated toward zero and give -7
// to 0. The clamp keeps the conversion to long in range. Other kinds label y scaled by
// Pow10(-m_nExp), and the axis title carries that decade.
std::vector<YLabel> YLabels(uint32_t nKind, const GraphAxis& ay) {
    std::vector<YLabel> a;
    if (nKind == GK_LOG) {
        double lo = std::trunc(std::clamp(ay.m_dMin, -1e6, 1e6));
        double hi = std::trunc(std::clamp(ay.m_dMax, -1e6, 1e6));
        for (double i = lo; i <= hi && a.size() < kMaxTicks; i += 1.0)
            a.push_back({i, std::to_string(static_cast<long>(i))});
    } else {
        double dScale = Pow10(-ay.m_nExp);
        for (double y : TickValues(ay.m_dMin, ay.m_dMax, ay.m_dStep))
            a.push_back({y, FormatAxisLabel(y * dScale, ay.m_nDecimals)});
    }
    return a;
}

// A coefficient of 1 or -1 shows as its sign alone, and the first term has no leading plus.
// Coefficients 1, -1 and 2.5 on A, B and C give "[A]", "-[B]" and "+2.5", a middle dot and "[C]";
// for other negative values the minus comes from FormatG.
std::string SumTerm(double c, bool bFirst, const std::string& strName) {
    std::string t;
    if (std::fabs(c) != 1.0) {
        if (!bFirst && c > 0)
            t += '+';
        t += FormatG(c);
        t += GRAPH_MIDDLE_DOT;
    } else if (c == -1.0) {
        t += '-';
    } else if (!bFirst) {
        t += '+';
    }
    return t + "[" + strName + "]";
}

} // namespace

// The offset is truncated before the margin is added, so rounding does not depend on where the
// axis stands.
int GraphLayout::MapX(double x) const {
    return ToPixel((x - m_dXMin) * m_dScaleX) + m_nLeft;
}

// Pixel rows grow downwards, so the value's height is taken off the bottom edge together with the
// X axis margin.
int GraphLayout::MapY(double y) const {
    return m_rcClient.bottom - ToPixel((y - m_dYMin) * m_dScaleY) - m_nBottom;
}

std::vector<double> TickValues(double x0, double x1, double dStep) {
    std::vector<double> a;
    if (!std::isfinite(x0) || !std::isfinite(x1))
        return a;
    double x = x0;
    while (x <= x1 && a.size() < kMaxTicks) {
        a.push_back(x);
        double xNext = x + dStep;
        // Written as a negated comparison so that a NaN step also ends the loop; a step of zero
        // yields x0 alone.
        if (!(xNext > x))
            break; // a step too small to advance, zero or NaN
        x = xNext;
    }
    return a;
}

// Both the absolute and the relative distance must be small: with xMin 1e-6 a tick at 2e-6 is only
// 1e-6 away, but its relative distance of 1 makes it an ordinary tick. When both are 0 the
// quotient is NaN, which counts as the origin.
bool IsOriginTick(double x, double xMin) {
    double q = (x - xMin) / xMin;
    if (std::isnan(q))
        return true;
    return std::fabs(x - xMin) <= 1e-5 && std::fabs(q) <= 1e-5;
}

// strnlen stops at nChars, so the name needs no terminator within that length.
std::string LegendName(const char* pszName, size_t nChars) {
    return std::string(pszName, strnlen(pszName, nChars));
}

bool NeedsWhiteText(COLORREF clr) {
    // 0.299 R + 0.587 G + 0.114 B < 128, in exact thousandths: a grey of 128
    // is on the threshold and takes black text, while the same sum in
    // doubles falls a hair below 128.
    const unsigned r = clr & 0xFF, gr = (clr >> 8) & 0xFF, b = (clr >> 16) & 0xFF;
    // The red component is the low byte of a COLORREF. Pure red gives 299 * 255 = 76245 and takes
    // white text, pure green 149685 and takes black.
    return 299 * r + 587 * gr + 114 * b < 128000;
}

GraphLayout LayoutGraph(const CGraphics& g, int nWidth, int nHeight, const IGraphMeasure& measure) {
    GraphLayout lay;
    const GraphRect R{0, 0, nWidth, nHeight};
    lay.m_rcClient = R;
    lay.m_nKind = g.GetKind();
    if (g.m_pSystem == nullptr || !g.m_pSystem->m_bResultsValid) {
        int cy = measure.MeasureText(res::LoadStr(res::IDS_GRAPH_IMPOSSIBLE)).cy;
        GraphRect rc = R;
        // Centres a block two lines high: height 400 and lines of 20 put its top at 180.
        rc.top = (R.bottom - 2 * cy) / 2;
        lay.m_aMessages.push_back({113, rc});
        return lay;
    }
    if (lay.m_nKind > GK_SUM)
        return lay; // an unknown kind paints nothing
    const CSystem& sys = *g.m_pSystem;
    const uint32_t nKind = lay.m_nKind;
    const GraphKindView v = GetKindView(g, nKind);

    // A series that is not valid shows why instead of the graph.
    if (!v.bXValid || !v.bYValid) {
        GraphRect R2 = R;
        if (!v.bXValid) {
            lay.m_aMessages.push_back({160, R});
            // Three lines are kept for the X message so that the Y message starts below it when
            // both fail.
            R2.top += 3 * measure.MeasureText(res::LoadStr(res::IDS_XAXIS_FAILED)).cy;
        }
        if (!v.bYValid)
            lay.m_aMessages.push_back({161, R2});
        return lay;
    }
    lay.m_bGraph = true;

    const GraphAxis& ax = *v.pAxisX;
    const GraphAxis& ay = *v.pAxisY;
    const double dScaleX = Pow10(-ax.m_nExp);

    // Label sizes decide the margins.
    std::vector<YLabel> aY = YLabels(nKind, ay);
    std::vector<double> aX = TickValues(ax.m_dMin, ax.m_dMax, ax.m_dStep);
    std::vector<std::string> aXText;
    std::vector<GraphSize> aXSize, aYSize;
    // Lower bounds for the widest Y label, the tallest Y label and half the widest X label.
    int wY = 5, hL = 5, rX = 5;
    for (const YLabel& l : aY) {
        GraphSize s = measure.MeasureText(l.strText);
        aYSize.push_back(s);
        wY = std::max(wY, s.cx);
        hL = std::max(hL, s.cy);
    }
    for (double x : aX) {
        aXText.push_back(FormatAxisLabel(x * dScaleX, ax.m_nDecimals));
        GraphSize s = measure.MeasureText(aXText.back());
        aXSize.push_back(s);
        int h = s.cx / 2;
        // X labels are centred on their ticks, so half of one can reach left of the Y axis and
        // right of the last tick; both margins must hold it.
        wY = std::max(wY, h);
        rX = std::max(rX, h);
    }

    // Axes.
    const int L = wY + 8;
    const int B = hL + 8;
    const int plotW = (R.right - R.left) - rX - L;
    // Two label heights stay free above the plot. With height 400 and hL 16, B is 24 and plotH is
    // 400 - 32 - 24 = 344.
    const int plotH = (R.bottom - R.top) - 2 * hL - B;
    lay.m_nLeft = L;
    lay.m_nBottom = B;
    lay.m_nRightMargin = rX;
    lay.m_nLabelHeight = hL;
    lay.m_dXMin = ax.m_dMin;
    lay.m_dYMin = ay.m_dMin;
    lay.m_dScaleX = plotW / (ax.m_dMax - ax.m_dMin);
    lay.m_dScaleY = plotH / (ay.m_dMax - ay.m_dMin);

    // X title, right-aligned just above the X axis.
    {
        std::string T = AxisQuantityText(sys, ax);
        if (ax.m_bLog)
            T = "lg " + T;
        if (ax.m_nExp != 0)
            T += DecadeSuffix(ax.m_nExp);
        GraphSize s = measure.MeasureFormula(T);
        lay.m_titleX = {
            T, {R.right - s.cx - rX, R.bottom - B - s.cy - 2, R.right - 1, R.bottom - B - 2}};
    }

    // Y title and where the legends start.
    int x0 = 0, lh = 0;
    if (nKind == GK_LOG) {
        std::string T = ay.m_bLog ? "pX" : "lg[X]";
        int w = measure.MeasureText(T).cx;
        lay.m_bPlainTitleY = true;
        lay.m_titleYPlain = {T, L + 7, hL};
        x0 = L + 2 * w + 5;
        // Measured with both a superscript and a subscript, so that the legend line is high enough
        // for names with either.
        lh = measure.MeasureFormula("X^X_X").cy + 1;
    } else {
        std::string T;
        if (nKind == GK_FRACTION) {
            T = "[A_i]/C(" + SpeciesName(sys, g.m_Frac.m_nTotalComponent) + ")";
            if (ay.m_bLog)
                T = "lg(" + T + ")";
        } else {
            T = ay.m_bLog ? "lg SUM" : "SUM";
        }
        if (ay.m_nExp != 0)
            T += DecadeSuffix(ay.m_nExp);
        // The terms of the sum follow on the same line, so the equals sign appears only when they
        // are shown.
        if (nKind == GK_SUM && (v.nFlags & GF_LEGEND))
            T += '=';
        GraphSize s = measure.MeasureFormula(T);
        lay.m_titleY = {T, {L + 7, hL, L + 7 + s.cx, hL + s.cy}};
        // The sum's terms start right at the end of its title, while fraction legends keep half a
        // title width and 5 pixels away: L 40 and a width of 60 give 135.
        x0 = nKind == GK_FRACTION ? L + (3 * s.cx) / 2 + 5 : L + 7 + s.cx;
        lh = s.cy + 1;
    }
    lay.m_nLegendX = x0;
    lay.m_nLegendY = hL;
    lay.m_nLegendLine = lh;

    // Legends and curves.
    const int xLimit = R.right - rX;
    if (nKind != GK_SUM) {
        const std::vector<GraphRow> aRows = SelectedRows(g, nKind);
        int x = x0, y = hL;
        for (size_t k = 0; k < aRows.size(); ++k) {
            const COLORREF c = g.m_aColors[k % GRAPH_COLORS];
            // The curve is added before the legend flag is tested, so hiding the legend keeps the
            // curves. Colours repeat after GRAPH_COLORS rows.
            lay.m_aCurves.push_back({aRows[k].m_nRow, c, aRows[k].m_bSolid});
            if (!(v.nFlags & GF_LEGEND))
                continue;
            std::string t = LegendName(aRows[k].m_pszName);
            GraphSize s = measure.MeasureFormula(t);
            if (x + s.cx + 4 > xLimit) {
                x = x0;
                y += lh;
            }
            GraphLegendBox box;
            box.m_rcBox = {x, y, x + s.cx + 4, y + s.cy};
            box.m_name = {t, {x + 2, y + 2, x + s.cx + 4, y + s.cy - 2}};
            box.m_clr = c;
            box.m_bWhiteText = NeedsWhiteText(c);
            lay.m_aLegend.push_back(box);
            // The box is s.cx + 4 wide, so one pixel stays free between neighbours.
            x += s.cx + 5;
        }
        lay.m_bNaNGaps = nKind == GK_LOG;
    } else {
        const std::vector<int> aSel = SelectedSpecies(sys, *v.pSelected);
        lay.m_aCurves.push_back({-1, g.m_aColors[0]});
        if (v.nFlags & GF_LEGEND) {
            int x = x0, y = hL;
            for (size_t k = 0; k < aSel.size(); ++k) {
                int j = aSel[k];
                std::string t = SumTerm(g.m_Sum.m_aCoef[j], k == 0, sys.GetName(j));
                GraphSize s = measure.MeasureFormula(t);
                if (x + s.cx > xLimit) {
                    x = x0;
                    y += lh;
                }
                lay.m_aSumTerms.push_back({t, {x, y, x + s.cx, y + s.cy}});
                // No gap is added, so the terms read as one formula.
                x += s.cx;
            }
        }
    }

    // X ticks and labels.
    const int yAxis = R.bottom - B;
    for (size_t i = 0; i < aX.size(); ++i) {
        int px = lay.MapX(aX[i]);
        // The tick at the left end would lie on the Y axis line.
        if (!IsOriginTick(aX[i], ax.m_dMin))
            lay.m_aTicks.push_back({px, yAxis, px, yAxis - 5});
        lay.m_aLabelsX.push_back({aXText[i], px - aXSize[i].cx / 2, yAxis + 2});
    }
    // Y ticks and labels.
    for (size_t i = 0; i < aY.size(); ++i) {
        int py = lay.MapY(aY[i].y);
        // Right-aligned 2 pixels before the axis, with three quarters of the label above the tick:
        // height 16 at pixel 200 starts at 188.
        lay.m_aLabelsY.push_back(
            {aY[i].strText, L - aYSize[i].cx - 2, py - (3 * aYSize[i].cy) / 4});
        lay.m_aTicks.push_back({L, py, L + 5, py});
    }
    // Axis lines.
    lay.m_axisY = {L, 2 * hL, L, yAxis};
    lay.m_axisX = {L, yAxis, R.right - rX, yAxis};
    if (IsGraphUnchosen(g)) {
        lay.m_strHint = platform::Utf8ToCp1251(res::TXT_GRAPH_CHOOSE_HINT);
        lay.m_rcHint = {L, (2 * hL + yAxis) / 2 - hL, R.right - rX, (2 * hL + yAxis) / 2 + hL};
    }
    return lay;
}
