/*
 * Shows the core's messages as modal Qt boxes and turns the user's answer back into the platform's
 * result codes. Show converts the text, lets BoxIcon choose the icon, then builds a small table of
 * buttons for the requested set. That one table drives everything after it: which buttons are
 * added, which is the default and which result a click gives. A new button set therefore needs its
 * rows in the switch and, if it can be dismissed without a click, a place in the final fallback.
 */
#include "shell/MessageBoxSink.h"

#include "platform/CodePage.h"
#include "resources/FixedTexts.h"
#include "resources/StringTable.h"
#include "shell/DocTemplate.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

// kIcons is indexed by the value of nIcon, so its order must follow platform::MsgIcon. The range
// test keeps other values out of the table and sends them to the choice by buttons: MSG_ICON_NONE
// with MSG_YESNO gives Question, with MSG_OK Information.
QMessageBox::Icon CMessageBoxSink::BoxIcon(platform::MsgIcon nIcon, platform::MsgButtons nButtons) {
    static const QMessageBox::Icon kIcons[] = {QMessageBox::NoIcon, QMessageBox::Critical,
                                               QMessageBox::Warning, QMessageBox::Information,
                                               QMessageBox::Question};
    if (nIcon > platform::MSG_ICON_NONE && nIcon <= platform::MSG_ICON_QUESTION)
        return kIcons[nIcon];
    // A box without an icon of its own: a question when it asks, a note otherwise.
    return nButtons == platform::MSG_OK ? QMessageBox::Information : QMessageBox::Question;
}

int CMessageBoxSink::Show(const std::string& strText, platform::MsgIcon nIcon,
                          platform::MsgButtons nButtons) {
    QMessageBox box(QApplication::activeWindow());
    // The product name as the main window's title spells it.
    box.setWindowTitle(QString::fromStdString(shell::GetDocTemplateString(shell::DT_WINDOW_TITLE)));
    // The core's texts are in code page 1251, while QString::fromStdString expects UTF-8.
    box.setText(QString::fromStdString(platform::Cp1251ToUtf8(strText)));
    box.setIcon(BoxIcon(nIcon, nButtons));
    struct Button {
        QMessageBox::StandardButton nButton;
        const char* pszText;
        int nResult;
    };
    std::vector<Button> buttons;
    switch (nButtons) {
    case platform::MSG_OK:
        buttons = {{QMessageBox::Ok, res::TXT_BTN_OK, platform::MSG_IDOK}};
        break;
    case platform::MSG_OKCANCEL:
        buttons = {{QMessageBox::Ok, res::TXT_BTN_OK, platform::MSG_IDOK},
                   {QMessageBox::Cancel, res::TXT_BTN_CANCEL, platform::MSG_IDCANCEL}};
        break;
    case platform::MSG_YESNO:
    case platform::MSG_YESNO_DEFNO:
        buttons = {{QMessageBox::Yes, res::TXT_BTN_YES, platform::MSG_IDYES},
                   {QMessageBox::No, res::TXT_BTN_NO, platform::MSG_IDNO}};
        break;
    case platform::MSG_YESNOCANCEL:
        buttons = {{QMessageBox::Yes, res::TXT_BTN_YES, platform::MSG_IDYES},
                   {QMessageBox::No, res::TXT_BTN_NO, platform::MSG_IDNO},
                   {QMessageBox::Cancel, res::TXT_BTN_CANCEL, platform::MSG_IDCANCEL}};
        break;
    }
    // Adding the standard button first gives it Qt's role and an identity that box.button() can
    // find again; only its caption is then replaced.
    for (const Button& b : buttons)
        box.addButton(b.nButton)->setText(QString::fromUtf8(b.pszText));
    // MSG_YESNO_DEFNO has the same rows as MSG_YESNO and differs just here, where Enter means No.
    // The other sets default to their first row, so the table must not be empty.
    box.setDefaultButton(nButtons == platform::MSG_YESNO_DEFNO ? QMessageBox::No
                                                               : buttons.front().nButton);
    box.exec();
    for (const Button& b : buttons)
        if (box.clickedButton() == box.button(b.nButton))
            return b.nResult;
    // Closed with Escape or the close box: the cancelling answer.
    return nButtons == platform::MSG_YESNOCANCEL || nButtons == platform::MSG_OKCANCEL
               ? platform::MSG_IDCANCEL
           : nButtons == platform::MSG_YESNO || nButtons == platform::MSG_YESNO_DEFNO
               ? platform::MSG_IDNO
                                             : platform::MSG_IDOK;
}
