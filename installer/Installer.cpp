/*
 * Leads an installation from the embedded archives to the closing message. Run owns the private
 * temporary folder and the final messages; inside it, RunSteps gathers the places, reads both
 * archives, shows the wizard and only then lets CInstallSteps write. CInstallState is the shared
 * record: ReadPlaces fills it, the preinstall text and the wizard add to it, and the steps work
 * from it. Up to the end of the wizard nothing is written to the install folder, so a refusal or a
 * cancel needs no undoing; after that, a failed step is rolled back through the journal.
 */
#include "installer/Installer.h"

#include "installer/InstallJournal.h"
#include "installer/InstallLog.h"
#include "installer/InstallSteps.h"
#include "installer/Ownership.h"
#include "installer/Payload.h"
#include "installer/Preinstall.h"
#include "installer/SetupScript.h"
#include "installer/SharedFiles.h"
#include "installer/Shortcut.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "resources/FixedTexts.h"

#include <algorithm>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace setup {

namespace {

const char kPreinstallName[] = "preinstall";
const char kCurrentVersionKey[] = "Software\\Microsoft\\Windows\\CurrentVersion";
const char kShellFoldersKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

bool IsFolder(const std::string& str1251) {
    std::error_code ec;
    return !str1251.empty() && fs::is_directory(FsPath(str1251), ec);
}

void Message(IInstallerUi& ui, const char* pszText, const char* pszTitle, platform::MsgIcon nIcon) {
    ui.Message(platform::Utf8ToCp1251(pszText), platform::Utf8ToCp1251(pszTitle), nIcon);
}

// Resolves the name as text, without following links: from /home/u, "a/../b/" becomes "/home/u/b".
// An empty name, or one that cannot be resolved, comes back unchanged.
std::string AbsoluteFolder(const std::string& str1251) {
    if (str1251.empty())
        return str1251;
    std::error_code ec;
    fs::path path = fs::absolute(FsPath(str1251), ec);
    if (ec)
        return str1251;
    std::string strOut = AnsiPath(path.lexically_normal());
    while (strOut.size() > 1 && strOut.back() == '/')
        strOut.pop_back();
    return strOut;
}

} // namespace

bool CInstallState::IsBaseFolderUsable(const std::string& strBase) const {
    if (IsFolder(strBase))
        return true;
    // Trailing slashes of both kinds are dropped, so "/opt/" and "/opt" count as the same default
    // place. A single "/" is left whole.
    auto fnTrim = [](std::string str) {
        while (str.size() > 1 && (str.back() == '/' || str.back() == '\\'))
            str.pop_back();
        return str;
    };
    // An empty default matches nothing; otherwise an unset place would let a missing folder
    // through.
    return !strBase.empty() && !m_strDefaultBase.empty() &&
           fnTrim(strBase) == fnTrim(m_strDefaultBase);
}

// The payload and the places are taken over, but the registry is held by reference and must
// outlive the installer.
CInstaller::CInstaller(CInstallPayload payload, platform::CXdgPlaces places,
                       platform::CRegistry& reg)
    : m_payload(std::move(payload)), m_places(std::move(places)), m_reg(reg) {}

std::string CInstaller::ReadPlaces(CInstallState& state) const {
    // The store answers first, as the registry did; the Linux places fill
    // what it does not hold.
    std::string strBadPlace;
    // Remembers the first path that cp1251 cannot hold and still returns the converted text; the
    // caller looks at strBadPlace when all places are filled.
    auto fnPlace = [&](const fs::path& pathPlace) {
        if (strBadPlace.empty() && !IsAnsiPath(pathPlace))
            strBadPlace = AnsiPath(pathPlace);
        return AnsiPath(pathPlace);
    };
    auto fnRead = [&](platform::RegHive nHive, const char* pszKey, const char* pszName,
                      const fs::path& pathPlace) {
        std::string str;
        // An empty value counts as none. A value from the store is used as it is; the check in
        // fnPlace applies to the Linux place, and only when that is needed.
        if (m_reg.GetString(nHive, pszKey, pszName, str) && !str.empty())
            return str;
        return fnPlace(pathPlace);
    };
    state.m_strBaseFolder = fnRead(platform::HIVE_LOCAL_MACHINE, kCurrentVersionKey,
                                   "ProgramFilesDir", m_places.m_pathProgramFiles);
    // Copied before the preinstall path and the wizard get at the base folder, since
    // IsBaseFolderUsable compares the user's choice with this.
    state.m_strDefaultBase = state.m_strBaseFolder;
    state.m_strProgramsFolder =
        fnRead(platform::HIVE_CURRENT_USER, kShellFoldersKey, "Programs", m_places.m_pathPrograms);
    state.m_strDesktopFolder =
        fnRead(platform::HIVE_CURRENT_USER, kShellFoldersKey, "Desktop", m_places.m_pathDesktop);
    state.m_strSystemFolder = fnPlace(m_places.m_pathSystem);
    // Called for its check alone: files below this folder are named in the log too, so its path
    // must fit cp1251.
    fnPlace(m_places.m_pathMime);
    return strBadPlace;
}

CInstallOutcome CInstaller::Run(IInstallerUi& ui) {
    // An empty path means the folder could not be made; outcome then keeps its default,
    // INSTALL_FAILED.
    fs::path pathTemp = platform::MakePrivateTempFolder("tavo-setup-");
    CInstallOutcome outcome;
    // RunSteps takes the folder as cp1251 text, and a name that does not survive the conversion
    // would lead to another path.
    if (!pathTemp.empty() && !IsAnsiPath(pathTemp))
        ui.Message(platform::Utf8ToCp1251(res::TXT_SETUP_PLACE_NOT_ANSI) + AnsiPath(pathTemp),
                   platform::Utf8ToCp1251(res::TXT_SETUP_BAD_PATH_TITLE), platform::MSG_ICON_STOP);
    else if (!pathTemp.empty())
        outcome = RunSteps(ui, AnsiPath(pathTemp));
    std::error_code ec;
    // The journal was built on this folder, so it may go only when RunSteps has returned and any
    // undo is over.
    if (!pathTemp.empty())
        fs::remove_all(pathTemp, ec);
    // Told only after success: a failed run hands back a fresh outcome with an empty list. A line
    // reads "/a/f -> /a/f.user".
    if (outcome.m_nResult == INSTALL_DONE && !outcome.m_setAside.empty()) {
        std::string strText = platform::Utf8ToCp1251(res::TXT_SETUP_SET_ASIDE);
        for (const auto& [strWas, strNow] : outcome.m_setAside)
            strText += "\n" + strWas + " -> " + strNow;
        ui.Message(strText, platform::Utf8ToCp1251(res::TXT_SETUP_SET_ASIDE_TITLE),
                   platform::MSG_ICON_EXCLAMATION);
    }
    // A cancelled installation matches neither branch and ends without a closing message.
    if (outcome.m_nResult == INSTALL_FAILED)
        Message(ui, res::TXT_SETUP_FAILED, res::TXT_SETUP_FAILED_TITLE, platform::MSG_ICON_STOP);
    else if (outcome.m_nResult == INSTALL_DONE)
        Message(ui, res::TXT_SETUP_DONE, res::TXT_SETUP_DONE_TITLE, platform::MSG_ICON_EXCLAMATION);
    return outcome;
}

// The outcome starts as INSTALL_FAILED, so each plain early return reports a failure, and Run
// shows the general message for it.
CInstallOutcome CInstaller::RunSteps(IInstallerUi& ui, const std::string& strTemp) {
    CInstallOutcome outcome;
    CInstallState state;
    // A place the log would name with "?" could never be uninstalled.
    const std::string strBadPlace = ReadPlaces(state);
    if (!strBadPlace.empty()) {
        ui.Message(platform::Utf8ToCp1251(res::TXT_SETUP_PLACE_NOT_ANSI) + strBadPlace,
                   platform::Utf8ToCp1251(res::TXT_SETUP_BAD_PATH_TITLE), platform::MSG_ICON_STOP);
        return outcome;
    }

    // The script archive and "preinstall".
    if (!m_payload.m_bHavePreinstall || !ExtractArchive(m_payload.m_strPreinstall, FsPath(strTemp)))
        return outcome;
    fs::path pathPreinstall = FsPath(JoinFolder(strTemp, kPreinstallName));
    std::string strText;
    if (!ReadWholeFile(pathPreinstall, strText))
        return outcome;
    std::error_code ec;
    fs::remove(pathPreinstall, ec);
    CPreinstall pre = ParsePreinstall(strText);
    state.m_strDescription = pre.m_strDescription;
    state.m_strLicense = pre.m_strLicense;
    ApplyPreinstallPath(pre.m_strPathLine, state.m_strBaseFolder, state.m_strFolderName);

    // The program archive is read whole before the wizard, so a damaged one
    // is found before anything is written, and its members tell the wizard
    // which files a folder must not hold already.
    std::vector<CArchiveMember> members;
    std::string strError;
    if (!m_payload.m_bHaveProgram ||
        !ListArchiveMembers(m_payload.m_strProgram, members, &strError)) {
        // Only a damaged archive gets a message of its own; a missing one leaves just Run's
        // general message.
        if (m_payload.m_bHaveProgram)
            ui.Message(platform::Utf8ToCp1251(res::TXT_SETUP_PAYLOAD_DAMAGED) +
                           platform::Utf8ToCp1251(strError),
                       platform::Utf8ToCp1251(res::TXT_SETUP_FAILED_TITLE),
                       platform::MSG_ICON_STOP);
        return outcome;
    }
    // Holds members by reference, so it may be called only while RunSteps is running. A folder
    // with an earlier log is accepted as a whole; single files of the user in it are set aside
    // later by CInstallSteps::BeforeWrite.
    state.m_fnForeignFile = [&members](const std::string& strInstall1251) {
        CEarlierLog earlier = ReadEarlierLog(strInstall1251);
        return earlier.m_bFound ? std::string() : FindForeignFile(strInstall1251, members, earlier);
    };

    if (!ui.RunWizard(state)) {
        outcome.m_nResult = INSTALL_CANCELLED;
        return outcome;
    }
    // A relative folder would name another place for every later reader.
    state.m_strBaseFolder = AbsoluteFolder(state.m_strBaseFolder);
    // Asked again on the final absolute path, so the refusal does not depend on what the wizard
    // checked.
    const std::string strRefused = state.m_fnForeignFile(state.InstallFolder());
    if (!strRefused.empty()) {
        ui.Message(platform::Utf8ToCp1251(res::TXT_SETUP_FOREIGN_FILE) + strRefused +
                       platform::Utf8ToCp1251(res::TXT_SETUP_FOREIGN_FILE_END),
                   platform::Utf8ToCp1251(res::TXT_SETUP_BAD_PATH_TITLE), platform::MSG_ICON_STOP);
        return outcome;
    }

    CInstallJournal journal(FsPath(strTemp));
    CInstallSteps step(m_payload, m_places, m_reg, ui, state, members, journal);
    if (step.Run(outcome))
        return outcome;
    // Stopped without a reason, before the payload was touched: folders noted so far are undone
    // and Run's general message has to do.
    if (step.m_strError.empty()) {
        journal.Undo();
        return CInstallOutcome();
    }
    // Nothing half-done stays: what this run wrote goes, what it replaced
    // comes back.
    std::string strWhy = platform::Utf8ToCp1251(res::TXT_SETUP_WRITE_FAILED) +
                         platform::Utf8ToCp1251(step.m_strError);
    // Undone before the message is shown, so the text can also say that the undo failed.
    if (!journal.Undo())
        strWhy += platform::Utf8ToCp1251(res::TXT_SETUP_UNDO_FAILED);
    ui.Message(strWhy, platform::Utf8ToCp1251(res::TXT_SETUP_FAILED_TITLE),
               platform::MSG_ICON_STOP);
    // A fresh outcome drops whatever the stopped steps had filled in, such as the list of files
    // set aside; only the folder's name is kept for the caller.
    outcome = CInstallOutcome();
    outcome.m_strInstallFolder = step.m_strInstall;
    return outcome;
}

} // namespace setup
