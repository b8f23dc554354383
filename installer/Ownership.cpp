/*
 * Tells the program's files and folders from the user's. The evidence is the log of an earlier
 * install: ReadEarlierLog turns it into a set of owned paths, and FindForeignFile holds the
 * payload against that set. AsideName finds a free name for a user's file that is in the way. Once
 * the files are in place, ListOwnedTree lists what stands, parents first for the caller to
 * reverse, and MergeFolders fits folders of the earlier log into a list that has children first.
 */
#include "installer/Ownership.h"

#include "installer/SetupText.h"

#include <algorithm>
#include <map>
#include <memory>

namespace fs = std::filesystem;

namespace setup {

namespace {

// Only A to Z are lowered, whatever the locale, so "SetupOptions" and "SETUPOPTIONS" both match.
bool IsSetupOptions(std::string str) {
    for (char& c : str)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return str == "setupoptions";
}

// One part of a path. A node is a folder unless marked as a file, so parts met only on the way to
// something deeper need no marking.
struct CNode {
    std::map<std::string, std::unique_ptr<CNode>> m_children; ///< byte order, as the walk sorts
    bool m_bFile = false;
};

// Lists a folder before what is in it: /i with a/b and c gives the folders /i, /i/a and the files
// /i/a/b, /i/c.
void Walk(const CNode& node, const std::string& strFolder, std::vector<std::string>& files,
          std::vector<std::string>& folders) {
    folders.push_back(strFolder);
    for (const auto& [strName, pChild] : node.m_children) {
        std::string strPath = JoinFolder(strFolder, strName);
        if (pChild->m_bFile)
            files.push_back(strPath);
        else
            Walk(*pChild, strPath, files, folders);
    }
}

// The slash test keeps neighbours apart: /opt/a holds /opt/a/b, but not /opt/ab and not itself.
bool Holds(const std::string& strFolder, const std::string& strPath) {
    return strPath.size() > strFolder.size() &&
           strPath.compare(0, strFolder.size(), strFolder) == 0 && strPath[strFolder.size()] == '/';
}

} // namespace

CEarlierLog ReadEarlierLog(const std::string& strInstallFolder1251) {
    CEarlierLog earlier;
    std::string strText;
    if (!ReadWholeFile(FsPath(JoinFolder(strInstallFolder1251, kUninstallLogName)), strText))
        return earlier;
    // Set even for an empty log, so callers can tell "no log" from "a log without entries".
    earlier.m_bFound = true;
    earlier.m_entries = ParseInstallLog(strText);
    // Only the sections that list files confer ownership; folders and registry keys stay in
    // m_entries for the next log.
    for (const CLogEntry& entry : earlier.m_entries)
        if (entry.m_nSection == LOG_HOME || entry.m_nSection == LOG_ACTIVEX ||
            entry.m_nSection == LOG_SYSTEM)
            earlier.m_owned.insert(entry.m_strText);
    return earlier;
}

std::string FindForeignFile(const std::string& strInstallFolder1251,
                            const std::vector<CArchiveMember>& members,
                            const CEarlierLog& earlier) {
    for (const CArchiveMember& member : members) {
        std::string strPath =
            JoinFolder(strInstallFolder1251, AnsiPath(fs::path(member.m_strPath)));
        std::error_code ec;
        fs::file_status st = fs::symlink_status(FsPath(strPath), ec);
        // A path that is free, or cannot be examined, is passed over.
        if (ec || !fs::exists(st))
            continue;
        // A folder of the payload may be there (an earlier install's, or the
        // user's made for it); a link standing for one is not the program's.
        if (member.m_bFolder && fs::is_directory(st))
            continue;
        if (!earlier.Owns(strPath))
            return strPath;
    }
    return std::string();
}

// For f the names tried are f.user, f.user2, f.user3 and so on. A dangling link counts as taken,
// since a rename would replace it. The name is not reserved, so it should be used at once.
fs::path AsideName(const fs::path& path) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        fs::path pathAside = path;
        pathAside += n == 1 ? std::string(".user") : ".user" + std::to_string(n);
        if (!fs::exists(fs::symlink_status(pathAside, ec)))
            return pathAside;
    }
}

void ListOwnedTree(const std::string& strInstallFolder1251, const std::set<std::string>& pathsRel,
                   const std::string& strAlsoRel, std::vector<std::string>& files,
                   std::vector<std::string>& folders) {
    CNode root;
    std::set<std::string> paths = pathsRel;
    if (!strAlsoRel.empty())
        paths.insert(strAlsoRel);
    for (const std::string& strRel : paths) {
        fs::path pathRel(strRel);
        std::string strFull = JoinFolder(strInstallFolder1251, AnsiPath(pathRel));
        std::error_code ec;
        fs::file_status st = fs::symlink_status(FsPath(strFull), ec);
        // The log is listed although it may not be written yet, so it is treated as a regular file
        // without looking.
        if (strRel == strAlsoRel)
            st = fs::file_status(fs::file_type::regular);
        else if (ec || !fs::exists(st))
            continue;
        CNode* pNode = &root;
        bool bSkip = false;
        std::vector<std::string> parts;
        for (const fs::path& part : pathRel)
            parts.push_back(AnsiPath(part));
        const bool bFolder = fs::is_directory(st);
        for (size_t i = 0; i < parts.size() && !bSkip; ++i) {
            // Parts starting with a dot drop the path, and so does "setupoptions" as a folder; a
            // file of that name is listed. A path like "docs/" ends in an empty part: it stops
            // here too, but the node for docs is already made and stays a folder.
            bSkip = parts[i].empty() || parts[i].front() == '.' ||
                    ((i + 1 < parts.size() || bFolder) && IsSetupOptions(parts[i]));
            if (bSkip)
                break;
            auto& pChild = pNode->m_children[parts[i]];
            if (!pChild)
                pChild = std::make_unique<CNode>();
            pNode = pChild.get();
        }
        if (bSkip)
            continue;
        // A folder among the paths is listed as a folder; the last part of a
        // file path as a file.
        pNode->m_bFile = !bFolder;
    }
    // The install folder itself comes first, even if nothing of the payload stands.
    Walk(root, strInstallFolder1251, files, folders);
}

void MergeFolders(std::vector<std::string>& folders, const std::vector<std::string>& earlier) {
    for (const std::string& strOld : earlier) {
        if (std::find(folders.begin(), folders.end(), strOld) != folders.end())
            continue;
        std::error_code ec;
        if (!fs::is_directory(fs::symlink_status(FsPath(strOld), ec)))
            continue;
        // Goes in before the first listed folder that holds it, or at the end if none does: /i/a
        // merged into /i/b, /i gives /i/b, /i/a, /i.
        auto it = std::find_if(folders.begin(), folders.end(),
                               [&](const std::string& str) { return Holds(str, strOld); });
        folders.insert(it, strOld);
    }
}

} // namespace setup
