/*
 * Carries out the writing half of an installation, from unpacking the program to composing the
 * uninstall log. Run works in a fixed order, because later steps lean on earlier ones: the earlier
 * log decides which files may be replaced, and the journal hears of each payload file before the
 * archive is unpacked. Log lines gather in memory under section tags, while folders and registry
 * keys gather in lists of their own; ComposeLog joins them with the surviving entries of the
 * earlier log. When Run returns false, the journal still holds what has to be undone, and the
 * caller does that.
 */
#include "installer/InstallSteps.h"

#include "installer/Payload.h"
#include "installer/SetupScript.h"
#include "installer/SetupText.h"
#include "installer/SharedFiles.h"
#include "installer/Shortcut.h"
#include "platform/AtomicWrite.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "resources/FixedTexts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

namespace fs = std::filesystem;

namespace setup {

namespace {

bool IsFolder(const std::string& str1251) {
    std::error_code ec;
    return !str1251.empty() && fs::is_directory(FsPath(str1251), ec);
}

// The link itself is examined, not its target, so a dangling link counts as something that stands
// there.
bool Exists(const std::string& str1251) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(FsPath(str1251), ec));
}

std::string Utf8(const std::string& str1251) {
    return platform::Cp1251ToUtf8(str1251);
}

// A snapshot of everything below the folder. An error ends the walk and the paths found so far are
// returned, so a missing folder gives an empty set.
std::set<fs::path> PathsUnder(const fs::path& pathFolder) {
    std::set<fs::path> paths;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(pathFolder, ec), end; !ec && it != end;
         it.increment(ec))
        paths.insert(it->path());
    return paths;
}

// The folders above pathRoot that do not exist yet, deepest first: the
// registry store makes them at its first write, and the install owns them.
std::vector<fs::path> MissingFolders(const fs::path& pathRoot) {
    // With only /a existing, /a/b/c gives /a/b/c and then /a/b. The loop also ends at "/", which
    // is its own parent, and at the empty path a relative name runs out to.
    std::vector<fs::path> missing;
    std::error_code ec;
    for (fs::path p = pathRoot; !p.empty() && p != p.parent_path() && !fs::exists(p, ec);
         p = p.parent_path())
        missing.push_back(p);
    return missing;
}

} // namespace

bool CInstallSteps::BeforeWrite(const std::string& strPath1251, CInstallOutcome& outcome) {
    // m_earlier must have been read by now; while it is empty, a file of an earlier install would
    // look like the user's.
    if (Exists(strPath1251) && !m_earlier.Owns(strPath1251)) {
        // Not the program's: kept under a new name, never overwritten.
        fs::path path = FsPath(strPath1251), pathAside = AsideName(path);
        if (std::rename(path.c_str(), pathAside.c_str()) != 0)
            return Fail(Utf8(strPath1251) + ": " + std::strerror(errno));
        // Noted only once the rename has succeeded, so the journal holds no move that did not
        // happen.
        m_journal.Moved(path, pathAside);
        outcome.m_setAside.emplace_back(strPath1251, AnsiPath(pathAside));
    }
    // Comes after the move, so the journal meets the path as the coming write will find it.
    if (!m_journal.BeforeWrite(FsPath(strPath1251)))
        return Fail(Utf8(strPath1251) + ": " + std::strerror(errno));
    return true;
}

// Returns false with m_strError empty when a folder to install into cannot be had; the caller then
// undoes quietly. Failures after that carry a reason, set by Fail here or inside BeforeWrite.
bool CInstallSteps::Run(CInstallOutcome& outcome) {
    // The program.
    CCreatedPlaces created;
    CInstallState& state = m_state;
    // A base folder that does not exist is made only if it is the default one; any other missing
    // base stops the run.
    if (!IsFolder(state.m_strBaseFolder) &&
        !(state.IsBaseFolderUsable(state.m_strBaseFolder) && created.Create(state.m_strBaseFolder)))
        return false;
    for (const std::string& str : created.m_folders)
        m_journal.FolderMade(FsPath(str));
    // Trailing slashes go, but a lone "/" stays: "/opt/x/" becomes "/opt/x". The log's paths are
    // built on this string and later compared as text.
    m_strInstall = state.InstallFolder();
    while (m_strInstall.size() > 1 && m_strInstall.back() == '/')
        m_strInstall.pop_back();
    outcome.m_strInstallFolder = m_strInstall;
    std::error_code ec;
    // True only when this call made the folder, so one that stood before is not put down as ours.
    // Just the last level is made, and the test below catches a parent that is missing.
    if (fs::create_directory(FsPath(m_strInstall), ec))
        m_journal.FolderMade(FsPath(m_strInstall));
    if (!IsFolder(m_strInstall))
        return false;
    // Must be read before the first BeforeWrite, which asks it who owns a file, and before the new
    // log replaces the old one. ComposeLog uses it again at the end.
    m_earlier = ReadEarlierLog(m_strInstall);
    std::set<std::string> memberPaths;
    for (const CArchiveMember& member : m_members) {
        // The path as the archive has it, relative to the install folder; ListOwnedTree later
        // checks which of these still stand.
        memberPaths.insert(member.m_strPath);
        const std::string strPath = JoinFolder(m_strInstall, AnsiPath(fs::path(member.m_strPath)));
        fs::file_status st = fs::symlink_status(FsPath(strPath), ec);
        // A folder of the payload may stand already; anything else that is
        // not the program's is set aside before the archive writes there.
        if (member.m_bFolder && fs::is_directory(st))
            continue;
        // A file or a link standing where the payload has a folder also comes here, and is set
        // aside unless an earlier log owns it.
        if (!BeforeWrite(strPath, outcome))
            return false;
        if (member.m_bFolder)
            m_journal.FolderMade(FsPath(strPath));
    }
    // Every member is noted before the first is written: a failure part-way
    // undoes them all.
    m_ui.ShowProgress(true);
    std::string strError;
    bool bUnpacked =
        ExtractArchive(m_payload.m_strProgram, FsPath(m_strInstall), nullptr, &strError);
    m_ui.ShowProgress(false);
    if (!bUnpacked)
        return Fail(Utf8(m_strInstall) + ": " + strError);

    // The log is collected in memory and written whole at the end.
    CInstallLogWriter log;
    log.CreateInMemory();
    // Taken before anything is written to the registry store: afterwards the folders would exist
    // and could no longer be told from those that stood already.
    const std::vector<fs::path> missingStore = MissingFolders(m_reg.Root());
    if (!m_reg.Root().empty() && !m_journal.KeepRegistry(m_reg.Root()))
        return Fail(m_reg.Root().string() + ": " + std::strerror(errno));

    // Shared files.
    bool bSharedOk = true;
    // One pass of the loop below: a folder of the unpacked program, the log section for its files,
    // and whether they are to be registered as well as copied.
    struct SharedFolder {
        const char* pszName;
        LogSection nSection;
        bool bRegister;
    };
    for (const SharedFolder& folder :
         {SharedFolder{"ActiveX", LOG_ACTIVEX, true}, SharedFolder{"SYSTEM", LOG_SYSTEM, false}}) {
        fs::path pathFolder = FsPath(JoinFolder(m_strInstall, folder.pszName));
        // A missing folder is reported through ec while is_empty returns false, so both must be
        // tested.
        if (fs::is_empty(pathFolder, ec) || ec)
            continue;
        // Not fatal: the installation goes on, the user is told below, and m_bSharedProblem keeps
        // Complete() from being true.
        if (!created.Create(state.m_strSystemFolder)) {
            bSharedOk = false;
            continue;
        }
        // Each target is noted before InstallSharedFolder copies over it. The journal is called
        // directly, so a file already in the system folder is not set aside.
        for (fs::directory_iterator it(pathFolder, ec), end; !ec && it != end; it.increment(ec))
            if (!m_journal.BeforeWrite(
                    FsPath(JoinFolder(state.m_strSystemFolder, AnsiPath(it->path().filename())))))
                return Fail(it->path().string() + ": " + std::strerror(errno));
        // With &= the call is made even if the first folder failed, so SYSTEM is still installed
        // after trouble with ActiveX.
        bSharedOk &= InstallSharedFolder(pathFolder, state.m_strSystemFolder, folder.nSection,
                                         folder.bRegister, m_reg, log);
    }
    // The archive is unpacked whole, so unwanted samples are removed afterwards. This has to come
    // before ListOwnedTree, which lists only what still stands.
    if (!(state.m_nOptions & OPT_SAMPLES))
        fs::remove_all(FsPath(JoinFolder(m_strInstall, "SAMPLES")), ec);
    if (!bSharedOk)
        m_ui.Message(platform::Utf8ToCp1251(res::TXT_SETUP_SHARED_FAILED),
                     platform::Utf8ToCp1251(res::TXT_SETUP_SHARED_FAILED_TITLE),
                     platform::MSG_ICON_EXCLAMATION);
    outcome.m_bSharedProblem = !bSharedOk;

    // The install script and the document type.
    log.WriteSection(LOG_HOME);
    // The script gets pointers and callbacks to locals of this function, so it must not outlive
    // Run.
    CScriptState script;
    script.m_strInstallFolder = m_strInstall;
    script.m_strProgramsFolder = state.m_strProgramsFolder;
    script.m_strDesktopFolder = state.m_strDesktopFolder;
    script.m_strGroupFolder = state.m_strGroupFolder;
    script.m_bDesktopShortcut = (state.m_nOptions & OPT_DESKTOP) != 0;
    script.m_pRegistry = &m_reg;
    script.m_pLog = &log;
    script.m_pCreated = &created;
    bool bWriteOk = true;
    script.m_fnBeforeWrite = [&](const std::string& strPath) {
        // Once one call has failed, BeforeWrite is not called again, so m_strError keeps the first
        // reason however often the script asks.
        return bWriteOk = bWriteOk && BeforeWrite(strPath, outcome);
    };
    script.m_fnFolderMade = [&](const std::string& strPath) {
        m_journal.FolderMade(FsPath(strPath));
    };
    outcome.m_bScriptRan = RunSetupScriptFile(script);
    // BeforeWrite has already put the reason in m_strError.
    if (!bWriteOk)
        return false;
    if (script.m_bWriteFailed)
        return Fail(Utf8(script.m_strGroupFolder) + ": " + res::TXT_SETUP_SCRIPT_WRITE_FAILED);
    if (!m_places.m_pathMime.empty()) {
        fs::path pathMime = m_places.m_pathMime;
        std::string strPackages = JoinFolder(AnsiPath(pathMime), "packages");
        std::string strFile = JoinFolder(strPackages, "tavo.xml");
        // Marks where the list ended, so the loop below notes just the folders this Create added.
        size_t nMade = created.m_folders.size();
        if (!created.Create(strPackages))
            return Fail(Utf8(strPackages) + ": " + std::strerror(errno));
        for (size_t i = nMade; i < created.m_folders.size(); ++i)
            m_journal.FolderMade(FsPath(created.m_folders[i]));
        std::set<fs::path> before = PathsUnder(pathMime);
        if (!BeforeWrite(strFile, outcome))
            return false;
        if (!platform::WriteFileAtomically(FsPath(strFile), DocumentMimePackage(), 0644, &strError))
            return Fail(strError);
        log.WriteLine(strFile);
        // The desktop's database, rebuilt when the tool is at hand: what it
        // adds is listed too, so an uninstall takes it away again.
        if (SpawnProgram({"update-mime-database", pathMime.string()}, true) == 0) {
            // Already logged just above; without this the second walk could take it for new and
            // log it twice.
            before.insert(FsPath(strFile));
            for (const fs::path& path : PathsUnder(pathMime)) {
                if (before.count(path))
                    continue;
                // New folders join the places that end up under [DIRS]; anything else becomes a
                // [HOME] line, the section that is current in the log.
                if (fs::is_directory(fs::symlink_status(path, ec)))
                    created.m_folders.push_back(AnsiPath(path));
                else
                    log.WriteLine(AnsiPath(path));
            }
        }
    }
    // The list is deepest first, so going backwards notes a parent before its child. A folder is
    // taken only if it stands now, as the store may not have made it.
    for (auto it = missingStore.rbegin(); it != missingStore.rend(); ++it)
        if (fs::is_directory(*it, ec)) {
            created.m_folders.push_back(AnsiPath(*it));
            m_journal.FolderMade(*it);
        }

    // The files of the payload that stand now, and the folders, as the walk
    // of the folder would list them.
    std::vector<std::string> owned, walked;
    // If the script did not run to its end, both lists stay empty and the payload's files are not
    // listed.
    if (outcome.m_bScriptRan)
        ListOwnedTree(m_strInstall, memberPaths, kUninstallLogName, owned, walked);
    std::vector<std::string> recorded = script.m_recordedFolders;
    recorded.insert(recorded.end(), walked.begin(), walked.end());
    // Folders last recorded first, then the places made for this install,
    // deepest first.
    std::vector<std::string> places = created.m_folders;
    // More slashes means deeper: /a/b/c (3) goes before /a/b (2). Folders of equal depth keep
    // their order.
    std::stable_sort(places.begin(), places.end(), [](const std::string& a, const std::string& b) {
        return std::count(a.begin(), a.end(), '/') > std::count(b.begin(), b.end(), '/');
    });
    // The walk lists a parent before its children, so /i, /i/a, /i/a/b turns into /i/a/b, /i/a,
    // /i, and a folder is emptied of its subfolders before its own turn. Keys are reversed in the
    // same way.
    std::vector<std::string> folders(recorded.rbegin(), recorded.rend());
    folders.insert(folders.end(), places.begin(), places.end());
    std::vector<std::string> keys(script.m_recordedKeys.rbegin(), script.m_recordedKeys.rend());

    const std::string strLogPath = JoinFolder(m_strInstall, kUninstallLogName);
    const std::string strLog = ComposeLog(log.Text(), owned, folders, keys);
    // The old log is noted in the journal first, so that a failed write can be undone. If the
    // journal itself fails, strError is empty and the log's path serves as the reason.
    if (!m_journal.BeforeWrite(FsPath(strLogPath)) ||
        !platform::WriteFileAtomically(FsPath(strLogPath), strLog, 0644, &strError))
        return Fail(strError.empty() ? Utf8(strLogPath) : strError);
    outcome.m_bLogWritten = true;
    // The result stays INSTALL_FAILED until this point, so no earlier return can pass for success.
    outcome.m_nResult = INSTALL_DONE;
    return true;
}

// Builds the whole text of the log. The collected lines go through the parser that models the
// uninstaller, are sorted by section, completed with the lists and the earlier log, and written
// out in one fixed order of sections.
std::string CInstallSteps::ComposeLog(const std::string& strCollected,
                                      const std::vector<std::string>& owned,
                                      const std::vector<std::string>& folders,
                                      const std::vector<std::string>& keys) const {
    // Indexed by the LogSection value. Slot 0, LOG_NONE, may receive entries but is not written
    // out.
    std::vector<std::string> sections[LOG_REGISTRY + 1];
    for (const CLogEntry& entry : ParseInstallLog(strCollected))
        sections[entry.m_nSection].push_back(entry.m_strText);
    sections[LOG_HOME].insert(sections[LOG_HOME].end(), owned.begin(), owned.end());
    // Assigned, not appended: for folders and keys the ordered lists replace whatever the
    // collected text held.
    sections[LOG_DIRS] = folders;
    sections[LOG_REGISTRY] = keys;
    // A reinstall keeps what an earlier install listed and still stands, so
    // the last uninstall removes everything any install made.
    std::vector<std::string> earlierFolders;
    for (const CLogEntry& entry : m_earlier.m_entries) {
        std::vector<std::string>& list = sections[entry.m_nSection];
        // Entries are compared as text, so one that this install lists again appears once.
        if (entry.m_nSection == LOG_NONE ||
            std::find(list.begin(), list.end(), entry.m_strText) != list.end())
            continue;
        if (entry.m_nSection == LOG_DIRS) {
            earlierFolders.push_back(entry.m_strText);
        } else if (entry.m_nSection == LOG_REGISTRY) {
            // A key is carried over only if its line can be split into hive and key and the key
            // still exists.
            platform::RegHive nHive;
            std::string strKey;
            if (platform::SplitHivePath(entry.m_strText, nHive, strKey) &&
                m_reg.KeyExists(nHive, strKey))
                list.push_back(entry.m_strText);
        } else if (Exists(entry.m_strText)) {
            list.push_back(entry.m_strText);
        }
    }
    // Folders are merged apart from the rest because their order counts: a child has to come
    // before its parent.
    MergeFolders(sections[LOG_DIRS], earlierFolders);

    std::string strLog = std::string(res::TXT_LOG_FIRST_LINE) + "\r\n";
    for (LogSection nSection : {LOG_ACTIVEX, LOG_SYSTEM, LOG_HOME, LOG_DIRS, LOG_REGISTRY}) {
        // [HOME] is written even when it has no entries; the other sections only when they have
        // some.
        if (sections[nSection].empty() && nSection != LOG_HOME)
            continue;
        strLog += std::string(LogSectionTag(nSection)) + "\r\n";
        for (const std::string& str : sections[nSection])
            strLog += str + "\r\n";
    }
    return strLog;
}

} // namespace setup
