/*
 * Shows the document's plan with a row per point and a column per component. Cells are read
 * directly from m_doc.m_system, while edits, fills and pastes go through CDoc methods that get
 * m_pView as the source of the change. A system with the SF_TITRATION flag refuses cell edits and
 * offers no fill preset.
 */
#include "views/PlanGridModel.h"

#include "model/Doc.h"
#include "platform/CodePage.h"
#include "resources/StringIds.h"

namespace {
constexpr unsigned IDS_VIEW_NAME = res::IDS_PLAN_WINDOW;
constexpr unsigned IDS_TITRATION_PLAN = 146;
constexpr uint32_t PLAN_VIEW_MASK = 365;
} // namespace

CPlanGridModel::CPlanGridModel(CDoc& doc)
    : CPointGridModel(doc, "CR3View", IDS_VIEW_NAME, PLAN_VIEW_MASK) {}

void CPlanGridModel::GetShape(int& nRows, int& nCols) const {
    nRows = m_doc.m_system.m_nPoints + 1;
    nCols = m_doc.m_system.m_nComponents + 1;
}

std::string CPlanGridModel::CellText(int nRow, int nCol) const {
    const CSystem& sys = m_doc.m_system;
    if (nRow == 0)
        return nCol == 0 ? std::string() : platform::Cp1251ToUtf8(sys.GetName(nCol - 1));
    if (nCol == 0)
        return std::to_string(nRow);
    // The plan is stored point after point: with 3 components, grid cell (2, 3) is element 1 * 3 +
    // 2 = 5.
    return Format(sys.m_pPlan[static_cast<size_t>(nRow - 1) * sys.m_nComponents + (nCol - 1)]);
}

unsigned CPlanGridModel::GetEditRefusal(int p, int c) const {
    const CSystem& sys = m_doc.m_system;
    // Tested before the calculation, so the titration refusal is the one given when both apply.
    if ((sys.m_nFlags & SF_TITRATION) != 0)
        return IDS_TITRATION_PLAN;
    if (IsCalculating())
        return res::IDS_EDIT_DURING_RUN;
    if (p < 0 || p >= sys.m_nPoints || c < 0 || c >= sys.m_nComponents)
        return IDS_NOT_EDITABLE;
    return 0;
}

bool CPlanGridModel::CommitCell(int p, int c, const std::string& strUtf8) {
    const CSystem& sys = m_doc.m_system;
    if (p < 0 || p >= sys.m_nPoints || c < 0 || c >= sys.m_nComponents)
        return false;
    double dValue = 0;
    if (!ParseCellValue(strUtf8, dValue))
        return false;
    return m_doc.SetPlanTotal(p, c, dValue, m_pView);
}

bool CPlanGridModel::TakesValues() const {
    return (m_doc.m_system.m_nFlags & SF_TITRATION) == 0;
}

bool CPlanGridModel::GetFillPreset(const CGridSel& sel, double& dFirst) const {
    const CSystem& sys = m_doc.m_system;
    const int c = sel.m_nCol - 1;
    if (!TakesValues() || c < 0 || c >= sys.m_nComponents)
        return false;
    dFirst = sys.m_pPlan[c];
    return true;
}

bool CPlanGridModel::FillColumn(const CGridSel& sel, double dFirst, double dSecond, bool bEvenly) {
    // The step is worked out over all points, whatever rows are selected: an even fill from 0 to 1
    // over 11 points passes a step of 0.1.
    return m_doc.FillPlanColumn(sel.m_nCol - 1, dFirst,
                                FillStep(bEvenly, dFirst, dSecond, m_doc.m_system.m_nPoints),
                                m_pView);
}

bool CPlanGridModel::StoreBlock(int p0, int c0, int nRows, int nCols,
                                const std::vector<double>& aValues) {
    return m_doc.PastePlanBlock(p0, c0, nRows, nCols, aValues, m_pView);
}
