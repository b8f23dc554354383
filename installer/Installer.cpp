/*
 * Carries out an installation from the payload archives and writes the log that lets it be undone.
 * Run owns the temporary folder and the closing message; RunSteps does the work between: places,
 * wizard, unpacking, shared files, script, document type and log. Files are logged as they are
 * handled, while folders and registry keys are gathered in lists and written at the end, children
 * before parents. The order of the steps matters, because a logged line belongs to the section tag
 * last written.
 */
#include "installer/Installer.h"

#include "installer/InstallLog.h"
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

// An empty name or a failed query counts as no folder.
bool IsFolder(const std::string& str1251) {
    std::error_code ec;
    return !str1251.empty() && fs::is_directory(FsPath(str1251), ec);
}

// Folds A to Z only; bytes of other letters must match exactly.
bool SameLetters(std::string a, std::string b) {
    auto lower = [](std::string& s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
    };
    lower(a);
    lower(b);
    return a == b;
}

// Step 11's walk: the folder is recorded, files are logged, "SetupOptions"
// and names beginning with "." are passed over. Entries in name order.
void WalkInstallFolder(const std::string& strFolder, std::vector<std::string>& recorded,
                       CInstallLogWriter& log) {
    // Recorded before its children, so that reading the list backwards gives the children first.
    recorded.push_back(strFolder);
    std::vector<fs::directory_entry> entries;
    std::error_code ec;
    for (fs::directory_iterator it(FsPath(strFolder), ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(*it);
    // A directory iterator promises no order; sorting makes the log the same for the same files.
    std::sort(entries.begin(), entries.end());
    for (const fs::directory_entry& entry : entries) {
        std::string strName = AnsiPath(entry.path().filename());
        if (strName.front() == '.')
            continue;
        std::string strPath = JoinFolder(strFolder, strName);
        // A link to a folder is logged like a file and not entered, which keeps the walk inside
        // the install folder and out of link cycles.
        if (entry.is_directory(ec) && !entry.is_symlink(ec)) {
            if (!SameLetters(strName, "SetupOptions"))
                WalkInstallFolder(strPath, recorded, log);
        } else {
            log.WriteLine(strPath);
        }
    }
}

// For fixed UTF-8 texts only. Messages that end in a path call ui.Message directly, since AnsiPath
// already gives cp1251 and must not be converted again.
void Message(IInstallerUi& ui, const char* pszText, const char* pszTitle, platform::MsgIcon nIcon) {
    ui.Message(platform::Utf8ToCp1251(pszText), platform::Utf8ToCp1251(pszTitle), nIcon);
}

// Lists files and folders at every depth without following folder links. A missing folder gives an
// empty set, and an error ends the list early.
std::set<fs::path> PathsUnder(const fs::path& pathFolder) {
    std::set<fs::path> paths;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(pathFolder, ec), end; !ec && it != end;
         it.increment(ec))
        paths.insert(it->path());
    return paths;
}

// "*.tavo" gets its type from a shared-mime-info package; the desktop's
// database is rebuilt when the tool is at hand, and what the tool adds is
// listed too, so an uninstall takes it away again (and rebuilds the rest).
void RegisterDocumentType(const fs::path& pathMime, CCreatedPlaces& created,
                          CInstallLogWriter& log) {
    if (pathMime.empty())
        return;
    std::string strPackages = JoinFolder(AnsiPath(pathMime), "packages");
    if (!created.Create(strPackages))
        return;
    std::string strFile = JoinFolder(strPackages, "tavo.xml");
    // Taken after "packages" exists and before the tool runs, so the later comparison shows what
    // appeared in between. Folders made by created.Create are already on its list and must not be
    // added twice.
    std::set<fs::path> before = PathsUnder(pathMime);
    std::ofstream out(FsPath(strFile), std::ios::binary | std::ios::trunc);
    out << DocumentMimePackage();
    // Closed before the test, so that an error in writing out the buffer is noticed too.
    out.close();
    if (!out)
        return;
    log.WriteLine(strFile);
    // If the tool is absent or fails, the package file stays installed and logged, and the
    // comparison is skipped.
    if (SpawnProgram({"update-mime-database", pathMime.string()}, true) != 0)
        return;
    // Written after the snapshot but already logged; without this it would be listed a second
    // time.
    before.insert(FsPath(strFile));
    std::error_code ec;
    for (const fs::path& path : PathsUnder(pathMime)) {
        if (before.count(path))
            continue;
        // The status of the link itself is asked for, so a link to a folder is logged as a file.
        // Real folders go to created.m_folders and reach the log with the other places in [DIRS].
        if (fs::is_directory(fs::symlink_status(path, ec)))
            created.m_folders.push_back(AnsiPath(path));
        else
            log.WriteLine(AnsiPath(path));
    }
}

} // namespace

// Accepts a folder that exists, or the default base even when it doesn't, since RunSteps can
// create that one. Trailing separators are ignored, so "/opt/" matches "/opt", while a lone "/" is
// kept.
bool CInstallState::IsBaseFolderUsable(const std::string& strBase) const {
    if (IsFolder(strBase))
        return true;
    auto fnTrim = [](std::string str) {
        while (str.size() > 1 && (str.back() == '/' || str.back() == '\\'))
            str.pop_back();
        return str;
    };
    return !strBase.empty() && !m_strDefaultBase.empty() &&
           fnTrim(strBase) == fnTrim(m_strDefaultBase);
}

CInstaller::CInstaller(CInstallPayload payload, platform::CXdgPlaces places,
                       platform::CRegistry& reg)
    : m_payload(std::move(payload)), m_places(std::move(places)), m_reg(reg) {}

std::string CInstaller::ReadPlaces(CInstallState& state) const {
    // The store answers first, as the registry did; the Linux places fill
    // what it does not hold.
    std::string strBadPlace;
    // Remembers only the first place that cp1251 cannot express; the caller needs one to name in
    // its message.
    auto fnPlace = [&](const fs::path& pathPlace) {
        if (strBadPlace.empty() && !IsAnsiPath(pathPlace))
            strBadPlace = AnsiPath(pathPlace);
        return AnsiPath(pathPlace);
    };
    auto fnRead = [&](platform::RegHive nHive, const char* pszKey, const char* pszName,
                      const fs::path& pathPlace) {
        std::string str;
        // An empty stored value counts as absent. A place is checked for cp1251 only when the
        // store gives nothing for it.
        if (m_reg.GetString(nHive, pszKey, pszName, str) && !str.empty())
            return str;
        return fnPlace(pathPlace);
    };
    state.m_strBaseFolder = fnRead(platform::HIVE_LOCAL_MACHINE, kCurrentVersionKey,
                                   "ProgramFilesDir", m_places.m_pathProgramFiles);
    // Kept apart because the base folder may be changed later, by the preinstall path or in the
    // wizard, while IsBaseFolderUsable needs the original.
    state.m_strDefaultBase = state.m_strBaseFolder;
    state.m_strProgramsFolder =
        fnRead(platform::HIVE_CURRENT_USER, kShellFoldersKey, "Programs", m_places.m_pathPrograms);
    state.m_strDesktopFolder =
        fnRead(platform::HIVE_CURRENT_USER, kShellFoldersKey, "Desktop", m_places.m_pathDesktop);
    state.m_strSystemFolder = fnPlace(m_places.m_pathSystem);
    // Called for the check alone; RegisterDocumentType takes the path from m_places.
    fnPlace(m_places.m_pathMime);
    return strBadPlace;
}

// The temporary folder is removed whatever RunSteps returns, before the closing message waits for
// the user. A cancelled installation ends without a message.
CInstallOutcome CInstaller::Run(IInstallerUi& ui) {
    fs::path pathTemp = platform::MakePrivateTempFolder("tavo-setup-");
    CInstallOutcome outcome;
    if (!pathTemp.empty() && !IsAnsiPath(pathTemp))
        ui.Message(platform::Utf8ToCp1251(res::TXT_SETUP_PLACE_NOT_ANSI) + AnsiPath(pathTemp),
                   platform::Utf8ToCp1251(res::TXT_SETUP_BAD_PATH_TITLE), platform::MSG_ICON_STOP);
    else if (!pathTemp.empty())
        outcome = RunSteps(ui, AnsiPath(pathTemp));
    std::error_code ec;
    if (!pathTemp.empty())
        fs::remove_all(pathTemp, ec);
    if (outcome.m_nResult == INSTALL_FAILED)
        Message(ui, res::TXT_SETUP_FAILED, res::TXT_SETUP_FAILED_TITLE, platform::MSG_ICON_STOP);
    else if (outcome.m_nResult == INSTALL_DONE)
        Message(ui, res::TXT_SETUP_DONE, res::TXT_SETUP_DONE_TITLE, platform::MSG_ICON_EXCLAMATION);
    return outcome;
}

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
    // Must follow ReadPlaces, which sets the base folder this line works on, and precede the
    // wizard, which shows the result.
    ApplyPreinstallPath(pre.m_strPathLine, state.m_strBaseFolder, state.m_strFolderName);

    if (!ui.RunWizard(state)) {
        outcome.m_nResult = INSTALL_CANCELLED;
        return outcome;
    }

    // The program.
    CCreatedPlaces created;
    // A missing base folder is made only if it is the default one. It goes through created, so the
    // log lists it for removal.
    if (!IsFolder(state.m_strBaseFolder) &&
        !(state.IsBaseFolderUsable(state.m_strBaseFolder) && created.Create(state.m_strBaseFolder)))
        return outcome;
    std::string strInstall = state.InstallFolder();
    // One form of the path is used from here on for the log, the script and the walk; "/" itself
    // is left alone.
    while (strInstall.size() > 1 && strInstall.back() == '/')
        strInstall.pop_back();
    outcome.m_strInstallFolder = strInstall;
    // Makes just the last level. The error code is not looked at because the folder may already
    // exist; IsFolder decides. The folder is not put in created, as WalkInstallFolder records it.
    fs::create_directory(FsPath(strInstall), ec);
    if (!IsFolder(strInstall) || !m_payload.m_bHaveProgram)
        return outcome;
    ui.ShowProgress(true);
    bool bUnpacked = ExtractArchive(m_payload.m_strProgram, FsPath(strInstall));
    ui.ShowProgress(false);
    if (!bUnpacked)
        return outcome;

    CInstallLogWriter log;
    // Created after unpacking but before the walk, so the log lists itself among the installed
    // files. If it cannot be created, the writes do nothing and m_bLogWritten ends up false.
    log.Create(FsPath(JoinFolder(strInstall, kUninstallLogName)));

    // Shared files.
    bool bSharedOk = true;
    struct SharedFolder {
        const char* pszName;
        LogSection nSection;
        bool bRegister;
    };
    for (const SharedFolder& folder :
         {SharedFolder{"ActiveX", LOG_ACTIVEX, true}, SharedFolder{"SYSTEM", LOG_SYSTEM, false}}) {
        fs::path pathFolder = FsPath(JoinFolder(strInstall, folder.pszName));
        // is_empty must run first, because it sets ec; a missing folder is then skipped just like
        // an empty one.
        if (fs::is_empty(pathFolder, ec) || ec)
            continue;
        if (!created.Create(state.m_strSystemFolder)) {
            bSharedOk = false;
            continue;
        }
        // The call stands on the right of &=, so the second folder is still installed after the
        // first has failed.
        bSharedOk &= InstallSharedFolder(pathFolder, state.m_strSystemFolder, folder.nSection,
                                         folder.bRegister, m_reg, log);
    }
    // Done before the walk, so that samples the user declined are not logged.
    if (!(state.m_nOptions & OPT_SAMPLES))
        fs::remove_all(FsPath(JoinFolder(strInstall, "SAMPLES")), ec);
    if (!bSharedOk)
        Message(ui, res::TXT_SETUP_SHARED_FAILED, res::TXT_SETUP_SHARED_FAILED_TITLE,
                platform::MSG_ICON_EXCLAMATION);
    outcome.m_bSharedProblem = !bSharedOk;

    // The install script, the document type and the installed files.
    log.WriteSection(LOG_HOME);
    CScriptState script;
    script.m_strInstallFolder = strInstall;
    script.m_strProgramsFolder = state.m_strProgramsFolder;
    script.m_strDesktopFolder = state.m_strDesktopFolder;
    script.m_strGroupFolder = state.m_strGroupFolder;
    script.m_bDesktopShortcut = (state.m_nOptions & OPT_DESKTOP) != 0;
    script.m_pRegistry = &m_reg;
    script.m_pLog = &log;
    script.m_pCreated = &created;
    outcome.m_bScriptRan = RunSetupScriptFile(script);
    RegisterDocumentType(m_places.m_pathMime, created, log);
    // The script's folders come first and the walk adds the install tree behind them. If the
    // script did not run, the walk is left out and the installed files are not listed.
    std::vector<std::string> recorded = script.m_recordedFolders;
    if (outcome.m_bScriptRan)
        WalkInstallFolder(strInstall, recorded, log);

    // Folders last recorded first, then the places made for this install,
    // deepest first; keys newest first.
    std::vector<std::string> places = created.m_folders;
    // Depth is the number of slashes: "/usr/share/mime/packages" has 4 and goes before
    // "/usr/share/mime" with 3. A folder can be removed only once it is empty. Equal depths keep
    // their order of creation.
    std::stable_sort(places.begin(), places.end(), [](const std::string& a, const std::string& b) {
        return std::count(a.begin(), a.end(), '/') > std::count(b.begin(), b.end(), '/');
    });
    if (!recorded.empty() || !places.empty()) {
        log.WriteSection(LOG_DIRS);
        // With /opt/tavo, /opt/tavo/a and /opt/tavo/a/b recorded, b is written first and /opt/tavo
        // last. The places follow because a base folder made for this install contains the install
        // folder.
        for (auto it = recorded.rbegin(); it != recorded.rend(); ++it)
            log.WriteLine(*it);
        for (const std::string& str : places)
            log.WriteLine(str);
    }
    if (!script.m_recordedKeys.empty()) {
        log.WriteSection(LOG_REGISTRY);
        for (auto it = script.m_recordedKeys.rbegin(); it != script.m_recordedKeys.rend(); ++it)
            log.WriteLine(*it);
    }
    // IsOpen is asked first, since Close also returns true when the log was never opened.
    outcome.m_bLogWritten = log.IsOpen() && log.Close();
    // Reached even when shared files, script or log had trouble; those are reported in the
    // outcome's own flags.
    outcome.m_nResult = INSTALL_DONE;
    return outcome;
}

} // namespace setup
