// The file commands of the main window: new, open, save, save as, the recent
// files, the results report and the unsaved-changes question.
#include "shell/MainFrame.h"

#include "model/Doc.h"
#include "model/DocText.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "resources/CommandIds.h"
#include "resources/FixedTexts.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "shell/DocTemplate.h"
#include "shell/RecentFiles.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

namespace {

QString Utf8(const std::string& str) {
    return QString::fromStdString(str);
}

// What the window title and the question call the document.
QString DocumentTitle(const CDoc& doc) {
    if (doc.GetPathName().empty())
        return Utf8(res::LoadStrUtf8(res::IDS_UNTITLED));
    // The name without its folder.
    return QFileInfo(Utf8(doc.GetPathName())).fileName();
}

} // namespace

// nKind is 0 to open a document, 1 to save one, 2 for the results report and 3 for an export. A
// set m_fnAskPath answers in place of the dialog. An empty result means that the user cancelled.
QString CMainFrame::AskPath(int nKind, const QString& strDefault) {
    if (m_fnAskPath)
        return m_fnAskPath(nKind, strDefault);
    QFileDialog dlg(this);
    static const char* const kCaptions[] = {res::TXT_FILE_DLG_OPEN, res::TXT_FILE_DLG_SAVE_AS,
                                            res::TXT_FILE_DLG_SAVE_RESULTS,
                                            res::TXT_EXPORT_DLG_CAPTION};
    // The captions are indexed by nKind; a kind out of range gets the caption for saving, and the
    // branches below treat it as saving a document too.
    dlg.setWindowTitle(QString::fromUtf8(kCaptions[nKind >= 0 && nKind <= 3 ? nKind : 1]));
    // The template's filter name is the registry's English; the dialog speaks Russian.
    const QString strTavo = QString::fromUtf8(res::TXT_FILE_DLG_DOC_FILTER);
    // The template holds ".tavo", while the default suffix is given without its dot.
    const QString strTavoExt = Utf8(shell::GetDocTemplateString(shell::DT_FILTER_EXT)).mid(1);
    const QString strText = QString::fromUtf8(res::TXT_TVT_FILTER);
    if (nKind == 2) {
        dlg.setNameFilter(QString::fromUtf8(res::TXT_REPORT_FILTER));
        dlg.setDefaultSuffix(QString::fromUtf8(res::TXT_REPORT_EXTENSION));
    } else if (nKind == 3) {
        // The export's format is not passed in: the suffix of the suggested name tells it.
        const bool bXlsx = strDefault.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive);
        dlg.setNameFilter(QString::fromUtf8(bXlsx ? res::TXT_XLSX_FILTER : res::TXT_CSV_FILTER));
        dlg.setDefaultSuffix(QString::fromLatin1(bXlsx ? "xlsx" : "csv"));
    } else {
        // Either form of the document, by its suffix.
        QStringList filters{strTavo, strText};
        // Only opening can accept both forms at once; when saving, the filter must name one. Being
        // first, this filter is the one preselected.
        if (nKind == 0)
            filters.prepend(QString::fromUtf8(res::TXT_ANY_DOC_FILTER));
        dlg.setNameFilters(filters);
        dlg.setDefaultSuffix(strTavoExt);
        // The default suffix is added to a name typed without one, so it has to follow the filter;
        // otherwise a name typed under the text filter would get the other form's suffix. The + 1
        // skips the dot of DOC_TEXT_EXT.
        connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg, strText, strTavoExt](const QString& f) {
            dlg.setDefaultSuffix(f == strText ? QString::fromLatin1(DOC_TEXT_EXT + 1) : strTavoExt);
        });
    }
    dlg.setAcceptMode(nKind == 0 ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dlg.setFileMode(nKind == 0 ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!strDefault.isEmpty())
        dlg.selectFile(strDefault);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().front();
}

std::span<const CMainFrame::CFrameCommand> CMainFrame::FileCommands() {
    // Static, because the returned span only refers to the table.
    static constexpr CFrameCommand kCommands[] = {
        {res::ID_FILE_NEW,
         [](CMainFrame& frame) {
             // The question comes before the document is emptied; a cancel leaves everything as it
             // was.
             if (frame.SaveModified()) {
                 frame.m_doc.OnNewDocument();
                 frame.OnDocumentChanged();
             }
         }},
        {res::ID_FILE_OPEN,
         [](CMainFrame& frame) {
             // The path is asked first and OpenDocumentFile asks about unsaved changes, so
             // cancelling the file dialog raises no further question.
             if (const QString strPath = frame.AskPath(0, QString()); !strPath.isEmpty())
                 frame.OpenDocumentFile(strPath);
         }},
        {res::ID_FILE_SAVE, [](CMainFrame& frame) { frame.DoFileSave(); }},
        {res::ID_FILE_SAVE_AS, [](CMainFrame& frame) { frame.DoFileSaveAs(); }},
        {res::ID_FILE_SAVE_RESULTS, [](CMainFrame& frame) { frame.DoSaveResults(); }},
        {res::ID_FILE_EXPORT_RESULTS, [](CMainFrame& frame) { frame.DoExportResults(); }},
    };
    return kCommands;
}

// True means that the caller may replace the document: it has no changes, they were saved, or the
// user gave them up.
bool CMainFrame::SaveModified() {
    if (!m_doc.IsModified())
        return true;
    std::string strTitle;
    // The message text is in code page 1251, so the title is converted before it goes into the
    // question in place of %1.
    platform::Utf8ToCp1251(DocumentTitle(m_doc).toStdString(), strTitle);
    std::string strQuestion = platform::Utf8ToCp1251(res::TXT_ASK_SAVE_CHANGES);
    if (const size_t nAt = strQuestion.find("%1"); nAt != std::string::npos)
        strQuestion.replace(nAt, 2, strTitle);
    switch (platform::ShowMessage(strQuestion, platform::MSG_ICON_EXCLAMATION,
                                  platform::MSG_YESNOCANCEL)) {
    case platform::MSG_IDYES:
        // A failed save, or a cancelled "save as" for an untitled document, returns false and so
        // also stops the caller.
        return DoFileSave();
    case platform::MSG_IDNO:
        return true;
    default:
        return false;
    }
}

// Settles unsaved changes first, then reads the file. The recent list and the window are updated
// only once the document has been read.
bool CMainFrame::OpenDocumentFile(const QString& strPath) {
    if (!SaveModified())
        return false;
    // Made absolute so that the recent entry still holds when the current folder changes.
    const QString strFull = QFileInfo(strPath).absoluteFilePath();
    // A document that cannot be read leaves the open one as it was.
    if (!m_doc.OnOpenDocument(strFull.toStdString())) {
        UpdateCommandUI();
        return false;
    }
    if (m_pRecent != nullptr) {
        m_pRecent->Add(strFull.toStdString());
        m_pRecent->WriteList();
    }
    OnDocumentChanged();
    return true;
}

bool CMainFrame::OpenRecentFile(int nIndex) {
    if (m_pRecent == nullptr || nIndex < 0 || nIndex >= m_pRecent->GetSize())
        return false;
    // Taken as a copy, since opening the document changes the list it comes from.
    const QString strPath = Utf8((*m_pRecent)[nIndex]);
    if (OpenDocumentFile(strPath))
        return true;
    if (!QFileInfo::exists(strPath)) { // a stale entry leaves the list
        m_pRecent->Remove(nIndex);
        m_pRecent->WriteList();
        RebuildRecentMenu();
    }
    return false;
}

// The common end of "save" and "save as". A failed save leaves the recent list and the title
// alone.
bool CMainFrame::DoSave(const QString& strPath) {
    const QString strFull = QFileInfo(strPath).absoluteFilePath();
    if (!m_doc.OnSaveDocument(strFull.toStdString()))
        return false;
    if (m_pRecent != nullptr) {
        m_pRecent->Add(strFull.toStdString());
        m_pRecent->WriteList();
    }
    // After "save as" the document may have a new name, which the title must show.
    OnDocumentChanged();
    return true;
}

bool CMainFrame::DoFileSave() {
    // A document that was never saved has no path yet, so "save" turns into "save as".
    if (m_doc.GetPathName().empty())
        return DoFileSaveAs();
    return DoSave(Utf8(m_doc.GetPathName()));
}

bool CMainFrame::DoFileSaveAs() {
    QString strDefault = Utf8(m_doc.GetPathName());
    // An untitled document is suggested under its displayed title plus the extension.
    if (strDefault.isEmpty())
        strDefault = DocumentTitle(m_doc) + Utf8(shell::GetDocTemplateString(shell::DT_FILTER_EXT));
    QString strPath = AskPath(1, strDefault);
    if (strPath.isEmpty())
        return false;
    const QString strExt = Utf8(shell::GetDocTemplateString(shell::DT_FILTER_EXT));
    // Only a name without a suffix gets one: "run" becomes "run.tavo", while "run.tvt" keeps the
    // ending that selects the text form.
    if (QFileInfo(strPath).suffix().isEmpty())
        strPath += strExt;
    return DoSave(strPath);
}

// A report is not the document: the recent list, the title and the document's path are not touched
// here.
bool CMainFrame::DoSaveResults() {
    const QString strPath = AskPath(2, Utf8(m_doc.GetDefaultReportName()));
    if (strPath.isEmpty())
        return false;
    return m_doc.OnSaveResults(strPath.toStdString());
}

// Brings the window in line with the document after it was created, opened or saved; the caller
// does this once the document is in its final state. A title reads like "run.tavo - Lorin".
void CMainFrame::OnDocumentChanged() {
    setWindowTitle(DocumentTitle(m_doc) + QStringLiteral(" - ") +
                   Utf8(shell::GetDocTemplateString(shell::DT_WINDOW_TITLE)));
    RebuildRecentMenu();
    RedrawStatusBar();
    emit DocumentChanged();
}

// Replaces the recent entries as a whole, so that their numbers, ids and order match the list
// again.
void CMainFrame::RebuildRecentMenu() {
    if (m_pFileMenu == nullptr || m_pRecentAnchor == nullptr)
        return;
    for (QAction* pAction : m_recentActions) {
        m_pFileMenu->removeAction(pAction);
        // Dropped along with the action, or the map would keep a pointer to a deleted object.
        m_actions.erase(pAction->data().toUInt());
        // Not deleted at once: choosing a recent file leads back here while that very action is
        // still sending its signal.
        pAction->deleteLater();
    }
    m_recentActions.clear();
    const int nCount = m_pRecent != nullptr ? m_pRecent->GetSize() : 0;
    // An empty list still makes one pass, for a disabled entry with the placeholder text.
    for (int i = 0; i < std::max(nCount, 1); ++i) {
        // The ids run on from the first one, so the entry at index 2 has ID_FILE_MRU_FILE1 + 2.
        const unsigned nId = res::ID_FILE_MRU_FILE1 + static_cast<unsigned>(i);
        QString strText = QString::fromUtf8(res::TXT_RECENT_FILE_EMPTY);
        if (nCount > 0) {
            QString strPath = QDir::toNativeSeparators(Utf8((*m_pRecent)[i]));
            // The & before the number makes its first digit the shortcut, and one inside the path
            // is doubled to show as itself: the third entry for a&b.tavo reads "&3 a&&b.tavo". The
            // path is filled in last, so a %1 in a file name is not taken for a place to fill.
            strText = QStringLiteral("&%1 %2").arg(i + 1).arg(
                strPath.replace(QLatin1Char('&'), QStringLiteral("&&")));
        }
        auto* pAction = new QAction(strText, this);
        pAction->setData(nId);
        pAction->setStatusTip(Utf8(res::LoadStrUtf8(nId)));
        pAction->setEnabled(nCount > 0);
        connect(pAction, &QAction::triggered, this, [this, nId] { OnCommand(nId); });
        // Each entry goes directly before the anchor and so after the earlier ones, which keeps
        // the list's order.
        m_pFileMenu->insertAction(m_pRecentAnchor, pAction);
        m_recentActions.append(pAction);
        if (nCount > 0)
            m_actions[nId] = pAction;
    }
}
