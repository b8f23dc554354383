// CR3View: the plan matrix view, "Матрица плана".
#pragma once

#include "views/ui/PointFormView.h"

class CR3View : public CPointFormView {
    Q_OBJECT
public:
    explicit CR3View(CDoc& doc, QWidget* pParent = nullptr);
};
