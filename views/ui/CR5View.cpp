#include "views/ui/CR5View.h"

#include "resources/CommandIds.h"

CR5View::CR5View(CDoc& doc, QWidget* pParent)
    : CFormBaseView(doc, std::make_unique<CConcGridModel>(doc), res::IDR_CONC_MENU, pParent) {}

void CR5View::OnDocHint(uint32_t nHint, IDocView* pSource) {
    static_cast<CConcGridModel&>(GetModel()).OnHint(nHint);
    CFormBaseView::OnDocHint(nHint, pSource);
}
