/*
 * Joins the shared form view to the concentration model and menu.
 */
#include "views/ui/CR5View.h"

#include "resources/CommandIds.h"

CR5View::CR5View(CDoc& doc, QWidget* pParent)
    : CFormBaseView(doc, std::make_unique<CConcGridModel>(doc), res::IDR_CONC_MENU, pParent) {}
