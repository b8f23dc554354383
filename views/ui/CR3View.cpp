/*
 * Joins the shared point view to the plan grid model and menu.
 */
#include "views/ui/CR3View.h"

#include "resources/CommandIds.h"
#include "views/PlanGridModel.h"

CR3View::CR3View(CDoc& doc, QWidget* pParent)
    : CPointFormView(doc, std::make_unique<CPlanGridModel>(doc), res::IDR_PLAN_MENU, pParent) {}
