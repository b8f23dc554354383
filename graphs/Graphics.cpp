/*
 * Manages the storage behind the three graphs and the settings that choose what they show.
 * AllocSeries sizes the buffers from the attached system, and the series must be computed again
 * afterwards because growing drops the old values. Each buffer pointer is paired with a capacity,
 * and the two have to change together in every operation. SwapSeries moves computed data between
 * objects while CopySettings moves the choices, so neither does the other's work. Readers get at
 * one kind through GetKindView.
 */
#include "graphs/Graphics.h"

#include "model/System.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

// PublicationColor compares stored colours with this table to recognise defaults, so changing an
// entry makes documents that hold the old value look customised. Colours repeat: entries 32 to 37
// equal entries 0 to 5.
const COLORREF CGraphics::s_aDefaultColors[GRAPH_COLORS] = {
    0xFF0000, 0x00FF00, 0x0000FF, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x000000, 0xF0F0F0,
    0x800000, 0x008000, 0x000080, 0x800080, 0x808000, 0x008080, 0x101010, 0xE0E0E0,
    0xC00000, 0x00C000, 0x0000C0, 0xC000C0, 0xC0C000, 0x00C0C0, 0x202020, 0xD0D0D0,
    0x400000, 0x004000, 0x000040, 0x400040, 0x404000, 0x004040, 0x303030, 0xC0C0C0,
    0xFF0000, 0x00FF00, 0x0000FF, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x404040, 0xB0B0B0,
    0x800000, 0x008000, 0x000080, 0x800080, 0x808000, 0x008080, 0x505050, 0xA0A0A0,
    0xC00000, 0x00C000, 0x0000C0, 0xC000C0, 0xC0C000, 0x00C0C0, 0x606060, 0x909090,
    0x400000, 0x004000, 0x000040, 0x400040, 0x404000, 0x004040, 0x707070, 0x808080,
};

// ---- SpeciesSet ----

void SpeciesSet::Reset(bool bClear) {
    // The 0xFF fill also sets bits 4..31 of each word, which Has never looks at.
    std::memset(m_aWords, bClear ? 0x00 : 0xFF, sizeof m_aWords);
}

bool SpeciesSet::Has(int j) const {
    if (j < 0 || j >= GRAPH_SPECIES)
        return false;
    // Species 13 is bit 1 of word 3.
    return (m_aWords[j / 4] >> (j % 4)) & 1u;
}

void SpeciesSet::Set(int j, bool bOn) {
    if (j < 0 || j >= GRAPH_SPECIES)
        return;
    // Only this one bit changes; the rest of the word, including the bits that carry no species,
    // stays as loaded.
    const uint32_t nBit = 1u << (j % 4);
    if (bOn)
        m_aWords[j / 4] |= nBit;
    else
        m_aWords[j / 4] &= ~nBit;
}

// ---- SolidSet ----

void SolidSet::Set(int s, bool bOn) {
    if (s < 0)
        return;
    // A solid past the end already counts as not drawn, so switching it off needs no growth.
    // Switching on solid 5 in an empty set makes six entries, with 0 to 4 off.
    if (s >= static_cast<int>(m_aOn.size())) {
        if (!bOn)
            return;
        m_aOn.resize(static_cast<size_t>(s) + 1, 0);
    }
    m_aOn[static_cast<size_t>(s)] = bOn ? 1 : 0;
}

bool SolidSet::AnyOf(int nSolids) const {
    // Has checks the bounds, so nSolids may be larger than the stored set.
    for (int s = 0; s < nSolids; ++s)
        if (Has(s))
            return true;
    return false;
}

// Inserting at 1 turns {1,0,1} into {1,0,0,1}. At or past the end nothing has to move, and the new
// solid is not drawn anyway.
void SolidSet::Insert(int s) {
    if (s >= 0 && s < static_cast<int>(m_aOn.size()))
        m_aOn.insert(m_aOn.begin() + s, 0);
}

void SolidSet::Remove(int s) {
    if (s >= 0 && s < static_cast<int>(m_aOn.size()))
        m_aOn.erase(m_aOn.begin() + s);
}

// ---- CGraphics ----

namespace {

// Grows a series buffer to nNeed doubles; never shrinks. Contents are not
// kept: a series is recomputed whole before it is read.
void GrowSeries(double*& p, size_t& nCap, size_t nNeed) {
    if (p != nullptr && nNeed <= nCap)
        return;
    // At least one element is requested, because calloc may return null for a size of zero and
    // that would be taken for a failure.
    const size_t nAlloc = nNeed == 0 ? 1 : nNeed;
    void* pNew = std::calloc(nAlloc, sizeof(double));
    if (pNew == nullptr)
        throw std::bad_alloc();
    // The old block is released only once the new one exists, so a bad_alloc leaves the pointer
    // and its capacity as they were.
    std::free(p);
    p = static_cast<double*>(pNew);
    nCap = nAlloc;
}

void FreeBuffer(double*& p, size_t& nCap) {
    std::free(p);
    p = nullptr;
    nCap = 0;
}

} // namespace

// The selections and colours have no initialisers of their own in the class, so they are filled
// here. A new object draws no species until some are selected.
CGraphics::CGraphics() {
    std::memcpy(m_aColors, s_aDefaultColors, sizeof m_aColors);
    m_Log.m_Selected.Reset(true);
    m_Frac.m_Selected.Reset(true);
    m_Sum.m_Selected.Reset(true);
}

CGraphics::~CGraphics() {
    FreeSeries();
}

void CGraphics::AllocSeries() {
    if (m_pSystem == nullptr)
        return;
    // Negative counts become 0 before the conversion; as size_t they would turn into enormous
    // sizes.
    const size_t ns = m_pSystem->m_nSpecies > 0 ? static_cast<size_t>(m_pSystem->m_nSpecies) : 0;
    const size_t np = m_pSystem->m_nPoints > 0 ? static_cast<size_t>(m_pSystem->m_nPoints) : 0;
    // The solids' rows follow the species' in the log and fraction kinds.
    const int nSolids = m_pSystem->m_Solids.m_nSolids;
    // With 12 species, 3 solids and 50 points, the log and fraction Y buffers need 15 * 50 = 750
    // doubles each, the sum's only 50.
    const size_t nRows = ns + (nSolids > 0 ? static_cast<size_t>(nSolids) : 0);
    GrowSeries(m_Log.m_pY, m_nCapLogY, nRows * np);
    GrowSeries(m_Log.m_pX, m_nCapLogX, np);
    GrowSeries(m_Frac.m_pY, m_nCapFracY, nRows * np);
    GrowSeries(m_Frac.m_pX, m_nCapFracX, np);
    GrowSeries(m_Sum.m_pY, m_nCapSumY, np);
    GrowSeries(m_Sum.m_pX, m_nCapSumX, np);
}

void CGraphics::FreeSeries() {
    FreeBuffer(m_Log.m_pY, m_nCapLogY);
    FreeBuffer(m_Log.m_pX, m_nCapLogX);
    FreeBuffer(m_Frac.m_pY, m_nCapFracY);
    FreeBuffer(m_Frac.m_pX, m_nCapFracX);
    FreeBuffer(m_Sum.m_pY, m_nCapSumY);
    FreeBuffer(m_Sum.m_pX, m_nCapSumX);
    m_nKind = GK_LOG;
}

namespace {

// A template because the three graph structures are unrelated types that share these field names.
// The valid flags travel with the buffers they describe.
template <class G> void SwapOneSeries(G& a, G& b) {
    using std::swap;
    swap(a.m_pY, b.m_pY);
    swap(a.m_pX, b.m_pX);
    swap(a.m_bXValid, b.m_bXValid);
    swap(a.m_bYValid, b.m_bYValid);
}

} // namespace

void CGraphics::SwapSeries(CGraphics& other) {
    using std::swap;
    SwapOneSeries(m_Log, other.m_Log);
    SwapOneSeries(m_Frac, other.m_Frac);
    SwapOneSeries(m_Sum, other.m_Sum);
    // The capacities must follow their pointers: a small buffer left with a large capacity would
    // pass the check in GrowSeries and then be written past its end.
    swap(m_nCapLogY, other.m_nCapLogY);
    swap(m_nCapLogX, other.m_nCapLogX);
    swap(m_nCapFracY, other.m_nCapFracY);
    swap(m_nCapFracX, other.m_nCapFracX);
    swap(m_nCapSumY, other.m_nCapSumY);
    swap(m_nCapSumX, other.m_nCapSumX);
}

// The view owns nothing. Its pX and pY are copies of the pointers, so a view taken before
// AllocSeries, FreeSeries or SwapSeries may point at freed or exchanged buffers and must be taken
// again. The initialisers are positional and depend on the member order of GraphKindView.
GraphKindView GetKindView(const CGraphics& g, uint32_t nKind) {
    switch (nKind) {
    case GK_LOG:
        return {g.m_Log.m_pX,          g.m_Log.m_pY,        &g.m_Log.m_AxisX,
                &g.m_Log.m_AxisY,      g.m_Log.m_bXValid,   g.m_Log.m_bYValid,
                g.m_Log.m_nGraphFlags, &g.m_Log.m_Selected, &g.m_Log.m_SelectedSolids};
    case GK_FRACTION:
        return {g.m_Frac.m_pX,          g.m_Frac.m_pY,        &g.m_Frac.m_AxisX,
                &g.m_Frac.m_AxisY,      g.m_Frac.m_bXValid,   g.m_Frac.m_bYValid,
                g.m_Frac.m_nGraphFlags, &g.m_Frac.m_Selected, &g.m_Frac.m_SelectedSolids};
    default:
        return {g.m_Sum.m_pX,      g.m_Sum.m_pY,      &g.m_Sum.m_AxisX,      &g.m_Sum.m_AxisY,
                g.m_Sum.m_bXValid, g.m_Sum.m_bYValid, g.m_Sum.m_nGraphFlags, &g.m_Sum.m_Selected};
    }
}

// Call once for each solid inserted into the system; a missed or doubled call leaves the selection
// marking the wrong solids.
void CGraphics::InsertSolid(int s) {
    m_Log.m_SelectedSolids.Insert(s);
    m_Frac.m_SelectedSolids.Insert(s);
}

void CGraphics::RemoveSolid(int s) {
    m_Log.m_SelectedSolids.Remove(s);
    m_Frac.m_SelectedSolids.Remove(s);
}

void CGraphics::CopySettings(const CGraphics& src) {
    // Copying onto itself would hand memcpy overlapping ranges, which is undefined.
    if (&src == this)
        return;
    m_nKind = src.m_nKind;
    std::memcpy(m_aColors, src.m_aColors, sizeof m_aColors);

    m_Log.m_nGraphFlags = src.m_Log.m_nGraphFlags;
    m_Log.m_Selected = src.m_Log.m_Selected;
    m_Log.m_SelectedSolids = src.m_Log.m_SelectedSolids;
    // Whole axes are assigned, so the computed ends, step and decimals come along with the
    // settings although the series do not.
    m_Log.m_AxisX = src.m_Log.m_AxisX;
    m_Log.m_AxisY = src.m_Log.m_AxisY;

    m_Frac.m_nTotalComponent = src.m_Frac.m_nTotalComponent;
    m_Frac.m_nCoefComponent = src.m_Frac.m_nCoefComponent;
    m_Frac.m_nGraphFlags = src.m_Frac.m_nGraphFlags;
    m_Frac.m_Selected = src.m_Frac.m_Selected;
    m_Frac.m_SelectedSolids = src.m_Frac.m_SelectedSolids;
    m_Frac.m_AxisX = src.m_Frac.m_AxisX;
    m_Frac.m_AxisY = src.m_Frac.m_AxisY;

    m_Sum.m_nGraphFlags = src.m_Sum.m_nGraphFlags;
    m_Sum.m_Selected = src.m_Sum.m_Selected;
    std::memcpy(m_Sum.m_aCoef, src.m_Sum.m_aCoef, sizeof m_Sum.m_aCoef);
    m_Sum.m_AxisX = src.m_Sum.m_AxisX;
    m_Sum.m_AxisY = src.m_Sum.m_AxisY;
}
