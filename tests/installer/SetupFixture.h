// A payload like the one the build makes, small: a program, a library, a
// sample, the scripts, and optional "ActiveX" and "SYSTEM" folders; and an
// installer UI that answers the wizard with given choices and records the
// messages.
#pragma once

#include "TempHome.h"
#include "installer/Installer.h"
#include "installer/Payload.h"

#include <functional>
#include <string>
#include <vector>

namespace testhome {

// The shipped script's lines, cp1251, with their CR LF.
inline std::string ShippedSetupScript() {
    return ";comment\r\n[NAMES]\r\nProgramGroup=Lorin\r\nCompanyName=Vetrel "
           "Software\r\nProductName=LORIN\r\n"
           "[LINKS]\r\ntavo * Lorin v.1\r\nuninstall * "
           "\xc4\xe5\xe8\xed\xf1\xf2\xe0\xeb\xeb\xff\xf6\xe8\xff\r\n"
           "WWW.html * Lorin \xe2 WWW\r\n"
           "[REGISTRY]\r\nFOLDER:HKEY_CLASSES_ROOT\\.tavo\r\nFOLDER:HKEY_CLASSES_ROOT\\TAVO."
           "Document\r\n"
           "FOLDER:HKEY_CURRENT_USER\\Software\\%CompanyName%\r\n"
           "FOLDER:HKEY_CURRENT_USER\\Software\\%CompanyName%\\%ProductName%\r\n"
           "FOLDER:HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\%"
           "ProductName%\r\n"
           "PARAMS:UninstallString=%SetupPath%/uninstall\r\nPARAMS:DisplayName=%ProductName%\r\n"
           "FOLDER:HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App "
           "Paths\\%ExeName%\r\n"
           "PARAMS:=%SetupPath%/tavo\r\nPARAMS:Path=%SetupPath%\r\n\r\n\r\n";
}

struct CPayloadRecipe {
    std::string m_strSetupScript = ShippedSetupScript();
    std::string m_strPreinstall =
        "[DESCRIPTION]\r\nAbout\r\n[LICENSE]\r\nFree\r\n[PATH]\r\n%Program Files%\\TAVO\r\n";
    bool m_bSetupOptions = true; ///< a "SetupOptions" folder the walk passes over
    std::vector<std::pair<std::string, std::string>>
        m_sharedFiles; ///< "ActiveX/x.so" or "SYSTEM/y.so" -> source file
};

inline setup::CInstallPayload MakePayload(const fs::path& pathWork, const CPayloadRecipe& recipe) {
    fs::path pathProgram = pathWork / "program", pathPre = pathWork / "pre";
    WriteFile(pathProgram / "tavo", "#!/bin/sh\necho TAVO\n");
    fs::permissions(pathProgram / "tavo", fs::perms::owner_all);
    WriteFile(pathProgram / "libzolv.so", "library");
    WriteFile(pathProgram / "WWW.html", "<html></html>");
    WriteFile(pathProgram / "setup.log", recipe.m_strSetupScript);
    WriteFile(pathProgram / "SAMPLES" / "a.tavo", "sample");
    if (recipe.m_bSetupOptions)
        WriteFile(pathProgram / "SetupOptions" / "hidden.txt", "not logged");
    for (const auto& [strMember, strSource] : recipe.m_sharedFiles) {
        fs::create_directories((pathProgram / strMember).parent_path());
        fs::copy_file(strSource, pathProgram / strMember, fs::copy_options::overwrite_existing);
        // A shipped file's time is its version: two payloads of one build must agree on it,
        // whatever second each was packed in.
        fs::last_write_time(pathProgram / strMember, fs::last_write_time(strSource));
    }
    WriteFile(pathPre / "preinstall", recipe.m_strPreinstall);
    setup::CInstallPayload payload;
    payload.m_bHaveProgram = setup::PackFolder(pathProgram, payload.m_strProgram);
    payload.m_bHavePreinstall = setup::PackFolder(pathPre, payload.m_strPreinstall);
    fs::remove_all(pathProgram);
    fs::remove_all(pathPre);
    return payload;
}

class CTestInstallerUi : public setup::IInstallerUi {
public:
    bool RunWizard(setup::CInstallState& state) override {
        m_seen = state;
        if (m_fnWizard)
            return m_fnWizard(state);
        return true;
    }
    void Message(const std::string& strText, const std::string& strTitle,
                 platform::MsgIcon) override {
        m_messages.push_back(strTitle + ": " + strText);
    }
    std::function<bool(setup::CInstallState&)> m_fnWizard;
    setup::CInstallState m_seen;
    std::vector<std::string> m_messages;
    std::vector<bool> m_progress; ///< each ShowProgress call
};

} // namespace testhome
