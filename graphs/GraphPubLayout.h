// The layout of a graph in the publication style: every text (title line,
// axis titles, tick labels, legend) in a rectangle of its own outside the
// data rectangle, ticks by the nice-number rule, curves with colour, dash
// and marker. Pure, like the classic layout: the painter only carries it out.
#pragma once

#include "graphs/GraphLayout.h"
#include "graphs/GraphStyle.h"

#include <string>
#include <vector>

struct GraphPubTick {
    double m_dValue = 0; ///< shown value (after the axis' reading, e.g. pH)
    double m_dPixel = 0; ///< x of an X tick, y of a Y tick
    std::string m_strLabel;
    GraphRect m_rcLabel;
};

struct GraphPubCurve {
    int m_nSpecies = -1; ///< row of the Y buffer: species j, ns + solid s; -1 for the sum
    COLORREF m_clr = 0;
    int m_nDash = 0;   ///< PublicationDash
    int m_nMarker = 0; ///< PublicationMarker
};

/// A legend entry: a line sample (with its marker) and the name after it.
struct GraphPubLegendEntry {
    GraphPubCurve m_curve;
    GraphLine m_sample;
    GraphFormula m_name;
};

struct GraphPubLayout {
    GraphRect m_rcClient;
    std::vector<GraphMessage> m_aMessages; ///< drawn instead of a graph
    bool m_bGraph = false;
    uint32_t m_nKind = GK_LOG;

    GraphRect m_rcPlot;   ///< the data rectangle; curves are clipped to it
    GraphFormula m_title; ///< the title line; empty text when off
    GraphFormula m_titleX, m_titleY;
    std::vector<GraphPubTick> m_aTicksX, m_aTicksY;
    std::vector<double> m_aMinorX, m_aMinorY; ///< pixels
    bool m_bGrid = false;
    std::vector<GraphPubLegendEntry> m_aLegend;
    std::vector<GraphFormula> m_aSumTerms; ///< the formula of the sum, after its sample
    std::vector<GraphPubCurve> m_aCurves;
    bool m_bMarkers = false;
    /// When the kind's series stopped at a value it cannot show, the values
    /// with gaps the curves are drawn from instead; empty otherwise.
    std::vector<double> m_aGapY;
    /// Over the plot of a graph nothing was chosen for: how to choose
    /// (cp1251, lines split at '\n', each centred in m_rcHint); empty otherwise.
    std::string m_strHint;
    GraphRect m_rcHint;

    /// The Y values the curves are drawn from.
    const double* SeriesY(const CGraphics& graphics) const;

    // Reading of the X series: shown x = m_dXFactor * x + m_dXOffset.
    double m_dXFactor = 1.0, m_dXOffset = 0.0;
    double m_dXLow = 0, m_dXHigh = 1, m_dYLow = 0, m_dYHigh = 1; ///< axis ends, shown values

    /// Pixel of a value of the X series (before its reading) and of a Y value.
    double MapX(double xSeries) const;
    double MapY(double y) const;
    /// Every rectangle that holds text, for checks that nothing covers the data.
    std::vector<GraphRect> TextRects() const;
};

/// Lays out the graph of graphics' current kind in the publication style.
GraphPubLayout LayoutPublication(const CGraphics& graphics, const GraphStyle& style, int nWidth,
                                 int nHeight, const IGraphMeasure& measure);

/// The title of the X axis in the publication style (cp1251 markup), and
/// the reading it applies to the series.
std::string PublicationTitleX(const CGraphics& graphics, const GraphStyle& style,
                              const GraphAxis& axisX, double& dFactor, double& dOffset);

/// A name's markup as the publication style draws it: the minus of a charge
/// (a hyphen in the name) becomes a dash wide enough to read in the script
/// font.
std::string PublicationMarkup(const std::string& strMarkup);
