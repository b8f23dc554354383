/*
 * Carries out the point commands on the grid's selection. OnCommand first asks the model whether
 * the command is enabled, then passes the selection to the point model, whose result tells whether
 * the grid must be refilled. The column fill and the block paste take their own paths, and
 * commands not handled here go to the base class.
 */
#include "views/ui/PointFormView.h"

#include "resources/CommandIds.h"
#include "resources/FixedTexts.h"
#include "views/ui/GridWidget.h"
#include "views/ui/PointDialogs.h"

CPointFormView::CPointFormView(CDoc& doc, std::unique_ptr<CPointGridModel> pModel, unsigned nMenuId,
                               QWidget* pParent)
    : CFormBaseView(doc, std::move(pModel), nMenuId, pParent) {
    // Beside the column fill: both put many values at once.
    QAction* pFill = FindMenuCommand(res::ID_FILL_COLUMN);
    const QList<QAction*> actions = GetOperationsMenu()->actions();
    // indexOf gives -1 when the fill command is not in the menu, so nNext becomes 0 and null is
    // passed instead of an action. The same happens when the fill is the last entry. With the fill
    // at index 4 of 7, the paste is placed relative to actions[5].
    const qsizetype nNext = actions.indexOf(pFill) + 1;
    AddMenuCommand(res::ID_PASTE_BLOCK, QString::fromUtf8(res::TXT_PASTE_BLOCK),
                   nNext > 0 && nNext < actions.size() ? actions[nNext] : nullptr);
}

void CPointFormView::OnCommand(unsigned nId) {
    CCommandState state;
    // The command stops here only when the model both answers for it and reports it disabled. When
    // GetCommandState returns false, state is ignored and the command goes on to the switch.
    if (GetModel().GetCommandState(nId, GetGrid()->GetSel(), state) && !state.m_bEnabled)
        return; // a shortcut or a stale menu must not run a disabled command
    const CGridSel sel = GetGrid()->GetSel();
    bool bChanged = false;
    switch (nId) {
    case res::ID_ADD_POINT:
        bChanged = PointModel().InsertPoint(sel);
        break;
    case res::ID_REMOVE_POINT:
        bChanged = PointModel().RemovePoint(sel);
        break;
    case res::ID_ADD_POINTS: {
        CNumberPointsDlg dlg(this);
        // Cancel leaves bChanged false, so the grid is not refilled.
        if (dlg.exec() == QDialog::Accepted)
            bChanged = PointModel().InsertPoints(sel, dlg.GetCount());
        break;
    }
    case res::ID_REMOVE_SELECTED_POINTS:
        bChanged = PointModel().RemoveSelectedPoints(sel);
        break;
    case res::ID_FILL_COLUMN:
        OnFillColumn();
        // Returns instead of breaking because OnFillColumn refills by itself.
        return;
    case res::ID_PASTE_BLOCK:
        OnPasteBlock();
        return;
    default:
        CFormBaseView::OnCommand(nId);
        return;
    }
    if (bChanged)
        Refill();
}

void CPointFormView::OnFillColumn() {
    const CGridSel sel = GetGrid()->GetSel();
    double dFirst = 0;
    // Without a preset for this selection no dialog is opened. The same sel serves the preset and
    // the fill, so both refer to the same cells.
    if (!PointModel().GetFillPreset(sel, dFirst))
        return;
    CFillColDlg dlg(dFirst, this);
    const int nResult = dlg.exec();
    if (nResult != CFillColDlg::FILL_BY_STEP && nResult != CFillColDlg::FILL_EVENLY)
        return;
    if (PointModel().FillColumn(sel, dlg.GetValue1(), dlg.GetValue2(),
                                nResult == CFillColDlg::FILL_EVENLY))
        Refill();
}

bool CPointFormView::CanPasteIntoGrid() const {
    return IsBlockPasteEnabled();
}

void CPointFormView::OnPasteBlock() {
    PasteClipboardBlock();
}
