// Editing operations of CSystem: components, species and plan points are
// inserted and removed in place, on the grow-only blocks, moving every array
// of the same index together. The results are zeroed by every change of shape;
// marking the document modified is the caller's business.
#include "model/System.h"

#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "resources/FixedTexts.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Opens a gap of one element at q in a[0..n-1]; a must hold n+1 elements.
void InsertAt(double* a, int n, int q, double dValue) {
    std::memmove(a + q + 1, a + q, static_cast<size_t>(n - q) * sizeof(double));
    a[q] = dValue;
}

// Closes element q of a[0..n-1].
void RemoveAt(double* a, int n, int q) {
    std::memmove(a + q, a + q + 1, static_cast<size_t>(n - q - 1) * sizeof(double));
}

void InsertName(char* pNames, int n, int q, const char* pszName) {
    char* pRecord = pNames + static_cast<size_t>(q) * NAME_LEN;
    std::memmove(pRecord + NAME_LEN, pRecord, static_cast<size_t>(n - q) * NAME_LEN);
    std::memset(pRecord, 0, NAME_LEN);
    std::strncpy(pRecord, pszName, NAME_LEN - 1);
}

void RemoveName(char* pNames, int n, int q) {
    char* pRecord = pNames + static_cast<size_t>(q) * NAME_LEN;
    std::memmove(pRecord, pRecord + NAME_LEN, static_cast<size_t>(n - q - 1) * NAME_LEN);
}

void FillZero(double* a, size_t n) {
    std::fill(a, a + n, 0.0);
}

// Copies a row of nOld columns from pOld to pNew with a 0 inserted at column
// q. pNew may lie over pOld at or above its start: the columns are copied
// from the last one down, so each is read before it is written over.
void WidenRow(const double* pOld, double* pNew, int nOld, int q) {
    for (int c = nOld; c > q; --c)
        pNew[c] = pOld[c - 1];
    pNew[q] = 0.0;
    for (int c = q - 1; c >= 0; --c)
        pNew[c] = pOld[c];
}

// Copies a row of nOld columns from pOld to pNew without column q. pNew may
// lie over pOld at or below its start: the columns are copied from the first
// one up.
void NarrowRow(const double* pOld, double* pNew, int nOld, int q) {
    for (int c = 0; c < q; ++c)
        pNew[c] = pOld[c];
    for (int c = q; c < nOld - 1; ++c)
        pNew[c] = pOld[c + 1];
}

void SetIdentity(double* pMatrix, int nc) {
    FillZero(pMatrix, static_cast<size_t>(nc) * nc);
    for (int c = 0; c < nc; ++c)
        pMatrix[static_cast<size_t>(c) * nc + c] = 1.0;
}

// Runs the capacity growth an edit needs before it changes anything. A block
// the allocator cannot give refuses the edit, the user is told, and nothing
// has changed (a block that did grow keeps its contents).
template <class F> bool Reserve(F fnGrow) {
    try {
        fnGrow();
        return true;
    } catch (const std::bad_alloc&) {
        platform::ShowMessage(platform::Utf8ToCp1251(res::TXT_EDIT_NO_MEMORY),
                              platform::MSG_ICON_STOP);
        return false;
    }
}

bool RefuseAtSpeciesLimit(int ns) {
    if (ns < MAX_SPECIES)
        return false;
    platform::ShowMessage(res::LoadStr(res::IDS_TOO_MANY_SPECIES), platform::MSG_ICON_STOP);
    return true;
}

} // namespace

bool CSystem::AddComponent(int q) {
    if (RefuseAtSpeciesLimit(m_nSpecies))
        return false;
    const int nc = m_nComponents, ns = m_nSpecies, np = m_nPoints;
    q = std::clamp(q, 0, nc);
    if (!Reserve([&] {
            EnsureSpecies(ns + 1);
            EnsureMatrix(nc + 1, ns + 1);
            EnsurePlan(nc + 1, np);
            EnsureConc(ns + 1, np);
            EnsurePoints(np);
        }))
        return false;

    // Every row grows by one column, so each row lands above where it was:
    // moving from the last row down reads every row before anything is
    // written over it.
    const int nNew = nc + 1;
    for (int j = ns - 1; j >= nc; --j)
        WidenRow(m_pMatrix + static_cast<size_t>(j) * nc,
                 m_pMatrix + static_cast<size_t>(j + 1) * nNew, nc, q);
    SetIdentity(m_pMatrix, nNew);

    InsertName(m_pNames, ns, q, res::LoadStr(res::IDS_NEW_COMPONENT).c_str());
    InsertAt(m_pLnK, ns, q, 0.0);
    InsertAt(m_pCharges, ns, q, 0.0);

    for (int p = np - 1; p >= 0; --p)
        WidenRow(m_pPlan + static_cast<size_t>(p) * nc, m_pPlan + static_cast<size_t>(p) * nNew, nc,
                 q);

    FillZero(m_pConc, static_cast<size_t>(np) * (ns + 1));
    InsertAt(m_pTitrantAmount, nc, q, 0.0);
    InsertAt(m_pInitialConc, nc, q, 0.0);
    m_Solids.InsertComponent(q, nc);
    m_nComponents = nc + 1;
    m_nSpecies = ns + 1;
    return true;
}

void CSystem::DropComponent(double* pMatrix, double* pLnK, double* pCharges, double* pPlan,
                            int nc, int ns, int np, int q) {
    const int nNew = nc - 1;
    // The new identity block ends before the first non-component row
    // (nNew*nNew < nc*nc), so it can be written first; the rows then move down
    // and shorten, each landing below where it was read.
    SetIdentity(pMatrix, nNew);
    for (int j = nc; j < ns; ++j)
        NarrowRow(pMatrix + static_cast<size_t>(j) * nc, pMatrix + static_cast<size_t>(j - 1) * nNew,
                  nc, q);
    RemoveAt(pLnK, ns, q);
    RemoveAt(pCharges, ns, q);
    for (int p = 0; p < np; ++p)
        NarrowRow(pPlan + static_cast<size_t>(p) * nc, pPlan + static_cast<size_t>(p) * nNew, nc,
                  q);
}

bool CSystem::RemoveComponent(int q, bool bMoveNamesAndTitration) {
    const int nc = m_nComponents, ns = m_nSpecies, np = m_nPoints;
    if (nc < 2)
        return false;
    q = std::clamp(q, 0, nc - 1);
    DropComponent(m_pMatrix, m_pLnK, m_pCharges, m_pPlan, nc, ns, np, q);
    if (bMoveNamesAndTitration)
        RemoveName(m_pNames, ns, q);
    FillZero(m_pConc, static_cast<size_t>(np) * (ns - 1));
    if (bMoveNamesAndTitration) {
        RemoveAt(m_pTitrantAmount, nc, q);
        RemoveAt(m_pInitialConc, nc, q);
    }
    m_Solids.DropComponent(q, nc);
    m_nComponents = nc - 1;
    m_nSpecies = ns - 1;
    return true;
}

bool CSystem::AddSpecies(int after) {
    if (RefuseAtSpeciesLimit(m_nSpecies))
        return false;
    const int nc = m_nComponents, ns = m_nSpecies, np = m_nPoints;
    // Never among the components: the identity block stays in front.
    const int p = std::clamp(after + 1, nc, ns);
    if (!Reserve([&] {
            EnsureSpecies(ns + 1);
            EnsureMatrix(nc, ns + 1);
            EnsureConc(ns + 1, np);
        }))
        return false;

    double* pRow = m_pMatrix + static_cast<size_t>(p) * nc;
    std::memmove(pRow + nc, pRow, static_cast<size_t>(ns - p) * nc * sizeof(double));
    FillZero(pRow, static_cast<size_t>(nc));
    InsertName(m_pNames, ns, p, res::LoadStr(res::IDS_NEW_SPECIES).c_str());
    InsertAt(m_pLnK, ns, p, 0.0);
    InsertAt(m_pCharges, ns, p, 0.0);
    FillZero(m_pConc, static_cast<size_t>(np) * (ns + 1));
    m_nSpecies = ns + 1;
    return true;
}

bool CSystem::RemoveSpecies(int q) {
    const int nc = m_nComponents, ns = m_nSpecies, np = m_nPoints;
    if (ns <= nc)
        return false;
    q = std::clamp(q, nc, ns - 1);
    double* pRow = m_pMatrix + static_cast<size_t>(q) * nc;
    std::memmove(pRow, pRow + nc, static_cast<size_t>(ns - q - 1) * nc * sizeof(double));
    RemoveAt(m_pLnK, ns, q);
    RemoveAt(m_pCharges, ns, q);
    RemoveName(m_pNames, ns, q);
    FillZero(m_pConc, static_cast<size_t>(np) * (ns - 1));
    m_nSpecies = ns - 1;
    return true;
}

bool CSystem::InsertPoint(int after) {
    const int nc = m_nComponents, ns = m_nSpecies, np = m_nPoints;
    const int k = std::clamp(after + 1, 0, np);
    if (!Reserve([&] {
            EnsurePlan(nc, np + 1);
            EnsureConc(ns, np + 1);
            EnsurePoints(np + 1);
        }))
        return false;

    double* pRow = m_pPlan + static_cast<size_t>(k) * nc;
    std::memmove(pRow + nc, pRow, static_cast<size_t>(np - k) * nc * sizeof(double));
    FillZero(pRow, static_cast<size_t>(nc));
    InsertAt(m_pVolumes, np, k, 0.0);
    InsertAt(m_pPX, np, k, 7.0);
    FillZero(m_pConc, static_cast<size_t>(np + 1) * ns);
    m_nPoints = np + 1;
    if (m_nFlags & SF_TITRATION)
        RecalcTitrationTotals();
    return true;
}

bool CSystem::RemovePoint(int q) {
    const int nc = m_nComponents, ns = m_nSpecies, np = m_nPoints;
    if (np < 2)
        return false;
    q = std::clamp(q, 0, np - 1);
    if (q < np - 1) {
        double* pRow = m_pPlan + static_cast<size_t>(q) * nc;
        std::memmove(pRow, pRow + nc, static_cast<size_t>(np - q - 1) * nc * sizeof(double));
        RemoveAt(m_pVolumes, np, q);
        RemoveAt(m_pPX, np, q);
    }
    FillZero(m_pConc, static_cast<size_t>(np - 1) * ns);
    m_nPoints = np - 1;
    return true;
}

namespace {

// total(p,c) = (amount[c]*Ct*V(p) + c0[c]*V0) / (V(p) + V0). Keep this order
// of operations: the totals must come out to the same bits wherever the plan
// is recomputed or compared with its recomputation. The products that do not
// depend on the volume, amount[c]*Ct and c0[c]*V0, are the formula's first
// steps, so they are formed once for all points with the same bits.
class CTitrationTotals {
public:
    explicit CTitrationTotals(const CSystem& sys)
        : m_nc(static_cast<size_t>(sys.m_nComponents)), m_dInitialVolume(sys.m_dInitialVolume),
          m_aTerms(2 * m_nc) {
        for (size_t c = 0; c < m_nc; ++c) {
            m_aTerms[c] = sys.m_pTitrantAmount[c] * sys.m_dTitrantConc;
            m_aTerms[m_nc + c] = sys.m_pInitialConc[c] * sys.m_dInitialVolume;
        }
    }

    /// The totals of np points with the titrant volumes pVolumes into pPlan
    /// (np rows of nc).
    void Fill(const double* pVolumes, size_t np, double* pPlan) const {
        switch (m_nc) { // the common sizes, whose rows the compiler unrolls and vectorises
        case 1:
            FillOf<1>(pVolumes, np, pPlan);
            return;
        case 2:
            FillOf<2>(pVolumes, np, pPlan);
            return;
        case 3:
            FillOf<3>(pVolumes, np, pPlan);
            return;
        default:
            for (size_t p = 0; p < np; ++p) {
                const double dV = pVolumes[p];
                double* pRow = pPlan + p * m_nc;
                for (size_t c = 0; c < m_nc; ++c)
                    pRow[c] = (m_aTerms[c] * dV + m_aTerms[m_nc + c]) / (dV + m_dInitialVolume);
            }
        }
    }

private:
    template <size_t N>
    void FillOf(const double* __restrict pVolumes, size_t np, double* __restrict pPlan) const {
        double aTitrant[N], aInitial[N];
        for (size_t c = 0; c < N; ++c) {
            aTitrant[c] = m_aTerms[c];
            aInitial[c] = m_aTerms[N + c];
        }
        const double dInitialVolume = m_dInitialVolume;
        for (size_t p = 0; p < np; ++p) {
            const double dV = pVolumes[p];
            const double dSum = dV + dInitialVolume;
            for (size_t c = 0; c < N; ++c)
                pPlan[p * N + c] = (aTitrant[c] * dV + aInitial[c]) / dSum;
        }
    }

    size_t m_nc;
    double m_dInitialVolume;
    std::vector<double> m_aTerms; ///< amount[c]*Ct for every c, then c0[c]*V0
};

} // namespace

void CSystem::RecalcTitrationTotals() {
    if (m_nPoints > 0)
        CTitrationTotals(*this).Fill(m_pVolumes, static_cast<size_t>(m_nPoints), m_pPlan);
}

bool CSystem::IsPlanFromTitration() const {
    const size_t nc = static_cast<size_t>(m_nComponents);
    const CTitrationTotals totals(*this);
    std::vector<double> aRow(nc);
    for (int p = 0; p < m_nPoints; ++p) {
        totals.Fill(m_pVolumes + p, 1, aRow.data());
        if (std::memcmp(aRow.data(), m_pPlan + static_cast<size_t>(p) * nc, nc * sizeof(double)) !=
            0)
            return false;
    }
    return true;
}
