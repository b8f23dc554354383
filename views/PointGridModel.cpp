/*
 * Decides when the point commands are available and carries them out through CDoc. Removals ask
 * the user before the document is touched, insertions do not. Grid row 1 is point 0, so questions
 * show row numbers and CDoc gets indexes one lower.
 */
#include "views/PointGridModel.h"

#include "model/Doc.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "resources/CommandIds.h"
#include "resources/FixedTexts.h"
#include "resources/StringTable.h"

namespace {
constexpr unsigned IDS_REMOVE_POINTS_QUESTION = 152;
}

bool CPointGridModel::GetCommandState(unsigned nCommand, const CGridSel& sel,
                                      CCommandState& state) const {
    const int np = m_doc.m_system.m_nPoints;
    const bool bIdle = !IsCalculating();
    state = CCommandState();
    switch (nCommand) {
    case res::ID_ADD_POINT:
    case res::ID_ADD_POINTS:
        state.m_bEnabled = bIdle && CanAddPoints();
        return true;
    case res::ID_REMOVE_POINT:
        // The last remaining point cannot be removed.
        state.m_bEnabled = bIdle && np > 1;
        return true;
    case res::ID_REMOVE_SELECTED_POINTS:
        // The selection has to leave at least one point: rows 2 to 4 are 3 points, so there must
        // be 4 or more.
        state.m_bEnabled = bIdle && sel.Row2() - sel.Row1() + 1 < np;
        return true;
    case res::ID_FILL_COLUMN:
    case res::ID_PASTE_BLOCK:
        state.m_bEnabled = bIdle && TakesValues();
        return true;
    default:
        return CGridModel::GetCommandState(nCommand, sel, state);
    }
}

bool CPointGridModel::InsertPoint(const CGridSel& sel) {
    return InsertPoints(sel, 1);
}

bool CPointGridModel::RemovePoint(const CGridSel& sel) {
    const int p = sel.m_nRow - 1;
    if (p < 0 || p >= m_doc.m_system.m_nPoints)
        return false;
    if (platform::ShowMessage(platform::Utf8ToCp1251(Substitute(res::TXT_REMOVE_POINT_QUESTION,
                                                                {std::to_string(p + 1)})),
                              platform::MSG_ICON_QUESTION,
                              platform::MSG_YESNO) != platform::MSG_IDYES)
        return false;
    return m_doc.RemovePoints(p, 1, m_pView);
}

bool CPointGridModel::InsertPoints(const CGridSel& sel, int nCount) {
    return m_doc.InsertPoints(sel.m_nRow - 1, nCount, m_pView);
}

bool CPointGridModel::RemoveSelectedPoints(const CGridSel& sel) {
    CCommandState state;
    // The return value can be ignored, since this command is always known here. Checking the state
    // again refuses a removal during a calculation or one that would take every point.
    GetCommandState(res::ID_REMOVE_SELECTED_POINTS, sel, state);
    if (!state.m_bEnabled)
        return false;
    const int nCount = sel.Row2() - sel.Row1() + 1;
    const std::string strWhich = platform::Utf8ToCp1251(Substitute(
        res::TXT_REMOVE_POINTS_WHICH,
        {std::to_string(sel.Row1()), std::to_string(sel.Row2()), std::to_string(nCount)}));
    if (platform::ShowMessage(res::LoadStr(IDS_REMOVE_POINTS_QUESTION) + "\n\n" + strWhich,
                              platform::MSG_ICON_QUESTION,
                              platform::MSG_YESNO) != platform::MSG_IDYES)
        return false;
    return m_doc.RemovePoints(sel.Row1() - 1, sel.Row2() - sel.Row1() + 1, m_pView);
}

double CPointGridModel::FillStep(bool bEvenly, double dFirst, double dSecond, int nPoints) {
    if (!bEvenly)
        return dSecond;
    // From 0 to 10 over 5 points there are 4 intervals, so the step is 2.5. A single point has
    // none, and the divisor 1 avoids a division by zero.
    return (dSecond - dFirst) / (nPoints > 1 ? nPoints - 1 : 1);
}
