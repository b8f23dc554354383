// The uninstall launcher: after a confirmation it writes the uninstaller it
// carries into a private temporary folder and starts it with the
// installation folder (its own folder) as the one argument, so the
// uninstaller runs from outside the folder it removes.
#pragma once

#include "platform/MessageSink.h"

#include <filesystem>
#include <string>

namespace setup {

inline constexpr char kUninstallerName[] = "zyq_uninstall";
inline constexpr char kUninstallerFolderPrefix[] = "tavo-uninstall-";

class ILauncherUi {
public:
    virtual ~ILauncherUi() = default;
    /// "Вы уверены...?" with Yes and No; true for Yes.
    virtual bool Confirm() = 0;
    /// An error box titled "Деинсталяция"; text in cp1251.
    virtual void Error(const std::string& strText) = 0;
};

/// Runs the launcher whose program file is pathSelf for the installation in
/// pathInstall (normally pathSelf's folder). With bSilent the uninstaller is
/// started silent and waited for, and its exit code is the result; otherwise
/// the result is 0 once it is started. 1 after an error.
int RunLauncher(ILauncherUi& ui, const std::filesystem::path& pathSelf,
                const std::filesystem::path& pathInstall, bool bSilent);

} // namespace setup
