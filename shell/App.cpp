#include "shell/App.h"

#include "resources/StringTable.h"
#include "shell/DesktopRegistration.h"
#include "shell/MainFrame.h"
#include "shell/Profile.h"

#include <QFileInfo>

namespace {

std::function<void(CMainFrame&)>& PluginLoader() {
    static std::function<void(CMainFrame&)> fnLoad;
    return fnLoad;
}

const char kMakerKey[] = "Vetrel Software";

} // namespace

CApp::CApp() = default;

CApp::~CApp() {
    // The window and its views go before the document they show.
    m_pMainWnd.reset();
}

std::string CApp::GetAppDir(const std::string& strProgramPath) {
    size_t nSlash = strProgramPath.find_last_of('\\');
    if (nSlash == std::string::npos)
        nSlash = strProgramPath.find_last_of('/');
    return nSlash == std::string::npos ? std::string() : strProgramPath.substr(0, nSlash + 1);
}

void CApp::SetPluginLoader(std::function<void(CMainFrame&)> fnLoad) { PluginLoader() = std::move(fnLoad); }

void CApp::SetProfile(std::unique_ptr<IProfileStore> pProfile) { m_pProfile = std::move(pProfile); }

bool CApp::InitInstance(const std::string& strProgramPath, const QStringList& args) {
    m_strAppDir = GetAppDir(strProgramPath);

    if (!m_pProfile)
        m_pProfile = CreateUserProfile(kMakerKey, res::LoadStrUtf8(57344));
    m_recent = CRecentFileList(m_pProfile.get());
    m_recent.ReadList();

    if (m_bRegisterDocumentType)
        RegisterDocumentType(strProgramPath, GetUserDataHome());

    // The command line: the first argument that is not an option names a document.
    QString strPath;
    for (const QString& strArg : args)
        if (!strArg.startsWith(QLatin1Char('-'))) {
            strPath = strArg;
            break;
        }
    m_pMainWnd = std::make_unique<CMainFrame>(m_doc, &m_recent);
    if (strPath.isEmpty()) {
        m_doc.OnNewDocument();
    } else {
        const QString strFull = QFileInfo(strPath).absoluteFilePath();
        if (!m_doc.OnOpenDocument(strFull.toStdString())) {
            m_pMainWnd.reset();
            return false;
        }
        m_recent.Add(strFull.toStdString());
        m_recent.WriteList();
    }
    m_pMainWnd->OnDocumentChanged();

    if (PluginLoader())
        PluginLoader()(*m_pMainWnd);

    if (m_bShowWindow)
        m_pMainWnd->showMaximized();
    return true;
}

int CApp::ExitInstance() {
    m_recent.WriteList();
    return 0;
}
