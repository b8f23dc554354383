/*
 * Edits a title as Unicode and hands it back in cp1251. SetTitle fills both the edit and
 * m_strTitle, and m_strTitle is replaced only when accept finds the typed text valid. After
 * Cancel, GetTitle therefore still returns the title that was set.
 */
#include "views/ui/SystemTitleDlg.h"

#include "graphs/ui/GraphDlgUtil.h"
#include "model/System.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "resources/FixedTexts.h"
#include "views/ui/DialogButtons.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CSystemTitleDlg::CSystemTitleDlg(QWidget* pParent) : QDialog(pParent) {
    setWindowTitle(QString::fromUtf8(res::TXT_TITLE_DLG_CAPTION));
    AddDlgHelp(this, res::TXT_HELP_KEY_TITLE);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(new QLabel(QString::fromUtf8(res::TXT_TITLE_DLG_LABEL), this));
    m_pEdit = new QLineEdit(this);
    m_pEdit->setMaxLength(MAX_TITLE_CHARS);
    m_pEdit->setMinimumWidth(360);
    pLayout->addWidget(m_pEdit);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pButtons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8(res::TXT_BTN_OK));
    pButtons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8(res::TXT_BTN_CANCEL));
    // Connected to this class's accept, so OK passes through the title check before the dialog can
    // close.
    connect(pButtons, &QDialogButtonBox::accepted, this, &CSystemTitleDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CSystemTitleDlg::reject);
    pLayout->addWidget(pButtons);
}

void CSystemTitleDlg::SetTitle(const std::string& strTitle) {
    m_strTitle = strTitle;
    m_pEdit->setText(QString::fromStdString(platform::Cp1251ToUtf8(strTitle)));
    // Selected so that typing replaces the old title at once.
    m_pEdit->selectAll();
}

bool CSystemTitleDlg::ValidateTitle(const QString& strText, std::string& strCp1251) {
    // Checked here as well as by the edit's maximum length, since this static method can be given
    // any string. The size counts UTF-16 units, and each cp1251 character is one unit and one
    // byte: 199 Cyrillic letters take 398 bytes in UTF-8 but 199 in cp1251.
    if (strText.size() > MAX_TITLE_CHARS) {
        platform::ShowMessage(platform::Utf8ToCp1251(res::TXT_TITLE_TOO_LONG),
                              platform::MSG_ICON_EXCLAMATION);
        return false;
    }
    // Converted into a local string, so strCp1251 stays untouched when a check fails.
    std::string strConverted;
    if (!platform::Utf8ToCp1251(strText.toStdString(), strConverted)) {
        platform::ShowMessage(platform::Utf8ToCp1251(res::TXT_TITLE_NOT_CP1251),
                              platform::MSG_ICON_EXCLAMATION);
        return false;
    }
    if (CSystem::IsBlankName(strConverted.c_str())) {
        platform::ShowMessage(platform::Utf8ToCp1251(res::TXT_TITLE_BLANK),
                              platform::MSG_ICON_EXCLAMATION);
        return false;
    }
    strCp1251 = std::move(strConverted);
    return true;
}

void CSystemTitleDlg::accept() {
    std::string strTitle;
    if (!ValidateTitle(m_pEdit->text(), strTitle)) {
        m_pEdit->setFocus();
        return;
    }
    // Stored before QDialog::accept ends the dialog, so the title is in place when exec() returns.
    m_strTitle = std::move(strTitle);
    QDialog::accept();
}
