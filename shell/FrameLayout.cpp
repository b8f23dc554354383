// The main window's layout between sessions (where the log window is docked
// and how large, the tree's width) and where the keys go after a command.
#include "shell/MainFrame.h"

#include "platform/Profile.h"
#include "shell/LeftView.h"
#include "shell/LogWnd.h"
#include "views/ui/FormBaseView.h"
#include "views/ui/GridWidget.h"

#include <QApplication>
#include <QByteArray>
#include <QSplitter>

namespace {

QByteArray ReadBlob(IProfileStore& profile, const char* pszEntry) {
    const std::string str =
        profile.GetProfileString(CMainFrame::LAYOUT_SECTION, pszEntry, std::string());
    return QByteArray::fromBase64(QByteArray::fromStdString(str));
}

} // namespace

void CMainFrame::SetLayoutProfile(IProfileStore* pProfile) {
    m_pProfile = pProfile;
    if (m_pProfile == nullptr)
        return;
    // A layout another version wrote, or a damaged one, is refused by Qt and
    // leaves the default in place.
    if (const QByteArray state = ReadBlob(*m_pProfile, LAYOUT_WINDOW); !state.isEmpty())
        restoreState(state);
    if (const QByteArray sizes = ReadBlob(*m_pProfile, LAYOUT_SPLITTER); !sizes.isEmpty())
        m_pSplitter->restoreState(sizes);
    m_pLog->hide(); // shown for a run or on demand, never at start
}

void CMainFrame::SaveLayout() {
    if (m_pProfile == nullptr)
        return;
    m_pProfile->WriteProfileString(LAYOUT_SECTION, LAYOUT_WINDOW,
                                   saveState().toBase64().toStdString());
    m_pProfile->WriteProfileString(LAYOUT_SECTION, LAYOUT_SPLITTER,
                                   m_pSplitter->saveState().toBase64().toStdString());
}

// After a dialog or a click in the tree the keys belong to the grid of the
// view shown, unless another widget of this window has them. The window's own
// focus child is asked, not the application's: a dialog just closed may not
// have handed the activation back yet. Setting it never raises the window.
void CMainFrame::FocusShownGrid() {
    if (QApplication::activeModalWidget() != nullptr)
        return;
    QWidget* pFocus = focusWidget();
    if (pFocus != nullptr && pFocus != m_pLeftView && pFocus != this)
        return;
    if (auto* pView =
            qobject_cast<CFormBaseView*>(m_pLeftView->GetView(m_pLeftView->GetShownView())))
        pView->GetGrid()->setFocus(Qt::OtherFocusReason);
}
