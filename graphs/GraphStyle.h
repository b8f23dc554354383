// The look of a graph: the classic drawing of the program, or the
// publication style for papers and reports (anti-aliased, markers, a palette
// for white paper, the legend and every text outside the data). The style is
// a setting of the program's profile, never of the document.
#pragma once

#include "graphs/Graphics.h"

#include <cstddef>
#include <string>

constexpr uint32_t GS_CLASSIC = 0;
constexpr uint32_t GS_PUBLICATION = 1;

/// Curves drawn with markers at the plan points when there are no more
/// points than this (more would merge into a thick line).
constexpr int GRAPH_MARKER_POINTS = 60;

/// Limits of an axis set by the user, in the values the axis shows (pH,
/// millilitres): used unless m_bAuto or the ends are unusable. A step of 0
/// leaves the ticks to the nice-number rule.
struct GraphAxisLimits {
    bool m_bAuto = true;
    double m_dMin = 0.0;
    double m_dMax = 1.0;
    double m_dStep = 0.0;

    bool IsSet() const;
};

struct GraphStyle {
    uint32_t m_nStyle = GS_PUBLICATION;
    bool m_bGrid = false;   ///< grid lines at the major ticks
    bool m_bMarkers = true; ///< markers at the plan points (up to GRAPH_MARKER_POINTS of them)
    bool m_bTitle = false;  ///< the system's title as a line above the graph
    bool m_bPH =
        true; ///< a logarithmic X of a concentration read as p (-lg), increasing to the right
    std::string m_strDate; ///< cp1251; written after the title when not empty (print)
    /// Per graph kind (GK_LOG..GK_SUM): the X axis [k][0] and the Y axis [k][1].
    GraphAxisLimits m_aLimits[3][2];

    bool IsClassic() const { return m_nStyle != GS_PUBLICATION; }
};

/// The classic drawing, exactly as the program has always drawn it.
inline GraphStyle ClassicGraphStyle() {
    GraphStyle s;
    s.m_nStyle = GS_CLASSIC;
    return s;
}

/// Colours of the publication palette, distinct from each other on white
/// paper and for colour-blind readers; none near white or pale yellow.
constexpr size_t PUBLICATION_COLORS = 16;
extern const COLORREF g_aPublicationColors[PUBLICATION_COLORS];

/// The colour of the k-th selected curve in the publication style: a colour
/// the user stored (any that differs from the program's default table) is
/// kept; a default one is replaced by the palette.
COLORREF PublicationColor(const CGraphics& graphics, size_t k);

/// Dash pattern of the k-th curve: solid for the first round of the palette,
/// then dashed, dotted, dash-dotted, so that a repeated colour still differs.
int PublicationDash(size_t k);

/// Marker shape of the k-th curve: one of GRAPH_MARKER_SHAPES shapes.
constexpr int GRAPH_MARKER_SHAPES = 6;
int PublicationMarker(size_t k);

/// CIE L* (0 black .. 100 white) of an sRGB colour.
double ColorLightness(COLORREF clr);
/// CIE 1976 colour difference (Euclidean distance in L*a*b*).
double ColorDistance(COLORREF a, COLORREF b);
