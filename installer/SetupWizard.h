// The four-page setup wizard over a CInstallState: welcome (the
// description), license, the installation path with its folder browser, and
// the options. Texts of the state are cp1251 and converted here.
#pragma once

#include "installer/Installer.h"

#include <QWizard>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace setup {

enum WizardPageId { PAGE_WELCOME = 0, PAGE_LICENSE, PAGE_PATH, PAGE_OPTIONS };

/// The picture at the left of every page and the wizard's icon.
QPixmap SetupPicture();
QIcon SetupIcon();

class CPathPage;

class CSetupWizard : public QWizard {
    Q_OBJECT
public:
    CSetupWizard(CInstallState& state, QWidget* pParent = nullptr);

    /// How page 3 tells about a bad path; a message box unless replaced (tests).
    std::function<void()> m_fnBadPath;
    /// How page 3 tells that the folder holds a file of the payload that is
    /// not the program's (its full path, UTF-8); a message box unless
    /// replaced (tests).
    std::function<void(const QString&)> m_fnForeignFile;
    /// The folder browser; QFileDialog unless replaced (tests). Returns the
    /// chosen folder (UTF-8) or an empty string.
    std::function<QString()> m_fnBrowse;

private:
    void OnBack();
    CInstallState& m_state;
    CPathPage* m_pPathPage = nullptr;
};

/// Page 3: folder name (1002), base folder (1000) with "Найти" (1001) and
/// the full path (1005).
class CPathPage : public QWizardPage {
    Q_OBJECT
public:
    CPathPage(CInstallState& state, CSetupWizard& wizard);
    void initializePage() override;
    bool validatePage() override;
    /// Takes the base folder from its edit and checks it; false (after the
    /// message, with the focus in the edit) when it is not usable.
    bool CheckBase();

    QLineEdit* m_pFolderName = nullptr;
    QLineEdit* m_pBase = nullptr;
    QPushButton* m_pBrowse = nullptr;
    QLabel* m_pFullPath = nullptr;

private:
    void ShowFullPath();
    CInstallState& m_state;
    CSetupWizard& m_wizard;
};

/// The progress window (107): modeless, no owner; its bar (1007) stays at 0
/// and its status text (1008) empty while the archive unpacks.
class CSetupProgressDlg : public QDialog {
    Q_OBJECT
public:
    CSetupProgressDlg();
};

/// Page 4: the three options (1006, 1007, 1008).
class COptionsPage : public QWizardPage {
    Q_OBJECT
public:
    explicit COptionsPage(CInstallState& state);
    QCheckBox* m_pGroup = nullptr;
    QCheckBox* m_pDesktop = nullptr;
    QCheckBox* m_pSamples = nullptr;
};

} // namespace setup
