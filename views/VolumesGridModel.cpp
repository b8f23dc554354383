/*
 * Presents the points as a grid whose row 0 holds the headers, whose column 0 holds the point
 * numbers and whose value columns depend on the modes in force. Grid coordinates count the headers
 * while commits and pastes count data cells from 0, so grid cell (1, 1) is data cell (0, 0).
 * Commits, fills, pastes and mode changes are handed to the document together with m_pView, and
 * the cells are read back from the document's arrays.
 */
#include "views/VolumesGridModel.h"

#include "resources/CommandIds.h"
#include "resources/FixedTexts.h"
#include "resources/StringIds.h"

namespace {
constexpr unsigned IDS_VIEW_NAME = res::IDS_VOLUMES_WINDOW;
constexpr unsigned IDS_NO_MODE = 151;
// Of the hints the only one that changes this grid from outside is 32
// (points inserted or removed in the plan); the point count also changes with
// the file (initial update). 256 follows a titration dialog of another
// instance of this view.
constexpr uint32_t VOLUMES_VIEW_MASK = HINT_POINTS | HINT_TITRATION;
} // namespace

CVolumesGridModel::CVolumesGridModel(CDoc& doc)
    : CPointGridModel(doc, "CR4View", IDS_VIEW_NAME, VOLUMES_VIEW_MASK) {}

void CVolumesGridModel::Refresh() {
    // The totals come first, so that the base refresh works on figures that already follow the
    // volumes.
    m_doc.RefreshTitrationTotals(m_pView);
    CPointGridModel::Refresh();
}

void CVolumesGridModel::GetShape(int& nRows, int& nCols) const {
    nRows = m_doc.m_system.m_nPoints + 1;
    nCols = 1 + m_doc.GetPointValueColumns();
}

std::string CVolumesGridModel::CellText(int nRow, int nCol) const {
    const CSystem& sys = m_doc.m_system;
    if (nCol == 0)
        return nRow == 0 ? std::string() : std::to_string(nRow);
    // With SF_TITRATION set, column 1 reads the volumes and column 2 the pX; without it column 1
    // already reads the pX. CommitCell and FillTarget make the same choice and must change
    // together with this one.
    const bool bVolumes = nCol == 1 && (sys.m_nFlags & SF_TITRATION) != 0;
    if (nRow == 0)
        return bVolumes ? res::TXT_HEADER_VOLUME : res::TXT_HEADER_PX;
    // Row 0 is the header, so row 1 shows element 0 of the array.
    return Format((bVolumes ? sys.m_pVolumes : sys.m_pPX)[nRow - 1]);
}

unsigned CVolumesGridModel::GetEditRefusal(int, int) const {
    // Without a value column there is nothing to edit at all, so this reason is given ahead of a
    // running calculation.
    if (!TakesValues())
        return IDS_NO_MODE;
    if (IsCalculating())
        return res::IDS_EDIT_DURING_RUN;
    return 0;
}

bool CVolumesGridModel::CommitCell(int p, int k, const std::string& strUtf8) {
    if (!TakesValues() || p < 0 || p >= m_doc.m_system.m_nPoints || k < 0 ||
        k >= m_doc.GetPointValueColumns())
        return false;
    double dValue = 0;
    // Text that does not parse leaves the document as it was; the false return makes the view keep
    // the text for correction.
    if (!ParseCellValue(strUtf8, dValue))
        return false;
    if (k == 0 && (m_doc.m_system.m_nFlags & SF_TITRATION) != 0)
        return m_doc.SetVolume(p, dValue, m_pView);
    return m_doc.SetPX(p, dValue, m_pView);
}

bool CVolumesGridModel::TakesValues() const {
    return m_doc.GetPointValueColumns() > 0;
}

bool CVolumesGridModel::GetCommandState(unsigned nCommand, const CGridSel& sel,
                                        CCommandState& state) const {
    const CSystem& sys = m_doc.m_system;
    const bool bIdle = !IsCalculating();
    state = CCommandState();
    switch (nCommand) {
    case res::ID_TITRATION_MODE:
        state.m_bEnabled = bIdle;
        state.m_bChecked = (sys.m_nFlags & SF_TITRATION) != 0;
        return true;
    case res::ID_BUFFER_MODE:
        state.m_bEnabled = bIdle && sys.m_nComponents > 1;
        state.m_bChecked = (sys.m_nFlags & SF_BUFFER) != 0;
        return true;
    default:
        return CPointGridModel::GetCommandState(nCommand, sel, state);
    }
}

// Takes the column as the grid counts it, from 1, unlike the k of CommitCell. bVolumes is set to
// false even when the result is null, as it is for the point number column or with no mode on.
const double* CVolumesGridModel::FillTarget(const CGridSel& sel, bool& bVolumes) const {
    const CSystem& sys = m_doc.m_system;
    const bool bTitration = (sys.m_nFlags & SF_TITRATION) != 0;
    bVolumes = false;
    if (!TakesValues() || sel.m_nCol < 1 || sel.m_nCol > m_doc.GetPointValueColumns())
        return nullptr;
    bVolumes = sel.m_nCol == 1 && bTitration;
    return bVolumes ? sys.m_pVolumes : sys.m_pPX;
}

bool CVolumesGridModel::GetFillPreset(const CGridSel& sel, double& dFirst) const {
    bool bVolumes = false;
    const double* pTarget = FillTarget(sel, bVolumes);
    if (pTarget == nullptr)
        return false;
    // The first point's value is offered, whichever row is current.
    dFirst = pTarget[0];
    return true;
}

bool CVolumesGridModel::FillColumn(const CGridSel& sel, double dFirst, double dSecond,
                                   bool bEvenly) {
    bool bVolumes = false;
    if (FillTarget(sel, bVolumes) == nullptr)
        return false;
    return m_doc.FillPointColumn(
        bVolumes, dFirst, FillStep(bEvenly, dFirst, dSecond, m_doc.m_system.m_nPoints), m_pView);
}

bool CVolumesGridModel::StoreBlock(int p0, int k0, int nRows, int nCols,
                                   const std::vector<double>& aValues) {
    return m_doc.PastePointBlock(p0, k0, nRows, nCols, aValues, m_pView);
}

bool CVolumesGridModel::ApplyTitration(const CDoc::CTitration& t) {
    return m_doc.SetTitration(t, m_pView);
}

bool CVolumesGridModel::ApplyBuffer(bool bOn, int nComponent) {
    return m_doc.SetBuffer(bOn, nComponent, m_pView);
}

// With 3 components a stored 2 is kept, while -1 or 3 gives 0, so the dialog starts on a number
// within the list.
int CVolumesGridModel::GetBufferPreselection() const {
    const int n = m_doc.m_system.m_nBufferComponent;
    return n >= 0 && n < m_doc.m_system.m_nComponents ? n : 0;
}
