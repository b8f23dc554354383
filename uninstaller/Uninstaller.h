// The uninstaller's main sequence, free of windows: it reads "Uninstall.log"
// and undoes each entry as its section says, acting only on what the log
// lists (symbolic links are removed, never followed), writes the report of
// what it could not remove and tells the outcome. The dialogs are behind
// IUninstallerUi.
#pragma once

#include "platform/MessageSink.h"

#include <filesystem>
#include <string>

namespace platform {
class CRegistry;
}

namespace setup {

/// Answers of the "Remove Shared Files" dialog, by their button ids.
enum SharedAnswer { SHARED_YES = 6, SHARED_NO = 7, SHARED_NO_ALL = 102, SHARED_YES_ALL = 104 };

inline constexpr char kReportName[] = "uninstall_troubles.txt";

class IUninstallerUi {
public:
    virtual ~IUninstallerUi() = default;
    /// Shows or closes the progress dialog.
    virtual void ShowProgress(bool /*bShow*/) {}
    /// The entry being processed (cp1251).
    virtual void ShowEntry(const std::string& /*strEntry*/) {}
    /// The shared-file question for a file no count holds any more.
    virtual SharedAnswer AskRemoveShared(const std::string& strPath1251) = 0;
    /// A message box: text and title in cp1251, OK button.
    virtual void Message(const std::string& strText, const std::string& strTitle,
                         platform::MsgIcon nIcon) = 0;
    /// Lets the user see the report.
    virtual void OpenReport(const std::filesystem::path& /*pathReport*/) {}
};

struct CUninstallOutcome {
    bool m_bLogRead = false;
    bool m_bFileProblem = false;
    bool m_bRegistryProblem = false;
    std::filesystem::path m_pathReport; ///< empty when none was written
    /// The log was read and everything it lists was removed.
    bool Complete() const { return m_bLogRead && !m_bFileProblem && !m_bRegistryProblem; }
};

class CUninstaller {
public:
    /// The report goes into pathReportFolder.
    CUninstaller(platform::CRegistry& reg, std::filesystem::path pathReportFolder);
    /// Undoes the installation in strInstallFolder1251 and shows the final
    /// message (or the one about an unreadable log).
    CUninstallOutcome Run(const std::string& strInstallFolder1251, IUninstallerUi& ui);

private:
    platform::CRegistry& m_reg;
    std::filesystem::path m_pathReportFolder;
};

} // namespace setup
