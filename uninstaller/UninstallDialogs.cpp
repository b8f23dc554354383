/*
 * Shows the uninstaller's progress, questions, messages and report through Qt. The removal runs on
 * the same thread as the windows, so the progress dialog is refreshed by handling events after
 * each entry, while questions and messages block until they are answered. Text from the
 * uninstaller arrives in cp1251 and is converted before it reaches a widget.
 */
#include "uninstaller/UninstallDialogs.h"

#include "installer/SetupText.h"
#include "platform/CodePage.h"
#include "resources/FixedTexts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace setup {

namespace {

QString FromAnsi(const std::string& str) {
    return QString::fromStdString(platform::Cp1251ToUtf8(str));
}

} // namespace

CUninstallProgressDlg::CUninstallProgressDlg() {
    setWindowTitle(QString::fromUtf8(res::TXT_UNINST_PROGRESS_CAPTION));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(new QLabel(QString::fromUtf8(res::TXT_UNINST_PROGRESS_LABEL)));
    m_pEntry = new QLabel;
    m_pEntry->setObjectName("1000");
    m_pEntry->setMinimumWidth(460);
    m_pEntry->setFrameShape(QFrame::StyledPanel);
    // Log entries are shown literally; with Qt's automatic detection a name that looks like markup
    // could be rendered as rich text.
    m_pEntry->setTextFormat(Qt::PlainText);
    pLayout->addWidget(m_pEntry);
}

// The removal loop does not return to an event loop between entries, so pending events are handled
// here; otherwise the label would not repaint.
void CUninstallProgressDlg::ShowEntry(const QString& strEntry) {
    m_pEntry->setText(strEntry);
    QApplication::processEvents();
}

CRemoveSharedDlg::CRemoveSharedDlg(const QString& strPath) {
    setWindowTitle(QString::fromUtf8(res::TXT_UNINST_SHARED_CAPTION));
    auto* pLayout = new QVBoxLayout(this);
    for (const char* psz : {res::TXT_UNINST_SHARED_QUESTION, res::TXT_UNINST_SHARED_ADVICE}) {
        auto* pText = new QLabel(QString::fromUtf8(psz));
        pText->setWordWrap(true);
        pLayout->addWidget(pText);
    }
    auto* pRow = new QHBoxLayout;
    pRow->addWidget(new QLabel(QString::fromUtf8(res::TXT_UNINST_SHARED_FILE_NAME)));
    m_pFile = new QLineEdit(strPath);
    m_pFile->setObjectName("1600");
    m_pFile->setReadOnly(true);
    pRow->addWidget(m_pFile, 1);
    pLayout->addLayout(pRow);
    auto* pButtons = new QHBoxLayout;
    struct Button {
        const char* pszText;
        SharedAnswer nAnswer;
    };
    for (const Button& b : {Button{res::TXT_UNINST_SHARED_YES, SHARED_YES},
                            Button{res::TXT_UNINST_SHARED_YES_ALL, SHARED_YES_ALL},
                            Button{res::TXT_UNINST_SHARED_NO, SHARED_NO},
                            Button{res::TXT_UNINST_SHARED_NO_ALL, SHARED_NO_ALL}}) {
        auto* pButton = new QPushButton(QString::fromUtf8(b.pszText));
        pButton->setObjectName(QString::number(b.nAnswer));
        // The click handler captures this copy by value, because b refers to a temporary array
        // that is gone by the time a button is clicked.
        SharedAnswer nAnswer = b.nAnswer;
        connect(pButton, &QPushButton::clicked, this, [this, nAnswer] {
            m_nAnswer = nAnswer;
            accept();
        });
        pButtons->addWidget(pButton);
        if (nAnswer == SHARED_NO)
            pButton->setDefault(true); // the advice: when unsure, keep it
    }
    pLayout->addLayout(pButtons);
    resize(520, 220);
}

CWindowUninstallerUi::CWindowUninstallerUi() = default;

// The dialog has no parent, so Qt does not delete it; the pointer is null if ShowProgress(false)
// already did.
CWindowUninstallerUi::~CWindowUninstallerUi() {
    delete m_pProgress;
}

// A second show keeps the open dialog, and a hide without one deletes null, which does nothing.
// Resetting the pointer makes ShowEntry ignore later entries and keeps the destructor from
// deleting twice.
void CWindowUninstallerUi::ShowProgress(bool bShow) {
    if (bShow && !m_pProgress) {
        m_pProgress = new CUninstallProgressDlg;
        m_pProgress->show();
        QApplication::processEvents();
    } else if (!bShow) {
        delete m_pProgress;
        m_pProgress = nullptr;
    }
}

void CWindowUninstallerUi::ShowEntry(const std::string& strEntry) {
    if (m_pProgress)
        m_pProgress->ShowEntry(FromAnsi(strEntry));
}

SharedAnswer CWindowUninstallerUi::AskRemoveShared(const std::string& strPath1251) {
    CRemoveSharedDlg dlg(FromAnsi(strPath1251));
    dlg.exec();
    return dlg.Answer();
}

void CWindowUninstallerUi::Message(const std::string& strText, const std::string& strTitle,
                                   platform::MsgIcon nIcon) {
    // Icons other than stop and exclamation fall through to the information box.
    QMessageBox::Icon nBoxIcon = nIcon == platform::MSG_ICON_STOP ? QMessageBox::Critical
                                 : nIcon == platform::MSG_ICON_EXCLAMATION
                                     ? QMessageBox::Warning
                                     : QMessageBox::Information;
    QMessageBox box(nBoxIcon, FromAnsi(strTitle), FromAnsi(strText), QMessageBox::Ok);
    box.exec();
}

void CWindowUninstallerUi::OpenReport(const std::filesystem::path& pathReport) {
    // The viewer is not waited for, so it can stay open after the uninstaller has ended.
    SpawnProgram({"xdg-open", pathReport.string()}, false);
}

} // namespace setup
