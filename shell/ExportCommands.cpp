// "Файл" > "Экспорт результатов...": the results to CSV or an .xlsx workbook.
#include "shell/MainFrame.h"

#include "export/ResultsExport.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "resources/FixedTexts.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "shell/ExportResultsDlg.h"

#include <QFileInfo>

namespace {

// The last choice of this run of the program, offered again.
EExportFormat g_nLastFormat = EXPORT_CSV;
EExportTable g_nLastTable = EXPORT_ALL;

// Carries the dot, since it is appended to names as it stands.
const char* Suffix(EExportFormat nFormat) {
    return nFormat == EXPORT_XLSX ? ".xlsx" : ".csv";
}

} // namespace

// Asks for format and table, then for the path, then writes the file. False covers a cancelled
// question as well as a failure; only the latter shows a message.
bool CMainFrame::DoExportResults() {
    const bool bSolids = !m_doc.m_system.m_Solids.IsEmpty();
    int nFormat = g_nLastFormat, nTable = g_nLastTable;
    if (nTable == EXPORT_SOLIDS && !bSolids)
        nTable = EXPORT_ALL; // chosen for another document
    if (m_fnAskExport) {
        if (!m_fnAskExport(nFormat, nTable))
            return false;
    } else {
        CExportResultsDlg dlg(this);
        dlg.SetHasSolids(bSolids);
        dlg.SetChoice(static_cast<EExportFormat>(nFormat), static_cast<EExportTable>(nTable));
        if (dlg.exec() != QDialog::Accepted)
            return false;
        nFormat = dlg.GetFormat();
        nTable = dlg.GetTable();
    }
    // Remembered before the path is asked, so the choice survives a cancelled file dialog.
    g_nLastFormat = static_cast<EExportFormat>(nFormat);
    g_nLastTable = static_cast<EExportTable>(nTable);
    const char* pszSuffix = Suffix(g_nLastFormat);

    // Beside the document, under its name: run.tavo suggests run.csv.
    QString strDefault = QString::fromStdString(res::LoadStrUtf8(res::IDS_UNTITLED)) + QLatin1String(pszSuffix);
    if (!m_doc.GetPathName().empty()) {
        const QFileInfo doc(QString::fromStdString(m_doc.GetPathName()));
        // Only the last suffix is dropped: a.b.tavo suggests a.b.csv.
        strDefault = doc.path() + QLatin1Char('/') + doc.completeBaseName() + QLatin1String(pszSuffix);
    }
    // AskPath tells the format of kind 3 from the suffix of strDefault, so the suggestion must
    // carry it.
    QString strPath = AskPath(3, strDefault);
    if (strPath.isEmpty())
        return false;
    // A name that does not fit the chosen format gets the suffix added, not exchanged: run.xlsx
    // with CSV chosen becomes run.xlsx.csv.
    EExportFormat nByName = EXPORT_CSV;
    if (!FindExportFormat(strPath.toStdString(), nByName) || nByName != g_nLastFormat)
        strPath += QLatin1String(pszSuffix);

    // The export must never take the place of the document itself.
    const QFileInfo target(strPath);
    // Canonical paths see through links and different spellings of one file. They are empty for a
    // file that does not exist, so without the exists() test two missing files would count as the
    // same.
    if (!m_doc.GetPathName().empty() && target.exists() &&
        target.canonicalFilePath() ==
            QFileInfo(QString::fromStdString(m_doc.GetPathName())).canonicalFilePath()) {
        platform::ShowMessage(platform::Utf8ToCp1251(res::TXT_EXPORT_OVER_DOCUMENT),
                              platform::MSG_ICON_EXCLAMATION);
        return false;
    }
    std::string strError;
    if (!ExportResults(m_doc.m_system, strPath.toStdString(), g_nLastFormat, g_nLastTable,
                       strError)) {
        std::string strMessage;
        platform::Utf8ToCp1251(strPath.toStdString() + ": " + strError, strMessage);
        platform::ShowMessage(strMessage, platform::MSG_ICON_EXCLAMATION);
        return false;
    }
    return true;
}
