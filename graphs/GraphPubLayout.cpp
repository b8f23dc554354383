/*
 * Lays out a graph in the publication style: framed plot, round tick values, styled curves and a
 * legend beside or below the plot. LayoutPublication works from the outside in, since each size
 * depends on the one before: ranges of the data, a first set of Y ticks for the left margin, the
 * legend's place, the X ticks, and then the final Y ticks. Only after the plot rectangle and the
 * axis limits are stored does it place labels, titles and legend entries. Ranges, ticks and user
 * limits are in axis units; m_dXFactor and m_dXOffset convert the X series to them, and MapX
 * applies that conversion.
 */
#include "graphs/GraphPubLayout.h"

#include "graphs/FirstGraph.h"
#include "graphs/GapSeries.h"
#include "graphs/GraphRows.h"
#include "graphs/GraphText.h"
#include "graphs/NiceScale.h"
#include "graphs/NiceTicks.h"
#include "model/System.h"
#include "platform/CodePage.h"
#include "resources/FixedTexts.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr int kSampleLength = 28; // legend line sample, pixels
// The common spacing between neighbouring parts, in pixels.
constexpr int kGap = 6;
constexpr int kTickLength = 5;
// A legend to the right may take this share of the width; a wider one goes
// below the plot.
constexpr double kLegendRightShare = 0.3;

std::string Cp1251(const char* pszUtf8) {
    return platform::Utf8ToCp1251(pszUtf8);
}

// The ", " written here is also what LayoutPublication searches for to insert a decade before the
// unit, so the two must change together.
std::string WithUnit(const std::string& strTitle, const char* pszUnitUtf8) {
    return strTitle + ", " + Cp1251(pszUnitUtf8);
}

// An exact match of four spellings; a name written in another way keeps its lg title and its sign.
bool IsHydrogenIon(const std::string& strName) {
    return strName == "H^+" || strName == "H^{+}" || strName == "H+" || strName == "H_3O^+";
}

// Starts inverted, with lo above hi, so the first finite value sets both ends. Values that are not
// finite are skipped, and a range that took nothing reports Empty.
struct Range {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    void Take(double v) {
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    bool Empty() const { return !(lo <= hi); }
};

std::vector<int> Selected(const CSystem& sys, const SpeciesSet& sel) {
    std::vector<int> a;
    const int n = std::min(sys.m_nSpecies, GRAPH_SPECIES);
    for (int j = 0; j < n; ++j)
        if (sel.Has(j))
            a.push_back(j);
    return a;
}

// Labels of a linear axis far from 1 are scaled by a decade, which the
// title carries; a fraction never is (0..1 reads as it is).
int LabelDecade(const NiceTicks& t, bool bScalable) {
    if (!bScalable)
        return 0;
    const double m = std::max(std::fabs(t.m_dLow), std::fabs(t.m_dHigh));
    if (m == 0.0 || (m >= 1e-2 && m < 1e4))
        return 0;
    return static_cast<int>(std::floor(std::log10(m)));
}

// Scaling by a decade moves the decimal point, so the number of decimals moves with it: 0.005 with
// nExp -3 and 3 decimals is formatted as 5 with none. Trailing blanks are cut because the width is
// used to centre and align the label.
std::string Label(double v, int nExp, int nDecimals) {
    std::string s = FormatAxisLabel(v * Pow10(-nExp), std::max(0, nDecimals + nExp));
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    if (!s.empty() && s[0] == '-')
        s = "\x96" + s.substr(1); // the en dash of code page 1251 stands for minus
    return s;
}

// Ticks of an axis over [lo, hi] that fit nLength pixels with labels of
// about nLabelSize pixels each (plus a gap).
NiceTicks FitTicks(double lo, double hi, int nLength, int nLabelSize, bool bIntegers, bool bFixed) {
    // A length of 500 with labels of 40 gives 500 / (40 + 12) = 9 labels, capped by
    // NICE_MAX_LABELS. At least 2 are asked for, however short the axis is.
    const int nFit = std::max(2, nLength / std::max(1, nLabelSize + 2 * kGap));
    return MakeNiceTicks(lo, hi, std::min(NICE_MAX_LABELS, nFit), bIntegers, bFixed);
}

} // namespace

// Replaces hyphens by the cp1251 en dash in superscripts only, so the charge in "SO_4^{2-}" gets a
// minus while a hyphen elsewhere in a name stays. One byte replaces one byte, so the markers keep
// their positions.
std::string PublicationMarkup(const std::string& strMarkup) {
    std::string s = strMarkup;
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != '^')
            continue;
        if (s[i + 1] == '{') {
            for (size_t k = i + 2; k < s.size() && s[k] != '}'; ++k)
                if (s[k] == '-')
                    s[k] = '\x96';
        } else if (s[i + 1] == '-') {
            s[i + 1] = '\x96';
        }
    }
    return s;
}

namespace {

// The legend line height and the widest name.
struct LegendMetrics {
    int nLine = 0, nWidest = 0;
};

} // namespace

// Takes a value of the series, not of the axis. For pH the factor is -1: with a plot from 100 to
// 500 and an axis of 0 to 14, a series value of -7 becomes 7 and lands at 300. The result is not
// rounded.
double GraphPubLayout::MapX(double xSeries) const {
    const double x = m_dXFactor * xSeries + m_dXOffset;
    return m_rcPlot.left + (x - m_dXLow) * (m_rcPlot.right - m_rcPlot.left) / (m_dXHigh - m_dXLow);
}

double GraphPubLayout::MapY(double y) const {
    return m_rcPlot.bottom -
           (y - m_dYLow) * (m_rcPlot.bottom - m_rcPlot.top) / (m_dYHigh - m_dYLow);
}

// Returns the buffer the layout was made from: its own copy with gaps when there is one, otherwise
// the series of graphics. Pass the same graphics as to LayoutPublication, and do not keep the
// pointer longer than the layout and graphics.
const double* GraphPubLayout::SeriesY(const CGraphics& graphics) const {
    return m_aGapY.empty() ? GetKindView(graphics, m_nKind).pY : m_aGapY.data();
}

// Empty titles are skipped, but the legend entry of a sum has no name and so contributes an empty
// rectangle. Messages and the hint are not included.
std::vector<GraphRect> GraphPubLayout::TextRects() const {
    std::vector<GraphRect> a;
    for (const GraphFormula* f : {&m_title, &m_titleX, &m_titleY})
        if (!f->m_strText.empty())
            a.push_back(f->m_rc);
    for (const auto* pTicks : {&m_aTicksX, &m_aTicksY})
        for (const GraphPubTick& t : *pTicks)
            a.push_back(t.m_rcLabel);
    for (const GraphPubLegendEntry& e : m_aLegend)
        a.push_back(e.m_name.m_rc);
    for (const GraphFormula& f : m_aSumTerms)
        a.push_back(f.m_rc);
    return a;
}

// Needs a system in g. Besides the title it sets the factor and offset that bring the series into
// the unit the title names, so title and conversion must be changed together.
std::string PublicationTitleX(const CGraphics& g, const GraphStyle& style, const GraphAxis& ax,
                              double& dFactor, double& dOffset) {
    dFactor = 1.0, dOffset = 0.0;
    const CSystem& sys = *g.m_pSystem;
    const std::string strName = SpeciesName(sys, ax.m_nI);
    switch (ax.m_nXKind) {
    case XK_CONC:
        // The series holds lg of the concentration, so pH is its negative: -7 is shown as 7.
        if (ax.m_bLog && style.m_bPH && IsHydrogenIon(strName)) {
            dFactor = -1.0;
            return "pH";
        }
        return ax.m_bLog ? "lg [" + strName + "]"
                         : WithUnit("[" + strName + "]", res::TXT_GRAPH_UNIT_MOLAR);
    case XK_TOTAL:
        return ax.m_bLog ? "lg C(" + strName + ")"
                         : WithUnit("C(" + strName + ")", res::TXT_GRAPH_UNIT_MOLAR);
    case XK_POINT:
        // Index 0 is shown as point 1; on a logarithmic axis the series is left as it is.
        dOffset = ax.m_bLog ? 0.0 : 1.0; // the plan's points are numbered from 1
        return ax.m_bLog ? "lg n" : "n";
    case XK_VOLUME:
        if (ax.m_bLog)
            return "lg V";
        // A volume of 0.025 is shown as 25.
        dFactor = 1000.0; // litres in the document, millilitres on the axis
        return WithUnit(AxisQuantityText(sys, ax), res::TXT_GRAPH_UNIT_ML);
    default: {
        const std::string T = AxisQuantityText(sys, ax);
        return ax.m_bLog ? "lg(" + T + ")" : T;
    }
    }
}

// Returns early with messages, or with nothing for an unknown kind; m_bGraph is true only when the
// rest of the layout was filled in.
GraphPubLayout LayoutPublication(const CGraphics& g, const GraphStyle& style, int nWidth,
                                 int nHeight, const IGraphMeasure& measure) {
    GraphPubLayout lay;
    const GraphRect R{0, 0, nWidth, nHeight};
    lay.m_rcClient = R;
    lay.m_nKind = g.GetKind();
    lay.m_bGrid = style.m_bGrid;
    if (g.m_pSystem == nullptr || !g.m_pSystem->m_bResultsValid) {
        GraphRect rc = R;
        rc.top = (R.bottom - 2 * measure.MeasureText(res::LoadStr(res::IDS_GRAPH_IMPOSSIBLE)).cy) / 2;
        lay.m_aMessages.push_back({113, rc});
        return lay;
    }
    if (lay.m_nKind > GK_SUM)
        return lay;
    const CSystem& sys = *g.m_pSystem;
    const uint32_t nKind = lay.m_nKind;
    GraphKindView v = GetKindView(g, nKind);
    // A curve with values it cannot show (a zero under a logarithm) keeps
    // the rest, with gaps; only a kind with nothing to show says why.
    if (v.bXValid && !v.bYValid && ComputeSeriesWithGaps(g, nKind, lay.m_aGapY)) {
        v.pY = lay.m_aGapY.data();
        v.bYValid = true;
    } else {
        // A failed attempt may leave a buffer full of NaN, and SeriesY would choose it because it
        // is not empty.
        lay.m_aGapY.clear();
    }
    if (!v.bXValid || !v.bYValid) {
        GraphRect R2 = R;
        if (!v.bXValid) {
            lay.m_aMessages.push_back({160, R});
            R2.top += 3 * measure.MeasureText(res::LoadStr(res::IDS_XAXIS_FAILED)).cy;
        }
        if (!v.bYValid)
            lay.m_aMessages.push_back({161, R2});
        return lay;
    }
    lay.m_bGraph = true;
    const GraphAxis& ax = *v.pAxisX;
    const GraphAxis& ay = *v.pAxisY;
    const int np = sys.m_nPoints;
    const std::vector<int> aSel = Selected(sys, *v.pSelected);  // of the sum
    const std::vector<GraphRow> aRows = SelectedRows(g, nKind); // of the other kinds
    const bool bLegend = (v.nFlags & GF_LEGEND) != 0;

    // Curves, and the ranges of what they show.
    std::string strTitleX = PublicationTitleX(g, style, ax, lay.m_dXFactor, lay.m_dXOffset);
    Range rx, ry;
    for (int p = 0; p < np && v.pX != nullptr; ++p)
        rx.Take(lay.m_dXFactor * v.pX[p] + lay.m_dXOffset);
    if (nKind == GK_SUM) {
        lay.m_aCurves.push_back({-1, PublicationColor(g, 0), 0, 0});
        for (int p = 0; p < np && v.pY != nullptr; ++p)
            ry.Take(v.pY[p]);
    } else {
        for (size_t k = 0; k < aRows.size(); ++k) {
            // Position k picks colour, dash and marker together. The legend later reads
            // m_aCurves[k] beside aNames[k], so both lists must keep the order of aRows.
            lay.m_aCurves.push_back({aRows[k].m_nRow, PublicationColor(g, k), PublicationDash(k),
                                     PublicationMarker(k)});
            const double* pS = v.pY + static_cast<size_t>(aRows[k].m_nRow) * np;
            for (int p = 0; p < np && v.pY != nullptr; ++p)
                ry.Take(pS[p]);
        }
    }
    // Markers are drawn only up to GRAPH_MARKER_POINTS points, whatever the style asks for.
    lay.m_bMarkers = style.m_bMarkers && np <= GRAPH_MARKER_POINTS;
    // Keeps the infinities of an empty range away from the tick computation.
    if (rx.Empty())
        rx.lo = rx.hi = 0.0;
    const bool bFraction = nKind == GK_FRACTION && !ay.m_bLog;
    if (bFraction) {
        // Shares of a whole: the axis is 0..1 unless weights carry a curve past it.
        ry.Take(0.0);
        ry.Take(1.0);
    } else if (ry.Empty()) {
        ry.lo = ry.hi = 0.0;
    }
    // True only for exactly 0 to 1; a weighted curve reaching 1.25 clears it, and the axis is then
    // chosen like that of other data.
    const bool bFixedY = bFraction && ry.lo == 0.0 && ry.hi == 1.0;
    const bool bLogY = nKind == GK_LOG || ay.m_bLog;

    // Titles.
    std::string strTitleY;
    if (nKind == GK_LOG) {
        strTitleY = ay.m_bLog ? "pX" : "lg [X]";
    } else if (nKind == GK_FRACTION) {
        strTitleY = "[A_i]/C(" + SpeciesName(sys, g.m_Frac.m_nTotalComponent) + ")";
        if (ay.m_bLog)
            strTitleY = "lg(" + strTitleY + ")";
    } else {
        strTitleY = ay.m_bLog ? "lg SUM" : "SUM";
    }

    const int nLineH = measure.MeasureText("0").cy;
    // An area of 800 x 600 gets a margin of 600 / 40 = 15; below 360 pixels on the shorter side
    // the minimum of 8 applies.
    const int M = std::max(8, std::min(nWidth, nHeight) / 40); // outer margin
    int top = M, bottom = R.bottom - M;
    if (style.m_bTitle) {
        // The length is bounded by the array, so a title that fills it completely needs no
        // terminator.
        std::string T(sys.m_szTitle, strnlen(sys.m_szTitle, sizeof sys.m_szTitle));
        if (!style.m_strDate.empty())
            T += T.empty() ? style.m_strDate : "   " + style.m_strDate;
        // A title longer than the line ends in an ellipsis (byte 0x85 of cp1251).
        const int nRoom = nWidth - 2 * M;
        // Each round removes the ellipsis of the round before and one more character, then adds
        // the ellipsis again. From the second round on the text gets shorter by one, and the loop
        // stops at a single character even if that is still too wide.
        while (T.size() > 1 && measure.MeasureFormula(T).cx > nRoom) {
            if (T.back() == '\x85')
                T.pop_back();
            T.pop_back();
            T += '\x85';
        }
        if (!T.empty()) {
            const GraphSize s = measure.MeasureFormula(T);
            const int x = std::max(M, (nWidth - s.cx) / 2);
            lay.m_title = {T, {x, top, std::min(R.right - M, x + s.cx), top + s.cy}};
            top += s.cy + kGap;
        }
    }

    // Legend metrics: a name is drawn after a sample line.
    LegendMetrics lm;
    std::vector<std::string> aNames;
    std::vector<GraphSize> aNameSize;
    // For a sum, or with the legend off, aNames stays empty; the branches below use that to tell
    // the cases apart.
    if (bLegend && nKind != GK_SUM) {
        for (const GraphRow& row : aRows) {
            aNames.push_back(PublicationMarkup(LegendName(row.m_pszName, NAME_LEN)));
            aNameSize.push_back(measure.MeasureFormula(aNames.back()));
            lm.nWidest = std::max(lm.nWidest, aNameSize.back().cx);
            lm.nLine = std::max(lm.nLine, aNameSize.back().cy + 2);
        }
        lm.nWidest += 2; // the last script piece may reach a pixel past its measure
    }
    const int nEntryW = kSampleLength + kGap + lm.nWidest;
    const int nLegendRows = static_cast<int>(aNames.size());

    // A first guess at the Y labels gives the left margin.
    const GraphSize sTitleY = measure.MeasureFormula(strTitleY);
    // Half a line is kept above the plot for the topmost Y label, which is centred on the plot's
    // edge.
    int plotTop = top + sTitleY.cy + kGap + nLineH / 2;
    const GraphAxisLimits& limX = style.m_aLimits[nKind][0];
    const GraphAxisLimits& limY = style.m_aLimits[nKind][1];
    // Limits set by the user win over the data, and a step set with them wins over the fitted one.
    // The line height serves as label size because Y labels stack vertically. Only the log kind
    // asks for whole-number ticks.
    auto ticksY = [&](int nLength) {
        if (limY.IsSet())
            return limY.m_dStep > 0.0
                       ? MakeTicksWithStep(limY.m_dMin, limY.m_dMax, limY.m_dStep, true)
                       : FitTicks(limY.m_dMin, limY.m_dMax, nLength, nLineH, false, true);
        return FitTicks(ry.lo, ry.hi, nLength, nLineH, bLogY && nKind == GK_LOG, bFixedY);
    };
    // The plot's bottom is not known yet, so three lines stand in for the X labels and title.
    NiceTicks ty = ticksY(bottom - plotTop - 3 * nLineH);
    // Taken once from this first set and used for the measured widths, the final labels and the
    // title, so that they all refer to the same decade.
    const int nExpY = LabelDecade(ty, !bLogY && !bFraction);
    auto widestY = [&](const NiceTicks& t) {
        int w = 0;
        for (double y : t.m_aMajor)
            w = std::max(w, measure.MeasureText(Label(y, nExpY, t.m_nDecimals)).cx);
        return w;
    };
    const int left = M + widestY(ty) + kTickLength + kGap;

    // Legend on the right when it is narrow and short enough, else below.
    bool bRight = !aNames.empty() && nEntryW <= kLegendRightShare * nWidth &&
                  nLegendRows * lm.nLine <= bottom - plotTop;
    int right = R.right - M;
    if (bRight)
        right -= nEntryW + 2 * kGap;

    // Legend or sum formula below: rows wrapped to the width.
    std::vector<GraphRect> aBelow; // one rectangle a legend entry / sum term, relative to y 0
    std::vector<std::string> aTerms;
    int nBelowH = 0;
    if (!aNames.empty() && !bRight) {
        int x = left, y = 0;
        for (size_t k = 0; k < aNames.size(); ++k) {
            const int w = kSampleLength + kGap + aNameSize[k].cx;
            // Testing x > left keeps an entry wider than the row on the row it starts, instead of
            // leaving an empty row before it.
            if (x > left && x + w > R.right - M)
                x = left, y += lm.nLine;
            aBelow.push_back({x, y, x + w, y + lm.nLine});
            x += w + 3 * kGap;
        }
        nBelowH = y + lm.nLine;
    } else if (nKind == GK_SUM && bLegend) {
        aTerms.push_back("SUM =");
        for (size_t k = 0; k < aSel.size(); ++k) {
            const int j = aSel[k];
            const double c = g.m_Sum.m_aCoef[j];
            // The sign is written here and the number from its absolute value: -2 on a later term
            // gives an en dash, a space and "2" with the middle dot. The first term shows a sign
            // only when negative.
            std::string t = (k == 0 ? "" : (c < 0 ? "\x96 " : "+ "));
            if (k == 0 && c < 0)
                t = "\x96";
            if (std::fabs(c) != 1.0)
                t += FormatG(std::fabs(c)) + GRAPH_MIDDLE_DOT;
            aTerms.push_back(t + "[" + PublicationMarkup(sys.GetName(j)) + "]");
        }
        // The terms start behind the room for a sample line, on wrapped rows too. The row height h
        // only grows, so a tall term also widens the rows after it.
        int x = left + kSampleLength + kGap, y = 0, h = nLineH;
        for (const std::string& t : aTerms) {
            const GraphSize s = measure.MeasureFormula(t);
            h = std::max(h, s.cy + 2);
            if (x > left + kSampleLength + kGap && x + s.cx > R.right - M)
                x = left + kSampleLength + kGap, y += h;
            aBelow.push_back({x, y, x + s.cx, y + s.cy});
            x += s.cx + kGap;
        }
        nBelowH = y + h;
    }

    // The X title and labels under the plot, the legend under them.
    const GraphSize sTitleX = measure.MeasureFormula(strTitleX);
    // X labels start below the lowest Y label, which is centred on the corner.
    const int nLabelGapX = std::max(kTickLength + 2, (nLineH + 1) / 2 + 1);
    // Taken from the bottom up: legend, X title, one line of labels and their distance from the
    // plot. With bottom 580, no legend below, a title of 18, lines of 16 and a label distance of
    // 9, the plot ends at 580 - 18 - 6 - 16 - 9 = 531.
    int plotBottom =
        bottom - (nBelowH > 0 ? nBelowH + kGap : 0) - sTitleX.cy - kGap - nLineH - nLabelGapX;
    const bool bFixedX = limX.IsSet();
    // These limits are in axis units, so on a pH axis they are pH values and not lg values.
    if (bFixedX)
        rx.lo = limX.m_dMin, rx.hi = limX.m_dMax;
    NiceTicks tx;
    {
        // The widest label decides how many fit; two rounds settle it.
        int nLabelW = 5 * measure.MeasureText("0").cx;
        for (int nRound = 0; nRound < 2; ++nRound) {
            tx = bFixedX && limX.m_dStep > 0.0
                     ? MakeTicksWithStep(rx.lo, rx.hi, limX.m_dStep, true)
                     : FitTicks(rx.lo, rx.hi, right - left, nLabelW, false, bFixedX);
            const int e = LabelDecade(tx, true);
            int w = 0;
            for (double x : tx.m_aMajor)
                w = std::max(w, measure.MeasureText(Label(x, e, tx.m_nDecimals)).cx);
            if (w <= nLabelW)
                break;
            nLabelW = w;
        }
    }
    // The last X label is centred on the right end: the plot leaves it room.
    if (!bRight && !tx.m_aMajor.empty()) {
        const int e = LabelDecade(tx, true);
        const int nHalf =
            measure.MeasureText(Label(tx.m_aMajor.back(), e, tx.m_nDecimals)).cx / 2 + 1;
        if (right > R.right - M - nHalf) {
            right = R.right - M - nHalf;
            // The plot became narrower, so the ticks are fitted again; ticks from a fixed step do
            // not depend on the width.
            if (!(bFixedX && limX.m_dStep > 0.0))
                tx = FitTicks(rx.lo, rx.hi, right - left, 5 * measure.MeasureText("0").cx, false,
                              bFixedX);
        }
    }
    // Computed again because the ticks may have been replaced since the last round.
    const int nExpX = LabelDecade(tx, true);
    if (nExpX != 0)
        strTitleX =
            strTitleX.substr(0, strTitleX.find(", ")) + DecadeSuffix(nExpX) +
            (strTitleX.find(", ") == std::string::npos ? ""
                                                       : strTitleX.substr(strTitleX.find(", ")));
    // The final Y ticks for the final height; a wider label widens nothing
    // here, so it must fit the margin taken: keep the first set when wider.
    {
        NiceTicks t2 = ticksY(plotBottom - plotTop);
        if (widestY(t2) <= left - M - kTickLength - kGap)
            ty = t2;
    }
    // The decade is added before the unit, which gives the same order as in the X title.
    if (nExpY != 0)
        strTitleY += DecadeSuffix(nExpY);
    if (nKind == GK_SUM && !ay.m_bLog)
        strTitleY = WithUnit(strTitleY, res::TXT_GRAPH_UNIT_MOLAR);

    // The rectangle is at least one pixel in each direction even in a tiny area. It and the limits
    // below must be set before MapY is called for the ticks.
    lay.m_rcPlot = {left, plotTop, std::max(left + 1, right), std::max(plotTop + 1, plotBottom)};
    // The limits come from the ticks and not from the data, so the curves and the labels share one
    // scale.
    lay.m_dXLow = tx.m_dLow, lay.m_dXHigh = tx.m_dHigh;
    lay.m_dYLow = ty.m_dLow, lay.m_dYHigh = ty.m_dHigh;
    const GraphRect& P = lay.m_rcPlot;

    strTitleX = PublicationMarkup(strTitleX);
    strTitleY = PublicationMarkup(strTitleY);
    {
        const GraphSize s = measure.MeasureFormula(strTitleY);
        // Lines the title up with the left edge of the widest Y label, but not beyond the outer
        // margin.
        const int x = std::max(M, P.left - widestY(ty) - kTickLength - kGap);
        lay.m_titleY = {
            strTitleY,
            {x, plotTop - nLineH / 2 - kGap - s.cy, x + s.cx, plotTop - nLineH / 2 - kGap}};
    }
    for (double x : tx.m_aMajor) {
        GraphPubTick t;
        t.m_dValue = x;
        // Tick values are already in axis units, so MapX is not used: it would apply the factor
        // again and turn a pH tick of 7 into -7.
        t.m_dPixel = P.left + (x - tx.m_dLow) * (P.right - P.left) / (tx.m_dHigh - tx.m_dLow);
        t.m_strLabel = Label(x, nExpX, tx.m_nDecimals);
        const GraphSize s = measure.MeasureText(t.m_strLabel);
        const int cx = static_cast<int>(std::lround(t.m_dPixel)) - s.cx / 2;
        t.m_rcLabel = {cx, P.bottom + nLabelGapX, cx + s.cx, P.bottom + nLabelGapX + s.cy};
        lay.m_aTicksX.push_back(t);
    }
    for (double x : tx.m_aMinor)
        lay.m_aMinorX.push_back(P.left +
                                (x - tx.m_dLow) * (P.right - P.left) / (tx.m_dHigh - tx.m_dLow));
    for (double y : ty.m_aMajor) {
        GraphPubTick t;
        t.m_dValue = y;
        // Y has no conversion, so ticks and curves can share MapY.
        t.m_dPixel = lay.MapY(y);
        t.m_strLabel = Label(y, nExpY, ty.m_nDecimals);
        const GraphSize s = measure.MeasureText(t.m_strLabel);
        const int cy = static_cast<int>(std::lround(t.m_dPixel)) - s.cy / 2;
        // Labels end 2 pixels before the outer end of a tick mark.
        const int xr = P.left - kTickLength - 2;
        t.m_rcLabel = {xr - s.cx, cy, xr, cy + s.cy};
        lay.m_aTicksY.push_back(t);
    }
    for (double y : ty.m_aMinor)
        lay.m_aMinorY.push_back(lay.MapY(y));
    {
        const int yTitle = P.bottom + nLabelGapX + nLineH + kGap / 2;
        const GraphSize s = measure.MeasureFormula(strTitleX);
        const int x = std::max(M, (P.left + P.right - s.cx) / 2);
        // The extra pixel leaves room for a last script piece that reaches past its measured
        // width; the legend names and sum terms get the same.
        lay.m_titleX = {strTitleX, {x, yTitle, std::min(R.right - M, x + s.cx) + 1, yTitle + s.cy}};
    }

    if (IsGraphUnchosen(g)) {
        lay.m_strHint = Cp1251(res::TXT_GRAPH_CHOOSE_HINT);
        const int yMid = (P.top + P.bottom) / 2;
        lay.m_rcHint = {P.left, yMid - nLineH, P.right, yMid + nLineH};
    }

    // Legend entries and the sum's formula.
    const int yBelow = lay.m_titleX.m_rc.bottom + kGap;
    if (bRight) {
        const int x = P.right + 2 * kGap;
        int y = P.top;
        for (size_t k = 0; k < aNames.size(); ++k, y += lm.nLine) {
            GraphPubLegendEntry e;
            e.m_curve = lay.m_aCurves[k];
            // Sample line and name are both centred on the middle of the entry's line, so names of
            // different heights stay level with their samples.
            const int ym = y + lm.nLine / 2;
            e.m_sample = {x, ym, x + kSampleLength, ym};
            e.m_name = {aNames[k],
                        {x + kSampleLength + kGap, ym - aNameSize[k].cy / 2,
                         x + kSampleLength + kGap + aNameSize[k].cx + 1,
                         ym - aNameSize[k].cy / 2 + aNameSize[k].cy}};
            lay.m_aLegend.push_back(e);
        }
    } else if (!aNames.empty()) {
        for (size_t k = 0; k < aNames.size(); ++k) {
            const GraphRect& b = aBelow[k];
            GraphPubLegendEntry e;
            // The curve carries the same colour, dash and marker as in the plot, so the sample
            // matches it.
            e.m_curve = lay.m_aCurves[k];
            const int ym = yBelow + b.top + lm.nLine / 2;
            e.m_sample = {b.left, ym, b.left + kSampleLength, ym};
            const int xn = b.left + kSampleLength + kGap;
            e.m_name = {aNames[k],
                        {xn, ym - aNameSize[k].cy / 2, xn + aNameSize[k].cx + 1,
                         ym - aNameSize[k].cy / 2 + aNameSize[k].cy}};
            lay.m_aLegend.push_back(e);
        }
    } else if (!aTerms.empty()) {
        GraphPubLegendEntry e;
        // A sum has a single curve and so a single sample, placed in the room left free before the
        // first term.
        e.m_curve = lay.m_aCurves[0];
        const int ym = yBelow + (aBelow[0].bottom - aBelow[0].top) / 2;
        e.m_sample = {left, ym, left + kSampleLength, ym};
        lay.m_aLegend.push_back(e); // its name is the formula's terms
        for (size_t k = 0; k < aTerms.size(); ++k) {
            GraphRect rc = aBelow[k];
            rc.top += yBelow, rc.bottom += yBelow, rc.right += 1;
            lay.m_aSumTerms.push_back({aTerms[k], rc});
        }
    }
    return lay;
}
