// install_zyq: the wizard, or with --silent the defaults of every page, no
// window and messages on stderr (exit 0 only when everything was installed).
// Run as root it installs for the whole system, unless --user asks for the
// user's own places.
#include "installer/EmbeddedResources.h"
#include "installer/Installer.h"
#include "installer/SetupWizard.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "resources/FixedTexts.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace setup;

namespace {

// Puts the command line's choices into the state where the wizard would put the user's; what the
// options do not name stays as the state came in.
class CSilentUi : public IInstallerUi {
public:
    CSilentUi(std::string strPrefix, bool bSamples)
        : m_strPrefix(std::move(strPrefix)), m_bSamples(bSamples) {}
    bool RunWizard(CInstallState& state) override {
        if (!m_strPrefix.empty()) {
            // The state holds cp1251 paths, so a prefix with characters outside that code page is
            // refused in the same way as an unusable folder.
            const bool bAnsi = platform::Utf8ToCp1251(m_strPrefix, state.m_strBaseFolder);
            if (!bAnsi || !state.IsBaseFolderUsable(state.m_strBaseFolder)) {
                Message(platform::Utf8ToCp1251(res::TXT_SETUP_BAD_PATH),
                        platform::Utf8ToCp1251(res::TXT_SETUP_BAD_PATH_TITLE),
                        platform::MSG_ICON_STOP);
                return false;
            }
        }
        // Samples are only ever switched off here; with m_bSamples true the bit keeps the value
        // the state came with.
        if (!m_bSamples)
            state.m_nOptions &= ~OPT_SAMPLES;
        return true;
    }
    void Message(const std::string& strText, const std::string& strTitle,
                 platform::MsgIcon) override {
        std::fprintf(stderr, "install_zyq: %s: %s\n", platform::Cp1251ToUtf8(strTitle).c_str(),
                     platform::Cp1251ToUtf8(strText).c_str());
    }

private:
    std::string m_strPrefix;
    bool m_bSamples;
};

class CWindowUi : public IInstallerUi {
public:
    bool RunWizard(CInstallState& state) override {
        CSetupWizard wizard(state);
        return wizard.exec() == QDialog::Accepted;
    }
    void ShowProgress(bool bShow) override {
        if (!bShow) {
            m_pProgress.reset();
            return;
        }
        m_pProgress = std::make_unique<CSetupProgressDlg>();
        m_pProgress->show();
        // main never calls app.exec(), so events are pumped by hand to get the window shown and
        // painted. Several passes are made because the window system may answer only after the
        // first has ended.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    void Message(const std::string& strText, const std::string& strTitle,
                 platform::MsgIcon nIcon) override {
        // Any icon other than stop and exclamation falls back to the information box.
        QMessageBox::Icon nBoxIcon = nIcon == platform::MSG_ICON_STOP ? QMessageBox::Critical
                                     : nIcon == platform::MSG_ICON_EXCLAMATION
                                         ? QMessageBox::Warning
                                         : QMessageBox::Information;
        QMessageBox box(nBoxIcon, QString::fromStdString(platform::Cp1251ToUtf8(strTitle)),
                        QString::fromStdString(platform::Cp1251ToUtf8(strText)), QMessageBox::Ok);
        box.setWindowIcon(SetupIcon());
        box.exec();
    }

private:
    std::unique_ptr<CSetupProgressDlg> m_pProgress;
};

} // namespace

int main(int argc, char** argv) {
    bool bSilent = false, bSamples = true, bUser = false;
    std::string strPrefix;
    // A --prefix in last place has no value, fails the length test and ends in the usage text. The
    // word after it is taken as it stands, so "--prefix --user" sets the prefix to "--user".
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--silent") == 0)
            bSilent = true;
        else if (std::strcmp(argv[i], "--no-samples") == 0)
            bSamples = false;
        else if (std::strcmp(argv[i], "--user") == 0)
            bUser = true;
        else if (std::strcmp(argv[i], "--prefix") == 0 && i + 1 < argc)
            strPrefix = argv[++i];
        else {
            std::fprintf(stderr, "%s\n", res::TXT_SETUP_USAGE);
            return 2;
        }
    }
    // Tested after the loop, so the order of the options does not matter. Without --silent the
    // wizard asks for the folder and the samples, so these options are rejected; --user is valid
    // in both modes.
    if (!bSilent && (!bSamples || !strPrefix.empty())) {
        std::fprintf(stderr, "%s\n", res::TXT_SETUP_USAGE);
        return 2;
    }

    CInstallPayload payload;
    std::filesystem::path pathSelf = OwnExecutable();
    // A damaged file is refused before its payload is read, let alone written.
    std::string strDamage;
    // The result is only kept here: reporting it needs a ui, and the window one needs a
    // QApplication. Each branch below therefore calls fnRefuse itself, before the installer runs.
    const bool bIntact = VerifyEmbeddedDigest(pathSelf, &strDamage);
    auto fnRefuse = [&](IInstallerUi& ui) {
        ui.Message(platform::Utf8ToCp1251(res::TXT_SETUP_PAYLOAD_DAMAGED) +
                       platform::Utf8ToCp1251(strDamage),
                   platform::Utf8ToCp1251(res::TXT_SETUP_FAILED_TITLE), platform::MSG_ICON_STOP);
        ui.Message(platform::Utf8ToCp1251(res::TXT_SETUP_FAILED),
                   platform::Utf8ToCp1251(res::TXT_SETUP_FAILED_TITLE), platform::MSG_ICON_STOP);
        return 1;
    };
    // A resource that cannot be read does not end the program here; the flag passes that on to the
    // installer.
    payload.m_bHaveProgram =
        ReadEmbeddedResource(pathSelf, RES_PROGRAM_ARCHIVE, payload.m_strProgram);
    payload.m_bHavePreinstall =
        ReadEmbeddedResource(pathSelf, RES_PREINSTALL_ARCHIVE, payload.m_strPreinstall);
    platform::CRegistry reg;
    CInstaller installer(std::move(payload),
                         bUser ? platform::GetXdgPlaces(false) : platform::GetXdgPlaces(), reg);
    if (bSilent) {
        CSilentUi ui(strPrefix, bSamples);
        if (!bIntact)
            return fnRefuse(ui);
        // Stricter than the window branch: anything short of a complete install gives 1, so a
        // calling script can rely on 0.
        return installer.Run(ui).Complete() ? 0 : 1;
    }
    // Created only on this path, so a silent run needs no display.
    QApplication app(argc, argv);
    CWindowUi ui;
    if (!bIntact)
        return fnRefuse(ui);
    // Only INSTALL_FAILED gives 1; every other result exits with 0.
    return installer.Run(ui).m_nResult == INSTALL_FAILED ? 1 : 0;
}
