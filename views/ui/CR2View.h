// CR2View: the component matrix view, "Компонентная матрица".
#pragma once

#include "views/ComponentGridModel.h"
#include "views/ui/FormBaseView.h"

class CR2View : public CFormBaseView {
    Q_OBJECT
public:
    explicit CR2View(CDoc& doc, QWidget* pParent = nullptr);
    void OnCommand(unsigned nId) override;

private:
    // The cast holds because the constructor gives the base a CComponentGridModel; a different
    // model there must change this type too.
    CComponentGridModel& Model() const { return static_cast<CComponentGridModel&>(GetModel()); }
};
