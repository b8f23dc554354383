// CR5View: the equilibrium concentrations, "Равновесные концентрации";
// read-only.
#pragma once

#include "views/ConcGridModel.h"
#include "views/ui/FormBaseView.h"

class CR5View : public CFormBaseView {
    Q_OBJECT
public:
    explicit CR5View(CDoc& doc, QWidget* pParent = nullptr);
};
