/*
 * Shows the solid phases, one per row, with two constant columns, a coefficient for each component
 * and the name in the last column. Both constants come from the one stored value in m_aLnK: the
 * solubility product is its decimal logarithm with the sign turned, on display and on input alike,
 * so an edit of either column changes both. Column numbers called d leave out the header column
 * and are one less than the grid's. RunCommand acts only on what GetCommandState enables, and a
 * pasted block may cover numbers but not names.
 */
#include "views/SolidGridModel.h"

#include "model/Doc.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "resources/CommandIds.h"
#include "resources/FixedTexts.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "views/NumberFormat.h"

#include <algorithm>

namespace {

constexpr unsigned IDS_VIEW_NAME = res::IDS_SOLIDS_WINDOW;
// Its columns follow the components; a solid's own edits send HINT_SOLIDS.
constexpr uint32_t SOLID_VIEW_MASK =
    HINT_COMPONENTS | HINT_BASIS | HINT_COMPONENT_NAME | HINT_SOLIDS;

// The document keeps natural logarithms; the division gives decimal ones, so about 4.605 becomes
// 2.
double LgK(const CSolidPhases& sol, int s) {
    return sol.m_aLnK[static_cast<size_t>(s)] / TAVO_LN10;
}

} // namespace

CSolidGridModel::CSolidGridModel(CDoc& doc)
    : CGridModel(doc, "CSolidPhasesView", IDS_VIEW_NAME, SOLID_VIEW_MASK) {}

// The name follows the last component, so its column moves whenever the number of components
// changes.
int CSolidGridModel::GetNameColumn() const {
    return COL_FIRST_COMPONENT + m_doc.m_system.m_nComponents;
}

void CSolidGridModel::GetShape(int& nRows, int& nCols) const {
    nRows = m_doc.m_system.m_Solids.m_nSolids + 1;
    // One is added for the header column and one because column numbers start at 0: a name column
    // of 5 makes 7 grid columns, 0 to 6.
    nCols = GetNameColumn() + 2;
}

std::string CSolidGridModel::CellText(int nRow, int nCol) const {
    const CSystem& sys = m_doc.m_system;
    const CSolidPhases& sol = sys.m_Solids;
    const int d = nCol - 1;
    if (nRow == 0) {
        if (nCol == 0)
            return std::string();
        if (d == COL_LGK)
            return res::TXT_SOLID_LGK_HEADER;
        if (d == COL_LGKSP)
            return res::TXT_SOLID_LGKSP_HEADER;
        if (d == GetNameColumn())
            return res::TXT_SOLID_NAME_HEADER;
        return platform::Cp1251ToUtf8(sys.GetName(d - COL_FIRST_COMPONENT));
    }
    const int s = nRow - 1;
    if (s >= sol.m_nSolids)
        return std::string();
    if (nCol == 0)
        return std::to_string(nRow);
    // The constants keep "%g" whatever the view's format, as the species' lgK.
    if (d == COL_LGK)
        return FormatNumber(0, LgK(sol, s));
    // Negating a zero would give negative zero, which prints as "-0".
    if (d == COL_LGKSP)
        return FormatNumber(0, LgK(sol, s) == 0 ? 0.0 : -LgK(sol, s));
    if (d == GetNameColumn())
        return platform::Cp1251ToUtf8(sol.GetName(s));
    // The matrix holds one row of m_nComponents coefficients per solid: with 3 components, the
    // second coefficient of solid 2 is element 2 * 3 + 1 = 7.
    return Format(sol.m_aMatrix[static_cast<size_t>(s) * sys.m_nComponents +
                                static_cast<size_t>(d - COL_FIRST_COMPONENT)]);
}

unsigned CSolidGridModel::GetEditRefusal(int s, int d) const {
    if (IsCalculating())
        return res::IDS_EDIT_DURING_RUN;
    // The name column itself passes this test, because names can be edited too.
    if (s < 0 || s >= m_doc.m_system.m_Solids.m_nSolids || d < 0 || d > GetNameColumn())
        return IDS_NOT_EDITABLE;
    return 0;
}

bool CSolidGridModel::CommitCell(int s, int d, const std::string& strUtf8) {
    // Checked again at the commit, so a text typed before a calculation began or for a solid that
    // is gone is dropped without a message.
    if (GetEditRefusal(s, d) != 0)
        return false;
    if (d == GetNameColumn()) {
        std::string strName;
        // A name that does not convert is refused rather than stored with altered characters.
        if (!platform::Utf8ToCp1251(strUtf8, strName)) {
            platform::ShowMessage(platform::Utf8ToCp1251(res::TXT_NAME_NOT_CP1251),
                                  platform::MSG_ICON_EXCLAMATION);
            return false;
        }
        return m_doc.SetSolidName(s, strName.c_str(), m_pView);
    }
    double dValue = 0;
    if (!ParseCellValue(strUtf8, dValue))
        return false;
    if (d == COL_LGK)
        return m_doc.SetSolidLgK(s, dValue, m_pView);
    // Typing -9.5 as the solubility product stores a lgK of 9.5; zero is kept free of a minus
    // sign.
    if (d == COL_LGKSP) // a solubility product is the formation constant's negative
        return m_doc.SetSolidLgK(s, dValue == 0 ? 0.0 : -dValue, m_pView);
    return m_doc.SetSolidCoefficient(s, d - COL_FIRST_COMPONENT, dValue, m_pView);
}

bool CSolidGridModel::GetCommandState(unsigned nCommand, const CGridSel& sel,
                                      CCommandState& state) const {
    const bool bIdle = !IsCalculating();
    state = CCommandState();
    switch (nCommand) {
    case res::ID_ADD_SOLID:
        state.m_bEnabled = bIdle;
        return true;
    case res::ID_REMOVE_SOLID:
        state.m_bEnabled =
            bIdle && sel.m_nRow >= 1 && sel.m_nRow <= m_doc.m_system.m_Solids.m_nSolids;
        return true;
    case res::ID_PASTE_BLOCK: // numbers: not into the names
        // Grid columns are one higher than d, so the name sits at GetNameColumn() + 1 and falls
        // outside this range.
        state.m_bEnabled = bIdle && sel.m_nRow >= 1 &&
                           sel.m_nRow <= m_doc.m_system.m_Solids.m_nSolids && sel.m_nCol >= 1 &&
                           sel.m_nCol <= GetNameColumn();
        return true;
    default:
        return CGridModel::GetCommandState(nCommand, sel, state);
    }
}

bool CSolidGridModel::RunCommand(unsigned nCommand, const CGridSel& sel) {
    CCommandState state;
    // Commands that are enabled but not carried out here, such as the block paste, pass this test
    // and end in the default branch with false.
    if (!GetCommandState(nCommand, sel, state) || !state.m_bEnabled)
        return false;
    const int s = sel.m_nRow - 1;
    switch (nCommand) {
    // The current solid's index is capped at the last one; without any solids min(0, -1) passes
    // -1.
    case res::ID_ADD_SOLID:
        // An empty grid still has its current cell on row 1: the first solid.
        return m_doc.AddSolid(std::min(s, m_doc.m_system.m_Solids.m_nSolids - 1), m_pView);
    case res::ID_REMOVE_SOLID: {
        // The stored name goes to UTF-8 to be put into the question, which is then converted to
        // code page 1251 as a whole.
        const std::string strQuestion =
            Substitute(res::TXT_REMOVE_SOLID_QUESTION,
                       {std::to_string(sel.m_nRow),
                        platform::Cp1251ToUtf8(m_doc.m_system.m_Solids.GetName(s))});
        if (platform::ShowMessage(platform::Utf8ToCp1251(strQuestion), platform::MSG_ICON_QUESTION,
                                  platform::MSG_YESNO) != platform::MSG_IDYES)
            return false;
        return m_doc.RemoveSolid(s, m_pView);
    }
    default:
        return false;
    }
}

bool CSolidGridModel::StoreBlock(int s0, int d0, int nRows, int nCols,
                                 const std::vector<double>& aValues) {
    // PasteBlockText counts the name column as room, so it has to be ruled out here. With the name
    // in column 5, a block of 2 columns at 3 ends just before it and passes, while 3 columns give
    // 6 and are refused.
    if (d0 + nCols > GetNameColumn()) {
        platform::ShowMessage(platform::Utf8ToCp1251(res::TXT_SOLID_PASTE_NAMES),
                              platform::MSG_ICON_EXCLAMATION);
        return false;
    }
    return m_doc.PasteSolidBlock(s0, d0, nRows, nCols, aValues, m_pView);
}

// Replaces the question of the base class with a plain refusal: the false returned here ends the
// paste before StoreBlock, so a paste never adds solids.
bool CSolidGridModel::TakeRowsPastEnd(int nRows, int nRoomRows) const {
    platform::ShowMessage(
        platform::Utf8ToCp1251(Substitute(res::TXT_SOLID_PASTE_TOO_LONG,
                                          {std::to_string(nRows), std::to_string(nRoomRows)})),
        platform::MSG_ICON_EXCLAMATION);
    return false;
}
