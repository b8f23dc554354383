// CGraphics: the settings of a document's three graphs and the series
// computed from its last calculation.
#pragma once

#include <cstddef>
#include <cstdint>

class CSystem;

typedef uint32_t COLORREF; ///< 0x00BBGGRR

constexpr int GRAPH_COLORS = 64;
constexpr int GRAPH_SPECIES = 120; ///< species covered by the graph settings

// Graph kinds (low 3 bits of m_nKind); mask bit of kind k is 1 << k.
constexpr uint32_t GK_LOG = 0;
constexpr uint32_t GK_FRACTION = 1;
constexpr uint32_t GK_SUM = 2;

// m_nGraphFlags bits.
constexpr uint32_t GF_LEGEND = 1;
constexpr uint32_t GF_STOICH = 2;

// X quantities.
constexpr uint32_t XK_TOTAL = 0;
constexpr uint32_t XK_CONC = 1;
constexpr uint32_t XK_RATIO = 2;
constexpr uint32_t XK_POINT = 3;
constexpr uint32_t XK_VOLUME = 4;

/// Selection of species 0..119: species j is bit (j mod 4) of word (j div 4).
struct SpeciesSet {
    uint32_t m_aWords[30];
    void Reset(bool bClear);
    bool Has(int j) const;
    void Set(int j, bool bOn);
};

struct GraphAxis {
    // Settings.
    uint32_t m_nXKind = XK_TOTAL;
    int32_t m_nI = 0;
    int32_t m_nK = 0;
    bool m_bLog = false;
    // Computed by the series computation, never edited.
    double m_dMax = 10.0;
    double m_dMin = 0.0;
    double m_dStep = 1.0;
    int32_t m_nExp = 0;
    int32_t m_nDecimals = 0;
};

struct LogGraph {
    double* m_pY = nullptr; ///< species j at point p at j*np+p
    double* m_pX = nullptr;
    bool m_bXValid = false;
    bool m_bYValid = false;
    uint32_t m_nGraphFlags = GF_LEGEND;
    SpeciesSet m_Selected;
    GraphAxis m_AxisX;
    GraphAxis m_AxisY; ///< m_bLog: negative logarithm (pX)
};

struct FractionGraph {
    double* m_pY = nullptr;
    double* m_pX = nullptr;
    int32_t m_nTotalComponent = 0;
    int32_t m_nCoefComponent = 0;
    bool m_bXValid = false;
    bool m_bYValid = false;
    uint32_t m_nGraphFlags = GF_LEGEND;
    SpeciesSet m_Selected;
    GraphAxis m_AxisX;
    GraphAxis m_AxisY;
};

struct SumGraph {
    double* m_pY = nullptr; ///< index p
    double* m_pX = nullptr;
    bool m_bXValid = false;
    bool m_bYValid = false;
    uint32_t m_nGraphFlags = GF_LEGEND;
    SpeciesSet m_Selected;
    double m_aCoef[GRAPH_SPECIES] = {};
    GraphAxis m_AxisX;
    GraphAxis m_AxisY;
};

class CGraphics {
public:
    CGraphics();
    virtual ~CGraphics();
    CGraphics(const CGraphics&) = delete;
    CGraphics& operator=(const CGraphics&) = delete;

    CSystem* m_pSystem = nullptr;
    uint32_t m_nKind = GK_LOG;
    COLORREF m_aColors[GRAPH_COLORS];
    LogGraph m_Log;
    FractionGraph m_Frac;
    SumGraph m_Sum;

    static const COLORREF s_aDefaultColors[GRAPH_COLORS];

    uint32_t GetKind() const { return m_nKind & 7u; }
    void SetKind(uint32_t nKind) { m_nKind = (m_nKind & ~7u) | (nKind & 7u); }
    void AllocSeries();
    void FreeSeries();

    // Series computation (GraphSeries.cpp).
    void RecalcY(uint32_t nMask);
    void RecalcX(uint32_t nMask);

    // Grow-only capacities of the series buffers, in doubles.
    size_t m_nCapLogY = 0, m_nCapLogX = 0;
    size_t m_nCapFracY = 0, m_nCapFracX = 0;
    size_t m_nCapSumY = 0, m_nCapSumX = 0;
};
