// Page "Свойства буфера" of the calculation parameters sheet: whether the pX
// of the buffer mode fixes the activity or the concentration.
#pragma once

#include "calc/ui/SettingsPage.h"

class QCheckBox;

namespace calcui {

class CRunPXSettings : public CSettingsPage {
    Q_OBJECT
public:
    CRunPXSettings(CSystem& sys, int nIndex, int* pLastPage, QWidget* pParent = nullptr);

    bool OnKillActive() override;
    void Apply(CDoc& doc) override;

    bool TookPart() const { return m_bTookPart; }

private:
    void OnInitPage() override;

    QCheckBox* m_pActivityCheck;
    bool m_bPXActivity = false;
    bool m_bTookPart = false;
};

} // namespace calcui
