// uninstall [--silent [INSTALL_DIR]]: asks, then starts the uninstaller it carries from a
// private temporary folder. --silent answers Yes, waits for the uninstaller
// (which runs without windows) and exits with its result.
#include "installer/EmbeddedResources.h"
#include "platform/CodePage.h"
#include "resources/FixedTexts.h"
#include "uninstaller/Launcher.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace setup;

namespace {

class CLauncherUi : public ILauncherUi {
public:
    explicit CLauncherUi(bool bWindows) : m_bWindows(bWindows) {}
    bool Confirm() override {
        return QMessageBox::question(nullptr, QString::fromUtf8(res::TXT_LAUNCHER_TITLE),
                                     QString::fromUtf8(res::TXT_LAUNCHER_CONFIRM),
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes) == QMessageBox::Yes;
    }
    // Takes cp1251 text, as RunLauncher supplies it. A silent run has no QApplication, which a
    // message box needs, so the text goes to stderr there.
    void Error(const std::string& strText) override {
        QString str = QString::fromStdString(platform::Cp1251ToUtf8(strText));
        if (m_bWindows)
            QMessageBox::critical(nullptr, QString::fromUtf8(res::TXT_LAUNCHER_TITLE), str);
        else
            std::fprintf(stderr, "uninstall: %s\n", str.toStdString().c_str());
    }

private:
    bool m_bWindows;
};

} // namespace

int main(int argc, char** argv) {
    bool bSilent = argc > 1 && std::strcmp(argv[1], "--silent") == 0;
    std::filesystem::path pathSelf = OwnExecutable(), pathInstall = pathSelf.parent_path();
    // A relative folder is resolved against the current directory here, so the uninstaller gets a
    // path that holds wherever it runs.
    if (bSilent && argc == 3)
        pathInstall = std::filesystem::absolute(argv[2]);
    // Without --silent no argument is accepted, with it one folder may follow: "uninstall /opt/x"
    // has argc 2, above the limit of 1, and ends with the usage text.
    if (argc > (bSilent ? 3 : 1)) {
        std::fprintf(stderr, "%s\n", res::TXT_LAUNCHER_USAGE);
        return 2;
    }
    // Declared outside the if so that the application object lives until RunLauncher has closed
    // its dialogs; a silent run creates none.
    std::unique_ptr<QApplication> pApp;
    if (!bSilent)
        pApp = std::make_unique<QApplication>(argc, argv);
    CLauncherUi ui(!bSilent);
    return RunLauncher(ui, pathSelf, pathInstall, bSilent);
}
