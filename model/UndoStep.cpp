/*
 * Records parts of a system and its graph settings before a change, and later exchanges them with
 * the live document. The Add methods copy array slices, scalars, solids or a whole system into the
 * step; Apply swaps each record that is present, so the step then holds the state it replaced and
 * can be applied again in the other direction. CountBytes refreshes the cached size after each of
 * these, which is what the undo stack budgets with.
 */
#include "model/UndoStep.h"

#include "graphs/Graphics.h"
#include "model/System.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {

// The first element of array n of sys and the bytes of one element.
uint8_t* ArrayOf(CSystem& sys, EUndoArray n, size_t& nElement) {
    // Holds for all arrays but the names and the title, which set their own size below.
    nElement = sizeof(double);
    switch (n) {
    case UA_LNK:
        return reinterpret_cast<uint8_t*>(sys.m_pLnK);
    case UA_MATRIX:
        return reinterpret_cast<uint8_t*>(sys.m_pMatrix);
    case UA_PLAN:
        return reinterpret_cast<uint8_t*>(sys.m_pPlan);
    case UA_VOLUMES:
        return reinterpret_cast<uint8_t*>(sys.m_pVolumes);
    case UA_PX:
        return reinterpret_cast<uint8_t*>(sys.m_pPX);
    case UA_CHARGES:
        return reinterpret_cast<uint8_t*>(sys.m_pCharges);
    case UA_TITRANT_AMOUNT:
        return reinterpret_cast<uint8_t*>(sys.m_pTitrantAmount);
    case UA_INITIAL_CONC:
        return reinterpret_cast<uint8_t*>(sys.m_pInitialConc);
    case UA_NAMES:
        nElement = NAME_LEN;
        return reinterpret_cast<uint8_t*>(sys.m_pNames);
    case UA_TITLE:
        nElement = TITLE_LEN;
        return reinterpret_cast<uint8_t*>(sys.m_szTitle);
    }
    // A new enumerator needs its own case above: AddSpan and Apply use the pointer without testing
    // it.
    return nullptr;
}

template <class T> void CopyArray(T* pDst, const T* pSrc, size_t n) {
    // memcpy needs valid pointers even for zero bytes, and an empty system may have none.
    if (n != 0)
        std::memcpy(pDst, pSrc, n * sizeof(T));
}

size_t Count(int n) {
    // A negative count cast directly would become a huge size; here -1 gives 0.
    return n < 0 ? 0 : static_cast<size_t>(n);
}

// Everything a document file holds of src, and its results when bResults, into
// dst, a system of its own. Throws std::bad_alloc.
void CopySystemData(const CSystem& src, CSystem& dst, bool bResults) {
    dst.Clear();
    const size_t nc = Count(src.m_nComponents), ns = Count(src.m_nSpecies),
                 np = Count(src.m_nPoints);
    dst.EnsureSpecies(src.m_nSpecies);
    dst.EnsureMatrix(src.m_nComponents, src.m_nSpecies);
    dst.EnsurePlan(src.m_nComponents, src.m_nPoints);
    dst.EnsurePoints(src.m_nPoints);
    // Without results the copy gets no concentration table, so Apply has to provide one before it
    // swaps such a snapshot in.
    if (bResults) {
        dst.EnsureConc(src.m_nSpecies, src.m_nPoints);
        CopyArray(dst.m_pConc, src.m_pConc, np * ns);
    }
    dst.m_nComponents = src.m_nComponents;
    dst.m_nSpecies = src.m_nSpecies;
    dst.m_nPoints = src.m_nPoints;
    dst.m_nFlags = src.m_nFlags;
    std::memcpy(dst.m_szTitle, src.m_szTitle, TITLE_LEN);
    CopyArray(dst.m_pNames, src.m_pNames, ns * NAME_LEN);
    CopyArray(dst.m_pLnK, src.m_pLnK, ns);
    CopyArray(dst.m_pCharges, src.m_pCharges, ns);
    CopyArray(dst.m_pMatrix, src.m_pMatrix, ns * nc);
    CopyArray(dst.m_pPlan, src.m_pPlan, np * nc);
    CopyArray(dst.m_pVolumes, src.m_pVolumes, np);
    CopyArray(dst.m_pPX, src.m_pPX, np);
    CopyArray(dst.m_pTitrantAmount, src.m_pTitrantAmount, nc);
    CopyArray(dst.m_pInitialConc, src.m_pInitialConc, nc);
    dst.m_Solids = src.m_Solids;
    // The assignment above copied the solids whole, so their results are removed separately.
    if (!bResults)
        dst.m_Solids.ClearResults(0);
    // The scalars travel through a temporary: Take reads them from src, and the swap puts them
    // into dst while dst's old values are discarded with the temporary.
    CUndoSettings settings;
    settings.Take(src);
    settings.SwapWith(dst);
}

size_t SolidsBytes(const CSolidPhases& sol) {
    return sol.m_aNames.size() +
           sizeof(double) * (sol.m_aMatrix.size() + sol.m_aLnK.size() + sol.m_aAmount.size() +
                             sol.m_aSI.size()) +
           sol.m_aPresent.size();
}

size_t SystemBytes(const CSystem& s) {
    // Counts capacities rather than used elements, so spare room weighs on the undo limit too. The
    // names capacity is already in bytes; the others are in doubles, so a species capacity of 10
    // adds 4 * 10 * 8 = 320 bytes.
    return s.m_nCapNames +
           sizeof(double) * (4 * s.m_nCapSpecies + s.m_nCapMatrix + s.m_nCapPlan + s.m_nCapConc +
                             2 * s.m_nCapPoints) +
           SolidsBytes(s.m_Solids);
}

void SwapGraphSettings(CGraphics& a, CGraphics& b) {
    // Goes through CopySettings three times instead of swapping the objects, so only what
    // CopySettings carries changes hands.
    CGraphics tmp;
    tmp.CopySettings(a);
    a.CopySettings(b);
    b.CopySettings(tmp);
}

} // namespace

void CUndoSettings::Take(const CSystem& sys) {
    m_nFlags = sys.m_nFlags;
    m_nBufferComponent = sys.m_nBufferComponent;
    m_dInitialVolume = sys.m_dInitialVolume;
    m_dTitrantConc = sys.m_dTitrantConc;
    m_dExtraIonicStrength = sys.m_dExtraIonicStrength;
    m_dIonicStrengthEps = sys.m_dIonicStrengthEps;
    m_nMaxIonicCycles = sys.m_nMaxIonicCycles;
}

// Must cover the same fields as Take. A field swapped here but not taken there would put its
// default 0 into the document.
void CUndoSettings::SwapWith(CSystem& sys) {
    using std::swap;
    swap(m_nFlags, sys.m_nFlags);
    swap(m_nBufferComponent, sys.m_nBufferComponent);
    swap(m_dInitialVolume, sys.m_dInitialVolume);
    swap(m_dTitrantConc, sys.m_dTitrantConc);
    swap(m_dExtraIonicStrength, sys.m_dExtraIonicStrength);
    swap(m_dIonicStrengthEps, sys.m_dIonicStrengthEps);
    swap(m_nMaxIonicCycles, sys.m_nMaxIonicCycles);
}

CUndoStep::CUndoStep(const char* pszName, int nLevel, uint32_t nHint)
    : m_pszName(pszName), m_nLevel(nLevel), m_nHint(nHint) {}

CUndoStep::~CUndoStep() = default;

// Gathers the strided elements into a packed buffer: first 2, count 3 and stride 4 read elements
// 2, 6 and 10 into 24 bytes of doubles. The span must lie inside the array, as nothing here checks
// it. The const_cast only serves ArrayOf; sys is just read.
void CUndoStep::AddSpan(const CSystem& sys, const CUndoSpan& span) {
    size_t nElement = 0;
    const uint8_t* pBase = ArrayOf(const_cast<CSystem&>(sys), span.nArray, nElement);
    CSpanRecord record{span, {}};
    record.bytes.resize(span.nCount * nElement);
    for (size_t i = 0; i < span.nCount; ++i)
        std::memcpy(record.bytes.data() + i * nElement,
                    pBase + (span.nFirst + i * span.nStride) * nElement, nElement);
    m_spans.push_back(std::move(record));
    CountBytes();
}

void CUndoStep::AddSettings(const CSystem& sys) {
    m_pSettings = std::make_unique<CUndoSettings>();
    m_pSettings->Take(sys);
    CountBytes();
}

void CUndoStep::AddSnapshot(const CSystem& sys, const CGraphics& graphics, bool bResults) {
    // Built in a local and stored only after the graph settings are in, so a throw on the way
    // leaves no half-made snapshot in the step.
    auto pSnapshot = std::make_unique<CSystem>();
    CopySystemData(sys, *pSnapshot, bResults);
    AddGraphSettings(graphics);
    m_pSnapshot = std::move(pSnapshot);
    m_bSnapshotResults = bResults;
    CountBytes();
}

void CUndoStep::AddGraphSettings(const CGraphics& graphics) {
    auto pGraphics = std::make_unique<CGraphics>();
    pGraphics->CopySettings(graphics);
    m_pGraphics = std::move(pGraphics);
    CountBytes();
}

void CUndoStep::AddSolids(const CSystem& sys) {
    m_pSolids = std::make_unique<CSolidPhases>(sys.m_Solids);
    CountBytes();
}

// The flag costs no record bytes, while the fallback for 20 points and 3 components stores 60
// doubles. The flag is enough only because Apply recomputes the plan after the settings are back.
void CUndoStep::AddDerivedPlan(const CSystem& sys) {
    if (sys.IsPlanFromTitration())
        m_bDerivedPlan = true;
    else
        AddSpan(sys, {UA_PLAN, 0, Count(sys.m_nPoints) * Count(sys.m_nComponents)});
}

// The answer can change with each Apply, which sets m_bSnapshotResults anew from bKeepResults.
bool CUndoStep::SnapshotDropsResults() const {
    return m_pSnapshot != nullptr && !m_bSnapshotResults;
}

bool CUndoStep::Apply(CSystem& sys, CGraphics& graphics, bool bKeepResults) {
    if (m_pSnapshot != nullptr) {
        CSystem& snap = *m_pSnapshot;
        // This allocation comes before the first swap, so returning false leaves sys and graphics
        // as they were.
        if (!m_bSnapshotResults) {
            // The restored shape needs a results table; it starts as zeros.
            try {
                snap.EnsureConc(snap.m_nSpecies, snap.m_nPoints);
                snap.ClearResults();
            } catch (const std::bad_alloc&) {
                return false;
            }
        }
        // The validity flag stays with the live document, whatever the swap does to it.
        const bool bValid = sys.m_bResultsValid;
        SwapSystemData(sys, snap);
        sys.m_bResultsValid = bValid;
        // After the swap snap holds the state the document just left, so the flag now describes
        // those results.
        m_bSnapshotResults = bKeepResults;
        if (!bKeepResults) {
            std::free(snap.m_pConc);
            // Pointer and capacity are reset together, so no stale pointer remains and SystemBytes
            // stops counting the table.
            snap.m_pConc = nullptr;
            snap.m_nCapConc = 0;
            snap.m_Solids.ClearResults(0);
        }
    }
    // Runs after the snapshot swap, so ArrayOf sees the arrays sys has now. Elements are swapped
    // one by one because the record is packed and the array strided. Overlapping spans would break
    // the reversal: with two records of 1 over an element that is 2, the first apply gives 1, but
    // the second ends at 1 again, not 2.
    for (CSpanRecord& record : m_spans) {
        size_t nElement = 0;
        uint8_t* pBase = ArrayOf(sys, record.span.nArray, nElement);
        for (size_t i = 0; i < record.span.nCount; ++i)
            std::swap_ranges(record.bytes.data() + i * nElement,
                             record.bytes.data() + (i + 1) * nElement,
                             pBase + (record.span.nFirst + i * record.span.nStride) * nElement);
    }
    if (m_pSettings != nullptr)
        m_pSettings->SwapWith(sys);
    if (m_pSolids != nullptr)
        std::swap(*m_pSolids, sys.m_Solids);
    if (m_pGraphics != nullptr)
        SwapGraphSettings(graphics, *m_pGraphics);
    // Comes last because the recalculation must see the restored arrays and settings.
    if (m_bDerivedPlan)
        sys.RecalcTitrationTotals();
    // The swapped-in side may be larger or smaller, so a step held in an undo stack needs a Trim
    // there afterwards.
    CountBytes();
    return true;
}

void CUndoStep::CountBytes() {
    size_t n = sizeof(*this);
    for (const CSpanRecord& record : m_spans)
        n += sizeof(record) + record.bytes.size();
    if (m_pSettings != nullptr)
        n += sizeof(CUndoSettings);
    if (m_pSnapshot != nullptr)
        n += sizeof(CSystem) + SystemBytes(*m_pSnapshot);
    if (m_pGraphics != nullptr)
        n += sizeof(CGraphics);
    if (m_pSolids != nullptr)
        n += sizeof(CSolidPhases) + SolidsBytes(*m_pSolids);
    m_nBytes = n;
}
