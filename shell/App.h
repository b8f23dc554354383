// CApp: the program's start-up. In order: the program folder, the user
// profile with its recent-file list, the document type with the desktop,
// the command line (none: a new document; a path: that document; a document
// that cannot be opened ends the program), the plug-ins, the main window
// shown maximized.
#pragma once

#include "model/Doc.h"
#include "platform/HelpRequest.h"
#include "shell/RecentFiles.h"

#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CMainFrame;
class CRecoveryCopy;
class CRecoveryKeeper;
class IProfileStore;
struct CRecoveryEntry;

class CApp {
public:
    CApp();
    ~CApp();
    CApp(const CApp&) = delete;
    CApp& operator=(const CApp&) = delete;

    /// Starts the program. strProgramPath is the program file; args are the
    /// command-line arguments after it: none, a document, or the print
    /// switches "/p DOC" and "/pt DOC PRINTER [DRIVER PORT]" (print and end).
    /// False: the program must end with GetExitCode() (after printing, or
    /// when the document cannot be opened: the user has been told why); no
    /// window is left.
    bool InitInstance(const std::string& strProgramPath, const QStringList& args);
    int GetExitCode() const { return m_nExitCode; }
    /// Writes the profile; returns the exit code.
    int ExitInstance();

    /// The program folder of strProgramPath: everything up to its last
    /// slash, the slash included; empty when it has none.
    static std::string GetAppDir(const std::string& strProgramPath);

    /// The step that loads the plug-ins and builds their menu; it runs once
    /// the document exists and before the window is shown.
    static void SetPluginLoader(std::function<void(CMainFrame&)> fnLoad);

    /// The profile store to use instead of the user's (tests); set before
    /// InitInstance.
    void SetProfile(std::unique_ptr<IProfileStore> pProfile);
    /// Whether the window is shown at the end of start-up (tests keep it hidden).
    bool m_bShowWindow = true;
    /// Whether start-up registers the document type with the desktop.
    bool m_bRegisterDocumentType = true;

    /// The folder of the recovery copies (CRecoveryCopy::DefaultFolder()
    /// unless set before InitInstance).
    std::filesystem::path m_recoveryFolder;
    /// Replaces the question about a recovery copy left behind (tests);
    /// returns a RecoveryAnswer.
    void SetRecoveryQuestion(std::function<int(const CRecoveryEntry&)> fnAsk) {
        m_fnAskRecovery = std::move(fnAsk);
    }
    /// The program's own recovery copy; null before InitInstance.
    CRecoveryCopy* GetRecoveryCopy() const { return m_pRecovery.get(); }
    CRecoveryKeeper* GetRecoveryKeeper() const { return m_pKeeper; }

    std::string m_strAppDir;
    CDoc m_doc;
    CMainFrame* GetMainWnd() const { return m_pMainWnd.get(); }
    CRecentFileList& GetRecentFiles() { return m_recent; }

private:
    /// Offers the copies other runs left behind, newest first, until one
    /// is restored.
    void OfferRecoveryCopies();

    std::unique_ptr<IProfileStore> m_pProfile;
    std::unique_ptr<CRecoveryCopy> m_pRecovery;
    CRecoveryKeeper* m_pKeeper = nullptr; // a child of the main window
    std::function<int(const CRecoveryEntry&)> m_fnAskRecovery;
    CRecentFileList m_recent{nullptr};
    std::unique_ptr<CMainFrame> m_pMainWnd;
    /// The help handler before start-up, put back at the end.
    std::optional<platform::HelpHandler> m_fnOldHelp;
    int m_nExitCode = 0;
};
