#include "model/System.h"

#include "platform/LargePages.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <utility>

namespace {

// Grows p to hold at least nNeed elements, keeping its contents; a new block
// gets nNeed plus nSlack elements. New elements are zeroed so that nothing
// uninitialised is ever read back. The block never shrinks.
template <typename T> void Grow(T*& p, size_t& nCap, size_t nNeed, size_t nSlack) {
    if (p != nullptr && nNeed <= nCap)
        return;
    const size_t nNew = nNeed + nSlack;
    // The new block comes zeroed from the system, a large one in pages that
    // are touched only when written (the results of a long run are then
    // faulted in by the workers that write them), 2 MiB at a time where the
    // system has large pages, and takes the kept part.
    void* pNew = std::calloc(nNew, sizeof(T));
    if (pNew == nullptr)
        throw std::bad_alloc(); // the old block stays valid and owned
    if (nNew * sizeof(T) >= platform::kLargePageBlockBytes)
        platform::AdviseLargePages(pNew, nNew * sizeof(T));
    // Elements kept from the old block; a missing block keeps nothing, whatever
    // capacity was recorded for it.
    const size_t nKept = p == nullptr ? 0 : std::min(nCap, nNew);
    if (nKept > 0)
        std::memcpy(pNew, static_cast<const void*>(p), nKept * sizeof(T));
    std::free(p);
    p = static_cast<T*>(pNew);
    nCap = nNew;
}

// Grows the blocks of one index, which share one capacity, to the same size.
void GrowTogether(std::initializer_list<double**> blocks, size_t& nCap, size_t nNeed,
                  size_t nSlack) {
    // Each block starts from the old capacity; passing on the raised one would make Grow skip the
    // second block. nCap is stored only after all have grown, so if one throws, the recorded
    // capacity still holds for each.
    size_t nNewCap = nCap;
    for (double** pp : blocks) {
        nNewCap = nCap;
        Grow(*pp, nNewCap, nNeed, nSlack);
    }
    nCap = nNewCap;
}

// The null pointer makes a second Free harmless and tells Grow that nothing is left to keep.
template <typename T> void Free(T*& p) {
    std::free(p);
    p = nullptr;
}

// A count as an element count; a negative one (a damaged file) asks for none
// rather than for a block the size of the address space.
size_t Count(int n) { return n < 0 ? 0 : static_cast<size_t>(n); }

// Slack lets a series of single insertions run without reallocating: 2000 bytes are 20 name
// records, 125 doubles are 125 more points.
constexpr size_t kSlackNames = 2000;      // bytes
constexpr size_t kSlackVector = 1000 / 8; // doubles
constexpr size_t kSlackMatrix = 1000 / 8;
constexpr size_t kSlackTable = 2000 / 8; // plan and results

} // namespace

CSystem::CSystem()
    : m_hStopEvent(new platform::CEvent(true)), m_hDoneEvent(new platform::CEvent(true)) {
    Init();
}

CSystem::~CSystem() {
    // The worker uses the arrays and the stop event, so it must be joined before either goes;
    // destroying a joinable std::thread would also terminate the program.
    if (m_runThread.joinable()) {
        m_hStopEvent->Set();
        m_runThread.join();
    }
    Clear();
    delete m_hStopEvent;
    delete m_hDoneEvent;
}

void CSystem::Init() {
    m_bResultsValid = false;
    m_bIdle = true;
    m_pLogWnd = nullptr;
    m_nFlags = 0;
    SetTitle(res::LoadStr(res::IDS_UNTITLED).c_str());
    m_nComponents = 1;
    m_nSpecies = 2;
    m_nPoints = 1;

    // The first blocks of a new system have fixed sizes.
    m_nCapNames = 0;
    m_nCapSpecies = m_nCapMatrix = m_nCapPlan = m_nCapConc = m_nCapPoints = 0;
    Grow(m_pNames, m_nCapNames, 2000, 0);
    GrowTogether({&m_pLnK, &m_pCharges, &m_pTitrantAmount, &m_pInitialConc}, m_nCapSpecies, 20, 0);
    Grow(m_pMatrix, m_nCapMatrix, 200, 0);
    Grow(m_pPlan, m_nCapPlan, 1000, 0);
    Grow(m_pConc, m_nCapConc, 2000, 0);
    GrowTogether({&m_pVolumes, &m_pPX}, m_nCapPoints, 100, 0);

    SetName(0, "H^+");
    SetName(1, "OH^-");
    m_pLnK[0] = 0;
    m_pLnK[1] = -32.242;
    m_pMatrix[0] = 1.0;
    m_pMatrix[1] = -1.0;
    m_pPlan[0] = 0;
    m_pConc[0] = m_pConc[1] = 0;
    m_pVolumes[0] = 0;
    m_pPX[0] = 7.0;
    m_nBufferComponent = 0;
    m_dInitialVolume = 0.05;
    m_pTitrantAmount[0] = 0;
    m_pInitialConc[0] = 0;
    m_dTitrantConc = 0;
    m_pCharges[0] = m_pCharges[1] = 0;
    m_dExtraIonicStrength = 0;
    m_dIonicStrengthEps = 0.0001;
    m_nMaxIonicCycles = 50;
}

void CSystem::Clear() {
    m_nFlags = 0;
    SetTitle(res::LoadStr(res::IDS_UNTITLED).c_str());
    m_nComponents = m_nSpecies = m_nPoints = 0;
    Free(m_pNames);
    Free(m_pLnK);
    Free(m_pMatrix);
    Free(m_pPlan);
    Free(m_pConc);
    Free(m_pVolumes);
    Free(m_pPX);
    Free(m_pTitrantAmount);
    Free(m_pInitialConc);
    Free(m_pCharges);
    m_Solids.Clear();
    m_nCapNames = m_nCapSpecies = m_nCapMatrix = m_nCapPlan = m_nCapConc = m_nCapPoints = 0;
}

// Kept elements stay at their flat positions. When nc goes from 2 to 3, element (1,0) moves from
// index 2 to index 3, so old matrix and plan rows no longer line up and must be refilled.
void CSystem::Resize(int nc, int ns, int np) {
    m_nComponents = nc;
    m_nSpecies = ns;
    m_nPoints = np;
    EnsureSpecies(ns);
    EnsureMatrix(nc, ns);
    EnsurePlan(nc, np);
    EnsureConc(ns, np);
    EnsurePoints(np);
}

void CSystem::ResizeClearingResults(int nc, int ns, int np) {
    const size_t nConc = Count(ns) * Count(np);
    if (m_pConc != nullptr && nConc <= m_nCapConc) {
        Resize(nc, ns, np);
        ClearResults();
        return;
    }
    // Nothing of the old results is kept, so nothing needs clearing.
    double* pConc = nullptr;
    size_t nCap = 0;
    Grow(pConc, nCap, nConc, kSlackTable); // the old block stays if this throws
    Free(m_pConc);
    m_pConc = pConc;
    m_nCapConc = nCap;
    Resize(nc, ns, np);
}

void CSystem::EnsureMatrix(int nc, int ns) {
    // Both counts are widened before multiplying, so the product is not formed in int.
    Grow(m_pMatrix, m_nCapMatrix, Count(nc) * Count(ns), kSlackMatrix);
}

// The titrant amounts and initial concentrations are indexed by component but sized by species,
// which suffices because components are counted among the species.
void CSystem::EnsureSpecies(int ns) {
    const size_t n = Count(ns);
    Grow(m_pNames, m_nCapNames, n * NAME_LEN, kSlackNames);
    GrowTogether({&m_pLnK, &m_pCharges, &m_pTitrantAmount, &m_pInitialConc}, m_nCapSpecies, n,
                 kSlackVector);
}

void CSystem::EnsurePlan(int nc, int np) {
    Grow(m_pPlan, m_nCapPlan, Count(nc) * Count(np), kSlackTable);
}

void CSystem::EnsureConc(int ns, int np) {
    Grow(m_pConc, m_nCapConc, Count(ns) * Count(np), kSlackTable);
}

void CSystem::EnsurePoints(int np) {
    GrowTogether({&m_pVolumes, &m_pPX}, m_nCapPoints, Count(np), kSlackVector);
}

void CSystem::SetTitle(const char* pszTitle) {
    if (pszTitle == nullptr)
        pszTitle = "";
    std::strncpy(m_szTitle, pszTitle, TITLE_LEN - 1);
    m_szTitle[TITLE_LEN - 1] = '\0';
}

// j is not checked: EnsureSpecies must already cover the record. strncpy pads with zeros, so no
// bytes of a longer old name remain.
void CSystem::SetName(int j, const char* pszName) {
    char* pRecord = m_pNames + static_cast<size_t>(j) * NAME_LEN;
    if (pszName == nullptr)
        pszName = "";
    std::strncpy(pRecord, pszName, NAME_LEN - 1);
    pRecord[NAME_LEN - 1] = '\0';
}

bool CSystem::IsBlankName(const char* pszName) {
    if (pszName == nullptr)
        return true;
    for (; *pszName != '\0'; ++pszName)
        if (*pszName != ' ' && *pszName != '\t')
            return false;
    return true;
}

void CSystem::InvalidateResults() {
    // Both stores happen under one lock: a worker that stored its result earlier is overridden
    // here, and one that takes the lock later finds the change flag set.
    const std::lock_guard<std::mutex> lock(m_resultsLock);
    m_bDataChangedInRun = true;
    m_bResultsValid = false;
}

// Uses the present counts, so the block must already be sized for them; the validity flag is left
// alone.
void CSystem::ClearResults() {
    if (m_pConc != nullptr)
        std::memset(m_pConc, 0, Count(m_nPoints) * Count(m_nSpecies) * sizeof(double));
}

void SwapSystemData(CSystem& a, CSystem& b) {
    using std::swap;
    const bool bValid = a.m_bResultsValid;
    a.m_bResultsValid = b.m_bResultsValid.load();
    b.m_bResultsValid = bValid;
    swap(a.m_nFlags, b.m_nFlags);
    swap(a.m_szTitle, b.m_szTitle);
    swap(a.m_nComponents, b.m_nComponents);
    swap(a.m_nSpecies, b.m_nSpecies);
    swap(a.m_nPoints, b.m_nPoints);
    swap(a.m_pNames, b.m_pNames);
    swap(a.m_pLnK, b.m_pLnK);
    swap(a.m_pMatrix, b.m_pMatrix);
    swap(a.m_pPlan, b.m_pPlan);
    swap(a.m_pConc, b.m_pConc);
    swap(a.m_pVolumes, b.m_pVolumes);
    swap(a.m_pPX, b.m_pPX);
    swap(a.m_nBufferComponent, b.m_nBufferComponent);
    swap(a.m_dInitialVolume, b.m_dInitialVolume);
    swap(a.m_pTitrantAmount, b.m_pTitrantAmount);
    swap(a.m_pInitialConc, b.m_pInitialConc);
    swap(a.m_dTitrantConc, b.m_dTitrantConc);
    swap(a.m_pCharges, b.m_pCharges);
    swap(a.m_dExtraIonicStrength, b.m_dExtraIonicStrength);
    swap(a.m_dIonicStrengthEps, b.m_dIonicStrengthEps);
    swap(a.m_nMaxIonicCycles, b.m_nMaxIonicCycles);
    swap(a.m_nCapNames, b.m_nCapNames);
    swap(a.m_nCapSpecies, b.m_nCapSpecies);
    swap(a.m_nCapMatrix, b.m_nCapMatrix);
    swap(a.m_nCapPlan, b.m_nCapPlan);
    swap(a.m_nCapConc, b.m_nCapConc);
    swap(a.m_nCapPoints, b.m_nCapPoints);
    swap(a.m_Solids, b.m_Solids);
}
