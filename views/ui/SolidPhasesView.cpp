/*
 * Puts the solid phases into the base view's grid, with a note below it and a block paste command
 * in the menu. Adding and removing go through the model's RunCommand, and the grid is refilled
 * only when that returns true. Other commands fall through to the base class.
 */
#include "views/ui/SolidPhasesView.h"

#include "resources/CommandIds.h"
#include "resources/FixedTexts.h"
#include "views/ui/GridWidget.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>

#include <algorithm>

CSolidPhasesView::CSolidPhasesView(CDoc& doc, QWidget* pParent)
    : CFormBaseView(doc, std::make_unique<CSolidGridModel>(doc), res::IDR_SOLIDS_MENU, pParent) {
    GetGrid()->horizontalHeader()->setStretchLastSection(true);
    m_pNote = new QLabel(QString::fromUtf8(res::TXT_SOLID_NOTE), this);
    m_pNote->setObjectName(QStringLiteral("solidNote"));
    m_pNote->setWordWrap(true);
    // The cast gives null if the base layout is not a grid; the note is then left out of the
    // layout.
    if (auto* pLayout = qobject_cast<QGridLayout*>(layout()))
        pLayout->addWidget(m_pNote, 2, 0, 1, 2);
    AddMenuCommand(res::ID_PASTE_BLOCK, QString::fromUtf8(res::TXT_PASTE_BLOCK),
                   FindMenuCommand(res::ID_NUMBER_FORMAT));
}

void CSolidPhasesView::OnCommand(unsigned nId) {
    switch (nId) {
    case res::ID_ADD_SOLID: {
        const CGridSel sel = GetGrid()->GetSel();
        // Read before RunCommand changes the count. With 3 solids, a selection on row 1 moves to
        // row 2, while one on row 7 is capped at 3 and moves to row 4.
        const int nBefore = m_doc.m_system.m_Solids.m_nSolids;
        if (!Model().RunCommand(nId, sel))
            break;
        // Refilled first, so that the new row is in the grid before the cursor moves to it.
        Refill();
        // On the new row's name: a solid is named first, then its row typed.
        const int nRow = std::min(sel.m_nRow, nBefore) + 1;
        GetGrid()->SetCurrentCell(nRow, Model().GetNameColumn() + 1);
        break;
    }
    case res::ID_REMOVE_SOLID:
        if (Model().RunCommand(nId, GetGrid()->GetSel()))
            Refill();
        break;
    case res::ID_PASTE_BLOCK:
        if (CanPasteIntoGrid())
            PasteIntoGrid();
        break;
    default:
        CFormBaseView::OnCommand(nId);
    }
}
