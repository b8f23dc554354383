/*
 * Shows the component matrix and hands the commands that change components, species or the basis
 * to the model with the grid's selection. The view refills itself when RunCommand returns true,
 * because OnDocHint skips a visible view that is the source of a change.
 */
#include "views/ui/CR2View.h"

#include "resources/CommandIds.h"
#include "views/ui/GridWidget.h"

#include <QHeaderView>

CR2View::CR2View(CDoc& doc, QWidget* pParent)
    : CFormBaseView(doc, std::make_unique<CComponentGridModel>(doc), res::IDR_COMPONENT_MENU,
                    pParent) {
    // The names are the last column: it takes the room that is left.
    GetGrid()->horizontalHeader()->setStretchLastSection(true);
}

void CR2View::OnCommand(unsigned nId) {
    switch (nId) {
    case res::ID_ADD_COMPONENT:
    case res::ID_REMOVE_COMPONENT:
    case res::ID_ADD_SPECIES:
    case res::ID_REMOVE_SPECIES:
    case res::ID_CHANGE_BASIS:
        if (Model().RunCommand(nId, GetGrid()->GetSel()))
            Refill();
        break;
    default:
        CFormBaseView::OnCommand(nId);
    }
}
