// The calculation parameters sheet "Параметры расчета": activity
// coefficients, species charges and buffer properties. Each page edits its
// own copy; OK writes back the pages that took part, Cancel changes nothing.
// Below the pages sits a setting of the program rather than of the document:
// how many workers a run uses, kept in the user's profile.
#pragma once

#include "platform/Registry.h"

#include <QDialog>

#include <array>

class CDoc;
class QLineEdit;
class QTabWidget;

namespace calcui {

class CSettingsPage;
class CDevisPP;
class CChargePP;
class CRunPXSettings;

/// Index of the page that was active when a sheet was last open; the next
/// sheet starts on it. Lives as long as the process.
int& RunSettingsLastPage();

class CRunSettingsPS : public QDialog {
    Q_OBJECT
public:
    /// The worker count is read from and stored in the profile of registry.
    explicit CRunSettingsPS(CDoc& doc, QWidget* pParent = nullptr,
                            platform::CRegistry registry = platform::CRegistry());

    CDevisPP* DevisPage() const { return m_pDevis; }
    CChargePP* ChargePage() const { return m_pCharge; }
    CRunPXSettings* BufferPage() const { return m_pBuffer; }
    QTabWidget* Tabs() const { return m_pTabs; }
    QLineEdit* WorkersField() const { return m_pWorkersEdit; }
    CSettingsPage* ActivePage() const;

    /// Keeps the sheet open when the active page refuses an entry.
    void accept() override;

private:
    void OnPageChanged(int nIndex);
    void OnHelp();

    CDoc& m_doc;
    QTabWidget* m_pTabs;
    CDevisPP* m_pDevis;
    CChargePP* m_pCharge;
    CRunPXSettings* m_pBuffer;
    QLineEdit* m_pWorkersEdit;
    platform::CRegistry m_registry;
    std::array<CSettingsPage*, 3> m_aPages{};
    int m_nActive = -1;
};

} // namespace calcui
