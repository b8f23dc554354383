// Where every part of a graph goes: the pure layout of a plot of the
// current kind in a width x height pixel area, computed from the series and
// from text sizes supplied by the caller. The painter only carries it out,
// so the same layout serves the screen, bitmaps and vector files.
#pragma once

#include "graphs/Graphics.h"

#include <string>
#include <vector>

struct GraphSize {
    int cx = 0;
    int cy = 0;
};

/// A rectangle in device pixels; right and bottom are exclusive.
struct GraphRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

/// Text sizes in the graph's normal font (and, for formulas, its script font).
class IGraphMeasure {
public:
    virtual ~IGraphMeasure() = default;
    /// Size of a plain text drawn as one line.
    virtual GraphSize MeasureText(const std::string& strText) const = 0;
    /// Size of a marked-up text as the formula renderer draws it.
    virtual GraphSize MeasureFormula(const std::string& strText) const = 0;
};

/// A plain text whose top-left corner is at (x, y).
struct GraphLabel {
    std::string m_strText;
    int m_x = 0;
    int m_y = 0;
};

/// A marked-up text drawn from the top-left of m_rc, stopping at m_rc.right.
struct GraphFormula {
    std::string m_strText;
    GraphRect m_rc;
};

/// A legend entry: a filled box in the curve's colour carrying the name.
struct GraphLegendBox {
    GraphRect m_rcBox;
    GraphFormula m_name;
    COLORREF m_clr = 0;
    bool m_bWhiteText = false; ///< the box is too dark for black text
};

/// A line from (x1, y1) to (x2, y2).
struct GraphLine {
    int m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
};

/// A multi-line message, each line centred between m_rc.left and m_rc.right,
/// the first line's top at m_rc.top.
struct GraphMessage {
    unsigned m_nStringId = 0;
    GraphRect m_rc;
};

struct GraphCurve {
    int m_nSpecies = -1; ///< row of the Y buffer: species j, ns + solid s; -1 for the sum
    COLORREF m_clr = 0;
    bool m_bSolid = false; ///< a solid phase: a NaN point breaks the curve in every kind
};

struct GraphLayout {
    GraphRect m_rcClient;
    /// Drawn instead of a graph; when any is present nothing else is drawn.
    std::vector<GraphMessage> m_aMessages;
    bool m_bGraph = false; ///< a graph of kind m_nKind is to be drawn
    uint32_t m_nKind = GK_LOG;

    // Axes and the mapping of values to pixels.
    int m_nLeft = 0;   ///< x of the Y axis
    int m_nBottom = 0; ///< distance of the X axis above the bottom edge
    int m_nRightMargin = 0;
    int m_nLabelHeight = 0;
    double m_dXMin = 0, m_dYMin = 0, m_dScaleX = 0, m_dScaleY = 0;

    GraphFormula m_titleX;
    bool m_bPlainTitleY = false; ///< the Y title is plain text (log kind)
    GraphLabel m_titleYPlain;
    GraphFormula m_titleY;
    int m_nLegendX = 0, m_nLegendY = 0, m_nLegendLine = 0;
    std::vector<GraphLegendBox> m_aLegend; ///< log and fraction kinds
    std::vector<GraphFormula> m_aSumTerms; ///< formula of the sum
    std::vector<GraphCurve> m_aCurves;
    bool m_bNaNGaps = false; ///< a NaN point breaks the curve (log kind)
    std::vector<GraphLabel> m_aLabelsX, m_aLabelsY;
    std::vector<GraphLine> m_aTicks;
    GraphLine m_axisY, m_axisX;
    /// Over an empty frame of a graph nothing was chosen for: how to choose
    /// (cp1251, lines split at '\n', each centred in m_rcHint); empty otherwise.
    std::string m_strHint;
    GraphRect m_rcHint;

    int MapX(double x) const;
    int MapY(double y) const;
};

/// Values x0, x0 + step, ... while <= x1, as the axes place ticks; ends early
/// when adding the step no longer advances and after a few thousand values,
/// so that no axis can produce an endless list.
std::vector<double> TickValues(double x0, double x1, double dStep);

/// True when tick x is at the left end xMin of the X axis (its tick line is
/// left out there; the label is kept).
bool IsOriginTick(double x, double xMin);

/// The first nChars characters of a species name, as a legend box shows it.
std::string LegendName(const char* pszName, size_t nChars = 15);

/// Luminance test of a legend box colour: true when the text must be white.
bool NeedsWhiteText(COLORREF clr);

/// Lays out the graph of graphics' current kind in a nWidth x nHeight area.
GraphLayout LayoutGraph(const CGraphics& graphics, int nWidth, int nHeight,
                        const IGraphMeasure& measure);
