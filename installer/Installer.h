// The installer's main sequence, free of windows: the wizard and the progress
// window are behind IInstallerUi, messages go through platform::ShowMessage.
#pragma once

#include "installer/SetupText.h"
#include "platform/MessageSink.h"
#include "platform/XdgPlaces.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {
class CRegistry;
}

namespace setup {

/// Page 4's options. OPT_GROUP is shown and toggled, but no step consults it:
/// the menu group is always made, as the script says.
enum SetupOption : unsigned { OPT_GROUP = 1, OPT_DESKTOP = 2, OPT_SAMPLES = 4 };

/// What the wizard shows and edits. Texts and paths are cp1251.
struct CInstallState {
    std::string m_strBaseFolder;
    std::string m_strFolderName;
    std::string m_strProgramsFolder;
    std::string m_strDesktopFolder;
    std::string m_strGroupFolder;
    std::string m_strSystemFolder;
    std::string m_strDescription, m_strLicense;
    unsigned m_nOptions = OPT_GROUP | OPT_DESKTOP | OPT_SAMPLES;
    /// The base folder the places give; accepted on page 3 even before it
    /// exists, as the installer makes it.
    std::string m_strDefaultBase;
    /// The first file of the payload an installation folder holds already
    /// that no log of the program owns (empty when none): such a folder is
    /// refused. Unset before the payload is read.
    std::function<std::string(const std::string& strInstallFolder1251)> m_fnForeignFile;

    /// Base folder + "/" + folder name (the separator not doubled).
    std::string InstallFolder() const { return JoinFolder(m_strBaseFolder, m_strFolderName); }
    /// Page 3 when the user edits the folder name or picks a base folder.
    void UpdateGroupFolder() {
        m_strGroupFolder = JoinFolder(m_strProgramsFolder, m_strFolderName);
    }
    /// Page 3's check when it is left: the base folder exists or is the
    /// default place.
    bool IsBaseFolderUsable(const std::string& strBase) const;
};

class IInstallerUi {
public:
    virtual ~IInstallerUi() = default;
    /// Shows the wizard over state; false when the user cancelled.
    virtual bool RunWizard(CInstallState& state) = 0;
    /// Shows or closes the progress window around the unpacking.
    virtual void ShowProgress(bool /*bShow*/) {}
    /// A message box: text and title in cp1251.
    virtual void Message(const std::string& strText, const std::string& strTitle,
                         platform::MsgIcon nIcon) = 0;
};

/// The embedded archives; a missing one makes the installation fail.
struct CInstallPayload {
    bool m_bHaveProgram = false, m_bHavePreinstall = false;
    std::string m_strProgram, m_strPreinstall;
};

enum InstallResult { INSTALL_DONE, INSTALL_CANCELLED, INSTALL_FAILED };

struct CInstallOutcome {
    InstallResult m_nResult = INSTALL_FAILED;
    bool m_bSharedProblem = false; ///< a shared file was not copied or registered
    bool m_bLogWritten = false;    ///< the log was created and every line written
    bool m_bScriptRan = false;     ///< the install script ran to its end
    /// Files that stood where the installation writes and were the user's,
    /// each with the name it was kept under (cp1251).
    std::vector<std::pair<std::string, std::string>> m_setAside;
    std::string m_strInstallFolder;
    /// Everything was installed (what silent mode's exit code reports).
    bool Complete() const {
        return m_nResult == INSTALL_DONE && !m_bSharedProblem && m_bLogWritten && m_bScriptRan;
    }
};

class CInstaller {
public:
    CInstaller(CInstallPayload payload, platform::CXdgPlaces places, platform::CRegistry& reg);
    /// Runs the whole sequence and shows its final message.
    CInstallOutcome Run(IInstallerUi& ui);

private:
    CInstallOutcome RunSteps(IInstallerUi& ui, const std::string& strTemp);
    /// Fills the places of state; returns the first place whose name the
    /// log cannot keep (empty when every one can).
    std::string ReadPlaces(CInstallState& state) const;

    CInstallPayload m_payload;
    platform::CXdgPlaces m_places;
    platform::CRegistry& m_reg;
};

} // namespace setup
