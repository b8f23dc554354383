// CR4View: the volumes and pX view, "Объемы и pX", with the titration and
// buffer mode dialogs.
#pragma once

#include "views/ui/PointFormView.h"
#include "views/VolumesGridModel.h"

class CR4View : public CPointFormView {
    Q_OBJECT
public:
    explicit CR4View(CDoc& doc, QWidget* pParent = nullptr);
    void OnCommand(unsigned nId) override;

private:
    CVolumesGridModel& Model() const { return static_cast<CVolumesGridModel&>(GetModel()); }
    QStringList ComponentNames() const;
};
