#include "shell/App.h"

#include "calc/RunWorkers.h"
#include "model/RecoveryCopy.h"
#include "platform/ProductKey.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "shell/DataPages.h"
#include "shell/DesktopRegistration.h"
#include "shell/help/HelpHook.h"
#include "shell/MainFrame.h"
#include "shell/RecoveryKeeper.h"
#include "shell/RecoveryOffer.h"
#include "shell/plugins/PluginHost.h"
#include "shell/UndoCommands.h"

#include <QFileInfo>
#include <QScreen>

namespace {

std::function<void(CMainFrame&)>& PluginLoader() {
    static std::function<void(CMainFrame&)> fnLoad;
    return fnLoad;
}

} // namespace

CApp::CApp() = default;

CApp::~CApp() {
    // The window and its views go before the document they show.
    m_pMainWnd.reset();
    // An orderly end: the work was saved or the user let it go.
    if (m_pRecovery)
        m_pRecovery->Remove();
    shell::RestoreViewHooks();
    if (m_fnOldHelp)
        platform::SetHelpHandler(std::move(*m_fnOldHelp));
}

std::string CApp::GetAppDir(const std::string& strProgramPath) {
    size_t nSlash = strProgramPath.find_last_of('\\');
    if (nSlash == std::string::npos)
        nSlash = strProgramPath.find_last_of('/');
    return nSlash == std::string::npos ? std::string() : strProgramPath.substr(0, nSlash + 1);
}

void CApp::SetPluginLoader(std::function<void(CMainFrame&)> fnLoad) {
    PluginLoader() = std::move(fnLoad);
}

void CApp::SetProfile(std::unique_ptr<IProfileStore> pProfile) {
    m_pProfile = std::move(pProfile);
}

bool CApp::InitInstance(const std::string& strProgramPath, const QStringList& args) {
    m_strAppDir = GetAppDir(strProgramPath);

    if (!m_pProfile)
        m_pProfile = CreateUserProfile(platform::kProductMaker, platform::kProductTitle);
    m_recent = CRecentFileList(m_pProfile.get());
    m_recent.ReadList();
    shell::InstallViewHooks(m_pProfile.get());
    shell::ApplyUndoMemorySetting(*m_pProfile, m_doc);
    // Help asked for anywhere (dialogs, views, the calculation pages) goes
    // where the frame's does.
    if (!m_fnOldHelp)
        m_fnOldHelp =
            platform::SetHelpHandler([](const char* pszKeyword) { InvokeHelp(pszKeyword); });
    // Runs use the worker count the user chose in the calculation parameters.
    SetRunWorkers(ReadRunWorkersSetting(platform::CRegistry()));

    if (m_bRegisterDocumentType) {
        platform::CRegistry registry;
        RegisterDocumentKeys(registry, strProgramPath);
        RegisterDocumentType(strProgramPath, GetUserDataHome());
    }

    // The command line: a document, or a print switch with its document and
    // printer. Other options are the toolkit's.
    QString strPath;
    QString strPrinter;
    bool bPrint = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("/p") || args[i] == QLatin1String("/pt")) {
            bPrint = true;
            if (i + 1 < args.size())
                strPath = args[i + 1];
            if (args[i] == QLatin1String("/pt") && i + 2 < args.size())
                strPrinter = args[i + 2];
            break;
        }
        if (strPath.isEmpty() && !args[i].startsWith(QLatin1Char('-')))
            strPath = args[i];
    }
    m_pMainWnd = std::make_unique<CMainFrame>(m_doc, &m_recent);
    m_pMainWnd->SetLayoutProfile(m_pProfile.get());
    if (strPath.isEmpty()) {
        m_doc.OnNewDocument();
    } else {
        const QString strFull = QFileInfo(strPath).absoluteFilePath();
        if (!m_doc.OnOpenDocument(strFull.toStdString())) {
            m_pMainWnd.reset();
            m_nExitCode = 1;
            return false;
        }
        m_recent.Add(strFull.toStdString());
        m_recent.WriteList();
    }
    m_pMainWnd->OnDocumentChanged();
    if (bPrint) {
        m_nExitCode = m_pMainWnd->PrintDirect(strPrinter) ? 0 : 1;
        m_pMainWnd.reset();
        return false;
    }

    if (m_recoveryFolder.empty())
        m_recoveryFolder = CRecoveryCopy::DefaultFolder();
    m_pRecovery = std::make_unique<CRecoveryCopy>(m_recoveryFolder);
    m_pKeeper = new CRecoveryKeeper(*m_pMainWnd, *m_pRecovery);

    if (PluginLoader())
        PluginLoader()(*m_pMainWnd);
    // A command may crash or never return: the unsaved edits go to the
    // recovery copy before it runs.
    if (auto* pHost = m_pMainWnd->findChild<CPluginHost*>())
        pHost->SetBeforeCommand([pKeeper = m_pKeeper] { pKeeper->Update(); });

    if (m_bShowWindow) {
        // Without a window manager a maximized state has no effect: the
        // window then covers the screen by its own size.
        if (const QScreen* pScreen = m_pMainWnd->screen())
            m_pMainWnd->setGeometry(pScreen->availableGeometry());
        m_pMainWnd->showMaximized();
    }
    OfferRecoveryCopies();
    return true;
}

void CApp::OfferRecoveryCopies() {
    for (const CRecoveryEntry& entry : m_pRecovery->FindLeftCopies()) {
        const int nAnswer = m_fnAskRecovery ? m_fnAskRecovery(entry)
                                            : AskAboutRecoveryCopy(m_pMainWnd.get(), entry);
        if (nAnswer == RECOVERY_DELETE) {
            CRecoveryCopy::Discard(entry);
            continue;
        }
        if (nAnswer != RECOVERY_RESTORE)
            continue;
        if (!m_doc.OnOpenDocument(entry.m_copyPath.string()))
            continue; // told why; the copy stays for a look of its own
        // The work is again what it was: that document, not saved.
        m_doc.SetPathName(entry.m_strDocPath);
        m_doc.SetModifiedFlag(MODIFIED_DATA);
        m_pMainWnd->OnDocumentChanged();
        // Now this run's copy holds it.
        if (m_pKeeper->Update())
            CRecoveryCopy::Discard(entry);
        return;
    }
}

int CApp::ExitInstance() {
    m_recent.WriteList();
    if (m_pRecovery)
        m_pRecovery->Remove();
    return 0;
}
