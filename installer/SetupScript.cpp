/*
 * Interprets the install script line by line and carries out each line at once: it makes the group
 * folder, writes shortcuts and sets registry keys and values. RunSetupScript tracks the current
 * section and hands each line to that section's handler. The handlers share CScriptState, where
 * names and paths found by earlier lines feed later ones, so the names must precede the links and
 * both must precede the registry lines that use them. What was made is noted in the state and the
 * log, and a failed write sets a flag without stopping the script.
 */
#include "installer/SetupScript.h"

#include "installer/SetupText.h"
#include "installer/Shortcut.h"
#include "platform/Registry.h"

#include <system_error>

namespace fs = std::filesystem;

namespace setup {

bool CCreatedPlaces::Create(const std::string& strFolder1251) {
    fs::path path = FsPath(strFolder1251);
    if (path.empty())
        return false;
    std::vector<fs::path> missing;
    std::error_code ec;
    // Walks up to the nearest folder that exists, collecting the missing ones deepest first. If
    // only "/home/u" stands, "/home/u/a/b" gives "/home/u/a/b", then "/home/u/a". The root is its
    // own parent, so the inner test ends the walk there.
    for (fs::path p = path; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path())
            break;
    }
    // Runs backwards because a parent must exist before its child. Each folder is recorded as soon
    // as it is made, so a failure halfway still leaves the earlier ones listed.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (!fs::create_directory(*it, ec))
            return false;
        m_folders.push_back(AnsiPath(*it));
    }
    // Also catches a path that already exists as something other than a folder: nothing was
    // missing, yet the result is false.
    return fs::is_directory(path, ec);
}

namespace {

enum ScriptSection { SCRIPT_NONE, SCRIPT_NAMES, SCRIPT_LINKS, SCRIPT_REGISTRY };

void ReplaceFirst(std::string& str, std::string_view strWhat, std::string_view strWith) {
    size_t nPos = str.find(strWhat);
    if (nPos != std::string::npos)
        str.replace(nPos, strWhat.size(), strWith);
}

// The key may stand anywhere in the line, and what precedes it is dropped. On a miss strValue is
// left untouched.
bool TakeAfter(std::string_view line, std::string_view strKey, std::string& strValue) {
    size_t nPos = line.find(strKey);
    if (nPos == std::string_view::npos)
        return false;
    strValue = std::string(line.substr(nPos + strKey.size()));
    return true;
}

void NamesLine(std::string_view line, CScriptState& state) {
    std::string strValue;
    if (TakeAfter(line, "ProgramGroup=", strValue)) {
        state.m_strGroupFolder = JoinFolder(state.m_strProgramsFolder, strValue);
        // The group itself is recorded at the first shortcut; only a missing
        // programs folder is made as a place.
        if (state.m_pCreated)
            state.m_pCreated->Create(state.m_strProgramsFolder);
        std::error_code ec;
        // create_directory makes one level only, so the programs folder has to be there first. It
        // returns true only for a folder it made itself, so a group that existed before is not
        // reported.
        if (fs::create_directory(FsPath(state.m_strGroupFolder), ec) && state.m_fnFolderMade)
            state.m_fnFolderMade(state.m_strGroupFolder);
    } else if (TakeAfter(line, "CompanyName=", strValue)) {
        state.m_strCompanyName = strValue;
    } else if (TakeAfter(line, "ProductName=", strValue)) {
        state.m_strProductName = strValue;
    }
}

// A line reads "file * title": "bin\prog.exe * My Program" gives the file "bin\prog.exe" and the
// title "My Program". Spaces are trimmed only around the star, and a line without one is ignored.
void LinksLine(std::string_view line, CScriptState& state, bool& bFirstLink) {
    size_t nStar = line.find('*');
    if (nStar == std::string_view::npos)
        return;
    std::string_view strFile = line.substr(0, nStar);
    while (!strFile.empty() && strFile.back() == ' ')
        strFile.remove_suffix(1);
    std::string_view strTitle = line.substr(nStar + 1);
    while (!strTitle.empty() && strTitle.front() == ' ')
        strTitle.remove_prefix(1);

    std::string strTarget = JoinFolder(state.m_strInstallFolder, strFile);
    // Without a group folder the shortcut would land in the file system's
    // root; it is neither made nor listed.
    std::string strShortcut;
    if (!state.m_strGroupFolder.empty()) {
        strShortcut = JoinFolder(state.m_strGroupFolder, std::string(strTitle) + kShortcutExt);
        if (!state.m_fnBeforeWrite || state.m_fnBeforeWrite(strShortcut)) {
            if (!WriteShortcut(FsPath(strShortcut), FsPath(strTarget), std::string(strTitle),
                               bFirstLink))
                state.m_bWriteFailed = true;
            if (state.m_pLog)
                state.m_pLog->WriteLine(strShortcut);
        }
    }
    if (!bFirstLink)
        return;
    // Everything from here on happens for the first link only: it names the executable, records
    // the group folder once and gets the desktop copy.
    bFirstLink = false;
    // Either separator counts, so "bin\prog.exe" yields "prog.exe". This value later fills
    // %ExeName%, which stays empty until a link has been processed.
    size_t nSep = strFile.find_last_of("\\/");
    state.m_strExeName =
        std::string(nSep == std::string_view::npos ? strFile : strFile.substr(nSep + 1));
    if (!state.m_strGroupFolder.empty())
        state.m_recordedFolders.push_back(state.m_strGroupFolder);
    if (!state.m_bDesktopShortcut || strShortcut.empty() || state.m_strDesktopFolder.empty())
        return;
    std::string strCopy =
        JoinFolder(state.m_strDesktopFolder, std::string(strTitle) + kShortcutExt);
    std::error_code ec;
    // A missing desktop folder or a refusal by the callback skips the copy without counting as a
    // failed write.
    if (!fs::is_directory(FsPath(state.m_strDesktopFolder), ec) ||
        (state.m_fnBeforeWrite && !state.m_fnBeforeWrite(strCopy)))
        return;
    if (fs::copy_file(FsPath(strShortcut), FsPath(strCopy), fs::copy_options::overwrite_existing,
                      ec)) {
        if (state.m_pLog)
            state.m_pLog->WriteLine(strCopy);
    } else {
        state.m_bWriteFailed = true;
    }
}

// strCurrentKey carries the key opened by a FOLDER: line over to the PARAMS: lines after it; a
// PARAMS: line before any key is ignored.
void RegistryLine(std::string_view line, CScriptState& state, std::string& strCurrentKey) {
    if (!state.m_pRegistry)
        return;
    std::string strText;
    if (TakeAfter(line, "PARAMS:", strText)) {
        if (strCurrentKey.empty())
            return;
        strText = ReplacePlaceholders(strText, state);
        std::string strName, strData = strText;
        // Split at the first "=", after the placeholders are filled in: "a=b=c" gives the name "a"
        // and the data "b=c". Without an "=" the name stays empty and the whole text is the data.
        size_t nEq = strText.find('=');
        if (nEq != std::string::npos) {
            strName = strText.substr(0, nEq);
            strData = strText.substr(nEq + 1);
        }
        platform::RegHive nHive;
        std::string strKey;
        if (platform::SplitHivePath(strCurrentKey, nHive, strKey) &&
            !state.m_pRegistry->SetString(nHive, strKey, strName, strData))
            state.m_bWriteFailed = true;
        return;
    }
    if (!TakeAfter(line, "FOLDER:", strText))
        return;
    for (platform::RegHive nHive :
         {platform::HIVE_CLASSES_ROOT, platform::HIVE_CURRENT_USER, platform::HIVE_LOCAL_MACHINE}) {
        std::string strPath;
        if (!TakeAfter(strText, platform::RegHivePrefix(nHive), strPath))
            continue;
        strPath = ReplacePlaceholders(strPath, state);
        if (state.m_pRegistry->CreateKey(nHive, strPath)) {
            // Kept as root prefix plus path, the form that SplitHivePath takes apart again for
            // each value.
            strCurrentKey = platform::RegHivePrefix(nHive) + strPath;
            state.m_recordedKeys.push_back(strCurrentKey);
        } else {
            state.m_bWriteFailed = true;
        }
        return;
    }
}

} // namespace

// Each step searches the result of the one before, so a company name that itself contains
// "%ExeName%" would have it filled in too. cp1251 has one byte per character, so the cut cannot
// split one.
std::string ReplacePlaceholders(std::string_view strLine, const CScriptState& state) {
    std::string str(strLine);
    ReplaceFirst(str, "%CompanyName%", state.m_strCompanyName);
    ReplaceFirst(str, "%ProductName%", state.m_strProductName);
    ReplaceFirst(str, "%SetupPath%", state.m_strInstallFolder);
    ReplaceFirst(str, "%ExeName%", state.m_strExeName);
    if (str.size() > 1023)
        str.resize(1023);
    return str;
}

bool RunSetupScript(std::string_view strText, CScriptState& state) {
    bool bComplete = false;
    std::vector<std::string_view> lines = SplitCrLfLines(strText, &bComplete);
    ScriptSection nSection = SCRIPT_NONE;
    // These two live for the whole script, not for a section: a second [LINKS] section has no new
    // first link.
    bool bFirstLink = true;
    std::string strCurrentKey;
    for (std::string_view line : lines) {
        if (line.empty() || line.front() == ';')
            continue;
        // A section name is recognized anywhere in a line, and that line is then not processed as
        // an entry. Lines before the first section are skipped.
        if (line.find("[LINKS]") != std::string_view::npos)
            nSection = SCRIPT_LINKS;
        else if (line.find("[REGISTRY]") != std::string_view::npos)
            nSection = SCRIPT_REGISTRY;
        else if (line.find("[NAMES]") != std::string_view::npos)
            nSection = SCRIPT_NAMES;
        else if (nSection == SCRIPT_NAMES)
            NamesLine(line, state);
        else if (nSection == SCRIPT_LINKS)
            LinksLine(line, state, bFirstLink);
        else if (nSection == SCRIPT_REGISTRY)
            RegistryLine(line, state, strCurrentKey);
    }
    return bComplete;
}

bool RunSetupScriptFile(CScriptState& state) {
    fs::path path = FsPath(JoinFolder(state.m_strInstallFolder, kSetupScriptName));
    std::string strText;
    if (!ReadWholeFile(path, strText))
        return false;
    bool bRan = RunSetupScript(strText, state);
    std::error_code ec;
    // The script is deleted even when it did not run to its end, and a failed deletion does not
    // change the result. Failed writes are not in the result either; they show in m_bWriteFailed.
    fs::remove(path, ec);
    return bRan;
}

} // namespace setup
