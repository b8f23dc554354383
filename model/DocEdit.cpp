// The document's edit operations: the one place where a view's change turns
// into a change of the system, its modified level and its hint.
#include "model/Doc.h"

#include "model/DocFile.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "resources/FixedTexts.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr unsigned IDS_CHECK_GRAPHS = 116;

// Half-open test: 0 passes, nCount does not. With nCount 0 no index passes, so an empty list
// refuses every position without a separate check.
bool InRange(int n, int nCount) {
    return n >= 0 && n < nCount;
}

// dFirst, dFirst + dStep, ... accumulated (not dFirst + p·dStep): the values
// users have always got from a fill.
void FillAccumulated(double* pTarget, int nCount, size_t nStride, double dFirst, double dStep) {
    double v = dFirst;
    for (int p = 0; p < nCount; ++p) {
        // Each target lies nStride elements after the last: 1 for the volumes and pX, the
        // component count for a plan column. With 3 components and pTarget at plan + 1, point 2
        // writes plan[7].
        pTarget[static_cast<size_t>(p) * nStride] = v;
        v += dStep;
    }
}

// Hint of a step that changed the volumes or pX: the volumes view listens
// for the titration hint.
constexpr uint32_t HINT_POINT_VALUES = HINT_VOLUMES | HINT_TITRATION;

// Indices are widened before they are multiplied, so that a product such as row · columns is
// worked out in size_t and not in int. A negative n would turn into a huge index, so callers check
// the range first.
size_t Size(int n) {
    return static_cast<size_t>(n);
}

} // namespace

// The frame that the edits here run in. fnRecord saves the old values, fnChange overwrites them,
// and its answer decides whether the step is kept. Because SetModifiedFlag is called inside
// fnChange, it finds a step open and does not report the change to the undo stack as one made
// outside the steps. Checks that refuse an edit belong before this call.
template <class R, class F>
bool CDoc::DoStep(const char* pszStep, int nLevel, uint32_t nHint, R fnRecord, F fnChange) {
    BeginStep(pszStep, nLevel, nHint);
    // Must come before fnChange: the records hold what the change overwrites, and afterwards the
    // old values are gone.
    fnRecord();
    const bool bChanged = fnChange();
    // With false the step is forgotten, so an fnChange that returns false must have left the
    // document as it found it.
    EndStep(bChanged);
    return bChanged;
}

// A change of the system's shape: refused during a run, recorded whole, then
// data modified and nHint from the view.
template <class F>
bool CDoc::ShapeEdit(const char* pszStep, F fnChange, uint32_t nHint, IDocView* pSource) {
    if (RefuseWhileCalculating())
        return false;
    return DoStep(
        pszStep, MODIFIED_DATA, nHint, [&] { RecordSnapshot(); },
        [&] {
            // The system itself says whether the shape changed. On false neither the modified flag
            // nor the views are touched, and DoStep drops the snapshot.
            if (!fnChange())
                return false;
            // This level also drops the results and broadcasts HINT_DATA with no source, so the
            // view that made the edit gets that hint as well. The hint for the new shape follows
            // with the view named as its source.
            SetModifiedFlag(MODIFIED_DATA);
            Broadcast(nHint, pSource);
            return true;
        });
}

// True means that the caller has to give up. Callers ask this before they look at counts or
// ranges, because a run in buffer mode holds the system with a component removed and the counts
// would mislead.
bool CDoc::RefuseWhileCalculating() {
    if (!IsCalculating())
        return false;
    platform::ShowMessage(res::LoadStr(res::IDS_EDIT_DURING_RUN), platform::MSG_ICON_EXCLAMATION);
    return true;
}

bool CDoc::SetSpeciesLgK(int j, double dLgK, IDocView* pSource) {
    if (RefuseWhileCalculating())
        return false;
    // The components take the first m_nComponents rows of the species, so any row below that count
    // is a component and has no constant to edit.
    if (!InRange(j, m_system.m_nSpecies) || j < m_system.m_nComponents)
        return false;
    return DoStep(
        res::TXT_STEP_LGK, MODIFIED_DATA, HINT_DATA,
        [&] {
            RecordSpan({UA_LNK, Size(j)});
        },
        [&] {
            // The user types a decimal logarithm and the system keeps the natural one: lgK 2 is
            // stored as about 4.605.
            m_system.m_pLnK[j] = dLgK * TAVO_LN10;
            Broadcast(HINT_DATA, pSource);
            SetModifiedFlag(MODIFIED_DATA);
            return true;
        });
}

bool CDoc::SetCoefficient(int j, int c, double dValue, IDocView* pSource) {
    if (RefuseWhileCalculating())
        return false;
    const int nc = m_system.m_nComponents;
    if (!InRange(j, m_system.m_nSpecies) || j < nc || !InRange(c, nc))
        return false;
    // The matrix lies row by row, one row of nc coefficients for each species. With nc = 3,
    // component 1 of species 4 is element 4 · 3 + 1 = 13.
    const size_t n = Size(j) * nc + c;
    return DoStep(
        res::TXT_STEP_COEFFICIENT, MODIFIED_DATA, HINT_DATA,
        [&] {
            RecordSpan({UA_MATRIX, n});
        },
        [&] {
            m_system.m_pMatrix[n] = dValue;
            Broadcast(HINT_DATA, pSource);
            SetModifiedFlag(MODIFIED_DATA);
            return true;
        });
}

bool CDoc::SetSpeciesName(int j, const char* pszName, IDocView* pSource) {
    if (RefuseWhileCalculating())
        return false;
    if (!InRange(j, m_system.m_nSpecies) || pszName == nullptr)
        return false;
    if (CSystem::IsBlankName(pszName)) {
        // A blank name leaves a blank column header and a blank graph legend.
        platform::ShowMessage(platform::Utf8ToCp1251(res::TXT_NAME_BLANK),
                              platform::MSG_ICON_EXCLAMATION);
        return false;
    }
    // Rows below the component count are components. With 3 components, row 2 sends the component
    // hint and row 3 the species hint. The same hint goes into the step and to the views.
    const uint32_t nHint = j < m_system.m_nComponents ? HINT_COMPONENT_NAME : HINT_SPECIES_NAME;
    return DoStep(
        res::TXT_STEP_NAME, MODIFIED_NAMES, nHint,
        [&] {
            RecordSpan({UA_NAMES, Size(j)});
        },
        [&] {
            m_system.SetName(j, pszName);
            static_assert(NAME_LEN == 100, "the message on a cut name says 99 characters");
            // Shown after the name is set, as a notice and not a refusal: the cut name stays and
            // the step is kept. A name of 99 bytes passes silently, one of 100 brings the message.
            if (std::strlen(pszName) > NAME_LEN - 1)
                platform::ShowMessage(platform::Utf8ToCp1251(res::TXT_NAME_CUT),
                                      platform::MSG_ICON_INFORMATION);
            // The names level leaves the results alone and broadcasts nothing by itself, so the
            // Broadcast below is what tells the views.
            SetModifiedFlag(MODIFIED_NAMES);
            Broadcast(nHint, pSource);
            return true;
        });
}

bool CDoc::SetTitle(const char* pszTitle, IDocView* pSource) {
    (void)pSource; // no view shows the title through a hint
    if (RefuseWhileCalculating())
        return false;
    if (pszTitle == nullptr)
        return false;
    if (CSystem::IsBlankName(pszTitle)) {
        platform::ShowMessage(platform::Utf8ToCp1251(res::TXT_TITLE_BLANK),
                              platform::MSG_ICON_EXCLAMATION);
        return false;
    }
    // HINT_TITLE is handed to the step for undo and redo and is not broadcast here. Setting the
    // title directly reaches the frame's status bar through SetModifiedFlag, but no view.
    return DoStep(
        res::TXT_STEP_TITLE, MODIFIED_NAMES, HINT_TITLE,
        [&] {
            RecordSpan({UA_TITLE, 0});
        },
        [&] {
            m_system.SetTitle(pszTitle);
            SetModifiedFlag(MODIFIED_NAMES);
            return true;
        });
}

// ---- Components and species ----

bool CDoc::AddComponent(int q, IDocView* pSource) {
    // The position goes to the system unchecked by this method. If the system answers false,
    // ShapeEdit leaves the flag and the views alone and the step is forgotten.
    return ShapeEdit(
        res::TXT_STEP_ADD_COMPONENT, [&] { return m_system.AddComponent(q); }, HINT_COMPONENTS,
        pSource);
}

bool CDoc::RemoveComponent(int q, IDocView* pSource) {
    return ShapeEdit(
        res::TXT_STEP_REMOVE_COMPONENT, [&] { return m_system.RemoveComponent(q, true); },
        HINT_COMPONENTS, pSource);
}

bool CDoc::AddSpecies(int nAfter, IDocView* pSource) {
    return ShapeEdit(
        res::TXT_STEP_ADD_SPECIES, [&] { return m_system.AddSpecies(nAfter); }, HINT_SPECIES,
        pSource);
}

bool CDoc::RemoveSpecies(int q, IDocView* pSource) {
    return ShapeEdit(
        res::TXT_STEP_REMOVE_SPECIES, [&] { return m_system.RemoveSpecies(q); }, HINT_SPECIES,
        pSource);
}

bool CDoc::ChangeBasis(int k, int s, IDocView* pSource) {
    if (RefuseWhileCalculating())
        return false;
    // Follows the same course as ShapeEdit but is written out, because the reminder about the
    // graph settings has to stand between the modified flag and the hint, and must not appear when
    // the system refuses the new basis.
    return DoStep(
        res::TXT_STEP_BASIS, MODIFIED_DATA, HINT_BASIS, [&] { RecordSnapshot(); },
        [&] {
            if (!m_system.ChangeBasis(k, s))
                return false;
            SetModifiedFlag(MODIFIED_DATA);
            platform::ShowMessage(res::LoadStr(IDS_CHECK_GRAPHS), platform::MSG_ICON_INFORMATION);
            Broadcast(HINT_BASIS, pSource);
            return true;
        });
}

// ---- Plan ----

bool CDoc::SetPlanTotal(int p, int c, double dValue, IDocView* pSource) {
    if (RefuseWhileCalculating())
        return false;
    const int nc = m_system.m_nComponents;
    // In titration mode the plan is computed from the volumes, so a total typed in by hand would
    // be overwritten by the next recalculation.
    if ((m_system.m_nFlags & SF_TITRATION) != 0 || !InRange(p, m_system.m_nPoints) ||
        !InRange(c, nc))
        return false;
    // The plan lies point by point, nc totals to a point. With nc = 3, component 2 of point 4 is
    // element 14.
    const size_t n = Size(p) * nc + c;
    return DoStep(
        res::TXT_STEP_PLAN_TOTAL, MODIFIED_DATA, HINT_DATA,
        [&] {
            RecordSpan({UA_PLAN, n});
        },
        [&] {
            m_system.m_pPlan[n] = dValue;
            Broadcast(HINT_DATA, pSource);
            SetModifiedFlag(MODIFIED_DATA);
            return true;
        });
}

bool CDoc::InsertPoints(int nAfter, int nCount, IDocView* pSource) {
    if (RefuseWhileCalculating() || nCount < 1)
        return false;
    // Kept outside the step because two answers are needed: the step asks whether anything was
    // inserted, the caller whether all of it was.
    int nInserted = 0;
    DoStep(
        res::TXT_STEP_ADD_POINTS, MODIFIED_DATA, HINT_POINTS, [&] { RecordSnapshot(); },
        [&] {
            // Each point goes in directly after nAfter, ahead of those inserted before it. The
            // loop ends at the first insertion that fails, and the points already in stay.
            while (nInserted < nCount && m_system.InsertPoint(nAfter))
                ++nInserted;
            if (nInserted == 0)
                return false;
            SetModifiedFlag(MODIFIED_DATA);
            Broadcast(HINT_POINTS, pSource);
            return true;
        });
    // A partial insertion gives false although the document has changed. If 3 of 5 points went in,
    // the step is kept, the views are told, and the caller still gets false.
    return nInserted == nCount;
}

bool CDoc::RemovePoints(int q, int nCount, IDocView* pSource) {
    if (RefuseWhileCalculating() || !InRange(q, m_system.m_nPoints))
        return false;
    // The plan keeps at least one point, so a system with a single point has none to give up.
    if (m_system.m_nPoints < 2 || nCount < 1)
        return false; // nothing to remove: no step either
    return DoStep(
        res::TXT_STEP_REMOVE_POINTS, MODIFIED_DATA, HINT_POINTS, [&] { RecordSnapshot(); },
        [&] {
            int nRemoved = 0;
            // The index stays at q because the point after a removed one takes its place. With q =
            // 1 and nCount = 2, the points that stood at 1 and 2 go. Refused removals are not
            // counted, and one success is enough to keep the step.
            for (int i = 0; i < nCount; ++i)
                if (m_system.RemovePoint(q))
                    ++nRemoved;
            if (nRemoved == 0)
                return false;
            SetModifiedFlag(MODIFIED_DATA);
            Broadcast(HINT_POINTS, pSource);
            return true;
        });
}

bool CDoc::FillPlanColumn(int c, double dFirst, double dStep, IDocView* pSource) {
    if (RefuseWhileCalculating())
        return false;
    const int nc = m_system.m_nComponents;
    if ((m_system.m_nFlags & SF_TITRATION) != 0 || !InRange(c, nc))
        return false;
    const size_t np = Size(m_system.m_nPoints);
    return DoStep(
        res::TXT_STEP_FILL, MODIFIED_DATA, HINT_DATA,
        [&] {
            // The span gives the first element, the number of elements and the distance between
            // them. For component 1 of 3 with 4 points it covers elements 1, 4, 7 and 10, the same
            // ones that FillAccumulated writes below.
            RecordSpan({UA_PLAN, Size(c), np, Size(nc)});
        },
        [&] {
            FillAccumulated(m_system.m_pPlan + c, m_system.m_nPoints, Size(nc), dFirst, dStep);
            SetModifiedFlag(MODIFIED_DATA);
            Broadcast(HINT_DATA, pSource);
            return true;
        });
}

// ---- Volumes, pX and the two modes ----

int CDoc::GetPointValueColumns() const {
    // One column for each mode that is on: volumes for titration, pX for buffer. With neither mode
    // on the count is 0, and GetPointValueColumn then refuses every column.
    return ((m_system.m_nFlags & SF_TITRATION) != 0 ? 1 : 0) +
           ((m_system.m_nFlags & SF_BUFFER) != 0 ? 1 : 0);
}

double* CDoc::GetPointValueColumn(int k) {
    if (!InRange(k, GetPointValueColumns()))
        return nullptr;
    // What column 0 shows depends on the modes. With titration on it is the volumes, and pX, if
    // shown, is column 1. With the buffer mode alone, column 0 is pX. The pointer returned is the
    // system's own array, so writing through it changes the document.
    const bool bVolumes = k == 0 && (m_system.m_nFlags & SF_TITRATION) != 0;
    return bVolumes ? m_system.m_pVolumes : m_system.m_pPX;
}

bool CDoc::SetVolume(int p, double dValue, IDocView* pSource) {
    if (RefuseWhileCalculating())
        return false;
    if ((m_system.m_nFlags & SF_TITRATION) == 0 || !InRange(p, m_system.m_nPoints))
        return false;
    return DoStep(
        res::TXT_STEP_VOLUME, MODIFIED_DATA, HINT_POINT_VALUES,
        [&] {
            // Changing one volume also makes the plan be computed anew, so the step has to cover
            // the plan as well as this single value.
            RecordSpan({UA_VOLUMES, Size(p)});
            RecordDerivedPlan();
        },
        [&] {
            m_system.m_pVolumes[p] = dValue;
            SetModifiedFlag(MODIFIED_DATA);
            m_system.RecalcTitrationTotals();
            // Sent after the recalculation, so that a view refilling on this hint reads the new
            // totals.
            Broadcast(HINT_VOLUMES, pSource);
            return true;
        });
}

bool CDoc::SetPX(int p, double dValue, IDocView* pSource) {
    (void)pSource; // pX feeds only the results: the modified level's hint says it all
    if (RefuseWhileCalculating())
        return false;
    // Mirrors SetVolume: a pX can be edited while the buffer mode is on, a volume while titration
    // is on.
    if ((m_system.m_nFlags & SF_BUFFER) == 0 || !InRange(p, m_system.m_nPoints))
        return false;
    return DoStep(
        res::TXT_STEP_PX, MODIFIED_DATA, HINT_POINT_VALUES,
        [&] {
            RecordSpan({UA_PX, Size(p)});
        },
        [&] {
            m_system.m_pPX[p] = dValue;
            SetModifiedFlag(MODIFIED_DATA);
            return true;
        });
}

bool CDoc::FillPointColumn(bool bVolumes, double dFirst, double dStep, IDocView* pSource) {
    if (RefuseWhileCalculating())
        return false;
    // The mode that owns the chosen column must be on. Whether the plan follows is a separate
    // question, asked by bTitration below: with both modes on, filling pX recomputes the plan too.
    const uint32_t nMode = bVolumes ? SF_TITRATION : SF_BUFFER;
    if ((m_system.m_nFlags & nMode) == 0)
        return false;
    const bool bTitration = (m_system.m_nFlags & SF_TITRATION) != 0;
    return DoStep(
        res::TXT_STEP_FILL, MODIFIED_DATA, HINT_POINT_VALUES,
        [&] {
            // Volumes and pX are plain arrays with one value to a point, so the whole column is a
            // single unbroken span from element 0.
            RecordSpan({bVolumes ? UA_VOLUMES : UA_PX, 0, Size(m_system.m_nPoints)});
            if (bTitration)
                RecordDerivedPlan();
        },
        [&] {
            FillAccumulated(bVolumes ? m_system.m_pVolumes : m_system.m_pPX, m_system.m_nPoints, 1,
                            dFirst, dStep);
            SetModifiedFlag(MODIFIED_DATA);
            if (bTitration)
                m_system.RecalcTitrationTotals();
            Broadcast(HINT_VOLUMES, pSource);
            return true;
        });
}

CDoc::CTitration CDoc::GetTitration() const {
    const int nc = m_system.m_nComponents;
    // The caller gets copies. A dialog can change them freely and give up, and nothing reaches the
    // document until SetTitration. The values are handed out whether or not the mode is on.
    CTitration t;
    t.m_bOn = (m_system.m_nFlags & SF_TITRATION) != 0;
    t.m_dInitialVolume = m_system.m_dInitialVolume;
    t.m_dTitrantConc = m_system.m_dTitrantConc;
    t.m_aTitrantAmount.assign(m_system.m_pTitrantAmount, m_system.m_pTitrantAmount + nc);
    t.m_aInitialConc.assign(m_system.m_pInitialConc, m_system.m_pInitialConc + nc);
    return t;
}

bool CDoc::SetTitration(const CTitration& t, IDocView* pSource) {
    if (RefuseWhileCalculating())
        return false;
    const size_t nc = static_cast<size_t>(m_system.m_nComponents);
    // The copies below read exactly nc values from each array, and a shorter one would be read
    // past its end. This also refuses settings fetched before the number of components changed.
    if (t.m_aTitrantAmount.size() != nc || t.m_aInitialConc.size() != nc)
        return false;
    auto fnRecord = [&] {
        RecordSettings();
        RecordSpan({UA_TITRANT_AMOUNT, 0, nc});
        RecordSpan({UA_INITIAL_CONC, 0, nc});
        if (t.m_bOn) // the plan is recomputed; off, it stays as it is
            RecordDerivedPlan();
    };
    return DoStep(res::TXT_STEP_TITRATION, MODIFIED_DATA, HINT_POINT_VALUES, fnRecord, [&] {
        if (t.m_bOn)
            m_system.m_nFlags |= SF_TITRATION;
        else
            m_system.m_nFlags &= ~SF_TITRATION;
        m_system.m_dInitialVolume = t.m_dInitialVolume;
        m_system.m_dTitrantConc = t.m_dTitrantConc;
        std::memcpy(m_system.m_pTitrantAmount, t.m_aTitrantAmount.data(), nc * sizeof(double));
        std::memcpy(m_system.m_pInitialConc, t.m_aInitialConc.data(), nc * sizeof(double));
        // The flag, both scalars and both arrays are in place by now, so the plan is computed from
        // the new settings. When the mode goes off, the totals last computed stay in the plan and
        // SetPlanTotal can edit them again.
        if (t.m_bOn)
            m_system.RecalcTitrationTotals();
        Broadcast(HINT_TITRATION | HINT_DATA, pSource);
        SetModifiedFlag(MODIFIED_DATA);
        return true;
    });
}

bool CDoc::SetBuffer(bool bOn, int nComponent, IDocView* pSource) {
    (void)pSource; // the mode changes only the volumes view, which made the change
    if (RefuseWhileCalculating())
        return false;
    // The component must be valid even when the mode is being switched off, because it is stored
    // in either case.
    if (!InRange(nComponent, m_system.m_nComponents))
        return false;
    return DoStep(
        res::TXT_STEP_BUFFER, MODIFIED_DATA, HINT_POINT_VALUES, [&] { RecordSettings(); },
        [&] {
            if (bOn)
                m_system.m_nFlags |= SF_BUFFER;
            else
                m_system.m_nFlags &= ~SF_BUFFER;
            m_system.m_nBufferComponent = nComponent;
            SetModifiedFlag(MODIFIED_DATA);
            return true;
        });
}

void CDoc::RefreshTitrationTotals(IDocView* pSource) {
    // Runs without a step of its own. When the plan moves and no step is open, the SetModifiedFlag
    // at the end reports to the undo stack a data change made outside the steps.
    if ((m_system.m_nFlags & SF_TITRATION) == 0 || IsCalculating())
        return;
    // Redrawing the volumes must not throw away results that still hold: only
    // a plan that really moved counts as a change of the data.
    const size_t n = static_cast<size_t>(m_system.m_nPoints) * m_system.m_nComponents;
    // A copy of the plan before the recalculation, which overwrites it in place. If there is no
    // memory for it the vector stays empty, its size differs from n, and the comparison below
    // falls through to the changed case.
    std::vector<double> aBefore;
    try {
        aBefore.assign(m_system.m_pPlan, m_system.m_pPlan + n);
    } catch (const std::bad_alloc&) {
        aBefore.clear(); // no copy to compare with: taken as changed
    }
    m_system.RecalcTitrationTotals();
    // The bytes are compared, not the numbers: even a total that goes from 0.0 to -0.0 counts as
    // moved. An empty plan has nothing that could move.
    if (n == 0 || (aBefore.size() == n &&
                   std::memcmp(aBefore.data(), m_system.m_pPlan, n * sizeof(double)) == 0))
        return;
    Broadcast(HINT_VOLUMES | HINT_DATA, pSource);
    SetModifiedFlag(MODIFIED_DATA);
}

// ---- Blocks ----

namespace {

// Appends points until the system has nPoints; on a failure the points added
// are taken away again so that nothing changed.
bool GrowPoints(CSystem& sys, int nPoints, bool& bGrew) {
    // The old count is where the way back ends. If the system already has enough points, the loop
    // does not run, bGrew stays false and the result is true.
    const int nOld = sys.m_nPoints;
    bGrew = false;
    while (sys.m_nPoints < nPoints) {
        // Inserting after the last point appends. A block of 4 rows at point 3 of 5 asks for 7
        // points, so two are added.
        if (!sys.InsertPoint(sys.m_nPoints - 1)) {
            // Takes the added points off the end again until the old count is reached, or until a
            // removal is refused. After a failure bGrew may still be true, so callers look at the
            // return value first.
            while (sys.m_nPoints > nOld && sys.RemovePoint(sys.m_nPoints - 1)) {
            }
            return false;
        }
        bGrew = true;
    }
    return true;
}

// The block must start at an existing point and keep within the columns, but it may run past the
// last point, which GrowPoints then deals with. With 3 columns, a block 2 wide fits at column 1
// and one 3 wide does not. The number of values must match exactly, since the paste reads them by
// position.
bool BlockFits(int p0, int k0, int nRows, int nCols, size_t nValues, int np, int nColumns) {
    return nRows > 0 && nCols > 0 && InRange(p0, np) && InRange(k0, nColumns) &&
           k0 + nCols <= nColumns && nValues == static_cast<size_t>(nRows) * nCols;
}

} // namespace

bool CDoc::PastePlanBlock(int p0, int k0, int nRows, int nCols, const std::vector<double>& aValues,
                          IDocView* pSource) {
    if (RefuseWhileCalculating())
        return false;
    const int nc = m_system.m_nComponents;
    if ((m_system.m_nFlags & SF_TITRATION) != 0 ||
        !BlockFits(p0, k0, nRows, nCols, aValues.size(), m_system.m_nPoints, nc))
        return false;
    // A block that runs past the last point changes the shape: recorded whole.
    const bool bGrows = p0 + nRows > m_system.m_nPoints;
    // A block narrower than the plan leaves gaps between its rows, so each row is a span of its
    // own. With nc = 4, p0 = 2, k0 = 1 and two columns, the rows start at elements 9 and 13. A
    // snapshot already holds the whole plan, so no spans go with it.
    auto fnRecord = [&] {
        if (bGrows)
            RecordSnapshot();
        else
            for (int r = 0; r < nRows; ++r)
                RecordSpan({UA_PLAN, Size(p0 + r) * nc + k0, Size(nCols)});
    };
    return DoStep(res::TXT_STEP_PASTE, MODIFIED_DATA, HINT_DATA | (bGrows ? HINT_POINTS : 0),
                  fnRecord, [&] {
                      bool bGrew = false;
                      // Comes before any value is written: if the points cannot be added, false
                      // leaves the old totals untouched and the step is dropped.
                      if (!GrowPoints(m_system, p0 + nRows, bGrew))
                          return false;
                      for (int r = 0; r < nRows; ++r)
                          std::memcpy(m_system.m_pPlan + Size(p0 + r) * nc + k0,
                                      aValues.data() + Size(r) * nCols, nCols * sizeof(double));
                      Broadcast(HINT_DATA | (bGrew ? HINT_POINTS : 0), pSource);
                      SetModifiedFlag(MODIFIED_DATA);
                      return true;
                  });
}

bool CDoc::PastePointBlock(int p0, int k0, int nRows, int nCols, const std::vector<double>& aValues,
                           IDocView* pSource) {
    if (RefuseWhileCalculating())
        return false;
    if (!BlockFits(p0, k0, nRows, nCols, aValues.size(), m_system.m_nPoints,
                   GetPointValueColumns()))
        return false;
    const bool bGrows = p0 + nRows > m_system.m_nPoints;
    const bool bTitration = (m_system.m_nFlags & SF_TITRATION) != 0;
    // Three cases: a growing block takes a snapshot and nothing more, any other block takes one
    // span for each pasted column, and in titration mode the plan is added because the change
    // recomputes it.
    auto fnRecord = [&] {
        if (bGrows) {
            RecordSnapshot();
            return;
        }
        // Each column is an array of its own, so its pasted rows lie together and one span holds
        // them. Comparing the pointer with the volumes array tells which of the two it is.
        for (int k = 0; k < nCols; ++k)
            RecordSpan({GetPointValueColumn(k0 + k) == m_system.m_pVolumes ? UA_VOLUMES : UA_PX,
                        Size(p0), Size(nRows)});
        if (bTitration)
            RecordDerivedPlan();
    };
    return DoStep(res::TXT_STEP_PASTE, MODIFIED_DATA,
                  HINT_POINT_VALUES | (bGrows ? HINT_POINTS : 0), fnRecord, [&] {
                      bool bGrew = false;
                      if (!GrowPoints(m_system, p0 + nRows, bGrew))
                          return false;
                      bool bVolumes = false;
                      for (int k = 0; k < nCols; ++k) {
                          // Fetched after GrowPoints, so that no pointer taken before the points
                          // were added is used for writing.
                          double* pColumn = GetPointValueColumn(k0 + k);
                          bVolumes = bVolumes || pColumn == m_system.m_pVolumes;
                          // The values come row by row but the target is one array per column, so
                          // each pass picks every nCols-th value. With two columns, row 3 of
                          // column 1 is aValues[7].
                          for (int r = 0; r < nRows; ++r)
                              pColumn[p0 + r] = aValues[Size(r) * nCols + k];
                      }
                      SetModifiedFlag(MODIFIED_DATA);
                      // Done even if only pX was pasted, because points that were just appended
                      // need their totals too.
                      if (bTitration)
                          m_system.RecalcTitrationTotals();
                      const uint32_t nHint =
                          (bVolumes || bGrew ? HINT_VOLUMES : 0) | (bGrew ? HINT_POINTS : 0);
                      // When pX alone changed and no point was added there is no hint left to
                      // send. The HINT_DATA from SetModifiedFlag has already told the views, as in
                      // SetPX.
                      if (nHint != 0)
                          Broadcast(nHint, pSource);
                      return true;
                  });
}

// ---- Solid phases ----

template <class F>
bool CDoc::SolidEdit(const char* pszStep, int nLevel, uint32_t nHint, IDocView* pSource,
                     F fnChange, bool bRenumbers) {
    // Neither refuses during a run nor checks a position: callers do both first. fnChange returns
    // nothing and the step is kept every time, so a caller must come here with a change that is
    // sure to be made.
    return DoStep(
        pszStep, nLevel, nHint,
        [&] {
            RecordSolids();
            // Adding or removing a solid shifts the numbers of those after it, and the graph
            // settings refer to solids by number. Undo must bring both back together, or the
            // graphs would point at other solids.
            if (bRenumbers)
                RecordGraphSettings();
        },
        [&] {
            fnChange(m_system.m_Solids);
            SetModifiedFlag(nLevel);
            Broadcast(nHint, pSource);
            return true;
        });
}

bool CDoc::AddSolid(int nAfter, IDocView* pSource) {
    if (RefuseWhileCalculating())
        return false;
    const CSolidPhases& sol = m_system.m_Solids;
    if (sol.m_nSolids >= DOC_MAX_SOLIDS) {
        platform::ShowMessage(platform::Utf8ToCp1251(res::TXT_SOLID_LIMIT),
                              platform::MSG_ICON_EXCLAMATION);
        return false;
    }
    // Here a position out of range is moved to the nearest end and not refused. With 4 solids,
    // nAfter = -1 gives place 0, 1 gives place 2 and 9 gives place 4, the end.
    const int s = std::clamp(nAfter + 1, 0, sol.m_nSolids);
    const int nc = m_system.m_nComponents;
    // The row and the name are made before the step is opened, so running out of memory here
    // leaves no step half recorded.
    std::vector<double> aRow(Size(nc), 0.0);
    const std::string strName = res::LoadStr(res::IDS_NEW_SOLID);
    return SolidEdit(
        res::TXT_STEP_ADD_SOLID, MODIFIED_DATA, HINT_SOLIDS, pSource,
        [&](CSolidPhases& solids) {
            solids.Insert(s, strName.c_str(), aRow.data(), nc, 0.0);
            // Has to go with the insertion in the same step, at the same position, so that the
            // graphs' choices keep pointing at the solids they were made for.
            m_graphics.InsertSolid(s);
        },
        true);
}

bool CDoc::RemoveSolid(int s, IDocView* pSource) {
    if (RefuseWhileCalculating())
        return false;
    if (!InRange(s, m_system.m_Solids.m_nSolids))
        return false;
    return SolidEdit(
        res::TXT_STEP_REMOVE_SOLID, MODIFIED_DATA, HINT_SOLIDS, pSource,
        [&](CSolidPhases& solids) {
            solids.Remove(s);
            // The counterpart of InsertSolid in AddSolid: the graph settings are renumbered for
            // the same position that has just left the list.
            m_graphics.RemoveSolid(s);
        },
        true);
}

bool CDoc::SetSolidName(int s, const char* pszName, IDocView* pSource) {
    if (RefuseWhileCalculating())
        return false;
    if (!InRange(s, m_system.m_Solids.m_nSolids) || pszName == nullptr)
        return false;
    if (CSystem::IsBlankName(pszName)) {
        platform::ShowMessage(platform::Utf8ToCp1251(res::TXT_SOLID_NAME_BLANK),
                              platform::MSG_ICON_EXCLAMATION);
        return false;
    }
    // Renaming moves no solid, so the graph settings are not recorded. The names level keeps the
    // results valid.
    return SolidEdit(res::TXT_STEP_SOLID_NAME, MODIFIED_NAMES, HINT_SOLIDS, pSource,
                     [&](CSolidPhases& solids) {
                         solids.SetName(s, pszName);
                         if (std::strlen(pszName) > NAME_LEN - 1)
                             platform::ShowMessage(platform::Utf8ToCp1251(res::TXT_SOLID_NAME_CUT),
                                                   platform::MSG_ICON_INFORMATION);
                     });
}

bool CDoc::SetSolidCoefficient(int s, int c, double dValue, IDocView* pSource) {
    if (RefuseWhileCalculating())
        return false;
    const int nc = m_system.m_nComponents;
    if (!InRange(s, m_system.m_Solids.m_nSolids) || !InRange(c, nc))
        return false;
    // The solids' matrix is laid out like that of the species, nc coefficients to a solid. With nc
    // = 3, component 1 of solid 2 is element 7.
    return SolidEdit(res::TXT_STEP_SOLID_COEFFICIENT, MODIFIED_DATA, HINT_DATA, pSource,
                     [&](CSolidPhases& solids) { solids.m_aMatrix[Size(s) * nc + c] = dValue; });
}

bool CDoc::SetSolidLgK(int s, double dLgK, IDocView* pSource) {
    if (RefuseWhileCalculating())
        return false;
    if (!InRange(s, m_system.m_Solids.m_nSolids))
        return false;
    // Kept as a natural logarithm like the constants of the species. A solid with Ksp 1e-10 has
    // lgK 10, stored as about 23.03.
    return SolidEdit(res::TXT_STEP_SOLID_LGK, MODIFIED_DATA, HINT_DATA, pSource,
                     [&](CSolidPhases& solids) { solids.m_aLnK[Size(s)] = dLgK * TAVO_LN10; });
}

bool CDoc::PasteSolidBlock(int s0, int d0, int nRows, int nCols, const std::vector<double>& aValues,
                           IDocView* pSource) {
    if (RefuseWhileCalculating())
        return false;
    const int nc = m_system.m_nComponents;
    // Unlike a block of points, this one adds no rows: it must end at or before the last solid.
    // The grid has nc + 2 columns, the two forms of the constant and then the components. With nc
    // = 3, a block two wide fits at column 3 and not at column 4.
    if (nRows < 1 || nCols < 1 || !InRange(s0, m_system.m_Solids.m_nSolids) ||
        s0 + nRows > m_system.m_Solids.m_nSolids || !InRange(d0, nc + 2) || d0 + nCols > nc + 2 ||
        aValues.size() != Size(nRows) * Size(nCols))
        return false;
    return SolidEdit(res::TXT_STEP_PASTE, MODIFIED_DATA, HINT_DATA, pSource,
                     [&](CSolidPhases& solids) {
                         for (int r = 0; r < nRows; ++r)
                             for (int k = 0; k < nCols; ++k) {
                                 const size_t s = Size(s0 + r);
                                 const int d = d0 + k;
                                 const double v = aValues[Size(r) * nCols + k];
                                 // Columns 0 and 1 write the same constant with opposite signs:
                                 // -10 pasted as lg Ksp becomes lgK 10. Zero is passed through as
                                 // it is, which avoids storing -0.0. If a block covers both
                                 // columns, lg Ksp is written last and wins. From column 2 on, d -
                                 // 2 is the component.
                                 if (d >= 2)
                                     solids.m_aMatrix[s * nc + (d - 2)] = v;
                                 else // a solubility product is the constant's negative
                                     solids.m_aLnK[s] = (d == 0 || v == 0 ? v : -v) * TAVO_LN10;
                             }
                     });
}
