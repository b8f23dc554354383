/*
 * Serves all help requests with a single window. ShowHelp creates it when none exists, attaches it
 * to an open modal dialog, brings it to the front and then shows the keyword's page or the
 * contents. The window deletes itself on close, which sets the QPointer to null, so the next
 * request loads the pages again and builds a new one.
 */
#include "shell/help/ShowHelp.h"

#include "shell/help/HelpWindow.h"

#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QStringDecoder>

#include <cstdio>
#include <vector>

namespace {

constexpr unsigned IDS_HELP_MISSING = 165;

QPointer<CHelpWindow> g_pHelpWindow;
QString g_strHelpRoot;

void ShowMissing(const QString& strPath) {
    const std::string strFormat = res::LoadStr(IDS_HELP_MISSING);
    const std::string strPathCp = platform::Utf8ToCp1251(strPath.toStdString());
    // Room for the format, the path and the terminator; snprintf cuts off anything longer.
    std::vector<char> text(strFormat.size() + strPathCp.size() + 1);
    std::snprintf(text.data(), text.size(), strFormat.c_str(), strPathCp.c_str());
    platform::ShowMessage(text.data(), platform::MSG_ICON_STOP);
}

// A modal dialog blocks every window but its own, so help asked for while one
// is open becomes that dialog's window: in front of it and usable. When the
// dialog closes the help window is the program's own again and stays open.
void FollowModalDialog(CHelpWindow* pWindow) {
    QWidget* pModal = QApplication::activeModalWidget();
    // With no modal dialog and no parent both sides are null, so a window that is already free is
    // left alone.
    if (pModal == pWindow || pModal == pWindow->parentWidget())
        return;
    // Qt::Window keeps it a separate window even when it has a parent.
    const Qt::WindowFlags nFlags = pWindow->windowFlags() | Qt::Window;
    if (pModal == nullptr) {
        pWindow->setParent(nullptr, nFlags);
        return;
    }
    pWindow->setParent(pModal, nFlags);
    if (auto* pDialog = qobject_cast<QDialog*>(pModal)) {
        QPointer<CHelpWindow> pGuard(pWindow);
        // A dialog deletes its children with itself, so the help window is detached on finished,
        // before the dialog is destroyed.
        QObject::connect(pDialog, &QDialog::finished, pWindow, [pGuard, pDialog] {
            if (pGuard.isNull() || pGuard->parentWidget() != pDialog)
                return;
            // Read first, because setParent hides the window.
            const bool bShown = pGuard->isVisible();
            pGuard->setParent(nullptr, pGuard->windowFlags() | Qt::Window);
            if (bShown)
                pGuard->show();
        });
    }
}

} // namespace

QString DecodeText(const char* pszText) {
    if (pszText == nullptr)
        return QString();
    const QByteArray bytes(pszText);
    // UTF-8 is tried first because it can be checked: text in code page 1251 with Russian letters
    // seldom forms valid UTF-8. Plain ASCII reads the same either way.
    QStringDecoder decoder(QStringConverter::Utf8);
    QString strText = decoder.decode(bytes);
    if (!decoder.hasError())
        return strText;
    return QString::fromStdString(platform::Cp1251ToUtf8(bytes.toStdString()));
}

// Takes effect when the next help window is created; an empty root selects the built-in pages.
QString SetHelpRoot(const QString& strRoot) {
    QString strOld = g_strHelpRoot;
    g_strHelpRoot = strRoot;
    return strOld;
}

CHelpWindow* GetHelpWindow() {
    return g_pHelpWindow.data();
}

void ShowHelp(const char* pszKeyword) {
    if (g_pHelpWindow.isNull()) {
        CHelpPages pages;
        const QString strRoot = g_strHelpRoot.isEmpty() ? CHelpPages::BuiltInRoot() : g_strHelpRoot;
        if (!pages.Load(strRoot)) {
            ShowMissing(pages.ContentsPath());
            return;
        }
        g_pHelpWindow = new CHelpWindow(pages);
        // The program ends with its main window, whether the help is open
        // or not; the help goes with it.
        g_pHelpWindow->setAttribute(Qt::WA_QuitOnClose, false);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, g_pHelpWindow.data(),
                         [] { delete g_pHelpWindow.data(); });
        g_pHelpWindow->ShowContents();
    }
    CHelpWindow* pWindow = g_pHelpWindow.data();
    // Must precede showing, since a change of parent hides the window.
    FollowModalDialog(pWindow);
    pWindow->showMaximized();
    pWindow->raise();
    pWindow->activateWindow();

    const QString strKeyword = DecodeText(pszKeyword).simplified();
    if (strKeyword.isEmpty())
        pWindow->ShowContents();
    else
        pWindow->LookUp(strKeyword);
}
