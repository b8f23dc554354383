// Page "Коэффициенты активности" of the calculation parameters sheet: the
// Davies calculation switch and the settings of the ionic-strength cycle.
#pragma once

#include "calc/ui/SettingsPage.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace calcui {

class CDevisPP : public CSettingsPage {
    Q_OBJECT
public:
    CDevisPP(CSystem& sys, int nIndex, int* pLastPage, QWidget* pParent = nullptr);

    bool OnKillActive() override;
    void Apply(CDoc& doc) override;

    bool TookPart() const { return m_bTookPart; }

protected:
    /// Takes the drawing that suits the screen the page is shown on.
    void showEvent(QShowEvent* pEvent) override;

private:
    void OnInitPage() override;

    QLabel* m_pPicture;
    QCheckBox* m_pUseCheck;
    QLineEdit* m_pExtraEdit;
    QLineEdit* m_pEpsEdit;
    QLineEdit* m_pCyclesEdit;

    bool m_bUseActivity = false;
    double m_dExtraIonicStrength = 0;
    double m_dIonicStrengthEps = 0;
    int m_nMaxIonicCycles = 0;
    bool m_bTookPart = false;
};

} // namespace calcui
