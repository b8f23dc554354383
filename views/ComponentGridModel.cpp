/*
 * Turns the document's chemical system into an editable grid and routes edits and structural
 * commands back to the document. Row 0 holds headings and column 0 row numbers; then come lgK, one
 * column per component and the species name. The first species rows are the components themselves,
 * so only their names can be edited. Edit methods take data indices with both heading strips taken
 * off, while commands take the raw grid selection and subtract the offsets themselves. Changes go
 * through CDoc's methods, never straight into CSystem.
 */
#include "views/ComponentGridModel.h"

#include "model/Doc.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "resources/CommandIds.h"
#include "resources/FixedTexts.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "views/NumberFormat.h"

namespace {

constexpr unsigned IDS_VIEW_NAME = res::IDS_COMPONENTS_WINDOW;
constexpr unsigned IDS_LGK = 136;
constexpr unsigned IDS_SPECIES = 137;
constexpr unsigned IDS_FIXED_ROW = 141;
constexpr unsigned IDS_CHANGE_BASIS_QUESTION = 115;
constexpr uint32_t COMPONENT_VIEW_MASK = 31;

// A removal names what goes; only Yes removes it.
bool Confirm(const std::string& strQuestionUtf8) {
    return platform::ShowMessage(platform::Utf8ToCp1251(strQuestionUtf8),
                                 platform::MSG_ICON_QUESTION,
                                 platform::MSG_YESNO) == platform::MSG_IDYES;
}

} // namespace

CComponentGridModel::CComponentGridModel(CDoc& doc)
    : CGridModel(doc, "CR2View", IDS_VIEW_NAME, COMPONENT_VIEW_MASK) {}

// One extra row for the headings; three extra columns for the row number, lgK and the name. With 3
// components the columns run 0 to 5, and the name is in column 5.
void CComponentGridModel::GetShape(int& nRows, int& nCols) const {
    nRows = m_doc.m_system.m_nSpecies + 1;
    nCols = m_doc.m_system.m_nComponents + 3;
}

std::string CComponentGridModel::CellText(int nRow, int nCol) const {
    const CSystem& sys = m_doc.m_system;
    const int nc = sys.m_nComponents;
    if (nRow == 0) {
        if (nCol == 0)
            return std::string();
        if (nCol == 1)
            return res::LoadStrUtf8(IDS_LGK);
        if (nCol == nc + 2)
            return res::LoadStrUtf8(IDS_SPECIES);
        // Columns 2 to nc + 1 are left here, and component i shares its name with species i, so
        // one name lookup serves both headings and rows.
        return platform::Cp1251ToUtf8(sys.GetName(nCol - 2));
    }
    const int j = nRow - 1;
    if (nCol == 0)
        return std::to_string(nRow);
    if (nCol == 1)
        return FormatNumber(0,
                            sys.m_pLnK[j] / TAVO_LN10); // lgK keeps "%g" whatever the view's format
    if (nCol == nc + 2)
        return platform::Cp1251ToUtf8(sys.GetName(j));
    // The matrix is stored by rows, nc values per species: with nc = 3, grid row 5 and column 3
    // read element 4 * 3 + 1 = 13. The cast comes first so that the product is not computed in
    // int.
    return Format(sys.m_pMatrix[static_cast<size_t>(j) * nc + (nCol - 2)]);
}

// Returns 0 when the cell may be edited, otherwise the string id of the reason. Here d is 0 for
// lgK, 1 to nc for coefficients and nc + 1 for the name.
unsigned CComponentGridModel::GetEditRefusal(int j, int d) const {
    const CSystem& sys = m_doc.m_system;
    if (IsCalculating())
        return res::IDS_EDIT_DURING_RUN;
    if (j < 0 || j >= sys.m_nSpecies || d < 0 || d > sys.m_nComponents + 1)
        return IDS_NOT_EDITABLE;
    if (j < sys.m_nComponents && d != sys.m_nComponents + 1)
        return IDS_FIXED_ROW;
    return 0;
}

bool CComponentGridModel::CommitCell(int j, int d, const std::string& strUtf8) {
    const CSystem& sys = m_doc.m_system;
    const int nc = sys.m_nComponents;
    if (j < 0 || j >= sys.m_nSpecies || d < 0 || d > nc + 1)
        return false;
    // Names are handled before the component-row test below, because a component's name may change
    // though its lgK and coefficients may not.
    if (d == nc + 1) {
        std::string strName;
        if (!platform::Utf8ToCp1251(strUtf8, strName)) {
            platform::ShowMessage(platform::Utf8ToCp1251(res::TXT_NAME_NOT_CP1251),
                                  platform::MSG_ICON_EXCLAMATION);
            return false;
        }
        return m_doc.SetSpeciesName(j, strName.c_str(), m_pView);
    }
    if (j < nc)
        return false;
    double dValue = 0;
    if (!ParseCellValue(strUtf8, dValue))
        return false;
    return d == 0 ? m_doc.SetSpeciesLgK(j, dValue, m_pView)
                  : m_doc.SetCoefficient(j, d - 1, dValue, m_pView);
}

// For the commands handled here, true means the command is known, not that it is enabled; that is
// in state.
bool CComponentGridModel::GetCommandState(unsigned nCommand, const CGridSel& sel,
                                          CCommandState& state) const {
    const CSystem& sys = m_doc.m_system;
    const int nc = sys.m_nComponents;
    const int r = sel.m_nRow - 1;
    const int c = sel.m_nCol - 1;
    const bool bIdle = !IsCalculating();
    const bool bComponentColumn = c >= 1 && c <= nc;
    state = CCommandState();
    switch (nCommand) {
    case res::ID_ADD_COMPONENT:
    case res::ID_ADD_SPECIES:
        state.m_bEnabled = bIdle;
        return true;
    case res::ID_REMOVE_COMPONENT:
        // At least one component must remain, or two when SF_BUFFER is set.
        state.m_bEnabled =
            bIdle && bComponentColumn && nc > 1 && !(nc == 2 && (sys.m_nFlags & SF_BUFFER) != 0);
        return true;
    case res::ID_REMOVE_SPECIES:
        // Rows below nc are components, and the heading row gives r = -1, so this one test
        // excludes both.
        state.m_bEnabled = bIdle && r >= nc;
        return true;
    case res::ID_CHANGE_BASIS:
        state.m_bEnabled = bIdle && r >= nc && bComponentColumn;
        return true;
    default:
        return CGridModel::GetCommandState(nCommand, sel, state);
    }
}

bool CComponentGridModel::RunCommand(unsigned nCommand, const CGridSel& sel) {
    // The same test that greys the command guards it here, so the removals and the basis change
    // below index only existing components and species.
    CCommandState state;
    if (!GetCommandState(nCommand, sel, state) || !state.m_bEnabled)
        return false;
    switch (nCommand) {
    case res::ID_ADD_COMPONENT:
        // Adding is enabled at any cell, so this index can fall outside the components: -1 from
        // the lgK column, nc from the name column.
        return m_doc.AddComponent(sel.m_nCol - 2, m_pView);
    case res::ID_REMOVE_COMPONENT:
        return Confirm(
                   Substitute(res::TXT_REMOVE_COMPONENT_QUESTION,
                              {platform::Cp1251ToUtf8(m_doc.m_system.GetName(sel.m_nCol - 2))})) &&
               m_doc.RemoveComponent(sel.m_nCol - 2, m_pView);
    case res::ID_ADD_SPECIES:
        return m_doc.AddSpecies(sel.m_nRow - 1, m_pView);
    case res::ID_REMOVE_SPECIES:
        return Confirm(
                   Substitute(res::TXT_REMOVE_SPECIES_QUESTION,
                              {std::to_string(sel.m_nRow),
                               platform::Cp1251ToUtf8(m_doc.m_system.GetName(sel.m_nRow - 1))})) &&
               m_doc.RemoveSpecies(sel.m_nRow - 1, m_pView);
    case res::ID_CHANGE_BASIS:
        return ChangeBasisAt(sel);
    default:
        return false;
    }
}

bool CComponentGridModel::ChangeBasisAt(const CGridSel& sel) {
    const CSystem& sys = m_doc.m_system;
    const int k = sel.m_nCol - 2;
    const int s = sel.m_nRow - 1;
    // Unlike the questions passed to Confirm, this text stays in cp1251 throughout, as do the
    // names, so it goes to ShowMessage unconverted.
    const std::string strQuestion =
        Substitute(res::LoadStr(IDS_CHANGE_BASIS_QUESTION), {sys.GetName(k), sys.GetName(s)});
    if (platform::ShowMessage(strQuestion, platform::MSG_ICON_QUESTION, platform::MSG_YESNO) !=
        platform::MSG_IDYES)
        return false;
    return m_doc.ChangeBasis(k, s, m_pView);
}
