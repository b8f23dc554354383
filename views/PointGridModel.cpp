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
        state.m_bEnabled = bIdle && np > 1;
        return true;
    case res::ID_REMOVE_SELECTED_POINTS:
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
    return m_doc.RemovePoints(sel.m_nRow - 1, 1, m_pView);
}

bool CPointGridModel::InsertPoints(const CGridSel& sel, int nCount) {
    return m_doc.InsertPoints(sel.m_nRow - 1, nCount, m_pView);
}

bool CPointGridModel::RemoveSelectedPoints(const CGridSel& sel) {
    CCommandState state;
    GetCommandState(res::ID_REMOVE_SELECTED_POINTS, sel, state);
    if (!state.m_bEnabled)
        return false;
    // The question names how many points go, and which.
    std::string strQuestion = res::LoadStr(IDS_REMOVE_POINTS_QUESTION);
    strQuestion += platform::Utf8ToCp1251(res::TXT_REMOVE_POINTS_COUNT);
    const int nFirst = sel.Row1(), nLast = sel.Row2();
    for (const auto& [pszMark, n] : {std::pair{"%1", nLast - nFirst + 1}, std::pair{"%2", nFirst},
                                     std::pair{"%3", nLast}})
        if (const size_t nAt = strQuestion.find(pszMark); nAt != std::string::npos)
            strQuestion.replace(nAt, 2, std::to_string(n));
    if (platform::ShowMessage(strQuestion, platform::MSG_ICON_QUESTION, platform::MSG_YESNO) !=
        platform::MSG_IDYES)
        return false;
    return m_doc.RemovePoints(sel.Row1() - 1, sel.Row2() - sel.Row1() + 1, m_pView);
}

double CPointGridModel::FillStep(bool bEvenly, double dFirst, double dSecond, int nPoints) {
    if (!bEvenly)
        return dSecond;
    return (dSecond - dFirst) / (nPoints > 1 ? nPoints - 1 : 1);
}
