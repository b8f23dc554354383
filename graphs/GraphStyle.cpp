#include "graphs/GraphStyle.h"

#include <cmath>

// Okabe-Ito and Tol colours with a few darker companions, in an order that
// puts the most distinct first (0x00BBGGRR).
const COLORREF g_aPublicationColors[PUBLICATION_COLORS] = {
    0xB27200, // blue
    0x005ED5, // vermillion
    0x739E00, // bluish green
    0xA779CC, // reddish purple
    0x000000, // black
    0x009FE6, // orange
    0x882233, // indigo
    0xE9B456, // sky blue
    0x552288, // wine
    0x006B3D, // dark green
    0x339999, // olive
    0x9944AA, // purple
    0xA5A500, // teal
    0x001166, // brown
    0x6655BB, // rose
    0x888888, // grey
};

bool GraphAxisLimits::IsSet() const {
    return !m_bAuto && std::isfinite(m_dMin) && std::isfinite(m_dMax) && m_dMin < m_dMax &&
           std::isfinite(m_dStep) && m_dStep >= 0.0;
}

COLORREF PublicationColor(const CGraphics& g, size_t k) {
    const size_t i = k % GRAPH_COLORS;
    if (g.m_aColors[i] != CGraphics::s_aDefaultColors[i])
        return g.m_aColors[i];
    return g_aPublicationColors[k % PUBLICATION_COLORS];
}

int PublicationDash(size_t k) {
    return static_cast<int>((k / PUBLICATION_COLORS) % 4);
}

int PublicationMarker(size_t k) {
    return static_cast<int>(k % GRAPH_MARKER_SHAPES);
}

namespace {

struct Lab {
    double L, a, b;
};

double Linear(unsigned c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double LabF(double t) {
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
}

// sRGB (D65) to CIE L*a*b*.
Lab ToLab(COLORREF clr) {
    const double r = Linear(clr & 0xFF), g = Linear((clr >> 8) & 0xFF),
                 b = Linear((clr >> 16) & 0xFF);
    const double X = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double Y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double Z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const double fx = LabF(X), fy = LabF(Y), fz = LabF(Z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

} // namespace

double ColorLightness(COLORREF clr) {
    return ToLab(clr).L;
}

double ColorDistance(COLORREF a, COLORREF b) {
    const Lab p = ToLab(a), q = ToLab(b);
    return std::sqrt((p.L - q.L) * (p.L - q.L) + (p.a - q.a) * (p.a - q.a) +
                     (p.b - q.b) * (p.b - q.b));
}
