// CGraphics: the settings of a document's three graphs and the series
// computed from its last calculation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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

/// Selection of species 0..119: species j is bit (j mod 4) of word (j div 4);
/// bits 4..31 of a word carry no species. The words are stored in the
/// document file as they are.
///
/// The graph settings cover the first GRAPH_SPECIES species only. A species
/// numbered 120 or above is never selected: Has() is false for it and Set()
/// ignores it, so it is not drawn and does not enter the sum (its weight
/// counts as 0). Nothing outside the 120 entries is ever read or written.
struct SpeciesSet {
    uint32_t m_aWords[30];
    /// All species off (bClear) or all on: fills the 120 bytes with 0x00 or 0xFF.
    void Reset(bool bClear);
    /// False for j outside 0..119.
    bool Has(int j) const;
    /// No effect for j outside 0..119.
    void Set(int j, bool bOn);
};

/// The solid phases drawn in a graph, by their number in the system's
/// CSolidPhases. A solid past the end of m_aOn is not drawn; a number the
/// system no longer has is ignored.
struct SolidSet {
    std::vector<unsigned char> m_aOn; ///< 1 for a solid drawn
    bool Has(int s) const { return s >= 0 && s < static_cast<int>(m_aOn.size()) && m_aOn[s] != 0; }
    /// Grows the set as needed; no effect for a negative s.
    void Set(int s, bool bOn);
    /// Whether any of the first nSolids solids is drawn.
    bool AnyOf(int nSolids) const;
    void Clear() { m_aOn.clear(); }
    /// A solid inserted at number s: the solids from s on move up one, the new one is not drawn.
    void Insert(int s);
    /// Solid s removed: the solids after it move down one.
    void Remove(int s);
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
    /// Species j at point p at j*np+p; after the ns species, solid s of the
    /// system at (ns+s)*np+p: its lg amount (negated with the pX option), NaN
    /// where it is absent.
    double* m_pY = nullptr;
    double* m_pX = nullptr;
    bool m_bXValid = false;
    bool m_bYValid = false;
    uint32_t m_nGraphFlags = GF_LEGEND;
    SpeciesSet m_Selected;
    SolidSet m_SelectedSolids;
    GraphAxis m_AxisX;
    GraphAxis m_AxisY; ///< m_bLog: negative logarithm (pX)
};

struct FractionGraph {
    /// As in LogGraph; a solid's row holds the share of the total component
    /// it holds, weighted like the species (NaN where that cannot be shown).
    double* m_pY = nullptr;
    double* m_pX = nullptr;
    int32_t m_nTotalComponent = 0;
    int32_t m_nCoefComponent = 0;
    bool m_bXValid = false;
    bool m_bYValid = false;
    uint32_t m_nGraphFlags = GF_LEGEND;
    SpeciesSet m_Selected;
    SolidSet m_SelectedSolids;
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
    double m_aCoef[GRAPH_SPECIES] = {}; ///< weights of species 0..119; species 120+ weigh 0
    GraphAxis m_AxisX;
    GraphAxis m_AxisY;
};

class CGraphics;

/// What the painters, the layout and the text export read of one graph kind,
/// whichever of the three structures holds it.
struct GraphKindView {
    const double* pX;
    const double* pY; ///< species j at point p at j*np+p; the sum: index p
    const GraphAxis* pAxisX;
    const GraphAxis* pAxisY;
    bool bXValid, bYValid;
    uint32_t nFlags; ///< m_nGraphFlags
    const SpeciesSet* pSelected;
    const SolidSet* pSolids = nullptr; ///< null for the sum, which holds no solids
};

/// The view of kind nKind (GK_LOG, GK_FRACTION; any other value: the sum).
GraphKindView GetKindView(const CGraphics& graphics, uint32_t nKind);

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
    /// Grows the six series buffers to the counts of m_pSystem (no-op without
    /// a system). Buffers never shrink; their contents are not kept.
    void AllocSeries();
    /// Frees the series buffers and shows the logarithmic graph again; every
    /// other setting stays.
    void FreeSeries();
    /// Exchanges the series buffers, their capacities and valid flags with
    /// other; the settings and the system pointers stay.
    void SwapSeries(CGraphics& other);
    /// Copies every setting of src (kind, colours, flags, selections of species
    /// and solids, axes, components, coefficients); not the system, the series
    /// or their valid flags.
    void CopySettings(const CGraphics& src);
    /// Keeps the solids the graphs draw with their solids when solid s is
    /// inserted into or removed from the system.
    void InsertSolid(int s);
    void RemoveSolid(int s);

    // Series computation (GraphSeries.cpp).
    /// Marks every series not valid, as after results that were not drawn.
    void InvalidateSeries();
    void RecalcY(uint32_t nMask);
    void RecalcX(uint32_t nMask);

    // Grow-only capacities of the series buffers, in doubles.
    size_t m_nCapLogY = 0, m_nCapLogX = 0;
    size_t m_nCapFracY = 0, m_nCapFracX = 0;
    size_t m_nCapSumY = 0, m_nCapSumX = 0;
};
