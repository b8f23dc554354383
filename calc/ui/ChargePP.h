// Page "Заряды частиц" of the calculation parameters sheet: the charge of
// every species, set one by one or derived from the charges of the components.
#pragma once

#include "calc/ui/SettingsPage.h"

#include <QString>

#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace calcui {

class CChargePP : public CSettingsPage {
    Q_OBJECT
public:
    CChargePP(CSystem& sys, int nIndex, int* pLastPage, QWidget* pParent = nullptr);

    bool OnKillActive() override;
    void Apply(CDoc& doc) override;

    bool Changed() const { return m_bChanged; }
    const std::vector<double>& WorkingCharges() const { return m_aCharges; }

    /// "%s: %+g": the list item of a species (cp1251 name), as the list shows it.
    static std::string ItemText(const char* pszName, double dCharge);

private:
    /// The charge as the field shows it.
    static QString ChargeText(double dCharge);
    void OnInitPage() override;
    void OnSelChange(int nRow);
    bool SetRow(int nRow);
    void OnSet();
    void OnDerive();
    void AddItem(int j);
    void KeepTypedText();
    /// A charge that is not a whole number within ±10 is kept only when the
    /// user confirms it.
    bool ConfirmCharge(int nRow, double dCharge);

    QListWidget* m_pList;
    QLineEdit* m_pChargeEdit;
    QPushButton* m_pSetButton;
    QPushButton* m_pDeriveButton;

    std::vector<double> m_aCharges; ///< the working copy, ns charges
    // The charge field keeps what was typed for a species while another is
    // picked; OK reads every text that differs from the charge it showed.
    std::vector<QString> m_aTyped;
    int m_nShown = -1;
    bool m_bChanged = false;
};

} // namespace calcui
