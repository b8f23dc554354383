// The uninstaller's windows: the progress dialog (102) that shows the entry
// being removed, and the "Remove Shared Files" question (10501).
#pragma once

#include "uninstaller/Uninstaller.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace setup {

class CUninstallProgressDlg : public QDialog {
    Q_OBJECT
public:
    CUninstallProgressDlg();
    void ShowEntry(const QString& strEntry);
    QLabel* m_pEntry = nullptr; // 1000
};

class CRemoveSharedDlg : public QDialog {
    Q_OBJECT
public:
    explicit CRemoveSharedDlg(const QString& strPath);
    /// The button chosen; No when the dialog was closed otherwise.
    SharedAnswer Answer() const { return m_nAnswer; }
    QLineEdit* m_pFile = nullptr; // 1600

private:
    SharedAnswer m_nAnswer = SHARED_NO;
};

/// The uninstaller's user interface with these windows and message boxes.
class CWindowUninstallerUi : public IUninstallerUi {
public:
    CWindowUninstallerUi();
    ~CWindowUninstallerUi() override;
    void ShowProgress(bool bShow) override;
    void ShowEntry(const std::string& strEntry) override;
    SharedAnswer AskRemoveShared(const std::string& strPath1251) override;
    void Message(const std::string& strText, const std::string& strTitle,
                 platform::MsgIcon nIcon) override;
    void OpenReport(const std::filesystem::path& pathReport) override;

private:
    CUninstallProgressDlg* m_pProgress = nullptr;
};

} // namespace setup
