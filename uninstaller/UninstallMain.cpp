// zyq_uninstall [--silent] INSTALL_DIR: removes what the installation log of
// INSTALL_DIR lists. The launcher starts it from a private temporary folder;
// at the end it removes its own copy there, and the folder unless the report
// of problems is in it.
#include "installer/EmbeddedResources.h"
#include "installer/SetupText.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "platform/XdgPlaces.h"
#include "uninstaller/Launcher.h"
#include "uninstaller/UninstallDialogs.h"
#include "uninstaller/Uninstaller.h"

#include <QApplication>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

using namespace setup;
namespace fs = std::filesystem;

namespace {

class CSilentUi : public IUninstallerUi {
public:
    SharedAnswer AskRemoveShared(const std::string&) override { return SHARED_YES_ALL; }
    void Message(const std::string& strText, const std::string& strTitle,
                 platform::MsgIcon) override {
        std::fprintf(stderr, "zyq_uninstall: %s: %s\n", platform::Cp1251ToUtf8(strTitle).c_str(),
                     platform::Cp1251ToUtf8(strText).c_str());
    }
    void OpenReport(const fs::path& pathReport) override {
        std::fprintf(stderr, "zyq_uninstall: %s\n", pathReport.c_str());
    }
};

// Only a copy the launcher wrote removes itself.
bool IsLauncherCopy(const fs::path& pathSelf) {
    return pathSelf.filename() == kUninstallerName &&
           pathSelf.parent_path().filename().string().rfind(kUninstallerFolderPrefix, 0) == 0;
}

} // namespace

int main(int argc, char** argv) {
    int nFirst = 1;
    bool bSilent = argc > 1 && std::strcmp(argv[1], "--silent") == 0;
    if (bSilent)
        nFirst = 2;
    // The whole argument text is the folder, spaces and all.
    std::string strFolder;
    for (int i = nFirst; i < argc; ++i)
        strFolder += (i > nFirst ? " " : "") + std::string(argv[i]);

    fs::path pathSelf = OwnExecutable();
    bool bCopy = IsLauncherCopy(pathSelf);
    int nExit = 0;
    if (!strFolder.empty()) {
        if (!bSilent)
            std::this_thread::sleep_for(
                std::chrono::seconds(3)); // the launcher, listed in the log, ends meanwhile
        fs::path pathReportFolder = bCopy
                                        ? pathSelf.parent_path()
                                        : platform::MakePrivateTempFolder(kUninstallerFolderPrefix);
        platform::CRegistry reg;
        CUninstaller uninstaller(reg, pathReportFolder);
        std::string strFolder1251;
        platform::Utf8ToCp1251(strFolder, strFolder1251);
        CUninstallOutcome outcome;
        if (bSilent) {
            CSilentUi ui;
            outcome = uninstaller.Run(strFolder1251, ui);
        } else {
            QApplication app(argc, argv);
            CWindowUninstallerUi ui;
            outcome = uninstaller.Run(strFolder1251, ui);
        }
        nExit = outcome.Complete() ? 0 : 1;
        if (!bCopy && outcome.m_pathReport.empty())
            ::rmdir(pathReportFolder.c_str());
    }
    if (bCopy) {
        // A running program may unlink its own file; the folder goes when
        // no report is left in it.
        ::unlink(pathSelf.c_str());
        ::rmdir(pathSelf.parent_path().c_str());
    }
    return bSilent ? nExit : 0;
}
